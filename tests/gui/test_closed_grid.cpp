// The closed-hours grid: hit testing, clicks, strokes, heading toggles and what it paints.

#include "support.h"

#include "ruriduziz/gui/grids/closed_grid.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

// Registering CellSet as a metatype is what lets it serve as a QTest data column type in
// stroke_data and heading_data.
Q_DECLARE_METATYPE(ruriduziz::CellSet)

using namespace ruriduziz;
using namespace ruriduziz::testing;

namespace {

// Delivered with sendEvent, so the grid has handled the event before this returns. A move reports
// no triggering button, only the held one, and a release holds nothing.
void send(QWidget *w, QEvent::Type type, QPointF pos, Qt::MouseButton button = Qt::LeftButton)
{
    const bool moving = type == QEvent::MouseMove;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    QMouseEvent e(type, pos, w->mapToGlobal(pos), moving ? Qt::NoButton : button, held,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void press(QWidget *w, QPointF pos, Qt::MouseButton button = Qt::LeftButton)
{
    send(w, QEvent::MouseButtonPress, pos, button);
}
void move(QWidget *w, QPointF pos, Qt::MouseButton button = Qt::LeftButton)
{
    send(w, QEvent::MouseMove, pos, button);
}
void release(QWidget *w, QPointF pos, Qt::MouseButton button = Qt::LeftButton)
{
    send(w, QEvent::MouseButtonRelease, pos, button);
}

// At the minimum size with five days and eight periods: columns of 64.2, rows of 25.125.
constexpr double CW = 64.2;
// 5 × 64.2 = 321, so the columns run from x 58 to 379; 8 × 25.125 = 201, so the rows run from y 28
// to 229. The strips beyond those edges lie outside every cell.
constexpr double CH = 25.125;

// The middle of a cell: column -1 is the period headings, row -1 the day headings.
QPointF at(int col, int row)
{
    // Headings are hit at 29 and 14, halfway into the 58 and 28 bands. For example, at(1, 0) = (58
    // + 1.5 × 64.2, 28 + 0.5 × 25.125) = (154.3, 40.5625).
    const double x = col < 0 ? 29 : 58 + (col + 0.5) * CW;
    const double y = row < 0 ? 14 : 28 + (row + 0.5) * CH;
    return {x, y};
}

struct Fixture
{
    Project pr = week();
    CellSet closed;
    // Members are destroyed in reverse order, so the grid goes before the project and set it
    // points to.
    ClosedGrid grid{nullptr};

    Fixture()
    {
        grid.resize(380, 230);
        // The tests read and write f.closed directly, so the grid must edit this set in place.
        grid.bind(&pr, &closed);
    }
};

} // namespace

class TestClosedGrid : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs each slot once per row added by the _data slot of the same name.
    void hit_data();
    void hit();
    void click_toggles_one_cell();
    void stroke_data();
    void stroke();
    void heading_data();
    void heading();
    void corner_and_outside_do_nothing();
    void every_button_data();
    void every_button();
    void double_click_is_one_press();
    void rebinding_and_unbinding();
    void odd_weeks_paint_empty_data();
    void odd_weeks_paint_empty();
    void paints_fills();
};

void TestClosedGrid::hit_data()
{
    QTest::addColumn<QPointF>("pos");
    QTest::addColumn<int>("col"); // -2: none
    QTest::addColumn<int>("row");
    // The top-left edge of a cell belongs to that cell.
    QTest::addRow("first cell at its corner") << QPointF(58.0, 28.0) << 0 << 0;
    QTest::addRow("just left of the first column") << QPointF(57.99, 40) << -1 << 0;
    QTest::addRow("just above the first row") << QPointF(70, 27.99) << 0 << -1;
    QTest::addRow("corner") << QPointF(5, 5) << -1 << -1;
    // 58 + 64.2 - 0.01 = 122.19 is still column 0, while 122.2 below is column 1, so fractional
    // widths are not rounded to pixels.
    QTest::addRow("fractional column edge") << QPointF(58 + CW - 0.01, 40) << 0 << 0;
    QTest::addRow("second column") << QPointF(58 + CW, 40) << 1 << 0;
    QTest::addRow("last cell") << QPointF(378.9, 228.9) << 4 << 7;
    // x 379 is past 58 + 321: no column, even though the row is found.
    QTest::addRow("right strip") << QPointF(379.0, 40) << -2 << 0;
    QTest::addRow("bottom strip") << QPointF(70, 229.0) << 0 << -2;
}

void TestClosedGrid::hit()
{
    QFETCH(QPointF, pos);
    QFETCH(int, col);
    QFETCH(int, row);
    Fixture f;
    const ClosedGrid::Geo g = f.grid._geo();
    // QCOMPARE on doubles compares fuzzily, so 64.2 need not match bit for bit.
    QCOMPARE(g.cw, CW);
    QCOMPARE(g.ch, CH);
    // Each part of the hit is optional; value_or(-2) turns "outside" into -2, so it stays distinct
    // from the -1 of a heading.
    const auto [c, r] = f.grid._hit(pos);
    QCOMPARE(c.value_or(-2), col);
    QCOMPARE(r.value_or(-2), row);
}

void TestClosedGrid::click_toggles_one_cell()
{
    Fixture f;
    f.pr.school.days = {1, 3, 4}; // columns are school days, not week-day numbers
    f.grid.resize(380, 230);
    QSignalSpy spy(&f.grid, &ClosedGrid::changed);
    // With three days the columns widen, so the width comes from _geo instead of CW.
    const double cw = f.grid._geo().cw;
    const QPointF second(58 + 1.5 * cw, 28 + 2.5 * CH);

    press(&f.grid, second);
    release(&f.grid, second);
    // The second column is day 3, and row 2.5 is period 2, giving the cell {3, 2}. Each toggle
    // emits once.
    QCOMPARE(f.closed, (CellSet{{3, 2}}));
    QCOMPARE(spy.count(), 1);

    press(&f.grid, second);
    release(&f.grid, second);
    QVERIFY(f.closed.empty());
    QCOMPARE(spy.count(), 2);
}

void TestClosedGrid::stroke_data()
{
    QTest::addColumn<CellSet>("before");
    QTest::addColumn<CellSet>("after");
    QTest::addColumn<int>("emitted");
    // The stroke: press (0,0), move (0,0), (1,0), heading, outside, (2,0), (2,1), release,
    // then a move over (3,0) with no button held.
    QTest::addRow("closing, passes a closed cell silently")
        << CellSet{{2, 0}} << CellSet{{0, 0}, {1, 0}, {2, 0}, {2, 1}} << 3;
    // The press lands on a closed cell, so the stroke opens: (0,0) and (1,0) open, (2,0) and (2,1)
    // were already open and stay silent. (6,0) is not a shown day and stays. That makes two
    // signals.
    QTest::addRow("opening, begun on a closed cell")
        << CellSet{{0, 0}, {1, 0}, {3, 0}, {6, 0}} << CellSet{{3, 0}, {6, 0}} << 2;
}

void TestClosedGrid::stroke()
{
    QFETCH(CellSet, before);
    QFETCH(CellSet, after);
    QFETCH(int, emitted);
    Fixture f;
    f.closed = before;
    QSignalSpy spy(&f.grid, &ClosedGrid::changed);

    press(&f.grid, at(0, 0));
    // Moving within the same cell changes nothing more.
    move(&f.grid, at(0, 0) + QPointF(3, 3));
    move(&f.grid, at(1, 0));
    // Passing over a heading or leaving the widget does not end the stroke; it goes on at (2,0).
    move(&f.grid, at(1, -1));
    move(&f.grid, QPointF(500, 40));
    move(&f.grid, at(2, 0));
    move(&f.grid, at(2, 1));
    release(&f.grid, at(2, 1));
    // After the release, a move with no button held edits nothing.
    move(&f.grid, at(3, 0));

    QCOMPARE(f.closed, after);
    QCOMPARE(spy.count(), emitted);
}

void TestClosedGrid::heading_data()
{
    QTest::addColumn<QPointF>("pos");
    QTest::addColumn<CellSet>("before");
    QTest::addColumn<CellSet>("after");
    CellSet tuesday, tuesday_open_one, second_period;
    for (int r = 0; r < 8; ++r)
        tuesday.insert({1, r});
    tuesday_open_one = tuesday;
    tuesday_open_one.erase({1, 5});
    for (int d = 0; d < 5; ++d)
        second_period.insert({d, 1});
    // Cells the grid does not show (Saturday, a ninth period) stay and are not counted.
    const CellSet outside{{5, 1}, {1, 8}};
    // Adds the unshown cells, which every case expects back unchanged.
    auto with = [&](CellSet s) {
        s.insert(outside.begin(), outside.end());
        return s;
    };

    // If every shown cell of the line is closed, the heading opens them all; otherwise it closes
    // them all.
    QTest::addRow("day, all closed, opens") << at(1, -1) << with(tuesday) << outside;
    QTest::addRow("day, one open, closes") << at(1, -1) << with(tuesday_open_one) << with(tuesday);
    QTest::addRow("day, none closed, closes") << at(1, -1) << outside << with(tuesday);
    QTest::addRow("period, all closed, opens") << at(-1, 1) << with(second_period) << outside;
    QTest::addRow("period, some open, closes")
        << at(-1, 1) << with(CellSet{{0, 1}, {4, 1}}) << with(second_period);
}

void TestClosedGrid::heading()
{
    QFETCH(QPointF, pos);
    QFETCH(CellSet, before);
    QFETCH(CellSet, after);
    Fixture f;
    f.closed = before;
    QSignalSpy spy(&f.grid, &ClosedGrid::changed);

    press(&f.grid, pos);
    move(&f.grid, at(3, 3)); // a heading press starts no stroke
    release(&f.grid, at(3, 3));

    QCOMPARE(f.closed, after);
    // One signal per heading press, however many cells it changes.
    QCOMPARE(spy.count(), 1);
}

void TestClosedGrid::corner_and_outside_do_nothing()
{
    Fixture f;
    f.closed = {{0, 0}};
    QSignalSpy spy(&f.grid, &ClosedGrid::changed);
    // The corner heading, then points in the 1-pixel strips at the right and bottom. A press there
    // starts no stroke, so the following move over (1,1) edits nothing.
    for (QPointF pos : {at(-1, -1), QPointF(379.5, 100), QPointF(100, 229.5)}) {
        press(&f.grid, pos);
        move(&f.grid, at(1, 1));
        release(&f.grid, at(1, 1));
    }
    QCOMPARE(f.closed, (CellSet{{0, 0}}));
    QCOMPARE(spy.count(), 0);
}

void TestClosedGrid::every_button_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addRow("left") << Qt::LeftButton;
    QTest::addRow("right") << Qt::RightButton;
    QTest::addRow("middle") << Qt::MiddleButton;
    QTest::addRow("back") << Qt::BackButton;
}

void TestClosedGrid::every_button()
{
    QFETCH(Qt::MouseButton, button);
    Fixture f;
    QSignalSpy spy(&f.grid, &ClosedGrid::changed);
    press(&f.grid, at(0, 0), button);
    move(&f.grid, at(0, 1), button);
    release(&f.grid, at(0, 1), button);
    press(&f.grid, at(-1, 4), button);
    release(&f.grid, at(-1, 4), button);
    // The stroke closes (0,0) and (0,1) with one signal each. The period-4 heading closes row 4
    // across all five days with a single signal, three in total.
    QCOMPARE(f.closed, (CellSet{{0, 0}, {0, 1}, {0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}}));
    QCOMPARE(spy.count(), 3);
}

void TestClosedGrid::double_click_is_one_press()
{
    Fixture f;
    QSignalSpy spy(&f.grid, &ClosedGrid::changed);
    // Qt delivers a double click as press, release, double click, release.
    press(&f.grid, at(2, 2));
    release(&f.grid, at(2, 2));
    send(&f.grid, QEvent::MouseButtonDblClick, at(2, 2));
    move(&f.grid, at(2, 3)); // the stroke goes on in the first press's direction
    release(&f.grid, at(2, 3));
    QCOMPARE(f.closed, (CellSet{{2, 2}, {2, 3}}));
    // (2,2) closed at the first press and (2,3) during the move; the double click added nothing.
    QCOMPARE(spy.count(), 2);

    send(&f.grid, QEvent::MouseButtonDblClick, at(-1, 0)); // headings too: never twice
    QCOMPARE(spy.count(), 2);
}

void TestClosedGrid::rebinding_and_unbinding()
{
    Fixture f;
    CellSet other{{4, 7}};
    f.grid.bind(&f.pr, &other);
    press(&f.grid, at(0, 0));
    release(&f.grid, at(0, 0));
    // After a rebind, edits go to the newly bound set only.
    QCOMPARE(other, (CellSet{{0, 0}, {4, 7}}));
    QVERIFY(f.closed.empty());

    // Bound to nothing, it edits a fresh set of its own and never the last one bound.
    f.grid.bind(&f.pr, nullptr);
    QVERIFY(f.grid.closed().empty());
    press(&f.grid, at(1, 1));
    release(&f.grid, at(1, 1));
    QCOMPARE(f.grid.closed(), (CellSet{{1, 1}}));
    // Rebinding to nothing again drops the {1,1} the grid held and starts empty.
    f.grid.bind(&f.pr, nullptr);
    QVERIFY(f.grid.closed().empty());
    QCOMPARE(other, (CellSet{{0, 0}, {4, 7}}));

    // Without a project, as while one project is replaced by another, it ignores the mouse.
    {
        auto gone = std::make_unique<Project>(week());
        CellSet gone_set;
        f.grid.bind(gone.get(), &gone_set);
        // The project and set are destroyed at the end of the scope, after the grid has let go of
        // them.
        f.grid.bind(nullptr, nullptr);
    }
    QSignalSpy spy(&f.grid, &ClosedGrid::changed);
    press(&f.grid, at(1, 1));
    move(&f.grid, at(1, 2));
    release(&f.grid, at(1, 2));
    press(&f.grid, at(-1, 1));
    QCOMPARE(spy.count(), 0);
    // Painting must still work with no project bound.
    QVERIFY(!f.grid.grab().isNull());
}

void TestClosedGrid::odd_weeks_paint_empty_data()
{
    QTest::addColumn<std::vector<int>>("days");
    QTest::addColumn<int>("periods");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addRow("no day") << std::vector<int>{} << 8 << 0 << 8;
    QTest::addRow("no period") << std::vector<int>{0, 1, 2, 3, 4} << 0 << 5 << 0;
    // A negative period count is treated as zero rows.
    QTest::addRow("negative periods") << std::vector<int>{0, 1} << -3 << 2 << 0;
    // Only 2 and 6 fall inside the week, and the repeated 2 counts once, so there are two columns.
    QTest::addRow("days outside the week and twice")
        << std::vector<int>{9, 2, -1, 2, 7, 6} << 4 << 2 << 4;
}

void TestClosedGrid::odd_weeks_paint_empty()
{
    QFETCH(std::vector<int>, days);
    QFETCH(int, periods);
    QFETCH(int, columns);
    QFETCH(int, rows);
    Fixture f;
    f.pr.school.days = days;
    f.pr.school.periods = periods;
    const ClosedGrid::Geo g = f.grid._geo();
    QCOMPARE(int(g.days.size()), columns);
    QCOMPARE(g.P, rows);
    QVERIFY(!f.grid.grab().isNull());

    QSignalSpy spy(&f.grid, &ClosedGrid::changed);
    // This sweep also presses headings and positions past the real columns and rows.
    for (int col = -1; col < 7; ++col)
        for (int row = -1; row < 9; ++row) {
            press(&f.grid, at(col, row));
            release(&f.grid, at(col, row));
        }
    // Every closed cell must be a shown day and an existing period, whatever was pressed.
    for (const Cell &c : f.closed) {
        QVERIFY(c.period >= 0 && c.period < rows);
        QVERIFY(std::find(g.days.begin(), g.days.end(), c.day) != g.days.end());
    }
}

void TestClosedGrid::paints_fills()
{
    Fixture f;
    f.closed = {{0, 0}, {3, 6}};
    const QImage img = f.grid.grab().toImage();
    // Near each cell's left edge at mid-height: inside the rounded box, clear of the text.
    auto fill = [&](int col, int row) {
        // For example, fill(3, 6) samples int(58 + 192.6 + 6) = 256 and int(28 + 163.3125) = 191.
        return img.pixelColor(QPoint(int(58 + col * CW + 6), int(28 + (row + 0.5) * CH)));
    };
    // Closed cells are expected in #F3B6B6 and open ones in #D9F2DD.
    QCOMPARE(fill(0, 0), QColor(QStringLiteral("#F3B6B6")));
    QCOMPARE(fill(3, 6), QColor(QStringLiteral("#F3B6B6")));
    QCOMPARE(fill(1, 0), QColor(QStringLiteral("#D9F2DD")));
    QCOMPARE(fill(4, 7), QColor(QStringLiteral("#D9F2DD")));

    press(&f.grid, at(1, 0));
    // The press alone, before any release, already shows (1,0) as closed.
    QCOMPARE(f.grid.grab().toImage().pixelColor(QPoint(int(58 + CW + 6), int(28 + CH / 2))),
             QColor(QStringLiteral("#F3B6B6")));
}

// QTEST_MAIN creates the QApplication the widgets need and runs every private slot.
QTEST_MAIN(TestClosedGrid)
#include "test_closed_grid.moc"
