#pragma once

// Step 7: the timetable as a PDF of the chosen parts, or as the full workbook. The page never
// changes the project; its check boxes live only here and outlast a change of project.

#include "ruriduziz/gui/pages/page.h"
#include "ruriduziz/output/output.h"

#include <functional>
#include <utility>
#include <vector>

class QCheckBox;
class QLabel;

namespace ruriduziz {

class PrintPage : public Page
{
    Q_OBJECT

public:
    explicit PrintPage(Project *pr);

    // Shows the note about blocks that have no place yet.
    void refresh() override;

    // The stem of the proposed file names: the school's name, or "Ders programı".
    QString _file() const;
    void _pdf();
    void _excel();

    // The part boxes in the order their parts go into the PDF.
    std::vector<std::pair<QCheckBox *, PdfPart>> opts;
    QCheckBox *color;
    QLabel *note;

    // The writers; tests put their own here to see what is handed over.
    std::function<void(const QString &, const Project &, const std::vector<PdfPart> &, bool)>
        pdf_writer = [](const QString &path, const Project &pr, const std::vector<PdfPart> &parts,
                        bool color) { write_pdf(path, pr, parts, color); };
    std::function<void(const QString &, const Project &)> excel_writer = write_excel;
};

} // namespace ruriduziz
