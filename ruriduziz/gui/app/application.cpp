#include "ruriduziz/gui/app/application.h"

#include "ruriduziz/gui/common/prompter.h"
#include "ruriduziz/model/records.h"

#include <QTimer>

#include <cstdio>
#include <exception>

namespace ruriduziz {

QString failure_box_text(const std::exception &e)
{
    if (dynamic_cast<const Error *>(&e))
        return message_of(e);
    return QStringLiteral("Beklenmeyen bir hata oluştu.\n\n") + message_of(e);
}

Application::Application(int &argc, char **argv) : QApplication(argc, argv) {}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        _report(failure_box_text(e));
    }
    return false;
}

void Application::_report(const QString &text)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
    if (showing_ || !pending_.isEmpty())
        return;
    pending_ = text;
    // The box opens once the failed handler is left: a modal box inside a paint or a layout
    // handler would run its own event loop in the middle of that handler.
    QTimer::singleShot(0, this, &Application::_show_report);
}

void Application::_show_report()
{
    const QString text = std::exchange(pending_, QString());
    showing_ = true;
    fail(activeWindow(), QStringLiteral("Hata"), text);
    showing_ = false;
}

} // namespace ruriduziz
