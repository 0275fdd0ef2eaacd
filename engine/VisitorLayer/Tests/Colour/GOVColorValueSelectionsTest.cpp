// The selections by colour value: colour ranges (with converted values),
// example fill and stroke colours, gray and non-solid colours, and the
// required colour set with its check, over small one-page files (qpdf
// accepts each) and their stored forms.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GADict.h"
#include "GANumber.h"
#include "GAString.h"
#include "GCColorManipulation.h"
#include "GException.h"
#include "GICCProfileReader.h"
#include "GName.h"
#include "GOCMYKValue.h"
#include "GOContainerFile.h"
#include "GOContentObject.h"
#include "GOColorConversion.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GOObjectFactory.h"
#include "GOPath.h"
#include "GOSeparationSpace.h"
#include "GOText.h"
#include "GOTintValue.h"
#include "GOVCheckColorSet.h"
#include "GOVColorSelectTestSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectColorRange.h"
#include "GOVSelectColorSet.h"
#include "GOVSelectColorUI.h"
#include "GOVSelectGray.h"
#include "GOVSelectNonSolidColors.h"
#include "GOValueDict.h"
#include "GPtrTable.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "GmActionList.h"
#include "GmActionListFile.h"
#include "XAReportRecordCursor.h"

using govfixture::Stream;

namespace {

// Objects 5 on: 5 a CMYK tint transform giving (0, 0.2, 0.8, 0.1) at full
// tint, 6 a DeviceN transform (c, k, spot) -> (c, 0, 0, k), 7 an RGB tint
// transform, 8 a coloured tiling pattern painting solid CMYK, 9 one painting
// RGB, 10 an uncoloured pattern, 11 a coloured pattern painting itself,
// 12 a DeviceGray image, 13 a DeviceCMYK image, 14 an image Indexed over
// DeviceCMYK, 15 a DeviceRGB image, 16 a profile that does not load, 17 the
// system's sRGB profile.
const char* const kCVResources =
    "/ColorSpace << /Sep [/Separation /Orange /DeviceCMYK 5 0 R] /SepNone [/Separation /None /DeviceCMYK 5 0 R] "
    "/SepEnc [/Separation /Caf#E9 /DeviceCMYK 5 0 R] /SepRGB [/Separation /Orange /DeviceRGB 7 0 R] "
    "/SepCase [/Separation /orange /DeviceCMYK 5 0 R] /SepOther [/Separation /Orange /DeviceCMYK 7 0 R] "
    "/DN [/DeviceN [/Cyan /Black /Spot] /DeviceCMYK 6 0 R] /IdxRGB [/Indexed /DeviceRGB 1 <FF000000FF00>] "
    "/IdxCMYK [/Indexed /DeviceCMYK 1 <0000000000000080>] "
    "/CalG [/CalGray << /WhitePoint [0.9505 1 1.089] >>] /Lab [/Lab << /WhitePoint [0.9505 1 1.089] >>] "
    "/PU [/Pattern /DeviceCMYK] /Bad [/ICCBased 16 0 R] /SRGB [/ICCBased 17 0 R] >> "
    "/Pattern << /ShC << /PatternType 2 /Shading << /ShadingType 2 /ColorSpace /DeviceCMYK /Coords [0 0 1 0] "
    "/Function << /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [1 0 0 0] /N 1 >> >> >> "
    "/ShR << /PatternType 2 /Shading << /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 1 0] "
    "/Function << /FunctionType 2 /Domain [0 1] /C0 [0 0 0] /C1 [1 0 0] /N 1 >> >> >> "
    "/T 8 0 R /TR 9 0 R /U 10 0 R /Self 11 0 R >> "
    "/Shading << /ShC << /ShadingType 2 /ColorSpace /DeviceCMYK /Coords [0 0 1 0] "
    "/Function << /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [1 0 0 0] /N 1 >> >> >> "
    "/XObject << /ImG 12 0 R /ImC 13 0 R /ImX 14 0 R /ImR 15 0 R >> "
    "/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >>";

// Paint type 1 makes a coloured pattern, whose content sets its own colours; 2 makes an uncoloured
// one, which takes its colour from the scn operands. The resources are empty unless given, and the
// pattern that paints itself needs them to name itself.
std::string CVPattern(int paintType, const std::string& content, const std::string& resources = "") {
    return Stream("/Type /Pattern /PatternType 1 /PaintType " + std::to_string(paintType) +
                      " /TilingType 1 /BBox [0 0 10 10] /XStep 10 /YStep 10 /Resources << " + resources + " >>",
                  content);
}

// A single pixel, so the data is one byte per component. The count has to fit the space: 1 for
// gray and Indexed, 3 for RGB, 4 for CMYK.
std::string CVImage(const std::string& space, int components) {
    return Stream("/Type /XObject /Subtype /Image /Width 1 /Height 1 /BitsPerComponent 8 /ColorSpace " + space,
                  std::string(static_cast<size_t>(components), '\x40'));
}

// The position decides the object number, starting at 5, so an entry inserted in the middle breaks
// the references in kCVResources and the self-reference to object 11. The DeviceN program drops
// the spot, pushes two zeros and rolls the black to the top: (0.95, 1, 0) becomes (0.95, 0, 0, 1).
std::vector<std::string> CVObjects() {
    return {"<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [0 0.2 0.8 0.1] /N 1 >>",
            Stream("/FunctionType 4 /Domain [0 1 0 1 0 1] /Range [0 1 0 1 0 1 0 1]", "{pop 0 0 3 -1 roll}"),
            "<< /FunctionType 2 /Domain [0 1] /C0 [1 1 1] /C1 [1 0 0] /N 1 >>",
            CVPattern(1, "0 0 0 1 k 0 0 5 5 re f 1 0 0 0 K 0 0 5 5 re S"),
            CVPattern(1, "0 0 0 1 k 0 0 5 5 re f 1 0 0 rg 0 0 5 5 re f"),
            CVPattern(2, "0 0 5 5 re f"),
            CVPattern(1, "/Pattern cs /Self scn 0 0 5 5 re f", "/Pattern << /Self 11 0 R >>"),
            CVImage("/DeviceGray", 1),
            CVImage("/DeviceCMYK", 4),
            CVImage("[/Indexed /DeviceCMYK 0 <00000000>]", 1),
            CVImage("/DeviceRGB", 3),
            Stream("/N 3", "not a profile at all"),
            govcolortest::ProfileStream(govcolortest::kSRGB, 3)};
}

// A stencil mask has no colour space of its own and is painted in the current fill colour, here
// gray 0.5. That is why the colour selections can take it although it is an image.
const char* const kCVMask = "q 0.5 g 10 0 0 10 0 0 cm BI /IM true /W 1 /H 1 ID \x80\nEI Q";

// Builds a colour on the factory's DeviceCMYK space, so comparisons with colours read from a page
// cross from one space object to another.
GOColorSpec CVCMYK(double c, double m, double y, double k) {
    return GOColorSpec(GOObjectFactory::GetInstance()->GetDeviceCMYKSpace(), new GOCMYKValue(c, m, y, k));
}

}  // namespace

class GOVColorValueSelectionsTest : public govcolortest::ColorSelectTest {
protected:
    // Callers pass a newly made selection each time and do not delete it.
    std::string SeenBy(GOVisitorBase* selection, const std::string& content) {
        return Seen(selection, kCVResources, content, CVObjects());
    }
    // The first fill colour of the page's content.
    GOColorSpec FirstFill(const std::string& content) {
        // Captures a colour as the library reads it from a page, which the tests need for spaces
        // that are awkward to build by hand, such as a Separation with its tint transform.
        std::unique_ptr<GODocument> document = OpenPage(kCVResources, content, CVObjects());
        GOColorSpec found;
        // The pick is used as a visitor: it returns false for each object, so nothing gets
        // selected, and the captured colour is the whole result.
        govfixture::PickSelect* pick = new govfixture::PickSelect([&](GOObject* object) {
            auto* path = dynamic_cast<GOPath*>(object);
            // The test for a colour space keeps the first path's colour when more paths follow.
            // IsFilled is not asked, so the content should begin with a path that is really
            // filled.
            if (path && !found.HasColorSpace()) found = path->GetFillColor();
            return false;
        });
        Seen(pick, *document);
        return found;
    }
};

// ---------------------------------------------------------------------------
// Colour ranges

TEST_F(GOVColorValueSelectionsTest, RangesByComponentsAndSpaces) {
    // Some of the lambdas below capture this string by reference, so it has to live as long as the
    // table is used.
    const GString none;
    struct Case {
        const char* what;
        // Factories rather than finished objects: a selection comes into being when its row runs,
        // and the four constructor forms for one, three and four components and for Separation can
        // share one table.
        std::function<GOVSelectColorRange*()> make;
        const char* content;
        // The part argument is 1 for fill, 2 for stroke and 3 for either. With 3 and the range 0
        // to 0.2, a fill of 0.9 fails but the stroke of 0.1 is enough. In the Indexed row, index 1
        // looks up (0, 1, 0) and lies inside the ranges, while index 0 is red and does not.
        const char* seen;
    } cases[] = {
        // The registered default: DeviceGray fills from 0 to 1.
        {"gray fill", [] { return new GOVSelectColorRange(0, 1, 1, 520); },
         "0.5 g 0 0 10 10 re f BT /F1 9 Tf 0.2 g (a) Tj ET", "PT"},
        {"gray stroke only", [] { return new GOVSelectColorRange(0, 1, 1, 520); }, "0.5 G 0 0 10 10 re S", ""},
        {"CMYK fill", [] { return new GOVSelectColorRange(0, 1, 1, 520); }, "0 0 0 1 k 0 0 10 10 re f", ""},
        {"stroke wanted", [] { return new GOVSelectColorRange(0, 1, 2, 520); }, "0.5 G 0 0 10 10 re S", "P"},
        {"either, stroke first", [] { return new GOVSelectColorRange(0, 0.2, 3, 520); },
         "0.9 g 0.1 G 0 0 10 10 re B", "P"},
        // Cyan from 90 %, no other ink: the bounds allow 0.000016.
        {"cyan 1", [] { return new GOVSelectColorRange(0.9, 1, 0, 0, 0, 0, 0, 0, 1, false); },
         "1 0 0 0 k 0 0 10 10 re f", "P"},
        {"cyan 0.899995", [] { return new GOVSelectColorRange(0.9, 1, 0, 0, 0, 0, 0, 0, 1, false); },
         "0.899995 0 0 0 k 0 0 10 10 re f", "P"},
        {"uncoloured pattern over CMYK",
         [] { return new GOVSelectColorRange(0.9, 1, 0, 0, 0, 0, 0, 0, 1, false); },
         "/PU cs 1 0 0 0 /U scn 0 0 10 10 re f /PU cs 0 1 0 0 /U scn 0 0 10 10 re f", "P"},
        {"cyan 0.95 with magenta", [] { return new GOVSelectColorRange(0.9, 1, 0, 0, 0, 0, 0, 0, 1, false); },
         "0.95 0.001 0 0 k 0 0 10 10 re f", ""},
        // DeviceN: the process colorants take the ranges, a spot must be 0.
        {"DeviceN spot 0", [] { return new GOVSelectColorRange(0.9, 1, 0, 0, 0, 0, 0, 1, 1, true); },
         "/DN cs 0.95 1 0 scn 0 0 10 10 re f", "P"},
        {"DeviceN spot inked", [] { return new GOVSelectColorRange(0.9, 1, 0, 0, 0, 0, 0, 1, 1, true); },
         "/DN cs 0.95 1 0.2 scn 0 0 10 10 re f", ""},
        {"DeviceN is no CMYK", [] { return new GOVSelectColorRange(0.9, 1, 0, 0, 0, 0, 0, 1, 1, false); },
         "/DN cs 0.95 1 0 scn 0 0 10 10 re f", ""},
        // Separations: every colorant but None, or the colorant named.
        {"all spots", [&] { return new GOVSelectColorRange(0, 0.6, 1, true, 4, none); },
         "/Sep cs 0.5 scn 0 0 10 10 re f /SepNone cs 0.5 scn 0 0 10 10 re f /Sep cs 0.7 scn 0 0 10 10 re f", "P"},
        {"Black by choice", [&] { return new GOVSelectColorRange(0, 1, 1, false, 3, none); },
         "/Sep cs 0.5 scn 0 0 10 10 re f", ""},
        {"name in another encoding",
         [] { return new GOVSelectColorRange(0, 1, 1, false, 4, GString("Caf\xC3\xA9", GUTF8Encoding::Instance())); },
         "/SepEnc cs 0.5 scn 0 0 10 10 re f /Sep cs 0.5 scn 0 0 10 10 re f", "P"},
        // Indexed RGB is judged by its looked-up value (index 1 is green).
        {"indexed green", [] { return new GOVSelectColorRange(0, 0, 0.9, 1, 0, 0, 1, 513); },
         "/IdxRGB cs 1 sc 0 0 10 10 re f /IdxRGB cs 0 sc 0 0 10 10 re f", "P"},
        {"CalGray", [] { return new GOVSelectColorRange(0, 0.5, 1, 1032); },
         "/CalG cs 0.25 sc 0 0 10 10 re f 0.25 g 0 0 10 10 re f", "P"},
        {"Lab has no rule", [] { return new GOVSelectColorRange(0, 100, 1, 1028); },
         "/Lab cs 50 0 0 sc 0 0 10 10 re f", ""},
        // A stencil mask is tested with its colour whatever the part; other
        // images never.
        {"mask", [] { return new GOVSelectColorRange(0, 1, 2, 520); }, kCVMask, "I"},
        {"gray image", [] { return new GOVSelectColorRange(0, 1, 1, 520); }, "q 10 0 0 10 0 0 cm /ImG Do Q", ""},
        {"shading", [] { return new GOVSelectColorRange(0, 1, 1, 520); }, "/ShC sh", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(SeenBy(c.make(), c.content), c.seen) << c.what;
}

// With converted values, a colour of another space is judged by what the
// colour engine makes of it in the wanted device space.
TEST_F(GOVColorValueSelectionsTest, ConvertedValuesComeFromTheColourEngine) {
    // Captured from a page like the one walked below, so both sides of the comparison start from
    // the same kind of colour.
    const GOColorSpec rgb = FirstFill("0.1 0.1 0.1 rg 0 0 10 10 re f");
    ASSERT_TRUE(rgb.HasColorSpace());
    // The expected gray comes from the same engine the selection is meant to use, asked directly,
    // so the test does not fix a number that depends on the conversion in force.
    GOConversionResult gray = ConvertColor(rgb, GOObjectFactory::GetInstance()->GetDeviceGraySpace(), 1, 1,
                                           GCColorManipulation::Instance().IsColorManaged(1), 0);
    ASSERT_FALSE(gray.IsEmpty());
    GTable<double> value;
    gray.color->GetValue()->AppendComponents(value);
    ASSERT_EQ(value.Count(), 1);
    // A precondition of the loop below, whose range ends at 0.2. Were the converted gray above
    // that, the missing hit would say nothing about the flag.
    EXPECT_LT(value[0], 0.2);
    const double v = value[0];
    // The page holds an RGB fill and the range wants DeviceGray. With the flag the converted value
    // falls within 0 to 0.2; without it the fill is passed over for its space.
    for (bool converted : {true, false}) {
        auto* select = new GOVSelectColorRange(0, 0.2, 1, 520);
        select->SetCheckConvertedValues(converted);
        EXPECT_EQ(SeenBy(select, "0.1 0.1 0.1 rg 0 0 10 10 re f"), converted ? "P" : "") << converted;
    }
    // The bounds meet the converted value itself.
    auto* above = new GOVSelectColorRange(v + 0.001, 1, 1, 520);
    above->SetCheckConvertedValues(true);
    EXPECT_EQ(SeenBy(above, "0.1 0.1 0.1 rg 0 0 10 10 re f"), "");
    auto* at = new GOVSelectColorRange(v - 0.001, v + 0.001, 1, 520);
    at->SetCheckConvertedValues(true);
    EXPECT_EQ(SeenBy(at, "0.1 0.1 0.1 rg 0 0 10 10 re f"), "P");
    // A profile that does not load: its colours convert through the
    // alternate space, and the walk goes on.
    auto* bad = new GOVSelectColorRange(0, 1, 1, 520);
    bad->SetCheckConvertedValues(true);
    // One letter for the ICC-based fill and one for the plain gray fill after it. The range spans
    // 0 to 1, so the result depends on the conversion working, not on its exact value.
    EXPECT_EQ(SeenBy(bad, "/Bad cs 0.5 0.5 0.5 sc 0 0 10 10 re f 0.5 g 0 0 10 10 re f"), "PP");
}

// Colour-managed, an sRGB colour converted into DeviceCMYK under the CMYK
// profile of the context: the range meets the values transicc gives.
TEST_F(GOVColorValueSelectionsTest, ConvertedValuesAgreeWithTransicc) {
    std::string version;
    // A trial run with the tool's built-in profiles. A negative result is taken to mean that it
    // could not be run, and the test is skipped instead of failing.
    if (ovtest::RunToolCapture({"transicc", "-v0", "-n", "-i*sRGB", "-o*sRGB"}, version) < 0)
        GTEST_SKIP() << "transicc is not installed";
    if (govcolortest::FileBytes(govcolortest::kCMYK).empty() || govcolortest::FileBytes(govcolortest::kSRGB).empty())
        GTEST_SKIP() << "the Debian ICC profiles are not installed";
    ovtest::ToolStreams streams;
    streams.input = fScratch.File("in.txt");
    streams.output = fScratch.File("out.txt");
    // The tool takes RGB on a scale of 255: 0.2, 0.7 and 0.3 become 51, 178.5 and 76.5. They have
    // to stay in step with the colour in `content` below.
    govfixture::WriteFile(streams.input, "51 178.5 76.5\n");
    // The option -t1 asks for the relative colorimetric intent, and -n keeps the output to bare
    // numbers, which the loop below reads one after another.
    ASSERT_EQ(ovtest::RunTool({"transicc", "-v0", "-n", "-t1", std::string("-i") + govcolortest::kSRGB,
                               std::string("-o") + govcolortest::kCMYK},
                              streams),
              0);
    std::istringstream out(ovtest::ReadFileBytes(streams.output));
    double cmyk[4];
    for (double& v : cmyk) {
        ASSERT_TRUE(out >> v);
        // Ink values come out as percentages, while the ranges run from 0 to 1.
        v /= 100;
    }
    // Switches the shared colour context to managed CMYK output for the rest of the test. The
    // context is a single instance for the process, so the destructor has to reset it on each way
    // out, including the early return of a failed assertion.
    struct Managed {
        // The levels are cleared first and a fresh one pushed, so that the mode and the profile do
        // not mix with settings left by earlier code.
        Managed() {
            GCColorManipulation& context = GCColorManipulation::Instance();
            context.ResetLevels();
            context.PushLevel();
            context.SetCMMMode(1, GCColorManipulation::kObjects);
            context.SetProfile(4, 1, new GICCProfileReader(GPathName(govcolortest::kCMYK)),
                               GCColorManipulation::kObjects);
            context.SetProfileMode(4, 1, 1, GCColorManipulation::kObjects);
        }
        ~Managed() { GCColorManipulation::Instance().ResetLevels(); }
    } managed;
    const char* const content = "/SRGB cs 0.2 0.7 0.3 sc 0 0 10 10 re f";
    // Half a percent of ink either way, to allow for rounding between the tool's printed numbers
    // and the engine's result.
    const double t = 0.005;
    // All four inks have to lie within the tolerance at once, so a swapped channel or an unmanaged
    // conversion should fall outside.
    auto* within = new GOVSelectColorRange(cmyk[0] - t, cmyk[0] + t, cmyk[1] - t, cmyk[1] + t, cmyk[2] - t,
                                           cmyk[2] + t, cmyk[3] - t, cmyk[3] + t, 1, false);
    within->SetCheckConvertedValues(true);
    EXPECT_EQ(SeenBy(within, content), "P") << cmyk[0] << " " << cmyk[1] << " " << cmyk[2] << " " << cmyk[3];
    // The first ink has to exceed the expected value by 0.01 and the other three are free. A
    // selection that took any converted colour would hit here.
    auto* beyond = new GOVSelectColorRange(cmyk[0] + 2 * t, 1, 0, 1, 0, 1, 0, 1, 1, false);
    beyond->SetCheckConvertedValues(true);
    EXPECT_EQ(SeenBy(beyond, content), "");
}

// The stored version is the lowest one the settings allow: 1 for plain device ranges, 2 once
// converted values are checked, 3 for a named spot colour or DeviceN, 4 for the space type 1025.
TEST_F(GOVColorValueSelectionsTest, RangeStoredFormsAndVersions) {
    struct Case {
        GOVSelectColorRange range;
        bool converted;
        int32_t version;
        // Expected under key 1, where the space is stored as a small code instead of its type
        // number: 520 is stored as 1 and 1025 as 5.
        int32_t code;
    } cases[] = {
        {GOVSelectColorRange(0, 0.2, 1, 520), false, 1, 1},
        {GOVSelectColorRange(0, 0.2, 1, 520), true, 2, 1},
        {GOVSelectColorRange(0, 0.5, 2, true, 4, GString("Gold")), false, 3, 8},
        {GOVSelectColorRange(0.9, 1, 0, 0, 0, 0, 0, 1, 1, true), false, 3, 9},
        {GOVSelectColorRange(0, 1, 0, 1, 0, 1, 3, 1025), false, 4, 5},
    };
    // The reference is not const because the flag is set on the range held in the table itself.
    for (Case& c : cases) {
        c.range.SetCheckConvertedValues(c.converted);
        GOValueDict stored{GADict(Doc(), kGADirect)};
        c.range.SaveIdentity(stored);
        EXPECT_EQ(govdoctest::StoredVersions(stored), std::vector<int32_t>{c.version});
        int32_t code = -1;
        ASSERT_TRUE(stored.GetLong(1, code));
        EXPECT_EQ(code, c.code);
        // Keys 24 and 26 follow the version, not the setting. The Gold row does not check
        // converted values, yet at version 3 it stores key 24 as well.
        EXPECT_EQ(stored.Has(24), c.version >= 2);
        EXPECT_EQ(stored.Has(26), c.version >= 3);
        std::unique_ptr<GOVisitorBase> loaded(GOVRegistry::Create(GOVSelectColorRange::kIdentity));
        ASSERT_TRUE(loaded);
        loaded->LoadIdentity(stored);
        // The argument text serves as the comparison, so a setting lost between saving and loading
        // shows as a differing string.
        EXPECT_EQ(static_cast<GOVSelectColorRange&>(*loaded).DescribeArguments(), c.range.DescribeArguments());
    }
    // Version 1 reads all spot colours and no name, whatever keys 25 and 26 hold.
    GOVSelectColorRange range(0, 1, 1, false, 4, GString("Gold"));
    GOValueDict stored{GADict(Doc(), kGADirect)};
    range.SaveIdentity(stored);
    GTable<int32_t> one;
    one.Append(1);
    // Overwrites the stored version list with the single entry 1. The other keys stay as the newer
    // version wrote them, which is the mixed state the reader has to cope with.
    stored.PutLongTable(100005, one);
    // Starts as a DeviceGray range, so the type 32 found below can only have come from the stored
    // data.
    GOVSelectColorRange loaded(0, 1, 1, 520);
    loaded.LoadIdentity(stored);
    EXPECT_TRUE(loaded.GetSelectAllSpotColors());
    EXPECT_EQ(loaded.GetColorantName().Length(), 0);
    EXPECT_EQ(loaded.GetColorSpaceType(), 32);
    // An action without keys leaves the settings; the kept values of the
    // example colours read as 1.
    GOValueDict empty{GADict(Doc(), kGADirect)};
    GOVSelectColorRange kept(0.1, 0.2, 2, 520);
    kept.LoadIdentity(empty);
    // The values equal those given to the constructor, so loading from a dictionary without keys
    // did not put defaults in their place.
    EXPECT_EQ(kept.DescribeArguments(), "(0.1, 0.2, 2, 520)");
    GOVSelectGray gray(3, 2);
    gray.LoadIdentity(empty);
    EXPECT_EQ(gray.GetCheckWhat(), 3);
    EXPECT_EQ(gray.GetEpsilon(), 2);
    GOVSelectColorUI example(3);
    example.LoadIdentity(empty);
    EXPECT_EQ(example.GetState(), 3);
    EXPECT_TRUE(example.GetExactTint());
    // Pattern kinds are stored as the shading code and read back as it.
    EXPECT_EQ(GOVSelectColorRange::SpaceCodeOf(4096), 11);
    // The mapping is not a round trip: 4096 goes to code 11, and 11 comes back as 2048.
    EXPECT_EQ(GOVSelectColorRange::SpaceTypeOf(11), 2048);
    // A code beyond the known ones gives the type 0.
    EXPECT_EQ(GOVSelectColorRange::SpaceTypeOf(12), 0);
}

TEST_F(GOVColorValueSelectionsTest, RangeParametersTextsAndValidation) {
    // Neither all spot colours nor a name is chosen, the one combination in this test that IsReady
    // refuses.
    GOVSelectColorRange range(0, 0.5, 2, false, 4, GString());
    GString message;
    EXPECT_FALSE(range.IsReady(message));
    // The placeholder %1 is still in the message; IsReady does not put the line in.
    EXPECT_EQ(govdoctest::UTF8(message), "Line %1: Spot color name missing");
    GString text;
    range.GetDescription(text);
    EXPECT_EQ(govdoctest::UTF8(text), "Select Separation stroke color");
    range.GetName(text);
    EXPECT_EQ(govdoctest::UTF8(text), "Select color range");
    // A named colorant makes it ready; a name of another type empties it.
    range.SetParameter(GBuffer("ColorantName"), GValue(GString("Gold")));
    // The list has a single entry, so just the first lower bound changes, from 0 to 0.25. RangeTo
    // is not set and stays at 0.5.
    GTable<double> from;
    from.Append(0.25);
    range.SetParameter(GBuffer("RangeFrom"), GValue(from));
    // Values handed over by SetParameter are taken up by this call, so the getters are asked only
    // after it.
    range.ApplyParameters();
    EXPECT_TRUE(range.IsReady(message));
    EXPECT_EQ(range.GetRangeFrom(0), 0.25);
    EXPECT_EQ(range.GetRangeTo(0), 0.5);
    range.SetParameter(GBuffer("ColorantName"), GValue(int32_t(5)));
    range.ApplyParameters();
    EXPECT_EQ(range.GetColorantName().Length(), 0);
    GOVSelectColorRange cmyk(0, 1, 0, 1, 0, 1, 0, 1, 3, false);
    cmyk.GetDescription(text);
    EXPECT_EQ(govdoctest::UTF8(text), "Select CMYK fill or stroke color");
}

// ---------------------------------------------------------------------------
// Example fill and stroke colours

TEST_F(GOVColorValueSelectionsTest, ColourExamplesMatchSpacesAndValues) {
    // Taken from a page of its own, because the example has to carry the name, the alternate space
    // and the tint transform of Sep.
    const GOColorSpec sep = FirstFill("/Sep cs 0.4 scn 0 0 10 10 re f");
    const GOColorSpec cmyk = CVCMYK(0.1, 0.2, 0.3, 0.4);
    const GOColorSpec none;
    struct Case {
        const char* what;
        // State 2 compares the fill, 3 the stroke, 4 asks for both, and 1 selects nothing. The
        // state 4 row shows the both: the text filled and stroked is taken, the one that is just
        // filled is not.
        int32_t state;
        GOColorSpec fill, stroke;
        // With true the tint has to agree, so 0.4 matches and 0.5 does not. With false both match.
        // SepOther has the same name and tint but another transform, and is refused either way.
        bool exact;
        const char* content;
        const char* seen;
    } cases[] = {
        {"40 % exact", 2, sep, none, true,
         "/Sep cs 0.4 scn 0 0 10 10 re f /Sep cs 0.5 scn 0 0 10 10 re f /SepOther cs 0.4 scn 0 0 10 10 re f", "P"},
        {"any tint", 2, sep, none, false,
         "/Sep cs 0.4 scn 0 0 10 10 re f /Sep cs 0.5 scn 0 0 10 10 re f /SepOther cs 0.4 scn 0 0 10 10 re f", "PP"},
        // Equal values in another DeviceCMYK space object match.
        {"equal CMYK", 2, cmyk, none, true, "0.1 0.2 0.3 0.4 k 0 0 10 10 re f 0.1 0.2 0.3 0.5 k 0 0 10 10 re f", "P"},
        {"state 4 text", 4, cmyk, CVCMYK(1, 0, 0, 0), true,
         "BT /F1 9 Tf 2 Tr 0.1 0.2 0.3 0.4 k 1 0 0 0 K (a) Tj 0 Tr (b) Tj ET", "T"},
        {"state 2 mask", 2, GOColorSpec(GOObjectFactory::GetInstance()->GetDeviceGraySpace(), new GOTintValue(0.5)),
         none, true, kCVMask, "I"},
        {"state 3 mask", 3, none, GOColorSpec(GOObjectFactory::GetInstance()->GetDeviceGraySpace(), new GOTintValue(0.5)),
         true, kCVMask, ""},
        {"state 1", 1, cmyk, cmyk, true, "0.1 0.2 0.3 0.4 k 0 0 10 10 re f", ""},
        {"stroke", 3, none, cmyk, true, "0.1 0.2 0.3 0.4 K 0 0 10 10 re S 0.1 0.2 0.3 0.4 k 0 0 10 10 re f", "P"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SeenBy(new GOVSelectColorUI(c.state, c.fill, c.stroke, c.exact), c.content), c.seen) << c.what;
    GOVSelectColorUI select(2, sep, none, true);
    EXPECT_TRUE(select.GetFillIsSeparation());
    // A colour specification without a space counts as not given.
    EXPECT_FALSE(select.HasStrokeColor());
    GString text;
    select.GetDescription(text);
    EXPECT_EQ(govdoctest::UTF8(text), "Select fill color");
}

// Saves an example selection into an action list's repository, then checks repeated saving,
// reading back, a damaged entry, and the removal of a colour that is no longer there.
TEST_F(GOVColorValueSelectionsTest, ColourExamplesKeepTheirContentNames) {
    const GPathName path(GString(fScratch.File("ui.kxl").c_str(), GUTF8Encoding::Instance()));
    GmActionListFile file(path, true);
    const GADict action(file.GetDocument()->GetGADoc(), kGADirect);
    file.GetActionList()->GetData().Append(action);
    GOValueDict stored(action);
    GOContainerFile* container = file.GetContainer();
    GOVSelectColorUI select(4, CVCMYK(0, 1, 0, 0), CVCMYK(1, 0, 0, 0), false);
    // The container has to be passed, as the colours are stored as objects in it. The dictionary
    // keeps just their names, the fill under 0x7ffffff0 and the stroke under 0x7ffffff1.
    select.SaveIdentity(stored, container);
    GBuffer fillName, strokeName;
    ASSERT_TRUE(stored.GetBytes(0x7ffffff0, fillName));
    ASSERT_TRUE(stored.GetBytes(0x7ffffff1, strokeName));
    // The first four bytes identify the kind of entry. The rest of the name is not fixed by the
    // test.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(fillName.Data()), 4), "2011");
    EXPECT_EQ(govdoctest::StoredVersions(stored), std::vector<int32_t>{2});
    // Written twice: the same names, no new objects.
    select.SaveIdentity(stored, container);
    GBuffer again;
    stored.GetBytes(0x7ffffff0, again);
    EXPECT_TRUE(again == fillName);
    GTable<GBuffer> ids;
    container->ListIds(ids);
    // One object for the fill and one for the stroke. A second save that made new names would
    // raise the count to 4.
    EXPECT_EQ(ids.Count(), 2);

    // Built with state 2 and no colours, so state 4 and both colours below come from the stored
    // form.
    GOVSelectColorUI loaded(2);
    loaded.LoadIdentity(stored, container);
    EXPECT_EQ(loaded.GetState(), 4);
    EXPECT_FALSE(loaded.GetExactTint());
    EXPECT_TRUE(loaded.HasFillColor() && loaded.HasStrokeColor());
    EXPECT_TRUE(loaded.GetFillColor() == CVCMYK(0, 1, 0, 0));
    EXPECT_TRUE(loaded.GetStrokeColor() == CVCMYK(1, 0, 0, 0));

    // A fill key naming two paths: given, and DeviceGray 0.
    GPtrTable<GOContentObject> two(true);
    two.Append(GOVisitorBase::MakeColorCarrier(CVCMYK(0, 0, 1, 0), false));
    two.Append(GOVisitorBase::MakeColorCarrier(CVCMYK(0, 0, 1, 0), false));
    // Stores two carriers under the existing fill name, where a colour needs exactly one. The
    // dictionary is untouched, so the key still leads here.
    container->StoreObjects(fillName, two);
    GOVSelectColorUI twice(2);
    twice.LoadIdentity(stored, container);
    EXPECT_TRUE(twice.HasFillColor());
    // The ambiguous entry does not yield the yellow that both carriers share; the colour falls
    // back to gray 0.
    EXPECT_TRUE(twice.GetFillColor() ==
                GOColorSpec(GOObjectFactory::GetInstance()->GetDeviceGraySpace(), new GOTintValue(0)));
    // A colour no longer given loses its key.
    GOVSelectColorUI fillOnly(2, CVCMYK(0, 1, 0, 0), GOColorSpec(), true);
    // Saved over the dictionary that still holds both names, so the stroke key has to be removed
    // actively. Left behind, it would bring the old stroke back at the next load.
    fillOnly.SaveIdentity(stored, container);
    EXPECT_FALSE(stored.Has(0x7ffffff1));
    EXPECT_EQ(govdoctest::StoredVersions(stored), std::vector<int32_t>{1});
}

// ---------------------------------------------------------------------------
// Gray and non-solid colours

TEST_F(GOVColorValueSelectionsTest, GrayWithinTheTolerance) {
    struct Case {
        // 1 looks at the fill, 2 at the stroke, 3 at either. The stencil mask is taken even with
        // 2, as it has just the one colour.
        int32_t what;
        // In percent: with 1, a difference of 0.005 between components passes and 0.02 does not.
        // With 0 they have to be equal, and 0.5001 beside 0.5 already fails.
        double epsilon;
        const char* content;
        // For CMYK the cyan, magenta and yellow are compared with each other, so (0.3, 0.3, 0.3,
        // 0.7) and pure black at 0.5 both count as gray. CalGray, Lab, Separation and Indexed
        // colours are not taken, even where they look gray.
        const char* seen;
    } cases[] = {
        {1, 1, "0.5 0.505 0.5 rg 0 0 10 10 re f 0.5 0.52 0.5 rg 0 0 10 10 re f", "P"},
        {1, 1, "0.3 0.3 0.3 0.7 k 0 0 10 10 re f 0 0 0 0.5 k 0 0 10 10 re f 0.3 0.2 0.3 0 k 0 0 10 10 re f", "PP"},
        {1, 1, "0.7 g 0 0 10 10 re f /CalG cs 0.5 sc 0 0 10 10 re f /Lab cs 50 0 0 sc 0 0 10 10 re f", "P"},
        {1, 1, "/Sep cs 0.5 scn 0 0 10 10 re f /IdxRGB cs 0 sc 0 0 10 10 re f", ""},
        {2, 1, "0.5 g 0 0 10 10 re f", ""},
        {3, 1, "0.5 g 0 0 10 10 re f", "P"},
        {1, 0, "0.5 0.5 0.5 rg 0 0 10 10 re f 0.5 0.5001 0.5 rg 0 0 10 10 re f", "P"},
        {2, 1, kCVMask, "I"},
        {1, 1, "q 10 0 0 10 0 0 cm /ImG Do Q /ShC sh", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SeenBy(new GOVSelectGray(c.what, c.epsilon), c.content), c.seen) << c.content;
    GString text;
    GOVSelectGray(3, 2.5).GetDescription(text);
    // The tolerance is printed with six decimals, so 2.5 reads 2.500000.
    EXPECT_EQ(govdoctest::UTF8(text), "Select fill or stroke gray within 2.500000 % deviation");
    GOVSelectGray gray(2, 0.5);
    GOValueDict stored{GADict(Doc(), kGADirect)};
    gray.SaveIdentity(stored);
    // Starts with values that differ from the saved ones, so both getters prove the load.
    GOVSelectGray loaded(1, 1);
    loaded.LoadIdentity(stored);
    EXPECT_EQ(loaded.GetCheckWhat(), 2);
    EXPECT_EQ(loaded.GetEpsilon(), 0.5);
    EXPECT_EQ(govdoctest::StoredVersions(stored), std::vector<int32_t>{1});
}

// A colour is solid when each component is 0 or 1, so (1, 0, 0, 1) is passed over and (1, 0, 0,
// 0.99) is selected. RGB gets no such pardon: white as 1 g is passed over while 1 1 1 rg is taken.
TEST_F(GOVColorValueSelectionsTest, NonSolidColours) {
    struct Case {
        const char* content;
        // Two letters for the pattern TR: one for the path painted with it and one for the RGB
        // fill met inside its content. The self-painting pattern gives an empty result, which also
        // shows that the walk comes to an end.
        const char* seen;
    } cases[] = {
        {"1 0 0 1 k 0 0 10 10 re f 1 0 0 0.99 k 0 0 10 10 re f", "P"},
        {"/Sep cs 1 scn 0 0 10 10 re f /Sep cs 0.5 scn 0 0 10 10 re f", "P"},
        {"0 g 0 0 10 10 re f 1 g 0 0 10 10 re f 1 1 1 rg 0 0 10 10 re f", "P"},
        // An Indexed colour by its base value: index 1 is 50 % black.
        {"/IdxCMYK cs 0 sc 0 0 10 10 re f /IdxCMYK cs 1 sc 0 0 10 10 re f", "P"},
        {"q 10 0 0 10 0 0 cm /ImG Do Q /ShC sh", "IS"},
        {kCVMask, "I"},
        // Patterns: a shading pattern always; a coloured tiling pattern by
        // the colours of its content (whose RGB fill is met on its own as
        // well); one that paints itself ends.
        {"/Pattern cs /ShC scn 0 0 10 10 re f", "P"},
        {"/Pattern cs /T scn 0 0 10 10 re f", ""},
        {"/Pattern cs /TR scn 0 0 10 10 re f", "PP"},
        {"/Pattern cs /Self scn 0 0 10 10 re f", ""},
        {"/PU cs 0 0 0 0.5 /U scn 0 0 10 10 re f /PU cs 0 0 0 1 /U scn 0 0 10 10 re f", "P"},
    };
    for (const Case& c : cases) EXPECT_EQ(SeenBy(new GOVSelectNonSolidColors(), c.content), c.seen) << c.content;
    std::unique_ptr<GOVisitorBase> copy(GOVSelectNonSolidColors().Clone());
    EXPECT_EQ(copy->GetIdentityCode(), GOVSelectNonSolidColors::kIdentity);
}

// ---------------------------------------------------------------------------
// The required colour set

TEST_F(GOVColorValueSelectionsTest, ColourSetDefaultsAndEntries) {
    // Tints of an entry are allowed, not just the full colour: (0.5, 0.25, 0, 0) is half of this
    // one and passes, while (0.5, 0.3, 0, 0) is no multiple of it and is reported.
    GOColorSetEntry process(1, 0.5, 0, 0);
    // The values equal what the tint transform of Sep gives at full tint. SepOther and SepRGB have
    // the same colorant name but another transform or alternate space, and are reported.
    GOColorSetEntry spot(0, 0.2, 0.8, 0.1);
    // Setting the name is what turns the entry from a process colour into a spot colour.
    spot.SetSpotName(GBuffer("Orange"));
    struct Case {
        const char* what;
        bool black;
        std::vector<GOColorSetEntry> entries;
        // -1 allows gray images and -2 CMYK ones, also as the base of an Indexed image. A number
        // from 0 up points into the entries, and 5 with a single entry leaves no image space
        // allowed. Shadings and shading patterns follow the same setting.
        int32_t images;
        const char* content;
        // The letters are the objects outside the set. An object that uses an allowed colour
        // leaves no letter.
        const char* seen;
    } cases[] = {
        {"defaults", true, {}, -1,
         "0 0 0 0.4 k 0 0 10 10 re f 0.5 g 0 0 10 10 re f 0.1 0 0 1 k 0 0 10 10 re f 1 0 0 rg 0 0 10 10 re f", "PP"},
        {"images gray", true, {}, -1, "q 10 0 0 10 0 0 cm /ImG Do Q q 10 0 0 10 0 0 cm /ImC Do Q", "I"},
        {"tints", true, {process}, -1,
         "0.5 0.25 0 0 k 0 0 10 10 re f 1 0.5 0 0 k 0 0 10 10 re f 0.5 0.3 0 0 k 0 0 10 10 re f "
         "1 1 0 0 k 0 0 10 10 re f",
         "PP"},
        {"spot", true, {spot}, -1,
         "/Sep cs 0.3 scn 0 0 10 10 re f /SepOther cs 1 scn 0 0 10 10 re f /SepRGB cs 1 scn 0 0 10 10 re f "
         "/SepCase cs 1 scn 0 0 10 10 re f",
         "PPP"},
        {"no black", false, {}, -1, "0.5 g 0 0 10 10 re f 0 0 0 0.4 k 0 0 10 10 re f", "PP"},
        {"indexed CMYK image", true, {}, -2, "q 10 0 0 10 0 0 cm /ImX Do Q q 10 0 0 10 0 0 cm /ImG Do Q", "I"},
        {"no image space", true, {process}, 5, "q 10 0 0 10 0 0 cm /ImG Do Q /ShC sh", "IS"},
        {"spot images", true, {process, spot}, 1, "q 10 0 0 10 0 0 cm /ImC Do Q", "I"},
        // Shading patterns by their space; uncoloured patterns by their value
        // and never inside their content.
        {"shading pattern", true, {}, -2, "/Pattern cs /ShC scn 0 0 10 10 re f", ""},
        {"shading pattern, gray", true, {}, -1, "/Pattern cs /ShC scn 0 0 10 10 re f", "P"},
        {"uncoloured", true, {process}, -1,
         "/PU cs 0.5 0.25 0 0 /U scn 0 0 10 10 re f /PU cs 0 1 0 0 /U scn 0 0 10 10 re f", "P"},
        {"coloured pattern content", true, {}, -1, "/Pattern cs /TR scn 0 0 10 10 re f", "P"},
    };
    for (const Case& c : cases) {
        auto* select = new GOVSelectColorSet();
        select->SetAllowBlack(c.black);
        for (const GOColorSetEntry& entry : c.entries) select->AddColor(entry);
        // Set after the colours have been added, since a value from 0 up refers to their order.
        select->SetImages(c.images);
        EXPECT_EQ(SeenBy(select, c.content), c.seen) << c.what;
    }
}

// Checks the stored units, repeated loading, and entry counts that do not fit the entries that
// follow.
TEST_F(GOVColorValueSelectionsTest, ColourSetStoredFormIsBounded) {
    GOVSelectColorSet select;
    GOColorSetEntry spot(0, 0.2, 0.8, 0.1);
    spot.SetSpotName(GBuffer("Orange"));
    select.AddColor(GOColorSetEntry(1, 0.5, 0, 0));
    select.AddColor(spot);
    select.SetImages(1);
    select.SetAllowBlack(false);
    GOValueDict stored{GADict(Doc(), kGADirect)};
    select.SaveIdentity(stored);
    double magenta = 0;
    ASSERT_TRUE(stored.GetDouble(11, magenta));
    // Components are stored as percentages, so the 0.5 of the first entry becomes 50 and is 0.5
    // again after loading.
    EXPECT_EQ(magenta, 50);
    EXPECT_EQ(govdoctest::StoredVersions(stored), std::vector<int32_t>{1});
    // Read twice into the same selection: the set once.
    GOVSelectColorSet loaded;
    loaded.LoadIdentity(stored);
    // Loading replaces the list. If it appended, the count would be 4.
    loaded.LoadIdentity(stored);
    ASSERT_EQ(loaded.GetColors().Count(), 2);
    EXPECT_TRUE(loaded.GetColors()[1].IsSpot());
    EXPECT_TRUE(loaded.GetColors()[1].GetSpotName() == GBuffer("Orange"));
    EXPECT_EQ(loaded.GetColors()[0].magenta, 0.5);
    EXPECT_EQ(loaded.GetImages(), 1);
    EXPECT_FALSE(loaded.GetAllowBlack());
    // A count of 2^31 - 1 (and a negative one) reads what is there.
    for (int32_t count : {2147483647, -5}) {
        // Just the count is changed; the two entries stay where they were. Reading has to end at
        // the first missing entry instead of trusting the number, and -5 reads none.
        stored.PutLong(3, count);
        GOVSelectColorSet hostile;
        hostile.LoadIdentity(stored);
        EXPECT_EQ(hostile.GetColors().Count(), count > 0 ? 2 : 0) << count;
    }
    // A count of 2^31 written as a real number ends as cleanly.
    stored.PutDouble(3, 2147483648.0);
    GOVSelectColorSet beyond;
    beyond.LoadIdentity(stored);
    EXPECT_LE(beyond.GetColors().Count(), 2);
}

TEST_F(GOVColorValueSelectionsTest, ColourSetCheckReportsOnce) {
    GOVCheckColorSet check;
    check.SetBlackAndGray(false);
    check.AddEntry(GOColorSetEntry(1, 0, 0, 0));
    check.SetTarget(-2);
    EXPECT_EQ(check.DescribeArguments(), "() blackAndGray=0 target=-2 entries=[(1 0 0 0)]");
    // The copy is changed below through its parameters, while the original is saved afterwards and
    // has to describe itself as before.
    std::unique_ptr<GOVisitorBase> copy(check.Clone());
    EXPECT_EQ(static_cast<GOVCheckColorSet&>(*copy).DescribeArguments(), check.DescribeArguments());
    // Parameters: a set that is no list empties the set.
    copy->SetParameter(GBuffer("Colors"), GValue(int32_t(1)));
    copy->SetParameter(GBuffer("AllowBlack"), GValue(true));
    copy->ApplyParameters();
    // Target keeps -2, since no parameter was given for it. Setting some parameters leaves the
    // others alone.
    EXPECT_EQ(static_cast<GOVCheckColorSet&>(*copy).DescribeArguments(), "() blackAndGray=1 target=-2 entries=[]");
    // Stored through the selection.
    GOValueDict stored{GADict(Doc(), kGADirect)};
    check.SaveIdentity(stored);
    std::unique_ptr<GOVisitorBase> loaded(GOVRegistry::Create(GOVCheckColorSet::kIdentity));
    ASSERT_TRUE(loaded);
    loaded->LoadIdentity(stored);
    // The selection's stored form carries the check's settings too: the black flag, the target and
    // the entries.
    EXPECT_EQ(static_cast<GOVCheckColorSet&>(*loaded).DescribeArguments(), check.DescribeArguments());

    // Fifty offending objects, and the report shows one line.
    std::string content;
    for (int i = 0; i < 50; ++i) content += "1 0 0 rg 0 0 10 10 re f ";
    std::unique_ptr<GODocument> document = OpenPage(kCVResources, content, CVObjects());
    GOVCheckColorSet run;
    govdoctest::RunVisitorOverPages(run, *document);
    govdoctest::LineCollector lines;
    // Output goes to the current interpreter, so the collector takes its place while the report is
    // written. The previous one is kept for putting back.
    GODBInterpreter* previous = GODBInterpreter::ExchangeCurrent(&lines);
    // A separate check writes the report. It gets its data from the record under the cursor, not
    // from the walk above.
    std::unique_ptr<GOVisitorBase> writer(GOVRegistry::Create(GOVCheckColorSet::kIdentity));
    GADict record(Doc(), kGADirect);
    record.Put(GName(XAReportRecordCursor::EncodeKey(7)), GANumber(Doc(), 13, kGADirect));
    XAReportRecordCursor cursor;
    cursor.SetRecord(record, Doc());
    // Each of the three calls succeeds, but the collector ends with one line: the writer reports
    // the first time and stays quiet after that.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(writer->WriteRecordReport(cursor));
    // Put back before the assertions. A failed ASSERT returns at once and would leave the
    // interpreter pointing at a local object that is gone.
    GODBInterpreter::ExchangeCurrent(previous);
    ASSERT_EQ(lines.lines.size(), 1u);
    EXPECT_EQ(lines.lines[0], "301001 Color is used that is not from the required color set");
    GString name;
    run.GetName(name);
    EXPECT_EQ(govdoctest::UTF8(name), "Check required color set");
}

// ---------------------------------------------------------------------------
// Real files

namespace {

// Notes the Separation colorants of the fills and strokes its selection took.
class CVColorantCheck : public govcolortest::SeenCheck {
public:
    explicit CVColorantCheck(GOVisitorBase* selection) : SeenCheck(selection) {}
    // Copies the colorants gathered so far along with the selection.
    GOVisitorBase* Clone() const override { return new CVColorantCheck(*this); }
    // A path can be selected for one part alone, but both painted parts are noted. The paint flags
    // keep out a colour that is set without being used.
    void LogPath(GOPath* object) override {
        if (object->IsFilled()) Note(object->GetFillColor());
        if (object->IsStroked()) Note(object->GetStrokeColor());
    }
    void LogText(GOText* object) override {
        if (object->IsFilled()) Note(object->GetFillColor());
        if (object->IsStroked()) Note(object->GetStrokeColor());
    }
    void Note(const GOColorSpec& color) {
        // The colour is resolved by the selection's own rule, so the check looks at the same paint
        // the range judged. A null result means there is nothing to note.
        std::unique_ptr<GOColorSpec> paint(GOVSelectColorRange::ResolvePaintColor(color));
        GOColorSpaceResource* space = paint ? paint->GetColorSpace() : nullptr;
        if (!space || space->GetColorSpaceType() != GOColorSpaceResource::kSeparation) return;
        GBuffer name;
        static_cast<GOSeparationSpace*>(space)->GetColorantName(name);
        std::string text = GBufferToStdString(name);
        // The oracle's output is split at white space, so a space inside a name has to be written
        // as #20, which turns "Dark Blue" into "Dark#20Blue". The replacement contains no space,
        // so the loop ends.
        for (size_t at; (at = text.find(' ')) != std::string::npos;) text.replace(at, 1, "#20");
        colorants.insert(text);
    }
    // A set, so a colorant used many times on the pages counts once.
    std::set<std::string> colorants;
};

}  // namespace

// Every spot colorant whose tints a Separation range of all spot colours
// selects is one that a walk of the objects qpdf --json lists finds in the
// file, and never "None".
TEST_F(GOVColorValueSelectionsTest, SpotRangesMeetTheColorantsOfAnObjectWalk) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "needs the corpus";
    if (!govdoctest::HavePython("json")) GTEST_SKIP() << "needs Debian's Python";
    const std::vector<std::string> names = {"issue6127", "issue9017_reduced", "type4psfunc", "colorspace_cos",
                                            "issue925"};
    // The script is called in its spots mode with the full path of each file, and its answer is
    // read as lines of file, colorant and family.
    std::vector<std::string> args = {govdoctest::kPython,
                                     ovtest::SourceFile("engine/VisitorLayer/Tests/Colour/GOVColorCorpusOracle.py"),
                                     "spots"};
    for (const std::string& name : names) args.push_back(ovtest::CorpusDir() + "/" + name + ".pdf");
    std::string output;
    ASSERT_EQ(ovtest::RunToolCapture(args, output), 0) << output;
    std::map<std::string, std::set<std::string>> oracle;
    std::istringstream in(output);
    // The family is read just to keep the stream in step; the comparison uses the file and the
    // colorant.
    for (std::string file, colorant, family; in >> file >> colorant >> family;) oracle[file].insert(colorant);
    size_t met = 0;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        std::unique_ptr<GODocument> document;
        try {
            document.reset(new GODocument(GPathName((ovtest::CorpusDir() + "/" + name + ".pdf").c_str())));
        } catch (const GException&) {
            ADD_FAILURE() << "cannot open";
            continue;
        }
        // The range takes in every tint from 0 to 1 of all spot colours, in fills and strokes
        // alike, so what is gathered is as wide as the selection allows.
        CVColorantCheck check(new GOVSelectColorRange(0, 1, 3, true, 4, GString()));
        check.PrepareRun();
        govdoctest::RunVisitorOverPages(check, *document);
        // A file the oracle did not list gives an empty set, so each colorant found in it fails
        // the comparison below.
        const std::set<std::string>& listed = oracle[name + ".pdf"];
        for (const std::string& colorant : check.colorants) {
            EXPECT_TRUE(listed.count(colorant)) << colorant;
            EXPECT_NE(colorant, "None");
        }
        met += check.colorants.size();
    }
    // Without this the test would pass when the walk found no colorant at all, since the inner
    // loop would have nothing to compare.
    EXPECT_GT(met, 0u);
}
