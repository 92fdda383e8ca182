#pragma once

// The one way the window asks the user something or tells them something in a box: message
// boxes and file dialogs. The window never opens these itself, so that tests can answer them
// through a prompter of their own and the program's behaviour after each answer can be checked.

#include <QList>
#include <QMessageBox>
#include <QPair>
#include <QString>

class QWidget;

namespace ruriduziz {

struct Prompt
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    // The buttons in order, each with its role. None: the box has Qt's standard "OK" button.
    QList<QPair<QString, QMessageBox::ButtonRole>> buttons = {};
    // Names typed by users end up in these texts, so they are plain unless a box is built
    // from markup of the program's own.
    Qt::TextFormat format = Qt::PlainText;
};

class Prompter
{
public:
    virtual ~Prompter();

    // Shows the box modally. The index of the clicked button among `prompt.buttons`, or -1
    // when the box was left another way (Escape or the close button answer like the box's
    // reject/no button when it has exactly one, as Qt does). A box without buttons gives 0.
    virtual int message(QWidget *parent, const Prompt &prompt);

    // File dialogs: the chosen path, or empty when the user cancelled.
    virtual QString open_file(QWidget *parent, const QString &title, const QString &folder,
                              const QString &filter);
    virtual QString save_file(QWidget *parent, const QString &title, const QString &path,
                              const QString &filter);
};

// The prompter in force: by default one that shows real boxes and dialogs.
Prompter &prompter();

// Puts `p` in force (it stays owned by the caller); nullptr restores the default.
void set_prompter(Prompter *p);

// The common boxes with Qt's standard "OK" button.
void inform(QWidget *parent, const QString &title, const QString &text);
void warn(QWidget *parent, const QString &title, const QString &text);
void fail(QWidget *parent, const QString &title, const QString &text);

} // namespace ruriduziz
