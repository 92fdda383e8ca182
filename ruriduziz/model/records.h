#pragma once

// The school's records: plain mutable value types that compare field by field.
// Records refer to each other only by integer ids handed out by the project's one counter.

#include <QString>
#include <QStringList>

#include <array>
#include <compare>
#include <set>
#include <stdexcept>
#include <vector>

namespace ruriduziz {

inline const QString VERSION = QStringLiteral("1.0.0");

inline const QStringList DAY_NAMES = {
    QStringLiteral("Pazartesi"), QStringLiteral("Salı"),      QStringLiteral("Çarşamba"),
    QStringLiteral("Perşembe"),  QStringLiteral("Cuma"),      QStringLiteral("Cumartesi"),
    QStringLiteral("Pazar"),
};

inline const QStringList DAY_SHORT = {
    QStringLiteral("Pzt"), QStringLiteral("Sal"), QStringLiteral("Çar"), QStringLiteral("Per"),
    QStringLiteral("Cum"), QStringLiteral("Cmt"), QStringLiteral("Paz"),
};

inline const QString FILE_SUFFIX = QStringLiteral(".tfr");

constexpr int MAX_PERIODS = 12;

inline const QStringList COLORS = {
    QStringLiteral("#F8C9C4"), QStringLiteral("#FBD9A8"), QStringLiteral("#FCEB9F"),
    QStringLiteral("#CFE9A9"), QStringLiteral("#AEE3CF"), QStringLiteral("#A9DDEE"),
    QStringLiteral("#B9CDF4"), QStringLiteral("#CFC3F2"), QStringLiteral("#EDC2E6"),
    QStringLiteral("#E2D3BF"), QStringLiteral("#F4B6B0"), QStringLiteral("#F7C583"),
    QStringLiteral("#D8E08A"), QStringLiteral("#9FD8B0"), QStringLiteral("#8FD3D9"),
    QStringLiteral("#9DBEEF"), QStringLiteral("#BBA9EA"), QStringLiteral("#E3A9D6"),
};

// The error every model operation reports with: a Turkish text meant for the user.
class Error : public std::runtime_error
{
public:
    explicit Error(const QString &message)
        : std::runtime_error(message.toStdString()), message_(message)
    {}
    const QString &message() const { return message_; }

private:
    QString message_;
};

// What a failure says to the user: an Error's own Turkish message, else the library's or the
// system's text.
QString message_of(const std::exception &e);

// One hour of the week: day is the week-day index (0 = Monday .. 6 = Sunday), period counts
// from 0. Cells order by day, then period, which is the order the project file writes them in.
struct Cell
{
    int day = 0;
    int period = 0;
    friend auto operator<=>(const Cell &, const Cell &) = default;
};

using CellSet = std::set<Cell>;

struct School
{
    QString name;
    QString year;
    QString principal;
    QString start_date;
    std::vector<int> days{0, 1, 2, 3, 4};
    int periods = 8;
    QString start = QStringLiteral("08:30");
    int lesson_min = 40;
    int break_min = 10;
    int lunch_after = 0;
    int lunch_min = 40;

    // "08:30 - 09:10" for every period of the day, in period order.
    QStringList times() const;

    friend bool operator==(const School &, const School &) = default;
};

struct Subject
{
    int id = 0;
    QString name;
    QString short_name;
    QString color = QStringLiteral("#B9CDF4");
    bool morning = false;

    friend bool operator==(const Subject &, const Subject &) = default;
};

struct SchoolClass
{
    int id = 0;
    QString name;
    CellSet closed;

    friend bool operator==(const SchoolClass &, const SchoolClass &) = default;
};

struct Teacher
{
    int id = 0;
    QString name;
    QString branch;
    QString short_name;
    CellSet closed;
    int max_day = 0;   // 0: no daily limit
    int free_days = 0; // 0: no free day wished

    friend bool operator==(const Teacher &, const Teacher &) = default;
};

struct Room
{
    int id = 0;
    QString name;
    CellSet closed;

    friend bool operator==(const Room &, const Room &) = default;
};

struct Lesson
{
    int id = 0;
    int class_id = 0;
    int subject_id = 0;
    std::vector<int> teacher_ids;
    int hours = 1;
    QString split = QStringLiteral("1");
    int room_id = 0; // 0: the class's own room

    friend bool operator==(const Lesson &, const Lesson &) = default;
};

// One placed block: block `index` of the lesson's parts, covering `period` onwards on `day`.
struct Placement
{
    int lesson_id = 0;
    int index = 0;
    int day = 0;
    int period = 0;
    bool locked = false;

    friend bool operator==(const Placement &, const Placement &) = default;
};

} // namespace ruriduziz
