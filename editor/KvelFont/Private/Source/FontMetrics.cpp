// The metrics of a font's glyphs (advance widths, boxes, vertical metrics)
// and its ascent and descent, from the engine's font resource; what the
// font does not state is measured from its glyphs. Also the codes of text
// that the measuring needs.
#include <cmath>

#include "FontImpl.h"
#include "FontManager.h"
#include "GADict.h"
#include "GBuffer.h"
#include "GException.h"
#include "GFEncoding.h"
#include "GFException.h"
#include "GOFontResource.h"
#include "GOSimpleFontResource.h"
#include "GOType0FontResource.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "GUnicodeEncoding.h"
#include "PdfGeometry.h"
#include "Uni16Conversions.h"

namespace KvelFont {

namespace {

// GetMeasuredAscent tries these in order and stops at the first usable glyph, so the digits come
// before the letters. The lowercase letters are ones that rise above the x-height and do not
// usually descend, as the whole box height is taken for the ascent.
const char kMeasuringString[] = "1234567890bdfhkltABCDEFGHIJKLMNOPQRSTUVWXYZ";

// The first number of the font matrix; 1 when the resource gives none.
double MatrixScale(GOFontResource& resource) {
    // Starts as the identity, so the result is 1 if the call leaves the array alone. Callers
    // divide by the result, which is why zero and non-finite values become 1 as well.
    double matrix[6] = {1, 0, 0, 1, 0, 0};
    resource.GetFontMatrix(matrix);
    return matrix[0] != 0 && std::isfinite(matrix[0]) ? matrix[0] : 1;
}

// The CID of a code of a composite font; false when it maps none.
bool CIDOf(GOType0FontResource& composite, const CharacterCode& code, uint32_t& cid) {
    std::vector<GFCMapCID::Code> codes;
    // The bytes must make up exactly one code. If the CMap splits them into two, there is no
    // single CID to answer with.
    if (!composite.GetCMap().Decode(GBuffer(code.bytes, code.length), codes) || codes.size() != 1) return false;
    return composite.GetCID(codes[0], cid);
}

// The box of a CID from the descendant's program (left, bottom, right,
// top); false when the program has no glyph for it.
bool CIDBox(GOType0FontResource& composite, uint32_t cid, double box[4]) {
    const GFEncodingComposite& encoding = composite.GetCompositeEncoding();
    if (encoding.GetFont().IsEmpty()) return false;
    const uint32_t glyph = encoding.GetGlyph(cid);
    // Glyph 0 stands for a missing glyph, except for CID 0, which may rightly map to it.
    if (glyph == 0 && cid != 0) return false;
    GFGlyphMetrics(encoding.GetFont()).GetBox(glyph, box);
    return true;
}

bool IsZeroBox(const double box[4]) {
    for (int i = 0; i < 4; ++i)
        if (std::fabs(box[i]) > 1e-6) return false;
    return true;
}

// The box of the resource's font (left, bottom, right, top) as the font
// dictionary states it.
void FontBox(Font& font, double box[4]) {
    const KvelObj::Rectangle r = font.GetFontBBox();
    // The rectangle is in thousandths and has a width and height instead of far sides: y -200 with
    // height 1100 gives a bottom of -0.2 and a top of 0.9. The sums are made in double so that
    // they cannot overflow an integer.
    box[0] = r.x.value / 1000.0;
    box[1] = r.y.value / 1000.0;
    box[2] = (static_cast<double>(r.x.value) + r.width.value) / 1000.0;
    box[3] = (static_cast<double>(r.y.value) + r.height.value) / 1000.0;
}

}  // namespace

KvelSys::Core::uni16string MessageOf(const GException& e) {
    KvelSys::Core::uni16string text;
    KvelSys::Core::Utf8ToUni16String(e.GetMessageText().ToStdString(GUTF8Encoding::Instance()), text);
    return text;
}

namespace {
// Such a space has no glyph to read, so the functions below give it a fixed advance of 0.2 over
// the matrix scale and an empty box.
bool IsSyntheticSpace(Font& font, const CharacterCode& code) {
    return font.HasNoSpaceGlyph() && code == font.GetSpaceCode();
}
}  // namespace

int32_t Font::GetGlyphWidth(const CharacterCode& code) {
    auto cached = fImpl->widthCache.find(code);
    if (cached != fImpl->widthCache.end()) return cached->second;
    GOFontResource* resource = GetFontResource();
    if (!resource || code.length == 0) return 0;
    double width = 0;
    if (IsSyntheticSpace(*this, code)) {
        // With a matrix that starts with 2, this is 0.2 / 2 = 0.1 before conversion.
        width = 0.2 / MatrixScale(*resource);
    } else if (auto* composite = dynamic_cast<GOType0FontResource*>(resource)) {
        uint32_t cid = 0;
        if (CIDOf(*composite, code, cid)) {
            width = composite->GetWidth(cid);
            // A zero width is replaced by that of CID 0.
            if (width == 0) width = composite->GetWidth(0);
        }
    } else if (auto* simple = dynamic_cast<GOSimpleFontResource*>(resource)) {
        if (code.length != 1) {
            // The comparison ends the recursion when the .notdef code is itself not one byte long.
            // The width is cached under the .notdef code, not under the longer one.
            const CharacterCode notdef = GetNotdefCode();
            return code == notdef ? 0 : GetGlyphWidth(notdef);
        }
        width = simple->GetWidth(code.bytes[0]);
    }
    const int32_t length = PdfLengthToLength(std::isfinite(width) ? width : 0);
    // A zero is cached too, for instance for a composite code without a CID.
    fImpl->widthCache[code] = length;
    return length;
}

namespace {
// The box of a code's glyph as the resource gives it; longer codes of a
// simple font take the box of its .notdef code.
KvelObj::Rectangle ReadGlyphBoxOf(Font& font, GOFontResource* resource, const CharacterCode& code) {
    double box[4] = {0, 0, 0, 0};
    try {
        if (auto* composite = dynamic_cast<GOType0FontResource*>(resource)) {
            uint32_t cid = 0;
            if (!CIDOf(*composite, code, cid)) return KvelObj::Rectangle();
            // A missing or empty glyph takes the box of CID 0. The sides are cleared first, so
            // that the box stays zero if CID 0 has no glyph either.
            if (!CIDBox(*composite, cid, box) || IsZeroBox(box)) {
                for (double& side : box) side = 0;
                CIDBox(*composite, 0, box);
            }
            // Moves the box from the horizontal origin to the vertical one. With vx 0.5 and vy
            // 0.88, a box of 0.1, -0.1, 0.9, 0.8 becomes -0.4, -0.98, 0.4, -0.08.
            if (font.GetWritingMode() == Font::kVertical) {
                double vx = 0, vy = 0, w1 = 0;
                composite->GetVerticalMetrics(cid, vx, vy, w1);
                box[0] -= vx;
                box[2] -= vx;
                box[1] -= vy;
                box[3] -= vy;
            }
        } else if (auto* simple = dynamic_cast<GOSimpleFontResource*>(resource)) {
            if (code.length != 1) {
                const CharacterCode notdef = font.GetNotdefCode();
                return code == notdef ? KvelObj::Rectangle() : font.GetGlyphBBox(notdef);
            }
            simple->GetGlyphBox(code.bytes[0], box);
        }
    } catch (const GException& e) {
        // Callers of GetGlyphBBox therefore have to catch a uni16string, not a GException. Nothing
        // is cached for the code in that case.
        throw MessageOf(e);
    }
    return PdfRectToRectangle(box);
}
}  // namespace

KvelObj::Rectangle Font::GetGlyphBBox(const CharacterCode& code) {
    auto cached = fImpl->boxCache.find(code);
    if (cached != fImpl->boxCache.end()) return cached->second;
    GOFontResource* resource = GetFontResource();
    // These empty answers are not cached, so a later call looks at the resource again.
    if (!resource || code.length == 0 || IsSyntheticSpace(*this, code)) return KvelObj::Rectangle();
    const KvelObj::Rectangle box = ReadGlyphBoxOf(*this, resource, code);
    fImpl->boxCache[code] = box;
    return box;
}

// Gives the offset that GetGlyphBBox has already subtracted from the box of a vertical font.
// Outside vertical composite fonts it is the zero point.
KvelObj::Point Font::GetVerticalOrigin(const CharacterCode& code) {
    auto* composite = dynamic_cast<GOType0FontResource*>(GetFontResource());
    if (!composite || GetWritingMode() != kVertical || IsSyntheticSpace(*this, code)) return KvelObj::Point();
    uint32_t cid = 0;
    if (!CIDOf(*composite, code, cid)) return KvelObj::Point();
    double vx = 0, vy = 0, w1 = 0;
    composite->GetVerticalMetrics(cid, vx, vy, w1);
    return KvelObj::Point(PdfLengthToLength(vx), PdfLengthToLength(vy));
}

int32_t Font::GetVerticalAdvance(const CharacterCode& code) {
    GOFontResource* resource = GetFontResource();
    if (!resource) return 0;
    // Negative, because vertical text advances downwards.
    if (IsSyntheticSpace(*this, code)) return PdfLengthToLength(-0.2 / MatrixScale(*resource));
    if (auto* composite = dynamic_cast<GOType0FontResource*>(resource)) {
        uint32_t cid = 0;
        if (!CIDOf(*composite, code, cid)) return 0;
        double vx = 0, vy = 0, w1 = 0;
        composite->GetVerticalMetrics(cid, vx, vy, w1);
        return PdfLengthToLength(w1);
    }
    // A box with an infinite side is the zero rectangle.
    return -GetFontBBox().height.value;
}

namespace {

// The number under the key in the descendant's font descriptor; 0 when
// absent.
double DescendantDescriptorNumber(GOType0FontResource& composite, const char* key) {
    GADict descendant, descriptor;
    double value = 0;
    // In a composite PDF font the descriptor belongs to the descendant, not to the Type 0
    // dictionary itself.
    if (composite.GetDescendant(descendant) && gofont::GetDictOf(descendant, "FontDescriptor", descriptor))
        gofont::GetNumberOf(descriptor, key, value);
    return std::isfinite(value) ? value : 0;
}

// The program's ascender or descender, or the descendant's "Ascent" or
// "Descent"; 0 when the font gives none.
int32_t StatedMetric(GOFontResource* resource, bool ascent) {
    // Zero doubles as "not stated": an empty program, a missing entry and an exception all end
    // there, and GetAscent and GetDescent then measure instead.
    double value = 0;
    try {
        if (auto* composite = dynamic_cast<GOType0FontResource*>(resource)) {
            value = DescendantDescriptorNumber(*composite, ascent ? "Ascent" : "Descent");
        } else if (resource) {
            const GFFont& program = resource->GetFont();
            if (!program.IsEmpty()) value = ascent ? program.GetAscender() : program.GetDescender();
        }
    } catch (const GException&) {
        value = 0;
    }
    return PdfLengthToLength(std::isfinite(value) ? value : 0);
}

}  // namespace

int32_t Font::GetAscent() {
    if (!fImpl->ascentKnown) {
        // Set before the work, so that a call coming back to this font meanwhile returns at once.
        fImpl->ascentKnown = true;
        fImpl->ascent = StatedMetric(GetFontResource(), true);
        if (fImpl->ascent == 0) fImpl->ascent = GetMeasuredAscent();
    }
    return fImpl->ascent;
}

int32_t Font::GetDescent() {
    if (!fImpl->descentKnown) {
        fImpl->descentKnown = true;
        int32_t descent = StatedMetric(GetFontResource(), false);
        // A descent has to lie below the baseline, so zero or a positive number counts as not
        // stated.
        if (descent >= 0) {
            std::vector<CharacterCode> codes;
            UnicodeToCodes(u",", codes);
            if (!codes.empty()) {
                // Half the height of the comma stands in for the descent: a box 240 high gives
                // -120. A font that cannot encode a comma uses the bottom of its font box.
                descent = -(GetGlyphBBox(codes[0]).height.value / 2);
            } else {
                double box[4];
                FontBox(*this, box);
                descent = PdfLengthToLength(box[1]);
            }
        }
        fImpl->descent = descent;
    }
    return fImpl->descent;
}

// Works through side effects. GetFontById may register a whole font made from the installed one,
// and the second GetCatalogueId can then link a subset to it as its related font. The flag is set
// only once there is a manager, so a font that gets one later is still resolved.
void Font::ResolveInstalledFont() {
    FontManager* manager = GetManager();
    if (!manager || fImpl->installedFontResolved) return;
    fImpl->installedFontResolved = true;
    const FontRef self(this);
    if (manager->GetCatalogueId(self) > 0) {
        manager->GetFontById(manager->GetCatalogueId(self), GetWritingMode());
        manager->GetCatalogueId(self);
    }
}

// Tells only whether GetGlyphWidth has cached this code, not whether the font states a width for
// it.
bool Font::HasWidthEntry(const CharacterCode& code) const { return fImpl->widthCache.count(code) != 0; }

// Prefers the installed font of the same catalogue identifier, then the font's own glyphs, then
// the top of the font box. The installed font is resolved first, so that the identifier is looked
// up with the related font in place.
int32_t Font::GetMeasuredAscent() {
    if (fImpl->measuredAscentKnown) return fImpl->measuredAscent;
    fImpl->measuredAscentKnown = true;
    FontManager* manager = GetManager();
    const FontRef self(this);
    ResolveInstalledFont();
    if (manager) {
        const int32_t identifier = manager->GetCatalogueId(self);
        if (identifier > 0) {
            FontRef installed = manager->GetFontById(identifier, GetWritingMode());
            // The lookup can return this very font, which must then measure itself instead of
            // asking itself.
            if (installed && installed.get() != this) {
                fImpl->measuredAscent = installed->GetMeasuredAscent();
                return fImpl->measuredAscent;
            }
        }
    }
    int32_t measured = 0;
    GOFontResource* resource = GetFontResource();
    // Stops at the first positive height; characters without a code or glyph are passed over.
    for (const char* c = kMeasuringString; *c && measured <= 0 && resource; ++c) {
        std::vector<CharacterCode> codes;
        UnicodeToCodes(KvelSys::Core::uni16string(1, static_cast<char16_t>(*c)), codes);
        if (codes.empty()) continue;
        // A glyph the font lacks stands for nothing here.
        if (resource->HasMissingGlyphs(GBuffer(codes[0].bytes, codes[0].length))) continue;
        measured = GetGlyphBBox(codes[0]).height.value;
    }
    // Reached without a resource, or when no character tried gave a usable height.
    if (measured <= 0) {
        double box[4];
        FontBox(*this, box);
        measured = PdfLengthToLength(box[3]);
    }
    fImpl->measuredAscent = measured;
    return measured;
}

}  // namespace KvelFont
