// The PDF: the page writer's units and text fitting, the weekly pages, the master lists and the
// document's parts, read back with poppler's tools.

#include "test_output.h"

#include "ruriduziz/output/font.h"
#include "ruriduziz/output/pdf_writer.h"
#include "small_disk.h"

#include <QFontDatabase>
#include <QtTest>

#include <cstring>

using namespace ruriduziz;
using namespace ruriduziz::testing;
using ruriduziz::detail::Pdf;

namespace {

// "master t", "all c", "one t" (the kind's first owner) and the like.
std::vector<PdfPart> parts_of(const Project &pr, const QStringList &texts)
{
    std::vector<PdfPart> parts;
    for (const QString &text : texts) {
        const QStringList words = text.split(QLatin1Char(' '));
        if (words[0] == QLatin1String("master"))
            parts.push_back(PdfPart::master(words[1]));
        else if (words[0] == QLatin1String("all"))
            parts.push_back(PdfPart::all(words[1]));
        else
            parts.push_back(PdfPart::one(words[1], owners(pr, words[1]).front()));
    }
    return parts;
}

const QStringList SELFTEST_PARTS = {"master t", "master c", "all c", "all t"};

// Page text with every run of white space made one blank, so that a test does not depend on
// how the text extractor spaces or breaks lines.
QString flat(const QString &page)
{
    return page.simplified();
}

QStringList lines_of(const QString &page)
{
    QStringList out;
    for (const QString &line : page.split(u'\n'))
        out << line.trimmed();
    return out;
}

} // namespace

void TestOutput::mm_data()
{
    QTest::addColumn<double>("millimetres");
    QTest::addColumn<double>("pixels");
    QTest::addRow("an inch") << 25.4 << 200.0;
    QTest::addRow("the margin") << 10.0 << 78.74015748031496;
    QTest::addRow("nothing") << 0.0 << 0.0;
}

void TestOutput::mm()
{
    QFETCH(double, millimetres);
    QFETCH(double, pixels);
    const Project pr = school();
    Pdf pdf(file(QStringLiteral("mm.pdf")), pr, true);
    QCOMPARE(pdf.mm(millimetres), pixels);
    // The printable area is the A4 landscape page inside its 10 mm margins, in whole pixels
    // as the page layout rounds them.
    QCOMPARE(pdf.W, std::round(pdf.W));
    QVERIFY(qAbs(pdf.W - pdf.mm(277)) < pdf.mm(0.5));
    QVERIFY(qAbs(pdf.H - pdf.mm(190)) < pdf.mm(0.5));
    pdf.done();
}

void TestOutput::pages_follow_new_page_data()
{
    QTest::addColumn<int>("calls");
    QTest::addColumn<int>("pages");
    QTest::addRow("no page started") << 0 << 1;
    QTest::addRow("the first call uses the open page") << 1 << 1;
    QTest::addRow("the second call adds one") << 2 << 2;
    QTest::addRow("five") << 5 << 5;
}

void TestOutput::pages_follow_new_page()
{
    QFETCH(int, calls);
    const Project pr = school();
    const QString path = file(QStringLiteral("pages.pdf"));
    {
        Pdf pdf(path, pr, true);
        for (int i = 0; i < calls; ++i)
            pdf.new_page();
        pdf.done();
    }
    READ(pages, pdf_pages(path));
    QTEST(*pages, "pages");
}

void TestOutput::fit_size_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("width_mm");
    QTest::addColumn<double>("height_mm");
    QTest::addColumn<double>("pt");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("size");

    const QString long_word = QStringLiteral("Matematikçilerimizdenmişsiniz");
    QTest::addRow("fits at once") << "Mat" << 40.0 << 10.0 << 10.5 << 4.5 << 10.5;
    QTest::addRow("nothing fits from 10.5: drawn at low") << long_word << 2.0 << 1.0 << 10.5
                                                          << 4.5 << 4.5;
    QTest::addRow("nothing fits from 9.75: first size below low")
        << long_word << 2.0 << 1.0 << 9.75 << 4.5 << 4.25;
    QTest::addRow("start at or below low: not measured") << long_word << 2.0 << 1.0 << 4.0
                                                         << 4.5 << 4.0;
    QTest::addRow("blanks only: no word to be too wide") << "   " << 0.3 << 20.0 << 10.5 << 4.5
                                                         << 10.5;
    QTest::addRow("blanks only: the height still counts") << "   " << 50.0 << 0.5 << 10.5
                                                          << 4.5 << 4.5;
}

void TestOutput::fit_size()
{
    QFETCH(QString, text);
    QFETCH(double, width_mm);
    QFETCH(double, height_mm);
    QFETCH(double, pt);
    QFETCH(double, low);
    const Project pr = school();
    Pdf pdf(file(QStringLiteral("fit.pdf")), pr, true);
    const QRectF box(0, 0, pdf.mm(width_mm), pdf.mm(height_mm));
    QTEST(pdf.fit_size(box, text, pt, false, Qt::AlignCenter | Qt::TextWordWrap, low), "size");
    pdf.done();
}

void TestOutput::word_wider_than_box_lowers_the_size()
{
    const Project pr = school();
    Pdf pdf(file(QStringLiteral("wide.pdf")), pr, true);
    const QString word = QStringLiteral("Matematik");
    pdf.p.setFont(detail::_font(10));
    const double full = pdf.p.boundingRect(QRectF(0, 0, 1e5, 1e5), 0, word).width();
    // Tall enough for the word broken over many lines: only the word's width can say no.
    const QRectF box(0, 0, 0.8 * full, pdf.mm(100));
    const double size = pdf.fit_size(box, word, 10);
    QVERIFY(size < 10);
    QVERIFY(size > 4.5);
    pdf.p.setFont(detail::_font(size));
    QVERIFY(pdf.p.boundingRect(QRectF(0, 0, 1e5, 1e5), 0, word).width() <= box.width());
    pdf.done();
}

void TestOutput::longest_word_is_counted_in_characters()
{
    const Project pr = school();
    Pdf pdf(file(QStringLiteral("longest.pdf")), pr, true);
    pdf.p.setFont(detail::_font(10));
    const auto width = [&](const QString &s) {
        return pdf.p.boundingRect(QRectF(0, 0, 1e5, 1e5), 0, s).width();
    };
    const double wide = width(QStringLiteral("WWW"));
    const double narrow = width(QStringLiteral("iiii"));
    QVERIFY(wide > narrow);
    // The four narrow letters are the longest word and fit; the wider word of three does not
    // decide, so the size stays.
    const QRectF box(0, 0, (wide + narrow) / 2, pdf.mm(100));
    QCOMPARE(pdf.fit_size(box, QStringLiteral("WWW iiii"), 10), 10.0);
    pdf.done();
}

void TestOutput::document_properties_data()
{
    QTest::addColumn<QString>("school_name");
    QTest::addColumn<QString>("title");
    QTest::addRow("named school") << "Işıklı Ortaokulu"
                                  << "Işıklı Ortaokulu - Haftalık Ders Programı";
    QTest::addRow("school without a name") << "" << "Okul - Haftalık Ders Programı";
}

void TestOutput::document_properties()
{
    QFETCH(QString, school_name);
    Project pr = school();
    pr.school.name = school_name;
    const QString path = file(QStringLiteral("properties.pdf"));
    write_pdf(path, pr, parts_of(pr, {"one c"}));
    READ(info, pdf_info(path));
    QTEST(info->value(QStringLiteral("Title")), "title");
    QCOMPARE(info->value(QStringLiteral("Creator")), QStringLiteral("Tefra Ders Programı"));
    // A4 landscape: 297 × 210 mm in points.
    READ(size, pdf_page_size(path));
    QCOMPARE(size->toSize(), QSize(842, 595));
}

void TestOutput::weekly_page_texts_data()
{
    QTest::addColumn<bool>("bare_school");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");

    const QStringList head = {"IŞIKLI ORTAOKULU",
                              "2026-2027 Eğitim Öğretim Yılı · Haftalık Ders Programı", "Saat",
                              "1. Ders", "08:30 - 09:10", "7. Ders", "13:30 - 14:10",
                              "Pazartesi", "Cuma", "Can Demir Okul Müdürü"};
    QTest::addRow("class")
        << false << "c"
        << head + QStringList{"5-A Sınıfı", "Uygulama: 15.09.2026 · Haftalık 5 saat",
                              "Matematik", "Ali Veli · Spor salonu", "Türkçe", "Ayşe Kaya"}
        << QStringList{"Tebliğ eden", "Branş", "8. Ders", "Cumartesi"};
    QTest::addRow("teacher")
        << false << "t"
        << head + QStringList{"Ali Veli",
                              "Branş: Matematik · Uygulama: 15.09.2026 · Haftalık 4 saat",
                              "Tebliğ eden", "Tebellüğ ettim", "Tarih / İmza", "5-A",
                              "Matematik · Spor salonu"}
        << QStringList{"Sınıfı", "Türkçe"};
    QTest::addRow("room") << false << "r"
                          << head + QStringList{"Spor salonu",
                                                "Uygulama: 15.09.2026 · Haftalık 4 saat", "5-A",
                                                "Matematik · Ali Veli"}
                          << QStringList{"Tebliğ eden", "Branş", "Sınıfı"};
    QTest::addRow("school without name, year, principal or start date")
        << true << "t"
        << QStringList{"OKUL", "Haftalık Ders Programı", "Branş: Matematik · Haftalık 4 saat",
                       "Tebliğ eden ................................ Okul Müdürü"}
        << QStringList{"IŞIKLI", "Eğitim Öğretim", "Uygulama", "Can Demir"};
}

void TestOutput::weekly_page_texts()
{
    QFETCH(bool, bare_school);
    QFETCH(QString, kind);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    Project pr = school();
    if (bare_school)
        pr.school = School{.days = pr.school.days, .periods = pr.school.periods};
    const QString path = file(QStringLiteral("week.pdf"));
    write_pdf(path, pr, parts_of(pr, {"one " + kind}));
    READ(pages, pdf_text(path));
    QCOMPARE(pages->size(), 1);
    const QString text = flat(pages->front());
    for (const QString &s : present)
        QVERIFY2(text.contains(s), qPrintable(s + " missing from: " + text));
    for (const QString &s : absent)
        QVERIFY2(!text.contains(s), qPrintable(s + " found in: " + text));
}

void TestOutput::weekly_page_fills_data()
{
    QTest::addColumn<bool>("color");
    QTest::addColumn<QColor>("lesson");
    QTest::addRow("colour") << true << QColor(QStringLiteral("#B9CDF4")).lighter(112);
    QTest::addRow("black and white") << false << QColor(Qt::white);
}

void TestOutput::weekly_page_fills()
{
    QFETCH(bool, color);
    QFETCH(QColor, lesson);
    const Project pr = school();
    const QString path = file(QStringLiteral("fills.pdf"));
    write_pdf(path, pr, parts_of(pr, {"one c"}), color);
    const int dpi = 50;
    READ(image, pdf_image(path, 1, dpi));

    // The grid of a 5-day, 7-period week: the 10 mm margin, a head of 25 mm, a heading row of
    // 8 mm and an hour column of 30 mm; the rows share what is left above the 24 mm footer.
    const double cw = (277.0 - 30) / 5;
    const double rh = (190.0 - 24 - 25 - 8) / 7;
    // A point 2 mm inside the top-left corner of a cell: clear of its frame and its texts.
    const auto at = [&](double x_mm, double y_mm) {
        return image->pixelColor(qRound((10 + x_mm + 2) * dpi / 25.4),
                                 qRound((10 + y_mm + 2) * dpi / 25.4));
    };
    const auto cell = [&](int day, int period) { return at(30 + day * cw, 33 + period * rh); };
    const auto near = [](const QColor &a, const QColor &b) {
        return qAbs(a.red() - b.red()) <= 3 && qAbs(a.green() - b.green()) <= 3 &&
               qAbs(a.blue() - b.blue()) <= 3;
    };

    QVERIFY2(near(cell(1, 2), lesson), qPrintable(cell(1, 2).name()));
    QVERIFY2(near(cell(1, 3), lesson), qPrintable(cell(1, 3).name()));
    QVERIFY2(near(cell(4, 6), detail::CLOSED), qPrintable(cell(4, 6).name()));
    QVERIFY2(near(cell(0, 3), Qt::white), qPrintable(cell(0, 3).name()));
    QVERIFY2(near(at(0, 25), detail::HEAD), qPrintable(at(0, 25).name()));
    QVERIFY2(near(at(30, 25), detail::HEAD), qPrintable(at(30, 25).name()));
    QVERIFY2(near(at(0, 33), detail::HEAD), qPrintable(at(0, 33).name()));
}

void TestOutput::master_list_texts()
{
    const Project pr = school();
    const QString path = file(QStringLiteral("master.pdf"));
    write_pdf(path, pr, parts_of(pr, {"master t", "master c"}));
    READ(pages, pdf_text(path));
    QCOMPARE(pages->size(), 2);
    const QString teachers = flat(pages->at(0));
    for (const char *s : {"IŞIKLI ORTAOKULU", "Öğretmenler Çarşaf Liste", "Öğretmen", "Pazartesi",
                          "Cuma", "Ali Veli", "Ayşe Kaya", "5-A", "5-B"})
        QVERIFY2(teachers.contains(QString::fromUtf8(s)), s);
    const QString classes = flat(pages->at(1));
    for (const char *s : {"Sınıflar Çarşaf Liste", "Sınıf", "5-A", "5-B", "Mat AV", "Türk AK"})
        QVERIFY2(classes.contains(QString::fromUtf8(s)), s);
    // The master lists carry no right-hand note.
    QVERIFY(!teachers.contains(QStringLiteral("Haftalık 4 saat")));
    // The block of two periods is written in both of its cells.
    QCOMPARE(classes.count(QStringLiteral("Mat AV")), 4);
}

void TestOutput::master_list_pages_repeat_the_head()
{
    const Project pr = crowd(0, 25, 0);
    const QString path = file(QStringLiteral("crowd.pdf"));
    write_pdf(path, pr, parts_of(pr, {"master t"}));
    READ(pages, pdf_text(path));
    QCOMPARE(pages->size(), 2);
    const QStringList first = lines_of(pages->at(0));
    const QStringList second = lines_of(pages->at(1));
    QVERIFY(first.contains(QStringLiteral("Öğretmen 24")));
    QVERIFY(!first.contains(QStringLiteral("Öğretmen 25")));
    QVERIFY(second.contains(QStringLiteral("Öğretmen 25")));
    QVERIFY(!second.contains(QStringLiteral("Öğretmen 24")));
    for (const char *s : {"OKUL", "Öğretmenler Çarşaf Liste", "Öğretmen", "Pazartesi", "8"})
        QVERIFY2(second.contains(QString::fromUtf8(s)), s);
}

void TestOutput::document_pages_data()
{
    QTest::addColumn<int>("classes");
    QTest::addColumn<int>("teachers");
    QTest::addColumn<int>("rooms");
    QTest::addColumn<QStringList>("parts");
    QTest::addColumn<int>("pages");
    QTest::addRow("no parts: one empty page") << 1 << 1 << 1 << QStringList{} << 1;
    QTest::addRow("rooms of a school without rooms") << 2 << 2 << 0 << QStringList{"all r"} << 1;
    QTest::addRow("classes' list without classes") << 0 << 2 << 0 << QStringList{"master c"}
                                                   << 1;
    QTest::addRow("one teacher without lessons") << 0 << 1 << 0 << QStringList{"one t"} << 1;
    QTest::addRow("24 teachers fill one page") << 0 << 24 << 0 << QStringList{"master t"} << 1;
    QTest::addRow("the 25th starts a second") << 0 << 25 << 0 << QStringList{"master t"} << 2;
    QTest::addRow("17 classes fill one page") << 17 << 0 << 0 << QStringList{"master c"} << 1;
    QTest::addRow("the 18th starts a second") << 18 << 0 << 0 << QStringList{"master c"} << 2;
    QTest::addRow("every room") << 0 << 0 << 3 << QStringList{"all r"} << 3;
    QTest::addRow("a part twice") << 2 << 0 << 0 << QStringList{"all c", "all c"} << 4;
    QTest::addRow("the self-test's parts") << 3 << 4 << 2 << SELFTEST_PARTS << 1 + 1 + 3 + 4;
}

void TestOutput::document_pages()
{
    QFETCH(int, classes);
    QFETCH(int, teachers);
    QFETCH(int, rooms);
    QFETCH(QStringList, parts);
    const Project pr = crowd(classes, teachers, rooms);
    const QString path = file(QStringLiteral("document.pdf"));
    write_pdf(path, pr, parts_of(pr, parts));
    READ(pages, pdf_pages(path));
    QTEST(*pages, "pages");
}

void TestOutput::parts_come_in_list_order()
{
    const Project pr = school();
    const QString path = file(QStringLiteral("order.pdf"));
    write_pdf(path, pr, parts_of(pr, SELFTEST_PARTS));
    READ(pages, pdf_text(path));
    QCOMPARE(pages->size(), 6);
    const QStringList titles = {"Öğretmenler Çarşaf Liste", "Sınıflar Çarşaf Liste", "5-A Sınıfı",
                                "5-B Sınıfı", "Ali Veli", "Ayşe Kaya"};
    for (int i = 0; i < 6; ++i)
        QVERIFY2(lines_of(pages->at(i)).contains(titles[i]), qPrintable(titles[i]));
    // One acknowledgement block on each teacher page, and on no other.
    for (int i = 0; i < 6; ++i)
        QCOMPARE(pages->at(i).count(QStringLiteral("Tebliğ eden")), i >= 4 ? 1 : 0);
}

void TestOutput::failing_part_still_finishes_the_file()
{
    Project pr = school();
    // A class whose placed lesson names a subject that does not exist: its page cannot be drawn.
    const SchoolClass &broken = pr.add_class(QStringLiteral("Bozuk"));
    const Lesson &ls = pr.add_lesson(broken.id, 999, {}, 1, QStringLiteral("1"));
    pr.placements.append({ls.id, 0, 0, 0});
    const auto classes = owners(pr, QStringLiteral("c"));
    const QString kind = QStringLiteral("c");
    const std::vector<PdfPart> parts = {PdfPart::one(kind, classes[0]),
                                        PdfPart::one(kind, classes[1]),
                                        PdfPart::one(kind, classes[2]),
                                        PdfPart::one(kind, classes[0])};
    const QString path = file(QStringLiteral("broken.pdf"));
    // Finished with the two pages before the failure and the one the failing part had begun;
    // the fourth part was not drawn, and the caller is told so.
    int told = -1;
    try {
        write_pdf(path, pr, parts);
    } catch (const IncompletePdf &e) {
        told = e.pages;
        QVERIFY(!e.message().isEmpty());
    }
    QCOMPARE(told, 3);
    READ(pages, pdf_text(path));
    QCOMPARE(pages->size(), 3);
    QVERIFY(pages->at(0).contains(QStringLiteral("5-A Sınıfı")));
    QVERIFY(pages->at(1).contains(QStringLiteral("5-B Sınıfı")));
}

void TestOutput::failing_before_the_first_page_keeps_the_old_file()
{
    // A part without its owner fails before any page is begun: an empty document would only
    // replace the file that is there.
    const Project pr = school();
    const QString path = file(QStringLiteral("kept.pdf"));
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("eski");
    }
    bool incomplete = false;
    bool failed = false;
    try {
        write_pdf(path, pr, {PdfPart{QStringLiteral("one"), QStringLiteral("c"), {}}});
    } catch (const IncompletePdf &) {
        incomplete = true;
    } catch (const Error &) {
        failed = true;
    }
    QVERIFY(failed);
    QVERIFY(!incomplete);
    QFile old(path);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("eski"));
    QCOMPARE(QDir(QFileInfo(path).path()).entryList({QStringLiteral("kept*")}, QDir::Files),
             QStringList{QStringLiteral("kept.pdf")});
}

void TestOutput::text_is_set_in_the_stand_in_font()
{
    // The PDF asks for "Segoe UI"; where it is missing, every text is set in the one stand-in,
    // not in whatever the system would guess. Without ligatures, each letter stays in the text
    // a reader searches ("Eğitim", "Haftalık" and "Sınıfı" all have letters the stand-in joins).
    if (QFontDatabase::hasFamily(FONT))
        QSKIP("Segoe UI is installed: no stand-in is used");
    const Project pr = school();
    const QString path = file(QStringLiteral("font.pdf"));
    write_pdf(path, pr, parts_of(pr, {"one c"}));
    READ(fonts, pdf_fonts(path));
    QVERIFY(!fonts->isEmpty());
    for (const QString &name : *fonts)
        QVERIFY2(name.startsWith(FONT_STAND_IN), qPrintable(fonts->join(QLatin1Char(','))));
    READ(pages, pdf_text(path));
    for (const char *word : {"Eğitim Öğretim Yılı", "Haftalık Ders Programı", "Sınıfı"})
        QVERIFY2(pages->at(0).contains(QString::fromUtf8(word)), word);
}

void TestOutput::unwritable_file_is_reported()
{
    // A folder in the path that is a plain file: neither writer can create its file there.
    QFile blocker(file(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const Project pr = school();
    const auto message = [](const auto &write) {
        try {
            write();
        } catch (const Error &e) {
            return e.message();
        }
        return QString();
    };
    const QString pdf = file(QStringLiteral("blocker/program.pdf"));
    const QString xlsx = file(QStringLiteral("blocker/program.xlsx"));
    const QString pdf_error = message([&] { write_pdf(pdf, pr, parts_of(pr, {"all c"})); });
    const QString xlsx_error = message([&] { write_excel(xlsx, pr); });
    QVERIFY2(pdf_error.contains(QDir::toNativeSeparators(pdf)), qPrintable(pdf_error));
    QVERIFY2(xlsx_error.contains(QDir::toNativeSeparators(xlsx)), qPrintable(xlsx_error));
}

void TestOutput::empty_week_prints_data()
{
    QTest::addColumn<std::vector<int>>("days");
    QTest::addColumn<int>("periods");
    QTest::addRow("no school day") << std::vector<int>{} << 7;
    QTest::addRow("no period") << std::vector<int>{0, 1, 2, 3, 4} << 0;
    QTest::addRow("neither") << std::vector<int>{} << 0;
}

void TestOutput::empty_week_prints()
{
    QFETCH(std::vector<int>, days);
    QFETCH(int, periods);
    Project pr = school();
    pr.school.days = days;
    pr.school.periods = periods;
    pr.normalize();
    const QString path = file(QStringLiteral("empty-week.pdf"));
    write_pdf(path, pr, parts_of(pr, SELFTEST_PARTS + QStringList{"all r"}));
    READ(pages, pdf_text(path));
    QCOMPARE(pages->size(), 1 + 1 + 2 + 2 + 1);
    QVERIFY(pages->at(0).contains(QStringLiteral("Ali Veli")));
    QVERIFY(pages->at(1).contains(QStringLiteral("5-B")));
    const QString week = flat(pages->at(2));
    QVERIFY(week.contains(QStringLiteral("5-A Sınıfı")));
    QVERIFY(week.contains(QStringLiteral("Haftalık 0 saat")));
    QVERIFY(week.contains(QStringLiteral("Saat")));
    QVERIFY(week.contains(QStringLiteral("Can Demir Okul Müdürü")));
    QCOMPARE(week.contains(QStringLiteral("1. Ders")), periods > 0);
    QCOMPARE(week.contains(QStringLiteral("Pazartesi")), !days.empty());
}

void TestOutput::unwrapped_text_fits_whole_or_is_elided_data()
{
    QTest::addColumn<QString>("text");
    // The box is 6 mm high and `width_mm` wide, or, where that is 0, `share` of the text's own
    // width at the starting size: a width that stays short of the text in any font.
    QTest::addColumn<double>("width_mm");
    QTest::addColumn<double>("share");
    QTest::addColumn<bool>("shrinks"); // drawn below the starting 8 pt
    QTest::addColumn<bool>("elided");  // drawn with "…" at the lowest size
    // Short words, long text: fitting by the longest word alone would keep 8 pt and cut it.
    QTest::addRow("a class of two short words") << "Hazırlık A" << 0.0 << 0.92 << true << false;
    QTest::addRow("a teacher of three words")
        << "Ayşe Gül Karaosmanoğlu Yılmaz" << 0.0 << 0.8 << true << false;
    QTest::addRow("fits at once") << "5-A" << 13.0 << 0.0 << false << false;
    QTest::addRow("too long even at the lowest size")
        << "Fatma Nur Karaosmanoğlu Yıldırımoğulları" << 12.0 << 0.0 << true << true;
}

void TestOutput::unwrapped_text_fits_whole_or_is_elided()
{
    QFETCH(QString, text);
    QFETCH(double, width_mm);
    QFETCH(double, share);
    QFETCH(bool, shrinks);
    QFETCH(bool, elided);
    const Project pr = school();
    Pdf pdf(file(QStringLiteral("unwrapped.pdf")), pr, true);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter;
    pdf.p.setFont(detail::_font(8, true));
    const double width =
        width_mm > 0 ? pdf.mm(width_mm) : share * pdf.p.boundingRect(QRectF(), flags, text).width();
    const QRectF box(0, 0, width, pdf.mm(6));
    const auto [size, shown] = pdf.fitted(box, text, 8, true, flags);
    QCOMPARE(size < 8, shrinks);
    QCOMPARE(shown.endsWith(QStringLiteral("…")), elided);
    if (elided) {
        QCOMPARE(size, 4.5);
        QVERIFY(text.startsWith(shown.chopped(1)));
    } else {
        QCOMPARE(shown, text);
    }
    // What is drawn lies inside the box, whole.
    pdf.p.setFont(detail::_font(size, true));
    QVERIFY(pdf.p.boundingRect(box, flags, shown).width() <= box.width());
    pdf.done();
}

void TestOutput::long_title_and_note_never_overlap()
{
    Project pr = school();
    Teacher &t = pr.teachers[0];
    t.name = QStringLiteral("Ayşe Gül Karaosmanoğlu Yıldırımoğulları Kocabıyıkoğlu Hacıbektaşoğlu");
    t.branch = QStringLiteral("Bilişim Teknolojileri ve Yazılım, Teknoloji ve Tasarım");
    const QString path = file(QStringLiteral("title.pdf"));
    write_pdf(path, pr, parts_of(pr, {"one t"}));
    READ(pages, pdf_text(path));
    const QString page = flat(pages->at(0));
    // The title stands whole; the note gave way, elided, and still ends its line on the right.
    QVERIFY2(page.contains(t.name), qPrintable(page));
    QVERIFY2(page.contains(QStringLiteral("Branş: Bilişim")), qPrintable(page));
    // The text extractor spells "…" out as three full stops.
    QVERIFY2(page.contains(QStringLiteral("...")), qPrintable(page));
    QVERIFY2(!page.contains(QStringLiteral("Haftalık 4 saat")), qPrintable(page));

    // Drawn side by side, the title's ink and the note's ink leave a gap between them.
    READ(image, pdf_image(path, 1, 72));
    // The title strip lies 15 to 23 mm below the 10 mm margin.
    const int top = int((10 + 15) / 25.4 * 72);
    const int bottom = int((10 + 23) / 25.4 * 72);
    int runs = 0;
    bool inked = false;
    int gap = 0;
    int widest_gap = 0;
    for (int x = 0; x < image->width(); ++x) {
        bool column = false;
        for (int y = top; y < bottom && !column; ++y)
            column = qGray(image->pixel(x, y)) < 160;
        if (column && !inked)
            ++runs;
        if (!column && runs > 0)
            ++gap;
        else {
            if (runs > 0)
                widest_gap = std::max(widest_gap, gap);
            gap = 0;
        }
        inked = column;
    }
    // Word gaps are a few points wide; title and note stand at least 5 mm apart.
    QVERIFY2(widest_gap >= int(4.5 / 25.4 * 72), qPrintable(QString::number(widest_gap)));
}

void TestOutput::huge_name_is_elided_not_laid_out_whole()
{
    Project pr = school();
    // A name of a million characters, as only a damaged or hostile file can hold.
    QString huge;
    huge.reserve(1'000'000);
    while (huge.size() < 1'000'000)
        huge += QStringLiteral("Öğrenci Yurdu ");
    pr.classes[0].name = huge;
    const QString path = file(QStringLiteral("huge.pdf"));
    write_pdf(path, pr, parts_of(pr, {"master c", "one c"}));
    READ(pages, pdf_text(path));
    QCOMPARE(pages->size(), 2);
    for (const QString &page : *pages) {
        QVERIFY(page.contains(QStringLiteral("Öğrenci Yurd")));
        // The text extractor spells "…" out as three full stops.
        QVERIFY(page.contains(QStringLiteral("...")));
        QVERIFY(page.size() < 20000);
    }
}

void TestOutput::full_disk_keeps_the_old_file_data()
{
    QTest::addColumn<QString>("writer");
    QTest::addColumn<int>("filler_kb"); // written before the document; -1 fills the disk
    QTest::addRow("PDF, disk full") << "pdf" << -1;
    QTest::addRow("PDF, disk nearly full") << "pdf" << 40;
    QTest::addRow("workbook, disk full") << "xlsx" << -1;
    QTest::addRow("workbook, disk nearly full") << "xlsx" << 40;
}

void TestOutput::full_disk_keeps_the_old_file()
{
    QFETCH(QString, writer);
    QFETCH(int, filler_kb);
    const QString folder = file(QStringLiteral("disk-%1-%2").arg(writer).arg(filler_kb));
    QVERIFY(QDir().mkpath(folder));
    // Room for the old file, then filled to the last byte.
    SmallDisk disk(folder, 64);
    if (!disk.ready())
        QSKIP(qPrintable(disk.reason()));
    const QString path = folder + QStringLiteral("/program.") + writer;
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("önceki dosya");
    }
    if (filler_kb < 0) {
        disk.fill(QStringLiteral("doldurma"));
    } else {
        QFile filler(folder + QStringLiteral("/doldurma"));
        QVERIFY(filler.open(QIODevice::WriteOnly));
        QCOMPARE(filler.write(QByteArray(filler_kb * 1024, 'x')), qint64(filler_kb * 1024));
    }
    Project pr = school();
    // More than the room left: a document of many pages and sheets.
    for (int i = 0; i < 60; ++i)
        pr.add_class(QStringLiteral("Sınıf %1").arg(i));
    QString message;
    try {
        if (writer == "pdf")
            write_pdf(path, pr, parts_of(pr, {"all c", "master c"}));
        else
            write_excel(path, pr);
    } catch (const Error &e) {
        message = e.message();
    }
    QVERIFY2(!message.isEmpty(), "the writer reported success on a full disk");
    QVERIFY2(message.contains(QDir::toNativeSeparators(path)), qPrintable(message));
    QVERIFY2(message.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))), qPrintable(message));
    QFile old(path);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("önceki dosya"));
    QVERIFY(!QFileInfo::exists(path + QStringLiteral(".tmp")));
}
