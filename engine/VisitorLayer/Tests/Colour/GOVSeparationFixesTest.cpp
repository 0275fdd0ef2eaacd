// The fixes that make separations print as planned: overprint on all
// separations (zero colorants to "None", overprint mode 1, gray to a Black
// separation), process colours to DeviceN and snapping to a colour set;
// their colorant support (zero colorants, "None" copies, neutral colours),
// stored values through action-list files, and runs of fixes loaded back
// from such files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include "GADict.h"
#include "GADoc.h"
#include "GDict.h"
#include "GInStream.h"
#include "GOColorSet.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GOContent.h"
#include "GOElement.h"
#include "GOImage.h"
#include "GOImageInterface.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOShading.h"
#include "GOShadingResource.h"
#include "GOValueDict.h"
#include "GOSpecialColorSpace.h"
#include "GOVChangeColorSet.h"
#include "GOVChangeOptOnAllSeps.h"
#include "GOVChangeProcessToSpot.h"
#include "GOVFixtureSupport.h"
#include "GOVActor.h"
#include "GOVRegistry.h"
#include "GOVScope.h"
#include "GOVTable.h"
#include "GOZeroColorants.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "GrRecordConfiguration.h"
#include "GmActionList.h"
#include "GmActionListFile.h"
#include "OvTestSupport.h"

using govfixture::Stream;

namespace {

// Six significant digits without trailing zeros, so a computed value such as 1 - 0.3 compares as
// "0.7" whatever its last bits are.
std::string GOVSFNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%g", value);
    return text;
}

// "DeviceN[Cyan None None Black]", "Separation[Black]", "DeviceCMYK".
std::string GOVSFSpace(GOColorSpaceResource* space) {
    if (!space) return "none";
    GBuffer family;
    space->GetFamilyName(family);
    std::string out = GBufferToStdString(family);
    // An indexed space is described by what its palette is made of, hence the call on the base
    // space: "Indexed(DeviceN[Cyan Magenta Yellow Black])".
    if (space->GetColorSpaceType() == GOColorSpaceResource::kIndexed)
        return out + "(" + GOVSFSpace(space->GetBaseSpace()) + ")";
    // Colorant names are asked of special spaces alone. Other spaces fail the cast and are
    // described by their family name.
    if (auto* special = dynamic_cast<GOSpecialColorSpace*>(space)) {
        GTable<GBuffer> names;
        special->GetColorantNames(names);
        out += "[";
        for (int32_t i = 0; i < names.Count(); ++i) out += (i ? " " : "") + GBufferToStdString(names[i]);
        out += "]";
    }
    return out;
}

// The space and the values: "DeviceN[Cyan None None Black] 0.2 0 0 0.5".
std::string GOVSFColor(const GOColorSpec& color) {
    std::string out = GOVSFSpace(color.GetColorSpace());
    // A colour may come without a value; then the text is just the space.
    if (const GOColorValue* value = color.GetValue()) {
        GTable<double> components;
        value->AppendComponents(components);
        for (int32_t i = 0; i < components.Count(); ++i) out += " " + GOVSFNumber(components[i]);
    }
    return out;
}

// Resources every fixture page has: G0 an ExtGState of the case, two
// DeviceN and Separation spaces, and images Im0 (CMYK, 2 pixels, no cyan),
// Im1 (Indexed over CMYK) and Im2 (gray).
std::string GOVSFResources(const std::string& extGState) {
    // The case's graphics state is pasted in as text, so it can be a dictionary or a reference.
    // The numbers 6 to 12 refer to the objects OpenPage lists. /Gold and /GoldOther share one
    // colorant name but have different tint functions.
    return "<< /ExtGState << /G0 " + extGState +
           " >> /ColorSpace << /DN [/DeviceN [/SpotA /SpotB] /DeviceCMYK 6 0 R] "
           "/Gold [/Separation /Gold /DeviceCMYK 7 0 R] /GoldOther [/Separation /Gold /DeviceCMYK 8 0 R] >> "
           "/XObject << /Im0 9 0 R /Im1 10 0 R /Im2 11 0 R >> /Shading << /Sh0 12 0 R >> >>";
}

// Opens small documents, runs a fix over them and describes the result as text. The helpers cover
// three ways to look at a fix: the objects of the changed document, the values stored in an
// action-list file, and the plates Ghostscript makes of the saved PDF.
class GOVSeparationFixesTest : public govfixture::FixtureTest {
protected:
    // A one-page document whose content is `content` under the resources
    // above.
    std::unique_ptr<GODocument> OpenPage(const std::string& content, const std::string& extGState = "<< >>") {
        // The length is given explicitly because the samples contain zero bytes, at which a plain
        // C string would end. The first byte of both four-byte pixels is 0, so cyan is the one
        // channel that is zero in the whole image.
        const std::string image0 = Stream(
            "/Type /XObject /Subtype /Image /Width 2 /Height 1 /BitsPerComponent 8 /ColorSpace /DeviceCMYK",
            std::string("\x00\x40\x80\x20\x00\x10\x00\xff", 8));
        const std::string image1 = Stream(
            "/Type /XObject /Subtype /Image /Width 2 /Height 1 /BitsPerComponent 8 "
            "/ColorSpace [/Indexed /DeviceCMYK 1 <00000000ff000000>]",
            std::string("\x00\x01", 2));
        const std::string image2 = Stream(
            "/Type /XObject /Subtype /Image /Width 2 /Height 1 /BitsPerComponent 8 /ColorSpace /DeviceGray",
            std::string("\x00\xff", 2));
        // The order of this list fixes the object numbers: 6 to 8 are the tint functions, 9 to 11
        // the images, 12 the shading. The empty dictionary is object 5 and keeps the numbers
        // behind it in place.
        return Open("page.pdf",
                    {"<< /Type /Catalog /Pages 2 0 R >>", govfixture::kPagesObject,
                     "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Resources " +
                         GOVSFResources(extGState) + " /Contents 4 0 R >>",
                     Stream("", content), "<< >>",
                     "<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [1 0 0 0] /N 1 >>",
                     "<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [0 0.2 1 0] /N 1 >>",
                     "<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [0 0.6 1 0] /N 1 >>", image0, image1,
                     image2,
                     "<< /ShadingType 2 /ColorSpace /DeviceGray /Coords [0 0 100 0] "
                     "/Function << /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >> >>"});
    }
    // The content object at `index` of the first page.
    static GOContentObject* At(GODocument& document, int32_t index) {
        GSharedObject<GOPage> page = document.GetPage(0);
        GOContent* content = page->GetContent();
        // Null for a page without content and for an index past the end. The callers pass the
        // result to dynamic_cast, which turns null into null, and so report "no path" or "no
        // image" instead of failing.
        return content && index < content->GetCount() ? content->GetAt(index) : nullptr;
    }
    static std::string Fill(GODocument& document, int32_t index = 0) {
        auto* path = dynamic_cast<GOPath*>(At(document, index));
        return path ? GOVSFColor(path->GetFillColor()) : "no path";
    }
    static std::string ImageSpace(GODocument& document, int32_t index = 0) {
        auto* image = dynamic_cast<GOImage*>(At(document, index));
        return image ? GOVSFSpace(image->GetColorSpace()) : "no image";
    }
    // Runs over what the fix logged and adds one for each entry that reads exactly "Instances=0";
    // other entries add nothing.
    static int32_t Hits(GOVisitorBase& fix, GrRecordConfiguration* configuration = nullptr) {
        int32_t hits = 0;
        for (const std::string& value : govdoctest::Logged(fix, configuration)) hits += value == "Instances=0";
        return hits;
    }
    // The hits of both configurations of the overprint fix.
    static int32_t Hits(GOVChangeOptOnAllSeps& fix) {
        return (fix.GetRemappedConfiguration() ? Hits(fix, fix.GetRemappedConfiguration()) : 0) +
               (fix.GetModeConfiguration() ? Hits(fix, fix.GetModeConfiguration()) : 0);
    }
    GPathName ListPath(const std::string& name) const {
        return GPathName(GString(fScratch.File(name).c_str(), GUTF8Encoding::Instance()));
    }
    // The fix saved as the only action of a new action-list file, read back
    // through the registry from that file.
    std::unique_ptr<GOVisitorBase> ThroughActionList(GOVisitorBase& fix, const std::string& name,
                                                     GTable<int32_t>* versions = nullptr) {
        {
            // The block ends the writing file's life before the same path is opened for reading.
            GmActionListFile file(ListPath(name), true);
            const GADict action(file.GetDocument()->GetGADoc(), kGADirect);
            // The action joins the list first and is filled through `stored` afterwards, so the
            // values end up in the dictionary that belongs to the file.
            file.GetActionList()->GetData().Append(action);
            GOValueDict stored(action);
            fix.SaveIdentity(stored, file.GetContainer());
            EXPECT_TRUE(file.WriteToFile());
        }
        GmActionListFile file(ListPath(name), false);
        EXPECT_TRUE(file.IsValid());
        GOValueDict stored;
        file.GetActionList()->GetAction(0, stored);
        if (versions) stored.GetLongTable(GOVisitorBase::kKeyVersions, *versions);
        // The new object starts with its defaults and is found by identity code alone. The
        // settings of `fix` can reach it by way of LoadIdentity and no other.
        std::unique_ptr<GOVisitorBase> loaded(GOVRegistry::Create(fix.GetIdentityCode()));
        EXPECT_TRUE(loaded);
        if (loaded) loaded->LoadIdentity(stored, file.GetContainer());
        // The reading file closes here, while the caller goes on to use the fix; it has to work
        // without the file.
        return loaded;
    }
    // The fix saved into an action-list file, read back from it and run by
    // the actor over every page of the document.
    void RunFromList(GOVisitorBase& fix, const std::string& name, GODocument& document) {
        std::unique_ptr<GOVisitorBase> loaded = ThroughActionList(fix, name);
        // A fatal assertion leaves this helper, not the test that called it. The test then goes on
        // with an unchanged document, and its own checks fail as well.
        ASSERT_TRUE(loaded);
        GOVTable chain;
        // The smart pointer gives up the fix here and the chain receives the plain pointer.
        chain.Append(loaded.release());
        GOVDefaultActor actor;
        actor.Run(&document, chain, GOVScope(GOVScope::kEveryPage));
    }
    // The value of a plate at the middle of page 1 as Ghostscript's
    // separations show it (0 no ink, 255 full).
    int32_t PlateAtCentre(const std::string& pdf, const std::string& stem, const std::string& plate) {
        // Ghostscript replaces %d by the page number and adds the plate name, so the cyan plate of
        // page 1 with stem "ga" is "ga1(Cyan).tif". At 18 dpi the 100 pt page is 25 pixels wide,
        // and the middle pixel lies well inside the squares the tests draw from 25 to 75.
        const std::string pattern = fScratch.File(stem + "%d.tif");
        EXPECT_EQ(ovtest::RunTool({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=tiffsep", "-r18", "-o",
                                   pattern, pdf}),
                  0);
        std::string value;
        EXPECT_EQ(ovtest::RunToolCapture({govdoctest::kPython, "-c",
                                          "import sys; from PIL import Image; im = Image.open(sys.argv[1]); "
                                          "w, h = im.size; print(255 - im.getpixel((w // 2, h // 2)))",
                                          fScratch.File(stem + "1(" + plate + ").tif")},
                                         value),
                  0);
        // Text that is no number becomes 0, which reads like a plate without ink. The two exit
        // code checks above are what tells a failed run from an empty plate.
        return std::atoi(value.c_str());
    }
    // Ghostscript's ink coverage of every page: C M Y K per page.
    static std::vector<double> InkCoverage(const std::string& pdf) {
        std::string out;
        ovtest::RunToolCapture({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=inkcov", "-o", "-", pdf}, out);
        std::vector<double> values;
        std::istringstream lines(out);
        std::string line;
        while (std::getline(lines, line)) {
            // Ghostscript prints other lines too; the ones with the coverage end in a CMYK marker.
            if (line.find("CMYK") == std::string::npos) continue;
            std::istringstream fields(line);
            double c, m, y, k;
            // Adds four values per page or none, so the position in the list tells page and ink:
            // index 5 is magenta on the second page.
            if (fields >> c >> m >> y >> k) values.insert(values.end(), {c, m, y, k});
        }
        return values;
    }
    // The stored values of the file's first action.
    GOValueDict Stored(const std::string& name, std::unique_ptr<GmActionListFile>& keep) {
        // The caller receives the open file through `keep` and holds it while reading the returned
        // values.
        keep.reset(new GmActionListFile(ListPath(name), false));
        GOValueDict stored;
        keep->GetActionList()->GetAction(0, stored);
        return stored;
    }
};

// Overprint is on for fills and strokes, in mode 0: a DeviceCMYK colour then paints its zero
// components too and wipes out what lies below. In mode 1 zero components leave the plate
// untouched. The tests tell the two apart.
const char* const kOverprint = "<< /Type /ExtGState /op true /OP true /OPM 0 >>";
const char* const kOverprintMode1 = "<< /Type /ExtGState /op true /OP true /OPM 1 >>";
const char* const kNoOverprint = "<< /Type /ExtGState /op false /OP false /OPM 0 >>";

}  // namespace

TEST_F(GOVSeparationFixesTest, ZeroColorantsAndNoneCopies) {
    // Draws three objects for the three kinds of space: a DeviceN colour with its second value
    // zero, a CMYK colour without cyan and yellow, and white in DeviceGray.
    auto document = OpenPage("/G0 gs /DN cs 0.5 0 scn 0 0 10 10 re f 0 0.3 0 0.6 k 0 0 10 10 re f 1 g 0 0 5 5 re f");
    auto* deviceN = dynamic_cast<GOPath*>(At(*document, 0));
    auto* cmyk = dynamic_cast<GOPath*>(At(*document, 1));
    auto* white = dynamic_cast<GOPath*>(At(*document, 2));
    ASSERT_TRUE(deviceN && cmyk && white);
    GTable<GBuffer> zero;
    GetZeroColorants(deviceN->GetFillColor(), zero);
    ASSERT_EQ(zero.Count(), 1);
    EXPECT_EQ(GBufferToStdString(zero[0]), "SpotB");
    // Uses the table as the first call filled it, with SpotB in it. The name is replaced in a new
    // space and keeps its position, so the values still fit.
    GSharedObject<GOColorSpaceResource> none(MakeZeroColorantsNone(deviceN->GetFillColor().GetColorSpace(), zero));
    EXPECT_EQ(GOVSFSpace(none.Get()), "DeviceN[SpotA None]");
    // The original space keeps its names.
    EXPECT_EQ(GOVSFSpace(deviceN->GetFillColor().GetColorSpace()), "DeviceN[SpotA SpotB]");
    // The same table is passed again. Two names and not three show that each call starts it
    // afresh.
    GetZeroColorants(cmyk->GetFillColor(), zero);
    ASSERT_EQ(zero.Count(), 2);
    EXPECT_EQ(GBufferToStdString(zero[0]) + " " + GBufferToStdString(zero[1]), "Cyan Yellow");
    GetZeroColorants(white->GetFillColor(), zero);
    // Gray counts light, not ink: 1 g is white, which means zero black.
    ASSERT_EQ(zero.Count(), 1);
    EXPECT_EQ(GBufferToStdString(zero[0]), "Black");
    // DeviceCMYK has no list of names in which one could become "None", so there is no copy to
    // return.
    EXPECT_FALSE(MakeZeroColorantsNone(cmyk->GetFillColor().GetColorSpace(), zero));
}

TEST_F(GOVSeparationFixesTest, OverprintOnAllSeparationsChangesOverprintingColours) {
    // Each row gives the fill, the overprint mode and the number of logged changes expected
    // afterwards. Neutral colours turn into tints, 1 - 0.3 = 0.7 and 1 - 0.25 = 0.75. CMYK keeps
    // its colour and gets mode 1 instead, unless it has that mode already, which then counts as no
    // change.
    const struct {
        const char* name;
        const char* extGState;
        const char* content;
        const char* fill;
        int32_t opm;
        int32_t hits;
    } cases[] = {
        {"DeviceN zero colorant", kOverprint, "/G0 gs /DN cs 0.5 0 scn 0 0 10 10 re f", "DeviceN[SpotA None] 0.5 0",
         0, 1},
        {"DeviceN without zero", kOverprint, "/G0 gs /DN cs 0.5 0.2 scn 0 0 10 10 re f",
         "DeviceN[SpotA SpotB] 0.5 0.2", 0, 0},
        {"CMYK under OPM 0", kOverprint, "/G0 gs 0 1 0 0 k 0 0 10 10 re f", "DeviceCMYK 0 1 0 0", 1, 1},
        {"CMYK under OPM 1", kOverprintMode1, "/G0 gs 0 1 0 0 k 0 0 10 10 re f", "DeviceCMYK 0 1 0 0", 1, 0},
        {"neutral RGB", kOverprint, "/G0 gs 0.3 0.3 0.3 rg 0 0 10 10 re f", "Separation[Black] 0.7", 0, 1},
        {"coloured RGB", kOverprint, "/G0 gs 0.3 0.4 0.3 rg 0 0 10 10 re f", "DeviceRGB 0.3 0.4 0.3", 0, 0},
        {"gray", kOverprint, "/G0 gs 0.25 g 0 0 10 10 re f", "Separation[Black] 0.75", 0, 1},
        {"no overprint", kNoOverprint, "/G0 gs 0.25 g /DN cs 0.5 0 scn 0 0 10 10 re f",
         "DeviceN[SpotA SpotB] 0.5 0", 0, 0},
        {"a colour of another space is left", kOverprint, "/G0 gs /DN cs 0.5 0 scn 0.2 0 0.2 rg 0 0 10 10 re f", "DeviceRGB 0.2 0 0.2", 0,
         0},
    };
    for (const auto& c : cases) {
        auto document = OpenPage(c.content, c.extGState);
        // A new fix per case, so the hits of one case do not add to the next.
        GOVChangeOptOnAllSeps fix(true, true);
        govdoctest::RunVisitorOverPages(fix, *document);
        EXPECT_EQ(Fill(*document), c.fill) << c.name;
        auto* element = dynamic_cast<GOElement*>(At(*document, 0));
        ASSERT_TRUE(element) << c.name;
        EXPECT_EQ(element->GetOverprintMode(), c.opm) << c.name;
        // The overprint fix logs remapped colours and changed modes in two configurations; this is
        // the sum of both.
        EXPECT_EQ(Hits(fix), c.hits) << c.name;
    }
}

TEST_F(GOVSeparationFixesTest, OverprintOnAllSeparationsImagesAndGrayShadings) {
    auto document = OpenPage("/G0 gs /Im0 Do /Im2 Do /Sh0 sh", kOverprint);
    // Stroke changes are switched off, yet the images and the shading must change: they follow the
    // fill setting.
    GOVChangeOptOnAllSeps fix(true, false);
    govdoctest::RunVisitorOverPages(fix, *document);
    // Cyan is the one channel that is zero in both pixels. Yellow is zero in the second pixel
    // alone and therefore keeps its name.
    EXPECT_EQ(ImageSpace(*document, 0), "DeviceN[None Magenta Yellow Black]");
    EXPECT_EQ(ImageSpace(*document, 1), "Separation[Black]");
    auto* shading = dynamic_cast<GOShading*>(At(*document, 2));
    ASSERT_TRUE(shading);
    EXPECT_EQ(GOVSFSpace(shading->GetColorSpace()), "Separation[Black]");
    // The gray image's samples became tints: white paints no ink.
    auto* gray = dynamic_cast<GOImage*>(At(*document, 1));
    ASSERT_TRUE(gray);
    std::unique_ptr<GInStream> samples(gray->GetSampleStream(false));
    ASSERT_TRUE(samples);
    GBuffer bytes;
    // Asks for more than the two bytes expected, so a sample stream that came out too long would
    // show in the length.
    samples->Read(bytes, 16);
    ASSERT_EQ(bytes.Length(), 2);
    // Gray 0 is black and becomes full tint, 255; gray 255 is white and becomes 0. Changing the
    // space without turning the samples round would print the image as a negative.
    EXPECT_EQ(static_cast<unsigned char>(bytes.CString()[0]), 255);
    EXPECT_EQ(static_cast<unsigned char>(bytes.CString()[1]), 0);
    // The saved file holds what the fix made, as qpdf reads it.
    const std::string saved = Save(*document, "saved.pdf");
    // The checks on the objects have run by now; without qpdf just the check of the saved file is
    // left out.
    if (!ovtest::HaveTool("qpdf")) GTEST_SKIP() << "qpdf is not installed";
    std::string report;
    EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", saved}, report), 0) << report;
    EXPECT_NE(report.find("No syntax or stream encoding errors"), std::string::npos) << report;
}

TEST_F(GOVSeparationFixesTest, OverprintOnAllSeparationsStoredFormAndActionListRun) {
    GTable<int32_t> versions;
    GOVChangeOptOnAllSeps both(true, true);
    std::unique_ptr<GOVisitorBase> loaded = ThroughActionList(both, "both.kxl", &versions);
    ASSERT_TRUE(loaded);
    // With fill and stroke both on, the action is stored as version 1 without keys 1 and 2. The
    // loaded fix still reports both as on, so absent keys stand for true.
    ASSERT_EQ(versions.Count(), 1);
    EXPECT_EQ(versions[0], 1);
    std::unique_ptr<GmActionListFile> keep;
    GOValueDict stored = Stored("both.kxl", keep);
    EXPECT_FALSE(stored.Has(1));
    EXPECT_FALSE(stored.Has(2));
    auto* read = dynamic_cast<GOVChangeOptOnAllSeps*>(loaded.get());
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->GetChangeFill());
    EXPECT_TRUE(read->GetChangeStroke());

    GOVChangeOptOnAllSeps fillOnly(true, false);
    loaded = ThroughActionList(fillOnly, "fill.kxl", &versions);
    ASSERT_EQ(versions.Count(), 1);
    // As soon as one of the two is off, the action becomes version 2 and carries both flags, the
    // one that is on included.
    EXPECT_EQ(versions[0], 2);
    stored = Stored("fill.kxl", keep);
    bool value = false;
    // The flag starts as false here and is true when the next key is read, so in both lines the
    // expected value must come from the file.
    EXPECT_TRUE(stored.GetBool(1, value) && value);
    EXPECT_TRUE(stored.GetBool(2, value) && !value);
    read = dynamic_cast<GOVChangeOptOnAllSeps*>(loaded.get());
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->GetChangeFill());
    EXPECT_FALSE(read->GetChangeStroke());

    // The fix read from the file runs: the stroke is left, the fill goes
    // to the Black separation.
    auto document = OpenPage("/G0 gs 0.5 g 0.5 G 0 0 10 10 re B", kOverprint);
    govdoctest::RunVisitorOverPages(*loaded, *document);
    auto* path = dynamic_cast<GOPath*>(At(*document, 0));
    ASSERT_TRUE(path);
    EXPECT_EQ(GOVSFColor(path->GetFillColor()), "Separation[Black] 0.5");
    EXPECT_EQ(GOVSFColor(path->GetStrokeColor()), "DeviceGray 0.5");

    GString refusal;
    GOVChangeOptOnAllSeps neither(false, false);
    // With nothing to change the fix declares itself not ready and says why. The %1 in the message
    // is still unfilled at this level.
    EXPECT_FALSE(neither.IsReady(refusal));
    EXPECT_EQ(refusal.ToStdString(GUTF8Encoding::Instance()), "Line %1: No fill or stroke color selected");
}

TEST_F(GOVSeparationFixesTest, OverprintOnAllSeparationsKeepsOneBlackPerDocument) {
    // One fix runs over two documents that are open at the same time. Its Black separation is an
    // object of a document, so the one made for the first must not turn up in the second.
    GOVChangeOptOnAllSeps fix(true, true);
    auto first = OpenPage("/G0 gs 0.5 g 0 0 10 10 re f", kOverprint);
    govdoctest::RunVisitorOverPages(fix, *first);
    GOColorSpaceResource* black = dynamic_cast<GOPath*>(At(*first, 0))->GetFillColor().GetColorSpace();
    // Needs a file name of its own, as the first document, opened from page.pdf, is still in use.
    auto second = Open("second.pdf",
                       {"<< /Type /Catalog /Pages 2 0 R >>", govfixture::kPagesObject,
                        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Resources << /ExtGState << /G0 5 0 R "
                        ">> >> /Contents 4 0 R >>",
                        Stream("", "/G0 gs 0.5 g 0 0 10 10 re f"), kOverprint});
    govdoctest::RunVisitorOverPages(fix, *second);
    GOColorSpaceResource* other = dynamic_cast<GOPath*>(At(*second, 0))->GetFillColor().GetColorSpace();
    ASSERT_TRUE(black && other);
    EXPECT_EQ(GOVSFSpace(other), "Separation[Black]");
    // Compares the documents that own the two spaces, not the names: both are Separation[Black],
    // but the second must belong to the second document.
    EXPECT_FALSE(GDictTraits<GADoc>::Equal(black->GetObject().GetDoc(), other->GetObject().GetDoc()));
    EXPECT_TRUE(GDictTraits<GADoc>::Equal(other->GetObject().GetDoc(), second->GetGADoc()));
}

TEST_F(GOVSeparationFixesTest, ProcessColoursBecomeDeviceN) {
    // Option 0 names zero channels "None" in any case, option 1 does so under overprint mode 1 and
    // otherwise keeps all four names. The values stay as they are, four of them, because "None"
    // still takes a component. Gray 0.25 becomes 0.75 of black, as a Black tint with option 0 and
    // as the fourth DeviceN component with option 1.
    const struct {
        const char* name;
        int32_t option;
        const char* extGState;
        const char* content;
        const char* fill;
        int32_t hits;
    } cases[] = {
        {"option 0 reduces", 0, kNoOverprint, "/G0 gs 0.2 0 0 0.5 k 0 0 10 10 re f",
         "DeviceN[Cyan None None Black] 0.2 0 0 0.5", 1},
        {"option 1 keeps without overprint", 1, kNoOverprint, "/G0 gs 0.2 0 0 0.5 k 0 0 10 10 re f",
         "DeviceN[Cyan Magenta Yellow Black] 0.2 0 0 0.5", 1},
        {"option 1 reduces under overprint mode 1", 1, kOverprintMode1, "/G0 gs 0.2 0 0 0.5 k 0 0 10 10 re f",
         "DeviceN[Cyan None None Black] 0.2 0 0 0.5", 1},
        {"gray to Black with option 0", 0, kNoOverprint, "/G0 gs 0.25 g 0 0 10 10 re f", "Separation[Black] 0.75",
         1},
        {"gray through CMYK with option 1", 1, kNoOverprint, "/G0 gs 0.25 g 0 0 10 10 re f",
         "DeviceN[Cyan Magenta Yellow Black] 0 0 0 0.75", 1},
        {"RGB is left", 0, kNoOverprint, "/G0 gs 0.2 0.3 0.4 rg 0 0 10 10 re f", "DeviceRGB 0.2 0.3 0.4", 0},
    };
    for (const auto& c : cases) {
        auto document = OpenPage(c.content, c.extGState);
        GOVChangeProcessToSpot fix(c.option);
        govdoctest::RunVisitorOverPages(fix, *document);
        EXPECT_EQ(Fill(*document), c.fill) << c.name;
        EXPECT_EQ(Hits(fix), c.hits) << c.name;
    }
}

TEST_F(GOVSeparationFixesTest, ProcessColoursImagesShadingsAndActionListRun) {
    // The indexed image keeps all four names even with option 0, unlike the plain CMYK image
    // beside it. With option 2 the gray image is still converted while the gray shading is not.
    const struct {
        int32_t option;
        const char* cmykImage;
        const char* indexedImage;
        const char* grayImage;
        const char* shading;
    } cases[] = {
        {0, "DeviceN[None Magenta Yellow Black]", "Indexed(DeviceN[Cyan Magenta Yellow Black])", "Separation[Black]",
         "Separation[Black]"},
        {1, "DeviceN[Cyan Magenta Yellow Black]", "Indexed(DeviceN[Cyan Magenta Yellow Black])",
         "DeviceN[Cyan Magenta Yellow Black]", "DeviceN[Cyan Magenta Yellow Black]"},
        // Other values act as 1 but leave gray shadings alone.
        {2, "DeviceN[Cyan Magenta Yellow Black]", "Indexed(DeviceN[Cyan Magenta Yellow Black])",
         "DeviceN[Cyan Magenta Yellow Black]", "DeviceGray"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        GOVChangeProcessToSpot saved(c.option);
        // The option travels through a file first, so each row also checks that its value is
        // stored and read back, 2 included.
        std::unique_ptr<GOVisitorBase> fix = ThroughActionList(saved, "process.kxl");
        ASSERT_TRUE(fix);
        EXPECT_EQ(static_cast<GOVChangeProcessToSpot&>(*fix).GetOption(), c.option);
        auto document = OpenPage("/Im0 Do /Im1 Do /Im2 Do /Sh0 sh");
        govdoctest::RunVisitorOverPages(*fix, *document);
        EXPECT_EQ(ImageSpace(*document, 0), c.cmykImage);
        EXPECT_EQ(ImageSpace(*document, 1), c.indexedImage);
        EXPECT_EQ(ImageSpace(*document, 2), c.grayImage);
        auto* shading = dynamic_cast<GOShading*>(At(*document, 3));
        ASSERT_TRUE(shading);
        EXPECT_EQ(GOVSFSpace(shading->GetColorSpace()), c.shading);
    }
}

TEST_F(GOVSeparationFixesTest, ColoursSnapToTheColourSet) {
    // The set used below holds the spot Gold (0, 0.2, 1, 0) and the process colour (0.2, 0.4, 0.6,
    // 0). The colour 0.1 0.2 0.3 0 is half of the second entry and so belongs to the set already.
    // /Gold has the entry's values at full tint; /GoldOther has 0.6 magenta instead of 0.2, and
    // the equal name does not save it.
    const struct {
        const char* name;
        bool allowBlack;
        const char* content;
        const char* before;
        bool stays;
    } cases[] = {
        {"gray stays with black allowed", true, "0.4 g 0 0 10 10 re f", "DeviceGray 0.4", true},
        {"black ink stays with black allowed", true, "0 0 0 0.6 k 0 0 10 10 re f", "DeviceCMYK 0 0 0 0.6", true},
        {"gray snaps without black", false, "0.4 g 0 0 10 10 re f", "DeviceGray 0.4", false},
        {"black ink snaps without black", false, "0 0 0 0.6 k 0 0 10 10 re f", "DeviceCMYK 0 0 0 0.6", false},
        {"a half tint of an entry stays", false, "0.1 0.2 0.3 0 k 0 0 10 10 re f", "DeviceCMYK 0.1 0.2 0.3 0", true},
        {"another CMYK colour snaps", false, "0.9 0 0.1 0 k 0 0 10 10 re f", "DeviceCMYK 0.9 0 0.1 0", false},
        {"the same spot stays", false, "/Gold cs 0.5 scn 0 0 10 10 re f", "Separation[Gold] 0.5", true},
        {"a spot of the name with other values snaps", false, "/GoldOther cs 1 scn 0 0 10 10 re f",
         "Separation[Gold] 1", false},
    };
    for (const auto& c : cases) {
        auto document = OpenPage(c.content);
        GOVChangeColorSet fix;
        fix.SetBlackAndGray(c.allowBlack);
        GOColorSetEntry gold(0, 0.2, 1, 0);
        gold.SetSpotName(GBuffer("Gold"));
        fix.AddEntry(gold);
        fix.AddEntry(GOColorSetEntry(0.2, 0.4, 0.6, 0));
        // Makes sure the page starts out as the row says; otherwise "unchanged" below could be
        // true of the wrong colour.
        EXPECT_EQ(Fill(*document), c.before) << c.name;
        govdoctest::RunVisitorOverPages(fix, *document);
        const std::string fill = Fill(*document);
        if (c.stays) {
            EXPECT_EQ(fill, c.before) << c.name;
            EXPECT_EQ(Hits(fix), 0) << c.name;
        } else {
            // The exact result is left open: the colour must have changed and must now be in the
            // space of one of the two entries.
            EXPECT_NE(fill, c.before) << c.name;
            EXPECT_TRUE(fill.rfind("Separation[Gold]", 0) == 0 || fill.rfind("DeviceCMYK", 0) == 0)
                << c.name << ": " << fill;
            EXPECT_EQ(Hits(fix), 1) << c.name;
        }
    }
}

TEST_F(GOVSeparationFixesTest, TheNearestTintWinsAndEntriesServeAgain) {
    GOVChangeColorSet fix;
    fix.SetBlackAndGray(false);
    // A red made of equal magenta and yellow, and pure cyan. Tints of the first keep magenta and
    // yellow equal and have no cyan, which is how the checks recognise the entry that was chosen.
    fix.AddEntry(GOColorSetEntry(0, 1, 1, 0));
    fix.AddEntry(GOColorSetEntry(1, 0, 0, 0));
    // Near a tint of the red entry, far from the cyan one.
    auto document = OpenPage("0 0.52 0.48 0 k 0 0 10 10 re f");
    govdoctest::RunVisitorOverPages(fix, *document);
    auto* path = dynamic_cast<GOPath*>(At(*document, 0));
    ASSERT_TRUE(path);
    GTable<double> values;
    path->GetFillColor().GetValue()->AppendComponents(values);
    ASSERT_EQ(values.Count(), 4);
    EXPECT_EQ(values[0], 0);
    // The input had 0.52 and 0.48, so equal values show that the colour moved onto the red entry's
    // tints and was not merely passed through.
    EXPECT_NEAR(values[1], values[2], 1e-9);
    // The tint that matches the colour's lightness.
    EXPECT_GT(values[1], 0.4);
    EXPECT_LT(values[1], 0.8);
    // A second document: the entries are still there.
    auto again = OpenPage("0 0.52 0.48 0 k 0 0 10 10 re f");
    govdoctest::RunVisitorOverPages(fix, *again);
    // Two runs neither use up entries nor add any, and the second document gets the same colour as
    // the first.
    EXPECT_EQ(fix.GetEntries().Count(), 2);
    EXPECT_EQ(Fill(*again), Fill(*document));
}

TEST_F(GOVSeparationFixesTest, ColourSetImagesAndStoredKeys) {
    // Target -2 takes images to CMYK, -1 to gray and 0 to the set's single entry, the spot Gold.
    // An indexed image stays indexed and has its base space changed.
    const struct {
        int32_t target;
        const char* indexed;
        const char* cmyk;
    } cases[] = {
        {-2, "Indexed(DeviceCMYK)", "DeviceCMYK"},
        {-1, "Indexed(DeviceGray)", "DeviceGray"},
        {0, "Indexed(Separation[Gold])", "Separation[Gold]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        GOVChangeColorSet saved;
        GOColorSetEntry gold(1, 0, 0, 0);
        gold.SetSpotName(GBuffer("Gold"));
        saved.AddEntry(gold);
        saved.SetTarget(c.target);
        std::unique_ptr<GOVisitorBase> fix = ThroughActionList(saved, "set.kxl");
        ASSERT_TRUE(fix);
        std::unique_ptr<GmActionListFile> keep;
        const GOValueDict stored = Stored("set.kxl", keep);
        double value = -1;
        // The entry's components are fractions in memory and percentages in the file: cyan 1 is
        // stored as 100 under key 10, and keys 11 to 13 hold the three zeros. Key 14 says that the
        // entry is a spot colour, key 15 has its name.
        EXPECT_TRUE(stored.GetDouble(10, value) && value == 100);
        for (int32_t key = 11; key <= 13; ++key) EXPECT_TRUE(stored.GetDouble(key, value) && value == 0) << key;
        bool spot = false;
        EXPECT_TRUE(stored.GetBool(14, spot) && spot);
        GBuffer name;
        EXPECT_TRUE(stored.GetBytes(15, name));
        EXPECT_EQ(GBufferToStdString(name), "Gold");
        // Im0 is drawn twice on purpose, to see what happens to an image the page uses more than
        // once.
        auto document = OpenPage("/Im1 Do /Im0 Do /Im0 Do");
        govdoctest::RunVisitorOverPages(*fix, *document);
        EXPECT_EQ(ImageSpace(*document, 0), c.indexed);
        EXPECT_EQ(ImageSpace(*document, 1), c.cmyk);
        // The second use takes the XObject the first one was converted to.
        auto* first = dynamic_cast<GOImage*>(At(*document, 1));
        auto* second = dynamic_cast<GOImage*>(At(*document, 2));
        ASSERT_TRUE(first && second);
        // Compares the resources themselves, not their descriptions: a second conversion with an
        // equal result would fail here.
        EXPECT_EQ(first->GetImageResource(), second->GetImageResource());
    }
}

// An overprinting gray square over cyan: Ghostscript's cyan plate loses its
// ink under the square until the fix made the square a Black separation;
// then only the black plate receives the gray.
TEST_F(GOVSeparationFixesTest, OverprintedGrayPrintsOnTheBlackPlateAlone) {
    if (!ovtest::HaveTool("gs") || !govdoctest::HavePython("PIL")) GTEST_SKIP() << "gs or PIL missing";
    auto document = Open("gray.pdf", {"<< /Type /Catalog /Pages 2 0 R >>", govfixture::kPagesObject,
                                      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Resources << /ExtGState "
                                      "<< /G0 5 0 R >> >> /Contents 4 0 R >>",
                                      Stream("", "1 0 0 0 k 0 0 100 100 re f /G0 gs 0.5 g 25 25 50 50 re f"),
                                      kOverprint});
    // Saved before the fix runs, because the fix changes this same document in place.
    const std::string before = Save(*document, "gray-before.pdf");
    GOVChangeOptOnAllSeps fix(true, true);
    RunFromList(fix, "gray.kxl", *document);
    const std::string after = Save(*document, "gray-after.pdf");
    EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", after}), 0);
    // Gray paints all process plates, so under the overprinting square cyan is wiped out before
    // the fix. Afterwards the square is a Black tint and the full cyan below it survives.
    EXPECT_LT(PlateAtCentre(before, "gb", "Cyan"), 32);
    EXPECT_GT(PlateAtCentre(after, "ga", "Cyan"), 224);
    // Half black is about 128 of 255, and the limits 96 and 160 leave room for rendering. The stem
    // differs from the one used for cyan, so the two renderings do not overwrite each other's
    // plates.
    const int32_t black = PlateAtCentre(after, "gk", "Black");
    EXPECT_GT(black, 96);
    EXPECT_LT(black, 160);
}

// Magenta over cyan, overprinting under overprint mode 0: the cyan plate is
// knocked out until the process colour became DeviceN with "None" for the
// channels it leaves at zero.
TEST_F(GOVSeparationFixesTest, NoneChannelsLeaveThePlatesBelow) {
    if (!ovtest::HaveTool("gs") || !govdoctest::HavePython("PIL")) GTEST_SKIP() << "gs or PIL missing";
    auto document = Open("magenta.pdf", {"<< /Type /Catalog /Pages 2 0 R >>", govfixture::kPagesObject,
                                         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Resources << "
                                         "/ExtGState << /G0 5 0 R >> >> /Contents 4 0 R >>",
                                         Stream("", "/G0 gs 1 0 0 0 k 0 0 100 100 re f 0 1 0 0 k 25 25 50 50 re f"),
                                         kOverprint});
    const std::string before = Save(*document, "magenta-before.pdf");
    // Option 0 turns the square into DeviceN with Magenta as its one real name. A channel called
    // "None" marks no plate, so the cyan below stays even though the file is still in overprint
    // mode 0.
    GOVChangeProcessToSpot fix(0);
    RunFromList(fix, "magenta.kxl", *document);
    const std::string after = Save(*document, "magenta-after.pdf");
    EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", after}), 0);
    EXPECT_LT(PlateAtCentre(before, "mb", "Cyan"), 32);
    EXPECT_GT(PlateAtCentre(after, "ma", "Cyan"), 224);
    // The magenta itself must still be printed in full; keeping the cyan by losing the square
    // would pass the check above.
    EXPECT_GT(PlateAtCentre(after, "mm", "Magenta"), 224);
}

// Real files through both fixes: the saved files pass qpdf's check and
// Ghostscript's ink coverage is what it was (the fixes change spaces, not
// the inks the colours ask for).
TEST_F(GOVSeparationFixesTest, CorpusFilesKeepTheirInkCoverage) {
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty() || !ovtest::HaveTool("gs") || !ovtest::HaveTool("qpdf")) GTEST_SKIP() << "corpus or tools missing";
    for (const char* name : {"type4psfunc.pdf", "issue9017_reduced.pdf", "cmykjpeg.pdf"}) {
        const std::string path = corpus + "/" + name;
        const std::vector<double> before = InkCoverage(path);
        // Without this an unreadable coverage report before and after would give two empty lists,
        // and the comparison would pass without comparing anything.
        ASSERT_FALSE(before.empty()) << name;
        for (int32_t which = 0; which < 2; ++which) {
            SCOPED_TRACE(std::string(name) + (which ? " overprint" : " process"));
            // Opened anew for each fix, since a run changes the document and the second fix has to
            // start from the original file.
            std::unique_ptr<GODocument> document(new GODocument(GPathName(path.c_str())));
            GOVChangeProcessToSpot process(0);
            GOVChangeOptOnAllSeps overprint(true, true);
            // The cast gives both branches a common type: two unrelated fix classes cannot meet in
            // one conditional expression otherwise.
            RunFromList(which ? static_cast<GOVisitorBase&>(overprint) : process, "corpus.kxl", *document);
            const std::string saved = Save(*document, std::string(which ? "o-" : "p-") + name);
            std::string report;
            // qpdf ends with 2 for errors and with 3 for mere warnings. Warnings are let through
            // here, as real files may bring some along.
            EXPECT_NE(ovtest::RunToolCapture({"qpdf", "--check", saved}, report), 2) << report;
            if (which == 0) {
                // The process colours are DeviceN colours now.
                std::string qdf;
                // Writes the file to standard output with its streams expanded and no object
                // streams, so the name can be found by a plain text search.
                ovtest::RunToolCapture({"qpdf", "--qdf", "--object-streams=disable", saved, "-"}, qdf);
                EXPECT_NE(qdf.find("/DeviceN"), std::string::npos);
            }
            const std::vector<double> after = InkCoverage(saved);
            ASSERT_EQ(after.size(), before.size());
            // Coverage is a fraction of the page from 0 to 1, so 0.002 allows a difference of 0.2
            // percent per ink and page.
            for (size_t i = 0; i < before.size(); ++i) EXPECT_NEAR(after[i], before[i], 0.002) << i;
        }
    }
}
