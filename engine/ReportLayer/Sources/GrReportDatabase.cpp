/*
 * Keeps report records in memory and in a document, under "ReportDatabase" in its catalog: one
 * optional collection for the whole database and one slice per examined document. An index leads
 * from document identifiers to positions in the slice list. Databases can be layered, with slices
 * and records linked to those of the parent. Commit and SaveAs rebuild the memory side: they note
 * the live documents, clear, load again and reattach the documents. Pointers to slices and records
 * don't survive either rebuild.
 */
#include "GrReportDatabase.h"

#include <algorithm>
#include <cstring>

#include <atomic>
#include <mutex>

#include "GAArray.h"
#include "GADeepCloneStrategy.h"
#include "GADocSaveParams.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAString.h"
#include "GAStream.h"
#include "GFileOutStream.h"
#include "GFileSystem.h"
#include "GName.h"
#include "GODocument.h"
#include "GOObjectFactory.h"
#include "GTable.h"
#include "GUUIDGenerator.h"
#include "GrRDBSliceDoc.h"
#include "GrRecordCollection.h"
#include "GrRecordConfiguration.h"

namespace {
constexpr int32_t kGrDatabaseDidSave = 706;

GTable<GrReportDatabase*>& GrReportDatabaseStack() {
    static GTable<GrReportDatabase*> stack;
    return stack;
}

// Numbers start at 1. Clear takes a new one, so a changed generation tells that the slices and
// records seen before are gone.
uint64_t GrReportDatabaseNextGeneration() {
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}

GBuffer GrReportDatabaseNewID() {
    static GUUIDGenerator generator;
    GBuffer id;
    generator.Generate(id);
    return id;
}

// The files MakeTemporaryFile made and nothing has deleted yet.
std::mutex& GrReportDatabaseMadeFilesLock() {
    static std::mutex lock;
    return lock;
}

// The table is never freed, so it is still there for databases destroyed at process exit.
GTable<GPathName>& GrReportDatabaseMadeFiles() {
    static GTable<GPathName>* made = new GTable<GPathName>;
    return *made;
}

void GrReportDatabaseDeleteFile(const GPathName& path) {
    GFileSystem::DeleteNoThrow(path);
    const std::lock_guard<std::mutex> guard(GrReportDatabaseMadeFilesLock());
    // Walked from the end because RemoveAt moves the later entries down.
    GTable<GPathName>& made = GrReportDatabaseMadeFiles();
    for (int32_t i = made.Count() - 1; i >= 0; --i)
        if (made[i] == path) made.RemoveAt(i);
}

// Modified marks stop at the database while it reads itself.
class GrReportDatabaseLoadScope {
public:
    explicit GrReportDatabaseLoadScope(GrRecordCollectionParent& database) : fDatabase(database) {
        fDatabase.SetModified(false);
        fDatabase.SetTrackModifications(false);
    }
    // Runs on an exception too, so a failed load doesn't leave tracking switched off.
    ~GrReportDatabaseLoadScope() { fDatabase.SetTrackModifications(true); }

private:
    GrRecordCollectionParent& fDatabase;
};
}  // namespace

GrReportDatabase::GrReportDatabase()
    : fStore(this), fID(GrReportDatabaseNewID()), fGeneration(GrReportDatabaseNextGeneration()) {
    // Starts as modified so that the first Commit writes even an empty database; otherwise it
    // would return at once.
    SetModified(true);
    SetTrackModifications(true);
    GReceiver<GADocDidSaveMessage>::Connect(kGrDatabaseDidSave);
}

GrReportDatabase::GrReportDatabase(const GPathName& path)
    : fDocument(path, GBuffer(), 1),
      fOwnsFile(true),
      fStore(this),
      fLoaded(false),
      fGeneration(GrReportDatabaseNextGeneration()) {
    SetTrackModifications(true);
    GReceiver<GADocDidSaveMessage>::Connect(kGrDatabaseDidSave);
    fAddDocumentInfo = false;
    try {
        Load();
    } catch (...) {
        // The destructor doesn't run for a constructor that throws, so the loaded parts and the
        // open document are released here.
        Clear();
        fDocument.Close();
        throw;
    }
}

GrReportDatabase::~GrReportDatabase() {
    // Disconnected first, so that no save message reaches a database that is being taken apart.
    GReceiver<GADocDidSaveMessage>::DisconnectAll();
    // Databases layered over this one stand on their own from now on.
    while (fChildren.Count() > 0) fChildren[fChildren.Count() - 1]->SetParentDatabase(nullptr);
    if (fParent) fParent->fChildren.RemoveAt(fParent->fChildren.Find(this));
    Clear();
    if (fDocument.IsValid() && fOwnsFile) {
        // The path is read while the document is still open, for the deletion after closing.
        const GPathName path = fDocument.PathName();
        fDocument.Close();
        // A file that cannot be deleted stays where it is.
        if (fTemporary && !path.GetString().IsEmpty()) GrReportDatabaseDeleteFile(path);
    }
}

// Returns -1 and changes nothing if the link would close a circle. After B is layered over A,
// giving A the parent B walks from B to A, meets this database and stops. Otherwise the result is
// 0, except that a changed parent gives the number of slices when there is no database-wide
// collection.
int32_t GrReportDatabase::SetParentDatabase(GrReportDatabase* parent) {
    if (parent == fParent) return 0;
    for (GrReportDatabase* below = parent; below; below = below->fParent)
        if (below == this) return -1;
    if (fParent) fParent->fChildren.RemoveAt(fParent->fChildren.Find(this));
    fParent = parent;
    if (fParent) fParent->fChildren.Append(this);
    RelinkToParent();
    if (!fRecords.Get()) return fSlices.Count();
    return 0;
}

// Needed when the parent changes and also when it loads again, because its earlier slices and
// records have been deleted by then. One level is enough: this database's own slices stay, so the
// links of its children hold.
void GrReportDatabase::RelinkToParent() {
    fStore.RelinkAll();
    for (int32_t i = 0; i < fSlices.Count(); ++i) fSlices[i]->SetParentSlice(ParentSliceFor(fSlices[i]));
    if (fRecords.Get()) fRecords->SetParentCollection(fParent ? fParent->fRecords.Get() : nullptr);
}

GrRecord* GrReportDatabase::AddRecord(GrRecordContext* context, GrRecordConstants* constants, int32_t level,
                                      bool allowSignOff) {
    return AddRecord(fStore.GetOrCreate(context, constants, level, allowSignOff));
}

// Reads the identifier without building a database. The result is empty when the catalog has no
// such dictionary or its "ID" is no string.
GBuffer GrReportDatabase::ReadStoredID(const GPathName& path) {
    GADoc doc(path, GBuffer(), 0);
    GBuffer id;
    try {
        GADict catalog;
        doc.GetCatalog(catalog);
        GAObject root;
        catalog.Get(root, GName("ReportDatabase"));
        if (root.GetType() == kGADict) {
            GAObject stored;
            GADict(root).Get(stored, GName("ID"));
            if (stored.GetType() == kGAString) GAString(stored).GetBytes(id);
        }
    } catch (...) {
        doc.Close();
        throw;
    }
    doc.Close();
    return id;
}

GPathName GrReportDatabase::MakeTemporaryFile() {
    const GPathName folder(kSpecialFolderTemporary);
    GPathName made;
    GFileSystem::MakeUniqueFileName(GPathName(folder, GPathName("TempRDB2_XXXXX.tmp")), made, nullptr, false);
    const std::lock_guard<std::mutex> guard(GrReportDatabaseMadeFilesLock());
    GrReportDatabaseMadeFiles().Append(made);
    return made;
}

void GrReportDatabase::DeleteTemporaryFile(const GPathName& path) {
    // Paths that MakeTemporaryFile didn't record are ignored, so a file of the user can't be
    // deleted through this call.
    if (IsMadeTemporaryFile(path)) GrReportDatabaseDeleteFile(path);
}

bool GrReportDatabase::IsMadeTemporaryFile(const GPathName& path) {
    if (path.GetString().IsEmpty()) return false;
    const std::lock_guard<std::mutex> guard(GrReportDatabaseMadeFilesLock());
    const GTable<GPathName>& made = GrReportDatabaseMadeFiles();
    for (int32_t i = 0; i < made.Count(); ++i)
        if (made[i] == path) return true;
    return false;
}

// Copies the stream's bytes to a new temporary file. It returns false, leaving out untouched, if
// the stream is absent or its "Version" isn't 2. On success the caller has the file to dispose of,
// for which DeleteTemporaryFile serves.
bool GrReportDatabase::ExtractFromReport(const GPathName& report, const GName& key, GPathName& out) {
    GADoc doc(report, GBuffer(), 0);
    GBuffer data;
    bool found = false;
    try {
        GADict catalog;
        doc.GetCatalog(catalog);
        GAObject holder, embedded, version;
        catalog.Get(holder, GName("ZQRN:Palvenne"));
        if (holder.GetType() == kGADict) GADict(holder).Get(embedded, key);
        if (embedded.GetType() == kGAStream) {
            const GAStream stream(embedded);
            GADict dict;
            stream.GetDict(dict);
            dict.Get(version, GName("Version"));
            if (version.GetType() == kGANumber && GANumber(version).GetLong() == 2) {
                stream.GetData(data);
                found = true;
            }
        }
    } catch (...) {
        doc.Close();
        throw;
    }
    doc.Close();
    if (!found) return false;
    // Made only after the data is found, so an unsuccessful search leaves no file behind.
    const GPathName made = MakeTemporaryFile();
    try {
        GFileOutStream file(made, true);
        file.Write(data);
    } catch (...) {
        // A partly written file is removed before the error goes on to the caller.
        GrReportDatabaseDeleteFile(made);
        throw;
    }
    out = made;
    return true;
}

// Creates the dictionary if the catalog has none, so even a call meant for reading can change the
// document. The catalog must exist already.
GADict GrReportDatabase::GetRoot() {
    GADict catalog;
    fDocument.GetCatalog(catalog);
    GAObject root;
    catalog.Get(root, GName("ReportDatabase"));
    if (root.GetType() == kGADict) return GADict(root);
    GADict made(fDocument, kGAIndirect);
    GAString id(fDocument, fID, kGADirect);
    id.SetHex(true);
    made.Put(GName("ID"), id);
    made.Put(GName("Type"), GAName(fDocument, GBuffer("DocSlices"), kGADirect));
    made.Put(GName("Version"), GANumber(fDocument, 1.0, kGADirect));
    made.Put(GName("DocSlices"), GAArray(fDocument, kGAIndirect));
    catalog.Put(GName("ReportDatabase"), made);
    return made;
}

void GrReportDatabase::Load() {
    // Clear resets this flag. Without that, the loads in Commit and SaveAs would end here and
    // leave the database empty.
    if (fLoaded) return;
    GrReportDatabaseLoadScope loading(*this);
    // Makes this database the answer of GetCurrent while slices and records are being built from
    // their dictionaries.
    GrReportDatabaseScope current(this);
    const GADict root = GetRoot();
    GAObject id;
    root.Get(id, GName("ID"));
    // The stored identifier replaces the one in memory, so a database keeps its identity when it
    // is opened again.
    if (id.GetType() == kGAString) GAString(id).GetBytes(fID);
    GAObject slices;
    root.Get(slices, GName("DocSlices"));
    if (slices.GetType() == kGAArray) {
        const GAArray array(slices);
        for (int32_t i = 0; i < array.GetCount(); ++i) {
            GADict dict;
            array.GetDict(dict, i);
            GAutoPtr<GrRDBSliceDoc> slice(new GrRDBSliceDoc(dict, this));
            // AddDocSlice takes over the slice. Slices enter in array order, so they get the
            // positions they had when written.
            AddDocSlice(slice.Release());
        }
    }
    GAObject records;
    root.Get(records, GName("Records"));
    if (records.GetType() == kGAArray) {
        fRecords = GAutoPtr<GrRecordCollection>(new GrRecordCollection(GAArray(records), this));
        fRecords->SetParentCollection(fParent ? fParent->fRecords.Get() : nullptr);
    }
    fLoaded = true;
    // What was layered over the old contents follows the new ones.
    for (int32_t i = 0; i < fChildren.Count(); ++i) fChildren[i]->RelinkToParent();
}

// Empties the memory side and leaves the document open. Records and slices go before the store,
// because they refer to configurations it owns. The index goes with the slices, as its positions
// would mean nothing without them.
void GrReportDatabase::Clear() {
    if (fDocument.IsValid())
        if (GOObjectFactory* factory = GOObjectFactory::GetInstance()) factory->ForgetDocument(fDocument);
    fSliceIndex.RemoveAll();
    fDefaultSlice = nullptr;
    fRecords = GAutoPtr<GrRecordCollection>();
    for (int32_t i = fSlices.Count() - 1; i >= 0; --i) delete fSlices[i];
    fSlices.RemoveAll();
    fLoaded = false;
    fStore.Clear();
    fGeneration = GrReportDatabaseNextGeneration();
    fCloneStrategy = GAutoPtr<GADeepCloneStrategy>();
    if (fScratch.IsValid()) {
        fScratch.Close();
        fScratch = GADoc();
    }
}

void GrReportDatabase::EnsureDocument() {
    if (fDocument.IsValid()) return;
    fDocument.Open();
    fOwnsFile = true;
    {
        // The inner block ends the model, with its catalog and single page in place, before
        // GetRoot looks for the catalog.
        GODocument model(fDocument, false);
        model.EnsureCatalog();
        model.InsertNewPage(0, GRectBase<double>(0, 0, 100, 100));
    }
    GetRoot();
}

// Brings the document up to date but saves no file; that is left to SaveAs.
void GrReportDatabase::Write() {
    GrReportDatabaseScope current(this);
    EnsureDocument();
    GADict root = GetRoot();
    if (fRecords.Get()) root.Put(GName("Records"), fRecords->Write(fDocument));
    GAObject existing;
    root.Get(existing, GName("DocSlices"));
    GAArray slices = existing.GetType() == kGAArray ? GAArray(existing) : GAArray(fDocument, kGAIndirect);
    // The existing array is emptied and refilled rather than replaced, so repeated writes neither
    // duplicate slices nor leave an unused array behind.
    slices.Clear();
    for (int32_t i = 0; i < fSlices.Count(); ++i) slices.Append(fSlices[i]->Write(fDocument));
    root.Put(GName("DocSlices"), slices);
}

// Documents are noted by identifier because slices and positions are about to vanish. A slice
// indexed under "AB" and "ABCD" gives two entries for the same document; a slice without a live
// document gives none.
void GrReportDatabase::TakeSnapshot() {
    fSnapshot.RemoveAll();
    for (int32_t e = fSliceIndex.FirstEntry(); e >= 0; e = fSliceIndex.NextEntry(e)) {
        const GADoc& live = fSlices[fSliceIndex.ValueAt(e)]->GetDocument();
        if (live.IsValid()) fSnapshot.Set(fSliceIndex.KeyAt(e), live);
    }
}

void GrReportDatabase::Reattach() {
    GDict<GBuffer, GADoc> snapshot;
    // Swapping empties the member at once, so the noted documents are let go when this call ends.
    snapshot.Swap(fSnapshot);
    for (int32_t e = snapshot.FirstEntry(); e >= 0; e = snapshot.NextEntry(e)) {
        const int32_t* at = fSliceIndex.Lookup(snapshot.KeyAt(e));
        // An identifier that the loaded contents no longer know is skipped.
        if (at) fSlices[*at]->AttachDocument(snapshot.ValueAt(e));
    }
}

// The order matters: records and slices are finished before Write, live documents are noted before
// Clear drops them, and they are attached only after Load has made the new slices. Loading also
// clears the modified mark, so a second Commit without changes does nothing.
void GrReportDatabase::Commit() {
    if (!IsModified()) return;
    GrReportDatabaseScope current(this);
    if (fRecords.Get()) {
        fRecords->FreezeAll();
        fRecords->NormaliseAll();
    }
    for (int32_t i = 0; i < fSlices.Count(); ++i) fSlices[i]->Complete();
    fAddDocumentInfo = false;
    Write();
    TakeSnapshot();
    Clear();
    Load();
    Reattach();
}

// Saves what the document already holds. Records not yet written are dropped by Clear, so Commit
// has to come first.
void GrReportDatabase::SaveAs(const GPathName& path) {
    GrReportDatabaseScope current(this);
    EnsureDocument();
    // Taken before saving, since the document belongs to the new path afterwards.
    const GPathName remembered = fTemporary ? fDocument.PathName() : GPathName();
    TakeSnapshot();
    Clear();
    fDocument.Save(GADocSaveParams(0, path, 0, 0));
    SetModified(false);
    Load();
    Reattach();
    // The file this database came from goes, unless it is the one just
    // written.
    if (fTemporary && !remembered.GetString().IsEmpty() && !(remembered == path))
        GrReportDatabaseDeleteFile(remembered);
}

// Saving can give a document a new identifier, so its slice is indexed afresh. Without this the
// next lookup by the new identifier could miss the slice and start a second one.
void GrReportDatabase::Receive(int32_t id, const GADocDidSaveMessage& message) {
    if (id != kGrDatabaseDidSave) return;
    const GADoc& saved = message.GetDoc();
    if (!saved.IsValid()) return;
    for (int32_t i = 0; i < fSlices.Count(); ++i) {
        GrRDBSliceDoc* slice = fSlices[i];
        // Compares the underlying document object, as the identifiers may already differ.
        if (!slice->GetDocument().IsValid() || slice->GetDocument().GetDocImp() != saved.GetDocImp()) continue;
        // The old keys are gathered first and removed afterwards, so the index isn't changed while
        // it is being walked.
        GTable<GBuffer> stale;
        for (int32_t e = fSliceIndex.FirstEntry(); e >= 0; e = fSliceIndex.NextEntry(e))
            if (fSliceIndex.ValueAt(e) == i) stale.Append(fSliceIndex.KeyAt(e));
        for (int32_t k = 0; k < stale.Count(); ++k) fSliceIndex.Remove(stale[k]);
        GBuffer first, second;
        saved.GetID(first, second);
        GBuffer combined = first;
        combined.Append(second);
        fSliceIndex.Set(combined, i);
        fSliceIndex.Set(first, i);
        // A slice that has gained an identifier can no longer serve documents that have none.
        if (slice == fDefaultSlice && !combined.IsEmpty()) fDefaultSlice = nullptr;
    }
}

GrRecord* GrReportDatabase::AddRecord(GrRecordConfiguration* configuration) {
    return GrRecordCollection::GetOrCreateRecordIn(fRecords, this, fParent ? fParent->fRecords.Get() : nullptr, configuration);
}

void GrReportDatabase::FindDatabaseRecords(GrRecordConfiguration* configuration, GTable<GrRecord*>& out) const {
    if (fRecords.Get()) fRecords->FindRecordsFor(configuration, out);
}

GrRDBSliceDoc* GrReportDatabase::FindOrCreateDocSlice(const GADoc& document) {
    GBuffer first, second;
    document.GetID(first, second);
    GBuffer combined = first;
    combined.Append(second);
    // The full identifier is tried before its first half. With "AB" and "ABCD" indexed, a later
    // version with halves "AB" and "EF" misses as "ABEF" but is found as "AB".
    for (const GBuffer* key : {&combined, &first}) {
        const int32_t* at = fSliceIndex.Lookup(*key);
        if (at) {
            GrRDBSliceDoc* slice = fSlices[*at];
            slice->AttachDocument(document);
            return slice;
        }
    }
    // Only documents without identifier share the default slice: one with
    // an identifier of its own must not mix its records into it.
    if (fDefaultSlice && combined.IsEmpty()) return fDefaultSlice;
    GrRDBSliceDoc* slice = new GrRDBSliceDoc(document, this);
    AddDocSlice(slice);
    return slice;
}

// Takes ownership of the slice. Positions stay valid because slices are only appended until Clear
// removes them all together. If two slices share a first half, that key leads to the one added
// last.
void GrReportDatabase::AddDocSlice(GrRDBSliceDoc* slice) {
    const int32_t position = fSlices.Count();
    fSlices.Append(slice);
    GBuffer first, second;
    slice->GetFileIdentifier(first, second);
    GBuffer combined = first;
    combined.Append(second);
    fSliceIndex.Set(combined, position);
    fSliceIndex.Set(first, position);
    if (combined.IsEmpty()) fDefaultSlice = slice;
    slice->SetParentSlice(ParentSliceFor(slice));
}

GrRDBSliceDoc* GrReportDatabase::ParentSliceFor(GrRDBSliceDoc* slice) const {
    if (!fParent) return nullptr;
    GBuffer first, second;
    slice->GetFileIdentifier(first, second);
    // Only the first half is used, so a changed version of a document still finds the slice of the
    // earlier one in the parent.
    return fParent->FindDocSlice(first);
}

// An unknown key gives the default slice, or null if there is none. A result therefore doesn't
// prove that the slice belongs to the key.
GrRDBSliceDoc* GrReportDatabase::FindDocSlice(const GBuffer& key) const {
    const int32_t* at = fSliceIndex.Lookup(key);
    return at ? fSlices[*at] : fDefaultSlice;
}

// The nearest database with an answer wins, and its default slice counts as one.
GrRDBSliceDoc* GrReportDatabase::FindDocSliceInChain(const GBuffer& key) const {
    for (const GrReportDatabase* database = this; database; database = database->fParent) {
        if (GrRDBSliceDoc* slice = database->FindDocSlice(key)) return slice;
    }
    return nullptr;
}

GrRDBSliceDoc* GrReportDatabase::FindDocSliceOf(const GADoc& document) const {
    GBuffer first, second;
    document.GetID(first, second);
    GBuffer combined = first;
    combined.Append(second);
    for (const GrReportDatabase* at = this; at; at = at->fParent) {
        for (const GBuffer* key : {&combined, &first}) {
            GrRDBSliceDoc* slice = at->FindDocSlice(*key);
            if (!slice) continue;
            // A database answers its shared slice of documents without an
            // identifier for a key it does not know: that slice is only
            // this document's when it has no identifier either.
            GBuffer sliceFirst, sliceSecond;
            slice->GetFileIdentifier(sliceFirst, sliceSecond);
            GBuffer sliceCombined = sliceFirst;
            sliceCombined.Append(sliceSecond);
            // For the key "XY" a default slice with an empty identifier fails both tests and the
            // search goes on. Two empty identifiers match through the first test; the second
            // demands a nonempty half, so that empty halves alone prove nothing.
            if (sliceCombined == combined || (!first.IsEmpty() && sliceFirst == first)) return slice;
        }
    }
    return nullptr;
}

void GrReportDatabase::CollectConfigurations(GTable<GrRecordConfiguration*>& out) const {
    for (const GrReportDatabase* database = this; database; database = database->fParent) {
        if (database->fRecords.Get()) database->fRecords->GetConfigurations(out);
        for (int32_t i = 0; i < database->fSlices.Count(); ++i) database->fSlices[i]->CollectConfigurations(out);
    }
    // Fewer than two entries need no sorting, and taking the address of the first needs at least
    // one.
    if (out.Count() < 2) return;
    GrRecordConfiguration** begin = &out[0];
    // In the order they were made, the same in every run.
    std::sort(begin, begin + out.Count(), [](GrRecordConfiguration* a, GrRecordConfiguration* b) {
        return a->GetCreationOrder() < b->GetCreationOrder();
    });
    // Creation numbers are unique, so sorting puts repeats of one configuration side by side, as
    // std::unique requires. Orders 5, 2, 5 become 2, 5, 5 and then 2, 5.
    const int64_t kept = std::unique(begin, begin + out.Count()) - begin;
    while (out.Count() > kept) out.RemoveAt(out.Count() - 1);
}

// Adds each first half once across all layers, skipping those the caller already has in out. The
// whole table is then sorted, including the caller's entries.
void GrReportDatabase::CollectDocumentIDs(GTable<GBuffer>& out) const {
    GTable<const GrReportDatabase*> chain;
    for (const GrReportDatabase* database = this; database; database = database->fParent) chain.InsertAt(0, database);
    GDict<GBuffer, uint8_t> seen;
    for (int32_t i = 0; i < out.Count(); ++i) seen.Set(out[i], 1);
    for (int32_t d = 0; d < chain.Count(); ++d) {
        for (int32_t i = 0; i < chain[d]->fSlices.Count(); ++i) {
            GBuffer first, second;
            chain[d]->fSlices[i]->GetFileIdentifier(first, second);
            if (seen.Contains(first)) continue;
            seen.Set(first, 1);
            out.Append(first);
        }
    }
    if (out.Count() < 2) return;
    std::sort(&out[0], &out[0] + out.Count(), [](const GBuffer& a, const GBuffer& b) {
        // Compares bytes over the shared length and lets the shorter one go first on a tie: "AB"
        // comes before "ABC". A shared length of 0 skips memcmp, so no data pointer of an empty
        // buffer is used.
        const int64_t common = std::min(a.Length(), b.Length());
        const int c = common > 0 ? std::memcmp(a.Data(), b.Data(), static_cast<size_t>(common)) : 0;
        return c != 0 ? c < 0 : a.Length() < b.Length();
    });
}

// Opened on first use and shared by later calls until Clear closes it, so objects made in it don't
// outlast a Commit or SaveAs.
GADoc GrReportDatabase::GetScratchDocument() {
    if (!fScratch.IsValid()) fScratch.Open();
    return fScratch;
}

// The same strategy serves all calls until Clear drops it, so the reference mustn't be held across
// Commit or SaveAs.
GADeepCloneStrategy& GrReportDatabase::GetCloneStrategy() {
    if (!fCloneStrategy.Get()) fCloneStrategy = GAutoPtr<GADeepCloneStrategy>(new GADeepCloneStrategy());
    return *fCloneStrategy;
}

// The innermost living scope decides; without one the result is null.
GrReportDatabase* GrReportDatabase::GetCurrent() {
    const GTable<GrReportDatabase*>& stack = GrReportDatabaseStack();
    return stack.Count() == 0 ? nullptr : stack[stack.Count() - 1];
}

GrReportDatabaseScope::GrReportDatabaseScope(GrReportDatabase* database) {
    GrReportDatabaseStack().Append(database);
}

// Removes the last entry without checking whose it is, so scopes must end in the reverse order of
// their creation, as local variables do. In Commit, Load pushes the same database again and its
// end leaves the outer entry in place.
GrReportDatabaseScope::~GrReportDatabaseScope() {
    GTable<GrReportDatabase*>& stack = GrReportDatabaseStack();
    if (stack.Count() > 0) stack.RemoveAt(stack.Count() - 1);
}
