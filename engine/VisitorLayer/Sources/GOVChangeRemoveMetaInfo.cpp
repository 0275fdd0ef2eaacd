/*
 * Removes the kinds of non-printing information chosen by a set of flag bits, some from the
 * catalog and some from each page. Both change hooks collect one message number per kind actually
 * removed and hand the list to Report, which logs it as a single hit and gives the hook's result.
 * The flags exist both as a field and as the published "Flags" parameter, and the parameter
 * methods carry the value from one to the other.
 */
#include "GOVChangeRemoveMetaInfo.h"

#include "GADict.h"
#include "GName.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GStringTable.h"

namespace {

// Removes the entry; whether it was there.
bool GOVRemoveMetaInfoEntry(const GADict& dict, const char* key) {
    if (!dict.IsValid() || !dict.Has(GName(key))) return false;
    dict.Remove(GName(key));
    return true;
}

GADict GOVRemoveMetaInfoNames(const GADict& catalog) {
    GAObject names;
    catalog.Get(names, GName("Names"));
    // A missing or differently typed Names entry gives an empty handle, for which
    // GOVRemoveMetaInfoEntry answers false.
    return names.GetType() == kGADict ? GADict(names) : GADict();
}

}  // namespace

GOVChangeRemoveMetaInfo::GOVChangeRemoveMetaInfo(int32_t flags) : fFlags(flags) {
    GetStrategy().AddTypes(GOTypeSet(2));
    GetStrategy().AddTypes(GOTypeSet(3));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(0xe3fe0080u);
}

// The prototype's flags are 0, which removes nothing until parameters are loaded or applied.
void GOVChangeRemoveMetaInfo::Register() { GOVRegistry::RegisterPrototype(new GOVChangeRemoveMetaInfo(0)); }

GOVisitorBase* GOVChangeRemoveMetaInfo::Clone() const {
    GOVChangeRemoveMetaInfo* clone = new GOVChangeRemoveMetaInfo(*this);
    clone->PublishParameters();
    return clone;
}

void GOVChangeRemoveMetaInfo::GetName(GString& out) const { GStringTable::GetString(471420, out); }
void GOVChangeRemoveMetaInfo::GetDescription(GString& out) const { GStringTable::GetString(471421, out); }
void GOVChangeRemoveMetaInfo::SaveParameters(GOValueDict& stored) { stored.PutLong(0, fFlags); }
void GOVChangeRemoveMetaInfo::LoadParameters(const GOValueDict& stored) {
    GOVDocumentSupport::LoadLong(stored, 0, fFlags);
    // Brings the published parameter in line with the loaded field; ApplyParameters goes the other
    // way.
    UpdateParameters();
}
void GOVChangeRemoveMetaInfo::PublishParameters() { SetParameter(GBuffer("Flags"), GValue(fFlags)); }
void GOVChangeRemoveMetaInfo::UpdateParameters() { ReplaceParameter(GBuffer("Flags"), GValue(fFlags)); }
void GOVChangeRemoveMetaInfo::ApplyParameters() { GOVDocumentSupport::ReadParameter(*this, "Flags", fFlags); }
void GOVChangeRemoveMetaInfo::SetUpMessages() { SetMessage(4308210); }

int32_t GOVChangeRemoveMetaInfo::Report(const GTable<int32_t>& removed) {
    if (removed.Count() == 0) return 0;
    LogHitWithTextIdList(GBuffer("MetaInfoType"), removed);
    return 3;
}

int32_t GOVChangeRemoveMetaInfo::ChangeDocument(GODocument* document) {
    if (!document) return 0;
    GADict catalog;
    document->GetGADoc().GetCatalog(catalog);
    GTable<int32_t> removed;
    // The bits are independent: flags 0x24 remove threads (0x4) and outlines (0x20), giving the
    // list 4308214, 4308217.
    if (fFlags & 0x10) {
        bool any = GOVRemoveMetaInfoEntry(catalog, "SpiderInfo");
        const GADict names = GOVRemoveMetaInfoNames(catalog);
        // The removal stands left of the || so that it runs even when any is already true;
        // swapped, a removed SpiderInfo would leave IDS and URLS in place. The three entries share
        // one message number.
        any = GOVRemoveMetaInfoEntry(names, "IDS") || any;
        any = GOVRemoveMetaInfoEntry(names, "URLS") || any;
        if (any) removed.Append(4308216);
    }
    if ((fFlags & 0x4) && GOVRemoveMetaInfoEntry(catalog, "Threads")) removed.Append(4308214);
    if ((fFlags & 0x20) && catalog.Has(GName("Outlines"))) {
        document->RemoveOutlines();
        catalog.Remove(GName("Outlines"));
        removed.Append(4308217);
    }
    if ((fFlags & 0x8) && GOVRemoveMetaInfoEntry(catalog, "PageLabels")) removed.Append(4308215);
    if ((fFlags & 0x80) && GOVRemoveMetaInfoEntry(catalog, "JT")) removed.Append(4308219);
    if ((fFlags & 0x40) && GOVRemoveMetaInfoEntry(catalog, "StructTreeRoot")) removed.Append(4308218);
    if (fFlags & 0x100) {
        GOVRemoveMetaInfoEntry(catalog, "Dests");  // the older form alone is not reported
        if (GOVRemoveMetaInfoEntry(GOVRemoveMetaInfoNames(catalog), "Dests")) removed.Append(4308220);
    }
    return Report(removed);
}

int32_t GOVChangeRemoveMetaInfo::ChangeBeginPage(GOPage* page) {
    if (!page) return 0;
    GTable<int32_t> removed;
    if (fFlags & 0x1) {
        const int32_t count = page->GetAnnotationCount();
        // Runs from the last index down, so that a removal does not shift the annotations still to
        // be visited.
        for (int32_t i = count - 1; i >= 0; --i) page->RemoveAnnotation(page->GetAnnotation(i));
        if (count > 0) removed.Append(4308211);
    }
    if ((fFlags & 0x2) && GOVRemoveMetaInfoEntry(page->GetDict(), "Thumb")) removed.Append(4308212);
    // The same bit and message number as for StructTreeRoot in ChangeDocument, applied here to the
    // page's PieceInfo. An empty PieceInfo dictionary is left in place and not reported.
    if (fFlags & 0x40) {
        GAObject pieceInfo;
        page->GetDict().Get(pieceInfo, GName("PieceInfo"));
        if (pieceInfo.GetType() == kGADict && GADict(pieceInfo).GetCount() > 0) {
            page->RemovePieceInfo();
            removed.Append(4308218);
        }
    }
    return Report(removed);
}
