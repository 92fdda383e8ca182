#include "ruriduziz/output/pdf_writer.h"

#include <QDir>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRegularExpression>

namespace ruriduziz::detail {

namespace {

// The word with the most characters, the first among equals; the empty word when there is
// none. Characters are counted, not widths, so a short wide word loses to a long narrow one.
QString longest_word(const QString &s)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QString best;
    for (const QString &word : s.split(blanks, Qt::SkipEmptyParts))
        if (word.size() > best.size())
            best = word;
    return best;
}

} // namespace

QFont _font(double pt, bool bold)
{
    QFont f;
    // The second family only serves where the first is not installed.
    f.setFamilies({FONT, FONT_FALLBACK});
    f.setPointSizeF(pt);
    f.setBold(bold);
    return f;
}

std::optional<QColor> lesson_fill(const QString &color)
{
    const QColor c = QColor::fromString(color);
    if (!c.isValid())
        return std::nullopt;
    return c.lighter(112);
}

Pdf::Pdf(const QString &path, const Project &pr_, bool color_)
    : pr(pr_), color(color_), w(path), path_(path)
{
    w.setResolution(200);
    const QString school = pr.school.name.isEmpty() ? QStringLiteral("Okul") : pr.school.name;
    w.setTitle(school + QStringLiteral(" - Haftalık Ders Programı"));
    w.setCreator(QStringLiteral("Tefra Ders Programı"));
    w.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
    if (!p.begin(&w))
        throw Error(QStringLiteral("PDF dosyası yazılamadı: %1").arg(QDir::toNativeSeparators(path)));
    const QRect area = w.pageLayout().paintRectPixels(200);
    W = area.width();
    H = area.height();
}

Pdf::~Pdf()
{
    // Reached with an active painter only when drawing failed: the file is still finished
    // with the pages drawn so far, and the drawing error is what the caller hears about.
    if (p.isActive())
        p.end();
}

double Pdf::mm(double x) const
{
    return x * dpi / 25.4;
}

void Pdf::new_page()
{
    if (started)
        w.newPage();
    started = true;
}

void Pdf::text(const QRectF &r, const QString &s, const QFont &font, int flags,
               const QColor &color_)
{
    p.setFont(font);
    p.setPen(color_);
    p.drawText(r, flags, s);
}

double Pdf::fit_size(const QRectF &r, const QString &s, double pt, bool bold, int flags,
                     double low)
{
    const QString word = longest_word(s);
    double size = pt;
    while (size > low) {
        p.setFont(_font(size, bold));
        if (p.boundingRect(r, flags, s).height() <= r.height()) {
            const QRectF line = p.boundingRect(QRectF(0, 0, 100000, 100000), 0, word);
            if (line.width() <= r.width())
                break;
        }
        size -= 0.5;
    }
    return size;
}

void Pdf::fit(const QRectF &r, const QString &s, double pt, bool bold, int flags, double low)
{
    text(r, s, _font(fit_size(r, s, pt, bold, flags, low), bold), flags);
}

void Pdf::box(const QRectF &r, const std::optional<QColor> &fill, double width)
{
    p.setPen(QPen(LINE, width));
    if (fill)
        p.setBrush(*fill);
    else
        p.setBrush(Qt::NoBrush);
    p.drawRect(r);
}

void Pdf::done()
{
    if (!p.end())
        throw Error(QStringLiteral("PDF dosyası tamamlanamadı: %1")
                        .arg(QDir::toNativeSeparators(path_)));
}

} // namespace ruriduziz::detail
