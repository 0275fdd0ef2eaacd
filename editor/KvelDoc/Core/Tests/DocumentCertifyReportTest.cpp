// The report a document makes at load from its file's certified-document
// data: empty for a plain file; for a file the certify workflow certified,
// empty while its history keeps no preflight report; one failure, reported
// once to the error list as the load's, when the history cannot be asked.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "CertifyReport.h"
#include "Document.h"
#include "DocumentFilesTestSupport.h"
#include "ErrorLocations.h"
#include "GADoc.h"
#include "GAObjectLayer.h"
#include "GODocument.h"
#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "GcwCertifyWorkflowInterface.h"
#include "GcwUserMessage.h"
#include "GcwtCertifyWorkflowCoreImp.h"
#include "GflFlavorData.h"
#include "OvTestSupport.h"

namespace document_certify_report_test {

// Both strings are dropped, so a message shown while this object is installed leaves no trace in a
// test.
class SilentCertifyMessages : public GcwUserMessage {
public:
    void Show(const GString&, const GString&) override {}
};

// The errors of the list that the load's report put there.
int CertifyReportErrors(KvelDoc::Document& document) {
    // Loading may put errors of other actions in the same list, so only those whose action
    // identity is kCertifyReportID are counted: three errors, one of them with that identity, give
    // 1.
    int count = 0;
    KvelDoc::ErrorAggregator& errors = document.GetErrorAggregator();
    for (uint32_t index = 0; index < errors.GetCount(); ++index)
        count += KvelDoc::GetActionIdentity(*errors.GetError(index)) == KvelDoc::Document::kCertifyReportID ? 1 : 0;
    return count;
}

// A certify core whose documents' histories keep a preflight record, with
// a report database of the kind the test says; it remembers where it was
// asked to write it.
class KeptCertifyReportCore : public GcwtCertifyWorkflowCoreImp {
public:
    // The value WriteKeptReport returns; 0 also means that no file is written. It has to be set
    // before a document is opened.
    int32_t kind = 0;
    std::string written;
    // A record number that is not -1, the answer the real workflow gives for a file without a
    // record, so the load goes on to ask for the kept report.
    int32_t GetPreflightRecordId(const GADoc&) override { return 3; }
    int32_t WriteKeptReport(const GADoc&, int32_t record, const GPathName& target) override {
        EXPECT_EQ(record, 3);
        // Noted before the kind is looked at, so a test can check the path even for kind 0, where
        // no file appears.
        written = target.GetString().ToStdString(GUTF8Encoding::Instance());
        // The temporary stream closes at the end of this statement, so the file is complete on
        // disk when the caller gets the kind.
        if (kind != 0) std::ofstream(written, std::ios::binary) << "report database";
        return kind;
    }
};

// The engine must outlive the workflow: SetUp starts the engine first, and fFiles, which
// terminates it, is destroyed only after TearDown has stopped the workflow.
class DocumentCertifyReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip leaves SetUp here, but TearDown still runs; it then finds fWorkflow false and
        // leaves the workflow alone.
        if (!fFiles.Start()) GTEST_SKIP() << "no corpus or no engine";
        GflFlavorData::SetFlavorData(new GflFlavorData("Ostrix Vudurudiz", "Ostrix Vudurudiz", "Ostrix Vudurudiz12.0",
                                                       "com.palvenne.engine", "9K", 12, 0, 4, 0, 48, 1, GString()));
        ASSERT_TRUE(GcwtCertifyWorkflowCoreImp::Start());
        // Set only past the assertion, so a workflow that did not start is not stopped later.
        fWorkflow = true;
        SetUserMessage(new SilentCertifyMessages());
    }
    void TearDown() override {
        StopWorkflow();
        GflFlavorData::SetFlavorData(nullptr);
        SetObjectLayerHooks(GAObjectLayerHooks());
    }
    // A test may call this midway to go on without a workflow; the flag makes the second call,
    // from TearDown, do nothing.
    void StopWorkflow() {
        if (!fWorkflow) return;
        SetUserMessage(nullptr);
        GcwtCertifyWorkflowCoreImp::Stop();
        fWorkflow = false;
    }
    // A copy of a corpus file certified by the workflow and saved in full.
    std::string Certified(const std::string& name) {
        // Needs the running workflow, so a test calls this before StopWorkflow. The name is a file
        // in the scratch folder.
        const std::string target = fFiles.Scratch().File(name);
        GODocument document{GPathName(fFiles.Corpus("160F-2019.pdf").c_str())};
        GetCertifyWorkflow()->StartCertification(document.GetGADoc());
        GetCertifyWorkflow()->SaveDocument(document.GetGADoc(), GString("certified"), 0, GPathName(target.c_str()));
        return target;
    }

    document_files_test::EngineFiles fFiles;
    bool fWorkflow = false;
};

TEST_F(DocumentCertifyReportTest, APlainFileHasAnEmptyReportThatOnlyTheLoadReplaces) {
    auto document = fFiles.Open(fFiles.Corpus("160F-2019.pdf"));
    // Holding this pointer keeps the first report alive past the revert, so the later comparison
    // cannot meet a new report at the same address.
    const std::shared_ptr<KvelCertify::Report> report = document->GetCertifyReport();
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(report->IsEmpty());
    EXPECT_EQ(CertifyReportErrors(*document), 0);
    EXPECT_EQ(document->GetReport(KvelDoc::Document::kCertifyReportID), report);
    // Another action's report is kept; the load's is not replaced.
    auto other = std::make_shared<KvelCertify::Report>();
    document->SetReport(KvelDoc::Document::kCertifyReportID, other);
    EXPECT_EQ(document->GetCertifyReport(), report);
    document->SetReport(7, other);
    EXPECT_EQ(document->GetReport(7), other);
    // An identity nobody set gives null, not an empty report.
    EXPECT_EQ(document->GetReport(8), nullptr);
    // Loading a loaded document changes nothing; a revert drops every
    // report and makes the load's again.
    document->LoadFromPdf();
    EXPECT_EQ(document->GetCertifyReport(), report);
    document->RevertToSaved();
    EXPECT_EQ(document->GetReport(7), nullptr);
    ASSERT_NE(document->GetCertifyReport(), nullptr);
    EXPECT_NE(document->GetCertifyReport(), report);
    EXPECT_TRUE(document->GetCertifyReport()->IsEmpty());
}

TEST_F(DocumentCertifyReportTest, ACertifiedFileWithoutAKeptReportHasAnEmptyOne) {
    const std::string file = Certified("certified.pdf");
    {
        GODocument engine{GPathName(file.c_str())};
        EXPECT_TRUE(GetCertifyWorkflow()->IsCertifiedDocument(engine.GetGADoc()));
        EXPECT_EQ(GetCertifyWorkflow()->GetPreflightRecordId(engine.GetGADoc()), -1);
        // Made straight from an engine document, beside the load further down, so both ways to a
        // report are checked.
        const std::unique_ptr<KvelCertify::Report> made = KvelCertify::MakeCertifyReport(engine);
        ASSERT_NE(made, nullptr);
        EXPECT_TRUE(made->IsEmpty());
    }
    auto document = fFiles.Open(file);
    EXPECT_TRUE(document->IsCertified());
    ASSERT_NE(document->GetCertifyReport(), nullptr);
    EXPECT_TRUE(document->GetCertifyReport()->IsEmpty());
    EXPECT_EQ(CertifyReportErrors(*document), 0) << document_files_test::ErrorsOf(*document);
}

TEST_F(DocumentCertifyReportTest, AHistoryThatCannotBeAskedGivesOneFailureReportedOnce) {
    const std::string file = Certified("unasked.pdf");
    // Only after the file is certified, as certifying needs the workflow; from here the load finds
    // none.
    StopWorkflow();
    ASSERT_EQ(GetCertifyWorkflow(), nullptr);
    auto document = fFiles.Open(file);
    const std::shared_ptr<KvelCertify::Report> report = document->GetCertifyReport();
    ASSERT_NE(report, nullptr);
    ASSERT_EQ(report->GetEntryCount(), 1u);
    EXPECT_EQ(report->GetEntryType(0), KvelCertify::Report::kFailure);
    EXPECT_EQ(report->GetEntry(0).message, KvelCertify::kKeptReportNotAvailable);
    ASSERT_EQ(CertifyReportErrors(*document), 1);
    KvelDoc::ErrorAggregator& errors = document->GetErrorAggregator();
    bool found = false;
    for (uint32_t index = 0; index < errors.GetCount(); ++index) {
        if (KvelDoc::GetActionIdentity(*errors.GetError(index)) != KvelDoc::Document::kCertifyReportID) continue;
        found = true;
        EXPECT_EQ(errors.GetError(index)->GetCode(), 3);
        EXPECT_NE(errors.GetError(index)->GetMessageText().find(u"not available in this build"), std::u16string::npos);
    }
    // The checks in the loop run only for a matching error; this one fails if there was none.
    EXPECT_TRUE(found);
    // Loading again does nothing; a revert clears the list and reports the
    // failure once more, once.
    document->LoadFromPdf();
    EXPECT_EQ(CertifyReportErrors(*document), 1);
    EXPECT_EQ(document->GetCertifyReport(), report);
    document->RevertToSaved();
    // One and not two: the entry of the first load went with the revert, and the new load added
    // its own.
    EXPECT_EQ(CertifyReportErrors(*document), 1);
    EXPECT_EQ(document->GetCertifyReport()->GetEntryCount(), 1u);
}

TEST_F(DocumentCertifyReportTest, AKeptReportIsOneFailureAndAPreflightRecordWithoutOneNone) {
    const std::string file = Certified("kept.pdf");
    StopWorkflow();
    // EngineFiles points TMPDIR at this folder, so temporary files are expected below it.
    const std::string folder = fFiles.Scratch().File("tmp");
    for (int32_t kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        auto* core = new KeptCertifyReportCore;
        core->kind = kind;
        SetCertifyWorkflow(core);
        {
            // The inner block destroys the document while the core is still installed.
            auto document = fFiles.Open(file);
            ASSERT_NE(document->GetCertifyReport(), nullptr);
            // The record is there for each kind; kind 0 gives no entry, kinds 1 and 2 one failure
            // each.
            EXPECT_EQ(document->GetCertifyReport()->GetEntryCount(), kind == 0 ? 0u : 1u);
            EXPECT_EQ(CertifyReportErrors(*document), kind == 0 ? 0 : 1);
            // Asked through a private temporary file, gone afterwards.
            EXPECT_EQ(core->written.compare(0, folder.size(), folder), 0) << core->written;
            // For kinds 1 and 2 the core did write the file, so its absence shows that the load
            // removed it.
            EXPECT_NE(access(core->written.c_str(), F_OK), 0);
        }
        SetCertifyWorkflow(nullptr);
    }
}

TEST_F(DocumentCertifyReportTest, AReportRunsOverAnErrorListEntryByEntry) {
    KvelCertify::Report report;
    // The failure entry gets no type below, so its severity of 3 also checks the default type.
    KvelCertify::Report::Entry failure, warning, fix;
    failure.message = u"failure";
    warning.message = u"warning";
    warning.type = KvelCertify::Report::kWarning;
    fix.message = u"fix";
    fix.type = KvelCertify::Report::kFix;
    for (const auto* entry : {&failure, &warning, &fix}) report.AddEntry(*entry);
    KvelDoc::ErrorAggregator errors;
    report.RunOver(errors);
    ASSERT_EQ(errors.GetCount(), 3u);
    // In the order the entries were added: failure 3, warning 2, fix 0.
    const int32_t severities[] = {3, 2, 0};
    for (uint32_t index = 0; index < 3; ++index) {
        EXPECT_EQ(errors.GetError(index)->GetCode(), severities[index]);
        // The list hands out the general error type; the cast reaches the index of the entry
        // behind it.
        const auto* entry = dynamic_cast<const KvelCertify::ReportEntryError*>(errors.GetError(index).get());
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->GetIndex(), static_cast<int32_t>(index));
        EXPECT_EQ(entry->GetMessageText(), report.GetEntry(index).message);
    }
}

}  // namespace document_certify_report_test
