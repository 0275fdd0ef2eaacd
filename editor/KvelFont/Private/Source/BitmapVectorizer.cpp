// Tracing image masks row by row through the geometry kernel's vectoriser.
// The kernel keeps a point (x, y) as the row 30,000,000 - y and the column
// x + 10,000,000, so columns and rows are reported in those terms.
#include "BitmapVectorizer.h"

#include <memory>

#include "Compound.h"
#include "GBuffer.h"
#include "GException.h"
#include "GInStream.h"
#include "GOImageFilterSource.h"
#include "GOImageInterface.h"
#include "GTable.h"

namespace KvelFont {

namespace {
constexpr int32_t kColumnOrigin = 10000000;
constexpr int32_t kRowOrigin = 30000000;

// The kernel's smoothing is off while a mask is traced: its outlines keep
// every pixel corner.
class PlainTracing {
public:
    PlainTracing() { KvelSetop::Vectorizer::SetSmoothing(0, 0, 1, 1); }
};
}  // namespace

BitmapVectorizer::BitmapVectorizer(GInStream* rows, int32_t width, int32_t height, KvelDB::List* output,
                                   bool paintsOnes)
    : KvelSetop::Vectorizer(0, width + 2),
      fRows(rows),
      fWidth(width),
      fOutput(output),
      fPaintsOnes(paintsOnes) {}

BitmapVectorizer::~BitmapVectorizer() = default;

int32_t BitmapVectorizer::ColumnCoordinate(int32_t column) { return kColumnOrigin + 1000 * column; }

int32_t BitmapVectorizer::RowPosition(int32_t index) { return kRowOrigin - 1000 * index; }

int32_t BitmapVectorizer::RowCoordinate(int32_t index) { return RowPosition(index); }

void BitmapVectorizer::RowBoundaries(const uint8_t* bytes, int32_t width, int32_t* row, bool paintsOnes) {
    bool inside = false;
    int32_t count = 0;
    for (int32_t c = 0; c < width; ++c) {
        const bool painted = (bytes[c] == 0) != paintsOnes;
        if (painted != inside) {
            row[count++] = ColumnCoordinate(c);
            inside = painted;
        }
    }
    if (inside) row[count++] = ColumnCoordinate(width);
    row[count] = KvelSetop::kRowEnd;
}

int32_t BitmapVectorizer::FetchRow(int32_t* row) {
    GBuffer bytes;
    try {
        if (fRows->Read(bytes, fWidth) < fWidth || bytes.Length() < fWidth) return -1;
    } catch (const GException&) {
        return -1;
    }
    RowBoundaries(bytes.Data(), fWidth, row, fPaintsOnes);
    return 0;
}

void BitmapVectorizer::EmitContour(KvelDB::Path* path) { KvelDB::objapp(fOutput, path); }

KvelObj::Compound* TraceMaskRows(GInStream& rows, int32_t width, int32_t height, bool paintsOnes) {
    if (width <= 0 || height <= 0 || width > BitmapVectorizer::kMaximumWidth) return nullptr;
    // The row loop ends at the first row the data cannot fill, so a tall
    // mask over little data costs only the rows it has.
    std::unique_ptr<KvelDB::Sequence, void (*)(KvelDB::Sequence*)> output(KvelDB::seqnew(),
                                                                          [](KvelDB::Sequence* s) { KvelDB::objdel(s); });
    if (!output) return nullptr;
    PlainTracing plain;
    try {
        BitmapVectorizer vectorizer(&rows, width, height, output.get(), paintsOnes);
        vectorizer.TraceRows(height);
    } catch (int) {
        return nullptr;
    }
    if (output->head == nullptr) return nullptr;
    return KvelObj::Compound::FromPaths(output.get());
}

KvelObj::Compound* TraceImageMask(GOImageInterface& image) {
    int32_t width = 0, height = 0;
    image.GetSize(width, height);
    // A sample paints where Decode maps it to 0: samples 1 under [1 0].
    GTable<double> decode;
    image.GetDecode(decode);
    const bool paintsOnes = decode.Count() >= 2 && decode[0] > decode[1];
    GOImageBitExpander rows(image, false);
    return TraceMaskRows(rows, width, height, paintsOnes);
}

}  // namespace KvelFont
