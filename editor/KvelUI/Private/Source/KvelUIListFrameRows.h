#pragma once
// The rows a list frame shows: the model's items that every column filter
// accepts, stably sorted by the sort column's comparator and reversed for
// the inverted order; with the row lookups of the keys, pruning of the
// selection and the type-ahead search over the sorted rows.
#include <cstdint>
#include <vector>

#include "KvelUIListModel.h"
#include "KvelUIModel.h"
#include "KvelUISelection.h"
#include "Uni16String.h"

namespace KvelUI {

struct KvelUIListFrameRow {
    // The item's sub-model for the sort column; may be null.
    KvelUIModel* sortValue = nullptr;
    int32_t modelIndex = 0;
};

// What the rows are built from, per column by column number.
struct KvelUIListFrameColumns {
    std::vector<KvelUIModelFilter*> filters;
    std::vector<KvelUIModelComparator*> comparators;
    std::vector<int32_t> columnMap;
};

class KvelUIListFrameRows {
public:
    // The composite model may be null (every column shows the item).
    void Rebuild(KvelUIListModel& model, KvelUICompositeModel* composite, const KvelUIListFrameColumns& columns,
                 int32_t sortColumn, bool inverted);
    void Clear() { fRows.clear(); }
    bool IsEmpty() const { return fRows.empty(); }
    int32_t GetCount() const { return int32_t(fRows.size()); }
    const KvelUIListFrameRow& At(int32_t row) const { return fRows.at(size_t(row)); }
    // The model indices in display order.
    std::vector<int32_t> GetModelIndices() const;
    // The row showing the model index, -1 for none.
    int32_t RowOf(int32_t modelIndex) const;
    // Where Up or Down from the row of the current item leads: from no row
    // Up goes to the last and Down to the first; neither passes the ends.
    // -1 without rows.
    int32_t StepFrom(int32_t row, bool up) const;
    // Deselects every selected index that no row shows, in one batch.
    void PruneSelection(KvelUIListSelection& selection) const;
    // The row a typed text leads to by the matcher over the sorted rows;
    // -1 without rows.
    int32_t FindText(const KvelSys::Core::uni16string& text, KvelUIModelMatcher& matcher, bool inverted) const;

    // The sub-model of an item for a column (the item itself without a
    // composite model).
    static KvelUIModel* SubModel(KvelUIModel* item, KvelUICompositeModel* composite, int32_t column);

private:
    std::vector<KvelUIListFrameRow> fRows;
};

// Typed keys gather into one search text while they come within 1000 ms
// of each other; a longer pause starts a new one.
class KvelUITypeAhead {
public:
    // Adds the text typed at the time (milliseconds) and returns the whole
    // search text.
    const KvelSys::Core::uni16string& Type(const KvelSys::Core::uni16string& text, int64_t now);
    const KvelSys::Core::uni16string& GetText() const { return fText; }

private:
    KvelSys::Core::uni16string fText;
    int64_t fLast = 0;
    bool fTyped = false;
};

}  // namespace KvelUI
