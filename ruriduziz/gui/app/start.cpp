#include "ruriduziz/gui/app/start.h"

#include "ruriduziz/gui/app/application.h"
#include "ruriduziz/gui/app/main_window.h"
#include "ruriduziz/gui/common/folders.h"
#include "ruriduziz/gui/style/style.h"
#include "ruriduziz/model/records.h"

#include <QFileInfo>
#include <QFont>
#include <QTimer>

namespace ruriduziz {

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
