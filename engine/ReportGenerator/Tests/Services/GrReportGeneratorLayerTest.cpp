/*
 * Checks the counted start and stop of the font support through the one alternate font holder that
 * it installs and removes.
 */
#include <gtest/gtest.h>

#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GOInitialize.h"
#include "GPathName.h"
#include "GrPDFReportAltFontHolder.h"
#include "GrReportGeneratorLayer.h"

// The first start installs the holder, the last stop removes it; a stop
// without a start changes nothing; the file is handed to the holder.
TEST(GrReportGeneratorLayerTest, CountedStartsMakeTheAlternateFontHolderOnce) {
    // The file layer and GOInitialize come before the first font start, and GOTerminate follows
    // the last stop.
    RegisterFileLayer();
    ASSERT_TRUE(GOInitialize());
    ASSERT_TRUE(GrReportGeneratorLayer::StartFontSupport());
    GrPDFReportAltFontHolder* holder = GrPDFReportAltFontHolder::GetInstance();
    ASSERT_NE(holder, nullptr);
    ASSERT_TRUE(GrReportGeneratorLayer::StartFontSupport());
    // The same pointer shows that the second start kept the holder and did not make another.
    EXPECT_EQ(GrPDFReportAltFontHolder::GetInstance(), holder);
    GrReportGeneratorLayer::SetAlternateFontsFile(GPathName("/nonexistent/AlternateFont.rep"));
    EXPECT_EQ(GrPDFReportAltFontHolder::GetAlternateFontsPath(), GPathName("/nonexistent/AlternateFont.rep"));
    EXPECT_EQ(GrReportGeneratorLayer::GetAlternateFontsFile(), GPathName("/nonexistent/AlternateFont.rep"));
    // One start is still open here, so the holder has to survive this stop.
    GrReportGeneratorLayer::StopFontSupport();
    EXPECT_EQ(GrPDFReportAltFontHolder::GetInstance(), holder);
    GrReportGeneratorLayer::StopFontSupport();
    EXPECT_EQ(GrPDFReportAltFontHolder::GetInstance(), nullptr);
    GrReportGeneratorLayer::StopFontSupport();
    EXPECT_EQ(GrReportGeneratorLayer::GetFontSupportCount(), 0);
    // The path is set through a static call, so it is emptied here to keep it from later tests.
    GrReportGeneratorLayer::SetAlternateFontsFile(GPathName());
    GOTerminate();
    SetObjectLayerHooks(GAObjectLayerHooks());
}
