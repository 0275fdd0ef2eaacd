// The catalog-level properties of a document: the catalog's minimum
// structure, page mode, reading direction, page labels, destinations, and
// the wrappers of output intents, optional content, document parts and
// bookmarks.
#include "GODocument.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "GAArray.h"
#include "GADict.h"
#include "GADocSignals.h"
#include "GAException.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAObjectImp.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GName.h"
#include "GOBookmark.h"
#include "GODPartNode.h"
#include "GODPartNodeIterator.h"
#include "GODPartTree.h"
#include "GODocumentImp.h"
#include "GOOCProperties.h"
#include "GOOutputIntent.h"
#include "GONumberTree.h"
#include "GOPage.h"
#include "GOPageIndexMapBase.h"
#include "GOPageLabel.h"

namespace {

// Name trees are shallow; a deeper descent is taken for a loop.
constexpr int32_t kGODocCatalogNameTreeDepth = 256;
// Indexed directly by the mode number that SetPageMode accepts, so the order is part of the
// contract: 0 is UseNone and 3 is FullScreen. Adding an entry means widening the range check there
// as well.
const char* const kGODocCatalogPageModes[] = {"UseNone", "UseOutlines", "UseThumbs", "FullScreen"};

GADict GODocCatalogOf(const GADoc& doc) {
    GADict catalog;
    doc.GetCatalog(catalog);
    return catalog;
}

// The bytes of a name or string; empty for anything else.
GBuffer GODocCatalogKeyBytes(const GAObject& object) {
    // Names and strings both reduce to plain bytes, so a destination given as a name can match a
    // string key in a name tree. The empty result for other types still takes part in comparisons
    // and equals an empty key.
    GBuffer bytes;
    if (object.GetType() == kGAName)
        GAName(object).GetString(bytes);
    else if (object.GetType() == kGAString)
        GAString(object).GetBytes(bytes);
    return bytes;
}

// Byte order, a string before every longer one it begins.
int GODocCatalogCompare(const GBuffer& a, const GBuffer& b) {
    const int32_t common = std::min(a.Length(), b.Length());
    // With no bytes in common memcmp is not called at all, so an empty buffer's data pointer is
    // never handed to it; the lengths alone decide. "ab" against "abc" ties on two bytes and gives
    // -1.
    if (common > 0) {
        const int c = std::memcmp(a.Data(), b.Data(), static_cast<size_t>(common));
        if (c != 0) return c;
    }
    return a.Length() < b.Length() ? -1 : a.Length() > b.Length() ? 1 : 0;
}

// The range of a page index over the ascending keys: its start key and its
// last page; false when the index lies in no range.
bool GODocCatalogRange(const GTable<int32_t>& keys, int32_t index, int32_t& start, int32_t& end) {
    // Relies on ascending keys, because the scan stops at the first key above the index. With keys
    // 0, 4, 10, index 6 gives start 4 and end 9, while index 12 gives start 10 and the open end
    // 2147483647. An index below the first key, or an empty table, gives false and leaves both
    // outputs untouched.
    int32_t found = -1;
    for (int32_t i = 0; i < keys.Count() && keys[i] <= index; ++i) found = i;
    if (found < 0) return false;
    start = keys[found];
    end = found + 1 < keys.Count() ? keys[found + 1] - 1 : 2147483647;
    return true;
}

// Every key of the number tree, ascending.
void GODocCatalogSortedKeys(const GADict& root, GTable<int32_t>& keys) {
    GONumberTree::CollectKeys(root, keys);
    // Taking the address of keys[0] needs at least one element, and a table of one key is already
    // in order.
    if (keys.Count() > 1) std::sort(&keys[0], &keys[0] + keys.Count());
}

}  // namespace

// Fills in only what is absent and leaves existing entries as they are, so running it again on a
// complete catalog adds nothing.
void GODocument::EnsureCatalog() {
    CheckPermission(kModifyPermission);
    // The destructor rereads the page count on every way out, including an exception halfway
    // through the edits, so the document's count doesn't stay behind a partly repaired page tree.
    // It is set up after the permission check, so a refusal thrown there skips the reread.
    struct Refresh {
        GODocument& document;
        ~Refresh() { document.ReadPageCountAfresh(); }
    } refresh{*this};
    const GADict catalog = GODocCatalogOf(fDoc);
    if (!catalog.Has(GName("Type"))) catalog.Put(GName("Type"), GAName(fDoc, GBuffer("Catalog"), kGADirect));
    if (!catalog.Has(GName("Pages"))) catalog.Put(GName("Pages"), GADict(fDoc, kGAIndirect));
    // Read back from the catalog so that an existing page root and one just created go through the
    // same steps below.
    GADict pages;
    catalog.GetDict(pages, GName("Pages"));
    if (!pages.Has(GName("Type"))) pages.Put(GName("Type"), GAName(fDoc, GBuffer("Pages"), kGADirect));
    if (!pages.Has(GName("Kids"))) pages.Put(GName("Kids"), GAArray(fDoc, kGADirect));
    // Kids has to be in place before this step, since the count is taken from its length: a new
    // empty array gives 0, an existing one with three entries gives 3.
    if (!pages.Has(GName("Count"))) {
        GAArray kids;
        pages.GetArray(kids, GName("Kids"));
        pages.Put(GName("Count"), GANumber(fDoc, kids.GetCount(), kGADirect));
    }
}

void GODocument::SetPageMode(int32_t mode) {
    CheckPermission(kModifyPermission);
    // A mode outside the table is ignored silently and the previous page mode stays. The
    // permission check comes first, so it applies to such modes too.
    if (mode < 0 || mode > 3) return;
    GODocCatalogOf(fDoc).Put(GName("PageMode"), GAName(fDoc, GBuffer(kGODocCatalogPageModes[mode]), kGADirect));
}

// Returns 2 only for the name R2L and 1 for everything else, including missing preferences or a
// direction that is not a name. PageDirection is consulted only when Direction holds no name.
int32_t GODocument::GetReadingDirection() const {
    GAObject preferences;
    GODocCatalogOf(fDoc).Get(preferences, GName("ViewerPreferences"));
    if (preferences.GetType() != kGADict) return 1;
    const GADict dict(preferences);
    GAObject direction;
    dict.Get(direction, GName("Direction"));
    if (direction.GetType() != kGAName) dict.Get(direction, GName("PageDirection"));
    return direction.GetType() == kGAName && GAName(direction).Equals("R2L") ? 2 : 1;
}

bool GODocument::SetReadingDirection(int32_t direction) {
    const GADict catalog = GODocCatalogOf(fDoc);
    GAObject preferences;
    catalog.Get(preferences, GName("ViewerPreferences"));
    if (preferences.GetType() == kGADict) {
        // The comparison uses the effective direction, so asking for 1 when no direction is stored
        // counts as no change and writes nothing.
        if (GetReadingDirection() == direction) return false;
        const GADict dict(preferences);
        // Both keys are cleared before one is written, so a leftover PageDirection can't disagree
        // with the new Direction.
        dict.Remove(GName("Direction"));
        dict.Remove(GName("PageDirection"));
        dict.Put(GName("Direction"), GAName(fDoc, GBuffer(direction == 1 ? "L2R" : "R2L"), kGADirect));
        return true;
    }
    // Without a preferences dictionary one is always created and true is returned, even for
    // direction 1. In that case it stays empty, because left to right is what GetReadingDirection
    // reports by default.
    const GADict dict(fDoc, kGAIndirect);
    if (direction == 2) dict.Put(GName("Direction"), GAName(fDoc, GBuffer("R2L"), kGADirect));
    catalog.Put(GName("ViewerPreferences"), dict);
    return true;
}

bool GODocument::HasPageLabels() const {
    GAObject labels;
    GODocCatalogOf(fDoc).Get(labels, GName("PageLabels"));
    return labels.GetType() == kGADict;
}

// Creates the tree when the catalog has none, so a call may modify the document. The first range
// starts at key 0, which puts every index from 0 up inside some range, as SetPageLabel needs.
GADict GODocument::GetPageLabelsTree() {
    const GADict catalog = GODocCatalogOf(fDoc);
    if (!HasPageLabels()) {
        const GADict root(fDoc, kGAIndirect);
        GONumberTree tree(root, false);
        tree.Put(0, GOPageLabel(GOPageLabel::kDecimal, GString(), 1).MakeDict(fDoc));
        catalog.Put(GName("PageLabels"), root);
        // Sent once the root is in the catalog, so a listener that looks the tree up there finds
        // it.
        GSignal<GPair<GADoc, GAObject>>::Get(kGADocNumTreeAdded)->Send(GPair<GADoc, GAObject>(fDoc, root));
    }
    GADict root;
    catalog.GetDict(root, GName("PageLabels"));
    return root;
}

// Leaves the output as the caller passed it when there is no tree or no range covers the index.
// Otherwise the label comes from the range's start key plus an offset: for a range starting at 4,
// page 6 is read with offset 2.
void GODocument::GetPageLabel(int32_t index, GOPageLabel& out) const {
    if (!HasPageLabels()) return;
    GADict root;
    GODocCatalogOf(fDoc).GetDict(root, GName("PageLabels"));
    GTable<int32_t> keys;
    GODocCatalogSortedKeys(root, keys);
    int32_t start = 0;
    int32_t end = 0;
    if (!GODocCatalogRange(keys, index, start, end)) return;
    GAObject value;
    if (!GONumberTree::Lookup(root, start, value)) return;
    out.ReadFrom(GADict(value), index - start);
}

// Changes one page only, although the tree stores ranges. The range around the page is split where
// needed, then boundaries that the new label has made redundant are removed.
void GODocument::SetPageLabel(int32_t index, const GOPageLabel& label) {
    GONumberTree tree(GetPageLabelsTree(), false);
    GOPageLabel current;
    GetPageLabel(index, current);
    if (label == current) return;
    GTable<int32_t> keys;
    GODocCatalogSortedKeys(tree.GetRoot(), keys);
    int32_t start = 0;
    int32_t end = 0;
    if (!GODocCatalogRange(keys, index, start, end)) return;
    // Settled from the keys as they were before the edit. When the page ends its range, the next
    // page already has a key of its own and needs no split; with keys 0 and 4, page 3 is such a
    // page.
    const bool last = index == end;
    tree.Put(index, label.MakeDict(fDoc));
    if (!last) {
        // The pages after it keep their labels.
        GOPageLabel following = current;
        // If page 3 of a range starting at 0 has number 4, changing it stores the new label at key
        // 3 and the old style at key 4 with number 5. The unsigned addition keeps the largest
        // number from overflowing a signed integer.
        following.SetNumber(static_cast<int32_t>(static_cast<uint32_t>(current.GetNumber()) + 1u));
        tree.Put(index + 1, following.MakeDict(fDoc));
    }
    // The next range is merged into this one when it merely carries the new label on. The bound
    // keeps index + 1 from overflowing, since the open last range also ends at 2147483647.
    if (last && index < 2147483647) {
        GOPageLabel next;
        GetPageLabel(index + 1, next);
        if (label.Continues(next)) tree.Remove(index + 1);
    }
    // Only a page that already began a range can join the one before it. Inside a range the old
    // label followed from the previous page, and the new one differs from it.
    if (index > 0 && index == start) {
        GOPageLabel previous;
        GetPageLabel(index - 1, previous);
        if (previous.Continues(label)) tree.Remove(index);
    }
    GSignal<GADoc>::Get(kGADocPageLabelsChanged)->Send(fDoc);
}

// Without create, a missing tree yields a default GADict and nothing is changed; permission is
// checked only when something has to be added. With create, a value of another type under the key
// is replaced.
GADict GODocument::GetNameTree(const GName& key, bool create) {
    const GADict catalog = GODocCatalogOf(fDoc);
    GAObject names;
    catalog.Get(names, GName("Names"));
    GAObject tree;
    if (names.GetType() == kGADict) GADict(names).Get(tree, key);
    if (tree.GetType() == kGADict) return GADict(tree);
    if (!create) return GADict();
    CheckPermission(kModifyPermission);
    if (names.GetType() != kGADict) {
        names = GADict(fDoc, kGADirect);
        catalog.Put(GName("Names"), names);
    }
    const GADict root(fDoc, kGAIndirect);
    // The empty Names array makes the new root a leaf, so LookupNameTree searches it at once
    // instead of looking for Kids.
    root.Put(GName("Names"), GAArray(fDoc, kGADirect));
    GADict(names).Put(key, root);
    GSignal<GPair<GADoc, GAObject>>::Get(kGADocNameTreeAdded)->Send(GPair<GADoc, GAObject>(fDoc, root));
    return root;
}

void GODocument::AddThread(const GADict& thread) {
    CheckPermission(kModifyPermission);
    const GADict catalog = GODocCatalogOf(fDoc);
    GAObject threads;
    catalog.Get(threads, GName("Threads"));
    // Anything other than an array under Threads is replaced by a new one before the thread is
    // appended.
    if (threads.GetType() != kGAArray) {
        threads = GAArray(fDoc, kGAIndirect);
        catalog.Put(GName("Threads"), threads);
    }
    GAArray(threads).Append(thread);
    GSignal<GADoc>::Get(kGADocThreadAdded)->Send(fDoc);
}

// Descends from the start node to the first node with a Names array, then scans its pairs in
// order. Returns an empty object when no kid can hold the key or the leaf lacks it.
GAObject GODocument::LookupNameTree(const GADict& start, const GBuffer& key) {
    GADict node = start;
    GDict<GAObjectImp*, bool> seen;
    for (int32_t depth = 0; !node.Has(GName("Names")); ++depth) {
        // A tree that loops or goes on without end holds no value.
        if (depth >= kGODocCatalogNameTreeDepth || seen.Contains(node.GetObjectImp())) return GAObject();
        seen.Set(node.GetObjectImp(), true);
        GAArray kids;
        node.GetArray(kids, GName("Kids"));
        bool found = false;
        for (int32_t i = 0; i < kids.GetCount() && !found; ++i) {
            GADict kid;
            kids.GetDict(kid, i);
            if (seen.Contains(kid.GetObjectImp())) continue;
            GAArray limits;
            kid.GetArray(limits, GName("Limits"));
            GAObject upper;
            limits.Get(upper, 1);
            // Takes the first kid whose upper limit is not below the key, which relies on kids
            // being in ascending order. With upper limits "f", "m" and "z", the key "h" leads to
            // the second. The lower limit is not checked; a key that falls in a gap just fails to
            // match in the leaf.
            if (GODocCatalogCompare(GODocCatalogKeyBytes(upper), key) >= 0) {
                node = kid;
                found = true;
            }
        }
        if (!found) return GAObject();
    }
    GAArray names;
    node.GetArray(names, GName("Names"));
    // Keys sit at even positions with their values right after. The condition requires both
    // halves, so an unpaired key at the end is skipped.
    for (int32_t i = 0; 2 * i + 1 < names.GetCount(); ++i) {
        GAObject name;
        names.Get(name, 2 * i);
        if (GODocCatalogCompare(GODocCatalogKeyBytes(name), key) != 0) continue;
        GAObject value;
        names.Get(value, 2 * i + 1);
        return value;
    }
    return GAObject();
}

GSharedObject<GOPage> GODocument::GetPageOfDestination(const GAObject& destination) {
    GAObject value;
    if (destination.GetType() == kGAArray) {
        value = destination;
    } else {
        const GADict catalog = GODocCatalogOf(fDoc);
        int32_t major = 0;
        int32_t minor = 0;
        fDoc.GetVersion(major, minor);
        // From version 1.2 on, named destinations are looked up in the name tree under Names; for
        // 1.1 and older they come from the Dests dictionary in the catalog itself.
        if (major > 1 || (major == 1 && minor > 1)) {
            GADict names;
            catalog.GetDict(names, GName("Names"));
            GAObject dests;
            names.Get(dests, GName("Dests"));
            if (dests.GetType() == kGADict) value = LookupNameTree(GADict(dests), GODocCatalogKeyBytes(destination));
        } else {
            GAObject dests;
            catalog.Get(dests, GName("Dests"));
            if (dests.GetType() == kGADict) {
                const GBuffer name = GODocCatalogKeyBytes(destination);
                GADict(dests).Get(value, GName(name));
            }
        }
    }
    if (!value.IsValid() || value.GetType() == kGANull) return GSharedObject<GOPage>();
    // A named destination may be a dictionary that wraps the actual destination array in its D
    // entry.
    if (value.GetType() == kGADict) {
        GAObject d;
        GADict(value).Get(d, GName("D"));
        value = d;
    }
    const GAArray array(value);
    GAObject target;
    array.Get(target, 0);
    // The first element must be the page's dictionary. A destination that gives a page number
    // instead yields an empty result.
    if (target.GetType() != kGADict) return GSharedObject<GOPage>();
    const GADict pageDict(target);
    const int32_t documentIndex = IndexOfPageDictionary(pageDict);
    int32_t key = documentIndex;
    // With an index map, pages are keyed by mapped index. A page the map leaves out gets the
    // complement of its document index, so index 4 becomes -5 and stays clear of the mapped keys,
    // which are not negative.
    if (fPageIndexMap) {
        key = fPageIndexMap->FromDocumentIndex(documentIndex);
        if (key < 0) key = ~documentIndex;
    }
    GSharedObject<GOPage> page(new GOPage(this, pageDict, key));
    fPages.Set(key, page);
    return page;
}

// Optional content.

GOOCProperties* GODocument::GetOCProperties() { return GetOCProperties(false); }

// Pointers from earlier calls may not outlive this one, because a wrapper found stale is deleted
// and rebuilt from the catalog. Without create the result is null when the catalog has no such
// dictionary.
GOOCProperties* GODocument::GetOCProperties(bool create) {
    if (fOCProperties) {
        // An undo or a reload can leave the wrapper over objects that are
        // gone; the cheapest read tells.
        try {
            fOCProperties->GetGroupCount();
        } catch (GAExLowLevel&) {
            delete fOCProperties;
            fOCProperties = nullptr;
        }
    }
    if (!fOCProperties) {
        GAObject properties;
        GODocCatalogOf(fDoc).Get(properties, GName("OCProperties"));
        if (properties.GetType() == kGADict)
            fOCProperties = new GOOCProperties(this, GADict(properties));
        else if (create)
            fOCProperties = new GOOCProperties(this);
    }
    return fOCProperties;
}

// Output intents.

int32_t GODocument::GetOutputIntentCount() const {
    GAObject intents;
    GODocCatalogOf(fDoc).Get(intents, GName("OutputIntents"));
    return intents.GetType() == kGAArray ? GAArray(intents).GetCount() : 0;
}

// The document keeps ownership of the wrapper: it stays in fOutputIntents, and RemoveOutputIntent
// deletes it from there. Objects that are not dictionaries, and failures while wrapping, give null
// and are not cached.
GOOutputIntent* GODocument::GetOutputIntent(const GAObject& object) {
    if (GOOutputIntent* const* cached = fOutputIntents.Lookup(object)) return *cached;
    try {
        if (object.GetType() != kGADict) return nullptr;
        std::unique_ptr<GOOutputIntent> intent(new GOOutputIntent(GADict(object)));
        // The unique_ptr holds the wrapper until it is in the cache, so an exception from Set
        // frees it; ownership is released only afterwards.
        fOutputIntents.Set(object, intent.get());
        return intent.release();
    } catch (GAException&) {
        return nullptr;
    }
}

void GODocument::GetOutputIntents(GTable<GOOutputIntent*>& out) {
    GAObject intents;
    GODocCatalogOf(fDoc).Get(intents, GName("OutputIntents"));
    if (intents.GetType() != kGAArray) return;
    const GAArray array(intents);
    for (int32_t i = 0; i < array.GetCount(); ++i) {
        GAObject element;
        array.Get(element, i);
        // Null is appended for an element that can't be wrapped, so the entries added here line up
        // with the array's indices. The table is not cleared first.
        out.Append(GetOutputIntent(element));
    }
}

GOOutputIntent* GODocument::AddOutputIntent() {
    const GADict catalog = GODocCatalogOf(fDoc);
    const GADict dict(fDoc, kGAIndirect);
    dict.Put(GName("Type"), GAName(fDoc, GBuffer("OutputIntent"), kGADirect));
    GAObject intents;
    catalog.Get(intents, GName("OutputIntents"));
    if (intents.GetType() != kGAArray) {
        intents = GAArray(fDoc, kGAIndirect);
        catalog.Put(GName("OutputIntents"), intents);
    }
    GAArray(intents).Append(dict);
    // Going through GetOutputIntent puts the new wrapper in the cache, so later lookups of this
    // dictionary return the same pointer.
    return GetOutputIntent(dict);
}

void GODocument::RemoveOutputIntent(int32_t index) {
    GAObject intents;
    GODocCatalogOf(fDoc).Get(intents, GName("OutputIntents"));
    if (index < 0 || intents.GetType() != kGAArray) return;
    const GAArray array(intents);
    if (array.GetCount() <= index) return;
    GAObject element;
    array.Get(element, index);
    GOOutputIntent* cached = nullptr;
    // The cache entry goes before its wrapper is deleted, so the table never holds a dead pointer.
    // An entry that was never wrapped has nothing to delete. Callers must drop any pointer they
    // hold to this intent.
    if (fOutputIntents.Get(element, cached)) {
        fOutputIntents.Remove(element);
        delete cached;
    }
    array.RemoveAt(index);
    RaiseSignal(kOutputIntentsChanged);
}

bool GODocument::RemoveAllOutputIntents() {
    // Wrappers go even when the catalog has no OutputIntents entry; the return value and the
    // signal reflect only whether the entry was there.
    DeleteOutputIntentWrappers();
    const GADict catalog = GODocCatalogOf(fDoc);
    if (!catalog.Has(GName("OutputIntents"))) return false;
    catalog.Remove(GName("OutputIntents"));
    RaiseSignal(kOutputIntentsChanged);
    return true;
}

// Document parts.

GSharedObject<GODPartTree> GODocument::GetDPartTree() {
    // Built on first use and kept from then on, so the catalog is asked only while no tree exists.
    // Without a DPartRoot the result is empty and the next call tries again.
    if (!fDPartTree.Get() && GODocCatalogOf(fDoc).Has(GName("DPartRoot")))
        fDPartTree = GSharedObject<GODPartTree>(new GODPartTree(this));
    return fDPartTree;
}

void GODocument::UpdateDPartMetadata() {
    const GSharedObject<GODPartTree> tree = GetDPartTree();
    if (!tree.Get()) return;
    // Walks the nodes from the root until the iterator equals the default-constructed one, passing
    // over nodes marked to be skipped.
    for (GODPartNodeIterator it(tree->GetRoot().Get()), end; it != end; ++it)
        if (!(*it)->GetSkip()) (*it)->MakeAllMetadataSuspect();
}

// Bookmarks.

GOBookmark* GODocument::GetOutlines(bool create) { return fImp ? fImp->GetOutlines(create) : nullptr; }

void GODocument::RemoveOutlines() {
    GOBookmark* root = GetOutlines(false);
    if (!root) return;
    // The children are removed through the root while the catalog still refers to the outlines;
    // the entry itself goes last.
    root->RemoveAllChildren();
    GODocCatalogOf(fDoc).Remove(GName("Outlines"));
}

int32_t GODocument::GetBinding() const {
    // Unlike GetReadingDirection, this can be called without a valid document and then reports 1.
    if (!fDoc.IsValid()) return 1;
    GADict catalog;
    fDoc.GetCatalog(catalog);
    GAObject preferences;
    catalog.Get(preferences, GName("ViewerPreferences"));
    if (preferences.GetType() != kGADict) return 1;
    GAObject direction;
    GADict(preferences).Get(direction, GName("Direction"));
    if (direction.GetType() != kGAName) GADict(preferences).Get(direction, GName("PageDirection"));
    if (direction.GetType() != kGAName) return 1;
    GBuffer text;
    GAName(direction).GetString(text);
    return text == GBuffer("R2L") ? 2 : 1;
}

bool GODocument::SetBinding(int32_t binding) {
    GADict catalog;
    fDoc.GetCatalog(catalog);
    GAObject preferences;
    catalog.Get(preferences, GName("ViewerPreferences"));
    if (preferences.GetType() != kGADict) {
        // The new dictionary is stored directly in the catalog, whereas SetReadingDirection
        // creates an indirect object. True is returned even for binding 1, which leaves the
        // dictionary empty.
        const GADict made(fDoc, kGADirect);
        if (binding == 2) made.Put(GName("Direction"), GAName(fDoc, GBuffer("R2L"), kGADirect));
        catalog.Put(GName("ViewerPreferences"), made);
        return true;
    }
    if (GetBinding() == binding) return false;
    const GADict dict(preferences);
    dict.Remove(GName("Direction"));
    dict.Remove(GName("PageDirection"));
    // Any binding other than 2 is written as L2R, while SetReadingDirection writes R2L for
    // anything other than 1. The two agree only for the values 1 and 2.
    dict.Put(GName("Direction"), GAName(fDoc, GBuffer(binding == 2 ? "R2L" : "L2R"), kGADirect));
    return true;
}
