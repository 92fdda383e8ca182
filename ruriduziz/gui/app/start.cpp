#include "ruriduziz/gui/app/start.h"

#include "ruriduziz/gui/app/application.h"
#include "ruriduziz/gui/app/main_window.h"
#include "ruriduziz/gui/common/folders.h"
#include "ruriduziz/gui/style/style.h"
#include "ruriduziz/model/records.h"
#include "ruriduziz/output/font.h"

#include <QFileInfo>
#include <QFont>
#include <QLibraryInfo>
#include <QTimer>
#include <QTranslator>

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

bool install_qt_translation()
{
    // Qt's own texts (the buttons of every box, the file and colour dialogs, a text field's
    // right-click menu) are English unless Qt's Turkish catalogue is loaded. The program speaks
    // Turkish whatever the system's language is, so the catalogue is chosen by name.
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qt_tr"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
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
    // A missing catalogue leaves Qt's texts English; the program runs all the same.
    install_qt_translation();
    QApplication::setStyle(program_style());
    use_program_font();
    QApplication::setFont(QFont(FONT, 10));
    app.setStyleSheet(full_style());

    MainWindow window;
    window.show();
    const QString file = file_argument(QApplication::arguments());
    if (!file.isEmpty())
        QTimer::singleShot(50, &window, [&window, file] { window._load(file); });
    return QApplication::exec();
}

} // namespace ruriduziz
