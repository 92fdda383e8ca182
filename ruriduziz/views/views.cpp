#include "ruriduziz/views/views.h"

#include <algorithm>
#include <unordered_map>

namespace ruriduziz {

namespace {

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

template <typename T> std::vector<Owner> view_of(const RecordList<T> &list)
{
    std::vector<Owner> out;
    out.reserve(list.size());
    for (const T &record : list)
        out.emplace_back(record);
    return out;
}

// The names of the lesson's teachers that the project has, read by `field`, joined by `sep`.
template <typename Field>
QString join_teachers(const Project &pr, const Lesson &ls, Field field, const QString &sep)
{
    QStringList parts;
    for (int id : ls.teacher_ids)
        if (const Teacher *t = pr.teacher(id))
            parts << t->*field;
    return parts.join(sep);
}

bool belongs_to(const Lesson &ls, const QString &kind, int oid)
{
    if (is_class(kind))
        return ls.class_id == oid;
    if (is_teacher(kind))
        return std::find(ls.teacher_ids.begin(), ls.teacher_ids.end(), oid) != ls.teacher_ids.end();
    return ls.room_id == oid;
}

} // namespace

int Owner::id() const
{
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

QString teacher_names(const Project &pr, const Lesson &ls)
{
    return join_teachers(pr, ls, &Teacher::name, QStringLiteral(" / "));
}

QString teacher_shorts(const Project &pr, const Lesson &ls)
{
    return join_teachers(pr, ls, &Teacher::short_name, QStringLiteral("/"));
}

std::vector<Item> items_for(const Project &pr, const QString &kind, int oid)
{
    std::unordered_map<int, const Lesson *> lessons;
    for (const Lesson &ls : pr.lessons)
        lessons.insert_or_assign(ls.id, &ls);

    std::vector<Item> out;
    for (const Placement &pl : pr.placements) {
        const auto found = lessons.find(pl.lesson_id);
        if (found == lessons.end())
            continue;
        const Lesson &ls = *found->second;
        if (!belongs_to(ls, kind, oid))
            continue;

        // Every week shows the subject; only a class week can do without the class's name.
        const Subject *subject = pr.subject(ls.subject_id);
        if (!subject)
            throw Error(QStringLiteral("%1 numaralı dersin konusu (%2) projede yok.")
                            .arg(ls.id)
                            .arg(ls.subject_id));
        const SchoolClass *school_class = pr.school_class(ls.class_id);
        if (!school_class && !is_class(kind))
            throw Error(QStringLiteral("%1 numaralı dersin sınıfı (%2) projede yok.")
                            .arg(ls.id)
                            .arg(ls.class_id));
        const Room *room = pr.room(ls.room_id);

        QString main;
        QString sub;
        if (is_class(kind)) {
            main = subject->name;
            sub = teacher_names(pr, ls);
            if (room)
                sub += DOT + room->name;
        } else if (is_teacher(kind)) {
            main = school_class->name;
            sub = subject->name;
            if (room)
                sub += DOT + room->name;
        } else {
            main = school_class->name;
            sub = subject->name + DOT + teacher_names(pr, ls);
        }
        const int length = pr.block_length(ls, pl.index);
        out.push_back(Item{&pl, &ls, main, sub, subject->color, pl.day, pl.period, length});
    }
    return out;
}

int weekly_hours(const Project &pr, const QString &kind, int oid)
{
    int sum = 0;
    for (const Item &item : items_for(pr, kind, oid))
        sum += item.length;
    return sum;
}

} // namespace ruriduziz
