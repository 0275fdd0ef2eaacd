#pragma once
// The glyph walk of text in a composite (Type 0) font: each string is split
// into one- to four-byte codes through the font's CMap, each code mapped to
// its CID (0 when the CMap maps none), and the text matrix moved glyph by
// glyph along the font's writing mode. Bytes that fit no code of the CMap
// end the walk after the codes before them, with the split error set.
#include <cstdint>
#include <vector>

#include "GFCMapCID.h"
#include "GFEncoding.h"
#include "GOTextIterator.h"

class GOType0FontResource;

class GOCompositeTextIteratorImp : public GOTextIteratorImp {
public:
    explicit GOCompositeTextIteratorImp(const GOTextBase& text);
    ~GOCompositeTextIteratorImp() override;

    bool Next() override;
    const GPathBuffer* GetGlyphOutline(double pixelsPerEm) override;
    void GetCodeBytes(GBuffer& out) const override;
    bool IsGlyphMissing() override;
    bool HasSplitError() const override { return fSplitError; }
    int32_t GetPositionInString() const override;
    void ApplyStringAdjustment() override;
    void MeasureGlyphBox() override;
    // The first character of the current glyph's text (see GetGlyphText).
    int32_t GetUnicode() override;

    // The text the font gives the current glyph as UTF-16 code units: its
    // "ToUnicode" map's, else that of its CID in the font's character
    // collection; false when it has none.
    bool GetGlyphText(std::vector<uint16_t>& out);
    // The CID of the current glyph (0 before the first).
    uint32_t GetCID() const;
    // The vertical displacement of the current glyph per unit of font size.
    double GetVerticalWidth() const { return fW1; }

private:
    // Splits the current string into codes and CIDs; false when it yields none.
    bool SplitString();
    void ReadGlyph();
    void Advance();
    // Whether a code is current.
    bool Current() const;
    // The font's encoding, made on first use; may throw as the font does.
    const GFEncodingComposite& Encoding();

    GOType0FontResource* fType0;
    GFEncodingComposite* fEncoding = nullptr;
    std::vector<GFCMapCID::Code> fCodes;
    std::vector<uint32_t> fCIDs;
    std::vector<int32_t> fOffsets;
    int32_t fIndex = -1;
    bool fSplitError = false;
    bool fVertical = false;
    double fVerticalFactor = 0;
    double fW1 = 0;
    int64_t fOutlineCID = -1;
    double fOutlineSize = 0;
    GPathBuffer fOutline;
};
