/*
 * Stores a dictionary in memory as a hash table of raw object pointers, each holding one reference
 * that the table owns. Put, Remove and Clear keep those counts right and bring the table into its
 * new state before they release an old value. Copying and cloning walk the slots under a WalkScope
 * and build the new dictionary through a GADict handle, while comparing, hashing and visiting wrap
 * this object in a handle and pass it on.
 */
#include "GADictInlineImp.h"

#include "GACloneStrategy.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAEquivalenceStrategy.h"
#include "GAObjectFactory.h"
#include "GTable.h"

namespace {

// Keeps the open-iterator count raised while the dictionary is walked.
class WalkScope {
public:
    // Raising the count here and lowering it in the destructor keeps it balanced even when copying
    // or cloning a child throws.
    explicit WalkScope(const GADictInlineImp& dict) : fDict(dict) { fDict.OpenIterator(); }
    ~WalkScope() { fDict.CloseIterator(); }
    WalkScope(const WalkScope&) = delete;
    WalkScope& operator=(const WalkScope&) = delete;

private:
    const GADictInlineImp& fDict;
};

}  // namespace

GADictInlineImp::GADictInlineImp(const GADoc& doc) : GAObjectInlineImp(doc), fEntries(7), fOpenIterators(0) {}

GADictInlineImp::~GADictInlineImp() { Clear(); }

void GADictInlineImp::Put(const GName& key, const GAObject& value) {
    GAObjectImp* imp = GAStoredValue(value);
    GAObjectImp** slot = fEntries.Lookup(key);
    if (slot) {
        // The new value is counted before the old one is released, because both may be the same
        // object and the release could otherwise destroy it.
        GAAddRef(imp);
        GAObjectImp* old = *slot;
        *slot = imp;
        GARelease(old);
        return;
    }
    fEntries.Set(key, imp);
    GAAddRef(imp);
}

void GADictInlineImp::Remove(const GName& key) {
    GAObjectImp* old = nullptr;
    if (!fEntries.Get(key, old)) return;
    // The entry goes first: releasing the value may destroy it, and the table must not still point
    // to it then.
    fEntries.Remove(key);
    GARelease(old);
}

void GADictInlineImp::Clear() {
    GTable<GAObjectImp*> values;
    values.Reserve(fEntries.Count());
    for (int32_t i = fEntries.FirstEntry(); i >= 0; i = fEntries.NextEntry(i)) values.Append(fEntries.ValueAt(i));
    // Emptied before the first release, so that code run by a dying value finds an empty
    // dictionary and no dangling pointers.
    fEntries.RemoveAll();
    for (int32_t i = 0; i < values.Count(); ++i) GARelease(values[i]);
}

void GADictInlineImp::Get(GAObject& out, const GName& key) const {
    GAObjectImp* const* slot = fEntries.Lookup(key);
    if (slot)
        out = GAObject(*slot);
    else
        out = GAObject();
}

// The mode argument is ignored: the copy and its children are always made direct. `visited` is
// handed down so that the children share one table.
GAObjectImp* GADictInlineImp::CopyTo(int32_t, const GADoc& target, GACopyTable& visited) const {
    GADict copy(target.GetObjectFactory()->CreateDict(kGADirect)->AsDict());
    WalkScope walk(*this);
    for (int32_t i = fEntries.FirstEntry(); i >= 0; i = fEntries.NextEntry(i)) {
        GAObject value;
        // CopyTo returns a reference already counted for its caller, so it is attached rather than
        // wrapped in a new handle, which would count it again.
        value.Attach(fEntries.ValueAt(i)->CopyTo(kGADirect, target, visited));
        copy.Put(fEntries.KeyAt(i), value);
    }
    GAObjectImp* result = copy.GetObjectImp();
    // `copy` drops its reference on return; this extra one keeps the result alive and passes to
    // the caller.
    result->AddRef();
    return result;
}

GAObjectImp* GADictInlineImp::Clone(GACloneStrategy& strategy, const GADoc& target) const {
    GADict clone(target.GetObjectFactory()->CreateInlineDict()->AsDict());
    WalkScope walk(*this);
    for (int32_t i = fEntries.FirstEntry(); i >= 0; i = fEntries.NextEntry(i)) {
        const GName key = fEntries.KeyAt(i);
        const GAObject value(fEntries.ValueAt(i));
        switch (strategy.Decide(key, value)) {
            case kGACloneChild: {
                GAObject copy(value);
                // Clones through a second handle, so `value` goes on referring to the original
                // child.
                copy.Clone(strategy, target);
                clone.Put(key, copy);
                break;
            }
            case kGAReplaceChild: {
                const GAObject replacement = strategy.GetReplacement(key, value);
                clone.Put(key, replacement);
                // Recorded only after the replacement is stored, with the original child as the
                // first of the pair.
                strategy.RecordClone(value, replacement);
                break;
            }
            default:
                // Shared and skipped children are left out of an in-memory clone.
                break;
        }
    }
    GAObjectImp* result = clone.GetObjectImp();
    result->AddRef();
    return result;
}

bool GADictInlineImp::IsEquivalent(const GAObject& other, GAEquivalenceStrategy& strategy) const {
    // This dictionary is passed as the first object of the pair, `other` as the second; the
    // strategy alone decides the answer.
    return strategy.CompareDict(GADict(AsDict()), other);
}

int32_t GADictInlineImp::Hash(GAHashingStrategy& strategy) const { return GADict(AsDict()).Hash(strategy); }

void GADictInlineImp::Accept(GAVisitor& visitor, GAProcessingStrategy& strategy) const {
    GADict(AsDict()).Accept(visitor, strategy);
}
