/*
 * Tests how a school project is written to its JSON file and read back: the exact bytes of the
 * format, a golden copy of the sample school, round trips, tolerated variations, refused and
 * hostile input, and the atomic save. Most tests build a small project with tiny() and turn it
 * into JSON with to_dict(). They edit that JSON through the set, drop and tiny_with_list helpers,
 * write the bytes into a temporary folder, and check what Project::load returns or which Error
 * message it throws. init() empties the shared folder before each test, so entries() can count
 * leftovers such as temporary files. The save tests check the target's bytes, its permission bits
 * and the folder's names after both success and failure.
 */
#include "ruriduziz/model/atomic_file.h"
#include "ruriduziz/model/project_reader.h"
#include "ruriduziz/sample/sample.h"
#include "small_disk.h"
#include "support.h"

#include <QtTest>

#include <nlohmann/json.hpp>

#include <cstring>
#include <filesystem>
#include <functional>

#if !defined(Q_OS_WIN)
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace ruriduziz;
using json = nlohmann::ordered_json;

using Edit = std::function<void(json &)>;
// Registers Project with Qt's meta-type system, so it can be a column type in the data functions,
// be fetched with QFETCH and be compared by QTEST.
Q_DECLARE_METATYPE(ruriduziz::Project)

namespace {

// The whole message expected when the file's marker member is missing or differs; rows that expect
// only this text compare the message to it in full, not just by containment.
const QString NOT_OURS = QStringLiteral("Bu dosya Tefra Ders Programı dosyası değil.");

// A small school that uses every member of the file: a class with unsorted closed cells, a
// teacher without any, a room, a lesson with a room and two placements, one of them locked.
Project tiny()
{
    // Days 0 and 2 with six periods, as the text below shows under "days" and "periods"; day 1 is
    // therefore no school day for the placement tests.
    Project pr = testing::week({0, 2}, 6);
    pr.school.name = QStringLiteral("Çamlık Ortaokulu");
    pr.school.year = QStringLiteral("2026-2027");
    pr.add_subject(QStringLiteral("Türkçe"));
    // Ids are handed out in order of adding: subject 1, class 2, teacher 3, room 4 and lesson 5,
    // which leaves next_id at 6 in the saved text.
    SchoolClass &c = pr.add_class(QStringLiteral("5-A"));
    // Given unsorted; the saved text lists them as [0,0], [0,1], [2,0], so the writer orders the
    // cells.
    c.closed = {{2, 0}, {0, 1}, {0, 0}};
    Teacher &t = pr.add_teacher(QStringLiteral("Ali Veli"), QStringLiteral("Türkçe"));
    t.max_day = 6;
    t.free_days = 1;
    pr.add_room(QStringLiteral("Spor salonu")).closed = {{1, 3}};
    // Class 2, subject 1, teacher 3, three hours and room 4; the split passed empty is saved as
    // "2+1", a block of two hours and a block of one.
    pr.add_lesson(2, 1, {3}, 3, {}, 4);
    // Block 0, the two-hour block, on day 0 from period 2, so it also takes period 3; this
    // placement is the locked one.
    pr.placements.append({5, 0, 0, 2, true});
    // Block 1, the one-hour block, on day 2 in the first period.
    pr.placements.append({5, 1, 2, 0, false});
    return pr;
}

// The text the tiny school must be saved as, written out by hand from the file format.
const char *const TINY_TEXT = R"({
 "program": "Tefra Ders Programı",
 "surum": 1,
 "school": {
  "name": "Çamlık Ortaokulu",
  "year": "2026-2027",
  "principal": "",
  "start_date": "",
  "days": [
   0,
   2
  ],
  "periods": 6,
  "start": "08:30",
  "lesson_min": 40,
  "break_min": 10,
  "lunch_after": 0,
  "lunch_min": 40
 },
 "subjects": [
  {
   "id": 1,
   "name": "Türkçe",
   "short": "Tür",
   "color": "#F8C9C4",
   "morning": false
  }
 ],
 "classes": [
  {
   "id": 2,
   "name": "5-A",
   "closed": [
    [
     0,
     0
    ],
    [
     0,
     1
    ],
    [
     2,
     0
    ]
   ]
  }
 ],
 "teachers": [
  {
   "id": 3,
   "name": "Ali Veli",
   "branch": "Türkçe",
   "short": "AV",
   "max_day": 6,
   "free_days": 1,
   "closed": []
  }
 ],
 "rooms": [
  {
   "id": 4,
   "name": "Spor salonu",
   "closed": [
    [
     1,
     3
    ]
   ]
  }
 ],
 "lessons": [
  {
   "id": 5,
   "class_id": 2,
   "subject_id": 1,
   "teacher_ids": [
    3
   ],
   "hours": 3,
   "split": "2+1",
   "room_id": 4
  }
 ],
 "placements": [
  {
   "lesson_id": 5,
   "index": 0,
   "day": 0,
   "period": 2,
   "locked": true
  },
  {
   "lesson_id": 5,
   "index": 1,
   "day": 2,
   "period": 0,
   "locked": false
  }
 ],
 "next_id": 6
})";

// Returns a marker text instead of failing, so a missing or unopenable file shows up as a byte
// mismatch in the comparison that uses the result, distinct from an empty file.
QByteArray read_bytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "<unreadable>";
    return f.readAll();
}

// Truncates any earlier content, so each row writes exactly its own bytes; the check on the
// written size catches a short write.
void write_bytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

QByteArray text_of(const json &d)
{
    // Uses one blank of indentation per level, the layout the golden test pins; the ordered json
    // type keeps members in the order to_dict inserted them.
    return QByteArray::fromStdString(d.dump(1));
}

// The tiny school's file with one change made to its JSON object.
QByteArray tiny_edited(const Edit &edit)
{
    json d = tiny().to_dict();
    edit(d);
    return text_of(d);
}

// `count` copies of `item`, separated by commas: the inside of a long list, written tight.
QByteArray items(const QByteArray &item, qsizetype count)
{
    QByteArray out;
    // Reserves room for a comma after every item; for example, items("3", 3) reserves 6 bytes and
    // produces "3,3,3", which is 5.
    out.reserve((item.size() + 1) * count);
    for (qsizetype i = 0; i < count; ++i) {
        // No comma goes before the first item, so the result fits straight between brackets.
        if (i)
            out += ',';
        out += item;
    }
    return out;
}

// The tiny school's file with the list at `pointer` replaced by the given inside, without
// building the list in memory.
QByteArray tiny_with_list(const char *pointer, const QByteArray &inside)
{
    json d = tiny().to_dict();
    // Puts a placeholder string where the list stands, then swaps its quoted text for the
    // bracketed bytes, so a list of millions of items is never held as a json value.
    d[json::json_pointer(pointer)] = "@liste@";
    // The match includes the placeholder's quotes; the rest of the text keeps the layout dump(1)
    // gave it.
    return text_of(d).replace("\"@liste@\"", "[" + inside + "]");
}

Edit set(const char *pointer, json value)
{
    // The pointer is kept as a string and the value copied into the closure, so the edit still
    // works after the caller's arguments are gone. Assigning through a pointer also creates a
    // member that does not exist yet, which is how rows add unknown members.
    return [p = std::string(pointer), value](json &d) { d[json::json_pointer(p)] = value; };
}

Edit drop(const char *pointer)
{
    // Erases the last reference token from the object its parent pointer names; for example,
    // drop("/subjects/0/name") removes "name" from the first subject and leaves the record in
    // place.
    return [p = json::json_pointer(pointer)](json &d) { d[p.parent_pointer()].erase(p.back()); };
}

// The names in a folder, links and hidden files included.
QStringList entries(const QString &folder)
{
    // The System and Hidden filters widen the listing, so leftovers such as links, named pipes or
    // dot files are counted; sorting lets two listings be compared directly.
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot
                                               | QDir::System | QDir::Hidden);
    names.sort();
    return names;
}

#if !defined(Q_OS_WIN)
// The permission bits of a file, or -1 when it does not exist; a link is not followed.
int mode_of(const QString &path)
{
    struct stat st = {};
    // lstat describes a link itself rather than its target, so a dangling link still counts as
    // existing.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    // The mask keeps the permission, setuid, setgid and sticky bits and drops the file-type bits;
    // a regular file with st_mode 0100640 gives 0640.
    return int(st.st_mode & 07777);
}
#endif

// Runs the call and returns the message of the Error it throws, or a marker text when it returns
// normally; an exception of any other type is not caught here and fails the test.
QString message_of(const std::function<void()> &call)
{
    try {
        call();
    } catch (const Error &e) {
        return e.message();
    }
    return QStringLiteral("<no error>");
}

} // namespace

// Holds the tests as private slots; each slot ending in _data supplies the rows of the slot of the
// same name. All tests share one temporary folder, dir_, which lives as long as the test object,
// and init() empties it before each test.
class TestProjectFile : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void writes_the_exact_text_of_the_format();
    void golden_file_pins_the_saved_sample_school();
    void round_trip_gives_an_equal_project_and_the_same_bytes_data();
    void round_trip_gives_an_equal_project_and_the_same_bytes();
    void strings_are_escaped_only_where_json_must_data();
    void strings_are_escaped_only_where_json_must();

    void readable_variations_data();
    void readable_variations();
    void next_id_is_raised_above_every_id_data();
    void next_id_is_raised_above_every_id();
    void load_drops_placements_that_no_longer_fit();

    void broken_files_are_refused_data();
    void broken_files_are_refused();
    void hostile_files_data();
    void hostile_files();

    void save_replaces_the_target_and_leaves_no_temporary();
    void save_leaves_alone_what_stands_at_the_temporary_name_data();
    void save_leaves_alone_what_stands_at_the_temporary_name();
    void save_writes_onto_the_real_file_and_keeps_its_mode_data();
    void save_writes_onto_the_real_file_and_keeps_its_mode();
    void two_savers_of_one_file_each_have_their_own_temporary_data();
    void two_savers_of_one_file_each_have_their_own_temporary();
    void failed_save_keeps_the_target_data();
    void failed_save_keeps_the_target();
    void save_never_writes_what_the_reader_refuses_data();
    void save_never_writes_what_the_reader_refuses();

private:
    QTemporaryDir dir_;
    // Names a file inside the shared folder; the file need not exist.
    QString path(const QString &name) const { return dir_.filePath(name); }
};

void TestProjectFile::init()
{
    // Without the temporary folder every path below would be meaningless, so the test stops here.
    QVERIFY(dir_.isValid());
    // Every test starts in an empty folder.
    QDir d(dir_.path());
    for (const QString &name : d.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
        QFileInfo info(d.filePath(name));
        // A link to a folder is removed as a link and never followed, so removeRecursively only
        // ever runs on real folders inside the temporary folder.
        if (info.isDir() && !info.isSymLink())
            QVERIFY(QDir(info.filePath()).removeRecursively());
        else
            QVERIFY(d.remove(name));
    }
}

void TestProjectFile::writes_the_exact_text_of_the_format()
{
    // Compares every byte, so member order, indentation, number layout and the sorting of closed
    // cells all count.
    const QString file = path("okul.tfr");
    tiny().save(file);
    QCOMPARE(read_bytes(file), QByteArray(TINY_TEXT));
}

void TestProjectFile::golden_file_pins_the_saved_sample_school()
{
    const QByteArray golden = read_bytes(testing::data_path("ornek_okul.tfr"));
    // The size floor keeps an empty or truncated golden copy from making the comparison trivial.
    QVERIFY(golden.size() > 10000);

    const QString file = path("ornek.tfr");
    sample_project().save(file);
    QCOMPARE(read_bytes(file), golden);

    // The golden text is exactly what the standard printer makes of the same object with one
    // blank of indentation and non-ASCII left as it is.
    const json reparsed = json::parse(golden.begin(), golden.end());
    // dump(1, ' ', false) leaves non-ASCII text as UTF-8 rather than escapes; equal bytes show
    // that the saver's layout is the library printer's layout.
    QCOMPARE(QByteArray::fromStdString(reparsed.dump(1, ' ', false)), golden);
    // The plain json type keeps object members in a sorted map, so this compares contents
    // regardless of order: the golden copy and to_dict hold the same values.
    QCOMPARE(nlohmann::json::parse(golden.begin(), golden.end()),
             nlohmann::json::parse(text_of(sample_project().to_dict()).toStdString()));

    // And the byte-level rules, checked without any JSON library.
    QVERIFY(!golden.contains("\\u"));
    QVERIFY(golden.contains("\"Örnek Ortaokulu\""));
    // Lines end with a bare newline, so one golden copy serves every platform.
    QVERIFY(!golden.contains('\r'));
    QVERIFY(golden.endsWith('}'));
    // Walks the lines as a bracket counter. A line that starts by closing lowers the depth before
    // its indentation is checked, and a line that ends by opening raises it afterwards. For
    // example, ` "school": {` has one blank at depth 1 and raises the depth to 2, and the later `
    // },` lowers it back to 1, again with one blank.
    int depth = 0;
    const QList<QByteArray> lines = golden.split('\n');
    for (const QByteArray &line : lines) {
        QVERIFY2(!line.endsWith(' '), line.constData());
        const QByteArray body = line.trimmed();
        if (body.startsWith('}') || body.startsWith(']'))
            --depth;
        // The leading blanks must equal the depth; trailing blanks were refused just above, so the
        // difference in size counts only leading ones.
        QVERIFY2(line.size() - body.size() == depth, line.constData());
        if (body.endsWith('{') || body.endsWith('['))
            ++depth;
    }
    // Every bracket opened in the text is closed by its end.
    QCOMPARE(depth, 0);
}

void TestProjectFile::round_trip_gives_an_equal_project_and_the_same_bytes_data()
{
    QTest::addColumn<Project>("project");
    QTest::addRow("sample school") << sample_project();
    QTest::addRow("tiny school") << tiny();
    // A default Project exercises empty lists and the default school values.
    QTest::addRow("empty school") << Project();
    // No days and no periods, so the only thing this row tests is the order of the days set below.
    Project empty_week = testing::week({}, 0);
    empty_week.school.days = {6, 0, 3}; // stored order, not sorted
    QTest::addRow("days in stored order") << empty_week;
}

void TestProjectFile::round_trip_gives_an_equal_project_and_the_same_bytes()
{
    QFETCH(Project, project);
    const QString first = path("bir.tfr");
    const QString second = path("iki.tfr");
    // Saving, loading and saving again must give an equal project and identical bytes, so nothing
    // is lost or reordered on the way in.
    project.save(first);
    const Project loaded = Project::load(first);
    QCOMPARE(loaded, project);
    loaded.save(second);
    QCOMPARE(read_bytes(second), read_bytes(first));
}

void TestProjectFile::strings_are_escaped_only_where_json_must_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("written");
    QTest::addRow("quotation mark") << "a\"b" << QByteArray(R"("a\"b")");
    QTest::addRow("backslash") << "a\\b" << QByteArray(R"("a\\b")");
    QTest::addRow("short escapes") << "\b\f\n\r\t" << QByteArray(R"("\b\f\n\r\t")");
    // Controls without a short escape are written as a backslash-u escape with four lower-case hex
    // digits.
    QTest::addRow("other controls in lower-case hex")
        << QString(QChar(0x01)) + QChar(0x1F) << QByteArray(R"("\u0001\u001f")");
    QTest::addRow("NUL") << QString(QChar(0)) << QByteArray(R"("\u0000")");
    // JSON needs no escape for the slash or for DEL, so both are written as they are.
    QTest::addRow("slash and DEL stay") << "a/b\x7f" << QByteArray("\"a/b\x7f\"");
    QTest::addRow("Turkish letters stay")
        << "Türkçe İğdır" << QByteArray("\"T\xc3\xbcrk\xc3\xa7" "e \xc4\xb0\xc4\x9f" "d\xc4\xb1r\"");
    QTest::addRow("outside the BMP stays")
        << QString::fromUtf8("\xf0\x9f\x93\x9a") << QByteArray("\"\xf0\x9f\x93\x9a\"");
    // U+2028 is valid unescaped in JSON text and is expected as its three raw UTF-8 bytes.
    QTest::addRow("line separator stays")
        << QString(QChar(0x2028)) << QByteArray("\"\xe2\x80\xa8\"");
}

void TestProjectFile::strings_are_escaped_only_where_json_must()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, written);
    Project pr;
    // The second argument fills the subject's "short", so "name" is followed by another member and
    // its line ends with a comma, which the check below relies on.
    pr.add_subject(name, QStringLiteral("x"));
    const QString file = path("kacis.tfr");
    pr.save(file);
    // The expected line includes the member name and the trailing comma, so the escaped text must
    // be the whole value, neither more nor less.
    QVERIFY2(read_bytes(file).contains("\"name\": " + written + ",\n"), read_bytes(file));
    // Reading back gives the original string, so each escape decodes to the character it stands
    // for.
    QCOMPARE(Project::load(file).subjects.front().name, name);
}

void TestProjectFile::readable_variations_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Project>("expected");

    const Project base = tiny();
    // The "surum" member's value and type are not checked: any value, or none at all, loads the
    // same project.
    QTest::addRow("surum 7") << tiny_edited(set("/surum", 7)) << base;
    QTest::addRow("no surum") << tiny_edited(drop("/surum")) << base;
    QTest::addRow("surum of any type") << tiny_edited(set("/surum", "iki")) << base;
    // An unknown top-level member is ignored, unlike an unknown member inside a record, which
    // broken_files refuses.
    QTest::addRow("extra top-level member") << tiny_edited(set("/ek", {1, 2})) << base;
    // 3.0 has no fraction to lose, so it reads as the whole number 3.
    QTest::addRow("whole number written with a fraction part")
        << tiny_edited(set("/lessons/0/hours", 3.0)) << base;

    // Members in another order: every object reversed.
    json reversed = json::object();
    const json d = base.to_dict();
    // Reverses the top-level members and, one level down, the members of each object value such as
    // "school"; lists are copied as they are, so the records inside them keep their member order.
    for (auto it = d.rbegin(); it != d.rend(); ++it) {
        json v = it.value();
        if (v.is_object()) {
            json r = json::object();
            for (auto m = v.rbegin(); m != v.rend(); ++m)
                r[m.key()] = m.value();
            v = r;
        }
        reversed[it.key()] = v;
    }
    // text_of keeps the reversed insertion order, because json here is the ordered type.
    QTest::addRow("members in another order") << text_of(reversed) << base;

    // Every member that may be left out falls back to the record's default.
    Project defaults = tiny();
    // The expected project is what the reader yields when each record keeps only the members it
    // requires.
    defaults.school = School();
    defaults.subjects[0] = Subject{1, QStringLiteral("Türkçe")};
    defaults.classes[0].closed.clear();
    defaults.teachers[0] = Teacher{3, QStringLiteral("Ali Veli")};
    defaults.rooms[0].closed.clear();
    defaults.lessons[0] = Lesson{5, 2, 1};
    defaults.placements.clear();
    // The placement written without "locked" comes back with that flag at its default.
    defaults.placements.append({5, 0, 0, 2});
    QTest::addRow("optional members left out")
        << tiny_edited([](json &d) {
               // An empty school object falls back to School() in full.
               d["school"] = json::object();
               d["subjects"][0] = {{"id", 1}, {"name", "Türkçe"}};
               d["classes"][0].erase("closed");
               // The members are in another order here as well, with name before id.
               d["teachers"][0] = {{"name", "Ali Veli"}, {"id", 3}};
               d["rooms"][0].erase("closed");
               d["lessons"][0] = {{"id", 5}, {"class_id", 2}, {"subject_id", 1}};
               d["placements"] = json::array(
                   {{{"lesson_id", 5}, {"index", 0}, {"day", 0}, {"period", 2}}});
           })
        << defaults;

    Project no_placements = tiny();
    no_placements.placements.clear();
    QTest::addRow("empty placements") << tiny_edited(set("/placements", json::array()))
                                      << no_placements;
}

void TestProjectFile::readable_variations()
{
    QFETCH(QByteArray, bytes);
    const QString file = path("okul.tfr");
    write_bytes(file, bytes);
    // QTEST compares the loaded project with the row's "expected" column.
    QTEST(Project::load(file), "expected");
}

void TestProjectFile::next_id_is_raised_above_every_id_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("loaded");
    // The tiny school's highest id is 5.
    QTest::addRow("below the highest id") << 2 << 6;
    // The loaded counter is the larger of the stored value and the highest id plus one: with a
    // highest id of 5, a stored 2 or 5 becomes 6, and 6 stays 6.
    QTest::addRow("equal to the highest id") << 5 << 6;
    QTest::addRow("just above") << 6 << 6;
    // A counter far above every id is kept as it is, leaving a gap before the next id handed out.
    QTest::addRow("far above stays") << 900 << 900;
}

void TestProjectFile::next_id_is_raised_above_every_id()
{
    QFETCH(int, stored);
    const QString file = path("okul.tfr");
    // Only next_id changes; every id in the file stays as tiny() made it.
    write_bytes(file, tiny_edited(set("/next_id", stored)));
    QTEST(Project::load(file).next_id, "loaded");
}

void TestProjectFile::load_drops_placements_that_no_longer_fit()
{
    Project pr = tiny();
    pr.placements.append({5, 0, 1, 0, true}); // Tuesday is no school day
    pr.placements.append({5, 0, 2, 3});       // a second placement of block 0
    pr.placements.append({77, 0, 0, 0});      // no such lesson
    pr.placements.append({5, 2, 0, 0});       // a "2+1" lesson has no block 2
    pr.placements.append({5, 0, 2, 5});       // a block of 2 cannot start in the last period
    const QString file = path("okul.tfr");
    pr.save(file);
    // Equality with tiny() shows that each bad placement was dropped. Both good ones were kept,
    // including the earlier placement of block 0 over its later duplicate. With periods 0 to 5, a
    // two-hour block starting at 5 would need a period 6.
    QCOMPARE(Project::load(file), tiny());
}

void TestProjectFile::broken_files_are_refused_data()
{
    QTest::addColumn<QString>("where");  // "" (the bytes below), "missing" or "folder"
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("said"); // texts the message must hold

    const QByteArray good = text_of(tiny().to_dict());
    // Rows built by this lambda write their bytes to the file; the empty "where" tells the test to
    // do so.
    auto row = [](const char *name, const QByteArray &bytes, const QStringList &said) {
        QTest::addRow("%s", name) << QString() << bytes << said;
    };

    // Reading and decoding.
    QTest::addRow("missing file") << "missing" << QByteArray() << QStringList{"Dosya okunamadı: "};
    // The shared folder itself is loaded as if it were a file.
    QTest::addRow("a folder") << "folder" << QByteArray() << QStringList{"Dosya okunamadı: "};
    // The 0xFF byte is the 19th counting from 1: before it come the brace, the quoted key of nine
    // bytes, the colon, a blank, the opening quote and five letters.
    row("stray byte", "{\"program\": \"Tefra\xff\"}",
        {"Dosya UTF-8 metni olarak okunamadı", "19. bayt"});
    // In each of these three texts the bad sequence starts at byte 8, right after the seven bytes
    // of the opening brace, quoted key, colon, blank and opening quote.
    row("overlong encoding", "{\"a\": \"\xc0\xaf\"}", {"UTF-8", "8. bayt"});
    row("encoded surrogate", "{\"a\": \"\xed\xa0\x80\"}", {"UTF-8", "8. bayt"});
    row("above U+10FFFF", "{\"a\": \"\xf4\x90\x80\x80\"}", {"UTF-8", "8. bayt"});
    // A lead byte with nothing after it at the very end; no byte number is required for this row.
    row("sequence cut at the end", good + "\xc3", {"UTF-8"});

    // Parsing.
    row("not JSON", "abc", {"Dosya JSON olarak okunamadı: ", "line 1, column 1"});
    row("empty file", "", {"Dosya JSON olarak okunamadı: "});
    row("cut short", good.left(good.size() / 2), {"Dosya JSON olarak okunamadı: "});
    // A UTF-8 byte-order mark before the text is refused, not skipped.
    row("byte-order mark", "\xef\xbb\xbf" + good, {"Dosya JSON olarak okunamadı: ", "BOM"});
    row("text after the value", good + "\nx", {"JSON olarak okunamadı", "end of input"});
    row("two values", good + good, {"JSON olarak okunamadı", "end of input"});
    // A number too large for a double is refused while parsing.
    row("number past any double", QByteArray(good).replace("\"next_id\": 6", "\"next_id\": 1e999"),
        {"JSON olarak okunamadı"});
    // The replacement puts a second "next_id" before "surum"; a repeated key is refused rather
    // than resolved to one of its values.
    row("repeated key at the top",
        QByteArray(good).replace("\"surum\": 1", "\"next_id\": 1, \"surum\": 1"),
        {"JSON olarak okunamadı", "\"next_id\" anahtarı bir nesnede iki kez"});
    row("repeated key in a record",
        QByteArray(good).replace("\"hours\": 3", "\"hours\": 3, \"hours\": 90"),
        {"\"hours\" anahtarı bir nesnede iki kez"});

    // The top level and the marker.
    for (const char *top : {"[]", "\"Tefra Ders Programı\"", "1", "null", "true"})
        row(qPrintable(QStringLiteral("top level %1").arg(top)), top,
            {"Dosyadaki veriler geçersiz: dosyanın en üst düzeyi bir JSON nesnesi olmalı."});
    row("marker missing", tiny_edited(drop("/program")), {NOT_OURS});
    row("marker misspelt", tiny_edited(set("/program", "Tefra Ders Programi")), {NOT_OURS});
    row("marker in other letter case", tiny_edited(set("/program", "tefra ders programı")),
        {NOT_OURS});
    row("marker not a string", tiny_edited(set("/program", 1)), {NOT_OURS});
    row("marker null", tiny_edited(set("/program", nullptr)), {NOT_OURS});

    // Top-level members.
    for (const char *member : {"school", "subjects", "classes", "teachers", "rooms", "lessons",
                               "placements", "next_id"})
        row(qPrintable(QStringLiteral("no %1").arg(member)),
            tiny_edited(drop(qPrintable(QStringLiteral("/%1").arg(member)))),
            {QStringLiteral("Dosyadaki veriler geçersiz: \"%1\" bölümü eksik.").arg(member)});
    // A list section given as an object instead.
    row("subjects not a list", tiny_edited(set("/subjects", json::object())),
        {"\"subjects\" bölümü bir liste olmalı."});
    row("school not an object", tiny_edited(set("/school", json::array())),
        {"okul bilgileri: kayıt bir JSON nesnesi olmalı."});
    // Messages number records from 1, so the first room appears as "1.".
    row("record not an object", tiny_edited(set("/rooms/0", 4)),
        {"1. derslik: kayıt bir JSON nesnesi olmalı."});
    row("next_id not a number", tiny_edited(set("/next_id", "7")),
        {"\"next_id\" bir tam sayı olmalı."});
    // The messages give next_id the range 1 to 1000000001, one above the range of ids, so a
    // counter just past the last id still loads.
    row("next_id zero", tiny_edited(set("/next_id", 0)), {"\"next_id\" 1 ile 1000000001"});

    // Required members and members the record lacks.
    struct Missing
    {
        // A JSON pointer to the member that is dropped from the tiny school.
        const char *pointer;
        // Texts the message must hold.
        QStringList said;
    };
    // Each required member is dropped in turn; the message names the record by its position from 1
    // and names the member that is missing.
    for (const Missing &m : {
             Missing{"/subjects/0/name", {"1. ders: \"name\" alanı eksik."}},
             Missing{"/subjects/0/id", {"1. ders: \"id\" alanı eksik."}},
             Missing{"/classes/0/id", {"1. sınıf: \"id\" alanı eksik."}},
             Missing{"/teachers/0/name", {"1. öğretmen: \"name\" alanı eksik."}},
             Missing{"/rooms/0/id", {"1. derslik: \"id\" alanı eksik."}},
             Missing{"/lessons/0/class_id", {"1. ders dağıtımı kaydı: \"class_id\" alanı eksik."}},
             Missing{"/lessons/0/subject_id", {"\"subject_id\" alanı eksik."}},
             Missing{"/placements/1/day", {"2. yerleştirme kaydı: \"day\" alanı eksik."}},
             Missing{"/placements/0/lesson_id", {"\"lesson_id\" alanı eksik."}},
         })
        row(qPrintable(QStringLiteral("required %1").arg(m.pointer)), tiny_edited(drop(m.pointer)),
            m.said);
    // A member the record type does not have is refused, here a spelling the format does not use;
    // at the top level such members are ignored instead.
    row("member a subject lacks", tiny_edited(set("/subjects/0/colour", "#FFFFFF")),
        {"1. ders: \"colour\" alanı bu kayıtta yok."});
    row("member the school lacks", tiny_edited(set("/school/periyot", 8)),
        {"okul bilgileri: \"periyot\" alanı bu kayıtta yok."});
    row("member a placement lacks", tiny_edited(set("/placements/1/room", 4)),
        {"2. yerleştirme kaydı: \"room\" alanı bu kayıtta yok."});
    // "closed" exists on classes, teachers and rooms but not on subjects, so on a subject it
    // counts as unknown.
    row("closed on a subject", tiny_edited(set("/subjects/0/closed", json::array())),
        {"\"closed\" alanı bu kayıtta yok."});

    // Values that would crash or mislead the program.
    struct Bad
    {
        const char *name;
        const char *pointer;
        // The value assigned at the pointer; a brace list of numbers makes a JSON array such as
        // [0, 9].
        json value;
        QStringList said;
    };
    // Once the record's id is known, messages add it in parentheses, as in (id 5).
    const QString record = QStringLiteral("1. ders dağıtımı kaydı (id 5), \"hours\" alanı: ");
    // The bounds in these rows: periods 0 to 12, days 0 to 6, hours 0 to 84 (seven days of 12
    // periods), and minutes 0 to 1440 (the minutes of a day). Ids run from 1 to 1000000000, and
    // any other integer must fit an int.
    for (const Bad &b : {
             Bad{"periods 40", "/school/periods", 40,
                 {"okul bilgileri, \"periods\" alanı: 0 ile 12 arasında olmalı; dosyada 40 "
                  "yazıyor."}},
             Bad{"negative periods", "/school/periods", -1, {"\"periods\"", "0 ile 12"}},
             Bad{"a day 9", "/school/days", {0, 9},
                 {"okul bilgileri, \"days\" alanı: 2. öğe 0 ile 6 arasında olmalı; dosyada 9 "
                  "yazıyor."}},
             Bad{"repeated days", "/school/days", {0, 2, 2},
                 {"okul bilgileri, \"days\" alanı: 2 sayısı birden fazla yazılmış."}},
             Bad{"days not a list", "/school/days", 5, {"\"days\" alanı: tam sayılardan"}},
             Bad{"negative hours", "/lessons/0/hours", -3, {record + "0 ile 84 arasında"}},
             Bad{"hours past a week", "/lessons/0/hours", 85, {record + "0 ile 84 arasında"}},
             Bad{"fractional number", "/lessons/0/hours", 2.5, {record + "tam sayı olmalı."}},
             Bad{"string for a number", "/lessons/0/hours", "3", {record + "tam sayı olmalı."}},
             Bad{"true for a number", "/school/lesson_min", true,
                 {"\"lesson_min\" alanı: tam sayı olmalı."}},
             Bad{"null text", "/subjects/0/name", nullptr,
                 {"1. ders (id 1), \"name\" alanı: metin olmalı."}},
             Bad{"number for a text", "/lessons/0/split", 21, {"\"split\" alanı: metin olmalı."}},
             Bad{"number for a flag", "/subjects/0/morning", 1,
                 {"\"morning\" alanı: true ya da false olmalı."}},
             Bad{"minutes past a day", "/school/lesson_min", 2000, {"0 ile 1440"}},
             Bad{"negative break", "/school/break_min", -10, {"\"break_min\"", "0 ile 1440"}},
             Bad{"negative daily limit", "/teachers/0/max_day", -1,
                 {"1. öğretmen (id 3), \"max_day\" alanı: 0 ile 84"}},
             Bad{"more free days than a week", "/teachers/0/free_days", 8,
                 {"\"free_days\" alanı: 0 ile 7"}},
             Bad{"negative block index", "/placements/0/index", -1,
                 {"1. yerleştirme kaydı, \"index\" alanı: 0 ile 83"}},
             Bad{"placement day 7", "/placements/1/day", 7,
                 {"2. yerleştirme kaydı, \"day\" alanı: 0 ile 6"}},
             Bad{"placement period 12", "/placements/1/period", 12, {"\"period\" alanı: 0 ile 11"}},
             Bad{"id 0", "/rooms/0/id", 0, {"1. derslik, \"id\" alanı: 1 ile 1000000000"}},
             Bad{"id past the counter's room", "/rooms/0/id", 2000000000, {"\"id\"", "1 ile"}},
             Bad{"number past int", "/lessons/0/class_id", 10000000000LL,
                 {"\"class_id\" alanı: -2147483648 ile 2147483647 arasında"}},
             Bad{"number below int", "/lessons/0/room_id", -10000000000LL,
                 {"\"room_id\" alanı: -2147483648 ile 2147483647"}},
             Bad{"teacher id not a number", "/lessons/0/teacher_ids", {3, "4"},
                 {"\"teacher_ids\" alanı: 2. öğe tam sayı olmalı."}},
             Bad{"teacher ids not a list", "/lessons/0/teacher_ids", 3, {"\"teacher_ids\""}},
             Bad{"closed cell on day 9", "/classes/0/closed/1", {9, 0},
                 {"1. sınıf (id 2), \"closed\" alanı: 2. öğenin günü 0 ile 6 arasında olmalı; "
                  "dosyada 9 yazıyor."}},
             Bad{"closed cell before the first period", "/rooms/0/closed/0", {1, -1},
                 {"1. derslik (id 4), \"closed\" alanı: 1. öğenin saati 0 ile 11"}},
             Bad{"closed cell of three numbers", "/classes/0/closed/0", {0, 0, 1},
                 {"\"closed\" alanı: 1. öğe iki tam sayıdan oluşan bir [gün, saat] çifti "
                  "olmalı."}},
             Bad{"closed cell of a fraction", "/classes/0/closed/0", {0, 0.5},
                 {"1. öğe iki tam sayıdan"}},
             Bad{"closed cell not a list", "/classes/0/closed/0", 0, {"1. öğe iki tam sayıdan"}},
             Bad{"closed not a list", "/teachers/0/closed", json::object(),
                 {"1. öğretmen (id 3), \"closed\" alanı: [gün, saat] çiftlerinden"}},
             Bad{"a class with a subject's id", "/classes/0/id", 1,
                 {"1. sınıf (id 1), \"id\" alanı: 1 numarası 1. ders (id 1) kaydında da "
                  "kullanılmış."}},
             Bad{"a lesson with a room's id", "/lessons/0/id", 4,
                 {"1. ders dağıtımı kaydı (id 4), \"id\" alanı", "1. derslik (id 4)"}},
         })
        row(b.name, tiny_edited(set(b.pointer, b.value)), b.said);
    // Appending a copy of the first subject makes the second record repeat id 1; the message names
    // the second record and points back to the first.
    row("two subjects with one id",
        tiny_edited([](json &d) { d["subjects"].push_back(d["subjects"][0]); }),
        {"2. ders (id 1), \"id\" alanı: 1 numarası 1. ders (id 1) kaydında da kullanılmış."});
}

void TestProjectFile::broken_files_are_refused()
{
    QFETCH(QString, where);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, said);

    QString file = path("bozuk.tfr");
    // The folder case points at the shared folder; the missing case uses a name that was never
    // written.
    if (where == "folder")
        file = dir_.path();
    else if (where.isEmpty())
        write_bytes(file, bytes);

    // A failed load hands back nothing: the caller keeps the project it had.
    Project open = tiny();
    // load returns by value, so when it throws the assignment never runs and open keeps its tiny
    // school.
    const QString message = message_of([&] { open = Project::load(file); });
    QCOMPARE(open, tiny());
    for (const QString &text : said)
        QVERIFY2(message.contains(text), qPrintable(message));
    // When the failure comes from the file system, the message must name the path.
    if (!where.isEmpty())
        QVERIFY2(message.contains(file), qPrintable(message));
    // For the marker rows the message must be exactly this text, with nothing added.
    if (said == QStringList{NOT_OURS})
        QCOMPARE(message, NOT_OURS);
}

void TestProjectFile::hostile_files_data()
{
    // How the file is made: "" writes the bytes, "fifo" makes a named pipe, "device" names
    // /dev/zero, "sparse" makes a file of 2 GB without writing it.
    QTest::addColumn<QString>("make");
    QTest::addColumn<QByteArray>("bytes");
    // Texts the load's message must hold; empty when the file loads.
    QTest::addColumn<QStringList>("refused");
    // For a file that loads: texts the message of adding one more record must hold; empty
    // when the record is added. Either way the project is then saved and must load again.
    QTest::addColumn<QStringList>("add_refused");

    const QByteArray good = text_of(tiny().to_dict());
    const QByteArray head = "{\"program\": \"Tefra Ders Programı\", ";
    // The tiny school with the given text as its first top-level member, before "program".
    auto with_first = [&](const QByteArray &member) { return "{" + member + ", " + good.mid(1); };
    // Builds levels brackets around a zero; for example, nested(2) gives [[0]].
    auto nested = [](int levels) {
        return QByteArray(levels, '[') + "0" + QByteArray(levels, ']');
    };
    // Each member is a key made of the prefix and a counter, with the value 1 and then a comma and
    // a blank; callers trim the tail or follow it with another member.
    auto many_members = [](int count, const char *prefix) {
        QByteArray out;
        out.reserve(count * 16);
        for (int i = 0; i < count; ++i)
            out += "\"" + QByteArray(prefix) + QByteArray::number(i) + "\": 1, ";
        return out;
    };
    // add_refused defaults to empty, which means adding a record must succeed.
    auto row = [](const char *name, const QByteArray &bytes, const QStringList &refused,
                  const QStringList &add_refused = {}) {
        QTest::addRow("%s", name) << QString() << bytes << refused << add_refused;
    };
    // An empty list, meaning the file must load.
    const QStringList loads;

    // Nesting: the deepest the format holds loads, one level more is refused at any depth.
    row("nesting the format holds", with_first("\"x\": " + nested(4)), loads);
    // The top object is one level, so nested(4) under "x" reaches depth 5 and loads, while
    // nested(5) reaches depth 6 and is refused with the limit of 5 in the message.
    row("one level too deep", with_first("\"x\": " + nested(5)),
        {"Dosya JSON olarak okunamadı: ", "5 düzeyden daha derin"});
    // The refusal comes on reaching the sixth level, so whatever follows the deep value is never
    // needed.
    row("100000 levels then another member", with_first("\"x\": " + nested(100000)),
        {"5 düzeyden daha derin"});
    // Unclosed brackets with nothing else are also refused for their depth.
    row("100000 open brackets", QByteArray(100000, '['), {"5 düzeyden daha derin"});
    // Replaces the hours value with 50000 opening objects, deep inside a lesson record.
    row("deep objects in a record",
        QByteArray(good).replace("\"hours\": 3", "\"hours\": " + QByteArray("{\"a\": ").repeated(50000)),
        {"5 düzeyden daha derin"});

    // Many members: ignored at the top, refused in a record for the first unknown one.
    row("320000 unknown members at the top", with_first(many_members(320000, "k").chopped(2)),
        loads);
    // The same members inside the lesson record: the first unknown one, "k0", is the one refused.
    row("320000 unknown members in a record",
        QByteArray(good).replace("\"hours\": 3", many_members(320000, "k") + "\"hours\": 3"),
        {"1. ders dağıtımı kaydı: \"k0\" alanı bu kayıtta yok."});
    // The prefix holds no "next_id", so the repeat is with the tiny school's own next_id that
    // comes after it.
    row("a repeated member among many",
        with_first(many_members(50000, "k") + "\"next_id\": 2"),
        {"\"next_id\" anahtarı bir nesnede iki kez"});
    // Nothing of an unknown member at the top is kept, so a second one has no value to hide.
    row("an unknown member repeated among many",
        with_first(many_members(50000, "k") + "\"k17\": 2"), loads);

    // A NUL byte ends the text for the JSON reader; nothing may follow the value.
    row("NUL and text after the value", good + QByteArray(1, '\0') + "{\"x\": 1}",
        {"Dosya JSON olarak okunamadı: ",
         QStringLiteral("%1. baytta JSON değerinden sonra metin var.").arg(good.size() + 1)});
    // As in the row above, the NUL is byte good.size() + 1 counting from 1; text after the value
    // is refused even when the NUL is the last byte.
    row("NUL alone after the value", good + QByteArray(1, '\0'), {"JSON değerinden sonra"});
    // A NUL inside the text is refused as bad JSON.
    row("NUL inside the value", QByteArray(good).insert(40, '\0'), {"JSON olarak okunamadı"});

    // Long tokens are quoted short.
    row("5 MB string with a control character",
        with_first("\"x\": \"" + QByteArray(5'000'000, 'a') + "\x01\""),
        {"JSON olarak okunamadı", "…"});
    // A number of 100000 digits is refused; the test's length check keeps its message short.
    row("100000-digit number",
        QByteArray(good).replace("\"next_id\": 6", "\"next_id\": " + QByteArray(100000, '7')),
        {"JSON olarak okunamadı"});
    // The message quotes the start of the unknown name and an ellipsis, never all five million
    // bytes.
    row("5 MB member name in a record",
        QByteArray(good).replace("\"hours\": 3", "\"" + QByteArray(5'000'000, 'b') + "\": 3"),
        {"1. ders dağıtımı kaydı: \"bbbbbbbb", "…\" alanı bu kayıtta yok."});

    // Files that are no regular file, or too large to be a project, are not read at all.
    QTest::addRow("named pipe") << "fifo" << QByteArray() << QStringList{"Dosya okunamadı: ",
                                                                         "düzenli bir dosya değil"}
                                << loads;
    // Reading /dev/zero would never end; being no regular file, it is refused before any read.
    QTest::addRow("/dev/zero") << "device" << QByteArray()
                               << QStringList{"Dosya okunamadı: ", "düzenli bir dosya değil"}
                               << loads;
    // 2048LL * 1024 * 1024 bytes is reported as 2048.0 MB against a limit of 64.0 MB, so MB in
    // these messages means 1024 * 1024 bytes.
    QTest::addRow("2 GB file") << "sparse" << QByteArray()
                               << QStringList{"Dosya okunamadı: ", "2048.0 MB",
                                              "en çok 64.0 MB"}
                               << loads;

    // The id counter at the top of the range the reader accepts.
    row("counter one below the last id", tiny_edited(set("/next_id", MAX_ID)), loads);
    // The counter just past the last id still loads, but the next record gets no id: adding fails
    // and the project stays unchanged.
    row("counter past the last id", tiny_edited(set("/next_id", MAX_ID + 1)), loads,
        {"Yeni kayıt eklenemedi", "kayıt numaraları tükendi"});
    // An id at the top of the range raises the counter past it, so again no record can be added.
    row("an id at the top of the range", tiny_edited(set("/rooms/0/id", MAX_ID)), loads,
        {"kayıt numaraları tükendi"});

    // Lists end at their bounds as they are read, so that no list of the file is ever built
    // longer: what passes a bound is refused at once, whatever the file holds after it.
    using project_reader::MAX_RECORDS;
    using project_reader::MAX_VALUES;
    const QString lesson = QStringLiteral("1. ders dağıtımı kaydı (id 5), \"teacher_ids\" alanı: ");
    // 12.5 million copies of "3" make about 25 MB of text, within the file limit, yet the list is
    // refused on passing 84 items.
    row("a lesson's teacher listed 12.5 million times",
        tiny_with_list("/lessons/0/teacher_ids", items("3", 12'500'000)),
        {"Dosyadaki veriler geçersiz: " + lesson
         + "çok fazla öğe var; bu liste en çok 84 öğe tutabilir."});
    row("a lesson with as many teachers as a list may hold",
        tiny_with_list("/lessons/0/teacher_ids", items("3", 84)), loads);
    // Every [day,period] pair for days 0 to 6 and periods 0 to MAX_PERIODS - 1, each after a comma
    // except the first; the message below gives 84 as the bound for such a list.
    QByteArray week;
    for (int day = 0; day < 7; ++day)
        for (int period = 0; period < MAX_PERIODS; ++period)
            week += QStringLiteral("%1[%2,%3]").arg(week.isEmpty() ? "" : ",").arg(day).arg(period)
                        .toLatin1();
    row("a class closed at every hour of the week", tiny_with_list("/classes/0/closed", week),
        loads);
    row("a cell list longer than the week", tiny_with_list("/classes/0/closed", week + ",[0,0]"),
        {"1. sınıf (id 2), \"closed\" alanı: çok fazla öğe var; bu liste en çok 84 öğe"});
    // Eight days where at most 7 fit; the count is what the message reports, not the repeat of day
    // 0.
    row("eight school days", tiny_with_list("/school/days", "0,1,2,3,4,5,6,0"),
        {"okul bilgileri, \"days\" alanı: çok fazla öğe var; bu liste en çok 7 öğe"});
    // Plain zeros stand in the place of records: the count is refused before any record is looked
    // at.
    row("a record list one past its bound",
        tiny_with_list("/placements", items("0", qsizetype(MAX_RECORDS) + 1)),
        {QStringLiteral("\"placements\" bölümünde çok fazla kayıt var; bir bölüm en çok %1 kayıt")
             .arg(MAX_RECORDS)});
    // At exactly MAX_RECORDS the list is accepted, and the first zero then fails as a record that
    // is no object.
    row("a record list at its bound reaches the checks of its records",
        tiny_with_list("/placements", items("0", qsizetype(MAX_RECORDS))),
        {"1. yerleştirme kaydı: kayıt bir JSON nesnesi olmalı."});
    // A list where the format has a number is not built at all: only its kind is checked.
    row("a million numbers where one belongs",
        tiny_with_list("/lessons/0/hours", items("0", 1'000'000)),
        {"1. ders dağıtımı kaydı (id 5), \"hours\" alanı: tam sayı olmalı."});
    // An unknown top-level member is skipped however long its list.
    row("a million numbers under a member the format does not know",
        with_first("\"x\": [" + items("0", 1'000'000) + "]"), loads);
    // Classes closed at every hour: about 256 values each.
    const qsizetype classes = qsizetype(MAX_VALUES / 256 + 10);
    // classes is MAX_VALUES / 256 + 10, so at about 256 values a class the file passes MAX_VALUES
    // by some 2560 values.
    row("more values than a file may hold",
        tiny_with_list("/classes",
                       items("{\"id\": 2, \"name\": \"\", \"closed\": [" + week + "]}", classes)),
        {QStringLiteral("dosyada çok fazla değer var; bir proje dosyası en çok %1 değer")
             .arg(MAX_VALUES)});
}

void TestProjectFile::hostile_files()
{
    QFETCH(QString, make);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, refused);
    QFETCH(QStringList, add_refused);

    QString file = path("zor.tfr");
    if (make.isEmpty()) {
        write_bytes(file, bytes);
    } else if (make == "fifo") {
#if defined(Q_OS_WIN)
        QSKIP("no named pipes in the file system here");
#else
        // mkfifo makes a named pipe, and opening a pipe for reading blocks until a writer appears,
        // so the loader must refuse it by its type.
        QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
#endif
    } else if (make == "device") {
        file = "/dev/zero";
        if (!QFileInfo::exists(file))
            QSKIP("no /dev/zero here");
    } else if (make == "sparse") {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Resizing sets the length without writing any data, so the file is sparse where the file
        // system allows it.
        if (!f.resize(2048LL * 1024 * 1024))
            QSKIP("no room for a sparse file of 2 GB here");
    }

    Project open = tiny();
    const QString message = message_of([&] { open = Project::load(file); });
    if (!refused.isEmpty()) {
        QCOMPARE(open, tiny());
        for (const QString &text : refused)
            QVERIFY2(message.contains(text), qPrintable(message.left(500)));
        if (!make.isEmpty()) // the file system's refusals name the file
            QVERIFY2(message.contains(file), qPrintable(message.left(500)));
        // A message quotes a short excerpt of the file, never a whole long token.
        QVERIFY2(message.size() < 400, qPrintable(message.left(500)));
        return;
    }
    // A row meant to load must throw nothing.
    QCOMPARE(message, QStringLiteral("<no error>"));

    // Adding a record either works or fails without a change; what is saved then loads again.
    const Project before = open;
    // add_room needs a fresh id from next_id; the rows at the top of the id range make it fail.
    const QString added = message_of([&] { open.add_room(QStringLiteral("Yeni derslik")); });
    if (add_refused.isEmpty()) {
        QCOMPARE(added, QStringLiteral("<no error>"));
        QCOMPARE(open.rooms.size(), before.rooms.size() + 1);
    } else {
        // A refused add leaves the project exactly as it was.
        QCOMPARE(open, before);
        for (const QString &text : add_refused)
            QVERIFY2(added.contains(text), qPrintable(added));
    }
    const QString again = path("yeniden.tfr");
    // Saving and loading again checks that any project the reader accepts can be written and read
    // back equal.
    open.save(again);
    QCOMPARE(Project::load(again), open);
}

void TestProjectFile::save_replaces_the_target_and_leaves_no_temporary()
{
    const QString file = path("okul.tfr");
    // The old content is longer than the new text, so a save that wrote in place without
    // truncating would leave a tail of x bytes.
    write_bytes(file, QByteArray(100000, 'x')); // longer than the new text
    tiny().save(file);
    QCOMPARE(read_bytes(file), QByteArray(TINY_TEXT));
    // Only the target remains, so no temporary file was left behind.
    QCOMPARE(entries(dir_.path()), QStringList{"okul.tfr"});
}

void TestProjectFile::save_leaves_alone_what_stands_at_the_temporary_name_data()
{
    // What stands at "okul.tfr.tmp": "link:" and what the link points to, "folder", or "file",
    // a file left there by a save that crashed.
    QTest::addColumn<QString>("standing");
    QTest::addRow("link to another file") << "link:baska.txt";
    QTest::addRow("link to a missing file") << "link:yok.txt";
    // /dev/full fails every write for lack of space, so a save that followed this link would fail.
    QTest::addRow("link to a device") << "link:/dev/full";
    QTest::addRow("folder") << "folder";
    QTest::addRow("file left by a crash") << "file";
}

void TestProjectFile::save_leaves_alone_what_stands_at_the_temporary_name()
{
    QFETCH(QString, standing);
    const QString file = path("okul.tfr");
    // The name formed by appending .tmp to the target; it is occupied before the save.
    const QString taken = file + ".tmp";
    const QString pointee = standing.section(':', 1);
    // An absolute pointee such as the device is used as it is; any other pointee is a name in the
    // shared folder.
    const QString other = pointee.startsWith('/') ? pointee : path(pointee);
    if (standing.startsWith("link:")) {
#if defined(Q_OS_WIN)
        QSKIP("links need rights of their own here");
#endif
        if (pointee.startsWith('/') && !QFileInfo::exists(pointee))
            QSKIP("no such device here");
        if (pointee == "baska.txt")
            write_bytes(other, "başka bir dosya");
        // On this platform QFile::link makes a symbolic link.
        QVERIFY(QFile::link(other, taken));
    } else if (standing == "folder") {
        QVERIFY(QDir().mkpath(taken + "/icerik"));
    } else {
        write_bytes(taken, QByteArray(100000, 'x'));
    }
    // The target exists beforehand, so a save that cleans up adds no name and the listing must
    // stay the same.
    write_bytes(file, "eski");
    const QStringList before = entries(dir_.path());

    tiny().save(file);
    QCOMPARE(read_bytes(file), QByteArray(TINY_TEXT));
    // The target is a plain file after the save, not the link that stood at the temporary name.
    QVERIFY(!QFileInfo(file).isSymLink());
    // The save used a name of its own and left nothing behind; what stood there is untouched.
    QCOMPARE(entries(dir_.path()), before);
    if (standing.startsWith("link:")) {
        // The link at the temporary name still points where it did.
        QCOMPARE(QFileInfo(taken).symLinkTarget(), other);
        if (pointee == "baska.txt")
            QCOMPARE(read_bytes(other), QByteArray("başka bir dosya"));
        else if (pointee == "yok.txt")
            QVERIFY(!QFileInfo::exists(other));
    } else if (standing == "folder") {
        QVERIFY(QFileInfo::exists(taken + "/icerik"));
    } else {
        QCOMPARE(read_bytes(taken), QByteArray(100000, 'x'));
    }
}

void TestProjectFile::save_writes_onto_the_real_file_and_keeps_its_mode_data()
{
    // How "okul.tfr" reaches the real file: "" it is the file; "absolute", "relative": a link;
    // "chain": a link to a link; "folder": a relative link into another folder; "foreign": a
    // link that another user owns, which is replaced and never followed.
    QTest::addColumn<QString>("link");
    // The real file's permissions before the save; -1 when it does not exist yet.
    QTest::addColumn<int>("mode");
    QTest::addRow("new file") << "" << -1;
    QTest::addRow("private file") << "" << 0600;
    QTest::addRow("file the group reads") << "" << 0640;
    QTest::addRow("read-only file") << "" << 0444;
    QTest::addRow("absolute link to a private file") << "absolute" << 0600;
    QTest::addRow("relative link") << "relative" << 0664;
    QTest::addRow("link to a link") << "chain" << 0600;
    QTest::addRow("link into another folder") << "folder" << 0640;
    QTest::addRow("own link to a file not there yet") << "relative" << -1;
    QTest::addRow("link another user owns") << "foreign" << 0600;
}

void TestProjectFile::save_writes_onto_the_real_file_and_keeps_its_mode()
{
    QFETCH(QString, link);
    QFETCH(int, mode);
#if defined(Q_OS_WIN)
    QSKIP("links and permission bits are the system's own here");
#else
    const QString target = path("okul.tfr");
    // Only the "folder" case keeps the real file in a sub-folder; otherwise it sits beside the
    // link.
    const QString folder = link == "folder" ? path("baska") : dir_.path();
    QVERIFY(QDir().mkpath(folder));
    const QString real = link.isEmpty() ? target : folder + "/gercek.tfr";
    if (mode >= 0) {
        write_bytes(real, "eski");
        // chmod sets the exact bits whatever the umask, so 0444 makes a file its owner cannot
        // write, and the save must still replace its content.
        QCOMPARE(::chmod(QFile::encodeName(real).constData(), mode_t(mode)), 0);
    }
    auto symlink = [](const QString &to, const QString &at) {
        return ::symlink(QFile::encodeName(to).constData(), QFile::encodeName(at).constData())
               == 0;
    };
    // Absolute and foreign links name the real file by its full path; relative ones use its name
    // alone, resolved from the link's folder.
    if (link == "absolute" || link == "foreign")
        QVERIFY(symlink(real, target));
    else if (link == "relative")
        QVERIFY(symlink("gercek.tfr", target));
    else if (link == "chain")
        QVERIFY(symlink(real, path("ara.tfr")) && symlink("ara.tfr", target));
    else if (link == "folder")
        QVERIFY(symlink("baska/gercek.tfr", target));
    // lchown gives the link itself another owner and group; without the rights to do so, the row
    // is skipped.
    if (link == "foreign"
        && ::lchown(QFile::encodeName(target).constData(), 4242, 4242) != 0)
        QSKIP("only an administrator can give a link to another user");
    // What a file made here gets when it is new.
    write_bytes(path("yeni"), "");
    // The permission bits a new file gets in this folder after the umask; a newly made real file
    // must match them.
    const int fresh = mode_of(path("yeni"));
    QVERIFY(QFile::remove(path("yeni")));
    // Recorded so the test can check afterwards that the link still points where it did.
    const QString link_target = QFileInfo(target).symLinkTarget();
    // Each folder's names after the save: those before, and the real file when it is new.
    QMap<QString, QStringList> expected;
    for (const QString &f : {dir_.path(), folder})
        expected[f] = entries(f);
    // A new real file adds its own name to its folder; a foreign link is replaced under its own
    // name, so no name is added.
    if (mode < 0 && link != "foreign") {
        QStringList &names = expected[QFileInfo(real).absolutePath()];
        names << QFileInfo(real).fileName();
        names.sort();
    }

    tiny().save(target);

    if (link == "foreign") {
        // The link gave way to a plain file of its own; the file it named is untouched.
        QVERIFY(!QFileInfo(target).isSymLink());
        QCOMPARE(read_bytes(target), QByteArray(TINY_TEXT));
        // The file that replaces the foreign link is new, so it has the default bits, not the 0600
        // of the file the link named.
        QCOMPARE(mode_of(target), fresh);
        QCOMPARE(read_bytes(real), QByteArray("eski"));
        QCOMPARE(mode_of(real), mode);
    } else {
        QCOMPARE(read_bytes(real), QByteArray(TINY_TEXT));
        // An existing file keeps its bits, even 0444; a new one gets the default.
        QCOMPARE(mode_of(real), mode >= 0 ? mode : fresh);
        QCOMPARE(QFileInfo(target).symLinkTarget(), link_target); // every link stays
    }
    // No temporary file stays behind, beside the link or beside the real file.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(entries(it.key()), it.value());
#endif
}

void TestProjectFile::two_savers_of_one_file_each_have_their_own_temporary_data()
{
    // The order in which the two, both begun, end: "1" or "2" commits, "x2" gives up.
    QTest::addColumn<QStringList>("ends");
    QTest::addColumn<QByteArray>("saved");
    QTest::addRow("the second ends first") << QStringList{"2", "1"} << QByteArray("birinci");
    QTest::addRow("the first ends first") << QStringList{"1", "2"} << QByteArray("ikinci");
    QTest::addRow("the second gives up") << QStringList{"x2", "1"} << QByteArray("birinci");
    QTest::addRow("the second gives up last") << QStringList{"1", "x2"} << QByteArray("birinci");
}

void TestProjectFile::two_savers_of_one_file_each_have_their_own_temporary()
{
    QFETCH(QStringList, ends);
    const QString file = path("okul.tfr");
    write_bytes(file, "eski");
    const QString lead = QStringLiteral("Dosya kaydedilemedi");
    // Both savers exist before either commits, as two programs saving the same file would.
    std::optional<AtomicFile> first(std::in_place, file, lead);
    std::optional<AtomicFile> second(std::in_place, file, lead);
    // Distinct temporary names, so neither saver overwrites the other's bytes.
    QVERIFY(first->temporary() != second->temporary());
    // write returns the number of bytes written: 7 for "birinci" and 6 for "ikinci".
    QVERIFY(first->write("birinci") == 7 && second->write("ikinci") == 6);
    for (const QString &end : ends) {
        // The last character picks the saver: "1" means the first, and "2" or "x2" the second.
        std::optional<AtomicFile> &saver = end.endsWith('1') ? first : second;
        if (!end.startsWith('x')) {
            const QString message = message_of([&] { saver->commit(); });
            QCOMPARE(message, QStringLiteral("<no error>"));
        }
        // Destroying a saver that did not commit must remove its temporary, which the final
        // listing checks.
        saver.reset();
    }
    // The last commit wins, and when the second saver gives up, the first saver's bytes stand
    // whatever the order.
    QTEST(read_bytes(file), "saved");
    QCOMPARE(entries(dir_.path()), QStringList{"okul.tfr"});
}

void TestProjectFile::failed_save_keeps_the_target_data()
{
    // Each setup must fail for root too, which ignores file permissions.
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("named"); // the file the message must name
    // The first three rows fail while making or writing the temporary, so the message names
    // okul.tfr.tmp; the last fails only at the rename onto a folder, so it names the target.
    QTest::addRow("folder missing") << "" << "yok/okul.tfr" << "yok/okul.tfr.tmp";
    QTest::addRow("folder is a file") << "file:dosya" << "dosya/okul.tfr" << "dosya/okul.tfr.tmp";
    QTest::addRow("disk full while writing") << "full:disk" << "disk/okul.tfr" << "disk/okul.tfr.tmp";
    QTest::addRow("target is a folder that is not empty")
        << "folder:okul.tfr" << "okul.tfr" << "okul.tfr";
}

void TestProjectFile::failed_save_keeps_the_target()
{
    QFETCH(QString, setup);
    QFETCH(QString, target);
    QFETCH(QString, named);
    const QString file = path(target);
    const QString kind = setup.section(':', 0, 0);
    const QString other = path(setup.section(':', 1));

    if (kind == "file") {
        write_bytes(other, "dosya");
    } else if (kind == "folder") {
        QVERIFY(QDir().mkpath(other + "/icerik"));
    }
    // A file system of a few KB, filled after the old target is written.
    std::optional<testing::SmallDisk> disk;
    if (kind == "full") {
        QVERIFY(QDir().mkpath(other));
        // A small file system mounted at the folder, made with 16 as its size argument; when it
        // cannot be made, the row is skipped and gives the helper's reason.
        disk.emplace(other, 16);
        if (!disk->ready())
            QSKIP(qPrintable(disk->reason()));
    }
    // True only when the target is not a folder and its folder exists; in the missing-folder and
    // folder-is-a-file rows there is no old target to keep.
    const bool target_is_file = !QFileInfo(file).isDir() && QFileInfo(file).dir().exists();
    if (target_is_file)
        write_bytes(file, "eski içerik");
    if (disk)
        disk->fill("doldurma");
    const QString folder = QFileInfo(file).absolutePath();
    // Taken after all setup, so the comparison at the end sees any temporary that the failed save
    // left.
    const QStringList before = entries(folder);

    const QString message = message_of([&] { tiny().save(file); });
    QVERIFY2(message.startsWith("Dosya kaydedilemedi: "), qPrintable(message));
    QVERIFY2(message.contains(path(named)), qPrintable(message));
    // The system's own reason, never Qt's "Unknown error".
    QVERIFY2(!message.contains("Unknown error"), qPrintable(message));
    if (disk)
        QVERIFY2(message.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))), qPrintable(message));

    if (target_is_file)
        QCOMPARE(read_bytes(file), QByteArray("eski içerik"));
    else if (QFileInfo(file).isDir())
        QVERIFY(QFileInfo::exists(file + "/icerik"));
    // The temporary file goes with the failure, also when only the rename failed.
    QCOMPARE(entries(folder), before);
}

void TestProjectFile::save_never_writes_what_the_reader_refuses_data()
{
    // The school to save: `file`, when not empty, is read first.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<Project>("project");
    QTest::addColumn<QStringList>("said"); // texts the message must hold

    Project many_teachers = tiny();
    // 85 teachers, one more than the 84 a list may hold.
    many_teachers.lessons.front().teacher_ids.assign(85, 3);
    QTest::addRow("a lesson with more teachers than a list may hold")
        << QByteArray() << many_teachers
        << QStringList{"Dosya kaydedilemedi: 1. ders dağıtımı kaydı (id 5), \"teacher_ids\" "
                       "alanı: çok fazla öğe var; bu liste en çok 84 öğe tutabilir."};

    Project long_name = tiny();
    // A single name one MiB longer than MAX_FILE_BYTES makes the file too large whatever the other
    // members hold.
    long_name.school.name = QString(int(MAX_FILE_BYTES) + 1024 * 1024, QLatin1Char('a'));
    QTest::addRow("a text longer than the largest file")
        << QByteArray() << long_name
        << QStringList{"Dosya kaydedilemedi: dosya 65.1 MB tutacaktı; bir proje dosyası en çok "
                       "64.0 MB olabilir."};

    // A file within every bound whose text grows on saving: each record written tight, and
    // written again with every member and one blank of indentation a level.
    const QByteArray name(60 * 1024 * 1024, 'a');
    QByteArray subjects;
    // Ids start at 10 so none meets the tiny school's ids 1 to 5, since ids must differ across
    // record kinds. At about 20 bytes each written tight, 100000 subjects come to about 2 MB.
    for (int id = 10; id < 100'010; ++id)
        subjects += QByteArray(subjects.isEmpty() ? "" : ",") + "{\"id\":"
                    + QByteArray::number(id) + ",\"name\":\"\"}";
    // The whole subject list, the tiny school's subject included, is replaced by the tight one.
    QByteArray grows = tiny_with_list("/subjects", subjects);
    // A 60 MiB school name keeps the file within the limit on reading; the members and indentation
    // the writer adds to each subject push the saved text past it.
    grows.replace("\"name\": \"Çamlık Ortaokulu\"", "\"name\": \"" + name + "\"");
    // Project() only fills the column; the test replaces it with the project loaded from the file.
    QTest::addRow("a file that grows past the largest file on saving")
        << grows << Project()
        << QStringList{"Dosya kaydedilemedi: dosya ", " MB tutacaktı; bir proje dosyası en çok "
                                                     "64.0 MB olabilir."};
}

void TestProjectFile::save_never_writes_what_the_reader_refuses()
{
    QFETCH(QByteArray, file);
    QFETCH(Project, project);
    QFETCH(QStringList, said);
    if (!file.isEmpty()) {
        // The file must be within the reader's byte limit, so the refusal comes from the save and
        // not from the load.
        QVERIFY(file.size() <= MAX_FILE_BYTES);
        write_bytes(path("kaynak.tfr"), file);
        project = Project::load(path("kaynak.tfr"));
    }
    const QString target = path("okul.tfr");
    write_bytes(target, "eski içerik");
    const QStringList before = entries(dir_.path());

    const QString message = message_of([&] { project.save(target); });
    for (const QString &text : said)
        QVERIFY2(message.contains(text), qPrintable(message.left(500)));
    // The old target is untouched and no temporary stays behind.
    QCOMPARE(read_bytes(target), QByteArray("eski içerik"));
    QCOMPARE(entries(dir_.path()), before);
}

// Runs the tests under a QCoreApplication without a GUI; the moc include provides the meta-object
// code for the Q_OBJECT class defined in this file.
QTEST_GUILESS_MAIN(TestProjectFile)
#include "test_project_file.moc"
