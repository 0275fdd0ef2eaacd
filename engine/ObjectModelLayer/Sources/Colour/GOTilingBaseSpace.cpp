/*
 * Lets a pattern space with an underlying base answer colour questions through that base.
 * GetBaseSpace builds the base from array element 1 and caches it, and UsableBase admits it only
 * if it can be treated as a uniform space. The forwarding methods share a per-thread depth
 * counter, because a base may itself be such a space and lead back. When no usable base remains
 * they return null, zero or an unchanged value.
 */
#include "GOTilingBaseSpace.h"

#include "GAArray.h"
#include "GOObjectFactory.h"
#include "GOProcessingStrategy.h"
#include "GOVisitor.h"

namespace {

// Bases that lead back to their own space end here instead of forwarding
// for ever.
thread_local int32_t gTilingBaseDepth = 0;

// Each forwarded call holds one guard. If A has base B and B has base A, GetComponentCount
// alternates between them until the limit, where the innermost call returns 0 and every outer call
// passes that on.
class TilingBaseDepthGuard {
public:
    TilingBaseDepthGuard() { ++gTilingBaseDepth; }
    ~TilingBaseDepthGuard() { --gTilingBaseDepth; }
    TilingBaseDepthGuard(const TilingBaseDepthGuard&) = delete;
    TilingBaseDepthGuard& operator=(const TilingBaseDepthGuard&) = delete;
    static bool TooDeep() { return gTilingBaseDepth >= GOUniformColorSpace::kMaxResolveSteps; }
};

}  // namespace

const GOTypeSet& GOTilingBaseSpace::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOUniformColorSpace::ClassTypeSet()});
    return set;
}

GOTilingBaseSpace::GOTilingBaseSpace(const GAObject& object) : GOUniformColorSpace(object) {}

GOTilingBaseSpace::~GOTilingBaseSpace() { fBase = nullptr; }

const GOTypeSet& GOTilingBaseSpace::GetTypeSet() const { return ClassTypeSet(); }

GOObject* GOTilingBaseSpace::Clone(GOCloneStrategy& strategy) const {
    return Registered(new GOTilingBaseSpace(*this, strategy));
}

void GOTilingBaseSpace::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitColorSpaceResource(this); });
    GOProcessingStrategy* strategy = visitor.GetProcessingStrategy();
    if (!strategy) return;
    GuardedVisit(visitor, [&] {
        GOColorSpaceResource* base = GetBaseSpace();
        // A base that is the space itself is not processed again as its own child.
        if (base && base != this) strategy->ProcessChild(base, visitor);
    });
}

GOColorSpaceResource* GOTilingBaseSpace::GetBaseSpace() {
    // Only a base that was really made is kept; after a null result the next call reads the array
    // again.
    if (!fBase) {
        GAObject base;
        GetArray().Get(base, 1);
        if (GOObjectFactory* factory = GOObjectFactory::GetInstance()) fBase = factory->CreateColorSpace(base, false);
    }
    return fBase.Get();
}

GOUniformColorSpace* GOTilingBaseSpace::UsableBase() {
    GOColorSpaceResource* base = GetBaseSpace();
    // The uniform test is what permits the cast below, so it must stay ahead of it.
    if (!base || base == this || !base->IsUniform()) return nullptr;
    return static_cast<GOUniformColorSpace*>(base);
}

void GOTilingBaseSpace::ClampValue(GOColorValue& value) {
    if (TilingBaseDepthGuard::TooDeep()) return;
    TilingBaseDepthGuard guard;
    if (GOUniformColorSpace* base = UsableBase()) base->ClampValue(value);
}

GOColorValue* GOTilingBaseSpace::ConvertValue(GOColorValue* value) {
    GOUniformColorSpace* base = nullptr;
    if (!TilingBaseDepthGuard::TooDeep()) {
        TilingBaseDepthGuard guard;
        try {
            base = UsableBase();
        } catch (...) {
            // The value was handed over to this method, so it is freed even when looking up the
            // base throws.
            delete value;
            throw;
        }
        // Ownership passes on to the base here, which is why this call stands outside the try
        // block: the value must not be deleted twice.
        if (base) return base->ConvertValue(value);
    }
    delete value;
    return nullptr;
}

GOColorValue* GOTilingBaseSpace::CreateDefaultValue() {
    if (TilingBaseDepthGuard::TooDeep()) return nullptr;
    TilingBaseDepthGuard guard;
    GOUniformColorSpace* base = UsableBase();
    return base ? base->CreateDefaultValue() : nullptr;
}

int32_t GOTilingBaseSpace::GetComponentCount() {
    if (TilingBaseDepthGuard::TooDeep()) return 0;
    TilingBaseDepthGuard guard;
    GOUniformColorSpace* base = UsableBase();
    return base ? base->GetComponentCount() : 0;
}

int32_t GOTilingBaseSpace::GetRanges(GTable<GORange>& out) {
    // Emptied before the depth test, so a result of 0 comes with an empty table and not with old
    // entries.
    out.RemoveAll();
    if (TilingBaseDepthGuard::TooDeep()) return 0;
    TilingBaseDepthGuard guard;
    GOUniformColorSpace* base = UsableBase();
    return base ? base->GetRanges(out) : 0;
}
