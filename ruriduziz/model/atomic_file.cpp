#include "ruriduziz/model/atomic_file.h"

#include "ruriduziz/model/records.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <filesystem>
#include <system_error>

#if defined(Q_OS_WIN)
#include <io.h>
#else
#include <unistd.h>
#endif

namespace ruriduziz {

namespace {

std::filesystem::path fs_path(const QString &path)
{
#if defined(Q_OS_WIN)
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// The reason of a failed file operation: the system's own words when it left an error number,
// else Qt's text.
QString reason_of(int error_number, const QFile &file)
{
    if (error_number != 0)
        return system_reason(error_number);
    return file.errorString();
}

} // namespace

QString system_reason(int error_number)
{
    return QString::fromStdString(std::generic_category().message(error_number));
}

AtomicFile::AtomicFile(const QString &target, const QString &lead)
    : target_(target), temporary_(target + QStringLiteral(".tmp")), lead_(lead)
{
    // Whatever holds the name is removed first; a folder cannot be, and the exclusive creation
    // below then fails on it with the system's reason.
    const QFileInfo old(temporary_);
    if (old.isSymLink() || (old.exists() && !old.isDir()))
        QFile::remove(temporary_);

    file_.setFileName(temporary_);
    errno = 0;
    // NewOnly creates the file only when the name is free (O_EXCL), which also refuses a link
    // that was planted again in between; Unbuffered lets every write reach the system at once,
    // so that its error number is still the one of that write.
    if (!file_.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        fail(reason_of(errno, file_));
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

AtomicFile::~AtomicFile()
{
    if (committed_)
        return;
    file_.close();
    if (!keep_)
        QFile::remove(temporary_);
}

void AtomicFile::fail(const QString &reason) const
{
    throw Error(QStringLiteral("%1: geçici dosya %2 yazılamadı (%3).")
                    .arg(lead_, native(temporary_), reason));
}

qint64 AtomicFile::writeData(const char *data, qint64 size)
{
    if (!failure_.isEmpty())
        return -1;
    errno = 0;
    const qint64 written = file_.write(data, size);
    if (written != size) {
        failure_ = reason_of(errno, file_);
        return -1;
    }
    return written;
}

QString AtomicFile::growth_failure()
{
    if (!file_.seek(file_.size()))
        return file_.errorString();
    write(QByteArray(64 * 1024, '\0'));
    return failure_;
}

void AtomicFile::commit()
{
    if (!failure_.isEmpty())
        fail(failure_);
    errno = 0;
    if (!file_.flush())
        fail(reason_of(errno, file_));
        // The content goes to the disk before the rename, so that a crash right after it never
        // leaves a target whose bytes were still only in memory.
#if defined(Q_OS_WIN)
    const bool synced = ::_commit(file_.handle()) == 0;
#else
    const bool synced = ::fsync(file_.handle()) == 0;
#endif
    if (!synced)
        fail(system_reason(errno));
    errno = 0;
    file_.close();
    if (file_.error() != QFileDevice::NoError)
        fail(reason_of(errno, file_));
    QIODevice::close();

    std::error_code ec;
    std::filesystem::rename(fs_path(temporary_), fs_path(target_), ec);
    if (ec) {
        QString message = QStringLiteral("%1: %2 değiştirilemedi (%3).")
                              .arg(lead_, native(target_), QString::fromStdString(ec.message()));
        if (keep_)
            message +=
                QStringLiteral(" Yeni içerik %1 dosyasında duruyor.").arg(native(temporary_));
        throw Error(message);
    }
    committed_ = true;
}

} // namespace ruriduziz
