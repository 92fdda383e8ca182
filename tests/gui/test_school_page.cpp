// Step 1: the school page writes the whole school at every change and lists the lesson times.

#include "gui_support.h"
#include "pages_support.h"
#include "support.h"

#include "ruriduziz/gui/pages/school_page.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

using namespace ruriduziz;
using namespace ruriduziz::testing;

namespace {

// A school whose record holds what the widgets cannot show (15 periods, a day 9, unsorted
// days) and a placement of a lesson that does not exist, which any normalize drops.
Project odd_school()
{
    // The record holds days 4, 0, 2 and 9 and 15 periods. The seven day boxes and the period spin
    // box cannot show all of that.
    Project pr = one_class({4, 0, 2, 9}, 15);
    pr.school.name = QStringLiteral("Işıklı Ortaokulu");
    pr.school.lunch_after = 4;
    pr.placements.append(Placement{999, 0, 0, 0, false});
    return pr;
}

} // namespace

class TestSchoolPage : public QObject
{
    Q_OBJECT

private slots:
    void refresh_writes_nothing();
    void one_change_writes_the_whole_school_data();
    void one_change_writes_the_whole_school();
    void lesson_times_data();
    void lesson_times();
    void typed_periods_count_when_editing_ends();
};

// Filling the widgets from the record must not count as an edit. So refresh leaves the record
// unchanged, including the dangling placement and the 15 periods.
void TestSchoolPage::refresh_writes_nothing()
{
    Project pr = odd_school();
    const Project before = pr;
    SchoolPage page(&pr);
    QSignalSpy edited(&page, &Page::edited);
    page.refresh();
    QCOMPARE(edited.count(), 0);
    QVERIFY(pr == before);
    QCOMPARE(page.name->text(), QStringLiteral("Işıklı Ortaokulu"));
    // The record says 15, but the spin box shows 12 because that is the highest value it reaches
    // here.
    QCOMPARE(page.periods->value(), 12);
    QCOMPARE(page.lunch_after->text(), QStringLiteral("4"));
    // The times follow the record (15 periods), not the spin box.
    QVERIFY(page.times->text().contains(QStringLiteral("<b>15.</b>")));
    // Only boxes 0 to 6 exist, so day 9 is not shown and ticks follow the day numbers, not their
    // stored order.
    for (int i = 0; i < 7; ++i)
        QCOMPARE(page.day_boxes[std::size_t(i)]->isChecked(), i == 0 || i == 2 || i == 4);
}

void TestSchoolPage::one_change_writes_the_whole_school_data()
{
    QTest::addColumn<QString>("op");
    QTest::addRow("a letter typed into the name") << "name";
    QTest::addRow("a letter typed into the start") << "start";
    QTest::addRow("a day ticked") << "tick";
    QTest::addRow("a day unticked") << "untick";
    QTest::addRow("periods one step down") << "periods";
    QTest::addRow("lunch position to none") << "lunch_after";
}

// Each row changes one widget. The test then checks that the write replaces the whole school with
// what the widgets show, not just the changed field.
void TestSchoolPage::one_change_writes_the_whole_school()
{
    QFETCH(QString, op);
    Project pr = odd_school();
    SchoolPage page(&pr);
    page.refresh();
    QSignalSpy edited(&page, &Page::edited);

    // What the widgets show is what a change writes, every field of it.
    School expected = pr.school;
    // Any write turns the record's {4, 0, 2, 9} days and 15 periods into the widgets' sorted {0,
    // 2, 4} and 12.
    expected.days = {0, 2, 4};
    expected.periods = 12;
    if (op == QStringLiteral("name")) {
        QTest::keyClick(page.name, Qt::Key_A);
        expected.name += QStringLiteral("a");
    } else if (op == QStringLiteral("start")) {
        // Moving to the end and pressing backspace removes the last character, so "08:30" becomes
        // "08:3".
        page.start->end(false);
        QTest::keyClick(page.start, Qt::Key_Backspace);
        expected.start = QStringLiteral("08:3");
    } else if (op == QStringLiteral("tick")) {
        page.day_boxes[5]->click();
        expected.days = {0, 2, 4, 5};
    } else if (op == QStringLiteral("untick")) {
        page.day_boxes[2]->click();
        expected.days = {0, 4};
    } else if (op == QStringLiteral("periods")) {
        QTest::keyClick(page.periods, Qt::Key_Down);
        expected.periods = 11;
    } else if (op == QStringLiteral("lunch_after")) {
        // Zero is shown as "Yok" rather than a number and means no lunch break.
        page.lunch_after->setValue(0);
        QCOMPARE(page.lunch_after->text(), QStringLiteral("Yok"));
        expected.lunch_after = 0;
    }
    QCOMPARE(edited.count(), 1);
    QVERIFY(pr.school == expected);
    QVERIFY(pr.placements.empty()); // normalize ran
    // The times text has one bold number per period, so its count must match the stored periods.
    QCOMPARE(page.times->text().count(QStringLiteral("<b>")), expected.periods);
}

void TestSchoolPage::lesson_times_data()
{
    QTest::addColumn<int>("periods");
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("lunch_after");
    QTest::addColumn<int>("lunch");
    QTest::addColumn<QString>("stored_start");
    QTest::addColumn<QString>("times");
    // Each lesson lasts 40 minutes and is followed by a 10-minute break: 08:30 plus 40 is 09:10,
    // and 09:10 plus 10 is 09:20. Two periods share a line, so an even count ends with <br>.
    QTest::addRow("default week") << 8 << "08:30" << 0 << 40 << "08:30"
                                  << "<b>1.</b> 08:30 - 09:10   <b>2.</b> 09:20 - 10:00<br>   "
                                     "<b>3.</b> 10:10 - 10:50   <b>4.</b> 11:00 - 11:40<br>   "
                                     "<b>5.</b> 11:50 - 12:30   <b>6.</b> 12:40 - 13:20<br>   "
                                     "<b>7.</b> 13:30 - 14:10   <b>8.</b> 14:20 - 15:00<br>";
    // The lunch takes the place of the break after period 4: 11:40 plus 50 gives 12:30. With 7
    // periods the last line has no closing <br>.
    QTest::addRow("lunch after the 4th period")
        << 7 << "08:30" << 4 << 50 << "08:30"
        << "<b>1.</b> 08:30 - 09:10   <b>2.</b> 09:20 - 10:00<br>   "
           "<b>3.</b> 10:10 - 10:50   <b>4.</b> 11:00 - 11:40<br>   "
           "<b>5.</b> 12:30 - 13:10   <b>6.</b> 13:20 - 14:00<br>   "
           "<b>7.</b> 14:10 - 14:50";
    // Lunch after the final period adds no time anywhere in the list.
    QTest::addRow("lunch after the last period")
        << 2 << "08:30" << 2 << 50 << "08:30"
        << "<b>1.</b> 08:30 - 09:10   <b>2.</b> 09:20 - 10:00<br>";
    // Times wrap past midnight, so 23:30 plus 40 minutes is 00:10.
    QTest::addRow("start near midnight") << 2 << "23:30" << 0 << 40 << "23:30"
                                         << "<b>1.</b> 23:30 - 00:10   <b>2.</b> 00:20 - 01:00<br>";
    // The start is stored as typed, but the list pads the hour to two digits.
    QTest::addRow("one-digit hour") << 1 << "9:05" << 0 << 40 << "9:05"
                                    << "<b>1.</b> 09:05 - 09:45";
    // An empty start is stored as 08:30. An unreadable one is kept as typed, but the list still
    // counts from 08:30.
    QTest::addRow("empty start") << 1 << "" << 0 << 40 << "08:30"
                                 << "<b>1.</b> 08:30 - 09:10";
    QTest::addRow("unreadable start") << 1 << "dokuz" << 0 << 40 << "dokuz"
                                      << "<b>1.</b> 08:30 - 09:10";
}

void TestSchoolPage::lesson_times()
{
    QFETCH(int, periods);
    QFETCH(QString, start);
    QFETCH(int, lunch_after);
    QFETCH(int, lunch);
    QFETCH(QString, stored_start);
    QFETCH(QString, times);
    Project pr = week();
    SchoolPage page(&pr);
    page.refresh();
    page.periods->setValue(periods);
    page.lunch_after->setValue(lunch_after);
    page.lunch->setValue(lunch);
    retype(page.start, start);
    QCOMPARE(pr.school.start, stored_start);
    // While typing, the field keeps the user's text. Only a later refresh replaces it with the
    // stored start.
    QCOMPARE(page.start->text(), start);
    QCOMPARE(page.times->text(), times);
    page.refresh();
    QCOMPARE(page.start->text(), stored_start);
}

void TestSchoolPage::typed_periods_count_when_editing_ends()
{
    // Four one-hour blocks at periods 1, 10, 11 and 12 of a 12-period day.
    Project pr = one_class({0, 1, 2, 3, 4}, 12);
    const Lesson &ls = pr.add_lesson(2, 1, {3}, 4, QStringLiteral("1+1+1+1"));
    // Periods are 0-based here: the first block is at 0, and the other three are at 9, 10 and 11.
    for (int i = 0; i < 4; ++i)
        pr.placements.append(Placement{ls.id, i, i, i == 0 ? 0 : 8 + i, false});
    SchoolPage page(&pr);
    page.refresh();
    QSignalSpy edited(&page, &Page::edited);

    page.periods->selectAll();
    QTest::keyClicks(page.periods, QStringLiteral("10"));
    // Typing "10" passes through "1" first. Nothing is written until editing ends, so that
    // intermediate value never drops placements.
    QCOMPARE(edited.count(), 0);
    QCOMPARE(pr.placements.size(), std::size_t(4));
    QCOMPARE(pr.school.periods, 12);

    QTest::keyClick(page.periods, Qt::Key_Return);
    QCOMPARE(edited.count(), 1);
    QCOMPARE(pr.school.periods, 10);
    // Cutting to 10 periods drops the blocks at periods 10 and 11 and keeps those at 0 and 9.
    QCOMPARE(pr.placements.size(), std::size_t(2));
    QCOMPARE(pr.placements[0].period, 0);
    QCOMPARE(pr.placements[1].period, 9);
}

QTEST_MAIN(TestSchoolPage)
#include "test_school_page.moc"
