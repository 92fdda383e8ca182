#include "ruriduziz/output/output.h"
#include "ruriduziz/output/pdf_writer.h"

namespace ruriduziz {

void write_pdf(const QString &path, const Project &pr, const std::vector<PdfPart> &parts,
               bool color)
{
    detail::Pdf pdf(path, pr, color);
    // A failing part leaves the loop at once; the writer's destructor still ends the painter,
    // so the file holds what was drawn before the error, and the error goes on.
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
    pdf.done();
}

} // namespace ruriduziz
