// Construction, cost model and annealing, each on small hand-made states.

#include "test_solver.h"

#include "ruriduziz/sample/sample.h"
#include "ruriduziz/solver/anneal.h"
#include "ruriduziz/solver/cost.h"

#include <cmath>
#include <limits>
#include <set>

using namespace ruriduziz;
using namespace ruriduziz::testing;

namespace {

constexpr double NEVER = std::numeric_limits<double>::infinity();

// Classes with `per_class` single-hour lessons each and no teachers: nothing but the classes'
// own periods can be in the way.
Project single_hours(int classes, int per_class)
{
    Project pr = week({0, 1, 2, 3, 4}, 8);
    const int subject = pr.add_subject("Matematik").id;
    for (int c = 0; c < classes; ++c) {
        const int id = pr.add_class(QStringLiteral("5-%1").arg(c)).id;
        for (int k = 0; k < per_class; ++k)
            pr.add_lesson(id, subject, {}, 1);
    }
    return pr;
}

// The construction and its leftover pass, as a run makes them.
void construct(Solver &s)
{
    s._construct(clock_seconds() + 5);
    s._insert_leftovers();
}

int placed_count(const Solver &s)
{
    int n = 0;
    for (const Solver::Block &b : s.blocks)
        n += b.pos.has_value();
    return n;
}

// The sample school with one more class whose lesson names a teacher twice, which the cost of a
// change must count once.
Project sample_with_a_doubled_teacher()
{
    Project pr = sample_project();
    const int cls = pr.add_class("9-A").id;
    const int teacher = pr.teachers[16].id; // "Görsel Sanatlar", 12 hours
    pr.add_lesson(cls, pr.subjects[6].id, {teacher, teacher}, 4, "1+1+1+1");
    return pr;
}

// A full class of five days of seven periods: fifteen double periods and five single periods,
// all of one teacher, who can come only at periods 0, 3 and 6 of Monday and at the last period
// of the other days. It fits only with one single a day, on Monday at the edge of the day. The
// singles come first (they are the hardest) and take Monday's periods 0, 3 and 6 and two of the
// last periods, each at its best-scored free place; then fourteen doubles fit around them. The
// fifteenth can get in only by moving a single, and every position that moves a single also
// pushes out a double, which costs more than pushing out one double alone: so the doubles push
// one another out in turn and the singles never move.
Project full_class_that_fits_one_way()
{
    Project pr = one_class({0, 1, 2, 3, 4}, 7);
    Teacher &teacher = pr.teachers.front();
    for (int day = 0; day < 5; ++day)
        for (int period = 0; period < 7; ++period)
            if (day == 0 ? period % 3 != 0 : period != 6)
                teacher.closed.insert({day, period});
    for (int k = 0; k < 5; ++k)
        pr.add_lesson(2, 1, {3}, 1);
    for (int k = 0; k < 15; ++k)
        pr.add_lesson(2, 1, {}, 2, "2");
    return pr;
}

} // namespace

void TestSolver::construction_score_data()
{
    QTest::addColumn<int>("class_mask"); // the class's Monday before the block is added
    QTest::addColumn<bool>("first_closed");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("period");
    QTest::addColumn<bool>("sibling");   // another part of the lesson is on Monday
    QTest::addColumn<IntList>("pushed"); // eviction weights of the blocks in the way
    QTest::addColumn<double>("score");
    QTest::addRow("one hole and the start")
        << 0b11 << false << 2 << 3 << false << IntList{} << 36.0;
    QTest::addRow("day of another part") << 0b11 << false << 2 << 3 << true << IntList{} << 186.0;
    QTest::addRow("pushing out a block of weight 2")
        << 0b11 << false << 2 << 3 << false << IntList{2} << 336.0;
    QTest::addRow("closed first period counts as a hole")
        << 0 << true << 1 << 1 << false << IntList{} << 32.0;
    QTest::addRow("free with four holes") << 0 << false << 1 << 4 << false << IntList{} << 128.0;
    QTest::addRow("pushing out one block beats four holes")
        << 0b1111 << false << 1 << 4 << false << IntList{0} << 108.0;
}

void TestSolver::construction_score()
{
    QFETCH(int, class_mask);
    QFETCH(bool, first_closed);
    QFETCH(int, length);
    QFETCH(int, period);
    QFETCH(bool, sibling);
    QFETCH(IntList, pushed);
    QFETCH(double, score);
    Project pr = one_class();
    if (first_closed)
        pr.classes.front().closed.insert({0, 0});
    pr.add_lesson(2, 1, {3}, length, QString::number(length));
    Solver s(pr, seeded());
    s.mask[0][0] = Mask(class_mask);
    std::vector<int> conflicts;
    std::vector<double> weight(8, 0.0);
    for (int j = 0; j < int(pushed.size()); ++j) {
        conflicts.push_back(j);
        weight[std::size_t(j)] = pushed[std::size_t(j)];
    }
    const Solver::Block &b = s.blocks.front();
    const unsigned days = sibling ? 1u : 0u;
    QCOMPARE(s._score(b, {0, period}, conflicts, weight, days, 0.0), score);
    // The random term adds 4 u.
    QCOMPARE(s._score(b, {0, period}, conflicts, weight, days, 0.5), score + 2.0);
}

void TestSolver::construction_places_everything_in_the_first_pass()
{
    Project pr = week({0, 1, 2, 3, 4}, 6);
    const int subject = pr.add_subject("Türkçe").id;
    const int a = pr.add_class("5-A").id;
    const int b = pr.add_class("5-B").id;
    const int t = pr.add_teacher("Ali Veli").id;
    const int u = pr.add_teacher("Ayşe Kaya").id;
    pr.add_lesson(a, subject, {t}, 5);
    pr.add_lesson(b, subject, {t}, 5);
    pr.add_lesson(a, subject, {u}, 3);
    pr.add_lesson(b, subject, {u}, 3);
    Solver s(pr, seeded());
    QCOMPARE(s._construct(NEVER), 0);
    QCOMPARE(placed_count(s), int(s.blocks.size()));
    QVERIFY(occupation_matches_positions(s));
    QCOMPARE(check_timetable(pr, current_placements(s)), QStringList());
}

void TestSolver::construction_ends_at_a_check_data()
{
    QTest::addColumn<double>("deadline");
    QTest::addColumn<bool>("stop_asked");
    QTest::addColumn<int>("stop_calls");
    QTest::addRow("deadline already past") << 0.0 << false << 0;
    QTest::addRow("stop requested") << NEVER << true << 1;
}

void TestSolver::construction_ends_at_a_check()
{
    QFETCH(double, deadline);
    QFETCH(bool, stop_asked);
    QFETCH(int, stop_calls);
    // 99 blocks that all find a free place: one placement per iteration, no push-out.
    const Project pr = single_hours(3, 33);
    int calls = 0;
    Solver s(pr, seeded(), {}, [&] {
        ++calls;
        return stop_asked;
    });
    // The first check comes on iteration 64, so 63 blocks are placed by then.
    QCOMPARE(s._construct(deadline), 99 - 63);
    QCOMPARE(placed_count(s), 63);
    QCOMPARE(calls, stop_calls);
    QVERIFY(occupation_matches_positions(s));
    QCOMPARE(check_timetable(pr, current_placements(s)), QStringList());
}

void TestSolver::construction_escapes_circling_data()
{
    QTest::addColumn<int>("seed");
    QTest::addColumn<bool>("locked"); // one single locked at Monday's last period
    for (int seed = 1; seed <= 12; ++seed)
        QTest::addRow("seed %d", seed) << seed << false;
    // The locked single keeps the circle (the others still take Monday's periods 0 and 3),
    // and the escape must not push it out.
    for (int seed = 1; seed <= 4; ++seed)
        QTest::addRow("seed %d, a single locked", seed) << seed << true;
}

void TestSolver::construction_escapes_circling()
{
    QFETCH(int, seed);
    QFETCH(bool, locked);
    Project pr = full_class_that_fits_one_way();
    if (locked)
        pr.placements.append({pr.lessons.front().id, 0, 0, 6, true});
    // No deadline: the construction must find its way out on its own. The stop request only
    // keeps a circling construction from running for ever; it comes after about four million
    // iterations, far more than an escape needs.
    long long checks = 0;
    Solver s(pr, seeded(1.0, seed), {}, [&] { return ++checks > 65536; });
    QCOMPARE(s._construct(NEVER), 0);
    QVERIFY(s.stats.escapes > 0); // the school did make it circle
    QCOMPARE(placed_count(s), int(s.blocks.size()));
    QVERIFY(occupation_matches_positions(s));
    QCOMPARE(check_timetable(pr, current_placements(s)), QStringList());
}

void TestSolver::leftovers_go_first_fit()
{
    Project pr = one_class({0}, 1);
    pr.add_lesson(2, 1, {}, 1);
    pr.add_lesson(2, 1, {}, 1);
    Solver s(pr, seeded());
    s._insert_leftovers();
    QCOMPARE(*s.blocks[0].pos, (Pos{0, 0}));
    QVERIFY(!s.blocks[1].pos);
    QCOMPARE(check_timetable(pr, current_placements(s)), QStringList());
}

void TestSolver::class_cost_data()
{
    QTest::addColumn<IntList>("masks");  // Monday to Friday
    QTest::addColumn<IntList>("closed"); // Monday to Friday; shorter lists mean open days
    QTest::addColumn<double>("ideal");
    QTest::addColumn<double>("cost");
    // With ideal 0 the balance of a day of n periods is 8 n².
    QTest::addRow("periods 0, 1, 3: one hole")
        << IntList{0b1011} << IntList{} << 0.0 << 1000.0 + 72;
    QTest::addRow("period 2 closed: no hole") << IntList{0b1011} << IntList{0b100} << 0.0 << 72.0;
    QTest::addRow("periods 2, 3 with 0, 1 open")
        << IntList{0b1100} << IntList{} << 0.0 << 2000.0 + 32;
    QTest::addRow("periods 2, 3 with 0, 1 closed")
        << IntList{0b1100} << IntList{0b11} << 0.0 << 32.0;
    QTest::addRow("period 0 closed, lessons 2, 3")
        << IntList{0b1100} << IntList{0b1} << 0.0 << 1000.0 + 32;
    QTest::addRow("closed after the last lesson")
        << IntList{0b11} << IntList{0b10000} << 0.0 << 32.0;
    QTest::addRow("ideal 7: three periods and four empty days")
        << IntList{0b111, 0, 0, 0, 0} << IntList{} << 7.0 << 128.0 + 4 * 392;
    QTest::addRow("ideal 7: full days")
        << IntList{127, 127, 127, 127, 127} << IntList{} << 7.0 << 0.0;
    QTest::addRow("no lessons") << IntList{} << IntList{} << 0.0 << 0.0;
}

void TestSolver::class_cost()
{
    QFETCH(IntList, masks);
    QFETCH(IntList, closed);
    QFETCH(double, ideal);
    QFETCH(double, cost);
    const Project pr = one_class();
    Solver s(pr, seeded());
    for (std::size_t d = 0; d < masks.size(); ++d)
        s.mask[0][d] = Mask(masks[d]);
    for (std::size_t d = 0; d < closed.size(); ++d)
        s.closed[0][d] = Mask(closed[d]);
    s.cls_ideal[0] = ideal;
    QCOMPARE(s._class_cost(0), cost);
    QCOMPARE(s.cost_terms().class_hole + s.cost_terms().class_balance, cost);
}

void TestSolver::teacher_cost_data()
{
    QTest::addColumn<IntList>("masks");
    QTest::addColumn<IntList>("closed");
    QTest::addColumn<int>("max_day");
    QTest::addColumn<int>("free_days");
    QTest::addColumn<double>("ideal");
    QTest::addColumn<bool>("reduce_gaps");
    QTest::addColumn<double>("cost");
    // With ideal 0 the balance of a taught day of n periods is n².
    QTest::addRow("periods 1 and 4: two gaps")
        << IntList{0b10010} << IntList{} << 0 << 0 << 0.0 << true << 24.0 + 4;
    QTest::addRow("gaps free without gap reduction")
        << IntList{0b10010} << IntList{} << 0 << 0 << 0.0 << false << 4.0;
    QTest::addRow("closed periods between lessons are gaps")
        << IntList{0b10010} << IntList{0b01100} << 0 << 0 << 0.0 << true << 24.0 + 4;
    QTest::addRow("one lone period")
        << IntList{0b1} << IntList{} << 0 << 0 << 0.0 << true << 6.0 + 1;
    QTest::addRow("one block of two is no lone hour")
        << IntList{0b11} << IntList{} << 0 << 0 << 0.0 << true << 4.0;
    QTest::addRow("six periods over a limit of four")
        << IntList{0b111111} << IntList{} << 4 << 0 << 0.0 << true << 120.0 + 36;
    QTest::addRow("no limit") << IntList{0b111111} << IntList{} << 0 << 0 << 0.0 << true << 36.0;
    QTest::addRow("two free days wished, one given")
        << IntList{3, 3, 3, 3, 0} << IntList{} << 0 << 2 << 2.0 << true << 80.0;
    QTest::addRow("two free days wished, two given")
        << IntList{3, 3, 3, 0, 0} << IntList{} << 0 << 2 << 2.0 << true << 0.0;
    QTest::addRow("a day closed all day counts as free")
        << IntList{3, 3, 3, 0, 0} << IntList{0, 0, 0, 255, 255} << 0 << 2 << 2.0 << true << 0.0;
    QTest::addRow("no lessons and six free days wished in five")
        << IntList{} << IntList{} << 0 << 6 << 0.0 << true << 80.0;
    QTest::addRow("balance only on taught days")
        << IntList{3} << IntList{} << 0 << 0 << 2.0 << true << 0.0;
}

void TestSolver::teacher_cost()
{
    QFETCH(IntList, masks);
    QFETCH(IntList, closed);
    QFETCH(int, max_day);
    QFETCH(int, free_days);
    QFETCH(double, ideal);
    QFETCH(bool, reduce_gaps);
    QFETCH(double, cost);
    const Project pr = one_class();
    Options o = seeded();
    o.reduce_gaps = reduce_gaps;
    Solver s(pr, o);
    const int r = s.tch_index.at(3);
    for (std::size_t d = 0; d < masks.size(); ++d)
        s.mask[std::size_t(r)][d] = Mask(masks[d]);
    for (std::size_t d = 0; d < closed.size(); ++d)
        s.closed[std::size_t(r)][d] = Mask(closed[d]);
    s.tch_info[0] = {max_day, free_days};
    s.tch_ideal[std::size_t(r)] = ideal;
    QCOMPARE(s._teacher_cost(r), cost);
}

void TestSolver::costs_without_school_days()
{
    Project pr = one_class({}, 8);
    pr.teachers.front().free_days = 2;
    pr.add_lesson(2, 1, {3}, 4);
    const Solver s(pr, seeded());
    QCOMPARE(s._class_cost(0), 0.0);
    QCOMPARE(s._teacher_cost(1), 160.0);
    QCOMPARE(s.total_cost(), 160.0);
}

void TestSolver::group_cost_data()
{
    QTest::addColumn<IntList>("days");
    QTest::addColumn<IntList>("placed"); // day position of every part, -1: unplaced
    QTest::addColumn<double>("cost");
    const IntList week5{0, 1, 2, 3, 4};
    QTest::addRow("three parts on one day: three pairs") << week5 << IntList{0, 0, 0} << 900.0;
    QTest::addRow("two parts on one day, one after the other") << week5 << IntList{2, 2} << 300.0;
    QTest::addRow("three parts, one neighbouring pair") << week5 << IntList{0, 1, 3} << 3.0;
    QTest::addRow("four parts in five days never pay for neighbours")
        << week5 << IntList{0, 1, 2, 3} << 0.0;
    QTest::addRow("two parts, three days") << IntList{0, 1, 2} << IntList{0, 1} << 3.0;
    QTest::addRow("two parts, two days") << IntList{0, 1} << IntList{0, 1} << 0.0;
    QTest::addRow("monday and wednesday of monday-wednesday-friday")
        << IntList{0, 2, 4} << IntList{0, 1} << 3.0;
    QTest::addRow("unplaced part counts in the number of parts")
        << IntList{0, 1, 2, 3} << IntList{0, 1, -1} << 0.0;
    QTest::addRow("unplaced part left out of the pairs") << week5 << IntList{0, 1, -1} << 3.0;
    QTest::addRow("one placed part") << week5 << IntList{0, -1} << 0.0;
}

void TestSolver::group_cost()
{
    QFETCH(IntList, days);
    QFETCH(IntList, placed);
    QFETCH(double, cost);
    Project pr = one_class(days, 8);
    QStringList split;
    for (std::size_t k = 0; k < placed.size(); ++k)
        split << "1";
    pr.add_lesson(2, 1, {3}, int(placed.size()), split.join('+'));
    Solver s(pr, seeded());
    for (int k = 0; k < int(placed.size()); ++k)
        if (placed[std::size_t(k)] >= 0)
            s._place(k, {placed[std::size_t(k)], k});
    QCOMPARE(s._group_cost(0), cost);
}

void TestSolver::position_cost_data()
{
    QTest::addColumn<bool>("morning_subject");
    QTest::addColumn<bool>("morning_option");
    QTest::addColumn<int>("period"); // -1: unplaced
    QTest::addColumn<double>("cost");
    QTest::addRow("morning block at period 3") << true << true << 3 << 6.0;
    QTest::addRow("morning block at period 0") << true << true << 0 << 0.0;
    QTest::addRow("unplaced morning block") << true << true << -1 << 0.0;
    QTest::addRow("morning option off") << true << false << 3 << 0.0;
    QTest::addRow("other subject") << false << true << 3 << 0.0;
}

void TestSolver::position_cost()
{
    QFETCH(bool, morning_subject);
    QFETCH(bool, morning_option);
    QFETCH(int, period);
    QFETCH(double, cost);
    Project pr = one_class();
    pr.subjects.front().morning = morning_subject;
    pr.add_lesson(2, 1, {3}, 1);
    Options o = seeded();
    o.morning = morning_option;
    Solver s(pr, o);
    if (period >= 0)
        s._place(0, {1, period});
    QCOMPARE(s._pos_cost(0), cost);
    QCOMPARE(s.cost_terms().morning, cost);
}

void TestSolver::total_cost_adds_the_pieces()
{
    const Project pr = sample_project();
    Solver s(pr, seeded());
    construct(s);
    double sum = 0.0;
    std::vector<int> classes, teachers, groups;
    for (int r = 0; r < s.C; ++r)
        classes.push_back(r);
    for (int r = s.C; r < s.C + s.T; ++r)
        teachers.push_back(r);
    for (int g = 0; g < int(s.groups.size()); ++g)
        groups.push_back(g);
    for (int i = 0; i < int(s.blocks.size()); ++i)
        sum += s._pos_cost(i);
    QCOMPARE(s.total_cost(), s._cost_of(classes, teachers, groups) + sum);
    QCOMPARE(s.cost_terms().total(), s.total_cost());
    // One cost per entry given, repeats included.
    QCOMPARE(s._cost_of(std::vector<int>{0, 0}, {}, {}), 2 * s._class_cost(0));
    QCOMPARE(s._cost_of({}, {}, {}), 0.0);
}

void TestSolver::annealing_schedule_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("expected");
    QTest::addRow("temperature at the start") << "temperature" << 0.0 << 16.0;
    QTest::addRow("temperature at a quarter") << "temperature" << 0.25 << 4.2546;
    QTest::addRow("temperature at half") << "temperature" << 0.5 << 1.1314;
    QTest::addRow("temperature at three quarters") << "temperature" << 0.75 << 0.3008;
    QTest::addRow("temperature at the end") << "temperature" << 1.0 << 0.08;
    QTest::addRow("patience of a 10 s window") << "patience" << 10.0 << 6.0;
    QTest::addRow("patience of a 40 s window") << "patience" << 40.0 << 14.0;
    QTest::addRow("accepting +12 at the start") << "accept" << 0.0 << 0.472;
    QTest::addRow("accepting +12 at half") << "accept" << 0.5 << 0.0000248;
}

void TestSolver::annealing_schedule()
{
    QFETCH(QString, what);
    QFETCH(double, x);
    QFETCH(double, expected);
    double value = 0.0;
    if (what == "temperature")
        value = anneal_temperature(x);
    else if (what == "patience")
        value = anneal_patience(x);
    else
        value = std::exp(-12.0 / anneal_temperature(x));
    QVERIFY2(std::abs(value - expected) <= 0.005 * expected, qPrintable(QString::number(value)));
}

void TestSolver::changes_undo_exactly_data()
{
    QTest::addColumn<int>("target_block"); // the block standing at the target, -1: none
    QTest::addColumn<bool>("blocker");     // a block of the other's class at the old place
    QTest::addColumn<bool>("made");
    QTest::addRow("move") << -1 << false << true;
    QTest::addRow("swap") << 1 << false << true;
    QTest::addRow("swap whose other block does not fit back") << 1 << true << false;
}

void TestSolver::changes_undo_exactly()
{
    QFETCH(int, target_block);
    QFETCH(bool, blocker);
    QFETCH(bool, made);
    Project pr = week({0, 1}, 4);
    const int subject = pr.add_subject("Türkçe").id;
    const int x = pr.add_class("5-A").id;
    const int y = pr.add_class("5-B").id;
    const int t = pr.add_teacher("Ali Veli").id;
    const int v = pr.add_teacher("Ayşe Kaya").id;
    pr.add_lesson(x, subject, {t}, 1); // block 0, moves
    pr.add_lesson(y, subject, {t}, 1); // block 1, shares the teacher
    pr.add_lesson(y, subject, {v}, 1); // block 2, of the other block's class
    Solver s(pr, seeded());
    s._place(0, {0, 0});
    if (target_block >= 0)
        s._place(1, {1, 1});
    if (blocker)
        s._place(2, {0, 0});
    const Positions positions = s.positions();
    const auto mask = s.mask;
    const auto grid = s.grid;

    Solver::Change c{0, {0, 0}, {1, 1}, target_block};
    QCOMPARE(s._make(c), made);
    if (made) {
        QCOMPARE(*s.blocks[0].pos, (Pos{1, 1}));
        if (c.is_swap())
            QCOMPARE(*s.blocks[1].pos, (Pos{0, 0}));
        QVERIFY(occupation_matches_positions(s));
        s._undo(c);
    }
    QCOMPARE(s.positions(), positions);
    QCOMPARE(s.mask, mask);
    QCOMPARE(s.grid, grid);
}

void TestSolver::running_cost_matches_recount()
{
    // Lock ten blocks where a first run put them, so that the annealing also meets locks.
    Project pr = sample_with_a_doubled_teacher();
    const Result first = solve(pr, seeded(0.5, 3));
    for (std::size_t k = 0; k < 10; ++k) {
        Placement p = first.placements[k * 20];
        p.locked = true;
        pr.placements.append(p);
    }
    Solver s(pr, seeded(1.0, 5));
    construct(s);
    const Positions start = s.positions();
    const double initial = s.total_cost();

    int calls = 0, drift = 0, broken = 0;
    s.after_iteration = [&](double running) {
        ++calls;
        const double full = s.total_cost();
        if (std::abs(running - full) > 1e-6 * std::max(1.0, std::abs(full)))
            ++drift;
        if (calls % 16 == 0 && !occupation_matches_positions(s))
            ++broken;
    };
    const double now = clock_seconds();
    s._improve(now, now + 0.5);
    QVERIFY(calls > 1000);
    QCOMPARE(drift, 0);
    QCOMPARE(broken, 0);
    QVERIFY(occupation_matches_positions(s));
    QVERIFY(s.total_cost() <= initial + 1e-6);
    for (std::size_t i = 0; i < s.blocks.size(); ++i) {
        const Solver::Block &b = s.blocks[i];
        QCOMPARE(b.pos.has_value(), start[i].has_value()); // placed blocks stay placed
        if (b.locked)
            QCOMPARE(b.pos, start[i]);
        if (b.pos)
            QVERIFY(b.allows(*b.pos));
    }
    QCOMPARE(check_timetable(pr, current_placements(s)), QStringList());
}

void TestSolver::improve_returns_at_once_data()
{
    QTest::addColumn<bool>("all_locked");
    QTest::addColumn<double>("window");
    QTest::addRow("nothing movable") << true << 10.0;
    QTest::addRow("window already over") << false << 0.0;
}

void TestSolver::improve_returns_at_once()
{
    QFETCH(bool, all_locked);
    QFETCH(double, window);
    Project pr = one_class();
    const int lesson = pr.add_lesson(2, 1, {3}, 2, "1+1").id;
    if (all_locked) {
        pr.placements.append({lesson, 0, 0, 0, true});
        pr.placements.append({lesson, 1, 1, 0, true});
    }
    int calls = 0;
    Solver s(
        pr, seeded(), [&](double, const QString &) { ++calls; },
        [&] {
            ++calls;
            return false;
        });
    s._insert_leftovers();
    const Positions before = s.positions();
    const double now = clock_seconds();
    s._improve(now, now + window);
    QCOMPARE(calls, 0);
    QCOMPARE(s.stats.iterations, 0LL);
    QCOMPARE(s.positions(), before);
}

void TestSolver::improve_obeys_stop_at_a_check()
{
    const Project pr = sample_project();
    Solver s(pr, seeded());
    construct(s);
    int calls = 0;
    s.stop = [&] {
        ++calls;
        return true;
    };
    const double now = clock_seconds();
    s._improve(now, now + 100);
    QCOMPARE(calls, 1);
    QCOMPARE(s.stats.iterations, 256LL);
    QCOMPARE(check_timetable(pr, current_placements(s)), QStringList());
}

void TestSolver::improve_ends_when_nothing_is_left_to_gain()
{
    // One day of two periods filled by two single-period lessons: every cost is 0.
    Project pr = one_class({0}, 2);
    pr.add_lesson(2, 1, {}, 1);
    pr.add_lesson(2, 1, {}, 1);
    int calls = 0;
    Solver s(pr, seeded(), {}, [&] {
        ++calls;
        return false;
    });
    s._insert_leftovers();
    QCOMPARE(s.total_cost(), 0.0);
    const double now = clock_seconds();
    s._improve(now, now + 100);
    QCOMPARE(calls, 1);
    QCOMPARE(s.stats.iterations, 256LL);
}

void TestSolver::hot_blocks()
{
    Project pr = one_class();
    pr.classes.front().closed.insert({2, 0});
    pr.add_lesson(2, 1, {}, 3, "1+1+1");              // blocks 0, 1, 2
    pr.add_lesson(2, 1, {}, 1);                       // block 3
    pr.add_lesson(2, 1, {}, 1);                       // block 4
    const int locked = pr.add_lesson(2, 1, {}, 1).id; // block 5
    pr.placements.append({locked, 0, 1, 3, true});
    Solver s(pr, seeded());
    s._place(0, {0, 0}); // two parts on Monday, with a hole at period 1 between them
    s._place(1, {0, 2});
    s._place(3, {1, 2}); // Tuesday: holes at periods 0 and 1
    s._place(5, {1, 3});
    s._place(4, {2, 1}); // Wednesday: only the closed period 0 below it
    // The lesson's parts (unplaced part 2 left out), then Monday's blocks again, then
    // Tuesday's unlocked block.
    QCOMPARE(s._hot_blocks(), (IntList{0, 1, 0, 1, 3}));
}

void TestSolver::sum_cost_of_saved_keeps_positions()
{
    const Project pr = sample_project();
    Solver s(pr, seeded());
    construct(s);
    const Positions saved = s.positions();
    const double saved_cost = s.total_cost();
    for (int i = 0; i < 40; ++i)
        s._lift(i);
    const Positions current = s.positions();
    const auto mask = s.mask;
    QCOMPARE(sum_cost_of_saved(s, saved), saved_cost);
    QCOMPARE(s.positions(), current);
    QCOMPARE(s.mask, mask);
    QVERIFY(s.total_cost() != saved_cost);
}
