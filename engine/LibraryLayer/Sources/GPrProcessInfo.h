#pragma once
// The record of one preflight run through the library interface: the caller
// puts the document and the pages in, the run puts its report store, the
// copy of the profile it ran and its certify record in, and the caller takes
// the report store out.
//
// The three slots own what they are handed. Handing in another object
// deletes the one held before when the record owns it; handing in the object
// the record already holds only takes over its ownership, so an object that
// goes out and comes back is deleted once. After TakeReportStore the record
// still points at the store without owning it: the caller's pointer decides
// its life.
#include "GAutoPtr.h"
#include "GRangeSet.h"
#include "GTable.h"

class GODocument;
class GOVisitorBase;
class GmAcquiredProfile;
class GrCertifiedVudurudizInfo;
class GrRDBHolder;

class GPrProcessInfo {
public:
    // No document, every page, empty slots.
    GPrProcessInfo();
    // Deletes what the slots still own.
    virtual ~GPrProcessInfo();

    GPrProcessInfo(const GPrProcessInfo&) = delete;
    GPrProcessInfo& operator=(const GPrProcessInfo&) = delete;

    // The run hands in its list of extra visitors to run after the profile's
    // own; a caller's subclass appends to it. None are added here.
    virtual void AddExtraVisitors(GTable<GOVisitorBase*>& extra);

    // Not owned.
    void SetDocument(GODocument* document) { fDocument = document; }
    GODocument* GetDocument() const { return fDocument; }

    // Empty: the whole document.
    void SetPageRanges(const GRangeSet& ranges) { fPageRanges = ranges; }
    const GRangeSet& GetPageRanges() const { return fPageRanges; }

    void SetReportStore(const GAutoPtr<GrRDBHolder>& store);
    GrRDBHolder* GetReportStore() const { return fReportStore.Get(); }
    // The report store with its ownership (an empty pointer when there is
    // none).
    GAutoPtr<GrRDBHolder> TakeReportStore();

    void SetProfileCopy(const GAutoPtr<GmAcquiredProfile>& profile);
    GmAcquiredProfile* GetProfileCopy() const { return fProfileCopy.Get(); }

    void SetCertifyRecord(const GAutoPtr<GrCertifiedVudurudizInfo>& record);
    GrCertifiedVudurudizInfo* GetCertifyRecord() const { return fCertifyRecord.Get(); }

    // Whether the record owns what its slots hold.
    bool OwnsReportStore() const { return fReportStore.Owns(); }
    bool OwnsProfileCopy() const { return fProfileCopy.Owns(); }
    bool OwnsCertifyRecord() const { return fCertifyRecord.Owns(); }

private:
    GODocument* fDocument;
    GRangeSet fPageRanges;
    GAutoPtr<GrRDBHolder> fReportStore;
    GAutoPtr<GmAcquiredProfile> fProfileCopy;
    GAutoPtr<GrCertifiedVudurudizInfo> fCertifyRecord;
};
