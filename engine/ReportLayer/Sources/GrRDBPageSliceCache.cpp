#include "GrRDBPageSliceCache.h"

#include <algorithm>
#include <climits>

#include "GADict.h"
#include "GODocument.h"
#include "GOPage.h"

namespace {
constexpr int32_t kGrPSCDeletePages = 716;
constexpr int32_t kGrPSCInsertPages = 713;
}  // namespace

GrRDBPageSliceCache::GrRDBPageSliceCache(const GADoc& document, GrRecordCollectionParent* owner)
    : fDocument(document), fOwner(owner) {
    GReceiver<GADocDeletePagesMessage>::Connect(kGrPSCDeletePages);
    GReceiver<GADocInsertPagesMessage>::Connect(kGrPSCInsertPages);
    GReceiver<GPair<GODocument*, int32_t>>::Connect(GODocument::kWillRemovePage);
    GReceiver<GPair<GODocument*, int32_t>>::Connect(GODocument::kDidRemovePage);
    GReceiver<GPair<GODocument*, int32_t>>::Connect(GODocument::kDidInsertPage);
    GReceiver<GSharedObject<GOPage>>::Connect(GOPage::kPageChangedSignal);
}

GrRDBPageSliceCache::~GrRDBPageSliceCache() {
    GReceiver<GADocDeletePagesMessage>::DisconnectAll();
    GReceiver<GADocInsertPagesMessage>::DisconnectAll();
    GReceiver<GPair<GODocument*, int32_t>>::DisconnectAll();
    GReceiver<GSharedObject<GOPage>>::DisconnectAll();
}

GrRDBSlicePage* GrRDBPageSliceCache::GetOrCreate(GOPage& page) {
    const int32_t index = page.GetIndex();
    if (Entry* entry = fEntries.Lookup(index)) {
        if (!entry->slice) entry->slice = new GrRDBSlicePage(page, fOwner);
        return entry->slice.Get();
    }
    Entry entry;
    entry.slice = new GrRDBSlicePage(page, fOwner);
    return fEntries.Set(index, entry).slice.Get();
}

GrRDBSlicePage* GrRDBPageSliceCache::Get(int32_t pageIndex) const {
    const Entry* entry = fEntries.Lookup(pageIndex);
    return entry ? entry->slice.Get() : nullptr;
}

void GrRDBPageSliceCache::SortedIndices(GTable<int32_t>& out) const {
    out.RemoveAll();
    for (int32_t e = fEntries.FirstEntry(); e >= 0; e = fEntries.NextEntry(e)) out.Append(fEntries.KeyAt(e));
    if (out.Count() > 1) std::sort(&out[0], &out[0] + out.Count());
}

bool GrRDBPageSliceCache::IsLiveDocument(const GADoc& doc) const {
    return fDocument.IsValid() && doc.IsValid() && doc.GetDocImp() == fDocument.GetDocImp();
}

template <class Rule>
void GrRDBPageSliceCache::Rekey(Rule rule) {
    // Into a new table, so that moved entries never collide with unmoved ones.
    GDict<int32_t, Entry> moved;
    for (int32_t e = fEntries.FirstEntry(); e >= 0; e = fEntries.NextEntry(e)) {
        const int32_t index = fEntries.KeyAt(e);
        int64_t target = index;
        if (!rule(target)) continue;
        Entry entry = fEntries.ValueAt(e);
        if (target != index && entry.slice) entry.slice->SetPageIndex(static_cast<int32_t>(target));
        moved.Set(static_cast<int32_t>(target), entry);
    }
    fEntries.Swap(moved);
}

void GrRDBPageSliceCache::RemoveRange(int32_t first, int32_t last) {
    if (last < first) return;
    const int64_t count = static_cast<int64_t>(last) - first + 1;
    Rekey([&](int64_t& index) {
        if (index >= first && index <= last) return false;
        if (index > last) index -= count;
        return true;
    });
}

void GrRDBPageSliceCache::ShiftUp(int32_t from, int32_t count) {
    if (count <= 0) return;
    Rekey([&](int64_t& index) {
        if (index >= from) index += count;
        return index <= INT32_MAX;
    });
}

void GrRDBPageSliceCache::Receive(int32_t, const GADocDeletePagesMessage& message) {
    if (!IsLiveDocument(message.GetDoc()) || fInModelRemoval) return;
    RemoveRange(message.GetFirstPage(), message.GetLastPage());
}

void GrRDBPageSliceCache::Receive(int32_t, const GADocInsertPagesMessage& message) {
    if (!IsLiveDocument(message.GetDoc())) return;
    const int64_t count = static_cast<int64_t>(message.GetLastPage()) - message.GetFirstPage() + 1;
    if (count <= 0 || count > INT32_MAX) return;
    ShiftUp(message.GetAfter() + 1, static_cast<int32_t>(count));
}

void GrRDBPageSliceCache::Receive(int32_t id, const GPair<GODocument*, int32_t>& message) {
    if (!message.first || !IsLiveDocument(message.first->GetGADoc())) return;
    switch (id) {
        case GODocument::kWillRemovePage:
            fInModelRemoval = true;
            break;
        case GODocument::kDidRemovePage:
            fInModelRemoval = false;
            RemoveRange(message.second, message.second);
            break;
        case GODocument::kDidInsertPage:
            ShiftUp(message.second, 1);
            break;
        default:
            break;
    }
}

void GrRDBPageSliceCache::Receive(int32_t, const GSharedObject<GOPage>& page) {
    if (!page || !page->GetDocument() || !IsLiveDocument(page->GetDocument()->GetGADoc())) return;
    Entry* entry = fEntries.Lookup(page->GetIndex());
    if (entry && entry->slice) entry->changed = entry->slice->Finish();
}

void GrRDBPageSliceCache::RefreshFlags() {
    for (int32_t e = fEntries.FirstEntry(); e >= 0; e = fEntries.NextEntry(e)) {
        Entry& entry = fEntries.ValueAt(e);
        if (entry.slice) entry.changed = entry.slice->Finish();
    }
}

void GrRDBPageSliceCache::WriteEntry(Entry& entry) {
    if (!entry.slice) return;
    const bool finished = entry.slice->Finish();
    if (entry.arrayIndex >= 0 && !entry.changed && !finished) return;
    const GADoc doc = fArray.GetDoc();
    const GADict written = entry.slice->Write(doc);
    if (entry.arrayIndex < 0 || entry.arrayIndex >= fArray.GetCount()) {
        entry.arrayIndex = fArray.GetCount();
        fArray.Append(written);
    } else {
        fArray.Put(entry.arrayIndex, written);
    }
    entry.changed = false;
}

GAArray GrRDBPageSliceCache::WriteAll(const GADoc& doc) {
    if (!fArray.IsValid()) fArray = GAArray(doc, kGAIndirect);
    GTable<int32_t> indices;
    SortedIndices(indices);
    for (int32_t i = 0; i < indices.Count(); ++i) WriteEntry(*fEntries.Lookup(indices[i]));
    return fArray;
}
