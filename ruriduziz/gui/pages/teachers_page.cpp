/*
 * Runs the teachers page on the shared list-page base. It has a list whose rows show name, branch
 * and given hours, a form for the selected teacher, a grid of the hours the teacher cannot come,
 * and a dialog for pasting many teachers at once. Form edits write straight into the selected
 * Teacher, and _loading keeps show_current's filling from being saved back. The grid edits the
 * teacher's closed set itself and only passes its change on as edited.
 */
#include "ruriduziz/gui/pages/teachers_page.h"

#include "ruriduziz/gui/grids/closed_grid.h"
#include "ruriduziz/model/notation.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QVBoxLayout>

namespace ruriduziz {

TeachersPage::TeachersPage(Project *pr)
    : DataListPage(pr, QStringLiteral("Öğretmenler"),
                   QStringLiteral("Öğretmenleri ekleyin; okula gelemeyeceği saatleri "
                                  "işaretleyin."),
                   QStringLiteral("Ad Soyad"))
{
    // A row (name, branch, hours) is often wider than the list: it is shortened in the middle,
    // so that the hours at its end stay in sight.
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setTextElideMode(Qt::ElideMiddle);
    left->addWidget(
        button(QStringLiteral("Toplu ekle (listeden yapıştır)..."), {}, [this] { _bulk(); }));

    auto *form = new QFormLayout;
    form->setVerticalSpacing(8);
    name = new QLineEdit;
    branch = new QLineEdit;
    short_name = new QLineEdit;
    short_name->setMaximumWidth(90);
    max_day = new QSpinBox;
    // 0 shows as "Sınır yok", so a stored max_day of 0 means no daily limit; the top is
    // MAX_PERIODS.
    max_day->setRange(0, MAX_PERIODS);
    max_day->setSpecialValueText(QStringLiteral("Sınır yok"));
    max_day->setMaximumWidth(120);
    free = new QSpinBox;
    // 0 shows as "İstemiyor", meaning no free day is wished; at most six can be asked for.
    free->setRange(0, 6);
    free->setSpecialValueText(QStringLiteral("İstemiyor"));
    free->setMaximumWidth(120);
    form->addRow(QStringLiteral("Ad Soyad"), name);
    form->addRow(QStringLiteral("Branşı"), branch);
    form->addRow(QStringLiteral("Kısa adı (çarşaf liste için)"), short_name);
    form->addRow(QStringLiteral("Günde en çok kaç saat?"), max_day);
    form->addRow(QStringLiteral("Kaç gün boş olsun?"), free);
    right->addLayout(form);
    for (QLineEdit *edit : {name, branch, short_name})
        connect(edit, &QLineEdit::textEdited, this, &TeachersPage::_save);
    // Unlike textEdited, valueChanged also fires when show_current calls setValue, so _save relies
    // on _loading to ignore those calls.
    for (QSpinBox *box : {max_day, free})
        connect(box, &QSpinBox::valueChanged, this, &TeachersPage::_save);

    right->addWidget(label(QStringLiteral("Uygun olmadığı saatler"), QStringLiteral("cardtitle")));
    grid = new ClosedGrid(pr);
    // The grid changes the bound set in place, so there is nothing to copy here; the signal is
    // just passed on.
    connect(grid, &ClosedGrid::changed, this, &Page::edited);
    right->addWidget(grid, 1);

    auto *bottom = new QHBoxLayout;
    summary = label({}, QStringLiteral("hint"));
    bottom->addWidget(summary, 1);
    bottom->addWidget(
        button(QStringLiteral("Öğretmeni sil"), QStringLiteral("danger"), [this] { _delete(); }));
    right->addLayout(bottom);
}

void TeachersPage::use_project(Project *project)
{
    // The grid edits a set inside the old project: let it go before that project does.
    DataListPage::use_project(project);
    grid->bind(project, nullptr);
}

QString TeachersPage::line(const Teacher &t, const HourSums &hours) const
{
    QString text = t.name;
    if (!t.branch.isEmpty())
        text += QStringLiteral(" — ") + t.branch;
    // A teacher "Nurten Kaplan" with branch "Türkçe" and 18 hours reads "Nurten Kaplan — Türkçe
    // (18 saat)". Without a branch, the dash part is left out.
    return text + QStringLiteral("   (%1 saat)").arg(hours.teacher_hours(t.id));
}

void TeachersPage::add_names(const QString &text)
{
    // Unlike classes, two teachers may share a name: nothing is compared.
    for (const QString &name : split_names(text))
        pr->add_teacher(name);
}

void TeachersPage::show_current()
{
    _loading = true;
    Teacher *t = current();
    name->setText(t ? t->name : QString());
    branch->setText(t ? t->branch : QString());
    short_name->setText(t ? t->short_name : QString());
    max_day->setValue(t ? t->max_day : 0);
    free->setValue(t ? t->free_days : 0);
    // The grid gets a pointer into the selected teacher's closed set, or nullptr when none is
    // selected.
    grid->bind(pr, t ? &t->closed : nullptr);
    summary->setText(t ? QStringLiteral("Bu öğretmene toplam %1 saat ders verildi.")
                             .arg(pr->teacher_hours(t->id))
                       : QString());
    _loading = false;
}

void TeachersPage::_save()
{
    Teacher *t = current();
    if (_loading || !t)
        return;
    // Done before t->name is overwritten, since following_short needs the stored name to tell
    // whether the short still follows its initials.
    t->short_name = following_short(t->name, t->short_name, name->text(),
                                    short_name->text(), initials);
    // Only a followed short changes the field; rewriting it as typed would move the cursor.
    if (short_name->text() != t->short_name)
        short_name->setText(t->short_name);
    t->name = name->text();
    t->branch = branch->text();
    t->max_day = max_day->value();
    t->free_days = free->value();
    refresh_line();
    emit edited();
}

void TeachersPage::_bulk()
{
    // The dialog lives on the stack; the layout and widgets parented to it go with it when the
    // method returns.
    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Toplu öğretmen ekle"));
    dialog.resize(460, 380);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(label(QStringLiteral("Her satıra bir öğretmen yazın ya da Excel'den "
                                           "yapıştırın. Branşı da eklemek için ad ile branş "
                                           "arasına noktalı virgül koyun:  Nurten Kaplan; Türkçe"),
                            QStringLiteral("hint")));
    auto *box = new QPlainTextEdit;
    layout->addWidget(box, 1);
    layout->addWidget(dialog_buttons(&dialog, QStringLiteral("Ekle")));
    if (dialog.exec() != QDialog::Accepted)
        return;

    // Unlike add_names, this skips names already in the project and names met earlier in the
    // paste. Pasting the same list twice therefore adds nobody the second time.
    QSet<QString> have;
    for (const Teacher &t : pr->teachers)
        have.insert(t.name);
    for (QString line : box->toPlainText().split(QLatin1Char('\n'))) {
        // Lines copied from a Windows spreadsheet end in a carriage return.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Spreadsheet columns arrive separated by tabs, and turning them into ';' lets both forms
        // split alike. "Nurten Kaplan\tTürkçe" gives who "Nurten Kaplan" and what "Türkçe";
        // further columns are ignored.
        line.replace(QLatin1Char('\t'), QLatin1Char(';'));
        const QStringList pieces = line.split(QLatin1Char(';'));
        // split always returns at least one piece, so pieces[0] exists even for an empty line,
        // which the check below then skips.
        const QString who = pieces[0].trimmed();
        const QString what = pieces.size() >= 2 ? pieces[1].trimmed() : QString();
        if (who.isEmpty() || have.contains(who))
            continue;
        pr->add_teacher(who, what);
        have.insert(who);
    }
    refresh();
    emit edited();
}

void TeachersPage::_delete()
{
    // Confirmation and removal are left to the base's delete_current, with Project::remove_teacher
    // given as the removal.
    delete_current(QStringLiteral("Öğretmeni sil"),
                   QStringLiteral(" silinsin mi? Verdiği dersler öğretmensiz kalır."),
                   &Project::remove_teacher);
}

} // namespace ruriduziz
