/*
 * Strips chosen kinds of non-printing information from a PDF, each switched by a bit of fFlags.
 * ChangeDocument takes entries out of the catalog, ChangeBeginPage clears page data, and
 * ChangeEndMarkedContainer dissolves marked sequences as the walk leaves them. The first two
 * gather text ids for what they removed and log them through Report, and some removals also send a
 * signal to the document's listeners. Dissolved sequences wait in fDissolved until the page or the
 * run ends. Whenever fFlags gets a new value, WantContents has to follow, because contents are
 * asked for only with 0x40.
 */
#include "GOVChangeRemoveMetaInfo.h"

#include "GADict.h"
#include "GADocSignals.h"
#include "GName.h"
#include "GAName.h"
#include "GOContent.h"
#include "GODocument.h"
#include "GOFormContent.h"
#include "GOMarkedContainer.h"
#include "GOMarkedContainerContent.h"
#include "GOPageContent.h"
#include "GOPage.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectOperator.h"
#include "GOVSetLastAdded.h"
#include "GPair.h"
#include "GSignal.h"
#include "GStringTable.h"

namespace {

// Removes the entry; whether it was there.
bool GOVRemoveMetaInfoEntry(const GADict& dict, const char* key) {
    if (!dict.IsValid() || !dict.Has(GName(key))) return false;
    dict.Remove(GName(key));
    return true;
}

// Removes a name tree of "Names"; whether it was there. The document's
// listeners learn of the change.
bool GOVRemoveMetaInfoNameTree(const GADict& names, const char* key) {
    if (!names.IsValid() || !names.Has(GName(key))) return false;
    GAObject tree;
    // The tree is fetched before its entry goes, because the signal below carries it.
    names.Get(tree, GName(key));
    names.Remove(GName(key));
    GSignal<GPair<GADoc, GAObject>>::Get(kGADocNameTreeChanged)->Send(GPair<GADoc, GAObject>(names.GetDoc(), tree));
    return true;
}

// Gives an empty handle when "Names" is missing or no dictionary, which GOVRemoveMetaInfoNameTree
// takes as nothing to remove.
GADict GOVRemoveMetaInfoNames(const GADict& catalog) {
    GAObject names;
    catalog.Get(names, GName("Names"));
    return names.GetType() == kGADict ? GADict(names) : GADict();
}

}  // namespace

GOVChangeRemoveMetaInfo::GOVChangeRemoveMetaInfo(int32_t flags) : fFlags(flags) {
    GetStrategy().AddTypes(GOTypeSet(2));
    GetStrategy().AddTypes(GOTypeSet(3));
    WantContents();
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(0xe3fe0080u);
}

// fDissolved starts empty in the copy: with shared pointers, both objects would delete the same
// sequences.
GOVChangeRemoveMetaInfo::GOVChangeRemoveMetaInfo(const GOVChangeRemoveMetaInfo& other)
    : GOVDefaultChange(other), fFlags(other.fFlags) {}

GOVChangeRemoveMetaInfo::~GOVChangeRemoveMetaInfo() { DeleteDissolved(); }

// Only adds types and takes none back, so ChangeEndMarkedContainer tests the flag again for
// itself.
void GOVChangeRemoveMetaInfo::WantContents() {
    if ((fFlags & 0x40) == 0) return;
    GetStrategy().AddTypes(GOTypeSet(GOPageContent::kKind));
    GetStrategy().AddTypes(GOTypeSet(GOFormContent::kKind));
    GetStrategy().AddTypes(GOTypeSet(GOMarkedContainerContent::kKind));
}

void GOVChangeRemoveMetaInfo::DeleteDissolved() {
    for (int32_t i = 0; i < fDissolved.Count(); ++i) delete fDissolved[i];
    // Emptying the table makes repeated calls harmless; the page end, the run end and the
    // destructor all come here.
    fDissolved.RemoveAll();
}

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
    // The flags must be read before WantContents looks at them, and the published parameter is
    // brought up to date last.
    GOVDocumentSupport::LoadLong(stored, 0, fFlags);
    WantContents();
    UpdateParameters();
}
void GOVChangeRemoveMetaInfo::PublishParameters() { SetParameter(GBuffer("Flags"), GValue(fFlags)); }
void GOVChangeRemoveMetaInfo::UpdateParameters() { ReplaceParameter(GBuffer("Flags"), GValue(fFlags)); }
// Works the other way round from UpdateParameters: the parameter's value goes into fFlags.
void GOVChangeRemoveMetaInfo::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "Flags", fFlags);
    WantContents();
}
void GOVChangeRemoveMetaInfo::SetUpMessages() { SetMessage(4308210); }

// Logs one hit that lists all the kinds together; an empty list logs nothing and answers 0.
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
    if (fFlags & 0x10) {
        bool any = GOVRemoveMetaInfoEntry(catalog, "SpiderInfo");
        const GADict names = GOVRemoveMetaInfoNames(catalog);
        // The call stands left of the "or" so that it runs even when something was found before;
        // the other way round, a removed "SpiderInfo" would leave both trees in place.
        any = GOVRemoveMetaInfoNameTree(names, "IDS") || any;
        any = GOVRemoveMetaInfoNameTree(names, "URLS") || any;
        if (any) removed.Append(4308216);
    }
    // The flag is tested first, so the entry is touched only when its kind was chosen, and the
    // signal goes out only after a real removal.
    if ((fFlags & 0x4) && GOVRemoveMetaInfoEntry(catalog, "Threads")) {
        GSignal<GADoc>::Get(kGADocThreadRemoved)->Send(document->GetGADoc());
        removed.Append(4308214);
    }
    if ((fFlags & 0x20) && catalog.Has(GName("Outlines"))) {
        document->RemoveOutlines();
        catalog.Remove(GName("Outlines"));
        removed.Append(4308217);
    }
    if ((fFlags & 0x8) && GOVRemoveMetaInfoEntry(catalog, "PageLabels")) {
        GSignal<GADoc>::Get(kGADocPageLabelsChanged)->Send(document->GetGADoc());
        removed.Append(4308215);
    }
    if ((fFlags & 0x80) && GOVRemoveMetaInfoEntry(catalog, "JT")) removed.Append(4308219);
    if ((fFlags & 0x40) && GOVRemoveMetaInfoEntry(catalog, "StructTreeRoot")) removed.Append(4308218);
    if (fFlags & 0x100) {
        GOVRemoveMetaInfoEntry(catalog, "Dests");  // the older form alone is not reported
        if (GOVRemoveMetaInfoNameTree(GOVRemoveMetaInfoNames(catalog), "Dests")) removed.Append(4308220);
    }
    return Report(removed);
}

int32_t GOVChangeRemoveMetaInfo::ChangeBeginPage(GOPage* page) {
    if (!page) return 0;
    GTable<int32_t> removed;
    if (fFlags & 0x1) {
        const int32_t count = page->GetAnnotationCount();
        // Going from the last index down keeps the lower ones valid while annotations disappear:
        // with three, 2, 1 and 0 are removed.
        for (int32_t i = count - 1; i >= 0; --i) page->RemoveAnnotation(page->GetAnnotation(i));
        if (count > 0) removed.Append(4308211);
    }
    if ((fFlags & 0x2) && GOVRemoveMetaInfoEntry(page->GetDict(), "Thumb")) {
        GSignal<GADoc>::Get(kGADocThumbnailsChanged)->Send(page->GetDict().GetDoc());
        removed.Append(4308212);
    }
    if (fFlags & 0x40) {
        GAObject pieceInfo;
        page->GetDict().Get(pieceInfo, GName("PieceInfo"));
        // An empty dictionary is neither removed nor reported. The id used here is the one that
        // the structure tree and the dissolved sequences report too.
        if (pieceInfo.GetType() == kGADict && GADict(pieceInfo).GetCount() > 0) {
            page->RemovePieceInfo();
            removed.Append(4308218);
        }
    }
    return Report(removed);
}

// The sequence must not be null, which the caller checks first. The tag "OC" settles the matter
// alone; otherwise the "Type" name in the properties decides.
bool GOVChangeRemoveMetaInfo::IsOptionalContent(GOMarkedContainer* sequence) {
    if (sequence->GetTag() == GBuffer("OC")) return true;
    GAObject properties;
    sequence->GetProperties(properties);
    if (!properties.IsValid() || properties.GetType() != kGADict) return false;
    GAObject type;
    GADict(properties).Get(type, GName("Type"));
    if (!type.IsValid() || type.GetType() != kGAName) return false;
    const GAName name(type);
    return name.Equals("OCG") || name.Equals("OCMD");
}

// Moves the objects of the sequence out into its holder and then takes the empty sequence away.
// Without a holder there is nowhere to put them, so it stays.
int32_t GOVChangeRemoveMetaInfo::ChangeEndMarkedContainer(GOMarkedContainer* sequence) {
    if (!sequence || (fFlags & 0x40) == 0 || IsOptionalContent(sequence)) return 0;
    GOContent* holder = sequence->GetParent();
    if (!holder) return 0;
    // The objects were walked inside the sequence already: put before it,
    // the holder's walk does not meet them again.
    GOMarkedContainerContent* inner = sequence->GetMarkedContent();
    // Taking the first object each time and putting it right before the sequence keeps the order:
    // A, S(x, y), B becomes A, x, S(y), B, then A, x, y, S, B.
    while (inner->GetCount() > 0) {
        GOContentObject* object = inner->Remove(inner->GetAt(0));
        // When the holder refuses the object, it goes back to the front of the sequence, so the
        // order still holds and the sequence stays with what is left.
        if (holder->InsertRelative(sequence, object, true) < 0) {
            inner->InsertAt(0, object);
            return 0;
        }
    }
    holder->Remove(sequence);
    // The sequence is empty by now, so its later deletion does not concern the objects that were
    // moved.
    fDissolved.Append(sequence);
    LogHitWithTextId(GBuffer("MetaInfoType"), 4308218);
    return 3;
}

void GOVChangeRemoveMetaInfo::EndPage(GOPage* page) {
    // The base's part runs first, while the dissolved sequences still exist.
    GOVDefaultChange::EndPage(page);
    DeleteDissolved();
}

void GOVChangeRemoveMetaInfo::FinishRun() {
    GOVDefaultChange::FinishRun();
    // Deletes sequences that were dissolved without an EndPage after them.
    DeleteDissolved();
}

// The kinds add up: flags 0x3 give 32 + 8 = 40, and 0x42 gives 32 + 4 = 36.
int32_t GOVChangeRemoveMetaInfo::GetChangeKinds() const {
    int32_t kinds = 0;
    if (fFlags & (0x2 | 0x20)) kinds |= 32;
    if (fFlags & 0x1) kinds |= 8;
    if (fFlags & (0x4 | 0x8 | 0x10 | 0x40 | 0x80 | 0x100)) kinds |= 4;
    return kinds;
}

void GOVChangeRemoveMetaInfo::AppendExpansion(GTable<GOVisitorBase*>& out) const {
    AppendStep(out, new GOVSelectOperator(GOVSelectOperator::kSelectAll));
    AppendStep(out, new GOVSetLastAdded(false));
    AppendStep(out, new GOVSelectOperator(GOVSelectOperator::kPop));
    // The fix goes in as a clone with the same flags, so the expansion does not hold this object
    // itself.
    AppendStep(out, Clone());
}
