#include "GCustomEncoding.h"

#include <cstring>

#include "GUnicodeEncoding.h"

int32_t GCustomEncoding::ConvertFrom(const GBuffer& source, const GEncoding* sourceEncoding, GBuffer& out) const {
    out.Clear();
    GBuffer unicode;
    int32_t status = sourceEncoding->ToUnicode(source, nullptr, unicode);
    if (status != kEncodingMalformed) {
        // Text that was already lossy on its way to Unicode still carries its
        // replacement characters over, rather than arriving empty.
        const int32_t written = FromUnicode(unicode, out);
        if (status == kEncodingExact && written == kEncodingExact) return kEncodingExact;
        status = status == kEncodingExact ? written : (status | written);
    }

    // The route through Unicode lost something: try matching glyph names,
    // character by character. The first attempt stands unless every
    // character finds its way.
    GBuffer firstAttempt;
    firstAttempt.Swap(out);
    out.Clear();
    const bool unitsAreCharacters = dynamic_cast<const GUnicodeEncoding*>(sourceEncoding) != nullptr;
    const int32_t step = unitsAreCharacters ? 2 : 1;
    const uint8_t* bytes = source.Data();
    GBuffer glyphName;
    GCharCode character;
    GCharCode code;
    for (int32_t i = 0; i + step <= source.Length(); i += step) {
        if (unitsAreCharacters) {
            char16_t unit;
            std::memcpy(&unit, bytes + i, 2);
            character.SetWord(static_cast<uint16_t>(unit));
        } else {
            character.SetByte(bytes[i]);
        }
        code.Clear();
        if (sourceEncoding->GlyphNameOf(character, glyphName) && !glyphName.IsEmpty()) {
            CodeOfGlyphName(glyphName, code);
        }
        if (code.IsEmpty()) {
            out.Swap(firstAttempt);
            return status;
        }
        out.Append(code);
    }
    return kEncodingExact;
}
