/*
 * Unit tests of the model layer, run without a window: school times, lesson splits, short names,
 * the Project record lists and their lookups, hour sums, normalize and the cascading removals.
 * Most tests start from the one_class or week fixtures of support.h and then add lessons, rooms
 * and placements. Every add_* call draws from one id counter, so after the fixture's subject 1,
 * class 2 and teacher 3 the next records get ids 4, 5 and so on. Data-driven slots pair a *_data
 * table with a checking slot through QFETCH and QTEST.
 */
#include "support.h"

#include <QtTest>

using namespace ruriduziz;
using ruriduziz::testing::one_class;
using ruriduziz::testing::week;

using IntList = std::vector<int>;
// Registering these types lets QTest data columns hold an IntList and an optional IntList, whose
// empty state stands for a rejected split.
Q_DECLARE_METATYPE(IntList)
Q_DECLARE_METATYPE(std::optional<IntList>)

namespace {

// Builds a QString from Unicode code points, for characters such as no-break spaces or non-ASCII
// digits that would be hard to see in a literal.
QString cps(std::initializer_list<char32_t> points)
{
    std::u32string s(points);
    return QString::fromUcs4(s.data(), qsizetype(s.size()));
}

} // namespace

class TestModel : public QObject
{
    Q_OBJECT

private slots:
    void times_data();
    void times();
    void times_wrap_before_midnight();

    void default_split_data();
    void default_split();
    void parse_split_data();
    void parse_split();

    void short_names_data();
    void short_names();

    void fresh_containers_are_not_shared();
    void record_equality();

    void ids_come_from_one_counter();
    void builders_fill_defaults();
    void subject_colours_cycle_by_count();
    void lesson_keeps_its_own_teacher_list();
    void records_keep_their_address();
    void copy_shares_nothing();

    void lookups();
    void open_slots_count_only_cells_inside_the_week();
    void parts_data();
    void parts();
    void hour_counts();
    void unplaced_lists_missing_blocks();

    void normalize_data();
    void normalize();
    void normalize_keeps_the_same_objects();
    void normalize_follows_split_changes();

    void remove_class_cascades();
    void remove_subject_cascades();
    void remove_teacher_takes_every_occurrence();
    void remove_room_clears_lessons();
    void removal_of_a_missing_record_fails_unchanged_data();
    void removal_finds_the_first_equal_record();
};

// Rows give School's start, period count, lunch position and lunch length, and the list times()
// must return. In the defaults row, 40-minute lessons with 10-minute breaks give 08:30 - 09:10,
// then 09:20 - 10:00. With a 50-minute lunch after the fourth, that period ends at 11:40 and the
// fifth starts at 11:40 + 50 = 12:30, so lunch takes the place of the break.
void TestModel::times_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("periods");
    QTest::addColumn<int>("lunch_after");
    QTest::addColumn<int>("lunch_min");
    QTest::addColumn<QStringList>("expected");

    const QStringList defaults = {"08:30 - 09:10", "09:20 - 10:00", "10:10 - 10:50",
                                  "11:00 - 11:40", "11:50 - 12:30", "12:40 - 13:20",
                                  "13:30 - 14:10", "14:20 - 15:00"};
    QTest::addRow("defaults") << "08:30" << 8 << 0 << 40 << defaults;
    QTest::addRow("lunch after the fourth")
        << "08:30" << 7 << 4 << 50
        << QStringList{"08:30 - 09:10", "09:20 - 10:00", "10:10 - 10:50", "11:00 - 11:40",
                       "12:30 - 13:10", "13:20 - 14:00", "14:10 - 14:50"};
    // A lunch after the last period, or past the day, leaves the list as if there were no lunch.
    QTest::addRow("lunch after the last is not shown") << "08:30" << 2 << 2 << 90
                                                       << QStringList{"08:30 - 09:10",
                                                                      "09:20 - 10:00"};
    QTest::addRow("lunch past the day is none") << "08:30" << 2 << 9 << 90
                                                << QStringList{"08:30 - 09:10", "09:20 - 10:00"};
    // One-digit fields are padded, blanks around the parts are allowed, and minutes above 59 carry
    // into the hour: 8:90 reads as 9:30.
    QTest::addRow("single digits") << "7:5" << 1 << 0 << 40 << QStringList{"07:05 - 07:45"};
    QTest::addRow("blanks and signs") << " 9 : 15 " << 1 << 0 << 40
                                      << QStringList{"09:15 - 09:55"};
    QTest::addRow("minutes carry") << "8:90" << 1 << 0 << 40 << QStringList{"09:30 - 10:10"};
    // Times wrap within a day: 23:30 + 40 minutes = 00:10, and the 10-minute break gives 00:20.
    QTest::addRow("wraps past midnight") << "23:30" << 2 << 0 << 40
                                         << QStringList{"23:30 - 00:10", "00:20 - 01:00"};
    QTest::addRow("negative hour reads as the evening before")
        << "-1:30" << 1 << 0 << 40 << QStringList{"23:30 - 00:10"};
    // Every unreadable start falls back to 08:30, as the single expected period shows.
    for (const char *bad : {"", "8", "8:30:00", "8.30", "abc", ":30", "8:", "8:3x", "1e3:00"})
        QTest::addRow("unreadable '%s'", bad) << bad << 1 << 0 << 40
                                              << QStringList{"08:30 - 09:10"};
    // A period count of zero or below gives an empty list rather than an error.
    QTest::addRow("no periods") << "08:30" << 0 << 0 << 40 << QStringList{};
    QTest::addRow("negative periods") << "08:30" << -3 << 0 << 40 << QStringList{};
}

void TestModel::times()
{
    QFETCH(QString, start);
    QFETCH(int, periods);
    QFETCH(int, lunch_after);
    QFETCH(int, lunch_min);
    School s;
    s.start = start;
    s.periods = periods;
    s.lunch_after = lunch_after;
    s.lunch_min = lunch_min;
    QTEST(s.times(), "expected");
}

// Sets lesson_min to 5, so the single period also shows that its length comes from that field.
void TestModel::times_wrap_before_midnight()
{
    School s;
    s.start = QStringLiteral("-1:50");
    s.periods = 1;
    s.lesson_min = 5;
    // -60 + 50 = -10 minutes reads as 23:50 of the evening before.
    QCOMPARE(s.times(), QStringList{"23:50 - 23:55"});
}

// default_split pairs hours into 2s and ends with one 1 when the count is odd: 7 gives three 2s
// and a 1. Zero or negative hours give an empty string.
void TestModel::default_split_data()
{
    QTest::addColumn<int>("hours");
    QTest::addColumn<QString>("expected");
    QTest::addRow("-1") << -1 << "";
    QTest::addRow("0") << 0 << "";
    QTest::addRow("1") << 1 << "1";
    QTest::addRow("2") << 2 << "2";
    QTest::addRow("3") << 3 << "2+1";
    QTest::addRow("5") << 5 << "2+2+1";
    QTest::addRow("7") << 7 << "2+2+2+1";
    QTest::addRow("8") << 8 << "2+2+2+2";
}

void TestModel::default_split()
{
    QFETCH(int, hours);
    QTEST(ruriduziz::default_split(hours), "expected");
}

// Rows give a typed split, the lesson's hours and the day's period count; expected holds the
// parsed parts, or nullopt when the split is rejected. Accepted rows separate parts with '+', ','
// or spaces, drop empty parts, keep the written order, ignore leading zeros and read any Unicode
// decimal digit.
void TestModel::parse_split_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("hours");
    QTest::addColumn<int>("periods");
    QTest::addColumn<std::optional<IntList>>("expected");
    const std::optional<IntList> none;

    QTest::addRow("plus") << "2+2+1" << 5 << 8 << std::optional<IntList>{{2, 2, 1}};
    QTest::addRow("commas and blanks") << "2, 2, 1" << 5 << 8 << std::optional<IntList>{{2, 2, 1}};
    QTest::addRow("written order kept") << "1 2 2" << 5 << 8 << std::optional<IntList>{{1, 2, 2}};
    QTest::addRow("doubled separator") << "2++3" << 5 << 8 << std::optional<IntList>{{2, 3}};
    QTest::addRow("separators at the ends") << "+2+3+" << 5 << 8 << std::optional<IntList>{{2, 3}};
    QTest::addRow("leading zeros") << "02+03" << 5 << 8 << std::optional<IntList>{{2, 3}};
    QTest::addRow("arabic-indic digits") << cps({0x0662, '+', 0x0663}) << 5 << 8
                                         << std::optional<IntList>{{2, 3}};
    QTest::addRow("full-width digits") << cps({0xFF12, '+', 0xFF13}) << 5 << 8
                                       << std::optional<IntList>{{2, 3}};
    // A single underscore joins digits into one number, so 1_0 reads as 10; a doubled or trailing
    // underscore is rejected below.
    QTest::addRow("underscore between digits") << "1_0" << 10 << 12
                                               << std::optional<IntList>{{10}};
    QTest::addRow("tab next to plus") << "2\t+3" << 5 << 8 << std::optional<IntList>{{2, 3}};
    QTest::addRow("no-break space around") << cps({0xA0, '2', 0xA0, '+', '3'}) << 5 << 8
                                           << std::optional<IntList>{{2, 3}};
    // A part may equal the day's periods but not exceed it: five 1s fit a one-period day, while
    // 3+2 fails a two-period day.
    QTest::addRow("one period a day") << "1+1+1+1+1" << 5 << 1
                                      << std::optional<IntList>{{1, 1, 1, 1, 1}};

    // The parts must sum to the hours exactly and each must be at least 1; numbers or sums too
    // large for int are rejected rather than wrapping.
    QTest::addRow("wrong sum") << "2+2" << 5 << 8 << none;
    QTest::addRow("zero part") << "0+5" << 5 << 8 << none;
    QTest::addRow("negative part") << "-1+6" << 5 << 8 << none;
    QTest::addRow("decimal point") << "2.5+2.5" << 5 << 8 << none;
    QTest::addRow("empty") << "" << 5 << 8 << none;
    QTest::addRow("separators only") << "+ ,+" << 5 << 8 << none;
    // A tab never separates two parts on its own: 2\t3 and 2+\t+3 are rejected, while 2\t+3 above
    // is accepted.
    QTest::addRow("tab between digits") << "2\t3" << 5 << 8 << none;
    QTest::addRow("white space alone") << "2+\t+3" << 5 << 8 << none;
    QTest::addRow("longer than the day") << "3+2" << 5 << 2 << none;
    QTest::addRow("zero hours") << "" << 0 << 8 << none;
    QTest::addRow("letters") << "2+x" << 5 << 8 << none;
    QTest::addRow("slash") << "2/3" << 5 << 8 << none;
    QTest::addRow("dash between numbers") << "2-3" << 5 << 8 << none;
    QTest::addRow("double underscore") << "1__0" << 10 << 12 << none;
    QTest::addRow("trailing underscore") << "10_" << 10 << 12 << none;
    // Characters that carry a numeric value but are not decimal digits, such as a superscript two
    // or a roman numeral, are rejected.
    QTest::addRow("superscript digit") << cps({0x00B2, '+', '3'}) << 5 << 8 << none;
    QTest::addRow("roman numeral") << cps({0x2161, '+', '3'}) << 5 << 8 << none;
    QTest::addRow("huge number") << "99999999999999999999999+1" << 5 << 8 << none;
    QTest::addRow("sum past int") << "2147483647+2147483647" << 5 << 8 << none;
}

void TestModel::parse_split()
{
    QFETCH(QString, text);
    QFETCH(int, hours);
    QFETCH(int, periods);
    QTEST(ruriduziz::parse_split(text, hours, periods), "expected");
}

// Each row names which of initials, make_short and tr_upper to run, so one checking slot covers
// all three.
void TestModel::short_names_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    QTest::addRow("initials of two words") << "initials" << "Açık Yeşil" << "AY";
    QTest::addRow("initials use the plain i") << "initials" << "ince şerit" << "IŞ";
    QTest::addRow("initials cut at three") << "initials" << "Ara Renk Cam Ev" << "ARC";
    QTest::addRow("initials of blanks") << "initials" << "   " << "";
    QTest::addRow("initials of nothing") << "initials" << "" << "";
    // initials takes the first character of each word, whatever it is, up to three; any Unicode
    // blank, including ideographic, em and no-break spaces, separates words.
    QTest::addRow("initials take any first character") << "initials" << "(ali) 2.veli" << "(2";
    QTest::addRow("initials: sharp s counts twice") << "initials" << "ßa Bo" << "SSB";
    QTest::addRow("initials: leading and trailing blanks")
        << "initials" << cps({0x3000, 'a', 'l', 'i', 0x2003, 'v', 0xA0}) << "AV";

    // For one word make_short keeps three characters, the first title-cased and the rest
    // lower-cased, so a leading blank uses up one of the three. For several words it joins
    // upper-cased initials, up to four.
    QTest::addRow("short of one word") << "make_short" << "Matematik" << "Mat";
    QTest::addRow("short: plain title i") << "make_short" << "ingilizce" << "Ing";
    QTest::addRow("short: dotted capital kept") << "make_short" << "İngilizce" << "İng";
    // Lower-casing İ yields i followed by a combining dot above, so the expected text is built
    // with cps.
    QTest::addRow("short: dotted capital lower-cased")
        << "make_short" << "BİLİŞİM" << cps({'B', 'i', 0x0307, 'l'});
    QTest::addRow("short: leading blank counts") << "make_short" << " Müzik" << " mü";
    QTest::addRow("short: short word") << "make_short" << "Ek" << "Ek";
    QTest::addRow("short: sharp s titles as Ss") << "make_short" << "ßab" << "Ssab";
    QTest::addRow("short of two words") << "make_short" << "Fen Bilimleri" << "FB";
    QTest::addRow("short cut at four") << "make_short" << "Din Kültürü ve Ahlak Bilgisi"
                                       << "DKVA";
    QTest::addRow("short skips brackets") << "make_short" << "(Seçmeli) Okuma" << "O";
    QTest::addRow("short keeps digits") << "make_short" << "2. Yabancı Dil" << "2YD";
    QTest::addRow("short keeps digits of a word") << "make_short" << "Matematik 2" << "M2";
    QTest::addRow("short of nothing alphanumeric") << "make_short" << "- ." << "";
    QTest::addRow("short of blanks") << "make_short" << "  " << "";

    QTest::addRow("tr_upper dotted") << "tr_upper" << "Şişli" << "ŞİŞLİ";
    QTest::addRow("tr_upper dotless") << "tr_upper" << "Iğdır" << "IĞDIR";
    QTest::addRow("tr_upper others") << "tr_upper" << "çöğüş" << "ÇÖĞÜŞ";
    QTest::addRow("tr_upper sharp s") << "tr_upper" << "ß" << "SS";
}

void TestModel::short_names()
{
    QFETCH(QString, function);
    QFETCH(QString, input);
    QString got;
    if (function == "initials")
        got = initials(input);
    else if (function == "make_short")
        got = make_short(input);
    else
        got = tr_upper(input);
    QTEST(got, "expected");
}

// Each default-built record gets its own containers: filling one object's closed cells, teacher
// list or school days leaves another's untouched, and School starts with days 0 to 4.
void TestModel::fresh_containers_are_not_shared()
{
    SchoolClass a{1, "a"}, b{2, "b"};
    a.closed.insert({0, 0});
    QVERIFY(b.closed.empty());
    Lesson l1{1, 2, 3}, l2{4, 5, 6};
    l1.teacher_ids.push_back(7);
    QVERIFY(l2.teacher_ids.empty());
    School s1, s2;
    s1.days.push_back(5);
    QCOMPARE(s2.days, (IntList{0, 1, 2, 3, 4}));
}

// Lesson equality takes in the teacher list, and Placement equality the locked flag.
void TestModel::record_equality()
{
    Lesson l{1, 2, 3, {4}};
    Lesson more = l;
    more.teacher_ids.push_back(5);
    QVERIFY(!(l == more));
    QVERIFY((Placement{1, 0, 2, 3} == Placement{1, 0, 2, 3}));
    QVERIFY(!(Placement{1, 0, 2, 3, true} == Placement{1, 0, 2, 3}));

    // Removing from a list removes the first equal element.
    RecordList<Placement> list;
    Placement &first = list.append({1, 0, 2, 3});
    list.append({9, 9, 9, 9});
    Placement &second = list.append({1, 0, 2, 3});
    // Setting locked to false keeps second equal to the probe, so only its position decides which
    // copy goes.
    second.locked = false;
    QVERIFY(list.remove_one(Placement{1, 0, 2, 3}));
    QCOMPARE(list.size(), std::size_t(2));
    // The last record keeps its address after the first equal copy is removed, so RecordList does
    // not move surviving records.
    QCOMPARE(&list.back(), &second);
    Q_UNUSED(first);
}

// new_id hands out 1, 2, 3 and leaves next_id one past the last id given.
void TestModel::ids_come_from_one_counter()
{
    Project pr;
    QCOMPARE(pr.new_id(), 1);
    QCOMPARE(pr.new_id(), 2);
    QCOMPARE(pr.new_id(), 3);
    QCOMPARE(pr.next_id, 4);

    // All record kinds share the counter and a removal does not return its id: subject 3 is
    // removed, yet the room gets 4 and the lesson 5.
    Project q;
    QCOMPARE(q.add_class("5-A").id, 1);
    QCOMPARE(q.add_teacher("Ali Veli").id, 2);
    QCOMPARE(q.add_subject("Müzik").id, 3);
    q.remove_subject(q.subjects.back());
    QCOMPARE(q.add_room("Salon").id, 4);
    QCOMPARE(q.add_lesson(1, 3, {}, 1).id, 5);
}

// A subject's short name comes from make_short unless one is given, and a given blank one is kept
// as typed; a teacher's short name is its initials; a lesson without a split gets default_split of
// its hours, and room 0.
void TestModel::builders_fill_defaults()
{
    Project pr;
    const Subject &m = pr.add_subject("Matematik");
    QCOMPARE(m.short_name, make_short("Matematik"));
    QCOMPARE(m.morning, false);
    QCOMPARE(pr.add_subject("Matematik", "  ", true).short_name, QString("  "));
    QCOMPARE(pr.subjects.back().morning, true);

    Teacher &t = pr.add_teacher("Ayşe Kaya", "Türkçe");
    QCOMPARE(t.short_name, QString("AK"));
    QCOMPARE(t.branch, QString("Türkçe"));
    QCOMPARE(t.max_day, 0);
    QCOMPARE(t.free_days, 0);
    QVERIFY(t.closed.empty());

    QCOMPARE(pr.add_lesson(1, 2, {}, 5).split, QString("2+2+1"));
    QCOMPARE(pr.add_lesson(1, 2, {}, 5, "3+3").split, QString("3+3"));
    QCOMPARE(pr.lessons.back().room_id, 0);
}

// Colours are picked by the number of subjects present when one is added, cycling through 18
// COLORS entries, so the 19th subject gets COLORS[0].
void TestModel::subject_colours_cycle_by_count()
{
    Project pr;
    for (int i = 0; i < 19; ++i)
        pr.add_subject(QString("Ders %1").arg(i));
    for (int i = 0; i < 18; ++i)
        QCOMPARE(pr.subjects[std::size_t(i)].color, COLORS[i]);
    QCOMPARE(pr.subjects[18].color, COLORS[0]);

    // After removing the first of three, two remain, so the new subject gets COLORS[2], the colour
    // the remaining second subject already has.
    Project three;
    for (int i = 0; i < 3; ++i)
        three.add_subject(QString("Ders %1").arg(i));
    three.remove_subject(three.subjects.front());
    QCOMPARE(three.add_subject("Yeni").color, COLORS[2]);
    QCOMPARE(three.subjects[1].color, COLORS[2]);
}

// add_lesson keeps its own copy of the teacher ids: later edits to the source vector or to another
// lesson leave it alone, and the reference a stays valid after a second add_lesson.
void TestModel::lesson_keeps_its_own_teacher_list()
{
    Project pr;
    std::vector<int> ids{7};
    Lesson &a = pr.add_lesson(1, 2, ids, 1);
    ids.push_back(8);
    Lesson &b = pr.add_lesson(1, 2, ids, 1);
    QCOMPARE(a.teacher_ids, IntList{7});
    b.teacher_ids.push_back(9);
    QCOMPARE(a.teacher_ids, IntList{7});
}

// Pointers and references taken before 100 rounds of adding classes, lessons and placements, a
// class removal and normalize still reach the same records.
void TestModel::records_keep_their_address()
{
    Project pr = one_class();
    SchoolClass *c = pr.school_class(2);
    Lesson &l = pr.add_lesson(2, 1, {3}, 4);
    Placement &p = pr.placements.append({l.id, 0, 0, 0});
    c->closed.insert({1, 1});
    for (int i = 0; i < 100; ++i) {
        pr.add_class(QString("K%1").arg(i));
        pr.add_lesson(2, 1, {}, 1);
        pr.placements.append({l.id, 1, 1, 2});
    }
    pr.remove_class(pr.classes.back());
    pr.normalize(); // drops the 99 repeated placements of block 1 behind the first
    QCOMPARE(pr.school_class(2), c);
    QCOMPARE(pr.lesson(l.id), &l);
    QCOMPARE(&pr.placements.front(), &p);
    QCOMPARE(pr.placements.size(), std::size_t(2));
    QCOMPARE(c->closed, (CellSet{{1, 1}}));
}

// A copied Project shares no containers: edits to the copy's classes, lessons, placements and
// school leave the original as it was, and next_id is copied too.
void TestModel::copy_shares_nothing()
{
    Project pr = one_class();
    pr.add_lesson(2, 1, {3}, 2);
    pr.placements.append({pr.lessons.back().id, 0, 0, 0});
    Project copy = pr;
    QCOMPARE(copy, pr);
    QVERIFY(&copy.classes.front() != &pr.classes.front());
    copy.classes.front().closed.insert({0, 0});
    copy.lessons.front().teacher_ids.push_back(9);
    copy.placements.front().day = 3;
    copy.school.days.pop_back();
    QVERIFY(pr.classes.front().closed.empty());
    QCOMPARE(pr.lessons.front().teacher_ids, IntList{3});
    QCOMPARE(pr.placements.front().day, 0);
    QCOMPARE(pr.school.days.size(), std::size_t(5));
    QCOMPARE(copy.next_id, pr.next_id);
}

// Each lookup searches only its own kind by id and returns null when nothing matches; id 0 finds
// no room, and the subject lookup does not find teacher 3. The const overload returns the same
// record.
void TestModel::lookups()
{
    Project pr = one_class();
    pr.add_room("Salon");
    QCOMPARE(pr.subject(1)->name, QString("Matematik"));
    QCOMPARE(pr.school_class(2)->name, QString("5-A"));
    QCOMPARE(pr.teacher(3)->name, QString("Ali Veli"));
    QCOMPARE(pr.room(4)->name, QString("Salon"));
    QVERIFY(!pr.room(0));
    QVERIFY(!pr.subject(3)); // a teacher's id asked of the subjects
    QVERIFY(!pr.lesson(99));
    const Project &cp = pr;
    QCOMPARE(cp.teacher(3), pr.teacher(3));
}

// school.days keeps the order given to week, while active_days returns the days sorted. Five days
// of 8 periods give 40 slots; of the closed cells only (0, 0) lies inside, since day 5 and period
// 8 are out of range, so 39 stay open.
void TestModel::open_slots_count_only_cells_inside_the_week()
{
    Project pr = week({4, 0, 2, 1, 3}, 8);
    QCOMPARE(pr.active_days(), (IntList{0, 1, 2, 3, 4}));
    QCOMPARE(pr.school.days, (IntList{4, 0, 2, 1, 3}));
    QCOMPARE(pr.slot_count(), 40);
    QCOMPARE(pr.open_slots({}), 40);
    QCOMPARE(pr.open_slots({{5, 0}, {0, 8}, {0, 0}}), 39);
}

// parts uses the lesson's split when it is accepted and default_split otherwise; with one period a
// day, or none, every hour becomes a part of 1, and zero or negative hours give no parts.
void TestModel::parts_data()
{
    QTest::addColumn<int>("hours");
    QTest::addColumn<QString>("split");
    QTest::addColumn<int>("periods");
    QTest::addColumn<IntList>("expected");
    QTest::addRow("usable split") << 5 << "1+2+2" << 8 << IntList{1, 2, 2};
    QTest::addRow("wrong sum falls back to the default") << 5 << "3+3" << 8 << IntList{2, 2, 1};
    QTest::addRow("unreadable falls back") << 4 << "abc" << 8 << IntList{2, 2};
    QTest::addRow("one period a day gives ones") << 5 << "2+2+1" << 1 << IntList{1, 1, 1, 1, 1};
    QTest::addRow("three hours, one period") << 3 << "" << 1 << IntList{1, 1, 1};
    QTest::addRow("no periods gives ones") << 2 << "2" << 0 << IntList{1, 1};
    QTest::addRow("no hours") << 0 << "" << 8 << IntList{};
    QTest::addRow("negative hours") << -2 << "" << 8 << IntList{};
}

void TestModel::parts()
{
    QFETCH(int, hours);
    QFETCH(QString, split);
    QFETCH(int, periods);
    Project pr = week({0, 1, 2, 3, 4}, periods);
    Lesson l{1, 2, 3, {}, hours, split};
    QTEST(pr.parts(l), "expected");
}

// Worked sums: class 2 has 4 + 2 = 6 hours; teacher 3 appears twice in the second lesson but its 2
// hours count once, giving 4 + 2 = 6; t2 has 4 + 1 = 5 although the last lesson names a missing
// class. Room 0 collects lessons with no room: 4 + 1 = 5. Unknown ids give 0.
void TestModel::hour_counts()
{
    Project pr = one_class();
    const int t2 = pr.add_teacher("Ayşe Kaya").id;
    const int room = pr.add_room("Salon").id;
    pr.add_lesson(2, 1, {3, t2}, 4);
    pr.add_lesson(2, 1, {3, 3}, 2, "9+9", room); // unusable split, repeated teacher
    pr.add_lesson(99, 1, {t2}, 1);
    QCOMPARE(pr.class_hours(2), 6);
    QCOMPARE(pr.teacher_hours(3), 6);
    QCOMPARE(pr.teacher_hours(t2), 5);
    QCOMPARE(pr.room_hours(room), 2);
    QCOMPARE(pr.room_hours(0), 5);
    QCOMPARE(pr.class_hours(12345), 0);

    // The sums of one pass give every record the same hours as asking record by record.
    const HourSums sums = pr.hour_sums();
    for (const int id : {2, 99, 12345})
        QCOMPARE(sums.class_hours(id), pr.class_hours(id));
    for (const int id : {3, t2, 12345})
        QCOMPARE(sums.teacher_hours(id), pr.teacher_hours(id));
    for (const int id : {room, 0, 12345})
        QCOMPARE(sums.room_hours(id), pr.room_hours(id));
}

// unplaced lists, in lesson order, a (lesson, block index) pair for each block with no placement.
// a's parts 2+2+1 have blocks 0 and 2 placed, so block 1 is missing; the zero-hour lesson has no
// blocks; b's block 1 counts as placed despite its period, leaving block 0.
void TestModel::unplaced_lists_missing_blocks()
{
    Project pr = one_class();
    const Lesson &a = pr.add_lesson(2, 1, {3}, 5, "2+2+1");
    const Lesson &zero = pr.add_lesson(2, 1, {3}, 0);
    const Lesson &b = pr.add_lesson(2, 1, {3}, 2, "1+1");
    pr.placements.append({a.id, 0, 0, 0});
    pr.placements.append({a.id, 2, 1, 0});
    pr.placements.append({b.id, 1, 9, 0}); // would be dropped, still counts as placed
    const auto missing = pr.unplaced();
    QCOMPARE(missing.size(), std::size_t(2));
    QCOMPARE(missing[0].first, &a);
    QCOMPARE(missing[0].second, 1);
    QCOMPARE(missing[1].first, &b);
    QCOMPARE(missing[1].second, 0);
    Q_UNUSED(zero);
}

// Each row: placements as (lesson index in the fixture, block, day, period); which survive.
void TestModel::normalize_data()
{
    QTest::addColumn<QList<QList<int>>>("placements");
    QTest::addColumn<QList<int>>("kept");

    // The fixture's lesson 0 has parts 2, 2, 1 on a week of Monday to Friday, 8 periods;
    // lesson index -1 names a lesson that does not exist.
    QTest::addRow("all fit") << QList<QList<int>>{{0, 0, 0, 0}, {0, 1, 1, 6}, {0, 2, 4, 7}}
                             << QList<int>{0, 1, 2};
    // A placement whose lesson does not exist is dropped.
    QTest::addRow("missing lesson") << QList<QList<int>>{{-1, 0, 0, 0}, {0, 0, 0, 0}}
                                    << QList<int>{1};
    QTest::addRow("day switched off") << QList<QList<int>>{{0, 0, 5, 0}, {0, 1, 6, 0}}
                                      << QList<int>{};
    QTest::addRow("block index past the parts") << QList<QList<int>>{{0, 3, 0, 0}} << QList<int>{};
    QTest::addRow("negative block index") << QList<QList<int>>{{0, -1, 0, 0}} << QList<int>{};
    QTest::addRow("negative period") << QList<QList<int>>{{0, 2, 0, -1}} << QList<int>{};
    // Block 0 is two periods long, so it fits from period 6, using periods 6 and 7, but runs past
    // the day from period 7.
    QTest::addRow("ends with the last period") << QList<QList<int>>{{0, 0, 0, 6}}
                                               << QList<int>{0};
    QTest::addRow("runs past the day") << QList<QList<int>>{{0, 0, 0, 7}} << QList<int>{};
    // Only the first placement of a block is kept.
    QTest::addRow("second of a block goes") << QList<QList<int>>{{0, 1, 0, 0}, {0, 1, 2, 0}}
                                            << QList<int>{0};
    // Duplicates are judged among survivors: the first placement of block 1 sits on day 6 and
    // goes, so the second stays and the third is the duplicate.
    QTest::addRow("unfit first lets the second stay")
        << QList<QList<int>>{{0, 1, 6, 0}, {0, 1, 2, 0}, {0, 1, 3, 0}} << QList<int>{1};
    // Survivors keep their relative order.
    QTest::addRow("order kept") << QList<QList<int>>{{0, 2, 3, 3}, {-1, 0, 0, 0}, {0, 0, 1, 1}}
                                << QList<int>{0, 2};
}

// Every row's placements are appended locked, with index -1 turned into the unknown lesson id 999,
// so the rows show that being locked does not save a placement that does not fit. Survivors are
// compared with a copy taken before normalize.
void TestModel::normalize()
{
    QFETCH(QList<QList<int>>, placements);
    QFETCH(QList<int>, kept);
    Project pr = one_class();
    const Lesson &l = pr.add_lesson(2, 1, {3}, 5);
    for (const auto &row : placements)
        pr.placements.append({row[0] < 0 ? 999 : l.id, row[1], row[2], row[3], true});
    RecordList<Placement> before = pr.placements;
    pr.normalize();
    QCOMPARE(pr.placements.size(), std::size_t(kept.size()));
    for (qsizetype i = 0; i < kept.size(); ++i)
        QCOMPARE(pr.placements[std::size_t(i)], before[std::size_t(kept[i])]);
}

// normalize drops entries in place: the survivors are the very objects appended, and a stays
// locked.
void TestModel::normalize_keeps_the_same_objects()
{
    Project pr = one_class();
    const Lesson &l = pr.add_lesson(2, 1, {3}, 2, "1+1");
    Placement &a = pr.placements.append({l.id, 0, 0, 0, true});
    pr.placements.append({l.id, 0, 9, 0});
    Placement &b = pr.placements.append({l.id, 1, 1, 3});
    pr.normalize();
    QCOMPARE(pr.placements.size(), std::size_t(2));
    QCOMPARE(&pr.placements[0], &a);
    QCOMPARE(&pr.placements[1], &b);
    QVERIFY(a.locked);

    // With only days 1 and 2 open, a on day 0 goes and b on day 1 stays.
    pr.school.days = {1, 2};
    pr.normalize(); // a locked placement on a day switched off goes too
    QCOMPARE(pr.placements.size(), std::size_t(1));
    QCOMPARE(&pr.placements[0], &b);
}

// A split change changes both the length and the number of blocks. Under 1+1+1+1+1 each block is
// one period, so block 0 at period 7 now fits and all three stay, leaving blocks 3 and 4 unplaced.
// Back under 2+2+1 the new placements name blocks past the three parts.
void TestModel::normalize_follows_split_changes()
{
    Project pr = one_class();
    Lesson &l = pr.add_lesson(2, 1, {3}, 5, "2+2+1");
    pr.placements.append({l.id, 0, 0, 7});
    pr.placements.append({l.id, 1, 1, 0});
    pr.placements.append({l.id, 2, 2, 7});
    l.split = "1+1+1+1+1";
    pr.normalize();
    QCOMPARE(pr.placements.size(), std::size_t(3));
    auto missing = pr.unplaced();
    QCOMPARE(missing.size(), std::size_t(2));
    QCOMPARE(missing[0].second, 3);
    QCOMPARE(missing[1].second, 4);

    pr.placements.append({l.id, 3, 3, 0});
    pr.placements.append({l.id, 4, 4, 0});
    l.split = "2+2+1";
    pr.normalize(); // blocks 3 and 4 are gone, block 0 runs past the day again
    QCOMPARE(pr.placements.size(), std::size_t(2));
    QCOMPARE(pr.placements[0].index, 1);
    QCOMPARE(pr.placements[1].index, 2);
}

// Removing a class removes its lessons and their placements, and duplicate placements of other
// lessons go as well, while the first placement p keeps its address.
void TestModel::remove_class_cascades()
{
    Project pr = one_class();
    const int other = pr.add_class("5-B").id;
    const int gone = pr.add_lesson(2, 1, {3}, 2).id;
    Lesson &kept = pr.add_lesson(other, 1, {3}, 2);
    pr.placements.append({gone, 0, 0, 0});
    Placement &p = pr.placements.append({kept.id, 0, 1, 0});
    pr.placements.append({kept.id, 0, 2, 0}); // a second placement of the block goes too
    pr.remove_class(*pr.school_class(2));
    QCOMPARE(pr.classes.size(), std::size_t(1));
    QCOMPARE(pr.lessons.size(), std::size_t(1));
    QCOMPARE(&pr.lessons.front(), &kept);
    QCOMPARE(pr.placements.size(), std::size_t(1));
    QCOMPARE(&pr.placements.front(), &p);
}

// Removing a subject removes its lessons and their placements, and leaves lessons of other
// subjects.
void TestModel::remove_subject_cascades()
{
    Project pr = one_class();
    const int music = pr.add_subject("Müzik").id;
    const int gone = pr.add_lesson(2, music, {3}, 1).id;
    pr.add_lesson(2, 1, {3}, 1);
    pr.placements.append({gone, 0, 0, 0});
    pr.remove_subject(*pr.subject(music));
    QCOMPARE(pr.subjects.size(), std::size_t(1));
    QCOMPARE(pr.lessons.size(), std::size_t(1));
    QCOMPARE(pr.lessons.front().subject_id, 1);
    QVERIFY(pr.placements.empty());
}

// Removing a teacher deletes every occurrence of its id from teacher lists, here two in one
// lesson, but keeps the lessons and their placements.
void TestModel::remove_teacher_takes_every_occurrence()
{
    Project pr = one_class();
    const int t2 = pr.add_teacher("Ayşe Kaya").id;
    const int alone = pr.add_lesson(2, 1, {3}, 1).id;
    const int twice = pr.add_lesson(2, 1, {3, t2, 3}, 1).id;
    pr.placements.append({alone, 0, 0, 0});
    pr.remove_teacher(*pr.teacher(3));
    QCOMPARE(pr.teachers.size(), std::size_t(1));
    QCOMPARE(pr.lesson(alone)->teacher_ids, IntList{});
    QCOMPARE(pr.lesson(twice)->teacher_ids, IntList{t2});
    QCOMPARE(pr.placements.size(), std::size_t(1));
}

// Removing a room resets its lessons' room_id to 0 and keeps their placements.
void TestModel::remove_room_clears_lessons()
{
    Project pr = one_class();
    const int room = pr.add_room("Salon").id;
    const int l = pr.add_lesson(2, 1, {3}, 1, {}, room).id;
    pr.placements.append({l, 0, 0, 0});
    pr.remove_room(pr.rooms.front());
    QVERIFY(pr.rooms.empty());
    QCOMPARE(pr.lesson(l)->room_id, 0);
    QCOMPARE(pr.placements.size(), std::size_t(1));
}

// Removal matches by full record equality, not by id: a copy taken before an edit to closed no
// longer matches. Each failed removal throws Error, and once the edit is cleared pr equals before
// again, so no failed call changed the data.
void TestModel::removal_of_a_missing_record_fails_unchanged_data()
{
    Project pr = one_class();
    pr.add_room("Salon");
    pr.add_lesson(2, 1, {3}, 1, {}, 4);
    const Project before = pr;

    SchoolClass stale = pr.classes.front();
    pr.classes.front().closed.insert({0, 0}); // the copy was taken before the edit
    QVERIFY_THROWS_EXCEPTION(Error, pr.remove_class(stale));
    QVERIFY_THROWS_EXCEPTION(Error, pr.remove_subject(Subject{42, "Yok"}));
    QVERIFY_THROWS_EXCEPTION(Error, pr.remove_teacher(Teacher{42, "Yok"}));
    QVERIFY_THROWS_EXCEPTION(Error, pr.remove_room(Room{42, "Yok"}));
    pr.classes.front().closed.clear();
    QCOMPARE(pr, before);
}

void TestModel::removal_finds_the_first_equal_record()
{
    Project pr = one_class();
    // An equal copy finds the project's record.
    const Teacher copy = pr.teachers.front();
    pr.remove_teacher(copy);
    QVERIFY(pr.teachers.empty());
}

// Runs the tests with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestModel)
#include "test_model.moc"
