/*
 * Clears the compressed flag of selected objects as a visitor reaches them. The visitor passes
 * each object with its mode to a static function, which can also be called on its own to ask for
 * the result without changing anything. Mode 0 decides by the flag alone, while mode 1 also looks
 * at the object's type and contents.
 */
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
    // The type is checked before the name handle is built, so a dictionary whose entry is no name
    // simply does not match.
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

void GAVFixObjectCompressionForOldAcrobats::VisitObject(const GAObject& object) { Fix(object, fMode, true); }

bool GAVFixObjectCompressionForOldAcrobats::Fix(const GAObject& object, int32_t mode, bool apply) {
    // These tests come before the mode, so a direct, null or uncompressed object is left alone in
    // all modes.
    if (!object.IsIndirect() || object.GetType() == kGANull || !object.IsCompressed()) return false;
    if (mode == 0) {
        if (apply) object.SetCompressed(false);
        return true;
    }
    if (mode != 1) return false;
    switch (object.GetType()) {
        case kGADict: {
            const GADict dict(object);
            if (!KeepsPlain(dict)) return false;
            if (apply) object.SetCompressed(false);
            return true;
        }
        case kGAStream: {
            // Only an indirect Length has a flag of its own; a direct one
            // is written inside the stream's dictionary.
            GADict dict;
            // The stream's own flag stays set in this mode; only the flag of its length object is
            // cleared.
            GAStream(object).GetDict(dict);
            GAObject length;
            dict.Get(length, kGAKeyLength);
            if (!length.IsIndirect()) return false;
            if (apply) length.SetCompressed(false);
            return true;
        }
        default:
            return false;
    }
}
