#pragma once
// Walked over the objects of a file, it finds the file's data format and the
// compression of its streams. A file is ASCII when every stream it meets is
// written in 7-bit text: encoded last with ASCIIHexDecode or ASCII85Decode,
// or unfiltered with data of 7-bit bytes only. It notes whether any stream
// is compressed (a filter other than the two ASCII ones), and which kinds of
// filter it met: every filter of every stream counts, the ASCII ones too.
#include <cstdint>

#include "GAVisitor.h"
#include "GTable.h"

class GADoc;
class GAObject;

class GAVGetFilterFormatCompr : public GAVisitor {
public:
    void VisitStream(const GAStream& stream) override;

    bool IsASCII() const { return fASCII; }
    bool IsCompressed() const { return fCompressed; }
    int32_t GetStreamCount() const { return fStreams; }

    // The filter kinds, in the order their seen-flags are kept.
    enum FilterKind : int32_t {
        kASCIIHex = 0,
        kASCII85 = 1,
        kCCITTFax = 2,
        kDCT = 3,
        kFlate = 4,
        kLZW = 5,
        kRunLength = 6,
        kJBIG2 = 7,
        kJPX = 8,
        kKindCount = 9
    };
    // The kind of a filter name (full or abbreviated); -1 for another
    // object or an unknown name.
    static int32_t KindOf(const GAObject& name);
    bool HasSeen(int32_t kind) const { return kind >= 0 && kind < kKindCount && fSeen[kind]; }
    // The kinds seen, in kind order.
    void GetSeenKinds(GTable<int32_t>& out) const;
    bool SeenAnyKind() const;

    // Whether the filter name is one of the ASCII encodings (full or
    // abbreviated), which carry data but do not compress it.
    static bool IsASCIIFilter(const GAObject& name);

    // Walks every object reachable from the trailer of the document.
    static bool IsASCIIFile(const GADoc& doc);
    // Walks every object reachable from the catalog and the document
    // information, except what is reached only under a "Metadata" key: the
    // metadata packets are no data of the file's pages.
    void WalkWithoutMetadata(const GADoc& doc);

private:
    bool fASCII = true;
    bool fCompressed = false;
    int32_t fStreams = 0;
    bool fSeen[kKindCount] = {false, false, false, false, false, false, false, false, false};
};
