// Pages with images, soft masks and Type 3 text rendered by the blender
// against Ghostscript.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BlenderTestSupport.h"
#include "OvTestSupport.h"

using blendtest::BlendFixture;
using blendtest::Stream;

namespace {

// 4 × 3 RGB samples: a row of primaries, a row of greys, a row of mixes.
const std::string kRgb4x3 =
    "FF0000 00FF00 0000FF FFFF00 "
    "000000 404040 A0A0A0 FFFFFF "
    "FF8000 8000FF 00FF80 FF0080>";
// Holds bare dictionary entries, so that fixtures can append /SMask or /Mask to them. Width,
// height and depth must match the sample strings: 4 × 3 samples of three bytes are the 36 bytes of
// kRgb4x3. Placed at 160 × 120 points, each sample covers 40 × 40 points, with the row of
// primaries on top.
const std::string kRgbImage = "/Type /XObject /Subtype /Image /Width 4 /Height 3 /ColorSpace /DeviceRGB "
                              "/BitsPerComponent 8 /Filter /ASCIIHexDecode";
// A gray ramp of 4 × 3 samples.
const std::string kGray4x3 = "00 55 AA FF 20 60 A0 E0 FF C0 80 40>";
// Codes 65 to 68 select the procedures, so A is /sq, B /tri, C /blue and D /bits, in objects 8 to
// 11 that the fixture has to supply. The matrix maps 1000 glyph units to one text unit: at size
// 100 a width of 600 advances 60 points, while the 800 unit square of A is 80 points wide.
// Neighbouring glyphs therefore overlap, here by 20 points after an A.
const std::string kType3 =
    "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 0.001 0 0] "
    "/CharProcs << /sq 8 0 R /tri 9 0 R /blue 10 0 R /bits 11 0 R >> /Encoding << /Type /Encoding /Differences "
    "[65 /sq /tri /blue /bits] >> /FirstChar 65 /LastChar 68 /Widths [600 600 600 600] /Resources << >> >>";

// Builds each fixture from a name, the page content, the resources and the extra objects keyed by
// object number. The resources refer to these objects by number, as in 6 0 R, so a key and its
// references must change together. The pattern fixture alone sets a further value: its cells of 20
// points are 20 × 150 / 72 = 41.67 pixels wide at 150 dpi.
std::vector<BlendFixture> MaskedFixtures() {
    // A fixture that uses these resources must supply object 6 as the image, or as the stencil for
    // the image masks.
    const std::string image = "/XObject << /Im1 6 0 R >>";
    // The page's font /F1 (object 5) is the Type 3 font.
    const std::map<int, std::string> glyphs = {
        {5, kType3},
        {8, Stream("", "1000 0 0 0 1000 1000 d1 0 0 800 800 re f")},
        {9, Stream("", "600 0 d0 0 0 1 rg 0 0 m 1000 0 l 500 1000 l h f")},
        {10, Stream("", "1000 0 0 0 1000 1000 d1 0 0 1 rg 100 100 600 600 re f")},
        {11, Stream("", "1000 0 0 0 1000 1000 d1 q 800 0 0 800 0 0 cm BI /W 8 /H 4 /IM true /BPC 1 /F /AHx ID\n"
                        "0F 33 55 F0>\nEI Q")}};
    // Also bare entries, extended with /Resources or /Matrix where needed. The box covers the
    // whole page of 216 points, so it cuts nothing off; fixtures that need a smaller box or a
    // group colour space spell out their own dictionary. It serves as a mask's group and, in
    // smask-group-form, also as the painted form.
    const std::string group = "/Type /XObject /Subtype /Form /BBox [0 0 216 216] /Group << /S /Transparency >>";
    // The mask fixtures depend on the matrix in force when gs runs. In smask-form it is moved by
    // (10, 20), so the mask's square lies at x 40 to 140, y 50 to 150; the form's own /Matrix then
    // shifts only the paint, to start at (25, 25). In smask-moved, Q drops the first mask, so
    // green fills the page, and the second lets blue through at x 50 to 110, y 40 to 100. In
    // image-colorkey a sample vanishes only if all three components lie in 0 to 64, which holds
    // for 000000 and 404040.
    return {
        {"image-rgb", "q 160 0 0 120 30 50 cm /Im1 Do Q", image, {{6, Stream(kRgbImage, kRgb4x3)}}},
        {"image-rotated", "q 84.85 84.85 -63.64 63.64 110 20 cm /Im1 Do Q", image, {{6, Stream(kRgbImage, kRgb4x3)}}},
        {"image-clipped", "q 100 100 60 W n 0 0 216 216 re W n 160 0 0 120 30 50 cm /Im1 Do Q", image,
         {{6, Stream(kRgbImage, kRgb4x3)}}},
        {"image-indexed", "q 160 0 0 120 30 50 cm /Im1 Do Q", image,
         {{6, Stream("/Type /XObject /Subtype /Image /Width 4 /Height 3 /ColorSpace [/Indexed /DeviceRGB 2 "
                     "<FF000000FF000000FF>] /BitsPerComponent 8 /Filter /ASCIIHexDecode",
                     "00 01 02 00 01 02 00 01 02 00 01 02>")}}},
        {"image-mask-red", "1 0 0 rg q 160 0 0 120 30 50 cm /Im1 Do Q", image,
         {{6, Stream("/Type /XObject /Subtype /Image /Width 8 /Height 4 /ImageMask true /BitsPerComponent 1 "
                     "/Filter /ASCIIHexDecode",
                     "0F 33 55 F0>")}}},
        {"image-mask-pattern", "/Pattern cs /P1 scn q 160 0 0 120 30 50 cm /Im1 Do Q",
         image + " /Pattern << /P1 7 0 R >>",
         {{6, Stream("/Type /XObject /Subtype /Image /Width 8 /Height 4 /ImageMask true /BitsPerComponent 1 "
                     "/Filter /ASCIIHexDecode",
                     "0F 33 55 F0>")},
          {7, Stream("/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 20 20] /XStep 20 /YStep 20 "
                     "/Resources << >>",
                     "0 0 1 rg 0 0 10 10 re f 0 1 0 rg 10 10 10 10 re f")}},
         // At 150 dpi the pattern cells fall between pixels, which the
         // peers place apart too.
         0.98},
        {"image-smask", "0 0 1 rg 0 0 108 216 re f q 160 0 0 120 30 50 cm /Im1 Do Q", image,
         {{6, Stream(kRgbImage + " /SMask 7 0 R", kRgb4x3)},
          {7, Stream("/Type /XObject /Subtype /Image /Width 4 /Height 3 /ColorSpace /DeviceGray "
                     "/BitsPerComponent 8 /Filter /ASCIIHexDecode",
                     kGray4x3)}}},
        {"image-colorkey", "0 0 1 rg 0 0 108 216 re f q 160 0 0 120 30 50 cm /Im1 Do Q", image,
         {{6, Stream(kRgbImage + " /Mask [0 64 0 64 0 64]", kRgb4x3)}}},
        {"image-stencil-mask", "0 0 1 rg 0 0 108 216 re f q 160 0 0 120 30 50 cm /Im1 Do Q", image,
         {{6, Stream(kRgbImage + " /Mask 7 0 R", kRgb4x3)},
          {7, Stream("/Type /XObject /Subtype /Image /Width 8 /Height 4 /ImageMask true /BitsPerComponent 1 "
                     "/Filter /ASCIIHexDecode",
                     "0F 33 55 F0>")}}},
        {"image-inline", "q 160 0 0 120 30 50 cm BI /W 4 /H 3 /CS /RGB /BPC 8 /F /AHx ID\n" + kRgb4x3 + "\nEI Q",
         "", {}},
        {"image-alpha-multiply", "0 0 1 rg 0 0 108 216 re f /G1 gs q 160 0 0 120 30 50 cm /Im1 Do Q",
         image + " /ExtGState << /G1 << /ca 0.6 /BM /Multiply >> >>", {{6, Stream(kRgbImage, kRgb4x3)}}},
        {"smask-luminosity", "/G1 gs 1 0 0 rg 20 20 176 176 re f", "/ExtGState << /G1 << /SMask << /S /Luminosity "
         "/G 6 0 R >> >> >>",
         {{6, Stream(group, "1 g 40 40 80 80 re f 0 g 100 100 80 80 re f 1 g 120 120 20 20 re f")}}},
        {"smask-luminosity-bc", "/G1 gs 1 0 0 rg 20 20 176 176 re f",
         "/ExtGState << /G1 << /SMask << /S /Luminosity /BC [0.7] /G 6 0 R >> >> >>",
         {{6, Stream("/Type /XObject /Subtype /Form /BBox [30 30 180 180] /Group << /S /Transparency /CS /DeviceGray "
                     ">>",
                     "0 g 40 40 80 80 re f")}}},
        {"smask-alpha", "/G1 gs 0 0 1 rg 20 20 176 176 re f",
         "/ExtGState << /G1 << /SMask << /S /Alpha /G 6 0 R >> >> >>",
         {{6, Stream(group + " /Resources << /ExtGState << /A << /ca 0.5 >> >> >>",
                     "0.5 g 40 40 80 80 re f /A gs 100 100 80 80 re f")}}},
        {"smask-transfer", "/G1 gs 0 0 1 rg 20 20 176 176 re f",
         "/ExtGState << /G1 << /SMask << /S /Alpha /G 6 0 R /TR << /FunctionType 2 /Domain [0 1] /C0 [1] /C1 [0] "
         "/N 1 >> >> >> >>",
         {{6, Stream(group, "0.5 g 40 40 80 80 re f")}}},
        {"smask-image", "/G1 gs q 160 0 0 120 30 50 cm /Im1 Do Q",
         image + " /ExtGState << /G1 << /SMask << /S /Luminosity /G 7 0 R >> >> >>",
         {{6, Stream(kRgbImage, kRgb4x3)}, {7, Stream(group, "1 g 0 0 100 216 re f")}}},
        {"smask-form", "q 1 0 0 1 10 20 cm /G1 gs /Fm Do Q",
         "/XObject << /Fm 7 0 R >> /ExtGState << /G1 << /SMask << /S /Luminosity /G 6 0 R >> >> >>",
         {{6, Stream(group, "1 g 30 30 100 100 re f")},
          {7, Stream("/Type /XObject /Subtype /Form /BBox [0 0 216 216] /Matrix [1 0 0 1 15 5]",
                     "0 0 1 rg 0 0 180 180 re f")}}},
        {"smask-group-form", "q 1 0 0 1 10 20 cm /G1 gs /Fm Do Q",
         "/XObject << /Fm 7 0 R >> /ExtGState << /G1 << /SMask << /S /Luminosity /G 6 0 R >> >> >>",
         {{6, Stream(group, "1 g 30 30 100 100 re f")},
          {7, Stream(group + " /Matrix [1 0 0 1 15 5]", "0 0 1 rg 0 0 180 180 re f 1 0 0 rg 50 50 60 60 re f")}}},
        {"smask-moved", "q 1 0 0 1 40 30 cm /G1 gs Q 0 1 0 rg 0 0 216 216 re f q 1 0 0 1 40 30 cm /G1 gs 0 0 1 rg "
         "0 0 150 150 re f Q",
         "/ExtGState << /G1 << /SMask << /S /Luminosity /G 6 0 R >> >> >>",
         {{6, Stream("/Type /XObject /Subtype /Form /BBox [0 0 100 100] /Group << /S /Transparency >>",
                     "1 g 10 10 60 60 re f")}}},
        {"type3", "BT /F1 100 Tf 10 60 Td 1 0 0 rg (ABC) Tj ET", "", glyphs},
        {"type3-bitmap", "BT /F1 100 Tf 10 60 Td 0 0.5 1 rg (DAD) Tj ET", "", glyphs},
        {"type3-alpha", "/G1 gs BT /F1 100 Tf 10 60 Td 1 0 0 rg -400 Tc (AAB) Tj ET",
         "/ExtGState << /G1 << /ca 0.5 >> >>", glyphs},
        {"type3-alpha-knockout-off", "/G1 gs BT /F1 100 Tf 10 60 Td 1 0 0 rg -400 Tc (AAB) Tj ET",
         "/ExtGState << /G1 << /ca 0.5 /TK false >> >>", glyphs},
        {"type3-scaled-clip", "q 30 30 150 150 re W n BT /F1 160 Tf 0.8 0 0.5 1 20 20 Tm 0 0.5 0 rg (ACA) Tj ET Q",
         "", glyphs},
    };
}

class GprMaskedPagesTest : public blendtest::BlenderPageTest {};

}  // namespace

// The fixtures carry no expected pixels of their own; the reference is what the installed
// Ghostscript makes of the same pages.
TEST_F(GprMaskedPagesTest, PagesAgreeWithGhostscript) {
    // Checked first, since without the tool there is nothing to compare with. The macro returns
    // from the test body, so no page is rendered and the result counts as skipped, not passed.
    if (!ovtest::HaveTool("gs")) GTEST_SKIP() << "Ghostscript not installed";
    ExpectAgreementWithGhostscript(MaskedFixtures());
}
