// The page base, its widget helpers and the list-and-detail base, through a tiny list page.

#include "gui_support.h"
#include "support.h"

#include "ruriduziz/gui/pages/list_detail_page.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace ruriduziz;
using namespace ruriduziz::testing;

namespace {

// A list of rooms: one record per typed name, the detail shows the current name.
class RoomsPage : public RecordListPage<Room>
{
public:
    // The base gets the project, the title "Odalar", an empty third argument and a fourth text.
    // The label added afterwards goes into the detail column that the base names right, below
    // whatever the base placed there.
    explicit RoomsPage(Project *pr)
        : RecordListPage(pr, QStringLiteral("Odalar"), {}, QStringLiteral("Oda adı"))
    {
        // A label made with no name: the helpers test shows that such a label gets an empty object
        // name and word wrap.
        shown_label = label({});
        right->addWidget(shown_label);
    }

    // The base reads its records through this on every refresh. Because the path goes through pr,
    // it follows use_project to the new project's rooms.
    RecordList<Room> &items() const override { return pr->rooms; }
    // Each comma-separated piece is trimmed and added as one room, and blank pieces are skipped.
    // For example, " Lab , Spor " adds "Lab" and "Spor", while " , " adds nothing.
    void add_names(const QString &text) override
    {
        for (const QString &name : text.split(QLatin1Char(',')))
            if (!name.trimmed().isEmpty())
                pr->add_room(name.trimmed());
    }
    // The base calls this whenever the current record changes, and shows counts those calls. With
    // no current record, as on an empty list, the label reads "-".
    void show_current() override
    {
        ++shows;
        const Room *r = current();
        shown_label->setText(r ? r->name : QStringLiteral("-"));
    }
    // Exposes the base's current() to the tests. It is null when no row is current, and also right
    // after the project was replaced.
    Room *current_room() const { return current(); }

    QLabel *shown_label;
    int shows = 0;
};

// Builds the week() project with n rooms named "Oda 0" to "Oda n-1", so each room's number equals
// its starting position. The row tests rely on this to read "Oda 3" as the record now at a given
// row.
Project rooms(int n)
{
    Project pr = week();
    for (int i = 0; i < n; ++i)
        pr.add_room(QStringLiteral("Oda %1").arg(i));
    return pr;
}

} // namespace

// Each slot with a _data twin runs once per row added there, reading that row's columns with
// QFETCH.
class TestPageBase : public QObject
{
    Q_OBJECT

private slots:
    void page_labels_data();
    void page_labels();
    void helpers();
    void ask_answers_data();
    void ask_answers();
    void refresh_keeps_row_by_position_data();
    void refresh_keeps_row_by_position();
    void empty_list_disables_detail();
    void add_names_data();
    void add_names();
    void refresh_line_and_replaced_project();
};

// names lists the object names of the labels expected in the root layout, in order. An empty hint
// adds no hint label, but an empty title still gets its title label.
void TestPageBase::page_labels_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QStringList>("names");
    QTest::addRow("title only") << "Okul" << "" << QStringList{"title"};
    QTest::addRow("title and hint") << "Okul" << "Bir ipucu" << QStringList{"title", "hint"};
    QTest::addRow("empty title") << "" << "" << QStringList{"title"};
}

// A bare Page with no list or detail, so its root layout must hold only the title and hint labels.
void TestPageBase::page_labels()
{
    QFETCH(QString, title);
    QFETCH(QString, hint);
    QFETCH(QStringList, names);
    Project pr;
    Page page(&pr, title, hint);
    QCOMPARE(page.objectName(), QStringLiteral("page"));
    QCOMPARE(page.pr, &pr);
    QCOMPARE(page.root->contentsMargins(), QMargins(26, 20, 26, 20));
    QCOMPARE(page.root->spacing(), 10);
    // The count equals the labels alone, so the constructor adds nothing else to the root. Label 0
    // holds the title and label 1 the hint.
    QCOMPARE(page.root->count(), names.size());
    for (int i = 0; i < names.size(); ++i) {
        auto *l = qobject_cast<QLabel *>(page.root->itemAt(i)->widget());
        QVERIFY(l);
        QCOMPARE(l->objectName(), names[i]);
        QCOMPARE(l->text(), i == 0 ? title : hint);
    }
}

// card() returns the frame together with the layout installed on it. Nothing parents the frame, so
// the unique_ptr deletes it at the end, as the other unique_ptrs do for the label and the buttons.
void TestPageBase::helpers()
{
    auto [frame, layout] = card();
    std::unique_ptr<QFrame> owner(frame);
    QCOMPARE(frame->objectName(), QStringLiteral("card"));
    QCOMPARE(frame->layout(), layout);
    QCOMPARE(layout->contentsMargins(), QMargins(16, 14, 16, 14));
    QCOMPARE(layout->spacing(), 9);

    std::unique_ptr<QLabel> plain(label(QStringLiteral("a")));
    QVERIFY(plain->objectName().isEmpty());
    QVERIFY(plain->wordWrap());
    std::unique_ptr<QLabel> hint(label(QStringLiteral("<b>a</b>"), QStringLiteral("hint")));
    QCOMPARE(hint->objectName(), QStringLiteral("hint"));
    // AutoText lets Qt treat "<b>a</b>" as rich text instead of showing the tags.
    QCOMPARE(hint->textFormat(), Qt::AutoText);

    int clicks = 0;
    std::unique_ptr<QPushButton> bare(button(QStringLiteral("Ekle")));
    QVERIFY(bare->objectName().isEmpty());
    // A button made without a handler must still click without error.
    bare->click();
    // The third argument runs on each click, so two clicks bring the count to 2.
    std::unique_ptr<QPushButton> wired(button(QStringLiteral("Sil"), {}, [&] { ++clicks; }));
    QVERIFY(wired->objectName().isEmpty());
    wired->click();
    wired->click();
    QCOMPARE(clicks, 2);
    std::unique_ptr<QPushButton> named(button(QStringLiteral("Sil"), QStringLiteral("danger")));
    QCOMPARE(named->objectName(), QStringLiteral("danger"));
}

// Only clicking "Evet" answers yes. "Vazgeç", the Escape key and closing the box all count as no.
void TestPageBase::ask_answers_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("expected");
    QTest::addRow("Evet") << "Evet" << true;
    QTest::addRow("Vazgeç") << "Vazgeç" << false;
    QTest::addRow("Escape") << "escape" << false;
    QTest::addRow("close button") << "close" << false;
}

void TestPageBase::ask_answers()
{
    // The real box, answered the way a user would.
    QFETCH(QString, how);
    QFETCH(bool, expected);
    QWidget parent;
    QString title;
    // when_modal runs the callback on the next modal widget, which is how the blocking dialog
    // inside ask() gets answered from the test. The callback also records the title, to be checked
    // after ask returns.
    when_modal([&](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        QVERIFY(box);
        title = box->windowTitle();
        // The box must have exactly two buttons, with "Evet" first.
        QCOMPARE(box->buttons().size(), 2);
        QCOMPARE(box->buttons()[0]->text(), QStringLiteral("Evet"));
        if (how == QStringLiteral("escape"))
            QTest::keyClick(box, Qt::Key_Escape);
        else if (how == QStringLiteral("close"))
            box->close();
        else
            for (QAbstractButton *b : box->buttons())
                if (b->text() == how)
                    b->click();
    });
    // ask takes the parent, the box title and the question, and returns true only for the yes
    // answer.
    QCOMPARE(ask(&parent, QStringLiteral("Sil"), QStringLiteral("Silinsin mi?")), expected);
    QCOMPARE(title, QStringLiteral("Sil"));
}

// Five rooms, "Oda 0" to "Oda 4". current is the row picked and removed is the record index taken
// out (-1 for none). Worked: with current 4 and record 4 removed, four rows remain, so the row
// falls back to the new last one, 3, showing "Oda 3". With current 2 and record 0 removed, row 2
// stays current and now holds "Oda 3".
void TestPageBase::refresh_keeps_row_by_position_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("removed");
    QTest::addColumn<int>("row_after");
    QTest::addColumn<QString>("shown_after");
    QTest::addRow("middle removed: the next one moves in") << 2 << 2 << 2 << "Oda 3";
    QTest::addRow("last removed: the new last row") << 4 << 4 << 3 << "Oda 3";
    QTest::addRow("another removed: same row, other record") << 2 << 0 << 2 << "Oda 3";
    QTest::addRow("none removed") << 1 << -1 << 1 << "Oda 1";
}

// refresh keeps the current row by its position, not by the record that row showed.
void TestPageBase::refresh_keeps_row_by_position()
{
    QFETCH(int, current);
    QFETCH(int, removed);
    QFETCH(int, row_after);
    QFETCH(QString, shown_after);
    Project pr = rooms(5);
    RoomsPage page(&pr);
    QSignalSpy edited(&page, &Page::edited);
    // The first refresh makes row 0 current.
    page.refresh();
    QCOMPARE(page.list->currentRow(), 0);
    page.list->setCurrentRow(current);
    if (removed >= 0)
        pr.remove_room(pr.rooms[std::size_t(removed)]);
    page.refresh();
    QCOMPARE(page.list->currentRow(), row_after);
    QCOMPARE(page.shown_label->text(), shown_after);
    QCOMPARE(page.current_room()->name, shown_after);
    QCOMPARE(page.list->count(), int(pr.rooms.size()));
    // The detail card stays enabled while any row exists. A refresh never counts as a user edit,
    // so edited stays at 0.
    QVERIFY(page.right_card->isEnabled());
    QCOMPARE(edited.count(), 0);
}

// week() alone has no rooms, so there is no current row, the detail card is disabled and the label
// shows "-".
void TestPageBase::empty_list_disables_detail()
{
    Project pr = week();
    RoomsPage page(&pr);
    page.refresh();
    QCOMPARE(page.list->currentRow(), -1);
    QVERIFY(!page.current_room());
    QVERIFY(!page.right_card->isEnabled());
    QCOMPARE(page.shown_label->text(), QStringLiteral("-"));
}

// Two rooms to start. rooms_after is the room count after Return, edits the number of edited
// signals, and field_after the add field's text. Blanks only are ignored and left in the field. "
// , " is not blank, so it still counts as one edit and clears the field, although no room is
// added.
void TestPageBase::add_names_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("rooms_after");
    QTest::addColumn<int>("edits");
    QTest::addColumn<QString>("field_after");
    QTest::addRow("one") << "Lab" << 3 << 1 << "";
    QTest::addRow("two") << " Lab , Spor " << 4 << 1 << "";
    QTest::addRow("blanks only") << "   " << 2 << 0 << "   ";
    QTest::addRow("nothing added still edits") << " , " << 2 << 1 << "";
}

void TestPageBase::add_names()
{
    QFETCH(QString, typed);
    QFETCH(int, rooms_after);
    QFETCH(int, edits);
    QFETCH(QString, field_after);
    Project pr = rooms(2);
    RoomsPage page(&pr);
    page.refresh();
    QSignalSpy edited(&page, &Page::edited);
    page.add_edit->setText(typed);
    // Pressing Return in the add field is what hands its text to add_names.
    QTest::keyClick(page.add_edit, Qt::Key_Return);
    QCOMPARE(int(pr.rooms.size()), rooms_after);
    QCOMPARE(edited.count(), edits);
    QCOMPARE(page.add_edit->text(), field_after);
    if (edits) {
        // After any counted edit, the last row, the newest room, becomes current. With " , " that
        // is the last of the two starting rooms.
        QCOMPARE(page.list->currentRow(), rooms_after - 1);
        QCOMPARE(page.current_room(), &pr.rooms.back());
    }
}

// refresh_line rewrites only the current row's text from its record: row 1 shows the new name
// while row 0 keeps "Oda 0".
void TestPageBase::refresh_line_and_replaced_project()
{
    // The project lives on the heap so it can be destroyed while the page still exists.
    auto pr = std::make_unique<Project>(rooms(3));
    RoomsPage page(pr.get());
    page.refresh();
    page.list->setCurrentRow(1);
    page.current_room()->name = QStringLiteral("Yeni ad");
    page.refresh_line();
    QCOMPARE(page.list->item(1)->text(), QStringLiteral("Yeni ad"));
    QCOMPARE(page.list->item(0)->text(), QStringLiteral("Oda 0"));

    // Another project with other records replaces the first one under the page: nothing of
    // the old one is reached, and the next refresh shows the new one.
    auto other = std::make_unique<Project>(week());
    other->next_id = 100;
    other->add_room(QStringLiteral("Başka"));
    // The old project is deleted right after use_project. current_room must already be null and
    // refresh_line must do nothing, since both would otherwise read the freed rooms.
    page.use_project(other.get());
    pr.reset();
    QVERIFY(!page.current_room());
    page.refresh_line();
    // Only refresh fills the list from the new project: one row, current, holding "Başka".
    page.refresh();
    QCOMPARE(page.list->count(), 1);
    QCOMPARE(page.current_room()->name, QStringLiteral("Başka"));
}

// QTEST_MAIN builds a main that creates the application object and runs each private slot. The moc
// include supplies the Q_OBJECT code for a class defined in a .cpp file.
QTEST_MAIN(TestPageBase)
#include "test_page_base.moc"
