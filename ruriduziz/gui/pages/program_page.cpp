#include "ruriduziz/gui/pages/program_page.h"

#include "ruriduziz/gui/common/prompter.h"
#include "ruriduziz/gui/grids/timetable_grid.h"
#include "ruriduziz/gui/pages/output_files.h"
#include "ruriduziz/output/output.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>

namespace ruriduziz {

ProgramPage::ProgramPage(Project *pr)
    : Page(pr, QStringLiteral("Programı oluştur"),
           QStringLiteral("Düğmeye basın, program dersleri çakışmasız yerleştirsin. Sonra "
                          "istediğiniz dersi fareyle başka saate taşıyabilirsiniz."))
{
    auto *bar = new QHBoxLayout;
    go =
        button(QStringLiteral("Programı oluştur"), QStringLiteral("primary"), [this] { _build(); });
    stop_btn = button(QStringLiteral("Durdur, buraya kadarını al"), {}, [this] { _stop(); });
    stop_btn->hide();
    speed = new QComboBox;
    speed->addItem(QStringLiteral("Hızlı (15 sn)"), 15);
    speed->addItem(QStringLiteral("Normal (40 sn)"), 40);
    speed->addItem(QStringLiteral("Özenli (2 dk)"), 120);
    speed->setCurrentIndex(1);
    gaps = new QCheckBox(QStringLiteral("Öğretmenlerin pencere saatlerini azalt"));
    gaps->setChecked(true);
    morn = new QCheckBox(QStringLiteral("Zor dersler sabaha"));
    morn->setChecked(true);
    undo_btn = button(QStringLiteral("Geri al"), {}, [this] { undo(); });
    bar->addWidget(go);
    bar->addWidget(stop_btn);
    bar->addWidget(new QLabel(QStringLiteral("Çalışma süresi:")));
    bar->addWidget(speed);
    bar->addWidget(gaps);
    bar->addWidget(morn);
    bar->addStretch(1);
    bar->addWidget(undo_btn);
    root->addLayout(bar);

    progress = new QProgressBar;
    progress->setRange(0, 1000);
    progress->setTextVisible(false);
    progress->setFixedHeight(10);
    progress->hide();
    root->addWidget(progress);

    auto *body = new QHBoxLayout;
    body->setSpacing(12);

    auto [left_card, left] = card();
    // 182 pixels wide, or as wide as the three tabs need where the system's font is wider than
    // the one the page was drawn for: a tab reading "ğretme" helps nobody. The owner list takes
    // the card's width and elides a long name rather than scrolling sideways.
    left_card->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto *tabs = new QHBoxLayout;
    tabs->setSpacing(4);
    tab_group = new QButtonGroup(this);
    tab_group->setExclusive(true);
    const std::pair<QString, QString> kinds[] = {{QStringLiteral("Sınıf"), QStringLiteral("c")},
                                                 {QStringLiteral("Öğretmen"), QStringLiteral("t")},
                                                 {QStringLiteral("Derslik"), QStringLiteral("r")}};
    for (const auto &[text, k] : kinds) {
        auto *tab = new QPushButton(text);
        tab->setObjectName(QStringLiteral("tab"));
        tab->setStyleSheet(QStringLiteral("padding:5px 4px; font-size:9pt"));
        tab->setCheckable(true);
        // The tab that is on is drawn bold: it gets the room for that from the start.
        QFont bold = tab->font();
        bold.setPointSizeF(9);
        bold.setBold(true);
        tab->setMinimumWidth(QFontMetrics(bold).horizontalAdvance(text) + 12);
        tab->setChecked(k == kind);
        tab_group->addButton(tab);
        tabs->addWidget(tab);
        connect(tab, &QPushButton::clicked, this, [this, k = k] { _set_kind(k); });
    }
    left->addLayout(tabs);
    owners = new QListWidget;
    owners->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    owners->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    left->addWidget(owners, 1);
    // Also the least width: where the page is squeezed, the tabs must not be.
    left_card->setMinimumWidth(std::max(182, left_card->minimumSizeHint().width()));
    body->addWidget(left_card);

    auto [middle_card, middle] = card();
    auto *head = new QHBoxLayout;
    owner_label = label({}, QStringLiteral("cardtitle"));
    owner_label->setTextFormat(Qt::PlainText);
    head->addWidget(owner_label, 1);
    head->addWidget(button(QStringLiteral("Bu programı PDF yap"), {}, [this] { _pdf_one(); }));
    middle->addLayout(head);
    grid = new TimetableGrid;
    middle->addWidget(grid, 1);
    msg = label(QStringLiteral("Bir derse tıklayın ya da sürükleyin. Sağ tık: kilitle, "
                               "programdan çıkar."),
                QStringLiteral("hint"));
    msg->setTextFormat(Qt::PlainText);
    middle->addWidget(msg);
    body->addWidget(middle_card, 1);

    auto [right_card, right] = card();
    right_card->setFixedWidth(226);
    right->addWidget(label(QStringLiteral("Programın durumu"), QStringLiteral("cardtitle")));
    status = new QLabel;
    status->setWordWrap(true);
    right->addWidget(status);
    left_label = label(QStringLiteral("Yerleşemeyen dersler"), QStringLiteral("cardtitle"));
    right->addWidget(left_label);
    left_list = new QListWidget;
    // "5-A · Beden Eğitimi (2 saat)" is wider than the card: wrapped, like the clash texts.
    left_list->setWordWrap(true);
    left_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    left_list->setResizeMode(QListView::Adjust);
    left_list->setStyleSheet(QStringLiteral("QListWidget::item { padding: 6px 0px; }"));
    right->addWidget(left_list, 1);
    clash_list = new QListWidget;
    clash_list->setWordWrap(true);
    clash_list->setStyleSheet(QStringLiteral("color:#B91C1C"));
    right->addWidget(clash_list, 1);
    right->addStretch(0);
    body->addWidget(right_card);

    root->addLayout(body, 1);

    auto *undo_key = new QShortcut(QKeySequence::Undo, this);
    connect(undo_key, &QShortcut::activated, this, &ProgramPage::undo);
    connect(owners, &QListWidget::currentRowChanged, this, [this] { _show_owner(); });
    connect(grid, &TimetableGrid::moved, this, &ProgramPage::_moved);
    connect(grid, &TimetableGrid::message, this, &ProgramPage::_say);
    connect(grid, &TimetableGrid::lockToggled, this, &ProgramPage::_toggle_lock);
    connect(grid, &TimetableGrid::removeRequested, this, &ProgramPage::_remove);
    connect(left_list, &QListWidget::itemClicked, this, &ProgramPage::_pick_unplaced);
    _rebuild_board();
}

ProgramPage::~ProgramPage()
{
    // The worker's thread may still be solving: stop it and wait before its objects go, and
    // before the widgets its queued signals would reach.
    if (thread) {
        worker->cancel = true;
        thread->quit();
        thread->wait();
        delete worker;
        delete thread;
    }
}

void ProgramPage::_rebuild_board()
{
    try {
        board = std::make_unique<Board>(*pr);
    } catch (...) {
        // The grid must not keep reading a board of placements that may be gone.
        grid->clear();
        board.reset();
        throw;
    }
}

void ProgramPage::_select(int lesson_id, int index)
{
    grid->select(BlockId{lesson_id, index});
}

void ProgramPage::_clear_selection()
{
    grid->select(nullptr, 0);
}

void ProgramPage::use_project(Project *project)
{
    // The grid reads the board and the project's records: it lets go of them first.
    grid->clear();
    board.reset();
    undo_stack.clear();
    Page::use_project(project);
}

void ProgramPage::refresh()
{
    pr->normalize();
    _rebuild_board();
    // The status first: it is still right when a damaged lesson stops the week from showing.
    _update_status();
    _fill_owners();
}

void ProgramPage::_fill_owners()
{
    const int noted = owners->currentRow();
    {
        // The week is shown once, below, and not from inside the list's signal: a damaged
        // lesson's error then reaches the boundary without passing through Qt's signal code.
        const QSignalBlocker quiet(owners);
        owners->clear();
        for (const Owner &o : ruriduziz::owners(*pr, kind))
            owners->addItem(o.name());
        if (owners->count() > 0)
            owners->setCurrentRow(std::max(0, std::min(noted, owners->count() - 1)));
    }
    _show_owner();
}

void ProgramPage::_set_kind(const QString &k)
{
    kind = k;
    _clear_selection();
    owners->setCurrentRow(-1);
    _fill_owners();
}

std::optional<Owner> ProgramPage::_owner() const
{
    const int row = owners->currentRow();
    const auto records = ruriduziz::owners(*pr, kind);
    if (row >= 0 && row < int(records.size()))
        return records[std::size_t(row)];
    return std::nullopt;
}

void ProgramPage::_show_owner()
{
    if (!board)
        return;
    const auto item = _owner();
    try {
        owner_label->setText(item ? owner_title(kind, *item) + QStringLiteral("   ·   haftalık ") +
                                        QString::number(weekly_hours(*pr, kind, item->id())) +
                                        QStringLiteral(" saat")
                                  : QString());
        grid->show_owner(pr, board.get(), kind, item);
    } catch (...) {
        // A damaged lesson (its subject gone) cannot be shown. The grid keeps its old week on
        // a failure, and that week reads the board and placements just replaced: it lets go of
        // them before the error goes on to the window's boundary.
        owner_label->clear();
        grid->clear();
        throw;
    }
}

void ProgramPage::_say(const QString &text)
{
    if (!text.isEmpty())
        msg->setText(text);
}

void ProgramPage::_pdf_one()
{
    const auto item = _owner();
    if (!item)
        return;
    const QString path = prompter().save_file(
        this, QStringLiteral("PDF olarak kaydet"),
        proposed_file(item->name(), QStringLiteral("Ders programı"), QStringLiteral(".pdf")),
        QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    // The owner is looked up again: the dialog ran the event loop.
    const auto again = _owner();
    if (!again)
        return;
    write_and_open(this, path, [&](const QString &file) {
        write_pdf(file, *pr, {PdfPart::one(kind, *again)});
    });
}

} // namespace ruriduziz
