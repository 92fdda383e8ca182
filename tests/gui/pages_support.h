#pragma once

// What the tests of the data-entry steps share: acting on widgets the way a user does.

#include <QAbstractButton>
#include <QHash>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <algorithm>

namespace ruriduziz::testing {

// Replaces a line edit's text as a user does (select everything, then type), so that every
// keystroke reaches the page as an edit.
inline void retype(QLineEdit *edit, const QString &text)
{
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
    else
        QTest::keyClicks(edit, text);
}

// Runs steps of the form "field=text", each retyping the named field; returns the number of
// keys pressed, each of which is one edit.
inline int retype_steps(const QStringList &steps, const QHash<QString, QLineEdit *> &fields)
{
    int keys = 0;
    for (const QString &step : steps) {
        const QString text = step.section(QLatin1Char('='), 1);
        retype(fields.value(step.section(QLatin1Char('='), 0, 0)), text);
        keys += std::max(1, int(text.size()));
    }
    return keys;
}

// Lays the widget out at the window's smallest page size and shows it, so that painted
// widgets inside it have their real geometry.
inline bool show_at_size(QWidget *w)
{
    w->resize(1080 - 232, 660);
    w->show();
    return QTest::qWaitForWindowExposed(w);
}

// Clicks the button with this text inside `root`; fails the test when there is none.
inline bool click_button(QWidget *root, const QString &text)
{
    for (QAbstractButton *b : root->findChildren<QAbstractButton *>())
        if (b->text() == text) {
            b->click();
            return true;
        }
    return false;
}

// Presses and releases the left button over a cell of a closed-hours grid: column `col` of the
// shown days, period `row`.
template <typename Grid> void click_cell(Grid *grid, int col, int row)
{
    const auto g = grid->_geo();
    const QPoint at(int(g.left + (col + 0.5) * g.cw), int(g.top + (row + 0.5) * g.ch));
    QTest::mouseClick(grid, Qt::LeftButton, {}, at);
}

} // namespace ruriduziz::testing
