#pragma once

// What the widget tests share: a prompter that answers boxes and file dialogs from a script and
// records what was asked, and a helper that answers a real modal widget from the event loop.

#include "ruriduziz/gui/common/prompter.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace ruriduziz::testing {

// Answers every box and file dialog from queues and keeps what it was shown. An empty answer
// queue answers boxes with -1 (left without a button) and file dialogs with "" (cancelled).
// Installed for its lifetime.
class ScriptedPrompter : public Prompter
{
public:
    ScriptedPrompter();
    ~ScriptedPrompter() override;

    int message(QWidget *parent, const Prompt &prompt) override;
    QString open_file(QWidget *parent, const QString &title, const QString &folder,
                      const QString &filter) override;
    QString save_file(QWidget *parent, const QString &title, const QString &path,
                      const QString &filter) override;

    // Answers a box by its button's text; a text the box does not have fails the test.
    void answer(const QString &button_text) { answers.append(button_text); }

    QStringList answers;    // button texts, in the order the boxes come
    QStringList files;      // paths for the file dialogs, in order
    QList<Prompt> shown;    // every box shown
    QStringList dialogs;    // "open <folder>" / "save <path>" for every file dialog shown

    // The last box's text, or "" when none was shown.
    QString last_text() const { return shown.isEmpty() ? QString() : shown.back().text; }
};

// Runs `act` on the next modal widget once it is shown, from the event loop: for code under
// test that opens a real dialog (QMessageBox, QDialog::exec).
void when_modal(std::function<void(QWidget *)> act);

} // namespace ruriduziz::testing
