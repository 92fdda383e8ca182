// Set-up of a solver run: the whole state is built here at once, and from then on only the
// occupation primitives change it.

#include "ruriduziz/solver/state.h"

#include <bit>
#include <map>
#include <set>

namespace ruriduziz {

// The table for each mask is built from the entry for m >> 1, which is always filled first. For
// example, m = 0b10110 gives bits 3, bit_width 5 and countr_zero 1. That makes fill 0b11111, holes
// 5 - 3 = 2 and between 5 - 1 - 3 = 1.
Tables _tables(int periods)
{
    // There are 2^periods entries, so check_week must cap periods before this is called. With
    // periods 0 there is only the all-zero entry for m = 0.
    const std::size_t n = std::size_t(1) << periods;
    Tables t{std::vector<int>(n), std::vector<int>(n), std::vector<int>(n), std::vector<Mask>(n)};
    for (Mask m = 1; m < n; ++m) {
        t.bits[m] = t.bits[m >> 1] + int(m & 1);
        const int h = std::bit_width(m);
        const int l = std::countr_zero(m);
        t.fill[m] = (Mask(1) << h) - 1;
        t.holes[m] = h - t.bits[m];
        t.between[m] = h - l - t.bits[m];
    }
    return t;
}

void check_week(const School &school)
{
    // The tables hold 2^periods entries and the per-day storage seven days: a larger week
    // (only a hand-edited file can hold one) would overflow them rather than be solved.
    if (school.periods < 0 || school.periods > MAX_PERIODS)
        throw Error(QStringLiteral("Günlük ders saati sayısı 0 ile %1 arasında olmalı; "
                                   "okulda %2 yazıyor.")
                        .arg(MAX_PERIODS)
                        .arg(school.periods));
    // The set finds a day listed twice, which would otherwise give two day positions for one week
    // day.
    std::set<int> seen;
    for (int day : school.days) {
        if (day < 0 || day > 6)
            throw Error(QStringLiteral("Okul günleri 0 (Pazartesi) ile 6 (Pazar) arasında "
                                       "olmalı; okulda %1 yazıyor.")
                            .arg(day));
        if (!seen.insert(day).second)
            throw Error(QStringLiteral("%1 okul günleri arasında birden fazla geçiyor.")
                            .arg(DAY_NAMES[day]));
    }
}

namespace {

// This wrapper lets the week check run inside the member initialiser list, before `pr` is bound
// and before any table is sized from the week.
const Project &checked(const Project &pr)
{
    check_week(pr.school);
    return pr;
}

// A cell whose day is outside 0..6 or not a school day, or whose period is outside 0..periods-1,
// is ignored rather than refused.
std::array<Mask, MAX_DAYS> closed_masks(const CellSet &cells, const std::array<int, 7> &day_pos,
                                        int periods)
{
    std::array<Mask, MAX_DAYS> out{};
    for (const Cell &c : cells)
        if (c.day >= 0 && c.day < 7 && day_pos[std::size_t(c.day)] >= 0 && c.period >= 0 &&
            c.period < periods)
            out[std::size_t(day_pos[std::size_t(c.day)])] |= Mask(1) << c.period;
    return out;
}

} // namespace

// A missing stop callback becomes one that never asks to stop, so later code calls `stop` without
// testing it. `rnd` is built from `opt`, which is declared and so initialised earlier.
Solver::Solver(const Project &project, const Options &options, Progress progress_cb, Stop stop_cb)
    : pr(checked(project)), opt(options), progress(std::move(progress_cb)),
      stop(stop_cb ? std::move(stop_cb) : Stop([] { return false; })), rnd(opt.seed)
{
    days = pr.active_days();
    D = int(days.size());
    P = pr.school.periods;
    Tables t = _tables(P);
    bits = std::move(t.bits);
    holes = std::move(t.holes);
    between = std::move(t.between);
    fill = std::move(t.fill);

    // This maps each week day to its day position, or -1 if it is not a school day. For example,
    // days {0, 2, 4} give day_pos[2] = 1.
    std::array<int, 7> day_pos;
    day_pos.fill(-1);
    for (int d = 0; d < D; ++d)
        day_pos[std::size_t(days[std::size_t(d)])] = d;

    C = int(pr.classes.size());
    T = int(pr.teachers.size());
    nres = C + T + int(pr.rooms.size());
    // One counter numbers classes, then teachers, then rooms, so `closed` gets one entry per
    // resource in that order. With a repeated id, the index map keeps the later resource.
    int r = 0;
    closed.reserve(std::size_t(nres));
    for (const SchoolClass &c : pr.classes) {
        cls_index.insert_or_assign(c.id, r++);
        closed.push_back(closed_masks(c.closed, day_pos, P));
    }
    for (const Teacher &te : pr.teachers) {
        tch_index.insert_or_assign(te.id, r++);
        closed.push_back(closed_masks(te.closed, day_pos, P));
        tch_info.push_back({te.max_day, te.free_days});
    }
    for (const Room &room : pr.rooms) {
        room_index.insert_or_assign(room.id, r++);
        closed.push_back(closed_masks(room.closed, day_pos, P));
    }
    mask.assign(std::size_t(nres), {});
    // A grid cell of -1 means that no block covers the period.
    std::array<std::array<int, MAX_PERIODS>, MAX_DAYS> free_rows;
    for (auto &row : free_rows)
        row.fill(-1);
    grid.assign(std::size_t(nres), free_rows);
    tch_total.assign(std::size_t(nres), 0);

    // Locked placements by block; of two for one block the later in the list counts.
    std::map<std::pair<int, int>, const Placement *> locks;
    for (const Placement &p : pr.placements)
        if (p.locked)
            locks[{p.lesson_id, p.index}] = &p;

    std::unordered_map<int, int> group_of; // lesson id -> entry of groups
    for (const Lesson &lesson : pr.lessons) {
        // A lesson whose class is unknown makes no blocks. Unknown teacher ids and an unknown room
        // are simply left out of the resources.
        const auto cls = cls_index.find(lesson.class_id);
        if (cls == cls_index.end())
            continue;
        std::vector<int> teachers;
        for (int id : lesson.teacher_ids)
            if (const auto t = tch_index.find(id); t != tch_index.end())
                teachers.push_back(t->second);
        std::vector<int> res{cls->second};
        res.insert(res.end(), teachers.begin(), teachers.end());
        if (const auto room = room_index.find(lesson.room_id); room != room_index.end())
            res.push_back(room->second);
        const Subject *subject = pr.subject(lesson.subject_id);

        const std::vector<int> parts = pr.parts(lesson);
        for (int k = 0; k < int(parts.size()); ++k) {
            Block b;
            b.lesson = &lesson;
            b.index = k;
            b.length = parts[std::size_t(k)];
            b.res = res;
            b.cls = cls->second;
            b.teachers = teachers;
            b.morning = subject && subject->morning && opt.morning;
            b.domain = _domain(b);
            for (const Pos &at : b.domain)
                b.domset.set(std::size_t(Block::key(at)));

            // A lock is applied only where the block's own domain allows it. Otherwise the block
            // stays unlocked with its full domain.
            if (const auto lock = locks.find({lesson.id, k}); lock != locks.end()) {
                const Placement &p = *lock->second;
                const int d = p.day >= 0 && p.day < 7 ? day_pos[std::size_t(p.day)] : -1;
                if (d >= 0 && b.allows({d, p.period})) {
                    b.locked = true;
                    b.domain = {Pos{d, p.period}};
                    b.domset.reset();
                    b.domset.set(std::size_t(Block::key(b.domain.front())));
                }
            }

            const int number = int(blocks.size());
            // The first block of a lesson id opens its group, and later parts with that id join
            // the same entry.
            auto [slot, fresh] = group_of.try_emplace(lesson.id, int(groups.size()));
            if (fresh)
                groups.push_back({lesson.id, {}});
            groups[std::size_t(slot->second)].members.push_back(number);
            b.group = slot->second;

            // Despite its name, tch_total also counts each class's weekly periods, indexed by the
            // class's resource number.
            for (int t : b.teachers)
                tch_total[std::size_t(t)] += b.length;
            tch_total[std::size_t(b.cls)] += b.length;
            if (b.domain.empty())
                impossible.push_back({lesson.id, k});
            blocks.push_back(std::move(b));
        }
    }

    // Each resource's ideal daily load is its weekly periods divided by the number of days. For
    // example, 25 periods over 5 days gives 5.0. With no school days the ideal is 0.
    cls_ideal.assign(std::size_t(nres), 0.0);
    for (int i = 0; i < nres; ++i)
        cls_ideal[std::size_t(i)] = D ? double(tch_total[std::size_t(i)]) / D : 0.0;
    tch_ideal = cls_ideal;

    // For example, an unlocked block of length 2, with teacher load 20 and 30 allowed starts,
    // scores 12 + 10 - 10 = 12. A block with no teacher counts a load of 1, and a locked block
    // adds 100.
    for (Block &b : blocks) {
        int load = 0;
        for (int t : b.teachers)
            load += tch_total[std::size_t(t)];
        if (load == 0)
            load = 1;
        b.hard =
            6.0 * b.length + load / 2.0 - double(b.domain.size()) / 3.0 + (b.locked ? 100.0 : 0.0);
    }
}

} // namespace ruriduziz
