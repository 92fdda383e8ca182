// Step 2: the classes page over the sample school and small fixtures.

#include "gui_support.h"
#include "pages_support.h"
#include "support.h"

#include "ruriduziz/gui/grids/closed_grid.h"
#include "ruriduziz/gui/pages/classes_page.h"
#include "ruriduziz/sample/sample.h"

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

using namespace ruriduziz;
using namespace ruriduziz::testing;

namespace {

// Class names in project order; the tests compare the whole list, which also checks that existing
// classes stay first and unchanged.
QStringList class_names(const Project &pr)
{
    QStringList names;
    for (const SchoolClass &c : pr.classes)
        names.append(c.name);
    return names;
}

} // namespace

class TestClassesPage : public QObject
{
    Q_OBJECT

private slots:
    void rows_and_rename();
    void add_names_data();
    void add_names();
    void sections_dialog_data();
    void sections_dialog();
    void apply_to_all_makes_independent_copies();
    void delete_class_data();
    void delete_class();
    void replaced_project();
};

void TestClassesPage::rows_and_rename()
{
    Project pr = sample_project();
    pr.add_class(QStringLiteral("Hazırlık <A>"));
    ClassesPage page(&pr);
    page.refresh();
    QCOMPARE(page.list->item(0)->text(), QStringLiteral("5-A    (35 saat)"));
    QCOMPARE(page.list->item(12)->text(), QStringLiteral("Hazırlık <A>    (0 saat)"));

    // The spy is created after refresh, and selecting a row below counts as no edit.
    QSignalSpy edited(&page, &Page::edited);
    page.list->setCurrentRow(12);
    QCOMPARE(page.name->text(), QStringLiteral("Hazırlık <A>"));
    QCOMPARE(edited.count(), 0);
    // An empty text gives select-all plus one Backspace, so this is one edit, and the list row
    // keeps only its hours suffix.
    retype(page.name, {});
    QCOMPARE(pr.classes[12].name, QString());
    QCOMPARE(page.list->item(12)->text(), QStringLiteral("    (0 saat)"));
    QTest::keyClicks(page.name, QStringLiteral("9-I "));
    QCOMPARE(pr.classes[12].name, QStringLiteral("9-I ")); // as typed, not trimmed
    // One Backspace plus the four keys of "9-I " makes 5 edits; each key writes to the project at
    // once.
    QCOMPARE(edited.count(), 5);
    QCOMPARE(pr.classes[0].name, QStringLiteral("5-A"));
}

void TestClassesPage::add_names_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("added");
    // " 5-A " is trimmed and added, the repeated 5-A and the empty piece are dropped, and 5-B
    // already exists, so only 5-A is added.
    QTest::addRow("repeats, empty pieces and an existing name")
        << " 5-A ,5-A,, 5-B" << QStringList{"5-A"};
    // "5-b" differs from the existing "5-B" only in case and is still added.
    QTest::addRow("names compared exactly") << "5-b" << QStringList{"5-b"};
    QTest::addRow("lines") << "6-A\n6-B\n" << QStringList{"6-A", "6-B"};
    QTest::addRow("nothing new") << "5-B" << QStringList{};
}

void TestClassesPage::add_names()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, added);
    // The comparison below needs this fixture to have no classes, so that 5-B is the only class
    // present before typing.
    Project pr = week();
    pr.add_class(QStringLiteral("5-B"));
    ClassesPage page(&pr);
    page.refresh();
    QSignalSpy edited(&page, &Page::edited);
    page.add_edit->setText(typed);
    QTest::keyClick(page.add_edit, Qt::Key_Return);
    QCOMPARE(class_names(pr), QStringList{"5-B"} + added);
    // One edit per Return, even when nothing new is added.
    QCOMPARE(edited.count(), 1);
    QVERIFY(page.add_edit->text().isEmpty());
    // The name field shows the last class: the newest added one, or 5-B when nothing was added.
    QCOMPARE(page.name->text(), pr.classes.back().name);
}

void TestClassesPage::sections_dialog_data()
{
    QTest::addColumn<QString>("levels");
    QTest::addColumn<int>("sections");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<int>("edits");
    QTest::addRow("a blank piece, 5-A exists")
        << "5, , 6" << 2 << "Oluştur" << QStringList{"5-B", "6-A", "6-B"} << 1;
    QStringList hazirlik;
    for (const QChar letter : QStringLiteral("ABCÇDEFGHIİJKLMNOÖPRSŞTUÜ"))
        hazirlik.append(QStringLiteral("Hazırlık-") + letter);
    // Each of the 25 letters in the list above gives one section, and the level is trimmed.
    QTest::addRow("25 sections") << " Hazırlık " << 25 << "Oluştur" << hazirlik << 1;
    // Blank levels add nothing but still count as one edit; only cancelling gives none.
    QTest::addRow("blank levels") << "  " << 3 << "Oluştur" << QStringList{} << 1;
    QTest::addRow("cancel") << "7" << 2 << "Vazgeç" << QStringList{} << 0;
}

void TestClassesPage::sections_dialog()
{
    QFETCH(QString, levels);
    QFETCH(int, sections);
    QFETCH(QString, answer);
    QFETCH(QStringList, added);
    QFETCH(int, edits);
    Project pr = one_class();
    // New classes must come after 5-A and Z rather than in sorted order, as the expected list at
    // the end shows.
    pr.add_class(QStringLiteral("Z"));
    ClassesPage page(&pr);
    page.refresh();
    QSignalSpy edited(&page, &Page::edited);
    QString title;
    QString shown_levels;
    int shown_sections = 0;
    // Set up before the click, because the dialog's exec does not return until the dialog closes;
    // this lambda runs inside that loop.
    when_modal([&](QWidget *w) {
        auto *dialog = qobject_cast<QDialog *>(w);
        // A failing QVERIFY here returns only from the lambda; the comparisons after the click
        // then fail.
        QVERIFY(dialog);
        title = dialog->windowTitle();
        auto *edit = dialog->findChild<QLineEdit *>();
        auto *spin = dialog->findChild<QSpinBox *>();
        shown_levels = edit->text();
        shown_sections = spin->value();
        edit->setText(levels);
        spin->setValue(sections);
        QVERIFY(click_button(dialog, answer));
    });
    QVERIFY(click_button(&page, QStringLiteral("Şubeleri otomatik oluştur...")));
    QCOMPARE(title, QStringLiteral("Şubeleri oluştur"));
    QCOMPARE(shown_levels, QStringLiteral("5, 6, 7, 8"));
    // The dialog opens with levels 5 to 8 and 3 sections, whatever the project holds.
    QCOMPARE(shown_sections, 3);
    QCOMPARE(class_names(pr), (QStringList{"5-A", "Z"} + added));
    QCOMPARE(edited.count(), edits);
    QCOMPARE(page.list->count(), int(pr.classes.size()));
    QCOMPARE(page.list->currentRow(), 0);
    // No dialog is left as a child of the page once it has closed.
    QVERIFY(page.findChildren<QDialog *>().isEmpty());
}

void TestClassesPage::apply_to_all_makes_independent_copies()
{
    Project pr = sample_project();
    ClassesPage page(&pr);
    page.refresh();
    // Showing the page gives the grid its real geometry, which click_cell needs to find cell
    // centres.
    QVERIFY(show_at_size(&page));
    page.list->setCurrentRow(2);
    QSignalSpy edited(&page, &Page::edited);
    // Column 0, period 5 becomes the cell {0, 5} of the selected class.
    click_cell(page.grid, 0, 5);
    click_cell(page.grid, 0, 6);
    const CellSet closed{{0, 5}, {0, 6}};
    QCOMPARE(pr.classes[2].closed, closed);
    QCOMPARE(edited.count(), 2);

    QVERIFY(click_button(&page, QStringLiteral("Bu kapalı saatleri bütün sınıflara uygula")));
    // Applying to all classes is a single edit, and the selection stays on row 2.
    QCOMPARE(edited.count(), 3);
    QCOMPARE(page.list->currentRow(), 2);
    for (const SchoolClass &c : pr.classes)
        QCOMPARE(c.closed, closed);

    // Each class has a copy of its own: the grid edits only the class it shows.
    click_cell(page.grid, 1, 0);
    page.list->setCurrentRow(5);
    click_cell(page.grid, 0, 5);
    QCOMPARE(pr.classes[2].closed, (CellSet{{0, 5}, {0, 6}, {1, 0}}));
    // Class 5 received its own copy of {0, 5} and {0, 6}; the click turns {0, 5} off again and
    // leaves class 2 unchanged.
    QCOMPARE(pr.classes[5].closed, (CellSet{{0, 6}}));
    QCOMPARE(pr.classes[0].closed, closed);
}

void TestClassesPage::delete_class_data()
{
    QTest::addColumn<int>("classes");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("row_after");
    // Deleting row 4 of 12 keeps row 4 selected, now showing the class that followed; on the last
    // row, row 11, the selection moves back to 10.
    QTest::addRow("Evet: the next class moves in") << 12 << 4 << "Evet" << 4;
    QTest::addRow("Evet on the last row") << 12 << 11 << "Evet" << 10;
    QTest::addRow("Evet on the only class") << 1 << 0 << "Evet" << -1;
    QTest::addRow("Vazgeç") << 12 << 4 << "Vazgeç" << 4;
}

void TestClassesPage::delete_class()
{
    QFETCH(int, classes);
    QFETCH(int, row);
    QFETCH(QString, answer);
    QFETCH(int, row_after);
    Project pr = sample_project();
    // Removes classes from the end until `classes` remain.
    while (int(pr.classes.size()) > classes)
        pr.remove_class(pr.classes.back());
    // A copy, so its name and id can still be checked after the class is gone.
    const SchoolClass victim = pr.classes[std::size_t(row)];
    // One placement per lesson, so that the size check below shows the deleted lessons' placements
    // are removed with them.
    for (const Lesson &l : pr.lessons)
        pr.placements.append(Placement{l.id, 0, 0, 0, false});
    const std::size_t lessons = pr.lessons.size();
    // Read before deleting; empty when the victim is the last row.
    const QString next = row + 1 < classes ? pr.classes[std::size_t(row) + 1].name : QString();

    ClassesPage page(&pr);
    page.refresh();
    QVERIFY(show_at_size(&page));
    page.list->setCurrentRow(row);
    // Makes the grid hold the victim's closed set before the deletion.
    click_cell(page.grid, 0, 0);
    // Created after the page and installed only from here on, so only the delete question goes
    // through it.
    ScriptedPrompter prompter;
    prompter.answer(answer);
    QSignalSpy edited(&page, &Page::edited);
    QVERIFY(click_button(&page, QStringLiteral("Sınıfı sil")));

    QCOMPARE(prompter.shown.size(), 1);
    QCOMPARE(prompter.shown[0].title, QStringLiteral("Sınıfı sil"));
    QCOMPARE(prompter.last_text(), victim.name + " ve bu sınıfın bütün dersleri silinsin mi?");
    // Holds for both answers, including -1 when no class is left.
    QCOMPARE(page.list->currentRow(), row_after);
    if (answer == QStringLiteral("Vazgeç")) {
        QCOMPARE(edited.count(), 0);
        QCOMPARE(pr.lessons.size(), lessons);
        QCOMPARE(pr.classes[std::size_t(row)].name, victim.name);
        return;
    }
    QCOMPARE(edited.count(), 1);
    QCOMPARE(int(pr.classes.size()), classes - 1);
    QVERIFY(!pr.school_class(victim.id));
    for (const Lesson &l : pr.lessons)
        QVERIFY(l.class_id != victim.id);
    QCOMPARE(pr.placements.size(), pr.lessons.size());
    if (row_after < 0) {
        // With no class left, the details card is disabled and the name and grid are empty.
        QVERIFY(!page.right_card->isEnabled());
        QVERIFY(page.name->text().isEmpty());
        QVERIFY(page.grid->closed().empty());
    } else {
        QCOMPARE(page.name->text(), row + 1 < classes ? next : pr.classes.back().name);
        // Compares addresses: the grid must edit the surviving class's own set, not a copy.
        QCOMPARE(&page.grid->closed(), &pr.classes[std::size_t(row_after)].closed);
    }
}

void TestClassesPage::replaced_project()
{
    // The grid held the old project's class; after the switch a click edits nothing of it
    // (ASan catches a set that outlived its project).
    auto old = std::make_unique<Project>(sample_project());
    ClassesPage page(old.get());
    page.refresh();
    QVERIFY(show_at_size(&page));
    auto fresh = std::make_unique<Project>(one_class());
    // The project is switched before the old one is freed, and the grid is not refreshed yet.
    page.use_project(fresh.get());
    old.reset();
    click_cell(page.grid, 0, 0);
    // The click after the switch changes nothing in the new project until refresh connects the
    // grid to its first class.
    QVERIFY(fresh->classes[0].closed.empty());
    page.refresh();
    click_cell(page.grid, 0, 0);
    QCOMPARE(fresh->classes[0].closed, (CellSet{{0, 0}}));
}

QTEST_MAIN(TestClassesPage)
#include "test_classes_page.moc"
