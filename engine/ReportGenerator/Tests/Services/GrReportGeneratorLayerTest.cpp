#include <gtest/gtest.h>

#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GOInitialize.h"
#include "GPathName.h"
#include "GrCheckHelpLinks.h"
#include "GrPDFReportAltFontHolder.h"
#include "GrReportGeneratorLayer.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"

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
    // The page-box letters of the diagrams.
    GString letter;
    ASSERT_TRUE(GStringTable::GetString(45320, letter));
    EXPECT_EQ(letter, GString("C"));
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
