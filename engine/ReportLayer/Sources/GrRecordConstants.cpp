/*
 * Keeps a table of owned values by name and writes it as a dictionary. Values enter through
 * SetOwnedValue, also when copied or read from a document, so the table holds no null and each
 * value is deleted exactly once. The list of names is built on request and dropped on each change.
 */
#include "GrRecordConstants.h"

#include "GADictIterator.h"
#include "GADoc.h"
#include "GrFactory.h"
#include "GrRecordConfigStore.h"
#include "GrValue.h"
#include "GrWriteSupport.h"

GrRecordConstants::GrRecordConstants(GrRecordConfigStore* store) : fValues(7), fStore(store) {}

GrRecordConstants::GrRecordConstants(const GrRecordConstants& other, GrRecordConfigStore* store)
    : fValues(7), fStore(store) {
    for (int32_t i = other.fValues.FirstEntry(); i >= 0; i = other.fValues.NextEntry(i))
        SetOwnedValue(other.fValues.KeyAt(i), other.fValues.ValueAt(i)->Clone());
}

GrRecordConstants::GrRecordConstants(const GADict& dict, GrRecordConfigStore* store) : fValues(7), fStore(store) {
    GADictIterator it(dict);
    GName key("Type");
    GAObject value;
    while (it.Next(key, value)) SetOwnedValue(key, GrFactory::GetInstance().ReadValue(value));
    fPersisted = dict;
}

GrRecordConstants::~GrRecordConstants() {
    for (int32_t i = fValues.FirstEntry(); i >= 0; i = fValues.NextEntry(i)) delete fValues.ValueAt(i);
    delete fNames;
}

void GrRecordConstants::SetOwnedValue(const GName& name, GAutoPtr<GrValue> value) {
    if (!value.Get()) return;
    // A borrowed value is cloned before the previous one is deleted, because it may be that very
    // object.
    if (!value.Owns()) value = value->Clone();
    GrValue* previous = nullptr;
    if (fValues.Get(name, previous)) delete previous;
    fValues.Set(name, value.Release());
    // References handed out by GetNames end here, so don't set values while walking that list.
    delete fNames;
    fNames = nullptr;
}

const GrValue* GrRecordConstants::Get(const GName& name) const {
    GrValue* value = nullptr;
    fValues.Get(name, value);
    return value;
}

const GTable<GName>& GrRecordConstants::GetNames() {
    if (!fNames) {
        fNames = new GTable<GName>();
        for (int32_t i = fValues.FirstEntry(); i >= 0; i = fValues.NextEntry(i)) fNames->Append(fValues.KeyAt(i));
    }
    return *fNames;
}

// With equal counts, finding each name of this table in the other proves both have the same names.
// {A, B} against {A, C} fails at B.
bool GrRecordConstants::IsEqual(const GrRecordConstants& other) const {
    if (fValues.Count() != other.fValues.Count()) return false;
    for (int32_t i = fValues.FirstEntry(); i >= 0; i = fValues.NextEntry(i)) {
        const GrValue* theirs = other.Get(fValues.KeyAt(i));
        if (!theirs || !fValues.ValueAt(i)->IsEquivalent(*theirs)) return false;
    }
    return true;
}

GAObject GrRecordConstants::Write(const GADoc& doc) {
    if (GrRecordConfigStore::ReusePersisted(fPersisted, doc, fStore, this)) return fPersisted;
    GADict dict(doc, kGAIndirect);
    for (int32_t i = fValues.FirstEntry(); i >= 0; i = fValues.NextEntry(i))
        dict.Put(fValues.KeyAt(i), fValues.ValueAt(i)->Write(doc));
    // Without a store nothing is kept, so the next call builds another dictionary.
    if (fStore) {
        fPersisted = dict;
        fStore->RegisterSaved(dict, this);
    }
    return dict;
}
