#pragma once

// A file written whole or not at all. Every file the program writes (the project file, its
// recovery copy, the PDF and the workbook) is written to a temporary file beside the target
// and renamed over the target in one step only once it is complete, so that the target is
// either left as it was or replaced whole, never cut off by a full disk.
//
// Each writer has a temporary file of its own, created fresh and exclusively: "<target>.tmp",
// or when anything stands under that name (another writer's file, a file left by a crash, a
// link planted there) "<target>.<random>.tmp". Nothing standing there is ever opened, removed
// or followed, so the writing never goes through a link to another file, and two writers of
// one target never take each other's file. A temporary file that is not committed is removed.
//
// A target that already exists keeps its permissions. A link at the target itself is replaced
// by the new file, unless the writer follows links the user made (the user's own project file
// may be a link to the real one): then the new file replaces the file the link names.

#include <QFile>
#include <QIODevice>
#include <QString>

#include <optional>

namespace ruriduziz {

class AtomicFile : public QIODevice
{
public:
    // What becomes of a link standing at the target.
    enum class Links {
        replace,    // the link is replaced by the new file
        follow_own, // a link owned by the user (or the system) is followed to the file it
                    // names, through every link of the chain the user owns; one owned by
                    // anybody else is replaced
    };

    // Creates the temporary file beside the target and opens this device for writing to it.
    // `lead` opens every error message ("Dosya kaydedilemedi", "PDF dosyası yazılamadı", ...);
    // failing to create the file is an Error naming the temporary file and the system's reason.
    AtomicFile(const QString &target, const QString &lead, Links links = Links::replace);
    AtomicFile(const AtomicFile &) = delete;
    AtomicFile &operator=(const AtomicFile &) = delete;
    // A temporary file that was not committed is removed.
    ~AtomicFile() override;

    // The file that is replaced: the target, or the file its links lead to.
    const QString &target() const { return target_; }
    const QString &temporary() const { return temporary_; }

    // The system's reason for the first write that failed, empty while none has.
    const QString &failure() const { return failure_; }

    // For a writer that writes the temporary file by its name, through a library that does not
    // check its own last writes: the system's reason why the file cannot grow, found by trying
    // to write past its end; empty when that goes through. The file is not used afterwards.
    QString growth_failure();

    // Checks that every write went through, pushes the file to the disk, closes it and renames
    // it over the target. Any failure is an Error with the system's reason; the target then
    // stays as it was.
    void commit();

    // An Error "<lead>: geçici dosya <temporary> yazılamadı (<reason>)."
    [[noreturn]] void fail(const QString &reason) const;

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override;

private:
    QString target_;
    QString temporary_;
    QString lead_;
    QFile file_;
    QString failure_;
    std::optional<QFileDevice::Permissions> permissions_; // of the file being replaced
    bool committed_ = false;
};

// The system's text for an error number (errno), for the end of a Turkish message.
QString system_reason(int error_number);

// Renames `file` over `target` in one step, replacing a file that stands there; false when the
// system refuses (a folder at `target`, another file system).
bool rename_over(const QString &file, const QString &target);

} // namespace ruriduziz
