// Moving the project between the window and files: the restore step at start, opening, a new
// school, the sample school, saving, the recovery copy every 30 seconds, and closing.
//
// Work is never lost: the recovery copy is deleted only once something else holds the work (a
// saved or opened file, a new or sample school the user chose over it, a close the user
// accepted); a copy the user declines or that cannot be read is kept aside under another name;
// a second running copy of the program never touches the first one's recovery copy; and a
// close is accepted only when nothing on its way failed.

#include "ruriduziz/gui/app/main_window.h"

#include "ruriduziz/gui/app/application.h"
#include "ruriduziz/gui/common/folders.h"
#include "ruriduziz/gui/common/prompter.h"
#include "ruriduziz/gui/common/typed_value.h"
#include "ruriduziz/gui/pages/output_files.h"
#include "ruriduziz/gui/pages/page.h"
#include "ruriduziz/gui/pages/program_page.h"
#include "ruriduziz/model/atomic_file.h"
#include "ruriduziz/sample/sample.h"

#include <QAbstractSpinBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <exception>
#include <vector>

namespace ruriduziz {

namespace {

const QString LAST_FILE = QStringLiteral("last_file");

// How many running copies of the program keep a recovery copy at once.
constexpr int RECOVERY_SLOTS = 9;

QString filter()
{
    return APP_TITLE + QStringLiteral(" (*") + FILE_SUFFIX + QLatin1Char(')');
}

// Reads a project file; the loader's message in `error` when it cannot.
std::unique_ptr<Project> read(const QString &file, QString &error)
{
    try {
        return std::make_unique<Project>(Project::load(file));
    } catch (const std::exception &e) {
        error = message_of(e);
    }
    return nullptr;
}

// The n-th recovery file, counted from 1: `first` itself, then "<stem>-2.tfr" and on.
QString recovery_slot(const QString &first, int n)
{
    if (n == 1)
        return first;
    const QFileInfo info(first);
    return info.dir().filePath(
        QStringLiteral("%1-%2%3").arg(info.completeBaseName(), QString::number(n), FILE_SUFFIX));
}

// Takes the lock of the recovery file `file` unless a running copy of the program holds it.
// What counts is the system lock that a running copy keeps on its lock file: a lock left by a
// copy that ended (a crash), an empty or damaged one, or one written under another host name
// holds nothing, and the work behind it would otherwise never be offered again.
std::unique_ptr<QLockFile> take_lock(const QString &file)
{
    auto lock = std::make_unique<QLockFile>(file + QStringLiteral(".lock"));
    // A lock stays valid however old it is while its holder runs.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0) || (lock->removeStaleLockFile() && lock->tryLock(0)))
        return lock;
    return nullptr;
}

// Moves a recovery copy out of the way under a name of its own, "<stem>-<tag>-<time>.tfr"; the
// new name, or the old one when it could not be moved.
QString keep_aside(const QString &file, const QString &stem, const QString &tag)
{
    const QFileInfo info(file);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int n = 0; n < 100; ++n) {
        const QString name =
            QStringLiteral("%1-%2-%3%4%5")
                .arg(stem, tag, stamp, n ? QStringLiteral("-%1").arg(n) : QString(), FILE_SUFFIX);
        const QString target = info.dir().filePath(name);
        if (!QFileInfo::exists(target) && QFile::rename(file, target))
            return target;
    }
    return file;
}

// Sets a declined recovery copy aside under the one name kept for it, "<stem>-vazgecilen.tfr",
// which replaces the copy declined before: the user said no to it, so it is never offered
// again, yet nothing the user worked on is destroyed by a single key.
void set_aside_declined(const QString &file, const QString &first)
{
    const QFileInfo info(first);
    const QString stem = info.completeBaseName();
    const QString target = info.dir().filePath(stem + QStringLiteral("-vazgecilen") + FILE_SUFFIX);
    // Something other than a file at that name (a folder) must not keep the copy in the way of
    // this window's own recovery copy.
    if (!rename_over(file, target))
        keep_aside(file, stem, QStringLiteral("vazgecilen"));
}

} // namespace

void MainWindow::_take_recovery_lock()
{
    try {
        recovery_first_ = recovery_file();
    } catch (const Error &e) {
        recovery_problem_ = e.message();
        return;
    }
    if (recovery_first_.isEmpty()) {
        recovery_problem_ = QStringLiteral("Kullanıcının veri klasörü bilinmiyor.");
        return;
    }
    // Each running copy of the program has a recovery copy of its own: the first the usual one,
    // a copy started beside it the next free numbered one.
    for (int n = 1; n <= RECOVERY_SLOTS; ++n) {
        const QString file = recovery_slot(recovery_first_, n);
        if (auto lock = take_lock(file)) {
            recovery_lock_ = std::move(lock);
            recovery_path_ = file;
            return;
        }
    }
    const QString folder = QDir::toNativeSeparators(QFileInfo(recovery_first_).path());
    recovery_problem_ =
        QFileInfo(QFileInfo(recovery_first_).path()).isWritable()
            ? QStringLiteral("Aynı anda açık olan başka kopyalar bütün yedek yerlerini "
                             "kullanıyor (%1).")
                  .arg(folder)
            : QStringLiteral("Yedek klasörüne yazılamıyor: %1").arg(folder);
}

void MainWindow::_drop_recovery() const
{
    if (!recovery_path_.isEmpty())
        QFile::remove(recovery_path_);
}

void MainWindow::_restore()
{
    if (!recovery_first_.isEmpty()) {
        // Every recovery copy that no running copy holds is work left by a copy of the program
        // that ended without closing: this window's own and any other copy's, newest first.
        struct Left
        {
            QString file;
            std::unique_ptr<QLockFile> lock; // none for this window's own copy
            QDateTime written;
        };
        std::vector<Left> left;
        for (int n = 1; n <= RECOVERY_SLOTS; ++n) {
            const QString file = recovery_slot(recovery_first_, n);
            const QFileInfo info(file);
            if (!info.isFile())
                continue;
            std::unique_ptr<QLockFile> lock;
            if (file != recovery_path_ && !(lock = take_lock(file)))
                continue;
            left.push_back({file, std::move(lock), info.lastModified()});
        }
        std::stable_sort(left.begin(), left.end(),
                         [](const Left &a, const Left &b) { return a.written > b.written; });
        // One copy can be open at a time: those after a taken one wait for a later start.
        for (Left &copy : left)
            if (_offer_recovery(copy.file, std::move(copy.lock)))
                return;
    }
    const QString last = settings_.value(LAST_FILE).toString();
    if (!last.isEmpty() && QFileInfo::exists(last)) {
        // A file that brings the program down while it is read would do so at every start: the
        // entry goes before the reading, and a file that was read puts it back.
        settings_.remove(LAST_FILE);
        settings_.sync();
        _load(last, true);
    }
}

bool MainWindow::_offer_recovery(const QString &file, std::unique_ptr<QLockFile> lock)
{
    if (!ask(this, QStringLiteral("Kaydedilmemiş çalışma"),
             QStringLiteral("Son açılışta kaydedilmemiş bir çalışma bulundu. Açılsın mı?"))) {
        set_aside_declined(file, recovery_first_);
        return false;
    }
    QString error;
    if (std::unique_ptr<Project> copy = read(file, error)) {
        set_project(std::move(copy), {}, true);
        // The window goes on writing the copy it took, so that the work keeps one recovery
        // copy; the one it held before, if it held another, waits for a later start.
        if (lock) {
            recovery_lock_ = std::move(lock);
            recovery_path_ = file;
        }
        return true;
    }
    const QString kept = keep_aside(file, QFileInfo(recovery_first_).completeBaseName(),
                                    QStringLiteral("okunamadi"));
    warn(this, QStringLiteral("Açılamadı"),
         QStringLiteral("Kaydedilmemiş çalışma açılamadı.\n\n%1\n\nDosya silinmedi: %2")
             .arg(error, QDir::toNativeSeparators(kept)));
    return false;
}

bool MainWindow::_load(const QString &file, bool quiet)
{
    QString error;
    std::unique_ptr<Project> loaded = read(file, error);
    if (!loaded) {
        if (!quiet)
            warn(this, QStringLiteral("Açılamadı"), QStringLiteral("Dosya açılamadı.\n\n") + error);
        return false;
    }
    // Absolute, so that the setting names the same file whatever folder the next start is in.
    const QString absolute = QFileInfo(file).absoluteFilePath();
    set_project(std::move(loaded), absolute, false);
    settings_.setValue(LAST_FILE, absolute);
    return true;
}

bool MainWindow::_confirm_discard()
{
    // A number still being typed is part of the work the question is about.
    take_typed_value(this);
    if (!dirty_)
        return true;
    const Prompt question{QMessageBox::NoIcon,
                          APP_TITLE,
                          QStringLiteral("Yaptığınız değişiklikler kaydedilsin mi?"),
                          {{QStringLiteral("Kaydet"), QMessageBox::AcceptRole},
                           {QStringLiteral("Kaydetme"), QMessageBox::DestructiveRole},
                           {QStringLiteral("Vazgeç"), QMessageBox::RejectRole}}};
    switch (prompter().message(this, question)) {
    case 0:
        return save();
    case 1:
        return true;
    default:
        return false;
    }
}

void MainWindow::new_school()
{
    if (!_confirm_discard())
        return;
    _drop_recovery();
    settings_.remove(LAST_FILE);
    set_project(empty_project(), {}, false);
    go(0);
}

void MainWindow::open_sample()
{
    if (!_confirm_discard())
        return;
    _drop_recovery();
    set_project(std::make_unique<Project>(sample_project()), {}, false);
    go(4);
}

void MainWindow::open()
{
    if (!_confirm_discard())
        return;
    const QString file =
        prompter().open_file(this, QStringLiteral("Okul dosyası aç"), documents_folder(), filter());
    if (file.isEmpty())
        return;
    // The copy goes only once the chosen file holds the work: when the file cannot be opened,
    // the unsaved project stays open and its copy stays with it.
    if (_load(file))
        _drop_recovery();
}

QString MainWindow::_ask_save_target()
{
    QString proposal = proposed_file(pr_->school.name, QStringLiteral("Okulum"), FILE_SUFFIX);
    for (;;) {
        QString target = prompter().save_file(this, QStringLiteral("Kaydet"), proposal, filter());
        if (target.isEmpty() || !QFileInfo(target).suffix().isEmpty())
            return target;
        // Linux's dialogs return the name as typed: a name without a suffix still becomes a
        // project file that the open dialog shows. The dialog asked about replacing the name it
        // returned, not this one, so replacing a file of this name needs a question of its own.
        target += FILE_SUFFIX;
        if (!QFileInfo::exists(target) ||
            ask(this, QStringLiteral("Dosya zaten var"),
                QStringLiteral("\"%1\" adlı dosya zaten var. Yerine kaydedilsin mi?")
                    .arg(QFileInfo(target).fileName())))
            return target;
        // Declined: back to the dialog, to choose another name.
        proposal = target;
    }
}

bool MainWindow::save()
{
    // Nothing leaves this slot: closing asks for a save through here and must learn whether the
    // work was written, whatever went wrong on the way.
    try {
        // Ctrl+S leaves the focus where it is: a number still being typed is saved as shown.
        take_typed_value(this);
        QString target = path_;
        if (target.isEmpty()) {
            target = _ask_save_target();
            if (target.isEmpty())
                return false;
        }
        pr_->save(target);
        path_ = QFileInfo(target).absoluteFilePath();
        dirty_ = false;
        settings_.setValue(LAST_FILE, path_);
        _drop_recovery();
        _update_title();
        return true;
    } catch (const std::exception &e) {
        warn(this, QStringLiteral("Kaydedilemedi"),
             QStringLiteral("Dosya kaydedilemedi.\n\n") + message_of(e));
    }
    return false;
}

void MainWindow::_autosave()
{
    if (is_busy())
        return;
    try {
        // A typed number goes into the copy once it has stood unchanged for a whole tick: one
        // typed just now may be the 1 of a "10", and taking it would drop the placements that
        // a school day of one period cannot hold.
        QAbstractSpinBox *box = focused_number_box(this);
        if (box && box == typed_box_ && box->text() == typed_text_)
            box->interpretText();
        typed_box_ = box;
        typed_text_ = box ? box->text() : QString();

        if (!dirty_)
            return;
        if (recovery_path_.isEmpty()) {
            _tell_no_recovery(recovery_problem_);
            return;
        }
        // The same save as a normal one: a fresh file renamed over the old copy. The mark
        // stays, so the next tick tries again after a failure.
        QDir().mkpath(QFileInfo(recovery_path_).path());
        pr_->save(recovery_path_);
    } catch (const std::exception &e) {
        _tell_no_recovery(message_of(e));
    }
}

void MainWindow::_tell_no_recovery(const QString &reason)
{
    if (told_no_recovery_)
        return;
    // Set before the box opens: its own event loop runs the next ticks meanwhile.
    told_no_recovery_ = true;
    warn(this, QStringLiteral("Yedek alınamıyor"),
         QStringLiteral("Kaydedilmemiş değişikliklerinizin yedeği alınamıyor. Program "
                        "beklenmedik biçimde kapanırsa son kaydınızdan sonraki değişiklikler "
                        "kaybolur; çalışmanızı sık sık kaydedin.\n\n") +
             reason);
}

void MainWindow::closeEvent(QCloseEvent *e)
{
    // Refused until everything below has gone right: whatever fails on the way keeps the window
    // open, and the work in it.
    e->ignore();
    try {
        if (is_busy()) {
            // A running build is only asked to stop; what it placed arrives as a normal result.
            program_->stop_build();
            return;
        }
        if (!_confirm_discard())
            return;
    } catch (const std::exception &ex) {
        fail(this, QStringLiteral("Hata"), failure_box_text(ex));
        return;
    }
    _drop_recovery();
    e->accept();
}

} // namespace ruriduziz
