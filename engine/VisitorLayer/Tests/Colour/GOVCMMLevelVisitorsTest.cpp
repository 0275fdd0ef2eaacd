// The colour-management level steps: what they are (no identity, the base
// texts, the page kind only) and what they do to the levels of the
// colour-management context and the colour engine it selects.
#include <gtest/gtest.h>

#include <memory>

#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GCSettingsContext.h"
#include "GCColorManipulation.h"
#include "GCConverter.h"
#include "GOInitialize.h"
#include "GOTypeSet.h"
#include "GOVMessageTables.h"
#include "GOVPopCMMLevel.h"
#include "GOVPushCMMLevel.h"
#include "GString.h"
#include "GUTF8Encoding.h"

namespace {

class GOVCMMLevelVisitorsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
        GOVMessageTables::Register();
        GCColorManagement::Start();
        GCColorManipulation::Instance().ResetLevels();
        GCConverterFactory::Install(1);
    }
    void TearDown() override {
        GCColorManipulation::Instance().ResetLevels();
        GCConverterFactory::Install(1);
        GCColorManagement::Stop();
        GOTerminate();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }
};

}  // namespace

TEST_F(GOVCMMLevelVisitorsTest, StepsWithoutIdentity) {
    GOVPushCMMLevel push;
    GOVPopCMMLevel pop;
    for (GOVisitorBase* step : {static_cast<GOVisitorBase*>(&push), static_cast<GOVisitorBase*>(&pop)}) {
        EXPECT_EQ(step->GetFamily(), GOVisitorBase::kFamilyControl);
        EXPECT_EQ(step->GetIdentityCode(), -1);
        EXPECT_EQ(step->GetLevel(), 1);
        EXPECT_FALSE(step->ChangesDocument());
        GString name;
        step->GetName(name);
        EXPECT_EQ(name.ToStdString(GUTF8Encoding::Instance()), "Unknown action");
        EXPECT_TRUE(step->GetProcessingStrategy()->WantsObject(GOTypeSet(3)));
        EXPECT_FALSE(step->GetProcessingStrategy()->WantsObject(GOTypeSet(12)));
        std::unique_ptr<GOVisitorBase> copy(step->Clone());
        EXPECT_TRUE(copy->GetProcessingStrategy()->WantsObject(GOTypeSet(3)));
        EXPECT_EQ(copy->GetLevel(), 1);
    }
}

// Push then pop leaves the level count and the engine; the engine set
// between them goes with the pop; a pop with no level changes nothing; two
// pages each push and pop once.
TEST_F(GOVCMMLevelVisitorsTest, LevelsAndTheSelectedEngine) {
    GCColorManipulation& context = GCColorManipulation::Instance();
    GOVPushCMMLevel push;
    GOVPopCMMLevel pop;
    pop.BeginPage(nullptr);
    EXPECT_EQ(context.GetLevelCount(), 0);
    EXPECT_EQ(GCConverterFactory::GetInstalledEngine(), 1);

    context.PushLevel();
    context.SetEngineType(1);
    for (int32_t page = 0; page < 2; ++page) {
        push.BeginPage(nullptr);
        EXPECT_EQ(context.GetLevelCount(), 2);
        context.SetEngineType(3);
        EXPECT_EQ(GCConverterFactory::GetInstalledEngine(), 3);
        pop.BeginPage(nullptr);
        EXPECT_EQ(context.GetLevelCount(), 1);
        EXPECT_EQ(GCConverterFactory::GetInstalledEngine(), 1);
    }
}
