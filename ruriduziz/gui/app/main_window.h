#pragma once

// The program's only window: the sidebar of seven steps and file buttons on the left, the step
// pages in a stack on the right. It owns the open project and its file state (the file's path
// and the unsaved mark) and installs a new project into every page at once. Moving projects
// between the window and files (open, save, autosave, recovery, closing) lives in
// project_files.cpp.

#include "ruriduziz/model/project.h"

#include <QLockFile>
#include <QMainWindow>
#include <QPointer>
#include <QSettings>

#include <array>
#include <memory>

class QAbstractSpinBox;
class QButtonGroup;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTimer;

namespace ruriduziz {

class Page;
class ProgramPage;

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // The step titles, in page order; a step index counts from 0.
    static const std::array<QString, 7> STEPS;

    MainWindow();
    ~MainWindow() override;

    // Shows step i and reloads its page from the project.
    void go(int i);
    // Installs `project` in the window and every page, then destroys the one it replaces.
    void set_project(std::unique_ptr<Project> project, const QString &path, bool dirty = false);
    // Sets the unsaved mark: every page's `edited` comes here.
    void mark_dirty();
    // The timetable page's build: the sidebar is disabled while it runs, and autosave and
    // closing consult the flag.
    void set_busy(bool on);
    bool is_busy() const;

    // The project files.
    void _restore();
    bool _load(const QString &file, bool quiet = false);
    bool _confirm_discard();
    void new_school();
    void open_sample();
    void open();
    bool save();
    void _autosave();

    Project *project() const { return pr_.get(); }
    const QString &path() const { return path_; }
    bool dirty() const { return dirty_; }
    int current_step() const;
    Page *page(int i) const { return pages_[i]; }
    QPushButton *step_button(int i) const { return step_buttons_[i]; }
    QWidget *sidebar() const { return sidebar_; }
    QLabel *school_label() const { return school_label_; }

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    void _build_sidebar();
    void _fit_sidebar();
    void _update_title();
    static std::unique_ptr<Project> empty_project();
    // Takes a recovery file for this window: the first one no other running copy holds.
    void _take_recovery_lock();
    // Offers one recovery copy left by a copy of the program that ended without closing; true
    // when it became the open project.
    bool _offer_recovery(const QString &file, std::unique_ptr<QLockFile> lock);
    void _drop_recovery() const;
    // The file name for a save without a path, from the save dialog; empty when the user left it.
    QString _ask_save_target();
    // Tells the user, once per window, that unsaved work has no recovery copy.
    void _tell_no_recovery(const QString &reason);

    QSettings settings_;
    std::unique_ptr<Project> pr_;
    QString path_;
    bool dirty_ = false;
    bool busy_ = false;
    // Held while this window owns the recovery file, so that a second running copy never
    // offers, overwrites or deletes the first one's copy.
    std::unique_ptr<QLockFile> recovery_lock_;
    // The recovery file this window writes and deletes: empty when there is no data folder or
    // other running copies hold every one, and then this window keeps no recovery copy.
    QString recovery_path_;
    // The first recovery file's name, from which the others are numbered; empty without a data
    // folder.
    QString recovery_first_;
    // Why this window keeps no recovery copy, when it keeps none.
    QString recovery_problem_;
    bool told_no_recovery_ = false;
    // The focused number box and its text at the last autosave tick: autosave takes a typed
    // value only once it has stood a whole tick, so that a tick between the keys of "10" never
    // writes the 1.
    QPointer<QAbstractSpinBox> typed_box_;
    QString typed_text_;

    QWidget *sidebar_ = nullptr;
    QLabel *school_label_ = nullptr;
    QButtonGroup *group_ = nullptr;
    std::array<QPushButton *, 7> step_buttons_{};
    QStackedWidget *stack_ = nullptr;
    std::array<Page *, 7> pages_{};
    ProgramPage *program_ = nullptr;
    QTimer *timer_ = nullptr;
};

} // namespace ruriduziz
