// Menus: building from descriptions, the status pass, callbacks, lookups
// and menu bars.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ApplicationFolders.h"
#include "KvelUIMenu.h"
#include "MessageCallBack.h"

using KvelSys::Core::FourCharCode;
using KvelUI::KvelUIDescriptionRecord;
using KvelUI::KvelUIMenu;
using KvelUI::KvelUIMenuItem;

namespace {

// Counts its calls in an integer of the test, so the count can still be read after the callback
// itself has been deleted. The code given to the base class decides whether a menu item keeps the
// callback.
class CountingCallBack : public KvelSys::MessageCallBack {
public:
    CountingCallBack(uint32_t code, int& count) : MessageCallBack(code), fCount(count) {}
    void Invoke(KvelSys::BroadcastParameter*) override { ++fCount; }
    int& fCount;
};

// Packs the address into the record's integer field without copying the characters, so the text
// must outlive the record. String literals do.
intptr_t Text(const char16_t* text) { return reinterpret_cast<intptr_t>(text); }

}  // namespace

TEST(KvelUIMenuTest, ADescriptionNumbersItsItemsInACopyAndBuildsSeparatorsAndSubmenus) {
    // A zero record closes the innermost open menu: the first one ends the submenu that "meni"
    // opened, and the last one ends the whole table. Records after a title, such as "id  " or
    // "cmkc", describe that item until the next title. The top level therefore has four items:
    // Open, a separator, Recent and Quit.
    const KvelUIDescriptionRecord table[] = {
        {0, FourCharCode("mtiu"), Text(u"File")},
        {0, FourCharCode("titu"), Text(u"Open")},
        {0, FourCharCode("id  "), static_cast<intptr_t>(FourCharCode("open"))},
        {0, FourCharCode("cmkc"), 'O'},
        {0, FourCharCode("cmkm"), 3},
        {0, FourCharCode("titl"), static_cast<intptr_t>(FourCharCode("----"))},
        {0, FourCharCode("titu"), Text(u"Recent")},
        {0, FourCharCode("meni"), 0},
        {0, FourCharCode("mtiu"), Text(u"Recent")},
        {0, FourCharCode("titu"), Text(u"a.pdf")},
        {0, FourCharCode("id  "), static_cast<intptr_t>(FourCharCode("opn1"))},
        {0, 0, 0},
        {0, FourCharCode("titu"), Text(u"Quit")},
        {0, FourCharCode("id  "), static_cast<intptr_t>(FourCharCode("quit"))},
        {0, 0, 0},
    };
    // Building the menu must leave the caller's table unchanged, so its bytes are compared with a
    // copy taken beforehand.
    std::vector<KvelUIDescriptionRecord> before(std::begin(table), std::end(table));
    KvelUIMenu menu(table);
    EXPECT_EQ(std::memcmp(before.data(), table, sizeof(table)), 0);
    EXPECT_EQ(menu.GetTitle(), u"File");
    ASSERT_EQ(menu.GetItemCount(), 4);
    EXPECT_EQ(menu.GetItem(0)->GetText(), u"Open");
    EXPECT_EQ(menu.GetItem(0)->GetCommand(), FourCharCode("open"));
    char16_t key = 0;
    uint32_t modifiers = 0;
    menu.GetItem(0)->GetShortcut(key, modifiers);
    EXPECT_EQ(key, u'O');
    EXPECT_EQ(modifiers, 3u);
    EXPECT_NE(dynamic_cast<KvelUI::KvelUIMenuItemSeparator*>(menu.GetItem(1)), nullptr);
    EXPECT_FALSE(menu.GetItem(1)->IsEnabled());
    ASSERT_NE(menu.GetItem(2)->GetSubMenu(), nullptr);
    EXPECT_EQ(menu.GetItem(2)->GetSubMenu()->GetItem(0)->GetText(), u"a.pdf");
    EXPECT_EQ(menu.GetItem(3)->GetCommand(), FourCharCode("quit"));
    // An index past the last item gives null.
    EXPECT_EQ(menu.GetItem(5), nullptr);
    // Through submenus only.
    EXPECT_EQ(menu.FindItemByCommand(FourCharCode("opn1")), menu.GetItem(2)->GetSubMenu()->GetItem(0));
    EXPECT_EQ(menu.FindItemByCommand(FourCharCode("none")), nullptr);
}

TEST(KvelUIMenuTest, UnclaimedItemsTakeTheMenusDefaultAndPopUpsKeepTheirs) {
    for (bool enabledByDefault : {false, true}) {
        KvelUIMenu menu(u"Edit");
        menu.SetEnabledByDefault(enabledByDefault);
        auto* item = new KvelUIMenuItem(u"Nobody's", &menu);
        // The item starts in the opposite state, so only the status pass can bring it to the
        // menu's default.
        item->SetEnabled(!enabledByDefault);
        // The result is false in both rounds, even when the pass enables the item, so it does not
        // tell whether an item ended up enabled.
        EXPECT_FALSE(menu.UpdateMenuStatus());
        EXPECT_EQ(item->IsEnabled(), enabledByDefault);
    }
    KvelUI::KvelUIPopupMenu popup;
    auto* kept = new KvelUIMenuItem(u"Kept", &popup);
    kept->Disable();
    // A pop-up returns true and leaves the disabled item as it was, although nothing handles that
    // item.
    EXPECT_TRUE(popup.UpdateMenuStatus());
    EXPECT_FALSE(kept->IsEnabled());
}

TEST(KvelUIMenuTest, AnItemIsEnabledByASubmenuWithAnEnabledItem) {
    KvelUIMenu menu(u"View");
    auto* parent = new KvelUIMenuItem(u"Zoom", &menu);
    auto* submenu = new KvelUIMenu(u"Zoom");
    int runs = 0;
    auto* inner = new KvelUIMenuItem(u"In", submenu);
    auto* execute = new CountingCallBack(FourCharCode("miex"), runs);
    execute->AttachTo(inner);
    parent->SetSubMenu(submenu);
    // The parent has no callback of its own and starts disabled. The pass has to reach the inner
    // item, which has one, and carry its enabled state up to the parent.
    parent->Disable();
    EXPECT_TRUE(menu.UpdateMenuStatus());
    EXPECT_TRUE(parent->IsEnabled());
    EXPECT_TRUE(inner->Invoke());
    EXPECT_EQ(runs, 1);
}

TEST(KvelUIMenuTest, CallbacksOfTheTwoKindsAreKeptOnceAndOthersAreNot) {
    int runs = 0, other = 0;
    KvelUIMenu menu(u"Tools");
    auto* item = new KvelUIMenuItem(u"Run", &menu);
    auto* execute = new CountingCallBack(FourCharCode("miex"), runs);
    execute->AttachTo(item);
    // Adding the callback the item already holds must not make it run twice, nor delete it as a
    // replacement would.
    item->AddCallBack(execute);
    EXPECT_TRUE(item->Execute());
    EXPECT_EQ(runs, 1);
    // This one can live on the stack because the item does not keep callbacks with other codes. A
    // kept callback is deleted by the item when replaced, so it must come from new.
    CountingCallBack stranger(FourCharCode("xxxx"), other);
    stranger.AttachTo(item);
    EXPECT_TRUE(item->Execute());
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(other, 0);
    // A replaced callback is deleted; the new one runs.
    int second = 0;
    (new CountingCallBack(FourCharCode("miex"), second))->AttachTo(item);
    // Invoke reaches the same callback slot as Execute: the new counter rises while the old one
    // stays at 2.
    EXPECT_TRUE(item->Invoke());
    EXPECT_EQ(second, 1);
    EXPECT_EQ(runs, 2);
}

TEST(KvelUIMenuTest, MenuBarsOwnTheirMenusAndFindThem) {
    auto* bar = new KvelUI::KvelUIMenuBar(0);
    auto* file = new KvelUIMenu(u"File");
    auto* edit = new KvelUIMenu(u"Edit");
    bar->AppendMenu(edit);
    // The second argument is the menu to insert before, so File lands at index 0 ahead of Edit.
    bar->InsertMenu(file, edit);
    EXPECT_EQ(bar->GetMenu(0), file);
    EXPECT_EQ(KvelUI::KvelUIMenuBar::FindMenuBarOf(edit), bar);
    // A menu deleted on its own takes itself out of its bar, which leaves only Edit.
    delete file;
    EXPECT_EQ(bar->GetMenuCount(), 1);
    KvelUI::KvelUIMenuBar::SetCurrentMenuBar(bar);
    EXPECT_EQ(KvelUI::KvelUIMenuBar::GetCurrentMenuBar(), bar);
    // Deleting the current bar also resets the current bar to null, so later callers do not
    // receive a dangling pointer.
    delete bar;
    EXPECT_EQ(KvelUI::KvelUIMenuBar::GetCurrentMenuBar(), nullptr);
    EXPECT_EQ(KvelUI::KvelUIMenuBar::FindMenuBarOf(edit), nullptr);
}
