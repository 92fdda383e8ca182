// The names a user types shown exactly as typed wherever a text holds them: a name holding "%1"
// or "%2" must not take the place of a number filled into the same text after it, and a name
// holding markup is not drawn as markup.

#include "gui_support.h"
#include "pages_support.h"
#include "program_support.h"
#include "support.h"

#include "ruriduziz/board/board.h"
#include "ruriduziz/gui/pages/classes_page.h"
#include "ruriduziz/gui/pages/lessons_page.h"
#include "ruriduziz/gui/pages/output_files.h"
#include "ruriduziz/gui/pages/print_page.h"
#include "ruriduziz/gui/pages/program_page.h"
#include "ruriduziz/gui/pages/subjects_page.h"
#include "ruriduziz/gui/pages/teachers_page.h"
#include "ruriduziz/views/views.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QTableWidget>
#include <QTest>

using namespace ruriduziz;
using namespace ruriduziz::testing;

namespace {

// One school whose every name is built from `text`: class C, subject S, teacher T, room R. Its
// lessons, all of C and S: one placed at Monday's first period with T in R, one without a
// teacher placed on the same hour (a clash) whose split is `text` itself, and one with T left
// unplaced. C is closed at Monday's last period.
struct Names
{
    explicit Names(const QString &text)
        : c(text), s(text + QStringLiteral(" a")), t(QStringLiteral("b ") + text), r(text + text),
          school(QStringLiteral("Okul ") + text)
    {
        pr = week();
        pr.school.name = school;
        cid = pr.add_class(c).id;
        sid = pr.add_subject(s).id;
        tid = pr.add_teacher(t).id;
        rid = pr.add_room(r).id;
        pr.school_class(cid)->closed.insert({0, 7});
        const int placed = pr.add_lesson(cid, sid, {tid}, 1, {}, rid).id;
        const int clashing = pr.add_lesson(cid, sid, {}, 1, text).id;
        unplaced = pr.add_lesson(cid, sid, {tid}, 1).id;
        pr.placements.append({placed, 0, 0, 0});
        pr.placements.append({clashing, 0, 0, 0});
    }

    QString c, s, t, r, school;
    int cid, sid, tid, rid, unplaced;
    Project pr;
};

QString entry_with_data(const QComboBox *box, int data)
{
    return box->itemText(box->findData(data));
}

} // namespace

class TestNames : public QObject
{
    Q_OBJECT

private slots:
    void shown_as_typed_data();
    void shown_as_typed();
};

void TestNames::shown_as_typed_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("%1 inside") << "Hazırlık %1";
    QTest::newRow("%1 between words") << "Ayşe %1 Kaya";
    QTest::newRow("%2 before %1") << "%2 Şube %1";
    QTest::newRow("every number") << "%1%2%3%4%5";
    QTest::addRow("high and localised") << "%99 %L1 %%1";
    QTest::addRow("markup") << "<b>5-A</b> &amp;";
}

void TestNames::shown_as_typed()
{
    QFETCH(QString, text);
    Names n(text);
    Project &pr = n.pr;
    ScriptedPrompter prompter;
    const TemporaryHome home; // the proposed files lie in the documents folder

    // Step 2: the class list line.
    {
        ClassesPage page(&pr);
        page.refresh();
        QCOMPARE(page.list->item(0)->text(), n.c + QStringLiteral("    (3 saat)"));
    }
    // Step 3: the teacher list line and the question before deleting.
    {
        TeachersPage page(&pr);
        page.refresh();
        QCOMPARE(page.list->item(0)->text(), n.t + QStringLiteral("   (2 saat)"));
        QVERIFY(click_button(&page, QStringLiteral("Öğretmeni sil")));
        QCOMPARE(prompter.last_text(),
                 n.t + QStringLiteral(" silinsin mi? Verdiği dersler öğretmensiz kalır."));
        QCOMPARE(prompter.shown.back().format, Qt::PlainText);
    }
    // Step 4: the subject and room lists.
    {
        SubjectsPage page(&pr);
        page.refresh();
        QCOMPARE(page.list->item(0)->text(), n.s);
        QCOMPARE(page.rooms->item(0)->text(), n.r + QStringLiteral("   (1 saat)"));
    }
    // Step 5: the class list line, the state line and the choices of a row.
    {
        LessonsPage page(&pr);
        page.refresh();
        QCOMPARE(page.classes->item(0)->text(), n.c + QStringLiteral("    3 / 39"));
        QCOMPARE(page.state->text(),
                 n.c + QStringLiteral(": haftada 3 saat ders yazıldı, açık saat 39"));
        QCOMPARE(page.state->textFormat(), Qt::PlainText);
        auto *teacher = qobject_cast<QComboBox *>(page.table->cellWidget(0, 1));
        QCOMPARE(teacher->currentText(), n.t + QStringLiteral("  (2)"));
        QCOMPARE(entry_with_data(teacher, n.tid), n.t + QStringLiteral("  (2)"));
        QCOMPARE(qobject_cast<QComboBox *>(page.table->cellWidget(0, 0))->currentText(), n.s);
        QCOMPARE(qobject_cast<QComboBox *>(page.table->cellWidget(0, 5))->currentText(), n.r);
    }
    // Step 6: the unplaced row, the clash, the owner line and title, the proposed file.
    {
        ProgramPage page(&pr);
        page.refresh();
        QCOMPARE(page.left_list->count(), 1);
        QCOMPARE(page.left_list->item(0)->text(),
                 n.c + QStringLiteral(" · ") + n.s + QStringLiteral(" (1 saat)"));
        QVERIFY(page.clash_list->count() >= 1);
        QCOMPARE(page.clash_list->item(0)->text(),
                 n.c + QStringLiteral(": Pazartesi 1. saatte 2 ders çakışıyor."));
        QCOMPARE(page.owners->item(0)->text(), n.c);
        QCOMPARE(page.owner_label->text(), n.c + QStringLiteral(" Sınıfı   ·   haftalık 2 saat"));
        QCOMPARE(page.owner_label->textFormat(), Qt::PlainText);
        page._pdf_one();
        QCOMPARE(prompter.dialogs.size(), 1);
        QCOMPARE(QFileInfo(prompter.dialogs.back().section(QLatin1Char(' '), 1)).fileName(),
                 file_stem(n.c, QStringLiteral("Ders programı")) + QStringLiteral(".pdf"));
    }
    // Step 7: the files proposed from the school's name.
    {
        PrintPage page(&pr);
        page.refresh();
        page._pdf();
        page._excel();
        QCOMPARE(prompter.dialogs.size(), 3);
        const QString stem = file_stem(n.school, QStringLiteral("Ders programı"));
        QCOMPARE(QFileInfo(prompter.dialogs[1].section(QLatin1Char(' '), 1)).fileName(),
                 stem + QStringLiteral(".pdf"));
        QCOMPARE(QFileInfo(prompter.dialogs[2].section(QLatin1Char(' '), 1)).fileName(),
                 stem + QStringLiteral(".xlsx"));
    }
    // The check before building, the board's reasons and the weeks' titles.
    {
        const Check check = precheck(pr);
        QVERIFY2(check.warnings.contains(n.c + QLatin1Char(' ') + n.s +
                                         QStringLiteral(" dersinin öğretmeni seçilmemiş; çakışma "
                                                        "denetimi yalnız sınıfa göre yapılır.")),
                 qPrintable(check.warnings.join(QLatin1Char('\n'))));
        QVERIFY2(check.warnings.contains(n.c + QLatin1Char(' ') + n.s +
                                         QStringLiteral(": bölünme \"") + text +
                                         QStringLiteral("\" 1 saate uymuyor; 1 kullanılacak.")),
                 qPrintable(check.warnings.join(QLatin1Char('\n'))));
        // Every week hour of the teacher closed: the error names the teacher.
        for (int d = 0; d < 5; ++d)
            for (int p = 0; p < 8; ++p)
                pr.teacher(n.tid)->closed.insert({d, p});
        QVERIFY(precheck(pr).errors.contains(
            n.t + QStringLiteral(" için 2 saat ders yazılmış, ama uygun saati 0. 2 saat fazla.")));
        pr.teacher(n.tid)->closed.clear();

        Board board(pr);
        const Lesson &ls = *pr.lesson(n.unplaced);
        QCOMPARE(board.option(ls, 0, 0, 7).reason, n.c + QStringLiteral(" için bu saat kapalı."));
        QCOMPARE(board.option(ls, 0, 0, 0).reason, n.c + QStringLiteral(" sınıfının bu saatte ") +
                                                       n.s + QStringLiteral(" dersi var."));
        QCOMPARE(owner_title(QStringLiteral("c"), owners(pr, QStringLiteral("c")).front()),
                 n.c + QStringLiteral(" Sınıfı"));
    }
}

QTEST_MAIN(TestNames)
#include "test_names.moc"
