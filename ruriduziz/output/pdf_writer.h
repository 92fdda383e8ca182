#pragma once

// The PDF page writer, private to the output library (its tests reach it too). Pages are drawn
// straight onto Qt's PDF device: what is drawn is written, there is no page model in between.
//
// Units: every position, length and pen width is a device pixel of the writer at 200 dpi,
// measured from the top-left corner of the printable area (the A4 landscape page inside
// 10 mm margins), x to the right and y downwards; `mm` converts millimetres. Font sizes are
// points, fractions allowed.

#include "ruriduziz/model/atomic_file.h"
#include "ruriduziz/model/project.h"
#include "ruriduziz/output/font.h"
#include "ruriduziz/views/views.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <QRectF>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <utility>

namespace ruriduziz::detail {

inline const QColor INK{0x1F, 0x29, 0x37};    // texts
inline const QColor LINE{0x6B, 0x72, 0x80};   // frames and lines
inline const QColor HEAD{0xE5, 0xE7, 0xEB};   // heading cells
inline const QColor CLOSED{0xF3, 0xF4, 0xF6}; // closed hours without a lesson

// At most how many characters a box of the PDF can show at `pt` points (at `dpi`): no letter
// is narrower than a fifth of the size and no line lower than the size.
qsizetype most_shown(const QRectF &r, double pt, double dpi);

// The first `n` characters of the text and "…" after them, or the whole text when it is not
// longer; a character of two UTF-16 units is kept whole.
QString elided(const QString &s, qsizetype n);

// A font of the program's family (or its stand-in) at `pt` points.
QFont _font(double pt, bool bold = false);

// A lesson cell's fill: the subject's colour a little lighter, so that the text stays easy to
// read in print. None for a text that is not a colour.
std::optional<QColor> lesson_fill(const QString &color);

// One PDF document being written. The first page is open from construction on; `new_page`
// uses it for the first page drawn and appends a page for every later one. The document goes
// to a temporary file beside `path` and replaces the file at `path` only in `done`, once all of
// it is written; a document that is never done leaves that file as it was.
class Pdf
{
public:
    // Fails with an Error naming the file when the temporary file cannot be made or painting
    // cannot begin on it.
    Pdf(const QString &path, const Project &pr, bool color);
    Pdf(const Pdf &) = delete;
    Pdf &operator=(const Pdf &) = delete;
    ~Pdf();

    double mm(double x) const;
    void new_page();
    void text(const QRectF &r, const QString &s, const QFont &font,
              int flags = Qt::AlignCenter, const QColor &color = INK);
    // Draws the text at the largest size of pt, pt - 0.5, ... at which it fits its box, going
    // no lower than `low`. A wrapped text fits when its height does and its longest word is
    // not wider than the box; a text that is not wrapped, when its whole width fits. What does
    // not fit even at the lowest size is elided ("…") until it does, never cut off.
    void fit(const QRectF &r, const QString &s, double pt, bool bold = false,
             int flags = Qt::AlignCenter | Qt::TextWordWrap, double low = 4.5);
    // The size `fit` draws at.
    double fit_size(const QRectF &r, const QString &s, double pt, bool bold = false,
                    int flags = Qt::AlignCenter | Qt::TextWordWrap, double low = 4.5);
    // The size and the text, elided where it has to be, that `fit` draws.
    std::pair<double, QString> fitted(const QRectF &r, const QString &s, double pt,
                                      bool bold = false,
                                      int flags = Qt::AlignCenter | Qt::TextWordWrap,
                                      double low = 4.5);
    void box(const QRectF &r, const std::optional<QColor> &fill = std::nullopt,
             double width = 1.2);

    // The school's head on the current page; returns the y at which the page body begins.
    double header(const QString &title, const QString &right = {});
    // One owner's week on a page of its own.
    void one(const QString &kind, const Owner &item);
    // The master list of all teachers ("t") or all classes, on as many pages as it needs.
    void master(const QString &kind);

    // Ends the painter, which completes the document, checks that every byte of it was
    // written and puts it in place of the file; fails with an Error naming the file and the
    // system's reason when any of that does not succeed.
    void done();

    // Every owner's week of one kind, gathered once for the whole document.
    const Weeks &weeks(const QString &kind);

    const Project &pr;
    const bool color;
    AtomicFile file;
    QPdfWriter w;
    QPainter p;
    const double dpi = 200.0;
    double W = 0;
    double H = 0;
    bool started = false;
    // Pages begun so far.
    int pages = 0;

private:
    // Whether the text fits the box at the painter's current font.
    bool fits(const QRectF &r, const QString &s, int flags);

    QString path_;
    std::map<QString, std::unique_ptr<Weeks>> weeks_;
};

} // namespace ruriduziz::detail
