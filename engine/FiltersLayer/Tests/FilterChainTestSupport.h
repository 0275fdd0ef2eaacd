#pragma once
// Helpers for the tests of the filter chain: texts and sample bytes, reading
// a stream to its end, and a source that fails as a broken file would.
#include <cstdint>
#include <string>
#include <vector>

#include "FilterTestSupport.h"
#include "GException.h"
#include "GInStream.h"

namespace chaintest {

using filtertest::Bytes;

inline Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Every byte the stream delivers, read with `max` at a time.
inline Bytes ReadAll(GInStream& stream, int32_t max = 65536) { return filtertest::ReadToEnd(stream, max); }

// Deterministic bytes that compress somewhat (runs and ramps mixed with noise).
inline Bytes SampleBytes(size_t n, uint32_t seed = 1) {
    Bytes out(n);
    uint32_t x = seed * 2654435761u + 1;
    for (size_t i = 0; i < n; ++i) {
        x = x * 1664525u + 1013904223u;
        const uint32_t kind = (i / 512) % 4;
        out[i] = kind == 0 ? static_cast<uint8_t>(x >> 24)
               : kind == 1 ? static_cast<uint8_t>(i)
               : kind == 2 ? static_cast<uint8_t>((i / 64) * 7)
                           : static_cast<uint8_t>((x >> 28) + (i & 0xF0));
    }
    return out;
}

// Raises 2454 at every Read: a failing file underneath a chain.
class FailingStream : public GInStream {
public:
    GInStream* Clone() override { return new FailingStream; }
    int32_t Read(GBuffer&, int32_t) override { throw GSimpleException(2454); }
    void Rewind() override {}
};

}  // namespace chaintest
