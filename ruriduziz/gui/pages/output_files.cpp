#include "ruriduziz/gui/pages/output_files.h"

#include "ruriduziz/gui/app/prompter.h"
#include "ruriduziz/model/records.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QUrl>

#include <exception>
#include <filesystem>
#include <system_error>

namespace ruriduziz {

namespace {

// The writer's own sentence, which names the temporary file it was given: the user chose the
// target, so that is the name to read.
QString reason(const std::exception &e, const QString &temporary, const QString &path)
{
    const auto *error = dynamic_cast<const Error *>(&e);
    QString text = error ? error->message() : QString::fromLocal8Bit(e.what());
    text.replace(QDir::toNativeSeparators(temporary), QDir::toNativeSeparators(path));
    return text.replace(temporary, QDir::toNativeSeparators(path));
}

} // namespace

QString file_stem(const QString &name, const QString &fallback)
{
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    QString stem;
    stem.reserve(name.size());
    for (const QChar c : name)
        stem.append(c.unicode() < 0x20 || c.unicode() == 0x7F || refused.contains(c) ? QChar(u'-')
                                                                                     : c);
    // Windows drops trailing dots and blanks from a name, and a name of dots alone is a folder.
    while (!stem.isEmpty() && (stem.front() == u'.' || stem.front().isSpace()))
        stem.remove(0, 1);
    while (!stem.isEmpty() && (stem.back() == u'.' || stem.back().isSpace()))
        stem.chop(1);
    return stem.isEmpty() ? fallback : stem;
}

QString output_folder()
{
    const QString folder = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                               .filePath(QStringLiteral("Tefra Ders Programı"));
    QDir().mkpath(folder);
    return folder;
}

QString proposed_file(const QString &name, const QString &fallback, const QString &suffix)
{
    return QDir(output_folder()).filePath(file_stem(name, fallback) + suffix);
}

bool write_and_open(QWidget *parent, const QString &path,
                    const std::function<void(const QString &)> &write)
{
    const QFileInfo target(path);
    QString failure;
    {
        // Created exclusively beside the target, so that the rename below stays on one disk
        // and replaces the old file in one step; removed again unless it was put in place.
        QTemporaryFile temporary(
            target.absoluteDir().filePath(target.fileName() + QStringLiteral(".XXXXXX.tmp")));
        if (!temporary.open()) {
            failure = temporary.errorString();
        } else {
            const QString name = temporary.fileName();
            temporary.close();
            try {
                write(name);
                std::error_code ec;
                std::filesystem::rename(
                    std::filesystem::path(name.toStdU16String()),
                    std::filesystem::path(target.absoluteFilePath().toStdU16String()), ec);
                if (ec)
                    failure = QString::fromStdString(ec.message());
                else
                    temporary.setAutoRemove(false);
            } catch (const std::exception &e) {
                failure = reason(e, name, path);
            }
        }
    }
    if (!failure.isEmpty()) {
        warn(parent, QStringLiteral("Kaydedilemedi"),
             QStringLiteral("\"%1\" dosyası yazılamadı.\n\n%2")
                 .arg(QDir::toNativeSeparators(path), failure));
        return false;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(target.absoluteFilePath()));
    return true;
}

} // namespace ruriduziz
