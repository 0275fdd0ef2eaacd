/*
 * Makes run-length streams through the factory, whose last argument picks the direction: true
 * encodes, false decodes. Sources given by pointer go to the factory's owning call, those given by
 * reference to the plain one.
 */
#include "GARunLengthFilterImp.h"

#include "GADict.h"
#include "GADocFactory.h"

GInStream* GARunLengthFilterImp::MakeEncodeStream(GInStream& source) { return Factory().MakeRunLengthStream(source, true); }

GInStream* GARunLengthFilterImp::MakeOwningEncodeStream(GInStream* source) {
    return Factory().MakeOwningRunLengthStream(source, true);
}

GInStream* GARunLengthFilterImp::MakeDecodeStream(GInStream& source) { return Factory().MakeRunLengthStream(source, false); }

GInStream* GARunLengthFilterImp::MakeOwningDecodeStream(GInStream* source) {
    return Factory().MakeOwningRunLengthStream(source, false);
}

void GARunLengthFilterImp::WriteDecodeParms(const GADict& dict) const { dict.Clear(); }
