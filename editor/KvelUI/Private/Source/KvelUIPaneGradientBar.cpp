/*
 * Builds the bar as a column layout with the divider first and a row for items below it, and
 * installs that column on the pane. Later additions go into the inner row, never the column, so
 * the divider stays on top.
 */
#include "KvelUIPaneGradientBar.h"

#include "KvelUIBoxLayout.h"
#include "KvelUIPaneDivider.h"

namespace KvelUI {

KvelUIPaneGradientBar::KvelUIPaneGradientBar(KvelUIPane* parent) : KvelUIPaneContaining(parent, KvelUIRect()) {
    fDivider = new KvelUIPaneDivider(this, 0, KvelUIPaneDivider::kHorizontal);
    auto* column = new KvelUIBoxLayout(1, 0, 0);
    column->AddPane(fDivider, 0, 0, 1);
    fItemRow = new KvelUIBoxLayout(0, 0, 0);
    column->AddLayout(fItemRow, 0);
    SetLayout(column);
}

void KvelUIPaneGradientBar::AddLayout(KvelUILayout* layout, int32_t weight) {
    fItemRow->AddLayout(layout, weight);
    Layout();
}

void KvelUIPaneGradientBar::AddPane(KvelUIPane* pane, int32_t weight, int32_t horizontalPolicy,
                                    int32_t verticalPolicy) {
    fItemRow->AddPane(pane, weight, horizontalPolicy, verticalPolicy);
    Layout();
}

}  // namespace KvelUI
