#pragma once
// The engine's growable array. Storage comes from GAllocator and elements are
// relocated as plain bytes, so an element type must not depend on its own
// address (buffers, strings, pointers and plain records all qualify).
//
// A table keeps a list of its live iterators and corrects them whenever
// elements are inserted or removed, so that code may change a table while it
// walks it: a walk visits every element that was present when it started and
// is still present when its turn comes, exactly once.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

#include "GAllocator.h"
#include "GException.h"

template <class T>
class GTable {
public:
    class Iterator;

    GTable() : fData(nullptr), fCapacity(0), fCount(0), fIterators(nullptr) {}

    GTable(const GTable& other) : GTable() { AppendRange(other.fData, other.fCount); }

    GTable& operator=(const GTable& other) {
        if (this != &other) {
            RemoveAll();
            AppendRange(other.fData, other.fCount);
        }
        return *this;
    }

    ~GTable() {
        RemoveAll();
        FreeBlock(fData, fCapacity);
        fData = nullptr;
        fCapacity = 0;
        // Iterators may outlive the table: their owners can still step them
        // (the step fails) and destroy them without touching the table.
        for (Iterator* it = fIterators; it; it = it->fNext) {
            it->fIndex = -1;
            it->fState = Iterator::kDetached;
        }
        fIterators = nullptr;
    }

    int32_t Count() const { return fCount; }
    int32_t Capacity() const { return fCapacity; }
    bool IsEmpty() const { return fCount == 0; }

    T* Data() { return fData; }
    const T* Data() const { return fData; }

    T& operator[](int32_t index) { return fData[index]; }
    const T& operator[](int32_t index) const { return fData[index]; }

    // Grows the block to exactly n places when it holds fewer.
    void Reserve(int32_t n) {
        if (fCapacity < n) Reallocate(n);
    }

    // Inserts a copy of `value` before `index` (0 to count) and returns it.
    T& InsertAt(int32_t index, const T& value) {
        if (IsOwnElement(&value)) {
            // The value lives in this table and moves (or goes away) below.
            T copy(value);
            return InsertAt(index, copy);
        }
        if (fCount == fCapacity) Reallocate(fCapacity > 0 ? GrownCapacity(fCapacity, 2) : 2);
        T* slot = fData + index;
        if (index < fCount) {
            std::memmove(static_cast<void*>(slot + 1), static_cast<const void*>(slot),
                         static_cast<size_t>(fCount - index) * sizeof(T));
        }
        try {
            new (static_cast<void*>(slot)) T(value);
        } catch (...) {
            if (index < fCount) {
                std::memmove(static_cast<void*>(slot), static_cast<const void*>(slot + 1),
                             static_cast<size_t>(fCount - index) * sizeof(T));
            }
            throw;
        }
        ++fCount;
        FixInserted(index, 1);
        return *slot;
    }

    T& Append(const T& value) { return InsertAt(fCount, value); }

    // Appends n values. Without live iterators this is one bulk copy.
    void AppendRange(const T* values, int32_t n) {
        if (n <= 0) return;
        if (IsOwnElement(values)) {
            GTable copy;
            copy.AppendRange(values, n);
            AppendRange(copy.fData, n);
            return;
        }
        if (fIterators) {
            for (int32_t i = 0; i < n; ++i) InsertAt(fCount, values[i]);
            return;
        }
        if (fCapacity - fCount < n) {
            const int32_t doubled = GrownCapacity(fCapacity, 2);
            const int32_t needed = GrownCapacity(fCount, 1, n);
            Reallocate(doubled > needed ? doubled : needed);
        }
        int32_t done = 0;
        try {
            for (; done < n; ++done) new (static_cast<void*>(fData + fCount + done)) T(values[done]);
        } catch (...) {
            while (done > 0) fData[fCount + --done].~T();
            throw;
        }
        fCount += n;
    }

    // Removes the element at `index` (0 to count - 1).
    void RemoveAt(int32_t index) {
        T* slot = fData + index;
        slot->~T();
        if (index + 1 < fCount) {
            std::memmove(static_cast<void*>(slot), static_cast<const void*>(slot + 1),
                         static_cast<size_t>(fCount - index - 1) * sizeof(T));
        }
        --fCount;
        FixRemoved(index, 1);
    }

    // Destroys every element, last first; the block stays.
    void RemoveAll() {
        const int32_t n = fCount;
        while (fCount > 0) {
            --fCount;
            fData[fCount].~T();
        }
        FixRemoved(0, n);
    }

    // Makes the table hold exactly n elements; new ones are zero-filled.
    void SetCount(int32_t n) {
        if (n < 0) n = 0;
        Reserve(n);
        while (fCount > n) RemoveAt(fCount - 1);
        while (fCount < n) {
            T* slot = fData + fCount;
            std::memset(static_cast<void*>(slot), 0, sizeof(T));
            if constexpr (std::is_default_constructible<T>::value) new (static_cast<void*>(slot)) T();
            ++fCount;
            FixInserted(fCount - 1, 1);
        }
    }

    // Index of an element equal to `value`, or -1. The elements the live
    // iterators stand on are tried first: the common case is removing the
    // element being visited.
    int32_t Find(const T& value) const {
        for (const Iterator* it = fIterators; it; it = it->fNext) {
            const int32_t i = it->fIndex;
            if (it->fState != Iterator::kDetached && i >= 0 && i < fCount && fData[i] == value) return i;
        }
        for (int32_t i = 0; i < fCount; ++i) {
            if (fData[i] == value) return i;
        }
        return -1;
    }

    int32_t IndexOf(const T& value) const { return Find(value); }

    // Appends the value unless an equal element is present; true when appended.
    bool AddUnique(const T& value) {
        if (Find(value) >= 0) return false;
        Append(value);
        return true;
    }

    // Tables of owned pointers: deletes the object at `index` and removes its slot.
    // The slot goes first, so the object's destructor sees a consistent table.
    void DeleteAt(int32_t index) {
        static_assert(std::is_pointer<T>::value, "DeleteAt needs a table of pointers");
        T object = fData[index];
        RemoveAt(index);
        delete object;
    }

    // Tables of owned pointers: deletes every object, last first.
    void DeleteAll() {
        static_assert(std::is_pointer<T>::value, "DeleteAll needs a table of pointers");
        while (fCount > 0) DeleteAt(fCount - 1);
    }

    // Walks a table forwards (or backwards), surviving insertions and removals.
    // Step with Next(); the element is valid only while Next() last returned true.
    class Iterator {
    public:
        enum State : int32_t { kValid = 0, kDetached = 1, kRemoved = 2 };

        // The table lists its live iterators, and an iterator leaves the
        // list when it ends (or the table, going first, detaches it): g++
        // takes a local iterator that a table lists for an address left
        // behind.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif
        explicit Iterator(const GTable& table, bool reverse = false)
            : fTable(const_cast<GTable*>(&table)),
              fReverse(reverse),
              fIndex(reverse ? table.fCount : -1),
              fState(kValid),
              fNext(table.fIterators) {
            fTable->fIterators = this;
        }
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic pop
#endif

        ~Iterator() {
            if (fState == kDetached) return;
            Iterator** link = &fTable->fIterators;
            while (*link && *link != this) link = &(*link)->fNext;
            if (*link) *link = fNext;
        }

        Iterator(const Iterator&) = delete;
        Iterator& operator=(const Iterator&) = delete;

        // One step; false when the walk is over.
        bool Next() {
            if (fState == kDetached) return false;
            fIndex += fReverse ? -1 : 1;
            fState = kValid;
            if (fIndex >= 0 && fIndex < fTable->fCount) return true;
            fIndex = fReverse ? -1 : fTable->fCount;
            return false;
        }

        T& Current() const { return fTable->fData[fIndex]; }
        T& operator*() const { return Current(); }
        T* operator->() const { return &Current(); }

        int32_t Index() const { return fIndex; }
        int32_t GetState() const { return fState; }
        bool IsReverse() const { return fReverse; }

    private:
        friend class GTable;

        GTable* fTable;
        bool fReverse;
        int32_t fIndex;
        int32_t fState;
        Iterator* fNext;
    };

private:
    static void FreeBlock(T* block, int32_t capacity) {
        if (block) GAllocator::Instance()->Free(block, static_cast<size_t>(capacity) * sizeof(T));
    }

    // base * factor + extra, refused when the table would outgrow its 32-bit
    // count or the address space.
    static int32_t GrownCapacity(int32_t base, int32_t factor, int32_t extra = 0) {
        const int64_t n = static_cast<int64_t>(base) * factor + extra;
        if (n > INT32_MAX || static_cast<uint64_t>(n) > SIZE_MAX / sizeof(T)) throw GMemoryException();
        return static_cast<int32_t>(n);
    }

    void Reallocate(int32_t n) {
        static_assert(alignof(T) <= GAllocator::kGranularity, "GTable elements need at most the allocator's alignment");
        T* block = static_cast<T*>(GAllocator::Instance()->Allocate(static_cast<size_t>(n) * sizeof(T)));
        if (fCount > 0) {
            std::memcpy(static_cast<void*>(block), static_cast<const void*>(fData),
                        static_cast<size_t>(fCount) * sizeof(T));
        }
        FreeBlock(fData, fCapacity);
        fData = block;
        fCapacity = n;
    }

    bool IsOwnElement(const T* p) const {
        const char* c = reinterpret_cast<const char*>(p);
        const char* begin = reinterpret_cast<const char*>(fData);
        return fData && c >= begin && c < begin + static_cast<size_t>(fCount) * sizeof(T);
    }

    void FixInserted(int32_t index, int32_t n) {
        for (Iterator* it = fIterators; it; it = it->fNext) {
            if (it->fState == Iterator::kDetached) continue;
            if (it->fState == Iterator::kRemoved) {
                // Its next step must land behind the element that was removed,
                // not on the ones just put in its place.
                if (!it->fReverse && it->fIndex == index - 1) {
                    it->fIndex += n;
                    continue;
                }
                if (it->fReverse && it->fIndex == index) continue;
            }
            if (it->fIndex >= index) it->fIndex += n;
        }
    }

    void FixRemoved(int32_t index, int32_t n) {
        if (n <= 0) return;
        for (Iterator* it = fIterators; it; it = it->fNext) {
            if (it->fState == Iterator::kDetached) continue;
            if (it->fIndex > index + n - 1) {
                it->fIndex -= n;
            } else if (it->fIndex >= index) {
                it->fState = Iterator::kRemoved;
                it->fIndex = it->fReverse ? index : index - 1;
            }
        }
    }

    T* fData;
    int32_t fCapacity;
    int32_t fCount;
    Iterator* fIterators;
};
