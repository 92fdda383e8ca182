// The timetable grid's painting. It only reads the grid's state: the options were worked out
// when the selection or the shown week changed, and are only looked up here.

#include "ruriduziz/gui/grids/timetable_grid.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace ruriduziz {

namespace {

const QColor TEXT(QStringLiteral("#111827"));
const QColor SUB_TEXT(QStringLiteral("#374151"));
const QColor CLOCK(QStringLiteral("#6B7280"));
const QColor CELL_LINE(QStringLiteral("#DDE3EC"));
const QColor CELL_OPEN(Qt::white);
const QColor CELL_CLOSED(QStringLiteral("#ECEFF4"));
const QColor CELL_FREE(QStringLiteral("#BDECC6"));
const QColor CELL_SWAP(QStringLiteral("#FCE58E"));
const QColor CLOSED_WORD(QStringLiteral("#9CA3AF"));
const QColor SELECTED_LINE(QStringLiteral("#2F5FD0"));
const QColor SWAP_PARTNER(QStringLiteral("#FBD75B"));
const QColor PADLOCK(QStringLiteral("#1F2937"));
const QColor DROP_OK(QStringLiteral("#15803D"));
const QColor DROP_OK_FILL(21, 128, 61, 40);
const QColor DROP_NO(QStringLiteral("#B91C1C"));
const QColor DROP_NO_FILL(185, 28, 28, 40);

// Returns a pointer into the options map, or nullptr where the board gave no answer for that cell.
const Option *find_option(const std::map<Cell, Option> &options, Cell c)
{
    const auto it = options.find(c);
    return it == options.end() ? nullptr : &it->second;
}

} // namespace

BlockText fit_block_text(const QString &main, const QString &sub, const QFont &bold,
                         const QFont &small, QSizeF inner)
{
    const QFontMetrics fm_main(bold);
    const QFontMetrics fm_sub(small);
    // The width is cut to whole pixels because the font metrics lay text out in integer
    // rectangles.
    const int width = int(inner.width());
    const int wrap = Qt::AlignCenter | Qt::TextWordWrap;
    // Word wrapping cannot break a single word that is wider than the block: drawn, it would
    // be cut mid-letter at the block's edges, so it counts as not fitting and is elided like a
    // text that is too tall.
    const QRect box(0, 0, width, 1000);
    // A 1000-pixel-tall box lets the wrapped text take its full height, which is then compared
    // with the block's real height.
    const QRect main_box = fm_main.boundingRect(box, wrap, main);
    const QRect sub_box = fm_sub.boundingRect(box, wrap, sub);
    BlockText t{main, sub, double(main_box.height()), double(sub_box.height()), true};
    // The sub text is shortened first. When the pair is too tall, or a sub word is too wide, the
    // sub text becomes one elided line before the main text is touched.
    if (t.main_h + t.sub_h > inner.height() || sub_box.width() > width) {
        t.sub = fm_sub.elidedText(sub, Qt::ElideRight, width);
        t.sub_h = fm_sub.height();
    }
    // The main text gets the same test against the shortened sub text. Example: with inner height
    // 40, main 30 and sub 14 first give 44, so sub drops to its line height, and main stays whole
    // only if 30 plus that height fits.
    if (t.main_h + t.sub_h > inner.height() || main_box.width() > width) {
        t.main = fm_main.elidedText(main, Qt::ElideRight, width);
        t.main_h = fm_main.height();
    }
    // If even one line of each is too tall, only the main line is drawn.
    t.both = t.main_h + t.sub_h <= inner.height();
    return t;
}

void TimetableGrid::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    if (!pr_)
        return;

    const Geo g = _geo();
    const QStringList times = pr_->school.times();
    const QFont base = font();
    QFont bold = base;
    bold.setBold(true);
    QFont small = base;
    // The small font is 1.5 points below the widget's font but never under 7.5 points: a 10-point
    // font gives 8.5, and a 9-point font gives 7.5.
    small.setPointSizeF(std::max(7.5, base.pointSizeF() - 1.5));

    p.setFont(bold);
    p.setPen(TEXT);
    for (std::size_t i = 0; i < g.days.size(); ++i) {
        const int d = g.days[i];
        // Full day names appear only above 80 pixels per column.
        p.drawText(QRectF(g.left + double(i) * g.cw, 0, g.cw, g.top - 2), Qt::AlignCenter,
                   g.cw > 80 ? DAY_NAMES[d] : DAY_SHORT[d]);
    }

    for (int r = 0; r < g.P; ++r) {
        const double y = g.top + r * g.ch;
        p.setFont(bold);
        p.setPen(TEXT);
        // The period label takes the top 54% of the row and the clock time the remaining 46%, both
        // right-aligned with an 8-pixel gap before the cells.
        p.drawText(QRectF(0, y, g.left - 8, 0.54 * g.ch), Qt::AlignRight | Qt::AlignBottom,
                   QStringLiteral("%1. ders").arg(r + 1));
        // Rows beyond the school's listed times get no clock line.
        if (r < times.size()) {
            p.setFont(small);
            p.setPen(CLOCK);
            p.drawText(QRectF(0, y + 0.54 * g.ch, g.left - 8, 0.46 * g.ch),
                       Qt::AlignRight | Qt::AlignTop, times[r]);
        }
        for (std::size_t i = 0; i < g.days.size(); ++i) {
            const Cell c{g.days[i], r};
            const QRectF rect(g.left + double(i) * g.cw + 2, y + 2, g.cw - 4, g.ch - 4);
            const bool off = closed_ && closed_->contains(c);
            QColor fill = off ? CELL_CLOSED : CELL_OPEN;
            // An option paints over the open or closed fill: free is green and swap is yellow. A
            // blocked answer leaves the base fill, so a closed cell still reads closed.
            if (const Option *opt = find_option(options_, c)) {
                if (opt->status == FREE)
                    fill = CELL_FREE;
                else if (opt->status == SWAP)
                    fill = CELL_SWAP;
            }
            p.setPen(QPen(CELL_LINE, 1));
            p.setBrush(fill);
            p.drawRoundedRect(rect, 5, 5);
            if (off) {
                p.setFont(small);
                p.setPen(CLOSED_WORD);
                p.drawText(rect, Qt::AlignCenter, QStringLiteral("kapalı"));
            }
        }
    }

    // The dragged block is dimmed, and the drop outline drawn, only while a selected block is
    // being dragged.
    const bool moving = drag_offset_ && selected_;
    for (const Item &it : items_) {
        // Blocks on a day that has a negative column here are not drawn.
        const int col = column_of(g.days, it.day);
        if (col < 0)
            continue;
        const QRectF rect(g.left + col * g.cw + 3, g.top + it.period * g.ch + 3, g.cw - 6,
                          it.length * g.ch - 6);
        const bool is_sel = selected_ && selected_->lesson_id == it.lesson->id &&
                            selected_->index == it.placement->index;
        // The option at the block's first cell decides whether a block other than the selected one
        // is painted as a swap partner.
        _draw_item(p, it, rect, is_sel, find_option(options_, Cell{it.day, it.period}),
                   moving && is_sel, bold, small);
    }

    if (moving && hover_) {
        const Lesson *ls = _selected_lesson();
        const int col = column_of(g.days, hover_->day);
        // The outline starts where the grabbed period lands: hovering period 4 with a drag offset
        // of 1 puts the block's start at period 3.
        const int first = hover_->period - *drag_offset_;
        // A start above the first period, a day without a column, or a selection the project no
        // longer resolves gets no outline. Returning here ends painting, since the outline is the
        // last step.
        if (!ls || col < 0 || first < 0)
            return;
        // The outline's height is the block's length in periods, taken from the lesson's parts.
        const int length = pr_->parts(*ls)[std::size_t(selected_->index)];
        const QRectF rect(g.left + col * g.cw + 2, g.top + first * g.ch + 2, g.cw - 4,
                          length * g.ch - 4);
        // The colour follows the board's answer for the start cell, the same cell a release would
        // drop the block on.
        const Option *opt = find_option(options_, Cell{hover_->day, first});
        const bool allowed = opt && opt->status != BLOCKED;
        p.setPen(QPen(allowed ? DROP_OK : DROP_NO, 2.5));
        p.setBrush(allowed ? DROP_OK_FILL : DROP_NO_FILL);
        p.drawRoundedRect(rect, 6, 6);
    }
}

void TimetableGrid::_draw_item(QPainter &p, const Item &it, const QRectF &rect, bool selected,
                               const Option *opt, bool dimmed, const QFont &bold,
                               const QFont &small) const
{
    QColor col(it.color);
    // While a block is selected, any other block it would swap with is painted in the swap colour
    // instead of its own.
    if (opt && selected_ && !selected && opt->status == SWAP)
        col = SWAP_PARTNER;
    // Alpha 120 of 255 lets the cells show through the dragged block's old place.
    if (dimmed)
        col.setAlpha(120);
    p.setPen(selected ? QPen(SELECTED_LINE, 2.5) : QPen(col.darker(115), 1));
    p.setBrush(col);
    p.drawRoundedRect(rect, 6, 6);

    const QRectF inner = rect.adjusted(5, 2, -5, -2);
    const BlockText text = fit_block_text(it.main, it.sub, bold, small, inner.size());
    const int wrap = Qt::AlignCenter | Qt::TextWordWrap;
    p.setFont(bold);
    p.setPen(TEXT);
    if (text.both) {
        // The two texts are centred as a pair: the spare height is split evenly above and below
        // them.
        const double y = inner.top() + (inner.height() - text.main_h - text.sub_h) / 2;
        p.drawText(QRectF(inner.left(), y, inner.width(), text.main_h), wrap, text.main);
        p.setFont(small);
        p.setPen(SUB_TEXT);
        p.drawText(QRectF(inner.left(), y + text.main_h, inner.width(), text.sub_h), wrap,
                   text.sub);
    } else {
        p.drawText(inner, Qt::AlignCenter, text.main);
    }

    if (it.placement->locked) {
        const double x = rect.right() - 16;
        const double y = rect.top() + 5;
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(PADLOCK, 1.6));
        // This draws the shackle. Arc angles are in sixteenths of a degree, so 2880 is a half
        // circle above the body drawn next.
        p.drawArc(QRectF(x + 2, y, 7, 9), 0, 2880);
        p.setPen(Qt::NoPen);
        p.setBrush(PADLOCK);
        p.drawRoundedRect(QRectF(x, y + 5, 11, 8), 1.5, 1.5);
    }
}

} // namespace ruriduziz
