/*
 * Turns a list model into the rows a list shows: filtered, sorted and perhaps reversed, each
 * holding its sort value and its model index. Rebuild makes the rows, and the other methods
 * translate between rows and model indices, step through them, drop hidden items from a selection
 * or search by text. They work on the rows of the last Rebuild, so a changed model needs a new
 * one. The type-ahead buffer at the end collects typed text.
 */
#include "KvelUIListFrameRows.h"

#include <algorithm>

namespace KvelUI {

KvelUIModel* KvelUIListFrameRows::SubModel(KvelUIModel* item, KvelUICompositeModel* composite, int32_t column) {
    return composite && item ? composite->GetChild(item, column) : item;
}

void KvelUIListFrameRows::Rebuild(KvelUIListModel& model, KvelUICompositeModel* composite,
                                  const KvelUIListFrameColumns& columns, int32_t sortColumn, bool inverted) {
    fRows.clear();
    if (sortColumn < 0) sortColumn = 0;
    auto mapped = [&columns](int32_t column) {
        return column < int32_t(columns.columnMap.size()) ? columns.columnMap[size_t(column)] : column;
    };
    const uint32_t count = model.GetSize();
    fRows.reserve(count);
    for (uint32_t index = 0; index < count; ++index) {
        KvelUIModel* item = model.GetItem(index);
        bool accepted = true;
        // An item must pass each column's filter, and the first refusal ends the loop. Filters sit
        // at the shown column's index but receive the child that the column map names.
        for (size_t column = 0; column < columns.filters.size() && accepted; ++column) {
            KvelUIModelFilter* filter = columns.filters[column];
            if (filter) accepted = filter->Accept(SubModel(item, composite, mapped(int32_t(column))));
        }
        if (accepted) fRows.push_back({SubModel(item, composite, mapped(sortColumn)), int32_t(index)});
    }
    KvelUIModelComparator* comparator =
        sortColumn < int32_t(columns.comparators.size()) ? columns.comparators[size_t(sortColumn)] : nullptr;
    if (comparator) {
        // Stable, so rows with equal values stay in model order; without a comparator all rows do.
        std::stable_sort(fRows.begin(), fRows.end(), [comparator](const KvelUIListFrameRow& a, const KvelUIListFrameRow& b) {
            return comparator->Less(a.sortValue, b.sortValue);
        });
    }
    // Reverses ties as well: equal items 2 and 5 come out as 5, 2.
    if (inverted) std::reverse(fRows.begin(), fRows.end());
}

std::vector<int32_t> KvelUIListFrameRows::GetModelIndices() const {
    std::vector<int32_t> indices;
    indices.reserve(fRows.size());
    for (const KvelUIListFrameRow& row : fRows) indices.push_back(row.modelIndex);
    return indices;
}

int32_t KvelUIListFrameRows::RowOf(int32_t modelIndex) const {
    for (size_t row = 0; row < fRows.size(); ++row)
        if (fRows[row].modelIndex == modelIndex) return int32_t(row);
    return -1;
}

int32_t KvelUIListFrameRows::StepFrom(int32_t row, bool up) const {
    const int32_t count = GetCount();
    if (count == 0) return -1;
    // With no valid current row, moving up starts at the last row and moving down at the first.
    if (row < 0 || row >= count) return up ? count - 1 : 0;
    return up ? std::max(row - 1, 0) : std::min(row + 1, count - 1);
}

void KvelUIListFrameRows::PruneSelection(KvelUIListSelection& selection) const {
    // Indexed by model index and grown as needed: rows for items 4 and 1 give five entries, with 1
    // and 4 true.
    std::vector<bool> shown;
    for (const KvelUIListFrameRow& row : fRows) {
        if (row.modelIndex >= int32_t(shown.size())) shown.resize(size_t(row.modelIndex) + 1, false);
        shown[size_t(row.modelIndex)] = true;
    }
    // Gathered first, so that the selection is not changed while it is being iterated.
    std::vector<int32_t> hidden;
    for (auto it = selection.Begin(); it != selection.End(); ++it)
        if (*it < 0 || *it >= int32_t(shown.size()) || !shown[size_t(*it)]) hidden.push_back(*it);
    selection.BeginChanges();
    for (int32_t index : hidden) selection.SetSelected(index, false);
    selection.EndChanges();
}

// Finds the first row, in ascending order, that does not sort before the text. The rows must be
// sorted consistently with the matcher, and inverted must match the last Rebuild, or the search
// can miss.
int32_t KvelUIListFrameRows::FindText(const KvelSys::Core::uni16string& text, KvelUIModelMatcher& matcher,
                                      bool inverted) const {
    const int32_t count = GetCount();
    if (count == 0) return -1;
    // True while the row's value sorts before the text; a row without a
    // value asks whether the text sorts before nothing.
    auto before = [&](int32_t row) {
        KvelUIModel* value = fRows[size_t(row)].sortValue;
        return value ? matcher.ModelLess(value, text) : matcher.TextLess(text, nullptr);
    };
    // Binary search over the rows in ascending order: from the top in the
    // normal order, from the bottom when the rows are reversed.
    int32_t low = 0, high = count;
    while (low < high) {
        const int32_t middle = low + (high - low) / 2;
        const int32_t row = inverted ? count - 1 - middle : middle;
        if (before(row)) low = middle + 1;
        else high = middle;
    }
    // Every row sorts before the text, so the greatest one is taken: the last row, or row 0 when
    // reversed.
    if (low == count) return inverted ? 0 : count - 1;
    // Turns the ascending position back into a row: position 1 of 5 reversed rows is row 3.
    return inverted ? count - 1 - low : low;
}

const KvelSys::Core::uni16string& KvelUITypeAhead::Type(const KvelSys::Core::uni16string& text, int64_t now) {
    // A pause of exactly 1000 still extends the text; 1001 starts afresh.
    if (!fTyped || now - fLast > 1000) fText.clear();
    fText += text;
    fLast = now;
    fTyped = true;
    return fText;
}

}  // namespace KvelUI
