#pragma once
// The leaf of the layouts that places one pane (not owned: the container
// that owns the layout owns the pane as its child). Hidden, it hides its
// pane and takes no room.
#include "KvelUILayout.h"

namespace KvelUI {

class KvelUIPane;

class KvelUIPaneLayout : public KvelUIContainingLayout {
public:
    // Policies: 2 the pane's present size in that direction, 3 nothing,
    // anything else its preferred size.
    KvelUIPaneLayout(KvelUIPane* pane, int32_t horizontalPolicy, int32_t verticalPolicy);

    void SetFrame(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void GetMinimumSize(int32_t& width, int32_t& height) override;
    void GetPreferredSize(int32_t& width, int32_t& height) override;
    bool HasHeightForWidth() override;
    int32_t GetHeightForWidth(int32_t width) override;

    void SetPane(KvelUIPane* pane);
    KvelUIPane* GetPane() const { return fPane; }
    void SetShown(bool on);
    bool IsShown() const { return fShown; }

private:
    // The pane shown or hidden as the layout is.
    void ShowPaneAsLayout();

    KvelUIPane* fPane;
    bool fShown = true;
};

}  // namespace KvelUI
