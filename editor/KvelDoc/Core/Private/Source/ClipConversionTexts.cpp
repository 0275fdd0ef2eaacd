// The glyphs of engine texts in the document's fonts: a clip text's codes,
// adjustments and text state become those of an editable text.
#include <memory>

#include "ClipConversion.h"
#include "ContentClasses.h"
#include "ContentParseException.h"
#include "Document.h"
#include "FontManager.h"
#include "GBuffer.h"
#include "GOFontResource.h"
#include "GOTextBase.h"
#include "GOTextIterator.h"

namespace KvelDoc {

Text::FontRef GetDocumentFont(Document* document, GOFontResource* resource) {
    if (document == nullptr || resource == nullptr || document->GetEngineDocument() == nullptr)
        return Text::FontRef();
    return document->GetFontManager().GetFontForResource(resource);
}

Text* ConvertText(GOTextBase& engine, const Text::FontRef& font) {
    if (!font) throw ContentParseException(ContentParseException::kMissingFont);
    Text::Glyphs glyphs;
    GOTextIterator walk(engine);
    int32_t lastString = -1;
    // PDF word spacing applies to the single byte 32; the text's to the
    // font's space code. Where they differ the spacing becomes adjustments.
    const KvelFont::CharacterCode byte32 = KvelFont::CharacterCode::OfByte(32);
    const bool sameSpace = font->GetSpaceCode() == byte32;
    const double size = engine.GetFontSize();
    const double passedSpacing = !sameSpace && size != 0 ? engine.GetWordSpacing() / size : 0;
    double pending = 0;
    const bool synthesises = font->HasNoSpaceGlyph();
    const KvelFont::CharacterCode space = font->GetSpaceCode();
    while (walk.Next()) {
        double adjustment = -pending * 1000;
        pending = 0;
        // The adjustments of every string up to the glyph's, empty strings
        // included, come before it.
        for (int32_t k = lastString + 1; k <= walk.GetStringIndex(); ++k) adjustment += engine.GetAdjustment(k);
        lastString = walk.GetStringIndex();
        GBuffer bytes;
        walk.GetCodeBytes(bytes);
        if (bytes.Length() == 0 || bytes.Length() > 7) continue;
        glyphs.emplace_back(KvelFont::CharacterCode::OfBytes(bytes.Data(), bytes.Length()), adjustment / 1000);
        if (glyphs.back().code == byte32) pending += passedSpacing;
        // A space the font synthesises has the text's width; the rest of
        // the width the file gives it goes to the next glyph.
        if (synthesises && glyphs.back().code == space)
            pending += walk.GetGlyphWidth() - font->GetGlyphWidth(space) / 1e6;
    }
    std::unique_ptr<Text> text(new Text(glyphs, font, size));
    text->SetCharacterSpacing(engine.GetCharSpacing());
    text->SetWordSpacing(sameSpace ? engine.GetWordSpacing() : 0);
    text->SetLeading(engine.GetLeading());
    text->SetRise(engine.GetRise());
    return text.release();
}

}  // namespace KvelDoc
