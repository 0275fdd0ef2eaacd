#include "GACachingHashingStrategy.h"

size_t GACachingHashingStrategy::KeyTraits::Hash(const Key& key) {
    const uintptr_t identity = reinterpret_cast<uintptr_t>(key.object.GetObjectImp());
    return static_cast<size_t>(identity ^ (static_cast<uintptr_t>(static_cast<uint32_t>(key.budget)) * 2654435761u));
}

bool GACachingHashingStrategy::KeyTraits::Equal(const Key& a, const Key& b) {
    return a.budget == b.budget && a.object.IsSameObject(b.object);
}

GACachingHashingStrategy::GACachingHashingStrategy(int32_t budget)
    : GAHashingStrategy(budget), fCache(7), fInitialBudget(budget) {}

GACachingHashingStrategy::~GACachingHashingStrategy() {}

int32_t GACachingHashingStrategy::Hash(const GAObject& object) {
    const int32_t budget = GetDepthBudget();
    // Inside a container, a direct child is reached from there alone: caching
    // it would only fill the cache.
    if (budget != fInitialBudget && object.IsDirect()) return object.GetObjectImp()->Hash(*this);
    const Key key{object, budget};
    if (const int32_t* cached = fCache.Lookup(key)) return *cached;
    const int32_t hash = object.GetObjectImp()->Hash(*this);
    fCache.Set(key, hash);
    return hash;
}
