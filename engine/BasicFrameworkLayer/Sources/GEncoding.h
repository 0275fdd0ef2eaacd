#pragma once
// Character encodings. Every GString carries one: it knows how to turn its
// bytes into Unicode, how to receive text from any other encoding, how its
// character codes relate to PostScript glyph names, and what it is called.
//
// Unicode (UTF-16 in machine order) is the pivot of every conversion; glyph
// names are the second route when a character has no Unicode counterpart.
// Encodings are shared, immutable once built and counted with interlocked
// operations, so they may be used from any thread.
#include <atomic>
#include <cstdint>
#include <mutex>

#include "GBuffer.h"
#include "GCharCode.h"
#include "GRefCount.h"

class GCustomEncoding;

// Conversion status: a small bit set. Only exactly kEncodingExact means that
// nothing was lost; two-step conversions OR the statuses of their steps, so
// 3 (exact, then substituted) is lossy as well.
constexpr int32_t kEncodingExact = 1;        // every character converted exactly
constexpr int32_t kEncodingSubstituted = 2;  // at least one character replaced
constexpr int32_t kEncodingMalformed = 4;    // input not decodable; conversion stopped

// What a character without counterpart becomes: the byte 0x40 in 8-bit output
// and the unit U+0040 in Unicode output.
constexpr uint8_t kEncodingReplacementByte = 0x40;
constexpr char16_t kEncodingReplacementUnit = u'\x0040';

class GEncoding : public GThreadSafeRefCount {
public:
    GEncoding() {}
    GEncoding(const GEncoding&) = delete;
    GEncoding& operator=(const GEncoding&) = delete;
    ~GEncoding() override;

    // Every conversion empties `out` before writing to it (except that the
    // through-Unicode defaults leave it untouched when their first step
    // reports kEncodingMalformed) and returns a status.

    // Called on the target: `source` holds text in `sourceEncoding`.
    virtual int32_t ConvertFrom(const GBuffer& source, const GEncoding* sourceEncoding, GBuffer& out) const = 0;

    // Called on the source; `target` is the receiving encoding. The defaults
    // go through Unicode: this encoding's ToUnicode, then the Unicode
    // encoding's operation of the same name.
    virtual int32_t ToPDFDoc(const GBuffer& source, const GEncoding* target, GBuffer& out) const;
    // The target writes the bytes with its own FromUnicode.
    virtual int32_t ToTableEncoding(const GBuffer& source, const GCustomEncoding* target, GBuffer& out) const;
    virtual int32_t ToWinAnsi(const GBuffer& source, const GEncoding* target, GBuffer& out) const;
    virtual int32_t ToASCII(const GBuffer& source, const GEncoding* target, GBuffer& out) const;
    virtual int32_t ToMacRoman(const GBuffer& source, const GEncoding* target, GBuffer& out) const;
    // UTF-16 in machine order; `unicode` is not consulted and may be null.
    virtual int32_t ToUnicode(const GBuffer& source, const GEncoding* unicode, GBuffer& out) const = 0;

    // True (and `name` set) when the code has a glyph name; otherwise false
    // and `name` empty.
    virtual bool GlyphNameOf(const GCharCode& code, GBuffer& name) const = 0;
    // The code of the glyph name; `code` is left empty when there is none.
    virtual void CodeOfGlyphName(const GBuffer& name, GCharCode& code) const = 0;

    virtual GBuffer Name() const = 0;
    // Byte-for-byte comparison with Name().
    virtual bool IsNamed(const GBuffer& name) const;
    // Brings text of this encoding into its normal form in place; nothing by default.
    virtual void Normalize(GBuffer& text) const;
    // Length in bytes of NUL-terminated text of this encoding (strlen by default).
    virtual int32_t CStringLength(const char* text) const;
};

// Holds one shared encoding instance: a counted reference, made on first use
// when none was set. Declared as a namespace-scope static it is constant-
// initialised, so it works before and after any start-up code runs.
template <class T>
class GSharedEncodingSlot {
public:
    constexpr GSharedEncodingSlot() : fInstance(nullptr) {}

    T* Get() {
        T* instance = fInstance.load(std::memory_order_acquire);
        if (instance) return instance;
        std::lock_guard<std::mutex> lock(fLock);
        instance = fInstance.load(std::memory_order_relaxed);
        if (!instance) {
            instance = new T();
            instance->AddRef();
            fInstance.store(instance, std::memory_order_release);
        }
        return instance;
    }

    // Takes a reference to the new instance before releasing the old one.
    void Set(T* instance) {
        if (instance) instance->AddRef();
        T* old;
        {
            std::lock_guard<std::mutex> lock(fLock);
            old = fInstance.exchange(instance, std::memory_order_acq_rel);
        }
        if (old) old->Release();
    }

private:
    std::atomic<T*> fInstance;
    std::mutex fLock;
};
