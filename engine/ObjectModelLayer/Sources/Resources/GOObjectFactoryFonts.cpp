// The font operations of the object factory: the kind of a font dictionary
// and its resource, embedded font files and CMaps through the parsed-stream
// caches, installed fonts, and new font resources.
#include <algorithm>
#include <memory>

#include "GAArray.h"
#include "GAException.h"
#include "GAName.h"
#include "GAStream.h"
#include "GException.h"
#include "GFCMapCID.h"
#include "GFEncoding.h"
#include "GFException.h"
#include "GFFont.h"
#include "GFFontNames.h"
#include "GFFontSystem.h"
#include "GInStream.h"
#include "GName.h"
#include "GOFontResource.h"
#include "GOMMFontResource.h"
#include "GOObjectFactory.h"
#include "GOTrueTypeFontResource.h"
#include "GOType0FontResource.h"
#include "GOType1FontResource.h"
#include "GOType3FontResource.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "GWinAnsiEncoding.h"

namespace {

// CMaps that use CMaps that use CMaps... deeper than this are refused.
constexpr int32_t kGOFactoryFontsMaxCMapDepth = 16;

std::string GOFactoryFontsBaseFont(const GADict& font) {
    std::string name;
    gofont::GetName(font, "BaseFont", name);
    return name;
}

// StripSubsetPrefix works on a GBuffer in place, so the name is copied into one and back again.
void GOFactoryFontsStripTags(std::string& name) {
    GBuffer bytes(name.data(), static_cast<int32_t>(name.size()));
    GOFontResource::StripSubsetPrefix(bytes);
    name.assign(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Length()));
}

GString GOFactoryFontsDecode(const std::string& name) {
    return GFDecodeBaseFontName(GBuffer(name.data(), static_cast<int32_t>(name.size())));
}

// A null table allows every kind, whereas a table that lacks the kind refuses it.
bool GOFactoryFontsAllowed(const GTable<int32_t>* allowed, int32_t kind) {
    return !allowed || allowed->Find(kind) >= 0;
}

std::string GOFactoryFontsUTF8(const GString& text) { return text.ToStdString(GUTF8Encoding::Instance()); }

}  // namespace

// Picks between the two composite kinds. The Subtype of the first descendant font settles it. When
// that descendant is absent, is no dictionary or has another subtype, the installed fonts are
// searched under the base font name, and CFF is the answer if that finds nothing either.
int32_t GOObjectFactory::GetType0FontKind(const GADict& font) {
    GAArray descendants;
    if (gofont::GetArrayOf(font, "DescendantFonts", descendants) && descendants.GetCount() > 0) {
        GAObject first;
        descendants.Get(first, 0);
        std::string subtype;
        if (first.GetType() == kGADict && gofont::GetName(GADict(first), "Subtype", subtype)) {
            if (subtype == "CIDFontType0") return kFontType0CFF;
            if (subtype == "CIDFontType2") return kFontType0TrueType;
        }
    }
    std::string base = GOFactoryFontsBaseFont(font);
    if (!base.empty()) {
        GString text = GOFactoryFontsDecode(base);
        GFFont found;
        if (!text.IsEmpty()) {
            // CFF is searched first, so it wins when both kinds are installed under this name.
            if (FindSystemFont(text, kFontType0CFF, found, 0, nullptr)) return kFontType0CFF;
            if (FindSystemFont(text, kFontType0TrueType, found, 0, nullptr)) return kFontType0TrueType;
        }
    }
    return kFontType0CFF;
}

// The Subtype decides when it is one of the five names tested. Otherwise the kind is worked out
// from the entries of the dictionary, then from the embedded font file in its descriptor, then
// from a search by name. A font that nothing identifies counts as Type 1, so kFontUnknown is never
// returned.
int32_t GOObjectFactory::GetFontKind(const GADict& font) {
    std::string subtype;
    if (gofont::GetName(font, "Subtype", subtype)) {
        if (subtype == "Type0") return GetType0FontKind(font);
        if (subtype == "Type1") return kFontType1;
        if (subtype == "MMType1") return kFontMMType1;
        if (subtype == "Type3") return kFontType3;
        if (subtype == "TrueType") return kFontTrueType;
    }
    std::string base = GOFactoryFontsBaseFont(font);
    GOFactoryFontsStripTags(base);
    int32_t kind = kFontUnknown;
    GADict descriptor;
    if (font.Has(GName("CharProcs"))) {
        kind = kFontType3;
    } else if (font.Has(GName("DescendantFonts"))) {
        kind = GetType0FontKind(font);
    } else if (gofont::GetDictOf(font, "FontDescriptor", descriptor)) {
        // FontFile2 is tested before FontFile and FontFile3, so it wins in a descriptor that holds
        // more than one of them.
        if (descriptor.Has(GName("FontFile2"))) {
            kind = kFontTrueType;
        } else if (descriptor.Has(GName("FontFile"))) {
            kind = kFontType1;
        } else if (descriptor.Has(GName("FontFile3"))) {
            std::string fileSubtype;
            // A FontFile3 that raises a GAException counts as having no subtype, which leaves the
            // kind to the name search below instead of failing the whole call.
            try {
                GADict fileDict;
                if (gofont::GetDictOf(descriptor, "FontFile3", fileDict)) gofont::GetName(fileDict, "Subtype", fileSubtype);
            } catch (const GAException&) {
                fileSubtype.clear();
            }
            // Any other subtype leaves the kind unknown, so the name search still gets its turn.
            if (fileSubtype == "Type1C") kind = kFontType1;
            else if (fileSubtype == "CIDFontType0C") kind = kFontType0CFF;
        }
    }
    // The order of the searches decides when several kinds are installed under one name: Type 1,
    // composite CFF, multiple master, then TrueType. Standard font names are answered without a
    // search.
    if (kind == kFontUnknown) {
        GString text = GOFactoryFontsDecode(base);
        if (!text.IsEmpty()) {
            GFFont found;
            if (GOFontResource::IsStandardFontName(text)) kind = kFontType1;
            else if (FindSystemFont(text, kFontType1, found, 0, nullptr)) kind = kFontType1;
            else if (FindSystemFont(text, kFontType0CFF, found, 0, nullptr)) kind = kFontType0CFF;
            else if (FindSystemFont(text, kFontMMType1, found, 0, nullptr)) kind = kFontMMType1;
            else if (FindSystemFont(text, kFontType0TrueType, found, 0, nullptr)) {
                // LoadSystemFont looks up both TrueType kinds in the same way, so the search
                // cannot tell them apart; the font is simple unless GFIsCompositeFontNeeded asks
                // for a composite one.
                kind = GFIsCompositeFontNeeded(found, false, GString(), false) ? kFontType0TrueType : kFontTrueType;
            }
        }
    }
    return kind == kFontUnknown ? kFontType1 : kind;
}

// Hands CreateCachedResource a maker that picks the class from GetFontKind. Both composite kinds
// share one class and unlisted kinds become Type 1, so the maker gives a font resource in every
// case, as the cast at the end requires.
GOFontResource* GOObjectFactory::CreateFontResource(const GADict& font) {
    GOResource* resource = CreateCachedResource(font, [this](const GAObject& object) -> GOResource* {
        GADict dict(object);
        switch (GetFontKind(dict)) {
            case kFontMMType1: return new GOMMFontResource(object);
            case kFontType3: return new GOType3FontResource(object);
            case kFontTrueType: return new GOTrueTypeFontResource(object);
            case kFontType0CFF:
            case kFontType0TrueType: return new GOType0FontResource(object);
            default: return new GOType1FontResource(object);
        }
    });
    return static_cast<GOFontResource*>(resource);
}

// A cached parse is wrapped in a new GFFont without reading the stream again. Otherwise the stream
// is parsed first and inserted last, so a parse that throws leaves both the cache and out as they
// were.
void GOObjectFactory::GetFontFile(const GAStream& file, GFFont& out) {
    Busy busy(*this);
    GFParsedStream parsed;
    if (fFontFiles.Lookup(file, parsed)) {
        out = GFFont(parsed);
        return;
    }
    std::unique_ptr<GInStream> in(file.GetInStream(true));
    GFFont font(*in);
    out = font;
    fFontFiles.Insert(file, font.GetParsedStream());
}

// The font system takes the name as bytes in the Windows ANSI encoding; they are copied by length,
// so no terminating zero is needed.
bool GOObjectFactory::LoadPredefinedCMap(const GString& name, GFCMapCID& out) {
    GBuffer ascii;
    name.ConvertTo(ascii, GWinAnsiEncoding::Instance());
    std::string text(reinterpret_cast<const char*>(ascii.Data()), static_cast<size_t>(ascii.Length()));
    return GFFontSystem::GetManager()->LoadPredefinedCMap(text, out);
}

// Takes the Busy guard once and starts at depth 0; the recursion for parent CMaps runs inside
// GetCMapGuarded and does not take it again.
bool GOObjectFactory::GetCMap(const GAObject& object, GFCMapCID& out) {
    Busy busy(*this);
    return GetCMapGuarded(object, out, 0);
}

// A name is loaded as a predefined CMap; a stream is parsed and then linked to the CMap it uses,
// which may lead to further calls of this method. Objects of other types fail. Failures go into
// fCMaps as well as successes, so a broken CMap is not parsed again while its entry is there.
bool GOObjectFactory::GetCMapGuarded(const GAObject& object, GFCMapCID& out, int32_t depth) {
    if (!object.IsValid()) return false;
    GFParsedStream cached;
    // A failure is cached as an empty parsed stream, so a hit may still mean failure; IsLoaded
    // tells the two apart.
    if (fCMaps.Lookup(object, cached)) {
        out = GFCMapCID(cached);
        return out.IsLoaded();
    }
    const GAObjectImp* key = object.GetObjectImp();
    // A CMap that uses itself, directly or through others, or a chain too
    // long to be real, fails like any other broken CMap.
    bool looping = std::find(fCMapsLoading.begin(), fCMapsLoading.end(), key) != fCMapsLoading.end();
    bool ok = false;
    GFCMapCID result;
    // If A uses B and B uses A, the second call for A finds its key in fCMapsLoading, stores a
    // failure and returns false, which makes B and then A fail too. The first call has depth 0, so
    // a chain of 17 CMaps is still accepted and one at depth 17 is refused.
    if (!looping && depth <= kGOFactoryFontsMaxCMapDepth) {
        // The key is listed only while this CMap and its parents load. Both the catch block and
        // the normal path take it off again; a key left behind would make a later request look
        // like a loop.
        fCMapsLoading.push_back(key);
        try {
            if (object.GetType() == kGAName) {
                GBuffer bytes;
                GAName(object).GetString(bytes);
                ok = LoadPredefinedCMap(GString(bytes, GWinAnsiEncoding::Instance()), result);
            } else if (object.GetType() == kGAStream) {
                GAStream stream(object);
                GBuffer program;
                stream.GetData(program);
                result = GFCMapCID::Parse(program);
                GADict dict;
                stream.GetDict(dict);
                GAObject use;
                dict.Get(use, GName("UseCMap"));
                // The UseCMap entry of the dictionary takes precedence. Without it the name found
                // in the CMap program is tried, and only as a predefined CMap; an empty name means
                // there is no parent to link.
                if (!use.IsValid() || use.GetType() == kGANull) {
                    std::string named = result.GetUseCMapName();
                    if (named.empty()) {
                        ok = true;
                    } else {
                        GFCMapCID parent;
                        ok = LoadPredefinedCMap(GString(named.c_str()), parent) && result.SetParent(parent);
                    }
                } else {
                    GFCMapCID parent;
                    // A parent that cannot be loaded or linked makes the child fail as well, since
                    // its own mappings alone would be incomplete.
                    ok = GetCMapGuarded(use, parent, depth + 1) && result.SetParent(parent);
                }
            }
        } catch (const GException&) {
            fCMapsLoading.pop_back();
            fCMaps.Insert(object, GFParsedStream());
            return false;
        }
        fCMapsLoading.pop_back();
    }
    if (ok && result.IsLoaded()) {
        out = result;
        fCMaps.Insert(object, result.GetParsedStream());
        return true;
    }
    out = GFCMapCID();
    fCMaps.Insert(object, GFParsedStream());
    return false;
}

// Maps the kind to the font classes the manager is asked for, under this exact name;
// FindSystemFont adds the alternative names. Kinds not listed, kFontUnknown among them, find
// nothing.
bool GOObjectFactory::LoadSystemFont(const GBuffer& utf8Name, GFFont& out, int32_t kind, const DesignValues*) {
    std::string name(reinterpret_cast<const char*>(utf8Name.Data()), static_cast<size_t>(utf8Name.Length()));
    GFParsedStreamManager* manager = GFFontSystem::GetManager();
    switch (kind) {
        case kFontMMType1:
            // Instances at design values need the multiple-master support
            // that the font layer does not have yet; the font is found as is.
            return manager->FindMMType1Font(name, out);
        // An OpenType CFF font is preferred, and a plain Type 1 font is taken only when there is
        // none; composite CFF has no such second choice.
        case kFontType1: return manager->FindFont(name, "FontOTFCFF", false, out) || manager->FindFont(name, "FontType1", false, out);
        case kFontTrueType:
        case kFontType0TrueType: return manager->FindFont(name, "FontTrueType", true, out);
        case kFontType0CFF: return manager->FindFont(name, "FontOTFCFF", true, out);
        default: return false;
    }
}

// Searches under the name itself and then under its alternatives, and remembers a name and kind
// that gave nothing, so that the same search is not repeated. The result must also permit the
// given use. On failure out is an empty font.
bool GOObjectFactory::FindSystemFont(const GString& name, int32_t kind, GFFont& out, int32_t use,
                                     const DesignValues* design) {
    std::string utf8 = GOFactoryFontsUTF8(name);
    std::pair<std::string, int32_t> key(utf8, kind);
    bool found = false;
    if (fSystemFontMisses.count(key) == 0) {
        GFFont font;
        found = LoadSystemFont(GBuffer(utf8.data(), static_cast<int32_t>(utf8.size())), font, kind, design);
        if (!found) {
            for (const std::string& other : GFAlternativeFontNames(utf8)) {
                if (LoadSystemFont(GBuffer(other.data(), static_cast<int32_t>(other.size())), font, kind, design)) {
                    found = true;
                    break;
                }
            }
        }
        // Only a failed search is recorded. A font that IsEmbeddingAllowed refuses below is not a
        // miss, because a later call with another use may accept it.
        if (!found) fSystemFontMisses.insert(key);
        if (found && font.IsEmbeddingAllowed(use)) {
            out = font;
            return true;
        }
    }
    out = GFFont();
    return false;
}

// Makes the resource for a font dictionary just built, and stores the parse of the font under its
// embedded file, so that GetFontFile finds it there instead of parsing the new stream. Type 3
// fonts, empty fonts and fonts without a file stream skip that step. An invalid object or one that
// is no dictionary gives null.
GOFontResource* GOObjectFactory::AdoptNewFontDict(const GAObject& dict, const GFFont& font) {
    if (!dict.IsValid() || dict.GetType() != kGADict) return nullptr;
    GOFontResource* resource = CreateFontResource(GADict(dict));
    GAStream file;
    if (resource && !resource->IsType3() && !font.IsEmpty() && resource->GetFontFileStream(file)) {
        Busy busy(*this);
        fFontFiles.Insert(file, font.GetParsedStream());
    }
    return resource;
}

// No GFFont is at hand here, so the resource is created directly and the font file cache gets
// nothing.
GOFontResource* GOObjectFactory::CreateFontResourceFromDescription(const GString& name, int32_t kind,
                                                                   const GADoc& document) {
    GAObject dict = GFCreateFontDictFromDescription(name, kind, document);
    if (!dict.IsValid() || dict.GetType() != kGADict) return nullptr;
    return CreateFontResource(GADict(dict));
}

// Selector 1 demands that the font of the encoding is an installed one; 2 and 3 go straight to
// building the dictionary, and other values give null.
GOFontResource* GOObjectFactory::CreateFontResourceForEncoding(const GADoc& document, const GFEncoding& encoding,
                                                               const GBuffer& data, int32_t selector) {
    if (!encoding.IsValid()) return nullptr;
    if (selector == 1) {
        const GFFont& font = encoding.GetFont();
        if (font.GetFilePath().empty()) return nullptr;
        std::string kindClass = encoding.GetKindClass();
        bool trueType = font.IsKindOf("FontTrueType");
        // The class of the encoding chooses simple or composite, and the font chooses TrueType or
        // not: a composite encoding over a TrueType font gives kFontType0TrueType. Another class
        // gives kFontUnknown, for which the search below finds nothing.
        int32_t kind = kindClass == "GFEncodingSimple"      ? (trueType ? kFontTrueType : kFontType1)
                       : kindClass == "GFEncodingComposite" ? (trueType ? kFontType0TrueType : kFontType0CFF)
                                                            : kFontUnknown;
        GFFont installed;
        std::string name = font.GetName();
        // Finding the name is not enough, since another file may be installed under it; the paths
        // must match as well.
        if (!FindSystemFont(GString(name.c_str(), GUTF8Encoding::Instance()), kind, installed, 0, nullptr) ||
            installed.GetFilePath() != font.GetFilePath()) {
            return nullptr;
        }
    } else if (selector != 2 && selector != 3) {
        return nullptr;
    }
    return AdoptNewFontDict(GFCreateFontDictForEncoding(encoding, data, selector, document), encoding.GetFont());
}

// Chooses a kind for the font, bends it to the allowed kinds where it can, and leaves the building
// to CreateFontResourceFromGFFont. Mode 1 means not embedded; every other mode needs the
// permission to embed.
GOFontResource* GOObjectFactory::CreateFontResourceFromFont(const GFFont& font, const GADoc& document, int32_t mode,
                                                            const GString& text, const GTable<int32_t>* allowed,
                                                            int32_t option, bool forced) {
    bool embedding = mode != 1;
    if (embedding && !font.IsEmbeddingAllowed(kGFUseEmbed)) return nullptr;
    bool composite = GFIsCompositeFontNeeded(font, embedding, text, forced);
    bool trueType = font.IsKindOf("FontTrueType");
    int32_t kind = composite ? (trueType ? kFontType0TrueType : kFontType0CFF) : (trueType ? kFontTrueType : kFontType1);
    // The preferred kind is not allowed, so the simple kind of the same font format is tried and
    // then the composite one. A TrueType font that needs a composite font thus becomes
    // kFontTrueType when only that is allowed. CID-keyed CFF gets no substitute and ends in null.
    if (!GOFactoryFontsAllowed(allowed, kind)) {
        kind = kFontUnknown;
        if (font.IsKindOf("FontTrueType")) {
            kind = GOFactoryFontsAllowed(allowed, kFontTrueType)        ? kFontTrueType
                   : GOFactoryFontsAllowed(allowed, kFontType0TrueType) ? kFontType0TrueType
                                                                        : kFontUnknown;
        } else if (font.IsKindOf("FontCFF") && !GFFontCFF(font).IsCIDKeyed()) {
            kind = GOFactoryFontsAllowed(allowed, kFontType1)      ? kFontType1
                   : GOFactoryFontsAllowed(allowed, kFontType0CFF) ? kFontType0CFF
                                                                   : kFontUnknown;
        }
        if (kind == kFontUnknown) return nullptr;
    }
    // A font that is not embedded has to be found again by name, so it must be installed under its
    // own name and come from the same file.
    if (!embedding) {
        if (font.GetFilePath().empty()) return nullptr;
        GFFont installed;
        std::string name = font.GetName();
        if (!FindSystemFont(GString(name.c_str(), GUTF8Encoding::Instance()), kind, installed, 0, nullptr) ||
            installed.GetFilePath() != font.GetFilePath()) {
            return nullptr;
        }
    }
    return CreateFontResourceFromGFFont(font, document, mode, text, nullptr, kind, option, forced);
}

GOFontResource* GOObjectFactory::CreateFontResourceFromGFFont(const GFFont& font, const GADoc& document, int32_t mode,
                                                              const GString& text, const DesignValues* design,
                                                              int32_t kind, int32_t option, bool forced) {
    // A known kind overrides what the text would need: only kFontType1 and kFontTrueType are
    // simple, and the rest are composite. kFontUnknown leaves the choice to
    // GFIsCompositeFontNeeded.
    bool composite = kind == kFontUnknown ? GFIsCompositeFontNeeded(font, mode != 1, text, forced)
                     : kind == kFontType1 || kind == kFontTrueType ? false
                                                                    : true;
    int32_t passedMode = mode == 1 || mode == 2 || mode == 3 ? mode : 0;
    GAObject dict = GFCreateFontDict(font, document, composite, passedMode, text, design, option, forced);
    return AdoptNewFontDict(dict, font);
}

// Tries the four kinds in a fixed order and returns the first one that is allowed, installed and
// suited to the text. A kind whose dictionary or resource cannot be made is passed over too, and
// null means that none worked.
GOFontResource* GOObjectFactory::CreateFontResourceByName(const GString& name, const GADoc& document, int32_t mode,
                                                          const GString& text, const GTable<int32_t>* allowed,
                                                          int32_t option, bool forced) {
    bool embedding = mode != 1;
    static const int32_t kOrder[4] = {kFontType1, kFontType0CFF, kFontType0TrueType, kFontTrueType};
    // Entry i is the kind of the same format with simple and composite exchanged for kOrder[i].
    static const int32_t kAlternative[4] = {kFontType0CFF, kFontType1, kFontTrueType, kFontType0TrueType};
    for (int32_t i = 0; i < 4; ++i) {
        int32_t kind = kOrder[i];
        if (!GOFactoryFontsAllowed(allowed, kind)) {
            // kFontTrueType is the last of the order, so nothing is left to try.
            if (kind == kFontTrueType) return nullptr;
            continue;
        }
        GFFont font;
        if (!FindSystemFont(name, kind, font, embedding ? kGFUseEmbed : 0, nullptr)) continue;
        bool composite = GFIsCompositeFontNeeded(font, embedding, text, forced);
        bool wantsComposite = kind == kFontType0CFF || kind == kFontType0TrueType;
        // A kind that does not suit the text is still taken when its counterpart is not allowed.
        // For a TrueType font that can be simple, kFontType0TrueType is passed over and
        // kFontTrueType follows; if only kFontType0TrueType is allowed, it fits after all.
        bool fits = composite == wantsComposite || (allowed && !GOFactoryFontsAllowed(allowed, kAlternative[i]));
        if (!fits) continue;
        int32_t passedMode = mode == 1 || mode == 2 || mode == 3 ? mode : 0;
        // The composite flag follows the kind being tried, not what the text needs, so the
        // dictionary matches the kind that was accepted above.
        GAObject dict = GFCreateFontDict(font, document, wantsComposite, passedMode, text, nullptr, option, forced);
        if (GOFontResource* resource = AdoptNewFontDict(dict, font)) return resource;
    }
    return nullptr;
}

// Turns the false of ParseFontFile into an exception, so a caller that gets a result need not test
// for failure.
GFParsedStream GOObjectFactory::ParseFontOrThrow(const std::string& path, int32_t option) {
    GFParsedStream parsed;
    if (!GFFontSystem::GetManager()->ParseFontFile(path, option, parsed)) throw GFException(kGFErrFontUnreadable);
    return parsed;
}
