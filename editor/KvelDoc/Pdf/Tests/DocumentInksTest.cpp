/*
 * Writes ink lists and die nicks into a real document, saves it, opens it again and compares what
 * comes back; one test instead hands dictionaries built in memory straight to the ink reader. The
 * fixture starts the engine and supplies the corpus and scratch paths. After a round trip, a
 * Python process with pikepdf reads the same saved file, so the stored form is checked apart from
 * the program's own reader. Ink definitions go into a separation manager shared by the whole
 * process, so they are still there when a test returns.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ContentClasses.h"
#include "DocumentFilesTestSupport.h"
#include "DocumentInks.h"
#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAName.h"
#include "GANumber.h"
#include "GBuffer.h"
#include "GName.h"
#include "GODocument.h"
#include "KvelColorTestResources.h"
#include "OvTestSupport.h"
#include "Separation.h"
#include "WriteOptions.h"

namespace {

using namespace KvelDoc;

// Radians in one degree, pi / 180. Angles are radians in SeparationInfo but degrees in the file:
// 15 * kDegree is about 0.2618 in memory and is stored as 15.
constexpr double kDegree = 0.017453292519943295;

class DocumentInksTest : public ::testing::Test {
protected:
    // A skip here keeps the test body from running, so a machine without the corpus or the engine
    // reports a skip and not a failure.
    void SetUp() override {
        kvelcolortest::Resources();
        if (!fEngine.Start()) GTEST_SKIP() << "no corpus or no engine";
    }

    // Saved and opened again.
    std::unique_ptr<Document> RoundTrip(Document& document, const std::string& name) {
        // The same name under Scratch() gives the Python checks the path of this file. A failed
        // save is recorded together with the document's errors, and the open is still tried.
        const std::string out = fEngine.Scratch().File(name);
        EXPECT_TRUE(document.SaveAs(KvelSys::FileSpec(out), WriteOptions())) << document_files_test::ErrorsOf(document);
        return document_files_test::EngineFiles::Open(out, 0);
    }

    document_files_test::EngineFiles fEngine;
};

// Adds the ink to the shared manager, or updates it if the name is taken. The reference outlives
// the local handle only because the manager keeps the separation.
const KvelColor::Separation& DefineInk(const KvelSys::Core::uni16string& name, int32_t type) {
    KvelColor::Representation look;
    look.SetCmyk({0.0f, 0.4f, 0.9f, 0.1f});
    auto made = KvelColor::SeparationManager::Instance().AddOrUpdate(name, name, -1, type, look);
    return *made;
}

// Spot inks with their types and angles, and names with bytes above 127,
// survive a save and an open.
TEST_F(DocumentInksTest, InksSurviveASaveAndAnOpen) {
    auto document = document_files_test::EngineFiles::Open(fEngine.Corpus("160F-2019.pdf"), 0);
    DefineInk(u"Gr\u00FCn Opaque", KvelColor::Opaque);
    DefineInk(u"Lack", KvelColor::Varnish);
    SeparationInfo inks;
    // No angle is given for this entry, so it takes the default, which the table below expects as
    // 45 degrees.
    inks.Append(SeparationInfo::Entry(u"Cyan"));
    inks.Append(SeparationInfo::Entry(u"Gr\u00FCn Opaque", 15 * kDegree));
    inks.Append(SeparationInfo::Entry(u"Black", 75 * kDegree));
    inks.Append(SeparationInfo::Entry(u"Lack", 0));
    // This name gets neither DefineInk nor SetDefinition. The write drops it: the stored names
    // array below lists the other four inks only.
    inks.Append(SeparationInfo::Entry(u"Not Known To The Manager"));
    KvelColor::Representation look;
    look.SetCmyk({0.0f, 0.4f, 0.9f, 0.1f});
    // The ink list carries its own look and type for each spot ink, beside the manager's
    // definition. Both are set to matching types here.
    inks.SetDefinition(u"Gr\u00FCn Opaque", look, kInkOpaque);
    inks.SetDefinition(u"Lack", look, kInkVarnish);
    document->SetSeparationInfo(inks);
    auto again = RoundTrip(*document, "inks.pdf");
    const SeparationInfo& read = again->GetSeparationInfo();
    struct Expected {
        const char16_t* name;
        double degrees;
        InkType type;
    };
    const Expected expected[] = {{u"Cyan", 45, kInkStandard},
                                 {u"Gr\u00FCn Opaque", 15, kInkOpaque},
                                 {u"Black", 75, kInkStandard},
                                 {u"Lack", 0, kInkVarnish}};
    // Five entries went in and four must come back. The check is fatal because the loop below
    // indexes expected with the position in read, and a longer list would run past its end.
    ASSERT_EQ(read.GetCount(), 4u);
    size_t i = 0;
    for (auto at = read.Begin(); at != read.End(); ++at, ++i) {
        EXPECT_EQ(at->fName, expected[i].name) << i;
        EXPECT_NEAR(at->fAngle, expected[i].degrees * kDegree, 1e-9) << i;
        KvelSys::Core::uni16string stored;
        KvelColor::Representation representation;
        InkType type = -1;
        EXPECT_TRUE(read.GetDefinition(at->fName, stored, representation, type)) << i;
        EXPECT_EQ(type, expected[i].type) << i;
    }

    // The stored form, as another reader sees it.
    std::string answer;
    // The Inks array is laid out like a DeviceN colour space: family, names, alternate space, tint
    // function, attributes. Domain holds a low and a high bound for each of the four inks and
    // Range the same for C, M, Y and K, hence 8 and 8; function type 4 is a PostScript calculator.
    // In the names, #fc is the single byte for u-umlaut and #20 the space. RunToolCapture must
    // return 0, so a script that raises fails the test.
    ASSERT_EQ(ovtest::RunToolCapture(
                  {"/usr/bin/python3", "-c",
                   "import pikepdf,sys\n"
                   "p=pikepdf.open(sys.argv[1])\n"
                   "i=p.Root.PieceInfo.inPDF.Inks\n"
                   "print(i[0].unparse(), i[2].unparse(), [n.unparse() for n in i[1]])\n"
                   "print(i[4]['/inpd:InkTypes'].unparse())\n"
                   "print(i[4]['/inpd:InkAngles'].unparse())\n"
                   "print(int(i[3].FunctionType), len(i[3].Domain), len(i[3].Range), i[3].Filter)",
                   fEngine.Scratch().File("inks.pdf")},
                  answer),
              0);
    // Names in the system code page; the engine writes its LZW filter as
    // Flate.
    EXPECT_EQ(answer,
              "b'/DeviceN' b'/DeviceCMYK' [b'/Cyan', b'/Gr#fcn#20Opaque', b'/Black', b'/Lack']\n"
              "b'<< /Black /Standard /Cyan /Standard /Gr#fcn#20Opaque /Opaque /Lack /Varnish >>'\n"
              "b'<< /Black 75 /Cyan 45 /Gr#fcn#20Opaque 15 /Lack 0 >>'\n"
              "4 8 8 /FlateDecode\n");
}

// The dictionaries belong to a separate empty engine document and are never saved;
// ReadDocumentInks gets them as the catalog, with the opened corpus document as its second
// argument.
TEST_F(DocumentInksTest, HandWrittenInks) {
    GODocument engine(true);
    const GADoc doc = engine.GetGADoc();
    auto document = document_files_test::EngineFiles::Open(fEngine.Corpus("160F-2019.pdf"), 0);
    // Takes the bytes with an explicit length and no text conversion, so a byte such as FC reaches
    // the name unchanged.
    auto name = [&doc](const std::string& bytes) {
        return GAName(doc, GBuffer(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size())),
                      kGADirect);
    };
    // With attributes set, the array gets its fifth element; the first four are written in both
    // cases. The read field holds the names expected back, in order.
    struct Case {
        const char* what;
        std::vector<std::string> names;
        bool attributes;
        std::vector<KvelSys::Core::uni16string> read;
    };
    const Case cases[] = {
        // Without attributes: default types, 45 degrees.
        {"four elements", {"Magenta", "Hand Spot"}, false, {u"Magenta", u"Hand Spot"}},
        // A UTF-8 name reads as such; a byte that is no UTF-8 through the
        // system code page.
        {"both encodings", {"Gr\xC3\xBCn", "Gr\xFC" "n"}, true, {u"Gr\u00FCn", u"Gr\u00FCn"}},
    };
    for (const Case& c : cases) {
        // The dictionaries are linked first and filled afterwards, so the test relies on these
        // handles sharing their contents.
        GADict catalog(doc, kGADirect), pieceInfo(doc, kGADirect), inPdf(doc, kGADirect);
        catalog.Put(GName("PieceInfo"), pieceInfo);
        pieceInfo.Put(GName("inPDF"), inPdf);
        GAArray inks(doc, kGADirect), names(doc, kGADirect);
        for (const std::string& n : c.names) names.Append(name(n));
        inks.Append(name("DeviceN"));
        inks.Append(names);
        inks.Append(name("DeviceCMYK"));
        // A plain name stands where a saved file has its tint function; the reader must still
        // return the inks.
        inks.Append(name("Identity"));
        if (c.attributes) {
            GADict attributes(doc, kGADirect), types(doc, kGADirect), angles(doc, kGADirect);
            // The key has the bytes of the second name, not those of the UTF-8 spelling, although
            // both read as the same text. The 30 degrees are therefore checked on the second ink.
            types.Put(GName(GBuffer("Gr\xFCn")), name("White"));
            angles.Put(GName(GBuffer("Gr\xFCn")), GANumber(doc, 30, kGADirect));
            attributes.Put(GName("inpd:InkTypes"), types);
            attributes.Put(GName("inpd:InkAngles"), angles);
            inks.Append(attributes);
        }
        inPdf.Put(GName("Inks"), inks);
        const SeparationInfo read = ReadDocumentInks(catalog, *document);
        // Two names that read alike must both stay in the list, so the names are compared as a
        // sequence.
        std::vector<KvelSys::Core::uni16string> got;
        for (auto at = read.Begin(); at != read.End(); ++at) got.push_back(at->fName);
        EXPECT_EQ(got, c.read) << c.what;
        if (!c.attributes) {
            for (auto at = read.Begin(); at != read.End(); ++at) EXPECT_DOUBLE_EQ(at->fAngle, SeparationInfo::kDefaultAngle);
        } else {
            auto last = read.Begin() + 1;
            EXPECT_NEAR(last->fAngle, 30 * kDegree, 1e-12);
        }
    }
    // Missing or mistyped private data reads no inks.
    GADict empty(doc, kGADirect);
    EXPECT_EQ(ReadDocumentInks(empty, *document).GetCount(), 0u);
    GADict wrong(doc, kGADirect);
    wrong.Put(GName("PieceInfo"), name("x"));
    EXPECT_EQ(ReadDocumentInks(wrong, *document).GetCount(), 0u);
}

TEST_F(DocumentInksTest, DieNicksSurviveASaveAndAnOpen) {
    auto document = document_files_test::EngineFiles::Open(fEngine.Corpus("160F-2019.pdf"), 0);
    Page& page = **document->PagesBegin();
    // A negative coordinate and one far larger than the others show that sign and size survive the
    // trip.
    const Page::DieNicks nicks = {KvelObj::Point(1000, 2000), KvelObj::Point(-3500, 72000)};
    page.GetDieNicks();
    page.GetProperties().Set("DieNicks", nicks);
    auto again = RoundTrip(*document, "nicks.pdf");
    EXPECT_EQ((*again->PagesBegin())->GetDieNicks(), nicks);

    // An empty list writes an empty array.
    Page& second = **again->PagesBegin();
    // This page comes from the reopened file and already has two stored nicks, so the save has to
    // replace them. The script also fails if the Nicks key is absent, which tells an empty array
    // from a missing one.
    second.GetProperties().Set("DieNicks", Page::DieNicks());
    auto third = RoundTrip(*again, "no-nicks.pdf");
    std::string answer;
    ASSERT_EQ(ovtest::RunToolCapture({"/usr/bin/python3", "-c",
                                      "import pikepdf,sys\n"
                                      "p=pikepdf.open(sys.argv[1])\n"
                                      "print(len(p.pages[0].obj.PieceInfo.inPDF.Nicks))",
                                      fEngine.Scratch().File("no-nicks.pdf")},
                                     answer),
              0);
    EXPECT_EQ(answer, "0\n");
}

}  // namespace
