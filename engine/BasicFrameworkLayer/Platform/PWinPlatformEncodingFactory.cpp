/*
 * Makes code-page encodings on demand and keeps them until the factory is destroyed.
 * EncodingForCodePage owns the table; the default and Shift-JIS getters each cache one of its
 * entries in an atomic slot, so later calls skip the lock. Table and slots hold separate counted
 * references, and callers receive a pointer without a reference of their own.
 */
#include "PWinPlatformEncodingFactory.h"

#include "PWinPlatformEncoding.h"

namespace {

// The "ANSI code page" is the same on every machine, whatever the locale, so
// that results never depend on the environment.
constexpr int32_t kDefaultCodePage = 1252;
constexpr int32_t kShiftJISCodePage = 932;

}  // namespace

PWinPlatformEncodingFactory::PWinPlatformEncodingFactory()
    : fEncodings(7), fShiftJIS(nullptr), fDefaultCodePage(-1), fDefault(nullptr) {}

PWinPlatformEncodingFactory::~PWinPlatformEncodingFactory() {
    // Each slot gives back its own reference; the table's reference to the same encoding is
    // released in the loop below.
    if (PWinPlatformEncoding* e = fDefault.exchange(nullptr)) e->Release();
    if (PWinPlatformEncoding* e = fShiftJIS.exchange(nullptr)) e->Release();
    for (int32_t i = fEncodings.FirstEntry(); i >= 0; i = fEncodings.NextEntry(i)) fEncodings.ValueAt(i)->Release();
    fEncodings.RemoveAll();
}

GPlatformEncoding* PWinPlatformEncodingFactory::DefaultEncoding() {
    if (PWinPlatformEncoding* e = fDefault.load(std::memory_order_acquire)) return e;
    // Must come before the lock: EncodingForCodePage takes the same non-recursive mutex, and
    // calling it with fLock held would deadlock.
    PWinPlatformEncoding* e = EncodingForCodePage(kDefaultCodePage);
    std::lock_guard<std::mutex> lock(fLock);
    // Another thread may have filled the slot since the first check; testing again keeps AddRef to
    // one per slot.
    if (!fDefault.load(std::memory_order_relaxed)) {
        fDefaultCodePage = kDefaultCodePage;
        e->AddRef();
        fDefault.store(e, std::memory_order_release);
    }
    return fDefault.load(std::memory_order_relaxed);
}

GPlatformEncoding* PWinPlatformEncodingFactory::ShiftJISEncoding() {
    if (PWinPlatformEncoding* e = fShiftJIS.load(std::memory_order_acquire)) return e;
    PWinPlatformEncoding* e = EncodingForCodePage(kShiftJISCodePage);
    std::lock_guard<std::mutex> lock(fLock);
    if (!fShiftJIS.load(std::memory_order_relaxed)) {
        e->AddRef();
        fShiftJIS.store(e, std::memory_order_release);
    }
    return fShiftJIS.load(std::memory_order_relaxed);
}

PWinPlatformEncoding* PWinPlatformEncodingFactory::EncodingForCodePage(int32_t codePage) {
    std::lock_guard<std::mutex> lock(fLock);
    PWinPlatformEncoding* encoding = nullptr;
    if (fEncodings.Get(codePage, encoding)) return encoding;
    encoding = new PWinPlatformEncoding(codePage);
    encoding->AddRef();
    try {
        fEncodings.Set(codePage, encoding);
    } catch (...) {
        // Set did not store the pointer, so the reference taken for the table is returned here.
        encoding->Release();
        throw;
    }
    return encoding;
}
