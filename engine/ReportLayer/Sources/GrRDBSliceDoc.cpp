/*
 * Holds one document's own records and, through its page cache, those of its pages, with page
 * lookups falling back along the chain of parent slices. A slice starts from a live document or
 * from a dictionary in the form Write makes. It keeps a path and an identifier of its own, so that
 * it can still be written once the document has closed. Complete comes before Write, since it adds
 * the information records and marks the page slices that changed.
 */
#include "GrRDBSliceDoc.h"

#include <algorithm>

#include "GAArray.h"
#include "GAName.h"
#include "GAString.h"
#include "GDate.h"
#include "GName.h"
#include "GODocument.h"
#include "GPathName.h"
#include "GrHostInformation.h"
#include "GflFlavorData.h"
#include "GrDocumentID.h"
#include "GrRecord.h"
#include "GrRecordCollection.h"
#include "GrRecordConfiguration.h"
#include "GrRecordConstants.h"
#include "GrRecordContext.h"
#include "GrReportCategory.h"
#include "GrReportDatabase.h"
#include "GrReportStrings.h"
#include "GrValueBuffer.h"
#include "GrValueFileInfo.h"
#include "GrValueNumber.h"
#include "GrValueString.h"

namespace {
constexpr int32_t kGrSliceDocWillClose = 707;
constexpr int32_t kGrSliceDocClosed = 708;


GAString GrSliceDocHexString(const GADoc& doc, const GBuffer& bytes) {
    GAString text(doc, bytes, kGADirect);
    text.SetHex(true);
    return text;
}

GAArray GrSliceDocPageSlices(const GADict& dict) {
    GAArray pages;
    dict.GetArray(pages, GName("PageSlices"));
    return pages;
}

// Null when "Records" is missing or not an array, which is why other methods test fRecords before
// using it. The caller owns the new collection.
GrRecordCollection* GrSliceDocReadRecords(const GADict& dict, GrRecordCollectionParent* owner) {
    GAObject records;
    dict.Get(records, GName("Records"));
    return records.GetType() == kGAArray ? new GrRecordCollection(GAArray(records), owner) : nullptr;
}

// The configuration of one document-information record: level "Default",
// no sign-off, the category's name and no action.
GrRecordConfiguration* GrSliceDocInfoConfiguration(GrReportDatabase& database, int32_t category,
                                                   int32_t message) {
    GrRecordConfiguration* configuration = database.GetConfigurationStore().CreateConfiguration(4, false);
    configuration->GetConstants()->SetOwnedValue(
        GName("Category"), GAutoPtr<GrValue>(new GrValueBuffer(GBuffer(GrReportCategory::GetName(category)))));
    configuration->GetConstants()->SetOwnedValue(GName("ActionID"), GAutoPtr<GrValue>(new GrValueNumber(-1)));
    configuration->GetContext()->SetStringID(message);
    return configuration;
}

// Takes ownership of `value`, which callers pass straight from new.
void GrSliceDocLog(GrRecord* record, const char* name, GrValue* value) {
    record->AddValue(GName(name), GAutoPtr<GrValue>(value), GAutoPtr<GrObjectID>(new GrDocumentID()));
}

GString GrSliceDocFlavor(bool extended) {
    const GflFlavorData* flavor = GflFlavorData::GetFlavorData();
    if (!flavor) return GString();
    return flavor->GetProductVersionText(extended);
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

// fDatabase has to stay declared before fPages: the cache constructor calls GetReportDatabase on
// this partly built slice to reach the configuration store. The page slices themselves are not
// read here.
GrRDBSliceDoc::GrRDBSliceDoc(const GADict& dict, GrReportDatabase* database)
    : fDatabase(database), fPages(GrSliceDocPageSlices(dict), this), fPersisted(dict) {
    SetParentHolder(database);
    fRecords = GAutoPtr<GrRecordCollection>(GrSliceDocReadRecords(dict, this));
    GADict info;
    dict.GetDict(info, GName("FileInfo"));
    GAArray id;
    info.GetArray(id, GName("OrigDocID"));
    for (int32_t part = 0; part < 2; ++part) {
        GAString text;
        id.GetString(text, part);
        text.GetBytes(fStoredID[part]);
    }
    GAObject path;
    info.Get(path, GName("OrigDocPath"));
    // The type is tested first, so a missing or mistyped path leaves fPath empty instead of
    // failing.
    if (path.GetType() == kGAString) GAString(path).GetText(fPath);
    SetTrackModifications(true);
}

GrRDBSliceDoc::~GrRDBSliceDoc() { GReceiver<GADoc>::DisconnectAll(); }

// Disconnecting first keeps a repeated attach from doubling the connections. A live handle does
// not touch the page slices, which get their pages one at a time through GetOrCreatePageSlice; an
// empty one detaches those in memory.
void GrRDBSliceDoc::AttachDocument(const GADoc& document) {
    fDocument = document;
    GReceiver<GADoc>::DisconnectAll();
    if (fDocument.IsValid()) {
        GReceiver<GADoc>::Connect(kGrSliceDocWillClose);
        GReceiver<GADoc>::Connect(kGrSliceDocClosed);
    } else {
        fPages.DetachPages();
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

// The nearest slice wins: a page found here hides the parent's slice of the same page. Get may
// load one slice and evict others, so a caller that needs the pointer for longer must hold a
// reference.
GrRDBSlicePage* GrRDBSliceDoc::GetPageSlice(int32_t pageIndex) {
    // Bounded walk: a chain of parent slices follows the databases' chain.
    for (GrRDBSliceDoc* slice = this; slice; slice = slice->fParent) {
        if (GrRDBSlicePage* page = slice->fPages.Get(pageIndex)) return page;
    }
    return nullptr;
}

void GrRDBSliceDoc::CollectPageConfigurations(int32_t pageIndex, GTable<GrRecordConfiguration*>& out) {
    for (GrRDBSliceDoc* slice = this; slice; slice = slice->fParent) {
        const GrRDBPageSliceCache::Entry* entry = slice->fPages.GetEntry(pageIndex);
        // A slice of a chained document slice may add its parent's.
        if (entry && !entry->slice && entry->configurationsKnown && !slice->fParent) {
            for (int32_t i = 0; i < entry->configurations.Count(); ++i) out.Append(entry->configurations[i]);
            return;
        }
        if (GrRDBSlicePage* page = slice->fPages.Get(pageIndex)) {
            page->CollectConfigurations(out);
            return;
        }
    }
}

GrRecord* GrRDBSliceDoc::AddRecord(GrRecordConfiguration* configuration) {
    return GrRecordCollection::GetOrCreateRecordIn(fRecords, this, fParent ? fParent->fRecords.Get() : nullptr, configuration);
}

void GrRDBSliceDoc::FindRecords(GrRecordConfiguration* configuration, GTable<GrRecord*>& out) const {
    if (fRecords.Get()) fRecords->FindRecordsFor(configuration, out);
}

void GrRDBSliceDoc::CollectConfigurations(GTable<GrRecordConfiguration*>& out) const {
    // Reads no page slice back, so configurations known only from an entry's kept list are left
    // out. Duplicates are not weeded out here.
    for (const GrRDBSliceDoc* slice = this; slice; slice = slice->fParent) {
        if (slice->fRecords.Get()) slice->fRecords->GetConfigurations(out);
        const GDict<int32_t, GrRDBPageSliceCache::Entry>& entries = slice->fPages.GetEntries();
        for (int32_t e = entries.FirstEntry(); e >= 0; e = entries.NextEntry(e)) {
            const GrRDBPageSliceCache::Entry& entry = entries.ValueAt(e);
            if (entry.slice) entry.slice->CollectConfigurations(out);
        }
    }
}

void GrRDBSliceDoc::CollectPageIndices(GTable<int32_t>& out) const {
    out.RemoveAll();
    GTable<int32_t> own;
    for (const GrRDBSliceDoc* slice = this; slice; slice = slice->fParent) {
        slice->fPages.SortedIndices(own);
        for (int32_t i = 0; i < own.Count(); ++i) out.Append(own[i]);
    }
    if (out.Count() < 2) return;
    int32_t* begin = &out[0];
    // The comma expression sorts the table before std::unique runs over it. Own pages 1 and 4 with
    // a parent's 0 and 4 are gathered as 1, 4, 0, 4, sorted to 0, 1, 4, 4 and reduced to 0, 1, 4;
    // the loop below then drops the leftover tail.
    int32_t* end = std::unique(begin, (std::sort(begin, begin + out.Count()), begin + out.Count()));
    while (out.Count() > end - begin) out.RemoveAt(out.Count() - 1);
}

void GrRDBSliceDoc::SetParentSlice(GrRDBSliceDoc* parent) {
    // Must be set first, because RelinkToParent finds the parent page slices through
    // GetParentSlice.
    fParent = parent;
    if (fRecords.Get()) fRecords->SetParentCollection(parent ? parent->fRecords.Get() : nullptr);
    fPages.RelinkToParent();
}

// The information records go in after FreezeAll, which therefore does not reach them, and before
// NormaliseAll, which does. Both steps are skipped for a slice without a collection, but its page
// slices are still finished.
void GrRDBSliceDoc::Complete() {
    if (fRecords.Get()) fRecords->FreezeAll();
    AddDocumentInformation();
    if (fRecords.Get()) fRecords->NormaliseAll();
    fPages.RefreshFlags();
}

void GrRDBSliceDoc::AddDocumentInformation() {
    // Only a slice without a parent adds these records, so a chained slice does not repeat them.
    // The facts come from the open document, so a detached slice adds none.
    if (!fDatabase || !fDatabase->GetAddDocumentInfo() || !fRecords.Get() || fParent || !fDocument.IsValid())
        return;
    GrRecord* file = AddRecord(
        GrSliceDocInfoConfiguration(*fDatabase, GrReportCategory::kGeneralDocInfo, kGrTextFileInfoRecord));
    // The facts of the document as the run leaves it: what the report's
    // document properties show.
    GODocument document(fDocument, false);
    GrValueFileInfo* info = new GrValueFileInfo(document);
    info->SetPath(fDocument.PathName().GetString());
    GrSliceDocLog(file, "FileInfo", info);
    GrSliceDocLog(file, "Instances", new GrValueNumber(0));

    GrRecord* flavor = AddRecord(
        GrSliceDocInfoConfiguration(*fDatabase, GrReportCategory::kEngineFlavorInfo, kGrTextEngineFlavorRecord));
    GBuffer now;
    GDate(true).ToPDFString(now);
    GrSliceDocLog(flavor, "VudurudizDateTime", new GrValueBuffer(now));
    GrSliceDocLog(flavor, "EngineFlavor", new GrValueString(GrSliceDocFlavor(false)));
    GrSliceDocLog(flavor, "ExtendedEngineFlavor", new GrValueString(GrSliceDocFlavor(true)));
    GString host = GrHostInformation::GetHostAppName();
    // Without a host name the version is left off too and an empty string is logged; otherwise
    // "Host" and "2" give "Host 2".
    if (!host.IsEmpty()) {
        host += GString(" ");
        host += GrHostInformation::GetHostAppVersion();
    }
    GrSliceDocLog(flavor, "HostAppName", new GrValueString(host));
    GrSliceDocLog(flavor, "Instances", new GrValueNumber(0));
}

GADict GrRDBSliceDoc::Write(const GADoc& doc) {
    GADict dict(doc, kGAIndirect);
    dict.Put(GName("Type"), GAName(doc, GBuffer("DocSlice"), kGADirect));
    GADict info(doc, kGADirect);
    info.Put(GName("Type"), GAName(doc, GBuffer("FileInfo"), kGADirect));
    // The live path is preferred because it may differ from the one taken at construction; fPath
    // serves once the document is gone.
    const GString path = fDocument.IsValid() ? fDocument.PathName().GetString() : fPath;
    info.Put(GName("OrigDocPath"), GAString(doc, path, kGADirect));
    GBuffer first, second;
    GetFileIdentifier(first, second);
    GAArray id(doc, kGADirect);
    // The two parts are written in this order because the reading constructor takes them back by
    // index.
    id.Append(GrSliceDocHexString(doc, first));
    id.Append(GrSliceDocHexString(doc, second));
    info.Put(GName("OrigDocID"), id);
    dict.Put(GName("FileInfo"), info);
    dict.Put(GName("PageSlices"), fPages.WriteAll(doc));
    // Left out when there is no collection; reading such a dictionary gives a null fRecords again.
    if (fRecords.Get()) dict.Put(GName("Records"), fRecords->Write(doc));
    return dict;
}

void GrRDBSliceDoc::Receive(int32_t id, const GADoc& document) {
    if (!fDocument.IsValid() || document.GetDocImp() != fDocument.GetDocImp()) return;
    if (id == kGrSliceDocWillClose) {
        // The identifier must be taken now, while the document can still be asked. After the
        // closed message fDocument is empty and GetFileIdentifier answers from this copy.
        fDocument.GetID(fStoredID[0], fStoredID[1]);
    } else if (id == kGrSliceDocClosed) {
        AttachDocument(GADoc());
    }
}
