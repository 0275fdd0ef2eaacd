// Compliance runs over real files: a version key stays only on a document
// that every check of its run passed, a silent check still fails the run,
// and a run for a standard this program does not know leaves the keys as
// they were. exiftool, qpdf and Ghostscript's PDF/X output are the oracles.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADocSaveParams.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAStream.h"
#include "GAString.h"
#include "GException.h"
#include "GName.h"
#include "GODocument.h"
#include "GOPDFXSupport.h"
#include "GOPage.h"
#include "GOVActor.h"
#include "GOVDeclaredVisitor.h"
#include "GOVChangePDFXVersionKey.h"
#include "GOVDocumentSecurity.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GOVScope.h"
#include "GOVSelectOperator.h"
#include "GOVTable.h"
#include "GPathName.h"
#include "GmComplianceBuilders.h"
#include "GmInterpreterTestSupport.h"
#include "GmProfileVisitorBuilder.h"
#include "GmVisitorList.h"
#include "GrRecordConfiguration.h"
#include "GrRecordConstants.h"
#include "GrRecordContext.h"
#include "GrRecordedTestSupport.h"
#include "GrReportDatabase.h"
#include "GrValueNumber.h"
#include "OvTestSupport.h"

namespace {

using gmitest::Settings;

class GmComplianceRunTest : public gmitest::InterpreterTest {
protected:
    static std::set<int32_t> RunTable(GOVTable& table, GODocument& document) {
        return gmitest::RunRecorded(table, document);
    }

    std::set<int32_t> RunProfile(const Settings& settings, GODocument& document) {
        GOVTable table;
        GmProfileVisitorBuilder(table, &Profile(settings));
        return RunTable(table, document);
    }

    static std::unique_ptr<GODocument> Open(const std::string& file) {
        try {
            return std::unique_ptr<GODocument>(new GODocument(GPathName(file.c_str())));
        } catch (const GException&) {
            return nullptr;
        }
    }

    std::string Save(GODocument& document, const std::string& name) {
        const std::string saved = File(name);
        document.Save(GADocSaveParams(0, GPathName(saved.c_str()), 0, 0));
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0) << saved;
        return saved;
    }

    // A PDF/X-3:2002 file written by Ghostscript from a corpus page; empty
    // without the tools.
    std::string GhostscriptPDFX() {
        if (ovtest::CorpusDir().empty() || !ovtest::HaveTool("gs") || !ovtest::HaveTool("qpdf")) return "";
        const std::string definitions = File("pdfx-def.ps");
        // Ghostscript's PDF/X definitions, without the ICC profile they name.
        const std::string make = "for f in /usr/share/ghostscript/*/lib/PDFX_def.ps; do sed '/^\\/ICCProfile /d' \"$f\" > '" +
                                 definitions + "'; exit 0; done; exit 1";
        if (ovtest::RunTool({"sh", "-c", make}) != 0) return "";
        const std::string out = File("gs-pdfx.pdf");
        if (ovtest::RunTool({"gs", "-q", "-dPDFX", "-dNOPAUSE", "-dBATCH", "-sDEVICE=pdfwrite",
                             "-sColorConversionStrategy=CMYK", "-sOutputFile=" + out, definitions,
                             ovtest::CorpusDir() + "/blendmode.pdf"}) != 0)
            return "";
        return out;
    }

    static std::string PDFXKeyOf(const std::string& file) {
        std::string json;
        if (ovtest::RunToolCapture({"qpdf", "--json", file}, json) != 0) return "?";
        const size_t at = json.find("\"/GTS_PDFXVersion\": \"");
        if (at == std::string::npos) return "";
        size_t start = at + 21;
        // Newer qpdf marks text strings.
        if (json.compare(start, 2, "u:") == 0) start += 2;
        return json.substr(start, json.find('"', start) - start);
    }

    // A printed annotation of the subtype over 10 10 60 30.
    static GADict NewAnnotation(const GADoc& doc, const char* subtype) {
        GADict annotation(doc, kGAIndirect);
        annotation.Put(GName("Type"), GAName(doc, GBuffer("Annot"), kGADirect));
        annotation.Put(GName("Subtype"), GAName(doc, GBuffer(subtype), kGADirect));
        GAArray rect(doc, kGADirect);
        for (int32_t v : {10, 10, 60, 30}) rect.Append(GANumber(doc, v, kGADirect));
        annotation.Put(GName("Rect"), rect);
        annotation.Put(GName("F"), GANumber(doc, 4, kGADirect));
        return annotation;
    }

    // Makes the annotation the first page's only one.
    static void SetOnlyAnnotation(GODocument& document, const GADict& annotation) {
        GAArray annots(document.GetGADoc(), kGADirect);
        annots.Append(annotation);
        document.GetPage(0)->GetDict().Put(GName("Annots"), annots);
        document.Reset(false);
    }

    static std::string PDFAIdentification(const std::string& file) {
        std::string output;
        if (ovtest::RunToolCapture({"exiftool", "-XMP-pdfaid:all", file}, output) != 0) return "?";
        return govdoctest::ToolLine(output, "Part") + govdoctest::ToolLine(output, "Conformance");
    }
};

// A hand-built chain: one check and the final version-key fix share a
// flag. A passing check leaves Ghostscript's key; a failing one removes it,
// also when it records nothing (report level 1).
TEST_F(GmComplianceRunTest, TheKeyStaysOnlyWhenTheLinkedChecksPass) {
    const std::string pdfx = GhostscriptPDFX();
    if (pdfx.empty()) GTEST_SKIP() << "needs the corpus, gs and qpdf";
    ASSERT_EQ(PDFXKeyOf(pdfx), "PDF/X-3:2002");
    const struct {
        bool mustBeUnencrypted;  // true passes on this file
        int32_t level;
        const char* key;
    } rows[] = {{true, 2, "PDF/X-3:2002"}, {true, 1, "PDF/X-3:2002"}, {false, 2, ""}, {false, 1, ""}};
    int32_t n = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(n);
        std::unique_ptr<GODocument> document = Open(pdfx);
        ASSERT_TRUE(document);
        GOPDFXSupport::GOPartialPDFXCheck cell;
        cell.LinkNew();
        auto* check = new GOVCheckDocEncryption(0, GString(), row.mustBeUnencrypted);
        check->SetLevel(row.level);
        check->Link(cell);
        auto* fix = new GOVChangePDFXVersionKey(1);
        fix->Link(cell);
        GOVTable table;
        table.Append(new GOVSelectOperator(GOVSelectOperator::kSelectAll));
        table.Append(check);
        table.Append(new GOVSelectOperator(GOVSelectOperator::kSelectAll));
        table.Append(fix);
        const std::set<int32_t> hits = RunTable(table, *document);
        EXPECT_EQ(cell.HasFailed(), !row.mustBeUnencrypted);
        // Only a check that logs records its hit.
        EXPECT_EQ(hits.count(2089) != 0, !row.mustBeUnencrypted && row.level != 1);
        EXPECT_EQ(PDFXKeyOf(Save(*document, "chain" + std::to_string(n++) + ".pdf")), row.key);
    }
}

// Whole compliance runs with fixes allowed: the file (identified as
// PDF/A-4F) fails checks that run and ends without its identification; its
// object streams (no PDF/A-1) are reported only when no fix removes them
// first;
// a silent run ends the same way. A level or code outside the tables
// leaves the keys as they were.
TEST_F(GmComplianceRunTest, FailingRunsEndWithoutTheKey) {
    if (ovtest::CorpusDir().empty() || !ovtest::HaveTool("exiftool") || !ovtest::HaveTool("qpdf"))
        GTEST_SKIP() << "needs the corpus, exiftool and qpdf";
    const std::string source = ovtest::CorpusDir() + "/bug1997343.pdf";
    ASSERT_EQ(PDFAIdentification(source), "4F");
    const struct {
        Settings settings;
        const char* identification;
        bool streamsReported;
    } rows[] = {
        {{{1035, "1"}, {40200, "1"}, {40202, "1"}, {40203, "1"}, {2001, "1"}}, "", false},
        {{{1035, "1"}, {40200, "1"}, {40202, "1"}, {40203, "1"}, {40201, "2"}}, "", false},
        {{{1035, "1"}, {40200, "1"}, {40202, "7"}, {40203, "1"}}, "4F", false},
        // Fixes not allowed: the checks only.
        {{{1035, "1"}, {40200, "1"}, {40202, "1"}, {40203, "1"}, {2000, "1"}}, "4F", true},
    };
    int32_t n = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(n);
        std::unique_ptr<GODocument> document = Open(source);
        ASSERT_TRUE(document);
        const std::set<int32_t> hits = RunProfile(row.settings, *document);
        EXPECT_EQ(hits.count(3242) != 0, row.streamsReported);
        EXPECT_EQ(PDFAIdentification(Save(*document, "pdfa" + std::to_string(n++) + ".pdf")), row.identification);
    }
    const std::string pdfx = GhostscriptPDFX();
    if (pdfx.empty()) return;
    const struct {
        Settings settings;
        const char* key;
    } pdfxRows[] = {
        {{{1028, "1"}, {37000, "1"}, {39000, "1"}, {37200, "1"}}, ""},
        {{{1028, "1"}, {37000, "1"}, {39000, "1"}, {37200, "1"}, {37100, "2"}}, ""},
        {{{1028, "1"}, {37000, "1"}, {39000, "9"}, {37200, "1"}}, "PDF/X-3:2002"},
    };
    for (const auto& row : pdfxRows) {
        SCOPED_TRACE(n);
        std::unique_ptr<GODocument> document = Open(pdfx);
        ASSERT_TRUE(document);
        RunProfile(row.settings, *document);
        EXPECT_EQ(PDFXKeyOf(Save(*document, "pdfx" + std::to_string(n++) + ".pdf")), row.key);
    }
}

// A PDF/A run with fixes allowed writes the stored profile as the output
// intent's profile (qpdf shows its bytes) and leaves no temporary file.
TEST_F(GmComplianceRunTest, OutputIntentFixWritesTheStoredProfile) {
    const std::string cmyk = "/usr/share/color/icc/ghostscript/default_cmyk.icc";
    if (ovtest::CorpusDir().empty() || !ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs the corpus and qpdf";
    std::ifstream in(cmyk, std::ios::binary);
    const std::string profileBytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (profileBytes.empty()) GTEST_SKIP() << "needs ghostscript's CMYK profile";
    GmProfile& profile = Profile({{1035, "1"}, {40200, "1"}, {40202, "1"}, {40203, "1"}, {2001, "1"}, {40204, "1"},
                                  {40205, "CMYK"}, {40207, "CGATS TR 001"}, {40208, "http://www.color.org"},
                                  {40209, "SWOP"}});
    gmitest::AttachData(profile, 40205, profileBytes);
    GOVTable table;
    GmProfileVisitorBuilder(table, &profile);
    std::unique_ptr<GODocument> document = Open(ovtest::CorpusDir() + "/160F-2019.pdf");
    ASSERT_TRUE(document);
    RunTable(table, *document);
    const std::string saved = Save(*document, "intent.pdf");

    std::string json;
    ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--json", "--json-key=qpdf", saved}, json), 0);
    const std::string key = "\"/DestOutputProfile\": \"";
    const size_t at = json.find(key);
    ASSERT_NE(at, std::string::npos);
    const size_t start = at + key.size();
    const std::string reference = json.substr(start, json.find(' ', start) - start);
    std::string bytes;
    ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--show-object=" + reference, "--filtered-stream-data", saved}, bytes), 0);
    EXPECT_TRUE(bytes == profileBytes) << bytes.size();
    EXPECT_NE(json.find("CGATS TR 001"), std::string::npos);
    EXPECT_TRUE(TempFiles("pdfaProfile_").empty());
}

// The report contexts of the configurations that recorded something, by
// the identity of their action.
std::map<int32_t, std::set<int32_t>> GmComplianceContexts(GrReportDatabase& database) {
    std::map<int32_t, std::set<int32_t>> contexts;
    GTable<GrRecordConfiguration*> configurations;
    database.CollectConfigurations(configurations);
    for (int32_t i = 0; i < configurations.Count(); ++i) {
        GrRecordConfiguration* configuration = configurations[i];
        if (!configuration->GetConstants() || !configuration->GetContext() ||
            grtest::RecordsOf(database, configuration).empty())
            continue;
        const auto* action = dynamic_cast<const GrValueNumber*>(configuration->GetConstants()->Get(GName("ActionID")));
        if (action)
            contexts[static_cast<int32_t>(action->GetValue())].insert(configuration->GetContext()->GetExtensionID());
    }
    return contexts;
}

// How many records the actions of the identity made.
int32_t GmComplianceRecordCount(GrReportDatabase& database, int32_t identity) {
    int32_t count = 0;
    GTable<GrRecordConfiguration*> configurations;
    database.CollectConfigurations(configurations);
    for (int32_t i = 0; i < configurations.Count(); ++i) {
        GrRecordConfiguration* configuration = configurations[i];
        if (!configuration->GetConstants()) continue;
        const auto* action = dynamic_cast<const GrValueNumber*>(configuration->GetConstants()->Get(GName("ActionID")));
        if (action && static_cast<int32_t>(action->GetValue()) == identity)
            count += static_cast<int32_t>(grtest::RecordsOf(database, configuration).size());
    }
    return count;
}

// The PDF/A-1b and PDF/X-1a runs, checks only, over pages with and without
// a page scaling factor: the scaling check reports each page that has one
// and never the document itself, so a file without /UserUnit passes it.
TEST_F(GmComplianceRunTest, ScalingFactorCheckReportsPagesOnly) {
    const Settings runs[] = {{{1035, "1"}, {40200, "1"}, {40202, "1"}, {2000, "1"}},
                             {{1028, "1"}, {37000, "1"}, {39000, "1"}, {2000, "1"}}};
    const struct {
        std::vector<std::string> pages;  // what each page holds besides its type, parent and box
        int32_t hits;
    } rows[] = {{{""}, 0}, {{"/UserUnit 2"}, 1}, {{"", "/UserUnit 2", ""}, 1}, {{"/UserUnit 3", "/UserUnit 2"}, 2}};
    int32_t n = 0;
    for (const Settings& settings : runs) {
        for (const auto& row : rows) {
            SCOPED_TRACE(n);
            std::string kids;
            std::vector<std::string> bodies = {"<< /Type /Catalog /Pages 2 0 R >>", ""};
            for (const std::string& page : row.pages) {
                kids += std::to_string(bodies.size() + 1) + " 0 R ";
                bodies.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] " + page + " >>");
            }
            bodies[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(row.pages.size()) + " >>";
            const std::string path = File("scaling" + std::to_string(n++) + ".pdf");
            govfixture::WriteFile(path, govfixture::PdfOfObjects(bodies));
            std::unique_ptr<GODocument> document = Open(path);
            ASSERT_TRUE(document);
            GOVTable table;
            GmProfileVisitorBuilder(table, &Profile(settings));
            int32_t built = 0;
            for (int32_t i = 0; i < table.Count(); ++i)
                if (table.GetVisitors()[i]->GetIdentityCode() == 3306) ++built;
            ASSERT_EQ(built, 1);
            GrReportDatabase database;
            {
                GrReportDatabaseScope current(&database);
                GOVDefaultActor actor;
                actor.Run(document.get(), table, GOVScope(GOVScope::kEveryPage));
            }
            EXPECT_EQ(GmComplianceRecordCount(database, 3306), row.hits);
        }
    }
}

// How many actions ("/S" entries) qpdf sees in the file.
int32_t GmComplianceActionCount(const std::string& file) {
    std::string json;
    if (ovtest::RunToolCapture({"qpdf", "--json", file}, json) != 0) return -1;
    int32_t count = 0;
    for (size_t at = json.find("\"/S\": \"/"); at != std::string::npos; at = json.find("\"/S\": \"/", at + 1)) {
        const std::string kind = json.substr(at + 8, json.find('"', at + 8) - at - 8);
        if (kind == "JavaScript" || kind == "URI" || kind == "GoTo" || kind == "Named" || kind == "Launch" ||
            kind == "SubmitForm" || kind == "ResetForm" || kind == "GoToR")
            ++count;
    }
    return count;
}

// Compliance runs over files with faults of interactive content and
// compression: the checks report under the standard's context, the fixes
// take the actions out, the saved file passes qpdf and carries no PDF/A
// identification.
TEST_F(GmComplianceRunTest, ContentFaultsReportUnderTheStandard) {
    if (ovtest::CorpusDir().empty() || !ovtest::HaveTool("exiftool") || !ovtest::HaveTool("qpdf"))
        GTEST_SKIP() << "needs the corpus, exiftool and qpdf";
    const struct {
        const char* file;
        std::vector<int32_t> identities;  // reported in the context
        bool actions;                     // the file has actions
    } rows[] = {
        // GoTo and URI actions are allowed in PDF/A-2: only the JavaScript
        // is a fault, and the fixes, which run first, remove every action,
        // so the JavaScript check finds nothing left.
        {"doc_actions.pdf", {}, true},
        {"file_url_link.pdf", {}, true},
        // Its LZW streams are recompressed by the run's fixes before the
        // filter check judges: nothing is left to report.
        {"bug864847.pdf", {}, false},
        // Their annotations print, have appearances and are of allowed
        // types: nothing to report, yet the run must leave them clean.
        {"annotation-highlight.pdf", {}, false},
        {"annotation-line.pdf", {}, false},
    };
    int32_t n = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        const std::string source = ovtest::CorpusDir() + "/" + row.file;
        std::unique_ptr<GODocument> document = Open(source);
        ASSERT_TRUE(document);
        GOVTable table;
        GmProfileVisitorBuilder(table, &Profile({{1035, "1"}, {40200, "1"}, {40202, "3"}, {40203, "1"}, {2001, "1"}}));
        GrReportDatabase database;
        {
            GrReportDatabaseScope current(&database);
            GOVDefaultActor actor;
            actor.Run(document.get(), table, GOVScope(GOVScope::kEveryPage));
        }
        const auto contexts = GmComplianceContexts(database);
        for (int32_t identity : row.identities) {
            const auto found = contexts.find(identity);
            ASSERT_NE(found, contexts.end()) << identity;
            EXPECT_EQ(found->second, std::set<int32_t>({4310265})) << identity;
        }
        const std::string saved = Save(*document, "content" + std::to_string(n++) + ".pdf");
        EXPECT_EQ(PDFAIdentification(saved), "");
        if (row.actions) {
            EXPECT_GT(GmComplianceActionCount(source), 0);
            EXPECT_EQ(GmComplianceActionCount(saved), 0);
        }
    }
}

// A PDF/A-1b file given a Link annotation that leads by a destination, a
// GoTo, a URI, a Hide or a JavaScript action: PDF/A-1 allows the first
// three on links, so the Hide (ISO 19005-1 6.6.1, Corrigendum 2) and the
// JavaScript are reported by the action check. Run for PDF/A-2b, the Hide
// is reported too (ISO 19005-2 6.5.1); JavaScript has its own check there.
TEST_F(GmComplianceRunTest, PDFA1LinksMayGoAndOpenURIsButRunNoJavaScript) {
    const std::string source = ovtest::CorpusDir() + "/issue15910.pdf";
    if (ovtest::CorpusDir().empty() || !ovtest::HaveTool("exiftool")) GTEST_SKIP() << "needs the corpus and exiftool";
    ASSERT_EQ(PDFAIdentification(source), "1B");
    const struct {
        const char* name;
        const char* key;      // "Dest" or "A"
        const char* type;     // the action's type, or none for a destination
        const char* entry;    // the action's entry beside the type
        bool reported;        // for PDF/A-1b
        bool reportedForA2;   // for PDF/A-2b
    } rows[] = {
        {"destination", "Dest", nullptr, nullptr, false, false},
        {"GoTo", "A", "GoTo", "D", false, false},
        {"URI", "A", "URI", "URI", false, false},
        {"Hide", "A", "Hide", "T", true, true},
        {"JavaScript", "A", "JavaScript", "JS", true, false},
    };
    for (const auto& row : rows) {
        for (const char* level : {"1", "3"}) {
            SCOPED_TRACE(std::string(row.name) + " at level " + level);
            std::unique_ptr<GODocument> document = Open(source);
            ASSERT_TRUE(document);
            const GADoc doc = document->GetGADoc();
            const GADict page = document->GetPage(0)->GetDict();
            GAArray destination(doc, kGADirect);
            destination.Append(page);
            destination.Append(GAName(doc, GBuffer("Fit"), kGADirect));
            const GADict link = NewAnnotation(doc, "Link");
            if (!row.type) {
                link.Put(GName(row.key), destination);
            } else {
                GADict action(doc, kGADirect);
                action.Put(GName("S"), GAName(doc, GBuffer(row.type), kGADirect));
                const std::string entry = row.entry;
                if (entry == "D")
                    action.Put(GName("D"), destination);
                else
                    action.Put(GName(row.entry),
                               GAString(doc,
                                        GBuffer(entry == "JS"  ? "app.alert(1);"
                                                : entry == "T" ? "field"
                                                               : "https://example.org/"),
                                        kGADirect));
                link.Put(GName(row.key), action);
            }
            SetOnlyAnnotation(*document, link);
            // PDF/A-1b or PDF/A-2b, checks only.
            const std::set<int32_t> hits =
                RunProfile({{1035, "1"}, {40200, "1"}, {40202, level}, {40203, "1"}, {2000, "1"}}, *document);
            EXPECT_EQ(hits.count(3211) != 0, std::string(level) == "1" ? row.reported : row.reportedForA2);
        }
    }
}

// The same PDF/A-1b file given a form field widget: without an appearance
// dictionary it is reported (ISO 19005-1 6.9), and a check box must have a
// dictionary of appearance states as its normal appearance, any other
// widget a stream (6.5.3, Corrigendum 2).
TEST_F(GmComplianceRunTest, PDFA1WidgetsHaveTheirAppearances) {
    const std::string source = ovtest::CorpusDir() + "/issue15910.pdf";
    if (ovtest::CorpusDir().empty() || !ovtest::HaveTool("exiftool")) GTEST_SKIP() << "needs the corpus and exiftool";
    ASSERT_EQ(PDFAIdentification(source), "1B");
    enum Normal { kNone, kStream, kStates };
    const struct {
        const char* name;
        const char* fieldType;
        Normal normal;
        bool missing;  // reported as without appearance (4780)
        bool wrong;    // reported as of the wrong appearance (4608)
    } rows[] = {
        {"text field without", "Tx", kNone, true, false},
        {"text field with a stream", "Tx", kStream, false, false},
        {"text field with states", "Tx", kStates, false, true},
        {"check box without", "Btn", kNone, true, false},
        {"check box with states", "Btn", kStates, false, false},
        {"check box with a stream", "Btn", kStream, false, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<GODocument> document = Open(source);
        ASSERT_TRUE(document);
        const GADoc doc = document->GetGADoc();
        const GADict widget = NewAnnotation(doc, "Widget");
        widget.Put(GName("FT"), GAName(doc, GBuffer(row.fieldType), kGADirect));
        widget.Put(GName("T"), GAString(doc, GBuffer("field"), kGADirect));
        if (row.normal != kNone) {
            GADict form(doc, kGADirect);
            form.Put(GName("Subtype"), GAName(doc, GBuffer("Form"), kGADirect));
            GAArray box(doc, kGADirect);
            for (int32_t v : {0, 0, 50, 20}) box.Append(GANumber(doc, v, kGADirect));
            form.Put(GName("BBox"), box);
            const GAStream stream(doc, form, GBuffer(""), GTable<GAFilter>(), kGAIndirect);
            GADict appearance(doc, kGADirect);
            if (row.normal == kStream) {
                appearance.Put(GName("N"), stream);
            } else {
                GADict states(doc, kGADirect);
                states.Put(GName("Off"), stream);
                appearance.Put(GName("N"), states);
            }
            widget.Put(GName("AP"), appearance);
        }
        SetOnlyAnnotation(*document, widget);
        const std::set<int32_t> hits =
            RunProfile({{1035, "1"}, {40200, "1"}, {40202, "1"}, {40203, "1"}, {2000, "1"}}, *document);
        EXPECT_EQ(hits.count(4780) != 0, row.missing);
        EXPECT_EQ(hits.count(4608) != 0, row.wrong);
    }
}

// A one-page file linearized by qpdf, then with the ID of its last trailer
// blanked out (offsets kept): ISO 19005-1 Corrigendum 2 lets the ID stand in
// the first-page trailer alone, so a PDF/A-1b run finds what it finds in the
// file with both IDs, and no file-structure or document-ID fault.
TEST_F(GmComplianceRunTest, PDFA1LinearizedFileMayHaveItsIDInTheFirstPageTrailerOnly) {
    if (!ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs qpdf";
    const std::string plain = File("plain.pdf");
    {
        // No table: qpdf finds the objects (with a warning) and writes a
        // file of its own.
        std::ofstream out(plain, std::ios::binary);
        out << "%PDF-1.4\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"
               "2 0 obj\n<< /Type /Pages /Kids [3 0 R] /Count 1 >>\nendobj\n"
               "3 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >>\nendobj\n"
               "trailer\n<< /Size 4 /Root 1 0 R >>\n%%EOF\n";
    }
    const std::string linearized = File("linearized.pdf");
    ASSERT_EQ(ovtest::RunTool({"qpdf", "--no-warn", "--warning-exit-0", "--linearize", plain, linearized}), 0);
    std::string bytes = ovtest::ReadFileBytes(linearized);
    const size_t first = bytes.find("/ID");
    const size_t last = bytes.rfind("/ID");
    ASSERT_LT(first, last);
    const size_t end = bytes.find(']', last);
    bytes.replace(last, end + 1 - last, end + 1 - last, ' ');
    const std::string firstOnly = File("first-page-id.pdf");
    {
        std::ofstream out(firstOnly, std::ios::binary);
        out << bytes;
    }
    const Settings pdfa1b = {{1035, "1"}, {40200, "1"}, {40202, "1"}, {40203, "1"}, {2000, "1"}};
    std::unique_ptr<GODocument> both = Open(linearized);
    std::unique_ptr<GODocument> only = Open(firstOnly);
    ASSERT_TRUE(both && only);
    const std::set<int32_t> hits = RunProfile(pdfa1b, *only);
    EXPECT_EQ(hits, RunProfile(pdfa1b, *both));
    EXPECT_EQ(hits.count(4728), 0u);
    EXPECT_EQ(hits.count(4316), 0u);
}

// The font families of PDF/X-1a:2001 and PDF/A-1b, checks only, over the
// corpus files whose fonts are the hard cases: the font visitors run (no
// declared stand-in among them), and the shared flag is set exactly where
// one of them reports.
TEST_F(GmComplianceRunTest, FontFamiliesRunAndFailExactlyWhereTheyReport) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "needs the corpus";
    const struct {
        void (*family)(const GmCompliance::Arguments&);
        int32_t version;
    } families[] = {{GmCompliance::BuildPDFXFonts, 0}, {GmCompliance::BuildPDFAFonts, 6}};
    const struct {
        const char* file;
        bool notEmbedded;
    } files[] = {{"noembed-identity-2.pdf", true},    {"non-embedded-NuptialScript.pdf", true},
                 {"issue6127.pdf", true},             {"simpletype3font.pdf", false},
                 {"cid_cff.pdf", false},              {"annotation-choice-widget.pdf", false},
                 {"issue9915_reduced.pdf", false},    {"pr4922.pdf", false}};
    const std::set<int32_t> ours = {1180, 3301, 4324, 4407, 4507, 4601, 4602, 4603, 4726, 4748};
    for (const auto& family : families) {
        for (const auto& row : files) {
            SCOPED_TRACE(std::string(row.file) + " " + std::to_string(family.version));
            std::unique_ptr<GODocument> document = Open(ovtest::CorpusDir() + "/" + row.file);
            if (!document) continue;
            GmVisitorList checks, fixes;
            GOPDFXSupport::GOPartialPDFXCheck cell;
            cell.LinkNew();
            GmProfile& profile = Profile({});
            family.family({checks, fixes, profile, false, false, 2, false, family.version, cell});
            GOVTable table;
            int32_t declared = 0;
            for (int32_t i = 0; i < checks.Count(); ++i) {
                GOVisitorBase* visitor = checks.At(i);
                if (dynamic_cast<GOVDeclaredVisitor*>(visitor)) {
                    ++declared;
                    continue;
                }
                table.Append(visitor->Clone());
            }
            EXPECT_EQ(declared, 0);
            std::set<int32_t> reported;
            for (int32_t identity : RunTable(table, *document))
                if (ours.count(identity)) reported.insert(identity);
            EXPECT_EQ(cell.HasFailed(), !reported.empty());
            EXPECT_EQ(reported.count(1180) != 0, row.notEmbedded);
        }
    }
}

// The PDF/A-1b font family, checks only, over every file of the corpus:
// every visitor runs (none declared) and ends cleanly on each file, and the
// shared flag is set exactly where one of them reports.
TEST_F(GmComplianceRunTest, PDFAFontFamilyRunsOverTheWholeCorpus) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "needs the corpus";
    // The font family reads no setting: one profile serves every file.
    GmProfile& profile = Profile({});
    GmVisitorList checks, fixes;
    GOPDFXSupport::GOPartialPDFXCheck prototypeCell;
    GmCompliance::BuildPDFAFonts({checks, fixes, profile, false, false, 2, false, 6, prototypeCell});
    std::set<int32_t> ours;
    for (int32_t i = 0; i < checks.Count(); ++i) {
        ASSERT_EQ(dynamic_cast<GOVDeclaredVisitor*>(checks.At(i)), nullptr) << i;
        if (checks.At(i)->GetFamily() == GOVisitorBase::kFamilyCheck) ours.insert(checks.At(i)->GetIdentityCode());
    }
    int32_t opened = 0, failed = 0;
    for (const std::string& path : ovtest::CorpusPdfFiles()) {
        SCOPED_TRACE(path);
        std::unique_ptr<GODocument> document = Open(path);
        if (!document) continue;
        ++opened;
        GmVisitorList fileChecks, fileFixes;
        GOPDFXSupport::GOPartialPDFXCheck cell;
        cell.LinkNew();
        GmCompliance::BuildPDFAFonts({fileChecks, fileFixes, profile, false, false, 2, false, 6, cell});
        GOVTable table;
        for (int32_t i = 0; i < fileChecks.Count(); ++i) table.Append(fileChecks.At(i)->Clone());
        std::set<int32_t> reported;
        for (int32_t identity : RunTable(table, *document))
            if (ours.count(identity)) reported.insert(identity);
        EXPECT_EQ(cell.HasFailed(), !reported.empty());
        if (cell.HasFailed()) ++failed;
    }
    EXPECT_GT(opened, 200);
    // The selected document is no hit of its own: files whose fonts comply pass.
    EXPECT_LT(failed, opened);
}

// The PDF/A font families of levels 1 and 2 with fixes allowed, fixes run
// before checks, over every file of the corpus: no fix is declared, so none
// ends a run with 2450, and every run ends cleanly.
TEST_F(GmComplianceRunTest, PDFAFontFixesRunOverTheWholeCorpus) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "needs the corpus";
    // The font families read no setting: one profile serves every file.
    GmProfile& profile = Profile({});
    for (int32_t version : {6, 7}) {
        GmVisitorList checks, fixes;
        GOPDFXSupport::GOPartialPDFXCheck prototypeCell;
        GmCompliance::BuildPDFAFonts({checks, fixes, profile, true, true, 2, false, version, prototypeCell});
        ASSERT_GT(fixes.Count(), 0);
        for (int32_t i = 0; i < fixes.Count(); ++i)
            ASSERT_EQ(dynamic_cast<GOVDeclaredVisitor*>(fixes.At(i)), nullptr) << version << " " << i;
    }
    int32_t opened = 0;
    for (const std::string& path : ovtest::CorpusPdfFiles()) {
        SCOPED_TRACE(path);
        for (int32_t version : {6, 7}) {
            std::unique_ptr<GODocument> document = Open(path);
            if (!document) break;
            ++opened;
            GmVisitorList fileChecks, fileFixes;
            GOPDFXSupport::GOPartialPDFXCheck cell;
            cell.LinkNew();
            GmCompliance::BuildPDFAFonts({fileChecks, fileFixes, profile, true, true, 2, false, version, cell});
            GOVTable table;
            for (int32_t i = 0; i < fileFixes.Count(); ++i) table.Append(fileFixes.At(i)->Clone());
            for (int32_t i = 0; i < fileChecks.Count(); ++i) table.Append(fileChecks.At(i)->Clone());
            EXPECT_NO_THROW(RunTable(table, *document)) << version;
        }
    }
    EXPECT_GT(opened, 400);
}

}  // namespace
