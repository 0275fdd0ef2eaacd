#include "GOCompositeTextIteratorImp.h"

#include "GException.h"
#include "GFFont.h"
#include "GNumerics.h"
#include "GOTextBase.h"
#include "GOType0FontResource.h"

GOCompositeTextIteratorImp::GOCompositeTextIteratorImp(const GOTextBase& text)
    : GOTextIteratorImp(text), fType0(static_cast<GOType0FontResource*>(fFont)) {
    fVertical = fType0->GetWritingMode() == 1;
    fVerticalFactor = fFontMatrix.b + fFontMatrix.d;
}

GOCompositeTextIteratorImp::~GOCompositeTextIteratorImp() { delete fEncoding; }

bool GOCompositeTextIteratorImp::SplitString() {
    fCodes.clear();
    fCIDs.clear();
    fOffsets.clear();
    fIndex = 0;
    const GFCMapCID& cmap = fType0->GetCMap();
    if (!cmap.Decode(fString, fCodes)) {
        fSplitError = true;
        // Keep the codes before the first bytes that fit no code. The CMap
        // splits greedily from the start, so a prefix ending on a code
        // boundary splits cleanly exactly when all its codes are real ones:
        // the longest clean prefix is found by halving.
        std::vector<int32_t> ends(fCodes.size() + 1, 0);
        for (size_t i = 0; i < fCodes.size(); ++i) ends[i + 1] = ends[i] + fCodes[i].length;
        size_t low = 0;
        size_t high = fCodes.size();
        std::vector<GFCMapCID::Code> scratch;
        while (low < high) {
            const size_t mid = (low + high + 1) / 2;
            if (cmap.Decode(GBuffer(fString.Data(), ends[mid]), scratch))
                low = mid;
            else
                high = mid - 1;
        }
        fCodes.resize(low);
    }
    int32_t offset = 0;
    for (const GFCMapCID::Code& code : fCodes) {
        uint32_t cid = 0;
        if (!cmap.GetCID(code, cid)) cid = 0;
        fCIDs.push_back(cid);
        fOffsets.push_back(offset);
        offset += code.length;
    }
    return !fCodes.empty();
}

void GOCompositeTextIteratorImp::ReadGlyph() {
    const uint32_t cid = fCIDs[static_cast<size_t>(fIndex)];
    fGlyphWidth = fType0->GetWidth(cid) * fWidthFactor;
    double vx = 0, vy = 0, w1y = 0;
    fType0->GetVerticalMetrics(cid, vx, vy, w1y);
    fW1 = w1y * fVerticalFactor;
    fGlyphBoxKnown = false;
    if (fVertical)
        fOffsetMatrix = Matrix(1, 0, 0, 1, -vx / 1000, -vy / 1000);
    else
        fOffsetMatrix = Matrix();
}

const GFEncodingComposite& GOCompositeTextIteratorImp::Encoding() {
    if (!fEncoding) fEncoding = new GFEncodingComposite(fType0->GetCompositeEncoding());
    return *fEncoding;
}

bool GOCompositeTextIteratorImp::GetGlyphText(std::vector<uint16_t>& out) {
    out.clear();
    if (!Current()) return false;
    try {
        return Encoding().GetText(fCodes[static_cast<size_t>(fIndex)], out);
    } catch (GException&) {
        // A font that cannot be read gives no text.
        out.clear();
        return false;
    }
}

int32_t GOCompositeTextIteratorImp::GetUnicode() {
    std::vector<uint16_t> units;
    if (!GetGlyphText(units) || units.empty()) return -1;
    uint32_t value = units[0];
    // A surrogate pair gives the code point it stands for.
    if (value >= 0xD800 && value < 0xDC00 && units.size() >= 2 && units[1] >= 0xDC00 && units[1] < 0xE000)
        value = 0x10000 + ((value - 0xD800) << 10) + (units[1] - 0xDC00u);
    return static_cast<int32_t>(value);
}

void GOCompositeTextIteratorImp::MeasureGlyphBox() {
    for (double& v : fGlyphBox) v = 0;
    if (!Current()) return;
    const uint32_t cid = fCIDs[static_cast<size_t>(fIndex)];
    try {
        const uint32_t glyph = Encoding().GetGlyph(cid);
        const GFFont& font = fEncoding->GetFont();
        if (glyph != 0 && !font.IsEmpty() && static_cast<int32_t>(glyph) < font.GetGlyphCount())
            GFGlyphMetrics(font).GetBox(glyph, fGlyphBox);
    } catch (GException&) {
        // A glyph the program cannot measure has an empty box.
        for (double& v : fGlyphBox) v = 0;
    }
}

void GOCompositeTextIteratorImp::Advance() {
    const GFCMapCID::Code& code = fCodes[static_cast<size_t>(fIndex)];
    const double wordSpacing = (code.length == 1 && code.value == 32) ? fWordSpacing : 0;
    if (fVertical) {
        const double ty = fW1 * fFontSize + fCharSpacing + wordSpacing;
        fTextMatrix.PreConcat(Matrix(1, 0, 0, 1, 0, ty));
    } else {
        const double tx = (fGlyphWidth * fFontSize + fCharSpacing + wordSpacing) * fHorizontalScaling;
        fTextMatrix.PreConcat(Matrix(1, 0, 0, 1, tx, 0));
    }
}

bool GOCompositeTextIteratorImp::Next() {
    if (fStringIndex != -1) {
        if (fStringIndex >= fStringCount) return false;
        Advance();
        ++fIndex;
        if (fIndex < static_cast<int32_t>(fCodes.size())) {
            fAdjustment = 0;
            ReadGlyph();
            return true;
        }
        if (fSplitError) {
            // Bytes that fit no code: nothing after them can be placed.
            fStringIndex = fStringCount;
            return false;
        }
    }
    if (!NextString()) return false;
    if (!SplitString()) {
        fStringIndex = fStringCount;
        return false;
    }
    ReadGlyph();
    return true;
}

void GOCompositeTextIteratorImp::ApplyStringAdjustment() {
    fAdjustment = fText.GetAdjustment(fStringIndex);
    const GEngineTolerance t = GGetEngineTolerance();
    if (GIsEqualDouble(fAdjustment, 0, t.tolerance, t.relative)) return;
    if (fVertical)
        fTextMatrix.PreConcat(Matrix(1, 0, 0, 1, 0, -(fAdjustment * 0.001 * fFontSize)));
    else
        fTextMatrix.PreConcat(Matrix(1, 0, 0, 1, -(fAdjustment * 0.001 * fFontSize * fHorizontalScaling), 0));
}

bool GOCompositeTextIteratorImp::Current() const {
    return fStringIndex >= 0 && fStringIndex < fStringCount && fIndex >= 0 &&
           fIndex < static_cast<int32_t>(fCodes.size());
}

void GOCompositeTextIteratorImp::GetCodeBytes(GBuffer& out) const {
    out.Clear();
    if (!Current()) return;
    const GFCMapCID::Code& code = fCodes[static_cast<size_t>(fIndex)];
    for (int32_t i = code.length - 1; i >= 0; --i) out.AppendByte(static_cast<uint8_t>(code.value >> (8 * i)));
}

int32_t GOCompositeTextIteratorImp::GetPositionInString() const {
    return Current() ? fOffsets[static_cast<size_t>(fIndex)] : -1;
}

uint32_t GOCompositeTextIteratorImp::GetCID() const { return Current() ? fCIDs[static_cast<size_t>(fIndex)] : 0; }

bool GOCompositeTextIteratorImp::IsGlyphMissing() {
    GBuffer bytes;
    GetCodeBytes(bytes);
    return bytes.IsEmpty() || fType0->HasMissingGlyphs(bytes);
}

const GPathBuffer* GOCompositeTextIteratorImp::GetGlyphOutline(double pixelsPerEm) {
    if (!Current()) return nullptr;
    const uint32_t cid = GetCID();
    if (static_cast<int64_t>(cid) != fOutlineCID || pixelsPerEm != fOutlineSize) {
        fOutlineCID = cid;
        fOutlineSize = pixelsPerEm;
        fOutline.Clear();
        try {
            const uint32_t glyph = Encoding().GetGlyph(cid);
            std::vector<GFPathOp> ops;
            if (glyph != 0 && fEncoding->GetFont().GetOutline(glyph, ops, pixelsPerEm))
                GOAppendGlyphOutline(ops, fOutline);
        } catch (GException&) {
            fOutline.Clear();
        }
    }
    return fOutline.IsEmpty() ? nullptr : &fOutline;
}
