// Windows: sizes and positions, keys, closing, the window list and chain,
// modal sessions and frames kept in the preferences, over recording imps.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "ApplicationFolders.h"
#include "KvelUIApplication.h"
#include "KvelUIControlsTestSupport.h"
#include "KvelUILocalizedTexts.h"
#include "KvelUIPane.h"
#include "KvelUIPaneButton.h"
#include "KvelUIPaneImage.h"
#include "KvelUIPaneTitle.h"
#include "KvelUIPaneTestSupport.h"
#include "KvelUITestSupport.h"
#include "KvelUIToolbar.h"
#include "KvelUIToolbarTestSupport.h"
#include "KvelUIWindow.h"
#include "KvelUIWindowList.h"
#include "Listener.h"
#include "OvMemoryPreferences.h"
#include "Preferences.h"
#include "platform/PlatformRunLoop.h"

using KvelSys::Core::FourCharCode;
using KvelUI::KvelUIPane;
using KvelUI::KvelUIWindow;
using KvelUI::MakeRect;
using kveluitest::MakeTestWindow;
using kveluitest::RecordOf;

namespace {

class Button : public KvelUIPane {
public:
    Button(KvelUIPane* parent, uint32_t id, const KvelUI::KvelUIRect& frame)
        : KvelUIPane(parent, frame, nullptr) {
        SetImp(new kveluitest::RecordingPaneImp(this));
        FinishCreate();
        SetID(id);
    }
    uint32_t GetKind() override { return FourCharCode("butt"); }
    void HitAction(const KvelUI::KvelUIHitRecord&) override { ++hits; }
    int hits = 0;
};

class Heard : public KvelSys::Listener {
public:
    bool ListenToMessage(KvelSys::Broadcaster*, uint32_t code, KvelSys::BroadcastParameter*) override {
        codes.push_back(code);
        return true;
    }
    std::vector<uint32_t> codes;
};

class Notifier : public KvelUI::KvelUIModalizableObjectNotifier {
public:
    explicit Notifier(std::vector<int>& ends, int name) : fEnds(ends), fName(name) {}
    void ModalSessionEnded(KvelUI::KvelUIModalizerObject*) override { fEnds.push_back(fName); }
    std::vector<int>& fEnds;
    int fName;
};

bool KeyHandled(KvelUIWindow& window, uint32_t keyCode, uint32_t modifiers) {
    KvelUI::KvelUIKeyboardEvent key(FourCharCode("keyd"), keyCode, modifiers, 0, u"");
    window.HandleEvent(key);
    return key.IsHandled();
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override { kveluitest::InstallTestFactory(); }
};

}  // namespace

TEST_F(WindowTest, ContentSizesKeepZeroDimensionsAndFollowTheLimits) {
    auto window = MakeTestWindow(MakeRect(100, 100, 300, 400));
    window->SetContentSize(0, 150);
    int32_t width = 0, height = 0;
    window->GetContentSize(width, height);
    EXPECT_EQ(width, 300);
    EXPECT_EQ(height, 150);
    EXPECT_EQ(window->GetContentPane()->GetFrame(), MakeRect(100, 100, 250, 400));
    window->SetSizeLimits(320, 0, 500, 400);
    window->GetContentSize(width, height);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 150);
    window->SetContentSize(900, -5);
    window->GetContentSize(width, height);
    EXPECT_EQ(width, 500);
    EXPECT_EQ(height, 150);
    // A request outside the limits is ignored.
    window->RequestContentSize(200, 100);
    EXPECT_TRUE(window->ApplyRequestedSize());
    window->RequestContentSize(400, 100);
    EXPECT_FALSE(window->ApplyRequestedSize());
    window->GetContentSize(width, height);
    EXPECT_EQ(width, 400);
}

TEST_F(WindowTest, AToolbarReachesTheImpBeforeTheWindowKeepsItAndTheContentLeavesItsBand) {
    auto window = MakeTestWindow(MakeRect(100, 100, 300, 400));
    auto& imp = kveluitest::RecordOf(*window);
    imp.fBand = 40;
    auto toolbar = std::make_shared<KvelUI::KvelUIToolbar>(FourCharCode("tbwt"));
    using Call = std::pair<KvelUI::KvelUIToolbar*, KvelUI::KvelUIToolbar*>;
    window->SetToolbar(toolbar);
    window->SetToolbar(toolbar);
    EXPECT_EQ(imp.fToolbarCalls, (std::vector<Call>{{toolbar.get(), nullptr}}));
    EXPECT_EQ(window->GetToolbar(), toolbar);
    EXPECT_EQ(window->GetToolbarHeight(), 40);
    EXPECT_EQ(window->GetContentRect(), MakeRect(140, 100, 300, 400));
    EXPECT_EQ(window->GetContentPane()->GetFrame(), MakeRect(140, 100, 300, 400));
    // Without the toolbar the content starts at the top again.
    window->SetToolbar(nullptr);
    EXPECT_EQ(imp.fToolbarCalls, (std::vector<Call>{{toolbar.get(), nullptr}, {nullptr, toolbar.get()}}));
    EXPECT_EQ(window->GetToolbarHeight(), 0);
    EXPECT_EQ(window->GetContentPane()->GetFrame(), MakeRect(100, 100, 300, 400));
}

TEST_F(WindowTest, PositionOnParentPlacesAThirdOfTheSpareHeightAbove) {
    auto parent = MakeTestWindow(MakeRect(100, 100, 480, 500));
    auto window = MakeTestWindow(MakeRect(0, 0, 80, 200));
    window->PositionOnParent(parent.get());
    const auto parentFrame = parent->GetFrameRect(), frame = window->GetFrameRect();
    ASSERT_EQ(KvelUI::RectHeight(parentFrame) - KvelUI::RectHeight(frame), 300);
    EXPECT_EQ(frame.top, parentFrame.top + 100);
    EXPECT_EQ(frame.left, parentFrame.left + 100);
    EXPECT_EQ(window->GetContentPane()->GetScreenFrame().top, frame.top + 20);
}

TEST_F(WindowTest, KeepOnScreenLeavesTenPixelsAcrossAndTheTitleReachable) {
    auto window = MakeTestWindow(MakeRect(100, 100, 300, 300));
    struct Case {
        int32_t dh, dv, wantH, wantV;
    };
    // The frame spans (80, 100)-(300, 300) on a 1024 by 768 screen.
    const Case cases[] = {
        {0, 0, 0, 0}, {2000, 0, 914, 0}, {-2000, 0, -290, 0}, {0, -500, 0, -80}, {0, 900, 0, 668},
    };
    for (const Case& c : cases) {
        int32_t dh = c.dh, dv = c.dv;
        EXPECT_EQ(window->KeepOnScreen(dh, dv), c.dh != c.wantH || c.dv != c.wantV);
        EXPECT_EQ(dh, c.wantH) << c.dh << "," << c.dv;
        EXPECT_EQ(dv, c.wantV) << c.dh << "," << c.dv;
    }
}

TEST_F(WindowTest, ReturnAndEscapePressOnlyAShownEnabledButton) {
    auto window = MakeTestWindow(MakeRect(100, 100, 300, 300));
    auto* ok = new Button(window->GetContentPane(), 1, MakeRect(10, 10, 30, 60));
    auto* cancel = new Button(window->GetContentPane(), 2, MakeRect(10, 70, 30, 120));
    EXPECT_FALSE(KeyHandled(*window, 13, 0));
    window->SetDefaultButton(1);
    window->SetCancelButton(2);
    EXPECT_TRUE(KeyHandled(*window, 13, 0));
    EXPECT_TRUE(KeyHandled(*window, 43, 0));
    EXPECT_FALSE(KeyHandled(*window, 13, KvelUI::kModifierShift));
    EXPECT_EQ(ok->hits, 2);
    ok->Disable();
    EXPECT_TRUE(KeyHandled(*window, 13, 0));
    EXPECT_EQ(ok->hits, 2);
    EXPECT_TRUE(KeyHandled(*window, 27, 0));
    EXPECT_TRUE(KeyHandled(*window, 110, KvelUI::kModifierControl));
    cancel->Hide();
    EXPECT_TRUE(KeyHandled(*window, 27, 0));
    EXPECT_EQ(cancel->hits, 2);
}

TEST_F(WindowTest, TabOrderGoesByRowsThenColumnsAndShiftTabWrapsBackwards) {
    KvelUI::KvelUIApplication application;
    auto window = MakeTestWindow(MakeRect(100, 100, 400, 400));
    KvelUIPane* content = window->GetContentPane();
    // Made out of order: second row right, first row right, first row left,
    // second row left.
    auto* d = new Button(content, 14, MakeRect(40, 100, 60, 150));
    auto* b = new Button(content, 12, MakeRect(10, 100, 30, 150));
    auto* a = new Button(content, 11, MakeRect(10, 10, 30, 60));
    auto* c = new Button(content, 13, MakeRect(40, 10, 60, 60));
    auto* hidden = new Button(content, 15, MakeRect(0, 0, 5, 5));
    hidden->Hide();
    EXPECT_EQ(window->CollectTabOrder(), (std::vector<KvelUIPane*>{a, b, c, d}));
    // As the platform does: the pane that had the focus loses it first.
    auto focusOn = [&](KvelUIPane* pane) {
        if (KvelUIPane* had = application.GetFocusPane()) {
            KvelUI::KvelUIPointerEvent<KvelUIPane> lost(FourCharCode("foou"), had);
            application.HandleEvent(lost);
        }
        KvelUI::KvelUIPointerEvent<KvelUIPane> gained(FourCharCode("foin"), pane);
        application.HandleEvent(gained);
    };
    focusOn(a);
    EXPECT_TRUE(KeyHandled(*window, 9, KvelUI::kModifierShift));
    EXPECT_EQ(RecordOf(*d).fFocusRequests, 1);
    focusOn(d);
    EXPECT_TRUE(KeyHandled(*window, 9, 0));
    EXPECT_EQ(RecordOf(*a).fFocusRequests, 1);
    focusOn(c);
    EXPECT_TRUE(KeyHandled(*window, 9, 0));
    EXPECT_EQ(RecordOf(*d).fFocusRequests, 2);
    EXPECT_FALSE(KeyHandled(*window, 9, KvelUI::kModifierControl));
    focusOn(nullptr);
}

TEST_F(WindowTest, ClosingTheActiveDocumentWindowTellsTheListInOrder) {
    KvelUI::KvelUIApplication application;
    auto* other = MakeTestWindow(MakeRect(100, 100, 300, 300), KvelUI::kWindowTypeDocument).release();
    auto* window = MakeTestWindow(MakeRect(120, 120, 320, 320), KvelUI::kWindowTypeDocument).release();
    EXPECT_EQ(KvelUI::GetWindowAt(0), window);  // new windows start at the back
    other->Show();
    window->Show();
    RecordOf(*window).fActive = true;
    KvelUI::KvelUIPointerEvent<KvelUIWindow> activated(FourCharCode("actw"), window);
    application.HandleEvent(activated);
    EXPECT_EQ(KvelUI::GetWindowAt(KvelUI::CountWindows() - 1), window);
    EXPECT_EQ(KvelUI::FindFrontDocumentWindow(0), window);
    EXPECT_EQ(application.GetWindowSubChainCommander().GetSubChainAnchor()->GetTarget(), window);

    Heard heard;
    KvelUI::AddWindowListListener(&heard);
    EXPECT_TRUE(window->HandleCommand(FourCharCode("clos")));
    EXPECT_EQ(window->Close(), 0);
    EXPECT_EQ(kveluitest::ImpOf(application).RunQueued(), 1);
    const std::vector<uint32_t> expected{FourCharCode("pwin"), FourCharCode("rwin"), FourCharCode("wlch"),
                                         FourCharCode("wlch"), FourCharCode("fdwc")};
    EXPECT_EQ(heard.codes, expected);
    EXPECT_EQ(application.GetActiveWindow(), nullptr);
    EXPECT_EQ(KvelUI::FindFrontDocumentWindow(0), other);
    EXPECT_EQ(application.GetWindowSubChainCommander().GetSubChainAnchor()->GetTarget(), nullptr);
    KvelUI::GetWindowListBroadcaster().RemoveListener(&heard);
    // A hidden document window is never the front one.
    other->Hide();
    EXPECT_EQ(KvelUI::FindFrontDocumentWindow(0), nullptr);
    delete other;
}

TEST_F(WindowTest, APaletteClosedByItsUserIsOnlyHiddenAndIgnoresClos) {
    KvelUI::KvelUIApplication application;
    auto palette = MakeTestWindow(MakeRect(100, 100, 300, 300), KvelUI::kWindowClassPalette | 4);
    palette->Show();
    KvelUI::KvelUIMenuItem close(FourCharCode("clos"));
    EXPECT_FALSE(palette->UpdateCommandStatus(close));
    EXPECT_FALSE(palette->HandleCommand(FourCharCode("clos")));
    EXPECT_FALSE(palette->AttemptClose());
    EXPECT_FALSE(palette->IsVisible());
    EXPECT_EQ(kveluitest::ImpOf(application).RunQueued(), 0);
    // A 'deld' for a window deleted meanwhile does nothing.
    auto* window = MakeTestWindow(MakeRect(100, 100, 300, 300)).release();
    window->Close();
    delete window;
    EXPECT_EQ(kveluitest::ImpOf(application).RunQueued(), 1);
}

TEST_F(WindowTest, ModalSessionsOverOneParentEndInReverseOrder) {
    auto parent = MakeTestWindow(MakeRect(100, 100, 300, 300));
    auto first = MakeTestWindow(MakeRect(120, 120, 200, 200));
    auto second = MakeTestWindow(MakeRect(130, 130, 210, 210));
    std::vector<int> ends;
    Notifier one(ends, 1), two(ends, 2);
    parent->BeginModal(first.get(), &one);
    parent->BeginModal(second.get(), &two);
    EXPECT_EQ(parent->GetModalCount(), 2u);
    EXPECT_TRUE(second->IsVisible());
    EXPECT_EQ(RecordOf(*second).fParents, std::vector<KvelUIWindow*>{parent.get()});
    EXPECT_TRUE(second->AttemptClose());
    EXPECT_FALSE(second->IsVisible());
    EXPECT_EQ(ends, std::vector<int>{2});
    EXPECT_TRUE(parent->IsModallyDisabled());
    // Closing the same window again ends nothing more.
    EXPECT_TRUE(second->AttemptClose());
    EXPECT_EQ(parent->GetModalCount(), 1u);
    EXPECT_TRUE(first->AttemptClose());
    EXPECT_EQ(ends, (std::vector<int>{2, 1}));
    EXPECT_FALSE(parent->IsModallyDisabled());
    // An end without a session changes nothing.
    EXPECT_FALSE(parent->EndModal(first.get()));
    EXPECT_EQ(parent->GetModalCount(), 0u);
    // A null notifier reports to the object itself.
    auto third = MakeTestWindow(MakeRect(120, 120, 200, 200));
    parent->BeginModal(third.get());
    EXPECT_EQ(parent->GetOpenSessionCount(), 1u);
    EXPECT_TRUE(parent->EndModal(third.get()));
}

// The toolbar catches up once, at the first idle moment after the window's
// last modal session ends; an updater that ticks while a new session holds
// the window waits, and the session's end starts a fresh one.
TEST_F(WindowTest, TheToolbarIsUpdatedOnceWhenTheWindowIsUsableAgain) {
    const std::shared_ptr<ovplatform::RunLoop> loop = ovplatform::RunLoop::Current();
    auto pump = [&](int ms) { loop->RunFor(std::chrono::milliseconds(ms)); };
    auto parent = MakeTestWindow(MakeRect(100, 100, 300, 300));
    auto toolbar = std::make_shared<KvelUI::KvelUIToolbar>(FourCharCode("tupd"));
    parent->SetToolbar(toolbar);
    auto& imp = *static_cast<kveluitest::MemoryToolbarImp*>(toolbar->GetImp());
    auto first = MakeTestWindow(MakeRect(120, 120, 200, 200));
    auto second = MakeTestWindow(MakeRect(130, 130, 210, 210));
    parent->BeginModal(first.get());
    parent->BeginModal(second.get());
    EXPECT_TRUE(second->AttemptClose());
    EXPECT_EQ(nullptr, parent->GetToolbarUpdater()) << "still held by the first session";

    // Work keeps the queue busy, so the new updater cannot tick yet.
    bool flooding = true;
    std::function<void()> work = [&] {
        if (flooding) loop->Post(work);
    };
    loop->Post(work);
    EXPECT_TRUE(first->AttemptClose());
    ASSERT_NE(nullptr, parent->GetToolbarUpdater());
    EXPECT_TRUE(imp.fUpdated.empty());
    parent->BeginModal(first.get());
    KvelUI::KvelUIWindow::ToolbarUpdater* waiting = parent->GetToolbarUpdater();
    flooding = false;
    pump(350);
    EXPECT_TRUE(imp.fUpdated.empty()) << "the window is modally disabled";
    EXPECT_EQ(waiting, parent->GetToolbarUpdater());

    EXPECT_TRUE(first->AttemptClose());
    pump(350);
    EXPECT_EQ(imp.fUpdated, std::vector<KvelUI::KvelUIWindow*>{parent.get()});
    EXPECT_EQ(nullptr, parent->GetToolbarUpdater()) << "done, and gone";
    pump(250);
    EXPECT_EQ(1u, imp.fUpdated.size());

    // A window deleted while its updater waits takes the updater with it.
    loop->Post(work = [&] {
        if (flooding) loop->Post(work);
    });
    flooding = true;
    parent->BeginModal(first.get());
    EXPECT_TRUE(first->AttemptClose());
    ASSERT_NE(nullptr, parent->GetToolbarUpdater());
    parent.reset();
    flooding = false;
    pump(250);
    EXPECT_EQ(1u, imp.fUpdated.size());
}

TEST_F(WindowTest, AnApplicationWideSessionDisablesEveryWindowUntilItEnds) {
    KvelUI::KvelUIApplication application;
    auto window = MakeTestWindow(MakeRect(100, 100, 300, 300));
    auto dialog = MakeTestWindow(MakeRect(120, 120, 200, 200), 6 | KvelUI::kWindowClassModalDialog);
    KvelUI::KvelUIModalizerObject picker;
    application.BeginModal(&picker);
    EXPECT_TRUE(window->IsModallyDisabled());
    KvelUI::KvelUIMenuItem close(FourCharCode("clos"));
    EXPECT_TRUE(window->StatusWalk(close));
    EXPECT_FALSE(close.IsEnabled());
    // A modal window that the application-wide state disabled is usable once
    // shown modally.
    application.BeginModal(dialog.get());
    EXPECT_FALSE(dialog->IsModallyDisabled());
    EXPECT_TRUE(dialog->AttemptClose());
    EXPECT_TRUE(application.EndModal(&picker));
    EXPECT_FALSE(window->IsModallyDisabled());
    KvelUI::KvelUIMenuItem again(FourCharCode("clos"));
    EXPECT_TRUE(window->StatusWalk(again));
    EXPECT_TRUE(again.IsEnabled());
}

namespace {


class FramePreferencesTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        KvelSys::RegisterUserPreferences(new ovtest::MemoryPreferences);
    }
    void TearDown() override { KvelSys::RegisterUserPreferences(nullptr); }

    KvelSys::PreferencesGroupRef Group(const char* tag, int32_t number) {
        auto kind = KvelUI::GetUIPreferences()->GetOrCreateGroup("Windows")->GetOrCreateGroup(tag);
        return number == 0 ? kind : kind->GetOrCreateGroup(number);
    }
    void Store(const char* tag, int32_t number, int32_t x, int32_t y) {
        auto group = Group(tag, number);
        group->SetInteger("OriginX", x);
        group->SetInteger("OriginY", y);
    }
};

}  // namespace

TEST_F(FramePreferencesTest, WindowsOfOneClassRestoreFromTheirNumberOrTheFirst) {
    Store("fram", 1, 110, 120);
    Store("fram", 2, 210, 220);
    const uint32_t tag = FourCharCode("fram");
    std::vector<std::unique_ptr<KvelUIWindow>> windows;
    for (int i = 0; i < 3; ++i) {
        windows.push_back(std::make_unique<KvelUIWindow>(0, tag, nullptr));
        windows.back()->SetFrameFlags(KvelUI::kFrameKeepFrame);
        EXPECT_TRUE(windows.back()->RestoreFrame());
    }
    EXPECT_EQ(windows[0]->GetContentOrigin().h, 110);
    EXPECT_EQ(windows[1]->GetContentOrigin().h, 210);
    EXPECT_EQ(windows[1]->GetContentOrigin().v, 220);
    EXPECT_EQ(windows[2]->GetContentOrigin().h, 110);
}

TEST_F(FramePreferencesTest, AShadedPaletteComesBackShadedAndOffScreenFramesComeBackOnIt) {
    const uint32_t tag = FourCharCode("pale");
    {
        auto palette = std::make_unique<KvelUIWindow>(KvelUI::kWindowClassPalette | 4, tag, nullptr);
        palette->SetContentSize(200, 150);
        palette->Show();
        palette->Shade();
        ASSERT_TRUE(palette->IsShaded());
        palette->SaveFrame();
    }
    auto group = Group("pale", 0);
    EXPECT_EQ(group->GetInteger("Height"), 150);
    EXPECT_TRUE(group->GetBool("WindowShaded"));
    EXPECT_TRUE(group->GetBool("Visible"));
    auto palette = std::make_unique<KvelUIWindow>(KvelUI::kWindowClassPalette | 4, tag, nullptr);
    EXPECT_TRUE(palette->IsShaded());
    EXPECT_TRUE(palette->IsVisible());
    palette->Unshade();
    int32_t width = 0, height = 0;
    palette->GetContentSize(width, height);
    EXPECT_EQ(height, 150);

    // Off the screen, with a size past the limits and a negative one.
    group->SetInteger("OriginX", 5000);
    group->SetInteger("OriginY", -4000);
    group->SetInteger("Width", -30);
    group->SetBool("WindowShaded", false);
    auto moved = std::make_unique<KvelUIWindow>(KvelUI::kWindowClassPalette | 4, tag, nullptr);
    const auto frame = moved->GetFrameRect();
    EXPECT_LE(frame.left, 1024 - 10);
    EXPECT_GE(frame.top, 0);
    moved->GetContentSize(width, height);
    EXPECT_GT(width, 0);
}

namespace {

KvelUIPane* MakeBox(KvelUIPane* parent, uint32_t id, KvelUI::KvelUIDescription description) {
    return new KvelUI::KvelUIPaneContaining(parent, id, description);
}

}  // namespace

TEST_F(WindowTest, ADescribedWindowBuildsItsPanesInsideTheMarginGuides) {
    const KvelUI::KvelUIDescriptionRecord table[] = {
        {0, FourCharCode("ctxt"), static_cast<intptr_t>(FourCharCode("desc"))},
        {0, FourCharCode("titu"), reinterpret_cast<intptr_t>(u"Described")},
        {0, FourCharCode("acpt"), 1},
        {0, FourCharCode("resl"), 0x10},
        {0, FourCharCode("pani"), 0},
        {1, FourCharCode("clsf"), reinterpret_cast<intptr_t>(&MakeBox)},
        {1, FourCharCode("righ"), 60},
        {1, FourCharCode("bott"), 20},
        {1, FourCharCode("giel"), 0},
        {0, FourCharCode("gofl"), 0},
        {0, FourCharCode("gidt"), 0},
        {0, FourCharCode("goft"), 0},
        {0, FourCharCode("gidr"), 0},
        {0, FourCharCode("gofr"), 0},
        {0, FourCharCode("gidb"), 0},
        {0, FourCharCode("gofb"), 0},
        {0, 0, 0},
        {0, 0, 0},
    };
    KvelUIWindow window(table);
    EXPECT_EQ(window.GetClassTag(), FourCharCode("desc"));
    EXPECT_EQ(window.GetTitle(), u"Described");
    EXPECT_EQ(window.GetDefaultButton(), 1u);
    EXPECT_EQ(window.GetFlags(), KvelUI::kDefaultDescribedWindowFlags);
    KvelUIPane* box = window.GetContentPane()->FindPaneByID(1);
    ASSERT_NE(box, nullptr);
    // Ten pixels in from the content's left and top (twice the margin).
    EXPECT_EQ(box->GetFrame().left, 10);
    EXPECT_EQ(box->GetFrame().top, 10);
}

TEST_F(WindowTest, APaneMadeModalDisablesItsWindowUntilTheSessionEnds) {
    auto parent = MakeTestWindow(MakeRect(100, 100, 300, 300));
    auto* field = new Button(parent->GetContentPane(), 9, MakeRect(10, 10, 30, 60));
    auto sheet = MakeTestWindow(MakeRect(120, 120, 200, 200));
    field->BeginModal(sheet.get());
    EXPECT_TRUE(parent->IsModallyDisabled());
    EXPECT_EQ(RecordOf(*sheet).fParents, std::vector<KvelUIWindow*>{parent.get()});
    EXPECT_TRUE(sheet->AttemptClose());
    EXPECT_FALSE(parent->IsModallyDisabled());
    EXPECT_FALSE(field->IsModallyDisabled());
}

namespace {

const KvelUI::KvelUIStringTableEntry kWindowStrings[] = {
    {1, "MY TITLE"}, {2, "MyCollection"}, {5, "Pictures"}, {6, "Logo"}, {7, "BUTTON WORD"}, {0, nullptr}};

const KvelUI::KvelUIStringTableEntry kOtherStrings[] = {{1, "OTHER"}, {0, nullptr}};

KvelUIPane* MakeImagePane(KvelUIPane* parent, uint32_t id, KvelUI::KvelUIDescription description) {
    return new KvelUI::KvelUIPaneImage(parent, id, description);
}

}  // namespace

TEST_F(WindowTest, ADescribedWindowTakesItsTextsFromItsStringTable) {
    const KvelUI::KvelUIDescriptionRecord table[] = {
        {0, FourCharCode("strn"), reinterpret_cast<intptr_t>(kWindowStrings)},
        {0, FourCharCode("ctxt"), static_cast<intptr_t>(FourCharCode("desc"))},
        {0, FourCharCode("coll"), 2},
        {0, FourCharCode("titl"), 1},
        {0, FourCharCode("titu"), reinterpret_cast<intptr_t>(u"not this one")},
        {0, FourCharCode("resl"), 0x10},
        {0, FourCharCode("pani"), 0},
        {1, FourCharCode("clsf"), reinterpret_cast<intptr_t>(&MakeImagePane)},
        {1, FourCharCode("righ"), 60},
        {1, FourCharCode("bott"), 20},
        {1, FourCharCode("prfx"), 5},
        {0, 0, 0},
        {0, 0, 0},
    };
    KvelUIWindow window(table);
    // No table file holds the keys here, so a text is its whole key: the
    // context, the kind and the key word that the string table gives.
    EXPECT_EQ(window.GetTitle(), u"desc/wind/MY TITLE");
    uint32_t context = 0;
    const KvelUI::KvelUIStringTableEntry* strings = nullptr;
    std::string collection;
    window.GetLocalization(context, strings, collection);
    EXPECT_EQ(context, FourCharCode("desc"));
    EXPECT_EQ(strings, kWindowStrings);
    EXPECT_EQ(collection, "MyCollection");
    EXPECT_STREQ(window.GetString(6), "Logo");
    EXPECT_EQ(window.GetString(99), nullptr);

    // A pane's numbered texts are the window's.
    auto* image = dynamic_cast<KvelUI::KvelUIPaneImage*>(window.GetContentPane()->FindPaneByID(1));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetGroup(), "Pictures");
    const KvelUI::KvelUIDescriptionRecord named[] = {{1, FourCharCode("fnam"), 6},
                                                     {1, FourCharCode("prfs"), reinterpret_cast<intptr_t>("Given")},
                                                     {1, FourCharCode("titl"), 7},
                                                     {2, FourCharCode("tits"), reinterpret_cast<intptr_t>("KEYED")},
                                                     {0, 0, 0}};
    KvelSys::Core::uni16string title;
    EXPECT_TRUE(KvelUI::ReadPaneTitle(named, 1, &window, title));
    EXPECT_EQ(title, u"desc/wind/BUTTON WORD");
    EXPECT_TRUE(KvelUI::ReadPaneTitle(named, 2, &window, title));
    EXPECT_EQ(title, u"desc/wind/KEYED");
    EXPECT_FALSE(KvelUI::ReadPaneTitle(named, 3, &window, title));
    EXPECT_EQ(KvelUI::ReadDescriptionString(named, 2, FourCharCode("fnam"), FourCharCode("fnms"), &window), nullptr);
    EXPECT_STREQ(KvelUI::ReadDescriptionString(named, 1, FourCharCode("fnam"), FourCharCode("fnms"), &window), "Logo");
    EXPECT_STREQ(KvelUI::ReadDescriptionString(named, 1, FourCharCode("prfx"), FourCharCode("prfs"), &window), "Given");
    EXPECT_EQ(KvelUI::ReadDescriptionString(named, 1, FourCharCode("fnam"), FourCharCode("fnms"), nullptr), nullptr);

    // Pushed localisations come back in turn; a pop too many changes nothing.
    window.PushLocalization(FourCharCode("othr"), kOtherStrings, nullptr);
    EXPECT_STREQ(window.GetString(1), "OTHER");
    EXPECT_EQ(window.LocalizeKeyId(1), u"othr/wind/OTHER");
    EXPECT_EQ(window.LocalizeKey("WORD"), u"othr/wind/WORD");
    window.PopLocalization();
    window.PopLocalization();
    window.GetLocalization(context, strings, collection);
    EXPECT_EQ(context, FourCharCode("desc"));
    EXPECT_EQ(strings, kWindowStrings);
    EXPECT_EQ(collection, "MyCollection");
    EXPECT_EQ(window.GetLocalizedText("WORD"), "desc/wind/WORD");
}

TEST_F(WindowTest, AKeyWordTitleIsLocalisedAndAnUnlistedIdReadsUntitled) {
    const KvelUI::KvelUIDescriptionRecord byKey[] = {{0, FourCharCode("tits"), reinterpret_cast<intptr_t>("A KEY")},
                                                     {0, FourCharCode("resl"), 0x10}, {0, 0, 0}};
    KvelUIWindow keyed(byKey);
    EXPECT_EQ(keyed.GetTitle(), u"null/wind/A KEY");
    const KvelUI::KvelUIDescriptionRecord byId[] = {{0, FourCharCode("titl"), 42}, {0, FourCharCode("resl"), 0x10},
                                                    {0, 0, 0}};
    KvelUIWindow numbered(byId);
    EXPECT_EQ(numbered.GetTitle(), u"null/wind/UNTITLED");
}

namespace {

KvelUIPane* MakeDescribedButton(KvelUIPane* parent, uint32_t id, KvelUI::KvelUIDescription) {
    return new KvelUI::KvelUIPaneButton(parent, id, u"Go");
}

const kveluitest::MemoryButtonImp& ButtonLook(KvelUIPane* pane) {
    return *dynamic_cast<kveluitest::MemoryButtonImp*>(pane->GetImp());
}

// A pane that records the wheel records it is offered and takes them when
// told to.
class WheelTaker : public KvelUIPane {
public:
    WheelTaker(KvelUIPane* parent, const KvelUI::KvelUIRect& frame, bool takes)
        : KvelUIPane(parent, frame, nullptr), fTakes(takes) {
        SetImp(new kveluitest::RecordingPaneImp(this));
        FinishCreate();
    }
    bool MouseWheel(const KvelUI::KvelUIPointerRecord& record) override {
        offered.push_back(record);
        return fTakes;
    }
    std::vector<KvelUI::KvelUIPointerRecord> offered;
    bool fTakes;
};

KvelUI::KvelUIPointerRecord WheelAt(double v, double h, int32_t axis, int32_t notches) {
    KvelUI::KvelUIPointerRecord record;
    record.v = v;
    record.h = h;
    record.wheelAxis = axis;
    record.wheelDelta = notches;
    return record;
}

}  // namespace

TEST_F(WindowTest, TheDefaultAndCancelButtonsShowTheirLook) {
    auto window = MakeTestWindow(MakeRect(100, 100, 300, 300));
    auto* first = new KvelUI::KvelUIPaneButton(window->GetContentPane(), 1, u"One");
    auto* second = new KvelUI::KvelUIPaneButton(window->GetContentPane(), 2, u"Two");
    window->SetDefaultButton(1);
    EXPECT_TRUE(ButtonLook(first).fDefault);
    window->SetDefaultButton(2);
    EXPECT_FALSE(ButtonLook(first).fDefault);
    EXPECT_TRUE(ButtonLook(second).fDefault);
    window->SetCancelButton(1);
    EXPECT_TRUE(ButtonLook(first).fCancel);
    // An ID without a button, and none at all, only take the look away.
    window->SetDefaultButton(7);
    window->SetCancelButton(0);
    EXPECT_FALSE(ButtonLook(second).fDefault);
    EXPECT_FALSE(ButtonLook(first).fCancel);

    // Buttons a description makes take the look of the IDs it names.
    const KvelUI::KvelUIDescriptionRecord table[] = {
        {0, FourCharCode("acpt"), 2},
        {0, FourCharCode("rjct"), 3},
        {0, FourCharCode("resl"), 0x10},
        {0, FourCharCode("pani"), 0},
        {2, FourCharCode("clsf"), reinterpret_cast<intptr_t>(&MakeDescribedButton)},
        {3, FourCharCode("clsf"), reinterpret_cast<intptr_t>(&MakeDescribedButton)},
        {4, FourCharCode("clsf"), reinterpret_cast<intptr_t>(&MakeDescribedButton)},
        {0, 0, 0},
        {0, 0, 0},
    };
    KvelUIWindow described(table);
    KvelUIPane* accept = described.GetContentPane()->FindPaneByID(2);
    KvelUIPane* reject = described.GetContentPane()->FindPaneByID(3);
    KvelUIPane* other = described.GetContentPane()->FindPaneByID(4);
    ASSERT_TRUE(accept && reject && other);
    EXPECT_TRUE(ButtonLook(accept).fDefault);
    EXPECT_FALSE(ButtonLook(accept).fCancel);
    EXPECT_TRUE(ButtonLook(reject).fCancel);
    EXPECT_FALSE(ButtonLook(reject).fDefault);
    EXPECT_FALSE(ButtonLook(other).fDefault || ButtonLook(other).fCancel);
}

TEST_F(WindowTest, TheWheelGoesToThePaneUnderThePointerAndUpItsContainers) {
    // Content at (100, 100) on the screen; a scrolling box with a taller and
    // wider content holds a pane that refuses the wheel.
    auto window = MakeTestWindow(MakeRect(100, 100, 300, 300));
    auto* box = new WheelTaker(window->GetContentPane(), MakeRect(10, 10, 110, 110), false);
    box->SetContentSize(300, 400);
    box->SetWheelScrolls(true);
    box->SetArrowSteps(7, 10);
    auto* inner = new WheelTaker(box, MakeRect(20, 20, 40, 40), false);

    // Three notches away from the user at the top: nothing to scroll back.
    EXPECT_FALSE(window->ScrollWheel(WheelAt(135, 135, 1, 3)));
    ASSERT_EQ(inner->offered.size(), 1u);
    EXPECT_EQ(inner->offered[0].v, 5);  // in the inner pane's content
    EXPECT_EQ(inner->offered[0].h, 5);
    EXPECT_EQ(box->offered.size(), 1u);

    struct Case {
        int32_t axis, notches, wantH, wantV;
        bool used;
    };
    const Case cases[] = {
        {1, -2, 0, 20, true},   // towards the user: down by two steps
        {1, -100, 0, 300, true},  // kept within the content
        {1, -1, 0, 300, false},   // already at the bottom
        {0, -3, 21, 300, true},   // the horizontal step across
        {1, 1, 21, 290, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(window->ScrollWheel(WheelAt(115, 115, c.axis, c.notches)), c.used) << c.axis << "," << c.notches;
        EXPECT_EQ(box->GetScrollH(), c.wantH) << c.axis << "," << c.notches;
        EXPECT_EQ(box->GetScrollV(), c.wantV) << c.axis << "," << c.notches;
    }

    // A container that takes the wheel itself comes before a scrolling pane
    // inside it; outside the content nothing is offered.
    auto* outer = new WheelTaker(window->GetContentPane(), MakeRect(120, 10, 190, 190), true);
    auto* list = new WheelTaker(outer, MakeRect(0, 0, 50, 50), false);
    list->SetContentSize(50, 500);
    list->SetWheelScrolls(true);
    EXPECT_TRUE(window->ScrollWheel(WheelAt(225, 115, 1, -1)));
    EXPECT_EQ(list->GetScrollV(), 0);
    EXPECT_EQ(outer->offered.size(), 1u);
    EXPECT_FALSE(window->ScrollWheel(WheelAt(50, 50, 1, -1)));
    EXPECT_EQ(outer->offered.size(), 1u);

    // The platform's deltas count whole notches only.
    EXPECT_EQ(KvelUI::WheelNotchesFromDelta(119), 0);
    EXPECT_EQ(KvelUI::WheelNotchesFromDelta(-240), -2);
    EXPECT_EQ(KvelUI::WheelNotchesFromDelta(-119), 0);
    EXPECT_EQ(KvelUI::WheelNotchesFromDelta(360), 3);
}

namespace {

// Snaps a moved window's left edge to x = 300 from 5 pixels away.
class SnapAtThreeHundred : public KvelSys::Listener {
public:
    bool ListenToMessage(KvelSys::Broadcaster*, uint32_t code, KvelSys::BroadcastParameter* parameter) override {
        auto* move = dynamic_cast<KvelUI::BroadcastMoveWindowParameters*>(parameter);
        if (code != FourCharCode("mwim") || !move) return true;
        seen.push_back(move->fFrame.left);
        const int32_t shift = 300 - move->fFrame.left;
        if (shift != 0 && std::abs(shift) <= 5) {
            move->fFrame.left += shift;
            move->fFrame.right += shift;
        }
        return true;
    }
    std::vector<int32_t> seen;
};

}  // namespace

// The system proposes each step from where the window was last put; the
// listener sees where the pointer alone would have it.
TEST_F(WindowTest, AMoveListenerSnappingFivePixelsHoldsTheWindowUntilThePointerPassesTheSnap) {
    auto window = MakeTestWindow(MakeRect(100, 320, 300, 520));
    SnapAtThreeHundred snap;
    window->AddListener(&snap);
    KvelUI::KvelUIMoveTracker tracker;
    tracker.Begin();
    KvelUI::KvelUIRect placed = MakeRect(100, 320, 300, 520);
    std::vector<int32_t> lefts;
    for (int step = 0; step < 30; ++step) {
        const KvelUI::KvelUIRect proposed =
            MakeRect(placed.top, placed.left - 1, placed.bottom, placed.right - 1);
        placed = tracker.Track(*window, FourCharCode("mwim"), proposed);
        lefts.push_back(placed.left);
    }
    // The pointer went 30 pixels left, from 320 to 290: the window follows
    // it to 306, holds at 300 while the pointer is within 5 of it, and then
    // follows again, where the pointer is.
    for (int step = 0; step < 30; ++step) {
        const int32_t pointer = 319 - step;
        EXPECT_EQ(snap.seen[size_t(step)], pointer) << step;
        EXPECT_EQ(lefts[size_t(step)], std::abs(pointer - 300) <= 5 ? 300 : pointer) << step;
    }
    EXPECT_EQ(tracker.GetOffset(), KvelUI::KvelUIRect());
    // A listener that leaves the proposal alone leaves no offset.
    tracker.Begin();
    EXPECT_EQ(tracker.Track(*window, FourCharCode("mwsi"), MakeRect(0, 10, 50, 60)), MakeRect(0, 10, 50, 60));
    EXPECT_EQ(tracker.GetOffset(), KvelUI::KvelUIRect());
    window->RemoveListener(&snap);
}
