/*
 * Converts tints of special colour spaces into colours of their alternate space. ToAlternateColor
 * feeds the components to the tint transform and pairs the outputs with the alternate;
 * ToFinalColor resolves that result further, which may enter another special space. The alternate
 * and the transform are built lazily from array elements 2 and 3. The setters write the array and
 * then drop the cached object, so the next getter rebuilds it from what was stored.
 */
#include "GOSpecialColorSpace.h"

#include "GAArray.h"
#include "GACloneUtilities.h"
#include "GAException.h"
#include "GOColorSpec.h"
#include "GOFunction.h"
#include "GOMessageIDs.h"
#include "GOObjectFactory.h"
#include "GOSimpleException.h"

namespace {

// An alternate that leads back to its own space (directly or through other
// special spaces) would resolve for ever; such chains end here.
thread_local int32_t gSpecialResolveDepth = 0;

// Counts nested resolutions on the current thread across all special spaces. The destructor lowers
// the count on every way out, exceptions included, so a failed resolution does not use up depth
// for later ones.
class SpecialResolveGuard {
public:
    SpecialResolveGuard() { ++gSpecialResolveDepth; }
    ~SpecialResolveGuard() { --gSpecialResolveDepth; }
    SpecialResolveGuard(const SpecialResolveGuard&) = delete;
    SpecialResolveGuard& operator=(const SpecialResolveGuard&) = delete;
    static bool TooDeep() { return gSpecialResolveDepth >= GOUniformColorSpace::kMaxResolveSteps; }
};

}  // namespace

const GOTypeSet& GOSpecialColorSpace::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOUniformColorSpace::ClassTypeSet()});
    return set;
}

GOSpecialColorSpace::GOSpecialColorSpace(const GAObject& object) : GOUniformColorSpace(object) {}

GOSpecialColorSpace::GOSpecialColorSpace(const GOSpecialColorSpace& other, GOCloneStrategy& strategy)
    : GOUniformColorSpace(other, strategy) {}

GOSpecialColorSpace::~GOSpecialColorSpace() {
    fTintTransform = nullptr;
    fAlternate = nullptr;
}

const GOTypeSet& GOSpecialColorSpace::GetTypeSet() const { return ClassTypeSet(); }

GOColorSpaceResource* GOSpecialColorSpace::GetAlternateSpace() {
    // A null result is not remembered: each later call reads the element and asks the factory
    // again.
    if (!fAlternate) {
        try {
            GAObject element;
            GetArray().Get(element, 2);
            if (GOObjectFactory* factory = GOObjectFactory::GetInstance())
                fAlternate = factory->CreateColorSpace(element, false);
        } catch (const GException&) {
            throw GOSimpleException(kGOCouldNotGetAlternateSpace);
        }
    }
    return fAlternate.Get();
}

void GOSpecialColorSpace::SetAlternateSpace(GOColorSpaceResource* space) {
    try {
        const GAArray array = GetArray();
        GAObject object = space->GetObject();
        // The object is adopted into the array's document, following the array's inline state,
        // before it is stored there.
        GAAdoptObject(object, array.GetDoc(), array.IsInline());
        array.Put(2, object);
    } catch (const GException&) {
        throw GOSimpleException(kGOCouldNotSetAlternateSpace);
    }
    // Reached only after a successful write; on failure the old cached alternate stays.
    fAlternate = nullptr;
}

GOFunction* GOSpecialColorSpace::GetTintTransform() {
    if (!fTintTransform) {
        try {
            GAObject element;
            GetArray().Get(element, 3);
            if (GOObjectFactory* factory = GOObjectFactory::GetInstance())
                fTintTransform = factory->CreateFunction(element);
        } catch (const GAException&) {
            throw GOSimpleException(kGOCouldNotGetTintFunction);
        }
    }
    return fTintTransform.Get();
}

void GOSpecialColorSpace::SetTintTransform(GOFunction* function) {
    try {
        const GAArray array = GetArray();
        GAObject object = function->GetObject();
        GAAdoptObject(object, array.GetDoc(), array.IsInline());
        array.Put(3, object);
    } catch (const GAException&) {
        throw GOSimpleException(kGOCouldNotSetTintFunction);
    }
    // Dropped rather than set to the given function, so the next request is built from the adopted
    // object in the array.
    fTintTransform = nullptr;
}

GOColorSpec* GOSpecialColorSpace::ToAlternateColor(const GOColorValue& value) {
    // The value is checked first, so one of the wrong kind or count is refused before any element
    // is read.
    if (!IsTintValue(value)) return nullptr;
    GOFunction* transform = GetTintTransform();
    GOColorSpaceResource* alternate = GetAlternateSpace();
    if (!transform || !alternate) return nullptr;
    GTable<double> in;
    value.AppendComponents(in);
    GTable<double> out;
    transform->Evaluate(in, out);
    // The number of outputs comes from the transform: one tint may give four components for a CMYK
    // alternate. The caller owns the returned colour.
    return new GOColorSpec(alternate, new GOColorNValue(out));
}

GOColorSpec* GOSpecialColorSpace::GetAlternateColor(const GOColorValue& value) { return ToAlternateColor(value); }

GOColorSpec* GOSpecialColorSpace::ToFinalColor(const GOColorValue& value) {
    // Tested before the guard raises the count. At the limit the innermost call gives null, which
    // ends the recursion.
    if (SpecialResolveGuard::TooDeep()) return nullptr;
    SpecialResolveGuard guard;
    GOColorSpec* alternate = ToAlternateColor(value);
    if (!alternate) return nullptr;
    GOColorSpec* final = nullptr;
    try {
        // An alternate that is this very object is not resolved, since that would come straight
        // back here; the result is then null.
        if (alternate->GetColorSpace() != this) final = alternate->Resolve();
    } catch (...) {
        // The intermediate colour is owned here and must be freed before the exception travels on.
        delete alternate;
        throw;
    }
    delete alternate;
    return final;
}
