// Step 6: owners and the week, the status card, hand edits with undo, and building in the
// worker thread (the real solver stopped early, or a scripted one where a test needs it).

#include "checker.h"
#include "gui_support.h"
#include "program_support.h"
#include "support.h"
#include "tools.h"

#include "ruriduziz/gui/grids/timetable_grid.h"
#include "ruriduziz/gui/pages/program_page.h"
#include "ruriduziz/gui/pages/status_card.h"
#include "ruriduziz/model/precheck.h"
#include "ruriduziz/sample/sample.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>

using namespace ruriduziz;
using namespace ruriduziz::testing;

namespace {

// two_classes() with three lessons: 10 (5-A Matematik 2+1, Ali Veli, in the Spor salonu) on
// Monday and Tuesday at the first period, 11 (6-B Fen Bilimleri 2, Ali Veli and Can Demir) on
// Wednesday from the fifth period, and 12 (5-A Fen Bilimleri 1, Ayşe Kaya) not placed.
Project placed()
{
    // The add_lesson arguments here are class, subject, teachers, hours, split and room, matching
    // the comment above. Lessons 10, 11 and 12 are the ids that the placements and the tests name.
    Project pr = two_classes();
    pr.add_lesson(2, 1, {3}, 3, QStringLiteral("2+1"), 5);
    pr.add_lesson(6, 7, {3, 8}, 2, QStringLiteral("2"));
    pr.add_lesson(2, 7, {4}, 1);
    // Placement fields read lesson id, block index, day, period and locked. Lesson 10 has block 0
    // on day 0 and block 1 on day 1 at period 0; lesson 11 has block 0 on day 2 at period 4.
    pr.placements.append(Placement{10, 0, 0, 0, false});
    pr.placements.append(Placement{10, 1, 1, 0, false});
    pr.placements.append(Placement{11, 0, 2, 4, false});
    return pr;
}

// Texts of the list's rows, from top to bottom.
QStringList lines(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// The tab button with this text, or null.
QAbstractButton *tab(ProgramPage &page, const QString &text)
{
    for (QAbstractButton *b : page.tab_group->buttons())
        if (b->text() == text)
            return b;
    return nullptr;
}

// Makes a row of the owner list current and shows it, as the list's signal would; a failure
// then comes straight from the page.
void show_row(ProgramPage &page, int row)
{
    {
        // The blocker keeps setCurrentRow from emitting, so _show_owner runs only once, here, and
        // any exception it throws reaches the caller.
        const QSignalBlocker quiet(page.owners);
        page.owners->setCurrentRow(row);
    }
    page._show_owner();
}

// Pixel centre of a cell. The column is the day's position among the days the grid shows, and the
// cell sizes cw and ch come from its geometry. Worked: day 0 and period 0 give left + 0.5·cw and
// top + 0.5·ch.
QPoint center(const TimetableGrid *grid, int day, int period)
{
    const auto g = grid->_geo();
    const auto col = std::find(g.days.begin(), g.days.end(), day) - g.days.begin();
    return QPoint(int(g.left + (double(col) + 0.5) * g.cw), int(g.top + (period + 0.5) * g.ch));
}

// A solver that keeps running until it is asked to stop, then places nothing.
Result until_stopped(const Project &, const Options &, const Progress &progress, const Stop &stop)
{
    // Checks stop between reports one millisecond apart, so a stop request ends it within about
    // that time.
    while (!stop()) {
        progress(0.1, QStringLiteral("Dersler yerleştiriliyor: 3 kaldı"));
        QThread::msleep(1);
    }
    return Result{};
}

// Start of the message after a build that placed every block.
const QString READY_HEAD = QStringLiteral("Program hazır (");

} // namespace

class TestProgramPage : public QObject
{
    Q_OBJECT

private slots:
    void owners_per_tab_data();
    void owners_per_tab();
    void no_owner_shows_an_empty_week();
    void selection_dropped_when_its_lesson_changes_data();
    void selection_dropped_when_its_lesson_changes();
    void status_text_data();
    void status_text();
    void clash_list_holds_sixty();
    void picking_an_unplaced_block();
    void forty_one_edits_forty_undos();
    void lock_and_unlock();
    void removing_a_block();
    void moves_data();
    void moves();
    void edits_of_blocks_that_are_gone_do_nothing();
    void menu_action_after_a_result_replaced_the_placements();
    void build_stopped_early();
    void precheck_errors_stop_data();
    void precheck_errors_stop();
    void warnings_and_rebuild_ask_data();
    void warnings_and_rebuild_ask();
    void progress_forwarded_only_on_change();
    void options_from_the_bar();
    void throwing_solver_shows_the_tail();
    void destroyed_during_a_build();
    void use_project_drops_derived_data();
    void damaged_lesson_fails_without_breaking_the_page();
    void pdf_of_the_shown_owner();
};

// tab is the button text, kind the letter the page and grid use, lines the owners in order, and
// label the text for the first owner. The hours count placed blocks only: 5-A shows 3 because
// lesson 12 is unplaced, and Ali Veli shows 3 + 2 = 5 from lessons 10 and 11.
void TestProgramPage::owners_per_tab_data()
{
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("label");
    QTest::addRow("classes") << "Sınıf"
                             << "c" << QStringList{"5-A", "6-B"}
                             << "5-A Sınıfı   ·   haftalık 3 saat";
    QTest::addRow("teachers") << "Öğretmen"
                              << "t" << QStringList{"Ali Veli", "Ayşe Kaya", "Can Demir"}
                              << "Ali Veli   ·   haftalık 5 saat";
    QTest::addRow("rooms") << "Derslik"
                           << "r" << QStringList{"Spor salonu", "Bilişim sınıfı"}
                           << "Spor salonu   ·   haftalık 3 saat";
}

void TestProgramPage::owners_per_tab()
{
    QFETCH(QString, tab);
    QFETCH(QString, kind);
    QFETCH(QStringList, lines);
    QFETCH(QString, label);
    Project pr = placed();
    ProgramPage page(&pr);
    page.refresh();
    // A later row and a pick are set first, so the tab click must reset both.
    page.owners->setCurrentRow(1);
    page.grid->select(BlockId{10, 1});
    ::tab(page, tab)->click();
    QVERIFY(::tab(page, tab)->isChecked());
    QCOMPARE(page.kind, kind);
    QCOMPARE(::lines(page.owners), lines);
    QCOMPARE(page.owners->currentRow(), 0);
    QCOMPARE(page.owner_label->text(), label);
    QCOMPARE(page.grid->kind(), kind);
    // The grid shows the first owner of the new kind, matched by id.
    QCOMPARE(page.grid->owner_id(), owners(pr, kind).front().id());
    // Every tab click, the one already on included, drops the pick.
    QVERIFY(!page.grid->selected());
}

// one_class() has no rooms, so the room tab leaves the page with no owner. The label is empty, the
// grid is empty with owner 0, and the PDF call shows no dialog.
void TestProgramPage::no_owner_shows_an_empty_week()
{
    ScriptedPrompter prompter;
    Project pr = one_class();
    ProgramPage page(&pr);
    page.refresh();
    tab(page, QStringLiteral("Derslik"))->click();
    QCOMPARE(page.owners->count(), 0);
    QCOMPARE(page.owner_label->text(), QString());
    QVERIFY(page.grid->items().empty());
    QCOMPARE(page.grid->owner_id(), 0);
    page._pdf_one();
    QVERIFY(prompter.dialogs.isEmpty());
}

// change names the edit; kept says whether the pick on lesson 10's block 1 survives the next
// refresh.
void TestProgramPage::selection_dropped_when_its_lesson_changes_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("kept");
    QTest::addRow("hours cut below the block") << "cut" << false;
    QTest::addRow("lesson removed") << "remove" << false;
    QTest::addRow("class removed") << "class" << false;
    QTest::addRow("another lesson changed") << "other" << true;
}

void TestProgramPage::selection_dropped_when_its_lesson_changes()
{
    // The lesson is changed on step 5 (or its class on step 2) while its block is picked.
    QFETCH(QString, change);
    QFETCH(bool, kept);
    Project pr = placed();
    ProgramPage page(&pr);
    page.refresh();
    page.grid->select(BlockId{10, 1});
    QVERIFY(page.grid->selected());
    if (change == QStringLiteral("cut")) {
        // Two hours split "2" leave lesson 10 with block 0 only, so the picked block 1 no longer
        // exists.
        pr.lesson(10)->hours = 2;
        pr.lesson(10)->split = QStringLiteral("2");
    } else if (change == QStringLiteral("remove")) {
        // Lesson 10 is the first record, so this removes it.
        pr.lessons.remove_at(0);
    } else if (change == QStringLiteral("class")) {
        // Removing 5-A, whose lesson 10 holds the pick, must drop the pick as well.
        pr.remove_class(*pr.school_class(2));
    } else {
        pr.lesson(11)->hours = 1;
        pr.lesson(11)->split = QStringLiteral("1");
    }
    page.refresh();
    QCOMPARE(bool(page.grid->selected()), kept);
    // The grid's options, the cells offered to the picked block, are cleared exactly when the pick
    // is.
    QCOMPARE(page.grid->options().empty(), !kept);
}

// school picks the project: "lessons" has a lesson with nothing placed, "none" has no lesson,
// "all" has every block placed, and "some" leaves 3 hours unplaced. Quality's second value is the
// window total and its third the count it is divided by, printed with one decimal and a comma.
// Worked: 5 and 2 give 2,5; 2 and 3 give 0,67, rounded to 0,7; 0 and 0 give 0,0.
void TestProgramPage::status_text_data()
{
    QTest::addColumn<QString>("school"); // "lessons": none placed; "none": no lesson
    QTest::addColumn<Quality>("q");
    QTest::addColumn<QString>("text");

    const QString ok_all = "<span style='color:#15803D'><b>✓ Bütün dersler yerleşti</b></span>";
    const QString ok_clash = "<span style='color:#15803D'>✓ Çakışma yok</span>";
    const QString ok_holes = "<span style='color:#15803D'>✓ Sınıflarda boş saat yok</span>";

    // Lessons exist but none is placed, so only the not-built line shows.
    QTest::addRow("nothing built") << "lessons" << Quality{} << "Henüz program oluşturulmadı.";
    QTest::addRow("no lessons") << "none" << Quality{}
                                << ok_all + "<br>" + ok_clash + "<br>" + ok_holes +
                                       "<br>Öğretmen penceresi: toplam 0 (kişi başı 0,0)";
    QTest::addRow("all placed, a comma decimal")
        << "all" << Quality{0, 5, 2, 0, 0, 0, {}}
        << ok_all + "<br>" + ok_clash + "<br>" + ok_holes +
               "<br>Öğretmen penceresi: toplam 5 (kişi başı 2,5)";
    QTest::addRow("rounded to one decimal")
        << "all" << Quality{0, 2, 3, 0, 0, 0, {}}
        << ok_all + "<br>" + ok_clash + "<br>" + ok_holes +
               "<br>Öğretmen penceresi: toplam 2 (kişi başı 0,7)";
    // 75 clash texts; the count printed comes from the list's size.
    QStringList clashes;
    for (int i = 0; i < 75; ++i)
        clashes << QStringLiteral("çakışma %1").arg(i);
    // Every non-zero value turns its line red or amber: 4 class gaps, 7 window hours over 3 giving
    // 2,3, 2 repeats on one day, 3 hours over a daily limit and 1 unmet free-day wish.
    QTest::addRow("everything wrong")
        << "some" << Quality{4, 7, 3, 2, 3, 1, clashes}
        << "<span style='color:#B91C1C'><b>3 saat ders yerleşmedi</b></span><br>"
           "<span style='color:#B91C1C'><b>75 çakışma var</b></span><br>"
           "<span style='color:#B45309'>Sınıflarda 4 ara boşluk</span><br>"
           "Öğretmen penceresi: toplam 7 (kişi başı 2,3)<br>"
           "<span style='color:#B45309'>Aynı derse aynı gün 2 kez daha konuldu</span><br>"
           "<span style='color:#B45309'>Karşılanamayan boş gün isteği: 1</span><br>"
           "<span style='color:#B45309'>Günlük sınırı aşan: 3 saat</span>";
    // Only the last value is non-zero, so the green lines stay and one amber line is added.
    QTest::addRow("one soft shortcoming")
        << "all" << Quality{0, 0, 1, 0, 0, 2, {}}
        << ok_all + "<br>" + ok_clash + "<br>" + ok_holes +
               "<br>Öğretmen penceresi: toplam 0 (kişi başı 0,0)"
               "<br><span style='color:#B45309'>Karşılanamayan boş gün isteği: 2</span>";
}

void TestProgramPage::status_text()
{
    QFETCH(QString, school);
    QFETCH(Quality, q);
    QFETCH(QString, text);
    Project pr = one_class();
    if (school != QStringLiteral("none")) {
        const Lesson &a = pr.add_lesson(2, 1, {3}, 3, QStringLiteral("2+1"));
        if (school == QStringLiteral("all")) {
            pr.placements.append(Placement{a.id, 0, 0, 0, false});
            pr.placements.append(Placement{a.id, 1, 1, 0, false});
        } else if (school == QStringLiteral("some")) {
            // Two blocks of 2 and 1 hours left, one other block placed.
            const Lesson &b = pr.add_lesson(2, 1, {3}, 1);
            pr.placements.append(Placement{b.id, 0, 0, 0, false});
        }
    }
    // The qualifier picks the free function, since the slot shares its name.
    QCOMPARE(ruriduziz::status_text(pr, q), text);
}

void TestProgramPage::clash_list_holds_sixty()
{
    // Two lessons of one class and teacher on the same 38 cells: 76 clash texts.
    Project pr = one_class();
    // Each lesson gets 38 one-hour blocks on the first 38 of the 40 cells, days 0 to 4 and periods
    // 0 to 7.
    const int a = pr.add_lesson(2, 1, {3}, 38).id;
    const int b = pr.add_lesson(2, 1, {3}, 38).id;
    for (int id : {a, b}) {
        pr.lesson(id)->split = QStringLiteral("1");
        int i = 0;
        for (int d = 0; d < 5; ++d)
            for (int p = 0; p < 8 && i < 38; ++p, ++i)
                pr.placements.append(Placement{id, i, d, p, false});
        // The split is then set to 38 ones joined by '+', one block for each placement.
        pr.lesson(id)->split = QString(QStringLiteral("1+")).repeated(37) + QStringLiteral("1");
    }
    ProgramPage page(&pr);
    page.refresh();
    // Each of the 38 shared cells gives two texts, 76 in all. The list shows 60, while the status
    // counts all 76.
    QCOMPARE(page.clash_list->count(), 60);
    QVERIFY(!page.clash_list->isHidden());
    QVERIFY(page.status->text().contains(QStringLiteral("<b>76 çakışma var</b>")));
    // Nothing is unplaced, so the unplaced list and its label are hidden.
    QVERIFY(page.left_list->isHidden());
    QVERIFY(page.left_label->isHidden());
}

// The unplaced list holds the project's unplaced blocks, not only the shown owner's. Can Demir's
// row still lists lesson 12, which belongs to Ayşe Kaya.
void TestProgramPage::picking_an_unplaced_block()
{
    Project pr = placed();
    ProgramPage page(&pr);
    page.refresh();
    tab(page, QStringLiteral("Öğretmen"))->click();
    page.owners->setCurrentRow(2);
    QCOMPARE(lines(page.left_list), QStringList{"5-A · Fen Bilimleri (1 saat)"});
    QVERIFY(page.status->text().startsWith(
        QStringLiteral("<span style='color:#B91C1C'><b>1 saat ders yerleşmedi</b></span>")));
    // Picking the block switches to the class tab and to the block's class, 5-A at row 0, and
    // selects block 0 of lesson 12.
    page._pick_unplaced(page.left_list->item(0));
    QVERIFY(tab(page, QStringLiteral("Sınıf"))->isChecked());
    QVERIFY(!tab(page, QStringLiteral("Öğretmen"))->isChecked());
    QCOMPARE(page.kind, QStringLiteral("c"));
    QCOMPARE(lines(page.owners), (QStringList{"5-A", "6-B"}));
    QCOMPARE(page.owners->currentRow(), 0);
    QCOMPARE(page.grid->selected(), (std::optional<BlockId>(BlockId{12, 0})));
    QCOMPARE(page.msg->text(),
             QStringLiteral("Yeşil saatlerden birine tıklayarak dersi yerleştirin."));
    // An unplaced block is offered free hours only.
    for (const auto &[cell, option] : page.grid->options())
        QVERIFY(option.status != SWAP);
    // Cell (0,0) is blocked because lesson 10 already fills it for 5-A; (0,2) is free.
    QCOMPARE(page.grid->options().at(Cell{0, 0}).status, BLOCKED);
    QCOMPARE(page.grid->options().at(Cell{0, 2}).status, FREE);

    // Placing it by hand empties the list.
    QSignalSpy edited(&page, &Page::edited);
    // The moved signal carries lesson, block, day and period. Day 0 and period 2 are reported as
    // Monday's third hour, since periods are counted from 1 in the message.
    emit page.grid->moved(12, 0, 0, 2);
    QCOMPARE(edited.count(), 1);
    QVERIFY(page.left_list->isHidden());
    QVERIFY(page.left_label->isHidden());
    QVERIFY(page.status->text().startsWith(
        QStringLiteral("<span style='color:#15803D'><b>✓ Bütün dersler yerleşti</b></span>")));
    QCOMPARE(page.msg->text(),
             QStringLiteral("Ders Pazartesi 3. saate alındı. Geri almak için Ctrl+Z."));
}

// The lock toggles alternate between blocks 0 and 1 of lesson 10. The undo stack keeps only the
// last 40 of the 41 edits, so 40 undos end at the state after the first edit, with block 0 locked.
void TestProgramPage::forty_one_edits_forty_undos()
{
    Project pr = placed();
    ProgramPage page(&pr);
    page.refresh();
    QSignalSpy edited(&page, &Page::edited);
    RecordList<Placement> after_first;
    for (int i = 0; i < 41; ++i) {
        page._toggle_lock(10, i % 2);
        if (i == 0)
            after_first = pr.placements;
    }
    QCOMPARE(page.undo_stack.size(), 40);
    for (int i = 0; i < 40; ++i)
        page.undo_btn->click();
    QCOMPARE(pr.placements, after_first);
    QVERIFY(pr.placements[0].locked);
    // Each of the 41 edits and 40 undos emits edited once, 81 in all.
    QCOMPARE(edited.count(), 81);
    const QString message = page.msg->text();
    // Undo on an empty stack emits nothing and leaves the message as it was.
    page.undo();
    QCOMPARE(edited.count(), 81);
    QCOMPARE(pr.placements, after_first);
    QCOMPARE(page.msg->text(), message);
}

void TestProgramPage::lock_and_unlock()
{
    Project pr = placed();
    const RecordList<Placement> before = pr.placements;
    ProgramPage page(&pr);
    page.refresh();
    page._toggle_lock(10, 1);
    QVERIFY(pr.placements[1].locked);
    QCOMPARE(page.msg->text(),
             QStringLiteral("Ders kilitlendi: programı yeniden oluştursanız da yerinde kalır."));
    page._toggle_lock(10, 1);
    QVERIFY(!pr.placements[1].locked);
    QCOMPARE(page.msg->text(), QStringLiteral("Kilit açıldı."));
    // Each toggle pushes its own undo entry.
    QCOMPARE(page.undo_stack.size(), 2);
    // Ctrl+Z, as the user presses it.
    page.show();
    // The Ctrl+Z shortcut only reaches the page once the page is shown and active.
    QVERIFY(QTest::qWaitForWindowActive(&page));
    QTest::keyClick(&page, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(pr.placements[1].locked);
    QTest::keyClick(&page, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(pr.placements, before);
}

void TestProgramPage::removing_a_block()
{
    Project pr = placed();
    // Block 0 is locked, so the undo below must bring the lock back too.
    pr.placements[0].locked = true;
    const RecordList<Placement> before = pr.placements;
    ProgramPage page(&pr);
    page.refresh();
    page.grid->select(BlockId{10, 1});
    page.msg->setText(QStringLiteral("önceki"));
    // Removing block 0 leaves two placements, the first now being lesson 10's unlocked block 1.
    // Its two hours join the unplaced list ahead of lesson 12, for 3 hours unplaced in all.
    emit page.grid->removeRequested(10, 0);
    QCOMPARE(pr.placements.size(), std::size_t(2));
    QVERIFY(!pr.placements[0].locked && pr.placements[0].index == 1);
    QCOMPARE(lines(page.left_list),
             (QStringList{"5-A · Matematik (2 saat)", "5-A · Fen Bilimleri (1 saat)"}));
    QVERIFY(page.status->text().startsWith(
        QStringLiteral("<span style='color:#B91C1C'><b>3 saat ders yerleşmedi</b></span>")));
    // The pick is dropped and the message is not replaced. 5-A's label falls to the 1 hour still
    // placed.
    QVERIFY(!page.grid->selected());
    QCOMPARE(page.msg->text(), QStringLiteral("önceki"));
    QCOMPARE(page.owner_label->text(), QStringLiteral("5-A Sınıfı   ·   haftalık 1 saat"));
    page.undo();
    QCOMPARE(pr.placements, before);
    QCOMPARE(lines(page.left_list), QStringList{"5-A · Fen Bilimleri (1 saat)"});
}

// index is lesson 10's block, and day and period are the target. An empty message means the page
// refuses the move.
void TestProgramPage::moves_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("period");
    QTest::addColumn<QString>("message"); // empty: refused
    QTest::addRow("to Wednesday's third hour")
        << 1 << 2 << 2 << "Ders Çarşamba 3. saate alındı. Geri almak için Ctrl+Z.";
    QTest::addRow("to the last hour of Thursday")
        << 1 << 3 << 7 << "Ders Perşembe 8. saate alındı. Geri almak için Ctrl+Z.";
    QTest::addRow("swap with the same length")
        << 0 << 1 << 0 << "Ders Salı 1. saate alındı. Geri almak için Ctrl+Z.";
    // Ali Veli's lesson 11 holds Wednesday periods 4 and 5, so block 1 cannot go to period 5.
    QTest::addRow("teacher busy: refused") << 1 << 2 << 5 << "";
    // Block 0 is two hours long, so it cannot start at period 7, the last of eight. The one-hour
    // block 1 fits there.
    QTest::addRow("past the day's end: refused") << 0 << 3 << 7 << "";
}

void TestProgramPage::moves()
{
    QFETCH(int, index);
    QFETCH(int, day);
    QFETCH(int, period);
    QFETCH(QString, message);
    Project pr = placed();
    // For the swap row, lesson 10 has 4 hours in two blocks of 2. Its block 1 moves to Tuesday
    // period 2, and lesson 12 is placed on day 4.
    if (index == 0 && day == 1) {
        // A second block of two hours on Tuesday: lesson 10's first block swaps with it.
        pr.lesson(10)->hours = 4;
        pr.lesson(10)->split = QStringLiteral("2+2");
        pr.placements[1].period = 2;
        pr.placements.append(Placement{12, 0, 4, 0, false});
    }
    const RecordList<Placement> before = pr.placements;
    ProgramPage page(&pr);
    page.refresh();
    QSignalSpy edited(&page, &Page::edited);
    // _moved is what the grid's moved signal reaches, so calling it directly skips the drag.
    page._moved(10, index, day, period);
    // A refused move changes nothing and records nothing.
    if (message.isEmpty()) {
        QCOMPARE(pr.placements, before);
        QCOMPARE(page.undo_stack.size(), 0);
        QCOMPARE(edited.count(), 0);
        return;
    }
    QCOMPARE(page.msg->text(), message);
    QCOMPARE(page.undo_stack.size(), 1);
    QCOMPARE(edited.count(), 1);
    const Placement *moved = find_placement(pr, 10, index);
    QCOMPARE(moved->day, day);
    QCOMPARE(moved->period, period);
    // One undo restores the placements as they were before the move.
    page.undo();
    QCOMPARE(pr.placements, before);
}

// Each call names a lesson or block that has no placement. All four are ignored, with no edit and
// no undo entry.
void TestProgramPage::edits_of_blocks_that_are_gone_do_nothing()
{
    Project pr = placed();
    ProgramPage page(&pr);
    page.refresh();
    QSignalSpy edited(&page, &Page::edited);
    page._toggle_lock(12, 0); // no placement
    page._remove(10, 5);      // no such block
    page._moved(99, 0, 0, 0); // no such lesson
    page._moved(10, 7, 0, 0); // no such block index
    QCOMPARE(edited.count(), 0);
    QCOMPARE(page.undo_stack.size(), 0);
}

void TestProgramPage::menu_action_after_a_result_replaced_the_placements()
{
    // The context menu of a block is open when a build's result arrives and replaces every
    // placement; the user then chooses "Bu saate kilitle". The block the menu was opened on
    // is gone, so nothing happens (and nothing reads a destroyed placement).
    ScriptedPrompter prompter;
    // Placements exist, so the build first asks whether to rebuild, and the answer is yes.
    prompter.answer(QStringLiteral("Evet")); // "Yeniden oluştur"
    Project pr = placed();
    ProgramPage page(&pr);
    std::atomic<bool> release{false};
    // The solver waits for release, then returns a single placement of lesson 11 on day 4. That
    // placement replaces every placement in the project.
    page.solve_function = [&](const Project &, const Options &, const Progress &, const Stop &) {
        while (!release)
            QThread::msleep(1);
        Result res;
        res.placements = {Placement{11, 0, 4, 0, false}};
        return res;
    };
    // The window must be shown and sized for the right click to open the block's menu.
    page.resize(1200, 700);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.refresh();
    QSignalSpy busy(&page, &ProgramPage::busy);
    page.go->click();
    QCOMPARE(busy.count(), 1);
    bool acted = false;
    // The menu's event loop blocks mouseClick, so a timer polling for the open popup does the work
    // while the menu is shown.
    auto *timer = new QTimer(&page);
    timer->setInterval(10);
    connect(timer, &QTimer::timeout, &page, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        timer->stop();
        release = true;
        // QTRY_COMPARE spins events inside the menu's loop, so the build finishes and its result
        // is taken over.
        QTRY_COMPARE(busy.count(), 2); // the result is taken over while the menu shows
        QCOMPARE(pr.placements.size(), std::size_t(1));
        // The menu's block, lesson 10 on Monday's first hour, no longer exists, so locking changes
        // nothing.
        for (QAction *a : menu->actions())
            if (a->text() == QStringLiteral("Bu saate kilitle"))
                a->trigger();
        menu->close();
        acted = true;
    });
    timer->start();
    QTest::mouseClick(page.grid, Qt::RightButton, {}, center(page.grid, 0, 0));
    QTRY_VERIFY(acted);
    QCOMPARE(pr.placements.size(), std::size_t(1));
    QVERIFY(!pr.placements[0].locked);
    // Only the entry pushed when the build started remains.
    QCOMPARE(page.undo_stack.size(), 1); // the build's own
}

void TestProgramPage::build_stopped_early()
{
    ScriptedPrompter prompter;
    // The sample project passes precheck, so the build starts without a question.
    Project pr = sample_project();
    QCOMPARE(precheck(pr), Check{});
    ProgramPage page(&pr);
    page.refresh();
    QVERIFY(page.status->text() == QStringLiteral("Henüz program oluşturulmadı."));
    QSignalSpy busy(&page, &ProgramPage::busy);
    QSignalSpy edited(&page, &Page::edited);
    // Speed index 0 is the shortest build, 15 seconds according to the options test.
    page.speed->setCurrentIndex(0);
    page.go->click();
    QVERIFY(prompter.shown.isEmpty());
    QCOMPARE(busy.count(), 1);
    QCOMPARE(busy[0][0].toBool(), true);
    QVERIFY(page.is_busy());
    QVERIFY(page.go->isHidden());
    QVERIFY(!page.stop_btn->isHidden());
    QVERIFY(!page.progress->isHidden());
    // Starting a build pushes one undo entry, the week before it. Undo is ignored while the worker
    // runs.
    QCOMPARE(page.undo_stack.size(), 1);
    // Undo does nothing while the build runs.
    page.undo();
    QCOMPARE(page.undo_stack.size(), 1);

    page.stop_btn->click();
    // The second click must start no second stop and no second finish, so busy reaches exactly 2.
    page.stop_btn->click(); // twice is once
    QTRY_COMPARE_WITH_TIMEOUT(busy.count(), 2, 20000);
    QCOMPARE(busy[1][0].toBool(), false);
    QVERIFY(!page.is_busy());
    QVERIFY(!page.go->isHidden());
    QVERIFY(page.stop_btn->isHidden());
    QVERIFY(page.progress->isHidden());
    // Taking over the result counts as one edit.
    QCOMPARE(edited.count(), 1);
    QVERIFY(!pr.placements.empty());
    const int unplaced = int(pr.unplaced().size());
    const QString text = page.msg->text();
    // The message depends on whether the early stop left any blocks unplaced. If it did, the
    // message names their count.
    if (unplaced == 0)
        QVERIFY2(text.startsWith(READY_HEAD), qPrintable(text));
    else
        QCOMPARE(text, QString::number(unplaced) +
                           " ders parçası yerleşmedi. Sağdaki listeden seçip elle "
                           "yerleştirebilir ya da öğretmen ve sınıfların kapalı saatlerini "
                           "azaltıp yeniden deneyebilirsiniz.");
    QVERIFY(page.status->text().contains(QStringLiteral("Öğretmen penceresi")));
    // Whatever was placed breaks none of the rules that check_timetable tests.
    QVERIFY(check_timetable(pr, {pr.placements.begin(), pr.placements.end()}).isEmpty());

    // Undo brings back the week from before the build: empty.
    page.undo();
    QVERIFY(pr.placements.empty());
    QCOMPARE(page.status->text(), QStringLiteral("Henüz program oluşturulmadı."));
}

// orphans is the number of lessons whose subject the school lacks. With 0 orphans, the absence of
// lessons is itself the one error.
void TestProgramPage::precheck_errors_stop_data()
{
    QTest::addColumn<int>("orphans"); // 0: no lessons at all
    QTest::addRow("no lessons") << 0;
    QTest::addRow("twenty errors, fifteen shown") << 20;
}

void TestProgramPage::precheck_errors_stop()
{
    QFETCH(int, orphans);
    ScriptedPrompter prompter;
    Project pr = one_class();
    for (int i = 0; i < orphans; ++i)
        pr.add_lesson(2, 900 + i, {3}, 1); // a subject the school does not have
    const Check check = precheck(pr);
    QCOMPARE(check.errors.size(), orphans ? orphans : 1);
    ProgramPage page(&pr);
    page.refresh();
    QSignalSpy busy(&page, &ProgramPage::busy);
    page.go->click();
    QCOMPARE(prompter.shown.size(), 1);
    QCOMPARE(prompter.shown[0].icon, QMessageBox::Warning);
    QCOMPARE(prompter.shown[0].title, QStringLiteral("Önce bunları düzeltin"));
    // The box lists at most the first 15 errors, each after a bullet, so 20 errors show 15
    // bullets.
    QCOMPARE(prompter.last_text(), QStringLiteral("Program şu haliyle oluşturulamaz:\n\n• ") +
                                       check.errors.mid(0, 15).join(QStringLiteral("\n• ")));
    QCOMPARE(prompter.last_text().count(QStringLiteral("•")),
             std::min(15, int(check.errors.size())));
    // No build starts and nothing is pushed.
    QCOMPARE(busy.count(), 0);
    QCOMPARE(page.undo_stack.size(), 0);
}

// titles are the questions in the order shown, and answers are scripted replies. When no reply is
// scripted the box is closed, and the build does not start.
void TestProgramPage::warnings_and_rebuild_ask_data()
{
    QTest::addColumn<bool>("warning");    // a lesson without a teacher
    QTest::addColumn<bool>("placements"); // something is placed already
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<bool>("builds");
    QTest::addRow("no question") << false << false << QStringList{} << QStringList{} << true;
    QTest::addRow("warning declined")
        << true << false << QStringList{"Vazgeç"} << QStringList{"Dikkat"} << false;
    QTest::addRow("warning closed")
        << true << false << QStringList{} << QStringList{"Dikkat"} << false;
    QTest::addRow("warning accepted")
        << true << false << QStringList{"Evet"} << QStringList{"Dikkat"} << true;
    QTest::addRow("rebuild declined")
        << false << true << QStringList{"Vazgeç"} << QStringList{"Yeniden oluştur"} << false;
    QTest::addRow("both accepted") << true << true << QStringList{"Evet", "Evet"}
                                   << QStringList{"Dikkat", "Yeniden oluştur"} << true;
}

void TestProgramPage::warnings_and_rebuild_ask()
{
    QFETCH(bool, warning);
    QFETCH(bool, placements);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, titles);
    QFETCH(bool, builds);
    ScriptedPrompter prompter;
    prompter.answers = answers;
    Project pr = one_class();
    // An empty teacher list is what triggers the warning.
    const Lesson &ls = pr.add_lesson(2, 1, warning ? std::vector<int>{} : std::vector<int>{3}, 2);
    if (placements)
        pr.placements.append(Placement{ls.id, 0, 0, 0, false});
    const RecordList<Placement> before = pr.placements;
    ProgramPage page(&pr);
    // A solver returning an empty result, so a build ends at once with no placements.
    page.solve_function = [](const Project &, const Options &, const Progress &, const Stop &) {
        return Result{};
    };
    page.refresh();
    QSignalSpy busy(&page, &ProgramPage::busy);
    page.go->click();
    QStringList shown;
    for (const Prompt &p : prompter.shown)
        shown << p.title;
    QCOMPARE(shown, titles);
    if (warning)
        QCOMPARE(prompter.shown[0].text, QStringLiteral("Şunlara bakmak isteyebilirsiniz:\n\n• ") +
                                             precheck(pr).warnings.join(QStringLiteral("\n• ")) +
                                             QStringLiteral("\n\nYine de devam edilsin mi?"));
    if (placements)
        QCOMPARE(prompter.shown.back().text,
                 QStringLiteral("Mevcut program değişecek. Kilitlediğiniz dersler yerinde kalır. "
                                "Devam edilsin mi?"));
    if (!builds) {
        QCOMPARE(busy.count(), 0);
        QCOMPARE(page.undo_stack.size(), 0);
        QCOMPARE(pr.placements, before);
        return;
    }
    // Busy is reported twice, for start and finish. The empty result replaces what was placed, and
    // the ready message gives 0 seconds.
    QTRY_COMPARE(busy.count(), 2);
    QVERIFY(pr.placements.empty());
    QCOMPARE(page.msg->text(), QStringLiteral("Program hazır (0 sn). Bir dersi taşımak için "
                                              "üzerine tıklayın ya da sürükleyin."));
}

// Worker::run is called directly, in this thread, so every report arrives before run returns. A
// repeated 0.25 is dropped, and so is 0.2504 after 0.25. 0.251, a thousandth higher, passes, and
// so does the same 0.251 with a new text.
void TestProgramPage::progress_forwarded_only_on_change()
{
    QList<std::pair<double, QString>> reports = {{0.25, "a"},   {0.25, "a"},  {0.2504, "a"},
                                                 {0.251, "a"},  {0.251, "b"}, {0.9999, "b"},
                                                 {1.0, "Bitti"}};
    Worker worker(Project{}, Options{},
                  [&](const Project &, const Options &, const Progress &progress, const Stop &) {
                      for (const auto &[f, t] : reports)
                          progress(f, t);
                      return Result{};
                  });
    QSignalSpy spy(&worker, &Worker::progress);
    QSignalSpy finished(&worker, &Worker::finished);
    worker.run();
    QStringList seen;
    for (const auto &args : spy)
        seen << QStringLiteral("%1 %2").arg(args[0].toDouble()).arg(args[1].toString());
    QCOMPARE(seen, (QStringList{"0.25 a", "0.251 a", "0.251 b", "0.9999 b", "1 Bitti"}));
    QCOMPARE(finished.count(), 1);

    // The page shows the per-mille value, cut toward zero, and the text with three dots.
    Project pr = one_class();
    ProgramPage page(&pr);
    // The page shows the fraction in thousandths, cut toward zero: 0.25 gives 250, 0.9999 gives
    // 999 and 1.0 gives 1000. The last text is shown with "..." added.
    for (const auto &[f, t] : reports) {
        page._progress(f, t);
        if (f == 0.25)
            QCOMPARE(page.progress->value(), 250);
        if (f == 0.9999)
            QCOMPARE(page.progress->value(), 999);
    }
    QCOMPARE(page.progress->value(), 1000);
    QCOMPARE(page.msg->text(), QStringLiteral("Bitti..."));
}

void TestProgramPage::options_from_the_bar()
{
    ScriptedPrompter prompter;
    Project pr = one_class();
    pr.add_lesson(2, 1, {3}, 2);
    ProgramPage page(&pr);
    std::optional<Options> got;
    bool copy = false;
    // Records the options, and whether the solver got a separate copy equal to the project rather
    // than the project itself.
    page.solve_function = [&](const Project &p, const Options &o, const Progress &, const Stop &) {
        got = o;
        copy = &p != &pr && p == pr;
        return Result{};
    };
    page.refresh();
    page.speed->setCurrentIndex(0);
    page.morn->setChecked(false);
    page.go->click();
    QTRY_VERIFY(!page.is_busy());
    QVERIFY(got);
    // Speed index 0 gives 15 seconds. Gap reduction stays on by default, the unticked morn box
    // turns morning off, and no seed is set.
    QCOMPARE(got->seconds, 15.0);
    QVERIFY(got->reduce_gaps);
    QVERIFY(!got->morning);
    QVERIFY(!got->seed);
    QVERIFY(copy);
    // Item 2 reads "Özenli (2 dk)" and carries 120 seconds as its data.
    QCOMPARE(page.speed->itemText(2), QStringLiteral("Özenli (2 dk)"));
    QCOMPARE(page.speed->itemData(2).toInt(), 120);
}

void TestProgramPage::throwing_solver_shows_the_tail()
{
    ScriptedPrompter prompter;
    Project pr = one_class();
    pr.add_lesson(2, 1, {3}, 2);
    ProgramPage page(&pr);
    // Reports progress once, then throws a 2003-character message.
    page.solve_function = [](const Project &, const Options &, const Progress &progress,
                             const Stop &) -> Result {
        progress(0.5, QStringLiteral("Program iyileştiriliyor"));
        throw Error(QString(2000, QLatin1Char('x')) + QStringLiteral("SON"));
    };
    page.refresh();
    QSignalSpy busy(&page, &ProgramPage::busy);
    QSignalSpy edited(&page, &Page::edited);
    page.go->click();
    QTRY_COMPARE(busy.count(), 2);
    QCOMPARE(prompter.shown.size(), 1);
    QCOMPARE(prompter.shown[0].icon, QMessageBox::Critical);
    QCOMPARE(prompter.shown[0].title, QStringLiteral("Hata"));
    const QString report = QStringLiteral("ruriduziz::Error: ") + QString(2000, QLatin1Char('x')) +
                           QStringLiteral("SON");
    // The error type's name and ": " come before the message. The box keeps only the last 1500
    // characters, so "SON" survives while the start is cut.
    QCOMPARE(prompter.last_text(),
             QStringLiteral("Program oluşturulurken bir sorun çıktı.\n\n") + report.right(1500));
    QVERIFY(!page.go->isHidden());
    QVERIFY(pr.placements.empty());
    QCOMPARE(edited.count(), 0);
    // The last progress text stays, with "..." added. Placements are untouched, no edit is
    // counted, and the entry pushed at start remains.
    QCOMPARE(page.msg->text(), QStringLiteral("Program iyileştiriliyor..."));
    QCOMPARE(page.undo_stack.size(), 1);
}

// The solver runs until it is asked to stop.
void TestProgramPage::destroyed_during_a_build()
{
    ScriptedPrompter prompter;
    Project pr = one_class();
    pr.add_lesson(2, 1, {3}, 2);
    auto page = std::make_unique<ProgramPage>(&pr);
    std::atomic<bool> running{false};
    std::atomic<bool> stopped{false};
    page->solve_function = [&](const Project &p, const Options &o, const Progress &progress,
                               const Stop &stop) {
        running = true;
        Result res = until_stopped(p, o, progress, stop);
        stopped = true;
        return res;
    };
    page->refresh();
    page->go->click();
    QTRY_VERIFY(running);
    QTest::qWait(20); // let progress reports queue up for the page
    // Destroying the page must ask the worker to stop and wait for it, since stopped is already
    // true once reset returns.
    page.reset();
    QVERIFY(stopped);
    QCoreApplication::processEvents(); // nothing queued may reach the destroyed page
    QVERIFY(pr.placements.empty());
}

// use_project drops everything derived from the old project: the board, the pick, the grid's items
// and the undo stack.
void TestProgramPage::use_project_drops_derived_data()
{
    Project pr = placed();
    ProgramPage page(&pr);
    page.refresh();
    page.grid->select(BlockId{10, 1});
    page._toggle_lock(10, 0);
    QCOMPARE(page.undo_stack.size(), 1);
    {
        auto next = std::make_unique<Project>(one_class());
        page.use_project(next.get());
        // Overwriting the old project shows that nothing is read from it afterwards.
        pr = Project{}; // the old project's records are gone
        QVERIFY(!page.board);
        QVERIFY(!page.grid->selected());
        QVERIFY(page.grid->items().empty());
        QCOMPARE(page.undo_stack.size(), 0);
        page.undo(); // nothing to undo
        page.refresh();
        QCOMPARE(lines(page.owners), QStringList{"5-A"});
        // The page points back at pr before next is destroyed at the end of the scope, so it never
        // holds a freed project.
        page.use_project(&pr);
    }
}

void TestProgramPage::damaged_lesson_fails_without_breaking_the_page()
{
    // A hand-edited file: a placed lesson of 5-A names a subject the school does not have.
    // Showing that week fails (the window's boundary reports it); the page stays usable.
    Project pr = placed();
    // Subject 99 is not a subject of the school.
    pr.lesson(10)->subject_id = 99;
    ProgramPage page(&pr);
    page.resize(1100, 700);
    // refresh throws, yet it leaves the grid empty and drawable, and the status and the unplaced
    // list are still brought up to date.
    QVERIFY_THROWS_EXCEPTION(Error, page.refresh());
    QVERIFY(page.grid->items().empty());
    QVERIFY(!page.grid->grab().isNull());
    QVERIFY(page.status->text().contains(QStringLiteral("1 saat ders yerleşmedi")));
    QCOMPARE(lines(page.left_list), QStringList{"5-A · Fen Bilimleri (1 saat)"});
    // 6-B's week has nothing damaged; edits and undo go on there.
    show_row(page, 1);
    // 6-B's row shows its one block of lesson 11, and locking with undo works there.
    QCOMPARE(page.grid->items().size(), std::size_t(1));
    page._toggle_lock(11, 0);
    QVERIFY(pr.placements[2].locked);
    page.undo();
    QVERIFY(!pr.placements[2].locked);
    // Back on 5-A, with placements replaced under a grid that failed to show them.
    page._toggle_lock(11, 0);
    // Locking lesson 11's block changes the placements while 6-B is shown. Showing 5-A then
    // throws, and so does the undo that follows; the grid ends empty each time.
    QVERIFY_THROWS_EXCEPTION(Error, show_row(page, 0));
    QVERIFY_THROWS_EXCEPTION(Error, page.undo());
    QVERIFY(page.grid->items().empty());
    QVERIFY(!page.grid->grab().isNull());
    // The first room holds the damaged lesson too; the second one shows.
    QVERIFY_THROWS_EXCEPTION(Error, page._set_kind(QStringLiteral("r")));
    // Switching to rooms throws on the first room, which holds lesson 10, and the label stays
    // empty. Row 1 then shows Bilişim sınıfı with 0 hours.
    QCOMPARE(page.owner_label->text(), QString());
    show_row(page, 1);
    QCOMPARE(page.owner_label->text(), QStringLiteral("Bilişim sınıfı   ·   haftalık 0 saat"));
}

// 5-A is renamed "5/A". The first dialog is answered with an empty path, taken as a cancel, so
// nothing opens.
void TestProgramPage::pdf_of_the_shown_owner()
{
    TemporaryHome home;
    ScriptedPrompter prompter;
    UrlCatcher urls;
    QTemporaryDir dir;
    Project pr = placed();
    pr.school_class(2)->name = QStringLiteral("5/A");
    ProgramPage page(&pr);
    page.refresh();
    const QString target = dir.filePath(QStringLiteral("5-A haftası.pdf"));
    prompter.files << QString() << target; // the first dialog is cancelled
    page._pdf_one();
    QVERIFY(urls.opened.isEmpty());
    page._pdf_one();
    const QString folder = QDir(home.documents()).filePath(QStringLiteral("Tefra Ders Programı"));
    // The proposed name is the shown owner's name, cleaned the same way as a school name: "5/A"
    // becomes "5-A.pdf" in the documents folder.
    QCOMPARE(prompter.dialogs.back(),
             QStringLiteral("save ") + folder + QStringLiteral("/5-A.pdf"));
    QCOMPARE(urls.opened, QList<QUrl>{QUrl::fromLocalFile(target)});
    READ(pages, pdf_pages(target));
    // One owner gives one page, and that page's text keeps the real name "5/A".
    QCOMPARE(*pages, 1);
    READ(text, pdf_text(target));
    QVERIFY(text->front().contains(QStringLiteral("5/A Sınıfı")));
}

// QTEST_MAIN builds a main that creates the application object and runs each private slot.
QTEST_MAIN(TestProgramPage)
#include "test_program_page.moc"
