/*
 * Keeps the columns in two tables: fColumns holds their properties by logical number, and fOrder
 * lists those numbers in display order, hidden columns included. Widths, the sort item and the
 * sort direction live in the native header instead, whose items are the visible columns alone, so
 * methods translate a logical number with GetVisibleIndex before touching an item. The visible
 * flags, fOrder and the native items must therefore change in step. Setters of width, visibility
 * and sorting broadcast the kind of change, and restoring the settings replays the saved state
 * through those setters.
 */
#include "KvelUIPaneListHeader.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "ApplicationFolders.h"
#include "BroadcastParameter.h"
#include "KvelUIImpFactory.h"
#include "KvelUIPaneTitle.h"
#include "KvelUIWeightedSizes.h"
#include "KvelUIWindow.h"

namespace KvelUI {

using KvelSys::Core::FourCharCode;

namespace {

// A width beyond this in a settings file is damage, not a column.
constexpr int32_t kLargestStoredWidth = 1 << 20;

}  // namespace

KvelUIPaneListHeader::KvelUIPaneListHeader(KvelUIPane* parent, uint32_t id, KvelUIDescription description)
    : KvelUIPane(parent, id, description, nullptr) {
    KvelUIImpFactory* factory = GetImpFactory();
    // Without a factory or a header imp the pane still keeps its column model; that is why each
    // later use of fHeaderImp is checked.
    SetImp(factory ? factory->CreateListHeaderImp(this) : nullptr);
    fHeaderImp = dynamic_cast<KvelUIPaneListHeaderImp*>(GetImp());
    if (fHeaderImp) {
        KvelUIRect native;
        GetNativeFrame(native);
        fHeaderImp->Create(parent, native);
    }
    FinishCreate();
    // Runs after the native header is created, because AddColumn inserts an item into it for each
    // described column.
    AddDescribedColumns(description);
}

// The header record's value is a table of column records, each of which
// points at the column's own entries, looked up under the column record's
// ID: its title and an identifier this header has no use for.
void KvelUIPaneListHeader::AddDescribedColumns(KvelUIDescription description) {
    intptr_t value = 0;
    if (!description || !FindDescriptionValue(description, GetID(), FourCharCode("hnfo"), value) || value == 0) return;
    KvelUIWindow* window = GetWindow();
    for (KvelUIDescription record = reinterpret_cast<KvelUIDescription>(value); record && !IsDescriptionEnd(*record);
         record = NextTopLevelRecord(record)) {
        if (record->tag != FourCharCode("cnfo")) continue;
        KvelSys::Core::uni16string title;
        if (record->value) ReadDescriptionTitle(reinterpret_cast<KvelUIDescription>(record->value), record->id, window, title);
        // Passing the present count appends, so the columns take their logical numbers from the
        // order of the records. A record without a value gets an empty title.
        AddColumn(GetColumnCount(), title, 100);
    }
}

KvelUIPaneListHeader::~KvelUIPaneListHeader() = default;

uint32_t KvelUIPaneListHeader::GetKind() { return FourCharCode("lhea"); }

// The larger of the two minima wins: 10 set by the caller and 35 for the content give 35. The
// index is not checked here, so callers must pass an existing column.
int32_t KvelUIPaneListHeader::EffectiveMinimum(int32_t column) const {
    const Column& c = fColumns[size_t(column)];
    return std::max(c.minimumWidth, c.contentMinimumWidth);
}

void KvelUIPaneListHeader::BroadcastChange(int32_t kind) {
    // The payload lives on this stack frame, so a listener must copy the kind and not keep the
    // pointer.
    ListHeaderParameter change{kind};
    KvelSys::BroadcastSingleParameter<ListHeaderParameter*> parameter(&change);
    BroadcastMessage(FourCharCode("lhch"), &parameter);
}

int32_t KvelUIPaneListHeader::AddColumn(int32_t index, const KvelSys::Core::uni16string& title, int32_t width) {
    index = std::max(0, std::min(index, GetColumnCount()));
    Column column;
    column.title = title;
    // Later columns move up one logical number.
    for (int32_t& entry : fOrder)
        if (entry >= index) ++entry;
    fColumns.insert(fColumns.begin() + index, column);
    // The new column is shown last whatever its logical number: with order {0, 1}, adding at 0
    // renumbers to {1, 2} and gives {1, 2, 0}. Existing native items thus keep their indices.
    fOrder.push_back(index);
    if (fHeaderImp) {
        KvelUIListHeaderItem item;
        item.text = title;
        item.width = width;
        fHeaderImp->InsertItem(GetVisibleIndex(index), item);
    }
    // The first column of an empty header becomes the sort column by itself, so a list starts out
    // sorted by something.
    if (GetColumnCount() == 1 && GetSortColumn() != 0 && fColumns[0].sortable) {
        if (fHeaderImp) fHeaderImp->SetSortItem(GetVisibleIndex(0));
        BroadcastChange(1);
    }
    Layout();
    return index;
}

void KvelUIPaneListHeader::RemoveAllColumns() {
    // Both tables are emptied together, since an entry left in fOrder would index a column that is
    // gone.
    fColumns.clear();
    fOrder.clear();
    if (fHeaderImp) fHeaderImp->RemoveAllItems();
}

KvelSys::Core::uni16string KvelUIPaneListHeader::GetColumnTitle(int32_t column) const {
    return IsColumn(column) ? fColumns[size_t(column)].title : KvelSys::Core::uni16string();
}

void KvelUIPaneListHeader::SetColumnTitle(int32_t column, const KvelSys::Core::uni16string& title) {
    if (!IsColumn(column) || fColumns[size_t(column)].title == title) return;
    fColumns[size_t(column)].title = title;
    const int32_t visible = GetVisibleIndex(column);
    // A hidden column has no native item. Its new title waits in fColumns, from which
    // SetColumnVisible builds the item later.
    if (visible < 0 || !fHeaderImp) return;
    KvelUIListHeaderItem item = fHeaderImp->GetItem(visible);
    item.text = title;
    fHeaderImp->SetItem(visible, item);
}

int32_t KvelUIPaneListHeader::GetColumnWidth(int32_t column) {
    if (!IsColumn(column)) return 0;
    const int32_t visible = GetVisibleIndex(column);
    // A hidden column has no stored width and reports its minimum, the width it would come back
    // with.
    if (visible < 0 || !fHeaderImp) return EffectiveMinimum(column);
    return fHeaderImp->GetItem(visible).width;
}

void KvelUIPaneListHeader::SetColumnWidth(int32_t column, int32_t width) {
    // While the columns are fitted their widths belong to FitColumns, so a width set from outside
    // is ignored.
    if (fFitColumns || !IsColumn(column)) return;
    const int32_t visible = GetVisibleIndex(column);
    if (visible < 0) return;
    if (fHeaderImp) {
        KvelUIListHeaderItem item = fHeaderImp->GetItem(visible);
        item.width = std::max(width, EffectiveMinimum(column));
        fHeaderImp->SetItem(visible, item);
    }
    BroadcastChange(0);
    Layout();
}

int32_t KvelUIPaneListHeader::GetColumnMinimumWidth(int32_t column) const {
    return IsColumn(column) ? fColumns[size_t(column)].minimumWidth : 10;
}

int32_t KvelUIPaneListHeader::GetContentMinimumWidth(int32_t column) const {
    return IsColumn(column) ? fColumns[size_t(column)].contentMinimumWidth : 10;
}

// A raised minimum widens a column that is now too narrow; a lowered one leaves the width as it
// is. With width 40, a new minimum of 60 gives 60, and a later one of 20 keeps 60.
void KvelUIPaneListHeader::MinimumChanged(int32_t column) {
    const int32_t visible = GetVisibleIndex(column);
    if (visible >= 0 && fHeaderImp) {
        KvelUIListHeaderItem item = fHeaderImp->GetItem(visible);
        item.minimumWidth = EffectiveMinimum(column);
        item.width = std::max(item.width, item.minimumWidth);
        fHeaderImp->SetItem(visible, item);
    }
    BroadcastChange(0);
    Layout();
}

void KvelUIPaneListHeader::SetColumnMinimumWidth(int32_t column, int32_t width) {
    if (!IsColumn(column) || fColumns[size_t(column)].minimumWidth == width) return;
    fColumns[size_t(column)].minimumWidth = width;
    MinimumChanged(column);
}

void KvelUIPaneListHeader::SetContentMinimumWidth(int32_t column, int32_t width) {
    if (!IsColumn(column) || fColumns[size_t(column)].contentMinimumWidth == width) return;
    fColumns[size_t(column)].contentMinimumWidth = width;
    MinimumChanged(column);
}

void KvelUIPaneListHeader::SetColumnStretch(int32_t column, int32_t stretch) {
    if (!IsColumn(column)) throw std::out_of_range("KvelUIPaneListHeader::SetColumnStretch: no such column");
    fColumns[size_t(column)].stretch = stretch;
    Layout();
}

bool KvelUIPaneListHeader::IsColumnSortable(int32_t column) const {
    return IsColumn(column) && fColumns[size_t(column)].sortable;
}

void KvelUIPaneListHeader::SetColumnSortable(int32_t column, bool sortable) {
    if (!IsColumn(column) || fColumns[size_t(column)].sortable == sortable) return;
    // Losing the sortable flag clears the sort column without choosing another, unlike hiding,
    // which looks for a successor.
    if (!sortable && GetSortColumn() == column) {
        if (fHeaderImp) fHeaderImp->SetSortItem(-1);
        BroadcastChange(1);
    }
    fColumns[size_t(column)].sortable = sortable;
    const int32_t visible = GetVisibleIndex(column);
    if (visible < 0 || !fHeaderImp) return;
    KvelUIListHeaderItem item = fHeaderImp->GetItem(visible);
    item.sortable = sortable;
    fHeaderImp->SetItem(visible, item);
}

bool KvelUIPaneListHeader::IsColumnVisible(int32_t column) const {
    return IsColumn(column) && fColumns[size_t(column)].visible;
}

void KvelUIPaneListHeader::SetColumnVisible(int32_t column, bool visible) {
    if (!IsColumn(column) || fColumns[size_t(column)].visible == visible) return;
    // Sorting passes to the first other column in display order that is visible and sortable, or
    // to none. This happens while the column still counts as visible, because GetSortColumn and
    // SetSortColumn translate through flags that must match the native items.
    if (!visible && GetSortColumn() == column) {
        int32_t next = -1;
        for (int32_t other : fOrder)
            if (other != column && fColumns[size_t(other)].visible && fColumns[size_t(other)].sortable) {
                next = other;
                break;
            }
        SetSortColumn(next);
    }
    if (visible) {
        // The width it had when hidden is gone with its item: it comes back
        // at its minimum.
        fColumns[size_t(column)].visible = true;
        // The flag is set before this point because GetVisibleIndex answers -1 for a hidden
        // column.
        if (fHeaderImp) {
            KvelUIListHeaderItem item;
            item.text = fColumns[size_t(column)].title;
            item.width = EffectiveMinimum(column);
            item.minimumWidth = EffectiveMinimum(column);
            item.sortable = fColumns[size_t(column)].sortable;
            fHeaderImp->InsertItem(GetVisibleIndex(column), item);
        }
    } else {
        // The index is taken before the flag is cleared; afterwards it would be -1 and the item to
        // remove could not be found.
        const int32_t index = GetVisibleIndex(column);
        fColumns[size_t(column)].visible = false;
        if (fHeaderImp) fHeaderImp->RemoveItem(index);
    }
    BroadcastChange(0);
    Layout();
}

int32_t KvelUIPaneListHeader::GetColumnAtPosition(int32_t position) const {
    return position >= 0 && position < int32_t(fOrder.size()) ? fOrder[size_t(position)] : -1;
}

// Counts hidden columns too, so this is a place in fOrder and not an index for the native header.
int32_t KvelUIPaneListHeader::GetColumnPosition(int32_t column) const {
    const auto found = std::find(fOrder.begin(), fOrder.end(), column);
    return found == fOrder.end() ? -1 : int32_t(found - fOrder.begin());
}

// Counts the visible columns shown before this one. With order {2, 0, 1} and column 0 hidden,
// column 1 has index 1, though its position is 2.
int32_t KvelUIPaneListHeader::GetVisibleIndex(int32_t column) const {
    if (!IsColumnVisible(column)) return -1;
    int32_t index = 0;
    for (int32_t entry : fOrder) {
        if (entry == column) return index;
        if (fColumns[size_t(entry)].visible) ++index;
    }
    return -1;
}

void KvelUIPaneListHeader::MoveColumn(int32_t column, int32_t position) {
    const int32_t from = GetColumnPosition(column);
    if (from < 0 || position < 0 || position > GetColumnCount() || position == from) return;
    const int32_t oldVisible = GetVisibleIndex(column);
    KvelUIListHeaderItem item;
    bool wasSort = false;
    // The item is read before it is removed, since it holds the only copy of the width and
    // direction. The sort mark is not part of the item and is remembered separately.
    if (oldVisible >= 0 && fHeaderImp) {
        item = fHeaderImp->GetItem(oldVisible);
        wasSort = fHeaderImp->GetSortItem() == oldVisible;
        fHeaderImp->RemoveItem(oldVisible);
    }
    fOrder.erase(fOrder.begin() + from);
    // Erasing shifts later positions down by one, hence the correction when moving right. In {0,
    // 1, 2, 3}, moving column 0 to 2 inserts at 1 and gives {1, 0, 2, 3}; moving it to 4 puts it
    // last.
    fOrder.insert(fOrder.begin() + (from < position ? position - 1 : position), column);
    if (oldVisible >= 0 && fHeaderImp) {
        const int32_t newVisible = GetVisibleIndex(column);
        fHeaderImp->InsertItem(newVisible, item);
        if (wasSort) fHeaderImp->SetSortItem(newVisible);
    }
}

// The reverse of GetVisibleIndex: it walks the visible columns until the native sort index is
// reached. With order {2, 0, 1} and column 0 hidden, native item 1 is column 1.
int32_t KvelUIPaneListHeader::GetSortColumn() {
    const int32_t item = fHeaderImp ? fHeaderImp->GetSortItem() : -1;
    if (item < 0) return -1;
    int32_t index = 0;
    for (int32_t entry : fOrder) {
        if (!fColumns[size_t(entry)].visible) continue;
        if (index == item) return entry;
        ++index;
    }
    return -1;
}

void KvelUIPaneListHeader::SetSortColumn(int32_t column) {
    if (column == GetSortColumn()) return;
    // -1 is let through to clear the sorting; other numbers must name a sortable column or the
    // present one stays.
    if (column != -1 && (!IsColumn(column) || !fColumns[size_t(column)].sortable)) return;
    if (fHeaderImp) fHeaderImp->SetSortItem(column == -1 ? -1 : GetVisibleIndex(column));
    BroadcastChange(1);
}

bool KvelUIPaneListHeader::IsSortAscending() {
    int32_t column = GetSortColumn();
    // Without a sort column, column 0 stands in. SetSortAscending makes the same choice, so what
    // it stores is what this reads.
    if (column < 0) column = 0;
    const int32_t visible = GetVisibleIndex(column);
    if (visible < 0 || !fHeaderImp) return true;
    return fHeaderImp->GetItem(visible).direction != 0;
}

void KvelUIPaneListHeader::SetSortAscending(bool ascending) {
    int32_t column = GetSortColumn();
    if (column < 0) column = 0;
    const int32_t visible = GetVisibleIndex(column);
    if (visible < 0) return;
    if (fHeaderImp) {
        KvelUIListHeaderItem item = fHeaderImp->GetItem(visible);
        // The direction belongs to the item of one column, so it has to be set after the sort
        // column is chosen; ReadColumnState keeps that order.
        item.direction = ascending ? 1 : 0;
        fHeaderImp->SetItem(visible, item);
    }
    BroadcastChange(2);
}

int32_t KvelUIPaneListHeader::GetColumnTitleWidth(int32_t column) {
    return fHeaderImp ? fHeaderImp->GetTitleWidth(GetVisibleIndex(column)) : 0;
}

int64_t KvelUIPaneListHeader::GetTotalWidth() {
    // Summed in 64 bits, as several 32-bit widths together can exceed the 32-bit range.
    int64_t total = 0;
    for (int32_t column : fOrder)
        if (fColumns[size_t(column)].visible) total += GetColumnWidth(column);
    return total;
}

void KvelUIPaneListHeader::GetMinimumSize(int32_t& width, int32_t& height) {
    // The base class supplies the height; its width is replaced by the sum of the visible minima,
    // capped at the largest 32-bit value.
    KvelUIPane::GetMinimumSize(width, height);
    int64_t sum = 0;
    for (int32_t column : fOrder)
        if (fColumns[size_t(column)].visible) sum += EffectiveMinimum(column);
    width = int32_t(std::min<int64_t>(sum, INT32_MAX));
}

// The lists are filled in display order without hidden columns, so entry n of the result belongs
// to native item n. Items are written directly because SetColumnWidth refuses while fitting, and
// Layout is not called because this already runs from LayoutChildren.
void KvelUIPaneListHeader::FitColumns() {
    std::vector<int32_t> minimums, starts, weights;
    for (int32_t column : fOrder) {
        if (!fColumns[size_t(column)].visible) continue;
        minimums.push_back(EffectiveMinimum(column));
        starts.push_back(1);
        weights.push_back(fColumns[size_t(column)].stretch);
    }
    const std::vector<int32_t> widths = DistributeWeightedSizes(minimums, starts, weights, RectWidth(GetFrame()));
    if (fHeaderImp) {
        for (size_t index = 0; index < widths.size(); ++index) {
            KvelUIListHeaderItem item = fHeaderImp->GetItem(int32_t(index));
            // Only items whose width really changes are written back to the native header.
            if (item.width == widths[index]) continue;
            item.width = widths[index];
            fHeaderImp->SetItem(int32_t(index), item);
        }
    }
    BroadcastChange(0);
}

void KvelUIPaneListHeader::LayoutChildren() {
    if (fFitColumns) FitColumns();
}

void KvelUIPaneListHeader::MouseButton(const KvelUIPointerRecord& record) {
    if (fHeaderImp) fHeaderImp->PointerPressed(record);
}

void KvelUIPaneListHeader::MouseMoved(const KvelUIPointerRecord& record) {
    // Moves are held back while the columns are fitted; presses still reach the native header.
    if (!fFitColumns && fHeaderImp) fHeaderImp->PointerMoved(record);
}

void KvelUIPaneListHeader::WriteColumnState(const KvelSys::PreferencesGroupRef& group) {
    if (!group) return;
    KvelSys::PreferencesGroupRef header = group->GetOrCreateGroup("Header");
    if (!header) return;
    for (int32_t position = 0; position < GetColumnCount(); ++position) {
        // The group name carries the display position and the entry names the column there: order
        // {2, 0, 1} stores logical index 2 under position 0. For a hidden column the stored width
        // is its minimum.
        KvelSys::PreferencesGroupRef entry = header->GetOrCreateGroup("Column Visual Index=" + std::to_string(position));
        if (!entry) continue;
        const int32_t column = GetColumnAtPosition(position);
        entry->SetInteger("Logical Index", column);
        entry->SetBool("Visible", IsColumnVisible(column));
        entry->SetInteger("Width", GetColumnWidth(column));
    }
    header->SetInteger("Selected Column", GetSortColumn());
    header->SetBool("Inverted Sort Order", !IsSortAscending());
}

void KvelUIPaneListHeader::ReadColumnState(const KvelSys::PreferencesGroupRef& group) {
    if (!group) return;
    KvelSys::PreferencesGroupRef header = group->GetGroup("Header");
    if (!header) return;
    for (int32_t position = 0; position < GetColumnCount(); ++position) {
        KvelSys::PreferencesGroupRef entry = header->GetGroup("Column Visual Index=" + std::to_string(position));
        // A missing group ends the restore at once, sort settings included; columns already
        // handled keep what they were given.
        if (!entry) return;
        // A damaged file: a group naming no column or an impossible width
        // is skipped, the others still apply.
        const int32_t column = entry->GetInteger("Logical Index");
        const int32_t width = entry->GetInteger("Width");
        if (!IsColumn(column) || width < 0 || width > kLargestStoredWidth) continue;
        // Visibility comes before the width, since SetColumnWidth ignores a column without a
        // native item.
        SetColumnVisible(column, entry->GetBool("Visible"));
        SetColumnWidth(column, width);
        // Positions are filled from the left, so in an undamaged file a column still to be placed
        // sits at this position or further right and lands exactly here. From {0, 1, 2}, the saved
        // order {2, 0, 1} is reached by the first move.
        MoveColumn(column, position);
    }
    // Sorting is restored after the columns because the sort column is translated through their
    // final order and visibility.
    SetSortColumn(header->GetInteger("Selected Column"));
    SetSortAscending(!header->GetBool("Inverted Sort Order"));
}

void KvelUIPaneListHeader::RestoreSettings() { ReadColumnState(GetPaneSettingsGroup(*this, true)); }

void KvelUIPaneListHeader::SaveSettings() { WriteColumnState(GetPaneSettingsGroup(*this, false)); }

}  // namespace KvelUI
