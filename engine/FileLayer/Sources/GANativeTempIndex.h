#pragma once
// Which blocks of a temporary store hold the data of which object. Each
// object key has a chain of blocks (its committed data) and a byte length;
// a chain written while the key still has committed data waits as the key's
// pending chain until it is committed. The blocks not in use form a free
// list kept in ascending order whose last element is always the block just
// past the highest block ever handed out, so allocation never fails and
// freed blocks are reused lowest first.
//
// The index holds no lock: it is used by one thread at a time.
#include <cstdint>

#include "GAObjectId.h"
#include "GDict.h"
#include "GTable.h"

class GANativeTempIndex {
public:
    // Bytes per block; block b occupies bytes b x 256 to b x 256 + 255 of the file.
    static constexpr int32_t kBlockSize = 256;

    GANativeTempIndex();
    virtual ~GANativeTempIndex();
    GANativeTempIndex(const GANativeTempIndex&) = delete;
    GANativeTempIndex& operator=(const GANativeTempIndex&) = delete;

    // The first block of the key's committed chain; 0 when it has none.
    uint32_t GetFirstBlock(const GAObjectId& key) const;
    // The byte length of the key's committed data; 0 when it has none.
    int64_t GetLength(const GAObjectId& key) const;
    // The block after `block` in its chain or in the free list; 0 at the end
    // (and for a block that was never handed out).
    uint32_t GetNextBlock(uint32_t block) const;

    // A new chain of one block for the key. When the key has committed data
    // the chain waits as its pending chain; otherwise it is the key's
    // committed chain at once.
    uint32_t StartChain(const GAObjectId& key);
    // A new block linked after `block`.
    uint32_t AllocateAfter(uint32_t block);
    void SetLength(const GAObjectId& key, int64_t length);
    // Makes the key's pending chain its committed one and frees the old
    // chain; nothing when the key has no pending chain.
    void Commit(const GAObjectId& key);
    // Returns the key's committed chain to the free list and forgets its
    // data and length.
    void FreeChain(const GAObjectId& key);
    // Gives up a chain that was started and could not be written: the
    // key's pending chain when it has one (its committed data stays),
    // otherwise its committed chain.
    void Discard(const GAObjectId& key);

private:
    uint32_t Allocate();
    // Merges the chain starting at `first` into the free list.
    void FreeBlocks(uint32_t first);

    GDict<GAObjectId, uint32_t> fFirstBlocks;
    GDict<GAObjectId, int64_t> fLengths;
    // Entry 0 is the first free block; entry b the block after b.
    GTable<uint32_t> fLinks;
    GDict<GAObjectId, uint32_t> fPending;
};
