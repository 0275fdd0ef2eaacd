#pragma once
// The press and arrow-key rules of list and tree views on Windows: a plain
// press selects one row, Control toggles, Shift selects the range from the
// anchor, Control+Shift adds that range, and Shift with the arrow keys
// extends the range. Only the Control and Shift bits count for presses.
#include <algorithm>

#include "KvelUIEvent.h"
#include "KvelUISelection.h"
#include "KvelUISelector.h"

namespace KvelUI {

template <class Imp, class Selection>
class KvelUISelectorRulesOf : public Imp {
public:
    using Rows = typename Imp::Rows;
    using Row = typename Rows::value_type;
    explicit KvelUISelectorRulesOf(Selection* selection) : fSelection(selection) {}

    bool ClickRow(const Rows& rows, int32_t row, const KvelUIPanePointerRecord& event) override {
        if (!fSelection || row < -1 || row >= int32_t(rows.size())) return false;
        fSelection->BeginChanges();
        if (row == -1) {
            fSelection->DeselectAll();
        } else {
            const Row& clicked = rows[size_t(row)];
            const uint32_t modifiers = event.modifiers & (kModifierControl | kModifierShift);
            if (modifiers & kModifierShift) {
                // Read first: clearing the selection clears the anchor.
                const Row anchor = fSelection->GetAnchor();
                if (!(modifiers & kModifierControl)) fSelection->DeselectAll();
                SelectRange(rows, row, anchor);
            } else if (modifiers == kModifierControl) {
                fSelection->SetSelected(clicked, !fSelection->IsSelected(clicked));
            } else if (!fSelection->IsSelected(clicked)) {
                // A press on a selected row keeps a multiple selection for
                // dragging.
                fSelection->DeselectAll();
                fSelection->SetSelected(clicked, true);
            }
            fSelection->SetLastSelected(clicked);
        }
        fSelection->EndChanges();
        return true;
    }

protected:
    // The rows from the anchor to the row (either way) are added; without
    // the anchor among the rows only the row is. The anchor stays.
    void SelectRange(const Rows& rows, int32_t row, const Row& anchor) {
        const auto found = std::find(rows.begin(), rows.end(), anchor);
        if (found == rows.end()) {
            fSelection->SetSelected(rows[size_t(row)], true);
            return;
        }
        const int32_t from = int32_t(found - rows.begin());
        for (int32_t index = std::min(from, row); index <= std::max(from, row); ++index)
            fSelection->SetSelected(rows[size_t(index)], true);
        fSelection->SetAnchor(anchor);
    }
    // Exactly Shift extends from the anchor, no modifier selects the row
    // alone; anything else is not ours.
    bool MoveTo(const Rows& rows, int32_t row, uint32_t modifiers) {
        if (modifiers != 0 && modifiers != kModifierShift) return false;
        fSelection->BeginChanges();
        const Row anchor = fSelection->GetAnchor();
        fSelection->DeselectAll();
        if (modifiers == kModifierShift) SelectRange(rows, row, anchor);
        else fSelection->SetSelected(rows[size_t(row)], true);
        fSelection->SetLastSelected(rows[size_t(row)]);
        fSelection->EndChanges();
        return true;
    }
    bool Reaches(const Rows& rows, int32_t row) const { return fSelection && row >= 0 && row < int32_t(rows.size()); }

    Selection* fSelection;
};

class KvelUIListSelectorRules : public KvelUISelectorRulesOf<KvelUIPlatformListSelectorImp, KvelUIListSelection> {
public:
    using KvelUISelectorRulesOf::KvelUISelectorRulesOf;
    bool KeyToRow(const Rows& rows, int32_t row, const KvelUIKeyboardEvent& event) override {
        return Reaches(rows, row) && MoveTo(rows, row, event.GetModifiers() & ~kModifierSpace);
    }
};

class KvelUITreeSelectorRules : public KvelUISelectorRulesOf<KvelUIPlatformTreeSelectorImp, KvelUITreeSelection> {
public:
    using KvelUISelectorRulesOf::KvelUISelectorRulesOf;
    bool KeyToRow(const Rows& rows, int32_t row, const KvelUIKeyboardEvent& event) override {
        if (!Reaches(rows, row)) return false;
        const uint32_t modifiers = event.GetModifiers() & ~kModifierSpace;
        switch (event.GetKeyCode()) {
            case 37:  // Left: to the parent row, only from a single selection
                return fSelection->GetCount() == 1 && MoveTo(rows, row, 0);
            case 38:
            case 40:
                return MoveTo(rows, row, modifiers);
            default:
                return false;
        }
    }
};

}  // namespace KvelUI
