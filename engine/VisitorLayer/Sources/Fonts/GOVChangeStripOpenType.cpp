/*
 * Replaces an embedded OpenType file by the plain font program inside it, and keeps the change
 * only if the text still selects the same glyphs. Fix records the glyphs under the original
 * program, exchanges the font file in the descriptor, records them again and compares the two
 * lists. The font's cached data has to be released around each exchange, which GOVGlyphsShown does
 * before it reads. On a difference the original stream goes back into the descriptor.
 */
#include "GOVChangeStripOpenType.h"

#include <memory>
#include <string>
#include <vector>

#include "GADict.h"
#include "GADoc.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GException.h"
#include "GFFontFile.h"
#include "GInStream.h"
#include "GName.h"
#include "GOFontResource.h"
#include "GOType0FontResource.h"
#include "GOVFontFacts.h"
#include "GOVRegistry.h"
#include "GOVShownGlyphs.h"

namespace {

constexpr int32_t kGOVStrippedMessage = 4301084;
constexpr int32_t kGOVStripUnreadableMessage = 4301085;
constexpr int32_t kGOVStripGlyphsMessage = 4301086;
constexpr int32_t kGOVStripKindMessage = 4301087;
// No font program a producer embeds is larger.
constexpr int64_t kGOVProgramMaxBytes = 256 << 20;

// The dictionary that carries the descriptor (the descendant of a
// composite font) and its Subtype.
bool GOVDescriptorOf(GOFontResource* font, GADict& descriptor, std::string& subtype) {
    // For a composite font GetDescendant replaces this start value, so both the Subtype and the
    // descriptor come from the CIDFont.
    GADict holder(font->GetObject());
    if (auto* composite = dynamic_cast<GOType0FontResource*>(font))
        if (!composite->GetDescendant(holder)) return false;
    gofont::GetName(holder, "Subtype", subtype);
    return gofont::GetDictOf(holder, "FontDescriptor", descriptor);
}

// Whether outlines of that kind may stand under a font of that Subtype.
bool GOVSuits(int32_t kind, const std::string& subtype) {
    // The Subtype says how a reader will treat the outlines. CFF outlines under CIDFontType2, for
    // instance, are refused, while a CFF program that is not CID-keyed may stand under Type1 as
    // well as CIDFontType0.
    if (kind == GFFontFile::kTrueType) return subtype == "TrueType" || subtype == "CIDFontType2";
    if (kind == GFFontFile::kCIDFontType0C) return subtype == "CIDFontType0";
    return subtype == "Type1" || subtype == "MMType1" || subtype == "CIDFontType0";
}

// The glyphs the text's codes select with the font's present program.
bool GOVGlyphsShown(GOFontResource* font, GOTextBase* text, std::vector<uint32_t>& out) {
    out.clear();
    // This runs before and after the program is exchanged, so data parsed from the earlier program
    // must go first. The local GOVShownGlyphs likewise starts with nothing from an earlier
    // reading.
    font->ReleaseFontData();
    GOVShownGlyphs shown;
    std::vector<GOVShownGlyphs::Shown> codes;
    if (!GOVShownGlyphs::HasProgram(font) || !shown.Read(font, text, codes)) return false;
    // Glyphs are kept in the order of the codes, repeats included, so the two lists compare code
    // by code: {36, 37, 36} against {36, 0, 36} shows that the second code lost its glyph.
    for (const GOVShownGlyphs::Shown& code : codes) out.push_back(code.glyph);
    return true;
}

}  // namespace

GOVChangeStripOpenType::GOVChangeStripOpenType()
    : GOVFontFix(kIdentity, kGOVStrippedMessage,
                 {kGOVStripUnreadableMessage, kGOVStripGlyphsMessage, kGOVStripKindMessage}) {}

void GOVChangeStripOpenType::Register() { GOVRegistry::RegisterPrototype(new GOVChangeStripOpenType()); }

GOVisitorBase* GOVChangeStripOpenType::Clone() const { return new GOVChangeStripOpenType(*this); }

int32_t GOVChangeStripOpenType::Fix(GOFontResource* font, GOTextBase* text, int32_t& leftMessage) {
    if (!GOVFontFacts::IsOpenTypeEmbedded(font)) return kUnchanged;
    GADict descriptor;
    std::string subtype;
    GAStream original;
    leftMessage = kGOVStripUnreadableMessage;
    if (!GOVDescriptorOf(font, descriptor, subtype) || !gofont::GetStreamOf(descriptor, "FontFile3", original))
        return kLeft;
    std::unique_ptr<GFFontFile> file;
    std::vector<uint32_t> before;
    try {
        std::unique_ptr<GInStream> in(original.GetInStream(true));
        GBuffer program;
        if (!in || !GOVShownGlyphs::ReadAtMost(*in, kGOVProgramMaxBytes, program)) return kLeft;
        file.reset(new GFFontFile(GFFontFile::FromProgram(program)));
        // The glyphs must be taken here, while FontFile3 still holds the OpenType program.
        if (!GOVGlyphsShown(font, text, before)) return kLeft;
    } catch (const GException&) {
        return kLeft;
    }
    // The kind is tested before the descriptor is touched, so this refusal has nothing to undo.
    if (!GOVSuits(file->GetKind(), subtype)) {
        leftMessage = kGOVStripKindMessage;
        return kLeft;
    }
    const GAStream plain = GOFontResource::MakeFontFileStream(descriptor.GetDoc(), *file);
    // The new program may go under another key, as TrueType outlines do with FontFile2, and the
    // OpenType entry would then stay beside it.
    descriptor.Remove(GName("FontFile3"));
    GOFontResource::PutFontFile(descriptor, plain);
    std::vector<uint32_t> after;
    bool same = false;
    try {
        same = GOVGlyphsShown(font, text, after) && after == before;
    } catch (const GException&) {
        // A program that fails to parse after the exchange counts as a difference, which leads to
        // the restoring below and not out of the method.
        same = false;
    }
    if (same) return kFixed;
    // The plain program may lie under either of these keys. If it went under FontFile3, putting
    // the original there replaces it.
    descriptor.Remove(GName("FontFile"));
    descriptor.Remove(GName("FontFile2"));
    descriptor.Put(GName("FontFile3"), original);
    font->ReleaseFontData();
    leftMessage = kGOVStripGlyphsMessage;
    return kLeft;
}
