// The plates that colours, spaces, patterns and images ink, gathered by
// GOVGetColorPlates over small one-page files (qpdf accepts each). Hostile
// files end cleanly: a pattern that paints with itself, an Indexed space
// based on itself and a DeviceN space of 10,000 colorants.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GOColorPlates.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOContent.h"
#include "GOContextScope.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GPathName.h"
#include "GSharedObject.h"
#include "GOVFixtureSupport.h"
#include "GOVGetColorPlates.h"
#include "GOVWalkTestSupport.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "OvTestSupport.h"

using govfixture::Stream;
using govwalktest::kCatalog;
using govwalktest::Page;

namespace {

const char* const kSpaces =
    "/ColorSpace << /Sep [/Separation /Orange /DeviceCMYK << /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] "
    "/C1 [0 0.5 1 0] /N 1 >>] "
    "/DN [/DeviceN [/Gold /Black] /DeviceCMYK 5 0 R] "
    "/Idx [/Indexed /DeviceCMYK 1 <00000000FF000000>] /All [/Separation /All /DeviceGray << /FunctionType 2 "
    "/Domain [0 1] /C0 [1] /C1 [0] /N 1 >>] >>";

std::string Join(const GTable<GBuffer>& plates) {
    std::string out;
    for (int32_t i = 0; i < plates.Count(); ++i) out += (i ? " " : "") + GBufferToStdString(plates[i]);
    return out;
}

}  // namespace

class GOColorPlatesTest : public govfixture::FixtureTest {
protected:
    // The plates gathered from a one-page file with the resources and
    // content, more objects from 5 on.
    std::string Plates(const std::string& resources, const std::string& content,
                       const std::vector<std::string>& more = {}) {
        std::vector<std::string> bodies = {kCatalog, govfixture::kPagesObject, Page(resources, 4), Stream("", content)};
        bodies.insert(bodies.end(), more.begin(), more.end());
        const std::string path = fScratch.File("plates.pdf");
        govfixture::WriteFile(path, govfixture::PdfOfObjects(bodies));
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", path}), 0) << content;
        GODocument document(GPathName(path.c_str()));
        GSharedObject<GOPage> page = document.GetPage(0);
        GTable<GBuffer> plates;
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
    for (const Case& c : cases)
        EXPECT_EQ(Plates(kSpaces, c.content,
                         {Stream("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1 0 1]", "{pop pop 0 0 0 0}")}),
                  c.want)
            << c.content;
}

TEST_F(GOColorPlatesTest, AnImageInksOnlyThePlatesItsSamplesUse) {
    // Two CMYK pixels, neither with yellow.
    const std::string samples("\xff\x00\x00\x00\x00\x80\x00\xff", 8);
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

TEST_F(GOColorPlatesTest, AColouredPatternInksWhatItsCellPaints) {
    const std::string pattern =
        Stream("/Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 10] /XStep 10 /YStep 10 "
               "/Resources << >>",
               "0 1 0 0 k 0 0 5 5 re f");
    EXPECT_EQ(Plates("/Pattern << /P0 5 0 R >>", "/Pattern cs /P0 scn 0 0 100 100 re f", {pattern}), "Magenta");
}

TEST_F(GOColorPlatesTest, HostileSpacesEndCleanly) {
    // A pattern whose cell paints with itself is walked once.
    const std::string self =
        Stream("/Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 10] /XStep 10 /YStep 10 "
               "/Resources << /Pattern << /P0 5 0 R >> >>",
               "1 0 0 0 k 0 0 5 5 re f /Pattern cs /P0 scn 0 0 5 5 re f");
    EXPECT_EQ(Plates("/Pattern << /P0 5 0 R >>", "/Pattern cs /P0 scn 0 0 100 100 re f", {self}), "Cyan");
    // An Indexed space based on itself paints nothing.
    EXPECT_NO_THROW(Plates("/ColorSpace << /Idx 5 0 R >>", "/Idx cs 0 scn 0 0 10 10 re f",
                           {"[/Indexed 5 0 R 1 <0000>]"}));
    // A DeviceN space of 10,000 colorants, the last one inked.
    std::string names, tints;
    for (int i = 0; i < 10000; ++i) {
        names += "/S" + std::to_string(i) + " ";
        tints += i == 9999 ? "1 " : "0 ";
    }
    EXPECT_EQ(Plates("/ColorSpace << /DN 5 0 R >>", "/DN cs " + tints + "scn 0 0 10 10 re f",
                     {"[/DeviceN [" + names + "] /DeviceCMYK 6 0 R]",
                      "<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [0 0 0 1] /N 1 >>"}),
              "S9999");
}

// Used and all plates, idle plates and equal components of colours on one
// page; the document's four-colour DeviceN space, made once, and a copy of
// it with Yellow switched off.
TEST_F(GOColorPlatesTest, UsedAllAndIdlePlatesAndSwitchingOff) {
    const std::string content =
        "0.2 0 0 1 k 0 0 10 10 re f 1 0 0 rg 0 0 10 10 re f /DN cs 0 0.3 scn 0 0 10 10 re f "
        "/Idx cs 0 scn 0 0 10 10 re f 0.5 0.5 0.5 rg 0 0 10 10 re f 0.5 g 0 0 10 10 re f";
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
    ASSERT_EQ(page0->GetCount(), 6);
    for (int32_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        auto* element = dynamic_cast<GOPath*>(page0->GetAt(i));
        ASSERT_NE(element, nullptr);
        const GOColorSpec& color = element->GetFillColor();
        GTable<GBuffer> used, all, idle;
        GOColorPlates::OfColor(color, used, false);
        GOColorPlates::OfColor(color, all, true);
        GOColorPlates::IdleOfColor(color, idle);
        EXPECT_EQ(Join(used), cases[i].used);
        EXPECT_EQ(Join(all), cases[i].all);
        EXPECT_EQ(Join(idle), cases[i].idle);
        EXPECT_EQ(GOColorPlates::HasEqualComponents(color), cases[i].equal);
    }

    GOColorPlates plates;
    GOColorSpaceResource* process = plates.ProcessDeviceNSpace(document.GetGADoc());
    ASSERT_NE(process, nullptr);
    EXPECT_EQ(plates.ProcessDeviceNSpace(document.GetGADoc()), process);
    GTable<GBuffer> yellow;
    yellow.Append(GBuffer("Yellow"));
    GSharedObject<GOColorSpaceResource> off = GOColorPlates::SwitchOff(process, yellow);
    ASSERT_TRUE(off);
    GTable<GBuffer> names;
    GOColorPlates::OfColorSpace(off.Get(), names, true, true);
    EXPECT_EQ(Join(names), "Cyan Magenta None Black");
    names.RemoveAll();
    GOColorPlates::OfColorSpace(process, names, true, true);
    EXPECT_EQ(Join(names), "Cyan Magenta Yellow Black");
    EXPECT_FALSE(GOColorPlates::SwitchOff(GOColorPlates::DeviceCMYKSpace(), yellow));
}
