// Window furniture under Wine: etched divider lines, the separator, the
// gradient bar, and tabs over the system's tab control, picked by a real
// pointer; the preferences window's pages on those tabs.
#include "OvGuiTest.h"

#include <commctrl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "KvelUIApplication.h"
#include "KvelUIApplicationImpWin.h"
#include "KvelUIFurnitureImpsWin.h"
#include "KvelUIGuiPaneTestSupport.h"
#include "KvelUIPaneButton.h"
#include "KvelUIPaneContaining.h"
#include "KvelUIPaneDisclosable.h"
#include "KvelUIPaneDisclosureButton.h"
#include "KvelUIPaneDivider.h"
#include "KvelUIPaneGradientBar.h"
#include "KvelUIPaneGroups.h"
#include "KvelUIPaneSplitView.h"
#include "KvelUIPaneTabs.h"
#include "KvelUIPaneWindowPane.h"
#include "KvelUIPaneYesNo.h"
#include "KvelUIPreferencesWindow.h"
#include "KvelUIWindow.h"
#include "Listener.h"
#include "OvMemoryPreferences.h"
#include "Preferences.h"

namespace {

using KvelSys::Core::FourCharCode;
using KvelUI::MakeRect;

using GuiFurnitureTest = kveluiguitest::ApplicationTest;

HWND FurnitureHandleOf(KvelUI::KvelUIPane* pane) { return static_cast<HWND>(pane->GetImp()->GetNativeHandle()); }

std::unique_ptr<KvelUI::KvelUIWindow> MakeFurnitureWindow(int width, int height) {
    // The window comes back placed and sized but not shown: the tests add their panes first and
    // call Show themselves. The caller owns it, and its panes must not be used after it has gone.
    auto window = std::make_unique<KvelUI::KvelUIWindow>(KvelUI::kWindowClassPalette | 4, FourCharCode("furn"),
                                                         nullptr);
    window->MoveTo({120, 160});
    window->SetContentSize(width, height);
    return window;
}

void ClickOnTab(HWND control, int index) {
    RECT tab{};
    // The control gives the tab's rectangle in its own client coordinates, which ClientToScreen
    // turns into a screen point for the pointer. A failed ASSERT here leaves this helper only, and
    // the calling test goes on without a click.
    ASSERT_TRUE(SendMessageW(control, TCM_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&tab)));
    POINT middle{(tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2};
    ClientToScreen(control, &middle);
    kveluiguitest::ClickAtScreenPoint(middle.x, middle.y);
}

KvelSys::Core::uni16string TabText(HWND control, int index) {
    char16_t text[100] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = reinterpret_cast<LPWSTR>(text);
    // Room for 99 characters and the closing zero. The text comes back as the control stores it,
    // so an ampersand doubled for display is still double here.
    item.cchTextMax = 100;
    SendMessageW(control, TCM_GETITEMW, WPARAM(index), reinterpret_cast<LPARAM>(&item));
    return text;
}

class TabMessages : public KvelSys::Listener {
public:
    bool ListenToMessage(KvelSys::Broadcaster*, uint32_t code, KvelSys::BroadcastParameter*) override {
        // Only these two codes are kept, in the order they arrive, so a test can compare the whole
        // list and notice a missing, repeated or swapped announcement without minding other
        // messages.
        if (code == FourCharCode("pval") || code == FourCharCode("pvlu")) codes.push_back(code);
        return true;
    }
    std::vector<uint32_t> codes;
};

// The darkest grey along a row of the pixels shown, between two columns.
int DarkestInRow(const kveluiguitest::Shown& shown, int y, int from, int to) {
    // Starts from white, so an empty range gives 255. The end column is not included, and the red
    // channel stands for the grey.
    int darkest = 255;
    for (int x = from; x < to; ++x) darkest = std::min(darkest, shown.Red(x, y));
    return darkest;
}

}  // namespace

TEST_F(GuiFurnitureTest, DividersAreEtchedLinesAndTheGradientBarLeadsWithOne) {
    auto window = MakeFurnitureWindow(300, 200);
    KvelUI::KvelUIPaneWindowPane* content = window->GetContentPane();
    auto* across = new KvelUI::KvelUIPaneDivider(content, 1, KvelUI::KvelUIPaneDivider::kHorizontal);
    across->SetFrame(MakeRect(20, 10, 22, 110));
    auto* down = new KvelUI::KvelUIPaneDivider(content, 2, KvelUI::KvelUIPaneDivider::kVertical);
    down->SetFrame(MakeRect(40, 150, 140, 152));
    const HWND acrossHandle = FurnitureHandleOf(across), downHandle = FurnitureHandleOf(down);
    ASSERT_NE(acrossHandle, nullptr);
    ASSERT_NE(downHandle, nullptr);
    // The style holds other bits besides the kind of static control, so those are masked off
    // before comparing.
    EXPECT_EQ(GetWindowLongPtrW(acrossHandle, GWL_STYLE) & SS_TYPEMASK, SS_ETCHEDHORZ);
    EXPECT_EQ(GetWindowLongPtrW(downHandle, GWL_STYLE) & SS_TYPEMASK, SS_ETCHEDVERT);
    int width = 0, height = 0;
    across->GetPreferredSize(width, height);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 2);

    auto* separator = new KvelUI::KvelUIPaneSeparator(content, 3, MakeRect(160, 10, 170, 90));
    ASSERT_NE(FurnitureHandleOf(separator), nullptr);
    // A static control without SS_NOTIFY lets mouse input pass through to its parent; the
    // separator has to have it.
    EXPECT_NE(GetWindowLongPtrW(FurnitureHandleOf(separator), GWL_STYLE) & SS_NOTIFY, 0);
    separator->GetPreferredSize(width, height);
    // The separator prefers the size it was made with: 90 - 10 = 80 across and 170 - 160 = 10
    // down.
    EXPECT_EQ(width, 80);
    EXPECT_EQ(height, 10);

    auto* bar = new KvelUI::KvelUIPaneGradientBar(content);
    auto* button = new KvelUI::KvelUIPaneButton(bar, 4, u"Go");
    button->SetSize(60, 22);
    bar->AddPane(button, 0, 1, 1);
    bar->SetFrame(MakeRect(150, 170, 190, 290));
    bar->Layout();
    // The divider's frame is relative to the bar, which is 290 - 170 = 120 wide. The line takes
    // the top two rows over that full width, so the button may start at row 2 at the earliest.
    const KvelUI::KvelUIRect line = bar->GetDivider()->GetFrame();
    EXPECT_EQ(line.top, 0);
    EXPECT_EQ(KvelUI::RectWidth(line), 120);
    EXPECT_EQ(KvelUI::RectHeight(line), 2);
    EXPECT_GE(button->GetFrame().top, 2);

    window->Show();
    kveluiguitest::PumpFor(30);
    EXPECT_TRUE(ovguitest::SaveScreenshot("dividers"));
    // The etched lines show darker than the palette's face along them.
    const kveluiguitest::Shown shown = kveluiguitest::ReadBack(FurnitureHandleOf(content));
    ASSERT_GT(shown.width, 150);
    // The divider's frame covers rows 20 and 21. An etched line pairs a dark row with a light one,
    // so the darker of the two is taken.
    EXPECT_LT(std::min(DarkestInRow(shown, 20, 20, 100), DarkestInRow(shown, 21, 20, 100)), 200);
    // Row 90 crosses the upright divider halfway between 40 and 140; columns 148 to 153 take in
    // its two at 150 with a little to spare.
    EXPECT_LT(DarkestInRow(shown, 90, 148, 154), 200);
}

TEST_F(GuiFurnitureTest, TabsShowThePagePickedByThePointer) {
    auto window = MakeFurnitureWindow(360, 240);
    auto* tabs = new KvelUI::KvelUIPaneTabs(window->GetContentPane(), 10, nullptr);
    tabs->SetFrame(MakeRect(10, 10, 230, 350));
    const HWND control = FurnitureHandleOf(tabs);
    ASSERT_NE(control, nullptr);
    char16_t className[64] = {};
    GetClassNameW(control, reinterpret_cast<LPWSTR>(className), 64);
    EXPECT_EQ(KvelSys::Core::uni16string(className), u"SysTabControl32");
    KvelUI::KvelUIPaneContaining* first = tabs->AppendPage(u"Colour & Ink");
    KvelUI::KvelUIPaneContaining* second = tabs->AppendPage(u"&Marks");
    KvelUI::KvelUIPaneContaining* third = tabs->AppendPage(u"Output");
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(SendMessageW(control, TCM_GETITEMCOUNT, 0, 0), 3);
    // The ampersand standing alone between blanks is doubled so that the tab draws it. The one
    // directly before a letter, in the next title, stays single and marks the keyboard letter.
    EXPECT_EQ(TabText(control, 0), u"Colour && Ink");
    EXPECT_EQ(TabText(control, 1), u"&Marks");
    // The page lies inside the tab control's frame, below the tabs.
    KvelUI::KvelUIRect insets;
    tabs->GetInsets(insets);
    EXPECT_GT(insets.top, 10);
    // The page starts exactly where the insets say, which is how it stays clear of the row of
    // tabs.
    EXPECT_EQ(first->GetFrame().top, insets.top);
    TabMessages messages;
    tabs->AddListener(&messages);
    window->Show();
    kveluiguitest::PumpFor(30);

    ClickOnTab(control, 1);
    EXPECT_EQ(tabs->GetSelectedIndex(), 1);
    EXPECT_FALSE(first->IsVisible());
    EXPECT_TRUE(second->IsVisible());
    EXPECT_TRUE(IsWindowVisible(FurnitureHandleOf(second)));
    // One click makes exactly two announcements, 'pval' and then 'pvlu'; the list is compared
    // whole, so a second pair would fail as well.
    EXPECT_EQ(messages.codes, (std::vector<uint32_t>{FourCharCode("pval"), FourCharCode("pvlu")}));
    EXPECT_TRUE(ovguitest::SaveScreenshot("tabs"));

    // Out of range, or the page shown: nothing happens.
    messages.codes.clear();
    // With three pages the indices are 0 to 2, so 7 and -1 must be ignored and not moved to the
    // nearest page. Neither call may announce anything.
    tabs->SetSelectedIndex(7);
    tabs->SetSelectedIndex(-1);
    tabs->SetSelectedIndex(1);
    EXPECT_TRUE(messages.codes.empty());
    EXPECT_EQ(SendMessageW(control, TCM_GETCURSEL, 0, 0), 1);

    // The selected last page goes: the new last one is shown and selected.
    tabs->SetSelectedIndex(2);
    EXPECT_EQ(SendMessageW(control, TCM_GETCURSEL, 0, 0), 2);
    // Index 2 no longer exists after this, so the pane and the system control both have to move to
    // 1; they are checked separately because each keeps its own selection.
    tabs->DeletePage(2);
    EXPECT_EQ(tabs->GetSelectedIndex(), 1);
    EXPECT_EQ(SendMessageW(control, TCM_GETCURSEL, 0, 0), 1);
    EXPECT_TRUE(second->IsVisible());
    // The listener is a local declared after the window and so is destroyed first; it has to be
    // taken off before that.
    tabs->RemoveListener(&messages);
}

TEST_F(GuiFurnitureTest, ATabPaneSmallerThanItsInsetsGivesOnePixelPages) {
    auto window = MakeFurnitureWindow(200, 100);
    auto* tabs = new KvelUI::KvelUIPaneTabs(window->GetContentPane(), 11, nullptr);
    // The pane is four by four pixels, less than its insets take up, so a plain subtraction would
    // give the page a negative size. The page is expected to keep at least one pixel each way.
    tabs->SetFrame(MakeRect(5, 5, 9, 9));
    KvelUI::KvelUIPaneContaining* page = tabs->AppendPage(u"Tight");
    ASSERT_NE(page, nullptr);
    EXPECT_GE(KvelUI::RectWidth(page->GetFrame()), 1);
    EXPECT_GE(KvelUI::RectHeight(page->GetFrame()), 1);
}

TEST_F(GuiFurnitureTest, ThePreferencesWindowShowsItsPagesOnTabsAboveTheAnswers) {
    auto* preferences = new KvelUI::KvelUIPreferencesWindow(6, FourCharCode("pref"), nullptr);
    // The pages are kept by the implementation, and the cast gives access to the tab pane it
    // builds for them.
    auto* imp = dynamic_cast<KvelUI::KvelUIPreferencesPagesOnTabs*>(preferences->GetImp());
    ASSERT_NE(imp, nullptr);
    ASSERT_NE(preferences->InsertPage(0, u"General", u"", ""), nullptr);
    ASSERT_NE(preferences->InsertPage(1, u"Colour", u"", ""), nullptr);
    ASSERT_NE(preferences->InsertPage(2, u"Output", u"", ""), nullptr);
    // A negative position is refused with null, and the tab count of 3 checked below shows that no
    // page was added for it.
    EXPECT_EQ(preferences->InsertPage(-1, u"Nowhere", u"", ""), nullptr);
    // Its answer row, as the window's own buttons fill it.
    KvelUI::KvelUIPaneYesNo* answers = preferences->GetAnswerPane();
    ASSERT_NE(answers, nullptr);
    answers->SetYesText(u"OK");
    answers->SetCancelText(u"Cancel");
    preferences->SetContentSize(420, 300);
    // Lays the panes out for the new size before the window is shown, so the frames compared below
    // belong to a content of 420 by 300.
    preferences->GetContentPane()->Layout();
    preferences->MoveTo({100, 100});
    preferences->Show();
    kveluiguitest::PumpFor(30);
    KvelUI::KvelUIPaneTabs* tabs = imp->GetTabs();
    ASSERT_NE(tabs, nullptr);
    const HWND control = FurnitureHandleOf(tabs);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(SendMessageW(control, TCM_GETITEMCOUNT, 0, 0), 3);
    // Nothing in the test picks a page, so the first one has to be selected by default.
    EXPECT_EQ(SendMessageW(control, TCM_GETCURSEL, 0, 0), 0);
    EXPECT_TRUE(tabs->GetPage(0)->IsVisible());
    EXPECT_FALSE(tabs->GetPage(1)->IsVisible());
    // The tabs fill the middle; the answer row lies below them.
    EXPECT_GE(answers->GetFrame().top, tabs->GetFrame().bottom);
    ASSERT_NE(answers->GetYesButton(), nullptr);
    EXPECT_TRUE(IsWindowVisible(FurnitureHandleOf(answers->GetYesButton())));
    // The row must end within the content's height of 300, and the next check sees that it was not
    // squeezed flat to get there.
    EXPECT_LE(answers->GetFrame().bottom, 300);
    EXPECT_GT(KvelUI::RectHeight(answers->GetFrame()), 10);
    EXPECT_GT(KvelUI::RectWidth(tabs->GetFrame()), 300);
    EXPECT_TRUE(ovguitest::SaveScreenshot("preferences-tabs"));
    ClickOnTab(control, 2);
    EXPECT_EQ(tabs->GetSelectedIndex(), 2);
    EXPECT_TRUE(tabs->GetPage(2)->IsVisible());
    // Its close box, without an answer: the result stays cancel.
    SendMessageW(static_cast<HWND>(preferences->GetImp()->GetNativeHandle()), WM_SYSCOMMAND, SC_CLOSE, 0);
    // WM_SYSCOMMAND with SC_CLOSE is what a click on the close box produces. It was sent and not
    // posted, so it has been handled by now and the result can be read at once.
    EXPECT_EQ(preferences->GetResultCode(), 2);
    kveluiguitest::PumpFor(20);
}

TEST_F(GuiFurnitureTest, TabsFromADescriptionTakeTheirTitlesFromTheContentBlock) {
    auto window = MakeFurnitureWindow(300, 200);
    const KvelUI::KvelUIDescriptionRecord description[] = {
        {50, FourCharCode("coni"), 0},
        {0, FourCharCode("name"), reinterpret_cast<intptr_t>("Paper & Ink")},
        {0, FourCharCode("tnfi"), 0},
        {0, 0, 0},
        {0, FourCharCode("namu"), reinterpret_cast<intptr_t>(u"Marks")},
        {0, FourCharCode("tnfi"), 0},
        {0, 0, 0},
        {0, 0, 0},
        {0, 0, 0},
    };
    // A title stands in front of the 'tnfi' record it belongs to, as plain characters under 'name'
    // or as 16-bit ones under 'namu'. The zero records at the end close the open levels from the
    // inside out, so dropping one would let the reading run past the table.
    auto* tabs = new KvelUI::KvelUIPaneTabs(window->GetContentPane(), 50, description);
    const HWND control = FurnitureHandleOf(tabs);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(tabs->GetPageCount(), 2);
    EXPECT_EQ(SendMessageW(control, TCM_GETITEMCOUNT, 0, 0), 2);
    EXPECT_EQ(TabText(control, 0), u"Paper && Ink");
    EXPECT_EQ(TabText(control, 1), u"Marks");
}

namespace {

class FurnitureHits : public KvelSys::Listener {
public:
    bool ListenToMessage(KvelSys::Broadcaster*, uint32_t code, KvelSys::BroadcastParameter*) override {
        // Other codes pass unnoticed, so the count is that of the 'phit' messages alone.
        if (code == FourCharCode("phit")) ++hits;
        return true;
    }
    int hits = 0;
};

}  // namespace

TEST_F(GuiFurnitureTest, GroupsFrameTheirPanesAndAHyperlinkOpensItsURL) {
    auto window = MakeFurnitureWindow(360, 260);
    KvelUI::KvelUIPaneWindowPane* content = window->GetContentPane();
    auto* labelled = new KvelUI::KvelUIPaneLabelledGroup(content, 20, u"");
    labelled->SetFrame(MakeRect(10, 10, 120, 200));
    auto* imp = dynamic_cast<KvelUI::KvelUIPaneLabelledGroupImpWin*>(labelled->GetImp());
    ASSERT_NE(imp, nullptr);
    KvelUI::KvelUIRect untitled, titled;
    labelled->GetInsets(untitled);
    labelled->SetText(u"Marks & Bleeds");
    labelled->GetInsets(titled);
    // An empty title takes up no line of its own, so giving the group one has to move its content
    // further down.
    EXPECT_GT(titled.top, untitled.top);
    EXPECT_EQ(titled.left, 3);
    char16_t boxText[100] = {};
    GetWindowTextW(imp->GetGroupBox(), reinterpret_cast<LPWSTR>(boxText), 100);
    // The system's group box would take a single ampersand for a keyboard mark, so the title is
    // stored in it with the ampersand doubled.
    EXPECT_EQ(KvelSys::Core::uni16string(boxText), u"Marks && Bleeds");

    auto* frame = new KvelUI::KvelUIPaneGroup(content, 21, nullptr);
    frame->SetFrame(MakeRect(10, 210, 120, 350));
    EXPECT_EQ(GetWindowLongPtrW(FurnitureHandleOf(frame), GWL_STYLE) & SS_TYPEMASK, SS_ETCHEDFRAME);

    auto* link = new KvelUI::KvelUIPaneHyperlink(content, 22, u"Open the guide");
    int width = 0, height = 0;
    link->GetPreferredSize(width, height);
    EXPECT_GT(width, 40);
    // The frame is built from the preferred size with its top at 150 and its left at 20, so the
    // text has all the room it asks for.
    link->SetFrame(MakeRect(150, 20, 150 + height, 20 + width));
    link->SetURL("https://example.org/guide");
    FurnitureHits hits;
    link->AddListener(&hits);
    // An opener that writes down what it was given, first on the PATH.
    char folder[] = "/tmp/ov-furniture-XXXXXX";
    // mkdtemp writes the unique name over the X's, so the template has to be a writable array and
    // not a pointer to a literal.
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string opened = std::string(folder) + "/opened", script = std::string(folder) + "/xdg-open";
    if (FILE* out = std::fopen(script.c_str(), "w")) {
        // The doubled percent signs leave one for the shell's own printf, which writes the first
        // argument with no line end. The file therefore holds the URL exactly and can be compared
        // as it is.
        std::fprintf(out, "#!/bin/sh\nprintf '%%s' \"$1\" > '%s'\n", opened.c_str());
        std::fclose(out);
    }
    // Without permission to execute, the search along the PATH would pass the script by.
    chmod(script.c_str(), 0755);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    // Putting the folder first makes this script win over an installed xdg-open; the old value is
    // kept behind it and put back right after the click.
    setenv("PATH", (std::string(folder) + ":" + oldPath).c_str(), 1);

    window->Show();
    kveluiguitest::PumpFor(30);
    EXPECT_TRUE(ovguitest::SaveScreenshot("groups"));
    // The link's text is drawn in the link blue.
    const kveluiguitest::Shown shown = kveluiguitest::ReadBack(FurnitureHandleOf(link));
    // Counts pixels of the exact link colour. Smoothed edges of the letters have mixed colours and
    // do not count, so the bar is set low at 10.
    int blue = 0;
    for (uint32_t pixel : shown.pixels)
        if (pixel == 0x0000c0) ++blue;
    EXPECT_GT(blue, 10);

    RECT area{};
    GetWindowRect(FurnitureHandleOf(link), &area);
    // Five pixels in from the left and halfway down, so that the click falls on the link near the
    // start of its text.
    kveluiguitest::ClickAtScreenPoint(area.left + 5, (area.top + area.bottom) / 2);
    setenv("PATH", oldPath.c_str(), 1);
    EXPECT_EQ(hits.hits, 1);
    std::string got;
    // If nothing was opened the file is missing and got stays empty, so the comparison below fails
    // with a clear message.
    if (FILE* in = std::fopen(opened.c_str(), "r")) {
        char buffer[200] = {};
        got.assign(buffer, std::fread(buffer, 1, sizeof(buffer) - 1, in));
        std::fclose(in);
    }
    EXPECT_EQ(got, "https://example.org/guide");
    std::remove(opened.c_str());
    std::remove(script.c_str());
    rmdir(folder);
    // The hits are a local that goes before the window does, so the link must not keep pointing to
    // them.
    link->RemoveListener(&hits);
}

namespace {

// This function and MakeGuidedBox are called through the addresses in the 'clsf' records. Those
// addresses pass through an integer, so the compiler cannot check them: the parameters must stay
// as the reader of the table expects.
KvelUI::KvelUIPane* MakeGuidedGroup(KvelUI::KvelUIPane* parent, uint32_t id, KvelUI::KvelUIDescription description) {
    return new KvelUI::KvelUIPaneLabelledGroup(parent, id, description);
}

KvelUI::KvelUIPane* MakeGuidedBox(KvelUI::KvelUIPane* parent, uint32_t id, KvelUI::KvelUIDescription description) {
    auto* box = new KvelUI::KvelUIPaneContaining(parent, id, description);
    // The border lets the box be seen in the screenshot; the checks themselves use window
    // rectangles.
    box->SetBorderStyle(1);
    return box;
}

// The grid records of a described item after its own: every edge on the
// guides the build gives it.
#define OV_GRID_EDGES                                                                                  \
    {0, FourCharCode("gofl"), 0}, {0, FourCharCode("gidt"), 0}, {0, FourCharCode("goft"), 0},         \
        {0, FourCharCode("gidr"), 0}, {0, FourCharCode("gofr"), 0}, {0, FourCharCode("gidb"), 0},     \
        {0, FourCharCode("gofb"), 0}

RECT ScreenRectOf(KvelUI::KvelUIPane* pane) {
    RECT area{};
    // Screen coordinates are used because the group, its panes and the content have different
    // parents, and this way their edges can be subtracted directly.
    GetWindowRect(FurnitureHandleOf(pane), &area);
    return area;
}

}  // namespace

TEST_F(GuiFurnitureTest, ALabelledGroupsDescribedPanesLieOnTheWindowsGuidesInsideItsInsets) {
    // Inside the group: a row across it, then a pane down to its bottom.
    const KvelUI::KvelUIDescriptionRecord inside[] = {
        {61, FourCharCode("clsf"), reinterpret_cast<intptr_t>(&MakeGuidedBox)},
        {61, FourCharCode("righ"), 80}, {61, FourCharCode("bott"), 24},
        {61, FourCharCode("giel"), 0}, OV_GRID_EDGES,
        {62, FourCharCode("clsf"), reinterpret_cast<intptr_t>(&MakeGuidedBox)},
        {62, FourCharCode("righ"), 80}, {62, FourCharCode("bott"), 24},
        {62, FourCharCode("gibl"), 0}, OV_GRID_EDGES,
        {0, 0, 0},
    };
    // The window measures 480 - 120 = 360 by 400 - 160 = 240, the size the first round of the loop
    // below sets again. The group's 'pane' record points to the table of its own panes, and every
    // record of an item repeats that item's number in its first column.
    const KvelUI::KvelUIDescriptionRecord table[] = {
        {0, FourCharCode("titu"), reinterpret_cast<intptr_t>(u"Guided")},
        {0, FourCharCode("top "), 160}, {0, FourCharCode("left"), 120},
        {0, FourCharCode("bott"), 400}, {0, FourCharCode("righ"), 480},
        // The content's right and bottom guides follow the window's edges.
        {0, FourCharCode("rear"), KvelUI::kContentRightGuide}, {0, FourCharCode("rear"), KvelUI::kContentBottomGuide},
        {0, FourCharCode("pani"), 0},
        {8, FourCharCode("clsf"), reinterpret_cast<intptr_t>(&MakeGuidedGroup)},
        {8, FourCharCode("titu"), reinterpret_cast<intptr_t>(u"Marks & Bleeds")},
        {8, FourCharCode("pane"), reinterpret_cast<intptr_t>(inside)},
        {8, FourCharCode("righ"), 200}, {8, FourCharCode("bott"), 120},
        {8, FourCharCode("gibl"), 0}, OV_GRID_EDGES,
        {0, 0, 0},
        {0, 0, 0},
    };
    KvelUI::KvelUIWindow window(table);
    KvelUI::KvelUIPaneWindowPane* content = window.GetContentPane();
    auto* group = dynamic_cast<KvelUI::KvelUIPaneLabelledGroup*>(content->FindPaneByID(8));
    ASSERT_NE(group, nullptr);
    // The search from the content also reaches panes inside the group; the parent check below
    // shows that these two are not direct children of the content.
    KvelUI::KvelUIPane* row = content->FindPaneByID(61);
    KvelUI::KvelUIPane* rest = content->FindPaneByID(62);
    ASSERT_TRUE(row && rest);
    EXPECT_EQ(row->GetParent(), group);
    KvelUI::KvelUIRect insets;
    group->GetInsets(insets);
    // Top and bottom insets have to differ, or a layout that mixed them up could pass the checks
    // in the loop.
    EXPECT_GT(insets.top, insets.bottom) << "the title's inset";
    window.Show();
    kveluiguitest::PumpFor(30);
    // In the real windows, at two sizes of the window: the group on the
    // content's guides (its edges follow the window's), its panes on the
    // same guides moved in by its insets.
    RECT before{};
    for (int32_t grow : {0, 80}) {
        // First 360 by 240, then 440 by 320. The insets were read once, before the loop, because
        // they must not change with the size.
        window.SetContentSize(360 + grow, 240 + grow);
        kveluiguitest::PumpFor(20);
        const RECT box = ScreenRectOf(group), first = ScreenRectOf(row), second = ScreenRectOf(rest);
        POINT origin{0, 0};
        ClientToScreen(FurnitureHandleOf(content), &origin);
        EXPECT_GT(box.left - origin.x, 0) << grow;
        // The outer guides leave the same margin at the top as at the left.
        EXPECT_EQ(box.top - origin.y, box.left - origin.x) << grow;
        // The first round has nothing to compare with. In the second the right and bottom edges
        // must have moved by the full 80, which equals grow only because the first size was made
        // with 0.
        if (grow != 0) {
            EXPECT_EQ(box.right - before.right, grow);
            EXPECT_EQ(box.bottom - before.bottom, grow);
        }
        before = box;
        EXPECT_EQ(first.left - box.left, insets.left) << grow;
        EXPECT_EQ(first.top - box.top, insets.top) << grow;
        EXPECT_EQ(box.right - first.right, insets.right) << grow;
        EXPECT_EQ(second.left, first.left) << grow;
        EXPECT_EQ(second.right, first.right) << grow;
        // The panes sit on neighbouring rows, so there has to be a gap between them and not merely
        // a shared edge.
        EXPECT_GT(second.top, first.bottom) << grow;
        // The lower pane reaches down to the group's bottom inset, although its described height
        // is 24: the guides decide and not the size given.
        EXPECT_EQ(box.bottom - second.bottom, insets.bottom) << grow;
    }
    EXPECT_TRUE(ovguitest::SaveScreenshot("labelled-group-guides"));
}

#undef OV_GRID_EDGES

namespace {

void FurnitureMouse(int x, int y, DWORD flags) {
    // The event travels through the system and may arrive late. Pumping before and after the short
    // sleep lets each step be handled before the next is sent; flags of 0 mean a plain move.
    kveluiguitest::SendPointerAt(x, y, flags);
    kveluiguitest::PumpFor(15);
    Sleep(20);
    kveluiguitest::PumpFor(15);
}

}  // namespace

TEST_F(GuiFurnitureTest, ADividerDraggedByThePointerResizesThePanesLive) {
    auto window = MakeFurnitureWindow(426, 170);
    auto* view = new KvelUI::KvelUIPaneSplitView(window->GetContentPane(), 30, 1);
    auto* left = new KvelUI::KvelUIPaneContaining(view, MakeRect(0, 0, 10, 10));
    auto* right = new KvelUI::KvelUIPaneContaining(view, MakeRect(0, 0, 10, 10));
    // Added while the view has no width: both start from the same size.
    view->AddPane(left, 1);
    view->AddPane(right, 1);
    view->SetFrame(MakeRect(10, 10, 160, 416));
    view->LayoutChildren();
    // The view is 416 - 10 = 406 wide and the divider takes 6, which leaves 400 for two equal
    // panes of 200.
    ASSERT_EQ(view->GetDividerPosition(0), 200);
    window->Show();
    kveluiguitest::PumpFor(30);
    // The divider covers x 200 to 205 of the view, so 203 is its middle, and 75 is half the view's
    // height of 150.
    POINT divider{203, 75};
    ClientToScreen(FurnitureHandleOf(view), &divider);
    // Over the divider the pointer becomes the left-right arrow.
    FurnitureMouse(divider.x - 20, divider.y, 0);
    FurnitureMouse(divider.x, divider.y, 0);
    FurnitureMouse(divider.x, divider.y + 1, 0);
    // The pointer comes from outside and then moves once more within the divider, so the view has
    // been asked for its cursor by now.
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_SIZEWE)));
    FurnitureMouse(divider.x, divider.y, MOUSEEVENTF_LEFTDOWN);
    // From x 203 to 233 with the button still down: the divider has to follow from 200 to 230
    // before the release, which is what live resizing means.
    FurnitureMouse(divider.x + 30, divider.y, 0);
    kveluiguitest::PumpUntil([&] { return view->GetDividerPosition(0) == 230; });
    EXPECT_EQ(view->GetDividerPosition(0), 230);
    FurnitureMouse(divider.x + 60, divider.y, 0);
    FurnitureMouse(divider.x + 60, divider.y, MOUSEEVENTF_LEFTUP);
    kveluiguitest::PumpUntil([&] { return view->GetDividerPosition(0) == 260; });
    EXPECT_EQ(view->GetDividerPosition(0), 260);
    EXPECT_EQ(KvelUI::RectWidth(left->GetFrame()), 260);
    // The second pane begins behind the divider: 260 + 6 = 266.
    EXPECT_EQ(right->GetFrame().left, 266);
    EXPECT_TRUE(ovguitest::SaveScreenshot("split-view"));
    // The divider shows its knob, the grips dark over light.
    InvalidateRect(FurnitureHandleOf(view), nullptr, TRUE);
    kveluiguitest::PumpFor(20);
    const kveluiguitest::Shown shown = kveluiguitest::ReadBack(FurnitureHandleOf(view));
    // Looks through the divider's six columns, 260 to 265, over the whole height for the exact
    // dark colour of the grips.
    int grips = 0;
    for (int y = 0; y < shown.height; ++y)
        for (int x = 260; x < 266 && x < shown.width; ++x)
            if (shown.At(x, y) == 0x606060) ++grips;
    EXPECT_GE(grips, 6);
}

namespace {

class DividerClicks : public KvelSys::Listener {
public:
    bool ListenToMessage(KvelSys::Broadcaster*, uint32_t code, KvelSys::BroadcastParameter* parameter) override {
        if (code == FourCharCode("didc"))
            if (auto* event = dynamic_cast<KvelUI::KvelUIDividerDoubleClickedEvent*>(parameter))
                dividers.push_back(event->GetDivider());
        return true;
    }
    std::vector<int32_t> dividers;
};

// A window keeping its frame, with a split view of two panes at least 100
// wide, the first collapsible.
struct SplitPalette {
    SplitPalette() : window(MakeFurnitureWindow(426, 170)) {
        window->SetFrameFlags(KvelUI::kFrameKeepFrame);
        // The fixed number lets a later window find what an earlier one saved for this view. The
        // panes, their minimum and the collapsible mark are set up ahead of RestoreFrame, so that
        // the saved state meets the same arrangement it was taken from.
        view = new KvelUI::KvelUIPaneSplitView(window->GetContentPane(), FourCharCode("gsp1"), 1);
        for (int i = 0; i < 2; ++i) {
            auto* pane = new KvelUI::KvelUIPaneContaining(view, MakeRect(0, 0, 10, 10));
            pane->SetMinimumSize(100, 20);
            view->AddPane(pane, 1);
        }
        view->SetPaneCollapsible(0, true);
        window->RestoreFrame();
        // The frame is set after RestoreFrame, so whatever is restored has to fit this width of
        // 406.
        view->SetFrame(MakeRect(10, 10, 160, 416));
        view->LayoutChildren();
        window->Show();
        kveluiguitest::PumpFor(30);
    }
    // The screen point in the middle of the view's height at x of the view.
    POINT At(int x) {
        POINT point{x, 75};
        ClientToScreen(FurnitureHandleOf(view), &point);
        return point;
    }
    // A press at `from`, moves in steps of 10 to `to` and a release there.
    void Drag(int from, int to) {
        // Every point is converted from the view's coordinates when it is needed, so the drag
        // stays right wherever the window stands.
        const POINT start = At(from);
        FurnitureMouse(start.x, start.y, 0);
        FurnitureMouse(start.x, start.y, MOUSEEVENTF_LEFTDOWN);
        const int step = to > from ? 10 : -10;
        // The target is left out of the steps and reached by the move after the loop. From 3 to 70
        // the stops are 13, 23 and so on to 63, then 70; a drag to the left counts down the same
        // way.
        for (int x = from + step; step > 0 ? x < to : x > to; x += step) {
            const POINT at = At(x);
            FurnitureMouse(at.x, at.y, 0);
        }
        const POINT end = At(to);
        FurnitureMouse(end.x, end.y, 0);
        FurnitureMouse(end.x, end.y, MOUSEEVENTF_LEFTUP);
    }
    std::unique_ptr<KvelUI::KvelUIWindow> window;
    KvelUI::KvelUIPaneSplitView* view = nullptr;
};

}  // namespace

TEST_F(GuiFurnitureTest, ASplitViewMovedOnlyAtReleaseCollapsedAndSavedComesBackInANewWindow) {
    // Preferences held in memory carry the state from one window to the next without touching the
    // user's own. They are registered before the first window is built and taken away after the
    // last has gone.
    KvelSys::RegisterUserPreferences(new ovtest::MemoryPreferences);
    {
        // Each window lives in a block of its own, so the next one can learn the state only from
        // the preferences.
        SplitPalette split;
        ASSERT_EQ(split.view->GetDividerPosition(0), 200);
        // Without live resize the panes keep their sizes until the release.
        split.view->SetLiveResize(false);
        const POINT divider = split.At(203);
        FurnitureMouse(divider.x, divider.y, MOUSEEVENTF_LEFTDOWN);
        const POINT moved = split.At(243);
        FurnitureMouse(moved.x, moved.y, 0);
        FurnitureMouse(moved.x, moved.y, 0);
        // The pointer has gone 40 to the right, from 203 to 243, yet the divider stays at 200. The
        // release then moves it to 240 in one step.
        EXPECT_EQ(split.view->GetDividerPosition(0), 200) << "nothing moves before the release";
        FurnitureMouse(moved.x, moved.y, MOUSEEVENTF_LEFTUP);
        EXPECT_TRUE(kveluiguitest::PumpUntil([&] { return split.view->GetDividerPosition(0) == 240; }));
        split.view->SetLiveResize(true);

        // A double click on the divider is announced and moves nothing.
        DividerClicks clicks;
        split.view->AddListener(&clicks);
        // Waits so that the press of the drag before cannot count as the first half of the double
        // click.
        Sleep(GetDoubleClickTime() + 50);
        const POINT at = split.At(243);
        for (int i = 0; i < 2; ++i) {
            FurnitureMouse(at.x, at.y, MOUSEEVENTF_LEFTDOWN);
            FurnitureMouse(at.x, at.y, MOUSEEVENTF_LEFTUP);
        }
        // Two presses must give a single announcement, for divider 0, the one between the two
        // panes.
        EXPECT_EQ(clicks.dividers, std::vector<int32_t>{0});
        EXPECT_EQ(split.view->GetDividerPosition(0), 240);
        split.view->RemoveListener(&clicks);

        // Dragged left past half its minimum, the first pane snaps shut.
        Sleep(GetDoubleClickTime() + 50);
        // The pointer moves 203 to the left, which would leave the first pane 240 - 203 = 37 wide.
        // That is below half its minimum of 100, so it collapses and does not stop at 100.
        split.Drag(243, 40);
        EXPECT_TRUE(split.view->IsPaneCollapsed(0));
        EXPECT_FALSE(IsWindowVisible(FurnitureHandleOf(split.view->GetPane(0))));
        EXPECT_EQ(split.view->GetDividerPosition(0), 0);
        // Saving the window's frame also stores the split view's state, which the next block
        // depends on.
        split.window->SaveFrame();
    }
    {
        // A new window of the same description opens collapsed, and the
        // pane opens again when its divider is dragged out.
        SplitPalette again;
        EXPECT_TRUE(again.view->IsPaneCollapsed(0));
        EXPECT_EQ(again.view->GetDividerPosition(0), 0);
        // A collapsed pane leaves the divider at 0 to 5, so the drag starts at its middle, 3. It
        // asks for a width of 67: enough to open the pane, being over half the minimum, but short
        // of 100, so the pane opens at 100.
        again.Drag(3, 70);
        EXPECT_FALSE(again.view->IsPaneCollapsed(0));
        EXPECT_TRUE(IsWindowVisible(FurnitureHandleOf(again.view->GetPane(0))));
        EXPECT_EQ(again.view->GetDividerPosition(0), 100);
        again.window->SaveFrame();
        // Damaged sizes in the saved state.
        KvelSys::PreferencesGroupRef settings = KvelUI::GetPaneSettingsGroup(*again.view, false);
        ASSERT_TRUE(settings);
        // These group and key names have to match the ones the split view itself reads. If they
        // drifted apart, the damage would go unread and the last block would test nothing.
        KvelSys::PreferencesGroupRef saved = settings->GetOrCreateGroup("SplitView");
        saved->GetOrCreateGroup("View Index=0")->SetInteger("Width", -5);
        saved->GetOrCreateGroup("View Index=1")->SetInteger("Width", std::numeric_limits<int32_t>::max());
    }
    {
        SplitPalette damaged;
        // The width of -5 is replaced by the minimum of 100. The other pane, saved with the
        // largest possible number, is held to what is left: 406 - 6 - 100 = 300.
        EXPECT_EQ(damaged.view->GetPaneSize(0), 100);
        EXPECT_EQ(damaged.view->GetPaneSize(1), 300);
        RECT second;
        GetWindowRect(FurnitureHandleOf(damaged.view->GetPane(1)), &second);
        RECT whole;
        GetWindowRect(FurnitureHandleOf(damaged.view), &whole);
        // The real windows are compared too, so an overflow in the layout would show even if the
        // stored sizes looked right.
        EXPECT_LE(second.right, whole.right) << "laid out within the view";
    }
    KvelSys::RegisterUserPreferences(nullptr);
}

namespace {

// A window keeping its frame, with a disclosable pane (closed at first)
// whose content is a bordered container.
struct DisclosablePalette {
    DisclosablePalette() : window(MakeFurnitureWindow(300, 220)) {
        window->SetFrameFlags(KvelUI::kFrameKeepFrame);
        // The number is the same for each window built from this struct, which is how the saved
        // state is found again. The last argument has the pane start closed, so finding it open
        // later proves that the state was restored.
        pane = new KvelUI::KvelUIPaneDisclosablePane(window->GetContentPane(), FourCharCode("gdp1"), nullptr,
                                                     false);
        pane->SetTitle(u"Output options");
        content = new KvelUI::KvelUIPaneContaining(pane, MakeRect(0, 0, 10, 10));
        content->SetBorderStyle(1);
        pane->SetContent(content);
        window->RestoreFrame();
        // The pane gets 200 pixels of height from the start, so its content has room to show as
        // soon as it is opened.
        pane->SetFrame(MakeRect(10, 10, 210, 290));
        pane->Layout();
        window->Show();
        kveluiguitest::PumpFor(30);
    }
    std::unique_ptr<KvelUI::KvelUIWindow> window;
    KvelUI::KvelUIPaneDisclosablePane* pane = nullptr;
    KvelUI::KvelUIPaneContaining* content = nullptr;
};

}  // namespace

TEST_F(GuiFurnitureTest, ADisclosablePaneOpensAndClosesFromItsTriangleAndItsStateComesBack) {
    // As with the split view, the preferences are kept in memory and outlast the first window.
    KvelSys::RegisterUserPreferences(new ovtest::MemoryPreferences);
    {
        DisclosablePalette palette;
        KvelUI::KvelUIPaneDisclosablePane* pane = palette.pane;
        KvelUI::KvelUIPaneContaining* content = palette.content;
        TabMessages messages;
        pane->AddListener(&messages);
        EXPECT_FALSE(pane->IsDisclosed());
        EXPECT_FALSE(IsWindowVisible(FurnitureHandleOf(content)));
        const HWND triangle = FurnitureHandleOf(pane->GetDisclosureButton());
        ASSERT_NE(triangle, nullptr);
        // The triangle's place is read once and used for all three clicks, so it must not move
        // when the pane opens or closes.
        RECT area{};
        GetWindowRect(triangle, &area);
        kveluiguitest::ClickAtScreenPoint((area.left + area.right) / 2, (area.top + area.bottom) / 2);
        EXPECT_TRUE(pane->IsDisclosed());
        EXPECT_TRUE(IsWindowVisible(FurnitureHandleOf(content)));
        // Visible alone would not be enough: a content left at its first height of 10 would fail
        // here.
        EXPECT_GT(KvelUI::RectHeight(content->GetFrame()), 50);
        EXPECT_EQ(messages.codes, (std::vector<uint32_t>{FourCharCode("pval"), FourCharCode("pvlu")}));
        EXPECT_TRUE(ovguitest::SaveScreenshot("disclosable"));
        // Without this pause two clicks on the same spot could be taken for a double click.
        Sleep(GetDoubleClickTime() + 50);
        kveluiguitest::ClickAtScreenPoint((area.left + area.right) / 2, (area.top + area.bottom) / 2);
        EXPECT_FALSE(pane->IsDisclosed());
        EXPECT_FALSE(IsWindowVisible(FurnitureHandleOf(content)));
        // Opened again, and left open when the window goes (which saves
        // its state).
        Sleep(GetDoubleClickTime() + 50);
        kveluiguitest::ClickAtScreenPoint((area.left + area.right) / 2, (area.top + area.bottom) / 2);
        EXPECT_TRUE(pane->IsDisclosed());
        // The listener is destroyed before the palette, which was declared first, so it is taken
        // off while both still exist.
        pane->RemoveListener(&messages);
    }
    {
        // A new window of the same description opens it from the saved
        // state, with room for its content.
        DisclosablePalette again;
        // The struct makes its pane closed, so being open here can come only from the saved state.
        EXPECT_TRUE(again.pane->IsDisclosed());
        EXPECT_TRUE(IsWindowVisible(FurnitureHandleOf(again.content)));
        EXPECT_GT(KvelUI::RectHeight(again.content->GetFrame()), 50);
        EXPECT_TRUE(ovguitest::SaveScreenshot("disclosable-restored"));
    }
    KvelSys::RegisterUserPreferences(nullptr);
}
