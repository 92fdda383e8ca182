// The quality figures of a placed week. They read every placement themselves instead of the
// board's occupancy map, which keeps one occupant per cell and so would hide clashes.

#include "ruriduziz/board/board.h"

#include <algorithm>
#include <numeric>

namespace ruriduziz {

namespace {

using CellKey = std::tuple<OwnerKey, int, int>;

// Every placement covering each owner cell, cells in the order they were first met: clash
// texts of the same hour come out in that order.
class CellUse
{
public:
    struct Entry
    {
        OwnerKey key;
        int day;
        int period;
        std::vector<const Placement *> placements;
    };

    void add(const OwnerKey &key, int day, int period, const Placement *pl)
    {
        const auto [it, fresh] = index_.try_emplace(CellKey(key, day, period), entries_.size());
        if (fresh)
            entries_.push_back(Entry{key, day, period, {}});
        // A teacher listed twice in one lesson meets the same placement twice in a row.
        auto &list = entries_[it->second].placements;
        if (list.empty() || list.back() != pl)
            list.push_back(pl);
    }

    // The owner's occupied periods of the day within the school day, ascending.
    std::vector<int> filled(const OwnerKey &key, int day, int periods) const
    {
        std::vector<int> out;
        for (int p = 0; p < periods; ++p)
            if (index_.count(CellKey(key, day, p)))
                out.push_back(p);
        return out;
    }

    // The entries by day, then period; entries of one hour keep their creation order.
    std::vector<const Entry *> by_time() const
    {
        std::vector<const Entry *> out;
        for (const Entry &e : entries_)
            out.push_back(&e);
        std::stable_sort(out.begin(), out.end(), [](const Entry *a, const Entry *b) {
            return std::pair(a->day, a->period) < std::pair(b->day, b->period);
        });
        return out;
    }

private:
    std::vector<Entry> entries_;
    std::map<CellKey, std::size_t> index_;
};

} // namespace

Quality Board::quality() const
{
    Quality q;
    const std::vector<int> days = pr_->active_days();
    const int periods = pr_->school.periods;

    CellUse use;
    _cover(*pr_, lessons_, [&use](const OwnerKey &key, int day, int period, Placement &pl) {
        use.add(key, day, period, &pl);
    });

    std::map<OwnerKey, QString> names;
    for (const SchoolClass &c : pr_->classes)
        names.insert_or_assign(OwnerKey(QStringLiteral("c"), c.id), c.name);
    for (const Teacher &t : pr_->teachers)
        names.insert_or_assign(OwnerKey(QStringLiteral("t"), t.id), t.name);
    for (const Room &r : pr_->rooms)
        names.insert_or_assign(OwnerKey(QStringLiteral("r"), r.id), r.name);

    for (const CellUse::Entry *e : use.by_time()) {
        if (e->placements.size() < 2)
            continue;
        const auto name = names.find(e->key);
        q.clashes << (name == names.end() ? QStringLiteral("?") : name->second) +
                         QStringLiteral(": ") + DAY_NAMES.value(e->day, QStringLiteral("?")) +
                         QStringLiteral(" ") + QString::number(e->period + 1) +
                         QStringLiteral(". saatte ") + QString::number(e->placements.size()) +
                         QStringLiteral(" ders çakışıyor.");
    }

    // Holes count from the first period, not from the first lesson: a class's day starts at
    // the bell unless the hour is closed for it.
    for (const SchoolClass &c : pr_->classes)
        for (int d : days) {
            const std::vector<int> filled =
                use.filled(OwnerKey(QStringLiteral("c"), c.id), d, periods);
            if (filled.empty())
                continue;
            for (int p = 0; p < filled.back(); ++p)
                if (!std::binary_search(filled.begin(), filled.end(), p) &&
                    !c.closed.count(Cell{d, p}))
                    ++q.class_holes;
        }

    for (const Teacher &t : pr_->teachers) {
        int free = 0;
        bool any_lesson = false;
        for (int d : days) {
            const std::vector<int> filled =
                use.filled(OwnerKey(QStringLiteral("t"), t.id), d, periods);
            if (filled.empty()) {
                ++free;
                continue;
            }
            any_lesson = true;
            const int taught = int(filled.size());
            q.teacher_gaps += filled.back() - filled.front() + 1 - taught;
            if (t.max_day != 0 && taught > t.max_day)
                q.over_limit += taught - t.max_day;
        }
        // A teacher without lessons has no week to judge, whatever its wishes.
        if (!any_lesson)
            continue;
        ++q.teachers_with_lessons;
        if (t.free_days > free)
            q.missing_free_days += t.free_days - free;
    }

    std::map<int, std::vector<int>> days_of_lesson;
    for (const Placement &pl : pr_->placements)
        days_of_lesson[pl.lesson_id].push_back(pl.day);
    for (const Lesson &ls : pr_->lessons) {
        const auto it = days_of_lesson.find(ls.id);
        if (it == days_of_lesson.end())
            continue;
        const std::set<int> distinct(it->second.begin(), it->second.end());
        q.same_day += int(it->second.size() - distinct.size());
    }
    return q;
}

} // namespace ruriduziz
