// The desktop: snapping while dragging, stacked tool windows, F8 and the
// palettes, and the window menu.
#include <gtest/gtest.h>

#include <memory>

#include "ApplicationFolders.h"
#include "KvelUIDesktop.h"
#include "KvelUIEvent.h"
#include "KvelUIMenu.h"
#include "KvelUIPaneTestSupport.h"
#include "KvelUITestSupport.h"
#include "KvelUIWindow.h"

using KvelSys::Core::FourCharCode;
using KvelUI::KvelUIDesktop;
using KvelUI::KvelUIWindow;
using KvelUI::MakeRect;
using kveluitest::MakeTestWindow;

namespace {

// Gives each test a desktop of its own acquire and release pair, and a Drag helper that replays
// the messages of a window move.
class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The factory goes in first, so it is already in place when the desktop is acquired.
        kveluitest::InstallTestFactory();
        desktop = KvelUI::AcquireDesktop();
    }
    void TearDown() override { KvelUI::ReleaseDesktop(); }

    // A drag of the window by (dh, dv) as the platform reports it; where
    // the window lands.
    KvelUI::KvelUIRect Drag(KvelUIWindow& window, int32_t dh, int32_t dv) {
        const KvelUI::KvelUIRect start = window.GetFrameRect();
        KvelUI::BroadcastMoveWindowParameters begin(&window, start);
        window.BroadcastMessage(FourCharCode("mwis"), &begin);
        // This frame is only a proposal: start moved by dh and dv, with the size unchanged.
        // Handlers of the next message may change fFrame in place, which is how snapping takes
        // effect.
        KvelUI::BroadcastMoveWindowParameters moving(
            &window, MakeRect(start.top + dv, start.left + dh, start.bottom + dv, start.right + dh));
        window.BroadcastMessage(FourCharCode("mwim"), &moving);
        // Applies the frame as the handlers left it, not the one proposed, and reports the change
        // before the end message goes out. The returned frame is therefore the snapped one.
        window.SetFrameRect(moving.fFrame);
        window.FrameChanged();
        window.BroadcastMessage(FourCharCode("mwie"), &moving);
        return moving.fFrame;
    }

    KvelUIDesktop* desktop = nullptr;
};

}  // namespace

TEST_F(DesktopTest, AWindowDraggedCloseToAnotherLandsOnItsEdgeAndFartherDoesNot) {
    auto fixed = MakeTestWindow(MakeRect(200, 100, 400, 300));
    auto moving = MakeTestWindow(MakeRect(200, 400, 400, 600));
    fixed->Show();
    moving->Show();
    // The moving frame's left edge starts 100 right of the fixed one's
    // right edge (300): 94 brings it to 6 away, 88 to 12.
    EXPECT_EQ(Drag(*moving, -94, 0).left, 300);
    auto again = MakeTestWindow(MakeRect(200, 400, 400, 600));
    again->Show();
    // After its snap this window's left edge is at 300 too. Hiding it leaves the fixed window as
    // the only other visible one in the test.
    moving->Hide();
    EXPECT_EQ(Drag(*again, -88, 0).left, 312);
}

TEST_F(DesktopTest, StackedToolWindowsMoveWithTheUpperOne) {
    auto upper = MakeTestWindow(MakeRect(200, 100, 300, 300), 3);
    upper->Show();
    // Read back from the window instead of reusing the numbers passed in, so that the lower window
    // is placed against the real bottom edge.
    const auto upperFrame = upper->GetFrameRect();
    auto lower = MakeTestWindow(MakeRect(0, 0, 50, 200), 3);
    // Stacked here means that the lower window's top equals the upper one's bottom while they
    // overlap sideways. The 20 pixel shift shows that the left edges need not line up.
    lower->SetFrameRect(MakeRect(upperFrame.bottom, upperFrame.left + 20, upperFrame.bottom + 70, upperFrame.left + 220));
    lower->FrameChanged();
    lower->Show();
    const auto before = lower->GetFrameRect();
    // Only the upper window is dragged; the lower one has to follow by the same 37 right and 41
    // down, keeping its size.
    Drag(*upper, 37, 41);
    EXPECT_EQ(lower->GetFrameRect(), MakeRect(before.top + 41, before.left + 37, before.bottom + 41, before.right + 37));
}

TEST_F(DesktopTest, F8HidesAndShowsThePalettesAndDeactivationKeepsThemHidden) {
    auto palette = MakeTestWindow(MakeRect(100, 100, 200, 200), KvelUI::kWindowClassPalette | 4);
    palette->Show();
    // Key code 119 is F8, 0x77 among the Windows virtual keys.
    KvelUI::KvelUIKeyboardEvent f8(FourCharCode("keyd"), 119, 0, 0, u"");
    desktop->HandleEvent(f8);
    EXPECT_TRUE(f8.IsHandled());
    EXPECT_FALSE(palette->IsVisible());
    // This hide and show pair, both with false, must not undo the hiding done by the key. The
    // palette comes back with the next F8.
    desktop->HidePalettes(false);
    desktop->ShowPalettes(false);
    EXPECT_FALSE(palette->IsVisible());
    // A fresh event is needed because the first one is already marked as handled.
    KvelUI::KvelUIKeyboardEvent again(FourCharCode("keyd"), 119, 0, 0, u"");
    desktop->HandleEvent(again);
    EXPECT_TRUE(palette->IsVisible());
    // With Shift held the desktop leaves the key unhandled, so it stays available to other
    // handlers.
    KvelUI::KvelUIKeyboardEvent shifted(FourCharCode("keyd"), 119, KvelUI::kModifierShift, 0, u"");
    desktop->HandleEvent(shifted);
    EXPECT_FALSE(shifted.IsHandled());
}

TEST_F(DesktopTest, TheWindowMenuListsPalettesByTitleASeparatorAndTheFloatingWindows) {
    // The test deletes this bar itself at the end, after its last use of the menu.
    auto* bar = new KvelUI::KvelUIMenuBar(0);
    KvelUI::KvelUIMenuBar::SetCurrentMenuBar(bar);
    // B is created before A, so finding A first in the menu proves sorting by title and not by
    // creation order. Neither palette is shown, yet both must be listed.
    auto b = MakeTestWindow(MakeRect(100, 100, 200, 200), KvelUI::kWindowClassPalette | 4);
    b->SetTitle(u"B");
    auto a = MakeTestWindow(MakeRect(100, 100, 200, 200), KvelUI::kWindowClassPalette | 4);
    a->SetTitle(u"A");
    auto floating = MakeTestWindow(MakeRect(100, 100, 200, 200), KvelUI::kWindowClassFloating);
    floating->SetTitle(u"Float");
    floating->Show();
    desktop->RebuildWindowMenu();
    KvelUI::KvelUIMenu* menu = desktop->GetWindowMenu();
    ASSERT_NE(menu, nullptr);
    // Two palettes, the separator and one floating window.
    ASSERT_EQ(menu->GetItemCount(), 4);
    EXPECT_EQ(menu->GetItem(0)->GetText(), u"A");
    EXPECT_EQ(menu->GetItem(1)->GetText(), u"B");
    EXPECT_NE(dynamic_cast<KvelUI::KvelUIMenuItemSeparator*>(menu->GetItem(2)), nullptr);
    EXPECT_EQ(menu->GetItem(3)->GetText(), u"Float");
    // Choosing a hidden palette shows it.
    EXPECT_TRUE(menu->GetItem(0)->Invoke());
    EXPECT_TRUE(a->IsVisible());
    delete bar;
}
