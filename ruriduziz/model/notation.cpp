#include "ruriduziz/model/notation.h"

#include <QChar>

#include <algorithm>
#include <limits>

namespace ruriduziz {

namespace {

using CodePoints = std::u32string;

CodePoints code_points(const QString &text)
{
    CodePoints out;
    out.reserve(std::size_t(text.size()));
    for (const char32_t c : text.toUcs4())
        out.push_back(c);
    return out;
}

QString from_code_points(const CodePoints &cps)
{
    return QString::fromUcs4(cps.data(), qsizetype(cps.size()));
}

// The white space of names and numbers: the same set everywhere in the model.
bool is_space(char32_t c)
{
    return (c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x20) || c == 0x85 || c == 0xA0
           || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029
           || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool is_alphanumeric(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
        return true;
    default:
        return false;
    }
}

std::vector<CodePoints> words(const CodePoints &text)
{
    std::vector<CodePoints> out;
    CodePoints word;
    for (const char32_t c : text) {
        if (is_space(c)) {
            if (!word.empty())
                out.push_back(std::move(word));
            word.clear();
        } else {
            word.push_back(c);
        }
    }
    if (!word.empty())
        out.push_back(std::move(word));
    return out;
}

CodePoints take(const CodePoints &text, std::size_t n)
{
    return text.substr(0, std::min(n, text.size()));
}

// Unicode's default full case mappings (QString applies the special casings such as
// "ß" -> "SS" and "İ" -> "i" + U+0307, independent of any locale).
CodePoints upper(const CodePoints &text)
{
    return code_points(from_code_points(text).toUpper());
}

CodePoints lower(const CodePoints &text)
{
    return code_points(from_code_points(text).toLower());
}

// Default full title-case mapping of one character. Qt offers only the simple mapping, so the
// multi-character forms follow from the full upper-case mapping (first character kept, the rest
// lower-cased: "ß" -> "Ss", "ﬁ" -> "Fi"), except for the few whose title case keeps the rest as
// it is or keeps a combining iota.
CodePoints title(char32_t c)
{
    switch (c) {
    case 0x0149: return {0x02BC, 0x004E};
    case 0x1FB2: return {0x1FBA, 0x0345};
    case 0x1FB4: return {0x0386, 0x0345};
    case 0x1FC2: return {0x1FCA, 0x0345};
    case 0x1FC4: return {0x0389, 0x0345};
    case 0x1FF2: return {0x1FFA, 0x0345};
    case 0x1FF4: return {0x038F, 0x0345};
    case 0x1FB7: return {0x0391, 0x0342, 0x0345};
    case 0x1FC7: return {0x0397, 0x0342, 0x0345};
    case 0x1FF7: return {0x03A9, 0x0342, 0x0345};
    default: break;
    }
    const char32_t simple_title = QChar::toTitleCase(c);
    if (simple_title != QChar::toUpper(c))
        return {simple_title};
    const CodePoints up = upper({c});
    if (up.size() <= 1)
        return {simple_title};
    return CodePoints{up.front()} + lower(up.substr(1));
}

} // namespace

QString default_split(int hours)
{
    if (hours <= 0)
        return {};
    if (hours == 1)
        return QStringLiteral("1");
    QStringList parts;
    for (int i = 0; i < hours / 2; ++i)
        parts << QStringLiteral("2");
    if (hours % 2)
        parts << QStringLiteral("1");
    return parts.join(QLatin1Char('+'));
}

std::optional<long long> parse_whole_number(const QString &text)
{
    CodePoints cps = code_points(text);
    std::size_t a = 0;
    std::size_t b = cps.size();
    while (a < b && is_space(cps[a]))
        ++a;
    while (b > a && is_space(cps[b - 1]))
        --b;
    bool negative = false;
    if (a < b && (cps[a] == U'-' || cps[a] == U'+')) {
        negative = cps[a] == U'-';
        ++a;
    }
    if (a == b)
        return std::nullopt;
    constexpr long long limit = std::numeric_limits<long long>::max() / 10 - 10;
    long long value = 0;
    bool last_was_digit = false;
    for (std::size_t i = a; i < b; ++i) {
        const char32_t c = cps[i];
        if (c == U'_') {
            // A single underscore, only between two digits.
            if (!last_was_digit || i + 1 >= b)
                return std::nullopt;
            last_was_digit = false;
            continue;
        }
        if (QChar::category(c) != QChar::Number_DecimalDigit)
            return std::nullopt;
        if (value > limit)
            return std::nullopt;
        value = value * 10 + QChar::digitValue(c);
        last_was_digit = true;
    }
    if (!last_was_digit)
        return std::nullopt;
    return negative ? -value : value;
}

std::optional<std::vector<int>> parse_split(const QString &text, int hours, int periods)
{
    QString t = text;
    t.replace(QLatin1Char(','), QLatin1Char('+'));
    t.replace(QLatin1Char(' '), QLatin1Char('+'));
    std::vector<long long> numbers;
    for (const QString &piece : t.split(QLatin1Char('+'), Qt::SkipEmptyParts)) {
        const auto n = parse_whole_number(piece);
        if (!n)
            return std::nullopt;
        numbers.push_back(*n);
    }
    if (numbers.empty())
        return std::nullopt;
    // Every rejection gives the same absent result, so a negative piece or a sum past any int
    // can end the reading early; the early end also keeps the sum from overflowing.
    long long sum = 0;
    for (const long long n : numbers) {
        if (n < 0)
            return std::nullopt;
        sum += n;
        if (sum > std::numeric_limits<int>::max())
            return std::nullopt;
    }
    if (sum != hours)
        return std::nullopt;
    const auto [lo, hi] = std::minmax_element(numbers.begin(), numbers.end());
    if (*lo < 1 || *hi > periods)
        return std::nullopt;
    return std::vector<int>(numbers.begin(), numbers.end());
}

QString initials(const QString &name)
{
    CodePoints firsts;
    for (const CodePoints &w : words(code_points(name)))
        firsts.push_back(w.front());
    return from_code_points(take(upper(firsts), 3));
}

QString make_short(const QString &name)
{
    const CodePoints cps = code_points(name);
    const auto ws = words(cps);
    if (ws.size() == 1) {
        const CodePoints head = take(cps, 3);
        return from_code_points(title(head.front()) + lower(head.substr(1)));
    }
    CodePoints firsts;
    for (const CodePoints &w : ws)
        if (is_alphanumeric(w.front()))
            firsts.push_back(w.front());
    return from_code_points(take(upper(firsts), 4));
}

QString tr_upper(const QString &text)
{
    QString t = text;
    t.replace(QChar(0x0069), QChar(0x0130));
    t.replace(QChar(0x0131), QChar(0x0049));
    return t.toUpper();
}

} // namespace ruriduziz
