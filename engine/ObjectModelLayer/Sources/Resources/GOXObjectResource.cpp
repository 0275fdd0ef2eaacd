/*
 * Wraps a PDF XObject stream as a resource: it makes new empty streams, copies existing ones, and
 * gives access to their data. Objects coming in pass through GAStream, and lookups go through the
 * object factory, which is also told of resources created or cloned here. Without a factory,
 * creation and cloning still work, but lookups return null.
 */
#include "GOXObjectResource.h"

#include <memory>

#include "GADict.h"
#include "GADoc.h"
#include "GAFilter.h"
#include "GAName.h"
#include "GANumber.h"
#include "GBuffer.h"
#include "GName.h"
#include "GOCloneStrategy.h"
#include "GOContextScope.h"
#include "GODocument.h"
#include "GOFormResource.h"
#include "GOObjectFactory.h"
#include "GOVisitor.h"
#include "GTable.h"

const GOTypeSet& GOXObjectResource::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOResource::ClassTypeSet()});
    return set;
}

GOXObjectResource::GOXObjectResource(const GAObject& stream) : GOResource(stream) {}

GOXObjectResource::GOXObjectResource(GODocument& document) : GOXObjectResource(document.GetGADoc()) {}

// Registers the new resource itself, whereas the constructors taking a stream leave that to their
// caller.
GOXObjectResource::GOXObjectResource(const GADoc& document) : GOResource(NewEmptyStream(document)) {
    if (GOObjectFactory* factory = GOObjectFactory::GetInstance()) factory->RegisterResource(this);
}

GOXObjectResource::GOXObjectResource(const GOXObjectResource& other, const GAObject& stream)
    : GOResource(other, stream) {}

GOXObjectResource::~GOXObjectResource() = default;

// Runs while the base class is still being constructed, so it must not rely on any state of the
// resource.
GAObject GOXObjectResource::NewEmptyStream(const GADoc& document) {
    GADict dict(document, kGADirect);
    dict.Put(GName("Type"), GAName(document, GBuffer("XObject"), kGADirect));
    GTable<GAFilter> noFilters;
    // Streams are always indirect; 0 has the (empty) filter list written.
    return GAStream(document, dict, GBuffer(), noFilters, 0);
}

const GOTypeSet& GOXObjectResource::GetTypeSet() const { return ClassTypeSet(); }

// With a PDF strategy the stream is cloned into the target document; without one the clone stays
// over the same PDF object.
GOObject* GOXObjectResource::Clone(GOCloneStrategy& strategy) const {
    GAObject copy(GetObject());
    if (GACloneStrategy* pdf = strategy.GetPDFStrategy()) copy.Clone(*pdf, strategy.GetTargetDocument());
    GOXObjectResource* clone = new GOXObjectResource(*this, copy);
    if (GOObjectFactory* factory = GOObjectFactory::GetInstance()) factory->RegisterResource(clone);
    return clone;
}

void GOXObjectResource::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitXObjectResource(this); });
}

GOResource* GOXObjectResource::CreateFromObject(const GAObject& object) const { return FromStream(GAStream(object)); }

void GOXObjectResource::SetObject(const GAObject& object) { GOResource::SetObject(GAStream(object)); }

// Reads the dictionary's "Length" entry, so it counts encoded bytes, not what a filtered stream
// decodes to.
int32_t GOXObjectResource::GetLength() const {
    GADict dict;
    GetStream().GetDict(dict);
    GANumber length;
    dict.GetNumber(length, GName("Length"));
    return length.GetLong();
}

GInStream* GOXObjectResource::OpenData() const { return GetStream().GetInStream(true); }

GAStream GOXObjectResource::GetStream() const { return GAStream(GetObject()); }

// The kind check makes the static_cast valid; a resource of another kind gives null.
GOXObjectResource* GOXObjectResource::FromStream(const GAObject& object) {
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    GOResource* resource = factory ? factory->CreateXObjectResource(GAStream(object)) : nullptr;
    if (resource && resource->GetTypeSet().Intersects(GOTypeSet(kKind))) return static_cast<GOXObjectResource*>(resource);
    return nullptr;
}
