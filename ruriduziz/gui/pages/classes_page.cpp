/*
 * Builds the classes step on the shared list page. Names are typed or generated as levels ×
 * section letters, and each class gets a name field and a grid of closed hours bound to the
 * current class. Every change either goes through add_names, which skips existing names, or edits
 * the current class in place. Each change then refreshes the list and emits edited.
 */
#include "ruriduziz/gui/pages/classes_page.h"

#include "ruriduziz/gui/grids/closed_grid.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace ruriduziz {

namespace {

// Section i of a level takes letter i.
const QString SECTION_LETTERS = QStringLiteral("ABCÇDEFGHIİJKLMNOÖPRSŞTUÜ");

} // namespace

ClassesPage::ClassesPage(Project *pr)
    : DataListPage(pr, QStringLiteral("Sınıflar"),
                   QStringLiteral("Sınıf ve şubeleri ekleyin. Virgülle ayırarak birden çok "
                                  "yazabilirsiniz: 5-A, 5-B, 6-A"),
                   QStringLiteral("5-A, 5-B, 5-C"))
{
    // The generator's names go through the same duplicate check as typed ones.
    left->addWidget(
        button(QStringLiteral("Şubeleri otomatik oluştur..."), {}, [this] { _generate(); }));

    right->addWidget(label(QStringLiteral("Sınıfın adı"), QStringLiteral("cardtitle")));
    name = new QLineEdit;
    // textEdited fires only on user typing, so show_current's setText does not rename anything.
    connect(name, &QLineEdit::textEdited, this, &ClassesPage::_rename);
    right->addWidget(name);
    right->addWidget(
        label(QStringLiteral("Ders konulmayacak saatler"), QStringLiteral("cardtitle")));
    right->addWidget(label(QStringLiteral("Bu sınıfın dersi olmayan saatlere tıklayın. Gün ya da "
                                          "ders başlığına tıklamak bütün sütunu ya da satırı "
                                          "kapatır."),
                           QStringLiteral("hint")));
    grid = new ClosedGrid(pr);
    // Clicking hours in the grid changes the class's set directly, and the page only reports the
    // edit.
    connect(grid, &ClosedGrid::changed, this, &Page::edited);
    right->addWidget(grid, 1);
    auto *actions = new QHBoxLayout;
    actions->addWidget(button(QStringLiteral("Bu kapalı saatleri bütün sınıflara uygula"), {},
                              [this] { _apply_all(); }));
    actions->addStretch(1);
    actions->addWidget(
        button(QStringLiteral("Sınıfı sil"), QStringLiteral("danger"), [this] { _delete(); }));
    right->addLayout(actions);
}

void ClassesPage::use_project(Project *project)
{
    // The grid edits a set inside the old project: let it go before that project does.
    DataListPage::use_project(project);
    grid->bind(project, nullptr);
}

QString ClassesPage::line(const SchoolClass &c, const HourSums &hours) const
{
    return c.name + QStringLiteral("    (%1 saat)").arg(hours.class_hours(c.id));
}

void ClassesPage::add_names(const QString &text)
{
    // A name already used by a class, or typed twice, is added once or not at all.
    add_new_names(text, [this](const QString &name) { pr->add_class(name); });
}

void ClassesPage::show_current()
{
    SchoolClass *c = current();
    name->setText(c ? c->name : QString());
    // With no current class the grid is bound to no set and edits nothing.
    grid->bind(pr, c ? &c->closed : nullptr);
}

void ClassesPage::_rename(const QString &t)
{
    SchoolClass *c = current();
    if (!c)
        return;
    c->name = t;
    // Only the current list row is rewritten, so the selection and the name field keep their place
    // while typing.
    refresh_line();
    emit edited();
}

void ClassesPage::_generate()
{
    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Şubeleri oluştur"));
    auto *form = new QFormLayout(&dialog);
    auto *levels = new QLineEdit(QStringLiteral("5, 6, 7, 8"));
    auto *sections = new QSpinBox;
    // The upper bound equals the 25 letters of SECTION_LETTERS, so SECTION_LETTERS[i] never runs
    // past the string.
    sections->setRange(1, 25);
    sections->setValue(3);
    form->addRow(QStringLiteral("Sınıf seviyeleri"), levels);
    form->addRow(QStringLiteral("Her seviyede şube sayısı"), sections);
    form->addRow(dialog_buttons(&dialog, QStringLiteral("Oluştur")));
    if (dialog.exec() != QDialog::Accepted)
        return;

    QStringList names;
    // Example: "5, ,6" with 2 sections gives 5-A, 5-B, 6-A, 6-B. The blank piece is skipped.
    for (const QString &raw : levels->text().split(QLatin1Char(','))) {
        const QString level = raw.trimmed();
        if (level.isEmpty())
            continue;
        for (int i = 0; i < sections->value(); ++i)
            names.append(level + QLatin1Char('-') + SECTION_LETTERS[i]);
    }
    // Joined with commas so add_names splits them again and drops names that already exist.
    add_names(names.join(QLatin1Char(',')));
    refresh();
    emit edited();
}

void ClassesPage::_apply_all()
{
    const SchoolClass *c = current();
    if (!c)
        return;
    // Every class gets a copy of its own, so that a later change to one leaves the others.
    const CellSet closed = c->closed;
    // The current class is included, and it gets the same value it already had.
    for (SchoolClass &other : pr->classes)
        other.closed = closed;
    refresh();
    emit edited();
}

void ClassesPage::_delete()
{
    // The question shown is the class name followed by this text, and the record is removed with
    // Project::remove_class.
    delete_current(QStringLiteral("Sınıfı sil"),
                   QStringLiteral(" ve bu sınıfın bütün dersleri silinsin mi?"),
                   &Project::remove_class);
}

} // namespace ruriduziz
