#pragma once

// The whole school in one record: it owns every other record, hands out every id from one
// counter and keeps its placements consistent with the rest of the data.

#include "ruriduziz/model/record_list.h"
#include "ruriduziz/model/records.h"

#include <nlohmann/json_fwd.hpp>

#include <unordered_map>
#include <utility>
#include <vector>

namespace ruriduziz {

// The highest id a record may have. The project file refuses a higher one, and the counter
// hands out none past it, so that the program never saves a file it would refuse to open.
// Far below the int limit, so that the counter never overflows either.
constexpr int MAX_ID = 1'000'000'000;

// The largest project file the reader takes, and so the largest the program writes. The sample
// school's file is about 50 KB and a school many times larger than any real one stays within a
// few MB; anything bigger is refused before a byte is read.
constexpr qint64 MAX_FILE_BYTES = 64LL * 1024 * 1024;

// The weekly hours of every class, teacher and room, summed in one pass over the lessons: the
// numbers of Project::class_hours, teacher_hours and room_hours, for whoever shows or checks the
// hours of many records at once (asking the project record by record scans every lesson for each
// one, which grows with the square of the school). The sums hold until the lessons change.
struct HourSums
{
    int class_hours(int class_id) const { return of(classes, class_id); }
    int teacher_hours(int teacher_id) const { return of(teachers, teacher_id); }
    int room_hours(int room_id) const { return of(rooms, room_id); }

    // Summed wide, so that no school of any size overflows; read back within the int range.
    std::unordered_map<int, long long> classes;
    std::unordered_map<int, long long> teachers;
    std::unordered_map<int, long long> rooms;

private:
    static int of(const std::unordered_map<int, long long> &sums, int id);
};

struct Project
{
    School school;
    RecordList<Subject> subjects;
    RecordList<SchoolClass> classes;
    RecordList<Teacher> teachers;
    RecordList<Room> rooms;
    RecordList<Lesson> lessons;
    RecordList<Placement> placements;
    int next_id = 1;

    friend bool operator==(const Project &, const Project &) = default;

    // Identifiers and builders. Each builder draws one new id first and returns the project's
    // own record, which keeps its address while it stays in its list. When the ids have run
    // out (the counter is past MAX_ID), new_id and every builder fail with an Error and change
    // nothing.
    int new_id();
    Subject &add_subject(const QString &name, const QString &short_name = {},
                         bool morning = false);
    SchoolClass &add_class(const QString &name);
    Teacher &add_teacher(const QString &name, const QString &branch = {});
    Room &add_room(const QString &name);
    Lesson &add_lesson(int class_id, int subject_id, std::vector<int> teacher_ids, int hours,
                       const QString &split = {}, int room_id = 0);

    // Lookups by id: the first record with that id, or nullptr.
    Subject *subject(int id);
    const Subject *subject(int id) const;
    SchoolClass *school_class(int id);
    const SchoolClass *school_class(int id) const;
    Teacher *teacher(int id);
    const Teacher *teacher(int id) const;
    Room *room(int id);
    const Room *room(int id) const;
    Lesson *lesson(int id);
    const Lesson *lesson(int id) const;

    // The school week.
    std::vector<int> active_days() const;
    int slot_count() const;
    int open_slots(const CellSet &closed) const;

    // Block lengths of a lesson: its split when usable, else the default split, else ones.
    std::vector<int> parts(const Lesson &lesson) const;

    // The length of block `index` of the lesson; an Error when the lesson has no such block,
    // which only a damaged placement can name.
    int block_length(const Lesson &lesson, int index) const;

    // Weekly hours (the lessons' hours, not their parts) of one record; each call scans every
    // lesson. A lesson counts once for a teacher however often it names the teacher.
    int class_hours(int class_id) const;
    int teacher_hours(int teacher_id) const;
    int room_hours(int room_id) const;
    // The same hours of every record at once, in one scan.
    HourSums hour_sums() const;

    // Blocks without a placement, lessons in list order and blocks by index.
    std::vector<std::pair<const Lesson *, int>> unplaced() const;

    // Drops the placements that no longer fit the data; the ones kept stay the same objects.
    void normalize();

    // Removals with their cascade; each fails with an Error, changing nothing, when no record
    // of the list equals the one handed in.
    void remove_class(const SchoolClass &c);
    void remove_subject(const Subject &s);
    void remove_teacher(const Teacher &t);
    void remove_room(const Room &r);

    // The project file.
    nlohmann::ordered_json to_dict() const;
    void save(const QString &path) const;
    static Project from_dict(const nlohmann::ordered_json &d);
    static Project load(const QString &path);
};

} // namespace ruriduziz
