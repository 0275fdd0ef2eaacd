/*
 * Files colours under distinct colour spaces and lets callers walk the result. AddColor finds or
 * creates the entry of the colour's space, then keeps a copy of a value the entry does not hold
 * yet. Entries are never removed, so their indices stay valid for the hash table and the walks.
 * The report owns the value copies, and live space walks are linked to it so that either side may
 * go first.
 */
#include "GOColorInfoReport.h"

#include "GAObject.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GTable.h"


namespace {

// How many levels of a colour space's PDF object the hash follows.
constexpr int32_t kGOColorInfoReportHashDepth = 3;

}  // namespace

GOColorInfoReport::GOColorInfoReport(int32_t mode)
    : fKeepValues(mode == 1), fStrategy(kGOColorInfoReportHashDepth) {}

GOColorInfoReport::~GOColorInfoReport() {
    // Detached walks return null from Next and skip the unlinking in their own destructor.
    for (SpaceIterator* it = fIterators; it; it = it->fNext) it->fReport = nullptr;
    for (std::unique_ptr<Entry>& entry : fEntries)
        for (GOColorValue* value : entry->values) delete value;
}

bool GOColorInfoReport::ValueOrder::operator()(const GOColorValue* a, const GOColorValue* b) const {
    // Values of different kinds never compare component by component. Within a kind the first
    // differing component decides, so 0, 0.5 comes before 0, 0.7; if one list is a prefix of the
    // other, the shorter comes first.
    if (a->GetKind() != b->GetKind()) return a->GetKind() < b->GetKind();
    GTable<double> ca, cb;
    a->AppendComponents(ca);
    b->AppendComponents(cb);
    const int32_t n = ca.Count() < cb.Count() ? ca.Count() : cb.Count();
    for (int32_t i = 0; i < n; ++i)
        if (ca[i] != cb[i]) return ca[i] < cb[i];
    return ca.Count() < cb.Count();
}

GOColorInfoReport::Entry& GOColorInfoReport::FindOrAdd(GOColorSpaceResource* space) {
    const int32_t hash = fStrategy.Hash(space->GetObject());
    // The hash only narrows the search. Different spaces may share one, so IsEqual confirms a
    // match, and the multimap keeps an index for each of them.
    auto range = fByHash.equal_range(hash);
    for (auto it = range.first; it != range.second; ++it) {
        Entry& entry = *fEntries[it->second];
        if (entry.space.Get() == space || entry.space->IsEqual(space)) return entry;
    }
    std::unique_ptr<Entry> entry(new Entry());
    entry->space = space;
    fEntries.push_back(std::move(entry));
    fByHash.emplace(hash, static_cast<int32_t>(fEntries.size() - 1));
    return *fEntries.back();
}

void GOColorInfoReport::AddColor(const GOColorSpec& color) {
    GOColorSpaceResource* space = color.GetColorSpace();
    if (!space) return;
    Entry& entry = FindOrAdd(space);
    if (!fKeepValues || !color.GetValue()) return;
    // The copy stays owned here until the set has taken it, so a duplicate or a failed insertion
    // frees it.
    std::unique_ptr<GOColorValue> copy(color.GetValue()->Clone());
    if (entry.values.count(copy.get())) return;
    entry.values.insert(copy.get());
    copy.release();
}

GOColorSpaceResource* GOColorInfoReport::GetSpace(int32_t index) const {
    return index >= 0 && index < GetSpaceCount() ? fEntries[index]->space.Get() : nullptr;
}

int32_t GOColorInfoReport::GetValueCount(int32_t index) const {
    return index >= 0 && index < GetSpaceCount() ? static_cast<int32_t>(fEntries[index]->values.size()) : 0;
}

GOColorInfoReport::SpaceIterator::SpaceIterator(const GOColorInfoReport& report)
    : fReport(&report), fNext(report.fIterators) {
    report.fIterators = this;
    ++report.fLiveIterators;
}

GOColorInfoReport::SpaceIterator::~SpaceIterator() {
    if (!fReport) return;
    // Following the address of the link lets the head of the list and a later element be removed
    // in the same way.
    SpaceIterator** link = &fReport->fIterators;
    while (*link && *link != this) link = &(*link)->fNext;
    if (*link) *link = fNext;
    --fReport->fLiveIterators;
}

GOColorSpaceResource* GOColorInfoReport::NextSpace(SpaceIterator& it) const {
    if (it.fReport != this || it.fIndex >= GetSpaceCount()) return nullptr;
    return fEntries[it.fIndex++]->space.Get();
}

const GOColorValue* GOColorInfoReport::NextValue(ColorIterator& it) const {
    // A new walk starts at entry -1 and falls through to the loop. With entries of 2, 0 and 1
    // values it gives two from entry 0, skips entry 1 and gives one from entry 2.
    if (it.entry >= 0 && it.entry < GetSpaceCount() && it.at != fEntries[it.entry]->values.end())
        return *it.at++;
    // On to the next entry that holds values.
    while (it.entry + 1 < GetSpaceCount()) {
        const ValueSet& values = fEntries[++it.entry]->values;
        if (values.empty()) continue;
        it.at = values.begin();
        return *it.at++;
    }
    it.entry = GetSpaceCount();
    return nullptr;
}

bool GOColorInfoReport::NextColor(ColorIterator& it, GOColorSpec& out) const {
    const GOColorValue* value = NextValue(it);
    if (!value) return false;
    // NextValue leaves it.entry at the entry the value came from, so the space belongs to that
    // value.
    out = GOColorSpec(fEntries[it.entry]->space.Get(), value->Clone());
    return true;
}
