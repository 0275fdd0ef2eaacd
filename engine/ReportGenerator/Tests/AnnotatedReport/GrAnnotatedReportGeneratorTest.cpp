// The annotated report as its tool makes it from a saved one-page document
// (a MediaBox of 100 x 100) and a run's items: the summary note, the record
// and the stamp (read back by pikepdf, the protection by qpdf), the saves
// before annotating, the password providers, and the failures that leave
// no copy behind. A certify workflow of the test's own says which copies
// are certified and counts what the generator asks of it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "GADoc.h"
#include "GADocSaveParams.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAString.h"
#include "GODocument.h"
#include "GPrefFileModule.h"
#include "GUnicodeEncoding.h"
#include "GcwEditLogRecord.h"
#include "GcwtCertifyWorkflowCoreImp.h"
#include "GrAnnotatedReportGenerator.h"
#include "GrAnnotatedReportRecord.h"
#include "GrAnnotatedReportTestSupport.h"
#include "GrAnnotatedReportTool.h"
#include "GrCreateReportInfo.h"
#include "GrReportPrivateData.h"
#include "GrWarningLevel.h"

namespace {

using C = GrReportCategory;
using L = GrWarningLevel;

// Certifies the copies the test says and counts what it is asked.
class ARGTCore : public GcwtCertifyWorkflowCoreImp {
public:
    bool certified = false;
    int32_t takeOvers = 0;
    int32_t removals = 0;
    // Per record logged: whether it is "Created Annotated Report".
    std::vector<bool> logged;
    int32_t suspended = 0;
    int32_t deepestSuspension = 0;
    bool IsCertified(const GADoc&) override { return certified; }
    void RemoveCertification(const GADoc&) override { ++removals; }
    void TakeOverHistory(const GADoc&, const GADoc&, int32_t) override { ++takeOvers; }
    bool LogEdit(const GADoc&, const GcwEditLogRecord& record, int32_t& id, const int32_t&) override {
        logged.push_back(record.HasDescriptions(GcwEditLogRecord(46021).GetDescriptions()));
        id = 0;
        return true;
    }
    void SuspendNotifications(bool resume) override {
        suspended += resume ? -1 : 1;
        deepestSuspension = std::max(deepestSuspension, suspended);
    }
};

// Answers with its password, or cancels; counts the questions.
class ARGTProvider : public GrTextProvider {
public:
    explicit ARGTProvider(const char* password) : fPassword(password) {}
    bool Provide(GBuffer& out) override {
        ++asked;
        if (!fPassword) return false;
        out = GBuffer(fPassword);
        return true;
    }
    int32_t asked = 0;

private:
    const char* fPassword;
};

class GrAnnotatedReportGeneratorTest : public artest::AnnotatedReportTest {
protected:
    void TearDown() override {
        if (fCore) SetCertifyWorkflow(nullptr);
        AnnotatedReportTest::TearDown();
    }
    ARGTCore& Core() {
        if (!fCore) {
            fCore = new ARGTCore;
            SetCertifyWorkflow(fCore);
        }
        return *fCore;
    }
    bool HaveTools() const { return ovtest::HaveTool("qpdf") && !ovtest::FindTool("/usr/bin/python3").empty(); }

    // An annotated report layout with the settings given.
    std::string Layout(std::initializer_list<std::pair<const char*, const char*>> settings) {
        const std::string path = fDir.File("layout" + std::to_string(++fLayouts) + ".prefs");
        GPrefFileModule module(GPathName(path.c_str()), GUnicodeEncoding::Instance());
        module.Set(GBuffer("WayholdReport"), GBuffer("ReportLayoutVersion"), GString("2"));
        module.Set(GBuffer("WayholdReport"), GBuffer("ReportLayoutType"), GString("AnnotatedReport"));
        for (const auto& setting : settings)
            module.Set(GBuffer("AnnotatedReportSettings"), GBuffer(setting.first), GString(setting.second));
        module.Save();
        return path;
    }
    // The source file: one page, saved in full `revisions` times (each
    // later one an incremental update), encrypted by qpdf when asked.
    std::string Source(int32_t revisions = 1, const std::vector<std::string>& encrypt = {}) {
        std::string path = SaveChecked("source.pdf");
        for (int32_t i = 1; i < revisions; ++i) {
            GODocument document{GPathName(path.c_str())};
            document.SetInfoText(GName("Title"), GString(("Revision " + std::to_string(i)).c_str()));
            document.Save(GADocSaveParams(GADocSaveParams::kIncremental));
        }
        if (!encrypt.empty()) {
            const std::string locked = fDir.File("locked.pdf");
            std::vector<std::string> args = {"qpdf", "--encrypt"};
            args.insert(args.end(), encrypt.begin(), encrypt.end());
            args.insert(args.end(), {"--", path, locked});
            std::string out;
            EXPECT_EQ(ovtest::RunToolCapture(args, out), 0) << out;
            path = locked;
        }
        return path;
    }

    struct Made {
        int32_t status = -1;
        bool document = false;
        bool exists = false;
        std::vector<std::string> facts;
    };
    // The tool's report of the source with the layout, the items that
    // AddItems logged and the providers given.
    Made Make(const std::string& source, const std::string& layout, bool skip = true,
              GrTextProvider* reportPassword = nullptr, GrTextProvider* openPassword = nullptr,
              const char* readPassword = "") {
        Made made;
        const std::string report = fDir.File("report.pdf");
        unlink(report.c_str());
        {
            GADoc doc(GPathName(source.c_str()), GBuffer(), 0);
            {
                GODocument checked(doc, false);
                GrCreateReportInfo info;
                info.holder = fHolder.get();
                info.SetLayoutPath(GPathName(layout.c_str()));
                info.SetOutputPath(GPathName(report.c_str()));
                info.SetDocumentObject(&checked);
                info.firstOption = skip ? 1 : 0;
                GrAnnotatedReportTool tool;
                tool.SetReportPasswordProvider(reportPassword);
                tool.SetOpenPasswordProvider(openPassword);
                std::unique_ptr<GODocument> result;
                int32_t status = -1;
                tool.CreateReport(result, info, status);
                made.status = status;
                made.document = result != nullptr;
            }
            doc.Close();
        }
        struct stat st;
        made.exists = stat(report.c_str(), &st) == 0;
        if (made.exists && made.status == 0) {
            const std::string script = ovtest::ReadFileBytes(
                ovtest::SourceFile("engine/ReportGenerator/Tests/AnnotatedReport/annotated_record_dump.py"));
            made.facts = PythonArgs(script, {report, source, readPassword});
        }
        return made;
    }
    std::vector<std::string> PythonArgs(const std::string& script, const std::vector<std::string>& args) {
        const std::string path = fDir.File("dump.py");
        std::ofstream(path) << script;
        std::vector<std::string> command = {ovtest::FindTool("/usr/bin/python3"), path};
        command.insert(command.end(), args.begin(), args.end());
        std::string output;
        EXPECT_EQ(ovtest::RunToolCapture(command, output), 0) << output;
        std::vector<std::string> lines;
        std::istringstream in(output);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    static std::string Fact(const Made& made, const std::string& key) {
        for (const std::string& line : made.facts)
            if (line.compare(0, key.size() + 1, key + " ") == 0) return line.substr(key.size() + 1);
        return "<none>";
    }
    static std::vector<std::string> Contents(const Made& made) {
        std::vector<std::string> lines;
        for (const std::string& line : made.facts)
            if (line.compare(0, 9, "contents ") == 0) lines.push_back(line.substr(9));
        return lines;
    }
    std::string Encryption(const std::string& file, const std::string& password) {
        std::string out;
        ovtest::RunToolCapture({"qpdf", "--show-encryption", "--password=" + password, file}, out);
        return out;
    }

    ARGTCore* fCore = nullptr;  // owned by the workflow slot
    int32_t fLayouts = 0;
};

}  // namespace

// The counts text: each count above 0 in its order, singular for one,
// joined by ", "; none at all reads "no errors or warnings".
TEST_F(GrAnnotatedReportGeneratorTest, TheCountsText) {
    const struct {
        int32_t counts[5];
        const char* text;
    } cases[] = {
        {{0, 0, 0, 0, 0}, "no errors or warnings"},
        {{0, 1, 0, 3, 0}, "1 error, 3 warnings"},
        {{2, 0, 1, 0, 1}, "2 critical failures, 1 non-critical failure, 1 fix"},
        {{1, 12, 3, 1, 4}, "1 critical failure, 12 errors, 3 non-critical failures, 1 warning, 4 fixes"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(U8(GrAnnotatedReportGenerator::CountsText(c.counts[0], c.counts[1], c.counts[2], c.counts[3],
                                                            c.counts[4])),
                  c.text);
}

// The note of a run without findings: the "resulted in" sentence with "no
// errors or warnings", then the file, the run and the product lines; a 20 x
// 20 note 10 points from the left and 20 below the top of the MediaBox, a
// 290 x 150 popup 10 points to its right; locked, yellow, open, the popup's
// parent the note, both marked.
TEST_F(GrAnnotatedReportGeneratorTest, TheSummaryNoteOfARunWithoutFindings) {
    if (!HaveTools()) GTEST_SKIP() << "needs qpdf and Debian's python with pikepdf";
    const Made made = Make(Source(), Layout({}));
    ASSERT_EQ(made.status, 0);
    EXPECT_TRUE(made.document);
    // The page's plain overlay (of the group that shows nothing), then the
    // note and its popup.
    EXPECT_EQ(Fact(made, "annots"), "/ZQRN:AnnotatedReport /Text /Popup");
    EXPECT_EQ(Fact(made, "note"),
              "[10 60 30 80] popup [40 -70 330 80] | F=128 open=True C=[1 1 0] name=/Comment ap=no "
              "marks=/SummaryAnnotation,/SummaryAnnotationPopup parent=True");
    const std::vector<std::string> lines = Contents(made);
    ASSERT_EQ(lines.size(), 7u) << ::testing::PrintToString(lines);
    EXPECT_EQ(lines[0], "Vudurudiz resulted in no errors or warnings.");
    EXPECT_EQ(lines[2], "Click the bookmarks to highlight the problems.");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[4], "Report for source.pdf");
    // The run recorded no engine information: no date, host or engine.
    EXPECT_EQ(lines[5], "Vudurudized on ");
    EXPECT_EQ(made.facts.back().rfind("contents Report generated by Ostrix Vudurudiz ", 0), 0u) << made.facts.back();
}

// One error and three warnings, and two warnings with a signed-off item
// (which counts with the warnings); the note's colour from the layout;
// "AddSummaryAnnotation" off: no note and no popup, the rest as before.
TEST_F(GrAnnotatedReportGeneratorTest, TheNoteCountsTheRunAndCanBeLeftOut) {
    if (!HaveTools()) GTEST_SKIP() << "needs qpdf and Debian's python with pikepdf";
    AddItems(C::kCheck, L::kEnforce, 1);
    AddItems(C::kCheck, L::kCaution, 3);
    Made made = Make(Source(), Layout({{"SummaryAnnotationColor", "0 100 0"}, {"InitiallyOpenSummaryAnnotation", "false"}}));
    ASSERT_EQ(made.status, 0);
    EXPECT_EQ(Contents(made)[0], "Vudurudiz resulted in 1 error, 3 warnings.");
    EXPECT_NE(Fact(made, "note").find("open=False C=[0 1 0]"), std::string::npos) << Fact(made, "note");

    fHolder.reset(new GrRDBHolder());
    AddItems(C::kCheck, L::kCaution, 2);
    AddItems(C::kSignOff, L::kCaution, 1);
    made = Make(Source(), Layout({}));
    ASSERT_EQ(made.status, 0);
    EXPECT_EQ(Contents(made)[0], "Vudurudiz resulted in 3 warnings.");

    made = Make(Source(), Layout({{"AddSummaryAnnotation", "false"}}));
    ASSERT_EQ(made.status, 0);
    EXPECT_EQ(Fact(made, "annots"), "/ZQRN:AnnotatedReport");
    EXPECT_EQ(Fact(made, "stamp"), "ok");
    EXPECT_EQ(Fact(made, "pagemode"), "/UseOutlines");
}

// Not viewing-only: the file as it was and one update, the length exact,
// the stamp the digest of the report without it; the restore entries of a
// file that has none are none. Viewing-only: saved in full, no restore
// entries, no length, no stamp; the version in both.
TEST_F(GrAnnotatedReportGeneratorTest, TheRecordOfAReportAndOfAViewingOnlyCopy) {
    if (!HaveTools()) GTEST_SKIP() << "needs qpdf and Debian's python with pikepdf";
    Made made = Make(Source(), Layout({}));
    ASSERT_EQ(made.status, 0);
    EXPECT_EQ(Fact(made, "version"), "1");
    EXPECT_EQ(Fact(made, "security"), "-");
    EXPECT_EQ(Fact(made, "restore"), "");
    EXPECT_EQ(Fact(made, "length"), "exact");
    EXPECT_EQ(Fact(made, "cut"), "same");
    EXPECT_EQ(Fact(made, "cutcheck"), "0");
    EXPECT_EQ(Fact(made, "stamp"), "ok");
    EXPECT_EQ(Fact(made, "history"), "-");

    made = Make(Source(), Layout({{"ViewingOnly", "true"}}));
    ASSERT_EQ(made.status, 0);
    EXPECT_EQ(Fact(made, "version"), "1");
    EXPECT_EQ(Fact(made, "restore"), "-");
    EXPECT_EQ(Fact(made, "length"), "-");
    EXPECT_EQ(Fact(made, "stamp"), "-");
}

// A file whose private dictionary lacks "ReportingApplication" gives
// restore entries without it; a later run over a file that has it (and a
// page mode) keeps them.
TEST_F(GrAnnotatedReportGeneratorTest, TheRestoreEntriesAreThoseTheFileHas) {
    if (!HaveTools()) GTEST_SKIP() << "needs qpdf and Debian's python with pikepdf";
    const std::string source = Source();
    {
        GODocument document{GPathName(source.c_str())};
        const GADoc& doc = document.GetGADoc();
        GetReportPrivateDict(doc).Put(GName("VudurudizEngine"), GAString(doc, GString("Earlier engine"), kGADirect));
        document.Save(GADocSaveParams(0));
    }
    Made made = Make(source, Layout({}), false);
    ASSERT_EQ(made.status, 0);
    EXPECT_EQ(Fact(made, "restore"), "/VudurudizEngine");
    {
        GODocument document{GPathName(source.c_str())};
        const GADoc& doc = document.GetGADoc();
        GetReportPrivateDict(doc).Put(GName("ReportingApplication"), GAString(doc, GString("Earlier"), kGADirect));
        document.SetPageMode(2);
        document.Save(GADocSaveParams(0));
    }
    made = Make(source, Layout({}), false);
    ASSERT_EQ(made.status, 0);
    EXPECT_EQ(Fact(made, "restore"), "/PageMode /ReportingApplication /VudurudizEngine");
}

// Without the skip flag the copy is saved in full before it is annotated;
// with it the file stays as it was. A file rebuilt by the recovery scan
// is saved in full whatever the flag says, so the recorded length is that
// of the full save the update follows: the cut is a whole file.
TEST_F(GrAnnotatedReportGeneratorTest, TheSaveBeforeAnnotating) {
    if (!HaveTools()) GTEST_SKIP() << "needs qpdf and Debian's python with pikepdf";
    Made made = Make(Source(), Layout({}), false);
    ASSERT_EQ(made.status, 0);
    EXPECT_EQ(Fact(made, "cut"), "differs");
    EXPECT_EQ(Fact(made, "cutcheck"), "0");
    EXPECT_EQ(Fact(made, "stamp"), "ok");

    // The file's "startxref" points nowhere: it opens only through the
    // recovery scan.
    const std::string source = Source();
    std::string bytes = ovtest::ReadFileBytes(source);
    const size_t at = bytes.rfind("startxref");
    ASSERT_NE(at, std::string::npos);
    bytes = bytes.substr(0, at) + "startxref\n12\n%%EOF\n";
    std::ofstream(source, std::ios::binary | std::ios::trunc) << bytes;
    made = Make(source, Layout({}), true);
    ASSERT_EQ(made.status, 0);
    EXPECT_EQ(Fact(made, "length"), "exact");
    EXPECT_EQ(Fact(made, "cut"), "differs");
    EXPECT_EQ(Fact(made, "cutcheck"), "0");
    EXPECT_EQ(Fact(made, "stamp"), "ok");
}

// The record's length is written as a real and reads back as the byte
// count, also beyond the range of 32 bits (which the engine's own reader
// of integers keeps to: pikepdf reads those).
TEST_F(GrAnnotatedReportGeneratorTest, TheLengthReadsBackExactly) {
    if (!HaveTools()) GTEST_SKIP() << "needs qpdf and Debian's python with pikepdf";
    const int64_t lengths[] = {0, 84943, 2147483647, 4294967297, int64_t(1) << 52, (int64_t(1) << 53) - 1};
    for (int64_t length : lengths) {
        GADoc doc;
        doc.Open();
        const std::string path = fDir.File("length.pdf");
        {
            GODocument document(doc, false);
            document.EnsureCatalog();
            document.InsertNewPage(0, GRectBase<double>(0, 0, 10, 10));
            GrAnnotatedReportSupport::GetAnnotatedReportDict(doc).Put(
                GName("EditDocumentLength"), GANumber(doc, static_cast<double>(length), kGADirect));
            doc.Save(GADocSaveParams(0, GPathName(path.c_str()), 0, 0));
        }
        doc.Close();
        const std::vector<std::string> read = PythonArgs(
            "import sys, pikepdf\n"
            "v = pikepdf.open(sys.argv[1]).Root['/ZQRN:Palvenne'].AnnotatedReport.EditDocumentLength\n"
            "print(repr(v) if not isinstance(v, int) else v)\n",
            {path});
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(read[0], std::to_string(length));
        if (length > 2147483647) continue;
        GADoc back(GPathName(path.c_str()), GBuffer(), 0);
        GAObject value;
        GrAnnotatedReportSupport::GetAnnotatedReportDict(back).Get(value, GName("EditDocumentLength"));
        ASSERT_EQ(value.GetType(), kGANumber);
        EXPECT_EQ(GANumber(value).GetInt64(), length);
        back.Close();
    }
}

// A protected report: the layout's password as owner password, the
// security of "Security"; with "ChangeSecurity" on and no password the
// provider's (asked once); with a stored one no provider is asked, nor with
// "ChangeSecurity" off. Without a provider, or when it cancels, nothing is
// made (status 1).
TEST_F(GrAnnotatedReportGeneratorTest, TheReportPassword) {
    if (!HaveTools()) GTEST_SKIP() << "needs qpdf and Debian's python with pikepdf";
    ARGTProvider unused("never");
    Made made = Make(Source(), Layout({{"ChangeSecurity", "true"}, {"ReportPassword", "own"}, {"Security", "EditingNotAllowed"}}),
                     true, &unused, nullptr, "own");
    ASSERT_EQ(made.status, 0);
    EXPECT_EQ(unused.asked, 0);
    EXPECT_EQ(Fact(made, "security"), "/EditingNotAllowed");
    EXPECT_EQ(Fact(made, "stamp"), "ok");
    const std::string report = fDir.File("report.pdf");
    std::string shown = Encryption(report, "own");
    EXPECT_NE(shown.find("modify anything: not allowed"), std::string::npos) << shown;
    EXPECT_NE(shown.find("modify annotations: not allowed"), std::string::npos) << shown;
    EXPECT_NE(shown.find("print high resolution: allowed"), std::string::npos) << shown;

    ARGTProvider given("given");
    made = Make(Source(), Layout({{"ChangeSecurity", "true"}}), true, &given, nullptr, "given");
    ASSERT_EQ(made.status, 0);
    EXPECT_EQ(given.asked, 1);
    EXPECT_EQ(Fact(made, "security"), "/LowResolutionPrintingAllowed");
    shown = Encryption(report, "given");
    EXPECT_NE(shown.find("print low resolution: allowed"), std::string::npos) << shown;
    EXPECT_NE(shown.find("print high resolution: not allowed"), std::string::npos) << shown;
    EXPECT_NE(shown.find("modify other: allowed"), std::string::npos) << shown;
    EXPECT_NE(shown.find("modify annotations: allowed"), std::string::npos) << shown;

    made = Make(Source(), Layout({{"ChangeSecurity", "false"}}), true, &unused);
    ASSERT_EQ(made.status, 0);
    EXPECT_EQ(unused.asked, 0);
    EXPECT_EQ(Fact(made, "security"), "-");

    ARGTProvider cancels(nullptr);
    for (GrTextProvider* provider : {static_cast<GrTextProvider*>(&cancels), static_cast<GrTextProvider*>(nullptr)}) {
        made = Make(Source(), Layout({{"ChangeSecurity", "true"}}), true, provider);
        EXPECT_EQ(made.status, 1);
        EXPECT_FALSE(made.document);
        EXPECT_FALSE(made.exists);
    }
    EXPECT_EQ(cancels.asked, 1);
}

// A copy that opens with full rights asks no open password; one whose
// permissions forbid changes asks once: the owner password makes the
// report, a wrong one leaves it locked (tool status 3), a cancel makes
// nothing (status 1); neither leaves a file.
TEST_F(GrAnnotatedReportGeneratorTest, TheOpenPasswordAndALockedCopy) {
    if (!HaveTools()) GTEST_SKIP() << "needs qpdf and Debian's python with pikepdf";
    ARGTProvider open("owner");
    Made made = Make(Source(), Layout({}), true, nullptr, &open);
    ASSERT_EQ(made.status, 0);
    EXPECT_EQ(open.asked, 0);

    const std::vector<std::string> locked = {"", "owner", "128", "--use-aes=y", "--modify=none", "--annotate=n"};
    made = Make(Source(1, locked), Layout({}), true, nullptr, &open);
    EXPECT_EQ(made.status, 0);
    EXPECT_EQ(open.asked, 1);
    EXPECT_EQ(Fact(made, "stamp"), "ok");

    ARGTProvider wrong("wrong");
    made = Make(Source(1, locked), Layout({}), true, nullptr, &wrong);
    EXPECT_EQ(made.status, 3);
    EXPECT_EQ(wrong.asked, 1);
    EXPECT_FALSE(made.document);
    EXPECT_FALSE(made.exists);

    ARGTProvider cancels(nullptr);
    made = Make(Source(1, locked), Layout({}), true, nullptr, &cancels);
    EXPECT_EQ(made.status, 1);
    EXPECT_FALSE(made.exists);
}

// A copy that cannot be opened as a document (the source's file is no PDF
// file any more): tool status 5, and the copy made is not left behind.
TEST_F(GrAnnotatedReportGeneratorTest, ACopyThatCannotBeOpenedIsDeleted) {
    const std::string source = Source();
    const std::string report = fDir.File("report.pdf");
    GADoc doc(GPathName(source.c_str()), GBuffer(), 0);
    int32_t status = -1;
    {
        GODocument checked(doc, false);
        std::ofstream(source, std::ios::binary | std::ios::trunc) << std::string(100, 'x');
        GrCreateReportInfo info;
        info.holder = fHolder.get();
        info.SetLayoutPath(GPathName(Layout({}).c_str()));
        info.SetOutputPath(GPathName(report.c_str()));
        info.SetDocumentObject(&checked);
        GrAnnotatedReportTool tool;
        std::unique_ptr<GODocument> result;
        tool.CreateReport(result, info, status);
        EXPECT_FALSE(result);
    }
    doc.Close();
    EXPECT_EQ(status, 5);
    struct stat st;
    EXPECT_NE(stat(report.c_str(), &st), 0) << "the copy is left";
}

// No document, no report path or no layout path: status 1, nothing made.
TEST_F(GrAnnotatedReportGeneratorTest, ARequestWithoutItsPartsMakesNothing) {
    const std::string source = Source();
    GADoc doc(GPathName(source.c_str()), GBuffer(), 0);
    {
        GODocument checked(doc, false);
        for (int32_t missing = 0; missing < 3; ++missing) {
            GrCreateReportInfo info;
            info.holder = fHolder.get();
            if (missing != 0) info.SetDocumentObject(&checked);
            if (missing != 1) info.SetOutputPath(GPathName(fDir.File("report.pdf").c_str()));
            if (missing != 2) info.SetLayoutPath(GPathName(Layout({}).c_str()));
            GrAnnotatedReportTool tool;
            std::unique_ptr<GODocument> result;
            int32_t status = -1;
            tool.CreateReport(result, info, status);
            EXPECT_EQ(status, 1) << missing;
            EXPECT_FALSE(result) << missing;
            struct stat st;
            EXPECT_NE(stat(fDir.File("report.pdf").c_str(), &st), 0) << missing;
        }
    }
    doc.Close();
    const int32_t toolStatus[][2] = {{0, 0}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 1}, {-1, 1}};
    for (const auto& pair : toolStatus) EXPECT_EQ(GrAnnotatedReportTool::ToolStatus(pair[0]), pair[1]) << pair[0];
}

// A certified copy: its history archived as a one-page PDF of 500 x 500
// with the record "Created Annotated Report" logged, then its
// certification removed; the saves with the workflow's notifications
// suspended. "PreventArchiveVarnetWFHistory" on: no archive, the
// certification still removed. Saved in full before annotating only with
// "CertifiedFullSave" and more than one revision.
TEST_F(GrAnnotatedReportGeneratorTest, ACertifiedCopy) {
    if (!HaveTools()) GTEST_SKIP() << "needs qpdf and Debian's python with pikepdf";
    ARGTCore& core = Core();
    core.certified = true;
    Made made = Make(Source(), Layout({}));
    ASSERT_EQ(made.status, 0);
    EXPECT_EQ(Fact(made, "history"), "1 [0 0 500 500]");
    EXPECT_EQ(core.takeOvers, 1);
    EXPECT_EQ(core.logged, std::vector<bool>{true});
    EXPECT_EQ(core.removals, 1);
    EXPECT_EQ(core.suspended, 0);
    EXPECT_GE(core.deepestSuspension, 1);
    EXPECT_EQ(Fact(made, "cut"), "same");

    made = Make(Source(), Layout({{"PreventArchiveVarnetWFHistory", "true"}}));
    ASSERT_EQ(made.status, 0);
    EXPECT_EQ(Fact(made, "history"), "-");
    EXPECT_EQ(core.takeOvers, 1);
    EXPECT_EQ(core.removals, 2);

    const struct {
        int32_t revisions;
        const char* save;
        const char* cut;
    } cases[] = {{2, "CertifiedFullSave", "differs"},
                 {2, "CertifiedIncrementalSave", "same"},
                 {1, "CertifiedFullSave", "same"}};
    for (const auto& c : cases) {
        made = Make(Source(c.revisions), Layout({{"CertifiedReportSave", c.save}}), false);
        ASSERT_EQ(made.status, 0);
        EXPECT_EQ(Fact(made, "cut"), c.cut) << c.revisions << " " << c.save;
        EXPECT_EQ(Fact(made, "stamp"), "ok");
    }
    // A document that is not certified gets no archive.
    core.certified = false;
    made = Make(Source(), Layout({}));
    EXPECT_EQ(Fact(made, "history"), "-");
}

namespace {

// A one-page file of its own text: a MediaBox of 100 x 100 and the content.
std::string ARGTWritePage(const std::string& path, const std::string& content) {
    std::string pdf = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    auto object = [&](const std::string& body) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    };
    object("<</Type/Catalog/Pages 2 0 R>>");
    object("<</Type/Pages/Kids[3 0 R]/Count 1>>");
    object("<</Type/Page/Parent 2 0 R/MediaBox[0 0 100 100]/Contents 4 0 R/Resources<<>>>>");
    object("<</Length " + std::to_string(content.size()) + ">>\nstream\n" + content + "\nendstream");
    const size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        char line[21];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        pdf += line;
    }
    pdf += "trailer\n<</Size " + std::to_string(offsets.size() + 1) + "/Root 1 0 R>>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << pdf;
    return path;
}

}  // namespace

// A summary icon (a filled box of 16 x 12 on the icon file's first page)
// sizes the note and is its appearance, normal and down alike.
TEST_F(GrAnnotatedReportGeneratorTest, TheSummaryIconSizesTheNote) {
    if (!HaveTools()) GTEST_SKIP() << "needs qpdf and Debian's python with pikepdf";
    const std::string icon = ARGTWritePage(fDir.File("icon.pdf"), "0 0 1 rg 2 3 16 12 re f");
    const Made made = Make(Source(), Layout({{"SummaryAnnotationIconPathName", icon.c_str()},
                                             {"SummaryAnnotationIconPageIndex", "1"}}));
    ASSERT_EQ(made.status, 0);
    EXPECT_EQ(Fact(made, "note").substr(0, 44), "[10 68 26 80] popup [36 -70 326 80] | F=128 ");
    EXPECT_NE(Fact(made, "note").find("ap=yes"), std::string::npos) << Fact(made, "note");
    const std::vector<std::string> appearance = PythonArgs(
        "import sys, pikepdf\n"
        "pdf = pikepdf.open(sys.argv[1])\n"
        "a = [x for x in pdf.pages[0].Annots if x.Subtype == '/Text'][0]\n"
        "print(a.AP.N.objgen == a.AP.D.objgen, [float(v) for v in a.AP.N.BBox])\n",
        {fDir.File("report.pdf")});
    ASSERT_EQ(appearance.size(), 1u);
    EXPECT_EQ(appearance[0], "True [10.0, 68.0, 26.0, 80.0]");
}

// A viewing-only copy with "MustConvertToRGB": its CMYK colours are RGB in
// the report; without a conversion asked for, the page stays as it was.
TEST_F(GrAnnotatedReportGeneratorTest, AViewingOnlyCopyIsConvertedToRGB) {
    if (!HaveTools()) GTEST_SKIP() << "needs qpdf and Debian's python with pikepdf";
    const std::string script =
        "import sys, pikepdf\n"
        "pdf = pikepdf.open(sys.argv[1])\n"
        "ops = [str(op) for _, op in pikepdf.parse_content_stream(pdf.pages[0])]\n"
        "print(' '.join(o for o in ops if o in ('k', 'K', 'rg', 'RG', 'g', 'G', 'sc', 'scn')))\n";
    for (const bool convert : {true, false}) {
        SCOPED_TRACE(convert);
        const std::string source = ARGTWritePage(fDir.File("cmyk.pdf"), "0 1 1 0 k 10 10 50 50 re f");
        const Made made = Make(source, Layout({{"ViewingOnly", "true"}, {"MustConvertToRGB", convert ? "true" : "false"}}));
        ASSERT_EQ(made.status, 0);
        const std::vector<std::string> colours = PythonArgs(script, {fDir.File("report.pdf")});
        ASSERT_EQ(colours.size(), 1u);
        EXPECT_EQ(colours[0], convert ? "rg" : "k");
    }
}
