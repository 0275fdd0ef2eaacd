#pragma once
// The glyph walk of a text: glyph by glyph through the stored codes, with
// the PDF text-positioning arithmetic. The implementation is chosen from the
// font's kind: composite (Type 0) fonts split strings into multi-byte codes
// through their CMap; simple fonts take one byte per glyph; a text without
// a font of a known kind has no glyphs.
//
// The iterator copies what it needs when it is made and reads strings and
// adjustments from the text as it goes: the text must not change meanwhile.
#include <cstdint>
#include <vector>

#include "GBuffer.h"
#include "GMatrixBase.h"
#include "GPathBuffer.h"
#include "GString.h"

class GOFontResource;
class GOTextBase;

class GOTextIteratorImp {
public:
    using Matrix = GMatrixBase<double>;

    explicit GOTextIteratorImp(const GOTextBase& text);
    GOTextIteratorImp(const GOTextIteratorImp&) = delete;
    GOTextIteratorImp& operator=(const GOTextIteratorImp&) = delete;
    virtual ~GOTextIteratorImp();

    virtual bool Next();
    // The glyph's outline in glyph space; none when it has none. With
    // `pixelsPerEm` above 0 it is grid-fitted for that size where the font
    // program fits its glyphs (GFFont::GetOutline).
    virtual const GPathBuffer* GetGlyphOutline(double pixelsPerEm);
    virtual void GetCodeBytes(GBuffer& out) const;
    virtual int32_t GetUnicode();
    virtual std::vector<uint32_t> GetUnicodes();
    virtual bool IsGlyphMissing();
    // Whether a string could not be split into codes completely.
    virtual bool HasSplitError() const;
    virtual int32_t GetPositionInString() const;
    virtual void ApplyStringAdjustment();
    // Fills fGlyphBox for the current glyph; the base leaves it empty.
    virtual void MeasureGlyphBox();

    // The current glyph's box, measured on first ask: counting glyphs and
    // placing text need no boxes.
    const double* GlyphBox() {
        if (!fGlyphBoxKnown) {
            MeasureGlyphBox();
            fGlyphBoxKnown = true;
        }
        return fGlyphBox;
    }

    // Moves to the next non-empty string, applying the adjustment of every
    // string it passes; false when there is none.
    bool NextString();

    // The fields the handle reads.
    const GOTextBase& fText;
    GOFontResource* fFont;
    int32_t fStringIndex = -1;
    int32_t fStringCount = 0;
    GBuffer fString;
    double fAdjustment = 0;
    double fGlyphWidth = 0;
    Matrix fFontMatrix;
    Matrix fTextMatrix;
    Matrix fOffsetMatrix;
    Matrix fGlyphMatrix;
    double fGlyphBox[4] = {0, 0, 0, 0};
    bool fGlyphBoxKnown = false;
    double fWidthFactor = 0;
    double fFontSize = 0;
    double fCharSpacing = 0;
    double fWordSpacing = 0;
    double fHorizontalScaling = 1;
    double fRise = 0;
    Matrix fSizeMatrix;
};

// Fonts with one-byte codes: Type 1, TrueType, multiple master and Type 3.
class GOSimpleTextIteratorImp : public GOTextIteratorImp {
public:
    explicit GOSimpleTextIteratorImp(const GOTextBase& text);
    ~GOSimpleTextIteratorImp() override;

    bool Next() override;
    const GPathBuffer* GetGlyphOutline(double pixelsPerEm) override;
    void GetCodeBytes(GBuffer& out) const override;
    bool IsGlyphMissing() override;
    bool HasSplitError() const override { return false; }
    int32_t GetPositionInString() const override { return fPosition; }
    void ApplyStringAdjustment() override;
    void MeasureGlyphBox() override;

private:
    void ReadGlyph();

    int32_t fPosition = -1;
    int32_t fCode = 0;
    int32_t fOutlineCode = -1;
    double fOutlineSize = 0;
    GPathBuffer fOutline;
};

class GOTextIterator {
public:
    using Matrix = GMatrixBase<double>;

    explicit GOTextIterator(const GOTextBase& text);
    GOTextIterator(const GOTextIterator&) = delete;
    GOTextIterator& operator=(const GOTextIterator&) = delete;
    ~GOTextIterator();

    bool Next() { return fImp->Next(); }
    double GetAdjustment() const { return fImp->fAdjustment; }
    double GetGlyphWidth() const { return fImp->fGlyphWidth; }
    // The running text matrix; after the walk, the matrix at the end of the
    // text (the trailing adjustment not applied).
    const Matrix& GetTextMatrix() const { return fImp->fTextMatrix; }
    // offset x size x Tm: maps scaled glyph space (glyph space after the
    // font matrix) into the text's space, without the element's matrix.
    const Matrix& GetGlyphMatrix();
    const double* GetGlyphBox() { return fImp->GlyphBox(); }
    const Matrix& GetFontMatrix() const { return fImp->fFontMatrix; }
    // The glyph's outline in glyph space, grid-fitted for an em of
    // `pixelsPerEm` device pixels when that is above 0 and the font
    // program fits its glyphs.
    const GPathBuffer* GetGlyphOutline(double pixelsPerEm = 0) { return fImp->GetGlyphOutline(pixelsPerEm); }
    // The first character of the current glyph through the font's
    // encoding; -1 when it has none.
    int32_t GetUnicode() { return fImp->GetUnicode(); }
    // Every character the current glyph stands for, as code points: the
    // font's encoding's, else (a font without one) its ToUnicode map's; the
    // letters of a Latin ligature (U+FB00 to U+FB06) one by one. None when
    // the font does not say.
    std::vector<uint32_t> GetUnicodes() { return fImp->GetUnicodes(); }
    // The same as Unicode text; false (`out` cleared) when there is none.
    bool GetUnicodeText(GString& out);
    bool IsGlyphMissing() { return fImp->IsGlyphMissing(); }
    bool HasSplitError() const { return fImp->HasSplitError(); }
    int32_t GetPositionInString() const { return fImp->GetPositionInString(); }
    int32_t GetStringIndex() const { return fImp->fStringIndex; }
    void GetCodeBytes(GBuffer& out) const { fImp->GetCodeBytes(out); }
    // The current code as text of the font's encoding; false (and `out`
    // cleared) when it does not convert exactly to Unicode.
    bool GetText(GString& out) const;

private:
    GOTextIteratorImp* fImp;
};

// A glyph outline as path data (glyph space, every contour closed as the
// program closes it).
void GOAppendGlyphOutline(const std::vector<struct GFPathOp>& ops, GPathBuffer& out);
