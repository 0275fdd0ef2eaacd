// Code-page conversions through ICU. The system code page is Windows-1252
// on every machine, so that no result depends on the locale.
#include <unicode/ucnv.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "Uni16String.h"

namespace {

const uint32_t kSystemCodePage = 1252;

// Owns one ICU converter for a code page number, where 0 selects the system page. Get returns null
// when ICU opens none of the names, so callers test it before converting.
class Converter {
public:
    explicit Converter(uint32_t codePage) {
        if (codePage == 0) codePage = kSystemCodePage;
        // The first name that opens wins: for 1252, windows-1252 is tried and then cp1252.
        for (const std::string& name : Names(codePage)) {
            UErrorCode error = U_ZERO_ERROR;
            fConverter = ucnv_open(name.c_str(), &error);
            if (U_SUCCESS(error) && fConverter) break;
            if (fConverter) ucnv_close(fConverter);
            fConverter = nullptr;
        }
        if (fConverter) {
            // A unit that the code page lacks becomes "?", as the platform's
            // own conversion gives it without a default character.
            UErrorCode error = U_ZERO_ERROR;
            ucnv_setSubstChars(fConverter, "?", 1, &error);
        }
    }
    ~Converter() {
        if (fConverter) ucnv_close(fConverter);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    UConverter* Get() const { return fConverter; }

private:
    static std::vector<std::string> Names(uint32_t codePage) {
        switch (codePage) {
            case 28591: return {"ISO-8859-1"};
            case 65001: return {"UTF-8"};
            default: return {"windows-" + std::to_string(codePage), "cp" + std::to_string(codePage)};
        }
    }

    UConverter* fConverter = nullptr;
};

// Converts in two passes, one to measure and one to write, and returns the units written without
// the terminator. Empty input, a page that does not open, a failed conversion and a result that
// does not fit give 0 and an empty, terminated destination; with a size below 1 nothing is
// written.
int32_t BytesToUni16(const char* source, std::size_t length, char16_t* destination, int32_t size,
                     uint32_t codePage) {
    if (size < 1) return 0;
    if (length == 0) {
        destination[0] = 0;
        return 0;
    }
    Converter converter(codePage);
    if (!converter.Get() || length > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) {
        destination[0] = 0;
        return 0;
    }
    // Measured first, so that a text that does not fit leaves nothing of
    // itself behind.
    UErrorCode error = U_ZERO_ERROR;
    const int32_t needed =
        ucnv_toUChars(converter.Get(), nullptr, 0, source, static_cast<int32_t>(length), &error);
    // Measuring into no buffer reports an overflow whenever there is output, so that one error is
    // the expected outcome.
    if (error != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(error)) {
        destination[0] = 0;
        return 0;
    }
    // Equality is refused as well, because the terminator needs a unit: 5 units need a size of 6.
    if (needed >= size) {
        destination[0] = 0;
        return 0;
    }
    error = U_ZERO_ERROR;
    ucnv_reset(converter.Get());
    const int32_t written = ucnv_toUChars(converter.Get(), reinterpret_cast<UChar*>(destination), size, source,
                                          static_cast<int32_t>(length), &error);
    if (U_FAILURE(error) || error == U_STRING_NOT_TERMINATED_WARNING) {
        destination[0] = 0;
        return 0;
    }
    return written;
}

}  // namespace

int32_t Uni16ToCodePage(const char16_t* source, char* destination, uint32_t codePage, int32_t size) {
    if (size < 1) return 0;
    destination[0] = 0;
    const std::size_t units = KvelSys::Core::uni16char_traits::length(source);
    // No more than size units pass, which also keeps the cast to int32_t below in range.
    if (units == 0 || units > static_cast<std::size_t>(size)) return 0;
    Converter converter(codePage);
    if (!converter.Get()) return 0;
    UErrorCode error = U_ZERO_ERROR;
    const int32_t written = ucnv_fromUChars(converter.Get(), destination, size, reinterpret_cast<const UChar*>(source),
                                            static_cast<int32_t>(units), &error);
    // ICU only warns when the bytes fit but the terminator does not, and that counts as a failure
    // here: abc in Windows-1252 returns 3 with a size of 4, but 0 and an empty text with a size of
    // 3.
    if (U_FAILURE(error) || error == U_STRING_NOT_TERMINATED_WARNING) {
        destination[0] = 0;
        return 0;
    }
    return written;
}

int32_t Uni16ToAnsiBuffer(const char16_t* source, char* destination, int32_t size) {
    return Uni16ToCodePage(source, destination, kSystemCodePage, size);
}

int32_t AnsiToUni16Buffer(const char* source, char16_t* destination, int32_t size) {
    return BytesToUni16(source, std::strlen(source), destination, size, kSystemCodePage);
}

int32_t Latin1ToUni16Buffer(const char* source, char16_t* destination, int32_t size) {
    return BytesToUni16(source, std::strlen(source), destination, size, 28591);
}

// Passes the string's own size, so zero bytes inside it are converted, where the char pointer
// forms stop at the first one.
int32_t AnsiStringToUni16Buffer(const std::string& source, char16_t* destination, int32_t size) {
    return BytesToUni16(source.data(), source.size(), destination, size, kSystemCodePage);
}
