/*
 * Mounts a size-limited tmpfs on a test folder in the constructor, keeping the error text when it
 * cannot, and detaches it in the destructor; fill() then writes one file until the mount takes no
 * more bytes.
 */
#include "small_disk.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#if defined(Q_OS_LINUX)
#include <sys/mount.h>
#endif

namespace ruriduziz::testing {

SmallDisk::SmallDisk(const QString &folder, int kilobytes) : folder_(folder)
{
#if defined(Q_OS_LINUX)
    // Size and permissions go to tmpfs as its mount data, e.g. 16 gives "size=16k,mode=0700".
    const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0700";
    if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) ==
        0)
        mounted_ = true;
    else
        reason_ = QStringLiteral("cannot mount a small tmpfs here: %1")
                      .arg(QString::fromLocal8Bit(std::strerror(errno)));
#else
    (void)kilobytes;
    reason_ = QStringLiteral("small file systems are only mounted on Linux");
#endif
}

SmallDisk::~SmallDisk()
{
#if defined(Q_OS_LINUX)
    // MNT_DETACH unmounts lazily, so a file still open in the folder does not make the unmount
    // fail.
    if (mounted_)
        ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
#endif
}

void SmallDisk::fill(const QString &name) const
{
    QFile f(folder_ + QLatin1Char('/') + name);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return;
    const QByteArray block(4096, 'x');
    while (f.write(block) == block.size()) {
    }
    // The last, partly written block leaves single bytes free: write them one by one.
    while (f.write("x", 1) == 1) {
    }
}

} // namespace ruriduziz::testing
