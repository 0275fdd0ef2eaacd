#pragma once
// The records of one save, keyed by the id of the object in the document
// (number and generation; flags never take part). The writers write every
// reference through it, so a reference to an object that was merged away or
// renumbered names the number the object is written under.
#include <cstdint>

#include "GAObjectId.h"
#include "GARenumbering.h"
#include "GASaveInfo.h"
#include "GDict.h"

class GASaveInfoTable : public GARenumbering {
public:
    typedef GDict<GAObjectId, GASaveInfo> Records;

    GASaveInfoTable();
    ~GASaveInfoTable() override;
    GASaveInfoTable(const GASaveInfoTable&) = delete;
    GASaveInfoTable& operator=(const GASaveInfoTable&) = delete;

    // The record's number and generation.
    bool Lookup(const GAObjectId& id, GAObjectId& saved) const override;

    int32_t Count() const { return fRecords.Count(); }
    bool Contains(const GAObjectId& id) const { return fRecords.Contains(Key(id)); }
    // Inserts the record or replaces the one of the same id.
    GASaveInfo& Set(const GAObjectId& id, const GASaveInfo& info);
    // The stored record, or null; valid until the next insertion.
    GASaveInfo* Find(const GAObjectId& id) { return fRecords.Lookup(Key(id)); }
    const GASaveInfo* Find(const GAObjectId& id) const { return fRecords.Lookup(Key(id)); }
    bool Remove(const GAObjectId& id) { return fRecords.Remove(Key(id)); }

    // The records in slot order, the order in which saves treat them:
    //   for (int32_t i = r.FirstEntry(); i >= 0; i = r.NextEntry(i)) ...
    Records& GetRecords() { return fRecords; }
    const Records& GetRecords() const { return fRecords; }

    // The id as the table keys it: number and generation, no flags.
    static GAObjectId Key(const GAObjectId& id) { return GAObjectId(id.GetNumber(), id.GetGeneration()); }

private:
    Records fRecords;
};
