// A PDF report of a preflight run over a corpus file, asked for as the
// library asks: the tool manager gives the tool of the layout file, the tool
// saves the report. Independent readers check the saved file: qpdf for its
// soundness, pikepdf for the catalog, the producer and the private
// dictionary; the stored database, read back, gives the items of the run.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "GADict.h"
#include "GADocSaveParams.h"
#include "GAFilter.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GName.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GPathName.h"
#include "GDCException.h"
#include "GFileSystem.h"
#include "GPrConfig.h"
#include "GPrCreateReportDocumentV2.h"
#include "GPrInterface.h"
#include "GPrProcessInfo.h"
#include "GPrProgressCenter.h"
#include "GPrefFileModule.h"
#include "GRectBase.h"
#include "GrAnnotatedReportTool.h"
#include "GString.h"
#include "GTable.h"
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
#include "ReportRunTestSupport.h"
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

class GrPDFReportRunTest : public libtest::ReportRunTest {
protected:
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
    if (ovtest::HaveTool("qpdf")) {
        EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", output}, check), 0) << check;
    }
    const std::vector<std::string> read = Read(output);
    if (!read.empty()) {
        const std::vector<std::string> expected = {
            "PageMode /UseOutlines",
            "Producer Ostrix Vudurudiz 12.0",
            "Private /FileInfo /ReportDatabase /ReportingApplication /VudurudizEngine",
            "DIPath " + fDocumentPath,
            "RelativeDIPath doc_actions.pdf",
            // The report holds its written pages: the preflight results, the
            // general file information and the chapters of the run's
            // information (page boxes, fonts, images, OPI, colours, output
            // intents); the template page is gone.
            "Pages 8",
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

// The library's report request: the request's template, else the
// configuration's; the certify client's kind is refused, an unknown kind
// does nothing, a template that is no layout writes nothing.
TEST_F(GrPDFReportRunTest, TheLibraryWritesTheReportARequestAsksFor) {
    if (!RunCorpusFile("doc_actions.pdf", "in/doc_actions.pdf")) GTEST_SKIP() << "needs the corpus";
    const std::string layout = WriteLayout({});
    const std::string notALayout = File("layout.txt");
    std::ofstream(notALayout) << "no layout";
    struct Case {
        const char* name;
        int32_t kind;
        std::string templatePath;
        bool configured;
        int32_t code;  // 0: written; -1: nothing done
    };
    const Case cases[] = {
        {"own.pdf", 0, layout, false, 0},
        {"configured.pdf", 0, "", true, 0},
        {"client.pdf", 1, layout, false, 9999},
        {"unknown.pdf", 7, layout, false, -1},
        {"nolayout.pdf", 0, notALayout, false, 3402},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fConfig->SetReportTemplate(c.configured ? GPathName(layout.c_str()) : GPathName());
        const std::string output = File(std::string("out/") + c.name);
        GPrCreateReportDocumentV2 request;
        request.SetReportKind(c.kind);
        request.SetReportStore(fInfo.GetReportStore());
        request.SetDocument(fDocument.get());
        request.SetOutputPath(GPathName(output.c_str()));
        if (!c.templatePath.empty()) request.SetTemplatePath(GPathName(c.templatePath.c_str()));
        int32_t code = 0;
        try {
            fInterface.CreateReportDocument(request);
        } catch (const GDCException& e) {
            code = e.GetCode();
        }
        const bool written = GFileSystem::FileExistsNoThrow(GPathName(output.c_str()));
        EXPECT_EQ(code, c.code < 0 ? 0 : c.code);
        EXPECT_EQ(written, c.code == 0);
        if (written && ovtest::HaveTool("qpdf")) {
            std::string check;
            EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", output}, check), 0) << check;
        }
    }
    fConfig->SetReportTemplate(GPathName());
}

// An annotated report's layout: the library installs its password
// providers in the annotated report tool and makes the report of a
// document without unsaved changes (the first option the skip flag: the
// file and one update); a document changed since it was saved is refused
// with 2220 and nothing is written.
TEST_F(GrPDFReportRunTest, TheLibraryMakesAnAnnotatedReportOfASavedDocumentOnly) {
    if (!RunCorpusFile("doc_actions.pdf", "in/doc_actions.pdf")) GTEST_SKIP() << "needs the corpus";
    const std::string layout = File("annotated.prefs");
    {
        GPrefFileModule module(GPathName(layout.c_str()), GUnicodeEncoding::Instance());
        module.Set(GBuffer("WayholdReport"), GBuffer("ReportLayoutVersion"), GString("2"));
        module.Set(GBuffer("WayholdReport"), GBuffer("ReportLayoutType"), GString("AnnotatedReport"));
        module.Save();
    }
    struct Cancels : GrTextProvider {
        bool Provide(GBuffer&) override { return false; }
    } report, open;
    fInterface.SetReportPasswordProviders(&report, &open);
    const std::string output = File("out/annotated.pdf");
    GPrCreateReportDocumentV2 request;
    request.SetReportStore(fInfo.GetReportStore());
    request.SetDocument(fDocument.get());
    request.SetOutputPath(GPathName(output.c_str()));
    request.SetTemplatePath(GPathName(layout.c_str()));
    request.SetOption1(1);
    ASSERT_FALSE(fDocument->IsModified());
    fInterface.CreateReportDocument(request);
    auto* tool = dynamic_cast<GrAnnotatedReportTool*>(
        GrReportToolManager::Instance().GetTool(GrReportToolManager::kAnnotatedReport));
    ASSERT_TRUE(tool);
    EXPECT_EQ(tool->GetReportPasswordProvider(), &report);
    EXPECT_EQ(tool->GetOpenPasswordProvider(), &open);
    const std::string written = ovtest::ReadFileBytes(output);
    const std::string source = ovtest::ReadFileBytes(fDocumentPath);
    EXPECT_GT(written.size(), source.size());
    EXPECT_EQ(written.compare(0, source.size(), source), 0) << "the file and one update";

    unlink(output.c_str());
    fDocument->SetInfoText(GName("Title"), GString("Changed"));
    ASSERT_TRUE(fDocument->IsModified());
    int32_t code = 0;
    try {
        fInterface.CreateReportDocument(request);
    } catch (const GDCException& e) {
        code = e.GetCode();
    }
    EXPECT_EQ(code, 2220);
    EXPECT_FALSE(GFileSystem::FileExistsNoThrow(GPathName(output.c_str())));
    fInterface.SetReportPasswordProviders(nullptr, nullptr);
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
    // A file without a modification date shows none, as pdfinfo does.
    EXPECT_EQ(reportDate("Modification Date"), infoDate("ModDate"));
}

INSTANTIATE_TEST_SUITE_P(Corpus, GrPDFReportDocumentFactsTest,
                         ::testing::Values("doc_actions.pdf", "issue2391-1.pdf", "issue8702.pdf", "vertical.pdf"));

// A run with the font and image information on: the report's font and image
// rows state what pdffonts and pdfimages -list read of the checked file.
class GrPDFReportObjectFactsTest : public GrPDFReportDocumentFactsTest {
protected:
    void SetUp() override {
        GrPDFReportDocumentFactsTest::SetUp();
        const std::string profilePath = File("objects.qvp");
        {
            GmProfileFile file(gmtest::PathOf(profilePath), true);
            libtest::CorpusProfileSettings(*file.GetProfile());
            // Fonts and images among the information of the report.
            file.GetProfile()->SetSettingText(2002, GString(1));
            file.GetProfile()->SetSettingText(2003, GString(1));
            ASSERT_TRUE(file.WriteToFile());
        }
        ASSERT_TRUE(fConfig->SetProfileFile(gmtest::PathOf(profilePath)));
    }
    // A layout whose icon file has the object-link icon: rows link to their
    // objects.
    std::string IconLayout() {
        const std::string icons = File("icons.pdf");
        {
            GODocument made(true);
            made.InsertNewPage(0, GRectBase<double>(0, 0, 8, 8));
            GADoc doc = made.GetGADoc();
            made.GetPage(0)->GetDict().Put(GName("Contents"), GAStream(doc, GADict(doc, kGADirect), GBuffer("0 0 8 8 re f"),
                                                                       GTable<GAFilter>(), kGAIndirect));
            doc.Save(GADocSaveParams(0, GPathName(icons.c_str()), 0, 0));
        }
        const std::string path = WriteLayout({});
        GPrefFileModule module(GPathName(path.c_str()), GUnicodeEncoding::Instance());
        module.Set(GBuffer("WayholdReportPDFTemplates"), GBuffer("IconTemplatesPath"), GString(icons.c_str()));
        module.Set(GBuffer("WayholdReportPDFTemplates"), GBuffer("ObjectLinkIconPage"), GString("1"));
        module.Save();
        return path;
    }
};

TEST_P(GrPDFReportObjectFactsTest, FontAndImageRowsAgreeWithPdffontsAndPdfimages) {
    for (const char* tool : {"pdffonts", "pdfimages", "pdftotext", "qpdf"})
        if (!ovtest::HaveTool(tool)) GTEST_SKIP() << "needs poppler-utils and qpdf";
    const std::string name = GetParam();
    if (!RunCorpusFile(name, "in/" + name)) GTEST_SKIP() << "needs the corpus";
    const std::string output = File("out/report.pdf");
    ASSERT_EQ(MakeReport(IconLayout(), output, false), 0);
    std::string text, fonts, images, json;
    ASSERT_EQ(ovtest::RunToolCapture({"pdftotext", "-layout", output, "-"}, text), 0);
    ASSERT_EQ(ovtest::RunToolCapture({"pdffonts", fDocumentPath}, fonts), 0);
    ASSERT_EQ(ovtest::RunToolCapture({"pdfimages", "-list", fDocumentPath}, images), 0);
    ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--json", output}, json), 0);
    std::string check;
    EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", output}, check), 0) << check;
    const auto lines = [](const std::string& all) {
        std::vector<std::string> out;
        std::istringstream in(all);
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    };
    // The cells of a layout line: runs of two blanks or more part them.
    const auto cells = [](const std::string& line) {
        std::vector<std::string> out;
        std::string cell;
        size_t blanks = 0;
        for (char c : line + "  ") {
            if (c == ' ') {
                ++blanks;
                continue;
            }
            if (blanks >= 2 && !cell.empty()) out.push_back(cell), cell.clear();
            if (blanks == 1 && !cell.empty()) cell += ' ';
            blanks = 0;
            cell += c;
        }
        if (!cell.empty()) out.push_back(cell);
        return out;
    };
    // The report's rows: a font row has its name (possibly none), type,
    // embedding, subset and encoding; an image row its pixel size, its
    // resolution, bits per channel and page.
    std::vector<std::vector<std::string>> fontRows;
    std::vector<std::string> imageRows;
    std::vector<std::pair<double, double>> imageResolutions;
    int32_t chapter = 0;
    const std::regex imageRow(R"((\d+)x(\d+) +([\d.]+)x([\d.]+) +(\d+) +(\d+) )");
    for (const std::string& line : lines(text)) {
        if (line.find("Font Information") != std::string::npos) chapter = 1;
        else if (line.find("Image Information") != std::string::npos) chapter = 2;
        else if (line.find("OPI Information") != std::string::npos) chapter = 0;
        std::vector<std::string> row = cells(line);
        if (chapter == 1 && (row.size() == 5 || row.size() == 4) && (row.back() != "Encoding")) {
            if (row.size() == 4) row.insert(row.begin(), std::string());
            if (row[3] == "yes" || row[3] == "no") fontRows.push_back(row);
        }
        std::smatch m;
        if (chapter == 2 && std::regex_search(line, m, imageRow)) {
            imageRows.push_back(m[1].str() + "x" + m[2].str() + " bpc " + m[5].str() + " page " + m[6].str());
            imageResolutions.emplace_back(std::stod(m[3].str()), std::stod(m[4].str()));
        }
    }
    // Every font pdffonts lists has a row with its name (without the subset
    // tag), its embedding and its subset flag.
    int32_t listed = 0;
    for (const std::string& line : lines(fonts)) {
        std::istringstream fields(line);
        std::vector<std::string> words;
        for (std::string w; fields >> w;) words.push_back(w);
        if (words.size() < 7 || words[0] == "name" || words[0][0] == '-') continue;
        const size_t n = words.size();
        const std::string embedded = words[n - 5], subset = words[n - 4];
        if ((embedded != "yes" && embedded != "no") || (subset != "yes" && subset != "no")) continue;
        ++listed;
        std::string font = words[0] == "[none]" ? std::string() : words[0];
        if (font.size() > 7 && font[6] == '+') font = font.substr(7);
        bool found = false;
        for (const auto& row : fontRows)
            found = found || (row[0] == font && (row[2] == "-") == (embedded == "no") && row[3] == subset);
        EXPECT_TRUE(found) << line << "\n" << text;
    }
    EXPECT_GT(listed, 0);
    // The images pdfimages lists (soft masks aside) are the image rows: the
    // same pixel sizes, bits and pages, resolutions within a dot of pdfimages'
    // whole numbers.
    std::vector<std::string> expected;
    std::vector<std::pair<double, double>> resolutions;
    for (const std::string& line : lines(images)) {
        std::istringstream fields(line);
        std::vector<std::string> w;
        for (std::string word; fields >> word;) w.push_back(word);
        if (w.size() < 14 || w[2] != "image") continue;
        expected.push_back(w[3] + "x" + w[4] + " bpc " + w[7] + " page " + w[0]);
        resolutions.emplace_back(std::stod(w[12]), std::stod(w[13]));
    }
    std::vector<std::string> sortedRows = imageRows, sortedExpected = expected;
    std::sort(sortedRows.begin(), sortedRows.end());
    std::sort(sortedExpected.begin(), sortedExpected.end());
    EXPECT_EQ(sortedRows, sortedExpected) << text;
    for (size_t i = 0; i < expected.size(); ++i) {
        bool near = false;
        for (size_t j = 0; j < imageRows.size(); ++j)
            near = near || (imageRows[j] == expected[i] && std::abs(imageResolutions[j].first - resolutions[i].first) <= 1 &&
                            std::abs(imageResolutions[j].second - resolutions[i].second) <= 1);
        EXPECT_TRUE(near) << expected[i] << " at " << resolutions[i].first << "x" << resolutions[i].second;
    }
    // Each row links to its object in the checked file.
    size_t links = 0;
    for (size_t at = json.find("\"/GoToR\""); at != std::string::npos; at = json.find("\"/GoToR\"", at + 1)) ++links;
    EXPECT_GE(links, fontRows.size() + imageRows.size());
}

INSTANTIATE_TEST_SUITE_P(Corpus, GrPDFReportObjectFactsTest,
                         ::testing::Values("issue6413.pdf", "issue7406.pdf", "issue6099.pdf", "issue12706.pdf",
                                           "issue9713.pdf", "160F-2019.pdf", "issue9972-2.pdf", "issue1350.pdf",
                                           "issue840.pdf", "pdfjs_wikipedia.pdf"));

}  // namespace
