// Moving the project between the window and files: the restore step at start, opening, a new
// school, the sample school, saving, the recovery copy every 30 seconds, and closing.
//
// Work is never lost: the recovery copy is deleted only once something else holds the work (a
// saved or opened file, a new or sample school the user chose over it, a close the user
// accepted); a copy that cannot be read is kept aside under another name; and a second running
// copy of the program never touches the first one's recovery copy.

#include "ruriduziz/gui/app/main_window.h"

#include "ruriduziz/gui/common/folders.h"
#include "ruriduziz/gui/common/prompter.h"
#include "ruriduziz/gui/pages/output_files.h"
#include "ruriduziz/gui/pages/page.h"
#include "ruriduziz/gui/pages/program_page.h"
#include "ruriduziz/sample/sample.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <exception>

namespace ruriduziz {

namespace {

const QString LAST_FILE = QStringLiteral("last_file");

QString filter()
{
    return APP_TITLE + QStringLiteral(" (*") + FILE_SUFFIX + QLatin1Char(')');
}

// Reads a project file; the loader's message in `error` when it cannot.
std::unique_ptr<Project> read(const QString &file, QString &error)
{
    try {
        return std::make_unique<Project>(Project::load(file));
    } catch (const Error &e) {
        error = e.message();
    } catch (const std::exception &e) {
        error = QString::fromLocal8Bit(e.what());
    }
    return nullptr;
}

// Moves an unreadable recovery copy out of the way under a name of its own; the new name, or
// the old one when it could not be moved.
QString keep_aside(const QString &file)
{
    const QFileInfo info(file);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int n = 0; n < 100; ++n) {
        const QString name = QStringLiteral("%1-okunamadi-%2%3%4")
                                 .arg(info.completeBaseName(), stamp,
                                      n ? QStringLiteral("-%1").arg(n) : QString(), FILE_SUFFIX);
        const QString target = info.dir().filePath(name);
        if (!QFileInfo::exists(target) && QFile::rename(file, target))
            return target;
    }
    return file;
}

} // namespace

void MainWindow::_take_recovery_lock()
{
    QString file;
    try {
        file = recovery_file();
    } catch (const Error &) {
        return;
    }
    if (file.isEmpty())
        return;
    // Each running copy of the program has a recovery copy of its own: the first the usual
    // one, a copy started beside it the next free numbered one. A lock stays valid however old
    // it is while its process runs; the lock of a process that has ended (a crash) is taken
    // over, and with it the work that process left.
    const QFileInfo info(file);
    for (int n = 1; n <= 9; ++n) {
        const QString candidate =
            n == 1 ? file
                   : info.dir().filePath(QStringLiteral("%1-%2%3")
                                             .arg(info.completeBaseName())
                                             .arg(n)
                                             .arg(FILE_SUFFIX));
        auto lock = std::make_unique<QLockFile>(candidate + QStringLiteral(".lock"));
        lock->setStaleLockTime(0);
        if (lock->tryLock(0)) {
            recovery_lock_ = std::move(lock);
            recovery_path_ = candidate;
            return;
        }
    }
}

void MainWindow::_drop_recovery() const
{
    if (!recovery_path_.isEmpty())
        QFile::remove(recovery_path_);
}

void MainWindow::_restore()
{
    const QString rec = recovery_path_;
    if (!rec.isEmpty() && QFileInfo::exists(rec)) {
        if (ask(this, QStringLiteral("Kaydedilmemiş çalışma"),
                QStringLiteral("Son açılışta kaydedilmemiş bir çalışma bulundu. Açılsın mı?"))) {
            QString error;
            if (std::unique_ptr<Project> copy = read(rec, error)) {
                set_project(std::move(copy), {}, true);
                return;
            }
            const QString kept = keep_aside(rec);
            warn(this, QStringLiteral("Açılamadı"),
                 QStringLiteral("Kaydedilmemiş çalışma açılamadı.\n\n%1\n\nDosya silinmedi: %2")
                     .arg(error, QDir::toNativeSeparators(kept)));
        } else {
            _drop_recovery();
        }
    }
    const QString last = settings_.value(LAST_FILE).toString();
    if (!last.isEmpty() && QFileInfo::exists(last))
        _load(last, true);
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

bool MainWindow::save()
{
    QString target = path_;
    if (target.isEmpty()) {
        const QString proposal =
            proposed_file(pr_->school.name, QStringLiteral("Okulum"), FILE_SUFFIX);
        target = prompter().save_file(this, QStringLiteral("Kaydet"), proposal, filter());
        if (target.isEmpty())
            return false;
        // Linux's dialogs return the name as typed: a name without a suffix still becomes a
        // project file that the open dialog shows.
        if (QFileInfo(target).suffix().isEmpty())
            target += FILE_SUFFIX;
    }
    try {
        pr_->save(target);
    } catch (const Error &e) {
        warn(this, QStringLiteral("Kaydedilemedi"),
             QStringLiteral("Dosya kaydedilemedi.\n\n") + e.message());
        return false;
    } catch (const std::exception &e) {
        warn(this, QStringLiteral("Kaydedilemedi"),
             QStringLiteral("Dosya kaydedilemedi.\n\n") + QString::fromLocal8Bit(e.what()));
        return false;
    }
    path_ = QFileInfo(target).absoluteFilePath();
    dirty_ = false;
    settings_.setValue(LAST_FILE, path_);
    _drop_recovery();
    _update_title();
    return true;
}

void MainWindow::_autosave()
{
    if (!dirty_ || is_busy() || recovery_path_.isEmpty())
        return;
    // The same save as a normal one: a fresh file renamed over the old copy. A failure says
    // nothing; the mark stays, so the next tick tries again.
    try {
        QDir().mkpath(QFileInfo(recovery_path_).path());
        pr_->save(recovery_path_);
    } catch (const Error &) {
    } catch (const std::exception &) {
    }
}

void MainWindow::closeEvent(QCloseEvent *e)
{
    if (is_busy()) {
        // A running build is only asked to stop; what it placed arrives as a normal result.
        program_->stop_build();
        e->ignore();
        return;
    }
    if (!_confirm_discard()) {
        e->ignore();
        return;
    }
    _drop_recovery();
    e->accept();
}

} // namespace ruriduziz
