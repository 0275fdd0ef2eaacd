// Image push, menu, radio and toggle buttons and the icon button, over
// in-memory pictures and imps.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ApplicationFolders.h"
#include "KvelUIApplication.h"
#include "KvelUIMenu.h"
#include "KvelUIEvent.h"
#include "KvelUILocalizedTexts.h"
#include "KvelUIPaneImageButton.h"
#include "KvelUIPaneSegmentedButton.h"
#include "KvelUIPictureButtonsTestSupport.h"
#include "KvelUIResourceManager.h"
#include "KvelUIModelTestSupport.h"
#include "KvelUITestSupport.h"
#include "KvelUIValueModels.h"
#include "Listener.h"

using KvelSys::Core::FourCharCode;
using KvelUI::KvelUIDescriptionRecord;
using KvelUI::KvelUIDrawingImage;
using KvelUI::KvelUIResourceManager;
using KvelUI::MakeRect;

namespace picture_buttons_test {

// Opaque pictures of one colour, given to the resource manager.
KvelUIDrawingImage* AddPicture(const std::string& name, const char* group, uint32_t width, uint32_t height,
                               uint8_t red) {
    auto* image = new KvelUIDrawingImage(KvelUIDrawingImage::kARGB, width, height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            // Four bytes a pixel with alpha first, then red; the other two are left as the image
            // made them.
            image->Row(y)[x * 4] = 255;
            image->Row(y)[x * 4 + 1] = red;
        }
    // The manager takes the image, so callers keep a plain pointer for comparing and do not delete
    // it.
    KvelUIResourceManager::Instance().AddImage(image, name, group);
    return image;
}

KvelUIDrawingImage* Stored(const std::string& name, const char* group) {
    // A name not stored in the group gives null, which the tests use to show that no picture was
    // made.
    return KvelUIResourceManager::Instance().GetImage(name, group);
}

// The stock backgrounds and indicator, once for the whole program.
void AddStockPictures() {
    // The resource manager outlives a single test, so a second call has to leave the pictures
    // alone.
    static bool added = false;
    if (added) return;
    added = true;
    AddPicture("BackgroundOff", "KvelUI", 3, 3, 10);
    AddPicture("BackgroundOver", "KvelUI", 3, 3, 20);
    AddPicture("BackgroundPressed", "KvelUI", 3, 3, 30);
    AddPicture("BackgroundOn", "KvelUI", 3, 3, 40);
    AddPicture("ForegroundMenuButton", "KvelUI", 2, 2, 50);
}

// Writes the messages down as four-letter words, in the order heard, so a test can compare a whole
// exchange at once.
class PictureButtonsLog : public KvelSys::Listener {
public:
    bool ListenToMessage(KvelSys::Broadcaster*, uint32_t code, KvelSys::BroadcastParameter* payload) override {
        std::string entry(4, ' ');
        // The first letter is in the highest byte: shifts of 24, 16, 8 and 0 turn 0x70686974 into
        // "phit".
        for (int i = 0; i < 4; ++i) entry[size_t(i)] = char(code >> (24 - 8 * i));
        // These are left out so that the expected lists hold just the messages a test is about.
        if (entry == "pgfo" || entry == "plfo" || entry == "pgeo" || entry == "pclc" || entry == "pmen" ||
            entry == "pmex")
            return true;
        if (entry == "pops" && fFillMenu) {
            // The cast holds for 'pops', so it must stay behind this check. The new item goes into
            // the sender's menu, which the button can then open.
            auto* setup = static_cast<KvelUI::BroadcastSetupPopupMenuParameters*>(payload);
            new KvelUI::KvelUIMenuItem(u"Item", setup->fMenu);
        }
        fHeard.push_back(entry);
        return true;
    }
    std::vector<std::string> Take() {
        std::vector<std::string> heard;
        // The swap empties the log, so a later call sees just what came since this one.
        heard.swap(fHeard);
        return heard;
    }
    std::vector<std::string> fHeard;
    bool fFillMenu = false;
};

using Log = std::vector<std::string>;

class PictureButtonsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Order matters: the factory has to be in place before the application and the window ask
        // for their imps.
        kveluitest::InstallTestFactory();
        fApplication = std::make_unique<KvelUI::KvelUIApplication>();
        fRoot = kveluitest::MakeTestRoot(MakeRect(0, 0, 300, 400));
    }
    void TearDown() override {
        // The window takes its panes down while the application and the log they talk to still
        // exist.
        fRoot.window.reset();
        fApplication.reset();
    }
    template <class Button>
    Button* Place(Button* button, int32_t left = 0) {
        button->SetFrame(MakeRect(0, left, 20, left + 20));
        button->Show();
        // Clears what earlier buttons said. The log is attached after the frame and visibility are
        // set, so placing a button leaves no entries.
        fLog.Take();
        button->AddListener(&fLog);
        return button;
    }
    static void Press(KvelUI::KvelUIPane& pane, bool down, double v = 5, double h = 5) {
        KvelUI::KvelUIPointerRecord record;
        record.buttonDown = down ? 1 : 0;
        record.v = v;
        record.h = h;
        record.clickCount = 1;
        // The window routes the press before the pane's click, as the
        // native window does.
        pane.DispatchMouseButton(record);
        // The release sends no Click: what a button reports on release comes from the dispatched
        // record.
        if (down) pane.Click({v, h, 0, 1});
    }
    static void ClickOn(KvelUI::KvelUIPane& pane) {
        Press(pane, true);
        Press(pane, false);
    }

    std::unique_ptr<KvelUI::KvelUIApplication> fApplication;
    kveluitest::TestRoot fRoot;
    PictureButtonsLog fLog;
};

TEST_F(PictureButtonsTest, StatePicturesFallBackAndAreStoredForTheNextButton) {
    // Before any stock picture exists: the base serves as normal, nothing
    // is stored under "_Off", over and pressed stay empty.
    KvelUIDrawingImage* bare = AddPicture("Bare", "pbt-bare", 6, 6, 1);
    // Has to run before any test that calls AddStockPictures, since the stock pictures stay stored
    // and would give this button an over and a pressed picture.
    auto* plain = new KvelUI::KvelUIPaneImagePushButton(fRoot.get(), 1, "Bare", "pbt-bare");
    EXPECT_EQ(plain->GetNormalImage(), bare);
    EXPECT_EQ(Stored("Bare_Off", "pbt-bare"), nullptr);
    EXPECT_EQ(plain->GetOverImage(), nullptr);
    EXPECT_EQ(plain->GetPressedImage(), nullptr);
    ASSERT_NE(plain->GetDisabledImage(), nullptr);
    // Half of the full alpha 255, rounded down.
    EXPECT_EQ(plain->GetDisabledImage()->Row(0)[0], 127);
    int32_t width = 0, height = 0;
    plain->GetMinimumSize(width, height);
    EXPECT_EQ(width, 6);
    EXPECT_EQ(height, 6);

    AddStockPictures();
    AddPicture("Tool", "pbt", 8, 8, 100);
    KvelUIDrawingImage* ownOff = AddPicture("Own_Off", "pbt", 8, 8, 200);
    AddPicture("Own", "pbt", 8, 8, 100);
    auto* own = new KvelUI::KvelUIPaneImagePushButton(fRoot.get(), 2, "Own", "pbt");
    // A stored "Own_Off" is taken as the normal picture in preference to the base "Own".
    EXPECT_EQ(own->GetNormalImage(), ownOff);

    auto* first = new KvelUI::KvelUIPaneImagePushButton(fRoot.get(), 3, "Tool", "pbt");
    // One button is enough to make and store the four state pictures under the base name.
    for (const char* suffix : {"_Off", "_Over", "_Pressed", "_Disabled"})
        EXPECT_NE(Stored(std::string("Tool") + suffix, "pbt"), nullptr) << suffix;
    EXPECT_EQ(first->GetOverImage(), Stored("Tool_Over", "pbt"));
    auto* second = new KvelUI::KvelUIPaneImagePushButton(fRoot.get(), 4, "Tool", "pbt");
    // Equal pointers, not just equal pixels: the second button finds the stored pictures and makes
    // none.
    EXPECT_EQ(second->GetNormalImage(), first->GetNormalImage());
    EXPECT_EQ(second->GetOverImage(), first->GetOverImage());
    EXPECT_EQ(second->GetPressedImage(), first->GetPressedImage());
    EXPECT_EQ(second->GetDisabledImage(), first->GetDisabledImage());

    // The menu button shows the indicator to the right of each state.
    auto* menu = new KvelUI::KvelUIPaneImageMenuButton(fRoot.get(), 5, "Tool", "pbt");
    ASSERT_NE(menu->GetNormalImage(), nullptr);
    // The base of 8 plus the indicator of 2. The wider pictures have names of their own, so they
    // do not replace those of the plain button.
    EXPECT_EQ(menu->GetNormalImage()->GetWidth(), 10u);
    EXPECT_EQ(menu->GetNormalImage(), Stored("Tool_MenuButton_Off", "pbt"));
    EXPECT_NE(Stored("Tool_MenuButton_NoIndicator_DisabledOff", "pbt"), nullptr);
    // Without the indicator the plain picture serves again, the same object as the push button's.
    menu->SetShowsIndicator(false);
    EXPECT_EQ(menu->GetNormalImage(), first->GetNormalImage());

    // Radio and toggle buttons make on, mixed and the three faded looks.
    new KvelUI::KvelUIPaneImageToggleButton(fRoot.get(), 6, "Tool", "pbt");
    for (const char* suffix : {"_On", "_Mixed", "_DisabledOff", "_DisabledOn", "_DisabledMixed"})
        EXPECT_NE(Stored(std::string("Tool") + suffix, "pbt"), nullptr) << suffix;
}

TEST_F(PictureButtonsTest, PushButtonTracksThePointerAndClicksOnRelease) {
    AddPicture("Push", "pbt-push", 20, 20, 1);
    auto* button = Place(new KvelUI::KvelUIPaneImagePushButton(fRoot.get(), 1, "Push", "pbt-push"));
    button->MouseEntered(false, 0);
    EXPECT_EQ(button->GetPointerState(), KvelUI::kImageButtonOver);
    Press(*button, true);
    EXPECT_EQ(button->GetPointerState(), KvelUI::kImageButtonPressed);
    EXPECT_EQ(button->GetShownImage(), button->GetPressedImage());
    // The pointer is still inside on release, so the state goes back to over and the hit is sent,
    // 'pvlu' first.
    Press(*button, false);
    EXPECT_EQ(button->GetPointerState(), KvelUI::kImageButtonOver);
    EXPECT_EQ(fLog.Take(), (Log{"pvlu", "phit"}));
    button->MouseExited(false, 0);
    EXPECT_EQ(button->GetPointerState(), KvelUI::kImageButtonNormal);

    // Pressed, left, released outside: no click.
    Press(*button, true);
    // The pointer leaves with the button held, so the release at (50, 50), outside the 20 by 20
    // frame, sends no hit.
    button->MouseExited(true, 0);
    Press(*button, false, 50, 50);
    EXPECT_TRUE(fLog.Take().empty());
    // Without pictures the button still clicks (and draws its cross).
    auto* bare = Place(new KvelUI::KvelUIPaneImagePushButton(fRoot.get(), 2), 40);
    EXPECT_EQ(bare->GetShownImage(), nullptr);
    ClickOn(*bare);
    EXPECT_EQ(fLog.Take(), (Log{"pvlu", "phit"}));
}

TEST_F(PictureButtonsTest, MenuButtonWaitsForTheHoldAndForgetsADeletedButton) {
    auto* button = Place(new KvelUI::KvelUIPaneImageMenuButton(fRoot.get(), 1, "", ""));
    fLog.fFillMenu = true;
    Press(*button, true);
    // One armed button is kept for the whole class while the delay runs; a release before its end
    // is a plain click and disarms it.
    EXPECT_EQ(KvelUI::KvelUIPaneImageMenuButton::GetArmedButton(), button);
    Press(*button, false);
    EXPECT_EQ(KvelUI::KvelUIPaneImageMenuButton::GetArmedButton(), nullptr);
    EXPECT_EQ(fLog.Take(), (Log{"pvlu", "phit"}));

    // Held: the delay shows the menu, whose close ends the click.
    Press(*button, true);
    // Called directly in place of waiting for the delay. No release is sent, yet the button ends
    // in the over state.
    button->ShowMenu();
    // 'pops' comes first so that a listener can fill the menu before it opens.
    EXPECT_EQ(fLog.Take(), (Log{"pops", "pvlu", "phit"}));
    EXPECT_EQ(button->GetPointerState(), KvelUI::kImageButtonOver);

    // Leaving cancels the delay.
    Press(*button, true);
    button->MouseExited(true, 0);
    EXPECT_EQ(KvelUI::KvelUIPaneImageMenuButton::GetArmedButton(), nullptr);
    Press(*button, false, 50, 50);
    EXPECT_TRUE(fLog.Take().empty());

    // A menu without items opens nothing and ends nothing.
    fLog.fFillMenu = false;
    button->ShowMenu();
    EXPECT_EQ(fLog.Take(), (Log{"pops"}));

    // Menu on press: at once, and the owned menu is not asked for.
    auto* owned = new KvelUI::KvelUIPopupMenu;
    new KvelUI::KvelUIMenuItem(u"Owned", owned);
    button->SetMenu(owned);
    button->SetMenuOnPress(true);
    Press(*button, true);
    // No 'pops', since the button has a menu of its own, and nothing is armed because the menu
    // opens on the press itself.
    EXPECT_EQ(fLog.Take(), (Log{"pvlu", "phit"}));
    EXPECT_EQ(KvelUI::KvelUIPaneImageMenuButton::GetArmedButton(), nullptr);

    // A button deleted while armed leaves no target behind.
    auto* doomed = Place(new KvelUI::KvelUIPaneImageMenuButton(fRoot.get(), 2, "", ""), 40);
    Press(*doomed, true);
    ASSERT_EQ(KvelUI::KvelUIPaneImageMenuButton::GetArmedButton(), doomed);
    fRoot->RemoveChild(doomed);
    // The armed pointer is static, so the destructor has to clear it or the delay would fire on a
    // freed button.
    delete doomed;
    EXPECT_EQ(KvelUI::KvelUIPaneImageMenuButton::GetArmedButton(), nullptr);
}

TEST_F(PictureButtonsTest, RadioButtonsSelectAndMixAmongTheirSiblings) {
    AddStockPictures();
    AddPicture("Radio", "pbt-radio", 4, 4, 1);
    std::vector<KvelUI::KvelUIPaneImageRadioButton*> radios;
    // IDs 10, 11 and 12 at 0, 30 and 60 across; as siblings under one root they form one group.
    for (uint32_t i = 0; i < 3; ++i)
        radios.push_back(Place(new KvelUI::KvelUIPaneImageRadioButton(fRoot.get(), 10 + i, "Radio", "pbt-radio"),
                               int32_t(30 * i)));
    EXPECT_EQ(radios[0]->GetSelectedIndex(), -1);
    ClickOn(*radios[1]);
    EXPECT_EQ(fLog.Take(), (Log{"pval", "pvlu", "phit"}));
    EXPECT_EQ(radios[0]->GetSelectedID(), 11u);
    ClickOn(*radios[1]);
    EXPECT_EQ(fLog.Take(), (Log{"phit"}));

    // Indices 0 and 2 become mixed and 1 loses its selection, with one 'pval' for the whole
    // change.
    radios[0]->SetMixedIndices({0, 2});
    EXPECT_EQ(fLog.Take(), (Log{"pval"}));
    EXPECT_EQ(radios[0]->GetSelectionState(), KvelUI::kImageRadioMixed);
    EXPECT_EQ(radios[1]->GetSelectionState(), KvelUI::kImageRadioNotSelected);
    EXPECT_EQ(radios[2]->GetNormalImage(), Stored("Radio_Mixed", "pbt-radio"));
    // A click on a mixed button makes it the sole selection and clears the other mixed one.
    ClickOn(*radios[2]);
    EXPECT_EQ(radios[2]->GetSelectionState(), KvelUI::kImageRadioSelected);
    EXPECT_EQ(radios[0]->GetSelectionState(), KvelUI::kImageRadioNotSelected);
    fLog.Take();
    // One ID makes no mixture: button 11, at index 1, is reported as the selected one.
    radios[0]->SetMixedIDs({11});
    EXPECT_EQ(radios[0]->GetSelectedIndex(), 1);
    radios[0]->SelectIndex(-1);
    radios[0]->SelectIndex(7);
    EXPECT_EQ(radios[0]->GetSelectedIndex(), 1);
}

using PictureToggleModel = kveluitest::CountingIntModel;

TEST_F(PictureButtonsTest, ToggleStartsFromItsDescriptionAndWritesItsModel) {
    AddStockPictures();
    AddPicture("Toggle", "pbt-toggle", 4, 4, 1);
    static const char base[] = "Toggle";
    static const char group[] = "pbt-toggle";
    // 'imas' and 'prfs' carry the addresses of the strings and 'sels' the starting state; the
    // arrays are static so the addresses stay good.
    const KvelUIDescriptionRecord description[] = {{20, FourCharCode("imas"), reinterpret_cast<intptr_t>(base)},
                                                   {20, FourCharCode("prfs"), reinterpret_cast<intptr_t>(group)},
                                                   {20, FourCharCode("sels"), 1},
                                                   {0, 0, 0}};
    auto* toggle = Place(new KvelUI::KvelUIPaneImageToggleButton(fRoot.get(), 20, description));
    EXPECT_TRUE(toggle->IsChecked());
    EXPECT_EQ(toggle->GetNormalImage(), Stored("Toggle_On", "pbt-toggle"));

    PictureToggleModel model;
    // The model overrules the start state: it changes checked to unchecked, and that sends one
    // 'pval'.
    toggle->SetModel(&model);
    EXPECT_EQ(fLog.Take(), (Log{"pval"}));
    EXPECT_FALSE(toggle->IsChecked());
    ClickOn(*toggle);
    EXPECT_EQ(fLog.Take(), (Log{"pval", "pvlu", "phit"}));
    EXPECT_EQ(model.fValue, 1);
    // -1 in the model shows as state 2, which uses the mixed pictures.
    model.SetValue(-1);
    EXPECT_EQ(toggle->GetState(), 2);
    toggle->Disable();
    EXPECT_EQ(toggle->GetShownImage(), Stored("Toggle_DisabledMixed", "pbt-toggle"));
    // Detaches before the local model is destroyed, since the toggle lives on until TearDown.
    toggle->SetModel(nullptr);
}

TEST_F(PictureButtonsTest, NumberedPictureNamesResolveThroughTheWindowsStringTable) {
    AddStockPictures();
    AddPicture("Numbered", "pbt-numbered", 4, 4, 1);
    static const KvelUI::KvelUIStringTableEntry strings[] = {{3, "Numbered"}, {4, "pbt-numbered"}, {0, nullptr}};
    // Set before the buttons are made, so the table is there when they look their numbers up.
    fRoot.window->SetLocalization(FourCharCode("pbtn"), strings, nullptr);
    const KvelUIDescriptionRecord description[] = {
        {21, FourCharCode("imag"), 3}, {21, FourCharCode("prfx"), 4}, {22, FourCharCode("imag"), 9}, {0, 0, 0}};
    auto* numbered = Place(new KvelUI::KvelUIPaneImagePushButton(fRoot.get(), 21, description));
    EXPECT_EQ(numbered->GetNormalImage(), Stored("Numbered_Off", "pbt-numbered"));
    // A number the table does not list names no picture.
    auto* unlisted = Place(new KvelUI::KvelUIPaneImagePushButton(fRoot.get(), 22, description));
    EXPECT_EQ(unlisted->GetNormalImage(), nullptr);
}

TEST_F(PictureButtonsTest, IconButtonHandsItsPictureAndTypeToTheImp) {
    KvelUIDrawingImage* picture = AddPicture("Icon", "pbt-icon", 16, 16, 1);
    auto* button = Place(new KvelUI::KvelUIPaneIconButton(fRoot.get(), 1, "Icon", "pbt-icon"));
    auto& imp = kveluitest::ImpOf<kveluitest::MemoryIconButtonImp>(*button);
    EXPECT_EQ(imp.fPicture, picture);
    button->SetButtonType(KvelUI::kIconButtonToggle);
    EXPECT_EQ(imp.fType, KvelUI::kIconButtonToggle);
    fLog.fFillMenu = true;
    // The caller owns the menu. Making it sends 'pops', which lets the log add the one item;
    // choosing that item sends 'pope'.
    std::unique_ptr<KvelUI::KvelUIPopupMenu> menu(button->CreateMenu());
    EXPECT_EQ(menu->GetItemCount(), 1);
    button->MenuItemChosen(menu->GetItem(0));
    EXPECT_EQ(fLog.Take(), (Log{"pops", "pope"}));
}

TEST_F(PictureButtonsTest, DisclosureButtonFlipsOnThePressAndTellsIt) {
    auto* button = Place(new KvelUI::KvelUIPaneDisclosureButton(fRoot.get(), 1, nullptr));
    auto& imp = kveluitest::ImpOf<kveluitest::MemoryDisclosureImp>(*button);
    EXPECT_FALSE(button->IsDisclosed());
    imp.Press(2);
    EXPECT_TRUE(button->IsDisclosed());
    // Here 'pvlu' comes before 'pval', the reverse of the toggle button's order.
    EXPECT_EQ(fLog.Take(), (Log{"pvlu", "pval", "phit"}));
    imp.Press(0);
    EXPECT_FALSE(button->IsDisclosed());
    EXPECT_EQ(fLog.Take(), (Log{"pvlu", "pval", "phit"}));
    const int repaints = imp.fInvalidations;
    // Setting the state it already has repaints nothing, and the real change after it sends no
    // message either; those come with a press.
    button->SetDisclosed(false);
    EXPECT_EQ(imp.fInvalidations, repaints);
    button->SetDisclosed(true);
    EXPECT_TRUE(button->IsDisclosed());
    EXPECT_TRUE(fLog.Take().empty());
}

TEST_F(PictureButtonsTest, BusyIndicatorShowsWhileItsPhaseIsBusyAlsoFromAWorker) {
    auto* busy = Place(new KvelUI::KvelUIPaneBusyIndicator(fRoot.get(), 1, nullptr));
    auto& imp = kveluitest::ImpOf<kveluitest::MemoryBusyImp>(*busy);
    busy->Hide();
    // With no interval and no step to wait for, SetValue(5) reaches the imp at once.
    busy->SetReportInterval(0);
    busy->SetReportStep(0);
    busy->Start(10);
    EXPECT_FALSE(busy->IsVisible());
    busy->SetBusy(true);
    EXPECT_TRUE(busy->IsVisible());
    const int steps = imp.fSteps;
    busy->SetValue(5);
    EXPECT_GT(imp.fSteps, steps);

    // From a worker: nothing touches the pane until the UI thread runs the
    // posted reports.
    std::thread worker([busy] { busy->SetBusy(false); });
    // After the join the report has been posted but not run, so the pane still shows. RunQueued
    // then applies it on this thread.
    worker.join();
    EXPECT_TRUE(busy->IsVisible());
    kveluitest::ImpOf(*fApplication).RunQueued();
    EXPECT_FALSE(busy->IsVisible());

    // A report still queued when the pane goes is dropped.
    std::thread late([busy] { busy->SetBusy(true); });
    late.join();
    // The queued report outlives its pane, so running it must not touch the deleted object.
    fRoot->RemoveChild(busy);
    delete busy;
    kveluitest::ImpOf(*fApplication).RunQueued();
}

TEST_F(PictureButtonsTest, SegmentsReportTheirIndexAndMenus) {
    auto* row = Place(new KvelUI::KvelUIPaneSegmentedButton(fRoot.get(), 1));
    auto& imp = kveluitest::ImpOf<kveluitest::MemorySegmentsImp>(*row);
    row->SetSegmentCount(3);
    // A smaller count removes nothing: there are still three segments.
    row->SetSegmentCount(2);
    ASSERT_EQ(imp.fSegments.size(), 3u);
    for (const auto& segment : imp.fSegments) EXPECT_EQ(segment.type, KvelUI::kSegmentPush);
    for (int32_t i = 0; i < 3; ++i) row->SetSegmentType(i, KvelUI::kSegmentChoice);
    imp.Click(2);
    EXPECT_EQ(fLog.Take(), (Log{"phit"}));
    EXPECT_TRUE(row->IsSegmentSelected(2));
    // Choice segments exclude one another, so selecting 1 clears 2. A selection by code sends
    // 'phit' just as the click did.
    row->SetSegmentSelected(1, true);
    EXPECT_TRUE(row->IsSegmentSelected(1));
    EXPECT_FALSE(row->IsSegmentSelected(2));
    EXPECT_EQ(fLog.Take(), (Log{"phit"}));
    // Indices outside the row are ignored.
    row->SetSegmentSelected(-1, true);
    row->SetSegmentSelected(3, true);
    EXPECT_FALSE(row->IsSegmentEnabled(-1));
    EXPECT_TRUE(fLog.Take().empty());
    row->SetSegmentType(0, KvelUI::kSegmentMenu);
    fLog.fFillMenu = true;
    imp.Click(0);
    EXPECT_EQ(fLog.Take(), (Log{"pops"}));
}

TEST_F(PictureButtonsTest, SearchFieldKeepsTypedKeysFromTheChainAndConfirms) {
    auto* field = Place(new KvelUI::KvelUIPaneSearchField(fRoot.get(), 1));
    EXPECT_FALSE(field->IsTooltipEnabled());
    // Sends the key straight to the field and tells whether the field marked it as handled.
    auto key = [field](uint32_t code) {
        KvelUI::KvelUIKeyboardEvent event(FourCharCode("keyd"), code, 0, 0, KvelSys::Core::uni16string());
        field->HandleEvent(event);
        return event.IsHandled();
    };
    EXPECT_TRUE(key('A'));
    EXPECT_TRUE(fLog.Take().empty());
    // Both codes confirm, and each sends one 'vala'.
    key(13);
    key(43);
    EXPECT_EQ(fLog.Take(), (Log{"vala", "vala"}));
    field->SetText(u"ink");
    EXPECT_EQ(fLog.Take(), (Log{"vale", "pval"}));
    // Clearing by key sends the same pair of messages as SetText.
    key(27);
    KvelSys::Core::uni16string text;
    field->GetText(text);
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(fLog.Take(), (Log{"vale", "pval"}));
    // Escape in an empty field says nothing.
    key(27);
    EXPECT_TRUE(fLog.Take().empty());
}

}  // namespace picture_buttons_test
