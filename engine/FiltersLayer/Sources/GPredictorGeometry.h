#pragma once
// The row layout shared by the PNG and TIFF predictors: a row holds Columns
// pixels of Colors samples of BitsPerComponent bits, packed most significant
// bits first, and starts on a byte boundary.
#include <cstdint>

class GPredictorGeometry {
public:
    // The longest row accepted. Parameters come from the file, so a row
    // length that no real image reaches is taken as damaged parameters.
    static constexpr int32_t kMaxRowBytes = 1 << 30;

    // Raises 2452 unless columns and colors are at least 1, bpc is 1, 2, 4,
    // 8 or 16, and the row holds at most kMaxRowBytes bytes.
    GPredictorGeometry(int32_t columns, int32_t colors, int32_t bpc);

    int32_t Columns() const { return fColumns; }
    int32_t Colors() const { return fColors; }
    int32_t BitsPerComponent() const { return fBPC; }
    // (Columns x Colors x bpc - 1) / 8 + 1
    int32_t RowBytes() const { return fRowBytes; }
    // (Colors x bpc - 1) / 8 + 1: the distance to the "left" byte of PNG
    // filters. Can exceed the row for very many colors.
    int64_t PixelBytes() const { return fPixelBytes; }

private:
    int32_t fColumns;
    int32_t fColors;
    int32_t fBPC;
    int32_t fRowBytes;
    int64_t fPixelBytes;
};
