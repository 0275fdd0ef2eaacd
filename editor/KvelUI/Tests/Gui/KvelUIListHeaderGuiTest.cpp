// The list header over a native SysHeader32: clicks set the sort arrow and
// announce the change, a divider dragged below its minimum snaps back, fit
// mode refuses drags and keeps the arrow cursor, the column header shows
// one title.
#include "OvGuiTest.h"

#include <commctrl.h>

#include <memory>
#include <vector>

#include "BroadcastParameter.h"
#include "KvelUICursor.h"
#include "KvelUIGuiPaneTestSupport.h"
#include "KvelUIPaneColumnHeader.h"
#include "KvelUIPaneListHeader.h"
#include "KvelUIPaneWindowPane.h"
#include "KvelUIWindow.h"
#include "Listener.h"

namespace {

using KvelSys::Core::FourCharCode;
using KvelUI::MakeRect;

class GuiHeaderChanges : public KvelSys::Listener {
public:
    bool ListenToMessage(KvelSys::Broadcaster*, uint32_t code, KvelSys::BroadcastParameter* payload) override {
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
        header->AddListener(&changes);
        kveluiguitest::PumpFor(5);
    }
    void TearDown() override {
        header->RemoveListener(&changes);
        window.reset();
        ApplicationTest::TearDown();
    }
    HWND Handle() { return static_cast<HWND>(header->GetImp()->GetNativeHandle()); }
    void ClickItem(int index) {
        RECT rect{};
        SendMessageW(Handle(), HDM_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&rect));
        const LPARAM at = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        SendMessageW(Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(Handle(), WM_LBUTTONUP, 0, at);
        kveluiguitest::PumpFor(3);
    }
    int Format(int index) {
        HDITEMW item{};
        item.mask = HDI_FORMAT;
        SendMessageW(Handle(), HDM_GETITEMW, WPARAM(index), reinterpret_cast<LPARAM>(&item));
        return item.fmt;
    }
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
    EXPECT_TRUE(Format(0) & HDF_SORTDOWN);
    ClickItem(1);
    EXPECT_EQ(1, header->GetSortColumn());
    EXPECT_TRUE(Format(1) & HDF_SORTDOWN);
    EXPECT_FALSE(Format(0) & (HDF_SORTDOWN | HDF_SORTUP));
    ClickItem(1);
    EXPECT_TRUE(Format(1) & HDF_SORTUP);
    EXPECT_FALSE(header->IsSortAscending());
    EXPECT_EQ((std::vector<int32_t>{1, 2}), changes.kinds);
    // An unsortable column takes no click.
    header->SetColumnSortable(2, false);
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
    SendMessageW(Handle(), HDM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    kveluiguitest::PumpFor(3);
    EXPECT_EQ(30, header->GetColumnWidth(0));
    ASSERT_FALSE(changes.kinds.empty());
    EXPECT_EQ(0, changes.kinds.back());
    EXPECT_EQ(0, Notify(HDN_BEGINTRACKW, 0));  // outside fit mode a drag may start
}

TEST_F(GuiListHeaderTest, FitModeRefusesDragsAndKeepsTheArrow) {
    header->SetFitColumns(true);
    header->Layout();
    EXPECT_EQ(300, int32_t(header->GetTotalWidth()));
    EXPECT_NE(0, Notify(HDN_BEGINTRACKW, 0));
    KvelUI::KvelUICursorManager::Instance().SetUpCursors(nullptr);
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

}  // namespace
