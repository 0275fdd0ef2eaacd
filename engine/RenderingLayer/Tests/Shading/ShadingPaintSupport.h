#pragma once
// Paints a shading without the blender: every span of its coverage region,
// row by row, through getColours, into an image of the device rectangle.
#include <cstdint>
#include <string>
#include <vector>

#include "RessImpl.h"
#include "Shading.h"

namespace shadetest {

struct PaintedShading {
    int32_t width = 0;
    int32_t height = 0;
    int32_t components = 0;
    std::vector<uint8_t> covered;  // 1 per pixel inside the region
    std::vector<float> colours;    // `components` per pixel, 0 outside
};

// Checks every answer: valid runs that add up to the span.
PaintedShading PaintCoverage(VOZOrivu::Shading& shading, const VOZOrivu::Private::RessHandle& region,
                             const int32_t deviceRect[4], int32_t components);

// The region as a PGM (255 inside), the colours as a PGM, PPM or, for four
// components, a PAM; each component v as round(255 v).
void WriteMask(const std::string& path, const PaintedShading& painted);
void WriteColours(const std::string& path, const PaintedShading& painted);

}  // namespace shadetest
