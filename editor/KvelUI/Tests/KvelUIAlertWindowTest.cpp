// Yes/no windows, alerts, the save-changes alert and the preferences
// window: answers kept as result codes, closing without an answer, the
// default and cancel buttons and the pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BroadcastParameter.h"
#include "KvelUIAlertWindow.h"
#include "KvelUIApplication.h"
#include "KvelUIDrawingImage.h"
#include "KvelUIPaneButton.h"
#include "KvelUIPaneImage.h"
#include "KvelUIPaneStaticText.h"
#include "KvelUIPaneTabs.h"
#include "KvelUIPaneTestSupport.h"
#include "KvelUIPaneWindowPane.h"
#include "KvelUIPaneYesNo.h"
#include "KvelUIPreferencesWindow.h"
#include "KvelUITestSupport.h"
#include "KvelUIWindow.h"

using KvelSys::Core::FourCharCode;
using KvelSys::Core::uni16string;
using KvelUI::KvelUIWindow;

namespace {

// Its constructor only installs the test factory, so holding one as a member makes that happen at
// a fixed point in the fixture's construction.
struct AlertFactoryFirst {
    AlertFactoryFirst() { kveluitest::InstallTestFactory(); }
};

class AlertWindowTest : public ::testing::Test {
protected:
    // Runs what has been posted to the application and gives the number of events run. The tests
    // expect 1 after a close, and none of them reads the window once this has been called.
    int RunQueued() { return kveluitest::ImpOf(fApplication).RunQueued(); }
    // Must stay above the application. Members are built in declaration order, so the test factory
    // is in place before the application is constructed.
    AlertFactoryFirst fFactory;
    KvelUI::KvelUIApplication fApplication;
};

// Sends 'ynca' with the code as its one parameter, as if the pane had been answered by the user.
// The parameter is a local, so a listener has to read it during the call.
void Answer(KvelSys::Broadcaster& pane, int32_t code) {
    KvelSys::BroadcastSingleParameter<int32_t> answer(code);
    pane.BroadcastMessage(FourCharCode("ynca"), &answer);
}

// GetText writes into its argument. Returning the text by value lets the tests compare it in one
// expression.
uni16string MessageOf(KvelUI::KvelUIAlertWindow& alert) {
    uni16string text;
    alert.GetMessagePane()->GetText(text);
    return text;
}

}  // namespace

TEST_F(AlertWindowTest, AYesNoWindowClosedWithoutAnAnswerKeepsCancel) {
    auto* window = new KvelUI::KvelUIYesNoWindow(0, FourCharCode("tsyn"), FourCharCode("test"), nullptr);
    EXPECT_EQ(window->GetKind(), FourCharCode("tsyn"));
    // The result is already 2 before anything was answered, and closing leaves it alone.
    EXPECT_EQ(window->GetResultCode(), 2);
    EXPECT_TRUE(window->AttemptClose());
    window->Close();
    // The window may still be read here, because the event queued by the close has not run yet.
    EXPECT_EQ(window->GetResultCode(), 2);
    EXPECT_EQ(RunQueued(), 1);
}

TEST_F(AlertWindowTest, AnswersOfItsOwnPaneAreKeptAndOthersIgnored) {
    struct Case {
        int32_t answer;
        int32_t result;
    };
    // An answer closes the window, so each code needs a new one. The codes 0 to 4 are kept as they
    // come.
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{4, 4}}) {
        auto* window = new KvelUI::KvelUIYesNoWindow(0, FourCharCode("tsyn"), FourCharCode("test"), nullptr);
        KvelSys::Broadcaster stranger;
        stranger.AddListener(window);
        // The window does listen to this broadcaster, and both message and code are ones it would
        // accept from its own pane. Only the sender differs, so the sender must be what makes it
        // ignore the answer.
        Answer(stranger, 1);
        EXPECT_FALSE(window->IsClosing());
        Answer(*window->GetAnswerPane(), c.answer);
        EXPECT_EQ(window->GetResultCode(), c.result);
        // Nothing here calls Close. The answer itself puts the window into closing and leaves the
        // one queued event counted below.
        EXPECT_TRUE(window->IsClosing());
        EXPECT_EQ(RunQueued(), 1);
    }
}

TEST_F(AlertWindowTest, DefaultAndCancelButtonsComeOnlyWithTheirTexts) {
    auto* alert = new KvelUI::KvelUIAlertWindow(0, FourCharCode("tsal"), u"Plain");
    EXPECT_EQ(alert->GetYesButton(), nullptr);
    EXPECT_EQ(alert->GetCancelButton(), nullptr);
    // Button IDs are compared here, and 0 stands for having no such button.
    EXPECT_EQ(alert->GetDefaultButton(), 0u);
    // The alert's own GetCancelButton gives the button pane and hides the window's function of the
    // same name, which gives an ID. The qualified call reaches the latter.
    EXPECT_EQ(alert->KvelUIWindow::GetCancelButton(), 0u);
    EXPECT_EQ(MessageOf(*alert), u"Plain");
    // Before this call there is no yes button at all. Setting the text creates it, and the
    // window's default ID then matches it; the cancel text does the same for the cancel ID.
    alert->SetYesButtonText(u"OK", true);
    alert->SetCancelButtonText(u"Cancel", true);
    ASSERT_NE(alert->GetYesButton(), nullptr);
    EXPECT_EQ(alert->GetDefaultButton(), alert->GetYesButton()->GetID());
    EXPECT_EQ(alert->KvelUIWindow::GetCancelButton(), alert->GetCancelButton()->GetID());
    alert->Close();
    EXPECT_EQ(RunQueued(), 1);
}

namespace {

// Makes an image with every byte 0x80, at four bytes a pixel: 128 by 128 takes 65536 bytes. The
// width is widened to size_t first so that the product is not computed in 32 bits.
KvelUI::KvelUIDrawingImage* AlertTestPicture(uint32_t width, uint32_t height) {
    auto* image = new KvelUI::KvelUIDrawingImage;
    const std::vector<uint8_t> pixels(size_t{width} * height * 4, 0x80);
    image->SetPixels(pixels.data(), pixels.size(), KvelUI::KvelUIDrawingImage::kARGB, width, height);
    return image;
}

// The kind is coded into the width, so a test can tell which icon was asked for: kind 1 gives a
// picture 33 wide.
KvelUI::KvelUIDrawingImage* AlertTestStandardIcon(int32_t kind) {
    return AlertTestPicture(32 + static_cast<uint32_t>(kind), 32);
}

KvelUI::KvelUIDrawingImage* AlertTestApplicationIcon() { return AlertTestPicture(128, 128); }

}  // namespace

TEST_F(AlertWindowTest, AlertsShowTheApplicationsIconAndTheStandardOnes) {
    // The sources have to be set before the alert is built, since its icon pane is expected to
    // hold the application's icon without any further call.
    KvelUI::SetAlertIconSources(&AlertTestStandardIcon, &AlertTestApplicationIcon);
    auto* alert = new KvelUI::KvelUIAlertWindow(0, FourCharCode("tsal"), u"Icons");
    KvelUI::KvelUIPaneImage* icon = alert->GetIconPane();
    ASSERT_NE(icon->GetImage(), nullptr);
    // The application icon is 128 pixels square but is displayed at 64.
    EXPECT_EQ(icon->GetDisplayWidth(), 64);
    EXPECT_EQ(icon->GetDisplayHeight(), 64);
    alert->SetStandardIcon(1);
    ASSERT_NE(icon->GetImage(), nullptr);
    EXPECT_EQ(icon->GetImage()->GetWidth(), 33u);
    // Another kind leaves the pane without a picture.
    alert->SetStandardIcon(3);
    // The test source would have returned a picture 35 wide for kind 3, so it is the alert that
    // turns this kind down.
    EXPECT_EQ(icon->GetImage(), nullptr);
    // The sources belong to no window and would stay set for later tests. Clearing them also gives
    // the next case: with no source, kind 0 leaves the pane empty.
    KvelUI::SetAlertIconSources(nullptr, nullptr);
    alert->SetStandardIcon(0);
    EXPECT_EQ(icon->GetImage(), nullptr);
    alert->Close();
    EXPECT_EQ(RunQueued(), 1);
}

TEST_F(AlertWindowTest, TheSaveChangesQuestionNamesTheDocumentWhenItHasAName) {
    auto* alert = new KvelUI::KvelUISaveChangesAlertWindow(774, FourCharCode("sacw"), FourCharCode("null"));
    EXPECT_EQ(MessageOf(*alert), u"scha/wind/SAVE CHANGES");
    alert->SetDocumentName(u"Plan");
    EXPECT_EQ(MessageOf(*alert), u"scha/wind/SAVE CHANGES TO Plan");
    alert->SetDocumentName(u"");
    // An empty name brings back the question without a name, instead of one that ends in "TO "
    // with nothing after it.
    EXPECT_EQ(MessageOf(*alert), u"scha/wind/SAVE CHANGES");
    ASSERT_NE(alert->GetNoButton(), nullptr);
    // Focus and default are separate: the no button has the focus while the yes button stays the
    // default.
    EXPECT_EQ(alert->GetFocusPane(), alert->GetNoButton());
    EXPECT_EQ(alert->GetDefaultButton(), alert->GetYesButton()->GetID());
    alert->Close();
    EXPECT_EQ(RunQueued(), 1);
}

namespace {

// A preferences imp that keeps its pages as children of the content pane.
class AlertTestPreferencesImp : public kveluitest::RecordingWindowImp, public KvelUI::KvelUIPreferencesWindowImp {
public:
    using RecordingWindowImp::RecordingWindowImp;
    // The insertion is valid only for positions from 0 to the number of titles. There is no check
    // here, because the window is expected to refuse other positions before it calls its imp.
    KvelUI::KvelUIPane* AddPage(int32_t position, const uni16string& title, const uni16string&,
                                const std::string&) override {
        fTitles.insert(fTitles.begin() + position, title);
        return new KvelUI::KvelUIPane(GetWindow()->GetContentPane(), KvelUI::MakeRect(0, 0, 10, 10), nullptr);
    }
    void RemovePage(int32_t) override {}
    void SelectPage(int32_t index) override { fSelected = index; }
    // Keeps the pointer so that the test can check that the window uses this very pane.
    KvelUI::KvelUIPaneYesNo* CreateAnswerPane() override {
        fAnswerPane = new KvelUI::KvelUIPaneYesNo(GetWindow()->GetContentPane(), 0, nullptr);
        return fAnswerPane;
    }
    int32_t GetSelectedPage() override { return fSelected; }
    std::vector<uni16string> fTitles;
    // Stays -1 until the window selects a page, which tells "never selected" from "first page
    // selected".
    int32_t fSelected = -1;
    KvelUI::KvelUIPaneYesNo* fAnswerPane = nullptr;
};

}  // namespace

TEST_F(AlertWindowTest, PreferencePagesSelectTheFirstAndRefuseIndexesOutside) {
    AlertTestPreferencesImp* imp = nullptr;
    // The hook runs while the window is being built and hands the new imp out through the captured
    // local. It is cleared right after construction, as that reference would dangle for windows
    // built after this test.
    kveluitest::gPreferencesWindowImps = [&imp](KvelUIWindow* owner) { return imp = new AlertTestPreferencesImp(owner); };
    auto* window = new KvelUI::KvelUIPreferencesWindow(0, FourCharCode("pref"), nullptr);
    kveluitest::gPreferencesWindowImps = nullptr;
    // The answer pane is the imp's, taken when the window was built.
    ASSERT_NE(imp->fAnswerPane, nullptr);
    EXPECT_EQ(window->GetAnswerPane(), imp->fAnswerPane);
    // With no pages yet, 0 is the only position allowed, so both -1 and 1 are refused.
    EXPECT_EQ(window->InsertPage(-1, u"None", u"", ""), nullptr);
    EXPECT_EQ(window->InsertPage(1, u"None", u"", ""), nullptr);
    EXPECT_NE(window->AddPage(u"General", u"", ""), nullptr);
    EXPECT_EQ(imp->fSelected, 0);
    // A marker that no call of the window would produce here. If adding a later page selected
    // anything, the 5 would be overwritten.
    imp->fSelected = 5;
    EXPECT_NE(window->AddPage(u"Colour", u"", ""), nullptr);
    EXPECT_NE(window->InsertPage(1, u"Units", u"", ""), nullptr);
    EXPECT_EQ(imp->fSelected, 5);
    EXPECT_EQ(window->GetPages().size(), 3u);
    // Colour was appended at 1, then Units was inserted at 1 and pushed it to 2.
    EXPECT_EQ(imp->fTitles, (std::vector<uni16string>{u"General", u"Units", u"Colour"}));
    // Closed without an answer: cancel.
    EXPECT_TRUE(window->AttemptClose());
    window->Close();
    EXPECT_EQ(window->GetResultCode(), 2);
    EXPECT_EQ(RunQueued(), 1);

    // Without a preferences imp there are neither pages nor answers.
    auto* answered = new KvelUI::KvelUIPreferencesWindow(0, FourCharCode("pref"), nullptr);
    EXPECT_EQ(answered->GetAnswerPane(), nullptr);
    EXPECT_EQ(answered->AddPage(u"General", u"", ""), nullptr);
    answered->Close();
    EXPECT_EQ(RunQueued(), 1);
}

TEST_F(AlertWindowTest, APreferencesAnswerIsKeptAndClosesTheWindow) {
    AlertTestPreferencesImp* imp = nullptr;
    kveluitest::gPreferencesWindowImps = [&imp](KvelUIWindow* owner) { return imp = new AlertTestPreferencesImp(owner); };
    auto* window = new KvelUI::KvelUIPreferencesWindow(0, FourCharCode("pref"), nullptr);
    kveluitest::gPreferencesWindowImps = nullptr;
    // Unlike the yes/no window, which keeps a 4 and closes, the preferences window ignores this
    // code and stays open for the next answer.
    Answer(*window->GetAnswerPane(), 4);
    EXPECT_FALSE(window->IsClosing());
    Answer(*window->GetAnswerPane(), 0);
    EXPECT_EQ(window->GetResultCode(), 0);
    EXPECT_TRUE(window->IsClosing());
    EXPECT_EQ(RunQueued(), 1);
}

namespace {

// The tabbed pages of the Windows imp over a window that records.
class AlertTestTabbedImp : public kveluitest::RecordingWindowImp, public KvelUI::KvelUIPreferencesPagesOnTabs {
public:
    // Both bases need the window: one records the calls made on it, the other builds the tabs in
    // it.
    explicit AlertTestTabbedImp(KvelUIWindow* window) : RecordingWindowImp(window), KvelUIPreferencesPagesOnTabs(window) {}
};

}  // namespace

TEST_F(AlertWindowTest, PreferencePagesBecomeTabsWithTheFirstSelected) {
    AlertTestTabbedImp* imp = nullptr;
    kveluitest::gPreferencesWindowImps = [&imp](KvelUIWindow* owner) { return imp = new AlertTestTabbedImp(owner); };
    auto* window = new KvelUI::KvelUIPreferencesWindow(0, FourCharCode("pref"), nullptr);
    kveluitest::gPreferencesWindowImps = nullptr;
    // No page exists yet, so none is selected.
    EXPECT_EQ(imp->GetSelectedPage(), -1);
    ASSERT_NE(window->GetAnswerPane(), nullptr);
    KvelUI::KvelUIPane* general = window->AddPage(u"General", u"", "");
    window->AddPage(u"Colour", u"", "");
    window->AddPage(u"Units", u"", "");
    ASSERT_NE(imp->GetTabs(), nullptr);
    EXPECT_EQ(imp->GetTabs()->GetPageCount(), 3);
    EXPECT_EQ(imp->GetSelectedPage(), 0);
    EXPECT_EQ(imp->GetTabs()->GetPage(0), general);
    EXPECT_TRUE(general->IsVisible());
    // Only the selected page is visible; the others are hidden until their tab is chosen.
    EXPECT_FALSE(imp->GetTabs()->GetPage(1)->IsVisible());
    EXPECT_EQ(window->InsertPage(-1, u"None", u"", ""), nullptr);
    // Called on the imp directly, since the window selects a page by itself only for the first one
    // added.
    imp->SelectPage(2);
    EXPECT_EQ(imp->GetSelectedPage(), 2);
    window->Close();
    EXPECT_EQ(window->GetResultCode(), 2);
    EXPECT_EQ(RunQueued(), 1);
}
