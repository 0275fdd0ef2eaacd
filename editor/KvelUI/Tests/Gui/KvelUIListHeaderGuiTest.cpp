// The list header over a native SysHeader32: clicks set the sort arrow and
// announce the change, a divider dragged below its minimum snaps back, fit
// mode refuses drags and keeps the arrow cursor, the column header shows
// one title, and the columns saved with a window in a preferences file come
// back in a new window, a damaged file giving back its valid groups only.
#include "OvGuiTest.h"

#include <commctrl.h>

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "BroadcastParameter.h"
#include "KvelUICursor.h"
#include "KvelUIGuiPaneTestSupport.h"
#include "KvelUIPaneColumnHeader.h"
#include "KvelUIPaneListHeader.h"
#include "KvelUIPaneWindowPane.h"
#include "KvelUIWindow.h"
#include "Listener.h"
#include "Preferences.h"

namespace {

using KvelSys::Core::FourCharCode;
using KvelUI::MakeRect;

// Keeps the kind of every "lhch" message in order of arrival, so a test can compare the whole
// sequence and not just the last change.
class GuiHeaderChanges : public KvelSys::Listener {
public:
    bool ListenToMessage(KvelSys::Broadcaster*, uint32_t code, KvelSys::BroadcastParameter* payload) override {
        // The cast gives null for a payload of another type or for none, so the pointer is tested
        // before its value is read.
        auto* change = dynamic_cast<KvelSys::BroadcastSingleParameter<KvelUI::ListHeaderParameter*>*>(payload);
        if (code == FourCharCode("lhch") && change) kinds.push_back(change->GetValue()->kind);
        return true;
    }
    std::vector<int32_t> kinds;
};

class GuiListHeaderTest : public kveluiguitest::ApplicationTest {
protected:
    void SetUp() override {
        ApplicationTest::SetUp();
        window = std::make_unique<KvelUI::KvelUIWindow>(0, FourCharCode("lhdr"), nullptr);
        window->SetContentSize(400, 200);
        window->Show();
        header = new KvelUI::KvelUIPaneListHeader(window->GetContentPane(), 0, nullptr);
        header->SetFrame(MakeRect(0, 0, 20, 300));
        for (int i = 0; i < 3; ++i) header->AddColumn(i, u"Column", 80);
        // Attached after the columns are added, so whatever adding them announces stays out of the
        // recorded kinds.
        header->AddListener(&changes);
        kveluiguitest::PumpFor(5);
    }
    void TearDown() override {
        // Done while the window still stands, because the header must not be used once
        // window.reset() has run.
        header->RemoveListener(&changes);
        window.reset();
        ApplicationTest::TearDown();
    }
    HWND Handle() { return static_cast<HWND>(header->GetImp()->GetNativeHandle()); }
    // Asks the control where the item lies and sends a press and a release at its middle, well
    // away from the dividers at its ends. With columns 80 wide, item 1 spans 80 to 160 and is hit
    // at x = 120. Both messages are sent, not posted, so the control has handled them before the
    // pump starts.
    void ClickItem(int index) {
        RECT rect{};
        SendMessageW(Handle(), HDM_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&rect));
        const LPARAM at = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        SendMessageW(Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(Handle(), WM_LBUTTONUP, 0, at);
        kveluiguitest::PumpFor(3);
    }
    // The mask makes the control fill in the format alone. The item starts zeroed, so a failed
    // request reads as no flags.
    int Format(int index) {
        HDITEMW item{};
        item.mask = HDI_FORMAT;
        SendMessageW(Handle(), HDM_GETITEMW, WPARAM(index), reinterpret_cast<LPARAM>(&item));
        return item.fmt;
    }
    // Plays the control's part: a header reports to its parent by WM_NOTIFY, so the message goes
    // there with the header as sender. The result is the parent's answer, and for HDN_BEGINTRACKW
    // a nonzero one forbids the drag.
    LRESULT Notify(UINT code, int index) {
        NMHEADERW notice{};
        notice.hdr.hwndFrom = Handle();
        notice.hdr.code = code;
        notice.iItem = index;
        return SendMessageW(GetParent(Handle()), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notice));
    }
    std::unique_ptr<KvelUI::KvelUIWindow> window;
    KvelUI::KvelUIPaneListHeader* header = nullptr;
    GuiHeaderChanges changes;
};

TEST_F(GuiListHeaderTest, ClicksSetTheSortArrow) {
    EXPECT_EQ(3, int(SendMessageW(Handle(), HDM_GETITEMCOUNT, 0, 0)));
    // Column 0 carries the arrow before any click. The down arrow stands for ascending order here,
    // as the second click below shows: it gives the up arrow and IsSortAscending() turns false.
    EXPECT_TRUE(Format(0) & HDF_SORTDOWN);
    ClickItem(1);
    EXPECT_EQ(1, header->GetSortColumn());
    EXPECT_TRUE(Format(1) & HDF_SORTDOWN);
    EXPECT_FALSE(Format(0) & (HDF_SORTDOWN | HDF_SORTUP));
    ClickItem(1);
    EXPECT_TRUE(Format(1) & HDF_SORTUP);
    EXPECT_FALSE(header->IsSortAscending());
    // Kind 1 came from the click that chose another column, kind 2 from the click that reversed
    // the order. The exact comparison also rules out extra messages.
    EXPECT_EQ((std::vector<int32_t>{1, 2}), changes.kinds);
    // An unsortable column takes no click.
    header->SetColumnSortable(2, false);
    // Emptied after the column is made unsortable, so that only the click can fill it again.
    changes.kinds.clear();
    ClickItem(2);
    EXPECT_EQ(1, header->GetSortColumn());
    EXPECT_TRUE(changes.kinds.empty());
}

TEST_F(GuiListHeaderTest, DividerBelowTheMinimumSnapsBack) {
    header->SetColumnMinimumWidth(0, 30);
    changes.kinds.clear();
    // What a drag of the divider leaves in the control.
    HDITEMW item{};
    item.mask = HDI_WIDTH;
    item.cxy = 5;
    // The pane is not called directly: the control tells its parent of the changed item, and from
    // that the width of 5 has to be brought back up to the minimum of 30.
    SendMessageW(Handle(), HDM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    kveluiguitest::PumpFor(3);
    EXPECT_EQ(30, header->GetColumnWidth(0));
    // Stops the test here if nothing was announced, since back() on an empty vector is undefined.
    ASSERT_FALSE(changes.kinds.empty());
    EXPECT_EQ(0, changes.kinds.back());
    EXPECT_EQ(0, Notify(HDN_BEGINTRACKW, 0));  // outside fit mode a drag may start
}

TEST_F(GuiListHeaderTest, FitModeRefusesDragsAndKeepsTheArrow) {
    header->SetFitColumns(true);
    header->Layout();
    // Three columns of 80 make 240; fit mode has to spread the remaining 60 to fill the frame's
    // width of 300.
    EXPECT_EQ(300, int32_t(header->GetTotalWidth()));
    EXPECT_NE(0, Notify(HDN_BEGINTRACKW, 0));
    KvelUI::KvelUICursorManager::Instance().SetUpCursors(nullptr);
    // Sent by hand, so the result does not depend on where the real pointer is. The low word is
    // the hit-test code, the high word the mouse message behind it; an answer of 1 ends further
    // cursor handling.
    const LRESULT handled = SendMessageW(Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(Handle()),
                                         MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(1, handled);
    EXPECT_EQ(1, KvelUI::KvelUICursorManager::Instance().GetCurrentCursor());
}

TEST_F(GuiListHeaderTest, ColumnHeaderShowsOneTitle) {
    auto* title = new KvelUI::KvelUIPaneColumnHeader(window->GetContentPane(), 0, nullptr);
    title->SetFrame(MakeRect(40, 0, 60, 120));
    KvelSys::Core::uni16string text;
    title->GetText(text);
    EXPECT_TRUE(text.empty());
    // A long title is cut to the buffer, never overrun.
    title->SetText(KvelSys::Core::uni16string(400, u'x'));
    title->GetText(text);
    EXPECT_EQ(199u, text.size());
    title->SetText(u"Name");
    title->GetText(text);
    EXPECT_EQ(u"Name", text);
    KvelUI::KvelUIRect natural;
    title->GetImp()->GetNaturalFrame(natural);
    EXPECT_GT(KvelUI::RectWidth(natural), 10);
}

// The widths the native control shows, smallest first.
std::vector<int> NativeWidths(HWND header) {
    // Asks the control rather than the pane, so a width that only the pane knows about would show
    // up as a difference. Sorting at the end frees the comparison from the order of the items.
    std::vector<int> widths;
    const int count = int(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
    for (int index = 0; index < count; ++index) {
        HDITEMW item{};
        item.mask = HDI_WIDTH;
        SendMessageW(header, HDM_GETITEMW, WPARAM(index), reinterpret_cast<LPARAM>(&item));
        widths.push_back(item.cxy);
    }
    std::sort(widths.begin(), widths.end());
    return widths;
}

bool ReadFile(const std::string& path, std::string& text) {
    FILE* file = fopen(path.c_str(), "rb");
    if (!file) return false;
    char buffer[4096];
    // Reached only once the file is open, so a failed open leaves the caller's text as it was.
    text.clear();
    for (size_t got; (got = fread(buffer, 1, sizeof(buffer), file)) > 0;) text.append(buffer, got);
    fclose(file);
    return true;
}

bool WriteFile(const std::string& path, const std::string& text) {
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = fwrite(text.data(), 1, text.size(), file) == text.size();
    // fclose comes first in the condition so that the file is closed even after a short write. Its
    // result counts too, as buffered data may only reach the file then.
    return fclose(file) == 0 && written;
}

// The data of the key in the group of that keyword becomes the value.
bool SetStoredValue(std::string& text, const std::string& group, const std::string& key, const std::string& value) {
    // Each search starts where the last one ended, so the key found is the first one after the
    // group's keyword. The key must exist in that group, because the search does not stop at the
    // group's end.
    size_t at = text.find("<keyword>" + group + "</keyword>");
    if (at == std::string::npos) return false;
    at = text.find("<keyword>" + key + "</keyword>", at);
    if (at == std::string::npos) return false;
    const size_t data = text.find("<data>", at);
    const size_t end = text.find("</data>", data);
    if (data == std::string::npos || end == std::string::npos) return false;
    // 6 is the length of "<data>". For "<data>40</data>" at position 0, end is 8, so the 2
    // characters from position 6 are replaced.
    text.replace(data + 6, end - data - 6, value);
    return true;
}

// A store on the file, read from it afresh, as the user's preferences.
KvelSys::PreferencesBasic* UseFile(const std::string& path) {
    auto* store = new KvelSys::PreferencesBasic;
    store->SetFile(KvelSys::FileSpec(path));
    store->Load();
    KvelSys::RegisterUserPreferences(store);
    return store;
}

TEST_F(GuiListHeaderTest, ColumnsComeBackFromThePreferencesFileAndDamagedGroupsAreSkipped) {
    // A writable array, because mkdtemp puts the real name in place of the X's.
    char folder[] = "/tmp/ov-header-prefs-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(folder));
    const std::string file = std::string(folder) + "/Preferences";
    // Static, so the lambda below can use it without a capture.
    static const uint32_t id = FourCharCode("hdr2");
    struct Kept {
        std::unique_ptr<KvelUI::KvelUIWindow> window;
        KvelUI::KvelUIPaneListHeader* header;
    };
    auto open = [] {
        Kept kept{std::make_unique<KvelUI::KvelUIWindow>(0, FourCharCode("lhsv"), nullptr), nullptr};
        kept.window->SetFrameFlags(KvelUI::kFrameKeepFrame);
        kept.window->SetContentSize(400, 100);
        kept.window->Show();
        kept.header = new KvelUI::KvelUIPaneListHeader(kept.window->GetContentPane(), id, nullptr);
        kept.header->SetFrame(MakeRect(0, 0, 20, 300));
        // Every window starts with widths of 40, so any other width seen later must have come from
        // the preferences.
        for (int i = 0; i < 3; ++i) kept.header->AddColumn(i, u"Column", 40);
        kveluiguitest::PumpFor(3);
        return kept;
    };
    KvelSys::PreferencesBasic* store = UseFile(file);
    {
        Kept first = open();
        // Column 2 becomes 90 wide and moves to the front, which leaves the order 2, 0, 1 with
        // widths 90, 40, 40.
        first.header->SetColumnWidth(2, 90);
        first.header->MoveColumn(2, 0);
        first.header->SetSortColumn(2);
        first.window->SaveFrame();
    }
    ASSERT_TRUE(store->Save());

    // A new store has only what it loads from the file, so the values checked below must have been
    // through the disk.
    store = UseFile(file);
    {
        Kept second = open();
        ASSERT_TRUE(second.window->RestoreFrame());
        kveluiguitest::PumpFor(3);
        EXPECT_EQ(90, second.header->GetColumnWidth(2));
        EXPECT_EQ(2, second.header->GetColumnAtPosition(0));
        EXPECT_EQ(2, second.header->GetSortColumn());
        EXPECT_EQ((std::vector<int>{40, 40, 90}), NativeWidths(static_cast<HWND>(second.header->GetImp()->GetNativeHandle())));
    }
    ASSERT_TRUE(store->Save());
    // The damage, in the file itself: a logical index of 99 and a width of
    // 2^31 - 1.
    std::string text;
    ASSERT_TRUE(ReadFile(file, text));
    // The groups go by position, in the order 2, 0, 1. Position 0 (column 2) gets an index that no
    // column has and position 1 (column 0) an impossible width, so both columns should keep their
    // 40. Position 2 (column 1) gets a valid 70, which must still be taken although the groups
    // before it are damaged.
    ASSERT_TRUE(SetStoredValue(text, "Column Visual Index=0", "Logical Index", "99"));
    ASSERT_TRUE(SetStoredValue(text, "Column Visual Index=1", "Width", "2147483647"));
    ASSERT_TRUE(SetStoredValue(text, "Column Visual Index=2", "Width", "70"));
    ASSERT_TRUE(WriteFile(file, text));

    UseFile(file);
    {
        Kept third = open();
        third.window->RestoreFrame();
        kveluiguitest::PumpFor(3);
        EXPECT_EQ(70, third.header->GetColumnWidth(1));
        EXPECT_EQ(40, third.header->GetColumnWidth(0));
        EXPECT_EQ(40, third.header->GetColumnWidth(2));
        // The expected widths add up to 150, so a huge width let through would show here.
        EXPECT_LT(third.header->GetTotalWidth(), 1000);
        EXPECT_EQ((std::vector<int>{40, 40, 70}), NativeWidths(static_cast<HWND>(third.header->GetImp()->GetNativeHandle())));
    }
    // Unregistered before the file goes, so that later tests do not work with this store.
    KvelSys::RegisterUserPreferences(nullptr);
    unlink(file.c_str());
    // rmdir removes only an empty folder, hence the unlink first.
    rmdir(folder);
}

}  // namespace
