#pragma once
// Everything one kind of finding (one configuration) produced in one
// place: per logged variable, each distinct value with the identifiers of
// the objects it was logged for. Objects may be signed off (unlogged) and
// restored (relogged); those states settle at the next freeze.
#include <cstdint>

#include "GAObject.h"
#include "GAllocator.h"
#include "GAutoPtr.h"
#include "GDict.h"
#include "GName.h"
#include "GNonCopyable.h"
#include "GRectBase.h"
#include "GTable.h"
#include "GrObjectID.h"
#include "GrValue.h"

class GADict;
class GADoc;
class GrRecordCollection;
class GrRecordConfiguration;
class GrRecordObject;

class GrRecord : public GFastAllocatable, public GNonCopyable {
public:
    typedef GTable<GrObjectID*> IDList;
    typedef GDict<const GrValue*, IDList*, GrValueKeyTraits> ValueTable;
    typedef GDict<const GrObjectID*, uint8_t, GrObjectIDKeyTraits> StateTable;
    struct ObjectBox {
        GRectBase<double> box;
        int32_t insertion;
    };

    GrRecord(GrRecordConfiguration* configuration, GrRecordCollection* collection);
    // Read from a persisted dictionary; GAExWrongObjectType for required
    // entries of another type.
    GrRecord(const GADict& dict, GrRecordCollection* collection);
    virtual ~GrRecord();
    // The null object for a record without logged values and states.
    virtual GAObject Write(const GADoc& doc);

    // Logs one hit: the value (stored once per variable) and the object.
    void AddValue(const GName& name, GAutoPtr<GrValue> value, GAutoPtr<GrObjectID> id);
    // As AddValue; the object's first box is kept.
    void AddValueWithBox(const GName& name, GAutoPtr<GrValue> value, GAutoPtr<GrObjectID> id,
                         const GRectBase<double>& box);
    // false: signed off; true: restored. A change and its reverse before
    // the next freeze cancel.
    void SetLoggedState(GAutoPtr<GrObjectID> id, bool relogged);
    // Removes every identifier equal to `id`; whether any was there.
    bool RemoveObject(const GrObjectID& id);
    // Keeps the last occurrence of each object in each list.
    void DropDuplicateIDs();
    // Removes the objects that lack a value of one of the configuration's
    // logged variables (when it has two or more).
    void DropIncompleteIDs();
    void Freeze();
    // Appends one entry per object of this record and of its linked
    // records (the caller owns them); signed-off objects are left out.
    void GetObjects(GTable<GrRecordObject*>& out) const;
    void GetFirstObjectBBox(GRectBase<double>& out);
    void SetLinkedRecords(const GTable<GrRecord*>& records) { fLinked = records; }
    const GTable<GrRecord*>& GetLinkedRecords() const { return fLinked; }

    GrRecordConfiguration* GetConfiguration() const { return fConfiguration; }
    GrRecordCollection* GetCollection() const { return fCollection; }
    const GDict<GName, ValueTable*>& GetVariables() const { return fVariables; }
    // The settled state of an object; false when it has none.
    bool GetState(const GrObjectID& id, bool& relogged) const;
    bool GetPendingState(const GrObjectID& id, bool& relogged) const;
    int32_t GetStateCount() const { return fStates.Count(); }
    bool HasBox(const GrObjectID& id) const { return fBoxes.Contains(&id); }
    bool IsEmpty() const { return fVariables.Count() == 0 && fStates.Count() == 0; }

private:
    // Removes (and deletes) every listed identifier for which `remove`
    // answers true, with its box; drops emptied values and variables.
    template <class Remove>
    bool RemoveIDs(Remove remove);
    // The state rule: the same state again changes nothing, the other
    // state cancels, a new object is entered. `id` is one of the store's.
    static bool ApplyState(StateTable& table, const GrObjectID* id, bool relogged);
    // Enters `id` (owned) with the rule; deleted when not taken.
    void SetState(StateTable& table, GAutoPtr<GrObjectID> id, bool relogged);
    void CollectObjects(GTable<GrRecordObject*>& out, StateTable& states, GTable<const GrRecord*>& visited) const;
    void NoteModified();
    // Deletes everything the record owns.
    void ReleaseAll();

    GrRecordConfiguration* fConfiguration;
    GDict<GName, ValueTable*> fVariables;
    GDict<const GrObjectID*, ObjectBox, GrObjectIDKeyTraits> fBoxes;
    GTable<GrObjectID*> fIDStore;
    StateTable fPending;
    StateTable fStates;
    GRectBase<double>* fFirstBox = nullptr;
    GTable<GrRecord*> fLinked;
    GrRecordCollection* fCollection;
};
