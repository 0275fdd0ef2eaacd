/*
 * Decides from the stream dictionary alone whether the data is external, without decoding the
 * stream or opening the file it names. VisitStream counts each visited stream that passes
 * IsExternalStream.
 */
#include "GAVCheckExternalStreams.h"

#include "GADict.h"
#include "GAName.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GName.h"

bool GAVCheckExternalStreams::IsExternalStream(const GADict& streamDict) {
    if (!streamDict.IsValid()) return false;
    GAObject spec;
    streamDict.Get(spec, GName("F"));
    if (!spec.IsValid() || spec.GetType() != kGADict) return false;
    const GADict fileSpec(spec);
    GAObject type;
    fileSpec.Get(type, GName("Type"));
    // A null "Type" is treated like an absent one, but a value that is not a name rules the
    // dictionary out.
    if (type.IsValid() && type.GetType() != kGANull) {
        if (type.GetType() != kGAName) return false;
        GBuffer name;
        GAName(type).GetString(name);
        if (!(name == GBuffer("Filespec"))) return false;
    }
    bool named = false;
    for (const char* key : {"DOS", "Mac", "Unix", "F"}) {
        GAObject value;
        fileSpec.Get(value, GName(key));
        if (!value.IsValid() || value.GetType() == kGANull) continue;
        // One wrong entry outweighs the good ones: a string under "DOS" and a number under "Unix"
        // give false.
        if (value.GetType() != kGAString) return false;
        named = true;
    }
    return named;
}

void GAVCheckExternalStreams::VisitStream(const GAStream& stream) {
    GADict dict;
    stream.GetDict(dict);
    if (IsExternalStream(dict)) ++fCount;
}
