#include "GFFontNames.h"

#include "GEncoding.h"
#include "GFFont.h"
#include "GMacRomanEncoding.h"
#include "GUTF8Encoding.h"
#include "GWinAnsiEncoding.h"

namespace {

bool GFNamesIsMultibyteUTF8(const GBuffer& bytes) {
    bool wide = false;
    int32_t n = bytes.Length();
    for (int32_t i = 0; i < n;) {
        uint8_t c = bytes[i];
        int32_t extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + extra >= n + (extra == 0 ? 1 : 0)) return false;
        for (int32_t k = 1; k <= extra; ++k) {
            if (i + k >= n || (bytes[i + k] & 0xC0) != 0x80) return false;
        }
        if (extra > 0) wide = true;
        i += extra + 1;
    }
    return wide;
}

bool GFNamesConvertsExactly(const GString& text, const GEncoding* target) {
    GBuffer out;
    return text.ConvertTo(out, target) == kEncodingExact;
}

}  // namespace

GString GFDecodeBaseFontName(const GBuffer& bytes) {
    if (GFNamesIsMultibyteUTF8(bytes)) return GString(bytes, GUTF8Encoding::Instance());
    return GString(bytes, GWinAnsiEncoding::Instance());
}

const std::vector<std::string>& GFStandardFontNames() {
    static const std::vector<std::string> names = {
        "Times-Roman",  "Times-Bold",     "Times-Italic",         "Times-BoldItalic", "Helvetica",
        "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique", "Courier",   "Courier-Bold",
        "Courier-Oblique", "Courier-BoldOblique", "Symbol",           "ZapfDingbats"};
    return names;
}

bool GFIsStandardFontName(const std::string& name) {
    for (const auto& n : GFStandardFontNames()) {
        if (n == name) return true;
    }
    return false;
}

std::vector<std::string> GFAlternativeFontNames(const std::string&) { return {}; }

bool GFIsCompositeFontNeeded(const GFFont& font, bool embedding, const GString& text, bool forced) {
    if (forced) return true;
    if (font.IsKindOf("FontTrueType")) {
        if (embedding) return true;
        return !GFNamesConvertsExactly(text, GWinAnsiEncoding::Instance()) &&
               !GFNamesConvertsExactly(text, GMacRomanEncoding::Instance());
    }
    if (font.IsKindOf("FontCFF")) {
        return GFFontCFF(font).IsCIDKeyed() || (embedding && font.GetGlyphCount() > 255);
    }
    return false;
}
