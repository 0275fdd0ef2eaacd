/*
 * Examines four viewer preferences of a document and records those that name an unsuitable page
 * box. LogDocument first asks HasPageWithOwnBleedBox and leaves the document alone when no page
 * qualifies; otherwise it reads the preferences from the catalog. One document can give up to four
 * hits, each with the box and the preference as values.
 */
#include "GOVCheckViewerPreferences.h"

#include "GADict.h"
#include "GADoc.h"
#include "GAName.h"
#include "GAObject.h"
#include "GAutoPtr.h"
#include "GBuffer.h"
#include "GException.h"
#include "GName.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOTypeSet.h"
#include "GOVRegistry.h"
#include "GString.h"
#include "GStringTable.h"
#include "GrValueString.h"
#include "GrValueStringID.h"

namespace {

constexpr int32_t kGOVCheckVPName = 433110;
constexpr int32_t kGOVCheckVPMessage = 4309960;
// "ViewArea" and the next three.
constexpr int32_t kGOVCheckVPPreferences = 4309971;
// The order is tied to the string numbers from kGOVCheckVPPreferences on, as LogDocument adds the
// index: "PrintArea" at index 2 gives 4309973. Changing the order would label hits with the wrong
// preference.
const char* const kGOVCheckVPKeys[4] = {"ViewArea", "ViewClip", "PrintArea", "PrintClip"};

// The lower-case text of the boxes the report names by text.
int32_t GOVCheckVPBoxText(const GBuffer& name) {
    if (name == GBuffer("CropBox")) return 4308606;
    if (name == GBuffer("ArtBox")) return 4308607;
    if (name == GBuffer("TrimBox")) return 4308608;
    // 0 means that there is no string for this name; LogDocument then reports the name as it
    // stands in the document.
    return 0;
}

}  // namespace

GOVCheckViewerPreferences::GOVCheckViewerPreferences() {
    GetStrategy().AddTypes(GOTypeSet(2));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(3825074176u);
}

GOVCheckViewerPreferences::GOVCheckViewerPreferences(const GOVCheckViewerPreferences& other)
    : GOVDefaultCheck(other), GOPDFXSupport::GOPartialPDFXCheck(other) {}

void GOVCheckViewerPreferences::Register() { GOVRegistry::RegisterPrototype(new GOVCheckViewerPreferences()); }

GOVisitorBase* GOVCheckViewerPreferences::Clone() const { return new GOVCheckViewerPreferences(*this); }

void GOVCheckViewerPreferences::GetName(GString& out) const { GStringTable::GetString(kGOVCheckVPName, out); }

void GOVCheckViewerPreferences::SetUpMessages() { SetMessage(kGOVCheckVPMessage); }

bool GOVCheckViewerPreferences::HasPageWithOwnBleedBox(GODocument& document) {
    int32_t count = 0;
    try {
        count = document.GetPageCount();
    } catch (const GException&) {
        // When the page count cannot be read the answer is false, so LogDocument records nothing.
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        GSharedObject<GOPage> page = document.GetPage(i);
        if (!page) continue;
        GAObject box;
        page->GetDict().Get(box, GName("BleedBox"));
        // One page is enough, so the remaining pages are not loaded.
        if (box.GetType() == kGAArray) return true;
    }
    return false;
}

void GOVCheckViewerPreferences::LogDocument(GODocument* document) {
    if (!document || !HasPageWithOwnBleedBox(*document)) return;
    GADict catalog;
    document->GetGADoc().GetCatalog(catalog);
    GAObject preferences;
    catalog.Get(preferences, GName("ViewerPreferences"));
    if (preferences.GetType() != kGADict) return;
    for (int32_t index = 0; index < 4; ++index) {
        GAObject entry;
        GADict(preferences).Get(entry, GName(kGOVCheckVPKeys[index]));
        // A preference that is absent or not a name is skipped and is no hit.
        if (entry.GetType() != kGAName) continue;
        GBuffer name;
        GAName(entry).GetString(name);
        if (name == GBuffer("BleedBox") || name == GBuffer("MediaBox")) continue;
        // The values are added only when LogHit returns true. SetFailed stands outside this block,
        // so the failure is marked even when the hit was not logged.
        if (LogHit()) {
            const int32_t box = GOVCheckVPBoxText(name);
            LogValue(GName("PageBox"), box ? GAutoPtr<GrValue>(new GrValueStringID(box))
                                           : GAutoPtr<GrValue>(new GrValueString(GString(name.CString()))));
            LogValue(GName("Preference"), GAutoPtr<GrValue>(new GrValueStringID(kGOVCheckVPPreferences + index)));
        }
        SetFailed();
    }
}
