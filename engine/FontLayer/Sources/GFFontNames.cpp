#include "GFFontNames.h"

#include "GEncoding.h"
#include "GFFont.h"
#include "GMacRomanEncoding.h"
#include "GUTF8Encoding.h"
#include "GWinAnsiEncoding.h"

namespace {

bool GFNamesIsMultibyteUTF8(const GBuffer& bytes) {
    bool wide = false;
    const int32_t n = bytes.Length();
    for (int32_t i = 0; i < n;) {
        int32_t length = 0;
        if (GUTF8Encoding::DecodeSequence(bytes.Data() + i, n - i, length) < 0) return false;
        if (length > 1) wide = true;
        i += length;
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
