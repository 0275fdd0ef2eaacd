/*
 * Keeps the elements of a file-backed array in a table of counted pointers. Put, Insert and
 * RemoveAt change the table and keep the factory's registration, the reference counts and the
 * changed mark in step with it. The table holds elements as stored, so a reference stays a
 * reference there, while Get and the copying methods work on resolved objects. Changes of id,
 * document and encryption are passed down to the elements by a walk that tolerates changes to the
 * table. Writing uses the stored form, which keeps references as references in the output.
 */
#include "GAArrayNativeImp.h"

#include "GAArray.h"
#include "GACloneStrategy.h"
#include "GADoc.h"
#include "GAEquivalenceStrategy.h"
#include "GANativeFactoryBase.h"
#include "GAObjectFactory.h"
#include "GAObjectInlineImp.h"

namespace {

// Walks the elements with a live iterator of the table, so that the table
// may change under the walk; stops when `visit` answers false. The iterator
// links itself into the table and unlinks itself in its destructor (or is
// forgotten when the table goes first); the compiler cannot see that and
// warns about the stored address.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif
// `visit` gets the element as stored, not resolved, so it has to tell references apart itself.
template <class Visit>
[[gnu::noinline]] void WalkElements(const GTable<GAObjectImp*>& elements, Visit visit) {
    GTable<GAObjectImp*>::Iterator it(elements);
    while (it.Next()) {
        if (!visit(*it)) return;
    }
}
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic pop
#endif

}  // namespace

GAArrayNativeImp::GAArrayNativeImp() {}

GAArrayNativeImp::GAArrayNativeImp(const GAObjectId& id) : GAObjectNativeImp(id) {}

GAArrayNativeImp::~GAArrayNativeImp() {
    // The table holds plain pointers and does not release them, so each count is given back by
    // hand.
    for (int32_t i = fElements.Count() - 1; i >= 0; --i) GARelease(fElements[i]);
    fElements.RemoveAll();
}

void GAArrayNativeImp::PadTo(int32_t count) {
    while (fElements.Count() < count) {
        GAObjectImp* null = GetNullObject();
        // The null object is counted once for every place it fills, like any other element.
        fElements.Append(null);
        GAAddRef(null);
    }
}

void GAArrayNativeImp::Put(int32_t index, const GAObject& value) {
    if (index < 0) return;
    GANativeFactoryBase* factory = GetFactory();
    // Putting at index 5 of a two-element array pads to six elements, and the last of the four
    // nulls is then replaced.
    GAObjectImp* imp = GAStoredValue(value);
    if (index < fElements.Count() && fElements[index] == imp) {
        // Storing the element that is already there changes nothing but
        // the mark; taken as a new element it would count as owned twice.
        MarkChanged();
        return;
    }
    // The element is made before anything changes, so that a refusal
    // leaves the array as it was.
    GAObjectImp* element = ElementFor(imp, fId);
    // Keeps the new element alive until the table has its own count, and frees it if a step before
    // that fails.
    GAObject hold(element);
    PadTo(index + 1);
    GAObjectImp* old = fElements[index];
    UnregisterElement(factory, old);
    DetachElement(old);
    RegisterElement(factory, element);
    element->AddRef();
    fElements[index] = element;
    // Released last, when the table no longer points to it, as this may destroy the object.
    GARelease(old);
    MarkChanged();
}

void GAArrayNativeImp::Insert(int32_t index, const GAObject& value) {
    if (index < 0) return;
    GANativeFactoryBase* factory = GetFactory();
    GAObjectImp* element = ElementFor(GAStoredValue(value), fId);
    GAObject hold(element);
    // Padding stops at the index itself: the value then lands at the end.
    PadTo(index);
    RegisterElement(factory, element);
    fElements.InsertAt(index, element);
    element->AddRef();
    MarkChanged();
}

void GAArrayNativeImp::Append(const GAObject& value) { Insert(fElements.Count(), value); }

// Compares identity, not content, and removes only the first match. An object that is not found
// leaves the array unmarked.
void GAArrayNativeImp::Remove(const GAObject& object) {
    GAObjectImp* imp = GAStoredValue(object);
    for (int32_t i = 0; i < fElements.Count(); ++i) {
        GAObject element;
        Get(element, i);
        if (element.GetObjectImp() == imp) {
            RemoveAt(i);
            return;
        }
    }
}

void GAArrayNativeImp::RemoveAt(int32_t index) {
    if (index < 0 || index >= fElements.Count()) return;
    GANativeFactoryBase* factory = GetFactory();
    GAObjectImp* old = fElements[index];
    UnregisterElement(factory, old);
    DetachElement(old);
    fElements.RemoveAt(index);
    GARelease(old);
    MarkChanged();
}

void GAArrayNativeImp::Clear() {
    GANativeFactoryBase* factory = GetFactory();
    // Copies the pointers without counting them: the counts of the emptied table pass to this
    // list, and are released only once the array is empty.
    GTable<GAObjectImp*> old(fElements);
    for (int32_t i = old.Count() - 1; i >= 0; --i) {
        UnregisterElement(factory, old[i]);
        DetachElement(old[i]);
    }
    fElements.RemoveAll();
    for (int32_t i = old.Count() - 1; i >= 0; --i) GARelease(old[i]);
    MarkChanged();
}

// An index out of range gives a default object rather than an error.
void GAArrayNativeImp::Get(GAObject& out, int32_t index) const {
    if (index < 0 || index >= fElements.Count())
        out = GAObject();
    else
        out = GAObject(Resolved(fElements[index]));
}

// Adds the element as it is, with a count, but without conversion, registration or changed mark.
void GAArrayNativeImp::AppendRaw(GAObjectImp* element) {
    fElements.Append(element);
    GAAddRef(element);
}

GAObjectImp* GAArrayNativeImp::CopyTo(int32_t mode, const GADoc& target, GACopyTable& visited) const {
    CheckNotCopied(visited);
    GAArray copy(target.GetObjectFactory()->CreateInlineArray()->AsArray());
    // Recorded before the elements are copied, so that a path leading back here finds this array
    // in the table.
    visited.Set(this, copy.GetObjectImp());
    for (int32_t i = 0; i < fElements.Count(); ++i) {
        GAObject element;
        Get(element, i);
        GAObject elementCopy(nullptr);
        // CopyTo returns an object with a count for the caller. Attach takes that count over, so
        // no second one is added.
        elementCopy.Attach(element.GetObjectImp()->CopyTo(mode, target, visited));
        copy.Append(elementCopy);
    }
    GAObjectImp* result = copy.GetObjectImp();
    // This count is the caller's: the local handle gives up its own on return.
    result->AddRef();
    return result;
}

GAObjectImp* GAArrayNativeImp::Clone(GACloneStrategy& strategy, const GADoc& target) const {
    if (GAObjectImp* existing = ExistingClone(strategy, target)) return existing;
    GAArray clone(target.GetObjectFactory()->CreateArray(GetCreationMode())->AsArray());
    // Recorded before any element: a cycle back to this array ends here.
    RecordClone(strategy, clone.GetObjectImp());
    for (int32_t i = 0; i < fElements.Count(); ++i) {
        GAObject element;
        Get(element, i);
        int32_t decision = strategy.DecideElement(element);
        // Only an indirect object can be shared by several containers, so a direct one is cloned
        // instead.
        if (decision == kGAShareChild && !element.IsIndirect()) decision = kGACloneChild;
        switch (decision) {
            case kGACloneChild: {
                GAObject copy(element);
                copy.Clone(strategy, target);
                clone.Put(i, copy);
                break;
            }
            case kGAShareChild:
                clone.Put(i, element);
                break;
            case kGAReplaceChild: {
                const GAObject replacement = strategy.GetElementReplacement(element);
                clone.Put(i, replacement);
                // Recorded so that the strategy knows the replacement if the element turns up
                // again.
                strategy.RecordClone(element, replacement);
                break;
            }
            // Any other decision leaves the element out, but later ones keep their index: if the
            // clone pads as Put does here, [A, B, C] without B becomes [A, null, C].
            default:
                break;
        }
    }
    GAObjectImp* result = clone.GetObjectImp();
    result->AddRef();
    return result;
}

bool GAArrayNativeImp::IsEquivalent(const GAObject& other, GAEquivalenceStrategy& strategy) const {
    return strategy.CompareArray(GAArray(AsArray()), other);
}

int32_t GAArrayNativeImp::Hash(GAHashingStrategy& strategy) const { return GAArray(AsArray()).Hash(strategy); }

void GAArrayNativeImp::Accept(GAVisitor& visitor, GAProcessingStrategy& strategy) const {
    GAArray(AsArray()).Accept(visitor, strategy);
}

void GAArrayNativeImp::SetId(const GAObjectId& id) {
    GAObjectNativeImp::SetId(id);
    // Direct elements carry the number of their container, marked as direct. References are passed
    // over, as their number is that of their target.
    const GAObjectId childId(id.GetNumber() | GAObjectId::kDirect, id.GetGeneration());
    WalkElements(fElements, [&](GAObjectImp* element) {
        GAObjectNativeImp* child = Native(element);
        if (child && !IsReference(element)) child->SetId(childId);
        return true;
    });
}

void GAArrayNativeImp::SetIdKeepFlags(const GAObjectId& id) {
    GAObjectNativeImp::SetIdKeepFlags(id);
    WalkElements(fElements, [&](GAObjectImp* element) {
        GAObjectNativeImp* child = Native(element);
        if (child && !IsReference(element)) child->SetIdKeepFlags(id);
        return true;
    });
}

void GAArrayNativeImp::SetDoc(GADocImp* doc) {
    GAObjectNativeImp::SetDoc(doc);
    WalkElements(fElements, [&](GAObjectImp* element) {
        // References are included here, unlike in the id walks, since they too belong to the
        // document.
        if (GAObjectNativeImp* child = Native(element)) child->SetDoc(doc);
        return true;
    });
}

void GAArrayNativeImp::Decrypt(GAStandardSecurityHandler* securityHandler) {
    WalkElements(fElements, [&](GAObjectImp* element) {
        GAObjectNativeImp* child = Native(element);
        // A reference's target is not part of this array, so it is not decrypted from here.
        if (child && !IsReference(element)) child->Decrypt(securityHandler);
        return true;
    });
}

bool GAArrayNativeImp::CanUnload() const {
    if (!GAObjectNativeImp::CanUnload()) return false;
    bool can = true;
    WalkElements(fElements, [&](GAObjectImp* element) {
        GAObjectNativeImp* child = Native(element);
        // Only direct elements can hold the array back, and the first that refuses ends the walk.
        if (child && child->IsDirect() && !child->CanUnload()) can = false;
        return can;
    });
    return can;
}

int64_t GAArrayNativeImp::WriteBody(GOutStream& out, const GARenumbering* renumbering,
                                    GAStandardSecurityHandler* securityHandler) const {
    int64_t written = WriteBytes(out, "\r[");
    // Writes the stored elements in order and adds up their bytes. An empty array becomes just
    // "\r[\r]".
    for (int32_t i = 0; i < fElements.Count(); ++i)
        written += WriteElement(fElements[i], out, renumbering, securityHandler);
    written += WriteBytes(out, "\r]");
    return written;
}
