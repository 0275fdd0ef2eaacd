#pragma once
// A bar of a palette or a document view: a horizontal divider line along
// its top above one row of items.
#include <cstdint>

#include "KvelUIPaneContaining.h"

namespace KvelUI {

class KvelUIBoxLayout;
class KvelUILayout;
class KvelUIPaneDivider;

class KvelUIPaneGradientBar : public KvelUIPaneContaining {
public:
    explicit KvelUIPaneGradientBar(KvelUIPane* parent);

    // Into the item row, then the bar is laid out again.
    void AddLayout(KvelUILayout* layout, int32_t weight);
    void AddPane(KvelUIPane* pane, int32_t weight, int32_t horizontalPolicy, int32_t verticalPolicy);

    KvelUIPaneDivider* GetDivider() const { return fDivider; }
    KvelUIBoxLayout* GetItemRow() const { return fItemRow; }

private:
    KvelUIPaneDivider* fDivider = nullptr;
    KvelUIBoxLayout* fItemRow = nullptr;  // owned by the bar's layout
};

}  // namespace KvelUI
