#include "ruriduziz/output/output.h"
#include "ruriduziz/output/pdf_writer.h"

namespace ruriduziz {

namespace {

void draw_parts(detail::Pdf &pdf, const Project &pr, const std::vector<PdfPart> &parts)
{
    for (const PdfPart &part : parts) {
        if (part.tag == QLatin1String("master")) {
            pdf.master(part.kind);
        } else if (part.tag == QLatin1String("all")) {
            for (const Owner &owner : owners(pr, part.kind))
                pdf.one(part.kind, owner);
        } else {
            if (!part.owner)
                throw Error(QStringLiteral("PDF bölümünde sahibi belirtilmemiş: %1 %2")
                                .arg(part.tag, part.kind));
            pdf.one(part.kind, *part.owner);
        }
    }
}

} // namespace

void write_pdf(const QString &path, const Project &pr, const std::vector<PdfPart> &parts,
               bool color)
{
    detail::Pdf pdf(path, pr, color);
    try {
        draw_parts(pdf, pr, parts);
    } catch (...) {
        // A failing part leaves the loop at once. The document is still finished with what was
        // drawn before the error and put in place, and the drawing error goes on, also when
        // finishing fails too (the file then stays as it was).
        try {
            pdf.done();
        } catch (const Error &) {
        }
        throw;
    }
    pdf.done();
}

} // namespace ruriduziz
