// The main window's project files: the recovery question at start, opening, saving, the new and
// the sample school, the 30-second recovery copy, closing, and the crash that autosave is for.

#include "gui_support.h"
#include "support.h"
#include "window_support.h"

#include "ruriduziz/gui/app/main_window.h"
#include "ruriduziz/gui/app/start.h"
#include "ruriduziz/gui/common/folders.h"
#include "ruriduziz/gui/common/typed_value.h"
#include "ruriduziz/gui/pages/lessons_page.h"
#include "ruriduziz/gui/pages/page.h"
#include "ruriduziz/gui/pages/school_page.h"
#include "ruriduziz/sample/sample.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLockFile>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QSysInfo>
#include <QTableWidget>
#include <QTemporaryDir>

#include <functional>
#include <new>
#include <stdexcept>

using namespace ruriduziz;
using namespace ruriduziz::testing;

namespace {

// Every window title checked here ends with this text, after the document's name and, for unsaved
// work, a leading '*'; for example "*Yeni okul" + TAIL or "acilan" + TAIL.
const QString TAIL = QStringLiteral(" - Tefra Ders Programı 1.0.0");

// Starts from one_class() and changes only the school name, so the tests can tell each saved,
// recovered or declined project apart by its name after loading it.
Project named(const QString &name)
{
    Project pr = one_class();
    pr.school.name = name;
    return pr;
}

// Truncates any earlier content. A failed QVERIFY or QCOMPARE inside this helper records the
// failure and returns from the helper only, so the calling test goes on.
void write_text(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Gives an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray read_bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Reads the same organisation and SETTINGS_NAME that the window's settings use; an unset key gives
// an empty string, which is what the tests compare against after fresh_settings().
QString last_file()
{
    return QSettings(QStringLiteral("Tefra"), SETTINGS_NAME)
        .value(QStringLiteral("last_file"))
        .toString();
}

void set_last_file(const QString &path)
{
    // Lets a test name a file before the window is built, so start-up finds it as the previous
    // session's file.
    QSettings(QStringLiteral("Tefra"), SETTINGS_NAME).setValue(QStringLiteral("last_file"), path);
}

// The recovery copies kept aside because they could not be read.
QStringList kept_aside()
{
    // The wildcard takes any suffix after the fixed prefix, and only plain files in the recovery
    // folder are counted.
    return QFileInfo(recovery_file())
        .dir()
        .entryList({SETTINGS_NAME + QStringLiteral("-yedek-okunamadi-*")}, QDir::Files);
}

// The n-th recovery copy beside the first, counted from 1.
QString recovery_slot(int n)
{
    // Slot 1 is recovery_file() itself; other slots sit beside it, so slot 2 is SETTINGS_NAME +
    // "-yedek-2.tfr" in the same folder.
    const QFileInfo first(recovery_file());
    return n == 1 ? first.filePath()
                  : first.dir().filePath(SETTINGS_NAME + QStringLiteral("-yedek-%1.tfr").arg(n));
}

// Where a recovery copy the user declined is kept.
QString declined_copy()
{
    // A single fixed name, so each newly declined copy lands on the same path as any earlier one.
    return QFileInfo(recovery_file())
        .dir()
        .filePath(SETTINGS_NAME + QStringLiteral("-yedek-vazgecilen.tfr"));
}

// Lets the window's start-up timers (the restore step) run.
void settle()
{
    // Processes events for 20 ms, which gives the window's zero-delay start-up work, including the
    // recovery question, time to run before the test checks anything.
    QTest::qWait(20);
}

// Shows the window as the active one, so that its number boxes can hold the keyboard focus.
bool activate(MainWindow &w)
{
    // Returns false when the window does not become active in time; the callers wrap it in
    // QVERIFY.
    w.show();
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w);
}

// Types `text` over the box's whole content without ending the edit, as a user who has not
// yet left the box or pressed Enter.
void type_into(QAbstractSpinBox *box, const QString &text)
{
    // Ctrl+A selects the whole text so that the typed keys replace the old number instead of
    // adding to it; no Enter and no focus change follow, so the box's edit stays open.
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, text);
}

// The two kinds of number box that take their value only when editing ends: step 1's periods
// and step 5's hours of the first lesson.
QAbstractSpinBox *number_box(MainWindow &w, int step)
{
    // Any step other than 0 is read as the lessons page; qobject_cast gives null when the cell
    // holds no QSpinBox, which the callers check with QVERIFY.
    if (step == 0)
        return static_cast<SchoolPage *>(w.page(0))->periods;
    return qobject_cast<QSpinBox *>(static_cast<LessonsPage *>(w.page(4))->table->cellWidget(0, 3));
}

int number_in(const Project &pr, int step)
{
    // Needs at least one lesson for any step other than 0; the tests that use it add one before
    // saving.
    return step == 0 ? pr.school.periods : pr.lessons.front().hours;
}

// The environment's home folder, changed for one test: the documents folder follows it.
class HomeAt
{
public:
    // Keeps the old value so that the destructor puts it back when the object goes out of scope,
    // even if a check returns early.
    explicit HomeAt(const QString &home) : old_(qgetenv("HOME")) { qputenv("HOME", home.toUtf8()); }
    ~HomeAt() { qputenv("HOME", old_); }
    // Copying is deleted, so the old value can be restored only once.
    HomeAt(const HomeAt &) = delete;
    HomeAt &operator=(const HomeAt &) = delete;

private:
    QByteArray old_;
};

// A prompter whose save dialog, or whose first box, fails as a dialog the system cannot show
// would.
class FailingPrompter : public ScriptedPrompter
{
public:
    // DialogError and DialogOutOfMemory act in save_file for as long as they are set;
    // QuestionError only marks the row, and fail_question() arms the failing box.
    enum Failure { None, DialogError, DialogOutOfMemory, QuestionError };
    Failure failure = None;

    // std::exchange clears the flag while reading it, so only the first box after fail_question()
    // throws; every later box follows the script.
    int message(QWidget *parent, const Prompt &prompt) override
    {
        if (std::exchange(question_fails_, false))
            throw Error(QStringLiteral("Pencere açılamadı."));
        return ScriptedPrompter::message(parent, prompt);
    }
    // The failure stays in force until the test sets it back to None, so every save dialog throws
    // while it is set.
    QString save_file(QWidget *parent, const QString &title, const QString &path,
                      const QString &filter) override
    {
        if (failure == DialogError)
            throw Error(QStringLiteral("Pencere açılamadı."));
        if (failure == DialogOutOfMemory)
            throw std::bad_alloc();
        return ScriptedPrompter::save_file(parent, title, path, filter);
    }
    void fail_question() { question_fails_ = true; }

private:
    bool question_fails_ = false;
};

// A prompter that runs `during` inside the first box, as a modal box's event loop would run
// the window's other timers meanwhile.
class InterruptedPrompter : public ScriptedPrompter
{
public:
    // The function is taken out and cleared before it runs, so it runs once, and a box opened from
    // inside it does not run it again.
    int message(QWidget *parent, const Prompt &prompt) override
    {
        if (during)
            std::exchange(during, nullptr)();
        return ScriptedPrompter::message(parent, prompt);
    }
    std::function<void()> during;
};

} // namespace

// Each slot below runs after init(); the rows of a _data slot run the slot of the same name once
// each. Project files go into dir_, and recovery copies go wherever recovery_file() points.
class TestMainWindowFiles : public QObject
{
    Q_OBJECT

private slots:
    // fresh_settings() runs before every row, so no last file and no setting carry over from one
    // row to the next.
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
    void second_copy_never_touches_the_first_ones_recovery_data();
    void second_copy_never_touches_the_first_ones_recovery();
    void crash_and_recover();
    void closing_data();
    void closing();
    void closing_is_refused_when_saving_fails_data();
    void closing_is_refused_when_saving_fails();

    void typed_value_is_taken_data();
    void typed_value_is_taken();
    void autosave_takes_a_number_only_once_typing_stopped();
    void no_documents_folder_still_shows_the_dialogs_data();
    void no_documents_folder_still_shows_the_dialogs();
    void save_asks_before_replacing_a_file_the_dialog_did_not_data();
    void save_asks_before_replacing_a_file_the_dialog_did_not();

    void copies_left_by_other_copies_are_offered_data();
    void copies_left_by_other_copies_are_offered();
    void left_copies_are_offered_newest_first_data();
    void left_copies_are_offered_newest_first();
    void declined_copy_is_set_aside_data();
    void declined_copy_is_set_aside();
    void no_recovery_copy_is_told_once_data();
    void no_recovery_copy_is_told_once();
    void last_file_that_failed_is_not_reopened_data();
    void last_file_that_failed_is_not_reopened();

private:
    // One folder serves the whole run, so file names reused by different tests or rows can find a
    // file left by an earlier one.
    QTemporaryDir dir_;
    QString path(const QString &name) const { return dir_.filePath(name); }
};

void TestMainWindowFiles::init()
{
    fresh_settings();
}

void TestMainWindowFiles::restore_data()
{
    // An unreadable copy is truncated JSON that keeps only the program's field.
    QTest::addColumn<QString>("copy"); // "none", "good" or "bad"
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("school"); // the school open afterwards
    QTest::addColumn<bool>("from_last"); // the last file reopened
    QTest::addColumn<bool>("copy_stays");
    QTest::addColumn<int>("aside");
    // With no copy there is no question, and the last file reopens without changes.
    QTest::addRow("no copy") << "none"
                             << ""
                             << "Son Okul" << true << false << 0;
    // Taking a good copy leaves the window without a path and with changes, and the copy stays in
    // place for autosave to keep writing.
    QTest::addRow("Evet") << "good"
                          << "Evet"
                          << "Kopya Okul" << false << true << 0;
    QTest::addRow("Vazgeç") << "good"
                            << "Vazgeç"
                            << "Son Okul" << true << false << 0;
    // An unreadable copy the user asked for is moved aside, so it is neither offered again nor
    // lost, and the last file opens.
    QTest::addRow("unreadable, Evet") << "bad"
                                      << "Evet"
                                      << "Son Okul" << true << false << 1;
    // Declining an unreadable copy moves nothing into the kept-aside names; it goes where declined
    // copies go.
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
    // The same broken bytes are compared later with the copy kept aside, to show it is moved
    // unchanged.
    const QByteArray bad = "{\"program\": \"Tefra Ders Programı\", bozuk";
    if (copy == QLatin1String("good"))
        named(QStringLiteral("Kopya Okul")).save(rec);
    else if (copy == QLatin1String("bad"))
        write_text(rec, bad);

    ScriptedPrompter prompter;
    if (!answer.isEmpty())
        prompter.answer(answer);
    // No prompter is passed to the window; the answer scripted above is what the start-up question
    // receives.
    MainWindow w;
    settle();
    QCOMPARE(w.project()->school.name, school);
    QCOMPARE(w.path(), from_last ? last : QString());
    // A recovered copy counts as unsaved work, while a reopened last file starts with no changes.
    QCOMPARE(w.dirty(), !from_last);
    QCOMPARE(QFileInfo::exists(rec), copy_stays);
    if (copy != QLatin1String("none"))
        QCOMPARE(prompter.shown.first().text,
                 QStringLiteral("Son açılışta kaydedilmemiş bir çalışma bulundu. Açılsın mı?"));
    // An unreadable copy the user wanted is kept under another name, and the user is told.
    const QStringList kept = kept_aside();
    QCOMPARE(kept.size(), aside);
    if (aside) {
        // The bytes kept aside are exactly the broken ones, so nothing was rewritten on the way.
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
    // When "Evet" takes the copy, the copy wins even though the file opened meanwhile: the title
    // shows the unsaved new school.
    QTest::addRow("Evet") << "Evet"
                          << "*Yeni okul" + TAIL << "Kopya Okul" << true;
    // When the copy is declined, the file opened during the question stays, with its name in the
    // title and no '*'.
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
    // In both rows the file opened from the command line is remembered as the last file, even when
    // the recovered copy replaced it in the window.
    QCOMPARE(last_file(), file);
}

void TestMainWindowFiles::open_failure_keeps_the_project_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes"); // empty: nothing is written there
    // Each row makes Project::load fail in a different way: bytes that are not JSON, JSON naming
    // another program, and no file at all.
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
    // The loader's own message is kept so that the warning's text can be compared with it exactly.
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
    // An edited project with a file and a recovery copy on disk, so the checks below can show that
    // a failed open changes none of these.
    w.set_project(std::make_unique<Project>(named(QStringLiteral("Eski"))), old_file);
    w.mark_dirty();
    w._autosave();
    Project *before = w.project();
    // "Kaydetme" answers the save question that comes first, so shown[0] is that question and
    // shown[1] is the failure box.
    prompter.answer(QStringLiteral("Kaydetme"));
    prompter.files << file;
    w.open();
    QCOMPARE(prompter.shown.size(), 2);
    QCOMPARE(prompter.shown[1].title, QStringLiteral("Açılamadı"));
    QCOMPARE(prompter.shown[1].icon, QMessageBox::Warning);
    QCOMPARE(prompter.shown[1].text, QStringLiteral("Dosya açılamadı.\n\n") + loader);
    // Same pointer: the project object was not replaced, not merely refilled with the same name.
    QCOMPARE(w.project(), before);
    QCOMPARE(w.path(), old_file);
    QVERIFY(w.dirty());
    // The unsaved work is still what the recovery copy holds.
    QVERIFY(QFileInfo::exists(recovery_file()));
    // A file that failed to open is not remembered; the setting stays as empty as fresh_settings()
    // left it.
    QCOMPARE(last_file(), QString());
}

void TestMainWindowFiles::open_success_drops_the_recovery_copy()
{
    const QString file = path(QStringLiteral("acilan.tfr"));
    named(QStringLiteral("Açılan")).save(file);
    ScriptedPrompter prompter;
    MainWindow w;
    settle();
    // Marked dirty and autosaved so that a recovery copy exists before the open.
    w.mark_dirty();
    w._autosave();
    QVERIFY(QFileInfo::exists(recovery_file()));
    prompter.answer(QStringLiteral("Kaydetme"));
    prompter.files << file;
    w.open();
    // Each recorded dialog is its kind, a space and its start path; the open dialog starts in the
    // documents folder.
    QCOMPARE(prompter.dialogs, QStringList{QStringLiteral("open ") + documents_folder()});
    QCOMPARE(w.project()->school.name, QStringLiteral("Açılan"));
    QCOMPARE(w.windowTitle(), "acilan" + TAIL);
    // Once another project is open, the copy of the work it replaced is deleted.
    QVERIFY(!QFileInfo::exists(recovery_file()));
}

void TestMainWindowFiles::last_file_is_absolute()
{
    named(QStringLiteral("Göreli")).save(path(QStringLiteral("goreli.tfr")));
    // Changes the process's current folder for the rest of the run, so the relative name below
    // resolves into dir_.
    QDir::setCurrent(dir_.path());
    ScriptedPrompter prompter;
    MainWindow w;
    settle();
    QVERIFY(w._load(QStringLiteral("goreli.tfr")));
    // The remembered path is the absolute one, so it still names the file when the program later
    // starts from another folder.
    QCOMPARE(last_file(), path(QStringLiteral("goreli.tfr")));
    QVERIFY(QFileInfo(w.path()).isAbsolute());
}

void TestMainWindowFiles::save_adds_the_suffix_data()
{
    QTest::addColumn<QString>("school");
    QTest::addColumn<QString>("proposal"); // the file name the dialog proposes
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    // The proposal is the school name plus the suffix, and a typed name without a suffix gets
    // ".tfr".
    QTest::addRow("no suffix") << "Fen Lisesi"
                               << "Fen Lisesi.tfr"
                               << "okulum"
                               << "okulum.tfr";
    // An empty school name proposes "Okulum.tfr", and a typed name that already ends in ".tfr" is
    // left alone.
    QTest::addRow("the suffix") << ""
                                << "Okulum.tfr"
                                << "okul.tfr"
                                << "okul.tfr";
    // The "/" in "5/A" becomes "-" in the proposal, and a typed name with any other suffix is
    // written as typed.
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
    // With the third argument true the project counts as unsaved, so the save below has something
    // to write.
    w.set_project(std::make_unique<Project>(named(school)), {}, true);
    // Writes a recovery copy first, so the check below shows that the successful save deletes it.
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
    // completeBaseName() drops only the last suffix, so "okulum.tfr" gives "okulum" and
    // "okul.2025" gives "okul".
    QCOMPARE(w.windowTitle(), QFileInfo(written).completeBaseName() + TAIL);
}

void TestMainWindowFiles::save_failure_keeps_path_mark_and_old_file()
{
    // A name at the system's length limit: the file exists, but no temporary file beside it
    // can be made, so the save fails with the old file in place.
    const QString file = path(QString(255 - 4, QLatin1Char('o')) + QStringLiteral(".tfr"));
    named(QStringLiteral("Eski")).save(path(QStringLiteral("eski.tfr")));
    // Copied with QFile rather than saved through Project, so the long name exists without any
    // write having gone through the path that fails.
    QVERIFY(QFile::copy(path(QStringLiteral("eski.tfr")), file));
    const QByteArray old = read_bytes(file);
    QVERIFY(!old.isEmpty());
    ScriptedPrompter prompter;
    MainWindow w;
    settle();
    QVERIFY(w._load(file));
    w.project()->school.name = QStringLiteral("Yeni");
    w.mark_dirty();
    // The failed save returns false and shows one box; the window keeps the file's path and the
    // unsaved mark, and the old bytes on disk stay as they were.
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
    // The recovery copy stays through the failed save, since the work is still unsaved.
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
    // A recovery copy exists so that the later steps can show when it is kept and when it is
    // deleted.
    w._autosave();

    // "Kaydet" for a project that has a file saves it, then the sample school comes.
    prompter.answer(QStringLiteral("Kaydet"));
    w.open_sample();
    // The school name was never changed, so the saved file still holds "Önce"; what matters is
    // that the save ran and the sample came next.
    QCOMPARE(Project::load(file).school.name, QStringLiteral("Önce"));
    QCOMPARE(w.project()->school.name, sample_project().school.name);
    QVERIFY(w.path().isEmpty());
    QVERIFY(!w.dirty());
    // The sample school has no file and leaves the remembered last file alone.
    QCOMPARE(last_file(), file);

    // "Kaydet" without a file and the dialog left: no new school.
    w.mark_dirty();
    w._autosave();
    prompter.answer(QStringLiteral("Kaydet"));
    Project *sample = w.project();
    // Without a path, "Kaydet" shows the save dialog; the script gives it no name, so the dialog
    // counts as left and the new school is refused.
    w.new_school();
    QCOMPARE(w.project(), sample);
    QVERIFY(QFileInfo::exists(recovery_file()));

    prompter.answer(QStringLiteral("Kaydetme"));
    w.new_school();
    // Declining to save lets the new school replace the sample, on step 1 and with the unsaved
    // copy deleted.
    QVERIFY(w.project() != sample);
    QCOMPARE(w.project()->school.year, QStringLiteral("2026-2027"));
    QCOMPARE(w.windowTitle(), "Yeni okul" + TAIL);
    QCOMPARE(w.current_step(), 0);
    // The new school clears the remembered file, unlike the sample above.
    QCOMPARE(last_file(), QString());
    QVERIFY(!QFileInfo::exists(recovery_file()));
}

void TestMainWindowFiles::autosave_data()
{
    QTest::addColumn<bool>("edited");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<bool>("written");
    // With no changes there is nothing to write, and while a build runs autosave writes nothing
    // even when there are changes.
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
    // Set before the tick, so the tick sees the build running.
    w.set_busy(busy);
    w._autosave();
    QCOMPARE(QFileInfo::exists(recovery_file()), written);
    if (written)
        QCOMPARE(Project::load(recovery_file()).school.name, QStringLiteral("Oto Değişti"));
    // Autosave changes nothing the user sees.
    QCOMPARE(w.dirty(), edited);
    QCOMPARE(w.path(), file);
    QCOMPARE(last_file(), file);
    // Autosave never asks or tells anything here, since each row's write either succeeds or is not
    // tried.
    QVERIFY(prompter.shown.isEmpty());
}

void TestMainWindowFiles::second_copy_never_touches_the_first_ones_recovery_data()
{
    // The settings name is the user's to choose: one holding "%1" still names the second
    // copy's recovery file as typed.
    QTest::addColumn<QString>("tail");
    QTest::addRow("plain name") << QString();
    // newRow takes the name as it stands, while addRow would read it as a printf-style format.
    QTest::newRow("name with %1") << QStringLiteral("%1");
}

void TestMainWindowFiles::second_copy_never_touches_the_first_ones_recovery()
{
    QFETCH(QString, tail);
    // Extended before any window exists, so both windows and recovery_file() use the same name,
    // "%1" included.
    SETTINGS_NAME += tail;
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
        // The second window neither asks about the first one's copy nor offers it, while the first
        // still runs.
        QVERIFY(prompter.shown.isEmpty());
        second.project()->school.name = QStringLiteral("İkinci");
        second.mark_dirty();
        second._autosave();
        // Built by concatenation, not with arg(), so a "%1" in the name stays literal, as the
        // window must name the file too.
        const QString own = QFileInfo(recovery_file())
                                .dir()
                                .filePath(SETTINGS_NAME + QStringLiteral("-yedek-2.tfr"));
        QCOMPARE(Project::load(own).school.name, QStringLiteral("İkinci"));
        prompter.answer(QStringLiteral("Kaydetme"));
        QVERIFY(second.close());
        // The second window's normal close deletes only its own numbered copy.
        QVERIFY(!QFileInfo::exists(own));
    }
    // The first window's copy still holds its own work after the second has come and gone.
    QCOMPARE(Project::load(recovery_file()).school.name, QStringLiteral("Birinci"));
    prompter.answer(QStringLiteral("Kaydetme"));
    QVERIFY(first.close());
    QVERIFY(!QFileInfo::exists(recovery_file()));
}

void TestMainWindowFiles::crash_and_recover()
{
    ScriptedPrompter prompter;
    {
        // Held in a unique_ptr so that the window can be destroyed at the brace without close(),
        // as if the program had ended.
        auto w = std::make_unique<MainWindow>();
        w->show();
        settle();
        auto *name = w->page(0)->findChild<QLineEdit *>();
        QVERIFY(name);
        // Typing into the first line edit on step 1 is enough to make the window dirty.
        QTest::keyClicks(name, QStringLiteral("Yildiz Okulu"));
        QVERIFY(w->dirty());
        w->_autosave();
        // The program ends without closing its window.
    }
    // Destroying the window asks nothing and keeps the recovery copy for the next start.
    QVERIFY(prompter.shown.isEmpty());
    prompter.answer(QStringLiteral("Evet"));
    MainWindow again;
    settle();
    QCOMPARE(prompter.shown.size(), 1);
    QCOMPARE(again.project()->school.name, QStringLiteral("Yildiz Okulu"));
    QVERIFY(again.dirty());
    // The recovered work has no file, so the title uses the new school's name with the unsaved
    // mark.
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
    // Without changes the window closes with no question; "Kaydet" writes the file, "Kaydetme"
    // closes without writing, and "Vazgeç" keeps the window open.
    QTest::addRow("no changes") << false << "" << true << false << false;
    QTest::addRow("Kaydet") << true << "Kaydet" << true << true << false;
    QTest::addRow("Kaydetme") << true << "Kaydetme" << true << false << false;
    // Only a cancelled close keeps the recovery copy, since only then is the unsaved work still in
    // the window.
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
    // Only an edited project asks before closing.
    QCOMPARE(prompter.shown.size(), edited ? 1 : 0);
    if (edited) {
        QCOMPARE(prompter.shown[0].title, QStringLiteral("Tefra Ders Programı"));
        QCOMPARE(prompter.shown[0].text,
                 QStringLiteral("Yaptığınız değişiklikler kaydedilsin mi?"));
    }
    // The file holds the edited name only when "Kaydet" was answered.
    QCOMPARE(Project::load(file).school.name,
             saved ? QStringLiteral("Kapanış Değişti") : QStringLiteral("Kapanış"));
    QCOMPARE(QFileInfo::exists(recovery_file()), copy_stays);
}

void TestMainWindowFiles::closing_is_refused_when_saving_fails_data()
{
    QTest::addColumn<int>("failure");    // FailingPrompter::Failure
    QTest::addColumn<QString>("chosen"); // the file the save dialog gives, "" when left
    QTest::addColumn<QString>("box");    // the title of the box that tells, "" for none
    // A dialog left with no name refuses the close and shows no further box, so the only box is
    // the save question.
    QTest::addRow("the dialog left") << int(FailingPrompter::None) << ""
                                     << "";
    // A name in a folder that does not exist makes the write fail, which the "Kaydedilemedi" box
    // reports.
    QTest::addRow("the write refused") << int(FailingPrompter::None) << "yok/okul.tfr"
                                       << "Kaydedilemedi";
    QTest::addRow("the dialog fails") << int(FailingPrompter::DialogError) << ""
                                      << "Kaydedilemedi";
    // Both an Error and a std::bad_alloc thrown by the dialog end in the same "Kaydedilemedi" box
    // instead of leaving the close function.
    QTest::addRow("out of memory in the dialog") << int(FailingPrompter::DialogOutOfMemory) << ""
                                                 << "Kaydedilemedi";
    // When the save question itself throws, the close is refused and a "Hata" box tells why.
    QTest::addRow("the question fails") << int(FailingPrompter::QuestionError) << ""
                                        << "Hata";
}

void TestMainWindowFiles::closing_is_refused_when_saving_fails()
{
    QFETCH(int, failure);
    QFETCH(QString, chosen);
    QFETCH(QString, box);
    FailingPrompter prompter;
    MainWindow w;
    w.show();
    settle();
    w.project()->school.name = QStringLiteral("Kaydedilmedi");
    w.mark_dirty();
    w._autosave();
    // Set only after start-up, so no start-up box is affected by the failure.
    prompter.failure = FailingPrompter::Failure(failure);
    if (prompter.failure == FailingPrompter::QuestionError)
        prompter.fail_question();
    else
        prompter.answer(QStringLiteral("Kaydet"));
    if (!chosen.isEmpty())
        prompter.files << path(chosen);
    // Every row refuses the close: the window stays visible with its changes, and the recovery
    // copy still holds them.
    QVERIFY(!w.close());
    QVERIFY(w.isVisible());
    QVERIFY(w.dirty());
    QCOMPARE(w.project()->school.name, QStringLiteral("Kaydedilmedi"));
    QCOMPARE(Project::load(recovery_file()).school.name, QStringLiteral("Kaydedilmedi"));
    if (box.isEmpty()) {
        QCOMPARE(prompter.shown.size(), 1);
    } else {
        // The reporting box is the last one shown, after the save question in the rows where that
        // question appears.
        QCOMPARE(prompter.shown.back().title, box);
        QVERIFY(!prompter.shown.back().text.isEmpty());
    }
    // The window is as usable as before: the next close can still be answered.
    prompter.failure = FailingPrompter::None;
    prompter.answers = {QStringLiteral("Kaydetme")};
    // The same window closes normally afterwards, which shows that the failed close left nothing
    // half done.
    QVERIFY(w.close());
}

void TestMainWindowFiles::typed_value_is_taken_data()
{
    QTest::addColumn<int>("step"); // 0: step 1's periods, 4: step 5's hours
    QTest::addColumn<QString>("via");
    // Two steps times six ways give twelve rows, named like "step 1, Ctrl+S" because step is
    // counted from 0 and shown from 1.
    const QStringList ways = {"Ctrl+S", "Kaydet", "autosave", "closing", "step", "another school"};
    for (const int step : {0, 4})
        for (const QString &via : ways)
            QTest::addRow("step %d, %s", step + 1, qPrintable(via)) << step << via;
}

void TestMainWindowFiles::typed_value_is_taken()
{
    QFETCH(int, step);
    QFETCH(QString, via);
    const QString file = path(QStringLiteral("yazilan.tfr"));
    Project start = one_class();
    // One lesson is needed because step 5's box is the first row of the lessons table.
    start.add_lesson(2, 1, {3}, 2);
    start.save(file);
    const int typed = step == 0 ? 10 : 3;
    ScriptedPrompter prompter;
    MainWindow w;
    // Activated before settle() so that the number box can take the keyboard focus when typing
    // starts.
    QVERIFY(activate(w));
    settle();
    QVERIFY(w._load(file));
    w.go(step);
    QAbstractSpinBox *box = number_box(w, step);
    QVERIFY(box);
    type_into(box, QString::number(typed));
    QCOMPARE(focused_number_box(&w), box);
    // The box shows the number, the project does not hold it yet.
    QCOMPARE(box->text(), QString::number(typed));
    QCOMPARE(number_in(*w.project(), step), number_in(start, step));
    // Text typed into a box whose edit has not ended is not yet a change to the project.
    QVERIFY(!w.dirty());

    Project taken;
    if (via == QLatin1String("Ctrl+S")) {
        // The project has a file, so the shortcut writes there without any dialog.
        QTest::keySequence(&w, QKeySequence::Save);
        taken = Project::load(file);
        QVERIFY(!w.dirty());
    } else if (via == QLatin1String("Kaydet")) {
        const auto buttons = w.sidebar()->findChildren<QPushButton *>();
        const auto save = std::find_if(buttons.begin(), buttons.end(), [](QPushButton *b) {
            return b->text() == QStringLiteral("Kaydet");
        });
        QVERIFY(save != buttons.end());
        // A click that leaves the focus where it is, as a button without focus would.
        (*save)->click();
        taken = Project::load(file);
    } else if (via == QLatin1String("autosave")) {
        // Two ticks: the first sees the new text, and the second finds it unchanged for a whole
        // tick and takes it, as the next test traces key by key.
        w._autosave();
        w._autosave();
        QVERIFY(QFileInfo::exists(recovery_file()));
        taken = Project::load(recovery_file());
        // Autosave writes only the recovery copy, so the window stays dirty.
        QVERIFY(w.dirty());
    } else if (via == QLatin1String("closing")) {
        // The typed number is a change: the close asks, and "Kaydet" saves it.
        prompter.answer(QStringLiteral("Kaydet"));
        QVERIFY(w.close());
        QCOMPARE(prompter.shown.size(), 1);
        taken = Project::load(file);
    } else if (via == QLatin1String("step")) {
        // Moving to another step takes the typed number into the project but saves nothing, so the
        // file keeps the start value and the common checks below do not apply.
        w.step_button(6)->click();
        QVERIFY(w.dirty());
        taken = Project::load(file);
        QCOMPARE(number_in(*w.project(), step), typed);
        QCOMPARE(number_in(taken, step), number_in(start, step));
        return;
    } else {
        // Opening the sample asks about unsaved work; "Kaydet" saves the typed number into the
        // file first.
        prompter.answer(QStringLiteral("Kaydet"));
        w.open_sample();
        QCOMPARE(prompter.shown.size(), 1);
        taken = Project::load(file);
    }
    QCOMPARE(number_in(taken, step), typed);
    if (step == 4)
        QCOMPARE(taken.lessons.front().split, default_split(typed));
}

void TestMainWindowFiles::autosave_takes_a_number_only_once_typing_stopped()
{
    const QString file = path(QStringLiteral("yarim.tfr"));
    Project start = one_class();
    // The lesson's id is kept so that the placement below refers to it.
    const int lesson = start.add_lesson(2, 1, {3}, 1).id;
    // Placed in the fifth period, which a day of one period does not have.
    start.placements.append(Placement{lesson, 0, 0, 4, false});
    start.save(file);
    ScriptedPrompter prompter;
    MainWindow w;
    QVERIFY(activate(w));
    settle();
    QVERIFY(w._load(file));
    w.go(0);
    QAbstractSpinBox *box = number_box(w, 0);

    // A tick between the keys of "10" takes nothing: the 1 alone would drop the placement.
    type_into(box, QStringLiteral("1"));
    // Tick one, after "1": the text has just changed, so nothing is taken and the school keeps its
    // 8 periods.
    w._autosave();
    QCOMPARE(w.project()->school.periods, 8);
    QTest::keyClicks(box, QStringLiteral("0"));
    // Tick two, after "0": the text changed again since tick one, so it is still not taken.
    w._autosave();
    QCOMPARE(w.project()->school.periods, 8);
    // No change has been taken yet, so the window is not dirty and autosave has written no copy.
    QVERIFY(!QFileInfo::exists(recovery_file()));
    // Unchanged for a whole tick: taken, and the copy holds what the box shows.
    w._autosave();
    QCOMPARE(w.project()->school.periods, 10);
    // The placement survives, since with 10 periods the fifth period exists; a single "1" taken
    // midway would have dropped it.
    QCOMPARE(int(w.project()->placements.size()), 1);
    QVERIFY(w.dirty());
    const Project copy = Project::load(recovery_file());
    QCOMPARE(copy.school.periods, 10);
    QVERIFY(copy.placements == w.project()->placements);
}

void TestMainWindowFiles::no_documents_folder_still_shows_the_dialogs_data()
{
    QTest::addColumn<QString>("file");  // what stands in the way, under the home folder
    QTest::addColumn<QString>("start"); // where the dialogs start, under the home folder
    // When "Documents" is a file, the dialogs fall back to the home folder itself.
    QTest::addRow("the documents folder is a file") << "Documents"
                                                    << "";
    // When only the program's folder is a file, the dialogs start in Documents.
    QTest::addRow("the program's folder is a file") << "Documents/Tefra Ders Programı"
                                                    << "Documents";
}

void TestMainWindowFiles::no_documents_folder_still_shows_the_dialogs()
{
    QFETCH(QString, file);
    QFETCH(QString, start);
    QTemporaryDir home;
    // Declared after the temporary home, so it is destroyed first and HOME is restored before that
    // folder is deleted.
    const HomeAt at(home.path());
    // Called again because init() ran while the old home was still set.
    fresh_settings();
    // For the "Documents" row the parent path is the home folder itself, which mkpath accepts as
    // already there.
    QVERIFY(QDir(home.path()).mkpath(QFileInfo(home.filePath(file)).path()));
    write_text(home.filePath(file), "bir dosya");
    const QString folder = QDir(home.path()).filePath(start);
    QCOMPARE(QDir(documents_folder()), QDir(folder));

    FailingPrompter prompter;
    MainWindow w;
    w.show();
    settle();
    w.open();
    QCOMPARE(prompter.dialogs.size(), 1);
    // mid(5) strips the five characters of "open ", leaving the start folder.
    QCOMPARE(QDir(prompter.dialogs[0].mid(5)), QDir(folder));

    // The close's "Kaydet" shows the save dialog, and the window goes once the work is saved.
    w.mark_dirty();
    prompter.answer(QStringLiteral("Kaydet"));
    prompter.files << path(QStringLiteral("belgesiz.tfr"));
    QVERIFY(w.close());
    QCOMPARE(prompter.dialogs.size(), 2);
    // "save " is five characters too; the new school's empty name proposes "Okulum.tfr" in the
    // same fallback folder.
    QCOMPARE(QFileInfo(prompter.dialogs[1].mid(5)).fileName(), QStringLiteral("Okulum.tfr"));
    QCOMPARE(QDir(QFileInfo(prompter.dialogs[1].mid(5)).path()), QDir(folder));
    QVERIFY(QFileInfo::exists(path(QStringLiteral("belgesiz.tfr"))));
    // Only the close question appears, so the missing documents folder causes no error box.
    QCOMPARE(prompter.shown.size(), 1);
}

void TestMainWindowFiles::save_asks_before_replacing_a_file_the_dialog_did_not_data()
{
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("typed"); // the names the dialog gives, in order
    QTest::addColumn<QString>("written");   // "" when nothing is saved
    // The dialog gives "okul" without a suffix; the added ".tfr" then names a file the dialog
    // never asked about, so the window asks itself.
    QTest::addRow("Evet") << QStringList{"Evet"} << QStringList{"okul"} << "okul.tfr";
    QTest::addRow("Vazgeç, another name")
        << QStringList{"Vazgeç"} << QStringList{"okul", "yeni-ad"} << "yeni-ad.tfr";
    QTest::addRow("Vazgeç, the dialog left") << QStringList{"Vazgeç"} << QStringList{"okul"} << "";
    // An empty script answers the question as Escape would, which counts as "Vazgeç".
    QTest::addRow("Escape, the dialog left") << QStringList{} << QStringList{"okul"} << "";
}

void TestMainWindowFiles::save_asks_before_replacing_a_file_the_dialog_did_not()
{
    QFETCH(QStringList, answers);
    QFETCH(QStringList, typed);
    QFETCH(QString, written);
    const QString existing = path(QStringLiteral("okul.tfr"));
    named(QStringLiteral("Eski")).save(existing);
    ScriptedPrompter prompter;
    MainWindow w;
    settle();
    w.set_project(std::make_unique<Project>(named(QStringLiteral("Yeni"))), {}, true);
    prompter.answers = answers;
    for (const QString &name : typed)
        prompter.files << path(name);
    // save() returns true exactly when a file was written.
    QCOMPARE(w.save(), !written.isEmpty());
    QCOMPARE(prompter.shown.size(), 1);
    QCOMPARE(prompter.shown[0].title, QStringLiteral("Dosya zaten var"));
    QCOMPARE(prompter.shown[0].text,
             QStringLiteral("\"okul.tfr\" adlı dosya zaten var. Yerine kaydedilsin mi?"));
    // After a "no" the dialog comes again, proposing the name it was about.
    if (answers != QStringList{QStringLiteral("Evet")})
        QCOMPARE(prompter.dialogs.value(1), QStringLiteral("save ") + existing);
    // The existing file is replaced only when "Evet" was answered.
    QCOMPARE(Project::load(existing).school.name, written == QLatin1String("okul.tfr")
                                                      ? QStringLiteral("Yeni")
                                                      : QStringLiteral("Eski"));
    if (written.isEmpty()) {
        QVERIFY(w.path().isEmpty());
        QVERIFY(w.dirty());
    } else {
        QCOMPARE(w.path(), path(written));
        QCOMPARE(Project::load(path(written)).school.name, QStringLiteral("Yeni"));
    }
}

void TestMainWindowFiles::copies_left_by_other_copies_are_offered_data()
{
    QTest::addColumn<QByteArray>("lock"); // the lock file's bytes; "none": no lock file
    QTest::addColumn<bool>("held");       // a running copy holds the lock
    QTest::addColumn<bool>("offered");
    // This machine's own name, so the ended copy's lock below belongs to this host, unlike the
    // other host's lock.
    const QByteArray host = QSysInfo::machineHostName().toUtf8();
    QTest::addRow("no lock") << QByteArray("none") << false << true;
    QTest::addRow("an empty lock") << QByteArray() << false << true;
    QTest::addRow("a damaged lock") << QByteArray("\x01\x02 bozuk\n\n") << false << true;
    QTest::addRow("another host's lock")
        << QByteArray("4242\nTefra Ders Programı\nbaska-bilgisayar\n") << false << true;
    QTest::addRow("an ended copy's lock")
        << QByteArray("999999999\nTefra Ders Programı\n" + host + "\n") << false << true;
    // The lock is held by this test itself, which stands for a copy that is still running.
    QTest::addRow("a running copy's lock") << QByteArray("none") << true << false;
}

void TestMainWindowFiles::copies_left_by_other_copies_are_offered()
{
    QFETCH(QByteArray, lock);
    QFETCH(bool, held);
    QFETCH(bool, offered);
    // A second copy of the program ended without closing and left its numbered copy; the
    // program now runs alone, in the first place.
    const QString second = recovery_slot(2);
    named(QStringLiteral("İkinci Kopya")).save(second);
    const QByteArray bytes = read_bytes(second);
    if (lock != "none")
        write_text(second + QStringLiteral(".lock"), lock);
    // When not held, the lock file object never locks anything, so its destructor leaves the
    // written bytes alone.
    QLockFile running(second + QStringLiteral(".lock"));
    if (held)
        QVERIFY(running.tryLock(0));

    ScriptedPrompter prompter;
    prompter.answer(QStringLiteral("Evet"));
    // Held in a unique_ptr so that it can be destroyed before the next window starts.
    auto w = std::make_unique<MainWindow>();
    settle();
    QCOMPARE(prompter.shown.size(), offered ? 1 : 0);
    if (!offered) {
        // Another copy's work is left alone, and this window keeps its own copy apart.
        QCOMPARE(read_bytes(second), bytes);
        w->mark_dirty();
        w->_autosave();
        // Its own work goes to slot 1, and the running copy's slot keeps its bytes.
        QVERIFY(QFileInfo::exists(recovery_slot(1)));
        QCOMPARE(read_bytes(second), bytes);
        return;
    }
    QCOMPARE(w->project()->school.name, QStringLiteral("İkinci Kopya"));
    QVERIFY(w->dirty());
    // The window goes on in the place of the copy it took: its changes reach that copy, and a
    // normal close deletes it.
    w->project()->school.name = QStringLiteral("İkinci Kopya Değişti");
    w->mark_dirty();
    w->_autosave();
    QCOMPARE(Project::load(second).school.name, QStringLiteral("İkinci Kopya Değişti"));
    // No slot 1 copy is made, since autosave writes to the copy that was taken.
    QVERIFY(!QFileInfo::exists(recovery_slot(1)));
    prompter.answer(QStringLiteral("Kaydetme"));
    QVERIFY(w->close());
    QVERIFY(!QFileInfo::exists(second));
    w.reset();
    MainWindow again;
    settle();
    // Still two boxes, the start-up question and the close question: the next start finds nothing
    // to offer.
    QCOMPARE(prompter.shown.size(), 2);
}

void TestMainWindowFiles::left_copies_are_offered_newest_first_data()
{
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QString>("school");   // the school open afterwards
    QTest::addColumn<QString>("declined"); // the copy kept aside as declined, "" for none
    QTest::addColumn<QString>("waiting");  // the copy offered at the next start, "" for none
    // "Evet" takes the newest copy, slot 3, and leaves the older slot 1 copy for the next start.
    QTest::addRow("Evet") << QStringList{"Evet"} << "Yeni Kopya"
                          << ""
                          << "Eski Kopya";
    // Declining the newest copy sets it aside, and then the older one is offered and taken.
    QTest::addRow("Vazgeç, Evet") << QStringList{"Vazgeç", "Evet"} << "Eski Kopya"
                                  << "Yeni Kopya"
                                  << "";
    // Both are declined; the later one, "Eski Kopya", takes the declined place, and the last file
    // opens.
    QTest::addRow("Vazgeç twice") << QStringList{"Vazgeç", "Vazgeç"} << "Son Okul"
                                  << "Eski Kopya"
                                  << "";
}

void TestMainWindowFiles::left_copies_are_offered_newest_first()
{
    QFETCH(QStringList, answers);
    QFETCH(QString, school);
    QFETCH(QString, declined);
    QFETCH(QString, waiting);
    const QString last = path(QStringLiteral("son.tfr"));
    named(QStringLiteral("Son Okul")).save(last);
    set_last_file(last);
    named(QStringLiteral("Eski Kopya")).save(recovery_slot(1));
    named(QStringLiteral("Yeni Kopya")).save(recovery_slot(3));
    QFile older(recovery_slot(1));
    QVERIFY(older.open(QIODevice::ReadWrite));
    // Moved an hour back so that slot 1 is clearly older than slot 3, which was written just after
    // it.
    QVERIFY(older.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                              QFileDevice::FileModificationTime));
    older.close();

    ScriptedPrompter prompter;
    prompter.answers = answers;
    auto w = std::make_unique<MainWindow>();
    settle();
    // One question for each scripted answer, so no copy is offered more times than the script
    // expects.
    QCOMPARE(prompter.shown.size(), answers.size());
    QCOMPARE(w->project()->school.name, school);
    QCOMPARE(QFileInfo::exists(declined_copy()), !declined.isEmpty());
    if (!declined.isEmpty())
        QCOMPARE(Project::load(declined_copy()).school.name, declined);

    // A normal close ends the taken copy; what waits is offered at the next start.
    prompter.answers = {QStringLiteral("Kaydetme")};
    QVERIFY(w->close());
    w.reset();
    prompter.answers.clear();
    prompter.shown.clear();
    prompter.answer(QStringLiteral("Evet"));
    MainWindow next;
    settle();
    // The next start offers the waiting copy, or asks nothing when none waits.
    QCOMPARE(prompter.shown.size(), waiting.isEmpty() ? 0 : 1);
    if (!waiting.isEmpty())
        QCOMPARE(next.project()->school.name, waiting);
}

void TestMainWindowFiles::declined_copy_is_set_aside_data()
{
    QTest::addColumn<QString>("answer"); // "" for Escape
    QTest::addRow("Vazgeç") << "Vazgeç";
    QTest::addRow("Escape") << "";
}

void TestMainWindowFiles::declined_copy_is_set_aside()
{
    QFETCH(QString, answer);
    ScriptedPrompter prompter;
    QByteArray bytes;
    // Twice: the copy declined later takes the place of the one declined before.
    for (const QString &name : {QStringLiteral("Birinci Kopya"), QStringLiteral("İkinci Kopya")}) {
        // The copy is written to slot 1 in each round, and its bytes are kept to compare with the
        // declined copy afterwards.
        named(name).save(recovery_file());
        bytes = read_bytes(recovery_file());
        prompter.shown.clear();
        // An empty answer leaves the script empty, which answers the question as Escape would.
        if (!answer.isEmpty())
            prompter.answer(answer);
        MainWindow w;
        settle();
        QCOMPARE(prompter.shown.size(), 1);
        // The declined copy leaves the window with the new school's empty name.
        QVERIFY(w.project()->school.name.isEmpty());
        QVERIFY(!QFileInfo::exists(recovery_file()));
        // The declined copy holds this round's bytes, so in the second round it has replaced the
        // first round's copy.
        QCOMPARE(read_bytes(declined_copy()), bytes);
    }
    // Never offered again.
    prompter.shown.clear();
    MainWindow again;
    settle();
    // The declined copy stays on disk but is not offered, so the start asks nothing.
    QVERIFY(prompter.shown.isEmpty());
    QVERIFY(QFileInfo::exists(declined_copy()));
}

void TestMainWindowFiles::no_recovery_copy_is_told_once_data()
{
    QTest::addColumn<QString>("obstacle");
    QTest::addRow("every place held by running copies") << "locks";
    QTest::addRow("a folder at the copy's name") << "folder";
}

void TestMainWindowFiles::no_recovery_copy_is_told_once()
{
    QFETCH(QString, obstacle);
    std::vector<std::unique_ptr<QLockFile>> running;
    if (obstacle == QLatin1String("locks")) {
        // Slots 1 to 9 are all held by locks, which leaves this window no slot, as the warning
        // below shows.
        for (int n = 1; n <= 9; ++n) {
            running.push_back(
                std::make_unique<QLockFile>(recovery_slot(n) + QStringLiteral(".lock")));
            QVERIFY(running.back()->tryLock(0));
        }
    } else {
        // A folder at the recovery file's path, so a copy cannot be written there.
        QVERIFY(QDir().mkpath(recovery_file()));
    }
    ScriptedPrompter prompter;
    MainWindow w;
    settle();
    // Nothing to keep yet, nothing to tell.
    w._autosave();
    QVERIFY(prompter.shown.isEmpty());
    w.mark_dirty();
    w._autosave();
    // Two failing ticks give one warning: the failure is told once and not at every tick.
    w._autosave();
    QCOMPARE(prompter.shown.size(), 1);
    QCOMPARE(prompter.shown[0].title, QStringLiteral("Yedek alınamıyor"));
    QCOMPARE(prompter.shown[0].icon, QMessageBox::Warning);
    QVERIFY(prompter.shown[0].text.startsWith(
        QStringLiteral("Kaydedilmemiş değişikliklerinizin yedeği alınamıyor.")));
    // The failure to keep a copy does not drop the unsaved work.
    QVERIFY(w.dirty());
}

void TestMainWindowFiles::last_file_that_failed_is_not_reopened_data()
{
    QTest::addColumn<QByteArray>("bytes"); // empty: the file is not there
    QTest::addColumn<bool>("opened");
    QTest::addColumn<bool>("kept"); // the setting still names the file
    QByteArray good;
    {
        QTemporaryDir dir;
        named(QStringLiteral("Son Okul")).save(dir.filePath(QStringLiteral("x.tfr")));
        good = read_bytes(dir.filePath(QStringLiteral("x.tfr")));
    }
    QTest::addRow("readable") << good << true << true;
    // A damaged file is dropped from the setting, so later starts do not try it again.
    QTest::addRow("damaged") << QByteArray("{\"program\": \"Tefra Ders Programı\", bozuk") << false
                             << false;
    // A file that is not there may come back (a memory stick not plugged in).
    QTest::addRow("missing") << QByteArray() << false << true;
}

void TestMainWindowFiles::last_file_that_failed_is_not_reopened()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, opened);
    QFETCH(bool, kept);
    const QString last = path(QStringLiteral("son-acilan.tfr"));
    // Removed first because dir_ is shared and an earlier row may have written this file.
    QFile::remove(last);
    if (!bytes.isEmpty())
        write_text(last, bytes);
    set_last_file(last);
    ScriptedPrompter prompter;
    MainWindow w;
    settle();
    // In every row start-up shows no box, whether the last file opened or failed.
    QVERIFY(prompter.shown.isEmpty());
    QCOMPARE(w.path(), opened ? last : QString());
    // The setting keeps a missing file but clears a damaged one.
    QCOMPARE(last_file(), kept ? last : QString());
}

WINDOW_TEST_MAIN(TestMainWindowFiles)
#include "test_main_window_files.moc"
