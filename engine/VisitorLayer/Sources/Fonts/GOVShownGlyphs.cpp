/*
 * Turns the string bytes of a text into codes, with CIDs and glyphs where the font gives them.
 * Read feeds each string to ReadString, which splits composite strings through the cached encoding
 * and other strings byte by byte.
 */
#include "GOVShownGlyphs.h"

#include "GADict.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GException.h"
#include "GFFont.h"
#include "GInStream.h"
#include "GOFontResource.h"
#include "GOSimpleFontResource.h"
#include "GOTextBase.h"
#include "GOType0FontResource.h"

namespace {

// The key is the address of the underlying object and does not keep it alive. Clear must run
// before such objects go away, or a new one at the same address would get the old encoding.
const void* GOVFontKey(GOFontResource* font) { return font->GetObject().GetObjectImp(); }

}  // namespace

void GOVShownGlyphs::Clear() {
    fComposites.clear();
}

bool GOVShownGlyphs::HasProgram(GOFontResource* font) {
    return font && font->GetFontType() != GOFontResource::kType3 && !font->GetFont().IsEmpty();
}

bool GOVShownGlyphs::ReadAtMost(GInStream& in, int64_t max, GBuffer& out) {
    return GOFontResource::ReadAtMost(in, max, out);
}

const GFEncodingComposite& GOVShownGlyphs::Composite(GOType0FontResource* font) {
    // The first lookup inserts an empty pointer, filled below. The encoding lives on the heap, so
    // the returned reference survives later insertions and ends with Clear.
    std::unique_ptr<GFEncodingComposite>& held = fComposites[GOVFontKey(font)];
    if (!held) held.reset(new GFEncodingComposite(font->GetCompositeEncoding()));
    return *held;
}

const GFCMapCID* GOVShownGlyphs::ToUnicode(GOFontResource* font) { return font->GetToUnicodeMap(); }

bool GOVShownGlyphs::Read(GOFontResource* font, GOTextBase* text, std::vector<Shown>& out) {
    out.clear();
    // Tested before the loop so that a text without strings also fails.
    if (auto* composite = dynamic_cast<GOType0FontResource*>(font))
        if (!composite->GetCMap().IsLoaded()) return false;
    GBuffer bytes;
    for (int32_t i = 0; i < text->GetStringCount(); ++i) {
        text->GetString(i, bytes);
        if (!ReadString(font, bytes, out)) return false;
    }
    return true;
}

bool GOVShownGlyphs::ReadString(GOFontResource* font, const GBuffer& bytes, std::vector<Shown>& out) {
    if (auto* composite = dynamic_cast<GOType0FontResource*>(font)) {
        if (!composite->GetCMap().IsLoaded()) return false;
        const GFEncodingComposite& encoding = Composite(composite);
        const bool program = HasProgram(font);
        std::vector<GFCMapCID::Code> codes;
        encoding.Decode(bytes, codes);
        for (const GFCMapCID::Code& code : codes) {
            Shown shown{code, false, 0, 0};
            shown.hasCID = encoding.GetCID(code, shown.cid);
            // A code without a CID keeps glyph 0.
            if (shown.hasCID && program) shown.glyph = encoding.GetGlyph(shown.cid);
            out.push_back(shown);
        }
        return true;
    }
    auto* simple = dynamic_cast<GOSimpleFontResource*>(font);
    const bool program = simple && HasProgram(font);
    // Two bytes give two entries of length 1; without a usable program their glyphs stay 0.
    for (int32_t at = 0; at < bytes.Length(); ++at) {
        Shown shown{{bytes[at], 1}, false, 0, 0};
        if (program) shown.glyph = simple->GetGlyph(bytes[at]);
        out.push_back(shown);
    }
    return true;
}
