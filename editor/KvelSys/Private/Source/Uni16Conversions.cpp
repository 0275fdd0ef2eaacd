/*
 * Wraps the buffer conversions for whole strings: a conversion to or from 8-bit text sizes a
 * temporary buffer for the longest result, lets the buffer routine fill it and copies out the
 * reported count. Inputs too long for int32_t sizes are refused before the buffer is allocated.
 * Normalisation to form C goes through ICU instead and falls back to the original text.
 */
#include "Uni16Conversions.h"

#include <limits>
#include <new>
#include <vector>

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

namespace KvelSys {
namespace Core {

namespace {

// Room for three bytes a unit and the terminator, refused (empty) when that
// does not fit the buffer routines' sizes.
bool ByteRoom(std::size_t units, std::vector<char>& buffer) {
    // Dividing the limit avoids an overflow in units * 3 + 1; 10 units give 31 bytes. A surrogate
    // pair takes 4 UTF-8 bytes, within the 6 reserved for its two units.
    if (units > (static_cast<std::size_t>(std::numeric_limits<int32_t>::max()) - 1) / 3) return false;
    buffer.assign(units * 3 + 1, 0);
    return true;
}

}  // namespace

std::string Uni16ToUtf8String(const uni16string& text) {
    std::vector<char> buffer;
    if (text.empty() || !KvelSys::Core::ByteRoom(text.size(), buffer)) return std::string();
    const int32_t written = Uni16ToUtf8(text.c_str(), buffer.data(), static_cast<int32_t>(buffer.size()));
    return std::string(buffer.data(), written > 0 ? static_cast<std::size_t>(written) : 0);
}

bool Utf8ToUni16String(const std::string& text, uni16string& out) {
    out.clear();
    if (text.empty()) return true;
    if (text.size() >= static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) return false;
    // UTF-8 never yields more units than bytes: a 4-byte sequence becomes 2 units. The extra unit
    // is for the terminator.
    std::vector<char16_t> buffer(text.size() + 1, 0);
    const int32_t written = Utf8ToUni16Buffer(text.c_str(), buffer.data(), static_cast<int32_t>(buffer.size()));
    if (written < 0) return false;
    out.assign(buffer.data(), static_cast<std::size_t>(written));
    return true;
}

}  // namespace Core
}  // namespace KvelSys

using KvelSys::Core::uni16string;

std::string Uni16ToAnsi(const uni16string& text) {
    std::vector<char> buffer;
    if (text.empty() || !KvelSys::Core::ByteRoom(text.size(), buffer)) return std::string();
    const int32_t written = Uni16ToAnsiBuffer(text.c_str(), buffer.data(), static_cast<int32_t>(buffer.size()));
    return std::string(buffer.data(), written > 0 ? static_cast<std::size_t>(written) : 0);
}

uni16string AnsiStringToUni16(const std::string& text) {
    if (text.empty() || text.size() >= static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) {
        return uni16string();
    }
    // One unit a byte in a single-byte code page.
    std::vector<char16_t> buffer(text.size() + 1, 0);
    const int32_t written =
        AnsiStringToUni16Buffer(text, buffer.data(), static_cast<int32_t>(buffer.size()));
    return uni16string(buffer.data(), written > 0 ? static_cast<std::size_t>(written) : 0);
}

uni16string PrecomposeUni16String(const uni16string& text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status) || text.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) return text;
    // A read-only alias of the caller's text, not a copy, valid because text outlives source;
    // false says that no terminator is promised.
    const icu::UnicodeString source(false, reinterpret_cast<const UChar*>(text.data()), static_cast<int32_t>(text.size()));
    // For example, e followed by U+0301 becomes the single unit U+00E9.
    const icu::UnicodeString composed = nfc->normalize(source, status);
    if (U_FAILURE(status)) return text;
    return uni16string(reinterpret_cast<const char16_t*>(composed.getBuffer()), static_cast<std::size_t>(composed.length()));
}

uni16string ComposeUni16String(const uni16string& text) {
    // Uni16Compose takes a writable, terminated buffer and measures to the first zero, so a zero
    // inside the text ends the result there.
    std::vector<char16_t> buffer(text.begin(), text.end());
    buffer.push_back(0);
    const int32_t length = Uni16Compose(buffer.data());
    return uni16string(buffer.data(), static_cast<std::size_t>(length));
}
