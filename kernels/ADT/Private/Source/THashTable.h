#pragma once
// Hash tables of the kernel: open addressing with linear probing, keys and
// values in two arrays, no tombstones. The capacity is a power of two, at
// least 8 and never below the capacity the table was made with; the table
// doubles before an insertion that finds it 7/8 full and halves when a
// removal leaves it below 1/4. `emptyKey` marks a free slot and is never a
// key: an operation given it throws TAccessException.
//
// The start slot of a key is its functor's hash masked with capacity - 1:
// pointers shifted right (by 2 in every table of the system), unsigned
// 32-bit keys folded byte by byte, identifier pairs interleaved bit by bit.
#include <cstdint>
#include <limits>

#include "TArray.h"
#include "TException.h"

namespace ADT {

template <class K>
struct THashFunctor;

template <class P>
struct THashFunctor<P*> {
    static uint32_t Hash(P* key, int32_t shift) {
        return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(key) >> shift);
    }
    static bool Equal(P* a, P* b) { return a == b; }
};

template <>
struct THashFunctor<uint32_t> {
    // The bytes least significant first, each as a signed 8-bit value:
    // h = byte XOR (h * 2) from h = 0.
    static uint32_t Hash(uint32_t key, int32_t) {
        uint32_t h = 0;
        for (int32_t i = 0; i < 4; ++i) {
            const int8_t byte = static_cast<int8_t>((key >> (8 * i)) & 0xff);
            h = static_cast<uint32_t>(static_cast<int32_t>(byte)) ^ (h * 2);
        }
        return h;
    }
    static bool Equal(uint32_t a, uint32_t b) { return a == b; }
};

// A pair of members that have identifying numbers (Identifier()); a null
// member equals only a null member.
template <class M>
struct TIdPair {
    const M* first = nullptr;
    const M* second = nullptr;
};

// The low 16 bits of two numbers interleaved, the first on the even bits.
uint32_t InterleaveLow16(uint32_t first, uint32_t second);

template <class M>
struct THashFunctor<TIdPair<M>> {
    static uint32_t Id(const M* member) { return member ? static_cast<uint32_t>(member->Identifier()) : 0; }
    static uint32_t Hash(const TIdPair<M>& key, int32_t) { return InterleaveLow16(Id(key.first), Id(key.second)); }
    static bool SameMember(const M* a, const M* b) {
        if (!a || !b) return a == b;
        return a->Identifier() == b->Identifier();
    }
    static bool Equal(const TIdPair<M>& a, const TIdPair<M>& b) {
        return SameMember(a.first, b.first) && SameMember(a.second, b.second);
    }
};

template <class K, class V, class F = THashFunctor<K>>
class THashTable {
public:
    static constexpr int32_t kMinimumCapacity = 8;
    static constexpr int32_t kLargestCapacity = 1 << 30;

    // Room for `expected` keys below the growth limit.
    THashTable(int32_t expected, const K& emptyKey, const V& emptyValue, int32_t shift = 2)
        : fEmptyKey(emptyKey), fEmptyValue(emptyValue), fShift(shift) {
        const int64_t wanted = expected < 0 ? 1 : int64_t(8) * expected / 7 + 1;
        fCapacity = CapacityFor(wanted);
        fMinimumCapacity = fCapacity;
        fKeys.Resize(fCapacity);
        fValues.Resize(fCapacity);
        for (int32_t i = 0; i < fCapacity; ++i) {
            fKeys[i] = fEmptyKey;
            fValues[i] = fEmptyValue;
        }
        Limits();
    }
    THashTable(const THashTable&) = delete;
    THashTable& operator=(const THashTable&) = delete;
    virtual ~THashTable() = default;

    // False, and nothing changed, when the key is present.
    bool Insert(const K& key, const V& value) {
        Check(key);
        int32_t slot = Probe(key);
        if (!IsFree(slot)) return false;
        Store(Room(key, slot), key, value);
        return true;
    }
    // True only when the key was new.
    bool Set(const K& key, const V& value) {
        Check(key);
        int32_t slot = Probe(key);
        if (!IsFree(slot)) {
            fValues[slot] = value;
            return false;
        }
        Store(Room(key, slot), key, value);
        return true;
    }
    // Stores only over a present key.
    bool Assign(const K& key, const V& value) {
        Check(key);
        const int32_t slot = Probe(key);
        if (IsFree(slot)) return false;
        fValues[slot] = value;
        return true;
    }
    bool Lookup(const K& key, V& out) const {
        Check(key);
        const int32_t slot = Probe(key);
        if (IsFree(slot)) return false;
        out = fValues[slot];
        return true;
    }
    V* Find(const K& key) {
        Check(key);
        const int32_t slot = Probe(key);
        return IsFree(slot) ? nullptr : &fValues[slot];
    }
    // As Set, answering the value's slot.
    V* Ref(const K& key, const V& value) {
        Check(key);
        int32_t slot = Probe(key);
        if (IsFree(slot)) {
            slot = Room(key, slot);
            Store(slot, key, value);
        } else {
            fValues[slot] = value;
        }
        return &fValues[slot];
    }
    bool Remove(const K& key) {
        Check(key);
        int32_t hole = Probe(key);
        if (IsFree(hole)) return false;
        fKeys[hole] = fEmptyKey;
        fValues[hole] = fEmptyValue;
        --fCount;
        if (fCount < fShrinkLimit) {
            Resize(fCapacity / 2);
            return true;
        }
        // Entries of the cluster behind the hole that the hole would cut
        // off from their start slot move into it.
        int32_t end = hole;
        for (int32_t j = Step(hole); !IsFree(j); j = Step(j)) end = j;
        int32_t current = end;
        while (current != hole) {
            const K movedKey = fKeys[current];
            const V movedValue = fValues[current];
            fKeys[current] = fEmptyKey;
            fValues[current] = fEmptyValue;
            const int32_t landed = Probe(movedKey);
            fKeys[landed] = movedKey;
            fValues[landed] = movedValue;
            if (landed == current) {
                current = (current - 1) & fMask;
            } else {
                hole = current;
                current = end;
            }
        }
        return true;
    }
    // The entry of the first occupied slot; false on an empty table.
    bool FirstEntry(K& key, V& value) const { return Scan(0, key, value); }
    // The entry of the next occupied slot after the key's (no wrap-around);
    // false at the end or when the key is absent.
    bool NextEntry(const K& key, K& nextKey, V& nextValue) const {
        Check(key);
        const int32_t slot = Probe(key);
        if (IsFree(slot)) return false;
        return Scan(slot + 1, nextKey, nextValue);
    }
    // A key of a slot chosen by the table's generator; false when empty.
    bool RandomKey(K& out) {
        if (fCount == 0) return false;
        fSeed = (fSeed * 1664525u + 1013904223u) & 0x7fffffffu;
        int32_t slot = static_cast<int32_t>(fSeed % static_cast<uint32_t>(fCapacity - 1));
        while (IsFree(slot)) slot = Step(slot);
        out = fKeys[slot];
        return true;
    }
    // A capacity of at least n, the minimum and count + 1; every entry is
    // placed again.
    void Resize(int32_t n) {
        int64_t wanted = n;
        if (wanted < fMinimumCapacity) wanted = fMinimumCapacity;
        if (wanted < int64_t(fCount) + 1) wanted = int64_t(fCount) + 1;
        const int32_t capacity = CapacityFor(wanted);
        TArray<K> keys(capacity);
        TArray<V> values(capacity);
        for (int32_t i = 0; i < capacity; ++i) {
            keys[i] = fEmptyKey;
            values[i] = fEmptyValue;
        }
        std::swap(keys, fKeys);
        std::swap(values, fValues);
        const int32_t old = fCapacity;
        fCapacity = capacity;
        Limits();
        for (int32_t i = 0; i < old; ++i) {
            if (F::Equal(keys[i], fEmptyKey)) continue;
            const int32_t slot = Probe(keys[i]);
            fKeys[slot] = keys[i];
            fValues[slot] = values[i];
        }
    }

    int32_t Count() const { return fCount; }
    int32_t Capacity() const { return fCapacity; }
    int32_t MinimumCapacity() const { return fMinimumCapacity; }
    int32_t GrowLimit() const { return fGrowLimit; }
    int32_t ShrinkLimit() const { return fShrinkLimit; }
    // The slot that holds the key, or the free slot where it would go.
    int32_t SlotOf(const K& key) const { return Probe(key); }
    int32_t HomeOf(const K& key) const { return static_cast<int32_t>(F::Hash(key, fShift) & uint32_t(fMask)); }

private:
    static int32_t CapacityFor(int64_t wanted) {
        int64_t capacity = kMinimumCapacity;
        while (capacity < wanted) {
            if (capacity >= kLargestCapacity) ADT_THROW_MEMORY();
            capacity *= 2;
        }
        return static_cast<int32_t>(capacity);
    }
    void Limits() {
        fMask = fCapacity - 1;
        fGrowLimit = fCapacity / 8 * 7 + (fCapacity % 8) * 7 / 8;
        fShrinkLimit = fCapacity > fMinimumCapacity ? fCapacity / 4 : 0;
    }
    void Check(const K& key) const {
        if (F::Equal(key, fEmptyKey)) ADT_THROW_ACCESS();
    }
    int32_t Step(int32_t slot) const { return (slot + 1) & fMask; }
    bool IsFree(int32_t slot) const { return F::Equal(fKeys[slot], fEmptyKey); }
    int32_t Probe(const K& key) const {
        int32_t slot = HomeOf(key);
        while (!IsFree(slot) && !F::Equal(fKeys[slot], key)) slot = Step(slot);
        return slot;
    }
    // The free slot for a new key, after growing the table when it is full.
    int32_t Room(const K& key, int32_t slot) {
        if (fCount < fGrowLimit) return slot;
        Resize(fCapacity * 2);
        return Probe(key);
    }
    void Store(int32_t slot, const K& key, const V& value) {
        fKeys[slot] = key;
        fValues[slot] = value;
        ++fCount;
    }
    bool Scan(int32_t from, K& key, V& value) const {
        for (int32_t slot = from; slot < fCapacity; ++slot) {
            if (IsFree(slot)) continue;
            key = fKeys[slot];
            value = fValues[slot];
            return true;
        }
        return false;
    }

    TArray<K> fKeys;
    TArray<V> fValues;
    uint32_t fWord1 = 1;
    uint32_t fSeed = 1;
    uint32_t fWord3 = 1;
    int32_t fMinimumCapacity = kMinimumCapacity;
    int32_t fCapacity = kMinimumCapacity;
    int32_t fCount = 0;
    int32_t fShrinkLimit = 0;
    int32_t fGrowLimit = 0;
    int32_t fMask = kMinimumCapacity - 1;
    K fEmptyKey;
    V fEmptyValue;
    int32_t fShift;
};

// A table with untyped pointer keys.
template <class V>
class TPtrHashDict : public THashTable<void*, V> {
public:
    TPtrHashDict(int32_t expected, const V& emptyValue, int32_t shift = 2)
        : THashTable<void*, V>(expected, nullptr, emptyValue, shift) {}
};

// A bounded cache of values by pointer: a full cache forgets a key chosen
// at random before it takes a new one.
template <class T>
class TItemCache {
public:
    TItemCache(int32_t capacity, const T& emptyValue)
        : fDictionary(capacity, emptyValue, 2), fCapacity(capacity) {}
    virtual ~TItemCache() = default;

    bool Get(void* key, T& out) const { return fDictionary.Lookup(key, out); }
    void Put(void* key, const T& value) {
        void* evicted = nullptr;
        if (fDictionary.Count() + 1 >= fCapacity && fDictionary.RandomKey(evicted)) fDictionary.Remove(evicted);
        fDictionary.Set(key, value);
    }
    int32_t Count() const { return fDictionary.Count(); }

private:
    TPtrHashDict<T> fDictionary;
    int32_t fCapacity;
};

}  // namespace ADT
