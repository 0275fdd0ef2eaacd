/*
 * Checks how one line of overlapping spans becomes visible intervals, runs per object, background
 * runs and highlight runs. Most tests take the same path: ResetLine, EmitSpan into the sweep's own
 * list, Sweep over a line range, then a read of the results. The group and mask tests instead fill
 * a separate SpanList and look at how a span is cut and which state bits it ends up with. The last
 * test compares the sweep with a slow per-pixel calculation on seeded random input. Small helpers
 * flatten results into plain values, so that expectations can be written as literal lists.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "SpanSweep.h"

namespace {

using namespace KvelSc;

// Carries nothing but a paint order, which decides what lies above what. The overrides are empty
// because the tests read the sweep's results directly and draw nothing.
class TestInfo : public ObjectInfo {
public:
    explicit TestInfo(int32_t order) : ObjectInfo(nullptr, Box(), nullptr, false, 0, nullptr, nullptr) {
        paintOrder = order;
    }
    void Activate(ScanConverterImpl&) override {}
    void AddLineSpan(const ConverterSettings&, SpanSweep&, double, const Span&) override {}
    void Render(RenderTarget&, const SpanEntry&, RunMap&) override {}
};

struct R {
    int32_t x, width;
    bool operator==(const R& o) const { return x == o.x && width == o.width; }
};
// gtest picks this up through argument lookup when it prints a failed comparison; without it a
// mismatch would show as raw bytes.
std::ostream& operator<<(std::ostream& out, const R& r) { return out << "{" << r.x << ", " << r.width << "}"; }

// Drops each run's span pointer, so runs compare by position and width alone.
std::vector<R> Runs(const RunList& list) {
    std::vector<R> out;
    for (const KvelSc::Run& r : list) out.push_back({r.x, r.width});
    return out;
}

// Each interval becomes {x, width, baseFlag}, in the order in which the sweep holds them.
std::vector<std::vector<int32_t>> Intervals(const SpanSweep& sweep) {
    std::vector<std::vector<int32_t>> out;
    for (const SweepInterval& i : sweep.Intervals()) out.push_back({i.x, i.width, i.baseFlag});
    return out;
}

// Entries are keyed by tag as well as by object, and the first match wins, so this suits tests
// that use one tag per object. The result is null when the object has no entry; callers that
// dereference it directly rely on the object being visible somewhere.
const RunList* EntryOf(const SpanSweep& sweep, const ObjectInfo& info) {
    for (const auto& entry : sweep.GetEntries())
        if (entry.first.objectInfo == &info) return &entry.second;
    return nullptr;
}

TEST(SpanSweepTest, OneOpaqueSpan) {
    TestInfo a(0);
    SpanSweep sweep(HighlightOptions(), false);
    sweep.ResetLine();
    EmitSpan(sweep.Spans(), &a, {10, 10}, &a, 0x01);
    sweep.Sweep({0, 100});
    EXPECT_EQ(Intervals(sweep), (std::vector<std::vector<int32_t>>{{10, 10, 0}}));
    EXPECT_TRUE(sweep.BaseRuns().empty());
    // ASSERT rather than EXPECT, since begin() of an empty container must not be dereferenced
    // below.
    ASSERT_EQ(sweep.GetEntries().size(), 1u);
    const auto& entry = *sweep.GetEntries().begin();
    EXPECT_EQ(entry.first.tag, &a);
    ASSERT_EQ(entry.second.size(), 1u);
    // Compares addresses: a run points at the record in the sweep's own list, so that list has to
    // stay in place while runs are being read.
    EXPECT_EQ(entry.second[0].span, &sweep.Spans()[0]);
    EXPECT_EQ(Runs(entry.second), (std::vector<R>{{10, 10}}));
    EXPECT_EQ(sweep.HighlightRuns(), nullptr);
}

TEST(SpanSweepTest, GapsUnderAnUpperObjectAreBridgedUpToFifteenPixels) {
    TestInfo lower(0), upper(1);
    SpanSweep sweep(HighlightOptions(), false);
    sweep.ResetLine();
    // The upper span goes in first on purpose: the paint order, not the order of emission, decides
    // which one hides the other.
    EmitSpan(sweep.Spans(), &upper, {10, 10}, nullptr, 0);
    EmitSpan(sweep.Spans(), &lower, {0, 30}, nullptr, 0);
    sweep.Sweep({0, 100});
    EXPECT_EQ(Intervals(sweep), (std::vector<std::vector<int32_t>>{{0, 10, 0}, {10, 10, 0}, {20, 10, 0}}));
    EXPECT_EQ(Runs(*EntryOf(sweep, upper)), (std::vector<R>{{10, 10}}));
    // The upper span hides [10, 20), a gap of 10 pixels between the lower object's two visible
    // parts, so they join into one run.
    EXPECT_EQ(Runs(*EntryOf(sweep, lower)), (std::vector<R>{{0, 30}}));

    sweep.ResetLine();
    EmitSpan(sweep.Spans(), &lower, {0, 50}, nullptr, 0);
    EmitSpan(sweep.Spans(), &upper, {10, 20}, nullptr, 0);
    sweep.Sweep({0, 100});
    // Here [10, 30) is hidden. The gap of 20 is over the limit, so the runs stay apart, and
    // nothing of the previous line is left in the entry.
    EXPECT_EQ(Runs(*EntryOf(sweep, lower)), (std::vector<R>{{0, 10}, {30, 20}}));
}

TEST(SpanSweepTest, ATranslucentSpanShowsWhatLiesBelow) {
    TestInfo lower(0), upper(1);
    SpanSweep sweep(HighlightOptions(), false);
    sweep.ResetLine();
    EmitSpan(sweep.Spans(), &lower, {0, 20}, nullptr, 0);
    // State 0x08 keeps the upper span from hiding the lower one. The opaque lower span still
    // closes off the background, hence the empty base runs.
    EmitSpan(sweep.Spans(), &upper, {5, 10}, nullptr, 0x08);
    sweep.Sweep({0, 100});
    EXPECT_EQ(Runs(*EntryOf(sweep, lower)), (std::vector<R>{{0, 20}}));
    EXPECT_EQ(Runs(*EntryOf(sweep, upper)), (std::vector<R>{{5, 10}}));
    EXPECT_TRUE(sweep.BaseRuns().empty());
}

TEST(SpanSweepTest, SeeThroughSpansAndKnockoutShowTheBackground) {
    // Two ways to the same result: spans that carry 0x04 or 0x08, or opaque spans in a sweep built
    // with knockout set.
    for (bool knockout : {false, true}) {
        TestInfo lower(0), upper(1);
        SpanSweep sweep(HighlightOptions(), knockout);
        sweep.ResetLine();
        EmitSpan(sweep.Spans(), &lower, {0, 20}, nullptr, knockout ? 0 : 0x04);
        EmitSpan(sweep.Spans(), &upper, {10, 20}, nullptr, knockout ? 0 : 0x08);
        sweep.Sweep({0, 100});
        EXPECT_EQ(Intervals(sweep), (std::vector<std::vector<int32_t>>{{0, 10, 8}, {10, 10, 8}, {20, 10, 8}}));
        // The three intervals all have base flag 8 and touch each other, so the background comes
        // out as a single run.
        EXPECT_EQ(Runs(sweep.BaseRuns()), (std::vector<R>{{0, 30}}));
    }
}

TEST(SpanSweepTest, TheLineRangeCutsIntervalsAndTouchingSpansLeaveNoGap) {
    TestInfo a(0), b(1);
    SpanSweep sweep(HighlightOptions(), false);
    sweep.ResetLine();
    EmitSpan(sweep.Spans(), &a, {-20, 10}, nullptr, 0);
    EmitSpan(sweep.Spans(), &a, {-5, 10}, nullptr, 0);
    EmitSpan(sweep.Spans(), &b, {5, 10}, nullptr, 0);
    EmitSpan(sweep.Spans(), &b, {40, 5}, nullptr, 0);
    EmitSpan(sweep.Spans(), &a, {0, 0}, nullptr, 0);
    EmitSpan(sweep.Spans(), &a, {3, -2}, nullptr, 0);
    // The spans of width 0 and -2 are never stored. Those wholly outside the line are stored, and
    // only the sweep leaves them out.
    EXPECT_EQ(sweep.Spans().size(), 4u);
    sweep.Sweep({0, 10});
    // [-5, 5) is cut to [0, 5) and [5, 15) to [5, 10). The shared edge at 5 produces no empty
    // interval.
    EXPECT_EQ(Intervals(sweep), (std::vector<std::vector<int32_t>>{{0, 5, 0}, {5, 5, 0}}));
}

TEST(SpanSweepTest, HighlightsFollowTheVisibleStates) {
    HighlightOptions options;
    options.overprints = 1;
    TestInfo lower(0), upper(1);
    SpanSweep sweep(options, false);
    sweep.ResetLine();
    EmitSpan(sweep.Spans(), &lower, {0, 20}, nullptr, 0);
    EmitSpan(sweep.Spans(), &upper, {5, 5}, nullptr, 0x04);
    EmitSpan(sweep.Spans(), &upper, {30, 5}, nullptr, 0x04);
    sweep.Sweep({0, 100});
    ASSERT_NE(sweep.HighlightRuns(), nullptr);
    // Overprinting counts over something visible only.
    EXPECT_EQ(Runs(*sweep.HighlightRuns()), (std::vector<R>{{5, 5}}));

    options = HighlightOptions();
    options.traps = 1;
    SpanSweep traps(options, false);
    traps.ResetLine();
    EmitSpan(traps.Spans(), &lower, {0, 20}, nullptr, 0x40);
    EmitSpan(traps.Spans(), &upper, {5, 5}, nullptr, 0);
    traps.Sweep({0, 100});
    // The opaque span over [5, 10) does not split the highlight of the 0x40 span below it.
    EXPECT_EQ(Runs(*traps.HighlightRuns()), (std::vector<R>{{0, 20}}));
}

TEST(SpanSweepTest, AGroupSpanTakesTheNestedIntervals) {
    TestInfo child(0), group(0);
    SpanSweep nested(HighlightOptions(), false);
    nested.ResetLine();
    EmitSpan(nested.Spans(), &child, {0, 10}, nullptr, 0x04);
    EmitSpan(nested.Spans(), &child, {20, 10}, nullptr, 0);
    nested.Sweep({0, 50});
    ASSERT_EQ(Intervals(nested), (std::vector<std::vector<int32_t>>{{0, 10, 8}, {20, 10, 0}}));
    SpanList list;
    // Group pixel 0 is line pixel 100; the span covers line pixels [105, 125).
    EmitGroupSpans(list, &group, {105, 20}, nested, 100, 0x01 | 0x02 | 0x08 | 0x20 | 0x40);
    // The nested intervals land on line pixels [100, 110) and [120, 130). Cut to [105, 125) they
    // leave [105, 110) and [120, 125); the hole between them yields no span.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].x, 105);
    EXPECT_EQ(list[0].width, 5);
    // Bits 0x01 and 0x20 of the state passed in are gone, while 0x02, 0x08 and 0x40 are kept. As
    // 0x08 was passed in already, the nested base flag 8 adds no new bit, and both pieces come to
    // 0x4A.
    EXPECT_EQ(list[0].state, 8u | 0x02 | 0x08 | 0x40);
    EXPECT_EQ(list[1].x, 120);
    EXPECT_EQ(list[1].width, 5);
    EXPECT_EQ(list[1].state, 0x02u | 0x08 | 0x40);
    EXPECT_EQ(list[1].tag, nullptr);
}

// Mask runs of one line: keys and states, closed at the width.
struct Mask {
    RunMap runs;
    std::vector<float> coverage;
    Mask(int32_t width, std::vector<std::pair<int32_t, uint32_t>> keys, std::vector<float> values)
        : runs(width), coverage(std::move(values)) {
        // Starts from an empty map, so that just the given keys and the closing key at the width
        // remain.
        runs.Runs().clear();
        for (const auto& k : keys) runs.Runs()[k.first] = k.second;
        runs.Runs()[width] = 0;
    }
    // The result points into this Mask, which therefore has to outlive it.
    MaskLine Line(int32_t offset) const { return {&runs, offset, coverage.data()}; }
};

// The casts to unsigned would wrap a negative x, so the expected lists keep to positions from 0
// up.
std::vector<std::vector<uint32_t>> Pieces(const SpanList& list) {
    std::vector<std::vector<uint32_t>> out;
    for (const SpanRecord& r : list) out.push_back({uint32_t(r.x), uint32_t(r.width), r.state});
    return out;
}

TEST(SpanSweepTest, SoftMaskCutsByCoverage) {
    TestInfo info(0);
    // Partial coverage adds 0x08, coverage close to zero drops the span, and full coverage leaves
    // the state 0x01 as it was. Comparing floats with == works here because m holds exactly these
    // literals.
    for (float m : {0.5f, 0.000005f, 1.0f}) {
        Mask mask(10, {{0, 0}}, std::vector<float>(10, m));
        SpanList list;
        EmitMaskedSpan(list, &info, {12, 6}, nullptr, 0x01, mask.Line(10));
        if (m == 0.5f) {
            EXPECT_EQ(Pieces(list), (std::vector<std::vector<uint32_t>>{{12, 6, 0x09}}));
        }
        if (m < 0.001f) {
            EXPECT_TRUE(list.empty());
        }
        if (m == 1.0f) {
            EXPECT_EQ(Pieces(list), (std::vector<std::vector<uint32_t>>{{12, 6, 0x01}}));
        }
    }
    Mask varying(9, {{0, 0x02}}, {0.2f, 0.3f, 0.7f, 0.7f, 0.7f, 0.7f, 0.7f, 0.7f, 0.1f});
    SpanList list;
    EmitMaskedSpan(list, &info, {0, 9}, nullptr, 0, varying.Line(0));
    // The mask's 0x02 survives at coverage 0.1 to 0.3 and is gone at 0.7. Pixels 0 and 1 differ in
    // coverage yet share a piece, so a cut falls where the resulting state changes, not at every
    // new value.
    EXPECT_EQ(Pieces(list), (std::vector<std::vector<uint32_t>>{{0, 2, 0x0A}, {2, 6, 0x08}, {8, 1, 0x0A}}));
    list.clear();
    Mask two(10, {{0, 0}, {4, 0x01}}, std::vector<float>(10, 1.0f));
    EmitMaskedSpan(list, &info, {2, 6}, nullptr, 0x02, two.Line(0));
    // The mask key at 4 cuts the span although both pieces end with the same state. A span state
    // of 0x02 gains 0x08 even at full coverage, unlike 0x01 above.
    EXPECT_EQ(Pieces(list), (std::vector<std::vector<uint32_t>>{{2, 2, 0x0A}, {4, 4, 0x0A}}));
}

// Seeded span sets against a per-pixel model: at each pixel the topmost span
// without 0x04 and 0x08 hides what lies below it.
TEST(SpanSweepTest, AgreesWithThePixelModel) {
    // The fixed seed makes each failing round repeatable; adding or reordering draws changes every
    // case after it.
    std::mt19937 random(145);
    const int32_t width = 80;
    const uint32_t states[] = {0, 0x01, 0x04, 0x08, 0x0C, 0x40};
    for (int32_t round = 0; round < 3000; ++round) {
        const int32_t objects = 1 + static_cast<int32_t>(random() % 7);
        std::vector<std::unique_ptr<TestInfo>> infos;
        for (int32_t i = 0; i < objects; ++i) infos.push_back(std::make_unique<TestInfo>(i));
        const bool knockout = random() % 5 == 0;
        SpanSweep sweep(HighlightOptions(), knockout);
        sweep.ResetLine();
        // Per object up to two disjoint spans, possibly past the line's ends.
        for (int32_t i = 0; i < objects; ++i) {
            int32_t x = -10 + static_cast<int32_t>(random() % 50);
            for (int32_t k = 0, n = 1 + random() % 2; k < n; ++k) {
                const int32_t w = 1 + static_cast<int32_t>(random() % 40);
                EmitSpan(sweep.Spans(), infos[i].get(), {x, w}, nullptr, states[random() % 6]);
                // The next span starts 0 to 19 pixels after the end of this one, so an object's
                // spans may touch but never overlap. At any pixel an object thus has at most one
                // span.
                x += w + static_cast<int32_t>(random() % 20);
            }
        }
        // Copied before the sweep runs, so the model works from the input as emitted.
        const SpanList spans = sweep.Spans();
        sweep.Sweep({0, width});
        for (int32_t p = 0; p < width; ++p) {
            // Bottom to top.
            std::vector<const SpanRecord*> here;
            for (const SpanRecord& s : spans)
                if (s.x <= p && p < s.x + s.width) here.push_back(&s);
            std::stable_sort(here.begin(), here.end(), [](const SpanRecord* a, const SpanRecord* b) {
                return a->objectInfo->paintOrder < b->objectInfo->paintOrder;
            });
            // Index of the topmost span that hides what is below, or -1. With states 0x08, 0, 0x04
            // from bottom to top it is 1: spans 1 and 2 are visible and span 0 is hidden.
            int32_t hider = -1;
            for (int32_t k = static_cast<int32_t>(here.size()) - 1; k >= 0; --k)
                if (!(here[k]->state & 0x0C)) {
                    hider = k;
                    break;
                }
            const int32_t hiderOrder = hider < 0 ? -1 : here[hider]->objectInfo->paintOrder;
            std::set<const ObjectInfo*> visible;
            // Without a hider every span at the pixel counts as visible, so the loop starts from
            // the bottom.
            for (size_t k = hider < 0 ? 0 : static_cast<size_t>(hider); k < here.size(); ++k)
                visible.insert(here[k]->objectInfo);
            auto covers = [p](const RunList& list) {
                for (const KvelSc::Run& r : list)
                    if (r.x <= p && p < r.x + r.width) return true;
                return false;
            };
            // A run only ever stretches over its own span record.
            auto ownSpan = [p](const RunList& list) {
                for (const KvelSc::Run& r : list)
                    if (r.x <= p && p < r.x + r.width) return r.span->x <= p && p < r.span->x + r.span->width;
                return false;
            };
            for (const auto& info : infos) {
                const RunList* list = EntryOf(sweep, *info);
                const bool inRuns = list != nullptr && covers(*list);
                if (visible.count(info.get()) != 0) {
                    ASSERT_TRUE(inRuns) << "round " << round << " pixel " << p << " object " << info->paintOrder;
                } else if (inRuns) {
                    // Bridged: an object painted later covers the pixel.
                    ASSERT_GT(hiderOrder, info->paintOrder) << "round " << round << " pixel " << p;
                    // Bridging may cross pixels hidden by a later object, but not pixels outside
                    // the span the run belongs to.
                    ASSERT_TRUE(ownSpan(*list)) << "round " << round << " pixel " << p;
                }
            }
            // The base list may also bridge pixels that nothing covers.
            if (!here.empty() && (knockout || hider < 0)) {
                ASSERT_TRUE(covers(sweep.BaseRuns())) << "round " << round << " pixel " << p;
            }
        }
    }
}

}  // namespace
