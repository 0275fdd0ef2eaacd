/*
 * Counts the XMP metadata streams whose dictionary has a "Filter" entry other than null; the
 * static stream test is also how the other metadata checkers pick their streams.
 */
#include "GAVCheckMetadataFilter.h"

#include "GADict.h"
#include "GAStream.h"
#include "GAVNameTest.h"

bool GAVCheckMetadataFilter::IsXMPMetadataStream(const GAStream& stream) {
    GADict dict;
    stream.GetDict(dict);
    return GAVNameEquals(dict, "Type", "Metadata") && GAVNameEquals(dict, "Subtype", "XML");
}

void GAVCheckMetadataFilter::VisitStream(const GAStream& stream) {
    if (!IsXMPMetadataStream(stream)) return;
    GADict dict;
    stream.GetDict(dict);
    GAObject filter;
    dict.Get(filter, GName("Filter"));
    if (filter.IsValid() && filter.GetType() != kGANull) ++fCount;
}
