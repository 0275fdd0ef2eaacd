/*
 * Replaces page box names in the ViewerPreferences dictionary of a document's catalog, following
 * the four wishes in fWishes. The wishes arrive through the constructors, LoadParameters or
 * ApplyParameters, and the published parameter mirrors them as a table. fIncomplete ties loading
 * to the run: a load with a missing key sets it, and IsReady and ChangeDocument then both decline.
 */
#include "GOVChangeViewerPreferences.h"

#include "GADict.h"
#include "GAName.h"
#include "GName.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GSharedObject.h"
#include "GStringTable.h"
#include "GrValueStringID.h"

namespace {
constexpr uint32_t kGOVChangeViewerPreferencesCategory = 0xe3fe0000u;
// One index links these keys, the text ids below, the slots of fWishes and the stored keys 0 to 3,
// so a new order here would change what stored fixes mean.
const char* const kGOVViewerPreferenceKeys[4] = {"ViewArea", "ViewClip", "PrintArea", "PrintClip"};
constexpr int32_t kGOVViewerPreferenceWords[4] = {4309971, 4309972, 4309973, 4309974};
}  // namespace

GOVChangeViewerPreferences::GOVChangeViewerPreferences(int32_t index, int32_t value) : fWishes{-1, -1, -1, -1} {
    if (index >= 0 && index < 4) fWishes[index] = value;
    GetStrategy().AddTypes(GOTypeSet(2));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVChangeViewerPreferencesCategory);
}

GOVChangeViewerPreferences::GOVChangeViewerPreferences(const std::map<int32_t, int32_t>& wishes)
    : GOVChangeViewerPreferences(-1, 0) {
    for (const auto& wish : wishes)
        if (wish.first >= 0 && wish.first < 4) fWishes[wish.first] = wish.second;
    // The delegated constructor has already published four times -1, so the parameter is replaced
    // once the map is read. The map {1: 0, 7: 5} gives -1, 0, -1, -1, since 7 is out of range.
    UpdateParameters();
}

void GOVChangeViewerPreferences::Register() { GOVRegistry::RegisterPrototype(new GOVChangeViewerPreferences(0, 0)); }

GOVisitorBase* GOVChangeViewerPreferences::Clone() const {
    GOVChangeViewerPreferences* clone = new GOVChangeViewerPreferences(*this);
    clone->PublishParameters();
    return clone;
}

void GOVChangeViewerPreferences::GetName(GString& out) const { GStringTable::GetString(433120, out); }

bool GOVChangeViewerPreferences::IsReady(GString& message) {
    if (!fIncomplete) return true;
    GStringTable::GetString(14710, message);
    return false;
}

GTable<int32_t> GOVChangeViewerPreferences::Wishes() const {
    GTable<int32_t> table;
    for (int32_t wish : fWishes) table.Append(wish);
    return table;
}

void GOVChangeViewerPreferences::SaveParameters(GOValueDict& stored) {
    for (int32_t i = 0; i < 4; ++i) stored.PutLong(i, fWishes[i]);
}

void GOVChangeViewerPreferences::LoadParameters(const GOValueDict& stored) {
    // Cleared first, so a complete set ends the refusal left by an earlier incomplete one.
    fIncomplete = false;
    for (int32_t i = 0; i < 4; ++i)
        if (!GOVDocumentSupport::LoadLong(stored, i, fWishes[i])) fIncomplete = true;
    UpdateParameters();
}

void GOVChangeViewerPreferences::PublishParameters() { SetParameter(GBuffer("ViewerPreferences"), GValue(Wishes())); }
void GOVChangeViewerPreferences::UpdateParameters() {
    ReplaceParameter(GBuffer("ViewerPreferences"), GValue(Wishes()));
}

void GOVChangeViewerPreferences::ApplyParameters() {
    GTable<int32_t> table;
    GOVDocumentSupport::ReadParameter(*this, "ViewerPreferences", table);
    // Four wishes or none: a table of another length names no entry reliably.
    if (table.Count() != 4) return;
    for (int32_t i = 0; i < 4; ++i) fWishes[i] = table[i];
    // A full table fills all four slots, which makes up for keys missing at load time.
    fIncomplete = false;
}

void GOVChangeViewerPreferences::SetUpMessages() { SetMessage(4309970); }

int32_t GOVChangeViewerPreferences::ChangeDocument(GODocument* document) {
    if (!document || fIncomplete) return 0;
    bool bleed = false;
    const int32_t count = document->GetPageCount();
    // One page with the box is enough to go on, so the scan stops there.
    for (int32_t i = 0; i < count && !bleed; ++i) {
        GSharedObject<GOPage> page = document->GetPage(i);
        bleed = page.Get() && page->HasBox(5);
    }
    if (!bleed) return 0;
    GADict catalog;
    document->GetGADoc().GetCatalog(catalog);
    GAObject preferences;
    catalog.Get(preferences, GName("ViewerPreferences"));
    if (preferences.GetType() != kGADict) return 0;
    const GADict dict(preferences);
    int32_t result = 0;
    for (int32_t i = 0; i < 4; ++i) {
        if (fWishes[i] == -1) continue;
        GAObject entry;
        dict.Get(entry, GName(kGOVViewerPreferenceKeys[i]));
        if (entry.GetType() != kGAName) continue;
        GBuffer name;
        GAName(entry).GetString(name);
        // An entry that names either box stays, even if the wish is for the other one. With a wish
        // of 0, CropBox becomes MediaBox but BleedBox is kept.
        if (name == GBuffer("BleedBox") || name == GBuffer("MediaBox")) continue;
        const bool media = fWishes[i] == 0;
        dict.Put(GName(kGOVViewerPreferenceKeys[i]),
                 GAName(document->GetGADoc(), GBuffer(media ? "MediaBox" : "BleedBox"), kGADirect));
        // The entry is already changed here, so the result is 3 whether or not the hit or its
        // value is logged.
        if (LogHitWithTextId(GBuffer("PageBox"), media ? 4308605 : 4308609) && UsesVariable(GName("Preference")))
            LogValue(GName("Preference"), GAutoPtr<GrValue>(new GrValueStringID(kGOVViewerPreferenceWords[i])));
        result = 3;
    }
    return result;
}
