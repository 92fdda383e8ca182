#pragma once

// An independent checker of a timetable against the hard rules, written from the model alone
// so that it does not share a mistake with the code it checks.

#include "ruriduziz/model.h"

#include <QStringList>

#include <vector>

namespace ruriduziz::testing {

// The problems of `placements` as a timetable of `pr`, one line each; empty when there is none.
// Checked: every placement names a lesson and one of its blocks, and every block is placed at
// most once; a block lies on a school day and inside the day; no class, teacher or room is in
// two places at once; no closed hour of the class, a teacher or the room is used; and locks are
// kept: every locked placement of `pr` that still fits (its lesson and class exist, its day is
// a school day, its span lies inside the day and avoids closed hours) comes back at the same
// place and locked, unless it is absent because it meets another lock that was kept; and no
// placement is locked that was not locked in `pr`.
QStringList check_timetable(const Project &pr, const std::vector<Placement> &placements);

} // namespace ruriduziz::testing
