#pragma once

// The project file's text read into one JSON value in a single pass, and the bounds that keep
// any file the reader takes within a small, fixed multiple of its size in memory. Used by the
// project file alone.
//
// The reader keeps only what the format can use: the members it knows, the first member it does
// not know (as null: a record refuses it by its name, the top ignores it), and lists and objects
// only where the format has them. A list or object anywhere else is kept empty, which is all the
// checks after it look at. Lists stop at their bounds as they are read, so that no list of the
// file is ever built longer than the format allows; the whole value counts its parts as well.
//
// Saving checks the same bounds on the value it is about to write, so that the program never
// writes a file its reader refuses.

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ruriduziz::project_reader {

using json = nlohmann::ordered_json;

// The deepest nesting of the format: the top object, a list of records, a record, its cell
// list and a [day, period] pair. A deeper value cannot belong to a project.
constexpr int MAX_NESTING = 5;

// The most records one list of the file may hold: several times the records of a school far
// larger than any real one, small enough that no list is a danger to memory.
constexpr std::size_t MAX_RECORDS = 500'000;

// The most values (numbers, texts, lists, objects and members) a whole file may hold, so that
// what the reader builds stays within a few hundred MB whatever the file holds; a file the
// program writes for the largest school a list may hold stays well within it.
constexpr std::size_t MAX_VALUES = 4'000'000;

// The most numbers in a list inside a record whose numbers may repeat (a lesson's teachers): as
// many as a week has hours, far more than any lesson has teachers. A list of distinct numbers
// holds at most its range; a cell list at most every hour of the week once.
constexpr std::size_t MAX_NUMBERS = 84;

struct Shape;

// What an array under a member of an object holds.
enum class Items { none, records, numbers, cells };

// One member the reader knows, with what its value may be.
struct Member
{
    std::string key;
    Items items = Items::none;
    std::size_t limit = 0;        // for a list: the most elements it may hold
    const Shape *shape = nullptr; // an object member's members; a record list's records'
};

// The members of an object the reader knows.
struct Shape
{
    QString kind; // how a message names the record ("sınıf", "okul bilgileri")
    std::vector<Member> members;

    const Member *find(std::string_view key) const;
};

// The start of a text from the file, for a message: a name of many MB is quoted short.
QString excerpt(const QString &text);
// A member name in quotes, cut short like any text from the file.
QString key_text(const std::string &key);
// How a message names a record: its kind after its position in its list ("3. sınıf"; no
// position for the one school record), and its id once that is read ("3. sınıf (id 12)").
QString record_text(const QString &kind, std::size_t position, std::optional<long long> id);

// The text [begin, end) as one JSON value whose top object has the members of `top`. Fails
// with an Error "Dosya JSON olarak okunamadı: ..." for what is no JSON, nests deeper than the
// format or repeats a member the reader keeps, and "Dosyadaki veriler geçersiz: ..." for what
// passes a bound.
json parse(const char *begin, const char *end, const Shape &top);

// Empties a value from the innermost lists and objects out. The library's own destruction of a
// list asks for memory in proportion to its length; this never does, so that a value can be let
// go of safely after the memory ran out.
void release(json &value);

// The same bounds on a value about to be written; a value past one fails with an Error
// "<lead>: <what passes which bound>".
void check(const json &value, const Shape &top, const QString &lead);

} // namespace ruriduziz::project_reader
