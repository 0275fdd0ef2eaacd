// The fixes of graphics-state colour controls over small one-page files:
// removal of black generation, undercolour removal, transfer functions,
// halftones and the halftone phase per variant (what each leaves on the
// path and the image of a page, the hits, the ExtGStates cleaned at the end
// of the document, a page tree that loops), the rendering-intent change and
// removal, and the blending colour space of pages, forms and soft masks;
// their identities, texts, stored values and report lines.
#include <gtest/gtest.h>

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
#include "GOColorSpaceResource.h"
#include "GOVChangePageBlendCS.h"
#include "GOVChangeRemoveBG.h"
#include "GOVChangeRemoveHT.h"
#include "GOVChangeRemoveHTP.h"
#include "GOVChangeRemoveTR.h"
#include "GOVChangeRemoveUCR.h"
#include "GOVChangeRenderingIntent.h"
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

const std::string kGOVCCImage =
    Stream("/Type /XObject /Subtype /Image /Width 1 /Height 1 /BitsPerComponent 8 /ColorSpace /DeviceGray",
           std::string("\x80", 1));
const char* const kGOVCCFunction = "<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 2 >>";

// Object `number` of the document, as a dictionary.
GADict GOVCCDict(GODocument& document, int32_t number) {
    GAObject object;
    document.GetGADoc().GetObject(object, number);
    return object.IsValid() && object.GetType() == kGADict ? GADict(object) : GADict();
}

std::string GOVCCText(const GString& s) { return s.ToStdString(GUTF8Encoding::Instance()); }

// Keeps the object and counted lines as "<severity> <text>[ (n)] [p<page>]".
class GOVCCInterpreter : public GODBInterpreter {
public:
    void SetPage(int32_t) override {}
    void WriteLine(int32_t severity, const GString& text, int32_t count, int32_t) override {
        lines.push_back(std::to_string(severity) + " " + GOVCCText(text) + GOVCCText(CountSuffix(count)));
    }
    void WriteMessage(int32_t severity, const GString& text, int32_t) override {
        lines.push_back(std::to_string(severity) + " " + GOVCCText(text));
    }
    void WriteCountedObjectLine(int32_t severity, const GString& text, int32_t count, int32_t kind, int32_t page,
                                const Box&, int32_t) override {
        lines.push_back(std::to_string(severity) + " " + GOVCCText(text) + GOVCCText(CountSuffix(count)) + " k" +
                        std::to_string(kind) + " p" + std::to_string(page));
    }
    std::vector<std::string> lines;
};

// What the path (first element) and the image (second) of the fixture
// page carry after a run: black generation, undercolour removal, transfer
// functions, a halftone other than null, a halftone phase.
struct GOVCCControls {
    bool bg, ucr, tr, ht, htp;
    bool operator==(const GOVCCControls& o) const {
        return bg == o.bg && ucr == o.ucr && tr == o.tr && ht == o.ht && htp == o.htp;
    }
};

std::ostream& operator<<(std::ostream& out, const GOVCCControls& c) {
    return out << "bg=" << c.bg << " ucr=" << c.ucr << " tr=" << c.tr << " ht=" << c.ht << " htp=" << c.htp;
}

GOVCCControls ControlsOf(const GOElement* element) {
    if (!element) return {false, false, false, false, false};
    GTable<GOFunction*> transfers;
    element->GetTransferFunctions(transfers);
    bool tr = false;
    for (int32_t i = 0; i < transfers.Count(); ++i) tr = tr || transfers[i];
    const GAObject halftone = element->GetHalftone();
    return {element->GetBlackGeneration() != nullptr, element->GetUndercolorRemoval() != nullptr, tr,
            halftone.IsValid() && halftone.GetType() != kGANull,
            element->GetHalftonePhaseX() != 0 || element->GetHalftonePhaseY() != 0};
}

class GOVColorControlFixesTest : public govfixture::FixtureTest {
protected:
    // A one-page file: a path and an image drawn under the ExtGState
    // /G0 (object 6 on), the extra objects from 7 on.
    void Make(const std::string& extGState, const std::vector<std::string>& extra = {},
              const std::string& resourcesExtra = "", const std::string& pageExtra = "",
              const std::string& content = "/G0 gs 10 10 50 50 re f q 20 0 0 20 0 0 cm /Im0 Do Q") {
        std::vector<std::string> bodies = {
            kCatalog, govfixture::kPagesObject,
            Page("/ExtGState << /G0 6 0 R >> /XObject << /Im0 5 0 R >> " + resourcesExtra, 4, pageExtra),
            Stream("", content), kGOVCCImage, extGState};
        bodies.insert(bodies.end(), extra.begin(), extra.end());
        fPath = fScratch.File("fixture.pdf");
        govfixture::WriteFile(fPath, govfixture::PdfOfObjects(bodies));
        ASSERT_EQ(ovtest::RunTool({"qpdf", "--check", fPath}), 0);
        fPage = GSharedObject<GOPage>();
        fDoc.reset(new GODocument(GPathName(fPath.c_str())));
    }
    // The hits the fix recorded over the file.
    int Run(GOVisitorBase& fix) {
        fix.PrepareRun();
        govdoctest::RunVisitorOverPages(fix, *fDoc);
        int hits = 0;
        for (const std::string& value : govdoctest::Logged(fix)) hits += value.compare(0, 10, "Instances=") == 0;
        return hits;
    }
    GOElement* Element(int32_t index) {
        fPage = fDoc->GetPage(0);
        return dynamic_cast<GOElement*>(fPage->GetContent()->GetAt(index));
    }
    static std::string Message(GOVisitorBase& fix) {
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
        GODBInterpreter* previous = GODBInterpreter::ExchangeCurrent(&interpreter);
        XAReportRecordCursor cursor;
        cursor.SetRecord(record, Doc());
        const bool answer = fix.WriteRecordReport(cursor);
        if (result) *result = answer;
        GODBInterpreter::ExchangeCurrent(previous);
        return interpreter.lines;
    }

    std::string fPath;
    std::unique_ptr<GODocument> fDoc;
    GSharedObject<GOPage> fPage;
};

const std::string kGOVCCEveryControl = std::string("<< /Type /ExtGState /BG2 ") + kGOVCCFunction + " /UCR2 " + kGOVCCFunction +
                                  " /TR2 " + kGOVCCFunction + " /HT << /HalftoneType 1 /Frequency 60 /Angle 45 " +
                                  "/SpotFunction /Round >> /HTP [0 5] >>";

}  // namespace

// ---- removal of black generation, undercolour removal, transfer functions, halftones

TEST_F(GOVColorControlFixesTest, EachVariantTakesItsControlFromItsObjectsOnly) {
    const GOVCCControls all{true, true, true, true, true};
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
            int32_t type;
            int hits;
            bool path, image;
        } variants[] = {{0, 2, true, true}, {1, 1, true, false}, {2, 1, false, true}, {5, 0, false, false}};
        for (const auto& v : variants) {
            Make(kGOVCCEveryControl);
            std::unique_ptr<GOVisitorBase> made(fix.make(v.type));
            // The every-object transfer fix also cleans the ExtGState at the end.
            const int extra = fix.which == 'T' && v.type == 0 ? 1 : 0;
            EXPECT_EQ(Run(*made), v.hits + extra) << fix.name << " " << v.type;
            EXPECT_EQ(ControlsOf(Element(0)), v.path ? without(fix.which) : all) << fix.name << " " << v.type;
            EXPECT_EQ(ControlsOf(Element(1)), v.image ? without(fix.which) : all) << fix.name << " " << v.type;
            // Nothing is left to remove the second time.
            std::unique_ptr<GOVisitorBase> again(fix.make(v.type));
            EXPECT_EQ(Run(*again), 0) << fix.name << " " << v.type;
        }
    }
}

TEST_F(GOVColorControlFixesTest, FourTransferFunctionsGoAsOneHit) {
    Make(std::string("<< /Type /ExtGState /TR [") + kGOVCCFunction + " " + kGOVCCFunction + " " + kGOVCCFunction + " " + kGOVCCFunction +
             "] >>",
         {}, "", "", "/G0 gs 10 10 50 50 re f");
    ASSERT_TRUE(Element(0)->HasComponentTransfers());
    GOVChangeRemoveTR fix(1);
    EXPECT_EQ(Run(fix), 1);
    EXPECT_EQ(ControlsOf(Element(0)).tr, false);
    EXPECT_FALSE(Element(0)->HasComponentTransfers());
}

TEST_F(GOVColorControlFixesTest, ANullHalftoneIsNotReportedAgain) {
    Make("<< /Type /ExtGState /HT null >>", {}, "", "", "/G0 gs 10 10 50 50 re f");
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
        EXPECT_EQ(Run(fix), c.hits + 1) << c.phase;
        EXPECT_FALSE(ControlsOf(Element(0)).htp) << c.phase;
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
        ASSERT_TRUE(page.IsValid());
        GADict resources, states;
        page.GetDict(resources, GName("Resources"));
        resources.GetDict(states, GName("ExtGState"));
        GADict used = GOVCCDict(*fDoc, 7);
        ASSERT_TRUE(used.IsValid());
        states.Put(GName("G1"), used);
    }
    GOVChangeRemoveTR lineArt(1);
    EXPECT_EQ(Run(lineArt), 0);
    GADict state = GOVCCDict(*fDoc, 7);
    ASSERT_TRUE(state.IsValid());
    EXPECT_TRUE(state.Has(GName("TR")));
    GOVChangeRemoveTR every(0);
    EXPECT_EQ(Run(every), 1);
    EXPECT_FALSE(state.Has(GName("TR")));
    EXPECT_FALSE(state.Has(GName("TR2")));
    GOVChangeRemoveTR again(0);
    EXPECT_EQ(Run(again), 0);
}

TEST_F(GOVColorControlFixesTest, TheTransferWalkReachesOnlyPrintedAppearances) {
    // Object 7 a trap network annotation, 8 a link annotation, each with an
    // appearance (9, 10) whose resources hold an ExtGState with TR (11, 12).
    auto form = [](int state) {
        return Stream("/Type /XObject /Subtype /Form /BBox [0 0 1 1] /Resources << /ExtGState << /T " +
                          std::to_string(state) + " 0 R >> >>",
                      "/T gs");
    };
    const std::string tr = std::string("<< /Type /ExtGState /TR ") + kGOVCCFunction + " >>";
    Make("<< /Type /ExtGState >>",
         {"<< /Type /Annot /Subtype /TrapNet /Rect [0 0 1 1] /AP << /N 9 0 R >> >>",
          "<< /Type /Annot /Subtype /Link /Rect [0 0 1 1] /AP << /N 10 0 R >> >>", form(11), form(12), tr, tr},
         "", "/Annots [7 0 R 8 0 R]", "/G0 gs 10 10 50 50 re f");
    EXPECT_EQ(GOVChangeRemoveTR::RemoveDocumentTransfers(fDoc->GetGADoc()), 1);
    GADict trap = GOVCCDict(*fDoc, 11);
    GADict link = GOVCCDict(*fDoc, 12);
    EXPECT_FALSE(trap.Has(GName("TR")));
    EXPECT_TRUE(link.Has(GName("TR")));
}

namespace {
// Counts the pages the walk hands over (one "Resources" key each).
class GOVCCPageCounter : public GAVisitor {
public:
    void VisitKey(const GName& key) override { pages += key == GName("Resources"); }
    int pages = 0;
};
}  // namespace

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
    EXPECT_EQ(counter.pages, 1);
    EXPECT_EQ(GOVChangeRemoveHTP::RemoveDocumentPhases(document->GetGADoc()), 1);
    EXPECT_EQ(GOVChangeRemoveTR::RemoveDocumentTransfers(document->GetGADoc()), 1);
    EXPECT_EQ(GOVChangeRemoveHTP::RemoveDocumentPhases(document->GetGADoc()), 0);
}

TEST_F(GOVColorControlFixesTest, RemovalIdentitiesTextsAndReports) {
    const struct {
        GOVisitorBase* fix;
        int32_t identity;
        const char* name;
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
        EXPECT_EQ(Lines(*fix, Record(3, 13)), std::vector<std::string>{c.line}) << c.identity;
    }
    // The object type of the configuration "by type".
    GOVChangeRemoveHT lineArt(1);
    lineArt.EnableLogging(true);
    lineArt.PrepareConfiguration();
    EXPECT_EQ(govdoctest::Pending(lineArt.GetConfiguration(), "ObjectType"), "#4309550");
    GOVChangeRemoveHT images(2);
    images.EnableLogging(true);
    images.PrepareConfiguration();
    EXPECT_EQ(govdoctest::Pending(images.GetConfiguration(), "ObjectType"), "#4309404");
    // The phase fix says "Error" for a record of another level.
    GOVChangeRemoveHTP phase;
    EXPECT_EQ(Lines(phase, Record(1, 14)), std::vector<std::string>{"301002 Removed halftone phase k1 p2"});
}

TEST_F(GOVColorControlFixesTest, RemovalsStoreNothingAndKeepTheirVariantThroughTheIdentity) {
    // Identity and the variant it names (-1: the phase fix has none).
    const int32_t cases[][2] = {{1022, 0}, {1023, 1}, {1024, 2}, {1025, 0}, {1026, 1}, {1027, 2}, {1028, 0},
                                {1029, 1}, {1030, 2}, {1031, 0}, {1032, 1}, {1033, 2}, {3189, -1}};
    for (const auto& c : cases) {
        std::unique_ptr<GOVisitorBase> prototype(GOVRegistry::Create(c[0]));
        ASSERT_TRUE(prototype) << c[0];
        EXPECT_EQ(dynamic_cast<GOVDeclaredVisitor*>(prototype.get()), nullptr) << c[0];
        govtest::GOVTStoredAction stored;
        prototype->SaveIdentity(stored.values);
        int32_t value = 0;
        EXPECT_FALSE(stored.values.GetLong(1, value)) << c[0];
        std::unique_ptr<GOVisitorBase> loaded(GOVRegistry::Create(c[0]));
        loaded->LoadIdentity(stored.values);
        EXPECT_EQ(loaded->GetIdentityCode(), c[0]);
        const auto* removal = dynamic_cast<const GOVColorControlRemoval*>(loaded.get());
        EXPECT_EQ(removal ? removal->GetObjectType() : -1, c[1]) << c[0];
    }
}
