// The JavaScript, embedded PostScript and reference XObject checks over
// small fixtures (action chains, outlines, annotations, pages, forms drawn
// twice, hostile chains) and over the corpus, where pdfinfo -js is the
// oracle of which files hold JavaScript.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GADict.h"
#include "GODBInterpreter.h"
#include "GODocument.h"
#include "GOVCheckJavascript.h"
#include "GOVCheckPS.h"
#include "GOVCheckReferenceXObjects.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectJavascript.h"
#include "GOVisitorTestSupport.h"
#include "GPathName.h"
#include "OvTestSupport.h"
#include "XAReportRecordCursor.h"

namespace {

// Writes small PDFs from lists of object strings, runs the JavaScript, PostScript and reference
// XObject checks over them and compares the number of logged hits and the verdict. Fixture places
// entries in the catalog, the page and its annotation, and Run drives a check over the document
// and its pages. The JavaScript selection is also called directly, without a check around it, to
// look at its answers for the document, a page and an annotation one by one. The last tests cover
// registration, loading, and the report lines written from stored records.
class GOVJavascriptPSRefChecksTest : public govfixture::FixtureTest {
protected:
    // A document of one page with a link annotation (object 4); the
    // entries are added to the catalog, the page and the annotation; `more`
    // are objects 5 and on.
    std::unique_ptr<GODocument> Fixture(const std::string& name, const std::string& catalog, const std::string& page,
                                        const std::string& annotation, const std::vector<std::string>& more = {}) {
        // Objects are numbered by position from 1: catalog, page tree, page, annotation, then
        // `more` from 5. The references inside the cases rely on these numbers.
        std::vector<std::string> objects = {
            "<< /Type /Catalog /Pages 2 0 R " + catalog + " >>", govfixture::kPagesObject,
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Annots [4 0 R] " + page + " >>",
            "<< /Type /Annot /Subtype /Link /Rect [0 0 10 10] " + annotation + " >>"};
        objects.insert(objects.end(), more.begin(), more.end());
        return Open(name, objects);
    }
    // The number of hits of the check on the document, on its page and on
    // its annotations.
    struct Hits {
        size_t total;
        bool failed;
    };
    // The hits of the document, the page and the annotations are counted together, so a script in
    // all three places gives a total of 3. The verdict is read from the check after the run and
    // not derived from the count.
    template <class Check>
    Hits Run(Check& check, GODocument& document) {
        check.LinkNew();
        govdoctest::RunVisitorOverPages(check, document);
        return {govdoctest::Logged(check).size(), check.HasFailed()};
    }
};

// The doubled backslashes leave \( and \) in the file, which are escaped parentheses inside a PDF
// string. The text serves both as a direct action and, in the long chain, as an object of its own.
const char* const kScript = "<< /S /JavaScript /JS (app.alert\\(1\\)) >>";

}  // namespace

// A JavaScript name tree counts by its presence, even with no names in it. The deep bookmark is
// reached through First twice below the top item, 6 to 7 to 9, where the action sits. The loop
// cases must end without a hit, and values of the wrong type, such as an array for AA or a string
// for S, count as no script.
TEST_F(GOVJavascriptPSRefChecksTest, WhereJavaScriptIsFound) {
    struct Case {
        const char* name;
        std::string catalog, page, annotation;
        std::vector<std::string> more;
        size_t hits;
    } const cases[] = {
        {"a GoTo open action with a JavaScript Next",
         "/OpenAction << /S /GoTo /D [3 0 R /Fit] /Next [<< /S /URI /URI (u) >> " + std::string(kScript) + "] >>", "",
         "", {}, 1},
        {"an empty JavaScript name tree", "/Names << /JavaScript << /Names [] >> >>", "", "", {}, 1},
        {"a deep bookmark", "/Outlines 5 0 R", "", "",
         {"<< /Type /Outlines /First 6 0 R >>", "<< /Title (a) /Parent 5 0 R /First 7 0 R /Next 8 0 R >>",
          "<< /Title (b) /Parent 6 0 R /First 9 0 R >>", "<< /Title (c) /Parent 5 0 R >>",
          "<< /Title (d) /Parent 7 0 R /A " + std::string(kScript) + " >>"},
         1},
        {"a link with a JavaScript action", "", "", "/A " + std::string(kScript), {}, 1},
        {"a page-open action", "", "/AA << /O " + std::string(kScript) + " >>", "", {}, 1},
        {"everywhere", "/AA << /WC " + std::string(kScript) + " >>", "/AA << /C " + std::string(kScript) + " >>",
         "/AA << /E " + std::string(kScript) + " >>", {}, 3},
        {"no script, a Next loop", "/OpenAction 5 0 R", "", "/A << /S /URI /URI (u) >>",
         {"<< /S /GoTo /D [3 0 R /Fit] /Next 6 0 R >>", "<< /S /Named /N /NextPage /Next [5 0 R 6 0 R] >>"}, 0},
        {"malformed places", "/AA 5 0 R /OpenAction (x)", "/AA [1 2]", "/A << /S (JavaScript) >>", {"[1]"}, 0},
        {"an outline loop", "/Outlines 5 0 R", "", "",
         {"<< /First 6 0 R >>", "<< /Title (a) /First 6 0 R /Next 5 0 R >>"}, 0},
    };
    // Numbers the files js0.pdf, js1.pdf and so on, so no case writes over the file of another.
    int32_t n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<GODocument> document =
            Fixture("js" + std::to_string(n++) + ".pdf", c.catalog, c.page, c.annotation, c.more);
        // A new check for each case keeps hits and verdict from carrying over.
        GOVCheckJavascript check;
        const Hits hits = Run(check, *document);
        EXPECT_EQ(hits.total, c.hits);
        EXPECT_EQ(hits.failed, c.hits > 0);
    }
}

TEST_F(GOVJavascriptPSRefChecksTest, TheSelectionOnlyNotesTheFind) {
    // The removal fix takes the scripts away; the selection leaves them.
    std::unique_ptr<GODocument> document = Fixture("keep.pdf", "/Names << /JavaScript << /Names [] >> >>", "",
                                                   "/A " + std::string(kScript));
    GOVSelectJavascript select;
    // The second round repeats the same questions on the same document. It would fail if the first
    // had removed a script or left a state that changes the answers.
    for (int32_t round = 0; round < 2; ++round) {
        EXPECT_TRUE(select.SelectDocument(document.get()));
        GSharedObject<GOPage> page = document->GetPage(0);
        // The scripts are in the name tree and on the link. The page has no action of its own, so
        // the answer is false although the document has scripts.
        EXPECT_FALSE(select.SelectBeginPage(page.Get()));
        // Annotation 0 is the link, object 4, whose A entry holds the script.
        EXPECT_TRUE(select.SelectAnnotation(page->GetAnnotations()[0]));
        // Other objects are never selected.
        EXPECT_FALSE(select.SelectObject(page.Get()));
    }
    // Scripts of form fields that are on no page count through no widget.
    std::unique_ptr<GODocument> fields =
        Fixture("fields.pdf", "/AcroForm << /Fields [5 0 R] >>", "", "",
                {"<< /T (f) /AA << /K " + std::string(kScript) + " >> >>"});
    // The script hangs on the K trigger of a field that no page lists as an annotation, and the
    // catalog has no script in its own actions or name tree, so the document is not selected.
    EXPECT_FALSE(select.SelectDocument(fields.get()));
    // A clone starts with nothing found, although the selection it is made from reported scripts
    // in keep.pdf.
    std::unique_ptr<GOVisitorBase> clone(select.Clone());
    EXPECT_FALSE(static_cast<GOVSelectJavascript*>(clone.get())->WasFound());
}

TEST_F(GOVJavascriptPSRefChecksTest, LongNextChainEnds) {
    // A long chain of actions, the last one a script, and a chain that
    // leads back to its start. A walk that recursed once per action would
    // overflow the default stack after about 18,000 actions under the
    // sanitizers and 55,000 in an optimised build (a frame of 144 bytes);
    // 150,000 keeps a margin over both. The benchmark walks a million.
    const int32_t count = 150000;
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R /OpenAction 4 0 R >>", govfixture::kPagesObject,
                                        govfixture::kPageObject};
    // Room for the three fixed objects and the chain, so that the large vector does not grow step
    // by step.
    objects.reserve(count + 4);
    // Chain object i has the number i + 4 and so points on to i + 5. The last one made here has i
    // = 149998, is object 150002 and leads to 150003, which is the script added after the loop.
    for (int32_t i = 0; i < count - 1; ++i) objects.push_back("<</S/GoTo/D[3 0 R/Fit]/Next " + std::to_string(i + 5) + " 0 R>>");
    objects.push_back(kScript);
    std::unique_ptr<GODocument> document = Open("chain.pdf", objects);
    GOVSelectJavascript select;
    // The script is the very last action, so a walk that gave up early would return false here.
    EXPECT_TRUE(select.SelectDocument(document.get()));
    // Objects 4 and 5 point at each other and hold no script. The walk has to notice that it is
    // back at an action it has seen, or it would not end.
    std::unique_ptr<GODocument> loop =
        Open("loop.pdf", {"<< /Type /Catalog /Pages 2 0 R /OpenAction 4 0 R >>", govfixture::kPagesObject,
                          govfixture::kPageObject, "<< /S /GoTo /D [3 0 R /Fit] /Next 5 0 R >>",
                          "<< /S /Named /N /NextPage /Next 4 0 R >>"});
    EXPECT_FALSE(select.SelectDocument(loop.get()));
}

TEST_F(GOVJavascriptPSRefChecksTest, CorpusAgreesWithPdfinfo) {
    if (ovtest::CorpusDir().empty() || !ovtest::HaveTool("pdfinfo")) GTEST_SKIP() << "needs the corpus and pdfinfo";
    int32_t withScripts = 0;
    for (const std::string& file : ovtest::CorpusPdfFiles()) {
        SCOPED_TRACE(file);
        std::string shown;
        // Files that pdfinfo cannot read have no answer to compare with and are passed over.
        if (ovtest::RunToolCapture({"pdfinfo", "-js", file}, shown) != 0) continue;
        std::unique_ptr<GODocument> document;
        // Files the engine refuses to open are passed over as well, so the comparison covers the
        // files that both can read.
        try {
            document.reset(new GODocument(GPathName(file.c_str())));
        } catch (...) {
            continue;
        }
        // pdfinfo -js prints the scripts it finds and nothing else.
        const bool scripts = shown.find_first_not_of(" \r\n") != std::string::npos;
        GOVCheckJavascript check;
        const Hits hits = Run(check, *document);
        // Whether there are scripts is compared, not how many, since a hit marks a place and
        // pdfinfo prints script texts.
        EXPECT_EQ(hits.total > 0, scripts) << shown.substr(0, 300);
        if (scripts) ++withScripts;
    }
    // Guards against an empty success: if no compared file held a script, the loop would have
    // shown nothing about finding them.
    EXPECT_GT(withScripts, 0);
}

TEST_F(GOVJavascriptPSRefChecksTest, PostScriptFragments) {
    // Two fragments are expected: the string given to the PS operator and the PS XObject drawn as
    // P0. The path after them adds none.
    const std::string content = govfixture::Stream("", "(1 pop) PS /P0 Do 0 0 m 10 10 l S");
    const std::string ps = govfixture::Stream("/Type /XObject /Subtype /PS", "1 pop");
    std::unique_ptr<GODocument> document =
        Open("ps.pdf", {"<< /Type /Catalog /Pages 2 0 R >>", govfixture::kPagesObject,
                        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R "
                        "/Resources << /XObject << /P0 5 0 R >> >> >>",
                        content, ps});
    GOVCheckPS check;
    const Hits hits = Run(check, *document);
    EXPECT_EQ(hits.total, 2u);
    EXPECT_TRUE(hits.failed);
    std::unique_ptr<GODocument> none = Open("nops.pdf", {"<< /Type /Catalog /Pages 2 0 R >>", govfixture::kPagesObject,
                                                         govfixture::kPageObject});
    GOVCheckPS clean;
    EXPECT_EQ(Run(clean, *none).total, 0u);
}

TEST_F(GOVJavascriptPSRefChecksTest, ReferenceFormDrawnTwice) {
    // The page draws the outer form twice; the outer form draws the
    // reference form once.
    const std::string content = govfixture::Stream("", "/Fo Do q 1 0 0 1 20 0 cm /Fo Do Q");
    // The name R is looked up in the outer form's own resources. The page's resources know just
    // Fo, so the reference form can be reached only through the outer form.
    const std::string outer =
        govfixture::Stream("/Type /XObject /Subtype /Form /BBox [0 0 10 10] /Resources << /XObject << /R 6 0 R >> >>",
                           "/R Do");
    // The Ref entry is what makes this form a reference XObject; the outer form has none and adds
    // no hit.
    const std::string reference = govfixture::Stream(
        "/Type /XObject /Subtype /Form /BBox [0 0 10 10] /Ref << /F (other.pdf) /Page 0 >>", "0 0 m 5 5 l S");
    std::unique_ptr<GODocument> document =
        Open("ref.pdf", {"<< /Type /Catalog /Pages 2 0 R >>", govfixture::kPagesObject,
                         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R "
                         "/Resources << /XObject << /Fo 5 0 R >> >> >>",
                         content, outer, reference});
    GOVCheckReferenceXObjects check;
    const Hits hits = Run(check, *document);
    // Hits count drawings, not objects: two drawings of the outer form times one reference form
    // inside make 2.
    EXPECT_EQ(hits.total, 2u);
    EXPECT_TRUE(hits.failed);
}

TEST_F(GOVJavascriptPSRefChecksTest, Registration) {
    govdoctest::ExpectPrototype(GOVCheckJavascript::kIdentity, "Check for Javascript", 3825074176u);
    govdoctest::ExpectPrototype(GOVCheckPS::kIdentity, "Check for embedded PostScript fragments", 126976u);
    govdoctest::ExpectPrototype(GOVCheckReferenceXObjects::kIdentity, "Check for reference XObjects", 201453696u);
    // Nothing to store; loading rebuilds the PostScript check's selection.
    govtest::GOVTStoredAction stored;
    GOVCheckPS ps;
    ps.SaveIdentity(stored.values);
    // The loaded check comes from the registry and not from ps, so a selection found on it cannot
    // stem from the saved object. The store holds nothing, and LoadIdentity still has to set one
    // up.
    std::unique_ptr<GOVisitorBase> loaded(GOVRegistry::Create(GOVCheckPS::kIdentity));
    ASSERT_NE(loaded, nullptr);
    loaded->LoadIdentity(stored.values);
    EXPECT_NE(static_cast<GOVCheckPS*>(loaded.get())->GetSelection(), nullptr);
}

// The two records are objects 4 and 5, after catalog, page tree and page. Their entry 7 is the
// level: 13 leads to 301001 and the result true, 14 to 301002 and false.
TEST_F(GOVJavascriptPSRefChecksTest, ReportLinesOfStoredRecords) {
    // Level 13 is a warning, any other level an error.
    std::unique_ptr<GODocument> document =
        Open("records.pdf", {"<< /Type /Catalog /Pages 2 0 R >>", govfixture::kPagesObject, govfixture::kPageObject,
                             "<< /7 13 /8 1 >>", "<< /7 14 /8 2 >>"});
    GOVCheckJavascript javascript;
    GOVCheckPS ps;
    GOVCheckReferenceXObjects references;
    const struct {
        GOVisitorBase* check;
        const char* text;
    } rows[] = {{&javascript, "Document contains JavaScript"},
                {&ps, "Document contains embedded PostScript fragments"},
                {&references, "Form is a reference XObject"}};
    for (const auto& row : rows) {
        for (int32_t i = 0; i < 2; ++i) {
            govdoctest::LineCollector interpreter;
            // The collector is a local of this loop, so the previous interpreter is put back
            // before it goes out of scope. Otherwise the current interpreter would point at a
            // destroyed object.
            GODBInterpreter* previous = GODBInterpreter::ExchangeCurrent(&interpreter);
            GAObject object;
            // Round 0 reads object 4, the warning, and round 1 object 5, the error.
            document->GetGADoc().GetObject(object, 4 + i);
            XAReportRecordCursor record;
            record.SetRecord(GADict(object), document->GetGADoc());
            const bool warning = row.check->WriteRecordReport(record);
            GODBInterpreter::ExchangeCurrent(previous);
            EXPECT_EQ(interpreter.lines,
                      std::vector<std::string>({std::string(i == 0 ? "301001 " : "301002 ") + row.text}));
            EXPECT_EQ(warning, i == 0);
        }
    }
}
