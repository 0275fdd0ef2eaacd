// Downsampling over a two-page file that pikepdf made and over pdkids.pdf,
// checked on the saved files with pdfimages -list, qpdf --check and
// pikepdf: the new resolutions, the images left alone, shared images still
// shared, and indexed images keeping only palette indices.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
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
    ASSERT_EQ(ovtest::RunTool({govdoctest::kPython, "-c", kGOVResampleFixture, fixture}), 0);
    GOVResample(fixture, saved, new GOVChangeImageResolution(0, 72, 1, 150));
    EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
    const std::vector<GOVListedPpi> after = GOVListPpi(saved);
    ASSERT_EQ(after.size(), 6u);
    const double expected[] = {72, 72, 100, 72, 72, 72};
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_NEAR(after[i].x, expected[i], 1) << i;
        EXPECT_NEAR(after[i].y, expected[i], 1) << i;
    }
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
// most 73, the rest keeps its resolution, and qpdf accepts the file.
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
}

TEST_F(GOVChangeImageResolutionTest, IdentityStoredArgumentsAndNamedParameters) {
    GOVChangeImageResolution fix(3, 300, 1, 450);
    EXPECT_EQ(fix.GetIdentityCode(), 2052);
    govtest::GOVTStoredAction holder;
    fix.SaveParameters(holder.values);
    std::unique_ptr<GOVisitorBase> made(GOVRegistry::Create(2052));
    ASSERT_NE(made.get(), nullptr);
    ASSERT_EQ(typeid(*made), typeid(GOVChangeImageResolution));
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
