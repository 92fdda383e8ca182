#pragma once

// Step 1, the school: the texts the printouts carry and the school week, with the clock times
// of the periods that follow from it. Every change writes the whole school record from the
// widgets, drops the placements the new week no longer holds, and is reported as one edit.

#include "ruriduziz/gui/pages/page.h"

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace ruriduziz {

class SchoolPage : public Page
{
    Q_OBJECT

public:
    explicit SchoolPage(Project *pr);

    // Loads every widget from the school; writes nothing back and emits no `edited`.
    void refresh() override;

    QLineEdit *name;
    QLineEdit *year;
    QLineEdit *principal;
    QLineEdit *date;
    QLineEdit *start;
    // Indexed by week day, 0 = Monday, whichever days the school teaches on.
    std::array<QCheckBox *, 7> day_boxes{};
    QSpinBox *periods;
    QSpinBox *lesson;
    QSpinBox *brk;
    QSpinBox *lunch_after;
    QSpinBox *lunch;
    QLabel *times;

private:
    QSpinBox *_spin(int lo, int hi, const QString &suffix = {});
    void _show_times();
    void _save();

    bool _loading = false;
};

} // namespace ruriduziz
