/*
 * Computes the stamp of a saved file by digesting its leading bytes block by block, then writing
 * the covered length over the digest's tail. Generate fetches the file from the document again on
 * each call, while the length stays as fixed at construction. GcwHistoryCheckSumVerifier uses
 * GetLength to learn how far to read.
 */
#include "GcwHistoryCheckSumGenerator.h"

#include <algorithm>

#include "GAPDFFile.h"
#include "GBuffer.h"
#include "GMD4Digest.h"
#include "GException.h"

namespace {

constexpr int32_t kGeneratorBlock = 4096;

GAPDFFile& StampedFileOf(const GADoc& doc) {
    GAPDFFile* file = doc.GetPDFFile();
    // A document that was never saved has no file to stamp.
    if (!file) throw GException();
    return *file;
}

}  // namespace

GcwHistoryCheckSumGenerator::GcwHistoryCheckSumGenerator(const GADoc& doc)
    : fDoc(doc), fLength(StampedFileOf(doc).GetLength()) {}

GcwHistoryCheckSumGenerator::GcwHistoryCheckSumGenerator(const GADoc& doc, int64_t length)
    : fDoc(doc), fLength(length) {}

GcwHistoryCheckSumGenerator::~GcwHistoryCheckSumGenerator() = default;

void GcwHistoryCheckSumGenerator::Generate(GBuffer& out) {
    GAPDFFile& file = StampedFileOf(fDoc);
    GMD4Digest digest;
    file.Seek(0);
    GBuffer block;
    for (int64_t left = fLength; left > 0;) {
        const int32_t want = static_cast<int32_t>(std::min<int64_t>(left, kGeneratorBlock));
        if (file.Read(block, want) <= 0 || block.IsEmpty()) break;
        digest.Update(block);
        left -= block.Length();
    }
    out.SetLength(16);
    digest.Final(out.Data());
    // Must follow Final, which fills all 16 bytes and would otherwise overwrite the length.
    PutLength(out, fLength);
}

void GcwHistoryCheckSumGenerator::PutLength(GBuffer& stamp, int64_t length) {
    if (stamp.Length() < 16) stamp.SetLength(16);
    const uint32_t n = static_cast<uint32_t>(static_cast<uint64_t>(length) & 0xffffffffu);
    // Highest byte first: a length of 4660 (0x1234) is stored as 00 00 12 34.
    for (int i = 0; i < 4; ++i) stamp.Data()[12 + i] = static_cast<uint8_t>(n >> (24 - 8 * i));
}

uint32_t GcwHistoryCheckSumGenerator::GetLength(const GBuffer& stamp) {
    if (stamp.Length() < 16) return 0;
    uint32_t n = 0;
    for (int i = 0; i < 4; ++i) n = (n << 8) | stamp[12 + i];
    return n;
}
