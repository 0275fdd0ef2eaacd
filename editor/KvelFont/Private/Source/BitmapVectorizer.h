#pragma once
// Bitmap glyphs as outlines: the rows of a one-bit image mask, one byte per
// pixel, traced into the closed outlines of the runs of zero pixels. One
// pixel is one point: x the column from the left edge, y the row from the
// top edge, both in the editor's thousandths of a point.
#include <cstdint>

#include "Vectorizer.h"

class GInStream;
class GOImageInterface;

namespace KvelObj {
class Compound;
}

namespace KvelFont {

class BitmapVectorizer : public KvelSetop::Vectorizer {
public:
    // Rows of `width` bytes read from `rows`; contours go to `output`.
    BitmapVectorizer(GInStream* rows, int32_t width, int32_t height, KvelDB::List* output);
    ~BitmapVectorizer() override;

    // The sorted starts and ends of the runs of zero bytes of the next row,
    // then the end mark; -1 when the source has fewer than `width` bytes.
    int32_t FetchRow(int32_t* row) override;
    int32_t RowCoordinate(int32_t index) override;
    void EmitContour(KvelDB::Path* path) override;

    // The boundaries of one row of bytes (the end mark included).
    static void RowBoundaries(const uint8_t* bytes, int32_t width, int32_t* row);
    // The column and row coordinates the kernel works in.
    static int32_t ColumnCoordinate(int32_t column);
    static int32_t RowPosition(int32_t index);

    // The widest mask traced; wider ones give nothing.
    static constexpr int32_t kMaximumWidth = 1 << 16;

private:
    GInStream* fRows;
    int32_t fWidth;
    int32_t fHeight;
    KvelDB::List* fOutput;
};

// The outlines of the zero pixels of the rows of a mask of `width` by
// `height` pixels read from `rows`; none when nothing was traced. A source
// that runs short ends the trace at its last full row.
KvelObj::Compound* TraceMaskRows(GInStream& rows, int32_t width, int32_t height);
// The same over an image mask's samples, expanded to one byte per pixel.
KvelObj::Compound* TraceImageMask(GOImageInterface& image);

}  // namespace KvelFont
