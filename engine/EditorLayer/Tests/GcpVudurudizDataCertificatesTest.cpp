// The preflight certificates of a certified document through a workflow of
// the test's own that keeps certificates in memory: finding them, their
// profile, report and sign-off databases, results and states, the mask of
// the error checks, and the manager's entries, which go with the document.
#include "GcpVudurudizData.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GAName.h"
#include "GODocument.h"
#include "GPathName.h"
#include "GUTF8Encoding.h"
#include "GcwEditLogRecord.h"
#include "GcwtCertifyWorkflowCoreImp.h"
#include "GmInterpreterTestSupport.h"
#include "GmProfile.h"
#include "GmProfileFile.h"
#include "GmtVCheckDocCertified.h"
#include "GOVRegistrationBlock.h"
#include "GOVSelectAnnotation.h"

namespace {

// Drives a GcpVudurudizData object against a certification workflow that lives in memory. The
// fixture installs the workflow before it creates the data object, so calls the object makes on
// certificates end in MemoryWorkflow, which keeps them as plain FakeCertificate records. Tests
// plant records or change their status fields, call the data object, and then read the records
// directly to see what was stored, removed or left alone. The last two tests leave certificates
// aside and look at the mask of a profile's checks and at the manager's entries.
std::string Bytes(const GBuffer& b) {
    return std::string(reinterpret_cast<const char*>(b.Data()), static_cast<size_t>(b.Length()));
}

// The defaults describe a preflight certificate in good order, so a test changes only what it is
// about. By the status table further down, validity 1, no flag and result 0 give state 1.
struct FakeCertificate {
    std::string typeId = "com.palvenne.vudurudiz";
    std::string version = "1.0";
    // Item name to its bytes and its kind. The tests meet kind 3 for data kept apart and kind 2
    // for inline data.
    std::map<std::string, std::pair<std::string, int32_t>> items;
    // The state starts at -1, which none of the tested results sets, so a certificate that was
    // never written can be told from one set to 0.
    int32_t validity = 1, result = 0, state = -1;
    bool flag = false;
    std::string statement, stateText, dataName;
    uint32_t zones = 0;
};

// One certified document with certificates in memory.
class MemoryWorkflow : public GcwtCertifyWorkflowCoreImp {
public:
    bool IsCertified(const GADoc&) override { return certified; }
    int32_t FindCertificateTypeIndex(const GBuffer& typeId) override {
        // 5 is simply this workflow's own index for the type. AddCertificate accepts no other, so
        // a caller has to look the type up first.
        return Bytes(typeId) == "com.palvenne.vudurudiz" ? 5 : -1;
    }
    bool AddCertificate(const GADoc&, const int32_t& type, GBuffer& id) override {
        if (!certified || type != 5) return false;
        // The number is the count so far, giving "new0" for the first certificate. The list never
        // gets shorter, so the numbers do not repeat.
        const std::string name = "new" + std::to_string(order.size());
        order.push_back(name);
        certificates[name] = FakeCertificate();
        id = GBuffer(name.c_str());
        return true;
    }
    void GetCertificateIds(const GADoc&, GTable<GBuffer>& ids) override {
        // Ids are given in the order of adding. The map alone would sort them by name and hide
        // which certificate came first.
        ids.RemoveAll();
        for (const std::string& name : order) ids.Append(GBuffer(name.c_str()));
    }
    bool GetPublishedCertificateId(const GADoc&, GBuffer& id) override {
        id = GBuffer(published.c_str());
        // An empty name stands for no published certificate, which is the state every test starts
        // in.
        return !published.empty();
    }
    void GetCertificateTypeInfo(const GADoc&, const GBuffer& id, GcwCertificateType& type) override {
        const FakeCertificate& c = At(id);
        type = GcwCertificateType(GBuffer(c.typeId.c_str()), GBuffer(c.version.c_str()), GString(), 2);
    }
    void SetCertificateStatement(const GADoc&, const GBuffer& id, const GString& text) override {
        At(id).statement = text.ToStdString(GUTF8Encoding::Instance());
    }
    void SetCertificateZones(const GADoc&, const GBuffer& id, uint32_t zones) override { At(id).zones = zones; }
    void SetCertificateState(const GADoc&, const GBuffer& id, int32_t state) override { At(id).state = state; }
    void GetCertificateStatus(const GADoc&, const GBuffer& id, int32_t& validity, bool& flag,
                              int32_t& result) override {
        const FakeCertificate& c = At(id);
        validity = c.validity;
        flag = c.flag;
        result = c.result;
    }
    void SetCertificateStateText(const GADoc&, const GBuffer& id, const GString& text) override {
        At(id).stateText = text.ToStdString(GUTF8Encoding::Instance());
    }
    void SetCertificateProperty(const GADoc&, const GBuffer& id, const GName& name, const GBuffer& value,
                                int32_t kind) override {
        // An item of the same name is replaced, both bytes and kind.
        At(id).items[Bytes(name.GetText())] = {Bytes(value), kind};
    }
    bool HasCertificateProperty(const GADoc&, const GBuffer& id, const GName& name) override {
        return At(id).items.count(Bytes(name.GetText())) > 0;
    }
    void GetCertificateProperty(const GADoc&, const GBuffer& id, const GName& name, GBuffer& value,
                                int32_t& kind) override {
        const auto& items = At(id).items;
        const auto found = items.find(Bytes(name.GetText()));
        // A missing item gives an empty buffer and leaves `kind` as the caller had it. The length
        // is passed along because stored files may hold zero bytes.
        value = found == items.end() ? GBuffer() : GBuffer(found->second.first.data(),
                                                           static_cast<int32_t>(found->second.first.size()));
        if (found != items.end()) kind = found->second.second;
        // Counts fetches of missing items as well. The profile test uses it to tell a kept profile
        // from one that is read again.
        ++reads;
    }
    void RemoveCertificateProperty(const GADoc&, const GBuffer& id, const GName& name) override {
        At(id).items.erase(Bytes(name.GetText()));
    }
    void SetCertificateDataInfo(const GADoc&, const GBuffer& id, const GString& name, const GBuffer&) override {
        At(id).dataName = name.ToStdString(GUTF8Encoding::Instance());
    }
    void SetPrivateData(const GADoc&, const GAObject& data) override { filter = data; }
    bool LogEdit(const GADoc&, const GcwEditLogRecord& record, int32_t&, const int32_t&) override {
        // Only the category is kept, which is enough to count the edit records and tell their
        // kind.
        logged.push_back(record.GetCategory());
        return true;
    }

    // An unknown id gets a default record here but is not put in `order`, so it does not show up
    // among the listed certificates. References stay good while more certificates are added,
    // because map elements do not move, and the tests rely on that.
    FakeCertificate& At(const GBuffer& id) { return certificates[Bytes(id)]; }
    // Puts the name in the list and hands back the record to fill in. Each name should be added
    // once, as a second call would list it twice.
    FakeCertificate& Add(const std::string& name) {
        order.push_back(name);
        return certificates[name];
    }

    bool certified = true;
    std::string published;
    std::vector<std::string> order;
    std::map<std::string, FakeCertificate> certificates;
    GAObject filter;
    std::vector<uint32_t> logged;
    int32_t reads = 0;
};

// Sets the in-memory workflow up as the current one and makes the data object for the base
// fixture's document.
class GcpVudurudizDataCertificatesTest : public gmitest::InterpreterTest {
protected:
    void SetUp() override {
        gmitest::InterpreterTest::SetUp();
        ASSERT_TRUE(GcpVudurudizDataStartUp());
        // The fixture keeps this plain pointer only so that tests can reach the records, and it
        // never deletes the workflow itself.
        fWorkflow = new MemoryWorkflow();
        SetCertifyWorkflow(fWorkflow);
        fData.reset(GcpVudurudizDataMgr::CreateData(fDoc));
    }
    void TearDown() override {
        // The data object goes first, while the workflow is still installed and the module still
        // running; the rest is undone in the reverse order of SetUp.
        fData.reset();
        SetCertifyWorkflow(nullptr);
        GcpVudurudizDataShutDown();
        gmitest::InterpreterTest::TearDown();
    }
    std::string WriteFile(const std::string& name, const std::string& bytes) {
        const std::string path = File(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    static GBuffer Id(const char* name) { return GBuffer(name); }

    MemoryWorkflow* fWorkflow = nullptr;
    std::unique_ptr<GcpVudurudizData> fData;
};

TEST_F(GcpVudurudizDataCertificatesTest, OnlyPreflightCertificatesAreListedAndTheLegacyOneIsFound) {
    // Five certificates, of which two must be left out: "other" for its type and "newer" for its
    // version, although its type is right.
    fWorkflow->Add("other").typeId = "com.example.other";
    fWorkflow->Add("first");
    fWorkflow->Add("newer").version = "2.0";
    fWorkflow->Add("second").items["Legacy"] = {"true", 1};
    fWorkflow->Add("third");
    GTable<GBuffer> ids;
    fData->ListVudurudizCertificates(ids);
    ASSERT_EQ(ids.Count(), 3);
    EXPECT_EQ(Bytes(ids[0]), "first");
    EXPECT_EQ(Bytes(ids[1]), "second");
    EXPECT_EQ(Bytes(ids[2]), "third");
    GBuffer found;
    // "first" comes earlier in the list, so finding "second" shows that the legacy mark goes
    // before the order.
    ASSERT_TRUE(fData->FindVudurudizCertificate(found));
    EXPECT_EQ(Bytes(found), "second");
    EXPECT_TRUE(fData->IsLegacyCertificate(Id("second")));
    EXPECT_FALSE(fData->IsLegacyCertificate(Id("first")));
    // Another client's certificate is never written.
    fData->StoreReportDatabase(Id("other"), GPathName(), 2);
    fData->SetCertificateResult(Id("other"), 5, GString("done"));
    EXPECT_TRUE(fWorkflow->At(Id("other")).items.empty());
    EXPECT_EQ(fWorkflow->At(Id("other")).state, -1);
    const GcwCertificateType identity = GcpVudurudizData::MakeVudurudizCertificateID();
    EXPECT_EQ(Bytes(identity.GetTypeID()), "com.palvenne.vudurudiz");
    EXPECT_EQ(Bytes(identity.GetTypeVersion()), "1.0");
    EXPECT_EQ(gmtest::Text(identity.GetTypeDescription()), "Palvenne Vudurudiz Certificate v1.0");
    EXPECT_EQ(identity.GetClassKind(), 2);
}

TEST_F(GcpVudurudizDataCertificatesTest, EnsuringACertificateOnlyInACertifiedDocument) {
    GBuffer id;
    fWorkflow->certified = false;
    EXPECT_FALSE(fData->EnsureVudurudizCertificate(id));
    GmProfile& profile = Profile({{1000, "1"}}, 2, 15);
    // Setting a profile would add a certificate if the document were certified, as the next test
    // shows. Here the list must stay empty.
    fData->SetDocumentProfile(&profile);
    EXPECT_TRUE(fWorkflow->order.empty());
    fWorkflow->certified = true;
    ASSERT_TRUE(fData->EnsureVudurudizCertificate(id));
    GBuffer again;
    // The second call has to find the certificate made by the first, so the id is the same and the
    // list still holds one.
    ASSERT_TRUE(fData->EnsureVudurudizCertificate(again));
    EXPECT_EQ(Bytes(again), Bytes(id));
    EXPECT_EQ(fWorkflow->order.size(), 1u);
}

// The profile goes in as a profile file's bytes kept apart (kind 3), with its
// name and statement, state 0, one edit record; it reads back once and is
// read again after the workflow tells the certificate changed. Without a
// profile the item goes and the statement says so.
TEST_F(GcpVudurudizDataCertificatesTest, TheProfileOfACertificate) {
    GmProfile& profile = Profile({{1000, "1"}, {3010, "1"}}, 2, 15);
    profile.SetName(GString("Print"));
    fData->SetDocumentProfile(&profile);
    // No certificate was added by hand; setting the profile made this one.
    ASSERT_EQ(fWorkflow->order.size(), 1u);
    const GBuffer id(fWorkflow->order[0].c_str());
    // Held across the whole test, also after "broken" is added below.
    FakeCertificate& c = fWorkflow->At(id);
    ASSERT_EQ(c.items.count("PDFProfile"), 1u);
    EXPECT_EQ(c.items["PDFProfile"].second, 3);
    // The stored bytes start like a PDF, so the item holds a whole profile file and not just a
    // name or a list of settings.
    EXPECT_EQ(c.items["PDFProfile"].first.compare(0, 5, "%PDF-"), 0);
    EXPECT_EQ(c.statement, "Conforms to Vudurudiz Profile Print");
    EXPECT_EQ(c.dataName, "Print");
    EXPECT_EQ(c.state, 0);
    EXPECT_EQ(fWorkflow->logged, std::vector<uint32_t>{0x40000});
    EXPECT_EQ(fWorkflow->filter.GetType(), kGAName);
    EXPECT_TRUE(TempFiles("tmpCertificateProfile_").empty());

    GmProfile* back = fData->GetCertificateProfile(id);
    ASSERT_NE(back, nullptr);
    GString name;
    back->GetName(name);
    EXPECT_EQ(gmtest::Text(name), "Print");
    EXPECT_EQ(back->GetSetting(3010).ToInt(), 1);
    // The count is taken after the first read. The same pointer with no further fetch proves that
    // the profile was kept.
    const int32_t reads = fWorkflow->reads;
    EXPECT_EQ(fData->GetCertificateProfile(id), back);
    EXPECT_EQ(fWorkflow->reads, reads);
    GcwClientMessageModifiedCertificate modified(fDoc, id);
    // The message names the certificate, and the kept profile must be dropped on it. `back` is not
    // used after this point, since the object behind it may be gone.
    fWorkflow->NotifyObservers(GBuffer("com.palvenne.vudurudiz"), &modified);
    ASSERT_NE(fData->GetCertificateProfile(id), nullptr);
    EXPECT_GT(fWorkflow->reads, reads);

    fData->SetDocumentProfile(nullptr);
    EXPECT_EQ(c.items.count("PDFProfile"), 0u);
    EXPECT_EQ(c.statement, "Conforms to Vudurudiz Profile (no Vudurudiz Profile set)");
    EXPECT_EQ(fData->GetCertificateProfile(id), nullptr);
    // Taking the profile away is an edit too, so there is now one record for each of the two
    // calls.
    EXPECT_EQ(fWorkflow->logged.size(), 2u);
    // Bytes that are no profile file give no profile.
    fWorkflow->Add("broken").items["PDFProfile"] = {"not a profile", 3};
    EXPECT_EQ(fData->GetCertificateProfile(Id("broken")), nullptr);
    // Unreadable profile bytes do not affect the status, which comes from validity, flag and
    // result alone: the defaults give 1.
    EXPECT_EQ(fData->GetCertificateStatus(Id("broken")), 1);
    EXPECT_TRUE(TempFiles("tmpCertificateProfile_").empty());
}

TEST_F(GcpVudurudizDataCertificatesTest, StatesResultsAndDatabases) {
    FakeCertificate& c = fWorkflow->Add("cert");
    const GBuffer id = Id("cert");
    // With validity 1 the flag gives 2, and without it the result decides: 0 gives 1, 1 gives 3, 2
    // gives 4, 3 and 4 give 5, and an unknown 9 falls back to 1. Validity 2 and 3 give 6 and 7
    // although the result is 1, and an unknown validity gives 1.
    const struct {
        int32_t validity;
        bool flag;
        int32_t result, state;
    } rows[] = {{1, true, 0, 2}, {1, false, 0, 1}, {1, false, 1, 3}, {1, false, 2, 4}, {1, false, 3, 5},
                {1, false, 4, 5}, {1, false, 9, 1}, {2, false, 1, 6}, {3, false, 1, 7}, {5, false, 1, 1}};
    for (const auto& row : rows) {
        c.validity = row.validity;
        c.flag = row.flag;
        c.result = row.result;
        EXPECT_EQ(fData->GetCertificateStatus(id), row.state) << row.validity << row.flag << row.result;
    }
    // Codes 3, 4 and 5 become states 1, 2 and 3. Others, tried with 0 and 6, set state 0, and the
    // text is stored in each case.
    const struct {
        int32_t code, state;
    } results[] = {{3, 1}, {4, 2}, {5, 3}, {0, 0}, {6, 0}};
    for (const auto& r : results) {
        fData->SetCertificateResult(id, r.code, GString("summary"));
        EXPECT_EQ(c.state, r.state) << r.code;
        EXPECT_EQ(c.stateText, "summary");
    }

    const std::string first = WriteFile("first.rdb", "first format"), second = WriteFile("second.rdb", "second");
    fData->StoreReportDatabase(id, gmtest::PathOf(first), 1);
    EXPECT_EQ(c.items.count("ReportDatabase1"), 1u);
    // The format number is part of the item's name, so storing format 2 must also remove the
    // format 1 item, or the certificate would hold two databases.
    fData->StoreReportDatabase(id, gmtest::PathOf(second), 2);
    EXPECT_EQ(c.items.count("ReportDatabase1"), 0u);
    EXPECT_EQ(c.items["ReportDatabase2"], std::make_pair(std::string("second"), 3));
    fData->StoreSignOffDatabase(id, gmtest::PathOf(WriteFile("signoff.db", "signed")));
    EXPECT_EQ(c.items["SignOffDatabase2"], std::make_pair(std::string("signed"), 3));

    const std::string out = File("exported.rdb");
    c.validity = 1;
    c.flag = true;  // state 2: nothing to export
    EXPECT_EQ(fData->GetReportDatabaseFormat(id), 0);
    EXPECT_EQ(fData->ExportReportDatabase(id, gmtest::PathOf(out)), 0);
    EXPECT_EQ(fData->ExportSignOffDatabase(id, gmtest::PathOf(out)), 0);
    // The exports returned 0 and must not have left even an empty file behind.
    EXPECT_FALSE(std::ifstream(out).good());
    // Without the flag, result 2 gives state 4, and the same stored items can now be exported.
    c.flag = false;
    c.result = 2;
    EXPECT_EQ(fData->GetReportDatabaseFormat(id), 2);
    EXPECT_EQ(fData->ExportReportDatabase(id, gmtest::PathOf(out)), 2);
    EXPECT_EQ(ovtest::ReadFileBytes(out), "second");
    // Goes to the same path as the report, so the bytes read back show that the earlier export was
    // replaced.
    EXPECT_EQ(fData->ExportSignOffDatabase(id, gmtest::PathOf(out)), 2);
    EXPECT_EQ(ovtest::ReadFileBytes(out), "signed");
    // Inline items of earlier stores read the same.
    c.items["ReportDatabase2"] = {"inline", 2};
    EXPECT_EQ(fData->ExportReportDatabase(id, gmtest::PathOf(out)), 2);
    EXPECT_EQ(ovtest::ReadFileBytes(out), "inline");
    EXPECT_TRUE(TempFiles("tmpExportedDatabase_").empty());
}

// A check of report level 3 after a select step that reads and pops
// nothing: the OR of both objects' masks; a check of another level adds
// nothing.
TEST_F(GcpVudurudizDataCertificatesTest, TheMaskOfTheErrorChecks) {
    EXPECT_EQ(GcpVudurudizData::ErrorCheckObjectMask(nullptr), 0u);
    // Kept alive through both rounds, so the check's class stays registered while its action list
    // is written and loaded.
    GOVRegistrationBlock registration(&GmtVCheckDocCertified::Register, nullptr);
    for (int32_t level : {3, 2}) {
        GOVSelectAnnotation select(0x7fffffff);
        // Preconditions of the case: if the select step took inputs or popped results, the
        // expected mask would no longer be the plain OR of the two.
        ASSERT_EQ(select.GetSelectionInputCount(), 0);
        ASSERT_EQ(select.GetSelectionPopCount(), 0);
        GmtVCheckDocCertified check;
        check.SetLevel(level);
        // The level is part of the file name, so the second round cannot pick up the list of the
        // first.
        const std::string list =
            gmitest::WriteActionList(File("mask" + std::to_string(level) + ".kxl"), "Mask", {&select, &check});
        GmProfile& profile = Profile({{1034, "1"}, {2000, "0"}}, 2, 15, {}, {list});
        // Built from the objects' own categories instead of fixed numbers. At level 2 the select
        // step's category must not count either, so the mask is 0.
        const uint32_t expected = level == 3 ? select.GetCertifyCategory() | check.GetCertifyCategory() : 0u;
        EXPECT_EQ(GcpVudurudizData::ErrorCheckObjectMask(&profile), expected) << level;
    }
}

// The manager keeps one entry per document until the document is about to
// close.
TEST_F(GcpVudurudizDataCertificatesTest, TheManagerDropsTheDataOfAClosedDocument) {
    GcpVudurudizDataMgr* manager = GcpVudurudizDataMgr::GetInstance();
    ASSERT_NE(manager, nullptr);
    // Compared as a difference, because the manager may already hold entries when the test starts.
    const int32_t before = manager->GetEntryCount();
    std::unique_ptr<GODocument> document(new GODocument(true));
    GcpVudurudizData* data = manager->GetVudurudizData(document->GetGADoc());
    ASSERT_NE(data, nullptr);
    // The first request made the entry; the second must return the same object and add none.
    EXPECT_EQ(manager->GetVudurudizData(document->GetGADoc()), data);
    EXPECT_EQ(manager->GetEntryCount(), before + 1);
    // Destroying the document ends the life of `data` as well, so only the number of entries is
    // looked at afterwards.
    document.reset();
    EXPECT_EQ(manager->GetEntryCount(), before);
}

}  // namespace
