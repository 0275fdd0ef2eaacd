// The records of report requests and of an extracted report: defaults, the
// template a request is written with, the store's ownership, and the
// extraction of the report a certified document keeps.
#include <gtest/gtest.h>

#include <string>

#include "GFileSystem.h"
#include "GUTF8Encoding.h"
#include "OvTestSupport.h"
#include "GPrCreateReportDocumentV1.h"
#include "GPrCreateReportDocumentV2.h"
#include "GPrErrorWarningFixInfo.h"
#include "GPrErrorWarningFixInfoSummary.h"
#include "GPrExtractVudurudizReport.h"
#include "GcwCertifyWorkflowInterface.h"
#include "GcwtCertifyWorkflowCoreImp.h"
#include "GrPDFReportGenerator.h"
#include "GrRDBHolder.h"
#include "GrReportDatabase.h"
#include "ReportQueryTestSupport.h"

namespace {

using rqtest::CodeOf;

// A certify core whose documents keep the report the test says: its kind
// and what it writes into the target file.
class KeptReportCore : public GcwtCertifyWorkflowCoreImp {
public:
    // The answer of WriteKeptReport: 0 for nothing kept, 1 for the first format, 2 for a database
    // that is copied to the target. The two paths name the files to copy from.
    int32_t kind = 0;
    GPathName database;
    GPathName signOffs;
    // Gives the same record number for whatever document is asked about, so the outcome of an
    // extraction depends on kind and the paths alone.
    int32_t GetPreflightRecordId(const GADoc&) override { return 3; }
    int32_t WriteKeptReport(const GADoc&, int32_t, const GPathName& target) override {
        if (kind == 2) GFileSystem::CopyFile(database, target, true, false);
        return kind;
    }
    bool WriteKeptSignOffs(const GADoc&, int32_t, const GPathName& target) override {
        // An empty path plays a document without a sign-off part: false is returned and the target
        // is left alone.
        if (signOffs.GetString().IsEmpty()) return false;
        GFileSystem::CopyFile(signOffs, target, true, false);
        return true;
    }
};

class GPrReportRequestsTest : public rqtest::ReportQueryTest {
protected:
    // The workflow slot is cleared only if the test filled it, which also ends the core's life.
    // The default template is shared by all requests, so it is emptied for the next test.
    void TearDown() override {
        if (fCore) SetCertifyWorkflow(nullptr);
        GrPDFReportGenerator::SetDefaultTemplate(GPathName());
        ReportQueryTest::TearDown();
    }
    // The slot takes ownership; fCore is kept just to reach the core and to tell TearDown that one
    // was installed. The reference is good until the slot is given another core.
    KeptReportCore& Core() {
        fCore = new KeptReportCore;
        SetCertifyWorkflow(fCore);
        return *fCore;
    }
    KeptReportCore* fCore = nullptr;  // owned by the workflow slot
    ovtest::ScratchDir fScratch;
};

}  // namespace

TEST_F(GPrReportRequestsTest, RequestDefaultsAndTheTemplateOfARequest) {
    GPrCreateReportDocumentV2 request;
    EXPECT_EQ(request.GetReportKind(), 0);
    EXPECT_EQ(request.GetReportStore(), nullptr);
    EXPECT_EQ(request.GetDocument(), nullptr);
    EXPECT_EQ(request.GetOption1(), 0);
    EXPECT_EQ(request.GetOption2(), 0u);
    EXPECT_EQ(request.GetGeneratorData(), nullptr);
    EXPECT_EQ(request.GetGeneratorOwner(), nullptr);
    // Empty: the default template the configuration set.
    GrPDFReportGenerator::SetDefaultTemplate(GPathName("/templates/default.kvr"));
    // The effective path is worked out when asked for: a template of the request's own comes
    // first, otherwise the current default is used.
    EXPECT_EQ(libtest::Text(request.GetEffectiveTemplatePath()), "/templates/default.kvr");
    request.SetTemplatePath(GPathName("/templates/own.kvr"));
    EXPECT_EQ(libtest::Text(request.GetEffectiveTemplatePath()), "/templates/own.kvr");

    GPrCreateReportDocumentV1 first;
    EXPECT_EQ(first.GetDocument(), nullptr);
    EXPECT_TRUE(first.GetSourcePath().GetString().IsEmpty());
    GPrErrorWarningFixInfoSummary summary;
    EXPECT_EQ(summary.GetCategory(), 0);
    EXPECT_FALSE(summary.GetSignOffAllowed());
    EXPECT_EQ(summary.GetInstanceCount(), 0);
    GPrErrorWarningFixInfo info;
    EXPECT_EQ(info.GetPage(), 0);
    EXPECT_EQ(info.GetBox().right, 0);
}

// Taking the store twice: the second answer is the store again, without
// ownership, and the record deletes nothing (ASan would tell).
TEST_F(GPrReportRequestsTest, TakingTheStoreTwiceKeepsItWithoutOwnership) {
    GrRDBHolder* store = new GrRDBHolder();
    // Declared outside the block, so the store outlives the record and is deleted once, by this
    // pointer, at the end of the test.
    GAutoPtr<GrRDBHolder> taken;
    {
        GPrExtractVudurudizReport record;
        record.SetReportStore(GAutoPtr<GrRDBHolder>(store));
        EXPECT_EQ(record.GetKind(), 2);
        EXPECT_TRUE(record.OwnsReportStore());
        taken = record.TakeReportStore();
        EXPECT_TRUE(taken.Owns());
        GAutoPtr<GrRDBHolder> again = record.TakeReportStore();
        EXPECT_EQ(again.Get(), store);
        EXPECT_FALSE(again.Owns());
        EXPECT_FALSE(record.OwnsReportStore());
        EXPECT_EQ(record.GetReportStore(), store);
        record.SetFirstFormatReport(GPathName("/tmp/report.rdb"));
        // The kind follows what the record was given last: 2 with a store, 1 after a first-format
        // path is set.
        EXPECT_EQ(record.GetKind(), 1);
    }
    EXPECT_EQ(taken.Get(), store);
    // Handing in another store deletes an owned one.
    GPrExtractVudurudizReport record;
    record.SetReportStore(GAutoPtr<GrRDBHolder>(new GrRDBHolder()));
    record.SetReportStore(GAutoPtr<GrRDBHolder>(new GrRDBHolder()));
    EXPECT_TRUE(record.OwnsReportStore());
}

// Goes from the three failures to the two formats. One record is reused for the failures, with one
// obstacle removed at a time, so code 3403 comes from a different cause each time.
TEST_F(GPrReportRequestsTest, ExtractingTheKeptReport) {
    GODocument* document = MakeDocument({"0 0 10 10 re f"});
    GPrExtractVudurudizReport none;
    EXPECT_EQ(CodeOf([&] { GPrExtractKeptReport(none); }), 3403) << "no document";
    none.SetDocument(document);
    EXPECT_EQ(CodeOf([&] { GPrExtractKeptReport(none); }), 3403) << "no certify workflow";
    KeptReportCore& core = Core();
    EXPECT_EQ(CodeOf([&] { GPrExtractKeptReport(none); }), 3403) << "nothing kept";
    // A failed extraction must not leave a store behind in the record.
    EXPECT_FALSE(none.OwnsReportStore());

    core.kind = 1;
    GPrExtractVudurudizReport first;
    first.SetDocument(document);
    GPrExtractKeptReport(first);
    EXPECT_EQ(first.GetKind(), 1);
    // The core writes nothing for kind 1, so the file found here was made by the extraction
    // itself. It stays after the call, and the test has to delete it.
    EXPECT_TRUE(GFileSystem::FileExistsNoThrow(first.GetPath()));
    GFileSystem::DeleteNoThrow(first.GetPath());

    // A kept report of the current format with a sign-off part: both
    // databases of the store.
    GrRDBHolder checked;
    checked.SetDocument(document->GetGADoc());
    RunChecks(checked, document, {new rqtest::PathCheck(3, rqtest::kErrorMessage, true)});
    core.database = GPathName(GString(fScratch.File("main.rdb").c_str(), GUTF8Encoding::Instance()));
    // The saved file is what the core copies for kind 2, so without it the rest of the test would
    // have nothing to extract.
    ASSERT_TRUE(checked.SaveMain(core.database));
    core.kind = 2;
    GPrExtractVudurudizReport second;
    second.SetDocument(document);
    GPrExtractKeptReport(second);
    EXPECT_EQ(second.GetKind(), 2);
    ASSERT_NE(second.GetReportStore(), nullptr);
    EXPECT_TRUE(second.OwnsReportStore());
    EXPECT_NE(second.GetReportStore()->GetMain(false), nullptr);
    // With no sign-off part, asking for the current database gives the main one, the very same
    // object.
    EXPECT_EQ(second.GetReportStore()->GetCurrent(false), second.GetReportStore()->GetMain(false))
        << "no sign-off part kept";
    // The same file serves as sign-off part, which is enough: the check below compares the two
    // database objects and not their contents.
    core.signOffs = core.database;
    GPrExtractVudurudizReport third;
    third.SetDocument(document);
    GPrExtractKeptReport(third);
    EXPECT_NE(third.GetReportStore()->GetCurrent(false), third.GetReportStore()->GetMain(false));
}
