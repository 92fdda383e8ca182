#pragma once

// Reading the written files back with tools that are not the writers' own: poppler's pdfinfo,
// pdftotext, pdffonts and pdftoppm for the PDF, and openpyxl (through read_xlsx.py) for the workbook.
// Each reader returns nothing when the tool fails and leaves the reason in `last_error()`.

#include <QImage>
#include <QJsonObject>
#include <QMap>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>

// Reads a file back with one of the readers below; the test stops with the tool's complaint.
#define READ(var, expr)                                                                        \
    const auto var = (expr);                                                                   \
    QVERIFY2(var, qPrintable(ruriduziz::testing::last_error()))

namespace ruriduziz::testing {

const QString &last_error();

// pdfinfo's "Key: value" lines.
std::optional<QMap<QString, QString>> pdf_info(const QString &path);
std::optional<int> pdf_pages(const QString &path);
// The first page's size in points.
std::optional<QSizeF> pdf_page_size(const QString &path);
// The text of every page, in page order.
std::optional<QStringList> pdf_text(const QString &path);
// The names of the fonts embedded in the file (pdffonts), without their subset prefix.
std::optional<QStringList> pdf_fonts(const QString &path);
// One page rendered at `dpi`.
std::optional<QImage> pdf_image(const QString &path, int page, int dpi);

// What read_xlsx.py reports: {"sheets": [{"name", "merged", "freeze", ..., "cells"}, ...]}.
std::optional<QJsonObject> read_workbook(const QString &path);

} // namespace ruriduziz::testing
