// Which pages need flattening: the cases of transparency, and the cases
// that the parameters make count, one page each.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CQVFlattener.h"
#include "FlattenerParameters.h"
#include "GOPage.h"
#include "QVFlattenCheckVisitor.h"
#include "QVFlattenerTestSupport.h"

using namespace FlattenerParameters;

namespace {

// Builds a one-page PDF in memory from each table row, sets parameters on a new CQVFlattener and
// compares PageNeedsFlattening with the answer the row expects. The fixture adds nothing of its
// own to qvtest::DocumentTest; the strings below are PDF fragments that the rows splice into
// resources, content and extra objects. Object numbers are written by hand inside those fragments,
// so the order in which objects are passed to Pages has to agree with them.
class QVFlattenCheckTest : public qvtest::DocumentTest {};

using govfixture::Stream;

// A page of the content with the resources; objects from 5 on follow it.
struct Row {
    const char* what;
    // Entries only, without the outer brackets, since the test puts them between the << and >> of
    // the page's /Resources.
    std::string resources;
    std::string content;
    // Numbered in order: the first is 5 and the second 6, which is how "/SMask 6 0 R" in one row
    // reaches kMask. Reordering them breaks such references.
    std::vector<std::string> objects;
    // Applied over the flattener's defaults, so an empty list tests the defaults and a parameter
    // not listed keeps its default value.
    std::vector<std::pair<uint32_t, bool>> parameters;
    bool needsFlattening;
};

const std::string kSquare = "0 0 10 10 re f";
const std::string kFont = "/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >>";
// Takes two inputs, one for each colorant of [/A /B]. The two pops discard them and 0 0 0 1 is
// left, so every tint becomes pure black in DeviceCMYK. The Separation row can't use it, because
// it has one colorant and needs a function of one input.
const std::string kTintFunction = Stream("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1 0 1]",
                                         "{pop pop 0 0 0 1}");
// One pixel of 8 bits, so the data is exactly one byte. It has neither /SMask nor /ImageMask,
// which makes it the opaque counterpart of the image rows that expect true.
const std::string kImage = Stream("/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray "
                                  "/BitsPerComponent 8",
                                  "\x80");
const std::string kMask = Stream("/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray "
                                 "/BitsPerComponent 8",
                                 "\x40");
// A direct dictionary rather than a numbered object, so the shading rows can embed it in /Shading
// and need no extra objects.
const std::string kAxial =
    "<< /ShadingType 2 /ColorSpace /DeviceGray /Coords [0 0 10 0] /Function << /FunctionType 2 /Domain [0 1] "
    "/C0 [0] /C1 [1] /N 1 >> >>";

// Returns a whole /ExtGState entry holding the single state /G0. It can be joined to other
// resource entries such as kFont, but two results in one dictionary would repeat the /ExtGState
// key.
std::string GState(const std::string& entries) { return "/ExtGState << /G0 << " + entries + " >> >>"; }

}  // namespace

TEST_F(QVFlattenCheckTest, PagesThatNeedFlattening) {
    // Besides the overprint rows, this goes with rows that expect true for another reason, such as
    // the image with an SMask. With these three parameters off, overprint can't be what makes such
    // a page count.
    const std::vector<std::pair<uint32_t, bool>> noOverprint = {
        {kFlattenOverprint, false}, {kFlattenBlackOverprintText, false}, {kKnockOutOpaque, false}};
    // The zero byte of the image mask is made with std::string(1, '\0'), because a "\0" literal
    // converted to std::string would be empty. In the inline images the space after \x01 and \x80
    // ends the hex escape and also separates the data from EI.
    const Row rows[] = {
        {"an opaque square", "", kSquare, {}, {}, false},
        {"blend mode Compatible", GState("/BM /Compatible"), "/G0 gs " + kSquare, {}, {}, false},
        {"blend mode Multiply", GState("/BM /Multiply"), "/G0 gs " + kSquare, {}, {}, true},
        {"every entry of a BM array counts", GState("/BM [/Screen /Normal]"), "/G0 gs " + kSquare, {}, {}, true},
        {"fill alpha 0.999", GState("/ca 0.999"), "/G0 gs " + kSquare, {}, {}, true},
        {"fill alpha 1", GState("/ca 1.0"), "/G0 gs " + kSquare, {}, {}, false},
        {"stroke alpha below 1 on a path only filled", GState("/CA 0.5"), "/G0 gs " + kSquare, {}, {}, false},
        {"stroke alpha below 1 on a stroked path", GState("/CA 0.5"), "/G0 gs 0 0 m 10 10 l S", {}, {}, true},
        {"a soft mask", GState("/SMask << /S /Luminosity /G 5 0 R >>"), "/G0 gs " + kSquare,
         {Stream("/Type /XObject /Subtype /Form /BBox [0 0 10 10]", kSquare)}, {}, true},
        {"soft mask None", GState("/SMask /None"), "/G0 gs " + kSquare, {}, {}, false},
        // Overprint counts by default ("fbot").
        {"fill overprint", GState("/op true"), "/G0 gs " + kSquare, {}, {}, true},
        {"fill overprint, no overprint parameter", GState("/op true"), "/G0 gs " + kSquare, {}, noOverprint,
         false},
        {"fill overprint with rsop alone", GState("/op true"), "/G0 gs " + kSquare, {},
         {{kFlattenOverprint, true}, {kFlattenBlackOverprintText, false}}, true},
        {"fill overprint with knop alone", GState("/op true"), "/G0 gs " + kSquare, {},
         {{kKnockOutOpaque, true}, {kFlattenBlackOverprintText, false}}, true},
        {"stroke overprint on a path only filled", GState("/OP true /op false"), "/G0 gs " + kSquare, {}, {},
         false},
        {"text with knockout off", kFont + " " + GState("/TK false"), "/G0 gs BT /F1 12 Tf (a) Tj ET", {}, {},
         true},
        {"text with knockout off, no overprint parameter", kFont + " " + GState("/TK false"),
         "/G0 gs BT /F1 12 Tf (a) Tj ET", {}, noOverprint, false},
        {"text with knockout on", kFont, "BT /F1 12 Tf (a) Tj ET", {}, {}, false},
        // DeviceN ("spdn", on by default).
        {"Indexed over DeviceN", "/ColorSpace << /CS0 [/Indexed [/DeviceN [/A /B] /DeviceCMYK 5 0 R] 1 <00000000>] >>",
         "/CS0 cs 0 sc " + kSquare, {kTintFunction}, {}, true},
        {"Indexed over DeviceN without spdn",
         "/ColorSpace << /CS0 [/Indexed [/DeviceN [/A /B] /DeviceCMYK 5 0 R] 1 <00000000>] >>",
         "/CS0 cs 0 sc " + kSquare, {kTintFunction}, {{kSplitDeviceN, false}}, false},
        {"Separation", "/ColorSpace << /CS0 [/Separation /Spot /DeviceCMYK 5 0 R] >>", "/CS0 cs 1 sc " + kSquare,
         {Stream("/FunctionType 4 /Domain [0 1] /Range [0 1 0 1 0 1 0 1]", "{0 0 0}")}, {}, false},
        // Images and forms.
        {"an image", "/XObject << /Im0 5 0 R >>", "q 10 0 0 10 0 0 cm /Im0 Do Q", {kImage}, {}, false},
        {"an image with an SMask", "/XObject << /Im0 5 0 R >>", "q 10 0 0 10 0 0 cm /Im0 Do Q",
         {Stream("/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8 "
                 "/SMask 6 0 R",
                 "\x80"),
          kMask},
         noOverprint, true},
        {"an image mask", "/XObject << /Im0 5 0 R >>", "q 10 0 0 10 0 0 cm /Im0 Do Q",
         {Stream("/Type /XObject /Subtype /Image /Width 1 /Height 1 /ImageMask true", std::string(1, '\0'))},
         noOverprint, true},
        {"an inline image mask", "", "q 10 0 0 10 0 0 cm BI /W 1 /H 1 /IM true ID \x01 EI Q", {}, noOverprint, true},
        {"an inline image", "", "q 10 0 0 10 0 0 cm BI /W 1 /H 1 /CS /G /BPC 8 ID \x80 EI Q", {}, {}, false},
        {"a form", "/XObject << /Fm0 5 0 R >>", "/Fm0 Do",
         {Stream("/Type /XObject /Subtype /Form /BBox [0 0 10 10]", kSquare)}, {}, false},
        {"a transparency group form", "/XObject << /Fm0 5 0 R >>", "/Fm0 Do",
         {Stream("/Type /XObject /Subtype /Form /BBox [0 0 10 10] /Group << /S /Transparency >>", kSquare)},
         noOverprint, true},
        {"transparency inside a form", "/XObject << /Fm0 5 0 R >>", "/Fm0 Do",
         {Stream("/Type /XObject /Subtype /Form /BBox [0 0 10 10] /Resources << " + GState("/ca 0.5") + " >>",
                 "/G0 gs " + kSquare)},
         {}, true},
        // A coloured pattern has no base space to look into.
        {"a coloured tiling pattern", "/Pattern << /P0 5 0 R >>", "/Pattern cs /P0 scn " + kSquare,
         {Stream("/Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 5 5] /XStep 5 /YStep 5 "
                 "/Resources << >>",
                 "0 0 5 5 re f")},
         {}, false},
        {"transparency inside a tiling pattern", "/Pattern << /P0 5 0 R >>", "/Pattern cs /P0 scn " + kSquare,
         {Stream("/Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 5 5] /XStep 5 /YStep 5 "
                 "/Resources << " + GState("/ca 0.5") + " >>",
                 "/G0 gs 0 0 5 5 re f")},
         {}, true},
        // Shadings, by the parameters.
        {"a shading", "/Shading << /Sh0 " + kAxial + " >>", "/Sh0 sh", {}, {}, false},
        {"a shading with psim", "/Shading << /Sh0 " + kAxial + " >>", "/Sh0 sh", {}, {{kConvertPSBlends, true}},
         true},
        {"a shading with fble", "/Shading << /Sh0 " + kAxial + " >>", "/Sh0 sh", {}, {{kFlattenAllBlends, true}},
         true},
        {"a shading with fnsb", "/Shading << /Sh0 " + kAxial + " >>", "/Sh0 sh", {}, {{kFlattenNonSeparable, true}},
         true},
        {"a shading with shim", "/Shading << /Sh0 " + kAxial + " >>", "/Sh0 sh", {}, {{kShadingsToImages, true}},
         true},
        // Every page, without a walk.
        {"retv", "", kSquare, {}, {{kRemoveTechnicalVarnish, true}}, true},
        {"wocp", "", kSquare, {}, {{kWriteClipInFront, true}}, true},
        {"wtcp", "", kSquare, {}, {{kWriteClipBehind, true}}, true},
    };
    for (const Row& row : rows) {
        // The content has to come first, since the page refers to it as 4 0 R and the row's
        // objects are counted from the one after it.
        std::vector<std::string> objects = {Stream("", row.content)};
        objects.insert(objects.end(), row.objects.begin(), row.objects.end());
        // The content is object 4, what the row adds from 5 on.
        std::unique_ptr<GODocument> document = Pages({"/Contents 4 0 R /Resources << " + row.resources + " >>"},
                                                     objects);
        // A new flattener for each row, so parameters set by one row don't carry over to the next.
        CQVFlattener flattener;
        // Must be a reference: Set then changes the flattener's own list, and the check below
        // reads that same list.
        KvelSys::ParameterList& list = flattener.GetParameters();
        for (const auto& parameter : row.parameters) list.Set(parameter.first, parameter.second);
        GSharedObject<GOPage> page = document->GetPage(0);
        // Stops the whole test, because the page is dereferenced next. The EXPECT after it lets
        // the remaining rows run, and row.what tells which one failed.
        ASSERT_TRUE(page) << row.what;
        EXPECT_EQ(PageNeedsFlattening(*page, list), row.needsFlattening) << row.what;
    }
}

// Marked content of optional content that does not print makes a page need
// flattening, when hidden content is to be removed ("rnpl").
TEST_F(QVFlattenCheckTest, HiddenOptionalContent) {
    struct OCRow {
        const char* what;
        // The /D entry of /OCProperties, written after /OCGs. The group it names has to be object
        // 6, the one that /oc1 also refers to.
        std::string configuration;
        bool removeHidden;
        bool needsFlattening;
    };
    // With /BaseState /OFF a group is hidden unless /ON lists it: /ON [6 0 R] shows the group and
    // gives false, while /ON [] leaves it hidden and gives true. The third row has a hidden group
    // too, but expects false because removal is off.
    const OCRow rows[] = {
        {"group shown", "/D << >>", true, false},
        {"group hidden", "/D << /OFF [6 0 R] >>", true, true},
        {"group hidden, hidden content kept", "/D << /OFF [6 0 R] >>", false, false},
        {"BaseState OFF, group in ON", "/D << /BaseState /OFF /ON [6 0 R] >>", true, false},
        {"BaseState OFF, group not in ON", "/D << /BaseState /OFF /ON [] >>", true, true},
    };
    for (const OCRow& row : rows) {
        // The empty dictionary is object 5, a filler that makes the group object 6. The marked
        // square is opaque, so only the group's visibility can make this page count.
        std::unique_ptr<GODocument> document =
            Pages({"/Contents 4 0 R /Resources << /Properties << /oc1 6 0 R >> >>"},
                  {Stream("", "/OC /oc1 BDC " + kSquare + " EMC"), "<< >>", "<< /Type /OCG /Name (L) >>"},
                  "/OCProperties << /OCGs [6 0 R] " + row.configuration + " >>");
        CQVFlattener flattener;
        // Set in both directions, so the rows don't depend on the default of this parameter.
        flattener.GetParameters().Set(kRemoveNonPrinting, row.removeHidden);
        GSharedObject<GOPage> page = document->GetPage(0);
        EXPECT_EQ(PageNeedsFlattening(*page, flattener.GetParameters()), row.needsFlattening) << row.what;
    }
}
