#pragma once
// The records of one holder, at most one per configuration. A collection
// may lie over a parent collection (of the parent database), whose records
// of equivalent configurations its records are linked to.
#include "GAObject.h"
#include "GAutoPtr.h"
#include "GDict.h"
#include "GTable.h"

class GAArray;
class GADoc;
class GrRecord;
class GrRecordCollectionParent;
class GrRecordConfigStore;
class GrRecordConfiguration;

class GrRecordCollection {
public:
    explicit GrRecordCollection(GrRecordCollectionParent* owner);
    // Reads every element (a record dictionary); a later record of the
    // same configuration replaces an earlier one.
    GrRecordCollection(const GAArray& records, GrRecordCollectionParent* owner);
    virtual ~GrRecordCollection();
    GrRecordCollection(const GrRecordCollection&) = delete;
    GrRecordCollection& operator=(const GrRecordCollection&) = delete;
    // A direct array of the records that save as dictionaries, in the order
    // they were made or read.
    virtual GAObject Write(const GADoc& doc);

    GrRecord* GetOrCreateRecord(GrRecordConfiguration* configuration);
    // The record of `configuration` in the collection a holder makes on
    // first use (in `slot`, owned by `owner`, over `parent`).
    static GrRecord* GetOrCreateRecordIn(GAutoPtr<GrRecordCollection>& slot, GrRecordCollectionParent* owner,
                                         GrRecordCollection* parent, GrRecordConfiguration* configuration);
    // Null when the collection has no record of the configuration.
    GrRecord* FindRecord(GrRecordConfiguration* configuration) const;
    // The configurations of this collection's records, then of the parent
    // collection's, and so on.
    void GetConfigurations(GTable<GrRecordConfiguration*>& out) const;
    void SetParentCollection(GrRecordCollection* parent);
    GrRecordCollection* GetParentCollection() const { return fParent; }
    void LinkRecord(GrRecord* record);
    // The records of this collection for the configuration (resolved to
    // this database's configurations); when there are none, those of the
    // nearest parent collection that has some.
    void FindRecordsFor(GrRecordConfiguration* configuration, GTable<GrRecord*>& out) const;
    void ResolveConfigurations(GrRecordConfiguration* configuration, GTable<GrRecordConfiguration*>& out) const;
    void FreezeAll();
    void NormaliseAll();
    static void ReadConfigurationList(const GAArray& records, GrRecordConfigStore& store,
                                      GTable<GrRecordConfiguration*>& out);

    GrRecordCollectionParent* GetOwner() const { return fOwner; }
    int32_t GetRecordCount() const { return fRecords.Count(); }
    // The records in the order they were made or read.
    void GetRecords(GTable<GrRecord*>& out) const;

private:
    GrRecordConfigStore* Store() const;

    GrRecordCollectionParent* fOwner;
    GDict<GrRecordConfiguration*, GrRecord*> fRecords;
    // The same records in the order they were made or read: the table's own
    // order follows the configurations' addresses, which differ from run to
    // run, and what is written or listed must not.
    GTable<GrRecord*> fOrder;
    GrRecordCollection* fParent = nullptr;
};
