// Measures the timetable grid by hand; not a test, and nothing here asserts a time.
//
//   grid_bench [--scale N] [--repeat K]
//
// Solves the sample school made N times larger (4 by default; seed 1, a short budget), then
// times, K times each (50 by default), what the step-6 page does when the user looks at the
// busiest teacher's week and picks a block on it:
//   show  the board built again from the project, `show_owner` with that teacher, one paint;
//   pick  `select` of a block (one Board::option per cell of the week), one paint.
// Prints the median and the slowest of each, with their parts.

#include "scaled_sample.h"

#include "ruriduziz/board/board.h"
#include "ruriduziz/gui/grids/timetable_grid.h"
#include "ruriduziz/output/font.h"
#include "ruriduziz/solver/solve.h"
#include "ruriduziz/views/views.h"

#include <QApplication>
#include <QImage>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

using namespace ruriduziz;

namespace {

using Clock = std::chrono::steady_clock;

template <typename F> double timed(F &&f)
{
    const auto t0 = Clock::now();
    f();
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

struct Series
{
    std::vector<double> ms;
    void add(double v) { ms.push_back(v); }
    double median()
    {
        std::sort(ms.begin(), ms.end());
        return ms[ms.size() / 2];
    }
    double worst() const { return *std::max_element(ms.begin(), ms.end()); }
};

void row(const char *what, Series &s)
{
    std::printf("  %-28s median %7.3f ms   slowest %7.3f ms\n", what, s.median(), s.worst());
}

} // namespace

int main(int argc, char **argv)
{
    int scale = 4, repeat = 50;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--scale") && i + 1 < argc)
            scale = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--repeat") && i + 1 < argc)
            repeat = std::max(1, std::atoi(argv[++i]));
        else {
            std::fprintf(stderr, "usage: grid_bench [--scale N] [--repeat K]\n");
            return 2;
        }
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The program's font, as its start-up puts it in place: painting time depends on it.
    use_program_font();
    app.setFont(QFont(FONT, 10));

    Project pr = scaled_sample(scale);
    Options options;
    options.seconds = 3;
    options.seed = 1;
    const Result result = solve(pr, options);
    for (const Placement &pl : result.placements)
        pr.placements.append(pl);

    const Teacher *busiest = nullptr;
    int most = -1;
    for (const Teacher &t : pr.teachers) {
        const int h = weekly_hours(pr, QStringLiteral("t"), t.id);
        if (h > most) {
            most = h;
            busiest = &t;
        }
    }
    if (!busiest) {
        std::fprintf(stderr, "no teacher\n");
        return 1;
    }

    TimetableGrid grid;
    grid.resize(1000, 620); // the grid's room on the page in a 1320 x 820 window
    QImage canvas(grid.size(), QImage::Format_ARGB32_Premultiplied);
    auto paint = [&] {
        canvas.fill(Qt::transparent);
        grid.render(&canvas);
    };

    std::printf("sample %dx: %zu classes, %zu teachers, %zu placements; busiest teacher %s, "
                "%d hours; %zu cells a week\n",
                scale, pr.classes.size(), pr.teachers.size(), pr.placements.size(),
                qPrintable(busiest->name), most,
                pr.active_days().size() * std::size_t(pr.school.periods));

    // The first paint loads the fonts and fills the glyph caches, which a user pays once per
    // start, not at every pick: it is done before the clock runs.
    std::unique_ptr<Board> board = std::make_unique<Board>(pr);
    grid.show_owner(&pr, board.get(), QStringLiteral("t"), *busiest);
    paint();

    Series build, show, show_paint, show_total, pick, pick_paint, pick_total;
    for (int k = 0; k < repeat; ++k) {
        grid.select(std::nullopt);
        const double b = timed([&] { board = std::make_unique<Board>(pr); });
        const double s =
            timed([&] { grid.show_owner(&pr, board.get(), QStringLiteral("t"), *busiest); });
        const double p = timed(paint);
        build.add(b);
        show.add(s);
        show_paint.add(p);
        show_total.add(b + s + p);

        const Item &it = grid.items()[std::size_t(k) % grid.items().size()];
        const double o = timed([&] { grid.select(it.lesson, it.placement->index); });
        const double q = timed(paint);
        pick.add(o);
        pick_paint.add(q);
        pick_total.add(o + q);
    }
    std::printf("show the busiest teacher's week (%d runs):\n", repeat);
    row("board built", build);
    row("show_owner", show);
    row("paint", show_paint);
    row("total", show_total);
    std::printf("pick one of its blocks (%d runs):\n", repeat);
    row("options (Board::option)", pick);
    row("paint", pick_paint);
    row("total", pick_total);
    return 0;
}
