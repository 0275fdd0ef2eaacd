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

// The first start makes the one manager, the last stop deletes it; a stop
// without a start changes nothing.
TEST(GcpVudurudizDataTest, CountedStartsMakeAndDeleteTheManager) {
    const int32_t before = GcpVudurudizDataStartCount();
    ASSERT_EQ(before, 0);
    GcpVudurudizDataShutDown();
    EXPECT_EQ(GcpVudurudizDataStartCount(), 0);
    EXPECT_EQ(GcpVudurudizDataMgr::GetInstance(), nullptr);
    ASSERT_TRUE(GcpVudurudizDataStartUp());
    GcpVudurudizDataMgr* manager = GcpVudurudizDataMgr::GetInstance();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(GcpVudurudizDataStartUp());
    EXPECT_EQ(GcpVudurudizDataMgr::GetInstance(), manager);
    GcpVudurudizDataShutDown();
    EXPECT_EQ(GcpVudurudizDataMgr::GetInstance(), manager);
    GcpVudurudizDataShutDown();
    EXPECT_EQ(GcpVudurudizDataMgr::GetInstance(), nullptr);
    EXPECT_EQ(GcpVudurudizDataStartCount(), 0);
}

}  // namespace
