#include "ruriduziz/output/xlsx.h"

#include "ruriduziz/model/atomic_file.h"
#include "ruriduziz/output/master_text.h"
#include "ruriduziz/output/output.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <variant>

namespace ruriduziz {

namespace detail {

namespace {

constexpr qsizetype SHEET_NAME_MAX = 31;

// The first `n` code points of the text; cutting UTF-16 units could split a character.
QString left_points(const QString &s, qsizetype n)
{
    const QList<uint> points = s.toUcs4();
    if (points.size() <= n)
        return s;
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(points.constData()), n);
}

qsizetype point_count(const QString &s)
{
    return s.toUcs4().size();
}

} // namespace

namespace {

bool xml_char(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF)
           || (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

QString xml_clean(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
        } else if (!c.isSurrogate() && xml_char(c.unicode())) {
            out += c;
        }
    }
    return out;
}

} // namespace

QByteArray _xml_text(const QString &text)
{
    return xml_clean(text).toUtf8();
}

QString _sheet_name(const QString &name, std::set<QString> &used)
{
    QString cleaned = xml_clean(name);
    for (const QChar bad : QStringLiteral("[]:*?/\\'"))
        cleaned.replace(bad, QLatin1Char('-'));
    QString base = left_points(cleaned, 28);
    if (base.isEmpty())
        base = QStringLiteral("Sayfa");
    QString candidate = base;
    for (int n = 2; used.contains(candidate.toLower()); ++n) {
        const QString suffix = QStringLiteral(" %1").arg(n);
        candidate = left_points(base, SHEET_NAME_MAX - point_count(suffix)) + suffix;
    }
    used.insert(candidate.toLower());
    return candidate;
}

} // namespace detail

namespace {

using Value = std::variant<std::monostate, QString, int>;

constexpr lxw_color_t LINE_RGB = 0x6B7280;
constexpr lxw_color_t HEAD_RGB = 0xE5E7EB;

// A subject's "#RRGGBB" as the library's colour; anything else is refused, because a cell
// filled with a guessed colour would print a wrong timetable without a word.
lxw_color_t fill_color(const QString &color)
{
    static const QRegularExpression six_hex(QStringLiteral("^#?([0-9A-Fa-f]{6})$"));
    const QRegularExpressionMatch m = six_hex.match(color);
    if (!m.hasMatch())
        throw Error(QStringLiteral("Ders rengi okunamadı: \"%1\"").arg(color));
    const lxw_color_t rgb = m.captured(1).toUInt(nullptr, 16);
    // The library reads 0 as "no colour"; black has a value of its own.
    return rgb == 0 ? lxw_color_t(LXW_COLOR_BLACK) : rgb;
}

// Whether the file ends in a ZIP archive's closing record that points right before itself, as
// every workbook the library finishes does (it writes no archive comment).
bool complete_archive(const QString &path)
{
    QFile f(path);
    constexpr qint64 END_RECORD = 22;
    if (!f.open(QIODevice::ReadOnly) || f.size() < END_RECORD || !f.seek(f.size() - END_RECORD))
        return false;
    const QByteArray end = f.read(END_RECORD);
    if (end.size() != END_RECORD || !end.startsWith("PK\x05\x06"))
        return false;
    const auto number = [&](int at, int bytes) {
        quint64 n = 0;
        for (int i = bytes - 1; i >= 0; --i)
            n = (n << 8) | quint8(end[at + i]);
        return n;
    };
    const quint64 directory_size = number(12, 4);
    const quint64 directory_at = number(16, 4);
    // A ZIP64 archive keeps the true numbers elsewhere; the closing record is enough there.
    if (directory_at == 0xFFFFFFFF || directory_size == 0xFFFFFFFF)
        return true;
    return number(20, 2) == 0 && directory_at + directory_size == quint64(f.size() - END_RECORD);
}

// One workbook being built for one call of write_excel: the library's workbook, the shared
// cell formats and the sheet names taken so far. Nothing reaches the disc before `save`.
class Workbook
{
public:
    // The library writes the workbook to a fresh temporary file beside the target, which
    // replaces the target only once the library has closed it without an error.
    Workbook(const QString &path, const Project &pr)
        : pr_(pr), path_(path), out_(path, QStringLiteral("Excel dosyası yazılamadı")),
          days_(pr.active_days()), P_(std::max(0, pr.school.periods)), times_(pr.school.times())
    {
        file_ = QFile::encodeName(out_.temporary());
        wb_ = workbook_new(file_.constData());
        if (!wb_)
            fail(LXW_ERROR_MEMORY_MALLOC_FAILED);
        title_ = workbook_add_format(wb_);
        format_set_bold(title_);
        format_set_font_size(title_, 12);
        format_set_align(title_, LXW_ALIGN_CENTER);
    }
    Workbook(const Workbook &) = delete;
    Workbook &operator=(const Workbook &) = delete;
    ~Workbook()
    {
        // Only reached with a workbook when building failed: nothing is written then.
        if (wb_)
            lxw_workbook_free(wb_);
    }

    void master(const QString &title, const QString &kind);
    void owner_sheet(const QString &kind, const Owner &o);

    // The one empty sheet of a workbook that would otherwise have none.
    void ensure_a_sheet()
    {
        if (sheets_ == 0)
            add_sheet(QStringLiteral("Program"));
    }

    void save()
    {
        lxw_workbook *wb = std::exchange(wb_, nullptr);
        errno = 0;
        const lxw_error err = workbook_close(wb); // frees the workbook whatever the outcome
        if (err != LXW_NO_ERROR)
            fail(err, errno);
        // The library does not check every one of its last writes (a full disk can cut the
        // file without an error), so the file must end in the archive's closing record.
        if (!complete_archive(out_.temporary())) {
            const QString reason = out_.growth_failure();
            out_.fail(reason.isEmpty() ? QStringLiteral("dosya eksik yazıldı") : reason);
        }
        out_.commit();
    }

    // Every owner's week of one kind, gathered once for the whole workbook.
    const Weeks &weeks(const QString &kind)
    {
        std::unique_ptr<Weeks> &found = weeks_[kind];
        if (!found)
            found = std::make_unique<Weeks>(pr_, kind);
        return *found;
    }

private:
    // The library's words, and the system's reason when the failure left one.
    [[noreturn]] void fail(lxw_error err, int system_error = 0) const
    {
        QString reason = QString::fromUtf8(lxw_strerror(err));
        if (system_error != 0)
            reason += QStringLiteral("; ") + system_reason(system_error);
        throw Error(QStringLiteral("Excel dosyası yazılamadı: %1 (%2)")
                        .arg(QDir::toNativeSeparators(path_), reason));
    }
    void check(lxw_error err) const
    {
        if (err != LXW_NO_ERROR)
            fail(err);
    }

    lxw_worksheet *add_sheet(const QString &name)
    {
        lxw_worksheet *ws = workbook_add_worksheet(wb_, detail::_xml_text(name).constData());
        if (!ws)
            throw Error(QStringLiteral("Excel dosyasına \"%1\" sayfası eklenemedi: %2")
                            .arg(name, QDir::toNativeSeparators(path_)));
        ++sheets_;
        return ws;
    }

    lxw_format *format(bool bold, std::optional<lxw_color_t> fill)
    {
        const auto key = std::make_pair(bold, fill.value_or(0));
        if (const auto found = formats_.find(key); found != formats_.end())
            return found->second;
        lxw_format *f = workbook_add_format(wb_);
        format_set_font_name(f, "Calibri");
        format_set_font_size(f, 10);
        if (bold)
            format_set_bold(f);
        format_set_align(f, LXW_ALIGN_CENTER);
        format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
        format_set_text_wrap(f);
        format_set_border(f, LXW_BORDER_THIN);
        format_set_border_color(f, LINE_RGB);
        if (fill) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, *fill);
        }
        formats_.emplace(key, f);
        return f;
    }

    // One styled cell; rows and columns count from 1.
    void put(lxw_worksheet *ws, int r, int c, const Value &value, bool bold = false,
             std::optional<lxw_color_t> fill = std::nullopt)
    {
        lxw_format *f = format(bold, fill);
        const auto row = lxw_row_t(r - 1);
        const auto col = lxw_col_t(c - 1);
        if (const auto *s = std::get_if<QString>(&value))
            check(worksheet_write_string(ws, row, col, detail::_xml_text(*s).constData(), f));
        else if (const auto *n = std::get_if<int>(&value))
            check(worksheet_write_number(ws, row, col, *n, f));
        else
            check(worksheet_write_blank(ws, row, col, f));
    }

    // A merged range over cells already written by `put`; a range of one cell is left out.
    void merge(lxw_worksheet *ws, int r1, int c1, int r2, int c2, const QString &value,
               lxw_format *f)
    {
        if (r1 == r2 && c1 == c2)
            return;
        check(worksheet_merge_range(ws, lxw_row_t(r1 - 1), lxw_col_t(c1 - 1), lxw_row_t(r2 - 1),
                                    lxw_col_t(c2 - 1), detail::_xml_text(value).constData(), f));
    }

    void width(lxw_worksheet *ws, int c, double w)
    {
        check(worksheet_set_column(ws, lxw_col_t(c - 1), lxw_col_t(c - 1), w, nullptr));
    }

    void height(lxw_worksheet *ws, int r, double h)
    {
        check(worksheet_set_row(ws, lxw_row_t(r - 1), h, nullptr));
    }

    static void landscape(lxw_worksheet *ws)
    {
        worksheet_set_landscape(ws);
        worksheet_set_paper(ws, 9); // A4
        worksheet_fit_to_pages(ws, 1, 0);
    }

    // The column offset of a day within the school week. A day that is not a school day has
    // no column: the project is expected to be normalized, and guessing one would misprint.
    int day_position(int day) const
    {
        const auto found = std::find(days_.begin(), days_.end(), day);
        if (found == days_.end())
            throw Error(QStringLiteral("Okul günü olmayan bir günde (%1) ders yerleşimi var; "
                                       "Excel dosyası yazılamadı: %2")
                            .arg(day >= 0 && day < DAY_NAMES.size() ? DAY_NAMES[day]
                                                                    : QString::number(day),
                                 QDir::toNativeSeparators(path_)));
        return int(found - days_.begin());
    }

    const Project &pr_;
    QString path_;
    AtomicFile out_;
    QByteArray file_;
    std::vector<int> days_;
    int P_;
    QStringList times_;
    lxw_workbook *wb_ = nullptr;
    lxw_format *title_ = nullptr;
    std::map<std::pair<bool, lxw_color_t>, lxw_format *> formats_;
    std::set<QString> used_;
    int sheets_ = 0;
    std::map<QString, std::unique_ptr<Weeks>> weeks_;
};

void Workbook::master(const QString &title, const QString &kind)
{
    const std::vector<Owner> rows = owners(pr_, kind);
    if (rows.empty())
        return;
    const bool teachers = kind == QLatin1String("t");
    lxw_worksheet *ws = add_sheet(detail::_sheet_name(title, used_));
    landscape(ws);

    const QString corner = teachers ? QStringLiteral("Öğretmen") : QStringLiteral("Sınıf");
    put(ws, 1, 1, corner, true, HEAD_RGB);
    put(ws, 2, 1, {}, true, HEAD_RGB);
    merge(ws, 1, 1, 2, 1, corner, format(true, HEAD_RGB));
    width(ws, 1, teachers ? 24 : 10);

    const int D = int(days_.size());
    for (int i = 0; i < D; ++i) {
        const int col = 2 + i * P_;
        const QString day = DAY_NAMES[days_[std::size_t(i)]];
        for (int period = 0; period < P_; ++period) {
            put(ws, 1, col + period, period == 0 ? Value(day) : Value(), true, HEAD_RGB);
            put(ws, 2, col + period, period + 1, true, HEAD_RGB);
            width(ws, col + period, 7);
        }
        // A week without periods has no column to put the day's name over.
        if (P_ > 0)
            merge(ws, 1, col, 1, col + P_ - 1, day, format(true, HEAD_RGB));
    }

    for (std::size_t k = 0; k < rows.size(); ++k) {
        const Owner &o = rows[k];
        const int row = 3 + int(k);
        put(ws, row, 1, o.name(), true);
        for (int c = 2; c <= 1 + D * P_; ++c)
            put(ws, row, c, {});
        for (const Item &it : weeks(kind).items(o.id())) {
            const QString text = detail::master_text(weeks(kind), kind, it);
            const lxw_color_t fill = fill_color(it.color);
            const int first = 2 + day_position(it.day) * P_;
            for (int q = 0; q < it.length; ++q) {
                // Past the day's last period the column would belong to the next day.
                const int period = it.period + q;
                if (period >= 0 && period < P_)
                    put(ws, row, first + period, text, false, fill);
            }
        }
        height(ws, row, teachers ? 18 : 30);
    }
    worksheet_freeze_panes(ws, 2, 1);
}

void Workbook::owner_sheet(const QString &kind, const Owner &o)
{
    lxw_worksheet *ws = add_sheet(detail::_sheet_name(o.name(), used_));
    landscape(ws);
    const int D = int(days_.size());

    const QString title = pr_.school.name + QStringLiteral("  ") + owner_title(kind, o) +
                          QStringLiteral("  (haftalık %1 saat)").arg(weeks(kind).hours(o.id()));
    check(worksheet_write_string(ws, 0, 0, detail::_xml_text(title).constData(), title_));
    merge(ws, 1, 1, 1, D + 1, title, title_);

    put(ws, 2, 1, QStringLiteral("Saat"), true, HEAD_RGB);
    width(ws, 1, 15);
    for (int i = 0; i < D; ++i) {
        put(ws, 2, i + 2, DAY_NAMES[days_[std::size_t(i)]], true, HEAD_RGB);
        width(ws, i + 2, 22);
    }
    for (int period = 0; period < P_; ++period) {
        const QString label = QStringLiteral("%1. Ders\n").arg(period + 1) +
                              (period < times_.size() ? times_[period] : QString());
        put(ws, period + 3, 1, label, true, HEAD_RGB);
        height(ws, period + 3, 42);
        for (int c = 2; c <= D + 1; ++c)
            put(ws, period + 3, c, {});
    }

    for (const Item &it : weeks(kind).items(o.id())) {
        const QString text = it.main + QLatin1Char('\n') + it.sub;
        const lxw_color_t fill = fill_color(it.color);
        const int col = 2 + day_position(it.day);
        for (int q = 0; q < it.length; ++q) {
            // Below the day's last period there is no row of the week to write into.
            const int period = it.period + q;
            if (period >= 0 && period < P_)
                put(ws, 3 + period, col, text, false, fill);
        }
    }
}

} // namespace

void write_excel(const QString &path, const Project &pr)
{
    Workbook book(path, pr);
    book.master(QStringLiteral("Öğretmenler Çarşaf"), QStringLiteral("t"));
    book.master(QStringLiteral("Sınıflar Çarşaf"), QStringLiteral("c"));
    for (const char *kind : {"c", "t", "r"})
        for (const Owner &o : owners(pr, QLatin1String(kind)))
            book.owner_sheet(QLatin1String(kind), o);
    book.ensure_a_sheet();
    book.save();
}

} // namespace ruriduziz
