#include "ruriduziz/gui/app/main_window.h"

#include "ruriduziz/gui/common/folders.h"
#include "ruriduziz/gui/common/typed_value.h"
#include "ruriduziz/gui/pages/classes_page.h"
#include "ruriduziz/gui/pages/lessons_page.h"
#include "ruriduziz/gui/pages/page.h"
#include "ruriduziz/gui/pages/print_page.h"
#include "ruriduziz/gui/pages/program_page.h"
#include "ruriduziz/gui/pages/school_page.h"
#include "ruriduziz/gui/pages/subjects_page.h"
#include "ruriduziz/gui/pages/teachers_page.h"
#include "ruriduziz/gui/style/icon.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace ruriduziz {

const std::array<QString, 7> MainWindow::STEPS = {
    QStringLiteral("Okul bilgileri"),   QStringLiteral("Sınıflar"),
    QStringLiteral("Öğretmenler"),      QStringLiteral("Dersler ve derslikler"),
    QStringLiteral("Ders dağıtımı"),    QStringLiteral("Programı oluştur"),
    QStringLiteral("Yazdır ve kaydet"),
};

std::unique_ptr<Project> MainWindow::empty_project()
{
    auto pr = std::make_unique<Project>();
    pr->school.year = QStringLiteral("2026-2027");
    return pr;
}

MainWindow::MainWindow() : settings_(QStringLiteral("Tefra"), SETTINGS_NAME), pr_(empty_project())
{
    resize(1320, 820);
    setMinimumSize(1080, 660);
    setWindowIcon(app_icon());

    auto *central = new QWidget;
    auto *row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    setCentralWidget(central);
    _build_sidebar();
    row->addWidget(sidebar_);
    stack_ = new QStackedWidget;
    row->addWidget(stack_, 1);

    // The step pages, in step order.
    pages_[0] = new SchoolPage(pr_.get());
    pages_[1] = new ClassesPage(pr_.get());
    pages_[2] = new TeachersPage(pr_.get());
    pages_[3] = new SubjectsPage(pr_.get());
    pages_[4] = new LessonsPage(pr_.get());
    pages_[5] = program_ = new ProgramPage(pr_.get());
    pages_[6] = new PrintPage(pr_.get());

    for (Page *page : pages_) {
        // Below a page's own minimum (step 6 at the smallest window) the page scrolls
        // instead of having its week or its buttons cut off.
        auto *scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setWidget(page);
        scroll->viewport()->setAutoFillBackground(false);
        stack_->addWidget(scroll);
        connect(page, &Page::edited, this, &MainWindow::mark_dirty);
    }

    connect(program_, &ProgramPage::busy, this, &MainWindow::set_busy);

    auto *save_key = new QShortcut(QKeySequence::Save, this);
    connect(save_key, &QShortcut::activated, this, &MainWindow::save);

    _take_recovery_lock();
    timer_ = new QTimer(this);
    timer_->setInterval(30000);
    connect(timer_, &QTimer::timeout, this, &MainWindow::_autosave);
    timer_->start();

    go(0);
    _update_title();
    QTimer::singleShot(0, this, &MainWindow::_restore);
}

MainWindow::~MainWindow()
{
    // The pages hold pointers into the project: they go before it does.
    delete takeCentralWidget();
}

void MainWindow::_build_sidebar()
{
    sidebar_ = new QWidget;
    sidebar_->setObjectName(QStringLiteral("sidebar"));
    sidebar_->setFixedWidth(232);
    // The style sheet paints the sidebar's background only on a widget that asks for it.
    sidebar_->setAttribute(Qt::WA_StyledBackground);
    auto *col = new QVBoxLayout(sidebar_);
    col->setContentsMargins(14, 18, 14, 14);
    col->setSpacing(4);

    auto *brand = new QLabel(APP_TITLE);
    brand->setObjectName(QStringLiteral("brand"));
    // Wider fonts than the one the sheet asks for would cut the name off at the fixed width.
    brand->setWordWrap(true);
    col->addWidget(brand);
    auto *sub = new QLabel(QStringLiteral("Ücretsiz · tefra.example"));
    sub->setObjectName(QStringLiteral("brandsub"));
    col->addWidget(sub);
    school_label_ = new QLabel;
    school_label_->setObjectName(QStringLiteral("schoolname"));
    school_label_->setWordWrap(true);
    // A school's name is typed by the user: shown as typed, never as markup.
    school_label_->setTextFormat(Qt::PlainText);
    col->addWidget(school_label_);
    col->addSpacing(10);

    group_ = new QButtonGroup(this);
    for (int i = 0; i < int(STEPS.size()); ++i) {
        auto *b = new QPushButton(QStringLiteral("%1.  %2").arg(i + 1).arg(STEPS[i]));
        b->setObjectName(QStringLiteral("step"));
        b->setCheckable(true);
        group_->addButton(b);
        connect(b, &QPushButton::clicked, this, [this, i] { go(i); });
        col->addWidget(b);
        step_buttons_[i] = b;
    }
    col->addStretch(1);
    _fit_sidebar();

    const auto side = [&](const QString &text, void (MainWindow::*slot)()) {
        auto *b = new QPushButton(text);
        b->setObjectName(QStringLiteral("side"));
        connect(b, &QPushButton::clicked, this, slot);
        col->addWidget(b);
    };
    side(QStringLiteral("Örnek okulu aç"), &MainWindow::open_sample);
    side(QStringLiteral("Yeni okul"), &MainWindow::new_school);
    side(QStringLiteral("Aç..."), &MainWindow::open);
    auto *save_button = new QPushButton(QStringLiteral("Kaydet"));
    save_button->setObjectName(QStringLiteral("side"));
    connect(save_button, &QPushButton::clicked, this, &MainWindow::save);
    col->addWidget(save_button);
}

void MainWindow::_fit_sidebar()
{
    // 232 pixels hold every step in the program's font or its stand-in, even the current
    // step's bold text. A machine that has neither draws some wider font: the sidebar then
    // grows as far as the widest step needs in bold, so that no step's name is cut off.
    int width = 232;
    const QMargins margins = sidebar_->layout()->contentsMargins();
    for (QPushButton *b : step_buttons_) {
        b->ensurePolished();
        QFont bold = b->font();
        bold.setWeight(QFont::DemiBold);
        const int padding = b->sizeHint().width() - b->fontMetrics().horizontalAdvance(b->text());
        width = std::max(width, QFontMetrics(bold).horizontalAdvance(b->text()) + padding +
                                    margins.left() + margins.right());
    }
    sidebar_->setFixedWidth(width);
}

int MainWindow::current_step() const
{
    return stack_->currentIndex();
}

void MainWindow::go(int i)
{
    if (i < 0 || i >= int(pages_.size()))
        return;
    // A number still being typed belongs to the page being left.
    take_typed_value(this);
    step_buttons_[i]->setChecked(true);
    stack_->setCurrentIndex(i);
    pages_[i]->refresh();
}

bool MainWindow::is_busy() const
{
    return busy_ || program_->is_busy();
}

void MainWindow::set_busy(bool on)
{
    busy_ = on;
    sidebar_->setEnabled(!on);
}

void MainWindow::_update_title()
{
    const QString name =
        path_.isEmpty() ? QStringLiteral("Yeni okul") : QFileInfo(path_).completeBaseName();
    setWindowTitle(QStringLiteral("%1%2 - %3 %4")
                       .arg(dirty_ ? QStringLiteral("*") : QString(), name, APP_TITLE, VERSION));
    school_label_->setText(pr_->school.name);
}

void MainWindow::mark_dirty()
{
    dirty_ = true;
    _update_title();
}

void MainWindow::set_project(std::unique_ptr<Project> project, const QString &path, bool dirty)
{
    // A number still being typed belongs to the project being replaced, never to the new one.
    take_typed_value(this);
    // Every page lets go of the old project before it is destroyed, the hidden ones too; each
    // reloads when it is next shown.
    std::unique_ptr<Project> old = std::exchange(pr_, std::move(project));
    for (Page *page : pages_)
        page->use_project(pr_.get());
    old.reset();
    path_ = path;
    dirty_ = dirty;
    go(current_step());
    _update_title();
}

} // namespace ruriduziz
