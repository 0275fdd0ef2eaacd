/*
 * Checks which repeats of a tiling pattern's cell are visited to cover an area of device pixels.
 * The iterator is built either from steps, box and matrix or from a pattern object, then stepped
 * with Next, after which CurrentI, CurrentJ and CellRegion describe the position reached. The
 * tests compare the index ranges, the set of positions and the cell regions with geometry worked
 * out here. Ranges may be wider than needed, so the tests mostly ask that no needed cell is
 * missing. Only the last test needs a document, which its fixture opens and closes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <utility>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAFilter.h"
#include "GAFileLayer.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAObjectLayer.h"
#include "GAStream.h"
#include "GName.h"
#include "GOInitialize.h"
#include "GOTilingColorSpace.h"
#include "GprPatternCellIterator.h"
#include "VOZOrivuException.h"

namespace patterncelltest {

using Matrix = GMatrixBase<double>;
using Rect = GRectBase<double>;
using VOZOrivu::Private::MakeRectRegion;
using VOZOrivu::Private::RessHandle;
using VOZOrivu::Private::RessRect;

// Runs the iterator to its end, so it can't be used for stepping afterwards. The set makes the
// order of visits irrelevant and counts a repeated position once.
std::set<std::pair<int, int>> Positions(GprPatternCellIterator& it) {
    std::set<std::pair<int, int>> out;
    while (it.Next()) out.insert({it.CurrentI(), it.CurrentJ()});
    return out;
}

TEST(GprPatternCellIteratorTest, CellRanges) {
    const RessHandle area = MakeRectRegion(RessRect{0, 0, 100, 100});
    {
        SCOPED_TRACE("a 100 x 100 area of 50-point cells gives i and j in [-2, 3)");
        GprPatternCellIterator it(50, 50, Rect(0, 0, 50, 50), Matrix(), area, Matrix());
        EXPECT_EQ(it.FirstI(), -2);
        EXPECT_EQ(it.EndI(), 3);
        EXPECT_EQ(it.FirstJ(), -2);
        EXPECT_EQ(it.EndJ(), 3);
        const auto positions = Positions(it);
        // Five values of i, -2 to 2, times five of j.
        EXPECT_EQ(positions.size(), 25u);
        EXPECT_TRUE(positions.count({-2, -2}) && positions.count({2, 2}));
    }
    {
        SCOPED_TRACE("no area, no positions");
        GprPatternCellIterator it(50, 50, Rect(0, 0, 50, 50), Matrix(), RessHandle(), Matrix());
        EXPECT_FALSE(it.Next());
        EXPECT_EQ(it.FirstI(), 0);
        EXPECT_EQ(it.EndJ(), 0);
    }
    {
        SCOPED_TRACE("a matrix without an inverse gives no positions");
        // The last argument is the page's matrix; with all entries 0 its determinant is 0, so
        // device pixels can't be taken back to pattern space. The result is an iterator that ends
        // at once, not an exception.
        GprPatternCellIterator it(50, 50, Rect(0, 0, 50, 50), Matrix(), area, Matrix(0, 0, 0, 0, 0, 0));
        EXPECT_FALSE(it.Next());
    }
}

TEST(GprPatternCellIteratorTest, OneCellAreasMeetTheirCellsOrLieNextToThem) {
    // In "scaled and moved" the two matrices together take (x, y) to (x + 16, 386 - y), so steps
    // stay 17 by 23 pixels. Cell (6, 11) starts at (102, 253) and covers x 118 to 128 and y 121 to
    // 133, which holds the one-pixel area.
    const struct {
        const char* name;
        Matrix pattern, ctm;
        double xStep, yStep;
        Rect bbox;
    } cases[] = {
        {"identity", Matrix(), Matrix(), 50, 50, Rect(0, 0, 50, 50)},
        {"scaled and moved", Matrix(0.5, 0, 0, 0.5, 3, 7), Matrix(2, 0, 0, -2, 10, 400), 17, 23, Rect(0, 0, 10, 12)},
        {"rotated", Matrix(0.8, 0.6, -0.6, 0.8, 0, 0), Matrix(), 30, 20, Rect(-5, -5, 25, 15)},
        {"negative steps", Matrix(), Matrix(), -50, -40, Rect(0, 0, 50, 40)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RessHandle area = MakeRectRegion(RessRect{120, 130, 121, 131});
        // The ranges keep one cell beyond the exact bounds on each side:
        // those cells lie next to the area, within one step (at most 100
        // pixels here).
        const RessHandle near = MakeRectRegion(RessRect{19, 29, 222, 232});
        GprPatternCellIterator it(c.xStep, c.yStep, c.bbox, c.pattern, area, c.ctm);
        int count = 0;
        bool anyMeets = false;
        while (it.Next()) {
            ++count;
            const RessHandle cell = it.CellRegion();
            ASSERT_TRUE(cell);
            EXPECT_TRUE(cell->Intersects(*near)) << it.CurrentI() << " " << it.CurrentJ();
            // Cells of the margin may miss the area, so only one cell of the whole run has to meet
            // it.
            anyMeets = anyMeets || cell->Intersects(*area);
        }
        // Without any position the checks inside the loop would never run.
        EXPECT_GT(count, 0);
        EXPECT_TRUE(anyMeets);
    }
}

TEST(GprPatternCellIteratorTest, NegativeStepsKeepEveryNeededCell) {
    const RessHandle area = MakeRectRegion(RessRect{0, 0, 100, 100});
    // The y step is the opposite of the x step, so each pass has one negative axis and both axes
    // get their turn.
    for (double step : {50.0, -50.0}) {
        SCOPED_TRACE(step);
        GprPatternCellIterator it(step, -step, Rect(0, 0, 50, 50), Matrix(), area, Matrix());
        const auto positions = Positions(it);
        // Wide enough for every cell that can meet the area: with step 50 those are i from -1 to
        // 2, with step -50 i from -2 to 1.
        for (int i = -10; i <= 10; ++i) {
            for (int j = -10; j <= 10; ++j) {
                // The cell's box [x, x + 50] x [y, y + 50] meets the area.
                const double x = i * step, y = j * -step;
                // The comparisons include equality, so a cell that only touches the area's edge is
                // required as well. Extra positions are not counted against the iterator.
                if (x <= 100 && x + 50 >= 0 && y <= 100 && y + 50 >= 0) {
                    EXPECT_TRUE(positions.count({i, j})) << i << " " << j;
                }
            }
        }
    }
}

// Only the constructor is run, so the exception has to come from there, before a caller can start
// a loop. With steps of 1e-6 the area of 100 spans 10^8 cells along each axis, hence the 10^16 in
// the case's name.
TEST(GprPatternCellIteratorTest, HostileStepsEndWithTheRenderingException) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const RessHandle area = MakeRectRegion(RessRect{0, 0, 100, 100});
    const struct {
        const char* name;
        double xStep, yStep;
    } cases[] = {{"XStep 0", 0, 50}, {"YStep 0", 50, 0}, {"NaN step", nan, 50},
                 {"step 1e-6: 10^16 cells", 1e-6, 1e-6}, {"infinite step", INFINITY, 50}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(GprPatternCellIterator(c.xStep, c.yStep, Rect(0, 0, 1, 1), Matrix(), area, Matrix()),
                     VOZOrivu::Exception);
    }
}

class GprPatternCellIteratorPatternTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
        fDoc.Open();
    }
    // The same order as the set-up in reverse: document closed, handle dropped, then the object
    // layer ended. The check covers a SetUp that stopped before the document was opened.
    void TearDown() override {
        if (fDoc.IsValid()) fDoc.Close();
        fDoc = GADoc();
        GOTerminate();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }
    GAArray Numbers(std::initializer_list<double> values) {
        GAArray a(fDoc, kGADirect);
        for (double v : values) a.Append(GANumber(fDoc, v, kGADirect));
        return a;
    }
    GADoc fDoc;
};

// The pattern's own XStep, YStep, BBox and Matrix are the ones used.
TEST_F(GprPatternCellIteratorPatternTest, ReadsThePatternsEntries) {
    GADict dict(fDoc, kGADirect);
    dict.Put(GName("PatternType"), GANumber(fDoc, 1, kGADirect));
    dict.Put(GName("PaintType"), GANumber(fDoc, 1, kGADirect));
    dict.Put(GName("TilingType"), GANumber(fDoc, 1, kGADirect));
    // The step of 25 is in pattern space; the pattern's Matrix doubles it to 50 device pixels. Had
    // either entry been ignored, the ranges below would differ.
    dict.Put(GName("XStep"), GANumber(fDoc, 25, kGADirect));
    dict.Put(GName("YStep"), GANumber(fDoc, 25, kGADirect));
    dict.Put(GName("BBox"), Numbers({0, 0, 25, 25}));
    dict.Put(GName("Matrix"), Numbers({2, 0, 0, 2, 0, 0}));
    const GTable<GAFilter> none;
    GAStream stream(fDoc, dict, GBuffer("0 0 25 25 re f"), none, kGAIndirect);
    GOTilingColorSpace pattern(stream);
    // Cells of 50 device pixels: the same ranges as 50-point cells at identity.
    GprPatternCellIterator it(pattern, MakeRectRegion(RessRect{0, 0, 100, 100}), Matrix());
    EXPECT_EQ(it.FirstI(), -2);
    EXPECT_EQ(it.EndI(), 3);
    EXPECT_EQ(it.FirstJ(), -2);
    EXPECT_EQ(it.EndJ(), 3);
    ASSERT_TRUE(it.Next());
    const RessHandle cell = it.CellRegion();
    ASSERT_TRUE(cell);
    // The first position is (-2, -2): its box starts at -2 * 25 = -50 and ends at -25 in pattern
    // space, and doubling gives -100 to -50.
    EXPECT_EQ(cell->Box(), (RessRect{-100, -100, -50, -50}));
}

}  // namespace patterncelltest
