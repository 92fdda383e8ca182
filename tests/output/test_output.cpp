/*
 * Builds the fixture projects used by the output tests and sets up the test case's temporary
 * directory. school gives a small, fully described timetable with placements, while crowd gives
 * only many bare classes, teachers and rooms.
 */
#include "test_output.h"

#include <QtTest>

namespace ruriduziz::testing {

// A seven-period, five-day school with two classes and three lessons. Lesson l1 has two placement
// entries, and l2 and l3 have one each, so there is real timetable content to write.
Project school()
{
    Project pr = week({0, 1, 2, 3, 4}, 7);
    pr.school.name = QStringLiteral("Işıklı Ortaokulu");
    pr.school.year = QStringLiteral("2026-2027");
    pr.school.principal = QStringLiteral("Can Demir");
    pr.school.start_date = QStringLiteral("15.09.2026");
    Subject &mat = pr.add_subject(QStringLiteral("Matematik"), QStringLiteral("Mat"));
    mat.color = QStringLiteral("#B9CDF4");
    Subject &tr = pr.add_subject(QStringLiteral("Türkçe"), QStringLiteral("Türk"));
    tr.color = QStringLiteral("#F8C9C4");
    SchoolClass &a = pr.add_class(QStringLiteral("5-A"));
    // 5-A has one closed cell, so output meets a class whose week is not fully open.
    a.closed = {{4, 6}};
    const SchoolClass &b = pr.add_class(QStringLiteral("5-B"));
    const Teacher &ali = pr.add_teacher(QStringLiteral("Ali Veli"), QStringLiteral("Matematik"));
    const Teacher &ayse = pr.add_teacher(QStringLiteral("Ayşe Kaya"), QStringLiteral("Türkçe"));
    const Room &gym = pr.add_room(QStringLiteral("Spor salonu"));
    const Lesson &l1 = pr.add_lesson(a.id, mat.id, {ali.id}, 4, QStringLiteral("2+2"), gym.id);
    const Lesson &l2 = pr.add_lesson(a.id, tr.id, {ayse.id}, 1, QStringLiteral("1"));
    const Lesson &l3 = pr.add_lesson(b.id, tr.id, {ayse.id}, 2, QStringLiteral("2"));
    pr.placements.append({l1.id, 0, 1, 2});
    pr.placements.append({l1.id, 1, 3, 0});
    pr.placements.append({l2.id, 0, 0, 0});
    pr.placements.append({l3.id, 0, 2, 4});
    return pr;
}

// Only names are added, with no lessons or placements, so the counts alone drive the size of the
// output.
Project crowd(int classes, int teachers, int rooms)
{
    Project pr = week();
    for (int i = 1; i <= classes; ++i)
        pr.add_class(QStringLiteral("Sınıf %1").arg(i));
    for (int i = 1; i <= teachers; ++i)
        pr.add_teacher(QStringLiteral("Öğretmen %1").arg(i));
    for (int i = 1; i <= rooms; ++i)
        pr.add_room(QStringLiteral("Oda %1").arg(i));
    return pr;
}

} // namespace ruriduziz::testing

void TestOutput::initTestCase()
{
    // If the temporary directory cannot be made, the failure in initTestCase stops QtTest from
    // running any test function.
    QVERIFY(dir_.isValid());
    // For looking at the written files by eye.
    if (qEnvironmentVariableIsSet("RURIDUZIZ_KEEP_OUTPUT")) {
        dir_.setAutoRemove(false);
        qInfo("files kept in %s", qPrintable(dir_.path()));
    }
}

QTEST_MAIN(TestOutput)
