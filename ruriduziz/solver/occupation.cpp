// The occupation primitives: the only code that changes `mask`, `grid` and a block's `pos`,
// and they change the three together. Bit q of mask[r][d] is set exactly when grid[r][d][q]
// names the block whose span covers period q of day position d on resource r.
//
// _fits and _clashes do not look at closed periods or the end of the day: callers pass only
// domain positions, which respect both. _place tests nothing.

#include "ruriduziz/solver/state.h"

#include <algorithm>

namespace ruriduziz {

std::vector<Pos> Solver::_domain(const Block &b) const
{
    std::vector<Pos> out;
    for (int d = 0; d < D; ++d)
        for (int p = 0; p + b.length <= P; ++p) {
            const Mask m = span_mask(b.length, p);
            const bool open = std::none_of(b.res.begin(), b.res.end(), [&](int r) {
                return closed[std::size_t(r)][std::size_t(d)] & m;
            });
            if (open)
                out.push_back({d, p});
        }
    return out;
}

void Solver::_place(int i, Pos at)
{
    Block &b = blocks[std::size_t(i)];
    const Mask m = span_mask(b.length, at.period);
    for (int r : b.res) {
        mask[std::size_t(r)][std::size_t(at.day)] |= m;
        auto &row = grid[std::size_t(r)][std::size_t(at.day)];
        std::fill_n(row.begin() + at.period, b.length, i);
    }
    b.pos = at;
}

void Solver::_lift(int i)
{
    Block &b = blocks[std::size_t(i)];
    const Pos at = *b.pos;
    const Mask m = span_mask(b.length, at.period);
    for (int r : b.res) {
        mask[std::size_t(r)][std::size_t(at.day)] &= ~m;
        auto &row = grid[std::size_t(r)][std::size_t(at.day)];
        std::fill_n(row.begin() + at.period, b.length, -1);
    }
    b.pos.reset();
}

bool Solver::_fits(const Block &b, Pos at) const
{
    const Mask m = span_mask(b.length, at.period);
    for (int r : b.res)
        if (mask[std::size_t(r)][std::size_t(at.day)] & m)
            return false;
    return true;
}

void Solver::_clashes(const Block &b, Pos at, std::vector<int> &out) const
{
    out.clear();
    const Mask m = span_mask(b.length, at.period);
    for (int r : b.res) {
        if (!(mask[std::size_t(r)][std::size_t(at.day)] & m))
            continue;
        const auto &row = grid[std::size_t(r)][std::size_t(at.day)];
        for (int q = at.period; q < at.period + b.length; ++q)
            if (row[std::size_t(q)] >= 0)
                out.push_back(row[std::size_t(q)]);
    }
    // Ascending and each block once: the construction queues pushed-out blocks in this order.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

void Solver::_restore(const Positions &positions)
{
    for (int r = 0; r < nres; ++r) {
        mask[std::size_t(r)].fill(0);
        for (auto &row : grid[std::size_t(r)])
            row.fill(-1);
    }
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        blocks[i].pos.reset();
        if (positions[i])
            _place(int(i), *positions[i]);
    }
}

Positions Solver::positions() const
{
    Positions out;
    out.reserve(blocks.size());
    for (const Block &b : blocks)
        out.push_back(b.pos);
    return out;
}

} // namespace ruriduziz
