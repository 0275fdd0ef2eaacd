#pragma once
// The decision for a pair of fills: which trap (normal, pullback, reverse
// or explicitly none), in which direction, how wide, with which shape,
// pullback ink, trap paints and intensity. Unset values fall back to the
// engine parameters.
#include <cstdint>

#include "TEngineParameters.h"

namespace Trapper {

// A paint of the trap database, opaque to the engine.
using TPaintHandle = uintptr_t;

struct TAction {
    enum : uint32_t {
        kValid = 1u << 0,
        kTrap = 1u << 1,
        kPullback = 1u << 2,
        kReverse = 1u << 3,
        kNoAction = 1u << 22,
        kKeptByReset = 0xff800000u,  // bits 23-31
    };
    enum : int32_t {
        kTruncationShift = 4,
        kCornersShift = 7,
        kEndCapsShift = 10,
        kDirectionShift = 13,
        kImageTrapColorShift = 16,
        kJoinModeShift = 19,
    };

    TAction() { Reset(); }

    uint32_t flags = 0;
    int32_t distance = -1;
    int32_t pullbackDistance = -1;
    int32_t pullbackInk = 0;
    TPaintHandle trapPaintA = 0;
    TPaintHandle trapPaintB = 0;
    float miterLimit = 0.0f;
    float share = 1.0f;
    float edgeLength = 0.0f;
    float intensity = -1.0f;

    // Keeps bits 23-31 and clears the rest; every value to its default.
    void Reset();

    bool IsValid() const { return (flags & kValid) != 0; }
    // A set reverse bit hides the other two kinds.
    bool IsTrap() const { return (flags & (kTrap | kReverse)) == kTrap; }
    bool IsPullback() const { return (flags & (kPullback | kReverse)) == kPullback; }
    bool IsReverse() const { return (flags & kReverse) != 0; }
    bool IsNoAction() const { return (flags & kNoAction) != 0; }
    // Each setter of a trap kind makes the decision valid; the normal and
    // pullback setters clear the reverse bit.
    void SetTrap(bool on);
    void SetPullback(bool on);
    void SetReverse(bool on);
    void SetNoAction(bool on);

    // The 3-bit codes (0 the engine default); a code outside 0-7 throws
    // TAccessException.
    int32_t Code(int32_t shift) const { return int32_t((flags >> shift) & 7u); }
    void SetCode(int32_t shift, int32_t code);
    int32_t TruncationCode() const { return Code(kTruncationShift); }
    int32_t CornersCode() const { return Code(kCornersShift); }
    int32_t EndCapsCode() const { return Code(kEndCapsShift); }
    int32_t DirectionCode() const { return Code(kDirectionShift); }
    int32_t ImageTrapColorCode() const { return Code(kImageTrapColorShift); }
    int32_t JoinModeCode() const { return Code(kJoinModeShift); }
    void SetDirection(int32_t code) { SetCode(kDirectionShift, code); }

    // Effective values: the decision's own, else the parameters'.
    int32_t GetDirection(const TEngineParameters& p) const;
    int32_t GetDistance(const TEngineParameters& p) const;
    int32_t GetPullbackDistance(const TEngineParameters& p) const;
    int32_t GetTruncation(const TEngineParameters& p) const;
    int32_t GetCorners(const TEngineParameters& p) const;
    int32_t GetEndCaps(const TEngineParameters& p) const;
    int32_t GetImageTrapColor(const TEngineParameters& p) const;
    int32_t GetJoinMode(const TEngineParameters& p) const;
    double GetMiterLimit(const TEngineParameters& p) const;
    double GetIntensity(const TEngineParameters& p) const;
    bool IsBothWays(const TEngineParameters& p) const;
    // d is 1 or 2.
    bool TrapsInDirection(int32_t d, const TEngineParameters& p) const;
    int32_t GetDistanceInDirection(int32_t d, const TEngineParameters& p) const;
    double GetCornerFactor(const TEngineParameters& p) const;
    // The effective distance times the larger of the corner factor and,
    // for tangential caps, max(1, capExtension + 0.5), rounded ties to even
    // when that factor exceeds 1; TAccessException beyond 32 bits.
    int32_t GetReach(const TEngineParameters& p) const;

    // Both valid; equal kind bits, no-action bit, truncation, corners, end
    // caps and direction codes, distances, intensity and pullback ink.
    bool HasEqualSettings(const TAction& other) const;
    // Both valid; equal distance and corners code.
    bool HasEqualGeometry(const TAction& other) const;

    // Directions 1 and 2 swap, 3 and 4 swap.
    void ReverseDirection();
    // The direction and the two trap paints.
    void Reverse();
};

}  // namespace Trapper
