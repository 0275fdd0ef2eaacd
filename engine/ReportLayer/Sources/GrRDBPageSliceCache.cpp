/*
 * Keeps an entry per page index, pairing a slice in memory with its position in the page-slice
 * array. A lookup first releases unheld slices if too many are loaded, then reads the wanted one
 * back and links it to its parent. Insertions and removals reported by the live document rebuild
 * the table under new keys. Finishing a slice tells whether it changed, and changed slices are
 * written on release or by WriteAll. Every change of an entry's slice goes through SetSlice, which
 * keeps the in-memory count right.
 */
#include "GrRDBPageSliceCache.h"

#include <algorithm>
#include <climits>

#include "GADeepCloneStrategy.h"
#include "GADict.h"
#include "GANumber.h"
#include "GName.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GrRDBSliceDoc.h"
#include "GrRecordCollection.h"
#include "GrReportDatabase.h"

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

// fDocument stays empty here, so IsLiveDocument answers false and no message can move these
// entries. An element's position becomes its arrayIndex, by which Load finds the dictionary later.
GrRDBPageSliceCache::GrRDBPageSliceCache(const GAArray& array, GrRecordCollectionParent* owner)
    : fOwner(owner), fArray(array) {
    GrReportDatabase* database = owner ? owner->GetReportDatabase() : nullptr;
    const int32_t count = array.GetCount();
    for (int32_t i = 0; i < count; ++i) {
        GADict slice;
        array.GetDict(slice, i);
        GANumber index;
        slice.GetNumber(index, GName("PageIndex"));
        Entry entry;
        entry.arrayIndex = i;
        // Configurations shared by pages exist before any page is read, so
        // that reading a page never makes one.
        GAObject records;
        slice.Get(records, GName("Records"));
        if (database && records.GetType() == kGAArray) {
            GrRecordCollection::ReadConfigurationList(GAArray(records), database->GetConfigurationStore(),
                                                      entry.configurations);
            entry.configurationsKnown = true;
        }
        fEntries.Set(static_cast<int32_t>(index.GetLong()), entry);
    }
}

GrRDBPageSliceCache::~GrRDBPageSliceCache() {
    GReceiver<GADocDeletePagesMessage>::DisconnectAll();
    GReceiver<GADocInsertPagesMessage>::DisconnectAll();
    GReceiver<GPair<GODocument*, int32_t>>::DisconnectAll();
    GReceiver<GSharedObject<GOPage>>::DisconnectAll();
}

// Counts only the step between no slice and a slice. The entry may be a copy outside the table, as
// in GetOrCreate and Rekey; storing that copy afterwards must not be counted again.
void GrRDBPageSliceCache::SetSlice(Entry& entry, GrRDBSlicePage* slice) {
    if (entry.slice && !slice) --fInMemory;
    if (!entry.slice && slice) ++fInMemory;
    entry.slice = slice;
}

// The parent's lookup continues up its own chain and may load or evict slices in the caches it
// visits.
GrRDBSlicePage* GrRDBPageSliceCache::ParentSliceOf(int32_t pageIndex) const {
    GrRDBSliceDoc* owner = dynamic_cast<GrRDBSliceDoc*>(fOwner);
    GrRDBSliceDoc* parent = owner ? owner->GetParentSlice() : nullptr;
    return parent ? parent->GetPageSlice(pageIndex) : nullptr;
}

void GrRDBPageSliceCache::Load(Entry& entry) {
    // Nothing is read for a slice in memory, one never written (arrayIndex -1) or a position
    // outside the array, so callers cannot count on entry.slice being set afterwards.
    if (entry.slice || entry.arrayIndex < 0 || !fArray.IsValid() || entry.arrayIndex >= fArray.GetCount()) return;
    GADict dict;
    fArray.GetDict(dict, entry.arrayIndex);
    GrReportDatabase* database = fOwner ? fOwner->GetReportDatabase() : nullptr;
    // Reading back is no change: the database's flag is what it was before.
    if (database) database->PushModified();
    // Reading may throw, and PushModified needs its PopModified on that path too. The entry gets
    // its slice only after construction and linking, so a failed read leaves it without one.
    try {
        GrReportDatabaseScope current(database);
        GSharedObject<GrRDBSlicePage> slice(new GrRDBSlicePage(dict, fOwner));
        slice->SetParentSlice(ParentSliceOf(slice->GetPageIndex()));
        SetSlice(entry, slice.Get());
    } catch (...) {
        if (database) database->PopModified();
        throw;
    }
    if (database) database->PopModified();
}

void GrRDBPageSliceCache::Evict(int32_t keep) {
    // This runs before a load, so the limit can be passed by one: with 200 in memory a lookup may
    // load another, and the next call, seeing 201, releases every slice it can, not just the
    // surplus.
    if (fInMemory <= kMaxInMemory) return;
    for (int32_t e = fEntries.FirstEntry(); e >= 0; e = fEntries.NextEntry(e)) {
        if (fEntries.KeyAt(e) == keep) continue;
        Entry& entry = fEntries.ValueAt(e);
        // A count of 1 is the entry's own reference; a higher one means someone else still uses
        // the slice, so it must stay.
        if (!entry.slice || entry.slice->GetRefCount() != 1) continue;
        WriteEntry(entry);
        // Collected before the slice is released, since afterwards only this list can answer
        // without a read. A slice with a parent may report the parent's configurations too, so no
        // list is kept for it.
        entry.configurations.RemoveAll();
        entry.configurationsKnown = !entry.slice->GetParentSlice();
        if (entry.configurationsKnown) entry.slice->CollectConfigurations(entry.configurations);
        SetSlice(entry, nullptr);
    }
}

GrRDBSlicePage* GrRDBPageSliceCache::GetOrCreate(GOPage& page) {
    const int32_t index = page.GetIndex();
    Evict(index);
    if (Entry* entry = fEntries.Lookup(index)) {
        Load(*entry);
        if (!entry->slice) SetSlice(*entry, new GrRDBSlicePage(page, fOwner));
        entry->slice->AttachPage(&page);
        return entry->slice.Get();
    }
    GSharedObject<GrRDBSlicePage> slice(new GrRDBSlicePage(page, fOwner));
    slice->SetParentSlice(ParentSliceOf(index));
    Entry entry;
    SetSlice(entry, slice.Get());
    return fEntries.Set(index, entry).slice.Get();
}

GrRDBSlicePage* GrRDBPageSliceCache::Get(int32_t pageIndex) {
    Evict(pageIndex);
    Entry* entry = fEntries.Lookup(pageIndex);
    if (!entry) return nullptr;
    Load(*entry);
    return entry->slice.Get();
}

void GrRDBPageSliceCache::SortedIndices(GTable<int32_t>& out) const {
    out.RemoveAll();
    for (int32_t e = fEntries.FirstEntry(); e >= 0; e = fEntries.NextEntry(e)) out.Append(fEntries.KeyAt(e));
    if (out.Count() > 1) std::sort(&out[0], &out[0] + out.Count());
}

bool GrRDBPageSliceCache::IsLiveDocument(const GADoc& doc) const {
    return fDocument.IsValid() && doc.IsValid() && doc.GetDocImp() == fDocument.GetDocImp();
}

// Applies the rule to each key and swaps in the result. Targets are 64-bit so that a rule can step
// past INT32_MAX and then refuse the entry instead of overflowing.
template <class Rule>
void GrRDBPageSliceCache::Rekey(Rule rule) {
    // Into a new table, so that moved entries never collide with unmoved ones.
    GDict<int32_t, Entry> moved;
    for (int32_t e = fEntries.FirstEntry(); e >= 0; e = fEntries.NextEntry(e)) {
        const int32_t index = fEntries.KeyAt(e);
        int64_t target = index;
        Entry entry = fEntries.ValueAt(e);
        if (!rule(target)) {
            // Clearing the copy corrects the count; the old table still holds its reference until
            // it is destroyed, after the swap, along with `moved`.
            SetSlice(entry, nullptr);
            continue;
        }
        if (target != index && entry.slice) entry.slice->SetPageIndex(static_cast<int32_t>(target));
        moved.Set(static_cast<int32_t>(target), entry);
    }
    fEntries.Swap(moved);
}

void GrRDBPageSliceCache::RemoveRange(int32_t first, int32_t last) {
    if (last < first) return;
    // With first 2 and last 4 the count is 3: entries 2 to 4 go and the entry at 5 becomes 2.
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
    // During a model removal the entries move on kDidRemovePage instead; moving them here as well
    // would shift the later pages twice.
    if (!IsLiveDocument(message.GetDoc()) || fInModelRemoval) return;
    RemoveRange(message.GetFirstPage(), message.GetLastPage());
}

void GrRDBPageSliceCache::Receive(int32_t, const GADocInsertPagesMessage& message) {
    if (!IsLiveDocument(message.GetDoc())) return;
    // Pages 3 to 5 inserted after page 2 give a count of 3, and entries from index 3 up move by 3.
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
    // Finish is called ahead of the test so that it runs even for an entry already marked changed.
    // A written entry is skipped only when neither source reports a change.
    const bool finished = entry.slice->Finish();
    if (entry.arrayIndex >= 0 && !entry.changed && !finished) return;
    if (!fArray.IsValid()) {
        GrReportDatabase* database = fOwner ? fOwner->GetReportDatabase() : nullptr;
        if (!database) return;
        // A slice released before any WriteAll has no array to go to, so one is started in the
        // scratch document; WriteAll clones it later.
        fArray = GAArray(database->GetScratchDocument(), kGAIndirect);
    }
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
    // After the clone the cache reads from and writes to the copy in `doc`. The arrayIndex values
    // still fit, since the elements keep their order.
    if (fArray.GetDoc().GetDocImp() != doc.GetDocImp()) {
        GrReportDatabase* database = fOwner ? fOwner->GetReportDatabase() : nullptr;
        GADeepCloneStrategy local;
        GAArray copy = fArray;
        copy.Clone(database ? static_cast<GACloneStrategy&>(database->GetCloneStrategy()) : local, doc);
        fArray = copy;
    }
    GTable<int32_t> indices;
    SortedIndices(indices);
    for (int32_t i = 0; i < indices.Count(); ++i) WriteEntry(*fEntries.Lookup(indices[i]));
    return fArray;
}

void GrRDBPageSliceCache::RelinkToParent() {
    // Refused entries are noted first and removed after the walk, so the table does not change
    // under the iteration. Without the SetSlice call before Remove, fInMemory would stay too high.
    GTable<int32_t> refused;
    for (int32_t e = fEntries.FirstEntry(); e >= 0; e = fEntries.NextEntry(e)) {
        Entry& entry = fEntries.ValueAt(e);
        if (entry.slice && !entry.slice->SetParentSlice(ParentSliceOf(fEntries.KeyAt(e))))
            refused.Append(fEntries.KeyAt(e));
    }
    for (int32_t i = 0; i < refused.Count(); ++i) {
        SetSlice(*fEntries.Lookup(refused[i]), nullptr);
        fEntries.Remove(refused[i]);
    }
}

void GrRDBPageSliceCache::DetachPages() {
    for (int32_t e = fEntries.FirstEntry(); e >= 0; e = fEntries.NextEntry(e)) {
        Entry& entry = fEntries.ValueAt(e);
        if (entry.slice) entry.slice->AttachPage(nullptr);
    }
}
