#pragma once
// What a menu item shows and which keys run it: the item text with its
// shortcut, and the accelerator entries of a shortcut (the keypad twin of
// digits and operators included).
#include <cstdint>
#include <functional>
#include <vector>

#include "Uni16String.h"

namespace KvelUI {

// "& " shows an ampersand, \" a quote; a shortcut follows a tab as
// Ctrl+Shift+Alt+ and the key (named keys localised from "KvelUIFramework").
KvelSys::Core::uni16string FormatMenuText(const KvelSys::Core::uni16string& text, uint32_t modifiers, char16_t key);

// Accelerator flags as the platform spells them.
enum : uint8_t { kAccelVirtKey = 0x01, kAccelShift = 0x04, kAccelControl = 0x08, kAccelAlt = 0x10 };

struct KvelUIShortcutKey {
    uint8_t flags = 0;
    uint16_t key = 0;
    bool operator==(const KvelUIShortcutKey& o) const { return flags == o.flags && key == o.key; }
};

// The keyboard's scan of a character: the virtual key in the low byte, the
// shift state (1 Shift, 2 Control, 4 Alt) in the high byte.
using KvelUIKeyScan = std::function<int16_t(char16_t)>;

uint16_t ShortcutVirtualKey(char16_t key, const KvelUIKeyScan& scan);
// The extra flags the keyboard needs for the key (none for keys mapped by
// themselves).
uint8_t ShortcutShiftState(char16_t key, const KvelUIKeyScan& scan);
// Nothing for key 0.
std::vector<KvelUIShortcutKey> ShortcutKeys(char16_t key, uint32_t modifiers, const KvelUIKeyScan& scan);

}  // namespace KvelUI
