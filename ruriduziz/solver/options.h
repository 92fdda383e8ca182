#pragma once

// What a caller asks of the solver and what it gets back. Both records cross threads in the
// application (the worker builds the Options, the GUI thread receives the Result), so they are
// plain values that own everything they hold: no pointer into the project that was solved.

#include "ruriduziz/model/records.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace ruriduziz {

struct Options
{
    double seconds = 30.0;              // time budget; a run uses at least half a second
    bool reduce_gaps = true;            // false: teachers' free periods cost nothing
    bool morning = true;                // false: no block is treated as a morning block
    std::optional<std::int64_t> seed{}; // none: an unpredictable seed

    friend bool operator==(const Options &, const Options &) = default;
};

// One block of a lesson, named by ids so that it stays meaningful after the solved copy of the
// project is gone.
struct BlockRef
{
    int lesson_id = 0;
    int index = 0;

    friend bool operator==(const BlockRef &, const BlockRef &) = default;
};

struct Result
{
    std::vector<Placement> placements; // one per block that has a position, in block order
    int unplaced = 0;                  // blocks without a position, impossible ones included
    std::vector<BlockRef> impossible;  // blocks without any allowed start, in block order
    double seconds = 0.0;              // elapsed on the monotonic clock
    bool stopped = false;              // the stop callback's answer when the result was built

    friend bool operator==(const Result &, const Result &) = default;
};

// Both callbacks run on the solver's thread. `Progress` gets a fraction 0..1 and a line for the
// user; `Stop` answers true when the caller wants the run to end early, and whatever flag it
// reads must be safe to read while another thread sets it.
using Progress = std::function<void(double fraction, const QString &text)>;
using Stop = std::function<bool()>;

} // namespace ruriduziz
