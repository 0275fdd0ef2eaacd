/*
 * Shows a tree model as a flat run of rows, drawn by a small pool of reused row panes. Setters,
 * model notices and input change shared state: the path sets of selected and expanded nodes, the
 * first row, the column objects. Structural changes also empty fRows, and Refresh then rebuilds
 * the rows and binds the visible ones to the pool. Between BeginUpdate and EndUpdate Refresh does
 * nothing; the outermost EndUpdate runs it once. Drag and drop turns pointer positions into
 * insertion paths and hands them to the transfer adaptor. The outer view wires frame, header and
 * scroll bars together and forwards expansion messages.
 */
#include "KvelUIPaneTreeView.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "ApplicationFolders.h"
#include "KvelUIApplication.h"
#include "KvelUIDrawing.h"
#include "KvelUIRowFrames.h"
#include "KvelUIEvent.h"
#include "KvelUIMenu.h"

namespace KvelUI {

using KvelSys::Core::FourCharCode;

namespace {

// Works on a copy, so the caller's path stays as it was. The root's path is empty and has no
// parent: callers test the length before they come here.
KvelUITreePath ParentOf(KvelUITreePath path) {
    path.RemoveLast();
    return path;
}

KvelUITreePath ChildOf(KvelUITreePath path, int32_t index) {
    path.Append(index);
    return path;
}

KvelUITreePath InvalidPath() {
    KvelUITreePath path;
    path.Invalidate();
    return path;
}

// The selected paths none of whose ancestors is selected, later siblings
// first: each removal then leaves the paths still to be removed in place.
std::vector<KvelUITreePath> TopmostDescending(const KvelUITreeSelection& selection) {
    // With 0.1, 0.1.2 and 0.3 selected the result is 0.3, 0.1: the subtree of 0.1 takes 0.1.2
    // along, and removing 0.3 first does not shift 0.1.
    std::unique_ptr<KvelUITreeSelection> top = selection.TopLevelCopy();
    std::vector<KvelUITreePath> paths(top->Begin(), top->End());
    std::reverse(paths.begin(), paths.end());
    return paths;
}

}  // namespace

// ---- Frame: set-up ----

KvelUIPaneTreeViewFrame::KvelUIPaneTreeViewFrame(KvelUIPane* parent) : KvelUIPaneContaining(parent, 0, nullptr) {
    // The frame takes the focus on behalf of its parent; the destructor takes this back.
    if (parent) parent->SetFocusDelegate(this);
    SetFocusOptions(3);
    SetTheme(FourCharCode("itms"), nullptr);
    SetArrowSteps(10, 1);
    SetMouseTracking(true);
    // Selection changes arrive in ListenToMessage like those of model and header, and lead to a
    // Refresh there.
    fSelection.AddListener(this);
}

KvelUIPaneTreeViewFrame::~KvelUIPaneTreeViewFrame() {
    if (fModel) fModel->RemoveListener(this);
    // Another pane may have become the delegate in the meantime, so the entry is cleared only
    // while it still names this frame.
    if (GetParent() && GetParent()->GetFocusDelegate() == this) GetParent()->SetFocusDelegate(nullptr);
    pointer_tickets::Withdraw(this);
}

uint32_t KvelUIPaneTreeViewFrame::GetKind() { return FourCharCode("tref"); }

void KvelUIPaneTreeViewFrame::SetParts(KvelUIPaneScrollBar* vertical, KvelUIPaneScrollBar* horizontal,
                                       KvelUIPaneListHeader* header) {
    // Listening to the old parts ends before the new ones are stored, so a part that is passed
    // again is not listened to twice. Each part may be null; the casts give the three different
    // types one common type for the loop.
    for (KvelSys::Broadcaster* old : {static_cast<KvelSys::Broadcaster*>(fVerticalBar),
                                      static_cast<KvelSys::Broadcaster*>(fHorizontalBar),
                                      static_cast<KvelSys::Broadcaster*>(fHeader)})
        if (old) old->RemoveListener(this);
    SetWheelScrolls(false);
    fVerticalBar = vertical;
    fHorizontalBar = horizontal;
    fHeader = header;
    for (KvelSys::Broadcaster* part : {static_cast<KvelSys::Broadcaster*>(vertical),
                                       static_cast<KvelSys::Broadcaster*>(horizontal),
                                       static_cast<KvelSys::Broadcaster*>(header)})
        if (part) part->AddListener(this);
    // The wheel can only scroll when there is a vertical bar to move.
    SetWheelScrolls(vertical != nullptr);
}

void KvelUIPaneTreeViewFrame::SetColumnCount(int32_t count) {
    count = std::max(count, 0);
    // Columns are rebuilt from scratch: header columns start at width 100 and the column ids go
    // back to 0, 1, 2 and so on. Objects set for columns below the new count survive the resize,
    // those above it are dropped. Row panes hold one cell per column and so cannot be kept.
    fSelection.BeginChanges();
    BeginUpdate();
    if (fHeader) {
        fHeader->RemoveAllColumns();
        for (int32_t column = 0; column < count; ++column) fHeader->AddColumn(column, {}, 100);
    }
    fRenderers.resize(size_t(count));
    fFilters.resize(size_t(count));
    fComparators.resize(size_t(count));
    fColumnIds.resize(size_t(count));
    for (int32_t column = 0; column < count; ++column) fColumnIds[size_t(column)] = column;
    DestroyRowPanes();
    fRows.clear();
    EndUpdate();
    fSelection.EndChanges();
}

void KvelUIPaneTreeViewFrame::SetModel(KvelUITreeModel* model) {
    // The same model passed again keeps its adaptor and listener and only resets the rows; the
    // kModelChanged message relies on this. With a null model fAdaptor is null too, which is why
    // other methods test fModel before they touch the adaptor.
    if (!(fModel && model == fModel)) {
        if (fModel) fModel->RemoveListener(this);
        fAdaptor.reset(model ? new TreeModelAdaptor(model) : nullptr);
        fModel = model;
        if (fModel) fModel->AddListener(this);
    }
    ResetForModel();
}

void KvelUIPaneTreeViewFrame::ResetForModel() {
    // Paths are child indexes and mean nothing in a changed model, so rows, expansion, pending
    // groups and selection all go together, and scrolling starts again at the top.
    fSelection.BeginChanges();
    BeginUpdate();
    fRows.clear();
    fExpanded.DeselectAll();
    fPendingGroupPaths.clear();
    fSelection.DeselectAll();
    fFirstRow = 0;
    EndUpdate();
    fSelection.EndChanges();
    // Matters when an outer update is still open: the Refresh is then put off, and the cells must
    // let go of the old model's nodes now.
    ClearCells();
}

void KvelUIPaneTreeViewFrame::SetRenderer(int32_t column, KvelUIModelRenderer* renderer) {
    // Cells in the pool were created by the previous renderer, so the whole pool goes.
    // DestroyRowPanes also zeroes the row height, which makes the next Refresh measure it with the
    // new renderer.
    if (!row_frames::ReplaceColumnObject(fRenderers, column, renderer)) return;
    DestroyRowPanes();
    Refresh();
}

void KvelUIPaneTreeViewFrame::SetFilter(int32_t column, KvelUIModelFilter* filter) {
    if (!row_frames::ReplaceColumnObject(fFilters, column, filter)) return;
    fRows.clear();
    // A new filter can hide selected nodes; the next Refresh then drops them from the selection. A
    // comparator only reorders rows and needs no such step.
    fPrune = true;
    Refresh();
}

void KvelUIPaneTreeViewFrame::SetComparator(int32_t column, KvelUIModelComparator* comparator) {
    if (!row_frames::ReplaceColumnObject(fComparators, column, comparator)) return;
    fRows.clear();
    Refresh();
}

void KvelUIPaneTreeViewFrame::SetGrouper(KvelUIModelGrouper* grouper) {
    // The frame owns the grouper. Resetting the pointer to the object it already holds would
    // delete that object, hence the comparison; theme provider and selector follow the same rule.
    if (grouper != fGrouper.get()) fGrouper.reset(grouper);
}

void KvelUIPaneTreeViewFrame::SetThemeProvider(KvelUIThemeProvider* provider) {
    if (provider != fThemeProvider.get()) fThemeProvider.reset(provider);
}

void KvelUIPaneTreeViewFrame::SetSelector(KvelUITreeSelector* selector) {
    if (selector != fSelector.get()) fSelector.reset(selector);
}

void KvelUIPaneTreeViewFrame::SetShowsDisclosureForChildless(bool on) {
    if (on == fShowsDisclosureForChildless) return;
    fShowsDisclosureForChildless = on;
    Refresh();
}

void KvelUIPaneTreeViewFrame::SetRootVisible(bool on) {
    if (on == fRootVisible) return;
    fRootVisible = on;
    // The root's own row comes or goes, and the levels of all rows shift by one: see levelOffset
    // in Refresh.
    fRows.clear();
    Refresh();
}

void KvelUIPaneTreeViewFrame::SetTreeColumn(int32_t column) {
    if (column == fTreeColumn) return;
    // Only the tree column's cell sits in a holder with a disclosure button, so the pool is built
    // differently for another tree column.
    DestroyRowPanes();
    fTreeColumn = column;
    Refresh();
}

void KvelUIPaneTreeViewFrame::SetEmptyPaneFactory(KvelUIPaneFactory* factory) {
    // Takes the factory over: it makes one pane and is then deleted. A null factory just removes
    // the current pane.
    delete fEmptyPane;
    fEmptyPane = nullptr;
    fEmptyWidth = fEmptyHeight = 0;
    if (!factory) return;
    fEmptyPane = factory->CreatePane(this);
    if (fEmptyPane) fEmptyPane->GetPreferredSize(fEmptyWidth, fEmptyHeight);
    Refresh();
    delete factory;
}

void KvelUIPaneTreeViewFrame::BeginUpdate() {
    // Updates nest. Each one also opens a bracket on the selection, so the two are closed in pairs
    // by EndUpdate.
    fSelection.BeginChanges();
    ++fUpdateDepth;
}

void KvelUIPaneTreeViewFrame::EndUpdate() {
    // Only the outermost end refreshes. It does so before the selection's bracket closes, so paths
    // dropped by PruneSelection belong to the same set of changes.
    if (fUpdateDepth > 0 && --fUpdateDepth == 0) {
        fCellsBound = true;
        Refresh();
    }
    fSelection.EndChanges();
}

KvelUIModel* KvelUIPaneTreeViewFrame::SubModel(KvelUIModel* node, int32_t column) const {
    // Maps the column to its id before asking the adaptor. Needs a model and a column below the
    // column count.
    return fAdaptor->GetSubModel(node, fColumnIds[size_t(column)]);
}

// ---- Rows ----

void KvelUIPaneTreeViewFrame::RebuildRows() {
    // Empty rows are the mark for "out of date". Whoever changes structure, order or filtering
    // must clear fRows, otherwise the old rows stay.
    if (!fRows.empty() || !fModel) return;
    int32_t sortColumn = fHeader ? fHeader->GetSortColumn() : -1;
    // Without a chosen sort column the comparator of column 0 applies, if there is one.
    if (sortColumn < 0) sortColumn = 0;
    const bool inverted = fHeader && fHeader->IsSortInverted();
    KvelUIModel* root = fAdaptor->GetModelAtPath(KvelUITreePath());
    if (!root) return;
    if (!fComparators.empty() && sortColumn >= int32_t(fComparators.size()))
        throw std::out_of_range("KvelUIPaneTreeViewFrame: no such sort column");
    KvelUIModelComparator* comparator = fComparators.empty() ? nullptr : fComparators[size_t(sortColumn)].get();
    // Newly inserted nodes join the state of their group: when the group's first member is
    // expanded, the new one is expanded too. This has to come before the walk below, which reads
    // fExpanded.
    if (fGrouper) {
        for (const KvelUITreePath& pending : fPendingGroupPaths) {
            const std::vector<KvelUITreePath> group = GroupPaths(pending);
            if (!group.empty() && fExpanded.IsSelected(group.front())) fExpanded.SetSelected(pending, true);
        }
    }
    fPendingGroupPaths.clear();
    // An explicit stack: trees may mirror file content of any depth.
    std::vector<TreeViewRow> stack;
    stack.push_back({root, KvelUITreePath()});
    std::vector<TreeViewRow> candidates;
    while (!stack.empty()) {
        TreeViewRow row = std::move(stack.back());
        stack.pop_back();
        const bool isRoot = row.path.GetLength() == 0;
        // A hidden root counts as open whatever fExpanded says, since otherwise no row could ever
        // appear.
        const bool open = (!fAdaptor->IsLeaf(row.node) && fExpanded.IsSelected(row.path)) || (isRoot && !fRootVisible);
        if (!isRoot || fRootVisible) fRows.push_back(row);
        if (!open) continue;
        candidates.clear();
        const int32_t count = fAdaptor->GetChildCount(row.node);
        for (int32_t i = 0; i < count; ++i) {
            KvelUIModel* child = fAdaptor->GetChild(row.node, i);
            // A child must pass the filter of each column that has one. A rejected child is not
            // walked either, so its whole subtree stays out, even descendants that would pass.
            bool accepted = true;
            for (size_t column = 0; accepted && column < fFilters.size(); ++column)
                if (fFilters[column] && !fFilters[column]->Accept(SubModel(child, int32_t(column)))) accepted = false;
            // The path keeps the child's index in the model, not its place among the accepted
            // ones. Paths therefore stay valid for the model after filtering, sorting and
            // grouping.
            if (accepted) candidates.push_back({child, ChildOf(row.path, i)});
        }
        if (comparator) {
            // Equal children keep their model order. Inversion afterwards turns them round as
            // well: a1, a2, b with equal a1 and a2 becomes b, a2, a1. It also applies when there
            // is no comparator.
            std::stable_sort(candidates.begin(), candidates.end(), [&](const TreeViewRow& a, const TreeViewRow& b) {
                return comparator->Less(SubModel(a.node, sortColumn), SubModel(b.node, sortColumn));
            });
        }
        if (inverted) std::reverse(candidates.begin(), candidates.end());
        if (fGrouper && !candidates.empty()) {
            std::vector<TreeViewRow> grouped;
            std::vector<bool> placed(candidates.size(), false);
            // Pulls the members of a group up behind their first member: A1, B1, A2 becomes A1,
            // A2, B1. Groups keep the order of their first members, and the sorted order holds
            // inside a group.
            for (size_t head = 0; head < candidates.size(); ++head) {
                if (placed[head]) continue;
                placed[head] = true;
                grouped.push_back(candidates[head]);
                for (size_t other = head + 1; other < candidates.size(); ++other)
                    if (!placed[other] && fGrouper->SameGroup(candidates[head].node, candidates[other].node)) {
                        placed[other] = true;
                        grouped.push_back(candidates[other]);
                    }
            }
            candidates.swap(grouped);
            // The members now stand side by side, so one pass marks them. A head counts as leaf
            // only when all its members are leaves; a node alone in its group keeps grouped false
            // and is treated like an ordinary row.
            size_t currentHead = 0;
            candidates[0].leaf = fAdaptor->IsLeaf(candidates[0].node);
            for (size_t i = 1; i < candidates.size(); ++i) {
                TreeViewRow& head = candidates[currentHead];
                if (fGrouper->SameGroup(head.node, candidates[i].node)) {
                    candidates[i].grouped = true;
                    head.grouped = head.groupHead = true;
                    head.leaf = head.leaf && fAdaptor->IsLeaf(candidates[i].node);
                } else {
                    candidates[i].leaf = fAdaptor->IsLeaf(candidates[i].node);
                    currentHead = i;
                }
            }
        }
        // The stack gives back the last entry first. Pushing children from last to first makes the
        // first child come out next, followed by its whole subtree, which is the order of the rows
        // on screen.
        for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) stack.push_back(std::move(*it));
    }
}

std::vector<KvelUITreePath> KvelUIPaneTreeViewFrame::GroupPaths(const KvelUITreePath& path) {
    // Without a grouper, and for the root, the path is a group of its own, so callers need no
    // special case.
    if (!fGrouper || !fModel || path.GetLength() == 0) return {path};
    const KvelUITreePath parent = ParentOf(path);
    KvelUIModel* parentNode = fAdaptor->GetModelAtPath(parent);
    KvelUIModel* node = fAdaptor->GetModelAtPath(path);
    if (!parentNode || !node) return {path};
    std::vector<KvelUITreePath> group;
    const int32_t count = fAdaptor->GetChildCount(parentNode);
    // Asks the model and not the rows, so members hidden by a filter are included. The result is
    // in model order: its front is the member with the lowest index, not necessarily the head on
    // screen.
    for (int32_t i = 0; i < count; ++i)
        if (fGrouper->SameGroup(node, fAdaptor->GetChild(parentNode, i))) group.push_back(ChildOf(parent, i));
    return group;
}

std::vector<KvelUITreePath> KvelUIPaneTreeViewFrame::GetRowPaths() const {
    std::vector<KvelUITreePath> paths;
    paths.reserve(fRows.size());
    for (const TreeViewRow& row : fRows) paths.push_back(row.path);
    return paths;
}

// Returns -1 for a node that has no row at present, be it filtered out, below a collapsed parent,
// or because the rows wait for a rebuild.
int32_t KvelUIPaneTreeViewFrame::RowOfPath(const KvelUITreePath& path) const {
    for (size_t row = 0; row < fRows.size(); ++row)
        if (fRows[row].path == path) return int32_t(row);
    return -1;
}

void KvelUIPaneTreeViewFrame::PruneSelection() {
    fSelection.BeginChanges();
    std::set<KvelUITreePath> shown;
    for (const TreeViewRow& row : fRows) shown.insert(row.path);
    // Hidden paths are collected first, since deselecting while iterating would change the set
    // under the iterator. The rows must be current, which is why Refresh calls this after
    // RebuildRows.
    std::vector<KvelUITreePath> hidden;
    for (auto it = fSelection.Begin(); it != fSelection.End(); ++it)
        if (!shown.count(*it)) hidden.push_back(*it);
    for (const KvelUITreePath& path : hidden) fSelection.SetSelected(path, false);
    fPrune = false;
    fSelection.EndChanges();
}

// ---- Expansion ----

void KvelUIPaneTreeViewFrame::SetExpanded(const KvelUITreePath& path, bool expand) {
    if (!path.IsValid()) return;
    // Members of a group open and close together. The state of the given path alone decides
    // whether there is anything to do.
    const std::vector<KvelUITreePath> group = GroupPaths(path);
    const bool expanded = fExpanded.IsSelected(path);
    if (expand == expanded) return;
    for (const KvelUITreePath& member : group) fExpanded.SetSelected(member, expand);
    // Collapsing hides descendants, and those that are selected must leave the selection.
    if (!expand) fPrune = true;
    fRows.clear();
    Refresh();
    // Sent after the Refresh, one message per member, so listeners find the new rows. Inside an
    // open update the Refresh is still to come and they find none yet.
    for (const KvelUITreePath& member : group) {
        TreePathParameter parameter(member);
        BroadcastMessage(expand ? kTreeNodeExpanded : kTreeNodeCollapsed, &parameter);
    }
}

std::vector<KvelUITreePath> KvelUIPaneTreeViewFrame::NonLeafDescendants(const KvelUITreePath& path) {
    std::vector<KvelUITreePath> found;
    // Walks the model, not the rows, so nodes below collapsed parents are found as well. The start
    // node itself is left out and callers add it where they want it.
    KvelUIModel* start = fAdaptor->GetModelAtPath(path);
    if (!start) return found;
    // Depth first, parents before their children, without recursion.
    std::vector<std::pair<KvelUIModel*, KvelUITreePath>> stack{{start, path}};
    while (!stack.empty()) {
        auto [node, nodePath] = std::move(stack.back());
        stack.pop_back();
        const int32_t count = fAdaptor->GetChildCount(node);
        for (int32_t i = count - 1; i >= 0; --i) {
            KvelUIModel* child = fAdaptor->GetChild(node, i);
            if (!fAdaptor->IsLeaf(child)) stack.push_back({child, ChildOf(nodePath, i)});
        }
        if (node != start) found.push_back(nodePath);
    }
    return found;
}

bool KvelUIPaneTreeViewFrame::ApplyExpansion(const KvelUITreePath& path, bool expand, uint32_t modifiers) {
    // Bits outside the mask are ignored. Shift takes all non-leaf siblings of the node including
    // itself, Alt the node and everything below it, both together everything below its parent. Any
    // other combination changes just the one node.
    const uint32_t flags = modifiers & 0x8000001bu;
    if (flags == kModifierShift || flags == kModifierAlt || flags == (kModifierShift | kModifierAlt)) {
        if (!fModel) return true;
        std::vector<KvelUITreePath> paths;
        if (flags == kModifierShift) {
            // The root has no siblings, so Shift affects only the root, and Shift with Alt works
            // like Alt alone.
            if (path.GetLength() == 0) {
                paths.push_back(path);
            } else {
                const KvelUITreePath parent = ParentOf(path);
                KvelUIModel* parentNode = fAdaptor->GetModelAtPath(parent);
                const int32_t count = parentNode ? fAdaptor->GetChildCount(parentNode) : 0;
                for (int32_t i = 0; i < count; ++i)
                    if (!fAdaptor->IsLeaf(fAdaptor->GetChild(parentNode, i))) paths.push_back(ChildOf(parent, i));
            }
        } else if (flags == kModifierAlt || path.GetLength() == 0) {
            paths = NonLeafDescendants(path);
            paths.push_back(path);
        } else {
            paths = NonLeafDescendants(ParentOf(path));
        }
        // One rebuild for the whole set, however large the subtree.
        BeginUpdate();
        for (const KvelUITreePath& each : paths) SetExpanded(each, expand);
        EndUpdate();
        return true;
    }
    // False means the node was already in the wanted state. HandleEvent uses this to let Left on a
    // collapsed node go on to the parent.
    if (fExpanded.IsSelected(path) == expand) return false;
    SetExpanded(path, expand);
    return true;
}

// ---- Following the model, the header, the selection ----

void KvelUIPaneTreeViewFrame::ModelUpdated(const TreeModelUpdateEvent& change) {
    // Paths hold child indexes, so selection and expansion must learn of the shift before the rows
    // are rebuilt. After two nodes are inserted at 0.1, the node that was at 0.3 is found at 0.5.
    const int32_t first = change.GetFirst(), last = change.GetLast();
    if (change.GetKind() == TreeModelUpdateEvent::kInserted) {
        BeginUpdate();
        fSelection.NodesInserted(change.GetParent(), first, last);
        fExpanded.NodesInserted(change.GetParent(), first, last);
        if (fGrouper)
            for (int32_t i = first; i <= last; ++i) fPendingGroupPaths.push_back(ChildOf(change.GetParent(), i));
        fRows.clear();
        EndUpdate();
    } else if (change.GetKind() == TreeModelUpdateEvent::kRemoved) {
        BeginUpdate();
        fSelection.NodesRemoved(change.GetParent(), first, last);
        fExpanded.NodesRemoved(change.GetParent(), first, last);
        fRows.clear();
        EndUpdate();
        // If the model has its own update open, the Refresh waits, and cells could still refer to
        // nodes that are gone.
        ClearCells();
    } else {
        // Other kinds of change give no shift to follow, so everything is rebuilt and selected
        // paths without a row are dropped.
        fRows.clear();
        fPrune = true;
        Refresh();
        ClearCells();
    }
}

bool KvelUIPaneTreeViewFrame::ListenToMessage(KvelSys::Broadcaster* sender, uint32_t code,
                                              KvelSys::BroadcastParameter* payload) {
    if (fModel && sender == fModel) {
        // The model's own update brackets become brackets of the frame, so a batch of changes
        // costs one Refresh.
        if (code == kModelBeginUpdate) BeginUpdate();
        else if (code == kModelEndUpdate) EndUpdate();
        else if (code == kModelChanged) SetModel(fModel);
        else if (code == kTreeModelChanged) {
            auto* parameter = dynamic_cast<TreeModelUpdateParameter*>(payload);
            if (parameter && parameter->GetValue()) ModelUpdated(*parameter->GetValue());
        }
        return KvelUIPaneContaining::ListenToMessage(sender, code, payload);
    }
    if (fHeader && sender == fHeader && code == FourCharCode("lhch")) {
        auto* parameter = dynamic_cast<KvelSys::BroadcastSingleParameter<ListHeaderParameter*>*>(payload);
        // A message without a parameter counts as kind 0 and only lays out again. Kinds 1 and 2
        // also discard the rows.
        const int32_t kind = parameter && parameter->GetValue() ? parameter->GetValue()->kind : 0;
        if (kind == 0) Refresh();
        else if (kind == 1 || kind == 2) {
            fRows.clear();
            Refresh();
        }
        return KvelUIPaneContaining::ListenToMessage(sender, code, payload);
    }
    if (sender == &fSelection && code == kTreeSelectionChanged) {
        // Leaves the focus where it is for the coming Refresh, which switches the flag on again at
        // its end.
        fRefocus = false;
        Refresh();
        return KvelUIPaneContaining::ListenToMessage(sender, code, payload);
    }
    bool moved = false;
    // Scrolling changes only the first row or the horizontal offset, so the rows are kept and
    // merely bound again.
    if (row_frames::FollowScrollBar(sender, code, payload, fVerticalBar, fHorizontalBar, fFirstRow, fHorizontalOffset,
                                    moved)) {
        if (moved) Refresh();
        return true;
    }
    if (code == FourCharCode("phit")) {
        auto* button = dynamic_cast<TreeDisclosureButton*>(KvelUIPane::PaneFromBroadcaster(sender));
        auto* hit = dynamic_cast<BroadcastHitActionParameters*>(payload);
        if (button) {
            // A copy, because buttons are reused: the next Refresh may write another row's path
            // into this one. The button's state is taken as the wanted state of the node.
            const KvelUITreePath path = button->path;
            BeginUpdate();
            ApplyExpansion(path, button->IsDisclosed(), uint32_t(hit ? hit->fModifiers : 0));
            EndUpdate();
        }
    }
    return KvelUIPaneContaining::ListenToMessage(sender, code, payload);
}

// ---- Display ----

bool KvelUIPaneTreeViewFrame::HasAllRenderers() const { return row_frames::HasAllRenderers(fRenderers); }

void KvelUIPaneTreeViewFrame::MeasureRowHeight() { fRowHeight = row_frames::MeasureRowHeight(fRenderers, *this, fHeader); }

void KvelUIPaneTreeViewFrame::EnsureRowPanes(int32_t count) {
    // The pool only grows here; Refresh hides slots it does not need. Cells are stored by column
    // index, not by position in the header, so moving a column needs no new panes.
    while (int32_t(fPool.size()) < count) {
        Slot slot;
        slot.row = new KvelUIPaneContaining(this, MakeRect(0, 0, 1, 1));
        for (size_t column = 0; column < fRenderers.size(); ++column) {
            if (int32_t(column) != fTreeColumn) {
                slot.cells.push_back(fRenderers[column]->CreatePane(slot.row));
                continue;
            }
            slot.holder = new KvelUIPaneContaining(slot.row, MakeRect(0, 0, 1, 1));
            slot.button = new TreeDisclosureButton(slot.holder);
            slot.button->AddListener(this);
            slot.cells.push_back(fRenderers[column]->CreatePane(slot.holder));
        }
        fPool.push_back(std::move(slot));
    }
}

void KvelUIPaneTreeViewFrame::DestroyRowPanes() {
    // Holder, button and cells were created below the row pane, so the row is the only one deleted
    // here. A zero row height makes the next Refresh measure again.
    for (Slot& slot : fPool) delete slot.row;
    fPool.clear();
    fRowHeight = 0;
}

KvelUIPane* KvelUIPaneTreeViewFrame::GetRowPane(int32_t slot) const { return fPool.at(size_t(slot)).row; }

void KvelUIPaneTreeViewFrame::ConfigureDisclosureButton(TreeDisclosureButton& button, const TreeViewRow& row) {
    // In a group only the head can show a button, and only if at least one member is not a leaf.
    const bool leaf = row.grouped ? (row.groupHead ? row.leaf : true) : fAdaptor->IsLeaf(row.node);
    // The button carries the path of the row it stands in at the moment; a click on it reports
    // that path.
    button.path = row.path;
    button.SetVisible(!leaf && (fShowsDisclosureForChildless || fAdaptor->GetChildCount(row.node) > 0));
    button.SetDisclosed(fExpanded.IsSelected(row.path));
}

void KvelUIPaneTreeViewFrame::UpdateEmptyPane() {
    if (!fEmptyPane) return;
    // The pane stands for a missing model, not for a model without rows.
    if (fModel) {
        fEmptyPane->Hide();
        return;
    }
    fEmptyPane->SetPaneState(0);
    fEmptyPane->SetFrame(MakeRect(0, 0, RectHeight(GetFrame()), RectWidth(GetFrame())));
    fEmptyPane->Show();
}

void KvelUIPaneTreeViewFrame::ClearCells() {
    // Outside an update a Refresh has already bound the cells to current nodes. Inside one they
    // are unbound here, once: fCellsBound stays false until the outermost EndUpdate.
    if (fUpdateDepth == 0 || !fCellsBound) return;
    for (Slot& slot : fPool)
        for (size_t column = 0; column < slot.cells.size(); ++column)
            if (slot.cells[column]) fRenderers[column]->Update(slot.cells[column], nullptr, 0);
    fCellsBound = false;
}

int32_t KvelUIPaneTreeViewFrame::ColumnsBeforeTreeColumn() const {
    // Added up in 64 bits and capped at half the int32 range, so the result fits however wide the
    // columns are. Without a header it is 0.
    int64_t width = 0;
    for (int32_t column = 0; fHeader && column < fTreeColumn && column < fHeader->GetColumnCount(); ++column)
        width += fHeader->GetColumnWidth(column);
    return int32_t(std::min<int64_t>(width, INT32_MAX / 2));
}

void KvelUIPaneTreeViewFrame::Refresh() {
    // Columns may still lack a renderer while the pane is being set up; nothing can be created or
    // bound until all have one.
    if (fUpdateDepth > 0 || !HasAllRenderers()) return;
    // Slots may show other nodes after this pass, so focus inside a cell is dealt with before they
    // are bound again.
    if (fRefocus) row_frames::TakeFocusFromInside(*this);
    if (fRowHeight == 0) MeasureRowHeight();
    UpdateEmptyPane();
    const int32_t height = RectHeight(GetFrame()), width = RectWidth(GetFrame());
    // Renderers without a preferred height make no rows at all.
    const int32_t visibleSlots = fRowHeight > 0 ? (height + fRowHeight - 1) / fRowHeight : 0;
    EnsureRowPanes(visibleSlots);
    RebuildRows();
    if (fPrune) PruneSelection();
    const int32_t rowCount = int32_t(fRows.size());
    // With 10 rows, first row 8 and 4 slots, 2 are shown. If rows were removed and the first row
    // now lies beyond the end, the difference is negative and none are shown.
    const int32_t shown = std::max(0, std::min(rowCount - fFirstRow, visibleSlots));
    const uint32_t baseState =
        kPaneStateFocused * uint32_t(HasFocusFlag()) + kPaneStateEnabled * uint32_t(IsEffectivelyEnabled());
    const int32_t columnCount = int32_t(fRenderers.size());
    // Both stay -1 without a header or visible column, and then no cell gets the first or last
    // column flag.
    int32_t firstVisible = -1, lastVisible = -1;
    for (int32_t position = 0; fHeader && position < fHeader->GetColumnCount(); ++position) {
        const int32_t column = fHeader->GetColumnAtPosition(position);
        if (!fHeader->IsColumnVisible(column)) continue;
        if (firstVisible < 0) firstVisible = position;
        lastVisible = position;
    }
    // Top-level nodes have paths of length 1. With the root hidden they start at the left edge
    // instead of one indent in.
    const int32_t levelOffset = fRootVisible ? 0 : 1;
    int32_t y = 0;
    for (int32_t slotIndex = 0; slotIndex < int32_t(fPool.size()); ++slotIndex) {
        Slot& slot = fPool[size_t(slotIndex)];
        if (slotIndex >= shown) {
            slot.row->Hide();
            // Unused slots are also unbound, so they do not hold on to nodes that may go away.
            for (int32_t column = 0; column < columnCount; ++column)
                if (slot.cells[size_t(column)]) fRenderers[size_t(column)]->Update(slot.cells[size_t(column)], nullptr, 0);
            continue;
        }
        const int32_t rowIndex = fFirstRow + slotIndex;
        const TreeViewRow& row = fRows[size_t(rowIndex)];
        const bool selected = fSelection.IsSelected(row.path);
        // Stripes follow the row index, not the slot, so a row keeps its shade while it scrolls.
        const uint32_t state = baseState | (rowIndex % 2 ? kPaneStateOddRow : 0) |
                               (row.grouped && !row.groupHead ? kPaneStateGroupMember : 0) |
                               (selected ? kPaneStateSelected : 0);
        slot.row->SetPaneState(state);
        const uint32_t theme = fThemeProvider ? fThemeProvider->GetThemeCode(row.node) : 0;
        if (theme != slot.row->GetThemeID()) {
            slot.row->SetTheme(theme, nullptr);
            slot.row->Invalidate();
        }
        // Opens a gap of 2 for the insertion line; y carries on, so all rows below move down with
        // it.
        if (fDropState == 1 && rowIndex == fDropRow) y += 2;
        slot.row->SetFrame(MakeRect(y, -fHorizontalOffset, y + fRowHeight, width));
        slot.row->Show();
        y += fRowHeight;
        int32_t x = 0;
        for (int32_t position = 0; position < columnCount; ++position) {
            // Cells are laid out in header order but looked up by column index. A hidden column
            // does not advance x, so the next one closes up.
            const int32_t column = fHeader ? fHeader->GetColumnAtPosition(position) : position;
            if (column < 0 || column >= columnCount) continue;
            KvelUIPane* cell = slot.cells[size_t(column)];
            if (!cell) continue;
            const bool treeColumn = column == fTreeColumn && slot.holder;
            KvelUIPane* outer = treeColumn ? slot.holder : cell;
            if (fHeader && !fHeader->IsColumnVisible(column)) {
                outer->Hide();
                fRenderers[size_t(column)]->Update(cell, nullptr, 0);
                continue;
            }
            outer->Show();
            // Off when only the row state has changed, as on losing the focus; frames and buttons
            // are still brought up to date.
            if (fRenderCells) {
                uint32_t cellState = state;
                if (position == firstVisible) cellState |= kPaneStateFirstColumn;
                if (position == lastVisible) cellState |= kPaneStateLastColumn;
                if (treeColumn) cellState |= kPaneStateTreeColumn;
                if (cellState != state) cell->SetPaneState(cellState);
                fRenderers[size_t(column)]->Update(cell, SubModel(row.node, column), selected ? 1 : 0);
            }
            const int32_t columnWidth = fHeader ? fHeader->GetColumnWidth(column) : width;
            int32_t left = x;
            if (treeColumn) {
                ConfigureDisclosureButton(*slot.button, row);
                // With an indent of 16 and a hidden root, a path of length 3 gives (3 - 1) * 16 +
                // 4 = 36. The 64-bit sum and the clamp keep very deep trees from overflowing.
                const int64_t indent =
                    (int64_t(row.path.GetLength()) - levelOffset) * fIndent + 4;
                left = int32_t(std::clamp<int64_t>(x + indent, INT32_MIN / 2, INT32_MAX / 2));
                // The triangle first, then the cell from one indent on.
                int32_t buttonWidth = 0, buttonHeight = 0;
                slot.button->GetPreferredSize(buttonWidth, buttonHeight);
                // Deep nodes can start beyond the right edge of their column: with x 0, width 100
                // and left 120 the holder gets width 0, not a negative one. Button and cell are
                // limited to that width in turn.
                const int32_t holderWidth = std::max(x + columnWidth - left, 0);
                slot.button->SetFrame(MakeRect(0, 0, fRowHeight, std::min(buttonWidth, holderWidth)));
                const int32_t cellLeft = std::min(std::max(fIndent, buttonWidth), holderWidth);
                cell->SetFrame(MakeRect(0, cellLeft, fRowHeight, holderWidth));
                outer->SetFrame(MakeRect(0, left, fRowHeight, left + holderWidth));
            } else {
                outer->SetFrame(MakeRect(0, x, fRowHeight, x + columnWidth));
            }
            x += columnWidth;
        }
    }
    if (fRowHeight > 0) UpdateScrollBars();
    // Both flags hold for a single pass; whoever wants the reduced Refresh sets them anew.
    fRefocus = true;
    fRenderCells = true;
}

void KvelUIPaneTreeViewFrame::UpdateScrollBars() {
    row_frames::UpdateScrollBars(*this, fVerticalBar, fHorizontalBar, fHeader, ScrollStateNow());
}

row_frames::ScrollState KvelUIPaneTreeViewFrame::ScrollStateNow() const {
    return {int32_t(fRows.size()), fRowHeight, fFirstRow, fHorizontalOffset};
}

void KvelUIPaneTreeViewFrame::ScrollToPath(const KvelUITreePath& path) {
    const int32_t row = RowOfPath(path);
    if (row < 0) return;
    // Counts whole rows only, unlike the slots in Refresh, so a row cut off at the bottom is still
    // scrolled into view. At least 1, even in a pane lower than one row.
    const int32_t visible = std::max(fRowHeight > 0 ? RectHeight(GetFrame()) / fRowHeight : 0, 1);
    if (row < fFirstRow) fFirstRow = row;
    else if (row <= fFirstRow + visible - 1) return;
    else fFirstRow = row - visible + 1;
    Refresh();
}

void KvelUIPaneTreeViewFrame::ScrollToSelection() {
    if (fSelection.IsEmpty()) return;
    KvelUITreePath first = *fSelection.Begin();
    KvelUITreePath last = *std::prev(fSelection.End());
    // A selected node below a collapsed parent has no row, so that ancestor stands in for it.
    for (KvelUITreePath* path : {&first, &last})
        while (path->GetLength() > 1 && !fExpanded.IsSelected(ParentOf(*path))) path->RemoveLast();
    int32_t i = -1, j = -1;
    for (size_t row = 0; row < fRows.size() && (i < 0 || j < 0); ++row) {
        if (i < 0 && fRows[row].path == first) i = int32_t(row);
        if (j < 0 && fRows[row].path == last) j = int32_t(row);
    }
    if (i < 0 || j < 0) return;
    const int32_t visible = std::max(fRowHeight > 0 ? RectHeight(GetFrame()) / fRowHeight : 0, 1);
    // Brings the last selected row to the bottom if the first one stays in view. With 3 visible
    // rows from row 0, rows 2 to 4 give first row 2. Rows 1 to 6 do not fit: first row 4 would
    // hide row 1, so row 1 goes to the top instead.
    if (i >= fFirstRow) {
        if (j <= fFirstRow + visible - 1) return;
        fFirstRow = j - visible + 1;
        if (i >= fFirstRow) {
            Refresh();
            return;
        }
    }
    fFirstRow = i;
    Refresh();
}

void KvelUIPaneTreeViewFrame::GetMinimumSize(int32_t& width, int32_t& height) {
    width = 0;
    int32_t ignored = 0;
    if (fHeader) fHeader->GetPreferredSize(width, ignored);
    // The product is formed in 64 bits, since many rows times their height can exceed int32.
    height = int32_t(std::min<int64_t>(int64_t(fRows.size()) * fRowHeight, INT32_MAX));
}

void KvelUIPaneTreeViewFrame::LayoutChildren() {
    fSelection.BeginChanges();
    BeginUpdate();
    // A hidden header still supplies the column widths, so it is given the width of the frame
    // here. The rows themselves are placed by the Refresh that EndUpdate runs.
    if (fHeader && !fHeader->IsVisible()) fHeader->SetSize(RectWidth(GetFrame()), 1);
    EndUpdate();
    fSelection.EndChanges();
}

void KvelUIPaneTreeViewFrame::FocusGained() { RefreshForFocus(false); }

// Losing the focus changes the rows' state only.
void KvelUIPaneTreeViewFrame::FocusLost() { RefreshForFocus(true); }

void KvelUIPaneTreeViewFrame::RefreshForFocus(bool keepCells) {
    // The focus is already on the move here, so Refresh must not move it as well.
    fRefocus = false;
    if (keepCells) fRenderCells = false;
    Refresh();
    // Set again here because Refresh returns early inside an update and then leaves the flags
    // alone; the later Refresh must be a full one.
    fRefocus = true;
    fRenderCells = true;
}

// ---- Input ----

KvelUITreePath KvelUIPaneTreeViewFrame::PathAtPoint(const KvelUIPointD& point) const {
    // The odd comparison is false only for NaN, which would otherwise reach the conversion to an
    // index. With rows of 20 and first row 10, a point at 45 gives 12.25 and so row 12.
    if (fRowHeight == 0 || !(point.v >= 0 || point.v < 0)) return InvalidPath();
    const double row = std::trunc(point.v / fRowHeight + fFirstRow);
    if (!(row >= 0 && row < double(fRows.size()))) return InvalidPath();
    return fRows[size_t(row)].path;
}

void KvelUIPaneTreeViewFrame::ClickAction(const KvelUIClickRecord& click) {
    if (!IsEffectivelyEnabled() || !fSelector || !fModel || !fAdaptor->GetRoot() || fRowHeight == 0) return;
    const KvelUIPoint window = ContentToWindow(KvelUIPoint{int32_t(click.v), int32_t(click.h)});
    KvelUIPane* root = GetRoot();
    // The disclosure button sends its own message, so a click on it must not change the selection
    // too.
    if (root && dynamic_cast<TreeDisclosureButton*>(root->HitTest(window))) return;
    int64_t row = int64_t(click.v) / fRowHeight + fFirstRow;
    // A click below the last row still goes to the selector, with -1 for no row.
    if (row < 0 || row >= int64_t(fRows.size())) row = -1;
    KvelUIPanePointerRecord record;
    record.vertical = click.v;
    record.horizontal = click.h;
    record.modifiers = uint32_t(click.modifiers);
    record.phase = kPointerPress;
    record.clickCount = uint32_t(click.clickCount);
    fSelector->ClickRow(GetRowPaths(), int32_t(row), record);
}

void KvelUIPaneTreeViewFrame::HandleEvent(KvelUIEvent& event) {
    auto* key = dynamic_cast<KvelUIKeyboardEvent*>(&event);
    if (!key || event.GetCode() != FourCharCode("keyd")) return KvelUIPaneContaining::HandleEvent(event);
    const uint32_t code = key->GetKeyCode();
    const bool leftOrRight = code == 37 || code == 39;
    const KvelUITreePath lead = fSelection.GetLastSelected();
    // Right expands and Left collapses the node selected last. If it is already in that state, the
    // key goes on: Left looks for the parent below, Right ends without effect.
    if (fSelector && fModel && lead.IsValid() && leftOrRight) {
        KvelUIModel* node = fAdaptor->GetModelAtPath(lead);
        if (node && !fAdaptor->IsLeaf(node)) {
            BeginUpdate();
            const bool changed = ApplyExpansion(lead, code == 39, key->GetModifiers());
            EndUpdate();
            if (changed) {
                event.SetHandled();
                return;
            }
        }
    }
    if (!fRows.empty() && fSelector && (code == 38 || code == 40 || code == 37)) {
        const int32_t n = lead.IsValid() ? RowOfPath(lead) : -1;
        const int32_t last = int32_t(fRows.size()) - 1;
        int32_t target = -1;
        if (code == 37) {
            // Rows stand in depth-first order, so the nearest row above with a path one shorter is
            // the parent. A top-level node under a hidden root finds none and leaves -1.
            for (int32_t row = n; row >= 0 && n >= 0; --row)
                if (fRows[size_t(row)].path.GetLength() + 1 == lead.GetLength()) {
                    target = row;
                    break;
                }
        } else if (code == 38) {
            // Without a current row Up starts at the last row and Down at the first; otherwise
            // both stop at the ends.
            target = n < 0 ? last : std::max(n - 1, 0);
        } else {
            target = n < 0 ? 0 : std::min(n + 1, last);
        }
        if (fSelector->KeyToRow(GetRowPaths(), target, *key)) {
            ScrollToPath(fSelection.GetLastSelected());
            event.SetHandled();
            return;
        }
    }
    // Left and Right belong to the tree: they never scroll the pane.
    if (leftOrRight) return;
    KvelUIPaneContaining::HandleEvent(event);
}

bool KvelUIPaneTreeViewFrame::HandleCommand(uint32_t command) {
    // The selector gets the command first, and the base class what it declines. The order of the
    // tests matters: fAdaptor may be null without a model.
    if (IsEffectivelyEnabled() && fSelector && fModel && fAdaptor->GetRoot()) {
        KvelUIMenuItem item(command);
        if (fSelector->DoMenuCommand(GetRowPaths(), item)) return true;
    }
    return KvelUIPaneContaining::HandleCommand(command);
}

bool KvelUIPaneTreeViewFrame::UpdateCommandStatus(KvelUIMenuItem& item) {
    if (IsEffectivelyEnabled() && fSelector && fModel && fAdaptor->GetRoot() &&
        fSelector->UpdateMenuItem(GetRowPaths(), item))
        return true;
    return KvelUIPaneContaining::UpdateCommandStatus(item);
}

// ---- Drag and drop ----

bool TreeModelTransferHandlerAdaptor::CanImport(KvelUITreeModel* model, KvelUIMimeDataMap* data,
                                                const KvelUITreePath& location) {
    auto* mutableModel = dynamic_cast<KvelUIMutableTreeModel*>(model);
    // Nodes dragged within this tree need only the model's consent to the new position. If it
    // refuses, or the drag comes from elsewhere, the client decides.
    if (fReorderable && mutableModel && location.IsValid() && location.GetLength() > 0 && IsOwnDrag(data)) {
        KvelUIModel* parent = model->GetModelAtPath(ParentOf(location));
        if (parent && mutableModel->CanInsert(parent, location.Back())) return true;
    }
    return fClient && fClient->CanImport(model, data, location);
}

void TreeModelTransferHandlerAdaptor::Import(KvelUITreeModel* model, KvelUIMimeDataMap* data,
                                             const KvelUITreePath& location, uint32_t action) {
    auto* mutableModel = dynamic_cast<KvelUIMutableTreeModel*>(model);
    // Only a move of the tree's own nodes is done here. Any other operation, even on own nodes, is
    // left to the client.
    if (fReorderable && action == kDragOperationMove && mutableModel && IsOwnDrag(data))
        MoveSelection(*model, *mutableModel, location);
    else if (fClient)
        fClient->Import(model, data, location, action);
}

void TreeModelTransferHandlerAdaptor::MoveSelection(KvelUITreeModel& tree, KvelUIMutableTreeModel& model,
                                                    KvelUITreePath target) {
    KvelUITreeSelection& selection = fFrame->GetSelection();
    // A node cannot go into its own subtree: nothing moves.
    for (auto it = selection.Begin(); it != selection.End(); ++it)
        if (it->IsProperPrefixOf(target)) return;
    model.BeginUpdate();
    std::vector<KvelUIModel*> moved;
    // Later nodes are removed first, so the paths still to come remain correct.
    for (const KvelUITreePath& s : TopmostDescending(selection)) {
        const uint32_t depth = s.GetLength();
        if (depth == 0) continue;
        // Removing an earlier sibling of the target, or of one of its ancestors, moves the target
        // up by one. With target 0.5 and 0.2 removed, the prefixes agree and 2 < 5, so the target
        // becomes 0.4. A node deeper than the target cannot shift it.
        if (target.GetLength() >= depth) {
            bool samePrefix = true;
            for (uint32_t i = 0; samePrefix && i + 1 < depth; ++i) samePrefix = s.At(i) == target.At(i);
            if (samePrefix && s.Back() < target.At(depth - 1)) --target.At(depth - 1);
        }
        KvelUIModel* parent = tree.GetModelAtPath(ParentOf(s));
        if (!parent) continue;
        if (KvelUIModel* subtree = model.RemoveSubtree(parent, s.Back())) moved.push_back(subtree);
    }
    KvelUIModel* parent = target.GetLength() > 0 ? tree.GetModelAtPath(ParentOf(target)) : nullptr;
    for (KvelUIModel* subtree : moved) {
        if (!parent) {
            // Nowhere to put it back: the model gave it to us, so it goes.
            delete subtree;
            continue;
        }
        // All subtrees go in at the same index, last one first, so each pushes the previous ones
        // down and the old order returns. Moving 0.1 and 0.3 to 0.5 corrects the target to 0.3,
        // inserts the later node there and then the earlier one before it.
        model.InsertSubtree(parent, target.Back(), subtree);
        selection.SetSelected(target, true);
    }
    model.EndUpdate();
}

int32_t KvelUIPaneTreeViewFrame::RowBoundaryAt(const KvelUIPointD& point) const {
    return row_frames::RowBoundaryAt(point.v, fRowHeight, fFirstRow, int32_t(fRows.size()));
}

KvelUITreePath KvelUIPaneTreeViewFrame::DropPathAt(const KvelUIPointD& point) {
    if (!fModel) return InvalidPath();
    const int32_t count = int32_t(fRows.size());
    // The drop falls between two rows. Above the first row a hidden root acts as the upper
    // neighbour, while a visible root allows no drop there. Below the last row the lower neighbour
    // counts as top level.
    const int32_t b = RowBoundaryAt(point);
    KvelUITreePath above = b > 0 ? fRows[size_t(b - 1)].path : (fRootVisible ? InvalidPath() : KvelUITreePath());
    KvelUITreePath below = b < count ? fRows[size_t(b)].path : KvelUITreePath{0};
    if (!above.IsValid() || !below.IsValid()) return InvalidPath();
    const bool inverted = fHeader && fHeader->IsSortInverted();
    KvelUIModel* aboveNode = fAdaptor->GetModelAtPath(above);
    if (!aboveNode) return InvalidPath();
    // Starts with the deepest choice, a child of the row above: the first child, or behind the
    // last one when the order is inverted, since that one is displayed first.
    KvelUITreePath candidate = ChildOf(above, inverted ? fAdaptor->GetChildCount(aboveNode) : 0);
    int64_t level = 0;
    if (fIndent > 0) {
        // The pointer's horizontal position picks the level. The value is limited before the
        // conversion, because a double outside the integer range must not be converted.
        const double raw = std::trunc((point.h - ColumnsBeforeTreeColumn() - 4) / fIndent);
        level = raw > 0 ? int64_t(std::min(raw, 1e9)) : (raw < 0 ? int64_t(std::max(raw, -1e9)) : 0);
    }
    const int64_t deepest = int64_t(above.GetLength()) + (fAdaptor->IsLeaf(aboveNode) ? 0 : 1);
    // Never shallower than the row below, as the drop would then land elsewhere on screen, and no
    // deeper than the row above allows.
    const int64_t depth = std::max<int64_t>(below.GetLength(), std::min(level, deepest));
    // Each step goes up one level and to the place after the node just left. Above 0.2, a leaf,
    // and below 1: the candidate 0.2.0 becomes 0.3 at level 2 and 1 at level 1. With inverted
    // order the place after a node on screen is its own index, so nothing is added.
    while (int64_t(candidate.GetLength()) > depth && candidate.GetLength() > 0) {
        candidate.RemoveLast();
        if (!inverted && candidate.GetLength() > 0) ++candidate.Back();
    }
    return candidate;
}

bool KvelUIPaneTreeViewFrame::CanImportAt(KvelUIMimeDataMap* data, const KvelUITreePath& path, int32_t offset) {
    if (!fModel || !path.IsValid() || !fTransfer.CanImport(fModel, data, path)) return false;
    // A negative offset switches the edge test off. Otherwise only the rims of a row accept: with
    // a height of 20, offsets 0 to 3 and from 17 on.
    return offset < 0 || offset < 4 || offset > fRowHeight - 4;
}

KvelUITreePath KvelUIPaneTreeViewFrame::ResolveDropPath(KvelUIMimeDataMap* data, const KvelUIPointD& point) {
    const KvelUITreePath path = DropPathAt(point);
    if (path.IsValid() && fTransfer.CanImport(fModel, data, path)) return path;
    if (!path.IsValid() || path.GetLength() == 0) return InvalidPath();
    const KvelUITreePath parent = ParentOf(path);
    // Tried only when the exact place is refused. An expanded parent shows its children, so a drop
    // among them is not redirected.
    if (fExpanded.IsSelected(parent) || !CanImportAt(data, parent, -1)) return InvalidPath();
    // A collapsed parent takes the drop at its own position.
    return parent;
}

void KvelUIPaneTreeViewFrame::StartDrag(KvelUIDragStartParameter& parameter) {
    const KvelUITreePath path = PathAtPoint(parameter.GetPoint());
    // A drag starts only on a selected row, and it then carries the whole selection.
    if (!path.IsValid() || !fSelection.IsSelected(path) || !fModel) return;
    if (!fTransfer.CanExport(fModel, &fSelection)) return;
    parameter.SetData(fTransfer.CreateExportData(fModel, &fSelection));
    parameter.SetAllowedOperations(fTransfer.GetSourceActions());
}

KvelUIRect KvelUIPaneTreeViewFrame::DropLineRect(int32_t left, int32_t right) const {
    return row_frames::InsertionLine(fDropRow, ScrollStateNow(), left, right);
}

bool KvelUIPaneTreeViewFrame::DragEnter(KvelUIDragParameter& parameter) {
    if (!fModel) return false;
    const KvelUITreePath path = ResolveDropPath(parameter.GetData(), parameter.GetPoint());
    // Needs both a place that accepts the data and an operation that source and target have in
    // common.
    if (!path.IsValid() ||
        !parameter.RestrictOperations(fTransfer.GetImportActions(fModel, parameter.GetData(), path))) {
        fDropState = 0;
        return false;
    }
    fDropRow = RowBoundaryAt(parameter.GetPoint());
    // Draw indents the insertion line by this depth, so it shows at which level the node would go
    // in.
    fDropDepth = int32_t(path.GetLength());
    fDropState = 1;
    return true;
}

bool KvelUIPaneTreeViewFrame::DragOver(KvelUIDragParameter& parameter) {
    if (!fModel) return false;
    // The same tests run for each move of the pointer. Refresh then opens or closes the gap at the
    // drop row.
    const bool accepted = DragEnter(parameter);
    Refresh();
    if (accepted) InvalidateRect(DropLineRect(0, RectWidth(GetFrame())));
    return accepted;
}

void KvelUIPaneTreeViewFrame::DragLeave() {
    fDropState = 0;
    Refresh();
    Invalidate();
}

bool KvelUIPaneTreeViewFrame::Drop(KvelUIDropParameter& parameter) {
    if (!fModel) return false;
    const KvelUITreePath path = ResolveDropPath(parameter.GetData(), parameter.GetPoint());
    bool refused = !path.IsValid();
    // Nodes of this tree cannot be dropped into their own subtree.
    if (!refused && parameter.GetSourcePane() == this)
        for (auto it = fSelection.Begin(); it != fSelection.End() && !refused; ++it)
            refused = it->IsProperPrefixOf(path);
    // Cleared before any Refresh below, so the gap for the insertion line closes.
    fDropState = 0;
    if (refused) {
        Refresh();
        Invalidate();
        return false;
    }
    // Opens the new parent so the dropped nodes can be seen. Done before the import, which may
    // shift the paths.
    if (path.GetLength() > 0) SetExpanded(ParentOf(path), true);
    fSelection.BeginChanges();
    BeginUpdate();
    fTransfer.Import(fModel, parameter.GetData(), path, parameter.GetOperation());
    EndUpdate();
    fSelection.EndChanges();
    Invalidate();
    return true;
}

void KvelUIPaneTreeViewFrame::MouseButton(const KvelUIPointerRecord& record) {
    if (record.buttonDown && record.button == 0) fDragStarter.Press({record.v, record.h});
    else fDragStarter.Release();
}

void KvelUIPaneTreeViewFrame::MouseMoved(const KvelUIPointerRecord& record) {
    fDragStarter.Move(*this, {record.v, record.h}, record.buttonDown != 0);
}

void KvelUIPaneTreeViewFrame::DragFinished(const KvelUIDragEndRecord& record) {
    auto* mutableModel = dynamic_cast<KvelUIMutableTreeModel*>(fModel);
    // Nodes are removed only after a move to another pane. For a drop on this pane Import has
    // already moved them, and removing the selection here would delete them at their new place.
    if ((record.operation != kDragOperationMove && record.operation != 8) || record.targetPane == this || !mutableModel)
        return;
    mutableModel->BeginUpdate();
    for (const KvelUITreePath& path : TopmostDescending(fSelection)) {
        if (path.GetLength() == 0) continue;
        // RemoveSubtree hands the subtree over, so it is deleted here; the target has taken its
        // content from the drag data.
        if (KvelUIModel* parent = fAdaptor->GetModelAtPath(ParentOf(path)))
            delete mutableModel->RemoveSubtree(parent, path.Back());
    }
    mutableModel->EndUpdate();
}

void KvelUIPaneTreeViewFrame::Draw(const KvelUIRect& update) {
    // Starts one indent to the right of the holder that Refresh would give a node of this depth,
    // at the cell and not the triangle: depth 2, indent 16 and a hidden root give 2 * 16 + 4 = 36.
    const int64_t levels = int64_t(fDropDepth) + (fRootVisible ? 1 : 0);
    const int32_t left =
        int32_t(std::clamp<int64_t>(levels * fIndent + ColumnsBeforeTreeColumn() + 4, INT32_MIN / 2, INT32_MAX / 2));
    row_frames::DrawInsertionLine(*this, fDropState == 1, DropLineRect(left, update.right));
}

KvelUIDrawingImage* KvelUIPaneTreeViewFrame::CreateDragImage() {
    std::vector<row_frames::DragImageRow> rows;
    for (const Slot& slot : fPool) {
        // Only the tree column's cell goes into the image. A negative tree column turns into a
        // huge size_t and gives a null cell like one that is too large.
        KvelUIPane* cell = size_t(fTreeColumn) < slot.cells.size() ? slot.cells[size_t(fTreeColumn)] : nullptr;
        rows.push_back({slot.row, {cell}});
    }
    return row_frames::MakeRowsDragImage(*this, rows);
}

// ---- View ----

KvelUIPaneTreeView::KvelUIPaneTreeView(KvelUIPane* parent, uint32_t id, KvelUIDescription description)
    : KvelUIPaneScrollView(parent, id, description) {
    fFrame = new KvelUIPaneTreeViewFrame(this);
    fHeader = new KvelUIPaneListHeader(this, 0, nullptr);
    fHeader->SetFitColumns(true);
    // Has to come before SetColumnCount, which adds its columns to the header the frame knows by
    // then.
    fFrame->SetParts(GetVerticalScrollBar(), GetHorizontalScrollBar(), fHeader);
    SetContent(fFrame, false);
    SetHeader(fHeader);
    SetHorizontalScrollBarMode(kScrollBarNever);
    fFrame->SetColumnCount(1);
    SetHeaderVisible(false);
    fFrame->AddListener(this);
}

uint32_t KvelUIPaneTreeView::GetKind() { return FourCharCode("trev"); }

bool KvelUIPaneTreeView::ListenToMessage(KvelSys::Broadcaster* sender, uint32_t code,
                                         KvelSys::BroadcastParameter* payload) {
    // Passes the frame's expansion messages on, so clients need to listen to the view only.
    if (sender == fFrame && (code == kTreeNodeExpanded || code == kTreeNodeCollapsed)) BroadcastMessage(code, payload);
    return KvelUIPaneScrollView::ListenToMessage(sender, code, payload);
}

void KvelUIPaneTreeView::SetSelectionMode(int32_t mode) {
    // Both selectors work on the frame's own selection. Any other mode leaves no selector, and the
    // frame then ignores clicks and does not select by keys.
    if (mode == 1) fFrame->SetSelector(new KvelUISingleTreeSelector(&fFrame->GetSelection()));
    else if (mode == 2) fFrame->SetSelector(new KvelUIPlatformTreeSelector(&fFrame->GetSelection()));
    else fFrame->SetSelector(nullptr);
}

KvelUITreePath KvelUIPaneTreeView::PathAtPoint(const KvelUIPointD& point, bool clip) {
    const KvelUIPointD content = ViewToContent(point);
    const KvelUIRect& frame = fFrame->GetFrame();
    // With clip, points outside the frame give an invalid path; its edges still count as inside.
    // The frame expects the point relative to its own corner.
    if (clip && !(content.v >= frame.top && content.v <= frame.bottom && content.h >= frame.left &&
                  content.h <= frame.right))
        return InvalidPath();
    return fFrame->PathAtPoint({content.v - frame.top, content.h - frame.left});
}

void KvelUIPaneTreeView::SetHeaderVisible(bool show) {
    if (show == fHeaderShown) return;
    fHeaderShown = show;
    fHeader->SetVisible(show);
    // The header leaves the scroll view but lives on: the frame keeps reading column order, widths
    // and sorting from it.
    SetHeader(show ? fHeader : nullptr);
    Layout();
}

}  // namespace KvelUI
