#pragma once
// A list model shown as a table: a scroll view whose header is a list
// header and whose content is the list frame, which keeps the filtered and
// sorted rows and binds only the rows that fit to a pool of row panes made
// of one cell pane per column.
#include <cstdint>
#include <memory>
#include <vector>

#include "KvelUIDragAndDrop.h"
#include "KvelUIListFrameRows.h"
#include "KvelUIListModel.h"
#include "KvelUIListModelAdaptor.h"
#include "KvelUIModel.h"
#include "KvelUIPaneContaining.h"
#include "KvelUIPaneListHeader.h"
#include "KvelUIPaneScrollView.h"
#include "KvelUIRowFrames.h"
#include "KvelUISelection.h"
#include "KvelUISelector.h"

namespace KvelUI {

// Pane state flags of rows and cells.
constexpr uint32_t kPaneStateSelected = 1;
constexpr uint32_t kPaneStateFocused = 2;
constexpr uint32_t kPaneStateEnabled = 4;
constexpr uint32_t kPaneStateOddRow = 8;
constexpr uint32_t kPaneStateFirstColumn = 16;
constexpr uint32_t kPaneStateLastColumn = 32;

class KvelUIPaneListViewFrame;

// The list form: an own move takes the selected items to the index.
class ListModelTransferHandlerAdaptor
    : public row_frames::TransferHandlerAdaptorOf<KvelUIListModelTransferHandler, KvelUIPaneListViewFrame,
                                                  KvelUIListModel, KvelUIListSelection, uint32_t> {
public:
    using TransferHandlerAdaptorOf::TransferHandlerAdaptorOf;
    bool CanImport(KvelUIListModel* model, KvelUIMimeDataMap* data, uint32_t location) override;
    void Import(KvelUIListModel* model, KvelUIMimeDataMap* data, uint32_t location, uint32_t action) override;

private:
    void MoveSelection(KvelUIMutableListModel& model, uint32_t location);
};

class KvelUIPaneListViewFrame : public KvelUIPaneContaining {
public:
    explicit KvelUIPaneListViewFrame(KvelUIPane* parent);
    ~KvelUIPaneListViewFrame() override;

    uint32_t GetKind() override;
    void LayoutChildren() override;
    void ClickAction(const KvelUIClickRecord& click) override;
    void FocusGained() override;
    void FocusLost() override;
    void HandleEvent(KvelUIEvent& event) override;
    bool HandleCommand(uint32_t command) override;
    bool UpdateCommandStatus(KvelUIMenuItem& item) override;
    bool ListenToMessage(KvelSys::Broadcaster* sender, uint32_t messageCode,
                         KvelSys::BroadcastParameter* payload) override;
    void StartDrag(KvelUIDragStartParameter& parameter) override;
    void DragFinished(const KvelUIDragEndRecord& record) override;
    bool DragEnter(KvelUIDragParameter& parameter) override;
    bool DragOver(KvelUIDragParameter& parameter) override;
    void DragLeave() override;
    bool Drop(KvelUIDropParameter& parameter) override;
    void Draw(const KvelUIRect& update) override;
    // The selected rows on show, where they are.
    KvelUIDrawingImage* CreateDragImage() override;
    // A press on a selected row held and moved drags the selection.
    void MouseButton(const KvelUIPointerRecord& record) override;
    void MouseMoved(const KvelUIPointerRecord& record) override;

    void SetParts(KvelUIPaneScrollBar* vertical, KvelUIPaneScrollBar* horizontal, KvelUIPaneListHeader* header);
    void SetColumnCount(int32_t count);
    // Not owned; null shows nothing.
    void SetModel(KvelUIListModel* model);
    // None until a model is set.
    ListModelAdaptor* GetModelAdaptor() const { return fAdaptor.get(); }
    // The per-column objects are owned; out of range raises std::out_of_range.
    void SetRenderer(int32_t column, KvelUIModelRenderer* renderer);
    void SetFilter(int32_t column, KvelUIModelFilter* filter);
    void SetComparator(int32_t column, KvelUIModelComparator* comparator);
    void SetMatcher(int32_t column, KvelUIModelMatcher* matcher);
    void SetSelector(KvelUIListSelector* selector);
    KvelUIListSelection& GetSelection() { return fSelection; }
    int32_t GetRowHeight() const { return fRowHeight; }
    int32_t GetFirstRow() const { return fFirstRow; }
    const KvelUIListFrameRows& GetRows() const { return fRows; }
    int32_t GetPoolSize() const { return int32_t(fPool.size()); }
    KvelUIPane* GetRowPane(int32_t slot) const { return fPool.at(size_t(slot)).row; }

    void Refresh();
    void ClearRows() { fRows.Clear(); }
    void DestroyRowPanes();
    void ScrollToItem(int32_t modelIndex);
    bool FindTypeAhead(const KvelSys::Core::uni16string& text);
    // The model index of the row at a vertical position, -1 for none.
    int32_t RowAt(double v) const;
    // The widest preferred width of the column's cells over all rows; 0
    // without a renderer for the column or without a model.
    int32_t GetContentWidth(int32_t column);
    void BeginUpdate();
    void EndUpdate();

    // Takes the client's handler; the previous one is deleted.
    void SetTransferHandler(KvelUIListModelTransferHandler* handler) { fTransfer.SetClient(handler); }
    void SetReorderable(bool on) { fTransfer.SetReorderable(on); }
    ListModelTransferHandlerAdaptor& GetTransferAdaptor() { return fTransfer; }
    KvelUIListModel* GetModel() const { return fModel; }
    // The row boundary nearest to a vertical position: b lies between rows
    // b - 1 and b; 0 without a row height.
    int32_t RowBoundaryAt(double v) const;
    // The model index a drop at the point inserts at; a list sorted by a
    // comparator takes drops at its start.
    int32_t DropIndexAt(const KvelUIPointD& point) const;
    // 1 while an insertion line is shown at the drop row's boundary.
    int32_t GetDropState() const { return fDropState; }
    // Registers the frame with the drag manager, or takes it off.
    void SetDropTarget(bool on) { row_frames::SetDropTarget(*this, fDropTarget, on); }
    bool IsDropTarget() const { return fDropTarget; }
    int32_t GetDropRow() const { return fDropRow; }
    // For the tests: the time type-ahead reads.
    void SetClock(uint32_t (*clock)()) { fClock = clock; }

private:
    struct Slot {
        KvelUIPane* row = nullptr;
        std::vector<KvelUIPane*> cells;
    };
    bool HasAllRenderers() const;
    void MeasureRowHeight();
    void EnsureRowPanes(int32_t count);
    void RebuildRows();
    void UpdateScrollBars();
    row_frames::ScrollState ScrollStateNow() const;
    void ClearCells();
    KvelUIModel* SubModel(KvelUIModel* item, int32_t column) const;
    void SelectOnly(int32_t modelIndex);
    void RefreshForFocus(bool keepCells);
    bool AcceptDrag(KvelUIDragParameter& parameter);
    KvelUIRect DropLineRect() const;

    // The client's model (listened to) and the adaptor the rows and cells
    // read it through.
    KvelUIListModel* fModel = nullptr;
    std::unique_ptr<ListModelAdaptor> fAdaptor;
    KvelUIListSelection fSelection;
    std::vector<std::unique_ptr<KvelUIModelRenderer>> fRenderers;
    std::vector<std::unique_ptr<KvelUIModelComparator>> fComparators;
    std::vector<std::unique_ptr<KvelUIModelMatcher>> fMatchers;
    std::vector<std::unique_ptr<KvelUIModelFilter>> fFilters;
    std::vector<int32_t> fColumnMap;
    std::unique_ptr<KvelUIListSelector> fSelector;
    KvelUIPaneListHeader* fHeader = nullptr;
    KvelUIPaneScrollBar* fVerticalBar = nullptr;
    KvelUIPaneScrollBar* fHorizontalBar = nullptr;
    int32_t fFirstRow = 0;
    int32_t fHorizontalOffset = 0;
    int32_t fUpdateDepth = 0;
    bool fPrune = false;
    bool fRefocus = true;
    bool fCellsBound = true;
    bool fRenderCells = true;
    KvelUITypeAhead fTypeAhead;
    uint32_t (*fClock)() = nullptr;
    std::vector<Slot> fPool;
    KvelUIListFrameRows fRows;
    int32_t fRowHeight = 0;
    ListModelTransferHandlerAdaptor fTransfer{this};
    int32_t fDropState = 0;
    int32_t fDropRow = 0;
    KvelUIPressDragStarter fDragStarter;
    bool fDropTarget = false;
};

class KvelUIPaneListView : public KvelUIPaneScrollView {
public:
    // Records: "rndr" the renderer of column 0 (owned), "modl" the model,
    // "selm" the selection mode.
    KvelUIPaneListView(KvelUIPane* parent, uint32_t id, KvelUIDescription description);
    uint32_t GetKind() override;

    void SetColumnCount(int32_t count) { fFrame->SetColumnCount(count); }
    int32_t GetColumnCount() const { return fHeader->GetColumnCount(); }
    void SetModel(KvelUIListModel* model) { fFrame->SetModel(model); }
    void SetRenderer(int32_t column, KvelUIModelRenderer* renderer) { fFrame->SetRenderer(column, renderer); }
    void SetFilter(int32_t column, KvelUIModelFilter* filter) { fFrame->SetFilter(column, filter); }
    void SetComparator(int32_t column, KvelUIModelComparator* comparator) { fFrame->SetComparator(column, comparator); }
    void SetMatcher(int32_t column, KvelUIModelMatcher* matcher) { fFrame->SetMatcher(column, matcher); }
    void SetSelector(KvelUIListSelector* selector) { fFrame->SetSelector(selector); }
    // 1 single, 2 the platform's multiple selection, else none.
    void SetSelectionMode(int32_t mode);
    void SetSortColumn(int32_t column) { fHeader->SetSortColumn(column); }
    void SetColumnTitle(int32_t column, const KvelSys::Core::uni16string& title) { fHeader->SetColumnTitle(column, title); }
    void SetColumnWidth(int32_t column, int32_t width) { fHeader->SetColumnWidth(column, width); }
    void SetColumnStretch(int32_t column, int32_t stretch) { fHeader->SetColumnStretch(column, stretch); }
    void SetColumnVisible(int32_t column, bool visible) { fHeader->SetColumnVisible(column, visible); }
    void SetHeaderVisible(bool show);
    KvelUIListSelection& GetSelection() { return fFrame->GetSelection(); }
    int32_t GetRowHeight() const { return fFrame->GetRowHeight(); }
    void ScrollToItem(int32_t modelIndex) { fFrame->ScrollToItem(modelIndex); }
    // The wider of the column's title and its cells; a hidden column has
    // no title width and raises std::out_of_range.
    int32_t GetOptimalColumnWidth(int32_t column);
    // The model index under a point in the view's own coordinates, -1 for
    // none; with clip a point outside the frame (its edges inside) is none.
    int32_t ItemAtPoint(const KvelUIPointD& point, bool clip);
    void BeginUpdate() { fFrame->BeginUpdate(); }
    void EndUpdate() { fFrame->EndUpdate(); }
    void SetTransferHandler(KvelUIListModelTransferHandler* handler) { fFrame->SetTransferHandler(handler); }
    void SetReorderable(bool on) { fFrame->SetReorderable(on); }
    // The frame is the pane drags are offered to.
    void SetDropTarget(bool on) { fFrame->SetDropTarget(on); }
    bool IsDropTarget() const { return fFrame->IsDropTarget(); }
    KvelUIPaneListViewFrame* GetListFrame() const { return fFrame; }
    KvelUIPaneListHeader* GetHeader() const { return fHeader; }

private:
    KvelUIPaneListHeader* fHeader = nullptr;
    KvelUIPaneListViewFrame* fFrame = nullptr;
    bool fHeaderShown = true;
};

}  // namespace KvelUI
