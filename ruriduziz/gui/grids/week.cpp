/*
 * Works out which week days and how many periods the painted grids show, and where each column and
 * row falls inside a widget. Every value is cleaned first, so the sizes never divide by zero.
 */
#include "ruriduziz/gui/grids/week.h"

#include <algorithm>

namespace ruriduziz {

std::vector<int> shown_days(const Project &pr)
{
    std::vector<int> days = pr.active_days();
    // Only indices 0..6 stay. Then repeats that sit next to each other collapse: {1, 1, 2, 9}
    // becomes {1, 2}.
    std::erase_if(days, [](int d) { return d < 0 || d > 6; });
    days.erase(std::unique(days.begin(), days.end()), days.end());
    return days;
}

int shown_periods(const Project &pr)
{
    return std::max(0, pr.school.periods);
}

int column_of(const std::vector<int> &days, int day)
{
    const auto it = std::find(days.begin(), days.end(), day);
    return it == days.end() ? -1 : int(it - days.begin());
}

WeekGeo lay_out_week(const Project *pr, QSize size, double left, double top, double strip)
{
    WeekGeo g;
    if (pr) {
        g.days = shown_days(*pr);
        g.P = shown_periods(*pr);
    }
    g.left = left;
    g.top = top;
    // The max(1, …) keeps an empty week from dividing by zero. Example: width 800, left 60, strip
    // 10 and five days give cw 146.
    g.cw = (size.width() - left - strip) / std::max<double>(1, double(g.days.size()));
    g.ch = (size.height() - top - strip) / std::max(1, g.P);
    return g;
}

} // namespace ruriduziz
