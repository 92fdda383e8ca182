#pragma once

// The solver's test program: one test class whose cases are spread over files by phase
// (test_state.cpp: options, draws, set-up and occupation; test_search.cpp: construction, cost
// and annealing; test_run.cpp: whole runs).

#include "checker.h"
#include "support.h"

#include "ruriduziz/solver/solve.h"
#include "ruriduziz/solver/state.h"

#include <QObject>
#include <QtTest>

#include <vector>

using IntList = std::vector<int>;
Q_DECLARE_METATYPE(IntList)

namespace ruriduziz::testing {

// Options with a fixed seed and a short budget.
Options seeded(double seconds = 0.5, std::int64_t seed = 1);

// The number of the block (lesson id, part index) in the solver.
int block_of(const Solver &s, int lesson_id, int index);

// Whether mask and grid describe exactly the blocks' positions: rebuilt from the positions,
// they must come out the same.
bool occupation_matches_positions(const Solver &s);

// The placements of the solver's current positions, as the result would give them.
std::vector<Placement> current_placements(const Solver &s);

} // namespace ruriduziz::testing

class TestSolver : public QObject
{
    Q_OBJECT

private slots:
    // test_state.cpp
    void options_and_result_defaults();
    void same_seed_same_draws();
    void sample_draws_distinct_data();
    void sample_draws_distinct();
    void tables_data();
    void tables();
    void resource_indices();
    void block_resources_data();
    void block_resources();
    void closed_cells_data();
    void closed_cells();
    void domain_data();
    void domain();
    void hardness_data();
    void hardness();
    void locked_placements_data();
    void locked_placements();
    void no_school_days_make_every_block_impossible();
    void place_and_lift_restore_exactly();
    void clashes_data();
    void clashes();
    void restore();

    // test_search.cpp
    void construction_score_data();
    void construction_score();
    void construction_places_everything_in_the_first_pass();
    void construction_ends_at_a_check_data();
    void construction_ends_at_a_check();
    void construction_escapes_circling_data();
    void construction_escapes_circling();
    void leftovers_go_first_fit();
    void class_cost_data();
    void class_cost();
    void teacher_cost_data();
    void teacher_cost();
    void costs_without_school_days();
    void group_cost_data();
    void group_cost();
    void position_cost_data();
    void position_cost();
    void total_cost_adds_the_pieces();
    void annealing_schedule_data();
    void annealing_schedule();
    void changes_undo_exactly_data();
    void changes_undo_exactly();
    void running_cost_matches_recount();
    void improve_returns_at_once_data();
    void improve_returns_at_once();
    void improve_obeys_stop_at_a_check();
    void improve_ends_when_nothing_is_left_to_gain();
    void hot_blocks();
    void sum_cost_of_saved_keeps_positions();

    // test_run.cpp
    void sample_school_data();
    void sample_school();
    void budget_below_half_a_second_data();
    void budget_below_half_a_second();
    void project_alone_uses_defaults();
    void stop_at_once();
    void stop_after_the_improvement();
    void stop_from_another_thread();
    void progress_reports();
    void week_without_room_data();
    void week_without_room();
    void monday_wednesday_friday();
    void project_left_unchanged();
    void locks_kept_and_stale_locks_released();
    void conflicting_locks();
    void impossible_blocks_named_by_ids();
    void week_the_tables_cannot_hold_data();
    void week_the_tables_cannot_hold();
    void checker_finds_broken_timetables_data();
    void checker_finds_broken_timetables();
};
