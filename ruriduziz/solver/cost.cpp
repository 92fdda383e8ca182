// The weighted cost of the current occupation: one piece per class, per teacher, per lesson
// (over its parts) and per block. A piece reads only its own resource's day masks or its own
// blocks' positions, so a change is priced by re-costing the few pieces it touches. Rooms cost
// nothing; their masks serve the clash tests only.
//
// Each piece is written once, against an `add(term, amount)` sink: the solver's sums use a
// sink that only adds, the report of the terms one that files each amount under its wish.

#include "ruriduziz/solver/cost.h"
#include "ruriduziz/solver/state.h"

#include <cstdlib>

namespace ruriduziz {

namespace {

using Term = double CostTerms::*;

struct Sum
{
    double value = 0.0;
    void operator()(Term, double amount) { value += amount; }
};

struct Split
{
    CostTerms terms;
    void operator()(Term term, double amount) { terms.*term += amount; }
};

} // namespace

template <typename Add> void Solver::class_cost_into(int r, Add &add) const
{
    const double ideal = cls_ideal[std::size_t(r)];
    for (int d = 0; d < D; ++d) {
        const Mask m = mask[std::size_t(r)][std::size_t(d)];
        // Closed periods up to the last lesson count as filled: a hole is a period before the
        // day's last lesson that is neither taught nor closed.
        if (m)
            add(&CostTerms::class_hole,
                W_CLASS_HOLE * holes[m | (closed[std::size_t(r)][std::size_t(d)] & fill[m])]);
        const double x = bits[m] - ideal;
        add(&CostTerms::class_balance, W_CLASS_BALANCE * x * x);
    }
}

template <typename Add> void Solver::teacher_cost_into(int r, Add &add) const
{
    const Wish wish = tch_info[std::size_t(r - C)];
    const double ideal = tch_ideal[std::size_t(r)];
    const int gap_weight = opt.reduce_gaps ? W_TEACHER_GAP : 0;
    int free = 0;
    for (int d = 0; d < D; ++d) {
        const Mask m = mask[std::size_t(r)][std::size_t(d)];
        if (!m) {
            ++free; // also a day closed for the teacher from start to end
            continue;
        }
        const int n = bits[m];
        // Closed periods between two lessons are gaps too: the teacher still waits there.
        add(&CostTerms::teacher_gap, gap_weight * between[m]);
        if (n == 1)
            add(&CostTerms::lone_hour, W_LONE_HOUR);
        if (wish.max_day != 0 && n > wish.max_day)
            add(&CostTerms::max_day, W_MAX_DAY * (n - wish.max_day));
        const double x = n - ideal;
        add(&CostTerms::teacher_balance, W_TEACHER_BALANCE * x * x);
    }
    if (wish.free_days != 0 && free < wish.free_days)
        add(&CostTerms::free_day, W_FREE_DAY * (wish.free_days - free));
}

template <typename Add> void Solver::group_cost_into(int g, Add &add) const
{
    const std::vector<int> &members = groups[std::size_t(g)].members;
    if (members.size() < 2)
        return;
    // Neighbouring days count only when the parts, a free day between every two of them, fit
    // into the week; unplaced parts count in that number too.
    const bool spread = 2 * int(members.size()) <= D + 1;
    for (std::size_t a = 0; a < members.size(); ++a) {
        const auto &pa = blocks[std::size_t(members[a])].pos;
        if (!pa)
            continue;
        for (std::size_t b = a + 1; b < members.size(); ++b) {
            const auto &pb = blocks[std::size_t(members[b])].pos;
            if (!pb)
                continue;
            const int diff = std::abs(pa->day - pb->day);
            if (diff == 0)
                add(&CostTerms::same_day, W_SAME_DAY);
            else if (diff == 1 && spread)
                add(&CostTerms::adjacent, W_ADJACENT);
        }
    }
}

double Solver::_class_cost(int r) const
{
    Sum sum;
    class_cost_into(r, sum);
    return sum.value;
}

double Solver::_teacher_cost(int r) const
{
    Sum sum;
    teacher_cost_into(r, sum);
    return sum.value;
}

double Solver::_group_cost(int g) const
{
    Sum sum;
    group_cost_into(g, sum);
    return sum.value;
}

double Solver::_pos_cost(int i) const
{
    const Block &b = blocks[std::size_t(i)];
    if (!b.morning || !b.pos)
        return 0.0;
    return W_MORNING * b.pos->period;
}

double Solver::_cost_of(std::span<const int> classes, std::span<const int> teachers,
                        std::span<const int> groups_) const
{
    double c = 0.0, t = 0.0, g = 0.0;
    for (int r : classes)
        c += _class_cost(r);
    for (int r : teachers)
        t += _teacher_cost(r);
    for (int k : groups_)
        g += _group_cost(k);
    return c + t + g;
}

double Solver::total_cost() const
{
    double c = 0.0, t = 0.0, g = 0.0, p = 0.0;
    for (int r = 0; r < C; ++r)
        c += _class_cost(r);
    for (int r = C; r < C + T; ++r)
        t += _teacher_cost(r);
    for (int k = 0; k < int(groups.size()); ++k)
        g += _group_cost(k);
    for (int i = 0; i < int(blocks.size()); ++i)
        p += _pos_cost(i);
    return c + t + g + p;
}

CostTerms Solver::cost_terms() const
{
    Split split;
    for (int r = 0; r < C; ++r)
        class_cost_into(r, split);
    for (int r = C; r < C + T; ++r)
        teacher_cost_into(r, split);
    for (int k = 0; k < int(groups.size()); ++k)
        group_cost_into(k, split);
    for (int i = 0; i < int(blocks.size()); ++i)
        split.terms.morning += _pos_cost(i);
    return split.terms;
}

} // namespace ruriduziz
