#pragma once

// The application object with the program's one catch boundary. An exception that leaves a
// slot or an event handler would end the program and lose the user's work; here it becomes a
// line on stderr and a Turkish message box, and the event loop goes on.

#include <QApplication>

#include <exception>

namespace ruriduziz {

// The text of the box for a failure that no handler expected: an Error's own Turkish message,
// any other exception under a Turkish sentence.
QString failure_box_text(const std::exception &e);

class Application : public QApplication
{
    Q_OBJECT

public:
    Application(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

private:
    void _report(const QString &text);
    void _show_report();

    // The one report waiting for its box, and whether a box is on screen: failures that come
    // while one is pending or shown (a paint handler failing again under the box) go to
    // stderr only, so a repeating failure cannot pile up boxes.
    QString pending_;
    bool showing_ = false;
};

} // namespace ruriduziz
