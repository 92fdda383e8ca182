#pragma once

// What the tests of the data-entry steps share: acting on widgets the way a user does.

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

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
