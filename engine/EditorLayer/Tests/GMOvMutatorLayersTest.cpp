#include <gtest/gtest.h>

#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GFileType.h"
#include "GMOvMutatorLayers.h"
#include "GOInitialize.h"
#include "GfmFileBaseFactory.h"
#include "GmtActionDBClient.h"
#include "GmtProfileDBClient.h"

TEST(GMOvMutatorLayersTest, TheFirstStartGivesTheClientsAndTheLastStopTakesThemAway) {
    RegisterFileLayer();
    GFileType* lists = GFileType::FindByKind(kFileTypeActionList);
    GFileType* profiles = GFileType::FindByKind(kFileTypeVudurudizProfile);
    const int32_t modelStarts = GOInitializeCount();
    ASSERT_TRUE(GMOvMutatorLayers::Start());
    ASSERT_TRUE(GMOvMutatorLayers::Start());
    EXPECT_EQ(GMOvMutatorLayers::GetStartCount(), 2);
    EXPECT_EQ(GOInitializeCount(), modelStarts + 1);
    EXPECT_NE(dynamic_cast<GmtActionDBClient*>(GfmFileBaseFactory::Instance().FindClient(lists)), nullptr);
    EXPECT_NE(dynamic_cast<GmtProfileDBClient*>(GfmFileBaseFactory::Instance().FindClient(profiles)), nullptr);
    GMOvMutatorLayers::Stop();
    EXPECT_NE(GfmFileBaseFactory::Instance().FindClient(lists), nullptr);
    GMOvMutatorLayers::Stop();
    EXPECT_EQ(GMOvMutatorLayers::GetStartCount(), 0);
    EXPECT_EQ(GfmFileBaseFactory::Instance().FindClient(lists), nullptr);
    EXPECT_EQ(GOInitializeCount(), modelStarts);
    // A stray stop changes nothing.
    GMOvMutatorLayers::Stop();
    EXPECT_EQ(GMOvMutatorLayers::GetStartCount(), 0);
    EXPECT_EQ(GOInitializeCount(), modelStarts);
    SetObjectLayerHooks(GAObjectLayerHooks());
}
