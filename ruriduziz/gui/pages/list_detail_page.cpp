/*
 * Builds the shared list/detail frame: a fixed-width left card with an add field, an "Ekle" button
 * and the list, and a stretching right card for the detail. Every row change goes through
 * _selected, which stores the row's record id and lets show_current fill the right card. refresh
 * and _add rebuild the list from the project through the subclass's row_count, row_id and
 * row_text.
 */
#include "ruriduziz/gui/pages/list_detail_page.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>

namespace ruriduziz {

ListDetailPage::ListDetailPage(Project *pr, const QString &title_text, const QString &hint_text,
                               const QString &add_hint)
    : Page(pr, title_text, hint_text)
{
    body = new QHBoxLayout;
    body->setSpacing(14);
    root->addLayout(body, 1);

    auto [left_card, left_layout] = card();
    left_card->setFixedWidth(330);
    left = left_layout;

    auto *add_row = new QHBoxLayout;
    add_edit = new QLineEdit;
    add_edit->setPlaceholderText(add_hint);
    connect(add_edit, &QLineEdit::returnPressed, this, &ListDetailPage::_add);
    add_row->addWidget(add_edit, 1);
    add_row->addWidget(button(QStringLiteral("Ekle"), {}, [this] { _add(); }));
    left->addLayout(add_row);

    list = new QListWidget;
    connect(list, &QListWidget::currentRowChanged, this, &ListDetailPage::_selected);
    left->addWidget(list, 1);
    body->addWidget(left_card);

    auto [frame, layout] = card();
    right_card = frame;
    right = layout;
    body->addWidget(right_card, 1);
}

void ListDetailPage::refresh()
{
    const int row = list->currentRow();
    {
        // Silences currentRowChanged while the list is emptied and refilled, so _selected runs
        // once, below, and not once per intermediate row.
        const QSignalBlocker blocker(list);
        list->clear();
        const HourSums hours = pr->hour_sums();
        const int n = row_count();
        for (int i = 0; i < n; ++i)
            list->addItem(row_text(i, hours));
    }
    // Clamps the old row: -1 becomes 0, and row 5 of a list now 3 long becomes 2; an empty list
    // gives min(0, -1) = -1, no current row.
    list->setCurrentRow(std::min(std::max(row, 0), list->count() - 1));
    // Called directly because setCurrentRow emits nothing when the row number is unchanged; with
    // no row, current_id_ becomes 0 and the right card is disabled.
    _selected(list->currentRow());
}

void ListDetailPage::refresh_line()
{
    const int r = list->currentRow();
    // Rewrites nothing unless the current row still shows the record kept by id.
    if (r < 0 || current_id_ == 0 || r >= row_count() || row_id(r) != current_id_)
        return;
    list->item(r)->setText(row_text(r, pr->hour_sums()));
}

void ListDetailPage::_selected(int row)
{
    current_id_ = (row >= 0 && row < row_count()) ? row_id(row) : 0;
    right_card->setEnabled(current_id_ != 0);
    show_current();
}

void ListDetailPage::_add()
{
    const QString text = add_edit->text().trimmed();
    if (text.isEmpty())
        return;
    add_names(text);
    add_edit->clear();
    refresh();
    // Not blocked, so a changed row reaches _selected through the signal.
    list->setCurrentRow(list->count() - 1);
    emit edited();
}

} // namespace ruriduziz
