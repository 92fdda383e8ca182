/*
 * Builds the large schools the benchmarks measure. `scaled_sample` copies the sample school's
 * rooms, teachers, classes and lessons again for each extra copy, keeping each copy's lessons on
 * that copy's own records through an id map. `wide_school` makes `n` each of classes, teachers and
 * rooms, gives each class one two-hour lesson, and can give each lesson a placement.
 */
#include "scaled_sample.h"

#include "ruriduziz/sample/sample.h"

#include <map>
#include <vector>

namespace ruriduziz {

Project scaled_sample(int times)
{
    const Project base = sample_project();
    Project pr = base;
    // Each round copies from `base`, not from the growing `pr`, so it adds one sample's worth.
    // `times` of 1 or less returns the sample unchanged; round 2 adds names ending in " /2".
    for (int k = 2; k <= times; ++k) {
        const QString tag = QStringLiteral(" /%1").arg(k);
        // One map serves rooms, teachers and classes. It is filled before the lessons, so `id.at`
        // finds each of them; subject ids pass through unchanged.
        std::map<int, int> id;
        for (const Room &r : base.rooms) {
            Room &copy = pr.add_room(r.name + tag);
            copy.closed = r.closed;
            id[r.id] = copy.id;
        }
        for (const Teacher &t : base.teachers) {
            Teacher &copy = pr.add_teacher(t.name + tag, t.branch);
            copy.closed = t.closed;
            copy.max_day = t.max_day;
            copy.free_days = t.free_days;
            id[t.id] = copy.id;
        }
        for (const SchoolClass &c : base.classes) {
            SchoolClass &copy = pr.add_class(c.name + tag);
            copy.closed = c.closed;
            id[c.id] = copy.id;
        }
        for (const Lesson &l : base.lessons) {
            std::vector<int> teachers;
            for (int t : l.teacher_ids)
                teachers.push_back(id.at(t));
            // A `room_id` of 0 stays 0 rather than being looked up.
            pr.add_lesson(id.at(l.class_id), l.subject_id, teachers, l.hours, l.split,
                          l.room_id ? id.at(l.room_id) : 0);
        }
    }
    return pr;
}

Project wide_school(int n, bool placed)
{
    Project pr;
    pr.school.name = QStringLiteral("Büyük Okul");
    pr.school.days = {0, 1, 2, 3, 4};
    pr.school.periods = 8;
    const int subject = pr.add_subject(QStringLiteral("Matematik")).id;
    std::vector<int> classes, teachers, rooms;
    for (int i = 0; i < n; ++i)
        classes.push_back(pr.add_class(QStringLiteral("Sınıf %1").arg(i)).id);
    for (int i = 0; i < n; ++i)
        teachers.push_back(
            pr.add_teacher(QStringLiteral("Öğretmen Adı %1").arg(i), QStringLiteral("Matematik"))
                .id);
    for (int i = 0; i < n; ++i)
        rooms.push_back(pr.add_room(QStringLiteral("Derslik %1").arg(i)).id);
    for (int i = 0; i < n; ++i) {
        const Lesson &l =
            pr.add_lesson(classes[std::size_t(i)], subject, {teachers[std::size_t(i)]}, 2,
                          QStringLiteral("2"), rooms[std::size_t(i)]);
        if (placed)
            pr.placements.append({l.id, 0, i % 5, (i / 5) % 7});
    }
    return pr;
}

} // namespace ruriduziz
