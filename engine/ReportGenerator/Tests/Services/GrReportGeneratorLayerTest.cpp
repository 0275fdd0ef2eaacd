#include <gtest/gtest.h>

#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GOInitialize.h"
#include "GPathName.h"
#include "GrCheckHelpLinks.h"
#include "GrPDFReportAltFontHolder.h"
#include "GrReportGeneratorLayer.h"

TEST(GrReportGeneratorLayerTest, CountedStartsMakeTheGlobalsAndTheAlternateFontsOnce) {
    RegisterFileLayer();
    ASSERT_TRUE(GOInitialize());
    ASSERT_TRUE(GrReportGeneratorLayer::StartFontSupport());
    GrPDFReportAltFontHolder* holder = GrPDFReportAltFontHolder::GetInstance();
    ASSERT_NE(holder, nullptr);
    // A file that is not there: the fonts are made by name.
    GrReportGeneratorLayer::SetAlternateFontsFile(GPathName("/nonexistent/AlternateFont.rep"));
    EXPECT_EQ(GrPDFReportAltFontHolder::GetAlternateFontsPath(), GPathName("/nonexistent/AlternateFont.rep"));
    ASSERT_TRUE(GrReportGeneratorLayer::Start());
    ASSERT_TRUE(GrReportGeneratorLayer::Start());
    EXPECT_TRUE(AreReportGlobalsInitialized());
    EXPECT_TRUE(holder->IsLoaded());
    GrReportGeneratorLayer::Stop();
    EXPECT_TRUE(AreReportGlobalsInitialized());
    GrReportGeneratorLayer::Stop();
    EXPECT_FALSE(AreReportGlobalsInitialized());
    GrReportGeneratorLayer::Stop();
    EXPECT_EQ(GrReportGeneratorLayer::GetStartCount(), 0);
    GrReportGeneratorLayer::StopFontSupport();
    EXPECT_EQ(GrPDFReportAltFontHolder::GetInstance(), nullptr);
    GrReportGeneratorLayer::StopFontSupport();
    EXPECT_EQ(GrReportGeneratorLayer::GetFontSupportCount(), 0);
    GrReportGeneratorLayer::SetAlternateFontsFile(GPathName());
    GOTerminate();
    SetObjectLayerHooks(GAObjectLayerHooks());
}
