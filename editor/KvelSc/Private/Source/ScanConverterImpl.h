#pragma once
// The state of one conversion: the pending and active object infos, the
// line's span sweep and run map, and the scan line the line is composited
// into. Lines are collected top to bottom at y = k + 0.5.
#include <cstdint>
#include <memory>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "Composite.h"
#include "ConverterSettings.h"
#include "Edges.h"
#include "ObjectInfo.h"
#include "RunMap.h"
#include "ScanLine.h"
#include "SpanSweep.h"

namespace KvelSc {

// The object infos of a page or of a group, in painting order.
struct ObjectInfoContainer {
    std::vector<std::shared_ptr<ObjectInfo>> children;
    uint8_t isolated = 0;
    uint8_t knockout = 0;
};

// What a conversion renders: the root container of its object infos.
class Collector {
public:
    Collector() = default;
    Collector(const Collector&) = delete;
    Collector& operator=(const Collector&) = delete;
    virtual ~Collector();
    virtual std::shared_ptr<ObjectInfoContainer>& RootContainer() = 0;
};

// A rectangle of samples (or output pixels), right and bottom exclusive.
struct DeviceRectangle {
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int32_t Width() const { return x1 - x0; }
    int32_t Height() const { return y1 - y0; }
};

// Output pixels to samples: themselves, or (2 x0, 2 y0, 2 x1 + 1, 2 y1 + 1)
// when anti-aliased.
DeviceRectangle ToSamples(const ConverterGeometry& geometry, const DeviceRectangle& pixels);
int32_t SampleLength(const ConverterGeometry& geometry, int32_t n);

class ScanConverterImpl {
public:
    // The rectangle is in samples; the container is reordered and consumed.
    ScanConverterImpl(const ConverterGeometry& geometry, const DeviceRectangle& rectangle, const Options& options,
                      const HighlightOptions& highlight, const std::shared_ptr<ObjectInfoContainer>& container,
                      const boost::shared_ptr<ScanLineAllocator>& scanLine);
    ~ScanConverterImpl();
    ScanConverterImpl(const ScanConverterImpl&) = delete;
    ScanConverterImpl& operator=(const ScanConverterImpl&) = delete;

    // False, changing nothing, when the next line would lie at or below the
    // rectangle's bottom edge; otherwise collects the next line.
    bool Advance();
    // Composites the swept line into the scan line.
    void PaintLine();

    const ConverterSettings& Settings() const;
    ScanLineAllocator& Line();
    const boost::shared_ptr<ScanLineAllocator>& SharedLine() const;
    RunMap& GetRunMap();
    SpanSweep& Sweep();
    double CurrentY() const;
    size_t ActiveCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> fImpl;
};

// Half away from zero, kept within [lo, hi].
int32_t RoundCrossing(double x, int32_t lo, int32_t hi);

}  // namespace KvelSc
