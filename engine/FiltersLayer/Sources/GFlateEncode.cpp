#include "GFlateEncode.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "GException.h"

namespace {
constexpr int32_t kFlateEncodePiece = 102400;
constexpr int32_t kClonePiece = 4096;
}  // namespace

GFlateEncode::GFlateEncode(GInStream& source, int32_t level)
    : GFilterInStream(source), fZ(nullptr), fInputState(kComplete), fLevel(level), fDelivered(0) {
    Start(level);
}

GFlateEncode::GFlateEncode(GInStream* source, int32_t level)
    : GFilterInStream(source), fZ(nullptr), fInputState(kComplete), fLevel(level), fDelivered(0) {
    Start(level);
}

GFlateEncode::~GFlateEncode() { EndZ(); }

void GFlateEncode::EndZ() {
    if (!fZ) return;
    deflateEnd(fZ);
    delete fZ;
    fZ = nullptr;
}

void GFlateEncode::NextPiece() {
    const int32_t n = ReadFull(Source(), fInput, kFlateEncodePiece);
    fInputState = n < kFlateEncodePiece ? kSourceEnded : kMore;
}

void GFlateEncode::Start(int32_t level) {
    EndZ();
    fLevel = std::clamp(level, 0, 9);
    fDelivered = 0;
    NextPiece();
    if (fInput.IsEmpty()) {
        // An empty source encodes to nothing, not even a zlib header.
        fInputState = kComplete;
        return;
    }
    z_stream* z = new z_stream;
    std::memset(z, 0, sizeof(z_stream));
    if (deflateInit(z, fLevel) != Z_OK) {
        delete z;
        throw GSimpleException(2455);
    }
    z->next_in = fInput.Data();
    z->avail_in = static_cast<uInt>(fInput.Length());
    fZ = z;
}

int32_t GFlateEncode::Read(GBuffer& out, int32_t max) {
    out.Clear();
    if (fInputState == kComplete) return -1;
    if (max <= 0) return 0;
    PrepareOutput(out, max);
    fZ->next_out = out.Data();
    fZ->avail_out = static_cast<uInt>(max);
    while (fZ->avail_out > 0 && fInputState != kComplete) {
        const int result = deflate(fZ, fInputState == kSourceEnded ? Z_FINISH : Z_NO_FLUSH);
        if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) throw GSimpleException(2455);
        if (fZ->avail_in == 0 && fInputState == kMore) {
            NextPiece();
            fZ->next_in = fInput.Data();
            fZ->avail_in = static_cast<uInt>(fInput.Length());
        }
        if (result == Z_STREAM_END) {
            fInputState = kComplete;
            fInput.Clear();
        }
    }
    const int32_t count = max - static_cast<int32_t>(fZ->avail_out);
    if (fInputState == kComplete) EndZ();
    out.SetLength(count);
    fDelivered += count;
    // The last bytes can fill the previous Read exactly; then nothing is left.
    return count > 0 ? count : -1;
}

void GFlateEncode::Rewind() {
    // Nothing consumed yet: the start already made stands. Starting again
    // would drop the piece read at construction when the source cannot
    // restart (the predictor encoders), and copying a stream rewinds first.
    if (fZ && fZ->total_in == 0 && fDelivered == 0) return;
    Source().Rewind();
    EndZ();
    fInput.Clear();
    Start(fLevel);
}

GInStream* GFlateEncode::Clone() {
    std::unique_ptr<GInStream> source = CloneSource();
    if (!source) return nullptr;
    // The encoder reads its first piece at construction.
    source->Rewind();
    std::unique_ptr<GFlateEncode> clone(new GFlateEncode(source.release(), fLevel));
    ReadAndDiscard(*clone, fDelivered, kClonePiece);
    return clone.release();
}
