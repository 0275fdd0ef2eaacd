// The scroll-bar area holds the controls placed in it like any containing
// pane.
#include <gtest/gtest.h>

#include "KvelUIPaneContaining.h"
#include "KvelUIPaneScrollBarArea.h"
#include "KvelUIPaneTestSupport.h"
#include "KvelUITestSupport.h"

// Passing the area as parent to the constructor is all it takes to place a control: the control
// becomes its first child, with no separate call to add it. The area in turn finds its window
// through the content pane it was made in.
TEST(KvelUIPaneScrollBarAreaTest, HoldsItsControls) {
    kveluitest::InstallTestFactory();
    auto window = kveluitest::MakeTestWindow(KvelUI::MakeRect(0, 0, 100, 300));
    auto* area = new KvelUI::KvelUIPaneScrollBarArea(window->GetContentPane(), 0, nullptr);
    area->SetFrame(KvelUI::MakeRect(80, 0, 100, 120));
    auto* zoom = new KvelUI::KvelUIPaneContaining(area, KvelUI::MakeRect(2, 2, 18, 60));
    EXPECT_EQ(zoom->GetParent(), area);
    EXPECT_EQ(area->GetChild(0), zoom);
    EXPECT_EQ(area->GetWindow(), window.get());
}
