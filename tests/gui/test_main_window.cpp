// The main window's frame: start-up's names and command line, the title with its unsaved mark,
// the sidebar, the steps, the busy state, installing a project, and the catch boundary that
// keeps the program running when a handler fails.

#include "gui_support.h"
#include "support.h"
#include "window_support.h"

#include "ruriduziz/gui/app/main_window.h"
#include "ruriduziz/gui/app/start.h"
#include "ruriduziz/gui/common/folders.h"
#include "ruriduziz/gui/pages/page.h"
#include "ruriduziz/gui/style/style.h"
#include "ruriduziz/sample/sample.h"
#include "ruriduziz/solver/solve.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <stdexcept>

using namespace ruriduziz;
using namespace ruriduziz::testing;

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void init() { fresh_settings(); }

    void settings_name_data();
    void settings_name();
    void file_argument_data();
    void file_argument();

    void qt_speaks_turkish();
    void starts_on_a_new_school();
    void styled_steps_keep_their_width_and_marks();
    void title_data();
    void title();
    void go_shows_and_reloads_a_step();
    void busy_disables_the_sidebar();
    void set_project_lets_every_page_go_of_the_old_one();

    void failure_in_a_handler_becomes_a_box_data();
    void failure_in_a_handler_becomes_a_box();
};

void TestMainWindow::settings_name_data()
{
    QTest::addColumn<bool>("set");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("name");
    const QString fallback = QStringLiteral("RuridUzizProgrami");
    QTest::addRow("not set") << false << QString() << fallback;
    QTest::addRow("a plain name") << true << QStringLiteral("Okul2") << QStringLiteral("Okul2");
    QTest::addRow("empty counts as set") << true << QString() << QString();
    QTest::addRow("a path") << true << QStringLiteral("../../evil") << fallback;
    QTest::addRow("a separator") << true << QStringLiteral("a/b") << fallback;
    QTest::addRow("a backslash") << true << QStringLiteral("a\\b") << fallback;
}

void TestMainWindow::settings_name()
{
    QFETCH(bool, set);
    QFETCH(QString, value);
    QFETCH(QString, name);
    if (set)
        qputenv("TEFRA_SETTINGS_NAME", value.toUtf8());
    else
        qunsetenv("TEFRA_SETTINGS_NAME");
    read_settings_name();
    QCOMPARE(SETTINGS_NAME, name);
    const QFileInfo rec(recovery_file());
    QCOMPARE(rec.fileName(), name + QStringLiteral("-yedek.tfr"));
    QVERIFY(rec.dir().exists());
    QVERIFY(rec.isAbsolute());
    const QString docs = documents_folder();
    QVERIFY(QFileInfo(docs).isDir());
    QCOMPARE(QFileInfo(docs).fileName(), APP_TITLE);
}

void TestMainWindow::file_argument_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("taken"); // index of the argument taken, -1 for none
    QTest::addRow("nothing") << QStringList{} << -1;
    QTest::addRow("lower case") << QStringList{"okul.tfr"} << 0;
    QTest::addRow("capitals") << QStringList{"OKUL2.TFR"} << 0;
    QTest::addRow("mixed case") << QStringList{"Okul3.Tfr"} << 0;
    QTest::addRow("missing file") << QStringList{"yok.tfr"} << -1;
    QTest::addRow("a folder") << QStringList{"klasor.tfr"} << 0;
    QTest::addRow("another suffix") << QStringList{"okul.txt"} << -1;
    QTest::addRow("second argument") << QStringList{"x", "okul.tfr"} << -1;
    QTest::addRow("the switch alone") << QStringList{"--deneme"} << -1;
    QTest::addRow("the switch and a file") << QStringList{"--deneme", "okul.tfr", "b"} << -1;
}

void TestMainWindow::file_argument()
{
    QFETCH(QStringList, args);
    QFETCH(int, taken);
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    for (const char *name : {"okul.tfr", "OKUL2.TFR", "Okul3.Tfr", "okul.txt"}) {
        QFile f{QLatin1String(name)};
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir().mkdir(QStringLiteral("klasor.tfr")));
    const QStringList full = QStringList{QStringLiteral("tefra_ders")} + args;
    QCOMPARE(ruriduziz::file_argument(full), taken < 0 ? QString() : args[taken]);
}

void TestMainWindow::qt_speaks_turkish()
{
    // Qt's own texts: the buttons of every box and a text field's right-click menu.
    QVERIFY(install_qt_translation());
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QCOMPARE(box.button(QDialogButtonBox::Ok)->text(), QStringLiteral("Tamam"));
    QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("İptal"));
    QLineEdit edit;
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    for (const QAction *a : menu->actions())
        if (!a->isSeparator())
            texts << a->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
    QCOMPARE(texts, (QStringList{"Geri al", "Yinele", "Kes", "Kopyala", "Yapıştır", "Sil",
                                 "Tümünü Seç"}));
}

void TestMainWindow::starts_on_a_new_school()
{
    MainWindow w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Yeni okul - Tefra Ders Programı 1.0.0"));
    QCOMPARE(w.size(), QSize(1320, 820));
    QCOMPARE(w.minimumSize(), QSize(1080, 660));
    QVERIFY(!w.windowIcon().isNull());
    QCOMPARE(w.project()->school.year, QStringLiteral("2026-2027"));
    QVERIFY(w.path().isEmpty());
    QVERIFY(!w.dirty());
    QCOMPARE(w.school_label()->text(), QString());
    QCOMPARE(w.sidebar()->width(), 232);
    // The autosave timer repeats every 30 seconds from the start.
    const QList<QTimer *> timers = w.findChildren<QTimer *>(Qt::FindDirectChildrenOnly);
    QVERIFY(std::any_of(timers.begin(), timers.end(), [](QTimer *t) {
        return t->interval() == 30000 && t->isActive() && !t->isSingleShot();
    }));
    QStringList texts;
    for (QPushButton *b : w.sidebar()->findChildren<QPushButton *>())
        texts << b->text();
    QCOMPARE(texts, (QStringList{"1.  Okul bilgileri", "2.  Sınıflar", "3.  Öğretmenler",
                                 "4.  Dersler ve derslikler", "5.  Ders dağıtımı",
                                 "6.  Programı oluştur", "7.  Yazdır ve kaydet", "Örnek okulu aç",
                                 "Yeni okul", "Aç...", "Kaydet"}));
    QStringList labels;
    for (QLabel *l : w.sidebar()->findChildren<QLabel *>())
        labels << l->objectName() + QLatin1Char('=') + l->text();
    QCOMPARE(labels, (QStringList{"brand=Tefra Ders Programı", "brandsub=Ücretsiz · tefra.example",
                                  "schoolname="}));
}

void TestMainWindow::styled_steps_keep_their_width_and_marks()
{
    // Under the program's sheet and font, with the sample school built: the sidebar keeps its
    // width (the current step's bold text fits), and on every step no plain label is too low
    // for the marks over capitals ("Örnek Ortaokulu" in the sidebar, "Öğretmenler" ...).
    qApp->setStyleSheet(full_style());
    auto pr = std::make_unique<Project>(sample_project());
    Options options;
    options.seconds = 0.3;
    options.seed = 1;
    for (const Placement &p : solve(*pr, options).placements)
        pr->placements.append(p);
    {
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.set_project(std::move(pr), {});
        QCOMPARE(w.sidebar()->width(), 232);
        const QString marked = QStringLiteral("ÂÇĞİÎÖŞÛÜ");
        for (int i = 0; i < 7; ++i) {
            w.go(i);
            QCoreApplication::processEvents();
            QPushButton *step = w.step_button(i);
            QVERIFY2(step->sizeHint().width() <= step->width(), qPrintable(step->text()));
            for (QLabel *l : w.findChildren<QLabel *>()) {
                if (!l->isVisible() || l->text().isEmpty() ||
                    (l->textFormat() != Qt::PlainText && Qt::mightBeRichText(l->text())))
                    continue;
                const QFontMetrics fm(l->font());
                // How far the marks rise above the line's ascent, where a label's text begins.
                const int over = -fm.tightBoundingRect(marked).top() - fm.ascent();
                if (over <= 0)
                    continue;
                const QRect inside = l->contentsRect();
                const Qt::Alignment align = l->alignment();
                const int flags = int(align) | (l->wordWrap() ? Qt::TextWordWrap : 0);
                const int spare = inside.height() - fm.boundingRect(inside, flags, l->text()).height();
                const int room = inside.top() + ((align & Qt::AlignTop)      ? 0
                                                 : (align & Qt::AlignBottom) ? spare
                                                                             : spare / 2);
                QVERIFY2(room >= over, qPrintable(QStringLiteral("step %1: \"%2\" (%3)")
                                                      .arg(i + 1)
                                                      .arg(l->text(), l->objectName())));
            }
        }
    }
    qApp->setStyleSheet(QString());
}

void TestMainWindow::title_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("edited");
    QTest::addColumn<QString>("school");
    QTest::addColumn<QString>("title");
    const QString tail = QStringLiteral(" - Tefra Ders Programı 1.0.0");
    QTest::addRow("new") << QString() << false << QString() << QStringLiteral("Yeni okul") + tail;
    QTest::addRow("new, edited") << QString() << true << QString()
                                 << QStringLiteral("*Yeni okul") + tail;
    QTest::addRow("named school, no file") << QString() << false << QStringLiteral("Fen <Lisesi>")
                                           << QStringLiteral("Yeni okul") + tail;
    QTest::addRow("opened") << QStringLiteral("/okullar/okul.2025.tfr") << false << QString()
                            << QStringLiteral("okul.2025") + tail;
    QTest::addRow("opened, edited twice") << QStringLiteral("/okullar/okul.2025.tfr") << true
                                          << QString() << QStringLiteral("*okul.2025") + tail;
}

void TestMainWindow::title()
{
    QFETCH(QString, path);
    QFETCH(bool, edited);
    QFETCH(QString, school);
    QFETCH(QString, title);
    MainWindow w;
    auto pr = std::make_unique<Project>();
    pr->school.name = school;
    w.set_project(std::move(pr), path);
    if (edited) {
        w.mark_dirty();
        w.mark_dirty();
    }
    QCOMPARE(w.windowTitle(), title);
    QCOMPARE(w.dirty(), edited);
    // The sidebar shows the name as typed, never as markup.
    QCOMPARE(w.school_label()->text(), school);
    QCOMPARE(w.school_label()->textFormat(), Qt::PlainText);
}

void TestMainWindow::go_shows_and_reloads_a_step()
{
    MainWindow w;
    w.show();
    for (int i = 0; i < 7; ++i) {
        w.go(i);
        QCOMPARE(w.current_step(), i);
        QVERIFY(w.step_button(i)->isChecked());
        QVERIFY(w.page(i)->isVisible());
        for (int j = 0; j < 7; ++j)
            QCOMPARE(w.step_button(j)->isChecked(), j == i);
    }
    // Pressing the step already shown reloads its page from the project.
    w.go(1);
    auto *list = w.page(1)->findChild<QListWidget *>();
    const int before = list->count();
    w.project()->add_class(QStringLiteral("9-Z"));
    QTest::mouseClick(w.step_button(1), Qt::LeftButton);
    QCOMPARE(list->count(), before + 1);
    QCOMPARE(w.current_step(), 1);
}

void TestMainWindow::busy_disables_the_sidebar()
{
    MainWindow w;
    w.show();
    w.set_busy(true);
    QVERIFY(w.is_busy());
    QVERIFY(!w.sidebar()->isEnabled());
    QVERIFY(w.centralWidget()->isEnabled());
    w.set_busy(false);
    QVERIFY(!w.is_busy());
    QVERIFY(w.sidebar()->isEnabled());
}

void TestMainWindow::set_project_lets_every_page_go_of_the_old_one()
{
    // Every page, hidden or shown, points at the new project before the old one is destroyed;
    // showing each page afterwards reads only the new one (a stale pointer fails under ASan).
    MainWindow w;
    w.show();
    auto first = std::make_unique<Project>(two_classes());
    w.set_project(std::move(first), {});
    for (int i = 0; i < 7; ++i)
        w.go(i);
    // Step 3 on screen: it shows the new project's teachers at once; the others reload later.
    w.go(2);
    auto second = std::make_unique<Project>(one_class());
    Project *installed = second.get();
    w.set_project(std::move(second), {}, true);
    QCOMPARE(w.project(), installed);
    QVERIFY(w.dirty());
    QCOMPARE(w.current_step(), 2);
    QCOMPARE(w.page(2)->findChild<QListWidget *>()->count(), int(installed->teachers.size()));
    for (int i = 0; i < 7; ++i) {
        QCOMPARE(w.page(i)->pr, installed);
        w.go(i);
    }
}

void TestMainWindow::failure_in_a_handler_becomes_a_box_data()
{
    QTest::addColumn<bool>("clicked"); // a slot of a button's click, else a timer's action
    QTest::addColumn<bool>("model");   // the program's own Error, else std::exception
    QTest::addColumn<QString>("text");
    const QString own = QStringLiteral("Ders bulunamadı.");
    const QString other = QStringLiteral("Beklenmeyen bir hata oluştu.\n\nbozuk");
    QTest::addRow("timer, Error") << false << true << own;
    QTest::addRow("timer, std::exception") << false << false << other;
    QTest::addRow("button, Error") << true << true << own;
    QTest::addRow("button, std::exception") << true << false << other;
}

void TestMainWindow::failure_in_a_handler_becomes_a_box()
{
    QFETCH(bool, clicked);
    QFETCH(bool, model);
    QFETCH(QString, text);
    ScriptedPrompter prompter;
    const auto throw_it = [model] {
        if (model)
            throw Error(QStringLiteral("Ders bulunamadı."));
        throw std::runtime_error("bozuk");
    };
    QPushButton button(QStringLiteral("Dene"));
    // Queued, so the slot runs from the event loop as the window's slots do. (Unwinding through
    // Qt's own mouse handling would leak the event Qt made there: a cost the boundary takes
    // only for a fault, which a test under LeakSanitizer need not reproduce.)
    QObject::connect(&button, &QPushButton::clicked, &button, throw_it, Qt::QueuedConnection);
    if (clicked) {
        button.click();
    } else {
        QTimer::singleShot(0, &button, throw_it);
    }
    QTRY_COMPARE(prompter.shown.size(), 1);
    QCOMPARE(prompter.shown[0].title, QStringLiteral("Hata"));
    QCOMPARE(prompter.shown[0].icon, QMessageBox::Critical);
    QCOMPARE(prompter.shown[0].text, text);
    // The program goes on: the next event is handled as usual.
    bool later = false;
    QTimer::singleShot(0, &button, [&later] { later = true; });
    QTRY_VERIFY(later);
    QCOMPARE(prompter.shown.size(), 1);
}

WINDOW_TEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
