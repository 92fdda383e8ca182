#include "ruriduziz/model/atomic_file.h"

#include "ruriduziz/model/records.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <filesystem>
#include <system_error>

#if defined(Q_OS_WIN)
#include <io.h>
#else
#include <sys/stat.h>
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

// As many links in a row as the system itself follows.
constexpr int MAX_LINKS = 40;

// Random names tried after "<target>.tmp" before giving up: far more than writers of one target
// could ever hold at once.
constexpr int MAX_NAMES = 16;

// Whether a link is the user's own: a link put in a shared folder by somebody else must never
// lead the user's writing to a file of the user's.
bool own_link(const QString &path)
{
#if defined(Q_OS_WIN)
    return QFileInfo(path).isSymbolicLink();
#else
    struct stat st = {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISLNK(st.st_mode))
        return false;
    return st.st_uid == ::geteuid() || st.st_uid == 0;
#endif
}

// The file a chain of the user's own links starting at `path` ends in; `path` itself when it is
// no such link.
QString followed(const QString &path, const QString &lead)
{
    QString at = path;
    for (int hop = 0; hop < MAX_LINKS; ++hop) {
        if (!own_link(at))
            return at;
        std::error_code ec;
        std::filesystem::path next = std::filesystem::read_symlink(fs_path(at), ec);
        if (ec)
            return at; // gone meanwhile: the name itself is written
        // A relative link names a file beside itself, as the system reads it: nothing is
        // cleaned out of the path, since ".." after a linked folder is not the folder above.
        if (next.is_relative())
            next = fs_path(at).parent_path() / next;
#if defined(Q_OS_WIN)
        at = QString::fromStdWString(next.wstring());
#else
        at = QFile::decodeName(QByteArray::fromStdString(next.string()));
#endif
    }
    throw Error(QStringLiteral("%1: %2 bağlantısı izlenemedi (%3).")
                    .arg(lead, native(path), system_reason(ELOOP)));
}

QString random_name_part()
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString out;
    for (int i = 0; i < 8; ++i)
        out += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)]);
    return out;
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

AtomicFile::AtomicFile(const QString &target, const QString &lead, Links links)
    : target_(links == Links::follow_own ? followed(target, lead) : target), lead_(lead)
{
    // The user's own flags say what this user may do, not what the file allows: they are left
    // out, or the owner's bits would take them over.
    const QFileInfo old(target_);
    if (old.isFile() && !old.isSymLink())
        permissions_ = old.permissions()
                       & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);

    // NewOnly creates the file only when the name is free (O_EXCL), so that nothing standing
    // there is ever opened, a link included; Unbuffered lets every write reach the system at
    // once, so that its error number is still the one of that write.
    const auto mode = QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered;
    for (int attempt = 0;; ++attempt) {
        temporary_ = attempt == 0
                         ? target_ + QStringLiteral(".tmp")
                         : QStringLiteral("%1.%2.tmp").arg(target_, random_name_part());
        file_.setFileName(temporary_);
        errno = 0;
        // While it is written, the copy of an existing file is the user's alone; it gets the
        // file's permissions when it is complete.
        const bool opened = permissions_ ? file_.open(mode, QFileDevice::ReadOwner
                                                                | QFileDevice::WriteOwner)
                                         : file_.open(mode);
        if (opened)
            break;
        const int error = errno;
        const QFileInfo taken(temporary_);
        if (!(taken.exists() || taken.isSymLink()) || attempt == MAX_NAMES)
            fail(reason_of(error, file_));
    }
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

AtomicFile::~AtomicFile()
{
    if (committed_)
        return;
    file_.close();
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
    // Set on the open file, never through a name, and before the file goes to the disk. A file
    // system without permissions keeps its own, which does not stop the saving.
    if (permissions_)
        file_.setPermissions(*permissions_);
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
    if (ec)
        throw Error(QStringLiteral("%1: %2 değiştirilemedi (%3).")
                        .arg(lead_, native(target_), QString::fromStdString(ec.message())));
    committed_ = true;
}

bool rename_over(const QString &file, const QString &target)
{
    std::error_code ec;
    std::filesystem::rename(fs_path(file), fs_path(target), ec);
    return !ec;
}

} // namespace ruriduziz
