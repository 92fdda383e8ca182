/*
 * Builds the texts that one class, teacher or room's week shows for each placed block, with the
 * owner's kind given as "c", "t" or "r". owners and owner_title dispatch on the kind straight over
 * the project's record lists. Weeks indexes subjects, classes, teachers and rooms by id and files
 * every placement under its owners once, in its constructor, so items and hours only look things
 * up. items_for and weekly_hours build a whole Weeks for a single answer. Owner, Item and Weeks
 * all point into the project, so it must outlive them and keep its lists as they are meanwhile.
 */
#include "ruriduziz/views/views.h"

#include <algorithm>
#include <unordered_map>

namespace ruriduziz {

namespace {

// Separator inside an item's sub text, for example between the teacher names and the room.
const QString DOT = QStringLiteral(" · ");

Error unknown_kind(const QString &kind)
{
    return Error(QStringLiteral("Bilinmeyen program sahibi türü: \"%1\".").arg(kind));
}

bool is_class(const QString &kind)
{
    return kind == QLatin1String("c");
}
bool is_teacher(const QString &kind)
{
    return kind == QLatin1String("t");
}
bool is_room(const QString &kind)
{
    return kind == QLatin1String("r");
}

// Keeps the list's order, so entry i of the result is record i. Each Owner points at the record
// inside the list, so the list must outlive the result.
template <typename T> std::vector<Owner> view_of(const RecordList<T> &list)
{
    std::vector<Owner> out;
    out.reserve(list.size());
    for (const T &record : list)
        out.emplace_back(record);
    return out;
}

// The names of the lesson's teachers that `find` knows, read by `field`, joined by `sep`.
template <typename Find, typename Field>
QString join_teachers(const Lesson &ls, Find find, Field field, const QString &sep)
{
    QStringList parts;
    // Teachers keep the lesson's order, and a repeated id is repeated in the text. An unknown id
    // is skipped without leaving an empty part, so ids {99, 3} give only teacher 3's name.
    for (int id : ls.teacher_ids)
        if (const Teacher *t = find(id))
            parts << t->*field;
    return parts.join(sep);
}

} // namespace

int Owner::id() const
{
    // std::visit calls the lambda with whichever of the three record pointers is held, so each
    // record type must have an id, a name and closed cells.
    return std::visit([](auto *r) { return r->id; }, record_);
}

const QString &Owner::name() const
{
    return std::visit([](auto *r) -> const QString & { return r->name; }, record_);
}

const CellSet &Owner::closed() const
{
    return std::visit([](auto *r) -> const CellSet & { return r->closed; }, record_);
}

// The kind must match exactly; any other string throws instead of returning an empty list.
std::vector<Owner> owners(const Project &pr, const QString &kind)
{
    if (is_class(kind))
        return view_of(pr.classes);
    if (is_teacher(kind))
        return view_of(pr.teachers);
    if (is_room(kind))
        return view_of(pr.rooms);
    throw unknown_kind(kind);
}

QString owner_title(const QString &kind, const Owner &owner)
{
    if (is_class(kind))
        return owner.name() + QStringLiteral(" Sınıfı");
    if (is_teacher(kind) || is_room(kind))
        return owner.name();
    throw unknown_kind(kind);
}

// Looks each id up through the project on every call. Weeks::teacher_names answers the same
// question through the index built once.
QString teacher_names(const Project &pr, const Lesson &ls)
{
    return join_teachers(ls, [&](int id) { return pr.teacher(id); }, &Teacher::name,
                         QStringLiteral(" / "));
}

QString teacher_shorts(const Project &pr, const Lesson &ls)
{
    return join_teachers(ls, [&](int id) { return pr.teacher(id); }, &Teacher::short_name,
                         QStringLiteral("/"));
}

// Builds the four id indexes and the per-owner block lists once; every later call only reads them.
Weeks::Weeks(const Project &pr, const QString &kind)
    : pr_(pr), kind_(kind), subjects_(pr.subjects), classes_(pr.classes), teachers_(pr.teachers),
      rooms_(pr.rooms)
{
    // A placement belongs to the last lesson of its id, as it always has on the week.
    std::unordered_map<int, const Lesson *> lessons;
    lessons.reserve(pr.lessons.size());
    for (const Lesson &ls : pr.lessons)
        lessons.insert_or_assign(ls.id, &ls);

    for (const Placement &pl : pr.placements) {
        const auto found = lessons.find(pl.lesson_id);
        // A placement whose lesson id matches no lesson is dropped silently, so it appears on no
        // week.
        if (found == lessons.end())
            continue;
        const Lesson *ls = found->second;
        if (is_class(kind)) {
            // Filed under class_id even when no class has that id; items then still works for a
            // class week.
            blocks_[ls->class_id].emplace_back(&pl, ls);
        } else if (is_teacher(kind)) {
            // A teacher named twice in one lesson still has the block once.
            for (auto t = ls->teacher_ids.begin(); t != ls->teacher_ids.end(); ++t)
                if (std::find(ls->teacher_ids.begin(), t, *t) == t)
                    blocks_[*t].emplace_back(&pl, ls);
        } else {
            // Every kind other than "c" and "t" is treated as a room week. A lesson with room_id 0
            // is filed under owner 0, like any other id.
            blocks_[ls->room_id].emplace_back(&pl, ls);
        }
    }
}

const Subject *Weeks::subject(int id) const
{
    return subjects_.find(id);
}

const Teacher *Weeks::teacher(int id) const
{
    return teachers_.find(id);
}

QString Weeks::teacher_names(const Lesson &ls) const
{
    return join_teachers(ls, [this](int id) { return teacher(id); }, &Teacher::name,
                         QStringLiteral(" / "));
}

QString Weeks::teacher_shorts(const Lesson &ls) const
{
    return join_teachers(ls, [this](int id) { return teacher(id); }, &Teacher::short_name,
                         QStringLiteral("/"));
}

std::vector<Item> Weeks::items(int oid) const
{
    std::vector<Item> out;
    // An owner with no blocks, or an id that names nothing, gives an empty list and no error.
    const auto found = blocks_.find(oid);
    if (found == blocks_.end())
        return out;
    out.reserve(found->second.size());
    for (const auto &[placement, lesson] : found->second) {
        const Placement &pl = *placement;
        const Lesson &ls = *lesson;
        // Every week shows the subject; only a class week can do without the class's name.
        const Subject *subject = this->subject(ls.subject_id);
        // A missing subject fails the whole list, not only this item.
        if (!subject)
            throw Error(QStringLiteral("%1 numaralı dersin konusu (%2) projede yok.")
                            .arg(ls.id)
                            .arg(ls.subject_id));
        const SchoolClass *school_class = classes_.find(ls.class_id);
        // A class week never reads the class record, so only the other two weeks need it;
        // school_class is dereferenced only in those branches.
        if (!school_class && !is_class(kind_))
            throw Error(QStringLiteral("%1 numaralı dersin sınıfı (%2) projede yok.")
                            .arg(ls.id)
                            .arg(ls.class_id));
        const Room *room = rooms_.find(ls.room_id);

        QString main;
        QString sub;
        // For a class week of a lesson with subject Matematik, teachers Ali Veli and Ayşe Kaya and
        // room Spor salonu: main is "Matematik" and sub is "Ali Veli / Ayşe Kaya · Spor salonu".
        if (is_class(kind_)) {
            main = subject->name;
            sub = teacher_names(ls);
            if (room)
                sub += DOT + room->name;
        } else if (is_teacher(kind_)) {
            main = school_class->name;
            sub = subject->name;
            if (room)
                sub += DOT + room->name;
        } else {
            main = school_class->name;
            sub = subject->name + DOT + teacher_names(ls);
        }
        // The length is asked of the project for this block index when the item is made, so it
        // follows the lesson's split at that moment.
        const int length = pr_.block_length(ls, pl.index);
        out.push_back(Item{&pl, &ls, main, sub, subject->color, pl.day, pl.period, length});
    }
    return out;
}

// Builds the full item list, so it fails in the same cases items does. For example, blocks of 2
// and 1 periods sum to 3.
int Weeks::hours(int oid) const
{
    int sum = 0;
    for (const Item &item : items(oid))
        sum += item.length;
    return sum;
}

// Files every placement of the project just to answer for one owner. A loop over owners should
// build one Weeks and reuse it.
std::vector<Item> items_for(const Project &pr, const QString &kind, int oid)
{
    return Weeks(pr, kind).items(oid);
}

int weekly_hours(const Project &pr, const QString &kind, int oid)
{
    return Weeks(pr, kind).hours(oid);
}

} // namespace ruriduziz
