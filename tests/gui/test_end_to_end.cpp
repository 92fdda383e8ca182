// The whole road of a timetable, driven through the real window as a user would: the sample
// school, step 6, a build stopped early, a block moved by hand and the move undone, then step 7
// writing the PDF and the workbook, which are read back.

#include "gui_support.h"
#include "program_support.h"
#include "tools.h"
#include "window_support.h"

#include "ruriduziz/gui/app/main_window.h"
#include "ruriduziz/gui/grids/timetable_grid.h"
#include "ruriduziz/gui/pages/program_page.h"

#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

using namespace ruriduziz;
using namespace ruriduziz::testing;

namespace {

QPushButton *find_button(QWidget *in, const QString &text)
{
    for (auto *b : in->findChildren<QPushButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

QPoint center(const TimetableGrid *grid, Cell cell)
{
    const auto g = grid->_geo();
    const auto col = std::find(g.days.begin(), g.days.end(), cell.day) - g.days.begin();
    return QPoint(int(g.left + (double(col) + 0.5) * g.cw),
                  int(g.top + (cell.period + 0.5) * g.ch));
}

} // namespace

class TestEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void init() { fresh_settings(); }
    void sample_built_moved_undone_and_printed();
    void closed_and_destroyed_during_a_build();
};

void TestEndToEnd::sample_built_moved_undone_and_printed()
{
    TemporaryHome home;
    ScriptedPrompter prompter;
    UrlCatcher urls;
    QTemporaryDir out;
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::qWait(20); // the restore step at start

    // The sample school, then step 6.
    QTest::mouseClick(find_button(w.sidebar(), QStringLiteral("Örnek okulu aç")), Qt::LeftButton);
    QCOMPARE(w.project()->school.name, QStringLiteral("Örnek Ortaokulu"));
    QTest::mouseClick(w.step_button(5), Qt::LeftButton);
    auto *page = qobject_cast<ProgramPage *>(w.page(5));
    QVERIFY(page && page->isVisible());
    QCOMPARE(page->status->text(), QStringLiteral("Henüz program oluşturulmadı."));

    // Build, and stop it straight away: the sidebar rests meanwhile.
    QTest::mouseClick(page->go, Qt::LeftButton);
    QVERIFY(w.is_busy());
    QVERIFY(!w.sidebar()->isEnabled());
    QVERIFY(page->stop_btn->isVisible());
    QTest::mouseClick(page->stop_btn, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(w.sidebar()->isEnabled(), 20000);
    QVERIFY(!w.is_busy());
    QVERIFY(page->go->isVisible());
    QVERIFY(!w.project()->placements.empty());
    QVERIFY(w.windowTitle().startsWith(QLatin1Char('*')));
    QVERIFY(prompter.shown.isEmpty());

    // Pick a block of the first class's week and click a hour where it may go: the sample's
    // classes have full weeks, so that is a swap with a block of the same length.
    TimetableGrid *grid = page->grid;
    const Item *block = nullptr;
    std::optional<Cell> to;
    for (const Item &it : grid->items()) {
        if (it.placement->locked)
            continue;
        for (int d : w.project()->active_days())
            for (int p = 0; p < w.project()->school.periods && !to; ++p)
                if (page->board->option(*it.lesson, it.placement->index, d, p).status != BLOCKED &&
                    !(d == it.day && p == it.period))
                    to = Cell{d, p};
        if (to) {
            block = &it;
            break;
        }
    }
    QVERIFY(block);
    const int lesson_id = block->lesson->id;
    const int index = block->placement->index;
    const Cell from{block->day, block->period};
    QTest::mouseClick(grid, Qt::LeftButton, {}, center(grid, from));
    QCOMPARE(grid->selected(), (std::optional<BlockId>(BlockId{lesson_id, index})));
    QVERIFY(grid->options().at(*to).status != BLOCKED);
    const RecordList<Placement> before_move = w.project()->placements;
    QTest::mouseClick(grid, Qt::LeftButton, {}, center(grid, *to));
    const Placement *moved = find_placement(*w.project(), lesson_id, index);
    QCOMPARE(moved->day, to->day);
    QCOMPARE(moved->period, to->period);
    QCOMPARE(page->msg->text(), QStringLiteral("Ders %1 %2. saate alındı. Geri almak için Ctrl+Z.")
                                    .arg(DAY_NAMES[to->day])
                                    .arg(to->period + 1));

    QCOMPARE(page->undo_stack.size(), 2);

    // Ctrl+Z puts it back; a second one brings back the week from before the build.
    const RecordList<Placement> built = before_move;
    QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.project()->placements, built);
    QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(w.project()->placements.empty());
    QCOMPARE(page->status->text(), QStringLiteral("Henüz program oluşturulmadı."));
    // The timetable is built again (answering the rebuild question: there is nothing to
    // rebuild, so none comes) and stopped, for the printing.
    QTest::mouseClick(page->go, Qt::LeftButton);
    QTest::mouseClick(page->stop_btn, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(w.sidebar()->isEnabled(), 20000);
    QVERIFY(!w.project()->placements.empty());

    // Step 7: both files into the temporary folder, opened afterwards, read back.
    QTest::mouseClick(w.step_button(6), Qt::LeftButton);
    QWidget *print = w.page(6);
    QVERIFY(print->isVisible());
    const QString pdf = out.filePath(QStringLiteral("program.pdf"));
    const QString xlsx = out.filePath(QStringLiteral("program.xlsx"));
    prompter.files << pdf << xlsx;
    QTest::mouseClick(find_button(print, QStringLiteral("PDF olarak kaydet")), Qt::LeftButton);
    QTest::mouseClick(find_button(print, QStringLiteral("Excel olarak kaydet")), Qt::LeftButton);
    QCOMPARE(prompter.dialogs.size(), 2);
    QVERIFY(
        prompter.dialogs[0].endsWith(QStringLiteral("/Tefra Ders Programı/Örnek Ortaokulu.pdf")));
    QCOMPARE(urls.opened, (QList<QUrl>{QUrl::fromLocalFile(pdf), QUrl::fromLocalFile(xlsx)}));
    const Project &pr = *w.project();
    READ(pages, pdf_pages(pdf));
    QVERIFY(*pages >= int(pr.classes.size() + pr.teachers.size()) + 2);
    READ(text, pdf_text(pdf));
    QVERIFY(text->front().contains(pr.classes[0].name));
    READ(book, read_workbook(xlsx));
    QCOMPARE(book->value(QStringLiteral("sheets")).toArray().size(),
             2 + int(pr.classes.size() + pr.teachers.size() + pr.rooms.size()));
    QVERIFY(prompter.shown.isEmpty());
}

void TestEndToEnd::closed_and_destroyed_during_a_build()
{
    ScriptedPrompter prompter;
    prompter.answer(QStringLiteral("Evet")); // the rebuild question of the second build
    auto w = std::make_unique<MainWindow>();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    w->open_sample();
    w->go(5);
    auto *page = qobject_cast<ProgramPage *>(w->page(5));
    page->speed->setCurrentIndex(0);

    // Closing only stops the build; the window stays and takes the result.
    page->go->click();
    QVERIFY(w->is_busy());
    QVERIFY(!w->close());
    QVERIFY(w->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!w->is_busy(), 20000);
    QVERIFY(!w->project()->placements.empty());
    QVERIFY(prompter.shown.isEmpty());

    // Destroyed while the next build runs: the thread is stopped and joined first.
    page->go->click();
    QVERIFY(w->is_busy());
    QTest::qWait(50);
    w.reset();
    QCoreApplication::processEvents();
}

WINDOW_TEST_MAIN(TestEndToEnd)
#include "test_end_to_end.moc"
