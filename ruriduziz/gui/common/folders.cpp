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
    return made_folder(QDir(base).filePath(APP_TITLE));
}

QString recovery_file()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (base.isEmpty())
        return {};
    return QDir(made_folder(base)).filePath(SETTINGS_NAME + QStringLiteral("-yedek") + FILE_SUFFIX);
}

} // namespace ruriduziz
