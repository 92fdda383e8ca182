#pragma once

// A list on the left, what is selected on the right: the common base of the classes, teachers
// and subjects steps. The left card holds an add field, "Ekle" and the list; the right card
// shows the current record and is enabled exactly while there is one.
//
// The current record is kept by id and looked up in the project whenever it is used, so the
// page never holds a record of a project that has been replaced or a record that is gone.

#include "ruriduziz/gui/pages/page.h"

class QFrame;
class QHBoxLayout;
class QLineEdit;
class QListWidget;

namespace ruriduziz {

class ListDetailPage : public Page
{
    Q_OBJECT

public:
    ListDetailPage(Project *pr, const QString &title_text, const QString &hint_text,
                   const QString &add_hint);

    // Refills the list from the project and keeps the current row by position: the same row
    // number when it still exists, the last row when the list got shorter, the first when no
    // row was current.
    void refresh() override;
    // Rewrites the current row's text after the current record changed.
    void refresh_line();

    // The id of the current record, 0 when there is none.
    int current_id() const { return current_id_; }

    QHBoxLayout *body;
    QVBoxLayout *left;
    QLineEdit *add_edit;
    QListWidget *list;
    QFrame *right_card;
    QVBoxLayout *right;

protected:
    // The rows: how many, which record each is, and its text. The weekly hours a row may show
    // come from sums made once for the whole list.
    virtual int row_count() const = 0;
    virtual int row_id(int row) const = 0;
    virtual QString row_text(int row, const HourSums &hours) const = 0;
    // Turns the trimmed text of the add field into records of the project.
    virtual void add_names(const QString &text) = 0;
    // Fills the detail widgets from the current record, or clears them when there is none.
    virtual void show_current() = 0;

    void _selected(int row);
    void _add();

private:
    int current_id_ = 0;
};

// The list page of one kind of record, T being SchoolClass, Teacher, Subject or Room.
template <typename T>
class RecordListPage : public ListDetailPage
{
public:
    using ListDetailPage::ListDetailPage;

protected:
    // The project's own list that the page shows.
    virtual RecordList<T> &items() const = 0;
    // The text of a row; the record's name unless a page says otherwise.
    virtual QString line(const T &item, const HourSums &) const { return item.name; }

    // The project's current record, or nullptr.
    T *current() const
    {
        if (current_id() == 0)
            return nullptr;
        for (T &item : items())
            if (item.id == current_id())
                return &item;
        return nullptr;
    }

    int row_count() const override { return int(items().size()); }
    int row_id(int row) const override { return items()[std::size_t(row)].id; }
    QString row_text(int row, const HourSums &hours) const override
    {
        return line(items()[std::size_t(row)], hours);
    }
};

} // namespace ruriduziz
