/*
 * Finds, caches and renumbers the pages of a PDF document and forwards file-level calls to the
 * object layer's handle. GetPage looks in the page table first, then translates the index through
 * the page-index map, if one is installed, and has LoadPage walk the tree. LoadPage leaves a
 * cursor behind so that the next page in order is found without starting at the root; whoever
 * changes the tree must call ForgetPageCursor. Documents over one handle are counted in a shared
 * table, so that the last one to go clears the factory's caches.
 */
#include "GODocument.h"

#include "GAArray.h"
#include "GACloneUtilities.h"
#include "GADict.h"
#include "GADocNativeImp.h"
#include "GAException.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAObjectImp.h"
#include "GADocImp.h"
#include "GAUndoManager.h"
#include "GBuffer.h"
#include "GFileType.h"
#include "GName.h"
#include "GOContextScope.h"
#include "GODocumentImp.h"
#include "GOObjectFactory.h"
#include "GOObjectImpFactory.h"
#include "GOPage.h"
#include "GOPageIndexMapBase.h"
#include "GOSimpleException.h"
#include "GOVisitor.h"
#include "GPathName.h"

namespace {

// Page trees are shallow; a deeper chain of nodes is not walked further.
constexpr int32_t kGODocumentTreeDepthLimit = 256;
constexpr int32_t kGODocumentNoPage = 1119000;
constexpr int32_t kGODocumentNoModify = 1122100;
constexpr int32_t kGODocumentNoAnnotate = 1122101;

// Owned here: SetScratchDocument deletes the document it replaces.
GODocument* gGOScratchDocument = nullptr;

// How many documents of the model are built over each object-layer document.
GDict<GADoc, int32_t>& GODocumentUsers() {
    static GDict<GADoc, int32_t> users;
    return users;
}

// Each kid gets the values it lacks before the walk goes down into it, so a value set at the root
// travels level by level to the pages. The node's own entries go only after the loop over its
// kids: an exception or the depth limit leaves them in place, and no inherited value is lost.
void GODocumentPushInto(const GADict& node, GDict<GAObjectImp*, bool>& seen, int32_t depth) {
    static const char* const keys[] = {"Resources", "MediaBox", "CropBox", "Rotate"};
    try {
        GAObject type;
        node.Get(type, GName("Type"));
        // A leaf page returns here, which is what lets it keep the attributes it was just given.
        if (!GAName(type).Equals("Pages")) return;
        if (depth >= kGODocumentTreeDepthLimit) return;
        GAArray kids;
        node.GetArray(kids, GName("Kids"));
        for (int32_t i = 0; i < kids.GetCount(); ++i) {
            GADict kid;
            kids.GetDict(kid, i);
            // A kid already met is passed over, so a tree that loops back on itself still ends.
            if (seen.Contains(kid.GetObjectImp())) continue;
            seen.Set(kid.GetObjectImp(), true);
            for (const char* key : keys) {
                const GName name(key);
                if (!node.Has(name) || kid.Has(name)) continue;
                GAObject value;
                node.Get(value, name);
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
    // The type test comes first, so a missing or non-name entry gives false before a GAName is
    // made of it.
    return value.GetType() == kGAName && GAName(value).Equals(type);
}

bool GODocumentHasType(const GADict& node) {
    GAObject value;
    node.Get(value, GName("Type"));
    return value.GetType() == kGAName;
}

int32_t GODocumentCount(const GADict& node) {
    GANumber count;
    node.GetNumber(count, GName("Count"));
    return count.GetLong();
}

}  // namespace

// No Construct here, so GetImp gives null for such a document, and Register returns early when the
// handle is not valid.
GODocument::GODocument() { Register(); }

// Without `ownsOpen` nothing is opened and no catalog is made. EnsureCatalog is virtual, but
// called from a constructor it runs this class's version, not an override.
GODocument::GODocument(bool ownsOpen) : fOwnsOpen(ownsOpen) {
    Construct();
    if (fOwnsOpen) {
        fDoc.Open();
        EnsureCatalog();
        if (const GFileType* pdf = GFileType::FindByKind(1)) SetFileType(*pdf);
    }
    Register();
}

GODocument::GODocument(const GPathName& path) : fDoc(path), fOwnsOpen(true) {
    Construct();
    Register();
}

GODocument::GODocument(const GPathName& path, const GBuffer& options) : fDoc(path, options, 1), fOwnsOpen(true) {
    Construct();
    Register();
}

// The extra Open is paired with the Close in the destructor, so the caller's own open of the
// handle is left alone.
GODocument::GODocument(const GADoc& doc, bool ownsOpen) : fDoc(doc), fOwnsOpen(ownsOpen) {
    Construct();
    if (fOwnsOpen) fDoc.Open();
    Register();
}

// Release hands the raw pointer to fImp, which the destructor deletes. The implementation gets
// `this` while the document is still being built. An implementation factory must be in place by
// now.
void GODocument::Construct() {
    fImp = GOObjectFactory::GetObjectImpFactory()->MakeDocumentImp(this).Release();
}

// The order matters: Unregister tells whether this was the last user, Reset needs that answer and
// a handle that is still open, and the page table is emptied before the file closes. RemoveAll
// also drops the pages that Reset keeps because somebody else holds them.
GODocument::~GODocument() {
    const bool last = Unregister();
    try {
        Reset(last);
    } catch (...) {
        // Nothing may leave a destructor.
    }
    fPages.RemoveAll();
    if (fOwnsOpen && fDoc.IsValid()) {
        try {
            fDoc.Close();
        } catch (...) {
        }
    }
    delete fImp;
}

// Every constructor ends with this call and the destructor undoes it, so the count equals the
// number of live documents over the handle.
void GODocument::Register() {
    if (!fDoc.IsValid()) return;
    GDict<GADoc, int32_t>& users = GODocumentUsers();
    if (int32_t* count = users.Lookup(fDoc))
        ++*count;
    else
        users.Set(fDoc, 1);
}

// Returns whether this was the last document over the handle. A count of 2 drops to 1 and gives
// false; a count of 1, or no entry, removes the key and gives true. An invalid handle was never
// counted and gives false.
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
    // Declared before the visit so that the scope lasts until the visitor has returned.
    GOContextScope scope(this);
    GuardedVisit(visitor, [&] { visitor.VisitDocument(this); });
}

// A document with no valid handle passes every check, since `full` starts true. Otherwise all bits
// of the mask must be granted: mask 0x28 against granted 0x20 leaves 0x20, which is not 0x28, so
// it throws, and with 1122101 because the mask holds bit 8.
void GODocument::CheckPermission(int32_t mask) const {
    bool full = true;
    int32_t granted = -1;
    if (fDoc.IsValid()) {
        // Full access comes from the security handler: the flags' 0x100 bit
        // only says whether metadata is encrypted.
        if (GADocNativeImp* native = dynamic_cast<GADocNativeImp*>(fDoc.GetDocImp()))
            full = native->HasFullAccess();
        else
            full = !fDoc.IsEncrypted();
        granted = fDoc.GetPermissionCode();
    }
    if (full || (granted & mask) == mask) return;
    throw GOSimpleException((mask & kAnnotatePermission) ? kGODocumentNoAnnotate : kGODocumentNoModify);
}

const GPathName& GODocument::GetPathName() const { return fDoc.PathName(); }

void GODocument::CopyPathName(GPathName& out) const { out = fDoc.PathName(); }

void GODocument::SetFileType(const GFileType& type) { fDoc.SetFileType(type); }

int32_t GODocument::SetUndoMark() { return static_cast<int32_t>(fDoc.GetUndoManager().AddCheckpoint()); }

// The cast keeps the bits, so a mark of -1 reaches the undo manager as 0xFFFFFFFF.
void GODocument::UndoToMark(int32_t mark) { fDoc.GetUndoManager().Undo(static_cast<uint32_t>(mark)); }

void GODocument::RedoToMark(int32_t mark) { fDoc.GetUndoManager().Redo(static_cast<uint32_t>(mark)); }

void GODocument::GetDocumentID(GBuffer& first, GBuffer& second) const { fDoc.GetID(first, second); }

void GODocument::GetVersion(int32_t& major, int32_t& minor) const { fDoc.GetVersion(major, minor); }

void GODocument::SetVersion(int32_t major, int32_t minor) { fDoc.SetVersion(major, minor); }

bool GODocument::IsModified() const { return fDoc.IsModified(); }

bool GODocument::IsLinearized() const { return fDoc.IsLinearized(); }

void GODocument::ApplyPassword(const GBuffer& password) { fDoc.GetDocImp()->OpenSecurity(password); }

// Reads the count afresh even when one is known. The field is assigned last, so a failed read
// leaves the old value; if that is -1, the next GetPageCount tries again.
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

int32_t GODocument::GetPageCount() {
    if (fPageCount == -1) ReadPageCount();
    return fPageCount;
}

// The table is keyed by the index the caller uses, which is the mapped one while a map is
// installed. Object-layer exceptions raised on the way come out as 1119000.
GSharedObject<GOPage> GODocument::GetPage(int32_t index) {
    if (GSharedObject<GOPage>* cached = fPages.Lookup(index)) return *cached;
    try {
        // Purging before each new load keeps a long walk from piling up pages that nobody holds
        // any more.
        PurgePages();
        const int32_t documentIndex = fPageIndexMap ? fPageIndexMap->ToDocumentIndex(index) : index;
        GSharedObject<GOPage> page;
        // A negative result from the map means that the page has no place in the file's tree; it
        // gets an empty page of 1000 by 1000.
        if (documentIndex < 0)
            page = new GOPage(this, GRectBase<double>(0, 0, 1000, 1000));
        else
            page = LoadPage(documentIndex);
        if (!page) throw GOSimpleException(kGODocumentNoPage);
        // LoadPage gave the page its tree position. If the map sends 2 to 7, the page was built
        // with 7 and must now answer 2.
        page->SetIndex(index);
        fPages.Set(index, page);
        return page;
    } catch (GAException&) {
        throw GOSimpleException(kGODocumentNoPage);
    }
}

// Walks the tree by counts, skipping whole subtrees. With a root of 5 pages whose kids are a node
// of 3 and two pages, position 3 goes: enter the root, skip the node (`before` becomes 3), take
// the second kid. The cursor then holds next 2, before 4, end 5, so position 4 starts straight at
// the third kid.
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
    // Cleared before the walk, so that a walk that throws or finds nothing leaves no stale cursor.
    fCursor.valid = false;
    // Every node is visited at most once: a node met again means the tree
    // loops, which no page can be found in.
    GDict<GAObjectImp*, bool> seen;
    for (;;) {
        if (seen.Contains(node.GetObjectImp())) throw GAExWrongObjectType();
        seen.Set(node.GetObjectImp(), true);
        // From here on `i` is the position after `node` in `kids`, which is what the cursor
        // stores; entering a node sets it back to 0.
        ++i;
        // A node without a Type still counts as an inner node when it has Kids; without Kids it is
        // rejected below.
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
                // A root that is itself a page has no kids array to go on from, so no cursor is
                // kept.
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
        // Not entered means that the root's own range does not hold the page; there are no
        // siblings to go on to.
        if (!entered || before >= n) return nullptr;
        kids.GetDict(node, i);
    }
}

// Climbs by Parent and adds up the pages to the left at each level. For the second page of a node
// that follows a sibling of 3 pages, the sum is 1, then 1 + 3 = 4. A kid with a Count adds that
// count, any other kid adds 1. The climb ends at a node without a Parent dictionary, and a loop of
// parents throws.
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

// A reference count of 1 means that only the table holds the page. The keys are gathered first
// because removing entries would disturb the iteration.
void GODocument::PurgePages() {
    GTable<int32_t> drop;
    for (int32_t e = fPages.FirstEntry(); e >= 0; e = fPages.NextEntry(e))
        if (fPages.ValueAt(e)->GetRefCount() == 1) drop.Append(fPages.KeyAt(e));
    for (int32_t k = 0; k < drop.Count(); ++k) {
        // This reference keeps the page alive through NotifyChanged and its removal from the
        // table.
        GSharedObject<GOPage> page = *fPages.Lookup(drop[k]);
        page->NotifyChanged();
        fPages.Remove(drop[k]);
    }
}

// A page with no counterpart on the other side is parked under ~key, which is negative: key 3
// becomes -4, and the next re-keying turns -4 back into 3. Keys 0 and up go through the map.
void GODocument::RekeyPages(GOPageIndexMapBase* map, bool toDocument) {
    // Filled apart from fPages, since a new key may equal an old one that has not been moved yet.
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

// Goes through document keys: if the old map sends page 0 to tree position 4 and the new one shows
// position 4 as page 2, the key goes 0, 4, 2. The old map is still used here, so it must outlive
// this call.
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
    // The root counts as met, so a kid that points back to it is not walked.
    seen.Set(root.GetObjectImp(), true);
    GODocumentPushInto(GADict(root), seen, 0);
}

// Adds only what is missing; a Pages dictionary already there is kept. The new root has no kids
// and a count of 0, for which LoadPage returns null.
void GODocument::EnsureCatalog() {
    GADict catalog;
    fDoc.GetCatalog(catalog);
    if (!catalog.Has(GName("Type"))) catalog.Put(GName("Type"), GAName(fDoc, GBuffer("Catalog"), kGADirect));
    GAObject pages;
    catalog.Get(pages, GName("Pages"));
    if (pages.GetType() == kGADict) return;
    const GADict root(fDoc, kGAIndirect);
    root.Put(GName("Type"), GAName(fDoc, GBuffer("Pages"), kGADirect));
    root.Put(GName("Kids"), GAArray(fDoc, kGADirect));
    root.Put(GName("Count"), GANumber(fDoc, 0, kGADirect));
    catalog.Put(GName("Pages"), root);
}

void GODocument::ForgetPageCursor() {
    fCursor.valid = false;
    // Also lets go of the array, so the cursor keeps no hold on the file's objects.
    fCursor.kids = GAArray();
}

// Pages held elsewhere stay in the table, because PurgePages spares them. The count goes back to
// -1 and is read again when next asked for.
void GODocument::Reset(bool lastUser) {
    ForgetPageCursor();
    PurgePages();
    fPageCount = -1;
    if (lastUser && fDoc.IsValid())
        if (GOObjectFactory* factory = GOObjectFactory::GetInstance()) factory->ForgetDocument(fDoc);
}

GODocument* GODocument::GetScratchDocument() { return gGOScratchDocument; }

// The new document is installed before the old one is deleted, so code run by that destructor
// already sees the new one. Passing the installed document again does nothing; the argument must
// come from `new`.
void GODocument::SetScratchDocument(GODocument* document) {
    GODocument* previous = gGOScratchDocument;
    gGOScratchDocument = document;
    if (previous != document) delete previous;
}
