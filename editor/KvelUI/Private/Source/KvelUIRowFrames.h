#pragma once
// What the list and tree frames share: rows of one height bound to a pool
// of row panes made by per-column renderers, scroll bars counted in rows
// (vertical) and pixels (horizontal), and the insertion line of a drag
// between rows.
#include <cstdint>
#include <memory>
#include <vector>

#include "BroadcastParameter.h"
#include "Broadcaster.h"
#include "KvelUIGeometry.h"
#include "KvelUIModel.h"
#include "KvelUIPaneListHeader.h"
#include "KvelUIPaneScrollBar.h"

namespace KvelUI {

class KvelUIPane;

namespace row_frames {

using Renderers = std::vector<std::unique_ptr<KvelUIModelRenderer>>;

// Every column has one (and there is a column at all).
bool HasAllRenderers(const Renderers& renderers);
// The tallest preferred height of one cell per column, each made and
// deleted again; a cell's preferred width becomes its column's content
// minimum in the header.
int32_t MeasureRowHeight(const Renderers& renderers, KvelUIPane& frame, KvelUIPaneListHeader* header);
// A frame whose cell had the keyboard focus takes it itself before its
// cells are hidden or bound to other rows.
void TakeFocusFromInside(KvelUIPane& frame);

struct ScrollState {
    int32_t rowCount = 0;
    int32_t rowHeight = 0;
    int32_t firstRow = 0;
    int32_t horizontalOffset = 0;
};
void UpdateScrollBars(const KvelUIPane& frame, KvelUIPaneScrollBar* vertical, KvelUIPaneScrollBar* horizontal,
                      KvelUIPaneListHeader* header, const ScrollState& state);
// A bar's "scrv" or "scrh": true when it was one of them; moved says the
// first row or the offset changed.
bool FollowScrollBar(KvelSys::Broadcaster* sender, uint32_t code, KvelSys::BroadcastParameter* payload,
                     KvelUIPaneScrollBar* vertical, KvelUIPaneScrollBar* horizontal, int32_t& firstRow,
                     int32_t& horizontalOffset, bool& moved);

// The row boundary nearest to a vertical position: b lies between rows
// b - 1 and b, 0 ... rowCount; 0 without a row height.
int32_t RowBoundaryAt(double v, int32_t rowHeight, int32_t firstRow, int32_t rowCount);
// The two-pixel band of the insertion line at a row boundary.
KvelUIRect InsertionLine(int32_t boundary, const ScrollState& state, int32_t left, int32_t right);
// The frame's own drawing: the line, in black, while shown.
void DrawInsertionLine(KvelUIPane& frame, bool shown, const KvelUIRect& line);

}  // namespace row_frames
}  // namespace KvelUI
