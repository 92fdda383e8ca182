// Moving a block by hand: where it may go, and carrying the move out.

#include "ruriduziz/board/board.h"

#include <algorithm>

namespace ruriduziz {

namespace {

// A busy sentence may have to name a record the project lacks; "?" stands in for it rather
// than leaving a hole in the sentence.
template <typename T> QString name_or_unknown(const T *record)
{
    return record ? record->name : QStringLiteral("?");
}

bool has_teacher(const Lesson &ls, int teacher_id)
{
    return std::find(ls.teacher_ids.begin(), ls.teacher_ids.end(), teacher_id) !=
           ls.teacher_ids.end();
}

} // namespace

QString Board::_closed_reason(const Lesson &ls, int d, int p) const
{
    const Cell cell{d, p};
    if (const SchoolClass *c = pr_->school_class(ls.class_id); c && c->closed.count(cell))
        return c->name + QStringLiteral(" için bu saat kapalı.");
    for (int id : ls.teacher_ids)
        if (const Teacher *t = pr_->teacher(id); t && t->closed.count(cell))
            return t->name + QStringLiteral(" bu saatte uygun değil.");
    if (ls.room_id != 0)
        if (const Room *r = pr_->room(ls.room_id); r && r->closed.count(cell))
            return r->name + QStringLiteral(" bu saatte kapalı.");
    return {};
}

QString Board::_busy_reason(const Lesson &ls, const Placement &other) const
{
    const Lesson &o = _lesson_of(other);
    const QString class_name = name_or_unknown(pr_->school_class(o.class_id));
    const QString subject_name = name_or_unknown(pr_->subject(o.subject_id));
    if (o.class_id == ls.class_id)
        return class_name + QStringLiteral(" sınıfının bu saatte ") + subject_name +
               QStringLiteral(" dersi var.");
    // The first teacher of the moved lesson that the other lesson shares is the one named.
    for (int t : ls.teacher_ids)
        if (has_teacher(o, t))
            return name_or_unknown(pr_->teacher(t)) + QStringLiteral(" bu saatte ") + class_name +
                   QStringLiteral(" sınıfında (") + subject_name + QStringLiteral(").");
    // Found under one of the moved lesson's keys, sharing neither class nor teacher: the room.
    return name_or_unknown(pr_->room(ls.room_id)) + QStringLiteral(" bu saatte ") + class_name +
           QStringLiteral(" sınıfında dolu.");
}

std::vector<Placement *> Board::_others(const Lesson &ls, int d, int p, int length,
                                        const Identities &skip) const
{
    const std::vector<OwnerKey> owner_keys = keys(ls);
    Identities seen;
    std::vector<Placement *> out;
    for (int q = 0; q < length; ++q)
        for (const OwnerKey &key : owner_keys) {
            const auto it = occ_.find(std::tuple(key, d, p + q));
            if (it == occ_.end() || skip.count(it->second))
                continue;
            if (seen.insert(it->second).second)
                out.push_back(it->second);
        }
    return out;
}

Option Board::option(const Lesson &ls, int index, int d, int p) const
{
    const int n = _block_length(ls, index);
    // Widened, so that no period however large can overflow the end-of-day test.
    if (static_cast<long long>(p) + n > pr_->school.periods)
        return Option{BLOCKED, QStringLiteral("Ders günün sonuna sığmıyor.")};
    for (int q = 0; q < n; ++q)
        if (QString reason = _closed_reason(ls, d, p + q); !reason.isEmpty())
            return Option{BLOCKED, reason};

    Placement *own = _placement_of(ls.id, index);
    Identities skip;
    if (own)
        skip.insert(own);
    const std::vector<Placement *> others = _others(ls, d, p, n, skip);
    if (others.empty())
        return Option{FREE};

    // A swap needs exactly one unlocked partner of the same length standing exactly where the
    // block would start, and a placed, unlocked block to give it its place in return.
    Placement *first = others.front();
    if (!own || others.size() > 1 || first->locked || own->locked || first->day != d ||
        first->period != p || length(*first) != n)
        return Option{BLOCKED,
                      first->locked ? QStringLiteral("Kilitli ders.") : _busy_reason(ls, *first)};

    // The partner must be able to take the moved block's present place.
    const Lesson &o = _lesson_of(*first);
    for (int q = 0; q < n; ++q)
        if (QString reason = _closed_reason(o, own->day, own->period + q); !reason.isEmpty())
            return Option{BLOCKED, reason};
    if (!_others(o, own->day, own->period, n, Identities{own, first}).empty())
        return Option{BLOCKED, _busy_reason(ls, *first)};
    return Option{SWAP, {}, first};
}

bool Board::apply(const Lesson &ls, int index, int d, int p)
{
    // A new placement must name a lesson of this project, or the board could not be built
    // again from it; refuse before anything changes.
    if (!lessons_.count(ls.id))
        throw Error(QStringLiteral("Taşınacak ders (%1 numara) bu programda yok.").arg(ls.id));
    const Option opt = option(ls, index, d, p);
    if (opt.status == BLOCKED)
        return false;

    Placement *own = _placement_of(ls.id, index);
    if (opt.status == SWAP) {
        opt.other->day = own->day;
        opt.other->period = own->period;
    }
    if (!own) {
        // The list keeps every other record where it is, so pointers held elsewhere stay good.
        pr_->placements.append(Placement{ls.id, index, d, p, false});
    } else {
        own->day = d;
        own->period = p;
    }
    _build();
    return true;
}

} // namespace ruriduziz
