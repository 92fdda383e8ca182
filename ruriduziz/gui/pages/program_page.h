#pragma once

// Step 6: building the timetable in a worker thread, looking at it owner by owner on the week
// grid, and changing it by hand with undo.
//
// The page keeps a Board of the open project as derived data and builds it again after every
// change. Everything that can outlive a change (the grid's selection, a menu's target, an
// unplaced row, a build's result) names blocks by (lesson id, block index).

#include "ruriduziz/board/board.h"
#include "ruriduziz/gui/pages/build_worker.h"
#include "ruriduziz/gui/pages/hand_edits.h"
#include "ruriduziz/gui/pages/page.h"
#include "ruriduziz/views/views.h"

#include <memory>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QProgressBar;
class QPushButton;
class QThread;

namespace ruriduziz {

class TimetableGrid;

class ProgramPage : public Page
{
    Q_OBJECT

public:
    explicit ProgramPage(Project *pr);
    // A build still running is stopped and its thread joined before anything goes.
    ~ProgramPage() override;

    // Normalizes the placements, builds the board again and reloads the owners, the week and
    // the status card.
    void refresh() override;
    // Drops the board, the grid's week and selection and the undo snapshots of the old project.
    void use_project(Project *pr) override;

    bool is_busy() const { return thread != nullptr; }
    // Asks a running build to stop; what it placed so far arrives as a normal result.
    void stop_build() { _stop(); }

    // Takes the newest undo snapshot back; nothing while a build runs or with no snapshot.
    void undo();

    // Owners and the week.
    void _fill_owners();
    void _set_kind(const QString &kind);
    std::optional<Owner> _owner() const;
    void _show_owner();
    void _say(const QString &text);
    void _pdf_one();

    // The status card.
    void _update_status();
    void _pick_unplaced(QListWidgetItem *item);

    // Hand edits.
    void _snapshot();
    void _after_change();
    void _moved(int lesson_id, int index, int d, int p);
    void _toggle_lock(int lesson_id, int index);
    void _remove(int lesson_id, int index);

    // Building.
    void _build();
    void start_worker(const Options &options);
    void _progress(double value, const QString &text);
    void _stop();
    void _end_worker();
    void _finished(const Result &res);
    void _failed(const QString &text);

    std::unique_ptr<Board> board;
    UndoStack undo_stack;
    QThread *thread = nullptr;
    Worker *worker = nullptr;
    QString kind = QStringLiteral("c");
    // The solver a build runs; tests put a failing or a scripted one here.
    SolveFunction solve_function = run_solver;

    QPushButton *go;
    QPushButton *stop_btn;
    QComboBox *speed;
    QCheckBox *gaps;
    QCheckBox *morn;
    QPushButton *undo_btn;
    QProgressBar *progress;
    QButtonGroup *tab_group;
    QListWidget *owners;
    QLabel *owner_label;
    TimetableGrid *grid;
    QLabel *msg;
    QLabel *status;
    QLabel *left_label;
    QListWidget *left_list;
    QListWidget *clash_list;

signals:
    void busy(bool on);

private:
    // The grid's selection by ids; a block whose lesson is gone clears it.
    void _select(int lesson_id, int index);
    void _clear_selection();
    // Makes the board of the current placements.
    void _rebuild_board();
};

} // namespace ruriduziz
