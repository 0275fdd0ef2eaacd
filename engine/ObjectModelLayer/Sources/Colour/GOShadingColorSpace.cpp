/*
 * Presents a shading pattern as a colour space by passing most questions to its shading.
 * GetShading builds that object from the pattern dictionary and caches it; RequireShading turns
 * its absence into the exception id chosen by the caller. The extended graphics state is cached in
 * the same way, while the matrix is read from the dictionary each time. Points are mapped through
 * the inverse matrix before the shading is asked for a colour.
 */
#include "GOShadingColorSpace.h"

#include "GADict.h"
#include "GAException.h"
#include "GName.h"
#include "GOColorValue.h"
#include "GOContextScope.h"
#include "GOExtGStateResource.h"
#include "GOMessageIDs.h"
#include "GOObjectFactory.h"
#include "GOProcessingStrategy.h"
#include "GOShadingResource.h"
#include "GOSimpleException.h"
#include "GOUniformColorSpace.h"
#include "GOVisitor.h"

const GOTypeSet& GOShadingColorSpace::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOPatternResource::ClassTypeSet()});
    return set;
}

GOShadingColorSpace::GOShadingColorSpace(const GAObject& object) : GOPatternResource(object) {}

GOShadingColorSpace::GOShadingColorSpace(const GOShadingColorSpace& other, GOCloneStrategy& strategy)
    : GOPatternResource(other, strategy) {}

GOShadingColorSpace::~GOShadingColorSpace() {
    fExtGState = nullptr;
    fShading = nullptr;
}

const GOTypeSet& GOShadingColorSpace::GetTypeSet() const { return ClassTypeSet(); }

GOObject* GOShadingColorSpace::Clone(GOCloneStrategy& strategy) const {
    GOShadingColorSpace* clone = new GOShadingColorSpace(*this, strategy);
    // The clone is registered only if a factory exists; it is returned in either case, with both
    // caches empty.
    if (GOObjectFactory* factory = GOObjectFactory::GetInstance()) factory->RegisterResource(clone);
    return clone;
}

void GOShadingColorSpace::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitColorSpaceResource(this); });
    GOProcessingStrategy* strategy = visitor.GetProcessingStrategy();
    if (!strategy) return;
    // The shading is walked in a guarded visit of its own, after the space itself. The local
    // shared reference holds it while the strategy works on it.
    GuardedVisit(visitor, [&] {
        GSharedObject<GOShadingResource> shading(GetShading());
        strategy->ProcessChild(shading.Get(), visitor);
    });
}

GOColorValue* GOShadingColorSpace::ConvertValue(GOColorValue* value) {
    // The value is consumed, so the caller must not use it after the call.
    delete value;
    return nullptr;
}

bool GOShadingColorSpace::IsEqual(GOColorSpaceResource* other) { return IsEquivalentPattern(other); }

GOShadingResource* GOShadingColorSpace::GetShading() {
    if (fShading) return fShading.Get();
    GAObject value;
    GetPatternDict().Get(value, GName("Shading"));
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    GOResource* made = factory ? factory->CreateShadingResource(value) : nullptr;
    // The factory returns a general resource, so its type set is checked before the cast. Anything
    // else is not cached, and the next call tries again.
    if (made && made->GetTypeSet().Intersects(GOShadingResource::ClassTypeSet()))
        fShading = static_cast<GOShadingResource*>(made);
    return fShading.Get();
}

// Callers pass the id that fits their own operation, so the same missing shading is reported
// differently when reading, setting or sampling.
GOShadingResource& GOShadingColorSpace::RequireShading(int32_t id) {
    GOShadingResource* shading = GetShading();
    if (!shading) throw GOSimpleException(id);
    return *shading;
}

GOColorSpaceResource* GOShadingColorSpace::GetBaseSpace() {
    return RequireShading(kGOCouldNotGetShadingColorSpace).GetColorSpace();
}

GOColorSpaceResource* GOShadingColorSpace::GetFinalSpace() { return GetBaseSpace()->GetFinalSpace(); }

void GOShadingColorSpace::GetBBox(GRectBase<double>& out) { RequireShading(kGOCouldNotGetShadingColorSpace).GetBBox(out); }

void GOShadingColorSpace::SetColorSpace(GOColorSpaceResource* space) {
    RequireShading(kGOCouldNotSetShadingColorSpace).SetColorSpace(space);
}

int32_t GOShadingColorSpace::GetShadingType() {
    return RequireShading(kGOCouldNotGetShadingColorSpace).GetShadingType();
}

bool GOShadingColorSpace::GetColorAtPoint(const GPointBase<double>& point, GOColorNValue& color, bool extend) {
    GMatrixBase<double> inverse;
    try {
        // The pattern matrix leads from pattern space to target space, so the point needs its
        // inverse. With a matrix that only scales by 2, the point (10, 20) is looked up in the
        // shading at (5, 10).
        GetMatrix(inverse);
        inverse.Invert();
    } catch (const GAException&) {
        throw GOSimpleException(kGOCouldNotGetShadingColor);
    }
    GPointBase<double> mapped(point);
    mapped.Transform(inverse);
    return RequireShading(kGOCouldNotGetShadingColor).GetColorAtPoint(mapped, color, extend);
}

GOExtGStateResource* GOShadingColorSpace::GetExtGState() {
    if (fExtGState) return fExtGState.Get();
    GAObject value;
    GetPatternDict().Get(value, GName("ExtGState"));
    // An entry that is missing or not a dictionary leaves the cache empty, so it is looked up
    // again on the next call.
    if (value.IsValid() && value.GetType() == kGADict) fExtGState = GOExtGStateResource::FromDict(value);
    return fExtGState.Get();
}

void GOShadingColorSpace::SetExtGState(GOExtGStateResource* state) {
    const GADict dict = GetPatternDict();
    if (state)
        dict.Put(GName("ExtGState"), state->GetObject());
    else
        dict.Remove(GName("ExtGState"));
    // The cache changes only after the dictionary was written, so an exception from the write
    // leaves the cached state as it was.
    fExtGState = state;
}

void GOShadingColorSpace::GetMatrix(GMatrixBase<double>& out) { ReadPatternMatrix(GetPatternDict(), out); }

void GOShadingColorSpace::SetMatrix(const GMatrixBase<double>& matrix) { WritePatternMatrix(GetPatternDict(), matrix); }
