/*
 * Tests the week views over the fixture school of testing::two_classes(). Each case adds lessons,
 * given as class, subject, teacher ids, hours, split and room, places their blocks, and then reads
 * the owner lists, titles, teacher texts, the items of one owner's week and its hours. Owners are
 * chosen by a kind code, "c", "t" or "r", and an id. Items are compared as text lines built by
 * shown(), and failures by the exact message of the thrown Error. Table cases take their rows from
 * the matching _data functions through QFETCH and QTEST.
 */
#include "ruriduziz/views/views.h"
#include "support.h"

#include <QtTest>

using namespace ruriduziz;

using IntList = std::vector<int>;
// Registers the vector type with Qt's meta-type system so QTest data columns can hold teacher id
// lists.
Q_DECLARE_METATYPE(IntList)

namespace {

// The records of testing::two_classes(): 1 subject "Matematik", 2 class "5-A", 3 teacher
// "Ali Veli", 4 teacher "Ayşe Kaya", 5 room "Spor salonu", 6 class "6-B", 7 subject
// "Fen Bilimleri", 8 teacher "Can Demir", 9 room "Bilişim sınıfı".
Project school()
{
    return testing::two_classes();
}

// Appends an unlocked placement of block `index` and returns a reference to the stored one, so a
// test can change it after the items are built.
Placement &place(Project &pr, int lesson_id, int index, int day, int period)
{
    return pr.placements.append(Placement{lesson_id, index, day, period, false});
}

// One item as a line: "main | sub | day,period xlength".
QStringList shown(const std::vector<Item> &items)
{
    // One line per item lets a whole week compare in one QCOMPARE; e.g. a 2-period Matematik block
    // at day 3 period 4 with no teacher and no room reads "Matematik |  | 3,4 x2".
    QStringList out;
    for (const Item &it : items)
        out << QStringLiteral("%1 | %2 | %3,%4 x%5")
                   .arg(it.main, it.sub)
                   .arg(it.day)
                   .arg(it.period)
                   .arg(it.length);
    return out;
}

} // namespace

class TestViews : public QObject
{
    Q_OBJECT

private slots:
    void owners_are_the_projects_own_records_in_entry_order();
    void owner_title_data();
    void owner_title();
    void unknown_kind_fails_for_owners_and_titles();

    void teacher_texts_data();
    void teacher_texts();

    void no_placements_no_items();
    void texts_by_kind_data();
    void texts_by_kind();
    void separator_is_a_middle_dot_between_blanks();
    void items_follow_the_placement_list();
    void item_holds_the_live_records_and_values_of_the_moment();
    void only_placed_blocks_count();
    void a_block_shows_in_every_owners_week();
    void teacher_listed_twice_gives_one_item();
    void room_zero_lists_lessons_without_a_room();
    void placement_of_a_missing_lesson_is_passed_over();
    void missing_records_fail_only_the_weeks_that_show_them_data();
    void missing_records_fail_only_the_weeks_that_show_them();
    void block_index_outside_the_parts_fails_data();
    void block_index_outside_the_parts_fails();
};

void TestViews::owners_are_the_projects_own_records_in_entry_order()
{
    Project pr = school();
    const std::vector<Owner> classes = owners(pr, "c");
    QCOMPARE(classes.size(), std::size_t(2));
    QCOMPARE(classes[0].id(), 2);
    QCOMPARE(classes[1].id(), 6);
    // No sorting: "6-B" was entered after "5-A" and stays second even when renamed to sort first.
    pr.classes[1].name = QStringLiteral("1-A");
    QCOMPARE(classes[1].name(), QString("1-A"));
    // The view reads the record itself, so a closed cell added afterwards shows at once.
    pr.classes[0].closed.insert(Cell{1, 2});
    QVERIFY(classes[0].closed().count(Cell{1, 2}));

    const std::vector<Owner> teachers = owners(pr, "t");
    QCOMPARE(teachers.size(), std::size_t(3));
    QCOMPARE(teachers[0].name(), QString("Ali Veli"));
    QCOMPARE(teachers[1].name(), QString("Ayşe Kaya"));
    QCOMPARE(teachers[2].id(), 8);
    const std::vector<Owner> rooms = owners(pr, "r");
    QCOMPARE(rooms.size(), std::size_t(2));
    QCOMPARE(rooms[0].id(), 5);
    QCOMPARE(rooms[1].name(), QString("Bilişim sınıfı"));
    // A school with no records gives an empty list rather than an error.
    QVERIFY(owners(testing::week(), "t").empty());
}

void TestViews::owner_title_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("expected");
    // Only a class title gets the word "Sınıfı" after the name; teachers and rooms keep their
    // name.
    QTest::addRow("class gets the word") << "c" << 0 << QString("5-A Sınıfı");
    QTest::addRow("teacher unchanged") << "t" << 1 << QString("Ayşe Kaya");
    QTest::addRow("room unchanged") << "r" << 0 << QString("Spor salonu");
}

void TestViews::owner_title()
{
    QFETCH(QString, kind);
    QFETCH(int, row);
    const Project pr = school();
    // `row` indexes the owners of that kind in entry order, so class row 0 is "5-A".
    QTEST(ruriduziz::owner_title(kind, owners(pr, kind)[std::size_t(row)]), "expected");
}

void TestViews::unknown_kind_fails_for_owners_and_titles()
{
    const Project pr = school();
    // The kind must be exactly one lower-case code: an upper-case letter, the empty string or two
    // letters together all throw, from owners() and owner_title() alike.
    for (const QString kind : {"x", "", "C", "cr"}) {
        QVERIFY_THROWS_EXCEPTION(Error, owners(pr, kind));
        QVERIFY_THROWS_EXCEPTION(Error, ruriduziz::owner_title(kind, Owner(pr.classes[0])));
    }
    // A failed QVERIFY above returns from the test, so this try only runs when owners() is known
    // to throw, and the catch always checks the message.
    try {
        owners(pr, "x");
    } catch (const Error &e) {
        QCOMPARE(e.message(), QString("Bilinmeyen program sahibi türü: \"x\"."));
    }
}

void TestViews::teacher_texts_data()
{
    QTest::addColumn<IntList>("teacher_ids");
    QTest::addColumn<QString>("names");
    QTest::addColumn<QString>("shorts");
    // Names join with " / " and short names with "/" in the order of the lesson's id list; ids
    // naming no teacher, such as 99 and 0, are dropped, and a repeated id appears each time.
    QTest::addRow("none") << IntList{} << QString() << QString();
    QTest::addRow("one") << IntList{3} << QString("Ali Veli") << QString("AV");
    QTest::addRow("in list order")
        << IntList{4, 3} << QString("Ayşe Kaya / Ali Veli") << QString("AK/AV");
    QTest::addRow("missing id left out")
        << IntList{99, 3, 0} << QString("Ali Veli") << QString("AV");
    QTest::addRow("only missing ids") << IntList{99} << QString() << QString();
    QTest::addRow("listed twice") << IntList{3, 3} << QString("Ali Veli / Ali Veli")
                                  << QString("AV/AV");
    // The added teacher (id 10) has an empty short name: its slashes stand side by side.
    QTest::addRow("empty short between two")
        << IntList{3, 10, 4} << QString("Ali Veli / Kısasız Hoca / Ayşe Kaya") << QString("AV//AK");
}

void TestViews::teacher_texts()
{
    QFETCH(IntList, teacher_ids);
    Project pr = school();
    // The short name is cleared so one teacher has an empty one; the next check pins its id to 10,
    // the id the data rows use.
    pr.add_teacher(QStringLiteral("Kısasız Hoca")).short_name.clear();
    QCOMPARE(pr.teachers.back().id, 10);
    const Lesson &ls = pr.add_lesson(2, 1, teacher_ids, 2);
    QTEST(teacher_names(pr, ls), "names");
    QTEST(teacher_shorts(pr, ls), "shorts");
}

void TestViews::no_placements_no_items()
{
    Project pr = school();
    // Four hours in room 5 but never placed: hours count only through placements, so every owner
    // the lesson touches has no items and 0 hours.
    pr.add_lesson(2, 1, {3}, 4, {}, 5);
    for (const auto &[kind, id] : {std::pair("c", 2), std::pair("t", 3), std::pair("r", 5)}) {
        QVERIFY(items_for(pr, kind, id).empty());
        QCOMPARE(weekly_hours(pr, kind, id), 0);
    }
}

void TestViews::texts_by_kind_data()
{
    QTest::addColumn<IntList>("teacher_ids");
    QTest::addColumn<int>("room_id");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("oid");
    QTest::addColumn<QString>("main");
    QTest::addColumn<QString>("sub");

    // For a class the sub text is the teachers, then " · " and the room; with no teachers the
    // separator still leads, and an unknown room id such as 77 adds nothing.
    QTest::addRow("class, no teacher, no room") << IntList{} << 0 << "c" << 2 << "Matematik"
                                                << "";
    QTest::addRow("class, no teacher, in a room") << IntList{} << 5 << "c" << 2 << "Matematik"
                                                  << " · Spor salonu";
    QTest::addRow("class, two teachers, in a room") << IntList{3, 4} << 5 << "c" << 2 << "Matematik"
                                                    << "Ali Veli / Ayşe Kaya · Spor salonu";
    QTest::addRow("class, room id names no room") << IntList{3} << 77 << "c" << 2 << "Matematik"
                                                  << "Ali Veli";
    QTest::addRow("class, missing teacher left out")
        << IntList{88, 4} << 0 << "c" << 2 << "Matematik"
        << "Ayşe Kaya";
    // A teacher's week shows the class as main text and the subject plus room as sub text, never
    // the teacher list, wherever that teacher stands in it.
    QTest::addRow("teacher, room 0") << IntList{3} << 0 << "t" << 3 << "5-A"
                                     << "Matematik";
    QTest::addRow("teacher, in a room") << IntList{3} << 5 << "t" << 3 << "5-A"
                                        << "Matematik · Spor salonu";
    QTest::addRow("teacher listed second") << IntList{4, 3} << 0 << "t" << 3 << "5-A"
                                           << "Matematik";
    // A room's week shows the class, then the subject, " · " and the teachers; the separator stays
    // when no teacher is named, and unlike owners(), items_for() reads any other kind such as "x"
    // as a room.
    QTest::addRow("room, two teachers") << IntList{3, 4} << 5 << "r" << 5 << "5-A"
                                        << "Matematik · Ali Veli / Ayşe Kaya";
    QTest::addRow("room, no teacher") << IntList{} << 5 << "r" << 5 << "5-A"
                                      << "Matematik · ";
    QTest::addRow("room, teacher ids name no teacher") << IntList{98, 99} << 5 << "r" << 5 << "5-A"
                                                       << "Matematik · ";
    QTest::addRow("other kind reads as a room") << IntList{3} << 5 << "x" << 5 << "5-A"
                                                << "Matematik · Ali Veli";
}

void TestViews::texts_by_kind()
{
    QFETCH(IntList, teacher_ids);
    QFETCH(int, room_id);
    QFETCH(QString, kind);
    QFETCH(int, oid);
    QFETCH(QString, main);
    QFETCH(QString, sub);
    Project pr = school();
    // Block 0 of a "2" split is one 2-period block, so placing it at day 3 period 4 gives a single
    // item "x2" and 2 hours for each owner asked.
    const Lesson &ls = pr.add_lesson(2, 1, teacher_ids, 2, "2", room_id);
    place(pr, ls.id, 0, 3, 4);
    const std::vector<Item> items = items_for(pr, kind, oid);
    QCOMPARE(shown(items), (QStringList{main + " | " + sub + " | 3,4 x2"}));
    QCOMPARE(items[0].color, pr.subjects[0].color);
    QCOMPARE(weekly_hours(pr, kind, oid), 2);
}

void TestViews::separator_is_a_middle_dot_between_blanks()
{
    Project pr = school();
    const Lesson &ls = pr.add_lesson(2, 1, {}, 1, {}, 5);
    place(pr, ls.id, 0, 0, 0);
    // Built from code points so the expected text does not hang on the source file's encoding:
    // space, middle dot U+00B7, space.
    const QString expected = QStringLiteral("Matematik") + QChar(' ') + QChar(0x00B7) + QChar(' ');
    QCOMPARE(items_for(pr, "r", 5).at(0).sub, expected);
}

void TestViews::items_follow_the_placement_list()
{
    Project pr = school();
    const Lesson &math = pr.add_lesson(2, 1, {3}, 2, "1+1");
    const Lesson &science = pr.add_lesson(2, 7, {3}, 1);
    place(pr, science.id, 0, 3, 5); // Thursday first
    place(pr, math.id, 1, 0, 6);
    place(pr, math.id, 0, 0, 0); // Monday, earlier period, last in the list
    QCOMPARE(shown(items_for(pr, "c", 2)),
             (QStringList{"Fen Bilimleri | Ali Veli | 3,5 x1", "Matematik | Ali Veli | 0,6 x1",
                          "Matematik | Ali Veli | 0,0 x1"}));
    // Teacher 3 teaches both lessons, so the three 1-period blocks give 3 hours.
    QCOMPARE(weekly_hours(pr, "t", 3), 3);
}

void TestViews::item_holds_the_live_records_and_values_of_the_moment()
{
    Project pr = school();
    pr.add_lesson(2, 1, {3}, 2, "2");
    Placement &pl = place(pr, pr.lessons[0].id, 0, 1, 2);
    const std::vector<Item> items = items_for(pr, "c", 2);
    QCOMPARE(items.size(), std::size_t(1));
    // The item points at the stored placement and lesson but copies day, period and length when
    // items_for() runs.
    QCOMPARE(items[0].placement, &pr.placements[0]);
    QCOMPARE(items[0].lesson, &pr.lessons[0]);
    // Appending a placement keeps the held records valid; the taken values do not follow moves.
    place(pr, pr.lessons[0].id, 0, 4, 0);
    pl.day = 2;
    pl.locked = true;
    QVERIFY(items[0].placement->locked);
    QCOMPARE(items[0].placement->day, 2);
    // The copied day stays 1, where the block was when the items were built.
    QCOMPARE(items[0].day, 1);
}

void TestViews::only_placed_blocks_count()
{
    Project pr = school();
    // The "2+2+1" split has blocks of 2, 2 and 1 periods; only blocks 0 and 2 are placed, so 2 + 1
    // = 3 hours count, not the lesson's 5.
    const Lesson &ls = pr.add_lesson(2, 1, {3}, 5, "2+2+1");
    place(pr, ls.id, 0, 0, 0);
    place(pr, ls.id, 2, 1, 3);
    const std::vector<Item> items = items_for(pr, "c", 2);
    QCOMPARE(items.size(), std::size_t(2));
    QCOMPARE(items[0].length, 2);
    QCOMPARE(items[1].length, 1);
    QCOMPARE(weekly_hours(pr, "c", 2), 3);
    QCOMPARE(weekly_hours(pr, "t", 3), 3);
}

void TestViews::a_block_shows_in_every_owners_week()
{
    Project pr = school();
    // One 3-period block with teachers 3 and 4 in room 5 shows in the week of class 2, of each
    // teacher and of the room, with texts chosen by the kind.
    const Lesson &ls = pr.add_lesson(2, 1, {3, 4}, 3, "3", 5);
    pr.add_lesson(6, 7, {4}, 1); // another class's lesson stays out of this one's weeks
    place(pr, ls.id, 0, 2, 1);
    place(pr, pr.lessons[1].id, 0, 4, 0);

    QCOMPARE(shown(items_for(pr, "c", 2)),
             (QStringList{"Matematik | Ali Veli / Ayşe Kaya · Spor salonu | 2,1 x3"}));
    QCOMPARE(shown(items_for(pr, "t", 3)), (QStringList{"5-A | Matematik · Spor salonu | 2,1 x3"}));
    QCOMPARE(shown(items_for(pr, "t", 4)), (QStringList{"5-A | Matematik · Spor salonu | 2,1 x3",
                                                        "6-B | Fen Bilimleri | 4,0 x1"}));
    QCOMPARE(shown(items_for(pr, "r", 5)),
             (QStringList{"5-A | Matematik · Ali Veli / Ayşe Kaya | 2,1 x3"}));
    QCOMPARE(weekly_hours(pr, "c", 2), 3);
    QCOMPARE(weekly_hours(pr, "t", 3), 3);
    // Teacher 4 also has the 6-B block, so 3 + 1 = 4 hours; room 9 holds nothing placed and shows
    // 0.
    QCOMPARE(weekly_hours(pr, "t", 4), 4);
    QCOMPARE(weekly_hours(pr, "r", 5), 3);
    QCOMPARE(weekly_hours(pr, "r", 9), 0);
}

void TestViews::teacher_listed_twice_gives_one_item()
{
    Project pr = school();
    // With teacher 3 listed twice, the teacher's week still has one item per placed block and 2
    // hours, not 4, while the class text repeats the name.
    const Lesson &ls = pr.add_lesson(2, 1, {3, 3}, 2, "1+1");
    place(pr, ls.id, 0, 0, 0);
    place(pr, ls.id, 1, 1, 0);
    QCOMPARE(items_for(pr, "t", 3).size(), std::size_t(2));
    QCOMPARE(items_for(pr, "c", 2).at(0).sub, QString("Ali Veli / Ali Veli"));
    QCOMPARE(weekly_hours(pr, "t", 3), 2);
}

void TestViews::room_zero_lists_lessons_without_a_room()
{
    Project pr = school();
    // Given no room, this lesson shows in the week of room 0, while the lesson in room 5 is left
    // out of it.
    const Lesson &own_room = pr.add_lesson(2, 1, {3}, 1);
    const Lesson &gym = pr.add_lesson(2, 7, {4}, 1, {}, 5);
    place(pr, own_room.id, 0, 0, 0);
    place(pr, gym.id, 0, 0, 1);
    QCOMPARE(shown(items_for(pr, "r", 0)), (QStringList{"5-A | Matematik · Ali Veli | 0,0 x1"}));
}

void TestViews::placement_of_a_missing_lesson_is_passed_over()
{
    Project pr = school();
    const Lesson &ls = pr.add_lesson(2, 1, {3}, 1);
    // No lesson has id 404, so its placements are skipped without an error, leaving one item in
    // each week, room 0 included.
    place(pr, 404, 0, 0, 0);
    place(pr, ls.id, 0, 1, 0);
    place(pr, 404, 7, 2, 0); // not even its block index is read
    for (const auto &[kind, id] : {std::pair("c", 2), std::pair("t", 3), std::pair("r", 0)})
        QCOMPARE(items_for(pr, kind, id).size(), std::size_t(1));
}

void TestViews::missing_records_fail_only_the_weeks_that_show_them_data()
{
    QTest::addColumn<int>("class_id");
    QTest::addColumn<int>("subject_id");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("oid");
    QTest::addColumn<QString>("error"); // empty: the week is listed

    const QString no_subject = "%1 numaralı dersin konusu (404) projede yok.";
    const QString no_class = "%1 numaralı dersin sınıfı (404) projede yok.";
    // A missing subject fails every week the broken lesson shows in, class 2, teacher 3 and room
    // 5, since each item names the subject; other owners list the fine lesson.
    QTest::addRow("no subject: class week") << 2 << 404 << "c" << 2 << no_subject;
    QTest::addRow("no subject: teacher week") << 2 << 404 << "t" << 3 << no_subject;
    QTest::addRow("no subject: room week") << 2 << 404 << "r" << 5 << no_subject;
    QTest::addRow("no subject: other class") << 2 << 404 << "c" << 6 << "";
    QTest::addRow("no subject: other teacher") << 2 << 404 << "t" << 4 << "";
    QTest::addRow("no subject: other room") << 2 << 404 << "r" << 9 << "";
    // A missing class fails the teacher and room weeks, which show the class name, but not the
    // week of class 404 itself, whose items never name their class.
    QTest::addRow("no class: teacher week") << 404 << 1 << "t" << 3 << no_class;
    QTest::addRow("no class: room week") << 404 << 1 << "r" << 5 << no_class;
    QTest::addRow("no class: its class week reads no class name") << 404 << 1 << "c" << 404 << "";
}

void TestViews::missing_records_fail_only_the_weeks_that_show_them()
{
    QFETCH(int, class_id);
    QFETCH(int, subject_id);
    QFETCH(QString, kind);
    QFETCH(int, oid);
    QFETCH(QString, error);
    Project pr = school();
    // Every row without an error expects exactly 1 hour: the fine lesson for owners 6, 4 and 9, or
    // the broken lesson itself for class 404.
    const Lesson &broken = pr.add_lesson(class_id, subject_id, {3}, 1, {}, 5);
    const Lesson &fine = pr.add_lesson(6, 7, {4}, 1, {}, 9);
    place(pr, broken.id, 0, 0, 0);
    place(pr, fine.id, 0, 0, 0);
    if (error.isEmpty()) {
        QCOMPARE(weekly_hours(pr, kind, oid), 1);
        return;
    }
    // The unary + turns each captureless lambda into a plain function pointer so both share one
    // initializer list; weekly_hours() must fail with the same message as items_for().
    for (auto call : {+[](const Project &p, const QString &k, int o) { items_for(p, k, o); },
                      +[](const Project &p, const QString &k, int o) { weekly_hours(p, k, o); }}) {
        try {
            call(pr, kind, oid);
            QFAIL("no error");
        } catch (const Error &e) {
            QCOMPARE(e.message(), error.arg(broken.id));
        }
    }
}

void TestViews::block_index_outside_the_parts_fails_data()
{
    QTest::addColumn<int>("index");
    // The "2+1" split has blocks 0 and 1 only, so 2 is one past the end and -1 is before the
    // start.
    QTest::addRow("past the last part") << 2;
    QTest::addRow("negative") << -1;
}

void TestViews::block_index_outside_the_parts_fails()
{
    QFETCH(int, index);
    Project pr = school();
    const Lesson &ls = pr.add_lesson(2, 1, {3}, 3, "2+1");
    place(pr, ls.id, index, 0, 0);
    try {
        items_for(pr, "c", 2);
        QFAIL("no error");
    } catch (const Error &e) {
        QCOMPARE(e.message(),
                 QString("%1 numaralı dersin %2 numaralı bloğu yok.").arg(ls.id).arg(index));
    }
    // The hour count of the teacher's week reads the same bad block and throws too.
    QVERIFY_THROWS_EXCEPTION(Error, weekly_hours(pr, "t", 3));
}

// Runs the tests with a core application object only, so no display is needed.
QTEST_GUILESS_MAIN(TestViews)
#include "test_views.moc"
