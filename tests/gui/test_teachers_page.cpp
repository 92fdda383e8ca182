// Step 3: the teachers page over the sample school and small fixtures.

#include "gui_support.h"
#include "pages_support.h"
#include "support.h"

#include "ruriduziz/gui/grids/closed_grid.h"
#include "ruriduziz/gui/pages/teachers_page.h"
#include "ruriduziz/sample/sample.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

using namespace ruriduziz;
using namespace ruriduziz::testing;

namespace {

using Pairs = QList<QPair<QString, QString>>;

// Name and branch of the teachers after the first `skip`.
Pairs teachers_after(const Project &pr, std::size_t skip)
{
    Pairs out;
    for (std::size_t i = skip; i < pr.teachers.size(); ++i)
        out.append({pr.teachers[i].name, pr.teachers[i].branch});
    return out;
}

} // namespace

// Each test builds its own project and page and drives the page the way a user would, through its
// widgets.
class TestTeachersPage : public QObject
{
    Q_OBJECT

private slots:
    void rows();
    void add_names_data();
    void add_names();
    void short_name_follows_the_name_data();
    void short_name_follows_the_name();
    void selecting_and_the_grid_write_only_what_they_should();
    void bulk_paste_data();
    void bulk_paste();
    void delete_teacher_data();
    void delete_teacher();
};

void TestTeachersPage::rows()
{
    Project pr = sample_project();
    pr.add_teacher(QStringLiteral("Ece Su"));
    TeachersPage page(&pr);
    page.refresh();
    // The row text has the form "name — branch   (hours saat)", with hours taken from
    // teacher_hours.
    const Teacher &first = pr.teachers[0];
    QCOMPARE(page.list->item(0)->text(), QStringLiteral("%1 — %2   (%3 saat)")
                                             .arg(first.name, first.branch)
                                             .arg(pr.teacher_hours(first.id)));
    QVERIFY(pr.teacher_hours(first.id) > 0);
    // A teacher with no branch drops the dash and the branch; the teacher added last sits at row
    // 22, after the sample's own teachers.
    QCOMPARE(page.list->item(22)->text(), QStringLiteral("Ece Su   (0 saat)"));
    // The summary line describes the selected teacher, here the first one.
    QCOMPARE(page.summary->text(), QStringLiteral("Bu öğretmene toplam %1 saat ders verildi.")
                                       .arg(pr.teacher_hours(first.id)));
}

void TestTeachersPage::add_names_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QStringList>("shorts");
    // Names are split at commas and newlines but not at semicolons; the short name is the
    // upper-cased initials, so "can demir" becomes "CD".
    QTest::addRow("two names") << "Ayşe Nur Kaya, can demir"
                               << QStringList{"Ayşe Nur Kaya", "can demir"}
                               << QStringList{"ANK", "CD"};
    // Unlike subjects, a teacher name that already exists is added again.
    QTest::addRow("an existing name is added again")
        << "Ali Veli" << QStringList{"Ali Veli"} << QStringList{"AV"};
    QTest::addRow("a semicolon is part of the name")
        << "Oya Er; Müzik\n\n"
        << QStringList{"Oya Er; Müzik"} << QStringList{"OEM"};
}

void TestTeachersPage::add_names()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, added);
    QFETCH(QStringList, shorts);
    Project pr = one_class();
    TeachersPage page(&pr);
    page.refresh();
    page.add_edit->setText(typed);
    QTest::keyClick(page.add_edit, Qt::Key_Return);
    QCOMPARE(pr.teachers.size(), std::size_t(1 + added.size()));
    for (int i = 0; i < added.size(); ++i) {
        const Teacher &t = pr.teachers[std::size_t(1 + i)];
        QCOMPARE(t.name, added[i]);
        QCOMPARE(t.short_name, shorts[i]);
        QVERIFY(t.branch.isEmpty());
    }
    // The last added teacher is selected; its row equals added.size() because the fixture's
    // teacher holds row 0.
    QCOMPARE(page.list->currentRow(), added.size());
    QCOMPARE(page.name->text(), added.back());
}

void TestTeachersPage::short_name_follows_the_name_data()
{
    // Steps "field=text" retype a field key by key; the fixture teacher is "Ali Veli", "AV".
    QTest::addColumn<QString>("stored_short");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("short_after");
    // Four words give only "ZNA", so the automatic initials stop at three letters.
    QTest::addRow("follows the name") << "AV" << QStringList{"name=Zeynep Nur Ak Su"} << "ZNA";
    QTest::addRow("a short of one's own stays")
        << "AV" << QStringList{"short=ZZ", "name=Zeynep Ak"} << "ZZ";
    QTest::addRow("a cleared short stays empty")
        << "AV" << QStringList{"short=", "name=Zeynep Ak"} << "";
    // "AV" matches the initials of "Ali Veli", so typing it back makes the short follow the name
    // again, giving "ZA" for "Zeynep Ak".
    QTest::addRow("typing the initials back makes it follow")
        << "AV" << QStringList{"short=ZZ", "short=AV", "name=Zeynep Ak"} << "ZA";
    // Typing in the branch field never changes the short name.
    QTest::addRow("the branch leaves it") << "AV" << QStringList{"branch=Zeynep Ak"} << "AV";
    QTest::addRow("loaded from a file as its own")
        << "ALV" << QStringList{"name=Zeynep Ak"} << "ALV";
}

void TestTeachersPage::short_name_follows_the_name()
{
    QFETCH(QString, stored_short);
    QFETCH(QStringList, steps);
    QFETCH(QString, short_after);
    Project pr = one_class();
    pr.teachers[0].short_name = stored_short;
    TeachersPage page(&pr);
    page.refresh();
    QSignalSpy edited(&page, &Page::edited);
    // The step keys "name", "short" and "branch" map to the page's three line edits.
    const int keys = retype_steps(
        steps, {{"name", page.name}, {"short", page.short_name}, {"branch", page.branch}});
    const Teacher &t = pr.teachers[0];
    QCOMPARE(t.short_name, short_after);
    QCOMPARE(page.short_name->text(), short_after);
    QCOMPARE(edited.count(), keys);
    // The list row starts with the new name, so it is updated while the name is typed.
    QVERIFY(page.list->item(0)->text().startsWith(t.name));
}

void TestTeachersPage::selecting_and_the_grid_write_only_what_they_should()
{
    Project pr = one_class();
    Teacher &limited = pr.add_teacher(QStringLiteral("Ayşe Kaya"), QStringLiteral("Fen"));
    limited.max_day = 5;
    limited.free_days = 1;
    const Project before = pr;
    TeachersPage page(&pr);
    page.refresh();
    QVERIFY(show_at_size(&page));
    QSignalSpy edited(&page, &Page::edited);
    // Switching rows only loads values into the editors; the checks below expect no edited signal
    // and an unchanged project.
    page.list->setCurrentRow(1);
    QCOMPARE(page.max_day->value(), 5);
    page.list->setCurrentRow(0);
    // The fixture teacher has no daily limit, so the spin box shows "Sınır yok", and its free-day
    // box shows "İstemiyor".
    QCOMPARE(page.max_day->text(), QStringLiteral("Sınır yok"));
    QCOMPARE(page.free->text(), QStringLiteral("İstemiyor"));
    QCOMPARE(edited.count(), 0);
    QVERIFY(pr == before);

    const QString row = page.list->item(0)->text();
    const QString summary = page.summary->text();
    // Closing one cell of the grid writes only that cell; the row text and the summary stay the
    // same because the lesson hours do not change.
    click_cell(page.grid, 4, 0);
    QCOMPARE(pr.teachers[0].closed, (CellSet{{4, 0}}));
    QCOMPARE(edited.count(), 1);
    QCOMPARE(page.list->item(0)->text(), row);
    QCOMPARE(page.summary->text(), summary);

    // Raising the free-day box sets free_days to 1 and leaves the short name untouched.
    QTest::keyClick(page.free, Qt::Key_Up);
    QCOMPARE(pr.teachers[0].free_days, 1);
    QCOMPARE(pr.teachers[0].short_name, QStringLiteral("AV"));
    QCOMPARE(edited.count(), 2);
}

void TestTeachersPage::bulk_paste_data()
{
    // The fixture holds the teacher "Ali Veli".
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<Pairs>("added");
    QTest::addColumn<int>("edits");
    // "x;y" gives name x with branch y; the blank line and "   ;y" have empty names and are
    // skipped, and the repeated "x" is dropped.
    QTest::addRow("semicolons, empty names, a repeat")
        << "x;y\n\n   ;y\nx\nz"
        << "Ekle" << Pairs{{"x", "y"}, {"z", ""}} << 1;
    // A tab also separates name from branch, and any column after the second is ignored.
    QTest::addRow("tabs, a third column ignored")
        << "Ayşe Kaya\tTürkçe\t6\nCan Demir\tFen Bilimleri\t4"
        << "Ekle" << Pairs{{"Ayşe Kaya", "Türkçe"}, {"Can Demir", "Fen Bilimleri"}} << 1;
    // "Oya Er;" gives an empty branch; in "a;b;c" only the first two pieces are used.
    QTest::addRow("a lone semicolon, three pieces")
        << "Oya Er;\na;b;c"
        << "Ekle" << Pairs{{"Oya Er", ""}, {"a", "b"}} << 1;
    // Only an exact match is skipped, so "ali veli" is added beside "Ali Veli".
    QTest::addRow("an existing name is skipped") << "Ali Veli;Matematik\nali veli"
                                                 << "Ekle" << Pairs{{"ali veli", ""}} << 1;
    QTest::addRow("lines from a Windows spreadsheet")
        << "Ece Su\tMüzik\r\nDeniz Ak\r\n"
        << "Ekle" << Pairs{{"Ece Su", "Müzik"}, {"Deniz Ak", ""}} << 1;
    // An accepted dialog emits one edited signal even when nothing is added; only "Vazgeç" emits
    // none.
    QTest::addRow("an empty box") << ""
                                  << "Ekle" << Pairs{} << 1;
    QTest::addRow("Vazgeç") << "x;y"
                            << "Vazgeç" << Pairs{} << 0;
}

void TestTeachersPage::bulk_paste()
{
    QFETCH(QString, pasted);
    QFETCH(QString, answer);
    QFETCH(Pairs, added);
    QFETCH(int, edits);
    Project pr = one_class();
    TeachersPage page(&pr);
    page.refresh();
    QSignalSpy edited(&page, &Page::edited);
    QString title;
    // The handler fills the dialog's text box and presses the answer button, standing in for the
    // user.
    when_modal([&](QWidget *w) {
        title = w->windowTitle();
        auto *box = w->findChild<QPlainTextEdit *>();
        QVERIFY(box);
        box->setPlainText(pasted);
        QVERIFY(click_button(w, answer));
    });
    QVERIFY(click_button(&page, QStringLiteral("Toplu ekle (listeden yapıştır)...")));
    QCOMPARE(title, QStringLiteral("Toplu öğretmen ekle"));
    QCOMPARE(teachers_after(pr, 1), added);
    // Every pasted teacher gets the initials of its name as its short name.
    for (std::size_t i = 1; i < pr.teachers.size(); ++i)
        QCOMPARE(pr.teachers[i].short_name, initials(pr.teachers[i].name));
    QCOMPARE(edited.count(), edits);
    QCOMPARE(page.list->count(), int(pr.teachers.size()));
    // No dialog is left behind as a child of the page once it closes.
    QVERIFY(page.findChildren<QDialog *>().isEmpty());
}

void TestTeachersPage::delete_teacher_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("row_after");
    QTest::addRow("Evet: the next teacher moves in") << 1 << "Evet" << 1;
    // Row 2 is the last of the fixture's three teachers, so after deleting it the selection moves
    // to row 1.
    QTest::addRow("Evet on the last row") << 2 << "Evet" << 1;
    QTest::addRow("Vazgeç") << 1 << "Vazgeç" << 1;
}

void TestTeachersPage::delete_teacher()
{
    QFETCH(int, row);
    QFETCH(QString, answer);
    QFETCH(int, row_after);
    Project pr = two_classes(); // teachers 3 "Ali Veli", 4 "Ayşe Kaya", 8 "Can Demir"
    const int victim = pr.teachers[std::size_t(row)].id;
    const int other = pr.teachers[0].id;
    // The victim appears twice in the shared lesson; after the deletion only the other teacher
    // must remain, so every occurrence is removed.
    const Lesson &shared = pr.add_lesson(2, 1, {victim, other, victim}, 2);
    const Lesson &alone = pr.add_lesson(6, 7, {victim}, 1);
    // The victim's own lesson is placed; its placement must survive even though the lesson loses
    // its only teacher.
    pr.placements.append(Placement{alone.id, 0, 1, 1, false});
    const Project before = pr;

    TeachersPage page(&pr);
    page.refresh();
    QVERIFY(show_at_size(&page));
    page.list->setCurrentRow(row);
    ScriptedPrompter prompter;
    prompter.answer(answer);
    QSignalSpy edited(&page, &Page::edited);
    QVERIFY(click_button(&page, QStringLiteral("Öğretmeni sil")));
    QCOMPARE(prompter.shown.size(), 1);
    QCOMPARE(prompter.shown[0].title, QStringLiteral("Öğretmeni sil"));
    QCOMPARE(prompter.last_text(), before.teachers[std::size_t(row)].name +
                                       " silinsin mi? Verdiği dersler öğretmensiz kalır.");
    QCOMPARE(page.list->currentRow(), row_after);
    if (answer == QStringLiteral("Vazgeç")) {
        QVERIFY(pr == before);
        QCOMPARE(edited.count(), 0);
        return;
    }
    QCOMPARE(edited.count(), 1);
    QVERIFY(!pr.teacher(victim));
    QCOMPARE(pr.lesson(shared.id)->teacher_ids, std::vector<int>{other});
    QVERIFY(pr.lesson(alone.id)->teacher_ids.empty());
    QCOMPARE(pr.placements.size(), std::size_t(1));
    QCOMPARE(page.name->text(), pr.teachers[std::size_t(row_after)].name);
    // The grid must edit the selected teacher's own closed set, not a copy, so the addresses are
    // compared.
    QCOMPARE(&page.grid->closed(), &pr.teachers[std::size_t(row_after)].closed);
}

QTEST_MAIN(TestTeachersPage)
#include "test_teachers_page.moc"
