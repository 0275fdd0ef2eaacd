/*
 * Builds a backdrop, line storage, converter and renderer for a device rectangle, then pulls one
 * output line from the renderer per call. One front end hands the renderer's values out as they
 * are; the other mixes them through an ink table into packed pixels and lays the highlight colour
 * on top. The table is built once, in the order of the colourants, so a value's position in the
 * pixel selects its ink. Lines come in order, and null or false reports that the renderer gave no
 * further line.
 */
#include "FrontEnd.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

#include "Backdrop.h"
#include "LineRenderer.h"
#include "PaintGetter.h"
#include "Separation.h"
#include "Thresholds.h"

namespace KvelSc {

namespace {

int32_t PageValues(const Options& options) {
    return options.rgbMode ? 4 : static_cast<int32_t>(RoundUp4(static_cast<int64_t>(options.colourants.size())));
}

std::shared_ptr<LineRenderer> MakeRenderer(const ConverterGeometry& geometry, ScanConverterImpl& converter,
                                           const HighlightOptions* highlight) {
    if (geometry.AntiAliased()) return std::make_shared<AALineRenderer>(converter, highlight);
    return std::make_shared<NonAALineRenderer>(converter, highlight);
}

// Rounds half away from zero and clamps: 0.5 gives 127.5 and so 128, 1.2 gives 306 and so 255, a
// negative value 0.
uint8_t Byte(float v) {
    const long r = std::lround(static_cast<double>(v) * 255.0);
    return static_cast<uint8_t>(r < 0 ? 0 : (r > 255 ? 255 : r));
}

// Copies the bytes in memory order, so alpha comes first in the buffer whatever the machine's byte
// order.
inline uint32_t Pack(const std::array<uint8_t, 4>& p) {
    uint32_t out;
    std::memcpy(&out, p.data(), 4);
    return out;
}

inline std::array<uint8_t, 4> Unpack(uint32_t v) {
    std::array<uint8_t, 4> p;
    std::memcpy(p.data(), &v, 4);
    return p;
}

}  // namespace

struct ScanConverter::Body {
    boost::shared_ptr<ConstBackdrop> page;
    boost::shared_ptr<ScanLineAllocator> line;
    std::unique_ptr<ScanConverterImpl> converter;
    int32_t reserved = 0;
    std::shared_ptr<LineRenderer> renderer;
};

ScanConverter::ScanConverter(const ConverterGeometry& geometry, const DeviceRectangle& rectangle, Collector& collector,
                             const Options& options)
    : fBody(new Body()) {
    Body& b = *fBody;
    b.page.reset(new ConstBackdrop(SampleLength(geometry, rectangle.Width()), PageValues(options)));
    b.line.reset(new ScanLineAllocator(b.page));
    b.converter.reset(new ScanConverterImpl(geometry, ToSamples(geometry, rectangle), options, HighlightOptions(),
                                            collector.RootContainer(), b.line));
    b.renderer = MakeRenderer(geometry, *b.converter, nullptr);
}

ScanConverter::~ScanConverter() {
    // The renderer before the converter it drives.
    if (fBody) fBody->renderer.reset();
}

const float* ScanConverter::GetLine() {
    if (!fBody->renderer->RenderNextLine()) return nullptr;
    return fBody->renderer->ColorValues();
}

struct RgbScanConverter::Body {
    boost::shared_ptr<ConstBackdrop> page;
    boost::shared_ptr<ScanLineAllocator> line;
    std::unique_ptr<ScanConverterImpl> converter;
    std::vector<InkEntry> inks;
    bool hasOpaqueInks = false;
    const RgbScanConverterOptions* options = nullptr;
    std::shared_ptr<LineRenderer> renderer;
};

RgbScanConverter::RgbScanConverter(const ConverterGeometry& geometry, const DeviceRectangle& rectangle,
                                   const RgbScanConverterOptions& options, Collector& collector)
    : fBody(new Body()) {
    Body& b = *fBody;
    // Read again for each line. The ink table below also depends on the colour mode, so the mode
    // must not change during the front end's life.
    b.options = &options;
    b.page.reset(new ConstBackdrop(SampleLength(geometry, rectangle.Width()), PageValues(options)));
    b.line.reset(new ScanLineAllocator(b.page));
    const HighlightOptions& highlight = options;
    b.converter.reset(new ScanConverterImpl(geometry, ToSamples(geometry, rectangle), options, highlight,
                                            collector.RootContainer(), b.line));
    b.renderer = MakeRenderer(geometry, *b.converter, &highlight);
    // With any other mode the table stays empty and MixPixel returns white.
    if (options.colourMode == 0 || options.colourMode == 1 || options.colourMode == 2) {
        for (const auto& colourant : options.colourants) {
            if (!colourant.separation)
                throw std::runtime_error("<KvelColor::ColorList< T >::Entry::GetSeparation> dereferencing null pointer.");
            InkEntry entry;
            // Modes 1 and 2 leave the ink black. A representation with fewer than three values
            // leaves the remaining channels at 0.
            if (options.colourMode == 0) {
                const std::vector<float>& rgb = colourant.separation->GetRepresentation().GetRgb();
                for (size_t k = 0; k < 3 && k < rgb.size(); ++k) entry.rgb[k] = rgb[k];
            }
            entry.padded = {0.0f, entry.rgb[0], entry.rgb[1], entry.rgb[2]};
            entry.opaque = !options.noOpaqueInks && colourant.separation->IsOpaque();
            b.hasOpaqueInks = b.hasOpaqueInks || entry.opaque;
            b.inks.push_back(entry);
        }
    }
}

RgbScanConverter::~RgbScanConverter() {
    if (fBody) fBody->renderer.reset();
}

const std::vector<InkEntry>& RgbScanConverter::InkTable() const { return fBody->inks; }

// Starts from white and lays the inks on in table order; values needs one float per ink. An opaque
// ink replaces what lies below in proportion to its amount, any other multiplies it. Over a
// channel at 0, an ink with 1 in that channel and amount 1 gives 1 when opaque and 0 otherwise.
std::array<uint8_t, 4> MixPixel(const std::vector<InkEntry>& inks, const float* values, int32_t colourMode) {
    float a[3] = {1.0f, 1.0f, 1.0f};
    for (size_t k = 0; k < inks.size(); ++k) {
        const float t = values[k];
        const InkEntry& ink = inks[k];
        for (int j = 0; j < 3; ++j)
            a[j] = ink.opaque ? t * ink.rgb[j] + (1.0f - t) * a[j] : (1.0f - t + t * ink.rgb[j]) * a[j];
    }
    std::array<uint8_t, 4> p{{255, Byte(a[0]), Byte(a[1]), Byte(a[2])}};
    // With the black inks of this mode, amount 1 ends at 255 and bare paper at 0. Alpha is not
    // inverted.
    if (colourMode == 2)
        for (int j = 1; j < 4; ++j) p[j] = static_cast<uint8_t>(255 - p[j]);
    return p;
}

std::array<uint8_t, 4> Highlight(const std::array<uint8_t, 4>& pixel, float h, const std::array<uint8_t, 4>& colour) {
    if (h < kZero) return pixel;
    if (h > kOne) return colour;
    const int32_t f = static_cast<int32_t>(std::lround(static_cast<double>(h) * 255.0));
    std::array<uint8_t, 4> out = pixel;
    for (int j = 1; j < 4; ++j) out[j] = static_cast<uint8_t>((f * colour[j] + (255 - f) * pixel[j] + 127) / 255);
    return out;
}

bool RgbScanConverter::RenderLine(uint32_t* pixels) {
    Body& b = *fBody;
    if (!b.renderer->RenderNextLine()) return false;
    const float* values = b.renderer->ColorValues();
    const int32_t stride = b.renderer->ValuesPerPixel();
    const int32_t mode = b.options->colourMode;
    // Equals what MixPixel returns when all amounts are 0, so these stretches are filled without
    // reading their values.
    const uint32_t background = Pack(mode == 2 ? std::array<uint8_t, 4>{{255, 0, 0, 0}}
                                               : std::array<uint8_t, 4>{{255, 255, 255, 255}});
    auto colourAt = [&](int32_t x) { return Pack(MixPixel(b.inks, values + static_cast<size_t>(x) * stride, mode)); };
    ForEachStretch(b.renderer->FirstRun(), b.renderer->LastRun(), [&](int32_t kind, int32_t a, int32_t end) {
        if (end <= a) return;
        // Kind 2 can change from pixel to pixel and is mixed one by one; in kind 1 the first pixel
        // stands for the whole stretch.
        if (kind == 2)
            for (int32_t x = a; x < end; ++x) pixels[x] = colourAt(x);
        else
            std::fill(pixels + a, pixels + end, kind == 1 ? colourAt(a) : background);
    });
    if (const float* h = b.renderer->HighlightValues()) {
        const int32_t width = b.renderer->OutputWidth();
        for (int32_t x = 0; x < width; ++x)
            if (!(h[x] < kZero)) pixels[x] = Pack(Highlight(Unpack(pixels[x]), h[x], b.options->highlightColour));
    }
    return true;
}

}  // namespace KvelSc
