/*
 * Wraps a halftone dictionary or stream and looks each answer up by its key when asked. FromObject
 * is the way in: it hands out the wrapper that the factory's cache holds for an object, and
 * GetComponent goes back through it for a nested halftone. The readers find their keys through
 * GetDict, so they need not know which of the two kinds of object they have.
 */
#include "GOHalftone.h"

#include "GADictIterator.h"
#include "GAException.h"
#include "GANumber.h"
#include "GAStream.h"
#include "GAString.h"
#include "GName.h"
#include "GOFunction.h"
#include "GOObjectFactory.h"
#include "GString.h"

GOHalftone::GOHalftone(const GAObject& object) : fObject(object) {}

GOHalftone::~GOHalftone() = default;

GOHalftone* GOHalftone::FromObject(const GAObject& object) {
    if (!object.IsValid() || (object.GetType() != kGADict && object.GetType() != kGAStream)) return nullptr;
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    if (!factory) return nullptr;
    GOCountedCache<GOHalftone>& cache = factory->GetHalftoneCache();
    if (GOHalftone* cached = cache.Lookup(object)) return cached;
    GOHalftone* made = new GOHalftone(object);
    // From here on a lookup of the same object finds this wrapper instead of making a second one.
    cache.Insert(object, made);
    return made;
}

GADict GOHalftone::GetDict() const {
    if (fObject.IsValid() && fObject.GetType() == kGAStream) {
        GADict dict;
        GAStream(fObject).GetDict(dict);
        return dict;
    }
    return GADict(fObject);
}

int32_t GOHalftone::GetHalftoneType() const {
    GANumber type;
    GetDict().GetNumber(type, GName("HalftoneType"));
    const double value = type.GetValue();
    // The range test is negated so that a NaN fails it too. It has to come before the cast,
    // because converting a double that does not fit int32_t is undefined.
    if (!(value >= -2147483648.0 && value <= 2147483647.0)) throw GAExWrongObjectType();
    return static_cast<int32_t>(value);
}

GString GOHalftone::GetHalftoneName() const {
    GString text;
    GAObject value;
    GetDict().Get(value, GName("HalftoneName"));
    if (value.IsValid() && value.GetType() == kGAString) GAString(value).GetText(text);
    return text;
}

GOFunction* GOHalftone::GetTransferFunction() const {
    GAObject value;
    GetDict().Get(value, GName("TransferFunction"));
    // A missing key and an explicit null both mean that there is no function.
    if (!value.IsValid() || value.GetType() == kGANull) return nullptr;
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    return factory ? factory->CreateFunction(value) : nullptr;
}

GOHalftone* GOHalftone::GetComponent(const GBuffer& colorant) const {
    GADict component;
    GetDict().GetDict(component, GName(colorant));
    return FromObject(component);
}

void GOHalftone::GetComponentNames(GTable<GBuffer>& out) const {
    out.RemoveAll();
    GADictIterator keys(GetDict());
    GName key("");
    while (keys.NextKey(key)) {
        const GBuffer& text = key.GetText();
        // Every other key passes whatever it holds, TransferFunction included, so a listed name is
        // no promise that GetComponent finds a dictionary under it.
        if (text == GBuffer("Type") || text == GBuffer("HalftoneType") || text == GBuffer("HalftoneName")) continue;
        out.Append(GBuffer(text.Data(), text.Length()));
    }
}
