#pragma once

// Step 3, the teachers: added by name or pasted from a spreadsheet, with branch, a short name
// that follows the initials of the name until the user gives one of their own, a daily limit,
// wished free days and the hours in which the teacher cannot come.

#include "ruriduziz/gui/pages/data_list_page.h"

class QLabel;
class QLineEdit;
class QSpinBox;

namespace ruriduziz {

class ClosedGrid;

class TeachersPage : public DataListPage<Teacher>
{
    Q_OBJECT

public:
    explicit TeachersPage(Project *pr);

    void use_project(Project *pr) override;

    QLineEdit *name;
    QLineEdit *branch;
    QLineEdit *short_name;
    QSpinBox *max_day;
    QSpinBox *free;
    ClosedGrid *grid;
    QLabel *summary;

protected:
    RecordList<Teacher> &items() const override { return pr->teachers; }
    QString line(const Teacher &t, const HourSums &hours) const override;
    void add_names(const QString &text) override;
    void show_current() override;

private:
    void _save();
    void _bulk();
    void _delete();

    bool _loading = false;
};

} // namespace ruriduziz
