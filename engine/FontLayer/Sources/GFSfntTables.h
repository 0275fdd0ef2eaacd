#pragma once
// The table directory of an sfnt font file (TrueType or OpenType): finds a
// table's bytes by its tag. Every offset and length is checked against the
// file, so a damaged or hostile directory ends in a GFException instead of a
// read past the end.
#include <cstdint>

#include "GBuffer.h"

class GFSfntTables {
public:
    // Reads the directory; throws GFException when `data` is no sfnt file or
    // a table lies outside it.
    explicit GFSfntTables(const GBuffer& data);

    // Whether the file starts with an sfnt version tag.
    static bool IsSfnt(const GBuffer& data);

    bool Has(const char* tag) const;
    // The table's bytes; false when the file has no such table.
    bool Get(const char* tag, GBuffer& out) const;
    // "OTTO": outlines in a CFF table; else TrueType outlines.
    bool HasCFFOutlines() const { return fCFF; }

private:
    bool Find(const char* tag, uint32_t& offset, uint32_t& length) const;

    const GBuffer& fData;
    uint16_t fCount = 0;
    bool fCFF = false;
};
