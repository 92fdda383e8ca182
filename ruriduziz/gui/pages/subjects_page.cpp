/*
 * Runs the subjects page on the shared list-page base. It combines a list of subjects, a form for
 * the selected one, a preset picker that adds a school level's ready-made subjects, and a room
 * list under the form. Form edits write straight into the selected Subject and then emit edited.
 * _loading stops show_current's own filling of the widgets from being saved back. Room rows carry
 * the room's id, and both room actions end in refresh, which rebuilds the room list.
 */
#include "ruriduziz/gui/pages/subjects_page.h"

#include "ruriduziz/model/notation.h"
#include "ruriduziz/sample/sample.h"

#include <QCheckBox>
#include <QColor>
#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace ruriduziz {

SubjectsPage::SubjectsPage(Project *pr)
    : DataListPage(pr, QStringLiteral("Dersler ve derslikler"),
                   QStringLiteral("Okuldaki dersleri ekleyin. Spor salonu, laboratuvar gibi "
                                  "tek olan yerleri derslik olarak yazın: aynı anda iki sınıf "
                                  "oraya konulmaz."),
                   QStringLiteral("Dersin adı"))
{
    auto *preset_row = new QHBoxLayout;
    preset = new QComboBox;
    // One entry for each school level in SETS, in SETS's order; _preset later finds the names by
    // matching this text.
    for (const auto &[level, names] : SETS)
        preset->addItem(level);
    // This selects the level only when an entry with exactly this text exists; otherwise the combo
    // stays on its first entry.
    preset->setCurrentText(QStringLiteral("Ortaokul"));
    preset_row->addWidget(preset, 1);
    preset_row->addWidget(button(QStringLiteral("Hazır dersleri ekle"), {}, [this] { _preset(); }));
    left->addLayout(preset_row);

    auto *form = new QFormLayout;
    form->setVerticalSpacing(8);
    name = new QLineEdit;
    short_name = new QLineEdit;
    short_name->setMaximumWidth(110);
    color = button(QStringLiteral("Renk seç"), {}, [this] { _color(); });
    morning = new QCheckBox(QStringLiteral("Zor ders: mümkünse sabah saatlerine konulsun"));
    form->addRow(QStringLiteral("Dersin adı"), name);
    form->addRow(QStringLiteral("Kısa adı"), short_name);
    form->addRow(QStringLiteral("Rengi"), color);
    form->addRow(new QLabel, morning);
    right->addLayout(form);
    // textEdited fires only for the user's typing, not for setText. The checkbox's toggled does
    // fire on setChecked, which is why show_current raises _loading.
    connect(name, &QLineEdit::textEdited, this, &SubjectsPage::_save);
    connect(short_name, &QLineEdit::textEdited, this, &SubjectsPage::_save);
    connect(morning, &QCheckBox::toggled, this, &SubjectsPage::_save);

    auto *delete_row = new QHBoxLayout;
    delete_row->addStretch(1);
    delete_row->addWidget(
        button(QStringLiteral("Dersi sil"), QStringLiteral("danger"), [this] { _delete(); }));
    right->addLayout(delete_row);

    auto *rule = new QFrame;
    rule->setFrameShape(QFrame::HLine);
    rule->setStyleSheet(QStringLiteral("color:#E1E6EF"));
    right->addWidget(rule);
    right->addWidget(
        label(QStringLiteral("Derslikler (isteğe bağlı)"), QStringLiteral("cardtitle")));

    auto *room_row = new QHBoxLayout;
    room_edit = new QLineEdit;
    room_edit->setPlaceholderText(QStringLiteral("Spor salonu, Fen laboratuvarı..."));
    connect(room_edit, &QLineEdit::returnPressed, this, &SubjectsPage::_add_room);
    room_row->addWidget(room_edit, 1);
    room_row->addWidget(button(QStringLiteral("Ekle"), {}, [this] { _add_room(); }));
    room_row->addWidget(button(QStringLiteral("Seçili dersliği sil"), QStringLiteral("danger"),
                               [this] { _del_room(); }));
    right->addLayout(room_row);
    rooms = new QListWidget;
    right->addWidget(rooms, 1);
}

void SubjectsPage::refresh()
{
    DataListPage::refresh();
    // Set after the base refresh, so the card that also holds the rooms is usable with no subject
    // selected.
    right_card->setEnabled(true);
    rooms->clear();
    // Hours are summed once for the whole list. Each row then shows the hours placed in its room,
    // for example "Spor salonu   (12 saat)".
    const HourSums hours = pr->hour_sums();
    for (const Room &r : pr->rooms) {
        auto *item = new QListWidgetItem(
            r.name + QStringLiteral("   (%1 saat)").arg(hours.room_hours(r.id)));
        // The row remembers its room by id, never by position or pointer.
        item->setData(Qt::UserRole, r.id);
        rooms->addItem(item);
    }
}

void SubjectsPage::add_names(const QString &text)
{
    // Each new name becomes a subject with the morning wish already set when the name is listed in
    // MORNING.
    add_new_names(
        text, [this](const QString &name) { pr->add_subject(name, {}, MORNING.contains(name)); });
}

void SubjectsPage::show_current()
{
    _loading = true;
    // The rooms below the subject stay usable without a subject.
    right_card->setEnabled(true);
    const Subject *s = current();
    // Only the subject's own fields depend on a selection; the room widgets are left as they are.
    for (QWidget *w : {static_cast<QWidget *>(name), static_cast<QWidget *>(short_name),
                       static_cast<QWidget *>(color), static_cast<QWidget *>(morning)})
        w->setEnabled(s != nullptr);
    name->setText(s ? s->name : QString());
    short_name->setText(s ? s->short_name : QString());
    morning->setChecked(s && s->morning);
    color->setStyleSheet(s ? QStringLiteral("background:") + s->color : QString());
    _loading = false;
}

void SubjectsPage::_save()
{
    Subject *s = current();
    if (_loading || !s)
        return;
    // Computed before s->name is overwritten: following_short needs the stored name and short to
    // tell whether the short still follows the name or is the user's own.
    s->short_name = following_short(s->name, s->short_name, name->text(),
                                    short_name->text(), make_short);
    // Only a followed short changes the field; rewriting it as typed would move the cursor.
    if (short_name->text() != s->short_name)
        short_name->setText(s->short_name);
    s->name = name->text();
    s->morning = morning->isChecked();
    refresh_line();
    emit edited();
}

void SubjectsPage::_color()
{
    if (!current())
        return;
    // Opens on the subject's current colour. A cancelled dialog gives an invalid colour, which the
    // check below turns into no change.
    const QColor chosen =
        QColorDialog::getColor(QColor(current()->color), this, QStringLiteral("Dersin rengi"));
    // The dialog ran an event loop: look the subject up again.
    Subject *s = current();
    if (!chosen.isValid() || !s)
        return;
    s->color = chosen.name();
    color->setStyleSheet(QStringLiteral("background:") + s->color);
    emit edited();
}

void SubjectsPage::_preset()
{
    QStringList names;
    for (const auto &[level, list] : SETS)
        if (level == preset->currentText())
            names = list;
    QStringList plain;
    QStringList with_comma;
    for (const QString &n : names)
        (n.contains(QLatin1Char(',')) ? with_comma : plain).append(n);
    add_names(plain.join(QLatin1Char(',')));
    // A name holding a comma would be split by add_names: it is added whole, after the rest.
    for (const QString &n : with_comma) {
        bool taken = false;
        // Compared by exact name against every subject, including those the comma-free batch has
        // just added.
        for (const Subject &s : pr->subjects)
            taken = taken || s.name == n;
        if (!taken)
            pr->add_subject(n);
    }
    refresh();
    emit edited();
}

void SubjectsPage::_delete()
{
    // Confirmation and removal are left to the base's delete_current, with Project::remove_subject
    // given as the removal.
    delete_current(QStringLiteral("Dersi sil"),
                   QStringLiteral(" ve sınıflara verilmiş bu ders silinsin mi?"),
                   &Project::remove_subject);
}

void SubjectsPage::_add_room()
{
    // Trimming makes a name of spaces alone count as empty. No existing room is compared here.
    const QString text = room_edit->text().trimmed();
    if (text.isEmpty())
        return;
    pr->add_room(text);
    room_edit->clear();
    refresh();
    emit edited();
}

void SubjectsPage::_del_room()
{
    const QListWidgetItem *item = rooms->currentItem();
    if (!item)
        return;
    // The row's id is looked up again. A null result means no room with that id is left in the
    // project, and nothing is removed.
    const Room *r = pr->room(item->data(Qt::UserRole).toInt());
    if (!r)
        return;
    pr->remove_room(*r);
    refresh();
    emit edited();
}

} // namespace ruriduziz
