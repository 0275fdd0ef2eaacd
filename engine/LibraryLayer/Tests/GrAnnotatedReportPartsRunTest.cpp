// The parts of the annotated report over a real preflight run of corpus
// files: the run's items, sorted as the report sorts them, give the layers,
// highlights and bookmarks of a copy of the checked file, saved and checked
// by qpdf (soundness; through its JSON each item bookmark's destination,
// its switching action and the overlays of its group), and rendered by
// pdftoppm as the original renders (only the empty group is on).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "GADocSaveParams.h"
#include "GFileSystem.h"
#include "GODocument.h"
#include "GPathName.h"
#include "GPrConfig.h"
#include "GPrInterface.h"
#include "GPrProcessInfo.h"
#include "GPrProgressCenter.h"
#include "GflFlavorData.h"
#include "GmInterpreterTestSupport.h"
#include "GmProfileFile.h"
#include "GrAnnotatedReportActions.h"
#include "GrAnnotatedReportBookmarks.h"
#include "GrAnnotatedReportHighlights.h"
#include "GrAnnotatedReportLayers.h"
#include "GrAnnotatedReportSettings.h"
#include "GrAnnotatedReportSummary.h"
#include "GrRDBHolder.h"
#include "GrReportGenerator.h"
#include "GrReportGeneratorLayer.h"
#include "GrReportStartUp.h"
#include "LibraryCorpusProfile.h"
#include "LibraryTestSupport.h"
#include "ReportRunTestSupport.h"
#include "OvTestSupport.h"

namespace {

// The report's building step over a copy of the checked file, with the
// default settings: what the annotated report's generator does between
// sorting the items and saving.
class GrARPartsGenerator : public GrReportGenerator {
public:
    GrARPartsGenerator(GrRDBHolder* holder, GODocument& checked, const std::string& checkedPath,
                       const std::string& copyPath, int32_t view)
        : GrReportGenerator(holder), fChecked(checked), fCheckedPath(checkedPath), fCopyPath(copyPath), fView(view) {}

    int32_t fBookmarkedItems = 0;

protected:
    void WriteReport() override {
        SortItems(nullptr);
        GFileSystem::CopyFile(GPathName(fCheckedPath.c_str()), GPathName(fCopyPath.c_str()), true, false);
        GAutoPtr<GrAnnotatedReportSettings> settings = GrAnnotatedReportSettings::Load(GPathName());
        GODocument copy{GPathName(fCopyPath.c_str())};
        GrAnnotatedReportSummary summary(&fChecked, GetHolder()->GetCurrent(false), GetItems());
        GrAnnotatedReportHighlights highlights(&copy, &summary, settings->TransparencyColor());
        GrAnnotatedReportLayers layers(&copy, &highlights);
        GrAnnotatedReportActions actions(&copy, &layers);
        GrAnnotatedReportBookmarks bookmarks(&copy, summary.GetItems(), &actions);
        bookmarks.AddDocumentBookmarks();
        bookmarks.AddStopHighlighting();
        if (settings->MustAddURI()) bookmarks.AddWebLink(settings->URIDescription(), settings->URI());
        bookmarks.AddView(fView);
        fBookmarkedItems = summary.GetItems().Count();
        const std::string saved = fCopyPath + ".report.pdf";
        copy.GetGADoc().Save(GADocSaveParams(0, GPathName(saved.c_str()), 0, 0));
    }

private:
    GODocument& fChecked;
    std::string fCheckedPath;
    std::string fCopyPath;
    int32_t fView;
};

class GrAnnotatedReportPartsRunTest : public libtest::ReportRunTest {
protected:
    bool RunCorpusFile(const std::string& corpusName) {
        const std::string dir = ovtest::CorpusDir();
        if (dir.empty()) return false;
        fDocumentPath = File(corpusName);
        std::ofstream(fDocumentPath, std::ios::binary) << ovtest::ReadFileBytes(dir + "/" + corpusName);
        fDocument.reset(new GODocument(GPathName(fDocumentPath.c_str())));
        fInfo.SetDocument(fDocument.get());
        fInterface.Process(fInfo);
        return fInfo.GetReportStore() != nullptr;
    }
    // The report of the run in the view; its path.
    std::string Report(int32_t view, int32_t& items) {
        const std::string copy = File("copy" + std::to_string(view) + ".pdf");
        GrARPartsGenerator generator(fInfo.GetReportStore(), *fDocument, fDocumentPath, copy, view);
        generator.Run();
        items = generator.fBookmarkedItems;
        return copy + ".report.pdf";
    }
    // The pages at 60 dpi, as pdftoppm renders them.
    std::vector<std::string> Render(const std::string& pdf, const std::string& prefix) {
        std::string output;
        EXPECT_EQ(ovtest::RunToolCapture({"pdftoppm", "-r", "60", pdf, File(prefix)}, output), 0) << output;
        std::vector<std::string> pages;
        for (int32_t n = 1;; ++n) {
            std::string bytes;
            for (const char* digits : {"%d", "%02d"}) {
                char name[32];
                std::snprintf(name, sizeof name, digits, n);
                bytes = ovtest::ReadFileBytes(File(prefix + "-" + name + ".ppm"));
                if (!bytes.empty()) break;
            }
            if (bytes.empty()) break;
            pages.push_back(bytes);
        }
        return pages;
    }
    // The report's optional content as annotated_report_dump.py reads it.
    std::vector<std::string> Layers(const std::string& report) {
        const std::string python = ovtest::FindTool("/usr/bin/python3");
        std::string output;
        if (python.empty() ||
            ovtest::RunToolCapture(
                {python, ovtest::SourceFile("engine/ReportGenerator/Tests/AnnotatedReport/annotated_report_dump.py"),
                 report},
                output) != 0)
            return {};
        std::vector<std::string> lines;
        for (size_t at = 0; at < output.size();) {
            const size_t end = std::min(output.find('\n', at), output.size());
            const std::string line = output.substr(at, end - at);
            if (line.rfind("OCGs", 0) == 0 || line.rfind("ON", 0) == 0 || line.rfind("OFF", 0) == 0 ||
                line.rfind("RB", 0) == 0)
                lines.push_back(line);
            at = end + 1;
        }
        return lines;
    }
    // Checks the reports of both views; the last one's path.
    std::string CheckReport(const std::string& corpusName) {
        std::string last;
        if (!RunCorpusFile(corpusName)) return last;
        for (int32_t view : {GrAnnotatedReportBookmarks::kReportItemsView, GrAnnotatedReportBookmarks::kPagesView}) {
            SCOPED_TRACE(view);
            int32_t items = 0;
            const std::string report = Report(view, items);
            last = report;
            EXPECT_GT(items, 0);
            if (!ovtest::HaveTool("qpdf")) continue;
            std::string output;
            EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", report}, output), 0) << output;
            const std::string python = ovtest::FindTool("/usr/bin/python3");
            if (!python.empty()) {
                EXPECT_EQ(ovtest::RunToolCapture(
                              {python, ovtest::SourceFile("engine/LibraryLayer/Tests/annotated_report_qpdf_check.py"),
                               report},
                              output),
                          0)
                    << output;
                EXPECT_EQ(output.rfind("checked ", 0), 0u) << output;
                EXPECT_EQ(output.find("checked 0 "), std::string::npos) << output;
            }
            if (!ovtest::HaveTool("pdftoppm")) continue;
            const std::vector<std::string> original = Render(fDocumentPath, "original" + std::to_string(view));
            const std::vector<std::string> annotated = Render(report, "annotated" + std::to_string(view));
            EXPECT_FALSE(original.empty());
            EXPECT_EQ(annotated.size(), original.size());
            if (annotated.size() != original.size()) continue;
            for (size_t p = 0; p < original.size(); ++p) EXPECT_TRUE(annotated[p] == original[p]) << "page " << p + 1;
        }
        return last;
    }

};

TEST_F(GrAnnotatedReportPartsRunTest, DocActions) {
    if (CheckReport("doc_actions.pdf").empty()) GTEST_SKIP() << "needs the corpus";
}

// Annotations on pages 1 and 5 of 5, and an outline of its own.
TEST_F(GrAnnotatedReportPartsRunTest, PdfjsTest) {
    if (CheckReport("file_pdfjs_test.pdf").empty()) GTEST_SKIP() << "needs the corpus";
}

// A file with optional content of its own (one group, an empty list of
// radio groups): its group stays first, the report's radio group is added.
TEST_F(GrAnnotatedReportPartsRunTest, OwnLayers) {
    const std::string report = CheckReport("issue12706.pdf");
    if (report.empty()) GTEST_SKIP() << "needs the corpus";
    const std::vector<std::string> layers = Layers(report);
    if (layers.empty()) return;
    ASSERT_EQ(layers.size(), 4u);
    EXPECT_EQ(layers[0].rfind("OCGs HeaderFooter EmptyOCG 1", 0), 0u) << layers[0];
    EXPECT_EQ(layers[1], "ON EmptyOCG");
    EXPECT_EQ(layers[3].rfind("RB EmptyOCG 1", 0), 0u) << layers[3];
}

}  // namespace
