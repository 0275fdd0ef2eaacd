/*
 * Keeps one font per PDF dictionary and turns resources, names and identifiers into registered
 * fonts. Importing, creating from the system, searching for an equivalent and copying to
 * horizontal all end in GetFontForResource, which hands out the negative identifier and enters a
 * new font by dictionary and by name. A positive identifier goes through the catalogue to a name,
 * then to the registry, and only then to the system. Fonts point back to their manager, so the
 * destructor has to clear those pointers. The resources live in the current document, so changing
 * it means cloning them and rebuilding the dictionary index.
 */
#include "FontManager.h"
#include "FontManagerImpl.h"

#include "FontInfoManager.h"
#include "GAArray.h"
#include "GADict.h"
#include "GAShallowCloneStrategy.h"
#include "GException.h"
#include "GName.h"
#include "GOCloneStrategyDeepRes.h"
#include "GODocument.h"
#include "GOFontResource.h"
#include "GOObjectFactory.h"
#include "GOType0FontResource.h"
#include "GSharedObject.h"
#include "GString.h"
#include "GTable.h"
#include "GUTF8Encoding.h"

namespace KvelFont {

namespace {

// The font's dictionary; empty when it has none.
GADict DictOf(const Font& font) {
    GOFontResource* resource = font.GetFontResource();
    return resource ? GADict(resource->GetObject()) : GADict();
}

// The base font name without subset tags; true when a tag was removed.
bool BaseName(const GADict& dict, std::string& out) {
    GString name;
    bool stripped = false;
    try {
        stripped = GOFontResource::ReadFontName(dict, name, true);
    } catch (const GException&) {
        // A name that cannot be read counts as untagged, so IsSubset answers false for it instead
        // of throwing.
        out.clear();
        return false;
    }
    out = name.ToStdString(GUTF8Encoding::Instance());
    return stripped;
}

// A shallow copy of a dictionary in the document.
GADict ShallowCopy(const GADict& dict, const GADoc& document) {
    GAObject copy(dict);
    GAShallowCloneStrategy shallow;
    copy.Clone(shallow, document);
    return GADict(copy);
}

}  // namespace


FontManager::FontManager() : fImpl(new Impl) {
    // Creating and importing fonts dereference the document without a test, so there has to be one
    // from the start.
    fImpl->document = new GODocument(true);
    fImpl->ownsDocument = true;
}

FontManager::~FontManager() {
    // Fonts outlive their manager in the texts that hold them (a copy on
    // the pasteboard, a document closed): they go on without one.
    const auto forget = [this](const FontRef& font) {
        // The same font can turn up in several of the containers below, and one that now belongs
        // to another manager keeps it.
        if (font && font->GetManager() == this) font->SetManager(nullptr);
    };
    for (auto& entry : fImpl->fontsByResource) forget(entry.second.font);
    for (auto& entry : fImpl->fontsByName)
        for (const FontRef& font : entry.second) forget(font);
    for (auto& copy : fImpl->horizontalCopies) forget(copy.first), forget(copy.second);
    if (fImpl->ownsDocument) delete fImpl->document;
    delete fImpl;
}

GODocument* FontManager::GetDocument() const { return fImpl->document; }

void FontManager::SetDocument(GODocument* document) {
    // Without the second test, passing in the manager's own document would delete it below while
    // it is still in use.
    if (!document || document == fImpl->document) return;
    GOCloneStrategyDeepRes strategy(document->GetGADoc(), 0);
    // The clones have dictionaries of their own, so the old pointer keys no longer fit and the
    // index is built anew. A font left without a valid dictionary drops out of this index but
    // stays in the one by name.
    std::map<const void*, Impl::Registered> moved;
    for (auto& entry : fImpl->fontsByResource) {
        FontRef font = entry.second.font;
        font->CloneResources(strategy);
        const GADict dict = DictOf(*font);
        if (dict.IsValid()) moved[dict.GetObjectImp()] = Impl::Registered{dict, font};
    }
    fImpl->fontsByResource.swap(moved);
    // This has to wait until the loop is done, because the clones are made from resources in the
    // old document.
    if (fImpl->ownsDocument) delete fImpl->document;
    fImpl->document = document;
    fImpl->ownsDocument = false;
}

bool FontManager::IsEmbedded(const Font& font) {
    GOFontResource* resource = font.GetFontResource();
    if (!resource) return false;
    GAStream file;
    try {
        // The own-subset flag settles the question before a font file is looked for. A resource
        // that throws on the way counts as not embedded.
        return resource->GetOwnSubsetFlag() || resource->GetFontFileStream(file);
    } catch (const GException&) {
        return false;
    }
}

// A name tag counts only on an embedded font: ABCDEF+Sample with a font file is a subset, the same
// name without a file is not.
bool FontManager::IsSubset(const Font& font) {
    GOFontResource* resource = font.GetFontResource();
    if (!resource || !IsEmbedded(font)) return false;
    if (resource->GetOwnSubsetFlag()) return true;
    std::string name;
    return BaseName(GADict(resource->GetObject()), name);
}

FontRef FontManager::GetFontForResource(GOFontResource* resource) {
    if (!resource) return FontRef();
    const GADict dict(resource->GetObject());
    // The key is the dictionary, not the resource object, so two resource objects over one
    // dictionary lead to the same font.
    auto found = fImpl->fontsByResource.find(dict.GetObjectImp());
    if (found != fImpl->fontsByResource.end()) return found->second.font;

    FontRef font(new Font);
    font->SetFontResource(resource);
    font->SetManager(this);
    // Identifiers run -1, -2, -3 and so on without gaps, which FinaliseCreatedFonts relies on to
    // find its end.
    font->SetId(fImpl->nextIdentifier--);
    IncrementFontGeneration();
    const std::string name = Font::GetBaseName(resource);
    font->SetName(name);
    fImpl->fontsByResource[dict.GetObjectImp()] = Impl::Registered{dict, font};
    fImpl->fontsByName[name].push_back(font);
    return font;
}

// Goes from the best match to the weakest: made by the manager, embedded whole, not a subset, then
// the first one registered. With an embedded subset and an unembedded font under the name, both of
// the right mode, the third pass returns the unembedded one.
FontRef FontManager::FindFontByName(const std::string& name, Font::FontWritingMode mode) {
    auto found = fImpl->fontsByName.find(name);
    if (found == fImpl->fontsByName.end() || found->second.empty()) return FontRef();
    const std::vector<FontRef>& fonts = found->second;
    for (const FontRef& font : fonts)
        if (font->IsCreatedByManager() && font->GetWritingMode() == mode) return font;
    for (const FontRef& font : fonts)
        if (font->GetWritingMode() == mode && IsEmbedded(*font) && !IsSubset(*font)) return font;
    for (const FontRef& font : fonts)
        if (font->GetWritingMode() == mode && !IsSubset(*font)) return font;
    // Here even a subset will do, but only the first font of the name is considered.
    return fonts.front()->GetWritingMode() == mode ? fonts.front() : FontRef();
}

FontRef FontManager::GetFontById(int32_t identifier, Font::FontWritingMode mode) {
    // A negative identifier names one particular font, so the writing mode plays no part.
    if (identifier < 0) return fImpl->FindById(identifier);
    if (identifier == 0) return FontRef();
    FontInfoManager* catalogue = FontInfoManager::Get();
    const std::string name = catalogue ? catalogue->GetFontName(identifier) : std::string();
    if (name.empty()) return FontRef();
    FontRef found = FindFontByName(name, mode);
    // A subset or an unembedded font is not enough here, since text added later may need glyphs it
    // does not carry.
    if (found && !IsSubset(*found) && IsEmbedded(*found)) return found;
    Font::FontWritingMode chosen = mode;
    if (mode == Font::kVertical && fImpl->triedForCreation.count(name)) chosen = Font::kHorizontal;
    FontRef created = CreateFontFromSystem(name, chosen);
    // A vertical request that brought no vertical font is remembered by name. The next vertical
    // request that gets this far asks the system for a horizontal font instead.
    if (chosen == Font::kVertical && (!created || created->GetWritingMode() != Font::kVertical))
        fImpl->triedForCreation.insert(name);
    // When the system has nothing to offer, a subset or unembedded font of the name is still
    // accepted.
    return created ? created : FindFontByName(name, chosen);
}

GOFontResource* CreateForSystemFont(const std::string& name, GODocument& document, int32_t writingMode,
                                    const std::vector<int32_t>& options) {
    GTable<int32_t> allowed;
    for (int32_t option : options) allowed.Append(option);
    const bool vertical = writingMode == 2;
    // Embedded whole: codes the editor adds later find their glyphs. A
    // vertical font is a composite one over a vertical CMap.
    GOFontResource* resource = GOObjectFactory::GetInstance()->CreateFontResourceByName(
        GString(name.c_str(), GUTF8Encoding::Instance()), document.GetGADoc(), 2, GString(), &allowed, 0, vertical);
    // A resource that is not composite is returned as it is, so a vertical request can yield a
    // font that is not vertical. GetFontById tests the mode for this reason.
    if (resource && vertical)
        if (auto* composite = dynamic_cast<GOType0FontResource*>(resource)) composite->MakeVertical();
    return resource;
}

FontRef FontManager::CreateFontFromSystem(const std::string& name, Font::FontWritingMode mode) {
    const int32_t writingMode = mode == Font::kVertical ? 2 : 1;
    std::vector<int32_t> options = {1, 3, 5};
    GOFontResource* resource = CreateForSystemFont(name, *fImpl->document, writingMode, options);
    if (!resource) {
        // The wider set of kinds is tried only after the first three have produced nothing.
        options.push_back(4);
        options.push_back(6);
        resource = CreateForSystemFont(name, *fImpl->document, writingMode, options);
    }
    if (!resource) return FontRef();
    FontRef font = GetFontForResource(resource);
    // The first mark puts the font ahead of others in FindFontByName, the second makes
    // FinaliseCreatedFonts clear its added codes.
    font->SetCreatedByManager(true);
    font->SetToBeFinalised(true);
    return font;
}

FontRef FontManager::ImportFont(const Font& font) {
    GOFontResource* resource = font.GetFontResource();
    if (!resource) return FontRef();
    // Clones into the manager's document, as the font may belong to another one. No equal font is
    // looked for here; GetEquivalentFont does that before it falls back to importing.
    GOCloneStrategyDeepRes strategy(fImpl->document->GetGADoc(), 1);
    GSharedObject<GOResource> clone(strategy.CloneResource(resource));
    if (!clone) return FontRef();
    return GetFontForResource(GOObjectFactory::GetInstance()->CreateFontResource(GADict(clone->GetObject())));
}

FontRef FontManager::GetEquivalentFont(const Font& font) {
    const GADict dict = DictOf(font);
    if (!dict.IsValid()) return FontRef();
    auto found = fImpl->fontsByResource.find(dict.GetObjectImp());
    if (found != fImpl->fontsByResource.end()) return found->second.font;
    // The font's own dictionary is not registered, but an equal resource may already be in the
    // document, and using it avoids a duplicate.
    GOResource* equal =
        GOObjectFactory::GetInstance()->FindEquivalentResource(font.GetFontResource(), fImpl->document->GetGADoc());
    if (auto* resource = dynamic_cast<GOFontResource*>(equal)) return GetFontForResource(resource);
    return ImportFont(font);
}

int32_t FontManager::GetCatalogueId(const FontRef& font) {
    if (!font) return 0;
    FontRef related = font->GetRelatedFont();
    if (related && related != font) return GetCatalogueId(related);
    // A subset takes the identifier of the full font of its name and mode. The link is stored, so
    // the next call follows it at once.
    if (IsSubset(*font)) {
        FontRef full = FindFontByName(font->GetName(), font->GetWritingMode());
        if (full && !IsSubset(*full)) {
            font->SetRelatedFont(full);
            return GetCatalogueId(full);
        }
    }
    const std::string& name = font->GetName();
    if (fImpl->missingFromCatalogue.count(name)) return 0;
    FontInfoManager* catalogue = FontInfoManager::Get();
    const int32_t identifier = catalogue ? catalogue->FindFont(name) : 0;
    // Failures are remembered by name, so later calls for that name return 0 without asking the
    // catalogue.
    if (identifier == 0) fImpl->missingFromCatalogue.insert(name);
    return identifier;
}

void FontManager::ListFonts(std::set<std::pair<std::string, int32_t>>& out) const {
    for (const auto& entry : fImpl->fontsByResource)
        out.insert(std::make_pair(entry.second.font->GetName(), entry.second.font->GetId()));
}

// Only the index by name changes hands. Fonts registered by dictionary can still be found by
// resource or identifier.
void FontManager::SwapFontsByName(FontsByName& other) { fImpl->fontsByName.swap(other); }

void FontManager::FinaliseCreatedFonts() {
    for (int32_t identifier = -1;; --identifier) {
        FontRef font = fImpl->FindById(identifier);
        if (!font) break;
        if (font->IsToBeFinalised()) font->ClearAddedCodes();
    }
}

FontRef FontManager::GetHorizontalFont(const FontRef& font, bool wantSource) {
    if (!font) return FontRef();
    // Each pair holds the horizontal copy first and its vertical source second, so either form
    // leads to the other and no second copy is made.
    for (const auto& pair : fImpl->horizontalCopies)
        if (pair.first == font || pair.second == font) return wantSource ? pair.second : pair.first;
    if (!font->IsComposite() || font->GetWritingMode() != Font::kVertical) return FontRef();
    const GADoc& document = fImpl->document->GetGADoc();
    const GADict copy = ShallowCopy(DictOf(*font), document);
    try {
        GAArray descendants;
        if (gofont::GetArrayOf(copy, "DescendantFonts", descendants) && descendants.GetCount() > 0) {
            GAObject first;
            descendants.Get(first, 0);
            // The shallow copy may still share its array with the source, so a fresh array takes
            // the changed descendant and the vertical font keeps its own.
            GAArray fresh(document, kGADirect);
            if (first.IsValid() && first.GetType() == kGADict) {
                const GADict descendant = ShallowCopy(GADict(first), document);
                // W2 holds the vertical metrics of the CIDs, which horizontal text does not use.
                descendant.Remove(GName("W2"));
                fresh.Append(descendant);
            }
            copy.Put(GName("DescendantFonts"), fresh);
        }
    } catch (const GException&) {
        // The copy is used as far as it got.
    }
    auto* resource = dynamic_cast<GOType0FontResource*>(GOObjectFactory::GetInstance()->CreateFontResource(copy));
    if (!resource) return FontRef();
    // Named while it still carries the source's CMap, so that both forms
    // go under the family's name.
    FontRef horizontal = GetFontForResource(resource);
    resource->MakeHorizontal();
    fImpl->horizontalCopies.emplace_back(horizontal, font);
    return horizontal;
}

}  // namespace KvelFont
