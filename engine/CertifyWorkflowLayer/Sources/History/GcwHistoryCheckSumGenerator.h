#pragma once
// The plain stamp of a file's first N bytes: the first 12 bytes of their
// MD4 digest (RFC 1320), then N as a 32-bit big-endian number (its low 32
// bits for a longer file). Stamps of the certified history have this form;
// only their first 12 bytes are compared, the last 4 tell how far to read.
#include <cstdint>

#include "GADoc.h"

class GBuffer;

class GcwHistoryCheckSumGenerator {
public:
    // Over the whole of the document's file as it was last saved.
    explicit GcwHistoryCheckSumGenerator(const GADoc& doc);
    // Over the file's first `length` bytes (no more than the file holds).
    GcwHistoryCheckSumGenerator(const GADoc& doc, int64_t length);
    virtual ~GcwHistoryCheckSumGenerator();

    // The 16 bytes of the stamp.
    void Generate(GBuffer& out);

    // Stamp bytes 12 to 15: the length covered.
    static void PutLength(GBuffer& stamp, int64_t length);
    static uint32_t GetLength(const GBuffer& stamp);

private:
    GADoc fDoc;
    int64_t fLength;
};
