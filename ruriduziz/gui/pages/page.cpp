/*
 * Builds the widgets shared by all pages: a card frame with its layout, labels, buttons and a
 * yes/no prompt. It also holds Page's constructor, which lays out the title and optional hint.
 */
#include "ruriduziz/gui/pages/page.h"

#include "ruriduziz/gui/common/prompter.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ruriduziz {

std::pair<QFrame *, QVBoxLayout *> card()
{
    auto *frame = new QFrame;
    frame->setObjectName(QStringLiteral("card"));
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(9);
    return {frame, layout};
}

QLabel *label(const QString &text, const QString &name)
{
    auto *l = new QLabel(text);
    if (!name.isEmpty())
        l->setObjectName(name);
    l->setWordWrap(true);
    return l;
}

QPushButton *button(const QString &text, const QString &name, std::function<void()> slot)
{
    auto *b = new QPushButton(text);
    if (!name.isEmpty())
        b->setObjectName(name);
    // The button is the connection's context, so the slot is dropped together with the button.
    if (slot)
        QObject::connect(b, &QPushButton::clicked, b, [slot = std::move(slot)] { slot(); });
    return b;
}

bool ask(QWidget *parent, const QString &title, const QString &text)
{
    const Prompt prompt{QMessageBox::NoIcon,
                        title,
                        text,
                        {{QStringLiteral("Evet"), QMessageBox::YesRole},
                         {QStringLiteral("Vazgeç"), QMessageBox::NoRole}}};
    // "Evet" is the first button given, index 0; any other result, such as "Vazgeç", counts as no.
    return prompter().message(parent, prompt) == 0;
}

Page::Page(Project *pr, const QString &title_text, const QString &hint_text) : pr(pr)
{
    setObjectName(QStringLiteral("page"));
    root = new QVBoxLayout(this);
    root->setContentsMargins(26, 20, 26, 20);
    root->setSpacing(10);
    root->addWidget(label(title_text, QStringLiteral("title")));
    if (!hint_text.isEmpty())
        root->addWidget(label(hint_text, QStringLiteral("hint")));
}

void Page::set_project(Project *project)
{
    // The project is swapped first, so refresh reads the new one.
    use_project(project);
    refresh();
}

} // namespace ruriduziz
