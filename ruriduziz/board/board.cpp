#include "ruriduziz/board/board.h"

namespace ruriduziz {

namespace {

Error missing_lesson(int lesson_id)
{
    return Error(QStringLiteral("Yerleşimdeki %1 numaralı ders projede yok.").arg(lesson_id));
}

} // namespace

void Board::_cover(Project &pr, const std::map<int, Lesson *> &lessons,
                   const std::function<void(const OwnerKey &, int, int, Placement &)> &visit)
{
    for (Placement &pl : pr.placements) {
        const auto it = lessons.find(pl.lesson_id);
        if (it == lessons.end())
            throw missing_lesson(pl.lesson_id);
        const int n = pr.block_length(*it->second, pl.index);
        const std::vector<OwnerKey> owner_keys = keys(*it->second);
        for (int q = 0; q < n; ++q)
            for (const OwnerKey &key : owner_keys)
                visit(key, pl.day, pl.period + q, pl);
    }
}

Board::Board(Project &pr) : pr_(&pr)
{
    _build();
}

// The maps are built aside and taken over only when the whole build succeeds, so a failed
// build never leaves a board that answers from half of the placements.
void Board::_build()
{
    std::map<int, Lesson *> lessons;
    for (Lesson &ls : pr_->lessons)
        lessons.insert_or_assign(ls.id, &ls);

    Placed at;
    for (Placement &pl : pr_->placements)
        at.insert_or_assign(std::pair(pl.lesson_id, pl.index), &pl);

    // A later placement on the same owner cell overwrites the earlier one: occ keeps one
    // occupant per cell, and quality() counts clashes on its own.
    Occupancy occ;
    _cover(*pr_, lessons, [&occ](const OwnerKey &key, int day, int period, Placement &pl) {
        occ.insert_or_assign(std::tuple(key, day, period), &pl);
    });
    lessons_.swap(lessons);
    at_.swap(at);
    occ_.swap(occ);
}

const Lesson &Board::_lesson_of(const Placement &pl) const
{
    const auto it = lessons_.find(pl.lesson_id);
    if (it == lessons_.end())
        throw missing_lesson(pl.lesson_id);
    return *it->second;
}

Placement *Board::_placement_of(int lesson_id, int index) const
{
    const auto it = at_.find(std::pair(lesson_id, index));
    return it == at_.end() ? nullptr : it->second;
}

int Board::_block_length(const Lesson &ls, int index) const
{
    return pr_->block_length(ls, index);
}

int Board::length(const Placement &pl) const
{
    return _block_length(_lesson_of(pl), pl.index);
}

std::vector<OwnerKey> Board::keys(const Lesson &ls)
{
    std::vector<OwnerKey> out;
    out.reserve(ls.teacher_ids.size() + 2);
    out.emplace_back(QStringLiteral("c"), ls.class_id);
    for (int t : ls.teacher_ids)
        out.emplace_back(QStringLiteral("t"), t);
    if (ls.room_id != 0)
        out.emplace_back(QStringLiteral("r"), ls.room_id);
    return out;
}

} // namespace ruriduziz
