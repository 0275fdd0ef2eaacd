/*
 * Answers questions about a PDF's information entries, dates, version and output profile from its
 * engine document. Info texts and properties are kept in per-document caches once read, while
 * dates and the version are asked of the engine on each call. Changing an info text alters the
 * cache and posts a document change; the engine document is not written here. The output intent is
 * searched in the catalog, and its profile gives way to the default CMYK profile when there is
 * none.
 */
#include "DocumentMetadata.h"

#include <exception>

#include "ColorSpace.h"
#include "Document.h"
#include "EngineTypes.h"
#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAStream.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GName.h"
#include "GODocument.h"
#include "GOXMPMetadata.h"
#include "GString.h"
#include "ICCProfile.h"
#include "PdfBindings.h"

namespace KvelDoc {

namespace {

KvelSys::Core::uni16string TextOfEntry(const GADict& dict, const char* key) {
    GAString value;
    dict.GetString(value, GName(key));
    GString text;
    value.GetText(text);
    return KvelColor::ToUni16String(text);
}

}  // namespace

const char* GetInfoKey(int32_t index) {
    static const char* const keys[] = {"Author", "Keywords", "Subject", "Title", "Producer", "Creator"};
    return index >= 0 && index < 6 ? keys[index] : "";
}

const char* const kNormalizedPdfNamespace = "http://ns.palvenne.com/pdfnatversion/1.0/";

const char* GetDateKey(int32_t index) {
    return index == 0 ? "ModDate" : index == 1 ? "CreationDate" : "";
}

std::shared_ptr<OutputIntent> ReadOutputIntent(const GADoc& document) {
    // The try encloses the whole loop, so a failure at one entry ends the search with null even
    // when a later entry would fit. Engine exceptions are caught by a handler of their own beside
    // the standard ones.
    try {
        GADict catalog;
        document.GetCatalog(catalog);
        GAObject intents;
        catalog.Get(intents, GName("OutputIntents"));
        if (!intents.IsValid() || intents.GetType() != kGAArray) return nullptr;
        const GAArray array(intents);
        for (int32_t index = 0; index < array.GetCount(); ++index) {
            GADict entry;
            array.GetDict(entry, index);
            if (!entry.Has(GName("DestOutputProfile"))) continue;
            GAStream stream;
            entry.GetStream(stream, GName("DestOutputProfile"));
            GBuffer bytes;
            stream.GetData(bytes);
            std::shared_ptr<KvelColor::ICCProfile> profile(
                new KvelColor::ICCProfile(bytes.Data(), static_cast<size_t>(bytes.Length())));
            // Entries without an embedded profile or with one of another colour space are passed
            // over: with an RGB entry first and a CMYK one second, the second is returned.
            if (profile->GetColorSpace() != KvelColor::Cmyk) continue;
            auto intent = std::make_shared<OutputIntent>();
            intent->fOutputConditionIdentifier = TextOfEntry(entry, "OutputConditionIdentifier");
            intent->fInfo = TextOfEntry(entry, "Info");
            intent->fDestinationProfile = profile;
            if (entry.Has(GName("OutputCondition"))) intent->fOutputCondition = TextOfEntry(entry, "OutputCondition");
            if (entry.Has(GName("RegistryName"))) intent->fRegistryName = TextOfEntry(entry, "RegistryName");
            return intent;
        }
    } catch (const std::exception&) {
    } catch (const GException&) {
    }
    return nullptr;
}

std::shared_ptr<KvelColor::ICCProfile> GetOutputProfile(const Document& document) {
    // An intent whose profile pointer is null counts like no intent at all.
    if (const auto& intent = document.GetOutputIntent())
        if (intent->fDestinationProfile) return intent->fDestinationProfile;
    return KvelColor::DefaultProfiles::Instance().GetCmykProfile(KvelColor::kDestinationSide);
}

KvelSys::Core::uni16string Document::GetInfo(int32_t index) {
    const auto cached = fInfoCache.find(index);
    if (cached != fInfoCache.end()) return cached->second;
    KvelSys::Core::uni16string value;
    // Without an engine document the empty text read here is not cached, so a later call asks
    // again.
    if (GODocument* engine = GetEngineDocument()) {
        GString text;
        engine->GetInfoEntry(GName(GetInfoKey(index)), text);
        value = KvelColor::ToUni16String(text);
        fInfoCache[index] = value;
    }
    // Index 4 gets a default when nothing was found. A cached empty text returns before this
    // point, so a producer set to empty stays empty.
    if (index == 4 && value.empty()) {
        value = u"Palvenne PDF";
        fInfoCache[index] = value;
    }
    return value;
}

void Document::SetInfo(int32_t index, const KvelSys::Core::uni16string& value) {
    // Comparing through GetInfo loads the old value first; setting an equal text then posts no
    // change.
    if (value == GetInfo(index)) return;
    fInfoCache[index] = value;
    PostDocumentChange(0x100);
}

GDate Document::GetDate(int32_t index) {
    GDate date(true);
    if (GODocument* engine = GetEngineDocument()) {
        GString text;
        engine->GetInfoEntry(GName(GetDateKey(index)), text);
        // Dates are ASCII; anything else cannot be part of one.
        GBuffer ascii;
        // Each UTF-16 unit becomes exactly one byte: u'D' (0x44) stays 'D', while 0xE9 turns into
        // '?'.
        for (char16_t unit : KvelColor::ToUni16String(text)) ascii.AppendByte(unit < 0x80 ? uint8_t(unit) : uint8_t('?'));
        // A text that is no PDF date leaves the current time.
        date.ParsePDFDate(ascii);
    }
    return date;
}

int32_t Document::GetPdfVersionMajor() {
    // 1.4 is the answer when there is no engine document.
    int32_t major = 1, minor = 4;
    if (GODocument* engine = GetEngineDocument()) engine->GetVersion(major, minor);
    return major;
}

int32_t Document::GetPdfVersionMinor() {
    int32_t major = 1, minor = 4;
    if (GODocument* engine = GetEngineDocument()) engine->GetVersion(major, minor);
    return minor;
}

bool Document::GetPdfProperty(int32_t index) {
    const auto cached = fPropertyCache.find(index);
    if (cached != fPropertyCache.end()) return cached->second;
    GODocument* engine = GetEngineDocument();
    // This false is not cached, so the property is still read once an engine document exists.
    if (engine == nullptr) return false;
    bool value = false;
    if (index == 1) {
        value = engine->GetTrapped() == 2;
    } else if (index == 2) {
        GOXMPMetadata* xmp = engine->GetXMP(false);
        // Missing XMP metadata means false, and the null test must come before the lookup.
        value = xmp != nullptr && xmp->Exists(GBuffer(kNormalizedPdfNamespace), GBuffer("version"));
    }
    fPropertyCache[index] = value;
    return value;
}

}  // namespace KvelDoc
