/*
 * Builds the school page, which holds the texts the printouts carry, seven day boxes, spin boxes
 * for the daily periods and their timing, and a label with each period's clock time. Each widget's
 * change signal goes to _save, which writes every field back into pr->school, calls normalize,
 * redraws the times and emits edited. refresh loads the widgets from the school while _loading is
 * set, so the signals its setters raise write nothing back, and then draws the times once.
 */
#include "ruriduziz/gui/pages/school_page.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <algorithm>

namespace ruriduziz {

SchoolPage::SchoolPage(Project *pr)
    : Page(pr, QStringLiteral("Okul bilgileri"),
           QStringLiteral("Çıktılarda görünecek bilgiler ve okulun haftalık düzeni."))
{
    auto *row = new QHBoxLayout;
    row->setSpacing(14);
    root->addLayout(row);
    root->addStretch(1);

    auto [left_card, left] = card();
    row->addWidget(left_card, 1);
    auto [right_card, right] = card();
    row->addWidget(right_card, 1);

    // Connected to textEdited, which Qt emits only for user edits, so setText in refresh does not
    // save; only typing does.
    auto text_field = [this](const QString &placeholder = {}) {
        auto *edit = new QLineEdit;
        edit->setPlaceholderText(placeholder);
        connect(edit, &QLineEdit::textEdited, this, &SchoolPage::_save);
        return edit;
    };

    left->addWidget(label(QStringLiteral("Okul"), QStringLiteral("cardtitle")));
    auto *school_form = new QFormLayout;
    school_form->setVerticalSpacing(9);
    name = text_field();
    // Placeholders are only hints: an empty field saves empty text, except the start field.
    year = text_field(QStringLiteral("2026-2027"));
    principal = text_field();
    date = text_field(QStringLiteral("15.09.2026"));
    school_form->addRow(QStringLiteral("Okulun adı"), name);
    school_form->addRow(QStringLiteral("Eğitim öğretim yılı"), year);
    school_form->addRow(QStringLiteral("Okul müdürü"), principal);
    school_form->addRow(QStringLiteral("Uygulama tarihi"), date);
    left->addLayout(school_form);

    left->addWidget(
        label(QStringLiteral("Dersler hangi günler yapılıyor?"), QStringLiteral("cardtitle")));
    auto *days_grid = new QGridLayout;
    // Seven boxes, four to a row: i / 4 and i % 4 put day 5 at row 1, column 1.
    for (int i = 0; i < 7; ++i) {
        day_boxes[std::size_t(i)] = new QCheckBox(DAY_NAMES[i]);
        connect(day_boxes[std::size_t(i)], &QCheckBox::toggled, this, &SchoolPage::_save);
        days_grid->addWidget(day_boxes[std::size_t(i)], i / 4, i % 4);
    }
    left->addLayout(days_grid);
    left->addStretch(1);

    right->addWidget(label(QStringLiteral("Ders saatleri"), QStringLiteral("cardtitle")));
    auto *hours_form = new QFormLayout;
    hours_form->setVerticalSpacing(9);
    periods = _spin(1, MAX_PERIODS);
    start = text_field(QStringLiteral("08:30"));
    start->setMaximumWidth(90);
    lesson = _spin(10, 120, QStringLiteral(" dk"));
    brk = _spin(0, 60, QStringLiteral(" dk"));
    // A value of 0 is the minimum, so the box shows "Yok" in place of 0.
    lunch_after = _spin(0, MAX_PERIODS);
    lunch_after->setSpecialValueText(QStringLiteral("Yok"));
    lunch = _spin(0, 120, QStringLiteral(" dk"));
    hours_form->addRow(QStringLiteral("Günde en çok kaç ders?"), periods);
    hours_form->addRow(QStringLiteral("İlk ders başlangıcı"), start);
    hours_form->addRow(QStringLiteral("Ders süresi"), lesson);
    hours_form->addRow(QStringLiteral("Teneffüs"), brk);
    hours_form->addRow(QStringLiteral("Öğle arası kaçıncı dersten sonra?"), lunch_after);
    hours_form->addRow(QStringLiteral("Öğle arası süresi"), lunch);
    right->addLayout(hours_form);
    times = label({}, QStringLiteral("hint"));
    // Rich text, because _show_times builds bold numbers and line breaks.
    times->setTextFormat(Qt::RichText);
    right->addWidget(times);
    right->addStretch(1);
}

QSpinBox *SchoolPage::_spin(int lo, int hi, const QString &suffix)
{
    auto *box = new QSpinBox;
    box->setRange(lo, hi);
    box->setSuffix(suffix);
    box->setMaximumWidth(110);
    // Every change of the week runs normalize, which drops placements for good: a number
    // typed digit by digit counts once, when typing ends, so "10" never passes through 1.
    box->setKeyboardTracking(false);
    connect(box, &QSpinBox::valueChanged, this, &SchoolPage::_save);
    return box;
}

void SchoolPage::refresh()
{
    // Without this flag, each setChecked and setValue below would run _save halfway through
    // loading and write widgets not loaded yet back into the school, then normalize.
    _loading = true;
    const School &s = pr->school;
    name->setText(s.name);
    year->setText(s.year);
    principal->setText(s.principal);
    date->setText(s.start_date);
    // A box is on when its index is found in s.days.
    for (int i = 0; i < 7; ++i)
        day_boxes[std::size_t(i)]->setChecked(std::find(s.days.begin(), s.days.end(), i) !=
                                              s.days.end());
    periods->setValue(s.periods);
    start->setText(s.start);
    lesson->setValue(s.lesson_min);
    brk->setValue(s.break_min);
    lunch_after->setValue(s.lunch_after);
    lunch->setValue(s.lunch_min);
    _loading = false;
    _show_times();
}

void SchoolPage::_show_times()
{
    const QStringList t = pr->school.times();
    QStringList entries;
    // The periods are numbered from 1, and a break follows every even one, so two go on a line:
    // "1. 08:30   2. 09:20<br>".
    for (int n = 1; n <= t.size(); ++n) {
        QString entry = QStringLiteral("<b>%1.</b> %2").arg(n).arg(t[n - 1]);
        if (n % 2 == 0)
            entry += QStringLiteral("<br>");
        entries.append(entry);
    }
    times->setText(entries.join(QStringLiteral("   ")));
}

void SchoolPage::_save()
{
    if (_loading)
        return;
    School &s = pr->school;
    s.name = name->text();
    s.year = year->text();
    s.principal = principal->text();
    s.start_date = date->text();
    // days is rebuilt from the boxes in index order, so it comes out ascending with no repeats.
    s.days.clear();
    for (int i = 0; i < 7; ++i)
        if (day_boxes[std::size_t(i)]->isChecked())
            s.days.push_back(i);
    s.periods = periods->value();
    // An emptied start field saves "08:30", while the field itself stays empty until the next
    // refresh.
    s.start = start->text().isEmpty() ? QStringLiteral("08:30") : start->text();
    s.lesson_min = lesson->value();
    s.break_min = brk->value();
    s.lunch_after = lunch_after->value();
    s.lunch_min = lunch->value();
    // normalize runs only after the whole record is written, so the placements are checked against
    // the complete new week.
    pr->normalize();
    _show_times();
    emit edited();
}

} // namespace ruriduziz
