/*
 * Keeps the school's records. Each builder takes an id from the one next_id counter and appends to
 * its list. Lookups scan a list for the first record with that id. parts() turns a lesson's split
 * into block lengths, and block_length, unplaced and normalize all use it, so every placement
 * names its block the same way. Removing a class or subject deletes its lessons and then calls
 * normalize to drop their placements. Removing a teacher or room only clears the references to it,
 * and placements stay. Hour sums are added up in long long and clamped to int.
 */
#include "ruriduziz/model/project.h"

#include "ruriduziz/model/notation.h"

#include <algorithm>
#include <climits>
#include <map>
#include <set>

namespace ruriduziz {

namespace {

// A linear scan: when ids repeat, the earliest record in list order is returned.
template <typename T>
T *find_id(RecordList<T> &list, int id)
{
    for (T &r : list)
        if (r.id == id)
            return &r;
    return nullptr;
}

template <typename T>
const T *find_id(const RecordList<T> &list, int id)
{
    for (const T &r : list)
        if (r.id == id)
            return &r;
    return nullptr;
}

// Throws before any cascade runs, so a failed removal leaves the lessons and placements untouched.
template <typename T>
void remove_record(RecordList<T> &list, const T &record, const QString &kind)
{
    if (!list.remove_one(record))
        throw Error(QStringLiteral("Silinecek %1 projede bulunamadı: %2").arg(kind, record.name));
}

} // namespace

int Project::new_id()
{
    // Refuses a counter below 1 as well as one past MAX_ID. At next_id == MAX_ID the call returns
    // MAX_ID and leaves the counter at MAX_ID + 1, so every later call throws.
    if (next_id > MAX_ID || next_id < 1)
        throw Error(QStringLiteral("Yeni kayıt eklenemedi: bu projede kayıt numaraları tükendi "
                                   "(en büyük numara %1).")
                        .arg(MAX_ID));
    return next_id++;
}

Subject &Project::add_subject(const QString &name, const QString &short_name, bool morning)
{
    // The id is drawn before anything is appended, so when the ids have run out no list changes.
    const int id = new_id();
    // The colour follows the current count, so after a removal a colour may repeat.
    const QString color = COLORS[qsizetype(subjects.size() % std::size_t(COLORS.size()))];
    // An empty short name is built from the name: for the one word "Matematik", the first three
    // code points "Mat" get the first one title-cased and the rest lower-cased.
    return subjects.append(Subject{id, name, short_name.isEmpty() ? make_short(name) : short_name,
                                   color, morning});
}

SchoolClass &Project::add_class(const QString &name)
{
    const int id = new_id();
    return classes.append(SchoolClass{id, name, {}});
}

Teacher &Project::add_teacher(const QString &name, const QString &branch)
{
    const int id = new_id();
    // The short name comes from initials(), so a later rename of the teacher leaves it unchanged.
    return teachers.append(Teacher{id, name, branch, initials(name), {}, 0, 0});
}

Room &Project::add_room(const QString &name)
{
    const int id = new_id();
    return rooms.append(Room{id, name, {}});
}

Lesson &Project::add_lesson(int class_id, int subject_id, std::vector<int> teacher_ids, int hours,
                            const QString &split, int room_id)
{
    const int id = new_id();
    // An empty split becomes the default one; for 5 hours that is "2+2+1".
    return lessons.append(Lesson{id, class_id, subject_id, std::move(teacher_ids), hours,
                                 split.isEmpty() ? default_split(hours) : split, room_id});
}

Subject *Project::subject(int id) { return find_id(subjects, id); }
const Subject *Project::subject(int id) const { return find_id(subjects, id); }
SchoolClass *Project::school_class(int id) { return find_id(classes, id); }
const SchoolClass *Project::school_class(int id) const { return find_id(classes, id); }
Teacher *Project::teacher(int id) { return find_id(teachers, id); }
const Teacher *Project::teacher(int id) const { return find_id(teachers, id); }
Room *Project::room(int id) { return find_id(rooms, id); }
const Room *Project::room(int id) const { return find_id(rooms, id); }
Lesson *Project::lesson(int id) { return find_id(lessons, id); }
const Lesson *Project::lesson(int id) const { return find_id(lessons, id); }

std::vector<int> Project::active_days() const
{
    std::vector<int> days = school.days;
    std::sort(days.begin(), days.end());
    return days;
}

int Project::slot_count() const
{
    // Every day-period cell of the week, e.g. 5 days of 8 periods give 40.
    return int(school.days.size()) * school.periods;
}

int Project::open_slots(const CellSet &closed) const
{
    // Closed cells on a day the week no longer has, or at or after the period count, are not
    // subtracted. With 8 periods, a closed cell at period 9 changes nothing.
    const std::set<int> days(school.days.begin(), school.days.end());
    int inside = 0;
    for (const Cell &c : closed)
        if (days.count(c.day) && c.period < school.periods)
            ++inside;
    return slot_count() - inside;
}

std::vector<int> Project::parts(const Lesson &lesson) const
{
    // The default split can fail too. With 1 period and 4 hours, "2+2" has blocks longer than the
    // day, so the lesson falls back to four ones. Zero or negative hours give no blocks.
    if (auto p = parse_split(lesson.split, lesson.hours, school.periods))
        return *p;
    if (auto p = parse_split(default_split(lesson.hours), lesson.hours, school.periods))
        return *p;
    return std::vector<int>(std::size_t(std::max(0, lesson.hours)), 1);
}

int Project::block_length(const Lesson &lesson, int index) const
{
    const std::vector<int> lengths = parts(lesson);
    // Recomputes parts on every call, so it always agrees with the lesson's current split.
    if (index < 0 || index >= int(lengths.size()))
        throw Error(QStringLiteral("%1 numaralı dersin %2 numaralı bloğu yok.")
                        .arg(QString::number(lesson.id), QString::number(index)));
    return lengths[std::size_t(index)];
}

namespace {

// Whether the lesson names the teacher; a lesson counts once however often it does.
bool names_teacher(const Lesson &l, int teacher_id)
{
    return std::find(l.teacher_ids.begin(), l.teacher_ids.end(), teacher_id)
           != l.teacher_ids.end();
}

int within_int(long long sum)
{
    // A sum past the int range reads as INT_MAX (or INT_MIN) rather than wrapping.
    return int(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

} // namespace

int HourSums::of(const std::unordered_map<int, long long> &sums, int id)
{
    const auto found = sums.find(id);
    // An id that no lesson names reads as 0 hours.
    return found == sums.end() ? 0 : within_int(found->second);
}

int Project::class_hours(int class_id) const
{
    long long sum = 0;
    for (const Lesson &l : lessons)
        if (l.class_id == class_id)
            sum += l.hours;
    return within_int(sum);
}

int Project::teacher_hours(int teacher_id) const
{
    long long sum = 0;
    for (const Lesson &l : lessons)
        if (names_teacher(l, teacher_id))
            sum += l.hours;
    return within_int(sum);
}

int Project::room_hours(int room_id) const
{
    long long sum = 0;
    for (const Lesson &l : lessons)
        if (l.room_id == room_id)
            sum += l.hours;
    return within_int(sum);
}

HourSums Project::hour_sums() const
{
    HourSums sums;
    for (const Lesson &l : lessons) {
        sums.classes[l.class_id] += l.hours;
        // Lessons without a room are summed under room id 0.
        sums.rooms[l.room_id] += l.hours;
        // A lesson that names teacher 3 twice adds its hours to teacher 3 once, as in
        // teacher_hours.
        for (auto t = l.teacher_ids.begin(); t != l.teacher_ids.end(); ++t)
            if (std::find(l.teacher_ids.begin(), t, *t) == t) // its first mention only
                sums.teachers[*t] += l.hours;
    }
    return sums;
}

std::vector<std::pair<const Lesson *, int>> Project::unplaced() const
{
    // Several placements of one block count as one.
    std::set<std::pair<int, int>> placed;
    for (const Placement &p : placements)
        placed.emplace(p.lesson_id, p.index);
    std::vector<std::pair<const Lesson *, int>> out;
    for (const Lesson &l : lessons) {
        // The block count comes from parts(), so after a split changes, a lesson can have more or
        // fewer blocks to place.
        const int n = int(parts(l).size());
        for (int i = 0; i < n; ++i)
            if (!placed.count({l.id, i}))
                out.emplace_back(&l, i);
    }
    return out;
}

void Project::normalize()
{
    const std::set<int> days(school.days.begin(), school.days.end());
    std::map<int, const Lesson *> by_id;
    for (const Lesson &l : lessons)
        by_id.emplace(l.id, &l); // the first lesson of an id wins, as a lookup would find it
    std::set<std::pair<int, int>> seen;
    // A placement is kept only if its lesson exists, its day is in the week, its index lies within
    // the lesson's parts and its block ends by the last period. Of several placements of one
    // block, only the first is kept.
    placements = placements.take_if([&](const Placement &p) {
        const auto it = by_id.find(p.lesson_id);
        if (it == by_id.end() || !days.count(p.day))
            return false;
        const std::vector<int> lengths = parts(*it->second);
        // A negative index or period only comes from a hand-edited file; it is dropped too,
        // so that no reader ever looks outside the parts or before the first period.
        if (p.index < 0 || p.index >= int(lengths.size()) || p.period < 0)
            return false;
        // With 8 periods, a 3-hour block at period 6 would end at 9, so it is dropped.
        if (p.period + lengths[std::size_t(p.index)] > school.periods)
            return false;
        return seen.emplace(p.lesson_id, p.index).second;
    });
}

void Project::remove_class(const SchoolClass &c)
{
    const int id = c.id;
    remove_record(classes, c, QStringLiteral("sınıf"));
    // The lessons go first, so that normalize then drops their placements.
    lessons = lessons.take_if([id](const Lesson &l) { return l.class_id != id; });
    normalize();
}

void Project::remove_subject(const Subject &s)
{
    const int id = s.id;
    remove_record(subjects, s, QStringLiteral("ders"));
    lessons = lessons.take_if([id](const Lesson &l) { return l.subject_id != id; });
    normalize();
}

void Project::remove_teacher(const Teacher &t)
{
    const int id = t.id;
    remove_record(teachers, t, QStringLiteral("öğretmen"));
    // Removes every mention of the teacher. The lessons and their placements stay.
    for (Lesson &l : lessons)
        std::erase(l.teacher_ids, id);
}

void Project::remove_room(const Room &r)
{
    const int id = r.id;
    remove_record(rooms, r, QStringLiteral("derslik"));
    // 0 is the room id that add_lesson gives by default, and it stands for no room.
    for (Lesson &l : lessons)
        if (l.room_id == id)
            l.room_id = 0;
}

} // namespace ruriduziz
