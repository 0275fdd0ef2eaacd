#pragma once
// The row layout shared by the PNG and TIFF predictors: a row holds Columns
// pixels of Colors samples of BitsPerComponent bits, packed most significant
// bits first, and starts on a byte boundary.
#include <cstdint>

class GBuffer;
class GInStream;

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

    // Reads up to n bytes from the source into row, asking again until n
    // bytes came or the source ended, so that a source returning short
    // counts cannot split a row. Pieces are at most 1 MiB: a row declared
    // far longer than the data behind it costs no more memory than the
    // data. The row ends up owned by the caller (safe to change in place).
    // Returns the count, 0 when the source had nothing more.
    static int32_t ReadRow(GInStream& source, GBuffer& row, int32_t n);
    // Reads a row as the encoders take it: whatever one Read of the source
    // for n bytes gives. The row ends up owned by the caller (safe to change
    // in place or to keep). Returns the Read's result.
    static int32_t ReadRowAsGiven(GInStream& source, GBuffer& row, int32_t n);

private:
    int32_t fColumns;
    int32_t fColors;
    int32_t fBPC;
    int32_t fRowBytes;
    int64_t fPixelBytes;
};
