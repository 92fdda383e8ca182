// Step 5, the lesson distribution page, driven through its own widgets.

#include "gui_support.h"
#include "pages_support.h"
#include "support.h"

#include "ruriduziz/gui/pages/lessons_page.h"
#include "ruriduziz/sample/sample.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QWheelEvent>

using namespace ruriduziz;
using namespace ruriduziz::testing;

using Ids = std::vector<int>;
Q_DECLARE_METATYPE(Ids)

namespace {

template <typename W> W *cell(const LessonsPage &page, int row, int col)
{
    auto *w = qobject_cast<W *>(page.table->cellWidget(row, col));
    if (!w)
        qFatal("no widget of that kind in row %d, column %d", row, col);
    return w;
}

QComboBox *combo(const LessonsPage &page, int row, int col)
{
    return cell<QComboBox>(page, row, col);
}

// The rows in use: the table keeps the rows of larger classes hidden after them.
int shown(const LessonsPage &page)
{
    int n = 0;
    while (n < page.table->rowCount() && !page.table->isRowHidden(n))
        ++n;
    for (int row = n; row < page.table->rowCount(); ++row)
        if (!page.table->isRowHidden(row))
            qFatal("row %d shown after the hidden row %d", row, n);
    return n;
}

// The user chooses the entry holding `data` (also the one already shown).
void choose(QComboBox *c, int data)
{
    const int i = c->findData(data);
    QVERIFY2(i >= 0, "no such entry");
    c->setCurrentIndex(i);
    emit c->activated(i);
}

// The data of every entry after the first ("— Seçilmedi —" / "Kendi sınıfı").
QStringList entry_texts(const QComboBox *c)
{
    QStringList out;
    for (int i = 1; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

// Teachers given as "name|branch", added in order after the class 5-A (id 1).
Project with_teachers(const QStringList &teachers)
{
    Project pr = week();
    pr.add_class(QStringLiteral("5-A"));
    for (const QString &t : teachers)
        pr.add_teacher(t.section(QLatin1Char('|'), 0, 0), t.section(QLatin1Char('|'), 1));
    return pr;
}

const Teacher &teacher_named(const Project &pr, const QString &name)
{
    for (const Teacher &t : pr.teachers)
        if (t.name == name)
            return t;
    qFatal("no teacher %s", qPrintable(name));
}

} // namespace

class TestLessonsPage : public QObject
{
    Q_OBJECT

private slots:
    void list_line_and_state_data();
    void list_line_and_state();
    void refresh_and_replaced_project();
    void rows_show_the_records();
    void choice_columns_fit();
    void rows_kept_for_other_classes_and_schools();
    void each_class_from_its_first_row();
    void teacher_order();
    void teacher_slots_data();
    void teacher_slots();
    void suggestions_data();
    void suggestions();
    void subject_choice();
    void add_order();
    void copy_data();
    void copy();
    void copy_suggests_in_turn();
    void split_field_data();
    void split_field();
    void hours_reset_split();
    void delete_inside_own_signal();
};

void TestLessonsPage::list_line_and_state_data()
{
    QTest::addColumn<int>("extra");      // hours added to the sample's 5-A (35 of 35)
    QTest::addColumn<bool>("close_all"); // the class's whole week closed
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("style");
    QTest::addRow("full, green") << 0 << false << "5-A    35 / 35"
                                 << "5-A: haftada 35 saat ders yazıldı, açık saat 35"
                                 << "color:#15803D";
    QTest::addRow("over, red") << 2 << false << "5-A    37 / 35"
                               << "5-A: haftada 37 saat ders yazıldı, açık saat 35"
                               << "color:#B91C1C";
    QTest::addRow("under, own colour") << -3 << false << "5-A    32 / 35"
                                       << "5-A: haftada 32 saat ders yazıldı, açık saat 35"
                                       << "";
    QTest::addRow("closed week, red") << 0 << true << "5-A    35 / 0"
                                      << "5-A: haftada 35 saat ders yazıldı, açık saat 0"
                                      << "color:#B91C1C";
}

void TestLessonsPage::list_line_and_state()
{
    QFETCH(int, extra);
    QFETCH(bool, close_all);
    QFETCH(QString, line);
    QFETCH(QString, state);
    QFETCH(QString, style);

    Project pr = sample_project();
    SchoolClass &c = pr.classes.front();
    if (close_all)
        for (int d = 0; d < 7; ++d)
            for (int p = 0; p < pr.school.periods; ++p)
                c.closed.insert({d, p});
    LessonsPage page(&pr);
    QSignalSpy edited(&page, &Page::edited);
    page.refresh();
    QCOMPARE(page.classes->currentRow(), 0);
    QCOMPARE(edited.count(), 0); // showing is no change

    if (extra != 0) {
        // The first lesson's hours change through its spin box: the current line follows at
        // once, the other lines only at the next refresh.
        const QString other = page.classes->item(1)->text();
        auto *hours = cell<QSpinBox>(page, 0, 3);
        hours->setValue(hours->value() + extra);
        QCOMPARE(page.classes->item(1)->text(), other);
        QCOMPARE(edited.count(), 1);
    }
    QCOMPARE(page.classes->item(0)->text(), line);
    QCOMPARE(page.state->text(), state);
    QCOMPARE(page.state->styleSheet(), style);

    // No class at all: the verdict colour of the class before does not stay.
    pr.classes.clear();
    page.refresh();
    QCOMPARE(page.classes->count(), 0);
    QCOMPARE(shown(page), 0);
    QCOMPARE(page.state->text(), QStringLiteral("Önce sınıf ekleyin."));
    QCOMPARE(page.state->styleSheet(), QString());
}

void TestLessonsPage::refresh_and_replaced_project()
{
    auto first = std::make_unique<Project>(sample_project());
    LessonsPage page(first.get());
    page.refresh();
    page.classes->setCurrentRow(11);
    const int rows = shown(page);
    QVERIFY(rows > 0);

    // Classes removed on step 2: the last remaining row becomes current.
    first->remove_class(first->classes[11]);
    first->remove_class(first->classes[10]);
    page.refresh();
    QCOMPARE(page.classes->currentRow(), 9);
    QCOMPARE(page._current(), &first->classes[9]);

    // Another project with the same lesson ids, while hours typed into a row wait for the
    // end of editing: they reach the old project's lesson or none, never the new one's. The
    // rows let go of the old project before it goes (checked under ASan) and stay for the new
    // one.
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QApplication::setActiveWindow(&page);
    QPointer<QSpinBox> hours = cell<QSpinBox>(page, 0, 3);
    hours->setFocus();
    QTRY_VERIFY(hours->hasFocus());
    hours->selectAll();
    QTest::keyClicks(hours, "9");
    const Project same_ids = *first;
    Project second = same_ids;
    page.use_project(&second);
    QCOMPARE(shown(page), 0);
    first.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(second, same_ids);
    page.refresh();
    QCOMPARE(shown(page), rows);
    QCOMPARE(cell<QSpinBox>(page, 0, 3), hours.data()); // the same widget, filled anew
    const int class_id = page._current()->id;
    const auto lesson = std::find_if(second.lessons.begin(), second.lessons.end(),
                                     [&](const Lesson &ls) { return ls.class_id == class_id; });
    QCOMPARE(hours->value(), lesson->hours);
    hours->setFocus();
    hours->clearFocus();
    QCOMPARE(second, same_ids);

    second = one_class();
    page.refresh();
    QCOMPARE(page.classes->currentRow(), 0);
    QCOMPARE(page.state->text(), QStringLiteral("5-A: haftada 0 saat ders yazıldı, açık saat 40"));

    // A class name is shown as typed, never as markup.
    second.classes.front().name = QStringLiteral("<b>5-A</b>");
    page.refresh();
    QCOMPARE(page.state->textFormat(), Qt::PlainText);
    QVERIFY(page.state->text().startsWith(QStringLiteral("<b>5-A</b>:")));
}

void TestLessonsPage::rows_show_the_records()
{
    Project pr = two_classes(); // subjects 1, 7; teachers 3, 4, 8; rooms 5, 9; classes 2, 6
    pr.add_lesson(2, 7, {8, 3, 4}, 3, QStringLiteral("x"), 9);
    // A damaged file: subject, teachers and room that do not exist, hours out of range.
    pr.add_lesson(2, 99, {98, 97}, 55, QStringLiteral("2+2"), 96);
    const Project before = pr;
    LessonsPage page(&pr);
    QSignalSpy edited(&page, &Page::edited);
    page.refresh();

    QCOMPARE(page.table->columnCount(), 7);
    QCOMPARE(page.table->horizontalHeaderItem(6)->text(), QString());
    QCOMPARE(shown(page), 2);
    QCOMPARE(combo(page, 0, 0)->currentData().toInt(), 7);
    QCOMPARE(combo(page, 0, 1)->currentData().toInt(), 8);
    QCOMPARE(combo(page, 0, 2)->currentData().toInt(), 3); // the third id is not shown
    QCOMPARE(cell<QSpinBox>(page, 0, 3)->value(), 3);
    QCOMPARE(cell<QLineEdit>(page, 0, 4)->text(), QStringLiteral("x"));
    QCOMPARE(cell<QLineEdit>(page, 0, 4)->styleSheet(), QString());
    QCOMPARE(combo(page, 0, 5)->currentText(), QStringLiteral("Bilişim sınıfı"));

    QCOMPARE(combo(page, 1, 0)->currentText(), QStringLiteral("Matematik"));
    QCOMPARE(combo(page, 1, 1)->currentText(), QStringLiteral("— Seçilmedi —"));
    QCOMPARE(combo(page, 1, 2)->currentText(), QStringLiteral("— Seçilmedi —"));
    QCOMPARE(cell<QSpinBox>(page, 1, 3)->value(), 40);
    QCOMPARE(combo(page, 1, 5)->currentText(), QStringLiteral("Kendi sınıfı"));
    auto *remove = cell<QPushButton>(page, 1, 6);
    QCOMPARE(remove->text(), QStringLiteral("✕"));
    QCOMPARE(remove->objectName(), QStringLiteral("danger"));

    QCOMPARE(pr, before); // showing writes nothing
    QCOMPARE(edited.count(), 0);

    // Choosing the room already shown still counts as an edit.
    choose(combo(page, 0, 5), 9);
    QCOMPARE(edited.count(), 1);
    QCOMPARE(pr.lessons[0].room_id, 9);
}

void TestLessonsPage::choice_columns_fit()
{
    Project pr = sample_project();
    LessonsPage page(&pr);
    const auto *header = page.table->horizontalHeader();
    auto width = [&](int col) { return header->sectionSize(col); };
    auto total = [&] {
        int sum = 0;
        for (int col = 0; col < 7; ++col)
            sum += width(col);
        return sum;
    };
    auto texts_fit = [&] {
        for (int row = 0; row < shown(page); ++row)
            for (int col : {0, 1, 2}) {
                const QComboBox *c = combo(page, row, col);
                if (width(col) < c->fontMetrics().horizontalAdvance(c->currentText()) + 16)
                    return false;
            }
        return true;
    };
    // The page at the window's smallest size: the choices keep about ten letters and the
    // table scrolls sideways.
    page.resize(1080 - 232, 660);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.refresh();
    for (int col : {0, 1, 2})
        QVERIFY(width(col) >= 110);
    QCOMPARE(width(3), 70);
    QCOMPARE(width(6), 44);
    QVERIFY(total() > page.table->viewport()->width());
    // At the window's first size every column is in view.
    page.resize(1320 - 232, 820);
    QTRY_COMPARE(total(), page.table->viewport()->width());
    // With room to spare every text fits whole and the choices share the rest.
    page.resize(1800, 820);
    QTRY_COMPARE(total(), page.table->viewport()->width());
    QVERIFY(texts_fit());
    QCOMPARE(width(4), 95);

    // A subject named with a million letters measures millions of pixels: the shares are
    // worked out without overflow (the sanitizer build checks the arithmetic), the subject
    // takes what the others leave, and the teachers keep their ten letters.
    page.resize(1320 - 232, 820);
    pr.subjects.front().name = QString(1 << 20, QLatin1Char('M'));
    page.refresh();
    QCOMPARE(combo(page, 0, 0)->currentText().size(), 1 << 20);
    QTRY_VERIFY(width(0) > 300);
    QVERIFY(width(0) <= page.table->viewport()->width());
    QVERIFY(width(1) >= 110 && width(2) >= 110);
    QCOMPARE(width(5), 130);
}

void TestLessonsPage::rows_kept_for_other_classes_and_schools()
{
    // 5-A (id 2) with five lessons, 6-B (id 6) with two.
    auto first = std::make_unique<Project>(two_classes());
    for (int i = 1; i <= 5; ++i)
        first->add_lesson(2, 1, {3}, i);
    first->add_lesson(6, 7, {4}, 3);
    first->add_lesson(6, 7, {}, 2, {}, 5);
    LessonsPage page(first.get());
    QVERIFY(show_at_size(&page));
    page.refresh();
    QCOMPARE(shown(page), 5);
    QList<QPointer<QWidget>> made;
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 7; ++col)
            made << page.table->cellWidget(row, col);
    auto same_widgets = [&] {
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 7; ++col)
                if (!made[row * 7 + col] || made[row * 7 + col] != page.table->cellWidget(row, col))
                    return false;
        return true;
    };
    // Everything a user can do in a row, the delete button last.
    auto use_row = [&](int row) {
        choose(combo(page, row, 0), 7);
        choose(combo(page, row, 1), 8);
        choose(combo(page, row, 2), 4);
        cell<QSpinBox>(page, row, 3)->setValue(7);
        emit cell<QLineEdit>(page, row, 4)->textEdited(QStringLiteral("3+4"));
        choose(combo(page, row, 5), 9);
        cell<QPushButton>(page, row, 6)->click();
    };

    // The smaller class hides the rows it does not need; they and their widgets stay, and what
    // is done in them reaches no lesson.
    page.classes->setCurrentRow(1);
    QCOMPARE(shown(page), 2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(same_widgets());
    QTRY_VERIFY(made[4 * 7 + 6]->isHidden());
    QCOMPARE(combo(page, 1, 1)->currentData().toInt(), 0);
    QCOMPARE(combo(page, 1, 5)->currentData().toInt(), 5);
    QSignalSpy edited(&page, &Page::edited);
    const Project before = *first;
    for (int row = 2; row < 5; ++row)
        use_row(row);
    QCOMPARE(*first, before);
    QCOMPARE(edited.count(), 0);

    // Another school while 6-B is shown: no row is bound to the old school's lessons once it
    // has gone (ASan would see a row reaching into it), until the new one is shown.
    Project second = two_classes();
    second.add_lesson(6, 1, {8}, 4);
    for (int i = 1; i <= 6; ++i)
        second.add_lesson(2, 7, {}, i);
    page.use_project(&second);
    first.reset();
    const Project installed = second;
    for (int row = 0; row < 5; ++row)
        use_row(row);
    QCOMPARE(second, installed);
    QCOMPARE(edited.count(), 0);

    // Shown, it reuses the rows: 6-B's one lesson, then 5-A's six in the same widgets and one
    // more row.
    page.refresh();
    QCOMPARE(page.classes->currentRow(), 1);
    QCOMPARE(shown(page), 1);
    QCOMPARE(combo(page, 0, 1)->currentData().toInt(), 8);
    page.classes->setCurrentRow(0);
    QCOMPARE(shown(page), 6);
    QVERIFY(same_widgets());
    for (int row = 0; row < 6; ++row)
        QCOMPARE(cell<QSpinBox>(page, row, 3)->value(), row + 1);
    QCOMPARE(combo(page, 4, 1)->currentData().toInt(), 0);

    // Each row acts on the lesson it shows, in the new school.
    const int fifth = second.lessons[5].id;
    QCOMPARE(second.lessons[5].hours, 5);
    cell<QSpinBox>(page, 4, 3)->setValue(2);
    QCOMPARE(second.lesson(fifth)->hours, 2);
    QCOMPARE(second.lesson(fifth)->split, QStringLiteral("2"));
    choose(combo(page, 4, 1), 3);
    QCOMPARE(second.lesson(fifth)->teacher_ids, (Ids{3}));
    cell<QPushButton>(page, 5, 6)->click();
    QCOMPARE(second.lessons.size(), 6u);
    QCOMPARE(shown(page), 5);
    QCOMPARE(edited.count(), 3);
}

void TestLessonsPage::each_class_from_its_first_row()
{
    Project pr = sample_project();
    LessonsPage page(&pr);
    QVERIFY(show_at_size(&page));
    page.refresh();
    QScrollBar *bar = page.table->verticalScrollBar();
    QTRY_VERIFY(bar->maximum() > 0);
    auto to_bottom = [&] {
        bar->setValue(bar->maximum());
        QVERIFY(bar->value() > 0);
    };

    // A wheel over boxes the user has not clicked into scrolls the table; every box keeps its
    // value.
    const Project before = pr;
    QSignalSpy edited(&page, &Page::edited);
    for (QWidget *box : {static_cast<QWidget *>(combo(page, 0, 1)),
                         static_cast<QWidget *>(cell<QSpinBox>(page, 0, 3))}) {
        QWheelEvent down(QPointF(10, 10), box->mapToGlobal(QPointF(10, 10)), QPoint(),
                         QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(box, &down);
    }
    QVERIFY(bar->value() > 0);
    QCOMPARE(pr, before);
    QCOMPARE(edited.count(), 0);

    // An edit that redoes the rows keeps the class where the user is.
    to_bottom();
    const int last = shown(page) - 1;
    choose(combo(page, last, 2), pr.teachers.back().id);
    QCOMPARE(bar->value(), bar->maximum());

    // Another class starts at its first row, and so does the step shown again.
    page.classes->setCurrentRow(3);
    QCOMPARE(bar->value(), 0);
    to_bottom();
    page.refresh();
    QCOMPARE(bar->value(), 0);
}

void TestLessonsPage::teacher_order()
{
    // U+1D49C (a letter outside the BMP) sorts before U+FB01 by code point, after it by UTF-16.
    const QString script = QString::fromUcs4(U"\U0001D49C Kaya");
    const QString ligature = QString::fromUcs4(U"\uFB01liz Er");
    Project pr = with_teachers(
        {"Zeki Su", "Çiğdem Ak", "ali Can", ligature, "Ali Can", script, "Ali Can", "Bora Us"});
    const int bora = teacher_named(pr, "Bora Us").id;
    pr.add_subject(QStringLiteral("Matematik"));
    // Bora stands twice in one lesson, which counts once.
    pr.add_lesson(1, pr.subjects[0].id, {bora, bora}, 4);
    LessonsPage page(&pr);
    page.refresh();
    const QStringList expected = {"Ali Can  (0)",     "Ali Can  (0)",  "Bora Us  (4)",
                                  "Zeki Su  (0)",     "ali Can  (0)",  "Çiğdem Ak  (0)",
                                  ligature + "  (0)", script + "  (0)"};
    QCOMPARE(entry_texts(combo(page, 0, 1)), expected);
    QCOMPARE(entry_texts(combo(page, 0, 2)), expected);
    // Equal names keep the project's order.
    QCOMPARE(combo(page, 0, 1)->itemData(1).toInt(), pr.teachers[4].id);
    QCOMPARE(combo(page, 0, 1)->itemData(2).toInt(), pr.teachers[6].id);
}

void TestLessonsPage::teacher_slots_data()
{
    // Teachers by position: 1 = A, 2 = B, 3 = C, 4 = D; 0 = "— Seçilmedi —".
    QTest::addColumn<Ids>("before");
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<Ids>("after");
    QTest::addRow("empty, first box") << Ids{} << 0 << 1 << Ids{1};
    QTest::addRow("empty, second box") << Ids{} << 1 << 1 << Ids{1};
    QTest::addRow("second teacher") << Ids{1} << 1 << 2 << Ids{1, 2};
    QTest::addRow("clear first, second moves up") << Ids{1, 2} << 0 << 0 << Ids{2};
    QTest::addRow("clear second") << Ids{1, 2} << 1 << 0 << Ids{1};
    QTest::addRow("same teacher twice") << Ids{1} << 1 << 1 << Ids{1};
    QTest::addRow("second into first") << Ids{1, 2} << 0 << 2 << Ids{2};
    QTest::addRow("third id kept") << Ids{1, 2, 3} << 1 << 4 << Ids{1, 4, 3};
}

void TestLessonsPage::teacher_slots()
{
    QFETCH(Ids, before);
    QFETCH(int, slot);
    QFETCH(int, chosen);
    QFETCH(Ids, after);

    Project pr = with_teachers({"A", "B", "C", "D"});
    auto id = [&](int n) { return n == 0 ? 0 : pr.teachers[std::size_t(n - 1)].id; };
    auto ids = [&](const Ids &ns) {
        Ids out;
        for (int n : ns)
            out.push_back(id(n));
        return out;
    };
    pr.add_subject(QStringLiteral("Matematik"));
    const Lesson &ls = pr.add_lesson(1, pr.subjects[0].id, ids(before), 2);
    LessonsPage page(&pr);
    QSignalSpy edited(&page, &Page::edited);
    page.refresh();

    choose(combo(page, 0, 1 + slot), id(chosen));
    QCOMPARE(ls.teacher_ids, ids(after));
    QCOMPARE(edited.count(), 1);
    // The rebuilt row shows the stored list.
    QCOMPARE(combo(page, 0, 1)->currentData().toInt(), ids(after)[0]);
    QCOMPARE(combo(page, 0, 2)->currentData().toInt(), after.size() > 1 ? ids(after)[1] : 0);
}

void TestLessonsPage::suggestions_data()
{
    QTest::addColumn<QStringList>("teachers"); // "name|branch", in list order
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("busy");      // a teacher given 3 hours first, or ""
    QTest::addColumn<QString>("suggested"); // "" for none
    QTest::addRow("empty branch never") << QStringList{"A|", "B|Fen"} << "Matematik"
                                        << ""
                                        << "";
    QTest::addRow("branch inside subject") << QStringList{"A|Matematik"} << "Seçmeli Matematik"
                                           << ""
                                           << "A";
    QTest::addRow("subject inside branch") << QStringList{"A|Seçmeli Matematik"} << "Matematik"
                                           << ""
                                           << "A";
    QTest::addRow("capitals") << QStringList{"A|TÜRKÇE"} << "Türkçe"
                              << ""
                              << "A";
    QTest::addRow("small dotted i does not fit İ") << QStringList{"A|ingilizce"} << "İngilizce"
                                                   << ""
                                                   << "";
    QTest::addRow("capital I does not fit İ") << QStringList{"A|INGILIZCE"} << "İngilizce"
                                              << ""
                                              << "";
    QTest::addRow("İ fits İ") << QStringList{"A|İngilizce"} << "İngilizce"
                              << ""
                              << "A";
    QTest::addRow("dotless ı is not folded") << QStringList{"A|Bılişim"} << "Bilişim Teknolojileri"
                                             << ""
                                             << "";
    QTest::addRow("tie goes to list order, not name")
        << QStringList{"Zeki|Fen", "Ali|Fen"} << "Fen Bilimleri"
        << ""
        << "Zeki";
    QTest::addRow("fewest hours") << QStringList{"Zeki|Fen", "Ali|Fen"} << "Fen Bilimleri"
                                  << "Zeki"
                                  << "Ali";
}

void TestLessonsPage::suggestions()
{
    QFETCH(QStringList, teachers);
    QFETCH(QString, subject);
    QFETCH(QString, busy);
    QFETCH(QString, suggested);

    Project pr = with_teachers(teachers);
    const int sid = pr.add_subject(subject).id;
    if (!busy.isEmpty()) {
        const int other = pr.add_class(QStringLiteral("6-A")).id;
        pr.add_lesson(other, sid, {teacher_named(pr, busy).id}, 3);
    }
    LessonsPage page(&pr);
    page.refresh();
    page._add();
    const Lesson &ls = pr.lessons.back();
    QCOMPARE(ls.class_id, 1);
    QCOMPARE(ls.teacher_ids, suggested.isEmpty() ? Ids{} : Ids{teacher_named(pr, suggested).id});
}

void TestLessonsPage::subject_choice()
{
    Project pr = with_teachers({"A|Matematik", "B|Fen"});
    const int math = pr.add_subject(QStringLiteral("Matematik")).id;
    const int science = pr.add_subject(QStringLiteral("Fen Bilimleri")).id;
    const int art = pr.add_subject(QStringLiteral("Görsel Sanatlar")).id;
    const int a = pr.teachers[0].id, b = pr.teachers[1].id;
    const Lesson &taught = pr.add_lesson(1, math, {a}, 2);
    const Lesson &open = pr.add_lesson(1, art, {}, 2);
    LessonsPage page(&pr);
    page.refresh();

    // A lesson with a teacher keeps it; its row stays as it is.
    QComboBox *subject = combo(page, 0, 0);
    choose(subject, science);
    QCOMPARE(taught.subject_id, science);
    QCOMPARE(taught.teacher_ids, Ids{a});
    QCOMPARE(combo(page, 0, 0), subject);

    // Without teachers: the suggestion is made and shown.
    choose(combo(page, 1, 0), science);
    QCOMPARE(open.teacher_ids, Ids{b});
    QCOMPARE(combo(page, 1, 1)->currentData().toInt(), b);
    QCOMPARE(combo(page, 1, 1)->currentText(), QStringLiteral("B  (2)"));
}

void TestLessonsPage::add_order()
{
    Project pr = two_classes();
    LessonsPage page(&pr);
    ScriptedPrompter prompter;
    QSignalSpy edited(&page, &Page::edited);

    // Without a class nothing happens; without subjects the box says why.
    page._add();
    QCOMPARE(pr.lessons.size(), 0u);
    const RecordList<Subject> subjects = pr.subjects;
    pr.subjects.clear();
    page.refresh();
    page._add();
    QCOMPARE(pr.lessons.size(), 0u);
    QCOMPARE(prompter.shown.size(), 1);
    QCOMPARE(prompter.shown[0].title, QStringLiteral("Ders yok"));
    QCOMPARE(prompter.last_text(),
             QStringLiteral("Önce \"Dersler ve derslikler\" adımında ders ekleyin."));
    QCOMPARE(edited.count(), 0);

    // Subjects in list order, then the first one again.
    pr.subjects = subjects;
    page.refresh();
    page.resize(900, 330);
    page.show();
    for (int i = 0; i < 6; ++i)
        page.findChild<QPushButton *>("primary")->click();
    QCOMPARE(pr.lessons.size(), 6u);
    QCOMPARE(edited.count(), 6);
    Ids got;
    for (const Lesson &ls : pr.lessons) {
        got.push_back(ls.subject_id);
        QCOMPARE(ls.class_id, 2);
        QCOMPARE(ls.hours, 2);
        QCOMPARE(ls.split, QStringLiteral("2"));
        QCOMPARE(ls.room_id, 0);
    }
    QCOMPARE(got, (Ids{1, 7, 1, 1, 1, 1}));
    QCOMPARE(shown(page), 6);
    const QScrollBar *bar = page.table->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), bar->maximum()); // the new row is in view
    QCOMPARE(page.state->text(), QStringLiteral("5-A: haftada 12 saat ders yazıldı, açık saat 40"));
}

void TestLessonsPage::copy_data()
{
    QTest::addColumn<QString>("answer"); // the dialog's button
    QTest::addColumn<bool>("keep");      // "Öğretmenleri de kopyala"
    QTest::addColumn<Ids>("teachers");   // the first teacher of each copy, 0 for none
    QTest::addRow("cancel") << "Vazgeç" << true << Ids{};
    // Fen Bilimleri keeps Ali Veli; Fen Uygulamaları had none and gets Ayşe Kaya suggested.
    QTest::addRow("with teachers") << "Kopyala" << true << Ids{3, 4, 0};
    QTest::addRow("without teachers") << "Kopyala" << false << Ids{4, 4, 0};
}

void TestLessonsPage::copy()
{
    QFETCH(QString, answer);
    QFETCH(bool, keep);
    QFETCH(Ids, teachers);

    // Teachers 3 "Ali Veli" (no branch) and 4 "Ayşe Kaya" (branch Fen). The target 5-A (id 2)
    // already has Matematik (1); the source is 6-B (id 6).
    Project pr = two_classes();
    pr.teacher(4)->branch = QStringLiteral("Fen");
    const int physics = pr.add_subject(QStringLiteral("Fen Uygulamaları")).id;
    pr.add_lesson(2, 1, {}, 4);
    pr.add_lesson(6, 1, {3}, 5);                         // a subject 5-A has: skipped
    pr.add_lesson(6, 7, {3}, 3, QStringLiteral("9"), 9); // a split that cannot be used
    pr.add_lesson(6, physics, {}, 2);
    pr.add_lesson(6, 99, {}, 1); // a damaged file: no such subject
    pr.add_class(QStringLiteral("7-C"));
    const Project before = pr;

    LessonsPage page(&pr);
    QSignalSpy edited(&page, &Page::edited);
    page.refresh();
    QStringList sources;
    when_modal([&](QWidget *w) {
        auto *dlg = qobject_cast<QDialog *>(w);
        QVERIFY(dlg);
        QCOMPARE(dlg->windowTitle(), QStringLiteral("Başka sınıftan kopyala"));
        QCOMPARE(dlg->findChild<QLabel *>()->text(),
                 QStringLiteral("Seçtiğiniz sınıfın dersleri 5-A sınıfına eklenir. Bu sınıfta "
                                "zaten olan dersler değişmez."));
        auto *src = dlg->findChild<QComboBox *>();
        for (int i = 0; i < src->count(); ++i)
            sources << src->itemText(i);
        dlg->findChild<QCheckBox *>()->setChecked(keep);
        for (QPushButton *b : dlg->findChildren<QPushButton *>())
            if (b->text() == answer)
                b->click();
    });
    page._copy();

    QCOMPARE(sources, (QStringList{"6-B", "7-C"}));
    QCOMPARE(edited.count(), teachers.empty() ? 0 : 1);
    QCOMPARE(pr.lessons.size(), before.lessons.size() + teachers.size());
    for (std::size_t i = 0; i < before.lessons.size(); ++i)
        QCOMPARE(pr.lessons[i], before.lessons[i]);
    if (teachers.empty()) {
        QCOMPARE(pr, before);
        return;
    }
    const Ids subjects = {7, physics, 99};
    for (std::size_t i = 0; i < teachers.size(); ++i) {
        const Lesson &ls = pr.lessons[before.lessons.size() + i];
        const Lesson &src = pr.lessons[before.lessons.size() - 3 + i];
        QCOMPARE(ls.class_id, 2);
        QCOMPARE(ls.subject_id, subjects[i]);
        QCOMPARE(ls.teacher_ids.empty() ? 0 : ls.teacher_ids.front(), teachers[i]);
        QCOMPARE(ls.hours, src.hours);
        QCOMPARE(ls.split, src.split);
        QCOMPARE(ls.room_id, src.room_id);
    }
    // The unusable split comes over as stored and is shown unmarked.
    QCOMPARE(shown(page), 4);
    QCOMPARE(cell<QLineEdit>(page, 1, 4)->text(), QStringLiteral("9"));
    QCOMPARE(cell<QLineEdit>(page, 1, 4)->styleSheet(), QString());
}

void TestLessonsPage::copy_suggests_in_turn()
{
    // Two fitting teachers without hours: the first copy goes to the one entered first, the
    // second to the other, since the first copy's hours count by then.
    Project pr = with_teachers({"Zeki|Fen", "Ali|Fen"});
    const int source = pr.add_class(QStringLiteral("6-A")).id;
    const int a = pr.add_subject(QStringLiteral("Fen Bilimleri")).id;
    const int b = pr.add_subject(QStringLiteral("Fen Uygulamaları")).id;
    pr.add_lesson(source, a, {}, 3);
    pr.add_lesson(source, b, {}, 2);
    LessonsPage page(&pr);
    page.refresh();
    when_modal([](QWidget *w) { static_cast<QDialog *>(w)->accept(); });
    page._copy();
    QCOMPARE(pr.lessons.size(), 4u);
    QCOMPARE(pr.lessons[2].teacher_ids, Ids{pr.teachers[0].id});
    QCOMPARE(pr.lessons[3].teacher_ids, Ids{pr.teachers[1].id});

    // With one class the dialog does not open.
    Project single = one_class();
    LessonsPage lonely(&single);
    lonely.refresh();
    QSignalSpy edited(&lonely, &Page::edited);
    lonely._copy();
    QCOMPARE(edited.count(), 0);
}

void TestLessonsPage::split_field_data()
{
    QTest::addColumn<int>("hours");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("red");
    QTest::addRow("plus") << 5 << "3+2" << false;
    QTest::addRow("commas") << 5 << "2,2,1" << false;
    QTest::addRow("blanks") << 5 << "2 2 1" << false;
    QTest::addRow("too few") << 5 << "2+2" << true;
    QTest::addRow("zero piece") << 5 << "0+5" << true;
    QTest::addRow("letters") << 5 << "2+a+2" << true;
    QTest::addRow("longer than the school day") << 9 << "9" << true; // 8 periods, not 12
    QTest::addRow("as long as the day") << 8 << "8" << false;
}

void TestLessonsPage::split_field()
{
    QFETCH(int, hours);
    QFETCH(QString, text);
    QFETCH(bool, red);

    Project pr = one_class();
    const Lesson &ls = pr.add_lesson(2, 1, {3}, hours);
    LessonsPage page(&pr);
    QSignalSpy edited(&page, &Page::edited);
    page.refresh();
    QLineEdit *edit = cell<QLineEdit>(page, 0, 4);
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QCOMPARE(ls.split, text); // stored as typed, usable or not
    QCOMPARE(edit->styleSheet(), red ? QString::fromLatin1(BAD_SPLIT_STYLE) : QString());
    QCOMPARE(edited.count(), text.size());
    QCOMPARE(cell<QLineEdit>(page, 0, 4), edit); // typing does not rebuild the row

    // A rebuild shows the stored text without marking.
    page.refresh();
    QCOMPARE(cell<QLineEdit>(page, 0, 4)->text(), text);
    QCOMPARE(cell<QLineEdit>(page, 0, 4)->styleSheet(), QString());
}

void TestLessonsPage::hours_reset_split()
{
    Project pr = one_class();
    const Lesson &ls = pr.add_lesson(2, 1, {3}, 5, QStringLiteral("3+2"));
    pr.placements.append({ls.id, 0, 0, 5, true}); // 3 periods from the sixth: ends on the eighth
    pr.placements.append({ls.id, 1, 1, 0, false});
    LessonsPage page(&pr);
    QSignalSpy edited(&page, &Page::edited);
    page.refresh();
    auto *hours = cell<QSpinBox>(page, 0, 3);
    QLineEdit *edit = cell<QLineEdit>(page, 0, 4);
    edit->selectAll();
    QTest::keyClicks(edit, "x");
    QCOMPARE(edit->styleSheet(), QString::fromLatin1(BAD_SPLIT_STYLE));
    const int typed = edited.count();

    // Typing "1" then "0" reaches the lesson only when editing ends: never 1 hour on the way.
    hours->selectAll();
    QTest::keyClicks(hours, "10");
    QCOMPARE(ls.hours, 5);
    QCOMPARE(edited.count(), typed);
    QTest::keyClick(hours, Qt::Key_Return);
    QCOMPARE(ls.hours, 10);
    QCOMPARE(ls.split, QStringLiteral("2+2+2+2+2"));
    QCOMPARE(edit->text(), ls.split);
    QCOMPARE(edit->styleSheet(), QString());
    QCOMPARE(edited.count(), typed + 1);
    // Both blocks still fit where they stand (2 periods from the sixth).
    QCOMPARE(pr.placements.size(), 2u);

    hours->setValue(1);
    QCOMPARE(ls.split, QStringLiteral("1"));
    QCOMPARE(edit->text(), QStringLiteral("1"));
    QCOMPARE(pr.placements.size(), 1u); // only block 0 is left, and it still fits
    QCOMPARE(pr.placements[0].index, 0);
    QCOMPARE(cell<QLineEdit>(page, 0, 4), edit); // no rebuild
}

void TestLessonsPage::delete_inside_own_signal()
{
    Project pr = sample_project();
    LessonsPage page(&pr);
    page.resize(1100, 700);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.refresh();
    const SchoolClass &c = pr.classes.front();
    const int rows = page.table->rowCount();
    const Lesson first = pr.lessons[0], second = pr.lessons[1];
    QCOMPARE(first.class_id, c.id);
    pr.placements.append({first.id, 0, 0, 0, true});
    const int hours = pr.class_hours(c.id);

    // A row's widgets show the next lesson after a deletion; the last row is hidden with its
    // widgets, the button that was clicked among them, and they stay for a larger class.
    QPointer<QPushButton> remove = cell<QPushButton>(page, 0, 6);
    QPointer<QPushButton> last = cell<QPushButton>(page, rows - 1, 6);
    QCOMPARE(remove->toolTip(), QStringLiteral("Bu dersi sil"));
    QTest::mouseClick(remove, Qt::LeftButton);
    QVERIFY(!pr.lesson(first.id));
    QVERIFY(pr.placements.empty()); // locked or not, its placements go
    QCOMPARE(shown(page), rows - 1);
    QCOMPARE(
        page.state->text(),
        QStringLiteral("5-A: haftada %1 saat ders yazıldı, açık saat 35").arg(hours - first.hours));
    QCOMPARE(page.classes->item(0)->text(),
             QStringLiteral("5-A    %1 / 35").arg(hours - first.hours));
    QCOMPARE(combo(page, 0, 0)->currentData().toInt(), second.subject_id);

    // The same button now deletes the lesson its row shows.
    QTest::mouseClick(remove, Qt::LeftButton);
    QVERIFY(!pr.lesson(second.id));
    QCOMPARE(shown(page), rows - 2);

    // The last row deleted by its own button.
    QPointer<QPushButton> end = cell<QPushButton>(page, rows - 3, 6);
    QTest::mouseClick(end, Qt::LeftButton);
    QCOMPARE(shown(page), rows - 3);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(end && last && remove);
    QTRY_VERIFY(end->isHidden());
    QCOMPARE(pr.class_hours(c.id), page.state->text().section(' ', 2, 2).toInt());

    // A hidden row's button names no lesson: pressing it changes nothing.
    const Project kept = pr;
    QSignalSpy edited(&page, &Page::edited);
    end->click();
    last->click();
    QCOMPARE(pr, kept);
    QCOMPARE(edited.count(), 0);
}

QTEST_MAIN(TestLessonsPage)
#include "test_lessons_page.moc"
