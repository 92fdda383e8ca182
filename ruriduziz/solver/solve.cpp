// One solver run: the phases in order, and the result.

#include "ruriduziz/solver/solve.h"
#include "ruriduziz/solver/state.h"

#include <algorithm>

namespace ruriduziz {

namespace {

constexpr double LEAST_BUDGET = 0.5;       // seconds
// With a 30-second budget the construction must stop by 21 seconds after the start, and the
// improvement runs until 30 seconds.
constexpr double CONSTRUCTION_SHARE = 0.7; // of the budget; the improvement gets the rest

} // namespace

Result Solver::run()
{
    const double t0 = clock_seconds();
    stats.started = t0;
    // A zero, negative or tiny time budget is raised to half a second, so both phases always get
    // some time.
    const double budget = std::max(LEAST_BUDGET, opt.seconds);

    _construct(t0 + budget * CONSTRUCTION_SHARE);
    _insert_leftovers();
    const double now = clock_seconds();
    stats.construction_seconds = now - t0;
    stats.unplaced_after_construction =
        int(std::count_if(blocks.begin(), blocks.end(), [](const Block &b) { return !b.pos; }));
    // This is recorded only if no earlier time was set, and only when every block left unplaced is
    // one with no allowed start.
    if (stats.all_placed_at < 0 && stats.unplaced_after_construction == int(impossible.size()))
        stats.all_placed_at = now - t0;

    if (!stop())
        _improve(now, t0 + budget);
    stats.improve_seconds = clock_seconds() - now;
    // The improvement can end with blocks still unplaced, so those get one more first-fit try
    // before the result is read.
    _insert_leftovers();

    Result res;
    for (const Block &b : blocks) {
        if (!b.pos) {
            ++res.unplaced;
            continue;
        }
        res.placements.push_back(
            {b.lesson->id, b.index, days[std::size_t(b.pos->day)], b.pos->period, b.locked});
    }
    if (progress)
        progress(1.0, QStringLiteral("Bitti"));
    res.impossible = impossible;
    res.seconds = clock_seconds() - t0;
    // Stop is asked again here, so a stop request that arrives after the phases still shows in the
    // result.
    res.stopped = stop();
    return res;
}

Result solve(const Project &pr, const Options &options, const Progress &progress, const Stop &stop)
{
    Solver solver(pr, options, progress, stop);
    return solver.run();
}

} // namespace ruriduziz
