// The project file: one JSON object in UTF-8, written and read here and nowhere else.
//
// Every record kind is described once, by a table of its members in file order. The writer
// walks the table to make the object; the reader walks it to check and fill a record, so the
// two can never disagree about a name, an order or a type. A file is outside input: besides
// the JSON syntax, the reader refuses whatever would crash or mislead the rest of the program
// (a day 9, 40 periods, a negative block index, two records with one id) and names the record
// and the member in its message.

#include "ruriduziz/model/atomic_file.h"
#include "ruriduziz/model/project.h"
#include "ruriduziz/model/project_reader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cmath>
#include <limits>
#include <map>
#include <new>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#if !defined(Q_OS_WIN)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ruriduziz {

namespace {

using json = nlohmann::ordered_json;
namespace reader = project_reader;
using reader::excerpt;
using reader::key_text;

const QString MARKER = QStringLiteral("Tefra Ders Programı");
const QString NOT_OURS = QStringLiteral("Bu dosya Tefra Ders Programı dosyası değil.");
constexpr int FORMAT_VERSION = 1;

constexpr int WEEK_DAYS = 7;
constexpr int WEEK_SLOTS = WEEK_DAYS * MAX_PERIODS;
constexpr int DAY_MINUTES = 24 * 60;

struct Range
{
    int lo = std::numeric_limits<int>::min();
    int hi = std::numeric_limits<int>::max();
};

constexpr Range DAY{0, WEEK_DAYS - 1};
constexpr Range PERIOD{0, MAX_PERIODS - 1};
constexpr Range MINUTES{0, DAY_MINUTES};
constexpr Range ID{1, MAX_ID};

template <typename T>
using Slot = std::variant<QString T::*, int T::*, bool T::*, std::vector<int> T::*, CellSet T::*>;

// One member of a record object: its key, the record field behind it, and what the reader
// demands of it. `range` bounds a number or every number of a list; `distinct` forbids a
// number to stand twice in a list.
template <typename T>
struct Field
{
    const char *key;
    Slot<T> slot;
    bool required = false;
    Range range = {};
    bool distinct = false;
};

const Field<School> SCHOOL_FIELDS[] = {
    {.key = "name", .slot = &School::name},
    {.key = "year", .slot = &School::year},
    {.key = "principal", .slot = &School::principal},
    {.key = "start_date", .slot = &School::start_date},
    {.key = "days", .slot = &School::days, .range = DAY, .distinct = true},
    {.key = "periods", .slot = &School::periods, .range = {0, MAX_PERIODS}},
    {.key = "start", .slot = &School::start},
    {.key = "lesson_min", .slot = &School::lesson_min, .range = MINUTES},
    {.key = "break_min", .slot = &School::break_min, .range = MINUTES},
    {.key = "lunch_after", .slot = &School::lunch_after},
    {.key = "lunch_min", .slot = &School::lunch_min, .range = MINUTES},
};

const Field<Subject> SUBJECT_FIELDS[] = {
    {.key = "id", .slot = &Subject::id, .required = true, .range = ID},
    {.key = "name", .slot = &Subject::name, .required = true},
    {.key = "short", .slot = &Subject::short_name},
    {.key = "color", .slot = &Subject::color},
    {.key = "morning", .slot = &Subject::morning},
};

const Field<SchoolClass> CLASS_FIELDS[] = {
    {.key = "id", .slot = &SchoolClass::id, .required = true, .range = ID},
    {.key = "name", .slot = &SchoolClass::name, .required = true},
    {.key = "closed", .slot = &SchoolClass::closed},
};

// "closed" comes last in the file although the record declares it before the limits.
const Field<Teacher> TEACHER_FIELDS[] = {
    {.key = "id", .slot = &Teacher::id, .required = true, .range = ID},
    {.key = "name", .slot = &Teacher::name, .required = true},
    {.key = "branch", .slot = &Teacher::branch},
    {.key = "short", .slot = &Teacher::short_name},
    {.key = "max_day", .slot = &Teacher::max_day, .range = {0, WEEK_SLOTS}},
    {.key = "free_days", .slot = &Teacher::free_days, .range = {0, WEEK_DAYS}},
    {.key = "closed", .slot = &Teacher::closed},
};

const Field<Room> ROOM_FIELDS[] = {
    {.key = "id", .slot = &Room::id, .required = true, .range = ID},
    {.key = "name", .slot = &Room::name, .required = true},
    {.key = "closed", .slot = &Room::closed},
};

// References to other records are not looked up: a lesson may name a class that is gone.
const Field<Lesson> LESSON_FIELDS[] = {
    {.key = "id", .slot = &Lesson::id, .required = true, .range = ID},
    {.key = "class_id", .slot = &Lesson::class_id, .required = true},
    {.key = "subject_id", .slot = &Lesson::subject_id, .required = true},
    {.key = "teacher_ids", .slot = &Lesson::teacher_ids},
    {.key = "hours", .slot = &Lesson::hours, .range = {0, WEEK_SLOTS}},
    {.key = "split", .slot = &Lesson::split},
    {.key = "room_id", .slot = &Lesson::room_id},
};

const Field<Placement> PLACEMENT_FIELDS[] = {
    {.key = "lesson_id", .slot = &Placement::lesson_id, .required = true},
    {.key = "index", .slot = &Placement::index, .required = true, .range = {0, WEEK_SLOTS - 1}},
    {.key = "day", .slot = &Placement::day, .required = true, .range = DAY},
    {.key = "period", .slot = &Placement::period, .required = true, .range = PERIOD},
    {.key = "locked", .slot = &Placement::locked},
};

// What the reader keeps of a record of the fields: every field's name, and for a list field the
// most elements it may hold.
template <typename T>
reader::Shape shape_of(const QString &kind, std::span<const Field<T>> fields)
{
    reader::Shape shape{kind, {}};
    for (const Field<T> &f : fields) {
        reader::Member m{f.key};
        if (std::holds_alternative<std::vector<int> T::*>(f.slot)) {
            m.items = reader::Items::numbers;
            // Distinct numbers of a range are at most as many as the range holds.
            m.limit = f.distinct ? std::size_t(f.range.hi - f.range.lo + 1) : reader::MAX_NUMBERS;
        } else if (std::holds_alternative<CellSet T::*>(f.slot)) {
            m.items = reader::Items::cells;
            m.limit = WEEK_SLOTS; // each hour of the week once
        }
        shape.members.push_back(std::move(m));
    }
    return shape;
}

// The whole file as the reader sees it; the kinds also name the records in the reader's
// messages.
struct Shapes
{
    reader::Shape school = shape_of<School>(QStringLiteral("okul bilgileri"), SCHOOL_FIELDS);
    reader::Shape subject = shape_of<Subject>(QStringLiteral("ders"), SUBJECT_FIELDS);
    reader::Shape school_class = shape_of<SchoolClass>(QStringLiteral("sınıf"), CLASS_FIELDS);
    reader::Shape teacher = shape_of<Teacher>(QStringLiteral("öğretmen"), TEACHER_FIELDS);
    reader::Shape room = shape_of<Room>(QStringLiteral("derslik"), ROOM_FIELDS);
    reader::Shape lesson = shape_of<Lesson>(QStringLiteral("ders dağıtımı kaydı"), LESSON_FIELDS);
    reader::Shape placement =
        shape_of<Placement>(QStringLiteral("yerleştirme kaydı"), PLACEMENT_FIELDS);
    reader::Shape top;

    Shapes()
    {
        auto list = [](const char *key, const reader::Shape &records) {
            return reader::Member{key, reader::Items::records, reader::MAX_RECORDS, &records};
        };
        top.members = {
            {"program"},
            {"surum"},
            {"school", reader::Items::none, 0, &school},
            list("subjects", subject),
            list("classes", school_class),
            list("teachers", teacher),
            list("rooms", room),
            list("lessons", lesson),
            list("placements", placement),
            {"next_id"},
        };
    }
    Shapes(const Shapes &) = delete;
    Shapes &operator=(const Shapes &) = delete;
};

const Shapes &shapes()
{
    static const Shapes all;
    return all;
}

// ---- writing -------------------------------------------------------------------------------

json to_value(const QString &text) { return text.toStdString(); }
json to_value(int number) { return number; }
json to_value(bool flag) { return flag; }
json to_value(const std::vector<int> &numbers) { return json(numbers); }

json to_value(const CellSet &cells)
{
    json out = json::array(); // the set already orders by day, then period
    for (const Cell &c : cells)
        out.push_back(json::array({c.day, c.period}));
    return out;
}

template <typename T>
json write_record(const T &record, std::span<const Field<T>> fields)
{
    json out = json::object();
    for (const Field<T> &f : fields)
        std::visit([&](auto member) { out[f.key] = to_value(record.*member); }, f.slot);
    return out;
}

template <typename T>
json write_list(const RecordList<T> &list, std::span<const Field<T>> fields)
{
    json out = json::array();
    for (const T &record : list)
        out.push_back(write_record(record, fields));
    return out;
}

// ---- reading -------------------------------------------------------------------------------

[[noreturn]] void invalid(const QString &detail)
{
    throw Error(QStringLiteral("Dosyadaki veriler geçersiz: ") + detail);
}

// The record a message is about: its kind and position, and its id once that is read.
struct Where
{
    QString kind;
    std::size_t position = 0; // 0 for the one school record
    std::optional<int> id;

    QString text() const { return reader::record_text(kind, position, id); }
};

[[noreturn]] void bad_member(const Where &where, const char *key, const QString &problem)
{
    invalid(QStringLiteral("%1, %2 alanı: %3").arg(where.text(), key_text(key), problem));
}

// A number's value when it is whole; a whole number past the int range comes back clamped to
// a value still past it on the same side, so that the range test refuses it. Integral
// floating-point values (2.0, 1e2) count as whole.
std::optional<long long> whole(const json &v)
{
    constexpr long long far = 1LL << 40;
    if (v.is_number_unsigned())
        return (long long)std::min<std::uint64_t>(v.get<std::uint64_t>(), std::uint64_t(far));
    if (v.is_number_integer())
        return std::clamp<long long>(v.get<std::int64_t>(), -far, far);
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (!std::isfinite(d) || std::trunc(d) != d)
            return std::nullopt;
        return (long long)std::clamp(d, double(-far), double(far));
    }
    return std::nullopt;
}

QString range_problem(const Range &r, const json &v)
{
    return QStringLiteral("%1 ile %2 arasında olmalı; dosyada %3 yazıyor.")
        .arg(r.lo)
        .arg(r.hi)
        .arg(QString::fromStdString(v.dump()));
}

bool outside(const Range &r, long long n) { return n < r.lo || n > r.hi; }

template <typename T>
class RecordReader
{
public:
    RecordReader(const Field<T> &field, const Where &where) : f_(field), where_(where) {}

    void read(const json &v, QString &out) const
    {
        if (!v.is_string())
            fail(QStringLiteral("metin olmalı."));
        out = QString::fromStdString(v.get_ref<const std::string &>());
    }

    void read(const json &v, int &out) const
    {
        const auto n = whole(v);
        if (!n)
            fail(QStringLiteral("tam sayı olmalı."));
        if (outside(f_.range, *n))
            fail(range_problem(f_.range, v));
        out = int(*n);
    }

    void read(const json &v, bool &out) const
    {
        if (!v.is_boolean())
            fail(QStringLiteral("true ya da false olmalı."));
        out = v.get<bool>();
    }

    void read(const json &v, std::vector<int> &out) const
    {
        if (!v.is_array())
            fail(QStringLiteral("tam sayılardan oluşan bir liste olmalı."));
        std::vector<int> numbers;
        std::set<int> seen;
        for (std::size_t i = 0; i < v.size(); ++i) {
            const auto n = whole(v[i]);
            if (!n)
                fail(QStringLiteral("%1. öğe tam sayı olmalı.").arg(i + 1));
            if (outside(f_.range, *n))
                fail(QStringLiteral("%1. öğe ").arg(i + 1) + range_problem(f_.range, v[i]));
            if (f_.distinct && !seen.insert(int(*n)).second)
                fail(QStringLiteral("%1 sayısı birden fazla yazılmış.").arg(*n));
            numbers.push_back(int(*n));
        }
        out = std::move(numbers);
    }

    void read(const json &v, CellSet &out) const
    {
        if (!v.is_array())
            fail(QStringLiteral("[gün, saat] çiftlerinden oluşan bir liste olmalı."));
        CellSet cells;
        for (std::size_t i = 0; i < v.size(); ++i) {
            const json &pair = v[i];
            const auto day = pair.is_array() && pair.size() == 2 ? whole(pair[0]) : std::nullopt;
            const auto period = day ? whole(pair[1]) : std::nullopt;
            if (!period)
                fail(QStringLiteral("%1. öğe iki tam sayıdan oluşan bir [gün, saat] çifti olmalı.")
                         .arg(i + 1));
            if (outside(DAY, *day))
                fail(QStringLiteral("%1. öğenin günü ").arg(i + 1) + range_problem(DAY, pair[0]));
            if (outside(PERIOD, *period))
                fail(QStringLiteral("%1. öğenin saati ").arg(i + 1)
                     + range_problem(PERIOD, pair[1]));
            cells.insert(Cell{int(*day), int(*period)});
        }
        out = std::move(cells);
    }

private:
    [[noreturn]] void fail(const QString &problem) const { bad_member(where_, f_.key, problem); }

    const Field<T> &f_;
    const Where &where_;
};

// A record from its object: every member must be one of the record's, the required ones must
// be there, and every other field keeps its default.
template <typename T>
T read_record(const json &v, std::span<const Field<T>> fields, Where where)
{
    if (!v.is_object())
        invalid(where.text() + QStringLiteral(": kayıt bir JSON nesnesi olmalı."));
    for (const auto &[key, value] : v.items()) {
        bool known = false;
        for (const Field<T> &f : fields)
            known = known || key == f.key;
        if (!known)
            invalid(QStringLiteral("%1: %2 alanı bu kayıtta yok.").arg(where.text(), key_text(key)));
    }
    for (const Field<T> &f : fields)
        if (f.required && !v.contains(f.key))
            invalid(QStringLiteral("%1: %2 alanı eksik.").arg(where.text(), key_text(f.key)));

    T record{};
    for (const Field<T> &f : fields) {
        const auto it = v.find(f.key);
        if (it == v.end())
            continue;
        const RecordReader<T> reader(f, where);
        std::visit([&](auto member) { reader.read(*it, record.*member); }, f.slot);
        if (std::string_view(f.key) == "id")
            where.id = record.*std::get<int T::*>(f.slot);
    }
    return record;
}

const json &section(const json &d, const char *key)
{
    const auto it = d.find(key);
    if (it == d.end())
        invalid(QStringLiteral("%1 bölümü eksik.").arg(key_text(key)));
    return *it;
}

template <typename T>
RecordList<T> read_list(const json &d, const char *key, std::span<const Field<T>> fields,
                        const QString &kind)
{
    const json &v = section(d, key);
    if (!v.is_array())
        invalid(QStringLiteral("%1 bölümü bir liste olmalı.").arg(key_text(key)));
    RecordList<T> out;
    for (std::size_t i = 0; i < v.size(); ++i)
        out.append(read_record(v[i], fields, Where{kind, i + 1}));
    return out;
}

// One id space for every kind: two records with one id would make every lookup find the wrong
// one. Returns the highest id in use, 0 when there is none.
int check_ids(const Project &pr)
{
    std::map<int, QString> owners;
    auto take = [&](const auto &list, const QString &kind) {
        std::size_t position = 0;
        for (const auto &record : list) {
            const Where where{kind, ++position, record.id};
            const auto [it, fresh] = owners.emplace(record.id, where.text());
            if (!fresh)
                bad_member(where, "id",
                           QStringLiteral("%1 numarası %2 kaydında da kullanılmış.")
                               .arg(record.id)
                               .arg(it->second));
        }
    };
    take(pr.subjects, QStringLiteral("ders"));
    take(pr.classes, QStringLiteral("sınıf"));
    take(pr.teachers, QStringLiteral("öğretmen"));
    take(pr.rooms, QStringLiteral("derslik"));
    take(pr.lessons, QStringLiteral("ders dağıtımı kaydı"));
    return owners.empty() ? 0 : owners.rbegin()->first;
}

[[noreturn]] void unreadable(const QString &detail)
{
    throw Error(QStringLiteral("Dosya JSON olarak okunamadı: ") + detail);
}

// The text as one JSON value, within the reader's bounds.
json parse_text(const QByteArray &bytes)
{
    // The JSON reader takes a NUL byte for the end of the text: what follows one would be
    // skipped without a word. The value must end before it; anything after it is text after
    // the value.
    const qsizetype nul = bytes.indexOf('\0');
    const char *end = nul < 0 ? bytes.constEnd() : bytes.constBegin() + nul;
    json doc = reader::parse(bytes.constBegin(), end, shapes().top);
    if (nul >= 0) {
        reader::release(doc);
        unreadable(QStringLiteral("%1. baytta JSON değerinden sonra metin var.").arg(nul + 1));
    }
    return doc;
}

// Offset of the first byte that does not belong to well-formed UTF-8 (no overlong forms, no
// surrogates, nothing above U+10FFFF), or nothing when all of it does.
std::optional<qsizetype> bad_utf8(const QByteArray &bytes)
{
    const auto *s = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char c = s[i];
        int more = 0;
        unsigned char lo = 0x80, hi = 0xBF; // the allowed range of the second byte
        if (c < 0x80)
            more = 0;
        else if (c >= 0xC2 && c <= 0xDF)
            more = 1;
        else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            lo = c == 0xE0 ? 0xA0 : 0x80;
            hi = c == 0xED ? 0x9F : 0xBF;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            lo = c == 0xF0 ? 0x90 : 0x80;
            hi = c == 0xF4 ? 0x8F : 0xBF;
        } else
            return i;
        if (n - i <= more)
            return i;
        for (int k = 1; k <= more; ++k) {
            const unsigned char b = s[i + k];
            if (k == 1 ? (b < lo || b > hi) : (b < 0x80 || b > 0xBF))
                return i;
        }
        i += more + 1;
    }
    return std::nullopt;
}

// ---- the file system ----------------------------------------------------------------------

[[noreturn]] void cannot_read(const QString &path, const QString &reason)
{
    throw Error(QStringLiteral("Dosya okunamadı: %1 (%2).")
                    .arg(QDir::toNativeSeparators(path), reason));
}

// In MB with one decimal, rounded up, so that a size just past the limit never reads as the
// limit itself.
QString megabytes(qint64 bytes)
{
    return QString::number(std::ceil(double(bytes) * 10.0 / (1024.0 * 1024.0)) / 10.0, 'f', 1);
}

void check_size(const QString &path, qint64 size)
{
    if (size > MAX_FILE_BYTES)
        cannot_read(path, QStringLiteral("dosya %1 MB; bir proje dosyası en çok %2 MB olabilir")
                              .arg(megabytes(size), megabytes(MAX_FILE_BYTES)));
}

// The bytes of the file at `path` when it is a regular file of at most MAX_FILE_BYTES. A
// device, a pipe or a folder is refused before anything is read: /dev/zero would never end
// and a pipe would wait for a writer forever.
QByteArray read_file(const QString &path)
{
    QFile file;
#if defined(Q_OS_WIN)
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        cannot_read(path, QStringLiteral("bu bir dosya değil"));
    if (info.exists())
        check_size(path, info.size());
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly))
        cannot_read(path, file.errorString());
#else
    // Opened without waiting (a pipe would block the open itself), then the opened file's own
    // type is checked, so that nothing can be swapped in between.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        cannot_read(path, system_reason(errno));
    struct stat st = {};
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        cannot_read(path, system_reason(error));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        cannot_read(path, S_ISDIR(st.st_mode) ? QStringLiteral("bu bir klasör, dosya değil")
                                              : QStringLiteral("bu düzenli bir dosya değil"));
    }
    if (st.st_size > MAX_FILE_BYTES) {
        ::close(fd);
        check_size(path, qint64(st.st_size));
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        cannot_read(path, file.errorString());
    }
#endif
    // Read in pieces up to one byte past the limit: a file that grows while it is read is
    // refused as well.
    QByteArray bytes;
    while (bytes.size() <= MAX_FILE_BYTES) {
        const QByteArray piece = file.read(1 << 20);
        if (piece.isEmpty())
            break;
        bytes += piece;
    }
    if (file.error() != QFileDevice::NoError)
        cannot_read(path, file.errorString());
    check_size(path, bytes.size());
    return bytes;
}

} // namespace

json Project::to_dict() const
{
    json d = json::object();
    d["program"] = MARKER.toStdString();
    d["surum"] = FORMAT_VERSION;
    d["school"] = write_record<School>(school, SCHOOL_FIELDS);
    d["subjects"] = write_list<Subject>(subjects, SUBJECT_FIELDS);
    d["classes"] = write_list<SchoolClass>(classes, CLASS_FIELDS);
    d["teachers"] = write_list<Teacher>(teachers, TEACHER_FIELDS);
    d["rooms"] = write_list<Room>(rooms, ROOM_FIELDS);
    d["lessons"] = write_list<Lesson>(lessons, LESSON_FIELDS);
    d["placements"] = write_list<Placement>(placements, PLACEMENT_FIELDS);
    d["next_id"] = next_id;
    return d;
}

void Project::save(const QString &path) const
{
    const QString lead = QStringLiteral("Dosya kaydedilemedi");
    // A file past the reader's bounds is never written: the old file stays as it was instead.
    const json d = to_dict();
    reader::check(d, shapes().top, lead);
    // One blank of indentation a level, non-ASCII as itself, no final line break.
    const std::string text = d.dump(1);
    if (qint64(text.size()) > MAX_FILE_BYTES)
        throw Error(QStringLiteral("%1: dosya %2 MB tutacaktı; bir proje dosyası en çok %3 MB "
                                   "olabilir.")
                        .arg(lead, megabytes(qint64(text.size())), megabytes(MAX_FILE_BYTES)));
    // The user's own link at the path is saved through, onto the file it names.
    AtomicFile file(path, lead, AtomicFile::Links::follow_own);
    file.write(text.data(), qint64(text.size()));
    file.commit();
}

Project Project::from_dict(const json &d)
{
    if (!d.is_object())
        invalid(QStringLiteral("dosyanın en üst düzeyi bir JSON nesnesi olmalı."));
    const auto marker = d.find("program");
    if (marker == d.end() || !marker->is_string()
        || marker->get_ref<const std::string &>() != MARKER.toStdString())
        throw Error(NOT_OURS);

    Project pr;
    const Shapes &kinds = shapes();
    pr.school = read_record<School>(section(d, "school"), SCHOOL_FIELDS, Where{kinds.school.kind});
    pr.subjects = read_list<Subject>(d, "subjects", SUBJECT_FIELDS, kinds.subject.kind);
    pr.classes = read_list<SchoolClass>(d, "classes", CLASS_FIELDS, kinds.school_class.kind);
    pr.teachers = read_list<Teacher>(d, "teachers", TEACHER_FIELDS, kinds.teacher.kind);
    pr.rooms = read_list<Room>(d, "rooms", ROOM_FIELDS, kinds.room.kind);
    pr.lessons = read_list<Lesson>(d, "lessons", LESSON_FIELDS, kinds.lesson.kind);
    pr.placements =
        read_list<Placement>(d, "placements", PLACEMENT_FIELDS, kinds.placement.kind);

    const json &counter = section(d, "next_id");
    const auto next = whole(counter);
    if (!next)
        invalid(QStringLiteral("%1 bir tam sayı olmalı.").arg(key_text("next_id")));
    if (outside(Range{1, MAX_ID + 1}, *next))
        invalid(key_text("next_id") + QLatin1Char(' ') + range_problem({1, MAX_ID + 1}, counter));
    pr.next_id = int(*next);

    // A counter at or below an id in use would hand that id out again.
    pr.next_id = std::max(pr.next_id, check_ids(pr) + 1);
    return pr;
}

Project Project::load(const QString &path)
{
    try {
        json doc;
        {
            const QByteArray bytes = read_file(path);
            if (const auto at = bad_utf8(bytes))
                throw Error(QStringLiteral("Dosya UTF-8 metni olarak okunamadı: %1. baytta "
                                           "geçersiz bir bayt dizisi var.")
                                .arg(*at + 1));
            // The byte-order mark is well-formed UTF-8, but no JSON text may begin with it.
            if (bytes.startsWith("\xEF\xBB\xBF"))
                unreadable(QStringLiteral("dosya bir bayt sırası işaretiyle (BOM) başlıyor."));
            doc = parse_text(bytes);
        }
        // The value goes without asking for memory, also when building the records ran out.
        const struct Release
        {
            json &doc;
            ~Release() { reader::release(doc); }
        } release{doc};
        Project pr = from_dict(doc);
        pr.normalize();
        return pr;
    } catch (const std::bad_alloc &) {
        cannot_read(path, QStringLiteral("bellek yetmedi"));
    }
}

} // namespace ruriduziz
