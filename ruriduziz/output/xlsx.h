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
// The characters that XML 1.0 cannot hold (C0 controls but tab, line feed and carriage return,
// lone surrogates, U+FFFE and U+FFFF) are removed first, as from every text of the workbook.
QString _sheet_name(const QString &name, std::set<QString> &used);

// The text without the characters that XML 1.0 cannot hold, as UTF-8 for the XLSX library.
// A NUL is one of them, so no text is ever cut short at one.
QByteArray _xml_text(const QString &text);

} // namespace ruriduziz::detail
