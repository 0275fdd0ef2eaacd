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

// A ToUnicode map larger than this is no map a producer writes.
constexpr int64_t kGOVToUnicodeMaxBytes = 16 << 20;

const void* GOVFontKey(GOFontResource* font) { return font->GetObject().GetObjectImp(); }

}  // namespace

void GOVShownGlyphs::Clear() {
    fComposites.clear();
    fToUnicode.clear();
}

bool GOVShownGlyphs::HasProgram(GOFontResource* font) {
    return font && font->GetFontType() != GOFontResource::kType3 && !font->GetFont().IsEmpty();
}

bool GOVShownGlyphs::ReadAtMost(GInStream& in, int64_t max, GBuffer& out) {
    out = GBuffer();
    GBuffer chunk;
    for (;;) {
        const int32_t n = in.Read(chunk, 64 * 1024);
        if (n < 0) break;
        if (out.Length() + static_cast<int64_t>(n) > max) return false;
        out.Append(chunk.Data(), n);
    }
    return in.DataError() == 0;
}

const GFEncodingComposite& GOVShownGlyphs::Composite(GOType0FontResource* font) {
    std::unique_ptr<GFEncodingComposite>& held = fComposites[GOVFontKey(font)];
    if (!held) held.reset(new GFEncodingComposite(font->GetCompositeEncoding()));
    return *held;
}

const GFCMapCID* GOVShownGlyphs::ToUnicode(GOFontResource* font) {
    auto found = fToUnicode.find(GOVFontKey(font));
    if (found != fToUnicode.end()) return found->second.get();
    std::unique_ptr<GFCMapCID>& held = fToUnicode[GOVFontKey(font)];
    GAStream stream;
    if (!gofont::GetStreamOf(GADict(font->GetObject()), "ToUnicode", stream)) return nullptr;
    held.reset(new GFCMapCID());
    std::unique_ptr<GInStream> in(stream.GetInStream(true));
    GBuffer program;
    try {
        if (in && ReadAtMost(*in, kGOVToUnicodeMaxBytes, program)) *held = GFCMapCID::Parse(program);
    } catch (const GException&) {
        // A map that does not parse maps nothing.
        *held = GFCMapCID();
    }
    return held.get();
}

bool GOVShownGlyphs::Read(GOFontResource* font, GOTextBase* text, std::vector<Shown>& out) {
    out.clear();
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
            if (shown.hasCID && program) shown.glyph = encoding.GetGlyph(shown.cid);
            out.push_back(shown);
        }
        return true;
    }
    auto* simple = dynamic_cast<GOSimpleFontResource*>(font);
    const bool program = simple && HasProgram(font);
    for (int32_t at = 0; at < bytes.Length(); ++at) {
        Shown shown{{bytes[at], 1}, false, 0, 0};
        if (program) shown.glyph = simple->GetGlyph(bytes[at]);
        out.push_back(shown);
    }
    return true;
}
