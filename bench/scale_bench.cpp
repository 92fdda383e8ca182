// How the check before a build, the week views, the project file and the two writers grow with
// the size of the school: a made-up school of N classes, N teachers, N rooms and N lessons (one
// two-hour block each, placed), far beyond any real school, at the sizes given.
//
//   scale_bench [N ...]            default: 1000 10000
//   scale_bench --check-only N ... the check before a build alone (it takes 100000 quickly)
//   scale_bench --long-list N ...  the project file with one list of N classes and nothing else
//   scale_bench --at-limit         the project file of the made-up school sized to just under
//                                  the largest file the reader takes
//   scale_bench --load FILE ...    reading the given project files

#include "scaled_sample.h"

#include "ruriduziz/model.h"
#include "ruriduziz/output/output.h"
#include "ruriduziz/views/views.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <functional>

using namespace ruriduziz;

namespace {

// One long list: N classes, each with a name and one closed hour, in a school with no other
// record. The reader's time for a list must grow with its length, not with its square.
Project classes_of(int n)
{
    Project pr;
    pr.school.name = QStringLiteral("Uzun Liste");
    for (int i = 0; i < n; ++i)
        pr.add_class(QStringLiteral("Sınıf %1").arg(i)).closed = {{i % 5, i % 8}};
    return pr;
}

double seconds(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e9;
}

// Seconds to read `file`; the reader's message goes to `refused` when it refuses the file.
double load_seconds(const QString &file, QString &refused)
{
    return seconds([&] {
        try {
            (void)Project::load(file);
        } catch (const Error &e) {
            refused = e.message();
        }
    });
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool check_only = args.removeAll(QStringLiteral("--check-only")) > 0;
    const bool long_list = args.removeAll(QStringLiteral("--long-list")) > 0;
    const bool at_limit = args.removeAll(QStringLiteral("--at-limit")) > 0;
    if (args.removeAll(QStringLiteral("--load")) > 0) {
        for (const QString &file : args) {
            QString refused;
            const double load = load_seconds(file, refused);
            std::printf("%9.1f MB %9.3f s  %s %s\n",
                        double(QFileInfo(file).size()) / (1024.0 * 1024.0), load, qPrintable(file),
                        refused.isEmpty() ? "" : qPrintable(QStringLiteral("refused: ") + refused));
            std::fflush(stdout);
        }
        return 0;
    }
    std::vector<int> sizes;
    for (const QString &a : args)
        sizes.push_back(a.toInt());
    if (sizes.empty())
        sizes = {1000, 10000};

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("okul.tfr"));
    // Saves the school, then reads it back; a refusal is printed in place of the time.
    auto file_row = [&](const char *what, int n, const Project &pr) {
        const double save = seconds([&] { pr.save(file); });
        QString refused;
        const double load = load_seconds(file, refused);
        std::printf("%-10s %8d %9.1f %9.3f %9.3f %s\n", what, n,
                    double(QFileInfo(file).size()) / (1024.0 * 1024.0), save, load,
                    refused.isEmpty() ? "" : qPrintable(QStringLiteral("refused: ") + refused));
        std::fflush(stdout);
    };
    if (long_list || at_limit) {
        std::printf("%-10s %8s %9s %9s %9s\n", "school", "N", "MB", "save", "load");
        if (long_list)
            for (const int n : sizes)
                file_row("classes", n, classes_of(n));
        if (at_limit) {
            // The made-up school's file grows about linearly with N: sized from a small school,
            // then made smaller until its text fits.
            const auto bytes = [](int n) {
                return double(wide_school(n, true).to_dict().dump(1).size());
            };
            const int probe = 20000;
            int n = int(double(MAX_FILE_BYTES) / bytes(probe) * probe);
            for (double size = bytes(n); size > double(MAX_FILE_BYTES); size = bytes(n))
                n = int(n * double(MAX_FILE_BYTES) / size * 0.999);
            file_row("at-limit", n, wide_school(n, true));
        }
        return 0;
    }
    std::printf("%8s %9s %9s %9s %9s %9s %9s\n", "N", "precheck", "weeks", "save", "load", "pdf",
                "xlsx");
    for (const int n : sizes) {
        const Project pr = wide_school(n, true);
        const double check = seconds([&] { (void)precheck(pr); });
        if (check_only) {
            std::printf("%8d %9.3f\n", n, check);
            std::fflush(stdout);
            continue;
        }
        const double weeks = seconds([&] {
            for (const char *kind : {"c", "t", "r"}) {
                const Weeks w(pr, QLatin1String(kind));
                for (const Owner &o : owners(pr, QLatin1String(kind)))
                    (void)w.items(o.id());
            }
        });
        const double save = seconds([&] { pr.save(file); });
        const double load = seconds([&] { (void)Project::load(file); });
        const std::vector<PdfPart> parts = {
            PdfPart::master(QStringLiteral("t")), PdfPart::master(QStringLiteral("c")),
            PdfPart::all(QStringLiteral("c")), PdfPart::all(QStringLiteral("t"))};
        const double pdf =
            seconds([&] { write_pdf(dir.filePath(QStringLiteral("program.pdf")), pr, parts); });
        const double xlsx =
            seconds([&] { write_excel(dir.filePath(QStringLiteral("program.xlsx")), pr); });
        std::printf("%8d %9.3f %9.3f %9.3f %9.3f %9.2f %9.2f\n", n, check, weeks, save, load, pdf,
                    xlsx);
        std::fflush(stdout);
    }
    return 0;
}
