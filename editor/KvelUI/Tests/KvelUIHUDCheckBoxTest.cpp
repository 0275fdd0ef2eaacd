// The HUD check box: its label overlapping the check box, its size, its
// value and the check box's messages passed on.
#include <gtest/gtest.h>

#include <vector>

#include "KvelUIHUDCheckBox.h"
#include "KvelUIPaneCheckBox.h"
#include "KvelUIPaneStaticTextLightweight.h"
#include "KvelUIPaneTestSupport.h"
#include "KvelUITestSupport.h"
#include "Listener.h"

using KvelSys::Core::FourCharCode;

namespace {

class HUDHeard : public KvelSys::Listener {
public:
    bool ListenToMessage(KvelSys::Broadcaster* sender, uint32_t code, KvelSys::BroadcastParameter*) override {
        fSenders.push_back(sender);
        fCodes.push_back(code);
        return true;
    }
    std::vector<KvelSys::Broadcaster*> fSenders;
    std::vector<uint32_t> fCodes;
};

}  // namespace

TEST(KvelUIHUDCheckBoxTest, TheLabelOverlapsTheCheckBoxAndItsMessagesArePassedOn) {
    kveluitest::InstallTestFactory();
    auto window = kveluitest::MakeTestWindow(KvelUI::MakeRect(0, 0, 100, 300));
    auto* hud = new KvelUI::HUDCheckBox(window->GetContentPane(), 0, u"");
    int32_t checkWidth = 0, checkHeight = 0, labelWidth = 0, labelHeight = 0;
    hud->GetCheckBox()->GetPreferredSize(checkWidth, checkHeight);
    hud->GetLabel()->GetPreferredSize(labelWidth, labelHeight);
    ASSERT_GT(checkWidth, 2);
    int32_t width = 0, height = 0;
    hud->GetMinimumSize(width, height);
    // Empty text: the check box less 2 pixels plus the label's empty width.
    EXPECT_EQ(width, checkWidth - 2 + labelWidth);
    EXPECT_EQ(height, std::max(checkHeight, labelHeight));
    EXPECT_EQ(hud->GetLabel()->GetPaneState() & 0x81u, 0x81u);

    hud->SetText(u"Overprint");
    KvelSys::Core::uni16string text;
    hud->GetText(text);
    EXPECT_EQ(text, u"Overprint");
    hud->SetFrame(KvelUI::MakeRect(10, 10, 40, 150));
    EXPECT_EQ(hud->GetCheckBox()->GetFrame(), KvelUI::MakeRect(0, 0, checkHeight, 140));
    EXPECT_EQ(hud->GetLabel()->GetFrame(), KvelUI::MakeRect(1, checkWidth - 2, checkHeight, 140));
    // The HUD check box has no window of its own: its check box's window
    // lies in the content's, where the HUD check box stands, also after it
    // moves.
    KvelUI::KvelUIRect native;
    hud->GetCheckBox()->GetNativeFrame(native);
    EXPECT_EQ(native, KvelUI::MakeRect(10, 10, 10 + checkHeight, 150));
    hud->SetFrame(KvelUI::MakeRect(210, 30, 240, 170));
    hud->GetCheckBox()->GetNativeFrame(native);
    EXPECT_EQ(native, KvelUI::MakeRect(210, 30, 210 + checkHeight, 170));

    hud->SetValue(1);
    EXPECT_EQ(hud->GetValue(), 1);
    HUDHeard heard;
    hud->AddListener(&heard);
    hud->GetCheckBox()->HitAction(KvelUI::KvelUIHitRecord{});
    ASSERT_FALSE(heard.fCodes.empty());
    EXPECT_EQ(heard.fSenders[0], static_cast<KvelSys::Broadcaster*>(hud));
    EXPECT_EQ(heard.fCodes, (std::vector<uint32_t>{FourCharCode("pvlu"), FourCharCode("pval")}));
}
