#include "ruriduziz/output/output.h"
#include "ruriduziz/output/pdf_writer.h"

#include <exception>
#include <optional>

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
    std::optional<QString> failure;
    try {
        draw_parts(pdf, pr, parts);
    } catch (const std::exception &e) {
        failure = message_of(e);
    }
    // A failing part left the loop at once. What was drawn before it is still finished and
    // put in place; the caller learns that the file lacks the rest. A failure before the first
    // page goes on as it is and leaves the old file: an empty document would only replace it.
    // A failure to finish is told in place of the drawing error (the file then stays as it was).
    if (!failure) {
        pdf.done();
        return;
    }
    if (pdf.pages == 0)
        throw Error(*failure);
    pdf.done();
    throw IncompletePdf(*failure, pdf.pages);
}

} // namespace ruriduziz
