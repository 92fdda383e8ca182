#pragma once

// Step 5, the lesson distribution: a class on the left, its lessons in a table on the right,
// one row per lesson with a widget in every cell. Every edit goes straight into the project's
// own lesson record.
//
// The page keeps no project data of its own. The class list's items carry class ids and each
// table row the id of the lesson it shows, looked up in the project when the user acts: the
// table is redone inside the signal of a row widget, and a project may be replaced while the
// old rows still exist, so no widget may hold a record.

#include "ruriduziz/gui/pages/page.h"

#include <QComboBox>
#include <QStringList>

#include <utility>
#include <vector>

class QStandardItemModel;
class QLabel;
class QLineEdit;
class QListWidget;
class QTableWidget;

namespace ruriduziz {

// A choice of a lesson row: a text wider than the box ends in "…" instead of being cut.
class ChoiceBox : public QComboBox
{
    Q_OBJECT

public:
    using QComboBox::QComboBox;

    // The width that shows the current text whole; a long name may measure more than an int
    // can hold once added up.
    qint64 need() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Where the style draws the current text.
    QRect _field() const;
};

class LessonsPage : public Page
{
    Q_OBJECT

public:
    static const QStringList COLS;

    explicit LessonsPage(Project *pr);

    // Refills the class list keeping the current row number, and shows the current class from
    // its first row.
    void refresh() override;
    // The rows let go of the old project's lessons at once and stay for the next one's;
    // everything else is reloaded at the next refresh.
    void use_project(Project *pr) override;

    // The text of the class list line, the class having `hours` weekly hours: "5-A    35 / 35".
    QString _line(const SchoolClass &c, int hours) const;
    // The class of the list's current row, or nullptr (also when it is gone from the project).
    SchoolClass *_current() const;
    // Rewrites the state line and the current class's list line.
    void _update_state();
    // Sizes the three choice columns: like stretched sections they share the width that the
    // fixed columns leave, each at least as wide as the widest text its boxes show while there
    // is room; short of room they shrink alike, down to about ten letters, and then the table
    // scrolls sideways, so that no name is ever cut without a "…".
    void _fit_columns();

    // Shows the current class's lessons, one row each, from the first row when the class is
    // another than the one shown before. The rows' widgets are kept for as long as the page
    // lives: rows beyond the lessons are hidden and bound to no lesson, rows are added only when
    // a class has more lessons than any shown before, and every row in use is filled anew.
    void _show();

    // The entries (text, id) of a teacher choice: "— Seçilmedi —", then the teachers sorted
    // by name, by code point, each with its weekly hours ("Ayşe Kaya  (12)").
    std::vector<std::pair<QString, int>> _teacher_entries() const;
    // A teacher choice of a table row (slot 0: "Öğretmen", 1: "2. öğretmen").
    QComboBox *_teacher_combo(int row, int slot_index);

    // The handlers of the row widgets, by lesson id; a lesson that is gone is left alone.
    void _changed();
    void _set_subject(int lesson_id, int sid);
    void _suggest_teacher(Lesson &ls);
    void _set_teacher(int lesson_id, int slot, int tid);
    void _set_hours(int lesson_id, int value, QLineEdit *edit);
    void _set_split(int lesson_id, const QString &text, QLineEdit *edit);
    void _set_room(int lesson_id, int rid);
    void _remove(int lesson_id);

    // "+ Ders ekle" and "Başka sınıftan kopyala...".
    void _add();
    void _copy();

    QListWidget *classes;
    QLabel *state;
    QTableWidget *table;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Makes the widgets of a new table row; `_show` puts a lesson into them.
    void _make_row(int row);
    // The id of the lesson a table row shows, 0 for a row that is gone.
    int _lesson_at(int row) const;

    // The lesson id of each table row in use; the rows after them are hidden.
    std::vector<int> row_lessons_;
    // The class the table shows, 0 for none: another one starts at the first row.
    int shown_class_ = 0;
    // The entries of the subject, teacher and room boxes, shared by every row.
    QStandardItemModel *subjects_;
    QStandardItemModel *teachers_;
    QStandardItemModel *rooms_;
};

// The split field's look while its text cannot be used.
inline constexpr const char *BAD_SPLIT_STYLE = "border:1px solid #DC2626; background:#FDECEC";

} // namespace ruriduziz
