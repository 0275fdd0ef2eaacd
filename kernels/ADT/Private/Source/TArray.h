#pragma once
// Arrays of the kernel: TArray holds a fixed capacity of elements, zeroed
// (value-initialised) when made; TDynArray uses the first `count` of them
// and grows by a fixed increment, or doubles when the increment is 0.
// Storage comes from the basic allocator; a size whose byte count or
// element count does not fit throws TMemoryException and leaves the array
// as it was. Element access is not bounds-checked.
#include <cstdint>
#include <limits>
#include <new>
#include <utility>

#include "TAllocator.h"
#include "TException.h"

namespace ADT {

template <class T>
class TArray {
public:
    explicit TArray(int32_t capacity = 0) { Allocate(capacity); }
    TArray(const TArray& other) {
        Allocate(other.fCapacity);
        for (int32_t i = 0; i < fCapacity; ++i) fItems[i] = other.fItems[i];
    }
    TArray& operator=(const TArray& other) {
        if (this != &other) {
            TArray copy(other);
            std::swap(fCapacity, copy.fCapacity);
            std::swap(fItems, copy.fItems);
        }
        return *this;
    }
    virtual ~TArray() { Release(fItems, fCapacity); }

    virtual void Clear() {
        Release(fItems, fCapacity);
        fItems = nullptr;
        fCapacity = 0;
    }
    virtual int32_t Size() const { return fCapacity; }

    // Keeps the first min(n, capacity) elements; n = 0 frees the storage.
    void Resize(int32_t n) {
        if (n < 0) ADT_THROW_MEMORY();
        T* items = Make(n);
        const int32_t kept = n < fCapacity ? n : fCapacity;
        for (int32_t i = 0; i < kept; ++i) items[i] = std::move(fItems[i]);
        Release(fItems, fCapacity);
        fItems = items;
        fCapacity = n;
    }

    T& operator[](int32_t index) { return fItems[index]; }
    const T& operator[](int32_t index) const { return fItems[index]; }
    T* Items() const { return fItems; }

protected:
    // `n` value-initialised elements, null for 0.
    static T* Make(int32_t n) {
        if (n < 0) ADT_THROW_MEMORY();
        if (n == 0) return nullptr;
        T* items = static_cast<T*>(AllocateItems(n, sizeof(T)));
        for (int32_t i = 0; i < n; ++i) new (items + i) T();
        return items;
    }
    static void Release(T* items, int32_t n) {
        if (!items) return;
        for (int32_t i = 0; i < n; ++i) items[i].~T();
        FreeItems(items, n, sizeof(T));
    }

    int32_t fCapacity = 0;
    T* fItems = nullptr;

private:
    void Allocate(int32_t capacity) {
        fItems = Make(capacity);
        fCapacity = capacity;
    }
};

template <class T>
class TDynArray : public TArray<T> {
public:
    explicit TDynArray(int32_t capacity = 0, int32_t increment = 0)
        : TArray<T>(capacity), fIncrement(increment < 0 ? 0 : increment) {}

    void Clear() override {
        TArray<T>::Clear();
        fCount = 0;
    }
    virtual int32_t Count() const { return fCount; }

    // The index of the new element.
    int32_t Append(const T& value) {
        if (fCount >= this->fCapacity) {
            int64_t grown;
            if (fCount == 0)
                grown = fIncrement ? fIncrement : 1;
            else
                grown = fIncrement ? int64_t(fCount) + fIncrement : int64_t(fCount) * 2;
            if (grown > std::numeric_limits<int32_t>::max()) ADT_THROW_MEMORY();
            // The value may live in the array: copy it before the storage moves.
            T copy(value);
            this->Resize(static_cast<int32_t>(grown));
            this->fItems[fCount] = std::move(copy);
            return fCount++;
        }
        this->fItems[fCount] = value;
        return fCount++;
    }
    // Appends unless an equal element is present; the element's index.
    int32_t AppendUnique(const T& value) {
        for (int32_t i = 0; i < fCount; ++i)
            if (this->fItems[i] == value) return i;
        return Append(value);
    }
    int32_t GetIncrement() const { return fIncrement; }
    // Uses only the first n elements (n from 0 to the count); the storage
    // stays for reuse.
    void Truncate(int32_t n) {
        if (n < 0 || n > fCount) ADT_THROW_ACCESS();
        fCount = n;
    }

private:
    int32_t fCount = 0;
    int32_t fIncrement;
};

}  // namespace ADT
