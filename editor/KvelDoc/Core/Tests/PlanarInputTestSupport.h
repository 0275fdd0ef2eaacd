/*
 * Lets a test run the planar-map input code and check both what it asked for and what it produced.
 * Rectangles made by the helpers go into a RecordingStack, whose overridden hooks log their
 * arguments in public vectors and answer with attributes that the stack itself owns. The resulting
 * lists are then copied into vectors and narrowed by `kind`, or a graph is built from the stack
 * and its covered area measured. The attributes go out as raw pointers, so the RecordingStack has
 * to outlive whatever still refers to them.
 */
#pragma once
// A planar-map input stack that records what its hooks are asked and hands
// out attributes of its own, the engine input read back, content objects to
// feed it, and the area a built map covers.
#include <memory>
#include <stdexcept>
#include <vector>

#include "Compound.h"
#include "ContentClasses.h"
#include "GeoMapperInputStack.h"
#include "PathBuilder.h"
#include "PictureTestSupport.h"
#include "TBoundaryRun.h"
#include "TGraph.h"
#include "TGraphOptions.h"
#include "TRegionSelector.h"

namespace planar_input_support {

// Only the knockout flag varies; the other answers are constants, so two of these attributes can
// differ in knockout alone.
class TestGroupAttribute : public GeoMapper::TGroupAttribute {
public:
    explicit TestGroupAttribute(bool knockout) : fKnockout(knockout) {}
    bool IsPassThrough() const override { return false; }
    bool IsIsolated() const override { return false; }
    bool IsKnockout() const override { return fKnockout; }
    int32_t GetBlendClass() const override { return 2; }
    int32_t GetOpacityClass() const override { return 2; }
    int32_t GetShapeClass() const override { return 2; }

private:
    bool fKnockout;
};

class TestMaskAttribute : public GeoMapper::TSoftMaskAttribute {
public:
    int32_t GetShapeClass() const override { return 2; }
    int32_t GetOpacityClass() const override { return 1; }
    bool IsShapeMask() const override { return false; }
    bool IsOpacityMask() const override { return true; }
};

class RecordingStack : public KvelDoc::GeoMapperInputStack {
public:
    // The two object pointers are borrowed, so they may be followed only while the content objects
    // still exist.
    struct ElementCall {
        KvelDoc::ContentObject* geometry;
        KvelDoc::ContentObject* owner;
        TransparencyPointer transparency;
        bool isStroke;
        int64_t index;
    };

    // With `masks` false, MakeSoftMaskAttribute returns null for every transparency.
    explicit RecordingStack(KvelDoc::Document* document = nullptr, bool masks = true)
        : GeoMapperInputStack(document), fMasks(masks) {}

    const GeoMapper::TElementAttribute* MakeElementAttribute(KvelDoc::ContentObject* geometry,
                                                             KvelDoc::ContentObject* owner,
                                                             TransparencyPointer transparency, bool isStroke,
                                                             int64_t index) override {
        // Throws before anything is recorded, so a refused call adds to neither vector. Elsewhere
        // both vectors grow together: elements[i] describes the call that was answered with
        // elementAttributes[i].
        if (index == throwAtIndex) throw std::runtime_error("refused by the hook");
        elements.push_back(ElementCall{geometry, owner, transparency, isStroke, index});
        elementAttributes.emplace_back(new GeoMapper::TOpaqueElementAttribute());
        return elementAttributes.back().get();
    }
    // A null transparency is recorded too and gets an attribute without knockout.
    const GeoMapper::TGroupAttribute* MakeTransparencyGroupAttribute(TransparencyPointer transparency) override {
        made.push_back(transparency);
        // MakeGroupAttribute appends to the same vector, so once both hooks have run, a position
        // in `made` or `groups` need not match one in `groupAttributes`.
        groupAttributes.emplace_back(new TestGroupAttribute(transparency && transparency->IsKnockout()));
        return groupAttributes.back().get();
    }
    const GeoMapper::TGroupAttribute* MakeGroupAttribute(KvelDoc::Group* group) override {
        groups.push_back(group);
        // Neither the group nor its transparency has to exist; without either one the attribute
        // has no knockout.
        const auto t = group ? group->GetTransparency() : nullptr;
        groupAttributes.emplace_back(new TestGroupAttribute(t && t->IsKnockout()));
        return groupAttributes.back().get();
    }
    const GeoMapper::TSoftMaskAttribute* MakeSoftMaskAttribute(TransparencyPointer transparency) override {
        // Null here means no mask: masks switched off, no transparency at all, or one of the Plain
        // kind.
        if (!fMasks || !transparency || transparency->GetKind() == KvelBlend::Transparency::Plain) return nullptr;
        maskAttributes.emplace_back(new TestMaskAttribute());
        return maskAttributes.back().get();
    }

    std::vector<ElementCall> elements;
    std::vector<TransparencyPointer> made;
    std::vector<KvelDoc::Group*> groups;
    std::vector<std::unique_ptr<GeoMapper::TElementAttribute>> elementAttributes;
    std::vector<std::unique_ptr<TestGroupAttribute>> groupAttributes;
    std::vector<std::unique_ptr<TestMaskAttribute>> maskAttributes;
    int64_t throwAtIndex = -1;

private:
    bool fMasks;
};

using GeoMapper::Input::TObject;

// A null list reads as empty, so callers need no check of their own. The pointers still belong to
// the input.
inline std::vector<TObject*> ListOf(const TObject::TList* list) {
    std::vector<TObject*> out;
    if (list)
        for (const TObject::TList::Node* n = list->Head(); n; n = n->next) out.push_back(n->value);
    return out;
}
inline std::vector<TObject*> InputChildren(const GeoMapper::Input::TGroup* group) { return ListOf(group->children); }
// The cast is unchecked: `object` must be non-null and really be a TGraphicsObject.
inline std::vector<TObject*> InputMasks(const TObject* object) {
    return ListOf(static_cast<const GeoMapper::Input::TGraphicsObject*>(object)->masks);
}
inline size_t CountKind(const std::vector<TObject*>& objects, int32_t kind) {
    size_t n = 0;
    for (const TObject* o : objects) n += o->kind == kind ? 1 : 0;
    return n;
}
// Yields null for a null object or another kind, so a test can assert on the result instead of
// risking a wrong cast.
inline GeoMapper::Input::TGroup* AsGroup(TObject* o) {
    return o && o->kind == TObject::kGroup ? static_cast<GeoMapper::Input::TGroup*>(o) : nullptr;
}
inline GeoMapper::Input::TElement* AsElement(TObject* o) {
    return o && o->kind == TObject::kElement ? static_cast<GeoMapper::Input::TElement*>(o) : nullptr;
}

// The static's initialiser runs Initialize once, on the first call, and the comma operator then
// yields true. PlainRect calls this before it builds any geometry.
inline void ReadyPlanar() {
    static const bool ready = (KvelObj::Initialize(), true);
    (void)ready;
}

// Overprint is expressed by marking the tint list sparse; `ink` picks the process separation by
// index.
inline std::shared_ptr<const KvelPaint::Paint> FlatInk(float tint, bool overprint = false, int32_t ink = 0) {
    KvelColor::TintList tints;
    tints.GetEntries().emplace_back(tint, &picture_support::Process(ink));
    tints.SetSparse(overprint);
    return KvelPaint::MakeFlatPaint(tints);
}

// Returns a bare new object that nothing here owns, with no fill paint set.
inline KvelDoc::Path* PlainRect(int32_t x, int32_t y, int32_t w, int32_t h) {
    ReadyPlanar();
    return new KvelDoc::Path(KvelObj::MakeRectanglePath(KvelObj::Rectangle(x, y, w, h)));
}

inline KvelDoc::Path* FilledRect(int32_t x, int32_t y, int32_t w, int32_t h, float tint = 1.0f) {
    KvelDoc::Path* path = PlainRect(x, y, w, h);
    path->SetFillPaint(FlatInk(tint));
    return path;
}

inline KvelDoc::GeoMapperInputStack::Filter AllObjects() { return KvelDoc::True<KvelDoc::ContentObject>(); }

// The area of the regions some element covers, by the shoelace formula over
// the map's envelope of them (the integer map, built in one sweep).
inline double CoveredArea(const GeoMapper::Input::TStack& stack) {
    GeoMapper::TGraphOptions options;
    options.secondStage = 0;
    const GeoMapper::TGraph graph(stack, &options);
    const GeoMapper::TNonEmptyFillSelector selector;
    KvelObj::CompoundEngine engine;
    GeoMapper::TGraph::TEnvelope(graph, selector).Draw(engine);
    // TakeCompound returns a raw pointer, which the unique_ptr deletes at the end of the function.
    std::unique_ptr<KvelObj::Compound> compound(engine.TakeCompound());
    double area = 0;
    for (const auto& polygon : picture_support::PolygonsOf(*compound)) {
        const size_t n = polygon.x.size();
        // Each edge adds a signed term, so an outline running the opposite way, such as a hole,
        // subtracts. For the square (0,0), (10,0), (10,10), (0,10) the terms are 0, 0, 100 and
        // 100; half of 200 is the area 100.
        for (size_t i = 0, j = n - 1; i < n; j = i++) area += polygon.x[j] * polygon.y[i] - polygon.x[i] * polygon.y[j];
    }
    // The sign is dropped only after all polygons are summed; taking it per polygon would add
    // holes instead of removing them.
    return std::fabs(area) / 2;
}

}  // namespace planar_input_support
