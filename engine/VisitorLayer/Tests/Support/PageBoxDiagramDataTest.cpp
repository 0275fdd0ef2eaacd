// Page-box sets (effective boxes, equality, hash) and the layout of their
// schematic diagram: edge order and positions, letters, coincident sides and
// the distance texts; hostile boxes still give a finite drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "GStringTable.h"
#include "GUTF8Encoding.h"
#include "PageBoxDiagramData.h"
#include "PageBoxSet.h"

namespace {

using Rect = PageBoxSet::Rect;
using Edges = PageBoxDiagramData::Edges;

std::string PBDText(const GString& text) {
    const GBuffer bytes = text.Converted(GUTF8Encoding::Instance());
    return std::string(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Length()));
}

// "kind/side@position" of every edge.
std::string PBDEdges(const Edges& edges) {
    std::string out;
    for (const auto& e : edges) {
        if (!out.empty()) out += " ";
        out += std::to_string(e.kind) + "/" + std::to_string(e.side) + "@" +
               std::to_string(static_cast<int>(std::lround(e.position)));
    }
    return out;
}

class PageBoxDiagramDataTest : public ::testing::Test {
protected:
    void SetUp() override { PageBoxSet::RegisterStrings(); }
};

TEST_F(PageBoxDiagramDataTest, EffectiveBoxesFallBackAndAreClippedToTheMediaBox) {
    PageBoxSet set;
    set.SetBox(PageBoxSet::kMediaBox, Rect(0, 0, 612, 792));
    for (int32_t slot = 0; slot < PageBoxSet::kSlotCount; ++slot)
        EXPECT_TRUE(set.GetEffectiveBox(slot).IsEqual(Rect(0, 0, 612, 792))) << slot;
    set.SetBox(PageBoxSet::kCropBox, Rect(10, 10, 600, 700));
    set.SetBox(PageBoxSet::kTrimBox, Rect(-20, 30, 300, 900));
    EXPECT_TRUE(set.GetEffectiveBox(PageBoxSet::kArtBox).IsEqual(Rect(10, 10, 600, 700)));
    EXPECT_TRUE(set.GetEffectiveBox(PageBoxSet::kTrimBox).IsEqual(Rect(0, 30, 300, 792)));
    set.SetBox(PageBoxSet::kBleedBox, Rect(700, 800, 900, 1000));  // entirely outside
    EXPECT_TRUE(set.GetEffectiveBox(PageBoxSet::kBleedBox).IsEmpty());
    EXPECT_TRUE(set.GetEffectiveBox(7).IsEmpty());
    EXPECT_FALSE(set.IsPresent(PageBoxSet::kArtBox));
    set.Clear();
    EXPECT_FALSE(set.IsPresent(PageBoxSet::kMediaBox));
    EXPECT_TRUE(set.GetBox(PageBoxSet::kCropBox).IsEmpty());
}

TEST_F(PageBoxDiagramDataTest, SetsEqualWithinTheToleranceAndHashExactOnesAlike) {
    PageBoxSet a, b;
    a.SetBox(PageBoxSet::kMediaBox, Rect(0, 0, 612, 792));
    b.SetBox(PageBoxSet::kMediaBox, Rect(0, 0, 612.000001, 792));
    EXPECT_TRUE(a.Equals(b));
    b.SetBox(PageBoxSet::kMediaBox, Rect(0, 0, 612, 792));
    EXPECT_EQ(a.Hash(), b.Hash());
    b.SetRotation(90);
    EXPECT_FALSE(a == b);
    b.SetRotation(0);
    b.SetBox(PageBoxSet::kTrimBox, Rect());
    EXPECT_FALSE(a.Equals(b));  // presence counts, even of a zero box
    EXPECT_EQ(PageBoxSet::NestingRank(9), 0);
    EXPECT_EQ(PageBoxSet::LetterTextID(-1), 0);
}

// A media box alone: five coinciding sides on each side, 3 apart, and the
// gap between the lower and the upper sides.
TEST_F(PageBoxDiagramDataTest, AMediaBoxAloneGivesFiveCoincidingSidesPerSide) {
    PageBoxSet set;
    set.SetBox(PageBoxSet::kMediaBox, Rect(0, 0, 612, 792));
    const PageBoxDiagramData diagram(set, true);
    EXPECT_EQ(PBDEdges(diagram.GetHorizontalEdges()),
              "3/0@0 2/0@3 1/0@6 4/0@9 0/0@12 0/1@87 4/1@90 1/1@93 2/1@96 3/1@99");
    EXPECT_EQ(PBDEdges(diagram.GetVerticalEdges()),
              "3/0@0 2/0@3 1/0@6 4/0@9 0/0@12 0/1@102 4/1@105 1/1@108 2/1@111 3/1@114");
    ASSERT_EQ(diagram.GetSchematicBoxes().size(), 5u);
    EXPECT_TRUE(diagram.GetSchematicBox(PageBoxSet::kMediaBox).IsEqual(Rect(0, 0, 99, 114)));
    EXPECT_TRUE(diagram.GetSchematicBox(PageBoxSet::kArtBox).IsEqual(Rect(12, 12, 87, 102)));

    // Letters of one side lie side by side, centred on the common anchor.
    std::vector<PageBoxDiagramData::Label> letters;
    diagram.LayoutLetters(diagram.GetHorizontalEdges(), false, 10, letters);
    ASSERT_EQ(letters.size(), 10u);
    std::string texts;
    for (const auto& l : letters) texts += PBDText(l.text);
    EXPECT_EQ(texts, "MCBTAATBCM");
    // Anchor of the left side: x = 6 (mean of 0..12), y = 57 (mean of the box middles).
    EXPECT_DOUBLE_EQ(letters[0].position.x, 6 - 5);
    EXPECT_DOUBLE_EQ(letters[0].position.y, 57 - 5 + 20);
    EXPECT_DOUBLE_EQ(letters[2].position.y, 57 - 5);
    EXPECT_DOUBLE_EQ(letters[4].position.y, 57 - 5 - 20);
    EXPECT_EQ(letters[0].kind, PageBoxSet::kMediaBox);

    // Only the media box's sides remain for the dimensions.
    Edges edges = diagram.GetHorizontalEdges();
    PageBoxDiagramData::RemoveCoincidentEdges(edges);
    EXPECT_EQ(PBDEdges(edges), "3/0@0 3/1@99");
}

TEST_F(PageBoxDiagramDataTest, DefinedBoxesOnlyTakePartWhenPresent) {
    PageBoxSet set;
    set.SetBox(PageBoxSet::kMediaBox, Rect(0, 0, 612, 792));
    set.SetBox(PageBoxSet::kTrimBox, Rect(9, 9, 603, 783));
    const PageBoxDiagramData diagram(set, false);
    EXPECT_EQ(PBDEdges(diagram.GetHorizontalEdges()), "3/0@0 4/0@15 4/1@90 3/1@105");
    EXPECT_EQ(diagram.GetVerticalEdges().size(), 4u);
    EXPECT_EQ(diagram.GetSchematicBoxes().size(), 2u);
    EXPECT_TRUE(diagram.GetSchematicBox(PageBoxSet::kCropBox).IsEmpty());
}

TEST_F(PageBoxDiagramDataTest, TheOuterBoxKeepsACoincidentSide) {
    PageBoxSet set;
    set.SetBox(PageBoxSet::kMediaBox, Rect(0, 0, 612, 792));
    set.SetBox(PageBoxSet::kCropBox, Rect(0, 10, 600, 780));
    Edges edges = PageBoxDiagramData(set, false).GetHorizontalEdges();
    PageBoxDiagramData::RemoveCoincidentEdges(edges);
    EXPECT_EQ(PBDEdges(edges), "3/0@0 2/1@78 3/1@93");
}

// Larger boxes open earlier among sides within a unit of each other.
TEST_F(PageBoxDiagramDataTest, AmongNearSidesTheLargerBoxOpensFirstAndClosesLast) {
    PageBoxSet set;
    set.SetBox(PageBoxSet::kMediaBox, Rect(0.5, 0, 100, 100));
    set.SetBox(PageBoxSet::kBleedBox, Rect(0, 0, 300, 100));  // not nested, larger
    const PageBoxDiagramData diagram(set, false);
    EXPECT_EQ(PBDEdges(diagram.GetHorizontalEdges()), "1/0@0 3/0@3 3/1@78 1/1@93");
}

// Sides within the engine tolerance of each other sort by nesting, as
// coinciding ones do, although their coordinates differ a little.
TEST_F(PageBoxDiagramDataTest, SidesWithinTheToleranceSortByNesting) {
    PageBoxSet set;
    set.SetBox(PageBoxSet::kMediaBox, Rect(0, 0, 612, 792));
    // Of the same width (so that no size order applies), 2^-17 further left.
    const double step = std::ldexp(1.0, -17);
    set.SetBox(PageBoxSet::kCropBox, Rect(-step, 0, 612 - step, 792));
    const PageBoxDiagramData diagram(set, false);
    EXPECT_EQ(PBDEdges(diagram.GetHorizontalEdges()), "3/0@0 2/0@3 2/1@78 3/1@81");
}

TEST_F(PageBoxDiagramDataTest, DistanceTextsShowTinyDistancesWithSixDecimals) {
    PageBoxSet set;
    set.SetBox(PageBoxSet::kMediaBox, Rect(0, 0, 612, 792));
    set.SetBox(PageBoxSet::kCropBox, Rect(0.001, 12.5, 600, 792));
    const PageBoxDiagramData diagram(set, false);
    for (bool vertical : {false, true}) {
        Edges edges = vertical ? diagram.GetVerticalEdges() : diagram.GetHorizontalEdges();
        PageBoxDiagramData::RemoveCoincidentEdges(edges);
        std::vector<PageBoxDiagramData::Line> lines;
        std::vector<PageBoxDiagramData::Label> labels;
        const Rect frame(0, 0, 100, 120);
        diagram.LayoutDimensions(edges, vertical, 8, frame, false, lines, labels);
        ASSERT_EQ(lines.size(), edges.size());
        ASSERT_EQ(labels.size(), edges.size() - 1);
        std::string texts;
        for (const auto& l : labels) texts += PBDText(l.text) + ";";
        if (!vertical) {
            EXPECT_EQ(texts, "0.001;600;12;");
            // Extension lines from the dimension line below to each box's bottom.
            EXPECT_DOUBLE_EQ(lines[0].from.y, -20);
            EXPECT_DOUBLE_EQ(lines[0].to.y, diagram.GetSchematicBox(edges[0].kind).bottom);
            EXPECT_DOUBLE_EQ(labels[0].angle, -90);
            EXPECT_DOUBLE_EQ(labels[0].position.y, -10);
            EXPECT_DOUBLE_EQ(labels[0].position.x, edges[0].position + (edges[1].position - edges[0].position - 8) / 2);
        } else {
            EXPECT_EQ(texts, "12.5;779.5;");  // the two top sides coincide: the media box's stays
            EXPECT_DOUBLE_EQ(lines[0].from.x, 120);
            EXPECT_DOUBLE_EQ(labels[0].position.x, 110);
            EXPECT_DOUBLE_EQ(labels[0].angle, 0);
        }
    }
    std::vector<PageBoxDiagramData::Line> lines;
    std::vector<PageBoxDiagramData::Label> labels;
    diagram.LayoutDimensions(diagram.GetHorizontalEdges(), false, 8, Rect(), true, lines, labels);
    EXPECT_EQ(PBDText(labels[0].text), "0.001 pt");
}

// Inverted, huge, infinite and undefined coordinates: the diagram stays
// finite and every box keeps a rectangle.
TEST_F(PageBoxDiagramDataTest, HostileBoxesGiveAFiniteDiagram) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    PageBoxSet set;
    set.SetBox(PageBoxSet::kMediaBox, Rect(612, 792, 0, 0));
    set.SetBox(PageBoxSet::kCropBox, Rect(-1e308, nan, 1e308, inf));
    set.SetBox(PageBoxSet::kTrimBox, Rect(nan, nan, nan, nan));
    set.SetBox(PageBoxSet::kArtBox, Rect(5, 5, 5, 5));
    for (bool effective : {false, true}) {
        const PageBoxDiagramData diagram(set, effective);
        for (const Edges* edges : {&diagram.GetHorizontalEdges(), &diagram.GetVerticalEdges()}) {
            for (const auto& e : *edges) EXPECT_TRUE(std::isfinite(e.position));
            std::vector<PageBoxDiagramData::Label> labels;
            diagram.LayoutLetters(*edges, edges == &diagram.GetVerticalEdges(), 10, labels);
            EXPECT_EQ(labels.size(), edges->size());
            for (const auto& l : labels) EXPECT_TRUE(std::isfinite(l.position.x) && std::isfinite(l.position.y));
        }
        for (const auto& box : diagram.GetSchematicBoxes())
            EXPECT_TRUE(std::isfinite(box.second.left) && std::isfinite(box.second.top));
    }
}

}  // namespace
