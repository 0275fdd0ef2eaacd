/*
 * Writes the record that marks a PDF copy as an annotated report, and finishes the file with a
 * checksum stamp. The recording functions and ArchiveHistory put their entries into one private
 * dictionary, made on first need. SaveWithStamp has to come last, because entries made after it
 * are not in the file it writes. During that save a receiver answers two document signals: it
 * fills in the stamp's placeholder before the write and puts the checksum over it afterwards.
 */
#include "GrAnnotatedReportRecord.h"

#include "GAArray.h"
#include "GADeepCloneStrategy.h"
#include "GADoc.h"
#include "GADocDidSaveMessage.h"
#include "GADocSaveParams.h"
#include "GADocSignals.h"
#include "GADocWillSaveMessage.h"
#include "GAFlateFilter.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GException.h"
#include "GFileInStream.h"
#include "GName.h"
#include "GODocument.h"
#include "GReceiver.h"
#include "GRectBase.h"
#include "GTable.h"
#include "GcwCertifyWorkflowInterface.h"
#include "GcwEditLogRecord.h"
#include "GmTempFile.h"
#include "GrReportPrivateData.h"
#include "GrStampChecksum.h"

namespace GrAnnotatedReportSupport {

namespace {

constexpr int32_t kCreatedAnnotatedReportText = 46021;
const double kArchivePageSide = 500;

// The entry of the dictionary, made (indirect, by `make`) when it holds no
// object of the kind.
template <class T>
T ARREntry(const GADoc& document, const GADict& dict, const char* key, int32_t kind) {
    GAObject found;
    dict.Get(found, GName(key));
    // The caller must pass the kind that belongs to T, as nothing here checks that the two agree.
    if (found.GetType() == kind) return T(found);
    T made(document, kGAIndirect);
    dict.Put(GName(key), made);
    return made;
}

// Different handles can stand for one document, so the objects behind them are compared. The
// receivers use this to pass over saves of other documents.
bool ARRSameDocument(const GADoc& a, const GADoc& b) { return a.GetObjectImp() == b.GetObjectImp(); }

// Reserves the stamp's room before the document's save and writes the
// stamp over it once the file is written.
class GrAnnotatedStampWriter : public GReceiver<GADocWillSaveMessage>, public GReceiver<GADocDidSaveMessage> {
public:
    // Connects for the writer's lifetime only, so the writer must exist before Save is called and
    // must outlive it.
    explicit GrAnnotatedStampWriter(const GADoc& document) : fDocument(document) {
        GReceiver<GADocWillSaveMessage>::Connect(kGADocWillSave);
        GReceiver<GADocDidSaveMessage>::Connect(kGADocDidSave);
    }
    ~GrAnnotatedStampWriter() override {
        GReceiver<GADocDidSaveMessage>::Disconnect(kGADocDidSave);
        GReceiver<GADocWillSaveMessage>::Disconnect(kGADocWillSave);
    }
    // A copy would not run the connecting constructor, yet its destructor would disconnect.
    GrAnnotatedStampWriter(const GrAnnotatedStampWriter&) = delete;
    GrAnnotatedStampWriter& operator=(const GrAnnotatedStampWriter&) = delete;

    // The placeholder must be in the array before the file is written. The stamp later replaces it
    // in place, and text of another width would shift the bytes behind it.
    void Receive(int32_t, const GADocWillSaveMessage& message) override {
        if (!ARRSameDocument(message.GetDoc(), fDocument)) return;
        FillStampPlaceholder(fDocument, GetStampArray(fDocument));
    }
    // The digest is taken over the finished file, so it cannot be worked out before the write is
    // done.
    void Receive(int32_t, const GADocDidSaveMessage& message) override {
        if (!ARRSameDocument(message.GetDoc(), fDocument)) return;
        // A stamp whose text is not found stays the placeholder: the save
        // itself has succeeded.
        WriteStampChecksum(StampDocumentPair(fDocument, fDocument), GetStampArray(fDocument));
    }

private:
    GADoc fDocument;
};

// Suspends the certify workflow's notifications while it lives.
class ARRSuspendedNotifications {
public:
    ARRSuspendedNotifications() : fWorkflow(GetCertifyWorkflow()) {
        if (fWorkflow) fWorkflow->SuspendNotifications(false);
    }
    ~ARRSuspendedNotifications() {
        if (fWorkflow) fWorkflow->SuspendNotifications(true);
    }
    ARRSuspendedNotifications(const ARRSuspendedNotifications&) = delete;
    ARRSuspendedNotifications& operator=(const ARRSuspendedNotifications&) = delete;

private:
    GcwCertifyWorkflowInterface* fWorkflow;
};

}  // namespace

GADict GetAnnotatedReportDict(const GADoc& document) {
    return ARREntry<GADict>(document, GetReportPrivateDict(document), "AnnotatedReport", kGADict);
}

GAArray GetStampArray(const GADoc& document) {
    return ARREntry<GAArray>(document, GetAnnotatedReportDict(document), "AnnotatedReportStamp", kGAArray);
}

void RecordVersion(const GADoc& document) {
    GetAnnotatedReportDict(document).Put(GName("AnnotatedReportVersion"),
                                         GANumber(document, kRecordVersion, kGADirect));
}

void RecordSecurity(const GADoc& document, int32_t security) {
    static const char* const names[] = {"LowResolutionPrintingAllowed", "EditingNotAllowed"};
    // Guards the array lookup. A value outside the range leaves an earlier "ReportSecurity" entry
    // as it was.
    if (security < 0 || security > 1) return;
    GetAnnotatedReportDict(document).Put(GName("ReportSecurity"),
                                         GAName(document, GBuffer(names[security]), kGADirect));
}

// Copies the present values, so it must run before the annotation changes any of these entries.
// The record lies in the same private dictionary, but its key is not among the four copied, so it
// is not copied into itself.
void RecordRestoreEntries(const GADoc& document) {
    const GADict restore =
        ARREntry<GADict>(document, GetAnnotatedReportDict(document), "RestoreEditDocumentKeys", kGADict);
    const GADict privateDict = GetReportPrivateDict(document);
    for (const char* key : {"ReportDatabase", "FileInfo", "VudurudizEngine", "ReportingApplication"})
        CopyEntry(privateDict, restore, GName(key));
    GADict catalog;
    document.GetCatalog(catalog);
    CopyEntry(catalog, restore, GName("PageMode"));
}

void CopyEntry(const GADict& source, const GADict& target, const GName& key) {
    GAObject value;
    source.Get(value, key);
    // Removal keeps a repeated record true to its source: when the catalog has no "PageMode", a
    // copy left by an earlier call goes too.
    if (!value.IsValid() || value.GetType() == kGANull) {
        target.Remove(key);
    } else if (value.IsDirect()) {
        // A direct value has no object number by which two dictionaries could share it, so the
        // target gets a clone made for its own document.
        GADeepCloneStrategy deep;
        GAObject copy(value);
        copy.Clone(deep, target.GetDoc());
        target.Put(key, copy);
    } else {
        target.Put(key, value);
    }
}

// Does nothing without a workflow. Otherwise the history goes into a one-page document, which is
// saved to a temporary file and read back as the content of a Flate-compressed stream.
void ArchiveHistory(GODocument& copy) {
    GcwCertifyWorkflowInterface* workflow = GetCertifyWorkflow();
    if (!workflow) return;
    GmTempFile temporary("theTempPath_XXXXX.pdf");
    {
        // The inner block ends the archive's life before the temporary file is opened for reading.
        GODocument archive(true);
        archive.EnsureCatalog();
        archive.InsertNewPage(0, GRectBase<double>(0, 0, kArchivePageSide, kArchivePageSide));
        // The history and the creation record must both be in the archive before it is saved, as
        // the copy receives only the saved bytes.
        workflow->TakeOverHistory(copy.GetGADoc(), archive.GetGADoc(), 0);
        int32_t recordId = -1;
        const int32_t application = workflow->GetDefaultApplicationId();
        workflow->LogEdit(archive.GetGADoc(), GcwEditLogRecord(kCreatedAnnotatedReportText), recordId, application);
        ARRSuspendedNotifications suspended;
        archive.Save(GADocSaveParams(0, temporary.GetPath(), 0, 0));
    }
    const GADoc& document = copy.GetGADoc();
    GFileInStream bytes(temporary.GetPath());
    GTable<GAFilter> filters;
    filters.Append(GAFlateFilter(1, 1, 1, 8));
    const GAStream stream(document, GADict(document, kGADirect), bytes, filters, 0);
    GetAnnotatedReportDict(document).Put(GName("VarnetWFHistory"), stream);
}

// The length is entered before the save so that it is part of the update. It is the caller's
// measure of the file as it stood: with 20000 bytes, the incremental update begins at offset
// 20000. The conversion to double is exact for lengths up to 2^53.
void SaveWithStamp(const GADoc& document, int64_t length) {
    GetAnnotatedReportDict(document).Put(GName("EditDocumentLength"),
                                         GANumber(document, static_cast<double>(length), kGADirect));
    // Declared before the save and alive until the function returns, so it receives both signals.
    // If Save throws, its destructor still disconnects it.
    GrAnnotatedStampWriter writer(document);
    GODocument model(document, false);
    model.Save(GADocSaveParams(GADocSaveParams::kIncremental));
}

bool IsCertified(const GADoc& document) {
    GcwCertifyWorkflowInterface* workflow = GetCertifyWorkflow();
    return workflow && workflow->IsCertified(document);
}

}  // namespace GrAnnotatedReportSupport
