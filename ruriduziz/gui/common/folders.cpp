#include "ruriduziz/gui/common/folders.h"

#include "ruriduziz/model/records.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace ruriduziz {

namespace {

const QString DEFAULT_SETTINGS_NAME = QStringLiteral("RuridUzizProgrami");

bool plain_name(const QString &name)
{
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QStringLiteral("..")) && !name.contains(QChar(0));
}

QString made_folder(const QString &path)
{
    if (!QDir().mkpath(path) || !QFileInfo(path).isDir())
        throw Error(
            QStringLiteral("Klasör oluşturulamadı: %1").arg(QDir::toNativeSeparators(path)));
    return path;
}

} // namespace

QString SETTINGS_NAME = DEFAULT_SETTINGS_NAME;

void read_settings_name()
{
    SETTINGS_NAME = DEFAULT_SETTINGS_NAME;
    if (!qEnvironmentVariableIsSet("TEFRA_SETTINGS_NAME"))
        return;
    const QString name = qEnvironmentVariable("TEFRA_SETTINGS_NAME");
    if (plain_name(name))
        SETTINGS_NAME = name;
}

QString documents_folder()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString folder = QDir(base).filePath(APP_TITLE);
    if (QDir().mkpath(folder) && QFileInfo(folder).isDir())
        return folder;
    // Only a starting point: a documents folder that is a file, or one where nothing can be
    // made, must not keep the user from choosing a place of their own in the dialog.
    for (const QString &nearest : {base, QDir::homePath()})
        if (!nearest.isEmpty() && QFileInfo(nearest).isDir())
            return nearest;
    return {};
}

QString recovery_file()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (base.isEmpty())
        return {};
    return QDir(made_folder(base)).filePath(SETTINGS_NAME + QStringLiteral("-yedek") + FILE_SUFFIX);
}

} // namespace ruriduziz
