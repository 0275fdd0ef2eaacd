// The annotation selections (type masks and their stored formats, flags,
// print flag, external links, appearance contents) and the external link
// check, over small fixtures and over the corpus, where qpdf's JSON (the
// links' /A /S) is the oracle.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GOAnnotation.h"
#include "GOContext.h"
#include "GOElement.h"
#include "GOPage.h"
#include "GOVAnnotationSelections.h"
#include "GOVCheckExternalLink.h"
#include "GOVDefault.h"
#include "GOVDocumentSupport.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GOVRegistry.h"
#include "GOVisitorTestSupport.h"
#include "OvTestSupport.h"

namespace {

// Checks which annotations each selection picks, how its settings survive storing and loading, and
// what the external link check reports. The fixture tests build a one-page PDF from literal
// objects and mostly ask the selection about each annotation directly, comparing the verdicts in
// page order. Where selections build on one another, they are walked over the same page object in
// sequence, and a probe then records the resulting state. The corpus test needs real files and
// qpdf, and compares the number of reported links with the number counted from qpdf's JSON.
class GOVAnnotationSelectionsTest : public govfixture::FixtureTest {
protected:
    // A one-page document holding the annotations (objects 4 and on) and
    // then the further objects.
    std::unique_ptr<GODocument> Annots(const std::string& name, const std::vector<std::string>& annotations,
                                       const std::vector<std::string>& more = {}, const std::string& page = "") {
        // Objects are numbered by their position in the list, so catalog, page tree and page take
        // 1 to 3. Two annotations give "4 0 R 5 0 R " here.
        std::string kids;
        for (size_t i = 0; i < annotations.size(); ++i) kids += std::to_string(4 + i) + " 0 R ";
        std::vector<std::string> objects = {
            "<< /Type /Catalog /Pages 2 0 R >>", govfixture::kPagesObject,
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Annots [" + kids + "] " + page + " >>"};
        objects.insert(objects.end(), annotations.begin(), annotations.end());
        // The further objects take the numbers right after the annotations: with two annotations
        // the first one is object 6. Callers write these numbers by hand into /AP or /Contents, so
        // adding an annotation to a fixture shifts them.
        objects.insert(objects.end(), more.begin(), more.end());
        return Open(name, objects);
    }
    // The extra text goes into the dictionary unchanged, so it has to be complete PDF key and
    // value pairs, such as "/F 4".
    static std::string Annot(const std::string& subtype, const std::string& extra = "") {
        return "<< /Type /Annot /Subtype /" + subtype + " /Rect [0 0 10 10] " + extra + " >>";
    }
    // What the selection says of each annotation of the first page.
    static std::vector<bool> Verdicts(GOVSelect& select, GODocument& document) {
        std::vector<bool> out;
        // The shared handle keeps the page for the whole loop, because the annotation table below
        // is a reference into it.
        GSharedObject<GOPage> page = document.GetPage(0);
        const auto& annotations = page->GetAnnotations();
        for (int32_t i = 0; i < annotations.Count(); ++i) out.push_back(select.SelectAnnotation(annotations[i]));
        return out;
    }
    // Builds a selection from hand-made stored values, with the mask under key 1. Format 0 writes
    // no version entry at all, which stands for an action saved without one.
    static GOVSelectAnnotation Reloaded(int32_t mask, int32_t format) {
        govtest::GOVTStoredAction stored;
        stored.values.PutLong(1, mask);
        if (format) GOVDocumentSupport::StoreVersion(stored.values, format);
        GOVSelectAnnotation select;
        select.LoadParameters(stored.values);
        return select;
    }
};

}  // namespace

TEST_F(GOVAnnotationSelectionsTest, TypeMasksAndTheirFormats) {
    std::unique_ptr<GODocument> document =
        Annots("types.pdf", {Annot("Widget"), Annot("Polygon"), Annot("Blob"), "<< /Type /Annot /Rect [0 0 1 1] >>",
                             Annot("Stamp")});
    // Unknown subtypes, and none, only with bit 30.
    GOVSelectAnnotation others(GOVSelectAnnotation::kOtherTypes);
    // Polygon and Widget have type bits of their own, so bit 30 leaves them out. Only Blob and the
    // annotation without a subtype count as other types.
    EXPECT_EQ(Verdicts(others, *document), (std::vector<bool>{false, false, true, true, false}));
    GOVSelectAnnotation stamps(32);
    EXPECT_EQ(Verdicts(stamps, *document), (std::vector<bool>{false, false, false, false, true}));
    // Saved in the oldest format that holds the mask.
    const struct {
        // Bits 16 to 24 are unknown to format 1 and bits 19 to 24 to format 2. Without bit 30 the
        // highest bit decides: 0x8000 fits format 1, 0x40000 needs 2 and 0x80000 needs 3. With bit
        // 30 an old format adds its unknown bits on loading, so it fits only if they are all set
        // already: 0x41ff0000 can go into format 1, 0x41f80000 into format 2, but 0x40000001 would
        // come back changed and needs 3.
        int32_t mask;
        int32_t format;
    } saved[] = {{0x80000, 3},      {0x40000, 2},       {0x8000, 1},           {0x40000000, 3},
                 {0x41ff0000, 1},   {0x41f80000, 2},    {0x40000001, 3},   {0x4fffffff, 1}};
    for (const auto& c : saved) {
        SCOPED_TRACE(c.mask);
        govtest::GOVTStoredAction stored;
        GOVSelectAnnotation select(c.mask);
        select.SaveParameters(stored.values);
        EXPECT_EQ(govdoctest::StoredVersions(stored.values), std::vector<int32_t>{c.format});
        int32_t mask = 0;
        EXPECT_TRUE(stored.values.GetLong(1, mask));
        EXPECT_EQ(mask, c.mask);
        // And back unchanged, with the format's reading.
        EXPECT_EQ(Reloaded(c.mask, c.format).GetMask(), c.mask);
    }
    // A mask of format 1 with bit 30 takes the types it did not know, so
    // widgets are selected; without bit 30 they are dropped.
    EXPECT_EQ(Reloaded(0x40000000, 1).GetMask(), 0x41ff0000);
    // Without a version entry the mask is read as format 1, with the same result.
    EXPECT_EQ(Reloaded(0x40000000, 0).GetMask(), 0x41ff0000);
    GOVSelectAnnotation widgets = Reloaded(0x40000000, 1);
    // The reloaded mask is 0x41ff0000, which covers Widget and Polygon as well as the other types.
    // Stamp is bit 5 (32), which was known to format 1 and is not set, so it stays unselected.
    EXPECT_EQ(Verdicts(widgets, *document), (std::vector<bool>{true, true, true, true, false}));
    // Format 2 already knew bits 16 to 18, so only 19 to 24 are added: 0x40000000 | 0x01f80000 is
    // 0x41f80000.
    EXPECT_EQ(Reloaded(0x40000000, 2).GetMask(), 0x41f80000);
    // All the bits set here are 16 to 24, and bit 30 is missing, so nothing of the mask is left.
    EXPECT_EQ(Reloaded(0x1ff0000, 1).GetMask(), 0);
    EXPECT_EQ(Reloaded(0x80000, 3).GetMask(), 0x80000);
    // The named value is taken only as a long.
    GOVSelectAnnotation named(1);
    named.SetParameter(GBuffer("AnnotationTypes"), GValue(true));
    named.ApplyParameters();
    EXPECT_EQ(named.GetMask(), 1);
    named.SetParameter(GBuffer("AnnotationTypes"), GValue(int32_t(64)));
    named.ApplyParameters();
    EXPECT_EQ(named.GetMask(), 64);
}

TEST_F(GOVAnnotationSelectionsTest, FlagsAndPrintSetting) {
    std::unique_ptr<GODocument> document =
        Annots("flags.pdf", {Annot("Text", "/F 4"), Annot("Text", "/F 6"), Annot("Text"), Annot("Text", "/F 2")});
    // With true, one set bit of the mask is enough; with false, one clear bit is enough. The two
    // are therefore not opposites when the mask has several bits: for mask 6, /F 4 is selected
    // both ways, because bit 4 is set and bit 2 is clear. A missing /F counts as 0.
    const struct {
        int32_t mask;
        bool set;
        std::vector<bool> selected;
    } flags[] = {{6, false, {true, false, true, true}},
                 {6, true, {true, true, false, true}},
                 {2, true, {false, true, false, true}}};
    for (const auto& c : flags) {
        GOVSelectAnnotationByFlags select(c.mask, c.set);
        EXPECT_EQ(Verdicts(select, *document), c.selected) << c.mask << c.set;
        govtest::GOVTStoredAction stored;
        select.SaveParameters(stored.values);
        // Starts from mask 0 and the opposite value, so both settings can match only if they were
        // really loaded.
        GOVSelectAnnotationByFlags loaded(0, !c.set);
        loaded.LoadParameters(stored.values);
        EXPECT_EQ(loaded.GetMask(), c.mask);
        EXPECT_EQ(loaded.GetValue(), c.set);
    }
    GOVSelectAnnotationByPrint notPrinted(false);
    // The print flag has the value 4, so /F 4 and /F 6 count as printing, while /F 2 and a missing
    // /F do not. The hidden flag (2) in /F 6 makes no difference.
    EXPECT_EQ(Verdicts(notPrinted, *document), (std::vector<bool>{false, false, true, true}));
    GOVSelectAnnotationByPrint printed(true);
    EXPECT_EQ(Verdicts(printed, *document), (std::vector<bool>{true, true, false, false}));
    GString text;
    notPrinted.GetDescription(text);
    EXPECT_EQ(govdoctest::UTF8(text), "Select annotations if not set to printing");
    printed.GetDescription(text);
    EXPECT_EQ(govdoctest::UTF8(text), "Select annotations if set to printing");
    govtest::GOVTStoredAction stored;
    // Loading into the selection that was set to true shows that the stored false replaces it.
    // This comes last because it changes what "printed" selects.
    notPrinted.SaveParameters(stored.values);
    printed.LoadParameters(stored.values);
    EXPECT_FALSE(printed.GetPrint());
}

TEST_F(GOVAnnotationSelectionsTest, ExternalLinksByKind) {
    // Three of the six must stay out whatever the kinds: the GoTo action and the plain /Dest lead
    // to places in the same document, and the last annotation has a URI action but is not a link.
    std::unique_ptr<GODocument> document = Annots(
        "links.pdf", {Annot("Link", "/A << /S /GoTo /D [3 0 R /Fit] >>"), Annot("Link", "/A << /S /GoToR /F (o.pdf) >>"),
                      Annot("Link", "/A << /S /Launch /F (app) >>"), Annot("Link", "/A << /S /URI /URI (http://a) >>"),
                      Annot("Link", "/Dest [3 0 R /Fit]"), Annot("Text", "/A << /S /URI /URI (http://a) >>")});
    // The kinds are bits: 1 for GoToR, 2 for Launch and 4 for URI. So 7 takes all three and 0
    // takes none.
    const struct {
        int32_t kinds;
        std::vector<bool> selected;
    } cases[] = {{7, {false, true, true, true, false, false}},
                 {2, {false, false, true, false, false, false}},
                 {4, {false, false, false, true, false, false}},
                 {0, {false, false, false, false, false, false}}};
    for (const auto& c : cases) {
        GOVSelectExtLinkAnnot select(c.kinds);
        EXPECT_EQ(Verdicts(select, *document), c.selected) << c.kinds;
    }
    // The check reports what its selection picks.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kinds);
        // The annotations come in the same order as in links.pdf, so the same expected verdicts
        // can be used for the check.
        std::unique_ptr<GODocument> fresh = Annots(
            "check" + std::to_string(c.kinds) + ".pdf",
            {Annot("Link", "/A << /S /GoTo /D [3 0 R /Fit] >>"), Annot("Link", "/A << /S /GoToR /F (o.pdf) >>"),
             Annot("Link", "/A << /S /Launch /F (app) >>"), Annot("Link", "/A << /S /URI /URI (http://a) >>"),
             Annot("Link", "/Dest [3 0 R /Fit]"), Annot("Text", "/A << /S /URI /URI (http://a) >>")});
        GOVCheckExternalLink check(c.kinds);
        check.LinkNew();
        govdoctest::RunVisitorOverPages(check, *fresh);
        // Adding up the verdicts gives the number of reports: 3 for kinds 7, 1 each for 2 and 4,
        // and 0 for kinds 0, where the check must not fail either.
        size_t expected = 0;
        for (bool s : c.selected) expected += s;
        EXPECT_EQ(govdoctest::LoggedValues(check, "Instances").size(), expected);
        EXPECT_EQ(check.HasFailed(), expected > 0);
    }
    // Loading the kinds replaces the check's selection.
    govtest::GOVTStoredAction stored;
    stored.values.PutLong(1, 2);
    GOVCheckExternalLink check(7);
    check.LoadParameters(stored.values);
    EXPECT_EQ(check.GetKinds(), 2);
    // Stops the test if the selection has another type, since the static_cast on the next line
    // does not check it.
    ASSERT_NE(dynamic_cast<GOVSelectExtLinkAnnot*>(check.GetSelection()), nullptr);
    EXPECT_EQ(static_cast<GOVSelectExtLinkAnnot*>(check.GetSelection())->GetKinds(), 2);
}

namespace {

// Notes, for every path of the walk, whether it lies in an annotation's
// appearance and whether it is selected; and the annotations' verdicts.
class SelectionProbe : public GOVDefault {
public:
    // All types are asked for, because the probe wants paths on the page and inside appearances as
    // well as the annotations.
    SelectionProbe() { fStrategy.AddTypes(GOTypeSet(GOTypeSet::kAll)); }
    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }
    // The innermost annotation on the context stack tells where the path lies. With an empty
    // stack, or a null entry on top, it counts as page content. A selected path in a stamp's
    // appearance gives "Stamp+".
    void VisitPath(GOPath* object) override {
        const GTable<GOAnnotation*>& annotations = GOContext::AnnotationStack();
        std::string where = "page";
        if (annotations.Count() > 0 && annotations[annotations.Count() - 1]) {
            GBuffer subtype;
            annotations[annotations.Count() - 1]->GetSubtype(subtype);
            where = subtype.CString();
        }
        seen.push_back(where + (object->IsSelected() ? "+" : "-"));
    }
    void VisitAnnotation(GOAnnotation* object) override {
        GBuffer subtype;
        object->GetSubtype(subtype);
        seen.push_back(std::string("annotation ") + subtype.CString() + (object->IsSelected() ? "+" : "-"));
    }
    // Entries in the order of the walk, which the test compares as a whole: an appearance's path
    // comes before its annotation.
    std::vector<std::string> seen;

private:
    GOProcessingStrategyDefault fStrategy;
    govtest::GOVTestHandler fHandler{false};
};

}  // namespace

TEST_F(GOVAnnotationSelectionsTest, AppearanceContentsFollowTheirAnnotation) {
    const std::string appearance = govfixture::Stream("/Type /XObject /Subtype /Form /BBox [0 0 10 10]", "0 0 m 5 5 l S");
    // The action changes only the result for the page's own path, "page-" for 0 and "page+" for 1.
    // In both cases the appearance paths follow their annotation: selected in the stamp,
    // unselected in the square.
    const struct {
        int32_t action;
        std::vector<std::string> seen;
    } cases[] = {{0, {"page-", "Stamp+", "annotation Stamp+", "Square-", "annotation Square-"}},
                 {1, {"page+", "Stamp+", "annotation Stamp+", "Square-", "annotation Square-"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        // The annotations are objects 4 and 5, so the two appearances are 6 and 7 and the page
        // content is 8. Each annotation has its own form, so that one verdict cannot spill over to
        // the other.
        std::unique_ptr<GODocument> document =
            Annots("ap" + std::to_string(c.action) + ".pdf", {Annot("Stamp", "/AP << /N 6 0 R >>"), Annot("Square", "/AP << /N 7 0 R >>")},
                   {appearance, appearance, govfixture::Stream("", "0 0 m 50 50 l S")}, "/Contents 8 0 R");
        // Stamps, then the appearance contents of what was selected.
        GOVSelectAnnotation stamps(32);
        GOVSelectAnnotAppearanceContentsFromAnnot contents(c.action);
        SelectionProbe probe;
        GSharedObject<GOPage> page = document->GetPage(0);
        {
            // The three walks share one page object and one context, and their order matters: the
            // first sets the annotations' selection, the second derives the appearance contents
            // from it, and the probe reads both.
            GOContextScope scope(document.get());
            page->Accept(stamps);
            page->Accept(contents);
            page->Accept(probe);
        }
        EXPECT_EQ(probe.seen, c.seen);
    }
    GOVSelectAnnotAppearanceContentsFromAnnot prototype;
    // It works on the result of an earlier selection, so it takes one input and has to stay
    // ungrouped.
    EXPECT_EQ(prototype.GetSelectionInputCount(), 1);
    EXPECT_EQ(prototype.GetGroupingClass(), GOVisitorBase::kGroupNever);
}

TEST_F(GOVAnnotationSelectionsTest, RegisteredPrototypes) {
    govdoctest::ExpectPrototype(2062, "Select annotations", 3072u);
    govdoctest::ExpectPrototype(4604, "Use flags to select annotation", 3072u);
    govdoctest::ExpectPrototype(3179, "Select annotations by print setting", 3072u);
    govdoctest::ExpectPrototype(2081, "Select external hyperlink annotations", 3072u);
    govdoctest::ExpectPrototype(
        4754, "Select annotations' appearance streams contents according to annotation selection", 0u);
    govdoctest::ExpectPrototype(3182, "Check external hyperlink annotations", 3072u);
    // -1 has every bit set, including bit 30, so the prototype starts with all types and the other
    // types on.
    EXPECT_EQ(static_cast<const GOVSelectAnnotation*>(GOVRegistry::Find(2062))->GetMask(), -1);
    const auto* flags = static_cast<const GOVSelectAnnotationByFlags*>(GOVRegistry::Find(4604));
    // The default picks annotations whose hidden flag (2) is set.
    EXPECT_EQ(flags->GetMask(), 2);
    EXPECT_TRUE(flags->GetValue());
}

TEST_F(GOVAnnotationSelectionsTest, CorpusLinksAgreeWithQpdf) {
    if (ovtest::CorpusDir().empty() || !ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs the corpus and qpdf";
    // Sums the links compared over all files, so that the test cannot pass without having compared
    // any.
    int32_t external = 0;
    for (const std::string& file : ovtest::CorpusPdfFiles()) {
        ovtest::Json json;
        try {
            json = govfixture::QpdfJson(file);
        } catch (...) {
            continue;  // qpdf could not show it
        }
        const ovtest::Json* pages = json.Find("pages");
        if (!pages) continue;
        // What qpdf shows: per kind (1 GoToR, 2 Launch, 4 URI) the number of
        // link annotations whose action has that /S.
        size_t shown[5] = {};
        for (const ovtest::Json& page : pages->items) {
            const ovtest::Json* dict = govfixture::QpdfObject(json, page.At("object").text);
            const ovtest::Json* annots = dict ? govfixture::QpdfResolve(json, dict->Find("/Annots")) : nullptr;
            // A page without /Annots leaves the pointer null, and the loop then does not run.
            for (size_t i = 0; annots && i < annots->items.size(); ++i) {
                const ovtest::Json* annot = govfixture::QpdfResolve(json, &annots->items[i]);
                const ovtest::Json* subtype = annot ? annot->Find("/Subtype") : nullptr;
                if (!subtype || subtype->text != "/Link") continue;
                // The action and its /S may each be indirect references, so both are resolved
                // before the name is compared.
                const ovtest::Json* action = govfixture::QpdfResolve(json, annot->Find("/A"));
                const ovtest::Json* kind = action ? govfixture::QpdfResolve(json, action->Find("/S")) : nullptr;
                const std::string s = kind ? kind->text : "";
                shown[s == "/GoToR" ? 1 : s == "/Launch" ? 2 : s == "/URI" ? 4 : 0]++;
            }
        }
        // Files without external links are passed over before they are opened, which keeps the
        // walk to files with something to compare.
        if (shown[1] + shown[2] + shown[4] == 0) continue;
        SCOPED_TRACE(file);
        // The same number serves as the kinds of the check and as the index into the counts.
        for (int32_t kind : {1, 2, 4}) {
            std::unique_ptr<GODocument> document;
            try {
                document.reset(new GODocument(GPathName(file.c_str())));
            } catch (...) {
                // A document that cannot be opened is left out for the remaining kinds as well.
                break;
            }
            GOVCheckExternalLink check(kind);
            govdoctest::RunVisitorOverPages(check, *document);
            EXPECT_EQ(govdoctest::LoggedValues(check, "Instances").size(), shown[kind]) << kind;
            external += static_cast<int32_t>(shown[kind]);
        }
    }
    EXPECT_GT(external, 0);
}
