/*
 * Turns a shading and its coverage region into a plain image, and writes that image out as files.
 * PaintCoverage asks the region for the spans of each row, asks the shading for the colours of
 * each span and spreads the answered runs over the pixels. WriteMask and WriteColours then store
 * the two planes of the result separately.
 */
#include "ShadingPaintSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "ColourValue.h"

namespace shadetest {

PaintedShading PaintCoverage(VOZOrivu::Shading& shading, const VOZOrivu::Private::RessHandle& region,
                             const int32_t deviceRect[4], int32_t components) {
    PaintedShading painted;
    painted.width = deviceRect[2] - deviceRect[0];
    painted.height = deviceRect[3] - deviceRect[1];
    painted.components = components;
    const size_t pixels = static_cast<size_t>(painted.width) * static_cast<size_t>(painted.height);
    painted.covered.assign(pixels, 0);
    painted.colours.assign(pixels * static_cast<size_t>(components), 0.0f);
    // Without a region the image keeps its full size with nothing covered.
    if (!region) return painted;
    std::vector<VOZOrivu::Private::RessSpan> spans;
    VOZOrivu::ColourValue value;
    for (int32_t y = deviceRect[1]; y < deviceRect[3]; ++y) {
        // AppendRowSpans adds to the list, so the spans of the previous row must go first.
        spans.clear();
        region->AppendRowSpans(y, spans);
        for (const VOZOrivu::Private::RessSpan& span : spans) {
            const int32_t x0 = std::max(span.x0, deviceRect[0]);
            const int32_t x1 = std::min(span.x1, deviceRect[2]);
            if (x0 >= x1) continue;
            shading.getColours(value, y, x0, x1);
            // EXPECT, since gtest's ASSERT cannot return from a function with a result. Painting
            // goes on after a failed check, so the loops below carry their own bounds.
            EXPECT_TRUE(value.isValid()) << "row " << y;
            EXPECT_EQ(value.size, static_cast<uint32_t>(components)) << "row " << y;
            int32_t x = x0;
            for (size_t run = 0; run < value.runLengths.size(); ++run) {
                // The limit x1 keeps runs that are too long from writing past the span.
                for (int32_t k = 0; k < value.runLengths[run] && x < x1; ++k, ++x) {
                    // Relative to the rectangle's corner: with left edge 10 and width 40, x = 15
                    // in the third row is pixel 2 * 40 + 5 = 85.
                    const size_t pixel = static_cast<size_t>(y - deviceRect[1]) * static_cast<size_t>(painted.width) +
                                         static_cast<size_t>(x - deviceRect[0]);
                    painted.covered[pixel] = 1;
                    // A run stores its colour once, at run * value.size, and all its pixels share
                    // it.
                    for (int32_t c = 0; c < components && c < static_cast<int32_t>(value.size); ++c)
                        painted.colours[pixel * static_cast<size_t>(components) + static_cast<size_t>(c)] =
                            value.values[run * value.size + static_cast<size_t>(c)];
                }
            }
            EXPECT_EQ(x, x1) << "row " << y << ": the runs do not fill the span";
        }
    }
    return painted;
}

namespace {

uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::min(std::max(v, 0.0f), 1.0f) * 255.0f)); }

}  // namespace

void WriteMask(const std::string& path, const PaintedShading& painted) {
    // Binary mode, or some platforms would expand bytes that equal a newline.
    std::ofstream out(path, std::ios::binary);
    out << "P5\n" << painted.width << " " << painted.height << "\n255\n";
    for (uint8_t c : painted.covered) out.put(static_cast<char>(c ? 255 : 0));
}

void WriteColours(const std::string& path, const PaintedShading& painted) {
    std::ofstream out(path, std::ios::binary);
    // PGM and PPM hold one and three channels only, so CMYK needs the PAM header.
    if (painted.components == 4) {
        out << "P7\nWIDTH " << painted.width << "\nHEIGHT " << painted.height
            << "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE CMYK\nENDHDR\n";
    } else {
        out << (painted.components == 1 ? "P5" : "P6") << "\n" << painted.width << " " << painted.height << "\n255\n";
    }
    for (float v : painted.colours) out.put(static_cast<char>(Byte(v)));
}

}  // namespace shadetest
