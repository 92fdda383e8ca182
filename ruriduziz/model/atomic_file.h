#pragma once

// A file written whole or not at all. Every file the program writes (the project file, its
// recovery copy, the PDF and the workbook) is written to a temporary file beside the target
// and renamed over the target in one step only once it is complete, so that the target is
// either left as it was or replaced whole, never cut off by a full disk.
//
// The temporary file "<target>.tmp" is always created fresh and exclusively: whatever stands
// under that name (a file left by an earlier failure, a link planted there) is removed first,
// a link as the link and never what it points to, and the new file is created only if the name
// is then free. The writing can therefore never go through a link to another file.

#include <QFile>
#include <QIODevice>
#include <QString>

namespace ruriduziz {

class AtomicFile : public QIODevice
{
public:
    // Creates the temporary file beside `target` and opens this device for writing to it.
    // `lead` opens every error message ("Dosya kaydedilemedi", "PDF dosyası yazılamadı", ...);
    // failing to create the file is an Error naming the temporary file and the system's reason.
    AtomicFile(const QString &target, const QString &lead);
    AtomicFile(const AtomicFile &) = delete;
    AtomicFile &operator=(const AtomicFile &) = delete;
    // A temporary file that was not committed is removed, unless `keep_on_failure` was called.
    ~AtomicFile() override;

    const QString &target() const { return target_; }
    const QString &temporary() const { return temporary_; }

    // Leaves the temporary file in place when the writing fails, so that text which could not
    // replace the target is not lost either.
    void keep_on_failure() { keep_ = true; }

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
    bool keep_ = false;
    bool committed_ = false;
};

// The system's text for an error number (errno), for the end of a Turkish message.
QString system_reason(int error_number);

} // namespace ruriduziz
