// Measures the timetable solver by hand; not a test, and nothing here asserts a time.
//
//   solver_bench                          the standard table (see bench/README.md)
//   solver_bench --scale N [--seeds A-B] [--seconds S] [--stop-at T] [--until-placed] [--summary]
//                                         the sample school repeated N times
//   solver_bench FILE.tfr [--seconds S] [--seed N] [--out SOLVED.tfr] [--stop-at T]
//                [--until-placed] [--summary]
//                                         any school from its project file
//
// Every run prints one row: unplaced blocks after the construction and at the end, when every
// placeable block was first placed, how often the construction had to let go of its eviction
// weights, the final cost and each of its terms, the improvement's iterations per second, the
// elapsed time and how far it went past the budget, how long a stop request took to be obeyed
// (with --stop-at), and the process's peak memory. --until-placed ends each run as soon as every
// placeable block has a place (the improvement is skipped), for sweeps over many seeds;
// --summary prints one line for the whole range of seeds instead of a row per run.

#include "scaled_sample.h"

#include "ruriduziz/model.h"
#include "ruriduziz/solver/cost.h"
#include "ruriduziz/solver/solve.h"
#include "ruriduziz/solver/state.h"

#include <QStringList>

#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

using namespace ruriduziz;

namespace {

QString sample_name(int scale)
{
    return scale == 1 ? QStringLiteral("sample") : QStringLiteral("sample%1x").arg(scale);
}

double peak_mb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0; // kilobytes on Linux
}

void print_header()
{
    std::printf("%-9s %4s %5s %6s | %4s %4s %6s %4s | %8s %5s %5s | %5s %5s %5s %4s %4s %4s %5s "
                "%5s %4s %4s | %8s %6s %6s %7s %6s\n",
                "school", "seed", "budg", "stopAt", "unpC", "unpE", "allAt", "esc", "cost", "holes",
                "sameD", "c.hol", "c.bal", "t.gap", "lone", "maxD", "free", "t.bal", "same", "adj",
                "morn", "it/s", "secs", "over", "stopLat", "peakMB");
}

struct Run
{
    QString school;
    Project pr;
    Options opt;
    double stop_at = -1.0;     // seconds after the start; negative: no stop request
    QString out;               // where to write the solved project, empty: nowhere
    bool until_placed = false; // end the run once every placeable block has had a place
    bool quiet = false;        // no row: the figures go to the summary alone
};

// What a range of runs adds up to, for --summary.
struct Summary
{
    int runs = 0;
    std::vector<long long> failed; // seeds that ended with a placeable block unplaced
    int escapes = 0;
    int runs_with_escapes = 0;
    int most_escapes = 0;
    int all_at_runs = 0; // runs in which every placeable block had a place at some time
    double all_at_sum = 0.0;
    double all_at_most = 0.0;
    long long holes = 0;
    double cost_sum = 0.0;
    long long steps_sum = 0;
};

void run_one(const Run &run, Summary *sum = nullptr)
{
    std::atomic<bool> cancel{false};
    std::atomic<double> asked_at{-1.0};
    // The stop callback is asked on the solver's own thread, so it may read the solver's
    // figures; it is first asked after the solver is made.
    const Solver *self = nullptr;
    Solver solver(run.pr, run.opt, {}, [&cancel, &self, &run] {
        return cancel.load() || (run.until_placed && self && self->stats.all_placed_at >= 0);
    });
    self = &solver;
    const auto t0 = std::chrono::steady_clock::now();
    const auto since = [t0] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    };
    std::thread stopper;
    std::atomic<bool> finished{false};
    if (run.stop_at >= 0)
        stopper = std::thread([&] {
            while (!finished && since() < run.stop_at)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (!finished) {
                asked_at = since();
                cancel = true;
            }
        });
    const Result res = solver.run();
    const double ended = since();
    finished = true;
    if (stopper.joinable())
        stopper.join();

    const CostTerms t = solver.cost_terms();
    const Solver::Stats &s = solver.stats;
    const double budget = std::max(0.5, run.opt.seconds);
    char all_at[16] = "-";
    if (s.all_placed_at >= 0)
        std::snprintf(all_at, sizeof all_at, "%.3f", s.all_placed_at);
    char latency[16] = "-";
    if (asked_at >= 0)
        std::snprintf(latency, sizeof latency, "%.4f", ended - asked_at);
    const double rate = s.improve_seconds > 0 ? double(s.iterations) / s.improve_seconds : 0.0;
    char stop_at[16] = "-";
    if (run.stop_at >= 0)
        std::snprintf(stop_at, sizeof stop_at, "%.3f", run.stop_at);
    const int placeable = int(solver.blocks.size() - solver.impossible.size());
    const int placed = int(res.placements.size());
    if (sum) {
        ++sum->runs;
        if (placed < placeable)
            sum->failed.push_back((long long)run.opt.seed.value_or(-1));
        sum->escapes += s.escapes;
        sum->runs_with_escapes += s.escapes > 0;
        sum->most_escapes = std::max(sum->most_escapes, s.escapes);
        if (s.all_placed_at >= 0) {
            ++sum->all_at_runs;
            sum->all_at_sum += s.all_placed_at;
            sum->all_at_most = std::max(sum->all_at_most, s.all_placed_at);
        }
        sum->holes += int(t.class_hole / W_CLASS_HOLE);
        sum->cost_sum += solver.total_cost();
        sum->steps_sum += s.construction_steps;
    }
    if (run.quiet)
        return;
    std::printf("%-9s %4lld %5.1f %6s | %4d %4d %6s %4d | %8.1f %5d %5d | %5.0f %5.1f %5.0f %4.0f "
                "%4.0f %4.0f %5.1f %5.0f %4.0f %4.0f | %8.0f %6.3f %6.3f %7s %6.1f\n",
                run.school.toUtf8().constData(), (long long)run.opt.seed.value_or(-1), budget,
                stop_at, s.unplaced_after_construction, res.unplaced, all_at, s.escapes,
                solver.total_cost(), int(t.class_hole / W_CLASS_HOLE), int(t.same_day / W_SAME_DAY),
                t.class_hole, t.class_balance, t.teacher_gap, t.lone_hour, t.max_day, t.free_day,
                t.teacher_balance, t.same_day, t.adjacent, t.morning, rate, res.seconds,
                res.seconds - budget, latency, peak_mb());
    std::fflush(stdout);

    if (!run.out.isEmpty()) {
        Project solved = run.pr;
        solved.placements.clear();
        for (const Placement &p : res.placements)
            solved.placements.append(p);
        solved.save(run.out);
    }
}

void print_summary(const QString &name, int first, int last, double seconds, const Summary &sum)
{
    QStringList failed;
    for (long long seed : sum.failed)
        failed << QString::number(seed);
    std::printf("%s seeds %d-%d, %.1f s: %d runs, %zu with blocks unplaced%s%s; escapes %d in all, "
                "in %d runs, at most %d in one; every block placed after %.3f s on average, "
                "%.3f s at most; construction steps %.0f on average; class holes %lld; "
                "mean cost %.1f\n",
                name.toUtf8().constData(), first, last, std::max(0.5, seconds), sum.runs,
                sum.failed.size(), failed.isEmpty() ? "" : " (seeds ",
                failed.isEmpty() ? "" : (failed.join(", ") + ")").toUtf8().constData(), sum.escapes,
                sum.runs_with_escapes, sum.most_escapes,
                sum.all_at_runs ? sum.all_at_sum / sum.all_at_runs : 0.0, sum.all_at_most,
                sum.runs ? double(sum.steps_sum) / sum.runs : 0.0, sum.holes,
                sum.runs ? sum.cost_sum / sum.runs : 0.0);
}

bool parse_range(const char *text, int &from, int &to)
{
    return std::sscanf(text, "%d-%d", &from, &to) == 2 ||
           (std::sscanf(text, "%d", &from) == 1 && ((to = from), true));
}

int usage()
{
    std::fprintf(stderr, "usage: solver_bench\n"
                         "       solver_bench --scale N [--seeds A-B] [--seconds S] [--stop-at T] "
                         "[--until-placed] [--summary]\n"
                         "       solver_bench FILE.tfr [--seconds S] [--seed N] [--out SOLVED.tfr] "
                         "[--stop-at T] [--until-placed] [--summary]\n");
    return 2;
}

void standard_table()
{
    print_header();
    auto series = [](int scale, int first, int last, double seconds, double stop_at) {
        const Project pr = scaled_sample(scale);
        const QString name = sample_name(scale);
        for (int seed = first; seed <= last; ++seed) {
            Options opt;
            opt.seconds = seconds;
            opt.seed = seed;
            run_one({name, pr, opt, stop_at, {}});
        }
    };
    series(1, 1, 10, 8.0, -1.0);
    series(2, 1, 3, 15.0, -1.0);
    series(4, 1, 3, 15.0, -1.0);
    // Stop requests: during the construction and during the improvement.
    series(1, 1, 3, 8.0, 0.005);
    series(1, 1, 3, 8.0, 3.0);
    series(4, 1, 3, 15.0, 0.05);
    series(4, 1, 3, 15.0, 5.0);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 1) {
        standard_table();
        return 0;
    }
    QString file, out;
    int scale = 0, first = 1, last = 1;
    double seconds = 8.0, stop_at = -1.0;
    bool until_placed = false, summary = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool more = i + 1 < argc;
        if (a == "--scale" && more)
            scale = std::atoi(argv[++i]);
        else if ((a == "--seeds" || a == "--seed") && more) {
            if (!parse_range(argv[++i], first, last))
                return usage();
        } else if (a == "--seconds" && more)
            seconds = std::atof(argv[++i]);
        else if (a == "--stop-at" && more)
            stop_at = std::atof(argv[++i]);
        else if (a == "--until-placed")
            until_placed = true;
        else if (a == "--summary")
            summary = true;
        else if (a == "--out" && more)
            out = QString::fromLocal8Bit(argv[++i]);
        else if (a.rfind("--", 0) != 0 && file.isEmpty())
            file = QString::fromLocal8Bit(argv[i]);
        else
            return usage();
    }
    if (file.isEmpty() == (scale == 0))
        return usage();
    try {
        const Project pr = file.isEmpty() ? scaled_sample(scale) : Project::load(file);
        const QString name = file.isEmpty() ? sample_name(scale) : QStringLiteral("file");
        if (!summary)
            print_header();
        Summary sum;
        for (int seed = first; seed <= last; ++seed) {
            Options opt;
            opt.seconds = seconds;
            opt.seed = seed;
            run_one({name, pr, opt, stop_at, seed == last ? out : QString(), until_placed, summary},
                    &sum);
        }
        if (summary)
            print_summary(name, first, last, seconds, sum);
    } catch (const Error &e) {
        std::fprintf(stderr, "%s\n", e.message().toUtf8().constData());
        return 1;
    }
    return 0;
}
