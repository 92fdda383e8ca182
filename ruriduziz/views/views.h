#pragma once

// What one class, teacher or room sees on the week. The screen, the PDF and the workbook all
// take their texts from here, so that an owner's week reads alike everywhere. Nothing is kept
// between calls: every answer is worked out from the project as it stands.
//
// An owner is named by its kind, "c" (class), "t" (teacher) or "r" (room), and its id.

#include "ruriduziz/model/project.h"

#include <QString>

#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace ruriduziz {

// One class, teacher or room as `owners` lists it: a view of the project's own record, never a
// copy, so that its name and closed cells are always the current ones.
class Owner
{
public:
    Owner(const SchoolClass &c) : record_(&c) {}
    Owner(const Teacher &t) : record_(&t) {}
    Owner(const Room &r) : record_(&r) {}

    int id() const;
    const QString &name() const;
    const CellSet &closed() const;

private:
    std::variant<const SchoolClass *, const Teacher *, const Room *> record_;
};

// One placed block as one owner's week shows it. `placement` and `lesson` are the project's own
// records; the texts, the day, the period and the length are taken when the item is made, so an
// item list is good until the placements change.
struct Item
{
    const Placement *placement;
    const Lesson *lesson;
    QString main;
    QString sub;
    QString color;
    int day;
    int period;
    int length;
};

// The classes, teachers or rooms in the project's entry order, so that a row number of a list
// built from them indexes this one directly. Any other kind is an Error.
std::vector<Owner> owners(const Project &pr, const QString &kind);

// "5-A Sınıfı" for a class; a teacher's or a room's name unchanged. Any other kind is an Error.
QString owner_title(const QString &kind, const Owner &owner);

// The names (" / " between them) or the short names ("/" between them) of the lesson's teachers
// in their order; an id that names no teacher is left out.
QString teacher_names(const Project &pr, const Lesson &ls);
QString teacher_shorts(const Project &pr, const Lesson &ls);

// The owner's placed blocks in the order of the project's placement list, never sorted. Any
// kind other than "c" and "t" lists the blocks of the lessons whose room is `oid`. Fails with
// an Error when a listed block's lesson names no subject, or (outside class weeks) no class,
// or when its block index is not one of the lesson's parts.
std::vector<Item> items_for(const Project &pr, const QString &kind, int oid);

// The periods of the owner's placed blocks: the hours on the week, not those the lessons ask.
int weekly_hours(const Project &pr, const QString &kind, int oid);

// Every owner's week of one kind, gathered in one pass over the lessons and placements, so that
// a writer that goes through all owners reads the project once instead of once per owner. It
// holds pointers into the project: make it, use it and drop it while the project stays as it is.
class Weeks
{
public:
    Weeks(const Project &pr, const QString &kind);

    // The owner's items and weekly hours, as items_for and weekly_hours give them, with the
    // same errors.
    std::vector<Item> items(int oid) const;
    int hours(int oid) const;

    // Lookups by id through the index: the first record with that id, or nullptr.
    const Subject *subject(int id) const;
    const Teacher *teacher(int id) const;

    // As teacher_names and teacher_shorts.
    QString teacher_names(const Lesson &ls) const;
    QString teacher_shorts(const Lesson &ls) const;

private:
    const Project &pr_;
    QString kind_;
    IdIndex<Subject> subjects_;
    IdIndex<SchoolClass> classes_;
    IdIndex<Teacher> teachers_;
    IdIndex<Room> rooms_;
    // Each owner's placed blocks with their lessons, in the order of the placement list.
    std::unordered_map<int, std::vector<std::pair<const Placement *, const Lesson *>>> blocks_;
};

} // namespace ruriduziz
