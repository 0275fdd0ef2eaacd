/*
 * Caches resources by the identity of their PDF object, where a reference count of one means that
 * the table alone holds the resource; the cleaning passes rest on that. Operations on the table
 * open a Busy scope, whose outermost instance first runs a purge that a signal has recorded.
 * Cleaning gathers keys during a walk, then moves the resources to a local table and lets them die
 * once the cache is consistent again. The closing signals drop form managers and metadata, while
 * ForgetDocument cleans the other caches.
 */
#include "GOObjectFactory.h"

#include <memory>

#include "GAArray.h"
#include "GACachingHashingStrategy.h"
#include "GADeepEquivalenceStrategy.h"
#include "GANumber.h"
#include "GName.h"
#include "GADocSignals.h"
#include "GOBookmark.h"
#include "GODPartNode.h"
#include "GAStream.h"
#include "GOFunction.h"
#include "GOFunctionCreator.h"
#include "GOFunctionType0.h"
#include "GOHalftone.h"
#include "GOInteractiveFormManager.h"
#include "GOSoftMaskDict.h"
#include "GOXMPMetadata.h"
#include "GODeviceCMYKSpace.h"
#include "GODeviceGraySpace.h"
#include "GODeviceRGBSpace.h"
#include "GAName.h"
#include "GAException.h"
#include "GOExtGStateResource.h"
#include "GODeviceCMYKSpace.h"
#include "GODeviceGraySpace.h"
#include "GODeviceRGBSpace.h"
#include "GAName.h"
#include "GOFontResource.h"
#include "GONativeObjectImpFactory.h"
#include "GOPropertiesResource.h"
#include "GOResource.h"
#include "GOXObjectResource.h"
#include "platform/PlatformSync.h"

namespace {

GOObjectFactory* gGOObjectFactoryInstance = nullptr;
GOObjectImpFactory* gGOObjectImpFactory = nullptr;
bool gGOObjectImpFactoryOwned = false;

// Compares the documents' implementation objects, so that two handles on one document match.
// Asking an object for its document can fail, hence the GAException guards around the calls.
bool GOFactoryBelongsTo(const GAObject& object, const GADoc& document) {
    return object.GetDoc().GetObjectImp() == document.GetObjectImp();
}

// A class's set holds its bases' kinds too (every resource's holds the
// resource kind), so "is a font" asks for the font kind alone.
bool GOFactoryIsFont(const GOResource* resource) {
    return resource->GetTypeSet().Intersects(GOTypeSet(GOFontResource::kKind));
}

// The kinds that ReleaseUnusedResources may drop: ExtGStates, property lists
// and XObjects of every kind (their sets hold the XObject resource kind).
const GOTypeSet& GOFactoryReleasableKinds() {
    static const GOTypeSet properties(GOPropertiesResource::kKind);
    static const GOTypeSet xobjects(GOXObjectResource::kKind);
    static const GOTypeSet kinds = GOTypeSet::Compose(GOExtGStateResource::kKind, {&properties, &xobjects});
    return kinds;
}

}  // namespace

GOObjectFactory::Busy::Busy(GOObjectFactory& factory) : fFactory(factory) {
    // A nested operation finds a depth of 1 or more and skips the purge, which could otherwise
    // drop entries that the outer operation is still walking.
    if (fFactory.fBusyDepth.load() == 0) fFactory.RunPendingPurge();
    ++fFactory.fBusyDepth;
}

// Runs on an exception too, so a throwing operation cannot leave the depth raised and block later
// purges.
GOObjectFactory::Busy::~Busy() { --fFactory.fBusyDepth; }

GOObjectFactory::GOObjectFactory()
    : fResources(7),
      fFormManagers(7),
      fXMP(7),
      fOwnerThread(ovplatform::CurrentThreadId()),
      fBusyDepth(0),
      fPurgePending(false) {
    GReceiver<GEmptyMessage>::Connect(kLowMemorySignal);
    GReceiver<GEmptyMessage>::Connect(kPurgeRequestSignal);
    GReceiver<GADocDidSaveMessage>::Connect(kGADocDidSave);
    GReceiver<GADoc>::Connect(kGADocDidReleaseFile);
    GReceiver<GADoc>::Connect(kGADocWillClose);
}

GOObjectFactory::~GOObjectFactory() {
    // No message may arrive from another thread while the caches go away.
    GReceiver<GEmptyMessage>::DisconnectAll();
    GReceiver<GADoc>::DisconnectAll();
    GReceiver<GADocDidSaveMessage>::DisconnectAll();
    try {
        RemoveUnheldResources(true);
    } catch (...) {
        // Whatever could not be examined goes with the tables below.
    }
    fFunctions.RemoveAll();
    fBookmarks.RemoveAll();
    fSoftMasks.RemoveAll();
    fHalftones.RemoveAll();
    fDParts.RemoveAll();
    // The table holds plain pointers, so the objects it owns are deleted by hand before the
    // entries go.
    for (int32_t i = fXMP.FirstEntry(); i >= 0; i = fXMP.NextEntry(i)) delete fXMP.ValueAt(i);
    fXMP.RemoveAll();
    for (int32_t i = 0; i < fRecency.Count(); ++i) fRecency[i]->Release();
    fRecency.RemoveAll();
}

GOObjectFactory* GOObjectFactory::GetInstance() { return gGOObjectFactoryInstance; }

void GOObjectFactory::SetInstance(GOObjectFactory* factory) {
    // Without this test the factory would be deleted and then installed again.
    if (factory == gGOObjectFactoryInstance) return;
    GOObjectFactory* previous = gGOObjectFactoryInstance;
    // Objects that die with the old factory must not find it any more.
    gGOObjectFactoryInstance = nullptr;
    delete previous;
    gGOObjectFactoryInstance = factory;
}

GOObjectImpFactory* GOObjectFactory::GetObjectImpFactory() {
    if (!gGOObjectImpFactory) {
        gGOObjectImpFactory = new GONativeObjectImpFactory();
        gGOObjectImpFactoryOwned = true;
    }
    return gGOObjectImpFactory;
}

void GOObjectFactory::SetObjectImpFactory(GOObjectImpFactory* factory, bool owned) {
    if (factory == gGOObjectImpFactory) {
        if (owned) gGOObjectImpFactoryOwned = true;
        return;
    }
    GOObjectImpFactory* previous = gGOObjectImpFactoryOwned ? gGOObjectImpFactory : nullptr;
    gGOObjectImpFactory = factory;
    gGOObjectImpFactoryOwned = owned;
    delete previous;
}

GOResource* GOObjectFactory::FindCachedResource(const GAObject& object) {
    Busy busy(*this);
    const GSharedObject<GOResource>* cached = fResources.Lookup(object);
    return cached ? cached->Get() : nullptr;
}

void GOObjectFactory::StoreResource(const GAObject& object, GOResource* resource) {
    // Held before the table can fail, so that a new resource does not leak.
    GSharedObject<GOResource> held(resource);
    fResources.Set(object, held);
}

void GOObjectFactory::RegisterResource(GOResource* resource) {
    if (!resource) return;
    Busy busy(*this);
    StoreResource(resource->GetObject(), resource);
}

void GOObjectFactory::RekeyResource(const GAObject& oldObject, const GAObject& newObject) {
    Busy busy(*this);
    const GSharedObject<GOResource>* cached = fResources.Lookup(oldObject);
    if (!cached) return;
    // A copy with its own reference: `cached` points into the table, which the next lines change.
    const GSharedObject<GOResource> resource = *cached;
    fResources.Set(newObject, resource);
    // When both handles name one object, removing the old key would drop the entry just set.
    if (!GOObjectIdentity::Equal(oldObject, newObject)) fResources.Remove(oldObject);
}

void GOObjectFactory::TouchFontResource(GOFontResource* font) {
    if (!font) return;
    Busy busy(*this);
    const int32_t index = fRecency.Find(font);
    if (index == 0) return;
    if (index > 0) {
        fRecency.RemoveAt(index);
        fRecency.InsertAt(0, font);
    } else {
        font->AddRef();
        try {
            fRecency.InsertAt(0, font);
        } catch (...) {
            font->Release();
            throw;
        }
    }
    // A call adds at most one font, so one release is enough: 50 entries and a new one make 51,
    // the entry at index 50 goes and 50 remain.
    if (fRecency.Count() > kMaxLoadedFonts) ReleaseRecencyEntry(fRecency.Count() - 1);
}

// Takes the entry out before the font is told, so a call back into the factory does not find it
// and release it twice. The last Release can delete the font.
void GOObjectFactory::ReleaseRecencyEntry(int32_t index) {
    GOFontResource* font = fRecency[index];
    fRecency.RemoveAt(index);
    // The list's reference keeps the font alive while it lets go of its data.
    try {
        font->ReleaseFontData();
    } catch (...) {
        font->Release();
        throw;
    }
    font->Release();
}

bool GOObjectFactory::IsInFontRecencyList(const GOResource* resource) const {
    if (!resource || !GOFactoryIsFont(resource)) return false;
    return fRecency.Find(static_cast<GOFontResource*>(const_cast<GOResource*>(resource))) >= 0;
}

void GOObjectFactory::RemoveFromFontRecencyList(GOResource* resource) {
    if (!resource || !GOFactoryIsFont(resource)) return;
    Busy busy(*this);
    const int32_t index = fRecency.Find(static_cast<GOFontResource*>(resource));
    if (index >= 0) ReleaseRecencyEntry(index);
}

// A count of 1 is the cache's own reference. Repeating matters when one resource holds another: if
// A holds B, the counts are 1 and 2; the first pass drops A, B falls to 1, the second drops B and
// the third finds nothing. Fonts in the recency list count at least 2 and stay.
void GOObjectFactory::RemoveUnheldResources(bool repeat) {
    for (;;) {
        GTable<GAObject> keys;
        for (int32_t i = fResources.FirstEntry(); i >= 0; i = fResources.NextEntry(i)) {
            if (fResources.ValueAt(i)->GetRefCount() == 1) keys.Append(fResources.KeyAt(i));
        }
        RemoveResources(keys);
        if (!repeat || keys.IsEmpty()) return;
    }
}

namespace {

// A device space over a new name of the scratch document, cached under it.
template <class Space>
Space* GOFactoryMakeSharedDevice(GOObjectFactory& factory, GSharedObject<Space>& member) {
    // Member and cache hold one reference each. With a count of 2 the space outlasts
    // ReleaseUnusedResources, and a purge too, which accepts 2 only for fonts in the recency list.
    if (!member) {
        const GAName name(GADoc::GetScratchDoc(), Space::FamilyName(), kGADirect);
        Space* space = new Space(name);
        member = space;
        factory.RegisterResource(space);
    }
    return member.Get();
}

}  // namespace

GOColorSpaceResource* GOObjectFactory::GetDeviceGraySpace() { return GOFactoryMakeSharedDevice(*this, fDeviceGray); }

GOColorSpaceResource* GOObjectFactory::GetDeviceRGBSpace() { return GOFactoryMakeSharedDevice(*this, fDeviceRGB); }

GOColorSpaceResource* GOObjectFactory::GetDeviceCMYKSpace() { return GOFactoryMakeSharedDevice(*this, fDeviceCMYK); }

// Each key must still be in the table, as the lookup is dereferenced unchecked. The local
// references keep Remove from destroying a resource in the middle of the change.
void GOObjectFactory::RemoveResources(const GTable<GAObject>& keys) {
    GTable<GSharedObject<GOResource>> doomed;
    for (int32_t i = 0; i < keys.Count(); ++i) {
        doomed.Append(*fResources.Lookup(keys[i]));
        fResources.Remove(keys[i]);
    }
    // The resources die here, with the table already consistent.
    doomed.RemoveAll();
}

void GOObjectFactory::ForgetDocument(const GADoc& document) {
    Busy busy(*this);
    // Backwards, so that a removal does not shift entries still to be visited; the bound is tested
    // again because letting go of one font may shorten the list further.
    for (int32_t i = fRecency.Count() - 1; i >= 0; --i) {
        if (i >= fRecency.Count()) continue;
        bool ofDocument = false;
        try {
            ofDocument = GOFactoryBelongsTo(fRecency[i]->GetObject(), document);
        } catch (GAException&) {
        }
        if (ofDocument) ReleaseRecencyEntry(i);
    }

    GTable<GAObject> keys;
    for (int32_t i = fResources.FirstEntry(); i >= 0; i = fResources.NextEntry(i)) {
        try {
            // Entries of the document leave even when held elsewhere; their holders keep them
            // alive, but the cache no longer finds them. For other documents a count of 1 is
            // required.
            if (fResources.ValueAt(i)->GetRefCount() == 1 || GOFactoryBelongsTo(fResources.KeyAt(i), document))
                keys.Append(fResources.KeyAt(i));
        } catch (GAException&) {
        }
    }
    RemoveResources(keys);

    fFontFiles.ForgetDocument(document);
    fCMaps.ForgetDocument(document);
    // The names of the device spaces belong to the scratch document, so the spaces go with it; the
    // next request makes new ones.
    if (document.GetObjectImp() && document.GetObjectImp() == GADoc::GetScratchDoc().GetObjectImp()) {
        fDeviceGray = nullptr;
        fDeviceRGB = nullptr;
        fDeviceCMYK = nullptr;
    }
    // The shared device spaces outlive every document; the selections the
    // document's visitors left on them must not meet the next document.
    GOColorSpaceResource* const shared[] = {fDeviceGray.Get(), fDeviceRGB.Get(), fDeviceCMYK.Get()};
    for (GOColorSpaceResource* space : shared)
        if (space) space->Clear();

    fFunctions.RemoveOfDocument(document, false);
    fBookmarks.RemoveOfDocument(document, false);
    fSoftMasks.RemoveOfDocument(document, false);
    fHalftones.RemoveOfDocument(document, false);
    fDParts.RemoveOfDocument(document, false);
}

void GOObjectFactory::ReleaseUnusedResources(const GADoc& document) {
    Busy busy(*this);
    const GOTypeSet& kinds = GOFactoryReleasableKinds();
    GTable<GAObject> keys;
    for (int32_t i = fResources.FirstEntry(); i >= 0; i = fResources.NextEntry(i)) {
        const GOResource* resource = fResources.ValueAt(i).Get();
        try {
            if (resource->GetRefCount() == 1 && resource->GetTypeSet().Intersects(kinds) &&
                GOFactoryBelongsTo(fResources.KeyAt(i), document))
                keys.Append(fResources.KeyAt(i));
        } catch (GAException&) {
        }
    }
    // One pass only: a resource held by one that dies here still counted 2 during the walk and
    // stays until a later call.
    RemoveResources(keys);

    fFunctions.RemoveOfDocument(document, true);
    fBookmarks.RemoveOfDocument(document, true);
    fSoftMasks.RemoveOfDocument(document, true);
    fHalftones.RemoveOfDocument(document, true);
}

namespace {

// What two equivalent objects must share, cheap to read: the type, the
// number of entries (of a stream: of its dictionary) and a stream's stored
// length. Objects that differ here are never compared deeply.
struct GOFactorySignature {
    int32_t type = 0;
    int32_t count = -1;
    int64_t length = -1;

    bool operator==(const GOFactorySignature& other) const {
        return type == other.type && count == other.count && length == other.length;
    }
};

// A dictionary of 4 entries gives count 4 and length -1; a stream whose dictionary has 5 entries
// and a Length of 120 gives 5 and 120.
GOFactorySignature GOFactorySignatureOf(const GAObject& object) {
    GOFactorySignature signature;
    signature.type = object.GetType();
    if (signature.type == kGAArray) {
        signature.count = GAArray(object).GetCount();
    } else if (signature.type == kGADict) {
        signature.count = GADict(object).GetCount();
    } else if (signature.type == kGAStream) {
        GADict dict;
        GAStream(object).GetDict(dict);
        signature.count = dict.GetCount();
        GAObject length;
        dict.Get(length, GName("Length"));
        if (length.IsValid() && length.GetType() == kGANumber) signature.length = GANumber(length).GetInt64();
    }
    return signature;
}

// How deep the hash that follows the signature looks into containers: deep
// enough to tell most unequal resources apart, shallow enough to be cheap.
constexpr int32_t kGOFactoryHashBudget = 3;

}  // namespace

// Tests each cached key of the target from cheap to costly: document, signature, shallow hash,
// deep comparison. Only the last one decides equality, so a hash collision cannot give a false
// match; the first match in table order wins.
GOResource* GOObjectFactory::FindEquivalentResource(GOResource* resource, const GADoc& target) {
    if (!resource) return nullptr;
    Busy busy(*this);
    // A GAException from any candidate ends the whole search with null, without trying the later
    // ones.
    try {
        const GAObject& object = resource->GetObject();
        if (GOFactoryBelongsTo(object, target)) return resource;
        const GOFactorySignature signature = GOFactorySignatureOf(object);
        GACachingHashingStrategy hashing(kGOFactoryHashBudget);
        bool hashed = false;
        int32_t hash = 0;
        for (int32_t i = fResources.FirstEntry(); i >= 0; i = fResources.NextEntry(i)) {
            const GAObject& key = fResources.KeyAt(i);
            if (!GOFactoryBelongsTo(key, target)) continue;
            if (!(GOFactorySignatureOf(key) == signature)) continue;
            if (!hashed) {
                hash = hashing.Hash(object);
                hashed = true;
            }
            if (hashing.Hash(key) != hash) continue;
            GADeepEquivalenceStrategy strategy;
            if (key.GetObjectImp()->IsEquivalent(object, strategy)) return fResources.ValueAt(i).Get();
        }
    } catch (GAException&) {
    }
    return nullptr;
}

void GOObjectFactory::PurgeScratchDocument() {
    // A request that arrives inside an operation, at depth 1 say, or on another thread only sets
    // the flag; the next outermost Busy picks it up.
    if (ovplatform::CurrentThreadId() != fOwnerThread || fBusyDepth.load() > 0) {
        fPurgePending.store(true);
        return;
    }
    // If a purge was recorded as well, this scope runs it first and clears the flag.
    Busy busy(*this);
    PurgeScratchNow();
}

void GOObjectFactory::RunPendingPurge() {
    // Reads and clears the flag in one atomic step, so a request made while the purge runs sets it
    // again and is kept for later.
    if (!fPurgePending.exchange(false)) return;
    // Raised by hand, so that factory operations started by dying resources count as nested.
    ++fBusyDepth;
    try {
        PurgeScratchNow();
    } catch (...) {
        // A purge that cannot finish leaves the rest cached.
    }
    --fBusyDepth;
}

void GOObjectFactory::PurgeScratchNow() {
    const GADoc scratch = GADoc::GetScratchDoc();
    if (!scratch.IsValid()) return;
    GTable<GAObject> keys;
    for (int32_t i = fResources.FirstEntry(); i >= 0; i = fResources.NextEntry(i)) {
        const GAObject& key = fResources.KeyAt(i);
        const GOResource* resource = fResources.ValueAt(i).Get();
        try {
            if (!GOFactoryBelongsTo(key, scratch)) continue;
            const int32_t count = resource->GetRefCount();
            // A loaded font that nobody uses counts 2, one for the cache and one for the recency
            // list; a 2 on any other resource means that something else holds it.
            if (count != 1 && !(count == 2 && IsInFontRecencyList(resource))) continue;
            // Held by the cache's key, the resource and the document's own
            // table: nobody else uses the object.
            if (key.GetObjectImp()->GetRefCount() != 3) continue;
            keys.Append(key);
        } catch (GAException&) {
        }
    }
    GTable<GSharedObject<GOResource>> doomed;
    for (int32_t i = 0; i < keys.Count(); ++i) {
        GOResource* resource = fResources.Lookup(keys[i])->Get();
        doomed.Append(resource);
        if (GOFactoryIsFont(resource)) {
            const int32_t index = fRecency.Find(static_cast<GOFontResource*>(resource));
            if (index >= 0) ReleaseRecencyEntry(index);
        }
        fResources.Remove(keys[i]);
    }
    doomed.RemoveAll();
    fFontFiles.PurgeDocument(scratch);
    fCMaps.PurgeDocument(scratch);
}

// Takes ownership even on failure: when the table cannot store the new object, it is deleted
// before the exception goes on, and the previous one is not deleted. Null removes the entry.
void GOObjectFactory::SetXMPMetadata(const GADoc& document, GOXMPMetadata* metadata) {
    GOXMPMetadata* previous = GetXMPMetadata(document);
    if (previous == metadata) return;
    try {
        if (metadata)
            fXMP.Set(document, metadata);
        else
            fXMP.Remove(document);
    } catch (...) {
        delete metadata;
        throw;
    }
    delete previous;
}

GOXMPMetadata* GOObjectFactory::GetXMPMetadata(const GADoc& document) const {
    GOXMPMetadata* const* found = fXMP.Lookup(document);
    return found ? *found : nullptr;
}

GOXMPMetadata* GOObjectFactory::GetXMPMetadata(const GADoc& document, bool createEmpty, bool load) {
    if (GOXMPMetadata* kept = GetXMPMetadata(document)) return kept;
    // Without `load`, `createEmpty` has no effect.
    if (!load) return nullptr;
    std::unique_ptr<GOXMPMetadata> loaded(new GOXMPMetadata());
    if (!loaded->Load(document)) {
        if (!createEmpty) return nullptr;
        loaded.reset(new GOXMPMetadata());
    }
    // Released first, because SetXMPMetadata deletes the object itself when it throws; a
    // unique_ptr still holding it would delete it twice.
    GOXMPMetadata* metadata = loaded.release();
    SetXMPMetadata(document, metadata);
    return metadata;
}

void GOObjectFactory::Receive(int32_t id, const GADoc& document) {
    if (id == kGADocWillClose) {
        fFormManagers.Remove(document);
    } else if (id == kGADocDidReleaseFile) {
        GOXMPMetadata* metadata = GetXMPMetadata(document);
        if (!metadata) return;
        // Out of the table before it dies, so no lookup can meet a deleted object.
        fXMP.Remove(document);
        delete metadata;
    }
}

// The native save's message carries no flag word: every save it reports is
// a plain one, after which the metadata reads the saved document again.
void GOObjectFactory::Receive(int32_t id, const GADocDidSaveMessage& message) {
    if (id != kGADocDidSave) return;
    GOXMPMetadata* metadata = GetXMPMetadata(message.GetDoc());
    if (metadata) metadata->Reload();
}

void GOObjectFactory::Receive(int32_t id, const GEmptyMessage&) {
    // Setting an atomic flag allocates nothing, which matters because the signal can come from
    // inside a failing allocation.
    if (id == kLowMemorySignal)
        fPurgePending.store(true);
    else if (id == kPurgeRequestSignal)
        PurgeScratchDocument();
}

GOFunction* GOObjectFactory::CreateFunction(const GAObject& object) {
    Busy busy(*this);
    return GOFunctionCreator::CreateFunction(object, &fFunctions);
}

GOFunctionType0* GOObjectFactory::CreateSampledFunction(const GADoc& doc, const GSampledFunction& function) {
    Busy busy(*this);
    // Holds the function until the cache has its own reference, which alone keeps the returned
    // pointer valid.
    GSharedObject<GOFunctionType0> made(new GOFunctionType0(doc, function));
    fFunctions.Insert(made->GetObject(), made.Get());
    return made.Get();
}

// The stream is written first and then read back through CreateFunction, which caches it; the
// answer is null if it cannot be read as a function.
GOFunction* GOObjectFactory::CreateIdentityFunction(const GADoc& doc, const GTable<GPair<double, double>>& ranges) {
    return CreateFunction(GOFunctionCreator::WriteIdentityFunction(doc, ranges));
}

// For d0 = 0, d1 = 1 and the pairs (0, 0.2) and (0, 1), input 0 gives 0 and 0, and input 1 gives
// 0.2 and 1.
GOFunction* GOObjectFactory::CreateTintRampFunction(const GADoc& doc, double d0, double d1,
                                                    const GTable<GPair<double, double>>& pairs) {
    return CreateFunction(GOFunctionCreator::WriteTintRampFunction(doc, d0, d1, pairs));
}

// With 1 input and 4 outputs, Domain is one [0 1] pair and Range four; the stream is written
// before CreateFunction opens the Busy scope.
GOFunction* GOObjectFactory::CreateCalculatorFunction(const GADoc& doc, int32_t inputs, int32_t outputs,
                                                      const GString& program) {
    return CreateFunction(GOFunctionCreator::WriteCalculatorFunction(doc, inputs, outputs, program));
}
