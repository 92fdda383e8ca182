// Measures how the step-6 page stays responsive while it builds; not a test, and nothing here
// asserts a time.
//
//   program_bench [--scale N] [--stop-at S]
//
// Builds the sample school made N times larger (4 by default) in the real page with the
// "Hızlı (15 sn)" budget, twice: once to the end of its budget, once stopped with "Durdur" S
// seconds in (3 by default). A 10 ms timer on the GUI thread measures how late the event loop
// serves it. Printed for each run: the longest stall of the GUI thread (a tick's lateness) and
// the longest while the result is taken over, how often the progress bar moved (per second),
// and the time from the end of the budget or the "Durdur" press until "Programı oluştur" shows
// again.

#include "scaled_sample.h"

#include "ruriduziz/gui/common/prompter.h"
#include "ruriduziz/gui/pages/program_page.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

using namespace ruriduziz;

namespace {

// Every question is answered "Evet" (the rebuild question of the second run).
class Yes : public Prompter
{
public:
    int message(QWidget *, const Prompt &) override { return 0; }
};

struct Run
{
    double stall_ms = 0;        // the longest lateness of a tick during the whole build
    double stall_at = 0;        // seconds after the press when that tick came
    double result_stall_ms = 0; // the longest lateness of the tick that spans the take-over
    double press_ms = 0;        // the press itself: check, copy, thread start
    int moves = 0;              // changes of the bar's value
    int texts = 0;              // changes of the message line
    int reports = 0;            // progress reports that reached the GUI thread
    double seconds = 0;         // from the press to the buttons' return
    bool stopped = false;       // "Durdur" was pressed before the solver ended by itself
    double back_ms = 0;         // from the solver's end or the stop to the page's return
};

Run build(ProgramPage &page, double stop_at)
{
    Run run;
    QElapsedTimer clock;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(10);
    qint64 last = 0;
    bool taking_over = false;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        const double late = (now - last) / 1e6 - 10.0;
        if (late > run.stall_ms) {
            run.stall_ms = late;
            run.stall_at = now / 1e9;
        }
        if (taking_over)
            run.result_stall_ms = std::max(run.result_stall_ms, late);
        taking_over = false;
        last = now;
    });
    const auto moved =
        QObject::connect(page.progress, &QProgressBar::valueChanged, [&] { ++run.moves; });
    QString line = page.msg->text();
    QTimer watch;
    watch.setInterval(1);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (page.msg->text() != line) {
            line = page.msg->text();
            ++run.texts;
        }
    });
    watch.start();
    qint64 stop_ns = 0;
    qint64 back_ns = 0;
    QEventLoop loop;
    const auto ended = QObject::connect(&page, &ProgramPage::busy, [&](bool on) {
        if (!on) {
            taking_over = true;
            loop.quit();
        }
    });
    // "Programı oluştur" shows again at the end of the take-over, in the same event.
    const auto shown =
        QObject::connect(&page, &Page::edited, [&] { back_ns = clock.nsecsElapsed(); });
    clock.start();
    tick.start();
    const qint64 before_press = clock.nsecsElapsed();
    page.go->click();
    run.press_ms = (clock.nsecsElapsed() - before_press) / 1e6;
    QObject::connect(page.worker, &Worker::progress, &page, [&] { ++run.reports; });
    std::atomic<qint64> finished_ns{0};
    QObject::connect(
        page.worker, &Worker::finished, page.worker, [&] { finished_ns = clock.nsecsElapsed(); },
        Qt::DirectConnection);
    QTimer stopper; // local, so that it cannot fire into a later run
    stopper.setSingleShot(true);
    QObject::connect(&stopper, &QTimer::timeout, [&] {
        stop_ns = clock.nsecsElapsed();
        page.stop_btn->click();
    });
    if (stop_at > 0)
        stopper.start(int(stop_at * 1000));
    loop.exec();
    // The take-over (result, board, owners, week, status) runs after busy(false): let the
    // tick that spans it arrive.
    QEventLoop settle;
    QTimer::singleShot(100, &settle, &QEventLoop::quit);
    settle.exec();
    run.seconds = back_ns / 1e9;
    run.stopped = stop_ns != 0;
    run.back_ms = (back_ns - (stop_ns ? stop_ns : finished_ns.load())) / 1e6;
    QObject::disconnect(moved);
    QObject::disconnect(ended);
    QObject::disconnect(shown);
    return run;
}

// The same timer with no build: what the machine itself adds.
double idle_stall(double seconds)
{
    QElapsedTimer clock;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(10);
    qint64 last = 0;
    double worst = 0;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        worst = std::max(worst, (now - last) / 1e6 - 10.0);
        last = now;
    });
    QEventLoop loop;
    QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
    clock.start();
    tick.start();
    loop.exec();
    return worst;
}

void print(const char *what, const Run &r)
{
    std::printf("press %.1f ms, message changed %d times, reports %d\n", r.press_ms, r.texts,
                r.reports);
    std::printf(
        "%-22s longest stall %7.1f ms at %5.2f s (take-over %7.1f ms)   bar moved %5d times "
        "(%5.1f/s)   buttons back %7.1f ms after the %s   run %5.2f s\n",
        what, r.stall_ms, r.stall_at, r.result_stall_ms, r.moves, r.moves / r.seconds, r.back_ms,
        r.stopped ? "press" : "solver's end", r.seconds);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int scale = 4;
    double stop_at = 3.0;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--scale") && i + 1 < argc)
            scale = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--stop-at") && i + 1 < argc)
            stop_at = std::atof(argv[++i]);
        else {
            std::fprintf(stderr, "usage: program_bench [--scale N] [--stop-at S]\n");
            return 2;
        }
    }
    Yes yes;
    set_prompter(&yes);
    Project pr = scaled_sample(scale);
    ProgramPage page(&pr);
    page.resize(1300, 820);
    page.show();
    page.refresh();
    page.speed->setCurrentIndex(0);
    std::printf("sample x%d: %zu classes, %zu teachers, %zu lessons\n", scale, pr.classes.size(),
                pr.teachers.size(), pr.lessons.size());
    std::printf("idle, 5 s: longest stall %.1f ms\n", idle_stall(5));
    print("15 s build to the end", build(page, 0));
    print("15 s build, stop", build(page, stop_at));
    std::printf("placed blocks %zu, unplaced %zu\n", pr.placements.size(), pr.unplaced().size());
    set_prompter(nullptr);
    return 0;
}
