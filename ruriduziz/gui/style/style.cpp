#include "ruriduziz/gui/style/style.h"

#include "ruriduziz/model/atomic_file.h"
#include "ruriduziz/model/records.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QProxyStyle>
#include <QStandardPaths>
#include <QStyleFactory>

#if defined(Q_OS_UNIX)
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ruriduziz {

namespace {

const QString ACCENT = QStringLiteral("#2F5FD0");
const QString SIDEBAR = QStringLiteral("#1E2A44");

// The sidebar's rule is for plain QWidgets alone (the leading dot): the places list of Qt's own
// file dialog is named "sidebar" too and would get the dark ground under its dark text.
const QString QSS = QStringLiteral(R"(
* { font-family: "Segoe UI"; font-size: 10pt; color: #1F2937; }
QMainWindow, QWidget#page, QStackedWidget, QDialog { background: #F4F6FA; }
.QWidget#sidebar { background: %2; }
QLabel#brand { color: white; font-size: 14pt; font-weight: 700; }
QLabel#brandsub { color: #9FB0D0; font-size: 9pt; }
QLabel#schoolname { color: #C9D5EC; font-size: 9pt; }
QPushButton#step { background: transparent; color: #C9D5EC; border: none; border-radius: 8px; text-align: left; padding: 11px 12px; font-size: 10.5pt; }
QPushButton#step:hover { background: #2A3A5C; color: white; }
QPushButton#step:checked { background: %1; color: white; font-weight: 600; }
QPushButton#side { background: #2A3A5C; color: #E5ECF8; border: none; border-radius: 6px; padding: 7px 10px; }
QPushButton#side:hover { background: #36496F; }
QLabel#title { font-size: 18pt; font-weight: 700; color: #111827; }
QLabel#hint { color: #5B6678; font-size: 10pt; }
QLabel#cardtitle { font-size: 11pt; font-weight: 600; }
QLabel#good { color: #15803D; font-weight: 600; }
QLabel#bad { color: #B91C1C; font-weight: 600; }
QLabel#note { background: #FEF7E0; border: 1px solid #F2DFA6; border-radius: 6px; padding: 7px 10px; color: #6B5310; }
QFrame#card { background: white; border: 1px solid #E1E6EF; border-radius: 10px; }
QPushButton { background: white; border: 1px solid #CBD3E1; border-radius: 6px; padding: 6px 13px; }
QPushButton:hover { background: #EEF2FA; border-color: #AEBBD3; }
QPushButton:disabled { color: #9CA3AF; background: #F3F4F6; }
QPushButton#primary { background: %1; border: none; color: white; font-weight: 600; padding: 9px 20px; font-size: 11pt; }
QPushButton#primary:hover { background: #2650B4; }
QPushButton#primary:disabled { background: #A9B8D8; color: white; }
QPushButton#danger { color: #B91C1C; border-color: #E9BDBD; }
QPushButton#danger:hover { background: #FDECEC; }
QPushButton#tab { border: 1px solid #CBD3E1; border-radius: 6px; padding: 5px 10px; }
QPushButton#tab:checked { background: %1; color: white; border-color: %1; font-weight: 600; }
QLineEdit, QSpinBox, QComboBox, QTimeEdit, QPlainTextEdit { background: white; border: 1px solid #CBD3E1; border-radius: 5px; padding: 5px 7px; min-height: 18px; }
QLineEdit:focus, QSpinBox:focus, QComboBox:focus, QTimeEdit:focus, QPlainTextEdit:focus { border-color: %1; }
QComboBox::drop-down { border: none; width: 20px; }
QComboBox QAbstractItemView { background: white; border: 1px solid #CBD3E1; selection-background-color: #DCE6FA; selection-color: #111827; outline: 0; }
QSpinBox { padding-right: 20px; }
QSpinBox::up-button, QSpinBox::down-button { border: none; background: transparent; width: 18px; }
QSpinBox::up-button:hover, QSpinBox::down-button:hover { background: #E4EAF5; }
QListWidget { background: white; border: 1px solid #E1E6EF; border-radius: 8px; padding: 4px; outline: 0; }
QListWidget::item { padding: 7px 8px; border-radius: 5px; }
QListWidget::item:selected { background: #DCE6FA; color: #111827; }
QListWidget::item:hover:!selected { background: #F0F3F9; }
QTableWidget { background: white; border: 1px solid #E1E6EF; border-radius: 8px; gridline-color: #EEF1F6; }
QHeaderView::section { background: #F0F3F9; border: none; border-bottom: 1px solid #E1E6EF; padding: 7px; font-weight: 600; }
QProgressBar { background: #E4E9F2; border: none; border-radius: 5px; height: 10px; text-align: center; color: transparent; }
QProgressBar::chunk { background: %1; border-radius: 5px; }
QCheckBox { spacing: 7px; }
QScrollArea { border: none; background: transparent; }
QToolTip { background: #1F2937; color: white; border: none; padding: 5px; }
)")
                        .arg(ACCENT, SIDEBAR);

struct Arrow
{
    const char *name;
    QPolygonF shape;
    QStringList selectors;
};

// Whether `path` is a real folder (not a link) that only this user may enter.
bool private_folder(const QString &path)
{
#if defined(Q_OS_UNIX)
    struct stat st;
    const QByteArray native = QFile::encodeName(path);
    if (lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid())
        return false;
    if ((st.st_mode & 077) != 0 && chmod(native.constData(), 0700) != 0)
        return false;
    return true;
#else
    return QFileInfo(path).isDir() && !QFileInfo(path).isSymLink();
#endif
}

bool write_arrow(const QString &file, const QPolygonF &shape)
{
    QImage image(20, 20, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(QStringLiteral("#5B6678")));
    p.drawPolygon(shape);
    p.end();
    // Written whole through a fresh file that never goes through a link at the picture's name.
    try {
        AtomicFile out(file, QStringLiteral("Ok resmi yazılamadı"));
        if (!image.save(&out, "PNG"))
            return false;
        out.commit();
        return true;
    } catch (const Error &) {
        return false;
    }
}

// `text` between double quotes as the sheet's reader takes it back. A quote or a backslash in a
// folder's name would otherwise end the text early or start an escape, and the reader would
// throw the whole sheet away. The reader makes a backslash take the next character plainly,
// but before that it reads a backslash with hexadecimal digits after it as a character code,
// also when that backslash was itself escaped: so a backslash is escaped as two six-digit
// codes of itself, which leave the escaped pair behind whatever letter follows.
QString quoted(const QString &text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == u'\\')
            out += QStringLiteral("\\00005c\\00005c");
        else if (c == u'"' || c == u'\n' || c == u'\r' || c == u'\f')
            out += u'\\' + QString(c);
        else
            out += c;
    }
    return out + u'"';
}

class ProgramStyle : public QProxyStyle
{
public:
    ProgramStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *data) const override
    {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

} // namespace

QStyle *program_style()
{
    return new ProgramStyle;
}

QString arrow_folder()
{
    // The system's temporary folder is shared by every user on Unix; the per-user runtime
    // folder is not (Qt makes it, or checks that it is the user's own and closed to others).
#if defined(Q_OS_UNIX)
    const QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
#else
    const QString base = QDir::tempPath();
#endif
    if (base.isEmpty())
        return {};
    const QString folder = QDir(base).filePath(QStringLiteral("RuridUzizProgrami"));
    QDir().mkdir(folder);
    return private_folder(folder) ? folder : QString();
}

QString full_style()
{
    const QString folder = arrow_folder();
    if (folder.isEmpty())
        return QSS;
    const Arrow arrows[] = {
        {"asagi",
         QPolygonF({QPointF(2, 5), QPointF(18, 5), QPointF(10, 14)}),
         {QStringLiteral("QComboBox::down-arrow"), QStringLiteral("QSpinBox::down-arrow")}},
        {"yukari",
         QPolygonF({QPointF(2, 14), QPointF(18, 14), QPointF(10, 5)}),
         {QStringLiteral("QSpinBox::up-arrow")}},
    };
    QString extra;
    for (const Arrow &arrow : arrows) {
        const QString file =
            QDir(folder).filePath(QLatin1String(arrow.name) + QStringLiteral(".png"));
        // A picture that cannot be written leaves its arrow undrawn; the sheet stays as it is.
        write_arrow(file, arrow.shape);
        const QString url = QDir::fromNativeSeparators(QFileInfo(file).absoluteFilePath());
        for (const QString &selector : arrow.selectors)
            extra += QStringLiteral("%1 { image: url(%2); width: 10px; height: 10px; } ")
                         .arg(selector, quoted(url));
    }
    return QSS + extra;
}

} // namespace ruriduziz
