// The English texts the framework ships beside its programs: every text the
// framework asks its tables for has words there, and the windows that show
// them (the save-changes question, the standard menus, new documents) read
// them through the program's resources folder. Alerts carry a title and sit
// over the window they ask about.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ApplicationFolders.h"
#include "KvelUIAlertWindow.h"
#include "KvelUIApplication.h"
#include "KvelUIDocument.h"
#include "KvelUILocalizedTexts.h"
#include "KvelUIMenu.h"
#include "KvelUIMenuText.h"
#include "KvelUIPaneButton.h"
#include "KvelUIPaneStaticText.h"
#include "KvelUIPaneTestSupport.h"
#include "KvelUIProgramResources.h"
#include "KvelUIResourceManager.h"
#include "KvelUIDrawingImage.h"
#include "KvelUITestSupport.h"
#include "Localization.h"
#include "Uni16Conversions.h"

using KvelSys::Core::FourCharCode;
using KvelSys::Core::uni16string;

namespace {

// The folder holding the shipped "Resources", as a program folder would.
KvelSys::FileSpec ShippedProgramFolder() {
    // Cuts the last path component, so "x/y/Resources" becomes "x/y". The path needs a slash,
    // since erase throws when rfind finds none, and must not end in one, or just that slash would
    // go.
    std::string path = OV_KVELUI_RESOURCES;
    path.erase(path.rfind('/'));
    // Widens char by char, which presumes a path in plain ASCII.
    return KvelSys::FileSpec(uni16string(path.begin(), path.end()));
}

// Puts the shipped resources in place around each test. Lookups depend on the pushed locations and
// on the preferred language, so the language is reloaded after every push and pop made here.
class ShippedTextsTest : public ::testing::Test {
protected:
    void SetUp() override {
        kveluitest::InstallTestFactory();
        KvelSys::ResourceLocations::Push(&fResources);
        KvelSys::Localization::ReloadPreferredLanguage();
    }
    void TearDown() override {
        // Takes off what SetUp pushed; a test that pops the folder itself has to push it back
        // before it ends.
        KvelSys::ResourceLocations::Pop(&fResources);
        KvelSys::Localization::ReloadPreferredLanguage();
    }
    // Runs the work the application has put off, such as the end of a closed window, and returns
    // how many pieces ran.
    int RunQueued() { return kveluitest::ImpOf(fApplication).RunQueued(); }

    KvelUI::KvelUIFolderResources fResources{ShippedProgramFolder()};
    KvelUI::KvelUIApplication fApplication;
};

// A missing button gives an empty text, so the test fails on a readable comparison instead of a
// null pointer.
uni16string ButtonText(KvelUI::KvelUIPaneButton* button) {
    uni16string text;
    if (button) button->GetText(text);
    return text;
}

// The table comes first here, but GetLocalizedString takes the key first; the loop below swaps
// them.
struct FrameworkText {
    const char* table;
    const char* key;
};

}  // namespace

TEST_F(ShippedTextsTest, EveryKeyTheFrameworkAsksForHasWords) {
    // The keys the framework's own code looks up, by table.
    const FrameworkText keys[] = {
        {"KvelUIFramework", "****/docu/UNTITLED"},
        {"KvelUIFramework", "****/menu/UNTITLED"},
        {"KvelUIFramework", "stdm/menu/FILE"},
        {"KvelUIFramework", "stdm/menu/EDIT"},
        {"KvelUIFramework", "stdm/menu/HELP"},
        {"KvelUIFramework", "stdm/menu/WINDOW"},
        {"KvelUIFramework", "stdm/menu/UNKNOWN STANDARD MENU"},
        {"KvelUIFramework", "stdm/menu/CUT"},
        {"KvelUIFramework", "stdm/menu/COPY"},
        {"KvelUIFramework", "stdm/menu/PASTE"},
        {"KvelUIFramework", "stdm/menu/PREFERENCES"},
        {"KvelUIFramework", "shrt/menu/HOME"},
        {"KvelUIFramework", "shrt/menu/END"},
        {"KvelUIFramework", "shrt/menu/BACKSPACE"},
        {"KvelUIFramework", "shrt/menu/PAGEUP"},
        {"KvelUIFramework", "shrt/menu/PAGEDOWN"},
        {"KvelUIFramework", "shrt/menu/UP"},
        {"KvelUIFramework", "shrt/menu/DOWN"},
        {"KvelUIFramework", "shrt/menu/DELETE"},
        {"KvelUIFramework", "scha/wind/SAVE CHANGES"},
        {"KvelUIFramework", "scha/wind/SAVE CHANGES TO __DOCUMENT_NAME__"},
        {"KvelUIFramework", "scha/wind/SAVE"},
        {"KvelUIFramework", "scha/wind/DONT SAVE"},
        {"KvelUIFramework", "scha/wind/CANCEL"},
        {"KvelUIFramework", "popl/pane/EMPTY"},
        {"KvelUIFramework", "epfb/fibr/BROWSE FOR FILE OR FOLDER"},
        {"KvelUIGoodies", "abou/wind/ABOUT __APPLICATION__"},
    };
    for (const FrameworkText& entry : keys) {
        // A text that is not found comes back as its own key, for example "stdm/menu/FILE". Being
        // non-empty is therefore not enough, and the result is also compared with the key.
        const uni16string text = KvelSys::Localization::GetLocalizedString(entry.key, entry.table, "");
        EXPECT_FALSE(text.empty()) << entry.key;
        EXPECT_NE(::Uni16ToAnsi(text), entry.key) << entry.table << ": " << entry.key;
    }
    // Units: every name differs from its key; the plain number has none.
    const char* units[] = {"MM",   "CM",   "M",    "INCH", "PT", "MIL", "PICA", "PICAPOINT", "DIDOT",
                           "Q",    "BAI",  "%",    "PPI",  "PPMM", "PPCM", "BYTES", "KB",  "MB",
                           "GB",   "LPI",  "LPMM", "DEGREE", "DPI"};
    for (const char* unit : units) {
        const uni16string name =
            KvelSys::Localization::GetLocalizedStringForCodes(FourCharCode("supp"), FourCharCode("unit"), unit,
                                                              "KvelUIFramework");
        EXPECT_FALSE(name.empty()) << unit;
        EXPECT_NE(name.find(u'/'), 0u) << unit;
        // An unresolved unit would show up as a key with its codes still in it. Searching for
        // "unit/" finds that at any position, while a slash inside a proper name is still allowed.
        EXPECT_EQ(name.find(u"unit/"), uni16string::npos) << unit;
    }
    EXPECT_EQ(KvelSys::Localization::GetLocalizedStringForCodes(FourCharCode("supp"), FourCharCode("unit"), "",
                                                                "KvelUIFramework"),
              u"");
}

TEST_F(ShippedTextsTest, TheSaveChangesQuestionSpeaksInWords) {
    auto* alert = new KvelUI::KvelUISaveChangesAlertWindow(774, FourCharCode("sacw"), FourCharCode("null"));
    // The name takes the place of __DOCUMENT_NAME__ in the shipped sentence, so it has to be set
    // before the message is read.
    alert->SetDocumentName(u"Plan");
    uni16string message;
    alert->GetMessagePane()->GetText(message);
    EXPECT_EQ(message, u"Do you want to save the changes you made to “Plan”?");
    EXPECT_EQ(ButtonText(alert->GetYesButton()), u"Save");
    EXPECT_EQ(ButtonText(alert->GetNoButton()), u"Don't Save");
    EXPECT_EQ(ButtonText(alert->GetCancelButton()), u"Cancel");
    // Its title bar tells it from the document's window.
    EXPECT_EQ(alert->GetTitle(), KvelSys::GetApplicationName());
    // The comparison above would also hold if both names were empty, so this rules that out.
    EXPECT_FALSE(alert->GetTitle().empty());
    // The alert was made with new and is not deleted here: closing it queues one piece of work,
    // which RunQueued then carries out.
    alert->Close();
    EXPECT_EQ(RunQueued(), 1);
}

TEST_F(ShippedTextsTest, MenusAndDocumentsAreNamedInWords) {
    EXPECT_EQ(KvelUI::StandardMenuTitle(FourCharCode("file")), u"File");
    EXPECT_EQ(KvelUI::StandardMenuTitle(FourCharCode("wind")), u"Window");
    EXPECT_EQ(KvelUI::StandardMenuText("COPY"), u"Copy");
    // A tab separates the item's text from its shortcut, and the key's name comes from the shipped
    // texts too, under "shrt/menu/HOME".
    EXPECT_EQ(KvelUI::FormatMenuText(u"Top", 0x1, 1), u"Top\tCtrl+Home");
    KvelUI::KvelUIDocument document;
    // Searching backwards from position 0 can match nowhere but at the start, so this is a test
    // for the prefix; what follows "Untitled " is left open.
    EXPECT_EQ(document.GetTitle().rfind(u"Untitled ", 0), 0u) << ::Uni16ToAnsi(document.GetTitle());
}

TEST_F(ShippedTextsTest, AProgramWithoutResourcesKeepsTheKeys) {
    KvelSys::ResourceLocations::Pop(&fResources);
    // Without this reload the lookups could still answer from the folder just popped.
    KvelSys::Localization::ReloadPreferredLanguage();
    // This one is never pushed. It is just asked for its folder, and must say no for a path that
    // doesn't exist.
    KvelUI::KvelUIFolderResources none(KvelSys::FileSpec(u"/nonexistent/ov-no-program"));
    KvelSys::FileSpec folder;
    EXPECT_FALSE(none.GetFolder(folder, true));
    EXPECT_EQ(KvelUI::StandardMenuTitle(FourCharCode("file")), u"stdm/menu/FILE");
    // Restores the balance, so that the pop in TearDown has a push to match.
    KvelSys::ResourceLocations::Push(&fResources);
}

TEST_F(ShippedTextsTest, AnAlertSitsOverTheWindowItAsksAbout) {
    // The sides are given as top, left, bottom, right, so this window is 600 wide and 400 high,
    // with its middle at 600 across.
    auto parent = kveluitest::MakeTestWindow(KvelUI::MakeRect(120, 300, 520, 900));
    parent->Show();
    auto* alert = new KvelUI::KvelUIAlertWindow(6, FourCharCode("tsal"), u"Go on?", u"Yes", u"No");
    parent->BeginModal(alert);
    ASSERT_TRUE(alert->IsVisible());
    const KvelUI::KvelUIRect over = parent->GetFrameRect(), frame = alert->GetFrameRect();
    EXPECT_NEAR((frame.left + frame.right) / 2.0, (over.left + over.right) / 2.0, 1.0);
    // A third of the spare height goes above the alert: one 100 high would sit 100 below the top
    // of this window, (400 - 100) / 3. The tolerance of 1 covers rounding.
    EXPECT_NEAR(frame.top - over.top, (KvelUI::RectHeight(over) - KvelUI::RectHeight(frame)) / 3, 1.0);
    // Ends the modal state and lets the queued work run before the next alert is made.
    alert->OnCancel();
    RunQueued();

    // Over a window narrower than itself at the screen's left edge: whole on
    // the screen, still across the window's middle.
    auto narrow = kveluitest::MakeTestWindow(KvelUI::MakeRect(60, 10, 260, 110));
    narrow->Show();
    auto* edge = new KvelUI::KvelUIAlertWindow(6, FourCharCode("tsal"), u"Go on?", u"Yes", u"No");
    narrow->BeginModal(edge);
    const KvelUI::KvelUIRect whole = edge->GetFrameRect();
    // The narrow window's middle is at 60, so an alert 300 wide would start at 60 - 150 = -90. It
    // is moved right until its left edge is at 0.
    EXPECT_EQ(whole.left, 0);
    // Proves that the alert really is wider than its window, which is 100 wide; otherwise this
    // part would test nothing new.
    EXPECT_GT(KvelUI::RectWidth(whole), 100);
    EXPECT_LE(whole.right, 1024);
    edge->OnCancel();
    RunQueued();

    // Shown by itself: over the screen (1024 wide in the tests).
    auto* alone = new KvelUI::KvelUIAlertWindow(6, FourCharCode("tsal"), u"Go on?", u"Yes", u"No");
    alone->Show();
    const KvelUI::KvelUIRect centred = alone->GetFrameRect();
    EXPECT_NEAR((centred.left + centred.right) / 2.0, 512.0, 1.0);
    alone->OnCancel();
    RunQueued();
}

TEST_F(ShippedTextsTest, TheSplitViewsKnobShipsWithTheTexts) {
    // Read as the resource manager reads a found picture.
    const std::string path = std::string(OV_KVELUI_RESOURCES) + "/en.lproj/KvelUI_DividerKnob.png";
    // DecodePng returns a plain pointer, and the unique_ptr takes charge of deleting it.
    std::unique_ptr<KvelUI::KvelUIDrawingImage> knob(
        KvelUI::KvelUIResourceManager::DecodePng(KvelSys::FileSpec(uni16string(path.begin(), path.end()))));
    ASSERT_NE(knob, nullptr);
    EXPECT_EQ(knob->GetWidth(), 6u);
    EXPECT_EQ(knob->GetHeight(), 18u);
}
