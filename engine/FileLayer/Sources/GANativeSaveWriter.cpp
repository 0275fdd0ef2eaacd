/*
 * Writes a document's objects to a stream, as a complete new file or as an incremental update.
 * Save drives it: it gathers records of the objects into a table, flags or merges them, gives out
 * numbers, writes the bodies and then the cross-reference section that lists them. The table
 * carries results from step to step, first the new numbers, then the offsets. The order matters,
 * since a body holds the saved numbers of what it refers to, and the section needs the offsets of
 * the bodies. The counter, the reserved numbers and the missing-object number last for one save.
 */
#include "GANativeSaveWriter.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "GADeepProcessingStrategy.h"
#include "GADict.h"
#include "GADictIterator.h"
#include "GADoc.h"
#include "GADocNativeImp.h"
#include "GADocSaveParams.h"
#include "GAName.h"
#include "GAException.h"
#include "GAMergeEqualObjects.h"
#include "GANativeLinearizer.h"
#include "GANativeObjectFactory.h"
#include "GANumber.h"
#include "GAObjectNativeImp.h"
#include "GASaveInfoTable.h"
#include "GAVFixObjectCompressionForOldAcrobats.h"
#include "GAVGatherSaveInfo.h"
#include "GAXRef.h"
#include "GName.h"
#include "GOutStream.h"
#include "GProgressStep.h"

namespace {

const GName kWriterKeyInfo("Info");
const GName kWriterKeyRoot("Root");
const GName kWriterKeyMetadata("Metadata");
const GName kKeyXRefStm("XRefStm");
const GName kKeyPrev("Prev");
const GName kKeySize("Size");
const GName kKeyType("Type");

// The save's general failure (a caller that breaks the writer's contract,
// numbers that no longer fit an object id).
constexpr int32_t kWriterGeneralException = 1000001;
// The highest generation the PDF format allows. A number that has reached it is not used again, so
// NextFreeNumber passes over it.
constexpr uint16_t kFreeHeadGeneration = 65535;

// Closes the factory's generation gate for a full save, whichever way the
// save ends, so that every new number gets generation 0.
class GenerationGateScope {
public:
    GenerationGateScope(GANativeObjectFactory& factory, bool close) : fFactory(factory), fClosed(close) {
        if (fClosed) fFactory.CloseGenerationGate();
    }
    ~GenerationGateScope() {
        // An incremental save did not close the gate, so it must not open it either.
        if (fClosed) fFactory.OpenGenerationGate();
    }
    GenerationGateScope(const GenerationGateScope&) = delete;
    GenerationGateScope& operator=(const GenerationGateScope&) = delete;

private:
    GANativeObjectFactory& fFactory;
    bool fClosed;
};

// Lets go of the object streams of a save however it ends.
class HeldStreamsScope {
public:
    explicit HeldStreamsScope(GTable<GAObject>& held) : fHeld(held) {}
    ~HeldStreamsScope() { fHeld.RemoveAll(); }
    HeldStreamsScope(const HeldStreamsScope&) = delete;
    HeldStreamsScope& operator=(const HeldStreamsScope&) = delete;

private:
    GTable<GAObject>& fHeld;
};

GBuffer WriterDecimal(int64_t value) { return GBuffer(value); }

int64_t WriterPut(GOutStream& out, const GBuffer& bytes) { return GAObjectNativeImp::WriteBytes(out, bytes); }

GADoc DocOf(GANativeObjectFactory& factory) {
    GADocNativeImp* doc = factory.GetDocument();
    if (!doc) throw GAExLowLevelNative(1000102);
    return GADoc(static_cast<GADocImp*>(doc));
}

// The id of the trailer's "Metadata" stream of the catalog, "no object"
// when there is none. Read without making a catalog.
GAObjectId CatalogMetadata(GANativeObjectFactory& factory) {
    GAObject root;
    factory.GetTrailer().Get(root, kWriterKeyRoot);
    if (root.GetType() != kGADict) return GAObjectId::NoObject();
    GAObject metadata;
    GADict(root).Get(metadata, kWriterKeyMetadata);
    if (metadata.GetType() != kGAStream || !metadata.IsIndirect()) return GAObjectId::NoObject();
    return GAObjectId(metadata.GetObjectNumber(), metadata.GetGeneration());
}

}  // namespace

// Translates an id of the document into the one the saved file uses. In a full save, an id without
// a record gets the shared missing number, because its old number may by now belong to another
// object. In an incremental save, and for number 0, the answer is false and `saved` is not
// replaced by the missing number.
bool GANativeSaveWriter::SavedNumbers::Lookup(const GAObjectId& id, GAObjectId& saved) const {
    if (fTable.Lookup(id, saved)) return true;
    if (fWriter.fIncremental || id.GetNumber() == 0) return false;
    saved = fWriter.MissingObjectNumber();
    return true;
}

// ---------------------------------------------------------------------------
// Entries of a cross-reference section

GANativeSaveWriter::XRefEntry GANativeSaveWriter::XRefEntries::Get(uint32_t number) const {
    const XRefEntry* found = fEntries.Lookup(number);
    return found ? *found : XRefEntry();
}

// Returns the entry of a number and creates it when absent. The count is the highest number asked
// for plus one, not the number of entries stored: At(9) on an empty table gives a count of 10 with
// one entry. Use Get for a mere look, since it neither creates an entry nor raises the count.
GANativeSaveWriter::XRefEntry& GANativeSaveWriter::XRefEntries::At(uint32_t number) {
    if (number > GAObjectId::kNumberMask) throw GAExLowLevelNative(kWriterGeneralException);
    if (static_cast<int64_t>(number) >= fCount) fCount = static_cast<int32_t>(number) + 1;
    if (XRefEntry* found = fEntries.Lookup(number)) return *found;
    return fEntries.Set(number, XRefEntry());
}

void GANativeSaveWriter::XRefEntries::Truncate(int32_t count) {
    if (count >= fCount) return;
    if (count < 0) count = 0;
    // The keys are gathered first, because removing entries during the walk would disturb it.
    GTable<uint32_t> gone;
    for (int32_t i = fEntries.FirstEntry(); i >= 0; i = fEntries.NextEntry(i)) {
        if (fEntries.KeyAt(i) >= static_cast<uint32_t>(count)) gone.Append(fEntries.KeyAt(i));
    }
    for (int32_t i = 0; i < gone.Count(); ++i) fEntries.Remove(gone[i]);
    fCount = count;
}

void GANativeSaveWriter::XRefEntries::DefinedNumbers(GTable<uint32_t>& out) const {
    out.RemoveAll();
    for (int32_t i = fEntries.FirstEntry(); i >= 0; i = fEntries.NextEntry(i)) {
        if (fEntries.ValueAt(i).flags & XRefEntry::kDefined) out.Append(fEntries.KeyAt(i));
    }
    // Callers need ascending numbers: the table writer looks for runs of neighbours, and the free
    // list's end is searched from the back.
    std::sort(out.Data(), out.Data() + out.Count());
}

// ---------------------------------------------------------------------------
// The save

GANativeSaveWriter::GANativeSaveWriter(GANativeObjectFactory& factory)
    : fFactory(factory),
      fReserved(7),
      fCounter(0),
      fObjectStreamsWritten(false),
      fIncremental(false),
      fMissing(GAObjectId::NoObject()) {}

GANativeSaveWriter::~GANativeSaveWriter() {}

// Zero for the counter makes 1 the first candidate number, as NextFreeNumber counts up before it
// looks.
void GANativeSaveWriter::ResetSaveState() {
    fReserved.RemoveAll();
    fCounter = 0;
    fObjectStreamsWritten = false;
    fIncremental = false;
    fMissing = GAObjectId::NoObject();
    fObjectStreams.RemoveAll();
}

// All missing references of one save share this number. A "no object" id counts as direct, which
// is how the first call is told from later ones.
GAObjectId GANativeSaveWriter::MissingObjectNumber() {
    // Taken when first needed: it never gets an entry, and nothing else is
    // numbered after it but object streams and the cross-reference stream.
    if (fMissing.IsDirect()) fMissing = GAObjectId(NextFreeNumber().GetNumber(), 0);
    return fMissing;
}

// Number 0 heads the free list and can never be an object stream, so 0 here means that the object
// has a body of its own.
bool GANativeSaveWriter::IsInObjectStream(const GASaveInfo& record) { return record.objectStream != 0; }

bool GANativeSaveWriter::Save(GOutStream& out, int64_t start, const GADocSaveParams& params) {
    fFactory.PrepareSecurityForSave(params);
    fFactory.WriteEncryptDict();
    const bool incremental = params.IsIncremental();
    // Deleting one object can leave others without a reference, so the purge is repeated until a
    // pass reports nothing deleted.
    while (fFactory.DeleteUnreferencedObjects()) {
    }
    GenerationGateScope gate(fFactory, !incremental);
    HeldStreamsScope held(fObjectStreams);
    // The reset clears fIncremental too, so the mode has to be set after it, and both must come
    // before the first number is taken.
    ResetSaveState();
    fIncremental = incremental;
    GASaveInfoTable table;

    {
        GProgressStep step(0.1);
        GatherSaveInfo(table, incremental);
    }
    {
        GProgressStep step(0.1);
        if (incremental) {
            // Done before the merge, which thus sees the records that are pinned or not written.
            FlagUnchangedObjects(table);
        } else {
            // A full save begins at the file's first byte, so the caller's `start` is replaced by
            // the length of the header, which is where the first body goes.
            start = WriteHeader(out);
        }
    }
    if (params.GetFlags() & GADocSaveParams::kMergeEqualObjects) {
        GProgressStep step(0.5);
        MergeEqualObjects(table, fFactory);
    }

    // An update only adds to the end of the file, so the linearized flag has no effect on it. The
    // linearizer gets the table before any renumbering.
    if ((params.GetFlags() & GADocSaveParams::kLinearized) && !incremental) {
        GProgressStep step(0.3);
        GANativeLinearizer linearizer(*this, DocOf(fFactory));
        linearizer.Write(out, start, table);
        // The linearized file is written with the pending handler too; the
        // document reloads it with the new password, so the change is
        // committed here as after any other full save.
        fFactory.CommitPendingSecurity();
    } else {
        // Numbers are settled before object streams are built and bodies written, because
        // references go out as saved numbers. The object streams come before the bodies, since
        // WriteObjects leaves out what they contain.
        RenumberObjects(table);
        GProgressStep step(0.3);
        BuildObjectStreams(table);
        const int64_t end = WriteObjects(out, start, table);
        GAXRef* xref = fFactory.GetXRef();
        if (incremental) {
            // A classic table has no way to describe an object inside an object stream, so writing
            // any such stream forces a cross-reference stream.
            if (!xref->HasXRefTable() || fObjectStreamsWritten) {
                WriteXRefStream(out, end, table, true);
            } else {
                int32_t count = 0;
                WriteXRefTable(out, table, true, false, count);
                // The count covers only what the update lists, while Size must cover the whole
                // file. With a highest original number of 120 and an update that lists just
                // objects 0 and 5, the count is 6 and the size 121.
                const int64_t size = std::max<int64_t>(count, int64_t(xref->GetOriginalMaxObjectNumber()) + 1);
                WriteTrailer(out, table, true, fFactory.GetDocument()->GetPreviousXRefOffset(), end, size);
            }
        } else {
            if (fObjectStreamsWritten) {
                WriteXRefStream(out, end, table, false);
            } else {
                int32_t count = 0;
                WriteXRefTable(out, table, false, false, count);
                WriteTrailer(out, table, false, 0, end, count);
            }
            // Reached only when the section and trailer have been written; an exception on the way
            // leaves the change pending.
            fFactory.CommitPendingSecurity();
        }
    }
    fFactory.ClearCompressionOverrides();
    return true;
}

void GANativeSaveWriter::GatherSaveInfo(GASaveInfoTable& table, bool incremental) {
    const GADict trailer = fFactory.GetTrailer();
    GAObject root;
    {
        GProgressStep step(0);
        GAObject info;
        trailer.Get(info, kWriterKeyInfo);
        {
            GADeepProcessingStrategy strategy;
            GAVFixObjectCompressionForOldAcrobats fix(0);
            info.GetObjectImp()->Accept(fix, strategy);
        }
        trailer.Get(root, kWriterKeyRoot);
        // The catalog is marked before the walk that records the objects.
        root.SetCompressed(false);
    }
    {
        // The catalog's fix rides on the gathering walk: one walk of the
        // whole document instead of two.
        GADeepProcessingStrategy strategy;
        GAVGatherSaveInfo gather(table, true, &fFactory);
        trailer.Accept(gather, strategy);
        // The second walk is the fallback for a gathering walk that did not get to apply the
        // catalog's fix.
        if (gather.CatalogFixMissed()) {
            GADeepProcessingStrategy again;
            GAVFixObjectCompressionForOldAcrobats fix(1);
            root.GetObjectImp()->Accept(fix, again);
        }
    }
    if (incremental) {
        // Nothing refers to the file's object and cross-reference streams;
        // recorded, they keep their numbers from being handed out again.
        GAXRef* xref = fFactory.GetXRef();
        GTable<GAObjectId> ids;
        xref->GetObjectStreams(ids);
        for (int32_t i = 0; i < ids.Count(); ++i) {
            table.Set(ids[i], GASaveInfo(ids[i].GetNumber(), ids[i].GetGeneration()));
        }
        xref->GetXRefStreams(ids);
        for (int32_t i = 0; i < ids.Count(); ++i) {
            table.Set(ids[i], GASaveInfo(ids[i].GetNumber(), ids[i].GetGeneration()));
        }
    }
}

// Sorts the records of an update into three kinds. Those without an in-use entry in the file are
// left alone, to be numbered and written as new. Those rewritten or changed keep their number and
// are written again. The rest keep their number and are not written, so the file's existing copy
// stays valid.
void GANativeSaveWriter::FlagUnchangedObjects(GASaveInfoTable& table) {
    GAXRef* xref = fFactory.GetXRef();
    // The file's cross-reference streams are recorded for their numbers
    // only. Edits of the trailer mark the newest one changed (it holds the
    // trailer's entries), but a copy of an old section is nothing to write.
    GTable<GAObjectId> sections;
    xref->GetXRefStreams(sections);
    GDict<GAObjectId, bool> isSection(7);
    for (int32_t i = 0; i < sections.Count(); ++i) isSection.Set(sections[i], true);

    GASaveInfoTable::Records& records = table.GetRecords();
    for (int32_t i = records.FirstEntry(); i >= 0; i = records.NextEntry(i)) {
        const GAObjectId id = records.KeyAt(i);
        if (!xref->HasInUseEntry(id)) continue;
        GASaveInfo& record = records.ValueAt(i);
        record.pinned = true;
        record.keepsNumber = true;
        if (isSection.Contains(id)) {
            record.notWritten = true;
            continue;
        }
        if (xref->IsRewritten(id)) continue;
        // An object that is not loaded is not fetched just to ask whether it changed.
        if (fFactory.IsLoaded(id)) {
            const GAObjectNativeImp* loaded = GAObjectNativeImp::Native(fFactory.GetObject(id));
            if (loaded && loaded->GetId().IsChanged()) continue;
        }
        record.notWritten = true;
    }
}

int64_t GANativeSaveWriter::WriteHeader(GOutStream& out) {
    GADocNativeImp* doc = fFactory.GetDocument();
    if (!doc) throw GAExLowLevelNative(1000102);
    int32_t major = 0;
    int32_t minor = 0;
    doc->GetVersion(major, minor);
    GBuffer text("%PDF-");
    text.Append(GBuffer(major));
    text.Append(".");
    text.Append(GBuffer(minor));
    text.Append("\r");
    // Bytes above 127 tell transfer programs that the file is binary.
    text.AppendByte('%');
    // The loop yields 32 bytes, 0x80 to 0xFC in steps of 4. For version 1.7 the header is 9 + 1 +
    // 32 + 1 = 43 bytes, so the first body starts at 43.
    for (int32_t b = 0x80; b <= 0xFC; b += 4) text.AppendByte(static_cast<uint8_t>(b));
    text.AppendByte('\r');
    return WriterPut(out, text);
}

// Works in three passes over the records: reserve the kept numbers, number the others, then
// redirect the merged ones. The first pass must finish before a number is taken, or a kept number
// met late could have been given away already. If one record keeps 3, the others get 1, 2, 4 and
// so on, as far as NextFreeNumber allows them.
void GANativeSaveWriter::RenumberObjects(GASaveInfoTable& table) {
    GASaveInfoTable::Records& records = table.GetRecords();
    for (int32_t i = records.FirstEntry(); i >= 0; i = records.NextEntry(i)) {
        const GASaveInfo& record = records.ValueAt(i);
        if (record.keepsNumber) fReserved.Set(record.number, true);
    }
    GDict<GAObjectId, GAObjectId> renumbered(7);
    for (int32_t i = records.FirstEntry(); i >= 0; i = records.NextEntry(i)) {
        GASaveInfo& record = records.ValueAt(i);
        if (record.keepsNumber || record.notWritten) continue;
        const GAObjectId old(record.number, record.generation);
        GAObjectId now;
        // Written records that carry the same old number end up with the same new one, instead of
        // using up a second.
        if (!renumbered.Get(old, now)) {
            now = NextFreeNumber();
            renumbered.Set(old, now);
        }
        record.number = now.GetNumber();
        record.generation = now.GetGeneration();
    }
    // Merged records name their survivor by the number it had.
    for (int32_t i = records.FirstEntry(); i >= 0; i = records.NextEntry(i)) {
        GASaveInfo& record = records.ValueAt(i);
        // What remains here are records that are not written and do not keep their number. The
        // previous pass skipped them, so they still hold the old number that the map is keyed by.
        // When the survivor kept its number the map has no entry, and the record is already right.
        if (!record.notWritten || record.keepsNumber) continue;
        GAObjectId now;
        if (renumbered.Get(GAObjectId(record.number, record.generation), now)) {
            record.number = now.GetNumber();
            record.generation = now.GetGeneration();
        }
    }
}

// The counter only rises, so no number is handed out twice in one save. The last possible number
// is kNumberMask itself; a request beyond it raises the general failure instead of wrapping round.
GAObjectId GANativeSaveWriter::NextFreeNumber() {
    GAXRef* xref = fFactory.GetXRef();
    for (;;) {
        if (fCounter >= GAObjectId::kNumberMask) throw GAExLowLevelNative(kWriterGeneralException);
        ++fCounter;
        if (fReserved.Contains(fCounter)) continue;
        const uint16_t generation = fFactory.GetGeneration(fCounter);
        if (generation == kFreeHeadGeneration) continue;
        // An update leaves the file's objects where they are, also those the
        // walk from the trailer does not reach (the Length of an object
        // stream): a new object under such a number would replace one that
        // is still read.
        if (fIncremental && xref->HasInUseEntry(GAObjectId(fCounter, xref->GetGeneration(fCounter)))) continue;
        return GAObjectId(fCounter, generation);
    }
}

// Writes one body and returns its length in bytes. The id is the document's own; the number in the
// text, and those of the references inside, come from the table through SavedNumbers.
int64_t GANativeSaveWriter::WriteOne(GOutStream& out, const GAObjectId& id, GASaveInfoTable& table) {
    const SavedNumbers numbers(*this, table);
    // Held only while it is written: the factory's purge may drop it again.
    const GAObject object(fFactory.GetObject(id));
    const GAObjectNativeImp* native = GAObjectNativeImp::Native(object.GetObjectImp());
    if (!native) {
        // An object the file does not have is written as null.
        const GAObjectId saved = GAObjectNativeImp::SavedId(id, &numbers);
        // The text has to begin with the line end like any other body, as WriteObjectList has
        // already recorded the offset of the byte after it.
        GBuffer text("\r");
        text.Append(GBuffer(saved.GetNumber()));
        text.Append(" ");
        text.Append(GBuffer(static_cast<uint32_t>(saved.GetGeneration())));
        text.Append(" obj null\rendobj");
        return WriterPut(out, text);
    }
    return native->Write(out, &numbers, fFactory.GetEncryptor(object.GetObjectImp()));
}

int64_t GANativeSaveWriter::WriteObjects(GOutStream& out, int64_t start, GASaveInfoTable& table) {
    const GAObjectId metadata = CatalogMetadata(fFactory);
    int64_t position = start;
    GTable<GAObjectId> order;
    {
        const GASaveInfoTable::Records& records = table.GetRecords();
        order.Reserve(records.Count());
        for (int32_t i = records.FirstEntry(); i >= 0; i = records.NextEntry(i)) {
            const GASaveInfo& record = records.ValueAt(i);
            if (record.notWritten || IsInObjectStream(record)) continue;
            // Record keys are the ids objects had before renumbering, and so is the metadata's id;
            // comparing it with record.number would pick a wrong object.
            if (records.KeyAt(i) == metadata) continue;
            order.Append(records.KeyAt(i));
        }
    }
    // The catalog's metadata goes last.
    if (const GASaveInfo* record = table.Find(metadata)) {
        if (!record->notWritten && !IsInObjectStream(*record)) order.Append(metadata);
    }
    position = WriteObjectList(out, position, order, table);
    // This line end is counted too, so the returned position is exactly where the cross-reference
    // section begins, the value for startxref.
    position += WriterPut(out, GBuffer("\r"));
    return position;
}

int64_t GANativeSaveWriter::WriteObjectList(GOutStream& out, int64_t start, const GTable<GAObjectId>& ids,
                                            GASaveInfoTable& table) {
    int64_t position = start;
    for (int32_t i = 0; i < ids.Count(); ++i) {
        GASaveInfo* record = table.Find(ids[i]);
        // The caller may pass only ids that have a record, since the offset has nowhere else to
        // go.
        if (!record) throw GAExLowLevelNative(kWriterGeneralException);
        // Every object text starts with a line end; the offset is that of
        // the number after it.
        record->offset = position + 1;
        // Positions are summed from the returned lengths, not asked of the stream, so one wrong
        // length would shift all later offsets. From 43, the first offset is 44; if that body
        // takes 60 bytes, the next starts at 103 with offset 104.
        position += WriteOne(out, ids[i], table);
        fFactory.ReleaseIdleSaveLoads();
    }
    return position;
}

// Turns the written records into entries, then threads the free numbers into a list, unless
// leaveOutFree asks for objects only. It runs after the bodies are written, since only then do the
// records hold their offsets.
void GANativeSaveWriter::BuildXRefEntries(GASaveInfoTable& table, XRefEntries& entries, bool incremental,
                                          bool leaveOutFree) {
    const GASaveInfoTable::Records& records = table.GetRecords();
    for (int32_t i = records.FirstEntry(); i >= 0; i = records.NextEntry(i)) {
        const GASaveInfo& record = records.ValueAt(i);
        if (record.notWritten) continue;
        XRefEntry& entry = entries.At(record.number);
        if (IsInObjectStream(record)) {
            entry.flags = XRefEntry::kInUse | XRefEntry::kDefined | XRefEntry::kCompressed;
            // For an object in an object stream the two fields change meaning: the generation
            // holds its index in the stream, and the value the number of the stream.
            entry.generation = record.index;
            entry.value = record.objectStream;
        } else {
            entry.flags = XRefEntry::kInUse | XRefEntry::kDefined;
            entry.generation = record.generation;
            entry.value = record.offset;
        }
    }
    if (leaveOutFree) return;

    // In a free entry the value is the number of the next free one, and 0 ends the list. Number 0
    // is the fixed head.
    XRefEntry& head = entries.At(0);
    head.flags = XRefEntry::kDefined;
    head.generation = kFreeHeadGeneration;
    head.value = 0;

    GAXRef* xref = fFactory.GetXRef();
    GTable<GAObjectId> free;
    xref->GetFreeObjectIDs(free);
    // Sorting by number makes the list ascend. With equal numbers the lowest generation comes
    // first, and that is the one kept, since the loop skips a number already defined.
    std::sort(free.Data(), free.Data() + free.Count(), [](const GAObjectId& a, const GAObjectId& b) {
        if (a.GetNumber() != b.GetNumber()) return a.GetNumber() < b.GetNumber();
        return a.GetGeneration() < b.GetGeneration();
    });
    uint32_t previous = 0;
    for (int32_t i = 0; i < free.Count(); ++i) {
        const uint32_t number = free[i].GetNumber();
        // A number in use again, or listed twice.
        if (entries.Get(number).flags & XRefEntry::kDefined) continue;
        // Links the entry before to this one. With 4 and 7 free and 5 in use, the list runs 0, 4,
        // 7 and back to 0.
        entries.At(previous).value = number;
        XRefEntry& entry = entries.At(number);
        entry.flags = XRefEntry::kDefined;
        entry.generation = free[i].GetGeneration();
        entry.value = 0;
        previous = number;
    }

    // Free entries past the last object in use are not listed; an update
    // still covers every number of the file.
    const int64_t bound = incremental ? xref->GetOriginalMaxObjectNumber() : 0;
    GTable<uint32_t> defined;
    entries.DefinedNumbers(defined);
    int64_t lastInUse = -1;
    int64_t lastFree = -1;
    for (int32_t i = 0; i < defined.Count(); ++i) {
        if (entries.Get(defined[i]).flags & XRefEntry::kInUse) lastInUse = defined[i];
    }
    // In a full save whose last object in use is 9, the count is cut to 10, and free numbers such
    // as 12 and 15 lose their entries.
    int64_t keep = std::max<int64_t>(bound, lastInUse + 1);
    if (keep < entries.Count()) entries.Truncate(static_cast<int32_t>(keep));
    // The numbers were collected before the cut, so those beyond it are passed over here. The
    // search finds the last free entry that is left.
    for (int32_t i = defined.Count() - 1; i >= 0; --i) {
        if (static_cast<int64_t>(defined[i]) >= entries.Count()) continue;
        if (!(entries.Get(defined[i]).flags & XRefEntry::kInUse)) {
            lastFree = defined[i];
            break;
        }
    }
    // After the cut this entry may still point to a number that is gone: in the example above, a
    // free 4 would lead to 12. Setting it to 0 closes the list again.
    if (lastFree >= 0) entries.At(static_cast<uint32_t>(lastFree)).value = 0;
}

int64_t GANativeSaveWriter::WriteXRefTable(GOutStream& out, GASaveInfoTable& table, bool incremental,
                                           bool leaveOutFree, int32_t& entryCount) {
    XRefEntries entries;
    BuildXRefEntries(table, entries, incremental, leaveOutFree);
    GTable<uint32_t> defined;
    entries.DefinedNumbers(defined);

    GBuffer text("xref\r");
    int64_t written = 0;
    // Each turn writes one subsection, a run of neighbouring numbers. Defined numbers 0, 1, 2 and
    // 5 give the headings "0 3" and "5 1".
    for (int32_t first = 0; first < defined.Count();) {
        int32_t last = first;
        while (last + 1 < defined.Count() && defined[last + 1] == defined[last] + 1) ++last;
        text.Append(GBuffer(defined[first]));
        text.Append(" ");
        text.Append(GBuffer(static_cast<int32_t>(last - first + 1)));
        text.Append("\r");
        for (int32_t k = first; k <= last; ++k) {
            const XRefEntry entry = entries.Get(defined[k]);
            char line[40];
            // The format requires lines of 20 bytes: 10 digits, a space, 5 digits, a space, the
            // letter and a two-byte line end. The buffer has room for the widest values these
            // types can print, 35 characters and the closing zero.
            const int n = std::snprintf(line, sizeof line, "%010" PRId64 " %05" PRIu32 " %c\r\n", entry.value,
                                        entry.generation, (entry.flags & XRefEntry::kInUse) ? 'n' : 'f');
            text.Append(line, n);
            // Bounded chunks: a table can have millions of lines.
            if (text.Length() >= 0x10000) {
                written += WriterPut(out, text);
                text.Clear();
            }
        }
        first = last + 1;
    }
    written += WriterPut(out, text);
    // The highest number plus one, not the number of lines written: for 0, 1, 2 and 5 it is 6.
    // Save uses it for the trailer's Size.
    entryCount = entries.Count();
    return written;
}

bool GANativeSaveWriter::IsOwnTrailerKey(const GName& key) {
    static const char* const kOwn[] = {"Size",   "Prev",        "XRefStm", "Type", "W",       "Index",
                                       "Filter", "DecodeParms", "Length",  "DL",   "F",       "FFilter",
                                       "FDecodeParms"};
    for (const char* own : kOwn) {
        if (key == GName(own)) return true;
    }
    return false;
}

int64_t GANativeSaveWriter::WriteTrailer(GOutStream& out, GASaveInfoTable& table, bool incremental, int64_t prev,
                                         int64_t startxref, int64_t size) {
    const GADict trailer = fFactory.GetTrailer();
    const GADoc doc = DocOf(fFactory);
    // XRefStm is a byte offset to a cross-reference stream that accompanies an older section, so
    // it does not belong to the section written here.
    trailer.Remove(kKeyXRefStm);
    // The trailer of a file whose last section was a cross-reference stream
    // is that stream's dictionary: its stream keys mean nothing in a
    // classic trailer. Every other key stays, with what it reaches.
    GAObject type;
    trailer.Get(type, kKeyType);
    if (type.GetType() == kGAName && GAName(type).Equals("XRef")) {
        // The keys are collected first and removed afterwards, because the iterator is still
        // walking the dictionary.
        GTable<GName> own;
        GADictIterator entries(trailer);
        GName key("");
        while (entries.NextKey(key)) {
            if (IsOwnTrailerKey(key)) own.Append(key);
        }
        for (int32_t i = 0; i < own.Count(); ++i) trailer.Remove(own[i]);
    }
    // Zero stands for no earlier section, which is what a full save passes; a Prev left over from
    // the loaded file would point into a file that is not this one.
    if (prev != 0) {
        trailer.Put(kKeyPrev, GANumber(doc, static_cast<double>(prev), kGADirect));
    } else {
        trailer.Remove(kKeyPrev);
    }
    if (incremental) size = std::max<int64_t>(size, fFactory.GetXRef()->GetOriginalMaxObjectNumber());
    trailer.Put(kKeySize, GANumber(doc, static_cast<double>(size), kGADirect));

    const SavedNumbers numbers(*this, table);
    int64_t written = WriterPut(out, GBuffer("trailer\r"));
    // No encryptor is given, as the trailer dictionary stays readable in an encrypted file: a
    // reader needs it to find the encryption dictionary.
    written += GAObjectNativeImp::Native(trailer.GetObjectImp())->Write(out, &numbers, nullptr);
    GBuffer text("\rstartxref\r");
    // The offset of the section, not of the trailer: it is the position WriteObjects returned.
    text.Append(WriterDecimal(startxref));
    text.Append("\r%%EOF\r\n");
    written += WriterPut(out, text);
    return written;
}
