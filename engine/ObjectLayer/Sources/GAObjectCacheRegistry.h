#pragma once
// Knows every object cache of every document and tells them when their
// document is about to be written or closed (705: not valid), saved (706:
// valid again) or released (708: forgotten). One registry serves the
// process, from the object layer's start-up to its shut-down.
#include <cstdint>

#include "GADoc.h"
#include "GDict.h"
#include "GNonCopyable.h"
#include "GReceiver.h"

class GAObjectCache;
class GADocDidSaveMessage;

class GAObjectCacheRegistry : public GNonCopyable,
                              public GReceiver<GADoc>,
                              public GReceiver<GADocDidSaveMessage> {
public:
    typedef GDict<GAObjectCache*, uint8_t> CacheSet;

    GAObjectCacheRegistry();
    ~GAObjectCacheRegistry() override;

    void Register(GAObjectCache* cache);
    void Unregister(GAObjectCache* cache);
    // false: the document is suspended and every cache of it becomes not
    // valid; true: the reverse. Caches may register or unregister from
    // within their OnValidityChanged.
    void SetAllValid(const GADoc& doc, bool valid);

    bool IsSuspended(const GADoc& doc) const { return fSuspended.Contains(doc); }
    // The number of caches registered for the document.
    int32_t CacheCount(const GADoc& doc) const;

    void Receive(int32_t id, const GADoc& doc) override;
    void Receive(int32_t id, const GADocDidSaveMessage& message) override;

private:
    void DropDocument(const GADoc& doc);

    GDict<GADoc, uint8_t> fSuspended;
    GDict<GADoc, CacheSet*> fCaches;  // owned sets
};

// The process-wide registry, or null while the object layer is not started.
GAObjectCacheRegistry* GetObjectCacheRegistry();
// Installs a registry (deleting the previous one); null removes it.
void SetObjectCacheRegistry(GAObjectCacheRegistry* registry);
