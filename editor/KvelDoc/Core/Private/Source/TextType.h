#pragma once
// The text member of the object-type family: the type that recognises
// texts, and the accumulator of what a set of texts has in common (font,
// effective size, leading and rise, the text module's measure and the word
// spacing per em).
#include <cstdint>

#include "ObjectTypes.h"
#include "Text.h"
#include "Uni16String.h"

namespace KvelDoc {

class ContentObject;

class TextCommon : public CommonBase {
public:
    // Objects that are not texts are ignored.
    void Accumulate(const ContentObject& object) override;
    void GetName(KvelSys::Core::uni16string& out) const override;

    const Text::FontRef& GetFont() const { return fFont; }
    double GetEffectiveFontSize() const { return fFontSize; }
    double GetEffectiveLeading() const { return fLeading; }
    double GetEffectiveRise() const { return fRise; }
    double GetTextModuleMeasurePerEm() const { return fMeasurePerEm; }
    double GetWordSpacingPerEm() const { return fWordSpacingPerEm; }
    bool IsFirst() const { return fFirst; }
    bool IsFontCommon() const { return fFontCommon; }
    bool IsFontSizeCommon() const { return fFontSizeCommon; }
    bool IsLeadingCommon() const { return fLeadingCommon; }
    bool IsRiseCommon() const { return fRiseCommon; }
    bool IsTextModuleMeasureCommon() const { return fMeasureCommon; }
    bool IsWordSpacingCommon() const { return fWordSpacingCommon; }

private:
    Text::FontRef fFont;
    double fFontSize = 0;
    double fLeading = 0;
    double fRise = 0;
    double fMeasurePerEm = 0;
    double fWordSpacingPerEm = 0;
    bool fFirst = true;
    bool fFontCommon = false;
    bool fFontSizeCommon = false;
    bool fLeadingCommon = false;
    bool fRiseCommon = false;
    bool fMeasureCommon = false;
    bool fWordSpacingCommon = false;
};

class TextType : public virtual ObjectType {
public:
    enum : uint32_t { kTypeCode = kTextTypeCode };

    uint32_t GetTypeCode() const override { return kTypeCode; }
    bool IsOfType(const ContentObject& object) const override;
    // The caller owns the accumulator.
    CommonBase* NewCommon() const override { return new TextCommon; }
};

}  // namespace KvelDoc
