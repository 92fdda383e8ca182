// The timetable grid: geometry and hit tests, the mouse and its signals, the context menu
// across a rebuild, and what it paints.

#include "support.h"

#include "ruriduziz/board/board.h"
#include "ruriduziz/gui/grids/timetable_grid.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace ruriduziz;
using namespace ruriduziz::testing;

namespace {

// Drives the timetable grid widget through a five-day, eight-period week for one class and checks
// its geometry, hit tests, selection options, mouse handling, context menu and painted pixels. A
// Fixture builds the project and a Board, shows class 2's week at the minimum size, and writes
// each of the four grid signals it listens to as a text line in its log. run() replays short
// scripts of synthetic mouse events and owner calls against that fixture. Popup menus are answered
// from inside their own event loop by a polling timer, because the press that opens one does not
// return until it closes.
const QString PICKED =
    QStringLiteral("Yeşil saatlere taşıyabilirsiniz, sarı saatte iki ders yer değiştirir.");
// Expected message texts, compared verbatim with what the grid emits: LOCKED comes from pressing a
// locked block, TEACHER_BUSY from the Thursday clash with lesson 13, and PAST_END from a two-hour
// start on the eighth period.
const QString LOCKED = QStringLiteral("Bu ders kilitli. Taşımak için sağ tıklayıp kilidini açın.");
const QString TEACHER_BUSY = QStringLiteral("Ali Veli bu saatte 6-B sınıfında (Matematik).");
const QString PAST_END = QStringLiteral("Ders günün sonuna sığmıyor.");

// At the minimum size, five days and eight periods: columns of 84.4, rows of 43.25.
constexpr double CW = 84.4;
// Both follow from a left edge of 96, a top of 32 and a 2-pixel strip on the right and bottom:
// (520 - 96 - 2) / 5 = 84.4 and (380 - 32 - 2) / 8 = 43.25.
constexpr double CH = 43.25;

QPointF centre(int col, int row)
{
    // Centre of the cell in that column and row, e.g. centre(4, 2) = (96 + 4.5 * 84.4, 32 + 2.5 *
    // 43.25) = (475.8, 140.125).
    return {96 + (col + 0.5) * CW, 32 + (row + 0.5) * CH};
}

// Delivers a synthetic mouse event directly to w, outside the event loop. A move carries no
// button, a release names its button but leaves none held, and a press holds the one it names, so
// the grid can tell a right release from a left one.
void send(QWidget *w, QEvent::Type type, QPointF pos, Qt::MouseButton button)
{
    const bool moving = type == QEvent::MouseMove;
    QMouseEvent e(type, pos, w->mapToGlobal(pos), moving ? Qt::NoButton : button,
                  type == QEvent::MouseButtonRelease || moving ? Qt::NoButton : button,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Runs `act` on the next popup menu once it is open, from the menu's own event loop. The
// timer stops when it has acted, so one still running afterwards means no menu opened.
QPointer<QTimer> when_popup(std::function<void(QMenu *)> act)
{
    // The timer has no parent: it deletes itself after acting, and run() deletes it when no menu
    // appeared.
    auto *timer = new QTimer;
    timer->setInterval(5);
    // Polling every 5 ms fires inside the menu's nested loop, which is the only place the open
    // menu can be reached while the opening press is still blocked.
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act = std::move(act)] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            // Stopping before act keeps the timer from firing again during act and marks that a
            // menu was seen.
            timer->stop();
            timer->deleteLater();
            act(menu);
        }
    });
    timer->start();
    return timer;
}

// Triggers each action whose text matches exactly, then closes the menu so its loop ends and the
// press returns; an unmatched text only closes it.
void choose(QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions())
        if (a->text() == text)
            a->trigger();
    menu->close();
}

// 5-A's week, with 6-B sharing its mathematics teacher:
//   lesson 10: 5-A Matematik, Ali Veli, 2+2: block 0 Monday 1st-2nd, block 1 Wednesday 3rd-4th;
//   lesson 11: 5-A Fen Bilimleri, Ayşe Kaya, 2: Tuesday 1st-2nd (a swap for lesson 10 block 0);
//   lesson 12: 5-A Fen Bilimleri, Can Demir, 1: Tuesday 4th, locked;
//   lesson 13: 6-B Matematik, Ali Veli, 1: Thursday 6th (Ali Veli is busy there);
//   5-A is closed on Friday's 7th and 8th periods.
struct Fixture
{
    // Held on the heap so a test can destroy the project with reset() while the grid lives on.
    std::unique_ptr<Project> pr = std::make_unique<Project>(two_classes());
    // Replaced by each show(); assigning the new board destroys the previous one.
    std::unique_ptr<Board> board;
    TimetableGrid grid;
    QStringList log;

    Fixture()
    {
        // These calls create lessons 10 to 13 in this order, as the description above lists them.
        pr->add_lesson(2, 1, {3}, 4, QStringLiteral("2+2"));
        pr->add_lesson(2, 7, {4}, 2, QStringLiteral("2"));
        pr->add_lesson(2, 7, {8}, 1);
        pr->add_lesson(6, 1, {3}, 1);
        // A placement is lesson id, block index, day and period, all from 0, with an optional lock
        // flag; {10, 1, 2, 2} is Wednesday's third period.
        pr->placements.append({10, 0, 0, 0});
        pr->placements.append({10, 1, 2, 2});
        pr->placements.append({11, 0, 1, 0});
        pr->placements.append({12, 0, 1, 3, true});
        pr->placements.append({13, 0, 3, 5});
        // Day 4 is Friday; periods 6 and 7 from 0 are its 7th and 8th.
        pr->school_class(2)->closed = {{4, 6}, {4, 7}};
        // The minimum size that the CW and CH constants assume.
        grid.resize(520, 380);
        // Each handler appends one line, and the mouse rows compare the whole log, so both the
        // emitted signals and their order matter.
        QObject::connect(&grid, &TimetableGrid::moved, &grid, [this](int l, int i, int d, int p) {
            log << QStringLiteral("moved %1 %2 %3 %4").arg(l).arg(i).arg(d).arg(p);
        });
        QObject::connect(&grid, &TimetableGrid::message, &grid,
                         [this](const QString &t) { log << QStringLiteral("message ") + t; });
        QObject::connect(&grid, &TimetableGrid::lockToggled, &grid, [this](int l, int i) {
            log << QStringLiteral("lock %1 %2").arg(l).arg(i);
        });
        QObject::connect(&grid, &TimetableGrid::removeRequested, &grid, [this](int l, int i) {
            log << QStringLiteral("remove %1 %2").arg(l).arg(i);
        });
        show();
    }

    void show(bool with_board = true)
    {
        // A fresh Board is built from the current project each time, so edits to pr before show()
        // reach the grid's options.
        board = std::make_unique<Board>(*pr);
        // Without a board the grid still shows blocks and keeps a selection, but offers no
        // options.
        grid.show_owner(pr.get(), with_board ? board.get() : nullptr, QStringLiteral("c"),
                        *pr->school_class(2));
    }

    QString selection() const
    {
        const auto s = grid.selected();
        return s ? QStringLiteral("%1/%2").arg(s->lesson_id).arg(s->index) : QStringLiteral("-");
    }

    // Steps separated by ";": "P d.r" left press, "R d.r" left release, "M d.r" move,
    // "Rr d.r" right release, "Pm d.r" middle press, "Pr d.r" right press on no block,
    // "C d.r text" right press and the menu action `text` ("-": closed without a choice),
    // "S lesson.index" / "S -" the owner's select, "N" shown again without a board.
    // A cell is the day's column and the period; "out" lies right of the widget, "top" on
    // the day headings.
    void run(const QString &script)
    {
        // Empty steps, such as one after a trailing ';', are skipped; each step is split on single
        // spaces.
        for (const QString &raw : script.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QStringList w = raw.trimmed().split(QLatin1Char(' '));
            const QString &op = w[0];
            QPointF pos;
            // pos stays (0, 0) for steps without a cell; an 'S' step names a block, not a cell, so
            // it is not turned into a point.
            if (w.size() > 1) {
                if (w[1] == QLatin1String("out"))
                    pos = QPointF(540, 100);
                else if (w[1] == QLatin1String("top"))
                    pos = QPointF(300, 10);
                else if (op != QLatin1String("S"))
                    pos = centre(w[1].section('.', 0, 0).toInt(), w[1].section('.', 1).toInt());
            }
            if (op == QLatin1String("P"))
                send(&grid, QEvent::MouseButtonPress, pos, Qt::LeftButton);
            else if (op == QLatin1String("R"))
                send(&grid, QEvent::MouseButtonRelease, pos, Qt::LeftButton);
            else if (op == QLatin1String("M"))
                send(&grid, QEvent::MouseMove, pos, Qt::NoButton);
            else if (op == QLatin1String("Rr"))
                send(&grid, QEvent::MouseButtonRelease, pos, Qt::RightButton);
            else if (op == QLatin1String("Pm"))
                send(&grid, QEvent::MouseButtonPress, pos, Qt::MiddleButton);
            else if (op == QLatin1String("Pr"))
                send(&grid, QEvent::MouseButtonPress, pos, Qt::RightButton);
            else if (op == QLatin1String("C")) {
                // Menu texts contain spaces, so every word after the cell is joined back.
                const QString text = w.mid(2).join(QLatin1Char(' '));
                // The watcher must start before the press, because the press blocks inside the
                // menu until it closes.
                QPointer<QTimer> waiting = when_popup([text](QMenu *menu) {
                    if (text == QLatin1String("-"))
                        menu->close();
                    else
                        choose(menu, text);
                });
                send(&grid, QEvent::MouseButtonPress, pos, Qt::RightButton);
                // A timer that has stopped has acted, so a menu opened; one still running means
                // the press showed no popup.
                const bool opened = waiting && !waiting->isActive();
                // Covers both cases; QPointer turns this into deleting null when the timer is
                // already gone.
                delete waiting;
                if (!opened)
                    QTest::qFail("no menu opened", __FILE__, __LINE__);
            } else if (op == QLatin1String("S")) {
                if (w[1] == QLatin1String("-"))
                    grid.select(std::nullopt);
                else
                    grid.select(
                        BlockId{w[1].section('.', 0, 0).toInt(), w[1].section('.', 1).toInt()});
            } else if (op == QLatin1String("N")) {
                // Re-shows the same owner without a board, so the selection stays but its options
                // vanish.
                show(false);
            } else {
                QTest::qFail(qPrintable(QStringLiteral("unknown step ") + raw), __FILE__, __LINE__);
            }
        }
    }
};

QColor pixel(const QImage &img, double x, double y)
{
    // Coordinates are truncated to whole pixels.
    return img.pixelColor(QPoint(int(x), int(y)));
}

} // namespace

// Each slot ending in _data supplies the rows for the slot of the same name.
class TestTimetableGrid : public QObject
{
    Q_OBJECT

private slots:
    void geometry_data();
    void geometry();
    void cell_data();
    void cell();
    void item_at();
    void options_follow_selection_and_board();
    void kept_selection_dropped_when_its_block_is_gone_data();
    void kept_selection_dropped_when_its_block_is_gone();
    void odd_weeks_paint_empty_data();
    void odd_weeks_paint_empty();
    void mouse_data();
    void mouse();
    void menu_action_after_placements_replaced();
    void clear_forgets_everything();
    void a_damaged_week_leaves_no_old_board_behind();
    void paints_fills_and_outlines();
    void block_texts_data();
    void block_texts();
};

void TestTimetableGrid::geometry_data()
{
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("periods");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("cw");
    QTest::addColumn<double>("ch");
    // cw = (width - 98) / days and ch = (height - 34) / periods; at 800 x 600 this gives 702 / 5 =
    // 140.4 and 566 / 12.
    QTest::addRow("five days, minimum size") << 5 << 8 << QSize(520, 380) << 84.4 << 43.25;
    QTest::addRow("six days") << 6 << 8 << QSize(520, 380) << 422.0 / 6 << 43.25;
    // With no days the width is divided by one, leaving a single 422-wide column.
    QTest::addRow("no day divides by one") << 0 << 8 << QSize(520, 380) << 422.0 << 43.25;
    QTest::addRow("twelve periods") << 5 << 12 << QSize(800, 600) << 140.4 << 566.0 / 12;
}

void TestTimetableGrid::geometry()
{
    QFETCH(int, days);
    QFETCH(int, periods);
    QFETCH(QSize, size);
    QFETCH(double, cw);
    QFETCH(double, ch);
    // Days 0 to days - 1, in order.
    std::vector<int> week_days;
    for (int d = 0; d < days; ++d)
        week_days.push_back(d);
    Project pr = week(week_days, periods);
    Board board(pr);
    TimetableGrid grid;
    grid.resize(size);
    grid.show_owner(&pr, &board, QStringLiteral("c"), std::nullopt);
    // _geo() exposes the layout the grid computed in show_owner; P is the period count.
    const TimetableGrid::Geo g = grid._geo();
    QCOMPARE(g.left, 96.0);
    QCOMPARE(g.top, 32.0);
    QCOMPARE(g.cw, cw);
    QCOMPARE(g.ch, ch);
    QCOMPARE(int(g.days.size()), days);
    QCOMPARE(g.P, periods);
}

void TestTimetableGrid::cell_data()
{
    QTest::addColumn<std::vector<int>>("days");
    QTest::addColumn<QPointF>("pos");
    QTest::addColumn<int>("day"); // -1: no cell
    QTest::addColumn<int>("period");
    const std::vector<int> five{0, 1, 2, 3, 4};
    // Cell edges are inclusive on the left and top: x = 96 falls in column 0 and x = 95.99 falls
    // outside.
    QTest::addRow("first column starts at 96") << five << QPointF(96.0, 40) << 0 << 0;
    QTest::addRow("just left of it") << five << QPointF(95.99, 40) << -1 << 0;
    QTest::addRow("day headings") << five << QPointF(200, 31.99) << -1 << 0;
    QTest::addRow("first row starts at 32") << five << QPointF(200, 32.0) << 1 << 0;
    // 96 + 2 * 84.4 - 0.01 = 264.79 is still column 1, since (264.79 - 96) / 84.4 = 1.9999.
    QTest::addRow("fractional column edge") << five << QPointF(96 + 2 * CW - 0.01, 100) << 1 << 1;
    QTest::addRow("fractional row edge") << five << QPointF(100, 32 + 3 * CH) << 0 << 3;
    // 517.9 and 377.9 lie just inside the right edge 518 and bottom edge 378; the next two rows
    // test the strips beyond them.
    QTest::addRow("last cell") << five << QPointF(517.9, 377.9) << 4 << 7;
    QTest::addRow("right strip") << five << QPointF(518.0, 100) << -1 << 0;
    QTest::addRow("bottom strip") << five << QPointF(100, 378.0) << -1 << 0;
    // With days {1, 3, 5}, each column is 422 / 3 wide, and a point in the third column returns
    // week day 5, not 2.
    QTest::addRow("a day is a week index, not a column")
        << std::vector<int>{1, 3, 5} << QPointF(96 + 422.0 / 3 * 2 + 1, 40) << 5 << 0;
    QTest::addRow("no school day") << std::vector<int>{} << QPointF(200, 100) << -1 << 0;
}

void TestTimetableGrid::cell()
{
    QFETCH(std::vector<int>, days);
    QFETCH(QPointF, pos);
    QFETCH(int, day);
    QFETCH(int, period);
    Project pr = week(days, 8);
    Board board(pr);
    TimetableGrid grid;
    grid.resize(520, 380);
    QVERIFY(!grid._cell(pos)); // nothing before the first show_owner
    grid.show_owner(&pr, &board, QStringLiteral("c"), std::nullopt);
    const std::optional<Cell> c = grid._cell(pos);
    if (day < 0) {
        QVERIFY(!c);
    } else {
        QVERIFY(c);
        QCOMPARE(c->day, day);
        QCOMPARE(c->period, period);
    }
}

void TestTimetableGrid::item_at()
{
    Fixture f;
    // No cell, no item.
    QVERIFY(!f.grid._item_at(std::nullopt));
    // Lesson 10's second block: Wednesday, periods 3 and 4 (from 0: 2 and 3), not 5.
    for (int p : {2, 3}) {
        const Item *it = f.grid._item_at(Cell{2, p});
        QVERIFY(it);
        QCOMPARE(it->lesson->id, 10);
        QCOMPARE(it->placement->index, 1);
    }
    // Wednesday's 5th and 2nd periods (4 and 1 from 0) lie just outside the two-hour block.
    QVERIFY(!f.grid._item_at(Cell{2, 4}));
    QVERIFY(!f.grid._item_at(Cell{2, 1}));

    // A clash on the week finds the earlier placement; a block on a day off is never found.
    f.pr->placements.append({13, 0, 0, 1});
    f.pr->school.days = {0, 1, 2, 4};
    f.show();
    // Lesson 10 was appended first, so it wins the shared cell.
    QCOMPARE(f.grid._item_at(Cell{0, 1})->lesson->id, 10);
    QVERIFY(!f.grid._item_at(Cell{3, 5}));
    // Column 3 now shows Friday, so no point on the grid reaches Thursday.
    QVERIFY(!f.grid._cell(centre(3, 5)) || f.grid._cell(centre(3, 5))->day != 3);
}

void TestTimetableGrid::options_follow_selection_and_board()
{
    Fixture f;
    QVERIFY(f.grid.options().empty());
    f.grid.select(f.pr->lesson(10), 0);
    // One option per day and period: 5 x 8 = 40.
    QCOMPARE(int(f.grid.options().size()), 40);
    QCOMPARE(f.grid.options().at({4, 0}).status, FREE);
    // Lesson 11 on Tuesday's first period is the swap partner the fixture sets up.
    QCOMPARE(f.grid.options().at({1, 0}).status, SWAP);
    // A two-hour block starting at Thursday's 5th period would cover the 6th, where the same
    // teacher has lesson 13.
    QCOMPARE(f.grid.options().at({3, 4}).reason, TEACHER_BUSY);
    // A start on the 8th period leaves no room for the second hour.
    QCOMPARE(f.grid.options().at({4, 7}).reason, PAST_END);

    // The selection survives a rebuild and gets the new board's answers.
    f.pr->placements[4].day = 4;
    f.show();
    QCOMPARE(f.selection(), QStringLiteral("10/0"));
    QCOMPARE(f.grid.options().at({3, 4}).status, FREE);

    // Another owner keeps the selection; no owner shows no blocks but keeps the options.
    f.grid.show_owner(f.pr.get(), f.board.get(), QStringLiteral("c"), std::nullopt);
    QVERIFY(f.grid.items().empty());
    QCOMPARE(int(f.grid.options().size()), 40);
    QCOMPARE(f.grid.owner_id(), 0);

    // A null lesson clears the selection, whatever the index.
    f.grid.select(nullptr, 5);
    QVERIFY(!f.grid.selected());
    QVERIFY(f.grid.options().empty());

    // No board: a selection but no options.
    f.show(false);
    f.grid.select(f.pr->lesson(10), 1);
    QCOMPARE(f.selection(), QStringLiteral("10/1"));
    QVERIFY(f.grid.options().empty());

    // No period: nothing to ask about.
    f.pr->school.periods = 0;
    f.show();
    QVERIFY(f.grid.options().empty());
}

void TestTimetableGrid::kept_selection_dropped_when_its_block_is_gone_data()
{
    QTest::addColumn<int>("lesson");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("change");
    QTest::addRow("hours cut") << 10 << 1 << "cut";
    QTest::addRow("lesson deleted") << 11 << 0 << "delete";
    QTest::addRow("class deleted") << 10 << 0 << "class";
    QTest::addRow("never existed") << 99 << 0 << "";
    QTest::addRow("negative index") << 10 << -1 << "";
}

void TestTimetableGrid::kept_selection_dropped_when_its_block_is_gone()
{
    QFETCH(int, lesson);
    QFETCH(int, index);
    QFETCH(QString, change);
    Fixture f;
    // Selected by ids before the change, so the next show must check those ids against the changed
    // project.
    f.grid.select(BlockId{lesson, index});
    if (change == QLatin1String("cut")) {
        Lesson *ls = f.pr->lesson(10);
        // Four hours split 2+2 become two hours split 2, so block 1 no longer exists.
        ls->hours = 2;
        ls->split = QStringLiteral("2");
    } else if (change == QLatin1String("delete")) {
        f.pr->lessons.remove_one(*f.pr->lesson(11));
    } else if (change == QLatin1String("class")) {
        // Class 2 can no longer be passed as owner, so the board is rebuilt and the grid shown
        // with none.
        f.pr->remove_class(*f.pr->school_class(2));
        f.pr->normalize();
        f.board = std::make_unique<Board>(*f.pr);
        f.grid.show_owner(f.pr.get(), f.board.get(), QStringLiteral("c"), std::nullopt);
    }
    if (change != QLatin1String("class")) {
        f.pr->normalize();
        f.show();
    }
    QCOMPARE(f.selection(), QStringLiteral("-"));
    QVERIFY(f.grid.options().empty());
    // Painting after the selection is dropped must still produce an image.
    QVERIFY(!f.grid.grab().isNull());
}

void TestTimetableGrid::odd_weeks_paint_empty_data()
{
    QTest::addColumn<std::vector<int>>("days");
    QTest::addColumn<int>("periods");
    QTest::addRow("no day") << std::vector<int>{} << 8;
    QTest::addRow("no period") << std::vector<int>{0, 1, 2, 3, 4} << 0;
    QTest::addRow("negative periods") << std::vector<int>{0, 1} << -2;
    // Day -1, a duplicate 2 and day 9, all given before normalize() runs.
    QTest::addRow("days outside the week, twice") << std::vector<int>{-1, 2, 2, 9} << 3;
}

void TestTimetableGrid::odd_weeks_paint_empty()
{
    QFETCH(std::vector<int>, days);
    QFETCH(int, periods);
    Fixture f;
    f.grid.select(f.pr->lesson(10), 0);
    f.pr->school.days = days;
    f.pr->school.periods = periods;
    f.pr->normalize();
    f.show();
    QVERIFY(!f.grid.grab().isNull());
    // Any option left must lie on a day from 0 to 6 and a valid period; with periods <= 0 none may
    // exist.
    for (const auto &[c, opt] : f.grid.options()) {
        QVERIFY(c.day >= 0 && c.day <= 6);
        QVERIFY(c.period >= 0 && c.period < periods);
    }
    // Mouse input on such a week must not fail; its signals are not checked.
    f.run(QStringLiteral("P 0.0; M 1.1; R 1.1; P 2.2"));
}

void TestTimetableGrid::mouse_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QString>("selected");
    // Each entry is a signal line as the Fixture writes it; the selection is 'lesson/index' or
    // '-'.
    const QString picked = QStringLiteral("message ") + PICKED;
    const QString locked = QStringLiteral("message ") + LOCKED;
    const QString busy = QStringLiteral("message ") + TEACHER_BUSY;
    const QString past = QStringLiteral("message ") + PAST_END;

    // A left press on a block picks it at once; a release in the same place moves nothing.
    QTest::addRow("click picks") << "P 0.0; R 0.0" << QStringList{picked} << "10/0";
    QTest::addRow("click on the lower half picks")
        << "P 0.1; R 0.1" << QStringList{picked} << "10/0";
    QTest::addRow("click-drop on a free cell")
        << "P 0.0; R 0.0; P 4.0" << QStringList{picked, "moved 10 0 4 0"} << "-";
    QTest::addRow("click-drop on a swap cell")
        << "P 0.0; R 0.0; P 1.0" << QStringList{picked, "moved 10 0 1 0"} << "-";
    // Tuesday's 2nd period lies inside lesson 11 but is not the swap cell, so the press picks
    // lesson 11 instead of dropping.
    QTest::addRow("click on the swap partner's second hour picks it")
        << "P 0.0; R 0.0; P 1.1" << QStringList{picked, picked} << "11/0";
    QTest::addRow("click on the selected block picks it again")
        << "P 0.0; R 0.0; P 0.1" << QStringList{picked, picked} << "10/0";
    // Thursday's 6th period is empty but refused, so its reason is sent and the selection dropped.
    QTest::addRow("click on an empty blocked cell gives the reason")
        << "P 0.0; R 0.0; P 3.5" << QStringList{picked, busy} << "-";
    // After N there is no board and so no option, and the message text is empty.
    QTest::addRow("click on an empty cell without option")
        << "P 0.0; R 0.0; N; P 4.0" << QStringList{picked, "message "} << "-";
    QTest::addRow("click on an empty cell, nothing selected") << "P 4.0" << QStringList{} << "-";
    // A locked block is never picked; the press only explains, and drops any earlier selection.
    QTest::addRow("click on a locked block") << "P 1.3" << QStringList{locked} << "-";
    QTest::addRow("click on a locked block where the selection may not go")
        << "P 0.0; R 0.0; P 1.3" << QStringList{picked, locked} << "-";
    QTest::addRow("drag to a free cell")
        << "P 0.0; M 2.5; M 4.2; R 4.2" << QStringList{picked, "moved 10 0 4 2"} << "-";
    // Grabbed one period below the block's start, the drop at Friday's 4th period places the block
    // from the 3rd.
    QTest::addRow("drag grabbed by the second hour")
        << "P 0.1; M 4.3; R 4.3" << QStringList{picked, "moved 10 0 4 2"} << "-";
    // With the same offset, a drop at Friday's 1st period would start at period -1, so nothing
    // moves and nothing is said.
    QTest::addRow("drag with offset released on the first row")
        << "P 0.1; M 4.0; R 4.0" << QStringList{picked} << "10/0";
    QTest::addRow("drag released outside")
        << "P 0.0; M out; R out" << QStringList{picked} << "10/0";
    QTest::addRow("drag released on the headings")
        << "P 0.0; M top; R top" << QStringList{picked} << "10/0";
    QTest::addRow("drag released on its own place")
        << "P 0.0; M 3.3; M 0.0; R 0.0" << QStringList{picked} << "10/0";
    // A start at Thursday's 5th is refused with the busy reason, and the selection stays.
    QTest::addRow("drag refused keeps the selection")
        << "P 0.0; M 3.4; R 3.4" << QStringList{picked, busy} << "10/0";
    QTest::addRow("drag past the day's end")
        << "P 0.0; M 4.7; R 4.7" << QStringList{picked, past} << "10/0";
    QTest::addRow("after a refused drag, a click drops")
        << "P 0.0; M 3.4; R 3.4; P 4.4" << QStringList{picked, busy, "moved 10 0 4 4"} << "-";
    // The right release and middle press in between are ignored; the left release still drops at
    // Friday's 3rd.
    QTest::addRow("only the left release ends a drag")
        << "P 0.0; M 4.2; Rr 4.2; Pm 4.2; R 4.2" << QStringList{picked, "moved 10 0 4 2"} << "-";
    QTest::addRow("no message during a drag")
        << "P 0.0; M 3.5; M 4.7" << QStringList{picked} << "10/0";
    // After a click-pick, every move over a refused cell repeats its reason, even on the same
    // cell; free and swap cells say nothing.
    QTest::addRow("hover reasons, again and again")
        << "P 0.0; R 0.0; M 3.5; M 3.5; M 4.0; M 1.0; M 4.7"
        << QStringList{picked, busy, busy, past} << "10/0";
    // Clearing the selection mid-drag leaves nothing to drop on release.
    QTest::addRow("the owner clears the selection during a drag")
        << "P 0.0; M 4.2; S -; R 4.2" << QStringList{picked} << "-";
    // Lesson 13 belongs to the other class and is not shown, yet a press on a cell drops it there,
    // even over lesson 11.
    QTest::addRow("a selection from another week drops on a click")
        << "S 13.0; P 4.0" << QStringList{"moved 13 0 4 0"} << "-";
    QTest::addRow("a selection from another week drops over a shown block")
        << "S 13.0; P 1.0" << QStringList{"moved 13 0 1 0"} << "-";
    // 'C' steps pick a menu action by its exact text; each logged line carries the ids of the
    // block under the pointer.
    QTest::addRow("menu: lock another block, the selection stays")
        << "P 0.0; R 0.0; C 1.0 Bu saate kilitle" << QStringList{picked, "lock 11 0"} << "10/0";
    QTest::addRow("menu: unlock") << "C 1.3 Kilidi aç" << QStringList{"lock 12 0"} << "-";
    QTest::addRow("menu: remove") << "C 2.3 Programdan çıkar" << QStringList{"remove 10 1"} << "-";
    // '-' closes the menu unanswered: no signal and no selection.
    QTest::addRow("menu closed without a choice") << "C 0.0 -" << QStringList{} << "-";
    QTest::addRow("right press on an empty cell")
        << "P 0.0; R 0.0; Pr 4.0" << QStringList{picked} << "10/0";
    QTest::addRow("middle press") << "Pm 0.0" << QStringList{} << "-";
}

void TestTimetableGrid::mouse()
{
    QFETCH(QString, script);
    QFETCH(QStringList, log);
    QFETCH(QString, selected);
    Fixture f;
    f.run(script);
    QCOMPARE(f.log, log);
    QCOMPARE(f.selection(), selected);
    // No row may leave a popup open.
    QVERIFY(!QApplication::activePopupWidget());
    if (selected == QLatin1String("-"))
        QVERIFY(f.grid.options().empty());
}

// The page answers a menu action after its placements were replaced while the menu was open
// (a build's result arrived): the action still names the block by ids, the grid reads nothing
// it held before the menu opened, and the page finds the block in the new list.
void TestTimetableGrid::menu_action_after_placements_replaced()
{
    Fixture f;
    f.grid.select(f.pr->lesson(10), 0);
    // Like the page, this handler flips the lock in the project and re-shows the grid.
    QObject::connect(&f.grid, &TimetableGrid::lockToggled, &f.grid, [&f](int l, int i) {
        for (Placement &pl : f.pr->placements)
            if (pl.lesson_id == l && pl.index == i)
                pl.locked = !pl.locked;
        f.show();
    });
    // While the menu is open, the placements list is replaced with copies, the selection cleared
    // and the grid re-shown, all before the action fires.
    when_popup([&f](QMenu *menu) {
        RecordList<Placement> fresh;
        for (const Placement &pl : f.pr->placements)
            fresh.append(pl);
        f.pr->placements = std::move(fresh); // every old placement record is destroyed
        f.grid.select(std::nullopt);
        f.show();
        choose(menu, QStringLiteral("Bu saate kilitle"));
    });
    // This right press on Tuesday's 2nd period returns only after the menu has closed.
    send(&f.grid, QEvent::MouseButtonPress, centre(1, 1), Qt::RightButton);
    QVERIFY(!f.grid.selected());
    // The Fixture's logger was connected first, so its line comes first and names lesson 11's
    // block.
    QCOMPARE(f.log, QStringList{QStringLiteral("lock 11 0")});
    // placements[2] is lesson 11 block 0 in the new list.
    QVERIFY(f.pr->placements[2].locked);
    QVERIFY(f.grid._item_at(Cell{1, 0})->placement->locked);
}

void TestTimetableGrid::clear_forgets_everything()
{
    Fixture f;
    // Leaves a drag in progress over Friday's 3rd period.
    f.run(QStringLiteral("P 0.0; M 4.2"));
    f.grid.clear();
    f.pr.reset(); // the project goes; nothing of it may be read again
    f.board.reset();
    QVERIFY(!f.grid.selected());
    QVERIFY(f.grid.items().empty());
    QVERIFY(!f.grid.grab().isNull());
    // After clear() the press on 0.0 finds no block and the right press opens no menu.
    f.run(QStringLiteral("M 4.3; R 4.3; P 0.0; Pr 0.0"));
    // The only line is the pick made before clear().
    QVERIFY(f.log == QStringList{QStringLiteral("message ") + PICKED});
}

// The page drops its old board before it builds the new one and shows the week; when the week
// cannot be read (a lesson whose subject is missing), the grid must not keep the old board.
void TestTimetableGrid::a_damaged_week_leaves_no_old_board_behind()
{
    Fixture f;
    // Lessons 11 and 12 now name a subject that no longer exists.
    f.pr->subjects.remove_one(*f.pr->subject(7));
    f.board = std::make_unique<Board>(*f.pr); // the old one is destroyed here
    // show_owner throws Error for the unreadable week, yet the grid works from the new board, as
    // the options below show.
    QVERIFY_THROWS_EXCEPTION(Error, f.grid.show_owner(f.pr.get(), f.board.get(),
                                                      QStringLiteral("c"), *f.pr->school_class(2)));
    QVERIFY(f.grid.items().empty());
    f.grid.select(f.pr->lesson(10), 0);
    QCOMPARE(f.grid.options().at({4, 0}).status, FREE);
    // Friday's 2nd period is free for lesson 10 on the new board, so the press drops there.
    f.run(QStringLiteral("P 4.1"));
    QCOMPARE(f.log, QStringList{QStringLiteral("moved 10 0 4 1")});
    QVERIFY(!f.grid.grab().isNull());
}

void TestTimetableGrid::paints_fills_and_outlines()
{
    Fixture f;
    const auto x = [](int col) { return 96 + col * CW; };
    const auto y = [](int row) { return 32 + row * CH; };
    const auto cell_fill = [&](const QImage &img, int col, int row) {
        return pixel(img, x(col) + 5, y(row) + CH / 2); // inside the box, left of any text
    };

    QImage img = f.grid.grab().toImage();
    // Before any selection, an empty cell is plain and a closed cell has its own fill.
    QCOMPARE(cell_fill(img, 4, 0), QColor(Qt::white));
    QCOMPARE(cell_fill(img, 4, 6), QColor(QStringLiteral("#ECEFF4")));
    // A block's fill is its subject's colour, its outline one shade darker.
    const QColor maths(f.pr->subject(1)->color);
    // A point on the line between the block's two periods, six pixels in from its left edge.
    QCOMPARE(pixel(img, x(0) + 6, y(0) + CH), maths);

    f.run(QStringLiteral("P 0.0; R 0.0"));
    img = f.grid.grab().toImage();
    // With lesson 10 picked, free starts are filled, refused ones stay plain, and a closed cell
    // keeps its fill though it is also refused.
    QCOMPARE(cell_fill(img, 4, 0), QColor(QStringLiteral("#BDECC6")));            // free
    QCOMPARE(cell_fill(img, 3, 4), QColor(Qt::white));                            // blocked
    QCOMPARE(cell_fill(img, 4, 6), QColor(QStringLiteral("#ECEFF4")));            // closed, blocked
    QCOMPARE(pixel(img, x(1) + 6, y(0) + CH), QColor(QStringLiteral("#FBD75B"))); // partner
    // Three pixels in, the selected block's outline; six pixels in, its subject colour is
    // unchanged.
    QCOMPARE(pixel(img, x(0) + 3, y(0) + CH), QColor(QStringLiteral("#2F5FD0"))); // selected
    QCOMPARE(pixel(img, x(0) + 6, y(0) + CH), maths);

    // Mid-drag: the block is faint at its old place, the outline follows the pointer.
    f.run(QStringLiteral("P 0.0; M 4.2"));
    img = f.grid.grab().toImage();
    // Over free Friday 3rd and 4th periods, the following outline is drawn at their left edge, and
    // the block's old place is painted differently.
    QCOMPARE(pixel(img, x(4) + 2, y(3)), QColor(QStringLiteral("#15803D")));
    QVERIFY(pixel(img, x(0) + 6, y(0) + CH) != maths);
    f.run(QStringLiteral("M 3.4"));
    img = f.grid.grab().toImage();
    // Over refused Thursday 5th and 6th periods, the outline takes another colour, and Friday's
    // 4th shows its free fill again.
    QCOMPARE(pixel(img, x(3) + 2, y(4) + CH), QColor(QStringLiteral("#B91C1C")));
    QCOMPARE(cell_fill(img, 4, 3), QColor(QStringLiteral("#BDECC6"))); // the old outline went
}

void TestTimetableGrid::block_texts_data()
{
    QTest::addColumn<QString>("main");
    QTest::addColumn<QString>("sub");
    QTest::addColumn<QSizeF>("inner");
    QTest::addColumn<QString>("expected"); // drawn main | drawn sub, "-" when left out
    // The inner box of a one-period block at the minimum size is 68 x 37.25 with five days.
    const QString ok = QStringLiteral("Türkçe");
    const QString teachers = QStringLiteral("Selma Akyürek");
    QTest::addRow("both fit") << ok << teachers << QSizeF(120, 80) << "Türkçe|Selma Akyürek";
    QTest::addRow("main wraps onto lines")
        << "Beden Eğitimi ve Spor"
        << "Burak" << QSizeF(90, 120) << "Beden Eğitimi ve Spor|Burak";
    QTest::addRow("too tall: sub on one elided line")
        << ok << "Selma Akyürek · Spor salonu · Bilişim" << QSizeF(80, 34) << "Türkçe|elided";
    QTest::addRow("a word wider than the box is elided")
        << "Matematikçiliğinizdendir"
        << "Hülya" << QSizeF(68, 80) << "elided|Hülya";
    QTest::addRow("a sub word wider than the box is elided")
        << ok << "Kılıçarslanoğullarından" << QSizeF(68, 80) << "Türkçe|elided";
    QTest::addRow("far too low: the main text alone")
        << "Sosyal Bilgiler" << teachers << QSizeF(68, 12) << "elided|-";
}

void TestTimetableGrid::block_texts()
{
    QFETCH(QString, main);
    QFETCH(QString, sub);
    QFETCH(QSizeF, inner);
    QFETCH(QString, expected);
    QFont bold = QApplication::font();
    bold.setBold(true);
    QFont small = QApplication::font();
    // The sub text uses a font 1.5 points smaller, with a floor of 7.5 points.
    small.setPointSizeF(std::max(7.5, small.pointSizeF() - 1.5));
    const BlockText t = fit_block_text(main, sub, bold, small, inner);
    // Unchanged text shows as itself, text ending in an ellipsis as 'elided', and any other change
    // as 'cut:' plus the drawn text, so a truncation without an ellipsis fails the compare.
    const auto shown = [](const QString &drawn, const QString &given) {
        return drawn == given ? drawn : drawn.endsWith(QChar(0x2026)) ? "elided" : "cut:" + drawn;
    };
    // When both is false the sub text is not drawn and shows as '-'.
    QCOMPARE(shown(t.main, main) + "|" + (t.both ? shown(t.sub, sub) : QStringLiteral("-")),
             expected);
    // Whatever is drawn fits the box: in width always, in height when both are drawn.
    const int width = int(inner.width());
    // Word-wrapped in a 1000-high box, the drawn main text is never wider than the inner box.
    QVERIFY(QFontMetrics(bold)
                .boundingRect(QRect(0, 0, width, 1000), Qt::AlignCenter | Qt::TextWordWrap, t.main)
                .width() <= width);
    if (t.both)
        QVERIFY(t.main_h + t.sub_h <= inner.height());
}

// QTEST_MAIN creates the QApplication that the widgets, fonts and popups need.
QTEST_MAIN(TestTimetableGrid)
#include "test_timetable_grid.moc"
