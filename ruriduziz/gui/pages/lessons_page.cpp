#include "ruriduziz/gui/pages/lessons_page.h"

#include "ruriduziz/gui/common/prompter.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace ruriduziz {

const QStringList LessonsPage::COLS = {QStringLiteral("Ders"),
                                       QStringLiteral("Öğretmen"),
                                       QStringLiteral("2. öğretmen"),
                                       QStringLiteral("Saat"),
                                       QStringLiteral("Bölünme"),
                                       QStringLiteral("Derslik"),
                                       QString()};

namespace {

// "Saat", "Bölünme", "Derslik" and the delete buttons.
constexpr int FIXED_WIDTHS[] = {70, 95, 130, 44};
// The narrowest a choice column gets before the table scrolls sideways: about ten letters.
constexpr int CHOICE_FLOOR = 110;

// The subjects a class has a lesson of.
QSet<int> subjects_of(const Project &pr, int class_id)
{
    QSet<int> out;
    for (const Lesson &ls : pr.lessons)
        if (ls.class_id == class_id)
            out.insert(ls.subject_id);
    return out;
}

} // namespace

LessonsPage::LessonsPage(Project *pr)
    : Page(pr, QStringLiteral("Ders dağıtımı"),
           QStringLiteral("Soldan sınıfı seçin; bu sınıfın derslerini, öğretmenlerini ve "
                          "haftalık saatlerini yazın."))
{
    auto *body = new QHBoxLayout;
    body->setSpacing(14);
    root->addLayout(body, 1);

    auto [left, left_layout] = card();
    left->setFixedWidth(220);
    left_layout->addWidget(label(QStringLiteral("Sınıflar"), QStringLiteral("cardtitle")));
    classes = new QListWidget;
    connect(classes, &QListWidget::currentRowChanged, this, [this] { _show(); });
    left_layout->addWidget(classes, 1);
    body->addWidget(left);

    auto [right, right_layout] = card();
    body->addWidget(right, 1);

    auto *top = new QHBoxLayout;
    state = label({}, QStringLiteral("cardtitle"));
    // The line starts with a class name as the user typed it.
    state->setTextFormat(Qt::PlainText);
    top->addWidget(state, 1);
    top->addWidget(
        button(QStringLiteral("+ Ders ekle"), QStringLiteral("primary"), [this] { _add(); }));
    top->addWidget(button(QStringLiteral("Başka sınıftan kopyala..."), {}, [this] { _copy(); }));
    right_layout->addLayout(top);

    subjects_ = new QStandardItemModel(this);
    teachers_ = new QStandardItemModel(this);
    rooms_ = new QStandardItemModel(this);
    table = new QTableWidget(0, int(COLS.size()));
    table->setHorizontalHeaderLabels(COLS);
    table->verticalHeader()->hide();
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setFocusPolicy(Qt::NoFocus);
    table->setShowGrid(false);
    // Every width is set by the page: the three choice columns share what the others leave
    // (see _fit_columns).
    QHeaderView *header = table->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Fixed);
    for (int col = 3; col < 7; ++col)
        header->resizeSection(col, FIXED_WIDTHS[col - 3]);
    table->viewport()->installEventFilter(this);
    table->verticalHeader()->setDefaultSectionSize(42);
    right_layout->addWidget(table, 1);

    right_layout->addWidget(
        label(QStringLiteral("Bölünme, dersin haftaya nasıl dağılacağıdır: 5 saatlik ders için "
                             "2+2+1, iki saat art arda, iki saat art arda, bir saat tek demektir."),
              QStringLiteral("hint")));
}

void LessonsPage::refresh()
{
    const int row = classes->currentRow();
    {
        // The list changes quietly; the table is rebuilt once below.
        const QSignalBlocker blocker(classes);
        classes->clear();
        const HourSums hours = pr->hour_sums();
        for (const SchoolClass &c : pr->classes) {
            auto *item = new QListWidgetItem(_line(c, hours.class_hours(c.id)));
            item->setData(Qt::UserRole, c.id);
            classes->addItem(item);
        }
        const int n = classes->count();
        if (n > 0)
            classes->setCurrentRow(std::max(0, std::min(row, n - 1)));
    }
    // Coming back to the step shows the class from its top, as another class would be.
    shown_class_ = 0;
    _show();
}

void LessonsPage::use_project(Project *project)
{
    // A lesson id of the old project may name another lesson in the new one: the rows are
    // bound to nothing before `pr` changes. Hours still being typed in a row then reach no
    // lesson when its spin box loses the focus.
    row_lessons_.clear();
    for (int row = 0; row < table->rowCount(); ++row)
        table->setRowHidden(row, true);
    if (QWidget *focus = QApplication::focusWidget(); focus && table->isAncestorOf(focus))
        focus->clearFocus();
    shown_class_ = 0;
    Page::use_project(project);
}

QString LessonsPage::_line(const SchoolClass &c, int hours) const
{
    // One substitution for the name and the numbers together: a "%1" typed into the name stays
    // as typed.
    return QStringLiteral("%1    %2 / %3")
        .arg(c.name, QString::number(hours), QString::number(pr->open_slots(c.closed)));
}

SchoolClass *LessonsPage::_current() const
{
    const QListWidgetItem *item = classes->currentItem();
    return item ? pr->school_class(item->data(Qt::UserRole).toInt()) : nullptr;
}

void LessonsPage::_update_state()
{
    const SchoolClass *c = _current();
    if (!c) {
        state->setText(QStringLiteral("Önce sınıf ekleyin."));
        // No verdict colour left over from the class shown before.
        state->setStyleSheet({});
        _fit_columns();
        return;
    }
    const int h = pr->class_hours(c->id);
    const int open = pr->open_slots(c->closed);
    state->setText(QStringLiteral("%1: haftada %2 saat ders yazıldı, açık saat %3")
                       .arg(c->name, QString::number(h), QString::number(open)));
    state->setStyleSheet(h > open    ? QStringLiteral("color:#B91C1C")
                         : h == open ? QStringLiteral("color:#15803D")
                                     : QString());
    classes->currentItem()->setText(_line(*c, h));
    _fit_columns();
}

void LessonsPage::_fit_columns()
{
    // In 64 bits: a name of a million letters measures millions of pixels, and the shares
    // below multiply such a measure by the table's width.
    QHeaderView *header = table->horizontalHeader();
    const int rows = int(row_lessons_.size());
    qint64 need[3] = {};
    for (int col = 0; col < 3; ++col) {
        QStyleOptionHeader head;
        head.initFrom(header);
        head.text = COLS[col];
        need[col] = header->style()
                        ->sizeFromContents(QStyle::CT_HeaderSection, &head, QSize(), header)
                        .width();
        for (int row = 0; row < rows; ++row)
            if (auto *c = qobject_cast<ChoiceBox *>(table->cellWidget(row, col)))
                need[col] = std::max(need[col], c->need());
    }
    qint64 fixed = 0;
    for (const int w : FIXED_WIDTHS)
        fixed += w;
    const qint64 free = std::max<qint64>(0, table->viewport()->width() - fixed);
    const qint64 total = need[0] + need[1] + need[2];
    qint64 before = 0; // the need of the columns left of `col`
    for (int col = 0; col < 3; ++col) {
        qint64 w;
        if (free >= total) {
            const qint64 extra = free - total;
            w = need[col] + extra * (col + 1) / 3 - extra * col / 3;
        } else {
            // Short of room every column gives up the same share of its measure, so the
            // teachers' long entries keep the most; the texts end in "…" (ChoiceBox). Below
            // CHOICE_FLOOR the table scrolls sideways instead.
            const qint64 share = free * (before + need[col]) / total - free * before / total;
            w = std::max(share, std::min<qint64>(need[col], CHOICE_FLOOR));
        }
        before += need[col];
        header->resizeSection(col, int(w)); // at most the viewport's width or CHOICE_FLOOR
    }
}

bool LessonsPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && watched == table->viewport())
        _fit_columns();
    // A wheel turned over a row's box is the user scrolling the table, not choosing another
    // teacher or other hours: the box takes the wheel only once it has the focus.
    if (event->type() == QEvent::Wheel && watched != table->viewport()) {
        auto *box = qobject_cast<QWidget *>(watched);
        if (box && !box->hasFocus()) {
            QCoreApplication::sendEvent(table->viewport(), event);
            event->accept();
            return true;
        }
    }
    return Page::eventFilter(watched, event);
}

void LessonsPage::_add()
{
    const SchoolClass *c = _current();
    if (!c)
        return;
    if (pr->subjects.empty()) {
        inform(this, QStringLiteral("Ders yok"),
               QStringLiteral("Önce \"Dersler ve derslikler\" adımında ders ekleyin."));
        return;
    }
    const QSet<int> has = subjects_of(*pr, c->id);
    int sid = pr->subjects.front().id;
    for (const Subject &s : pr->subjects)
        if (!has.contains(s.id)) {
            sid = s.id;
            break;
        }
    Lesson &ls = pr->add_lesson(c->id, sid, {}, 2);
    _suggest_teacher(ls);
    _show();
    _changed();
    table->scrollToBottom();
}

void LessonsPage::_copy()
{
    const SchoolClass *current = _current();
    if (!current || pr->classes.size() < 2)
        return;
    // Ids, not records: nothing read through a pointer taken before the dialog's own event loop.
    const int class_id = current->id;

    QDialog dlg(this);
    dlg.setWindowTitle(QStringLiteral("Başka sınıftan kopyala"));
    dlg.resize(380, 200);
    auto *layout = new QVBoxLayout(&dlg);
    QLabel *hint = label(QStringLiteral("Seçtiğiniz sınıfın dersleri ") + current->name +
                             QStringLiteral(" sınıfına eklenir. Bu sınıfta zaten olan dersler "
                                            "değişmez."),
                         QStringLiteral("hint"));
    hint->setTextFormat(Qt::PlainText);
    layout->addWidget(hint);
    auto *src = new QComboBox;
    for (const SchoolClass &c : pr->classes)
        if (c.id != class_id)
            src->addItem(c.name, c.id);
    layout->addWidget(src);
    auto *keep = new QCheckBox(QStringLiteral("Öğretmenleri de kopyala"));
    layout->addWidget(keep);
    auto *box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    box->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Kopyala"));
    box->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Vazgeç"));
    connect(box, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    layout->addWidget(box);

    if (dlg.exec() != QDialog::Accepted || !pr->school_class(class_id))
        return;

    const QSet<int> has = subjects_of(*pr, class_id);
    const int source_id = src->currentData().toInt();
    // Copies taken before anything is appended: the lessons added below are not visited, and
    // nothing refers into the list while it grows.
    std::vector<Lesson> source;
    for (const Lesson &ls : pr->lessons)
        if (ls.class_id == source_id)
            source.push_back(ls);
    for (const Lesson &s : source) {
        if (has.contains(s.subject_id))
            continue;
        Lesson &ls = pr->add_lesson(class_id, s.subject_id,
                                    keep->isChecked() ? s.teacher_ids : std::vector<int>{}, s.hours,
                                    s.split, s.room_id);
        if (ls.teacher_ids.empty())
            _suggest_teacher(ls);
    }
    _show();
    _changed();
}

} // namespace ruriduziz
