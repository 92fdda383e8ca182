// Measures how long step 5 takes to switch classes, on the sample school made 4x larger (48
// classes); run by hand, nothing here asserts a time.
//
//   lessons_bench [--scale N] [--rounds R] [--plain]
//
// The page has the program's style sheet (--plain: none) and stands in a window of the
// program's minimum size. One switch is: another current line in the class list (the table
// shows the new class), then the events it leaves behind (deferred deletions, layout) and one
// repaint of the page. Prints the first showing (which makes the rows' widgets) alone, then
// the median, the 90th percentile and the longest switch in wall-clock time, for the table
// alone and for the whole switch, and the CPU time of a whole switch (the figure that does not
// depend on how busy the machine is).

#include "scaled_sample.h"

#include "ruriduziz/gui/pages/lessons_page.h"
#include "ruriduziz/gui/style/style.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QListWidget>
#include <QTableWidget>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace ruriduziz;

namespace {

double ms(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// The CPU time of this thread: what a switch costs, apart from waiting for a busy machine.
double cpu_ms()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

void report(const char *what, std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    std::printf("%-26s median %6.2f ms   90%% %6.2f ms   longest %6.2f ms\n", what, v[v.size() / 2],
                v[v.size() * 9 / 10], v.back());
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int scale = 4, rounds = 3;
    bool plain = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--plain"))
            plain = true;
        else if (!std::strcmp(argv[i], "--scale") && i + 1 < argc)
            scale = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--rounds") && i + 1 < argc)
            rounds = std::atoi(argv[++i]);
    }

    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setFont(QFont(QStringLiteral("Segoe UI"), 10));
    if (!plain)
        app.setStyleSheet(full_style());

    Project pr = scaled_sample(scale);
    LessonsPage page(&pr);
    page.resize(1080 - 232, 660); // the window's minimum size less the sidebar
    page.show();
    QApplication::processEvents();
    // The first showing makes the rows' widgets; later switches reuse them.
    QElapsedTimer first;
    first.start();
    page.refresh();
    QApplication::processEvents();
    page.repaint();
    const double first_ms = ms(first);

    const int n = page.classes->count();
    std::size_t rows = 0;
    std::vector<double> rebuild, total, cpu;
    for (int r = 0; r < rounds; ++r)
        for (int i = 0; i < n; ++i) {
            const int row = (i * 7 + 1) % n; // jumps, so that every switch changes the class
            const double cpu0 = cpu_ms();
            QElapsedTimer t;
            t.start();
            page.classes->setCurrentRow(row);
            rebuild.push_back(ms(t));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QApplication::processEvents();
            page.repaint();
            total.push_back(ms(t));
            cpu.push_back(cpu_ms() - cpu0);
            rows += std::size_t(page.table->rowCount());
        }
    std::printf("%d classes, %zu teachers, %zu lessons; %zu switches, %.1f rows a class\n", n,
                pr.teachers.size(), pr.lessons.size(), total.size(),
                double(rows) / double(total.size()));
    std::printf("%-26s %6.2f ms\n", "first showing, painted", first_ms);
    report("rebuild of the table", rebuild);
    report("switch, painted", total);
    report("switch, CPU time", cpu);
    return 0;
}
