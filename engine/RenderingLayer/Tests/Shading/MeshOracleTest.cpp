// The shadings of corpus files, each copied alone onto a page, made with
// makeShading and painted span by span through their coverage, against
// Ghostscript's rendering of the same pages in the shading's own space (the
// function-based ones against their functions as Ghostscript evaluates
// them).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FunctionFactory.h"
#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GBuffer.h"
#include "GName.h"
#include "GOFunctionTestSupport.h"
#include "GOObjectFactory.h"
#include "GOShadingResource.h"
#include "GPathName.h"
#include "MakeShading.h"
#include "OvTestSupport.h"
#include "ShadingPaintSupport.h"

// Named, not anonymous: the tests' helpers share one unity file.
namespace meshoracletest {

// The side of the square page in points. It gives both the raster size and the y flip, so the
// pages the script builds have to be this size: 216 pixels at 72 dpi, 450 at 150.
constexpr double kPage = 216;

// The shading resource "Sh0" of the document's first page.
GOShadingResource& PageShading(const GADoc& doc) {
    // Follows the first entry of Kids straight to its Resources, so the page has to hang directly
    // below the root and carry its own Resources.
    GADict catalog, pages, resources, named;
    doc.GetCatalog(catalog);
    catalog.GetDict(pages, GName("Pages"));
    GAArray kids;
    pages.GetArray(kids, GName("Kids"));
    GAObject page;
    kids.Get(page, 0);
    GADict(page).GetDict(resources, GName("Resources"));
    resources.GetDict(named, GName("Shading"));
    GAObject shading;
    named.Get(shading, GName("Sh0"));
    return *static_cast<GOShadingResource*>(GOObjectFactory::GetInstance()->CreateShadingResource(shading));
}

class MeshOracleTest : public gofntest::FunctionTest {};

TEST_F(MeshOracleTest, CorpusShadingsAgreeWithGhostscript) {
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty()) GTEST_SKIP() << "no corpus";
    // A missing corpus skips the test, but a missing Ghostscript fails it.
    ASSERT_TRUE(ovtest::HaveTool("gs")) << "Ghostscript is an installed oracle";
    const std::string folder = fScratch.File("");
    const std::string script = ovtest::SourceFile("engine/RenderingLayer/Tests/Shading/mesh_oracle.py");
    std::string output;
    // The build has to succeed first, since the list and the PDFs read below are taken from the
    // same scratch folder.
    ASSERT_EQ(ovtest::RunToolCapture({"/usr/bin/python3", script, "build", corpus, folder}, output), 0) << output;

    std::ifstream list(fScratch.File("fixtures.txt"));
    std::string line;
    int32_t fixtures = 0;
    while (std::getline(list, line)) {
        std::istringstream fields(line);
        std::string name, space;
        int32_t type = 0, components = 0;
        double cm[6];
        // A line with too few fields, or with text where a number belongs, leaves the stream
        // failed, which the assertion below catches. The colour space is read just to step past
        // it.
        fields >> name >> type >> space >> components >> cm[0] >> cm[1] >> cm[2] >> cm[3] >> cm[4] >> cm[5];
        SCOPED_TRACE(name);
        ASSERT_TRUE(fields) << line;
        GADoc doc(GPathName(fScratch.File(name + ".pdf").c_str()), GBuffer(), 0);
        fDocs.push_back(doc);
        GOShadingResource& resource = PageShading(doc);
        VOZOrivu::FunctionFactory factory;
        for (int32_t dpi : {72, 150}) {
            // With an identity cm at 150 dpi, s is 2.0833: the page's origin lands at y = 450 and
            // its top edge, y = 216, at 0.
            const double s = dpi / 72.0;
            // The page's cm, then points to pixels with y down.
            const double device[6] = {cm[0] * s, -cm[1] * s, cm[2] * s, -cm[3] * s, cm[4] * s, (kPage - cm[5]) * s};
            // Rounded because the product may come out a little under 450, which a plain cast
            // would cut to 449.
            const int32_t side = static_cast<int32_t>(std::lround(kPage * s));
            const int32_t rect[4] = {0, 0, side, side};
            const VOZOrivu::ShadingWithRegion made = VOZOrivu::makeShading(resource, factory, device, rect, 1, 0.001f);
            ASSERT_TRUE(made.first);
            const shadetest::PaintedShading painted =
                shadetest::PaintCoverage(*made.first, made.second, rect, components);
            // The resolution is part of the name, so the second pass does not overwrite the first
            // before the comparison.
            const std::string base = fScratch.File(name + "-" + std::to_string(dpi));
            shadetest::WriteMask(base + ".mask", painted);
            shadetest::WriteColours(base + ".pnm", painted);
            // Function-based shadings also keep their unrounded colours, as bare floats in the
            // machine's byte order with no header.
            if (type == 1) {
                std::ofstream floats(base + ".floats", std::ios::binary);
                floats.write(reinterpret_cast<const char*>(painted.colours.data()),
                             static_cast<std::streamsize>(painted.colours.size() * sizeof(float)));
            }
        }
        ++fixtures;
    }
    // A list that is missing or empty would run the loop zero times and pass without this bound.
    EXPECT_GE(fixtures, 10);

    output.clear();
    ASSERT_EQ(ovtest::RunToolCapture({"/usr/bin/python3", script, "compare", folder}, output), 0) << output;
    std::printf("%s", output.c_str());
    // The newline in front keeps a count such as "10 failures" from matching.
    EXPECT_NE(output.find("\n0 failures"), std::string::npos) << output;
}

}  // namespace meshoracletest
