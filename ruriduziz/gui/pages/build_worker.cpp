/*
 * Runs a solve function on the worker's own copy of the project and turns what happens into
 * signals. Success sends finished with the Result. A std::exception becomes failed with its
 * demangled type and its message. Anything else thrown becomes failed with a fixed text. Progress
 * is thinned before it is emitted, and stopping is read from the atomic `cancel` flag.
 */
#include "ruriduziz/gui/pages/build_worker.h"

#include "ruriduziz/solver/solve.h"

#include <exception>
#include <typeinfo>

#if __has_include(<cxxabi.h>)
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#endif

namespace ruriduziz {

namespace {

QString type_name(const std::type_info &type)
{
#if __has_include(<cxxabi.h>)
    int status = 0;
    // __cxa_demangle returns malloc'd memory, so std::free releases it. On a nonzero status the
    // raw name is used instead.
    std::unique_ptr<char, void (*)(void *)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    if (status == 0 && name)
        return QString::fromUtf8(name.get());
#endif
    return QString::fromUtf8(type.name());
}

} // namespace

Result run_solver(const Project &pr, const Options &options, const Progress &progress,
                  const Stop &stop)
{
    return solve(pr, options, progress, stop);
}

QString failure_report(const std::exception &e)
{
    return type_name(typeid(e)) + QStringLiteral(": ") + message_of(e);
}

Worker::Worker(Project pr, Options options, SolveFunction solve)
    : pr(std::move(pr)), options(options), solve_(std::move(solve))
{
}

void Worker::run()
{
    const Progress report = [this](double fraction, const QString &text) {
        // Fraction 0.4567 gives 456, so reports that repeat both this value and the text are
        // dropped.
        const int permille = int(fraction * 1000);
        if (permille == last_permille_ && text == last_text_)
            return;
        last_permille_ = permille;
        last_text_ = text;
        emit progress(fraction, text);
    };
    // The solver polls this. The flag may be set from the GUI thread while it runs.
    const Stop stop = [this] { return cancel.load(); };
    try {
        Result res = solve_(pr, options, report, stop);
        emit finished(res);
    } catch (const std::exception &e) {
        emit failed(failure_report(e));
    } catch (...) {
        emit failed(QStringLiteral("Bilinmeyen bir hata oluştu."));
    }
}

} // namespace ruriduziz
