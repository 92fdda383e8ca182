#include "ruriduziz/model/notation.h"
#include "ruriduziz/model/records.h"

namespace ruriduziz {

QString message_of(const std::exception &e)
{
    const auto *error = dynamic_cast<const Error *>(&e);
    return error ? error->message() : QString::fromLocal8Bit(e.what());
}

namespace {

long long floor_mod(long long a, long long b)
{
    const long long r = a % b;
    return r < 0 ? r + b : r;
}

long long floor_div(long long a, long long b)
{
    return (a - floor_mod(a, b)) / b;
}

QString clock(long long minutes)
{
    const long long hour = floor_mod(floor_div(minutes, 60), 24);
    const long long minute = floor_mod(minutes, 60);
    return QStringLiteral("%1:%2").arg(hour, 2, 10, QLatin1Char('0')).arg(minute, 2, 10,
                                                                          QLatin1Char('0'));
}

// Minutes after midnight of the first lesson; an unreadable start counts as 08:30. No range is
// tested: 8:90 is 09:30 and negative numbers stand as they are.
long long start_minutes(const QString &start)
{
    const QStringList pieces = start.split(QLatin1Char(':'));
    if (pieces.size() == 2) {
        const auto h = parse_whole_number(pieces[0]);
        const auto m = parse_whole_number(pieces[1]);
        // Far beyond any clock: such a start is as unreadable as letters would be.
        constexpr long long far = 1'000'000'000'000LL;
        if (h && m && *h > -far && *h < far && *m > -far && *m < far)
            return *h * 60 + *m;
    }
    return 8 * 60 + 30;
}

} // namespace

QStringList School::times() const
{
    QStringList out;
    long long now = start_minutes(start);
    for (int p = 0; p < periods; ++p) {
        const long long end = now + lesson_min;
        out << clock(now) + QStringLiteral(" - ") + clock(end);
        now = end + (lunch_after == p + 1 ? lunch_min : break_min);
    }
    return out;
}

} // namespace ruriduziz
