#include "PWinPlatformEncoding.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>
#include <unicode/unorm2.h>
#include <unicode/uset.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "GException.h"

// The code pages convert through ICU. Converter objects are not shared
// between threads, so each conversion opens its own (ICU caches the tables).
namespace {

class Converter {
public:
    explicit Converter(const GBuffer& name) : fConverter(nullptr) {
        UErrorCode error = U_ZERO_ERROR;
        if (!name.IsEmpty()) fConverter = ucnv_open(reinterpret_cast<const char*>(name.Data()), &error);
        if (U_FAILURE(error)) fConverter = nullptr;
    }
    ~Converter() {
        if (fConverter) ucnv_close(fConverter);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    UConverter* Get() const { return fConverter; }

private:
    UConverter* fConverter;
};

// Sizes the converters work with are 32-bit: larger text cannot be converted.
int32_t CheckedSize(int64_t n) {
    if (n > GBuffer::kMaxCapacity) throw GMemoryException();
    return static_cast<int32_t>(n);
}

// Bytes to UTF-16 with the given callback for bytes the code page rejects;
// false when the conversion failed.
bool DecodeWith(UConverter* converter, UConverterToUCallback callback, const GBuffer& source,
                std::vector<UChar>& units, int32_t& count) {
    UErrorCode error = U_ZERO_ERROR;
    ucnv_reset(converter);
    ucnv_setToUCallBack(converter, callback, nullptr, nullptr, nullptr, &error);
    if (U_FAILURE(error)) return false;
    units.resize(static_cast<size_t>(CheckedSize(static_cast<int64_t>(source.Length()) + 1)));
    count = ucnv_toUChars(converter, units.data(), static_cast<int32_t>(units.size()),
                          reinterpret_cast<const char*>(source.Data()), source.Length(), &error);
    if (error == U_BUFFER_OVERFLOW_ERROR) {
        // Some code pages give two units for one byte sequence.
        error = U_ZERO_ERROR;
        units.resize(static_cast<size_t>(CheckedSize(static_cast<int64_t>(count) + 1)));
        ucnv_reset(converter);
        count = ucnv_toUChars(converter, units.data(), static_cast<int32_t>(units.size()),
                              reinterpret_cast<const char*>(source.Data()), source.Length(), &error);
    }
    return U_SUCCESS(error);
}

// Substitutes as ICU's own callback does, and notes that it had to.
void SubstituteAndNote(const void* context, UConverterFromUnicodeArgs* args, const UChar* units,
                               int32_t length, UChar32 codePoint, UConverterCallbackReason reason,
                               UErrorCode* error) {
    if (reason <= UCNV_IRREGULAR) *static_cast<bool*>(const_cast<void*>(context)) = true;
    UCNV_FROM_U_CALLBACK_SUBSTITUTE(nullptr, args, units, length, codePoint, reason, error);
}

}  // namespace

PWinPlatformEncoding::PWinPlatformEncoding(int32_t codePage) : fCodePage(codePage) {
    char text[48];
    std::snprintf(text, sizeof(text), "WinPlatformEncoding_CodePage%d", static_cast<int>(codePage));
    fName = GBuffer(text);
    std::snprintf(text, sizeof(text), "windows-%d", static_cast<int>(codePage));
    UErrorCode error = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(text, &error);
    if (U_SUCCESS(error) && converter) fConverterName = GBuffer(text);
    if (converter) ucnv_close(converter);
}

// Strict first; bytes the code page rejects make a second, lenient pass whose
// result is kept with kEncodingMalformed.
int32_t PWinPlatformEncoding::ToUnicode(const GBuffer& source, const GEncoding*, GBuffer& out) const {
    out.Clear();
    if (source.IsEmpty()) return kEncodingExact;
    Converter converter(fConverterName);
    if (!converter.Get()) return kEncodingMalformed;
    std::vector<UChar> units;
    int32_t count = 0;
    if (DecodeWith(converter.Get(), UCNV_TO_U_CALLBACK_STOP, source, units, count)) {
        out.Append(units.data(), CheckedSize(static_cast<int64_t>(count) * 2));
        return kEncodingExact;
    }
    if (DecodeWith(converter.Get(), UCNV_TO_U_CALLBACK_SUBSTITUTE, source, units, count) && count > 0) {
        out.Append(units.data(), CheckedSize(static_cast<int64_t>(count) * 2));
    }
    return kEncodingMalformed;
}

int32_t PWinPlatformEncoding::FromUnicode(const GBuffer& unicode, GBuffer& out) const {
    out.Clear();
    const int32_t n = unicode.Length() / 2;
    if (n == 0) return kEncodingExact;
    Converter converter(fConverterName);
    if (!converter.Get()) return kEncodingMalformed;
    UConverter* c = converter.Get();
    std::vector<UChar> units(static_cast<size_t>(n));
    std::memcpy(units.data(), unicode.Data(), static_cast<size_t>(n) * 2);

    UErrorCode error = U_ZERO_ERROR;
    const char replacement = static_cast<char>(kEncodingReplacementByte);
    ucnv_setSubstChars(c, &replacement, 1, &error);
    bool substituted = false;
    ucnv_setFromUCallBack(c, SubstituteAndNote, &substituted, nullptr, nullptr, &error);
    if (U_FAILURE(error)) return kEncodingMalformed;
    const int64_t capacity = static_cast<int64_t>(n) * ucnv_getMaxCharSize(c) + 16;
    std::vector<char> bytes(static_cast<size_t>(CheckedSize(capacity)));
    const int32_t written =
        ucnv_fromUChars(c, bytes.data(), static_cast<int32_t>(bytes.size()), units.data(), n, &error);
    if (U_FAILURE(error) || written <= 0) return kEncodingMalformed;
    out.Append(bytes.data(), written);
    return substituted ? kEncodingSubstituted : kEncodingExact;
}

GBuffer PWinPlatformEncoding::Name() const { return fName; }

namespace {

// Canonical composition over every character that composition itself can
// give: those excluded from it (singletons such as U+2329 LEFT-POINTING
// ANGLE BRACKET, which would become U+3008, OHM SIGN or the CJK
// compatibility ideographs, and the script-specific exclusions) pass as
// they are, so that composed text keeps its characters.
class PWinComposer {
public:
    PWinComposer() {
        UErrorCode error = U_ZERO_ERROR;
        const UNormalizer2* nfc = unorm2_getNFCInstance(&error);
        static const UChar kPattern[] = u"[:^Full_Composition_Exclusion:]";
        if (U_SUCCESS(error)) fSet = uset_openPattern(kPattern, -1, &error);
        if (U_SUCCESS(error)) fComposer = unorm2_openFiltered(nfc, fSet, &error);
        if (U_FAILURE(error)) fComposer = nullptr;
    }
    ~PWinComposer() {
        if (fComposer) unorm2_close(fComposer);
        if (fSet) uset_close(fSet);
    }
    PWinComposer(const PWinComposer&) = delete;
    PWinComposer& operator=(const PWinComposer&) = delete;
    const UNormalizer2* Get() const { return fComposer; }

private:
    USet* fSet = nullptr;
    UNormalizer2* fComposer = nullptr;
};

}  // namespace

// Canonical composition; text that is already composed is left as it is.
void PWinPlatformEncoding::Fold(GBuffer& text) const {
    const int32_t n = text.Length() / 2;
    if (n == 0) return;
    UErrorCode error = U_ZERO_ERROR;
    static const PWinComposer composer;
    const UNormalizer2* nfc = composer.Get();
    if (!nfc) return;
    std::vector<UChar> units(static_cast<size_t>(n));
    std::memcpy(units.data(), text.Data(), static_cast<size_t>(n) * 2);
    if (unorm2_isNormalized(nfc, units.data(), n, &error) && U_SUCCESS(error)) return;
    error = U_ZERO_ERROR;
    const int32_t needed = unorm2_normalize(nfc, units.data(), n, nullptr, 0, &error);
    if (error != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(error)) return;
    std::vector<UChar> folded(static_cast<size_t>(needed) + 1);
    error = U_ZERO_ERROR;
    const int32_t count = unorm2_normalize(nfc, units.data(), n, folded.data(), needed + 1, &error);
    if (U_FAILURE(error)) return;
    // An odd trailing byte of the text stays behind the folded units.
    GBuffer result(folded.data(), CheckedSize(static_cast<int64_t>(count) * 2));
    if (text.Length() & 1) result.AppendByte(text[text.Length() - 1]);
    text.Swap(result);
}
