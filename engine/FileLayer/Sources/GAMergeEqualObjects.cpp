#include "GAMergeEqualObjects.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "GADeepEquivalenceStrategy.h"
#include "GADoc.h"
#include "GADocImp.h"
#include "GAHashingStrategy.h"
#include "GANativeFactoryBase.h"
#include "GANativeOptiMergeStrategy.h"
#include "GAObject.h"
#include "GAObjectId.h"
#include "GAObjectImp.h"
#include "GASaveInfoTable.h"
#include "GDict.h"
#include "GProgressStep.h"
#include "GTable.h"

namespace {

// The caching hash of the merge: the same values as the engine's caching
// strategy, but an indirect object of the document is remembered by its id,
// not by a reference to it, so the cache keeps no object loaded.
class IdHashing : public GAHashingStrategy {
public:
    IdHashing(int32_t budget, const GAObjectImp* doc) : GAHashingStrategy(budget), fDoc(doc), fCache(7) {}

    int32_t Hash(const GAObject& object) override {
        if (!object.IsIndirect() || object.GetDoc().GetObjectImp() != fDoc) {
            // A direct object is reached from one place only; objects of
            // other documents are not named by the ids of this one.
            return object.GetObjectImp()->Hash(*this);
        }
        const Key key{object.GetObjectNumber() & GAObjectId::kNumberMask, object.GetGeneration(), GetDepthBudget()};
        if (const int32_t* cached = fCache.Lookup(key)) return *cached;
        const int32_t hash = object.GetObjectImp()->Hash(*this);
        fCache.Set(key, hash);
        return hash;
    }

private:
    struct Key {
        uint32_t number;
        uint16_t generation;
        int32_t budget;
    };
    struct KeyTraits {
        static size_t Hash(const Key& key) {
            return static_cast<size_t>((key.number << 3) ^ key.generation ^ (static_cast<uint32_t>(key.budget) << 29));
        }
        static bool Equal(const Key& a, const Key& b) {
            return a.number == b.number && a.generation == b.generation && a.budget == b.budget;
        }
    };

    const GAObjectImp* fDoc;
    GDict<Key, int32_t, KeyTraits> fCache;
};

// Ids of the candidates by hash: the first id seen, and once a second
// candidate arrived, the list of all that were not merged away.
class Candidates {
public:
    Candidates() : fFirst(7), fLists(7) {}
    ~Candidates() {
        for (int32_t i = fLists.FirstEntry(); i >= 0; i = fLists.NextEntry(i)) delete fLists.ValueAt(i);
    }
    Candidates(const Candidates&) = delete;
    Candidates& operator=(const Candidates&) = delete;

    bool First(uint32_t hash, GAObjectId& out) const { return fFirst.Get(hash, out); }
    void SetFirst(uint32_t hash, const GAObjectId& id) { fFirst.Set(hash, id); }
    GTable<GAObjectId>* List(uint32_t hash) const {
        GTable<GAObjectId>* list = nullptr;
        fLists.Get(hash, list);
        return list;
    }
    GTable<GAObjectId>* NewList(uint32_t hash) {
        GTable<GAObjectId>* list = new GTable<GAObjectId>();
        try {
            fLists.Set(hash, list);
        } catch (...) {
            delete list;
            throw;
        }
        return list;
    }

private:
    GDict<uint32_t, GAObjectId> fFirst;
    GDict<uint32_t, GTable<GAObjectId>*> fLists;  // owned
};

int32_t HashBudget(int32_t records) {
    if (records <= 0) return 2;
    return static_cast<int32_t>(std::floor(std::log10(static_cast<double>(records)))) + 2;
}

bool Equivalent(const GAObject& object, const GAObject& other) {
    GADeepEquivalenceStrategy equivalence;
    equivalence.SetCompareModes(true);
    return object.GetObjectImp()->IsEquivalent(other, equivalence);
}

}  // namespace

void MergeEqualObjects(GASaveInfoTable& table, GANativeFactoryBase& factory) {
    GASaveInfoTable::Records& records = table.GetRecords();
    const int32_t count = records.Count();
    GANativeOptiMergeStrategy* rule = GetOptiMergeStrategy();
    IdHashing hashing(HashBudget(count), factory.GetDocImp() ? factory.GetDocImp()->GetObjectImp() : nullptr);
    Candidates candidates;
    const double share = count > 0 ? 0.5 / count : 0.0;

    // Pinned records first, so that equal objects found later are merged
    // into them rather than kept beside them.
    for (int pass = 0; pass < 2; ++pass) {
        const bool pinnedPass = pass == 0;
        for (int32_t i = records.FirstEntry(); i >= 0; i = records.NextEntry(i)) {
            // Each pass covers every record, so the two passes fill the step.
            GProgressStep step(share);
            if (records.ValueAt(i).pinned != pinnedPass) continue;
            const GAObjectId id = records.KeyAt(i);
            const GAObject object(factory.GetObject(id));
            if (!rule || !rule->MayMerge(object)) continue;
            const bool mayGo = !pinnedPass;
            const uint32_t hash = static_cast<uint32_t>(hashing.Hash(object));

            GAObjectId first;
            if (!candidates.First(hash, first)) {
                candidates.SetFirst(hash, id);
                continue;
            }
            GTable<GAObjectId>* list = candidates.List(hash);
            const GASaveInfo* survivor = nullptr;
            if (!list) {
                if (mayGo && Equivalent(object, GAObject(factory.GetObject(first)))) {
                    survivor = table.Find(first);
                } else {
                    list = candidates.NewList(hash);
                    list->Append(first);
                    list->Append(id);
                    continue;
                }
            } else if (mayGo) {
                for (int32_t k = list->Count() - 1; k >= 0 && !survivor; --k) {
                    const GAObjectId other = (*list)[k];
                    if (Equivalent(object, GAObject(factory.GetObject(other)))) survivor = table.Find(other);
                }
            }
            if (survivor) {
                GASaveInfo& merged = records.ValueAt(i);
                merged.number = survivor->number;
                merged.generation = survivor->generation;
                merged.notWritten = true;
            } else {
                list->Append(id);
            }
        }
    }
}
