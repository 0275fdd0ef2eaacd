// The outlines of a font's glyphs as compounds of the editor's geometry,
// with the replacements for glyphs the font cannot draw: the glyph of an
// installed substitute, the font's own .notdef glyph or a drawn box.
#include <cmath>
#include <memory>

#include "CompoundSetops.h"
#include "FontImpl.h"
#include "Type3FontOutlineGetter.h"
#include "GBuffer.h"
#include "GCharCode.h"
#include "GEncoding.h"
#include "GException.h"
#include "GFEncoding.h"
#include "GFFont.h"
#include "GOFontResource.h"
#include "GOSimpleFontResource.h"
#include "GOType0FontResource.h"
#include "GOType3FontResource.h"
#include "GUnicodeEncoding.h"
#include "PathBuilder.h"
#include "PdfGeometry.h"

namespace KvelFont {

namespace {

// A glyph's path as the program gives it; `found` tells an empty path (a
// blank glyph) from none.
struct GlyphPath {
    bool found = false;
    std::vector<GFPathOp> ops;
};

ADT::TIntPoint PointOf(double x, double y) { return ADT::TIntPoint{PdfLengthToLength(x), PdfLengthToLength(y)}; }

// The program's path of a glyph; none beyond the program's glyphs.
GlyphPath PathOfGlyph(const GFFont& program, uint32_t glyph) {
    GlyphPath path;
    if (program.IsEmpty() || glyph >= static_cast<uint32_t>(program.GetGlyphCount())) return path;
    program.GetOutline(glyph, path.ops);
    path.found = true;
    return path;
}

// The path of a one-byte code of a simple font (a program's glyph 0 is its
// .notdef glyph, so only code 0 may reach it).
GlyphPath PathOfSimpleCode(GOSimpleFontResource& simple, uint8_t code) {
    const uint32_t glyph = simple.GetGlyph(code);
    if (glyph == 0 && code != 0) return GlyphPath();
    return PathOfGlyph(simple.GetFont(), glyph);
}

// The path of a code of a composite font; `missing` when the program has no
// glyph for its CID (the .notdef glyph's path stands for it).
GlyphPath PathOfCompositeCode(GOType0FontResource& composite, const CharacterCode& code, bool& missing) {
    const GFEncodingComposite& encoding = composite.GetCompositeEncoding();
    std::vector<GFCMapCID::Code> codes;
    uint32_t cid = 0;
    if (!encoding.Decode(GBuffer(code.bytes, code.length), codes) || codes.size() != 1 ||
        !encoding.GetCID(codes[0], cid))
        return GlyphPath();
    const uint32_t glyph = encoding.GetGlyph(cid);
    if (glyph == 0 && cid != 0) missing = true;
    return PathOfGlyph(encoding.GetFont(), glyph);
}

// The compound of a path; the identity places it in glyph space taken as
// points.
std::unique_ptr<KvelObj::Compound> CompoundOfPath(const std::vector<GFPathOp>& ops) {
    KvelObj::CompoundEngine engine;
    bool open = false;
    for (const GFPathOp& op : ops) {
        switch (op.kind) {
            case GFPathOp::kMove:
                if (open) engine.Close();
                engine.MoveTo(PointOf(op.pts[0], op.pts[1]));
                open = true;
                break;
            case GFPathOp::kLine:
                if (open) engine.LineTo(PointOf(op.pts[0], op.pts[1]));
                break;
            case GFPathOp::kCubic:
                if (open)
                    engine.CurveTo(PointOf(op.pts[0], op.pts[1]), PointOf(op.pts[2], op.pts[3]),
                                   PointOf(op.pts[4], op.pts[5]));
                break;
            case GFPathOp::kClose:
                if (open) engine.Close();
                open = false;
                break;
        }
    }
    if (open) engine.Close();
    return std::unique_ptr<KvelObj::Compound>(engine.TakeCompound());
}

// The outline of a path: glyphs overlap their own contours (composite
// glyphs, strokes drawn over each other), so the painted area under the
// non-zero rule replaces them.
std::unique_ptr<KvelObj::Compound> OutlineOfPath(const std::vector<GFPathOp>& ops) {
    std::unique_ptr<KvelObj::Compound> compound = CompoundOfPath(ops);
    const KvelObj::Rectangle box = KvelObj::GetBoundingRectangle(compound.get());
    if (box.width.value > 0 && box.height.value > 0) {
        // A glyph that paints nothing keeps its contours: they still say
        // where the glyph is.
        std::unique_ptr<KvelObj::Compound> resolved(KvelSetop::ResolveOverlaps(*compound, 1));
        if (resolved) return resolved;
    }
    return compound;
}

// The character of a code as the font's tables give it; 0 when none.
char32_t CharacterOf(GOFontResource* resource, const CharacterCode& code) {
    auto* simple = dynamic_cast<GOSimpleFontResource*>(resource);
    if (!simple || code.length != 1) return 0;
    const GEncoding* encoding = simple->GetTextEncoding();
    GBuffer name;
    if (!encoding || !encoding->GlyphNameOf(GCharCode(code.bytes[0], 1), name) || name.IsEmpty()) return 0;
    GCharCode unicode;
    GUnicodeEncoding::Instance()->CodeOfGlyphName(name, unicode);
    return unicode.IsEmpty() ? 0 : static_cast<char32_t>(unicode.Value());
}

// Blank glyphs are the white space characters; a blank glyph of another
// character is taken as one the font lacks.
bool MayBeBlank(char32_t c) { return c == 0 || c <= 0x20 || (c >= 0x2000 && c <= 0x200B) || c == 0x3000; }

// Outlines of Type 3 glyph procedures are collected by their own getter.
std::unique_ptr<KvelObj::Compound> Type3Outline(GOType3FontResource& font, uint8_t code) {
    return std::unique_ptr<KvelObj::Compound>(Type3FontOutlineGetter::OutlineOfCode(font, code));
}

}  // namespace

bool Font::GetGlyphOutline(const CharacterCode& code, bool& unavailable, bool& missing,
                           const KvelObj::Compound** outline) {
    if (outline) *outline = nullptr;
    unavailable = false;
    if (code.length == 0) return false;
    if (HasNoSpaceGlyph() && code == GetSpaceCode()) return false;
    OutlineEntry* cached = nullptr;
    if (code.length == 1) {
        auto found = fImpl->smallOutlines.find(code.bytes[0]);
        if (found != fImpl->smallOutlines.end()) cached = &found->second;
    } else {
        auto found = fImpl->outlines.find(code);
        if (found != fImpl->outlines.end()) cached = &found->second;
    }
    if (cached) {
        missing = cached->missing;
        if (outline) *outline = cached->outline.get();
        return true;
    }
    missing = false;
    GOFontResource* resource = GetFontResource();
    if (!resource) return true;
    std::unique_ptr<KvelObj::Compound> result;
    try {
        GlyphPath path;
        std::unique_ptr<KvelObj::Compound> type3;
        auto* composite = dynamic_cast<GOType0FontResource*>(resource);
        auto* simple = dynamic_cast<GOSimpleFontResource*>(resource);
        auto* procedures = dynamic_cast<GOType3FontResource*>(resource);
        const CharacterCode space = GetSpaceCode();
        if (simple && code.length != 1) {
            const CharacterCode notdef = GetNotdefCode();
            if (code == notdef) return false;
            const bool found = GetGlyphOutline(notdef, unavailable, missing, outline);
            missing = true;
            return found;
        }
        if (procedures) {
            type3 = Type3Outline(*procedures, code.bytes[0]);
        } else if (simple) {
            path = PathOfSimpleCode(*simple, code.bytes[0]);
        } else if (composite) {
            bool codeMissing = false;
            path = PathOfCompositeCode(*composite, code, codeMissing);
            if (code != space) missing = codeMissing;
        }
        if (path.found && path.ops.empty() && code != space && !MayBeBlank(CharacterOf(resource, code)))
            path = GlyphPath();
        if (!path.found && !type3 && GetManager()) {
            // Type 3 glyph procedures are the font's own program.
            const bool available = procedures || resource->GetAvailability() != 0;
            if (!available) {
                FontRef substitute = FindSubstituteFont();
                if (substitute) result.reset(GetSubstituteOutline(*substitute, code, unavailable, missing, true));
                if (!result) {
                    unavailable = true;
                    missing = true;
                    if (substitute) {
                        bool ignoredUnavailable = false, ignoredMissing = false;
                        result.reset(GetSubstituteOutline(*substitute, GetNotdefCode(), ignoredUnavailable,
                                                          ignoredMissing, false));
                        if (result && KvelObj::GetBoundingRectangle(result.get()) == KvelObj::Rectangle())
                            result.reset();
                    }
                    if (!result && outline) result.reset(MakeMissingGlyphBox(code));
                }
            } else if (code != space) {
                missing = true;
                if (procedures)
                    type3 = Type3Outline(*procedures, 0);
                else if (simple)
                    // Code 0 may reach a blank glyph through the program's
                    // cmap; the program's glyph 0 is its .notdef glyph.
                    path = PathOfGlyph(simple->GetFont(), 0);
                else if (composite)
                    path = PathOfGlyph(composite->GetCompositeEncoding().GetFont(), 0);
                if (path.ops.empty() && !type3) {
                    path = GlyphPath();
                    unavailable = true;
                    if (outline) result.reset(MakeMissingGlyphBox(code));
                }
            }
        }
        if (path.found)
            result = OutlineOfPath(path.ops);
        else if (type3)
            result = std::move(type3);
    } catch (const GException& e) {
        throw MessageOf(e);
    }
    if (!result) return true;
    OutlineEntry& entry = code.length == 1 ? fImpl->smallOutlines[code.bytes[0]] : fImpl->outlines[code];
    entry.outline = std::move(result);
    entry.missing = missing;
    if (outline) *outline = entry.outline.get();
    return true;
}

const KvelObj::Compound* Font::GetGlyphOutline(const CharacterCode& code) {
    bool unavailable = false, missing = false;
    const KvelObj::Compound* outline = nullptr;
    GetGlyphOutline(code, unavailable, missing, &outline);
    return outline;
}

bool Font::HasGlyph(const CharacterCode& code) {
    bool unavailable = false, missing = false;
    try {
        GetGlyphOutline(code, unavailable, missing, nullptr);
    } catch (...) {
        return false;
    }
    return !unavailable && !missing;
}

bool Font::IsGlyphMissing(const CharacterCode& code) {
    bool unavailable = false, missing = false;
    GetGlyphOutline(code, unavailable, missing, nullptr);
    return missing;
}

KvelObj::Compound* Font::GetSubstituteOutline(Font& substitute, const CharacterCode& code, bool& unavailable,
                                              bool& missing, bool scaleToWidth) {
    const KvelObj::Compound* theirs = nullptr;
    CharacterCode theirCode;
    if (code == GetNotdefCode()) {
        theirCode = substitute.GetNotdefCode();
    } else {
        const char32_t c = CharacterOf(GetFontResource(), code);
        std::vector<CharacterCode> codes;
        if (c == 0 || c > 0xFFFF ||
            !substitute.UnicodeToCodes(KvelSys::Core::uni16string(1, static_cast<char16_t>(c)), codes) ||
            codes.empty())
            return nullptr;
        theirCode = codes[0];
    }
    substitute.GetGlyphOutline(theirCode, unavailable, missing, &theirs);
    if (!theirs) return nullptr;
    if (scaleToWidth) {
        // The substitute's width is that of the code it draws: its codes
        // need not be this font's.
        const double w1 = GetGlyphWidth(code);
        const double w2 = substitute.GetGlyphWidth(theirCode);
        if (w1 != 0 && w2 != 0) {
            const double ratio = w1 / w2;
            if (ratio > 1.0001 || ratio < 0.9999)
                return KvelObj::TransformCompound(KvelObj::Transformation(ratio, 0, 0, 1, 0, 0), theirs);
        }
    }
    return theirs->Clone();
}

KvelObj::Compound* Font::MakeMissingGlyphBox(const CharacterCode& code) {
    const int64_t w = GetGlyphWidth(code);
    if (w == 0) return nullptr;
    const int64_t ascent = GetAscent();
    const int64_t b = GetFontBBox().width.value;
    const int64_t i = b / 20, t = b / 50;
    // A box too small for its frame is drawn as its outer rectangle alone,
    // or not at all.
    if (w - 2 * i <= 0 || ascent - 2 * i <= 0) return nullptr;
    auto rect = [](int64_t left, int64_t bottom, int64_t right, int64_t top) {
        return KvelObj::MakeRectanglePath(KvelObj::Rectangle::FromCorners(
            static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right),
            static_cast<int32_t>(bottom)));
    };
    std::unique_ptr<KvelObj::Compound> box(new KvelObj::Compound(rect(i, i, w - i, ascent - i)));
    if (w - 2 * (i + t) > 0 && ascent - 2 * (i + t) > 0) box->Append(rect(i + t, i + t, w - i - t, ascent - i - t));
    return box.release();
}

}  // namespace KvelFont
