/*
 * Keeps an owned, ordered list of content objects consistent while visitors change it in the
 * middle of a walk. WalkItems steps a live iterator over the list; a change to the object that
 * walk stands on can be recorded by Defer, and Settle later has Rebuild apply the records. Until
 * then the table still lists objects that are gone, perhaps deleted, so code that reads it must
 * settle first or, like GetCount and GetCurrentIndex, correct for what waits.
 */
#include "GOContent.h"

#include <utility>

#include "GOContentEntryGuard.h"
#include "GOContentObject.h"
#include "GOContextScope.h"
#include "GOProcessingStrategy.h"
#include "GOVisitor.h"

const GOTypeSet& GOContent::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOObject::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOContent::GetTypeSet() const { return ClassTypeSet(); }

GOContent::GOContent(GOContainer* owner) : fOwner(owner), fProblemCodes(7) {}

GOContent::GOContent(const GOContent& other) : GOObject(other), fOwner(other.fOwner), fProblemCodes(7) {}

GOContent::GOContent(const GOContent& other, GOCloneStrategy& strategy)
    : GOObject(other), fOwner(nullptr), fModified(other.fModified), fLoaded(other.fLoaded), fProblemCodes(7) {
    // The loop reads the table directly, and an object waiting to be spliced out may already be
    // deleted, so cloning it would touch freed memory.
    other.Settle();
    for (int32_t i = 0; i < other.fItems.Count(); ++i) {
        GOObject* copy = other.fItems[i]->Clone(strategy);
        // A clone may come back null and is then left out, so the copy can hold fewer objects than
        // the source.
        if (copy) Append(static_cast<GOContentObject*>(copy));
    }
}

GOContent::~GOContent() {
    // Without this, objects deleted while their removal waited would be deleted a second time, and
    // objects waiting to be spliced in would leak.
    Settle();
    while (fItems.Count() > 0) fItems.DeleteAt(fItems.Count() - 1);
}

// With 5 objects in the table, one held-back removal gives 5 - 1 = 4, and unwrapping one object
// into 3 gives 5 + 2 = 7, without a rebuild.
int32_t GOContent::GetCount() const { return fItems.Count() + fSpliceShift; }

GOContentObject* GOContent::GetAt(int32_t index) const {
    Settle();
    return fItems[index];
}

int32_t GOContent::IndexOf(GOContentObject* child) const {
    Settle();
    const int32_t count = fItems.Count();
    if (count == 0) return -1;
    // Writers place object after object next to the one they placed last:
    // the search starts where the last one went and widens both ways, so a
    // run of such moves costs each a few steps, not a pass over the list.
    const int32_t start = fHint < 0 ? 0 : (fHint >= count ? count - 1 : fHint);
    const GOContentObject* const* items = fItems.Data();
    // With 10 objects and a start at 4 the order is 4, 5, 3, 6, 2 and so on; once one side is used
    // up the other goes on alone.
    for (int32_t step = 0; step <= start || start + step < count; ++step) {
        if (start + step < count && items[start + step] == child) return fHint = start + step;
        if (step > 0 && step <= start && items[start - step] == child) return fHint = start - step;
    }
    return -1;
}

// GetCount already includes the waiting splices, so the index is still the end once InsertAt has
// settled the list.
void GOContent::Append(GOContentObject* child) { InsertAt(GetCount(), child); }

int32_t GOContent::InsertRelative(GOContentObject* anchor, GOContentObject* child, bool before) {
    const int32_t index = IndexOf(anchor);
    if (index < 0) return index;
    InsertAt(before ? index : index + 1, child);
    return index;
}

bool GOContent::IsPlacedNextTo(GOContentObject* anchor, GOContentObject* child, bool before) const {
    const int32_t index = child ? IndexOf(child) : -1;
    if (index < 0) return false;
    if (anchor == nullptr) return index == 0;
    const int32_t neighbour = before ? index + 1 : index - 1;
    return neighbour >= 0 && neighbour < fItems.Count() && fItems[neighbour] == anchor;
}

void GOContent::InsertAt(int32_t index, GOContentObject* child) {
    if (!child) return;
    Settle();
    MarkModified();
    fItems.InsertAt(index, child);
    fHint = index;
    child->SetParent(this);
}

bool GOContent::CanDefer(GOContentObject* child) const {
    // A second live walk might still have to meet the object, so during nested walks changes go to
    // the table at once.
    if (fWalks != 1 || !fWalk || !child || fWalk->GetState() != ItemTable::Iterator::kValid) return false;
    const int32_t index = fWalk->Index();
    return index >= 0 && index < fItems.Count() && fItems[index] == child && fSpliced.count(child) == 0;
}

void GOContent::Defer(GOContentObject* at, std::vector<GOContentObject*> objects) {
    // The map entry and the shift come before the push and the move: the size is then the index of
    // the new record, and `objects` still has its length.
    fSpliced[at] = fSplices.size();
    fSpliceShift += static_cast<int32_t>(objects.size()) - 1;
    Splice splice;
    splice.at = at;
    splice.objects = std::move(objects);
    fSplices.push_back(std::move(splice));
}

void GOContent::Settle() const {
    if (!fSplices.empty()) const_cast<GOContent*>(this)->Rebuild();
}

void GOContent::Rebuild() {
    std::vector<Splice> splices;
    splices.swap(fSplices);
    fSpliceShift = 0;
    if (fWalks > 0) {
        // The live walks move with the table: each splice is an insertion
        // and a removal they follow.
        fSpliced.clear();
        for (const Splice& splice : splices) {
            const int32_t index = fItems.Find(splice.at);
            if (index < 0) continue;
            // With `at` at 3 and two objects, they land at 3 and 4 and push `at` to 5, the index
            // removed below.
            for (size_t k = 0; k < splice.objects.size(); ++k)
                fItems.InsertAt(index + static_cast<int32_t>(k), splice.objects[k]);
            fItems.RemoveAt(index + static_cast<int32_t>(splice.objects.size()));
        }
        return;
    }
    size_t added = 0;
    for (const Splice& splice : splices) added += splice.objects.size();
    ItemTable rebuilt;
    rebuilt.Reserve(static_cast<int32_t>(fItems.Count() + added));
    for (int32_t i = 0; i < fItems.Count(); ++i) {
        GOContentObject* item = fItems[i];
        // Only the address of a spliced object is compared: a deleted one
        // still stands in the old table.
        const auto spliced = fSpliced.find(item);
        if (spliced == fSpliced.end()) {
            rebuilt.Append(item);
            continue;
        }
        const Splice& splice = splices[spliced->second];
        fSpliced.erase(spliced);
        for (GOContentObject* object : splice.objects) rebuilt.Append(object);
    }
    fSpliced.clear();
    fItems = rebuilt;
}

std::vector<GOContentObject*> GOContent::TakeAll(GOContent& from) {
    from.Settle();
    std::vector<GOContentObject*> objects(from.fItems.Data(), from.fItems.Data() + from.fItems.Count());
    if (objects.empty()) return objects;
    from.fItems.RemoveAll();
    from.MarkModified();
    for (GOContentObject* object : objects) object->SetParent(nullptr);
    return objects;
}

GOContentObject* GOContent::Remove(GOContentObject* child) {
    if (CanDefer(child)) {
        Defer(child, {});
        MarkModified();
        child->SetParent(nullptr);
        return child;
    }
    const int32_t index = IndexOf(child);
    if (index < 0) return child;
    fItems.RemoveAt(index);
    MarkModified();
    child->SetParent(nullptr);
    return child;
}

void GOContent::Delete(GOContentObject* child) {
    if (CanDefer(child)) {
        delete Remove(child);
        return;
    }
    // Remove hands back an absent child too, so without this check an object this content does not
    // hold would be deleted.
    const int32_t index = IndexOf(child);
    if (index < 0) return;
    delete Remove(child);
}

bool GOContent::ReplaceByContents(GOContentObject* at, GOContent* from) {
    const bool deferred = CanDefer(at);
    if (!deferred && IndexOf(at) < 0) return false;
    std::vector<GOContentObject*> objects;
    // The objects leave `from` before `at` is deleted, since `at` may own `from`, whose destructor
    // would delete what it still holds.
    if (from && from != this) objects = TakeAll(*from);
    for (GOContentObject* object : objects) object->SetParent(this);
    Defer(at, std::move(objects));
    MarkModified();
    at->SetParent(nullptr);
    delete at;
    // When the change may not wait, the same record is applied at once; the rebuild compares the
    // address of `at` but does not read the deleted object.
    if (!deferred) Settle();
    return true;
}

GOContentObject* GOContent::Replace(GOContentObject* old, GOContentObject* replacement) {
    // The walked object's slot keeps its place whatever waits to be spliced.
    const int32_t index = CanDefer(old) ? fWalk->Index() : IndexOf(old);
    if (index < 0 || !replacement) return nullptr;
    fItems[index] = replacement;
    MarkModified();
    old->SetParent(nullptr);
    replacement->SetParent(this);
    return old;
}

int32_t GOContent::GetCurrentIndex() const {
    // Read without a rebuild: walks ask for it at every object.
    if (!fWalk || fWalk->GetState() != ItemTable::Iterator::kValid) return -1;
    // If a forward walk stands on table index 2 and both objects before it wait for removal, the
    // result is 2 - 2 = 0, its place after the rebuild.
    const int32_t index = fWalk->Index();
    if (index < 0 || index >= fItems.Count() || fSpliced.count(fItems[index]) > 0) return -1;
    // What waits was walked already: behind a forward walk, ahead of a
    // backward one.
    return fWalk->IsReverse() ? index : index + fSpliceShift;
}

GOContentObject* GOContent::GetCurrent() const {
    if (GetCurrentIndex() < 0) return nullptr;
    return fItems[fWalk->Index()];
}

void GOContent::AddMissingProperties(const GBuffer& name) {
    if (fMissingProperties.size() >= kMaxMissingProperties) return;
    for (const GBuffer& known : fMissingProperties)
        if (known == name) return;
    fMissingProperties.push_back(name);
}

void GOContent::MarkModified() {
    if (fTracking) fModified = true;
}

void GOContent::MoveTo(GOContentObject* child, GOContent& target, GOContentObject* anchor, bool before) {
    // Remove returns an absent child unchanged, so without this check an object held elsewhere
    // could end up in two lists.
    if (IndexOf(child) < 0) return;
    Remove(child);
    target.InsertRelative(anchor, child, before);
}

namespace {

// Keeps the content's innermost walk for GetCurrent, also when a visit throws.
class GOContentWalkScope {
public:
    GOContentWalkScope(GTable<GOContentObject*>::Iterator*& slot, GTable<GOContentObject*>::Iterator* walk,
                       int32_t& walks)
        : fSlot(slot), fPrevious(slot), fWalks(walks) {
        fSlot = walk;
        ++fWalks;
    }
    ~GOContentWalkScope() {
        fSlot = fPrevious;
        --fWalks;
    }
    GOContentWalkScope(const GOContentWalkScope&) = delete;
    GOContentWalkScope& operator=(const GOContentWalkScope&) = delete;

private:
    GTable<GOContentObject*>::Iterator*& fSlot;
    GTable<GOContentObject*>::Iterator* fPrevious;
    int32_t& fWalks;
};

}  // namespace

void GOContent::WalkItems(GOVisitor& visitor) {
    GOProcessingStrategy* strategy = visitor.GetProcessingStrategy();
    const bool backwards = strategy && strategy->VisitsBackwards();
    // A walk may start inside another walk's visit while splices wait; the new iterator must not
    // meet objects already deleted.
    Settle();
    {
        ItemTable::Iterator it(fItems, backwards);
        // Declared after the iterator, so it is destroyed first and fWalk is not left pointing at
        // a dead iterator. The block ends both before the walk count is tested for the final
        // Settle.
        GOContentWalkScope walking(fWalk, &it, fWalks);
        while (it.Next()) {
            // A walk that spent its budget inside entered content visits no more there.
            if (!GOContentEntryGuard::ChargeElement()) break;
            GOContentObject* item = it.Current();
            item->Accept(visitor);
            GOContentObject* replacement = nullptr;
            // False keeps the item; true with a null replacement asks for its removal.
            if (!strategy || !strategy->TakeContentReplacement(item, replacement)) continue;
            if (replacement) {
                GOContentObject* old = Replace(item, replacement);
                // If the visit already took the item out, Replace returns null and the unplaced
                // replacement is deleted instead of leaking.
                delete (old ? old : replacement);
            } else {
                Delete(item);
            }
        }
    }
    // What the walk took out goes in one pass.
    if (fWalks == 0) Settle();
}
