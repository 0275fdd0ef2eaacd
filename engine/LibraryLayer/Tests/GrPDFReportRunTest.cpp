// A PDF report of a preflight run over a corpus file, asked for as the
// library asks: the tool manager gives the tool of the layout file, the tool
// saves the report. Independent readers check the saved file: qpdf for its
// soundness, pikepdf for the catalog, the producer and the private
// dictionary; the stored database, read back, gives the items of the run.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GADocSaveParams.h"
#include "GBuffer.h"
#include "GName.h"
#include "GODocument.h"
#include "GPathName.h"
#include "GPrConfig.h"
#include "GPrInterface.h"
#include "GPrProcessInfo.h"
#include "GPrProgressCenter.h"
#include "GPrefFileModule.h"
#include "GString.h"
#include "GUnicodeEncoding.h"
#include "GflFlavorData.h"
#include "GmInterpreterTestSupport.h"
#include "GmProfileFile.h"
#include "GrCreateReportInfo.h"
#include "GrPDFReportGenerator.h"
#include "GrRDBHolder.h"
#include "GrReportDatabase.h"
#include "GrReportGeneratorLayer.h"
#include "GrReportItem.h"
#include "GrReportPrivateData.h"
#include "GrReportStartUp.h"
#include "GrReportTool.h"
#include "GrReportToolManager.h"
#include "LibraryCorpusProfile.h"
#include "LibraryTestSupport.h"
#include "OvTestSupport.h"

namespace {

// Catalog's page mode, Info's producer, the private dictionary's keys and
// the file information's paths, one per line, as pikepdf reads them.
const char* const kReportReader = R"PY(
import sys
try:
    import pikepdf
except ImportError:
    sys.exit(77)
with pikepdf.open(sys.argv[1]) as pdf:
    print('PageMode', str(pdf.Root.get('/PageMode')))
    print('Producer', str(pdf.docinfo.get('/Producer')))
    private = pdf.Root.get('/ZQRN:Palvenne')
    print('Private', ' '.join(sorted(str(k) for k in private.keys())))
    info = private.get('/FileInfo')
    if info is not None:
        print('DIPath', str(info.get('/DIPath')))
        print('RelativeDIPath', str(info.get('/RelativeDIPath')))
    print('Pages', len(pdf.pages))
)PY";

class GrPDFReportRunTest : public gmitest::InterpreterTest {
protected:
    void SetUp() override {
        gmitest::InterpreterTest::SetUp();
        GrReportGeneratorLayer::SetAlternateFontsFile(GPathName("/nonexistent/AlternateFont.rep"));
        ASSERT_TRUE(GrReportStartUp());
        GflFlavorData::SetFlavorData(new GflFlavorData(GBuffer("Ostrix Vudurudiz"), GBuffer("Second"),
                                                       GBuffer("Ostrix Vudurudiz12.0"), GBuffer("Ident"),
                                                       GBuffer("Family"), 12, 0, 0, 0, 345, 1, GString()));
        CreateConfigurationManager();
        fConfig = GetConfigurationManager()->CreateConfig();
        GetConfigurationManager()->SetActiveConfig(fConfig);
        GPrProgressCenter::CreateProgressCenter();
        // The corpus tests' profile: checks of built categories at the error
        // level.
        const std::string profilePath = File("report.qvp");
        {
            GmProfileFile file(gmtest::PathOf(profilePath), true);
            libtest::CorpusProfileSettings(*file.GetProfile());
            ASSERT_TRUE(file.WriteToFile());
        }
        ASSERT_TRUE(fConfig->SetProfileFile(gmtest::PathOf(profilePath)));
    }
    void TearDown() override {
        fDocument.reset();
        DestroyConfigurationManager();
        GflFlavorData::SetFlavorData(nullptr);
        GrReportShutDown();
        GrReportGeneratorLayer::SetAlternateFontsFile(GPathName());
        gmitest::InterpreterTest::TearDown();
    }

    // The corpus file copied to `name` under the scratch folder, opened and
    // preflighted; false when the corpus is not there.
    bool RunCorpusFile(const std::string& corpusName, const std::string& name) {
        const std::string dir = ovtest::CorpusDir();
        if (dir.empty()) return false;
        mkdir(File("in").c_str(), 0700);
        mkdir(File("out").c_str(), 0700);
        fDocumentPath = File(name);
        std::ofstream(fDocumentPath, std::ios::binary) << ovtest::ReadFileBytes(dir + "/" + corpusName);
        fDocument.reset(new GODocument(GPathName(fDocumentPath.c_str())));
        fInfo.SetDocument(fDocument.get());
        fInterface.Process(fInfo);
        return fInfo.GetReportStore() != nullptr;
    }
    std::string WriteLayout(std::initializer_list<std::pair<const char*, const char*>> chapterEntries) {
        const std::string path = File("layout.prefs");
        GPrefFileModule module(GPathName(path.c_str()), GUnicodeEncoding::Instance());
        module.Set(GBuffer("WayholdReport"), GBuffer("ReportLayoutVersion"), GString("1"));
        module.Set(GBuffer("WayholdReport"), GBuffer("ReportLayoutName"), GString("Run layout"));
        for (const auto& entry : chapterEntries)
            module.Set(GBuffer("WayholdReportVudurudizChapter"), GBuffer(entry.first), GString(entry.second));
        module.Save();
        return path;
    }
    // Asks the manager for the layout's tool and makes the report; the
    // tool's status.
    int32_t MakeReport(const std::string& layout, const std::string& output, bool fromFile) {
        GrReportToolManager& manager = GrReportToolManager::Instance();
        GString name;
        const int32_t kind = manager.KindOfLayout(GPathName(layout.c_str()), name);
        EXPECT_EQ(kind, GrReportToolManager::kPDFReport);
        EXPECT_EQ(libtest::Text(name), "Run layout");
        GrReportTool* tool = manager.GetTool(kind);
        if (!tool) return -1;
        GrCreateReportInfo request;
        request.holder = fInfo.GetReportStore();
        request.SetLayoutPath(GPathName(layout.c_str()));
        request.SetOutputPath(GPathName(output.c_str()));
        if (fromFile)
            request.SetDocumentFilePath(GPathName(fDocumentPath.c_str()));
        else
            request.SetDocumentObject(fDocument.get());
        std::unique_ptr<GODocument> report;
        int32_t status = -1;
        tool->CreateReport(report, request, status);
        EXPECT_TRUE(report);
        return status;
    }
    // What pikepdf reads of the report, one "key value" per line.
    std::vector<std::string> Read(const std::string& report) {
        const std::string python = ovtest::FindTool("/usr/bin/python3");
        if (python.empty()) return {};
        const std::string script = File("read.py");
        std::ofstream(script) << kReportReader;
        std::string output;
        if (ovtest::RunToolCapture({python, script, report}, output) != 0) return {};
        std::vector<std::string> lines;
        for (size_t at = 0; at < output.size();) {
            const size_t end = std::min(output.find('\n', at), output.size());
            lines.push_back(output.substr(at, end - at));
            at = end + 1;
        }
        return lines;
    }
    // The run's items through the library's report query: category, then
    // the text of each item.
    static std::vector<std::string> QueryItems(GrRDBHolder* holder) {
        GADoc scratch;
        scratch.Open();
        std::vector<std::string> items;
        {
            GrPDFReportGenerator generator(holder, GPathName("/query.pdf"), scratch, GPathName());
            generator.Run();
            generator.IndexCategories();
            for (int32_t category = 0; category < GrReportGenerator::kQueryCategoryCount; ++category) {
                for (int32_t n = 0; n < generator.GetCategoryItemCount(category); ++n) {
                    GString text;
                    generator.GetCategoryItem(category, n)->GetText(text);
                    items.push_back(std::to_string(category) + " " + libtest::Text(text));
                }
            }
        }
        scratch.Close();
        return items;
    }

    GPrConfig* fConfig = nullptr;
    GPrInterface fInterface;
    GPrProcessInfo fInfo;
    std::unique_ptr<GODocument> fDocument;
    std::string fDocumentPath;
};

// The report beside the document: sound, opened with its bookmarks, made by
// the product, with the database, the file information naming the document
// by its path and by its bare name, and the engine information; the stored
// database gives the run's items again.
TEST_F(GrPDFReportRunTest, AReportOfACorpusRunBesideTheDocument) {
    if (!RunCorpusFile("doc_actions.pdf", "in/doc_actions.pdf")) GTEST_SKIP() << "needs the corpus";
    const std::string layout = WriteLayout({});
    const std::string output = File("in/report.pdf");
    ASSERT_EQ(MakeReport(layout, output, false), 0);

    std::string check;
    if (ovtest::HaveTool("qpdf")) EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", output}, check), 0) << check;
    const std::vector<std::string> read = Read(output);
    if (!read.empty()) {
        const std::vector<std::string> expected = {
            "PageMode /UseOutlines",
            "Producer Ostrix Vudurudiz 12",
            "Private /FileInfo /ReportDatabase /ReportingApplication /VudurudizEngine",
            "DIPath " + fDocumentPath,
            "RelativeDIPath doc_actions.pdf",
            // The report holds its written pages, the preflight results and
            // the general file information; the template page is gone.
            "Pages 2",
        };
        EXPECT_EQ(read, expected);
    }

    const std::string extracted = File("out/extracted.rdb");
    ASSERT_TRUE(ExtractReportDatabase(GPathName(output.c_str()), GPathName(extracted.c_str()),
                                      GName("ReportDatabase")));
    GrRDBHolder loaded;
    ASSERT_TRUE(loaded.LoadMain(GPathName(extracted.c_str())));
    const std::vector<std::string> items = QueryItems(fInfo.GetReportStore());
    EXPECT_FALSE(items.empty());
    EXPECT_EQ(QueryItems(&loaded), items);
}

// A report in another folder names the document with ".." steps; one made
// from the file path has no file information.
TEST_F(GrPDFReportRunTest, AcrossFoldersAndFromAFilePath) {
    if (!RunCorpusFile("doc_actions.pdf", "in/doc_actions.pdf")) GTEST_SKIP() << "needs the corpus";
    const std::string layout = WriteLayout({});
    const std::string across = File("out/report.pdf");
    ASSERT_EQ(MakeReport(layout, across, false), 0);
    const std::string fromFile = File("out/fromfile.pdf");
    ASSERT_EQ(MakeReport(layout, fromFile, true), 0);
    const std::vector<std::string> read = Read(across);
    if (read.empty()) GTEST_SKIP() << "needs Debian's python3 with pikepdf";
    EXPECT_EQ(read.at(4), "RelativeDIPath ../in/doc_actions.pdf");
    EXPECT_EQ(Read(fromFile).at(2), "Private /ReportDatabase /ReportingApplication /VudurudizEngine");
}

// "MaxNumErrorItems" 2 in the layout keeps two errors and the notice of the
// rest.
TEST_F(GrPDFReportRunTest, TheLayoutLimitsTheErrors) {
    if (!RunCorpusFile("doc_actions.pdf", "in/doc_actions.pdf")) GTEST_SKIP() << "needs the corpus";
    const std::vector<std::string> all = QueryItems(fInfo.GetReportStore());
    int32_t errors = 0;
    for (const std::string& item : all) errors += item.rfind("0 ", 0) == 0;
    ASSERT_GT(errors, 2);
    GADoc report;
    report.Open();
    {
        GrPDFReportGenerator generator(fInfo.GetReportStore(), fDocument->GetGADoc(), report,
                                       GPathName(WriteLayout({{"MaxNumErrorItems", "2"}}).c_str()));
        generator.Run();
        generator.IndexCategories();
        ASSERT_EQ(generator.GetCategoryItemCount(GrReportGenerator::kQueryError), 3);
        EXPECT_FALSE(GrReportGenerator::IsOverflowItem(*generator.GetCategoryItem(GrReportGenerator::kQueryError, 0)));
        EXPECT_FALSE(GrReportGenerator::IsOverflowItem(*generator.GetCategoryItem(GrReportGenerator::kQueryError, 1)));
        EXPECT_TRUE(GrReportGenerator::IsOverflowItem(*generator.GetCategoryItem(GrReportGenerator::kQueryError, 2)));
    }
    report.Close();
}

// The report's document properties over a real run state what pdfinfo reads
// of the checked file: pages, version, producer, creator, title and dates.
class GrPDFReportDocumentFactsTest : public GrPDFReportRunTest, public ::testing::WithParamInterface<const char*> {
protected:
    // The text after `label` on the first line of the report text that
    // starts with it; "?" when there is none.
    static std::string RowValue(const std::string& text, const std::string& label) {
        for (size_t at = 0; at < text.size();) {
            const size_t end = std::min(text.find('\n', at), text.size());
            std::string line = text.substr(at, end - at);
            at = end + 1;
            const size_t start = line.find_first_not_of(' ');
            if (start == std::string::npos || line.compare(start, label.size(), label) != 0) continue;
            std::string value = line.substr(start + label.size());
            value.erase(0, value.find_first_not_of(' '));
            value.erase(value.find_last_not_of(' ') + 1);
            return value;
        }
        return "?";
    }
};

TEST_P(GrPDFReportDocumentFactsTest, DocumentPropertiesAgreeWithPdfinfo) {
    if (!ovtest::HaveTool("pdfinfo") || !ovtest::HaveTool("pdftotext")) GTEST_SKIP() << "needs poppler-utils";
    const std::string name = GetParam();
    if (!RunCorpusFile(name, "in/" + name)) GTEST_SKIP() << "needs the corpus";
    const std::string output = File("out/report.pdf");
    ASSERT_EQ(MakeReport(WriteLayout({}), output, false), 0);
    // pdfinfo shows the dates in the zone of its environment.
    ovtest::ScopedEnv zone("TZ", "UTC");
    std::string info;
    ASSERT_EQ(ovtest::RunToolCapture({"pdfinfo", fDocumentPath}, info), 0);
    std::string text;
    ASSERT_EQ(ovtest::RunToolCapture({"pdftotext", "-layout", output, "-"}, text), 0);
    // pdftotext lays runs of blanks out as one.
    const auto single = [](std::string value) {
        std::string out;
        for (char c : value)
            if (c != ' ' || out.empty() || out.back() != ' ') out += c;
        return out;
    };
    const auto infoValue = [&](const std::string& key) {
        const std::string value = RowValue(info, key + ":");
        return value.empty() || value == "?" ? std::string("-") : single(value);
    };
    // "Wed Dec 23 11:33:51 2020 UTC" as the report writes it in UTC:
    // "December 23, 2020 - 11:33:51".
    const auto infoDate = [&](const std::string& key) {
        const std::string value = infoValue(key);
        if (value == "-") return value;
        static const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                              "July",    "August",   "September", "October", "November", "December"};
        std::istringstream fields(value);
        std::string weekday, month, day, time, year;
        fields >> weekday >> month >> day >> time >> year;
        for (const char* full : kMonths)
            if (month.compare(0, 3, full, 3) == 0) month = full;
        return month + " " + day + ", " + year + " - " + time;
    };
    const auto reportDate = [&](const std::string& label) {
        const std::string value = RowValue(text, label);
        if (value.compare(0, 5, "UTC: ") != 0) return value;
        return value.substr(5, value.find(" [") - 5);
    };
    EXPECT_EQ(RowValue(text, "Number of pages"), infoValue("Pages"));
    EXPECT_EQ(RowValue(text, "PDF Version"), infoValue("PDF version"));
    for (const char* key : {"Producer", "Creator", "Title", "Author"})
        EXPECT_EQ(RowValue(text, key), infoValue(key)) << key;
    EXPECT_EQ(reportDate("Creation Date"), infoDate("CreationDate"));
    // A file without a modification date counts its creation as the last change.
    const std::string modified = infoDate("ModDate");
    EXPECT_EQ(reportDate("Modification Date"), modified == "-" ? infoDate("CreationDate") : modified);
}

INSTANTIATE_TEST_SUITE_P(Corpus, GrPDFReportDocumentFactsTest,
                         ::testing::Values("doc_actions.pdf", "issue2391-1.pdf", "issue8702.pdf", "vertical.pdf"));

}  // namespace
