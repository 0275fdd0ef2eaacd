#pragma once
// Whole-stream helpers. Each rewinds its input streams before and after
// and reads them in chunks of 102,400 bytes.
#include <cstdint>

class GBuffer;
class GInStream;
class GOutStream;

// The number of bytes the stream delivers.
int64_t GStreamLength(GInStream& stream);
// Appends every byte of the stream to `out`; returns their number.
int64_t GStreamReadAll(GInStream& stream, GBuffer& out);
// Writes every byte of `in` to `out`, one progress step per chunk (so that
// a cancel request ends the copy with GAbortException); returns the number
// of bytes written.
int64_t GCopyStream(GInStream& in, GOutStream& out);
// Whether both streams deliver the same bytes, however each of them cuts
// its data into reads.
bool GStreamsEqual(GInStream& a, GInStream& b);
