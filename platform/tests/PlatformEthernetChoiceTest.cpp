// Which Ethernet address names the machine: dial-up adapters and all-zero
// addresses are passed over.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/PlatformSystem.h"

namespace {
using Address = std::array<uint8_t, 6>;
// The two dial-up addresses share their first five bytes and differ in the last, so the expected
// text shows which one was chosen. The letters print as their ASCII codes: kDialUpB becomes
// 44:45:53:54:00:ab.
const Address kDialUpA = {'D', 'E', 'S', 'T', 0, 0x01};
const Address kDialUpB = {'D', 'E', 'S', 'T', 0, 0xab};
const Address kZero = {0, 0, 0, 0, 0, 0};
const Address kCard = {0x00, 0x1b, 0x21, 0x3a, 0x4f, 0xc0};
// A second usable address, there to show that the first usable one in the list wins.
const Address kSecond = {0x52, 0x54, 0x00, 0x12, 0x34, 0x56};
}  // namespace

TEST(PlatformEthernetChoiceTest, PassesOverDialUpAndZeroAddresses) {
    struct Case {
        const char* name;
        std::vector<Address> list;
        bool fallback;
        bool found;
        const char* text;
    };
    const Case cases[] = {
        {"dial-up first", {kDialUpA, kCard, kSecond}, true, true, "00:1b:21:3a:4f:c0"},
        {"dial-up first, no fallback", {kDialUpA, kCard}, false, true, "00:1b:21:3a:4f:c0"},
        {"only dial-up: the last", {kDialUpA, kDialUpB}, true, true, "44:45:53:54:00:ab"},
        {"only dial-up, no fallback", {kDialUpA, kDialUpB}, false, false, "unchanged"},
        {"all zero first", {kZero, kSecond}, true, true, "52:54:00:12:34:56"},
        {"only all zero", {kZero}, true, false, "unchanged"},
        {"none", {}, true, false, "unchanged"},
    };
    for (const Case& c : cases) {
        // Set beforehand so that the cases without a result can check that a failed call leaves
        // the caller's text alone.
        std::string text = "unchanged";
        EXPECT_EQ(ovplatform::MachineEthernetAddress(c.list, c.fallback, text), c.found) << c.name;
        EXPECT_EQ(text, c.text) << c.name;
    }
}
