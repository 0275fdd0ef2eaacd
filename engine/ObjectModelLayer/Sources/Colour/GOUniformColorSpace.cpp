/*
 * Supplies what the component-valued spaces share: cloning over a cloned PDF object, reading and
 * comparing the space's array, and resolving a colour to its final space. Resolution repeats
 * single steps down until a step changes nothing.
 */
#include "GOUniformColorSpace.h"

#include "GACloneStrategy.h"
#include "GADeepCloneStrategy.h"
#include "GAObject.h"
#include "GAName.h"
#include "GOMessageIDs.h"
#include "GOSimpleException.h"
#include "GOCloneStrategy.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GOObjectFactory.h"

const GOTypeSet& GOUniformColorSpace::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOColorSpaceResource::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOUniformColorSpace::GetTypeSet() const { return ClassTypeSet(); }

GAObject GOCloneColorSpaceObject(const GAObject& object, GOCloneStrategy& strategy) {
    GAObject clone(object);
    if (!strategy.GetTargetDocument().IsValid()) return clone;
    // The strategy's own PDF strategy comes first; a deep clone is used only when it has none.
    if (GACloneStrategy* pdf = strategy.GetPDFStrategy()) {
        clone.Clone(*pdf, strategy.GetTargetDocument());
    } else {
        GADeepCloneStrategy deep;
        clone.Clone(deep, strategy.GetTargetDocument());
    }
    return clone;
}

GOUniformColorSpace::GOUniformColorSpace(const GOUniformColorSpace& other, GOCloneStrategy& strategy)
    : GOColorSpaceResource(other, GOCloneColorSpaceObject(other.GetObject(), strategy)) {}

void GOUniformColorSpace::RegisterClone(GOColorSpaceResource* clone) {
    if (GOObjectFactory* factory = GOObjectFactory::GetInstance()) factory->RegisterResource(clone);
}

GAArray GOUniformColorSpace::GetArray() const { return GAArray(GetObject()); }

void GOUniformColorSpace::ReadFamilyName(GBuffer& out) const {
    // Cleared before reading and again on failure, so a caller that catches the exception finds no
    // partial name.
    out = GBuffer();
    try {
        GAName name;
        GetArray().GetName(name, 0);
        name.GetString(out);
    } catch (const GAException&) {
        out = GBuffer();
        throw GOSimpleException(kGOColorSpaceHasNoName);
    }
}

bool GOUniformColorSpace::IsEquivalentArray(GOColorSpaceResource* other, int32_t type) const {
    if (!other) return false;
    if (other == this) return true;
    try {
        if (other->GetColorSpaceType() != type) return false;
        return GAObject::IsDeeplyEquivalent(GetObject(), other->GetObject());
    } catch (const GException&) {
        return false;
    }
}

GOColorSpec* GOUniformColorSpace::ToBaseColor(const GOColorValue& value) {
    return new GOColorSpec(this, value.Clone());
}

// Holds one colour at a time and deletes it once the next is made. Reaching the end shows as a
// step that answers an equal colour, and that copy is returned. A step that answers null, or 32
// steps that each change the colour, lead to the final delete and null.
GOColorSpec* GOUniformColorSpace::ToFinalColor(const GOColorValue& value) {
    GOColorSpec* current = new GOColorSpec(this, value.Clone());
    for (int32_t step = 0; step < kMaxResolveSteps; ++step) {
        GOColorSpec* next = nullptr;
        try {
            next = current->Next();
        } catch (...) {
            // Next failed, so the colour it started from is still owned here.
            delete current;
            throw;
        }
        if (!next) break;
        if (*next == *current) {
            delete current;
            return next;
        }
        delete current;
        current = next;
    }
    delete current;
    return nullptr;
}
