// The rows of the lesson table and the handlers of their widgets.

#include "ruriduziz/gui/pages/lessons_page.h"

#include "ruriduziz/model/notation.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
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

int ChoiceBox::need() const
{
    return fontMetrics().horizontalAdvance(currentText()) + TEXT_MARGIN +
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

// The entries of one kind of combo box (text, id), shared by every row of one rebuild: a
// model of its own for each combo box would cost most of the time of a class switch.
QStandardItemModel *entries_model(const Entries &entries, QObject *parent)
{
    auto *model = new QStandardItemModel(parent);
    for (const auto &[text, id] : entries) {
        auto *item = new QStandardItem(text);
        item->setData(id, Qt::UserRole);
        model->appendRow(item);
    }
    return model;
}

QComboBox *combo_on(QAbstractItemModel *model, int value)
{
    auto *combo = new ChoiceBox;
    combo->setModel(model);
    set_current_data(combo, value);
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
    Entries out{{QStringLiteral("— Seçilmedi —"), 0}};
    out.reserve(keys.size() + 1);
    for (const Key &k : keys)
        out.emplace_back(QStringLiteral("%1  (%2)").arg(k.t->name).arg(pr->teacher_hours(k.t->id)),
                         k.t->id);
    return out;
}

QComboBox *LessonsPage::_teacher_combo(int value, int lesson_id, int slot_index,
                                       QAbstractItemModel *teachers)
{
    QComboBox *combo = combo_on(teachers, value);
    on_choice(combo,
              [this, lesson_id, slot_index](int tid) { _set_teacher(lesson_id, slot_index, tid); });
    return combo;
}

void LessonsPage::_show()
{
    const SchoolClass *c = _current();
    std::vector<const Lesson *> shown;
    if (c)
        for (const Lesson &ls : pr->lessons)
            if (ls.class_id == c->id)
                shown.push_back(&ls);

    // The old cell widgets are deleted later by the table itself (deferred deletion), and
    // their models after them: this runs inside the signal of one of them.
    table->setRowCount(0);
    if (row_models_)
        row_models_->deleteLater();
    row_models_ = new QObject(this);
    table->setRowCount(int(shown.size()));
    if (shown.empty()) {
        _update_state();
        return;
    }

    Entries subject_entries, room_entries{{QStringLiteral("Kendi sınıfı"), 0}};
    for (const Subject &s : pr->subjects)
        subject_entries.emplace_back(s.name, s.id);
    for (const Room &r : pr->rooms)
        room_entries.emplace_back(r.name, r.id);
    QStandardItemModel *subjects = entries_model(subject_entries, row_models_);
    QStandardItemModel *teachers = entries_model(_teacher_entries(), row_models_);
    QStandardItemModel *rooms = entries_model(room_entries, row_models_);

    // A widget given a size is not sized to its contents when the table shows it: a combo box
    // would measure every one of its entries, most of the time of a class switch.
    auto put = [this](int row, int col, QWidget *w) {
        w->resize(table->columnWidth(col), table->rowHeight(row));
        table->setCellWidget(row, col, w);
    };
    for (int row = 0; row < int(shown.size()); ++row) {
        const Lesson &ls = *shown[std::size_t(row)];
        const int id = ls.id;

        QComboBox *subject = combo_on(subjects, ls.subject_id);
        on_choice(subject, [this, id](int sid) { _set_subject(id, sid); });
        put(row, 0, subject);

        const std::size_t n = ls.teacher_ids.size();
        put(row, 1, _teacher_combo(n > 0 ? ls.teacher_ids[0] : 0, id, 0, teachers));
        put(row, 2, _teacher_combo(n > 1 ? ls.teacher_ids[1] : 0, id, 1, teachers));

        auto *hours = new QSpinBox;
        hours->setRange(1, 40);
        hours->setValue(ls.hours);
        // Typing "10" must not pass through 1, which would reset the split and drop placements.
        hours->setKeyboardTracking(false);
        put(row, 3, hours);

        auto *split = new QLineEdit(ls.split);
        put(row, 4, split);

        // Only now, so that setting the value above reaches no handler.
        const QPointer<QLineEdit> field(split);
        connect(hours, &QSpinBox::valueChanged, this,
                [this, id, field](int value) { _set_hours(id, value, field); });
        connect(split, &QLineEdit::textEdited, this,
                [this, id, field](const QString &text) { _set_split(id, text, field); });

        QComboBox *room = combo_on(rooms, ls.room_id);
        on_choice(room, [this, id](int rid) { _set_room(id, rid); });
        put(row, 5, room);

        QPushButton *remove =
            button(QStringLiteral("✕"), QStringLiteral("danger"), [this, id] { _remove(id); });
        remove->setToolTip(QStringLiteral("Bu dersi sil"));
        put(row, 6, remove);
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
    const Teacher *best = nullptr;
    int best_hours = 0;
    for (const Teacher &t : pr->teachers) {
        if (t.branch.isEmpty())
            continue;
        const QString branch = t.branch.toLower();
        if (!name.contains(branch) && !branch.contains(name))
            continue;
        const int h = pr->teacher_hours(t.id);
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
