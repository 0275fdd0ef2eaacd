/*
 * Checks the spans that a chain of clips leaves on a line, read as crossings in pairs of start and
 * end x. The tests build clips from device-space boxes, pass a line's centre y to ComputeLine and
 * then read the crossings and IsEmpty for that line. The members of a clip and the clips of a
 * chain intersect, while the paths inside a group unite. Lines go from top to bottom within a
 * test, because IsEmpty turns true once nothing can show further down, not merely when the current
 * line has no spans.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Clip.h"
#include "Compound.h"
#include "PathBuilder.h"

namespace {

using namespace KvelSc;

constexpr int32_t kSize = 100;

ConverterGeometry Geometry() {
    // The comma expression runs KvelObj::Initialize and yields true; being static, it runs on the
    // first call only.
    static const bool ready = (KvelObj::Initialize(), true);
    (void)ready;
    ConverterGeometry g;
    // 100 units map to 100 pixels, so expected x values can be read straight from the boxes.
    g.Set(KvelObj::Rectangle(0, 0, kSize, kSize), kSize, kSize, false);
    return g;
}

// A rectangle given in device space [x0, x1) x [y0, y1).
std::unique_ptr<KvelObj::Compound> Box(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    auto compound = std::make_unique<KvelObj::Compound>();
    // Page y grows upwards and device y downwards, so the box is flipped: device rows 40 to 50
    // become a rectangle at y = 100 - 50 = 50 of height 10.
    compound->Append(KvelObj::MakeRectanglePath(KvelObj::Rectangle(x0, kSize - y1, x1 - x0, y1 - y0)));
    return compound;
}

std::shared_ptr<ClipObject> ClipBox(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    return std::make_shared<ClipObject>(Geometry(), *Box(x0, y0, x1, y1), 1);
}

std::vector<double> Xs(const Clip& clip) {
    std::vector<double> out;
    for (const Crossing* c = clip.FirstCrossing(); c != clip.EndCrossing(); ++c) out.push_back(c->x);
    return out;
}

// Counts the lines it is asked for.
class CountingMember : public ClipBase {
public:
    void ComputeLine(double y) override {
        // Counts calls, not distinct lines, so a second request for the same y would show.
        ++computed;
        fEdges.CrossingsAt(y);
    }
    const Crossing* FirstCrossing() const override { return fEdges.Crossings().begin(); }
    const Crossing* EndCrossing() const override { return fEdges.Crossings().end(); }
    bool IsEmpty() const override { return fEdges.EdgeCount() == 0; }

    CountingMember() { fEdges.AddRectangle(10, 0, 20, 50); }
    int32_t computed = 0;

private:
    Intersections fEdges{1, false};
};

TEST(ClipTest, AChainWithoutMembersRestrictsNothing) {
    ResourceManager manager;
    auto top = std::make_shared<Clip>();
    Clip clip(std::make_shared<Clip>(top));
    // An empty crossing list is ambiguous: it can mean no restriction or nothing visible.
    // HasClipping tells the two apart.
    EXPECT_FALSE(HasClipping(clip));
    clip.ComputeLine(5.5);
    EXPECT_TRUE(Xs(clip).empty());
    EXPECT_FALSE(IsEmpty(clip));
}

TEST(ClipTest, AClipWithoutMembersGivesItsParentsSpans) {
    ResourceManager manager;
    auto parent = std::make_shared<Clip>();
    parent->AddMember(ClipBox(10, 0, 40, 50));
    Clip clip(parent);
    EXPECT_TRUE(HasClipping(clip));
    clip.ComputeLine(5.5);
    EXPECT_EQ(Xs(clip), (std::vector<double>{10, 40}));
}

TEST(ClipTest, AMemberWithoutEdgesClipsEverything) {
    ResourceManager manager;
    KvelObj::Compound none;
    Clip clip;
    clip.AddMember(std::make_shared<ClipObject>(Geometry(), none, 1));
    for (double y : {0.5, 10.5, 90.5}) {
        clip.ComputeLine(y);
        EXPECT_TRUE(Xs(clip).empty());
        EXPECT_TRUE(IsEmpty(clip));
    }
    // A contour of horizontal steps only.
    Clip flat;
    auto group = std::make_shared<ClipGroup>();
    KvelObj::PathBuilder builder;
    builder.MoveTo(KvelObj::Point(0, 50));
    builder.LineTo(KvelObj::Point(30, 50));
    KvelObj::Compound line;
    line.Append(KvelObj::AsOutline(builder.Close()));
    // The closed path runs along y = 50 only, so it has no height and leaves no edge for a line to
    // cross.
    flat.AddMember(std::make_shared<ClipObject>(Geometry(), line, 0));
    flat.ComputeLine(50.5);
    EXPECT_TRUE(IsEmpty(flat));
}

TEST(ClipTest, BelowTheClipPathEverythingIsClippedAway) {
    ResourceManager manager;
    auto clip = std::make_shared<Clip>();
    clip->AddMember(ClipBox(0, 0, 30, 10));
    Clip below(clip);
    below.AddMember(ClipBox(0, 0, 30, 90));
    below.ComputeLine(5.5);
    EXPECT_EQ(Xs(below), (std::vector<double>{0, 30}));
    EXPECT_FALSE(IsEmpty(below));
    // Row 20 lies inside the child's own box, which reaches row 90, so the emptiness comes from
    // the parent. Computing the child also brings the parent to this line, as IsEmpty(*clip)
    // shows.
    below.ComputeLine(20.5);
    EXPECT_TRUE(Xs(below).empty());
    EXPECT_TRUE(IsEmpty(*clip));
    EXPECT_TRUE(IsEmpty(below));
    below.ComputeLine(30.5);
    EXPECT_TRUE(Xs(below).empty());
}

TEST(ClipTest, ALineIsComputedOnce) {
    ResourceManager manager;
    auto member = std::make_shared<CountingMember>();
    Clip clip;
    clip.AddMember(member);
    clip.ComputeLine(5.5);
    const Crossing* first = clip.FirstCrossing();
    clip.ComputeLine(5.5);
    EXPECT_EQ(member->computed, 1);
    // The same address shows that the stored crossings are handed out again, not rebuilt.
    EXPECT_EQ(clip.FirstCrossing(), first);
    EXPECT_EQ(Xs(clip), (std::vector<double>{10, 20}));
    clip.ComputeLine(6.5);
    EXPECT_EQ(member->computed, 2);
}

TEST(ClipTest, AGroupUnitesAndAFurtherMemberIntersects) {
    ResourceManager manager;
    auto group = std::make_shared<ClipGroup>();
    group->AddPath(Geometry(), *Box(0, 0, 10, 50), 1);
    group->AddPath(Geometry(), *Box(20, 0, 30, 50), 0);
    Clip clip;
    clip.AddMember(group);
    clip.ComputeLine(5.5);
    EXPECT_EQ(Xs(clip), (std::vector<double>{0, 10, 20, 30}));
    Clip cut;
    cut.AddMember(group);
    cut.AddMember(ClipBox(5, 0, 25, 50));
    cut.ComputeLine(6.5);
    // The union 0-10 and 20-30 cut by 5-25 leaves 5-10 and 20-25.
    EXPECT_EQ(Xs(cut), (std::vector<double>{5, 10, 20, 25}));
}

// Overlapping paths of one group: one span each line, never a path twice.
TEST(ClipTest, OverlappingPathsOfAGroupMerge) {
    ResourceManager manager;
    auto group = std::make_shared<ClipGroup>();
    group->AddPath(Geometry(), *Box(0, 0, 40, 50), 1);
    group->AddPath(Geometry(), *Box(5, 0, 10, 50), 1);
    group->AddPath(Geometry(), *Box(20, 0, 25, 50), 1);
    Clip clip;
    clip.AddMember(group);
    clip.AddMember(ClipBox(0, 0, 100, 50));
    clip.ComputeLine(5.5);
    EXPECT_EQ(Xs(clip), (std::vector<double>{0, 40}));
}

TEST(ClipTest, AGroupThatMissesTheLineYieldsNoSpans) {
    ResourceManager manager;
    auto group = std::make_shared<ClipGroup>();
    group->AddPath(Geometry(), *Box(0, 40, 10, 50), 1);
    Clip clip;
    clip.AddMember(group);
    clip.ComputeLine(5.5);
    EXPECT_TRUE(Xs(clip).empty());
    EXPECT_TRUE(HasClipping(clip));
    // The path starts at row 40, so a caller that stops on IsEmpty must not be told so at row 5.
    EXPECT_FALSE(IsEmpty(clip));
    clip.ComputeLine(45.5);
    EXPECT_EQ(Xs(clip), (std::vector<double>{0, 10}));
}

// Ten thousand levels of clips are computed without recursion.
TEST(ClipTest, DeepChains) {
    ResourceManager manager;
    auto clip = std::make_shared<Clip>();
    clip->AddMember(ClipBox(0, 0, 50, 50));
    // Each new clip has no members and takes the previous one as parent, so the single box at the
    // bottom decides the result.
    for (int32_t i = 0; i < 10000; ++i) clip = std::make_shared<Clip>(clip);
    clip->ComputeLine(5.5);
    EXPECT_EQ(Xs(*clip), (std::vector<double>{0, 50}));
    // The chain is released level by level through shared pointers.
}

}  // namespace
