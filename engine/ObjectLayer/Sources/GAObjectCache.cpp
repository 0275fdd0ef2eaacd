#include "GAObjectCache.h"

#include "GAObjectCacheRegistry.h"

GAObjectCache::GAObjectCache(const GADoc& doc) : fValid(1), fDoc(doc) {
    GAObjectCacheRegistry* registry = GetObjectCacheRegistry();
    if (!registry) return;
    fValid = registry->IsSuspended(fDoc) ? 0 : 1;
    registry->Register(this);
}

GAObjectCache::~GAObjectCache() {
    GAObjectCacheRegistry* registry = GetObjectCacheRegistry();
    if (registry) registry->Unregister(this);
}

void GAObjectCache::SetValid(bool valid) {
    const uint8_t flag = valid ? 1 : 0;
    if (flag == fValid) return;
    fValid = flag;
    OnValidityChanged();
}
