// The style sheet with its arrow pictures, and the painted program icon.

#include "ruriduziz/gui/style/icon.h"
#include "ruriduziz/gui/style/style.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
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
    QVERIFY(sheet.contains(QStringLiteral("\nQWidget#sidebar { background: #1E2A44; }\n")));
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
