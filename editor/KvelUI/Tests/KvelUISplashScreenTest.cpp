// The splash screen's closing: the later of its minimum time and the end of
// start-up closes it, once; and the floating window that the desktop hears.
#include <gtest/gtest.h>

#include "KvelUIApplication.h"
#include "KvelUIDesktop.h"
#include "KvelUIPaneWindowPane.h"
#include "KvelUIFloatingWindow.h"
#include "KvelUISplashScreenWindow.h"
#include "KvelUITestSupport.h"
#include "KvelUIWindow.h"

using KvelUI::KvelUISplashScreenWindow;
using KvelUI::KvelUIWindow;

namespace {

// The application's imp comes from the test factory only when that is
// installed before the application is made.
struct SplashFactoryFirst {
    SplashFactoryFirst() { kveluitest::InstallTestFactory(); }
};

class SplashScreenTest : public ::testing::Test {
protected:
    int RunQueued() { return kveluitest::ImpOf(fApplication).RunQueued(); }
    SplashFactoryFirst fFactory;
    KvelUI::KvelUIApplication fApplication;
};

}  // namespace

TEST_F(SplashScreenTest, StartupEndingFirstLeavesTheTimerToClose) {
    auto* splash = new KvelUISplashScreenWindow(0x73706c61 /* spla */, nullptr);
    EXPECT_EQ(splash->GetFlags(), 0x309u);
    EXPECT_EQ(splash->GetThemeKind(), 3);
    splash->ShowSplash();
    EXPECT_TRUE(splash->IsVisible());
    EXPECT_EQ(splash->GetPendingCount(), 2);
    splash->StartupFinished();
    EXPECT_FALSE(splash->IsClosing());
    // The minimum time's end.
    splash->CountDown();
    EXPECT_TRUE(splash->IsClosing());
    EXPECT_FALSE(splash->IsVisible());
    EXPECT_EQ(RunQueued(), 1);
    EXPECT_FALSE(KvelUIWindow::IsLiveWindow(splash));
}

TEST_F(SplashScreenTest, AStartupFinishedTwiceClosesOnce) {
    auto* splash = new KvelUISplashScreenWindow(0x73706c61, nullptr);
    splash->ShowSplash();
    // The minimum time passes first; start-up is then reported twice.
    splash->CountDown();
    EXPECT_FALSE(splash->IsClosing());
    splash->StartupFinished();
    EXPECT_TRUE(splash->IsClosing());
    splash->StartupFinished();
    EXPECT_EQ(splash->GetPendingCount(), 0);
    EXPECT_EQ(RunQueued(), 1);
    EXPECT_FALSE(KvelUIWindow::IsLiveWindow(splash));
}

TEST_F(SplashScreenTest, ASplashWithoutAPictureHasAnEmptyContentMinimum) {
    KvelUISplashScreenWindow splash(0x73706c61, nullptr);
    int32_t width = -1, height = -1;
    splash.GetContentPane()->GetMinimumSize(width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
}

TEST_F(SplashScreenTest, TheDesktopListensToFloatingWindows) {
    KvelUI::KvelUIFloatingWindow floating(KvelUI::kWindowClassFloating, 0x666c6f61 /* floa */, nullptr);
    ASSERT_NE(KvelUI::GetDesktop(), nullptr);
    EXPECT_TRUE(floating.HasListener(KvelUI::GetDesktop()));
}
