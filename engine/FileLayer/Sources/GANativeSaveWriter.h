#pragma once
// Writes a file-backed document: in full (header, every object reachable
// from the trailer under new numbers 1, 2, 3, ..., a cross-reference table
// or stream) or as the update of an incremental save (the new and changed
// objects after the file's bytes, the file's objects under the numbers they
// have there, and a cross-reference section that points back at the
// previous one).
//
// Objects flagged compressed go into object streams of at most 100 objects;
// a save that writes object streams, or an incremental save of a file that
// uses cross-reference streams, ends with a cross-reference stream instead
// of a table and trailer.
//
// Every reference is written through the save-information table, so merged
// and renumbered objects are referred to by the number they are written
// under. Objects are loaded one at a time while they are written and let go
// afterwards, so the factory's purge keeps memory bounded.
#include <cstdint>

#include "GAObject.h"
#include "GAObjectId.h"
#include "GARenumbering.h"
#include "GBuffer.h"
#include "GDict.h"
#include "GTable.h"

class GADocSaveParams;
class GANativeObjectFactory;
class GASaveInfoTable;
class GName;
class GOutStream;
struct GASaveInfo;

class GANativeSaveWriter {
public:
    // One entry of a cross-reference section.
    struct XRefEntry {
        enum : uint16_t { kInUse = 1, kDefined = 2, kCompressed = 4 };
        uint16_t flags = 0;
        // The generation; for a compressed entry the index in its stream.
        uint32_t generation = 65535;
        // The offset (in use), the next free number (free) or the object
        // stream's number (compressed).
        int64_t value = 0;
    };

    // The entries of one section by object number. Only the entries that
    // were set take memory: a file may use a few very high numbers.
    class XRefEntries {
    public:
        XRefEntries() : fEntries(7), fCount(0) {}
        // One more than the highest number set (defined or not).
        int32_t Count() const { return fCount; }
        // The entry of the number; an undefined one when it was never set.
        XRefEntry Get(uint32_t number) const;
        // The entry of the number, growing the list up to it.
        XRefEntry& At(uint32_t number);
        // Drops the entries from `count` on.
        void Truncate(int32_t count);
        // The numbers of the defined entries, ascending.
        void DefinedNumbers(GTable<uint32_t>& out) const;

    private:
        GDict<uint32_t, XRefEntry> fEntries;
        int32_t fCount;
    };

    // Objects per object stream, and the size past which one is closed.
    static constexpr int32_t kMaxObjectsPerStream = 100;
    static constexpr int64_t kMaxObjectStreamBytes = 0x100000;

    explicit GANativeSaveWriter(GANativeObjectFactory& factory);
    ~GANativeSaveWriter();
    GANativeSaveWriter(const GANativeSaveWriter&) = delete;
    GANativeSaveWriter& operator=(const GANativeSaveWriter&) = delete;

    // The only entry of a save: full (empty output, start 0) or incremental
    // (start = bytes before the new section, counted from the header).
    // Failures are exceptions; the output is then incomplete.
    bool Save(GOutStream& out, int64_t start, const GADocSaveParams& params);

    // Writes the objects in the list's order, recording their offsets;
    // returns the position after the last one.
    int64_t WriteObjectList(GOutStream& out, int64_t start, const GTable<GAObjectId>& ids, GASaveInfoTable& table);
    // "xref" and the runs of defined entries; `entryCount` receives the
    // number of entries (defined or not). Returns the bytes written.
    int64_t WriteXRefTable(GOutStream& out, GASaveInfoTable& table, bool incremental, bool leaveOutFree,
                           int32_t& entryCount);
    // "trailer", the trailer dictionary with "Prev" (when not 0) and "Size",
    // "startxref" and the end-of-file marker. Returns the bytes written.
    int64_t WriteTrailer(GOutStream& out, GASaveInfoTable& table, bool incremental, int64_t prev,
                         int64_t startxref, int64_t size);
    GANativeObjectFactory& GetFactory() const { return fFactory; }
    // Whether the writer makes the trailer entry under `key` itself (the
    // size and chaining of the section, a cross-reference stream's own
    // keys) rather than carry it over from the document's trailer.
    static bool IsOwnTrailerKey(const GName& key);

    // The steps of a save, in their order.
    // Every object reachable from the trailer gets its record.
    void GatherSaveInfo(GASaveInfoTable& table, bool incremental);
    // Incremental: the file's objects keep their numbers; unchanged ones
    // are not written.
    void FlagUnchangedObjects(GASaveInfoTable& table);
    // Returns the bytes written.
    int64_t WriteHeader(GOutStream& out);
    void RenumberObjects(GASaveInfoTable& table);
    GAObjectId NextFreeNumber();
    void BuildObjectStreams(GASaveInfoTable& table);
    void MakeObjectStream(const GBuffer& header, const GBuffer& body, int32_t count, const GAObjectId& streamId,
                          GASaveInfoTable& streams);
    // Returns the position after the last object (and the line end after
    // it).
    int64_t WriteObjects(GOutStream& out, int64_t start, GASaveInfoTable& table);
    void BuildXRefEntries(GASaveInfoTable& table, XRefEntries& entries, bool incremental, bool leaveOutFree);
    // Writes the stream at position `start` and the end of the file;
    // returns the bytes written.
    int64_t WriteXRefStream(GOutStream& out, int64_t start, GASaveInfoTable& table, bool incremental);
    static int32_t XRefFieldWidth(int32_t width, int64_t value);

    // Starts the state of one save: no reserved numbers, the counter at 0,
    // no object streams.
    void ResetSaveState();
    bool WroteObjectStreams() const { return fObjectStreamsWritten; }
    // Whether the record's object was put into an object stream.
    static bool IsInObjectStream(const GASaveInfo& record);

private:
    // The table's numbers; in a full save, a reference to an object that
    // the document does not have (a dangling one, read as null) would
    // otherwise keep its old number and name whichever object the
    // renumbering gave that number.
    class SavedNumbers : public GARenumbering {
    public:
        SavedNumbers(GANativeSaveWriter& writer, const GASaveInfoTable& table) : fWriter(writer), fTable(table) {}
        bool Lookup(const GAObjectId& id, GAObjectId& saved) const override;

    private:
        GANativeSaveWriter& fWriter;
        const GASaveInfoTable& fTable;
    };

    // Loads the object of the id and writes it whole; returns the bytes
    // written.
    int64_t WriteOne(GOutStream& out, const GAObjectId& id, GASaveInfoTable& table);
    // The number that references to objects the document does not have are
    // written with in a full save: one that no written object gets, so that
    // they stay references to nothing.
    GAObjectId MissingObjectNumber();

    GANativeObjectFactory& fFactory;
    GDict<uint32_t, bool> fReserved;
    uint32_t fCounter;
    bool fObjectStreamsWritten;
    bool fIncremental;
    GAObjectId fMissing;
    // The object streams of this save, held so that no purge deletes them
    // (nothing refers to them) before they are written.
    GTable<GAObject> fObjectStreams;
};
