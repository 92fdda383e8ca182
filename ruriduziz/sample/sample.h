#pragma once

// The ready-made sample school and the ready-made subject lists of the data-entry pages.

#include "ruriduziz/model/project.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace ruriduziz {

// Subject names by school level, levels and names in their fixed order.
extern const std::vector<std::pair<QString, QStringList>> SETS;

// Subjects that belong early in the day, compared by the whole name.
extern const QSet<QString> MORNING;

// "Örnek Ortaokulu": 12 classes of 35 hours that fill a week of 5 days and 7 periods. The same
// project, ids included, on every call; no placements.
Project sample_project();

} // namespace ruriduziz
