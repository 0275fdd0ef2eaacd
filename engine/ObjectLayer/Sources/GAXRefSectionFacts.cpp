#include "GAXRefSectionFacts.h"

bool GAXRefSectionFacts::HasSingleEOLAfterXRef() const {
    const int32_t n = bytesAfterXRef.Length();
    if (n == 1) return bytesAfterXRef[0] == '\r' || bytesAfterXRef[0] == '\n';
    return n == 2 && bytesAfterXRef[0] == '\r' && bytesAfterXRef[1] == '\n';
}

void GAXRefSectionFacts::Absorb(const GAXRefSectionFacts& later) {
    if (!firstPageTrailer.IsValid()) firstPageTrailer = lastTrailer;
    lastTrailer = later.lastTrailer;
    // A table part with a wrong line end is kept: it is what a check must see.
    if (later.isTable && (!isTable || !later.HasSingleEOLAfterXRef())) bytesAfterXRef = later.bytesAfterXRef;
    isTable = isTable || later.isTable;
    if (!later.singleSpaceHeaders) singleSpaceHeaders = false;
    entryCount += later.entryCount;
    for (int32_t i = 0; i < later.objects.Count(); ++i) objects.Append(later.objects[i]);
}
