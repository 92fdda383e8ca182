#pragma once

// The placed timetable as a board: which placement occupies each cell of each class, teacher
// and room; whether a block may be moved there by hand; and how good the week is.
//
// A board is derived data. It holds plain pointers to the project's own records and is built
// again after every change of the placements: the project's placement list stays the only
// record of where blocks are.

#include "ruriduziz/model/project.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace ruriduziz {

// What Board::option says about a cell; compared by callers, never shown.
inline const QString FREE = QStringLiteral("free");
inline const QString SWAP = QStringLiteral("swap");
inline const QString BLOCKED = QStringLiteral("blocked");

// The answer for moving a block to a cell: (BLOCKED, sentence, none), (FREE, "", none) or
// (SWAP, "", the project's own placement of the block that would change places with it).
struct Option
{
    QString status;
    QString reason = {};
    Placement *other = nullptr;

    friend bool operator==(const Option &, const Option &) = default;
};

// How well the placed week meets the school's wishes; the defaults are an empty timetable's.
struct Quality
{
    int class_holes = 0;
    int teacher_gaps = 0;
    int teachers_with_lessons = 0;
    int same_day = 0;
    int over_limit = 0;
    int missing_free_days = 0;
    QStringList clashes;

    friend bool operator==(const Quality &, const Quality &) = default;
};

// Whose cells a block takes up: ("c", class id), ("t", teacher id) or ("r", room id). The ids
// come from the lesson as they stand and need not name a record.
using OwnerKey = std::pair<QString, int>;

class Board
{
public:
    // (owner, day, period) -> the placement covering that cell for that owner.
    using Occupancy = std::map<std::tuple<OwnerKey, int, int>, Placement *>;
    // (lesson id, block index) -> the block's placement.
    using Placed = std::map<std::pair<int, int>, Placement *>;

    // Builds the board; fails with an Error when a placement names no lesson of the project or
    // a block the lesson does not have (a project that is not normalized).
    explicit Board(Project &pr);

    Project &pr() const { return *pr_; }
    const std::map<int, Lesson *> &lessons() const { return lessons_; }
    const Occupancy &occ() const { return occ_; }
    const Placed &at() const { return at_; }

    // The periods the placement's block covers, from the lesson's current parts.
    int length(const Placement &pl) const;

    // The class key, one teacher key per entry of the lesson's teachers, the room key if any.
    static std::vector<OwnerKey> keys(const Lesson &ls);

    // Whether block `index` of `ls` may start at (d, p). Changes nothing.
    Option option(const Lesson &ls, int index, int d, int p) const;

    // Carries the move out when option() allows it and builds the board again; false, with
    // nothing changed, when the cell is blocked.
    bool apply(const Lesson &ls, int index, int d, int p);

    Quality quality() const;

private:
    // Placements are told apart by identity, never by value: two equal records are two blocks.
    using Identities = std::set<const Placement *>;

    // Calls visit(key, day, period, placement) for every owner cell that a placement covers,
    // placements in list order, then period offset, then key order; the order decides which
    // placement a cell keeps on the board and in what order clashes are reported.
    static void _cover(Project &pr, const std::map<int, Lesson *> &lessons,
                       const std::function<void(const OwnerKey &, int, int, Placement &)> &visit);
    void _build();
    const Lesson &_lesson_of(const Placement &pl) const;
    Placement *_placement_of(int lesson_id, int index) const;
    int _block_length(const Lesson &ls, int index) const;

    QString _closed_reason(const Lesson &ls, int d, int p) const;
    QString _busy_reason(const Lesson &ls, const Placement &other) const;
    std::vector<Placement *> _others(const Lesson &ls, int d, int p, int length,
                                     const Identities &skip) const;

    Project *pr_;
    std::map<int, Lesson *> lessons_;
    Occupancy occ_;
    Placed at_;
};

} // namespace ruriduziz
