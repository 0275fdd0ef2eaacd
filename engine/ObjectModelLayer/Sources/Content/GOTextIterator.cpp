/*
 * Walks the glyphs of a text while carrying a running text matrix. The handle picks an
 * implementation by the font's kind. For simple fonts, Next first moves the matrix past the glyph
 * it leaves, then reads the next code, or calls NextString, which applies the adjustments between
 * strings. The matrix thus stands at the start of the current glyph, and at the end of the text
 * once Next has answered false. Widths are read with each glyph, while boxes and outlines are
 * worked out on request and kept. Character queries start from the current glyph's code bytes.
 */
#include "GOTextIterator.h"

#include <cstring>

#include "GEncoding.h"
#include "GFCMapCID.h"
#include "GException.h"
#include "GFFont.h"
#include "GNumerics.h"
#include "GOCompositeTextIteratorImp.h"
#include "GOFontResource.h"
#include "GOSimpleFontResource.h"
#include "GOTextBase.h"
#include "GOTextState.h"
#include "GOType0FontResource.h"
#include "GUnicodeEncoding.h"

namespace {

bool GOTextIterIsZero(double value) {
    const GEngineTolerance t = GGetEngineTolerance();
    return GIsEqualDouble(value, 0, t.tolerance, t.relative);
}

// The code points of UTF-16 units; a surrogate without its other half
// stands for itself.
std::vector<uint32_t> GOTextIterCodePoints(const std::vector<uint16_t>& units) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < units.size(); ++i) {
        const uint32_t unit = units[i];
        // The bound on i + 1 is tested before the next unit is read, so a high surrogate at the
        // very end falls through and is kept as it is.
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] < 0xE000) {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            out.push_back(0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00u));
            ++i;
        } else {
            out.push_back(unit);
        }
    }
    return out;
}

// The units of the engine's Unicode text (two bytes each, machine order).
std::vector<uint16_t> GOTextIterUnits(const GBuffer& unicode) {
    // The halved length drops an odd last byte, and the copy below takes just the whole units.
    std::vector<uint16_t> units(static_cast<size_t>(unicode.Length() / 2));
    if (!units.empty()) std::memcpy(units.data(), unicode.Data(), units.size() * 2);
    return units;
}

// The units the font's encoding gives the code bytes; false when it gives
// none or does not convert them exactly.
bool GOTextIterEncodingUnits(GOFontResource* font, const GBuffer& bytes, std::vector<uint16_t>& out) {
    out.clear();
    const GEncoding* encoding = font->GetTextEncoding();
    if (!encoding) return false;
    GBuffer unicode;
    if (encoding->ToUnicode(bytes, GUnicodeEncoding::Instance(), unicode) != kEncodingExact) return false;
    out = GOTextIterUnits(unicode);
    // An exact conversion to no units also counts as failure, so callers may take the first unit
    // after a true answer.
    return !out.empty();
}

}  // namespace

void GOAppendGlyphOutline(const std::vector<GFPathOp>& ops, GPathBuffer& out) {
    for (const GFPathOp& op : ops) {
        switch (op.kind) {
        case GFPathOp::kMove:
            out.AppendMoveTo(GPointBase<double>(op.pts[0], op.pts[1]));
            break;
        case GFPathOp::kLine:
            out.AppendLineTo(GPointBase<double>(op.pts[0], op.pts[1]));
            break;
        case GFPathOp::kCubic:
            out.AppendCurveTo(GPointBase<double>(op.pts[0], op.pts[1]), GPointBase<double>(op.pts[2], op.pts[3]),
                              GPointBase<double>(op.pts[4], op.pts[5]));
            break;
        case GFPathOp::kClose:
            out.AppendClose();
            break;
        }
    }
}

// --- GOTextIteratorImp ---

GOTextIteratorImp::GOTextIteratorImp(const GOTextBase& text) : fText(text), fFont(text.GetFont()) {
    // The text state is copied once here, so later changes to size, spacing or scaling do not
    // reach a walk already begun; strings and adjustments are still read from the text.
    fStringCount = text.GetStringCount();
    fTextMatrix = text.GetTextMatrix();
    const GOTextState* state = text.GetTextState();
    fFontSize = state->GetFontSize();
    fCharSpacing = state->GetCharSpacing();
    fWordSpacing = state->GetWordSpacing();
    fHorizontalScaling = state->GetHorizontalScaling();
    fRise = state->GetRise();
    if (fFont) {
        double m[6];
        fFont->GetFontMatrix(m);
        fFontMatrix = Matrix(m[0], m[1], m[2], m[3], m[4], m[5]);
    }
    fWidthFactor = fFontMatrix.a + fFontMatrix.c;
    // Maps (x, y) to (x * size * scaling, y * size + rise). With size 12, scaling 1 and rise 3,
    // the point (0.5, 1) becomes (6, 15). The horizontal scaling leaves heights alone.
    fSizeMatrix = Matrix(fFontSize * fHorizontalScaling, 0, 0, fFontSize, 0, fRise);
}

GOTextIteratorImp::~GOTextIteratorImp() = default;

// These defaults serve a text without a usable font: the walk ends at once and each query gives
// its empty answer.
bool GOTextIteratorImp::Next() { return false; }
const GPathBuffer* GOTextIteratorImp::GetGlyphOutline(double) { return nullptr; }
void GOTextIteratorImp::GetCodeBytes(GBuffer& out) const { out.Clear(); }
bool GOTextIteratorImp::IsGlyphMissing() { return true; }
bool GOTextIteratorImp::HasSplitError() const { return false; }
int32_t GOTextIteratorImp::GetPositionInString() const { return -1; }
void GOTextIteratorImp::ApplyStringAdjustment() {}
void GOTextIteratorImp::MeasureGlyphBox() {}

int32_t GOTextIteratorImp::GetUnicode() {
    GBuffer bytes;
    GetCodeBytes(bytes);
    std::vector<uint16_t> units;
    if (bytes.IsEmpty() || !fFont || !GOTextIterEncodingUnits(fFont, bytes, units)) return -1;
    // A surrogate pair gives the code point it stands for.
    return static_cast<int32_t>(GOTextIterCodePoints(units).front());
}

std::vector<uint32_t> GOTextIteratorImp::GetUnicodes() {
    GBuffer bytes;
    GetCodeBytes(bytes);
    std::vector<uint32_t> out;
    // The code is packed into a 32-bit value below, so more than four bytes cannot be looked up.
    if (bytes.IsEmpty() || !fFont || bytes.Length() > 4) return out;
    std::vector<uint16_t> units;
    if (!fFont->GetTextEncoding()) {
        // A font without an encoding of its own for text (a composite font)
        // says through its ToUnicode map.
        if (const GFCMapCID* map = fFont->GetToUnicodeMap()) {
            uint32_t value = 0;
            // The first byte is the most significant: 01 2C becomes 0x012C. The length is passed
            // along too, since codes of different lengths can share a value.
            for (int32_t i = 0; i < bytes.Length(); ++i) value = (value << 8) | bytes[i];
            map->GetUnicode(GFCMapCID::Code{value, bytes.Length()}, units);
        }
    } else {
        GOTextIterEncodingUnits(fFont, bytes, units);
    }
    // Indexed by the distance from U+FB00, so the order matters: U+FB03 takes entry 3, "ffi". The
    // last two code points both spell "st".
    static const char* const kLigatures[] = {"ff", "fi", "fl", "ffi", "ffl", "st", "st"};
    for (uint32_t c : GOTextIterCodePoints(units)) {
        if (c >= 0xFB00 && c <= 0xFB06) {
            for (const char* letter = kLigatures[c - 0xFB00]; *letter; ++letter) out.push_back(static_cast<uint8_t>(*letter));
        } else {
            out.push_back(c);
        }
    }
    return out;
}

bool GOTextIteratorImp::NextString() {
    do {
        ++fStringIndex;
        if (fStringIndex >= fStringCount) {
            // The index is held at the count, which marks the end of the walk: later Next calls
            // and the position checks in the other methods test for it.
            fStringIndex = fStringCount;
            fString.Clear();
            return false;
        }
        fText.GetString(fStringIndex, fString);
        // Applied before the test for an empty string, because an empty string shows nothing but
        // its adjustment still moves what follows.
        ApplyStringAdjustment();
    } while (fString.IsEmpty());
    return true;
}

// --- GOSimpleTextIteratorImp ---

GOSimpleTextIteratorImp::GOSimpleTextIteratorImp(const GOTextBase& text) : GOTextIteratorImp(text) {}

GOSimpleTextIteratorImp::~GOSimpleTextIteratorImp() = default;

void GOSimpleTextIteratorImp::ReadGlyph() {
    // Brings the width from glyph space to text space for size 1: with a font matrix of 0.001 on
    // the diagonal, a width of 500 becomes 0.5.
    fGlyphWidth = static_cast<GOSimpleFontResource*>(fFont)->GetWidth(fCode) * fWidthFactor;
    // Makes GlyphBox measure again; otherwise it would go on giving the previous glyph's box.
    fGlyphBoxKnown = false;
}

void GOSimpleTextIteratorImp::MeasureGlyphBox() {
    auto* font = static_cast<GOSimpleFontResource*>(fFont);
    double box[4] = {0, 0, 0, 0};
    try {
        if (!font->GetGlyphBox(fCode, box)) {
            // A failed measurement may have written some of the values, so all four are reset.
            for (double& v : box) v = 0;
        }
    } catch (GException&) {
        // A glyph the program cannot measure has an empty box; the walk
        // goes on with its width.
        for (double& v : box) v = 0;
    }
    for (int i = 0; i < 4; ++i) fGlyphBox[i] = box[i];
}

bool GOSimpleTextIteratorImp::Next() {
    // An index of -1 means that no glyph has been read yet, so there is no advance to apply.
    if (fStringIndex != -1) {
        if (fStringIndex >= fStringCount) return false;
        // The advance of the glyph being left. With width 0.5, size 12, character spacing 1 and
        // scaling 1 it is 7. Word spacing is added for code 32, whatever glyph the font shows for
        // it.
        const double tx = (fGlyphWidth * fFontSize + fCharSpacing + (fCode == 32 ? fWordSpacing : 0)) *
                          fHorizontalScaling;
        fTextMatrix.PreConcat(Matrix(1, 0, 0, 1, tx, 0));
        ++fPosition;
        if (fPosition < fString.Length()) {
            fCode = fString[fPosition];
            // The adjustment belongs to the gap before a string, so it is reported with the first
            // glyph and is 0 for the rest.
            fAdjustment = 0;
            ReadGlyph();
            return true;
        }
    }
    if (!NextString()) return false;
    fPosition = 0;
    fCode = fString[0];
    ReadGlyph();
    return true;
}

void GOSimpleTextIteratorImp::ApplyStringAdjustment() {
    // Overwritten for each string passed: after empty strings the field holds the last adjustment
    // alone, although the matrix has moved by all of them.
    fAdjustment = fText.GetAdjustment(fStringIndex);
    if (GOTextIterIsZero(fAdjustment)) return;
    // Thousandths of the font size, with the sign turned: 250 at size 12 and scaling 1 moves by
    // -3, which tightens the gap.
    const double tx = -(fAdjustment * 0.001 * fFontSize * fHorizontalScaling);
    fTextMatrix.PreConcat(Matrix(1, 0, 0, 1, tx, 0));
}

const GPathBuffer* GOSimpleTextIteratorImp::GetGlyphOutline(double pixelsPerEm) {
    if (fPosition < 0 || fStringIndex >= fStringCount) return nullptr;
    // One outline is kept, for the last code and size asked. The key is stored before loading, so
    // a glyph that fails is not loaded again on a repeated call. The returned pointer refers to
    // this buffer, whose content is replaced when another code or size is asked.
    if (fCode != fOutlineCode || pixelsPerEm != fOutlineSize) {
        fOutlineCode = fCode;
        fOutlineSize = pixelsPerEm;
        fOutline.Clear();
        std::vector<GFPathOp> ops;
        try {
            if (static_cast<GOSimpleFontResource*>(fFont)->GetGlyphOutline(fCode, ops, pixelsPerEm))
                GOAppendGlyphOutline(ops, fOutline);
        } catch (GException&) {
            // A broken program gives glyphs without outlines, not a failed walk.
            fOutline.Clear();
        }
    }
    return fOutline.IsEmpty() ? nullptr : &fOutline;
}

void GOSimpleTextIteratorImp::GetCodeBytes(GBuffer& out) const {
    out.Clear();
    // Before the first Next the position is -1, and after the last glyph the index equals the
    // count; both leave the buffer empty.
    if (fPosition >= 0 && fStringIndex < fStringCount) out.AppendByte(static_cast<uint8_t>(fCode));
}

bool GOSimpleTextIteratorImp::IsGlyphMissing() {
    return static_cast<GOSimpleFontResource*>(fFont)->IsGlyphMissing(fCode);
}

// --- GOTextIterator ---

GOTextIterator::GOTextIterator(const GOTextBase& text) {
    // The kind set and the actual class must both agree, because GOSimpleTextIteratorImp casts the
    // font without checking. A null font or another kind gets the base implementation, which has
    // no glyphs.
    GOFontResource* font = text.GetFont();
    if (font && font->GetTypeSet().Intersects(GOTypeSet(GOType0FontResource::kKind)) &&
        dynamic_cast<GOType0FontResource*>(font))
        fImp = new GOCompositeTextIteratorImp(text);
    else if (font && font->GetTypeSet().Intersects(GOTypeSet(GOSimpleFontResource::kKind)) &&
             dynamic_cast<GOSimpleFontResource*>(font))
        fImp = new GOSimpleTextIteratorImp(text);
    else
        fImp = new GOTextIteratorImp(text);
}

GOTextIterator::~GOTextIterator() { delete fImp; }

const GOTextIterator::Matrix& GOTextIterator::GetGlyphMatrix() {
    // The order matters: the offset applies in scaled glyph space, then size and rise, then the
    // running text matrix. The result lives in the implementation, so the next call overwrites
    // what an earlier reference shows.
    Matrix m = fImp->fOffsetMatrix;
    m.Concat(fImp->fSizeMatrix);
    m.Concat(fImp->fTextMatrix);
    fImp->fGlyphMatrix = m;
    return fImp->fGlyphMatrix;
}

bool GOTextIterator::GetUnicodeText(GString& out) {
    GBuffer units;
    for (uint32_t c : fImp->GetUnicodes()) {
        if (c >= 0x10000 && c < 0x110000) {
            // Splits a code point above the 16-bit range into two halves: 0x1F600 less 0x10000 is
            // 0xF600, giving D83D and DE00. Values from 0x110000 up have no such form and are left
            // out.
            units.AppendUnit(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            units.AppendUnit(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else if (c < 0x10000) {
            units.AppendUnit(static_cast<char16_t>(c));
        }
    }
    if (units.IsEmpty()) {
        out.Clear();
        return false;
    }
    out = GString(units, GUnicodeEncoding::Instance());
    return true;
}

bool GOTextIterator::GetText(GString& out) const {
    GBuffer bytes;
    fImp->GetCodeBytes(bytes);
    const GEncoding* encoding = fImp->fFont ? fImp->fFont->GetTextEncoding() : nullptr;
    if (encoding && !bytes.IsEmpty()) {
        GBuffer unicode;
        if (encoding->ToUnicode(bytes, GUnicodeEncoding::Instance(), unicode) == kEncodingExact) {
            // The Unicode conversion is just a test: the text returned keeps the original code
            // bytes together with the font's encoding.
            out = GString(bytes, encoding);
            return true;
        }
    }
    out.Clear();
    return false;
}
