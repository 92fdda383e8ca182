#pragma once

// What the timetable page's status card says about a timetable: coloured summary lines and the
// rows of the blocks still without a place.

#include "ruriduziz/board/board.h"
#include "ruriduziz/model/project.h"

#include <QString>

namespace ruriduziz {

// "Henüz program oluşturulmadı." before anything is placed; otherwise the summary lines as
// rich text joined by "<br>": unplaced hours, clashes, class holes, teacher gaps, then the
// soft shortcomings that occur.
QString status_text(const Project &pr, const Quality &q);

// "9-A · Matematik (2 saat)" for a block without a place. A class or subject that a damaged
// file no longer holds shows as "?".
QString unplaced_text(const Project &pr, const Lesson &ls, int index);

} // namespace ruriduziz
