/*
 * Forwards array calls from the handle to its GAArrayImp and records edits for undo on the way.
 * Edits ask GAUndoManager::RecorderFor for a recorder, and a null one means that nothing is
 * recorded. With a recorder, what is needed to go back is read before the implementation changes,
 * and the undo entry is added after the change. Typed getters go through Get and a checked
 * conversion, while Accept leaves the walk to GAObjectWalk.
 */
#include "GAArray.h"

#include "GAArrayImp.h"
#include "GAArrayIterator.h"
#include "GABool.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAException.h"
#include "GAHashingStrategy.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAObjectFactory.h"
#include "GAObjectWalk.h"
#include "GAProcessingStrategy.h"
#include "GAStream.h"
#include "GAString.h"
#include "GAUndoArrayInsert.h"
#include "GAUndoArrayPut.h"
#include "GAUndoArrayRemove.h"
#include "GAUndoManager.h"
#include "GAVisitor.h"
#include "GProgressStep.h"
#include "GTable.h"

GAArray::GAArray(const GAObject& object) : GAObject(EmptyTag()) {
    // The validity test comes first because the type test calls through the object's
    // implementation.
    if (!object.IsValid() || !object.GetObjectImp()->AsArray()) throw GAExWrongObjectType();
    GAObject::operator=(object);
}

GAArray::GAArray(GAArrayImp* imp) : GAObject(imp->GetObjectImp()) {}

GAArray::GAArray(const GADoc& doc, int32_t mode) : GAObject(doc.GetObjectFactory()->CreateArray(mode)) {}

// Uses fImp untested, so the handle must already refer to an array.
GAArrayImp* GAArray::Imp() const { return fImp->AsArray(); }

int32_t GAArray::GetCount() const { return Imp()->GetCount(); }

void GAArray::Get(GAObject& out, int32_t index) const { Imp()->Get(out, index); }

namespace {

template <class Typed>
void GetTyped(const GAArray& array, Typed& out, int32_t index) {
    GAObject value;
    array.Get(value, index);
    // The conversion throws before the assignment, so on a type mismatch out keeps its old value.
    out = Typed(value);
}

}  // namespace

void GAArray::GetBool(GABool& out, int32_t index) const { GetTyped(*this, out, index); }
void GAArray::GetNumber(GANumber& out, int32_t index) const { GetTyped(*this, out, index); }
void GAArray::GetName(GAName& out, int32_t index) const { GetTyped(*this, out, index); }
void GAArray::GetString(GAString& out, int32_t index) const { GetTyped(*this, out, index); }
void GAArray::GetArray(GAArray& out, int32_t index) const { GetTyped(*this, out, index); }
void GAArray::GetDict(GADict& out, int32_t index) const { GetTyped(*this, out, index); }
void GAArray::GetStream(GAStream& out, int32_t index) const { GetTyped(*this, out, index); }

void GAArray::Put(int32_t index, const GAObject& value) const {
    if (index < 0) return;
    const int32_t count = GetCount();
    if (index >= count) {
        const GAObject null;
        // With 2 elements and index 5, nulls go to 2, 3 and 4 and the value to 5. Each Append sees
        // to its own undo entry, so none is added here.
        for (int32_t i = count; i < index; ++i) Append(null);
        Append(value);
        return;
    }
    GAUndoManager* recorder = GAUndoManager::RecorderFor(*this);
    GAObject old;
    if (recorder) Get(old, index);
    Imp()->Put(index, value);
    if (recorder) recorder->AddUndoInfo(new GAUndoArrayPut(*this, index, value, old));
}

void GAArray::Insert(int32_t index, const GAObject& value) const {
    if (index < 0) return;
    if (index >= GetCount()) {
        Put(index, value);
        return;
    }
    GAUndoManager* recorder = GAUndoManager::RecorderFor(*this);
    Imp()->Insert(index, value);
    if (recorder) recorder->AddUndoInfo(new GAUndoArrayInsert(*this, index, value));
}

void GAArray::Append(const GAObject& value) const {
    GAUndoManager* recorder = GAUndoManager::RecorderFor(*this);
    Imp()->Append(value);
    // The count is read after the append: when it has grown from 3 to 4, the new element is at 3.
    if (recorder) recorder->AddUndoInfo(new GAUndoArrayInsert(*this, GetCount() - 1, value));
}

void GAArray::RemoveAt(int32_t index) const {
    // An index outside the array gets no recorder, so a removal that does not happen leaves no
    // undo entry.
    GAUndoManager* recorder = index >= 0 && index < GetCount() ? GAUndoManager::RecorderFor(*this) : nullptr;
    GAObject old;
    if (recorder) Get(old, index);
    Imp()->RemoveAt(index);
    if (recorder) recorder->AddUndoInfo(new GAUndoArrayRemove(*this, index, old));
}

void GAArray::Remove(const GAObject& object) const {
    GAUndoManager* recorder = GAUndoManager::RecorderFor(*this);
    int32_t found = -1;
    if (recorder) {
        const int32_t count = GetCount();
        GAObject element;
        // The position must be found before the removal, as the undo entry needs it. The search
        // stops at the first match, so the implementation has to remove that same one.
        for (int32_t i = 0; i < count && found < 0; ++i) {
            Get(element, i);
            if (element.IsSameObject(object)) found = i;
        }
    }
    Imp()->Remove(object);
    if (recorder && found >= 0) recorder->AddUndoInfo(new GAUndoArrayRemove(*this, found, object));
}

void GAArray::Clear() const {
    GAUndoManager* recorder = GAUndoManager::RecorderFor(*this);
    GTable<GAObject> elements;
    if (recorder) {
        const int32_t count = GetCount();
        GAObject element;
        for (int32_t i = 0; i < count; ++i) {
            Get(element, i);
            elements.Append(element);
        }
    }
    Imp()->Clear();
    if (recorder) {
        // Recorded as removals from the end: three elements give entries for 2, 1 and 0. Taken
        // back newest first, they refill 0, 1 and 2 without a gap.
        for (int32_t i = elements.Count() - 1; i >= 0; --i)
            recorder->AddUndoInfo(new GAUndoArrayRemove(*this, i, elements[i]));
    }
}

void GAArray::Accept(GAVisitor& visitor, GAProcessingStrategy& strategy) const {
    GAObjectWalk::WalkArray(*this, visitor, strategy);
}

int32_t GAArray::Hash(GAHashingStrategy& strategy) const {
    // Unsigned arithmetic lets the products and sums wrap. Mixing in the index makes the order of
    // elements count. When the depth scope does not descend, only the count is hashed, so arrays
    // of equal length then hash alike.
    uint32_t hash = static_cast<uint32_t>(GetCount()) * 1234598863u;
    GAHashDepthScope depth(strategy);
    if (depth.Descends()) {
        GAArrayIterator it(*this);
        GAObject element;
        uint32_t index = 0;
        while (it.Next(element)) {
            hash += static_cast<uint32_t>(strategy.Hash(element)) ^ (index * 1500450271u);
            ++index;
        }
    }
    return static_cast<int32_t>(hash);
}
