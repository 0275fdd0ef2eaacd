/*
 * Represents a font by its PDF dictionary and gets the engine's resource from that dictionary
 * again at each question, so no resource pointer is stored here. What is computed from the
 * dictionary is cached in Impl, so SetFontResource and CloneResources, which replace it, drop
 * those caches straight after. Codes gathered with AddCode wait in a list until Reencode builds
 * glyphs for them into a clone, which is kept beside the font's own dictionary and not in its
 * place. Reencode and CloneResources also raise a process-wide generation that makes
 * FlushUsedCodes announce its codes again.
 */
#include "Font.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "FontError.h"
#include "FontImpl.h"
#include "GAArray.h"
#include "GANumber.h"
#include "GCharCode.h"
#include "GEncoding.h"
#include "GFFontProgramBuilder.h"
#include "GOCloneStrategyDeepRes.h"
#include "GException.h"
#include "GOFontResource.h"
#include "GOCloneStrategy.h"
#include "GOObjectFactory.h"
#include "GOSimpleFontResource.h"
#include "GOType0FontResource.h"
#include "GSharedObject.h"
#include "GTable.h"
#include "PdfGeometry.h"

namespace KvelFont {

CharacterCode CharacterCode::OfByte(uint8_t byte) { return OfBytes(&byte, 1); }

// The count is clamped to 0 to 7, so nine bytes keep their first seven and a negative count gives
// length 0 without reading the data. Bytes past the length stay zero from the default constructor.
CharacterCode CharacterCode::OfBytes(const uint8_t* data, int32_t count) {
    CharacterCode code;
    count = std::max(0, std::min(count, 7));
    code.length = static_cast<uint8_t>(count);
    if (count > 0) std::memcpy(code.bytes, data, static_cast<size_t>(count));
    return code;
}

bool CharacterCode::operator==(const CharacterCode& o) const {
    return length == o.length && std::memcmp(bytes, o.bytes, length) == 0;
}

// Length decides before content, so the single byte 20 sorts before the pair 00 01. Two codes of
// equal length are equivalent here exactly when operator== holds, which ordered containers need.
bool CharacterCode::operator<(const CharacterCode& o) const {
    if (length != o.length) return length < o.length;
    return std::memcmp(bytes, o.bytes, length) < 0;
}

namespace {
// It only ever rises; each font compares it with the value it saw last, so one change anywhere
// reaches every font at its next flush.
int32_t gFontGeneration = 0;

// The four numbers of a "FontBBox"; false (box untouched) when the key is
// absent or not an array of four. A wrong element type is the engine's
// exception.
bool ReadFontBBox(const GADict& dict, double box[4]) {
    GAArray values;
    if (!gofont::GetArrayOf(dict, "FontBBox", values) || values.GetCount() != 4) return false;
    // The numbers go to a local array first, so an exception at the third element cannot leave the
    // caller's box half replaced.
    double read[4];
    for (int32_t i = 0; i < 4; ++i) {
        GANumber number;
        values.GetNumber(number, i);
        read[i] = number.GetValue();
    }
    std::copy(read, read + 4, box);
    return true;
}

// The box of the resource's font: a Type 3 font's own "FontBBox", else the
// font descriptor's (the descendant's for a composite font).
void GetResourceFontBBox(GOFontResource& resource, double box[4]) {
    GADict font(resource.GetObject());
    // For a font that is not Type 3, a box found here is only a fallback: it stays when no
    // descriptor box can be read and is overwritten otherwise.
    if (ReadFontBBox(font, box) && resource.IsType3()) return;
    if (auto* composite = dynamic_cast<GOType0FontResource*>(&resource)) {
        GADict descendant;
        if (!composite->GetDescendant(descendant)) return;
        font = descendant;
    }
    GADict descriptor;
    if (gofont::GetDictOf(font, "FontDescriptor", descriptor)) ReadFontBBox(descriptor, box);
}


GOFontResource* ResourceOf(const GADict& dict) {
    return dict.IsValid() ? GOObjectFactory::GetInstance()->CreateFontResource(dict) : nullptr;
}

// The dictionary of the strategy's clone of the dictionary's resource; the
// dictionary itself when it has no resource or the clone is none.
GADict CloneDictionary(const GADict& dict, GOCloneStrategy& strategy) {
    // Both failure paths give back the original dictionary, so a caller can assign the result
    // without a check and never loses its font.
    GOFontResource* resource = ResourceOf(dict);
    if (!resource) return dict;
    GSharedObject<GOResource> clone(strategy.CloneResource(resource));
    return clone ? GADict(clone->GetObject()) : dict;
}
}  // namespace

int32_t GetFontGeneration() { return gFontGeneration; }
void IncrementFontGeneration() { ++gFontGeneration; }


// Each value is reset together with the flag that says it is known; a flag left set would keep an
// answer of the old dictionary alive. The used codes stay while the registered ones are cleared,
// so the next flush announces the whole set to the new resource.
void Font::Impl::ForgetResourceCaches() {
    widthCache.clear();
    boxCache.clear();
    smallOutlines.clear();
    outlines.clear();
    notdefCode = CharacterCode();
    spaceKnown = false;
    spaceCode = CharacterCode();
    noSpaceGlyph = false;
    hyphenComputed = false;
    hyphenCode = CharacterCode();
    ascentKnown = descentKnown = measuredAscentKnown = false;
    ascent = descent = measuredAscent = 0;
    toUnicodeLoaded = false;
    toUnicodeMap = GFCMapCID();
    compositeUnicodeLoaded = false;
    compositeUnicode = GFCMapCID();
    registeredCodes.clear();
}

Font::Font() : fImpl(new Impl(this)) {}
Font::~Font() { delete fImpl; }

// A null resource leaves an invalid dictionary, after which GetFontResource answers null.
void Font::SetFontResource(GOFontResource* resource) {
    fImpl->fontDictionary = resource ? GADict(resource->GetObject()) : GADict();
    fImpl->ForgetResourceCaches();
}
void Font::SetName(const std::string& name) { fImpl->name = name; }
const std::string& Font::GetName() const { return fImpl->name; }
int32_t Font::GetId() const { return fImpl->id; }
void Font::SetId(int32_t id) { fImpl->id = id; }
FontManager* Font::GetManager() const { return fImpl->manager; }
void Font::SetManager(FontManager* manager) { fImpl->manager = manager; }
boost::intrusive_ptr<Font> Font::GetRelatedFont() const { return fImpl->relatedFont; }
// The pointer is counted, so a font pointing at itself would never reach a count of zero; passing
// the font itself clears the relation.
void Font::SetRelatedFont(const boost::intrusive_ptr<Font>& font) {
    // A font never holds itself.
    fImpl->relatedFont = font.get() == this ? boost::intrusive_ptr<Font>() : font;
}

GOFontResource* Font::GetFontResource() const { return ResourceOf(fImpl->fontDictionary); }

GOFontResource* Font::GetReencodedResource() const {
    return fImpl->toBeFinalised ? ResourceOf(fImpl->reencoded) : nullptr;
}

bool Font::UsesResource(const GOFontResource* resource) const {
    if (!resource) return false;
    // The comparison is by identity of the PDF object, not by equal content. The font's current
    // dictionary is not one of the two looked at.
    const GAObject& object = resource->GetObject();
    for (const GADict* dict : {&fImpl->previousReencoded, &fImpl->reencoded})
        if (dict->IsValid() && dict->IsSameObject(object)) return true;
    return false;
}

void Font::CloneResources(GOCloneStrategy& strategy) {
    fImpl->fontDictionary = CloneDictionary(fImpl->fontDictionary, strategy);
    // This must follow the replacement of the dictionary, as the cached widths, outlines and codes
    // were worked out from the old one.
    fImpl->ForgetResourceCaches();
    if (fImpl->toBeFinalised && fImpl->reencoded.IsValid())
        fImpl->reencoded = CloneDictionary(fImpl->reencoded, strategy);
    IncrementFontGeneration();
}

bool Font::Reencode() {
    // The latest copy moves down before anything can fail, so after an early false both members
    // name the same dictionary.
    fImpl->previousReencoded = fImpl->reencoded;
    GOFontResource* resource = GetFontResource();
    if (!resource) return false;
    GOCloneStrategyDeepRes strategy(resource->GetDocument(), 1);
    GSharedObject<GOResource> cloned(strategy.CloneResource(resource));
    auto* clone = dynamic_cast<GOFontResource*>(cloned.Get());
    if (!clone) return false;
    GFFont program;
    clone->GetFontProgramForBuilder(program);
    GFFontProgramBuilder builder(program);
    GFBuilderReport report;
    // The added codes are interpreted through the encoding of the source resource, while the
    // glyphs go into the clone's program. Without an encoding no code is added, but the program is
    // still applied.
    if (std::unique_ptr<GFEncoding> encoding = resource->GetGlyphEncoding())
        for (int32_t i = 0; i < fImpl->addedCodes.Count(); ++i) {
            const GCharCode& code = fImpl->addedCodes[i];
            builder.AddCode(GBuffer(code.Bytes(), code.Length()), *encoding, report);
        }
    const bool applied = clone->ApplyFontProgram(builder);
    // The clone is recorded whether or not it took the program, so a false result still changes
    // the latest copy and the generation.
    fImpl->reencoded = GADict(clone->GetObject());
    IncrementFontGeneration();
    return applied;
}

FontType Font::GetFontType() const {
    GOFontResource* resource = GetFontResource();
    if (!resource) return kFontOther;
    switch (resource->GetFontType()) {
        case GOFontResource::kType1: return kFontType1;
        case GOFontResource::kTrueType: return kFontTrueType;
        case GOFontResource::kType3: return kFontType3;
        case GOFontResource::kMMType1: return kFontMultipleMaster;
        case GOFontResource::kType0: {
            // A composite font is reported by the kind of its descendant: kind 2 gives
            // kFontTrueType, and a kind other than 1 or 2 gives kFontType0. A caller that must
            // know whether a font is composite therefore has to ask IsComposite.
            auto* composite = dynamic_cast<GOType0FontResource*>(resource);
            const int32_t descendant = composite ? composite->GetDescendantKind() : 0;
            return descendant == 1 ? kFontType1 : descendant == 2 ? kFontTrueType : kFontType0;
        }
        default: return kFontOther;
    }
}

bool Font::IsComposite() const {
    GOFontResource* resource = GetFontResource();
    return resource && resource->GetFontType() == GOFontResource::kType0;
}

Font::FontWritingMode Font::GetWritingMode() const {
    auto* composite = dynamic_cast<GOType0FontResource*>(GetFontResource());
    return composite && composite->GetWritingMode() != 0 ? kVertical : kHorizontal;
}

KvelObj::Transformation Font::GetFontMatrix() const {
    // The identity matrix stands when the font has no resource.
    double matrix[6] = {1, 0, 0, 1, 0, 0};
    if (GOFontResource* resource = GetFontResource()) resource->GetFontMatrix(matrix);
    return PdfMatrixToTransformation(matrix);
}

KvelObj::Rectangle Font::GetFontBBox() const {
    double box[4] = {0, 0, 0, 0};
    try {
        GOFontResource* resource = GetFontResource();
        if (resource) {
            GetResourceFontBBox(*resource, box);
            // In vertical writing the box moves 500 left and 1000 down with its size unchanged: 0,
            // -200, 1000, 800 becomes -500, -1200, 500, -200.
            if (!dynamic_cast<GOSimpleFontResource*>(resource) && GetWritingMode() == kVertical) {
                box[0] -= 500;
                box[2] -= 500;
                box[1] -= 1000;
                box[3] -= 1000;
            }
        }
    } catch (const GException&) {
        // Engine exceptions, such as the one for a box element that is not a number, leave as the
        // editor's error carrying this font.
        throw KvelDoc::FontError(*this, KvelDoc::FontError::kCorruptPostTable);
    }
    return PdfRectToRectangle(box);
}

CharacterCode Font::GetNotdefCode() const {
    // Length 0 means not computed, and both branches store a code of length 1 or 2, so the look-up
    // runs once until the caches are dropped. A simple font without a one-byte code for the name
    // gets byte 0; any other font, or none at all, gets two zero bytes.
    if (fImpl->notdefCode.length == 0) {
        auto* simple = dynamic_cast<GOSimpleFontResource*>(GetFontResource());
        if (simple) {
            GCharCode code;
            if (const GEncoding* encoding = simple->GetTextEncoding())
                encoding->CodeOfGlyphName(GBuffer(".notdef"), code);
            fImpl->notdefCode = CharacterCode::OfByte(code.Length() == 1 ? code.Bytes()[0] : 0);
        } else {
            const uint8_t zero[2] = {0, 0};
            fImpl->notdefCode = CharacterCode::OfBytes(zero, 2);
        }
    }
    return fImpl->notdefCode;
}

bool Font::IsCreatedByManager() const { return fImpl->createdByManager; }
void Font::SetCreatedByManager(bool created) { fImpl->createdByManager = created; }
bool Font::IsToBeFinalised() const { return fImpl->toBeFinalised; }
void Font::SetToBeFinalised(bool flag) { fImpl->toBeFinalised = flag; }

void Font::SetEditPermission(bool allowed) {
    // The stored value is inverted: 0 stands for allowed and 1 for refused.
    fImpl->editPermission = allowed ? 0 : 1;
    fImpl->editPermissionKnown = true;
}

void Font::AddCode(const CharacterCode& code) {
    // Duplicates are not filtered, and Reencode does not empty the list; codes stay until
    // ClearAddedCodes.
    GCharCode engineCode;
    engineCode.Set(code.bytes, code.length);
    fImpl->addedCodes.Append(engineCode);
}
void Font::ClearAddedCodes() { fImpl->addedCodes.RemoveAll(); }
int32_t Font::GetAddedCodeCount() const { return fImpl->addedCodes.Count(); }

}  // namespace KvelFont
