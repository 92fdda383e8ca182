/*
 * Stands in for the program's message boxes and file dialogs so widget tests run without a person
 * at the screen, and answers real modal dialogs from the event loop. A ScriptedPrompter becomes
 * the installed prompter when it is built and removes itself when it is destroyed. Each box or
 * file dialog is recorded, then answered from the front of its queue. when_modal keeps checking
 * for a modal widget until one is active, then acts on it once.
 */
#include "gui_support.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace ruriduziz::testing {

ScriptedPrompter::ScriptedPrompter()
{
    set_prompter(this);
}

ScriptedPrompter::~ScriptedPrompter()
{
    set_prompter(nullptr);
}

int ScriptedPrompter::message(QWidget *, const Prompt &prompt)
{
    shown.append(prompt);
    // With no answer left, a box without buttons returns 0 and a box with buttons returns -1.
    if (answers.isEmpty())
        return prompt.buttons.isEmpty() ? 0 : -1;
    // Answers are used in order, one per box: the third box shown gets the third answer.
    const QString text = answers.takeFirst();
    for (int i = 0; i < prompt.buttons.size(); ++i)
        if (prompt.buttons[i].first == text)
            return i;
    // A box with no buttons of its own accepts the answer "OK" as its only choice, index 0.
    if (prompt.buttons.isEmpty() && text == QStringLiteral("OK"))
        return 0;
    // qFail records the failure but does not leave this function, so the box is still given -1 as
    // its result.
    QTest::qFail(qPrintable(QStringLiteral("no button \"%1\" in the box \"%2\"")
                                .arg(text, prompt.text)),
                 __FILE__, __LINE__);
    return -1;
}

QString ScriptedPrompter::open_file(QWidget *, const QString &, const QString &folder,
                                    const QString &)
{
    dialogs.append(QStringLiteral("open ") + folder);
    return files.isEmpty() ? QString() : files.takeFirst();
}

QString ScriptedPrompter::save_file(QWidget *, const QString &, const QString &path,
                                    const QString &)
{
    dialogs.append(QStringLiteral("save ") + path);
    return files.isEmpty() ? QString() : files.takeFirst();
}

void when_modal(std::function<void(QWidget *)> act)
{
    // Polls instead of waiting a fixed time: the dialog appears once the code under test has
    // entered its own event loop.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act = std::move(act)] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            timer->stop();
            // deleteLater rather than delete, because this lambda is running inside the timer's
            // own timeout signal.
            timer->deleteLater();
            act(w);
        }
    });
    timer->start();
}

} // namespace ruriduziz::testing
