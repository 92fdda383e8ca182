#pragma once

// Helpers of the workbook writer, private to the output library (its tests reach them too).

#include <QString>

#include <set>

namespace ruriduziz::detail {

// A sheet name that a spreadsheet program accepts and that no earlier sheet has, letter case
// aside: the characters a sheet name may not hold become "-", the name is cut to 28 code
// points ("Sayfa" when nothing is left), and " 2", " 3", ... is added while the name is taken.
// A suffix that would pass the 31-character limit shortens the name before it instead.
// `used` holds the lower-cased names taken so far and gains the result.
QString _sheet_name(const QString &name, std::set<QString> &used);

} // namespace ruriduziz::detail
