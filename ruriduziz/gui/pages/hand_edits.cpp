/*
 * Keeps a bounded stack of placement-list snapshots and carries out the timetable page's hand
 * edits: move, lock toggle, remove and undo. Each edit finds its block again by lesson id and
 * block index. It takes a snapshot only once the edit will go ahead, then rebuilds the board,
 * status line and owner view through _after_change and reports the edit.
 */
#include "ruriduziz/gui/pages/hand_edits.h"

#include "ruriduziz/gui/pages/program_page.h"

#include <QLabel>

namespace ruriduziz {

void UndoStack::push(const RecordList<Placement> &placements)
{
    snapshots_.push_back(placements);
    // Example: the 41st push drops the oldest copy, leaving 40.
    while (int(snapshots_.size()) > LIMIT)
        snapshots_.pop_front();
}

RecordList<Placement> UndoStack::pop()
{
    // back() is the newest push, and calling this on an empty stack is not allowed.
    RecordList<Placement> newest = std::move(snapshots_.back());
    snapshots_.pop_back();
    return newest;
}

Placement *find_placement(Project &pr, int lesson_id, int index)
{
    for (Placement &pl : pr.placements)
        if (pl.lesson_id == lesson_id && pl.index == index)
            return &pl;
    return nullptr;
}

bool remove_placement(Project &pr, int lesson_id, int index)
{
    for (std::size_t i = 0; i < pr.placements.size(); ++i)
        if (pr.placements[i].lesson_id == lesson_id && pr.placements[i].index == index) {
            // Only the first matching placement is removed.
            pr.placements.remove_at(i);
            return true;
        }
    return false;
}

// ---- the page's hand edits ----------------------------------------------------------------

void ProgramPage::_snapshot()
{
    undo_stack.push(pr->placements);
}

void ProgramPage::undo()
{
    // No undo while a build thread exists, since its result will replace the placements.
    if (undo_stack.empty() || thread)
        return;
    pr->placements = undo_stack.pop();
    _clear_selection();
    refresh();
    emit edited();
}

void ProgramPage::_after_change()
{
    _rebuild_board();
    _update_status();
    _show_owner();
    emit edited();
}

void ProgramPage::_moved(int lesson_id, int index, int d, int p)
{
    // The block is looked up now: the placements may have been replaced since it was picked.
    const Lesson *ls = pr->lesson(lesson_id);
    // The index must name one of the lesson's parts, or the board is not asked about it.
    if (!board || !ls || index < 0 || index >= int(pr->parts(*ls).size()))
        return;
    // A refused move changes nothing, so it takes no undo step and marks nothing unsaved.
    if (board->option(*ls, index, d, p).status == BLOCKED)
        return;
    // The snapshot is taken before apply, so undo gives back the list as it was before the move.
    // The page is rebuilt even when apply returns false.
    _snapshot();
    if (board->apply(*ls, index, d, p))
        msg->setText(QStringLiteral("Ders %1 %2. saate alındı. Geri almak için Ctrl+Z.")
                         .arg(DAY_NAMES.value(d))
                         .arg(p + 1));
    _after_change();
}

void ProgramPage::_toggle_lock(int lesson_id, int index)
{
    if (!find_placement(*pr, lesson_id, index))
        return;
    _snapshot();
    // The lock is flipped only after the snapshot, so the copy on the stack keeps the old state.
    Placement *pl = find_placement(*pr, lesson_id, index);
    pl->locked = !pl->locked;
    msg->setText(pl->locked
                     ? QStringLiteral("Ders kilitlendi: programı yeniden oluştursanız da yerinde "
                                      "kalır.")
                     : QStringLiteral("Kilit açıldı."));
    _after_change();
}

void ProgramPage::_remove(int lesson_id, int index)
{
    if (!find_placement(*pr, lesson_id, index))
        return;
    _snapshot();
    // The result is not checked because the placement was found just above.
    remove_placement(*pr, lesson_id, index);
    _clear_selection();
    _after_change();
}

} // namespace ruriduziz
