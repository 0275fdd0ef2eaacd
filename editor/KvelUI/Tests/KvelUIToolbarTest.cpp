// Toolbars: items, their settings in the user preferences, button
// identifiers, and the command and status roads of buttons.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ApplicationFolders.h"
#include "KvelUIApplication.h"
#include "KvelUICommander.h"
#include "KvelUIMenu.h"
#include "KvelUITestSupport.h"
#include "KvelUIToolbar.h"
#include "KvelUIToolbarTestSupport.h"
#include "KvelUIWindow.h"
#include "OvMemoryPreferences.h"
#include "Preferences.h"

using KvelSys::Core::FourCharCode;
using KvelUI::KvelUIToolbar;
using KvelUI::MakeRect;

namespace toolbar_test {

std::string ToolbarCode(uint32_t code) {
    std::string text(4, ' ');
    for (int i = 0; i < 4; ++i) text[static_cast<size_t>(i)] = static_cast<char>(code >> (24 - 8 * i));
    return text;
}

// Takes every command.
class ToolbarCommander : public KvelUI::KvelUICommander {
public:
    bool HandleCommand(uint32_t command) override {
        fCommands.push_back(ToolbarCode(command));
        return true;
    }
    std::vector<std::string> fCommands;
};

// Answers the status of "save" and takes the update of "mine".
class ToolbarStatusWindow : public KvelUI::KvelUIWindow {
public:
    ToolbarStatusWindow() : KvelUIWindow(0, FourCharCode("test"), nullptr) {}
    bool UpdateCommandStatus(KvelUI::KvelUIMenuItem& item) override {
        if (item.GetCommand() != FourCharCode("save")) return false;
        item.Enable();
        return true;
    }
    void HandleEvent(KvelUI::KvelUIEvent& event) override {
        if (event.GetCode() == FourCharCode("utbi")) {
            auto& update = static_cast<KvelUI::KvelUIToolbarItemUpdateEvent&>(event);
            if (update.GetItem()->GetIdentifier() == FourCharCode("mine") && update.GetWindow() == this) {
                update.GetItem()->SetEnabled(false);
                event.SetHandled();
                return;
            }
        }
        KvelUIWindow::HandleEvent(event);
    }
};

class ToolbarTest : public ::testing::Test {
protected:
    void SetUp() override {
        kveluitest::InstallTestFactory();
        KvelSys::RegisterUserPreferences(new ovtest::MemoryPreferences);
        fApplication = std::make_unique<KvelUI::KvelUIApplication>();
    }
    void TearDown() override {
        fApplication.reset();
        KvelSys::RegisterUserPreferences(nullptr);
    }
    KvelSys::PreferencesGroupRef Stored(const char* name) {
        return KvelSys::GetUserPreferences()->GetOrCreateGroup("Toolbars")->GetOrCreateGroup(name)->GetOrCreateGroup(
            "Toolbar");
    }
    std::unique_ptr<KvelUI::KvelUIApplication> fApplication;
};

TEST_F(ToolbarTest, SettingsRoundTripThroughThePreferences) {
    KvelUIToolbar toolbar(FourCharCode("main"));
    auto& imp = *static_cast<kveluitest::MemoryToolbarImp*>(toolbar.GetImp());
    toolbar.SetDefaultItems({FourCharCode("open"), FourCharCode("divi"), FourCharCode("save")});
    EXPECT_EQ(toolbar.GetItems(), imp.fDefaults);
    imp.fStyle = KvelUIToolbar::kIconOnly;
    imp.fSize = KvelUIToolbar::kSmallSize;
    toolbar.SaveSettings();
    {
        // Saving again replaces this group: no reference outlives it.
        KvelSys::PreferencesGroupRef group = Stored("main");
        EXPECT_EQ(group->GetText("Style"), "IconOnly");
        EXPECT_EQ(group->GetText("Size"), "Small");
        EXPECT_EQ(group->GetGroup("Index=2")->GetInteger("ID"), static_cast<int32_t>(FourCharCode("save")));
        EXPECT_FALSE(group->GetGroup("Index=3"));
    }

    KvelUIToolbar again(FourCharCode("main"));
    auto& second = *static_cast<kveluitest::MemoryToolbarImp*>(again.GetImp());
    again.LoadSettings();
    EXPECT_EQ(second.fOrder, imp.fOrder);
    EXPECT_EQ(second.fStyle, KvelUIToolbar::kIconOnly);
    EXPECT_EQ(second.fSize, KvelUIToolbar::kSmallSize);

    // An empty order writes the style and size only, and the old
    // positions go.
    imp.fOrder.clear();
    toolbar.SaveSettings();
    KvelSys::PreferencesGroupRef group = Stored("main");
    EXPECT_EQ(group->GetText("Style"), "IconOnly");
    EXPECT_FALSE(group->GetGroup("Index=0"));
}

TEST_F(ToolbarTest, LoadingStopsAtTheFirstMissingIndexAndReadsUnknownTextsAsDefaults) {
    KvelSys::PreferencesGroupRef group = Stored("edit");
    group->GetOrCreateGroup("Index=0")->SetInteger("ID", static_cast<int32_t>(FourCharCode("cut ")));
    group->GetOrCreateGroup("Index=2")->SetInteger("ID", static_cast<int32_t>(FourCharCode("past")));
    group->SetText("Style", "Sideways");
    group->SetText("Size", "Huge");
    KvelUIToolbar toolbar(FourCharCode("edit"));
    auto& imp = *static_cast<kveluitest::MemoryToolbarImp*>(toolbar.GetImp());
    imp.fStyle = 0;
    imp.fSize = 1;
    toolbar.LoadSettings();
    EXPECT_EQ(imp.fOrder, std::vector<uint32_t>({FourCharCode("cut ")}));
    EXPECT_EQ(imp.fStyle, KvelUIToolbar::kIconAndLabel);
    EXPECT_EQ(imp.fSize, KvelUIToolbar::kNormalSize);
    // A toolbar never saved changes nothing and creates nothing.
    KvelUIToolbar fresh(FourCharCode("none"));
    auto& untouched = *static_cast<kveluitest::MemoryToolbarImp*>(fresh.GetImp());
    untouched.fOrder = {FourCharCode("keep")};
    fresh.LoadSettings();
    EXPECT_EQ(untouched.fOrder, std::vector<uint32_t>({FourCharCode("keep")}));
    EXPECT_FALSE(KvelSys::GetUserPreferences()->GetGroup("Toolbars")->GetGroup("none"));
}

TEST_F(ToolbarTest, ItemsCloneTheirFieldsAndOnlyTogglesPress) {
    KvelUI::KvelUIToolbarIconButton button(FourCharCode("bold"));
    EXPECT_EQ(button.GetKind(), FourCharCode("ticb"));
    EXPECT_EQ(button.GetButtonKind(), 1);
    button.SetPressed(true);
    EXPECT_FALSE(button.IsPressed());
    EXPECT_FALSE(button.IsOn());
    button.SetToggle(true);
    button.SetPressed(true);
    EXPECT_TRUE(button.IsOn());
    button.SetIcon("Bold", "Editor");
    button.SetLabel(u"Bold");
    button.SetCommand(FourCharCode("bold"));
    button.SetDoubleClickCommand(FourCharCode("bol2"));
    std::unique_ptr<KvelUI::KvelUIToolbarItem> copy(button.Clone());
    auto* clone = dynamic_cast<KvelUI::KvelUIToolbarIconButton*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(clone->IsOn());
    EXPECT_EQ(clone->GetIconName(), "Bold");
    EXPECT_EQ(clone->GetIconGroup(), "Editor");
    EXPECT_EQ(clone->GetLabel(), u"Bold");
    EXPECT_EQ(clone->GetDoubleClickCommand(), FourCharCode("bol2"));
    EXPECT_EQ(clone->GetWord(), 1);

    KvelUI::KvelUIToolbarSearchField search(FourCharCode("find"));
    search.SetPlaceholder(u"Search");
    search.SetSearchText(u"abc");
    std::unique_ptr<KvelUI::KvelUIToolbarItem> searchCopy(search.Clone());
    EXPECT_EQ(static_cast<KvelUI::KvelUIToolbarSearchField*>(searchCopy.get())->GetSearchText(), u"abc");
    const KvelUI::KvelUIToolbarDivider divider;
    const KvelUI::KvelUIToolbarArea area;
    const KvelUI::KvelUIToolbarFlexibleArea flexible;
    EXPECT_EQ(divider.GetIdentifier(), FourCharCode("divi"));
    EXPECT_EQ(area.GetIdentifier(), FourCharCode("area"));
    EXPECT_EQ(flexible.GetIdentifier(), FourCharCode("fare"));
    EXPECT_EQ(KvelUI::ToolbarStyleText(7), "IconAndLabel");
    EXPECT_EQ(KvelUI::ToolbarSizeText(3), "Normal");
}

TEST_F(ToolbarTest, ButtonIdentifiersAreTheSameForACodeEverywhere) {
    EXPECT_EQ(KvelUI::ToolbarButtonIdentifier(FourCharCode("divi")), 0);
    const int32_t first = KvelUI::ToolbarButtonIdentifier(FourCharCode("tst1"));
    const int32_t second = KvelUI::ToolbarButtonIdentifier(FourCharCode("tst2"));
    EXPECT_GT(first, 50000);
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(KvelUI::ToolbarButtonIdentifier(FourCharCode("tst1")), first);
}

TEST_F(ToolbarTest, ButtonsSendTheirCommandsAndTakeTheirStateFromTheChain) {
    ToolbarCommander commander;
    fApplication->SetTarget(&commander);
    KvelUI::KvelUIToolbarIconButton button(FourCharCode("save"));
    button.SetCommand(FourCharCode("save"));
    button.SetDoubleClickCommand(FourCharCode("sav2"));
    EXPECT_TRUE(KvelUI::RunToolbarButtonCommand(button, false));
    KvelUI::RunToolbarButtonCommand(button, true);
    EXPECT_EQ(commander.fCommands, (std::vector<std::string>{"save", "save", "sav2"}));

    // The window is neither active nor in front: it answers itself.
    auto window = std::make_unique<ToolbarStatusWindow>();
    KvelUI::KvelUIToolbarIconButton mine(FourCharCode("mine"));
    mine.SetCommand(FourCharCode("save"));
    EXPECT_TRUE(KvelUI::UpdateToolbarItemState(mine, window.get(), u"Mine"));
    EXPECT_FALSE(mine.IsEnabled());
    KvelUI::KvelUIToolbarIconButton other(FourCharCode("othr"));
    other.SetCommand(FourCharCode("othr"));
    KvelUI::KvelUIToolbarSearchField search(FourCharCode("find"));
    EXPECT_FALSE(KvelUI::UpdateToolbarItemState(button, window.get(), u"Save"));
    EXPECT_TRUE(button.IsEnabled());
    EXPECT_FALSE(KvelUI::UpdateToolbarItemState(other, window.get(), u"Other"));
    EXPECT_FALSE(other.IsEnabled());
    search.SetEnabled(false);
    EXPECT_FALSE(KvelUI::UpdateToolbarItemState(search, window.get(), u""));
    EXPECT_TRUE(search.IsEnabled());
    fApplication->SetTarget(nullptr);
}

}  // namespace toolbar_test
