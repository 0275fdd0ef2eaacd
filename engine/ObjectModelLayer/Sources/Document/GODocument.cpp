#include "GODocument.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "GAArray.h"
#include "GADocSaveParams.h"
#include "GADocSignals.h"
#include "GAString.h"
#include "GOSaveTarget.h"
#include "GString.h"
#include "GACloneUtilities.h"
#include "GADeepCloneReplaceStrategy.h"
#include "GADict.h"
#include "GADocNativeImp.h"
#include "GASaveStamp.h"
#include "GAException.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAObjectImp.h"
#include "GADocImp.h"
#include "GAUndoManager.h"
#include "GBuffer.h"
#include "GDate.h"
#include "GFileType.h"
#include "GName.h"
#include "GOContextScope.h"
#include "GODPartTree.h"
#include "GODocumentImp.h"
#include "GOOCProperties.h"
#include "GOOutputIntent.h"
#include "GOObjectFactory.h"
#include "GOObjectImpFactory.h"
#include "GOPage.h"
#include "GOPageIndexMapBase.h"
#include "GOSimpleException.h"
#include "GOVisitor.h"
#include "GOXMPMetadata.h"
#include "GPathName.h"
#include "GSignal.h"
#include "GUTF8Encoding.h"

namespace {

// Page trees are shallow; a deeper chain of nodes is not walked further.
constexpr int32_t kGODocumentTreeDepthLimit = 256;
constexpr int32_t kGODocumentNoPage = 1119000;
constexpr int32_t kGODocumentNoInsertPages = 1119001;
constexpr int32_t kGODocumentNoPageChange = 1119003;
constexpr int32_t kGODocumentNoModify = 1122100;
constexpr int32_t kGODocumentNoAnnotate = 1122101;

GODocument* gGOScratchDocument = nullptr;

// How many documents of the model are built over each object-layer document.
GDict<GADoc, int32_t>& GODocumentUsers() {
    static GDict<GADoc, int32_t> users;
    return users;
}

void GODocumentPushInto(const GADict& node, GDict<GAObjectImp*, bool>& seen, int32_t depth) {
    static const char* const keys[] = {"Resources", "MediaBox", "CropBox", "Rotate"};
    static const int32_t types[] = {kGADict, kGAArray, kGAArray, kGANumber};
    try {
        GAObject type;
        node.Get(type, GName("Type"));
        if (!GAName(type).Equals("Pages")) return;
        if (depth >= kGODocumentTreeDepthLimit) return;
        GAArray kids;
        node.GetArray(kids, GName("Kids"));
        for (int32_t i = 0; i < kids.GetCount(); ++i) {
            GADict kid;
            kids.GetDict(kid, i);
            if (seen.Contains(kid.GetObjectImp())) continue;
            seen.Set(kid.GetObjectImp(), true);
            for (int32_t k = 0; k < 4; ++k) {
                const GName name(keys[k]);
                if (!node.Has(name) || kid.Has(name)) continue;
                GAObject value;
                node.Get(value, name);
                // A value of another type is the object layer's error: the
                // node keeps what it has.
                if (value.GetType() != types[k]) throw GAExWrongObjectType();
                kid.Put(name, GAShallowCopy(value));
            }
            GODocumentPushInto(kid, seen, depth + 1);
        }
        for (const char* key : keys) node.Remove(GName(key));
    } catch (GAException&) {
        // The node keeps what it has; the node above goes on.
    }
}

// The "Type" name's bytes; empty when there is none.
bool GODocumentTypeIs(const GADict& node, const char* type) {
    GAObject value;
    node.Get(value, GName("Type"));
    return value.GetType() == kGAName && GAName(value).Equals(type);
}

bool GODocumentHasType(const GADict& node) {
    GAObject value;
    node.Get(value, GName("Type"));
    return value.GetType() == kGAName;
}

int64_t GODocumentPageLeaves(const GADict& node, GDict<GAObjectImp*, bool>& seen, int32_t depth, bool fix);

// The pages a node of the tree claims; a claim that is missing, no number,
// negative or beyond what 32 bits count is no claim: the pages the node's
// kids hold are counted instead, as readers that walk the tree find them.
// The object layer reads an integer written beyond 32 bits as the largest
// one, so that value is no claim either.
int32_t GODocumentCount(const GADict& node) {
    GAObject claim;
    node.Get(claim, GName("Count"));
    if (claim.GetType() == kGANumber) {
        const GANumber count(claim);
        if (count.GetInt64() >= 0 && count.GetInt64() < INT32_MAX) return count.GetLong();
    }
    GDict<GAObjectImp*, bool> seen;
    return static_cast<int32_t>(std::min<int64_t>(GODocumentPageLeaves(node, seen, 0, false), INT32_MAX));
}


// The pages the tree under `node` holds: a "Pages" node (or one without a
// type that has kids) sums its kids, a "Page" counts one, anything else
// none; a node met before counts nothing more, and the walk ends at the
// depth limit. With `fix`, every node whose "Count" says otherwise is given
// the sum, so that readers that trust the counts find every page and no
// page that is not there.
int64_t GODocumentPageLeaves(const GADict& node, GDict<GAObjectImp*, bool>& seen, int32_t depth, bool fix) {
    if (depth >= kGODocumentTreeDepthLimit || seen.Contains(node.GetObjectImp())) return 0;
    seen.Set(node.GetObjectImp(), true);
    if (GODocumentTypeIs(node, "Page")) return 1;
    if (!GODocumentTypeIs(node, "Pages") && (GODocumentHasType(node) || !node.Has(GName("Kids")))) return 0;
    GAArray kids;
    node.GetArray(kids, GName("Kids"));
    int64_t sum = 0;
    for (int32_t k = 0; k < kids.GetCount(); ++k) {
        GAObject kid;
        kids.Get(kid, k);
        if (kid.GetType() == kGADict) sum += GODocumentPageLeaves(GADict(kid), seen, depth + 1, fix);
    }
    if (fix) {
        GANumber count;
        if (node.Has(GName("Count"))) node.GetNumber(count, GName("Count"));
        if (!count.IsValid() || count.GetInt64() != sum || !count.IsInteger())
            node.Put(GName("Count"), GANumber(node.GetDoc(), static_cast<double>(sum), kGADirect));
    }
    return sum;
}

// The pages the document's tree holds; -1 when it cannot be walked.
int64_t GODocumentPageLeaves(const GADoc& doc, bool fix) {
    try {
        GADict catalog;
        doc.GetCatalog(catalog);
        GADict root;
        catalog.GetDict(root, GName("Pages"));
        GDict<GAObjectImp*, bool> seen;
        return GODocumentPageLeaves(root, seen, 0, fix);
    } catch (GAException&) {
        return -1;
    }
}

// Reads the page count again when an operation ends, however it ends.
class GODocumentCountRefresh {
public:
    explicit GODocumentCountRefresh(GODocument& document) : fDocument(document) {}
    ~GODocumentCountRefresh() { fDocument.ReadPageCountAfresh(); }
    GODocumentCountRefresh(const GODocumentCountRefresh&) = delete;
    GODocumentCountRefresh& operator=(const GODocumentCountRefresh&) = delete;

private:
    GODocument& fDocument;
};

// Sets a flag for a scope and puts the earlier value back.
class GODocumentFlagScope {
public:
    GODocumentFlagScope(bool& flag, bool value) : fFlag(flag), fSaved(flag) { fFlag = value; }
    ~GODocumentFlagScope() { fFlag = fSaved; }
    GODocumentFlagScope(const GODocumentFlagScope&) = delete;
    GODocumentFlagScope& operator=(const GODocumentFlagScope&) = delete;

private:
    bool& fFlag;
    bool fSaved;
};

}  // namespace

GODocument::GODocument() {
    ConnectReceivers();
    Register();
}

GODocument::GODocument(bool ownsOpen) : fOwnsOpen(ownsOpen) {
    Construct(fOwnsOpen ? &GODocument::OpenNew : nullptr, false);
}

GODocument::GODocument(const GPathName& path) : fDoc(path), fOwnsOpen(true) { Construct(nullptr, true); }

GODocument::GODocument(const GPathName& path, const GBuffer& options) : fDoc(path, options, 1), fOwnsOpen(true) {
    Construct(nullptr, true);
}

GODocument::GODocument(const GADoc& doc, bool ownsOpen) : fDoc(doc), fOwnsOpen(ownsOpen) {
    Construct(fOwnsOpen ? &GODocument::OpenShared : nullptr, false);
}

void GODocument::Construct(void (GODocument::*open)(bool&), bool holdsOpen) {
    fImp = GOObjectFactory::GetObjectImpFactory()->MakeDocumentImp(this).Release();
    try {
        ConnectReceivers();
        if (open) (this->*open)(holdsOpen);
        Register();
    } catch (...) {
        // No destructor runs for a document that was never made: what was
        // taken so far goes back here.
        if (holdsOpen) CloseOwnOpen();
        delete fImp;
        fImp = nullptr;
        throw;
    }
}

void GODocument::OpenNew(bool& holdsOpen) {
    try {
        fDoc.Open();
    } catch (...) {
        // A new document that failed after it was made is held open all the same.
        holdsOpen = fDoc.IsValid();
        throw;
    }
    holdsOpen = true;
    EnsureCatalog();
    if (const GFileType* pdf = GFileType::FindByKind(1)) SetFileType(*pdf);
}

void GODocument::OpenShared(bool& holdsOpen) {
    fDoc.Open();
    holdsOpen = true;
}

void GODocument::CloseOwnOpen() {
    if (!fDoc.IsValid()) return;
    try {
        fDoc.Close();
    } catch (...) {
        // Nothing may leave a destructor.
    }
}

void GODocument::ConnectReceivers() {
    GReceiver<GADocWillSaveMessage>::Connect(704);
    for (int32_t id : {705, 720, 721, 700, 702, 701, 703, 707}) GReceiver<GADoc>::Connect(id);
    GReceiver<GADocDidSaveMessage>::Connect(706);
    for (int32_t id : {737, 738}) GReceiver<GPair<GADoc, int32_t>>::Connect(id);
    for (int32_t id : {712, 714, 713, 715}) GReceiver<GADocInsertPagesMessage>::Connect(id);
    for (int32_t id : {719, 716}) GReceiver<GADocDeletePagesMessage>::Connect(id);
    GReceiver<GADocDidChangePagesMessage>::Connect(722);
    for (int32_t id : {717, 718}) GReceiver<GADocReplacePagesMessage>::Connect(id);
}

GODocument::~GODocument() {
    try {
        RaiseSignal(kWillChange);
    } catch (...) {
        // Nothing may leave a destructor.
    }
    delete fSaveTarget;
    fSaveTarget = nullptr;
    DetachXMPObserver();
    const bool last = Unregister();
    try {
        Reset(last);
    } catch (...) {
        // Nothing may leave a destructor.
    }
    DeleteCatalogWrappers();
    ForgetCatalogXMP();
    fPages.RemoveAll();
    if (fOwnsOpen) CloseOwnOpen();
    delete fImp;
}

void GODocument::Register() {
    if (!fDoc.IsValid()) return;
    GDict<GADoc, int32_t>& users = GODocumentUsers();
    if (int32_t* count = users.Lookup(fDoc))
        ++*count;
    else
        users.Set(fDoc, 1);
}

bool GODocument::Unregister() {
    if (!fDoc.IsValid()) return false;
    GDict<GADoc, int32_t>& users = GODocumentUsers();
    int32_t* count = users.Lookup(fDoc);
    if (!count || *count < 2) {
        users.Remove(fDoc);
        return true;
    }
    --*count;
    return false;
}

const GOTypeSet& GODocument::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOObject::ClassTypeSet()});
    return set;
}

const GOTypeSet& GODocument::GetTypeSet() const { return ClassTypeSet(); }

GOObject* GODocument::Clone(GOCloneStrategy&) const { return nullptr; }

void GODocument::Accept(GOVisitor& visitor) {
    GOContextScope scope(this);
    GuardedVisit(visitor, [&] { visitor.VisitDocument(this); });
}

void GODocument::CheckPermission(int32_t mask) const {
    if ((GetGrantedPermissions() & mask) == mask) return;
    throw GOSimpleException((mask & kAnnotatePermission) ? kGODocumentNoAnnotate : kGODocumentNoModify);
}

int32_t GODocument::GetGrantedPermissions() const {
    if (!fDoc.IsValid()) return -1;
    // Full access comes from the security handler: the flags' 0x100 bit
    // only says whether metadata is encrypted.
    bool full;
    if (GADocNativeImp* native = dynamic_cast<GADocNativeImp*>(fDoc.GetDocImp()))
        full = native->HasFullAccess();
    else
        full = !fDoc.IsEncrypted();
    return full ? -1 : fDoc.GetPermissionCode();
}

const GPathName& GODocument::GetPathName() const { return fDoc.PathName(); }

void GODocument::CopyPathName(GPathName& out) const { out = fDoc.PathName(); }

void GODocument::SetFileType(const GFileType& type) { fDoc.SetFileType(type); }

int32_t GODocument::SetUndoMark() { return static_cast<int32_t>(fDoc.GetUndoManager().AddCheckpoint()); }

void GODocument::UndoToMark(int32_t mark) { fDoc.GetUndoManager().Undo(static_cast<uint32_t>(mark)); }

void GODocument::RedoToMark(int32_t mark) { fDoc.GetUndoManager().Redo(static_cast<uint32_t>(mark)); }

bool GODocument::HasUndoMark(int32_t mark) const {
    const GAUndoManager& history = fDoc.GetUndoManager();
    for (int32_t i = 0; i < history.GetCheckpointCount(); ++i)
        if (history.GetCheckpointId(i) == static_cast<uint32_t>(mark)) return true;
    return false;
}

void GODocument::GetDocumentID(GBuffer& first, GBuffer& second) const { fDoc.GetID(first, second); }

void GODocument::GetVersion(int32_t& major, int32_t& minor) const { fDoc.GetVersion(major, minor); }

void GODocument::SetVersion(int32_t major, int32_t minor) { fDoc.SetVersion(major, minor); }

bool GODocument::IsModified() const { return fDoc.IsModified(); }

bool GODocument::IsLinearized() const { return fDoc.IsLinearized(); }

void GODocument::ApplyPassword(const GBuffer& password) { fDoc.GetDocImp()->OpenSecurity(password); }

void GODocument::ReadPageCount() {
    try {
        GADict catalog;
        fDoc.GetCatalog(catalog);
        GADict pages;
        catalog.GetDict(pages, GName("Pages"));
        fPageCount = GODocumentCount(pages);
    } catch (GAException&) {
        // The count stays unread.
    }
}

void GODocument::ReadPageCountAfresh() {
    fPageCount = -1;
    ReadPageCount();
}

int32_t GODocument::GetPageCount() {
    if (fPageCount == -1) ReadPageCount();
    return fPageCount;
}

GSharedObject<GOPage> GODocument::GetPage(int32_t index) {
    if (GSharedObject<GOPage>* cached = fPages.Lookup(index)) return *cached;
    const int32_t documentIndex = fPageIndexMap ? fPageIndexMap->ToDocumentIndex(index) : index;
    try {
        PurgePages();
        GSharedObject<GOPage> page;
        if (documentIndex < 0)
            page = new GOPage(this, GRectBase<double>(0, 0, 1000, 1000));
        else
            page = LoadPage(documentIndex);
        if (!page) {
            CorrectPageCount(documentIndex);
            throw GOSimpleException(kGODocumentNoPage);
        }
        page->SetIndex(index);
        fPages.Set(index, page);
        return page;
    } catch (GAException&) {
        CorrectPageCount(documentIndex);
        throw GOSimpleException(kGODocumentNoPage);
    }
}

bool GODocument::FirstMissingPropertiesReport(const GADict& page, int32_t index, const GBuffer& name) {
    const int64_t key = page.IsValid() && page.IsIndirect()
                            ? (int64_t{page.GetObjectNumber()} << 16) | page.GetGeneration()
                            : -1 - int64_t{index};
    return fReportedMissingProperties.emplace(key, GBufferToStdString(name)).second;
}

void GODocument::CorrectPageCount(int32_t documentIndex) {
    // A position inside the count that holds no page means the tree's counts
    // lie (a one-page file may claim billions): the count becomes the pages
    // the tree really holds, so a walk up to the count ends. Trees whose
    // counts agree never pay for this walk.
    if (documentIndex < 0 || documentIndex >= fPageCount) return;
    const int64_t leaves = GODocumentPageLeaves(fDoc, false);
    if (leaves >= 0 && leaves < fPageCount) fPageCount = static_cast<int32_t>(leaves);
}

GOPage* GODocument::LoadPage(int32_t d) {
    const int32_t n = GetPageCount();
    if (n <= 0 || d < 0) return nullptr;
    GADict node;
    GAArray kids;
    bool entered = false;
    int32_t i = 0;
    int32_t before = 0;
    int32_t end = n;  // the end of the range of the node whose kids are walked
    if (fCursor.valid && d >= fCursor.before && d < fCursor.end) {
        // Going on from the page found last, as a walk in page order does,
        // costs one step per page instead of a walk from the root.
        kids = fCursor.kids;
        entered = true;
        i = fCursor.next;
        before = fCursor.before;
        end = fCursor.end;
        kids.GetDict(node, i);
    } else {
        GADict catalog;
        fDoc.GetCatalog(catalog);
        catalog.GetDict(node, GName("Pages"));
    }
    fCursor.valid = false;
    // Every node is visited at most once: a node met again means the tree
    // loops, which no page can be found in.
    GDict<GAObjectImp*, bool> seen;
    for (;;) {
        if (seen.Contains(node.GetObjectImp())) throw GAExWrongObjectType();
        seen.Set(node.GetObjectImp(), true);
        ++i;
        if (GODocumentTypeIs(node, "Pages") || (!GODocumentHasType(node) && node.Has(GName("Kids")))) {
            const int32_t c = GODocumentCount(node);
            if (d < before + c) {
                node.GetArray(kids, GName("Kids"));
                entered = true;
                end = before + c;
                i = 0;
            } else {
                before += c;
            }
        } else {
            if (!GODocumentTypeIs(node, "Page")) throw GAExWrongObjectType();
            if (d == before) {
                GOPage* page = new GOPage(this, node, d);
                if (entered) {
                    fCursor.kids = kids;
                    fCursor.next = i;
                    fCursor.before = d + 1;
                    fCursor.end = end;
                    fCursor.valid = true;
                }
                return page;
            }
            before += 1;
        }
        if (!entered || before >= n) return nullptr;
        kids.GetDict(node, i);
    }
}

int32_t GODocument::IndexOfPageDictionary(const GADict& page) const {
    int32_t sum = 0;
    GADict node = page;
    GDict<GAObjectImp*, bool> seen;
    seen.Set(node.GetObjectImp(), true);
    for (;;) {
        GAObject parentObject;
        node.Get(parentObject, GName("Parent"));
        if (parentObject.GetType() != kGADict) return sum;
        const GADict parent(parentObject);
        if (seen.Contains(parent.GetObjectImp())) throw GAExWrongObjectType();
        seen.Set(parent.GetObjectImp(), true);
        GAArray kids;
        parent.GetArray(kids, GName("Kids"));
        const int32_t count = kids.GetCount();
        for (int32_t i = 0; i < count; ++i) {
            GAObject kid;
            kids.Get(kid, i);
            if (kid.IsSameObject(node)) break;
            if (kid.GetType() == kGADict && GADict(kid).Has(GName("Count")))
                sum += GODocumentCount(GADict(kid));
            else
                sum += 1;
        }
        node = parent;
    }
}

void GODocument::PurgePages() {
    GTable<int32_t> drop;
    for (int32_t e = fPages.FirstEntry(); e >= 0; e = fPages.NextEntry(e))
        if (fPages.ValueAt(e)->GetRefCount() == 1) drop.Append(fPages.KeyAt(e));
    for (int32_t k = 0; k < drop.Count(); ++k) {
        GSharedObject<GOPage> page = *fPages.Lookup(drop[k]);
        page->NotifyChanged();
        fPages.Remove(drop[k]);
    }
}

void GODocument::RekeyPages(GOPageIndexMapBase* map, bool toDocument) {
    PageTable moved;
    for (int32_t e = fPages.FirstEntry(); e >= 0; e = fPages.NextEntry(e)) {
        const int32_t key = fPages.KeyAt(e);
        int32_t next;
        if (key < 0) {
            next = ~key;
        } else {
            next = toDocument ? map->ToDocumentIndex(key) : map->FromDocumentIndex(key);
            if (next < 0) next = ~key;
        }
        const GSharedObject<GOPage>& page = fPages.ValueAt(e);
        page->SetIndex(next);
        moved.Set(next, page);
    }
    fPages.Swap(moved);
}

void GODocument::SetPageIndexMap(GOPageIndexMapBase* map) {
    if (fPageIndexMap) RekeyPages(fPageIndexMap, true);
    fPageIndexMap = map;
    if (fPageIndexMap) RekeyPages(fPageIndexMap, false);
}

void GODocument::PushInheritedAttributes() {
    if (!fDoc.IsValid()) return;
    GADict catalog;
    fDoc.GetCatalog(catalog);
    GAObject root;
    catalog.Get(root, GName("Pages"));
    if (root.GetType() != kGADict) return;
    GDict<GAObjectImp*, bool> seen;
    seen.Set(root.GetObjectImp(), true);
    GODocumentPushInto(GADict(root), seen, 0);
}

void GODocument::PushInheritedAttributesOnce() {
    if (fInheritedPushed) return;
    PushInheritedAttributes();
    fInheritedPushed = true;
}

void GODocument::ForgetPageCursor() {
    fCursor.valid = false;
    fCursor.kids = GAArray();
}

void GODocument::DeleteOutputIntentWrappers() {
    for (int32_t i = fOutputIntents.FirstEntry(); i >= 0; i = fOutputIntents.NextEntry(i))
        delete fOutputIntents.ValueAt(i);
    fOutputIntents.RemoveAll();
}

void GODocument::DeleteCatalogWrappers() {
    fDPartTree = nullptr;
    DeleteOutputIntentWrappers();
    delete fOCProperties;
    fOCProperties = nullptr;
}

void GODocument::Reset(bool lastUser) {
    fDPartTree = nullptr;
    ForgetCatalogXMP();
    DeleteOutputIntentWrappers();
    if (fOCProperties) {
        // Deleted whatever the probe or the removal throws.
        std::unique_ptr<GOOCProperties> properties;
        if (GetOCProperties()) {
            properties.reset(fOCProperties);
            fOCProperties = nullptr;
            if (properties->IsEmptied()) {
                GADict catalog;
                fDoc.GetCatalog(catalog);
                catalog.Remove(GName("OCProperties"));
            }
        }
    }
    ForgetPageCursor();
    fInheritedPushed = false;
    PurgePages();
    fPageCount = -1;
    if (lastUser && fDoc.IsValid())
        if (GOObjectFactory* factory = GOObjectFactory::GetInstance()) factory->ForgetDocument(fDoc);
}

GODocument* GODocument::GetScratchDocument() { return gGOScratchDocument; }

void GODocument::SetScratchDocument(GODocument* document) {
    GODocument* previous = gGOScratchDocument;
    gGOScratchDocument = document;
    if (previous != document) delete previous;
}

// Signals and messages.

void GODocument::RaiseSignal(int32_t id) { GSignal<GODocument*>::Get(id)->Send(this); }

void GODocument::RaisePageSignal(int32_t id, int32_t index) {
    GSignal<PageMessage>::Get(id)->Send(PageMessage(this, index));
}

bool GODocument::IsMine(const GADoc& doc) const {
    return fDoc.IsValid() && doc.GetObjectImp() == fDoc.GetObjectImp();
}

void GODocument::Receive(int32_t id, const GADoc& message) {
    if (!IsMine(message)) return;
    switch (id) {
        case 700:
        case 702:
        case 720:
            RaiseSignal(kWillChange);
            Reset(true);
            break;
        case 721:
            // A move of the document's own re-keys the page table itself.
            if (fOwnChanges > 0) break;
            Reset(true);
            RaiseSignal(kDidChange);
            break;
        case 701:
        case 703:
            Reset(true);
            RaiseSignal(kDidChange);
            break;
        case 705:
            Reset(true);
            break;
        case 707:
            DetachXMPObserver();
            RaiseSignal(kWillChange);
            Reset(true);
            break;
        default:
            break;
    }
}

void GODocument::Receive(int32_t, const GADocWillSaveMessage& message) {
    if (IsMine(message.GetDoc())) RaiseSignal(kWillChange);
}

void GODocument::Receive(int32_t, const GADocDidSaveMessage& message) {
    if (!IsMine(message.GetDoc())) return;
    Reset(true);
    RaiseSignal(kDidChange);
}

void GODocument::Receive(int32_t, const GPair<GADoc, int32_t>& message) {
    if (!IsMine(message.first) || fOwnChanges > 0) return;
    RaisePageSignal(kWillDropPage, message.second);
    PurgePages();
    RaisePageSignal(kDidDropPage, message.second);
}

void GODocument::Receive(int32_t id, const GADocInsertPagesMessage& message) {
    if (!IsMine(message.GetDoc()) || fOwnChanges > 0) return;
    // An insertion of the document's own re-keys the page table itself.
    if (id == 712 || id == 714) {
        RaiseSignal(kWillChange);
        if (!fInsertingPages) Reset(true);
    } else {
        if (!fInsertingPages) Reset(true);
        RaiseSignal(kDidChange);
    }
}

void GODocument::Receive(int32_t id, const GADocDeletePagesMessage& message) {
    if (!IsMine(message.GetDoc()) || fOwnChanges > 0) return;
    if (id == 719) {
        RaiseSignal(kWillChange);
        Reset(true);
    } else {
        Reset(true);
        RaiseSignal(kDidChange);
    }
}

void GODocument::Receive(int32_t, const GADocDidChangePagesMessage& message) {
    if (!IsMine(message.GetDoc())) return;
    const int32_t kind = message.GetKind();
    if (kind < 7 || kind > 10) return;
    for (int32_t index = message.GetFirstPage(); index <= message.GetLastPage(); ++index) {
        RaisePageSignal(kWillDropPage, index);
        if (index == message.GetLastPage()) break;  // no step past the largest index
    }
    PurgePages();
    for (int32_t index = message.GetFirstPage(); index <= message.GetLastPage(); ++index) {
        RaisePageSignal(kDidDropPage, index);
        if (index == message.GetLastPage()) break;
    }
}

void GODocument::Receive(int32_t id, const GADocReplacePagesMessage& message) {
    if (!IsMine(message.GetDoc()) || fOwnChanges > 0) return;
    if (id == 717) {
        RaiseSignal(kWillChange);
        Reset(true);
    } else {
        Reset(true);
        RaiseSignal(kDidChange);
    }
}

// Page insertion and removal.

int32_t GODocument::InsertionDocumentIndex(int32_t index) const {
    if (!fPageIndexMap) return index;
    const int32_t d = fPageIndexMap->ToDocumentIndex(index);
    if (d >= 0) return d;
    // A page index with no page of the tree behind it: right after the
    // nearest earlier page that has one.
    for (int32_t n = index - 1; n >= 0; --n) {
        const int32_t earlier = fPageIndexMap->ToDocumentIndex(n);
        if (earlier >= 0) return earlier + 1;
    }
    return 0;
}

template <class Rule>
void GODocument::RekeyPagesBy(Rule rule) {
    PageTable moved;
    for (int32_t e = fPages.FirstEntry(); e >= 0; e = fPages.NextEntry(e)) {
        int32_t key = fPages.KeyAt(e);
        const GSharedObject<GOPage>& page = fPages.ValueAt(e);
        if (!rule(key)) continue;
        if (key != fPages.KeyAt(e)) page->SetIndex(key);
        moved.Set(key, page);
    }
    fPages.Swap(moved);
}

void GODocument::RekeyForInsertion(int32_t index, int32_t documentIndex, int32_t inserted) {
    RekeyPagesBy([&](int32_t& k) {
        if (k >= 0) {
            if (k >= index) k += inserted;
        } else if (~k >= documentIndex) {
            k -= inserted;
        }
        return true;
    });
}

void GODocument::RemovePageQuietly(int32_t index, bool unlinkBeads) {
    const int32_t d = fPageIndexMap ? fPageIndexMap->ToDocumentIndex(index) : index;
    if (d >= 0) {
        // A fresh object over the tree's dictionary, not the cached one,
        // whose dictionary a caller may have replaced.
        GSharedObject<GOPage> page(LoadPage(d));
        if (!page) throw GAExWrongObjectType();
        if (unlinkBeads) page->UnlinkArticleBeads();
        fImp->RemovePage(page.Get());
    }
    RekeyPagesBy([&](int32_t& k) {
        if (k == index) return false;
        if (k >= 0 || d < 0) {
            if (index < k) --k;
        } else if (d < ~k) {
            ++k;
        }
        return true;
    });
}

void GODocument::InsertPageQuietly(int32_t index, const GSharedObject<GOPage>& page) {
    const int32_t d = InsertionDocumentIndex(index);
    fImp->InsertPage(d, page);
    RekeyForInsertion(index, d, 1);
    page->SetIndex(index);
    fPages.Set(index, page);
}

void GODocument::DeletePage(int32_t index) {
    CheckPermission(kAssemblePermission);
    GODocumentCountRefresh refresh(*this);
    RaisePageSignal(kWillRemovePage, index);
    try {
        RemovePageQuietly(index, true);
    } catch (GAException&) {
        throw GOSimpleException(kGODocumentNoPageChange);
    }
    // Inside the removal's own pair, which followers of single removals
    // answer already.
    SendOwnChange(kGADocDidDeletePages, GADocDeletePagesMessage(fDoc, index, index));
    RaisePageSignal(kDidRemovePage, index);
}

void GODocument::MovePage(int32_t from, int32_t to) {
    CheckPermission(kAssemblePermission);
    // The page object callers hold stays the page's object.
    const GSharedObject<GOPage> page = GetPage(from);
    if (from == to) return;
    GODocumentCountRefresh refresh(*this);
    // Out at its old index and in at its new one, as followers of single
    // removals and insertions count; its article beads stay where they are.
    RaisePageSignal(kWillRemovePage, from);
    try {
        RemovePageQuietly(from, false);
    } catch (GAException&) {
        throw GOSimpleException(kGODocumentNoPageChange);
    }
    RaisePageSignal(kDidRemovePage, from);
    RaisePageSignal(kWillInsertPage, to);
    try {
        InsertPageQuietly(to, page);
    } catch (GAException&) {
        throw GOSimpleException(kGODocumentNoPageChange);
    }
    RaisePageSignal(kDidInsertPage, to);
    SendOwnChange(kGADocDidMovePages, fDoc);
}

void GODocument::ReplacePage(int32_t index, GODocument* source, int32_t sourceIndex) {
    CheckPermission(kAssemblePermission);
    if (!source || sourceIndex < 0 || sourceIndex >= source->GetPageCount()) throw GOSimpleException(kGODocumentNoPageChange);
    GODocumentCountRefresh refresh(*this);
    const int32_t d = fPageIndexMap ? fPageIndexMap->ToDocumentIndex(index) : index;
    if (d < 0 || d >= GetPageCount()) throw GOSimpleException(kGODocumentNoPageChange);
    RaisePageSignal(kWillRemovePage, index);
    try {
        RemovePageQuietly(index, true);
    } catch (GAException&) {
        throw GOSimpleException(kGODocumentNoPageChange);
    }
    RaisePageSignal(kDidRemovePage, index);
    RaisePageSignal(kWillInsertPage, index);
    try {
        fImp->InsertPages(d, source, sourceIndex, 1);
        RekeyForInsertion(index, d, 1);
    } catch (GAException&) {
        throw GOSimpleException(kGODocumentNoInsertPages);
    }
    RaisePageSignal(kDidInsertPage, index);
    SendOwnChange(kGADocDidReplacePages, GADocReplacePagesMessage(fDoc, index, index));
}

void GODocument::InsertNewPageQuietly(int32_t index, const GRectBase<double>& mediaBox) {
    const int32_t d = InsertionDocumentIndex(index);
    fImp->InsertNewPage(d, mediaBox);
    RekeyForInsertion(index, d, 1);
}

void GODocument::InsertNewPage(int32_t index, const GRectBase<double>& mediaBox) {
    CheckPermission(kAssemblePermission);
    GODocumentCountRefresh refresh(*this);
    RaisePageSignal(kWillInsertPage, index);
    try {
        InsertNewPageQuietly(index, mediaBox);
    } catch (GAException&) {
        throw GOSimpleException(kGODocumentNoPageChange);
    }
    RaisePageSignal(kDidInsertPage, index);
    SendOwnChange(kGADocDidInsertPage, GADocInsertPagesMessage(fDoc, index - 1, fDoc, index, index));
}

void GODocument::InsertPage(int32_t index, const GSharedObject<GOPage>& page) {
    CheckPermission(kAssemblePermission);
    GODocumentCountRefresh refresh(*this);
    RaisePageSignal(kWillInsertPage, index);
    try {
        InsertPageQuietly(index, page);
    } catch (GAException&) {
        throw GOSimpleException(kGODocumentNoPageChange);
    }
    RaisePageSignal(kDidInsertPage, index);
    SendOwnChange(kGADocDidInsertPage, GADocInsertPagesMessage(fDoc, index - 1, fDoc, index, index));
}

void GODocument::InsertPages(int32_t index, GODocument* source, int32_t first, int32_t count) {
    GODocumentFlagScope inserting(fInsertingPages, true);
    CheckPermission(kAssemblePermission);
    GODocumentCountRefresh refresh(*this);
    // The copy stops at the source's last page: the pages after the
    // insertion move by what was inserted, not by what was asked for, and
    // the messages tell the pages that are inserted.
    const int64_t end = std::min<int64_t>(static_cast<int64_t>(first) + count, source->GetPageCount());
    const int32_t inserted = static_cast<int32_t>(std::max<int64_t>(0, end - std::max(first, 0)));
    GADocInsertPagesMessage message(fDoc, index - 1, source->GetGADoc(), first, first + inserted - 1);
    message.SetWords(0, 0);
    GSignal<GADocInsertPagesMessage>::Get(kWillInsertPages)->Send(message);
    try {
        const int32_t d = InsertionDocumentIndex(index);
        fImp->InsertPages(d, source, first, count);
        RekeyForInsertion(index, d, inserted);
    } catch (GAException&) {
        throw GOSimpleException(kGODocumentNoInsertPages);
    }
    GSignal<GADocInsertPagesMessage>::Get(kDidInsertPages)->Send(message);
}

namespace {

// Copies annotations from another document: its pages are replaced by the
// pages they stand for, and those with none are left out, so that no page of
// the source (and with it its whole page tree) comes along.
class GODocumentAnnotationImport : public GADeepCloneReplaceStrategy {
public:
    GODocumentAnnotationImport(const GAObjectMap& pages, const GAObjectMap& dropped)
        : GADeepCloneReplaceStrategy(pages), fDropped(dropped) {}
    int32_t Decide(const GName& key, const GAObject& value) override {
        return fDropped.Contains(value) ? kGASkipChild : GADeepCloneReplaceStrategy::Decide(key, value);
    }
    int32_t DecideElement(const GAObject& value) override {
        return fDropped.Contains(value) ? kGASkipChild : GADeepCloneReplaceStrategy::DecideElement(value);
    }

private:
    const GAObjectMap& fDropped;
};

}  // namespace

int32_t GODocument::ImportAnnotations(GODocument* source) {
    CheckPermission(kAnnotatePermission);
    if (!source || source == this || source->GetGADoc().GetObjectImp() == fDoc.GetObjectImp()) return 0;
    const int32_t count = source->GetPageCount();
    const int32_t pages = std::min(GetPageCount(), count);
    GAObjectMap mapped;
    GAObjectMap dropped;
    for (int32_t i = 0; i < count; ++i) {
        const GADict from = source->GetPage(i)->GetDict();
        if (i < pages) {
            mapped.Set(from, GetPage(i)->GetDict());
        } else {
            dropped.Set(from, from);
        }
    }
    GODocumentAnnotationImport strategy(mapped, dropped);
    int32_t imported = 0;
    try {
        for (int32_t i = 0; i < pages; ++i) {
            GAObject annots;
            source->GetPage(i)->GetDict().Get(annots, GName("Annots"));
            if (annots.GetType() != kGAArray) continue;
            const GAArray list(annots);
            const GSharedObject<GOPage> target = GetPage(i);
            for (int32_t a = 0; a < list.GetCount(); ++a) {
                GAObject element;
                list.Get(element, a);
                if (element.GetType() != kGADict) continue;
                GAObject subtype;
                GADict(element).Get(subtype, GName("Subtype"));
                if (subtype.GetType() == kGAName && GAName(subtype).Equals(GBuffer("Widget"))) continue;
                GAObject copy = element;
                copy.Clone(strategy, fDoc);
                target->AddAnnotation(GOObjectFactory::GetInstance()->CreateAnnotation(GADict(copy)), false);
                ++imported;
            }
        }
    } catch (GAException&) {
        if (imported > 0) GSignal<GADoc>::Get(kGADocAnnotsImported)->Send(fDoc);
        throw GOSimpleException(kGODocumentNoPageChange);
    }
    if (imported > 0) GSignal<GADoc>::Get(kGADocAnnotsImported)->Send(fDoc);
    return imported;
}

void GODocument::SetSaveTarget(const GOSaveTarget& target) {
    GOSaveTarget* copy = new GOSaveTarget(target);
    delete fSaveTarget;
    fSaveTarget = copy;
}

void GODocument::Save(const GADocSaveParams& params) {
    GSignal<SaveMessage>::Get(kWillSave)->Send(SaveMessage(this, &params));
    ReadPageCount();
    RaiseSignal(kWillChange);
    const bool pdfvt = IsPDFVT();
    if (pdfvt) UpdateDPartMetadata();
    if (GetXMP(false)) {
        GBuffer now;
        GASaveStampNow().ToPDFString(now);
        const GString text(now, GUTF8Encoding::Instance());
        try {
            if (pdfvt) SetXMPInfoText(GName("GTS_PDFVTModDate"), text);
            SetInfoEntry(GName("ModDate"), text);
            SetXMPInfoText(GName("MetadataDate"), text);
        } catch (const GOSimpleException& e) {
            // Without the right to change the document the dates stay; the
            // object layer still stamps "ModDate" when it writes.
            if (e.GetID() != kGODocumentNoModify && e.GetID() != kGODocumentNoAnnotate) throw;
        }
    }
    // Written with the pages the tree holds: a count that claims more
    // leaves readers with no page at all. A tree that cannot be changed is
    // saved as it is.
    GODocumentPageLeaves(fDoc, true);
    Reset(true);
    if (!fSaveTarget) {
        fDoc.Save(params);
    } else {
        // A target serves one save, also one that fails.
        std::unique_ptr<GOSaveTarget> target(fSaveTarget);
        fSaveTarget = nullptr;
        fImp->SignAndSave(params, *target);
    }
    RaiseSignal(kDidChange);
}

bool GODocument::IsFieldNamed(const GAObject& object, const GString& name) {
    if (object.GetType() != kGADict) return false;
    GAObject title;
    GADict(object).Get(title, GName("T"));
    if (title.GetType() != kGAString) return false;
    GString text;
    GAString(title).GetText(text);
    return text == name;
}
