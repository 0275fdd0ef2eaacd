// Engine geometry in editor units, the geometry frame, and the clips of
// engine elements made editable: clip paths of pages the engine parsed
// (rules, placements, magnified and singular clips), text clips with their
// placement, plain clipping groups, and hostile nesting.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "ClipConversion.h"
#include "ClipLists.h"
#include "DocumentOpenException.h"
#include "GException.h"
#include "GOContainer.h"
#include "GPathBuffer.h"
#include "ContentClasses.h"
#include "ContentParseException.h"
#include "GAFileLayer.h"
#include "GOClipPath.h"
#include "GOClipText.h"
#include "GOClippingGroup.h"
#include "GOContent.h"
#include "GODocument.h"
#include "GOElement.h"
#include "GOInitialize.h"
#include "GOPage.h"
#include "GOSubPath.h"
#include "GOTextClippingGroup.h"
#include "GOTextIterator.h"
#include "ObjectTypes.h"
#include "OvTestSupport.h"
#include "PathBuilder.h"
#include "PdfBindings.h"
#include "Segments.h"

using namespace KvelDoc;

namespace clip_conversion_test {

std::vector<KvelObj::Segment> ClipTestSegments(const KvelObj::Outline* outline) {
    std::vector<KvelObj::Segment> out;
    for (auto at = KvelObj::SegmentIterator::begin(outline); !at.AtEnd(); ++at) out.push_back(*at);
    return out;
}

class ClipConversionTest : public ::testing::Test {
protected:
    void SetUp() override {
        KvelObj::Initialize();
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
        ClearObjectTypes();
    }
    void TearDown() override {
        fDocument.reset();
        ClearObjectTypes();
        GOTerminate();
    }

    // Opens a one-page file of the painting (with a Helvetica F1) and
    // answers the clip of its last element.
    GOClippingObject* LastClip(const std::string& painting) {
        const std::string path = fScratch.File("clips.pdf");
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << ovtest::PdfOfBodies(
                {"<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Kids[3 0 R]/Count 1>>",
                 "<</Type/Page/Parent 2 0 R/MediaBox[0 0 500 500]/Contents 4 0 R"
                 "/Resources<</Font<</F1 5 0 R>>>>>>",
                 "<</Length " + std::to_string(painting.size()) + ">>stream\n" + painting + "\nendstream",
                 "<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>"});
        }
        fDocument.reset();
        fDocument.reset(new Document(KvelSys::FileSpec(path), OpenOptions()));
        fPage = fDocument->GetPdfDocument()->GetDocument()->GetPage(0);
        GOContent* content = fPage->GetContent();
        if (content == nullptr || content->GetCount() == 0) return nullptr;
        auto* element = dynamic_cast<GOElement*>(content->GetAt(content->GetCount() - 1));
        return element != nullptr ? element->GetClip() : nullptr;
    }

    // The clip made editable, its page-space box.
    KvelObj::Rectangle PageBox(ContentObject& object) { return object.GetBoundingBox(4, 1.0); }

    ovtest::ScratchDir fScratch;
    std::unique_ptr<Document> fDocument;
    GSharedObject<GOPage> fPage;
};

}  // namespace clip_conversion_test

using namespace clip_conversion_test;

TEST_F(ClipConversionTest, EngineValuesInEditorUnits) {
    const KvelObj::Transformation m = ToEditorTransformation(GMatrixBase<double>(2, 0.5, -0.5, 3, 10.5, -2));
    EXPECT_EQ(m, KvelObj::Transformation(2, 0.5, -0.5, 3, 10500, -2000));
    const KvelObj::Rectangle r = ToEditorRect(GRectBase<double>(1.5, -2, 10.0004, 3.0006));
    EXPECT_EQ(r.x, 1500);
    EXPECT_EQ(r.y, -2000);
    EXPECT_EQ(r.width, 10000 - 1500);
    // Each corner's units are truncated after rounding the 1/72000 inch.
    EXPECT_EQ(r.height, 3000 + 2000);
    EXPECT_TRUE(ToEditorRect(GRectBase<double>(0, 0, INFINITY, 1)).IsEmpty());
    EXPECT_EQ(ToEditorRect(GRectBase<double>(-INFINITY, 0, 1, 1)).x, 0);
}

TEST_F(ClipConversionTest, ContoursBecomeOutlinesUnderTheFramesScaleAndShift) {
    GOSubPath curves;
    curves.MoveTo({1, 2});
    curves.LineTo({3, 2});
    curves.CurveTo({4, 2}, {5, 3}, {5, 4});
    curves.CurveToV({6, 5}, {7, 5});
    curves.CurveToY({8, 5}, {9, 6});
    const KvelObj::Transformation frame(2, 0, 0, 2, 1000, -1000);
    std::unique_ptr<KvelObj::Outline> open(ToEditorOutline(curves, frame));
    ASSERT_NE(open, nullptr);
    EXPECT_FALSE(open->IsClosed());
    const auto at = [](int32_t x, int32_t y) { return KvelObj::Point(2000 * x + 1000, 2000 * y - 1000); };
    const std::vector<KvelObj::Segment> segments = ClipTestSegments(open.get());
    ASSERT_EQ(segments.size(), 4u);
    EXPECT_EQ(segments[0], KvelObj::Segment(at(1, 2), at(3, 2)));
    EXPECT_EQ(segments[1], KvelObj::Segment(at(3, 2), at(4, 2), at(5, 3), at(5, 4)));
    // "v": the current point is the first control; "y": the end the second.
    EXPECT_EQ(segments[2], KvelObj::Segment(at(5, 4), at(5, 4), at(6, 5), at(7, 5)));
    EXPECT_EQ(segments[3], KvelObj::Segment(at(7, 5), at(8, 5), at(9, 6), at(9, 6)));

    GOSubPath closed;
    closed.MoveTo({0, 0});
    closed.LineTo({1, 0});
    closed.LineTo({1, 1});
    closed.Close();
    std::unique_ptr<KvelObj::Outline> triangle(ToEditorOutline(closed, KvelObj::Transformation()));
    EXPECT_TRUE(triangle->IsClosed());
    EXPECT_EQ(KvelObj::SegmentCount(triangle.get()), 3);

    // Rotation stays with the object: only scale and translation apply.
    GOSubPath box;
    box.SetRectangle(GRectBase<double>(1, 1, 3, 2));
    std::unique_ptr<KvelObj::Outline> turned(ToEditorOutline(box, KvelObj::Transformation(0, 1, -1, 0, 0, 0)));
    ASSERT_TRUE(turned->IsClosed());
    EXPECT_EQ(KvelObj::GetBoundingRectangle(turned.get()), KvelObj::Rectangle(1000, 1000, 2000, 1000));

    GOSubPath empty;
    EXPECT_EQ(ToEditorOutline(empty, KvelObj::Transformation()), nullptr);
}

TEST_F(ClipConversionTest, TheGeometryFrameKeepsResolutionAndTheWorkingArea) {
    const KvelObj::Rectangle small(0, 0, 10000, 10000);
    EXPECT_TRUE(GeometryFrame(small, KvelObj::Transformation()).IsIdentity());
    EXPECT_TRUE(GeometryFrame(small, KvelObj::Transformation(10, 0, 0, 10, 0, 0)).IsIdentity());
    EXPECT_EQ(GeometryFrame(small, KvelObj::Transformation(10.2, 0, 0, 3, 0, 0)), KvelObj::Transformation(11, 0, 0, 11, 0, 0));
    // The larger of the two scales counts, rotated or not.
    EXPECT_EQ(GeometryFrame(small, KvelObj::Transformation(0, -20, 20, 0, 5, 5)).a, 20);
    // No more than 40,000,000 units across.
    const KvelObj::Transformation wide = GeometryFrame(KvelObj::Rectangle(0, 0, 100000, 10), KvelObj::Transformation(1000, 0, 0, 1000, 0, 0));
    EXPECT_DOUBLE_EQ(wide.a, 1000.0 / 3);
    EXPECT_NE(wide.tx, 0);
    // Outside the working area the centre comes to the origin.
    const KvelObj::Transformation far = GeometryFrame(KvelObj::Rectangle(29000000, 0, 1000000, 1000), KvelObj::Transformation());
    EXPECT_EQ(far, KvelObj::Transformation(1, 0, 0, 1, -29500000, -500));
    // A box past the coordinates (a drawing reduced ten thousand times) is
    // scaled in: 5,000,000,000 units across become at most 39,000,000.
    const KvelObj::Transformation reduced = GeometryFrame(0, 0, 5e9, 5e9, KvelObj::Transformation(1e-4, 0, 0, 1e-4, 0, 0));
    EXPECT_DOUBLE_EQ(reduced.a, 1.0 / 129);
    EXPECT_DOUBLE_EQ(reduced.d, 1.0 / 129);
    EXPECT_LE(5e9 * reduced.a, 39000000.0);
}

TEST_F(ClipConversionTest, AClipPathBecomesAClippingPathWithItsRuleAndPlace) {
    struct Case {
        const char* painting;
        int32_t rule;
        KvelObj::Rectangle box;
    };
    const Case cases[] = {
        {"q 10 20 100 50 re W n 0 0 5 5 re f Q", Fillable::kNonZero, {10000, 20000, 100000, 50000}},
        {"q 10 20 100 50 re W* n 0 0 5 5 re f Q", Fillable::kEvenOdd, {10000, 20000, 100000, 50000}},
        {"q 2 0 0 2 10 10 cm 0 0 50 25 re W n 0 0 5 5 re f Q", Fillable::kNonZero, {10000, 10000, 100000, 50000}},
        {"q 0 1 -1 0 200 0 cm 0 0 50 25 re W n 0 0 5 5 re f Q", Fillable::kNonZero, {175000, 0, 25000, 50000}},
    };
    RegisterObjectType(new PathType);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.painting);
        GOClippingObject* clip = LastClip(c.painting);
        ASSERT_NE(clip, nullptr);
        std::unique_ptr<ContentObject> made(ClipToEditable(clip, KvelObj::Transformation(), fDocument.get()));
        auto* path = dynamic_cast<Path*>(made.get());
        ASSERT_NE(path, nullptr);
        EXPECT_TRUE(path->IsClippingPath());
        EXPECT_EQ(path->GetFillRule(), c.rule);
        const KvelObj::Rectangle box = PageBox(*path);
        EXPECT_NEAR(box.x, c.box.x, 1);
        EXPECT_NEAR(box.y, c.box.y, 1);
        EXPECT_NEAR(box.width, c.box.width, 2);
        EXPECT_NEAR(box.height, c.box.height, 2);
        const auto binding = GetPdfContentObject(path->GetID(), *fDocument);
        EXPECT_EQ(binding->GetEngineObject(), clip);
    }
}

TEST_F(ClipConversionTest, AMagnifiedClipKeepsItsResolution) {
    GOClippingObject* clip = LastClip("q 1000 0 0 1000 0 0 cm 0 0 0.0123 0.0456 re W n 0 0 0.001 0.001 re f Q");
    ASSERT_NE(clip, nullptr);
    std::unique_ptr<ContentObject> made(ClipToEditable(clip, KvelObj::Transformation(), fDocument.get()));
    auto* path = dynamic_cast<Path*>(made.get());
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->GetTransformation().a, 1.0);
    const KvelObj::Rectangle box = PageBox(*path);
    EXPECT_NEAR(box.width, 12300, 1);
    EXPECT_NEAR(box.height, 45600, 1);
    // The geometry was drawn 1000 times larger: its own box shows it.
    EXPECT_NEAR(path->GetBoundingBox(1, 1.0).width, 12300, 1);
}

TEST_F(ClipConversionTest, ASingularClipIsAnEmptyClippingPath) {
    GOClippingObject* clip = LastClip("q 0 0 0 0 0 0 cm 0 0 10 10 re W n Q q 0 0 0 0 0 0 cm 0 0 10 10 re W n 0 0 5 5 re f Q");
    ASSERT_NE(clip, nullptr);
    std::unique_ptr<ContentObject> made(ClipToEditable(clip, KvelObj::Transformation(), fDocument.get()));
    auto* path = dynamic_cast<Path*>(made.get());
    ASSERT_NE(path, nullptr);
    EXPECT_TRUE(path->IsClippingPath());
    EXPECT_TRUE(path->OutlinesBegin() == path->OutlinesEnd());
}

TEST_F(ClipConversionTest, PlainGroupsAndNoClipGiveNothing) {
    EXPECT_EQ(ClipToEditable(nullptr, KvelObj::Transformation(), nullptr), nullptr);
    GSharedObject<GOClippingGroup> group(new GOClippingGroup);
    GSharedObject<GOClipPath> a(new GOClipPath), b(new GOClipPath);
    group->Add(a.Get());
    group->Add(b.Get());
    EXPECT_EQ(ClipToEditable(group.Get(), KvelObj::Transformation(), nullptr), nullptr);
    GOClippingObject* nested = LastClip("q 0 0 50 50 re W n 10 10 50 50 re W n 0 0 5 5 re f Q");
    ASSERT_NE(nested, nullptr);
    // Two clips in force are a plain group of both.
    ASSERT_TRUE(nested->GetTypeSet().Intersects(GOTypeSet(GOClippingGroup::kKind)));
    EXPECT_EQ(ClipMemberCount(nested), 2u);
    EXPECT_EQ(ClipToEditable(nested, KvelObj::Transformation(), fDocument.get()), nullptr);
}

TEST_F(ClipConversionTest, TextClipsBecomeAClippingGroupOfPlacedTexts) {
    GOClippingObject* clip = LastClip("BT /F1 12 Tf 7 Tr 12 0 0 12 100 200 Tm (A) Tj 20 0 Td (B) Tj ET 0 0 5 5 re f");
    ASSERT_NE(clip, nullptr);
    ASSERT_TRUE(clip->GetTypeSet().Intersects(GOTypeSet(GOTextClippingGroup::kKind)));
    auto& texts = static_cast<GOClippingGroup&>(*clip);
    ASSERT_GE(texts.GetCount(), 1);
    auto* first = dynamic_cast<GOClipText*>(texts.GetAt(0));
    ASSERT_NE(first, nullptr);
    const TextClipPlacement placement = GetTextClipPlacement(*first);
    EXPECT_EQ(placement.textMatrix, KvelObj::Transformation(12, 0, 0, 12, 0, 0));
    EXPECT_EQ(placement.transformation, KvelObj::Transformation(1, 0, 0, 1, 100000, 200000));

    std::unique_ptr<ContentObject> made(ClipToEditable(clip, KvelObj::Transformation(), fDocument.get()));
    auto* group = dynamic_cast<Group*>(made.get());
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->IsClippingPath());
    int count = 0;
    for (ObjectIterator at = group->ChildrenBegin(), end = group->ChildrenEnd(); at != end; ++at, ++count) {
        auto* text = dynamic_cast<Text*>(*at);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(GetPdfContentObject(text->GetID(), *fDocument)->GetEngineObject(), texts.GetAt(count));
        // The scale is the text's text matrix; the place its transformation.
        EXPECT_EQ(text->GetTextMatrix(), KvelObj::Transformation(12, 0, 0, 12, 0, 0));
    }
    EXPECT_EQ(count, texts.GetCount());

    // A single clip text is a group of one text.
    std::unique_ptr<ContentObject> single(ClipToEditable(first, KvelObj::Transformation(), fDocument.get()));
    auto* one = dynamic_cast<Group*>(single.get());
    ASSERT_NE(one, nullptr);
    EXPECT_TRUE(one->IsClippingPath());
    ObjectIterator child = one->ChildrenBegin();
    ASSERT_TRUE(child != one->ChildrenEnd());
    EXPECT_NE(dynamic_cast<Text*>(*child), nullptr);
    ++child;
    EXPECT_TRUE(child == one->ChildrenEnd());
}

TEST_F(ClipConversionTest, RotatedAndScaledTextClipsKeepOnlyTheScaleInTheTextMatrix) {
    GOClippingObject* clip =
        LastClip("2 0 0 2 0 0 cm BT /F1 1 Tf 7 Tr 50 Tz 0 10 -10 0 30 40 Tm (A) Tj ET 0 0 5 5 re f");
    ASSERT_NE(clip, nullptr);
    auto* text = dynamic_cast<GOClipText*>(clip);
    if (text == nullptr && clip->GetTypeSet().Intersects(GOTypeSet(GOClippingGroup::kKind)))
        text = dynamic_cast<GOClipText*>(static_cast<GOClippingGroup&>(*clip).GetAt(0));
    ASSERT_NE(text, nullptr);
    const TextClipPlacement placement = GetTextClipPlacement(*text);
    EXPECT_EQ(placement.textMatrix, KvelObj::Transformation(10, 0, 0, 10, 0, 0));
    // C ∘ Tm ∘ S⁻¹ ∘ H: a quarter turn, doubled, horizontally halved.
    const KvelObj::Transformation& t = placement.transformation;
    EXPECT_NEAR(t.a, 0, 1e-12);
    EXPECT_NEAR(t.b, 1.0, 1e-12);
    EXPECT_NEAR(t.c, -2.0, 1e-12);
    EXPECT_NEAR(t.d, 0, 1e-12);
    EXPECT_NEAR(t.tx, 60000, 1e-6);
    EXPECT_NEAR(t.ty, 80000, 1e-6);
}

TEST_F(ClipConversionTest, TextClipsNestedTooDeeplyEndInAnError) {
    GSharedObject<GOTextClippingGroup> outer(new GOTextClippingGroup);
    GOClippingGroup* at = outer.Get();
    for (int level = 0; level < kMaxTextClipNesting + 10; ++level) {
        GSharedObject<GOClippingGroup> inner(new GOClippingGroup);
        at->Add(inner.Get());
        at = inner.Get();
    }
    Group group;
    EXPECT_THROW(AddTextClips(group, *outer, nullptr), std::length_error);
    EXPECT_THROW(ClipToEditable(outer.Get(), KvelObj::Transformation(), nullptr), std::length_error);
    // Within the bound the walk ends with nothing to add.
    GSharedObject<GOTextClippingGroup> shallow(new GOTextClippingGroup);
    GSharedObject<GOClippingGroup> member(new GOClippingGroup);
    shallow->Add(member.Get());
    std::unique_ptr<ContentObject> made(ClipToEditable(shallow.Get(), KvelObj::Transformation(), nullptr));
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->ChildrenBegin() == made->ChildrenEnd());
}

namespace clip_conversion_test {

// A vertex in page units, with the number of conversions into editor
// units that went into each of its coordinates: one for a point, two for
// the far side of a rectangle (its corner plus its converted extent).
struct ClipTestVertex {
    KvelObj::DoublePoint at;
    int conversionsX = 1;
    int conversionsY = 1;
};
using ClipTestPoints = std::vector<ClipTestVertex>;

// The vertices of a contour without repeats and without a last point that
// closes onto the first.
void ClipTestNormalise(ClipTestPoints& points) {
    const auto near = [](const ClipTestVertex& p, const ClipTestVertex& q) {
        return std::fabs(p.at.x - q.at.x) <= 1.5 && std::fabs(p.at.y - q.at.y) <= 1.5;
    };
    ClipTestPoints kept;
    for (const auto& p : points)
        if (kept.empty() || !near(kept.back(), p)) kept.push_back(p);
    if (kept.size() > 1 && near(kept.back(), kept.front())) kept.pop_back();
    points.swap(kept);
}

// The engine's contours in page units: every vertex through the clip's matrix.
std::vector<ClipTestPoints> ClipTestEngineContours(const GOClipPath& clip) {
    GMatrixBase<double> m;
    clip.GetMatrix(m);
    const auto page = [&m](double x, double y, int conversionsX, int conversionsY) {
        return ClipTestVertex{{(m.a * x + m.c * y + m.e) * 1000, (m.b * x + m.d * y + m.f) * 1000}, conversionsX,
                              conversionsY};
    };
    std::vector<ClipTestPoints> contours;
    for (int32_t i = 0; i < clip.GetSubPathCount(); ++i) {
        ClipTestPoints points;
        GPathBuffer::Iterator element(clip.GetSubPath(i)->GetPathData());
        while (element.Next()) {
            const int32_t kind = element.Kind();
            if (kind == GPathBuffer::kRect) {
                const double x = element.Operand(0), y = element.Operand(1);
                const double w = element.Operand(2), h = element.Operand(3);
                for (const auto& corner : {page(x, y, 1, 1), page(x + w, y, 2, 1), page(x + w, y + h, 2, 2),
                                           page(x, y + h, 1, 2)})
                    points.push_back(corner);
                break;
            }
            if (kind == GPathBuffer::kClose) break;
            if (kind >= GPathBuffer::kMoveTo && kind <= GPathBuffer::kCurveY) {
                const GPointBase<double> end = element.EndPoint();
                points.push_back(page(end.x, end.y, 1, 1));
            }
        }
        ClipTestNormalise(points);
        if (!points.empty()) contours.push_back(points);
    }
    return contours;
}

// The path's own outlines mapped by its transformation in doubles, so that
// only the conversion into editor units stands between them and the
// engine's points.
std::vector<ClipTestPoints> ClipTestEditorContours(Path& path) {
    const KvelObj::Transformation m = path.GetAbsoluteTransformation();
    const auto page = [&m](const KvelObj::Point& p) {
        const KvelObj::DoublePoint q = KvelObj::ToDoublePoint(p);
        return ClipTestVertex{{m.a * q.x + m.c * q.y + m.tx, m.b * q.x + m.d * q.y + m.ty}};
    };
    std::vector<ClipTestPoints> contours;
    for (auto c = path.CompoundsBegin(1, 1.0), end = path.CompoundsEnd(1, 1.0); c != end; ++c) {
        for (const KvelObj::Outline* outline : **c) {
            ClipTestPoints points;
            for (auto at = KvelObj::SegmentIterator::begin(outline); !at.AtEnd(); ++at) {
                if (points.empty()) points.push_back(page(at->p0));
                points.push_back(page(at->p3));
            }
            ClipTestNormalise(points);
            if (!points.empty()) contours.push_back(points);
        }
    }
    return contours;
}

// The clip texts of a clip list entry: itself, or the members of a text
// clipping group and of the groups inside it.
void ClipTestCollectTexts(GOClippingObject* clip, std::vector<GSharedObject<GOClipText>>& texts, int depth) {
    if (clip == nullptr || depth > 64) return;
    if (auto* text = dynamic_cast<GOClipText*>(clip)) {
        for (const auto& held : texts)
            if (held.Get() == text) return;
        texts.emplace_back(text);
    } else if (auto* group = dynamic_cast<GOClippingGroup*>(clip)) {
        for (int32_t i = 0; i < group->GetCount(); ++i) ClipTestCollectTexts(group->GetAt(i), texts, depth + 1);
    }
}

// Every elementary clip of the elements of a content, nested contents
// included, once each: the clip paths, and the texts of text clips.
void ClipTestCollect(GOContent& content, std::vector<GSharedObject<GOClipPath>>& clips,
                     std::vector<GSharedObject<GOClipText>>& texts, int depth) {
    if (depth > 64) return;
    for (int32_t i = 0; i < content.GetCount(); ++i) {
        GOContentObject* object = content.GetAt(i);
        if (auto* element = dynamic_cast<GOElement*>(object)) {
            for (const auto& entry : MakeClipList(element->GetClip())) {
                auto* path = dynamic_cast<GOClipPath*>(entry.Get());
                if (path == nullptr) {
                    ClipTestCollectTexts(entry.Get(), texts, 0);
                    continue;
                }
                bool seen = false;
                for (const auto& held : clips) seen = seen || held.Get() == path;
                if (!seen) clips.emplace_back(path);
            }
        }
        if (auto* container = dynamic_cast<GOContainer*>(object))
            if (GOContent* inner = container->GetContent()) ClipTestCollect(*inner, clips, texts, depth + 1);
    }
}

// Where the engine and the text put each glyph's origin, in points of the
// clip's parent space; the worst distance between the two (a text of
// another glyph count fails).
double ClipTestWorstOrigin(GOClipText& clip, Text& text) {
    GMatrixBase<double> parent;
    clip.GetMatrix(parent);
    GOTextIterator walk(clip);
    const GMatrixBase<double> fm = walk.GetFontMatrix();
    KvelObj::Transformation object = text.GetTransformation();
    object *= text.GetTextMatrix();
    double worst = 0;
    size_t index = 0;
    while (walk.Next()) {
        const GMatrixBase<double>& g = walk.GetGlyphMatrix();
        const double gx = g.a * fm.e + g.c * fm.f + g.e, gy = g.b * fm.e + g.d * fm.f + g.f;
        const double ex = parent.a * gx + parent.c * gy + parent.e, ey = parent.b * gx + parent.d * gy + parent.f;
        if (index >= text.GetGlyphCount()) return INFINITY;
        KvelObj::Transformation glyph = text.GetGlyphTransformation(index++);
        glyph.tx *= 1000;
        glyph.ty *= 1000;
        KvelObj::Transformation m = object;
        m *= glyph;
        worst = std::max(worst, std::hypot(m.tx / 1000 - ex, m.ty / 1000 - ey));
    }
    return index == text.GetGlyphCount() ? worst : INFINITY;
}

}  // namespace clip_conversion_test

namespace clip_conversion_test {

// A corpus file opened read-only; null for one that does not open.
std::unique_ptr<Document> OpenCorpusDocument(const std::string& file) {
    OpenOptions options;
    options.flags = Document::kReadOnly;
    try {
        return std::unique_ptr<Document>(new Document(KvelSys::FileSpec(file), options));
    } catch (const DocumentOpenException&) {
        return nullptr;
    }
}

}  // namespace clip_conversion_test

TEST_F(ClipConversionTest, CorpusClipsKeepTheirPointsRulesAndGlyphOrigins) {
    if (ovtest::CorpusPdfFiles().empty()) GTEST_SKIP() << "no corpus";
    RegisterObjectType(new PathType);
    int compared = 0, files = 0, textsCompared = 0, glyphs = 0;
    double worstUnits = 0, worstOrigin = 0;
    for (const std::string& file : ovtest::CorpusPdfFiles()) {
        std::unique_ptr<Document> document = OpenCorpusDocument(file);
        if (!document) continue;
        GODocument* engine = document->GetPdfDocument()->GetDocument();
        const int32_t pages = engine->GetPageCount();
        for (int32_t index = 0; index < pages; ++index) {
            std::vector<GSharedObject<GOClipPath>> clips;
            std::vector<GSharedObject<GOClipText>> texts;
            try {
                GSharedObject<GOPage> page = engine->GetPage(index);
                GOContent* content = page ? page->GetContent() : nullptr;
                if (content == nullptr) continue;
                ClipTestCollect(*content, clips, texts, 0);
            } catch (const GException&) {
                continue;
            }
            for (const auto& clip : texts) {
                // Vertical glyphs stand on their position vectors, which
                // the engine's origins include and the text's do not.
                if (clip->IsVertical()) continue;
                std::unique_ptr<Text> text(TextClipToText(*clip, document.get()));
                ASSERT_TRUE(text->GetFont()) << file;
                const double worst = ClipTestWorstOrigin(*clip, *text);
                EXPECT_LE(worst, 0.01) << file << " page " << index;
                worstOrigin = std::max(worstOrigin, worst);
                glyphs += static_cast<int>(text->GetGlyphCount());
                ++textsCompared;
            }
            for (const auto& clip : clips) {
                GMatrixBase<double> m;
                clip->GetMatrix(m);
                const double det = m.a * m.d - m.b * m.c;
                if (std::fabs(det) < 1e-12) continue;
                std::unique_ptr<ContentObject> made(ClipToEditable(clip.Get(), KvelObj::Transformation(), document.get()));
                auto* path = dynamic_cast<Path*>(made.get());
                ASSERT_NE(path, nullptr) << file;
                EXPECT_EQ(path->GetFillRule(), clip->GetFillRule() == 2 ? Fillable::kNonZero : Fillable::kEvenOdd);
                const std::vector<ClipTestPoints> expected = ClipTestEngineContours(*clip);
                const std::vector<ClipTestPoints> ours = ClipTestEditorContours(*path);
                // Each conversion into editor units truncates, by less than a
                // unit of the path's own geometry; its transformation carries
                // that unit into the page.
                const KvelObj::Transformation own = path->GetAbsoluteTransformation();
                ASSERT_EQ(ours.size(), expected.size()) << file << " page " << index;
                for (size_t c = 0; c < ours.size(); ++c) {
                    ASSERT_EQ(ours[c].size(), expected[c].size()) << file << " page " << index << " contour " << c;
                    for (size_t p = 0; p < ours[c].size(); ++p) {
                        const ClipTestVertex& e = expected[c][p];
                        const double toleranceX =
                            std::fabs(own.a) * e.conversionsX + std::fabs(own.c) * e.conversionsY + 1e-6;
                        const double toleranceY =
                            std::fabs(own.b) * e.conversionsX + std::fabs(own.d) * e.conversionsY + 1e-6;
                        EXPECT_NEAR(ours[c][p].at.x, e.at.x, toleranceX) << file << " page " << index;
                        EXPECT_NEAR(ours[c][p].at.y, e.at.y, toleranceY) << file << " page " << index;
                        worstUnits = std::max(worstUnits, std::max(std::fabs(ours[c][p].at.x - e.at.x) / toleranceX,
                                                                   std::fabs(ours[c][p].at.y - e.at.y) / toleranceY));
                    }
                }
                ++compared;
            }
        }
        ++files;
    }
    EXPECT_GT(compared, 0);
    EXPECT_GT(textsCompared, 0);
    std::printf("clip paths compared: %d in %d files; the worst point is %.3f of its bound\n", compared, files,
                worstUnits);
    std::printf("clip texts compared: %d with %d glyphs; the worst glyph origin is %.6f pt off\n", textsCompared,
                glyphs, worstOrigin);
}

namespace clip_conversion_test {

// The texts of a clip made editable, in order.
std::vector<Text*> ClipTestTexts(ContentObject& made) {
    std::vector<Text*> texts;
    for (ObjectIterator at = made.ChildrenBegin(), end = made.ChildrenEnd(); at != end; ++at)
        if (auto* text = dynamic_cast<Text*>(*at)) texts.push_back(text);
    return texts;
}

// The texts of the clipping group that a clip became, when it is one and
// each of its texts has a font; else none, with a failure.
std::vector<Text*> ClipTestTextsWithFonts(const ContentObject* made) {
    auto* clippable = dynamic_cast<const Clippable*>(made);
    if (clippable == nullptr || !clippable->IsClippingPath()) {
        ADD_FAILURE() << "not a clipping group";
        return {};
    }
    std::vector<Text*> texts = ClipTestTexts(const_cast<ContentObject&>(*made));
    for (const Text* text : texts)
        if (!text->GetFont()) {
            ADD_FAILURE() << "a text without a font";
            return {};
        }
    return texts;
}

// A box on the page in points.
struct ClipTestBox {
    double left, bottom, right, top;
};

// An edge of a glyph outline on the page, in points, with its direction.
struct ClipTestEdge {
    double x0, y0, x1, y1;
};

// The outlines of the objects (a text's glyphs) on the page, flattened into
// edges.
template <class Object>
std::vector<ClipTestEdge> ClipTestOutlineEdges(const std::vector<Object*>& objects) {
    std::vector<ClipTestEdge> edges;
    for (Object* text : objects) {
        text->PrepareOutlines(1, 1.0);
        const KvelObj::Transformation m = text->GetAbsoluteTransformation();
        const auto page = [&m](double x, double y) {
            return KvelObj::DoublePoint{(m.a * x + m.c * y + m.tx) / 1000, (m.b * x + m.d * y + m.ty) / 1000};
        };
        for (auto c = text->CompoundsBegin(1, 1.0), end = text->CompoundsEnd(1, 1.0); c != end; ++c) {
            for (const KvelObj::Outline* outline : **c) {
                bool first = true;
                KvelObj::DoublePoint start{}, last{};
                for (auto at = KvelObj::SegmentIterator::begin(outline); !at.AtEnd(); ++at) {
                    const KvelObj::DoublePoint p[4] = {KvelObj::ToDoublePoint(at->p0), KvelObj::ToDoublePoint(at->c1),
                                                       KvelObj::ToDoublePoint(at->c2), KvelObj::ToDoublePoint(at->p3)};
                    if (first) start = last = page(p[0].x, p[0].y);
                    first = false;
                    // About a step a point of the control polygon's length
                    // on the page, at most 12; a line is one.
                    double reach = 0;
                    for (int k = 0; k < 3; ++k) {
                        const KvelObj::DoublePoint from = page(p[k].x, p[k].y), to = page(p[k + 1].x, p[k + 1].y);
                        reach += std::hypot(to.x - from.x, to.y - from.y);
                    }
                    const int steps = at->IsLine() ? 1 : std::max(1, std::min(12, static_cast<int>(std::ceil(reach))));
                    for (int k = 1; k <= steps; ++k) {
                        const double t = static_cast<double>(k) / steps, u = 1 - t;
                        const double x = u * u * u * p[0].x + 3 * u * u * t * p[1].x + 3 * u * t * t * p[2].x +
                                         t * t * t * p[3].x;
                        const double y = u * u * u * p[0].y + 3 * u * u * t * p[1].y + 3 * u * t * t * p[2].y +
                                         t * t * t * p[3].y;
                        const KvelObj::DoublePoint next = page(x, y);
                        edges.push_back({last.x, last.y, next.x, next.y});
                        last = next;
                    }
                }
                // A glyph fills as a closed contour.
                if (!first) edges.push_back({last.x, last.y, start.x, start.y});
            }
        }
    }
    return edges;
}

// Where a horizontal line crosses the edges: each crossing's x with its
// winding direction, sorted, so that a point's winding number is the sum
// over the crossings left of it.
std::vector<std::pair<double, int>> ClipTestCrossings(const std::vector<ClipTestEdge>& edges, double y) {
    std::vector<std::pair<double, int>> out;
    for (const ClipTestEdge& e : edges) {
        if ((e.y0 <= y) == (e.y1 <= y)) continue;
        const double x = e.x0 + (y - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0);
        out.emplace_back(x, e.y1 > e.y0 ? 1 : -1);
    }
    std::sort(out.begin(), out.end());
    return out;
}

bool ClipTestInside(const std::vector<std::pair<double, int>>& crossings, double x, bool evenOdd = false) {
    int winding = 0;
    for (const auto& c : crossings) {
        if (c.first >= x) break;
        winding += evenOdd ? 1 : c.second;
    }
    return evenOdd ? winding % 2 != 0 : winding != 0;
}

// The page rendered as gray pixels (no anti-aliasing): width, height and a
// byte a pixel; empty when the renderer fails.
struct ClipTestRaster {
    int width = 0, height = 0;
    std::string pixels;
};

ClipTestRaster ClipTestRender(const std::string& pdf, const std::string& prefix, int dpi) {
    ClipTestRaster raster;
    if (ovtest::RunTool({"pdftoppm", "-r", std::to_string(dpi), "-gray", "-aa", "no", "-aaVector", "no", "-f", "1",
                         "-l", "1", "-singlefile", pdf, prefix}) != 0)
        return raster;
    const std::string bytes = ovtest::ReadFileBytes(prefix + ".pgm");
    std::istringstream header(bytes);
    std::string magic;
    int maxValue = 0;
    header >> magic >> raster.width >> raster.height >> maxValue;
    if (magic != "P5" || maxValue != 255) return ClipTestRaster();
    const size_t start = static_cast<size_t>(header.tellg()) + 1;
    raster.pixels = bytes.substr(start, static_cast<size_t>(raster.width) * raster.height);
    if (raster.pixels.size() != static_cast<size_t>(raster.width) * raster.height) return ClipTestRaster();
    return raster;
}

// Compares the rendered clip with the outlines: a pixel that no outline
// (nor a side of the painted box) comes within two pixels of must be painted
// exactly when its centre lies inside the outlines and the box. Nearer the
// outlines the renderer's own pixel rules decide (it paints every pixel
// that a sharp tip passes through). Answers the pixels compared inside and
// outside; mismatches are failures.
std::pair<int, int> ClipTestCompareRaster(const ClipTestRaster& raster, int dpi, double pageHeight,
                                          std::vector<ClipTestEdge> edges, const ClipTestBox& painted,
                                          bool evenOdd = false) {
    const double step = 72.0 / dpi;
    std::vector<char> near(static_cast<size_t>(raster.width) * raster.height);
    const auto mark = [&](const ClipTestEdge& e) {
        const int pieces = static_cast<int>(std::ceil(std::hypot(e.x1 - e.x0, e.y1 - e.y0) / (step / 2))) + 1;
        for (int k = 0; k <= pieces; ++k) {
            const double t = static_cast<double>(k) / pieces;
            const int column = static_cast<int>(std::floor((e.x0 + t * (e.x1 - e.x0)) / step));
            const int row = static_cast<int>(std::floor((pageHeight - (e.y0 + t * (e.y1 - e.y0))) / step));
            for (int r = std::max(row - 2, 0); r <= std::min(row + 2, raster.height - 1); ++r)
                for (int c = std::max(column - 2, 0); c <= std::min(column + 2, raster.width - 1); ++c)
                    near[static_cast<size_t>(r) * raster.width + c] = 1;
        }
    };
    for (const ClipTestEdge& e : edges) mark(e);
    const ClipTestBox& b = painted;
    for (const ClipTestEdge& side : {ClipTestEdge{b.left, b.bottom, b.right, b.bottom},
                                     ClipTestEdge{b.right, b.bottom, b.right, b.top},
                                     ClipTestEdge{b.right, b.top, b.left, b.top},
                                     ClipTestEdge{b.left, b.top, b.left, b.bottom}})
        mark(side);
    // The edges each pixel row's centre line may cross.
    std::vector<std::vector<ClipTestEdge>> rows(static_cast<size_t>(raster.height));
    for (const ClipTestEdge& e : edges) {
        const int first = std::max(0, static_cast<int>(std::floor((pageHeight - std::max(e.y0, e.y1)) / step)));
        const int last =
            std::min(raster.height - 1, static_cast<int>(std::floor((pageHeight - std::min(e.y0, e.y1)) / step)));
        for (int row = first; row <= last; ++row) rows[static_cast<size_t>(row)].push_back(e);
    }
    int inside = 0, outside = 0, wrong = 0;
    for (int row = 0; row < raster.height; ++row) {
        const double y = pageHeight - (row + 0.5) * step;
        const std::vector<std::pair<double, int>> crossings = ClipTestCrossings(rows[static_cast<size_t>(row)], y);
        for (int column = 0; column < raster.width; ++column) {
            const size_t at = static_cast<size_t>(row) * raster.width + column;
            if (near[at]) continue;
            const double x = (column + 0.5) * step;
            const bool in = x > b.left && x < b.right && y > b.bottom && y < b.top &&
                            ClipTestInside(crossings, x, evenOdd);
            const bool dark = static_cast<unsigned char>(raster.pixels[at]) < 128;
            if (dark != in && ++wrong <= 5)
                ADD_FAILURE() << "pixel " << column << "," << row << " rendered " << (dark ? "painted" : "clear");
            (in ? inside : outside) += 1;
        }
    }
    EXPECT_EQ(wrong, 0);
    std::printf("pixels compared: %d inside the clip, %d outside\n", inside, outside);
    return {inside, outside};
}

}  // namespace clip_conversion_test

TEST_F(ClipConversionTest, ClipTextsInEveryClippingModeHaveTheirGlyphsAndFont) {
    RegisterObjectType(new PathType);
    // Modes 4 to 7 clip; 0 to 3 do not.
    for (int mode = 0; mode <= 7; ++mode) {
        SCOPED_TRACE(mode);
        GOClippingObject* clip =
            LastClip("BT /F1 12 Tf " + std::to_string(mode) + " Tr 3 Tc 80 Tz 100 200 Td (AB) Tj ET 0 0 5 5 re f");
        if (mode < 4) {
            EXPECT_TRUE(clip == nullptr || MakeClipList(clip).empty() ||
                        dynamic_cast<GOClipText*>(MakeClipList(clip).front().Get()) == nullptr);
            continue;
        }
        ASSERT_NE(clip, nullptr);
        std::unique_ptr<ContentObject> made(ClipToEditable(clip, KvelObj::Transformation(), fDocument.get()));
        const std::vector<Text*> texts = ClipTestTextsWithFonts(made.get());
        ASSERT_EQ(texts.size(), 1u);
        const Text& text = *texts.front();
        EXPECT_EQ(text.GetFont()->GetName(), "Helvetica");
        ASSERT_EQ(text.GetGlyphCount(), 2u);
        EXPECT_EQ(text.GetGlyphs()[0].code, KvelFont::CharacterCode::OfByte('A'));
        EXPECT_EQ(text.GetGlyphs()[1].code, KvelFont::CharacterCode::OfByte('B'));
        EXPECT_EQ(text.GetFontSize(), 12);
        EXPECT_EQ(text.GetCharacterSpacing(), 3);
        // The font size is the text's; the text matrix has the text
        // matrix's own scale; the horizontal scaling is in the placement.
        EXPECT_EQ(text.GetTextMatrix(), KvelObj::Transformation());
        EXPECT_EQ(text.GetTransformation(), KvelObj::Transformation(0.8, 0, 0, 1, 100000, 200000));
    }
}

TEST_F(ClipConversionTest, TheTextsOfAClipShareTheDocumentsFontOfTheirResource) {
    GOClippingObject* clip = LastClip("BT /F1 12 Tf 7 Tr (A) Tj 20 0 Td (B) Tj ET 0 0 5 5 re f");
    ASSERT_NE(clip, nullptr);
    std::unique_ptr<ContentObject> made(ClipToEditable(clip, KvelObj::Transformation(), fDocument.get()));
    ASSERT_NE(made, nullptr);
    const std::vector<Text*> texts = ClipTestTexts(*made);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->GetFont(), texts[1]->GetFont());
    EXPECT_EQ(texts[0]->GetGlyphs()[0].code, KvelFont::CharacterCode::OfByte('A'));
    EXPECT_EQ(texts[1]->GetGlyphs()[0].code, KvelFont::CharacterCode::OfByte('B'));
    // A clip text without a font cannot be read.
    GSharedObject<GOClipText> bare(new GOClipText);
    EXPECT_THROW(delete TextClipToText(*bare, fDocument.get()), ContentParseException);
    // The font outlives the document and its registry.
    const Text::FontRef font = texts[0]->GetFont();
    made.reset();
    fPage = GSharedObject<GOPage>();
    fDocument.reset();
    EXPECT_EQ(font->GetManager(), nullptr);
    // Without a document there is no font to read glyphs in.
    std::unique_ptr<Text> placed(TextClipToText(*bare, nullptr));
    EXPECT_EQ(placed->GetGlyphCount(), 0u);
}

namespace clip_conversion_test {

// The clip of the last element of the first page of a file the test opens.
struct ClipTestOpened {
    std::unique_ptr<Document> document;
    GSharedObject<GOPage> page;
    GOClippingObject* clip = nullptr;
};

ClipTestOpened ClipTestOpenLastClip(const std::string& file) {
    ClipTestOpened opened;
    opened.document = OpenCorpusDocument(file);
    if (!opened.document) return opened;
    opened.page = opened.document->GetPdfDocument()->GetDocument()->GetPage(0);
    GOContent* content = opened.page ? opened.page->GetContent() : nullptr;
    if (content == nullptr || content->GetCount() == 0) return opened;
    if (auto* element = dynamic_cast<GOElement*>(content->GetAt(content->GetCount() - 1)))
        opened.clip = element->GetClip();
    return opened;
}

constexpr int kClipTestDpi = 72;

}  // namespace clip_conversion_test

// The corpus's clip of an embedded CID-keyed CFF font: its text becomes a
// text in that font, and the glyph outlines cover what pdftoppm paints
// through the clip.
TEST_F(ClipConversionTest, TheCidFontClipOfTheCorpusCoversWhatTheRendererPaints) {
    const std::string file = ovtest::CorpusDir() + "/text_clip_cff_cid.pdf";
    if (ovtest::CorpusDir().empty() || ovtest::ReadFileBytes(file).empty()) GTEST_SKIP() << "no corpus";
    if (!ovtest::HaveTool("pdftoppm")) GTEST_SKIP() << "no pdftoppm";
    ClipTestOpened opened = ClipTestOpenLastClip(file);
    ASSERT_NE(opened.clip, nullptr);
    std::unique_ptr<ContentObject> made(ClipToEditable(opened.clip, KvelObj::Transformation(), opened.document.get()));
    const std::vector<Text*> texts = ClipTestTextsWithFonts(made.get());
    ASSERT_EQ(texts.size(), 1u);
    const Text& text = *texts.front();
    EXPECT_NE(text.GetFont()->GetName().find("Reitam"), std::string::npos) << text.GetFont()->GetName();
    // <004400250026001400150016>: six two-byte codes of Identity-H.
    ASSERT_EQ(text.GetGlyphCount(), 6u);
    const uint8_t codes[] = {0x00, 0x44, 0x00, 0x25, 0x00, 0x26, 0x00, 0x14, 0x00, 0x15, 0x00, 0x16};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(text.GetGlyphs()[i].code, KvelFont::CharacterCode::OfBytes(codes + 2 * i, 2)) << i;
        EXPECT_EQ(text.GetGlyphs()[i].adjustment, 0) << i;
    }
    EXPECT_EQ(text.GetFontSize(), 120);
    EXPECT_EQ(text.GetTransformation(), KvelObj::Transformation(1, 0, 0, 1, 50000, 55000));
    EXPECT_EQ(text.GetTextMatrix(), KvelObj::Transformation());

    const ClipTestRaster raster = ClipTestRender(file, fScratch.File("cid"), kClipTestDpi);
    ASSERT_GT(raster.width, 0);
    const std::pair<int, int> compared =
        ClipTestCompareRaster(raster, kClipTestDpi, 200, ClipTestOutlineEdges(texts), {46, 50, 516, 149});
    EXPECT_GT(compared.first, 300);
    EXPECT_GT(compared.second, 300);
}

// The same font under a text matrix that turns and shears, horizontal
// scaling, character spacing, a position adjustment and two shows in one
// text object (a text clipping group), all under a transformation.
TEST_F(ClipConversionTest, ATurnedScaledTextClippingGroupCoversWhatTheRendererPaints) {
    const std::string source = ovtest::CorpusDir() + "/text_clip_cff_cid.pdf";
    if (ovtest::CorpusDir().empty() || ovtest::ReadFileBytes(source).empty()) GTEST_SKIP() << "no corpus";
    if (!ovtest::HaveTool("pdftoppm") || !ovtest::HaveTool("/usr/bin/python3")) GTEST_SKIP() << "no tools";
    const std::string painting =
        "q 1 0 0 1 20 10 cm BT 7 Tr /F2 70 Tf 75 Tz 6 Tc 0.96 0.26 -0.2 0.98 30 30 Tm "
        "[<00440025> -400 <0026>] TJ 250 0 Td <001400150016> Tj ET 0 g 0 0 580 200 re f Q";
    const std::string file = fScratch.File("turned.pdf");
    ASSERT_EQ(ovtest::RunTool({"/usr/bin/python3", "-c",
                               "import sys, pikepdf\n"
                               "pdf = pikepdf.open(sys.argv[1])\n"
                               "pdf.pages[0].obj.Contents = pdf.make_stream(sys.argv[3].encode())\n"
                               "pdf.save(sys.argv[2])\n",
                               source, file, painting}),
              0);
    ClipTestOpened opened = ClipTestOpenLastClip(file);
    ASSERT_NE(opened.clip, nullptr);
    ASSERT_TRUE(opened.clip->GetTypeSet().Intersects(GOTypeSet(GOTextClippingGroup::kKind)));
    EXPECT_EQ(ClipMemberCount(opened.clip), 1u);
    std::unique_ptr<ContentObject> made(ClipToEditable(opened.clip, KvelObj::Transformation(), opened.document.get()));
    const std::vector<Text*> texts = ClipTestTextsWithFonts(made.get());
    ASSERT_EQ(texts.size(), 2u);
    ASSERT_EQ(texts[0]->GetGlyphCount(), 3u);
    EXPECT_DOUBLE_EQ(texts[0]->GetGlyphs()[2].adjustment, -0.4);
    EXPECT_EQ(texts[1]->GetGlyphCount(), 3u);
    EXPECT_EQ(texts[0]->GetCharacterSpacing(), 6);

    const ClipTestRaster raster = ClipTestRender(file, fScratch.File("turned"), kClipTestDpi);
    ASSERT_GT(raster.width, 0);
    const std::pair<int, int> compared =
        ClipTestCompareRaster(raster, kClipTestDpi, 200, ClipTestOutlineEdges(texts), {-1, -1, 581, 201});
    EXPECT_GT(compared.first, 300);
    EXPECT_GT(compared.second, 300);
}

// A star clipped by the nonzero rule hides nothing inside its points; by
// the even-odd rule its pentagon in the middle is cut out. Both paths cover
// what pdftoppm paints through the clip, under their own rules.
TEST_F(ClipConversionTest, AStarClipsByItsRuleAsTheRendererDoes) {
    if (!ovtest::HaveTool("pdftoppm")) GTEST_SKIP() << "no pdftoppm";
    RegisterObjectType(new PathType);
    const std::string star = "250 450 m 132.44 88.2 l 440.21 311.8 l 59.79 311.8 l 367.56 88.2 l h ";
    for (const char* op : {"W", "W*"}) {
        SCOPED_TRACE(op);
        const bool evenOdd = std::string(op) == "W*";
        GOClippingObject* clip = LastClip("q " + star + op + " n 0 g 0 0 500 500 re f Q");
        ASSERT_NE(clip, nullptr);
        std::unique_ptr<ContentObject> made(ClipToEditable(clip, KvelObj::Transformation(), fDocument.get()));
        auto* path = dynamic_cast<Path*>(made.get());
        ASSERT_NE(path, nullptr);
        EXPECT_EQ(path->GetFillRule(), evenOdd ? Fillable::kEvenOdd : Fillable::kNonZero);
        const ClipTestRaster raster = ClipTestRender(fScratch.File("clips.pdf"), fScratch.File("star"), kClipTestDpi);
        ASSERT_GT(raster.width, 0);
        // The middle of the star is painted by the nonzero rule only.
        const int middle = static_cast<int>((500 - 250) * kClipTestDpi / 72.0);
        EXPECT_EQ(static_cast<unsigned char>(raster.pixels[static_cast<size_t>(middle) * raster.width + middle]) < 128,
                  !evenOdd);
        const std::pair<int, int> compared =
            ClipTestCompareRaster(raster, kClipTestDpi, 500, ClipTestOutlineEdges(std::vector<Path*>{path}),
                                  {-1, -1, 501, 501}, evenOdd);
        EXPECT_GT(compared.first, 1000);
        EXPECT_GT(compared.second, 1000);
    }
}

// Hostile clip transformations and extents: nearly singular, huge, tiny,
// wider than the working area. Each clip is a path covering its page box
// (as far as the working area reaches), or is refused with an exception
// of the geometry's range.
TEST_F(ClipConversionTest, ExtremeClipTransformationsGiveTheirPathOrARangeError) {
    RegisterObjectType(new PathType);
    struct Case {
        const char* painting;
        bool refused;
        // The page box in units, 0 wide for an empty clip.
        KvelObj::Rectangle box;
    };
    const int32_t low = KvelObj::PathBuilder::kAreaLow, high = KvelObj::PathBuilder::kAreaHigh;
    const Case cases[] = {
        // Reals this small read as 0: a singular clip.
        {"0.000000001 0 0 0.000000001 0 0 cm 0 0 1000000000 1000000000 re", false, {}},
        {"1 1 1 1.0000001 0 0 cm 0 0 10 10 re", true, {}},
        {"1000000 0 0 1000000 0 0 cm 0 0 10 10 re", true, {}},
        // Wider than the area's part below the origin, out of the area:
        // nothing of the page may be cut away.
        {"1000000 0 0 1000000 0 0 cm 0 0 0.029 0.029 re", false, {0, 0, 29000000, 29000000}},
        {"0 0 29000 29000 re", false, {0, 0, 29000000, 29000000}},
        {"-10000 -10000 40000 40000 re", false, {low, low, high - low, high - low}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.painting);
        GOClippingObject* clip = LastClip(std::string("q ") + c.painting + " W n 0 0 5 5 re f Q");
        ASSERT_NE(clip, nullptr);
        if (c.refused) {
            EXPECT_THROW(ClipToEditable(clip, KvelObj::Transformation(), fDocument.get()), std::out_of_range);
            continue;
        }
        std::unique_ptr<ContentObject> made(ClipToEditable(clip, KvelObj::Transformation(), fDocument.get()));
        auto* path = dynamic_cast<Path*>(made.get());
        ASSERT_NE(path, nullptr);
        const KvelObj::Rectangle box = PageBox(*path);
        if (c.box.width == 0) {
            EXPECT_TRUE(box.IsEmpty());
            continue;
        }
        const double slack = 2 + 1e-6 * std::max(c.box.width, c.box.height);
        EXPECT_NEAR(box.x, c.box.x, slack);
        EXPECT_NEAR(box.y, c.box.y, slack);
        EXPECT_NEAR(box.width, c.box.width, 2 * slack);
        EXPECT_NEAR(box.height, c.box.height, 2 * slack);
    }
}
