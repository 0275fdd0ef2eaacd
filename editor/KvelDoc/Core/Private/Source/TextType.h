#pragma once
// The text member of the object-type family: the type that recognises
// texts, and the accumulator of what a set of texts has in common (font,
// effective size, leading and rise, the text module's measure and the word
// spacing per em).
#include <cstdint>

#include "Text.h"
#include "Uni16String.h"

namespace KvelDoc {

class ContentObject;

class TextCommon {
public:
    TextCommon() = default;
    virtual ~TextCommon() = default;
    TextCommon(const TextCommon&) = delete;
    TextCommon& operator=(const TextCommon&) = delete;

    // Objects that are not texts are ignored.
    virtual void Accumulate(const ContentObject& object);
    virtual void GetName(KvelSys::Core::uni16string& out) const;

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

class TextType {
public:
    enum : uint32_t { kTypeCode = 0x54657874 };  // 'Text'
    virtual ~TextType() = default;

    virtual uint32_t GetTypeCode() const { return kTypeCode; }
    virtual bool IsOfType(const ContentObject& object) const;
    // The caller owns the accumulator.
    virtual TextCommon* NewCommon() const { return new TextCommon; }
};

}  // namespace KvelDoc
