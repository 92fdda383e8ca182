#pragma once

// Large schools for the benchmarks: the sample school made larger, and a wide made-up school.

#include "ruriduziz/model/project.h"

namespace ruriduziz {

// The sample school with its classes, teachers, rooms and lessons repeated `times` times under
// new names; the subjects are shared. Every copy is a school of its own, as large as the first.
Project scaled_sample(int times);

// A made-up school of `n` classes, `n` teachers and `n` rooms, each class with one two-hour
// lesson of its own teacher in its own room; with `placed`, every lesson stands somewhere on
// the week (clashes do not matter to the lists and files that these schools measure).
Project wide_school(int n, bool placed);

} // namespace ruriduziz
