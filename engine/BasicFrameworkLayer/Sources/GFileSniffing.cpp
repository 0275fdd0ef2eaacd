/*
 * Finds a table's offset in a font directory held in memory, and tops that memory up from a
 * stream. Neither function raises an error itself: a directory cut short gives false, and a failed
 * skip or read leaves the buffer as it was. Callers therefore go by the answer or the buffer's
 * length.
 */
#include "GFileSniffing.h"

#include "GBuffer.h"
#include "GInStream.h"

namespace {

uint32_t SniffBig32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

constexpr int64_t kFirstRecord = 12;
constexpr int64_t kRecordSize = 16;

}  // namespace

bool GFindSfntTable(int32_t count, const GBuffer& bytes, uint32_t tag, int64_t fileSize, uint32_t& offset) {
    for (int32_t i = 0; i < count; ++i) {
        // Record 2 starts at 12 + 16 * 2 = 44 and must end by byte 60.
        const int64_t record = kFirstRecord + kRecordSize * i;
        if (record + kRecordSize > bytes.Length()) return false;
        const uint8_t* p = bytes.Data() + record;
        if (SniffBig32(p) == tag) {
            offset = SniffBig32(p + 8);
            return int64_t(offset) < fileSize;
        }
    }
    return false;
}

void GFillSniffBuffer(GInStream& stream, GBuffer& buffer, int32_t wanted) {
    const int32_t have = buffer.Length();
    if (have >= wanted) return;
    stream.Rewind();
    // Bytes read from anywhere but right after those held would be misplaced.
    if (have > 0 && stream.Skip(have) != have) return;
    GBuffer more;
    if (stream.Read(more, wanted - have) > 0) buffer.Append(more);
}
