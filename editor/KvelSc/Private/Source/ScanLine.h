#pragma once

#include <cstdint>
#include <vector>

#include "Backdrop.h"

namespace KvelSc {

// A stretch of a line where the background shows.
struct PixelRun {
    int32_t x;
    int32_t width;
};

// The colour of the wrapped backdrop with the union of its alpha and shape
// and those of the backdrop beneath it.
class BufferedAlfaBackdrop : public Backdrop {
public:
    explicit BufferedAlfaBackdrop(const boost::shared_ptr<Backdrop>& base);

    void Refresh() override;
    boost::shared_ptr<Backdrop> UnderlyingBackdrop() override { return base->UnderlyingBackdrop(); }
    void AccumulateAlpha(int32_t x, int32_t n);

    boost::shared_ptr<Backdrop> base;
    std::vector<float> accumulatedAlpha;
    std::vector<float> accumulatedShape;
};

// The drawing surface of one line, over rows it does not own.
class ScanLine : public Backdrop {
public:
    explicit ScanLine(const boost::shared_ptr<Backdrop>& backdrop);

    void Refresh() override {}
    boost::shared_ptr<Backdrop> UnderlyingBackdrop() override { return below; }

    void BeginLine(const std::vector<PixelRun>& baseRuns);
    void BlendWithBackdrop();
    void RemoveBackdropContribution();
    void FillRunCoverage(int32_t x, int32_t n);
    void RepeatFirstPixel(int32_t x, int32_t n);

    boost::shared_ptr<BufferedAlfaBackdrop> below;
    float* lineColour = nullptr;
    float* lineAlpha = nullptr;
    float* lineShape = nullptr;

protected:
    void PointRows(float* c, float* a, float* s);
};

// A scan line owning its three rows.
class ScanLineAllocator : public ScanLine {
public:
    explicit ScanLineAllocator(const boost::shared_ptr<Backdrop>& backdrop);

    // Swaps storage with v (which must have the colour row's size).
    void ExchangeColorBuffer(std::vector<float>& v);

    std::vector<float> colourRow;
    std::vector<float> alphaRow;
    std::vector<float> shapeRow;

private:
    void PointAtRows();
};

}  // namespace KvelSc
