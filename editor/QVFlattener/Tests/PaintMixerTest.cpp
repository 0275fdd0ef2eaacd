// The paint mixer: interning of stacks, mixed stacks and pairs, purging,
// groups, progress, and seeded sets of overlapping polygons (nonzero and
// even-odd, holes, shared edges) against an overlay made by shapely.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "DBPaths.h"
#include "PaintMixer.h"
#include "PlanarTestSupport.h"
#include "StatusReporting.h"

namespace {

using KvelTrapper::BlendGroup;
using KvelTrapper::PaintMixer;
using KvelTrapper::PaintMixerPair;
using KvelTrapper::PaintMixerPaintStack;
using KvelTrapper::PaintMixObject;
using Entries = std::vector<int32_t>;
using Contour = std::vector<std::pair<int32_t, int32_t>>;  // (x, y)

// A mixer whose paths carry their object index as their attribute, and
// which keeps what it is given.
class RecordingMixer : public PaintMixer {
public:
    // The null first argument is what Callback().Engine() hands back. The BlendGroup passed here
    // is group 0, which is there before any BeginGroup and remains after Clear().
    RecordingMixer() : PaintMixer(nullptr, new BlendGroup) {}
    // EmitRegion leaves the outlines with this class, so they are freed here. The paint stacks
    // stored beside them belong to the mixer and must not be deleted.
    ~RecordingMixer() override {
        for (auto& region : regions) KvelDB::objdel(region.first);
    }
    int32_t ObjectOfPath(const KvelDB::Path* path) override { return KvelDB::attr(path); }
    // The stack pointer is kept without a copy and read after Mix() has returned, so a stack that
    // was emitted has to outlive later purges.
    void EmitRegion(KvelDB::List* outline, PaintMixerPaintStack* mixed) override {
        regions.emplace_back(outline, mixed);
    }
    void MixStack(PaintMixerPaintStack* reduced) override {
        ++mixes;
        // Calls back into the mixer while it is still working on a stack. This checks that a
        // forced purge leaves alone the stacks the sweep is using at that moment.
        if (purgeWhileMixing) Purge(true);
    }
    std::vector<std::pair<KvelDB::List*, PaintMixerPaintStack*>> regions;
    int mixes = 0;
    bool purgeWhileMixing = false;
};

struct MixPage {
    KvelDB::SpatialTree* tree = KvelDB::treenew();
    ~MixPage() { KvelDB::objdel(tree); }
    // One contour of object `index`, (x, y) as (row y, column x).
    void Add(int32_t index, const Contour& contour, PaintMixObject* object) {
        // patnew and patlin take the row first, so the pair's second member (y) goes before its
        // first (x). The contour must have at least one point.
        KvelDB::Path* path = KvelDB::patnew(contour[0].second, contour[0].first);
        // Starts at 1 because patnew has already placed point 0. patclose joins the last point to
        // the first, so callers do not repeat the first one.
        for (size_t i = 1; i < contour.size(); ++i) KvelDB::patlin(path, contour[i].second, contour[i].first);
        KvelDB::patclose(path);
        KvelDB::setattr(path, index, false);
        // Runs once per contour, so an object of several contours learns the bottom row of each of
        // them. The mixer can drop a stack once the sweep is past the end of its objects.
        object->ExtendEnd(path->bottom);
        KvelDB::objapp(tree, path);
    }
};

// The four zeros are the clip object, the mask depth and the first and last mask object, so the
// result is neither clipped nor masked. AddObject takes over the object; the tests do not delete
// it.
PaintMixObject* MixObject(int32_t rule, int32_t kind = PaintMixObject::kTransparent) {
    return new PaintMixObject(kind, PaintMixObject::kUniform, rule, 0, 0, 0, 0);
}

// Reversing the list keeps the four corners but turns the winding round: Box(0, 0, 10, 20, true)
// gives (0,20), (10,20), (10,0), (0,0). Under the nonzero rule such a box cancels one drawn the
// usual way, which makes a hole.
Contour Box(int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool clockwise = false) {
    Contour c = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    if (clockwise) std::reverse(c.begin(), c.end());
    return c;
}

class CountingReporter : public KvelSys::StatusReporting {};

TEST(PaintMixerTest, EdgeCases) {
    {
        SCOPED_TRACE("a tree without paths");
        RecordingMixer mixer;
        MixPage page;
        CountingReporter reporter;
        mixer.Mix(page.tree, 0, 0, &reporter);
        EXPECT_TRUE(mixer.regions.empty());
        // Even without paths the empty stack is interned, and it takes index 1. The label checks
        // further down rely on this, since label 1 there means that no object covers the place.
        EXPECT_EQ(mixer.StackCount(), 1);
        EXPECT_EQ(mixer.GetStack(1)->entries, Entries{});
        EXPECT_EQ(mixer.MixedIndexOf(mixer.GetStack(1)), 1);
        // A float cannot hold 40000001: between 2^25 and 2^26 neighbouring floats are 4 apart, so
        // the literal rounds to 40000000. The comparison is therefore good to a few such steps,
        // not to one row.
        EXPECT_FLOAT_EQ(reporter.GetRoot().maximum, 40000001.0f);
        EXPECT_EQ(mixer.Callback().Engine(), nullptr);
    }
    {
        SCOPED_TRACE("crossing the same edge of an even-odd object twice");
        RecordingMixer mixer;
        mixer.AddObject(MixObject(PaintMixObject::kEvenOdd));
        // The first object added has index 1, and the outside label is 1 as well. In the calls
        // below, the first argument is a label and the second a signed object index.
        EXPECT_EQ(mixer.Callback().OutsideLabel(), 1);
        const int32_t in = mixer.Callback().CrossLabel(1, 1, 0, 0, 0, 0, 0);
        const int32_t out = mixer.Callback().CrossLabel(in, -1, 0, 0, 0, 0, 0);
        EXPECT_EQ(out, 1);
        // An even-odd object is toggled whatever the sign of the crossing, so going from the empty
        // stack over -1 gives the same interned stack as going over 1.
        EXPECT_EQ(mixer.Callback().CrossLabel(1, -1, 0, 0, 0, 0, 0), in);
        // Provisional attributes: the second's, else the first's, else the
        // first made provisional.
        const int32_t p = KvelTrapper::PaintMixerRecombineParams::kProvisional;
        // The two labels to choose between are the first and the fourth argument. The provisional
        // mark is a bit set on top of the stack index, so 1 | p still names stack 1.
        EXPECT_EQ(mixer.Callback().TouchLabel(in, 0, 0, 1 | p, 0, 0, 0), 1 | p);
        EXPECT_EQ(mixer.Callback().TouchLabel(in | p, 0, 0, 1, 0, 0, 0), in | p);
        EXPECT_EQ(mixer.Callback().TouchLabel(in, 0, 0, 1, 0, 0, 0), in | p);
        // A provisional near side with a final far side starts from there.
        EXPECT_EQ(mixer.Callback().CrossLabel(in | p, 0, 1, 1, 0, 0, 0), in);
        EXPECT_EQ(mixer.Callback().FillOf(in | p), mixer.Callback().FillOf(in));
        // A label of zero, a negative one and one beyond the table all give fill 0 instead of an
        // exception, unlike the unknown object index in the last check.
        EXPECT_EQ(mixer.Callback().FillOf(0), 0);
        EXPECT_EQ(mixer.Callback().FillOf(-5), 0);
        EXPECT_EQ(mixer.Callback().FillOf(999), 0);
        EXPECT_THROW(mixer.Callback().CrossLabel(1, 7, 0, 0, 0, 0, 0), std::out_of_range);
    }
    {
        SCOPED_TRACE("pairs");
        RecordingMixer mixer;
        auto* bc = new PaintMixerPair{0, 3, 5};
        EXPECT_EQ(mixer.InternPair(bc), 2);
        auto* cb = new PaintMixerPair{0, 5, 3};
        // The two members of a pair have no order, so {3, 5} and {5, 3} share an index. InternPair
        // takes the pointer by reference and redirects cb to the pair already in the table; the
        // second allocation must not be used afterwards.
        EXPECT_EQ(mixer.InternPair(cb), 2);
        EXPECT_EQ(cb, bc);
        mixer.AddObject(MixObject(PaintMixObject::kEvenOdd));
        mixer.Callback().OutsideLabel();
        // Class 1 lies below the index of the first pair, which is 2, so it cannot be confused
        // with a pair's.
        EXPECT_EQ(mixer.Callback().EdgeClass(1, 0, 1), 1);
        // A pair of mixed indices beyond the table: the outline goes.
        auto* far = new PaintMixerPair{0, 40, 41};
        const int32_t index = mixer.InternPair(far);
        KvelDB::Sequence* outline = KvelDB::seqmake();
        // The top bit is set on the pair's index, so an index of 3 would go in as 0x80000003, a
        // negative int32_t. The outline is handed over with the call and is not freed by the test.
        mixer.Callback().TakeOutput(outline, static_cast<int32_t>(index | 0x80000000u), true);
        EXPECT_TRUE(mixer.regions.empty());
        mixer.Clear();
        auto* again = new PaintMixerPair{0, 1, 2};
        // Clear() starts the numbering again, so the first new pair gets 2 as in a fresh mixer,
        // while group 0 is kept.
        EXPECT_EQ(mixer.InternPair(again), 2);
        EXPECT_NE(mixer.GetGroup(0), nullptr);
        EXPECT_EQ(mixer.GroupCount(), 1);
    }
    {
        SCOPED_TRACE("groups");
        RecordingMixer mixer;
        const int32_t g1 = mixer.BeginGroup(new BlendGroup);
        const int32_t g2 = mixer.BeginGroup(new BlendGroup);
        // Added while both groups are open, so the object lands in the inner one, g2. EndGroup
        // then returns the group that is current after closing: g1 first, then 0.
        const int32_t object = mixer.AddObject(MixObject(1));
        EXPECT_EQ(mixer.GetObject(object)->GetGroup(), g2);
        EXPECT_EQ(mixer.EndGroup(), g1);
        EXPECT_EQ(mixer.EndGroup(), 0);
        EXPECT_TRUE(mixer.IsGroupWithin(g2, g1));
        EXPECT_TRUE(mixer.IsGroupWithin(g2, 0));
        // Group 7 was not begun, yet it counts as within group 0. The relation runs one way only:
        // g2 is within g1, but g1 is not within g2.
        EXPECT_TRUE(mixer.IsGroupWithin(7, 0));
        EXPECT_FALSE(mixer.IsGroupWithin(0, 3));
        EXPECT_FALSE(mixer.IsGroupWithin(g1, g2));
        // Index 0 stands for no object, so a null object is refused without using up an index.
        EXPECT_EQ(mixer.AddObject(nullptr), 0);
    }
    {
        SCOPED_TRACE("a purge with nothing to drop");
        RecordingMixer mixer;
        for (int i = 0; i < 100000; ++i) {
            auto* stack = new PaintMixerPaintStack(&mixer);
            stack->entries = {i + 1};
            // Set by hand because this mixer has no objects from which an end row could be worked
            // out. The entries differ from stack to stack, so interning cannot merge any of them.
            stack->end = 1000;
            mixer.InternStack(stack);
        }
        EXPECT_EQ(mixer.LiveStacks(), 100000);
        mixer.Purge(false);
        // The threshold moves to one and a half times the live count, 100000 × 1.5, which leaves
        // room for new stacks before the next purge is due.
        EXPECT_EQ(mixer.PurgeThreshold(), 150000);
        EXPECT_EQ(mixer.LiveStacks(), 100000);
    }
}

TEST(PaintMixerTest, EqualPaintsShareAMixedIndexWhenMerging) {
    for (bool merge : {true, false}) {
        SCOPED_TRACE(merge);
        RecordingMixer mixer;
        mixer.SetMergeByPaint(merge);
        MixPage page;
        // Two apart and two side by side, all of one paint.
        const int32_t lefts[] = {1000, 5000, 9000, 10000};
        for (int i = 0; i < 4; ++i) {
            PaintMixObject* object = MixObject(PaintMixObject::kNonZero);
            object->SetPaint(12);
            const int32_t index = mixer.AddObject(object);
            page.Add(index, Box(lefts[i], 1000, lefts[i] + 1000, 2000), object);
        }
        mixer.Mix(page.tree, 0, 0, nullptr);
        // The boxes at 9000 and 10000 share the edge x = 10000. With merging, both sides of that
        // edge have the same mixed index, so the edge disappears and four boxes give three
        // regions.
        ASSERT_EQ(mixer.regions.size(), merge ? 3u : 4u);
        std::set<const PaintMixerPaintStack*> stacks;
        // The set compares addresses, so a size of 1 means that the regions share one stack object
        // and not merely equal ones.
        for (const auto& region : mixer.regions) stacks.insert(region.second);
        EXPECT_EQ(stacks.size(), merge ? 1u : 4u);
        double largest = 0;
        for (const auto& region : mixer.regions) largest = std::max(largest, planartest::RegionArea(region.first));
        // A single box covers 1000 × 1000 = 1e6 square units, and the joined pair 2000 × 1000,
        // hence 2 after the division.
        EXPECT_NEAR(largest / 1e6, merge ? 2 : 1, 1e-9);
    }
}

TEST(PaintMixerTest, TraceSwitchesBranchBelowTheRoot) {
    struct Case {
        KvelSys::DebugSwitch& trace;
        const char* name;
        KvelSys::DebugSwitch* parent;
    } const cases[] = {
        {KvelTrapper::KvelTrapperSwitch(), "KvelTrapper", &KvelSys::GetRootSwitch()},
        {KvelTrapper::CompressSwitch(), "Compress", &KvelTrapper::KvelTrapperSwitch()},
        {KvelTrapper::ConnectSwitch(), "Connect", &KvelTrapper::KvelTrapperSwitch()},
        {KvelTrapper::DatabaseSwitch(), "Database", &KvelTrapper::KvelTrapperSwitch()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.trace.GetShortName(), c.name);
        EXPECT_EQ(c.trace.GetDescription(), c.name);
        // Compares addresses, so each accessor has to return the same switch object on every call.
        EXPECT_EQ(c.trace.GetParent(), c.parent) << c.name;
    }
}

// Seeded pages of overlapping polygons against shapely's overlay: the area
// each set of covering objects gets.
TEST(PaintMixerTest, SeededOverlapsAgreeWithShapely) {
    if (planartest::RunPython("import shapely\nprint('ok')\n").empty()) GTEST_SKIP() << "python3-shapely is needed";
    // The seed is fixed, but the standard leaves the algorithm of uniform_int_distribution open,
    // so another standard library may draw other pages. The checks hold for whatever is drawn.
    std::mt19937 random(352);
    std::uniform_int_distribution<int> grid(0, 20), count(2, 7), contours(1, 3), style(0, 3);
    for (int trial = 0; trial < 24; ++trial) {
        SCOPED_TRACE(trial);
        RecordingMixer mixer;
        mixer.purgeWhileMixing = trial % 4 == 3;
        // Distinct paints keep every covering set a stack of its own.
        mixer.SetMergeByPaint(trial % 2 == 0);
        MixPage page;
        std::ostringstream script;
        script << "from shapely.geometry import Polygon\n"
                  "from shapely.ops import unary_union\n"
                  "objects = []\n";
        double perimeter = 0;
        const int n = count(random);
        for (int k = 0; k < n; ++k) {
            const bool evenOdd = style(random) % 2 == 0;
            PaintMixObject* object = MixObject(evenOdd ? PaintMixObject::kEvenOdd : PaintMixObject::kNonZero);
            // Objects are numbered from 1 in the order they are added, and the script uses k = i +
            // 1 as well, so the stacks on both sides can be compared as keys.
            const int32_t index = mixer.AddObject(object);
            std::vector<std::pair<Contour, bool>> parts;  // contour, a hole of a nonzero object
            const int m = contours(random);
            for (int c = 0; c < m; ++c) {
                // Coordinates on a grid of 500 units: shared edges and
                // vertices are frequent.
                int x0 = grid(random) * 500, y0 = grid(random) * 500, x1 = grid(random) * 500, y1 = grid(random) * 500;
                // Equal coordinates would give a contour without area, so one is moved by a grid
                // step before the two are sorted: 10000 and 10000 become 10000 and 10500.
                if (x0 == x1) x1 += 500;
                if (y0 == y1) y1 += 500;
                if (x0 > x1) std::swap(x0, x1);
                if (y0 > y1) std::swap(y0, y1);
                Contour contour;
                // One contour in four is a triangle with its apex halfway along the base. As the
                // corners are sorted, triangles and boxes wind the same way, so overlapping
                // contours of a nonzero object add up and do not cancel.
                if (style(random) == 0)
                    contour = {{x0, y0}, {x1, y0}, {(x0 + x1) / 2, y1}};
                else
                    contour = Box(x0, y0, x1, y1);
                bool hole = false;
                if (!evenOdd && c == 1 && m == 2 && style(random) < 2) {
                    // A hole strictly inside the first contour's box of a
                    // nonzero object: the box drawn the other way round.
                    const Contour& outer = parts[0].first;
                    int32_t lx = outer[0].first, ly = outer[0].second, hx = lx, hy = ly;
                    for (const auto& p : outer) {
                        lx = std::min(lx, p.first);
                        hx = std::max(hx, p.first);
                        ly = std::min(ly, p.second);
                        hy = std::max(hy, p.second);
                    }
                    // The box is inset by 500 on every side, so a side of 1500 leaves a hole 500
                    // wide, for instance 500 to 1000 within 0 to 1500. Triangles are left out, as
                    // the inset box could stick out of them.
                    if (outer.size() == 4 && hx - lx >= 1500 && hy - ly >= 1500) {
                        contour = Box(lx + 500, ly + 500, hx - 500, hy - 500, true);
                        hole = true;
                    }
                }
                parts.emplace_back(contour, hole);
                page.Add(index, contour, object);
            }
            // Nonzero objects other than a box with its hole are unions:
            // later contours are drawn the same way round.
            script << "parts = [";
            for (const auto& part : parts) {
                script << "Polygon([";
                for (const auto& p : part.first) script << "(" << p.first << "," << p.second << "),";
                script << "]),";
                for (size_t i = 0; i < part.first.size(); ++i) {
                    const auto& a = part.first[i];
                    const auto& b = part.first[(i + 1) % part.first.size()];
                    perimeter += std::hypot(double(a.first) - b.first, double(a.second) - b.second);
                }
            }
            script << "]\n";
            script << "holes = [" ;
            for (const auto& part : parts) script << (part.second ? "True," : "False,");
            script << "]\n";
            if (evenOdd)
                script << "region = parts[0]\nfor p in parts[1:]: region = region.symmetric_difference(p)\n";
            else
                script << "region = unary_union([p for p, h in zip(parts, holes) if not h])\n"
                          "for p, h in zip(parts, holes):\n"
                          "    if h: region = region.difference(p)\n";
            script << "objects.append(region)\n";
        }
        // The pieces stay disjoint. Each object splits every piece into the part it covers, which
        // gains k, and the rest; what no earlier object covered becomes a piece of its own. Two
        // overlapping boxes thus print areas for "1", "1 2" and "2".
        script << "pieces = []\n"
                  "for i, region in enumerate(objects):\n"
                  "    k = i + 1\n"
                  "    covered = unary_union([g for g, s in pieces]) if pieces else None\n"
                  "    new = []\n"
                  "    for g, s in pieces:\n"
                  "        a = g.intersection(region)\n"
                  "        b = g.difference(region)\n"
                  "        if a.area > 0: new.append((a, s + [k]))\n"
                  "        if b.area > 0: new.append((b, s))\n"
                  "    rest = region.difference(covered) if covered is not None else region\n"
                  "    if rest.area > 0: new.append((rest, [k]))\n"
                  "    pieces = new\n"
                  "areas = {}\n"
                  "for g, s in pieces: areas[tuple(s)] = areas.get(tuple(s), 0) + g.area\n"
                  "for s in sorted(areas):\n"
                  "    print(' '.join(map(str, s)), ':', repr(areas[s]))\n";
        mixer.Mix(page.tree, 0, 0, nullptr);
        std::map<Entries, double> mine;
        for (const auto& region : mixer.regions) {
            // One stack may come out as several separate regions, so their areas are summed under
            // its entries.
            mine[region.second->entries] += planartest::EvenOddArea(region.first);
        }
        std::map<Entries, double> theirs;
        const std::string output = planartest::RunPython(script.str());
        ASSERT_FALSE(output.empty()) << script.str();
        std::istringstream lines(output);
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream fields(line);
            Entries set;
            std::string word;
            double area = 0;
            while (fields >> word) {
                // A line such as "1 2 : 250000.0" gives the key {1, 2} and, after the colon, its
                // area.
                if (word == ":") {
                    fields >> area;
                    break;
                }
                set.push_back(std::stoi(word));
            }
            theirs[set] = area;
        }
        // Per stack within perimeter × 1 unit; every stack the overlay
        // finds, and no other.
        for (const auto& entry : theirs) {
            const auto found = mine.find(entry.first);
            // A set the mixer did not produce counts as area 0, so only slivers below the
            // tolerance may be absent.
            const double got = found == mine.end() ? 0 : found->second;
            EXPECT_NEAR(got, entry.second, perimeter + 1) << ::testing::PrintToString(entry.first) << "\n" << script.str();
        }
        for (const auto& entry : mine)
            if (theirs.find(entry.first) == theirs.end())
                EXPECT_LE(entry.second, perimeter + 1) << ::testing::PrintToString(entry.first);
        // If MixStack had not been called, the purge inside it would not have run and the trial
        // would prove nothing about purging.
        if (mixer.purgeWhileMixing) EXPECT_GT(mixer.mixes, 0);
    }
}

// Many overlapping shapes stay bounded in time and memory: the stacks are
// purged as the sweep passes them.
TEST(PaintMixerTest, ManyShapesArePurgedAsTheSweepPasses) {
    RecordingMixer mixer;
    mixer.purgeWhileMixing = true;
    MixPage page;
    std::mt19937 random(4);
    std::uniform_int_distribution<int> place(0, 200000);
    for (int k = 0; k < 400; ++k) {
        PaintMixObject* object = MixObject(k % 2 ? PaintMixObject::kEvenOdd : PaintMixObject::kNonZero);
        const int32_t index = mixer.AddObject(object);
        // Tops are spread over 4000000 rows and a box is 300000 high, so about 30 of the 400 boxes
        // cross a typical row. Most stacks are therefore finished long before the sweep ends.
        const int x = place(random), y = place(random) * 20;
        page.Add(index, Box(x, y, x + 30000, y + 300000), object);
    }
    mixer.Mix(page.tree, 0, 0, nullptr);
    EXPECT_FALSE(mixer.regions.empty());
    // Fewer live stacks than stacks counted means that some were dropped on the way.
    EXPECT_LT(mixer.LiveStacks(), mixer.StackCount());
}

}  // namespace
