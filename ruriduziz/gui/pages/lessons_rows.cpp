// The rows of the lesson table and the handlers of their widgets.

#include "ruriduziz/gui/pages/lessons_page.h"

#include "ruriduziz/model/notation.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QTableWidget>

#include <algorithm>

namespace ruriduziz {

// Room the style leaves around the text inside the edit field.
constexpr int TEXT_MARGIN = 6;

QRect ChoiceBox::_field() const
{
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    return style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
}

qint64 ChoiceBox::need() const
{
    return qint64(fontMetrics().horizontalAdvance(currentText())) + TEXT_MARGIN +
           (width() - _field().width());
}

void ChoiceBox::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    painter.drawComplexControl(QStyle::CC_ComboBox, opt);
    const int room = _field().width() - TEXT_MARGIN;
    if (fontMetrics().horizontalAdvance(opt.currentText) > room)
        opt.currentText = fontMetrics().elidedText(opt.currentText, Qt::ElideRight, room);
    painter.drawControl(QStyle::CE_ComboBoxLabel, opt);
}

namespace {

// The entry whose data is `value`, or the first one.
void set_current_data(QComboBox *combo, int value)
{
    combo->setCurrentIndex(std::max(0, combo->findData(value)));
}

using Entries = std::vector<std::pair<QString, int>>;

// Makes `model` hold `entries` (text, id), changing only what differs: the models are shared
// by every row's combo boxes and kept from one rebuild to the next.
void fill(QStandardItemModel *model, const Entries &entries)
{
    model->setRowCount(int(entries.size()));
    for (int i = 0; i < int(entries.size()); ++i) {
        const auto &[text, id] = entries[std::size_t(i)];
        QStandardItem *item = model->item(i);
        if (!item) {
            item = new QStandardItem;
            model->setItem(i, item);
        }
        if (item->text() != text)
            item->setText(text);
        if (item->data(Qt::UserRole) != id)
            item->setData(id, Qt::UserRole);
    }
}

QComboBox *combo_on(QAbstractItemModel *model)
{
    auto *combo = new ChoiceBox;
    combo->setModel(model);
    return combo;
}

// Calls `act` with the data of the entry the user chose, also when it is the one shown.
template <typename Act> void on_choice(QComboBox *combo, Act act)
{
    QObject::connect(combo, &QComboBox::activated, combo,
                     [combo, act] { act(combo->currentData().toInt()); });
}

} // namespace

std::vector<std::pair<QString, int>> LessonsPage::_teacher_entries() const
{
    // By code point: QString's own `<` compares UTF-16 units, which would put a letter outside
    // the Basic Multilingual Plane (a surrogate pair) before U+E000..U+FFFF.
    struct Key
    {
        QList<uint> name;
        const Teacher *t;
    };
    std::vector<Key> keys;
    keys.reserve(pr->teachers.size());
    for (const Teacher &t : pr->teachers)
        keys.push_back({t.name.toUcs4(), &t});
    std::stable_sort(keys.begin(), keys.end(), [](const Key &a, const Key &b) {
        return std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(),
                                            b.name.end());
    });
    const HourSums hours = pr->hour_sums();
    Entries out{{QStringLiteral("— Seçilmedi —"), 0}};
    out.reserve(keys.size() + 1);
    for (const Key &k : keys)
        out.emplace_back(k.t->name + QStringLiteral("  (") +
                             QString::number(hours.teacher_hours(k.t->id)) + QLatin1Char(')'),
                         k.t->id);
    return out;
}

QComboBox *LessonsPage::_teacher_combo(int row, int slot_index)
{
    QComboBox *combo = combo_on(teachers_);
    on_choice(combo,
              [this, row, slot_index](int tid) { _set_teacher(_lesson_at(row), slot_index, tid); });
    return combo;
}

int LessonsPage::_lesson_at(int row) const
{
    return row >= 0 && row < int(row_lessons_.size()) ? row_lessons_[std::size_t(row)] : 0;
}

void LessonsPage::_make_row(int row)
{
    // A widget given a size is not sized to its contents when the table shows it: a combo box
    // would measure every one of its entries. The boxes that a wheel would change take the
    // focus only from a click or the keyboard (see eventFilter).
    auto put = [this, row](int col, QWidget *w) {
        w->resize(table->columnWidth(col), table->rowHeight(row));
        if (qobject_cast<QComboBox *>(w) || qobject_cast<QSpinBox *>(w)) {
            w->setFocusPolicy(Qt::StrongFocus);
            w->installEventFilter(this);
        }
        table->setCellWidget(row, col, w);
    };
    // Every handler reads the row's lesson id when the user acts.
    QComboBox *subject = combo_on(subjects_);
    on_choice(subject, [this, row](int sid) { _set_subject(_lesson_at(row), sid); });
    put(0, subject);
    put(1, _teacher_combo(row, 0));
    put(2, _teacher_combo(row, 1));

    auto *hours = new QSpinBox;
    hours->setRange(1, 40);
    // Typing "10" must not pass through 1, which would reset the split and drop placements.
    hours->setKeyboardTracking(false);
    put(3, hours);
    auto *split = new QLineEdit;
    put(4, split);
    const QPointer<QLineEdit> field(split);
    connect(hours, &QSpinBox::valueChanged, this,
            [this, row, field](int value) { _set_hours(_lesson_at(row), value, field); });
    connect(split, &QLineEdit::textEdited, this,
            [this, row, field](const QString &text) { _set_split(_lesson_at(row), text, field); });

    QComboBox *room = combo_on(rooms_);
    on_choice(room, [this, row](int rid) { _set_room(_lesson_at(row), rid); });
    put(5, room);

    QPushButton *remove = button(QStringLiteral("✕"), QStringLiteral("danger"),
                                 [this, row] { _remove(_lesson_at(row)); });
    remove->setToolTip(QStringLiteral("Bu dersi sil"));
    put(6, remove);
}

void LessonsPage::_show()
{
    const SchoolClass *c = _current();
    std::vector<const Lesson *> shown;
    if (c)
        for (const Lesson &ls : pr->lessons)
            if (ls.class_id == c->id)
                shown.push_back(&ls);
    const int n = int(shown.size());

    // The rows' widgets stay for the next class and the next school: making and styling them
    // anew is most of the time of a switch (a combo box builds its popup under the style
    // sheet). Rows beyond this class's lessons are hidden, and with no lesson id every
    // handler of theirs finds nothing to change.
    const int had = table->rowCount();
    row_lessons_.clear();
    for (const Lesson *ls : shown)
        row_lessons_.push_back(ls->id);
    if (n > had)
        table->setRowCount(n);

    Entries subject_entries, room_entries{{QStringLiteral("Kendi sınıfı"), 0}};
    for (const Subject &s : pr->subjects)
        subject_entries.emplace_back(s.name, s.id);
    for (const Room &r : pr->rooms)
        room_entries.emplace_back(r.name, r.id);
    fill(subjects_, subject_entries);
    fill(teachers_, _teacher_entries());
    fill(rooms_, room_entries);

    for (int row = had; row < n; ++row)
        _make_row(row);
    for (int row = 0; row < table->rowCount(); ++row)
        if (table->isRowHidden(row) != (row >= n))
            table->setRowHidden(row, row >= n);
    for (int row = 0; row < n; ++row) {
        const Lesson &ls = *shown[std::size_t(row)];
        // Nothing set here reaches a handler: the combo boxes report only the user's choices,
        // the split field only typing, and the spin box is silenced while its value is set.
        auto box = [&](int col) { return static_cast<QComboBox *>(table->cellWidget(row, col)); };
        const std::size_t t = ls.teacher_ids.size();
        set_current_data(box(0), ls.subject_id);
        set_current_data(box(1), t > 0 ? ls.teacher_ids[0] : 0);
        set_current_data(box(2), t > 1 ? ls.teacher_ids[1] : 0);
        auto *hours = static_cast<QSpinBox *>(table->cellWidget(row, 3));
        {
            const QSignalBlocker quiet(hours);
            hours->setValue(ls.hours);
        }
        auto *split = static_cast<QLineEdit *>(table->cellWidget(row, 4));
        split->setText(ls.split);
        // A rebuilt row shows its split unmarked, usable or not.
        split->setStyleSheet({});
        set_current_data(box(5), ls.room_id);
    }
    const int class_id = c ? c->id : 0;
    if (class_id != shown_class_) {
        table->scrollToTop();
        shown_class_ = class_id;
    }
    _update_state();
}

void LessonsPage::_changed()
{
    pr->normalize();
    _update_state();
    emit edited();
}

void LessonsPage::_suggest_teacher(Lesson &ls)
{
    // A damaged file may name a subject that does not exist: nothing to compare, no change.
    const Subject *subject = pr->subject(ls.subject_id);
    if (!subject)
        return;
    // The default full lower-case mapping, no Turkish rule: "İ" becomes "i" + U+0307.
    const QString name = subject->name.toLower();
    const HourSums hours = pr->hour_sums();
    const Teacher *best = nullptr;
    int best_hours = 0;
    for (const Teacher &t : pr->teachers) {
        if (t.branch.isEmpty())
            continue;
        const QString branch = t.branch.toLower();
        if (!name.contains(branch) && !branch.contains(name))
            continue;
        const int h = hours.teacher_hours(t.id);
        if (!best || h < best_hours) {
            best = &t;
            best_hours = h;
        }
    }
    if (best)
        ls.teacher_ids = {best->id};
}

void LessonsPage::_set_subject(int lesson_id, int sid)
{
    Lesson *ls = pr->lesson(lesson_id);
    if (!ls)
        return;
    ls->subject_id = sid;
    if (ls->teacher_ids.empty()) {
        _suggest_teacher(*ls);
        _show();
    }
    _changed();
}

void LessonsPage::_set_teacher(int lesson_id, int slot, int tid)
{
    Lesson *ls = pr->lesson(lesson_id);
    if (!ls)
        return;
    std::vector<int> ids = ls->teacher_ids;
    while (int(ids.size()) <= slot)
        ids.push_back(0);
    ids[std::size_t(slot)] = tid;
    std::vector<int> kept;
    for (int t : ids)
        if (t != 0 && std::find(kept.begin(), kept.end(), t) == kept.end())
            kept.push_back(t);
    ls->teacher_ids = std::move(kept);
    _show();
    _changed();
}

void LessonsPage::_set_hours(int lesson_id, int value, QLineEdit *edit)
{
    Lesson *ls = pr->lesson(lesson_id);
    if (!ls)
        return;
    ls->hours = value;
    ls->split = default_split(value);
    if (edit) {
        edit->setText(ls->split);
        edit->setStyleSheet({});
    }
    _changed();
}

void LessonsPage::_set_split(int lesson_id, const QString &text, QLineEdit *edit)
{
    Lesson *ls = pr->lesson(lesson_id);
    if (!ls)
        return;
    const bool usable = parse_split(text, ls->hours, pr->school.periods).has_value();
    if (edit)
        edit->setStyleSheet(usable ? QString() : QString::fromLatin1(BAD_SPLIT_STYLE));
    ls->split = text;
    _changed();
}

void LessonsPage::_set_room(int lesson_id, int rid)
{
    Lesson *ls = pr->lesson(lesson_id);
    if (!ls)
        return;
    ls->room_id = rid;
    _changed();
}

void LessonsPage::_remove(int lesson_id)
{
    const Lesson *ls = pr->lesson(lesson_id);
    if (!ls)
        return;
    pr->lessons.remove_one(*ls);
    _show();
    _changed();
}

} // namespace ruriduziz
