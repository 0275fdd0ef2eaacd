#include "GMD5Context.h"

#include "GBuffer.h"
#include "GInStream.h"

namespace {

// Large streams are hashed in few reads into one work buffer.
constexpr int32_t kStreamPiece = 1048576;

// The hashing routines count in 32-bit lengths; larger memory goes in parts.
constexpr size_t kLargestUpdate = 0x80000000u;

}  // namespace

GMD5Context::GMD5Context() { Init(); }

GMD5Context& GMD5Context::Init() {
    MD5Init(fContext);
    return *this;
}

void GMD5Context::Update(const void* data, size_t length) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    while (length > kLargestUpdate) {
        MD5Update(fContext, bytes, static_cast<uint32_t>(kLargestUpdate));
        bytes += kLargestUpdate;
        length -= kLargestUpdate;
    }
    MD5Update(fContext, bytes, static_cast<uint32_t>(length));
}

void GMD5Context::UpdateBuffer(const GBuffer& buffer) {
    Update(buffer.Data(), static_cast<size_t>(buffer.Length()));
}

void GMD5Context::UpdateStream(GInStream& stream) {
    GBuffer work;
    work.Reserve(kStreamPiece);
    for (;;) {
        const int32_t n = stream.Read(work, kStreamPiece);
        if (n <= 0) break;
        // What the stream put into the buffer, whatever count it answered.
        Update(work.Data(), static_cast<size_t>(work.Length()));
    }
}

void GMD5Context::Final(uint8_t digest[16]) {
    // MD5Final would clear the context; the padding is hashed into this one
    // instead, so that the object keeps the state it ends with.
    uint8_t bits[8];
    for (int i = 0; i < 2; ++i) {
        for (int k = 0; k < 4; ++k) bits[4 * i + k] = static_cast<uint8_t>(fContext.count[i] >> (8 * k));
    }
    static const uint8_t kPadding[64] = {0x80};
    const uint32_t index = (fContext.count[0] >> 3) & 0x3f;
    MD5Update(fContext, kPadding, index < 56 ? 56 - index : 120 - index);
    MD5Update(fContext, bits, 8);
    for (int i = 0; i < 4; ++i) {
        for (int k = 0; k < 4; ++k) digest[4 * i + k] = static_cast<uint8_t>(fContext.state[i] >> (8 * k));
    }
}
