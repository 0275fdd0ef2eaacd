// Run tables built from profiles, run over real files: what the document
// checks report agrees with pdfinfo and qpdf, and what the fixes change
// reads back with them. A check this build only declares fails the run
// that reaches it.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <set>
#include <string>
#include <vector>

#include "GADict.h"
#include "GADocSaveParams.h"
#include "GBuffer.h"
#include "GName.h"
#include "GOAnnotation.h"
#include "GOVActionChecks.h"
#include "GOVAnnotationChecks.h"
#include "GException.h"
#include "GODocument.h"
#include "GOPDFXSupport.h"
#include "GOVDeclaredVisitor.h"
#include "GOVDocumentTestSupport.h"
#include "GOVTable.h"
#include "GOVActor.h"
#include "GOVScope.h"
#include "GOVisitorBlock.h"
#include "GPathName.h"
#include "GRectBase.h"
#include "GmInterpreterTestSupport.h"
#include "GrRecordConfiguration.h"
#include "GrRecordConstants.h"
#include "GrRecordedTestSupport.h"
#include "GrReportDatabase.h"
#include "GrValueNumber.h"
#include "OvTestSupport.h"

namespace {

using gmitest::Settings;

class GmRunChainTest : public gmitest::InterpreterTest {
protected:
    // Builds the profile's table and has the actor run it over the document
    // with a fresh report database; answers the identities of the checks
    // that recorded a hit.
    std::set<int32_t> Run(const Settings& settings, GODocument& document) {
        GOVTable table;
        const int32_t result = GmProfileVisitorBuilder(table, &Profile(settings));
        EXPECT_GE(result, 0);
        EXPECT_LE(result, 3);
        return gmitest::RunRecorded(table, document);
    }

    static bool Hit(const std::set<int32_t>& hits, int32_t identity) { return hits.count(identity) != 0; }

    static std::unique_ptr<GODocument> Open(const std::string& file) {
        try {
            return std::unique_ptr<GODocument>(new GODocument(GPathName(file.c_str())));
        } catch (const GException&) {
            return nullptr;
        }
    }
};

// The Fast Web View and damaged-file checks of the document-format
// category agree with pdfinfo's "Optimized" over corpus files.
TEST_F(GmRunChainTest, DocumentFormatChainsAgreeWithPdfinfo) {
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    if (files.empty() || !ovtest::HaveTool("pdfinfo")) GTEST_SKIP() << "needs the corpus and pdfinfo";
    int32_t checked = 0, optimized = 0;
    for (const std::string& file : files) {
        if (checked >= 30) break;
        std::string output;
        if (ovtest::RunToolCapture({"pdfinfo", file}, output) != 0) continue;
        const std::string shown = govdoctest::ToolLine(output, "Optimized");
        if (shown.empty()) continue;
        std::unique_ptr<GODocument> document = Open(file);
        if (!document) continue;
        SCOPED_TRACE(file);
        ++checked;
        const auto visitors = Run({{1000, "1"}, {3010, "1"}}, *document);
        EXPECT_EQ(Hit(visitors, 1162), shown != "yes");
        if (shown == "yes") ++optimized;
    }
    EXPECT_GT(checked, 0);
    // Linearized by qpdf, a file is optimized for pdfinfo and for the chain.
    if (!ovtest::HaveTool("qpdf") || optimized > 0) return;
    const std::string linearized = File("linearized.pdf");
    ASSERT_EQ(ovtest::RunTool({"qpdf", "--linearize", files.front(), linearized}), 0);
    std::string output;
    ASSERT_EQ(ovtest::RunToolCapture({"pdfinfo", linearized}, output), 0);
    EXPECT_EQ(govdoctest::ToolLine(output, "Optimized"), "yes");
    std::unique_ptr<GODocument> document = Open(linearized);
    ASSERT_TRUE(document);
    EXPECT_FALSE(Hit(Run({{1000, "1"}, {3010, "1"}}, *document), 1162));
}

// The binding fix writes the reading direction; the saved file passes
// qpdf's check and reads back right to left, and a second run's check of
// the same profile without the fix finds nothing to report.
TEST_F(GmRunChainTest, BindingFixReadsBackWithQpdf) {
    if (ovtest::CorpusDir().empty() || !ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs the corpus and qpdf";
    std::unique_ptr<GODocument> document = Open(ovtest::CorpusDir() + "/160F-2019.pdf");
    ASSERT_TRUE(document);
    Run({{1000, "1"}, {3012, "1"}, {3013, "0"}, {3202, "1"}, {2001, "1"}}, *document);
    const std::string saved = File("binding.pdf");
    document->Save(GADocSaveParams(0, GPathName(saved.c_str()), 0, 0));
    EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
    std::string json;
    ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--json", saved}, json), 0);
    EXPECT_NE(json.find("\"/Direction\": \"/R2L\""), std::string::npos);

    std::unique_ptr<GODocument> again = Open(saved);
    ASSERT_TRUE(again);
    const auto visitors = Run({{1000, "1"}, {3012, "1"}, {3013, "0"}}, *again);
    EXPECT_FALSE(Hit(visitors, 3113));
    const auto right = Run({{1000, "1"}, {3012, "1"}, {3013, "1"}}, *again);
    EXPECT_TRUE(Hit(right, 3113));
}

// The data-format fix of a profile that wants an ASCII file, with the
// compression fix: the saved file passes qpdf's check, qpdf reads its
// streams, and the profile's check finds nothing left to report.
TEST_F(GmRunChainTest, EncodingAndCompressionFixesPassQpdf) {
    if (ovtest::CorpusDir().empty() || !ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs the corpus and qpdf";
    std::unique_ptr<GODocument> document = Open(ovtest::CorpusDir() + "/160F-2019.pdf");
    ASSERT_TRUE(document);
    // The encoding fix leaves XMP packets as they are, and a packet with its
    // byte-order mark keeps a file binary: the fixture goes without one.
    GADict catalog;
    document->GetGADoc().GetCatalog(catalog);
    catalog.Remove(GName("Metadata"));
    const Settings check{{1000, "1"}, {3008, "1"}, {3009, "1"}};
    EXPECT_TRUE(Hit(Run(check, *document), 1167));
    Settings fix = check;
    fix[3201] = "1";
    fix[3007] = "1";
    fix[3200] = "1";
    Run(fix, *document);
    const std::string saved = File("ascii.pdf");
    document->Save(GADocSaveParams(0, GPathName(saved.c_str()), 0, 0));
    EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
    EXPECT_EQ(ovtest::RunTool({"qpdf", "--decode-level=all", "--qdf", saved, File("ascii-qdf.pdf")}), 0);
    std::unique_ptr<GODocument> again = Open(saved);
    ASSERT_TRUE(again);
    EXPECT_FALSE(Hit(Run(check, *again), 1167));
}

// A corpus file encrypted by qpdf (AES-128, empty user password) with the
// restrictions given.
std::string GmChainEncrypt(const std::string& out, const std::vector<std::string>& restrictions) {
    std::vector<std::string> args = {"qpdf", "--encrypt", "", "owner", "128", "--use-aes=y"};
    args.insert(args.end(), restrictions.begin(), restrictions.end());
    args.push_back("--");
    args.push_back(ovtest::CorpusDir() + "/160F-2019.pdf");
    args.push_back(out);
    return ovtest::RunTool(args) == 0 ? out : std::string();
}

// The security chains report what qpdf --show-encryption shows: each
// permission check with "not allowed" as the problem hits exactly the
// files where qpdf says so, and "any security" hits the encrypted ones.
TEST_F(GmRunChainTest, SecurityChainsAgreeWithQpdf) {
    if (ovtest::CorpusDir().empty() || !ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs the corpus and qpdf";
    // qpdf states each bit on its own; the engine also grants filling in
    // forms with the annotation bit (the broader permission), so forms are
    // refused only when qpdf refuses both lines.
    const struct {
        int32_t checkKey, valueKey, identity;
        const char* shown;    // qpdf's line
        const char* broader;  // qpdf's line of the broader permission, or null
    } permissions[] = {
        {5005, 5006, 1155, "print low resolution", nullptr},
        {5007, 5008, 3104, "print high resolution", nullptr},
        {5013, 5014, 1156, "modify other", nullptr},
        {5009, 5010, 1157, "extract for any purpose", nullptr},
        {5015, 5016, 1158, "modify annotations", nullptr},
        {5017, 5018, 3101, "modify forms", "modify annotations"},
        {5011, 5012, 3102, "extract for accessibility", nullptr},
        {5019, 5020, 3103, "modify document assembly", nullptr},
    };
    const std::vector<std::vector<std::string>> fixtures = {
        {}, {"--print=none"}, {"--print=low"}, {"--modify=none"}, {"--modify=form"}, {"--extract=n"},
        {"--annotate=n"}, {"--form=n"}, {"--assemble=n"}, {"--modify-other=n"},
    };
    int32_t index = 0;
    for (const auto& restrictions : fixtures) {
        const std::string file = GmChainEncrypt(File("secured" + std::to_string(index++) + ".pdf"), restrictions);
        ASSERT_FALSE(file.empty());
        std::string shown;
        ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--show-encryption", file}, shown), 0);
        std::unique_ptr<GODocument> document = Open(file);
        ASSERT_TRUE(document);
        for (const auto& permission : permissions) {
            SCOPED_TRACE(file + " " + permission.shown);
            const std::string state = govdoctest::ToolLine(shown, permission.shown);
            ASSERT_FALSE(state.empty()) << shown;
            const bool refused = state == "not allowed" &&
                                 (!permission.broader || govdoctest::ToolLine(shown, permission.broader) == "not allowed");
            const auto visitors =
                Run({{1002, "1"}, {permission.checkKey, "1"}, {permission.valueKey, "1"}}, *document);
            EXPECT_EQ(Hit(visitors, permission.identity), refused);
            // "Allowed" as the problem hits the others.
            const auto allowed = Run({{1002, "1"}, {permission.checkKey, "1"}, {permission.valueKey, "0"}}, *document);
            EXPECT_EQ(Hit(allowed, permission.identity), !refused);
        }
        EXPECT_TRUE(Hit(Run({{1002, "1"}, {5000, "1"}, {5004, "1"}}, *document), 2089));
        EXPECT_FALSE(Hit(Run({{1002, "1"}, {5000, "1"}, {5001, "1"}}, *document), 2089));
    }
    // Not encrypted: "none" is the problem, "any" is not.
    std::string shown;
    const std::string plain = ovtest::CorpusDir() + "/160F-2019.pdf";
    ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--show-encryption", plain}, shown), 0);
    ASSERT_NE(shown.find("File is not encrypted"), std::string::npos);
    std::unique_ptr<GODocument> document = Open(plain);
    ASSERT_TRUE(document);
    EXPECT_TRUE(Hit(Run({{1002, "1"}, {5000, "1"}, {5001, "1"}}, *document), 2089));
    EXPECT_FALSE(Hit(Run({{1002, "1"}, {5000, "1"}, {5004, "1"}}, *document), 2089));
}

// The dates fix of the information category: the missing dates are set,
// pdfinfo shows them in the saved file, and the dates check of the same
// profile has nothing more to report.
TEST_F(GmRunChainTest, DatesFixReadsBackWithPdfinfo) {
    if (!ovtest::HaveTool("pdfinfo")) GTEST_SKIP() << "needs pdfinfo";
    // A new document of one page, without information or metadata.
    fDocument->EnsureCatalog();
    fDocument->InsertNewPage(0, GRectBase<double>(0, 0, 612, 792));
    EXPECT_TRUE(Hit(Run({{1001, "1"}, {4018, "1"}}, *fDocument), 3110));
    Run({{1001, "1"}, {4018, "1"}, {4211, "1"}}, *fDocument);
    const std::string saved = File("dated.pdf");
    fDocument->Save(GADocSaveParams(0, GPathName(saved.c_str()), 0, 0));
    std::string output;
    ASSERT_EQ(ovtest::RunToolCapture({"pdfinfo", saved}, output), 0);
    EXPECT_FALSE(govdoctest::ToolLine(output, "CreationDate").empty()) << output;
    EXPECT_FALSE(govdoctest::ToolLine(output, "ModDate").empty()) << output;
    if (ovtest::HaveTool("qpdf")) {
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
    }
    if (ovtest::HaveTool("exiftool")) {
        ASSERT_EQ(ovtest::RunToolCapture({"exiftool", "-PDF:CreateDate", "-PDF:ModifyDate", saved}, output), 0);
        EXPECT_NE(govdoctest::ToolLine(output, "Create Date"), "") << output;
        EXPECT_NE(govdoctest::ToolLine(output, "Modify Date"), "") << output;
    }
    std::unique_ptr<GODocument> again = Open(saved);
    ASSERT_TRUE(again);
    EXPECT_FALSE(Hit(Run({{1001, "1"}, {4018, "1"}}, *again), 3110));
}

// A check of the tests' own that is only declared.
class TestDeclaredCheck : public GOVDeclaredVisitor {
public:
    explicit TestDeclaredCheck(int32_t identity)
        : GOVDeclaredVisitor("GOVTestDeclaredCheck", GOVisitorBase::kFamilyCheck, identity, {}) {}
    GOVisitorBase* Clone() const override { return new TestDeclaredCheck(*this); }
};

// A check this build only declares (its name is known, its work is not
// written): the run goes on, its linked compliance flag is failed and the
// run's exception handling records the failure under the check. Every
// check of the shipped profiles is built now, so the test declares one.
TEST_F(GmRunChainTest, ADeclaredCheckFailsTheRunThatReachesIt) {
    constexpr int32_t kDeclaredIdentity = 999731;
    const auto declaredTable = [](GOVTable& table) {
        table.Append(new TestDeclaredCheck(kDeclaredIdentity));
    };
    GOVTable table;
    declaredTable(table);
    ASSERT_EQ(table.Count(), 1);
    auto* declared = dynamic_cast<GOVDeclaredVisitor*>(table.GetVisitors()[0]);
    ASSERT_TRUE(declared);
    GOPDFXSupport::GOPartialPDFXCheck category;
    category.LinkNew();
    declared->Link(category);
    {
        GrReportDatabase database;
        GrReportDatabaseScope current(&database);
        GOVDefaultActor actor;
        EXPECT_NO_THROW(actor.Run(fDocument, table, GOVScope(GOVScope::kEveryPage)));
    }
    // The copy the actor ran shares the flag.
    EXPECT_TRUE(category.HasFailed());
    GOVTable again;
    declaredTable(again);
    EXPECT_TRUE(Hit(gmitest::RunRecorded(again, *fDocument), kDeclaredIdentity));
}

// The corpus files of the interactive-content chains.
std::vector<std::string> GmChainInteractiveFiles() {
    std::vector<std::string> files;
    for (const std::string& file : ovtest::CorpusPdfFiles()) {
        const std::string name = file.substr(file.find_last_of('/') + 1);
        if (name.rfind("annotation", 0) == 0 || name == "doc_actions.pdf" || name == "file_url_link.pdf")
            files.push_back(file);
    }
    return files;
}

// The object-compression check reports a file exactly when qpdf's cross
// reference shows objects stored in object streams.
TEST_F(GmRunChainTest, ObjectCompressionCheckAgreesWithQpdf) {
    const std::vector<std::string> files = GmChainInteractiveFiles();
    if (files.empty() || !ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs the corpus and qpdf";
    int32_t compressed = 0;
    for (const std::string& file : files) {
        std::string xref;
        if (ovtest::RunToolCapture({"qpdf", "--show-xref", file}, xref) != 0) continue;
        std::unique_ptr<GODocument> document = Open(file);
        if (!document) continue;
        SCOPED_TRACE(file);
        const bool shown = xref.find(": compressed") != std::string::npos;
        EXPECT_EQ(Hit(Run({{1030, "1"}, {33002, "1"}}, *document), 3242), shown);
        if (shown) ++compressed;
    }
    EXPECT_GT(compressed, 0);
}

// The action fix of the metadata category takes every action out: after
// it qpdf finds neither JavaScript nor URI actions, and the file is clean.
TEST_F(GmRunChainTest, ActionFixLeavesNoActionsForQpdf) {
    if (ovtest::CorpusDir().empty() || !ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs the corpus and qpdf";
    for (const char* name : {"doc_actions.pdf", "file_url_link.pdf"}) {
        SCOPED_TRACE(name);
        const std::string file = ovtest::CorpusDir() + "/" + name;
        std::string before;
        ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--json", file}, before), 0);
        EXPECT_TRUE(before.find("\"/JS\"") != std::string::npos || before.find("\"/URI\"") != std::string::npos);
        std::unique_ptr<GODocument> document = Open(file);
        ASSERT_TRUE(document);
        Run({{1026, "1"}, {31017, "1"}, {31210, "1"}, {2001, "1"}}, *document);
        const std::string saved = File(std::string("no-actions-") + name);
        document->Save(GADocSaveParams(0, GPathName(saved.c_str()), 0, 0));
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
        std::string after;
        ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--json", saved}, after), 0);
        EXPECT_EQ(after.find("\"/JS\""), std::string::npos);
        EXPECT_EQ(after.find("\"/URI\""), std::string::npos);
    }
}

// Removing bookmarks takes the outline tree out of the catalog.
TEST_F(GmRunChainTest, BookmarkFixRemovesTheOutlines) {
    if (ovtest::CorpusDir().empty() || !ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs the corpus and qpdf";
    const std::string file = ovtest::CorpusDir() + "/annotation-tx.pdf";
    std::string before;
    ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--json", file}, before), 0);
    ASSERT_NE(before.find("\"/Outlines\""), std::string::npos);
    std::unique_ptr<GODocument> document = Open(file);
    ASSERT_TRUE(document);
    Run({{1026, "1"}, {29002, "1"}, {29202, "1"}}, *document);
    const std::string saved = File("no-bookmarks.pdf");
    document->Save(GADocSaveParams(0, GPathName(saved.c_str()), 0, 0));
    EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
    std::string after;
    ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--json", saved}, after), 0);
    EXPECT_EQ(after.find("\"/Outlines\""), std::string::npos);
}

// One annotation of a page as qpdf shows it: its subtype (without the
// slash, empty when it has none) and its flags.
struct GmChainAnnot {
    std::string subtype;
    int32_t flags;
};

// The annotations of every page of a file, read from `qpdf --json` (the
// references of the pages' /Annots resolved through its object table).
// Answers false when qpdf or Python cannot give them.
// Runs a Python script over the `qpdf --json` of a file (written to the
// scratch path, handed over as the script's argument) and answers what it
// prints; false when qpdf or Python fail.
bool GmChainOverQpdfJson(const std::string& file, const std::string& scratch, const char* script,
                         std::string& printed) {
    std::string json;
    if (ovtest::RunToolCapture({"qpdf", "--json", file}, json) != 0) return false;
    {
        std::ofstream stream(scratch, std::ios::binary);
        stream << json;
    }
    return ovtest::RunToolCapture({"/usr/bin/python3", "-c", script, scratch}, printed) == 0;
}

// The script prelude: qpdf's object table and a resolver of references.
#define GM_CHAIN_QPDF_PRELUDE                        \
    "import json, sys\n"                             \
    "d = json.load(open(sys.argv[1]))\n"             \
    "objs = d['qpdf'][1]\n"                          \
    "def val(v):\n"                                  \
    "    while isinstance(v, str) and v.endswith(' R'):\n" \
    "        v = objs.get('obj:' + v, {}).get('value')\n"  \
    "    return v\n"

// The annotations of every page of a file as qpdf shows them.
bool GmChainQpdfAnnots(const std::string& file, const std::string& scratch, std::vector<GmChainAnnot>& out) {
    out.clear();
    static const char* const kScript = GM_CHAIN_QPDF_PRELUDE
        "for page in d['pages']:\n"
        "    annots = val(val(page['object']).get('/Annots')) or []\n"
        "    for a in annots:\n"
        "        a = val(a)\n"
        "        if not isinstance(a, dict): continue\n"
        "        st = a.get('/Subtype')\n"
        "        st = st[1:] if isinstance(st, str) and st.startswith('/') else '-'\n"
        "        f = val(a.get('/F'))\n"
        "        print(st, f if isinstance(f, int) else 0)\n";
    std::string listing;
    if (!GmChainOverQpdfJson(file, scratch, kScript, listing)) return false;
    std::istringstream lines(listing);
    GmChainAnnot annot;
    while (lines >> annot.subtype >> annot.flags) {
        if (annot.subtype == "-") annot.subtype.clear();
        out.push_back(annot);
    }
    return true;
}

// Whether qpdf shows an action at an annotation (/A, /AA), a page (/AA)
// or the document (/OpenAction as a dictionary, /AA).
bool GmChainQpdfHasActions(const std::string& file, const std::string& scratch, bool& has) {
    static const char* const kScript = GM_CHAIN_QPDF_PRELUDE
        "found = False\n"
        "def acts(holder, keys):\n"
        "    global found\n"
        "    holder = val(holder)\n"
        "    if not isinstance(holder, dict): return\n"
        "    for k in keys:\n"
        "        v = val(holder.get(k))\n"
        "        if isinstance(v, dict) and v: found = True\n"
        "cat = val(objs['trailer']['value']['/Root'])\n"
        "acts(cat, ['/OpenAction', '/AA'])\n"
        "for page in d['pages']:\n"
        "    p = val(page['object'])\n"
        "    acts(p, ['/AA'])\n"
        "    for a in val(p.get('/Annots')) or []:\n"
        "        acts(a, ['/A', '/AA'])\n"
        "print(1 if found else 0)\n";
    std::string printed;
    if (!GmChainOverQpdfJson(file, scratch, kScript, printed)) return false;
    has = printed.find('1') != std::string::npos;
    return true;
}

int32_t GmChainTypeBit(const GmChainAnnot& annot) {
    return annot.subtype.empty() ? GOAnnotation::kCustomCode : GOAnnotation::SubtypeCode(GBuffer(annot.subtype.c_str()));
}

// The annotation-type chains of the annotation category: a check reports
// a file exactly when qpdf shows an annotation of a kind the profile
// names, and the removal fix leaves a clean file holding only the
// annotations of the other kinds. Widgets are in neither list of kinds.
TEST_F(GmRunChainTest, AnnotationTypeChainsAgreeWithQpdf) {
    const std::vector<std::string> files = GmChainInteractiveFiles();
    if (files.empty() || !ovtest::HaveTool("qpdf") || !ovtest::HaveTool("/usr/bin/python3"))
        GTEST_SKIP() << "needs the corpus, qpdf and Python";
    const Settings textMarkupLinks = {{1025, "1"}, {28000, "1"}, {28001, "1"}, {28002, "1"}, {28003, "1"}};
    const Settings otherKinds = {{1025, "1"},  {28007, "1"}, {28008, "1"}, {28009, "1"}, {28010, "1"},
                                 {28011, "1"}, {34010, "1"}, {34011, "1"}, {28012, "1"}};
    Settings both = textMarkupLinks;
    both.insert(otherKinds.begin(), otherKinds.end());
    struct Case {
        const char* name;
        Settings settings;
        int32_t fixKey;
        int32_t kinds;
        bool corpusHasSome;
    };
    const Case cases[] = {
        {"text, markup, links", textMarkupLinks, 28200, 0x1 | 0x395ff0 | 0x2, true},
        {"other kinds", otherKinds, 28202, 0x100000c | 0x8000 | 0x20000 | 0x2000 | 0x800000 | 0x400000 | 0x40000000,
         false},
        {"both, one merged check", both, 28200, 0x1 | 0x395ff0 | 0x2, true},
    };
    for (const Case& c : cases) {
        int32_t reported = 0;
        for (const std::string& file : files) {
            SCOPED_TRACE(file + ": " + c.name);
            std::vector<GmChainAnnot> before;
            ASSERT_TRUE(GmChainQpdfAnnots(file, File("before.json"), before));
            bool shown = false;
            size_t others = 0;
            for (const GmChainAnnot& annot : before) {
                if (GmChainTypeBit(annot) & c.kinds)
                    shown = true;
                else
                    ++others;
            }
            std::unique_ptr<GODocument> document = Open(file);
            if (!document) continue;
            EXPECT_EQ(Hit(Run(c.settings, *document), GOVCheckAnnotationType::kIdentity), shown);
            if (shown) ++reported;

            std::unique_ptr<GODocument> fixed = Open(file);
            ASSERT_TRUE(fixed);
            Settings fixing = c.settings;
            fixing[c.fixKey] = "1";
            Run(fixing, *fixed);
            const std::string saved = File("no-annots.pdf");
            fixed->Save(GADocSaveParams(0, GPathName(saved.c_str()), 0, 0));
            EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
            std::vector<GmChainAnnot> after;
            ASSERT_TRUE(GmChainQpdfAnnots(saved, File("after.json"), after));
            for (const GmChainAnnot& annot : after) EXPECT_EQ(GmChainTypeBit(annot) & c.kinds, 0) << annot.subtype;
            EXPECT_EQ(after.size(), others);
        }
        if (c.corpusHasSome) {
            EXPECT_GT(reported, 0) << c.name;
        }
    }
}

// The print-flag chain: with 28014 = 0 it reports (and its fixes remove,
// or clear the flag of) the annotations that would print, with any other
// value those that would not; qpdf's /F agrees before and after.
TEST_F(GmRunChainTest, AnnotationPrintChainAgreesWithQpdf) {
    const std::vector<std::string> files = GmChainInteractiveFiles();
    if (files.empty() || !ovtest::HaveTool("qpdf") || !ovtest::HaveTool("/usr/bin/python3"))
        GTEST_SKIP() << "needs the corpus, qpdf and Python";
    struct Case {
        const char* which;  // 28014
        bool printing;      // the print state the chain goes after
    };
    const Case cases[] = {{"0", true}, {"1", false}};
    struct FixCase {
        int32_t key;
        bool removes;
    };
    const FixCase fixes[] = {{28203, true}, {28204, false}};
    for (const Case& c : cases) {
        int32_t reported = 0;
        for (const std::string& file : files) {
            SCOPED_TRACE(file + " 28014=" + c.which);
            std::vector<GmChainAnnot> before;
            ASSERT_TRUE(GmChainQpdfAnnots(file, File("before.json"), before));
            size_t matching = 0;
            for (const GmChainAnnot& annot : before)
                if (((annot.flags & 4) != 0) == c.printing) ++matching;
            std::unique_ptr<GODocument> document = Open(file);
            if (!document) continue;
            EXPECT_EQ(Hit(Run({{1025, "1"}, {28013, "1"}, {28014, c.which}}, *document),
                          GOVCheckAnnotPrintSetting::kIdentity),
                      matching != 0);
            if (matching != 0) ++reported;
            for (const FixCase& fix : fixes) {
                SCOPED_TRACE(fix.key);
                std::unique_ptr<GODocument> fixed = Open(file);
                ASSERT_TRUE(fixed);
                Run({{1025, "1"}, {28013, "1"}, {28014, c.which}, {fix.key, "1"}}, *fixed);
                const std::string saved = File("print-fixed.pdf");
                fixed->Save(GADocSaveParams(0, GPathName(saved.c_str()), 0, 0));
                EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
                std::vector<GmChainAnnot> after;
                ASSERT_TRUE(GmChainQpdfAnnots(saved, File("after.json"), after));
                for (const GmChainAnnot& annot : after) EXPECT_NE((annot.flags & 4) != 0, c.printing) << annot.subtype;
                EXPECT_EQ(after.size(), fix.removes ? before.size() - matching : before.size());
            }
        }
        EXPECT_GT(reported, 0) << c.which;
    }
}

// The action check of the metadata category reports a file exactly when
// qpdf shows actions at its annotations, pages or catalog; after the action
// fix the same check finds none in the saved file.
TEST_F(GmRunChainTest, ActionCheckAgreesWithQpdf) {
    const std::vector<std::string> files = GmChainInteractiveFiles();
    if (files.empty() || !ovtest::HaveTool("qpdf") || !ovtest::HaveTool("/usr/bin/python3"))
        GTEST_SKIP() << "needs the corpus, qpdf and Python";
    int32_t reported = 0;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        bool shown = false;
        ASSERT_TRUE(GmChainQpdfHasActions(file, File("actions.json"), shown));
        std::unique_ptr<GODocument> document = Open(file);
        if (!document) continue;
        EXPECT_EQ(Hit(Run({{1026, "1"}, {31017, "1"}}, *document), GOVCheckActions::kIdentity), shown);
        if (shown) ++reported;
        if (!shown) continue;
        Run({{1026, "1"}, {31017, "1"}, {31210, "1"}, {2001, "1"}}, *document);
        const std::string saved = File("no-actions.pdf");
        document->Save(GADocSaveParams(0, GPathName(saved.c_str()), 0, 0));
        ASSERT_TRUE(GmChainQpdfHasActions(saved, File("actions.json"), shown));
        EXPECT_FALSE(shown);
        std::unique_ptr<GODocument> reopened = Open(saved);
        ASSERT_TRUE(reopened);
        EXPECT_FALSE(Hit(Run({{1026, "1"}, {31017, "1"}}, *reopened), GOVCheckActions::kIdentity));
    }
    EXPECT_GT(reported, 0);
}

}  // namespace

namespace {

// The page geometry checks of a profile over a corpus file of a portrait
// Letter page and two landscape pages of other sizes: each reports.
TEST_F(GmRunChainTest, PageGeometryChecksReportMixedPages) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "needs the corpus";
    std::unique_ptr<GODocument> document = Open(ovtest::CorpusDir() + "/sizes.pdf");
    ASSERT_TRUE(document);
    const auto hits =
        Run({{1004, "1"}, {7001, "1"}, {7002, "1"}, {7006, "1"}, {7007, "100"}, {7008, "5"}}, *document);
    EXPECT_TRUE(Hit(hits, 1164));
    EXPECT_TRUE(Hit(hits, 3164));
    EXPECT_TRUE(Hit(hits, 3123));
}

}  // namespace
