#include "GOBookmark.h"

#include "GACloneStrategy.h"
#include "GADoc.h"
#include "GADocSignals.h"
#include "GAException.h"
#include "GANumber.h"
#include "GAString.h"
#include "GDict.h"
#include "GName.h"
#include "GOBookmarkImp.h"
#include "GOCloneStrategy.h"
#include "GOContextScope.h"
#include "GOObjectFactory.h"
#include "GOObjectIdentity.h"
#include "GOObjectImpFactory.h"
#include "GOVisitor.h"
#include "GPair.h"
#include "GSignal.h"
#include "GString.h"

namespace {

// The factory's bookmark of an object (null without a factory).
GOBookmark* GOBookmarkOf(const GAObject& object) {
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    return factory ? factory->GetBookmark(object) : nullptr;
}

// The outline changed at the bookmark: once per operation.
void GOBookmarkChanged(int32_t id, const GADict& bookmark) {
    GSignal<GPair<GADoc, GADict>>::Get(id)->Send(GPair<GADoc, GADict>(bookmark.GetDoc(), bookmark));
}

// Sends when the scope ends and something was changed, also by a return.
class GOBookmarkChangeScope {
public:
    GOBookmarkChangeScope(int32_t id, const GADict& bookmark) : fId(id), fBookmark(bookmark) {}
    ~GOBookmarkChangeScope() {
        if (!changed) return;
        try {
            GOBookmarkChanged(fId, fBookmark);
        } catch (...) {
            // A listener's failure may not leave a destructor.
        }
    }
    GOBookmarkChangeScope(const GOBookmarkChangeScope&) = delete;
    GOBookmarkChangeScope& operator=(const GOBookmarkChangeScope&) = delete;
    bool changed = false;

private:
    int32_t fId;
    GADict fBookmark;
};

}  // namespace

GOBookmark::GOBookmark(const GADict& dict) : fDict(dict) {
    fImp = GOObjectFactory::GetObjectImpFactory()->MakeBookmarkImp(this).Release();
}

GOBookmark::GOBookmark(const GADoc& doc, const GString& title) : fDict(doc, kGAIndirect) {
    fDict.Put(GName("Title"), GAString(doc, title, kGADirect));
    fImp = GOObjectFactory::GetObjectImpFactory()->MakeBookmarkImp(this).Release();
}

GOBookmark::GOBookmark(const GOBookmark& source, GOCloneStrategy& strategy) : GOObject(source), fDict(source.fDict) {
    if (GACloneStrategy* pdf = strategy.GetPDFStrategy()) fDict.Clone(*pdf, strategy.GetTargetDocument());
    fImp = GOObjectFactory::GetObjectImpFactory()->MakeBookmarkImp(this).Release();
}

GOBookmark::~GOBookmark() { delete fImp; }

const GOTypeSet& GOBookmark::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOObject::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOBookmark::GetTypeSet() const { return ClassTypeSet(); }

GOObject* GOBookmark::Clone(GOCloneStrategy& strategy) const {
    GOBookmark* copy = new GOBookmark(*this, strategy);
    if (GOObjectFactory* factory = GOObjectFactory::GetInstance()) factory->RegisterBookmark(copy);
    return copy;
}

void GOBookmark::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitObject(this); });
}

GOBookmark* GOBookmark::Link(const char* key) const {
    try {
        GAObject value;
        fDict.Get(value, GName(key));
        if (value.GetType() != kGADict) return nullptr;
        return GOBookmarkOf(value);
    } catch (GAException&) {
        return nullptr;
    }
}

GOBookmark* GOBookmark::GetParent() const { return Link("Parent"); }
GOBookmark* GOBookmark::GetFirst() const { return Link("First"); }
GOBookmark* GOBookmark::GetLast() const { return Link("Last"); }
GOBookmark* GOBookmark::GetNext() const { return Link("Next"); }
GOBookmark* GOBookmark::GetPrev() const { return Link("Prev"); }

GOBookmark* GOBookmark::GetChild(int32_t index) const {
    if (index < 0) return nullptr;
    GOBookmark* item = GetFirst();
    // A "Next" chain of a damaged file may lead back to an item already
    // passed; the index is then past the end of the chain.
    GDict<const GOBookmark*, bool> seen;
    for (int32_t i = 0; item && i < index; ++i) {
        seen.Set(item, true);
        item = item->GetNext();
        if (item && seen.Contains(item)) return nullptr;
    }
    return item;
}

int32_t GOBookmark::GetCount() const {
    GAObject value;
    fDict.Get(value, GName("Count"));
    if (value.GetType() == kGANull) return 0;
    return GANumber(value).GetLong();
}

void GOBookmark::GetAction(GAObject& out) const { fDict.Get(out, GName("A")); }

void GOBookmark::AppendChild(GOBookmark* item) {
    fImp->AppendChild(item);
    GOBookmarkChanged(kGADocBookmarkAdded, item->GetDict());
}

void GOBookmark::InsertAfter(GOBookmark* item) {
    fImp->InsertAfter(item);
    GOBookmarkChanged(kGADocBookmarkAdded, item->GetDict());
}

void GOBookmark::InsertAsFirstChild(GOBookmark* item) {
    if (GOBookmark* first = GetFirst()) {
        first->GetImp()->InsertBefore(item);
        GOBookmarkChanged(kGADocBookmarkAdded, item->GetDict());
    } else {
        AppendChild(item);
    }
}

void GOBookmark::RemoveNext() {
    fImp->RemoveNext();
    GOBookmarkChanged(kGADocBookmarkRemoved, fDict);
}

void GOBookmark::RemovePrevious() {
    fImp->RemovePrevious();
    GOBookmarkChanged(kGADocBookmarkRemoved, fDict);
}

void GOBookmark::RemoveAllChildren() {
    // Each round must unlink a child not met before; a damaged outline whose
    // links do not let the first child go would otherwise never end. Then
    // the children that could not be unlinked are cut off at the parent.
    GOBookmarkChangeScope change(kGADocBookmarkRemoved, fDict);
    GDict<const GOBookmark*, bool> removed;
    while (GOBookmark* first = GetFirst()) {
        change.changed = true;
        if (removed.Contains(first)) {
            fDict.Remove(GName("First"));
            fDict.Remove(GName("Last"));
            return;
        }
        removed.Set(first, true);
        fImp->RemoveFirstChild();
    }
}

void GOBookmark::MoveChildrenTo(GOBookmark* target) {
    GOBookmarkChangeScope change(kGADocBookmarkMoved, fDict);
    GDict<const GOBookmark*, bool> moved;
    while (GOBookmark* child = GetFirst()) {
        change.changed = true;
        // A child that was moved already, or that the removal did not
        // unlink, belongs to a damaged outline: stop rather than loop.
        if (moved.Contains(child)) return;
        moved.Set(child, true);
        fImp->RemoveFirstChild();
        GAObject parent;
        child->GetDict().Get(parent, GName("Parent"));
        if (parent.GetType() != kGANull) return;
        target->GetImp()->AppendChild(child);
    }
}

void GOBookmark::SetOpen(bool open) {
    fImp->SetOpen(open);
    GOBookmarkChanged(kGADocBookmarkChanged, fDict);
}

void GOBookmark::SetStyleFlags(int32_t flags) {
    fImp->SetFlags(flags);
    GOBookmarkChanged(kGADocBookmarkChanged, fDict);
}

void GOBookmark::SetAction(const GADict& action) {
    fDict.Remove(GName("Dest"));
    fDict.Put(GName("A"), action);
    GOBookmarkChanged(kGADocBookmarkDestChanged, fDict);
}
