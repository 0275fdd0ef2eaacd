/*
 * Gives a dictionary handle its behaviour: reads go straight to the GADictImp behind it, while
 * edits also leave undo records when RecorderFor supplies a recorder for the object. Put, Remove
 * and Clear share one order: fetch the recorder, save the old state, change the dictionary, then
 * add the record. The typed getters build on Get, and hashing walks the entries with a strategy
 * that the caller passes in.
 */
#include "GADict.h"

#include "GAArray.h"
#include "GABool.h"
#include "GADictImp.h"
#include "GADictIterator.h"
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
#include "GAUndoDictPut.h"
#include "GAUndoDictRemove.h"
#include "GAUndoManager.h"
#include "GAVisitor.h"
#include "GName.h"
#include "GProgressStep.h"
#include "GTable.h"

// The handle starts empty and takes the object only after the type test. IsValid comes first so
// that AsDict is not asked of an empty handle.
GADict::GADict(const GAObject& object) : GAObject(EmptyTag()) {
    if (!object.IsValid() || !object.GetObjectImp()->AsDict()) throw GAExWrongObjectType();
    GAObject::operator=(object);
}

GADict::GADict(GADictImp* imp) : GAObject(imp->GetObjectImp()) {}

GADict::GADict(const GADoc& doc, int32_t mode) : GAObject(doc.GetObjectFactory()->CreateDict(mode)) {}

GADictImp* GADict::Imp() const { return fImp->AsDict(); }

int32_t GADict::GetCount() const { return Imp()->GetCount(); }

bool GADict::Has(const GName& key) const { return Imp()->Has(key); }

void GADict::Get(GAObject& out, const GName& key) const { Imp()->Get(out, key); }

namespace {

template <class Typed>
void GetTypedValue(const GADict& dict, Typed& out, const GName& key) {
    GAObject value;
    dict.Get(value, key);
    // The conversion throws before the assignment, so an absent key or a wrong type leaves `out`
    // as it was.
    out = Typed(value);
}

}  // namespace

void GADict::GetBool(GABool& out, const GName& key) const { GetTypedValue(*this, out, key); }
void GADict::GetNumber(GANumber& out, const GName& key) const { GetTypedValue(*this, out, key); }
void GADict::GetName(GAName& out, const GName& key) const { GetTypedValue(*this, out, key); }
void GADict::GetString(GAString& out, const GName& key) const { GetTypedValue(*this, out, key); }
void GADict::GetArray(GAArray& out, const GName& key) const { GetTypedValue(*this, out, key); }
void GADict::GetDict(GADict& out, const GName& key) const { GetTypedValue(*this, out, key); }
void GADict::GetStream(GAStream& out, const GName& key) const { GetTypedValue(*this, out, key); }

void GADict::Put(const GName& key, const GAObject& value) const {
    GAUndoManager* recorder = GAUndoManager::RecorderFor(*this);
    bool had = false;
    GAObject old;
    if (recorder) {
        had = Has(key);
        Get(old, key);
    }
    Imp()->Put(key, value);
    // Added after the change, so a Put that throws leaves no record. `had` tells a new key from
    // one that held the null object, since Get gives the null object for both.
    if (recorder) recorder->AddUndoInfo(new GAUndoDictPut(*this, key, value, old, had));
}

void GADict::Remove(const GName& key) const {
    GAUndoManager* recorder = GAUndoManager::RecorderFor(*this);
    bool had = false;
    GAObject old;
    if (recorder) {
        Get(old, key);
        had = Has(key);
    }
    Imp()->Remove(key);
    // Removing an absent key changes nothing, so it leaves no record either.
    if (recorder && had) recorder->AddUndoInfo(new GAUndoDictRemove(*this, key, old));
}

void GADict::Clear() const {
    GAUndoManager* recorder = GAUndoManager::RecorderFor(*this);
    GTable<GName> keys;
    GTable<GAObject> values;
    // The entries must be collected before Clear empties the table. The handles in `values` keep
    // the objects alive for the undo records, and the iterator closes at the end of this block,
    // before the dictionary changes.
    if (recorder) {
        GADictIterator it(*this);
        GName key("");
        GAObject value;
        while (it.Next(key, value)) {
            keys.Append(key);
            values.Append(value);
        }
    }
    Imp()->Clear();
    if (recorder) {
        for (int32_t i = 0; i < keys.Count(); ++i)
            recorder->AddUndoInfo(new GAUndoDictRemove(*this, keys[i], values[i]));
    }
}

void GADict::Accept(GAVisitor& visitor, GAProcessingStrategy& strategy) const {
    GAObjectWalk::WalkDict(*this, visitor, strategy);
}

int32_t GADict::Hash(GAHashingStrategy& strategy) const {
    // Starts from the entry count, which is all that is hashed once the depth scope stops the
    // descent. The arithmetic is unsigned so that it wraps: four entries give 4938395452, kept as
    // 643428156.
    uint32_t hash = static_cast<uint32_t>(GetCount()) * 1234598863u;
    GAHashDepthScope depth(strategy);
    if (depth.Descends()) {
        GADictIterator it(*this);
        GName key("");
        GAObject value;
        while (it.Next(key, value)) {
            // Read before hashing the value, which may intern names and move the table.
            const uint32_t keyHash = GName::GetHashTable()[key.GetID()];
            // Addition makes the result independent of the walk order, so equal entries in
            // differently filled tables hash alike. The XOR ties each key to its own value before
            // the sum.
            hash += keyHash ^ static_cast<uint32_t>(strategy.Hash(value));
        }
    }
    return static_cast<int32_t>(hash);
}
