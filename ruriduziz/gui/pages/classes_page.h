#pragma once

// Step 2, the classes: added by name or generated as levels × sections, renamed, given the
// hours in which they get no lesson, and deleted with their lessons.

#include "ruriduziz/gui/pages/data_list_page.h"

class QLineEdit;

namespace ruriduziz {

class ClosedGrid;

class ClassesPage : public DataListPage<SchoolClass>
{
    Q_OBJECT

public:
    explicit ClassesPage(Project *pr);

    void use_project(Project *pr) override;

    QLineEdit *name;
    ClosedGrid *grid;

protected:
    RecordList<SchoolClass> &items() const override { return pr->classes; }
    QString line(const SchoolClass &c, const HourSums &hours) const override;
    void add_names(const QString &text) override;
    void show_current() override;

private:
    void _rename(const QString &t);
    void _generate();
    void _apply_all();
    void _delete();
};

} // namespace ruriduziz
