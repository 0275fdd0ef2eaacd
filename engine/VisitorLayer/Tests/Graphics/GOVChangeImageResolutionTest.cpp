// Downsampling over small files that pikepdf made and over pdkids.pdf,
// checked on the saved files with pdfimages -list, qpdf --check, pikepdf
// and pdftoppm: the new resolutions, the images left alone, shared images
// still shared and sized from their placement of lowest resolution,
// indexed images keeping only palette indices, inline images, soft masks,
// and renders that stay close.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GADocSaveParams.h"
#include "GODocument.h"
#include "GOVChangeImageResolution.h"
#include "GOVDocumentTestSupport.h"
#include "GOVInformFactsTestSupport.h"
#include "GOVRegistry.h"
#include "GOVisitorTestSupport.h"
#include "GOValueDict.h"
#include "GPathName.h"
#include "GValue.h"
#include "OvTestSupport.h"

namespace {

// Page 1: G (gray 300 x 300, a gradient) twice on an inch, R (RGB 100 x
// 100) on an inch, X (Indexed, two colours, 200 x 200 checkerboard) on an
// inch, S (stencil 400 x 400) on an inch; page 2: G once more.
const char* const kGOVResampleFixture = R"PY(
import sys, zlib, pikepdf
N = pikepdf.Name
pdf = pikepdf.new()
def image(data, w, h, bpc, **extra):
    s = pikepdf.Stream(pdf, zlib.compress(data))
    s.Type = N.XObject; s.Subtype = N.Image; s.Width = w; s.Height = h; s.BitsPerComponent = bpc
    s.Filter = N.FlateDecode
    for k, v in extra.items(): s[N("/" + k)] = v
    return pdf.make_indirect(s)
g = image(bytes((x * 255 // 299) for y in range(300) for x in range(300)), 300, 300, 8, ColorSpace=N.DeviceGray)
r = image(b"\x20\x40\x60" * 10000, 100, 100, 8, ColorSpace=N.DeviceRGB)
x = image(bytes(((i // 200) + (i % 200)) % 2 for i in range(40000)), 200, 200, 8,
          ColorSpace=pikepdf.Array([N.Indexed, N.DeviceRGB, 1, pikepdf.String(b"\xff\x00\x00\x00\x00\xff")]))
s = image(bytes(((y // 8) % 2) * 255 for y in range(400) for b in range(50)), 400, 400, 1, ImageMask=True)
def page(content, **xobjects):
    p = pikepdf.Dictionary(Type=N.Page, MediaBox=[0, 0, 400, 200],
        Resources=pikepdf.Dictionary(XObject=pikepdf.Dictionary(**xobjects)), Contents=pikepdf.Stream(pdf, content))
    pdf.pages.append(pikepdf.Page(p))
page(b"q 72 0 0 72 0 0 cm /G Do Q q 72 0 0 72 80 0 cm /G Do Q q 72 0 0 72 160 0 cm /R Do Q "
     b"q 72 0 0 72 240 0 cm /X Do Q q 72 0 0 72 320 0 cm /S Do Q", G=g, R=r, X=x, S=s)
page(b"q 72 0 0 72 0 0 cm /G Do Q", G=g)
pdf.save(sys.argv[1])
)PY";

// Per placement "page object width height", then the set of samples of the
// indexed image.
const char* const kGOVResampleDescribe = R"PY(
import sys, pikepdf
pdf = pikepdf.open(sys.argv[1])
for i, page in enumerate(pdf.pages):
    for operands, operator in pikepdf.parse_content_stream(page):
        if str(operator) == "Do":
            x = page.Resources.XObject[operands[0]]
            print(i + 1, x.objgen[0], int(x.Width), int(x.Height))
            if isinstance(x.get("/ColorSpace"), pikepdf.Array):
                print("indices", " ".join(str(v) for v in sorted(set(x.read_bytes()))))
)PY";

struct GOVListedPpi {
    int page = 0;
    double x = 0, y = 0;
};

std::vector<GOVListedPpi> GOVListPpi(const std::string& file) {
    std::string text;
    std::vector<GOVListedPpi> out;
    if (ovtest::RunToolCapture({"pdfimages", "-list", file}, text) != 0) return out;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        std::string num, type, width, height, color, comp, bpc, enc, interp, object, generation;
        GOVListedPpi row;
        if (!(in >> row.page >> num >> type >> width >> height >> color >> comp >> bpc >> enc >> interp >> object))
            continue;
        if (type == "smask" || type == "mask") continue;
        if (object != "[inline]") in >> generation;
        if (in >> row.x >> row.y) out.push_back(row);
    }
    return out;
}

// Runs the fix over the file and saves it.
void GOVResample(const std::string& from, const std::string& to, GOVChangeImageResolution* fix) {
    GODocument document{GPathName(from.c_str())};
    GrReportDatabase database;
    GrReportDatabaseScope current(&database);
    GOVTable table;
    govinform::RunOverFile(document, table, {fix});
    document.Save(GADocSaveParams(0, GPathName(to.c_str()), 0, 0));
}

// Writes the fixture of the script and saves it downsampled to 72 dpi
// above 150, checking the saved file with qpdf.
void GOVDownsampleFixture(const char* script, const std::string& fixture, const std::string& saved) {
    ASSERT_EQ(ovtest::RunTool({govdoctest::kPython, "-c", script, fixture}), 0);
    GOVResample(fixture, saved, new GOVChangeImageResolution(0, 72, 1, 150));
    EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
}

// Both edges of every listed image within 1 of the expected resolution.
void GOVExpectPpi(const std::string& file, const std::vector<double>& expected) {
    const std::vector<GOVListedPpi> listed = GOVListPpi(file);
    ASSERT_EQ(listed.size(), expected.size());
    for (size_t i = 0; i < listed.size(); ++i) {
        EXPECT_NEAR(listed[i].x, expected[i], 1) << i;
        EXPECT_NEAR(listed[i].y, expected[i], 1) << i;
    }
}

// The mean difference of the gray renders at 36 dpi of two files of the
// same page sizes, in levels of 255; negative when they cannot be compared.
double GOVRenderDifference(const std::string& a, const std::string& b) {
    std::string first, second;
    if (ovtest::RunToolCapture({"pdftoppm", "-r", "36", "-gray", a}, first) != 0 ||
        ovtest::RunToolCapture({"pdftoppm", "-r", "36", "-gray", b}, second) != 0 || first.size() != second.size() ||
        first.empty())
        return -1;
    // The headers are the same when the sizes are; the difference of any
    // header bytes is nothing beside the samples'.
    double sum = 0;
    for (size_t i = 0; i < first.size(); ++i)
        sum += std::abs(static_cast<unsigned char>(first[i]) - static_cast<unsigned char>(second[i]));
    return sum / first.size();
}

// G and H (gray 300 x 300): page 1 places each on an inch (300 dpi); page 2
// places G on an inch and a half (200 dpi) and H on three inches (100 dpi).
const char* const kGOVLowestFixture = R"PY(
import sys, zlib, pikepdf
N = pikepdf.Name
pdf = pikepdf.new()
def image(data):
    s = pikepdf.Stream(pdf, zlib.compress(data))
    s.Type = N.XObject; s.Subtype = N.Image; s.Width = 300; s.Height = 300; s.BitsPerComponent = 8
    s.ColorSpace = N.DeviceGray; s.Filter = N.FlateDecode
    return pdf.make_indirect(s)
g = image(bytes((x * 255 // 299) for y in range(300) for x in range(300)))
h = image(bytes((y * 255 // 299) for y in range(300) for x in range(300)))
for content in (b"q 72 0 0 72 0 0 cm /G Do Q q 72 0 0 72 100 0 cm /H Do Q",
                b"q 108 0 0 108 0 0 cm /G Do Q q 216 0 0 216 120 0 cm /H Do Q"):
    p = pikepdf.Dictionary(Type=N.Page, MediaBox=[0, 0, 340, 220],
        Resources=pikepdf.Dictionary(XObject=pikepdf.Dictionary(G=g, H=h)), Contents=pikepdf.Stream(pdf, content))
    pdf.pages.append(pikepdf.Page(p))
pdf.save(sys.argv[1])
)PY";

// Inline images on an inch: 300 x 300 gray behind ASCIIHex, 100 x 100 gray
// behind ASCIIHex, 200 x 200 RGB without a filter (binary data).
const char* const kGOVInlineFixture = R"PY(
import sys, binascii, pikepdf
N = pikepdf.Name
pdf = pikepdf.new()
big = binascii.hexlify(bytes((x * 255 // 299) for y in range(300) for x in range(300))) + b">"
small = binascii.hexlify(bytes(x % 256 for x in range(10000))) + b">"
rgb = bytes((i // 600) * 255 // 199 for i in range(120000))
content = (b"q 72 0 0 72 0 0 cm BI /W 300 /H 300 /BPC 8 /CS /G /F /AHx ID " + big + b" EI Q "
           b"q 72 0 0 72 100 0 cm BI /W 100 /H 100 /BPC 8 /CS /G /F /AHx ID " + small + b" EI Q "
           b"q 72 0 0 72 200 0 cm BI /W 200 /H 200 /BPC 8 /CS /RGB ID " + rgb + b" EI Q")
p = pikepdf.Dictionary(Type=N.Page, MediaBox=[0, 0, 300, 100], Contents=pikepdf.Stream(pdf, content))
pdf.pages.append(pikepdf.Page(p))
pdf.save(sys.argv[1])
)PY";

// Per inline image "width height filters".
const char* const kGOVInlineDescribe = R"PY(
import sys, pikepdf
pdf = pikepdf.open(sys.argv[1])
for operands, operator in pikepdf.parse_content_stream(pdf.pages[0]):
    if str(operator) == "INLINE IMAGE":
        im = operands[0]
        print(im.width, im.height, ",".join(str(f) for f in im.filters) or "-")
)PY";

// A and B (RGB 300 x 300 on an inch), each with a gray 300 x 300 soft
// mask; B's soft mask has Matte, so that its samples are premultiplied.
const char* const kGOVSoftMaskFixture = R"PY(
import sys, zlib, pikepdf
N = pikepdf.Name
pdf = pikepdf.new()
def stream(data, w, h, cs, **extra):
    s = pikepdf.Stream(pdf, zlib.compress(data))
    s.Type = N.XObject; s.Subtype = N.Image; s.Width = w; s.Height = h; s.BitsPerComponent = 8
    s.ColorSpace = cs; s.Filter = N.FlateDecode
    for k, v in extra.items(): s[N("/" + k)] = v
    return pdf.make_indirect(s)
alpha = bytes((x * 255 // 299) for y in range(300) for x in range(300))
colour = bytes(v for y in range(300) for x in range(300) for v in (200, (y * 255) // 299, 40))
premultiplied = bytes(c * a // 255 for a, c in zip((a for a in alpha for _ in range(3)), colour))
a = stream(colour, 300, 300, N.DeviceRGB, SMask=stream(alpha, 300, 300, N.DeviceGray))
b = stream(premultiplied, 300, 300, N.DeviceRGB, SMask=stream(alpha, 300, 300, N.DeviceGray, Matte=[0, 0, 0]))
content = b"q 72 0 0 72 0 0 cm /A Do Q q 72 0 0 72 100 0 cm /B Do Q"
p = pikepdf.Dictionary(Type=N.Page, MediaBox=[0, 0, 200, 100],
    Resources=pikepdf.Dictionary(XObject=pikepdf.Dictionary(A=a, B=b)), Contents=pikepdf.Stream(pdf, content))
pdf.pages.append(pikepdf.Page(p))
pdf.save(sys.argv[1])
)PY";

// Per placed image "width height soft-mask-width soft-mask-height matte".
const char* const kGOVSoftMaskDescribe = R"PY(
import sys, pikepdf
pdf = pikepdf.open(sys.argv[1])
page = pdf.pages[0]
for operands, operator in pikepdf.parse_content_stream(page):
    if str(operator) == "Do":
        x = page.Resources.XObject[operands[0]]
        m = x.SMask
        print(int(x.Width), int(x.Height), int(m.Width), int(m.Height), "/Matte" in m)
)PY";

}  // namespace

class GOVChangeImageResolutionTest : public govdoctest::DocumentTest {};

TEST_F(GOVChangeImageResolutionTest, TargetSamplesPerEdge) {
    const struct {
        int32_t samples;
        double resolution, bound, target;
        int32_t expected;
    } rows[] = {
        {300, 300, 150, 72, 72},  {300, 150, 150, 72, 300}, {300, 151, 150, 72, 143},
        {300, 300, 150, 0, 300},  {100, 100, 72, 150, 100}, {2, 3000, 150, 1, 1},
    };
    for (const auto& r : rows)
        EXPECT_EQ(GOVChangeImageResolution::TargetSamples(r.samples, r.resolution, r.bound, r.target), r.expected)
            << r.samples << " " << r.resolution;
}

TEST_F(GOVChangeImageResolutionTest, ImagesAboveTheThresholdGoToTheTargetAndStayShared) {
    if (!govdoctest::HavePython("pikepdf") || !ovtest::HaveTool("qpdf") || !ovtest::HaveTool("pdfimages"))
        GTEST_SKIP() << "needs pikepdf, qpdf and pdfimages";
    ovtest::ScratchDir scratch;
    const std::string fixture = scratch.File("images.pdf"), saved = scratch.File("saved.pdf");
    GOVDownsampleFixture(kGOVResampleFixture, fixture, saved);
    GOVExpectPpi(saved, {72, 72, 100, 72, 72, 72});
    std::string output;
    ASSERT_EQ(ovtest::RunToolCapture({govdoctest::kPython, "-c", kGOVResampleDescribe, saved}, output), 0);
    const std::vector<std::string> lines = govdoctest::Lines(output);
    ASSERT_EQ(lines.size(), 7u) << output;
    int page[7] = {}, object[7] = {}, width[7] = {}, height[7] = {};
    for (int i : {0, 1, 2, 3, 5, 6}) ASSERT_EQ(std::sscanf(lines[i].c_str(), "%d %d %d %d", &page[i], &object[i], &width[i], &height[i]), 4);
    EXPECT_EQ(object[0], object[1]);  // both placements of G on page 1
    EXPECT_EQ(object[0], object[6]);  // and the one on page 2
    EXPECT_EQ(width[0], 72);
    EXPECT_EQ(width[2], 100);         // R stays
    EXPECT_EQ(width[3], 72);          // X
    EXPECT_EQ(lines[4], "indices 0 1");
    EXPECT_EQ(width[5], 72);          // S
}

// Every placement keeps at least the target: G gets the size its 200 dpi
// placement asks for (108 samples, 108 and 72 dpi), even though its 300 dpi
// placement comes first; H, placed at 100 dpi too, is left.
TEST_F(GOVChangeImageResolutionTest, SharedImageIsSizedFromItsLowestPlacement) {
    if (!govdoctest::HavePython("pikepdf") || !ovtest::HaveTool("qpdf") || !ovtest::HaveTool("pdfimages"))
        GTEST_SKIP() << "needs pikepdf, qpdf and pdfimages";
    ovtest::ScratchDir scratch;
    const std::string fixture = scratch.File("images.pdf"), saved = scratch.File("saved.pdf");
    GOVDownsampleFixture(kGOVLowestFixture, fixture, saved);
    GOVExpectPpi(saved, {108, 300, 72, 100});
    std::string output;
    ASSERT_EQ(ovtest::RunToolCapture({govdoctest::kPython, "-c", kGOVResampleDescribe, saved}, output), 0);
    const std::vector<std::string> lines = govdoctest::Lines(output);
    ASSERT_EQ(lines.size(), 4u) << output;
    int page = 0, g1 = 0, g2 = 0, width = 0, height = 0;
    ASSERT_EQ(std::sscanf(lines[0].c_str(), "%d %d %d %d", &page, &g1, &width, &height), 4);
    EXPECT_EQ(width, 108);
    ASSERT_EQ(std::sscanf(lines[2].c_str(), "%d %d %d %d", &page, &g2, &width, &height), 4);
    EXPECT_EQ(g1, g2);  // still one stream
}

// Inline images above the threshold go to the target where they are
// placed, keeping their ASCIIHex filter; the one at 100 dpi stays.
TEST_F(GOVChangeImageResolutionTest, InlineImagesAreResampledWhereTheyArePlaced) {
    if (!govdoctest::HavePython("pikepdf") || !ovtest::HaveTool("qpdf") || !ovtest::HaveTool("pdfimages") ||
        !ovtest::HaveTool("pdftoppm"))
        GTEST_SKIP() << "needs pikepdf, qpdf, pdfimages and pdftoppm";
    ovtest::ScratchDir scratch;
    const std::string fixture = scratch.File("inline.pdf"), saved = scratch.File("saved.pdf");
    GOVDownsampleFixture(kGOVInlineFixture, fixture, saved);
    GOVExpectPpi(saved, {72, 100, 72});
    std::string output;
    ASSERT_EQ(ovtest::RunToolCapture({govdoctest::kPython, "-c", kGOVInlineDescribe, saved}, output), 0);
    const std::vector<std::string> lines = govdoctest::Lines(output);
    ASSERT_EQ(lines.size(), 3u) << output;
    EXPECT_EQ(lines[0], "72 72 /ASCIIHexDecode");
    EXPECT_EQ(lines[1], "100 100 /ASCIIHexDecode");
    EXPECT_EQ(lines[2], "72 72 -");
    const double difference = GOVRenderDifference(fixture, saved);
    EXPECT_GE(difference, 0);
    EXPECT_LT(difference, 2);
}

// A soft mask without Matte keeps its samples; one with Matte, which must
// have its image's size, is resampled with the image; the renders stay
// close.
TEST_F(GOVChangeImageResolutionTest, MatteSoftMaskFollowsItsImage) {
    if (!govdoctest::HavePython("pikepdf") || !ovtest::HaveTool("qpdf") || !ovtest::HaveTool("pdftoppm"))
        GTEST_SKIP() << "needs pikepdf, qpdf and pdftoppm";
    ovtest::ScratchDir scratch;
    const std::string fixture = scratch.File("masks.pdf"), saved = scratch.File("saved.pdf");
    GOVDownsampleFixture(kGOVSoftMaskFixture, fixture, saved);
    std::string output;
    ASSERT_EQ(ovtest::RunToolCapture({govdoctest::kPython, "-c", kGOVSoftMaskDescribe, saved}, output), 0);
    EXPECT_EQ(govdoctest::Lines(output), (std::vector<std::string>{"72 72 300 300 False", "72 72 72 72 True"}));
    const double difference = GOVRenderDifference(fixture, saved);
    EXPECT_GE(difference, 0);
    EXPECT_LT(difference, 2);
}

TEST_F(GOVChangeImageResolutionTest, TargetZeroOrNotBelowChangesNothing) {
    if (!govdoctest::HavePython("pikepdf") || !ovtest::HaveTool("pdfimages")) GTEST_SKIP() << "needs pikepdf";
    ovtest::ScratchDir scratch;
    const std::string fixture = scratch.File("images.pdf");
    ASSERT_EQ(ovtest::RunTool({govdoctest::kPython, "-c", kGOVResampleFixture, fixture}), 0);
    const std::vector<GOVListedPpi> before = GOVListPpi(fixture);
    for (auto* fix : {new GOVChangeImageResolution(2, 0, 0, 0), new GOVChangeImageResolution(2, 600, 0, 0)}) {
        const std::string saved = scratch.File("saved.pdf");
        GOVResample(fixture, saved, fix);
        const std::vector<GOVListedPpi> after = GOVListPpi(saved);
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < after.size(); ++i) EXPECT_NEAR(after[i].x, before[i].x, 0.5) << i;
    }
}

// pdkids.pdf downsampled to 72 dpi above 150: what was above 150 shows at
// most 73, the rest keeps its resolution, qpdf accepts the file and the
// renders stay close.
TEST_F(GOVChangeImageResolutionTest, CorpusFileAbove150GoesTo72) {
    const std::string path = ovtest::CorpusDir() + "/pdkids.pdf";
    if (ovtest::CorpusPdfFiles().empty() || !ovtest::HaveTool("pdfimages") || !ovtest::HaveTool("qpdf"))
        GTEST_SKIP() << "needs the corpus, pdfimages and qpdf";
    ovtest::ScratchDir scratch;
    const std::string saved = scratch.File("pdkids.pdf");
    const std::vector<GOVListedPpi> before = GOVListPpi(path);
    GOVResample(path, saved, new GOVChangeImageResolution(2, 72, 1, 150));
    EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
    const std::vector<GOVListedPpi> after = GOVListPpi(saved);
    ASSERT_EQ(after.size(), before.size());
    int changed = 0;
    for (size_t i = 0; i < after.size(); ++i) {
        for (auto edge : {&GOVListedPpi::x, &GOVListedPpi::y}) {
            if (before[i].*edge > 150) {
                EXPECT_LE(after[i].*edge, 73) << i;
                ++changed;
            } else {
                EXPECT_NEAR(after[i].*edge, before[i].*edge, 1) << i;
            }
        }
    }
    EXPECT_GT(changed, 0);
    const double difference = GOVRenderDifference(path, saved);
    EXPECT_GE(difference, 0);
    EXPECT_LT(difference, 2);
}

TEST_F(GOVChangeImageResolutionTest, IdentityStoredArgumentsAndNamedParameters) {
    GOVChangeImageResolution fix(3, 300, 1, 450);
    EXPECT_EQ(fix.GetIdentityCode(), 2052);
    govtest::GOVTStoredAction holder;
    fix.SaveParameters(holder.values);
    std::unique_ptr<GOVisitorBase> made(GOVRegistry::Create(2052));
    ASSERT_NE(made.get(), nullptr);
    const GOVisitorBase& created = *made;
    ASSERT_EQ(typeid(created), typeid(GOVChangeImageResolution));
    made->LoadParameters(holder.values);
    const auto& loaded = static_cast<GOVChangeImageResolution&>(*made);
    EXPECT_EQ(loaded.GetMethod(), 3);
    EXPECT_EQ(loaded.GetTargetResolution(), 300);
    EXPECT_EQ(loaded.GetMode(), 1);
    EXPECT_EQ(loaded.GetThresholdResolution(), 450);
    fix.SetParameter(GBuffer("ResampleMethod"), GValue(int32_t(5)));
    fix.SetParameter(GBuffer("ResampleDPI"), GValue(int32_t(96)));
    fix.SetParameter(GBuffer("ThresholdEnabled"), GValue(false));
    fix.SetParameter(GBuffer("Threshold"), GValue(int32_t(144)));
    fix.ApplyParameters();
    EXPECT_EQ(fix.GetMethod(), 5);
    EXPECT_EQ(fix.GetTargetResolution(), 96);
    EXPECT_EQ(fix.GetMode(), 0);
    EXPECT_EQ(fix.GetThresholdResolution(), 144);
}
