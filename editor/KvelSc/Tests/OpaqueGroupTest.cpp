// Groups of opaque flat fills in Normal mode are painted as their members
// in order instead of through nested converters; these tests render seeded
// scenes both ways and require the same rows to the bit.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "ColorFunction.h"
#include "ContentClasses.h"
#include "ConverterScene.h"
#include "FrontEnd.h"
#include "ObjectCollector.h"
#include "ShadingPaint.h"

namespace {

using namespace KvelSc;
using namespace scscene;

// A scene of object infos and the groups in it that paint as their members.
struct OpaqueGroupScene {
    // Owns the infos and the outlines they point to, so it has to outlive any rendering.
    std::unique_ptr<Scene> scene;
    // Shares the groups with the scene's tree. A test can therefore look at them after the scan
    // and see whether a nested converter was started.
    std::vector<std::shared_ptr<GroupObjectInfo>> opaqueGroups;
    std::vector<std::shared_ptr<GroupObjectInfo>> otherGroups;
};

constexpr int32_t kSceneWidth = 64, kSceneHeight = 48;

// Equal seed and geometry give equal scenes. The tests build a scene twice, not once, because
// rendering leaves its nested converters in the groups and would blur the comparison of the two
// ways.
class OpaqueGroupSceneBuilder {
public:
    // The scene has to exist before any Add method runs, since they all reach it through out. In
    // the initialiser, g(g) sets the member from the parameter of the same name.
    OpaqueGroupSceneBuilder(uint32_t seed, const ConverterGeometry& g) : random(seed), g(g) {
        out.scene = std::make_unique<Scene>(kSceneWidth, kSceneHeight);
    }

    // Adds 40 objects in paint order. Of the ten values drawn, 0 to 2 give opaque fills, 3 a
    // translucent fill, 4 to 7 opaque groups, and 8 and 9 the two sorts of group that composite.
    // The scene is moved out, so a builder serves for one call.
    OpaqueGroupScene Build() {
        for (int32_t i = 0; i < 40; ++i) {
            const int32_t kind = Pick(10);
            if (kind <= 2)
                AddFill(*Root(), nullptr, Pick(5) == 0);
            else if (kind == 3)
                AddFill(*Root(), Translucent(), Pick(2) == 0);
            else if (kind <= 7)
                AddOpaqueGroup(*Root(), nullptr);
            else if (kind == 8)
                AddTranslucentGroup();
            else
                AddGroupWithATranslucentMember();
        }
        return std::move(out);
    }

private:
    // Gives 0 to n - 1, both ends included, so Pick(4) == 0 holds for about one draw in four.
    int32_t Pick(int32_t n) { return std::uniform_int_distribution<int32_t>(0, n - 1)(random); }
    double Uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); }
    std::shared_ptr<const KvelPaint::Paint> Colour() {
        // C++ leaves open in which order the four arguments draw, and the distributions may differ
        // between standard libraries. A seed therefore stands for the same scene within one build,
        // which suffices because the tests compare two scenes built there.
        return Cmyk(float(Uniform(0, 1)), float(Uniform(0, 1)), float(Uniform(0, 1)), float(Uniform(0, 0.5)));
    }
    std::shared_ptr<KvelBlend::Transparency> Translucent() {
        // Half of these blend in mode 0, Normal, and half in mode 2, Multiply. The opacity stays
        // clear of both 0 and 1, so the result is translucent in either mode.
        return Blend(Pick(2) == 0 ? 0 : 2, float(Uniform(0.3, 0.8)));
    }
    ObjectInfoContainer* Root() { return out.scene->root.get(); }

    // A rectangle of page units, sometimes past the page's edges.
    struct Rect {
        double x0, y0, x1, y1;
    };
    Rect RandomRect(double lo, double hi) {
        // The size is drawn first because the position depends on it. A width of 30 allows x from
        // -4 to 38, so a rectangle can stick out by up to 4 on either side.
        const double w = Uniform(lo, hi), h = Uniform(lo, hi);
        const double x = Uniform(-4, kSceneWidth - w + 4), y = Uniform(-4, kSceneHeight - h + 4);
        return {x, y, x + w, y + h};
    }

    // A cyan ramp across the page: a colour that varies along the line.
    static std::shared_ptr<const KvelPaint::Paint> Ramp() {
        // The list holds cyan alone, and the ramp runs level from the page's left edge to its
        // right one, 64000 units away.
        KvelColor::ChannelList cyan;
        cyan.GetEntries().emplace_back(0, &Process(0));
        return std::make_shared<KvelPaint::LinearShadingPaint>(
            KvelPaint::Transformation(), nullptr, cyan, KvelPaint::PdfRectangle{}, nullptr,
            KvelObj::Point(0, 0), KvelObj::Point(kSceneWidth * 1000, 0), true, true,
            std::make_shared<KvelPaint::ExponentialColorFunction>(1, 1.0));
    }

    // The container is a parameter, so that a fill can go to the page or into a group's children.
    // A null transparency makes it opaque.
    void AddFill(ObjectInfoContainer& into, const std::shared_ptr<KvelBlend::Transparency>& t, bool shaded = false) {
        const Rect r = RandomRect(3, 30);
        Scene& s = *out.scene;
        s.Fill(into, g, s.Rect(r.x0, r.y0, r.x1, r.y1), s.BoxOf(g, r.x0, r.y0, r.x1, r.y1), shaded ? Ramp() : Colour(),
               t);
    }

    // Puts both rectangles into one compound. They run the same way round, so the hole depends on
    // the fill rule of the info that uses it: the middle is crossed twice and has winding 2.
    const KvelObj::Compound* Ring(const Rect& outer, const Rect& inner) {
        Scene& s = *out.scene;
        auto ring = std::make_unique<KvelObj::Compound>();
        for (const Rect& r : {outer, inner}) {
            KvelObj::PathBuilder builder;
            auto at = [&](double x, double y) {
                // Turns page units with y downward into document units with y upward, cutting off
                // fractions of a unit.
                return KvelObj::Point(static_cast<int32_t>(x * s.unit), static_cast<int32_t>((s.height - y) * s.unit));
            };
            builder.MoveTo(at(r.x0, r.y0));
            builder.LineTo(at(r.x1, r.y0));
            builder.LineTo(at(r.x1, r.y1));
            builder.LineTo(at(r.x0, r.y1));
            ring->Append(KvelObj::AsOutline(builder.Close()));
        }
        // The scene takes over the compound, because the infos keep a bare pointer to it. The
        // compound itself stays where it is when the list grows.
        s.compounds.push_back(std::move(ring));
        return s.compounds.back().get();
    }

    // A fill and a ring around its edge (the stroke), as the collector
    // builds a filled and stroked path: a knockout group, or an isolated
    // or plain opaque one; sometimes cut by a clip of the group's that its
    // members inherit.
    void AddOpaqueGroup(ObjectInfoContainer& into, const std::shared_ptr<Clip>& parentClip) {
        Scene& s = *out.scene;
        const Rect r = RandomRect(3, 20);
        // With half 1, a fill from 10 to 20 gets a ring from 9 to 21 outside and 11 to 19 inside.
        // The two overlap by 1, where fill and stroke compete. The inner rectangle cannot turn
        // inside out: the smallest side is 3 and half stays below 1.5.
        const double half = Uniform(0.3, 1.5);
        const Rect outer{r.x0 - half, r.y0 - half, r.x1 + half, r.y1 + half};
        const Rect inner{r.x0 + half, r.y0 + half, r.x1 - half, r.y1 - half};
        std::shared_ptr<Clip> groupClip = std::make_shared<Clip>(parentClip);
        bool clipped = false, inherits = true;
        // About a quarter of the groups get a clip of their own. In two thirds of those the
        // members inherit it and the group can still be painted as its members.
        if (Pick(4) == 0) {
            const Rect c = RandomRect(10, 40);
            groupClip->AddMember(std::make_shared<ClipObject>(g, *s.Rect(c.x0, c.y0, c.x1, c.y1), Pick(2)));
            clipped = true;
            inherits = Pick(3) != 0;
        }
        // Members outside the group's clip must be cut by it: that group
        // keeps compositing.
        const std::shared_ptr<Clip> memberClip = std::make_shared<Clip>(inherits ? groupClip : parentClip);
        // A further clip on the members alone does not decide which list the group goes to, since
        // painting a member directly applies it anyway.
        if (Pick(6) == 0) {
            const Rect c = RandomRect(5, 30);
            memberClip->AddMember(std::make_shared<ClipObject>(g, *s.Rect(c.x0, c.y0, c.x1, c.y1), 1));
        }
        const ObjectInfo::Box box = s.BoxOf(g, outer.x0, outer.y0, outer.x1, outer.y1);
        // A group box that cuts its members (as a group's bounds may)
        // keeps compositing too.
        const bool cuts = Pick(8) == 0;
        // The cutting box starts one unit inside the fill and leaves out the ring's outer half, so
        // painting the members directly would show more than the group does.
        const ObjectInfo::Box groupBox = cuts ? s.BoxOf(g, r.x0 + 1, r.y0 + 1, r.x1, r.y1 - 1) : box;
        auto children = std::make_shared<ObjectInfoContainer>();
        // Fill and stroke share the outer box and the clip. Both have a null transparency, which
        // makes them the opaque members this test is about.
        s.Fill(*children, g, s.Rect(r.x0, r.y0, r.x1, r.y1), box, Colour(), nullptr, 1, false, memberClip);
        // Built by hand because its outline is a ring, where the fill above takes a plain
        // rectangle. It is pushed last and so lies on top of the fill.
        auto stroke = std::make_shared<FillableObjectInfo>(nullptr, memberClip, box, nullptr, nullptr, true, 0,
                                                           Colour(), nullptr, nullptr, false, Ring(outer, inner));
        children->children.push_back(stroke);
        std::shared_ptr<KvelBlend::Transparency> t;
        // Gives the three sorts of group that look the same when their members are opaque. The
        // flag on the children and the one in the transparency are set together; the default case
        // leaves both flags off and the transparency null.
        switch (Pick(3)) {
            case 0:
                children->knockout = 1;
                t = Blend(0, 1.0f, false, true);
                break;
            case 1:
                children->isolated = 1;
                t = Blend(0, 1.0f, true, false);
                break;
            default:
                break;
        }
        auto group =
            std::make_shared<GroupObjectInfo>(nullptr, groupClip, groupBox, t, nullptr, false, 1, children, nullptr);
        // The order in the container is the paint order. The group also goes to the list that says
        // what is expected: to the others if its clip or its box cuts the members, otherwise to
        // the opaque ones.
        into.children.push_back(group);
        ((clipped && !inherits) || cuts ? out.otherGroups : out.opaqueGroups).push_back(group);
    }

    // A translucent Multiply group over the page holding opaque groups and a
    // translucent fill: its nested converter paints them as members too.
    void AddTranslucentGroup() {
        auto children = std::make_shared<ObjectInfoContainer>();
        children->isolated = static_cast<uint8_t>(Pick(2));
        // The three groups lie below the translucent fill and the two added later above it, so
        // members are painted both under and over something translucent. AddOpaqueGroup also
        // enters them in the scene's lists, so their converters are counted too.
        for (int32_t i = 0; i < 3; ++i) AddOpaqueGroup(*children, nullptr);
        AddFill(*children, Translucent());
        for (int32_t i = 0; i < 2; ++i) AddOpaqueGroup(*children, nullptr);
        Scene& s = *out.scene;
        // The box spans the whole page and the clip is empty, so neither of them cuts anything
        // inside.
        auto group = std::make_shared<GroupObjectInfo>(nullptr, std::make_shared<Clip>(), s.BoxOf(g, 0, 0, kSceneWidth, kSceneHeight),
                                                       Blend(2, 0.7f, children->isolated != 0), nullptr, false, 1,
                                                       children, nullptr);
        Root()->children.push_back(group);
        out.otherGroups.push_back(group);
    }

    // A knockout group whose stroke is half transparent keeps compositing.
    void AddGroupWithATranslucentMember() {
        // Shows afterwards which list the new group went to, as AddOpaqueGroup decides that by
        // chance.
        const size_t before = out.opaqueGroups.size();
        AddOpaqueGroup(*Root(), nullptr);
        // The group already counts among the others because of its clip or box. It is left there
        // unchanged, and a second entry would be wrong.
        if (out.opaqueGroups.size() == before) return;
        // Keeps a pointer of its own before the resize takes the entry out of the list.
        std::shared_ptr<GroupObjectInfo> group = out.opaqueGroups.back();
        out.opaqueGroups.resize(before);
        // The last child is the stroke. Changing it after the group was built turns an otherwise
        // suitable group into one that must composite.
        group->children->children.back()->transparency = Blend(0, 0.5f);
        out.otherGroups.push_back(group);
    }

    // All choices come from this one generator. One more draw anywhere shifts what follows it, and
    // a seed then stands for another scene.
    std::mt19937 random;
    ConverterGeometry g;
    OpaqueGroupScene out;
};

// Works on a copy, so the two renderings differ in this option and nothing else.
Options WithGroupsInOrder(Options options, bool inOrder) {
    options.paintsOpaqueGroupsInOrder = inOrder;
    return options;
}

constexpr DeviceRectangle kWholeScene{0, 0, kSceneWidth, kSceneHeight};

std::vector<std::vector<float>> ValueRows(Collector& collector, const ConverterGeometry& g, const Options& options,
                                          const DeviceRectangle& rectangle = kWholeScene) {
    ScanConverter converter(g, rectangle, collector, options);
    // Rounds the colourants up to whole groups of four: 4 give 4 values a pixel, 5 would give 8.
    // The padding is compared as well.
    const size_t values = 4 * ((options.colourants.size() + 3) / 4);
    std::vector<std::vector<float>> rows;
    while (const float* line = converter.GetLine())
        rows.emplace_back(line, line + static_cast<size_t>(rectangle.Width()) * values);
    return rows;
}

// The same comparison for the screen converter, which fills a buffer of the caller's. One buffer
// serves for all lines, and push_back copies it before the next line overwrites it.
std::vector<std::vector<uint32_t>> ScreenRows(Collector& collector, const ConverterGeometry& g,
                                              const RgbScanConverterOptions& options,
                                              const DeviceRectangle& rectangle = kWholeScene) {
    RgbScanConverter converter(g, rectangle, options, collector);
    std::vector<std::vector<uint32_t>> rows;
    std::vector<uint32_t> row(static_cast<size_t>(rectangle.Width()));
    while (converter.RenderLine(row.data())) rows.push_back(row);
    return rows;
}

// The highlights of colour values (breakouts, ink coverage) read pixels, not
// span states: they keep the fast path.
RgbScanConverterOptions ScreenOptions(bool inOrder, bool highlightTransparencies, bool highlightValues = false) {
    // Both renderings get their options from here and differ in inOrder alone. The thresholds are
    // set even when their highlights are off.
    RgbScanConverterOptions options;
    options.colourants = CmykOptions().colourants;
    options.rgbMode = true;
    options.paintsOpaqueGroupsInOrder = inOrder;
    options.transparencies = highlightTransparencies ? 1 : 0;
    options.breakouts = highlightValues ? 1 : 0;
    options.breakoutThreshold = 0.2;
    options.inkCoverage = highlightValues ? 1 : 0;
    options.inkCoverageThreshold = 2.2;
    options.highlightColour = {255, 0, 255, 0};
    return options;
}

// Whether each group ran a nested converter.
std::vector<bool> Nested(const std::vector<std::shared_ptr<GroupObjectInfo>>& groups) {
    // Read after a scan. The flags follow the order of the list, so two scenes of one seed can be
    // compared group by group.
    std::vector<bool> out;
    for (const auto& group : groups) out.push_back(group->nested != nullptr);
    return out;
}

// Counts what Nested would report as true, for the places where the number matters and not which
// groups they are.
size_t CountNested(const std::vector<std::shared_ptr<GroupObjectInfo>>& groups) {
    size_t n = 0;
    for (const auto& group : groups) n += group->nested != nullptr ? 1 : 0;
    return n;
}

TEST(OpaqueGroupTest, SeededGroupsOfOpaqueFillsPaintAsTheirNestedConverters) {
    Ready();
    size_t painted = 0, nestedBefore = 0;
    // The whole scene, and a part of it whose edges cut groups.
    const DeviceRectangle part{7, 5, 57, 41};
    // Eight seeds, with and without anti-aliasing, over the page and over a part of 50 x 36
    // pixels: 32 rounds, each with freshly built scenes.
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        for (bool antiAliased : {false, true}) {
            for (const DeviceRectangle& rectangle : {kWholeScene, part}) {
                SCOPED_TRACE(testing::Message() << "seed " << seed << (antiAliased ? ", anti-aliased" : "")
                                                << (rectangle.x0 != 0 ? ", part" : ""));
                ConverterGeometry g;
                g.Set(KvelObj::Rectangle(0, 0, kSceneWidth * 1000, kSceneHeight * 1000), kSceneWidth, kSceneHeight,
                      antiAliased);
                OpaqueGroupScene fast = OpaqueGroupSceneBuilder(seed, g).Build();
                OpaqueGroupScene plain = OpaqueGroupSceneBuilder(seed, g).Build();
                const auto inOrder = ValueRows(*fast.scene, g, WithGroupsInOrder(CmykOptions(), true), rectangle);
                const auto nested = ValueRows(*plain.scene, g, WithGroupsInOrder(CmykOptions(), false), rectangle);
                // Guards the comparison below, since two scans that both stopped at once would
                // also be equal.
                ASSERT_EQ(inOrder.size(), static_cast<size_t>(rectangle.Height()));
                // Compares the floats exactly, without tolerance, because both ways must give the
                // same bits.
                EXPECT_TRUE(inOrder == nested);
                // The groups of opaque members never started a converter;
                // the others (and all of them with the fast path off) did
                // where the scan reached them.
                EXPECT_EQ(CountNested(fast.opaqueGroups), 0u);
                // Compared with the other scene and not with a fixed count, since a group the scan
                // never reaches starts no converter either way.
                EXPECT_EQ(Nested(fast.otherGroups), Nested(plain.otherGroups));
                painted += fast.opaqueGroups.size();
                // Counts the same groups in the scene rendered with the fast path off, to show
                // that they would otherwise have needed converters.
                nestedBefore += CountNested(plain.opaqueGroups);

                // New scenes again: the groups above may still hold converters from the value
                // scan, which would spoil the count below.
                OpaqueGroupScene fastScreen = OpaqueGroupSceneBuilder(seed, g).Build();
                OpaqueGroupScene plainScreen = OpaqueGroupSceneBuilder(seed, g).Build();
                // Even seeds switch on the breakout and ink coverage highlights, odd ones leave
                // them off, so both cases take the fast path.
                const bool values = seed % 2 == 0;
                EXPECT_TRUE(ScreenRows(*fastScreen.scene, g, ScreenOptions(true, false, values), rectangle) ==
                            ScreenRows(*plainScreen.scene, g, ScreenOptions(false, false, values), rectangle));
                EXPECT_EQ(CountNested(fastScreen.opaqueGroups), 0u);
            }
        }
    }
    // Keeps the test from passing on nothing: the seeds must yield plenty of opaque groups, and
    // more than half of them must have run a converter with the fast path off.
    EXPECT_GT(painted, 200u);
    EXPECT_GT(nestedBefore, painted / 2);
}

// A knockout group shows as transparent to the transparency highlight: with
// that highlight on, groups composite as before.
TEST(OpaqueGroupTest, TheTransparencyHighlightKeepsTheGroups) {
    Ready();
    ConverterGeometry g;
    g.Set(KvelObj::Rectangle(0, 0, kSceneWidth * 1000, kSceneHeight * 1000), kSceneWidth, kSceneHeight, true);
    OpaqueGroupScene fast = OpaqueGroupSceneBuilder(3, g).Build();
    OpaqueGroupScene plain = OpaqueGroupSceneBuilder(3, g).Build();
    EXPECT_TRUE(ScreenRows(*fast.scene, g, ScreenOptions(true, true)) ==
                ScreenRows(*plain.scene, g, ScreenOptions(false, true)));
    // The option is on in one scene and off in the other, yet the same groups have to run
    // converters.
    EXPECT_EQ(Nested(fast.opaqueGroups), Nested(plain.opaqueGroups));
    // Two lists without any converter would also be equal, so at least one must have run.
    EXPECT_GT(CountNested(fast.opaqueGroups), 0u);
}

// Filled and stroked paths of a content, some translucent, some in a
// translucent group and some under a clipping path, through the collector.
std::unique_ptr<KvelDoc::FormContent> FilledAndStrokedContent(uint32_t seed) {
    // Builds document objects, not infos, so that the collector makes the groups itself. A seed
    // gives one content, which both ways then share.
    std::mt19937 random(seed);
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
    auto content = std::make_unique<KvelDoc::FormContent>();
    auto rect = [&](double x0, double y0, double x1, double y1) {
        std::unique_ptr<KvelObj::Compound> c(RectCompound(x0, y0, x1, y1, kSceneHeight));
        return c.release();
    };
    auto path = [&]() {
        auto* p = new KvelDoc::Path;
        const double w = uniform(3, 24), h = uniform(3, 24);
        // Places the paths as RandomRect does, up to 4 points past the page's edges.
        const double x = uniform(-4, kSceneWidth - w + 4), y = uniform(-4, kSceneHeight - h + 4);
        p->AddSourceGeometry(rect(x, y, x + w, y + h));
        p->SetFillRule(1);
        p->SetFillPaint(Cmyk(float(uniform(0, 1)), float(uniform(0, 1)), float(uniform(0, 1)), 0));
        p->SetStrokePaint(Cmyk(0, 0, float(uniform(0, 1)), float(uniform(0.3, 1))));
        // Line widths run from 500 to 3000 units, half a point to three.
        p->SetLineWidth(static_cast<int32_t>(uniform(0.5, 3) * 1000));
        p->SetLineCap(KvelDoc::Strokable::kCapButt);
        return p;
    };
    for (int32_t i = 0; i < 30; ++i) {
        // Of ten values, 0 gives a translucent path, 1 a translucent group of three, 2 a clipped
        // group of three, and the other seven a plain path.
        const int32_t kind = std::uniform_int_distribution<int32_t>(0, 9)(random);
        if (kind == 0) {
            auto* p = path();
            p->SetTransparency(Blend(2, 0.6f));
            content->AddObject(p);
        } else if (kind == 1) {
            auto* group = new KvelDoc::Group;
            for (int32_t j = 0; j < 3; ++j) group->AddObject(path());
            group->SetTransparency(Blend(0, 0.75f));
            content->AddObject(group);
        } else if (kind == 2) {
            auto* group = new KvelDoc::Group;
            auto* clip = new KvelDoc::Path;
            // The ranges of the corners do not overlap, so the clip never becomes empty: at worst
            // it reaches from 30 to 34 across and from 20 to 28 down.
            clip->AddSourceGeometry(rect(uniform(0, 30), uniform(0, 20), uniform(34, 64), uniform(28, 48)));
            clip->SetClippingPath(true);
            // The group gets no transparency, so the clip is the one thing it adds to its three
            // paths.
            group->AddObject(clip);
            for (int32_t j = 0; j < 3; ++j) group->AddObject(path());
            content->AddObject(group);
        } else {
            content->AddObject(path());
        }
    }
    return content;
}

// Finds the groups at every depth with a list of pending containers in place of recursion. The
// order depends on the shape of the tree alone, and the shared pointers lead to the very infos
// that are rendered later.
std::vector<std::shared_ptr<GroupObjectInfo>> GroupsOf(const ObjectInfoContainer& container) {
    std::vector<std::shared_ptr<GroupObjectInfo>> out;
    std::vector<const ObjectInfoContainer*> pending{&container};
    while (!pending.empty()) {
        const ObjectInfoContainer* c = pending.back();
        pending.pop_back();
        for (const auto& info : c->children)
            if (auto group = std::dynamic_pointer_cast<GroupObjectInfo>(info)) {
                out.push_back(group);
                if (group->children) pending.push_back(group->children.get());
            }
    }
    return out;
}

TEST(OpaqueGroupTest, CollectedFilledAndStrokedPathsPaintAsTheirGroups) {
    Ready();
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        for (bool antiAliased : {false, true}) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << (antiAliased ? ", anti-aliased" : ""));
            ConverterGeometry g;
            g.Set(KvelObj::Rectangle(0, 0, kSceneWidth * 1000, kSceneHeight * 1000), kSceneWidth, kSceneHeight,
                  antiAliased);
            const auto content = FilledAndStrokedContent(seed);
            const DeviceRectangle page{0, 0, kSceneWidth, kSceneHeight};
            // Two collectors over one content make separate infos, so the converters started by
            // one scan do not show up in the other.
            ObjectCollector fast(g, page, *content), plain(g, page, *content);
            // Gathered before rendering, which works because the counts below look through these
            // pointers at what the scan has left behind.
            const auto fastGroups = GroupsOf(*fast.RootContainer());
            const auto plainGroups = GroupsOf(*plain.RootContainer());
            ASSERT_FALSE(fastGroups.empty());
            // The filled and stroked paths of default transparency, at the
            // top level, in the translucent groups and under the clips.
            std::vector<std::shared_ptr<GroupObjectInfo>> opaque;
            for (const auto& group : fastGroups) {
                // A knockout group is what the collector makes of a filled and stroked path. The
                // translucent groups around them have no knockout flag and are passed over here.
                if (!group->transparency || !group->transparency->IsKnockout()) continue;
                // A single translucent member is enough to rule the group out, as with the paths
                // at opacity 0.6.
                bool paintsOpaque = true;
                for (const auto& member : group->children->children)
                    paintsOpaque = paintsOpaque && OpaqueState(member->transparency.get(), member->UsesSecondOpacity != 0) == 0;
                if (paintsOpaque) opaque.push_back(group);
            }
            EXPECT_TRUE(ValueRows(fast, g, WithGroupsInOrder(CmykOptions(), true)) ==
                        ValueRows(plain, g, WithGroupsInOrder(CmykOptions(), false)));
            // Fewer, not none: the translucent groups and paths still need their converters with
            // the fast path on.
            EXPECT_LT(CountNested(fastGroups), CountNested(plainGroups));
            EXPECT_EQ(CountNested(opaque), 0u);
            // Without a fair number of such groups the count of zero above would say little.
            EXPECT_GT(opaque.size(), 10u);
            // Collected afresh, so the screen scan starts from infos that no converter has
            // touched.
            ObjectCollector fastScreen(g, page, *content), plainScreen(g, page, *content);
            EXPECT_TRUE(ScreenRows(fastScreen, g, ScreenOptions(true, false)) ==
                        ScreenRows(plainScreen, g, ScreenOptions(false, false)));
        }
    }
}

}  // namespace
