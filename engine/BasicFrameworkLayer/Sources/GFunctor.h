#pragma once
// A bound call: an object and one of its member functions, invoked later.
// Once marked done, invoking it does nothing. A call that throws is
// swallowed and yields 0.
#include <cstdint>
#include <cstring>

class GFunctor {
public:
    GFunctor() : fDone(false), fObject(nullptr), fMethod(), fInvoke(nullptr) {}

    template <class C>
    GFunctor(C* object, int32_t (C::*method)()) : fDone(false), fObject(object), fMethod(), fInvoke(&Invoke<C>) {
        static_assert(sizeof(method) <= sizeof(fMethod), "member function pointer too large");
        std::memcpy(fMethod, &method, sizeof(method));
    }

    int32_t operator()() const {
        if (fDone || !fInvoke) return 0;
        try {
            return fInvoke(fObject, fMethod);
        } catch (...) {
            return 0;
        }
    }

    bool IsDone() const { return fDone; }
    void SetDone(bool done) { fDone = done; }

private:
    // The member function pointer carries the this-adjustment of its class.
    template <class C>
    static int32_t Invoke(void* object, const unsigned char* bytes) {
        int32_t (C::*method)();
        std::memcpy(&method, bytes, sizeof(method));
        return (static_cast<C*>(object)->*method)();
    }

    bool fDone;
    void* fObject;
    alignas(void*) unsigned char fMethod[2 * sizeof(void*)];
    int32_t (*fInvoke)(void*, const unsigned char*);
};
