// The clean-up fixes: unused destinations (old-style dictionary and name
// tree, with their Limits), unused resources, and the certified history.
// qpdf's check and pdftoppm renderings are the oracles.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADictIterator.h"
#include "GAName.h"
#include "GAPartialProcessingStrategy.h"
#include "GAString.h"
#include "GAVGetUsedDests.h"
#include "GOContent.h"
#include "GOPage.h"
#include "GORenderTestSupport.h"
#include "GOVDocumentCleanUp.h"
#include "GOVFixtureSupport.h"
#include "GOVRegistry.h"
#include "OvTestSupport.h"

namespace {

class GOVDocumentCleanUpTest : public govfixture::FixtureTest {};

// No pixel may differ.
int64_t CleanUpExact(const std::string&, std::string&) { return 0; }

// An object as short text: strings as their bytes, names with "/", arrays
// "[a b]", dictionaries by their keys "Kids", "Names" and "Limits" only
// (K, N, L); a node met again on the way down shows as "loop".
std::string CleanUpText(const GAObject& object, std::vector<const GAObjectImp*>& path) {
    GBuffer bytes;
    switch (object.GetType()) {
        case kGAString:
            GAString(object).GetBytes(bytes);
            return GBufferToStdString(bytes);
        case kGAName:
            GAName(object).GetString(bytes);
            return "/" + GBufferToStdString(bytes);
        case kGAArray: {
            const GAArray array(object);
            std::string out = "[";
            for (int32_t i = 0; i < array.GetCount(); ++i) {
                GAObject element;
                array.Get(element, i);
                // Destination arrays as "d".
                out += (i ? " " : "") + (element.GetType() == kGAArray ? std::string("d") : CleanUpText(element, path));
            }
            return out + "]";
        }
        case kGADict: {
            for (const GAObjectImp* above : path)
                if (above == object.GetObjectImp()) return "loop";
            path.push_back(object.GetObjectImp());
            const GADict dict(object);
            std::string out = "{";
            for (const char* key : {"L", "N", "K"}) {
                const char* full = key[0] == 'L' ? "Limits" : key[0] == 'N' ? "Names" : "Kids";
                GAObject value;
                dict.Get(value, GName(full));
                if (value.IsValid() && value.GetType() != kGANull)
                    out += std::string(out.size() > 1 ? " " : "") + key + CleanUpText(value, path);
            }
            path.pop_back();
            return out + "}";
        }
        default:
            return "?";
    }
}

struct CleanUpDocument {
    GADict catalog;
    std::string DestsKeys() const {
        GAObject dests;
        catalog.Get(dests, GName("Dests"));
        if (dests.GetType() != kGADict) return "none";
        std::string out;
        GADictIterator it{GADict(dests)};
        GName key("Dests");
        GAObject value;
        while (it.Next(key, value)) out += (out.empty() ? "" : " ") + GBufferToStdString(key.GetText());
        return out;
    }
    std::string Tree() const {
        GAObject names;
        catalog.Get(names, GName("Names"));
        if (names.GetType() != kGADict) return "none";
        GAObject tree;
        GADict(names).Get(tree, GName("Dests"));
        std::vector<const GAObjectImp*> path;
        return CleanUpText(tree, path);
    }
};

struct CleanUpCase {
    const char* name;
    // Objects 4 and on; 1 is the catalog (with "Dests" 4 0 R and "Names"
    // << /Dests 5 0 R >>), 2 and 3 the pages, whose page has the
    // annotation 6 0 R.
    std::vector<std::string> objects;
    int32_t result;
    const char* dests;
    const char* tree;
};

const char* const kCleanUpDest = "[3 0 R /Fit]";

std::vector<CleanUpCase> CleanUpCases() {
    const std::string d = kCleanUpDest;
    return {
        // A link's Dest name and an outline's GoTo string: Chapter3 and
        // Chapter4 go, the leaf's Limits follow its one key (an indirect
        // key gives a direct limit).
        {"used by a link and an outline",
         {"<< /Chapter1 " + d + " /Chapter3 " + d + " >>", "<< /Kids [7 0 R] >>",
          "<< /Type /Annot /Subtype /Link /Rect [0 0 10 10] /Dest /Chapter1 >>",
          "<< /Limits [(Chapter2) (Chapter4)] /Names [8 0 R " + d + " (Chapter4) " + d + "] >>", "(Chapter2)",
          "<< /Type /Outlines /First 10 0 R /Last 10 0 R /Count 1 >>",
          "<< /Title (o) /Parent 9 0 R /A << /S /GoTo /D (Chapter2) >> >>"},
         3, "Chapter1", "{K[{L[Chapter2 Chapter2] N[Chapter2 d]}]}"},
        // A remote GoTo's D counts as a use of the local name.
        {"GoToR keeps the local name",
         {"<< /Chapter1 " + d + " /Chapter3 " + d + " >>", "<< /Names [] >>",
          "<< /Type /Annot /Subtype /Link /Rect [0 0 10 10] /A << /S /GoToR /F (x.pdf) /D /Chapter3 >> >>"},
         3, "Chapter3", "{N[]}"},
        // The later of two pairs of a used key stays; the leaf left empty
        // leaves the root's Kids.
        {"the later duplicate stays",
         {"<< >>", "<< /Kids [7 0 R 8 0 R] >>",
          "<< /Type /Annot /Subtype /Link /Rect [0 0 10 10] /A << /S /GoTo /D (Intro) >> >>",
          "<< /Limits [(Intro) (Intro)] /Names [(Intro) " + d + "] >>",
          "<< /Limits [(Intro) (Outro)] /Names [(Intro) " + d + " (Outro) " + d + "] >>"},
         3, "", "{K[{L[Intro Intro] N[Intro d]}]}"},
        // An emptied leaf leaves its parent, and the emptied parent its own
        // parent; the root keeps its Limits in step with its kids.
        {"emptied nodes go up to the root",
         {"<< >>", "<< /Kids [7 0 R 8 0 R] >>",
          "<< /Type /Annot /Subtype /Link /Rect [0 0 10 10] /A << /S /GoTo /D (C) >> >>",
          "<< /Limits [(A) (B)] /Kids [9 0 R] >>", "<< /Limits [(C) (D)] /Names [(C) " + d + " (D) " + d + "] >>",
          "<< /Limits [(A) (B)] /Names [(A) " + d + " (B) " + d + "] >>"},
         3, "", "{K[{L[C C] N[C d]}]}"},
        // A kid that refers back to the root is passed over; the walk ends.
        {"a loop in Kids",
         {"<< >>", "<< /Kids [7 0 R] >>", "<< /Type /Annot /Subtype /Link /Rect [0 0 10 10] >>",
          "<< /Limits [(A) (Z)] /Kids [5 0 R 7 0 R 8 0 R] >>", "<< /Limits [(Z) (Z)] /Names [(Z) " + d + "] >>"},
         3, "", "{K[{L[A Z] K[loop loop]}]}"},
        // Nothing unused: nothing changes and nothing is reported.
        {"everything used",
         {"<< /A " + d + " >>", "<< /Names [(B) " + d + "] >>",
          "<< /Type /Annot /Subtype /Link /Rect [0 0 10 10] /Dest /A /A << /S /GoTo /D (B) >> >>"},
         0, "A", "{N[B d]}"},
    };
}

bool CleanUpHasOutlines(const CleanUpCase& c) {
    for (const std::string& object : c.objects)
        if (object.find("/Type /Outlines") != std::string::npos) return true;
    return false;
}

std::vector<std::string> CleanUpObjects(const CleanUpCase& c) {
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R /Dests 4 0 R /Names << /Dests 5 0 R >>" +
                                            std::string(CleanUpHasOutlines(c) ? " /Outlines 9 0 R" : "") + " >>",
                                        govfixture::kPagesObject,
                                        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Annots [6 0 R] >>"};
    objects.insert(objects.end(), c.objects.begin(), c.objects.end());
    return objects;
}

}  // namespace

TEST_F(GOVDocumentCleanUpTest, UnusedDestinationsAreRemoved) {
    for (const CleanUpCase& c : CleanUpCases()) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<GODocument> document = Open("dests.pdf", CleanUpObjects(c));
        CleanUpDocument view;
        document->GetGADoc().GetCatalog(view.catalog);
        GOVChangeRemoveUnusedDests fix;
        govdoctest::RunVisitor(fix, *document);
        EXPECT_EQ(view.DestsKeys(), c.dests);
        EXPECT_EQ(view.Tree(), c.tree);
        EXPECT_EQ(govdoctest::Logged(fix), c.result ? std::vector<std::string>{"Instances=0"}
                                                    : std::vector<std::string>{});
        EXPECT_EQ(fix.ChangeDocument(document.get()), 0);  // nothing left to remove
        const std::string saved = Save(*document, "dests-out.pdf");
        if (!ovtest::HaveTool("qpdf")) continue;
        std::string check;
        EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", saved}, check), 0) << check;
        // Limits are direct strings, never the key objects.
        const ovtest::Json json = govfixture::QpdfJson(saved);
        if (std::string(c.name) == "used by a link and an outline") {
            const ovtest::Json* catalog = govfixture::QpdfCatalog(json);
            ASSERT_NE(catalog, nullptr);
            const ovtest::Json* names = govfixture::QpdfResolve(json, catalog->Find("/Names"));
            ASSERT_NE(names, nullptr);
            const ovtest::Json* root = govfixture::QpdfResolve(json, names->Find("/Dests"));
            ASSERT_NE(root, nullptr);
            const ovtest::Json* leaf = govfixture::QpdfResolve(json, &root->At("/Kids").items.at(0));
            ASSERT_NE(leaf, nullptr);
            EXPECT_EQ(govfixture::JsonText(leaf->At("/Limits")), "[u:Chapter2 u:Chapter2 ]");
        }
    }
}

TEST_F(GOVDocumentCleanUpTest, RootWithoutDestinationsIsLeftAlone) {
    std::unique_ptr<GODocument> document =
        Open("nodests.pdf", {"<< /Type /Catalog /Pages 2 0 R /Names << >> >>", govfixture::kPagesObject,
                             govfixture::kPageObject});
    GOVChangeRemoveUnusedDests fix;
    EXPECT_EQ(fix.ChangeDocument(document.get()), 0);
    std::set<std::string> used;
    GADict lone(document->GetGADoc(), kGADirect);
    EXPECT_FALSE(GOVChangeRemoveUnusedDests::PruneNameTree(lone, used).changed);
}

// The corpus files with named destinations: every name and string that a
// link or outline uses still resolves afterwards, and qpdf finds no error.
TEST_F(GOVDocumentCleanUpTest, CorpusDestinationsStillResolve) {
    if (ovtest::CorpusDir().empty() || !ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs the corpus and qpdf";
    for (const char* name : {"issue12823.pdf", "issue19474.pdf"}) {
        SCOPED_TRACE(name);
        const std::string file = ovtest::CorpusDir() + "/" + name;
        std::unique_ptr<GODocument> document(new GODocument(GPathName(file.c_str())));
        GOVChangeRemoveUnusedDests fix;
        fix.ChangeDocument(document.get());
        const std::string saved = Save(*document, "corpus-dests.pdf");
        std::string check;
        EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", saved}, check), 0) << check;
        // Every destination used, looked up in what is left.
        std::unique_ptr<GODocument> again(new GODocument(GPathName(saved.c_str())));
        CleanUpDocument view;
        again->GetGADoc().GetCatalog(view.catalog);
        GAVGetUsedDests used;
        GAPartialProcessingStrategy strategy(false, false);
        view.catalog.Accept(used, strategy);
        const std::string keys = " " + view.DestsKeys() + " ";
        for (const std::string& used_name : used.GetNames())
            EXPECT_NE(keys.find(" " + used_name + " "), std::string::npos) << used_name;
        const std::string tree = view.Tree();
        for (const std::string& used_string : used.GetStrings())
            EXPECT_NE(tree.find(used_string + " d"), std::string::npos) << used_string;
    }
}

// Every content of a page marked changed is written anew with the
// resources it uses: an unused font and image leave the page's resources,
// and the page renders as before.
TEST_F(GOVDocumentCleanUpTest, UnusedResourcesLeaveAndPagesRenderTheSame) {
    if (!ovtest::HaveTool("qpdf") || !ovtest::HaveTool("pdftoppm")) GTEST_SKIP() << "needs qpdf and pdftoppm";
    const std::string content = "0 0 1 rg 10 10 50 50 re f BT /F1 12 Tf 20 70 Td (Hi) Tj ET";
    const std::string fixture = fScratch.File("res.pdf");
    govfixture::WriteFile(
        fixture,
        govfixture::PdfOfObjects(
            {"<< /Type /Catalog /Pages 2 0 R >>", govfixture::kPagesObject,
             "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R /Resources << /Font << /F1 5 0 R "
             "/F2 6 0 R >> /XObject << /Im0 7 0 R >> >> >>",
             govfixture::Stream("", content), "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
             "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>",
             govfixture::Stream("/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray "
                                "/BitsPerComponent 8",
                                std::string(1, '\x80'))}));
    const std::string saved = fScratch.File("res-out.pdf");
    GOVChangeCleanRes fix;
    const std::vector<int32_t> written = gorendertest::WriteBackPages(fixture, saved, [&](GOPage&, GOContent& page) {
        gorendertest::ForEachContent(page, [&](GOContent& each) { EXPECT_EQ(fix.ChangeBeginContent(&each), 0); });
        return true;
    });
    ASSERT_EQ(written, std::vector<int32_t>{1});
    std::vector<std::string> problems;
    EXPECT_EQ(gorendertest::CompareSavedPages(fixture, saved, written, fScratch.Path(), problems, CleanUpExact), 1);
    EXPECT_TRUE(problems.empty()) << problems[0];
    std::string json;
    ovtest::RunToolCapture({"qpdf", "--json=2", saved}, json);
    EXPECT_EQ(json.find("/Courier"), std::string::npos);
    EXPECT_EQ(json.find("/Im0"), std::string::npos);
    EXPECT_NE(json.find("/Helvetica"), std::string::npos);
}

TEST_F(GOVDocumentCleanUpTest, CorpusPagesRenderTheSameAfterCleanUp) {
    if (ovtest::CorpusDir().empty() || !ovtest::HaveTool("pdftoppm") || !ovtest::HaveTool("qpdf"))
        GTEST_SKIP() << "needs the corpus, qpdf and pdftoppm";
    GOVChangeCleanRes fix;
    for (const char* name : {"issue12823.pdf", "issue19474.pdf", "doc_actions.pdf", "annotation-line.pdf"}) {
        SCOPED_TRACE(name);
        const std::string file = ovtest::CorpusDir() + "/" + name;
        const std::string saved = fScratch.File(std::string("clean-") + name);
        const std::vector<int32_t> written = gorendertest::WriteBackPages(file, saved, [&](GOPage&, GOContent& page) {
            gorendertest::ForEachContent(page, [&](GOContent& each) { fix.ChangeBeginContent(&each); });
            return true;
        });
        std::vector<std::string> problems;
        gorendertest::CompareSavedPages(file, saved, written, fScratch.Path(), problems, CleanUpExact);
        for (const std::string& problem : problems) ADD_FAILURE() << problem;
    }
}

TEST_F(GOVDocumentCleanUpTest, CertifiedHistoryAndIdentities) {
    std::unique_ptr<GODocument> document =
        Open("cw.pdf", {"<< /Type /Catalog /Pages 2 0 R >>", govfixture::kPagesObject, govfixture::kPageObject});
    GOVChangeRemoveCWInfo fix;
    govdoctest::RunVisitor(fix, *document);
    EXPECT_EQ(fix.ChangeDocument(document.get()), 0);
    EXPECT_TRUE(govdoctest::Logged(fix, fix.GetRemovedConfiguration()).empty());
    EXPECT_TRUE(govdoctest::Logged(fix, fix.GetFailedConfiguration()).empty());
    govdoctest::ExpectPrototype(GOVChangeCleanRes::kIdentity, "Clean up unused resources", 0);
    govdoctest::ExpectPrototype(GOVChangeRemoveUnusedDests::kIdentity, "Remove unused destinations", 0xe3fe0000u);
    govdoctest::ExpectPrototype(GOVChangeRemoveCWInfo::kIdentity, "Remove Varnet PDF workflow information", 0x40000u);
}
