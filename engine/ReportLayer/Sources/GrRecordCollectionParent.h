#pragma once
// The holder of a record collection (the report database, its document and
// page slices): it leads to the report database whose configuration store
// the records use, and carries the modified flag that changes of the
// records set, up through the holders that track modifications.
#include <cstdint>

#include "GTable.h"

class GrReportDatabase;

class GrRecordCollectionParent {
public:
    GrRecordCollectionParent() = default;
    virtual ~GrRecordCollectionParent();
    virtual GrReportDatabase* GetReportDatabase() = 0;

    // Sets the flag here and in every parent, as long as they track
    // modifications.
    void NoteModified();
    void PushModified();
    void PopModified();

    bool IsModified() const { return fModified; }
    void SetModified(bool modified) { fModified = modified; }
    bool TracksModifications() const { return fTrackModifications; }
    void SetTrackModifications(bool track) { fTrackModifications = track; }
    GrRecordCollectionParent* GetParentHolder() const { return fParent; }
    void SetParentHolder(GrRecordCollectionParent* parent) { fParent = parent; }

private:
    bool fModified = false;
    bool fTrackModifications = false;
    GTable<uint8_t> fSavedModified;
    GrRecordCollectionParent* fParent = nullptr;
};
