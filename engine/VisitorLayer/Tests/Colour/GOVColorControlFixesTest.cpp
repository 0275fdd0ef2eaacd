// The fixes of graphics-state colour controls over small one-page files:
// removal of black generation, undercolour removal, transfer functions,
// halftones and the halftone phase per variant (what each leaves on the
// path and the image of a page, the hits, the ExtGStates cleaned at the end
// of the document, a page tree that loops), the rendering-intent change and
// removal, and the blending colour space of pages, forms and soft masks;
// their identities, texts, stored values and report lines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAPartialProcessingStrategy.h"
#include "GAVisitPageTree.h"
#include "GAVisitor.h"
#include "GODBInterpreter.h"
#include "GODocument.h"
#include "GOElement.h"
#include "GOForm.h"
#include "GOFunction.h"
#include "GOPage.h"
#include "GOColorConversion.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GOObjectFactory.h"
#include "GOVChangePageBlendCS.h"
#include "GOVChangeRemoveBG.h"
#include "GOVChangeRemoveHT.h"
#include "GOVChangeRemoveHTP.h"
#include "GOVChangeRemoveTR.h"
#include "GOVChangeRemoveUCR.h"
#include "GOVChangeRenderingIntent.h"
#include "GOVActor.h"
#include "GOVScope.h"
#include "GOVSelectOperator.h"
#include "GOVTable.h"
#include "GOTransparencyState.h"
#include "GOVDeclaredVisitor.h"
#include "GOVDocumentTestSupport.h"
#include "GException.h"
#include "GOVFixtureSupport.h"
#include "GOVRegistry.h"
#include "GOVWalkTestSupport.h"
#include "GOVisitorTestSupport.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "GValue.h"
#include "GrRecordContext.h"
#include "OvTestSupport.h"
#include "XAReportRecordCursor.h"

using govfixture::Stream;
using govwalktest::kCatalog;
using govwalktest::Page;

namespace {

// One gray pixel of 8 bits needs exactly one sample byte. The explicit length 1 makes the string
// that single byte.
const std::string kGOVCCImage =
    Stream("/Type /XObject /Subtype /Image /Width 1 /Height 1 /BitsPerComponent 8 /ColorSpace /DeviceGray",
           std::string("\x80", 1));
// With N 2 the function squares its input, so 0.5 gives 0.25. It is a real custom curve and not
// the identity.
const char* const kGOVCCFunction = "<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 2 >>";

// Object `number` of the document, as a dictionary (a stream's own).
GADict GOVCCDict(GODocument& document, int32_t number) {
    // A number without a valid object gives an empty dictionary, and so does an object of another
    // type at the end. Callers test IsValid before they rely on the result.
    GAObject object;
    document.GetGADoc().GetObject(object, number);
    if (!object.IsValid()) return GADict();
    if (object.GetType() == kGAStream) {
        GADict dict;
        GAStream(object).GetDict(dict);
        return dict;
    }
    return object.GetType() == kGADict ? GADict(object) : GADict();
}

std::string GOVCCText(const GString& s) { return s.ToStdString(GUTF8Encoding::Instance()); }

// Keeps the object and counted lines as "<severity> <text>[ (n)] [p<page>]".
class GOVCCInterpreter : public GODBInterpreter {
public:
    // Page changes are ignored here, because the object lines receive their page as an argument.
    void SetPage(int32_t) override {}
    void WriteLine(int32_t severity, const GString& text, int32_t count, int32_t) override {
        // The suffix comes from the base class: a count of 3 gives " (3x)", while a count of 1
        // adds nothing, as the expected lines of the tests show.
        lines.push_back(std::to_string(severity) + " " + GOVCCText(text) + GOVCCText(CountSuffix(count)));
    }
    void WriteMessage(int32_t severity, const GString& text, int32_t) override {
        lines.push_back(std::to_string(severity) + " " + GOVCCText(text));
    }
    void WriteCountedObjectLine(int32_t severity, const GString& text, int32_t count, int32_t kind, int32_t page,
                                const Box&, int32_t) override {
        // Only this kind of line ends in " k" and " p". The expected texts thereby also tell
        // whether a fix reported through an object line or through a plain counted one.
        lines.push_back(std::to_string(severity) + " " + GOVCCText(text) + GOVCCText(CountSuffix(count)) + " k" +
                        std::to_string(kind) + " p" + std::to_string(page));
    }
    std::vector<std::string> lines;
};

// What the path (first element) and the image (second) of the fixture
// page carry after a run: black generation, undercolour removal, transfer
// functions, a halftone other than null, a halftone phase.
struct GOVCCControls {
    // All five flags are compared together, so a test that expects one control to go also checks
    // that the other four stayed.
    bool bg, ucr, tr, ht, htp;
    bool operator==(const GOVCCControls& o) const {
        return bg == o.bg && ucr == o.ucr && tr == o.tr && ht == o.ht && htp == o.htp;
    }
};

// With this operator a failed comparison prints the flags by name.
std::ostream& operator<<(std::ostream& out, const GOVCCControls& c) {
    return out << "bg=" << c.bg << " ucr=" << c.ucr << " tr=" << c.tr << " ht=" << c.ht << " htp=" << c.htp;
}

GOVCCControls ControlsOf(const GOElement* element) {
    // A null element reads as one without any control, so a helper result can be passed in
    // directly.
    if (!element) return {false, false, false, false, false};
    GTable<GOFunction*> transfers;
    element->GetTransferFunctions(transfers);
    bool tr = false;
    // One function set for any component is enough. A single curve for all inks and an array of
    // four both give tr = true.
    for (int32_t i = 0; i < transfers.Count(); ++i) tr = tr || transfers[i];
    const GAObject halftone = element->GetHalftone();
    // The phase counts as set when either coordinate differs from zero. [0 5] gives true, while [0
    // 0] looks the same as no phase.
    return {element->GetBlackGeneration() != nullptr, element->GetUndercolorRemoval() != nullptr, tr,
            !GOTransparencyState::IsDeviceHalftone(halftone),
            element->GetHalftonePhaseX() != 0 || element->GetHalftonePhaseY() != 0};
}

// A test calls Make to write and open a file, Run to pass a fix over it and Element to look at the
// result. Those three share fDoc and fPage, so a second Make replaces the document that earlier
// element pointers came from.
class GOVColorControlFixesTest : public govfixture::FixtureTest {
protected:
    // A one-page file: a path and an image drawn under the ExtGState
    // /G0 (object 6 on), the extra objects from 7 on.
    void Make(const std::string& extGState, const std::vector<std::string>& extra = {},
              const std::string& resourcesExtra = "", const std::string& pageExtra = "",
              const std::string& content = "/G0 gs 10 10 50 50 re f q 20 0 0 20 0 0 cm /Im0 Do Q") {
        // The position in this list is the object number: content 4, image 5, ExtGState 6. The
        // page dictionary refers to these numbers, so the order must not change.
        std::vector<std::string> bodies = {
            kCatalog, govfixture::kPagesObject,
            Page("/ExtGState << /G0 6 0 R >> /XObject << /Im0 5 0 R >> " + resourcesExtra, 4, pageExtra),
            Stream("", content), fImage, extGState};
        bodies.insert(bodies.end(), extra.begin(), extra.end());
        fPath = fScratch.File("fixture.pdf");
        govfixture::WriteFile(fPath, govfixture::PdfOfObjects(bodies));
        // A malformed fixture is caught here, before its effects could be taken for those of a
        // fix. The helper returns void because ASSERT_EQ leaves the function with a plain return.
        ASSERT_EQ(ovtest::RunTool({"qpdf", "--check", fPath}), 0);
        // The page is let go before the document it came from is replaced. The tests that reopen a
        // saved file keep the same order.
        fPage = GSharedObject<GOPage>();
        fDoc.reset(new GODocument(GPathName(fPath.c_str())));
    }
    // The hits the fix recorded over the file.
    int Run(GOVisitorBase& fix) {
        // The preparation comes before the walk over the pages, so a fix starts each run from its
        // prepared state.
        fix.PrepareRun();
        govdoctest::RunVisitorOverPages(fix, *fDoc);
        int hits = 0;
        // The first ten characters are compared with "Instances=", one entry per hit. The number
        // after the sign is not added up, so a hit with a higher instance count still counts as
        // one.
        for (const std::string& value : govdoctest::Logged(fix)) hits += value.compare(0, 10, "Instances=") == 0;
        return hits;
    }
    GOElement* Element(int32_t index) {
        // Storing the page in fPage keeps the returned element's page referenced after this call.
        // An index whose object is not a GOElement gives null, which ControlsOf accepts.
        fPage = fDoc->GetPage(0);
        return dynamic_cast<GOElement*>(fPage->GetContent()->GetAt(index));
    }
    static std::string Message(GOVisitorBase& fix) {
        // Logging is switched on before the configuration is prepared. A fix that then has no
        // configuration gives "none" instead of a number.
        fix.EnableLogging(true);
        fix.PrepareConfiguration();
        GrRecordConfiguration* configuration = fix.GetConfiguration();
        return configuration ? std::to_string(configuration->GetContext()->GetStringID()) : "none";
    }
    static std::string Name(const GOVisitorBase& fix) {
        GString out;
        fix.GetName(out);
        return GOVCCText(out);
    }
    static std::string Description(const GOVisitorBase& fix) {
        GString out;
        fix.GetDescription(out);
        return GOVCCText(out);
    }
    // A record with the hit count, the level and the area of page index 1.
    GADict Record(int32_t count, int32_t level, int32_t intent = -1) {
        // The keys are field numbers written as one character, with letters after 9, so "G" is 10
        // + 6 = 16. A negative level or intent leaves its key out, which is the default for the
        // intent.
        const GADoc doc = Doc();
        GADict dict(doc, kGADirect);
        dict.Put(GName("8"), GANumber(doc, count, kGADirect));
        if (level >= 0) dict.Put(GName("7"), GANumber(doc, level, kGADirect));
        if (intent >= 0) dict.Put(GName("G"), GANumber(doc, intent, kGADirect));  // field 16
        GAArray area(doc, kGADirect);
        area.Append(GAName(doc, GBuffer("1"), kGADirect));
        for (double v : {1.0, 0.0, 0.0, 0.0, 7.0, 0.0, 10.0, 10.0}) area.Append(GANumber(doc, v, kGADirect));
        dict.Put(GName("9"), area);
        return dict;
    }
    // The lines the fix writes for the record.
    std::vector<std::string> Lines(GOVisitorBase& fix, const GADict& record, bool* result = nullptr) {
        GOVCCInterpreter interpreter;
        // The fix writes to the current interpreter, so the collecting one is swapped in for this
        // call. The previous one must be restored before returning, because the collector is a
        // local object and the global pointer would otherwise outlive it.
        GODBInterpreter* previous = GODBInterpreter::ExchangeCurrent(&interpreter);
        XAReportRecordCursor cursor;
        cursor.SetRecord(record, Doc());
        const bool answer = fix.WriteRecordReport(cursor);
        if (result) *result = answer;
        GODBInterpreter::ExchangeCurrent(previous);
        return interpreter.lines;
    }

    // A test that needs another image assigns this before it calls Make, which copies it in as
    // object 5.
    std::string fImage = kGOVCCImage;
    std::string fPath;
    std::unique_ptr<GODocument> fDoc;
    // Declared after fDoc, this member is destroyed first, so the page reference goes before its
    // document does.
    GSharedObject<GOPage> fPage;
};

// Every flag of GOVCCControls becomes true under this state. For the phase the 5 in the second
// coordinate is enough.
const std::string kGOVCCEveryControl = std::string("<< /Type /ExtGState /BG2 ") + kGOVCCFunction + " /UCR2 " + kGOVCCFunction +
                                  " /TR2 " + kGOVCCFunction + " /HT << /HalftoneType 1 /Frequency 60 /Angle 45 " +
                                  "/SpotFunction /Round >> /HTP [0 5] >>";

}  // namespace

// ---- removal of black generation, undercolour removal, transfer functions, halftones

TEST_F(GOVColorControlFixesTest, EachVariantTakesItsControlFromItsObjectsOnly) {
    const GOVCCControls all{true, true, true, true, true};
    // Builds the expected flags by clearing a single one. With 'U', for example, the result is bg,
    // tr, ht and htp still set and ucr gone.
    auto without = [&](char which) {
        GOVCCControls c = all;
        if (which == 'B') c.bg = false;
        if (which == 'U') c.ucr = false;
        if (which == 'T') c.tr = false;
        if (which == 'H') c.ht = false;
        return c;
    };
    struct Case {
        const char* name;
        // The factory takes the object type, so one loop can build each of the four fixes in each
        // variant.
        std::function<GOVisitorBase*(int32_t)> make;
        char which;
    };
    const Case fixes[] = {
        {"BG", [](int32_t t) { return new GOVChangeRemoveBG(t); }, 'B'},
        {"UCR", [](int32_t t) { return new GOVChangeRemoveUCR(t); }, 'U'},
        {"TR", [](int32_t t) { return new GOVChangeRemoveTR(t); }, 'T'},
        {"HT", [](int32_t t) { return new GOVChangeRemoveHT(t); }, 'H'},
    };
    for (const Case& fix : fixes) {
        // Variant: hits, then whether the path and the image lose the control.
        const struct {
            // Type 0 takes the control from both objects, 1 from text and line art, 2 from images.
            // The value 5 is none of these and must leave both objects alone without a hit.
            int32_t type;
            int hits;
            bool path, image;
        } variants[] = {{0, 2, true, true}, {1, 1, true, false}, {2, 1, false, true}, {5, 0, false, false}};
        for (const auto& v : variants) {
            // The file is written anew for each variant, since the run before has already changed
            // the objects in memory.
            Make(kGOVCCEveryControl);
            std::unique_ptr<GOVisitorBase> made(fix.make(v.type));
            // The every-object transfer fix also cleans the ExtGState at the end.
            const int extra = fix.which == 'T' && v.type == 0 ? 1 : 0;
            // For the transfer fix of type 0 this means 2 objects plus 1 ExtGState, 3 hits in all.
            // The other three fixes give 2 for the same variant.
            EXPECT_EQ(Run(*made), v.hits + extra) << fix.name << " " << v.type;
            // The fixture content paints the path before the image, so index 0 is the path and
            // index 1 the image.
            EXPECT_EQ(ControlsOf(Element(0)), v.path ? without(fix.which) : all) << fix.name << " " << v.type;
            EXPECT_EQ(ControlsOf(Element(1)), v.image ? without(fix.which) : all) << fix.name << " " << v.type;
            // Nothing is left to remove the second time.
            std::unique_ptr<GOVisitorBase> again(fix.make(v.type));
            // A new fix starts with an empty log, so 0 means that the first run left nothing to
            // find, neither on the objects nor in the ExtGState.
            EXPECT_EQ(Run(*again), 0) << fix.name << " " << v.type;
        }
    }
}

TEST_F(GOVColorControlFixesTest, FourTransferFunctionsGoAsOneHit) {
    Make(std::string("<< /Type /ExtGState /TR [") + kGOVCCFunction + " " + kGOVCCFunction + " " + kGOVCCFunction + " " + kGOVCCFunction +
             "] >>",
         {}, "", "", "/G0 gs 10 10 50 50 re f");
    // Makes sure the array was read as separate functions per component. Otherwise the single hit
    // below would prove nothing about the four.
    ASSERT_TRUE(Element(0)->HasComponentTransfers());
    // Type 1 covers the path but does not clean the ExtGStates at the end, so the object's own hit
    // is the only one.
    GOVChangeRemoveTR fix(1);
    EXPECT_EQ(Run(fix), 1);
    EXPECT_EQ(ControlsOf(Element(0)).tr, false);
    EXPECT_FALSE(Element(0)->HasComponentTransfers());
}

TEST_F(GOVColorControlFixesTest, ANullHalftoneIsNotReportedAgain) {
    Make("<< /Type /ExtGState /HT null >>", {}, "", "", "/G0 gs 10 10 50 50 re f");
    // The content sets a null halftone explicitly. That already is the state the fix aims for, so
    // treating it as a custom halftone would report the same object in every run.
    GOVChangeRemoveHT fix(0);
    EXPECT_EQ(Run(fix), 0);
}

TEST_F(GOVColorControlFixesTest, HalftonePhaseGoesBackToZero) {
    const struct {
        const char* phase;
        int hits;
    } cases[] = {{"[0 5]", 1}, {"[0 0]", 0}};
    for (const auto& c : cases) {
        // The ExtGState keeps no "HTP" once the document is done: one more hit
        // when it had one, [0 0] included.
        Make(std::string("<< /Type /ExtGState /HTP ") + c.phase + " >>", {}, "", "", "/G0 gs 10 10 50 50 re f");
        GOVChangeRemoveHTP fix;
        // [0 5] gives one hit for the path and one for the dictionary, 2 in all. [0 0] gives just
        // the one for the dictionary, since the path's phase is already zero.
        EXPECT_EQ(Run(fix), c.hits + 1) << c.phase;
        EXPECT_FALSE(ControlsOf(Element(0)).htp) << c.phase;
        // Looks at the ExtGState itself as object 6, because the path alone could not tell a
        // deleted key from [0 0].
        GADict state = GOVCCDict(*fDoc, 6);
        ASSERT_TRUE(state.IsValid());
        EXPECT_FALSE(state.Has(GName("HTP"))) << c.phase;
    }
}

TEST_F(GOVColorControlFixesTest, AnUnusedTransferFunctionIsDeletedOnceAtTheEnd) {
    // /G1 is listed in the resources, but no content uses it.
    Make("<< /Type /ExtGState /CA 1 >>", {std::string("<< /Type /ExtGState /TR ") + kGOVCCFunction + " /TR2 /Default >>"},
         "", "", "/G0 gs 10 10 50 50 re f");
    {
        // The resources name it under /G1 (added to the file's page).
        GADict page = GOVCCDict(*fDoc, 3);
        // Make names only /G0 in the page's resources, so the second state is entered by editing
        // the open document. The nested dictionaries are reached step by step and the entry is put
        // into the last one.
        ASSERT_TRUE(page.IsValid());
        GADict resources, states;
        page.GetDict(resources, GName("Resources"));
        resources.GetDict(states, GName("ExtGState"));
        GADict used = GOVCCDict(*fDoc, 7);
        ASSERT_TRUE(used.IsValid());
        states.Put(GName("G1"), used);
    }
    // The variant for text and line art works on painted objects alone. The unused state must keep
    // its TR, which the check on object 7 confirms.
    GOVChangeRemoveTR lineArt(1);
    EXPECT_EQ(Run(lineArt), 0);
    GADict state = GOVCCDict(*fDoc, 7);
    ASSERT_TRUE(state.IsValid());
    EXPECT_TRUE(state.Has(GName("TR")));
    GOVChangeRemoveTR every(0);
    // TR and TR2 sit in the same ExtGState and are deleted together as one hit. Object 6 has
    // neither key and adds nothing.
    EXPECT_EQ(Run(every), 1);
    // The dictionary fetched before the run shows the deletion, so it refers to the document's
    // object and is no copy.
    EXPECT_FALSE(state.Has(GName("TR")));
    EXPECT_FALSE(state.Has(GName("TR2")));
    GOVChangeRemoveTR again(0);
    EXPECT_EQ(Run(again), 0);
}

TEST_F(GOVColorControlFixesTest, TheTransferWalkReachesOnlyPrintedAppearances) {
    // Object 7 a trap network annotation, 8 a link annotation, each with an
    // appearance (9, 10) whose resources hold an ExtGState with TR (11, 12).
    auto form = [](int state) {
        // The argument is the object number of the ExtGState the form refers to. The two
        // appearances can thus differ in nothing but their state.
        return Stream("/Type /XObject /Subtype /Form /BBox [0 0 1 1] /Resources << /ExtGState << /T " +
                          std::to_string(state) + " 0 R >> >>",
                      "/T gs");
    };
    const std::string tr = std::string("<< /Type /ExtGState /TR ") + kGOVCCFunction + " >>";
    Make("<< /Type /ExtGState >>",
         {"<< /Type /Annot /Subtype /TrapNet /Rect [0 0 1 1] /AP << /N 9 0 R >> >>",
          "<< /Type /Annot /Subtype /Link /Rect [0 0 1 1] /AP << /N 10 0 R >> >>", form(11), form(12), tr, tr},
         "", "/Annots [7 0 R 8 0 R]", "/G0 gs 10 10 50 50 re f");
    // The walk is called directly, without visiting page content. It returns the number of states
    // it cleaned: object 11 under the trap network counts, object 12 under the link does not.
    EXPECT_EQ(GOVChangeRemoveTR::RemoveDocumentTransfers(fDoc->GetGADoc()), 1);
    GADict trap = GOVCCDict(*fDoc, 11);
    GADict link = GOVCCDict(*fDoc, 12);
    EXPECT_FALSE(trap.Has(GName("TR")));
    // The link's appearance keeps its transfer function although its state has the same content as
    // the cleaned one. The difference lies in the annotation's subtype.
    EXPECT_TRUE(link.Has(GName("TR")));
}

namespace {
// Counts the pages the walk hands over (one "Resources" key each).
class GOVCCPageCounter : public GAVisitor {
public:
    // The comparison yields 0 or 1 and is added as such. Nested keys of other names leave the
    // count alone.
    void VisitKey(const GName& key) override { pages += key == GName("Resources"); }
    int pages = 0;
};
}  // namespace

// The walks must remember where they have been. Without that they would not end on the Kids and
// Parent loops below, or would count the repeated page twice.
TEST_F(GOVColorControlFixesTest, WalksOverLoopingFilesEnd) {
    // The page tree lists the page twice and a Pages node that lists the
    // root again; the ExtGState's halftone phase refers back to the page
    // through a Parent loop.
    const std::vector<std::string> bodies = {
        kCatalog,
        "<< /Type /Pages /Kids [3 0 R 7 0 R 3 0 R] /Count 1 >>",
        Page("/ExtGState << /G0 6 0 R >>", 4),
        Stream("", "/G0 gs 10 10 50 50 re f"),
        kGOVCCImage,
        std::string("<< /Type /ExtGState /HTP [1 1] /TR ") + kGOVCCFunction + " /Parent 3 0 R /Next 6 0 R >>",
        "<< /Type /Pages /Kids [2 0 R 7 0 R] /Parent 7 0 R /Count 0 >>"};
    const std::string path = fScratch.File("loop.pdf");
    // The bodies are written here and not through Make, whose pages object is fixed and has no
    // loop.
    govfixture::WriteFile(path, govfixture::PdfOfObjects(bodies));
    std::unique_ptr<GODocument> document;
    try {
        document.reset(new GODocument(GPathName(path.c_str())));
    } catch (GException&) {
        GTEST_SKIP() << "the document model refuses the file";
    }
    GADict catalog, root;
    document->GetGADoc().GetCatalog(catalog);
    catalog.GetDict(root, GName("Pages"));
    GOVCCPageCounter counter;
    GAPartialProcessingStrategy strategy;
    GAVisitPageTree::PageTreeWalk(root, counter, strategy);
    // Page 3 is listed twice in the root, and node 7 leads back to the root and to itself. The
    // page is still handed over a single time.
    EXPECT_EQ(counter.pages, 1);
    // The phases and the transfer functions are removed by separate walks. Each finds its own key
    // in object 6 once, and the repeated phase walk finds nothing more.
    EXPECT_EQ(GOVChangeRemoveHTP::RemoveDocumentPhases(document->GetGADoc()), 1);
    EXPECT_EQ(GOVChangeRemoveTR::RemoveDocumentTransfers(document->GetGADoc()), 1);
    EXPECT_EQ(GOVChangeRemoveHTP::RemoveDocumentPhases(document->GetGADoc()), 0);
}

TEST_F(GOVColorControlFixesTest, RemovalIdentitiesTextsAndReports) {
    const struct {
        // The table holds plain pointers that the loop below puts into a unique_ptr one by one, so
        // each fix is deleted after its case.
        GOVisitorBase* fix;
        int32_t identity;
        const char* name;
        // For black generation the variants 1 and 2 share one message number. What tells them
        // apart is the wording of the report line and the object type in the configuration, which
        // is checked after the loop.
        const char* message;
        const char* line;
        uint32_t category;
    } cases[] = {
        {new GOVChangeRemoveBG(0), 1028, "Remove black generation", "4301137",
         "301000 Removed custom black generation function (3x) k1 p2", 0x1F000u},
        {new GOVChangeRemoveBG(1), 1029, "Remove black generation", "4301108",
         "301000 Removed custom black generation function for text or line art (3x) k1 p2", 0x1F000u},
        {new GOVChangeRemoveBG(2), 1030, "Remove black generation", "4301108",
         "301000 Removed custom black generation function for image (3x) k1 p2", 0x1F000u},
        {new GOVChangeRemoveUCR(2), 1033, "Remove undercolor removal", "4301112",
         "301000 Removed custom undercolor removal function for image (3x) k1 p2", 0x1F000u},
        {new GOVChangeRemoveTR(0), 1022, "Remove transfer function", "4301133",
         "301000 Removed custom transfer function (3x) k1 p2", 0x1000u},
        {new GOVChangeRemoveTR(1), 1023, "Remove transfer function", "4301100",
         "301000 Custom transfer function removed for text or line art (3x) k1 p2", 0x1000u},
        {new GOVChangeRemoveHT(2), 1027, "Remove halftone", "4301104",
         "301000 Removed custom halftone for image (3x) k1 p2", 0x1F000u},
        {new GOVChangeRemoveHTP(), 3189, "Remove halftone phase", "4308500", "301000 Removed halftone phase (3x) k1 p2",
         0x1F000u},
    };
    for (const auto& c : cases) {
        std::unique_ptr<GOVisitorBase> fix(c.fix);
        EXPECT_EQ(fix->GetIdentityCode(), c.identity);
        EXPECT_EQ(Name(*fix), c.name);
        EXPECT_EQ(Description(*fix), c.name);
        EXPECT_EQ(fix->GetCertifyCategory(), c.category) << c.identity;
        EXPECT_EQ(Message(*fix), c.message) << c.identity;
        // The record carries count 3, which gives "(3x)", and level 13, which gives 301000 at the
        // start of the line. Its page index 1 is printed as p2, counting from one.
        EXPECT_EQ(Lines(*fix, Record(3, 13)), std::vector<std::string>{c.line}) << c.identity;
    }
    // The object type of the configuration "by type".
    GOVChangeRemoveHT lineArt(1);
    // As in Message, logging has to be on before the configuration is prepared, since the test
    // then reads the pending value from it.
    lineArt.EnableLogging(true);
    lineArt.PrepareConfiguration();
    EXPECT_EQ(govdoctest::Pending(lineArt.GetConfiguration(), "ObjectType"), "#4309550");
    GOVChangeRemoveHT images(2);
    images.EnableLogging(true);
    images.PrepareConfiguration();
    EXPECT_EQ(govdoctest::Pending(images.GetConfiguration(), "ObjectType"), "#4309404");
    // The phase fix says "Error" for a record of another level.
    GOVChangeRemoveHTP phase;
    // Level 14 changes the leading number from 301000 to 301002 while the wording stays. With a
    // count of 1 there is no suffix.
    EXPECT_EQ(Lines(phase, Record(1, 14)), std::vector<std::string>{"301002 Removed halftone phase k1 p2"});
}

TEST_F(GOVColorControlFixesTest, RemovalsStoreNothingAndKeepTheirVariantThroughTheIdentity) {
    // Identity and the variant it names (-1: the phase fix has none).
    const int32_t cases[][2] = {{1022, 0}, {1023, 1}, {1024, 2}, {1025, 0}, {1026, 1}, {1027, 2}, {1028, 0},
                                {1029, 1}, {1030, 2}, {1031, 0}, {1032, 1}, {1033, 2}, {3189, -1}};
    // The variant is part of the identity code itself: 1025, 1026 and 1027 are halftone removal
    // for types 0, 1 and 2. Loading by code must therefore bring the type back without any stored
    // parameter.
    for (const auto& c : cases) {
        std::unique_ptr<GOVisitorBase> prototype(GOVRegistry::Create(c[0]));
        ASSERT_TRUE(prototype) << c[0];
        EXPECT_EQ(dynamic_cast<GOVDeclaredVisitor*>(prototype.get()), nullptr) << c[0];
        govtest::GOVTStoredAction stored;
        prototype->SaveIdentity(stored.values);
        int32_t value = 0;
        // Key 1 is where other fixes here keep their parameter. A removal that wrote it would
        // store its variant a second time beside the identity.
        EXPECT_FALSE(stored.values.GetLong(1, value)) << c[0];
        std::unique_ptr<GOVisitorBase> loaded(GOVRegistry::Create(c[0]));
        loaded->LoadIdentity(stored.values);
        EXPECT_EQ(loaded->GetIdentityCode(), c[0]);
        const auto* removal = dynamic_cast<const GOVColorControlRemoval*>(loaded.get());
        // The phase fix is not a GOVColorControlRemoval, so the cast gives null and the -1 in the
        // table stands for that.
        EXPECT_EQ(removal ? removal->GetObjectType() : -1, c[1]) << c[0];
    }
}

// ---- rendering intent

namespace {
// An image of the fixture's kind with an intent of its own.
std::string GOVCCImageWithIntent(const char* intent) {
    return Stream(std::string("/Type /XObject /Subtype /Image /Width 1 /Height 1 /BitsPerComponent 8 "
                              "/ColorSpace /DeviceGray /Intent /") +
                      intent,
                  std::string("\x80", 1));
}
}  // namespace

TEST_F(GOVColorControlFixesTest, TheIntentIsSetOrRemovedWhereItDiffers) {
    // A hit is expected when the current intent differs from the target. An object without any
    // intent differs from every named target, but not from the empty one that asks for removal.
    const struct {
        const char* name;
        const char* state;    // the ExtGState's RI, none when empty
        const char* operand;  // an "ri" before the path, none when empty
        const char* target;   // empty: remove
        const char* after;
        int hits;
        // The reported text is 4300502 plus the intent's number: Perceptual is 3 and gives
        // 4300505. An unknown name such as Vivid and a missing intent both count as 20 and give
        // 4300522.
        const char* removed;
    } cases[] = {
        {"none under remove", "", "", "", "", 0, ""},
        {"perceptual to perceptual", "Perceptual", "", "Perceptual", "Perceptual", 0, ""},
        {"perceptual removed", "Perceptual", "", "", "", 1, "[#4300505]"},
        {"unknown to saturation", "", "Vivid", "Saturation", "Saturation", 1, "[#4300522]"},
        {"none to absolute", "", "", "AbsoluteColorimetric", "AbsoluteColorimetric", 1, "[#4300522]"},
    };
    for (const auto& c : cases) {
        const std::string state = *c.state ? std::string("<< /Type /ExtGState /RI /") + c.state + " >>"
                                           : std::string("<< /Type /ExtGState >>");
        const std::string ri = *c.operand ? std::string("/") + c.operand + " ri " : std::string();
        // The "ri" operator stands after "gs", so its intent is the one in force when the path is
        // painted.
        Make(state, {}, "", "", "/G0 gs " + ri + "10 10 50 50 re f");
        GOVChangeRenderingIntent fix{GString(c.target)};
        // The target decides the identity too: a named one makes the change fix 1018, an empty one
        // the removal 3190.
        EXPECT_EQ(fix.GetIdentityCode(), *c.target ? 1018 : 3190) << c.name;
        EXPECT_EQ(Run(fix), c.hits) << c.name;
        EXPECT_EQ(std::string(Element(0)->GetRenderingIntent().CString()), c.after) << c.name;
        const std::vector<std::string> removed = govdoctest::LoggedValues(fix, "RemovedRenderingIntent");
        EXPECT_EQ(removed.empty() ? std::string() : removed[0], c.removed) << c.name;
    }
}

TEST_F(GOVColorControlFixesTest, AnImageLosesItsOwnIntent) {
    fImage = GOVCCImageWithIntent("Saturation");
    // The content draws nothing but the image, so here the image is element 0.
    Make("<< /Type /ExtGState >>", {}, "", "", "q 20 0 0 20 0 0 cm /Im0 Do Q");
    // Confirms that the Intent of the image dictionary shows on the element. The empty result
    // after the removal is then due to the fix.
    ASSERT_EQ(std::string(Element(0)->GetRenderingIntent().CString()), "Saturation");
    // The braces are needed: with round brackets around GString() the line would declare a
    // function instead of an object.
    GOVChangeRenderingIntent remove{GString()};
    EXPECT_EQ(Run(remove), 1);
    EXPECT_EQ(Element(0)->GetRenderingIntent().Length(), 0);
}

TEST_F(GOVColorControlFixesTest, IntentNumbersTextsAndStoredValues) {
    const struct {
        const char* name;
        int32_t number;
    } names[] = {{"AbsoluteColorimetric", 1}, {"RelativeColorimetric", 2}, {"Perceptual", 3},
                 {"Saturation", 4},           {"Vivid", 20},             {"", 20}};
    for (const auto& n : names) {
        EXPECT_EQ(GOVChangeRenderingIntent::IntentNumber(GBuffer(n.name)), n.number) << n.name;
        // Text ids follow from the numbers by one offset, so AbsoluteColorimetric is 4300503 and
        // the fallback 20 is 4300522.
        EXPECT_EQ(GOVChangeRenderingIntent::IntentTextId(GBuffer(n.name)), 4300502 + n.number) << n.name;
    }
    GOVChangeRenderingIntent change{GString("Perceptual")};
    EXPECT_EQ(Name(change), "Change rendering intent");
    EXPECT_EQ(Description(change), "Change rendering intent to perceptual");
    // A name outside the four standard ones has no text of its own and appears in the description
    // as it is written.
    EXPECT_EQ(Description(GOVChangeRenderingIntent(GString("Vivid"))), "Change rendering intent to Vivid");
    EXPECT_EQ(change.GetCertifyCategory(), 0x1000u);
    EXPECT_EQ(Message(change), "4301093");
    EXPECT_EQ(govdoctest::Pending(change.GetConfiguration(), "RequiredRenderingIntent"), "#4300505");
    GOVChangeRenderingIntent remove{GString()};
    EXPECT_EQ(Name(remove), "Remove rendering intent");
    EXPECT_EQ(Description(remove), "Remove rendering intent");
    EXPECT_EQ(Message(remove), "4308499");

    // Stored: key 1 = the number for a change, nothing for a removal; a
    // stored number outside 1 to 4 keeps the constructor's name.
    const struct {
        int32_t stored;
        const char* loaded;
    } loads[] = {{3, "Perceptual"}, {4, "Saturation"}, {0, "AbsoluteColorimetric"}, {9, "AbsoluteColorimetric"}};
    // The prototype from the registry holds AbsoluteColorimetric, so the values 0 and 9 show by
    // that name that they were not taken. The values 3 and 4 replace it.
    for (const auto& l : loads) {
        govtest::GOVTStoredAction stored;
        stored.values.PutLong(1, l.stored);
        std::unique_ptr<GOVisitorBase> made(GOVRegistry::Create(1018));
        ASSERT_TRUE(made);
        made->LoadParameters(stored.values);
        auto* fix = dynamic_cast<GOVChangeRenderingIntent*>(made.get());
        ASSERT_TRUE(fix);
        EXPECT_EQ(std::string(fix->GetNewRenderingIntent().CString()), l.loaded) << l.stored;
    }
    govtest::GOVTStoredAction saved;
    change.SaveParameters(saved.values);
    int32_t number = 0;
    // The name is stored as its number, so Perceptual is saved as 3 and becomes the name again on
    // loading.
    EXPECT_TRUE(saved.values.GetLong(1, number));
    EXPECT_EQ(number, 3);
    govtest::GOVTStoredAction none;
    remove.SaveParameters(none.values);
    // A removal has no name to keep and leaves the key out. Its identity code alone says what it
    // does.
    EXPECT_FALSE(none.values.GetLong(1, number));
    // A removal reads no key 1.
    remove.LoadParameters(saved.values);
    // The values just offered hold the number 3. Had the removal read them, it would have turned
    // into a change to Perceptual.
    EXPECT_EQ(remove.GetNewRenderingIntent().Length(), 0);

    // Named parameter: a byte string is taken, another type is not.
    change.SetParameter(GBuffer("NewRenderingIntent"), GValue(GBuffer("Saturation")));
    change.ApplyParameters();
    EXPECT_EQ(std::string(change.GetNewRenderingIntent().CString()), "Saturation");
    // As a stored number 2 would mean RelativeColorimetric, but the named parameter takes text
    // only. Saturation from the step before must remain.
    change.SetParameter(GBuffer("NewRenderingIntent"), GValue(int32_t(2)));
    change.ApplyParameters();
    EXPECT_EQ(std::string(change.GetNewRenderingIntent().CString()), "Saturation");

    // Report lines: a counted line for a change, an object line for a removal.
    GOVChangeRenderingIntent perceptual{GString("Perceptual")};
    // The record's intent 3 supplies the word "perceptual" in the line. The missing k and p parts
    // show that a change is reported without its object's place.
    EXPECT_EQ(Lines(perceptual, Record(2, 13, 3)),
              std::vector<std::string>{"301000 Changed rendering intent to perceptual (2x)"});
    // The answer of the report call follows the record's level: true for 13, false for 14. The
    // flag starts as false so that the first check depends on the call.
    bool fixed = false;
    EXPECT_EQ(Lines(remove, Record(1, 13), &fixed), std::vector<std::string>{"301000 Removed rendering intent k1 p2"});
    EXPECT_TRUE(fixed);
    Lines(remove, Record(1, 14), &fixed);
    EXPECT_FALSE(fixed);

    // The registered prototypes.
    std::unique_ptr<GOVisitorBase> absolute(GOVRegistry::Create(1018));
    std::unique_ptr<GOVisitorBase> removal(GOVRegistry::Create(3190));
    ASSERT_TRUE(dynamic_cast<GOVChangeRenderingIntent*>(absolute.get()));
    ASSERT_TRUE(dynamic_cast<GOVChangeRenderingIntent*>(removal.get()));
    // Both prototypes are of the same class and differ by their name alone: one has a standard
    // intent, the other is empty.
    EXPECT_EQ(std::string(dynamic_cast<GOVChangeRenderingIntent*>(absolute.get())->GetNewRenderingIntent().CString()),
              "AbsoluteColorimetric");
    EXPECT_EQ(dynamic_cast<GOVChangeRenderingIntent*>(removal.get())->GetNewRenderingIntent().Length(), 0);
}

// ---- blending colour space

TEST_F(GOVColorControlFixesTest, PageGroupsGetTheSpaceTheyLack) {
    const struct {
        const char* name;
        const char* group;  // the page's Group, none when empty
        // As the cases show, 0 asks for no blending space, 1 for gray, 2 for RGB, and both 3 and 7
        // for CMYK. A hit is due only when the page's space is of another kind than the one
        // wanted.
        int32_t code;
        int hits;
        int32_t kind;  // of the page's blending space afterwards, 0 for none
    } cases[] = {
        {"no group, none wanted", "", 0, 0, 0},
        {"CMYK already", "/CS /DeviceCMYK", 3, 0, 514},
        {"7 counts as CMYK", "/CS /DeviceCMYK", 7, 0, 514},
        {"7 changes RGB to CMYK", "/CS /DeviceRGB", 7, 1, 514},
        {"gray wanted", "/CS /DeviceRGB", 1, 1, 520},
        {"no group, RGB wanted", "", 2, 1, 513},
        {"removed", "/CS /DeviceGray", 0, 1, 0},
    };
    for (const auto& c : cases) {
        // An empty entry leaves the Group key out altogether. A page can then be tested without
        // any transparency group, not merely with one that names no space.
        const std::string group =
            *c.group ? std::string("/Group << /S /Transparency ") + c.group + " >>" : std::string();
        Make("<< /Type /ExtGState >>", {}, "", group, "/G0 gs 10 10 50 50 re f");
        GOVChangePageBlendCS fix(c.code);
        EXPECT_EQ(Run(fix), c.hits) << c.name;
        // Called for its side effect: it fetches the page after the run into fPage, which the next
        // line reads.
        Element(0);
        GOColorSpaceResource* space = fPage->GetGroupColorSpace();
        EXPECT_EQ(space ? space->GetColorSpaceType() : 0, c.kind) << c.name;
    }
}

TEST_F(GOVColorControlFixesTest, ALuminosityMaskBackdropFollowsItsGroupSpace) {
    // Object 7 the mask's group form (DeviceGray), 8 the soft mask.
    Make("<< /Type /ExtGState /SMask 8 0 R >>",
         {Stream("/Type /XObject /Subtype /Form /BBox [0 0 100 100] /Group << /S /Transparency /CS /DeviceGray >>",
                 "0.5 g 0 0 100 100 re f"),
          "<< /Type /Mask /S /Luminosity /G 7 0 R /BC [1] >>"},
         "", "", "/G0 gs 10 10 50 50 re f");
    // Through the runner, which writes the changed contents back.
    GOVTable chain;
    // The selection comes first, so that the fix gets every object of the page, among them the
    // path that carries the soft mask.
    chain.Append(new GOVSelectOperator(GOVSelectOperator::kSelectAll));
    chain.Append(new GOVChangePageBlendCS(3));
    GOVDefaultActor actor;
    actor.Run(fDoc.get(), chain, GOVScope(GOVScope::kEveryPage));
    // The saved file through qpdf: the soft mask of the page's ExtGState,
    // its backdrop and its group's space.
    const std::string saved = Save(*fDoc, "blend.pdf");
    EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
    const ovtest::Json json = govfixture::QpdfJson(saved);
    // Entries in the JSON may be references, so each step down passes through this helper to reach
    // the object itself.
    auto resolve = [&](const ovtest::Json* value) { return govfixture::QpdfResolve(json, value); };
    const ovtest::Json* catalog = govfixture::QpdfCatalog(json);
    ASSERT_TRUE(catalog);
    const ovtest::Json* pages = resolve(catalog->Find("/Pages"));
    ASSERT_TRUE(pages);
    const ovtest::Json* page = resolve(&pages->At("/Kids").items.at(0));
    ASSERT_TRUE(page);
    // The page had no group before. Now it has one with the wanted space, just as the mask's form
    // does further down.
    EXPECT_EQ(govfixture::JsonText(resolve(page->Find("/Group"))->At("/CS")), "/DeviceCMYK");
    const ovtest::Json* states = resolve(resolve(page->Find("/Resources"))->Find("/ExtGState"));
    ASSERT_TRUE(states);
    const ovtest::Json* mask = nullptr;
    // The state is found by its SMask key and not by the name G0, so the test does not depend on
    // how the saved file names its resources.
    for (const auto& member : states->members)
        if (const ovtest::Json* state = resolve(&member.second))
            if (state->Find("/SMask")) mask = resolve(state->Find("/SMask"));
    ASSERT_TRUE(mask);
    const ovtest::Json* group = resolve(resolve(mask->Find("/G"))->Find("/Group"));
    ASSERT_TRUE(group);
    EXPECT_EQ(govfixture::JsonText(group->At("/CS")), "/DeviceCMYK");
    const ovtest::Json& backdrop = mask->At("/BC");
    // A backdrop has one number per component of the group's space. When the space goes from gray
    // to CMYK, the single 1 must become four numbers, or the two would no longer fit together.
    ASSERT_EQ(backdrop.items.size(), 4u);
    // The CMYK of gray 1 through the engine's conversion.
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    GTable<double> white;
    white.Append(1.0);
    const GOColorSpec gray(factory->GetDeviceGraySpace(),
                           factory->GetDeviceGraySpace()->ConvertValue(new GOColorNValue(white)));
    // The expected backdrop comes from the engine's own conversion with default settings. The test
    // thus asks for agreement with it and does not fix one set of CMYK numbers.
    const GOConversionResult cmyk = ConvertColor(gray, factory->GetDeviceCMYKSpace(), GOConversionSettings());
    ASSERT_FALSE(cmyk.IsEmpty());
    GTable<double> want;
    cmyk.color->GetValue()->AppendComponents(want);
    ASSERT_EQ(want.Count(), 4);
    // The saved numbers are decimal text and may be rounded, hence a tolerance instead of
    // equality.
    for (int32_t i = 0; i < 4; ++i) EXPECT_NEAR(std::atof(backdrop.items[i].text.c_str()), want[i], 1e-4) << i;
}

TEST_F(GOVColorControlFixesTest, BlendingSpaceTextsStorageAndReport) {
    GOVChangePageBlendCS fix(2);
    EXPECT_EQ(fix.GetIdentityCode(), 3145);
    EXPECT_EQ(Name(fix), "Change blending color space");
    EXPECT_EQ(Description(fix), "Change blending color space");
    EXPECT_EQ(fix.GetCertifyCategory(), 0x1F000u);
    EXPECT_EQ(Message(fix), "4308564");
    EXPECT_EQ(govdoctest::Pending(fix.GetConfiguration(), "RequiredPageBlendCS"), "#4304007");
    const int32_t texts[][2] = {{0, 4300509}, {1, 4304006}, {2, 4304007}, {3, 4304008}, {7, 4304008}};
    for (const auto& t : texts) EXPECT_EQ(GOVChangePageBlendCS::CodeTextId(t[0]), t[1]) << t[0];
    govtest::GOVTStoredAction stored;
    fix.SaveParameters(stored.values);
    // Built with 3 and loaded with 2, so the result cannot come from the constructor. Loading an
    // empty set afterwards must keep the 2.
    GOVChangePageBlendCS back(3);
    back.LoadParameters(stored.values);
    EXPECT_EQ(back.GetCode(), 2);
    govtest::GOVTStoredAction none;
    back.LoadParameters(none.values);
    EXPECT_EQ(back.GetCode(), 2);
    back.SetParameter(GBuffer("BlendCS"), GValue(int32_t(0)));
    back.ApplyParameters();
    EXPECT_EQ(back.GetCode(), 0);
    // A fractional number is not converted to a code. Rounding or cutting it would have given 2 or
    // 3, while the 0 set before has to stay.
    back.SetParameter(GBuffer("BlendCS"), GValue(2.5));
    back.ApplyParameters();
    EXPECT_EQ(back.GetCode(), 0);
    EXPECT_EQ(Lines(fix, Record(1, 13)), std::vector<std::string>{"301000 Changed page blending color space"});
    EXPECT_EQ(Lines(fix, Record(3, 13)), std::vector<std::string>{"301000 Changed page blending color space (3x)"});
    std::unique_ptr<GOVisitorBase> prototype(GOVRegistry::Create(3145));
    ASSERT_TRUE(dynamic_cast<GOVChangePageBlendCS*>(prototype.get()));
    EXPECT_EQ(dynamic_cast<GOVChangePageBlendCS*>(prototype.get())->GetCode(), 3);
}

// Saved and read again, a path whose control was removed after an image
// that keeps it paints without it, and the image still with it.
TEST_F(GOVColorControlFixesTest, ARemovalAfterAKeptControlSurvivesTheSave) {
    const struct {
        const char* name;
        std::function<GOVisitorBase*()> make;
        // A pointer to the flag lets one loop check a different control in each case.
        bool GOVCCControls::*control;
    } cases[] = {
        {"BG", [] { return new GOVChangeRemoveBG(1); }, &GOVCCControls::bg},
        {"UCR", [] { return new GOVChangeRemoveUCR(1); }, &GOVCCControls::ucr},
        {"TR", [] { return new GOVChangeRemoveTR(1); }, &GOVCCControls::tr},
        {"HT", [] { return new GOVChangeRemoveHT(1); }, &GOVCCControls::ht},
    };
    for (const auto& c : cases) {
        // Here the image comes first and the path second, the reverse of the default content. The
        // control is thus already in force when the path is reached, and the written content has
        // to switch it off again.
        Make(kGOVCCEveryControl, {}, "", "", "/G0 gs q 20 0 0 20 0 0 cm /Im0 Do Q 10 10 50 50 re f");
        GOVTable chain;
        chain.Append(new GOVSelectOperator(GOVSelectOperator::kSelectAll));
        chain.Append(c.make());
        GOVDefaultActor actor;
        actor.Run(fDoc.get(), chain, GOVScope(GOVScope::kEveryPage));
        const std::string saved = Save(*fDoc, std::string("kept-") + c.name + ".pdf");
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0) << c.name;
        fPage = GSharedObject<GOPage>();
        // The checks run on the reopened file, so they see what was written and not the objects
        // the fix changed in memory.
        fDoc.reset(new GODocument(GPathName(saved.c_str())));
        // The image must still have its control. Otherwise the path could pass simply because the
        // control was lost for the whole page.
        EXPECT_TRUE(ControlsOf(Element(0)).*c.control) << c.name << ": the image";
        EXPECT_FALSE(ControlsOf(Element(1)).*c.control) << c.name << ": the path";
    }
}
