/*
 * Turns a tree of content objects into the input stack of a planar map: nested groups, elements
 * with outlines, hard masks that clip and soft masks. Populate sends a Populator through the
 * content, and its visits push the painted compounds into the group on top of fGroups. With mask
 * outlines on, picture masks are traced into paths that clip the elements. Soft masks and pattern
 * tiles are walked by nested Populators that share the set of content being walked and hand the
 * element counter on and back. Paths made during the walk are owned by the stack object.
 */
#include "GeoMapperInputStack.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <boost/ptr_container/ptr_vector.hpp>

#include "ContentClasses.h"
#include "CopyContext.h"
#include "PathBuilder.h"
#include "PatternPaint.h"
#include "PictureData.h"
#include "PicturePaint.h"
#include "Separation.h"
#include "ShadingPaint.h"

namespace KvelDoc {

namespace {

// Compound bits of a kind-12 walk.
constexpr uint32_t kFillCompound = 0x4000000;
constexpr uint32_t kStrokeCompound = 0x200000;
// Fill rules of the map's paths.
constexpr int32_t kOddCode = 10;
constexpr int32_t kNonZeroCode = 11;
// Opacities are floats, so a value a rounding error below 1 still counts as opaque.
constexpr float kOpaque = 0.99999f;
constexpr float kEqualOpacities = 0.00001f;
// Points on the map's frame or beyond escape it; a clip that reaches past
// the frame clips nothing more than the frame does.
constexpr double kFrameReach = double(GeoMapper::Input::kFrameLimit - 1);

int32_t FillCode(int32_t rule) { return rule == Fillable::kNonZero ? kNonZeroCode : kOddCode; }

int32_t FillCodeOf(ContentObject& object) {
    auto* fillable = dynamic_cast<Fillable*>(&object);
    return fillable ? FillCode(fillable->GetFillRule()) : kOddCode;
}

bool IsClippingPath(ContentObject& object) {
    auto* clippable = dynamic_cast<Clippable*>(&object);
    return clippable && clippable->IsClippingPath();
}

// Plain, Normal and fully opaque for fills.
bool IsFillOpaque(const KvelBlend::Transparency& t) {
    return t.GetKind() == KvelBlend::Transparency::Plain && t.GetBlendMode() == KvelBlend::Normal &&
           t.GetFillOpacity() > kOpaque;
}

bool IsStrokeOpaque(const KvelBlend::Transparency& t) {
    return t.GetKind() == KvelBlend::Transparency::Plain && t.GetBlendMode() == KvelBlend::Normal &&
           t.GetStrokeOpacity() > kOpaque;
}

bool IsOverprint(const std::shared_ptr<const KvelPaint::Paint>& paint) {
    return paint && paint->GetColorSpace().IsSparse();
}

// The reference is to the manager's own object, which lets ChooseMaskChannel recognize black by
// address.
const KvelColor::Separation& ProcessBlack() {
    return *KvelColor::SeparationManager::Instance().FindByIndex(3)->second;
}

// Rounds to the map's integer grid and clamps to the frame, since a cast of a double outside the
// int32_t range is undefined. 12.6 becomes 13, positive infinity becomes kFrameReach, and negative
// infinity and NaN both become -kFrameReach, because neither compares greater than 0.
ADT::TIntPoint FramePoint(double x, double y) {
    const auto clamp = [](double v) {
        if (!std::isfinite(v)) return v > 0 ? kFrameReach : -kFrameReach;
        return std::max(-kFrameReach, std::min(kFrameReach, std::round(v)));
    };
    return ADT::TIntPoint{static_cast<int32_t>(clamp(x)), static_cast<int32_t>(clamp(y))};
}

std::shared_ptr<KvelBlend::Transparency> CloneOf(const KvelBlend::Transparency& transparency, Document* document,
                                                 uint32_t flags) {
    CopyContext context(document, flags);
    return transparency.Clone(context);
}

// Gathers the pointers before the caller starts to work with them. The compounds still belong to
// the object, so the list must not outlive it.
std::vector<KvelObj::Compound*> CompoundsOf(ContentObject& object, int32_t kinds) {
    std::vector<KvelObj::Compound*> compounds;
    for (KvelObj::CompoundIterator at = object.CompoundsBegin(kinds, 1.0), end = object.CompoundsEnd(kinds, 1.0);
         at != end; ++at)
        compounds.push_back(*at);
    return compounds;
}

// Whether a soft mask's content is one filled, unstroked picture that can
// be read as mask values, nothing in it transparent.
class FindSoftMaskPictureVisitor : public VisitorBase {
public:
    // fValid goes from true to false and never back, so one unfit object spoils the whole mask. A
    // second picture also spoils it, because fFound is already set by then, and so does a picture
    // for which ChooseMaskChannel finds no channel. The blend check runs last and its answer,
    // fValid, is returned to the walk.
    bool VisitStrokable(Strokable& object) override {
        if (object.IsStroked() || !object.IsFilled() ||
            KvelPaint::GetType(object.FillPaint()) != KvelPaint::Paint::Picture)
            fValid = false;
        if (fValid) {
            auto picture = std::static_pointer_cast<const KvelPaint::PicturePaint>(object.FillPaint());
            if (fFound || ChooseMaskChannel(*picture).channel < 0)
                fValid = false;
            else
                fFound = picture;
        }
        return VisitBlendable(object);
    }
    bool VisitBlendable(Blendable& object) override {
        const auto t = object.GetTransparency();
        if (t && !(IsFillOpaque(*t) && IsStrokeOpaque(*t))) fValid = false;
        return fValid;
    }
    std::shared_ptr<const KvelPaint::PicturePaint> Result() const {
        return fValid ? fFound : nullptr;
    }

private:
    bool fValid = true;
    std::shared_ptr<const KvelPaint::PicturePaint> fFound;
};

// Dresses the stencil's source as a picture with channel 0 mapped to black and not flagged.
// ChooseMaskChannel can then read it like a soft mask's picture; the stencil's own inversion is
// not carried over here and is asked for separately with IsInverted.
std::shared_ptr<const KvelPaint::PicturePaint> StencilPicture(const KvelBlend::StencilMask& stencil) {
    const std::shared_ptr<KvelImg::PictureSource> source = stencil.GetMaskSource();
    if (!source) return nullptr;
    KvelPaint::PicturePaintFactory factory;
    factory.GetPicture() = KvelImg::PictureData::Create(source);
    factory.GetTransformation() = stencil.GetTransformation();
    factory.GetChannelMapping().GetEntries().emplace_back(KvelPaint::PictureChannel{0, false}, &ProcessBlack());
    return std::static_pointer_cast<const KvelPaint::PicturePaint>(factory.CreatePaint());
}

bool IsInverted(const KvelBlend::Transparency& t) {
    if (const auto* soft = dynamic_cast<const KvelBlend::SoftMask*>(&t)) return soft->IsInverted();
    if (const auto* stencil = dynamic_cast<const KvelBlend::StencilMask*>(&t)) return stencil->IsInverted();
    return false;
}

}  // namespace

// Mask pictures

ChannelTest ChooseMaskChannel(const KvelPaint::PicturePaint& picture) {
    // The picture's own mask channel wins over the mapping. Without one, the picture has to be
    // black alone: a mapping of black to channel 0 answers channel 0 with the entry's flag, while
    // one that also maps another separation to channel 1 gives the default answer, whichever entry
    // comes first. Other separations with a negative channel are passed over, as they take no
    // samples.
    const int32_t own = picture.GetMaskChannel();
    if (own >= 0) return ChannelTest{own, picture.IsMaskInverted()};
    ChannelTest answer;
    const KvelColor::Separation& black = ProcessBlack();
    for (const auto& entry : picture.GetChannelMapping()) {
        const KvelColor::Separation& separation = entry.GetSeparation();
        if (&separation == &black) {
            answer = ChannelTest{entry.value.channel, entry.value.flag};
        } else if (entry.value.channel >= 0) {
            return ChannelTest();
        }
    }
    return answer;
}

// Gives a picture that can be traced as a mask, or null for a transparency that is neither a
// stencil nor a soft mask, and for a soft mask whose content the visitor refuses. Null makes
// SplitByMask leave the element in one piece.
std::shared_ptr<const KvelPaint::PicturePaint> GetMaskPicturePaint(
    const std::shared_ptr<const KvelBlend::Transparency>& transparency) {
    if (!transparency) return nullptr;
    if (const auto* stencil = dynamic_cast<const KvelBlend::StencilMask*>(transparency.get()))
        return StencilPicture(*stencil);
    if (const auto* soft = dynamic_cast<const KvelBlend::SoftMask*>(transparency.get())) {
        const std::shared_ptr<FormContent> content = soft->GetMaskSource();
        if (!content) return nullptr;
        FindSoftMaskPictureVisitor visitor;
        content->Accept(visitor);
        return visitor.Result();
    }
    return nullptr;
}

// The unit square sent through the stencil's transformation. With a = 200, d = 100, tx = 50, ty =
// 20 and b = c = 0, corner (1, 1) lands on (250, 120). The caller owns the path; AttachMask gives
// it to the stack at once.
ContentObject* MakeStencilPath(const KvelBlend::StencilMask& stencil) {
    const KvelObj::Transformation& m = stencil.GetTransformation();
    const auto corner = [&](double u, double v) {
        return KvelObj::PointFromDoubles(m.a * u + m.c * v + m.tx, m.b * u + m.d * v + m.ty);
    };
    KvelObj::PathBuilder builder;
    builder.MoveTo(corner(0, 0));
    builder.LineTo(corner(0, 1));
    builder.LineTo(corner(1, 1));
    builder.LineTo(corner(1, 0));
    auto path = std::make_unique<Path>(KvelObj::AsOutline(builder.Close()));
    path->SetFillPaint(StencilPicture(stencil));
    return path.release();
}

// The stack

struct GeoMapperInputStack::Impl {
    explicit Impl(Document* d) : document(d) {}
    Document* document;
    GeoMapper::Input::TStack stack;
    // Owns the paths made during a walk. Attributes are made with references to such paths as
    // geometry, so the paths stay until the stack object goes, not just until the walk ends.
    boost::ptr_vector<ContentObject> adopted;
};

GeoMapperInputStack::GeoMapperInputStack(Document* document) : fImpl(std::make_unique<Impl>(document)) {}

GeoMapperInputStack::~GeoMapperInputStack() { fImpl->adopted.clear(); }

const GeoMapper::TGroupAttribute* GeoMapperInputStack::MakeTransparencyGroupAttribute(TransparencyPointer) {
    return nullptr;
}

const GeoMapper::TGroupAttribute* GeoMapperInputStack::MakeGroupAttribute(Group*) { return nullptr; }

// Null tells AttachMask to add no soft mask, so with this answer the content of a mask is not
// walked either.
const GeoMapper::TSoftMaskAttribute* GeoMapperInputStack::MakeSoftMaskAttribute(TransparencyPointer) {
    return nullptr;
}

void GeoMapperInputStack::Populate(Visitable& content, const Filter& filter, bool maskOutlines, bool opaqueRegions) {
    // Numbering goes on from the elements already in the stack: after a first Populate that left 5
    // elements, numbered 0 to 4, the next one starts at 5.
    Populator populator(fImpl->stack.GetRoot(), *this, nullptr, filter, CountInputElements(fImpl->stack), maskOutlines,
                        opaqueRegions);
    content.Accept(populator);
}

GeoMapper::Input::TStack& GeoMapperInputStack::GetStack() { return fImpl->stack; }

Document* GeoMapperInputStack::GetDocument() const { return fImpl->document; }

void GeoMapperInputStack::Adopt(ContentObject* object) { fImpl->adopted.push_back(object); }

size_t GeoMapperInputStack::GetAdoptedCount() const { return fImpl->adopted.size(); }

GeoMapperOpaqueInputStack::GeoMapperOpaqueInputStack(Document* document)
    : GeoMapperInputStack(document), fAttribute(std::make_unique<GeoMapper::TOpaqueElementAttribute>()) {}

GeoMapperOpaqueInputStack::~GeoMapperOpaqueInputStack() = default;

// Every element shares the one attribute, whatever its object, transparency or index, so this
// object must live as long as the stack's elements are in use.
const GeoMapper::TElementAttribute* GeoMapperOpaqueInputStack::MakeElementAttribute(ContentObject*, ContentObject*,
                                                                                    TransparencyPointer, bool,
                                                                                    int64_t) {
    return fAttribute.get();
}

// Counts with a list of pending objects instead of recursion, so deep nesting costs heap and not
// call stack. Elements inside soft masks count too, because nested walks draw their numbers from
// the same counter. A group with two elements, one of them under a soft mask that holds a third,
// gives 3.
int64_t CountInputElements(const GeoMapper::Input::TStack& stack) {
    using GeoMapper::Input::TObject;
    int64_t count = 0;
    std::vector<const TObject*> pending{stack.GetRoot()};
    const auto each = [&](const TObject::TList* list) {
        if (list)
            for (const TObject::TList::Node* n = list->Head(); n; n = n->next) pending.push_back(n->value);
    };
    while (!pending.empty()) {
        const TObject* o = pending.back();
        pending.pop_back();
        if (o->kind == TObject::kElement) ++count;
        if (o->kind == TObject::kGroup) each(static_cast<const GeoMapper::Input::TGroup*>(o)->children);
        if (o->kind == TObject::kSoftMask) {
            // A soft mask holds its content group by value, so the group's two lists are followed
            // directly instead of queueing the group.
            const GeoMapper::Input::TGroup& content = static_cast<const GeoMapper::Input::TSoftMask*>(o)->content;
            each(content.children);
            each(content.masks);
        }
        if (o->kind == TObject::kElement || o->kind == TObject::kGroup)
            each(static_cast<const GeoMapper::Input::TGraphicsObject*>(o)->masks);
    }
    return count;
}

// The walk

GeoMapperInputStack::Populator::Populator(GeoMapper::Input::TGroup* root, GeoMapperInputStack& stack,
                                          ContentObject* ownerOverride, const Filter& filter, int64_t firstIndex,
                                          bool maskOutlines, bool opaqueRegions, Walking* walking)
    : fStack(stack),
      fOwnerOverride(ownerOverride),
      fFilter(filter),
      fGroups{{nullptr, root}},
      fCounter(firstIndex),
      fMaskOutlines(maskOutlines),
      fOpaqueRegions(opaqueRegions),
      fDefaultTransparency(std::make_shared<KvelBlend::Transparency>()),
      fWalking(walking ? walking : &fOwnWalking) {}

GeoMapperInputStack::Populator::~Populator() = default;

// Makes the group's node on first use, so a group in which nothing asks for a node leaves no trace
// in the stack. Entry 0 is the root and has its node from the constructor, which is what ends the
// search below. With root, A and B open and no node for A or B, asking for 2 goes back to 0, then
// makes A under the root and B under A.
GeoMapper::Input::TGroup* GeoMapperInputStack::Populator::GetGroupNode(size_t i) {
    if (fGroups[i].second) return fGroups[i].second;
    // The nodes below the nearest made one, outermost first.
    size_t made = i;
    while (!fGroups[made].second) --made;
    for (size_t k = made + 1; k <= i; ++k) {
        Group* group = fGroups[k].first;
        const GeoMapper::TGroupAttribute* attribute = fStack.MakeGroupAttribute(group);
        GeoMapper::Input::TGroup* node = fGroups[k - 1].second->AddGroup(attribute, true);
        fGroups[k].second = node;
        // Clipping children become hard masks of the node here, because the visits for painted
        // objects turn clipping paths away.
        for (ObjectIterator child = group->ChildrenBegin(), end = group->ChildrenEnd(); child != end; ++child)
            if (IsClippingPath(**child))
                for (KvelObj::Compound* compound : CompoundsOf(**child, 4)) ClipWithCompound(*node, *compound, kOddCode);
    }
    return fGroups[i].second;
}

bool GeoMapperInputStack::Populator::TopIsKnockout() {
    return (TopNode()->flags & GeoMapper::Input::TGroup::kKnockout) != 0;
}

void GeoMapperInputStack::Populator::CheckFilter() const {
    if (fFilter.empty()) throw boost::bad_function_call();
}

bool GeoMapperInputStack::Populator::VisitGroup(Group& group) {
    if (group.IsClippingPath()) return false;
    // The root entry counts in the size, so up to kMaxGroupDepth entries can stand above it before
    // the next group is refused. A pair group pushed by VisitStrokable counts as well.
    if (fGroups.size() > kMaxGroupDepth)
        throw std::length_error("Groups are nested too deeply to be walked into a planar map");
    // The node is left null; GetGroupNode fills it in when something inside the group needs it.
    fGroups.emplace_back(&group, nullptr);
    return true;
}

void GeoMapperInputStack::Populator::LeaveGroup(Group& group) {
    if (group.IsClippingPath()) return;
    // Pops just the entry that VisitGroup pushed for this same group, which keeps the root entry
    // in place and the list in step with the walk.
    if (fGroups.size() <= 1 || fGroups.back().first != &group) return;
    if (!fGroups.back().second) {
        fGroups.pop_back();
        return;
    }
    const TransparencyPointer transparency = group.GetTransparency();
    // The group's mask is applied once, to the finished node, and before the pop, while the node
    // is still on top. False is passed for the opaque regions, so a group is clipped to the mask's
    // coverage but not added a second time for its opaque part.
    const Split split = SplitByMask(transparency, false);
    if (split.coverage) ClipWithPath(*fGroups.back().second, *split.coverage);
    AttachMask(group, *fGroups.back().second, transparency);
    fGroups.pop_back();
}

bool GeoMapperInputStack::Populator::VisitFillable(Fillable& object) {
    CheckFilter();
    if (!fFilter(object) || object.IsClippingPath() || !object.IsFilled()) return false;
    const TransparencyPointer transparency = object.GetTransparency();
    for (KvelObj::Compound* compound : CompoundsOf(object, 4))
        PushPaintedCompound(object, *compound, false, FillCode(object.GetFillRule()), object.FillPaint(), transparency);
    return false;
}

bool GeoMapperInputStack::Populator::VisitStrokable(Strokable& object) {
    CheckFilter();
    if (!fFilter(object) || object.IsClippingPath()) return false;
    GeoMapper::Input::TGroup* node = TopNode();
    const bool filled = object.IsFilled();
    const bool stroked = object.IsStroked();
    const TransparencyPointer own = object.GetTransparency();
    GeoMapper::Input::TGroup* pair = nullptr;
    bool elementsOpaque = false;
    if (filled && stroked) {
        const bool overprint = IsOverprint(object.FillPaint()) || IsOverprint(object.StrokePaint());
        const float fillOpacity = own ? own->GetFillOpacity() : 1.0f;
        const float strokeOpacity = own ? own->GetStrokeOpacity() : 1.0f;
        // Fill and stroke overlap along the outline, and this decides whether the stroke replaces
        // the fill there. Without overprint it does. With overprint it does only if the opacities
        // differ: 0.5 and 0.5 give no knockout, 0.5 and 0.8 do. A pair group is needed just when
        // the answer differs from what the current node already does.
        const bool knockout = !overprint || std::fabs(fillOpacity - strokeOpacity) >= kEqualOpacities;
        const bool nodeKnockout = (node->flags & GeoMapper::Input::TGroup::kKnockout) != 0;
        if (knockout != nodeKnockout) {
            std::shared_ptr<KvelBlend::Transparency> groupTransparency;
            if (knockout) {
                groupTransparency = std::make_shared<KvelBlend::Transparency>();
                groupTransparency->SetKnockout(true);
            } else {
                // The group takes over the object's transparency, and its two parts are pushed
                // with the default one. Otherwise the opacity would be applied twice, so that 0.5
                // would end as 0.25.
                groupTransparency = own ? CloneOf(*own, fStack.GetDocument(), 1)
                                        : std::make_shared<KvelBlend::Transparency>();
                groupTransparency->SetKnockout(false);
                groupTransparency->SetIsolated(false);
                elementsOpaque = true;
            }
            pair = node->AddGroup(fStack.MakeTransparencyGroupAttribute(groupTransparency), true);
        }
    }
    // The pair's elements go into the pair group, which stands for the
    // object while its compounds are pushed.
    if (pair) fGroups.emplace_back(nullptr, pair);
    // Takes the pair off fGroups on every way out, including an exception from a nested walk, so
    // later objects don't land in it.
    struct PopPair {
        Populator& self;
        bool active;
        ~PopPair() {
            if (active) self.fGroups.pop_back();
        }
    } popPair{*this, pair != nullptr};
    const TransparencyPointer transparency = elementsOpaque ? fDefaultTransparency : own;
    for (KvelObj::Compound* compound : CompoundsOf(object, 12)) {
        if (!compound->GetPaint()) continue;
        // The walk yields fill and stroke compounds mixed, and the flags tell them apart. A
        // stroke's outline is filled nonzero, whatever fill rule the object has.
        if ((compound->flags & kFillCompound) == kFillCompound && filled)
            PushPaintedCompound(object, *compound, false, FillCode(object.GetFillRule()), object.FillPaint(),
                                transparency);
        else if ((compound->flags & kStrokeCompound) == kStrokeCompound && stroked)
            PushPaintedCompound(object, *compound, true, kNonZeroCode, object.StrokePaint(), transparency);
    }
    if (filled && stroked) AttachMask(object, pair ? *pair : *node, own);
    return false;
}

// A pattern becomes a group of walked tiles, a picture may be traced along its alpha channel, and
// other paints, shadings included, go straight to a single PushElement call.
void GeoMapperInputStack::Populator::PushPaintedCompound(ContentObject& object, const KvelObj::Compound& compound,
                                                         bool isStroke, int32_t code, const PaintPointer& paint,
                                                         const TransparencyPointer& transparency) {
    switch (KvelPaint::GetType(paint)) {
        case KvelPaint::Paint::Pattern:
            PushPatternCompound(object, compound, code, paint, transparency);
            return;
        case KvelPaint::Paint::Picture:
            PushPictureCompound(object, compound, isStroke, code, paint, transparency);
            return;
        default:
            PushElement(object, object, compound, isStroke, code, paint, transparency, nullptr, kNonZeroCode);
    }
}

// Adds the compound as an element, and a second time when the mask has a fully open region. The
// first copy carries the transparency, its soft mask and a clip to the mask's coverage. The second
// lies above it, clipped to the open region, with the default transparency and no mask, so the map
// can treat that part as opaque. If the mask hides everything, nothing is added and no index is
// used up.
void GeoMapperInputStack::Populator::PushElement(ContentObject& geometry, ContentObject& ownerCandidate,
                                                 const KvelObj::Compound& compound, bool isStroke, int32_t code,
                                                 const PaintPointer& paint, const TransparencyPointer& transparency,
                                                 const KvelObj::Compound* extraClip, int32_t extraCode) {
    const Split split = SplitByMask(transparency, fOpaqueRegions);
    if (split.fullyMasked) return;
    // Inside masks and patterns the override names the object that is being painted, so elements
    // made from tiles or mask content are credited to it.
    ContentObject* owner = fOwnerOverride ? fOwnerOverride : &ownerCandidate;
    const auto push = [&](const TransparencyPointer& t, ContentObject* clip, bool masked) {
        GeoMapper::Input::TPath* path = fStack.GetStack().NewPath();
        // Each element takes its own index, also the second copy of the same compound, which keeps
        // the counter equal to what CountInputElements would find.
        const int64_t index = fCounter++;
        const GeoMapper::TElementAttribute* attribute = fStack.MakeElementAttribute(&geometry, owner, t, isStroke, index);
        GeoMapper::Input::TElement* element = TopNode()->AddElement(path, attribute, true);
        compound.DrawTo(*path, true);
        // The fill rule is set before Finish closes the path.
        path->fillRule = code;
        path->Finish();
        ClipToPaintExtent(*element, paint);
        if (masked) AttachMask(geometry, *element, t);
        if (clip) ClipWithPath(*element, *clip);
        if (extraClip) ClipWithCompound(*element, *extraClip, extraCode);
    };
    push(transparency, split.coverage, true);
    if (split.opaque) push(fDefaultTransparency, split.opaque, false);
}

void GeoMapperInputStack::Populator::ClipToPaintExtent(GeoMapper::Input::TElement& element, const PaintPointer& paint) {
    const KvelPaint::Paint::Type type = KvelPaint::GetType(paint);
    double x = 0, y = 0, w = 0, h = 0;
    // The range test relies on the order of the enum: the shading types must stay together, from
    // FunctionShading to TensorPatchShading.
    if (type >= KvelPaint::Paint::FunctionShading && type <= KvelPaint::Paint::TensorPatchShading) {
        const KvelPaint::PdfRectangle& box = static_cast<const KvelPaint::ShadingPaint&>(*paint).GetBoundingBox();
        x = box.x;
        y = box.y;
        w = box.width;
        h = box.height;
    } else if (type == KvelPaint::Paint::Picture) {
        // A picture fills the unit square of its own space. With a = 300, d = 200, tx = 10, ty =
        // 20 and b = c = 0, the clip runs through (10, 20), (310, 20), (310, 220) and (10, 220).
        w = h = 1;
    } else {
        return;
    }
    // Written as a negation so that NaN fails as well. A shading whose box has no area gets no
    // clip and paints its whole outline.
    if (!(w > 0 && h > 0)) return;
    const KvelPaint::Transformation& m = paint->GetTransformation();
    const auto corner = [&](double u, double v) { return FramePoint(m.a * u + m.c * v + m.tx, m.b * u + m.d * v + m.ty); };
    GeoMapper::Input::TPath* clip = element.AddHardMask();
    clip->MoveTo(corner(x, y));
    clip->LineTo(corner(x + w, y));
    clip->LineTo(corner(x + w, y + h));
    clip->LineTo(corner(x, y + h));
    clip->fillRule = kOddCode;
    clip->Finish();
}

void GeoMapperInputStack::Populator::ClipWithCompound(GeoMapper::Input::TGraphicsObject& target,
                                                      const KvelObj::Compound& compound, int32_t code) {
    GeoMapper::Input::TPath* clip = target.AddHardMask();
    compound.DrawTo(*clip, true);
    clip->fillRule = code;
    clip->Finish();
}

// Each compound of the path becomes a hard mask of its own, all with the path's fill rule.
void GeoMapperInputStack::Populator::ClipWithPath(GeoMapper::Input::TGraphicsObject& target, ContentObject& path) {
    const int32_t code = FillCodeOf(path);
    for (KvelObj::Compound* compound : CompoundsOf(path, 12)) ClipWithCompound(target, *compound, code);
}

int64_t GeoMapperInputStack::Populator::WalkNested(Visitable& content, GeoMapper::Input::TGroup* root,
                                                   ContentObject& ownerCandidate, const void* key) {
    // The key marks content as being walked. Meeting it again further down means the content
    // contains itself, and the walk would not end. The throw comes before Leave exists, so the key
    // stays with the outer walk that inserted it and is erased when that one unwinds. A null key
    // skips the check, for content that was just made.
    if (key && !fWalking->insert(key).second)
        throw std::runtime_error("A soft mask or pattern reaches itself again: its content cannot be walked");
    struct Leave {
        Walking& walking;
        const void* key;
        ~Leave() {
            if (key) walking.erase(key);
        }
    } leave{*fWalking, key};
    // The nested walk accepts every object: the caller's filter chooses among the objects of the
    // content, not among the parts of their masks and tiles. An owner override from further out
    // wins over the candidate, so ownership stays with the outermost object.
    Populator nested(root, fStack, fOwnerOverride ? fOwnerOverride : &ownerCandidate,
                     Filter(True<ContentObject>()), fCounter, fMaskOutlines, fOpaqueRegions, fWalking);
    content.Accept(nested);
    // The numbers used inside are taken back, so the elements that follow don't repeat them.
    fCounter = nested.fCounter;
    return fCounter;
}

void GeoMapperInputStack::Populator::PushPatternCompound(ContentObject& object, const KvelObj::Compound& compound,
                                                         int32_t code, const PaintPointer& paint,
                                                         const TransparencyPointer& transparency) {
    GeoMapper::Input::TGroup* node = TopNode();
    std::shared_ptr<KvelBlend::Transparency> groupTransparency;
    if (transparency) {
        groupTransparency = CloneOf(*transparency, fStack.GetDocument(), 0);
        // The group stands in for a single painted element of the node, so it is not isolated and
        // follows the node's knockout setting.
        groupTransparency->SetIsolated(false);
        groupTransparency->SetKnockout((node->flags & GeoMapper::Input::TGroup::kKnockout) != 0);
    }
    GeoMapper::Input::TGroup* pattern = node->AddGroup(fStack.MakeTransparencyGroupAttribute(groupTransparency), true);
    const auto& patternPaint = static_cast<const KvelPaint::PatternPaint&>(*paint);
    // Tiles of a pattern already being walked would be made again, and the
    // ones being walked deleted, without end.
    if (fWalking->count(&patternPaint))
        throw std::runtime_error("A soft mask or pattern reaches itself again: its content cannot be walked");
    Blendable* tiles = patternPaint.GetTiles(object.GetBoundingBox(12, 1.0));
    // The paint itself is the key, the same one that was looked up above. Without tiles the group
    // stays empty but is still clipped and masked.
    if (tiles) WalkNested(*tiles, pattern, object, &patternPaint);
    ClipWithCompound(*pattern, compound, code);
    AttachMask(object, *pattern, transparency);
}

void GeoMapperInputStack::Populator::AttachMask(ContentObject& ownerCandidate,
                                                GeoMapper::Input::TGraphicsObject& engineObject,
                                                const TransparencyPointer& transparency) {
    const GeoMapper::TSoftMaskAttribute* attribute = fStack.MakeSoftMaskAttribute(transparency);
    if (!attribute) return;
    GeoMapper::Input::TGroup* mask = engineObject.AddSoftMask(attribute);
    if (const auto* soft = dynamic_cast<const KvelBlend::SoftMask*>(transparency.get())) {
        if (const std::shared_ptr<FormContent> source = soft->GetMaskSource())
            WalkNested(*source, mask, ownerCandidate, source.get());
    } else if (const auto* stencil = dynamic_cast<const KvelBlend::StencilMask*>(transparency.get())) {
        ContentObject* path = MakeStencilPath(*stencil);
        // The stack takes the path before it is walked, so it is freed even if the walk throws,
        // and it outlives the elements made from it.
        fStack.Adopt(path);
        WalkNested(*path, mask, ownerCandidate, nullptr);
    }
}

// Answers null both for a trace that gave nothing and for an empty one. A caller that must tell
// these apart has to look at the compound before moving it in here.
ContentObject* GeoMapperInputStack::Populator::AdoptTraced(const KvelPaint::PicturePaint& picture,
                                                           std::unique_ptr<KvelObj::Compound> compound) {
    if (!compound || compound->IsEmpty()) return nullptr;
    ContentObject* path = MakePathFromAlphaCompound(picture, compound.release());
    fStack.Adopt(path);
    return path;
}

// Traces the mask's picture into up to two paths: where it shows something, and where it lets
// everything through. An empty Split means the element is pushed whole, with the soft mask alone
// doing the work. The transparency's inversion picks the discriminator, while the channel's own
// flag travels inside the ChannelTest.
GeoMapperInputStack::Populator::Split GeoMapperInputStack::Populator::SplitByMask(
    const TransparencyPointer& transparency, bool opaqueRegions) {
    Split split;
    if (!fMaskOutlines || !transparency) return split;
    const std::shared_ptr<const KvelPaint::PicturePaint> picture = GetMaskPicturePaint(transparency);
    if (!picture) return split;
    const bool inverted = IsInverted(*transparency);
    const ChannelTest channel = ChooseMaskChannel(*picture);
    // A picture without a channel to read is no mask outline at all: tracing
    // it would find nothing and drop the element.
    if (channel.channel < 0) return split;
    const ChannelTests channels{channel};
    Document* document = fStack.GetDocument();
    std::unique_ptr<KvelObj::Compound> coverage;
    bool traced = false;
    // Inside a knockout group the coverage is not traced. The element then keeps its full outline,
    // and fullyMasked stays false.
    if (!TopIsKnockout()) {
        coverage.reset(inverted ? VectorizeAlpha(document, *picture, channels, NonZeroDiscriminator<0>())
                                : VectorizeAlpha(document, *picture, channels, NonZeroDiscriminator<1>()));
        traced = coverage != nullptr;
    }
    std::unique_ptr<KvelObj::Compound> opaque;
    // Masked content is fully shown where the mask lets everything through
    // when it is itself opaque and Normal; the mask is the test of the
    // samples.
    if (opaqueRegions && transparency->GetBlendMode() == KvelBlend::Normal && transparency->GetFillOpacity() > kOpaque)
        opaque.reset(inverted ? VectorizeAlpha(document, *picture, channels, OpaqueDiscriminator<0>())
                              : VectorizeAlpha(document, *picture, channels, OpaqueDiscriminator<1>()));
    // Has to be worked out before the move below, which leaves coverage null. A trace that ran and
    // came out empty means the mask hides everything; a null result means there was no trace, and
    // the element must be kept.
    split.fullyMasked = traced && coverage->IsEmpty();
    split.coverage = AdoptTraced(*picture, std::move(coverage));
    split.opaque = AdoptTraced(*picture, std::move(opaque));
    return split;
}

// Splits a picture along its own alpha channel, much as PushElement does for a mask. The traced
// region becomes the geometry and the painted compound becomes an extra clip, so the element
// covers their intersection. Without an alpha channel, or with mask outlines off, the compound is
// pushed whole.
void GeoMapperInputStack::Populator::PushPictureCompound(ContentObject& object, const KvelObj::Compound& compound,
                                                         bool isStroke, int32_t code, const PaintPointer& paint,
                                                         const TransparencyPointer& transparency) {
    const auto& picture = static_cast<const KvelPaint::PicturePaint&>(*paint);
    const int32_t alpha = picture.GetMaskChannel();
    if (!fMaskOutlines || alpha < 0) {
        PushElement(object, object, compound, isStroke, code, paint, transparency, nullptr, kNonZeroCode);
        return;
    }
    const ChannelTests channels{ChannelTest{alpha, picture.IsMaskInverted()}};
    Document* document = fStack.GetDocument();
    std::unique_ptr<KvelObj::Compound> coverage;
    if (!TopIsKnockout()) coverage.reset(VectorizeAlpha(document, picture, channels, NonZeroDiscriminator<0>()));
    std::unique_ptr<KvelObj::Compound> opaque;
    // An opaque copy is right only if nothing but the picture's alpha can make it transparent, so
    // the object's own transparency must be absent or fully opaque.
    if (fOpaqueRegions && (!transparency || IsFillOpaque(*transparency)))
        opaque.reset(VectorizeAlpha(document, picture, channels, OpaqueDiscriminator<0>()));
    const auto pushTraced = [&](std::unique_ptr<KvelObj::Compound> traced, const PaintPointer& fill) {
        ContentObject* region = AdoptTraced(picture, std::move(traced));
        // Nothing is pushed for an empty region, so a picture whose alpha hides everything adds no
        // coverage element.
        if (!region) return;
        auto& path = static_cast<Path&>(*region);
        path.SetFillPaint(fill);
        if (transparency) path.SetTransparency(CloneOf(*transparency, document, 0));
        // The traced path is the geometry, but the original object stays the owner candidate. The
        // part goes in as a fill even when the compound came from a stroke, because the stroke's
        // outline now serves as the clip.
        for (KvelObj::Compound* part : CompoundsOf(path, 12))
            PushElement(path, object, *part, false, FillCode(path.GetFillRule()), fill, transparency, &compound, code);
    };
    // Null means the coverage was not traced, as in a knockout group, and the picture is then
    // pushed whole. An empty trace is not null and takes the other branch, where it is dropped.
    if (!coverage)
        PushElement(object, object, compound, isStroke, code, paint, transparency, nullptr, kNonZeroCode);
    else
        pushTraced(std::move(coverage), paint);
    if (opaque && !opaque->IsEmpty()) {
        // The opaque region is painted with a copy of the picture whose mask channel is removed.
        // Pushed after the coverage, it lies above it and has no alpha left to be read.
        KvelPaint::PicturePaintFactory factory(picture);
        factory.GetMaskChannel() = -1;
        factory.GetMaskInverted() = false;
        pushTraced(std::move(opaque), factory.CreatePaint());
    }
}

}  // namespace KvelDoc
