#pragma once
// How one cross-reference section of a file was written, as the reader met
// it: kept beside the merged lookup for checks of the file's own syntax and
// never used to find objects. The two parts of a linearized file (the
// first-page section, whose Prev points forward, and the main section) are
// one record with both trailers.
#include <cstdint>

#include "GADict.h"
#include "GBuffer.h"
#include "GTable.h"

class GAXRefSectionFacts {
public:
    // One object of the section with a place in the file.
    struct Entry {
        uint32_t number;
        // Counted from the header.
        int64_t offset;
    };

    GAXRefSectionFacts() = default;

    // Where the section starts, counted from the header.
    int64_t offset = 0;
    // A classic "xref" table (a hybrid file's table counts as one).
    bool isTable = false;
    // The bytes between "xref" and the first subsection header.
    GBuffer bytesAfterXRef;
    // Every subsection header had exactly one space between its two numbers.
    bool singleSpaceHeaders = true;
    // Invalid when the section has none.
    GADict firstPageTrailer;
    GADict lastTrailer;
    // The entries the section defines, free and compressed ones included.
    int64_t entryCount = 0;
    // The entries in use that have a byte offset, in the order of the section.
    GTable<Entry> objects;

    // Whether the bytes after "xref" are a single CR, LF or CR LF.
    bool HasSingleEOLAfterXRef() const;
    // Takes over what `later` recorded: the linearized main section.
    void Absorb(const GAXRefSectionFacts& later);
};
