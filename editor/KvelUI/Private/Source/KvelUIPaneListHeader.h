#pragma once
// The column header of list and tree views: it owns the view's column
// model (titles, widths, minima, stretch, sortable and visible flags, the
// display order, the sort column and direction), shows the visible columns
// through a native header, fits the widths to its own width, keeps its
// columns in the window's settings, and announces every change with
// "lhch".
#include <cstdint>
#include <vector>

#include "KvelUIPane.h"
#include "KvelUIPaneImp.h"
#include "Preferences.h"
#include "Uni16String.h"

namespace KvelUI {

// One item of the native header, as pane and imp exchange it.
struct KvelUIListHeaderItem {
    KvelSys::Core::uni16string text;
    int32_t width = 0;
    int32_t minimumWidth = 10;
    bool sortable = true;
    // 1 the normal order, 0 inverted.
    int32_t direction = 1;
};

// The payload of "lhch" (through a BroadcastSingleParameter holding a
// pointer to it): 0 sizes or visibility, 1 the sort column, 2 the sort
// direction changed.
struct ListHeaderParameter {
    int32_t kind = 0;
};

// Indices are the items of the native control, the header's visible
// indices; out-of-range items raise std::out_of_range.
class KvelUIPaneListHeaderImp : public virtual KvelUIPaneImp {
public:
    explicit KvelUIPaneListHeaderImp(KvelUIPane* pane) : KvelUIPaneImp(pane) {}
    virtual bool Create(KvelUIPane* parent, const KvelUIRect& frame) = 0;
    virtual void RemoveAllItems() = 0;
    virtual void InsertItem(int32_t index, const KvelUIListHeaderItem& item) = 0;
    virtual void RemoveItem(int32_t index) = 0;
    // -1: none.
    virtual void SetSortItem(int32_t index) = 0;
    virtual void SetItem(int32_t index, const KvelUIListHeaderItem& item) = 0;
    virtual int32_t GetSortItem() = 0;
    virtual KvelUIListHeaderItem GetItem(int32_t index) = 0;
    virtual int32_t GetTitleWidth(int32_t index) = 0;
    virtual void PointerPressed(const KvelUIPointerRecord& record) {}
    virtual void PointerMoved(const KvelUIPointerRecord& record) {}
};

class KvelUIPaneListHeader : public KvelUIPane {
public:
    KvelUIPaneListHeader(KvelUIPane* parent, uint32_t id, KvelUIDescription description);
    ~KvelUIPaneListHeader() override;

    uint32_t GetKind() override;
    void RestoreSettings() override;
    void SaveSettings() override;
    void GetMinimumSize(int32_t& width, int32_t& height) override;
    void LayoutChildren() override;
    void MouseButton(const KvelUIPointerRecord& record) override;
    void MouseMoved(const KvelUIPointerRecord& record) override;

    int32_t AddColumn(int32_t index, const KvelSys::Core::uni16string& title, int32_t width);
    void RemoveAllColumns();
    int32_t GetColumnCount() const { return int32_t(fColumns.size()); }
    KvelSys::Core::uni16string GetColumnTitle(int32_t column) const;
    void SetColumnTitle(int32_t column, const KvelSys::Core::uni16string& title);
    int32_t GetColumnWidth(int32_t column);
    void SetColumnWidth(int32_t column, int32_t width);
    int32_t GetColumnMinimumWidth(int32_t column) const;
    int32_t GetContentMinimumWidth(int32_t column) const;
    void SetColumnMinimumWidth(int32_t column, int32_t width);
    void SetContentMinimumWidth(int32_t column, int32_t width);
    // Out of range raises std::out_of_range.
    void SetColumnStretch(int32_t column, int32_t stretch);
    bool IsColumnSortable(int32_t column) const;
    void SetColumnSortable(int32_t column, bool sortable);
    bool IsColumnVisible(int32_t column) const;
    void SetColumnVisible(int32_t column, bool visible);
    int32_t GetColumnAtPosition(int32_t position) const;
    int32_t GetColumnPosition(int32_t column) const;
    int32_t GetVisibleIndex(int32_t column) const;
    // position counts the positions before the move (0..count).
    void MoveColumn(int32_t column, int32_t position);
    int32_t GetSortColumn();
    void SetSortColumn(int32_t column);
    bool IsSortAscending();
    bool IsSortInverted() { return !IsSortAscending(); }
    void SetSortAscending(bool ascending);
    void SetSortInverted(bool inverted) { SetSortAscending(!inverted); }
    int32_t GetColumnTitleWidth(int32_t column);
    void SetFitColumns(bool fit) { fFitColumns = fit; }
    bool IsFitColumns() const { return fFitColumns; }
    // The sum of the visible columns' widths.
    int64_t GetTotalWidth();
    void WriteColumnState(const KvelSys::PreferencesGroupRef& group);
    void ReadColumnState(const KvelSys::PreferencesGroupRef& group);

    // The user changed the native header; the imp already did the change.
    void SortDirectionChangedByUser() { BroadcastChange(2); }
    void SortColumnChangedByUser() { BroadcastChange(1); }
    void SizesChangedByUser() { BroadcastChange(0); }

private:
    struct Column {
        KvelSys::Core::uni16string title;
        int32_t minimumWidth = 10;
        int32_t contentMinimumWidth = 10;
        int32_t stretch = 1;
        bool sortable = true;
        bool visible = true;
    };
    bool IsColumn(int32_t column) const { return column >= 0 && column < GetColumnCount(); }
    void AddDescribedColumns(KvelUIDescription description);
    int32_t EffectiveMinimum(int32_t column) const;
    void BroadcastChange(int32_t kind);
    void MinimumChanged(int32_t column);
    void FitColumns();

    std::vector<Column> fColumns;
    std::vector<int32_t> fOrder;
    bool fFitColumns = false;
    KvelUIPaneListHeaderImp* fHeaderImp = nullptr;
};

}  // namespace KvelUI
