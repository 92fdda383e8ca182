// The pages of the PDF: the school's head, the weekly page of one owner and the paged master
// lists of all teachers or all classes.

#include "ruriduziz/model/notation.h"
#include "ruriduziz/output/master_text.h"
#include "ruriduziz/output/pdf_writer.h"

#include <QFontMetricsF>
#include <QLineF>

#include <algorithm>
#include <map>
#include <tuple>

namespace ruriduziz::detail {

namespace {

// Joins the parts of an owner page's note. Every part added before the weekly hours ends with it,
// so the hours always close the note without a trailing separator.
const QString SEPARATOR = QStringLiteral("   ·   ");
// A dotted line to sign over, used when the school has no principal's name.
const QString NO_PRINCIPAL = QString(32, QLatin1Char('.'));

// The school week as both grids of this file read it: the school days in ascending order and
// the periods of a day (a negative count, possible only in code, reads as none).
struct Columns
{
    std::vector<int> days;
    int periods;
};

Columns week_of(const Project &pr)
{
    return {pr.active_days(), std::max(0, pr.school.periods)};
}

} // namespace

// Draws three bands: the school's name in capitals across the top 7 mm (or "Okul" when it has
// none), then the year line, then the title strip at mm(15). It returns mm(25), where the page
// body begins. At 200 dpi that is about 197 px.
double Pdf::header(const QString &title, const QString &right)
{
    const QString school = pr.school.name.isEmpty() ? QStringLiteral("Okul") : pr.school.name;
    text(QRectF(0, 0, W, mm(7)), tr_upper(school), _font(12, true));

    QString year = QStringLiteral("Haftalık Ders Programı");
    if (!pr.school.year.isEmpty())
        year = pr.school.year + QStringLiteral(" Eğitim Öğretim Yılı · ") + year;
    text(QRectF(0, mm(7), W, mm(5.5)), year, _font(9.5));

    // The title keeps its line (elided only when it is wider than the page); the note on the
    // right gives way, elided into the room the title leaves, so the two never overlap.
    const double y = mm(7) + mm(8);
    const QRectF strip(0, y, W, mm(8));
    const QFont title_font = _font(14, true);
    const QFontMetricsF title_metrics(title_font, &w);
    // The title is first cut to as many characters as the strip could show at 14 pt, so a huge
    // title is never laid out whole. It is then elided to the full page width, which may leave no
    // room for the note.
    const QString shown_title = title_metrics.elidedText(
        elided(title, most_shown(strip, 14, dpi)), Qt::ElideRight, W);
    text(strip, shown_title, title_font, Qt::AlignLeft | Qt::AlignVCenter);
    // Room for the note is what the title leaves minus a 5 mm gap. When the title fills the width,
    // room is zero or less and the note is not drawn at all.
    const double room = W - title_metrics.horizontalAdvance(shown_title) - mm(5);
    if (!right.isEmpty() && room > 0) {
        const QFont note_font = _font(9.5);
        const QString note = QFontMetricsF(note_font, &w).elidedText(
            elided(right, most_shown(strip, 9.5, dpi)), Qt::ElideRight, room);
        text(QRectF(W - room, y, room, mm(8)), note, note_font, Qt::AlignRight | Qt::AlignVCenter);
    }
    // The body starts 2 mm below the 8 mm title strip.
    return y + mm(10);
}

void Pdf::one(const QString &kind, const Owner &item)
{
    // Each owner gets a page of its own, begun before anything is drawn on it.
    new_page();

    const Weeks &week_of_kind = weeks(kind);
    QString note;
    if (kind == QLatin1String("t")) {
        const Teacher *t = week_of_kind.teacher(item.id());
        if (t && !t->branch.isEmpty())
            note += QStringLiteral("Branş: ") + t->branch + SEPARATOR;
    }
    if (!pr.school.start_date.isEmpty())
        note += QStringLiteral("Uygulama: ") + pr.school.start_date + SEPARATOR;
    // The hours are always present, so the note is never empty.
    note += QStringLiteral("Haftalık %1 saat").arg(week_of_kind.hours(item.id()));
    const double top = header(owner_title(kind, item), note);

    // The grid ends 24 mm above the page's foot, leaving room for the signature block drawn 4 mm
    // below it.
    const double bottom = H - mm(24);
    const Columns week = week_of(pr);
    const double left = mm(30);
    const double head = mm(8);
    // At least one day and one period: a week without either prints empty, not divided by 0.
    const double cw = (W - left) / std::max<std::size_t>(1, week.days.size());
    // Example: H ≈ 1496 px, top ≈ 197, bottom ≈ 1307, head ≈ 63. Eight periods then give rows of
    // about 131 px.
    const double rh = (bottom - top - head) / std::max(1, week.periods);
    const double pad = mm(1);

    const QRectF corner(0, top, left, head);
    box(corner, HEAD);
    text(corner, QStringLiteral("Saat"), _font(9, true));

    // The list of times may be shorter than the periods; a period without a time shows only its
    // number.
    const QStringList times = pr.school.times();
    for (std::size_t i = 0; i < week.days.size(); ++i) {
        const QRectF r(left + double(i) * cw, top, cw, head);
        box(r, HEAD);
        text(r, DAY_NAMES[week.days[i]], _font(10, true));
    }

    // A later block covering the same cell wins, as it does on the screen.
    const std::vector<Item> items = week_of_kind.items(item.id());
    // Every period a block spans maps to the same item. Later items overwrite earlier ones. The
    // pointers stay valid because `items` lives until the method returns.
    std::map<Cell, const Item *> cells;
    for (const Item &it : items)
        for (int q = 0; q < it.length; ++q)
            cells[Cell{it.day, it.period + q}] = &it;

    for (int period = 0; period < week.periods; ++period) {
        const double y = top + head + period * rh;
        box(QRectF(0, y, left, rh), HEAD);
        // The row label's upper 55% holds "N. Ders"; the lower 45% holds the lesson's time.
        text(QRectF(0, y, left, 0.55 * rh), QStringLiteral("%1. Ders").arg(period + 1),
             _font(9, true), Qt::AlignHCenter | Qt::AlignBottom);
        if (period < times.size())
            text(QRectF(0, y + 0.55 * rh, left, 0.45 * rh), times[period], _font(7),
                 Qt::AlignHCenter | Qt::AlignTop);

        for (std::size_t i = 0; i < week.days.size(); ++i) {
            const int day = week.days[i];
            const double x = left + double(i) * cw;
            const auto found = cells.find(Cell{day, period});
            const Item *block = found == cells.end() ? nullptr : found->second;
            // A lesson cell is tinted only when colour is on and its colour text parses. A closed
            // hour is greyed only when no lesson covers it.
            std::optional<QColor> fill;
            if (block) {
                if (color)
                    fill = lesson_fill(block->color);
            } else if (item.closed().contains(Cell{day, period})) {
                fill = CLOSED;
            }
            box(QRectF(x, y, cw, rh), fill);
            if (block) {
                // The main text sits at the bottom of the upper 58% and the sub-text at the top of
                // the lower part, so the two meet near the cell's middle.
                fit(QRectF(x + pad, y + pad / 2, cw - 2 * pad, 0.58 * rh), block->main, 10.5,
                    true, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap);
                fit(QRectF(x + pad, y + 0.6 * rh, cw - 2 * pad, 0.38 * rh), block->sub, 8, false,
                    Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap);
            }
        }
    }

    const double y = bottom + mm(4);
    const double h = mm(18);
    const int flags = Qt::AlignHCenter | Qt::AlignTop;
    const QString principal =
        pr.school.principal.isEmpty() ? NO_PRINCIPAL : pr.school.principal;
    const QString principal_block = principal + QStringLiteral("\nOkul Müdürü");
    const QRectF right_half(W / 2, y, W / 2, h);
    // A teacher's page carries both signatures: the principal's notice on the left and the
    // teacher's acknowledgement on the right. Every other kind carries only the principal's block,
    // on the right.
    if (kind == QLatin1String("t")) {
        text(QRectF(0, y, W / 2, h), QStringLiteral("Tebliğ eden\n") + principal_block,
             _font(9), flags);
        // The name stays on its line: a name wider than the half page is elided.
        const QString name = QFontMetricsF(_font(9), &w).elidedText(
            elided(item.name(), most_shown(right_half, 9, dpi)), Qt::ElideRight, W / 2);
        text(right_half, QStringLiteral("Tebellüğ ettim\n") + name + QStringLiteral("\nTarih / İmza"),
             _font(9), flags);
    } else {
        text(right_half, principal_block, _font(9), flags);
    }
}

void Pdf::master(const QString &kind)
{
    const Columns week = week_of(pr);
    const auto D = int(week.days.size());
    const int P = week.periods;
    const std::vector<Owner> rows = owners(pr, kind);
    // An empty kind begins no page, so it adds nothing to the document.
    if (rows.empty())
        return;
    const bool teachers = kind == QLatin1String("t");
    const QString title = teachers ? QStringLiteral("Öğretmenler Çarşaf Liste")
                                   : QStringLiteral("Sınıflar Çarşaf Liste");

    // Filled once for the whole list; a later block covering the same cell wins.
    struct Content
    {
        QString text;
        QString color;
    };
    // Keyed by owner id, day and period. Periods past the week's last one are stored but never
    // looked up, since drawing walks only P periods.
    std::map<std::tuple<int, int, int>, Content> grid;
    const Weeks &week_of_kind = weeks(kind);
    for (const Owner &o : rows) {
        for (const Item &it : week_of_kind.items(o.id())) {
            const QString s = master_text(week_of_kind, kind, it);
            for (int q = 0; q < it.length; ++q)
                grid[{o.id(), it.day, it.period + q}] = Content{s, it.color};
        }
    }

    // Teacher names need a wider name column than class names.
    const double left = mm(teachers ? 36 : 16);
    const double head1 = mm(6);
    const double head2 = mm(5);
    const double min_row = mm(teachers ? 6.2 : 9);
    const int columns = D * P;
    // Without a period column there is nothing to divide the width by: the list then shows
    // its names alone.
    const double cw = columns > 0 ? (W - left) / columns : 0;

    std::size_t first = 0;
    while (first < rows.size()) {
        new_page();
        const double top = header(title);
        const double room = H - top - head1 - head2;
        // The rows a page takes; at least one even when a row cannot fit. Example: room 1000 px
        // with min_row mm(6.2) ≈ 48.8 px gives 20 rows.
        const auto rows_page = std::size_t(std::max(1, int(room / min_row)));
        const std::size_t count = std::min(rows_page, rows.size() - first);
        // Rows are divided into at least min(rows_page, 12) shares and capped at 13 mm. A last
        // page holding 3 rows therefore keeps short rows instead of stretching them down the page.
        const double rh =
            std::min(mm(13), room / double(std::max(count, std::min<std::size_t>(rows_page, 12))));

        const QRectF name_head(0, top, left, head1 + head2);
        box(name_head, HEAD);
        text(name_head, teachers ? QStringLiteral("Öğretmen") : QStringLiteral("Sınıf"),
             _font(8, true));
        for (int i = 0; i < D; ++i) {
            const int d = week.days[std::size_t(i)];
            // A day heading spans its P period columns, framed heavier than the period cells
            // beneath it.
            const QRectF day_rect(left + i * P * cw, top, P * cw, head1);
            box(day_rect, HEAD, 1.6);
            // The full day name is shown only when the day is wider than 18 mm; otherwise the
            // short name is used.
            text(day_rect, P * cw > mm(18) ? DAY_NAMES[d] : DAY_SHORT[d], _font(8, true));
            for (int period = 0; period < P; ++period) {
                const QRectF r(left + (i * P + period) * cw, top + head1, cw, head2);
                box(r, HEAD, 0.8);
                text(r, QString::number(period + 1), _font(6.5, true));
            }
        }

        for (std::size_t k = 0; k < count; ++k) {
            const Owner &o = rows[first + k];
            const double y = top + head1 + head2 + double(k) * rh;
            box(QRectF(0, y, left, rh), std::nullopt, 0.8);
            fit(QRectF(mm(1), y, left - mm(2), rh), o.name(), 8, true,
                Qt::AlignLeft | Qt::AlignVCenter);
            for (int i = 0; i < D; ++i) {
                const int d = week.days[std::size_t(i)];
                for (int period = 0; period < P; ++period) {
                    const QRectF r(left + (i * P + period) * cw, y, cw, rh);
                    const auto found = grid.find({o.id(), d, period});
                    std::optional<QColor> fill;
                    if (found != grid.end() && color)
                        fill = lesson_fill(found->second.color);
                    box(r, fill, 0.8);
                    if (found != grid.end())
                        fit(r.adjusted(1, 1, -1, -1), found->second.text, 7, false,
                            Qt::AlignCenter | Qt::TextWrapAnywhere, 3.5);
                }
            }
            // Heavier lines at the day borders are drawn after the cells, so they cover the thin
            // cell frames. Without columns every x would be `left`, so no lines are drawn.
            if (columns > 0) {
                p.setPen(QPen(LINE, 1.8));
                for (int i = 0; i <= D; ++i) {
                    const int x = int(left + i * P * cw);
                    p.drawLine(x, int(y), x, int(y + rh));
                }
            }
        }
        // Advancing by rows_page rather than count steps past the end after the last page, which
        // ends the loop.
        first += rows_page;
    }
}

} // namespace ruriduziz::detail
