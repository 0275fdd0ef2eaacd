// Groups, labelled groups and hyperlinks: nested content from a
// description, a new title laying the group out again, and a hyperlink's
// click handing its URL to the desktop's opener before it is announced.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ApplicationFolders.h"
#include "KvelUILayout.h"
#include "KvelUIPaneContaining.h"
#include "KvelUIPaneGroups.h"
#include "KvelUIPaneTestSupport.h"
#include "KvelUITestSupport.h"
#include "Listener.h"
#include "OvTestSupport.h"

using KvelSys::Core::FourCharCode;

namespace {

// Checks panes that hold content or react to clicks, with small helpers standing in for what
// surrounds them. A listener counts announced hits, a layout counts how often it is given a frame,
// and a replacement xdg-open writes down the URL it receives. Each test makes its panes under a
// new root, triggers one behaviour and reads the helper's record or searches the pane tree. The
// opener must be in place before a click, as it works by changing PATH for the process.
class GroupsTest : public ::testing::Test {
protected:
    void SetUp() override { kveluitest::InstallTestFactory(); }
};

class GroupHeard : public KvelSys::Listener {
public:
    bool ListenToMessage(KvelSys::Broadcaster*, uint32_t code, KvelSys::BroadcastParameter*) override {
        // Only hit messages are counted, so other codes the link may send cannot disturb the
        // expected numbers.
        if (code == FourCharCode("phit")) ++hits;
        return true;
    }
    int hits = 0;
};

// Counts how often the group lays its content out.
class GroupCountingLayout : public KvelUI::KvelUILayout {
public:
    // The counter belongs to the test and is held by reference, so the test can still read it
    // after handing the layout to the group.
    explicit GroupCountingLayout(int& frames) : fFrames(frames) {}
    void SetFrame(int32_t, int32_t, int32_t, int32_t) override { ++fFrames; }
    void GetMinimumSize(int32_t& width, int32_t& height) override { width = height = 0; }

private:
    int& fFrames;
};

// Reached through its address in a "clsf" record. The cast to an integer there removes all type
// checking, so this signature has to be kept in step by hand with the one the builder calls.
KvelUI::KvelUIPane* MakeGroupChild(KvelUI::KvelUIPane* parent, uint32_t id, KvelUI::KvelUIDescription description) {
    return new KvelUI::KvelUIPaneContaining(parent, id, description);
}

// A scratch folder first on PATH with an "xdg-open" that writes down its
// argument.
class RecordingOpener {
public:
    RecordingOpener() : fOldPath(std::getenv("PATH") ? std::getenv("PATH") : "") {
        // The script appends its first argument without a newline, so several openings would run
        // together in one text. The temporary stream is closed at the end of its statement, which
        // leaves the script complete before it is made executable.
        const std::string script = fDir.File("xdg-open");
        std::ofstream(script) << "#!/bin/sh\nprintf '%s' \"$1\" >> '" << fDir.File("opened") << "'\n";
        ::chmod(script.c_str(), 0755);
        ::setenv("PATH", (fDir.Path() + ":" + fOldPath).c_str(), 1);
    }
    // The destructor's body runs before the members are destroyed, so PATH stops naming the
    // scratch folder before fDir goes away.
    ~RecordingOpener() { ::setenv("PATH", fOldPath.c_str(), 1); }
    // If the script has never run there is no file, and the failed stream yields an empty string.
    // The text is read straight after a click, so the checks rely on the opener having finished by
    // the time BroadcastHitAction returns.
    std::string Opened() const {
        std::ifstream in(fDir.File("opened"));
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    ovtest::ScratchDir fDir;
    std::string fOldPath;
};

}  // namespace

TEST_F(GroupsTest, AHyperlinkClickOpensItsURLAndIsAnnounced) {
    kveluitest::TestRoot root = kveluitest::MakeTestRoot(KvelUI::MakeRect(0, 0, 100, 300));
    RecordingOpener opener;
    auto* link = new KvelUI::KvelUIPaneHyperlink(root.get(), 3, u"Our site");
    EXPECT_EQ(link->GetKind(), FourCharCode("hype"));
    EXPECT_EQ(link->GetCursorID(), 10u);
    GroupHeard heard;
    link->AddListener(&heard);
    // Without a URL nothing is opened, and the click is still announced.
    link->BroadcastHitAction(KvelUI::KvelUIHitRecord{});
    EXPECT_EQ(heard.hits, 1);
    EXPECT_EQ(opener.Opened(), "");
    link->SetURL("https://example.org/help");
    link->BroadcastHitAction(KvelUI::KvelUIHitRecord{});
    EXPECT_EQ(heard.hits, 2);
    EXPECT_EQ(opener.Opened(), "https://example.org/help");
    // A text that the opener could read as an option is never handed on.
    link->SetURL("--help");
    link->BroadcastHitAction(KvelUI::KvelUIHitRecord{});
    EXPECT_EQ(heard.hits, 3);
    EXPECT_EQ(opener.Opened(), "https://example.org/help");
    EXPECT_EQ(link->GetLinkColor(), nullptr);
    const KvelUI::KvelUIRGBColor red{1, 0, 0};
    link->SetLinkColor(&red);
    ASSERT_NE(link->GetLinkColor(), nullptr);
    EXPECT_EQ(link->GetLinkColor()->red, 1.0f);
    // The listener is declared after the root and so is destroyed before it. Removing it here
    // keeps the link from holding a pointer to a dead object.
    link->RemoveListener(&heard);
}

TEST_F(GroupsTest, ANewTitleLaysTheLabelledGroupOutAgain) {
    kveluitest::TestRoot root = kveluitest::MakeTestRoot(KvelUI::MakeRect(0, 0, 100, 300));
    auto* group = new KvelUI::KvelUIPaneLabelledGroup(root.get(), 4, u"");
    EXPECT_EQ(group->GetKind(), FourCharCode("lgrp"));
    int frames = 0;
    group->SetLayout(new GroupCountingLayout(frames));
    // The starting count is read after SetLayout, so a layout pass caused by installing the layout
    // is not mistaken for one caused by the new title.
    const int before = frames;
    group->SetText(u"Marks & Bleeds");
    EXPECT_GT(frames, before);
}

TEST_F(GroupsTest, AGroupFromADescriptionBuildsItsNestedPanesInsideItself) {
    kveluitest::TestRoot root = kveluitest::MakeTestRoot(KvelUI::MakeRect(0, 0, 200, 300));
    const intptr_t factory = reinterpret_cast<intptr_t>(&MakeGroupChild);
    // The records for ID 8 describe the group, and "pani" opens the nested table for pane 61.
    // Records with ID 0 but a key of their own belong to the "giws" entry and do not end anything.
    // Of the two fully zero records, the first closes the nested table and the second the group's.
    const KvelUI::KvelUIDescriptionRecord table[] = {
        {8, FourCharCode("titu"), reinterpret_cast<intptr_t>(u"Output")},
        {8, FourCharCode("pani"), 0},
        {61, FourCharCode("clsf"), factory}, {61, FourCharCode("righ"), 40}, {61, FourCharCode("bott"), 20},
        {61, FourCharCode("giws"), 0}, {0, FourCharCode("gofl"), 0}, {0, FourCharCode("gidt"), 0},
        {0, FourCharCode("goft"), 0}, {0, FourCharCode("gidr"), 0}, {0, FourCharCode("gofr"), 0},
        {0, FourCharCode("gidb"), 0}, {0, FourCharCode("gofb"), 0},
        {0, 0, 0},
        {0, 0, 0},
    };
    auto* group = new KvelUI::KvelUIPaneLabelledGroup(root.get(), 8, table);
    KvelUI::KvelUIPane* inside = group->FindChildByID(61);
    ASSERT_NE(inside, nullptr);
    EXPECT_EQ(inside->GetParent(), group);

    auto* frame = new KvelUI::KvelUIPaneGroup(root.get(), 9, nullptr);
    EXPECT_EQ(frame->GetKind(), FourCharCode("pgrp"));
    // Pane 61 does exist under the same root, inside the other group. Not finding it here shows
    // that the search covers only this group's own content, and that a null description builds no
    // children.
    EXPECT_EQ(frame->FindChildByID(61), nullptr);
}
