/*
 * Builds the print step's card, which has one check box per PDF part, a colour box, two save
 * buttons and a note about lessons that have no place yet. The constructor pairs each part box
 * with its PdfPart in opts, in table order. _pdf collects the checked parts in that same order,
 * asks for a path, and hands the parts and the colour choice to pdf_writer through write_and_open.
 * _excel asks for a path and calls excel_writer. refresh only shows or hides the note, and neither
 * save path changes the project.
 */
#include "ruriduziz/gui/pages/print_page.h"

#include "ruriduziz/gui/common/prompter.h"
#include "ruriduziz/gui/pages/output_files.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ruriduziz {

PrintPage::PrintPage(Project *pr)
    : Page(pr, QStringLiteral("Yazdır ve kaydet"),
           QStringLiteral("Programı PDF ya da Excel dosyası yapın. PDF dosyasını açıp "
                          "yazıcıdan çıkarabilirsiniz."))
{
    auto [frame, box] = card();
    frame->setMaximumWidth(620);
    box->addWidget(label(QStringLiteral("PDF'te neler olsun?"), QStringLiteral("cardtitle")));
    // Each tuple holds the box text, the part it adds and whether the box starts checked. Four
    // start on and the per-room pages start off. The table's order is the order opts keeps, and so
    // the order the parts go into the PDF.
    const std::vector<std::tuple<QString, PdfPart, bool>> parts = {
        {QStringLiteral("Her sınıf için ayrı sayfa"), PdfPart::all(QStringLiteral("c")), true},
        {QStringLiteral("Her öğretmen için ayrı sayfa (tebliğ imzalı)"),
         PdfPart::all(QStringLiteral("t")), true},
        {QStringLiteral("Öğretmenler çarşaf liste (tek sayfada herkes)"),
         PdfPart::master(QStringLiteral("t")), true},
        {QStringLiteral("Sınıflar çarşaf liste"), PdfPart::master(QStringLiteral("c")), true},
        {QStringLiteral("Her derslik için ayrı sayfa"), PdfPart::all(QStringLiteral("r")), false},
    };
    for (const auto &[text, part, on] : parts) {
        auto *check = new QCheckBox(text);
        check->setChecked(on);
        box->addWidget(check);
        opts.emplace_back(check, part);
    }
    color = new QCheckBox(QStringLiteral("Renkli yazdır (kapalıysa siyah beyaz, toner harcamaz)"));
    color->setChecked(true);
    box->addWidget(color);

    auto *row = new QHBoxLayout;
    row->addWidget(
        button(QStringLiteral("PDF olarak kaydet"), QStringLiteral("primary"), [this] { _pdf(); }));
    row->addWidget(button(QStringLiteral("Excel olarak kaydet"), {}, [this] { _excel(); }));
    row->addStretch();
    box->addLayout(row);

    note = label({}, QStringLiteral("note"));
    // Plain text, so whatever refresh sets is shown literally.
    note->setTextFormat(Qt::PlainText);
    note->hide();
    box->addWidget(note);

    root->addWidget(frame);
    root->addStretch(1);
}

void PrintPage::refresh()
{
    // The note shows only when some block has no place. With no placements at all it says no
    // timetable has been made yet; otherwise it says the unplaced lessons will be missing from the
    // output.
    const bool missing = !pr->unplaced().empty();
    note->setVisible(missing);
    if (missing)
        note->setText(pr->placements.empty()
                          ? QStringLiteral("Henüz program oluşturulmadı. Önce \"Programı "
                                           "oluştur\" adımına gidin.")
                          : QStringLiteral("Bazı dersler henüz yerleşmedi; çıktıda görünmezler."));
}

QString PrintPage::_file() const
{
    return file_stem(pr->school.name, QStringLiteral("Ders programı"));
}

void PrintPage::_pdf()
{
    std::vector<PdfPart> parts;
    for (const auto &[check, part] : opts)
        if (check->isChecked())
            parts.push_back(part);
    // With every part box unchecked nothing happens: no dialog, no file and no message.
    if (parts.empty())
        return;
    const QString path = prompter().save_file(
        this, QStringLiteral("PDF olarak kaydet"),
        proposed_file(pr->school.name, QStringLiteral("Ders programı"), QStringLiteral(".pdf")),
        QStringLiteral("PDF (*.pdf)"));
    // An empty path ends the action before anything is written.
    if (path.isEmpty())
        return;
    // The colour box is read after the dialog closes, so what counts is what it shows at that
    // moment.
    const bool colored = color->isChecked();
    // The writer gets the whole project and the checked parts in box order.
    write_and_open(this, path, [&](const QString &file) { pdf_writer(file, *pr, parts, colored); });
}

void PrintPage::_excel()
{
    const QString path = prompter().save_file(
        this, QStringLiteral("Excel olarak kaydet"),
        proposed_file(pr->school.name, QStringLiteral("Ders programı"), QStringLiteral(".xlsx")),
        QStringLiteral("Excel (*.xlsx)"));
    if (path.isEmpty())
        return;
    // The workbook takes no parts and no colour choice; only the path and the project go to
    // excel_writer.
    write_and_open(this, path, [&](const QString &file) { excel_writer(file, *pr); });
}

} // namespace ruriduziz
