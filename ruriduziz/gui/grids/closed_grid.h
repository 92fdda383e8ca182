#pragma once

// The week on which a class's or a teacher's closed hours are marked: a click closes or opens
// one hour, a stroke with a button held carries that action over further hours, and a click on
// a day or period heading closes or opens the whole column or row.
//
// The grid edits the very set of cells bound to it, in place, and reports every edit with
// `changed`; it never copies, replaces or clears that set and touches only the cells it shows.
// The set and the project belong to the page: it binds them again whenever it shows a record
// and unbinds them (nullptr) before the project they live in goes away.

#include "ruriduziz/gui/grids/week.h"
#include "ruriduziz/model/project.h"

#include <QPointF>
#include <QWidget>

#include <optional>
#include <utility>
#include <vector>

namespace ruriduziz {

class ClosedGrid : public QWidget
{
    Q_OBJECT

public:
    explicit ClosedGrid(Project *pr, QWidget *parent = nullptr);

    // Shows `pr`'s week and edits `closed` from now on. A null `closed` edits a fresh empty set
    // of the grid's own; a null `pr` shows nothing and ignores the mouse. Emits nothing.
    void bind(Project *pr, CellSet *closed);

    // The columns and rows: a 58-pixel period-heading strip, a 28-pixel day-heading strip.
    using Geo = WeekGeo;
    Geo _geo() const;

    // (column, row) under a position: -1 on a heading strip, none past the last column or row.
    std::pair<std::optional<int>, std::optional<int>> _hit(QPointF pos) const;

    // Closes (true) or opens (false) one cell of the bound set.
    void _set(Cell cell, bool close);

    const CellSet &closed() const { return *closed_; }

signals:
    void changed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    Project *pr_;
    CellSet *closed_;
    CellSet own_;
    // The running stroke: closes (true) or opens (false) the cells it passes; none when idle.
    std::optional<bool> _paint_to;
};

} // namespace ruriduziz
