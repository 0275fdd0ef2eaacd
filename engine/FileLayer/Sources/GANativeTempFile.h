#pragma once
// A temporary store of object data: one file made of 256-byte blocks, and
// the index that says which blocks hold the data of which object. The
// incremental update keeps the bytes of every new or rewritten object here
// instead of in memory.
//
// The data may be decrypted content of the document, so the file is only
// readable by its owner: when it has to be made, it is created exclusively
// with mode 0600, and missing folders above it with mode 0700. The file is
// deleted when the store is destroyed.
//
// The store may be shared: its owner holds one use and every reader handed
// out of it holds another, so a reader kept after its document let the store
// go still reads the data it was made over; the last use deletes the file.
//
// Each block transfer (positioning and reading or writing) runs as one step
// under the lock of the store's file object, so the streams of one store may
// transfer blocks from several threads; the index itself holds no lock.
#include <cstdint>

#include "GFileBase.h"
#include "GPathName.h"
#include "GSmartPtr.h"
#include "PWin32FileImp.h"

class GANativeTempIndex;
class GBuffer;

class GANativeTempFile {
public:
    // Opens the file at `path` for reading and writing (others may only
    // read it), creating it when missing and emptying it otherwise. Raises
    // the platform exception, naming the file, when that fails.
    explicit GANativeTempFile(const GPathName& path);
    // Closes the file and deletes it.
    ~GANativeTempFile();
    GANativeTempFile(const GANativeTempFile&) = delete;
    GANativeTempFile& operator=(const GANativeTempFile&) = delete;

    // Reads `count` bytes at `offset` of `block` into `out` (its length is
    // what was read: fewer only at the end of the file); whether any byte
    // was read.
    bool ReadBlock(uint32_t block, GBuffer& out, int32_t offset, int32_t count);
    // Writes the bytes of `data` at `offset` of `block` (they may run on
    // into the following blocks of the file); whether any byte was written.
    bool WriteBlock(uint32_t block, const GBuffer& data, int32_t offset);

    GANativeTempIndex& GetIndex() { return *fIndex; }
    const GPathName& GetPathName() const { return fPath; }

private:
    using File = GFileBase<PWin32FileImp>;

    GPathName fPath;
    File* fFile;
    GANativeTempIndex* fIndex;
};

// The counted holder of a store shared by its owner and its readers.
using GANativeSharedTempFile = GSmartPtr<GANativeTempFile>;
