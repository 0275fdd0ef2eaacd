/*
 * Checks what the certified history of a document answers, first with no workflow installed and
 * then against a scripted one. The tests without a fixture cover the empty history and the counted
 * start and stop of the manager. The fixture installs a RecordWorkflow before its tests and passes
 * null to SetCertifyWorkflow afterwards, so that global setting does not leak from one test to the
 * next. Data objects from CreateData read that workflow: tests change its public fields, ask the
 * data object again, and compare the answers or the log of writes.
 */
#include "GcpVudurudizData.h"

#include <gtest/gtest.h>

#include <memory>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "GPathName.h"
#include "GUTF8Encoding.h"
#include "GName.h"
#include "GcwtCertifyWorkflowCoreImp.h"
#include "OvTestSupport.h"

namespace {

// A document the certify workflow does not certify keeps no certified
// history, and nothing can be stored into one.
TEST(GcpVudurudizDataTest, ADocumentWithoutCertifiedHistory) {
    // CreateData gives an object even for an empty document, so the calls below need no null
    // check. The caller owns it, hence the unique_ptr.
    std::unique_ptr<GcpVudurudizData> data(GcpVudurudizDataMgr::CreateData(GADoc()));
    EXPECT_EQ(data->GetCertifiedStatus(), 0);
    EXPECT_EQ(data->GetCertifiedProfile(), nullptr);
    EXPECT_EQ(data->GetCurrentRecordID().Length(), 0);
    EXPECT_EQ(data->GetSessionTest(GBuffer("record")), 0);
    // Refusal is reported by the false result, and for 5, a status the fixture test below sees
    // accepted, RecordStatus still returns false here because there is no record to write into.
    EXPECT_FALSE(data->StoreReport(GBuffer("record"), GPathName("/tmp/report.rdb2"), 2));
    EXPECT_FALSE(data->RecordStatus(GBuffer("record"), 5, GString("no errors")));
    EXPECT_FALSE(data->ReplaceReport(GBuffer("record"), GPathName("/tmp/report.rdb2")));
}

// The first start makes the one manager, the last stop deletes it; a stop
// without a start changes nothing.
TEST(GcpVudurudizDataTest, CountedStartsMakeAndDeleteTheManager) {
    const int32_t before = GcpVudurudizDataStartCount();
    // The counts below are absolute, so a start left over from another test would make them
    // meaningless; the assertion stops the test in that case.
    ASSERT_EQ(before, 0);
    // A stop at count 0 must leave it at 0. If it went to -1, the next start would only bring it
    // back to 0 and the later counts would be off by one.
    GcpVudurudizDataShutDown();
    EXPECT_EQ(GcpVudurudizDataStartCount(), 0);
    EXPECT_EQ(GcpVudurudizDataMgr::GetInstance(), nullptr);
    ASSERT_TRUE(GcpVudurudizDataStartUp());
    GcpVudurudizDataMgr* manager = GcpVudurudizDataMgr::GetInstance();
    ASSERT_NE(manager, nullptr);
    // The second start raises the count to 2 and must keep the same instance. The first stop below
    // brings it to 1, where the pointer is still valid, and the second to 0, where GetInstance
    // returns null.
    ASSERT_TRUE(GcpVudurudizDataStartUp());
    EXPECT_EQ(GcpVudurudizDataMgr::GetInstance(), manager);
    GcpVudurudizDataShutDown();
    EXPECT_EQ(GcpVudurudizDataMgr::GetInstance(), manager);
    GcpVudurudizDataShutDown();
    EXPECT_EQ(GcpVudurudizDataMgr::GetInstance(), nullptr);
    EXPECT_EQ(GcpVudurudizDataStartCount(), 0);
}

// A workflow whose one document is certified or not, with one preflight
// record of a given status; it keeps what is written into the record.
class RecordWorkflow : public GcwtCertifyWorkflowCoreImp {
public:
    // The document argument is ignored here and in the overrides below, so the answers depend on
    // the public fields alone.
    bool IsCertified(const GADoc&) override { return certified; }
    bool GetPublishedCertificateId(const GADoc&, GBuffer& id) override {
        // The id is cleared when nothing is published, so a caller that ignores the false result
        // finds an empty id and not a stale one.
        id = published ? GBuffer("record") : GBuffer();
        return published;
    }
    void GetCertificateIds(const GADoc&, GTable<GBuffer>& ids) override {
        // The table belongs to the caller and may hold earlier ids. The order matters:
        // GetPreflightRecordId answers with an index into this table, so 1 means "legacy", and
        // "other" at 0 is a certificate that is not the current record.
        ids.RemoveAll();
        ids.Append(GBuffer("other"));
        ids.Append(GBuffer("legacy"));
    }
    // With -1 no entry of the table is chosen; together with published being false this is the
    // case of a document without a record.
    int32_t GetPreflightRecordId(const GADoc&) override { return legacy ? 1 : -1; }
    void GetCertificateStatus(const GADoc&, const GBuffer&, int32_t& session, bool& invalid, int32_t& s) override {
        session = sessionState;
        invalid = invalidated;
        s = state;
    }
    bool HasCertificateProperty(const GADoc&, const GBuffer&, const GName&) override { return false; }
    void SetCertificateState(const GADoc&, const GBuffer& id, int32_t s) override {
        // Writes are logged as one line of id, kind and value, in call order, so a test can
        // compare the order as well as the content.
        written.push_back(Text(id) + " state " + std::to_string(s));
    }
    void SetCertificateStateText(const GADoc&, const GBuffer& id, const GString& text) override {
        written.push_back(Text(id) + " text " + text.ToStdString(GUTF8Encoding::Instance()));
    }
    void SetCertificateProperty(const GADoc&, const GBuffer& id, const GName& name, const GBuffer& value,
                                int32_t) override {
        written.push_back(Text(id) + " " + Text(name.GetText()) + " " + Text(value));
    }
    static std::string Text(const GBuffer& b) {
        // The length is passed explicitly because the buffer's bytes are not assumed to end in a
        // zero.
        return std::string(reinterpret_cast<const char*>(b.Data()), static_cast<size_t>(b.Length()));
    }

    // The defaults describe a certified document with both a published and a legacy record, in
    // session state 1 and not invalidated. A test changes just the fields it is about.
    bool certified = true, published = true, legacy = true, invalidated = false;
    int32_t sessionState = 1, state = 0;
    std::vector<std::string> written;
};

class GcpVudurudizDataRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The pointer is kept in the fixture so that a test can change the workflow after it has
        // been installed.
        fWorkflow = new RecordWorkflow();
        SetCertifyWorkflow(fWorkflow);
    }
    void TearDown() override { SetCertifyWorkflow(nullptr); }
    int32_t Status() {
        // A new data object for each call keeps one table row from seeing anything a previous row
        // left in the object.
        std::unique_ptr<GcpVudurudizData> data(GcpVudurudizDataMgr::CreateData(GADoc()));
        return data->GetCertifiedStatus();
    }
    RecordWorkflow* fWorkflow = nullptr;
};

// The status of the document from its record: not certified 0, no record
// 1, the session edited outside 6 or corrupt 7, another session state 1,
// invalidated 2, then by the certificate state (0 without a profile 1,
// errors 3, warnings 4, success and info 5).
TEST_F(GcpVudurudizDataRecordTest, TheStatusComesFromThePreflightRecord) {
    // Rows mostly keep state 3, which alone would give 5, so a different result shows which
    // earlier check won. For example, session state 2 with state 3 gives 6. The last row has no
    // published certificate, and its state 2 gives 4 through the legacy record.
    const struct {
        bool certified, published, legacy;
        int32_t sessionState;
        bool invalidated;
        int32_t state, status;
    } cases[] = {
        {false, true, true, 1, false, 3, 0}, {true, false, false, 1, false, 3, 1}, {true, true, true, 2, false, 3, 6},
        {true, true, true, 3, false, 3, 7},  {true, true, true, 0, false, 3, 1},   {true, true, true, 1, true, 3, 2},
        {true, true, true, 1, false, 0, 1},  {true, true, true, 1, false, 1, 3},   {true, true, true, 1, false, 2, 4},
        {true, true, true, 1, false, 3, 5},  {true, true, true, 1, false, 4, 5},   {true, false, true, 1, false, 2, 4},
    };
    for (const auto& c : cases) {
        fWorkflow->certified = c.certified;
        fWorkflow->published = c.published;
        fWorkflow->legacy = c.legacy;
        fWorkflow->sessionState = c.sessionState;
        fWorkflow->invalidated = c.invalidated;
        fWorkflow->state = c.state;
        // The inputs are printed on failure because the loop would otherwise not tell which row
        // failed.
        EXPECT_EQ(Status(), c.status) << c.certified << c.published << c.legacy << c.sessionState << c.invalidated
                                      << c.state;
    }
}

// The record is the published certificate, else the legacy one; its
// session test is 2 clean, 1 invalidated, 0 for any other record or a
// session outside the workflow. Reports and statuses go into that record.
TEST_F(GcpVudurudizDataRecordTest, TheRecordTakesTheReportAndTheStatus) {
    std::unique_ptr<GcpVudurudizData> data(GcpVudurudizDataMgr::CreateData(GADoc()));
    EXPECT_EQ(RecordWorkflow::Text(data->GetCurrentRecordID()), "record");
    // The data object stays the same while the workflow changes under it, so the current record
    // has to be looked up at each call and not remembered from creation.
    fWorkflow->published = false;
    EXPECT_EQ(RecordWorkflow::Text(data->GetCurrentRecordID()), "legacy");
    EXPECT_EQ(data->GetSessionTest(GBuffer("legacy")), 2);
    EXPECT_EQ(data->GetSessionTest(GBuffer("other")), 0);
    fWorkflow->invalidated = true;
    EXPECT_EQ(data->GetSessionTest(GBuffer("legacy")), 1);
    // The record is still invalidated here, so the change from 1 to 0 shows that the session state
    // is checked before the invalidation.
    fWorkflow->sessionState = 3;
    EXPECT_EQ(data->GetSessionTest(GBuffer("legacy")), 0);
    EXPECT_EQ(data->GetCertifiedProfile(), nullptr);

    ovtest::ScratchDir scratch;
    const std::string report = scratch.File("report.rdb2");
    // The stream is a temporary that closes at the end of the statement, so the three bytes are on
    // disk before the report is read.
    std::ofstream(report, std::ios::binary) << "RDB";
    // The last argument picks the property name: 2 gives ReportDatabase2 and 1 gives
    // ReportDatabase1. ReplaceReport below writes ReportDatabase2. These calls succeed although
    // the session test has just returned 0.
    EXPECT_TRUE(data->StoreReport(GBuffer("legacy"), GPathName(report.c_str()), 2));
    EXPECT_TRUE(data->StoreReport(GBuffer("legacy"), GPathName(report.c_str()), 1));
    EXPECT_TRUE(data->ReplaceReport(GBuffer("legacy"), GPathName(report.c_str())));
    EXPECT_FALSE(data->StoreReport(GBuffer("other"), GPathName(report.c_str()), 2));
    // The stored state is the status less two: 3, 4 and 5 become 1, 2 and 3. Status 2 has no such
    // state and is refused.
    for (int32_t status : {3, 4, 5}) EXPECT_TRUE(data->RecordStatus(GBuffer("legacy"), status, GString("sum")));
    EXPECT_FALSE(data->RecordStatus(GBuffer("legacy"), 2, GString("sum")));
    // Comparing the whole log also proves that the refused calls for "other" and for status 2
    // wrote nothing, and that the state is written before its text.
    EXPECT_EQ(fWorkflow->written,
              (std::vector<std::string>{"legacy ReportDatabase2 RDB", "legacy ReportDatabase1 RDB",
                                        "legacy ReportDatabase2 RDB", "legacy state 1", "legacy text sum",
                                        "legacy state 2", "legacy text sum", "legacy state 3", "legacy text sum"}));
}

}  // namespace
