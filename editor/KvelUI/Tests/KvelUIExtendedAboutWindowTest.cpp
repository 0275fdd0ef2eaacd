// The about window: its title, its tabs and the version line that
// alternates between the version and the build code.
#include <gtest/gtest.h>

#include <memory>

#include "ApplicationFolders.h"
#include "KvelUIApplication.h"
#include "KvelUIExtendedAboutWindow.h"
#include "KvelUIPaneContaining.h"
#include "KvelUIPaneTabs.h"
#include "KvelUIPaneTestSupport.h"
#include "KvelUITestSupport.h"
#include "Uni16Conversions.h"

using KvelSys::Core::FourCharCode;
using KvelSys::Core::uni16string;

namespace {

// A derived about window whose version line is a plain pane.
class AboutTestWindow : public KvelUI::KvelUIExtendedAboutWindow {
public:
    AboutTestWindow() {
        KvelUI::KvelUIPaneContaining* page = AddTab(u"Version");
        fVersion = new KvelUI::KvelUIPaneContaining(page, KvelUI::MakeRect(0, 0, 20, 100));
        SetVersionPane(fVersion);
    }
    uni16string VersionLine() {
        uni16string text;
        fVersion->GetText(text);
        return text;
    }
    void ClickVersion() {
        KvelUI::KvelUIPane::BroadcastClickActionParameters click(KvelUI::KvelUIClickRecord{});
        fVersion->BroadcastMessage(FourCharCode("pclc"), &click);
    }
    KvelUI::KvelUIPane* fVersion = nullptr;
};

}  // namespace

TEST(KvelUIExtendedAboutWindowTest, TheVersionLineAlternatesWithTheBuildCode) {
    kveluitest::InstallTestFactory();
    AboutTestWindow about;
    EXPECT_EQ(about.GetFlags(), 0x10102u);
    EXPECT_EQ(about.GetClassTag(), FourCharCode("abou"));
    // Without a table the key stays, its application placeholder replaced.
    EXPECT_EQ(about.GetTitle(), u"abou/wind/ABOUT " + KvelSys::GetApplicationName());
    EXPECT_EQ(about.GetTabs()->GetPageCount(), 1);
    about.ClickVersion();
    EXPECT_EQ(about.VersionLine(), AnsiStringToUni16(KvelSys::GetVersionString()));
    about.ClickVersion();
    EXPECT_EQ(about.VersionLine(), AnsiStringToUni16(KvelSys::GetBuildCode()));
    about.ClickVersion();
    EXPECT_EQ(about.VersionLine(), AnsiStringToUni16(KvelSys::GetVersionString()));
}
