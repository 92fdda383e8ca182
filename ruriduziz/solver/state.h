#pragma once

// The whole state of one solver run in one struct, with the phases as its methods, each phase
// in its own file:
//   state.cpp       set-up: resources, day masks, look-up tables, blocks, domains, locks
//   occupation.cpp  the occupation primitives, the only code that changes mask, grid and pos
//   construct.cpp   construction by iterative forward search, then first-fit leftovers
//   cost.cpp        the weighted cost of the current occupation
//   anneal.cpp      improvement by simulated annealing over moves and swaps
//   solve.cpp       the run: the phases in order, and the result
//
// Vocabulary. A resource is a class, a teacher or a room, numbered classes first, then
// teachers, then rooms. A day position is a school day's place among the sorted school days;
// the state speaks only of day positions, week days appear only where the project is read or
// the result written. A day mask has bit p set for period p. A block is one part of a lesson,
// and its number is its place in `blocks`.

#include "ruriduziz/model/project.h"
#include "ruriduziz/solver/options.h"
#include "ruriduziz/solver/random.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

namespace ruriduziz {

struct CostTerms;

// A week has at most seven distinct school days; with at most MAX_PERIODS periods a day the
// per-day storage below has a fixed size. `solve` refuses any other week.
constexpr int MAX_DAYS = 7;

using Mask = std::uint32_t;

// The mask of a span: `length` periods from `period` on.
inline Mask span_mask(int length, int period)
{
    return ((Mask(1) << length) - 1) << period;
}

// A start position: a day position and the first period.
struct Pos
{
    int day = 0;
    int period = 0;

    friend bool operator==(const Pos &, const Pos &) = default;
};

// Every block's position in block order, none for an unplaced block: a saved occupation.
using Positions = std::vector<std::optional<Pos>>;

// Look-up tables indexed by a day mask m of `periods` bits (all 0 at m = 0):
// bits: periods set; holes: free periods below the highest set one; between: free periods
// strictly between the lowest and the highest set one; fill: every period up to the highest.
struct Tables
{
    std::vector<int> bits;
    std::vector<int> holes;
    std::vector<int> between;
    std::vector<Mask> fill;
};

Tables _tables(int periods);

// Throws an Error with a Turkish message for a week the tables cannot hold: periods outside
// 0..MAX_PERIODS, a school day outside 0..6, a school day named twice.
void check_week(const School &school);

struct Solver
{
    struct Block
    {
        const Lesson *lesson = nullptr; // the project's own record, read only
        int index = 0;                  // part index within Project::parts(lesson)
        int length = 0;                 // consecutive periods
        std::vector<int> res;           // class, then teachers, then the room when there is one
        int cls = 0;                    // the class's resource (first entry of res)
        std::vector<int> teachers;      // the teachers' entries of res, in order
        std::vector<Pos> domain;        // allowed starts, or the single locked position
        std::bitset<MAX_DAYS * MAX_PERIODS> domset; // the domain, for membership tests
        bool locked = false;
        std::optional<Pos> pos; // current start; none while unplaced
        bool morning = false;
        double hard = 0.0; // how hard the block is to place
        int group = 0;     // the lesson's entry in `groups`

        bool allows(Pos at) const
        {
            return at.day >= 0 && at.day < MAX_DAYS && at.period >= 0 && at.period < MAX_PERIODS &&
                   domset.test(std::size_t(key(at)));
        }
        static int key(Pos at) { return at.day * MAX_PERIODS + at.period; }
    };

    // The blocks of one lesson, in part order. `groups` lists lessons in the order of their
    // first block; a block's `group` is the place of its lesson in that list, which keys the
    // lesson by its id without a map look-up in the inner loops.
    struct Group
    {
        int lesson_id = 0;
        std::vector<int> members;
    };

    struct Wish
    {
        int max_day = 0;
        int free_days = 0;
    };

    // Figures of the run for the benchmark; filled by run, read by nobody else.
    struct Stats
    {
        double started = 0.0; // clock reading at the start of run
        int unplaced_after_construction = 0;
        double construction_seconds = 0.0;
        double all_placed_at = -1.0; // seconds from the start; -1 when never
        long long construction_steps = 0;
        int escapes = 0; // times the construction let go of its eviction weights
        long long iterations = 0;
        double improve_seconds = 0.0;
    };

    Solver(const Project &pr, const Options &options = {}, Progress progress = {}, Stop stop = {});
    Solver(const Solver &) = delete;
    Solver &operator=(const Solver &) = delete;

    // solve.cpp: the phases in order; call once.
    Result run();

    // occupation.cpp
    std::vector<Pos> _domain(const Block &b) const;
    void _place(int i, Pos at);
    void _lift(int i);
    bool _fits(const Block &b, Pos at) const;
    // The blocks in the way of b at `at`, each once, in ascending block number.
    void _clashes(const Block &b, Pos at, std::vector<int> &out) const;
    void _restore(const Positions &positions);
    Positions positions() const;

    // construct.cpp
    int _construct(double deadline);
    void _insert_leftovers();
    // The score of a candidate position, `u` being its uniform draw; lower is better.
    double _score(const Block &b, Pos at, const std::vector<int> &conflicts,
                  const std::vector<double> &weight, unsigned sibling_days, double u) const;
    // The position of b taken when the construction escapes a circle: one drawn among those
    // that push out the least-pushed block; none when locked blocks hold every position. The
    // blocks in its way go to `chosen_conf`; `conflicts` is scratch.
    std::optional<Pos> _escape_position(const Block &b, const std::vector<double> &weight,
                                        std::vector<int> &conflicts, std::vector<int> &chosen_conf);
    bool held_by_locked(const std::vector<int> &conflicts) const;

    // cost.cpp
    double _class_cost(int r) const;
    double _teacher_cost(int r) const;
    double _group_cost(int g) const;
    double _pos_cost(int i) const;
    double _cost_of(std::span<const int> classes, std::span<const int> teachers,
                    std::span<const int> groups) const;
    double total_cost() const;
    CostTerms cost_terms() const;

    // anneal.cpp
    // A tried change: block i from `old` to `target`, and for a swap block j back to `old`.
    struct Change
    {
        int i = -1;
        Pos old;
        Pos target;
        int j = -1; // -1: a single move

        bool is_swap() const { return j >= 0; }
    };
    void _improve(double start, double end);
    std::vector<int> _hot_blocks() const;
    bool _make(const Change &c);
    void _undo(const Change &c);

    const Project &pr;
    Options opt;
    Progress progress;
    Stop stop;
    Random rnd;
    std::vector<int> days; // school days, ascending week-day indices
    int D = 0;
    int P = 0;
    std::vector<int> bits, holes, between;
    std::vector<Mask> fill;
    std::unordered_map<int, int> cls_index, tch_index, room_index;
    int C = 0; // classes
    int T = 0; // teachers
    int nres = 0;
    std::vector<std::array<Mask, MAX_DAYS>> closed;
    std::vector<std::array<Mask, MAX_DAYS>> mask;
    std::vector<std::array<std::array<int, MAX_PERIODS>, MAX_DAYS>> grid;
    std::vector<Wish> tch_info; // teacher with resource r is entry r - C
    std::vector<int> tch_total; // periods a week of each class and teacher
    std::vector<double> cls_ideal;
    std::vector<double> tch_ideal;
    std::vector<Block> blocks;
    std::vector<Group> groups;
    std::vector<BlockRef> impossible;

    Stats stats;
    // Test hook: called after every annealing iteration that made and kept or undid a change,
    // with the running cost, so that a test can compare it with a full recount.
    std::function<void(double running_cost)> after_iteration;

private:
    template <typename Add> void class_cost_into(int r, Add &add) const;
    template <typename Add> void teacher_cost_into(int r, Add &add) const;
    template <typename Add> void group_cost_into(int g, Add &add) const;
};

// The total cost that `s` has with `positions`; `s` keeps the positions it had.
double sum_cost_of_saved(Solver &s, const Positions &positions);

} // namespace ruriduziz
