#include "GStreamUtilities.h"

#include <cstring>

#include "GBuffer.h"
#include "GInStream.h"
#include "GOutStream.h"
#include "GProgressStep.h"

namespace {

constexpr int32_t kChunkSize = 102400;

// The next chunk, or false at the end. A read that delivers nothing is
// taken as the end too, so that a stream breaking its contract cannot
// keep a loop going.
bool NextChunk(GInStream& stream, GBuffer& chunk) { return stream.Read(chunk, kChunkSize) > 0; }

// Rewinds the stream now and again when the helper is done.
class RewindScope {
public:
    explicit RewindScope(GInStream& stream) : fStream(stream) { fStream.Rewind(); }
    ~RewindScope() {
        try {
            fStream.Rewind();
        } catch (...) {
            // The helper's own result or failure counts, not the clean-up's.
        }
    }
    RewindScope(const RewindScope&) = delete;
    RewindScope& operator=(const RewindScope&) = delete;

private:
    GInStream& fStream;
};

}  // namespace

int64_t GStreamLength(GInStream& stream) {
    RewindScope rewind(stream);
    int64_t total = 0;
    GBuffer chunk;
    while (NextChunk(stream, chunk)) total += chunk.Length();
    return total;
}

int64_t GStreamReadAll(GInStream& stream, GBuffer& out) {
    RewindScope rewind(stream);
    int64_t total = 0;
    GBuffer chunk;
    while (NextChunk(stream, chunk)) {
        out.Append(chunk);
        total += chunk.Length();
    }
    return total;
}

int64_t GCopyStream(GInStream& in, GOutStream& out) {
    RewindScope rewind(in);
    int64_t written = 0;
    GBuffer chunk;
    for (;;) {
        GProgressStep step(0.0);
        if (!NextChunk(in, chunk)) break;
        written += out.Write(chunk);
    }
    return written;
}

bool GStreamsEqual(GInStream& a, GInStream& b) {
    RewindScope rewindA(a);
    RewindScope rewindB(b);
    // Bytes read from one stream that the other has not matched yet.
    GBuffer chunkA, chunkB;
    int32_t usedA = 0, usedB = 0;
    bool endA = false, endB = false;
    for (;;) {
        if (usedA == chunkA.Length() && !endA) {
            endA = !NextChunk(a, chunkA);
            usedA = 0;
            if (endA) chunkA.Clear();
        }
        if (usedB == chunkB.Length() && !endB) {
            endB = !NextChunk(b, chunkB);
            usedB = 0;
            if (endB) chunkB.Clear();
        }
        const int32_t restA = chunkA.Length() - usedA;
        const int32_t restB = chunkB.Length() - usedB;
        if (restA == 0 || restB == 0) return restA == 0 && restB == 0 && endA && endB;
        const int32_t n = restA < restB ? restA : restB;
        if (std::memcmp(chunkA.Data() + usedA, chunkB.Data() + usedB, size_t(n)) != 0) return false;
        usedA += n;
        usedB += n;
    }
}
