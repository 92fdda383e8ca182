// The main window's project files: the recovery question at start, opening, saving, the new and
// the sample school, the 30-second recovery copy, closing, and the crash that autosave is for.

#include "gui_support.h"
#include "support.h"
#include "window_support.h"

#include "ruriduziz/gui/app/main_window.h"
#include "ruriduziz/gui/app/start.h"
#include "ruriduziz/gui/common/folders.h"
#include "ruriduziz/gui/pages/page.h"
#include "ruriduziz/sample/sample.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>

#include <functional>

using namespace ruriduziz;
using namespace ruriduziz::testing;

namespace {

const QString TAIL = QStringLiteral(" - Tefra Ders Programı 1.0.0");

Project named(const QString &name)
{
    Project pr = one_class();
    pr.school.name = name;
    return pr;
}

void write_text(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

QByteArray read_bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString last_file()
{
    return QSettings(QStringLiteral("Tefra"), SETTINGS_NAME)
        .value(QStringLiteral("last_file"))
        .toString();
}

void set_last_file(const QString &path)
{
    QSettings(QStringLiteral("Tefra"), SETTINGS_NAME).setValue(QStringLiteral("last_file"), path);
}

// The recovery copies kept aside because they could not be read.
QStringList kept_aside()
{
    return QFileInfo(recovery_file())
        .dir()
        .entryList({QStringLiteral("*-okunamadi-*")}, QDir::Files);
}

// Lets the window's start-up timers (the restore step) run.
void settle()
{
    QTest::qWait(20);
}

// A prompter that runs `during` inside the first box, as a modal box's event loop would run
// the window's other timers meanwhile.
class InterruptedPrompter : public ScriptedPrompter
{
public:
    int message(QWidget *parent, const Prompt &prompt) override
    {
        if (during)
            std::exchange(during, nullptr)();
        return ScriptedPrompter::message(parent, prompt);
    }
    std::function<void()> during;
};

} // namespace

class TestMainWindowFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void restore_data();
    void restore();
    void file_argument_under_the_restore_question_data();
    void file_argument_under_the_restore_question();

    void open_failure_keeps_the_project_data();
    void open_failure_keeps_the_project();
    void open_success_drops_the_recovery_copy();
    void last_file_is_absolute();
    void save_adds_the_suffix_data();
    void save_adds_the_suffix();
    void save_failure_keeps_path_mark_and_old_file();
    void save_failure_without_a_path();
    void new_and_sample_school();

    void autosave_data();
    void autosave();
    void second_copy_never_touches_the_first_ones_recovery();
    void crash_and_recover();
    void closing_data();
    void closing();

private:
    QTemporaryDir dir_;
    QString path(const QString &name) const { return dir_.filePath(name); }
};

void TestMainWindowFiles::init()
{
    fresh_settings();
    for (const QString &f : kept_aside())
        QFile::remove(QFileInfo(recovery_file()).dir().filePath(f));
}

void TestMainWindowFiles::restore_data()
{
    QTest::addColumn<QString>("copy"); // "none", "good" or "bad"
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("school"); // the school open afterwards
    QTest::addColumn<bool>("from_last"); // the last file reopened
    QTest::addColumn<bool>("copy_stays");
    QTest::addColumn<int>("aside");
    QTest::addRow("no copy") << "none"
                             << ""
                             << "Son Okul" << true << false << 0;
    QTest::addRow("Evet") << "good"
                          << "Evet"
                          << "Kopya Okul" << false << true << 0;
    QTest::addRow("Vazgeç") << "good"
                            << "Vazgeç"
                            << "Son Okul" << true << false << 0;
    QTest::addRow("unreadable, Evet") << "bad"
                                      << "Evet"
                                      << "Son Okul" << true << false << 1;
    QTest::addRow("unreadable, Vazgeç") << "bad"
                                        << "Vazgeç"
                                        << "Son Okul" << true << false << 0;
}

void TestMainWindowFiles::restore()
{
    QFETCH(QString, copy);
    QFETCH(QString, answer);
    QFETCH(QString, school);
    QFETCH(bool, from_last);
    QFETCH(bool, copy_stays);
    QFETCH(int, aside);
    const QString last = path(QStringLiteral("son.tfr"));
    named(QStringLiteral("Son Okul")).save(last);
    set_last_file(last);
    const QString rec = recovery_file();
    const QByteArray bad = "{\"program\": \"Tefra Ders Programı\", bozuk";
    if (copy == QLatin1String("good"))
        named(QStringLiteral("Kopya Okul")).save(rec);
    else if (copy == QLatin1String("bad"))
        write_text(rec, bad);

    ScriptedPrompter prompter;
    if (!answer.isEmpty())
        prompter.answer(answer);
    MainWindow w;
    settle();
    QCOMPARE(w.project()->school.name, school);
    QCOMPARE(w.path(), from_last ? last : QString());
    QCOMPARE(w.dirty(), !from_last);
    QCOMPARE(QFileInfo::exists(rec), copy_stays);
    if (copy != QLatin1String("none"))
        QCOMPARE(prompter.shown.first().text,
                 QStringLiteral("Son açılışta kaydedilmemiş bir çalışma bulundu. Açılsın mı?"));
    // An unreadable copy the user wanted is kept under another name, and the user is told.
    const QStringList kept = kept_aside();
    QCOMPARE(kept.size(), aside);
    if (aside) {
        QCOMPARE(read_bytes(QFileInfo(rec).dir().filePath(kept[0])), bad);
        QCOMPARE(prompter.shown.size(), 2);
        QCOMPARE(prompter.shown[1].title, QStringLiteral("Açılamadı"));
        QVERIFY(prompter.shown[1].text.contains(kept[0]));
    } else {
        QCOMPARE(prompter.shown.size(), copy == QLatin1String("none") ? 0 : 1);
    }
}

void TestMainWindowFiles::file_argument_under_the_restore_question_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("school");
    QTest::addColumn<bool>("copy_stays");
    QTest::addRow("Evet") << "Evet"
                          << "*Yeni okul" + TAIL << "Kopya Okul" << true;
    QTest::addRow("Vazgeç") << "Vazgeç"
                            << "okul" + TAIL << "Dosyadaki Okul" << false;
}

void TestMainWindowFiles::file_argument_under_the_restore_question()
{
    QFETCH(QString, answer);
    QFETCH(QString, title);
    QFETCH(QString, school);
    QFETCH(bool, copy_stays);
    const QString file = path(QStringLiteral("okul.tfr"));
    named(QStringLiteral("Dosyadaki Okul")).save(file);
    named(QStringLiteral("Kopya Okul")).save(recovery_file());
    InterruptedPrompter prompter;
    prompter.answer(answer);
    MainWindow w;
    // The file named on the command line opens while the question is still on screen.
    prompter.during = [&w, file] { w._load(file); };
    settle();
    QCOMPARE(w.windowTitle(), title);
    QCOMPARE(w.project()->school.name, school);
    QCOMPARE(QFileInfo::exists(recovery_file()), copy_stays);
    QCOMPARE(last_file(), file);
}

void TestMainWindowFiles::open_failure_keeps_the_project_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes"); // empty: nothing is written there
    QTest::addRow("not JSON") << "bozuk.tfr" << QByteArray("bu bir okul değil");
    QTest::addRow("another program's file") << "baska.tfr" << QByteArray("{\"program\": \"X\"}");
    QTest::addRow("missing") << "yok.tfr" << QByteArray();
}

void TestMainWindowFiles::open_failure_keeps_the_project()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    const QString file = path(name);
    if (!bytes.isEmpty())
        write_text(file, bytes);
    QString loader;
    try {
        Project::load(file);
    } catch (const Error &e) {
        loader = e.message();
    }
    QVERIFY(!loader.isEmpty());

    ScriptedPrompter prompter;
    MainWindow w;
    settle();
    const QString old_file = path(QStringLiteral("eski.tfr"));
    w.set_project(std::make_unique<Project>(named(QStringLiteral("Eski"))), old_file);
    w.mark_dirty();
    w._autosave();
    Project *before = w.project();
    prompter.answer(QStringLiteral("Kaydetme"));
    prompter.files << file;
    w.open();
    QCOMPARE(prompter.shown.size(), 2);
    QCOMPARE(prompter.shown[1].title, QStringLiteral("Açılamadı"));
    QCOMPARE(prompter.shown[1].icon, QMessageBox::Warning);
    QCOMPARE(prompter.shown[1].text, QStringLiteral("Dosya açılamadı.\n\n") + loader);
    QCOMPARE(w.project(), before);
    QCOMPARE(w.path(), old_file);
    QVERIFY(w.dirty());
    // The unsaved work is still what the recovery copy holds.
    QVERIFY(QFileInfo::exists(recovery_file()));
    QCOMPARE(last_file(), QString());
}

void TestMainWindowFiles::open_success_drops_the_recovery_copy()
{
    const QString file = path(QStringLiteral("acilan.tfr"));
    named(QStringLiteral("Açılan")).save(file);
    ScriptedPrompter prompter;
    MainWindow w;
    settle();
    w.mark_dirty();
    w._autosave();
    QVERIFY(QFileInfo::exists(recovery_file()));
    prompter.answer(QStringLiteral("Kaydetme"));
    prompter.files << file;
    w.open();
    QCOMPARE(prompter.dialogs, QStringList{QStringLiteral("open ") + documents_folder()});
    QCOMPARE(w.project()->school.name, QStringLiteral("Açılan"));
    QCOMPARE(w.windowTitle(), "acilan" + TAIL);
    QVERIFY(!QFileInfo::exists(recovery_file()));
}

void TestMainWindowFiles::last_file_is_absolute()
{
    named(QStringLiteral("Göreli")).save(path(QStringLiteral("goreli.tfr")));
    QDir::setCurrent(dir_.path());
    ScriptedPrompter prompter;
    MainWindow w;
    settle();
    QVERIFY(w._load(QStringLiteral("goreli.tfr")));
    QCOMPARE(last_file(), path(QStringLiteral("goreli.tfr")));
    QVERIFY(QFileInfo(w.path()).isAbsolute());
}

void TestMainWindowFiles::save_adds_the_suffix_data()
{
    QTest::addColumn<QString>("school");
    QTest::addColumn<QString>("proposal"); // the file name the dialog proposes
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::addRow("no suffix") << "Fen Lisesi"
                               << "Fen Lisesi.tfr"
                               << "okulum"
                               << "okulum.tfr";
    QTest::addRow("the suffix") << ""
                                << "Okulum.tfr"
                                << "okul.tfr"
                                << "okul.tfr";
    QTest::addRow("another suffix") << "5/A"
                                    << "5-A.tfr"
                                    << "okul.2025"
                                    << "okul.2025";
}

void TestMainWindowFiles::save_adds_the_suffix()
{
    QFETCH(QString, school);
    QFETCH(QString, proposal);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    ScriptedPrompter prompter;
    MainWindow w;
    settle();
    w.set_project(std::make_unique<Project>(named(school)), {}, true);
    w._autosave();
    prompter.files << path(typed);
    QVERIFY(w.save());
    QCOMPARE(prompter.dialogs,
             QStringList{QStringLiteral("save ") + QDir(documents_folder()).filePath(proposal)});
    QCOMPARE(w.path(), path(written));
    QCOMPARE(Project::load(path(written)).school.name, school);
    QVERIFY(!w.dirty());
    QCOMPARE(last_file(), path(written));
    QVERIFY(!QFileInfo::exists(recovery_file()));
    QCOMPARE(w.windowTitle(), QFileInfo(written).completeBaseName() + TAIL);
}

void TestMainWindowFiles::save_failure_keeps_path_mark_and_old_file()
{
    // A name at the system's length limit: the file exists, but no temporary file beside it
    // can be made, so the save fails with the old file in place.
    const QString file = path(QString(255 - 4, QLatin1Char('o')) + QStringLiteral(".tfr"));
    named(QStringLiteral("Eski")).save(path(QStringLiteral("eski.tfr")));
    QVERIFY(QFile::copy(path(QStringLiteral("eski.tfr")), file));
    const QByteArray old = read_bytes(file);
    QVERIFY(!old.isEmpty());
    ScriptedPrompter prompter;
    MainWindow w;
    settle();
    QVERIFY(w._load(file));
    w.project()->school.name = QStringLiteral("Yeni");
    w.mark_dirty();
    QVERIFY(!w.save());
    QCOMPARE(prompter.shown.size(), 1);
    QCOMPARE(prompter.shown[0].title, QStringLiteral("Kaydedilemedi"));
    QVERIFY(prompter.shown[0].text.startsWith(QStringLiteral("Dosya kaydedilemedi.\n\n")));
    QCOMPARE(w.path(), file);
    QVERIFY(w.dirty());
    QVERIFY(w.windowTitle().startsWith(QLatin1Char('*')));
    QCOMPARE(read_bytes(file), old);
}

void TestMainWindowFiles::save_failure_without_a_path()
{
    ScriptedPrompter prompter;
    MainWindow w;
    settle();
    w.mark_dirty();
    w._autosave();
    // A folder that is not there: the save fails, the project still has no file, and the next
    // save asks for a name again.
    prompter.files << path(QStringLiteral("yok/okul.tfr"));
    QVERIFY(!w.save());
    QCOMPARE(prompter.shown.size(), 1);
    QCOMPARE(prompter.shown[0].title, QStringLiteral("Kaydedilemedi"));
    QVERIFY(w.path().isEmpty());
    QVERIFY(w.dirty());
    QVERIFY(QFileInfo::exists(recovery_file()));
    QVERIFY(!w.save());
    QCOMPARE(prompter.dialogs.size(), 2);
}

void TestMainWindowFiles::new_and_sample_school()
{
    const QString file = path(QStringLiteral("once.tfr"));
    named(QStringLiteral("Önce")).save(file);
    ScriptedPrompter prompter;
    MainWindow w;
    settle();
    QVERIFY(w._load(file));
    w.mark_dirty();
    w._autosave();

    // "Kaydet" for a project that has a file saves it, then the sample school comes.
    prompter.answer(QStringLiteral("Kaydet"));
    w.open_sample();
    QCOMPARE(Project::load(file).school.name, QStringLiteral("Önce"));
    QCOMPARE(w.project()->school.name, sample_project().school.name);
    QVERIFY(w.path().isEmpty());
    QVERIFY(!w.dirty());
    QCOMPARE(last_file(), file);

    // "Kaydet" without a file and the dialog left: no new school.
    w.mark_dirty();
    w._autosave();
    prompter.answer(QStringLiteral("Kaydet"));
    Project *sample = w.project();
    w.new_school();
    QCOMPARE(w.project(), sample);
    QVERIFY(QFileInfo::exists(recovery_file()));

    prompter.answer(QStringLiteral("Kaydetme"));
    w.new_school();
    QVERIFY(w.project() != sample);
    QCOMPARE(w.project()->school.year, QStringLiteral("2026-2027"));
    QCOMPARE(w.windowTitle(), "Yeni okul" + TAIL);
    QCOMPARE(w.current_step(), 0);
    QCOMPARE(last_file(), QString());
    QVERIFY(!QFileInfo::exists(recovery_file()));
}

void TestMainWindowFiles::autosave_data()
{
    QTest::addColumn<bool>("edited");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<bool>("written");
    QTest::addRow("no changes") << false << false << false;
    QTest::addRow("changes") << true << false << true;
    QTest::addRow("changes, a build runs") << true << true << false;
}

void TestMainWindowFiles::autosave()
{
    QFETCH(bool, edited);
    QFETCH(bool, busy);
    QFETCH(bool, written);
    ScriptedPrompter prompter;
    MainWindow w;
    settle();
    const QString file = path(QStringLiteral("oto.tfr"));
    named(QStringLiteral("Oto")).save(file);
    QVERIFY(w._load(file));
    if (edited) {
        w.project()->school.name = QStringLiteral("Oto Değişti");
        w.mark_dirty();
    }
    w.set_busy(busy);
    w._autosave();
    QCOMPARE(QFileInfo::exists(recovery_file()), written);
    if (written)
        QCOMPARE(Project::load(recovery_file()).school.name, QStringLiteral("Oto Değişti"));
    // Autosave changes nothing the user sees.
    QCOMPARE(w.dirty(), edited);
    QCOMPARE(w.path(), file);
    QCOMPARE(last_file(), file);
    QVERIFY(prompter.shown.isEmpty());
}

void TestMainWindowFiles::second_copy_never_touches_the_first_ones_recovery()
{
    ScriptedPrompter prompter;
    MainWindow first;
    settle();
    first.project()->school.name = QStringLiteral("Birinci");
    first.mark_dirty();
    first._autosave();
    {
        // A second copy under the same settings name: no question about the first one's copy
        // and no copy of its own over it, but a recovery copy of its own beside it, which a
        // normal close deletes.
        MainWindow second;
        settle();
        QVERIFY(prompter.shown.isEmpty());
        second.project()->school.name = QStringLiteral("İkinci");
        second.mark_dirty();
        second._autosave();
        const QString own = QFileInfo(recovery_file()).dir().filePath(
            SETTINGS_NAME + QStringLiteral("-yedek-2.tfr"));
        QCOMPARE(Project::load(own).school.name, QStringLiteral("İkinci"));
        prompter.answer(QStringLiteral("Kaydetme"));
        QVERIFY(second.close());
        QVERIFY(!QFileInfo::exists(own));
    }
    QCOMPARE(Project::load(recovery_file()).school.name, QStringLiteral("Birinci"));
}

void TestMainWindowFiles::crash_and_recover()
{
    ScriptedPrompter prompter;
    {
        auto w = std::make_unique<MainWindow>();
        w->show();
        settle();
        auto *name = w->page(0)->findChild<QLineEdit *>();
        QVERIFY(name);
        QTest::keyClicks(name, QStringLiteral("Yildiz Okulu"));
        QVERIFY(w->dirty());
        w->_autosave();
        // The program ends without closing its window.
    }
    QVERIFY(prompter.shown.isEmpty());
    prompter.answer(QStringLiteral("Evet"));
    MainWindow again;
    settle();
    QCOMPARE(prompter.shown.size(), 1);
    QCOMPARE(again.project()->school.name, QStringLiteral("Yildiz Okulu"));
    QVERIFY(again.dirty());
    QCOMPARE(again.windowTitle(), "*Yeni okul" + TAIL);
    // Until saved, autosave keeps writing the copy.
    QVERIFY(QFileInfo::exists(recovery_file()));
}

void TestMainWindowFiles::closing_data()
{
    QTest::addColumn<bool>("edited");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("copy_stays");
    QTest::addRow("no changes") << false << "" << true << false << false;
    QTest::addRow("Kaydet") << true << "Kaydet" << true << true << false;
    QTest::addRow("Kaydetme") << true << "Kaydetme" << true << false << false;
    QTest::addRow("Vazgeç") << true << "Vazgeç" << false << false << true;
}

void TestMainWindowFiles::closing()
{
    QFETCH(bool, edited);
    QFETCH(QString, answer);
    QFETCH(bool, closed);
    QFETCH(bool, saved);
    QFETCH(bool, copy_stays);
    const QString file = path(QStringLiteral("kapanis.tfr"));
    named(QStringLiteral("Kapanış")).save(file);
    ScriptedPrompter prompter;
    MainWindow w;
    w.show();
    settle();
    QVERIFY(w._load(file));
    if (edited) {
        w.project()->school.name = QStringLiteral("Kapanış Değişti");
        w.mark_dirty();
        w._autosave();
    }
    if (!answer.isEmpty())
        prompter.answer(answer);
    QCOMPARE(w.close(), closed);
    QCOMPARE(prompter.shown.size(), edited ? 1 : 0);
    if (edited) {
        QCOMPARE(prompter.shown[0].title, QStringLiteral("Tefra Ders Programı"));
        QCOMPARE(prompter.shown[0].text,
                 QStringLiteral("Yaptığınız değişiklikler kaydedilsin mi?"));
    }
    QCOMPARE(Project::load(file).school.name,
             saved ? QStringLiteral("Kapanış Değişti") : QStringLiteral("Kapanış"));
    QCOMPARE(QFileInfo::exists(recovery_file()), copy_stays);
}

WINDOW_TEST_MAIN(TestMainWindowFiles)
#include "test_main_window_files.moc"
