// The report layer's counted start and stop over the layers it brings up.
#include <gtest/gtest.h>

#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GPathName.h"
#include "GString.h"
#include "GStringTable.h"
#include "GcpVudurudizData.h"
#include "GrCheckHelpLinks.h"
#include "GrPDFReportAltFontHolder.h"
#include "GrReportGeneratorLayer.h"
#include "GrReportLayerStart.h"
#include "GrReportStartUp.h"
#include "GrReportToolManager.h"
#include "GtxTextLayout.h"

namespace {

class GrReportStartUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        // A file that is not there: the fonts are made by name.
        GrReportGeneratorLayer::SetAlternateFontsFile(GPathName("/nonexistent/AlternateFont.rep"));
    }
    void TearDown() override {
        while (GrReportStartUpCount() > 0) GrReportShutDown();
        GrReportGeneratorLayer::SetAlternateFontsFile(GPathName());
        SetObjectLayerHooks(GAObjectLayerHooks());
    }

    // The counters of the layers the report layer starts, in its order.
    struct Counts {
        int database, textLayout, fonts, preflightData;
        bool globals, manager;
        bool operator==(const Counts& o) const {
            return database == o.database && textLayout == o.textLayout && fonts == o.fonts &&
                   preflightData == o.preflightData && globals == o.globals && manager == o.manager;
        }
    };
    static Counts Now() {
        return {GrReportLayerCount(),         GtxTextLayout::Count(),        GrReportGeneratorLayer::GetFontSupportCount(),
                GcpVudurudizDataStartCount(), AreReportGlobalsInitialized(), GrReportToolManager::Exists()};
    }
};

// The first start starts every layer once; a second one starts nothing
// more and its stop stops nothing; the last stop brings every counter back
// and releases the tool manager made meanwhile.
TEST_F(GrReportStartUpTest, OnlyTheFirstStartAndTheLastStopWork) {
    const Counts before = Now();
    ASSERT_EQ(before.database, 0);
    ASSERT_TRUE(GrReportStartUp());
    const Counts started = Now();
    EXPECT_EQ(started.database, 1);
    EXPECT_EQ(started.textLayout, before.textLayout + 1);
    EXPECT_EQ(started.fonts, before.fonts + 1);
    EXPECT_EQ(started.preflightData, before.preflightData + 1);
    EXPECT_TRUE(started.globals);
    GrPDFReportAltFontHolder* holder = GrPDFReportAltFontHolder::GetInstance();
    ASSERT_NE(holder, nullptr);
    EXPECT_TRUE(holder->IsLoaded());
    GcpVudurudizDataMgr* data = GcpVudurudizDataMgr::GetInstance();
    ASSERT_NE(data, nullptr);
    // The report strings: the page-box letters of the diagrams among them.
    GString letter;
    ASSERT_TRUE(GStringTable::GetString(45320, letter));
    EXPECT_EQ(letter, GString("C"));

    ASSERT_TRUE(GrReportStartUp());
    EXPECT_EQ(GrReportStartUpCount(), 2);
    EXPECT_TRUE(Now() == started);
    EXPECT_EQ(GrPDFReportAltFontHolder::GetInstance(), holder);
    EXPECT_EQ(GcpVudurudizDataMgr::GetInstance(), data);

    GrReportToolManager::Instance();
    EXPECT_TRUE(GrReportShutDown());
    Counts afterFirstStop = Now();
    EXPECT_TRUE(afterFirstStop.manager);
    afterFirstStop.manager = false;
    EXPECT_TRUE(afterFirstStop == started);

    EXPECT_TRUE(GrReportShutDown());
    EXPECT_EQ(GrReportStartUpCount(), 0);
    EXPECT_TRUE(Now() == before);
    EXPECT_EQ(GrPDFReportAltFontHolder::GetInstance(), nullptr);
    EXPECT_EQ(GcpVudurudizDataMgr::GetInstance(), nullptr);
}

// A stop without a start leaves the count at 0, so that the next start
// still starts the layers.
TEST_F(GrReportStartUpTest, AStopWithoutAStartChangesNothing) {
    const Counts before = Now();
    EXPECT_TRUE(GrReportShutDown());
    EXPECT_EQ(GrReportStartUpCount(), 0);
    EXPECT_TRUE(Now() == before);
    ASSERT_TRUE(GrReportStartUp());
    EXPECT_EQ(GrReportLayerCount(), 1);
    EXPECT_TRUE(AreReportGlobalsInitialized());
    EXPECT_TRUE(GrReportShutDown());
    EXPECT_TRUE(Now() == before);
}

// Start, stop, start, stop: the second round starts afresh, and nothing of
// the first is left over (the sanitizer sees every allocation freed).
TEST_F(GrReportStartUpTest, StartsAgainAfterTheLastStop) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(GrReportStartUp());
        EXPECT_NE(GrPDFReportAltFontHolder::GetInstance(), nullptr);
        EXPECT_NE(GcpVudurudizDataMgr::GetInstance(), nullptr);
        EXPECT_NE(GrReportToolManager::Instance().GetTool(GrReportToolManager::kPDFReport), nullptr);
        EXPECT_TRUE(GrReportShutDown());
        EXPECT_FALSE(GrReportToolManager::Exists());
        EXPECT_EQ(GrReportLayerCount(), 0);
    }
}

}  // namespace
