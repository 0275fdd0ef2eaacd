/*
 * Places one pane inside a margin and tells the surrounding layout how much room it needs. Sizes
 * flow outwards, from the pane through the two policies and the margin to the caller, and the
 * frame comes back inwards through SetFrame. Hidden, the layout reports zero sizes and leaves the
 * pane's frame alone.
 */
#include "KvelUIPaneLayout.h"

#include <algorithm>

#include "KvelUIPane.h"

namespace KvelUI {

KvelUIPaneLayout::KvelUIPaneLayout(KvelUIPane* pane, int32_t horizontalPolicy, int32_t verticalPolicy)
    : KvelUIContainingLayout(0, 5), fPane(pane) {
    SetSizePolicy(horizontalPolicy, verticalPolicy);
}

void KvelUIPaneLayout::ShowPaneAsLayout() {
    if (!fPane) return;
    if (fShown)
        fPane->Show();
    else
        fPane->Hide();
}

// The pane being replaced keeps its visibility; only the new one is brought in line with fShown.
void KvelUIPaneLayout::SetPane(KvelUIPane* pane) {
    if (pane == fPane) return;
    fPane = pane;
    ShowPaneAsLayout();
}

void KvelUIPaneLayout::SetShown(bool on) {
    if (on == fShown) return;
    fShown = on;
    ShowPaneAsLayout();
}

void KvelUIPaneLayout::GetMinimumSize(int32_t& width, int32_t& height) {
    width = height = 0;
    if (!fShown || !fPane) return;
    fPane->GetPreferredSize(width, height);
    const KvelUIRect& frame = fPane->GetFrame();
    if (GetHorizontalPolicy() == kSizePolicyCurrent) {
        width = RectWidth(frame);
        // For a pane whose height depends on its width, the kept width decides the height; the
        // vertical policy below may still replace it.
        if (fPane->HasHeightForWidth()) height = fPane->GetHeightForWidth(width);
    } else if (GetHorizontalPolicy() == kSizePolicyNoMinimum) {
        width = 0;
    }
    if (GetVerticalPolicy() == kSizePolicyCurrent)
        height = RectHeight(frame);
    else if (GetVerticalPolicy() == kSizePolicyNoMinimum)
        height = 0;
    width += 2 * GetMargin();
    height += 2 * GetMargin();
}

void KvelUIPaneLayout::GetPreferredSize(int32_t& width, int32_t& height) {
    width = height = 0;
    if (!fShown) return;
    if (fPane) fPane->GetLayoutSize(width, height);
    width += 2 * GetMargin();
    height += 2 * GetMargin();
    int32_t minimumWidth = 0, minimumHeight = 0;
    GetMinimumSize(minimumWidth, minimumHeight);
    width = std::max(width, minimumWidth);
    height = std::max(height, minimumHeight);
}

void KvelUIPaneLayout::SetFrame(int32_t x, int32_t y, int32_t width, int32_t height) {
    if (!fShown || !fPane) return;
    const int32_t margin = GetMargin();
    KvelUIRect frame = MakeRect(y, x, y + height, x + width);
    // A margin that does not fit is dropped for that direction. With margin 5 and width 8,
    // insetting would put the right edge at x + 3, before the left one at x + 5.
    if (width >= 2 * margin) {
        frame.left += margin;
        frame.right -= margin;
    }
    if (height >= 2 * margin) {
        frame.top += margin;
        frame.bottom -= margin;
    }
    fPane->SetFrame(frame);
}

bool KvelUIPaneLayout::HasHeightForWidth() { return fShown && fPane && fPane->HasHeightForWidth(); }

int32_t KvelUIPaneLayout::GetHeightForWidth(int32_t width) { return fPane ? fPane->HeightForWidthOrNone(width) : -1; }

}  // namespace KvelUI
