#include "ruriduziz/solver/random.h"

#include <algorithm>
#include <numeric>

namespace ruriduziz {

namespace {

std::mt19937 seeded(std::optional<std::int64_t> seed)
{
    if (!seed) {
        std::random_device source;
        std::seed_seq seq{source(), source(), source(), source()};
        return std::mt19937(seq);
    }
    // Both halves of the seed take part, so seeds that differ only in the high bits differ.
    const auto value = std::uint64_t(*seed);
    std::seed_seq seq{std::uint32_t(value), std::uint32_t(value >> 32)};
    return std::mt19937(seq);
}

} // namespace

Random::Random(std::optional<std::int64_t> seed) : gen_(seeded(seed)) {}

double Random::uniform()
{
    const std::uint64_t a = gen_() >> 5; // 27 bits
    const std::uint64_t b = gen_() >> 6; // 26 bits
    return double((a << 26) | b) / double(std::uint64_t(1) << 53);
}

std::size_t Random::below(std::size_t n)
{
    // Rejection keeps every value equally likely: the raw values past the last whole multiple
    // of n would favour the small results.
    constexpr std::uint64_t range = std::uint64_t(1) << 32;
    const std::uint64_t limit = range - range % n;
    std::uint64_t x;
    do {
        x = gen_();
    } while (x >= limit);
    return std::size_t(x % n);
}

void Random::sample(std::size_t n, std::size_t k, std::vector<int> &out)
{
    out.clear();
    if (k * 2 > n) {
        // A large share of a short list: a partial Fisher-Yates shuffle.
        scratch_.resize(n);
        std::iota(scratch_.begin(), scratch_.end(), 0);
        for (std::size_t i = 0; i < k; ++i) {
            const std::size_t j = i + below(n - i);
            std::swap(scratch_[i], scratch_[j]);
            out.push_back(scratch_[i]);
        }
        return;
    }
    // A few of a long list: draw and redraw repeats, which stays cheap as at most half of the
    // numbers are ever taken and k is small.
    while (out.size() < k) {
        const int x = int(below(n));
        if (std::find(out.begin(), out.end(), x) == out.end())
            out.push_back(x);
    }
}

} // namespace ruriduziz
