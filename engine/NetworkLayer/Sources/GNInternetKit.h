#pragma once
// The program's side of the internet kit: one wrapper class per object kind
// (FTP, WebForm, WebUpload, HTMLMailer, IPInfo, HTTP, NetCode) that owns the
// kit's handle and receives its events. The kit's event id n arrives at
// FireEvent(n - 1, ...); a kind's subclass handles the events it needs and
// every other event answers 0.
#include <cstdint>
#include <string>

#include "GBuffer.h"
#include "GException.h"
#include "GNonCopyable.h"
#include "InternetKit.h"

template <typename Kind>
class GNKitObject : public GNonCopyable {
public:
    GNKitObject() : fHandle(Kind::Create(&GNKitObject::Dispatch, this)) {
        if (fHandle == nullptr) throw GMemoryException();
    }
    virtual ~GNKitObject() { Kind::Destroy(fHandle); }

    void* GetHandle() const { return fHandle; }

    int32_t SetInt(int32_t property, int32_t value) {
        return Kind::Set(fHandle, property, 0, reinterpret_cast<const void*>(static_cast<intptr_t>(value)), 0);
    }
    // A length of 0 takes the text up to its NUL.
    int32_t SetText(int32_t property, const char* text, int32_t length = 0) {
        return Kind::Set(fHandle, property, 0, text, length);
    }
    int32_t SetText(int32_t property, const GBuffer& text) { return SetText(property, text.CString(), text.Length()); }
    int32_t SetText(int32_t property, const std::string& text) {
        return SetText(property, text.c_str(), static_cast<int32_t>(text.size()));
    }
    int32_t GetInt(int32_t property) const {
        return static_cast<int32_t>(reinterpret_cast<intptr_t>(Kind::Get(fHandle, property, 0, nullptr)));
    }
    // Null for an empty text; valid until the property is set again.
    const char* GetText(int32_t property, int32_t* length = nullptr) const {
        int n = 0;
        const char* text = static_cast<const char*>(Kind::Get(fHandle, property, 0, &n));
        if (length != nullptr) *length = n;
        return text;
    }
    int32_t Do(int32_t method, int32_t count = 0, void* params[] = nullptr, int lengths[] = nullptr) {
        return Kind::Do(fHandle, method, count, params, lengths);
    }
    // One text argument.
    int32_t Do(int32_t method, const char* argument) {
        void* params[1] = {const_cast<char*>(argument)};
        int lengths[1] = {0};
        return Kind::Do(fHandle, method, 1, params, lengths);
    }

    virtual int FireEvent(int operation, int count, void* params[], int lengths[]) { return 0; }

private:
    static int Dispatch(void* owner, int eventId, int count, void* params[], int lengths[]) {
        return static_cast<GNKitObject*>(owner)->FireEvent(eventId - 1, count, params, lengths);
    }

    void* fHandle;
};

#define GN_KIT_KIND(X)                                                                                        \
    struct GNKitKind##X {                                                                                     \
        static void* Create(INETKIT_EVENTSINK sink, void* owner) { return X##_Create(sink, owner); }          \
        static int Destroy(void* h) { return X##_Destroy(h); }                                                \
        static int Set(void* h, int p, int i, const void* v, int n) { return X##_Set(h, p, i, v, n); }        \
        static void* Get(void* h, int p, int i, int* n) { return X##_Get(h, p, i, n); }                        \
        static int Do(void* h, int m, int c, void* a[], int n[]) { return X##_Do(h, m, c, a, n); }            \
    };                                                                                                        \
    using X = GNKitObject<GNKitKind##X>;

GN_KIT_KIND(FTP)
GN_KIT_KIND(WebForm)
GN_KIT_KIND(WebUpload)
GN_KIT_KIND(HTMLMailer)
GN_KIT_KIND(IPInfo)
GN_KIT_KIND(HTTP)
GN_KIT_KIND(NetCode)

#undef GN_KIT_KIND
