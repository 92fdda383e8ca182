// The start file as a user runs it: "--deneme <klasör>" on a machine without a display, the
// files it writes read back with poppler's tools and openpyxl, its failures, and the window that
// every other command line starts instead.

#include "tools.h"

#include "ruriduziz/model/project.h"
#include "ruriduziz/sample/sample.h"

#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace ruriduziz;
using namespace ruriduziz::testing;

namespace {

struct Run
{
    int code = -1;
    QString out;
    QString err;
};

// Runs the program as on a machine without a display: no display variables, no platform
// chosen, so the self-test has to find its own way to draw.
Run tefra_ders(const QStringList &args)
{
    QProcess proc;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QLatin1String(name));
    proc.setProcessEnvironment(env);
    proc.start(QStringLiteral(TEFRA_DERS), args);
    Run run;
    if (!proc.waitForFinished(300000) || proc.exitStatus() != QProcess::NormalExit)
        return run;
    run.code = proc.exitCode();
    run.out = QString::fromUtf8(proc.readAllStandardOutput());
    run.err = QString::fromUtf8(proc.readAllStandardError());
    return run;
}

int ceil_div(int a, int b)
{
    return (a + b - 1) / b;
}

} // namespace

class TestSelftest : public QObject
{
    Q_OBJECT

private slots:
    void other_command_lines_start_the_window_data();
    void other_command_lines_start_the_window();
    void writes_the_four_files();
    void failing_writer_keeps_the_files_before_it();
    void folder_that_is_a_file();

private:
    QTemporaryDir dir_;
};

void TestSelftest::other_command_lines_start_the_window_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addRow("nothing") << QStringList{};
    QTest::addRow("the switch alone") << QStringList{"--deneme"};
    QTest::addRow("a folder and one more") << QStringList{"--deneme", "a", "b"};
    QTest::addRow("the switch in capitals") << QStringList{"--DENEME", "a"};
    QTest::addRow("a project file") << QStringList{"okul.tfr"};
}

void TestSelftest::other_command_lines_start_the_window()
{
    QFETCH(QStringList, args);
    QDir::setCurrent(dir_.path());
    // The window draws offscreen, with its settings, data and documents in the test's folder.
    QProcess proc;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), dir_.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir_.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("TEFRA_SETTINGS_NAME"), QStringLiteral("selftest-window"));
    proc.setProcessEnvironment(env);
    proc.start(QStringLiteral(TEFRA_DERS), args);
    QVERIFY(proc.waitForStarted());
    // A window runs until it is closed; a self-test or a usage line would have ended.
    QVERIFY2(!proc.waitForFinished(3000), proc.readAllStandardError().constData());
    proc.kill();
    proc.waitForFinished();
    QVERIFY(!QFileInfo::exists(dir_.filePath(QStringLiteral("a"))));
}

void TestSelftest::writes_the_four_files()
{
    // A folder that does not exist yet, two levels deep.
    const QString folder = dir_.filePath(QStringLiteral("yeni/çıktı"));
    const Run run = tefra_ders({QStringLiteral("--deneme"), folder});
    QVERIFY2(run.code == 0, qPrintable(run.err));
    const QDir out(folder);

    QFile summary(out.filePath(QStringLiteral("sonuc.txt")));
    QVERIFY(summary.open(QIODevice::ReadOnly));
    const QString line = QString::fromUtf8(summary.readAll());
    QVERIFY2(QRegularExpression(QStringLiteral("^kalan=0 cakisma=0 delik=\\d+ pencere=\\d+\\n$"))
                 .match(line)
                 .hasMatch(),
             qPrintable(line));

    const Project sample = sample_project();
    const int classes = int(sample.classes.size());
    const int teachers = int(sample.teachers.size());
    const QString pdf = out.filePath(QStringLiteral("program.pdf"));
    READ(pages, pdf_text(pdf));
    // The two master lists (24 teachers or 17 classes a page), then a page per class and one
    // per teacher; no room pages.
    const int masters = ceil_div(teachers, 24) + ceil_div(classes, 17);
    QCOMPARE(pages->size(), masters + classes + teachers);
    QVERIFY(pages->at(0).contains(QStringLiteral("Öğretmenler Çarşaf Liste")));
    QVERIFY(pages->at(masters - 1).contains(QStringLiteral("Sınıflar Çarşaf Liste")));
    for (int i = 0; i < pages->size(); ++i) {
        const QString &page = pages->at(i);
        QVERIFY2(page.contains(QStringLiteral("ÖRNEK ORTAOKULU")), qPrintable(page));
        if (i >= masters) {
            QVERIFY2(page.contains(QStringLiteral("1. Ders")), qPrintable(page));
            QVERIFY2(page.contains(QStringLiteral("08:30 - 09:10")), qPrintable(page));
        }
        const bool teacher_page = i >= masters + classes;
        QCOMPARE(page.count(QStringLiteral("Tebliğ eden")), teacher_page ? 1 : 0);
    }
    QVERIFY(pages->at(masters).contains(sample.classes[0].name + QStringLiteral(" Sınıfı")));
    QVERIFY(pages->back().contains(sample.teachers.back().name));
    // A4 landscape: 297 × 210 mm in points.
    READ(size, pdf_page_size(pdf));
    QCOMPARE(size->toSize(), QSize(842, 595));

    READ(book, read_workbook(out.filePath(QStringLiteral("program.xlsx"))));
    QStringList names;
    for (const QJsonValue &s : (*book)[QStringLiteral("sheets")].toArray())
        names << s[QStringLiteral("name")].toString();
    QStringList expected = {QStringLiteral("Öğretmenler Çarşaf"), QStringLiteral("Sınıflar Çarşaf")};
    for (const SchoolClass &c : sample.classes)
        expected << c.name;
    for (const Teacher &t : sample.teachers)
        expected << t.name;
    for (const Room &r : sample.rooms)
        expected << r.name;
    QCOMPARE(names, expected);

    // The project file holds the sample school with every block placed.
    const Project saved = Project::load(out.filePath(QStringLiteral("okul.tfr")));
    QCOMPARE(saved.classes, sample.classes);
    QCOMPARE(saved.lessons, sample.lessons);
    QVERIFY(saved.unplaced().empty());
}

void TestSelftest::failing_writer_keeps_the_files_before_it()
{
    // A folder standing where the workbook should go: the PDF is written, the workbook fails,
    // and nothing after it is written.
    const QString folder = dir_.filePath(QStringLiteral("engel"));
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/program.xlsx")));
    const Run run = tefra_ders({QStringLiteral("--deneme"), folder});
    QCOMPARE(run.code, 1);
    QVERIFY2(run.err.contains(QStringLiteral("program.xlsx")), qPrintable(run.err));
    const QDir out(folder);
    READ(pages, pdf_pages(out.filePath(QStringLiteral("program.pdf"))));
    QVERIFY(*pages > 2);
    QVERIFY(!out.exists(QStringLiteral("okul.tfr")));
    QVERIFY(!out.exists(QStringLiteral("sonuc.txt")));
}

void TestSelftest::folder_that_is_a_file()
{
    const QString path = dir_.filePath(QStringLiteral("dosya"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const Run run = tefra_ders({QStringLiteral("--deneme"), path});
    QCOMPARE(run.code, 1);
    QVERIFY2(run.err.contains(QStringLiteral("Klasör oluşturulamadı")), qPrintable(run.err));
}

QTEST_GUILESS_MAIN(TestSelftest)
#include "test_selftest.moc"
