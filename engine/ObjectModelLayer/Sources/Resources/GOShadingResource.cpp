/*
 * Wraps one shading object as a resource and forwards colour, background and box requests to an
 * implementation chosen by ShadingType. CreateImp makes that choice for construction, cloning and
 * SetObject alike, so the implementation is made from the object the resource is given. The
 * forwarding methods go through Imp, which turns a missing implementation into an exception
 * carrying the id its caller passes.
 */
#include "GOShadingResource.h"

#include "GADict.h"
#include "GANumber.h"
#include "GAStream.h"
#include "GName.h"
#include "GOColorSpaceResource.h"
#include "GOContextScope.h"
#include "GOMessageIDs.h"
#include "GOObjectFactory.h"
#include "GOProcessingStrategy.h"
#include "GOShadingImpType1.h"
#include "GOShadingImpType2.h"
#include "GOShadingImpType3.h"
#include "GOShadingImpType4.h"
#include "GOShadingImpType5.h"
#include "GOShadingImpType6_7.h"
#include "GOSimpleException.h"
#include "GOUniformColorSpace.h"
#include "GOVisitor.h"
#include "GSharedObject.h"

const GOTypeSet& GOShadingResource::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOResource::ClassTypeSet()});
    return set;
}

GOShadingResource::GOShadingResource(const GAObject& object) : GOResource(object), fImp(CreateImp(object)) {}

// The base is built first with the cloned object, so GetObject() in the body is already the copy's
// own and the new implementation does not read from the source's object. Without a factory the
// copy is simply not registered.
GOShadingResource::GOShadingResource(const GOShadingResource& other, GOCloneStrategy& strategy)
    : GOResource(other, GOCloneColorSpaceObject(other.GetObject(), strategy)) {
    fImp.reset(CreateImp(GetObject()));
    if (GOObjectFactory* factory = GOObjectFactory::GetInstance()) factory->RegisterResource(this);
}

GOShadingResource::~GOShadingResource() = default;

const GOTypeSet& GOShadingResource::GetTypeSet() const { return ClassTypeSet(); }

GOObject* GOShadingResource::Clone(GOCloneStrategy& strategy) const { return new GOShadingResource(*this, strategy); }

// The caller owns the returned object; in this class it goes straight into a unique_ptr.
GOShadingImp* GOShadingResource::CreateImp(const GAObject& object) {
    // No object at all (a stand-in) has no type to read.
    if (!object.IsValid() || object.GetType() == kGANull) return nullptr;
    GADict dict;
    // Mesh shadings can be streams, whose entries sit in the stream's dictionary; other objects
    // are taken as the dictionary itself.
    if (object.IsValid() && object.GetType() == kGAStream)
        GAStream(object).GetDict(dict);
    else
        dict = GADict(object);
    GANumber type;
    dict.GetNumber(type, GName("ShadingType"));
    switch (type.GetLong()) {
        case 1: return new GOShadingImpType1(object);
        case 2: return new GOShadingImpType2(object);
        case 3: return new GOShadingImpType3(object);
        case 4: return new GOShadingImpType4(object);
        case 5: return new GOShadingImpType5(object);
        // One class serves both types and tells them apart from the object.
        case 6:
        case 7: return new GOShadingImpType6_7(object);
        default: return nullptr;
    }
}

// The visit comes before the colour space is looked up, because GetColorSpace throws on a resource
// without implementation. A visitor without a strategy gets no child walk.
void GOShadingResource::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitShadingResource(this); });
    GOProcessingStrategy* strategy = visitor.GetProcessingStrategy();
    // A failure to find the colour space is the caller's to report.
    if (strategy) strategy->ProcessChild(GetColorSpace(), visitor);
}

GOResource* GOShadingResource::CreateFromObject(const GAObject& object) const {
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    return factory ? factory->CreateShadingResource(object) : nullptr;
}

// If the base call throws, `made` is released and fImp is still the old one.
void GOShadingResource::SetObject(const GAObject& object) {
    // The new implementation is made first: a shading that cannot be read
    // leaves the resource as it was.
    std::unique_ptr<GOShadingImp> made(CreateImp(object));
    GOResource::SetObject(object);
    // This destroys the old implementation, so pointers taken earlier from GetImp() no longer
    // hold.
    fImp = std::move(made);
}

GOShadingImp& GOShadingResource::Imp(int32_t id) const {
    if (!fImp) throw GOSimpleException(id);
    return *fImp;
}

// Shares its exception id with the colour space, background and box requests.
int32_t GOShadingResource::GetShadingType() const {
    return Imp(kGOCouldNotGetShadingColorSpace).GetShadingType();
}

bool GOShadingResource::GetColorAtPoint(const GPointBase<double>& point, GOColorNValue& color, bool extend) {
    return Imp(kGOCouldNotGetShadingColor).GetColorAtPoint(point, color, extend);
}

GOColorSpaceResource* GOShadingResource::GetColorSpace() {
    return Imp(kGOCouldNotGetShadingColorSpace).GetColorSpace();
}

void GOShadingResource::SetColorSpace(GOColorSpaceResource* space) {
    // A null space and a missing implementation raise the same id, so callers cannot tell them
    // apart by it.
    if (!space) throw GOSimpleException(kGOCouldNotSetShadingColorSpace);
    Imp(kGOCouldNotSetShadingColorSpace).SetColorSpace(space);
}

const GTable<double>& GOShadingResource::GetBackground() {
    return Imp(kGOCouldNotGetShadingColorSpace).GetBackground();
}

GRectBase<double> GOShadingResource::GetBBox(GRectBase<double>& out) {
    return Imp(kGOCouldNotGetShadingColorSpace).GetBBox(out);
}
