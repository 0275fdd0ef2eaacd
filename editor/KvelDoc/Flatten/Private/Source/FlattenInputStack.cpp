/*
 * Supplies the geometry mapper with the attributes of its input and reads bounds back from its
 * result. The input stack makes one attribute for each element, group or soft mask, or shares one
 * between elements of equal paint and transparency, keeps it in its own lists and hands out a
 * pointer. Through these attributes opacity, shape, blending and masks are answered as small
 * classes: 0 for none, 1 for partly, 2 for full. After the mapping, FillBounds walks a fill's tree
 * and unites the bounds held by the attributes of its elements, so the stack must outlive the
 * fills.
 */
#include "FlattenInputStack.h"

#include <stdexcept>
#include <vector>

#include "ContentClasses.h"
#include "PicturePaint.h"
#include "Separation.h"

namespace KvelDoc {
namespace Flatten {

namespace {

// Opacities and tints below this count as nothing, so rounding leftovers don't pass for partly
// visible paint.
constexpr double kInvisible = 0.00001;
// Used for tints only. Opacities need a real 1.0 to be full: 0.999995 is a full tint but a partial
// opacity.
constexpr float kFull = 0.99999f;

// 0 below the invisible threshold, 1 partly, 2 from full on.
int32_t OpacityClass(double value, int32_t atFull) {
    // 0.000001 gives 0, 0.5 gives 1, and 1.0 gives atFull. Callers pass 1 as atFull when something
    // else, such as a picture's mask, keeps a fully opaque object from covering.
    if (value < 1.0) return value < kInvisible ? 0 : 1;
    return atFull;
}

std::shared_ptr<const KvelPaint::Paint> PaintOf(ContentObject* object, int32_t kind) {
    // A null object, one that can't be filled or stroked, and any other kind all end in a null
    // paint, because dynamic_cast turns null into null.
    if (kind == ObjectAttribute::kFill)
        if (auto* fillable = dynamic_cast<Fillable*>(object)) return fillable->FillPaint();
    if (kind == ObjectAttribute::kStroke)
        if (auto* strokable = dynamic_cast<Strokable*>(object)) return strokable->StrokePaint();
    return nullptr;
}

// Fill and stroke ask for different boxes of the same object. No object, or another kind, gives a
// default rectangle.
KvelObj::Rectangle BoundsOf(ContentObject* object, int32_t kind) {
    if (object == nullptr) return KvelObj::Rectangle();
    if (kind == ObjectAttribute::kFill) return object->GetBoundingBox(4, 1.0);
    if (kind == ObjectAttribute::kStroke) return object->GetBoundingBox(8, 1.0);
    return KvelObj::Rectangle();
}

bool PaintsEqual(const std::shared_ptr<const KvelPaint::Paint>& a, const std::shared_ptr<const KvelPaint::Paint>& b) {
    // Also covers two null paints, which count as equal. One null and one real paint do not.
    if (a == b) return true;
    // The types are compared first, so the paints' own comparison only ever sees two of the same
    // type.
    return a && b && a->GetType() == b->GetType() && *a == *b;
}

// A reference to the manager's own separation, so that IsBlack can recognise the ink by its
// address. An entry at index 3 has to exist.
const KvelColor::Separation& ProcessBlack() {
    return *KvelColor::SeparationManager::Instance().FindByIndex(3)->second;
}

// White: every tint below the invisible threshold; black: the black ink
// full and every other tint none or full. A registration colour is its one
// tint.
bool IsWhite(const KvelColor::TintList& backdrop) {
    // A backdrop without any entries is white as well, since no tint reaches the threshold.
    if (backdrop.IsAll()) return backdrop.GetAllValue() < kInvisible;
    for (const auto& entry : backdrop)
        if (entry.value >= kInvisible) return false;
    return true;
}

// Black at 1.0 with another ink at 0 or 1.0 is black; with another ink at 0.5 it isn't. Another
// ink at 1.0 without black is neither white nor black, and an empty list isn't black.
bool IsBlack(const KvelColor::TintList& backdrop) {
    if (backdrop.IsAll()) return backdrop.GetAllValue() > kFull;
    const KvelColor::Separation& black = ProcessBlack();
    bool blackFull = false;
    for (const auto& entry : backdrop) {
        if (&entry.GetSeparation() == &black && entry.value > kFull) blackFull = true;
        if (!(entry.value < kInvisible || entry.value > kFull)) return false;
    }
    return blackFull;
}

}  // namespace

// Two null transparencies are equal, one null is not. The kinds are compared before IsEqual, so
// that it gets an operand of its own kind.
bool TransparenciesEqual(const TransparencyPointer& a, const TransparencyPointer& b) {
    if (a == b) return true;
    return a && b && a->GetKind() == b->GetKind() && a->IsEqual(*b);
}

// Object attributes

ObjectAttribute::ObjectAttribute(ContentObject* object, ContentObject* anchor, TransparencyPointer transparency,
                                 int32_t paintKind, int64_t key)
    : fObject(object),
      fAnchor(anchor),
      fTransparency(std::move(transparency)),
      fPaintKind(paintKind),
      fKey(key),
      fBounds(BoundsOf(object, paintKind)) {}

// Once Share has been called, the attribute stands for several elements and has no single answer,
// so this and the next two getters throw instead of naming the first.
ContentObject* ObjectAttribute::GetObject() const {
    if (fUseCount != 1) throw std::logic_error("A shared element attribute has no single object");
    return fObject;
}

ContentObject* ObjectAttribute::GetAnchor() const {
    if (fUseCount != 1) throw std::logic_error("A shared element attribute has no single anchor");
    return fAnchor;
}

int32_t ObjectAttribute::GetPaintKind() const {
    if (fUseCount != 1) throw std::logic_error("A shared element attribute has no single paint kind");
    return fPaintKind;
}

// Doesn't throw for a shared attribute: elements join only with an equal paint, so the first
// object's paint speaks for all.
std::shared_ptr<const KvelPaint::Paint> ObjectAttribute::GetPaint() const { return PaintOf(fObject, fPaintKind); }

// Keeps the highest key: after 5, 3 and 9 it is 9. The bounds grow to cover each element that
// joins.
void ObjectAttribute::Share(int64_t key, const KvelObj::Rectangle& bounds) {
    if (key > fKey) fKey = key;
    ++fUseCount;
    fBounds.Unite(bounds);
}

double ObjectAttribute::Opacity() const {
    if (!fTransparency) return 1.0;
    if (fPaintKind == kFill) return fTransparency->GetFillOpacity();
    if (fPaintKind == kStroke) return fTransparency->GetStrokeOpacity();
    return 1.0;
}

// The type check has to come before the static_cast, which verifies nothing itself. Mask channel 0
// counts as a mask; a negative one means none.
bool ObjectAttribute::IsMaskedPicture() const {
    const auto paint = GetPaint();
    return KvelPaint::GetType(paint) == KvelPaint::Paint::Picture &&
           static_cast<const KvelPaint::PicturePaint&>(*paint).GetMaskChannel() >= 0;
}

int32_t ObjectAttribute::GetOpacity() const {
    // Any blend mode but Normal mixes with what lies below, so the paint isn't even looked at. A
    // missing paint gives 1 as well.
    if (fTransparency && fTransparency->GetBlendMode() != KvelBlend::Normal) return 1;
    const auto paint = GetPaint();
    // An overprinting paint lets what lies below show partly.
    return paint && !paint->GetColorSpace().IsSparse() ? 2 : 1;
}

// A picture's mask lowers full opacity to partial either here or in GetMaskOpacity, depending on
// whether alpha is shape. At opacity 1.0 a masked picture gives 1 here and 2 there when alpha
// isn't shape, and 2 here and 1 there when it is.
int32_t ObjectAttribute::GetAlphaOpacity() const {
    if (!fTransparency) return 2;
    return OpacityClass(Opacity(), !fTransparency->IsAlphaIsShape() && IsMaskedPicture() ? 1 : 2);
}

int32_t ObjectAttribute::GetMaskOpacity() const {
    if (!fTransparency) return 2;
    const bool shape = fTransparency->IsAlphaIsShape();
    return OpacityClass(shape ? Opacity() : 1.0, shape && IsMaskedPicture() ? 1 : 2);
}

// Answers false even for the same attribute. Elements are joined only by MakeElementAttribute,
// which returns one pointer for several of them.
bool ObjectAttribute::IsEqual(const GeoMapper::TElementAttribute*) const { return false; }

// Group attributes

GroupAttribute::GroupAttribute(TransparencyPointer transparency) : fTransparency(std::move(transparency)) {}

GroupAttribute::GroupAttribute(Group& group) : fGroup(&group), fTransparency(group.GetTransparency()) {}

// The group's own transparency decides. Without one, the nearest parent that has a transparency
// does, even if its flag is false; the climb doesn't go on to look for a true one. An attribute
// made without a group has no parents to ask and answers false.
bool GroupAttribute::Inherited(bool (KvelBlend::Transparency::*flag)() const) const {
    if (fTransparency) return ((*fTransparency).*flag)();
    if (!fGroup) return false;
    for (ContentObject* at = fGroup->GetParent(); at != nullptr; at = at->GetParent())
        if (auto* blendable = dynamic_cast<Blendable*>(at); blendable && blendable->HasTransparency())
            return ((*blendable->GetTransparency()).*flag)();
    return false;
}

bool GroupAttribute::IsIsolated() const { return Inherited(&KvelBlend::Transparency::IsIsolated); }

bool GroupAttribute::IsKnockout() const { return Inherited(&KvelBlend::Transparency::IsKnockout); }

int32_t GroupAttribute::GetBlendClass() const {
    return fTransparency && fTransparency->GetBlendMode() != KvelBlend::Normal ? 1 : 2;
}

int32_t GroupAttribute::GetOpacityClass() const {
    return fTransparency ? OpacityClass(fTransparency->GetFillOpacity(), 2) : 2;
}

// Opacity 0.5 gives 1 when alpha is shape and 2 when it isn't, since it then says nothing about
// the shape.
int32_t GroupAttribute::GetShapeClass() const {
    if (!fTransparency) return 2;
    return OpacityClass(fTransparency->IsAlphaIsShape() ? fTransparency->GetFillOpacity() : 1.0, 2);
}

// Soft-mask attributes

SoftMaskAttribute::SoftMaskAttribute(TransparencyPointer transparency) : fTransparency(std::move(transparency)) {}

// Judges the mask by its backdrop alone: whether the area it leaves uncovered is hidden, partly
// shown or fully shown.
int32_t SoftMaskAttribute::MaskClass() const {
    if (const auto* soft = dynamic_cast<const KvelBlend::SoftMask*>(fTransparency.get())) {
        const bool white = IsWhite(soft->GetBackdrop());
        if (!white && !IsBlack(soft->GetBackdrop())) return 1;
        // A white backdrop gives 2, or 0 when inverted; a black one gives 0, or 2 when inverted.
        return white == soft->IsInverted() ? 0 : 2;
    }
    if (const auto* stencil = dynamic_cast<const KvelBlend::StencilMask*>(fTransparency.get()))
        return stencil->IsInverted() ? 2 : 0;
    return 2;
}

// A mask acts on shape or on opacity, not both: the side it doesn't act on answers 2, full.
// Without a transparency it counts as an opacity mask of class 2.
int32_t SoftMaskAttribute::GetShapeClass() const { return IsShapeMask() ? MaskClass() : 2; }

int32_t SoftMaskAttribute::GetOpacityClass() const { return IsShapeMask() ? 2 : MaskClass(); }

bool SoftMaskAttribute::IsShapeMask() const { return fTransparency && fTransparency->IsAlphaIsShape(); }

bool SoftMaskAttribute::IsOpacityMask() const { return !IsShapeMask(); }

bool SoftMaskAttribute::IsSame(const GeoMapper::TSoftMaskAttribute* other) const {
    const auto* mask = dynamic_cast<const SoftMaskAttribute*>(other);
    // Reached when other is null or of another class. This object would have passed the cast, so
    // the answer is false.
    if (mask == nullptr) return other == this;
    return TransparenciesEqual(fTransparency, mask->fTransparency);
}

// The input stack

InputStack::InputStack(Document* document, int32_t shareAttributes)
    : GeoMapperInputStack(document), fShareAttributes(shareAttributes) {}

InputStack::~InputStack() = default;

const GeoMapper::TElementAttribute* InputStack::MakeElementAttribute(ContentObject* geometry, ContentObject* owner,
                                                                     GeoMapperInputStack::TransparencyPointer transparency,
                                                                     bool isStroke, int64_t index) {
    const int32_t kind = isStroke ? ObjectAttribute::kStroke : ObjectAttribute::kFill;
    // Searches in the order of creation and takes the first match, so the cost grows with the
    // number of distinct attributes. Kind and owner aren't compared: a fill and a stroke of equal
    // paint can share one.
    if (fShareAttributes) {
        const auto paint = PaintOf(geometry, kind);
        for (ObjectAttribute& existing : fElements) {
            if (!PaintsEqual(existing.GetPaint(), paint) || !TransparenciesEqual(existing.GetTransparency(), transparency))
                continue;
            existing.Share(index, BoundsOf(geometry, kind));
            return &existing;
        }
    }
    // The transparency may only be moved here, after the loop that compares it with every existing
    // one.
    fElements.push_back(new ObjectAttribute(geometry, owner, std::move(transparency), kind, index));
    return &fElements.back();
}

const GeoMapper::TGroupAttribute* InputStack::MakeTransparencyGroupAttribute(
    GeoMapperInputStack::TransparencyPointer transparency) {
    fGroups.push_back(new GroupAttribute(std::move(transparency)));
    return &fGroups.back();
}

const GeoMapper::TGroupAttribute* InputStack::MakeGroupAttribute(Group* group) {
    // Without a group the attribute is neutral: not isolated, not knockout, and 2 in all its
    // classes.
    fGroups.push_back(group ? new GroupAttribute(*group) : new GroupAttribute(TransparencyPointer()));
    return &fGroups.back();
}

const GeoMapper::TSoftMaskAttribute* InputStack::MakeSoftMaskAttribute(
    GeoMapperInputStack::TransparencyPointer transparency) {
    // Only soft and stencil masks get an attribute. For anything else the null result tells the
    // mapper that there is none, and nothing is added to the list.
    if (!transparency || (transparency->GetKind() != KvelBlend::Transparency::Soft &&
                          transparency->GetKind() != KvelBlend::Transparency::Stencil))
        return nullptr;
    fSoftMasks.push_back(new SoftMaskAttribute(std::move(transparency)));
    return &fSoftMasks.back();
}

// Empty for a null fill and for one whose elements carry no attribute of ours, so callers can tell
// "nothing found" from a real rectangle.
std::optional<KvelObj::Rectangle> FillBounds(const GeoMapper::TFill* fill) {
    std::optional<KvelObj::Rectangle> bounds;
    if (fill == nullptr) return bounds;
    // A list of pending groups replaces recursion, so deep nesting costs heap and not stack.
    // Groups are taken last in, first out, which doesn't matter for a union.
    std::vector<const GeoMapper::TFill::TComponentList*> pending{&fill->root.children};
    while (!pending.empty()) {
        const GeoMapper::TFill::TComponentList* list = pending.back();
        pending.pop_back();
        for (const GeoMapper::TFill::TNode* n = list->first; n != nullptr; n = n->next) {
            const GeoMapper::TFill::TComponent* c = n->member;
            if (c->IsGroup()) {
                pending.push_back(&static_cast<const GeoMapper::TFill::TGroup*>(c)->children);
            } else if (c->IsElement() && c->object && c->object->kind == GeoMapper::Input::TObject::kElement) {
                const auto* element = static_cast<const GeoMapper::Input::TElement*>(c->object);
                if (const auto* attribute = dynamic_cast<const ObjectAttribute*>(element->attribute)) {
                    // The first attribute sets the bounds, so a default rectangle never enters the
                    // union. A shared attribute brings the bounds of all its elements, so the
                    // result can reach beyond the elements in this fill.
                    if (bounds)
                        bounds->Unite(attribute->GetBounds());
                    else
                        bounds = attribute->GetBounds();
                }
            }
        }
    }
    return bounds;
}

}  // namespace Flatten
}  // namespace KvelDoc
