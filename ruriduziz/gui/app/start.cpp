#include "ruriduziz/gui/app/start.h"

#include "ruriduziz/gui/app/application.h"
#include "ruriduziz/gui/app/main_window.h"
#include "ruriduziz/gui/style/style.h"
#include "ruriduziz/model/records.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QStandardPaths>
#include <QTimer>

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

QString file_argument(const QStringList &args)
{
    if (args.size() < 2)
        return {};
    const QString &first = args[1];
    if (!first.toLower().endsWith(FILE_SUFFIX) || !QFileInfo::exists(first))
        return {};
    return first;
}

int main(int argc, char **argv)
{
    read_settings_name();
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    Application app(argc, argv);
    QApplication::setApplicationName(APP_TITLE);
    QApplication::setOrganizationName(QStringLiteral("Tefra"));
    // Where Windows gives the process its own application id, Linux desktops group the
    // window under its desktop file name.
    QGuiApplication::setDesktopFileName(QStringLiteral("tefra_ders"));
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setFont(QFont(QStringLiteral("Segoe UI"), 10));
    app.setStyleSheet(full_style());

    MainWindow window;
    window.show();
    const QString file = file_argument(QApplication::arguments());
    if (!file.isEmpty())
        QTimer::singleShot(50, &window, [&window, file] { window._load(file); });
    return QApplication::exec();
}

} // namespace ruriduziz
