// Layer flattening: the marking leaves the selected objects, unused layers
// go, and a layer still named by content nested in other containers or by
// an annotation's appearance stays. qpdf and pdftoppm read the files written.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GOPage.h"
#include "GOVChangeOCFlatten.h"
#include "GPathName.h"
#include "GOVFixtureSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GOVisitorTestSupport.h"
#include "GSharedObject.h"
#include "OvTestSupport.h"

class GOVLayerFlattenTest : public govfixture::FixtureTest {};

namespace {

// Marks every object it meets selected (or not), as the run's selection
// steps leave them.
class GOVFlattenTestSelect : public GOVDefault {
public:
    explicit GOVFlattenTestSelect(bool selected) : fSelected(selected) {}
    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }
    void VisitObject(GOObject* object) override { object->PushSelection(fSelected); }

private:
    bool fSelected;
    govtest::GOVTestAllKinds fStrategy;
    govtest::GOVTestHandler fHandler;
};

// Runs the fix over the document as a run does: the document, every page
// (selected as asked), the document's end; changed pages are written back.
void RunOverPages(GOVChangeOCFlatten& fix, GODocument& document, bool selectAll) {
    fix.EnableLogging(true);
    fix.PrepareConfiguration();
    document.PushSelection(true);
    fix.VisitDocument(&document);
    std::vector<GSharedObject<GOPage>> pages;
    GOVFlattenTestSelect select(selectAll);
    for (int32_t i = 0; i < document.GetPageCount(); ++i) {
        pages.push_back(document.GetPage(i));
        pages.back()->Accept(select);
        pages.back()->PushSelection(true);
        pages.back()->Accept(fix);
    }
    fix.EndDocument(&document);
    for (auto& page : pages) page->WriteContent(false);
    document.Pop();
    fix.FinishLogging();
}

// Layers: 10 L1 at the top of the page, 11 L2 only inside a /Span sequence
// under a clip, 12 L3 only in the annotation's appearance, 13 L4 unused.
std::vector<std::string> FlattenObjects() {
    const std::string page =
        "/OC /MC0 BDC 0 0 1 rg 0 0 50 50 re f EMC\n"
        "q 10 10 60 60 re W n /Span << /ActualText (x) >> BDC /OC /MC1 BDC 1 0 0 rg 10 10 60 60 re f EMC EMC Q\n";
    const std::string appearance = "/OC /MC2 BDC 0 1 0 rg 0 0 20 20 re f EMC";
    return {"<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [10 0 R 11 0 R 12 0 R 13 0 R] "
            "/D << /Order [10 0 R 11 0 R 12 0 R 13 0 R] >> >> >>",
            govfixture::kPagesObject,
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R /Annots [5 0 R] "
            "/Resources << /Properties << /MC0 10 0 R /MC1 11 0 R >> >> >>",
            govfixture::Stream("", page),
            "<< /Type /Annot /Subtype /Square /Rect [70 70 90 90] /F 4 /AP << /N 6 0 R >> >>",
            govfixture::Stream("/Type /XObject /Subtype /Form /BBox [0 0 20 20] /Resources << /Properties << /MC2 12 0 R >> >>",
                               appearance),
            "null", "null", "null",
            "<< /Type /OCG /Name (L1) >>", "<< /Type /OCG /Name (L2) >>", "<< /Type /OCG /Name (L3) >>",
            "<< /Type /OCG /Name (L4) >>"};
}

// The names of the layers in "OCGs" of the file.
std::vector<std::string> LayerNames(const std::string& file) {
    const ovtest::Json json = govfixture::QpdfJson(file);
    const ovtest::Json* catalog = govfixture::QpdfCatalog(json);
    const ovtest::Json* properties = govfixture::QpdfResolve(json, catalog ? catalog->Find("/OCProperties") : nullptr);
    const ovtest::Json* groups = properties ? govfixture::QpdfResolve(json, properties->Find("/OCGs")) : nullptr;
    std::vector<std::string> out;
    if (!groups) return out;
    for (const auto& item : groups->items) {
        const ovtest::Json* group = govfixture::QpdfResolve(json, &item);
        if (group && group->Find("/Name")) out.push_back(group->At("/Name").text.substr(2));
    }
    return out;
}

// The page's content as qpdf writes it in QDF form: operators one a line.
std::string QdfContent(const std::string& file, const std::string& scratch) {
    const std::string qdf = scratch + "/qdf.pdf";
    ovtest::RunTool({"qpdf", "--qdf", "--object-streams=disable", file, qdf});
    std::string out;
    ovtest::RunToolCapture({"qpdf", "--show-pages", "--with-images", qdf}, out);
    std::string contents;
    const size_t at = out.find("content:");
    const size_t ref = out.find_first_of("0123456789", at);
    if (at == std::string::npos || ref == std::string::npos) return std::string();
    const std::string number = out.substr(ref, out.find(' ', ref) - ref);
    ovtest::RunToolCapture({"qpdf", "--show-object=" + number, "--filtered-stream-data", qdf}, contents);
    return contents;
}

size_t Occurrences(const std::string& text, const std::string& word) {
    size_t n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
}

// Runs the steps one after the other over the whole document, each step
// over every page, after a step that selects everything; changed pages are
// written back.
void RunChain(GODocument& document, GTable<GOVisitorBase*>& chain) {
    document.PushSelection(true);
    std::vector<GSharedObject<GOPage>> pages;
    GOVFlattenTestSelect select(true);
    for (int32_t i = 0; i < document.GetPageCount(); ++i) {
        pages.push_back(document.GetPage(i));
        pages.back()->Accept(select);
    }
    for (int32_t s = 0; s < chain.Count(); ++s) {
        GOVisitorBase* step = chain[s];
        step->EnableLogging(true);
        step->PrepareConfiguration();
        step->VisitDocument(&document);
        for (auto& page : pages) page->Accept(*step);
        step->EndDocument(&document);
        step->FinishLogging();
    }
    for (auto& page : pages) page->WriteContent(false);
    document.Pop();
}

}  // namespace

// Flags 2 deletes what the initial view hides before it flattens: the
// pages look as before (pdftoppm) and no layer is left.
TEST_F(GOVLayerFlattenTest, FlagsTwoKeepsTheInitialViewOfCorpusFiles) {
    if (ovtest::CorpusDir().empty() || !ovtest::HaveTool("pdftoppm") || !ovtest::HaveTool("qpdf"))
        GTEST_SKIP() << "needs the corpus, qpdf and pdftoppm";
    for (const char* name : {"issue269_1.pdf", "issue12706.pdf", "issue1453.pdf", "issue17679_2.pdf"}) {
        SCOPED_TRACE(name);
        const std::string file = ovtest::CorpusDir() + "/" + name;
        std::unique_ptr<GODocument> document(new GODocument(GPathName(file.c_str())));
        GOVChangeOCFlatten fix(2);
        GTable<GOVisitorBase*> chain;
        fix.AppendExpansion(chain);
        ASSERT_EQ(chain.Count(), 4);
        RunChain(*document, chain);
        chain.DeleteAll();
        const std::string saved = Save(*document, std::string("flat-") + name);
        std::string check;
        EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", saved}, check), 0) << check;
        EXPECT_TRUE(LayerNames(saved).empty());
        for (int32_t page = 1; page <= document->GetPageCount(); ++page) {
            const std::string before = fScratch.File("b");
            const std::string after = fScratch.File("a");
            const std::string number = std::to_string(page);
            ASSERT_EQ(ovtest::RunTool({"pdftoppm", "-r", "50", "-f", number, "-l", number, "-singlefile", file, before}), 0);
            ASSERT_EQ(ovtest::RunTool({"pdftoppm", "-r", "50", "-f", number, "-l", number, "-singlefile", saved, after}), 0);
            EXPECT_TRUE(ovtest::SameFileBytes(before + ".ppm", after + ".ppm")) << page;
        }
    }
}

// The oracle tells: flattening issue269_1 (a layer off) without deleting
// the hidden content shows that content.
TEST_F(GOVLayerFlattenTest, FlagsOneShowsHiddenContent) {
    if (ovtest::CorpusDir().empty() || !ovtest::HaveTool("pdftoppm")) GTEST_SKIP() << "needs the corpus and pdftoppm";
    const std::string file = ovtest::CorpusDir() + "/issue269_1.pdf";
    std::unique_ptr<GODocument> document(new GODocument(GPathName(file.c_str())));
    GOVChangeOCFlatten fix(1);
    GTable<GOVisitorBase*> chain;
    fix.AppendExpansion(chain);
    ASSERT_EQ(chain.Count(), 1);
    RunChain(*document, chain);
    chain.DeleteAll();
    const std::string saved = Save(*document, "flat1-issue269_1.pdf");
    ASSERT_EQ(ovtest::RunTool({"pdftoppm", "-r", "50", "-singlefile", file, fScratch.File("b")}), 0);
    ASSERT_EQ(ovtest::RunTool({"pdftoppm", "-r", "50", "-singlefile", saved, fScratch.File("a")}), 0);
    EXPECT_FALSE(ovtest::SameFileBytes(fScratch.File("b.ppm"), fScratch.File("a.ppm")));
}

TEST_F(GOVLayerFlattenTest, FlagsZeroKeepsEveryLayerContentStillNames) {
    if (!ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs qpdf";
    std::unique_ptr<GODocument> document = Open("flatten0.pdf", FlattenObjects());
    GOVChangeOCFlatten fix(0);
    RunOverPages(fix, *document, true);
    const std::string saved = Save(*document, "flatten0-out.pdf");
    // L2 lies inside another sequence and L3 in an appearance: both stay.
    EXPECT_EQ(LayerNames(saved), std::vector<std::string>({"L1", "L2", "L3"}));
    std::string check;
    EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", saved}, check), 0) << check;
}

TEST_F(GOVLayerFlattenTest, FlagsOneDissolvesSelectedSequencesAndRendersTheSame) {
    if (!ovtest::HaveTool("qpdf") || !ovtest::HaveTool("pdftoppm")) GTEST_SKIP() << "needs qpdf and pdftoppm";
    std::unique_ptr<GODocument> document = Open("flatten1.pdf", FlattenObjects());
    GOVChangeOCFlatten fix(1);
    RunOverPages(fix, *document, true);
    const std::string saved = Save(*document, "flatten1-out.pdf");
    // The page's layers are gone; the appearance still names L3.
    EXPECT_EQ(LayerNames(saved), std::vector<std::string>({"L3"}));
    const std::string content = QdfContent(saved, fScratch.Path());
    EXPECT_EQ(content.find("/OC"), std::string::npos) << content;
    EXPECT_EQ(Occurrences(content, "BDC") + Occurrences(content, "BMC"), Occurrences(content, "EMC")) << content;
    EXPECT_EQ(Occurrences(content, "BDC"), 1u) << content;  // the /Span sequence
    std::string check;
    EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", saved}, check), 0) << check;
    // Every layer was on: the page looks as before.
    const std::string before = fScratch.File("before");
    const std::string after = fScratch.File("after");
    ASSERT_EQ(ovtest::RunTool({"pdftoppm", "-r", "36", "-singlefile", fScratch.File("flatten1.pdf"), before}), 0);
    ASSERT_EQ(ovtest::RunTool({"pdftoppm", "-r", "36", "-singlefile", saved, after}), 0);
    EXPECT_EQ(ovtest::ReadFileBytes(before + ".ppm"), ovtest::ReadFileBytes(after + ".ppm"));
}

TEST_F(GOVLayerFlattenTest, UnselectedObjectsKeepTheirMarking) {
    if (!ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs qpdf";
    std::unique_ptr<GODocument> document = Open("flatten2.pdf", FlattenObjects());
    GOVChangeOCFlatten fix(1);
    RunOverPages(fix, *document, false);
    EXPECT_TRUE(govdoctest::Logged(fix).empty());
    const std::string saved = Save(*document, "flatten2-out.pdf");
    EXPECT_EQ(LayerNames(saved), std::vector<std::string>({"L1", "L2", "L3"}));
}

TEST_F(GOVLayerFlattenTest, StoredWithoutFlagsIsRefused) {
    GOVChangeOCFlatten stored(2);
    govtest::GOVTStoredAction fullHolder;
    GOValueDict& full = fullHolder.values;
    stored.SaveParameters(full);
    GString message;
    GOVChangeOCFlatten loaded(2);
    loaded.LoadParameters(full);
    EXPECT_TRUE(loaded.IsReady(message));
    EXPECT_EQ(loaded.GetFlags(), 2);
    govtest::GOVTStoredAction emptyHolder;
    GOValueDict& empty = emptyHolder.values;
    loaded.LoadParameters(empty);
    EXPECT_EQ(loaded.GetFlags(), 0);
    EXPECT_FALSE(loaded.IsReady(message));
    EXPECT_EQ(govdoctest::UTF8(message), "Line %1: Incomplete Action");
    govtest::GOVTStoredAction booleanHolder;
    GOValueDict& boolean = booleanHolder.values;
    boolean.PutBool(1, true);
    loaded.LoadParameters(boolean);
    EXPECT_FALSE(loaded.IsReady(message));
    // Set through the parameters, the action is complete again.
    loaded.SetParameter(GBuffer("Flags"), GValue(int32_t(1)));
    loaded.ApplyParameters();
    EXPECT_TRUE(loaded.IsReady(message));
    EXPECT_NE(GOVRegistry::Find(GOVChangeOCFlatten::kIdentity), nullptr);
}
