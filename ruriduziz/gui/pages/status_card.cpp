/*
 * Makes the texts of the program page's status card and fills that card. status_text turns the
 * project's unplaced blocks and the board's Quality into coloured HTML lines, and unplaced_text
 * names one unplaced block for the list. ProgramPage::_update_status puts both on screen together
 * with the clash list. _pick_unplaced goes the other way: from a clicked row back to the class
 * tab, the class's week and that block selected on the grid.
 */
#include "ruriduziz/gui/pages/status_card.h"

#include "ruriduziz/gui/pages/program_page.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

namespace ruriduziz {

namespace {

QString colored(const QString &color, const QString &text)
{
    // Colour and text go in with one arg call, so a "%1" or "%2" inside the text is not replaced a
    // second time.
    return QStringLiteral("<span style='color:%1'>%2</span>").arg(color, text);
}

const QString GREEN = QStringLiteral("#15803D");
const QString RED = QStringLiteral("#B91C1C");
const QString AMBER = QStringLiteral("#B45309");

} // namespace

QString status_text(const Project &pr, const Quality &q)
{
    const auto un = pr.unplaced();
    // With no placements but blocks waiting, the card shows this single line.
    if (pr.placements.empty() && !un.empty())
        return QStringLiteral("Henüz program oluşturulmadı.");
    // Sums each unplaced block's length from parts: blocks of 2 and 1 hours give "3 saat".
    int hours_left = 0;
    for (const auto &[ls, index] : un)
        hours_left += pr.parts(*ls)[std::size_t(index)];

    QStringList lines;
    lines << (un.empty()
                  ? colored(GREEN, QStringLiteral("<b>✓ Bütün dersler yerleşti</b>"))
                  : colored(RED, QStringLiteral("<b>%1 saat ders yerleşmedi</b>").arg(hours_left)));
    lines << (q.clashes.isEmpty()
                  ? colored(GREEN, QStringLiteral("✓ Çakışma yok"))
                  : colored(RED, QStringLiteral("<b>%1 çakışma var</b>").arg(q.clashes.size())));
    lines << (q.class_holes > 0
                  ? colored(AMBER, QStringLiteral("Sınıflarda %1 ara boşluk").arg(q.class_holes))
                  : colored(GREEN, QStringLiteral("✓ Sınıflarda boş saat yok")));
    // max(1, …) keeps a week with no teaching teacher from dividing by zero. For example, 7 gaps
    // over 2 teachers gives 3.5, shown with a decimal comma as "3,5".
    const double average = double(q.teacher_gaps) / std::max(1, q.teachers_with_lessons);
    lines << QStringLiteral("Öğretmen penceresi: toplam %1 (kişi başı %2)")
                 .arg(q.teacher_gaps)
                 .arg(QString::number(average, 'f', 1).replace(u'.', u','));
    // The last three lines appear only when their counts are above zero.
    if (q.same_day > 0)
        lines << colored(AMBER,
                         QStringLiteral("Aynı derse aynı gün %1 kez daha konuldu").arg(q.same_day));
    if (q.missing_free_days > 0)
        lines << colored(
            AMBER, QStringLiteral("Karşılanamayan boş gün isteği: %1").arg(q.missing_free_days));
    if (q.over_limit > 0)
        lines << colored(AMBER, QStringLiteral("Günlük sınırı aşan: %1 saat").arg(q.over_limit));
    return lines.join(QStringLiteral("<br>"));
}

QString unplaced_text(const Project &pr, const Lesson &ls, int index)
{
    // A class or subject that is not found is shown as "?".
    const SchoolClass *c = pr.school_class(ls.class_id);
    const Subject *s = pr.subject(ls.subject_id);
    // The names and the length go in together: a "%1" typed into a name stays as typed.
    return QStringLiteral("%1 · %2 (%3 saat)")
        .arg(c ? c->name : QStringLiteral("?"), s ? s->name : QStringLiteral("?"),
             QString::number(pr.parts(ls)[std::size_t(index)]));
}

void ProgramPage::_update_status()
{
    const auto un = pr->unplaced();
    left_list->clear();
    for (const auto &[ls, index] : un) {
        auto *row = new QListWidgetItem(unplaced_text(*pr, *ls, index), left_list);
        // The block is stored by ids as a QPoint (x the lesson id, y the block index), so the row
        // still names it after the board is rebuilt.
        row->setData(Qt::UserRole, QVariant::fromValue(QPoint(ls->id, index)));
    }
    left_label->setVisible(!un.empty());
    left_list->setVisible(!un.empty());

    const Quality q = board->quality();
    clash_list->clear();
    // At most 60 clash texts are listed, while the status line still gives the full count.
    clash_list->addItems(q.clashes.mid(0, 60));
    clash_list->setVisible(!q.clashes.isEmpty());
    status->setText(status_text(*pr, q));
}

void ProgramPage::_pick_unplaced(QListWidgetItem *item)
{
    // The row names its block by ids; a lesson gone since the list was filled is ignored.
    const QPoint block = item->data(Qt::UserRole).toPoint();
    const Lesson *ls = pr->lesson(block.x());
    if (!ls)
        return;
    const int lesson_id = ls->id;
    const int class_id = ls->class_id;
    // The tab buttons are checked by their text to match, and _set_kind refills the owner list
    // with classes.
    if (kind != QStringLiteral("c")) {
        for (QAbstractButton *b : tab_group->buttons())
            b->setChecked(b->text() == QStringLiteral("Sınıf"));
        _set_kind(QStringLiteral("c"));
    }
    // The owner row is taken as the class's index in pr->classes. If no class has that id, row
    // stays -1 and no row is selected.
    int row = -1;
    for (std::size_t i = 0; i < pr->classes.size(); ++i)
        if (pr->classes[i].id == class_id) {
            row = int(i);
            break;
        }
    owners->setCurrentRow(row);
    // The block is selected after the row change, which through currentRowChanged has already
    // shown the class's week.
    _select(lesson_id, block.y());
    msg->setText(QStringLiteral("Yeşil saatlerden birine tıklayarak dersi yerleştirin."));
}

} // namespace ruriduziz
