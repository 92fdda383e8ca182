// Construction by iterative forward search: the hardest waiting block goes where it pushes out
// the fewest and easiest blocks, the pushed-out blocks queue again, and every push-out makes a
// block heavier, so that the search does not go round in circles. Then the leftover pass puts
// what is still unplaced at the first free position of its domain.
//
// The weights alone do not always keep it from circling. When the last blocks of a full class
// can only get in by moving a block that never stands alone in their way (a single period
// between double periods: every position that moves it also pushes out a double), pushing out
// one double is always cheaper, so the doubles push one another out in turn, their weights
// rise in lockstep and never tell them apart, and the queue stays where it is until the
// deadline. So a construction that has found no shorter queue for a long stretch escapes: its
// next pick goes where it pushes out one of the blocks pushed out least, whatever else that
// costs (the blocks that hold the queue where it is are the ones that the prices never move),
// and then every weight starts again from nothing. The occupation and the queue stay as they
// are, so the progress does not jump back, and a run that keeps finding shorter queues never
// meets the allowance and takes the path it always took.

#include "ruriduziz/solver/state.h"

#include <algorithm>
#include <limits>

namespace ruriduziz {

namespace {

// How often the clock and the stop request are consulted, and progress reported: checking on
// every iteration would cost more than the iteration itself.
constexpr int CHECK_EVERY = 64;
constexpr int REPORT_EVERY = 1024;
constexpr double PROGRESS_SHARE = 0.3;  // the construction's part of the progress bar
constexpr int TOURNAMENT = 24;          // most queued blocks compared for one pick
constexpr double KEY_WEIGHT = 8.0;      // eviction weight's factor in the tournament key
constexpr double PUSH_PRICE = 100.0;    // per pushed-out block, times (1 + its weight)
constexpr double RANDOM_PRICE = 4.0;    // factor of the random term of a score
constexpr double HOLE_PRICE = 30.0;     // per hole in the class's day
constexpr double START_PRICE = 2.0;     // per period of the start: later starts cost more
constexpr double SIBLING_PRICE = 150.0; // a day that already holds a part of the lesson

// Iterations without a new shortest queue before an escape: at least this many, and more for a
// school of many blocks, whose productive stretches are longer. Runs that reach a full
// placement go without a new shortest queue for far fewer iterations than this.
constexpr long long STALL_LEAST = 50000;
constexpr long long STALL_PER_BLOCK = 100;

} // namespace

bool Solver::held_by_locked(const std::vector<int> &conflicts) const
{
    return std::any_of(conflicts.begin(), conflicts.end(),
                       [&](int j) { return blocks[std::size_t(j)].locked; });
}

std::optional<Pos> Solver::_escape_position(const Block &b, const std::vector<double> &weight,
                                            std::vector<int> &conflicts,
                                            std::vector<int> &chosen_conf)
{
    // The positions whose lightest block in the way is the lightest of all, a free position
    // counting as lighter than any; one of them is drawn.
    std::vector<Pos> lightest;
    double least = std::numeric_limits<double>::infinity();
    for (const Pos &at : b.domain) {
        _clashes(b, at, conflicts);
        if (held_by_locked(conflicts))
            continue;
        double light = -1.0;
        if (!conflicts.empty()) {
            light = std::numeric_limits<double>::infinity();
            for (int j : conflicts)
                light = std::min(light, weight[std::size_t(j)]);
        }
        if (light < least) {
            least = light;
            lightest.clear();
        }
        if (light == least)
            lightest.push_back(at);
    }
    if (lightest.empty())
        return std::nullopt;
    const Pos at = lightest[rnd.below(lightest.size())];
    _clashes(b, at, chosen_conf);
    return at;
}

double Solver::_score(const Block &b, Pos at, const std::vector<int> &conflicts,
                      const std::vector<double> &weight, unsigned sibling_days, double u) const
{
    double pushed = 0.0;
    for (int j : conflicts)
        pushed += 1.0 + weight[std::size_t(j)];
    double score = PUSH_PRICE * pushed + RANDOM_PRICE * u;
    // The blocks in the way still count where they stand, and closed periods count as free:
    // unlike the cost model, the construction does not excuse them.
    const Mask day = mask[std::size_t(b.cls)][std::size_t(at.day)] | span_mask(b.length, at.period);
    score += HOLE_PRICE * holes[day] + START_PRICE * at.period;
    if (sibling_days & (1u << at.day))
        score += SIBLING_PRICE;
    return score;
}

int Solver::_construct(double deadline)
{
    std::vector<int> queue;
    for (int i = 0; i < int(blocks.size()); ++i)
        if (!blocks[std::size_t(i)].domain.empty())
            queue.push_back(i);
    std::stable_sort(queue.begin(), queue.end(), [&](int a, int b) {
        return blocks[std::size_t(a)].hard > blocks[std::size_t(b)].hard;
    });
    std::vector<double> weight(blocks.size(), 0.0);

    // Locked blocks go first to their one position; one that meets an earlier locked block
    // stays queued and is handled like any other.
    std::vector<int> locked;
    std::copy_if(queue.begin(), queue.end(), std::back_inserter(locked),
                 [&](int i) { return blocks[std::size_t(i)].locked; });
    for (int i : locked) {
        const Pos at = blocks[std::size_t(i)].domain.front();
        if (_fits(blocks[std::size_t(i)], at)) {
            _place(i, at);
            queue.erase(std::find(queue.begin(), queue.end(), i));
        }
    }

    const std::size_t total = queue.size();
    std::size_t best = total + 1;
    std::optional<Positions> best_pos;
    long long steps = 0;
    bool first_pass = true;
    std::vector<int> drawn, conflicts, best_conf;
    const long long stall_allowance =
        std::max(STALL_LEAST, STALL_PER_BLOCK * (long long)blocks.size());
    long long best_step = 0; // the iteration that found the shortest queue so far
    bool kick = false;       // the next pick is an escape

    while (!queue.empty()) {
        ++steps;
        const std::size_t n = queue.size();
        if (steps % CHECK_EVERY == 0) {
            if (clock_seconds() > deadline)
                break;
            if (stop())
                break;
            if (progress && steps % REPORT_EVERY == 0)
                progress(PROGRESS_SHARE *
                             (1.0 - double(n) / double(std::max<std::size_t>(1, total))),
                         QStringLiteral("Dersler yerleştiriliyor: %1 kaldı").arg(n));
        }
        if (steps - best_step > stall_allowance) {
            kick = true;
            best_step = steps;
            ++stats.escapes;
        }

        // The pick: hardest first until the first push-out, then a tournament in which
        // blocks that were pushed out often weigh more.
        std::size_t at_queue = 0;
        if (!first_pass) {
            rnd.sample(n, std::min<std::size_t>(TOURNAMENT, n), drawn);
            double best_key = -std::numeric_limits<double>::infinity();
            for (int q : drawn) {
                const int j = queue[std::size_t(q)];
                const double key =
                    blocks[std::size_t(j)].hard + KEY_WEIGHT * weight[std::size_t(j)];
                if (key > best_key) {
                    best_key = key;
                    at_queue = std::size_t(q);
                }
            }
        }
        const int i = queue[at_queue];
        queue.erase(queue.begin() + std::ptrdiff_t(at_queue));
        const Block &b = blocks[std::size_t(i)];

        unsigned sibling_days = 0;
        for (int m : groups[std::size_t(b.group)].members)
            if (const auto &pos = blocks[std::size_t(m)].pos)
                sibling_days |= 1u << pos->day;

        std::optional<Pos> best_at;
        if (kick) {
            kick = false;
            best_at = _escape_position(b, weight, conflicts, best_conf);
            // From here every weight starts again from nothing, so that the other terms of
            // the score count once more.
            std::fill(weight.begin(), weight.end(), 0.0);
        } else {
            double best_score = std::numeric_limits<double>::infinity();
            for (const Pos &at : b.domain) {
                _clashes(b, at, conflicts);
                if (held_by_locked(conflicts))
                    continue;
                const double score = _score(b, at, conflicts, weight, sibling_days, rnd.uniform());
                if (score < best_score) {
                    best_score = score;
                    best_at = at;
                    best_conf = conflicts;
                }
            }
        }
        if (!best_at) {
            // Every position is held by a locked block: try again after the others.
            queue.push_back(i);
            weight[std::size_t(i)] += 1.0;
            continue;
        }

        for (int j : best_conf) {
            _lift(j);
            weight[std::size_t(j)] += 1.0;
            queue.push_back(j);
        }
        _place(i, *best_at);
        if (!best_conf.empty())
            first_pass = false;

        if (queue.size() < best) {
            best = queue.size();
            best_pos = positions();
            best_step = steps;
        }
    }
    stats.construction_steps += steps;
    if (queue.empty() && stats.all_placed_at < 0)
        stats.all_placed_at = clock_seconds() - stats.started;

    if (!queue.empty() && best_pos) {
        _restore(*best_pos);
        return int(best);
    }
    return int(queue.size());
}

void Solver::_insert_leftovers()
{
    for (int i = 0; i < int(blocks.size()); ++i) {
        const Block &b = blocks[std::size_t(i)];
        if (b.pos)
            continue;
        for (const Pos &at : b.domain)
            if (_fits(b, at)) {
                _place(i, at);
                break;
            }
    }
}

} // namespace ruriduziz
