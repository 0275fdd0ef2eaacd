/*
 * Keeps the elements as raw pointers in a table where each slot holds one reference. Put, Insert
 * and PadTo take that reference; RemoveAt, Clear and the destructor give it back. CopyTo and Clone
 * fill a new array through a handle and return it with one reference for the caller. Equivalence,
 * hashing and visiting wrap this object in a GAArray and continue there.
 */
#include "GAArrayInlineImp.h"

#include "GAArray.h"
#include "GACloneStrategy.h"
#include "GADoc.h"
#include "GAEquivalenceStrategy.h"
#include "GAObjectFactory.h"

GAArrayInlineImp::GAArrayInlineImp(const GADoc& doc) : GAObjectInlineImp(doc) {}

GAArrayInlineImp::~GAArrayInlineImp() { Clear(); }

void GAArrayInlineImp::PadTo(int32_t count) {
    while (fElements.Count() < count) {
        // The padded slots may share one null object, so every slot counts its own reference.
        GAObjectImp* null = GetNullObject();
        fElements.Append(null);
        GAAddRef(null);
    }
}

void GAArrayInlineImp::Put(int32_t index, const GAObject& value) {
    if (index < 0) return;
    // Padding includes the index itself, so the slot exists and the code below only has to replace
    // it. Put at 4 in an array of 2 first adds nulls at 2, 3 and 4.
    PadTo(index + 1);
    GAObjectImp* imp = GAStoredValue(value);
    // The new value is counted before the old one is released; otherwise putting an object back
    // into its own slot could destroy it.
    GAAddRef(imp);
    GAObjectImp* old = fElements[index];
    fElements[index] = imp;
    GARelease(old);
}

void GAArrayInlineImp::Insert(int32_t index, const GAObject& value) {
    if (index < 0) return;
    // Padding stops at the index itself: the value then lands at the end,
    // which is what Append relies on.
    PadTo(index);
    GAObjectImp* imp = GAStoredValue(value);
    fElements.InsertAt(index, imp);
    GAAddRef(imp);
}

void GAArrayInlineImp::Append(const GAObject& value) { Insert(fElements.Count(), value); }

void GAArrayInlineImp::Remove(const GAObject& object) {
    const int32_t index = fElements.Find(object.GetObjectImp());
    if (index >= 0) RemoveAt(index);
}

void GAArrayInlineImp::RemoveAt(int32_t index) {
    if (index < 0 || index >= fElements.Count()) return;
    GAObjectImp* old = fElements[index];
    fElements.RemoveAt(index);
    // Released last, when the table no longer holds the pointer.
    GARelease(old);
}

void GAArrayInlineImp::Clear() {
    for (int32_t i = fElements.Count() - 1; i >= 0; --i) GARelease(fElements[i]);
    fElements.RemoveAll();
}

void GAArrayInlineImp::Get(GAObject& out, int32_t index) const {
    if (index < 0 || index >= fElements.Count())
        out = GAObject();
    else
        out = GAObject(fElements[index]);
}

GAObjectImp* GAArrayInlineImp::CopyTo(int32_t, const GADoc& target, GACopyTable& visited) const {
    GAArray copy(target.GetObjectFactory()->CreateArray(kGADirect)->AsArray());
    for (int32_t i = 0; i < fElements.Count(); ++i) {
        GAObject element;
        // Attach takes over the reference that CopyTo returned, while Append adds the one for the
        // new slot.
        element.Attach(fElements[i]->CopyTo(kGADirect, target, visited));
        copy.Append(element);
    }
    GAObjectImp* result = copy.GetObjectImp();
    // The local handle drops its reference on return, so the caller needs one of its own to keep
    // the array alive.
    result->AddRef();
    return result;
}

GAObjectImp* GAArrayInlineImp::Clone(GACloneStrategy& strategy, const GADoc& target) const {
    GAArray clone(target.GetObjectFactory()->CreateInlineArray()->AsArray());
    GTable<GAObjectImp*>::Iterator it(fElements);
    int32_t index = 0;
    while (it.Next()) {
        const GAObject element(*it);
        switch (strategy.DecideElement(element)) {
            case kGACloneChild: {
                GAObject copy(element);
                copy.Clone(strategy, target);
                clone.Put(index, copy);
                break;
            }
            case kGAReplaceChild: {
                const GAObject replacement = strategy.GetElementReplacement(element);
                clone.Put(index, replacement);
                strategy.RecordClone(element, replacement);
                break;
            }
            default:
                // Shared and skipped children are left out of an in-memory clone.
                break;
        }
        // Counts skipped children too. If the second of three elements is skipped, the third is
        // put at 2 and Put fills 1 with a null object; skipped elements at the end add nothing.
        ++index;
    }
    GAObjectImp* result = clone.GetObjectImp();
    result->AddRef();
    return result;
}

bool GAArrayInlineImp::IsEquivalent(const GAObject& other, GAEquivalenceStrategy& strategy) const {
    return strategy.CompareArray(GAArray(AsArray()), other);
}

int32_t GAArrayInlineImp::Hash(GAHashingStrategy& strategy) const { return GAArray(AsArray()).Hash(strategy); }

void GAArrayInlineImp::Accept(GAVisitor& visitor, GAProcessingStrategy& strategy) const {
    GAArray(AsArray()).Accept(visitor, strategy);
}
