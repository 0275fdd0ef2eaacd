// The registry of pane classes.
#include <gtest/gtest.h>

#include "KvelUIPane.h"
#include "KvelUIPaneRegistry.h"

namespace {

KvelUI::KvelUIPane* gMadeBy = nullptr;
int gFirstFactoryCalls = 0;
int gSecondFactoryCalls = 0;

// Builds nothing and hands back the parent, so the caller can recognise its own pointer in the
// result; the counter tells which of the two factories ran.
KvelUI::KvelUIPane* FirstPaneFactory(KvelUI::KvelUIPane* parent, uint32_t, KvelUI::KvelUIDescription) {
    ++gFirstFactoryCalls;
    return parent;
}

KvelUI::KvelUIPane* SecondPaneFactory(KvelUI::KvelUIPane* parent, uint32_t, KvelUI::KvelUIDescription) {
    ++gSecondFactoryCalls;
    return parent;
}

}  // namespace

TEST(KvelUIPaneRegistryTest, ASecondPaneFactoryUnderATakenCodeKeepsTheFirst) {
    const uint32_t code = 0x72677431;  // rgt1
    // The address of a global serves as a pointer that is not null and is known to the test. It
    // points to no pane, so it may only be passed on and compared.
    auto* marker = reinterpret_cast<KvelUI::KvelUIPane*>(&gMadeBy);
    EXPECT_EQ(KvelUI::CreatePaneOfClass(code, marker, 1, nullptr), nullptr);
    KvelUI::RegisterPaneClass(code, &FirstPaneFactory);
    KvelUI::RegisterPaneClass(code, &SecondPaneFactory);
    EXPECT_EQ(KvelUI::CreatePaneOfClass(code, marker, 1, nullptr), marker);
    EXPECT_EQ(KvelUI::FindPaneClass(code), &FirstPaneFactory);
    EXPECT_EQ(gFirstFactoryCalls, 1);
    EXPECT_EQ(gSecondFactoryCalls, 0);
    // Differs from the registered code in its last character only, so the whole code has to match.
    EXPECT_EQ(KvelUI::CreatePaneOfClass(0x72677432, marker, 1, nullptr), nullptr);
}
