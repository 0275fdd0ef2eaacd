/*
 * Checks a document's output intents, profiles, version keys and colours against PDF/X and PDF/A.
 * Version codes 0 to 5 are PDF/X, 6 and 7 are PDF/A; most checks answer a status where 0 means
 * passed. Two colour numberings are in use and must not be mixed: colour models are 2 gray, 3 RGB,
 * 4 CMYK and 8 Lab, while colour kinds are 1 undetermined, 2 no profile, 3 gray, 4 CMYK and 5 RGB.
 * ValidateOutputIntent runs the single checks in order and then looks at the colours the pages
 * use.
 */
#include "GOPDFXSupport.h"

#include "GADict.h"
#include "GADoc.h"
#include "GAString.h"
#include "GCColorManipulation.h"
#include "GAObject.h"
#include "GAObjectImp.h"
#include "GAStream.h"
#include "GICCProfileReader.h"
#include "GMemoryInStream.h"
#include "GName.h"
#include "GException.h"
#include "GOColorSpaceResource.h"
#include "GOICCSpace.h"
#include "GODocument.h"
#include "GOObjectFactory.h"
#include "GString.h"
#include "GStringTable.h"
#include "GOOutputIntent.h"
#include "GTable.h"
#include "GOPage.h"
#include "GOVGatherColorInfo.h"
#include "GOAnnotation.h"
#include "GOAnnotationAppearance.h"
#include "GOColorSpec.h"
#include "GOForm.h"
#include "GOTilingColorSpace.h"
#include "GOType3FontResource.h"
#include "GOColorInfoReport.h"
#include "GAArray.h"
#include "GAName.h"
#include "GSharedObject.h"
#include "ICCProfileInfo.h"
#include "ICCProfileInfoCache.h"
#include <algorithm>

namespace {

// Counts the profiles that OpenFirstOutputIntentProfile really opened; the other functions that
// open profiles do not add to it.
int64_t gGOPDFXOpenedProfiles = 0;

}  // namespace

// Takes the first intent, of whatever subtype, whose profile is a stream that opens. `owned`
// becomes true only together with a stream, which the caller then has to delete.
GInStream* GOPDFXSupport::OpenFirstOutputIntentProfile(GODocument& document, bool& owned) {
    owned = false;
    GTable<GOOutputIntent*> intents;
    document.GetOutputIntents(intents);
    for (int32_t i = 0; i < intents.Count(); ++i) {
        if (!intents[i]) continue;
        GAObject profile;
        intents[i]->GetDestOutputProfile(profile);
        if (!profile.IsValid() || profile.GetType() != kGAStream) continue;
        GInStream* stream = GAStream(profile).GetInStream(true);
        if (!stream) continue;
        ++gGOPDFXOpenedProfiles;
        owned = true;
        return stream;
    }
    return nullptr;
}

int64_t GOPDFXSupport::GetOpenedProfileCount() { return gGOPDFXOpenedProfiles; }

GSharedObject<GOColorSpaceResource> GOPDFXSupport::CreateICCColorSpace(const GADoc& document,
                                                                       GICCProfileReader& profile,
                                                                       int32_t colorModel) {
    const int32_t kind = profile.GetColorSpaceKind();
    // Only gray, RGB, CMYK and Lab profiles can become a space. Null is also the answer when the
    // caller wants another model, when there is no factory and when the document is invalid.
    if (kind != 2 && kind != 3 && kind != 4 && kind != 8) return nullptr;
    if (colorModel != kAnyColorModel && colorModel != kind) return nullptr;
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    if (!factory || !document.IsValid()) return nullptr;
    GTable<GORange> ranges;
    if (kind == 8) {
        ranges.Append(GORange{0, 100});
        ranges.Append(GORange{-128, 127});
        ranges.Append(GORange{-128, 127});
    } else {
        // The model number is also the component count for RGB and CMYK; gray is 2 but has one
        // component. The length of `ranges` is then passed on as the count.
        const int32_t n = kind == 2 ? 1 : kind;
        for (int32_t i = 0; i < n; ++i) ranges.Append(GORange{0, 1});
    }
    GMemoryInStream data(profile.GetData());
    return factory->CreateICCBasedSpace(document, data, ranges.Count(), ranges);
}

GSharedObject<GOColorSpaceResource> GOPDFXSupport::ReadICCProfileFile(const GPathName& path, int32_t colorModel) {
    GICCProfileReader profile(path);
    // The space is created in the scratch document, not in one the caller is working on.
    return CreateICCColorSpace(GADoc::GetScratchDoc(), profile, colorModel);
}

namespace GOPDFXSupport {

// Copies share one record with a link count and a failure flag, so a failure set through one link
// is seen through all of them.
GOPartialPDFXCheck::GOPartialPDFXCheck(const GOPartialPDFXCheck& other) : fShared(other.fShared) {
    if (fShared) ++fShared->count;
}

GOPartialPDFXCheck::~GOPartialPDFXCheck() { Release(); }

void GOPartialPDFXCheck::Release() {
    if (!fShared) return;
    // The last link deletes the flag and the record. Clearing fShared afterwards makes a second
    // Release do nothing.
    if (--fShared->count <= 0) {
        delete fShared->failed;
        delete fShared;
    }
    fShared = nullptr;
}

void GOPartialPDFXCheck::Link(const GOPartialPDFXCheck& other) {
    if (other.fShared == fShared) return;
    Shared* shared = other.fShared;
    // Counted before the old one is dropped: dropping it may free nothing
    // that `shared` needs, but the order keeps a self-link harmless.
    if (shared) ++shared->count;
    Release();
    fShared = shared;
}

void GOPartialPDFXCheck::LinkNew() {
    // The new record is complete before the old link is dropped, so a failed allocation leaves
    // this object linked as it was.
    Shared* shared = new Shared{nullptr, 1};
    try {
        shared->failed = new bool(false);
    } catch (...) {
        delete shared;
        throw;
    }
    Release();
    fShared = shared;
}

bool GOPartialPDFXCheck::SetFailed() {
    // Without a link there is nowhere to record the failure, and the caller is told so; HasFailed
    // likewise answers false for an unlinked object.
    if (!fShared) return false;
    *fShared->failed = true;
    return true;
}

bool GOPartialPDFXCheck::HasFailed() const { return fShared && *fShared->failed; }

int32_t GOPartialPDFXCheck::GetLinkCount() const { return fShared ? fShared->count : 0; }

bool IsPDFAKind(int32_t versionCode) { return versionCode == 6 || versionCode == 7; }

// Whatever is not 6 or 7 counts as PDF/X, including codes outside 0 to 7, so callers that need a
// known code must check the range themselves.
bool IsPDFXKind(int32_t versionCode) { return !IsPDFAKind(versionCode); }

// Levels are those of MatchesPDFAIdentification: 0 and 1 belong to PDF/A-1 (code 6), 2 to 4 to
// PDF/A-2 (code 7). A level outside that range gives 6.
int32_t PDFAKindOfLevel(int32_t level) { return level >= 2 && level <= 4 ? 7 : 6; }

// Null for codes outside 0 to 5, so the PDF/A codes have no text here. CompareVersionKeys tests
// the range before it makes a string of the result.
const char* GetPDFXVersionText(int32_t code) {
    static const char* const kTexts[] = {"PDF/X-1:2001", "PDF/X-3:2002", "PDF/X-1a:2003",
                                         "PDF/X-3:2003", "PDF/X-4",      "PDF/X-4p"};
    return code >= 0 && code <= 5 ? kTexts[code] : nullptr;
}

GString GetStandardName(int32_t code) {
    GString name;
    // The names lie in the string table in code order. The fixed text serves for an unknown code
    // and also when the table has no such string.
    if (code < 0 || code > 7 || !GStringTable::GetString(4309556 + code, name)) name = GString("<unsupported PDF/X version>");
    return name;
}

int32_t ProfileCSColorModel(const GAObject& reference) {
    if (reference.GetType() != kGADict) return 0;
    GAObject cs;
    GADict(reference).Get(cs, GName("ProfileCS"));
    if (cs.GetType() != kGAString) return 0;
    GBuffer bytes;
    GAString(cs).GetBytes(bytes);
    // The signatures are compared as four raw bytes, which is why "RGB " carries a blank. The
    // result is a colour model, not a colour kind; 0 means missing or not one of the three.
    if (bytes == GBuffer("CMYK")) return 4;
    if (bytes == GBuffer("RGB ")) return 3;
    if (bytes == GBuffer("GRAY")) return 2;
    return 0;
}

// Translates a profile's colour model into a colour kind: 2 becomes 3, 3 becomes 5 and 4 stays 4.
// An invalid profile or another space, such as Lab, is 1.
int32_t ProfileColorKind(const ICCProfileInfo& profile) {
    if (!profile.valid) return 1;
    switch (profile.colorSpace) {
        case 2: return 3;
        case 3: return 5;
        case 4: return 4;
        default: return 1;
    }
}

// The result refers either to the cache's record or to `scratch`, so the caller must keep
// `scratch` alive for as long as it uses the reference. Without a cache, an object that is no
// stream leaves the record cleared.
const ICCProfileInfo& LookupProfileInfo(const GAObject& stream, ICCProfileInfo& scratch) {
    if (ICCProfileInfoCache* cache = ICCProfileInfoCache::GetInstance()) return cache->Lookup(stream);
    scratch.Clear();
    if (stream.GetType() == kGAStream) {
        GICCProfileReader reader(GAStream(stream).GetInStream(true), true);
        scratch.Fill(&reader);
    }
    return scratch;
}

namespace {

int32_t GOPDFXColorKindOfText(const GString& text) {
    if (text == GString("CMYK")) return 4;
    if (text == GString("GRAY")) return 3;
    if (text == GString("RGB")) return 5;
    return 1;
}

}  // namespace

int32_t CharacterizationColorKind(const GString& identifier, const GString& registryName,
                                  const GString& customColorSpace) {
    const GCColorManipulation& cm = GCColorManipulation::Instance();
    const int32_t row = cm.FindOutputCondition(identifier, registryName);
    // The table of known output conditions goes first. The caller's own colour space text counts
    // only when the condition is not in the table or its text names none of the three spaces.
    if (row >= 0) {
        const int32_t kind = GOPDFXColorKindOfText(cm.GetOutputConditionText(row));
        if (kind != 1) return kind;
    }
    return GOPDFXColorKindOfText(customColorSpace);
}

// Answers the colour kind of the intent that counts for the standard: 2 when there is none, 1 when
// its colours cannot be told. An embedded profile is judged first, then a profile reference, and
// last, for PDF/X, the registered output condition.
int32_t GetOutputIntentKind(GODocument& document, int32_t code) {
    const bool pdfa = IsPDFAKind(code);
    const GString subtype(pdfa ? "GTS_PDFA1" : "GTS_PDFX");
    GTable<GOOutputIntent*> intents;
    document.GetOutputIntents(intents);
    GOOutputIntent* found = nullptr;
    for (int32_t i = 0; i < intents.Count(); ++i) {
        GString s;
        if (!intents[i] || !intents[i]->GetSubtype(s) || !(s == subtype)) continue;
        // For PDF/A the first intent with an embedded profile decides and later ones are not
        // looked at; for PDF/X the loop has to go on, to find out whether there is a second one.
        if (pdfa) {
            GAObject profile;
            intents[i]->GetDestOutputProfile(profile);
            if (profile.GetType() != kGAStream) continue;
            found = intents[i];
            break;
        }
        // Several PDF/X output intents: none of them counts.
        if (found) return 2;
        found = intents[i];
    }
    if (!found) return 2;
    GAObject profile;
    found->GetDestOutputProfile(profile);
    if (profile.GetType() == kGAStream) {
        ICCProfileInfo scratch;
        return ProfileColorKind(LookupProfileInfo(profile, scratch));
    }
    GAObject reference;
    found->GetDestOutputProfileRef(reference);
    if (reference.GetType() == kGADict) {
        switch (ProfileCSColorModel(reference)) {
            case 2: return 3;
            case 3: return 5;
            case 4: return 4;
            default: return 1;
        }
    }
    if (pdfa) return 2;
    GString identifier, registry;
    found->GetOutputConditionIdentifier(identifier);
    found->GetRegistryName(registry);
    // An identifier says something about the colours only together with the ICC registry's name
    // and an entry in the table.
    if (identifier.IsEmpty() || !(registry == GString(GCColorManipulation::GetICCRegistryName()))) return 1;
    if (GCColorManipulation::Instance().FindOutputCondition(identifier, registry) < 0) return 1;
    return CharacterizationColorKind(identifier, registry, GString());
}

bool IsOutputIntentCompatible(int32_t code, bool checkRegistration, const GString& identifier,
                              const GString& registryName, const GString& colorSpaceText, bool checkProfile,
                              GICCProfileReader* profile) {
    if (code < 0 || code > 7) return false;
    // These two codes allow CMYK output only, which makes both the profile test and the
    // characterization test stricter.
    const bool pdfx1a = code == 0 || code == 2;
    ICCProfileInfo record;
    record.Fill(profile);
    const int32_t profileKind = ProfileColorKind(record);
    if (checkProfile) {
        if (!record.valid) {
            // Codes 0 to 3 may do without a valid profile here, while 4 to 7 may not.
            if (code >= 4) return false;
        } else {
            if (pdfx1a ? profileKind != 4 : profileKind == 1) return false;
            if (CheckProfileForStandard(record, code) != 0) return false;
        }
    }
    if (checkRegistration) {
        const int32_t c = CharacterizationColorKind(identifier, registryName, colorSpaceText);
        // An undetermined characterization (1) is let through; only one known to be gray or RGB is
        // refused.
        if (pdfx1a && c != 4 && c != 1) return false;
        // For the other PDF/X codes the profile and the characterization must agree when both are
        // known: a CMYK condition (4) with an RGB profile (5) is refused.
        if (checkProfile && record.valid && (code == 1 || code == 3 || code == 4 || code == 5) && c != 1 &&
            c != profileKind)
            return false;
    }
    return true;
}

// Answers a set of bits, 0 when all keys fit: 1 for the version, 2 for a wrong or missing
// conformance, 4 for a conformance entry that should not be there, 8 for an Info string stored in
// other bytes. With code 0 and neither key present the result is 1 + 2 = 3.
int32_t CompareVersionKeys(GODocument& document, int32_t code) {
    GString version, conformance;
    document.GetInfoText(GName("GTS_PDFXVersion"), version);
    document.GetInfoText(GName("GTS_PDFXConformance"), conformance);
    if (code >= 0 && code <= 3) {
        int32_t differences = version == GString(GetPDFXVersionText(code)) ? 0 : 1;
        // Code 0 also needs this key, because its version text, "PDF/X-1:2001", does not contain
        // the "1a".
        if (code == 0 && !(conformance == GString("PDF/X-1a:2001"))) differences |= 2;
        return differences;
    }
    if (code == 4 || code == 5) {
        GString xmpVersion;
        document.GetXMPInfoText(GName("GTS_PDFXVersion"), xmpVersion);
        const GString expected(GetPDFXVersionText(code));
        int32_t differences = xmpVersion == expected ? 0 : 1;
        if (!conformance.IsEmpty()) differences |= 4;
        // Looked at only when the other keys fit, so bit 8 never comes together with another one.
        // A document without the Info entry passes, as InfoStringBytesDiffer answers false for it.
        if (differences == 0 && InfoStringBytesDiffer(document, GName("GTS_PDFXVersion"), GBuffer(GetPDFXVersionText(code))))
            differences |= 8;
        return differences;
    }
    if (code == 6 || code == 7) {
        GString part, level;
        document.GetXMPInfoText(GName("PDFAVersion"), part);
        document.GetXMPInfoText(GName("PDFAConformance"), level);
        int32_t differences = part == GString(code == 6 ? "1" : "2") ? 0 : 1;
        // Code 6 accepts the levels A and B only, code 7 any level that is not empty.
        if (code == 6 ? !(level == GString("A") || level == GString("B")) : level.IsEmpty()) differences |= 2;
        return differences;
    }
    return 1;
}

bool HasValidVersionKeys(GODocument& document, int32_t kind) { return CompareVersionKeys(document, kind) == 0; }

// Compares the stored bytes instead of the text, so the same words written as UTF-16 count as
// different. A missing Info dictionary, a missing key or a value that is no string is not a
// difference.
bool InfoStringBytesDiffer(GODocument& document, const GName& key, const GBuffer& bytes) {
    GAObject info;
    document.GetGADoc().GetInfo(info);
    if (info.GetType() != kGADict) return false;
    GAObject value;
    GADict(info).Get(value, key);
    if (value.GetType() != kGAString) return false;
    GBuffer stored;
    GAString(value).GetBytes(stored);
    return !(stored == bytes);
}

bool InfoKeyMatches(GODocument& document, const GName& key, const GString& text) {
    GString value;
    // A missing or empty entry contradicts nothing and therefore counts as a match.
    if (!document.GetInfoText(key, value) || value.IsEmpty()) return true;
    return value == text;
}

bool MatchesPDFAIdentification(GODocument& document, int32_t level) {
    // Both tables are indexed by level: 0 is 1A, 1 is 1B, 2 is 2A, 3 is 2B and 4 is 2U. Part and
    // conformance must both fit.
    static const char* const kParts[] = {"1", "1", "2", "2", "2"};
    static const char* const kLevels[] = {"A", "B", "A", "B", "U"};
    if (level < 0 || level > 4) return false;
    GString part, conformance;
    document.GetXMPInfoText(GName("PDFAVersion"), part);
    document.GetXMPInfoText(GName("PDFAConformance"), conformance);
    return part == GString(kParts[level]) && conformance == GString(kLevels[level]);
}

namespace {

const GString& GOPDFXICCRegistry() {
    static const GString registry(GCColorManipulation::GetICCRegistryName());
    return registry;
}

bool GOPDFXSubtypeIs(GOOutputIntent* intent, const char* subtype) {
    GString s;
    return intent && intent->GetSubtype(s) && s == GString(subtype);
}

GAObject GOPDFXProfileOf(GOOutputIntent& intent) {
    GAObject profile;
    intent.GetDestOutputProfile(profile);
    return profile;
}

GAObject GOPDFXReferenceOf(GOOutputIntent& intent) {
    GAObject reference;
    intent.GetDestOutputProfileRef(reference);
    return reference;
}

// An explicit PDF null is treated like a missing entry.
bool GOPDFXPresent(const GAObject& object) { return object.IsValid() && object.GetType() != kGANull; }

// The output intents of the document: the document keeps them alive while
// the table is.
struct GOPDFXIntents {
    explicit GOPDFXIntents(GODocument& document) { document.GetOutputIntents(table); }
    GTable<GOOutputIntent*> table;
};

bool GOPDFXStringBytes(const GADict& dict, const char* key, GBuffer& out) {
    GAObject value;
    dict.Get(value, GName(key));
    if (value.GetType() != kGAString) return false;
    GAString(value).GetBytes(out);
    return true;
}

bool GOPDFXNameIs(const GAObject& value, const char* name) {
    GBuffer bytes;
    GAName(value).GetString(bytes);
    return bytes == GBuffer(name);
}

// Accepts only a plain URL-style specification: "F" must be present, "Type" and "FS" may be
// missing but must otherwise be Filespec and URL, and an embedded file or a platform entry rules
// it out.
bool GOPDFXIsFileSpecification(const GAObject& spec) {
    if (spec.GetType() != kGADict) return false;
    const GADict dict(spec);
    GAObject value;
    dict.Get(value, GName("Type"));
    if (GOPDFXPresent(value) && !(value.GetType() == kGAName && GOPDFXNameIs(value, "Filespec"))) return false;
    dict.Get(value, GName("F"));
    if (!GOPDFXPresent(value)) return false;
    for (const char* key : {"EF", "DOS", "Mac", "Unix"}) {
        dict.Get(value, GName(key));
        if (GOPDFXPresent(value)) return false;
    }
    dict.Get(value, GName("FS"));
    if (GOPDFXPresent(value) && !(value.GetType() == kGAName && GOPDFXNameIs(value, "URL"))) return false;
    return true;
}

// A longer text that begins with `prefix`, compared in Unicode.
bool GOPDFXExtendsRegistry(const GString& text, const GString& prefix) {
    GString unicode(text), start(prefix);
    unicode.ConvertToUnicode();
    start.ConvertToUnicode();
    // Equal texts are not an extension, so the text must be strictly longer; callers compare for
    // equality first.
    if (unicode.UnitLength() <= start.UnitLength()) return false;
    return unicode.Mid(0, start.UnitLength()) == start;
}

// Reads the same signatures as ProfileCSColorModel but answers colour kinds, so RGB is 5 here and
// 3 there.
int32_t GOPDFXColorKindOfProfileCS(const GBuffer& cs) {
    if (cs == GBuffer("GRAY")) return 3;
    if (cs == GBuffer("RGB ")) return 5;
    if (cs == GBuffer("CMYK")) return 4;
    return 1;
}

}  // namespace

bool IsRegisteredCharacterization(const GString& identifier) {
    // "Custom" marks a condition described by the caller, so it never counts as registered and the
    // table is not asked.
    if (identifier.IsEmpty() || identifier == GString("Custom")) return false;
    return GCColorManipulation::Instance().FindOutputCondition(identifier, GOPDFXICCRegistry()) >= 0;
}

GString GetRegistryText(int32_t index, const GString& customText, int32_t columnBase) {
    // Index -1 stands for no entry and gives an empty text; an index inside the table picks string
    // columnBase + index; any other index means the caller's custom text.
    if (index == -1) return GString();
    if (index >= 0 && index < GCColorManipulation::Instance().GetOutputConditionCount()) {
        GString text;
        GStringTable::GetString(columnBase + index, text);
        return text;
    }
    return customText;
}

// Answers 0 when the profile suits the standard, 12 for an invalid or unsuitable profile, 11 for
// too new a major version and 10 for an unknown kind. A printer profile of version 4 gives 11 for
// kind 3 but 0 for kind 4, and 11 for kind 6 but 0 for kind 7.
int32_t CheckProfileForStandard(const ICCProfileInfo& profile, int32_t kind) {
    if (!profile.valid) return 12;
    const int32_t prtr = static_cast<int32_t>(GICCProfileReader::Signature("prtr"));
    const int32_t mntr = static_cast<int32_t>(GICCProfileReader::Signature("mntr"));
    if (kind == 0) {
        // Kind 0 is judged by the A2B1 table and not by the device class.
        if (!profile.hasA2B1) return 12;
        return profile.majorVersion > 2 ? 11 : 0;
    }
    // PDF/A-1 asks for an output or display profile as PDF/A-2 does.
    if (kind == 6 || kind == 7) {
        if (profile.deviceClass != prtr && profile.deviceClass != mntr) return 12;
        return profile.majorVersion > (kind == 6 ? 2 : 4) ? 11 : 0;
    }
    if (profile.deviceClass != prtr) return 12;
    if (kind >= 1 && kind <= 3) return profile.majorVersion > 2 ? 11 : 0;
    if (kind == 4 || kind == 5) return profile.majorVersion > 4 ? 11 : 0;
    return 10;
}

// Finds the one intent that counts; `status` is 0 with a result, otherwise 1 for none, 2 for
// several PDF/X intents and 18 for PDF/A intents with differing profiles.
GOOutputIntent* FindOutputIntent(GODocument& document, int32_t kind, int32_t& status) {
    status = 1;
    GTable<GOOutputIntent*> intents;
    document.GetOutputIntents(intents);
    GOOutputIntent* found = nullptr;
    if (IsPDFXKind(kind)) {
        for (int32_t i = 0; i < intents.Count(); ++i) {
            if (!GOPDFXSubtypeIs(intents[i], "GTS_PDFX")) continue;
            if (found) {
                status = 2;
                return nullptr;
            }
            found = intents[i];
            status = 0;
        }
        return found;
    }
    GAObject profile;
    for (int32_t i = 0; i < intents.Count(); ++i) {
        if (!GOPDFXSubtypeIs(intents[i], "GTS_PDFA1")) continue;
        GAObject own = GOPDFXProfileOf(*intents[i]);
        if (own.GetType() != kGAStream) continue;
        found = intents[i];
        profile = own;
        status = 0;
        break;
    }
    if (!found) return nullptr;
    // A second pass over all intents, whatever their subtype: each one that has a profile must use
    // the very same one as the intent found.
    for (int32_t i = 0; i < intents.Count(); ++i) {
        if (!intents[i] || intents[i] == found) continue;
        GAObject other = GOPDFXProfileOf(*intents[i]);
        if (!GOPDFXPresent(other)) continue;
        // Sameness is object number and generation, not content, so two identical copies of a
        // profile still give 18.
        const bool same = other.IsIndirect() && profile.IsIndirect() &&
                          other.GetObjectNumber() == profile.GetObjectNumber() &&
                          other.GetGeneration() == profile.GetGeneration();
        if (!same) {
            status = 18;
            return nullptr;
        }
    }
    return found;
}

// Checks the identifier, the registry and the presence of a profile against each other. Both texts
// are emptied first, so the caller never sees old values when it gets status 3 for a missing
// identifier.
int32_t CheckOutputIntentKeys(GOOutputIntent& intent, int32_t kind, GString& identifier, GString& registry) {
    identifier = GString();
    registry = GString();
    if (!intent.GetOutputConditionIdentifier(identifier)) return 3;
    const bool hasRegistry = intent.GetRegistryName(registry);
    const bool hasProfile = GOPDFXPresent(GOPDFXProfileOf(intent));
    const bool hasReference = GOPDFXPresent(GOPDFXReferenceOf(intent));
    const GString& icc = GOPDFXICCRegistry();
    if (kind == 0 || kind == 1) {
        // For kinds 0 and 1 a registered condition must name the ICC registry (5 when missing, 6
        // when different). Any other condition needs an embedded profile; 14 says that only a
        // reference is there, 4 that there is neither.
        if (IsRegisteredCharacterization(identifier)) {
            if (!hasRegistry) return 5;
            return registry == icc ? 0 : 6;
        }
        if (!hasProfile) return hasReference ? 14 : 4;
        return 0;
    }
    if (kind >= 2 && kind <= 5) {
        // For kinds 2 to 5 the registry's name decides first: naming the ICC registry obliges the
        // identifier to be in the table (7), and a name that merely begins like it is refused with
        // 8.
        if (hasRegistry && registry == icc) return IsRegisteredCharacterization(identifier) ? 0 : 7;
        if (hasRegistry && GOPDFXExtendsRegistry(registry, icc)) return 8;
        if ((kind == 2 || kind == 3) && !hasProfile) return hasReference ? 14 : 9;
        return 0;
    }
    return 0;
}

int32_t CheckDestOutputProfile(GOOutputIntent& intent, int32_t kind, int32_t& colorKind) {
    const GAObject profile = GOPDFXProfileOf(intent);
    if (profile.GetType() == kGAStream) {
        // Kind 5 wants a profile reference, so an embedded profile is an error whatever it
        // contains.
        if (kind == 5) return 13;
        ICCProfileInfo scratch;
        const ICCProfileInfo& record = LookupProfileInfo(profile, scratch);
        colorKind = ProfileColorKind(record);
        return CheckProfileForStandard(record, kind);
    }
    // Kinds 4 and 7 cannot do without an embedded profile. For the rest `colorKind` stays as the
    // caller set it, which is how "no profile" reaches CheckColorKind.
    if (kind == 4 || kind == 7) return GOPDFXPresent(GOPDFXReferenceOf(intent)) ? 14 : 9;
    return 0;
}

int32_t CheckDestOutputProfileRef(GOOutputIntent& intent, int32_t kind, int32_t& colorKind) {
    const GAObject reference = GOPDFXReferenceOf(intent);
    // Kinds 4 and 7 forbid a reference, kind 5 requires one, and for the remaining kinds it is not
    // examined.
    if (kind == 4 || kind == 7) return GOPDFXPresent(reference) ? 14 : 0;
    if (kind != 5) return 0;
    if (reference.GetType() != kGADict) return 15;
    const GADict dict(reference);
    GBuffer bytes, cs;
    if (!GOPDFXStringBytes(dict, "ProfileName", bytes)) return 15;
    if (!GOPDFXStringBytes(dict, "CheckSum", bytes) || bytes.Length() != 16) return 15;
    if (!GOPDFXStringBytes(dict, "ProfileCS", cs) ||
        !(cs == GBuffer("GRAY") || cs == GBuffer("RGB ") || cs == GBuffer("CMYK")))
        return 15;
    // The first of the four version bytes is the major version, which must be below 5.
    if (!GOPDFXStringBytes(dict, "ICCVersion", bytes) || bytes.Length() < 4 ||
        bytes[0] >= 5)
        return 15;
    GAObject urls;
    dict.Get(urls, GName("URLs"));
    if (urls.GetType() != kGAArray) return 15;
    const GAArray list(urls);
    if (list.GetCount() == 0) return 15;
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        GAObject spec;
        list.Get(spec, i);
        if (!GOPDFXIsFileSpecification(spec)) return 15;
    }
    // Set only after every entry has passed, so a refused reference leaves the caller's value
    // alone.
    colorKind = GOPDFXColorKindOfProfileCS(cs);
    return 0;
}

// Compares the kind the characterization implies (c) with the kind of the profile (p). Without an
// identifier or a registry there is nothing to compare, and PDF/A is not judged here.
int32_t CheckColorKind(int32_t kind, int32_t colorKind, const GString& identifier, const GString& registry) {
    if (IsPDFAKind(kind) || identifier.IsEmpty() || registry.IsEmpty()) return 0;
    const int32_t c = CharacterizationColorKind(identifier, registry, GString());
    const int32_t p = colorKind;
    if (kind == 0 || kind == 2) {
        // For these kinds a CMYK condition may stand without a profile (p is 2), but an
        // undetermined condition needs a CMYK one: 9 says it is missing, 12 that it does not fit.
        // A gray or RGB condition is refused with 8.
        if (c == 4) return p == 1 || p == 2 || p == 4 ? 0 : 12;
        if (c == 1) return p == 2 ? 9 : p == 4 ? 0 : 12;
        return 8;
    }
    if (kind == 4 || kind == 5) {
        // Here the profile's kind must be known, and it must equal the condition's kind unless
        // that is undetermined.
        if (p != c && c != 1) return 12;
        return p == 1 || p == 2 ? 12 : 0;
    }
    if (kind == 1 || kind == 3) {
        if (c == 1) return p == 2 ? 9 : p == 1 ? 12 : 0;
        // A known condition is enough without a profile, so for a CMYK condition (4) no profile
        // (2) passes while an RGB one (5) gives 12.
        return p != c && p != 2 && p != 1 ? 12 : 0;
    }
    return 0;
}

// Compares a profile reference with a given profile by name, checksum, colour space and version;
// 17 stands for any mismatch or missing entry.
int32_t CheckProfileRefAgainst(GOOutputIntent& intent, const ICCProfileInfo& profile) {
    const GAObject reference = GOPDFXReferenceOf(intent);
    if (reference.GetType() != kGADict) return 17;
    const GADict dict(reference);
    GAObject name;
    dict.Get(name, GName("ProfileName"));
    if (name.GetType() != kGAString) return 17;
    GString text;
    GAString(name).GetText(text);
    if (!(text == profile.description)) return 17;
    GBuffer bytes;
    if (!GOPDFXStringBytes(dict, "CheckSum", bytes) || !(bytes == profile.checksum)) return 17;
    const char* expected = profile.colorSpace == 2 ? "GRAY" : profile.colorSpace == 3 ? "RGB " : profile.colorSpace == 4 ? "CMYK" : "";
    if (!GOPDFXStringBytes(dict, "ProfileCS", bytes) || !(bytes == GBuffer(expected))) return 17;
    if (!GOPDFXStringBytes(dict, "ICCVersion", bytes) || bytes.Length() < 4) return 17;
    const uint8_t* v = bytes.Data();
    // The four bytes are joined with the highest first: 4, 32, 0, 0 becomes 0x04200000, the form
    // in which the profile's version is compared.
    const uint32_t version = (uint32_t(v[0]) << 24) | (uint32_t(v[1]) << 16) | (uint32_t(v[2]) << 8) | v[3];
    return version == static_cast<uint32_t>(profile.version) ? 0 : 17;
}

// Each check of the intent runs only while the status is still 0, so the first failure is the one
// reported. The page checks come last because they can add a failure or, for PDF/A, excuse a
// missing intent.
int32_t ValidateOutputIntent(GODocument& document, int32_t kind, bool checkStandard, int32_t standardIndex,
                             const GString& customIdentifier, const GString& customRegistry, bool checkProfile,
                             const ICCProfileInfo& referenceProfile) {
    int32_t status = 1;
    GOOutputIntent* intent = FindOutputIntent(document, kind, status);
    if (intent) {
        GString identifier, registry;
        status = CheckOutputIntentKeys(*intent, kind, identifier, registry);
        // "Custom" names no condition, so it is compared as an empty identifier from here on, and
        // CheckColorKind then has nothing to object to.
        if (identifier == GString("Custom")) identifier = GString();
        // 2 means no profile; the two profile checks replace it when they find one.
        int32_t colorKind = 2;
        if (status == 0) status = CheckDestOutputProfile(*intent, kind, colorKind);
        if (status == 0) status = CheckDestOutputProfileRef(*intent, kind, colorKind);
        if (status == 0) status = CheckColorKind(kind, colorKind, identifier, registry);
        if (status == 0 && checkStandard) {
            const GString expected = GICCProfileReader::ReferenceIdentifier(standardIndex, customIdentifier);
            const GString expectedRegistry = GICCProfileReader::ReferenceRegistryName(standardIndex, customRegistry);
            // The registry is compared only when an identifier is expected; expecting none asks
            // just for an empty identifier.
            if (!(identifier == expected) || (!expected.IsEmpty() && !(registry == expectedRegistry))) status = 16;
        }
        if (status == 0 && checkProfile) {
            const GAObject profile = GOPDFXProfileOf(*intent);
            bool matches;
            if (kind == 5) {
                // A reference profile that is not valid means that the caller expects no profile,
                // so the intent must then have none.
                matches = referenceProfile.valid ? CheckProfileRefAgainst(*intent, referenceProfile) == 0
                                                 : !GOPDFXPresent(GOPDFXReferenceOf(*intent));
            } else if (referenceProfile.valid) {
                ICCProfileInfo scratch;
                matches = profile.GetType() == kGAStream &&
                          LookupProfileInfo(profile, scratch).profileID == referenceProfile.profileID;
            } else {
                matches = !GOPDFXPresent(profile);
            }
            if (!matches) status = 17;
        }
    }
    // Kind 3 keeps its first failure. Kind 1 goes on, so the page check below may replace an
    // earlier status by 9.
    if (kind == 3 && status != 0) return status;
    if (kind == 1 || kind == 3) {
        const int32_t pages = document.GetPageCount();
        for (int32_t i = 0; i < pages; ++i) {
            bool gray = false, rgb = false, cmyk = false, cie = false;
            // Annotation appearances print too.
            ClassifyColorUse(document, i, gray, rgb, cmyk, cie, true, true, true);
            // The first page with CIE-based colours settles the matter, as the answer depends on
            // the intent and not on the page.
            if (!cie) continue;
            // The colours need the intent's own embedded profile: a stream,
            // not merely some object under the key.
            int32_t found = 1;
            GOOutputIntent* own = FindOutputIntent(document, kind, found);
            if (!own || GOPDFXProfileOf(*own).GetType() != kGAStream) status = 9;
            break;
        }
    }
    // PDF/A needs an output intent only for device colours, so a missing one is forgiven unless
    // some page uses gray, RGB or CMYK. Other failures, such as 18, are not touched.
    if (IsPDFAKind(kind) && status == 1) {
        status = 0;
        const int32_t pages = document.GetPageCount();
        for (int32_t i = 0; i < pages; ++i) {
            bool gray = false, rgb = false, cmyk = false, cie = false;
            ClassifyColorUse(document, i, gray, rgb, cmyk, cie, true, true, true);
            if (gray || rgb || cmyk) {
                status = 1;
                break;
            }
        }
    }
    return status;
}

int32_t ReadOutputIntent(GODocument& document, int32_t kind, GString& identifier, GString& registry,
                         bool& registered, GAObject& profile) {
    int32_t status = 1;
    registered = false;
    GOOutputIntent* intent = FindOutputIntent(document, kind, status);
    if (!intent) return status;
    if (!intent->GetOutputConditionIdentifier(identifier)) return 3;
    registered = IsRegisteredCharacterization(identifier);
    const bool hasRegistry = intent->GetRegistryName(registry);
    // Claiming the ICC registry with an identifier it does not have is refused, as in
    // CheckOutputIntentKeys.
    if (hasRegistry && registry == GOPDFXICCRegistry() && !registered) return 7;
    const GAObject own = GOPDFXProfileOf(*intent);
    const GAObject reference = GOPDFXReferenceOf(*intent);
    if (!hasRegistry && !GOPDFXPresent(own) && !GOPDFXPresent(reference)) return 9;
    // The embedded profile goes before the reference, so `profile` may be a dictionary;
    // OpenOutputIntentProfile tests for a stream for this reason.
    profile = GOPDFXPresent(own) ? own : reference;
    return 0;
}

GInStream* OpenOutputIntentProfile(GODocument& document, int32_t kind) {
    GString identifier, registry;
    bool registered = false;
    GAObject profile;
    if (ReadOutputIntent(document, kind, identifier, registry, registered, profile) != 0) return nullptr;
    if (profile.GetType() != kGAStream) return nullptr;
    return GAStream(profile).GetInStream(true);
}

// A negative page index means the whole document, any other just that page; an index past the last
// page visits nothing. All pages add to one report, which is classified once at the end.
void ClassifyColorUse(GODocument& document, int32_t pageIndex, bool& gray, bool& rgb, bool& cmyk, bool& cieBased,
                      bool recursive, bool includeGroups, bool includeAnnotations) {
    GOColorInfoReport report(0);
    const int32_t pages = document.GetPageCount();
    const int32_t first = pageIndex >= 0 ? pageIndex : 0;
    const int32_t last = pageIndex >= 0 ? std::min(pageIndex + 1, pages) : pages;
    for (int32_t i = first; i < last; ++i) {
        GSharedObject<GOPage> page = document.GetPage(i);
        if (!page) continue;
        GOVGatherColorInfo gatherer(&report, recursive ? 1 : 0, includeGroups, includeAnnotations);
        page->Accept(gatherer);
    }
    GOVGatherColorInfo::ClassifySpaces(report, gray, rgb, cmyk, cieBased);
}

// Finds the colour families used by one object: a Type 3 font, a tiling pattern, a page or a form.
// Any other owner, or null, leaves the report empty.
void GetUsedDeviceFamilies(GOObject* owner, bool& gray, bool& rgb, bool& cmyk, bool& cieBased, bool recursive,
                           bool includeGroups, bool includeAnnotations, bool includeAppearances) {
    gray = rgb = cmyk = cieBased = false;
    GOColorInfoReport report(0);
    GOVGatherColorInfo gatherer(&report, recursive ? 1 : 0, includeGroups, includeAnnotations);
    gatherer.SetIncludeAppearances(includeAppearances);
    // Classifies what has been gathered so far and also refreshes the four results. Once all four
    // families are found, more reading cannot change the answer, so the steps below stop early.
    auto allFound = [&] {
        GOVGatherColorInfo::ClassifySpaces(report, gray, rgb, cmyk, cieBased);
        return gray && rgb && cmyk && cieBased;
    };
    if (auto* font = dynamic_cast<GOType3FontResource*>(owner)) {
        gatherer.Gather(font);
    } else if (auto* tiling = dynamic_cast<GOTilingColorSpace*>(owner)) {
        gatherer.Gather(tiling->GetContent());
    } else if (auto* page = dynamic_cast<GOPage*>(owner)) {
        if (includeGroups)
            if (GOColorSpaceResource* space = page->GetGroupColorSpace()) report.AddColor(GOColorSpec(space));
        if (!allFound()) gatherer.Gather(page->GetContent());
        if (includeAnnotations)
            for (int32_t i = 0; i < page->GetAnnotationCount() && !allFound(); ++i)
                if (GOAnnotation* annotation = page->GetAnnotation(i)) gatherer.VisitAnnotation(annotation);
        // The normal appearances paint on the page as its content does, with
        // whatever they draw.
        if (includeAppearances) {
            // A gatherer of its own, which always works recursively whatever the caller asked for,
            // and adds to the same report.
            GOVGatherColorInfo appearances(&report, 1, includeGroups, false);
            appearances.SetIncludeAppearances(true);
            for (int32_t i = 0; i < page->GetAnnotationCount() && !allFound(); ++i) {
                GOAnnotation* annotation = page->GetAnnotation(i);
                if (!annotation) continue;
                try {
                    annotation->LoadAppearances();
                } catch (const GMemoryException&) {
                    throw;
                } catch (const GAbortException&) {
                    throw;
                } catch (const GException&) {
                    // What was read is judged; the damage is reported elsewhere.
                }
                const GTable<GOAnnotationAppearance*>& list = annotation->GetAppearances();
                for (int32_t j = 0; j < list.Count() && !allFound(); ++j)
                    if (list[j] && list[j]->GetKind() == 'N') appearances.Gather(list[j]->GetContent());
            }
        }
    } else if (auto* form = dynamic_cast<GOForm*>(owner)) {
        if (includeGroups)
            if (GOColorSpaceResource* space = form->GetGroupColorSpace()) report.AddColor(GOColorSpec(space));
        if (!allFound()) gatherer.Gather(form->GetContent());
    }
    GOVGatherColorInfo::ClassifySpaces(report, gray, rgb, cmyk, cieBased);
}

}  // namespace GOPDFXSupport

// Follows a space down to the one that decides its colour model. An Indexed space over an
// ICC-based one with DeviceRGB as alternate takes three steps and gives 3.
int32_t GOGetColorModel(GOColorSpaceResource* space) {
    // Alternates are uniform spaces; the limit only guards damaged chains.
    for (int32_t step = 0; space && step < 16; ++step) {
        switch (space->GetColorSpaceType()) {
            case GOColorSpaceResource::kDeviceGray:
            case GOColorSpaceResource::kCalGray: return 2;
            case GOColorSpaceResource::kDeviceRGB:
            case GOColorSpaceResource::kCalRGB: return 3;
            case GOColorSpaceResource::kDeviceCMYK: return 4;
            case GOColorSpaceResource::kLab: return 8;
            case GOColorSpaceResource::kICCBased: {
                auto* icc = dynamic_cast<GOICCSpace*>(space);
                if (!icc) return 0;
                try {
                    // An ICC-based space is judged by its alternate, not by its profile; when
                    // reading that fails, the model is unknown.
                    space = icc->GetAlternateSpace();
                } catch (const GException&) {
                    return 0;
                }
                break;
            }
            case GOColorSpaceResource::kIndexed:
            case GOColorSpaceResource::kShadingPattern: {
                GOColorSpaceResource* base = space->GetBaseSpace();
                // A space that names itself as its base leads nowhere and is given up at once.
                if (base == space) return 0;
                space = base;
                break;
            }
            default: return 0;
        }
    }
    // Reached when the chain ends in null or is longer than 16 spaces; 0 means that no model was
    // found.
    return 0;
}
