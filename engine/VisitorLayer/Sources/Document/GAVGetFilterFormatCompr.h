#pragma once
// Walked over the objects of a file, it finds the file's data format and the
// compression of its streams. A file is ASCII when every stream it meets is
// written in 7-bit text: encoded last with ASCIIHexDecode or ASCII85Decode,
// or unfiltered with data of 7-bit bytes only. It notes whether any stream
// is compressed (a filter other than the two ASCII ones).
#include <cstdint>

#include "GAVisitor.h"

class GADoc;
class GAObject;

class GAVGetFilterFormatCompr : public GAVisitor {
public:
    void VisitStream(const GAStream& stream) override;

    bool IsASCII() const { return fASCII; }
    bool IsCompressed() const { return fCompressed; }
    int32_t GetStreamCount() const { return fStreams; }

    // Whether the filter name is one of the ASCII encodings (full or
    // abbreviated), which carry data but do not compress it.
    static bool IsASCIIFilter(const GAObject& name);

    // Walks every object reachable from the trailer of the document.
    static bool IsASCIIFile(const GADoc& doc);

private:
    bool fASCII = true;
    bool fCompressed = false;
    int32_t fStreams = 0;
};
