#pragma once
// The editor's colour-space kinds and their engine colour spaces.
#include <cstdint>

class GCColorSpace;

namespace KvelColor {

enum ColorSpace : int32_t { None = -1, Gray = 0, Rgb = 1, Cmyk = 2, Hsb = 3, Lab = 4, Inks = 5 };

// Components per value: 1, 3, 4, 3, 3 and 78 for the inks (a fixed
// number). Other kinds throw "Unknown color space".
int32_t GetComponentCount(ColorSpace kind);
// The engine's space of Gray, Rgb, Cmyk and Lab (a D50 Lab), made on first
// use and kept for the process; other kinds throw "Invalid color space".
const GCColorSpace& GetEngineColorSpace(ColorSpace kind);
// The engine's colour type of Gray, Rgb, Cmyk and Lab (2, 3, 4, 8); 0 for
// any other kind.
int32_t GetEngineColorType(ColorSpace kind);

}  // namespace KvelColor
