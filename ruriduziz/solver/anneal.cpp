// Improvement by simulated annealing: a block moves to another start of its domain where
// nothing is in the way, or swaps places with the one block of its length that starts there.
// Only the pieces of the cost that a change touches are priced; a rejected change is undone
// exactly, so the occupation never drifts from what the running cost describes. The placed
// blocks stay placed, locked blocks stay put, and the cheaper of the final and the best saved
// state is kept.

#include "ruriduziz/solver/anneal.h"
#include "ruriduziz/solver/state.h"

#include <algorithm>
#include <cmath>

namespace ruriduziz {

namespace {

constexpr double T_HIGH = 16.0;
constexpr double T_LOW = 0.08;
constexpr long long CHECK_EVERY = 256; // clock, stop, patience and temperature
constexpr long long HOT_EVERY = 4096;  // recompute the hot list
constexpr long long REPORT_EVERY = 8192;
constexpr long long HOT_PICK_EVERY = 4; // every 4th pick comes from the hot list
constexpr double MIN_PATIENCE = 6.0;
constexpr double PATIENCE_SHARE = 0.35;
constexpr double PROGRESS_FROM = 0.3; // the construction filled the bar up to here
constexpr double LEAST_GAIN = 0.000001;
constexpr long long SAVE_DISTANCE = 400; // iterations between two saves of the best state

void add_once(std::vector<int> &list, int value)
{
    if (std::find(list.begin(), list.end(), value) == list.end())
        list.push_back(value);
}

// The classes, teachers and lessons whose cost a change can alter.
struct Touched
{
    std::vector<int> classes, teachers, groups;

    void collect(const Solver &s, const Solver::Change &c)
    {
        classes.clear();
        teachers.clear();
        groups.clear();
        add(s.blocks[std::size_t(c.i)]);
        if (c.is_swap())
            add(s.blocks[std::size_t(c.j)]);
    }

    // Each teacher once, also when a lesson names one twice: the total cost counts a teacher
    // once, so counting it twice here would make the running cost drift from the total.
    void add(const Solver::Block &b)
    {
        add_once(classes, b.cls);
        for (int t : b.teachers)
            add_once(teachers, t);
        add_once(groups, b.group);
    }

    double cost(const Solver &s, const Solver::Change &c) const
    {
        double pos = s._pos_cost(c.i);
        if (c.is_swap())
            pos += s._pos_cost(c.j);
        return s._cost_of(classes, teachers, groups) + pos;
    }
};

} // namespace

double anneal_temperature(double done)
{
    return T_HIGH * std::pow(T_LOW / T_HIGH, done);
}

double anneal_patience(double window)
{
    return std::max(MIN_PATIENCE, PATIENCE_SHARE * window);
}

bool Solver::_make(const Change &c)
{
    _lift(c.i);
    if (!c.is_swap()) {
        _place(c.i, c.target);
        return true;
    }
    _lift(c.j);
    _place(c.i, c.target); // the other block was the only one in the way
    if (!_fits(blocks[std::size_t(c.j)], c.old)) {
        // A class, teacher or room of the other block that this one lacks is busy there.
        _lift(c.i);
        _place(c.i, c.old);
        _place(c.j, c.target);
        return false;
    }
    _place(c.j, c.old);
    return true;
}

void Solver::_undo(const Change &c)
{
    _lift(c.i);
    if (c.is_swap()) {
        _lift(c.j);
        _place(c.j, c.target);
    }
    _place(c.i, c.old);
}

void Solver::_improve(double start, double end)
{
    std::vector<int> movable;
    for (int i = 0; i < int(blocks.size()); ++i) {
        const Block &b = blocks[std::size_t(i)];
        if (b.pos && !b.locked && b.domain.size() > 1)
            movable.push_back(i);
    }
    if (movable.empty() || end <= start)
        return;

    double cost = total_cost();
    double best = cost;
    Positions best_pos = positions();
    double temp = T_HIGH;
    long long it = 0;
    long long last_save = 0;
    double last_gain = clock_seconds();
    std::vector<int> hot = _hot_blocks();
    const double window = end - start;
    const double patience = anneal_patience(window);
    std::vector<int> conflicts;
    Touched touched;

    for (;;) {
        ++it;
        if (it % CHECK_EVERY == 0) {
            const double now = clock_seconds();
            const double done = (now - start) / window;
            if (done >= 1.0 || stop() || best <= 0.0 || now - last_gain > patience)
                break;
            temp = anneal_temperature(done);
            if (it % HOT_EVERY == 0)
                hot = _hot_blocks();
            if (progress && it % REPORT_EVERY == 0)
                progress(PROGRESS_FROM + (1.0 - PROGRESS_FROM) * done,
                         QStringLiteral("Program iyileştiriliyor"));
        }

        const int i =
            !hot.empty() && it % HOT_PICK_EVERY == 0 ? rnd.choice(hot) : rnd.choice(movable);
        const Block &b = blocks[std::size_t(i)];
        Change c{i, *b.pos, rnd.choice(b.domain)};
        if (c.target == c.old)
            continue;

        _clashes(b, c.target, conflicts);
        std::erase(conflicts, i); // the block meets itself when the spans overlap
        if (conflicts.size() > 1)
            continue;
        if (conflicts.size() == 1) {
            const Block &o = blocks[std::size_t(conflicts.front())];
            if (o.locked || o.length != b.length || o.pos != c.target || !o.allows(c.old))
                continue;
            c.j = conflicts.front();
        }

        touched.collect(*this, c);
        const double before = touched.cost(*this, c);
        if (!_make(c))
            continue;
        const double delta = touched.cost(*this, c) - before;

        if (delta <= 0.0 || rnd.uniform() < std::exp(-delta / temp)) {
            cost += delta;
            if (cost < best - LEAST_GAIN) {
                best = cost;
                last_gain = clock_seconds();
                if (it - last_save > SAVE_DISTANCE) {
                    best_pos = positions();
                    last_save = it;
                }
            }
        } else {
            _undo(c);
        }
        if (after_iteration)
            after_iteration(cost);
    }
    stats.iterations += it;

    // best_pos may lag behind best (saves are spaced out), so compare true costs.
    const double current = total_cost();
    if (current > sum_cost_of_saved(*this, best_pos))
        _restore(best_pos);
}

std::vector<int> Solver::_hot_blocks() const
{
    std::vector<int> hot;
    for (const Group &g : groups) {
        unsigned seen = 0;
        bool repeated = false;
        for (int m : g.members)
            if (const auto &pos = blocks[std::size_t(m)].pos) {
                repeated = repeated || (seen & (1u << pos->day));
                seen |= 1u << pos->day;
            }
        if (repeated)
            hot.insert(hot.end(), g.members.begin(), g.members.end());
    }
    for (int r = 0; r < C; ++r)
        for (int d = 0; d < D; ++d) {
            const Mask m = mask[std::size_t(r)][std::size_t(d)];
            const Mask c = closed[std::size_t(r)][std::size_t(d)];
            if (!m || !holes[m | (c & fill[m])])
                continue;
            // Spans are contiguous, so in period order each block of the day shows up in one
            // run of cells: appending at each change lists every block once.
            int last = -1;
            for (int q = 0; q < P; ++q) {
                const int k = grid[std::size_t(r)][std::size_t(d)][std::size_t(q)];
                if (k >= 0 && k != last)
                    hot.push_back(k);
                last = k;
            }
        }
    std::erase_if(hot, [&](int i) {
        const Block &b = blocks[std::size_t(i)];
        return !b.pos || b.locked || b.domain.size() <= 1;
    });
    return hot;
}

double sum_cost_of_saved(Solver &s, const Positions &positions)
{
    const Positions current = s.positions();
    s._restore(positions);
    const double cost = s.total_cost();
    s._restore(current);
    return cost;
}

} // namespace ruriduziz
