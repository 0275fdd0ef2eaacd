/*
 * Answers colour questions for a pattern paired with a base space by passing them on to the base.
 * The pattern and the base are looked up from the space's array through the object factory and
 * kept once found. The value methods and GetFinalSpace reach the base through UsableBase, under a
 * depth count shared by the thread, because a base may lead back to this space.
 */
#include "GOUncoloredTilingColorSpace.h"

#include "GAArray.h"
#include "GAObject.h"
#include "GOObjectFactory.h"
#include "GOTilingColorSpace.h"
#include "GOUniformColorSpace.h"
#include "GOVisitor.h"

namespace {

// Underlying spaces that lead back to their own space end here.
thread_local int32_t gUncoloredTilingDepth = 0;

// Counts nested calls across all objects of the class on this thread, and lowers the count on
// exceptions too. Callers test TooDeep before making a guard: with a limit of 32, the 32nd nested
// call still runs and the 33rd gives up.
class UncoloredTilingDepthGuard {
public:
    UncoloredTilingDepthGuard() { ++gUncoloredTilingDepth; }
    ~UncoloredTilingDepthGuard() { --gUncoloredTilingDepth; }
    UncoloredTilingDepthGuard(const UncoloredTilingDepthGuard&) = delete;
    UncoloredTilingDepthGuard& operator=(const UncoloredTilingDepthGuard&) = delete;
    static bool TooDeep() { return gUncoloredTilingDepth >= GOUniformColorSpace::kMaxResolveSteps; }
};

}  // namespace

const GOTypeSet& GOUncoloredTilingColorSpace::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOPatternResource::ClassTypeSet()});
    return set;
}

GOUncoloredTilingColorSpace::GOUncoloredTilingColorSpace(const GAObject& object) : GOPatternResource(object) {}

GOUncoloredTilingColorSpace::~GOUncoloredTilingColorSpace() {
    fPattern = nullptr;
    fBase = nullptr;
}

const GOTypeSet& GOUncoloredTilingColorSpace::GetTypeSet() const { return ClassTypeSet(); }

GOObject* GOUncoloredTilingColorSpace::Clone(GOCloneStrategy& strategy) const {
    // The base and pattern found so far are not carried over, so the clone looks them up in its
    // own array.
    GOUncoloredTilingColorSpace* clone =
        new GOUncoloredTilingColorSpace(*this, GOCloneColorSpaceObject(GetObject(), strategy));
    if (GOObjectFactory* factory = GOObjectFactory::GetInstance()) factory->RegisterResource(clone);
    return clone;
}

void GOUncoloredTilingColorSpace::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitColorSpaceResource(this); });
}

GOColorSpaceResource* GOUncoloredTilingColorSpace::GetBaseSpace() {
    if (!fBase) {
        GAObject base;
        GAArray(GetObject()).Get(base, 2);
        // Without a factory fBase stays empty, and the next call tries again.
        if (GOObjectFactory* factory = GOObjectFactory::GetInstance()) fBase = factory->CreateColorSpace(base, false);
    }
    return fBase.Get();
}

GOTilingColorSpace* GOUncoloredTilingColorSpace::GetPattern() {
    if (!fPattern) {
        GAObject pattern;
        GAArray(GetObject()).Get(pattern, 1);
        if (GOObjectFactory* factory = GOObjectFactory::GetInstance())
            fPattern = factory->CreateColorSpace(pattern, false);
    }
    GOColorSpaceResource* pattern = fPattern.Get();
    // Element 1 may turn out to be any kind of space, so its type is checked before the cast.
    return pattern && pattern->GetColorSpaceType() == kTilingPattern ? static_cast<GOTilingColorSpace*>(pattern)
                                                                      : nullptr;
}

// Rules out only a space that is its own base; longer loops are ended by the depth guard.
GOColorSpaceResource* GOUncoloredTilingColorSpace::UsableBase() {
    GOColorSpaceResource* base = GetBaseSpace();
    return base && base != this ? base : nullptr;
}

GOColorSpaceResource* GOUncoloredTilingColorSpace::GetFinalSpace() {
    if (UncoloredTilingDepthGuard::TooDeep()) return nullptr;
    UncoloredTilingDepthGuard guard;
    GOColorSpaceResource* base = UsableBase();
    return base ? base->GetFinalSpace() : nullptr;
}

void GOUncoloredTilingColorSpace::ClampValue(GOColorValue& value) {
    if (UncoloredTilingDepthGuard::TooDeep()) return;
    UncoloredTilingDepthGuard guard;
    if (GOColorSpaceResource* base = UsableBase()) base->ClampValue(value);
}

GOColorValue* GOUncoloredTilingColorSpace::ConvertValue(GOColorValue* value) {
    GOColorSpaceResource* base = nullptr;
    if (!UncoloredTilingDepthGuard::TooDeep()) {
        UncoloredTilingDepthGuard guard;
        // The value is owned here until the base takes it, so it is deleted if finding the base
        // throws. The base's ConvertValue is called outside the try, which avoids deleting the
        // value twice.
        try {
            base = UsableBase();
        } catch (...) {
            delete value;
            throw;
        }
        if (base) return base->ConvertValue(value);
    }
    delete value;
    return nullptr;
}

GOColorValue* GOUncoloredTilingColorSpace::CreateDefaultValue() {
    if (UncoloredTilingDepthGuard::TooDeep()) return nullptr;
    UncoloredTilingDepthGuard guard;
    GOColorSpaceResource* base = UsableBase();
    return base ? base->CreateDefaultValue() : nullptr;
}

bool GOUncoloredTilingColorSpace::IsEqual(GOColorSpaceResource* other) {
    if (!other) return false;
    if (other == this) return true;
    try {
        if (other->GetColorSpaceType() != kUncoloredTilingPattern) return false;
        // Compares content, so separate spaces over equivalent arrays are equal.
        return GAObject::IsDeeplyEquivalent(GetObject(), other->GetObject());
    } catch (const GException&) {
        return false;
    }
}
