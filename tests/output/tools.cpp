/*
 * Runs poppler's command-line tools and a Python reader of workbooks, and turns their output into
 * Qt values that tests can check. Every helper goes through run and returns std::nullopt when the
 * program or its parsing fails. The reason for the failure is left in one file-wide string that
 * last_error returns. pdf_pages and pdf_page_size both parse the key-value lines of pdfinfo, and
 * pdf_text splits pdftotext's output into pages.
 */
#include "tools.h"

#include <QDir>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace ruriduziz::testing {

namespace {

// Only failures write this string, and nothing clears it after a success, so it always holds the
// most recent failure.
QString error_text;

// A run fails if it is still going after two minutes, if it crashes, or if it exits with any code
// but 0. Only standard output is returned; standard error is used only in the failure message.
std::optional<QByteArray> run(const QString &program, const QStringList &args)
{
    QProcess proc;
    proc.start(program, args);
    if (!proc.waitForFinished(120000) || proc.exitStatus() != QProcess::NormalExit ||
        proc.exitCode() != 0) {
        error_text = QStringLiteral("%1 %2 failed: %3 %4")
                         .arg(program, args.join(QLatin1Char(' ')), proc.errorString(),
                              QString::fromUtf8(proc.readAllStandardError()));
        return std::nullopt;
    }
    return proc.readAllStandardOutput();
}

} // namespace

const QString &last_error()
{
    return error_text;
}

std::optional<QMap<QString, QString>> pdf_info(const QString &path)
{
    const auto out = run(QStringLiteral("pdfinfo"), {path});
    if (!out)
        return std::nullopt;
    QMap<QString, QString> info;
    for (const QString &line : QString::fromUtf8(*out).split(QLatin1Char('\n'))) {
        // pdfinfo prints lines such as "Page size: 841.89 x 595.28 pts (A4)". The line is split at
        // its first colon, so later colons stay in the value, and colon > 0 skips lines that have
        // no key.
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon > 0)
            info.insert(line.left(colon), line.mid(colon + 1).trimmed());
    }
    return info;
}

std::optional<int> pdf_pages(const QString &path)
{
    const auto info = pdf_info(path);
    if (!info)
        return std::nullopt;
    // If pdfinfo gives no "Pages" line, the value is empty and toInt yields 0.
    return info->value(QStringLiteral("Pages")).toInt();
}

std::optional<QStringList> pdf_fonts(const QString &path)
{
    const auto out = run(QStringLiteral("pdffonts"), {path});
    if (!out)
        return std::nullopt;
    // Two heading lines, then one line per font whose first word is its name ("ABCDEF+Name").
    QStringList names;
    const QStringList lines = QString::fromUtf8(*out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QString name = lines[i].section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
        // If a name has no '+', indexOf returns -1 and mid(0) keeps the whole name.
        names << name.mid(name.indexOf(QLatin1Char('+')) + 1);
    }
    return names;
}

std::optional<QSizeF> pdf_page_size(const QString &path)
{
    const auto info = pdf_info(path);
    if (!info)
        return std::nullopt;
    const QString text = info->value(QStringLiteral("Page size"));
    // The sizes may be fractional; the self-test rounds them with toSize, so 841.89 × 595.28 is
    // compared as 842 × 595.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^([0-9.]+) x ([0-9.]+) pts")).match(text);
    if (!m.hasMatch()) {
        error_text = QStringLiteral("pdfinfo gave no page size: %1").arg(text);
        return std::nullopt;
    }
    return QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
}

std::optional<QStringList> pdf_text(const QString &path)
{
    // The output file "-" makes pdftotext write to standard output, which run captures.
    const auto out = run(QStringLiteral("pdftotext"), {QStringLiteral("-enc"),
                                                       QStringLiteral("UTF-8"), path,
                                                       QStringLiteral("-")});
    if (!out)
        return std::nullopt;
    // pdftotext ends every page with a form feed. The font's ligatures ("fl" in "Sınıflar")
    // come back as one character each and are spelt out again.
    QStringList pages = QString::fromUtf8(*out)
                            .normalized(QString::NormalizationForm_KC)
                            .split(QLatin1Char('\f'));
    // The form feed after the last page leaves an empty last piece, which is dropped here.
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

std::optional<QImage> pdf_image(const QString &path, int page, int dpi)
{
    // The temporary folder is deleted when the function returns, so the picture is loaded into
    // memory first.
    QTemporaryDir dir;
    const QString stem = dir.filePath(QStringLiteral("page"));
    const QString n = QString::number(page);
    // With -singlefile and -f equal to -l, pdftoppm writes the one page to stem.png with no page
    // number in the name.
    if (!run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-singlefile"),
                                          QStringLiteral("-r"), QString::number(dpi),
                                          QStringLiteral("-f"), n, QStringLiteral("-l"), n, path,
                                          stem}))
        return std::nullopt;
    QImage image(stem + QStringLiteral(".png"));
    if (image.isNull()) {
        error_text = QStringLiteral("pdftoppm wrote no picture of page %1").arg(page);
        return std::nullopt;
    }
    return image;
}

std::optional<QJsonObject> read_workbook(const QString &path)
{
    // The interpreter and the script paths come from macros set at build time. The script's output
    // must be one JSON object.
    const auto out = run(QStringLiteral(RURIDUZIZ_PYTHON3), {QStringLiteral(READ_XLSX), path});
    if (!out)
        return std::nullopt;
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(*out, &err);
    if (!doc.isObject()) {
        error_text = QStringLiteral("read_xlsx.py gave no JSON object: %1").arg(err.errorString());
        return std::nullopt;
    }
    return doc.object();
}

} // namespace ruriduziz::testing
