// The timetable grid's mouse handling: pick, drag, click-drop, refusals and the context menu.
// The handlers change only the grid's own selection and drag state; every change of the
// project leaves the grid as a signal carrying ids.

#include "ruriduziz/gui/grids/timetable_grid.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPointer>

namespace ruriduziz {

namespace {

const QString PICKED =
    QStringLiteral("Yeşil saatlere taşıyabilirsiniz, sarı saatte iki ders yer değiştirir.");
const QString LOCKED = QStringLiteral("Bu ders kilitli. Taşımak için sağ tıklayıp kilidini açın.");
const QString DOES_NOT_FIT = QStringLiteral("Ders bu saate sığmıyor.");

} // namespace

void TimetableGrid::mousePressEvent(QMouseEvent *event)
{
    if (!pr_)
        return;
    const std::optional<Cell> cell = _cell(event->position());
    const Item *it = _item_at(cell);

    if (event->button() == Qt::RightButton) {
        if (it)
            _context(*it, event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton || !cell)
        return;

    const bool same = it && selected_ && selected_->lesson_id == it->lesson->id &&
                      selected_->index == it->placement->index;
    if (selected_ && !same) {
        const auto opt = options_.find(*cell);
        if (opt != options_.end() && opt->second.status != BLOCKED) {
            _try_drop(cell->day, cell->period);
            return;
        }
    }
    if (!it) {
        if (selected_) {
            const auto opt = options_.find(*cell);
            emit message(opt != options_.end() ? opt->second.reason : QString());
        }
        select(std::nullopt);
        return;
    }
    if (it->placement->locked) {
        select(std::nullopt);
        emit message(LOCKED);
        return;
    }
    const BlockId picked{it->lesson->id, it->placement->index};
    const int first = it->period;
    select(picked);
    drag_offset_ = cell->period - first;
    hover_ = cell;
    emit message(PICKED);
}

void TimetableGrid::mouseMoveEvent(QMouseEvent *event)
{
    const std::optional<Cell> cell = _cell(event->position());
    if (drag_offset_) {
        if (cell != hover_) {
            hover_ = cell;
            update();
        }
        return;
    }
    if (selected_ && cell) {
        const auto opt = options_.find(*cell);
        if (opt != options_.end() && opt->second.status == BLOCKED)
            emit message(opt->second.reason);
    }
}

void TimetableGrid::mouseReleaseEvent(QMouseEvent *event)
{
    if (!drag_offset_ || event->button() != Qt::LeftButton)
        return;
    const int offset = *drag_offset_;
    drag_offset_.reset();
    const std::optional<Cell> cell = _cell(event->position());
    if (cell && selected_ && board_) {
        const Cell start{cell->day, cell->period - offset};
        const auto me = board_->at().find({selected_->lesson_id, selected_->index});
        if (me != board_->at().end() && start != Cell{me->second->day, me->second->period} &&
            start.period >= 0)
            _try_drop(start.day, start.period);
    }
    hover_.reset();
    update();
}

bool TimetableGrid::_try_drop(int d, int r)
{
    const BlockId block = *selected_;
    const auto opt = options_.find(Cell{d, r});
    if (opt == options_.end()) {
        emit message(DOES_NOT_FIT);
        return false;
    }
    if (opt->second.status == BLOCKED) {
        emit message(opt->second.reason);
        return false;
    }
    selected_.reset();
    options_.clear();
    emit moved(block.lesson_id, block.index, d, r);
    return true;
}

void TimetableGrid::_context(const Item &it, QPoint pos)
{
    // The menu runs its own event loop, inside which the page answers the chosen action by
    // rebuilding its board and this grid's items: the block is copied as ids now, and nothing
    // taken before the menu opened is read once it has closed.
    const BlockId block{it.lesson->id, it.placement->index};
    const bool locked = it.placement->locked;
    QPointer<QMenu> menu = new QMenu(this);
    QAction *lock =
        menu->addAction(locked ? QStringLiteral("Kilidi aç") : QStringLiteral("Bu saate kilitle"));
    QAction *remove = menu->addAction(QStringLiteral("Programdan çıkar"));
    connect(lock, &QAction::triggered, this,
            [this, block] { emit lockToggled(block.lesson_id, block.index); });
    connect(remove, &QAction::triggered, this,
            [this, block] { emit removeRequested(block.lesson_id, block.index); });
    menu->exec(pos);
    delete menu; // null when the grid, and the menu with it, went away meanwhile
}

} // namespace ruriduziz
