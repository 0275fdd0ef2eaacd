// The resource creators of the object factory: any category from its object,
// XObjects by subtype, graphics states, shadings, property lists, soft masks
// and halftones.
#include "GADict.h"
#include "GAException.h"
#include "GAName.h"
#include "GAStream.h"
#include "GName.h"
#include "GOExtGStateResource.h"
#include "GOFontResource.h"
#include "GOFormResource.h"
#include "GOPSXObjectResource.h"
#include "GOHalftone.h"
#include "GOImageResource.h"
#include "GOMessageIDs.h"
#include "GOObjectFactory.h"
#include "GOPropertiesResource.h"
#include "GOShadingResource.h"
#include "GOSimpleException.h"
#include "GOSoftMaskDict.h"
#include "GOXObjectResource.h"

namespace {

// Validity is tested first, so GetType is asked only of an object that is there; an invalid object
// and a PDF null count as the same.
bool FactoryResIsNull(const GAObject& object) { return !object.IsValid() || object.GetType() == kGANull; }

// The name under `key`, or an empty buffer when there is none or it is no name.
GBuffer FactoryResName(const GADict& dict, const char* key) {
    GAObject value;
    dict.Get(value, GName(key));
    GBuffer text;
    if (!FactoryResIsNull(value) && value.GetType() == kGAName) GAName(value).GetString(text);
    return text;
}

}  // namespace

// Sorts an object by its PDF type first, then by the dictionary's Type, and last by telltale keys.
// The order decides mixed cases: a dictionary with Type Pattern and a Subtype is a colour space,
// but without the Type the Subtype makes it a font.
int32_t GOObjectFactory::GetResourceCategory(const GAObject& object) {
    if (!object.IsValid()) return kUndeterminedResource;
    switch (object.GetType()) {
        case kGAName:
        // Colour spaces are written as a name such as DeviceRGB or as an array such as one
        // starting with ICCBased; patterns share their category further down.
        case kGAArray:
            return kColorSpaceResource;
        case kGADict: {
            const GADict dict(object);
            const GBuffer type = FactoryResName(dict, "Type");
            if (type == GBuffer("Font")) return kFontResource;
            if (type == GBuffer("Pattern")) return kColorSpaceResource;
            if (type == GBuffer("ExtGState")) return kExtGStateResource;
            // Type is optional in many dictionaries, so from here on the presence of a key decides
            // and its value is not read.
            if (dict.Has(GName("Subtype"))) return kFontResource;
            if (dict.Has(GName("PatternType"))) return kColorSpaceResource;
            if (dict.Has(GName("ShadingType"))) return kShadingResource;
            // A property list has no required key, so it is what remains. Even an empty dictionary
            // lands here, which means a dictionary is never undetermined.
            return kPropertiesResource;
        }
        case kGAStream: {
            GADict dict;
            GAStream(object).GetDict(dict);
            // For streams either mark is enough: Type XObject without a Subtype still counts, and
            // CreateXObjectResource then makes the general resource. A stream with none of these
            // marks stays undetermined, and CreateResource throws for it.
            if (FactoryResName(dict, "Type") == GBuffer("XObject")) return kXObjectResource;
            if (dict.Has(GName("Subtype"))) return kXObjectResource;
            if (dict.Has(GName("ShadingType"))) return kShadingResource;
            return kUndeterminedResource;
        }
        default:
            return kUndeterminedResource;
    }
}

GOResource* GOObjectFactory::CreateResource(const GAObject& object) {
    if (!object.IsValid()) throw GOSimpleException(kGOUndeterminedResource);
    // A resource found in the cache is returned before the object is sorted, so later changes to
    // its Type or Subtype do not alter the class it was made with.
    if (GOResource* cached = FindCachedResource(object)) return cached;
    switch (GetResourceCategory(object)) {
        case kFontResource: return CreateFontResource(GADict(object));
        case kXObjectResource: return CreateXObjectResource(GAStream(object));
        case kColorSpaceResource: return CreateColorSpace(object, false);
        case kExtGStateResource: return CreateExtGStateResource(GADict(object));
        case kShadingResource: return CreateShadingResource(object);
        case kPropertiesResource: return CreatePropertiesResource(GADict(object));
        default: throw GOSimpleException(kGOUndeterminedResource);
    }
}

GOResource* GOObjectFactory::CreateXObjectResource(const GAStream& stream) {
    return CreateCachedResource(stream, [](const GAObject& o) -> GOResource* {
        GBuffer subtype, subtype2;
        // Both names are read inside one try. If Subtype2 fails after Subtype gave Image, the
        // handler still clears Subtype, and the object becomes a general XObject instead of an
        // exception reaching the caller.
        try {
            GADict dict;
            GAStream(o).GetDict(dict);
            subtype = FactoryResName(dict, "Subtype");
            subtype2 = FactoryResName(dict, "Subtype2");
        } catch (const GAException&) {
            subtype = GBuffer();
        }
        if (subtype == GBuffer("Image")) return new GOImageResource(o);
        if (subtype == GBuffer("PS")) return new GOPSXObjectResource(o);
        if (subtype == GBuffer("Form")) {
            // A form that carries PostScript code for PostScript output.
            if (subtype2 == GBuffer("PS")) return new GOPSXObjectResource(o);
            return new GOFormResource(o);
        }
        // Anything unknown, a missing or broken subtype included.
        return new GOXObjectResource(o);
    });
}

GOResource* GOObjectFactory::CreateExtGStateResource(const GADict& dict) {
    return CreateCachedResource(dict, [](const GAObject& o) -> GOResource* {
        return new GOExtGStateResource(o);
    });
}

GOResource* GOObjectFactory::CreateShadingResource(const GAObject& shading) {
    // A null shading yields no resource rather than an exception, so callers must test the result.
    if (FactoryResIsNull(shading)) return nullptr;
    return CreateCachedResource(shading, [](const GAObject& o) -> GOResource* { return new GOShadingResource(o); });
}

GOResource* GOObjectFactory::CreatePropertiesResource(const GADict& dict) {
    return CreateCachedResource(dict, [](const GAObject& o) -> GOResource* {
        return new GOPropertiesResource(o);
    });
}

GOSoftMaskDict* GOObjectFactory::GetSoftMaskDict(const GADict& dict) {
    if (GOSoftMaskDict* cached = fSoftMasks.Lookup(dict)) return cached;
    // `made` gives up its share on return, so the plain pointer handed back relies on the share
    // that the table keeps.
    GSharedObject<GOSoftMaskDict> made(new GOSoftMaskDict(dict));
    fSoftMasks.Insert(dict, made.Get());
    return made.Get();
}

GOHalftone* GOObjectFactory::GetHalftone(const GAObject& halftone, GSharedObject<GOHalftone>& out) {
    // Cleared before any test, so a caller never keeps a halftone from an earlier call when this
    // one returns null, for instance for a halftone given as a name.
    out = nullptr;
    if (!halftone.IsValid() || (halftone.GetType() != kGADict && halftone.GetType() != kGAStream)) return nullptr;
    GOHalftone* found = fHalftones.Lookup(halftone);
    if (!found) {
        GSharedObject<GOHalftone> made(new GOHalftone(halftone));
        fHalftones.Insert(halftone, made.Get());
        found = made.Get();
    }
    // `out` gives the caller a share of its own, whether the halftone was found or has just been
    // made.
    out = found;
    return found;
}
