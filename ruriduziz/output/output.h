#pragma once

// PDF and Excel files of the finished timetable. Both writers read the project through the
// owner week views, so a week reads on paper and in the workbook as it does on the screen.
// Neither changes the project. Both need a QGuiApplication for fonts (the PDF) and report any
// failure with an Error whose Turkish text names the file.

#include "ruriduziz/model/project.h"
#include "ruriduziz/views/views.h"

#include <QString>

#include <optional>
#include <vector>

namespace ruriduziz {

// What one stretch of the PDF holds: the master list of all teachers or all classes
// (tag "master", kind "t" or "c"), the weekly page of every class, teacher or room (tag "all",
// kind "c", "t" or "r"), or the weekly page of one owner (tag "one", its kind and record).
struct PdfPart
{
    QString tag;
    QString kind;
    std::optional<Owner> owner;

    static PdfPart master(const QString &kind) { return {QStringLiteral("master"), kind, {}}; }
    static PdfPart all(const QString &kind) { return {QStringLiteral("all"), kind, {}}; }
    static PdfPart one(const QString &kind, const Owner &owner)
    {
        return {QStringLiteral("one"), kind, owner};
    }
};

// A PDF that was written and put in place although a part failed while it was drawn: the file
// holds the `pages` pages drawn before the failure (the last perhaps only begun) and nothing
// after them. The message is the drawing error's.
class IncompletePdf : public Error
{
public:
    IncompletePdf(const QString &message, int pages_) : Error(message), pages(pages_) {}
    int pages;
};

// Writes the parts one after another on A4 landscape pages of one document; `color` false
// prints lesson cells without their subjects' colours. A part that fails while it is drawn
// ends the drawing: the pages drawn so far are still finished and put in place, and the
// failure reaches the caller as an IncompletePdf; when not one page was begun, the file at
// `path` stays as it was and the drawing error goes on as it is.
void write_pdf(const QString &path, const Project &pr, const std::vector<PdfPart> &parts,
               bool color = true);

// Writes the workbook: the teachers' and classes' master sheets, then one sheet per class,
// teacher and room. It is built in memory and saved once at the end; a failure before the
// save leaves an existing file at `path` as it was.
void write_excel(const QString &path, const Project &pr);

} // namespace ruriduziz
