#pragma once

// The frame every step page stands in, and the four widget helpers that every screen of the
// window uses. A page writes each change into the project the moment the user makes it and
// then emits `edited`; `refresh` reloads it from the project whenever its step is shown.

#include "ruriduziz/model/project.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <utility>

class QFrame;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace ruriduziz {

// A white panel ("card") and the vertical layout installed on it.
std::pair<QFrame *, QVBoxLayout *> card();

// A word-wrapped label; `name`, when given, is its object name for the style sheet. The text
// format is detected, so markup of the program's own shows as rich text: escape any name a
// user typed (QString::toHtmlEscaped) before it goes into such a text.
QLabel *label(const QString &text, const QString &name = {});

// A push button; `name` and `slot` are applied only when given.
QPushButton *button(const QString &text, const QString &name = {},
                    std::function<void()> slot = {});

// A yes/no question with the buttons "Evet" and "Vazgeç": true only when "Evet" closed it.
bool ask(QWidget *parent, const QString &title, const QString &text);

class Page : public QWidget
{
    Q_OBJECT

public:
    // The page's own title and hint are shown from the moment it exists; no hint label is
    // made for an empty hint.
    Page(Project *pr, const QString &title_text, const QString &hint_text = {});

    // Reloads everything the page shows from `pr`. Loading is no change: it emits no `edited`.
    virtual void refresh() {}

    // Points the page at another project and reloads it.
    void set_project(Project *pr);

    // Points the page at another project without reloading it, before the old one is
    // destroyed. A page that keeps data derived from the project (a board, a week's items)
    // drops it here; everything else is read again at the next `refresh`.
    virtual void use_project(Project *pr) { this->pr = pr; }

    // The open project, owned by the main window.
    Project *pr;
    // The page's own vertical layout; subclasses append their rows to it.
    QVBoxLayout *root;

signals:
    void edited();
};

} // namespace ruriduziz
