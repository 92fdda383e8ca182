// The style sheet with its arrow pictures, and the painted program icon.

#include "ruriduziz/gui/style/icon.h"
#include "ruriduziz/gui/style/style.h"
#include "ruriduziz/output/font.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QRawFont>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace ruriduziz;

class TestStyle : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void sheet_and_arrow_rules();
    void arrow_pictures();
    void arrow_folder_is_private();
    void a_link_in_place_of_a_picture_is_replaced();
    void no_folder_no_arrow_rules();
    void picture_paths_are_quoted_data();
    void picture_paths_are_quoted();
    void sidebar_rule_is_the_main_sidebars_alone();

    void stand_in_font_data();
    void stand_in_font();
    void program_font_has_every_turkish_letter();

    void icon_pixels_data();
    void icon_pixels();
    void icon_is_one_64_pixmap();

private:
    QTemporaryDir runtime_;
};

void TestStyle::initTestCase()
{
    // A runtime folder of the test's own, as a user session gives one.
    QVERIFY(QFile::setPermissions(
        runtime_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.path()));
}

void TestStyle::sheet_and_arrow_rules()
{
    const QString sheet = full_style();
    QCOMPARE(full_style(), sheet);
    QVERIFY(sheet.startsWith(QStringLiteral("\n* { font-family: \"Segoe UI\"; font-size: 10pt; "
                                            "color: #1F2937; }\n")));
    QVERIFY(sheet.contains(QStringLiteral("\n.QWidget#sidebar { background: #1E2A44; }\n")));
    QVERIFY(sheet.contains(
        QStringLiteral("\nQPushButton#tab:checked { background: #2F5FD0; color: white; "
                       "border-color: #2F5FD0; font-weight: 600; }\n")));
    QCOMPARE(sheet.count(QStringLiteral("#2F5FD0")), 6);
    // 46 rules, each on a line of its own, then the three arrow rules on one line.
    const QStringList lines = sheet.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 48);
    const QString folder = QDir(runtime_.path()).filePath(QStringLiteral("RuridUzizProgrami"));
    const QString down = folder + QStringLiteral("/asagi.png");
    const QString up = folder + QStringLiteral("/yukari.png");
    QCOMPARE(lines.last(),
             QStringLiteral("QComboBox::down-arrow { image: url(\"%1\"); width: 10px; height: "
                            "10px; } QSpinBox::down-arrow { image: url(\"%1\"); width: 10px; "
                            "height: 10px; } QSpinBox::up-arrow { image: url(\"%2\"); width: 10px; "
                            "height: 10px; } ")
                 .arg(down, up));
    QVERIFY(!lines.last().contains(QLatin1Char('\\')));
    // The folder keeps its name whatever the settings name is.
    qputenv("TEFRA_SETTINGS_NAME", "Baska");
    QCOMPARE(full_style(), sheet);
    qunsetenv("TEFRA_SETTINGS_NAME");
}

void TestStyle::arrow_pictures()
{
    full_style();
    const QDir folder(arrow_folder());
    const QImage down(folder.filePath(QStringLiteral("asagi.png")));
    const QImage up(folder.filePath(QStringLiteral("yukari.png")));
    QCOMPARE(down.size(), QSize(20, 20));
    QCOMPARE(up.size(), QSize(20, 20));
    const QRgb ink = QColor(QStringLiteral("#5B6678")).rgb();
    // Inside the triangle, outside it, and the mirrored picture.
    QCOMPARE(down.pixel(10, 7) | 0xFF000000, ink);
    QCOMPARE(qAlpha(down.pixel(10, 7)), 255);
    QCOMPARE(qAlpha(down.pixel(10, 2)), 0);
    QCOMPARE(qAlpha(down.pixel(2, 12)), 0);
    QCOMPARE(qAlpha(up.pixel(10, 12)), 255);
    QCOMPARE(qAlpha(up.pixel(10, 2)), 0);
    QCOMPARE(qAlpha(up.pixel(2, 7)), 0);
    // Antialiased edges: some pixels are partly covered.
    int partial = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            partial += qAlpha(down.pixel(x, y)) > 0 && qAlpha(down.pixel(x, y)) < 255;
    QVERIFY(partial > 0);
}

void TestStyle::arrow_folder_is_private()
{
    const QString folder = arrow_folder();
    QVERIFY(!folder.isEmpty());
    QVERIFY(!folder.startsWith(QDir::tempPath() + QStringLiteral("/RuridUzizProgrami")));
    struct stat st;
    QCOMPARE(lstat(QFile::encodeName(folder).constData(), &st), 0);
    QVERIFY(S_ISDIR(st.st_mode));
    QCOMPARE(int(st.st_mode & 077), 0);
}

void TestStyle::a_link_in_place_of_a_picture_is_replaced()
{
    QTemporaryDir elsewhere;
    const QString victim = elsewhere.filePath(QStringLiteral("belge.txt"));
    QFile f(victim);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("kullanıcının belgesi");
    f.close();
    const QString picture = QDir(arrow_folder()).filePath(QStringLiteral("asagi.png"));
    QFile::remove(picture);
    QVERIFY(QFile::link(victim, picture));
    full_style();
    QVERIFY(!QFileInfo(picture).isSymLink());
    QCOMPARE(QImage(picture).size(), QSize(20, 20));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("kullanıcının belgesi"));
}

void TestStyle::no_folder_no_arrow_rules()
{
    // A link standing where the folder should be: no pictures, no rules, the start goes on.
    QTemporaryDir other;
    QTemporaryDir runtime;
    QVERIFY(QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ExeOwner));
    QVERIFY(QFile::link(other.path(), runtime.filePath(QStringLiteral("RuridUzizProgrami"))));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    const QString sheet = full_style();
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.path()));
    QVERIFY(!sheet.contains(QStringLiteral("url(")));
    QVERIFY(sheet.endsWith(QStringLiteral("QToolTip { background: #1F2937; color: white; border: "
                                          "none; padding: 5px; }\n")));
    QVERIFY(QDir(other.path()).isEmpty());
}

namespace {

// Whether `image` holds a pixel of exactly `colour`.
bool holds(const QImage &image, const QColor &colour)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            if (QColor(rgb.pixel(x, y)) == colour)
                return true;
    return false;
}

} // namespace

void TestStyle::picture_paths_are_quoted_data()
{
    QTest::addColumn<QString>("folder"); // inside the runtime folder
    QTest::addRow("plain") << QStringLiteral("oturum");
    QTest::addRow("a double quote") << QStringLiteral("a\"b");
    QTest::addRow("a backslash before a letter") << QStringLiteral("a\\x");
    // The sheet's reader takes a backslash and hexadecimal digits for a character code.
    QTest::addRow("a backslash before a hexadecimal digit") << QStringLiteral("a\\b");
    QTest::addRow("backslashes before digits") << QStringLiteral("\\1\\\\2f");
    QTest::addRow("a quote and a backslash at the end") << QStringLiteral("a\"\\");
    QTest::addRow("a closing bracket and a blank") << QStringLiteral("a) b");
    QTest::addRow("a single quote and a semicolon") << QStringLiteral("a';b");
    QTest::addRow("Turkish letters") << QStringLiteral("Öğretmen Şükrü");
}

void TestStyle::picture_paths_are_quoted()
{
    // The per-user runtime folder's path is written into the sheet. A character of the sheet's
    // own syntax in it must neither lose the sheet (every rule, here the sidebar's ground) nor
    // the arrow, whose picture must be found at that path.
    QFETCH(QString, folder);
    QTemporaryDir base;
    const QString runtime = QDir(base.path()).filePath(folder);
    QVERIFY(QDir().mkdir(runtime));
    QVERIFY(QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ExeOwner));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    const QString sheet = full_style();
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.path()));
    QVERIFY(arrow_folder() != runtime);
    QVERIFY(sheet.contains(QStringLiteral("url(")));

    QTest::failOnWarning(QRegularExpression(QStringLiteral("[Ss]tyle ?[Ss]heet")));
    qApp->setStyleSheet(sheet);
    QWidget sidebar;
    sidebar.setObjectName(QStringLiteral("sidebar"));
    sidebar.setAttribute(Qt::WA_StyledBackground);
    sidebar.resize(40, 40);
    QComboBox combo;
    combo.addItem(QStringLiteral("5-A"));
    combo.resize(120, 32);
    const QImage ground = sidebar.grab().toImage();
    const QImage arrow = combo.grab().toImage();
    qApp->setStyleSheet(QString());
    QCOMPARE(QColor(ground.pixel(20, 20)), QColor(QStringLiteral("#1E2A44")));
    // The arrow is the picture's own ink, which Fusion's drawn arrow never is.
    QVERIFY(holds(arrow.copy(arrow.width() - 24, 0, 24, arrow.height()),
                  QColor(QStringLiteral("#5B6678"))));
}

void TestStyle::sidebar_rule_is_the_main_sidebars_alone()
{
    // Qt's own file dialog names its places list "sidebar" as well: the main window's dark
    // ground under the sheet's dark text would make it unreadable.
    qApp->setStyleSheet(full_style());
    QWidget sidebar;
    sidebar.setObjectName(QStringLiteral("sidebar"));
    sidebar.setAttribute(Qt::WA_StyledBackground);
    sidebar.resize(40, 40);
    QFileDialog dialog(nullptr, QStringLiteral("Aç"), runtime_.path());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.resize(700, 450);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *places = dialog.findChild<QWidget *>(QStringLiteral("sidebar"));
    QVERIFY(places);
    QVERIFY(places->isVisible());
    const QImage ground = sidebar.grab().toImage();
    const QImage list = places->grab().toImage();
    dialog.hide();
    qApp->setStyleSheet(QString());
    const QColor dark(QStringLiteral("#1E2A44"));
    QCOMPARE(QColor(ground.pixel(20, 20)), dark);
    QVERIFY(!holds(list, dark));
}

void TestStyle::stand_in_font_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("stood_in");
    // Every test program has the stand-in in place from its start (as the program has).
    QTest::addRow("the program's family, not installed")
        << FONT << !QFontDatabase::hasFamily(FONT);
    QTest::addRow("an installed family is kept") << FONT_STAND_IN << false;
    QTest::addRow("another family that is not installed")
        << QStringLiteral("Tefra Yok Böyle Yazı") << true;
}

void TestStyle::stand_in_font()
{
    // Asked for by name, a family that is missing gets the stand-in, not fontconfig's guess
    // (which differs from machine to machine); one that is there stays itself.
    QFETCH(QString, family);
    QFETCH(bool, stood_in);
    QCOMPARE(stand_in_for(family, FONT_STAND_IN), stood_in);
    for (const bool bold : {false, true}) {
        QFont font(family, 10);
        font.setBold(bold);
        QCOMPARE(QFontInfo(font).family(), stood_in ? FONT_STAND_IN : family);
    }
    // Putting it in place twice leaves one substitute.
    stand_in_for(family, FONT_STAND_IN);
    QVERIFY(QFont::substitutes(family).count(FONT_STAND_IN) <= 1);
}

void TestStyle::program_font_has_every_turkish_letter()
{
    // The letters the program writes are drawn from the one font, not pieced together from a
    // fallback: every Turkish letter, in the weights the sheet uses.
    for (const int weight : {QFont::Normal, QFont::DemiBold, QFont::Bold}) {
        QFont font(FONT, 10);
        font.setWeight(QFont::Weight(weight));
        const QRawFont raw = QRawFont::fromFont(font);
        for (const QChar c : QStringLiteral("çğıöşüÇĞİÖŞÜâîûÂÎÛ·…—"))
            QVERIFY2(raw.supportsCharacter(c), qPrintable(QString(c)));
    }
}

void TestStyle::icon_pixels_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QString>("colour"); // empty: fully transparent
    QTest::addRow("margin") << 64 << QPoint(1, 30) << QString();
    QTest::addRow("rounded corner") << 64 << QPoint(3, 3) << QString();
    QTest::addRow("blue between tiles") << 64 << QPoint(24, 17) << "#2F5FD0";
    QTest::addRow("blue edge") << 64 << QPoint(2, 32) << "#2F5FD0";
    QTest::addRow("top-left tile") << 64 << QPoint(12, 12) << "#F8C9C4";
    QTest::addRow("top-left tile's right edge") << 64 << QPoint(22, 17) << "#F8C9C4";
    QTest::addRow("top-right tile") << 64 << QPoint(47, 17) << "#CFE9A9";
    QTest::addRow("centre tile") << 64 << QPoint(32, 32) << "#FFFFFF";
    QTest::addRow("bottom-left tile") << 64 << QPoint(17, 47) << "#FFFFFF";
    QTest::addRow("bottom-right tile") << 64 << QPoint(47, 47) << "#AEE3CF";
    QTest::addRow("half size, margin") << 32 << QPoint(0, 16) << QString();
    QTest::addRow("half size, blue") << 32 << QPoint(1, 16) << "#2F5FD0";
    QTest::addRow("half size, middle-right tile") << 32 << QPoint(23, 16) << "#CFC3F2";
}

void TestStyle::icon_pixels()
{
    QFETCH(int, size);
    QFETCH(QPoint, at);
    QFETCH(QString, colour);
    const QImage image = icon_pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(size, size));
    const QRgb px = image.pixel(at);
    if (colour.isEmpty()) {
        QCOMPARE(qAlpha(px), 0);
    } else {
        QCOMPARE(qAlpha(px), 255);
        QCOMPARE(QColor(px).name(), colour.toLower());
    }
}

void TestStyle::icon_is_one_64_pixmap()
{
    const QIcon icon = app_icon();
    QCOMPARE(icon.availableSizes(), QList<QSize>{QSize(64, 64)});
}

QTEST_MAIN(TestStyle)
#include "test_style.moc"
