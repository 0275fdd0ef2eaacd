#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Geometry.h"

namespace KvelColor {
class Separation;
}

// The mapping from document space to the sample grid of one conversion.
struct ConverterGeometry {
    // The caller's rectangle as given.
    KvelObj::Rectangle documentRect;
    double left = 0, bottom = 0, dw = 0, dh = 0;
    double pw = 0, ph = 0;
    double sw = 0, sh = 0;
    double xScale = 1.0, yScale = 1.0;
    double flatness = 1.0;

    // Fills the record for a document rectangle rendered at pw x ph pixels.
    void Set(const KvelObj::Rectangle& rect, double pixelWidth, double pixelHeight, bool antiAlias);
    void SetFlatness(double value) { flatness = value > 1.0 ? value : 1.0; }
    bool AntiAliased() const { return sw != pw; }
    // Document units (y upward) to samples (y downward).
    double DeviceX(double x) const { return (x - left) * xScale; }
    double DeviceY(double y) const { return (bottom + dh - y) * yScale; }
};

namespace KvelSc {

class Options {
public:
    struct Colourant {
        float value = 0;
        std::shared_ptr<const KvelColor::Separation> separation;
    };

    explicit Options(bool rgbMode = false) : rgbMode(rgbMode) {}
    virtual ~Options() = default;
    Options(const Options&) = default;
    Options& operator=(const Options&) = default;

    std::vector<Colourant> colourants;
    bool sparse = false;
    bool all = false;
    bool rgbMode = false;
    bool zeroPaint = false;
    bool noOpaqueInks = false;
    bool extendPictures = false;
    // Groups that only paint opaque flat fills in Normal mode are painted as
    // their members in order rather than through a nested converter: the
    // two give the same pixels (off to compare them).
    bool paintsOpaqueGroupsInOrder = true;
};

struct HighlightOptions {
    uint8_t overprints = 0;
    uint8_t transparencies = 0;
    uint8_t traps = 0;
    uint8_t breakouts = 0;
    uint8_t inkCoverage = 0;
    double breakoutThreshold = 0;
    double inkCoverageThreshold = 0;

    void Reset() { *this = HighlightOptions(); }
    void Swap(HighlightOptions& other) {
        std::swap(overprints, other.overprints);
        std::swap(transparencies, other.transparencies);
        std::swap(traps, other.traps);
        std::swap(breakouts, other.breakouts);
        std::swap(inkCoverage, other.inkCoverage);
        std::swap(breakoutThreshold, other.breakoutThreshold);
        std::swap(inkCoverageThreshold, other.inkCoverageThreshold);
    }
};

}  // namespace KvelSc

// The per-converter copy of what object infos, paints and the compositor read.
struct ConverterSettings {
    enum : int32_t { kIsolated = 1, kKnockout = 2 };

    ConverterGeometry geometry;
    double left = 0, top = 0, right = 0, bottom = 0, width = 0, height = 0;
    KvelSc::Options options;
    std::vector<KvelSc::Options::Colourant> colourants;
    int32_t colourantCount = 0;
    // Per colour value of a pixel: its process position 0 to 3, or -1.
    std::vector<int32_t> processIndex;
    std::vector<int32_t> colourantIndex;
    int32_t flags = 0;

    bool IsKnockout() const { return (flags & kKnockout) != 0; }
};
