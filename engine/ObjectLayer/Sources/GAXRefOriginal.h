#pragma once
// What the cross-reference sections of a file say, read once and not changed
// afterwards: one entry per object id, the first two trailer dictionaries,
// the numbers free for reuse, the cross-reference stream objects, whether a
// classic table was read and where the file's revisions end.
//
// Sections are read newest first and the first definition of an id wins, so
// the newest section decides. Entry offsets count from the file's header.
#include <cstdint>
#include <utility>
#include <vector>

#include "GADict.h"
#include "GAObjectId.h"
#include "GAXRef.h"
#include "GAXRefSectionFacts.h"
#include "GDict.h"
#include "GPathName.h"
#include "GTable.h"

class GAPDFFile;

class GAXRefOriginal : public GAXRef {
public:
    // The data of a new document: no file, no entries, no trailers, no
    // revision ends.
    GAXRefOriginal();
    // The data of `file` (not owned) for the revision that ends at
    // `endOffset`; -1 for the whole file. Raises 1000120 when the file has
    // no header near its start.
    GAXRefOriginal(GAPDFFile* file, int64_t endOffset);
    ~GAXRefOriginal() override;

    uint16_t GetGeneration(uint32_t number) override;
    int64_t GetByteOffset(const GAObjectId& id) override;
    GAObjectId GetFirstObject() override;
    GInStream* OpenObject(const GAObjectId& id) override;
    // Raises GAExLowLevel 1000104: the file's own data is read-only.
    GOutStream* CreateObjectOutput(const GAObjectId& id) override;
    GInStream* OpenTrailer() override;
    // The smallest free number, with the generation a new object of it
    // must carry.
    GAObjectId NewObjectID() override;
    // Takes the id back when its number is free here and its generation is
    // the one a new object of that number must carry.
    bool FreeObjectID(const GAObjectId& id) override;
    int32_t GetMaxObjectNumber() override;
    int32_t GetOriginalMaxObjectNumber() override;
    // False when the newest section left the number free.
    bool IsInUse(const GAObjectId& id) override;
    // Raises GAExLowLevel 1000104.
    GOutStream* PatchObject(const GAObjectId& id, const GName& key) override;
    void GetFreeObjectIDs(GTable<GAObjectId>& out) override;
    bool HasInUseEntry(const GAObjectId& id) override;
    // Always false.
    bool IsRewritten(const GAObjectId& id) override;
    bool IsInObjectStream(const GAObjectId& id) override;
    bool IsFromXRefStream(const GAObjectId& id) override;
    // For an entry in an object stream the stream's number, generation 0,
    // with the direct flag of the "no object" word.
    GAObjectId GetObjectStream(const GAObjectId& id) override;
    void GetObjectStreams(GTable<GAObjectId>& out) override;
    void GetXRefStreams(GTable<GAObjectId>& out) override;
    bool HasXRefTable() override;
    const GTable<int64_t>& GetRevisionEnds() override;
    GADict GetTrailer() override;
    GAXRefOriginal* GetOriginal() override;

    // The path of the file; empty without a file.
    virtual GPathName GetPathName();
    // Appends the id of every entry in use.
    virtual void GetInUseObjectIDs(GTable<GAObjectId>& out);
    virtual GADict GetSecondTrailer();

    // The file the data was read from; null for a new document.
    GAPDFFile* GetPDFFile() const { return fFile; }
    int64_t GetEndOffset() const { return fEndOffset; }

    // Filling, by the section reader and the repair.
    void SetTrailer(const GADict& trailer);
    void SetSecondTrailer(const GADict& trailer);
    void SetHasXRefTable(bool has);
    // One entry of a section. For an entry in an object stream `generation`
    // is the index in the stream and `offset` the stream's number; otherwise
    // `offset` counts from the header (or is the entry's first field for a
    // free entry). A later definition of the same id is ignored. Raises
    // 1000114 for a number that does not fit an object id.
    void AddEntry(int32_t number, uint16_t generation, int64_t offset, bool inUse, bool inObjectStream,
                  bool fromXRefStream);
    void AddXRefStream(const GAObjectId& id);
    // Builds the free list; once all sections are read.
    void Finish();
    void AddRevisionEnd(int64_t offset);
    // How each section read looked, in file order; empty when the data was
    // rebuilt by a repair.
    void SetSectionFacts(std::vector<GAXRefSectionFacts> sections) { fSections = std::move(sections); }
    const std::vector<GAXRefSectionFacts>& GetSectionFacts() const { return fSections; }
    // Puts the positions where the objects were actually found into the
    // entries in use. Raises 1000114 for an entry whose object is missing
    // (the entries changed so far stay changed).
    void RemapOffsets(const GDict<GAObjectId, int64_t>& found);

private:
    struct Entry {
        uint8_t flags;
        // The generation, or the index inside the object stream.
        uint16_t generation;
        // Relative to the header; the object stream's number for an entry
        // in one; the first field of a free entry.
        int64_t offset;
    };

    static constexpr uint8_t kInUse = 1;
    static constexpr uint8_t kDefined = 2;
    static constexpr uint8_t kInObjectStream = 4;
    static constexpr uint8_t kFromXRefStream = 8;

    const Entry* FindEntry(const GAObjectId& id) const;
    bool EntryHas(const GAObjectId& id, uint8_t flag) const;
    void SortFreeList();

    GAPDFFile* fFile;
    GADict fTrailer;
    GADict fSecondTrailer;
    bool fHasXRefTable;
    int64_t fHeaderOffset;
    int64_t fEndOffset;
    int32_t fMaxObjectNumber;
    GDict<GAObjectId, Entry> fEntries;
    // Number -> the generation a new object of it must carry, or -1 while
    // the number is in use.
    GDict<uint32_t, int32_t> fReuse;
    // Number -> the largest generation met for it.
    GDict<uint32_t, uint16_t> fHighestGeneration;
    // Sorted by number, then generation, both descending: the smallest free
    // number is last.
    GTable<GAObjectId> fFreeList;
    GTable<GAObjectId> fXRefStreams;
    GTable<int64_t> fRevisionEnds;
    std::vector<GAXRefSectionFacts> fSections;
};
