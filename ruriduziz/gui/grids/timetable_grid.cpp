// The timetable grid's state: what it shows, the selection, the options and the geometry.

#include "ruriduziz/gui/grids/timetable_grid.h"

#include <QSizePolicy>

#include <cmath>

namespace ruriduziz {

TimetableGrid::TimetableGrid(QWidget *parent) : QWidget(parent)
{
    setMinimumSize(520, 380);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMouseTracking(true);
}

void TimetableGrid::show_owner(Project *pr, Board *board, const QString &kind,
                               std::optional<Owner> item)
{
    // The new project and board are taken before the week is read: the caller has already let
    // go of the old board, and when a damaged project makes `items_for` fail, the grid is left
    // showing an empty week of the new board rather than holding the old one.
    pr_ = pr;
    board_ = board;
    kind_ = kind;
    owner_id_ = 0;
    closed_ = nullptr;
    items_.clear();
    if (item) {
        items_ = items_for(*pr, kind, item->id());
        owner_id_ = item->id();
        closed_ = &item->closed();
    }
    _load_options();
    update();
}

void TimetableGrid::clear()
{
    pr_ = nullptr;
    board_ = nullptr;
    owner_id_ = 0;
    closed_ = nullptr;
    items_.clear();
    selected_.reset();
    options_.clear();
    drag_offset_.reset();
    hover_.reset();
    update();
}

void TimetableGrid::select(const Lesson *lesson, int index)
{
    select(lesson ? std::optional<BlockId>(BlockId{lesson->id, index}) : std::nullopt);
}

void TimetableGrid::select(std::optional<BlockId> block)
{
    selected_ = block;
    _load_options();
    update();
}

const Lesson *TimetableGrid::_selected_lesson() const
{
    if (!selected_ || !pr_)
        return nullptr;
    const Lesson *ls = pr_->lesson(selected_->lesson_id);
    if (!ls || selected_->index < 0 || std::size_t(selected_->index) >= pr_->parts(*ls).size())
        return nullptr;
    return ls;
}

void TimetableGrid::_load_options()
{
    options_.clear();
    if (!selected_ || !pr_)
        return;
    // A selection kept across a change may name a lesson that is gone or a block that the
    // lesson no longer has (its hours were cut): asking the board about it would be asking
    // about nothing, so it is dropped.
    const Lesson *ls = _selected_lesson();
    if (!ls) {
        selected_.reset();
        return;
    }
    if (!board_)
        return;
    const Geo g = _geo();
    for (int d : g.days)
        for (int p = 0; p < g.P; ++p)
            options_[Cell{d, p}] = board_->option(*ls, selected_->index, d, p);
}

TimetableGrid::Geo TimetableGrid::_geo() const
{
    return lay_out_week(pr_, size(), 96.0, 32.0, 2.0);
}

std::optional<Cell> TimetableGrid::_cell(QPointF pos) const
{
    if (!pr_)
        return std::nullopt;
    const Geo g = _geo();
    if (pos.x() < g.left || pos.y() < g.top)
        return std::nullopt;
    const int col = int(std::floor((pos.x() - g.left) / g.cw));
    const int row = int(std::floor((pos.y() - g.top) / g.ch));
    if (col >= int(g.days.size()) || row >= g.P)
        return std::nullopt;
    return Cell{g.days[std::size_t(col)], row};
}

const Item *TimetableGrid::_item_at(std::optional<Cell> cell) const
{
    if (!cell)
        return nullptr;
    for (const Item &it : items_)
        if (it.day == cell->day && it.period <= cell->period &&
            cell->period < it.period + it.length)
            return &it;
    return nullptr;
}

} // namespace ruriduziz
