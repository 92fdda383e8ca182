#pragma once

// The text of one cell of a master list, shared by the PDF and the workbook so that both lists
// read alike: the class for a teacher's row; for a class's row the subject's short name over
// the teachers' short names.

#include "ruriduziz/views/views.h"

namespace ruriduziz::detail {

inline QString master_text(const Weeks &weeks, const QString &kind, const Item &item)
{
    if (kind == QLatin1String("t"))
        return item.main;
    const Subject *subject = weeks.subject(item.lesson->subject_id);
    return (subject ? subject->short_name : QString()) + QLatin1Char('\n') +
           weeks.teacher_shorts(*item.lesson);
}

} // namespace ruriduziz::detail
