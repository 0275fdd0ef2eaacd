// Clicks on seeded contents of ten thousand objects (paths with holes and
// turned paths; nested, atomic, blended and clipping groups; layers; hidden
// and locked objects) against a brute-force scan: every leaf that is not a
// clipping path, hidden or locked, whose visual box holds the point and an
// odd number of whose flattened painted outlines cover it (Boost.Geometry's
// covered_by), in paint order, each taken to its target by a direct
// recursive model of what a click selects.
#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <random>
#include <vector>

#include "ContentClasses.h"
#include "SelectionTestShapes.h"
#include "SelectionWatcher.h"
#include "Segments.h"

using namespace KvelDoc;
using namespace selection_test_shapes;

namespace selection_hit_oracle_test {

// The tree as it was built, kept beside the content.
struct HitOracleNode {
    Selectable* object = nullptr;
    int parent = -1;
    std::vector<int> children;
    bool group = false, atomic = false, blended = false, clip = false, hidden = false, locked = false;
};

class HitOracleTree {
public:
    HitOracleTree(Content& content, uint32_t seed, int objects) : fContent(content), fRandom(seed) {
        while (static_cast<int>(fNodes.size()) < objects) {
            const int32_t x = Uniform(0, kPage), y = Uniform(0, kPage);
            MakeObject(-1, x, y, 0);
        }
    }

    const std::vector<HitOracleNode>& Nodes() const { return fNodes; }

    // What a click on the node selects, straight from the built tree.
    int Resolve(int index) const {
        const int parent = fNodes[static_cast<size_t>(index)].parent;
        if (parent < 0) return index;
        const HitOracleNode& up = fNodes[static_cast<size_t>(parent)];
        if (up.atomic) return Resolve(parent);
        int seen = 0;
        for (int child : up.children) {
            const HitOracleNode& sibling = fNodes[static_cast<size_t>(child)];
            if (sibling.clip) continue;
            if (++seen == 2) return StopOrAtomic(index);
            if (sibling.group && sibling.blended) return StopOrAtomic(index);
        }
        return Resolve(parent);
    }

    // A stop below an atomic group goes on from the nearest one.
    int StopOrAtomic(int index) const {
        for (int up = fNodes[static_cast<size_t>(index)].parent; up >= 0; up = fNodes[static_cast<size_t>(up)].parent)
            if (fNodes[static_cast<size_t>(up)].atomic) return Resolve(up);
        return index;
    }

    static constexpr int32_t kPage = 400000;

private:
    int32_t Uniform(int32_t low, int32_t high) { return fRandom.Uniform(low, high); }
    bool Chance(int percent) { return Uniform(0, 99) < percent; }

    Group* GroupOf(int parent) const {
        return parent < 0 ? nullptr : static_cast<Group*>(fNodes[static_cast<size_t>(parent)].object);
    }

    int Record(Selectable* object, int parent) {
        HitOracleNode node;
        node.object = object;
        node.parent = parent;
        if (Chance(5)) node.hidden = object->SetHidden(true);
        if (Chance(5)) node.locked = object->SetLocked(true);
        fNodes.push_back(node);
        const int index = static_cast<int>(fNodes.size()) - 1;
        if (parent >= 0) fNodes[static_cast<size_t>(parent)].children.push_back(index);
        return index;
    }

    std::vector<Polygon> Shape(int32_t x, int32_t y) {
        const int32_t w = Uniform(1500, 30000), h = Uniform(1500, 30000);
        switch (Uniform(0, 4)) {
            case 0: return {{{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}};
            case 1: return {{{x, y}, {x + w, y + Uniform(0, h)}, {x + Uniform(0, w), y + h}}};
            case 2: {
                // A ring: the hole well inside the outer outline.
                const int32_t mw = w / 4, mh = h / 4;
                return {{{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}},
                        {{x + mw, y + mh}, {x + w - mw, y + mh}, {x + w - mw, y + h - mh}, {x + mw, y + h - mh}}};
            }
            case 3: return {{{x, y}, {x + w, y}, {x + w, y + h / 3}, {x + w / 3, y + h / 3}, {x + w / 3, y + h}, {x, y + h}}};
            default:
                return {{{x, y}, {x + w / 3, y}, {x + w / 3, y + h}, {x, y + h}},
                        {{x + 2 * w / 3, y}, {x + w, y}, {x + w, y + h}, {x + 2 * w / 3, y + h}}};
        }
    }

    int MakePath(int parent, int32_t x, int32_t y, bool clip) {
        Path* path = AddSelectionPath(fContent, GroupOf(parent), Shape(x, y));
        if (Chance(15)) {
            const double angle = Uniform(0, 359) * 3.14159265358979 / 180.0;
            const double c = std::cos(angle), s = std::sin(angle);
            // About the path's corner, so that it stays near its place.
            path->SetTransformation(KvelObj::Transformation(c, s, -s, c, x - c * x + s * y, y - s * x - c * y), 0);
        }
        if (clip) path->SetClippingPath(true);
        const int index = Record(path, parent);
        fNodes[static_cast<size_t>(index)].clip = clip;
        return index;
    }

    void MakeObject(int parent, int32_t x, int32_t y, int depth) {
        const int kind = depth >= 5 ? 0 : Uniform(0, 99);
        if (kind < 50) {
            MakePath(parent, x, y, false);
            return;
        }
        Group* group = nullptr;
        if (kind < 58)
            group = AddSelectionGroup<Layer>(fContent, GroupOf(parent));
        else
            group = AddSelectionGroup(fContent, GroupOf(parent));
        const int index = Record(group, parent);
        HitOracleNode& node = fNodes[static_cast<size_t>(index)];
        node.group = true;
        if (kind >= 58 && kind < 68) {
            group->SetAtomic(true);
            node.atomic = true;
        } else if (kind >= 68 && kind < 74) {
            group->SetTransparency(std::make_shared<KvelBlend::Transparency>(KvelBlend::Multiply, 1.0f, 1.0f, false,
                                                                            false, false));
            node.blended = true;
        } else if (kind >= 74 && kind < 78) {
            group->SetTransparency(std::make_shared<KvelBlend::Transparency>());
        }
        const bool clipped = kind >= 78 && kind < 90;
        if (clipped) MakePath(index, x + Uniform(-5000, 5000), y + Uniform(-5000, 5000), true);
        const int count = Uniform(1, clipped ? 2 : 4);
        for (int i = 0; i < count; ++i)
            MakeObject(index, x + Uniform(-15000, 15000), y + Uniform(-15000, 15000), depth + 1);
    }

    Content& fContent;
    SelectionRandom fRandom;
    std::vector<HitOracleNode> fNodes;
};

// A leaf as the scan sees it: its box and its painted outlines.
struct HitOracleLeaf {
    int node;
    KvelObj::Rectangle box;
    std::vector<SelectionOracleRing> outlines;
};

std::vector<HitOracleLeaf> ScanLeaves(const HitOracleTree& tree) {
    std::vector<HitOracleLeaf> leaves;
    const auto& nodes = tree.Nodes();
    for (size_t i = 0; i < nodes.size(); ++i) {
        const HitOracleNode& node = nodes[i];
        if (node.group || node.clip || node.hidden || node.locked) continue;
        HitOracleLeaf leaf{static_cast<int>(i), node.object->GetBoundingBox(16, 1000.0), {}};
        for (auto at = node.object->CompoundsBegin(2, 1.0), end = node.object->CompoundsEnd(2, 1.0); at != end; ++at)
            for (const KvelObj::Outline* outline : **at) leaf.outlines.push_back(FlattenedRing(outline));
        leaves.push_back(std::move(leaf));
    }
    return leaves;
}

// Leaves are listed in creation order, which is paint order: every object
// was appended after the ones before it.
std::vector<Selectable*> ScanHits(const HitOracleTree& tree, const std::vector<HitOracleLeaf>& leaves,
                                  const KvelObj::Point& point, size_t& climbed) {
    std::vector<Selectable*> hits;
    climbed = 0;
    for (const HitOracleLeaf& leaf : leaves) {
        if (!leaf.box.Contains(point)) continue;
        bool inside = false;
        for (const SelectionOracleRing& ring : leaf.outlines)
            if (RingCovers(ring, point)) inside = !inside;
        if (!inside) continue;
        const int target = tree.Resolve(leaf.node);
        if (target != leaf.node) ++climbed;
        hits.push_back(tree.Nodes()[static_cast<size_t>(target)].object);
    }
    return hits;
}

}  // namespace selection_hit_oracle_test

using namespace selection_hit_oracle_test;

TEST(SelectionHitOracleTest, HitListsMatchABruteForceScanOnSeededContents) {
    constexpr int kObjects = 10000;
    constexpr int kPoints = 5000;
    for (uint32_t seed : {17u, 4711u}) {
        Content content;
        HitOracleTree tree(content, seed, kObjects);
        const std::vector<HitOracleLeaf> leaves = ScanLeaves(tree);
        std::mt19937 random(seed * 31u + 7u);
        std::uniform_int_distribution<int32_t> coordinate(-20000, HitOracleTree::kPage + 40000);
        std::uniform_int_distribution<size_t> pick(0, leaves.size() - 1);
        size_t hitPoints = 0, hits = 0, failures = 0, climbs = 0;
        for (int i = 0; i < kPoints && failures < 5; ++i) {
            KvelObj::Point point(coordinate(random), coordinate(random));
            // Every fourth point on an edge or corner of a leaf's box.
            if (i % 4 == 0) {
                const KvelObj::Rectangle& box = leaves[pick(random)].box;
                const int32_t xs[] = {box.x, static_cast<int32_t>(box.Right()), box.x + box.width / 2};
                const int32_t ys[] = {box.y, static_cast<int32_t>(box.Top()), box.y + box.height / 2};
                point = KvelObj::Point(xs[i / 4 % 3], ys[i / 12 % 3]);
            }
            size_t climbed = 0;
            const std::vector<Selectable*> expected = ScanHits(tree, leaves, point, climbed);
            climbs += climbed;
            Selectable* topmost = SelectionWatcher::Instance().CollectAt(&content, point);
            const std::vector<Selectable*>& got = SelectionWatcher::Instance().GetHits();
            if (got != expected) ++failures;
            EXPECT_EQ(got, expected) << "seed " << seed << " point " << point.x.value << "," << point.y.value;
            EXPECT_EQ(topmost, expected.empty() ? nullptr : expected.back());
            hitPoints += expected.empty() ? 0 : 1;
            hits += expected.size();
        }
        // The contents are dense enough that most points hit something.
        EXPECT_GT(hitPoints, static_cast<size_t>(kPoints / 2)) << seed;
        EXPECT_GT(hits, hitPoints) << seed;
        // Many hits are taken to a group.
        EXPECT_GT(climbs, hits / 10) << seed;
        std::cout << "seed " << seed << ": " << hitPoints << " points hit, " << hits << " hits, " << climbs << " climbed\n";
    }
}
