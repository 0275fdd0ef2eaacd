/*
 * Runs zlib's inflate over the source, writing straight into the caller's buffer. The first Read
 * that finds input moves the state from not started to inflating; the end of the stream, the end
 * of the source or damage after some output moves it to finished, where Read returns -1 until
 * Rewind. What inflateInit allocates exists only while inflating, so inflateEnd is called in that
 * state alone. The count of delivered bytes lets a clone catch up by decoding again.
 */
#include "GFlateDecode.h"

#include <zlib.h>

#include <cstring>
#include <memory>

#include "GException.h"

namespace {

constexpr int32_t kPiece = 102400;

z_stream* NewZStream() {
    z_stream* z = new z_stream;
    std::memset(z, 0, sizeof(z_stream));
    return z;
}

}  // namespace

GFlateDecode::GFlateDecode(GInStream& source)
    : GFilterInStream(source), fState(kNotStarted), fZ(NewZStream()), fDelivered(0), fDataError(0) {}

GFlateDecode::GFlateDecode(GInStream* source)
    : GFilterInStream(source), fState(kNotStarted), fZ(NewZStream()), fDelivered(0), fDataError(0) {}

GFlateDecode::~GFlateDecode() {
    if (fState == kInflating) inflateEnd(fZ);
    delete fZ;
}

void GFlateDecode::Finish() {
    if (fState == kInflating) inflateEnd(fZ);
    fState = kFinished;
}

// Call it only when zlib has used up the previous piece: next_in points into fInput, which this
// Read overwrites.
bool GFlateDecode::NextPiece() {
    const int32_t n = Source().Read(fInput, kPiece);
    if (n <= 0) {
        fInput.Clear();
        return false;
    }
    fZ->next_in = fInput.Data();
    fZ->avail_in = static_cast<uInt>(n);
    return true;
}

int32_t GFlateDecode::Read(GBuffer& out, int32_t max) {
    if (max < 0) max = 0;
    out.Clear();
    if (fState == kFinished) return -1;
    PrepareOutput(out, max);
    if (fState == kNotStarted) {
        if (!NextPiece()) {
            // An empty source decodes to nothing.
            fState = kFinished;
        } else {
            // inflateInit looks at next_in, avail_in and these three fields, so the first piece is
            // fetched before it. Z_NULL selects zlib's own allocator.
            fZ->zalloc = Z_NULL;
            fZ->zfree = Z_NULL;
            fZ->opaque = Z_NULL;
            fZ->next_out = Z_NULL;
            fZ->avail_out = 0;
            if (inflateInit(fZ) != Z_OK) throw GSimpleException(2455);
            fState = kInflating;
        }
    }
    fZ->next_out = out.Data();
    fZ->avail_out = static_cast<uInt>(max);
    while (fState != kFinished && fZ->avail_out > 0) {
        const int result = inflate(fZ, Z_SYNC_FLUSH);
        if (result == Z_STREAM_END) {
            Finish();
        } else if (result == Z_OK || (result == Z_BUF_ERROR && fZ->avail_in == 0)) {
            // With input left zlib can simply go on, and a full output ends the loop, keeping the
            // rest of the input for the next Read. A new piece is needed only when the input is
            // used up and room remains; a buffer error in that state means no more than that.
            if (fZ->avail_in > 0 || fZ->avail_out == 0) continue;
            if (!NextPiece()) {
                // A stream cut short is taken as complete, but not silently.
                fDataError = 2453;
                Finish();
            }
        } else if (result == Z_DATA_ERROR) {
            const uInt left = fZ->avail_in;
            const uint8_t last = left == 1 ? fZ->next_in[0] : 0;
            // The output of the current call counts too, because fDelivered grows only at the end
            // of Read: with max 100 and avail_out 60, 40 bytes have already come.
            const bool produced = fDelivered > 0 || fZ->avail_out < static_cast<uInt>(max);
            // When the only unread byte is a blank or a line end, the data error counts as a
            // normal end and is not recorded, even if no output came.
            if (left == 1 && (last == ' ' || last == '\n' || last == '\r')) {
                Finish();
            } else if (produced) {
                // Keep what came; DataError() reports the damage.
                fDataError = 2452;
                Finish();
            } else {
                throw GSimpleException(2455);
            }
        } else {
            // A buffer error with input left, a stream or memory error, a
            // preset dictionary asked for.
            throw GSimpleException(2455);
        }
    }
    const int32_t count = max - static_cast<int32_t>(fZ->avail_out);
    out.SetLength(count);
    fDelivered += count;
    return count > 0 ? count : -1;
}

int32_t GFlateDecode::DataError() const { return fDataError != 0 ? fDataError : GFilterInStream::DataError(); }

// The z_stream structure itself is kept; the next Read fetches input and initializes it again
// because the state is back at not started.
void GFlateDecode::Rewind() {
    if (fState == kInflating) inflateEnd(fZ);
    Source().Rewind();
    fInput.Clear();
    fState = kNotStarted;
    fDelivered = 0;
    fDataError = 0;
}

GInStream* GFlateDecode::Clone() {
    std::unique_ptr<GFlateDecode> clone(NewOverSourceClone<GFlateDecode>());
    if (!clone) return nullptr;
    if (fState == kFinished) {
        // Nothing more will come; the clone need not decode its way here.
        clone->fState = kFinished;
        clone->fDelivered = fDelivered;
        clone->fDataError = fDataError;
        return clone.release();
    }
    clone->Source().Rewind();
    // Reading through the clone brings its zlib state and its own fDelivered to this decoder's
    // position.
    ReadAndDiscard(*clone, fDelivered, kPiece);
    return clone.release();
}
