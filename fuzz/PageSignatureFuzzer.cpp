// Stored page signatures, which come back from the report database: the
// bytes are read as a signature (sealed with their checksum when the first
// byte asks for it, so that the entries themselves are reached), written
// out again, and matched against themselves and against a small page, with
// and without the partial leaf mapping, and their objects mapped. Every
// input must end in a signature, a refusal by the engine's exception or a
// failed match, never in a crash, a hang or undefined behaviour.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "GBuffer.h"
#include "GException.h"
#include "GOPageSignature.h"
#include "GTable.h"

namespace {

uint32_t PageSignatureFuzzChecksum(const GBuffer& body) {
    uint32_t h = static_cast<uint32_t>(body.Length());
    for (int32_t i = 0; i < body.Length(); ++i) h = (h >> 28) ^ (h << 4) ^ body[i];
    return h;
}

// A page of one clip group, two paths under it and a third without clip.
void PageSignatureFuzzPage(GOPageSignature& s) {
    const int32_t entries[][2] = {{13, 0}, {15, -1}, {0, 1},  {20, -1}, {6, 1},  {1, -1},  {19, -1}, {17, 1},
                                  {19, -1}, {17, 1}, {33, -1}, {19, -1}, {17, 1}, {16, -1}, {14, -1}};
    for (const auto& e : entries) s.AddEntry(e[0], e[1], nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ovfuzz::StartEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ovfuzz::StartEngine();
    ovfuzz::Params params(data, size);
    const uint8_t flags = params.U8();
    GBuffer bytes = params.Rest();
    if (flags & 1) {
        const uint32_t h = PageSignatureFuzzChecksum(bytes);
        for (int i = 0; i < 4; ++i) bytes.AppendByte(static_cast<uint8_t>(h >> (8 * i)));
    }
    ovfuzz::Guarded([&] {
        const GOPageSignature stored(bytes);
        // What was read writes the same bytes back.
        GBuffer again;
        stored.Serialize(again);
        if (!(again == bytes)) std::abort();
        GOPageSignature page;
        PageSignatureFuzzPage(page);
        GOPageSignature::Mapping m;
        const bool partial = (flags & 2) != 0;
        GOPageSignature::Match(stored, stored, m, partial);
        GOPageSignature::Match(stored, page, m, partial);
        GOPageSignature::Match(page, stored, m, partial);
        GTable<int32_t> indices;
        for (int32_t i = 0; i < stored.GetCount(); i += 1 + (flags >> 4)) indices.Append(i);
        GTable<GOObject*> objects;
        GOPageSignature::MapObjects(stored, page, indices, objects);
        GOPageSignature::MapObjects(page, stored, indices, objects);
    });
    return 0;
}
