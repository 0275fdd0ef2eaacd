#include "GrRDBSliceDoc.h"

#include "GAArray.h"
#include "GAName.h"
#include "GAString.h"
#include "GName.h"
#include "GPathName.h"
#include "GrRecordCollection.h"
#include "GrReportDatabase.h"

namespace {
constexpr int32_t kGrSliceDocWillClose = 707;
constexpr int32_t kGrSliceDocClosed = 708;

GAString GrSliceDocHexString(const GADoc& doc, const GBuffer& bytes) {
    GAString text(doc, bytes, kGADirect);
    text.SetHex(true);
    return text;
}
}  // namespace

GrRDBSliceDoc::GrRDBSliceDoc(const GADoc& document, GrReportDatabase* database)
    : fDatabase(database),
      fDocument(document),
      fPath(document.IsValid() ? document.PathName().GetString() : GString()),
      fPages(document, this),
      fRecords(new GrRecordCollection(this)) {
    SetParentHolder(database);
    AttachDocument(document);
    SetTrackModifications(true);
}

GrRDBSliceDoc::~GrRDBSliceDoc() { GReceiver<GADoc>::DisconnectAll(); }

void GrRDBSliceDoc::AttachDocument(const GADoc& document) {
    fDocument = document;
    GReceiver<GADoc>::DisconnectAll();
    if (fDocument.IsValid()) {
        GReceiver<GADoc>::Connect(kGrSliceDocWillClose);
        GReceiver<GADoc>::Connect(kGrSliceDocClosed);
    }
}

void GrRDBSliceDoc::GetFileIdentifier(GBuffer& first, GBuffer& second) const {
    if (fDocument.IsValid()) {
        fDocument.GetID(first, second);
        return;
    }
    first = fStoredID[0];
    second = fStoredID[1];
}

GrRDBSlicePage* GrRDBSliceDoc::GetOrCreatePageSlice(GOPage& page) { return fPages.GetOrCreate(page); }

GrRDBSlicePage* GrRDBSliceDoc::GetPageSlice(int32_t pageIndex) const { return fPages.Get(pageIndex); }

GrRecord* GrRDBSliceDoc::AddRecord(GrRecordConfiguration* configuration) {
    return fRecords->GetOrCreateRecord(configuration);
}

void GrRDBSliceDoc::FindRecords(GrRecordConfiguration* configuration, GTable<GrRecord*>& out) const {
    fRecords->FindRecordsFor(configuration, out);
}

GADict GrRDBSliceDoc::Write(const GADoc& doc) {
    GADict dict(doc, kGAIndirect);
    dict.Put(GName("Type"), GAName(doc, GBuffer("DocSlice"), kGADirect));
    GADict info(doc, kGADirect);
    info.Put(GName("Type"), GAName(doc, GBuffer("FileInfo"), kGADirect));
    const GString path = fDocument.IsValid() ? fDocument.PathName().GetString() : fPath;
    info.Put(GName("OrigDocPath"), GAString(doc, path, kGADirect));
    GBuffer first, second;
    GetFileIdentifier(first, second);
    GAArray id(doc, kGADirect);
    id.Append(GrSliceDocHexString(doc, first));
    id.Append(GrSliceDocHexString(doc, second));
    info.Put(GName("OrigDocID"), id);
    dict.Put(GName("FileInfo"), info);
    dict.Put(GName("PageSlices"), fPages.WriteAll(doc));
    dict.Put(GName("Records"), fRecords->Write(doc));
    return dict;
}

void GrRDBSliceDoc::Receive(int32_t id, const GADoc& document) {
    if (!fDocument.IsValid() || document.GetDocImp() != fDocument.GetDocImp()) return;
    if (id == kGrSliceDocWillClose) {
        fDocument.GetID(fStoredID[0], fStoredID[1]);
    } else if (id == kGrSliceDocClosed) {
        AttachDocument(GADoc());
    }
}
