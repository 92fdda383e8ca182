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

bool wrapped(int flags)
{
    return (flags & (Qt::TextWordWrap | Qt::TextWrapAnywhere)) != 0;
}

} // namespace

qsizetype most_shown(const QRectF &r, double pt, double dpi)
{
    const double px = std::max(pt, 1.0) * dpi / 72.0;
    const double per_line = std::max(0.0, r.width()) / (0.2 * px) + 1;
    const double lines = std::max(0.0, r.height()) / px + 1;
    return qsizetype(std::min(per_line * lines, 1e6)) + 1;
}

QString elided(const QString &s, qsizetype n)
{
    if (n >= s.size())
        return s;
    if (n > 0 && s[n - 1].isHighSurrogate())
        --n;
    return s.left(std::max<qsizetype>(0, n)) + QStringLiteral("…");
}

QFont _font(double pt, bool bold)
{
    QFont f(FONT);
    // Every letter its own glyph: Qt's PDF keeps no text for a glyph that joins letters (the
    // stand-in joins "ti", "ft", "fı"), so a ligature would drop those letters from the text a
    // reader searches and copies.
    f.setStyleStrategy(QFont::PreferNoShaping);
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
    : pr(pr_), color(color_), file(path, QStringLiteral("PDF dosyası yazılamadı")), w(&file),
      path_(path)
{
    // The self-test writes its PDF with no window started: the stand-in is put in place here.
    use_program_font();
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
    // Reached with an active painter only when the document was never done: it is ended, and
    // the temporary file goes with the writer, leaving the file at the path as it was.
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
    ++pages;
}

void Pdf::text(const QRectF &r, const QString &s, const QFont &font, int flags,
               const QColor &color_)
{
    p.setFont(font);
    p.setPen(color_);
    p.drawText(r, flags, s);
}

bool Pdf::fits(const QRectF &r, const QString &s, int flags)
{
    const QRectF laid = p.boundingRect(r, flags, s);
    if (laid.height() > r.height())
        return false;
    // A text on one line must fit whole; a wrapped one breaks between words, so its longest
    // word must fit a line.
    if (!wrapped(flags))
        return laid.width() <= r.width();
    const QRectF line = p.boundingRect(QRectF(0, 0, 100000, 100000), 0, longest_word(s));
    return line.width() <= r.width();
}

std::pair<double, QString> Pdf::fitted(const QRectF &r, const QString &s, double pt, bool bold,
                                       int flags, double low)
{
    // Elide first, then fit: a text longer than the box could show even at the lowest size is
    // cut to that before anything is measured, so a huge name is never laid out whole.
    const QString base = s.left(most_shown(r, std::min(pt, low), dpi));
    QString shown = base.size() < s.size() ? elided(s, base.size()) : s;
    double size = pt;
    while (size > low) {
        p.setFont(_font(size, bold));
        if (fits(r, shown, flags))
            return {size, shown};
        size -= 0.5;
    }
    // Nothing above the lowest size fits: at that size the text gives up characters at its
    // end, marked by "…", until it fits. Blanks alone hide nothing and stay as they are.
    p.setFont(_font(size, bold));
    if (s.trimmed().isEmpty() || fits(r, shown, flags))
        return {size, shown};
    qsizetype lo = 0;
    qsizetype hi = base.size();
    while (lo < hi) {
        const qsizetype mid = (lo + hi + 1) / 2;
        if (fits(r, elided(base, mid), flags))
            lo = mid;
        else
            hi = mid - 1;
    }
    return {size, elided(base, lo)};
}

double Pdf::fit_size(const QRectF &r, const QString &s, double pt, bool bold, int flags,
                     double low)
{
    return fitted(r, s, pt, bold, flags, low).first;
}

void Pdf::fit(const QRectF &r, const QString &s, double pt, bool bold, int flags, double low)
{
    const auto [size, shown] = fitted(r, s, pt, bold, flags, low);
    text(r, shown, _font(size, bold), flags);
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
    const bool ended = p.end();
    // A write that failed (a full disk) is the reason to give, also when it made ending fail.
    if (!file.failure().isEmpty())
        file.fail(file.failure());
    if (!ended)
        throw Error(QStringLiteral("PDF dosyası tamamlanamadı: %1")
                        .arg(QDir::toNativeSeparators(path_)));
    file.commit();
}

const Weeks &Pdf::weeks(const QString &kind)
{
    std::unique_ptr<Weeks> &found = weeks_[kind];
    if (!found)
        found = std::make_unique<Weeks>(pr, kind);
    return *found;
}

} // namespace ruriduziz::detail
