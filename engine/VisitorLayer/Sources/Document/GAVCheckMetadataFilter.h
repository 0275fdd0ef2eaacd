#pragma once
// Walked over the objects of a file, it counts the XMP metadata streams
// whose dictionary names a filter (any filter): conforming files keep their
// metadata readable without decoding.
#include <cstdint>

#include "GAVisitor.h"

class GADict;
class GAStream;

class GAVCheckMetadataFilter : public GAVisitor {
public:
    void VisitStream(const GAStream& stream) override;
    int32_t GetCount() const { return fCount; }

    // A stream is an XMP metadata stream when its "Type" is the name
    // "Metadata" and its "Subtype" the name "XML" (bytes, case-sensitive).
    static bool IsXMPMetadataStream(const GAStream& stream);

private:
    int32_t fCount = 0;
};
