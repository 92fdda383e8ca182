/*
 * Tests of precheck, which turns a Project into lists of error and warning messages. Each data row
 * stores a Build function rather than a Project, so every row constructs its own project when it
 * runs; messages() builds it, calls precheck and compares both lists in order. Row titles name the
 * message kinds E1 to E5 and W1 to W3 and show which checks keep others from being reported.
 */
#include "ruriduziz/sample/sample.h"
#include "support.h"

#include <QtTest>

#include <functional>

using namespace ruriduziz;
using ruriduziz::testing::one_class;
using ruriduziz::testing::week;

using Build = std::function<Project()>;
// Registers the builder type so a QTest data column can hold it.
Q_DECLARE_METATYPE(Build)

namespace {

constexpr int NOBODY = 99; // a teacher id that no record has: its hours count for nobody

// The fixture school (subject 1 "Matematik", class 2 "5-A", teacher 3 "Ali Veli") with one
// lesson of the given hours.
Project with_lesson(int hours, std::vector<int> teachers, const QString &split = {},
                    std::vector<int> days = {0, 1, 2, 3, 4}, int periods = 7)
{
    // The lesson's class 2 and subject 1 are the fixture's records, on a week of the given days
    // and periods.
    Project pr = one_class(std::move(days), periods);
    pr.add_lesson(2, 1, std::move(teachers), hours, split);
    return pr;
}

} // namespace

class TestPrecheck : public QObject
{
    Q_OBJECT

private slots:
    void sample_school_passes();
    void messages_data();
    void messages();
};

// The sample project must produce neither errors nor warnings.
void TestPrecheck::sample_school_passes()
{
    const Check check = precheck(sample_project());
    QCOMPARE(check.errors, QStringList{});
    QCOMPARE(check.warnings, QStringList{});
}

void TestPrecheck::messages_data()
{
    QTest::addColumn<Build>("build");
    QTest::addColumn<QStringList>("errors");
    QTest::addColumn<QStringList>("warnings");

    const QString e1 = "Okul bilgilerinde en az bir gün ve bir ders saati seçin.";
    // With no school day E1 is the only message, though a 99-hour lesson would otherwise trip more
    // checks; the next row shows the same for zero periods.
    QTest::addRow("no school day answers E1 alone") << Build([] {
        Project pr = with_lesson(99, {}, "7");
        pr.school.days.clear();
        return pr;
    }) << QStringList{e1} << QStringList{};
    QTest::addRow("no period answers E1 alone")
        << Build([] { return with_lesson(1, {}, {}, {0, 1, 2, 3, 4}, 0); }) << QStringList{e1}
        << QStringList{};
    // Without lessons only E2 appears; the teacher limit and the closed cell set here are not
    // reported.
    QTest::addRow("no lessons answers E2 alone") << Build([] {
        Project pr = one_class();
        pr.teachers.front().max_day = 1;
        pr.school_class(2)->closed = {{0, 0}};
        return pr;
    }) << QStringList{"Henüz ders dağıtımı yapılmamış. \"Ders dağıtımı\" adımında sınıflara ders "
                      "ekleyin."}
       << QStringList{};

    // Five days of seven periods give the class 35 open hours, so 35 hours pass and 36 are one
    // over. Teacher NOBODY keeps these rows out of teacher checks.
    QTest::addRow("a full class week passes") << Build([] { return with_lesson(35, {NOBODY}, "7+7+7+7+7"); })
                                          << QStringList{} << QStringList{};
    QTest::addRow("one hour more than the week: E3")
        << Build([] { return with_lesson(36, {NOBODY}, "7+7+7+7+7+1"); })
        << QStringList{"5-A sınıfına haftada 36 saat ders yazılmış, ama açık saati 35. 1 saat "
                       "fazla."}
        << QStringList{};
    // Closed cells count only inside the week: (5, 0), (0, 7) and (1, 11) lie outside and (0, 0)
    // inside, so 35 − 1 = 34 open hours hold 34.
    QTest::addRow("closed cells outside the week do not count") << Build([] {
        Project pr = with_lesson(34, {NOBODY}, "7+7+7+7+6");
        pr.school_class(2)->closed = {{5, 0}, {0, 7}, {0, 0}, {1, 11}};
        return pr;
    }) << QStringList{} << QStringList{};
    QTest::addRow("closed cells inside the week count") << Build([] {
        Project pr = with_lesson(34, {NOBODY}, "7+7+7+7+6");
        pr.school_class(2)->closed = {{0, 0}, {1, 0}};
        return pr;
    }) << QStringList{"5-A sınıfına haftada 34 saat ders yazılmış, ama açık saati 33. 1 saat "
                      "fazla."}
       << QStringList{};

    // Six closed cells leave the teacher 35 − 6 = 29 hours against 30, giving E4. The daily limit
    // of 1 would also fail, yet no W1 is added for a teacher that already has E4.
    QTest::addRow("E4 and never W1 for the same teacher") << Build([] {
        Project pr = with_lesson(30, {3}, "6+6+6+6+6");
        Teacher &t = pr.teachers.front();
        t.closed = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}};
        t.max_day = 1;
        return pr;
    }) << QStringList{"Ali Veli için 30 saat ders yazılmış, ama uygun saati 29. 1 saat fazla."}
       << QStringList{};
    // With one free day and 6 hours a day, four days hold 4 × 6 = 24 hours; the next row's 25
    // gives W1, a warning only.
    QTest::addRow("daily limit and free days leave room") << Build([] {
        Project pr = with_lesson(24, {3}, "6+6+6+6");
        pr.teachers.front().max_day = 6;
        pr.teachers.front().free_days = 1;
        return pr;
    }) << QStringList{} << QStringList{};
    QTest::addRow("one hour past limit and free days: W1") << Build([] {
        Project pr = with_lesson(25, {3}, "6+6+6+6+1");
        pr.teachers.front().max_day = 6;
        pr.teachers.front().free_days = 1;
        return pr;
    }) << QStringList{}
       << QStringList{"Ali Veli: 25 saat, günlük sınır (6) ve boş gün isteğiyle sığmaz; program "
                      "istekleri olabildiğince karşılar."};
    // Five free days on a five-day week leave no day to teach, so even 1 hour warns.
    QTest::addRow("as many free days as school days: W1 for any hour") << Build([] {
        Project pr = with_lesson(1, {3});
        pr.teachers.front().max_day = 12;
        pr.teachers.front().free_days = 5;
        return pr;
    }) << QStringList{}
       << QStringList{"Ali Veli: 1 saat, günlük sınır (12) ve boş gün isteğiyle sığmaz; program "
                      "istekleri olabildiğince karşılar."};

    // The room is open only on day 0, periods 0 to 2, so 3 open hours face 4 written: E5.
    QTest::addRow("room with more hours than open: E5") << Build([] {
        Project pr = with_lesson(4, {3}, "2+2");
        Room &r = pr.add_room("Spor salonu");
        pr.lessons.front().room_id = r.id;
        for (int p = 0; p < 7; ++p)
            for (int d = 0; d < 5; ++d)
                if (!(d == 0 && p < 3))
                    r.closed.insert({d, p});
        return pr;
    }) << QStringList{"Spor salonu dersliğine 4 saat ders yazılmış, ama açık saati 3."}
       << QStringList{};

    // Warnings keep the check order: the missing teacher (W2) comes before the unusable split
    // (W3).
    QTest::addRow("no teacher and an unusable split: W2 then W3")
        << Build([] { return with_lesson(5, {}, "3+3"); }) << QStringList{}
        << QStringList{"5-A Matematik dersinin öğretmeni seçilmemiş; çakışma denetimi yalnız "
                       "sınıfa göre yapılır.",
                       "5-A Matematik: bölünme \"3+3\" 5 saate uymuyor; 2+2+1 kullanılacak."};
    // With one period a day, 2+2+1 is rejected and the split named is five 1s, the parts actually
    // used rather than default_split.
    QTest::addRow("W3 names the split really used, not the default")
        << Build([] { return with_lesson(5, {3}, "2+2+1", {0, 1, 2, 3, 4}, 1); })
        << QStringList{}
        << QStringList{"5-A Matematik: bölünme \"2+2+1\" 5 saate uymuyor; 1+1+1+1+1 "
                       "kullanılacak."};
    // The split is quoted as typed, blanks and all, and an empty one is reported too.
    QTest::addRow("W3 keeps the split as typed")
        << Build([] {
               Project pr = with_lesson(3, {3});
               pr.lessons.front().split = " 2, x";
               pr.add_lesson(2, 1, {3}, 3).split = "";
               return pr;
           })
        << QStringList{}
        << QStringList{"5-A Matematik: bölünme \" 2, x\" 3 saate uymuyor; 2+1 kullanılacak.",
                       "5-A Matematik: bölünme \"\" 3 saate uymuyor; 2+1 kullanılacak."};

    // Lesson record numbers come from the shared id counter: the fixture takes 1 to 3 and the
    // first lesson 4, so the three broken lessons are 5, 6 and 7. Each message names whichever of
    // class and subject is still found.
    QTest::addRow("lessons of missing classes or subjects block the build") << Build([] {
        Project pr = with_lesson(2, {3});
        pr.add_lesson(77, 1, {}, 2, "9");  // no class 77
        pr.add_lesson(2, 78, {}, 2, "9");  // no subject 78
        pr.add_lesson(79, 80, {}, 2, "9"); // neither
        return pr;
    }) << QStringList{"Matematik dersinin sınıfı bulunamadı (ders kaydı 5); bu ders programa "
                      "yerleştirilemez.",
                      "5-A sınıfına yazılmış bir dersin dersi bulunamadı (ders kaydı 6); bu ders "
                      "programa yerleştirilemez.",
                      "Bir dersin sınıfı ve dersi bulunamadı (ders kaydı 7); bu ders programa "
                      "yerleştirilemez."}
       << QStringList{};

    // Messages follow the order of the class and teacher lists, and names go in as plain text, so
    // a %1, %2 or %3 inside them is not replaced. Each 36-hour lesson is one over the 35-hour
    // week, and "6" does not sum to 36, so eighteen 2s are used.
    QTest::addRow("messages follow the lists, and a %%1 in a name stays text") << Build([] {
        Project pr = week({0, 1, 2, 3, 4}, 7);
        const int sub = pr.add_subject("Fen %3").id;
        const int b = pr.add_class("Z %1").id;
        const int a = pr.add_class("A").id;
        const int t2 = pr.add_teacher("Zeki %2 Ak").id;
        const int t1 = pr.add_teacher("Ayşe Kaya").id;
        pr.teachers[0].max_day = 1;
        pr.teachers[1].max_day = 1;
        pr.add_lesson(b, sub, {t2}, 36, "6");
        pr.add_lesson(a, sub, {t1}, 36, "6");
        return pr;
    }) << QStringList{"Z %1 sınıfına haftada 36 saat ders yazılmış, ama açık saati 35. 1 saat "
                      "fazla.",
                      "A sınıfına haftada 36 saat ders yazılmış, ama açık saati 35. 1 saat fazla.",
                      "Zeki %2 Ak için 36 saat ders yazılmış, ama uygun saati 35. 1 saat fazla.",
                      "Ayşe Kaya için 36 saat ders yazılmış, ama uygun saati 35. 1 saat fazla."}
       << QStringList{"Z %1 Fen %3: bölünme \"6\" 36 saate uymuyor; 2+2+2+2+2+2+2+2+2+2+2+2+2+2+"
                      "2+2+2+2 kullanılacak.",
                      "A Fen %3: bölünme \"6\" 36 saate uymuyor; 2+2+2+2+2+2+2+2+2+2+2+2+2+2+2+2+"
                      "2+2 kullanılacak."};
}

void TestPrecheck::messages()
{
    QFETCH(Build, build);
    const Project pr = build();
    const Check check = precheck(pr);
    QTEST(check.errors, "errors");
    QTEST(check.warnings, "warnings");
}

QTEST_GUILESS_MAIN(TestPrecheck)
#include "test_precheck.moc"
