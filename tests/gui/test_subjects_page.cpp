// Step 4: the subjects and rooms page over the sample school and small fixtures.

#include "gui_support.h"
#include "pages_support.h"
#include "support.h"

#include "ruriduziz/gui/pages/subjects_page.h"
#include "ruriduziz/sample/sample.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace ruriduziz;
using namespace ruriduziz::testing;

namespace {

// Collects subject names in stored order, starting at index `skip`; a skip of 1 passes over the
// fixture's own "Matematik" so that only the names a test added remain.
QStringList subject_names(const Project &pr, std::size_t skip = 0)
{
    QStringList names;
    for (std::size_t i = skip; i < pr.subjects.size(); ++i)
        names.append(pr.subjects[i].name);
    return names;
}

// Names of the subjects whose morning flag is set, in stored order, so the tests can compare them
// against an ordered list.
QStringList morning_names(const Project &pr)
{
    QStringList names;
    for (const Subject &s : pr.subjects)
        if (s.morning)
            names.append(s.name);
    return names;
}

} // namespace

class TestSubjectsPage : public QObject
{
    Q_OBJECT

private slots:
    void add_names_data();
    void add_names();
    void presets_data();
    void presets();
    void short_name_follows_the_name_data();
    void short_name_follows_the_name();
    void colour_data();
    void colour();
    void delete_subject_data();
    void delete_subject();
    void rooms();
};

// Each row types one text into the add box and presses Return; "added" lists the new subjects
// after the fixture's one, and "morning" lists which of them get the morning flag.
void TestSubjectsPage::add_names_data()
{
    // The fixture holds the subject "Matematik".
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QStringList>("morning");
    // The text is split at commas; the repeated "Fizik" and the two empty pieces add nothing, so
    // only two subjects appear.
    QTest::addRow("repeats and empty pieces")
        << "Fizik, Kimya, Fizik,," << QStringList{"Fizik", "Kimya"}
        << QStringList{"Fizik", "Kimya"};
    QTest::addRow("an existing name") << "Matematik" << QStringList{} << QStringList{};
    // A newline separates names as a comma does, and "matematik" is added beside "Matematik"
    // because the name comparison keeps letter case.
    QTest::addRow("letter case counts")
        << "matematik\nMüzik" << QStringList{"matematik", "Müzik"} << QStringList{};
}

void TestSubjectsPage::add_names()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, added);
    QFETCH(QStringList, morning);
    Project pr = one_class();
    SubjectsPage page(&pr);
    page.refresh();
    // The spy is made after refresh() so that it counts only the signals caused by the Return key.
    QSignalSpy edited(&page, &Page::edited);
    page.add_edit->setText(typed);
    QTest::keyClick(page.add_edit, Qt::Key_Return);
    QCOMPARE(subject_names(pr, 1), added);
    QStringList flagged = morning_names(pr);
    // The fixture subject may carry the morning flag itself, so it is taken out and only flags on
    // added subjects are compared.
    flagged.removeOne(QStringLiteral("Matematik"));
    QCOMPARE(flagged, morning);
    // One edited signal covers the whole batch, even in the row where the typed name already
    // exists and nothing is added.
    QCOMPARE(edited.count(), 1);
    // The editor shows the project's last subject; in the "existing name" row that is still the
    // fixture's own subject.
    QCOMPARE(page.name->text(), pr.subjects.back().name);
    QCOMPARE(page.short_name->text(), make_short(pr.subjects.back().name));
}

// "first" and "last" are the first two and last two names in the order the preset adds them;
// "morning" is every subject flagged morning afterwards.
void TestSubjectsPage::presets_data()
{
    QTest::addColumn<QString>("level");
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("last");
    QTest::addColumn<QStringList>("morning");
    QTest::addRow("Ortaokul") << "Ortaokul" << QStringList{"Türkçe", "Matematik"}
                              << QStringList{"Rehberlik ve Kariyer Planlama", "Seçmeli Ders"}
                              << QStringList{"Türkçe", "Matematik", "Fen Bilimleri"};
    // "İnsan Hakları, Yurttaşlık ve Demokrasi" contains a comma but stays one subject, so a preset
    // name is never split the way typed text is.
    QTest::addRow("İlkokul: the comma subject comes last")
        << "İlkokul" << QStringList{"Türkçe", "Matematik"}
        << QStringList{"Trafik Güvenliği", "İnsan Hakları, Yurttaşlık ve Demokrasi"}
        << QStringList{"Türkçe", "Matematik", "Fen Bilimleri"};
    QTest::addRow("Lise") << "Lise" << QStringList{"Türk Dili ve Edebiyatı", "Matematik"}
                          << QStringList{"Rehberlik", "Seçmeli Ders"}
                          << QStringList{"Türk Dili ve Edebiyatı", "Matematik", "Fizik", "Kimya"};
}

void TestSubjectsPage::presets()
{
    QFETCH(QString, level);
    QFETCH(QStringList, first);
    QFETCH(QStringList, last);
    QFETCH(QStringList, morning);
    Project pr = week();
    SubjectsPage page(&pr);
    page.refresh();
    // The preset box starts on "Ortaokul" before the test picks a level.
    QCOMPARE(page.preset->currentText(), QStringLiteral("Ortaokul"));
    page.preset->setCurrentText(level);
    QSignalSpy edited(&page, &Page::edited);
    QVERIFY(click_button(&page, QStringLiteral("Hazır dersleri ekle")));
    QStringList expected;
    // SETS is walked as key and name-list pairs, and the list whose key equals the chosen level
    // becomes the expected content.
    for (const auto &[key, names] : SETS)
        if (key == level)
            expected = names;
    const QStringList got = subject_names(pr);
    QCOMPARE(got.size(), expected.size());
    // Comparing as sets checks that the names match whatever their order; the two checks that
    // follow then pin down both ends of the order.
    QCOMPARE(QSet<QString>(got.begin(), got.end()),
             QSet<QString>(expected.begin(), expected.end()));
    QCOMPARE(got.mid(0, 2), first);
    QCOMPARE(got.mid(got.size() - 2), last);
    QCOMPARE(morning_names(pr), morning);
    QCOMPARE(page.list->currentRow(), 0);

    // A second click finds every preset name already present and adds nothing, but it still emits
    // edited, which is why the count reaches 2.
    QVERIFY(click_button(&page, QStringLiteral("Hazır dersleri ekle")));
    QCOMPARE(subject_names(pr), got);
    QCOMPARE(edited.count(), 2);
}

// The automatic short form of "Matematik" is "Mat"; a stored short that differs from it, even only
// in case like "MAT", counts as the user's own and no longer follows the name.
void TestSubjectsPage::short_name_follows_the_name_data()
{
    // Steps "field=text" retype a field key by key; the fixture subject is "Matematik", "Mat".
    QTest::addColumn<QString>("stored_short");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("short_after");
    QTest::addRow("follows the name") << "Mat" << QStringList{"name=Din Kultur ve Ahlak"} << "DKVA";
    QTest::addRow("a short of one's own stays")
        << "Mat" << QStringList{"short=MT", "name=Fizik"} << "MT";
    QTest::addRow("a cleared short stays empty")
        << "Mat" << QStringList{"short=", "name=Fizik"} << "";
    // After "MT" the short is the user's own; typing "Mat" makes it equal the automatic form
    // again, so renaming to "Fizik" gives "Fiz".
    QTest::addRow("typing the automatic form back makes it follow")
        << "Mat" << QStringList{"short=MT", "short=Mat", "name=Fizik"} << "Fiz";
    QTest::addRow("loaded from a file as its own") << "MAT" << QStringList{"name=Fizik"} << "MAT";
}

void TestSubjectsPage::short_name_follows_the_name()
{
    QFETCH(QString, stored_short);
    QFETCH(QStringList, steps);
    QFETCH(QString, short_after);
    Project pr = one_class();
    pr.subjects[0].short_name = stored_short;
    SubjectsPage page(&pr);
    page.refresh();
    QSignalSpy edited(&page, &Page::edited);
    // Each typed key is expected to emit exactly one edited signal, so the spy's count must equal
    // the key total that retype_steps returns.
    const int keys = retype_steps(steps, {{"name", page.name}, {"short", page.short_name}});
    QCOMPARE(edited.count(), keys);
    QCOMPARE(pr.subjects[0].short_name, short_after);
    QCOMPARE(page.short_name->text(), short_after);
    // The list row keeps up with the name while it is typed.
    QCOMPARE(page.list->item(0)->text(), pr.subjects[0].name);
}

void TestSubjectsPage::colour_data()
{
    QTest::addColumn<bool>("choose");
    QTest::addColumn<QString>("stored");
    // The dialog is given "#ABCDEF", but the project stores the colour with lower-case hex digits.
    QTest::addRow("chosen: lower-case digits") << true << "#abcdef";
    QTest::addRow("cancelled") << false << "#B9CDF4";
}

void TestSubjectsPage::colour()
{
    QFETCH(bool, choose);
    QFETCH(QString, stored);
    Project pr = one_class();
    pr.subjects[0].color = QStringLiteral("#B9CDF4");
    SubjectsPage page(&pr);
    page.refresh();
    // The colour button shows the stored colour as its style sheet background.
    QCOMPARE(page.color->styleSheet(), QStringLiteral("background:#B9CDF4"));
    QSignalSpy edited(&page, &Page::edited);
    QString title;
    QColor initial;
    // when_modal registers a handler for the modal dialog that the click below opens; the handler
    // records the dialog's title and starting colour before accepting or rejecting it.
    when_modal([&](QWidget *w) {
        auto *dialog = qobject_cast<QColorDialog *>(w);
        QVERIFY(dialog);
        title = dialog->windowTitle();
        initial = dialog->currentColor();
        if (choose) {
            dialog->setCurrentColor(QColor(QStringLiteral("#ABCDEF")));
            dialog->accept();
        } else {
            dialog->reject();
        }
    });
    page.color->click();
    QCOMPARE(title, QStringLiteral("Dersin rengi"));
    QCOMPARE(initial, QColor(QStringLiteral("#B9CDF4")));
    QCOMPARE(pr.subjects[0].color, stored);
    QCOMPARE(page.color->styleSheet(), QStringLiteral("background:") + stored);
    // Cancelling leaves the colour as it was and emits no edited signal.
    QCOMPARE(edited.count(), choose ? 1 : 0);
}

void TestSubjectsPage::delete_subject_data()
{
    QTest::addColumn<int>("subjects");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("row_after");
    // The sample is trimmed to "subjects" subjects; deleting the last row moves the selection up
    // one, and deleting the only subject leaves no selection (-1).
    QTest::addRow("Evet: the next subject moves in") << 13 << 1 << "Evet" << 1;
    QTest::addRow("Evet on the last row") << 13 << 12 << "Evet" << 11;
    QTest::addRow("Evet on the only subject") << 1 << 0 << "Evet" << -1;
    QTest::addRow("Vazgeç") << 13 << 1 << "Vazgeç" << 1;
}

void TestSubjectsPage::delete_subject()
{
    QFETCH(int, subjects);
    QFETCH(int, row);
    QFETCH(QString, answer);
    QFETCH(int, row_after);
    Project pr = sample_project();
    // Subjects are removed from the back through remove_subject, so the rest of the project stays
    // consistent with the trimmed list.
    while (int(pr.subjects.size()) > subjects)
        pr.remove_subject(pr.subjects.back());
    // Every lesson gets a placement, so the test can check that the placements of the deleted
    // subject's lessons go along with those lessons.
    for (const Lesson &l : pr.lessons)
        pr.placements.append(Placement{l.id, 0, 0, 0, false});
    const Project before = pr;
    // The victim is copied rather than referenced because its element is destroyed by the
    // deletion.
    const Subject victim = pr.subjects[std::size_t(row)];

    SubjectsPage page(&pr);
    page.refresh();
    page.list->setCurrentRow(row);
    ScriptedPrompter prompter;
    // The prompter answers the next confirmation with the button whose text is `answer` and
    // records every prompt it shows.
    prompter.answer(answer);
    QSignalSpy edited(&page, &Page::edited);
    QVERIFY(click_button(&page, QStringLiteral("Dersi sil")));
    QCOMPARE(prompter.shown.size(), 1);
    QCOMPARE(prompter.shown[0].title, QStringLiteral("Dersi sil"));
    QCOMPARE(prompter.last_text(), victim.name + " ve sınıflara verilmiş bu ders silinsin mi?");
    QCOMPARE(page.list->currentRow(), row_after);
    if (answer == QStringLiteral("Vazgeç")) {
        QVERIFY(pr == before);
        QCOMPARE(edited.count(), 0);
        return;
    }
    QCOMPARE(edited.count(), 1);
    QVERIFY(!pr.subject(victim.id));
    for (const Lesson &l : pr.lessons)
        QVERIFY(l.subject_id != victim.id);
    // With one placement per lesson at the start, equal sizes after the delete show that no
    // placement outlived its lesson.
    QCOMPARE(pr.placements.size(), pr.lessons.size());
    QCOMPARE(page.name->isEnabled(), row_after >= 0);
    QCOMPARE(page.name->text(),
             row_after >= 0 ? pr.subjects[std::size_t(row_after)].name : QString());
    // The right-hand card stays enabled even when no subject is left to edit.
    QVERIFY(page.right_card->isEnabled());
}

void TestSubjectsPage::rooms()
{
    // Without subjects: the rooms still work, "Dersi sil" does nothing.
    Project pr = sample_project();
    // With every subject removed, the subject editor is disabled but the rooms part of the page
    // must still work.
    while (!pr.subjects.empty())
        pr.remove_subject(pr.subjects.back());
    const int gym = pr.rooms[0].id;
    // An 8-hour lesson in the first room gives that room's row its "(8 saat)" count.
    pr.add_lesson(pr.classes[0].id, 0, {}, 8, {}, gym);
    SubjectsPage page(&pr);
    page.refresh();
    QVERIFY(page.room_edit->isEnabled());
    QVERIFY(!page.name->isEnabled());
    QCOMPARE(page.rooms->item(0)->text(), QStringLiteral("Spor salonu   (8 saat)"));
    ScriptedPrompter prompter;
    QSignalSpy edited(&page, &Page::edited);
    QVERIFY(click_button(&page, QStringLiteral("Dersi sil")));
    // With no subject selected, "Dersi sil" returns without asking anything.
    QVERIFY(prompter.shown.isEmpty());

    // Room names are trimmed and not split at commas; an existing name is added again as a second
    // room, and a blank entry adds nothing and emits no signal, so only two edits result.
    for (const QString typed : {"  Fen, Kimya Lab  ", "Spor salonu", "   "}) {
        page.room_edit->setText(typed);
        QTest::keyClick(page.room_edit, Qt::Key_Return);
    }
    QCOMPARE(pr.rooms.size(), std::size_t(4));
    QCOMPARE(pr.rooms[2].name, QStringLiteral("Fen, Kimya Lab"));
    QCOMPARE(pr.rooms[3].name, QStringLiteral("Spor salonu"));
    QCOMPARE(page.rooms->count(), 4);
    // Adding rooms leaves no room selected.
    QCOMPARE(page.rooms->currentRow(), -1);
    QCOMPARE(edited.count(), 2);

    // With no room selected the delete button changes nothing.
    QVERIFY(click_button(&page, QStringLiteral("Seçili dersliği sil")));
    QCOMPARE(pr.rooms.size(), std::size_t(4));
    page.rooms->setCurrentRow(0);
    // A room is deleted without any confirmation, and every lesson that used it loses its room.
    QVERIFY(click_button(&page, QStringLiteral("Seçili dersliği sil")));
    QVERIFY(prompter.shown.isEmpty());
    QVERIFY(!pr.room(gym));
    for (const Lesson &l : pr.lessons)
        QVERIFY(l.room_id != gym);
    // The next room moves up to the first row and shows its own hours, here 0.
    QCOMPARE(page.rooms->item(0)->text(), QStringLiteral("Bilişim sınıfı   (0 saat)"));
    QCOMPARE(edited.count(), 3);
}

QTEST_MAIN(TestSubjectsPage)
#include "test_subjects_page.moc"
