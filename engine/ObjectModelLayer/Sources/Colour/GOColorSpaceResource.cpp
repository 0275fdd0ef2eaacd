/*
 * Supplies the answers a colour space gives when its family overrides nothing: values are neither
 * made nor converted, equality is identity, and the space is its own base and final space. The
 * type sets are built on first use and then handed out by reference. Objects reach a visitor or
 * the factory from here.
 */
#include "GOColorSpaceResource.h"

#include "GOColorValue.h"
#include "GOObjectFactory.h"
#include "GOVisitor.h"

const GOTypeSet& GOColorSpaceResource::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOResource::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOColorSpaceResource::GetColorSpaceTypeSet() {
    // Every colour-space class, the pattern resource among them, and the
    // cells of tiling patterns, whose colours are the patterns' own.
    static const GOTypeSet set = [] {
        GOTypeSet kinds(GOTypeSet::kAnyColorSpace);
        kinds |= GOTypeSet(73);
        kinds |= GOTypeSet(9);
        return kinds;
    }();
    return set;
}

const GOTypeSet& GOColorSpaceResource::GetTypeSet() const { return ClassTypeSet(); }

void GOColorSpaceResource::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitColorSpaceResource(this); });
}

void GOColorSpaceResource::ClampValue(GOColorValue&) {}

// Ownership passes in with the call, so the value is deleted although nothing is made from it;
// callers may go on only with the returned pointer.
GOColorValue* GOColorSpaceResource::ConvertValue(GOColorValue* value) {
    delete value;
    return nullptr;
}

GOColorValue* GOColorSpaceResource::CreateDefaultValue() { return nullptr; }

bool GOColorSpaceResource::IsEqual(GOColorSpaceResource* other) { return other == this; }

int32_t GOColorSpaceResource::GetColorSpaceType() { return kUnknownType; }

void GOColorSpaceResource::GetFamilyName(GBuffer& out) { out = GBuffer(); }

bool GOColorSpaceResource::IsUniform() { return false; }

// The answer is never null here, so a walk down the bases has to stop on the type or on an
// unchanged pointer.
GOColorSpaceResource* GOColorSpaceResource::GetBaseSpace() { return this; }

GOColorSpaceResource* GOColorSpaceResource::GetFinalSpace() { return this; }

GOColorSpec* GOColorSpaceResource::GetAlternateColor(const GOColorValue&) { return nullptr; }

GOResource* GOColorSpaceResource::CreateFromObject(const GAObject& object) const {
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    return factory ? factory->CreateColorSpace(object, false) : nullptr;
}
