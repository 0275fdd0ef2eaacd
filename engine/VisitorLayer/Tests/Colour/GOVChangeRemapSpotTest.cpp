// The spot remapping fix: DeviceN colorants renamed to the target spot,
// replacement colours by type (gray, CMYK equivalent, CMYK values, another
// spot), names matched across encodings, patterns that keep their pattern,
// images and shadings, its refusals, stored versions and report lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "GADict.h"
#include "GANumber.h"
#include "GAString.h"
#include "GODBInterpreter.h"
#include "GODeviceNSpace.h"
#include "GODocument.h"
#include "GOFunction.h"
#include "GOImage.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOSeparationSpace.h"
#include "GOShading.h"
#include "GOSpecialColorSpace.h"
#include "GOVChangeRemapSpot.h"
#include "GOVFixtureSupport.h"
#include "GOVRegistry.h"
#include "GOVisitorTestSupport.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "GValue.h"
#include "OvTestSupport.h"
#include "XAReportRecordCursor.h"

using govfixture::Stream;

namespace {

// The text is decoded as UTF-8 by name, so a literal such as "Gr\xC3\xBCn" reaches the fix as four
// characters, with the two escaped bytes making one letter.
GString GOVRSTestText(const char* utf8) { return GString(utf8, GUTF8Encoding::Instance()); }

// "<family> v1 v2 ..." of a colour, values to two decimals; a pattern
// colour as "Pattern(<family of its base>) ...".
std::string GOVRSDescribe(const GOColorSpec& color) {
    // A colour without a space is described as "none", so a failed expectation prints a readable
    // difference instead of dereferencing a null space.
    GOColorSpaceResource* space = color.GetColorSpace();
    if (!space) return "none";
    std::string out;
    // Shared by plain spaces and by the base of a pattern space, which may be missing: a null
    // space is switched on as 0 rather than dereferenced.
    auto family = [](GOColorSpaceResource* s) -> std::string {
        switch (s ? s->GetColorSpaceType() : 0) {
            case GOColorSpaceResource::kDeviceGray: return "Gray";
            case GOColorSpaceResource::kDeviceCMYK: return "CMYK";
            case GOColorSpaceResource::kSeparation: {
                // The colorant name is appended as its raw bytes with no decoding, which is why
                // expectations further down contain "\xFC" for a name that was written in WinAnsi.
                GBuffer name;
                static_cast<GOSeparationSpace*>(s)->GetColorantName(name);
                return "Separation " + GBufferToStdString(name);
            }
            case GOColorSpaceResource::kDeviceN: return "DeviceN";
            default: return "other";
        }
    };
    // For an uncoloured pattern the components belong to the base space, so the base is what gets
    // named: a pattern painted at half gray reads "Pattern(Gray) 0.50".
    if (space->GetColorSpaceType() == GOColorSpaceResource::kUncoloredTilingPattern)
        out = "Pattern(" + family(space->GetBaseSpace()) + ")";
    else
        out = family(space);
    // A colour that has a space but no value is described by its family alone.
    if (color.GetValue()) {
        GTable<double> values;
        color.GetValue()->AppendComponents(values);
        for (int32_t i = 0; i < values.Count(); ++i) {
            char number[16];
            // Two decimals hide small arithmetic noise but also round: 0.125 is exact in binary
            // and prints as 0.12 where ties go to the even digit, which the expected CMYK strings
            // below count on.
            std::snprintf(number, sizeof number, " %.2f", values[i]);
            out += number;
        }
    }
    return out;
}

// Runs the space's tint transform once and joins the outputs with single blanks, so four outputs
// read "0.10 0.20 0.30 0.40". The space must have a transform, and the caller passes as many tints
// as the space has colorants.
std::string GOVRSEvaluate(GOSpecialColorSpace* space, std::initializer_list<double> tints) {
    GTable<double> in, out;
    for (double t : tints) in.Append(t);
    space->GetTintTransform()->Evaluate(in, out);
    std::string text;
    for (int32_t i = 0; i < out.Count(); ++i) {
        char number[16];
        std::snprintf(number, sizeof number, "%s%.2f", i ? " " : "", out[i]);
        text += number;
    }
    return text;
}

// Builds small one-page PDF files from text and looks at the page content after a run. The tests
// write object numbers by hand into their spaces, so the numbering made by OpenPaints is part of
// its contract: six fixed objects, then the spaces, then the extras.
class GOVChangeRemapSpotTest : public govfixture::FixtureTest {
protected:
    // Spaces are objects 7 on (/CS0 on), the extras follow; object 5 is an
    // uncoloured tiling pattern /P0, object 6 a spare function. Each paint
    // is a line of content of its own.
    std::unique_ptr<GODocument> OpenPaints(const std::string& name, const std::vector<std::string>& spaces,
                                           const std::vector<std::string>& paints,
                                           const std::vector<std::string>& extras = {},
                                           const std::string& more = "") {
        std::string resources, content;
        // Space i becomes object 7 + i: with five spaces /CS4 is object 11, and the first extra is
        // object 12.
        for (size_t i = 0; i < spaces.size(); ++i)
            resources += " /CS" + std::to_string(i) + " " + std::to_string(7 + i) + " 0 R";
        // A paint that ends in one painting operator yields one content object, so the index of a
        // paint in the list is also the index that PathAt takes.
        for (const std::string& paint : paints) content += paint + "\n";
        // The position in this list gives the object number: catalog 1, page tree 2, page 3,
        // content 4, pattern 5, function 6. Inserting a body here would shift the spaces and break
        // the references in the tests.
        std::vector<std::string> bodies{
            "<< /Type /Catalog /Pages 2 0 R >>", govfixture::kPagesObject,
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Resources << /ColorSpace <<" + resources +
                " >> /Pattern << /P0 5 0 R >> " + more + " >> /Contents 4 0 R >>",
            Stream("", content),
            Stream("/PatternType 1 /PaintType 2 /TilingType 1 /BBox [0 0 4 4] /XStep 4 /YStep 4 /Resources << >>",
                   "0 0 2 2 re f"),
            "<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [0 1 0.5 0] /N 1 >>"};
        // Spaces have to go in before extras, because the resource names above were already tied
        // to object 7 onwards.
        bodies.insert(bodies.end(), spaces.begin(), spaces.end());
        bodies.insert(bodies.end(), extras.begin(), extras.end());
        return Open(name, bodies);
    }
    // The caller receives a pointer it does not own; the tests keep the document open for as long
    // as they use it.
    static GOContentObject* At(GODocument& document, int32_t index) {
        GSharedObject<GOPage> page = document.GetPage(0);
        return page->GetContent()->GetAt(index);
    }
    // Yields null when the object at that index is not a path.
    static GOPath* PathAt(GODocument& document, int32_t index) { return dynamic_cast<GOPath*>(At(document, index)); }
    // Counts the logged values that are exactly "Instances=0", a true comparison adding 1. Without
    // a configuration the null is handed on to Logged; a test passes one to count another kind of
    // record, such as the unsupported shadings.
    static int32_t Hits(GOVisitorBase& fix, GrRecordConfiguration* configuration = nullptr) {
        int32_t hits = 0;
        for (const std::string& value : govdoctest::Logged(fix, configuration)) hits += value == "Instances=0";
        return hits;
    }
};

// Object 6 runs from 0 0 0 0 to 0 1 0.5 0, so a tint t gives the CMYK values 0, t, t/2, 0: tint
// 0.25 becomes 0 0.25 0.125 0.
const char* const kGOVRSGold = "[/Separation /Gold /DeviceCMYK 6 0 R]";

}  // namespace

// Each type on a Separation at tint 0.25 and 0.5, for fill and stroke, in
// a plain colour and in an uncoloured pattern (which keeps its pattern).
TEST_F(GOVChangeRemapSpotTest, ReplacementColoursByType) {
    // The third paint uses /CS1, a pattern space whose base is the Gold space, so its 0.5 is a
    // tint of Gold applied through the pattern /P0.
    const std::vector<std::string> paints = {"/CS0 cs 0.25 scn 0 0 10 10 re f", "/CS0 CS 0.5 SCN 0 0 10 10 re S",
                                             "/CS1 cs 0.5 /P0 scn 0 0 10 10 re f"};
    // Expected results for tints 0.25, 0.5 and 0.5. Gray is one minus the tint, so 0.25 gives
    // 0.75. Type 2 scales the given 50 0 0 100 percent by the tint: 0.25 times 0.5 is 0.125 and
    // 0.25 times 1 is 0.25. Type 3 keeps the tint and changes the space.
    const struct {
        int32_t type;
        const char* fill;
        const char* stroke;
        const char* pattern;
    } cases[] = {
        {0, "Gray 0.75", "Gray 0.50", "Pattern(Gray) 0.50"},
        // Colour management is off: the alternate's values.
        {1, "CMYK 0.00 0.25 0.12 0.00", "CMYK 0.00 0.50 0.25 0.00", "Pattern(CMYK) 0.00 0.50 0.25 0.00"},
        {2, "CMYK 0.12 0.00 0.00 0.25", "CMYK 0.25 0.00 0.00 0.50", "Pattern(CMYK) 0.25 0.00 0.00 0.50"},
        {3, "Separation New Gold 0.25", "Separation New Gold 0.50", "Pattern(Separation New Gold) 0.50"},
    };
    for (const auto& c : cases) {
        // The run changes the document in place, so a fresh one is opened for every type; reusing
        // it would leave no Gold for the next case.
        auto document = OpenPaints("types.pdf", {kGOVRSGold, "[/Pattern 7 0 R]"}, paints);
        // After the spot name and the type come cyan, magenta, yellow and black in percent, then
        // the name of the target spot, which matters for type 3.
        GOVChangeRemapSpot fix(GOVRSTestText("Gold"), c.type, 50, 0, 0, 100, GOVRSTestText("New Gold"));
        govdoctest::RunVisitorOverPages(fix, *document);
        EXPECT_EQ(GOVRSDescribe(PathAt(*document, 0)->GetFillColor()), c.fill) << c.type;
        EXPECT_EQ(GOVRSDescribe(PathAt(*document, 1)->GetStrokeColor()), c.stroke) << c.type;
        EXPECT_EQ(GOVRSDescribe(PathAt(*document, 2)->GetFillColor()), c.pattern) << c.type;
        // One record for each of the three paints, the pattern colour included.
        EXPECT_EQ(Hits(fix), 3) << c.type;
    }
    // The target of type 3 has a CMYK alternate reaching the given values.
    auto document = OpenPaints("target.pdf", {kGOVRSGold}, {paints[0]});
    // Four different percentages are used so that swapped channels would show up in the evaluated
    // result.
    GOVChangeRemapSpot fix(GOVRSTestText("Gold"), 3, 10, 20, 30, 40, GOVRSTestText("New Gold"));
    govdoctest::RunVisitorOverPages(fix, *document);
    auto* target = dynamic_cast<GOSpecialColorSpace*>(PathAt(*document, 0)->GetFillColor().GetColorSpace());
    ASSERT_TRUE(target);
    EXPECT_EQ(target->GetAlternateSpace()->GetColorSpaceType(), GOColorSpaceResource::kDeviceCMYK);
    // At full tint the target's own transform has to return the four settings as fractions.
    EXPECT_EQ(GOVRSEvaluate(target, {1}), "0.10 0.20 0.30 0.40");
}

// Which names are remapped: across encodings, case-sensitively, only the
// chosen side, every Separation with "FromAllSpotColors" (but DeviceN
// spaces only for a matching colorant).
TEST_F(GOVChangeRemapSpotTest, WhichColoursAreRemapped) {
    // The same name is written in two encodings: #FC is the single WinAnsi byte in the Separation,
    // #C3#BC the UTF-8 pair in the DeviceN space. These are objects 7 to 11, so the function that
    // /CS3 refers to is object 12.
    const std::vector<std::string> spaces = {"[/Separation /Gr#FCn /DeviceCMYK 6 0 R]",
                                             "[/Separation /Cyan /DeviceCMYK 6 0 R]",
                                             "[/Separation /Other /DeviceCMYK 6 0 R]",
                                             "[/DeviceN [/Other /Gr#C3#BCn] /DeviceCMYK 12 0 R]",
                                             "[/DeviceN [/Other] /DeviceCMYK 6 0 R]"};
    // For the two tints a and b the program drops a and rolls b to the end, leaving 0 0 0 b: the
    // colour 1 0.5 renders as 50 percent black.
    const std::vector<std::string> extras = {
        Stream("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1 0 1]", "{ exch pop 0 0 0 4 -1 roll }")};
    // The third paint fills with /Other and strokes with the remappable name, so a single path
    // shows whether the two sides are treated independently.
    const std::vector<std::string> paints = {"/CS0 cs 1 scn 0 0 10 10 re f", "/CS1 cs 1 scn 0 0 10 10 re f",
                                             "/CS2 cs 1 scn /CS0 CS 1 SCN 0 0 10 10 re B",
                                             "/CS3 cs 1 0.5 scn 0 0 10 10 re f", "/CS4 cs 1 scn 0 0 10 10 re f"};
    // The second row differs from /Cyan in case alone and changes nothing. The third changes the
    // stroke and leaves the same name alone in fills. The fourth changes all three Separation
    // fills, even /Cyan, while both DeviceN colours stay. In the first row the DeviceN colour 1
    // 0.5 becomes Gray 0.50, which agrees with one minus the 0.5 of the matching colorant.
    const struct {
        const char* spot;
        bool all, fill, stroke;
        std::vector<std::string> expected;
    } cases[] = {
        // UTF-8 text against WinAnsi bytes; the DeviceN's UTF-8 colorant too.
        {"Gr\xC3\xBCn", false, true, true,
         {"Gray 0.00", "Separation Cyan 1.00", "Separation Other 1.00 / Gray 0.00", "Gray 0.50",
          "DeviceN 1.00"}},
        {"cyan", false, true, true,
         {"Separation Gr\xFCn 1.00", "Separation Cyan 1.00", "Separation Other 1.00 / Separation Gr\xFCn 1.00",
          "DeviceN 1.00 0.50", "DeviceN 1.00"}},
        {"Gr\xC3\xBCn", false, false, true,
         {"Separation Gr\xFCn 1.00", "Separation Cyan 1.00", "Separation Other 1.00 / Gray 0.00",
          "DeviceN 1.00 0.50", "DeviceN 1.00"}},
        {"", true, true, false,
         {"Gray 0.00", "Gray 0.00", "Gray 0.00 / Separation Gr\xFCn 1.00", "DeviceN 1.00 0.50", "DeviceN 1.00"}},
    };
    for (const auto& c : cases) {
        auto document = OpenPaints("names.pdf", spaces, paints, extras);
        GOVChangeRemapSpot fix(GOVRSTestText(c.spot), 0, 0, 0, 0, 0, GString());
        // Both settings lie outside the constructor's arguments and have to be in place before the
        // run.
        fix.SetFromAllSpotColors(c.all);
        fix.SetChangeColors(c.fill, c.stroke);
        govdoctest::RunVisitorOverPages(fix, *document);
        for (size_t i = 0; i < c.expected.size(); ++i) {
            GOPath* path = PathAt(*document, static_cast<int32_t>(i));
            std::string got = GOVRSDescribe(path->GetFillColor());
            // The stroke is added just for stroked paths, so the fill-and-stroke paint is checked
            // in one string with " / " between its sides.
            if (path->IsStroked()) got += " / " + GOVRSDescribe(path->GetStrokeColor());
            EXPECT_EQ(got, c.expected[i]) << c.spot << " " << i;
        }
    }
}

// Type 3 on DeviceN spaces: a one-colorant space becomes the target with
// its alternate, transform and colorant entry; of three colorants the
// second becomes the target and the others keep their appearance; an
// Indexed space over the DeviceN space is rebuilt over the new one.
TEST_F(GOVChangeRemapSpotTest, DeviceNColorantsBecomeTheTargetSpot) {
    // These become objects 7, 8 and 9: the second space takes its function from object 10, the
    // first extra, and the Indexed space refers to object 8. Its table holds two entries of three
    // bytes, one per colorant of the base, and the paint selects entry 1.
    const std::vector<std::string> spaces = {
        "[/DeviceN [/Gold] /DeviceGray << /FunctionType 2 /Domain [0 1] /C0 [1] /C1 [0] /N 1 >> "
        "<< /Colorants << /Gold [/Separation /Gold /DeviceGray << /FunctionType 2 /Domain [0 1] /C0 [1] /C1 [0] "
        "/N 1 >>] >> >>]",
        "[/DeviceN [/A /Gold /B] /DeviceCMYK 10 0 R]", "[/Indexed 8 0 R 1 <000000FFFFFF>]"};
    // The program pushes a zero behind the three tints, so A, Gold and B land on cyan, magenta and
    // yellow with no black.
    const std::vector<std::string> extras = {
        Stream("/FunctionType 4 /Domain [0 1 0 1 0 1] /Range [0 1 0 1 0 1 0 1]", "{ 0 }")};
    auto document = OpenPaints("devicen.pdf", spaces,
                               {"/CS0 cs 0.5 scn 0 0 10 10 re f", "/CS1 cs 1 0.5 0 scn 0 0 10 10 re f",
                                "/CS2 cs 1 scn 0 0 10 10 re f"},
                               extras);
    GOVChangeRemapSpot fix(GOVRSTestText("Gold"), 3, 10, 20, 30, 40, GOVRSTestText("Silver"));
    govdoctest::RunVisitorOverPages(fix, *document);
    // The result is still a DeviceN space and not a Separation, although it has a single colorant;
    // a null here would mean the family was changed.
    auto* one = dynamic_cast<GODeviceNSpace*>(PathAt(*document, 0)->GetFillColor().GetColorSpace());
    ASSERT_TRUE(one);
    GTable<GBuffer> names;
    one->GetColorantNames(names);
    ASSERT_EQ(names.Count(), 1);
    EXPECT_EQ(names[0], GBuffer("Silver"));
    // The source had a gray alternate, so finding CMYK here shows that the alternate was exchanged
    // along with the name.
    EXPECT_EQ(one->GetAlternateSpace()->GetColorSpaceType(), GOColorSpaceResource::kDeviceCMYK);
    EXPECT_EQ(GOVRSEvaluate(one, {1}), "0.10 0.20 0.30 0.40");
    // The colorant dictionary is keyed by name, so a rename has to move its entry too: looked up
    // by the old name it must no longer be found.
    EXPECT_TRUE(one->FindColorant(GBuffer("Silver")));
    EXPECT_FALSE(one->FindColorant(GBuffer("Gold")));
    // The tint stays at 0.5; remapping to another spot alters what the colorant is, not how much
    // of it is painted.
    EXPECT_EQ(GOVRSDescribe(PathAt(*document, 0)->GetFillColor()), "DeviceN 0.50");

    auto* three = dynamic_cast<GODeviceNSpace*>(PathAt(*document, 1)->GetFillColor().GetColorSpace());
    ASSERT_TRUE(three);
    // The table still holds the one name from above; a count of three passes because the call
    // replaces the contents instead of adding to them.
    three->GetColorantNames(names);
    ASSERT_EQ(names.Count(), 3);
    // The order matters as well as the names: tints are matched to colorants by position, so the
    // new name has to sit in the second place.
    EXPECT_EQ(names[0], GBuffer("A"));
    EXPECT_EQ(names[1], GBuffer("Silver"));
    EXPECT_EQ(names[2], GBuffer("B"));
    EXPECT_EQ(three->GetAlternateSpace()->GetColorSpaceType(), GOColorSpaceResource::kDeviceCMYK);
    // How the combined transform renders the colorants is the tint
    // builders' part; here it takes the three tints to CMYK.
    ASSERT_TRUE(three->GetTintTransform());
    // Three inputs match the colorant count and four outputs match the CMYK alternate; a mismatch
    // on either side would make the space invalid.
    EXPECT_EQ(three->GetTintTransform()->GetInputCount(), 3);
    EXPECT_EQ(three->GetTintTransform()->GetOutputCount(), 4);

    // The Indexed space does not name the spot itself, so the change has to reach it through its
    // base. The checks go from the outer space inwards because the base is meaningful just for the
    // expected type.
    GOColorSpaceResource* indexed = PathAt(*document, 2)->GetFillColor().GetColorSpace();
    ASSERT_EQ(indexed->GetColorSpaceType(), GOColorSpaceResource::kIndexed);
    auto* base = dynamic_cast<GODeviceNSpace*>(indexed->GetBaseSpace());
    ASSERT_TRUE(base);
    base->GetColorantNames(names);
    ASSERT_EQ(names.Count(), 3);
    EXPECT_EQ(names[1], GBuffer("Silver"));
    // One record per paint; the Indexed colour counts once like the others, although its base was
    // rebuilt too.
    EXPECT_EQ(Hits(fix), 3);
}

// An image in the spot: type 2 leaves it, type 0 converts it to gray, type
// 3 gives it the target; a shading in the spot is reported as unsupported
// under types 0 to 2 and takes the target under type 3.
TEST_F(GOVChangeRemapSpotTest, ImagesAndShadings) {
    // The image is looked up as object 12 and the shading shares object 7 with it. The shading's
    // function has one output, the tint of the Separation.
    const std::string more =
        "/XObject << /Im0 12 0 R >> /Shading << /Sh0 << /ShadingType 2 /ColorSpace 7 0 R /Coords [0 0 10 0] "
        "/Function << /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >> >> >>";
    // With one space the extras start at object 8, so four null objects fill 8 to 11 and put the
    // image at 12. The length is given for the image data because its first byte is zero and would
    // otherwise end the string; the two pixels are tints 0 and 1.
    const std::vector<std::string> extras = {
        "null", "null", "null", "null",
        Stream("/Type /XObject /Subtype /Image /Width 2 /Height 1 /BitsPerComponent 8 /ColorSpace 7 0 R",
               std::string("\x00\xFF", 2))};
    // Type 2 records no change and one unsupported shading. Type 0 records the image, again with
    // the shading unsupported. Type 3 records both objects as changed, hence two hits and nothing
    // unsupported.
    const struct {
        int32_t type;
        int32_t image;  // expected image space
        int32_t shading;
        int32_t hits, unsupported;
    } cases[] = {
        {2, GOColorSpaceResource::kSeparation, GOColorSpaceResource::kSeparation, 0, 1},
        {0, GOColorSpaceResource::kDeviceGray, GOColorSpaceResource::kSeparation, 1, 1},
        {3, GOColorSpaceResource::kSeparation, GOColorSpaceResource::kSeparation, 2, 0},
    };
    for (const auto& c : cases) {
        auto document = OpenPaints("images.pdf", {kGOVRSGold}, {"q 10 0 0 10 0 0 cm /Im0 Do Q", "/Sh0 sh"}, extras,
                                   more);
        GOVChangeRemapSpot fix(GOVRSTestText("Gold"), c.type, 50, 0, 0, 100, GOVRSTestText("Silver"));
        govdoctest::RunVisitorOverPages(fix, *document);
        // The first image and the first shading are searched for by class, so the test does not
        // depend on where the operators around them put these objects.
        GOImage* image = nullptr;
        GOShading* shading = nullptr;
        GSharedObject<GOPage> page = document->GetPage(0);
        for (int32_t i = 0; i < page->GetContent()->GetCount(); ++i) {
            if (!image) image = dynamic_cast<GOImage*>(page->GetContent()->GetAt(i));
            if (!shading) shading = dynamic_cast<GOShading*>(page->GetContent()->GetAt(i));
        }
        ASSERT_TRUE(image && shading) << c.type;
        EXPECT_EQ(image->GetColorSpace()->GetColorSpaceType(), c.image) << c.type;
        EXPECT_EQ(shading->GetColorSpace()->GetColorSpaceType(), c.shading) << c.type;
        // Gold and Silver are both Separation spaces, so the family checked above looks the same
        // before and after; the colorant name is what proves the change.
        if (c.type == 3) {
            GBuffer name;
            static_cast<GOSeparationSpace*>(shading->GetColorSpace())->GetColorantName(name);
            EXPECT_EQ(name, GBuffer("Silver"));
        }
        EXPECT_EQ(Hits(fix), c.hits) << c.type;
        EXPECT_EQ(Hits(fix, fix.GetUnsupportedShadingConfiguration()), c.unsupported) << c.type;
    }
}

TEST_F(GOVChangeRemapSpotTest, RefusesSettingsThatCannotRun) {
    // The first row has a name but neither side chosen. A missing spot name is accepted once all
    // spots are chosen, and a missing target name is refused under type 3 but not under type 0.
    // With a repository colour the complaint is about the swatch instead of the name.
    const struct {
        const char* spot;
        int32_t type;
        const char* target;
        bool all, fill, stroke, repository;
        const char* message;
    } cases[] = {
        {"Gold", 0, "", false, false, false, false, "Line %1: No fill or stroke color selected"},
        {"", 0, "", false, true, true, false, "Line %1: No spot color name to remap entered"},
        {"", 0, "", true, true, true, false, ""},
        {"Gold", 3, "", false, true, true, false, "Line %1: No new spot color name entered"},
        {"Gold", 3, "", false, true, true, true, "Line %1: No user swatch selected"},
        {"Gold", 3, "New", false, true, false, false, ""},
    };
    for (const auto& c : cases) {
        GOVChangeRemapSpot fix(GOVRSTestText(c.spot), c.type, 0, 0, 0, 0, GOVRSTestText(c.target));
        fix.SetFromAllSpotColors(c.all);
        fix.SetChangeColors(c.fill, c.stroke);
        // The colour passed is a default one, which stands for a repository setting where nothing
        // has been picked.
        if (c.repository) fix.SetToRepositoryColor(true, GOColorSpec());
        GString message;
        // Readiness and message go together: an empty expected message means the settings are
        // accepted, any other text means they are refused. The placeholder %1 is still unfilled at
        // this point.
        EXPECT_EQ(fix.IsReady(message), std::string(c.message).empty()) << c.message;
        EXPECT_EQ(govdoctest::UTF8(message), c.message);
    }
}

TEST_F(GOVChangeRemapSpotTest, StoredAsVersionOneOrTwo) {
    // Colours come in as percent; the settings added later keep their defaults, which is what
    // allows the older stored form.
    GOVChangeRemapSpot fix(GOVRSTestText("Gr\xC3\xBCn"), 2, 50, 0, 25, 100, GOVRSTestText("Neu"));
    govtest::GOVTStoredAction stored;
    fix.SaveIdentity(stored.values);
    EXPECT_EQ(govdoctest::StoredVersions(stored.values), std::vector<int32_t>{1});
    GBuffer bytes;
    // Slot 0 holds the original name as UTF-8 bytes and slot 3 the cyan share, still as percent.
    ASSERT_TRUE(stored.values.GetBytes(0, bytes));
    EXPECT_EQ(bytes, GBuffer("Gr\xC3\xBCn"));
    double percent = 0;
    ASSERT_TRUE(stored.values.GetDouble(3, percent));
    EXPECT_DOUBLE_EQ(percent, 50);
    bool flag = false;
    // The getter reports whether a value is there: slot 7 is absent from a version 1 action.
    EXPECT_FALSE(stored.values.GetBool(7, flag));

    GOVChangeRemapSpot back;
    // The flags are deliberately set away from their defaults first. Version 1 does not carry
    // them, so loading has to reset them; otherwise the old values would survive and the checks
    // below would fail.
    back.SetFromAllSpotColors(true);
    back.SetChangeColors(false, true);
    back.LoadIdentity(stored.values);
    EXPECT_EQ(back.GetOrigName(), GBuffer("Gr\xC3\xBCn"));
    EXPECT_EQ(back.GetTargetName(), GBuffer("Neu"));
    EXPECT_EQ(back.GetType(), 2);
    // The getters return fractions while the stored form holds percent: 50 comes back as 0.5 and
    // 25 as 0.25.
    EXPECT_DOUBLE_EQ(back.GetCyan(), 0.5);
    EXPECT_DOUBLE_EQ(back.GetYellow(), 0.25);
    EXPECT_DOUBLE_EQ(back.GetBlack(), 1);
    EXPECT_FALSE(back.GetFromAllSpotColors());
    EXPECT_TRUE(back.GetChangeFillColor());
    EXPECT_TRUE(back.GetChangeStrokeColor());

    // Any newer setting away from its default stores version 2.
    fix.SetFromAllSpotColors(true);
    fix.SetChangeColors(true, false);
    // A new store is used so that nothing from the version 1 action can be left in it.
    govtest::GOVTStoredAction two;
    fix.SaveIdentity(two.values);
    EXPECT_EQ(govdoctest::StoredVersions(two.values), std::vector<int32_t>{2});
    // The same object is loaded a second time and must take over the flags, this time from the
    // stored action and not from defaults.
    back.LoadIdentity(two.values);
    EXPECT_TRUE(back.GetFromAllSpotColors());
    EXPECT_TRUE(back.GetChangeFillColor());
    EXPECT_FALSE(back.GetChangeStrokeColor());

    // The named texts are the decoded names; a name that is no text empties.
    const GValue* orig = fix.FindParameter(GBuffer("OrigName"));
    ASSERT_TRUE(orig);
    GString text;
    orig->GetValue(text);
    EXPECT_EQ(govdoctest::UTF8(text), "Gr\xC3\xBCn");
    // Values of the wrong kind are treated differently: a number given as the name clears the
    // name, while a boolean given as the type is ignored and 2 stays in force. Neither shows until
    // ApplyParameters has run.
    back.SetParameter(GBuffer("OrigName"), GValue(int32_t(4)));
    back.SetParameter(GBuffer("Type"), GValue(true));
    back.ApplyParameters();
    EXPECT_TRUE(back.GetOrigName().IsEmpty());
    EXPECT_EQ(back.GetType(), 2);
    // Percentages are printed as they were given, and of the flags the text mentions "all" and the
    // stroke being off, but not the fill being on.
    EXPECT_EQ(fix.DescribeArguments(), "(\"Gr\xC3\xBCn\", 2, 50, 0, 25, 100, \"Neu\") all nostroke");
}

TEST_F(GOVChangeRemapSpotTest, ReportLinesCarryTheRecordedNames) {
    govdoctest::LineCollector interpreter;
    // Report lines go to whichever interpreter is current, so the collector is put in its place
    // and the former one is kept to be restored at the end.
    GODBInterpreter* previous = GODBInterpreter::ExchangeCurrent(&interpreter);
    govtest::GOVTStoredAction store;
    const GADoc doc = store.values.GetDoc();
    // Builds a record by hand: G is the type, H the old name, K the new name. A negative type or a
    // null name leaves its key out, which is how the last case gets a record with no details.
    auto record = [&](int32_t type, const char* oldName, const char* newName) {
        GADict dict(doc, kGADirect);
        dict.Put(GName("8"), GANumber(doc, 2, kGADirect));
        if (type >= 0) dict.Put(GName("G"), GANumber(doc, type, kGADirect));
        if (oldName) dict.Put(GName("H"), GAString(doc, GBuffer(oldName), kGADirect));
        if (newName) dict.Put(GName("K"), GAString(doc, GBuffer(newName), kGADirect));
        return dict;
    };
    // The wording follows the type in the record, and types 0 to 2 need no new name. The last row
    // shows the fallback: without a type the line takes the form that names a target, and the
    // absent names leave empty places, hence the two blanks.
    const struct {
        GADict record;
        const char* line;
    } cases[] = {
        {record(0, "Gold", nullptr), "301000 Remapped spot color Gold to gray"},
        {record(1, "Gold", nullptr), "301000 Remapped spot color Gold to its CMYK equivalent"},
        {record(2, "Gold", nullptr), "301000 Remapped spot color Gold to CMYK"},
        // UTF-8 names read as UTF-8.
        {record(3, "Gr\xC3\xBCn", "Silber"), "301000 Remapped spot color Gr\xC3\xBCn to Silber"},
        {record(-1, nullptr, nullptr), "301000 Remapped spot color  to "},
    };
    // A default fix is enough, since the names and the type in the line come from the record and
    // not from its settings.
    GOVChangeRemapSpot fix;
    for (const auto& c : cases) {
        XAReportRecordCursor cursor;
        cursor.SetRecord(c.record, doc);
        // The collector keeps adding lines, so it is emptied before each record for the count of
        // one to hold.
        interpreter.lines.clear();
        EXPECT_TRUE(fix.WriteRecordReport(cursor));
        ASSERT_EQ(interpreter.lines.size(), 1u);
        EXPECT_EQ(interpreter.lines[0], c.line);
    }
    // The collector is a local object, so it must stop being the current interpreter before the
    // test returns.
    GODBInterpreter::ExchangeCurrent(previous);
}

TEST_F(GOVChangeRemapSpotTest, ThePrototypeIsRegistered) {
    govdoctest::ExpectPrototype(GOVChangeRemapSpot::kIdentity, "Remap spot color", 4096u);
    std::unique_ptr<GOVisitorBase> made(GOVRegistry::Create(GOVChangeRemapSpot::kIdentity));
    auto* fix = dynamic_cast<GOVChangeRemapSpot*>(made.get());
    ASSERT_TRUE(fix);
    // The version is the highest one the fix can store, even though an object with default flags
    // is written as version 1.
    EXPECT_EQ(fix->GetVersion(), 2);
    EXPECT_EQ(fix->GetType(), 0);
    EXPECT_EQ(fix->GetParameterCount(), 12);
}
