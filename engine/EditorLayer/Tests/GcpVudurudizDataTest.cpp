#include "GcpVudurudizData.h"

#include <gtest/gtest.h>

#include <memory>

#include "GPathName.h"

namespace {

// A document the certify workflow does not certify keeps no certified
// history, and nothing can be stored into one.
TEST(GcpVudurudizDataTest, ADocumentWithoutCertifiedHistory) {
    std::unique_ptr<GcpVudurudizData> data(GcpVudurudizDataMgr::CreateData(GADoc()));
    EXPECT_EQ(data->GetCertifiedStatus(), 0);
    EXPECT_EQ(data->GetCertifiedProfile(), nullptr);
    EXPECT_EQ(data->GetCurrentRecordID().Length(), 0);
    EXPECT_EQ(data->GetSessionTest(GBuffer("record")), 0);
    EXPECT_FALSE(data->StoreReport(GBuffer("record"), GPathName("/tmp/report.rdb2"), 2));
    EXPECT_FALSE(data->RecordStatus(GBuffer("record"), 5, GString("no errors")));
    EXPECT_FALSE(data->ReplaceReport(GBuffer("record"), GPathName("/tmp/report.rdb2")));
}

}  // namespace
