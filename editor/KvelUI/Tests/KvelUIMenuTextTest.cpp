// Menu item texts with their shortcuts and the accelerator keys of a
// shortcut.
#include <gtest/gtest.h>

#include "ApplicationFolders.h"
#include "KvelUIMenuText.h"
#include "Localization.h"

namespace {

using KvelSys::Core::FourCharCode;
using KvelUI::KvelUIShortcutKey;

// A US keyboard: "?" needs Shift on the key 0xbf.
int16_t UsKeyboardScan(char16_t c) {
    // The low byte of the result is the key and 0x100 means Shift: "?" is Shift with 0xbf, "*" is
    // Shift with 0x38. Other characters come back as their own code without Shift, so for u's'
    // ShortcutKeys must arrive at the key u'S' itself.
    if (c == u'?') return int16_t(0x1bf);
    if (c == u'*') return int16_t(0x138);
    return int16_t(c);
}

// Modifier 1 shows as Ctrl, 2 as Shift and 8 as Alt, in that order whatever their sum. An "&"
// between spaces is doubled, while one before a letter stays single. Key 1 has a localized name,
// so the expected text is looked up instead of written out. Key 200 has no name, yet the tab
// stays.
TEST(KvelUIMenuTextTest, TextsAndShortcuts) {
    const auto home = KvelSys::Localization::GetLocalizedStringForCodes(FourCharCode("menu"), FourCharCode("shrt"),
                                                                        "HOME", "KvelUIFramework");
    struct Case {
        const char16_t* text;
        uint32_t modifiers;
        char16_t key;
        KvelSys::Core::uni16string shown;
    } cases[] = {
        {u"Save", 1, u's', u"Save\tCtrl+s"},
        {u"Black & White", 0, 0, u"Black && White"},
        {u"&Open", 0, 0, u"&Open"},
        {u"Say \\\"hi\\\"", 0, 0, u"Say \"hi\""},
        {u"All", 1 | 2 | 8, u'A', u"All\tCtrl+Shift+Alt+A"},
        {u"Start", 2, 1, u"Start\tShift+" + home},
        {u"Odd", 0, 200, u"Odd\t"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.shown, KvelUI::FormatMenuText(c.text, c.modifiers, c.key));
}

TEST(KvelUIMenuTextTest, AcceleratorKeys) {
    using Keys = std::vector<KvelUIShortcutKey>;
    EXPECT_EQ((Keys{{0x01 | 0x08, u'S'}}), KvelUI::ShortcutKeys(u's', 1, UsKeyboardScan));
    EXPECT_EQ((Keys{{0x09, u'1'}, {0x09, 0x61}}), KvelUI::ShortcutKeys(u'1', 1, UsKeyboardScan)) << "keypad twin";
    EXPECT_EQ((Keys{{0x01 | 0x04, 0xbf}}), KvelUI::ShortcutKeys(u'?', 0, UsKeyboardScan)) << "Shift the layout needs";
    EXPECT_EQ((Keys{{0x01 | 0x04, 0x38}, {0x01, 0x6a}}), KvelUI::ShortcutKeys(u'*', 0, UsKeyboardScan));
    // Key 127 would scan as 127; the expected 0x2e shows that such keys do not take their code
    // from the scan.
    EXPECT_EQ((Keys{{0x01, 0x2e}}), KvelUI::ShortcutKeys(127, 0, UsKeyboardScan));
    EXPECT_EQ((Keys{{0x01 | 0x10, 0x24}}), KvelUI::ShortcutKeys(1, 8, UsKeyboardScan));
    EXPECT_TRUE(KvelUI::ShortcutKeys(0, 1, UsKeyboardScan).empty());
    EXPECT_EQ(0, KvelUI::ShortcutShiftState(u'a', UsKeyboardScan));
}

}  // namespace
