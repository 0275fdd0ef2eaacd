#include "Transparency.h"

#include <cmath>

namespace KvelBlend {

namespace {

constexpr float kOpaque = 0.99999f;
constexpr float kSameOpacity = 0.00001f;

bool SameOpacity(float a, float b) { return std::fabs(a - b) < kSameOpacity; }

std::shared_ptr<Transparency> CloneOrDefault(const std::shared_ptr<Transparency>& current,
                                             KvelDoc::CopyContext& context) {
    if (current) return current->Clone(context);
    return std::make_shared<Transparency>();
}

}  // namespace

Transparency::Transparency() : Transparency(Plain, Normal, 1.0f, 1.0f, false, false, false) {}

Transparency::Transparency(BlendMode mode, const float& fillOpacity, const float& strokeOpacity, bool isolated,
                           bool knockout, bool alphaIsShape)
    : Transparency(Plain, mode, fillOpacity, strokeOpacity, isolated, knockout, alphaIsShape) {}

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

std::shared_ptr<Transparency> Transparency::Clone(KvelDoc::CopyContext&) const {
    return std::make_shared<Transparency>(*this);
}

bool Transparency::IsEqual(const Transparency& other) const {
    return fBlendMode == other.fBlendMode && SameOpacity(fFillOpacity, other.fFillOpacity) &&
           SameOpacity(fStrokeOpacity, other.fStrokeOpacity) && fIsolated == other.fIsolated &&
           fKnockout == other.fKnockout && fAlphaIsShape == other.fAlphaIsShape;
}

bool Transparency::IsFillOpaque() const { return fKind == Plain && fFillOpacity > kOpaque && fBlendMode == Normal; }

bool Transparency::IsStrokeOpaque() const {
    return fKind == Plain && fStrokeOpacity > kOpaque && fBlendMode == Normal;
}

bool operator==(const Transparency& left, const Transparency& right) {
    if (&left == &right) return true;
    if (left.GetKind() != right.GetKind()) return false;
    return left.IsEqual(right);
}

bool operator!=(const Transparency& left, const Transparency& right) { return !(left == right); }

bool IsInkPreservingBlendMode(uint32_t mode) { return mode < Difference || mode > DifferenceAll; }

std::shared_ptr<Transparency> WithBlendMode(const std::shared_ptr<Transparency>& current, int32_t mode,
                                            KvelDoc::CopyContext& context) {
    if (mode == -1) return nullptr;
    auto result = CloneOrDefault(current, context);
    result->SetBlendMode(static_cast<BlendMode>(mode));
    return result;
}

std::shared_ptr<Transparency> WithOpacity(const std::shared_ptr<Transparency>& current, float opacity,
                                          KvelDoc::CopyContext& context) {
    auto result = CloneOrDefault(current, context);
    result->SetFillOpacity(opacity);
    result->SetStrokeOpacity(opacity);
    return result;
}

std::shared_ptr<Transparency> WithIsolated(const std::shared_ptr<Transparency>& current, bool value,
                                           KvelDoc::CopyContext& context) {
    auto result = CloneOrDefault(current, context);
    result->SetIsolated(value);
    return result;
}

std::shared_ptr<Transparency> WithKnockout(const std::shared_ptr<Transparency>& current, bool value,
                                           KvelDoc::CopyContext& context) {
    auto result = CloneOrDefault(current, context);
    result->SetKnockout(value);
    return result;
}

std::shared_ptr<Transparency> WithAlphaIsShape(const std::shared_ptr<Transparency>& current, bool value,
                                               KvelDoc::CopyContext& context) {
    auto result = CloneOrDefault(current, context);
    result->SetAlphaIsShape(value);
    return result;
}

}  // namespace KvelBlend
