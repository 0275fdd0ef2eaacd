#pragma once
// A typed value: a handle of one pointer to a counted holder (GValueImp) that
// carries one value of a fixed type. Copying a handle shares the holder; the
// held value never changes, so a different value is a new holder given to the
// handle by assignment, and every other handle keeps the old value.
//
// Readers compare GetType with the code of the type they expect and read only
// on a match; there is no conversion between types. There is no empty handle.
//
// Counts change without interlocks: a holder and its handles belong to one
// thread at a time.
#include <cstdint>
#include <type_traits>

#include "GConcreteValueImp.h"
#include "GValueImp.h"

class GValue {
public:
    // A new holder with a copy of the value. When the allocation or the copy
    // throws, nothing is kept and no handle is made.
    template <class T, class = std::enable_if_t<GValueHasType<T>::value>>
    explicit GValue(const T& value) : fImp(new GConcreteValueImp<T>(value)) {
        fImp->AddRef();
    }

    GValue(const GValue& other) : fImp(other.fImp) { fImp->AddRef(); }

    // The new holder is counted before the old one is released, so assigning a
    // handle to itself (or to a handle on the same holder) keeps it alive.
    GValue& operator=(const GValue& other) {
        GValueImp* imp = other.fImp;
        imp->AddRef();
        fImp->Release();
        fImp = imp;
        return *this;
    }

    ~GValue() { fImp->Release(); }

    uint32_t GetType() const { return fImp->GetType(); }

    // Assigns the held value to out when it is a T; otherwise out keeps its value.
    // Where g++ sees which holder a handle has, it follows the copy of a T
    // out of a holder of another type, which the type code rules out, and
    // takes it for a read past that holder.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#endif
    template <class T>
    void GetValue(T& out) const {
        if (const GConcreteValueImp<T>* imp = As<T>()) imp->CopyTo(out);
    }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

    // The held value when it is a T, otherwise null. It lives as long as a
    // handle on this holder does.
    template <class T>
    const T* PeekValue() const {
        const GConcreteValueImp<T>* imp = As<T>();
        return imp ? &imp->GetValue() : nullptr;
    }

    // The holder, never null.
    const GValueImp* GetImp() const { return fImp; }

private:
    template <class T>
    const GConcreteValueImp<T>* As() const {
        static_assert(GValueHasType<T>::value, "this type has no value type code");
        if (fImp->GetType() != GConcreteValueImp<T>::kType) return nullptr;
        return static_cast<const GConcreteValueImp<T>*>(fImp);
    }

    GValueImp* fImp;
};
