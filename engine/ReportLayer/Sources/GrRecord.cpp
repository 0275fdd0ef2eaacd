/*
 * Collects the hits of one configuration in a nested table, from variable name to value to
 * identifier list, and owns the values and identifiers in it. AddValue fills the table;
 * SetLoggedState only queues a sign-off or restore in fPending, and Freeze moves it to fStates and
 * takes signed-off objects out of the lists. The box table borrows its keys from the lists and the
 * state tables borrow theirs from fIDStore, so an identifier removed during the record's life must
 * leave those tables first. Removals from the lists go through RemoveIDs, and GetObjects turns the
 * table round into entries per object. Write drops incomplete and repeated identifiers, then
 * stores the rest in the form the second constructor reads.
 */
#include "GrRecord.h"

#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADictIterator.h"
#include "GADoc.h"
#include "GrFactory.h"
#include "GrGroupAll.h"
#include "GrRecordCollection.h"
#include "GrRecordCollectionParent.h"
#include "GrRecordConfigStore.h"
#include "GrRecordConfiguration.h"
#include "GrRecordContext.h"
#include "GrRecordObject.h"
#include "GrReportDatabase.h"
#include "GrUniqueObjectID.h"
#include "GrVariable.h"

namespace {

// The identifiers of a direct array, those that save as nothing left out.
GAArray GrRecordWriteIDs(const GADoc& doc, const GTable<const GrObjectID*>& ids) {
    // The array can be shorter than `ids`: three identifiers of which one saves as null give two
    // elements.
    GAArray array(doc, kGADirect);
    for (int32_t i = 0; i < ids.Count(); ++i) {
        const GAObject saved = ids[i]->Write(doc);
        if (saved.GetType() != kGANull) array.Append(saved);
    }
    return array;
}

}  // namespace

GrRecord::GrRecord(GrRecordConfiguration* configuration, GrRecordCollection* collection)
    : fConfiguration(configuration), fVariables(7), fBoxes(7), fPending(7), fStates(7), fCollection(collection) {}

GrRecord::GrRecord(const GADict& dict, GrRecordCollection* collection)
    : fConfiguration(nullptr), fVariables(7), fBoxes(7), fPending(7), fStates(7), fCollection(collection) {
    try {
        GADict configuration;
        dict.GetDict(configuration, GName("Configuration"));
        fConfiguration =
            collection->GetOwner()->GetReportDatabase()->GetConfigurationStore().FromPersisted(configuration);
        GrFactory& factory = GrFactory::GetInstance();
        GAObject logged;
        dict.Get(logged, GName("LoggedVariables"));
        if (logged.GetType() == kGADict) {
            const GADict loggedDict(logged);
            GADictIterator it(loggedDict);
            GName name("Type");
            GAObject values;
            while (it.Next(name, values)) {
                // A value of another type is passed over here, as is an array element below that
                // is no dictionary; the rest of the record is still read.
                if (values.GetType() != kGAArray) continue;
                const GAArray valueArray(values);
                for (int32_t i = 0; i < valueArray.GetCount(); ++i) {
                    GAObject element;
                    valueArray.Get(element, i);
                    if (element.GetType() != kGADict) continue;
                    static const GName valueKey("Value");
                    static const GName idsKey("IDs");
                    const GADict entry(element);
                    GAObject valueObject;
                    entry.Get(valueObject, valueKey);
                    GAArray ids;
                    entry.GetArray(ids, idsKey);
                    for (int32_t k = 0; k < ids.GetCount(); ++k) {
                        GAObject idObject;
                        ids.Get(idObject, k);
                        // The value is read again for each identifier because AddValue takes it
                        // over. With three identifiers, the first call stores the value as a key
                        // and the next two find it equal and only extend the list. A value without
                        // identifiers is not stored at all.
                        AddValue(name, factory.ReadValue(valueObject), factory.ReadObjectID(idObject));
                    }
                }
            }
        }
        for (const char* key : {"UnLoggedIDs", "ReLoggedIDs"}) {
            GAObject states;
            dict.Get(states, GName(key));
            if (states.GetType() != kGAArray) continue;
            const GAArray stateArray(states);
            const bool relogged = key[0] == 'R';
            for (int32_t i = 0; i < stateArray.GetCount(); ++i) {
                GAObject idObject;
                stateArray.Get(idObject, i);
                // Stored states are settled ones, so they go straight into fStates and not into
                // fPending. The rule of ApplyState holds here too: an object in both arrays is
                // entered by the first and cancelled by the second.
                SetState(fStates, factory.ReadObjectID(idObject), relogged);
            }
        }
        // Allocated even when the entry is absent. Reading fills no boxes, so GetFirstObjectBBox
        // could not find the first one from fBoxes.
        fFirstBox = new GRectBase<double>();
        GAObject first;
        dict.Get(first, GName("FirstObjectBBox"));
        if (first.GetType() == kGAArray) GrReadRect(GAArray(first), *fFirstBox);
    } catch (...) {
        // The destructor does not run for a constructor that throws, so what was read up to here
        // is released before the exception goes on.
        ReleaseAll();
        throw;
    }
}

GrRecord::~GrRecord() { ReleaseAll(); }

// The lists own their identifiers, and each value table is deleted with its keys and lists.
// fBoxes, fPending and fStates only borrow pointers and are just emptied; the identifiers behind
// the states are deleted through fIDStore.
void GrRecord::ReleaseAll() {
    for (int32_t i = fVariables.FirstEntry(); i >= 0; i = fVariables.NextEntry(i)) {
        ValueTable* table = fVariables.ValueAt(i);
        for (int32_t k = table->FirstEntry(); k >= 0; k = table->NextEntry(k)) {
            IDList* list = table->ValueAt(k);
            for (int32_t n = list->Count() - 1; n >= 0; --n) delete (*list)[n];
            delete list;
            delete table->KeyAt(k);
        }
        delete table;
    }
    fVariables.RemoveAll();
    fBoxes.RemoveAll();
    fPending.RemoveAll();
    fStates.RemoveAll();
    for (int32_t i = fIDStore.Count() - 1; i >= 0; --i) delete fIDStore[i];
    fIDStore.RemoveAll();
    delete fFirstBox;
    fFirstBox = nullptr;
}

void GrRecord::NoteModified() {
    if (fCollection && fCollection->GetOwner()) fCollection->GetOwner()->NoteModified();
}

void GrRecord::AddValue(const GName& name, GAutoPtr<GrValue> value, GAutoPtr<GrObjectID> id) {
    if (!value.Get() || !id.Get()) return;
    // An identifier that the pointer does not own is copied, because the list keeps it and
    // ReleaseAll or RemoveIDs deletes it later.
    if (!id.Owns()) id = id->Clone();
    ValueTable* table = nullptr;
    if (!fVariables.Get(name, table)) {
        table = new ValueTable(7);
        fVariables.Set(name, table);
    }
    IDList* list = nullptr;
    // When an equal value is already a key, its list is used and the new value is left to its
    // GAutoPtr. Only a value not seen before under this name is kept.
    if (!table->Get(value.Get(), list)) {
        if (!value.Owns()) value = value->Clone();
        list = new IDList();
        table->Set(value.Release(), list);
    }
    list->Append(id.Release());
    NoteModified();
}

void GrRecord::AddValueWithBox(const GName& name, GAutoPtr<GrValue> value, GAutoPtr<GrObjectID> id,
                               const GRectBase<double>& box) {
    if (!id.Get()) return;
    // Copied here and not left to AddValue: the box table borrows the pointer that ends up in the
    // list, and a copy made later would be a different object from the key.
    if (!id.Owns()) id = id->Clone();
    // The insertion number is the table's size at that moment, 0 for the first box and 1 for the
    // next. GetFirstObjectBBox looks for the lowest.
    if (!fBoxes.Contains(id.Get())) fBoxes.Set(id.Get(), ObjectBox{box, fBoxes.Count()});
    AddValue(name, value, id);
}

// Answers whether the table changed. From an empty table, a sign-off enters 0 and a second
// sign-off returns false; a restore then removes the entry instead of storing 1, so the object has
// no state left.
bool GrRecord::ApplyState(StateTable& table, const GrObjectID* id, bool relogged) {
    uint8_t present = 0;
    if (table.Get(id, present)) {
        if ((present != 0) == relogged) return false;
        table.Remove(id);
        return true;
    }
    table.Set(id, relogged ? 1 : 0);
    return true;
}

void GrRecord::SetState(StateTable& table, GAutoPtr<GrObjectID> id, bool relogged) {
    if (!id.Get()) return;
    if (!id.Owns()) id = id->Clone();
    // Asked before ApplyState, which may add or remove the entry. Only an identifier that was not
    // present has become a key and must live on in fIDStore; otherwise the table worked with its
    // earlier key, and this one is deleted by its GAutoPtr.
    const bool present = table.Contains(id.Get());
    const bool changed = ApplyState(table, id.Get(), relogged);
    // The store is not thinned when states cancel. Its identifiers live until ReleaseAll, which
    // keeps pointers gathered from the state tables valid while Freeze rearranges them.
    if (!present) fIDStore.Append(id.Release());
    if (changed) NoteModified();
}

void GrRecord::SetLoggedState(GAutoPtr<GrObjectID> id, bool relogged) { SetState(fPending, id, relogged); }

bool GrRecord::GetState(const GrObjectID& id, bool& relogged) const {
    uint8_t state = 0;
    // Without a state, `relogged` keeps the value the caller gave it.
    if (!fStates.Get(&id, state)) return false;
    relogged = state != 0;
    return true;
}

bool GrRecord::GetPendingState(const GrObjectID& id, bool& relogged) const {
    uint8_t state = 0;
    if (!fPending.Get(&id, state)) return false;
    relogged = state != 0;
    return true;
}

// Works in stages: it marks and compacts the lists, takes out values and variables left empty, and
// deletes the identifiers at the end. `remove` is asked once for each position, before that list
// is compacted, so it sees the identifiers where they were logged. DropDuplicateIDs depends on the
// order from end to start.
template <class Remove>
bool GrRecord::RemoveIDs(Remove remove) {
    bool removed = false;
    GTable<GName> emptyVariables;
    std::vector<GrObjectID*> doomed;
    for (int32_t i = fVariables.FirstEntry(); i >= 0; i = fVariables.NextEntry(i)) {
        ValueTable* table = fVariables.ValueAt(i);
        GTable<const GrValue*> emptyValues;
        for (int32_t k = table->FirstEntry(); k >= 0; k = table->NextEntry(k)) {
            IDList* list = table->ValueAt(k);
            // Asked from the end of the list to its start; the list is then
            // compacted in one pass, so long lists cost linear time.
            const int32_t count = list->Count();
            std::vector<bool> goes(static_cast<size_t>(count), false);
            bool any = false;
            for (int32_t n = count - 1; n >= 0; --n) {
                if (!remove(*list, n)) continue;
                goes[static_cast<size_t>(n)] = true;
                any = true;
            }
            if (any) {
                // The identifiers that stay move down in their old order; the others are already
                // held in `doomed`, so overwriting their places loses nothing.
                int32_t kept = 0;
                for (int32_t n = 0; n < count; ++n) {
                    GrObjectID* id = (*list)[n];
                    if (goes[static_cast<size_t>(n)])
                        doomed.push_back(id);
                    else
                        (*list)[kept++] = id;
                }
                list->SetCount(kept);
                removed = true;
            }
            if (list->IsEmpty()) emptyValues.Append(table->KeyAt(k));
        }
        // The emptied keys were gathered first, because removing them inside the loop above would
        // change the table being walked.
        for (int32_t k = 0; k < emptyValues.Count(); ++k) {
            IDList* list = nullptr;
            // Both lookups need the key, so the value object is deleted only after its entry is
            // gone.
            table->Get(emptyValues[k], list);
            table->Remove(emptyValues[k]);
            delete list;
            delete emptyValues[k];
        }
        if (table->Count() == 0) emptyVariables.Append(fVariables.KeyAt(i));
    }
    for (int32_t i = 0; i < emptyVariables.Count(); ++i) {
        ValueTable* table = nullptr;
        fVariables.Get(emptyVariables[i], table);
        fVariables.Remove(emptyVariables[i]);
        delete table;
    }
    // The removed identifiers go last: the callers' tables may still refer
    // to them while the lists are walked.
    for (GrObjectID* id : doomed) {
        // The box goes before the identifier, since the box table may hold this very pointer as
        // its key.
        fBoxes.Remove(id);
        delete id;
    }
    return removed;
}

// `target` is used again after RemoveIDs has deleted the matches, so it must not be one of the
// listed identifiers itself. Freeze passes keys of fStates, which belong to fIDStore.
bool GrRecord::RemoveObject(const GrObjectID& target) {
    const bool removed = RemoveIDs([&target](const IDList& list, int32_t n) { return target.IsEqual(*list[n]); });
    fBoxes.Remove(&target);
    NoteModified();
    return removed;
}

// For the list A B A C the scan keeps C, A and B, then meets A again at position 0 and drops it,
// which leaves B A C.
void GrRecord::DropDuplicateIDs() {
    // Each list is scanned from its end: the first occurrence met (the last
    // logged) is kept, the ones before it go.
    const IDList* current = nullptr;
    StateTable seen(7);
    RemoveIDs([&current, &seen](const IDList& list, int32_t n) {
        // Another list address means a new list has begun. `seen` then starts afresh, so the same
        // object may still stand under several values or variables.
        if (&list != current) {
            current = &list;
            seen.RemoveAll();
        }
        if (seen.Contains(list[n])) return true;
        seen.Set(list[n], 1);
        return false;
    });
}

// With the names Font and Size, an object logged only under Font gets the flags true and false and
// leaves all lists, unless Size is a variable that may lack a value. With fewer than two names
// nothing is checked.
void GrRecord::DropIncompleteIDs() {
    if (!fConfiguration) return;
    const GTable<GName>& names = fConfiguration->GetLoggedVariableNames();
    if (names.Count() < 2) return;
    // A variable that lists all its values ("%[]Name%") may have none: its
    // item shows the missing value and stays.
    std::vector<bool> required(static_cast<size_t>(names.Count()), true);
    // Without a context, all names stay required.
    if (GrRecordContext* context = fConfiguration->GetContext()) {
        const GDict<GName, GrVariable*>& variables = context->GetVariables();
        for (int32_t i = 0; i < names.Count(); ++i) {
            GrVariable* variable = nullptr;
            if (variables.Get(names[i], variable) && variable &&
                dynamic_cast<const GrGroupAll*>(&variable->GetGroup()))
                required[static_cast<size_t>(i)] = false;
        }
    }
    // Per object (by equality): under which of the names it was logged.
    GDict<const GrObjectID*, int32_t, GrObjectIDKeyTraits> objects(7);
    std::vector<std::vector<bool>> seen;
    for (int32_t i = fVariables.FirstEntry(); i >= 0; i = fVariables.NextEntry(i)) {
        // Negative for a name the configuration does not log. Objects found there still get a row
        // of flags, but this name sets none of them.
        const int32_t position = names.Find(fVariables.KeyAt(i));
        const ValueTable* table = fVariables.ValueAt(i);
        for (int32_t k = table->FirstEntry(); k >= 0; k = table->NextEntry(k)) {
            const IDList* list = table->ValueAt(k);
            for (int32_t n = 0; n < list->Count(); ++n) {
                int32_t index = 0;
                // The first sighting gives the object the next row of `seen`; the flags in a row
                // run parallel to `names`.
                if (!objects.Get((*list)[n], index)) {
                    index = static_cast<int32_t>(seen.size());
                    objects.Set((*list)[n], index);
                    seen.emplace_back(static_cast<size_t>(names.Count()), false);
                }
                if (position >= 0) seen[static_cast<size_t>(index)][static_cast<size_t>(position)] = true;
            }
        }
    }
    // Copies of the incomplete objects: the listed ones go while we look.
    GTable<GrObjectID*> copies;
    GDict<const GrObjectID*, uint8_t, GrObjectIDKeyTraits> incomplete(7);
    for (int32_t i = objects.FirstEntry(); i >= 0; i = objects.NextEntry(i)) {
        const std::vector<bool>& flags = seen[static_cast<size_t>(objects.ValueAt(i))];
        bool complete = true;
        for (size_t n = 0; n < flags.size(); ++n) complete = complete && (flags[n] || !required[n]);
        if (complete) continue;
        GrObjectID* copy = objects.KeyAt(i)->Clone().Release();
        copies.Append(copy);
        incomplete.Set(copy, 1);
    }
    // These keys are the listed identifiers themselves, so the table lets go of them before
    // RemoveIDs deletes some.
    objects.RemoveAll();
    if (!copies.IsEmpty()) RemoveIDs([&incomplete](const IDList& list, int32_t n) { return incomplete.Contains(list[n]); });
    // The table is emptied before the copies that serve as its keys are deleted.
    incomplete.RemoveAll();
    for (int32_t i = copies.Count() - 1; i >= 0; --i) delete copies[i];
}

// Boxes and listed identifiers are frozen before the pending states are settled, so that
// RemoveObject at the end compares frozen identifiers with frozen ones.
void GrRecord::Freeze() {
    // Boxes: the keys' hashes change, so the table is built again.
    GTable<const GrObjectID*> boxKeys;
    GTable<ObjectBox> boxes;
    for (int32_t i = fBoxes.FirstEntry(); i >= 0; i = fBoxes.NextEntry(i)) {
        boxKeys.Append(fBoxes.KeyAt(i));
        boxes.Append(fBoxes.ValueAt(i));
    }
    fBoxes.RemoveAll();
    for (int32_t i = 0; i < boxKeys.Count(); ++i) {
        const_cast<GrObjectID*>(boxKeys[i])->Freeze();
        // Freezing can make two keys equal; the one gathered first then keeps its box.
        if (!fBoxes.Contains(boxKeys[i])) fBoxes.Set(boxKeys[i], boxes[i]);
    }
    for (int32_t i = fVariables.FirstEntry(); i >= 0; i = fVariables.NextEntry(i)) {
        ValueTable* table = fVariables.ValueAt(i);
        for (int32_t k = table->FirstEntry(); k >= 0; k = table->NextEntry(k)) {
            IDList* list = table->ValueAt(k);
            for (int32_t n = 0; n < list->Count(); ++n) (*list)[n]->Freeze();
        }
    }
    GTable<const GrObjectID*> pendingKeys;
    GTable<uint8_t> pendingStates;
    for (int32_t i = fPending.FirstEntry(); i >= 0; i = fPending.NextEntry(i)) {
        pendingKeys.Append(fPending.KeyAt(i));
        pendingStates.Append(fPending.ValueAt(i));
    }
    // Emptied before its keys are frozen, for the same reason as the boxes. The identifiers stay
    // alive in fIDStore, and those entered below become keys of fStates.
    fPending.RemoveAll();
    for (int32_t i = 0; i < pendingKeys.Count(); ++i) {
        const_cast<GrObjectID*>(pendingKeys[i])->Freeze();
        // A pending state that is the reverse of a settled one removes it: a settled 0 that meets
        // a pending 1 leaves no entry, and the object counts as logged again.
        if (ApplyState(fStates, pendingKeys[i], pendingStates[i] != 0)) NoteModified();
    }
    GTable<const GrObjectID*> unlogged;
    // Gathered first, because the loop after this one removes entries from fStates.
    for (int32_t i = fStates.FirstEntry(); i >= 0; i = fStates.NextEntry(i))
        if (fStates.ValueAt(i) == 0) unlogged.Append(fStates.KeyAt(i));
    // Once the object is out of this record's lists, the sign-off has done its work and its state
    // goes too. When nothing was removed the state stays, and CollectObjects uses it to hide the
    // object in linked records.
    for (int32_t i = 0; i < unlogged.Count(); ++i)
        if (RemoveObject(*unlogged[i])) fStates.Remove(unlogged[i]);
}

void GrRecord::GetObjects(GTable<GrRecordObject*>& out) const {
    // A working copy, because CollectObjects adds the states of linked records to it. Pending
    // states are not consulted; they count from the next Freeze.
    StateTable states(7);
    for (int32_t i = fStates.FirstEntry(); i >= 0; i = fStates.NextEntry(i))
        states.Set(fStates.KeyAt(i), fStates.ValueAt(i));
    GTable<const GrRecord*> visited;
    CollectObjects(out, states, visited);
}

void GrRecord::CollectObjects(GTable<GrRecordObject*>& out, StateTable& states,
                              GTable<const GrRecord*>& visited) const {
    // Linked records lead to parent collections; each record is read once
    // even when databases are layered in a circle.
    if (visited.Find(this) >= 0) return;
    visited.Append(this);
    // Local to this record, so an object found both here and in a linked record gives two entries
    // in `out`.
    GDict<const GrObjectID*, GrRecordObject*, GrObjectIDKeyTraits> entries(7);
    for (int32_t i = fVariables.FirstEntry(); i >= 0; i = fVariables.NextEntry(i)) {
        const GName& name = fVariables.KeyAt(i);
        const ValueTable* table = fVariables.ValueAt(i);
        for (int32_t k = table->FirstEntry(); k >= 0; k = table->NextEntry(k)) {
            const IDList* list = table->ValueAt(k);
            for (int32_t n = 0; n < list->Count(); ++n) {
                const GrObjectID* id = (*list)[n];
                // States are looked up by the inner identifier, entries by the whole one. A
                // sign-off of the inner object therefore hides the unique identifiers around it,
                // while without one those that differ get entries of their own.
                const GrObjectID* stateKey = id;
                if (id->GetKind() == GrObjectID::kUnique) {
                    const GrObjectID* inner = static_cast<const GrUniqueObjectID*>(id)->GetInner();
                    if (inner) stateKey = inner;
                }
                uint8_t state = 1;
                // No state and state 1 both list the object; only 0 leaves it out.
                if (states.Get(stateKey, state) && state == 0) continue;
                GrRecordObject* entry = nullptr;
                if (!entries.Get(id, entry)) {
                    entry = new GrRecordObject(id->Clone());
                    out.Append(entry);
                    // The key is the entry's own copy of the identifier, not the listed one.
                    entries.Set(&entry->GetID(), entry);
                }
                entry->SetValue(name, table->KeyAt(k)->Clone());
            }
        }
    }
    for (int32_t i = 0; i < fLinked.Count(); ++i) {
        const GrRecord* linked = fLinked[i];
        // States already known win, so the record read first decides: with 1 here and 0 in the
        // linked record, the object stays listed. They are added before the linked record is read,
        // because they also govern its own values.
        for (int32_t k = linked->fStates.FirstEntry(); k >= 0; k = linked->fStates.NextEntry(k))
            if (!states.Contains(linked->fStates.KeyAt(k))) states.Set(linked->fStates.KeyAt(k), linked->fStates.ValueAt(k));
        linked->CollectObjects(out, states, visited);
    }
}

// The result is kept in fFirstBox, so the search runs once, and not at all for a record read back.
// The table need not be walked in logging order, hence the comparison: of boxes numbered 2, 0 and
// 1, the one numbered 0 is taken.
void GrRecord::GetFirstObjectBBox(GRectBase<double>& out) {
    if (!fFirstBox) {
        fFirstBox = new GRectBase<double>();
        int32_t best = -1;
        for (int32_t i = fBoxes.FirstEntry(); i >= 0; i = fBoxes.NextEntry(i)) {
            const ObjectBox& box = fBoxes.ValueAt(i);
            if (best < 0 || box.insertion < best) {
                best = box.insertion;
                *fFirstBox = box.box;
            }
        }
    }
    out = *fFirstBox;
}

// Both drops come before the test for emptiness, as they can take out the last identifiers. Only
// settled states are stored, so a pending one must go through Freeze before it can reach the
// dictionary.
GAObject GrRecord::Write(const GADoc& doc) {
    DropIncompleteIDs();
    DropDuplicateIDs();
    if (IsEmpty()) return GAObject();
    GADict dict(doc, kGAIndirect);
    GRectBase<double> first;
    GetFirstObjectBBox(first);
    // An empty box is left out; the reading constructor treats this entry as optional.
    if (!first.IsEmpty()) dict.Put(GName("FirstObjectBBox"), GrWriteRect(doc, first));
    dict.Put(GName("Configuration"), fConfiguration->Write(doc));
    if (fVariables.Count() > 0) {
        GADict logged(doc, kGAIndirect);
        // The nesting is what the reading constructor walks: a variable name leads to an array of
        // entries, and each entry pairs one value with the identifiers logged for it.
        for (int32_t i = fVariables.FirstEntry(); i >= 0; i = fVariables.NextEntry(i)) {
            const ValueTable* table = fVariables.ValueAt(i);
            GAArray values(doc, kGAIndirect);
            for (int32_t k = table->FirstEntry(); k >= 0; k = table->NextEntry(k)) {
                GADict entry(doc, kGADirect);
                entry.Put(GName("Value"), table->KeyAt(k)->Write(doc));
                GTable<const GrObjectID*> ids;
                const IDList* list = table->ValueAt(k);
                for (int32_t n = 0; n < list->Count(); ++n) ids.Append((*list)[n]);
                entry.Put(GName("IDs"), GrRecordWriteIDs(doc, ids));
                values.Append(entry);
            }
            logged.Put(fVariables.KeyAt(i), values);
        }
        dict.Put(GName("LoggedVariables"), logged);
    }
    GTable<const GrObjectID*> unlogged;
    GTable<const GrObjectID*> relogged;
    // State 0 goes to UnLoggedIDs and the rest to ReLoggedIDs; a list without members gets no
    // entry.
    for (int32_t i = fStates.FirstEntry(); i >= 0; i = fStates.NextEntry(i))
        (fStates.ValueAt(i) ? relogged : unlogged).Append(fStates.KeyAt(i));
    if (!unlogged.IsEmpty()) dict.Put(GName("UnLoggedIDs"), GrRecordWriteIDs(doc, unlogged));
    if (!relogged.IsEmpty()) dict.Put(GName("ReLoggedIDs"), GrRecordWriteIDs(doc, relogged));
    return dict;
}
