#pragma once

// A tiny file system that fills up: a tmpfs of a few KB mounted on a folder of the test. Only
// possible where the test may mount (as root, or in a container that allows it); elsewhere
// `ready()` is false and the test skips its full-disk cases.

#include <QString>

namespace ruriduziz::testing {

class SmallDisk
{
public:
    // Mounts a tmpfs of `kilobytes` KB on `folder`, which must exist and be empty.
    SmallDisk(const QString &folder, int kilobytes);
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;
    ~SmallDisk();

    bool ready() const { return mounted_; }
    // Why the mount failed, for the skip message.
    const QString &reason() const { return reason_; }
    // Fills the disk to the last byte with a file of that name.
    void fill(const QString &name) const;

private:
    QString folder_;
    QString reason_;
    bool mounted_ = false;
};

} // namespace ruriduziz::testing
