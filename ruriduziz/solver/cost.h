#pragma once

// The weights of the school's soft wishes. Hard rules (no resource in two places, closed
// periods, allowed starts) are never priced: the search never breaks them.

namespace ruriduziz {

constexpr int W_CLASS_HOLE = 1000;   // an untaught, open period before the class's last lesson
constexpr int W_SAME_DAY = 300;      // two parts of one lesson on one day
constexpr int W_FREE_DAY = 80;       // a wished free day of a teacher not given
constexpr int W_MAX_DAY = 60;        // a period a teacher teaches beyond the daily limit
constexpr int W_TEACHER_GAP = 12;    // a free period between a teacher's lessons of a day
constexpr int W_LONE_HOUR = 6;       // a teacher day of exactly one period
constexpr int W_CLASS_BALANCE = 8;   // squared distance of a class day from its ideal load
constexpr int W_TEACHER_BALANCE = 1; // the same for a teacher, on taught days only
constexpr int W_ADJACENT = 3;        // two parts of a short lesson on neighbouring days
constexpr int W_MORNING = 2;         // each period a morning block starts after the first

// The weighted cost split by wish, for reports; the terms add up to total_cost() up to the
// last bits of rounding.
struct CostTerms
{
    double class_hole = 0.0;
    double class_balance = 0.0;
    double teacher_gap = 0.0;
    double lone_hour = 0.0;
    double max_day = 0.0;
    double teacher_balance = 0.0;
    double free_day = 0.0;
    double same_day = 0.0;
    double adjacent = 0.0;
    double morning = 0.0;

    double total() const
    {
        return class_hole + class_balance + teacher_gap + lone_hour + max_day + teacher_balance +
               free_day + same_day + adjacent + morning;
    }
};

} // namespace ruriduziz
