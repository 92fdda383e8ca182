// Step 7: the parts and the colour flag handed to the writers, the notes, the proposed file
// names, failing writers, and the files really written and read back.

#include "gui_support.h"
#include "program_support.h"
#include "support.h"
#include "tools.h"

#include "ruriduziz/gui/pages/print_page.h"
#include "ruriduziz/sample/sample.h"
#include "ruriduziz/solver/solve.h"

#include <QCheckBox>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace ruriduziz;
using namespace ruriduziz::testing;

namespace {

// One class with a lesson of two blocks; `placed` of them have a place.
Project lessons(int placed)
{
    // Adds one lesson with split "1+1", giving two one-hour blocks. Block i is placed on day i at
    // period 0, so placed may be 0, 1 or 2.
    Project pr = one_class();
    const Lesson &ls = pr.add_lesson(2, 1, {3}, 2, QStringLiteral("1+1"));
    for (int i = 0; i < placed; ++i)
        pr.placements.append(Placement{ls.id, i, i, 0, false});
    return pr;
}

// Reduces a part to "tag kind", such as "all c" or "master t", so lists of parts compare as plain
// strings.
QString part_text(const PdfPart &p)
{
    return p.tag + QLatin1Char(' ') + p.kind;
}

// Returns the first push button on the page with exactly this text, or null. The tests find the
// save buttons by their visible text.
QPushButton *find_button(QWidget &page, const QString &text)
{
    for (auto *b : page.findChildren<QPushButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

} // namespace

class TestPrintPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void layout();
    void note_data();
    void note();
    void parts_in_order_data();
    void parts_in_order();
    void proposed_names_data();
    void proposed_names();
    void cancelled_dialog_writes_nothing();
    void failing_writer_is_a_warning_data();
    void failing_writer_is_a_warning();
    void missing_folder_is_a_warning();
    void pdf_cut_short_says_so();
    void written_files_read_back();

private:
    // Created once in initTestCase and kept for every test, so the documents folder that the page
    // proposes lies inside a temporary home.
    std::unique_ptr<TemporaryHome> home_;
};

void TestPrintPage::initTestCase()
{
    home_ = std::make_unique<TemporaryHome>();
}

// Five options in a fixed order, each a check box paired with the part it adds. Only the room
// option starts unticked, colour starts on and the note starts hidden.
void TestPrintPage::layout()
{
    Project pr;
    PrintPage page(&pr);
    QStringList texts;
    QList<bool> ticks;
    QStringList parts;
    for (const auto &[check, part] : page.opts) {
        texts << check->text();
        ticks << check->isChecked();
        parts << part_text(part);
    }
    QCOMPARE(texts, (QStringList{"Her sınıf için ayrı sayfa",
                                 "Her öğretmen için ayrı sayfa (tebliğ imzalı)",
                                 "Öğretmenler çarşaf liste (tek sayfada herkes)",
                                 "Sınıflar çarşaf liste", "Her derslik için ayrı sayfa"}));
    QCOMPARE(ticks, (QList<bool>{true, true, true, true, false}));
    QCOMPARE(parts, (QStringList{"all c", "all t", "master t", "master c", "all r"}));
    QVERIFY(page.color->isChecked());
    QVERIFY(page.note->isHidden());
    QCOMPARE(page.note->objectName(), QStringLiteral("note"));
    QCOMPARE(find_button(page, QStringLiteral("PDF olarak kaydet"))->objectName(),
             QStringLiteral("primary"));
    QVERIFY(find_button(page, QStringLiteral("Excel olarak kaydet")));
}

void TestPrintPage::note_data()
{
    // -1 means one_class() without any lesson; 0 to 2 is the number of blocks that lessons()
    // places.
    QTest::addColumn<int>("lesson_blocks_placed"); // -1: no lesson at all
    QTest::addColumn<QString>("note");
    QTest::addRow("no lesson") << -1 << "";
    QTest::addRow("nothing placed")
        << 0 << "Henüz program oluşturulmadı. Önce \"Programı oluştur\" adımına gidin.";
    QTest::addRow("some placed") << 1 << "Bazı dersler henüz yerleşmedi; çıktıda görünmezler.";
    QTest::addRow("all placed") << 2 << "";
}

void TestPrintPage::note()
{
    QFETCH(int, lesson_blocks_placed);
    QFETCH(QString, note);
    Project pr = lesson_blocks_placed < 0 ? one_class() : lessons(lesson_blocks_placed);
    PrintPage page(&pr);
    // The room box is ticked first, so the check below shows that refresh leaves every tick as the
    // user set it.
    page.opts[4].first->setChecked(true);
    page.refresh();
    // The note is visible exactly when a text is expected. Nothing placed or part placed gives a
    // note; all placed or no lesson gives none.
    QCOMPARE(!page.note->isHidden(), !note.isEmpty());
    if (!note.isEmpty())
        QCOMPARE(page.note->text(), note);
    // The ticks are the user's, not the project's.
    QVERIFY(page.opts[4].first->isChecked());
}

// ticks follow the order of opts. parts is what the writer must receive, in opts order, with
// unticked parts left out.
void TestPrintPage::parts_in_order_data()
{
    QTest::addColumn<QList<bool>>("ticks");
    QTest::addColumn<bool>("color");
    QTest::addColumn<QStringList>("parts"); // empty: nothing asked, nothing written
    QTest::addRow("defaults") << QList<bool>{true, true, true, true, false} << true
                              << QStringList{"all c", "all t", "master t", "master c"};
    QTest::addRow("rooms alone, black and white")
        << QList<bool>{false, false, false, false, true} << false << QStringList{"all r"};
    QTest::addRow("masters and rooms") << QList<bool>{false, false, true, true, true} << true
                                       << QStringList{"master t", "master c", "all r"};
    QTest::addRow("none") << QList<bool>{false, false, false, false, false} << true
                          << QStringList{};
}

void TestPrintPage::parts_in_order()
{
    QFETCH(QList<bool>, ticks);
    QFETCH(bool, color);
    QFETCH(QStringList, parts);
    ScriptedPrompter prompter;
    UrlCatcher urls;
    QTemporaryDir dir;
    // A non-ASCII file name, handed to the page as the save dialog's answer.
    const QString target = dir.filePath(QStringLiteral("Işıklı Ortaokulu.pdf"));
    prompter.files << target;
    Project pr = lessons(2);
    PrintPage page(&pr);
    for (int i = 0; i < 5; ++i)
        page.opts[i].first->setChecked(ticks[i]);
    page.color->setChecked(color);
    QStringList handed;
    // This starts opposite to the wanted value, so the later compare shows the writer itself
    // received the colour flag.
    bool handed_color = !color;
    // The real PDF writer is swapped for one that records its arguments and writes four bytes. The
    // page's handling of a good write is then tested without any drawing.
    page.pdf_writer = [&](const QString &path, const Project &p, const std::vector<PdfPart> &ps,
                          bool c) {
        QCOMPARE(&p, &pr);
        for (const PdfPart &part : ps)
            handed << part_text(part);
        handed_color = c;
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("%PDF");
    };
    find_button(page, QStringLiteral("PDF olarak kaydet"))->click();
    QCOMPARE(handed, parts);
    // With nothing ticked, the page neither asks for a file nor opens one.
    if (parts.isEmpty()) {
        QVERIFY(prompter.dialogs.isEmpty());
        QVERIFY(urls.opened.isEmpty());
        return;
    }
    QCOMPARE(handed_color, color);
    // After a good write the page opens the target exactly once and shows no message box.
    QCOMPARE(urls.opened, QList<QUrl>{QUrl::fromLocalFile(target)});
    QVERIFY(prompter.shown.isEmpty());
    // Only the target is left in the folder: the temporary file became it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"Işıklı Ortaokulu.pdf"});
}

// The school name becomes the proposed stem. Slashes, backslashes and each refused character turn
// into '-', dots and blanks are cut from both ends, and an empty result falls back to "Ders
// programı". Worked: "../.." becomes "..-.." and then "-"; "..." is cut to nothing and gets the
// fallback.
void TestPrintPage::proposed_names_data()
{
    QTest::addColumn<QString>("school");
    QTest::addColumn<QString>("stem");
    QTest::addRow("no name") << ""
                             << "Ders programı";
    QTest::addRow("plain") << "Işıklı Ortaokulu"
                           << "Işıklı Ortaokulu";
    QTest::addRow("slashes") << "5/A \\ Şube"
                             << "5-A - Şube";
    QTest::addRow("refused characters") << "A:B*C?\"D<E>F|G"
                                        << "A-B-C--D-E-F-G";
    QTest::addRow("dots and blanks at the ends") << " ..Okul.. "
                                                 << "Okul";
    QTest::addRow("only a path") << "../.."
                                 << "-";
    QTest::addRow("only dots") << "..."
                               << "Ders programı";
}

// _file returns the stem alone. _pdf and _excel each ask for a file in a "Tefra Ders Programı"
// folder under documents, with ".pdf" or ".xlsx" appended. No file is scripted, so both dialogs
// are cancelled.
void TestPrintPage::proposed_names()
{
    QFETCH(QString, school);
    QFETCH(QString, stem);
    ScriptedPrompter prompter;
    Project pr = lessons(2);
    pr.school.name = school;
    PrintPage page(&pr);
    QCOMPARE(page._file(), stem);
    page._pdf();
    page._excel();
    const QString folder = QDir(home_->documents()).filePath(QStringLiteral("Tefra Ders Programı"));
    QCOMPARE(prompter.dialogs,
             (QStringList{QStringLiteral("save ") + folder + QLatin1Char('/') + stem + ".pdf",
                          QStringLiteral("save ") + folder + QLatin1Char('/') + stem + ".xlsx"}));
    // After proposing, the folder exists on disk.
    QVERIFY(QFileInfo(folder).isDir());
}

// With every dialog cancelled, neither writer runs and nothing is opened, though each call still
// showed its dialog.
void TestPrintPage::cancelled_dialog_writes_nothing()
{
    ScriptedPrompter prompter; // no files: every dialog is cancelled
    UrlCatcher urls;
    Project pr = lessons(2);
    PrintPage page(&pr);
    int writes = 0;
    page.pdf_writer = [&](auto &&...) { ++writes; };
    page.excel_writer = [&](auto &&...) { ++writes; };
    page._pdf();
    page._excel();
    QCOMPARE(prompter.dialogs.size(), 2);
    QCOMPARE(writes, 0);
    QVERIFY(urls.opened.isEmpty());
}

void TestPrintPage::failing_writer_is_a_warning_data()
{
    QTest::addColumn<bool>("pdf");
    QTest::addRow("pdf") << true;
    QTest::addRow("excel") << false;
}

void TestPrintPage::failing_writer_is_a_warning()
{
    // The real writer cannot make its temporary file (the file's name is as long as a name may
    // be, which leaves no room for the temporary file's ending): the old file stays, nothing is
    // opened, the user is told which file and why.
    QFETCH(bool, pdf);
    ScriptedPrompter prompter;
    UrlCatcher urls;
    QTemporaryDir dir;
    QString name = pdf ? QStringLiteral(".pdf") : QStringLiteral(".xlsx");
    // The name is padded with 'e' to exactly 255 characters: ".pdf" gets 251 of them and ".xlsx"
    // gets 250.
    name.prepend(QString(255 - name.size(), QLatin1Char('e')));
    const QString target = dir.filePath(name);
    {
        // The file exists beforehand with "eski" as its content, so the test can show that a
        // failed write leaves it untouched.
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("eski");
    }
    prompter.files << target;
    Project pr = lessons(2);
    PrintPage page(&pr);
    pdf ? page._pdf() : page._excel();
    // One warning box titled "Kaydedilemedi", whose text starts with the target in native
    // separators. The rest of the text is not checked here.
    QCOMPARE(prompter.shown.size(), 1);
    QCOMPARE(prompter.shown[0].icon, QMessageBox::Warning);
    QCOMPARE(prompter.shown[0].title, QStringLiteral("Kaydedilemedi"));
    QVERIFY2(prompter.last_text().startsWith(
                 QStringLiteral("\"%1\" dosyası yazılamadı.\n\n").arg(QDir::toNativeSeparators(target))),
             qPrintable(prompter.last_text()));
    QVERIFY(urls.opened.isEmpty());
    QFile old(target);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("eski"));
    // The folder still holds one file, so no temporary file is left behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

// The target lies in a subfolder "yok" that does not exist. The same warning text appears, nothing
// opens and no file is made.
void TestPrintPage::missing_folder_is_a_warning()
{
    ScriptedPrompter prompter;
    UrlCatcher urls;
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("yok/okul.xlsx"));
    prompter.files << target;
    Project pr = lessons(2);
    PrintPage page(&pr);
    page._excel();
    QCOMPARE(prompter.shown.size(), 1);
    QVERIFY(prompter.last_text().startsWith(
        QStringLiteral("\"%1\" dosyası yazılamadı.\n\n").arg(QDir::toNativeSeparators(target))));
    QVERIFY(urls.opened.isEmpty());
    QVERIFY(!QFileInfo::exists(target));
}

void TestPrintPage::pdf_cut_short_says_so()
{
    // The second class's placed lesson names a subject that does not exist: the real writer
    // draws the first class's page, fails on the second and keeps what it drew. The box must
    // not say the file could not be written, and the half file is not opened as if whole.
    ScriptedPrompter prompter;
    UrlCatcher urls;
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("okul.pdf"));
    prompter.files << target;
    Project pr = lessons(2);
    // A second class with a lesson whose subject id 999 has no subject, placed on the first day
    // and period.
    const SchoolClass &broken = pr.add_class(QStringLiteral("Bozuk"));
    const Lesson &ls = pr.add_lesson(broken.id, 999, {}, 1, QStringLiteral("1"));
    pr.placements.append(Placement{ls.id, 0, 0, 0, false});
    PrintPage page(&pr);
    page._pdf();
    // One warning box titled "Eksik kaydedildi" names the count of pages drawn, 2 here. The file
    // read back has exactly that many pages, and it is not opened.
    QCOMPARE(prompter.shown.size(), 1);
    QCOMPARE(prompter.shown[0].icon, QMessageBox::Warning);
    QCOMPARE(prompter.shown[0].title, QStringLiteral("Eksik kaydedildi"));
    QVERIFY2(prompter.last_text().startsWith(
                 QStringLiteral("\"%1\" dosyası eksik kaydedildi: sayfalar çizilirken bir hata "
                                "oluştu. Dosyada yalnızca o ana kadar çizilen 2 sayfa var, "
                                "sonrakiler yok.\n\n")
                     .arg(QDir::toNativeSeparators(target))),
             qPrintable(prompter.last_text()));
    QVERIFY(urls.opened.isEmpty());
    READ(pages, pdf_pages(target));
    QCOMPARE(*pages, 2);
}

// A full run: the sample project is solved for half a second with seed 1 and its placements are
// added. Both real writers then write to a temporary folder.
void TestPrintPage::written_files_read_back()
{
    ScriptedPrompter prompter;
    UrlCatcher urls;
    QTemporaryDir dir;
    Project pr = sample_project();
    Options options;
    options.seconds = 0.5;
    options.seed = 1;
    for (const Placement &p : solve(pr, options).placements)
        pr.placements.append(p);
    PrintPage page(&pr);
    // With the class box also off, only the teacher pages and the two master lists remain ticked.
    // The PDF therefore needs at least one page per teacher plus two, and its first page is not a
    // class page.
    page.opts[0].first->setChecked(false); // the teachers and both master lists
    const QString pdf = dir.filePath(QStringLiteral("program.pdf"));
    const QString xlsx = dir.filePath(QStringLiteral("program.xlsx"));
    prompter.files << pdf << xlsx;
    page._pdf();
    page._excel();
    QCOMPARE(urls.opened, (QList<QUrl>{QUrl::fromLocalFile(pdf), QUrl::fromLocalFile(xlsx)}));
    READ(pages, pdf_pages(pdf));
    QVERIFY2(*pages >= int(pr.teachers.size()) + 2, qPrintable(QString::number(*pages)));
    READ(text, pdf_text(pdf));
    QVERIFY(!text->front().contains(QStringLiteral("Sınıfı")));
    READ(book, read_workbook(xlsx));
    // The workbook ignores the ticks: two sheets plus one per class, teacher and room, with rooms
    // included although their box is off.
    QCOMPARE(book->value(QStringLiteral("sheets")).toArray().size(),
             2 + int(pr.classes.size() + pr.teachers.size() + pr.rooms.size()));
}

// QTEST_MAIN runs every private slot in order, initTestCase first.
QTEST_MAIN(TestPrintPage)
#include "test_print_page.moc"
