#pragma once
// The engine's hash dictionary: open addressing over a prime number of
// entries. Each entry counts the members of the chain whose home bucket it is
// (wherever they lie), so a probe stops after seeing that many members and a
// removal never needs tombstones or moves.
//
// Keys are hashed and compared through GDictTraits<K>; a key type of a later
// layer specialises it (or passes its own traits as the third parameter).
// Keys and values are relocated as plain bytes when the dictionary grows.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

#include "GAllocator.h"
#include "GBuffer.h"
#include "GException.h"

// The first capacity of the built-in prime series that is at least n; past
// the end of the series its last value is doubled until it is.
int32_t GDictNextSize(int32_t n);

// Hash and equality of dictionary keys: integers, enumerations and pointers
// hash to their unsigned value.
template <class K, class Enable = void>
struct GDictTraits {
    static_assert(std::is_integral<K>::value || std::is_enum<K>::value || std::is_pointer<K>::value,
                  "GDictTraits has no hash for this key type: specialise it");

    static size_t Hash(const K& key) {
        if constexpr (std::is_pointer<K>::value) {
            return static_cast<size_t>(reinterpret_cast<uintptr_t>(key));
        } else if constexpr (std::is_enum<K>::value) {
            using U = std::make_unsigned_t<std::underlying_type_t<K>>;
            return static_cast<size_t>(static_cast<U>(key));
        } else {
            using U = std::make_unsigned_t<K>;
            return static_cast<size_t>(static_cast<U>(key));
        }
    }
    static bool Equal(const K& a, const K& b) { return a == b; }
};

template <>
struct GDictTraits<GBuffer> {
    static size_t Hash(const GBuffer& key) { return key.Hash(); }
    static bool Equal(const GBuffer& a, const GBuffer& b) { return a == b; }
};

template <class K, class V, class Traits = GDictTraits<K>>
class GDict {
public:
    explicit GDict(int32_t n = 7) : fEntries(nullptr), fCapacity(0), fCount(0) {
        fCapacity = GDictNextSize(n);
        fEntries = NewEntries(fCapacity);
    }

    ~GDict() {
        RemoveAll();
        FreeEntries(fEntries, fCapacity);
    }

    // A copy holds equal pairs at the same capacity (values are copied, so
    // counted values are shared).
    GDict(const GDict& other) : fEntries(nullptr), fCapacity(other.fCapacity), fCount(0) {
        fEntries = NewEntries(fCapacity);
        try {
            CopyPairsFrom(other);
        } catch (...) {
            RemoveAll();
            FreeEntries(fEntries, fCapacity);
            throw;
        }
    }

    GDict& operator=(const GDict& other) {
        if (this != &other) {
            GDict copy(other);
            Swap(copy);
        }
        return *this;
    }

    void Swap(GDict& other) {
        Entry* entries = fEntries;
        fEntries = other.fEntries;
        other.fEntries = entries;
        const int32_t capacity = fCapacity;
        fCapacity = other.fCapacity;
        other.fCapacity = capacity;
        const int32_t count = fCount;
        fCount = other.fCount;
        other.fCount = count;
    }

    int32_t Count() const { return fCount; }
    int32_t Capacity() const { return fCapacity; }

    // Entry index of the key, or -1.
    int32_t Find(const K& key) const { return Locate(key, Traits::Hash(key)).found; }

    bool Contains(const K& key) const { return Find(key) >= 0; }

    // Copies the value of the key into `out`; false (out untouched) when absent.
    bool Get(const K& key, V& out) const {
        const int32_t i = Find(key);
        if (i < 0) return false;
        out = ValueAt(i);
        return true;
    }

    // The stored value of the key, or null; valid until the next insertion.
    V* Lookup(const K& key) {
        const int32_t i = Find(key);
        return i < 0 ? nullptr : &ValueAt(i);
    }
    const V* Lookup(const K& key) const {
        const int32_t i = Find(key);
        return i < 0 ? nullptr : &ValueAt(i);
    }

    // Replaces the value of a present key or adds the pair; returns the stored value.
    V& Set(const K& key, const V& value) {
        const size_t hash = Traits::Hash(key);
        const Probe probe = Locate(key, hash);
        if (probe.found >= 0) {
            ValueAt(probe.found) = value;
            return ValueAt(probe.found);
        }
        Entry& e = fEntries[probe.insertAt];
        new (static_cast<void*>(e.key)) K(key);
        try {
            new (static_cast<void*>(e.value)) V(value);
        } catch (...) {
            reinterpret_cast<K*>(e.key)->~K();
            throw;
        }
        fEntries[Home(hash, fCapacity)].flags += 1;
        e.flags |= kOccupied;
        ++fCount;
        int32_t index = probe.insertAt;
        if (static_cast<int64_t>(fCount) >= static_cast<int64_t>(fCapacity) * 3 / 4) index = Grow(index);
        return ValueAt(index);
    }

    // Removes the key and its value; false when absent. Other entries stay where they are.
    bool Remove(const K& key) {
        const size_t hash = Traits::Hash(key);
        const int32_t i = Locate(key, hash).found;
        if (i < 0) return false;
        Entry& e = fEntries[i];
        reinterpret_cast<V*>(e.value)->~V();
        reinterpret_cast<K*>(e.key)->~K();
        e.flags &= ~kOccupied;
        fEntries[Home(hash, fCapacity)].flags -= 1;
        --fCount;
        return true;
    }

    // Removes every key; the capacity stays.
    void RemoveAll() {
        for (int32_t i = 0; i < fCapacity; ++i) {
            Entry& e = fEntries[i];
            if (e.flags & kOccupied) {
                reinterpret_cast<V*>(e.value)->~V();
                reinterpret_cast<K*>(e.key)->~K();
            }
            e.flags = 0;
        }
        fCount = 0;
    }

    // Entries by index (0 to capacity - 1); key and value only of occupied ones.
    bool IsOccupied(int32_t index) const { return (fEntries[index].flags & kOccupied) != 0; }
    const K& KeyAt(int32_t index) const { return *reinterpret_cast<const K*>(fEntries[index].key); }
    V& ValueAt(int32_t index) { return *reinterpret_cast<V*>(fEntries[index].value); }
    const V& ValueAt(int32_t index) const { return *reinterpret_cast<const V*>(fEntries[index].value); }

    // Walks the occupied entries in index order:
    //   for (int32_t i = d.FirstEntry(); i >= 0; i = d.NextEntry(i)) ...
    int32_t FirstEntry() const { return NextEntry(-1); }
    int32_t NextEntry(int32_t index) const {
        for (int32_t i = index + 1; i < fCapacity; ++i) {
            if (fEntries[i].flags & kOccupied) return i;
        }
        return -1;
    }

    // Number of occupied entries whose home bucket is `index`.
    int32_t ChainCount(int32_t index) const { return static_cast<int32_t>(fEntries[index].flags & kChainMask); }

private:
    void CopyPairsFrom(const GDict& other) {
        for (int32_t i = 0; i < other.fCapacity; ++i)
            if (other.IsOccupied(i)) Set(other.KeyAt(i), other.ValueAt(i));
    }

    static constexpr uint32_t kOccupied = 0x80000000u;
    static constexpr uint32_t kChainMask = 0x7FFFFFFFu;

    struct Entry {
        alignas(K) unsigned char key[sizeof(K)];
        alignas(V) unsigned char value[sizeof(V)];
        uint32_t flags;
    };

    struct Probe {
        int32_t found;     // entry holding the key, or -1
        int32_t insertAt;  // where the key goes when absent
    };

    static int32_t Home(size_t hash, int32_t capacity) {
        return static_cast<int32_t>(hash % static_cast<size_t>(capacity));
    }

    static Entry* NewEntries(int32_t capacity) {
        static_assert(alignof(Entry) <= GAllocator::kGranularity, "GDict keys and values need at most the allocator's alignment");
        if (static_cast<uint64_t>(capacity) > SIZE_MAX / sizeof(Entry)) throw GMemoryException();
        const size_t bytes = static_cast<size_t>(capacity) * sizeof(Entry);
        Entry* entries = static_cast<Entry*>(GAllocator::Instance()->Allocate(bytes));
        std::memset(static_cast<void*>(entries), 0, bytes);
        return entries;
    }

    static void FreeEntries(Entry* entries, int32_t capacity) {
        GAllocator::Instance()->Free(entries, static_cast<size_t>(capacity) * sizeof(Entry));
    }

    int32_t HomeOf(int32_t index) const { return Home(Traits::Hash(KeyAt(index)), fCapacity); }

    int32_t Step(int32_t index) const { return index + 1 == fCapacity ? 0 : index + 1; }

    Probe Locate(const K& key, size_t hash) const {
        const int32_t h = Home(hash, fCapacity);
        const uint32_t chain = fEntries[h].flags & kChainMask;
        int32_t firstFree = -1;
        uint32_t seen = 0;
        if (fEntries[h].flags & kOccupied) {
            if (HomeOf(h) == h) {
                if (Traits::Equal(KeyAt(h), key)) return {h, -1};
                seen = 1;
            }
        } else {
            firstFree = h;
        }
        int32_t pos = h;
        while (seen < chain) {
            pos = Step(pos);
            if (fEntries[pos].flags & kOccupied) {
                if (HomeOf(pos) == h) {
                    if (Traits::Equal(KeyAt(pos), key)) return {pos, -1};
                    ++seen;
                }
            } else if (firstFree < 0) {
                firstFree = pos;
            }
        }
        if (firstFree < 0) {
            do {
                pos = Step(pos);
            } while (fEntries[pos].flags & kOccupied);
            firstFree = pos;
        }
        return {-1, firstFree};
    }

    // Re-inserts every key into the next prime at least twice the size. A key
    // known to be absent goes to the first free entry from its home on, which
    // is where the probe would put it. Returns the new index of entry `track`.
    int32_t Grow(int32_t track) {
        const int64_t doubled = static_cast<int64_t>(fCapacity) * 2;
        if (doubled > INT32_MAX) throw GMemoryException();
        const int32_t capacity = GDictNextSize(static_cast<int32_t>(doubled));
        Entry* entries = NewEntries(capacity);
        int32_t tracked = -1;
        for (int32_t i = 0; i < fCapacity; ++i) {
            Entry& old = fEntries[i];
            if (!(old.flags & kOccupied)) continue;
            const int32_t h = Home(Traits::Hash(KeyAt(i)), capacity);
            int32_t pos = h;
            while (entries[pos].flags & kOccupied) pos = pos + 1 == capacity ? 0 : pos + 1;
            std::memcpy(static_cast<void*>(entries[pos].key), static_cast<const void*>(old.key), sizeof(K));
            std::memcpy(static_cast<void*>(entries[pos].value), static_cast<const void*>(old.value), sizeof(V));
            entries[pos].flags |= kOccupied;
            entries[h].flags += 1;
            if (i == track) tracked = pos;
        }
        FreeEntries(fEntries, fCapacity);
        fEntries = entries;
        fCapacity = capacity;
        return tracked;
    }

    Entry* fEntries;
    int32_t fCapacity;
    int32_t fCount;
};
