#include "window_support.h"

#include "ruriduziz/gui/common/folders.h"

#include <QDir>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace ruriduziz::testing {

void prepare_window_tests()
{
    QStandardPaths::setTestModeEnabled(true);
    QApplication::setApplicationName(APP_TITLE);
    QApplication::setOrganizationName(QStringLiteral("Tefra"));
    static QTemporaryDir config;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
}

void fresh_settings()
{
    // The test programs run side by side and share the test-mode data folder: the program's
    // own name keeps their recovery copies and locks apart.
    QString name = QStringLiteral("%1-%2-%3")
                       .arg(QFileInfo(QCoreApplication::applicationFilePath()).baseName(),
                            QLatin1String(QTest::currentTestFunction()),
                            QLatin1String(QTest::currentDataTag()));
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")), QStringLiteral("_"));
    qputenv("TEFRA_SETTINGS_NAME", name.toUtf8());
    read_settings_name();
    QSettings(QStringLiteral("Tefra"), SETTINGS_NAME).clear();
    // Every recovery copy of this name, numbered, set aside or with its lock, and whatever a
    // test put in their way.
    const QFileInfo first(recovery_file());
    const QFileInfoList left = first.dir().entryInfoList(
        {first.completeBaseName() + QLatin1Char('*')},
        QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : left) {
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
}

} // namespace ruriduziz::testing
