/*
 * Asks the document factory for a hexadecimal stream over the source, passing true to encode and
 * false to decode. The owning variants take the source by pointer and use the factory's owning
 * calls.
 */
#include "GAASCIIHexFilterImp.h"

#include "GADict.h"
#include "GADocFactory.h"

GInStream* GAASCIIHexFilterImp::MakeEncodeStream(GInStream& source) { return Factory().MakeASCIIHexStream(source, true); }

GInStream* GAASCIIHexFilterImp::MakeOwningEncodeStream(GInStream* source) {
    return Factory().MakeOwningASCIIHexStream(source, true);
}

GInStream* GAASCIIHexFilterImp::MakeDecodeStream(GInStream& source) { return Factory().MakeASCIIHexStream(source, false); }

GInStream* GAASCIIHexFilterImp::MakeOwningDecodeStream(GInStream* source) {
    return Factory().MakeOwningASCIIHexStream(source, false);
}

void GAASCIIHexFilterImp::WriteDecodeParms(const GADict& dict) const { dict.Clear(); }
