// Whole runs through solve: budgets, stops, progress, weeks, locks and the project left alone.
// Every timetable a run produces passes the independent checker.

#include "test_solver.h"

#include "ruriduziz/sample/sample.h"

#include <QRegularExpression>
#include <QThread>

#include <atomic>
#include <thread>

using namespace ruriduziz;
using namespace ruriduziz::testing;

namespace {

// Counts the blocks a run must account for: each lesson adds one block per part, and a lesson
// whose class id matches no class adds none, just as the solver leaves it out.
int block_count(const Project &pr)
{
    int n = 0;
    for (const Lesson &l : pr.lessons)
        if (pr.school_class(l.class_id))
            n += int(pr.parts(l).size());
    return n;
}

// The result holds one placement per placed block, counts the rest and passes the checker.
void verify_result(const Project &pr, const Result &res)
{
    // An empty list from the checker means it found no broken rule; comparing with an empty list
    // prints every complaint when it fails.
    QCOMPARE(check_timetable(pr, res.placements), QStringList());
    // Each block is either placed or counted as unplaced, never both. So for the sample school
    // with nothing unplaced, the placement count alone must equal the block count.
    QCOMPARE(int(res.placements.size()) + res.unplaced, block_count(pr));
    QVERIFY(res.seconds >= 0.0);
}

// A school whose every cost is 0 from the start: one day of two periods, two single lessons.
Project nothing_to_gain()
{
    // Both lessons have no teachers and one hour each, so they fill the class's two periods with
    // no hole, gap or balance cost left to lower.
    Project pr = one_class({0}, 2);
    pr.add_lesson(2, 1, {}, 1);
    pr.add_lesson(2, 1, {}, 1);
    return pr;
}

} // namespace

void TestSolver::sample_school_data()
{
    QTest::addColumn<std::int64_t>("seed");
    QTest::addColumn<bool>("reduce_gaps");
    QTest::addColumn<bool>("morning");
    QTest::addRow("seed 1") << std::int64_t(1) << true << true;
    QTest::addRow("seed 2, no gap reduction") << std::int64_t(2) << false << true;
    QTest::addRow("seed 3, no morning preference") << std::int64_t(3) << true << false;
}

// Runs the full sample school for one second under each option row, and expects everything placed
// and nothing impossible. The sample has no locks, so no placement may come back locked.
void TestSolver::sample_school()
{
    QFETCH(std::int64_t, seed);
    QFETCH(bool, reduce_gaps);
    QFETCH(bool, morning);
    const Project pr = sample_project();
    Options o = seeded(1.0, seed);
    o.reduce_gaps = reduce_gaps;
    o.morning = morning;
    const Result res = solve(pr, o);
    verify_result(pr, res);
    QCOMPARE(res.unplaced, 0);
    QVERIFY(res.impossible.empty());
    QVERIFY(!res.stopped);
    for (const Placement &p : res.placements)
        QVERIFY(!p.locked);
}

void TestSolver::budget_below_half_a_second_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addRow("zero") << 0.0;
    QTest::addRow("negative") << -3.0;
}

void TestSolver::budget_below_half_a_second()
{
    // A zero or negative budget must still reach the improvement phase. The progress callback
    // records whether that phase's report ever came.
    QFETCH(double, seconds);
    const Project pr = sample_project();
    bool improved = false;
    const Result res = solve(pr, seeded(seconds), [&](double, const QString &text) {
        improved = improved || text == "Program iyileştiriliyor";
    });
    verify_result(pr, res);
    QCOMPARE(res.unplaced, 0);
    // Half a second leaves the improvement time for millions of iterations.
    QVERIFY(improved);
}

void TestSolver::project_alone_uses_defaults()
{
    // Nothing to gain, so the default 30 s budget ends at the first check of the improvement.
    const Project pr = nothing_to_gain();
    const Result res = solve(pr);
    verify_result(pr, res);
    QCOMPARE(res.unplaced, 0);
    // No stop function is given, so nothing can mark the run as stopped.
    QVERIFY(!res.stopped);
}

void TestSolver::stop_at_once()
{
    const Project pr = sample_project();
    QStringList texts;
    // The stop function answers yes at its first call, so the run ends before any improvement. It
    // is still verified, since the construction's output must stay consistent.
    const Result res = solve(
        pr, seeded(30.0), [&](double, const QString &text) { texts << text; }, [] { return true; });
    verify_result(pr, res);
    QVERIFY(res.stopped);
    QCOMPARE(texts, QStringList{"Bitti"}); // no improvement, and too few steps to report
}

void TestSolver::stop_after_the_improvement()
{
    const Project pr = nothing_to_gain();
    bool done = false;
    int calls = 0;
    // The stop function turns true only after "Bitti" has been reported, so any check before that
    // final report answers false. Seeing stopped set shows that a request arriving that late is
    // still recorded, and calls >= 2 shows the run checked more than once.
    const Result res = solve(
        pr, seeded(), [&](double, const QString &text) { done = done || text == "Bitti"; },
        [&] {
            ++calls;
            return done;
        });
    verify_result(pr, res);
    QVERIFY(res.stopped);
    QVERIFY(calls >= 2);
}

void TestSolver::stop_from_another_thread()
{
    const Project pr = sample_project();
    // Both flags are atomics because the solver's callbacks and the stopper thread read and write
    // them from two threads.
    std::atomic<bool> cancel{false};
    std::atomic<bool> reported{false};
    std::thread stopper([&] {
        // Ask once the improvement runs, so that the request ends that phase.
        while (!reported)
            QThread::msleep(1);
        cancel = true;
    });
    const Result res = solve(
        pr, seeded(60.0),
        [&](double, const QString &text) {
            if (text == "Program iyileştiriliyor")
                reported = true;
        },
        [&] { return cancel.load(); });
    // Without this, a run that ended before reporting the improvement would leave the stopper
    // waiting forever, and join would hang.
    reported = true; // frees the thread also when no report came
    stopper.join();
    verify_result(pr, res);
    QVERIFY(res.stopped);
}

void TestSolver::progress_reports()
{
    // The sample four times over: enough construction steps for its progress reports.
    Project pr = sample_project();
    // Copies 2 to 4 each add 12 classes and 156 lessons; the loops take only the first 12 classes
    // and 156 lessons, which are the originals.
    for (int copy = 2; copy <= 4; ++copy) {
        const int first = int(pr.classes.size());
        for (int c = 0; c < 12; ++c)
            pr.add_class(QStringLiteral("%1/%2").arg(pr.classes[std::size_t(c)].name).arg(copy));
        // Each copy gets classes of its own but shares nothing else; lessons without teachers
        // keep the copies independent.
        for (std::size_t l = 0; l < 156; ++l) {
            const Lesson &lesson = pr.lessons[l];
            // Finds the lesson's class position c among the originals, 0 to 11. With first = 12
            // for copy 2, a lesson of the class at position 3 goes to the class at position 15.
            const int c =
                int(std::find_if(pr.classes.begin(), pr.classes.end(),
                                 [&](const SchoolClass &k) { return k.id == lesson.class_id; }) -
                    pr.classes.begin());
            pr.add_lesson(pr.classes[std::size_t(first + c)].id, lesson.subject_id, {},
                          lesson.hours, lesson.split);
        }
    }
    std::vector<std::pair<double, QString>> reports;
    const Result res = solve(pr, seeded(1.0),
                             [&](double f, const QString &text) { reports.emplace_back(f, text); });
    verify_result(pr, res);
    QVERIFY(!reports.empty());
    // The last report is always the final one, at fraction 1.0.
    QCOMPARE(reports.back(), (std::pair<double, QString>{1.0, "Bitti"}));
    const QRegularExpression placing("^Dersler yerleştiriliyor: \\d+ kaldı$");
    double last = 0.0;
    // Every report but the last is either a construction report with a remaining count, in [0,
    // 0.3], or an improvement report, in [0.3, 1). Fractions never go down, so construction takes
    // the first 0.3 of the bar.
    for (std::size_t k = 0; k + 1 < reports.size(); ++k) {
        const auto &[f, text] = reports[k];
        if (placing.match(text).hasMatch())
            QVERIFY(f >= 0.0 && f <= 0.3);
        else
            QVERIFY(text == "Program iyileştiriliyor" && f >= 0.3 && f < 1.0);
        QVERIFY(f >= last);
        last = f;
    }
}

void TestSolver::week_without_room_data()
{
    QTest::addColumn<IntList>("days");
    QTest::addColumn<int>("periods");
    QTest::addRow("no school days") << IntList{} << 8;
    QTest::addRow("no periods") << IntList{0, 1, 2, 3, 4} << 0;
}

void TestSolver::week_without_room()
{
    QFETCH(IntList, days);
    QFETCH(int, periods);
    // With no days or no periods the week has no position at all, so every block of the three-hour
    // lesson must end up unplaced and listed as impossible. The first one listed is part 0.
    Project pr = one_class(days, periods);
    const int lesson = pr.add_lesson(2, 1, {3}, 3).id;
    const Result res = solve(pr, seeded());
    verify_result(pr, res);
    QVERIFY(res.placements.empty());
    QCOMPARE(res.unplaced, block_count(pr));
    QCOMPARE(int(res.impossible.size()), block_count(pr));
    QCOMPARE(res.impossible.front(), (BlockRef{lesson, 0}));
}

void TestSolver::monday_wednesday_friday()
{
    // The days are given out of order, and Monday and Wednesday are closed for the class all day.
    // The only open day is Friday, and the placement reports it by its weekday number 4, not by
    // its place in the list.
    Project pr = one_class({4, 0, 2}, 4);
    for (int p = 0; p < 4; ++p) {
        pr.classes.front().closed.insert({0, p});
        pr.classes.front().closed.insert({2, p});
    }
    const int lesson = pr.add_lesson(2, 1, {3}, 1).id;
    const Result res = solve(pr, seeded());
    verify_result(pr, res);
    QCOMPARE(res.placements.size(), std::size_t(1));
    QCOMPARE(res.placements.front().lesson_id, lesson);
    QCOMPARE(res.placements.front().day, 4); // the third school day is Friday
}

void TestSolver::project_left_unchanged()
{
    Project pr = sample_project();
    // Placements read {lesson, part index, day, period, locked}: this locks part 0 of the first
    // lesson at Monday period 0.
    pr.placements.append({pr.lessons[0].id, 0, 0, 0, true});
    pr.placements.append({pr.lessons[1].id, 1, 3, 2, false});
    pr.placements.append({pr.lessons[2].id, 0, 6, 0, true}); // a stale lock on Sunday
    // A copy taken before the run, so that equality shows solve changed neither the placements,
    // the locks nor anything else in the project.
    const Project before = pr;
    const Result res = solve(pr, seeded());
    verify_result(pr, res);
    QVERIFY(pr == before);
}

void TestSolver::locks_kept_and_stale_locks_released()
{
    Project pr = sample_project();
    const int kept = pr.lessons[0].id;
    const int stale = pr.lessons[1].id;
    // Part 1 of the first lesson is locked at day 2, period 5. Day 5 is outside the sample's week,
    // so the second lock cannot hold.
    pr.placements.append({kept, 1, 2, 5, true});
    pr.placements.append({stale, 0, 5, 0, true}); // Saturday is no school day
    const Result res = solve(pr, seeded());
    verify_result(pr, res);
    QCOMPARE(res.unplaced, 0);
    for (const Placement &p : res.placements) {
        // The valid lock comes back field for field, still locked. The part whose lock could not
        // hold is placed elsewhere, unlocked.
        if (p.lesson_id == kept && p.index == 1)
            QCOMPARE(p, (Placement{kept, 1, 2, 5, true}));
        if (p.lesson_id == stale && p.index == 0)
            QVERIFY(!p.locked);
    }
}

void TestSolver::conflicting_locks()
{
    // Two locks that need the same teacher at the same hour: the first in queue order stays,
    // the other finds no place and is counted.
    Project pr = one_class();
    const int other = pr.add_class("5-B").id;
    const int a = pr.add_lesson(2, 1, {3}, 1).id;
    const int b = pr.add_lesson(other, 1, {3}, 1).id;
    pr.placements.append({a, 0, 1, 2, true});
    pr.placements.append({b, 0, 1, 2, true});
    const Result res = solve(pr, seeded());
    verify_result(pr, res);
    QCOMPARE(res.unplaced, 1);
    QVERIFY(res.impossible.empty());
    // Only a's lock survives, exactly as given. b is counted in unplaced but not listed in
    // impossible.
    QCOMPARE(res.placements, (std::vector<Placement>{{a, 0, 1, 2, true}}));
}

void TestSolver::impossible_blocks_named_by_ids()
{
    Project pr = one_class();
    const int closed = pr.add_teacher("Ayşe Kaya").id;
    // Closes all 40 hours of the five-day, eight-period week for the new teacher, so no part of a
    // lesson taught by that teacher has anywhere to go.
    for (int d = 0; d < 5; ++d)
        for (int p = 0; p < 8; ++p)
            pr.teachers.back().closed.insert({d, p});
    const int fine = pr.add_lesson(2, 1, {3}, 1).id;
    const int blocked = pr.add_lesson(2, 1, {closed}, 2, "1+1").id;
    pr.add_lesson(999, 1, {3}, 2); // no such class: no block at all
    Result res;
    {
        const Project copy = pr; // the result outlives the project it came from
        res = solve(copy, seeded());
    }
    verify_result(pr, res);
    // The split "1+1" gives two blocks, named by lesson id and part index. The lesson of class 999
    // has no block, so it appears neither here nor in block_count.
    QCOMPARE(res.impossible, (std::vector<BlockRef>{{blocked, 0}, {blocked, 1}}));
    QCOMPARE(res.unplaced, 2);
    QCOMPARE(res.placements.size(), std::size_t(1));
    QCOMPARE(res.placements.front().lesson_id, fine);
}

void TestSolver::week_the_tables_cannot_hold_data()
{
    QTest::addColumn<IntList>("days");
    QTest::addColumn<int>("periods");
    QTest::addColumn<QString>("words"); // a piece of the message
    QTest::addRow("thirteen periods") << IntList{0, 1, 2, 3, 4} << 13 << "0 ile 12";
    QTest::addRow("negative periods") << IntList{0, 1, 2, 3, 4} << -1 << "0 ile 12";
    QTest::addRow("a day named twice") << IntList{0, 1, 1} << 8 << "Salı";
    QTest::addRow("day 7") << IntList{0, 7} << 8 << "Pazar";
    QTest::addRow("day -1") << IntList{-1, 2} << 8 << "Pazartesi";
}

void TestSolver::week_the_tables_cannot_hold()
{
    QFETCH(IntList, days);
    QFETCH(int, periods);
    QFETCH(QString, words);
    // Each row's week is refused with an Error whose message must contain the row's words. QFAIL
    // is reached only if solve returns normally.
    Project pr = one_class(days, periods);
    pr.add_lesson(2, 1, {3}, 3);
    try {
        solve(pr, seeded());
        QFAIL("the week was not refused");
    } catch (const Error &e) {
        QVERIFY2(e.message().contains(words), qPrintable(e.message()));
    }
    // The largest week that the tables hold is accepted.
    Project largest = one_class({0, 1, 2, 3, 4, 5, 6}, MAX_PERIODS);
    const Solver s(largest, seeded());
    QCOMPARE(s.D, 7);
    QCOMPARE(int(s.bits.size()), 4096);
}

void TestSolver::checker_finds_broken_timetables_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("broken");
    QTest::addRow("as solved") << "none" << false;
    QTest::addRow("a block placed twice") << "twice" << true;
    QTest::addRow("two blocks of one class at once") << "clash" << true;
    QTest::addRow("a closed hour used") << "closed" << true;
    QTest::addRow("a day that is no school day") << "saturday" << true;
    QTest::addRow("past the end of the day") << "late" << true;
    QTest::addRow("a lock moved") << "lock moved" << true;
    QTest::addRow("a lock dropped") << "lock dropped" << true;
    QTest::addRow("a lock invented") << "lock invented" << true;
    QTest::addRow("a lesson that does not exist") << "no lesson" << true;
}

void TestSolver::checker_finds_broken_timetables()
{
    QFETCH(QString, change);
    QFETCH(bool, broken);
    // The valid timetable puts part 0 of a at Monday period 0 and part 1 at Tuesday period 0, and
    // keeps b's lock at Thursday period 0. Each change breaks one rule. For example, "clash" moves
    // a's part 1 onto b's spot, "closed" uses the closed Friday period 3, and "late" uses period 4
    // of a four-period day.
    Project pr = one_class({0, 1, 2, 3, 4}, 4);
    pr.classes.front().closed.insert({4, 3});
    const int a = pr.add_lesson(2, 1, {3}, 2, "1+1").id;
    const int b = pr.add_lesson(2, 1, {}, 1).id;
    pr.placements.append({b, 0, 3, 0, true});
    std::vector<Placement> t{{a, 0, 0, 0}, {a, 1, 1, 0}, {b, 0, 3, 0, true}};
    if (change == "twice")
        t.push_back({a, 0, 2, 0});
    else if (change == "clash")
        t[1] = {a, 1, 3, 0};
    else if (change == "closed")
        t[1] = {a, 1, 4, 3};
    else if (change == "saturday")
        t[1] = {a, 1, 5, 0};
    else if (change == "late")
        t[1] = {a, 1, 1, 4};
    else if (change == "lock moved")
        t[2] = {b, 0, 3, 1, true};
    else if (change == "lock dropped")
        t.pop_back();
    else if (change == "lock invented")
        t[0].locked = true;
    else if (change == "no lesson")
        t.push_back({999, 0, 2, 0});
    const QStringList problems = check_timetable(pr, t);
    // The row passes when the checker reports problems exactly when the change was meant to break
    // something. The failure message lists what it found.
    QVERIFY2(problems.isEmpty() != broken, qPrintable(problems.join('\n')));
}

QTEST_GUILESS_MAIN(TestSolver)
