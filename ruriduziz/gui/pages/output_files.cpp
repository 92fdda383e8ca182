#include "ruriduziz/gui/pages/output_files.h"

#include "ruriduziz/gui/common/folders.h"
#include "ruriduziz/gui/common/prompter.h"
#include "ruriduziz/model/records.h"
#include "ruriduziz/output/output.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <exception>

namespace ruriduziz {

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

QString proposed_file(const QString &name, const QString &fallback, const QString &suffix)
{
    return QDir(documents_folder()).filePath(file_stem(name, fallback) + suffix);
}

bool write_and_open(QWidget *parent, const QString &path,
                    const std::function<void(const QString &)> &write)
{
    // The writers put a complete file in place or leave the old one; here only the outcome is
    // told and a written file opened.
    try {
        write(path);
    } catch (const IncompletePdf &e) {
        // The file is there, but only its first pages: opening it as if it were whole would
        // let it be printed and handed out without the rest.
        warn(parent, QStringLiteral("Eksik kaydedildi"),
             QStringLiteral("\"%1\" dosyası eksik kaydedildi: sayfalar çizilirken bir hata "
                            "oluştu. Dosyada yalnızca o ana kadar çizilen %2 sayfa var, "
                            "sonrakiler yok.\n\n%3")
                 .arg(QDir::toNativeSeparators(path), QString::number(e.pages), e.message()));
        return false;
    } catch (const std::exception &e) {
        warn(parent, QStringLiteral("Kaydedilemedi"),
             QStringLiteral("\"%1\" dosyası yazılamadı.\n\n%2")
                 .arg(QDir::toNativeSeparators(path), message_of(e)));
        return false;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    return true;
}

} // namespace ruriduziz
