// Measures how long step 5 takes to switch classes and to take in another school while it is
// shown, on a school from a project file or on the sample school made N times larger (4 by
// default: 48 classes); run by hand, nothing here asserts a time.
//
//   lessons_bench [FILE.tfr] [--scale N] [--rounds R] [--plain]
//
// The page has the program's style sheet (--plain: none) and stands in a window of the
// program's minimum size. One switch is: another current line in the class list (the table
// shows the new class), then the events it leaves behind (deferred deletions, layout) and one
// repaint of the page. One opening is what the window does with step 5 on screen when another
// school is opened: the page takes the new project and refreshes, then the events and one
// repaint; two copies of the school are opened in turn, so that every opening replaces the
// project. Prints the first showing (which makes the rows' widgets) alone, then the median,
// the 90th percentile and the longest in wall-clock time, for the table alone and for the
// whole switch, the CPU time of a whole switch (the figure that does not depend on how busy the
// machine is), and the same for an opening.

#include "scaled_sample.h"

#include "ruriduziz/gui/pages/lessons_page.h"
#include "ruriduziz/gui/style/style.h"
#include "ruriduziz/output/font.h"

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
    const char *file = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--plain"))
            plain = true;
        else if (!std::strcmp(argv[i], "--scale") && i + 1 < argc)
            scale = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--rounds") && i + 1 < argc)
            rounds = std::atoi(argv[++i]);
        else
            file = argv[i];
    }

    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    // The program's font, as its start-up puts it in place: the rows' time depends on it.
    use_program_font();
    QApplication::setFont(QFont(FONT, 10));
    if (!plain)
        app.setStyleSheet(full_style());

    Project pr;
    try {
        pr = file ? Project::load(QString::fromLocal8Bit(file)) : scaled_sample(scale);
    } catch (const Error &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    if (file)
        std::printf("%s\n", file);
    else
        std::printf("the sample school made %dx larger\n", scale);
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
            for (int k = 0; k < page.table->rowCount(); ++k)
                rows += page.table->isRowHidden(k) ? 0 : 1;
        }
    std::printf("%d classes, %zu teachers, %zu lessons; %zu switches, %.1f rows a class\n", n,
                pr.teachers.size(), pr.lessons.size(), total.size(),
                double(rows) / double(total.size()));
    std::printf("%-26s %6.2f ms\n", "first showing, painted", first_ms);
    report("rebuild of the table", rebuild);
    report("switch, painted", total);
    report("switch, CPU time", cpu);

    // Opening another school while step 5 shows: two copies, so that each opening replaces
    // the project the page holds.
    Project copies[2] = {pr, pr};
    std::vector<double> open_total, open_cpu;
    for (int r = 0; r < 2 * rounds * 4; ++r) {
        const double cpu0 = cpu_ms();
        QElapsedTimer t;
        t.start();
        page.set_project(&copies[r % 2]);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        page.repaint();
        open_total.push_back(ms(t));
        open_cpu.push_back(cpu_ms() - cpu0);
    }
    report("opening, painted", open_total);
    report("opening, CPU time", open_cpu);
    return 0;
}
