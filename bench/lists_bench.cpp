// How the steps that list records with their weekly hours grow with the size of the school: a
// made-up school of N classes, N teachers, N rooms and N lessons (each lesson of its own class,
// teacher and room), far beyond any real school. Run by hand; nothing here asserts a time.
//
//   lists_bench [N ...]     default: 1000 10000
//
// For each size, the first showing of each page (its refresh, then the events it leaves
// behind): step 2 (classes and their hours), step 3 (teachers and their hours), step 4 (subjects
// and the rooms with their hours) and step 5 (the class list with its hours, the teacher boxes
// with every teacher's hours). The pages stand at the window's smallest size less the sidebar,
// with the program's style sheet, on the offscreen platform when there is no display.

#include "scaled_sample.h"

#include "ruriduziz/gui/pages/classes_page.h"
#include "ruriduziz/gui/pages/lessons_page.h"
#include "ruriduziz/gui/pages/subjects_page.h"
#include "ruriduziz/gui/pages/teachers_page.h"
#include "ruriduziz/gui/style/style.h"
#include "ruriduziz/output/font.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFont>

#include <cstdio>
#include <memory>

using namespace ruriduziz;

namespace {

// Seconds of one refresh of the page and the events it leaves behind.
double first_showing(Page &page)
{
    page.resize(1080 - 232, 660);
    page.show();
    QApplication::processEvents();
    QElapsedTimer t;
    t.start();
    page.refresh();
    QApplication::processEvents();
    const double s = double(t.nsecsElapsed()) / 1e9;
    page.hide();
    return s;
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    // The program's font, as its start-up puts it in place: the rows' time depends on it.
    use_program_font();
    QApplication::setFont(QFont(FONT, 10));
    app.setStyleSheet(full_style());

    std::vector<int> sizes;
    for (const QString &a : app.arguments().mid(1))
        sizes.push_back(a.toInt());
    if (sizes.empty())
        sizes = {1000, 10000};

    std::printf("%8s %9s %9s %9s %9s   (seconds)\n", "N", "step 2", "step 3", "step 4", "step 5");
    for (const int n : sizes) {
        Project pr = wide_school(n, false);
        const double classes = first_showing(*std::make_unique<ClassesPage>(&pr));
        const double teachers = first_showing(*std::make_unique<TeachersPage>(&pr));
        const double subjects = first_showing(*std::make_unique<SubjectsPage>(&pr));
        const double lessons = first_showing(*std::make_unique<LessonsPage>(&pr));
        std::printf("%8d %9.3f %9.3f %9.3f %9.3f\n", n, classes, teachers, subjects, lessons);
        std::fflush(stdout);
    }
    return 0;
}
