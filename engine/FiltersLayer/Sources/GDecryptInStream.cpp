#include "GDecryptInStream.h"

#include "GBuffer.h"

namespace {
// The scrambling side added kOffset to each byte after combining it with
// kMask; both must stay as they are for the stored texts to read.
constexpr uint8_t kOffset = 0x3D;
constexpr uint8_t kMask = 0xA6;
}  // namespace

GDecryptInStream::GDecryptInStream(GInStream& source) : GFilterInStream(source) {}

GInStream* GDecryptInStream::Clone() { return nullptr; }

int32_t GDecryptInStream::Read(GBuffer& out, int32_t max) {
    const int32_t n = Source().Read(out, max);
    if (n <= 0) return n;
    // The source may hand back bytes it does not own; unscramble a copy.
    if (!out.IsOwned()) out.Assign(out.Data(), out.Length());
    uint8_t* p = out.Data();
    for (int32_t i = 0; i < n; ++i) p[i] = static_cast<uint8_t>((p[i] - kOffset) & 0xFF) ^ kMask;
    return n;
}

void GDecryptInStream::Rewind() {}
