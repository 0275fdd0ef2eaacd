// The click-and-hold watcher: half a second after Begin, restarted by a
// press on another pane, cancelled, and forgotten with its pane.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "KvelUIClickAndHold.h"
#include "KvelUIPaneContaining.h"
#include "KvelUIPaneTestSupport.h"
#include "KvelUITestSupport.h"
#include "platform/PlatformRunLoop.h"

namespace click_and_hold_test {

using KvelUI::ClickAndHoldHelper;
using KvelUI::MakeRect;

int gHolds = 0;

class CountingImp : public KvelUI::ClickAndHoldHelperImpBase {
public:
    using ClickAndHoldHelperImpBase::ClickAndHoldHelperImpBase;
    void ClickAndHold() override { ++gHolds; }
};

void Pump(int ms) { ovplatform::RunLoop::Current()->RunFor(std::chrono::milliseconds(ms)); }

TEST(ClickAndHoldTest, BeginOnASecondPaneRestartsTheWait) {
    KvelUI::ClickAndHoldHelperImpBase::SetMaker(
        [](ClickAndHoldHelper* owner) -> KvelUI::ClickAndHoldHelperImpBase* { return new CountingImp(owner); });
    kveluitest::InstallTestFactory();
    auto root = kveluitest::MakeTestRoot(MakeRect(0, 0, 300, 400));
    auto* first = new KvelUI::KvelUIPaneContaining(root.get(), MakeRect(10, 20, 50, 80));
    auto* second = new KvelUI::KvelUIPaneContaining(root.get(), MakeRect(100, 120, 150, 180));
    ClickAndHoldHelper& helper = ClickAndHoldHelper::Instance();
    helper.Begin(nullptr, {1, 1});
    EXPECT_EQ(nullptr, helper.GetPane());
    helper.Begin(first, {15, 25});
    EXPECT_EQ(first, helper.GetPane());
    EXPECT_EQ(5, helper.GetPoint().v);
    EXPECT_EQ(5, helper.GetPoint().h);
    Pump(300);
    helper.Begin(second, {110, 130});
    EXPECT_EQ(10, helper.GetPoint().v);
    Pump(350);  // 0.65 s after the first press, 0.35 s after the second
    EXPECT_EQ(0, gHolds);
    Pump(600);
    EXPECT_EQ(1, gHolds);
    EXPECT_FALSE(helper.IsRunning());
    // Cancelled before the delay: nothing.
    helper.Begin(first, {15, 25});
    helper.Cancel();
    EXPECT_EQ(nullptr, helper.GetPane());
    Pump(700);
    EXPECT_EQ(1, gHolds);
    // A pane destroyed while pressed stops the wait.
    helper.Begin(second, {110, 130});
    delete second;
    EXPECT_EQ(nullptr, helper.GetPane());
    EXPECT_FALSE(helper.IsRunning());
}

}  // namespace click_and_hold_test
