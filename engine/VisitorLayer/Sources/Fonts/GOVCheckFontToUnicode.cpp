#include "GOVCheckFontToUnicode.h"

#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GANumber.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GCharCode.h"
#include "GFCMapCID.h"
#include "GName.h"
#include "GOContent.h"
#include "GOFontResource.h"
#include "GOMarkedContainer.h"
#include "GOPage.h"
#include "GOSimpleFontResource.h"
#include "GOType0FontResource.h"
#include "GOVFontFacts.h"
#include "GOVRegistry.h"
#include "GOVShownGlyphs.h"
#include "GOVStructureTree.h"
#include "GUnicodeEncoding.h"

namespace {

constexpr int32_t kGOVToUnicodeMessage = 4301071;
constexpr int32_t kGOVToUnicodeNotCheckableMessage = 4301072;

// A descendant of one of the predefined character collections, whose CIDs
// have known characters.
bool GOVHasPredefinedCollection(GOType0FontResource& font) {
    GADict descendant, info;
    if (!font.GetDescendant(descendant) || !gofont::GetDictOf(descendant, "CIDSystemInfo", info)) return false;
    const std::string ordering = GOVFontFacts::TextOf(info, "Ordering");
    return GOVFontFacts::TextOf(info, "Registry") == "Adobe" &&
           (ordering == "GB1" || ordering == "CNS1" || ordering == "Japan1" || ordering == "Korea1");
}

// Whether the code's glyph name gives it its characters. The program's
// own Unicode cmap does not count here: the archival standard knows only the
// map and the glyph names as a file's statement of its characters.
bool GOVKnownCharacters(GOSimpleFontResource& font, uint32_t code) {
    std::vector<uint16_t> units;
    return font.GetUnicodeOfCode(static_cast<int32_t>(code), units, GOSimpleFontResource::kUnicodeFromName) &&
           !(units.size() == 1 && units[0] == 0);
}

// A symbolic TrueType font without an Encoding selects its glyphs by the
// program's own cmap: its codes have no glyph names to take characters from,
// whatever names a fallback encoding would give them.
bool GOVCodesAreUnnamed(GOSimpleFontResource& font) {
    if (font.GetFontType() != GOFontResource::kTrueType) return false;
    const GADict dict(font.GetObject());
    if (dict.Has(GName("Encoding"))) return false;
    GADict descriptor;
    if (!gofont::GetDictOf(dict, "FontDescriptor", descriptor)) return false;
    GAObject flags;
    descriptor.Get(flags, GName("Flags"));
    return flags.GetType() == kGANumber && (GANumber(flags).GetInt64() & 4) != 0;
}

// A value in a private use area: the BMP's or planes 15 and 16, whose high
// surrogates are U+DB80 to U+DBFF.
bool GOVPrivateUse(const std::vector<uint16_t>& units) {
    for (uint16_t unit : units)
        if ((unit >= 0xE000 && unit <= 0xF8FF) || (unit >= 0xDB80 && unit <= 0xDBFF)) return true;
    return false;
}

// Whether an ActualText covers the text: one of the marked-content sections
// around it has one in its properties, or a section of the page's content
// marks it for a structure element that has one, or an element above that.
bool GOVHasActualText(GOTextBase& text, GOPage* current, const std::function<GAObject(GOPage&)>& elementsOf) {
    GOContentObject* object = text.GetOwner();
    // The MCIDs of the sections met since the last stream boundary: those of
    // the page's own content once the walk reaches the page.
    std::vector<int64_t> marks;
    GOPage* page = nullptr;
    while (object) {
        GOContent* content = object->GetParent();
        GOContainer* container = content ? content->GetOwner() : nullptr;
        // A content that no page holds is the walk's page's own.
        if (!container) {
            page = current;
            break;
        }
        if (auto* section = dynamic_cast<GOMarkedContainer*>(container)) {
            GAObject properties;
            section->GetProperties(properties);
            if (properties.IsValid() && properties.GetType() == kGADict) {
                const GADict dict(properties);
                if (dict.Has(GName("ActualText"))) return true;
                GAObject mcid;
                dict.Get(mcid, GName("MCID"));
                if (mcid.IsValid() && mcid.GetType() == kGANumber && GANumber(mcid).IsInteger())
                    marks.push_back(GANumber(mcid).GetInt64());
            }
            object = section;
            continue;
        }
        page = dynamic_cast<GOPage*>(container);
        if (page) break;
        // A form or group: the sections met so far mark its own stream.
        marks.clear();
        object = dynamic_cast<GOContentObject*>(container);
    }
    if (!page || marks.empty()) return false;
    const GAObject entry = elementsOf(*page);
    if (!entry.IsValid() || entry.GetType() != kGAArray) return false;
    const GAArray elements(entry);
    for (int64_t mark : marks) {
        if (mark < 0 || mark >= elements.GetCount()) continue;
        GAObject element;
        elements.Get(element, static_cast<int32_t>(mark));
        if (element.IsValid() && element.GetType() == kGADict &&
            GOVStructureTree::HasEntryAbove(GADict(element), "ActualText"))
            return true;
    }
    return false;
}

// The parent tree's array of the structure elements that the page's
// marked content names by MCID; an empty handle without one.
GAObject GOVPageElements(GOPage& page) {
    GAObject entry;
    if (!page.GetDocument()) return entry;
    GAObject key;
    page.GetDict().Get(key, GName("StructParents"));
    if (!key.IsValid() || key.GetType() != kGANumber || !GANumber(key).IsInteger()) return entry;
    const int64_t parents = GANumber(key).GetInt64();
    GADict root;
    if (parents < 0 || parents > INT32_MAX || !GOVStructureTree::GetRoot(*page.GetDocument(), root) ||
        !GOVStructureTree::ParentEntry(root, static_cast<int32_t>(parents), entry))
        return GAObject();
    return entry;
}

bool GOVAllowedValue(const std::vector<uint16_t>& units, bool strict) {
    if (units.empty()) return false;
    if (!strict) return true;
    for (uint16_t unit : units)
        if (unit == 0 || unit == 0xFEFF || unit == 0xFFFE) return false;
    return true;
}

}  // namespace

GOVCheckFontToUnicode::GOVCheckFontToUnicode(int32_t level)
    : GOVPDFALevelCheck(kIdentity, kGOVToUnicodeMessage, kGOVToUnicodeNotCheckableMessage, level) {}

void GOVCheckFontToUnicode::Register() { GOVRegistry::RegisterPrototype(new GOVCheckFontToUnicode(1)); }

GOVisitorBase* GOVCheckFontToUnicode::Clone() const { return new GOVCheckFontToUnicode(*this); }

void GOVCheckFontToUnicode::BeginPage(GOPage* object) {
    fPage = object;
    fElementsPage = nullptr;
    fElements = GAObject();
    GOVPDFALevelCheck::BeginPage(object);
}

int32_t GOVCheckFontToUnicode::Judge(GOFontResource* font, GOTextBase* text) {
    const int32_t level = GetPDFALevel();
    if (!font || !text || (level != 0 && level != 2 && level != 4)) return kPass;
    // PDF/A-2a meets every rule of PDF/A-2u, its values too.
    const bool strict = level == 2 || level == 4;
    // Characters of a private use area need an ActualText at level A.
    const bool privateUse = level == 2;
    int32_t actualText = -1;
    const GFCMapCID* toUnicode = Shown().ToUnicode(font);
    auto* composite = dynamic_cast<GOType0FontResource*>(font);
    auto* simple = dynamic_cast<GOSimpleFontResource*>(font);
    if (composite && !toUnicode) return GOVHasPredefinedCollection(*composite) ? kPass : kHit;
    std::vector<GOVShownGlyphs::Shown> shown;
    if (!Shown().Read(font, text, shown)) return composite && GOVHasPredefinedCollection(*composite) ? kPass : kNotCheckable;
    const bool unnamed = simple && GOVCodesAreUnnamed(*simple);
    std::vector<uint16_t> units;
    for (const GOVShownGlyphs::Shown& code : shown) {
        // A simple font's code is looked up in its map as every other
        // reader of the font's characters does.
        const bool mapped =
            simple ? simple->GetUnicodeOfCode(static_cast<int32_t>(code.code.value), units,
                                              GOSimpleFontResource::kUnicodeFromMap)
                   : toUnicode && toUnicode->GetUnicode(code.code, units);
        if (mapped) {
            if (!GOVAllowedValue(units, strict)) return kHit;
            if (privateUse && GOVPrivateUse(units)) {
                if (actualText < 0) {
                    // The page's elements are looked up once per page, not
                    // once per text.
                    auto elementsOf = [this](GOPage& page) {
                        if (fElementsPage != &page) {
                            fElementsPage = &page;
                            fElements = GOVPageElements(page);
                        }
                        return fElements;
                    };
                    actualText = GOVHasActualText(*text, fPage, elementsOf) ? 1 : 0;
                }
                if (actualText == 0) return kHit;
            }
            continue;
        }
        if (composite && GOVHasPredefinedCollection(*composite)) continue;
        if (simple && !unnamed && GOVKnownCharacters(*simple, code.code.value)) continue;
        return kHit;
    }
    return kPass;
}
