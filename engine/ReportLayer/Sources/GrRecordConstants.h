#pragma once
// The named values that are the same for every hit of a record
// configuration ("Category", "ActionID", ...). The constants own their
// values.
#include "GADict.h"
#include "GAllocator.h"
#include "GAutoPtr.h"
#include "GDict.h"
#include "GName.h"
#include "GTable.h"

class GADoc;
class GrRecordConfigStore;
class GrValue;

class GrRecordConstants : public GFastAllocatable {
public:
    explicit GrRecordConstants(GrRecordConfigStore* store);
    // Clones of the values of `other`.
    GrRecordConstants(const GrRecordConstants& other, GrRecordConfigStore* store);
    // Every entry of the dictionary read as a value; the dictionary is kept.
    GrRecordConstants(const GADict& dict, GrRecordConfigStore* store);
    GrRecordConstants(const GrRecordConstants&) = delete;
    GrRecordConstants& operator=(const GrRecordConstants&) = delete;
    virtual ~GrRecordConstants();
    // The kept dictionary for its own document; otherwise a new indirect
    // dictionary of every value under its name (kept and registered when
    // there is a store).
    virtual GAObject Write(const GADoc& doc);

    // Takes the value, replacing an earlier value of the name.
    void SetOwnedValue(const GName& name, GAutoPtr<GrValue> value);
    // Null for a name without value.
    const GrValue* Get(const GName& name) const;
    const GTable<GName>& GetNames();
    // As many entries, each value of this one equivalent to the other's.
    bool IsEqual(const GrRecordConstants& other) const;
    const GADict& GetPersisted() const { return fPersisted; }

private:
    GDict<GName, GrValue*> fValues;
    GTable<GName>* fNames = nullptr;
    GADict fPersisted;
    GrRecordConfigStore* fStore;
};
