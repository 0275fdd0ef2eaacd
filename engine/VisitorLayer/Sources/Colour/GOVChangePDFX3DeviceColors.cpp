/*
 * Gives resources default colour spaces where their content paints in device colours that do not
 * fit the document's output intent. VisitDocument must come first, because it records the document
 * and the kind of its intent, on which later decisions rest. The page, form, tiling and Type 3
 * methods then gather the device colours used by their content and pass them to Treat. Treat
 * chooses among the three configured spaces, has them copied into the document when first needed,
 * and leaves the writing to GOVChangeDefaultColors.
 */
#include "GOVChangePDFX3DeviceColors.h"

#include <memory>

#include "GACloneUtilities.h"
#include "GADict.h"
#include "GName.h"
#include "GOColorSpaceResource.h"
#include "GOContainer.h"
#include "GODocument.h"
#include "GOFormContent.h"
#include "GOObjectFactory.h"
#include "GOPDFXSupport.h"
#include "GOPage.h"
#include "GOResourceManager.h"
#include "GOTilingColorSpace.h"
#include "GOType3FontResource.h"
#include "GOTypeSet.h"
#include "GOVChangeDefaultColors.h"
#include "GOVDocumentSupport.h"
#include "GOVGatherColorInfo.h"
#include "GOVRegistry.h"
#include "GOVSelectICCTag.h"
#include "GOValueDict.h"
#include "GStringTable.h"

namespace {

constexpr int32_t kGOVX3Name = 433156;
constexpr int32_t kGOVX3Message = 4308509;
constexpr int32_t kGOVX3KeyCode = 1;

}  // namespace

// The arguments come in the order gray, RGB, CMYK, while the members and the stored keys run gray,
// CMYK, RGB. All three are pointers of one type, so the compiler does not notice a swap.
GOVChangePDFX3DeviceColors::GOVChangePDFX3DeviceColors(GOColorSpaceResource* gray, GOColorSpaceResource* rgb,
                                                       GOColorSpaceResource* cmyk, int32_t code)
    : fGray(gray), fCMYK(cmyk), fRGB(rgb), fCode(code) {
    GetStrategy().AddTypes(GOTypeSet(2));  // the document, for its output intent
    GetStrategy().AddTypes(GOTypeSet(GOPage::kKind));
    GetStrategy().AddTypes(GOTypeSet(GOFormContent::kKind));
    // Tiling patterns arrive as colour space resources and are picked out in
    // ChangeColorSpaceResource.
    GetStrategy().AddTypes(GOTypeSet(GOColorSpaceResource::kKind));
    GetStrategy().AddTypes(GOTypeSet(GOType3FontResource::kKind));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(0x1000u);
}

void GOVChangePDFX3DeviceColors::Register() { GOVRegistry::RegisterPrototype(new GOVChangePDFX3DeviceColors()); }

GOVisitorBase* GOVChangePDFX3DeviceColors::Clone() const {
    GOVChangePDFX3DeviceColors* clone = new GOVChangePDFX3DeviceColors(*this);
    clone->PublishParameters();
    return clone;
}

void GOVChangePDFX3DeviceColors::GetName(GString& out) const { GStringTable::GetString(kGOVX3Name, out); }

// The version tells whether the code matters: code 0 is stored as version 1, any other as version
// 2. LoadParameters reads the code only above version 1, so a version 1 entry loads as code 0.
void GOVChangePDFX3DeviceColors::SaveParameters(GOValueDict& stored) {
    stored.PutLong(kGOVX3KeyCode, fCode);
    GOVDocumentSupport::StoreVersion(stored, fCode != 0 ? 2 : 1);
}

void GOVChangePDFX3DeviceColors::LoadParameters(const GOValueDict& stored) {
    fCode = 0;
    if (GetStoredVersion(stored) > 1) GOVDocumentSupport::LoadLong(stored, kGOVX3KeyCode, fCode);
    UpdateParameters();
}

// The three calls share one key variable starting at kKeyFirstSpace. LoadSpaces goes through the
// spaces in the same order, so a change of order has to be made in both.
void GOVChangePDFX3DeviceColors::SaveSpaces(GOValueDict& stored, GOContainerFile* container) const {
    int32_t key = kKeyFirstSpace;
    for (GOColorSpaceResource* space : {fGray.Get(), fCMYK.Get(), fRGB.Get()})
        GOVisitorBase::SaveColorSpace(stored, container, key, GBuffer("4325"), space);
}

void GOVChangePDFX3DeviceColors::LoadSpaces(const GOValueDict& stored, GOContainerFile* container) {
    int32_t key = kKeyFirstSpace;
    // Each space is emptied before loading, so that one from earlier settings does not survive
    // where nothing is stored.
    for (GSharedObject<GOColorSpaceResource>* space : {&fGray, &fCMYK, &fRGB}) {
        *space = nullptr;
        GOVisitorBase::LoadColorSpace(stored, container, key, *space);
    }
    UpdateParameters();
}

// An editor hands a chosen profile over as a shared colour space; an empty
// one means that no tag of that family is added.
void GOVChangePDFX3DeviceColors::PublishParameters() {
    SetParameter(GBuffer("GrayTag"), GValue(fGray));
    SetParameter(GBuffer("CMYKTag"), GValue(fCMYK));
    SetParameter(GBuffer("RGBTag"), GValue(fRGB));
    SetParameter(GBuffer("PDFXVersion"), GValue(fCode));
}

void GOVChangePDFX3DeviceColors::UpdateParameters() {
    ReplaceParameter(GBuffer("GrayTag"), GValue(fGray));
    ReplaceParameter(GBuffer("CMYKTag"), GValue(fCMYK));
    ReplaceParameter(GBuffer("RGBTag"), GValue(fRGB));
    ReplaceParameter(GBuffer("PDFXVersion"), GValue(fCode));
}

// A missing version parameter keeps the present code, while one of another type than a 32-bit
// integer resets it to 0.
void GOVChangePDFX3DeviceColors::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "GrayTag", fGray);
    GOVDocumentSupport::ReadParameter(*this, "CMYKTag", fCMYK);
    GOVDocumentSupport::ReadParameter(*this, "RGBTag", fRGB);
    const GValue* value = FindParameter(GBuffer("PDFXVersion"));
    if (!value) return;
    if (value->GetType() == GValueTypeOf<int32_t>::kType)
        value->GetValue(fCode);
    else
        fCode = 0;
}

void GOVChangePDFX3DeviceColors::SetUpMessages() { SetMessage(kGOVX3Message); }

void GOVChangePDFX3DeviceColors::PrepareRun() {
    GOVDefaultChange::PrepareRun();
    fCopied = false;
}

void GOVChangePDFX3DeviceColors::VisitDocument(GODocument* document) {
    fDocument = document;
    // Without a document the kind becomes 2, for which Treat has no case, so nothing is changed.
    fKind = document ? GOPDFXSupport::GetOutputIntentKind(*document, fCode) : 2;
    // A run over a new document copies the spaces into it.
    fCopied = false;
    GOVDefaultChange::VisitDocument(document);
}

// Replaces the members by their copies in the document. The flag makes this happen once, so that
// the pages and forms treated later share the same copies.
void GOVChangePDFX3DeviceColors::CopySpaces(GODocument* document) {
    if (fCopied || !document) return;
    const GADoc& doc = document->GetGADoc();
    fGray = GOVDocumentSupport::CopySpaceInto(fGray.Get(), doc);
    fCMYK = GOVDocumentSupport::CopySpaceInto(fCMYK.Get(), doc);
    fRGB = GOVDocumentSupport::CopySpaceInto(fRGB.Get(), doc);
    fCopied = true;
}

// Returns 3 when default spaces were written and 0 when nothing was needed. A device space is
// treated when the content uses it, a space is configured for it and the intent's kind calls for
// it. Example: with kind 4, content using DeviceRGB and DeviceCMYK gets a default for RGB alone,
// because CMYK is wanted for kinds 3 and 5.
int32_t GOVChangePDFX3DeviceColors::Treat(GOVGatherColorInfo& gathered, GOResourceManager& resources, GOPage* page) {
    GOColorSpaceResource* gray = nullptr;
    GOColorSpaceResource* rgb = nullptr;
    GOColorSpaceResource* cmyk = nullptr;
    const bool usesGray = gathered.UsesDeviceGray();
    const bool usesRGB = gathered.UsesDeviceRGB();
    const bool usesCMYK = gathered.UsesDeviceCMYK();
    const bool wantGray = fKind == 5 && usesGray && fGray;
    const bool wantRGB = (fKind == 3 || fKind == 4) && usesRGB && fRGB;
    const bool wantCMYK = (fKind == 3 || fKind == 5) && usesCMYK && fCMYK;
    if (!wantGray && !wantRGB && !wantCMYK) return 0;
    CopySpaces(fDocument);
    // The pointers are taken after CopySpaces, which replaces the members; taken earlier, they
    // would name the spaces from before the copy.
    if (wantGray) gray = fGray.Get();
    if (wantRGB) rgb = fRGB.Get();
    if (wantCMYK) cmyk = fCMYK.Get();
    GOVChangeDefaultColors defaults(gray, rgb, cmyk);
    // For a page the write goes through the page itself, and `resources` is left to the callers
    // without one.
    const int32_t result = page ? defaults.WritePageSpaces(page) : defaults.ChangeResources(resources);
    if (result == 3) LogHit();
    return result;
}

int32_t GOVChangePDFX3DeviceColors::ChangeBeginPage(GOPage* page) {
    GOResourceManager* resources = page ? page->GetResourceManager() : nullptr;
    if (!resources) return 0;
    GOVGatherColorInfo gathered;
    gathered.Gather(page->GetContent());
    return Treat(gathered, *resources, page);
}

// The colours come from the form's content but the resources from its owner, so a form without an
// owner or resource manager is skipped.
int32_t GOVChangePDFX3DeviceColors::ChangeBeginFormContent(GOFormContent* content) {
    GOContainer* owner = content ? content->GetOwner() : nullptr;
    GOResourceManager* resources = owner ? owner->GetResourceManager() : nullptr;
    if (!resources) return 0;
    GOVGatherColorInfo gathered;
    gathered.Gather(content);
    return Treat(gathered, *resources, nullptr);
}

int32_t GOVChangePDFX3DeviceColors::ChangeColorSpaceResource(GOColorSpaceResource* space) {
    GOTilingColorSpace* tiling = dynamic_cast<GOTilingColorSpace*>(space);
    if (!tiling) return 0;
    GOResourceManager* resources = tiling->GetResourceManager();
    if (!resources) return 0;
    GOVGatherColorInfo gathered;
    gathered.Gather(tiling->GetContent());
    return Treat(gathered, *resources, nullptr);
}

// Works on the font's own resource dictionary if it has one, otherwise on a fresh manager in the
// font's document. The fresh dictionary is put into the font only after a change, so a font that
// needs no default space does not gain a Resources entry.
int32_t GOVChangePDFX3DeviceColors::ChangeBeginType3FontResource(GOType3FontResource* font) {
    if (!font) return 0;
    GOVGatherColorInfo gathered;
    gathered.Gather(font);
    const GADict fontDict(font->GetObject());
    GAObject own;
    fontDict.Get(own, GName("Resources"));
    std::unique_ptr<GOResourceManager> resources(own.GetType() == kGADict
                                                     ? new GOResourceManager(GADict(own))
                                                     : new GOResourceManager(fontDict.GetDoc()));
    const int32_t result = Treat(gathered, *resources, nullptr);
    if (result == 3 && own.GetType() != kGADict) fontDict.Put(GName("Resources"), resources->GetResourceDict());
    return result;
}
