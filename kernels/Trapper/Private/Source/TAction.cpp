/*
 * Packs a trap decision into one flag word plus a few values and resolves it against the engine
 * parameters. The setters write kind bits and 3-bit codes into the word; the getters return the
 * action's own value when it is set and the parameter otherwise. The direction, corner factor and
 * reach queries build on those getters and so see effective values. The two comparisons read the
 * stored values instead, so an action that relies on a default differs from one that spells out
 * the same value.
 */
#include "TAction.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "TException.h"
#include "TUIInterface.h"

namespace Trapper {

namespace {

// The distance times the factor: unchanged when the factor is 1 or less.
int32_t TAReach(int32_t distance, double factor) {
    if (!(factor > 1.0)) return distance;
    return RoundToInt32(double(distance) * factor);
}

}  // namespace

// The larger factor wins: trapDistance 250 with corners 2, miterLimit 4 and end caps other than 3
// gives 4.5 and a reach of 1125.
int32_t TEngineParameters::GetReach() const {
    if (trapDistance <= 0) return 0;
    double factor = 1.0;
    if (defaultCorners == 2 && miterLimit + 0.5 > factor) factor = miterLimit + 0.5;
    if (defaultEndCaps == 3 && capExtension + 0.5 > factor) factor = capExtension + 0.5;
    if (std::isnan(factor)) ADT_THROW_ACCESS();
    return TAReach(trapDistance, factor);
}

bool TEngineParameters::ScalesGeometry() const { return std::fabs(geometryScale - 1.0) > 0.001; }

void TAction::Reset() {
    flags &= kKeptByReset;
    // Negative marks a distance as unset, because 0 is a valid distance of its own.
    distance = -1;
    pullbackDistance = -1;
    pullbackInk = 0;
    trapPaintA = 0;
    trapPaintB = 0;
    miterLimit = 0.0f;
    share = 1.0f;
    edgeLength = 0.0f;
    intensity = -1.0f;
}

// Switching off sets the valid bit too, which records a decision without a normal trap; the
// pullback bit stays as it was.
void TAction::SetTrap(bool on) {
    flags = on ? flags | kTrap : flags & ~kTrap;
    flags = (flags & ~kReverse) | kValid;
}

void TAction::SetPullback(bool on) {
    flags = on ? flags | kPullback : flags & ~kPullback;
    flags = (flags & ~kReverse) | kValid;
}

// The trap and pullback bits stay stored and count again once reverse is cleared.
void TAction::SetReverse(bool on) {
    flags = on ? flags | kReverse : flags & ~kReverse;
    flags |= kValid;
}

void TAction::SetNoAction(bool on) { flags = on ? flags | kNoAction : flags & ~kNoAction; }

void TAction::SetCode(int32_t shift, int32_t code) {
    // A larger code would spill into the bits of the neighbouring code.
    if (code < 0 || code > 7) ADT_THROW_ACCESS();
    flags = (flags & ~(7u << shift)) | (uint32_t(code) << shift);
}

int32_t TAction::GetDirection(const TEngineParameters& p) const {
    const int32_t own = DirectionCode();
    return own ? own : p.defaultDirection;
}

int32_t TAction::GetDistance(const TEngineParameters& p) const {
    if (distance >= 0) return distance;
    // Tests the raw bits, so an action with both trap and pullback set takes the pullback default.
    return (flags & (kPullback | kReverse)) ? p.pullbackTrapDistance : p.trapDistance;
}

int32_t TAction::GetPullbackDistance(const TEngineParameters& p) const {
    return pullbackDistance >= 0 ? pullbackDistance : p.pullbackDistance;
}

int32_t TAction::GetTruncation(const TEngineParameters& p) const {
    const int32_t own = TruncationCode();
    return own ? own : p.defaultTruncation;
}

int32_t TAction::GetCorners(const TEngineParameters& p) const {
    const int32_t own = CornersCode();
    return own ? own : p.defaultCorners;
}

int32_t TAction::GetEndCaps(const TEngineParameters& p) const {
    const int32_t own = EndCapsCode();
    return own ? own : p.defaultEndCaps;
}

int32_t TAction::GetImageTrapColor(const TEngineParameters& p) const {
    const int32_t own = ImageTrapColorCode();
    return own ? own : p.imageTrapColor;
}

int32_t TAction::GetJoinMode(const TEngineParameters& p) const {
    const int32_t own = JoinModeCode();
    return own ? own : p.defaultJoinMode;
}

double TAction::GetMiterLimit(const TEngineParameters& p) const {
    return miterLimit > 0.1f ? double(miterLimit) : p.miterLimit;
}

// Unlike a distance, an intensity of 0 counts as unset.
double TAction::GetIntensity(const TEngineParameters& p) const {
    return intensity > 0.0f ? double(intensity) : double(p.trapIntensity);
}

bool TAction::IsBothWays(const TEngineParameters& p) const {
    const int32_t d = GetDirection(p);
    return d == 3 || d == 4;
}

bool TAction::TrapsInDirection(int32_t d, const TEngineParameters& p) const {
    const int32_t e = GetDirection(p);
    return e == 3 || e == 4 || e == d;
}

int32_t TAction::GetDistanceInDirection(int32_t d, const TEngineParameters& p) const {
    return TrapsInDirection(d, p) ? GetDistance(p) : GetPullbackDistance(p);
}

double TAction::GetCornerFactor(const TEngineParameters& p) const {
    return GetCorners(p) == 2 ? std::max(1.0, GetMiterLimit(p) + 0.5) : 1.0;
}

// Distance 100, corner factor 2.5 and end caps 3 with capExtension 3 give the factor 3.5 and a
// reach of 350.
int32_t TAction::GetReach(const TEngineParameters& p) const {
    double factor = GetCornerFactor(p);
    if (GetEndCaps(p) == 3) factor = std::max(factor, std::max(1.0, p.capExtension + 0.5));
    if (std::isnan(factor)) ADT_THROW_ACCESS();
    return TAReach(GetDistance(p), factor);
}

bool TAction::HasEqualSettings(const TAction& o) const {
    if (!IsValid() || !o.IsValid()) return false;
    // The octal mask covers bits 4 to 15, four 3-bit codes; the image trap colour and join mode
    // above them do not count.
    const uint32_t mask = kTrap | kPullback | kReverse | kNoAction | (07777u << kTruncationShift);
    return (flags & mask) == (o.flags & mask) && distance == o.distance && pullbackDistance == o.pullbackDistance &&
           intensity == o.intensity && pullbackInk == o.pullbackInk;
}

bool TAction::HasEqualGeometry(const TAction& o) const {
    return IsValid() && o.IsValid() && distance == o.distance && CornersCode() == o.CornersCode();
}

void TAction::ReverseDirection() {
    // Code 0 stays 0, so an action without its own direction keeps relying on the default.
    static const int32_t swapped[8] = {0, 2, 1, 4, 3, 5, 6, 7};
    SetDirection(swapped[DirectionCode()]);
}

void TAction::Reverse() {
    ReverseDirection();
    std::swap(trapPaintA, trapPaintB);
}

}  // namespace Trapper
