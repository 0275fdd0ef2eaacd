#pragma once
// The parameter record of a trap run with its defaults, and the reach of a
// trap: how far beyond a boundary its shapes can go.
#include <cstdint>

namespace Trapper {

struct TEngineParameters {
    int32_t defaultDirection = 2;
    int32_t defaultTruncation = 2;
    int32_t defaultCorners = 2;
    int32_t defaultEndCaps = 3;
    int32_t trapDistance = 200;
    int32_t pullbackTrapDistance = 200;
    int32_t pullbackDistance = 4;
    int32_t reserved1 = -800;
    int16_t reserved2 = 1;
    float trapIntensity = 1.0f;
    double capExtension = 4.0;
    double miterLimit = 4.0;
    double geometryScale = 1.0;
    double chainLengthFactor = 0.5;
    int32_t pullbackClipMode = 1;
    int32_t nonCompetingMode = 0;
    int32_t paintMode = 0;
    int32_t imageTrapColor = 1;
    int32_t defaultJoinMode = 2;
    int32_t reserved3 = 0;

    TEngineParameters& SetImageTrapColor(int32_t v) {
        imageTrapColor = v;
        return *this;
    }
    TEngineParameters& SetDefaultJoinMode(int32_t v) {
        defaultJoinMode = v;
        return *this;
    }
    TEngineParameters& SetNonCompetingMode(int32_t v) {
        nonCompetingMode = v;
        return *this;
    }
    TEngineParameters& SetPaintMode(int32_t v) {
        paintMode = v;
        return *this;
    }

    // 0 without a trap distance; else the distance times the larger of the
    // mitered corners' miter limit + 0.5 and the tangential caps'
    // extension + 0.5 (when above 1), rounded ties to even. Computed in
    // double: a reach beyond 32 bits throws TAccessException.
    int32_t GetReach() const;
    // Whether coordinates are scaled before offsetting: a scale more than
    // 0.001 away from 1.
    bool ScalesGeometry() const;
};

}  // namespace Trapper
