#pragma once
// The cross-reference data of a writable document: the data read from the
// file (never changed) with the changes made since the document was opened
// laid over it. The update layer hands out numbers for new objects,
// remembers which objects were rewritten, created or deleted, keeps the
// bytes of every rewritten or new object in a temporary store, and answers
// every other question from the file's data. An incremental save appends
// what changed to the file.
//
// Freeing an id takes it out of the rewritten and new sets and its bytes out
// of the store; a new object that took a number of the file stays in the new
// set alone. The bytes of every id in the rewritten or new set are in the
// store. The sets compare number and generation only.
//
// Freeing the highest number lowers the highest number past every deleted
// number of generation 0 at the top, so that the next new object takes it
// again with generation 0; such a number is then no longer deleted, also
// when it is a number of the file.
#include <cstdint>

#include "GANativeTempFile.h"
#include "GAXRef.h"
#include "GDict.h"

class GAXRefOriginal;

class GANativeXRefUpdate : public GAXRef {
public:
    // Lies over `base` and owns it from then on. The store is a new file in
    // the engine's private temporary folder. When construction fails the
    // caller keeps `base`.
    explicit GANativeXRefUpdate(GAXRefOriginal* base);
    // Deletes the base and lets the store go: the store (and its file) is
    // deleted now, or when the last object reader handed out is.
    ~GANativeXRefUpdate() override;

    // 0 for a number above the file's highest.
    uint16_t GetGeneration(uint32_t number) override;
    // 0 for a new object.
    int64_t GetByteOffset(const GAObjectId& id) override;
    GAObjectId GetFirstObject() override;
    // Null for a deleted object; the stored bytes of a rewritten or new one
    // (the reader keeps the store alive).
    GInStream* OpenObject(const GAObjectId& id) override;
    // A stream into the store whose bytes become the object's when it is
    // destroyed. An object of the file counts as rewritten from now on.
    GOutStream* CreateObjectOutput(const GAObjectId& id) override;
    GInStream* OpenTrailer() override;
    // A free number of the file first, then a number deleted since the
    // document was opened (a number of the file in use then comes back with
    // its generation raised by 1), then the next number above the highest.
    // The id carries the new and changed flags.
    GAObjectId NewObjectID() override;
    // Always true.
    bool FreeObjectID(const GAObjectId& id) override;
    int32_t GetMaxObjectNumber() override;
    int32_t GetOriginalMaxObjectNumber() override;
    bool IsInUse(const GAObjectId& id) override;
    // A stream over the stored bytes of the object, just after the first
    // "/" that the key's text follows; null when there is none. Only as
    // many bytes as the key has are compared, so a longer name that begins
    // with the key matches too.
    GOutStream* PatchObject(const GAObjectId& id, const GName& key) override;
    // The file's free numbers, then the deleted ids.
    void GetFreeObjectIDs(GTable<GAObjectId>& out) override;
    bool HasInUseEntry(const GAObjectId& id) override;
    bool IsRewritten(const GAObjectId& id) override;
    bool IsInObjectStream(const GAObjectId& id) override;
    bool IsFromXRefStream(const GAObjectId& id) override;
    GAObjectId GetObjectStream(const GAObjectId& id) override;
    void GetObjectStreams(GTable<GAObjectId>& out) override;
    void GetXRefStreams(GTable<GAObjectId>& out) override;
    bool HasXRefTable() override;
    const GTable<int64_t>& GetRevisionEnds() override;
    GADict GetTrailer() override;
    GAXRefOriginal* GetOriginal() override;

private:
    bool IsStored(const GAObjectId& id) const;

    GAXRefOriginal* fBase;
    GANativeSharedTempFile fStore;
    int32_t fBaseMaxNumber;
    int32_t fMaxNumber;
    // Id -> whether its generation is raised when the number is reused.
    GDict<GAObjectId, uint8_t> fDeleted;
    GDict<GAObjectId, uint8_t> fRewritten;
    GDict<GAObjectId, uint8_t> fNew;
};
