#pragma once

// The one piece of work that runs off the GUI thread: the solver, on a full copy of the project
// made before the thread starts. The worker hands back a Result of plain values; the page alone
// applies it to the open project. Only `cancel` is touched by both threads.

#include "ruriduziz/model/project.h"
#include "ruriduziz/solver/options.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>

namespace ruriduziz {

using SolveFunction =
    std::function<Result(const Project &, const Options &, const Progress &, const Stop &)>;

// The real solver.
Result run_solver(const Project &pr, const Options &options, const Progress &progress,
                  const Stop &stop);

// The report of a failure: the error's kind and message, the message last.
QString failure_report(const std::exception &e);

class Worker : public QObject
{
    Q_OBJECT

public:
    Worker(Project pr, Options options, SolveFunction solve = run_solver);

    // Runs the solver on the worker's thread and ends with exactly one of `finished` or
    // `failed`, whatever the solver throws.
    void run();

    Project pr;
    Options options;
    std::atomic<bool> cancel{false};

signals:
    // Sent only when the bar's per-mille value or the text changes: the solver reports far more
    // often than the eye can follow.
    void progress(double fraction, const QString &text);
    void finished(const ruriduziz::Result &res);
    void failed(const QString &text);

private:
    SolveFunction solve_;
    int last_permille_ = -1;
    QString last_text_;
};

} // namespace ruriduziz
