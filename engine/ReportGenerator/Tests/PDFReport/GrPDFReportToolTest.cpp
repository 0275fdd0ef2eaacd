// The PDF report tool from request to saved report, and the annotated
// report's tool of this build.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GException.h"
#include "GmProfile.h"
#include "GrAnnotatedReportSettings.h"
#include "GrAnnotatedReportTool.h"
#include "GrCreateReportInfo.h"
#include "GrPDFReportTestSupport.h"
#include "GrPDFReportTool.h"
#include "ReportCertifyStatus.h"

namespace {

using grtest::U8;

class GrPDFReportToolTest : public grtest::PDFReportTest {
protected:
    void SetUp() override {
        PDFReportTest::SetUp();
        AddItems(GrReportCategory::kCheck, GrWarningLevel::kEnforce, 2);
        fInfo.holder = fHolder.get();
        fInfo.SetLayoutPath(GPathName(WriteLayout("layout.prefs").c_str()));
    }
    void TearDown() override {
        fResult.reset();
        fChecked.reset();
        PDFReportTest::TearDown();
    }
    // The checked document, open, under `name`.
    GODocument* Checked(const std::string& name) {
        fChecked.reset(new GODocument(GPathName(SaveChecked(name).c_str())));
        return fChecked.get();
    }
    void Create() { fTool.CreateReport(fResult, fInfo, fStatus); }
    const GADoc& Report() const { return fResult->GetGADoc(); }

    GrPDFReportTool fTool;
    GrCreateReportInfo fInfo;
    std::unique_ptr<GODocument> fChecked;
    std::unique_ptr<GODocument> fResult;
    int32_t fStatus = -1;
};

// Saved under the output path: a sound PDF with its dates, its producer and
// the private dictionary, and the same document handed back.
TEST_F(GrPDFReportToolTest, TheReportIsSavedAndHandedBack) {
    Folder("out");
    const std::string output = fDir.File("out/report.pdf");
    fInfo.SetDocumentObject(Checked("checked.pdf"));
    fInfo.SetOutputPath(GPathName(output.c_str()));
    Create();
    EXPECT_EQ(fStatus, 0);
    ASSERT_TRUE(fResult);
    EXPECT_EQ(InfoEntry(Report(), "Producer"), "Ostrix Vudurudiz 12.0");
    EXPECT_EQ(InfoEntry(Report(), "CreationDate").rfind("D:", 0), 0u);
    EXPECT_EQ(InfoEntry(Report(), "ModDate").rfind("D:", 0), 0u);
    EXPECT_EQ(Private(Report(), "ReportDatabase").GetType(), kGAStream);
    // Links of the report are relative to the output path.
    EXPECT_EQ(FileInfoEntry(Report(), "RelativeDIPath"), "../checked.pdf");
    ASSERT_TRUE(Exists(GPathName(output.c_str())));
    grtest::ExpectQpdfClean(output);
}

// Without an output path the report is made, not saved, and handed back.
TEST_F(GrPDFReportToolTest, WithoutAnOutputPathNothingIsSaved) {
    fInfo.SetDocumentFilePath(GPathName("/jobs/in.pdf"));
    Create();
    EXPECT_EQ(fStatus, 0);
    ASSERT_TRUE(fResult);
    EXPECT_EQ(Private(Report(), "ReportDatabase").GetType(), kGAStream);
    EXPECT_NE(Private(Report(), "FileInfo").GetType(), kGADict);
    EXPECT_EQ(InfoEntry(Report(), "ModDate"), "<none>");
}

// An empty layout path makes nothing: status 1, no document, no file.
TEST_F(GrPDFReportToolTest, AnEmptyLayoutPathMakesNothing) {
    const std::string output = fDir.File("report.pdf");
    fInfo.SetLayoutPath(GPathName());
    fInfo.SetOutputPath(GPathName(output.c_str()));
    fResult.reset(new GODocument(true));
    Create();
    EXPECT_EQ(fStatus, 1);
    EXPECT_FALSE(fResult);
    EXPECT_FALSE(Exists(GPathName(output.c_str())));
}

// The report location, when given, decides the relative path; the display
// path names the document; a document object wins over a file path.
TEST_F(GrPDFReportToolTest, TheRequestsPaths) {
    Folder("in");
    Folder("out");
    fInfo.SetDocumentObject(Checked("in/checked.pdf"));
    fInfo.SetDocumentFilePath(GPathName("/jobs/other.pdf"));
    fInfo.SetOutputPath(GPathName(fDir.File("out/report.pdf").c_str()));
    fInfo.SetReportLocationPath(GPathName(fDir.File("in/placed.pdf").c_str()));
    Create();
    ASSERT_TRUE(fResult);
    EXPECT_EQ(FileInfoEntry(Report(), "DIPath"), fDir.File("in/checked.pdf"));
    EXPECT_EQ(FileInfoEntry(Report(), "RelativeDIPath"), "checked.pdf");

    fInfo.SetDocumentDisplayPath(GPathName("/shown/as/this.pdf"));
    fInfo.SetReportLocationPath(GPathName());
    fInfo.SetOutputPath(GPathName("/shown/report.pdf"));
    fInfo.SetOutputPath(GPathName());
    Create();
    ASSERT_TRUE(fResult);
    EXPECT_EQ(FileInfoEntry(Report(), "DIPath"), "/shown/as/this.pdf");
    EXPECT_EQ(FileInfoEntry(Report(), "RelativeDIPath"), "<none>");
}

// The profile and the workflow information are shown from copies: the
// request's own stay with the requester.
TEST_F(GrPDFReportToolTest, TheProfileAndWorkflowInformationAreCopied) {
    GODocument profileDocument(true);
    std::unique_ptr<GmProfile> profile(new GmProfile(profileDocument.GetGADoc()));
    ReportCertifyStatus status;
    status.incomingProfileName = GString("Incoming");
    fInfo.profile = profile.get();
    fInfo.certifyInfo = &status;
    fInfo.SetDocumentFilePath(GPathName("/jobs/in.pdf"));
    Create();
    EXPECT_EQ(fStatus, 0);
    EXPECT_TRUE(fResult);
    EXPECT_EQ(U8(status.incomingProfileName), "Incoming");
}

// A save that fails passes its exception on; no file appears at the output
// path and an earlier file beside it stays as it was.
TEST_F(GrPDFReportToolTest, AFailedSaveLeavesNoReport) {
    const std::string earlier = fDir.File("earlier.pdf");
    std::ofstream(earlier) << "earlier report";
    const std::string output = earlier + "/report.pdf";
    fInfo.SetDocumentFilePath(GPathName("/jobs/in.pdf"));
    fInfo.SetOutputPath(GPathName(output.c_str()));
    EXPECT_THROW(Create(), GException);
    EXPECT_FALSE(fResult);
    EXPECT_EQ(ovtest::ReadFileBytes(earlier), "earlier report");
}

// A request without a document makes no annotated report.
TEST(GrAnnotatedReportToolTest, AnswersStatusOneAndNoDocument) {
    GrAnnotatedReportTool tool;
    GrCreateReportInfo info;
    info.SetLayoutPath(GPathName("/layouts/annotated.prefs"));
    std::unique_ptr<GODocument> result;
    int32_t status = 0;
    tool.CreateReport(result, info, status);
    EXPECT_EQ(status, 1);
    EXPECT_FALSE(result);
    GString name("stale");
    EXPECT_FALSE(IsAnnotatedReportLayout(GPathName("/layouts/annotated.prefs"), name));
    EXPECT_TRUE(name.IsEmpty());
}

}  // namespace
