// Guides in the document catalog: the "Default" form found and read at
// load (the first of several), the keys it lacks added; the write-back's
// one "Default" stream at the end of "Guides" with every older one removed
// and the others kept in order; wrong kinds raising before anything is
// changed; stored guides that could not be read kept; and a save with
// guides at 100 pt and 200 pt reopened with exactly these two, checked with
// qpdf's JSON and pikepdf.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ContentClasses.h"
#include "ContentParseException.h"
#include "DocumentOpenException.h"
#include "ErrorLocations.h"
#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GADocSaveParams.h"
#include "GAException.h"
#include "GAFilter.h"
#include "GAFileLayer.h"
#include "GAName.h"
#include "GAObjectImp.h"
#include "GAStream.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GName.h"
#include "GOContent.h"
#include "GOContentParser.h"
#include "GODocument.h"
#include "GOElement.h"
#include "GOForm.h"
#include "GOFormResource.h"
#include "GOInitialize.h"
#include "GOMarkedContainer.h"
#include "GPathName.h"
#include "GOXObjectResource.h"
#include "GRectBase.h"
#include "GString.h"
#include "GTable.h"
#include "GUTF8Encoding.h"
#include "GuideMarks.h"
#include "GuidesCatalog.h"
#include "GuideTestSupport.h"
#include "OvTestSupport.h"
#include "PdfBindings.h"

using namespace KvelDoc;

namespace guides_catalog_test {

// Stands in for the PDF glue's reader of guide forms: each marked section
// of the form's content becomes the guide path its element's box shows,
// then the read hook consumes them; and for its writer: each guide path
// becomes an "inpd:PathProps" section of its line.
std::vector<std::string>* gReadNames = nullptr;

// Free function used as the content reader hook. It turns a form's marked sections into guides in
// one pass. With a null engine content it returns before logging, so such a call leaves no trace
// in gReadNames.
void GuidesCatalogReader(Content& content, GOContent* engine, GODocument*, KvelSys::StatusReporting*) {
    if (engine == nullptr) return;
    std::vector<Guide> guides;
    for (int32_t i = 0; i < engine->GetCount(); ++i) {
        auto* section = dynamic_cast<GOMarkedContainer*>(engine->GetAt(i));
        // An empty section is skipped because GetAt(0) below needs a first item. Only that first
        // item decides the guide; later ones in the same section are not looked at.
        if (section == nullptr || section->GetContent()->GetCount() == 0) continue;
        GRectBase<double> box;
        auto* element = dynamic_cast<GOElement*>(section->GetContent()->GetAt(0));
        if (element == nullptr) continue;
        element->GetBoundingBox(box);
        // A box taller than wide is a vertical guide, placed at the middle of its x range, so a
        // box widened evenly by the stroke gives the same position. For "10 -8192 m 10 8191 l" the
        // middle is x = 10 pt, which becomes coordinate 10000.
        if (box.right - box.left < box.top - box.bottom)
            guides.push_back(Guide(Guide::kVertical, KvelObj::PointsToCoordinate((box.left + box.right) / 2)));
        else
            guides.push_back(Guide(Guide::kHorizontal, KvelObj::PointsToCoordinate((box.bottom + box.top) / 2)));
    }
    // Logs how many guides the form gave, as text, so that one entry shows both that a read
    // happened and what it found. A form with two good sections adds "2".
    if (gReadNames != nullptr) gReadNames->push_back(std::to_string(guides.size()));
    // The paths have to be in the content before ConsumeGuides runs, since that call works on what
    // the content holds.
    AddGuidePaths(guides, content);
    ConsumeGuides(content);
}

// Builds the sections as PDF operator text and lets the engine's parser fill the form from it,
// instead of creating engine elements one by one. Objects that are not guides are skipped, and
// without guides the text stays empty.
void GuidesCatalogWriter(Content& content, GOForm& form) {
    std::string bytes;
    for (auto at = content.ContentBegin(), end = content.ContentEnd(); at != end; ++at) {
        if (!IsGuide(**at)) continue;
        const KvelObj::Rectangle box = static_cast<KvelObj::Object*>(*at)->GetBoundingBox(4, 1.0);
        // The box of a guide path is one unit wide across its line, so a width of exactly 1 means
        // vertical. The position is then taken from x, otherwise from y.
        const bool vertical = box.width == 1;
        const std::string at0 = std::to_string(KvelObj::CoordinateToPoints(vertical ? int32_t(box.x) : int32_t(box.y)));
        bytes += "/inpd:PathProps <</isGuide true>> BDC ";
        // The fixed ends -8192 and 8191 are the limits of the BBox that GuideForm writes. Only the
        // other coordinate varies: a horizontal guide at 100000 gives a line from (-8192, 100) to
        // (8191, 100).
        bytes += vertical ? at0 + " -8192 m " + at0 + " 8191 l S" : "-8192 " + at0 + " m 8191 " + at0 + " l S";
        bytes += " EMC\n";
    }
    const GADoc doc = form.GetFormResource()->GetStream().GetDoc();
    GTable<GAStream> streams;
    // This stream only carries the text to the parser below. It has no filters, because the bytes
    // are plain operators.
    streams.Append(GAStream(doc, GADict(doc, kGADirect), GBuffer(bytes.c_str()), GTable<GAFilter>(), kGADirect));
    GOContentParser parser;
    parser.Parse(streams, form.GetResourceManager(), *form.GetContent());
    // The parser wrote straight into the form's content object, so the form is told of the change
    // afterwards.
    form.NotifyChange();
}

class GuidesCatalogTest : public ::testing::Test {
protected:
    // The hooks are set before any test opens a document, because loading already calls the
    // reader. They are free functions without access to the fixture, so gReadNames points them to
    // fRead.
    void SetUp() override {
        KvelObj::Initialize();
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
        gReadNames = &fRead;
        SetContentReader(GuidesCatalogReader);
        SetFormContentWriter(GuidesCatalogWriter);
    }
    // Puts empty hooks back and clears the global pointer, so nothing refers to this fixture once
    // it is gone. The document is released before GOTerminate because it holds an engine document.
    void TearDown() override {
        SetFormContentWriter(FormContentWriter());
        SetContentReader(ContentReader());
        gReadNames = nullptr;
        fDocument.reset();
        GOTerminate();
    }
    // A one-page file; `catalog` is added to the catalog's entries and
    // `extra` are objects 4 on.
    Document& Open(const std::string& catalog, const std::vector<std::string>& extra = {}) {
        const std::string path = fScratch.File("guides.pdf");
        // The place in this vector decides the object number, the first body being object 1. That
        // is why the catalog refers to 2 0 R and the page tree to 3 0 R, and why extra[0] is
        // reached as 4 0 R.
        std::vector<std::string> bodies = {"<</Type/Catalog/Pages 2 0 R" + catalog + ">>",
                                           "<</Type/Pages/Kids[3 0 R]/Count 1>>",
                                           "<</Type/Page/Parent 2 0 R/MediaBox[0 0 200 200]>>"};
        bodies.insert(bodies.end(), extra.begin(), extra.end());
        {
            // The inner block closes the stream, so all bytes are in the file before the Document
            // below opens it.
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << ovtest::PdfOfBodies(bodies);
        }
        // The returned reference is valid only until the next Open or reset of fDocument; tests
        // that open in a loop take a new one each round.
        fDocument.reset(new Document(KvelSys::FileSpec(path), OpenOptions()));
        return *fDocument;
    }
    // Fetches the catalog from the engine document at each call, so a test that has replaced
    // fDocument gets the catalog of the new one.
    GADict Catalog() {
        GADict catalog;
        fDocument->GetEngineDocument()->GetGADoc().GetCatalog(catalog);
        return catalog;
    }
    // The "Name" strings of the streams of "Guides" ("?" for none).
    std::vector<std::string> GuideNames() {
        // Walks PieceInfo, inPDF and Guides without checking the kinds on the way. The tests call
        // it after a WriteGuides that returned normally, when the path is there and the elements
        // are streams.
        GADict pieceInfo, inPdf;
        GAArray guides;
        Catalog().GetDict(pieceInfo, GName("PieceInfo"));
        pieceInfo.GetDict(inPdf, GName("inPDF"));
        inPdf.GetArray(guides, GName("Guides"));
        std::vector<std::string> names;
        for (int32_t i = 0; i < guides.GetCount(); ++i) {
            GAStream stream;
            guides.GetStream(stream, i);
            GADict dictionary;
            stream.GetDict(dictionary);
            // Looks for the key before reading it, so that an unnamed stream shows up as "?" and
            // keeps its place in the order.
            if (!dictionary.Has(GName("Name"))) {
                names.push_back("?");
                continue;
            }
            GAString name;
            dictionary.GetString(name, GName("Name"));
            GBuffer bytes;
            name.GetBytes(bytes);
            // The length is passed explicitly, so the result does not depend on a terminating zero
            // in the buffer.
            names.push_back(std::string(reinterpret_cast<const char*>(bytes.Data()), bytes.Length()));
        }
        return names;
    }
    // Writes the engine document as it stands. Guides that are only in the document's list are not
    // put into the catalog here, so WriteGuides has to come first.
    std::string Save() {
        const std::string saved = fScratch.File("saved.pdf");
        guide_test_support::SaveEngineDocument(*fDocument, saved);
        return saved;
    }

    // Declared before fDocument and therefore destroyed after it: the scratch directory outlives
    // the document opened from it.
    ovtest::ScratchDir fScratch;
    std::unique_ptr<Document> fDocument;
    // Despite its name this holds guide counts, one entry for each logged call of
    // GuidesCatalogReader. Its size tells how many forms were read.
    std::vector<std::string> fRead;
};

// An empty name leaves the Name key out instead of writing an empty string, and typed = false
// leaves out Type and Subtype. Length counts the content alone, not the line break before
// endstream, so GuideForm("A", "") says /Length 0.
std::string GuideForm(const std::string& name, const std::string& content, bool typed = true) {
    return std::string("<<") + (typed ? "/Type/XObject/Subtype/Form" : "") + "/BBox[-8192 -8192 8191 8191]" +
           (name.empty() ? "" : "/Name(" + name + ")") + "/Length " + std::to_string(content.size()) +
           ">>stream\n" + content + "\nendstream";
}

// Read back through GuidesCatalogReader these two give a vertical guide at 10000 and a horizontal
// one at 20000, a point being 1000 coordinate units.
const char kVertical10[] = "/inpd:PathProps <</isGuide true>> BDC 10 -8192 m 10 8191 l S EMC";
const char kHorizontal20[] = "/inpd:PathProps <</isGuide true>> BDC -8192 20 m 8191 20 l S EMC";

}  // namespace guides_catalog_test

using namespace guides_catalog_test;

TEST_F(GuidesCatalogTest, WithoutPieceInfoTheListIsEmptyAndAWriteMakesTheWholePath) {
    Document& document = Open("");
    EXPECT_EQ(document.GetGuides().GetCount(), 0u);
    EXPECT_TRUE(fRead.empty());
    // The guide list is empty here, and the write still creates PieceInfo, inPDF, Guides and one
    // "Default" stream.
    WriteGuides(Catalog(), document);
    EXPECT_EQ(GuideNames(), (std::vector<std::string>{"Default"}));
    // Written again: still one.
    WriteGuides(Catalog(), document);
    EXPECT_EQ(GuideNames(), (std::vector<std::string>{"Default"}));
}

TEST_F(GuidesCatalogTest, LoadingReadsTheFirstDefaultAndAddsTheKeysItLacks) {
    Document& document =
        Open("/PieceInfo<</inPDF<</Guides[4 0 R 5 0 R 6 0 R]>>>>",
             {GuideForm("Other", kHorizontal20), GuideForm("Default", kVertical10, false),
              GuideForm("Default", std::string(kVertical10) + " " + kHorizontal20)});
    // The three forms are made so that the answer names the one read. Object 6 would have logged
    // "2", and object 4 would have logged "1" but given a horizontal guide at 20000 in the next
    // check.
    EXPECT_EQ(fRead, (std::vector<std::string>{"1"}));
    EXPECT_EQ(document.GetGuides().GetGuides(), (std::vector<Guide>{Guide(Guide::kVertical, 10000)}));
    EXPECT_FALSE(document.GetGuides().HasUnreadStoredGuides());
    // Object 5 was written to the file without Type and Subtype. Finding both here shows that
    // loading added them to the engine's object.
    GAObject object;
    fDocument->GetEngineDocument()->GetGADoc().GetObject(object, 5);
    GADict dictionary;
    GAStream(object).GetDict(dictionary);
    GAName type, subtype;
    dictionary.GetName(type, GName("Type"));
    dictionary.GetName(subtype, GName("Subtype"));
    EXPECT_TRUE(type.IsValid());
    EXPECT_TRUE(subtype.IsValid());
}

TEST_F(GuidesCatalogTest, ARevertReadsTheGuidesAgainOnceAndFormsKeepTheirGuideSections) {
    Document& document = Open("/PieceInfo<</inPDF<</Guides[4 0 R]>>>>",
                              {GuideForm("Default", std::string(kVertical10) + " " + kHorizontal20)});
    const std::vector<Guide> read = {Guide(Guide::kVertical, 10000), Guide(Guide::kHorizontal, 20000)};
    EXPECT_EQ(document.GetGuides().GetGuides(), read);
    // A revert that added to the old list instead of replacing it would leave four guides, so
    // comparing with the same two also catches a double read.
    document.RevertToSaved();
    EXPECT_EQ(document.GetGuides().GetGuides(), read);

    GAObject object;
    fDocument->GetEngineDocument()->GetGADoc().GetObject(object, 4);
    // Binds the stored guide form to a form content of its own, as for an ordinary form, to show
    // that its guide sections are left alone there.
    FormContent form(&document);
    std::dynamic_pointer_cast<PdfFormContent>(form.GetSource())
        ->Bind(new GOForm(GOXObjectResource::FromStream(object)), true);
    GOContent* engine = form.GetSource()->GetEngineContent();
    ASSERT_NE(engine, nullptr);
    ASSERT_EQ(engine->GetCount(), 2);
    // The engine content has one item for each BDC to EMC section, so the count of 2 has to be the
    // same before and after this call.
    RemoveGuideSections(form);
    EXPECT_EQ(engine->GetCount(), 2);
}

TEST_F(GuidesCatalogTest, AWriteRemovesEveryDefaultAlsoAdjacentOnesAndKeepsTheRestInOrder) {
    Document& document =
        Open("/PieceInfo<</inPDF<</Guides[4 0 R 5 0 R 6 0 R 7 0 R 8 0 R 9 0 R]>>>>",
             {GuideForm("A", ""), GuideForm("Default", ""), GuideForm("Default", ""), GuideForm("B", ""),
              GuideForm("", ""), GuideForm("Default", "")});
    // Objects 5 and 6 are neighbours on purpose: a loop that removes an element and then steps on
    // would jump over the second. Object 9 is already last, and must be replaced, not kept beside
    // the new stream.
    WriteGuides(Catalog(), document);
    EXPECT_EQ(GuideNames(), (std::vector<std::string>{"A", "B", "?", "Default"}));
}

TEST_F(GuidesCatalogTest, WrongKindsRaiseBeforeTheCatalogChanges) {
    struct Case {
        const char* what;
        std::string catalog;
        std::vector<std::string> extra;
    };
    // Each row puts the wrong kind one step further down the path: the entry itself, inPDF,
    // Guides, an element of the array, and finally the element's Name, which is the name /Default
    // where a string is expected.
    const Case cases[] = {
        {"PieceInfo an array", "/PieceInfo[1 2]", {}},
        {"inPDF a number", "/PieceInfo<</inPDF 3>>", {}},
        {"Guides holding a number", "/PieceInfo<</inPDF<</Guides 5>>>>", {}},
        {"an element that is no stream", "/PieceInfo<</inPDF<</Guides[4 0 R 7]>>>>", {GuideForm("A", "")}},
        {"a Name that is a name", "/PieceInfo<</inPDF<</Guides[4 0 R]>>>>",
         {"<</Type/XObject/Subtype/Form/BBox[0 0 1 1]/Name/Default/Length 0>>stream\n\nendstream"}},
    };
    for (const Case& c : cases) {
        Document& document = Open(c.catalog, c.extra);
        // Loading collects the error, marked as the load's, and opens.
        EXPECT_EQ(document.GetErrorAggregator().GetCount(), 1u) << c.what;
        // EXPECT_EQ does not stop the test, so the count is checked again before the first error
        // is fetched.
        if (document.GetErrorAggregator().GetCount() == 1u) {
            EXPECT_EQ(GetActionIdentity(*document.GetErrorAggregator().GetError(0)), Document::kLoadErrorsID) << c.what;
        }
        EXPECT_EQ(document.GetGuides().GetCount(), 0u) << c.what;
        // Gives the write a guide to store, so the exception below cannot be put down to an empty
        // list.
        document.GetGuides().GetGuides().push_back(Guide(Guide::kVertical, 1000));
        GAObject before;
        Catalog().Get(before, GName("PieceInfo"));
        EXPECT_THROW(WriteGuides(Catalog(), document), GAExWrongObjectType) << c.what;
        GAObject after;
        Catalog().Get(after, GName("PieceInfo"));
        // PieceInfo is compared before and after the failed write, since all kinds have to be
        // checked before the first change.
        EXPECT_TRUE(before.IsSameObject(after)) << c.what;
    }
}

TEST_F(GuidesCatalogTest, AGuidesFormThatFailsToReadCostsTheGuidesNotTheDocument) {
    struct Case {
        const char* what;
        ContentReader reader;
    };
    const Case cases[] = {
        {"a standard exception",
         [](Content&, GOContent*, GODocument*, KvelSys::StatusReporting*) { throw std::length_error("deep"); }},
        {"a parse error",
         [](Content&, GOContent*, GODocument*, KvelSys::StatusReporting*) { throw ContentParseException(1); }},
    };
    for (const Case& c : cases) {
        // Replaces the reader from SetUp and has to come before Open, because the form is read
        // during loading.
        SetContentReader(c.reader);
        Document& document = Open("/PieceInfo<</inPDF<</Guides[4 0 R]>>>>", {GuideForm("Default", kVertical10)});
        EXPECT_EQ(document.GetErrorAggregator().GetCount(), 1u) << c.what;
        if (document.GetErrorAggregator().GetCount() == 1u) {
            EXPECT_EQ(GetActionIdentity(*document.GetErrorAggregator().GetError(0)), Document::kLoadErrorsID) << c.what;
        }
        EXPECT_EQ(document.GetGuides().GetCount(), 0u) << c.what;
        EXPECT_EQ(document.GetPageCount(), 1u) << c.what;
        // The mark tells a list that is empty because reading failed from one that is really
        // empty. WriteGuides needs the difference, or it would replace stored guides with nothing.
        EXPECT_TRUE(document.GetGuides().HasUnreadStoredGuides()) << c.what;
        WriteGuides(Catalog(), document);
        EXPECT_EQ(GuideNames(), (std::vector<std::string>{"Default"})) << c.what;
    }
}

TEST_F(GuidesCatalogTest, GuidesThatCouldNotBeReadStayAsTheyAre) {
    // With an empty hook there is nobody to read the form, although the form itself is sound.
    SetContentReader(ContentReader());
    Document& document = Open("/PieceInfo<</inPDF<</Guides[4 0 R 5 0 R]>>>>",
                              {GuideForm("Default", kVertical10), GuideForm("Default", kHorizontal20)});
    EXPECT_TRUE(document.GetGuides().HasUnreadStoredGuides());
    WriteGuides(Catalog(), document);
    // A normal write would leave a single "Default", as in the tests above. Two of them show that
    // the stored array was not rewritten.
    EXPECT_EQ(GuideNames(), (std::vector<std::string>{"Default", "Default"}));
}

TEST_F(GuidesCatalogTest, ManyDefaultStreamsLeaveOne) {
    std::string refs;
    std::vector<std::string> forms;
    // The forms become objects 4 to 10003, each referred to once from the array.
    for (int i = 0; i < 10000; ++i) {
        refs += std::to_string(4 + i) + " 0 R ";
        forms.push_back(GuideForm("Default", ""));
    }
    Document& document = Open("/PieceInfo<</inPDF<</Guides[" + refs + "]>>>>", forms);
    // The search stops at the first "Default", so one form is read however many follow.
    EXPECT_EQ(fRead.size(), 1u);
    WriteGuides(Catalog(), document);
    EXPECT_EQ(GuideNames(), (std::vector<std::string>{"Default"}));
}

TEST_F(GuidesCatalogTest, GuidesSavedAndReopenedAreExactlyTheTwo) {
    if (!guide_test_support::HaveGuideOracles()) GTEST_SKIP() << "qpdf or python3 missing";
    Document& document = Open("");
    const std::vector<Guide> placed = {Guide(Guide::kHorizontal, 100000), Guide(Guide::kVertical, 200000)};
    // GetGuides().GetGuides() gives the list itself, so this assignment changes the document's
    // guides directly.
    document.GetGuides().GetGuides() = placed;
    WriteGuides(Catalog(), document);
    const std::string saved = Save();
    // The script looks at the last stream of Guides and prints only the marks and the line ends,
    // with %g so that "100.000000" and "100" look alike. It also lists the page's operators, to
    // show that no guide got into the page content.
    const std::string script =
        "import sys, pikepdf\n"
        "pdf = pikepdf.open(sys.argv[1])\n"
        "guides = pdf.Root.PieceInfo.inPDF.Guides\n"
        "names = [str(g.get('/Name', '?')) for g in guides]\n"
        "ops = []\n"
        "for operands, op in pikepdf.parse_content_stream(guides[-1]):\n"
        "    op = str(op)\n"
        "    if op == 'BDC':\n"
        "        ops.append(str(operands[0]) + ':' + str(operands[1].get('/isGuide')))\n"
        "    elif op in ('m', 'l'):\n"
        "        ops.append(op + '(' + ' '.join('%g' % float(v) for v in operands) + ')')\n"
        "    elif op == 'EMC':\n"
        "        ops.append(op)\n"
        "page = [str(op) for operands, op in pikepdf.parse_content_stream(pdf.pages[0])]\n"
        "print(','.join(names), ' '.join(ops), 'page:' + ' '.join(page))\n";
    std::string output = guide_test_support::PikepdfAnswer(fScratch, script, saved);
    // The horizontal guide comes first, as in the placed list, and S is missing because the script
    // does not print it. Nothing follows "page:", since the page has no content.
    EXPECT_EQ(output,
              "Default /inpd:PathProps:True m(-8192 100) l(8191 100) EMC "
              "/inpd:PathProps:True m(200 -8192) l(200 8191) EMC page:\n");
    // qpdf's own view: one "Default" stream, the last of "Guides".
    ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--json", saved}, output), 0);
    // In qpdf's JSON the prefix "u:" marks a text string, so a Name stored as a PDF name would not
    // match.
    EXPECT_NE(output.find("\"/Name\": \"u:Default\""), std::string::npos);

    fDocument.reset(new Document(KvelSys::FileSpec(saved), OpenOptions()));
    EXPECT_EQ(fDocument->GetGuides().GetGuides(), placed);
}

// Every corpus file that opens takes two guides into its catalog beside
// whatever its "PieceInfo" held: the saved file passes qpdf's check (where
// the original does), pikepdf finds one "Default" stream, the last of
// "Guides", the other "PieceInfo" entries kept, and the file reopens with
// exactly the two guides.
TEST_F(GuidesCatalogTest, CorpusFilesSaveAndReopenWithTheirGuides) {
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    if (files.empty() || !guide_test_support::HaveGuideOracles()) GTEST_SKIP() << "no corpus or oracles";
    const std::vector<Guide> placed = {Guide(Guide::kHorizontal, 100000), Guide(Guide::kVertical, 200000)};
    std::string list;
    int saved = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        // Only the opening may fail, and such a file is passed over. An exception from the write,
        // the save or the reopening is not caught and fails the test.
        try {
            fDocument.reset(new Document(KvelSys::FileSpec(files[i]), OpenOptions()));
        } catch (const DocumentOpenException&) {
            continue;
        }
        // Replaces whatever guides the file brought along, so the same two are expected from each
        // file.
        fDocument->GetGuides().GetGuides() = placed;
        WriteGuides(Catalog(), *fDocument);
        const std::string out = fScratch.File("corpus" + std::to_string(i) + ".pdf");
        guide_test_support::SaveEngineDocument(*fDocument, out);
        fDocument.reset(new Document(KvelSys::FileSpec(out), OpenOptions()));
        EXPECT_EQ(fDocument->GetGuides().GetGuides(), placed) << files[i];
        // Collects the pairs, separated by a tab, for a single script run at the end instead of
        // starting Python for each file.
        list += files[i] + "\t" + out + "\n";
        ++saved;
    }
    fDocument.reset();
    // If no file could be opened, the checks in the loop would never have run and the test would
    // pass without showing anything.
    EXPECT_GT(saved, 0);
    const std::string listPath = fScratch.File("corpus.txt");
    std::ofstream(listPath) << list;
    // qpdf exits with 3 when it has only warnings, so 0 and 3 both count as passed. The set
    // comparison requires the old PieceInfo keys to be still there but allows new ones, as inPDF
    // may have been added.
    const std::string script =
        "import sys, subprocess, pikepdf\n"
        "bad = []\n"
        "for line in open(sys.argv[1]):\n"
        "    original, out = line.rstrip('\\n').split('\\t')\n"
        "    ok = lambda f: subprocess.run(['qpdf', '--check', f], capture_output=True).returncode in (0, 3)\n"
        // The original is checked only when the saved file fails: most do not.
        "    if not ok(out) and ok(original): bad.append(original + ': qpdf')\n"
        "    before = set(pikepdf.open(original).Root.get('/PieceInfo', {}).keys())\n"
        "    pdf = pikepdf.open(out)\n"
        "    info = pdf.Root.PieceInfo\n"
        "    names = [str(g.get('/Name', '?')) for g in info.inPDF.Guides]\n"
        "    if names.count('Default') != 1 or names[-1] != 'Default': bad.append(original + ': ' + ','.join(names))\n"
        "    if not before <= set(info.keys()): bad.append(original + ': PieceInfo keys lost')\n"
        "print('\\n'.join(bad))\n";
    const std::string scriptPath = fScratch.File("corpus.py");
    std::ofstream(scriptPath) << script;
    const std::string output = fScratch.File("corpus-answer.txt");
    ASSERT_EQ(ovtest::RunTool({"/usr/bin/python3", scriptPath, listPath}, {"", output, true}), 0)
        << ovtest::ReadFileBytes(output);
    // Joining an empty list gives an empty string and print adds the line break, so a single line
    // break means that no file was reported.
    EXPECT_EQ(ovtest::ReadFileBytes(output), "\n");
}

// Seeded catalogs of every kind at every level: loading collects an error
// exactly when the walk to the first "Default" stream meets a wrong kind; a
// write raises exactly when any level or element is of a wrong kind, and
// then leaves the catalog alone; otherwise the other streams stay in order
// before one new "Default".
TEST_F(GuidesCatalogTest, SeededCatalogsOfEveryKindReadAndWriteAsTheRulesSay) {
    // The fixed seed and the plain modulo in pick, instead of a library distribution, give the
    // same 300 catalogs in each run.
    std::mt19937 random(296);
    const auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    int readErrors = 0, writeErrors = 0, written = 0, replaced = 0;
    for (int round = 0; round < 300; ++round) {
        std::vector<std::string> extra;
        std::vector<std::string> names;  // of the elements that are streams
        // readDone is set once a sound "Default" is met with nothing wrong before it. For [7,
        // Default] loading fails at the 7; for [Default, 7] it stops at the stream and succeeds,
        // while a write fails for both.
        bool readError = false, writeError = false, readDone = false;
        std::string guides;
        const int elements = pick(5);
        std::string array = "[";
        for (int e = 0; e < elements; ++e) {
            // Mostly sound elements: a number, a dictionary, a stream whose Name is
            // a name; Default, Other and unnamed streams.
            const int kinds[] = {0, 1, 5, 2, 2, 2, 3, 3, 4, 4};
            const int kind = kinds[pick(10)];
            bool bad = false;
            if (kind == 0) {
                array += "7 ";
                bad = true;
            } else if (kind == 1) {
                array += "<</Name(Default)>> ";
                bad = true;
            } else {
                const std::string name = kind == 2 ? "Default" : kind == 3 ? "Other" : "";
                // Leaves out Type and Subtype half of the time. That is no wrong kind and changes
                // none of the expectations.
                std::string form = GuideForm(name, "", pick(2) == 0);
                if (kind == 5) {
                    form = "<</Name/Default/Length 0>>stream\n\nendstream";
                    bad = true;
                }
                // The number is taken before the push_back, when extra.size() is the index the
                // form is about to get: the first form is object 4.
                array += std::to_string(4 + extra.size()) + " 0 R ";
                extra.push_back(form);
                if (!bad) names.push_back(name.empty() ? "?" : name);
                if (!bad && name == "Default" && !readDone && !readError) readDone = true;
            }
            if (bad) {
                writeError = true;
                if (!readDone) readError = true;
            }
        }
        array += "]";
        // Absent, of a wrong kind, or (mostly) sound.
        const int guidesKind = pick(8);
        const int inPdfKind = pick(8);
        const int pieceKind = pick(8);
        std::string catalog;
        // Set when PieceInfo, inPDF or Guides is itself of a wrong kind. A wrong level further
        // down counts only if the levels above it are sound, because otherwise it never gets into
        // the file.
        bool levelBad = false;
        if (pieceKind == 0) {
            catalog = "";
        } else if (pieceKind == 1) {
            catalog = "/PieceInfo[1]";
            levelBad = true;
        } else {
            std::string inPdf;
            if (inPdfKind == 0) {
                inPdf = "";
            } else if (inPdfKind == 1) {
                inPdf = "/inPDF 3";
                levelBad = true;
            } else {
                std::string guidesEntry;
                if (guidesKind == 0) {
                    guidesEntry = "";
                } else if (guidesKind == 1) {
                    guidesEntry = "/Guides 5";
                    levelBad = true;
                } else {
                    guidesEntry = "/Guides" + array;
                    // Set only when the array really ends up in the catalog. An array without
                    // elements is "[]", which is not empty as text, so it still counts as walked.
                    guides = array;
                }
                inPdf = "/inPDF<<" + guidesEntry + ">>";
            }
            catalog = "/PieceInfo<</Other 1" + inPdf + ">>";
        }
        const bool walked = !guides.empty();
        // Errors found among the elements matter only if the array can be reached. A wrong level
        // stops loading and writing alike.
        const bool expectReadError = levelBad || (walked && readError);
        const bool expectWriteError = levelBad || (walked && writeError);
        Document& document = Open(catalog, extra);
        const std::string what = "round " + std::to_string(round) + ": " + catalog;
        EXPECT_EQ(document.GetErrorAggregator().GetCount(), expectReadError ? 1u : 0u) << what;
        readErrors += expectReadError;
        writeErrors += expectWriteError;
        // The write must raise even where loading went well, as with a wrong element behind the
        // first "Default".
        if (expectWriteError) {
            GAObject before;
            Catalog().Get(before, GName("PieceInfo"));
            EXPECT_THROW(WriteGuides(Catalog(), document), GAExWrongObjectType) << what;
            GAObject after;
            Catalog().Get(after, GName("PieceInfo"));
            EXPECT_TRUE(before.IsSameObject(after)) << what;
            continue;
        }
        WriteGuides(Catalog(), document);
        // The sound streams except each "Default" keep their order, and the new one goes last. If
        // the array was not reached, the new stream is the only one.
        std::vector<std::string> expected;
        if (walked)
            for (const std::string& name : names)
                if (name != "Default") expected.push_back(name);
        expected.push_back("Default");
        EXPECT_EQ(GuideNames(), expected) << what;
        ++written;
        replaced += walked && std::count(names.begin(), names.end(), "Default") > 0;
    }
    // Every outcome is met.
    EXPECT_GT(readErrors, 10);
    // Each round with a read error also has a write error. A larger count therefore proves that
    // some catalogs loaded cleanly and were refused only by the write.
    EXPECT_GT(writeErrors, readErrors);
    EXPECT_GT(written, 30);
    EXPECT_GT(replaced, 5);
}
