#pragma once
// What the list and tree frames share: rows of one height bound to a pool
// of row panes made by per-column renderers, scroll bars counted in rows
// (vertical) and pixels (horizontal), and the insertion line of a drag
// between rows.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "BroadcastParameter.h"
#include "Broadcaster.h"
#include "KvelUIDragAndDrop.h"
#include "KvelUIGeometry.h"
#include "KvelUIMimeData.h"
#include "KvelUIModel.h"
#include "KvelUIPaneListHeader.h"
#include "KvelUIPaneScrollBar.h"

namespace KvelUI {

class KvelUIPane;

namespace row_frames {

using Renderers = std::vector<std::unique_ptr<KvelUIModelRenderer>>;

// Puts the object in the column's place, deleting the one there; false
// when it is that one already. A column out of range raises
// std::out_of_range and changes nothing.
template <class T>
bool ReplaceColumnObject(std::vector<std::unique_ptr<T>>& objects, int32_t column, T* object) {
    if (column < 0 || size_t(column) >= objects.size()) throw std::out_of_range("no such column");
    if (objects[size_t(column)].get() == object) return false;
    objects[size_t(column)].reset(object);
    return true;
}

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

// The picture a drag of a frame's rows shows: the frame's size, four
// bytes a pixel, with every cell listed for a row pane that is shown and
// selected drawn where it lies in the frame (its own drag picture, else its
// control's); null for a frame without width or height.
struct DragImageRow {
    KvelUIPane* row = nullptr;
    std::vector<KvelUIPane*> cells;
};
KvelUIDrawingImage* MakeRowsDragImage(KvelUIPane& frame, const std::vector<DragImageRow>& rows);

// Registers the frame for drops, or takes it off, once per change.
void SetDropTarget(KvelUIPane& frame, bool& registered, bool on);

// Stands between a frame and its client's transfer handler: with
// reordering on, the frame's own selection travels as a pointer to the
// frame, and a move that comes back to the frame is the frame's to make
// (the list and tree forms add their imports).
template <class Handler, class Frame, class Model, class Selection, class Location>
class TransferHandlerAdaptorOf : public Handler {
public:
    explicit TransferHandlerAdaptorOf(Frame* frame) : fFrame(frame) {}

    // Takes the handler; the previous one is deleted.
    void SetClient(Handler* handler) {
        if (handler != fClient.get()) fClient.reset(handler);
    }
    Handler* GetClient() const { return fClient.get(); }
    void SetReorderable(bool on) { fReorderable = on; }
    bool IsReorderable() const { return fReorderable; }

    bool CanExport(Model* model, Selection* selection) override {
        return fReorderable || (fClient && fClient->CanExport(model, selection));
    }
    KvelUIMimeDataMap* CreateExportData(Model* model, Selection* selection) override {
        KvelUIMimeDataMap* data = nullptr;
        if (fClient && fClient->CanExport(model, selection)) data = fClient->CreateExportData(model, selection);
        if (!data) data = new KvelUIMimeDataMap;
        if (fReorderable) data->Add(new KvelUIPointerMimeData<Frame>(fFrame));
        return data;
    }
    uint32_t GetSourceActions() override {
        return (fReorderable ? kDragOperationMove : 0) | (fClient ? fClient->GetSourceActions() : 0);
    }
    uint32_t GetImportActions(Model* model, KvelUIMimeDataMap* data, Location location) override {
        return (fReorderable && IsOwnDrag(data) ? kDragOperationMove : 0) |
               (fClient ? fClient->GetImportActions(model, data, location) : 0);
    }

protected:
    // A drag of this frame, in this process, coming back to it: a pointer
    // that arrives without the frame's drag under way (from the clipboard,
    // another program or an older drag) is never a move.
    bool IsOwnDrag(KvelUIMimeDataMap* data) const {
        return KvelUIDragManager::Instance().GetSourcePane() == fFrame && MimeDataPointsTo(data, fFrame);
    }

    Frame* fFrame;
    std::unique_ptr<Handler> fClient;
    bool fReorderable = false;
};

}  // namespace row_frames
}  // namespace KvelUI
