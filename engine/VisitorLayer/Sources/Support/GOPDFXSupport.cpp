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
#include "GOColorSpaceResource.h"
#include "GODocument.h"
#include "GOObjectFactory.h"
#include "GString.h"
#include "GStringTable.h"
#include "GOOutputIntent.h"
#include "GTable.h"

namespace {

int64_t gGOPDFXOpenedProfiles = 0;

}  // namespace

GInStream* GOPDFXSupport::OpenOutputIntentProfile(GODocument& document, int32_t kind, bool& owned) {
    owned = false;
    if (kind != 0) return nullptr;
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
        const int32_t n = kind == 2 ? 1 : kind;
        for (int32_t i = 0; i < n; ++i) ranges.Append(GORange{0, 1});
    }
    GMemoryInStream data(profile.GetData());
    return factory->CreateICCBasedSpace(document, data, ranges.Count(), ranges);
}

GSharedObject<GOColorSpaceResource> GOPDFXSupport::ReadICCProfileFile(const GPathName& path, int32_t colorModel) {
    GICCProfileReader profile(path);
    return CreateICCColorSpace(GADoc::GetScratchDoc(), profile, colorModel);
}

namespace GOPDFXSupport {

GOPartialPDFXCheck::GOPartialPDFXCheck(const GOPartialPDFXCheck& other) : fShared(other.fShared) {
    if (fShared) ++fShared->count;
}

GOPartialPDFXCheck::~GOPartialPDFXCheck() { Release(); }

void GOPartialPDFXCheck::Release() {
    if (!fShared) return;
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
    if (!fShared) return false;
    *fShared->failed = true;
    return true;
}

bool GOPartialPDFXCheck::HasFailed() const { return fShared && *fShared->failed; }

int32_t GOPartialPDFXCheck::GetLinkCount() const { return fShared ? fShared->count : 0; }

bool IsPDFAKind(int32_t versionCode) { return versionCode == 6 || versionCode == 7; }

bool IsPDFXKind(int32_t versionCode) { return !IsPDFAKind(versionCode); }

int32_t PDFAKindOfLevel(int32_t level) { return level >= 2 && level <= 4 ? 7 : 6; }

const char* GetPDFXVersionText(int32_t code) {
    static const char* const kTexts[] = {"PDF/X-1:2001", "PDF/X-3:2002", "PDF/X-1a:2003",
                                         "PDF/X-3:2003", "PDF/X-4",      "PDF/X-4p"};
    return code >= 0 && code <= 5 ? kTexts[code] : nullptr;
}

GString GetStandardName(int32_t code) {
    GString name;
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
    if (bytes == GBuffer("CMYK")) return 4;
    if (bytes == GBuffer("RGB ")) return 3;
    if (bytes == GBuffer("GRAY")) return 2;
    return 0;
}

int32_t ProfileColorKind(GICCProfileReader* profile) {
    switch (profile ? profile->GetColorSpaceKind() : 0) {
        case 2: return 3;
        case 3: return 5;
        case 4: return 4;
        default: return 1;
    }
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
    if (row >= 0) {
        const int32_t kind = GOPDFXColorKindOfText(cm.GetOutputConditionText(row));
        if (kind != 1) return kind;
    }
    return GOPDFXColorKindOfText(customColorSpace);
}

int32_t GetOutputIntentKind(GODocument& document, int32_t code) {
    const bool pdfa = IsPDFAKind(code);
    const GString subtype(pdfa ? "GTS_PDFA1" : "GTS_PDFX");
    GTable<GOOutputIntent*> intents;
    document.GetOutputIntents(intents);
    GOOutputIntent* found = nullptr;
    for (int32_t i = 0; i < intents.Count(); ++i) {
        GString s;
        if (!intents[i] || !intents[i]->GetSubtype(s) || !(s == subtype)) continue;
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
        GICCProfileReader reader(GAStream(profile).GetInStream(true), true);
        return ProfileColorKind(&reader);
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
    if (identifier.IsEmpty() || !(registry == GString(GCColorManipulation::GetICCRegistryName()))) return 1;
    if (GCColorManipulation::Instance().FindOutputCondition(identifier, registry) < 0) return 1;
    return CharacterizationColorKind(identifier, registry, GString());
}

bool IsOutputIntentCompatible(int32_t code, bool checkRegistration, const GString& identifier,
                              const GString& registryName, const GString& colorSpaceText, bool checkProfile,
                              GICCProfileReader* profile) {
    if (code < 0 || code > 7) return false;
    const bool pdfx1a = code == 0 || code == 2;
    const bool validProfile = profile && profile->IsValid();
    const int32_t profileKind = validProfile ? ProfileColorKind(profile) : 1;
    if (checkProfile) {
        if (!validProfile) {
            if (code >= 4) return false;
        } else {
            if (pdfx1a ? profileKind != 4 : profileKind == 1) return false;
            const uint32_t deviceClass = profile->GetDeviceClass();
            if (IsPDFXKind(code) && deviceClass != GICCProfileReader::Signature("prtr")) return false;
            if (code == 7 && deviceClass != GICCProfileReader::Signature("prtr") &&
                deviceClass != GICCProfileReader::Signature("mntr"))
                return false;
            const int32_t maxMajor = (code == 4 || code == 5 || code == 7) ? 4 : 2;
            if (profile->GetMajorVersion() > maxMajor) return false;
        }
    }
    if (checkRegistration) {
        const int32_t c = CharacterizationColorKind(identifier, registryName, colorSpaceText);
        if (pdfx1a && c != 4 && c != 1) return false;
        if (checkProfile && validProfile && (code == 1 || code == 3 || code == 4 || code == 5) && c != 1 &&
            c != profileKind)
            return false;
    }
    return true;
}

int32_t CompareVersionKeys(GODocument& document, int32_t code) {
    GString version, conformance;
    document.GetInfoText(GName("GTS_PDFXVersion"), version);
    document.GetInfoText(GName("GTS_PDFXConformance"), conformance);
    if (code >= 0 && code <= 3) {
        int32_t differences = version == GString(GetPDFXVersionText(code)) ? 0 : 1;
        if (code == 0 && !(conformance == GString("PDF/X-1a:2001"))) differences |= 2;
        return differences;
    }
    if (code == 4 || code == 5) {
        GString xmpVersion;
        document.GetXMPInfoText(GName("GTS_PDFXVersion"), xmpVersion);
        int32_t differences = xmpVersion == GString(GetPDFXVersionText(code)) ? 0 : 1;
        if (!conformance.IsEmpty()) differences |= 4;
        return differences;
    }
    if (code == 6) {
        GString part, level;
        document.GetXMPInfoText(GName("PDFAVersion"), part);
        document.GetXMPInfoText(GName("PDFAConformance"), level);
        return part == GString("1") && (level == GString("A") || level == GString("B")) ? 0 : 1;
    }
    return 1;
}

}  // namespace GOPDFXSupport
