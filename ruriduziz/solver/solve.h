#pragma once

// The timetable solver's one entry.

#include "ruriduziz/model/project.h"
#include "ruriduziz/solver/options.h"

namespace ruriduziz {

// Places every lesson block of `pr` on the school week within the options' time budget and
// returns the placements; `pr` itself is never changed. Runs wholly on the calling thread.
// A week that the solver's tables cannot hold (more than MAX_PERIODS periods, a negative
// count, a day outside 0..6 or named twice) is refused with an Error before any work starts.
// An error thrown by a callback ends the run and reaches the caller.
Result solve(const Project &pr, const Options &options = {}, const Progress &progress = {},
             const Stop &stop = {});

} // namespace ruriduziz
