/*
 * Asks the document factory for a base-85 stream over the source, passing true to encode and false
 * to decode. The owning variants take the source by pointer and use the factory's owning calls.
 */
#include "GAASCII85FilterImp.h"

#include "GADict.h"
#include "GADocFactory.h"

GInStream* GAASCII85FilterImp::MakeEncodeStream(GInStream& source) { return Factory().MakeASCII85Stream(source, true); }

GInStream* GAASCII85FilterImp::MakeOwningEncodeStream(GInStream* source) {
    return Factory().MakeOwningASCII85Stream(source, true);
}

GInStream* GAASCII85FilterImp::MakeDecodeStream(GInStream& source) { return Factory().MakeASCII85Stream(source, false); }

GInStream* GAASCII85FilterImp::MakeOwningDecodeStream(GInStream* source) {
    return Factory().MakeOwningASCII85Stream(source, false);
}

void GAASCII85FilterImp::WriteDecodeParms(const GADict& dict) const { dict.Clear(); }
