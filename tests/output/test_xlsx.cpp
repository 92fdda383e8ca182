// The workbook, read back with openpyxl: sheet names and order, the master sheets, the owner
// sheets, page set-up and cell formats.

#include "test_output.h"

#include "ruriduziz/output/xlsx.h"

#include <QJsonArray>
#include <QtTest>

using namespace ruriduziz;
using namespace ruriduziz::testing;

namespace {

// Builds a QString from code points. A character outside the Basic Multilingual Plane, such as
// U+1D400, takes two UTF-16 units, so 30 of them make a string of size 60.
QString cps(std::u32string s)
{
    return QString::fromUcs4(s.data(), qsizetype(s.size()));
}

QStringList sheet_names(const QJsonObject &book)
{
    QStringList names;
    // Names come in the order of the "sheets" array that read_workbook returns. The tests compare
    // this order with the expected order.
    for (const QJsonValue &sheet : book[QStringLiteral("sheets")].toArray())
        names << sheet[QStringLiteral("name")].toString();
    return names;
}

QJsonObject sheet(const QJsonObject &book, const QString &name)
{
    // Only the first sheet whose name matches exactly is returned. An empty object means no sheet
    // had that name, and master_sheets checks for that case.
    for (const QJsonValue &s : book[QStringLiteral("sheets")].toArray())
        if (s[QStringLiteral("name")].toString() == name)
            return s.toObject();
    return {};
}

QJsonObject cell(const QJsonObject &sheet, const QString &at)
{
    // A missing address gives an empty object. The tests use this to show that nothing is written
    // past the last day or period.
    return sheet[QStringLiteral("cells")][at].toObject();
}

QStringList strings(const QJsonValue &array)
{
    QStringList out;
    for (const QJsonValue &v : array.toArray())
        out << v.toString();
    return out;
}

// Column letters of a column counted from 1.
QString column(int c)
{
    QString s;
    // Column letters are counted from 1 with no zero digit. For c = 36: (35 % 26) = 9 gives 'J',
    // then c = 35 / 26 = 1 gives 'A', so the result is "AJ". For c = 26 the result is just "Z".
    for (; c > 0; c = (c - 1) / 26)
        s.prepend(QChar(u'A' + (c - 1) % 26));
    return s;
}

// The projects the sheet tests write, by name.
Project named_project(const QString &name)
{
    if (name == QLatin1String("school"))
        return school();
    if (name == QLatin1String("no class"))
        return crowd(0, 2, 1);
    if (name == QLatin1String("empty"))
        return crowd(0, 0, 0);
    // Any other name gets one class only for the "teacher named like a master sheet" row, and no
    // class for the other row. A teacher is then added whose name equals the classes' master
    // sheet. With a class, that name is taken, so the teacher's sheet must become "Sınıflar Çarşaf
    // 2". Without a class, the name is free.
    Project pr = crowd(name == QLatin1String("teacher named like a master sheet") ? 1 : 0, 0, 0);
    pr.add_teacher(QStringLiteral("Sınıflar Çarşaf"));
    return pr;
}

// The styled cell: Calibri 10, thin frame in the line colour, centred and wrapped.
bool styled(const QJsonObject &c, bool bold)
{
    const QStringList thin = {"thin", "thin", "thin", "thin"};
    // The border colour is matched by its end, so any digits the reader puts before the six colour
    // digits do not matter.
    return c[QStringLiteral("font")].toString() == QLatin1String("Calibri") &&
           c[QStringLiteral("size")].toDouble() == 10 && c[QStringLiteral("bold")].toBool() == bold &&
           strings(c[QStringLiteral("border")]) == thin &&
           c[QStringLiteral("border_color")].toString().endsWith(QLatin1String("6B7280")) &&
           c[QStringLiteral("horizontal")].toString() == QLatin1String("center") &&
           c[QStringLiteral("vertical")].toString() == QLatin1String("center") &&
           c[QStringLiteral("wrap")].toBool();
}

QString fill(const QJsonObject &c)
{
    // Only the last six hex digits are kept, in upper case. A cell with no fill gives an empty
    // string.
    return c[QStringLiteral("fill")].toString().right(6).toUpper();
}

// Landscape A4, one page wide and as many tall as needed.
bool landscape_a4(const QJsonObject &s)
{
    // Paper code 9 is A4 in the spreadsheet's page set-up.
    return s[QStringLiteral("orientation")].toString() == QLatin1String("landscape") &&
           s[QStringLiteral("paper")].toInt() == 9 && s[QStringLiteral("fit_width")].toInt() == 1 &&
           s[QStringLiteral("fit_height")].toInt() == 0 && s[QStringLiteral("fit_to_page")].toBool();
}

// A column width as the file holds it: the library adds the cell padding to what it is given.
bool width_is(const QJsonObject &s, const QString &col, double chars)
{
    const double w = s[QStringLiteral("widths")][col].toDouble();
    // The width must be at least the given count of characters and less than one more: for chars =
    // 7, any value from 7.0 up to but not including 8.0 passes.
    return w >= chars && w < chars + 1;
}

} // namespace

void TestOutput::sheet_name_data()
{
    // The names of each row go, in order, through one shared used set. Each entry of expected is
    // the result of the call at the same position.
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("expected");

    // Names are compared without regard to letter case. The counter counts every earlier name that
    // matches, so "5-a" is the third one and gets " 3".
    QTest::addRow("the same name again, letter case aside")
        << QStringList{"5-A", "5-A", "5-a"} << QStringList{"5-A", "5-A 2", "5-a 3"};
    // "9/A" becomes "9-A" after its slash is replaced, so the typed "9-A" that comes next collides
    // with it.
    QTest::addRow("a replaced character meets a typed one")
        << QStringList{"9/A", "9-A"} << QStringList{"9-A", "9-A 2"};
    QTest::addRow("brackets") << QStringList{"Lab [2]"} << QStringList{"Lab -2-"};
    QTest::addRow("all eight characters, one for one")
        << QStringList{"a[b]c:d*e?f/g\\h'i"} << QStringList{"a-b-c-d-e-f-g-h-i"};
    const QString forty = QStringLiteral("Çok uzun bir öğretmen adı soyadı ve ünvanı");
    // The name is cut to 28 code points so that a suffix such as " 2" still fits within 31. The
    // second name differs from the first only after character 28, so it collides once it is cut.
    QTest::addRow("cut to 28 characters")
        << QStringList{forty, forty.left(28) + "başka"}
        << QStringList{forty.left(28), forty.left(28) + " 2"};
    QTest::addRow("empty names") << QStringList{"", ""} << QStringList{"Sayfa", "Sayfa 2"};
    QTest::addRow("Turkish letters lower-cased alike")
        << QStringList{"ÇARŞAF", "çarşaf"} << QStringList{"ÇARŞAF", "çarşaf 2"};
    QTest::addRow("dotless and dotted i stay apart")
        << QStringList{"IŞIK", "ışık"} << QStringList{"IŞIK", "ışık"};
    // The cut counts code points: 30 wide characters are cut to 28 of them, not to 28 UTF-16
    // units, which would leave only 14 characters.
    const QString wide = cps(std::u32string(30, U'\U0001D400'));
    QTest::addRow("code points, not UTF-16 units")
        << QStringList{wide} << QStringList{cps(std::u32string(28, U'\U0001D400'))};
}

void TestOutput::sheet_name()
{
    QFETCH(QStringList, names);
    // The used set is shared by all the calls, so each name given out is taken into account by the
    // calls after it.
    std::set<QString> used;
    QStringList got;
    for (const QString &n : names)
        got << detail::_sheet_name(n, used);
    QTEST(got, "expected");
}

void TestOutput::sheet_names_stay_within_the_limit()
{
    const QString name = QStringLiteral("Bilişim Teknolojileri ve Yazılım Atölyesi");
    std::set<QString> used;
    std::set<QString> seen;
    // The same name is asked for 120 times. The first call has no suffix, and the i-th call after
    // it is expected to carry " i".
    for (int i = 1; i <= 120; ++i) {
        const QString got = detail::_sheet_name(name, used);
        QVERIFY2(got.toUcs4().size() <= 31, qPrintable(got));
        QVERIFY2(seen.insert(got.toLower()).second, qPrintable(got));
        // The suffix grows from " 99" (3 characters) to " 100" (4 characters), so the cut name
        // drops from 28 to 27 characters and the total stays at 31.
        if (i == 99)
            QCOMPARE(got, name.left(28) + " 99");
        if (i == 100)
            QCOMPARE(got, name.left(27) + " 100");
    }
    // The library refuses the names a spreadsheet program would: all 120 must be accepted.
    Project pr = crowd(0, 0, 0);
    // The same 120 names are written to a real workbook and read back with openpyxl, to check that
    // the library accepts all of them.
    for (int i = 0; i < 120; ++i)
        pr.add_room(name);
    const QString path = file(QStringLiteral("many.xlsx"));
    write_excel(path, pr);
    READ(book, read_workbook(path));
    QCOMPARE(sheet_names(*book).size(), 120);
}

void TestOutput::sheets_data()
{
    QTest::addColumn<QString>("project");
    QTest::addColumn<QStringList>("names");
    // The expected order is the teachers' master sheet, the classes' master sheet, then one sheet
    // for each class, each teacher and each room.
    QTest::addRow("school") << "school"
                            << QStringList{"Öğretmenler Çarşaf", "Sınıflar Çarşaf", "5-A", "5-B",
                                           "Ali Veli", "Ayşe Kaya", "Spor salonu"};
    QTest::addRow("no class: no classes' master sheet")
        << "no class"
        << QStringList{"Öğretmenler Çarşaf", "Öğretmen 1", "Öğretmen 2", "Oda 1"};
    QTest::addRow("teacher named like a master sheet")
        << "teacher named like a master sheet"
        << QStringList{"Öğretmenler Çarşaf", "Sınıflar Çarşaf", "Sınıf 1", "Sınıflar Çarşaf 2"};
    QTest::addRow("the same without classes")
        << "the same without classes" << QStringList{"Öğretmenler Çarşaf", "Sınıflar Çarşaf"};
    // A project with nothing to list still gets one sheet, "Program".
    QTest::addRow("empty project") << "empty" << QStringList{"Program"};
}

void TestOutput::sheets()
{
    QFETCH(QString, project);
    const QString path = file(QStringLiteral("sheets.xlsx"));
    write_excel(path, named_project(project));
    READ(book, read_workbook(path));
    QTEST(sheet_names(*book), "names");
    // The lone "Program" sheet has no cells, no widths and none of the landscape fitting.
    if (project == QLatin1String("empty")) {
        const QJsonObject program = sheet(*book, QStringLiteral("Program"));
        QVERIFY(program[QStringLiteral("cells")].toObject().isEmpty());
        QVERIFY(program[QStringLiteral("widths")].toObject().isEmpty());
        QVERIFY(!program[QStringLiteral("fit_to_page")].toBool());
        QVERIFY(program[QStringLiteral("orientation")].toString() != QLatin1String("landscape"));
    }
}

void TestOutput::master_sheets_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("corner");
    QTest::addColumn<double>("name_width");
    QTest::addColumn<double>("row_height");
    QTest::addColumn<QString>("first_row");
    QTest::addColumn<QString>("tuesday_block");
    QTest::addColumn<QStringList>("empty_cells");
    // The columns are the sheet name, the corner text, the width of column A, the height of the
    // owner rows, the owner in row 3, the text of its block, and cells that must stay empty.
    QTest::addRow("teachers") << "Öğretmenler Çarşaf" << "Öğretmen" << 24.0 << 18.0
                              << "Ali Veli" << "5-A" << QStringList{"B3", "J3", "M3", "AJ3"};
    // 5-A's Türkçe stands in B3.
    QTest::addRow("classes") << "Sınıflar Çarşaf" << "Sınıf" << 10.0 << 30.0 << "5-A"
                             << "Mat\nAV" << QStringList{"C3", "J3", "M3", "AJ3"};
}

void TestOutput::master_sheets()
{
    QFETCH(QString, name);
    QFETCH(QString, corner);
    QFETCH(double, name_width);
    QFETCH(double, row_height);
    QFETCH(QString, first_row);
    QFETCH(QString, tuesday_block);
    QFETCH(QStringList, empty_cells);
    const QString path = file(QStringLiteral("master.xlsx"));
    write_excel(path, school());
    READ(book, read_workbook(path));
    const QJsonObject s = sheet(*book, name);
    QVERIFY(!s.isEmpty());

    QVERIFY(landscape_a4(s));
    // The panes freeze at B3, so the name column and the two heading rows stay in view.
    QCOMPARE(s[QStringLiteral("freeze")].toString(), QStringLiteral("B3"));
    // A1:A2 holds the corner across both heading rows. Each day then spans its seven period
    // columns: Monday takes B to H (columns 2 to 8), and Friday takes AD to AJ (30 to 36).
    QCOMPARE(strings(s[QStringLiteral("merged")]),
             (QStringList{"A1:A2", "AD1:AJ1", "B1:H1", "I1:O1", "P1:V1", "W1:AC1"}));

    const QJsonObject a1 = cell(s, QStringLiteral("A1"));
    QCOMPARE(a1[QStringLiteral("value")].toString(), corner);
    QVERIFY(styled(a1, true));
    QCOMPARE(fill(a1), QStringLiteral("E5E7EB"));
    const QStringList days = {"Pazartesi", "Salı", "Çarşamba", "Perşembe", "Cuma"};
    for (int i = 0; i < 5; ++i) {
        // Day i starts at column 2 + 7i. For i = 4 that is column 30, which is "AD".
        QCOMPARE(cell(s, column(2 + 7 * i) + "1")[QStringLiteral("value")].toString(), days[i]);
        for (int p = 0; p < 7; ++p) {
            // Row 2 holds the numbers 1 to 7, stored as integers, under every day.
            const QJsonObject number = cell(s, column(2 + 7 * i + p) + "2");
            QCOMPARE(number[QStringLiteral("type")].toString(), QStringLiteral("int"));
            QCOMPARE(number[QStringLiteral("value")].toInt(), p + 1);
            QVERIFY(styled(number, true));
            QCOMPARE(fill(number), QStringLiteral("E5E7EB"));
            QVERIFY(width_is(s, column(2 + 7 * i + p), 7));
        }
    }
    QVERIFY(width_is(s, QStringLiteral("A"), name_width));

    // Row 3 is the first owner: Ali Veli or 5-A, whose two-period block starts on Tuesday at
    // the third period (columns K and L) and whose Thursday block starts at the first (W, X).
    QCOMPARE(cell(s, "A3")[QStringLiteral("value")].toString(), first_row);
    QVERIFY(styled(cell(s, "A3"), true));
    QCOMPARE(s[QStringLiteral("heights")][QStringLiteral("3")].toDouble(), row_height);
    QCOMPARE(s[QStringLiteral("heights")][QStringLiteral("4")].toDouble(), row_height);
    // K is column 11 = 2 + 7·1 + 2, which is Tuesday's third period, and L is its fourth. W is
    // column 23 = 2 + 7·3, which is Thursday's first period.
    for (const char *at : {"K3", "L3", "W3", "X3"}) {
        const QJsonObject c = cell(s, QLatin1String(at));
        QCOMPARE(c[QStringLiteral("value")].toString(), tuesday_block);
        QCOMPARE(fill(c), QStringLiteral("B9CDF4"));
        QVERIFY(styled(c, false));
    }
    // Empty cells still get the frame and font, but no fill.
    for (const QString &at : empty_cells) {
        const QJsonObject c = cell(s, at);
        QVERIFY2(c[QStringLiteral("value")].isNull(), qPrintable(at));
        QVERIFY2(styled(c, false), qPrintable(at));
        QCOMPARE(c[QStringLiteral("fill")].toString(), QString());
    }
}

void TestOutput::owner_sheet()
{
    const QString path = file(QStringLiteral("owner.xlsx"));
    write_excel(path, school());
    READ(book, read_workbook(path));

    // An owner sheet has one week grid. Column A holds the periods, B to F hold the five days, and
    // the title is merged over A1:F1.
    const QJsonObject s = sheet(*book, QStringLiteral("5-A"));
    QVERIFY(landscape_a4(s));
    QCOMPARE(s[QStringLiteral("freeze")].toString(), QString());
    QCOMPARE(strings(s[QStringLiteral("merged")]), QStringList{"A1:F1"});

    const QJsonObject title = cell(s, "A1");
    QCOMPARE(title[QStringLiteral("value")].toString(),
             QStringLiteral("Işıklı Ortaokulu  5-A Sınıfı  (haftalık 5 saat)"));
    QVERIFY(title[QStringLiteral("bold")].toBool());
    QCOMPARE(title[QStringLiteral("size")].toDouble(), 12.0);
    QCOMPARE(title[QStringLiteral("horizontal")].toString(), QStringLiteral("center"));
    // Unlike the grid cells, the title has no vertical alignment, no wrapping and no fill.
    QVERIFY(title[QStringLiteral("vertical")].isNull());
    QVERIFY(!title[QStringLiteral("wrap")].toBool());
    QCOMPARE(fill(title), QString());

    QCOMPARE(cell(s, "A2")[QStringLiteral("value")].toString(), QStringLiteral("Saat"));
    QCOMPARE(fill(cell(s, "A2")), QStringLiteral("E5E7EB"));
    QCOMPARE(cell(s, "B2")[QStringLiteral("value")].toString(), QStringLiteral("Pazartesi"));
    QCOMPARE(cell(s, "F2")[QStringLiteral("value")].toString(), QStringLiteral("Cuma"));
    // G2 and A10 must not exist, so nothing is written past Friday or past the seventh period.
    QVERIFY(cell(s, "G2").isEmpty());
    QCOMPARE(cell(s, "A3")[QStringLiteral("value")].toString(),
             QStringLiteral("1. Ders\n08:30 - 09:10"));
    QCOMPARE(cell(s, "A9")[QStringLiteral("value")].toString(),
             QStringLiteral("7. Ders\n13:30 - 14:10"));
    QVERIFY(styled(cell(s, "A9"), true));
    QVERIFY(cell(s, "A10").isEmpty());
    // The period rows run from 3 to 9, that is period + 2, each 42 high.
    for (int row = 3; row <= 9; ++row)
        QCOMPARE(s[QStringLiteral("heights")][QString::number(row)].toDouble(), 42.0);
    QVERIFY(width_is(s, QStringLiteral("A"), 15));
    for (const char *col : {"B", "C", "D", "E", "F"})
        QVERIFY(width_is(s, QLatin1String(col), 22));

    // Tuesday's two periods from the third, each written in full and not merged.
    for (const char *at : {"C5", "C6"}) {
        QCOMPARE(cell(s, at)[QStringLiteral("value")].toString(),
                 QStringLiteral("Matematik\nAli Veli · Spor salonu"));
        QCOMPARE(fill(cell(s, at)), QStringLiteral("B9CDF4"));
        QVERIFY(styled(cell(s, at), false));
    }
    QCOMPARE(cell(s, "B3")[QStringLiteral("value")].toString(),
             QStringLiteral("Türkçe\nAyşe Kaya"));
    QCOMPARE(fill(cell(s, "B3")), QStringLiteral("F8C9C4"));
    // F9 is Friday's seventh period: it is empty but still framed.
    QVERIFY(cell(s, "F9")[QStringLiteral("value")].isNull());
    QVERIFY(styled(cell(s, "F9"), false));

    // The same block on the teacher's and the room's sheets, with their own texts.
    QCOMPARE(cell(sheet(*book, "Ali Veli"), "A1")[QStringLiteral("value")].toString(),
             QStringLiteral("Işıklı Ortaokulu  Ali Veli  (haftalık 4 saat)"));
    // The owner's own name is left out of the cell text. The teacher's sheet puts the class first,
    // and the room's sheet names the teacher instead of the room.
    QCOMPARE(cell(sheet(*book, "Ali Veli"), "C5")[QStringLiteral("value")].toString(),
             QStringLiteral("5-A\nMatematik · Spor salonu"));
    QCOMPARE(cell(sheet(*book, "Spor salonu"), "C6")[QStringLiteral("value")].toString(),
             QStringLiteral("5-A\nMatematik · Ali Veli"));
    QCOMPARE(cell(sheet(*book, "5-B"), "A1")[QStringLiteral("value")].toString(),
             QStringLiteral("Işıklı Ortaokulu  5-B Sınıfı  (haftalık 2 saat)"));
}

void TestOutput::empty_week_workbook_data()
{
    // day_ranges is how many day headings are merged, which happens only when a day spans more
    // than one period. hours is the weekly count shown in 5-A's title after normalize.
    QTest::addColumn<std::vector<int>>("days");
    QTest::addColumn<int>("periods");
    QTest::addColumn<int>("day_ranges");
    QTest::addColumn<int>("hours");
    QTest::addRow("no school day") << std::vector<int>{} << 7 << 0 << 0;
    QTest::addRow("no period") << std::vector<int>{0, 1, 2, 3, 4} << 0 << 0 << 0;
    QTest::addRow("neither") << std::vector<int>{} << 0 << 0 << 0;
    // With one period, each day heading is a single cell and is not merged. The row expects 1 hour
    // to remain for 5-A.
    QTest::addRow("one period: single cells are not merged")
        << std::vector<int>{0, 1, 2} << 1 << 0 << 1;
    // One day of three periods gives one merged heading, and the row expects no hour to remain for
    // 5-A.
    QTest::addRow("one day") << std::vector<int>{2} << 3 << 1 << 0;
}

void TestOutput::empty_week_workbook()
{
    QFETCH(std::vector<int>, days);
    QFETCH(int, periods);
    QFETCH(int, day_ranges);
    QFETCH(int, hours);
    Project pr = school();
    pr.school.days = days;
    pr.school.periods = periods;
    // normalize runs after the week is changed, before the workbook is written.
    pr.normalize();
    const QString path = file(QStringLiteral("empty-week.xlsx"));
    write_excel(path, pr);
    READ(book, read_workbook(path));
    // The count stays at seven even with no day or no period: every owner keeps its sheet.
    QCOMPARE(sheet_names(*book).size(), 7);

    const QJsonObject teachers = sheet(*book, QStringLiteral("Öğretmenler Çarşaf"));
    QCOMPARE(cell(teachers, "A3")[QStringLiteral("value")].toString(), QStringLiteral("Ali Veli"));
    QCOMPARE(cell(teachers, "A4")[QStringLiteral("value")].toString(), QStringLiteral("Ayşe Kaya"));
    // The name heading and one range per day wider than one period; nothing else.
    QCOMPARE(strings(teachers[QStringLiteral("merged")]).size(), 1 + day_ranges);

    const QJsonObject week = sheet(*book, QStringLiteral("5-A"));
    QCOMPARE(cell(week, "A1")[QStringLiteral("value")].toString(),
             QStringLiteral("Işıklı Ortaokulu  5-A Sınıfı  (haftalık %1 saat)").arg(hours));
    QCOMPARE(cell(week, "A2")[QStringLiteral("value")].toString(), QStringLiteral("Saat"));
    // The owner sheet merges only its title, and only when at least one day exists.
    QCOMPARE(strings(week[QStringLiteral("merged")]).size(), days.empty() ? 0 : 1);
}

void TestOutput::refused_workbook_keeps_the_old_file_data()
{
    QTest::addColumn<QString>("color");
    QTest::addColumn<int>("day");
    QTest::addColumn<QString>("message");
    // Each row gives a subject colour and a day for the first placement, and text the error must
    // contain. Day 5 lies past the five taught days (0 to 4), and the message names it
    // "Cumartesi".
    QTest::addRow("five digits") << "#12345" << 1 << "#12345";
    QTest::addRow("not hexadecimal") << "#GG0000" << 1 << "#GG0000";
    QTest::addRow("a colour name") << "red" << 1 << "red";
    QTest::addRow("placed on a day the school does not teach") << "#B9CDF4" << 5 << "Cumartesi";
}

void TestOutput::refused_workbook_keeps_the_old_file()
{
    QFETCH(QString, color);
    QFETCH(int, day);
    QFETCH(QString, message);
    Project pr = school();
    pr.subjects[0].color = color;
    pr.placements[0].day = day;
    const QString path = file(QStringLiteral("refused.xlsx"));
    QFile old(path);
    // A file with known bytes is written first, so the test can check that a refused write leaves
    // it untouched.
    QVERIFY(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
    old.write("önceki dosya");
    old.close();
    try {
        // write_excel must throw Error for these projects; returning normally fails the test.
        write_excel(path, pr);
        QFAIL("the workbook was written");
    } catch (const Error &e) {
        QVERIFY2(e.message().contains(message), qPrintable(e.message()));
    }
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("önceki dosya"));
}

void TestOutput::block_past_the_day_stays_in_its_day()
{
    // A project that was not normalized: 5-A's Tuesday block moved to Monday's last period, so
    // that its second period falls past the day.
    Project pr = school();
    // Period 6 is Monday's seventh and last period, so the second period of this two-period block
    // would be period 7.
    pr.placements[0].day = 0;
    pr.placements[0].period = 6;
    const QString path = file(QStringLiteral("past.xlsx"));
    write_excel(path, pr);
    READ(book, read_workbook(path));
    const QJsonObject master = sheet(*book, QStringLiteral("Sınıflar Çarşaf"));
    // H3 is column 8 = 2 + 0·7 + 6, Monday's seventh period. I3 is Tuesday's first and must stay
    // empty.
    QCOMPARE(cell(master, "H3")[QStringLiteral("value")].toString(), QStringLiteral("Mat\nAV"));
    QVERIFY(cell(master, "I3")[QStringLiteral("value")].isNull());
    QCOMPARE(cell(master, "I3")[QStringLiteral("fill")].toString(), QString());
    const QJsonObject week = sheet(*book, QStringLiteral("5-A"));
    // On the week sheet, B9 is Monday's seventh period. Row 10 must not exist.
    QCOMPARE(cell(week, "B9")[QStringLiteral("value")].toString(),
             QStringLiteral("Matematik\nAli Veli · Spor salonu"));
    QVERIFY(cell(week, "B10").isEmpty());
}

void TestOutput::control_characters_and_nul_in_names()
{
    Project pr = school();
    // Characters XML 1.0 cannot hold, a NUL in the middle of names, and a tab that it can.
    pr.classes[0].name = QStringLiteral("5-A") + QChar(0x01) + QChar(0x1F) + QStringLiteral("Şube");
    // After this class name is written, the NUL is gone, as the checks below show: its sheet is
    // named plain "5-B".
    pr.classes[1].name = QStringLiteral("5-") + QChar(0) + QStringLiteral("B");
    // The expected names show the NUL and U+FFFE removed, leaving "Ali Veli".
    pr.teachers[0].name = QStringLiteral("Ali") + QChar(0) + QStringLiteral(" Veli") + QChar(0xFFFE);
    // The tab must stay in the title, while the U+000B at the end must be removed.
    pr.school.name = QStringLiteral("Işıklı\tOrtaokulu") + QChar(0x0B);
    const QString path = file(QStringLiteral("control.xlsx"));
    write_excel(path, pr);
    // openpyxl parses every part of the file as XML: a character XML cannot hold fails it.
    READ(book, read_workbook(path));
    const QStringList names = sheet_names(*book);
    QVERIFY2(names.contains(QStringLiteral("5-AŞube")), qPrintable(names.join(", ")));
    QVERIFY2(names.contains(QStringLiteral("5-B")), qPrintable(names.join(", ")));
    QVERIFY2(names.contains(QStringLiteral("Ali Veli")), qPrintable(names.join(", ")));
    // Nothing is cut at the NUL: the whole class name stands in the title, after the school's.
    QCOMPARE(cell(sheet(*book, QStringLiteral("5-B")), "A1")[QStringLiteral("value")].toString(),
             QStringLiteral("Işıklı\tOrtaokulu  5-B Sınıfı  (haftalık 2 saat)"));
    const QJsonObject master = sheet(*book, QStringLiteral("Öğretmenler Çarşaf"));
    QCOMPARE(cell(master, "A3")[QStringLiteral("value")].toString(), QStringLiteral("Ali Veli"));
    // Title parts are separated by two spaces, so section 1 is the owner's name.
    QCOMPARE(cell(sheet(*book, QStringLiteral("Ali Veli")), "A1")[QStringLiteral("value")]
                 .toString()
                 .section(QStringLiteral("  "), 1, 1),
             QStringLiteral("Ali Veli"));
}
