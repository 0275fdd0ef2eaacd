// Real geometry: the filled paths of the first page of 20 corpus files,
// read by the engine and flattened by its path geometry, in thousandths of
// a point, stacked as opaque elements in page order. The default map's
// visible area of every element (each region shows its topmost element)
// agrees with Clipper's: the element's own union under its fill rule less
// the union of everything painted after it, within the visible part's
// perimeter times one unit.
#include <clipper.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GMCorpusPaths.h"
#include "GMMapOracle.h"
#include "GOContextScope.h"
#include "GODefaultExHandler.h"
#include "GODocument.h"
#include "GOFormContent.h"
#include "GOInitialize.h"
#include "GOLineState.h"
#include "GOMarkedContainerContent.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOPathGeometry.h"
#include "GOProcessingStrategy.h"
#include "GOVDefault.h"
#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "OvTestSupport.h"
#include "TGraph.h"

namespace {

class GMCorpusMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
    }
    void TearDown() override {
        GOTerminate();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }
};

ClipperLib::Paths GMClip(ClipperLib::ClipType type, const ClipperLib::Paths& a, ClipperLib::PolyFillType ra,
                         const ClipperLib::Paths& b, ClipperLib::PolyFillType rb) {
    ClipperLib::Clipper clipper;
    clipper.AddPaths(a, ClipperLib::ptSubject, true);
    if (!b.empty()) clipper.AddPaths(b, ClipperLib::ptClip, true);
    ClipperLib::Paths out;
    clipper.Execute(type, out, ra, rb);
    return out;
}

double GMArea(const ClipperLib::Paths& paths) {
    double a = 0;
    for (const ClipperLib::Path& p : paths) a += ClipperLib::Area(p);
    return a;
}

double GMLength(const ClipperLib::Paths& paths) {
    double l = 0;
    for (const ClipperLib::Path& p : paths)
        for (size_t i = 0; i < p.size(); ++i) {
            const ClipperLib::IntPoint& a = p[i];
            const ClipperLib::IntPoint& b = p[(i + 1) % p.size()];
            l += std::hypot(double(b.X - a.X), double(b.Y - a.Y));
        }
    return l;
}

TEST_F(GMCorpusMapTest, VisibleAreasOfTwentyPagesAgainstClipper) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "OV_CORPUS_DIR is not set";
    int pages = 0, elements = 0, covered = 0, hidden = 0, beyond = 0;
    double worst = 0;
    for (const std::string& full : ovtest::CorpusPdfFiles()) {
        if (pages >= 20) break;
        const std::string name = full.substr(full.find_last_of('/') + 1);
        GMCorpusVisitor visitor;
        // A file the engine does not open is no geometry for this test.
        if (!GMReadFirstPage(full, visitor)) continue;
        if (visitor.paths.size() < 2) continue;
        ++pages;
        SCOPED_TRACE(name);
        const std::vector<GMCorpusPath>& paths = visitor.paths;
        std::vector<std::unique_ptr<GeoMapper::TOpaqueElementAttribute>> attributes;
        std::vector<const GeoMapper::TElementAttribute*> order;
        GeoMapper::Input::TStack stack;
        GMStackPaths(paths, stack, attributes);
        for (const auto& attribute : attributes) order.push_back(attribute.get());
        const GeoMapper::TGraph graph(stack);
        std::vector<double> mapArea(paths.size(), 0), mapLength(paths.size(), 0);
        for (const auto& kv : gmtest::MapAreas(graph, order)) {
            // An opaque element hides everything below it.
            ASSERT_LE(kv.first.size(), 1u);
            for (int i : kv.first) {
                ASSERT_GE(i, 0);
                mapArea[size_t(i)] += double(kv.second.area2) / 2;
                mapLength[size_t(i)] += kv.second.length;
            }
        }
        // From the top down: what shows of each element is its own union
        // less all that was painted after it.
        ClipperLib::Paths above;
        for (size_t k = paths.size(); k-- > 0;) {
            const ClipperLib::PolyFillType rule =
                paths[k].rule == 10 ? ClipperLib::pftEvenOdd : ClipperLib::pftNonZero;
            const ClipperLib::Paths own = GMClip(ClipperLib::ctUnion, paths[k].contours, rule, {}, rule);
            const ClipperLib::Paths shows =
                GMClip(ClipperLib::ctDifference, own, ClipperLib::pftNonZero, above, ClipperLib::pftNonZero);
            above = GMClip(ClipperLib::ctUnion, above, ClipperLib::pftNonZero, own, ClipperLib::pftNonZero);
            const double want = std::fabs(GMArea(shows));
            const double bound = std::max(GMLength(shows), mapLength[k]) + 2;
            const double error = std::fabs(mapArea[k] - want);
            ++elements;
            if (want > 0) ++covered;
            // Elements partly painted over make the stacking order count.
            if (std::fabs(GMArea(own)) - want > bound) ++hidden;
            worst = std::max(worst, error / bound);
            if (error > bound) {
                ++beyond;
                std::printf("%s element %zu: map %.1f, Clipper %.1f, bound %.1f\n", name.c_str(), k, mapArea[k], want,
                            bound);
            }
        }
    }
    std::printf("corpus pages %d, elements %d (%d showing, %d partly hidden), worst error %.3f of the bound\n", pages,
                elements, covered, hidden, worst);
    EXPECT_EQ(pages, 20);
    EXPECT_GT(covered, 100);
    EXPECT_GT(hidden, 10);
    EXPECT_EQ(beyond, 0);
}

}  // namespace
