#pragma once
// The hashing strategy callers use. It remembers the hash of every top-level
// and indirect object it computes, keyed by the object and the depth budget
// at the time (a lower budget cuts containers off earlier, so the values
// differ), and computes each of them once per budget level. Objects inside
// a container that are not indirect are hashed afresh each time: they are
// reached from one place only.
//
// The cache keeps its objects alive and does not notice later edits, so a
// strategy serves one batch of work (one save, one report) and is then
// destroyed.
#include <cstddef>
#include <cstdint>

#include "GAHashingStrategy.h"
#include "GAObject.h"
#include "GDict.h"

class GACachingHashingStrategy : public GAHashingStrategy {
public:
    // `budget`: how many levels of containers are followed. Lookups pass
    // small budgets, reports 100.
    explicit GACachingHashingStrategy(int32_t budget);
    ~GACachingHashingStrategy() override;
    GACachingHashingStrategy(const GACachingHashingStrategy&) = delete;
    GACachingHashingStrategy& operator=(const GACachingHashingStrategy&) = delete;

    int32_t Hash(const GAObject& object) override;

private:
    struct Key {
        GAObject object;  // keeps the object alive while its hash is cached
        int32_t budget;
    };
    struct KeyTraits {
        static size_t Hash(const Key& key);
        static bool Equal(const Key& a, const Key& b);
    };

    GDict<Key, int32_t, KeyTraits> fCache;
    int32_t fInitialBudget;
};
