// The registries of pane classes and data-check classes.
#include <gtest/gtest.h>

#include <memory>

#include "KvelUICheckData.h"
#include "KvelUIPane.h"
#include "KvelUIPaneRegistry.h"

namespace {

KvelUI::KvelUIPane* gMadeBy = nullptr;
int gFirstFactoryCalls = 0;
int gSecondFactoryCalls = 0;

KvelUI::KvelUIPane* FirstPaneFactory(KvelUI::KvelUIPane* parent, uint32_t, KvelUI::KvelUIDescription) {
    ++gFirstFactoryCalls;
    return parent;
}

KvelUI::KvelUIPane* SecondPaneFactory(KvelUI::KvelUIPane* parent, uint32_t, KvelUI::KvelUIDescription) {
    ++gSecondFactoryCalls;
    return parent;
}

class RegistryNoDescription : public KvelUI::KvelUICheckDataDescription {
public:
    bool FindValue(uint32_t, int32_t&) const override { return false; }
};

KvelUI::KvelUICheckDataEntry* FirstCheckFactory(KvelUI::KvelUICheckDataPane* pane,
                                                const KvelUI::KvelUICheckDataDescription* description) {
    return new KvelUI::KvelUICheckDataEntry(pane, description);
}

KvelUI::KvelUICheckDataEntry* SecondCheckFactory(KvelUI::KvelUICheckDataPane*,
                                                 const KvelUI::KvelUICheckDataDescription*) {
    ADD_FAILURE() << "the second factory of a taken code was called";
    return nullptr;
}

}  // namespace

TEST(KvelUIPaneRegistryTest, ASecondPaneFactoryUnderATakenCodeKeepsTheFirst) {
    const uint32_t code = 0x72677431;  // rgt1
    auto* marker = reinterpret_cast<KvelUI::KvelUIPane*>(&gMadeBy);
    EXPECT_EQ(KvelUI::CreatePaneOfClass(code, marker, 1, nullptr), nullptr);
    KvelUI::RegisterPaneClass(code, &FirstPaneFactory);
    KvelUI::RegisterPaneClass(code, &SecondPaneFactory);
    EXPECT_EQ(KvelUI::CreatePaneOfClass(code, marker, 1, nullptr), marker);
    EXPECT_EQ(KvelUI::FindPaneClass(code), &FirstPaneFactory);
    EXPECT_EQ(gFirstFactoryCalls, 1);
    EXPECT_EQ(gSecondFactoryCalls, 0);
    EXPECT_EQ(KvelUI::CreatePaneOfClass(0x72677432, marker, 1, nullptr), nullptr);
}

TEST(KvelUIPaneRegistryTest, DataChecksComeFromTheFirstFactoryOfTheirCode) {
    const uint32_t code = 0x72676331;  // rgc1
    RegistryNoDescription description;
    EXPECT_EQ(KvelUI::CreateDataCheck(code, nullptr, &description), nullptr);
    KvelUI::RegisterDataCheckClass(code, &FirstCheckFactory);
    KvelUI::RegisterDataCheckClass(code, &SecondCheckFactory);
    std::unique_ptr<KvelUI::KvelUICheckDataEntry> check(KvelUI::CreateDataCheck(code, nullptr, &description));
    EXPECT_NE(check, nullptr);
    EXPECT_EQ(KvelUI::CreateDataCheck(0x72676332, nullptr, &description), nullptr);
}
