#pragma once

// Small fixtures shared by the test programs.

#include "ruriduziz/model.h"

#include <QString>

namespace ruriduziz::testing {

// An empty school of the given week: school days as week-day indices, periods a day.
Project week(std::vector<int> days = {0, 1, 2, 3, 4}, int periods = 8);

// A school with one class, one subject and one teacher, ready for lessons:
// ids 1 (subject "Matematik"), 2 (class "5-A"), 3 (teacher "Ali Veli").
Project one_class(std::vector<int> days = {0, 1, 2, 3, 4}, int periods = 8);

// one_class() and more, for the board and the week views: ids 4 (teacher "Ayşe Kaya"),
// 5 (room "Spor salonu"), 6 (class "6-B"), 7 (subject "Fen Bilimleri"), 8 (teacher "Can Demir"),
// 9 (room "Bilişim sınıfı").
Project two_classes(std::vector<int> days = {0, 1, 2, 3, 4}, int periods = 8);

// A folder of the test data that belongs to the tests (golden files and the like).
QString data_path(const QString &name);

} // namespace ruriduziz::testing
