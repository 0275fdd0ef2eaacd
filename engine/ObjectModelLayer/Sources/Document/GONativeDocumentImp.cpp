/*
 * Edits a document's page tree and runs the signing save. Insertion and removal recurse from the
 * catalog's Pages root through Kids and correct the Count of the nodes on their path on the way
 * back up; insertion also splits overfull nodes there. Pages from another document are first
 * inserted blank and then filled with cloned entries, with one clone strategy shared by the whole
 * run. The signing save prepares a signature value, saves while a patcher on the stack waits for
 * the saved message, and sends the success or failure signal afterwards.
 */
#include "GONativeDocumentImp.h"

#include <memory>

#include "GAArray.h"
#include "GADeepCloneStrategy.h"
#include "GAProcessingStrategy.h"
#include "GAVisitor.h"
#include "GADoc.h"
#include "GAException.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAObjectImp.h"
#include "GDict.h"
#include "GBuffer.h"
#include "GName.h"
#include "GODocument.h"
#include "GADocSaveParams.h"
#include "GException.h"
#include "GOColorStrings.h"
#include "GOInteractiveFormField.h"
#include "GOInteractiveFormManager.h"
#include "GONativeDigitalSignatureSupportImp.h"
#include "GOObjectFactory.h"
#include "GOSaveTarget.h"
#include "GOSignatureField.h"
#include "GPair.h"
#include "LoadPKCS12File.h"
#include "GOPage.h"
#include "GOPageLabel.h"
#include "GTable.h"

namespace {

// Deeper page trees are taken for loops: no real tree comes near it, and
// the walks recurse once per level.
constexpr int32_t kGONDIDepthLimit = 256;

// Only a Type of Pages marks an inner node. Any other kid, one without a Type included, counts as
// a single page in the walks below.
bool GONDIIsPages(const GAObject& object) {
    if (object.GetType() != kGADict) return false;
    GAObject type;
    GADict(object).Get(type, GName("Type"));
    return type.GetType() == kGAName && GAName(type).Equals("Pages");
}

int32_t GONDICount(const GADict& node) {
    GANumber count;
    node.GetNumber(count, GName("Count"));
    return count.GetLong();
}

void GONDISetCount(const GADict& node, int32_t count) {
    node.Put(GName("Count"), GANumber(node.GetDoc(), count, kGADirect));
}

GADict GONDIRoot(const GADoc& doc) {
    GADict catalog;
    doc.GetCatalog(catalog);
    GADict root;
    catalog.GetDict(root, GName("Pages"));
    return root;
}

// The root's own "Count", not the document's cached one: a call that
// inserts many pages changes it under the cache. -1 when it cannot be read.
int32_t GONDIRootCount(const GADict& root) {
    // An unreadable Count is told apart from 0 here, because InsertPage replaces the Kids of a
    // root whose count is 0 and must not do that to a tree it merely failed to read.
    try {
        return GONDICount(root);
    } catch (GAException&) {
        return -1;
    }
}

// The value of an inheritable key on the page or its nearest ancestor that
// has it; the null object when none has. A Parent chain that loops ends.
GAObject GONDIInherited(const GADict& page, const GName& key) {
    GADict node = page;
    GDict<GAObjectImp*, bool> seen;
    for (int32_t depth = 0; depth < kGONDIDepthLimit; ++depth) {
        GAObject value;
        node.Get(value, key);
        // A null value counts as absent, so the search goes on to the parent. The page itself is
        // looked at first and therefore wins over its ancestors.
        if (value.GetType() != kGANull) return value;
        seen.Set(node.GetObjectImp(), true);
        GAObject parent;
        node.Get(parent, GName("Parent"));
        // The chain ends at a missing Parent or at a node already visited; the depth limit also
        // ends a very long chain without a loop.
        if (parent.GetType() != kGADict || seen.Contains(parent.GetObjectImp())) break;
        node = GADict(parent);
    }
    return GAObject();
}

// Lists the keys of a dictionary without entering its values.
class GONDIKeyLister : public GAProcessingStrategy {
public:
    bool WantsEntry(const GName& key, const GAObject&) override {
        keys.Append(key);
        return false;
    }
    bool WantsElement(const GAObject&) override { return false; }
    GTable<GName> keys;
};

}  // namespace

GONativeDocumentImp::~GONativeDocumentImp() = default;

// Without `create`, whatever Outlines holds, the null object included, goes to the factory as it
// is. With it, anything but a dictionary is replaced by a new indirect one, put into the catalog
// before the bookmark is made from it.
GOBookmark* GONativeDocumentImp::GetOutlines(bool create) {
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    if (!factory) return nullptr;
    const GADoc& doc = fDocument->GetGADoc();
    GADict catalog;
    doc.GetCatalog(catalog);
    GAObject outlines;
    catalog.Get(outlines, GName("Outlines"));
    if (create && outlines.GetType() != kGADict) {
        const GADict root(doc, kGAIndirect);
        catalog.Put(GName("Outlines"), root);
        outlines = root;
    }
    return factory->GetBookmark(outlines);
}

// Searches depth first and stops at the first match, so a page listed twice loses one entry per
// call. Each node on the path to the page lowers its Count by one as the recursion returns; nodes
// searched in vain stay unchanged.
bool GONativeDocumentImp::RemoveFromNode(const GADict& page, const GADict& node, int32_t depth) {
    if (depth >= kGONDIDepthLimit) throw GAExWrongObjectType();
    GAArray kids;
    node.GetArray(kids, GName("Kids"));
    bool found = false;
    for (int32_t i = 0; i < kids.GetCount() && !found; ++i) {
        GAObject kid;
        kids.Get(kid, i);
        if (kid.IsSameObject(page)) {
            kids.RemoveAt(i);
            found = true;
        } else if (GONDIIsPages(kid) && !kid.IsSameObject(node)) {
            const GADict child(kid);
            if (RemoveFromNode(page, child, depth + 1)) {
                found = true;
                // The recursive call has already lowered the child's Count, so 0 means it has just
                // lost its last page. With a root of 3 pages and a child of 1, the child falls to
                // 0 and leaves Kids, then the root falls to 2. The removal cannot upset the loop,
                // which ends once `found` is set.
                if (GONDICount(child) == 0) kids.RemoveAt(i);
            }
        }
    }
    if (found) GONDISetCount(node, GONDICount(node) - 1);
    return found;
}

// Moves the tail of an overfull node into a new sibling that carries only Type, Kids, Count and,
// from the caller, Parent. Inheritable attributes of the old node are not copied, so they must
// have been pushed down into the pages before a split.
GADict GONativeDocumentImp::SplitIfFull(const GADict& node) {
    GAArray kids;
    node.GetArray(kids, GName("Kids"));
    const int32_t a = kids.GetCount();
    if (a <= kMaxKids) return GADict();
    const GADoc doc = node.GetDoc();
    const GADict sibling(doc, kGAIndirect);
    sibling.Put(GName("Type"), GAName(doc, GBuffer("Pages"), kGADirect));
    const GAArray moved(doc, kGADirect);
    // The array goes into the sibling while still empty and is filled afterwards; this relies on
    // the handle and the entry being the same array.
    sibling.Put(GName("Kids"), moved);
    int32_t sum = 0;
    for (int32_t k = 0; k < kSplitKids; ++k) {
        GAObject kid;
        // The index stays fixed because each removal shifts the next kid into its place. With 11
        // kids, index 6 is taken five times: the former kids 6 to 10 move in their order and 6
        // kids remain.
        kids.Get(kid, a - kSplitKids);
        kids.RemoveAt(a - kSplitKids);
        moved.Append(kid);
        const GADict kidDict(kid);
        kidDict.Put(GName("Parent"), sibling);
        // The sibling's Count is in pages, not kids: a page adds 1 and an inner node its own
        // Count. The same sum leaves the old node, so the total for their common parent is
        // unchanged.
        sum += GONDIIsPages(kid) ? GONDICount(kidDict) : 1;
    }
    GONDISetCount(sibling, sum);
    GONDISetCount(node, GONDICount(node) - sum);
    return sibling;
}

// Walks the kids with `before` as the number of pages to the left of the current one. For index 12
// and two child nodes of 5 and 10 pages, the first is passed (12 > 5, `before` becomes 5) and the
// second is entered (12 <= 15), where the page goes in ahead of its eighth page. An index beyond
// the last page appends to the node.
void GONativeDocumentImp::InsertIntoNode(const GADict& node, int32_t before, const GADict& page, int32_t index,
                                         int32_t depth) {
    // Stops a cycle of several nodes, which the direct self-reference test below does not see.
    if (depth >= kGONDIDepthLimit) throw GAExWrongObjectType();
    GAArray kids;
    node.GetArray(kids, GName("Kids"));
    bool inserted = false;
    for (int32_t i = 0; i < kids.GetCount() && !inserted; ++i) {
        GAObject kid;
        kids.Get(kid, i);
        if (GONDIIsPages(kid)) {
            const GADict child(kid);
            if (child.IsSameObject(node)) throw GAExWrongObjectType();
            const int32_t count = GONDICount(child);
            // The comparison includes equality, so an index on the border between two nodes goes
            // to the end of the left one. Inside it no kid matches and the page is appended after
            // the loop.
            if (index <= before + count) {
                InsertIntoNode(child, before, page, index, depth + 1);
                // The split comes after the recursion, when the child's Count already includes the
                // new page. The extra kid may make this node overfull in turn; its own caller then
                // splits it, and InsertPage does so for the root.
                const GADict sibling = SplitIfFull(child);
                if (sibling.IsValid()) {
                    kids.Insert(i + 1, sibling);
                    sibling.Put(GName("Parent"), node);
                }
                inserted = true;
            } else {
                before += count;
            }
        } else if (index == before) {
            kids.Insert(i, page);
            page.Put(GName("Parent"), node);
            inserted = true;
        } else {
            before += 1;
        }
    }
    if (!inserted) {
        kids.Append(page);
        page.Put(GName("Parent"), node);
    }
    GONDISetCount(node, GONDICount(node) + 1);
}

// A page that is not in the tree changes nothing and is not reported. The root stays even when its
// last page goes, with a Count of 0, which InsertPage handles.
void GONativeDocumentImp::RemovePage(GOPage* page) {
    fDocument->ForgetPageCursor();
    RemoveFromNode(page->GetDict(), GONDIRoot(fDocument->GetGADoc()));
}

// Inherited attributes go down into the pages before the tree is changed, since splitting can move
// pages away from the ancestor that held them. The page cursor and the cached pages are dropped
// first because the insertion shifts page positions.
void GONativeDocumentImp::InsertPage(int32_t index, const GSharedObject<GOPage>& page) {
    fDocument->ForgetPageCursor();
    fDocument->PurgePages();
    const GADoc& doc = fDocument->GetGADoc();
    GADict root = GONDIRoot(doc);
    int32_t oldCount = GONDIRootCount(root);
    // An empty tree gets a fresh Kids array, so the first page hangs directly under the root and
    // no emptied nodes are left in between.
    if (oldCount == 0) {
        root.Put(GName("Kids"), GAArray(doc, kGADirect));
        GONDISetCount(root, 0);
    }
    // Once per document: nothing is left to push after the first pass.
    fDocument->PushInheritedAttributesOnce();
    if (oldCount < 0) oldCount = GONDIRootCount(root);
    InsertIntoNode(root, 0, page->GetDict(), index);
    const GADict sibling = SplitIfFull(root);
    // The old root and its sibling become the two kids of a new root, which adds one level. The
    // catalog is switched over last, when the new root is complete; its Count is the old count
    // plus the inserted page.
    if (sibling.IsValid()) {
        const GADict newRoot(doc, kGAIndirect);
        newRoot.Put(GName("Type"), GAName(doc, GBuffer("Pages"), kGADirect));
        const GAArray kids(doc, kGADirect);
        kids.Append(root);
        kids.Append(sibling);
        newRoot.Put(GName("Kids"), kids);
        GONDISetCount(newRoot, oldCount + 1);
        root.Put(GName("Parent"), newRoot);
        sibling.Put(GName("Parent"), newRoot);
        GADict catalog;
        doc.GetCatalog(catalog);
        catalog.Put(GName("Pages"), newRoot);
    }
}

void GONativeDocumentImp::InsertNewPage(int32_t index, const GRectBase<double>& mediaBox) {
    const GSharedObject<GOPage> page(new GOPage(fDocument, mediaBox));
    InsertPage(index, page);
}

void GONativeDocumentImp::InsertPages(int32_t index, GODocument* source, int32_t first, int32_t count) {
    // One strategy for all the pages: what several pages share is copied once.
    GADeepCloneStrategy strategy;
    const bool labels = source->HasPageLabels();
    const int32_t n = source->GetPageCount();
    const GADoc& target = fDocument->GetGADoc();
    int32_t at = index;
    // A negative `first` shortens the range instead of shifting it: first -2 with count 5 takes
    // pages 0, 1 and 2. The 64-bit sum cannot overflow.
    for (int64_t b = first < 0 ? 0 : first; b < static_cast<int64_t>(first) + count && b < n; ++b, ++at) {
        const GSharedObject<GOPage> sourcePage = source->GetPage(static_cast<int32_t>(b));
        GRectBase<double> mediaBox;
        const GAObject boxObject = GONDIInherited(sourcePage->GetDict(), GName("MediaBox"));
        if (boxObject.GetType() == kGAArray) {
            const GAArray box(boxObject);
            double values[4] = {0, 0, 0, 0};
            // A box with fewer than four numbers is filled up with zeros. This value only starts
            // the page off: the source's own or inherited MediaBox is cloned over it below.
            for (int32_t i = 0; i < 4 && i < box.GetCount(); ++i) {
                GANumber value;
                box.GetNumber(value, i);
                values[i] = value.GetValue();
            }
            mediaBox = GRectBase<double>(values[0], values[1], values[2], values[3]);
        }
        // The page object made here is the target: asking the document for
        // the index could answer a cached page that has not moved yet.
        const GSharedObject<GOPage> targetPage(new GOPage(fDocument, mediaBox));
        InsertPage(at, targetPage);
        if (labels) {
            GOPageLabel label;
            source->GetPageLabel(static_cast<int32_t>(b), label);
            fDocument->SetPageLabel(at, label);
        }
        const GADict& from = sourcePage->GetDict();
        const GADict& to = targetPage->GetDict();
        // Pairs the two pages before any value is cloned, so that references back to the source
        // page, for example from its annotations, can lead to the page already made.
        strategy.RecordClone(from, to);
        GONDIKeyLister lister;
        GAVisitor visitor;
        from.Accept(visitor, lister);
        for (int32_t k = 0; k < lister.keys.Count(); ++k) {
            const GName& key = lister.keys[k];
            // Cloning Parent would drag in the source's page tree and overwrite the link that
            // InsertPage has just set.
            if (key == GName("Parent")) continue;
            GAObject value;
            from.Get(value, key);
            value.Clone(strategy, target);
            to.Put(key, value);
        }
        // What the page inherits from its tree stays with it: the target
        // tree's nodes do not hold it.
        for (const char* inherited : {"Resources", "MediaBox", "CropBox", "Rotate"}) {
            const GName key(inherited);
            if (from.Has(key)) continue;
            GAObject value = GONDIInherited(from, key);
            if (value.GetType() == kGANull) continue;
            value.Clone(strategy, target);
            to.Put(key, value);
        }
    }
}

// Always leaves a saved file or lets the exception of the last save out to the caller. Failures
// before or during signing are reported to the target, and signal 746 follows only if a value had
// been prepared.
void GONativeDocumentImp::SignAndSave(const GADocSaveParams& params, const GOSaveTarget& target) {
    GADoc& doc = fDocument->GetGADoc();
    GOInteractiveFormManager* manager = GOObjectFactory::GetInstance()->GetInteractiveFormManager(doc);
    const GString& name = target.GetFieldName();
    // The last signature field of that full name, as the patcher finds it.
    auto findField = [&]() -> GSharedObject<GOInteractiveFormField> {
        std::unique_ptr<GTable<GOInteractiveFormManager::FieldRef>> fields(
            manager->GetFields(GOSignatureField::GetFieldTypeName(), 1));
        for (int32_t i = fields->Count() - 1; i >= 0; --i)
            if ((*fields)[i]->GetFullName() == name) return (*fields)[i];
        return GSharedObject<GOInteractiveFormField>();
    };
    bool prepared = false;
    bool saved = false;
    bool signedSave = false;
    try {
        GSharedObject<GOInteractiveFormField> field = findField();
        if (!field) {
            GString text = GOGetColorString(1130600);
            text.Substitute(name);
            target.Report(text);
        } else {
            GPathName keyFile;
            GBuffer password;
            target.GetKeyFile(keyFile, password);
            // The key is loaded before the field is touched. A wrong password or unreadable file
            // thus ends in the catch with `prepared` still false, and the document is saved
            // unsigned.
            const GPair<GX509Certificate, GPrivateKey> identity = LoadPKCS12File(keyFile, password);
            GONativeDigitalSignatureSupportImp::PrepareSignatureValue(static_cast<GOSignatureField*>(field.Get()),
                                                                      identity.first);
            prepared = true;
            // Adds the AppendOnly bit of the PDF standard and keeps the bits already set. It has
            // to be in place before the save to be part of the signed bytes.
            GOInteractiveFormManager::SetSigFlags(doc, GOInteractiveFormManager::GetSigFlags(doc) | 2);
            // The patcher must exist before the save to receive its message. It keeps pointers to
            // the name, certificate and key, so these have to outlive it.
            GONativeDigitalSignatureSupportImp::DigSigPatcher patcher(&doc, &name, &identity.first,
                                                                      &identity.second);
            doc.Save(params);
            // Set before the patcher's result is read: a signature that failed after a completed
            // save must not lead to a second one.
            saved = true;
            signedSave = patcher.Signed();
            if (!signedSave) {
                target.Report(patcher.GetError().IsEmpty()
                                  ? GString("the signature or its byte range could not be written into the saved file")
                                  : patcher.GetError());
            }
        }
    } catch (GException& e) {
        target.Report(e.GetFullMessageText());
    }
    // The signals are sent outside the try block, so an exception from a receiver reaches the
    // caller and is not reported as a signing failure.
    if (signedSave) {
        if (GSharedObject<GOInteractiveFormField> field = findField()) {
            const GADict dict = field->GetDictionary();
            GAObject value;
            dict.Get(value, GName("V"));
            GONativeDigitalSignatureSupportImp::Send(GONativeDigitalSignatureSupportImp::kSignedSignal, doc, dict,
                                                     value.GetType() == kGADict ? GADict(value) : GADict());
        }
        return;
    }
    if (prepared) {
        if (GSharedObject<GOInteractiveFormField> field = findField())
            GONativeDigitalSignatureSupportImp::Send(GONativeDigitalSignatureSupportImp::kSigningFailedSignal, doc,
                                                     field->GetDictionary());
    }
    // Saved already (with placeholders that were not filled) or not yet:
    // the file must exist in full either way.
    if (!saved) doc.Save(params);
}
