#include "GOContent.h"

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
    for (int32_t i = 0; i < other.fItems.Count(); ++i) {
        GOObject* copy = other.fItems[i]->Clone(strategy);
        if (copy) Append(static_cast<GOContentObject*>(copy));
    }
}

GOContent::~GOContent() {
    while (fItems.Count() > 0) fItems.DeleteAt(fItems.Count() - 1);
}

void GOContent::Append(GOContentObject* child) { InsertAt(fItems.Count(), child); }

int32_t GOContent::InsertRelative(GOContentObject* anchor, GOContentObject* child, bool before) {
    const int32_t index = IndexOf(anchor);
    if (index < 0) return index;
    InsertAt(before ? index : index + 1, child);
    return index;
}

void GOContent::InsertAt(int32_t index, GOContentObject* child) {
    if (!child) return;
    MarkModified();
    fItems.InsertAt(index, child);
    child->SetParent(this);
}

GOContentObject* GOContent::Remove(GOContentObject* child) {
    const int32_t index = IndexOf(child);
    if (index < 0) return child;
    fItems.RemoveAt(index);
    MarkModified();
    child->SetParent(nullptr);
    return child;
}

void GOContent::Delete(GOContentObject* child) {
    const int32_t index = IndexOf(child);
    if (index < 0) return;
    delete Remove(child);
}

GOContentObject* GOContent::Replace(GOContentObject* old, GOContentObject* replacement) {
    const int32_t index = IndexOf(old);
    if (index < 0 || !replacement) return nullptr;
    fItems[index] = replacement;
    MarkModified();
    old->SetParent(nullptr);
    replacement->SetParent(this);
    return old;
}

int32_t GOContent::GetCurrentIndex() const {
    if (!fWalk || fWalk->GetState() != ItemTable::Iterator::kValid) return -1;
    const int32_t index = fWalk->Index();
    return index >= 0 && index < fItems.Count() ? index : -1;
}

GOContentObject* GOContent::GetCurrent() const {
    const int32_t index = GetCurrentIndex();
    return index < 0 ? nullptr : fItems[index];
}

void GOContent::MarkModified() {
    if (fTracking) fModified = true;
}

void GOContent::MoveTo(GOContentObject* child, GOContent& target, GOContentObject* anchor, bool before) {
    if (IndexOf(child) < 0) return;
    Remove(child);
    target.InsertRelative(anchor, child, before);
}

namespace {

// Keeps the content's innermost walk for GetCurrent, also when a visit throws.
class GOContentWalkScope {
public:
    GOContentWalkScope(GTable<GOContentObject*>::Iterator*& slot, GTable<GOContentObject*>::Iterator* walk)
        : fSlot(slot), fPrevious(slot) {
        fSlot = walk;
    }
    ~GOContentWalkScope() { fSlot = fPrevious; }
    GOContentWalkScope(const GOContentWalkScope&) = delete;
    GOContentWalkScope& operator=(const GOContentWalkScope&) = delete;

private:
    GTable<GOContentObject*>::Iterator*& fSlot;
    GTable<GOContentObject*>::Iterator* fPrevious;
};

}  // namespace

void GOContent::WalkItems(GOVisitor& visitor) {
    GOProcessingStrategy* strategy = visitor.GetProcessingStrategy();
    const bool backwards = strategy && strategy->VisitsBackwards();
    ItemTable::Iterator it(fItems, backwards);
    GOContentWalkScope walking(fWalk, &it);
    while (it.Next()) {
        GOContentObject* item = it.Current();
        item->Accept(visitor);
        GOContentObject* replacement = nullptr;
        if (!strategy || !strategy->TakeContentReplacement(item, replacement)) continue;
        if (replacement) {
            GOContentObject* old = Replace(item, replacement);
            delete (old ? old : replacement);
        } else {
            Delete(item);
        }
    }
}
