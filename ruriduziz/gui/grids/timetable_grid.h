#pragma once

// The painted week of one class, teacher or room on step 6. The user picks a lesson block; the
// grid asks the board, for every cell of the week, whether that block could start there (free,
// by a swap, or not at all and why) and colours the cells by the answers. A drop, a lock toggle
// and a removal leave the grid as signals: the page that owns it changes the project, builds a
// new board and calls `show_owner` again. The grid itself never changes the project.
//
// The project, the board, the owner's closed set and the shown items are the page's derived
// data: the grid reads them only between one `show_owner` and the next (or `clear`). Whatever
// may outlive a rebuild — the selection, every signal, the target of the context menu — is
// named by ids: a block is (lesson id, block index).

#include "ruriduziz/board/board.h"
#include "ruriduziz/gui/grids/week.h"
#include "ruriduziz/solver/options.h"
#include "ruriduziz/views/views.h"

#include <QFont>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include <map>
#include <optional>
#include <vector>

class QPainter;
class QRectF;

namespace ruriduziz {

// One lesson block by its ids, block `index` of the lesson's parts: the same pair the solver
// reports its impossible blocks with.
using BlockId = BlockRef;

// The texts of one block as they fit into its inner box: both texts (the main one wrapped, the
// sub text whole or elided to one line) centred as a pair, or, when even that is too tall, the
// main text alone elided to one line. A word wider than the box is elided, never cut.
struct BlockText
{
    QString main;
    QString sub;
    double main_h; // heights of the two texts as laid out
    double sub_h;
    bool both; // false: only `main` is drawn, on one line
};
BlockText fit_block_text(const QString &main, const QString &sub, const QFont &bold,
                         const QFont &small, QSizeF inner);

class TimetableGrid : public QWidget
{
    Q_OBJECT

public:
    explicit TimetableGrid(QWidget *parent = nullptr);

    // Shows one owner's week: its closed cells and its placed blocks (none for no owner, an
    // empty week). `board` must have been built from `pr`; both stay the caller's and must
    // live until the next `show_owner` or `clear`. A kept selection gets its options anew from
    // this board; one whose lesson is gone or has no such block any more is dropped first.
    // A week that cannot be read (a damaged project) fails with the views' Error and leaves an
    // empty week of the new board.
    void show_owner(Project *pr, Board *board, const QString &kind, std::optional<Owner> item);

    // Forgets the project, the board, the week and the selection: for a page that drops its
    // board (another project installed). Paints nothing until the next `show_owner`.
    void clear();

    // Selects block `index` of the lesson (nullptr clears the selection) and colours every cell
    // of the week by the board's answer for it; a block without a placement gets free cells
    // only. A lesson that is not the shown project's own, or an index past its parts, clears.
    void select(const Lesson *lesson, int index);
    void select(std::optional<BlockId> block);

    std::optional<BlockId> selected() const { return selected_; }
    const std::map<Cell, Option> &options() const { return options_; }
    const std::vector<Item> &items() const { return items_; }
    const QString &kind() const { return kind_; }
    int owner_id() const { return owner_id_; }

    // The columns and rows: a 96-pixel column of period labels, a 32-pixel row of day names.
    using Geo = WeekGeo;
    Geo _geo() const;
    // The cell under a position, or none on the headings, the edge strips and outside.
    std::optional<Cell> _cell(QPointF pos) const;
    // The shown block covering a cell (the earlier placement on a clash), or nullptr.
    const Item *_item_at(std::optional<Cell> cell) const;

signals:
    // The selected block is to start at (day, period). The grid has cleared its selection.
    void moved(int lesson_id, int index, int day, int period);
    // A hint or the reason for a refusal; an empty text means there is nothing to show.
    void message(const QString &text);
    // From the context menu: flip the lock of that block's placement / take it off the week.
    void lockToggled(int lesson_id, int index);
    void removeRequested(int lesson_id, int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void _load_options();
    const Lesson *_selected_lesson() const;
    void _draw_item(QPainter &p, const Item &it, const QRectF &rect, bool selected,
                    const Option *opt, bool dimmed, const QFont &bold, const QFont &small) const;
    bool _try_drop(int d, int r);
    void _context(const Item &it, QPoint pos);

    Project *pr_ = nullptr;
    Board *board_ = nullptr;
    QString kind_ = QStringLiteral("c");
    int owner_id_ = 0;
    const CellSet *closed_ = nullptr; // the owner's own set; nullptr shows none closed
    std::vector<Item> items_;
    std::optional<BlockId> selected_;
    std::map<Cell, Option> options_;
    // While a block is dragged: the grabbed period minus the block's first period.
    std::optional<int> drag_offset_;
    // While a block is dragged: the cell under the pointer, none off the cells.
    std::optional<Cell> hover_;
};

} // namespace ruriduziz
