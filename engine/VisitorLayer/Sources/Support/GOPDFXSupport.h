#pragma once
// What the PDF/X and PDF/A checks and fixes share: the failure flag that
// links the checks of one conformance category to the fix that writes or
// removes that category's version key, the tables of the standards, and
// the profile of the output intent that colour conversions honour.
#include <cstdint>

#include "GSharedObject.h"

class GADoc;
class GAObject;
class GICCProfileReader;
class GBuffer;
class GName;
class GInStream;
class GOColorSpaceResource;
class GODocument;
class GOObject;
class GPathName;
class GOOutputIntent;
class GString;

namespace GOPDFXSupport {

class ICCProfileInfo;

// The decoded data of the first destination profile in "OutputIntents"
// that is a stream, whatever the intent's subtype, or null: the profile
// colour conversions honour. A stream answered is the caller's (`owned` is
// then true) and reads the document's data, so it is used while the
// document is open.
GInStream* OpenFirstOutputIntentProfile(GODocument& document, bool& owned);
// The decoded data of the embedded profile of the intent that counts for
// the standard `kind`, when it reads with status 0 and the profile is a
// stream; else null. Owned by the caller; used while the document is open.
GInStream* OpenOutputIntentProfile(GODocument& document, int32_t kind);

// How many profiles OpenFirstOutputIntentProfile has opened in this process.
int64_t GetOpenedProfileCount();

// The colour model that accepts a profile of any colour space.
constexpr int32_t kAnyColorModel = 0xFFFF;

// An ICC-based colour space in `document` over the profile's bytes:
// [/ICCBased s] with "N" and "Range" from the profile's colour space (gray
// 1, RGB 3, CMYK 4, Lab 3 with the Lab ranges). None when the reader holds
// no valid profile, its colour space is none of those four, or `colorModel`
// (2 gray, 3 RGB, 4 CMYK, 8 Lab) is not kAnyColorModel and differs from it.
GSharedObject<GOColorSpaceResource> CreateICCColorSpace(const GADoc& document, GICCProfileReader& profile,
                                                        int32_t colorModel);
// The same over the profile in the file at `path`, made in the scratch
// document (none while no scratch document exists); a fix copies it into
// the document it writes.
GSharedObject<GOColorSpaceResource> ReadICCProfileFile(const GPathName& path, int32_t colorModel);

// The failure flag of a category, shared by every visitor linked to it and
// freed with the last of them. A copy (a clone of the visitor) shares the
// flag of its source. The flag only goes from clear to set.
class GOPartialPDFXCheck {
public:
    GOPartialPDFXCheck() = default;
    GOPartialPDFXCheck(const GOPartialPDFXCheck& other);
    GOPartialPDFXCheck& operator=(const GOPartialPDFXCheck&) = delete;
    virtual ~GOPartialPDFXCheck();

    // Shares the flag of `other` in place of the one held; linking to the
    // flag already held changes nothing; an unlinked `other` unlinks.
    void Link(const GOPartialPDFXCheck& other);
    // Links to a new flag of its own, clear; the profile interpreter links
    // the other visitors of the category to it.
    void LinkNew();
    // Sets the shared flag; nothing when not linked. Answers whether linked.
    bool SetFailed();
    // The shared flag; false when not linked.
    bool HasFailed() const;
    bool IsLinked() const { return fShared != nullptr; }
    // How many visitors share the flag (0 when not linked).
    int32_t GetLinkCount() const;

private:
    struct Shared {
        bool* failed;
        int32_t count;
    };
    void Release();

    Shared* fShared = nullptr;
};

// Version codes of the standards: 0 PDF/X-1a:2001, 1 PDF/X-3:2002,
// 2 PDF/X-1a:2003, 3 PDF/X-3:2003, 4 PDF/X-4, 5 PDF/X-4p, 6 PDF/A-1,
// 7 PDF/A-2.
// True for 6 and 7.
bool IsPDFAKind(int32_t versionCode);
// True for every code but 6 and 7.
bool IsPDFXKind(int32_t versionCode);
// The version code of a PDF/A level: 7 (PDF/A-2) for levels 2 to 4, 6
// (PDF/A-1) for every other level.
int32_t PDFAKindOfLevel(int32_t level);

// The "GTS_PDFXVersion" text of a PDF/X version code 0 to 5; null for any
// other code.
const char* GetPDFXVersionText(int32_t code);

// The name of a standard code: the texts 4309556 to 4309563 for codes 0 to
// 7, "<unsupported PDF/X version>" for any other code.
GString GetStandardName(int32_t code);

// Colour kinds of output conditions and profiles: 1 other or not known,
// 2 none, 3 gray, 4 CMYK, 5 RGB.
//
// The colour model a profile reference's "ProfileCS" names: 2 "GRAY",
// 3 "RGB " (with its blank), 4 "CMYK"; 0 for anything else or none.
int32_t ProfileCSColorModel(const GAObject& reference);
// The colour kind of a profile record (1 for an invalid one).
int32_t ProfileColorKind(const ICCProfileInfo& profile);
// The record of a profile stream: the process cache's, or, while no cache
// runs, `scratch` filled from the stream.
const ICCProfileInfo& LookupProfileInfo(const GAObject& stream, ICCProfileInfo& scratch);
// The kind of a registration: the colour-space text of the first registry
// row whose identifier and registry name are the two texts, else of
// `customColorSpace`; "CMYK" 4, "GRAY" 3, "RGB" 5, empty or other 1.
int32_t CharacterizationColorKind(const GString& identifier, const GString& registryName,
                                  const GString& customColorSpace);
// The output colour kind of the document's output intent for a standard
// code: the intents of the code's subtype ("GTS_PDFA1" for 6 and 7,
// "GTS_PDFX" otherwise) count; for PDF/X the first of them, none when there
// are several; for PDF/A the first whose "DestOutputProfile" is a stream.
// Its embedded profile decides, else the "ProfileCS" of its
// "DestOutputProfileRef"; without either a PDF/A intent gives 2 and a PDF/X
// intent the kind of its registered characterisation (1 when not
// registered). 2 when no intent counts.
int32_t GetOutputIntentKind(GODocument& document, int32_t code);
// Whether a registration and a profile suit a standard code, as a fix that
// writes them judges it. With `checkProfile`: without a valid profile codes
// 4 to 7 fail; PDF/X-1a (codes 0 and 2) needs a CMYK profile and the others
// a gray, RGB or CMYK one; the class must be output ('prtr') for PDF/X,
// output or display ('mntr') for PDF/A-2; the major version at most 2 for
// codes 0 to 3 and 6 and at most 4 for 4, 5 and 7. With
// `checkRegistration`, PDF/X-1a needs a registration that is CMYK or of
// unknown colour; with both, codes 1, 3, 4 and 5 need a registration of
// unknown colour or of the profile's. Codes outside 0 to 7 never suit.
bool IsOutputIntentCompatible(int32_t code, bool checkRegistration, const GString& identifier,
                              const GString& registryName, const GString& colorSpaceText, bool checkProfile,
                              GICCProfileReader* profile);

// Whether an identifier names a characterisation of the ICC registry
// ("Custom" and the empty text never do).
bool IsRegisteredCharacterization(const GString& identifier);
// The registry text of a row: -1 the empty text, a row index the text of
// `columnBase` + index (500000 identifier, 500100 registry name ...), any
// further index `customText`.
GString GetRegistryText(int32_t index, const GString& customText, int32_t columnBase);

// Whether a profile suits a standard: 0, 10 (unsupported kind), 11 (major
// version too new) or 12 (invalid, wrong class or no 'A2B1' for PDF/X-1a).
int32_t CheckProfileForStandard(const ICCProfileInfo& profile, int32_t kind);

// Output intents. Statuses: 0 conforming, 1 none, 2 several PDF/X, 3 no
// identifier, 4 neither profile nor registration, 5 no registry name,
// 6 another registry, 7 not in the ICC registry, 8 registry name invalid or
// wrong colour kind for PDF/X-1a, 9 no destination profile, 10 unsupported
// kind, 11 profile too new, 12 profile invalid, 13 profile in a PDF/X-4p
// intent, 14 profile reference not allowed, 15 PDF/X-4p reference invalid,
// 16 not the expected characterisation, 17 not the expected profile,
// 18 several PDF/A profiles.
//
// The intent that counts for the kind, or null (the document's table owns
// it); status 0, 1, 2 or 18.
GOOutputIntent* FindOutputIntent(GODocument& document, int32_t kind, int32_t& status);
int32_t CheckOutputIntentKeys(GOOutputIntent& intent, int32_t kind, GString& identifier, GString& registry);
int32_t CheckDestOutputProfile(GOOutputIntent& intent, int32_t kind, int32_t& colorKind);
int32_t CheckDestOutputProfileRef(GOOutputIntent& intent, int32_t kind, int32_t& colorKind);
int32_t CheckColorKind(int32_t kind, int32_t colorKind, const GString& identifier, const GString& registry);
// Whether the intent's PDF/X-4p reference names the profile: 0 or 17.
int32_t CheckProfileRefAgainst(GOOutputIntent& intent, const ICCProfileInfo& profile);
// The whole rule set of the document's output intent for a kind.
// `standardIndex` chooses an expected registry row (-1 none, beyond the
// rows the custom texts); `referenceProfile` an expected profile.
int32_t ValidateOutputIntent(GODocument& document, int32_t kind, bool checkStandard, int32_t standardIndex,
                             const GString& customIdentifier, const GString& customRegistry, bool checkProfile,
                             const ICCProfileInfo& referenceProfile);
// Reads the intent that counts: status 0, 1, 2, 3, 7, 9 or 18; `profile` is
// its DestOutputProfile, else its DestOutputProfileRef.
int32_t ReadOutputIntent(GODocument& document, int32_t kind, GString& identifier, GString& registry,
                         bool& registered, GAObject& profile);
// Which colour families the pages of the document use (all pages), or one
// page's content when `pageIndex` >= 0. CIE-based: CalGray, CalRGB, Lab,
// ICC-based; Separation and DeviceN count by their alternate.
void ClassifyColorUse(GODocument& document, int32_t pageIndex, bool& gray, bool& rgb, bool& cmyk, bool& cieBased,
                      bool recursive, bool includeGroups, bool includeAnnotations);

// Which device colour families the colours of a page, a form, a coloured
// tiling pattern or a Type 3 font use (Separation and DeviceN by their
// alternate; CIE-based: CalGray, CalRGB, Lab, ICC-based). `recursive` 0
// counts only what lies directly in it; `includeGroups` counts the
// blending space of a page's or form's group; `includeAnnotations` the
// colours of a page's annotations; `includeAppearances`, without them,
// the contents of annotation appearances alone. The parts are gathered one
// after the other, and gathering ends once all four families are found.
// Any other object uses none.
void GetUsedDeviceFamilies(GOObject* owner, bool& gray, bool& rgb, bool& cmyk, bool& cieBased, bool recursive,
                           bool includeGroups, bool includeAnnotations, bool includeAppearances = false);

// Whether the XMP PDF/A part and conformance match a level (0 1A, 1 1B,
// 2 2A, 3 2B, 4 2U).
bool MatchesPDFAIdentification(GODocument& document, int32_t level);
// True when the Info entry is absent or empty, or equals `text`.
bool InfoKeyMatches(GODocument& document, const GName& key, const GString& text);
bool HasValidVersionKeys(GODocument& document, int32_t kind);
// Whether the Info dictionary holds the key as a string whose bytes are not
// `bytes` (a text of the same letters in UTF-16 differs); false without it.
bool InfoStringBytesDiffer(GODocument& document, const GName& key, const GBuffer& bytes);

// How the document's identification keys differ from a standard code, 0
// when they match: code 0 the Info "GTS_PDFXVersion" "PDF/X-1:2001" (bit
// 1) and "GTS_PDFXConformance" "PDF/X-1a:2001" (bit 2); codes 1 to 3 the
// Info "GTS_PDFXVersion" (bit 1); codes 4 and 5 the XMP "GTS_PDFXVersion"
// (bit 1) and an empty Info "GTS_PDFXConformance" (bit 4), and when both
// hold an Info "GTS_PDFXVersion" string whose bytes are not the version's
// in PDFDocEncoding (bit 8); code 6
// the PDF/A part "1" (bit 1) with conformance "A" or "B" (bit 2); code 7 the
// part "2" (bit 1) with some conformance (bit 2). Any other code: 1.
int32_t CompareVersionKeys(GODocument& document, int32_t code);

}  // namespace GOPDFXSupport

// The colour model of a colour space, as ReadICCProfileFile numbers them:
// 2 DeviceGray and CalGray, 3 DeviceRGB and CalRGB, 4 DeviceCMYK, 8 Lab;
// Indexed and shading-pattern spaces count by the space they lead to,
// ICC-based ones by their alternate; 0 for any other space, a damaged one
// or none.
int32_t GOGetColorModel(GOColorSpaceResource* space);
