/*
 * Checks that the processing layer counts its starts and passes only the first start and the last
 * stop on to the layers below. The counters of those layers are process-wide, so the visitor layer
 * is compared with its value at the start of each test. The second test drives the same layer
 * indirectly, through the certify workflow, which starts it only after GrRegisterProcessingLayer
 * has been called.
 */
#include <gtest/gtest.h>

#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GOVLayer.h"
#include "GcwCertifyWorkflowInterface.h"
#include "GcwCoreLayer.h"
#include "GcwSharedEditingInterface.h"
#include "GcwtCertifyWorkflowCoreImp.h"
#include "GrProcessingLayer.h"
#include "GrReportStartUp.h"

namespace {

class GrProcessingLayerTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterFileLayer(); }
    void TearDown() override {
        // Four stops are more than any test here starts, so a test that broke off early is still
        // brought down. The workflow goes first, as its last stop also stops the processing layer.
        for (int i = 0; i < 4; ++i) GcwtCertifyWorkflowCoreImp::Stop();
        while (GrProcessingLayerCount() > 0) GrProcessingLayerStop();
        GcwtCertifyWorkflowCoreImp::SetProcessingLayer(nullptr, nullptr);
        SetObjectLayerHooks(GAObjectLayerHooks());
    }
};

// The visitor layer is started twice: by the text layout of the report
// layer and by the processing layer itself.
TEST_F(GrProcessingLayerTest, StartsAndStopsAreCounted) {
    const int32_t visitorStarts = GOVLayerCount();
    ASSERT_TRUE(GrProcessingLayerStart());
    ASSERT_TRUE(GrProcessingLayerStart());
    EXPECT_EQ(GrProcessingLayerCount(), 2);
    EXPECT_EQ(GrReportStartUpCount(), 1);
    // Two and not four: the second start reaches no lower layer.
    EXPECT_EQ(GOVLayerCount(), visitorStarts + 2);
    GrProcessingLayerStop();
    EXPECT_EQ(GOVLayerCount(), visitorStarts + 2);
    GrProcessingLayerStop();
    EXPECT_EQ(GOVLayerCount(), visitorStarts);
    EXPECT_EQ(GrReportStartUpCount(), 0);
    // A surplus stop must leave the count at 0, not at -1.
    GrProcessingLayerStop();
    EXPECT_EQ(GrProcessingLayerCount(), 0);
}

TEST_F(GrProcessingLayerTest, TheCertifyWorkflowStartsItOnceRegistered) {
    GrRegisterProcessingLayer();
    const int32_t visitorStarts = GOVLayerCount();
    ASSERT_TRUE(GcwtCertifyWorkflowCoreImp::Start());
    ASSERT_TRUE(GcwtCertifyWorkflowCoreImp::Start());
    EXPECT_EQ(GrProcessingLayerCount(), 1);
    EXPECT_EQ(GOVLayerCount(), visitorStarts + 2);
    GcwCoreLayer* layer = GetCoreLayer();
    ASSERT_NE(layer, nullptr);
    GcwtCertifyWorkflowCoreImp::Stop();
    // The first of two stops keeps the very same core layer object; only the second removes it.
    EXPECT_EQ(GetCoreLayer(), layer);
    EXPECT_EQ(GrProcessingLayerCount(), 1);
    GcwtCertifyWorkflowCoreImp::Stop();
    EXPECT_EQ(GrProcessingLayerCount(), 0);
    EXPECT_EQ(GOVLayerCount(), visitorStarts);
    EXPECT_EQ(GetCoreLayer(), nullptr);
    EXPECT_EQ(GetCertifyWorkflow(), nullptr);
    EXPECT_EQ(GetSharedEditing(), nullptr);
}

}  // namespace
