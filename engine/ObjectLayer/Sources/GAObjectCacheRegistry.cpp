#include "GAObjectCacheRegistry.h"

#include "GADocDidSaveMessage.h"
#include "GADocSignals.h"
#include "GAObjectCache.h"
#include "GTable.h"

namespace {

GAObjectCacheRegistry* gRegistry = nullptr;

}  // namespace

GAObjectCacheRegistry* GetObjectCacheRegistry() { return gRegistry; }

void SetObjectCacheRegistry(GAObjectCacheRegistry* registry) {
    GAObjectCacheRegistry* old = gRegistry;
    gRegistry = registry;
    delete old;
}

GAObjectCacheRegistry::GAObjectCacheRegistry() : fSuspended(7), fCaches(7) {
    GReceiver<GADoc>::Connect(kGADocWillChangeFile);
    GReceiver<GADoc>::Connect(kGADocDidReleaseFile);
    GReceiver<GADocDidSaveMessage>::Connect(kGADocDidSave);
}

GAObjectCacheRegistry::~GAObjectCacheRegistry() {
    GReceiver<GADoc>::DisconnectAll();
    GReceiver<GADocDidSaveMessage>::DisconnectAll();
    for (int32_t i = fCaches.FirstEntry(); i >= 0; i = fCaches.NextEntry(i)) delete fCaches.ValueAt(i);
    fCaches.RemoveAll();
}

void GAObjectCacheRegistry::Register(GAObjectCache* cache) {
    CacheSet** slot = fCaches.Lookup(cache->GetDoc());
    if (slot) {
        (*slot)->Set(cache, 1);
        return;
    }
    CacheSet* set = new CacheSet(7);
    try {
        set->Set(cache, 1);
        fCaches.Set(cache->GetDoc(), set);
    } catch (...) {
        delete set;
        throw;
    }
}

void GAObjectCacheRegistry::Unregister(GAObjectCache* cache) {
    CacheSet** slot = fCaches.Lookup(cache->GetDoc());
    if (!slot) return;
    CacheSet* set = *slot;
    set->Remove(cache);
    if (set->Count() == 0) {
        fCaches.Remove(cache->GetDoc());
        delete set;
    }
}

int32_t GAObjectCacheRegistry::CacheCount(const GADoc& doc) const {
    CacheSet* const* slot = fCaches.Lookup(doc);
    return slot ? (*slot)->Count() : 0;
}

void GAObjectCacheRegistry::SetAllValid(const GADoc& doc, bool valid) {
    if (valid)
        fSuspended.Remove(doc);
    else
        fSuspended.Set(doc, 1);
    CacheSet** slot = fCaches.Lookup(doc);
    if (!slot) return;
    // The caches may register and unregister (and so change or delete the
    // set) from within their callbacks: walk a snapshot and call only those
    // still registered when their turn comes. A cache registered meanwhile
    // took its state from the suspended set already.
    GTable<GAObjectCache*> snapshot;
    for (int32_t i = (*slot)->FirstEntry(); i >= 0; i = (*slot)->NextEntry(i)) snapshot.Append((*slot)->KeyAt(i));
    for (int32_t i = 0; i < snapshot.Count(); ++i) {
        slot = fCaches.Lookup(doc);
        if (!slot) break;
        if ((*slot)->Contains(snapshot[i])) snapshot[i]->SetValid(valid);
    }
}

void GAObjectCacheRegistry::DropDocument(const GADoc& doc) {
    CacheSet* set = nullptr;
    if (fCaches.Get(doc, set)) {
        fCaches.Remove(doc);
        delete set;
    }
    fSuspended.Remove(doc);
}

void GAObjectCacheRegistry::Receive(int32_t id, const GADoc& doc) {
    if (id == kGADocWillChangeFile)
        SetAllValid(doc, false);
    else if (id == kGADocDidReleaseFile)
        DropDocument(doc);
}

void GAObjectCacheRegistry::Receive(int32_t id, const GADocDidSaveMessage& message) {
    if (id == kGADocDidSave) SetAllValid(message.GetDoc(), true);
}
