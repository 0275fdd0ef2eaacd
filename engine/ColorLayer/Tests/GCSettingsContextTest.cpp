/*
 * Checks a shared settings context (its list of entries, mode slots and profile places) together
 * with the choice of colour engine and the start and stop of colour management. The fixture resets
 * the context before and after each test, because the tests work on one instance and would
 * otherwise see each other's changes. The last test changes engine, levels, a mode and the XYZ
 * profile between a start and a stop, then expects the stop to have undone them.
 */
#include "GCSettingsContext.h"

#include <gtest/gtest.h>

#include "GCColorManipulation.h"

namespace {

class GCSettingsContextTest : public ::testing::Test {
protected:
    void SetUp() override { GCSettingsContext::Instance().Reset(); }
    void TearDown() override { GCSettingsContext::Instance().Reset(); }
};

TEST_F(GCSettingsContextTest, SettingsListsKeepTheirFirstEntry) {
    GCSettingsContext& context = GCSettingsContext::Instance();
    EXPECT_EQ(context.GetEntryCount(), 1);
    context.AddEntry();
    context.SwitchNewestEntryOn();
    context.SetLayerOption(3, true);
    EXPECT_EQ(context.GetEntryCount(), 2);
    EXPECT_TRUE(context.IsNewestEntryOn());
    EXPECT_EQ(context.GetLayerOption(), 3);
    // The switch and the option 3 went to the added entry, so dropping it uncovers the first
    // entry's off and -1. The second drop finds one entry left and must keep it.
    context.DropNewestEntry();
    EXPECT_FALSE(context.IsNewestEntryOn());
    EXPECT_EQ(context.GetLayerOption(), -1);
    context.DropNewestEntry();
    EXPECT_EQ(context.GetEntryCount(), 1);
    EXPECT_EQ(GCColorEngines::GetSelected(), GCColorEngines::kLittleCMS);
}

TEST_F(GCSettingsContextTest, SlotsAndPlaces) {
    GCSettingsContext& context = GCSettingsContext::Instance();
    EXPECT_EQ(context.GetMode(0), GCSettingsContext::kModeOff);
    context.SetMode(1, GCSettingsContext::kModeOn);
    // Slot 2 gets the same call as slot 1 but must still read off afterwards.
    context.SetMode(2, GCSettingsContext::kModeOn);
    EXPECT_EQ(context.GetMode(1), GCSettingsContext::kModeOn);
    EXPECT_EQ(context.GetMode(2), GCSettingsContext::kModeOff);
    // A place that does not exist takes nothing (and frees what it was given).
    context.SetProfile(15, 0, 0, new GCICCProfile(nullptr, false), GPathName("/x"));
    EXPECT_EQ(context.GetProfile(15, 0, 0), nullptr);
    context.SetProfile(3, 1, 0, new GCICCProfile(nullptr, false), GPathName("/x"));
    EXPECT_NE(context.GetProfile(3, 1, 0), nullptr);
    // Storing a profile does not mark its place as set. NoticeProfileSet does, and (3, 0, 0) stays
    // unset.
    EXPECT_FALSE(context.IsProfileSet(3, 1, 0));
    context.NoticeProfileSet(3, 1, 0);
    EXPECT_TRUE(context.IsProfileSet(3, 1, 0));
    EXPECT_FALSE(context.IsProfileSet(3, 0, 0));
}

TEST_F(GCSettingsContextTest, EnginesAndManagement) {
    GTable<int32_t> engines;
    GCColorEngines::GetIdentifiers(engines);
    ASSERT_EQ(engines.Count(), 3);
    EXPECT_EQ(engines[0], 0);
    EXPECT_EQ(engines[1], 1);
    EXPECT_EQ(engines[2], 3);
    // The identifiers are 0, 1 and 3, so 2 lies in the gap and must be refused; a plain range
    // check would let it through.
    EXPECT_FALSE(GCColorEngines::Select(2));
    EXPECT_TRUE(GCColorEngines::Select(1));
    EXPECT_EQ(GCCallbackConverter::Installed(), nullptr);
    GCColorManagement::Start();
    GCXYZProfile::Install(new GCICCProfile(nullptr, false));
    EXPECT_NE(GCXYZProfile::Get(), nullptr);
    GCSettingsContext::Instance().SetMode(0, GCSettingsContext::kModeOn);
    EXPECT_TRUE(GCColorEngines::Select(0));
    GCColorManipulation::Instance().PushLevel();
    GCColorManagement::Stop();
    // The last stop returns to a fresh start's engine and levels.
    EXPECT_EQ(GCColorEngines::GetSelected(), GCColorEngines::kLittleCMS);
    EXPECT_EQ(GCConverterFactory::Installed()->GetKind(), 1);
    EXPECT_EQ(GCColorManipulation::Instance().GetLevelCount(), 0);
    EXPECT_FALSE(GCColorManagement::IsStarted());
    EXPECT_EQ(GCXYZProfile::Get(), nullptr);
    EXPECT_EQ(GCSettingsContext::Instance().GetMode(0), GCSettingsContext::kModeOff);
}

}  // namespace
