// The start file. "--deneme <klasör>" runs the self-test without a window: it builds the sample
// school, solves it and writes the PDF, the workbook, the project file and a one-line summary
// into the folder. Every other command line starts the window.

#include "ruriduziz/board/board.h"
#include "ruriduziz/gui/app/start.h"
#include "ruriduziz/model/project.h"
#include "ruriduziz/output/output.h"
#include "ruriduziz/sample/sample.h"
#include "ruriduziz/solver/solve.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>
#include <exception>

#if defined(Q_OS_WIN)
#include <windows.h>
#endif

using namespace ruriduziz;

namespace {

// Windows groups the taskbar button, its pinned shortcut and its jump list by the process's
// application id; without one of its own the program is taken for whatever started it. The
// function is looked up at run time: older systems lack it, and then nothing is set.
void set_application_id()
{
#if defined(Q_OS_WIN)
    using SetId = HRESULT(WINAPI *)(PCWSTR);
    HMODULE shell = LoadLibraryW(L"shell32.dll");
    if (!shell)
        return;
    if (const auto set = reinterpret_cast<SetId>(
            reinterpret_cast<void *>(GetProcAddress(shell, "SetCurrentProcessExplicitAppUserModelID"))))
        set(L"tefrapp.Tefra Ders Programi");
#endif
}

// Qt needs a platform plugin even to lay out text. Where no platform is chosen and there is no
// display to show a window on, the self-test draws offscreen instead of failing to start.
void choose_platform()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return;
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
}

void write_summary(const QString &path, const Result &result, const Quality &quality)
{
    const QString line = QStringLiteral("kalan=%1 cakisma=%2 delik=%3 pencere=%4\n")
                             .arg(result.unplaced)
                             .arg(quality.clashes.size())
                             .arg(quality.class_holes)
                             .arg(quality.teacher_gaps);
    QFile file(path);
    const QByteArray bytes = line.toUtf8();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text) ||
        file.write(bytes) != bytes.size() || !file.flush())
        throw Error(QStringLiteral("Özet dosyası yazılamadı: %1 (%2)")
                        .arg(QDir::toNativeSeparators(path), file.errorString()));
}

int _selftest(const char *program, const QString &folder)
{
    choose_platform();
    // Qt gets the program path alone: the switch and the folder are ours.
    int argc = 1;
    char *argv[] = {const_cast<char *>(program), nullptr};
    QGuiApplication app(argc, argv);

    // An empty folder argument means the working directory.
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    if (!QDir().mkpath(dir.path()) || !QFileInfo(dir.path()).isDir())
        throw Error(QStringLiteral("Klasör oluşturulamadı: %1")
                        .arg(QDir::toNativeSeparators(dir.path())));

    Project pr = sample_project();
    Options options;
    options.seconds = 8;
    options.seed = 1;
    const Result result = solve(pr, options);
    pr.placements.clear();
    for (const Placement &pl : result.placements)
        pr.placements.append(pl);
    const Quality quality = Board(pr).quality();

    write_pdf(dir.filePath(QStringLiteral("program.pdf")), pr,
              {PdfPart::master(QStringLiteral("t")), PdfPart::master(QStringLiteral("c")),
               PdfPart::all(QStringLiteral("c")), PdfPart::all(QStringLiteral("t"))});
    write_excel(dir.filePath(QStringLiteral("program.xlsx")), pr);
    pr.save(dir.filePath(QStringLiteral("okul.tfr")));
    write_summary(dir.filePath(QStringLiteral("sonuc.txt")), result, quality);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    set_application_id();
    // Exactly the switch and one folder run the self-test; nothing of the window is loaded.
    const bool selftest = argc == 3 && qstrcmp(argv[1], "--deneme") == 0;
    // The first failing step ends the run (exit code 1); what the self-test wrote before it
    // stays. Once the window's event loop runs, failures are caught there and it goes on.
    try {
        if (selftest)
            return _selftest(argv[0], QString::fromLocal8Bit(argv[2]));
        return ruriduziz::main(argc, argv);
    } catch (const Error &e) {
        std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "Hata: %s\n", e.what());
    }
    return 1;
}
