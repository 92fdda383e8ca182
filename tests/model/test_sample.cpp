/*
 * Checks the built-in sample project that sample_project returns against fixed expectations:
 * entity counts, sequential ids, the subject plan, teacher loads and availability, room use, full
 * class weeks and the shared SETS and MORNING tables. Each test builds its own project, so no test
 * depends on another's changes.
 */
#include "ruriduziz/sample/sample.h"
#include "support.h"

#include <QtTest>

using namespace ruriduziz;

class TestSample : public QObject
{
    Q_OBJECT

private slots:
    void counts_and_ids();
    void subjects_follow_the_plan();
    void teacher_loads_data();
    void teacher_loads();
    void wishes();
    void rooms_and_lessons();
    void every_class_week_is_full();
    void same_project_every_call();
    void sets_and_morning();
};

void TestSample::counts_and_ids()
{
    const Project pr = sample_project();
    QCOMPARE(pr.subjects.size(), std::size_t(13));
    QCOMPARE(pr.rooms.size(), std::size_t(2));
    QCOMPARE(pr.teachers.size(), std::size_t(22));
    QCOMPARE(pr.classes.size(), std::size_t(12));
    // The 156 lessons come to 13 per class over the 12 classes.
    QCOMPARE(pr.lessons.size(), std::size_t(156));
    QVERIFY(pr.placements.empty());
    std::size_t blocks = 0;
    for (const Lesson &l : pr.lessons)
        blocks += pr.parts(l).size();
    // Lessons are split into blocks by parts(), so the 156 lessons yield 240 blocks in all.
    QCOMPARE(blocks, std::size_t(240));

    // One counter hands out ids in creation order: subjects 1-13, rooms 14-15, teachers 16-37,
    // classes 38-49, lessons 50-205, leaving next_id at 206.
    QCOMPARE(pr.subjects.front().id, 1);
    QCOMPARE(pr.subjects.back().id, 13);
    QCOMPARE(pr.rooms[0].id, 14);
    QCOMPARE(pr.rooms[0].name, QString("Spor salonu"));
    QCOMPARE(pr.rooms[1].id, 15);
    QCOMPARE(pr.rooms[1].name, QString("Bilişim sınıfı"));
    QCOMPARE(pr.teachers.front().id, 16);
    QCOMPARE(pr.teachers.back().id, 37);
    QCOMPARE(pr.classes.front().id, 38);
    QCOMPARE(pr.classes.front().name, QString("5-A"));
    QCOMPARE(pr.classes.back().id, 49);
    QCOMPARE(pr.classes.back().name, QString("8-C"));
    QCOMPARE(pr.lessons.front().id, 50);
    QCOMPARE(pr.lessons.back().id, 205);
    QCOMPARE(pr.next_id, 206);

    QCOMPARE(pr.school.name, QString("Örnek Ortaokulu"));
    QCOMPARE(pr.school.year, QString("2026-2027"));
    QCOMPARE(pr.school.periods, 7);
    QCOMPARE(pr.school.times(),
             (QStringList{"08:30 - 09:10", "09:20 - 10:00", "10:10 - 10:50", "11:00 - 11:40",
                          "12:30 - 13:10", "13:20 - 14:00", "14:10 - 14:50"}));
}

void TestSample::subjects_follow_the_plan()
{
    const Project pr = sample_project();
    const QStringList shorts = {"Tür", "Mat", "FB", "SB",  "İng", "DK", "GS",
                                "Müz", "BE",  "Bil", "Reh", "SO", "SM"};
    // Subjects keep plan order, so index i picks both the short name and the colour from COLORS;
    // only the first three (Tür, Mat, FB) are flagged for the morning.
    for (std::size_t i = 0; i < 13; ++i) {
        const Subject &s = pr.subjects[i];
        QCOMPARE(s.short_name, shorts[qsizetype(i)]);
        QCOMPARE(s.color, COLORS[qsizetype(i)]);
        QCOMPARE(s.morning, i < 3);
    }
}

void TestSample::teacher_loads_data()
{
    QTest::addColumn<QString>("branch");
    QTest::addColumn<QList<int>>("hours");
    QTest::addRow("Türkçe") << "Türkçe" << QList<int>{24, 26, 24, 22};
    QTest::addRow("Matematik") << "Matematik" << QList<int>{30, 27, 27};
    QTest::addRow("Fen Bilimleri") << "Fen Bilimleri" << QList<int>{16, 16, 16};
    QTest::addRow("Sosyal Bilgiler") << "Sosyal Bilgiler" << QList<int>{24, 24};
    QTest::addRow("İngilizce") << "İngilizce" << QList<int>{16, 16, 16};
    QTest::addRow("Din Kültürü") << "Din Kültürü" << QList<int>{24};
    QTest::addRow("Görsel Sanatlar") << "Görsel Sanatlar" << QList<int>{12};
    QTest::addRow("Müzik") << "Müzik" << QList<int>{12};
    QTest::addRow("Beden Eğitimi") << "Beden Eğitimi" << QList<int>{12, 12};
    QTest::addRow("Bilişim") << "Bilişim" << QList<int>{12, 12};
}

// Data-driven: runs once per row of teacher_loads_data. Teachers of a branch are gathered in staff
// order, so the expected hours list is order-sensitive.
void TestSample::teacher_loads()
{
    QFETCH(QString, branch);
    QFETCH(QList<int>, hours);
    const Project pr = sample_project();
    QList<int> got;
    for (const Teacher &t : pr.teachers)
        if (t.branch == branch)
            got << pr.teacher_hours(t.id);
    QCOMPARE(got, hours);
}

void TestSample::wishes()
{
    const Project pr = sample_project();
    QSet<QString> names;
    for (const Teacher &t : pr.teachers) {
        // Every name has exactly one space, and the 22-entry set below shows that no two teachers
        // share a name.
        QCOMPARE(t.name.split(' ').size(), 2);
        QCOMPARE(t.short_name, initials(t.name));
        QCOMPARE(t.max_day, 0);
        names.insert(t.name);
    }
    QCOMPARE(names.size(), 22);
    // Positions in staff order: Türkçe 0-3, Matematik 4-6, Fen 7-9, Sosyal 10-11,
    // İngilizce 12-14, Din 15, Görsel 16, Müzik 17, Beden 18-19, Bilişim 20-21.
    for (std::size_t i = 0; i < 22; ++i) {
        const Teacher &t = pr.teachers[i];
        // Only staff positions 0 and 5 (the first Türkçe and the second Matematik teacher) ask for
        // a free day.
        QCOMPARE(t.free_days, (i == 0 || i == 5) ? 1 : 0);
        if (i == 17) {
            QCOMPARE(t.branch, QString("Müzik"));
            QCOMPARE(t.closed.size(), std::size_t(7));
            // The Müzik teacher's 7 closed cells leave 28 open slots, and the İngilizce teacher's
            // 4 leave 31. Both fit a 35-slot week, the same figure every class reaches below.
            QCOMPARE(pr.open_slots(t.closed), 28);
        } else if (i == 14) {
            QCOMPARE(t.closed, (CellSet{{0, 0}, {0, 1}, {2, 0}, {2, 1}}));
            QCOMPARE(pr.open_slots(t.closed), 31);
            QCOMPARE(pr.teacher_hours(t.id), 16);
        } else {
            QVERIFY(t.closed.empty());
        }
    }
}

void TestSample::rooms_and_lessons()
{
    const Project pr = sample_project();
    QCOMPARE(pr.room_hours(14), 24);
    QCOMPARE(pr.room_hours(15), 24);
    for (const Lesson &l : pr.lessons) {
        QCOMPARE(l.teacher_ids.size(), std::size_t(1));
        QCOMPARE(l.split, default_split(l.hours));
        const QString subject = pr.subject(l.subject_id)->name;
        const QString branch = pr.teacher(l.teacher_ids[0])->branch;
        // Three subjects have no branch of their own and borrow a teacher from another branch;
        // every other subject's teacher belongs to the branch of the same name.
        const QString lender = subject == "Rehberlik"           ? "Sosyal Bilgiler"
                               : subject == "Seçmeli Okuma"     ? "Türkçe"
                               : subject == "Seçmeli Matematik" ? "Matematik"
                                                                : subject;
        QCOMPARE(branch, lender);
        // Only Beden Eğitimi and Bilişim get a room (ids 14 and 15); 0 means no room.
        const int room = subject == "Beden Eğitimi" ? 14 : subject == "Bilişim" ? 15 : 0;
        QCOMPARE(l.room_id, room);
    }
    // 5-A: the first teacher of each branch, the second for the borrowed subjects;
    // 5-B starts with the third Türkçe and the third Matematik teacher.
    QCOMPARE(pr.lessons[0].teacher_ids[0], 16);
    QCOMPARE(pr.lessons[1].teacher_ids[0], 20);
    QCOMPARE(pr.lessons[10].teacher_ids[0], 27);
    QCOMPARE(pr.lessons[11].teacher_ids[0], 17);
    QCOMPARE(pr.lessons[12].teacher_ids[0], 21);
    QCOMPARE(pr.lessons[13].teacher_ids[0], 18);
    QCOMPARE(pr.lessons[14].teacher_ids[0], 22);
}

void TestSample::every_class_week_is_full()
{
    const Project pr = sample_project();
    for (const SchoolClass &c : pr.classes) {
        // Each class is taught 35 hours and has 35 open slots, so its week has no gaps.
        QCOMPARE(pr.class_hours(c.id), 35);
        QCOMPARE(pr.open_slots(c.closed), 35);
    }
}

void TestSample::same_project_every_call()
{
    Project a = sample_project();
    const Project b = sample_project();
    // Projects compare by value, and changing one copy leaves the other unchanged. A fresh call
    // still equals b, so calls share no mutable state.
    QCOMPARE(a, b);
    a.teachers.front().name = "Başka";
    QVERIFY(!(a == b));
    QCOMPARE(sample_project(), b);
}

void TestSample::sets_and_morning()
{
    QCOMPARE(SETS.size(), std::size_t(3));
    QCOMPARE(SETS[0].first, QString("İlkokul"));
    QCOMPARE(SETS[0].second.size(), 13);
    QCOMPARE(SETS[1].first, QString("Ortaokul"));
    QCOMPARE(SETS[1].second.size(), 14);
    QCOMPARE(SETS[2].first, QString("Lise"));
    QCOMPARE(SETS[2].second.size(), 18);
    // The same subject sits at index 4 of the Ortaokul list and at index 6 of the Lise list.
    QCOMPARE(SETS[1].second[4], SETS[2].second[6]);
    QCOMPARE(SETS[1].second[4], QString("T.C. İnkılap Tarihi ve Atatürkçülük"));
    QCOMPARE(MORNING.size(), 6);
    QVERIFY(MORNING.contains("Türk Dili ve Edebiyatı"));
    QVERIFY(!MORNING.contains("Seçmeli Matematik"));
    // MORNING lookups are exact: neither the longer Seçmeli name nor the lowercase spelling is
    // found.
    QVERIFY(!MORNING.contains("matematik"));
}

QTEST_GUILESS_MAIN(TestSample)
#include "test_sample.moc"
