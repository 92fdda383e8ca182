#include "scaled_sample.h"

#include "ruriduziz/sample/sample.h"

#include <map>

namespace ruriduziz {

Project scaled_sample(int times)
{
    const Project base = sample_project();
    Project pr = base;
    for (int k = 2; k <= times; ++k) {
        const QString tag = QStringLiteral(" /%1").arg(k);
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
            pr.add_lesson(id.at(l.class_id), l.subject_id, teachers, l.hours, l.split,
                          l.room_id ? id.at(l.room_id) : 0);
        }
    }
    return pr;
}

} // namespace ruriduziz
