// Measures how long step 5 takes to switch classes, on the sample school made 4x larger (48
// classes); run by hand, nothing here asserts a time.
//
//   lessons_bench [--scale N] [--rounds R] [--style FILE.qss]
//
// The page stands in a window of the program's minimum size. One switch is: a click on another
// line of the class list (the table is rebuilt), then the events it leaves behind (the old row
// widgets' deferred deletion, layout) and the repaint of the page. Prints the median and the
// longest switch of the rounds, and of the rebuild alone, in wall-clock time, and the CPU time
// of a whole switch (the figure that does not depend on how busy the machine is).

#include "scaled_sample.h"

#include "ruriduziz/gui/pages/lessons_page.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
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
    const char *style = nullptr;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--scale"))
            scale = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--rounds"))
            rounds = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--style"))
            style = argv[i + 1];
    }

    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    if (style) {
        QFile f(QString::fromLocal8Bit(style));
        if (f.open(QIODevice::ReadOnly))
            app.setStyleSheet(QString::fromUtf8(f.readAll()));
    }

    Project pr = scaled_sample(scale);
    LessonsPage page(&pr);
    page.resize(1080 - 232, 660); // the window's minimum size less the sidebar
    page.show();
    page.refresh();
    QApplication::processEvents();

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
    report("rebuild of the table", rebuild);
    report("switch, painted", total);
    report("switch, CPU time", cpu);
    return 0;
}
