// Flate through the filter chain against zlib called directly on the same
// data: the chain (memory source, input pieces, the caller's buffer as
// zlib's output) should cost no more than a few percent over zlib itself.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstring>
#include <vector>

#include "GBuffer.h"
#include "GFlateDecode.h"
#include "GFlateEncode.h"
#include "GMemoryInStream.h"

namespace {

// Times inflating and deflating the same 16 MiB, once by calling zlib in a loop and once by
// reading from a filter over a memory stream. The raw data is generated from a fixed seed and its
// compressed form derived from it, each on first use and then kept for the whole process. Both
// ways ask for output in pieces of equal size and use the same level, so that what differs is the
// cost of the chain around zlib. All rates count uncompressed bytes.
constexpr size_t kDataSize = 16 << 20;
// Shared by zlib's output buffer and the filters' reads. Changing it for one side only would make
// the pairs incomparable.
constexpr int32_t kReadSize = 1 << 20;
constexpr int kLevel = 6;

// Page-content-like text mixed with image-like ramps and noise: it deflates
// to roughly a third.
const std::vector<uint8_t>& RawData() {
    static const std::vector<uint8_t> data = [] {
        std::vector<uint8_t> out(kDataSize);
        const char* ops[] = {"q 1 0 0 1 72 720 cm ", "BT /F1 12 Tf 14.4 TL ", "(Ostrix) Tj T* ", "0.5 g 10 10 200 50 re f ",
                             "ET Q "};
        uint32_t x = 12345;
        size_t i = 0;
        while (i < out.size()) {
            // A linear congruential step; unsigned arithmetic wraps at 32 bits by definition. The
            // choices below use the higher bits, since the low bits of such a generator repeat
            // after short periods.
            x = x * 1664525u + 1013904223u;
            // The top four bits give 0 to 15, so text and ramp are chosen about equally often.
            if ((x >> 28) < 8) {
                const char* op = ops[(x >> 16) % 5];
                // The size is tested for every byte, so the last operator may be cut off but never
                // runs past the end.
                for (size_t k = 0; op[k] && i < out.size(); ++k) out[i++] = static_cast<uint8_t>(op[k]);
            } else {
                for (int k = 0; k < 64 && i < out.size(); ++k) {
                    x = x * 1664525u + 1013904223u;
                    // A ramp in steps of 3 with noise of 0 to 3: k = 10 gives 30 to 33. The
                    // highest value is 189 + 3 = 192, which fits a byte.
                    out[i++] = static_cast<uint8_t>(k * 3 + ((x >> 29) & 3));
                }
            }
        }
        return out;
    }();
    return data;
}

const std::vector<uint8_t>& CompressedData() {
    static const std::vector<uint8_t> data = [] {
        const std::vector<uint8_t>& raw = RawData();
        // The worst-case size, so compress2 can't run out of room. The call replaces it with the
        // real length, to which the vector is then cut.
        uLongf size = compressBound(static_cast<uLong>(raw.size()));
        std::vector<uint8_t> out(size);
        compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), kLevel);
        out.resize(size);
        return out;
    }();
    return data;
}

void BM_InflateZlib(benchmark::State& state) {
    const std::vector<uint8_t>& z = CompressedData();
    std::vector<uint8_t> out(kReadSize);
    for (auto _ : state) {
        z_stream s;
        // Zeroed allocator fields make zlib use its own allocation functions, and inflateInit also
        // needs the input fields set.
        std::memset(&s, 0, sizeof s);
        inflateInit(&s);
        s.next_in = const_cast<Bytef*>(z.data());
        s.avail_in = static_cast<uInt>(z.size());
        int result = Z_OK;
        // Each round refills the same output buffer from its start. Z_OK means there is more to
        // come; the end of the stream or an error gives another value and ends the loop.
        while (result == Z_OK) {
            s.next_out = out.data();
            s.avail_out = kReadSize;
            result = inflate(&s, Z_SYNC_FLUSH);
            benchmark::DoNotOptimize(out.data());
        }
        inflateEnd(&s);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kDataSize));
}
BENCHMARK(BM_InflateZlib)->Unit(benchmark::kMillisecond);

void BM_InflateFilter(benchmark::State& state) {
    const std::vector<uint8_t>& z = CompressedData();
    GBuffer compressed(z.data(), static_cast<int32_t>(z.size()));
    GBuffer out;
    for (auto _ : state) {
        // The decoder reads from the source, so the source is declared first and destroyed last.
        // Both are new in each iteration, as a drained stream has nothing left to give.
        GMemoryInStream source(compressed);
        GFlateDecode decoder(source);
        while (decoder.Read(out, kReadSize) > 0) benchmark::DoNotOptimize(out.Data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kDataSize));
}
BENCHMARK(BM_InflateFilter)->Unit(benchmark::kMillisecond);

void BM_DeflateZlib(benchmark::State& state) {
    const std::vector<uint8_t>& raw = RawData();
    std::vector<uint8_t> out(kReadSize);
    for (auto _ : state) {
        z_stream s;
        std::memset(&s, 0, sizeof s);
        deflateInit(&s, kLevel);
        s.next_in = const_cast<Bytef*>(raw.data());
        s.avail_in = static_cast<uInt>(raw.size());
        int result = Z_OK;
        while (result == Z_OK) {
            s.next_out = out.data();
            s.avail_out = kReadSize;
            // All input is present from the start, so Z_FINISH is passed at once. While the output
            // buffer is too small deflate returns Z_OK and must be called again with fresh room;
            // Z_STREAM_END closes the loop.
            result = deflate(&s, Z_FINISH);
            benchmark::DoNotOptimize(out.data());
        }
        deflateEnd(&s);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kDataSize));
}
BENCHMARK(BM_DeflateZlib)->Unit(benchmark::kMillisecond);

void BM_DeflateFilter(benchmark::State& state) {
    const std::vector<uint8_t>& raw = RawData();
    GBuffer input(raw.data(), static_cast<int32_t>(raw.size()));
    GBuffer out;
    for (auto _ : state) {
        GMemoryInStream source(input);
        // Takes the same level as deflateInit above, because the level decides how much work the
        // compressor does.
        GFlateEncode encoder(source, kLevel);
        while (encoder.Read(out, kReadSize) > 0) benchmark::DoNotOptimize(out.Data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kDataSize));
}
BENCHMARK(BM_DeflateFilter)->Unit(benchmark::kMillisecond);

}  // namespace
