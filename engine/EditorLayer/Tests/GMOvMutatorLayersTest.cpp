#include <gtest/gtest.h>

#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GFileType.h"
#include "GMOvMutatorLayers.h"
#include "GOInitialize.h"
#include "GOVLayer.h"
#include "GOVRegistry.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"
#include "GmtVCheckDocCertified.h"
#include "GfmToolSettings.h"
#include "GmInterpreterData.h"
#include "GmProfileVisitorBuilder.h"
#include "GmtEmbeddedActionListsTool.h"

#include <memory>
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
    // The stored files' layer and the visitor registry start the model once
    // each, for both starts.
    const int32_t started = GOInitializeCount();
    EXPECT_GT(started, modelStarts);
    EXPECT_NE(dynamic_cast<GmtActionDBClient*>(GfmFileBaseFactory::Instance().FindClient(lists)), nullptr);
    EXPECT_NE(dynamic_cast<GmtProfileDBClient*>(GfmFileBaseFactory::Instance().FindClient(profiles)), nullptr);
    GMOvMutatorLayers::Stop();
    EXPECT_NE(GfmFileBaseFactory::Instance().FindClient(lists), nullptr);
    EXPECT_EQ(GOInitializeCount(), started);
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

// The tools layer: a stop before any start changes nothing; two starts and
// one stop keep it, the second stop ends it; the check of the certified
// state is made by the registry only while it is started; its eight texts.
TEST(GMOvMutatorLayersTest, TheToolsLayerIsCountedAndRegistersTheCheckOfTheCertifiedState) {
    RegisterFileLayer();
    StopToolsLayer();
    EXPECT_EQ(GMOvMutatorLayers::GetStartCount(), 0);
    // Nothing of the layer is held before its start; folders given now wait
    // for it.
    GmReleaseInterpreterData();
    SetToolFolders(GPathName("/tools/first"), GPathName("/tools/second"));
    EXPECT_EQ(GfmGetToolSettings(), nullptr);
    EXPECT_FALSE(GmtEmbeddedActionListsTool::IsToolStarted());
    EXPECT_EQ(GetFirstToolFolder(), GPathName());
    EXPECT_FALSE(GmInterpreterDataHeld());
    const int32_t visitorStarts = GOVLayerCount();
    const int32_t modelStarts = GOInitializeCount();
    ASSERT_TRUE(StartToolsLayer());
    GfmToolSettings* settings = GfmGetToolSettings();
    ASSERT_NE(settings, nullptr);
    settings->sortMode = 1;
    ASSERT_TRUE(StartToolsLayer());
    EXPECT_EQ(GOVLayerCount(), visitorStarts + 1);
    // Each part is started once: the second start keeps what the first made.
    EXPECT_EQ(GfmGetToolSettings(), settings);
    EXPECT_EQ(GfmGetToolSettings()->sortMode, 1);
    EXPECT_GT(GOInitializeCount(), modelStarts);
    EXPECT_TRUE(GmtEmbeddedActionListsTool::IsToolStarted());
    EXPECT_EQ(GetFirstToolFolder(), GPathName("/tools/first"));
    EXPECT_EQ(GetSecondToolFolder(), GPathName("/tools/second"));
    EXPECT_TRUE(GmInterpreterDataHeld());
    EXPECT_EQ(GmProfileBuild::SignOffKeyOf(GmProfileBuild::CheckKeys()[0]), GmProfileBuild::kSignOffKeyBase);
    SetToolFolders(GPathName("/tools/third"), GPathName("/tools/fourth"));
    EXPECT_EQ(GetFirstToolFolder(), GPathName("/tools/third"));
    std::unique_ptr<GOVisitorBase> check(GOVRegistry::Create(GmtVCheckDocCertified::kIdentity));
    EXPECT_NE(dynamic_cast<GmtVCheckDocCertified*>(check.get()), nullptr);
    const struct {
        int32_t id;
        const char* text;
    } texts[] = {{11022000, "Untitled"},
                 {11022005, "Copy of %1"},
                 {11022006, "copy"},
                 {11022010, "(No ICC profiles available)"},
                 {11022015, "(None)"},
                 {11022016, "(Default)"},
                 {11022020, "Action List %1 contains configuration errors"},
                 {11022025, "ICC based RGB is used"}};
    for (const auto& t : texts)
        EXPECT_EQ(GStringTable::GetString(t.id).ToStdString(GUTF8Encoding::Instance()), t.text) << t.id;
    StopToolsLayer();
    EXPECT_EQ(GMOvMutatorLayers::GetStartCount(), 1);
    EXPECT_NE(GOVRegistry::Find(GmtVCheckDocCertified::kIdentity), nullptr);
    EXPECT_EQ(GfmGetToolSettings(), settings);
    EXPECT_TRUE(GmtEmbeddedActionListsTool::IsToolStarted());
    EXPECT_TRUE(GmInterpreterDataHeld());
    StopToolsLayer();
    EXPECT_EQ(GMOvMutatorLayers::GetStartCount(), 0);
    EXPECT_EQ(GOVLayerCount(), visitorStarts);
    EXPECT_EQ(GOInitializeCount(), modelStarts);
    EXPECT_EQ(GOVRegistry::Create(GmtVCheckDocCertified::kIdentity), nullptr);
    EXPECT_EQ(GfmGetToolSettings(), nullptr);
    EXPECT_FALSE(GmtEmbeddedActionListsTool::IsToolStarted());
    EXPECT_EQ(GetFirstToolFolder(), GPathName());
    EXPECT_FALSE(GmInterpreterDataHeld());
    // Started again after the stop, it works as the first time: the settings
    // begin from their defaults, the folders given last come back.
    ASSERT_TRUE(StartToolsLayer());
    EXPECT_NE(GOVRegistry::Find(GmtVCheckDocCertified::kIdentity), nullptr);
    ASSERT_NE(GfmGetToolSettings(), nullptr);
    EXPECT_EQ(GfmGetToolSettings()->sortMode, 0);
    EXPECT_EQ(GetSecondToolFolder(), GPathName("/tools/fourth"));
    EXPECT_TRUE(GmInterpreterDataHeld());
    StopToolsLayer();
    EXPECT_FALSE(GmInterpreterDataHeld());
    // The interpreter used outside the layer builds its tables itself.
    EXPECT_EQ(GmProfileBuild::CheckKeyCount(), GmProfileBuild::CheckKeys().Count());
    EXPECT_TRUE(GmInterpreterDataHeld());
    GmReleaseInterpreterData();
    SetToolFolders(GPathName(), GPathName());
    SetObjectLayerHooks(GAObjectLayerHooks());
}
