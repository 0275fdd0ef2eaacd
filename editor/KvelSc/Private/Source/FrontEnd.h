#pragma once
// The two front ends of the scan converter: rows of colourant values per
// output line, or rows of 32-bit screen pixels mixed from the inks with a
// highlight colour laid over highlighted pixels.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "ConverterSettings.h"
#include "ScanConverterImpl.h"

namespace KvelSc {

class LineRenderer;

class RgbScanConverterOptions : public Options, public HighlightOptions {
public:
    RgbScanConverterOptions() = default;
    RgbScanConverterOptions(const RgbScanConverterOptions&) = default;
    RgbScanConverterOptions& operator=(RgbScanConverterOptions other) {
        Swap(other);
        return *this;
    }
    void Swap(RgbScanConverterOptions& other) {
        std::swap(static_cast<Options&>(*this), static_cast<Options&>(other));
        HighlightOptions::Swap(other);
        std::swap(colourMode, other.colourMode);
        std::swap(highlightColour, other.highlightColour);
    }

    // 1 and 2 are kept, every other value becomes 0.
    void SetColourMode(int32_t mode) { colourMode = (mode == 1 || mode == 2) ? mode : 0; }
    void SetNoOpaqueInks(bool value) { noOpaqueInks = value; }
    void SetHighlightColour(uint8_t red, uint8_t green, uint8_t blue) { highlightColour = {255, red, green, blue}; }

    // 0 colours, 1 black, 2 negative.
    int32_t colourMode = 0;
    // Alpha, red, green, blue.
    std::array<uint8_t, 4> highlightColour{{0, 0, 0, 0}};
};

class ScanConverter {
public:
    // The device rectangle in output pixels; the collector outlives the
    // front end.
    ScanConverter(const ConverterGeometry& geometry, const DeviceRectangle& rectangle, Collector& collector,
                  const Options& options);
    ~ScanConverter();
    ScanConverter(const ScanConverter&) = delete;
    ScanConverter& operator=(const ScanConverter&) = delete;

    // The next line's values per pixel floats a pixel; null, rendering
    // nothing, past the last line.
    const float* GetLine();

private:
    struct Body;
    std::unique_ptr<Body> fBody;
};

// The screen colour of one separation.
struct InkEntry {
    std::array<float, 4> padded{{0, 0, 0, 0}};
    std::array<float, 3> rgb{{0, 0, 0}};
    bool opaque = false;
};

class RgbScanConverter {
public:
    // The options outlive the front end.
    RgbScanConverter(const ConverterGeometry& geometry, const DeviceRectangle& rectangle,
                     const RgbScanConverterOptions& options, Collector& collector);
    ~RgbScanConverter();
    RgbScanConverter(const RgbScanConverter&) = delete;
    RgbScanConverter& operator=(const RgbScanConverter&) = delete;

    // Pixels as bytes alpha, red, green, blue. False, the buffer untouched,
    // past the last line.
    bool RenderLine(uint32_t* pixels);

    const std::vector<InkEntry>& InkTable() const;

private:
    struct Body;
    std::unique_ptr<Body> fBody;
};

// The pixel of a pixel's colourant values by the ink table (alpha 255).
std::array<uint8_t, 4> MixPixel(const std::vector<InkEntry>& inks, const float* values, int32_t colourMode);
// Lays the highlight colour over a pixel by the highlight value.
std::array<uint8_t, 4> Highlight(const std::array<uint8_t, 4>& pixel, float h, const std::array<uint8_t, 4>& colour);

}  // namespace KvelSc
