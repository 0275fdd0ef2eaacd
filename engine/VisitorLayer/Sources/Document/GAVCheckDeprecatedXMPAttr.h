#pragma once
// Walked over the objects of a file, it counts the metadata streams whose
// packet uses a deprecated attribute: "bytes=" or "encoding=" in the packet
// header (the text between "<?xpacket " and the first "?>" behind it), or
// one of the attributes RDF has deprecated (rdf:aboutEach,
// rdf:aboutEachPrefix, rdf:bagID). A stream whose data cannot be decoded is
// not counted; the walk goes on.
#include <cstdint>

#include "GAVisitor.h"

class GBuffer;

class GAVCheckDeprecatedXMPAttr : public GAVisitor {
public:
    void VisitStream(const GAStream& stream) override;
    int32_t GetCount() const { return fCount; }

    static bool UsesDeprecatedAttributes(const GBuffer& packet);
    // Whether the packet header holds "bytes=" or "encoding=".
    static bool HeaderUsesDeprecatedAttributes(const GBuffer& packet);

private:
    int32_t fCount = 0;
};
