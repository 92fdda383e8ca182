#pragma once

// Step 4, the subjects and the special rooms: subjects added by hand or from a ready-made list
// of a school level, each with a short name that follows the name until the user gives one of
// their own, a colour and the wish for morning hours; rooms of which the school has only one.
// The detail card holds the rooms too, so it stays usable while no subject is selected.

#include "ruriduziz/gui/pages/data_list_page.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace ruriduziz {

class SubjectsPage : public DataListPage<Subject>
{
    Q_OBJECT

public:
    explicit SubjectsPage(Project *pr);

    // The subjects as the base refreshes them, then the rooms.
    void refresh() override;

    QComboBox *preset;
    QLineEdit *name;
    QLineEdit *short_name;
    QPushButton *color;
    QCheckBox *morning;
    QLineEdit *room_edit;
    QListWidget *rooms;

protected:
    RecordList<Subject> &items() const override { return pr->subjects; }
    void add_names(const QString &text) override;
    void show_current() override;

private:
    void _save();
    void _color();
    void _preset();
    void _delete();
    void _add_room();
    void _del_room();

    bool _loading = false;
};

} // namespace ruriduziz
