/*
 * Keeps one holder's records under two views: a table keyed by configuration pointer for lookup,
 * and a list in order of making that owns the records and drives writing, listing and deletion.
 * Both must change together. A configuration from another database is first resolved, through its
 * related configurations, to those of this collection's own store, and only then looked up.
 * Searches and links go up the chain of parent collections, and links are rebuilt when the parent
 * is set.
 */
#include "GrRecordCollection.h"

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GName.h"
#include "GrRecord.h"
#include "GrRecordCollectionParent.h"
#include "GrRecordConfigStore.h"
#include "GrRecordConfiguration.h"
#include "GrReportDatabase.h"

GrRecordCollection::GrRecordCollection(GrRecordCollectionParent* owner) : fOwner(owner), fRecords(7) {}

// Records read here get no links yet, as there is no parent at this point; SetParentCollection
// links them afterwards.
GrRecordCollection::GrRecordCollection(const GAArray& records, GrRecordCollectionParent* owner)
    : fOwner(owner), fRecords(7) {
    try {
        const int32_t count = records.GetCount();
        for (int32_t i = 0; i < count; ++i) {
            GADict dict;
            records.GetDict(dict, i);
            GrRecord* record = new GrRecord(dict, this);
            GrRecord* earlier = nullptr;
            if (fRecords.Get(record->GetConfiguration(), earlier)) {
                // The new record takes over the list position of the one it replaces. With records
                // for A, B and A again, the order ends as the second A, then B. The slot is
                // overwritten before the delete, so the list does not hold a deleted record if a
                // later element throws.
                fOrder[fOrder.Find(earlier)] = record;
                delete earlier;
            } else {
                fOrder.Append(record);
            }
            fRecords.Set(record->GetConfiguration(), record);
        }
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the records made
        // so far are deleted here before the exception goes on.
        for (int32_t i = 0; i < fOrder.Count(); ++i) delete fOrder[i];
        throw;
    }
}

GrRecord* GrRecordCollection::GetOrCreateRecordIn(GAutoPtr<GrRecordCollection>& slot, GrRecordCollectionParent* owner,
                                                  GrRecordCollection* parent, GrRecordConfiguration* configuration) {
    // Owner and parent count only on the call that fills the slot; later calls use the collection
    // as it stands, whatever they pass for these two.
    if (!slot.Get()) {
        slot = GAutoPtr<GrRecordCollection>(new GrRecordCollection(owner));
        if (parent) slot->SetParentCollection(parent);
    }
    return slot->GetOrCreateRecord(configuration);
}

GrRecordCollection::~GrRecordCollection() {
    for (int32_t i = 0; i < fOrder.Count(); ++i) delete fOrder[i];
}

// Null without an owner or when the owner has no database. ResolveConfigurations then treats no
// configuration as its own and yields nothing.
GrRecordConfigStore* GrRecordCollection::Store() const {
    GrReportDatabase* database = fOwner ? fOwner->GetReportDatabase() : nullptr;
    return database ? &database->GetConfigurationStore() : nullptr;
}

GAObject GrRecordCollection::Write(const GADoc& doc) {
    GAArray array(doc, kGADirect);
    for (int32_t i = 0; i < fOrder.Count(); ++i) {
        const GAObject saved = fOrder[i]->Write(doc);
        // A record may save as something other than a dictionary; it is then left out of the array
        // but stays in the collection.
        if (saved.GetType() == kGADict) array.Append(saved);
    }
    return array;
}

// The lookup is by pointer, so a configuration of another store is not matched to an equal one
// here; callers that need this go through FindRecordsFor.
GrRecord* GrRecordCollection::GetOrCreateRecord(GrRecordConfiguration* configuration) {
    GrRecord* record = nullptr;
    if (fRecords.Get(configuration, record)) return record;
    record = new GrRecord(configuration, this);
    LinkRecord(record);
    fRecords.Set(configuration, record);
    fOrder.Append(record);
    return record;
}

GrRecord* GrRecordCollection::FindRecord(GrRecordConfiguration* configuration) const {
    GrRecord* record = nullptr;
    fRecords.Get(configuration, record);
    return record;
}

void GrRecordCollection::GetRecords(GTable<GrRecord*>& out) const {
    for (int32_t i = 0; i < fOrder.Count(); ++i) out.Append(fOrder[i]);
}

void GrRecordCollection::GetConfigurations(GTable<GrRecordConfiguration*>& out) const {
    GTable<const GrRecordCollection*> visited;
    // The visited list ends the walk if the parent chain runs in a circle. Configurations are not
    // compared across levels.
    for (const GrRecordCollection* c = this; c && visited.Find(c) < 0; c = c->fParent) {
        visited.Append(c);
        for (int32_t i = 0; i < c->fOrder.Count(); ++i) out.Append(c->fOrder[i]->GetConfiguration());
    }
}

void GrRecordCollection::SetParentCollection(GrRecordCollection* parent) {
    fParent = parent;
    // Links point into the former parent's records, so they are worked out anew for the records
    // already here; GetOrCreateRecord links later ones as it makes them.
    for (int32_t i = 0; i < fOrder.Count(); ++i) LinkRecord(fOrder[i]);
}

// Builds the whole list of links and hands it over at once. Without a parent or a configuration
// the list handed over is empty.
void GrRecordCollection::LinkRecord(GrRecord* record) {
    GTable<GrRecord*> linked;
    if (fParent && record->GetConfiguration()) {
        GTable<GrRecordConfiguration*> related;
        record->GetConfiguration()->GetRelated(related);
        for (int32_t i = 0; i < related.Count(); ++i) fParent->FindRecordsFor(related[i], linked);
    }
    record->SetLinkedRecords(linked);
}

// Walks the graph of related configurations with an explicit stack and does not go beyond one that
// belongs to this store. If X is foreign and related to A (ours) and Y (foreign), and Y to B
// (ours), then Y is taken before A and the result is B, A. The examined list keeps circular
// relations from looping.
void GrRecordCollection::ResolveConfigurations(GrRecordConfiguration* configuration,
                                               GTable<GrRecordConfiguration*>& out) const {
    GrRecordConfigStore* store = Store();
    GTable<GrRecordConfiguration*> work;
    GTable<GrRecordConfiguration*> examined;
    work.Append(configuration);
    while (!work.IsEmpty()) {
        GrRecordConfiguration* next = work[work.Count() - 1];
        work.RemoveAt(work.Count() - 1);
        if (!next || examined.Find(next) >= 0) continue;
        examined.Append(next);
        if (store && store->Contains(next)) {
            out.Append(next);
        } else {
            GTable<GrRecordConfiguration*> related;
            next->GetRelated(related);
            for (int32_t i = 0; i < related.Count(); ++i) work.Append(related[i]);
        }
    }
}

void GrRecordCollection::FindRecordsFor(GrRecordConfiguration* configuration, GTable<GrRecord*>& out) const {
    GTable<const GrRecordCollection*> visited;
    for (const GrRecordCollection* c = this; c && visited.Find(c) < 0; c = c->fParent) {
        visited.Append(c);
        GTable<GrRecordConfiguration*> resolved;
        // Each level resolves the original configuration against its own store, because a parent
        // collection may belong to another database.
        c->ResolveConfigurations(configuration, resolved);
        bool found = false;
        for (int32_t i = 0; i < resolved.Count(); ++i) {
            if (GrRecord* record = c->FindRecord(resolved[i])) {
                out.Append(record);
                found = true;
            }
        }
        // Records from different levels are not mixed: the first level with a record ends the
        // search.
        if (found) return;
    }
}

void GrRecordCollection::FreezeAll() {
    for (int32_t i = 0; i < fOrder.Count(); ++i) fOrder[i]->Freeze();
}

void GrRecordCollection::NormaliseAll() {
    for (int32_t i = 0; i < fOrder.Count(); ++i) {
        fOrder[i]->DropDuplicateIDs();
        fOrder[i]->DropIncompleteIDs();
    }
}

// Yields one configuration for each array element, in array order and with repeats kept, and makes
// no records.
void GrRecordCollection::ReadConfigurationList(const GAArray& records, GrRecordConfigStore& store,
                                               GTable<GrRecordConfiguration*>& out) {
    for (int32_t i = 0; i < records.GetCount(); ++i) {
        GADict record;
        records.GetDict(record, i);
        GADict configuration;
        record.GetDict(configuration, GName("Configuration"));
        out.Append(store.FromPersisted(configuration));
    }
}
