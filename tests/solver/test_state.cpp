// Options, draws, the set-up of a run and the occupation primitives.

#include "test_solver.h"

#include <set>

using namespace ruriduziz;
using namespace ruriduziz::testing;

namespace ruriduziz::testing {

// Starts from default options and overrides only the budget and the seed, so every other field
// keeps the defaults checked in options_and_result_defaults.
Options seeded(double seconds, std::int64_t seed)
{
    Options o;
    o.seconds = seconds;
    o.seed = seed;
    return o;
}

// Scans the blocks in order, matching the lesson's id and the part index. It returns -1 when no
// block matches, which callers must not use as an index.
int block_of(const Solver &s, int lesson_id, int index)
{
    for (int i = 0; i < int(s.blocks.size()); ++i)
        if (s.blocks[std::size_t(i)].lesson->id == lesson_id &&
            s.blocks[std::size_t(i)].index == index)
            return i;
    return -1;
}

bool occupation_matches_positions(const Solver &s)
{
    // Works on copies so the solver is left untouched. Both copies are cleared, then every placed
    // block writes its number into each cell it covers on each of its resources and sets the
    // matching period bit in that day's mask.
    auto mask = s.mask;
    auto grid = s.grid;
    for (auto &m : mask)
        m.fill(0);
    for (auto &days : grid)
        for (auto &row : days)
            row.fill(-1);
    for (int i = 0; i < int(s.blocks.size()); ++i) {
        const Solver::Block &b = s.blocks[std::size_t(i)];
        // A block without a position occupies nothing.
        if (!b.pos)
            continue;
        for (int r : b.res)
            for (int q = b.pos->period; q < b.pos->period + b.length; ++q) {
                auto &cell = grid[std::size_t(r)][std::size_t(b.pos->day)][std::size_t(q)];
                if (cell >= 0 && cell != i)
                    return false; // two blocks on one resource at once
                cell = i;
                mask[std::size_t(r)][std::size_t(b.pos->day)] |= Mask(1) << q;
            }
    }
    // The copies are equal only when the solver's occupation holds exactly these cells, with no
    // stale bit or block number and none missing.
    return mask == s.mask && grid == s.grid;
}

std::vector<Placement> current_placements(const Solver &s)
{
    // Positions hold a day position within the solver's days, and s.days turns it back into the
    // project's day number. Unplaced blocks are left out.
    std::vector<Placement> out;
    for (const Solver::Block &b : s.blocks)
        if (b.pos)
            out.push_back(
                {b.lesson->id, b.index, s.days[std::size_t(b.pos->day)], b.pos->period, b.locked});
    return out;
}

} // namespace ruriduziz::testing

void TestSolver::options_and_result_defaults()
{
    const Options o;
    QCOMPARE(o.seconds, 30.0);
    QVERIFY(o.reduce_gaps);
    QVERIFY(o.morning);
    // A default-built option set carries no seed. Its seed tests false, while seeded() always sets
    // one.
    QVERIFY(!o.seed);
    // A whole number of seconds is the same budget.
    Options whole;
    whole.seconds = 8;
    Options real;
    real.seconds = 8.0;
    QVERIFY(whole == real);
    // Sharing the budget is not enough for equality, because the seed is compared too.
    QVERIFY(!(whole == seeded(8.0, 1)));

    const Result r;
    QVERIFY(r.placements.empty());
    QVERIFY(r.impossible.empty());
    QCOMPARE(r.unplaced, 0);
    QCOMPARE(r.seconds, 0.0);
    QVERIFY(!r.stopped);
}

void TestSolver::same_seed_same_draws()
{
    // Two generators with seed 42 must produce the same stream. Two built without a seed are
    // expected to differ.
    Random a(42), b(42), c(std::nullopt), d(std::nullopt);
    std::vector<double> da, db, dc, dd;
    for (int i = 0; i < 20; ++i) {
        da.push_back(a.uniform());
        db.push_back(b.uniform());
        dc.push_back(c.uniform());
        dd.push_back(d.uniform());
    }
    QCOMPARE(da, db);
    QVERIFY(dc != dd);
    for (double x : da)
        QVERIFY(x >= 0.0 && x < 1.0);
    // below() continues the streams after the 20 uniform draws, and the seeded pair still agrees.
    QCOMPARE(a.below(1000), b.below(1000));
}

void TestSolver::sample_draws_distinct_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("k");
    QTest::addRow("whole list of one") << 1 << 1;
    QTest::addRow("whole short list") << 5 << 5;
    QTest::addRow("half of a short list") << 48 << 24;
    QTest::addRow("few of a long list") << 1000 << 24;
}

void TestSolver::sample_draws_distinct()
{
    QFETCH(int, n);
    QFETCH(int, k);
    // The same vector is reused for 200 rounds. Each sample must hold exactly k distinct values in
    // [0, n), so sample overwrites out instead of adding to it.
    Random rnd(7);
    std::vector<int> out;
    std::set<int> firsts;
    for (int round = 0; round < 200; ++round) {
        rnd.sample(std::size_t(n), std::size_t(k), out);
        QCOMPARE(int(out.size()), k);
        const std::set<int> distinct(out.begin(), out.end());
        QCOMPARE(int(distinct.size()), k);
        QVERIFY(*distinct.begin() >= 0 && *distinct.rbegin() < n);
        firsts.insert(out.front());
    }
    // The first drawn element varies: the order is random, not sorted.
    QVERIFY(int(firsts.size()) >= std::min(n, 5));
}

void TestSolver::tables_data()
{
    QTest::addColumn<int>("periods");
    QTest::addColumn<IntList>("bits");
    QTest::addColumn<IntList>("holes");
    QTest::addColumn<IntList>("between");
    QTest::addColumn<IntList>("fill");
    // With no periods only the empty mask exists, so every table has a single zero entry.
    QTest::addRow("no period") << 0 << IntList{0} << IntList{0} << IntList{0} << IntList{0};
    // Each index is a period mask. Mask 5 (periods 0 and 2) has 2 bits, 1 hole, 1 empty period
    // between and fill 7. Mask 4 (period 2 alone) has holes 2 but between 0. So holes counts the
    // empty periods below the highest used one, and between counts only those above the lowest.
    QTest::addRow("three periods")
        << 3 << IntList{0, 1, 1, 2, 1, 2, 2, 3} << IntList{0, 0, 1, 0, 2, 1, 1, 0}
        << IntList{0, 0, 0, 0, 0, 1, 0, 0} << IntList{0, 1, 3, 3, 7, 7, 7, 7};
}

void TestSolver::tables()
{
    QFETCH(int, periods);
    const Tables t = _tables(periods);
    QTEST(t.bits, "bits");
    QTEST(t.holes, "holes");
    QTEST(t.between, "between");
    QTEST(IntList(t.fill.begin(), t.fill.end()), "fill");

    // The worked examples: periods 2, 3, 5 (44) and periods 1, 4 (18).
    const Tables six = _tables(6);
    // For 44, the holes are periods 0, 1 and 4, between counts period 4, and fill covers periods 0
    // to 5. For 18, the holes are periods 0, 2 and 3, and between counts periods 2 and 3.
    QCOMPARE(six.bits[44], 3);
    QCOMPARE(six.holes[44], 3);
    QCOMPARE(six.between[44], 1);
    QCOMPARE(six.fill[44], Mask(63));
    QCOMPARE(six.holes[18], 3);
    QCOMPARE(six.between[18], 2);
    QCOMPARE(six.fill[18], Mask(31));
    // There is one entry per possible mask (8 for three periods), so the largest day must give
    // 4096 entries.
    QCOMPARE(int(_tables(MAX_PERIODS).bits.size()), 4096);
}

void TestSolver::resource_indices()
{
    // Records are added interleaved, yet the indices group them: classes first, then teachers,
    // then rooms, each kind in order of addition.
    Project pr = week();
    const int c1 = pr.add_class("5-A").id;
    const int t1 = pr.add_teacher("Ali Veli").id;
    const int c2 = pr.add_class("5-B").id;
    const int t2 = pr.add_teacher("Ayşe Kaya").id;
    const int room = pr.add_room("Spor salonu").id;
    const int t3 = pr.add_teacher("Can Demir").id;
    // tch_info is indexed by teacher order, so the second teacher's limits appear at tch_info[1]
    // even though its resource index is 3.
    pr.teachers[1].max_day = 4;
    pr.teachers[1].free_days = 1;

    const Solver s(pr, seeded());
    QCOMPARE(s.cls_index.at(c1), 0);
    QCOMPARE(s.cls_index.at(c2), 1);
    QCOMPARE(s.tch_index.at(t1), 2);
    QCOMPARE(s.tch_index.at(t2), 3);
    QCOMPARE(s.tch_index.at(t3), 4);
    QCOMPARE(s.room_index.at(room), 5);
    QCOMPARE(s.nres, 6);
    QCOMPARE(s.tch_info[1].max_day, 4); // the teacher with index 3
    QCOMPARE(s.tch_info[1].free_days, 1);
}

void TestSolver::block_resources_data()
{
    QTest::addColumn<IntList>("teacher_ids");
    QTest::addColumn<int>("room_id");
    QTest::addColumn<IntList>("res");
    QTest::addColumn<int>("teacher_total"); // tch_total of the first teacher
    QTest::addColumn<int>("load_hard");     // hard of the 2-period block, times 3
    // One class (id 2, index 0), teachers 3 and 4 (indices 1, 2), room 5 (index 3). The
    // lesson has 4 hours in two blocks of 2 on 5 days of 8 periods: 35 positions each.
    QTest::addRow("class and teacher")
        << IntList{3} << 0 << IntList{0, 1} << 4 << 3 * 12 + 3 * 2 - 35;
    // The teacher's index appears twice in res, and its tch_total doubles to 8, because the
    // lesson's 4 hours count once for each naming.
    QTest::addRow("teacher named twice")
        << IntList{3, 3} << 0 << IntList{0, 1, 1} << 8 << 3 * 12 + 3 * 8 - 35;
    QTest::addRow("room") << IntList{3} << 5 << IntList{0, 1, 3} << 4 << 3 * 12 + 3 * 2 - 35;
    // A room id without a record is dropped from res instead of causing a failure.
    QTest::addRow("room that does not exist")
        << IntList{3} << 99 << IntList{0, 1} << 4 << 3 * 12 + 3 * 2 - 35;
    // An unknown teacher leaves only the class in res. The load then counts as 1, whose half the
    // test body writes as 0.5, since 3 * 1 / 2 truncates.
    QTest::addRow("teacher that does not exist: load 1")
        << IntList{77} << 0 << IntList{0} << 0 << 3 * 12 + 3 * 1 / 2 - 35;
}

void TestSolver::block_resources()
{
    QFETCH(IntList, teacher_ids);
    QFETCH(int, room_id);
    QFETCH(IntList, res);
    QFETCH(int, teacher_total);
    QFETCH(int, load_hard);

    Project pr = one_class();
    pr.add_teacher("Ayşe Kaya");
    pr.add_room("Spor salonu");
    // A lesson of 4 hours split "2+2" gives two blocks of length 2. Each block has 5 days times 7
    // starts, or 35 positions. For "class and teacher", 3 x hard = 36 + 6 - 35 = 7.
    pr.add_lesson(2, 1, teacher_ids, 4, "2+2", room_id);
    const Solver s(pr, seeded());
    QCOMPARE(int(s.blocks.size()), 2);
    for (const Solver::Block &b : s.blocks) {
        QCOMPARE(b.res, res);
        QCOMPARE(b.cls, 0);
        // Teacher indices follow the class in res, so b.teachers equals res without its first
        // entry, cut to the number of teachers.
        QCOMPARE(b.teachers, IntList(res.begin() + 1, res.begin() + 1 + int(b.teachers.size())));
        QCOMPARE(int(b.domain.size()), 35);
        // 6 x length + load / 2 - positions / 3, here kept in thirds to compare exactly
        // (a load of 1 gives the half that the integer column cannot hold).
        if (teacher_total == 0)
            QCOMPARE(b.hard, 12 + 0.5 - 35.0 / 3);
        else
            QCOMPARE(b.hard * 3, double(load_hard));
    }
    QCOMPARE(s.tch_total[1], teacher_total);
    // tch_total[0] stays 4 in every row, whatever the lesson's teachers are.
    QCOMPARE(s.tch_total[0], 4);
}

void TestSolver::closed_cells_data()
{
    QTest::addColumn<IntList>("days");
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("period");
    QTest::addColumn<IntList>("masks"); // per day position
    QTest::addRow("inside the week") << IntList{0, 1, 2, 3, 4} << 1 << 3 << IntList{0, 8, 0, 0, 0};
    QTest::addRow("saturday in a monday-friday week")
        << IntList{0, 1, 2, 3, 4} << 5 << 2 << IntList{0, 0, 0, 0, 0};
    QTest::addRow("period past the day")
        << IntList{0, 1, 2, 3, 4} << 0 << 8 << IntList{0, 0, 0, 0, 0};
    QTest::addRow("wednesday of monday-wednesday-friday")
        << IntList{4, 0, 2} << 2 << 0 << IntList{0, 1, 0};
}

void TestSolver::closed_cells()
{
    QFETCH(IntList, days);
    QFETCH(int, day);
    QFETCH(int, period);
    QFETCH(IntList, masks);
    Project pr = one_class(days, 8);
    // One closed cell is set on teacher id 3, which the solver reads back through tch_index.
    pr.teachers.front().closed.insert({day, period});
    const Solver s(pr, seeded());
    const int t = s.tch_index.at(3);
    // closed holds one mask per teacher resource and day position, with one bit per period: (1, 3)
    // gives 8 on the second day. A cell on a non-school day or past the last period sets no bit.
    // For days {4, 0, 2}, Wednesday lands at position 1, so positions follow the sorted days.
    for (int d = 0; d < s.D; ++d)
        QCOMPARE(int(s.closed[std::size_t(t)][std::size_t(d)]), masks[std::size_t(d)]);
}

void TestSolver::domain_data()
{
    QTest::addColumn<int>("periods");
    QTest::addColumn<int>("length");
    QTest::addColumn<IntList>("closed_periods"); // of the teacher on Monday
    QTest::addColumn<IntList>("monday_starts");
    QTest::addRow("last start offered") << 4 << 2 << IntList{} << IntList{0, 1, 2};
    QTest::addRow("closed period inside the span") << 4 << 2 << IntList{1} << IntList{2};
    QTest::addRow("long block: two starts") << 4 << 3 << IntList{} << IntList{0, 1};
    QTest::addRow("whole day closed") << 4 << 1 << IntList{0, 1, 2, 3} << IntList{};
    QTest::addRow("block as long as the day") << 3 << 3 << IntList{} << IntList{0};
}

void TestSolver::domain()
{
    QFETCH(int, periods);
    QFETCH(int, length);
    QFETCH(IntList, closed_periods);
    QFETCH(IntList, monday_starts);
    // Only Monday gets closed periods, so Tuesday offers every start p with p + length <= periods.
    Project pr = one_class({0, 1}, periods);
    for (int p : closed_periods)
        pr.teachers.front().closed.insert({0, p});
    pr.add_lesson(2, 1, {3}, length, QString::number(length));
    const Solver s(pr, seeded());
    QCOMPARE(int(s.blocks.size()), 1);
    std::vector<Pos> expected;
    for (int p : monday_starts)
        expected.push_back({0, p});
    for (int p = 0; p + length <= periods; ++p)
        expected.push_back({1, p}); // Tuesday stays open
    // The domain lists starts day by day in ascending periods. A start is left out when its span
    // runs past the day or crosses a closed period. With 4 periods, length 2 and period 1 closed,
    // only start 2 remains on Monday.
    QCOMPARE(s.blocks[0].domain, expected);
    for (const Pos &at : expected)
        QVERIFY(s.blocks[0].allows(at));
    // The first start past the last valid one must be refused.
    QVERIFY(!s.blocks[0].allows({1, periods - length + 1}));
}

void TestSolver::hardness_data()
{
    QTest::addColumn<bool>("locked");
    QTest::addColumn<double>("hard");
    // hard = 6 x 2 + (20 + 10) / 2 - 35 / 3. Teacher a carries 2 + 18 periods and teacher b
    // carries 2 + 8.
    QTest::addRow("two teachers of 20 and 10 periods, 35 positions") << false << 12 + 15 - 35.0 / 3;
    // A lock leaves a single position, so the last term becomes 1 / 3, and a locked block gets 100
    // added on top.
    QTest::addRow("the same block locked") << true << 12 + 15 - 1.0 / 3 + 100;
}

void TestSolver::hardness()
{
    QFETCH(bool, locked);
    QFETCH(double, hard);
    Project pr = week({0, 1, 2, 3, 4}, 8);
    const int subject = pr.add_subject("Matematik").id;
    const int x = pr.add_class("5-A").id;
    const int y = pr.add_class("5-B").id;
    const int z = pr.add_class("5-C").id;
    const int a = pr.add_teacher("Ali Veli").id;
    const int b = pr.add_teacher("Ayşe Kaya").id;
    const int lesson = pr.add_lesson(x, subject, {a, b}, 2, "2").id;
    pr.add_lesson(y, subject, {a}, 18);
    pr.add_lesson(z, subject, {b}, 8);
    if (locked)
        pr.placements.append({lesson, 0, 2, 3, true});
    const Solver s(pr, seeded());
    const Solver::Block &block = s.blocks[std::size_t(block_of(s, lesson, 0))];
    QCOMPARE(block.locked, locked);
    QCOMPARE(block.hard, hard);
}

void TestSolver::locked_placements_data()
{
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("period");
    QTest::addColumn<bool>("honoured");
    // A block of 2 on Monday to Friday with 4 periods; the class is closed at (1, 1).
    QTest::addRow("fits") << 2 << 2 << true;
    QTest::addRow("day no longer a school day") << 5 << 0 << false;
    QTest::addRow("crosses a closed period") << 1 << 0 << false;
    QTest::addRow("runs past the end of the day") << 0 << 3 << false;
    QTest::addRow("negative period") << 0 << -1 << false;
    QTest::addRow("day outside the week") << 9 << 0 << false;
}

void TestSolver::locked_placements()
{
    QFETCH(int, day);
    QFETCH(int, period);
    QFETCH(bool, honoured);
    Project pr = one_class({0, 1, 2, 3, 4}, 4);
    pr.classes.front().closed.insert({1, 1});
    const int lesson = pr.add_lesson(2, 1, {3}, 2, "2").id;
    // The later of two locks of one block counts.
    pr.placements.append({lesson, 0, 2, 0, true});
    pr.placements.append({lesson, 0, day, period, true});
    const Solver s(pr, seeded());
    const Solver::Block &b = s.blocks.front();
    QCOMPARE(b.locked, honoured);
    if (honoured) {
        QCOMPARE(b.domain, (std::vector<Pos>{Pos{day, period}}));
        QVERIFY(b.allows({day, period}));
        QVERIFY(!b.allows({0, 0}));
    } else {
        // A rejected lock leaves the full domain: 5 days times 3 starts, less starts 0 and 1 on
        // day 1, which cross the closed period.
        QCOMPARE(int(b.domain.size()), 5 * 3 - 2);
    }
}

void TestSolver::no_school_days_make_every_block_impossible()
{
    // Without school days D is 0, yet blocks are still made. The 3 hours, given no parts string,
    // form two blocks here, and both are listed as impossible by lesson id and index.
    Project pr = one_class({}, 8);
    const int lesson = pr.add_lesson(2, 1, {3}, 3).id;
    const Solver s(pr, seeded());
    QCOMPARE(s.D, 0);
    QCOMPARE(int(s.blocks.size()), 2);
    QCOMPARE(s.impossible, (std::vector<BlockRef>{{lesson, 0}, {lesson, 1}}));
    for (double ideal : s.cls_ideal)
        QCOMPARE(ideal, 0.0);
    for (double ideal : s.tch_ideal)
        QCOMPARE(ideal, 0.0);
}

void TestSolver::place_and_lift_restore_exactly()
{
    Project pr = one_class({0, 1, 2}, 6);
    pr.add_room("Spor salonu");
    // The block is 3 periods long, so each of the 3 days offers starts 0 to 3.
    pr.add_lesson(2, 1, {3, 3}, 3, "3", 4); // the teacher named twice
    Solver s(pr, seeded());
    const auto mask = s.mask;
    const auto grid = s.grid;
    const Solver::Block &b = s.blocks.front();
    QCOMPARE(b.domain.size(), std::size_t(3 * 4));
    QVERIFY(s._fits(b, {1, 2}));
    s._place(0, {1, 2});
    QCOMPARE(*b.pos, (Pos{1, 2}));
    // Resource 1, the teacher, holds periods 2 to 4 on day 1 as bits 0b11100, although the teacher
    // is named twice.
    QCOMPARE(int(s.mask[1][1]), 0b11100);
    QCOMPARE(s.grid[2][1][4], 0); // the room
    QVERIFY(occupation_matches_positions(s));
    // (1, 0) would cover periods 0 to 2 and meet period 2. (0, 2) lies on another day.
    QVERIFY(!s._fits(b, {1, 0}));
    QVERIFY(s._fits(b, {0, 2}));
    // _lift must clear exactly what _place set, so mask and grid return to the copies taken before
    // placing.
    s._lift(0);
    QVERIFY(!b.pos);
    QCOMPARE(s.mask, mask);
    QCOMPARE(s.grid, grid);
}

void TestSolver::clashes_data()
{
    QTest::addColumn<int>("period");
    QTest::addColumn<IntList>("expected");
    // Placed: block 0 (class 5-A, teacher 1) at periods 2-3, block 1 (class 5-B, teacher 2)
    // at period 4. Asked: a block of 3 periods of class 5-A and teacher 2.
    QTest::addRow("overlaps two periods of one block") << 1 << IntList{0};
    QTest::addRow("on the class and on the teacher") << 2 << IntList{0, 1};
    QTest::addRow("free") << 5 << IntList{};
}

void TestSolver::clashes()
{
    QFETCH(int, period);
    QFETCH(IntList, expected);
    Project pr = week({0}, 8);
    const int subject = pr.add_subject("Matematik").id;
    const int a = pr.add_class("5-A").id;
    const int b = pr.add_class("5-B").id;
    const int t1 = pr.add_teacher("Ali Veli").id;
    const int t2 = pr.add_teacher("Ayşe Kaya").id;
    pr.add_lesson(a, subject, {t1}, 2, "2");
    pr.add_lesson(b, subject, {t2}, 1, "1");
    pr.add_lesson(a, subject, {t2}, 3, "3");
    Solver s(pr, seeded());
    s._place(0, {0, 2});
    s._place(1, {0, 4});
    std::vector<int> out;
    // _clashes names each blocking block once. At period 1, the span 1-3 meets block 0 on periods
    // 2 and 3, yet out holds a single 0. At period 2, the span 2-4 meets block 0 on the class and
    // block 1 on teacher 2.
    s._clashes(s.blocks[2], {0, period}, out);
    QCOMPARE(out, expected);
    // _fits agrees with an empty clash list.
    QCOMPARE(s._fits(s.blocks[2], {0, period}), expected.empty());
}

void TestSolver::restore()
{
    Project pr = one_class({0, 1}, 4);
    // "2+1+1" makes three blocks. Only blocks 0 and 2 get placed, so the snapshot also holds an
    // empty position.
    pr.add_lesson(2, 1, {3}, 4, "2+1+1");
    Solver s(pr, seeded());
    s._place(0, {0, 0});
    s._place(2, {1, 3});
    const Positions snapshot = s.positions();
    const auto mask = s.mask;
    const auto grid = s.grid;
    // Restoring the state the solver already has must change nothing.
    s._restore(snapshot);
    QCOMPARE(s.positions(), snapshot);
    QCOMPARE(s.mask, mask);
    QCOMPARE(s.grid, grid);

    // An all-empty Positions lifts every block and leaves the occupation bare.
    s._restore(Positions(s.blocks.size()));
    for (const Solver::Block &b : s.blocks)
        QVERIFY(!b.pos);
    QVERIFY(occupation_matches_positions(s));
    QCOMPARE(int(s.mask[0][0] | s.mask[0][1] | s.mask[1][0] | s.mask[1][1]), 0);

    // Restoring from the bare state rebuilds the same mask and grid as placing did.
    s._restore(snapshot);
    QCOMPARE(s.mask, mask);
    QCOMPARE(s.grid, grid);
}
