#include "KvelUIPaneListView.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "ApplicationFolders.h"
#include "BroadcastParameter.h"
#include "Clock.h"
#include "KvelUIApplication.h"
#include "KvelUIDrawing.h"
#include "KvelUIRowFrames.h"
#include "KvelUIEvent.h"
#include "KvelUIMenu.h"

namespace KvelUI {

using KvelSys::Core::FourCharCode;

KvelUIPaneListViewFrame::KvelUIPaneListViewFrame(KvelUIPane* parent) : KvelUIPaneContaining(parent, 0, nullptr) {
    fSelection.AddListener(this);
    SetTheme(FourCharCode("itms"), nullptr);
    SetFocusOptions(3);
    SetMouseTracking(true);
}

KvelUIPaneListViewFrame::~KvelUIPaneListViewFrame() {
    if (fModel) fModel->RemoveListener(this);
    pointer_tickets::Withdraw(this);
}

uint32_t KvelUIPaneListViewFrame::GetKind() { return FourCharCode("lstf"); }

void KvelUIPaneListViewFrame::SetParts(KvelUIPaneScrollBar* vertical, KvelUIPaneScrollBar* horizontal,
                                       KvelUIPaneListHeader* header) {
    fVerticalBar = vertical;
    fHorizontalBar = horizontal;
    fHeader = header;
    for (KvelSys::Broadcaster* part : {static_cast<KvelSys::Broadcaster*>(vertical), static_cast<KvelSys::Broadcaster*>(horizontal),
                                       static_cast<KvelSys::Broadcaster*>(header)})
        if (part) part->AddListener(this);
    SetWheelScrolls(vertical != nullptr);
}

void KvelUIPaneListViewFrame::SetColumnCount(int32_t count) {
    count = std::max(count, 0);
    BeginUpdate();
    if (fHeader) {
        fHeader->RemoveAllColumns();
        for (int32_t column = 0; column < count; ++column) fHeader->AddColumn(column, {}, 100);
    }
    fRenderers.resize(size_t(count));
    fComparators.resize(size_t(count));
    fMatchers.resize(size_t(count));
    fFilters.resize(size_t(count));
    fColumnMap.resize(size_t(count));
    for (int32_t column = 0; column < count; ++column) fColumnMap[size_t(column)] = column;
    DestroyRowPanes();
    fRows.Clear();
    EndUpdate();
}

void KvelUIPaneListViewFrame::SetModel(KvelUIListModel* model) {
    if (model != fModel) {
        if (fModel) fModel->RemoveListener(this);
        fAdaptor.reset(model ? new ListModelAdaptor(model) : nullptr);
        fModel = model;
        if (fModel) fModel->AddListener(this);
    }
    BeginUpdate();
    fRows.Clear();
    fSelection.DeselectAll();
    fFirstRow = 0;
    ClearCells();
    EndUpdate();
}

void KvelUIPaneListViewFrame::SetRenderer(int32_t column, KvelUIModelRenderer* renderer) {
    if (!row_frames::ReplaceColumnObject(fRenderers, column, renderer)) return;
    DestroyRowPanes();
    Refresh();
}

void KvelUIPaneListViewFrame::SetFilter(int32_t column, KvelUIModelFilter* filter) {
    if (!row_frames::ReplaceColumnObject(fFilters, column, filter)) return;
    fRows.Clear();
    fPrune = true;
    Refresh();
}

void KvelUIPaneListViewFrame::SetComparator(int32_t column, KvelUIModelComparator* comparator) {
    if (!row_frames::ReplaceColumnObject(fComparators, column, comparator)) return;
    fRows.Clear();
    Refresh();
}

void KvelUIPaneListViewFrame::SetMatcher(int32_t column, KvelUIModelMatcher* matcher) {
    row_frames::ReplaceColumnObject(fMatchers, column, matcher);
}

void KvelUIPaneListViewFrame::SetSelector(KvelUIListSelector* selector) { fSelector.reset(selector); }

void KvelUIPaneListViewFrame::BeginUpdate() {
    fSelection.BeginChanges();
    ++fUpdateDepth;
}

void KvelUIPaneListViewFrame::EndUpdate() {
    if (fUpdateDepth > 0 && --fUpdateDepth == 0) {
        fCellsBound = true;
        Refresh();
    }
    fSelection.EndChanges();
}

bool KvelUIPaneListViewFrame::HasAllRenderers() const { return row_frames::HasAllRenderers(fRenderers); }

KvelUIModel* KvelUIPaneListViewFrame::SubModel(KvelUIModel* item, int32_t column) const {
    return KvelUIListFrameRows::SubModel(item, fAdaptor.get(), fColumnMap[size_t(column)]);
}

void KvelUIPaneListViewFrame::MeasureRowHeight() { fRowHeight = row_frames::MeasureRowHeight(fRenderers, *this, fHeader); }

void KvelUIPaneListViewFrame::EnsureRowPanes(int32_t count) {
    while (int32_t(fPool.size()) < count) {
        Slot slot;
        slot.row = new KvelUIPaneContaining(this, MakeRect(0, 0, 1, 1));
        for (auto& renderer : fRenderers) slot.cells.push_back(renderer->CreatePane(slot.row));
        fPool.push_back(slot);
    }
}

void KvelUIPaneListViewFrame::DestroyRowPanes() {
    for (Slot& slot : fPool) delete slot.row;
    fPool.clear();
    fRowHeight = 0;
}

void KvelUIPaneListViewFrame::RebuildRows() {
    if (!fRows.IsEmpty() || !fModel) return;
    KvelUIListFrameColumns columns;
    for (auto& filter : fFilters) columns.filters.push_back(filter.get());
    for (auto& comparator : fComparators) columns.comparators.push_back(comparator.get());
    columns.columnMap = fColumnMap;
    const int32_t sortColumn = fHeader && fHeader->GetSortColumn() >= 0 ? fHeader->GetSortColumn() : 0;
    fRows.Rebuild(*fAdaptor, fAdaptor.get(), columns, sortColumn, fHeader && fHeader->IsSortInverted());
}

void KvelUIPaneListViewFrame::ClearCells() {
    if (fUpdateDepth == 0 || !fCellsBound) return;
    for (Slot& slot : fPool) {
        slot.row->Hide();
        for (size_t column = 0; column < slot.cells.size(); ++column)
            if (slot.cells[column]) fRenderers[column]->Update(slot.cells[column], nullptr, 0);
    }
    fCellsBound = false;
}

void KvelUIPaneListViewFrame::Refresh() {
    if (fUpdateDepth > 0 || !HasAllRenderers()) return;
    if (fRefocus) row_frames::TakeFocusFromInside(*this);
    if (fRowHeight == 0) MeasureRowHeight();
    const int32_t height = RectHeight(GetFrame()), width = RectWidth(GetFrame());
    // Renderers without a preferred height make no rows at all.
    const int32_t visibleRows = fRowHeight > 0 ? (height + fRowHeight - 1) / fRowHeight : 0;
    EnsureRowPanes(visibleRows);
    RebuildRows();
    if (fPrune) {
        fRows.PruneSelection(fSelection);
        fPrune = false;
    }
    uint32_t baseState = kPaneStateFocused * uint32_t(HasFocusFlag()) + kPaneStateEnabled * uint32_t(IsEffectivelyEnabled());
    const int32_t columnCount = int32_t(fRenderers.size());
    int32_t firstVisible = -1, lastVisible = -1;
    for (int32_t position = 0; fHeader && position < fHeader->GetColumnCount(); ++position) {
        const int32_t column = fHeader->GetColumnAtPosition(position);
        if (!fHeader->IsColumnVisible(column)) continue;
        if (firstVisible < 0) firstVisible = position;
        lastVisible = position;
    }
    const int32_t shown = std::max(0, std::min(visibleRows, fRows.GetCount() - fFirstRow));
    int32_t top = 0;
    for (int32_t slotIndex = 0; slotIndex < int32_t(fPool.size()); ++slotIndex) {
        Slot& slot = fPool[size_t(slotIndex)];
        if (slotIndex >= shown) {
            slot.row->Hide();
            for (int32_t column = 0; column < columnCount; ++column)
                if (slot.cells[size_t(column)]) fRenderers[size_t(column)]->Update(slot.cells[size_t(column)], nullptr, 0);
            continue;
        }
        const int32_t row = fFirstRow + slotIndex;
        const int32_t modelIndex = fRows.At(row).modelIndex;
        KvelUIModel* item = fAdaptor->GetItem(uint32_t(modelIndex));
        const bool selected = fSelection.IsSelected(modelIndex);
        const uint32_t state =
            baseState | (row % 2 ? kPaneStateOddRow : 0) | (selected ? kPaneStateSelected : 0);
        slot.row->SetPaneState(state);
        // The insertion line of a drag takes a gap of its own.
        if (fDropState == 1 && row == fDropRow) top += 2;
        slot.row->SetFrame(MakeRect(top, -fHorizontalOffset, top + fRowHeight, width));
        top += fRowHeight;
        slot.row->Show();
        int32_t x = 0;
        for (int32_t position = 0; position < columnCount; ++position) {
            const int32_t column = fHeader ? fHeader->GetColumnAtPosition(position) : position;
            if (column < 0 || column >= columnCount) continue;
            KvelUIPane* cell = slot.cells[size_t(column)];
            if (!cell) continue;
            if (fHeader && !fHeader->IsColumnVisible(column)) {
                cell->Hide();
                fRenderers[size_t(column)]->Update(cell, nullptr, 0);
                continue;
            }
            cell->Show();
            if (fRenderCells) {
                uint32_t cellState = state;
                if (position == firstVisible) cellState |= kPaneStateFirstColumn;
                if (position == lastVisible) cellState |= kPaneStateLastColumn;
                cell->SetPaneState(cellState);
                fRenderers[size_t(column)]->Update(cell, SubModel(item, column), selected ? 1 : 0);
            }
            const int32_t cellWidth = fHeader ? fHeader->GetColumnWidth(column) : width;
            cell->SetFrame(MakeRect(0, x, fRowHeight, x + cellWidth));
            x += cellWidth;
        }
    }
    UpdateScrollBars();
    fRefocus = true;
    fRenderCells = true;
}

void KvelUIPaneListViewFrame::UpdateScrollBars() {
    row_frames::UpdateScrollBars(*this, fVerticalBar, fHorizontalBar, fHeader, ScrollStateNow());
}

row_frames::ScrollState KvelUIPaneListViewFrame::ScrollStateNow() const {
    return {fRows.GetCount(), fRowHeight, fFirstRow, fHorizontalOffset};
}

void KvelUIPaneListViewFrame::ScrollToItem(int32_t modelIndex) {
    const int32_t row = fRows.RowOf(modelIndex);
    if (row < 0) return;
    const int32_t fit = std::max(fRowHeight > 0 ? RectHeight(GetFrame()) / fRowHeight : 0, 1);
    if (row < fFirstRow) fFirstRow = row;
    else if (row >= fFirstRow + fit) fFirstRow = row - fit + 1;
    Refresh();
}

int32_t KvelUIPaneListViewFrame::RowAt(double v) const {
    if (fRowHeight == 0) return -1;
    const int64_t row = int64_t(v / fRowHeight + fFirstRow);
    return row >= 0 && row < fRows.GetCount() ? fRows.At(int32_t(row)).modelIndex : -1;
}

int32_t KvelUIPaneListViewFrame::GetContentWidth(int32_t column) {
    if (column < 0 || column >= int32_t(fRenderers.size()) || !fRenderers[size_t(column)] || !fModel) return 0;
    RebuildRows();
    KvelUIModelRenderer& renderer = *fRenderers[size_t(column)];
    std::unique_ptr<KvelUIPane> cell(renderer.CreatePane(this));
    if (!cell) return 0;
    int32_t widest = 0;
    for (int32_t row = 0; row < fRows.GetCount(); ++row) {
        renderer.Update(cell.get(), SubModel(fAdaptor->GetItem(uint32_t(fRows.At(row).modelIndex)), column), 0);
        int32_t w = 0, h = 0;
        cell->GetPreferredSize(w, h);
        widest = std::max(widest, w);
    }
    return widest;
}

void KvelUIPaneListViewFrame::LayoutChildren() {
    BeginUpdate();
    if (fHeader && !fHeader->IsVisible()) fHeader->SetSize(RectWidth(GetFrame()), 1);
    EndUpdate();
}

void KvelUIPaneListViewFrame::ClickAction(const KvelUIClickRecord& click) {
    if (!fSelector || !fModel || fAdaptor->GetSize() == 0 || fRowHeight == 0) return;
    int64_t row = int64_t(click.v) / fRowHeight + fFirstRow;
    if (row < 0 || row >= fRows.GetCount()) row = -1;
    KvelUIPanePointerRecord record;
    record.vertical = click.v;
    record.horizontal = click.h;
    record.modifiers = uint32_t(click.modifiers);
    record.phase = kPointerPress;
    record.clickCount = uint32_t(click.clickCount);
    fSelector->ClickRow(fRows.GetModelIndices(), int32_t(row), record);
}

void KvelUIPaneListViewFrame::FocusGained() { RefreshForFocus(false); }

// Losing the focus changes the rows' state only: a cell the user was
// working in keeps what it shows.
void KvelUIPaneListViewFrame::FocusLost() { RefreshForFocus(true); }

void KvelUIPaneListViewFrame::RefreshForFocus(bool keepCells) {
    fRefocus = false;
    if (keepCells) fRenderCells = false;
    Refresh();
    // A refresh held back by an open update bracket must not leave the
    // next one skipping the cells, or they would go on showing old items.
    fRefocus = true;
    fRenderCells = true;
}

void KvelUIPaneListViewFrame::SelectOnly(int32_t modelIndex) {
    fSelection.BeginChanges();
    fSelection.DeselectAll();
    fSelection.SetSelected(modelIndex, true);
    fSelection.EndChanges();
}

bool KvelUIPaneListViewFrame::FindTypeAhead(const KvelSys::Core::uni16string& text) {
    const int32_t sortColumn = fHeader ? fHeader->GetSortColumn() : -1;
    if (fRows.IsEmpty() || sortColumn < 0 || sortColumn >= int32_t(fMatchers.size()) || !fMatchers[size_t(sortColumn)])
        return false;
    const int32_t row = fRows.FindText(text, *fMatchers[size_t(sortColumn)], fHeader->IsSortInverted());
    if (row < 0) return false;
    const int32_t modelIndex = fRows.At(row).modelIndex;
    ScrollToItem(modelIndex);
    if (fSelector) SelectOnly(modelIndex);
    return true;
}

void KvelUIPaneListViewFrame::HandleEvent(KvelUIEvent& event) {
    auto* key = dynamic_cast<KvelUIKeyboardEvent*>(&event);
    if (!key || event.GetCode() != FourCharCode("keyd")) return KvelUIPaneContaining::HandleEvent(event);
    const uint32_t code = key->GetKeyCode();
    if ((code == 38 || code == 40) && !fRows.IsEmpty() && fSelector) {
        const int32_t current = fRows.RowOf(fSelection.GetLastSelected());
        const int32_t row = fRows.StepFrom(current, code == 38);
        if (fSelector->KeyToRow(fRows.GetModelIndices(), row, *key)) {
            ScrollToItem(fSelection.GetLastSelected());
            event.SetHandled();
            return;
        }
    }
    const bool navigation = code == 8 || code == 9 || code == 13 || code == 27 || (code >= 33 && code <= 40) ||
                            code == 43 || code == 46;
    const KvelSys::Core::uni16string text = key->GetText();
    if (!navigation && !text.empty()) {
        const KvelSys::Core::uni16string& typed = fTypeAhead.Type(text, int64_t(fClock ? fClock() : KvelSys::GetMilliseconds()));
        if (!(key->GetModifiers() & kModifierControl) && FindTypeAhead(typed)) {
            event.SetHandled();
            return;
        }
    }
    KvelUIPaneContaining::HandleEvent(event);
}

bool KvelUIPaneListViewFrame::HandleCommand(uint32_t command) {
    if (fSelector && fModel && fAdaptor->GetSize() > 0 && IsEffectivelyEnabled()) {
        KvelUIMenuItem item(command);
        if (fSelector->DoMenuCommand(fRows.GetModelIndices(), item)) return true;
    }
    return KvelUIPaneContaining::HandleCommand(command);
}

bool KvelUIPaneListViewFrame::UpdateCommandStatus(KvelUIMenuItem& item) {
    if (fSelector && fModel && fAdaptor->GetSize() > 0 && fSelector->UpdateMenuItem(fRows.GetModelIndices(), item))
        return true;
    return KvelUIPaneContaining::UpdateCommandStatus(item);
}

bool KvelUIPaneListViewFrame::ListenToMessage(KvelSys::Broadcaster* sender, uint32_t code,
                                              KvelSys::BroadcastParameter* payload) {
    if (fModel && sender == fModel) {
        if (code == kModelBeginUpdate) BeginUpdate();
        else if (code == kModelEndUpdate) EndUpdate();
        else if (code == kModelChanged) SetModel(fModel);
        else if (code == FourCharCode("limc")) {
            auto* parameter = dynamic_cast<ListModelUpdateParameter*>(payload);
            const ListModelUpdateEvent* change = parameter ? parameter->GetValue() : nullptr;
            if (!change) return true;
            const int32_t first = int32_t(change->GetFirst()), last = int32_t(change->GetLast());
            if (change->GetKind() == ListModelUpdateEvent::kInserted) {
                BeginUpdate();
                fSelection.ItemsInserted(first, last);
                fRows.Clear();
                EndUpdate();
            } else if (change->GetKind() == ListModelUpdateEvent::kRemoved) {
                BeginUpdate();
                fSelection.ItemsRemoved(first, last);
                fRows.Clear();
                EndUpdate();
                ClearCells();
            } else {
                fRows.Clear();
                fPrune = true;
                Refresh();
                ClearCells();
            }
        }
        return true;
    }
    if (fHeader && sender == fHeader && code == FourCharCode("lhch")) {
        auto* parameter = dynamic_cast<KvelSys::BroadcastSingleParameter<ListHeaderParameter*>*>(payload);
        if (parameter && parameter->GetValue() && parameter->GetValue()->kind != 0) fRows.Clear();
        Refresh();
        return true;
    }
    if (sender == &fSelection) {
        fRefocus = false;
        Refresh();
        return true;
    }
    bool moved = false;
    if (row_frames::FollowScrollBar(sender, code, payload, fVerticalBar, fHorizontalBar, fFirstRow, fHorizontalOffset,
                                    moved)) {
        if (moved) Refresh();
        return true;
    }
    return KvelUIPaneContaining::ListenToMessage(sender, code, payload);
}

// ---- Drag and drop ----

bool ListModelTransferHandlerAdaptor::CanImport(KvelUIListModel* model, KvelUIMimeDataMap* data, uint32_t location) {
    if (fReorderable && IsOwnDrag(data)) {
        auto* mutableModel = dynamic_cast<KvelUIMutableListModel*>(model);
        if (mutableModel && mutableModel->CanInsert(location)) return true;
    }
    return fClient && fClient->CanImport(model, data, location);
}

void ListModelTransferHandlerAdaptor::Import(KvelUIListModel* model, KvelUIMimeDataMap* data, uint32_t location,
                                             uint32_t action) {
    auto* mutableModel = dynamic_cast<KvelUIMutableListModel*>(model);
    if (fReorderable && action == kDragOperationMove && mutableModel && IsOwnDrag(data))
        MoveSelection(*mutableModel, location);
    else if (fClient)
        fClient->Import(model, data, location, action);
}

void ListModelTransferHandlerAdaptor::MoveSelection(KvelUIMutableListModel& model, uint32_t location) {
    KvelUIListSelection& selection = fFrame->GetSelection();
    model.BeginUpdate();
    std::vector<int32_t> selected(selection.Begin(), selection.End());
    std::sort(selected.rbegin(), selected.rend());
    int64_t target = location;
    std::vector<KvelUIModel*> moved;
    for (int32_t index : selected) {
        if (target > index) target = std::max<int64_t>(target - 1, 0);
        moved.push_back(model.RemoveItem(uint32_t(index)));
    }
    for (KvelUIModel* item : moved) {
        model.InsertItem(uint32_t(target), item);
        selection.SetSelected(int32_t(target), true);
    }
    model.EndUpdate();
}

int32_t KvelUIPaneListViewFrame::RowBoundaryAt(double v) const {
    return row_frames::RowBoundaryAt(v, fRowHeight, fFirstRow, fRows.GetCount());
}

int32_t KvelUIPaneListViewFrame::DropIndexAt(const KvelUIPointD& point) const {
    const int32_t sortColumn = fHeader && fHeader->GetSortColumn() >= 0 ? fHeader->GetSortColumn() : 0;
    if (sortColumn < int32_t(fComparators.size()) && fComparators[size_t(sortColumn)]) return 0;
    const int32_t count = fRows.GetCount();
    if (fHeader && fHeader->IsSortInverted()) {
        const int32_t row = RowBoundaryAt(point.v) - 1;
        if (row >= 0 && row < count) return fRows.At(row).modelIndex;
        return count > 0 ? fRows.At(0).modelIndex + 1 : 0;
    }
    const int32_t row = RowBoundaryAt(point.v);
    if (row < count) return fRows.At(row).modelIndex;
    return count > 0 ? fRows.At(count - 1).modelIndex + 1 : 0;
}

void KvelUIPaneListViewFrame::StartDrag(KvelUIDragStartParameter& parameter) {
    if (fRowHeight == 0 || !fModel) return;
    const int64_t row = int64_t(parameter.GetPoint().v / fRowHeight + fFirstRow);
    if (row < 0 || row >= fRows.GetCount() || !fSelection.IsSelected(fRows.At(int32_t(row)).modelIndex)) return;
    if (!fTransfer.CanExport(fModel, &fSelection)) return;
    parameter.SetData(fTransfer.CreateExportData(fModel, &fSelection));
    parameter.SetAllowedOperations(fTransfer.GetSourceActions());
}

bool KvelUIPaneListViewFrame::AcceptDrag(KvelUIDragParameter& parameter) {
    const int32_t index = DropIndexAt(parameter.GetPoint());
    if (fTransfer.CanImport(fModel, parameter.GetData(), uint32_t(index)) &&
        parameter.RestrictOperations(fTransfer.GetImportActions(fModel, parameter.GetData(), uint32_t(index)))) {
        fDropRow = RowBoundaryAt(parameter.GetPoint().v);
        fDropState = 1;
        return true;
    }
    fDropState = 0;
    return false;
}

bool KvelUIPaneListViewFrame::DragEnter(KvelUIDragParameter& parameter) {
    if (!fModel) return false;
    return AcceptDrag(parameter);
}

KvelUIRect KvelUIPaneListViewFrame::DropLineRect() const {
    return row_frames::InsertionLine(fDropRow, ScrollStateNow(), 0, RectWidth(GetFrame()));
}

bool KvelUIPaneListViewFrame::DragOver(KvelUIDragParameter& parameter) {
    if (!fModel) return false;
    const bool accepted = AcceptDrag(parameter);
    Refresh();
    if (accepted) InvalidateRect(DropLineRect());
    else Invalidate();
    return accepted;
}

void KvelUIPaneListViewFrame::DragLeave() {
    fDropState = 0;
    Refresh();
    Invalidate();
}

bool KvelUIPaneListViewFrame::Drop(KvelUIDropParameter& parameter) {
    if (!fModel) return false;
    const int32_t index = DropIndexAt(parameter.GetPoint());
    fDropState = 0;
    if (!fTransfer.CanImport(fModel, parameter.GetData(), uint32_t(index))) {
        Refresh();
        Invalidate();
        return false;
    }
    BeginUpdate();
    fTransfer.Import(fModel, parameter.GetData(), uint32_t(index), parameter.GetOperation());
    EndUpdate();
    Invalidate();
    return true;
}

void KvelUIPaneListViewFrame::MouseButton(const KvelUIPointerRecord& record) {
    if (record.buttonDown && record.button == 0) fDragStarter.Press({record.v, record.h});
    else fDragStarter.Release();
}

void KvelUIPaneListViewFrame::MouseMoved(const KvelUIPointerRecord& record) {
    fDragStarter.Move(*this, {record.v, record.h}, record.buttonDown != 0);
}

void KvelUIPaneListViewFrame::DragFinished(const KvelUIDragEndRecord& record) {
    auto* mutableModel = dynamic_cast<KvelUIMutableListModel*>(fModel);
    if ((record.operation != kDragOperationMove && record.operation != 8) || record.targetPane == this || !mutableModel)
        return;
    mutableModel->BeginUpdate();
    std::vector<int32_t> selected(fSelection.Begin(), fSelection.End());
    std::sort(selected.rbegin(), selected.rend());
    for (int32_t index : selected) delete mutableModel->RemoveItem(uint32_t(index));
    mutableModel->EndUpdate();
}

void KvelUIPaneListViewFrame::Draw(const KvelUIRect& update) {
    const KvelUIRect line = DropLineRect();
    row_frames::DrawInsertionLine(*this, fDropState == 1, MakeRect(line.top, update.left, line.bottom, update.right));
}

KvelUIDrawingImage* KvelUIPaneListViewFrame::CreateDragImage() {
    std::vector<row_frames::DragImageRow> rows;
    for (const Slot& slot : fPool) rows.push_back({slot.row, slot.cells});
    return row_frames::MakeRowsDragImage(*this, rows);
}

KvelUIPaneListView::KvelUIPaneListView(KvelUIPane* parent, uint32_t id, KvelUIDescription description)
    : KvelUIPaneScrollView(parent, id, description) {
    fFrame = new KvelUIPaneListViewFrame(this);
    fHeader = new KvelUIPaneListHeader(this, 0, nullptr);
    fHeader->SetFitColumns(true);
    fFrame->SetParts(GetVerticalScrollBar(), GetHorizontalScrollBar(), fHeader);
    SetContent(fFrame, false);
    SetHeader(fHeader);
    SetHorizontalScrollBarMode(kScrollBarNever);
    fFrame->SetColumnCount(1);
    SetFocusDelegate(fFrame);
    SetHeaderVisible(false);
    if (!description) return;
    intptr_t value = 0;
    if (FindDescriptionValue(description, id, FourCharCode("rndr"), value))
        SetRenderer(0, reinterpret_cast<KvelUIModelRenderer*>(value));
    if (FindDescriptionValue(description, id, FourCharCode("modl"), value))
        SetModel(reinterpret_cast<KvelUIListModel*>(value));
    if (FindDescriptionValue(description, id, FourCharCode("selm"), value)) SetSelectionMode(int32_t(value));
}

uint32_t KvelUIPaneListView::GetKind() { return FourCharCode("lstv"); }

void KvelUIPaneListView::SetSelectionMode(int32_t mode) {
    if (mode == 1) fFrame->SetSelector(new KvelUISingleListSelector(&fFrame->GetSelection()));
    else if (mode == 2) fFrame->SetSelector(new KvelUIPlatformListSelector(&fFrame->GetSelection()));
    else fFrame->SetSelector(nullptr);
}

int32_t KvelUIPaneListView::GetOptimalColumnWidth(int32_t column) {
    return std::max(fHeader->GetColumnTitleWidth(column), fFrame->GetContentWidth(column));
}

int32_t KvelUIPaneListView::ItemAtPoint(const KvelUIPointD& point, bool clip) {
    const KvelUIPointD content = ViewToContent(point);
    const KvelUIRect& frame = fFrame->GetFrame();
    if (clip && (content.v < frame.top || content.v > frame.bottom || content.h < frame.left || content.h > frame.right))
        return -1;
    return fFrame->RowAt(content.v - frame.top);
}

void KvelUIPaneListView::SetHeaderVisible(bool show) {
    if (show == fHeaderShown) return;
    fHeaderShown = show;
    fHeader->SetVisible(show);
    SetHeader(show ? fHeader : nullptr);
    Layout();
}

}  // namespace KvelUI
