/*
 * Turns a menu item's text and shortcut into the string a Windows menu shows, and the shortcut
 * into accelerator entries. The text and the entries are built separately from the same key and
 * modifier bits: 1 Control, 2 Shift, 8 Alt. Keys with a fixed virtual key come from a local table,
 * and other characters go through the caller's keyboard scan. Nothing is kept between calls.
 */
#include "KvelUIMenuText.h"

#include "ApplicationFolders.h"
#include "Localization.h"

namespace KvelUI {

using KvelSys::Core::FourCharCode;
using KvelSys::Core::uni16string;

namespace {

const char* NamedKey(char16_t key) {
    switch (key) {
        case 1: return "HOME";
        case 4: return "END";
        case 8: return "BACKSPACE";
        case 11: return "PAGEUP";
        case 12: return "PAGEDOWN";
        case 30: return "UP";
        case 31: return "DOWN";
        case 127: return "DELETE";
        default: return nullptr;
    }
}

// Keys the platform names by themselves: named keys, digits and letters.
int32_t OwnVirtualKey(char16_t key) {
    switch (key) {
        case 1: return 0x24;    // home
        case 4: return 0x23;    // end
        case 8: return 0x08;    // backspace
        case 11: return 0x21;   // page up
        case 12: return 0x22;   // page down
        case 30: return 0x26;   // up
        case 31: return 0x28;   // down
        case 127: return 0x2e;  // delete
        default: break;
    }
    if ((key >= u'0' && key <= u'9') || (key >= u'A' && key <= u'Z')) return key;
    // Letter virtual keys are the capitals' codes; an unfolded 'a' (0x61) would mean numpad 1.
    // Both cases thus give the same entry, and Shift comes only from the modifiers.
    if (key >= u'a' && key <= u'z') return key - u'a' + u'A';
    return -1;
}

}  // namespace

uni16string FormatMenuText(const uni16string& text, uint32_t modifiers, char16_t key) {
    uni16string shown;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\\' && i + 1 < text.size() && text[i + 1] == u'"') continue;
        shown.push_back(text[i]);
        // Windows takes a single & as the mnemonic mark, so "Cut & Paste" becomes "Cut && Paste",
        // while "&File" passes unchanged and keeps its F.
        if (text[i] == u'&' && i + 1 < text.size() && text[i + 1] == u' ') shown.push_back(u'&');
    }
    if (key == 0) return shown;
    shown.push_back(u'\t');
    if (modifiers & 1) shown += u"Ctrl+";
    if (modifiers & 2) shown += u"Shift+";
    if (modifiers & 8) shown += u"Alt+";
    if (const char* name = NamedKey(key))
        shown += KvelSys::Localization::GetLocalizedStringForCodes(FourCharCode("menu"), FourCharCode("shrt"), name,
                                                                   "KvelUIFramework");
    else if (key >= 32 && key <= 126)
        shown.push_back(key);
    return shown;
}

uint16_t ShortcutVirtualKey(char16_t key, const KvelUIKeyScan& scan) {
    const int32_t own = OwnVirtualKey(key);
    if (own >= 0) return uint16_t(own);
    return scan ? uint16_t(uint16_t(scan(key)) & 0xff) : 0;
}

uint8_t ShortcutShiftState(char16_t key, const KvelUIKeyScan& scan) {
    // Zero for table keys, so a shortcut on 'A' doesn't gain Shift just for being a capital.
    if (OwnVirtualKey(key) >= 0 || !scan) return 0;
    // Shift, Control and Alt of the scan times 4 are the accelerator's.
    return uint8_t(((uint16_t(scan(key)) >> 8) & 0x7) * 4);
}

std::vector<KvelUIShortcutKey> ShortcutKeys(char16_t key, uint32_t modifiers, const KvelUIKeyScan& scan) {
    std::vector<KvelUIShortcutKey> keys;
    if (key == 0) return keys;
    uint8_t flags = kAccelVirtKey;
    if (modifiers & 2) flags |= kAccelShift;
    if (modifiers & 1) flags |= kAccelControl;
    if (modifiers & 8) flags |= kAccelAlt;
    // If '+' scans as 0x01bb, the key is 0xbb and the shift state 1 * 4 adds kAccelShift, even
    // when the modifiers lack it.
    keys.push_back({uint8_t(flags | ShortcutShiftState(key, scan)), ShortcutVirtualKey(key, scan)});
    // The numeric keypad's twin: digits (numpad 0-9) and * + , - . /.
    if (key >= u'0' && key <= u'9') keys.push_back({flags, uint16_t(key + 0x30)});
    // '+' (0x2b) gives 0x6b, the keypad's plus. The twins take the plain flags, as the keypad
    // types these characters without the layout's shift state.
    if (key >= 0x2a && key <= 0x2f) keys.push_back({flags, uint16_t(key + 0x40)});
    return keys;
}

}  // namespace KvelUI
