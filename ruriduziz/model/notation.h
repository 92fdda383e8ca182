#pragma once

// Block notation ("2+2+1") and the short forms of names. Texts are sequences of code points:
// every length and cut below counts code points, never UTF-16 units.

#include "ruriduziz/model/records.h"

#include <optional>
#include <vector>

namespace ruriduziz {

// The usual split of a lesson's weekly hours: blocks of two, then one when odd.
QString default_split(int hours);

// The block lengths of a typed split, in the order written, or nothing when the text does not
// fit `hours` and a day of `periods` periods.
std::optional<std::vector<int>> parse_split(const QString &text, int hours,
                                            int periods = MAX_PERIODS);

// A teacher's short name: the first characters of the words, upper-cased, at most three.
QString initials(const QString &name);

// A subject's short name: "Mat" for one word, "DKVA" for several.
QString make_short(const QString &name);

// Upper-casing by the Turkish rule for the dotted and dotless i.
QString tr_upper(const QString &text);

// A whole decimal number as the user may type it: blanks around it, an optional sign, digits
// of any script with single underscores between them. Nothing when the text is not one.
std::optional<long long> parse_whole_number(const QString &text);

} // namespace ruriduziz
