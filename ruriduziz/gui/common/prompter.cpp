/*
 * Routes every message box and file dialog through one replaceable Prompter. `prompter()` returns
 * the one put in force with `set_prompter`, or else a function-local default that shows real Qt
 * boxes. `inform`, `warn` and `fail` build a Prompt with no buttons and go through whichever
 * prompter is in force, so a test prompter answers them too.
 */
#include "ruriduziz/gui/common/prompter.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QPushButton>

namespace ruriduziz {

namespace {

Prompter &default_prompter()
{
    // Built on first use and kept until the program exits; `set_prompter` never replaces it, it
    // only points around it.
    static Prompter p;
    return p;
}

// Null means the default is in force; the prompter it points to stays the caller's.
Prompter *current = nullptr;

void box(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text)
{
    prompter().message(parent, Prompt{icon, title, text});
}

} // namespace

Prompter::~Prompter() = default;

int Prompter::message(QWidget *parent, const Prompt &prompt)
{
    QMessageBox box(parent);
    box.setIcon(prompt.icon);
    box.setWindowTitle(prompt.title);
    box.setTextFormat(prompt.format);
    box.setText(prompt.text);
    QList<QAbstractButton *> buttons;
    // Each added button is kept in order, so the clicked one can be mapped back to its index in
    // `prompt.buttons`.
    for (const auto &[text, role] : prompt.buttons)
        buttons.append(box.addButton(text, role));
    // With no buttons given, Qt's OK button is added, and the answer is 0 however the box was
    // closed.
    if (buttons.isEmpty())
        box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    if (buttons.isEmpty())
        return 0;
    // `indexOf` yields -1 when the clicked button is not one of the added ones.
    return int(buttons.indexOf(box.clickedButton()));
}

QString Prompter::open_file(QWidget *parent, const QString &title, const QString &folder,
                            const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, title, folder, filter);
}

QString Prompter::save_file(QWidget *parent, const QString &title, const QString &path,
                            const QString &filter)
{
    return QFileDialog::getSaveFileName(parent, title, path, filter);
}

Prompter &prompter()
{
    return current ? *current : default_prompter();
}

void set_prompter(Prompter *p)
{
    current = p;
}

void inform(QWidget *parent, const QString &title, const QString &text)
{
    box(parent, QMessageBox::Information, title, text);
}

void warn(QWidget *parent, const QString &title, const QString &text)
{
    box(parent, QMessageBox::Warning, title, text);
}

void fail(QWidget *parent, const QString &title, const QString &text)
{
    box(parent, QMessageBox::Critical, title, text);
}

} // namespace ruriduziz
