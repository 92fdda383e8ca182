// Building a timetable: the check and the questions before it, the worker thread, progress,
// the stop request, and taking over the result or reporting the failure.

#include "ruriduziz/gui/pages/program_page.h"

#include "ruriduziz/gui/common/prompter.h"
#include "ruriduziz/gui/common/typed_value.h"
#include "ruriduziz/model/precheck.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>

#include <cmath>

namespace ruriduziz {

void ProgramPage::_build()
{
    // A second press while a build runs is ignored: thread is set in start_worker and cleared only
    // in _end_worker.
    if (thread)
        return;
    // The build works on a copy of the project: a number still being typed goes in first.
    take_typed_value(window());
    // Errors stop the build outright and only the first 15 are listed. Warnings, the first 12 of
    // them, can be accepted by answering yes.
    const Check check = precheck(*pr);
    if (!check.errors.isEmpty()) {
        warn(this, QStringLiteral("Önce bunları düzeltin"),
             QStringLiteral("Program şu haliyle oluşturulamaz:\n\n• ") +
                 check.errors.mid(0, 15).join(QStringLiteral("\n• ")));
        return;
    }
    if (!check.warnings.isEmpty() &&
        !ask(this, QStringLiteral("Dikkat"),
             QStringLiteral("Şunlara bakmak isteyebilirsiniz:\n\n• ") +
                 check.warnings.mid(0, 12).join(QStringLiteral("\n• ")) +
                 QStringLiteral("\n\nYine de devam edilsin mi?")))
        return;
    // Only a timetable that already has placements asks before it is rebuilt.
    if (!pr->placements.empty() &&
        !ask(this, QStringLiteral("Yeniden oluştur"),
             QStringLiteral("Mevcut program değişecek. Kilitlediğiniz dersler yerinde kalır. "
                            "Devam edilsin mi?")))
        return;
    // The snapshot is taken after every question has been answered, so only a build that really
    // starts takes one.
    _snapshot();
    go->hide();
    stop_btn->show();
    progress->setValue(0);
    progress->show();
    // busy(true) is matched by busy(false) in _end_worker, which runs on both a finished and a
    // failed build.
    emit busy(true);
    Options options;
    // The combo box's item data is the run time in seconds: 15, 40 or 120.
    options.seconds = speed->currentData().toDouble();
    options.reduce_gaps = gaps->isChecked();
    options.morning = morn->isChecked();
    start_worker(options);
}

void ProgramPage::start_worker(const Options &options)
{
    thread = new QThread;
    // The copy is made here, on the GUI thread, and only the worker's thread reads it after.
    worker = new Worker(*pr, options, solve_function);
    // After the move, the worker's slots run on the new thread and run starts when the thread
    // does. Its signals reach this page across threads, so _progress, _finished and _failed run on
    // the GUI thread.
    worker->moveToThread(thread);
    connect(thread, &QThread::started, worker, &Worker::run);
    connect(worker, &Worker::progress, this, &ProgramPage::_progress);
    connect(worker, &Worker::finished, this, &ProgramPage::_finished);
    connect(worker, &Worker::failed, this, &ProgramPage::_failed);
    thread->start();
}

void ProgramPage::_progress(double value, const QString &text)
{
    // value runs from 0 to 1 and is scaled to the bar's 0..1000 range, cut rather than rounded:
    // 0.4567 gives 456.
    progress->setValue(int(std::trunc(value * 1000)));
    msg->setText(text + QStringLiteral("..."));
}

void ProgramPage::_stop()
{
    // Only a flag is set. The worker ends on its own, and its result comes through _finished like
    // any other.
    if (worker)
        worker->cancel = true;
}

void ProgramPage::_end_worker()
{
    // quit ends the thread's event loop and wait blocks until it has, so the worker is deleted
    // with nothing running in it.
    thread->quit();
    thread->wait();
    delete thread;
    thread = nullptr;
    delete worker;
    worker = nullptr;
    go->show();
    stop_btn->hide();
    progress->hide();
    emit busy(false);
}

void ProgramPage::_finished(const Result &res)
{
    _end_worker();
    // The result's placements replace the project's whole list. The selection, which may name old
    // blocks, is cleared before refresh builds the board again.
    RecordList<Placement> placements;
    for (const Placement &pl : res.placements)
        placements.append(pl);
    pr->placements = std::move(placements);
    _clear_selection();
    refresh();
    emit edited();
    // res.unplaced counts blocks, so 3 shows "3 ders parçası yerleşmedi…". Otherwise the run time
    // is rounded, so 12.6 seconds shows as 13.
    if (res.unplaced != 0)
        msg->setText(QString::number(res.unplaced) +
                     QStringLiteral(" ders parçası yerleşmedi. Sağdaki listeden seçip elle "
                                    "yerleştirebilir ya da öğretmen ve sınıfların kapalı "
                                    "saatlerini azaltıp yeniden deneyebilirsiniz."));
    else
        msg->setText(QStringLiteral("Program hazır (%1 sn). Bir dersi taşımak için üzerine "
                                    "tıklayın ya da sürükleyin.")
                         .arg(qRound(res.seconds)));
}

void ProgramPage::_failed(const QString &text)
{
    _end_worker();
    // Only the last 1500 characters of the error text are shown.
    fail(this, QStringLiteral("Hata"),
         QStringLiteral("Program oluşturulurken bir sorun çıktı.\n\n") + text.right(1500));
}

} // namespace ruriduziz
