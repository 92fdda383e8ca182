#pragma once

// The week both painted grids lay out: which days become columns and how many rows a day has.
// A damaged or half-edited school week (a day outside the week, the same day twice, no period
// or a negative count) must never index the day-name tables or divide by zero, so the grids
// read the week through these two and paint whatever is left, which may be nothing.

#include "ruriduziz/model/project.h"

#include <QSize>

#include <vector>

namespace ruriduziz {

// The school days as columns: ascending week indices, each once, only 0..6.
std::vector<int> shown_days(const Project &pr);

// The periods of a day as rows: the school's periods, 0 when it has none (or fewer).
int shown_periods(const Project &pr);

// Position of `day` in `days`, or -1.
int column_of(const std::vector<int> &days, int day);

// Where a grid's columns and rows lie, in widget coordinates, worked out afresh from the
// widget's size and the school week as it stands. Column i spans left + i*cw .. left + (i+1)*cw,
// row r spans top + r*ch .. top + (r+1)*ch; `strip` pixels at the right and the bottom belong
// to no cell. Without a project there are no columns and no rows.
struct WeekGeo
{
    std::vector<int> days; // the columns' week days
    int P = 0;             // rows
    double left = 0;       // width of the period-heading strip
    double top = 0;        // height of the day-heading strip
    double cw = 0;         // column width
    double ch = 0;         // row height
};
WeekGeo lay_out_week(const Project *pr, QSize size, double left, double top, double strip);

} // namespace ruriduziz
