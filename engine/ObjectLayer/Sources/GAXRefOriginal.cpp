/*
 * Collects the cross-reference entries of a file and answers lookups from them. AddEntry fills
 * three tables: the entries by number and generation, the highest generation per number, and the
 * reuse state per number. Finish turns the reuse state into the sorted free list that NewObjectID
 * and FreeObjectID then work on, so it has to follow the last AddEntry. Queries combine an entry's
 * own flags with the reuse state, because an older generation can keep its in-use flag after a
 * newer section freed the number. Calls that would write object bytes throw.
 */
#include "GAXRefOriginal.h"

#include <algorithm>

#include "GAException.h"
#include "GAPDFFile.h"

namespace {

constexpr int32_t kReadOnlyDocument = 1000104;
constexpr int32_t kCorruptXRefTable = 1000114;

// Free list order: number, then generation, both descending.
bool FreeListBefore(const GAObjectId& a, const GAObjectId& b) {
    // NewObjectID takes from the end of the list, so descending order hands out the smallest
    // number first and removes it without shifting the others.
    if (a.GetNumber() != b.GetNumber()) return a.GetNumber() > b.GetNumber();
    return a.GetGeneration() > b.GetGeneration();
}

// The key of an entry: number and generation without flags.
GAObjectId EntryKey(uint32_t number, uint16_t generation) { return GAObjectId(number, generation); }

}  // namespace

GAXRefOriginal::GAXRefOriginal()
    : fFile(nullptr), fHasXRefTable(false), fHeaderOffset(0), fEndOffset(0), fMaxObjectNumber(0) {}

GAXRefOriginal::GAXRefOriginal(GAPDFFile* file, int64_t endOffset)
    : fFile(file), fHasXRefTable(false), fHeaderOffset(0), fEndOffset(endOffset), fMaxObjectNumber(0) {
    // The file is used at once, so the pointer must not be null here, unlike in the default
    // constructor.
    fHeaderOffset = fFile->GetHeaderOffset();
    if (endOffset == -1) fEndOffset = fFile->GetLength();
    fRevisionEnds.Append(fEndOffset);
}

GAXRefOriginal::~GAXRefOriginal() = default;

const GAXRefOriginal::Entry* GAXRefOriginal::FindEntry(const GAObjectId& id) const {
    // The key is rebuilt from number and generation, so flag bits carried by the caller's id do
    // not hide the entry.
    return fEntries.Lookup(EntryKey(id.GetNumber(), id.GetGeneration()));
}

bool GAXRefOriginal::EntryHas(const GAObjectId& id, uint8_t flag) const {
    const Entry* entry = FindEntry(id);
    return entry && (entry->flags & flag) != 0;
}

uint16_t GAXRefOriginal::GetGeneration(uint32_t number) {
    const uint16_t* generation = fHighestGeneration.Lookup(number);
    return generation ? *generation : 0;
}

int64_t GAXRefOriginal::GetByteOffset(const GAObjectId& id) {
    const Entry* entry = FindEntry(id);
    // Stored offsets count from the header: with the header at byte 12, an entry offset of 100
    // gives file position 112.
    return entry ? entry->offset + fHeaderOffset : 0;
}

GAObjectId GAXRefOriginal::GetFirstObject() {
    int32_t best = -1;
    for (int32_t i = fEntries.FirstEntry(); i >= 0; i = fEntries.NextEntry(i)) {
        const Entry& entry = fEntries.ValueAt(i);
        // The offset is a file position only for an in-use entry outside object streams; otherwise
        // it holds a stream number or the first field of a free entry and must not take part in
        // the comparison.
        if (!(entry.flags & kInUse) || (entry.flags & kInObjectStream) || entry.offset <= 0) continue;
        // On equal offsets the first in table order stays.
        if (best < 0 || entry.offset < fEntries.ValueAt(best).offset) best = i;
    }
    if (best < 0) return GAObjectId::NoObject();
    const GAObjectId& key = fEntries.KeyAt(best);
    return EntryKey(key.GetNumber(), key.GetGeneration());
}

GInStream* GAXRefOriginal::OpenObject(const GAObjectId& id) {
    // IsInUse rather than the entry flag decides, so an old generation of a freed number is not
    // opened.
    if (!fFile || !IsInUse(id)) return nullptr;
    return fFile->OpenInputStream(GetByteOffset(id));
}

GOutStream* GAXRefOriginal::CreateObjectOutput(const GAObjectId&) { throw GAExLowLevel(kReadOnlyDocument); }

GInStream* GAXRefOriginal::OpenTrailer() {
    if (!fFile) return nullptr;
    const int64_t position = fFile->FindTrailer(fEndOffset);
    // Without a "trailer" keyword there is nothing to read: a stream at the
    // file's start would parse its first object as the trailer.
    if (position <= 0) return nullptr;
    return fFile->OpenInputStream(position);
}

GAObjectId GAXRefOriginal::NewObjectID() {
    if (fFreeList.IsEmpty()) return GAObjectId::NoObject();
    const int32_t last = fFreeList.Count() - 1;
    const GAObjectId id = fFreeList[last];
    fFreeList.RemoveAt(last);
    return id;
}

bool GAXRefOriginal::FreeObjectID(const GAObjectId& id) {
    // With 2 stored for number 7, only generation 2 of 7 is accepted. A number without reuse
    // state, such as 0, is refused.
    const int32_t* generation = fReuse.Lookup(id.GetNumber());
    // A number in use (-1) never matches.
    if (!generation || *generation != static_cast<int32_t>(id.GetGeneration())) return false;
    fFreeList.Append(id);
    // Without sorting again, the id just appended would be the next one handed out, whatever its
    // number.
    SortFreeList();
    return true;
}

int32_t GAXRefOriginal::GetMaxObjectNumber() { return fMaxObjectNumber; }

int32_t GAXRefOriginal::GetOriginalMaxObjectNumber() { return GetMaxObjectNumber(); }

bool GAXRefOriginal::IsInUse(const GAObjectId& id) {
    // If the newest section frees number 7 with generation 1 and an older one defines 7 with
    // generation 0 in use, the reuse state is 1. This then answers false for 7 generation 0, while
    // HasInUseEntry still answers true.
    const int32_t* generation = fReuse.Lookup(id.GetNumber());
    // The newest definition left the number free.
    if (generation && *generation != -1) return false;
    return EntryHas(id, kInUse);
}

GOutStream* GAXRefOriginal::PatchObject(const GAObjectId&, const GName&) { throw GAExLowLevel(kReadOnlyDocument); }

void GAXRefOriginal::GetFreeObjectIDs(GTable<GAObjectId>& out) { out = fFreeList; }

bool GAXRefOriginal::HasInUseEntry(const GAObjectId& id) { return EntryHas(id, kInUse); }

bool GAXRefOriginal::IsRewritten(const GAObjectId&) { return false; }

bool GAXRefOriginal::IsInObjectStream(const GAObjectId& id) { return EntryHas(id, kInObjectStream); }

bool GAXRefOriginal::IsFromXRefStream(const GAObjectId& id) { return EntryHas(id, kFromXRefStream); }

GAObjectId GAXRefOriginal::GetObjectStream(const GAObjectId& id) {
    const Entry* entry = FindEntry(id);
    if (!entry) return GAObjectId::NoObject();
    // For an entry in an object stream the offset field holds the stream's number; the mask keeps
    // it out of the other bits of the id word.
    const uint32_t number = static_cast<uint32_t>(entry->offset) & GAObjectId::kNumberMask;
    return GAObjectId(GAObjectId::NoObject().GetWord() | number, 0);
}

void GAXRefOriginal::GetObjectStreams(GTable<GAObjectId>& out) {
    out.RemoveAll();
    // A set beside the table: many objects share one object stream.
    GDict<GAObjectId, bool> seen;
    for (int32_t i = fEntries.FirstEntry(); i >= 0; i = fEntries.NextEntry(i)) {
        const Entry& entry = fEntries.ValueAt(i);
        // Only the entry's own flag is tested, not the reuse state, so a stream can be listed
        // although newer sections freed the numbers of its objects.
        if (!(entry.flags & kInObjectStream)) continue;
        const GAObjectId stream(static_cast<uint32_t>(entry.offset) & GAObjectId::kNumberMask, 0);
        if (seen.Contains(stream)) continue;
        seen.Set(stream, true);
        out.Append(stream);
    }
}

void GAXRefOriginal::GetXRefStreams(GTable<GAObjectId>& out) { out = fXRefStreams; }

bool GAXRefOriginal::HasXRefTable() { return fHasXRefTable; }

const GTable<int64_t>& GAXRefOriginal::GetRevisionEnds() { return fRevisionEnds; }

GADict GAXRefOriginal::GetTrailer() { return fTrailer; }

GAXRefOriginal* GAXRefOriginal::GetOriginal() { return this; }

GPathName GAXRefOriginal::GetPathName() { return fFile ? fFile->PathName() : GPathName(); }

void GAXRefOriginal::GetInUseObjectIDs(GTable<GAObjectId>& out) {
    for (int32_t i = fEntries.FirstEntry(); i >= 0; i = fEntries.NextEntry(i)) {
        // Tests the entry's own flag as HasInUseEntry does, so the result can hold ids for which
        // IsInUse answers false.
        if (fEntries.ValueAt(i).flags & kInUse) out.Append(fEntries.KeyAt(i));
    }
}

GADict GAXRefOriginal::GetSecondTrailer() { return fSecondTrailer; }

void GAXRefOriginal::SetTrailer(const GADict& trailer) { fTrailer = trailer; }

void GAXRefOriginal::SetSecondTrailer(const GADict& trailer) { fSecondTrailer = trailer; }

void GAXRefOriginal::SetHasXRefTable(bool has) { fHasXRefTable = has; }

void GAXRefOriginal::AddEntry(int32_t number, uint16_t generation, int64_t offset, bool inUse,
                              bool inObjectStream, bool fromXRefStream) {
    // A number an id cannot hold would alias a smaller one.
    if (number < 0 || static_cast<uint32_t>(number) > GAObjectId::kNumberMask) {
        throw GASimpleException(kCorruptXRefTable);
    }
    const uint32_t n = static_cast<uint32_t>(number);
    // Free entries and definitions ignored further down count towards the maximum too.
    if (number > fMaxObjectNumber) fMaxObjectNumber = number;
    // Objects in object streams have generation 0; `generation` is their index.
    const uint16_t keyGeneration = inObjectStream ? 0 : generation;

    // Updated before the check for an earlier definition, so the highest generation covers every
    // entry offered for the number.
    uint16_t* highest = fHighestGeneration.Lookup(n);
    if (!highest) {
        fHighestGeneration.Set(n, keyGeneration);
    } else if (keyGeneration > *highest) {
        *highest = keyGeneration;
    }

    const GAObjectId key = EntryKey(n, keyGeneration);
    Entry* entry = fEntries.Lookup(key);
    // The new entry starts without kDefined, which lets the check below tell it from one that a
    // newer section already filled.
    if (!entry) entry = &fEntries.Set(key, Entry{0, 0, 0});
    // The newest section is read first and wins.
    if (entry->flags & kDefined) return;
    entry->flags = static_cast<uint8_t>(kDefined | (inUse ? kInUse : 0) | (inObjectStream ? kInObjectStream : 0) |
                                        (fromXRefStream ? kFromXRefStream : 0));
    // For an object in a stream this is its index there, although the entry's key has generation
    // 0.
    entry->generation = generation;
    entry->offset = offset;

    // Object 0 heads the free chain and generation 65535 marks a number that
    // must not be used again: neither is offered for reuse.
    if (keyGeneration == 0xFFFF || n == 0) return;
    int32_t* reuse = fReuse.Lookup(n);
    if (reuse) {
        // A newer section has the number in use, so older ones cannot free it.
        if (*reuse == -1) return;
        // A free number must not come back with a generation an older
        // section already gave to an object.
        const int32_t candidate = inUse ? keyGeneration + 1 : keyGeneration;
        // The generation only rises. If a newer section freed the number with generation 3, an
        // older object of generation 5 gives candidate 6 and the state becomes 6; one of
        // generation 2 gives 3 and changes nothing.
        if (*reuse < candidate) *reuse = candidate;
    } else {
        // The first definition that gets here comes from the newest section naming the number and
        // decides between in use and free; older ones can only raise a free number's generation.
        fReuse.Set(n, inUse ? -1 : keyGeneration);
    }
}

void GAXRefOriginal::AddXRefStream(const GAObjectId& id) { fXRefStreams.AddUnique(id); }

// Runs after all sections because an older one can still raise the generation of a free number.
// Another call rebuilds the list from the reuse state, which brings back ids that NewObjectID has
// handed out since.
void GAXRefOriginal::Finish() {
    fFreeList.RemoveAll();
    for (int32_t i = fReuse.FirstEntry(); i >= 0; i = fReuse.NextEntry(i)) {
        const int32_t generation = fReuse.ValueAt(i);
        if (generation != -1) fFreeList.Append(GAObjectId(fReuse.KeyAt(i), static_cast<uint16_t>(generation)));
    }
    SortFreeList();
}

void GAXRefOriginal::SortFreeList() {
    GAObjectId* first = fFreeList.Data();
    // An empty list may have no storage, and then there is nothing to sort.
    if (first) std::sort(first, first + fFreeList.Count(), FreeListBefore);
}

void GAXRefOriginal::AddRevisionEnd(int64_t offset) {
    // The constructor has already stored the end of the data read, so a section reporting the same
    // end adds no second revision.
    if (fRevisionEnds.Find(offset) >= 0) return;
    fRevisionEnds.Append(offset);
    int64_t* first = fRevisionEnds.Data();
    std::sort(first, first + fRevisionEnds.Count());
}

void GAXRefOriginal::RemapOffsets(const GDict<GAObjectId, int64_t>& found) {
    for (int32_t i = fEntries.FirstEntry(); i >= 0; i = fEntries.NextEntry(i)) {
        Entry& entry = fEntries.ValueAt(i);
        // Free entries keep their field, which is not the position of an object.
        if (!(entry.flags & kInUse) || entry.offset <= 0) continue;
        const int64_t* position = found.Lookup(fEntries.KeyAt(i));
        if (!position) throw GASimpleException(kCorruptXRefTable);
        // Positions in the map must count from the header, since GetByteOffset adds the header
        // offset again: with the header at byte 10, an object at file byte 210 needs 200 here.
        entry.offset = *position;
    }
}
