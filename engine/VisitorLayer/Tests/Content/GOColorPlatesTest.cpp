// The plates that colours, spaces, patterns and images ink, gathered by
// GOVGetColorPlates over small one-page files (qpdf accepts each). Hostile
// files end cleanly: a pattern that paints with itself, an Indexed space
// based on itself and a DeviceN space of 10,000 colorants. The conversions
// of the plates: objects and spaces into DeviceCMYK inside a
// colour-management level of their own, checked against transicc and
// Ghostscript's separations.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GADict.h"
#include "GAObject.h"
#include "GCColorManipulation.h"
#include "GOCMMOffConversions.h"
#include "GException.h"
#include "GName.h"
#include "GOColorConversion.h"
#include "GOColorPlates.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GOContent.h"
#include "GOContextScope.h"
#include "GODocument.h"
#include "GOForm.h"
#include "GOImageInterface.h"
#include "GOIndexedSpace.h"
#include "GOObjectFactory.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOShading.h"
#include "GOSpecialColorSpace.h"
#include "GOTintValue.h"
#include "GPathName.h"
#include "GSharedObject.h"
#include "GOVFixtureSupport.h"
#include "GOVGetColorPlates.h"
#include "GOVManagedColorTestSupport.h"
#include "GOVWalkTestSupport.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "OvTestSupport.h"

using govfixture::Stream;
using govwalktest::kCatalog;
using govwalktest::Page;

namespace {

// /DN names object 5 as its tint function, so a file built on these resources must give that
// function as its first extra object. The /Idx palette holds two CMYK entries of four bytes: index
// 0 is 00000000, no ink, and index 1 is FF000000, full cyan.
const char* const kSpaces =
    "/ColorSpace << /Sep [/Separation /Orange /DeviceCMYK << /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] "
    "/C1 [0 0.5 1 0] /N 1 >>] "
    "/DN [/DeviceN [/Gold /Black] /DeviceCMYK 5 0 R] "
    "/Idx [/Indexed /DeviceCMYK 1 <00000000FF000000>] /All [/Separation /All /DeviceGray << /FunctionType 2 "
    "/Domain [0 1] /C0 [1] /C1 [0] /N 1 >>] >>";

// Keeps the table's order, so the expected strings in the tests pin the order of the plates as
// well as their names. An empty table gives "", which is how a case says that nothing is inked.
std::string Join(const GTable<GBuffer>& plates) {
    std::string out;
    for (int32_t i = 0; i < plates.Count(); ++i) out += (i ? " " : "") + GBufferToStdString(plates[i]);
    return out;
}

}  // namespace

// Base for the gathering tests and, through GOColorPlatesConversionTest, for the conversion tests.
class GOColorPlatesTest : public govfixture::FixtureTest {
protected:
    // The plates gathered from a one-page file with the resources and
    // content, more objects from 5 on.
    std::string Plates(const std::string& resources, const std::string& content,
                       const std::vector<std::string>& more = {}) {
        // The position in this list is the object number, counted from 1: the content stream is
        // fourth, which is the 4 passed to Page, and more[0] becomes the object that resources
        // call 5 0 R. Putting another body in front of these four would break those references.
        std::vector<std::string> bodies = {kCatalog, govfixture::kPagesObject, Page(resources, 4), Stream("", content)};
        bodies.insert(bodies.end(), more.begin(), more.end());
        const std::string path = fScratch.File("plates.pdf");
        govfixture::WriteFile(path, govfixture::PdfOfObjects(bodies));
        // EXPECT rather than ASSERT, because this method returns a string and a fatal assertion
        // needs a void function. A malformed fixture is thus reported with its content, and the
        // gathering still runs.
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", path}), 0) << content;
        GODocument document(GPathName(path.c_str()));
        GSharedObject<GOPage> page = document.GetPage(0);
        GTable<GBuffer> plates;
        // The visitor is given the table and fills it during the walk, so plates is read after
        // Walk has returned.
        GOVGetColorPlates gather(plates);
        govwalktest::Walk(document, *page, gather);
        return Join(plates);
    }
};

TEST_F(GOColorPlatesTest, ColoursInkThePlatesOfTheirNonZeroComponents) {
    struct Case {
        const char* content;
        const char* want;
    } cases[] = {
        {"0 0 0 1 k 0 0 10 10 re f", "Black"},
        {"0.2 0 0 1 k 0 0 10 10 re f", "Cyan Black"},
        {"1 g 0 0 10 10 re f", ""},
        {"0.5 g 0 0 10 10 re f", "Black"},
        {"1 0 0 rg 0 0 10 10 re f", "Cyan Magenta Yellow Black"},
        {"/DN cs 0 0.3 scn 0 0 10 10 re f", "Black"},
        {"/Sep cs 0 scn 0 0 10 10 re f", ""},
        {"/Sep CS 0.5 SCN 0 0 10 10 re S", "Orange"},
        {"/Idx cs 1 scn 0 0 10 10 re f", "Cyan"},
        {"/Idx cs 0 scn 0 0 10 10 re f", ""},
        {"/All cs 1 scn 0 0 10 10 re f", "All"},
        // Only what paints: a path ended by n neither fills nor strokes.
        {"0 0 0 1 k 0 0 10 10 re n", ""},
        {"0 1 0 0 k 0 0 10 10 re f 0 0 1 0 K 0 0 10 10 re S", "Magenta Yellow"},
    };
    // Object 5, the DeviceN function, goes into each file, also for the cases that never select
    // /DN, because the shared resources refer to it.
    for (const Case& c : cases)
        EXPECT_EQ(Plates(kSpaces, c.content,
                         {Stream("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1 0 1]", "{pop pop 0 0 0 0}")}),
                  c.want)
            << c.content;
}

// Plates are decided by the samples and not by the image's colour space. The pixels here are FF 00
// 00 00 and 00 80 00 FF: cyan comes from the first, magenta and black from the second, and the
// third byte is zero in both.
TEST_F(GOColorPlatesTest, AnImageInksOnlyThePlatesItsSamplesUse) {
    // Two CMYK pixels, neither with yellow.
    const std::string samples("\xff\x00\x00\x00\x00\x80\x00\xff", 8);
    // The sample string is built with an explicit length of 8, since a plain C string would end at
    // its first zero byte.
    EXPECT_EQ(Plates("/XObject << /Im 5 0 R >>", "q 10 0 0 10 0 0 cm /Im Do Q",
                     {Stream("/Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceCMYK "
                             "/BitsPerComponent 8",
                             samples)}),
              "Cyan Magenta Black");
    // A white gray image inks nothing; a 1-bit one with one black sample inks black.
    EXPECT_EQ(Plates("/XObject << /Im 5 0 R >>", "/Im Do",
                     {Stream("/Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceGray "
                             "/BitsPerComponent 8",
                             std::string("\xff\xff", 2))}),
              "");
    // Nine one-bit samples take two bytes a row, the last seven bits being padding. Row one, FF
    // 80, is nine white samples. In row two, FF 00, the ninth sample is the first bit of the
    // second byte and is 0, so a scan that stopped after one row, or after one byte of a row,
    // would miss the black.
    EXPECT_EQ(Plates("/XObject << /Im 5 0 R >>", "/Im Do",
                     {Stream("/Type /XObject /Subtype /Image /Width 9 /Height 2 /ColorSpace /DeviceGray "
                             "/BitsPerComponent 1",
                             std::string("\xff\x80\xff\x00", 4))}),
              "Black");
    // A stencil mask inks the plates of its colour.
    EXPECT_EQ(Plates("/XObject << /Im 5 0 R >>", "0 0 1 0 k /Im Do",
                     {Stream("/Type /XObject /Subtype /Image /Width 8 /Height 1 /ImageMask true", std::string("\x00", 1))}),
              "Yellow");
}

// PaintType 1 means that the cell sets its own colours. The scn operand is just the pattern's
// name, so the magenta can only be found by going into the cell's content.
TEST_F(GOColorPlatesTest, AColouredPatternInksWhatItsCellPaints) {
    const std::string pattern =
        Stream("/Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 10] /XStep 10 /YStep 10 "
               "/Resources << >>",
               "0 1 0 0 k 0 0 5 5 re f");
    // The pattern body is object 5, which /P0 in the page's resources refers to.
    EXPECT_EQ(Plates("/Pattern << /P0 5 0 R >>", "/Pattern cs /P0 scn 0 0 100 100 re f", {pattern}), "Magenta");
}

// PaintType 2 means that the cell sets no colour: its content is a bare rectangle and fill. The
// ink comes from the operands that stand before the pattern name in scn or SCN, read in the base
// space of the Pattern space.
TEST_F(GOColorPlatesTest, AnUncolouredPatternInksThePlatesOfItsBaseColour) {
    const std::string pattern =
        Stream("/Type /Pattern /PatternType 1 /PaintType 2 /TilingType 1 /BBox [0 0 10 10] /XStep 10 /YStep 10 "
               "/Resources << >>",
               "0 0 5 5 re f");
    // /PC has a process base and takes four operands before the name; /PS has a spot base and
    // takes one. For /PS the plate is the spot's own name, Orange, and not the magenta and yellow
    // of its alternate.
    const std::string resources =
        "/Pattern << /P0 5 0 R >> /ColorSpace << /PC [/Pattern /DeviceCMYK] /PS [/Pattern [/Separation /Orange "
        "/DeviceCMYK << /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [0 0.5 1 0] /N 1 >>]] >>";
    // A zero tint inks nothing even though a pattern is painted, which is the last case; the
    // stroking case shows that SCN is followed in the same way as scn.
    struct Case {
        const char* content;
        const char* want;
    } cases[] = {
        {"/PC cs 0 1 0 0 /P0 scn 0 0 100 100 re f", "Magenta"},
        {"/PC CS 0 0 0.5 1 /P0 SCN 0 0 100 100 re S", "Yellow Black"},
        {"/PS cs 0.5 /P0 scn 0 0 100 100 re f", "Orange"},
        {"/PS cs 0 /P0 scn 0 0 100 100 re f", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Plates(resources, c.content, {pattern}), c.want) << c.content;
}

// Three inputs that a plain recursive or fixed-size gatherer could not finish: two cycles, through
// a pattern's resources and through a base space, and one very long colorant list.
TEST_F(GOColorPlatesTest, HostileSpacesEndCleanly) {
    // A pattern whose cell paints with itself is walked once.
    const std::string self =
        Stream("/Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 10] /XStep 10 /YStep 10 "
               "/Resources << /Pattern << /P0 5 0 R >> >>",
               "1 0 0 0 k 0 0 5 5 re f /Pattern cs /P0 scn 0 0 5 5 re f");
    // Object 5 lists itself as /P0 in its own resources. The cyan painted before the cell reaches
    // itself must still be reported, so stopping the cycle may not discard what was already
    // gathered.
    EXPECT_EQ(Plates("/Pattern << /P0 5 0 R >>", "/Pattern cs /P0 scn 0 0 100 100 re f", {self}), "Cyan");
    // An Indexed space based on itself paints nothing.
    EXPECT_NO_THROW(Plates("/ColorSpace << /Idx 5 0 R >>", "/Idx cs 0 scn 0 0 10 10 re f",
                           {"[/Indexed 5 0 R 1 <0000>]"}));
    // A DeviceN space of 10,000 colorants, the last one inked.
    std::string names, tints;
    // Names and tints are built in step, one operand for each colorant. Tints are matched to names
    // by position, so the single 1 in the last place has to come out as S9999.
    for (int i = 0; i < 10000; ++i) {
        names += "/S" + std::to_string(i) + " ";
        tints += i == 9999 ? "1 " : "0 ";
    }
    // The space is object 5 and its function object 6, in the order of the list below.
    EXPECT_EQ(Plates("/ColorSpace << /DN 5 0 R >>", "/DN cs " + tints + "scn 0 0 10 10 re f",
                     {"[/DeviceN [" + names + "] /DeviceCMYK 6 0 R]",
                      "<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [0 0 0 1] /N 1 >>"}),
              "S9999");
}

// Used and all plates, idle plates and equal components of colours on one
// page; the document's four-colour DeviceN space, made once, and a copy of
// it with Yellow switched off.
TEST_F(GOColorPlatesTest, UsedAllAndIdlePlatesAndSwitchingOff) {
    // Six fills, and the order matters: the n-th one is compared with the n-th row of cases
    // further down.
    const std::string content =
        "0.2 0 0 1 k 0 0 10 10 re f 1 0 0 rg 0 0 10 10 re f /DN cs 0 0.3 scn 0 0 10 10 re f "
        "/Idx cs 0 scn 0 0 10 10 re f 0.5 0.5 0.5 rg 0 0 10 10 re f 0.5 g 0 0 10 10 re f";
    // The same object layout as in Plates, built by hand because this test needs the page's
    // objects themselves and not just the names gathered from them.
    std::vector<std::string> bodies = {kCatalog, govfixture::kPagesObject, Page(kSpaces, 4), Stream("", content),
                                       Stream("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1 0 1]",
                                              "{pop pop 0 0 0 0}")};
    const std::string path = fScratch.File("modes.pdf");
    govfixture::WriteFile(path, govfixture::PdfOfObjects(bodies));
    GODocument document(GPathName(path.c_str()));
    GOContextScope scope(&document);
    GSharedObject<GOPage> page = document.GetPage(0);
    GOContent* page0 = page->GetContent();
    ASSERT_NE(page0, nullptr);
    // In each row idle is what remains of all once used is taken away. For "/DN cs 0 0.3 scn" that
    // is Gold Black less Black, so Gold. Index 0 of /Idx looks up 00000000: nothing is used, the
    // four plates of the base are idle, and the components are equal because they are all zero. A
    // gray has one component, which counts as equal.
    struct Case {
        const char* used;
        const char* all;
        const char* idle;
        bool equal;
    } cases[] = {
        {"Cyan Black", "Cyan Magenta Yellow Black", "Magenta Yellow", false},
        {"Cyan Magenta Yellow Black", "Cyan Magenta Yellow Black", "", false},
        {"Black", "Gold Black", "Gold", false},
        {"", "Cyan Magenta Yellow Black", "Cyan Magenta Yellow Black", true},
        {"Cyan Magenta Yellow Black", "Cyan Magenta Yellow Black", "", true},
        {"Black", "Black", "", true},
    };
    // Fatal, because the loop below uses the position both for the page's objects and for the rows
    // of cases.
    ASSERT_EQ(page0->GetCount(), 6);
    for (int32_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        auto* element = dynamic_cast<GOPath*>(page0->GetAt(i));
        ASSERT_NE(element, nullptr);
        const GOColorSpec& color = element->GetFillColor();
        GTable<GBuffer> used, all, idle;
        // The last argument picks the mode: false gives the plates with a non-zero component, true
        // those the colour space could ink.
        GOColorPlates::OfColor(color, used, false);
        GOColorPlates::OfColor(color, all, true);
        GOColorPlates::IdleOfColor(color, idle);
        EXPECT_EQ(Join(used), cases[i].used);
        EXPECT_EQ(Join(all), cases[i].all);
        EXPECT_EQ(Join(idle), cases[i].idle);
        EXPECT_EQ(GOColorPlates::HasEqualComponents(color), cases[i].equal);
    }

    GOColorPlates plates;
    // The second call below must return the same pointer, so the space is kept between calls for
    // the document and not built again.
    GOColorSpaceResource* process = plates.ProcessDeviceNSpace(document.GetGADoc());
    ASSERT_NE(process, nullptr);
    EXPECT_EQ(plates.ProcessDeviceNSpace(document.GetGADoc()), process);
    GTable<GBuffer> yellow;
    yellow.Append(GBuffer("Yellow"));
    // The copy puts None in Yellow's place instead of dropping the entry. There are still four
    // colorants, so the tints after it keep their positions and Black stays the fourth.
    GSharedObject<GOColorSpaceResource> off = GOColorPlates::SwitchOff(process, yellow);
    ASSERT_TRUE(off);
    GTable<GBuffer> names;
    GOColorPlates::OfColorSpace(off.Get(), names, true, true);
    EXPECT_EQ(Join(names), "Cyan Magenta None Black");
    names.RemoveAll();
    // The source space still lists Yellow: switching off works on a copy, which matters because
    // the cached space is handed out again by ProcessDeviceNSpace.
    GOColorPlates::OfColorSpace(process, names, true, true);
    EXPECT_EQ(Join(names), "Cyan Magenta Yellow Black");
    // DeviceCMYK has no colorant list in which a name could be replaced, so the result is empty
    // even though it does ink yellow.
    EXPECT_FALSE(GOColorPlates::SwitchOff(GOColorPlates::DeviceCMYKSpace(), yellow));
}

namespace {

// A spot colour over RGB, an Indexed RGB palette of red and white, an
// Indexed palette over the spot, an uncoloured pattern over RGB, and a
// DeviceN space of forty colorants.
std::string ConversionSpaces() {
    std::string many;
    // The count of 40 has to agree with ConversionFunction, which declares one domain pair and one
    // pop for each colorant.
    for (int i = 0; i < 40; ++i) many += " /Ink" + std::to_string(i);
    // Objects 5 and 6 are the DeviceN function and the image, as OpenConversion orders them. The
    // /Idx palette has three bytes an entry: FF0000 is red and FFFFFF white. The /SIdx palette has
    // one tint byte an entry: 00 is no spot ink and FF the full tint.
    return "/ColorSpace << /Sep [/Separation /Orange /DeviceRGB << /FunctionType 2 /Domain [0 1] /C0 [1 1 1] "
           "/C1 [1 0.5 0] /N 1 >>] /Idx [/Indexed /DeviceRGB 1 <FF0000FFFFFF>] "
           "/SIdx [/Indexed [/Separation /Orange /DeviceRGB << /FunctionType 2 /Domain [0 1] /C0 [1 1 1] "
           "/C1 [1 0.5 0] /N 1 >>] 1 <00FF>] /UP [/Pattern /DeviceRGB] "
           "/Many [/DeviceN [" + many + "] /DeviceRGB 5 0 R] >> /XObject << /Im 6 0 R >>";
}

// Gives five page objects in a fixed order that the tests index: the red fill, the blue stroke,
// the CMYK fill, the spot fill, and the image inside its q/Q pair.
const char* const kConversionContent =
    "1 0 0 rg 0 0 10 10 re f 0 0 1 RG 0 0 10 10 re S 0.2 0 0 1 k 0 0 10 10 re f "
    "/Sep cs 1 scn 0 0 10 10 re f q 10 0 0 10 0 0 cm /Im Do Q";

// A PostScript calculator function of 40 inputs. It must clear its whole stack before pushing its
// three results, as Range declares three outputs.
std::string ConversionFunction() {
    std::string pops;
    for (int i = 0; i < 40; ++i) pops += "pop ";
    return Stream("/FunctionType 4 /Domain [" + [] {
        std::string d;
        // One "0 1" pair for each input, so Domain ends with 80 numbers.
        for (int i = 0; i < 40; ++i) d += "0 1 ";
        return d;
    }() + "] /Range [0 1 0 1 0 1]", "{" + pops + "0 0 0}");
}

// Red and white RGB pixels.
std::string ConversionImage() {
    // Six bytes with an explicit length: the second byte is zero, and a length taken from the C
    // string would leave one.
    return Stream("/Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceRGB /BitsPerComponent 8",
                  std::string("\xff\x00\x00\xff\xff\xff", 6));
}

// A colour without a value gives an empty vector, so callers assert the size before they index it.
std::vector<double> Components(const GOColorSpec& color) {
    GTable<double> values;
    if (color.GetValue()) color.GetValue()->AppendComponents(values);
    return std::vector<double>(values.Data(), values.Data() + values.Count());
}

}  // namespace

// Adds a document that stays open to the gathering fixture, since conversion changes page objects
// in place and the tests look at them afterwards.
class GOColorPlatesConversionTest : public GOColorPlatesTest {
protected:
    // The list order gives the numbers used in ConversionSpaces: the function is object 5 and the
    // image object 6.
    std::unique_ptr<GODocument> OpenConversion(const std::string& name) {
        return Open(name, {kCatalog, govfixture::kPagesObject, Page(ConversionSpaces(), 4),
                           Stream("", kConversionContent), ConversionFunction(), ConversionImage()});
    }
    // The named colour space of the page's resources.
    static GOColorSpaceResource* Space(GODocument& document, const char* name) {
        // Goes through the page's dictionaries and not its content, so a space can be fetched that
        // nothing on the page paints with, such as /Many.
        GSharedObject<GOPage> page = document.GetPage(0);
        GADict resources, spaces;
        page->GetDict().GetDict(resources, GName("Resources"));
        resources.GetDict(spaces, GName("ColorSpace"));
        GAObject object;
        spaces.Get(object, GName(name));
        return GOObjectFactory::GetInstance()->CreateColorSpace(object, true);
    }
};

// Objects converted into DeviceCMYK under the settings in force (here
// colour management off, so the device formulas): the RGB fill and stroke
// and the RGB image ink magenta and yellow where they were red, a CMYK
// colour stays, a spot colour becomes process. The level is closed again
// and its option is off afterwards.
TEST_F(GOColorPlatesConversionTest, ObjectsConvertIntoTheTargetInALevelOfTheirOwn) {
    // The device formulas give c = 1 - r, m = 1 - g, y = 1 - b, less the black they share. Red is
    // 0 1 1 0 and blue 1 1 0 0, with no black. The full spot tint has the alternate 1 0.5 0 and so
    // becomes 0 0.5 1 0.
    std::unique_ptr<GODocument> document = OpenConversion("objects.pdf");
    GOContextScope scope(document.get());
    GCColorManipulation& context = GCColorManipulation::Instance();
    const GOCMMOffLevel deviceFormulas;
    // Read after deviceFormulas is in place, so that the baseline includes whatever it opened and
    // the later comparisons see just what a conversion leaves behind.
    const int32_t levels = context.GetLevelCount();
    GSharedObject<GOPage> page = document->GetPage(0);
    GOContent* content = page->GetContent();
    ASSERT_EQ(content->GetCount(), 5);
    GOColorSpaceResource* cmyk = GOColorPlates::DeviceCMYKSpace();
    // The third object is already in the target space, so converting it returns false and its
    // plates stay Cyan Black.
    struct Case {
        bool converted;
        const char* fill;
        const char* stroke;
    } cases[] = {
        {true, "Magenta Yellow", ""},
        {true, "", "Cyan Magenta"},
        {false, "Cyan Black", ""},
        {true, "Magenta Yellow", ""},
    };
    for (int32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        auto* path = dynamic_cast<GOPath*>(content->GetAt(i));
        ASSERT_NE(path, nullptr);
        EXPECT_EQ(GOColorPlates::ConvertObject(cmyk, path), cases[i].converted);
        // Checked after each object, converted or not, so that a level left open is reported at
        // the object that caused it.
        EXPECT_EQ(context.GetLevelCount(), levels);
        EXPECT_EQ(context.GetFlags(2), 0);
        const GOColorSpec& fill = path->GetFillColor();
        const GOColorSpec& stroke = path->GetStrokeColor();
        GTable<GBuffer> fillPlates, strokePlates;
        // The side that is not painted is not asked for its plates. Its table stays empty and
        // matches the "" in the row.
        if (path->IsFilled()) {
            EXPECT_EQ(fill.GetColorSpace()->GetColorSpaceType(), GOColorSpaceResource::kDeviceCMYK);
            GOColorPlates::OfColor(fill, fillPlates, false);
        }
        if (path->IsStroked()) {
            EXPECT_EQ(stroke.GetColorSpace()->GetColorSpaceType(), GOColorSpaceResource::kDeviceCMYK);
            GOColorPlates::OfColor(stroke, strokePlates, false);
        }
        EXPECT_EQ(Join(fillPlates), cases[i].fill);
        EXPECT_EQ(Join(strokePlates), cases[i].stroke);
    }
    // The spot colour's alternate values, in CMYK.
    const std::vector<double> spot = Components(static_cast<GOPath*>(content->GetAt(3))->GetFillColor());
    // Fatal, as four components are indexed below. The tolerance of 1/255 is one step of an
    // eight-bit value.
    ASSERT_EQ(spot.size(), 4u);
    const double want[4] = {0, 0.5, 1, 0};
    for (int32_t i = 0; i < 4; ++i) EXPECT_NEAR(spot[i], want[i], 1.0 / 255) << i;

    // The image (inside the q/Q group): its samples ink only where red.
    ASSERT_TRUE(GOColorPlates::ConvertObject(cmyk, content->GetAt(4)));
    // Converting the group must reach the image inside it. The search takes the first image in the
    // group and falls back to the object itself, so the test does not depend on whether q/Q is
    // kept as a group of its own.
    auto* group = dynamic_cast<GOContent*>(content->GetAt(4));
    GOImageInterface* image = nullptr;
    for (int32_t i = 0; group && i < group->GetCount() && !image; ++i)
        image = dynamic_cast<GOImageInterface*>(group->GetAt(i));
    if (!image) image = dynamic_cast<GOImageInterface*>(content->GetAt(4));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetColorSpace()->GetColorSpaceType(), GOColorSpaceResource::kDeviceCMYK);
    GTable<GBuffer> imagePlates;
    // The red pixel becomes 0 1 1 0 and the white one 0 0 0 0, so the samples together use magenta
    // and yellow. Cyan and black are channels of the new space that no sample uses.
    GOColorPlates::OfImage(image, imagePlates, false);
    EXPECT_EQ(Join(imagePlates), "Magenta Yellow");
    EXPECT_EQ(context.GetLevelCount(), levels);
    // Nothing to convert, nothing changed.
    EXPECT_FALSE(GOColorPlates::ConvertObject(cmyk, nullptr));
    // The object is a valid one that has already been converted; a null target is turned down with
    // false, as a null object is.
    EXPECT_FALSE(GOColorPlates::ConvertObject(nullptr, content->GetAt(0)));
}

// With colour management on in the level below, the plate conversion
// keeps those settings: the RGB fill gets the values transicc gives for the
// same two profiles.
TEST_F(GOColorPlatesConversionTest, TheSettingsInForceHoldInsideTheLevel) {
    // The expected values come from an outside tool and installed profiles, so the test is skipped
    // where these are missing.
    if (!govmanaged::HaveRGBToCMYK()) GTEST_SKIP() << "needs transicc and the Ghostscript profiles";
    std::unique_ptr<GODocument> document = OpenConversion("managed.pdf");
    GOContextScope scope(document.get());
    // Opened before the settings are changed, so that the managed settings belong to this level
    // and do not reach the tests that run later.
    GCColorManipulation::Level outer;
    govmanaged::ManageRGBToCMYK();
    GSharedObject<GOPage> page = document->GetPage(0);
    auto* path = dynamic_cast<GOPath*>(page->GetContent()->GetAt(0));
    ASSERT_NE(path, nullptr);
    ASSERT_TRUE(GOColorPlates::ConvertObject(GOColorPlates::DeviceCMYKSpace(), path));

    // The red is passed as 255 0 0, the same colour as the fill 1 0 0 rg. The tool's CMYK values
    // are percentages, so they are divided by 100 before they are compared with components from 0
    // to 1.
    const std::vector<double> expected =
        ovtest::TransiccValues(govmanaged::kRGBProfile, govmanaged::kCMYKProfile, "255 0 0", fScratch.File("red.txt"));
    ASSERT_EQ(expected.size(), 4u);
    const std::vector<double> converted = Components(path->GetFillColor());
    ASSERT_EQ(converted.size(), 4u);
    for (int32_t i = 0; i < 4; ++i) EXPECT_NEAR(converted[i], expected[i] / 100.0, 1.0 / 255) << i;
}

// Spaces converted into DeviceCMYK keep their values: the Indexed palette
// is converted entry by entry, the spot colour keeps its colorant over a
// CMYK alternate, an Indexed space over it is rebuilt over the converted
// spot. Spaces whose values are the colour, spaces in the target and spot
// targets give none. A transform too large to sample raises its error and
// leaves no level behind.
TEST_F(GOColorPlatesConversionTest, SpacesConvertSoThatTheirValuesStay) {
    // Converting a space without the colours that use it is correct when the operands keep their
    // meaning: a palette index or a spot tint still selects the same colour once the table or the
    // alternate behind it has been converted.
    std::unique_ptr<GODocument> document = OpenConversion("spaces.pdf");
    GOContextScope scope(document.get());
    GCColorManipulation& context = GCColorManipulation::Instance();
    const GOCMMOffLevel deviceFormulas;
    const int32_t levels = context.GetLevelCount();
    GOColorSpaceResource* cmyk = GOColorPlates::DeviceCMYKSpace();
    GOObjectFactory* factory = GOObjectFactory::GetInstance();

    GSharedObject<GOColorSpaceResource> indexed = GOColorPlates::ConvertColorSpace(cmyk, Space(*document, "Idx"));
    ASSERT_TRUE(indexed);
    auto* palette = dynamic_cast<GOIndexedSpace*>(indexed.Get());
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->GetBaseSpace()->GetColorSpaceType(), GOColorSpaceResource::kDeviceCMYK);
    // Hival is the highest index, so 1 means two entries, as in the source palette.
    ASSERT_EQ(palette->GetHival(), 1);
    const char* entries[2] = {"Magenta Yellow", ""};
    for (int32_t i = 0; i < 2; ++i) {
        GTable<GBuffer> plates;
        // The entry is cloned because the colour gets a value of its own, while the palette keeps
        // the one it holds. Entry 0, red, becomes magenta and yellow; entry 1, white, becomes no
        // ink.
        GOColorPlates::OfColor(GOColorSpec(cmyk, palette->GetColorForIndex(i)->Clone()), plates, false);
        EXPECT_EQ(Join(plates), entries[i]) << i;
    }

    GSharedObject<GOColorSpaceResource> spot = GOColorPlates::ConvertColorSpace(cmyk, Space(*document, "Sep"));
    ASSERT_TRUE(spot);
    auto* separation = dynamic_cast<GOSpecialColorSpace*>(spot.Get());
    ASSERT_NE(separation, nullptr);
    EXPECT_EQ(separation->GetAlternateSpace()->GetColorSpaceType(), GOColorSpaceResource::kDeviceCMYK);
    GTable<GBuffer> names;
    // The colorant must still be Orange. Had the spot been turned into process colour, the tints
    // in the content would no longer fit the space.
    GOColorPlates::OfColorSpace(spot.Get(), names, true, true);
    EXPECT_EQ(Join(names), "Orange");
    // The full tint paints the old alternate's colour in CMYK.
    GOConversionResult solid = ConvertColor(GOColorSpec(spot.Get(), new GOTintValue(1.0)), cmyk,
                                            ElementConversionSettings(nullptr, 1, 1));
    // The spot's new function is tested by its result: tint 1 gave 1 0.5 0 in RGB, which is 0 0.5
    // 1 0 in CMYK.
    ASSERT_FALSE(solid.IsEmpty());
    const std::vector<double> inks = Components(*solid.color);
    ASSERT_EQ(inks.size(), 4u);
    const double want[4] = {0, 0.5, 1, 0};
    for (int32_t i = 0; i < 4; ++i) EXPECT_NEAR(inks[i], want[i], 1.0 / 255) << i;

    GSharedObject<GOColorSpaceResource> spotPalette = GOColorPlates::ConvertColorSpace(cmyk, Space(*document, "SIdx"));
    ASSERT_TRUE(spotPalette);
    GOColorSpaceResource* base = spotPalette->GetBaseSpace();
    ASSERT_NE(base, nullptr);
    // The palette holds spot tints, so its base has to remain a Separation; with DeviceCMYK as the
    // base, each one-byte entry would be too short. This check also guards the static_cast below.
    ASSERT_EQ(base->GetColorSpaceType(), GOColorSpaceResource::kSeparation);
    EXPECT_EQ(static_cast<GOSpecialColorSpace*>(base)->GetAlternateSpace()->GetColorSpaceType(),
              GOColorSpaceResource::kDeviceCMYK);

    // For device RGB the operands are the colour itself: 1 0 0 means nothing in a space of four
    // components, so the space cannot be exchanged alone. The same holds for the operands given
    // with the pattern space /UP.
    EXPECT_FALSE(GOColorPlates::ConvertColorSpace(cmyk, factory->GetDeviceRGBSpace()));
    EXPECT_FALSE(GOColorPlates::ConvertColorSpace(cmyk, cmyk));
    EXPECT_FALSE(GOColorPlates::ConvertColorSpace(cmyk, Space(*document, "UP")));
    EXPECT_FALSE(GOColorPlates::ConvertColorSpace(spot.Get(), Space(*document, "Idx")));
    EXPECT_FALSE(GOColorPlates::ConvertColorSpace(cmyk, nullptr));
    EXPECT_EQ(context.GetLevelCount(), levels);

    // Written as try and catch because the error's number is checked too. Sampling a function of
    // forty inputs at just two points each would need 2 to the power of 40 entries, so the
    // conversion has to refuse instead of allocating.
    try {
        GOColorPlates::ConvertColorSpace(cmyk, Space(*document, "Many"));
        ADD_FAILURE() << "a forty-colorant transform was sampled";
    } catch (const GException& error) {
        EXPECT_EQ(error.GetID(), 1121016);
    }
    // The exception passes through the conversion's own level, so this shows that the level is
    // closed while the stack unwinds and not just on a normal return.
    EXPECT_EQ(context.GetLevelCount(), levels);
    EXPECT_EQ(context.GetFlags(2), 0);
}

// The page converted into DeviceCMYK and saved: Ghostscript's separations
// of the saved file are the four process plates alone, where the file
// before had the spot plate too.
TEST_F(GOColorPlatesConversionTest, AConvertedPageSeparatesIntoTheProcessPlates) {
    if (!ovtest::HaveTool("gs")) GTEST_SKIP() << "gs missing";
    // There is no DeviceN function in this file, so the image is object 5 here and not 6.
    std::unique_ptr<GODocument> document =
        Open("separate.pdf", {kCatalog, govfixture::kPagesObject,
                              Page("/ColorSpace << /Sep [/Separation /Orange /DeviceRGB << /FunctionType 2 /Domain "
                                   "[0 1] /C0 [1 1 1] /C1 [1 0.5 0] /N 1 >>] >> /XObject << /Im 5 0 R >>",
                                   4),
                              Stream("", "1 0 0 rg 0 0 10 10 re f /Sep cs 1 scn 10 10 10 10 re f "
                                         "q 10 0 0 10 20 20 cm /Im Do Q"),
                              ConversionImage()});
    const std::set<std::string> before = ovtest::SeparationPlates(fScratch.File("separate.pdf"), fScratch.File("before"));
    // Shows that the spot plate exists before the conversion; otherwise its absence afterwards
    // would prove nothing.
    EXPECT_TRUE(before.count("Orange"));
    {
        GOContextScope scope(document.get());
        const GOCMMOffLevel deviceFormulas;
        GSharedObject<GOPage> page = document->GetPage(0);
        // The page's whole content is passed as one object, so the fills and the image are
        // converted by a single call.
        EXPECT_TRUE(GOColorPlates::ConvertObject(GOColorPlates::DeviceCMYKSpace(), page->GetContent()));
        // The conversion changed the objects in memory. They are written back into the page before
        // Save, or the saved file would still hold the old operators.
        page->WriteContent(true);
    }
    const std::string saved = Save(*document, "separate-cmyk.pdf");
    ASSERT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
    const std::set<std::string> after = ovtest::SeparationPlates(saved, fScratch.File("after"));
    // Compared as a whole set, so a spot plate left over from any of the three painted objects
    // fails the test.
    EXPECT_EQ(after, (std::set<std::string>{"Black", "Cyan", "Magenta", "Yellow"}));
}

// A form converts what its content paints; a shading painted with sh gets
// a converted copy of its shading.
TEST_F(GOColorPlatesConversionTest, FormsAndShadingsConvertWhatTheyPaint) {
    // Both objects paint the RGB green 0 1 0, which the device formulas turn into 1 0 1 0. The
    // shading has the same colour at both ends, so no other ink can come from values in between.
    std::unique_ptr<GODocument> document = Open(
        "forms.pdf",
        {kCatalog, govfixture::kPagesObject,
         Page("/XObject << /Fm 5 0 R >> /Shading << /Sh << /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 10 0] "
              "/Function << /FunctionType 2 /Domain [0 1] /C0 [0 1 0] /C1 [0 1 0] /N 1 >> >> >>",
              4),
         Stream("", "/Fm Do /Sh sh"),
         Stream("/Type /XObject /Subtype /Form /BBox [0 0 10 10]", "0 1 0 rg 0 0 5 5 re f")});
    GOContextScope scope(document.get());
    const GOCMMOffLevel deviceFormulas;
    GSharedObject<GOPage> page = document->GetPage(0);
    GOContent* content = page->GetContent();
    ASSERT_EQ(content->GetCount(), 2);
    GOColorSpaceResource* cmyk = GOColorPlates::DeviceCMYKSpace();

    auto* form = dynamic_cast<GOForm*>(content->GetAt(0));
    ASSERT_NE(form, nullptr);
    // A form has no colour of its own; true is returned because something in its content was
    // converted.
    ASSERT_TRUE(GOColorPlates::ConvertObject(cmyk, form));
    auto* inside = dynamic_cast<GOPath*>(form->GetContent()->GetAt(0));
    ASSERT_NE(inside, nullptr);
    GTable<GBuffer> plates;
    GOColorPlates::OfColor(inside->GetFillColor(), plates, false);
    EXPECT_EQ(Join(plates), "Cyan Yellow");

    auto* shading = dynamic_cast<GOShading*>(content->GetAt(1));
    ASSERT_NE(shading, nullptr);
    ASSERT_TRUE(GOColorPlates::ConvertObject(cmyk, shading));
    // The shading object reports the space of the shading it now holds, so this shows that the
    // converted copy has been put in place.
    EXPECT_EQ(shading->GetColorSpace()->GetColorSpaceType(), GOColorSpaceResource::kDeviceCMYK);
    plates.RemoveAll();
    // The same two plates as for the form, but in the order in which the shading yields them. Join
    // keeps that order, so the string differs from "Cyan Yellow".
    GOColorPlates::OfShadingObject(shading, plates, false);
    EXPECT_EQ(Join(plates), "Yellow Cyan");
}
