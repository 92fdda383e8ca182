#pragma once

// The run's random draws and its clock. Every random choice of a run comes from one seeded
// MT19937; the draws are made from its raw 32-bit output by our own arithmetic (not by the
// standard distributions, whose results differ between libraries), so one seed yields one
// sequence of draws everywhere.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

namespace ruriduziz {

class Random
{
public:
    // No seed: one from the system's unpredictable source, so two runs differ.
    explicit Random(std::optional<std::int64_t> seed);

    // Uniform in [0, 1), with 53 random bits.
    double uniform();

    // Uniform in 0 .. n - 1; n must be positive.
    std::size_t below(std::size_t n);

    // One element of a non-empty list, uniformly.
    template <typename T> const T &choice(const std::vector<T> &items)
    {
        return items[below(items.size())];
    }

    // k distinct numbers of 0 .. n - 1 (k <= n) in the order drawn, written to `out`. Every
    // ordered selection is equally likely.
    void sample(std::size_t n, std::size_t k, std::vector<int> &out);

private:
    std::mt19937 gen_;
    std::vector<int> scratch_;
};

// The monotonic clock in seconds; wall-clock time is never used, so a clock change during a
// run cannot stretch or cut its budget.
inline double clock_seconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

} // namespace ruriduziz
