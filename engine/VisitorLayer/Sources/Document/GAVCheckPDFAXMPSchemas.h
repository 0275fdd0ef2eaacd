#pragma once
// Walked over the objects of a file, it counts what keeps the XMP metadata
// streams from describing their schemas as PDF/A asks: malformed extension
// schema declarations, declared schemas that are incomplete for the
// standard (code 6 PDF/A-1, 7 PDF/A-2 and later), description namespaces
// bound to other prefixes, and properties that neither a schema predefined
// for the standard nor a declared one describes. A stream whose data cannot be decoded counts once and the walk
// goes on.
#include <cstdint>

#include "GAVisitor.h"

class GAStream;
class GBuffer;

class GAVCheckPDFAXMPSchemas : public GAVisitor {
public:
    explicit GAVCheckPDFAXMPSchemas(int32_t standardCode) : fStandardCode(standardCode) {}

    void VisitStream(const GAStream& stream) override;
    int32_t GetCount() const { return fCount; }

    // The problems of one packet (what VisitStream adds for a readable
    // metadata stream).
    static int32_t CountPacketProblems(const GBuffer& packet, int32_t standardCode);

private:
    int32_t fStandardCode;
    int32_t fCount = 0;
};
