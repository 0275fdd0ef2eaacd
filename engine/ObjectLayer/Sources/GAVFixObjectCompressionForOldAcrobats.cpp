#include "GAVFixObjectCompressionForOldAcrobats.h"

#include "GADict.h"
#include "GAName.h"
#include "GAObject.h"
#include "GAObjectImp.h"
#include "GAObjectLayerConstants.h"
#include "GAStream.h"

namespace {

bool HasPlainType(const GADict& dict) {
    GAObject type;
    dict.Get(type, kGAKeyType);
    if (type.GetType() != kGAName) return false;
    const GAName name(type);
    return name.Equals(kGACatalogType) || name.Equals(kGAPagesType) || name.Equals(kGAPageType);
}

}  // namespace

GAVFixObjectCompressionForOldAcrobats::GAVFixObjectCompressionForOldAcrobats(int32_t mode) : fMode(mode) {}

GAVFixObjectCompressionForOldAcrobats::~GAVFixObjectCompressionForOldAcrobats() {}

bool GAVFixObjectCompressionForOldAcrobats::KeepsPlain(const GADict& dict) {
    return dict.Has(kGAKeyNums) || HasPlainType(dict);
}

void GAVFixObjectCompressionForOldAcrobats::VisitObject(const GAObject& object) {
    if (!object.IsIndirect() || object.GetType() == kGANull || !object.IsCompressed()) return;
    if (fMode == 0) {
        object.SetCompressed(false);
        return;
    }
    if (fMode != 1) return;
    switch (object.GetType()) {
        case kGADict: {
            const GADict dict(object);
            if (KeepsPlain(dict)) object.SetCompressed(false);
            break;
        }
        case kGAStream: {
            // Only an indirect Length has a flag of its own; a direct one
            // is written inside the stream's dictionary.
            GADict dict;
            GAStream(object).GetDict(dict);
            GAObject length;
            dict.Get(length, kGAKeyLength);
            if (length.IsIndirect()) length.SetCompressed(false);
            break;
        }
        default:
            break;
    }
}
