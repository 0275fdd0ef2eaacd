/*
 * Implements how an object is composited: blend mode, opacities, flags and an optional soft or
 * stencil mask, plus the mapping between modes and PDF names. The With... functions apply their
 * setters to a fresh clone, or to a new default when there is nothing usable to clone, so a shared
 * value is left as it was. Clone is virtual, so a mask keeps its kind and takes its form or
 * picture from the CloneContext. Comparison enters through operator==, which settles identity and
 * kind before IsEqual runs, because the mask overrides downcast without checking.
 */
#include "Transparency.h"

#include <cmath>

namespace KvelBlend {

namespace {

constexpr float kOpaque = 0.99999f;
// Serves both as the tolerance between two opacities and, in ZeroEverywhere, as the limit below
// which a tint counts as zero.
constexpr float kSameOpacity = 0.00001f;

// By mode value.
const char* const kBlendModeNames[] = {"Normal",     "Multiply",   "Screen",     "Overlay",   "SoftLight",
                                       "HardLight",  "ColorDodge", "ColorBurn",  "Darken",    "Lighten",
                                       "Difference", "Exclusion",  "Hue",        "Saturation", "Color",
                                       "Luminosity", "DifferenceAll"};
// Taken from the table, so both lookups follow its length. An entry's position is its mode value,
// so the order has to match BlendMode.
constexpr int32_t kBlendModeCount = static_cast<int32_t>(sizeof(kBlendModeNames) / sizeof(kBlendModeNames[0]));

// Not transitive: 0 matches 0.000006 and that matches 0.000012, yet 0 does not match 0.000012. Do
// not build a hash or a sort order on it.
bool SameOpacity(float a, float b) { return std::fabs(a - b) < kSameOpacity; }

std::shared_ptr<Transparency> CloneOrDefault(const std::shared_ptr<Transparency>& current,
                                             CloneContext& context) {
    if (current) return current->Clone(context);
    return std::make_shared<Transparency>();
}

}  // namespace

const char* BlendModeToPdfName(int32_t mode) {
    return mode >= 0 && mode < kBlendModeCount ? kBlendModeNames[mode] : kBlendModeNames[Normal];
}

// Matches exactly, including case. The caller cannot tell a real "Normal" from an unknown name.
BlendMode BlendModeFromPdfName(const std::string& name) {
    for (int32_t mode = 0; mode < kBlendModeCount; ++mode)
        if (name == kBlendModeNames[mode]) return static_cast<BlendMode>(mode);
    return Normal;
}

Transparency::Transparency() : Transparency(Plain, Normal, 1.0f, 1.0f, false, false, false) {}

Transparency::Transparency(BlendMode mode, const float& fillOpacity, const float& strokeOpacity, bool isolated,
                           bool knockout, bool alphaIsShape)
    : Transparency(Plain, mode, fillOpacity, strokeOpacity, isolated, knockout, alphaIsShape) {}

// The other constructors delegate here with their kind. There is no setter for fKind, and the
// casts in AsSoftMask, AsStencilMask and the IsEqual overrides depend on it naming the real class.
Transparency::Transparency(Kind kind, BlendMode mode, const float& fillOpacity, const float& strokeOpacity,
                           bool isolated, bool knockout, bool alphaIsShape)
    : fKind(kind),
      fBlendMode(mode),
      fFillOpacity(fillOpacity),
      fStrokeOpacity(strokeOpacity),
      fIsolated(isolated),
      fKnockout(knockout),
      fAlphaIsShape(alphaIsShape) {}

Transparency::~Transparency() = default;

// Right for plain values only. The copy takes fKind along, so a derived class without its own
// Clone would come out as a bare Transparency that still claims to be a mask.
std::shared_ptr<Transparency> Transparency::Clone(CloneContext&) const {
    return std::make_shared<Transparency>(*this);
}

// Leaves fKind out, as operator== has already compared it. The mask overrides call this for the
// shared fields.
bool Transparency::IsEqual(const Transparency& other) const {
    return fBlendMode == other.fBlendMode && SameOpacity(fFillOpacity, other.fFillOpacity) &&
           SameOpacity(fStrokeOpacity, other.fStrokeOpacity) && fIsolated == other.fIsolated &&
           fKnockout == other.fKnockout && fAlphaIsShape == other.fAlphaIsShape;
}

// The mode counts as well as the opacity: Multiply at opacity 1 still lets the colours below show
// through.
bool Transparency::IsFillOpaque() const { return fKind == Plain && fFillOpacity > kOpaque && fBlendMode == Normal; }

bool Transparency::IsStrokeOpaque() const {
    return fKind == Plain && fStrokeOpacity > kOpaque && fBlendMode == Normal;
}

bool operator==(const Transparency& left, const Transparency& right) {
    if (&left == &right) return true;
    // Must come before IsEqual, whose overrides cast the right side to the left side's class.
    if (left.GetKind() != right.GetKind()) return false;
    return left.IsEqual(right);
}

bool operator!=(const Transparency& left, const Transparency& right) { return !(left == right); }

// The parameter is unsigned, so -1 arrives as 4294967295, lies above DifferenceAll and gives true.
bool IsInkPreservingBlendMode(uint32_t mode) { return mode < Difference || mode > DifferenceAll; }

std::shared_ptr<Transparency> WithBlendMode(const std::shared_ptr<Transparency>& current, int32_t mode,
                                            CloneContext& context) {
    // Tested before cloning, so the context is not asked to copy a mask that would be dropped.
    if (mode == -1) return nullptr;
    auto result = CloneOrDefault(current, context);
    result->SetBlendMode(static_cast<BlendMode>(mode));
    return result;
}

// Fill and stroke end up equal: 0.2 and 0.3 with an opacity of 0.5 become 0.5 and 0.5. The value
// is stored without clamping.
std::shared_ptr<Transparency> WithOpacity(const std::shared_ptr<Transparency>& current, float opacity,
                                          CloneContext& context) {
    auto result = CloneOrDefault(current, context);
    result->SetFillOpacity(opacity);
    result->SetStrokeOpacity(opacity);
    return result;
}

// Makes a new object even if the flag already has this value, so a different pointer does not mean
// a different setting.
std::shared_ptr<Transparency> WithIsolated(const std::shared_ptr<Transparency>& current, bool value,
                                           CloneContext& context) {
    auto result = CloneOrDefault(current, context);
    result->SetIsolated(value);
    return result;
}

std::shared_ptr<Transparency> WithKnockout(const std::shared_ptr<Transparency>& current, bool value,
                                           CloneContext& context) {
    auto result = CloneOrDefault(current, context);
    result->SetKnockout(value);
    return result;
}

std::shared_ptr<Transparency> WithAlphaIsShape(const std::shared_ptr<Transparency>& current, bool value,
                                               CloneContext& context) {
    auto result = CloneOrDefault(current, context);
    result->SetAlphaIsShape(value);
    return result;
}

}  // namespace KvelBlend

namespace KvelBlend {

namespace {

KvelColor::TintList AllBackdrop(float value) {
    KvelColor::TintList list(value);
    return list;
}

bool ZeroEverywhere(const KvelColor::TintList& list) {
    if (list.IsAll()) return list.GetAllValue() < kSameOpacity;
    // An empty list passes as zero. The negated test makes a NaN tint count as not zero.
    for (const auto& entry : list)
        if (!(entry.value < kSameOpacity)) return false;
    return true;
}

// A null, plain or stencil value yields a new default mask, and its blend mode, opacities and
// flags are not carried over. Only that path calls MakeEmptyMaskForm.
std::shared_ptr<SoftMask> SoftMaskOrDefault(const std::shared_ptr<Transparency>& current, CloneContext& context) {
    if (const auto mask = AsSoftMask(current)) return AsSoftMask(mask->Clone(context));
    return std::make_shared<SoftMask>(Normal, 1.0f, 1.0f, false, false, false, context.MakeEmptyMaskForm(),
                                      AllBackdrop(0.0f), false, false);
}

}  // namespace

SoftMask::SoftMask(BlendMode mode, const float& fillOpacity, const float& strokeOpacity, bool isolated,
                   bool knockout, bool alphaIsShape, const std::shared_ptr<KvelDoc::FormContent>& source,
                   const KvelColor::TintList& backdrop, bool alpha, bool inverted)
    : Transparency(Soft, mode, fillOpacity, strokeOpacity, isolated, knockout, alphaIsShape),
      fSource(source),
      fBackdrop(backdrop),
      fAlpha(alpha),
      fInverted(inverted) {}

// The form goes to the context even when null, unlike the picture of a StencilMask, so
// CopyMaskForm has to accept null.
SoftMask::SoftMask(const SoftMask& source, CloneContext& context)
    : Transparency(source),
      fSource(context.CopyMaskForm(source.fSource)),
      fBackdrop(source.fBackdrop),
      fAlpha(source.fAlpha),
      fInverted(source.fInverted) {}

std::shared_ptr<Transparency> SoftMask::Clone(CloneContext& context) const {
    return std::make_shared<SoftMask>(*this, context);
}

// Sources are compared by pointer. A clone whose context made a new form is therefore unequal to
// its original, even with the same artwork.
bool SoftMask::IsEqual(const Transparency& other) const {
    const auto& o = static_cast<const SoftMask&>(other);
    return Transparency::IsEqual(other) && fSource == o.fSource && fBackdrop == o.fBackdrop && fAlpha == o.fAlpha &&
           fInverted == o.fInverted;
}

StencilMask::StencilMask(const std::shared_ptr<KvelImg::PictureSource>& picture,
                         const Transformation& transformation, bool inverted)
    : Transparency(Stencil, Normal, 1.0f, 1.0f, false, false, false),
      fPicture(picture),
      fTransformation(transformation),
      fInverted(inverted) {}

StencilMask::StencilMask(const StencilMask& source, CloneContext& context)
    : Transparency(source),
      fPicture(source.fPicture ? context.CopyMaskPicture(source.fPicture) : nullptr),
      fTransformation(source.fTransformation),
      fInverted(source.fInverted) {}

std::shared_ptr<Transparency> StencilMask::Clone(CloneContext& context) const {
    return std::make_shared<StencilMask>(*this, context);
}

bool StencilMask::IsEqual(const Transparency& other) const {
    const auto& o = static_cast<const StencilMask&>(other);
    return Transparency::IsEqual(other) && fPicture == o.fPicture && fTransformation == o.fTransformation &&
           fInverted == o.fInverted;
}

// The result shares ownership of the same object, so a setter called through it changes the value
// for every holder.
std::shared_ptr<SoftMask> AsSoftMask(std::shared_ptr<Transparency> transparency) {
    if (!transparency || transparency->GetKind() != Transparency::Soft) return nullptr;
    return std::static_pointer_cast<SoftMask>(transparency);
}

std::shared_ptr<StencilMask> AsStencilMask(std::shared_ptr<Transparency> transparency) {
    if (!transparency || transparency->GetKind() != Transparency::Stencil) return nullptr;
    return std::static_pointer_cast<StencilMask>(transparency);
}

std::shared_ptr<Transparency> WithStencilInverted(const std::shared_ptr<Transparency>& current, bool value,
                                                  CloneContext& context) {
    std::shared_ptr<StencilMask> result;
    // As with soft masks, a value of another kind is replaced, not converted: the new mask has no
    // picture and default settings.
    if (const auto mask = AsStencilMask(current))
        result = AsStencilMask(mask->Clone(context));
    else
        result = std::make_shared<StencilMask>(nullptr, StencilMask::Transformation(), false);
    result->SetInverted(value);
    return result;
}

std::shared_ptr<Transparency> WithSoftMaskInverted(const std::shared_ptr<Transparency>& current, bool value,
                                                   CloneContext& context) {
    const auto result = SoftMaskOrDefault(current, context);
    // Both old states are read before the setters below overwrite them.
    const bool wasInverted = result->IsInverted();
    const bool wasZero = ZeroEverywhere(result->GetBackdrop());
    result->SetInverted(value);
    if (value != wasInverted) result->SetBackdrop(AllBackdrop(wasZero ? 1.0f : 0.0f));
    return result;
}

std::shared_ptr<Transparency> WithSoftMaskClipping(const std::shared_ptr<Transparency>& current, bool clip,
                                                   CloneContext& context) {
    const auto result = SoftMaskOrDefault(current, context);
    // Reads the mask's present inverted flag, and replaces whatever per-separation tints the
    // backdrop had.
    result->SetBackdrop(AllBackdrop(result->IsInverted() == clip ? 0.0f : 1.0f));
    return result;
}

}  // namespace KvelBlend
