/*
 * Checks a finished timetable against the project and returns one message per problem, or an empty
 * list when there are none. Each placement is first checked on its own: it must name a known
 * block, appear once, fall on a school day, fit inside the day and avoid closed hours. Its cells
 * are then claimed in a map keyed by resource, day and period, so any later placement on a claimed
 * cell is reported together with the first one. Locks are checked last. Only each block's last
 * locked placement counts, and only when it fits an empty week. Such a lock must be kept where its
 * block is placed, and a block left unplaced is excused only by an overlap with another kept lock.
 */
#include "checker.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace ruriduziz::testing {

namespace {

// A class, teacher or room, named by its kind ('c', 't', 'r') and id.
using Resource = std::pair<char, int>;

// The records a lesson occupies, each once: its class, its teachers and its room, as far as
// the project has them.
std::vector<Resource> resources(const Project &pr, const Lesson &l)
{
    // Teachers named twice are kept once, and room 0 means no room. Ids without a record are
    // skipped, so closed_of can dereference every entry this returns.
    std::vector<Resource> out;
    if (pr.school_class(l.class_id))
        out.push_back({'c', l.class_id});
    for (int t : l.teacher_ids)
        if (pr.teacher(t) && std::find(out.begin(), out.end(), Resource{'t', t}) == out.end())
            out.push_back({'t', t});
    if (l.room_id != 0 && pr.room(l.room_id))
        out.push_back({'r', l.room_id});
    return out;
}

// Callers pass only entries returned by resources(), whose records exist, so the looked-up pointer
// is dereferenced without a check.
const CellSet &closed_of(const Project &pr, const Resource &r)
{
    switch (r.first) {
    case 'c':
        return pr.school_class(r.second)->closed;
    case 't':
        return pr.teacher(r.second)->closed;
    default:
        return pr.room(r.second)->closed;
    }
}

QString block_name(const Placement &p)
{
    return QStringLiteral("block %1/%2").arg(p.lesson_id).arg(p.index);
}

QString resource_name(const Resource &r)
{
    const char *kind = r.first == 'c' ? "class" : r.first == 't' ? "teacher" : "room";
    return QStringLiteral("%1 %2").arg(QLatin1String(kind)).arg(r.second);
}

// The length of the placement's block, or 0 when the placement names no block.
int block_length(const Project &pr, const Placement &p)
{
    // Returns 0 for an unknown lesson or a part index outside the lesson's parts, so callers treat
    // 0 as "no such block".
    const Lesson *l = pr.lesson(p.lesson_id);
    if (!l)
        return 0;
    const std::vector<int> parts = pr.parts(*l);
    if (p.index < 0 || p.index >= int(parts.size()))
        return 0;
    return parts[std::size_t(p.index)];
}

bool on_school_day(const Project &pr, int day)
{
    return std::find(pr.school.days.begin(), pr.school.days.end(), day) != pr.school.days.end();
}

// Whether the placement's block could stand there at all in an empty week.
bool fits_the_week(const Project &pr, const Placement &p)
{
    const int length = block_length(pr, p);
    // l is dereferenced only after length is known to be non-zero, and a non-zero length requires
    // the lesson to exist.
    const Lesson *l = pr.lesson(p.lesson_id);
    if (length == 0 || !pr.school_class(l->class_id) || !on_school_day(pr, p.day) || p.period < 0 ||
        p.period + length > pr.school.periods)
        return false;
    for (const Resource &r : resources(pr, *l))
        for (int q = p.period; q < p.period + length; ++q)
            if (closed_of(pr, r).count({p.day, q}))
                return false;
    return true;
}

bool overlap(const Project &pr, const Placement &a, const Placement &b)
{
    // Two spans on one day overlap unless one starts at or after the other's end: periods 2-3 and
    // a block starting at 4 do not overlap, but a block starting at 3 does.
    if (a.day != b.day || a.period >= b.period + block_length(pr, b) ||
        b.period >= a.period + block_length(pr, a))
        return false;
    // Called only with placements that passed fits_the_week, so both lessons exist.
    const std::vector<Resource> ra = resources(pr, *pr.lesson(a.lesson_id));
    const std::vector<Resource> rb = resources(pr, *pr.lesson(b.lesson_id));
    return std::any_of(ra.begin(), ra.end(), [&](const Resource &r) {
        return std::find(rb.begin(), rb.end(), r) != rb.end();
    });
}

} // namespace

QStringList check_timetable(const Project &pr, const std::vector<Placement> &placements)
{
    QStringList problems;
    std::map<std::pair<int, int>, const Placement *> placed;
    std::map<std::tuple<char, int, int, int>, const Placement *> busy; // resource, day, period

    for (const Placement &p : placements) {
        const QString name = block_name(p);
        const int length = block_length(pr, p);
        if (length == 0) {
            problems << name + QStringLiteral(": no such lesson or block");
            continue;
        }
        // A duplicate skips the rest of the checks, so its cells are not claimed a second time and
        // it is not also reported as clashing with itself.
        if (!placed.emplace(std::pair{p.lesson_id, p.index}, &p).second) {
            problems << name + QStringLiteral(": placed more than once");
            continue;
        }
        // A wrong day is reported but the checks go on. A span outside the day stops them, because
        // its cells cannot be checked.
        if (!on_school_day(pr, p.day))
            problems << name + QStringLiteral(": day %1 is not a school day").arg(p.day);
        if (p.period < 0 || p.period + length > pr.school.periods) {
            problems << name + QStringLiteral(": periods %1..%2 outside the day")
                                   .arg(p.period)
                                   .arg(p.period + length - 1);
            continue;
        }
        for (const Resource &r : resources(pr, *pr.lesson(p.lesson_id)))
            for (int q = p.period; q < p.period + length; ++q) {
                const QString where = QStringLiteral("%1 on day %2 period %3")
                                          .arg(resource_name(r))
                                          .arg(p.day)
                                          .arg(q);
                if (closed_of(pr, r).count({p.day, q}))
                    problems << name + QStringLiteral(": closed hour of ") + where;
                // The first placement to claim a cell keeps it, and every later one is reported
                // against it, once per shared period and resource.
                const auto [it, fresh] = busy.emplace(std::tuple{r.first, r.second, p.day, q}, &p);
                if (!fresh)
                    problems << name + QStringLiteral(": clashes with ") + block_name(*it->second) +
                                    QStringLiteral(" for ") + where;
            }
    }

    // The lock that counts for a block is its last locked placement in the project.
    std::map<std::pair<int, int>, const Placement *> locks;
    for (const Placement &p : pr.placements)
        if (p.locked)
            locks[{p.lesson_id, p.index}] = &p;
    const auto same_place = [](const Placement &a, const Placement &b) {
        return a.day == b.day && a.period == b.period;
    };
    std::vector<const Placement *> kept;
    // Every locked placement in the result needs its block's counting lock at the same day and
    // period, and that lock must fit an empty week.
    for (const auto &[block, p] : placed) {
        if (!p->locked)
            continue;
        const auto lock = locks.find(block);
        if (lock == locks.end() || !same_place(*lock->second, *p) ||
            !fits_the_week(pr, *lock->second))
            problems << block_name(*p) + QStringLiteral(": locked, but no such lock was kept");
        else
            kept.push_back(p);
    }
    for (const auto &[block, lock] : locks) {
        // A lock that could not stand even in an empty week may be dropped without a message.
        if (!fits_the_week(pr, *lock))
            continue;
        const auto it = placed.find(block);
        if (it != placed.end()) {
            if (!it->second->locked || !same_place(*it->second, *lock))
                problems << block_name(*lock) + QStringLiteral(": lock not kept");
            continue;
        }
        // The block is unplaced, yet its lock fits the week. This is accepted only when a kept
        // locked placement overlaps it on a shared resource.
        const bool blocked = std::any_of(
            kept.begin(), kept.end(), [&](const Placement *k) { return overlap(pr, *k, *lock); });
        if (!blocked)
            problems << block_name(*lock) + QStringLiteral(": lock dropped without a clash");
    }
    return problems;
}

} // namespace ruriduziz::testing
