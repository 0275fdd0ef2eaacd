/*
 * Reduces a set of content objects to the values its texts share. The first text given to
 * Accumulate supplies the values, and later texts can only clear the flags that call a value
 * common, so a flag once cleared stays cleared. Until a text has been seen, the flags are all
 * false.
 */
#include "TextType.h"

#include "ContentClasses.h"
#include "DocumentTexts.h"

namespace KvelDoc {

void TextCommon::Accumulate(const ContentObject& object) {
    const auto* text = dynamic_cast<const Text*>(&object);
    if (text == nullptr) return;
    const double size = text->GetEffectiveFontSize();
    const double leading = text->GetEffectiveLeading();
    const double rise = text->GetEffectiveRise();
    const double measure = text->GetTextModuleMeasurePerEm();
    const double wordSpacing = text->GetWordSpacingPerEm();
    if (fFirst) {
        fFont = text->GetFont();
        fFontSize = size;
        fLeading = leading;
        fRise = rise;
        fMeasurePerEm = measure;
        fWordSpacingPerEm = wordSpacing;
        fFontCommon = fFontSizeCommon = fLeadingCommon = fRiseCommon = fMeasureCommon = fWordSpacingCommon = true;
        fFirst = false;
        return;
    }
    // Exact comparison works because the measures come rounded to whole numbers: 11.8 and 12.3
    // both give 12 and stay common. Fonts are compared by pointer.
    if (text->GetFont() != fFont) fFontCommon = false;
    if (size != fFontSize) fFontSizeCommon = false;
    if (leading != fLeading) fLeadingCommon = false;
    if (rise != fRise) fRiseCommon = false;
    if (measure != fMeasurePerEm) fMeasureCommon = false;
    if (wordSpacing != fWordSpacingPerEm) fWordSpacingCommon = false;
}

void TextCommon::GetName(KvelSys::Core::uni16string& out) const {
    LocalizeDoc(out, 0x54657874 /* 'Text' */, 0x436F6D6D /* 'Comm' */, "TEXT");
}

bool TextType::IsOfType(const ContentObject& object) const { return dynamic_cast<const Text*>(&object) != nullptr; }

}  // namespace KvelDoc
