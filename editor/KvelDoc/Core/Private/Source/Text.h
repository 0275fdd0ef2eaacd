#pragma once
// A run of glyphs of one font and size: the codes with their position
// adjustments, the text state and a text matrix. Its outlines are not
// stored but derived from the font: the glyphs are laid out (one
// transformation per glyph and one for the pen after the last), then each
// glyph's outline is placed by its transformation. Layout, outlines and the
// text box are caches that every setter drops.
//
// Lengths of the text state are in points; adjustments are in em, a glyph
// moving back along the writing direction by its adjustment (a TJ number of
// 1000 is an adjustment of 1). Glyph transformations map glyph space (the
// font's outlines, taken as points) into text space, their translations in
// points.
#include <cstdint>
#include <vector>

#include <boost/function.hpp>
#include <boost/intrusive_ptr.hpp>

#include "Error.h"
#include "Font.h"

class GOText;

namespace KvelDoc {

class Document;

struct GlyphRecord {
    KvelFont::CharacterCode code;
    double adjustment = 0;
    // Kept for the text module; not part of the equality of records.
    uint32_t flags = 0;

    GlyphRecord() = default;
    GlyphRecord(const KvelFont::CharacterCode& c, double d = 0) : code(c), adjustment(d) {}
    bool operator==(const GlyphRecord& o) const { return code == o.code && adjustment == o.adjustment; }
    bool operator!=(const GlyphRecord& o) const { return !(*this == o); }
};

class Text : public Strokable {
public:
    using FontRef = boost::intrusive_ptr<KvelFont::Font>;
    using Glyphs = std::vector<GlyphRecord>;
    // Runs after a text was copied, with the copy and its source.
    using CopyHook = boost::function<void(Text&, const Text&)>;
    // The variant of the font for the writing mode (0 horizontal, 1
    // vertical) in the document's fonts (the document may be null); empty
    // when there is none.
    using FontVariantFinder = boost::function<FontRef(Document*, const FontRef&, int32_t)>;
    // Compound bit of the glyph outlines in object space.
    enum : uint32_t { kGlyphSource = 0x10000000 };

    Text(const Glyphs& glyphs, const FontRef& font, double fontSize);
    // No glyphs, no font.
    Text() : Text(Glyphs(), FontRef(), 0) {}
    // Everything but the caches; the copy hook runs on the new text.
    Text(const Text& source, CopyContext& context);
    void Accept(VisitorBase& visitor) override { AcceptAs(*this, visitor); }
    ContentObject* Clone(CopyContext& context) const override { return new Text(*this, context); }

    static void SetTextCopyHook(const CopyHook& hook);
    static void SetFontVariantFinder(const FontVariantFinder& finder);

    const FontRef& GetFont() const { return fFont; }
    const Glyphs& GetGlyphs() const { return fGlyphs; }
    double GetFontSize() const { return fFontSize; }
    double GetLeading() const { return fLeading; }
    double GetRise() const { return fRise; }
    double GetCharacterSpacing() const { return fCharacterSpacing; }
    double GetWordSpacing() const { return fWordSpacing; }
    const Transformation& GetTextMatrix() const { return fTextMatrix; }
    size_t GetGlyphCount() const { return fGlyphs.size(); }
    // The requested mode while the override is in force, else the font's.
    int32_t GetWritingMode() const;
    bool GetTextModuleFlag() const { return fTextModuleFlag; }
    void SetTextModuleFlag(bool value) { fTextModuleFlag = value; }
    uint8_t GetFirstByteProperty() const { return fFirstByte; }
    void SetFirstByteProperty(uint8_t value) { fFirstByte = value; }
    uint8_t GetSecondByteProperty() const { return fSecondByte; }
    void SetSecondByteProperty(uint8_t value) { fSecondByte = value; }
    double GetTextModuleMeasure() const { return fTextModuleMeasure; }
    uint32_t GetChanged() const { return fChanged; }
    bool IsFontErrorReported() const { return fFontErrorReported; }

    // Each does nothing for an equal value, else stores it and resets the
    // layout.
    void SetGlyphs(const Glyphs& glyphs);
    void SetFont(const FontRef& font);
    void SetFontSize(double size);
    void SetLeading(double leading);
    void SetRise(double rise);
    void SetCharacterSpacing(double spacing);
    void SetWordSpacing(double spacing);
    // Only the record's flags; an index past the glyphs does nothing.
    void SetGlyphFlags(size_t index, uint32_t flags);
    // Marks the text for the text module; no layout reset.
    void SetTextModuleMeasure(double value);
    void SetTextMatrix(const Transformation& matrix);
    // Own transformation and text matrix (and the writing-mode
    // compensation while the override is in force).
    Transformation GetObjectTransformation() const;
    void SetObjectTransformation(const Transformation& m);
    // The absolute transformation with the text matrix (and compensation).
    Transformation GetPageTransformation() const;
    // Takes the font's variant of the mode when there is one, from the
    // font list of the text's document (of the scratch document for a text
    // of none).
    void SetWritingMode(int32_t mode);
    // ORs into the change word; bit 1 reports a text change.
    void SetChanged(uint32_t flags);

    void ResetLayout();
    // The transformations of the glyphs and of the pen after the last; laid
    // out when empty. Fewer when the font gave fewer glyphs than records.
    const std::vector<Transformation>& GetGlyphTransformations();
    // Past the transformations laid out: the last one laid out.
    Transformation GetGlyphTransformation(size_t index);
    void LayoutGlyphs();
    bool IsLaidOut() const { return !fGlyphTransformations.empty(); }
    // The writing-mode compensation C, in the editor's units.
    Transformation GetWritingModeCompensation() const;
    bool IsWritingModeOverridden() const;

    // The measures of the text for the common properties: each rounded to a
    // whole number (halves away from zero).
    double GetEffectiveFontSize() const;
    double GetEffectiveLeading() const;
    double GetEffectiveRise() const;
    double GetTextModuleMeasurePerEm() const;
    double GetWordSpacingPerEm() const;

    // Kind 1 is the text box; kind 16 that box on the page grown by the
    // stroke.
    KvelObj::Rectangle ComputeBoundingBox(int32_t kind, double precision) override;
    bool PrepareOutlines(int32_t kind, double precision) override;
    // In object space; computed on demand.
    KvelObj::Rectangle GetTextBox();

private:
    Document* GetDocument() const;
    void ReportErrorToDocument(const KvelSys::Core::Error& error);
    // One font error for the text: its font failed it (unspecified kind).
    void ReportFontFailure();
    void CheckGlyphs();
    void BuildGlyphOutlines();
    KvelObj::Rectangle ComputeTextBox();
    // Glyph space to object space, translations in the editor's units.
    Transformation GlyphToObject(size_t index);

    Glyphs fGlyphs;
    bool fGlyphGeometryOutOfDate = true;
    bool fTextModuleFlag = false;
    bool fSourceOutlinesBuilt = false;
    bool fGlyphCheckDone = false;
    bool fFontErrorReported = false;
    std::vector<Transformation> fGlyphTransformations;
    KvelObj::Rectangle fTextBox;
    FontRef fFont;
    double fFontSize;
    uint8_t fFirstByte = 0;
    double fLeading = 0;
    double fRise = 0;
    double fCharacterSpacing = 0;
    double fWordSpacing = 0;
    Transformation fTextMatrix;
    uint8_t fSecondByte = 0;
    double fTextModuleMeasure = 0;
    uint32_t fChanged = 0;
    int32_t fWritingMode = 0;
    bool fWritingModeOverride = false;
};

// Fills the engine text with the text's font, text state, codes and
// adjustments. Where the engine's word spacing would not reach the text's
// spaces (a space code other than the single byte 32), the spacing is passed
// as an adjustment to the glyph after each space; a space that the font
// synthesises is left out and its advance and spacings passed on likewise.
void FillEngineText(const Text& text, GOText& engineText);

}  // namespace KvelDoc
