#pragma once
// Polymorphic forward iterators held by value: a handle owns one iterator
// object (or none, the empty iterator), copies clone it. The iterator
// objects come from the single-threaded small-object allocator (plain heap
// objects in sanitizer builds, so that the sanitizers see each one).
#include <boost/function.hpp>

#include <cstdint>
#include <typeinfo>

#include "KvelDB.h"

#if !defined(OV_SANITIZED)
#include <loki/SmallObj.h>
#endif

namespace KvelObj {

#if defined(OV_SANITIZED)
class IteratorAllocation {
public:
    virtual ~IteratorAllocation() = default;
};
#else
class IteratorAllocation : public Loki::SmallObject<Loki::SingleThreaded, 4096, 256> {
public:
    IteratorAllocation() = default;
    // The allocator's base is not copied: a copy is a new small object.
    IteratorAllocation(const IteratorAllocation&) : Loki::SmallObject<Loki::SingleThreaded, 4096, 256>() {}
    IteratorAllocation& operator=(const IteratorAllocation&) = delete;
    virtual ~IteratorAllocation() = default;
};
#endif

template <class T>
class ForwardIteratorImpl : public IteratorAllocation {
public:
    // Iterators of different kinds never compare equal.
    explicit ForwardIteratorImpl(int32_t kind) : fKind(kind) {}
    ForwardIteratorImpl(const ForwardIteratorImpl&) = default;
    ForwardIteratorImpl& operator=(const ForwardIteratorImpl&) = delete;
    ~ForwardIteratorImpl() override = default;

    virtual ForwardIteratorImpl* Clone() const = 0;
    virtual T Get() const = 0;
    virtual void Next() = 0;
    // Called only with an iterator of the same kind.
    virtual bool Equals(const ForwardIteratorImpl& other) const = 0;

    int32_t Kind() const { return fKind; }

private:
    int32_t fKind;
};

template <class T>
class ForwardIterator {
public:
    ForwardIterator() = default;
    // Takes ownership.
    explicit ForwardIterator(ForwardIteratorImpl<T>* impl) : fImpl(impl) {}
    ForwardIterator(const ForwardIterator& o) : fImpl(o.fImpl != nullptr ? o.fImpl->Clone() : nullptr) {}
    ForwardIterator(ForwardIterator&& o) noexcept : fImpl(o.fImpl) { o.fImpl = nullptr; }
    ForwardIterator& operator=(ForwardIterator o) noexcept {
        std::swap(fImpl, o.fImpl);
        return *this;
    }
    ~ForwardIterator() { delete fImpl; }

    T operator*() const { return fImpl->Get(); }
    ForwardIterator& operator++() {
        fImpl->Next();
        return *this;
    }
    bool operator==(const ForwardIterator& o) const {
        if (fImpl == o.fImpl) return true;
        if (fImpl == nullptr || o.fImpl == nullptr || fImpl->Kind() != o.fImpl->Kind()) return false;
        return fImpl->Equals(*o.fImpl);
    }
    bool operator!=(const ForwardIterator& o) const { return !(*this == o); }
    bool IsEmpty() const { return fImpl == nullptr; }

private:
    ForwardIteratorImpl<T>* fImpl = nullptr;
};

// The children of a database list whose flag word has every required bit
// and whose flags under the skip mask equal the expected value, in order.
// The successor is read on arrival.
template <class T>
class SequenceIteratorImpl : public ForwardIteratorImpl<T> {
public:
    static constexpr int32_t kKind = 1;

    // At the first passing child, or at the end.
    SequenceIteratorImpl(const KvelDB::List* list, uint32_t required, uint32_t skipMask, uint32_t expected, bool atEnd)
        : ForwardIteratorImpl<T>(kKind), fList(list), fRequired(required), fSkipMask(skipMask), fExpected(expected) {
        if (!atEnd && list != nullptr) Settle(list->head);
    }

    ForwardIteratorImpl<T>* Clone() const override { return new SequenceIteratorImpl(*this); }
    T Get() const override { return static_cast<T>(fCurrent); }
    void Next() override { Settle(fNext); }
    bool Equals(const ForwardIteratorImpl<T>& other) const override {
        const auto& o = static_cast<const SequenceIteratorImpl&>(other);
        return fList == o.fList && fCurrent == o.fCurrent && fRequired == o.fRequired && fSkipMask == o.fSkipMask &&
               fExpected == o.fExpected;
    }

private:
    void Settle(KvelDB::Object* from) {
        while (from != nullptr &&
               ((from->flags & fRequired) != fRequired || (from->flags & fSkipMask) != fExpected))
            from = from->next;
        fCurrent = from;
        fNext = from != nullptr ? from->next : nullptr;
    }

    const KvelDB::List* fList;
    uint32_t fRequired;
    uint32_t fSkipMask;
    uint32_t fExpected;
    KvelDB::Object* fCurrent = nullptr;
    KvelDB::Object* fNext = nullptr;
};

// The elements of every content object of an outer range in turn, each
// content's own range given by the begin and end functions.
template <class T, class C>
class RecursiveIterator : public ForwardIteratorImpl<T> {
public:
    static constexpr int32_t kKind = 2;
    using Range = boost::function<ForwardIterator<T>(C)>;

    RecursiveIterator(const ForwardIterator<C>& outerCurrent, const ForwardIterator<C>& outerEnd, const Range& begin,
                      const Range& end)
        : ForwardIteratorImpl<T>(kKind), fOuter(outerCurrent), fOuterEnd(outerEnd), fBegin(begin), fEnd(end) {
        Settle();
    }

    ForwardIteratorImpl<T>* Clone() const override { return new RecursiveIterator(*this); }
    T Get() const override { return *fInner; }
    void Next() override {
        ++fInner;
        if (fInner != fInnerEnd) return;
        ++fOuter;
        Settle();
    }
    bool Equals(const ForwardIteratorImpl<T>& other) const override {
        const auto& o = static_cast<const RecursiveIterator&>(other);
        return fOuter == o.fOuter && fInner == o.fInner;
    }

private:
    // On the first element of the current content or a later one; at the
    // end both inner iterators are empty.
    void Settle() {
        for (; fOuter != fOuterEnd; ++fOuter) {
            fInner = fBegin(*fOuter);
            fInnerEnd = fEnd(*fOuter);
            if (fInner != fInnerEnd) return;
        }
        fInner = ForwardIterator<T>();
        fInnerEnd = ForwardIterator<T>();
    }

    ForwardIterator<C> fOuter;
    ForwardIterator<C> fOuterEnd;
    Range fBegin;
    Range fEnd;
    ForwardIterator<T> fInner;
    ForwardIterator<T> fInnerEnd;
};

}  // namespace KvelObj
