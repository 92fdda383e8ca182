/*
 * Tests Board, the cell index of a project's placements, against a fixed two-class school built
 * from the LESSONS table. Each case scripts closed cells, placements and teacher limits through
 * set_up, then builds a Board. It checks the board's keys, its occ map from (owner key, day,
 * period) to the placement holding that cell, and its at map from (lesson id, block index) to a
 * placement. It also checks block lengths, option verdicts and reasons, apply's edits to the
 * placement list, and the quality counts and clash texts. Each *_data slot supplies rows to the
 * slot of the same name.
 */
#include "checker.h"
#include "ruriduziz/board/board.h"
#include "ruriduziz/sample/sample.h"
#include "ruriduziz/solver/solve.h"
#include "support.h"

#include <QtTest>

using namespace ruriduziz;

namespace {

// The school every case starts from, testing::two_classes(): a week of five days and eight
// periods; records 1 subject "Matematik", 2 class "5-A", 3 teacher "Ali Veli", 4 teacher
// "Ayşe Kaya", 5 room "Spor salonu", 6 class "6-B", 7 subject "Fen Bilimleri", 8 teacher
// "Can Demir", 9 room "Bilişim sınıfı". Ids 77, 99 and 404 name nothing.
//
// Lessons by letter: class, subject, teachers, room, split.
const struct
{
    // The name scripts use for the lesson. lesson() turns it back into a lesson by table position,
    // not by id.
    char letter;
    int class_id;
    int subject_id;
    std::vector<int> teacher_ids;
    int room_id;
    // Block lengths joined by '+': "2+1" is a two-period block 0 and a one-period block 1, and
    // school() sums it to 3 hours.
    const char *split;
} LESSONS[] = {
    {'A', 2, 1, {3, 4}, 5, "2+2"}, {'B', 2, 7, {8}, 0, "2+1"},    {'C', 6, 7, {4}, 0, "2"},
    {'D', 6, 1, {8}, 5, "2"},      {'E', 6, 1, {99, 3}, 77, "1"}, {'F', 404, 404, {3}, 0, "1"},
    {'G', 6, 1, {8}, 0, "1"},      {'H', 6, 7, {4, 3}, 0, "2"},   {'J', 2, 1, {}, 77, "1"},
    {'K', 6, 1, {}, 0, "1+1+1"},   {'M', 2, 7, {8}, 9, "1"},      {'N', 2, 1, {8}, 9, "1"},
    {'P', 6, 1, {3, 3}, 0, "1"},   {'R', 404, 1, {99}, 0, "1"},
};

// Adds the lessons in table order, so pr.lessons[i] is LESSONS[i]; lesson() and letter_of depend
// on that. Ids that name nothing go in unchanged, so cases can reach the missing-record paths.
Project school()
{
    Project pr = testing::two_classes();
    for (const auto &l : LESSONS) {
        int hours = 0;
        for (const QString &part : QString(l.split).split('+'))
            hours += part.toInt();
        pr.add_lesson(l.class_id, l.subject_id, l.teacher_ids, hours, l.split, l.room_id);
    }
    return pr;
}

// Returns the project lesson at the letter's table position. A letter not in the table aborts the
// whole run.
Lesson &lesson(Project &pr, QChar letter)
{
    for (std::size_t i = 0; i < std::size(LESSONS); ++i)
        if (LESSONS[i].letter == letter)
            return pr.lessons[i];
    qFatal("no lesson %c", letter.toLatin1());
}

// Matches the id against the lesson at each position and returns that position's letter. An id
// that no lesson has gives '?'.
QChar letter_of(const Project &pr, int lesson_id)
{
    for (std::size_t i = 0; i < pr.lessons.size(); ++i)
        if (pr.lessons[i].id == lesson_id)
            return QChar(LESSONS[i].letter);
    return QChar('?');
}

// Sets a case up from lines such as "close t3 1 2; place A0 1 2 locked; limit t8 4":
//   close <c|t|r><id> d p   the owner is closed at the cell
//   place <letter><index> d p [locked]   appends a placement
//   limit t<id> n, free t<id> n   the teacher's max_day or free_days
//   days d d ...   the school days
void set_up(Project &pr, const QString &script)
{
    // Steps are split on ';' and words on spaces, so extra spaces are harmless. Steps run in
    // order, each adding to what the earlier ones set.
    for (const QString &line : script.split(';', Qt::SkipEmptyParts)) {
        const QStringList w = line.split(' ', Qt::SkipEmptyParts);
        const QString &op = w[0];
        if (op == "days") {
            // Replaces the whole list of school days.
            pr.school.days.clear();
            for (int i = 1; i < w.size(); ++i)
                pr.school.days.push_back(w[i].toInt());
            continue;
        }
        if (op == "place") {
            // The second word is the letter plus the block index, so "B-1" gives index -1. Any
            // fifth word, not only "locked", makes the placement locked.
            pr.placements.append(Placement{lesson(pr, w[1][0]).id, w[1].mid(1).toInt(),
                                           w[2].toInt(), w[3].toInt(), w.size() > 4});
            continue;
        }
        // For close, limit and free, the second word is a kind letter plus an id, so "t8" is
        // teacher 8. The record must exist, since it is dereferenced.
        const QChar kind = w[1][0];
        const int id = w[1].mid(1).toInt();
        if (op == "close") {
            const Cell cell{w[2].toInt(), w[3].toInt()};
            // Any kind other than 'c' or 't' closes a room.
            if (kind == 'c')
                pr.school_class(id)->closed.insert(cell);
            else if (kind == 't')
                pr.teacher(id)->closed.insert(cell);
            else
                pr.room(id)->closed.insert(cell);
        } else if (op == "limit") {
            pr.teacher(id)->max_day = w[2].toInt();
        } else if (op == "free") {
            pr.teacher(id)->free_days = w[2].toInt();
        } else {
            // A mistyped step aborts instead of being ignored, so no row can pass with part of its
            // set-up skipped.
            qFatal("unknown step %s", qPrintable(line));
        }
    }
}

// The placement list in the notation of set_up's "place" lines.
QString placements_text(const Project &pr)
{
    // Writes the notation set_up reads, so apply rows state the expected list as a script; a
    // locked block 0 of A at day 1, period 2 reads "A0 1 2 locked".
    QStringList out;
    for (const Placement &pl : pr.placements)
        out << QStringLiteral("%1%2 %3 %4%5")
                   .arg(letter_of(pr, pl.lesson_id))
                   .arg(pl.index)
                   .arg(pl.day)
                   .arg(pl.period)
                   .arg(pl.locked ? " locked" : "");
    return out.join("; ");
}

// "A0 1 3": block 0 of lesson A at day 1, period 3.
struct Ask
{
    const Lesson *ls;
    int index;
    int day;
    int period;
};

Ask parse_ask(Project &pr, const QString &text)
{
    // Splits on single spaces; the block index keeps its sign.
    const QStringList w = text.split(' ');
    return Ask{&lesson(pr, w[0][0]), w[0].mid(1).toInt(), w[1].toInt(), w[2].toInt()};
}

using Cells = QList<std::tuple<QString, int, int, int>>; // kind, id, day, period

// The owner cells at which the board holds `pl`, in the map's order.
Cells cells_of(const Board &board, const Placement *pl)
{
    // Walks occ in its key order: kind string ("c" before "r" before "t"), then id, day and
    // period. Expected lists are written in that order.
    Cells out;
    for (const auto &[key, held] : board.occ())
        if (held == pl)
            out << std::tuple(std::get<0>(key).first, std::get<0>(key).second, std::get<1>(key),
                              std::get<2>(key));
    return out;
}

template <typename F> QString error_of(F call)
{
    // Only Error is caught; any other exception escapes and fails the case. A call that throws
    // nothing yields "(no error)", so the comparison shows what happened.
    try {
        call();
    } catch (const Error &e) {
        return e.message();
    }
    return QStringLiteral("(no error)");
}

} // namespace

// QTest runs each slot that has a *_data partner once per row of that partner's table.
class TestBoard : public QObject
{
    Q_OBJECT

private slots:
    void keys_data();
    void keys();
    void empty_board();
    void a_block_covers_its_span_for_every_key();
    void later_placements_win_a_cell_and_a_block();
    void teacher_listed_twice_writes_like_once();
    void board_holds_the_projects_own_records();
    void length_follows_the_lesson_at_once();
    void broken_placements_fail_the_build_data();
    void broken_placements_fail_the_build();

    void option_data();
    void option();
    void option_changes_nothing();
    void option_of_a_block_the_lesson_lacks_fails();

    void apply_data();
    void apply();
    void apply_keeps_held_records_and_rebuilds();
    void apply_of_a_lesson_outside_the_project_changes_nothing();

    void quality_data();
    void quality();
    void quality_of_a_solved_sample_school_has_no_clash();
};

void TestBoard::keys_data()
{
    QTest::addColumn<QChar>("letter");
    QTest::addColumn<QStringList>("expected");
    // Keys run class first, then teachers in the lesson's order, then the room. A repeated teacher
    // repeats its key, room 0 adds none, and ids without records still give keys.
    QTest::addRow("class, teachers in order, room last")
        << QChar('A') << QStringList{"c2", "t3", "t4", "r5"};
    QTest::addRow("room 0 gives no room key") << QChar('B') << QStringList{"c2", "t8"};
    QTest::addRow("no teachers: the class alone") << QChar('K') << QStringList{"c6"};
    QTest::addRow("teacher twice: two equal keys") << QChar('P') << QStringList{"c6", "t3", "t3"};
    QTest::addRow("ids that name nothing stay")
        << QChar('E') << QStringList{"c6", "t99", "t3", "r77"};
}

void TestBoard::keys()
{
    QFETCH(QChar, letter);
    Project pr = school();
    QStringList got;
    // Writes each key as kind plus id, so ("t", 3) becomes "t3".
    for (const OwnerKey &k : Board::keys(lesson(pr, letter)))
        got << k.first + QString::number(k.second);
    QTEST(got, "expected");
}

void TestBoard::empty_board()
{
    Project pr = school();
    const Board board(pr);
    // With nothing placed both maps are empty, yet lessons already holds one entry per lesson.
    QCOMPARE(board.lessons().size(), std::size(LESSONS));
    QVERIFY(board.at().empty());
    QVERIFY(board.occ().empty());
    // Compared by address: the board refers to the project rather than copying it.
    QCOMPARE(&board.pr(), &pr);
}

void TestBoard::a_block_covers_its_span_for_every_key()
{
    Project pr = school();
    // A one-block lesson of three periods with two teachers and a room, so its block covers three
    // periods under four keys.
    Lesson &ls = pr.add_lesson(2, 1, {3, 4}, 3, "3", 5);
    const Placement &pl = pr.placements.append(Placement{ls.id, 0, 1, 4});
    const Board board(pr);
    QCOMPARE(board.length(pl), 3);
    Cells expected;
    for (const auto &[kind, id] :
         {std::pair("c", 2), std::pair("r", 5), std::pair("t", 3), std::pair("t", 4)})
        for (int p : {4, 5, 6})
            expected << std::tuple(QString(kind), id, 1, p);
    QCOMPARE(cells_of(board, &pl), expected);
    // 4 keys × 3 periods = 12 cells, and nothing else is on the board.
    QCOMPARE(board.occ().size(), std::size_t(12));
}

void TestBoard::later_placements_win_a_cell_and_a_block()
{
    Project pr = school();
    // B0 and J0 are lessons of 5-A on one cell; the doubled A0 only occurs before normalizing.
    set_up(pr, "place B0 1 2; place J0 1 2; place A0 3 0; place A0 4 4");
    const Board board(pr);
    const Placement *b0 = &pr.placements[0], *j0 = &pr.placements[1];
    // J0 comes later in the list, so it owns c2 at 1 2. B0 is two periods long and keeps c2 at 1 3
    // plus both of teacher 8's cells, three cells in all.
    QCOMPARE(board.occ().at({OwnerKey("c", 2), 1, 2}), j0);
    // The earlier block keeps its cells where nothing overwrote them, and its own entry in at.
    QCOMPARE(cells_of(board, b0), (Cells{{"c", 2, 1, 3}, {"t", 8, 1, 2}, {"t", 8, 1, 3}}));
    QCOMPARE(board.at().at({lesson(pr, 'B').id, 0}), b0);
    QCOMPARE(board.at().at({lesson(pr, 'J').id, 0}), j0);
    // Both A0 placements claim block 0 of A, and the later one, placements[3], wins the at entry.
    // Each still holds its own 8 cells (2 periods under c2, t3, t4 and r5) on different days.
    QCOMPARE(board.at().at({lesson(pr, 'A').id, 0}), &pr.placements[3]);
    QCOMPARE(cells_of(board, &pr.placements[2]).size(), qsizetype(8));
    QCOMPARE(cells_of(board, &pr.placements[3]).size(), qsizetype(8));
    // A block without a placement has no entry.
    QVERIFY(!board.at().count({lesson(pr, 'A').id, 1}));
}

void TestBoard::teacher_listed_twice_writes_like_once()
{
    Project pr = school();
    set_up(pr, "place P0 2 3");
    const Board board(pr);
    // P lists teacher 3 twice, yet the block holds a single t3 cell, because occ has one entry per
    // key and cell.
    QCOMPARE(cells_of(board, &pr.placements[0]), (Cells{{"c", 6, 2, 3}, {"t", 3, 2, 3}}));
}

void TestBoard::board_holds_the_projects_own_records()
{
    Project pr = school();
    // Block 1 of A is two periods long, so at day 0 it covers periods 0 and 1.
    set_up(pr, "place A1 0 0");
    const Board board(pr);
    for (const Lesson &ls : pr.lessons)
        QCOMPARE(board.lessons().at(ls.id), &ls);
    // at hands out a non-const pointer into pr.placements, so edits made through it reach the
    // project.
    Placement *held = board.at().at({lesson(pr, 'A').id, 1});
    QCOMPARE(held, &pr.placements[0]);
    // A lock toggled on the project shows through the board without a rebuild.
    pr.placements[0].locked = true;
    // Period 1 is the block's second period, and teacher 4's cell there points at the same record.
    QVERIFY(board.occ().at({OwnerKey("t", 4), 0, 1})->locked);
}

void TestBoard::length_follows_the_lesson_at_once()
{
    Project pr = school();
    set_up(pr, "place B0 0 0; place B1 1 0");
    const Board board(pr);
    // B is "2+1": block 0 has two periods and block 1 has one.
    QCOMPARE(board.length(pr.placements[0]), 2);
    QCOMPARE(board.length(pr.placements[1]), 1);
    // Turning the split into "1+2" changes both lengths on a board that was not rebuilt, so length
    // reads the lesson at call time.
    lesson(pr, 'B').split = "1+2";
    QCOMPARE(board.length(pr.placements[0]), 1);
    QCOMPARE(board.length(pr.placements[1]), 2);
}

void TestBoard::broken_placements_fail_the_build_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("lesson_missing"); // else the block index is outside the parts
    QTest::addColumn<int>("index");
    // The lesson id becomes 404 only after set_up, because set_up needs a real letter to build the
    // placement.
    QTest::addRow("lesson missing") << "place A0 0 0" << true << 0;
    QTest::addRow("index past the last part") << "place A2 0 0" << false << 2;
    // A has parts 0 and 1, so 2 is past the end; "B-1" covers the negative case.
    QTest::addRow("negative index") << "place B-1 0 0" << false << -1;
}

void TestBoard::broken_placements_fail_the_build()
{
    QFETCH(QString, script);
    QFETCH(bool, lesson_missing);
    QFETCH(int, index);
    Project pr = school();
    set_up(pr, script);
    Placement &pl = pr.placements[0];
    const int id = pl.lesson_id;
    if (lesson_missing)
        pl.lesson_id = 404;
    const QString expected =
        lesson_missing ? QString("Yerleşimdeki 404 numaralı ders projede yok.")
                       : QString("%1 numaralı dersin %2 numaralı bloğu yok.").arg(id).arg(index);
    // Board{pr} is a temporary, built only to see the constructor throw.
    QCOMPARE(error_of([&] { Board{pr}; }), expected);

    // A board built before the damage reports it as well, instead of reading past the parts.
    Project fine = school();
    set_up(fine, "place B1 0 0");
    const Board board(fine);
    // Split and hours become a single three-period part, so block 1 no longer exists while the
    // board still holds its placement.
    lesson(fine, 'B').split = "3";
    lesson(fine, 'B').hours = 3;
    QCOMPARE(error_of([&] { board.length(fine.placements[0]); }),
             QString("%1 numaralı dersin 1 numaralı bloğu yok.").arg(lesson(fine, 'B').id));
}

void TestBoard::option_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("ask");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<int>("other"); // position in the placement list, -1 for none

    // Reasons are compared as whole sentences, so any change of wording breaks these rows.
    const QString end = "Ders günün sonuna sığmıyor.";
    const QString locked = "Kilitli ders.";
    const QString busy_5a_fen = "5-A sınıfının bu saatte Fen Bilimleri dersi var.";
    const QString ayse_6b_fen = "Ayşe Kaya bu saatte 6-B sınıfında (Fen Bilimleri).";

    // The end of the day.
    QTest::addRow("two periods from the last") << ""
                                               << "A0 0 7" << BLOCKED << end << -1;
    QTest::addRow("two periods before the last") << ""
                                                 << "A0 0 6" << FREE << "" << -1;
    QTest::addRow("one period at the last") << ""
                                            << "B1 0 7" << FREE << "" << -1;
    // The end-of-day test comes first: period 7 is also closed for the class and the teacher, yet
    // the reason is the end of the day.
    QTest::addRow("end of day before closed hours") << "close c2 0 7; close t3 0 7"
                                                    << "A0 0 7" << BLOCKED << end << -1;

    // Closed hours: cells in period order; in a cell class, then teachers, then room.
    QTest::addRow("teacher at the first cell before class at the second")
        << "close c2 1 4; close t3 1 3"
        << "A0 1 3" << BLOCKED << "Ali Veli bu saatte uygun değil." << -1;
    QTest::addRow("class before teacher in one cell")
        << "close t3 1 3; close c2 1 3"
        << "A0 1 3" << BLOCKED << "5-A için bu saat kapalı." << -1;
    QTest::addRow("second teacher named")
        << "close t4 1 4"
        << "A0 1 3" << BLOCKED << "Ayşe Kaya bu saatte uygun değil." << -1;
    QTest::addRow("room") << "close r5 1 3"
                          << "A0 1 3" << BLOCKED << "Spor salonu bu saatte kapalı." << -1;
    QTest::addRow("teacher before room")
        << "close r5 1 3; close t4 1 3"
        << "A0 1 3" << BLOCKED << "Ayşe Kaya bu saatte uygun değil." << -1;
    QTest::addRow("other cells and owners do not count")
        << "close c2 1 5; close c6 1 3; close t8 1 3; close r9 1 3; close t3 2 3"
        << "A0 1 3" << FREE << "" << -1;
    // Lesson E has teachers 99 and 3 and room 77. 99 and 77 have no records and add no reason,
    // while teacher 3 is still checked.
    QTest::addRow("missing teacher and room ids give no sentence") << ""
                                                                   << "E0 2 0" << FREE << "" << -1;
    QTest::addRow("tests go on past a missing teacher")
        << "close t3 2 0"
        << "E0 2 0" << BLOCKED << "Ali Veli bu saatte uygun değil." << -1;
    // F's class 404 has no record, and the test moves on to teacher 3.
    QTest::addRow("tests go on past a missing class")
        << "close t3 2 0"
        << "F0 2 0" << BLOCKED << "Ali Veli bu saatte uygun değil." << -1;

    // Free cells.
    QTest::addRow("unplaced, nothing there") << ""
                                             << "A0 3 0" << FREE << "" << -1;
    // A block never blocks itself: A0 at 1 2 spans periods 2 and 3, and one period later it
    // overlaps only its own cell at 3.
    QTest::addRow("one period on: own cell does not count") << "place A0 1 2"
                                                            << "A0 1 3" << FREE << "" << -1;
    QTest::addRow("own present place") << "place A0 1 2"
                                       << "A0 1 2" << FREE << "" << -1;
    QTest::addRow("locked block, empty cell") << "place A0 1 2 locked"
                                              << "A0 3 0" << FREE << "" << -1;
    // A1 at 3 0 fills periods 0 and 1, so A0 at 3 2 touches none of its cells.
    QTest::addRow("the lesson's other block elsewhere") << "place A1 3 0"
                                                        << "A0 3 2" << FREE << "" << -1;

    // An unplaced block never swaps.
    QTest::addRow("unplaced on a would-be partner") << "place B0 1 3"
                                                    << "A0 1 3" << BLOCKED << busy_5a_fen << -1;
    QTest::addRow("unplaced on a locked block") << "place B0 1 3 locked"
                                                << "A0 1 3" << BLOCKED << locked << -1;

    // Swaps and why they fail.
    QTest::addRow("swap") << "place A0 0 0; place B0 1 3"
                          << "A0 1 3" << SWAP << "" << 1;
    // A partner must start at the asked period and have the same length. Any other overlap, or
    // B1's single period, is only a busy cell.
    QTest::addRow("partner one period earlier") << "place A0 0 0; place B0 1 2"
                                                << "A0 1 3" << BLOCKED << busy_5a_fen << -1;
    QTest::addRow("partner one period later") << "place A0 0 0; place B0 1 4"
                                              << "A0 1 3" << BLOCKED << busy_5a_fen << -1;
    QTest::addRow("partner of another length") << "place A0 0 0; place B1 1 3"
                                               << "A0 1 3" << BLOCKED << busy_5a_fen << -1;
    // B1 at 1 4 and C0 at 1 3 both stand in A0's way at 1 3. C0 holds period 3, the first cell
    // reached, so it is named through teacher 4.
    QTest::addRow("two occupants, named by the first cell")
        << "place A0 0 0; place B1 1 4; place C0 1 3"
        << "A0 1 3" << BLOCKED << ayse_6b_fen << -1;
    // In one cell the class key comes first: B0 meets 5-A and C0 meets only teacher 4, and the 5-A
    // sentence wins.
    QTest::addRow("two occupants of one cell: class before teacher")
        << "place A0 0 0; place B0 1 3; place C0 1 3"
        << "A0 1 3" << BLOCKED << busy_5a_fen << -1;
    // D0 shares room 5 with A and C0 shares teacher 4, and the teacher sentence wins over the room
    // sentence.
    QTest::addRow("two occupants of one cell: teacher before room")
        << "place A0 0 0; place D0 1 3; place C0 1 3"
        << "A0 1 3" << BLOCKED << ayse_6b_fen << -1;
    QTest::addRow("locked partner") << "place A0 0 0; place B0 1 3 locked"
                                    << "A0 1 3" << BLOCKED << locked << -1;
    // A locked block may move to an empty cell (see "locked block, empty cell"), but it cannot
    // swap; the reason is then the partner's busy sentence.
    QTest::addRow("locked own block, unlocked partner") << "place A0 0 0 locked; place B0 1 3"
                                                        << "A0 1 3" << BLOCKED << busy_5a_fen << -1;

    // The reverse check: can the partner take the moved block's place?
    QTest::addRow("partner's teacher not available there")
        << "place A0 0 0; place B0 1 3; close t8 0 1"
        << "A0 1 3" << BLOCKED << "Can Demir bu saatte uygun değil." << -1;
    QTest::addRow("partner's class closed there")
        << "place A0 0 0; place C0 1 3; close c6 0 0"
        << "A0 1 3" << BLOCKED << "6-B için bu saat kapalı." << -1;
    QTest::addRow("partner's room closed there")
        << "place A0 0 0; place D0 1 3; close r5 0 1"
        << "A0 1 3" << BLOCKED << "Spor salonu bu saatte kapalı." << -1;
    // G0 holds teacher 8 at 0 1, where B0 would land. A third block there leaves the reason as the
    // busy sentence about the partner, not one about G0.
    QTest::addRow("third block on the partner's teacher there")
        << "place A0 0 0; place B0 1 3; place G0 0 1"
        << "A0 1 3" << BLOCKED << busy_5a_fen << -1;
    QTest::addRow("third block on the partner's class there")
        << "place A0 0 0; place C0 1 3; place G0 0 1"
        << "A0 1 3" << BLOCKED << ayse_6b_fen << -1;
    // The closed cell belongs to teacher 4, whom the partner's lesson B lacks. A's own old cell is
    // not tested for A, so the swap stands.
    QTest::addRow("closed for the moved lesson only where the partner goes")
        << "place A0 0 0; place B0 1 3; close t4 0 0"
        << "A0 1 3" << SWAP << "" << 1;
    // A0 at 2 0-1 and B0 at 2 2-3 are the same class on one day. Each lands only on the other's
    // old cells, which the test treats as free.
    QTest::addRow("one class, one day: 0-1 with 2-3") << "place A0 2 0; place B0 2 2"
                                                      << "A0 2 2" << SWAP << "" << 1;
    // Two blocks of one lesson can swap: block 1 at 2 2 is block 0's partner.
    QTest::addRow("two blocks of one lesson") << "place A0 2 0; place A1 2 2"
                                              << "A0 2 2" << SWAP << "" << 1;

    // Busy sentences.
    QTest::addRow("shared second teacher") << "place C0 1 3"
                                           << "A0 1 3" << BLOCKED << ayse_6b_fen << -1;
    // H lists teachers 4 then 3, while A lists 3 then 4. Both collide, and the moved lesson's
    // order picks Ali Veli.
    QTest::addRow("first shared teacher of the moved lesson")
        << "place H0 1 3"
        << "A0 1 3" << BLOCKED << "Ali Veli bu saatte 6-B sınıfında (Fen Bilimleri)." << -1;
    QTest::addRow("shared room") << "place D0 1 3"
                                 << "A0 1 3" << BLOCKED
                                 << "Spor salonu bu saatte 6-B sınıfında dolu." << -1;
    // F's class and subject are 404 and have no records, so both print as ?.
    QTest::addRow("missing class and subject")
        << "place F0 1 3"
        << "A0 1 3" << BLOCKED << "Ali Veli bu saatte ? sınıfında (?)." << -1;
    // E and J share room 77, which has no record, so the room prints as ?.
    QTest::addRow("missing room of the moved lesson")
        << "place J0 1 3"
        << "E0 1 3" << BLOCKED << "? bu saatte 5-A sınıfında dolu." << -1;
}

void TestBoard::option()
{
    QFETCH(QString, script);
    QFETCH(QString, ask);
    QFETCH(QString, status);
    QFETCH(QString, reason);
    QFETCH(int, other);
    Project pr = school();
    set_up(pr, script);
    const Board board(pr);
    const Ask a = parse_ask(pr, ask);
    const Option got = board.option(*a.ls, a.index, a.day, a.period);
    QCOMPARE(got.status, status);
    QCOMPARE(got.reason, reason);
    // By identity: the project's own record, not an equal one.
    QCOMPARE(got.other, other < 0 ? nullptr : &pr.placements[std::size_t(other)]);
}

void TestBoard::option_changes_nothing()
{
    Project pr = school();
    set_up(pr, "place A0 0 0; place B0 1 3; place C0 2 0");
    // A full copy of the project, compared through Project's operator== after every cell has been
    // asked.
    const Project before = pr;
    const Board board(pr);
    const auto occ = board.occ();
    const auto at = board.at();
    // Every cell of the five-day, eight-period week, which reaches end-of-day, busy and swap
    // answers.
    for (int d = 0; d < 5; ++d)
        for (int p = 0; p < 8; ++p)
            board.option(lesson(pr, 'A'), 0, d, p);
    QCOMPARE(pr, before);
    QCOMPARE(board.occ(), occ);
    QCOMPARE(board.at(), at);
}

void TestBoard::option_of_a_block_the_lesson_lacks_fails()
{
    Project pr = school();
    const Board board(pr);
    // A has two parts, so asking about block 2 throws rather than reading past them.
    QCOMPARE(error_of([&] { board.option(lesson(pr, 'A'), 2, 0, 0); }),
             QString("%1 numaralı dersin 2 numaralı bloğu yok.").arg(lesson(pr, 'A').id));
}

void TestBoard::apply_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("ask");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QString>("after");

    // A refused apply must leave both the list and occ as they were.
    QTest::addRow("blocked changes nothing") << "place A0 0 0; place B0 1 3 locked"
                                             << "A0 1 3" << false << "A0 0 0; B0 1 3 locked";
    QTest::addRow("blocked at the end of the day") << "place A0 0 0"
                                                   << "A0 0 7" << false << "A0 0 0";
    // An unplaced block is appended after the existing ones and starts unlocked.
    QTest::addRow("unplaced block appended unlocked at the end")
        << "place B0 1 3 locked; place C0 0 0"
        << "A0 2 5" << true << "B0 1 3 locked; C0 0 0; A0 2 5";
    // A placed block is edited where it stands, keeping its position in the list.
    QTest::addRow("placed block keeps its position") << "place A0 0 0; place C0 0 4"
                                                     << "A0 2 5" << true << "A0 2 5; C0 0 4";
    QTest::addRow("locked block moves and stays locked")
        << "place A0 0 0 locked; place C0 0 4"
        << "A0 2 5" << true << "A0 2 5 locked; C0 0 4";
    // A swap rewrites both records' day and period and keeps the list order.
    QTest::addRow("swap") << "place A0 0 0; place B0 1 3"
                          << "A0 1 3" << true << "A0 1 3; B0 0 0";
    // With B0 listed first, the swap still leaves B0 first.
    QTest::addRow("swap on one day") << "place B0 2 2; place A0 2 0"
                                     << "A0 2 2" << true << "B0 2 0; A0 2 2";
}

void TestBoard::apply()
{
    QFETCH(QString, script);
    QFETCH(QString, ask);
    QFETCH(bool, changed);
    Project pr = school();
    set_up(pr, script);
    Board board(pr);
    const Ask a = parse_ask(pr, ask);
    const auto occ = board.occ();
    QCOMPARE(board.apply(*a.ls, a.index, a.day, a.period), changed);
    QTEST(placements_text(pr), "after");
    if (!changed) {
        QCOMPARE(board.occ(), occ);
        return;
    }
    // Built again: the board answers from the new places, exactly as a fresh board does.
    const Board fresh(pr);
    QCOMPARE(board.occ(), fresh.occ());
    QCOMPARE(board.at(), fresh.at());
    // After the move the block sits at the asked cell, which is its own present place and so is
    // FREE.
    QCOMPARE(board.option(*a.ls, a.index, a.day, a.period).status, FREE);
}

void TestBoard::apply_keeps_held_records_and_rebuilds()
{
    Project pr = school();
    set_up(pr, "place C0 0 0; place D0 1 0");
    Board board(pr);
    const Placement *c0 = &pr.placements[0];
    // d0 is taken through at, to show that the board's own pointer, not only the list's, survives
    // the append.
    Placement *d0 = board.at().at({lesson(pr, 'D').id, 0});
    // B1 is a one-period block of 5-A with teacher 8, put at day 3, period 3.
    QVERIFY(board.apply(lesson(pr, 'B'), 1, 3, 3));
    // Appending kept every held record where it was.
    QCOMPARE(&pr.placements[0], c0);
    QCOMPARE(&pr.placements[1], d0);
    const Placement *b1 = &pr.placements[2];
    QCOMPARE(board.at().at({lesson(pr, 'B').id, 1}), b1);
    QCOMPARE(cells_of(board, b1), (Cells{{"c", 2, 3, 3}, {"t", 8, 3, 3}}));
    // G (6-B, teacher 8) at the same cell now meets B1 through teacher 8, which shows the board
    // was rebuilt after the append.
    QCOMPARE(board.option(lesson(pr, 'G'), 0, 3, 3).reason,
             QString("Can Demir bu saatte 5-A sınıfında (Fen Bilimleri)."));
}

void TestBoard::apply_of_a_lesson_outside_the_project_changes_nothing()
{
    Project pr = school();
    set_up(pr, "place A0 0 0");
    const Project before = pr;
    Board board(pr);
    // A copy of B with an id that no lesson has: apply must refuse it by id, even though every
    // other field matches B.
    Lesson stranger = lesson(pr, 'B');
    stranger.id = 500;
    QCOMPARE(error_of([&] { board.apply(stranger, 0, 2, 0); }),
             QString("Taşınacak ders (500 numara) bu programda yok."));
    // B has two parts, so index 5 fails as well. Neither call changes the project or the board.
    QCOMPARE(error_of([&] { board.apply(lesson(pr, 'B'), 5, 2, 0); }),
             QString("%1 numaralı dersin 5 numaralı bloğu yok.").arg(lesson(pr, 'B').id));
    QCOMPARE(pr, before);
    // The board still equals one built fresh from the unchanged project.
    QCOMPARE(Board(pr).occ(), board.occ());
}

void TestBoard::quality_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QList<int>>("counts"); // the six counts in the record's order
    QTest::addColumn<QStringList>("clashes");

    using C = QList<int>;
    // Limits and free days set with nothing placed count nothing.
    QTest::addRow("no placements")
        << "free t8 2; limit t3 1" << C{0, 0, 0, 0, 0, 0} << QStringList{};

    // holes, gaps, teachers with lessons, same day, over limit, missing free days
    QTest::addRow("holes: closed first period is no hole")
        << "close c2 1 0; place J0 1 1; place B1 1 3" << C{1, 0, 1, 0, 0, 0} << QStringList{};
    // The same with period 0 open: periods 0 and 2 make 2 holes.
    QTest::addRow("holes: open first period is one")
        << "place J0 1 1; place B1 1 3" << C{2, 0, 1, 0, 0, 0} << QStringList{};
    // J0 alone at period 0 leaves no hole, and J has no teacher, so no teacher counts.
    QTest::addRow("holes: only lesson in the first period")
        << "place J0 1 0" << C{0, 0, 0, 0, 0, 0} << QStringList{};
    QTest::addRow("holes: after the last lesson never count")
        << "place J0 1 0; place B0 1 1" << C{0, 0, 1, 0, 0, 0} << QStringList{};
    // Teacher 8 teaches at 1 1 (G0, 6-B) and at 1 3 (B1, 5-A), so period 2 is one gap. Holes are
    // 6-B's period 0 plus 5-A's periods 0 to 2, 4 in all.
    QTest::addRow("gaps: between first and last lesson")
        << "place G0 1 1; place B1 1 3" << C{4, 1, 1, 0, 0, 0} << QStringList{};
    // Closing teacher 8 at the gap period still leaves one gap, and period 0 lies before the first
    // lesson.
    QTest::addRow("gaps: a closed period between still counts")
        << "close t8 1 2; close t8 1 0; place G0 1 1; place B1 1 3" << C{4, 1, 1, 0, 0, 0}
        << QStringList{};
    // Teacher 3 teaches periods 0 to 5 of day 0 (A0, A1, E0, F0): six against a limit of four, so
    // over_limit is 2. A's two blocks share a day, giving same_day 1. The 4 holes are 6-B's
    // periods 0 to 3 before E0; class 404, which has no record, adds none.
    QTest::addRow("limit: six periods over four")
        << "limit t3 4; place A0 0 0; place A1 0 2; place E0 0 4; place F0 0 5"
        << C{4, 0, 2, 1, 2, 0} << QStringList{};
    // A limit of 0 counts no excess.
    QTest::addRow("limit: none")
        << "limit t3 0; place A0 0 0; place A1 0 2; place E0 0 4; place F0 0 5"
        << C{4, 0, 2, 1, 0, 0} << QStringList{};
    // Teacher 8 teaches on days 0 to 3, leaving one free day of five against two asked, so
    // missing_free_days is 1.
    QTest::addRow("free days: teaching on four of five")
        << "free t8 2; place B0 0 0; place B1 1 0; place D0 2 0; place G0 3 0"
        << C{0, 0, 1, 0, 0, 1} << QStringList{};
    // Three teaching days leave two free days and one leaves four, so neither misses any.
    QTest::addRow("free days: teaching on three")
        << "free t8 2; place B0 0 0; place B1 1 0; place D0 2 0" << C{0, 0, 1, 0, 0, 0}
        << QStringList{};
    QTest::addRow("free days: teaching on one")
        << "free t8 2; place G0 3 0" << C{0, 0, 1, 0, 0, 0} << QStringList{};
    // K has three one-period parts, and each part past the first on a day counts once: days 0, 0,
    // 2 give 1, and all on day 0 gives 2.
    QTest::addRow("same day: three parts on 0, 0, 2")
        << "place K0 0 0; place K1 0 1; place K2 2 0" << C{0, 0, 0, 1, 0, 0} << QStringList{};
    QTest::addRow("same day: all three on one day")
        << "place K0 0 0; place K2 0 1; place K1 0 2" << C{0, 0, 0, 2, 0, 0} << QStringList{};
    QTest::addRow("same day: three days")
        << "place K0 0 0; place K1 1 0; place K2 2 0" << C{0, 0, 0, 0, 0, 0} << QStringList{};

    // Clashes.
    QTest::addRow("one class, two lessons") << "place B1 1 2; place J0 1 2" << C{2, 0, 1, 0, 0, 0}
                                            << QStringList{"5-A: Salı 3. saatte 2 ders çakışıyor."};
    // M and N share 5-A, teacher 8 and room 9, so one cell clashes under three owners, listed
    // class, teacher, room rather than in occ's c, r, t order.
    QTest::addRow("class, teacher and room, in key order")
        << "place M0 1 2; place N0 1 2" << C{2, 0, 1, 0, 0, 0}
        << QStringList{"5-A: Salı 3. saatte 2 ders çakışıyor.",
                       "Can Demir: Salı 3. saatte 2 ders çakışıyor.",
                       "Bilişim sınıfı: Salı 3. saatte 2 ders çakışıyor."};
    // Day 0, period 5 is listed first even though its placements come later in the list. 5-A's
    // empty periods 0 to 4 on day 0 add 5 holes.
    QTest::addRow("by day, then period, not by list order")
        << "place B1 1 0; place J0 1 0; place M0 0 5; place N0 0 5" << C{5, 0, 1, 0, 0, 0}
        << QStringList{"5-A: Pazartesi 6. saatte 2 ders çakışıyor.",
                       "Can Demir: Pazartesi 6. saatte 2 ders çakışıyor.",
                       "Bilişim sınıfı: Pazartesi 6. saatte 2 ders çakışıyor.",
                       "5-A: Salı 1. saatte 2 ders çakışıyor."};
    // B0 spans periods 0 and 1 of day 2, and N0 sits at period 1, so only period 1 clashes.
    // Teacher 8's two periods count one each, one over the limit of 1.
    QTest::addRow("overlap in the second period only; a clash fills one period")
        << "limit t8 1; place B0 2 0; place N0 2 1" << C{0, 0, 1, 0, 1, 0}
        << QStringList{"5-A: Çarşamba 2. saatte 2 ders çakışıyor.",
                       "Can Demir: Çarşamba 2. saatte 2 ders çakışıyor."};
    // Counts are per owner: 5-A holds three blocks there, teacher 8 only B1 and N0.
    QTest::addRow("three on one cell")
        << "place B1 1 2; place J0 1 2; place N0 1 2" << C{2, 0, 1, 0, 0, 0}
        << QStringList{"5-A: Salı 3. saatte 3 ders çakışıyor.",
                       "Can Demir: Salı 3. saatte 2 ders çakışıyor."};
    // P names teacher 3 twice in one block, and that is no clash.
    QTest::addRow("teacher listed twice is no clash")
        << "place P0 0 0" << C{0, 0, 1, 0, 0, 0} << QStringList{};
    // F and R both have class 404, which has no record and prints as ?. F's teacher 3 counts as a
    // teacher with lessons, and teacher 99 does not.
    QTest::addRow("owner without a record")
        << "place F0 0 0; place R0 0 0" << C{0, 0, 1, 0, 0, 0}
        << QStringList{"?: Pazartesi 1. saatte 2 ders çakışıyor."};

    // Days off: clash texts and same-day repeats, but no other count.
    QTest::addRow("day off") << "free t8 1; place B0 5 0; place B1 5 3; place G0 5 0"
                             << C{0, 0, 0, 1, 0, 0}
                             << QStringList{"Can Demir: Cumartesi 1. saatte 2 ders çakışıyor."};
    // Free days are counted among days 0 to 2 only: teacher 8 teaches on day 0, leaving two free
    // days against three asked, so 1 is missing.
    QTest::addRow("fewer school days: free days are school days")
        << "days 0 1 2; free t8 3; place G0 0 0; place B0 4 0" << C{0, 0, 1, 0, 0, 1}
        << QStringList{};
    // Period 8 lies past the eight periods of the day. It prints as 9 in the clash and is counted
    // nowhere else.
    QTest::addRow("period past the day counts nowhere but clashes")
        << "place B1 0 8; place J0 0 8" << C{0, 0, 0, 0, 0, 0}
        << QStringList{"5-A: Pazartesi 9. saatte 2 ders çakışıyor."};
}

void TestBoard::quality()
{
    QFETCH(QString, script);
    QFETCH(QList<int>, counts);
    QFETCH(QStringList, clashes);
    Project pr = school();
    set_up(pr, script);
    const Project before = pr;
    const Board board(pr);
    const Quality q = board.quality();
    // The counts are compared in the order the data column lists them.
    QCOMPARE((QList<int>{q.class_holes, q.teacher_gaps, q.teachers_with_lessons, q.same_day,
                         q.over_limit, q.missing_free_days}),
             counts);
    QCOMPARE(q.clashes, clashes);
    // quality leaves the project untouched and gives the same answer when asked again.
    QCOMPARE(pr, before);
    QCOMPARE(board.quality(), q);
}

void TestBoard::quality_of_a_solved_sample_school_has_no_clash()
{
    Project pr = sample_project();
    Options options;
    options.seconds = 1.0;
    options.seed = 1;
    // A short run with a fixed seed keeps the case quick and repeatable.
    const Result result = solve(pr, options);
    QVERIFY(!result.placements.empty());
    // The separate checker must find nothing wrong before the board is asked.
    QCOMPARE(testing::check_timetable(pr, result.placements), QStringList{});
    for (const Placement &pl : result.placements)
        pr.placements.append(pl);
    pr.normalize();
    // normalize removes nothing, so the solver placed each block only once.
    QCOMPARE(pr.placements.size(), result.placements.size());

    const Board board(pr);
    QCOMPARE(board.quality().clashes, QStringList{});
    // No cell was overwritten: every block still holds each of its cells on the board.
    for (const Placement &pl : pr.placements) {
        // Every key of every block's period points at that block, so no later placement overwrote
        // any of its cells.
        const Lesson &ls = *board.lessons().at(pl.lesson_id);
        for (int q = 0; q < board.length(pl); ++q)
            for (const OwnerKey &key : Board::keys(ls))
                QCOMPARE(board.occ().at({key, pl.day, pl.period + q}), &pl);
    }
}

QTEST_GUILESS_MAIN(TestBoard)
#include "test_board.moc"
