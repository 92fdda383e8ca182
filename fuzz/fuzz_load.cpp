// Feeds arbitrary bytes to the project file loader. A refusal with the model's own Error is the
// expected answer to a broken file; anything else that escapes, a sanitizer report or a trap
// is a finding. Whatever the loader accepts must also be usable: the check before a build runs
// on it, and saving it and reading the text back gives the same project.

#include "ruriduziz/model.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace ruriduziz;

namespace {

QString input_path()
{
    // RAM-backed when the system has it: one file, rewritten for every input.
    const QString folder = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm")
                                                                     : QDir::tempPath();
    return folder + QStringLiteral("/tefra-fuzz-%1.tfr").arg(QCoreApplication::applicationPid());
}

// The input file, removed again when the fuzzer exits. The exit handler is registered after
// the name exists, so it runs before the name is destroyed.
const QString &path()
{
    static const QString p = input_path();
    static const bool cleaned_up = std::atexit([] { QFile::remove(p); }) == 0;
    (void)cleaned_up;
    return p;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    {
        QFile file(path());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
            __builtin_trap();
    }

    Project pr;
    try {
        pr = Project::load(path());
    } catch (const Error &) {
        return 0;
    }

    const Check check = precheck(pr);
    (void)check;
    (void)pr.unplaced();
    (void)pr.school.times();

    const auto text = pr.to_dict().dump(1);
    const Project again = Project::from_dict(nlohmann::ordered_json::parse(text));
    if (!(again == pr))
        __builtin_trap();
    return 0;
}
