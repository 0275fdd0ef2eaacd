// Disclosable panes: closed at first with no room for their content, opened
// from the triangle or in code (announced once), and their state kept in
// the window's saved state.
#include <gtest/gtest.h>

#include <vector>

#include "ApplicationFolders.h"
#include "KvelUIPaneDisclosable.h"
#include "KvelUIPaneDisclosureButton.h"
#include "KvelUIPaneTestSupport.h"
#include "KvelUIPictureButtonsTestSupport.h"
#include "KvelUITestSupport.h"
#include "KvelUIWindow.h"
#include "Listener.h"
#include "OvMemoryPreferences.h"
#include "Preferences.h"

using KvelSys::Core::FourCharCode;

namespace {

// A content pane 120 by 80 at least.
class DisclosedContent : public KvelUI::KvelUIPane {
public:
    explicit DisclosedContent(KvelUI::KvelUIPane* parent) : KvelUIPane(parent, 0, nullptr, nullptr) {}
    // The tests rely on both numbers: the pane around this content must be at least 120 wide, and
    // opening it must add at least 80 to its height.
    void GetMinimumSize(int32_t& width, int32_t& height) override {
        width = 120;
        height = 80;
    }
};

// Keeps just the codes 'pval' and 'pvlu', in the order they arrive. Other messages are dropped, so
// that a test can compare the whole list exactly.
class DisclosureHeard : public KvelSys::Listener {
public:
    bool ListenToMessage(KvelSys::Broadcaster*, uint32_t code, KvelSys::BroadcastParameter*) override {
        if (code == FourCharCode("pval") || code == FourCharCode("pvlu")) codes.push_back(code);
        return true;
    }
    std::vector<uint32_t> codes;
};

class DisclosableTest : public ::testing::Test {
protected:
    // The factory must be in place before a test makes a pane, because the tests later cast the
    // triangle's imp to the factory's memory version.
    void SetUp() override { kveluitest::InstallTestFactory(); }
};

}  // namespace

TEST_F(DisclosableTest, ClosedAtFirstItsContentAddsNoHeight) {
    kveluitest::TestRoot root = kveluitest::MakeTestRoot(KvelUI::MakeRect(0, 0, 300, 400));
    // Runs once for each value of the last constructor argument. The value is added to the failure
    // messages to tell the two rounds apart.
    for (bool wide : {false, true}) {
        auto* pane = new KvelUI::KvelUIPaneDisclosablePane(root.get(), 0, nullptr, wide);
        EXPECT_EQ(pane->GetKind(), FourCharCode("dscp"));
        int32_t width = 0, closedHeight = 0;
        pane->GetMinimumSize(width, closedHeight);
        // Made only after closedHeight was measured, so that figure is the height of a pane that
        // has no content at all.
        auto* content = new DisclosedContent(pane);
        pane->SetContent(content);
        EXPECT_FALSE(content->IsVisible());
        int32_t withContent = 0;
        pane->GetMinimumSize(width, withContent);
        EXPECT_EQ(withContent, closedHeight) << wide;
        // The width of the content counts even while the pane is closed; only its height is left
        // out.
        EXPECT_GE(width, 120) << wide;
        pane->SetDisclosed(true);
        EXPECT_TRUE(content->IsVisible());
        int32_t open = 0;
        pane->GetMinimumSize(width, open);
        // At least 80 more, not exactly 80, so the pane may add space of its own around the
        // content.
        EXPECT_GE(open, closedHeight + 80) << wide;
    }
}

TEST_F(DisclosableTest, OpenedInCodeOnceOrByTheTriangle) {
    kveluitest::TestRoot root = kveluitest::MakeTestRoot(KvelUI::MakeRect(0, 0, 300, 400));
    auto* pane = new KvelUI::KvelUIPaneDisclosablePane(root.get(), 0, nullptr, false);
    DisclosureHeard heard;
    pane->AddListener(&heard);
    pane->SetDisclosed(true);
    pane->SetDisclosed(true);
    EXPECT_EQ(heard.codes, (std::vector<uint32_t>{FourCharCode("pval")}));
    // Emptied so that the next comparison holds only what the press sends.
    heard.codes.clear();
    auto* triangle = dynamic_cast<kveluitest::MemoryDisclosureImp*>(pane->GetDisclosureButton()->GetImp());
    ASSERT_NE(triangle, nullptr);
    // The pane is open, so the press closes it. A press sends 'pval' and then 'pvlu', while
    // SetDisclosed sent 'pval' alone.
    triangle->Press(0);
    EXPECT_FALSE(pane->IsDisclosed());
    EXPECT_EQ(heard.codes, (std::vector<uint32_t>{FourCharCode("pval"), FourCharCode("pvlu")}));
    // The listener is destroyed before the root and its panes, as it was declared later, so it has
    // to be taken off first.
    pane->RemoveListener(&heard);
}

TEST_F(DisclosableTest, TheOpenStateComesBackFromTheSavedState) {
    // The saved frame goes into preferences held in memory, which both windows of this test share.
    KvelSys::RegisterUserPreferences(new ovtest::MemoryPreferences);
    {
        // This window is gone at the end of the block. The second one uses the same codes, 'dscw'
        // and 'dsc1', and can learn of the open state only from what was saved.
        KvelUI::KvelUIWindow window(0, FourCharCode("dscw"), nullptr);
        window.SetFrameFlags(KvelUI::kFrameKeepFrame);
        auto* pane = new KvelUI::KvelUIPaneDisclosablePane(window.GetContentPane(), FourCharCode("dsc1"), nullptr,
                                                           true);
        pane->SetDisclosed(true);
        window.SaveFrame();
    }
    KvelUI::KvelUIWindow window(0, FourCharCode("dscw"), nullptr);
    window.SetFrameFlags(KvelUI::kFrameKeepFrame);
    auto* pane =
        new KvelUI::KvelUIPaneDisclosablePane(window.GetContentPane(), FourCharCode("dsc1"), nullptr, true);
    // The content is in place before RestoreFrame, so restoring must show it as well as set the
    // pane's state.
    auto* content = new DisclosedContent(pane);
    pane->SetContent(content);
    EXPECT_TRUE(window.RestoreFrame());
    EXPECT_TRUE(pane->IsDisclosed());
    EXPECT_TRUE(content->IsVisible());
    // Leaves no preferences registered, so later tests don't find this saved frame.
    KvelSys::RegisterUserPreferences(nullptr);
}

namespace {

// Gives the same text whatever the model is, so the title shown tells which formatter was asked.
class DisclosureTitle : public KvelUI::KvelUIModelFormatter {
public:
    explicit DisclosureTitle(const char16_t* text) : fText(text) {}
    KvelSys::Core::uni16string Format(KvelUI::KvelUIModel*) override { return fText; }

private:
    KvelSys::Core::uni16string fText;
};

// Counts its updates in the caller's variable through a reference, so that variable must live as
// long as updates can come.
class DisclosureRenderer : public KvelUI::KvelUIModelRenderer {
public:
    explicit DisclosureRenderer(int& updates) : fUpdates(updates) {}
    KvelUI::KvelUIPane* CreatePane(KvelUI::KvelUIPane* parent) override { return new DisclosedContent(parent); }
    void Update(KvelUI::KvelUIPane*, KvelUI::KvelUIModel*, uint32_t) override { ++fUpdates; }

private:
    int& fUpdates;
};

// Reads the text from the title pane itself, so the tests see what is displayed and not what a
// formatter would give.
KvelSys::Core::uni16string TitleOf(KvelUI::KvelUIPaneDisclosableView& view) {
    KvelSys::Core::uni16string text;
    view.GetDisclosablePane()->GetTitlePane()->GetText(text);
    return text;
}

}  // namespace

TEST_F(DisclosableTest, TheViewTitlesItselfFromItsModelAndRepeatsTheTriangle) {
    kveluitest::TestRoot root = kveluitest::MakeTestRoot(KvelUI::MakeRect(0, 0, 300, 400));
    auto* view = new KvelUI::KvelUIPaneDisclosableView(root.get(), 0, false);
    view->SetDefaultTitle(u"Jobs");
    EXPECT_EQ(TitleOf(*view), u"Jobs");
    KvelUI::KvelUIModel model;
    view->SetModel(&model);
    EXPECT_EQ(TitleOf(*view), u"Jobs");
    // Only an open title: shown also while closed.
    view->SetOpenTitleFormatter(new DisclosureTitle(u"3 jobs"));
    EXPECT_EQ(TitleOf(*view), u"3 jobs");
    view->SetClosedTitleFormatter(new DisclosureTitle(u"Jobs (3)"));
    EXPECT_EQ(TitleOf(*view), u"Jobs (3)");
    int updates = 0;
    // A model is already set, so the new renderer makes its content and is updated once without
    // waiting for a change.
    view->SetRenderer(new DisclosureRenderer(updates));
    ASSERT_NE(view->GetContent(), nullptr);
    EXPECT_EQ(updates, 1);
    model.Changed();
    EXPECT_EQ(updates, 2);

    // Added to the view, not to the pane inside it, so what it hears has been passed on by the
    // view.
    DisclosureHeard heard;
    view->AddListener(&heard);
    auto* triangle =
        dynamic_cast<kveluitest::MemoryDisclosureImp*>(view->GetDisclosablePane()->GetDisclosureButton()->GetImp());
    ASSERT_NE(triangle, nullptr);
    triangle->Press(0);
    EXPECT_TRUE(view->IsDisclosed());
    EXPECT_EQ(heard.codes, (std::vector<uint32_t>{FourCharCode("pval"), FourCharCode("pvlu")}));
    // Now open, so the open formatter's text replaces "Jobs (3)".
    EXPECT_EQ(TitleOf(*view), u"3 jobs");
    EXPECT_TRUE(view->GetContent()->IsVisible());
    view->RemoveListener(&heard);
    // Without a model the default title returns, although both formatters are still set. This also
    // detaches the local model before it is destroyed ahead of the view.
    view->SetModel(nullptr);
    EXPECT_EQ(TitleOf(*view), u"Jobs");
}
