/*
 * Paints a week of periods as rounded cells, open or closed, and turns presses and drags into
 * edits of the bound CellSet. `_geo` is computed again on every paint and every event, so hits
 * follow the widget's current size. `_hit` maps a point to a column and row, with -1 on the
 * heading strips. A press on a cell sets `_paint_to`, moves carry it to further cells, and a
 * release ends it; every edit emits `changed` and repaints.
 */
#include "ruriduziz/gui/grids/closed_grid.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace ruriduziz {

namespace {

const QColor HEADING(QStringLiteral("#374151"));
const QColor OPEN(QStringLiteral("#D9F2DD"));
const QColor CLOSED(QStringLiteral("#F3B6B6"));
const QColor CLOSED_TEXT(QStringLiteral("#9B1C1C"));

} // namespace

// `closed_` starts on the grid's own empty set, so it is never null, even before any `bind`.
ClosedGrid::ClosedGrid(Project *pr, QWidget *parent) : QWidget(parent), pr_(pr), closed_(&own_)
{
    setMinimumSize(380, 230);
    setMouseTracking(false);
    setCursor(Qt::PointingHandCursor);
}

void ClosedGrid::bind(Project *pr, CellSet *closed)
{
    pr_ = pr;
    if (closed) {
        closed_ = closed;
    } else {
        // The own set is emptied so that unbinding never shows cells left over from an earlier
        // edit of it.
        own_.clear();
        closed_ = &own_;
    }
    update();
}

ClosedGrid::Geo ClosedGrid::_geo() const
{
    return lay_out_week(pr_, size(), 58.0, 28.0, 1.0);
}

std::pair<std::optional<int>, std::optional<int>> ClosedGrid::_hit(QPointF pos) const
{
    const Geo g = _geo();
    // The column comes from floor: with left 58 and cw 100, x = 170 gives floor(112 / 100) = 1. A
    // position left of or above the cells gives -1, not none.
    std::optional<int> col = pos.x() < g.left ? -1 : int(std::floor((pos.x() - g.left) / g.cw));
    std::optional<int> row = pos.y() < g.top ? -1 : int(std::floor((pos.y() - g.top) / g.ch));
    // Past the last column or row the result is none, which every handler ignores.
    if (*col >= int(g.days.size()))
        col.reset();
    if (*row >= g.P)
        row.reset();
    return {col, row};
}

void ClosedGrid::_set(Cell cell, bool close)
{
    if (close)
        closed_->insert(cell);
    else
        closed_->erase(cell);
}

void ClosedGrid::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(font());
    if (!pr_)
        return;
    const Geo g = _geo();

    p.setPen(HEADING);
    for (std::size_t i = 0; i < g.days.size(); ++i) {
        const int d = g.days[i];
        // Full day names appear only when a column is wider than 76 pixels.
        const QString name = g.cw > 76 ? DAY_NAMES[d] : DAY_SHORT[d];
        p.drawText(QRectF(g.left + double(i) * g.cw, 0, g.cw, g.top), Qt::AlignCenter, name);
    }

    for (int r = 0; r < g.P; ++r) {
        const double y = g.top + r * g.ch;
        p.setPen(HEADING);
        p.drawText(QRectF(0, y, g.left - 6, g.ch), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("%1. ders").arg(r + 1));
        for (std::size_t i = 0; i < g.days.size(); ++i) {
            const bool off = closed_->contains(Cell{g.days[i], r});
            const QRectF rect(g.left + double(i) * g.cw + 2, y + 2, g.cw - 4, g.ch - 4);
            p.setPen(Qt::NoPen);
            p.setBrush(off ? CLOSED : OPEN);
            p.drawRoundedRect(rect, 4, 4);
            if (off) {
                p.setPen(CLOSED_TEXT);
                p.drawText(rect, Qt::AlignCenter, QStringLiteral("Kapalı"));
            }
        }
    }
}

void ClosedGrid::mousePressEvent(QMouseEvent *event)
{
    if (!pr_)
        return;
    const auto [col, row] = _hit(event->position());
    // None means outside the grid. Both -1 is the corner where the two heading strips meet, which
    // has no action.
    if (!col || !row || (*col < 0 && *row < 0))
        return;
    const Geo g = _geo();

    if (*col >= 0 && *row >= 0) {
        const Cell c{g.days[std::size_t(*col)], *row};
        // The stroke's action is the opposite of the pressed cell's state, so dragging on makes
        // the further cells match that cell.
        _paint_to = !closed_->contains(c);
        _set(c, *_paint_to);
        emit changed();
        update();
        return;
    }

    std::vector<Cell> cells;
    // A row of -1 is a day heading, so the whole column is edited; otherwise a period heading was
    // pressed, so the whole row is.
    if (*row < 0) {
        for (int r = 0; r < g.P; ++r)
            cells.push_back(Cell{g.days[std::size_t(*col)], r});
    } else {
        for (int d : g.days)
            cells.push_back(Cell{d, *row});
    }
    // All cells are closed when any of them is open; they are opened only when every one is
    // already closed. A heading press starts no stroke.
    const bool close =
        !std::all_of(cells.begin(), cells.end(), [&](Cell c) { return closed_->contains(c); });
    for (Cell c : cells)
        _set(c, close);
    emit changed();
    update();
}

// The second press of a double click arrives here instead of as a press. Toggling again would
// undo the first press, so it only lets the stroke that press began go on.
void ClosedGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!pr_)
        return;
    const auto [col, row] = _hit(event->position());
    if (!col || !row || *col < 0 || *row < 0)
        return;
    const Geo g = _geo();
    _paint_to = closed_->contains(Cell{g.days[std::size_t(*col)], *row});
}

void ClosedGrid::mouseMoveEvent(QMouseEvent *event)
{
    if (!_paint_to || !pr_)
        return;
    const auto [col, row] = _hit(event->position());
    if (!col || !row || *col < 0 || *row < 0)
        return;
    const Geo g = _geo();
    const Cell c{g.days[std::size_t(*col)], *row};
    // Only cells not yet in the stroke's state are set, so `changed` fires once for each cell
    // actually edited.
    if (closed_->contains(c) != *_paint_to) {
        _set(c, *_paint_to);
        emit changed();
        update();
    }
}

void ClosedGrid::mouseReleaseEvent(QMouseEvent *)
{
    // The release of any button ends the stroke.
    _paint_to.reset();
}

} // namespace ruriduziz
