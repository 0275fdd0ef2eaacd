#pragma once
// A tree model shown as an outline: a scroll view whose header is a list
// header and whose content is the tree frame. The frame keeps the visible
// rows (a depth-first walk over the expanded nodes, each sibling list
// filtered, sorted and grouped), binds only the rows that fit to a pool of
// row panes whose tree-column cell sits behind a disclosure button and an
// indentation, and takes clicks, keys and drops between rows.
#include <cstdint>
#include <memory>
#include <vector>

#include "BroadcastParameter.h"
#include "KvelUIDragAndDrop.h"
#include "KvelUIModel.h"
#include "KvelUIPaneContaining.h"
#include "KvelUIPaneDisclosureButton.h"
#include "KvelUIPaneListHeader.h"
#include "KvelUIPaneListView.h"
#include "KvelUIPaneScrollView.h"
#include "KvelUIRowFrames.h"
#include "KvelUISelection.h"
#include "KvelUISelector.h"
#include "KvelUIStringRenderers.h"
#include "KvelUITreeModel.h"

namespace KvelUI {

constexpr uint32_t kPaneStateTreeColumn = 64;
constexpr uint32_t kPaneStateGroupMember = 512;
constexpr uint32_t kTreeNodeExpanded = KvelSys::Core::FourCharCode("trne");
constexpr uint32_t kTreeNodeCollapsed = KvelSys::Core::FourCharCode("trnc");
using TreePathParameter = KvelSys::BroadcastSingleParameter<KvelUITreePath>;

// The client's tree with table access to its cells: a plain tree shows
// the node itself in every column. (Not a composite model itself: the tree
// and the composite interfaces both name GetChild(model, int), and one
// override cannot answer both.)
class TreeModelAdaptor : public KvelUITreeModel {
public:
    explicit TreeModelAdaptor(KvelUITreeModel* client)
        : fClient(client), fComposite(dynamic_cast<KvelUICompositeModel*>(client)) {}

    KvelUIModel* GetRoot() override { return fClient->GetRoot(); }
    int32_t GetChildCount(KvelUIModel* node) override { return fClient->GetChildCount(node); }
    KvelUIModel* GetChild(KvelUIModel* node, int32_t index) override { return fClient->GetChild(node, index); }
    bool IsLeaf(KvelUIModel* node) override { return fClient->IsLeaf(node); }
    int32_t GetColumnCount() { return fComposite ? fComposite->GetColumnCount() : 1; }
    KvelUIModel* GetSubModel(KvelUIModel* node, int32_t column) {
        return fComposite ? fComposite->GetChild(node, column) : node;
    }
    KvelUITreeModel* GetClient() const { return fClient; }

private:
    KvelUITreeModel* fClient;
    KvelUICompositeModel* fComposite;
};

struct TreeViewRow {
    KvelUIModel* node = nullptr;
    KvelUITreePath path;
    // Part of a group of two or more siblings; the head is its first row.
    bool grouped = false;
    bool groupHead = false;
    // For a group head: every node of the group is a leaf.
    bool leaf = true;
};

// The triangle of a row; it stands for the row's path.
class TreeDisclosureButton : public KvelUIPaneDisclosureButton {
public:
    explicit TreeDisclosureButton(KvelUIPane* parent) : KvelUIPaneDisclosureButton(parent, 0, nullptr) {}
    KvelUITreePath path;
};

// Every row takes the items theme.
class ListThemeProvider : public KvelUIThemeProvider {
public:
    uint32_t GetThemeCode(KvelUIModel*) override { return KvelSys::Core::FourCharCode("itms"); }
};

class KvelUIPaneTreeViewFrame;

// The tree form: an own move takes the selected subtrees to the
// insertion path.
class TreeModelTransferHandlerAdaptor
    : public row_frames::TransferHandlerAdaptorOf<KvelUITreeModelTransferHandler, KvelUIPaneTreeViewFrame,
                                                  KvelUITreeModel, KvelUITreeSelection, const KvelUITreePath&> {
public:
    using TransferHandlerAdaptorOf::TransferHandlerAdaptorOf;
    bool CanImport(KvelUITreeModel* model, KvelUIMimeDataMap* data, const KvelUITreePath& location) override;
    void Import(KvelUITreeModel* model, KvelUIMimeDataMap* data, const KvelUITreePath& location,
                uint32_t action) override;

private:
    void MoveSelection(KvelUITreeModel& tree, KvelUIMutableTreeModel& model, KvelUITreePath target);
};

class KvelUIPaneTreeViewFrame : public KvelUIPaneContaining {
public:
    explicit KvelUIPaneTreeViewFrame(KvelUIPane* parent);
    ~KvelUIPaneTreeViewFrame() override;

    uint32_t GetKind() override;
    void GetMinimumSize(int32_t& width, int32_t& height) override;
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
    // The tree column's cells of the selected rows on show, where they are.
    KvelUIDrawingImage* CreateDragImage() override;
    // A press on a selected row held and moved drags the selection.
    void MouseButton(const KvelUIPointerRecord& record) override;
    void MouseMoved(const KvelUIPointerRecord& record) override;

    void SetParts(KvelUIPaneScrollBar* vertical, KvelUIPaneScrollBar* horizontal, KvelUIPaneListHeader* header);
    void SetColumnCount(int32_t count);
    // Not owned; null shows nothing.
    void SetModel(KvelUITreeModel* model);
    KvelUITreeModel* GetModel() const { return fModel; }
    TreeModelAdaptor* GetModelAdaptor() const { return fAdaptor.get(); }
    // The per-column objects are owned; out of range raises std::out_of_range.
    void SetRenderer(int32_t column, KvelUIModelRenderer* renderer);
    void SetFilter(int32_t column, KvelUIModelFilter* filter);
    void SetComparator(int32_t column, KvelUIModelComparator* comparator);
    // Owned.
    void SetGrouper(KvelUIModelGrouper* grouper);
    void SetThemeProvider(KvelUIThemeProvider* provider);
    void SetSelector(KvelUITreeSelector* selector);
    void SetTransferHandler(KvelUITreeModelTransferHandler* handler) { fTransfer.SetClient(handler); }
    void SetReorderable(bool on) { fTransfer.SetReorderable(on); }
    void SetShowsDisclosureForChildless(bool on);
    void SetRootVisible(bool on);
    bool IsRootVisible() const { return fRootVisible; }
    void SetTreeColumn(int32_t column);
    void SetIndent(int32_t pixels) { fIndent = pixels; }
    int32_t GetIndent() const { return fIndent; }
    // The pane shown while no model is set (made once by the factory, which
    // is then deleted).
    void SetEmptyPaneFactory(KvelUIPaneFactory* factory);

    // Expansion: the path's group follows it; "trne"/"trnc" once per path.
    void SetExpanded(const KvelUITreePath& path, bool expand);
    bool IsExpanded(const KvelUITreePath& path) const { return fExpanded.IsSelected(path); }
    // Shift: all siblings; Alt: the subtree; both: the parent's subtree.
    // False when nothing was asked of a plain path already in that state.
    bool ApplyExpansion(const KvelUITreePath& path, bool expand, uint32_t modifiers);
    // The sibling paths of the path's group, in index order.
    std::vector<KvelUITreePath> GroupPaths(const KvelUITreePath& path);

    KvelUITreeSelection& GetSelection() { return fSelection; }
    int32_t GetRowHeight() const { return fRowHeight; }
    int32_t GetFirstRow() const { return fFirstRow; }
    int32_t GetRowCount() const { return int32_t(fRows.size()); }
    const TreeViewRow& GetRow(int32_t row) const { return fRows.at(size_t(row)); }
    // The paths of all rows in row order.
    std::vector<KvelUITreePath> GetRowPaths() const;
    int32_t GetPoolSize() const { return int32_t(fPool.size()); }
    KvelUIPane* GetRowPane(int32_t slot) const;
    // The pool's cell pane of a column in a slot.
    KvelUIPane* GetCell(int32_t slot, int32_t column) const { return fPool.at(size_t(slot)).cells.at(size_t(column)); }
    TreeDisclosureButton* GetDisclosureButton(int32_t slot) const { return fPool.at(size_t(slot)).button; }

    void Refresh();
    void ScrollToPath(const KvelUITreePath& path);
    void ScrollToSelection();
    void BeginUpdate();
    void EndUpdate();
    // Frame coordinates; an invalid path below the rows or without a row
    // height.
    KvelUITreePath PathAtPoint(const KvelUIPointD& point) const;
    // Between rows b - 1 and b.
    int32_t RowBoundaryAt(const KvelUIPointD& point) const;
    // The insertion path (parent plus child index) a drop at the point
    // asks for by the row boundary and the indentation under it; invalid
    // where nothing may go.
    KvelUITreePath DropPathAt(const KvelUIPointD& point);
    bool CanImportAt(KvelUIMimeDataMap* data, const KvelUITreePath& path, int32_t offset);
    int32_t GetDropState() const { return fDropState; }
    // Registers the frame with the drag manager, or takes it off.
    void SetDropTarget(bool on) { row_frames::SetDropTarget(*this, fDropTarget, on); }
    bool IsDropTarget() const { return fDropTarget; }
    int32_t GetDropRow() const { return fDropRow; }
    int32_t GetDropDepth() const { return fDropDepth; }

private:
    struct Slot {
        KvelUIPane* row = nullptr;
        KvelUIPane* holder = nullptr;
        TreeDisclosureButton* button = nullptr;
        std::vector<KvelUIPane*> cells;
    };
    bool HasAllRenderers() const;
    void MeasureRowHeight();
    void EnsureRowPanes(int32_t count);
    void DestroyRowPanes();
    void RebuildRows();
    void PruneSelection();
    void UpdateScrollBars();
    row_frames::ScrollState ScrollStateNow() const;
    void UpdateEmptyPane();
    void ClearCells();
    void ConfigureDisclosureButton(TreeDisclosureButton& button, const TreeViewRow& row);
    void ResetForModel();
    void ModelUpdated(const TreeModelUpdateEvent& change);
    void RefreshForFocus(bool keepCells);
    KvelUIModel* SubModel(KvelUIModel* node, int32_t column) const;
    // Every non-leaf node below the path, parents before their children.
    std::vector<KvelUITreePath> NonLeafDescendants(const KvelUITreePath& path);
    int32_t ColumnsBeforeTreeColumn() const;
    int32_t RowOfPath(const KvelUITreePath& path) const;
    // The path a drop at the point lands on, after a refused position has
    // fallen back to its collapsed parent; invalid when refused.
    KvelUITreePath ResolveDropPath(KvelUIMimeDataMap* data, const KvelUIPointD& point);
    KvelUIRect DropLineRect(int32_t left, int32_t right) const;

    KvelUITreeModel* fModel = nullptr;
    std::unique_ptr<TreeModelAdaptor> fAdaptor;
    std::vector<std::unique_ptr<KvelUIModelRenderer>> fRenderers;
    std::vector<std::unique_ptr<KvelUIModelFilter>> fFilters;
    std::vector<std::unique_ptr<KvelUIModelComparator>> fComparators;
    std::unique_ptr<KvelUITreeSelector> fSelector;
    KvelUITreeSelection fSelection;
    TreeModelTransferHandlerAdaptor fTransfer{this};
    std::unique_ptr<KvelUIModelGrouper> fGrouper;
    std::unique_ptr<KvelUIThemeProvider> fThemeProvider{new ListThemeProvider};
    std::vector<int32_t> fColumnIds;
    bool fShowsDisclosureForChildless = false;
    bool fRootVisible = true;
    int32_t fIndent = 19;
    KvelUIPaneListHeader* fHeader = nullptr;
    KvelUIPaneScrollBar* fVerticalBar = nullptr;
    KvelUIPaneScrollBar* fHorizontalBar = nullptr;
    int32_t fFirstRow = 0;
    int32_t fHorizontalOffset = 0;
    int32_t fTreeColumn = 0;
    // The expanded paths, shifted with the model's insertions and removals
    // as a selection's are.
    KvelUITreeSelection fExpanded;
    std::vector<KvelUITreePath> fPendingGroupPaths;
    int32_t fDropState = 0;
    int32_t fDropRow = 0;
    KvelUIPressDragStarter fDragStarter;
    bool fDropTarget = false;
    int32_t fDropDepth = 0;
    int32_t fUpdateDepth = 0;
    bool fPrune = false;
    bool fRefocus = true;
    bool fCellsBound = true;
    bool fRenderCells = true;
    // A child of the frame (the pane tree owns it).
    KvelUIPane* fEmptyPane = nullptr;
    int32_t fEmptyWidth = 0;
    int32_t fEmptyHeight = 0;
    std::vector<Slot> fPool;
    std::vector<TreeViewRow> fRows;
    int32_t fRowHeight = 0;
};

class KvelUIPaneTreeView : public KvelUIPaneScrollView {
public:
    KvelUIPaneTreeView(KvelUIPane* parent, uint32_t id, KvelUIDescription description);
    uint32_t GetKind() override;
    // Relays the frame's "trne" and "trnc".
    bool ListenToMessage(KvelSys::Broadcaster* sender, uint32_t messageCode,
                         KvelSys::BroadcastParameter* payload) override;

    void SetColumnCount(int32_t count) { fFrame->SetColumnCount(count); }
    void SetModel(KvelUITreeModel* model) { fFrame->SetModel(model); }
    void SetRenderer(int32_t column, KvelUIModelRenderer* renderer) { fFrame->SetRenderer(column, renderer); }
    void SetFilter(int32_t column, KvelUIModelFilter* filter) { fFrame->SetFilter(column, filter); }
    void SetComparator(int32_t column, KvelUIModelComparator* comparator) { fFrame->SetComparator(column, comparator); }
    void SetEmptyPaneFactory(KvelUIPaneFactory* factory) { fFrame->SetEmptyPaneFactory(factory); }
    void SetTransferHandler(KvelUITreeModelTransferHandler* handler) { fFrame->SetTransferHandler(handler); }
    void SetGrouper(KvelUIModelGrouper* grouper) { fFrame->SetGrouper(grouper); }
    void SetThemeProvider(KvelUIThemeProvider* provider) { fFrame->SetThemeProvider(provider); }
    void SetReorderable(bool on) { fFrame->SetReorderable(on); }
    void SetShowsDisclosureForChildless(bool on) { fFrame->SetShowsDisclosureForChildless(on); }
    void SetRootVisible(bool on) { fFrame->SetRootVisible(on); }
    void SetTreeColumn(int32_t column) { fFrame->SetTreeColumn(column); }
    void SetIndent(int32_t pixels) { fFrame->SetIndent(pixels); }
    void SetExpanded(const KvelUITreePath& path, bool expand) { fFrame->SetExpanded(path, expand); }
    bool IsExpanded(const KvelUITreePath& path) const { return fFrame->IsExpanded(path); }
    KvelUITreeSelection& GetSelection() { return fFrame->GetSelection(); }
    // 1 single, 2 the platform's multiple selection, else none.
    void SetSelectionMode(int32_t mode);
    int32_t GetRowHeight() const { return fFrame->GetRowHeight(); }
    void ScrollToPath(const KvelUITreePath& path) { fFrame->ScrollToPath(path); }
    void ScrollToSelection() { fFrame->ScrollToSelection(); }
    void BeginUpdate() { fFrame->BeginUpdate(); }
    void EndUpdate() { fFrame->EndUpdate(); }
    // View coordinates; with clip a point outside the frame (its edges
    // inside) is an invalid path.
    KvelUITreePath PathAtPoint(const KvelUIPointD& point, bool clip);
    void SetHeaderVisible(bool show);
    void SetSortInverted(bool on) { fHeader->SetSortInverted(on); }
    bool IsSortInverted() { return fHeader->IsSortInverted(); }
    bool IsColumnVisible(int32_t column) const { return fHeader->IsColumnVisible(column); }
    void SetColumnSortable(int32_t column, bool on) { fHeader->SetColumnSortable(column, on); }
    void SetColumnMinimumWidth(int32_t column, int32_t pixels) { fHeader->SetColumnMinimumWidth(column, pixels); }
    int32_t GetColumnWidth(int32_t column) { return fHeader->GetColumnWidth(column); }
    void SetFitColumns(bool on) { fHeader->SetFitColumns(on); }
    // The header's columns in a shared preferences group.
    void WriteColumnState(const KvelSys::PreferencesGroupRef& group) { fHeader->WriteColumnState(group); }
    void ReadColumnState(const KvelSys::PreferencesGroupRef& group) { fHeader->ReadColumnState(group); }
    // The frame is the pane drags are offered to.
    void SetDropTarget(bool on) { fFrame->SetDropTarget(on); }
    bool IsDropTarget() const { return fFrame->IsDropTarget(); }
    KvelUIPaneTreeViewFrame* GetTreeFrame() const { return fFrame; }
    KvelUIPaneListHeader* GetHeader() const { return fHeader; }

private:
    KvelUIPaneListHeader* fHeader = nullptr;
    KvelUIPaneTreeViewFrame* fFrame = nullptr;
    bool fHeaderShown = true;
};

}  // namespace KvelUI
