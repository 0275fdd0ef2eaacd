#pragma once
// Aids of file-type detection, which decides what a file is from its first
// bytes: the lookup of a table in the directory of an OpenType or TrueType
// file, and the filling of the detection buffer.
#include <cstdint>

class GBuffer;
class GInStream;

// The number of bytes detection looks at.
constexpr int32_t kSniffBufferSize = 4096;

// Looks for the table `tag` among the first `count` table records of the
// file whose first bytes are `bytes` (records of 16 bytes from byte 12 on:
// tag, checksum, offset, length, big-endian). The first record of the tag
// gives `offset`; the answer is whether that offset lies below `fileSize`.
// Records that `bytes` does not hold whole are not looked at.
bool GFindSfntTable(int32_t count, const GBuffer& bytes, uint32_t tag, int64_t fileSize, uint32_t& offset);

// Tops `buffer`, which holds the stream's first bytes, up to `wanted` bytes
// with one read of the stream after them; a short read leaves it shorter.
void GFillSniffBuffer(GInStream& stream, GBuffer& buffer, int32_t wanted);
