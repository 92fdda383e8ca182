#pragma once

// The sample school made larger, for the benchmarks.

#include "ruriduziz/model/project.h"

namespace ruriduziz {

// The sample school with its classes, teachers, rooms and lessons repeated `times` times under
// new names; the subjects are shared. Every copy is a school of its own, as large as the first.
Project scaled_sample(int times);

} // namespace ruriduziz
