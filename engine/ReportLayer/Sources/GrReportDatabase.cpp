#include "GrReportDatabase.h"

#include <algorithm>
#include <cstring>

#include "GADeepCloneStrategy.h"
#include "GTable.h"
#include "GrRDBSliceDoc.h"
#include "GrRecordCollection.h"

namespace {
GTable<GrReportDatabase*>& GrReportDatabaseStack() {
    static GTable<GrReportDatabase*> stack;
    return stack;
}
}  // namespace

GrReportDatabase::GrReportDatabase() : fStore(this) {
    SetModified(true);
    SetTrackModifications(true);
}

GrReportDatabase::~GrReportDatabase() {
    fRecords = GAutoPtr<GrRecordCollection>();
    for (int32_t i = 0; i < fSlices.Count(); ++i) delete fSlices[i];
    fSlices.RemoveAll();
    if (fScratch.IsValid()) fScratch.Close();
}

int32_t GrReportDatabase::SetParentDatabase(GrReportDatabase* parent) {
    if (parent == fParent) return 0;
    for (GrReportDatabase* below = parent; below; below = below->fParent)
        if (below == this) return -1;
    fParent = parent;
    fStore.RelinkAll();
    for (int32_t i = 0; i < fSlices.Count(); ++i) fSlices[i]->SetParentSlice(ParentSliceFor(fSlices[i]));
    if (!fRecords.Get()) return fSlices.Count();
    fRecords->SetParentCollection(parent ? parent->fRecords.Get() : nullptr);
    return 0;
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
    return fParent->FindDocSlice(first);
}

GrRDBSliceDoc* GrReportDatabase::FindDocSlice(const GBuffer& key) const {
    const int32_t* at = fSliceIndex.Lookup(key);
    return at ? fSlices[*at] : fDefaultSlice;
}

GrRDBSliceDoc* GrReportDatabase::FindDocSliceInChain(const GBuffer& key) const {
    for (const GrReportDatabase* database = this; database; database = database->fParent) {
        if (GrRDBSliceDoc* slice = database->FindDocSlice(key)) return slice;
    }
    return nullptr;
}

void GrReportDatabase::CollectConfigurations(GTable<GrRecordConfiguration*>& out) const {
    for (const GrReportDatabase* database = this; database; database = database->fParent) {
        if (database->fRecords.Get()) database->fRecords->GetConfigurations(out);
        for (int32_t i = 0; i < database->fSlices.Count(); ++i) database->fSlices[i]->CollectConfigurations(out);
    }
    if (out.Count() < 2) return;
    GrRecordConfiguration** begin = &out[0];
    std::sort(begin, begin + out.Count(), [](GrRecordConfiguration* a, GrRecordConfiguration* b) {
        return reinterpret_cast<uintptr_t>(a) < reinterpret_cast<uintptr_t>(b);
    });
    const int64_t kept = std::unique(begin, begin + out.Count()) - begin;
    while (out.Count() > kept) out.RemoveAt(out.Count() - 1);
}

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
        const int64_t common = std::min(a.Length(), b.Length());
        const int c = common > 0 ? std::memcmp(a.Data(), b.Data(), static_cast<size_t>(common)) : 0;
        return c != 0 ? c < 0 : a.Length() < b.Length();
    });
}

GADoc GrReportDatabase::GetScratchDocument() {
    if (!fScratch.IsValid()) fScratch.Open();
    return fScratch;
}

GADeepCloneStrategy& GrReportDatabase::GetCloneStrategy() {
    if (!fCloneStrategy.Get()) fCloneStrategy = GAutoPtr<GADeepCloneStrategy>(new GADeepCloneStrategy());
    return *fCloneStrategy;
}

GrReportDatabase* GrReportDatabase::GetCurrent() {
    const GTable<GrReportDatabase*>& stack = GrReportDatabaseStack();
    return stack.Count() == 0 ? nullptr : stack[stack.Count() - 1];
}

GrReportDatabaseScope::GrReportDatabaseScope(GrReportDatabase* database) {
    GrReportDatabaseStack().Append(database);
}

GrReportDatabaseScope::~GrReportDatabaseScope() {
    GTable<GrReportDatabase*>& stack = GrReportDatabaseStack();
    if (stack.Count() > 0) stack.RemoveAt(stack.Count() - 1);
}
