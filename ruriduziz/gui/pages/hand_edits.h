#pragma once

// What the timetable page keeps for hand edits: the undo snapshots of the placement list, and
// finding a block by its ids at the moment an edit is carried out. A block picked on the grid
// or named by a menu can be gone by then (a build's result replaced the placements, an undo
// ran), so edits name blocks by (lesson id, block index) and never hold a placement.

#include "ruriduziz/model/project.h"

#include <deque>

namespace ruriduziz {

class UndoStack
{
public:
    static constexpr int LIMIT = 40;

    // Keeps a full copy of the list; past LIMIT the oldest copies go.
    void push(const RecordList<Placement> &placements);
    // The newest copy, taken off the stack. The stack must not be empty.
    RecordList<Placement> pop();
    void clear() { snapshots_.clear(); }
    bool empty() const { return snapshots_.empty(); }
    int size() const { return int(snapshots_.size()); }

private:
    std::deque<RecordList<Placement>> snapshots_;
};

// The project's own placement of the block, or nullptr when the block has none.
Placement *find_placement(Project &pr, int lesson_id, int index);

// Removes the block's placement; false when it has none.
bool remove_placement(Project &pr, int lesson_id, int index);

} // namespace ruriduziz
