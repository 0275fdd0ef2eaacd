#pragma once
// Bitmap glyphs as outlines: the rows of a one-bit image mask, one byte per
// pixel, traced into the closed outlines of the runs of painted pixels
// (zero pixels, or the non-zero ones of a mask whose Decode is [1 0]). One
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
    // Rows of `width` bytes read from `rows`; contours go to `output`. With
    // `paintsOnes` the runs traced are those of non-zero bytes.
    BitmapVectorizer(GInStream* rows, int32_t width, int32_t height, KvelDB::List* output, bool paintsOnes = false);
    ~BitmapVectorizer() override;

    // The sorted starts and ends of the runs of painted bytes of the next row,
    // then the end mark; -1 when the source has fewer than `width` bytes.
    int32_t FetchRow(int32_t* row) override;
    int32_t RowCoordinate(int32_t index) override;
    void EmitContour(KvelDB::Path* path) override;

    // The boundaries of the runs of zero bytes of one row (of non-zero bytes
    // with `paintsOnes`), the end mark included.
    static void RowBoundaries(const uint8_t* bytes, int32_t width, int32_t* row, bool paintsOnes = false);
    // The column and row coordinates the kernel works in.
    static int32_t ColumnCoordinate(int32_t column);
    static int32_t RowPosition(int32_t index);

    // The widest mask traced; wider ones give nothing.
    static constexpr int32_t kMaximumWidth = 1 << 16;

private:
    GInStream* fRows;
    int32_t fWidth;
    KvelDB::List* fOutput;
    bool fPaintsOnes;
};

// The outlines of the zero pixels (the non-zero ones with `paintsOnes`) of
// the rows of a mask of `width` by `height` pixels read from `rows`; none
// when nothing was traced. A source that runs short ends the trace at its
// last full row.
KvelObj::Compound* TraceMaskRows(GInStream& rows, int32_t width, int32_t height, bool paintsOnes = false);
// The same over an image mask's samples, expanded to one byte per pixel:
// the pixels it paints, the ones of samples 1 when its Decode is [1 0].
KvelObj::Compound* TraceImageMask(GOImageInterface& image);

}  // namespace KvelFont
