#pragma once
// The engine's open file: a platform file with its path, a cached position
// and size, and a lock that the users sharing one file object take around
// their work. Every file stream reads and writes through one of these.
//
// The file object takes no lock in its own operations: a user enters
// GetLock() around any sequence that sets the position and transfers bytes,
// and around size queries (ReadAt and WriteAt do both for one transfer).
#include <cstdint>

#include "GAllocator.h"
#include "GBuffer.h"
#include "GCommonFileImp.h"
#include "GException.h"
#include "GFileSystem.h"
#include "GPathName.h"
#include "platform/PlatformSync.h"

template <class Imp>
class GFileBase : public Imp {
public:
    // Does not open the file: the owner opens it once with OpenOnce.
    explicit GFileBase(const GPathName& path, bool deleteOnClose = false)
        : fPath(path),
          fOpenPending(false),
          fSavedFlags(0),
          fDeleteOnClose(deleteOnClose),
          fIsOpen(false),
          fSeekPending(false),
          fPosition(0),
          fSize(-1),
          fLock(NewLock()) {}

    GFileBase(const GFileBase&) = delete;
    GFileBase& operator=(const GFileBase&) = delete;

    ~GFileBase() override {
        try {
            Imp::Close();
        } catch (const GException&) {
        }
        if (fDeleteOnClose) {
            try {
                GFileSystem::DeleteFile(fPath);
            } catch (const GException&) {
            }
        }
        if (--fLock->count == 0) {
            fLock->section->~CriticalSection();
            GAllocator::Instance()->Free(fLock->section, sizeof(ovplatform::CriticalSection));
            GAllocator::Instance()->Free(fLock, sizeof(LockHolder));
        }
    }

    // Opens the file with `flags` (GCommonFileImp) unless it has been opened
    // before; the flags are kept for reopening after SuspendWriteAccess.
    void OpenOnce(uint32_t flags) {
        if (fIsOpen) return;
        GExceptionContextScope context(fPath);
        fSavedFlags = flags;
        fOpenPending = false;
        Imp::Open(flags);
        fIsOpen = true;
    }

    int64_t GetPosition() override {
        if (fPosition == -1) {
            GExceptionContextScope context(fPath);
            fPosition = Imp::QueryPosition();
        }
        return fPosition;
    }
    const GPathName& GetPathName() const override { return fPath; }
    int64_t GetCachedPosition() const override { return fPosition; }
    void SetCachedPosition(int64_t position) override { fPosition = position; }
    int64_t GetCachedSize() const override { return fSize; }
    void SetCachedSize(int64_t size) override { fSize = size; }
    bool IsOpenPending() const override { return fOpenPending; }
    virtual bool IsOpen() const { return fIsOpen; }
    virtual void SetOpen(bool open) { fIsOpen = open; }

    bool IsSeekPending() const { return fSeekPending; }
    void SetSeekPending(bool pending) { fSeekPending = pending; }
    bool IsDeleteOnClose() const { return fDeleteOnClose; }
    uint32_t GetSavedFlags() const { return fSavedFlags; }

    // The next transfer happens at `position` (which may lie past the end:
    // a write there extends the file).
    void Seek(int64_t position) {
        if (position != fPosition) {
            fPosition = position;
            fSeekPending = true;
        }
    }

    // Reads up to max bytes at the position into out; returns the count
    // read (0 at the end of the file or for a max below 1).
    //
    // With KeepReadBlocks, small reads are served from the last few blocks
    // read (see there).
    int32_t Read(GBuffer& out, int32_t max) {
        GExceptionContextScope context(fPath);
        out.SetLength(0);
        if (max < 1) return 0;
        if (!fKeepReadBlocks || max > kReadBlockSize / 2 || fPosition < 0) {
            SyncIfPending();
            return Imp::ReadBytes(out, max);
        }
        ReadBlock* block = FindReadBlock(fPosition, max);
        if (!block) {
            block = &fReadBlocks[0];
            for (ReadBlock& candidate : fReadBlocks) {
                if (candidate.lastUse < block->lastUse) block = &candidate;
            }
            block->position = -1;
            SyncIfPending();
            const int64_t at = fPosition;
            const int32_t n = Imp::ReadBytes(block->data, kReadBlockSize);
            if (at < 0 || n < max) {
                // The end of the file (or an unknown position): handed out
                // as read, never kept.
                const int32_t count = n < max ? n : max;
                out.Append(block->data.Data(), count);
                block->data.SetLength(0);
                if (at >= 0 && count < n) Seek(at + count);
                return count;
            }
            block->position = at;
            fPosition = at;
            fSeekPending = true;
        }
        block->lastUse = ++fReadClock;
        out.Append(block->data.Data() + (fPosition - block->position), max);
        Seek(fPosition + max);
        return max;
    }

    // Writes all of data at the position; returns its length.
    int32_t Write(const GBuffer& data) {
        GExceptionContextScope context(fPath);
        if (fOpenPending) {
            // A refused reopen (someone is reading the file) leaves the file
            // suspended and readable, so that a later write can try again.
            // The file already holds what was written before the suspension:
            // reopening must not truncate it again.
            uint32_t flags = fSavedFlags;
            if (flags & GCommonFileImp::kCreateAlways) flags = (flags & ~GCommonFileImp::kCreateAlways) | GCommonFileImp::kOpenAlways;
            Imp::Reopen(flags);
            if (fPosition != 0) fSeekPending = true;
            fOpenPending = false;
        }
        if (data.IsEmpty()) return 0;
        ForgetReadBlocks();
        SyncIfPending();
        return Imp::WriteBytes(data);
    }

    int64_t GetSize() {
        if (fSize == -1) {
            GExceptionContextScope context(fPath);
            fSize = Imp::QuerySize();
        }
        return fSize;
    }

    // Gives up write access while keeping the file readable (others may
    // read it meanwhile); the next Write opens it again with the saved flags.
    void SuspendWriteAccess() {
        if (fOpenPending || !(fSavedFlags & GCommonFileImp::kOpenRead)) return;
        GExceptionContextScope context(fPath);
        ForgetReadBlocks();
        Imp::Reopen(GCommonFileImp::kOpenRead);
        fOpenPending = true;
        fSeekPending = false;
        fPosition = 0;
        fSize = -1;
    }

    // The lock shared by everyone who uses this file object.
    ovplatform::CriticalSection& GetLock() { return *fLock->section; }

    // Read and Write at a position, under the lock.
    int32_t ReadAt(int64_t position, GBuffer& out, int32_t max) {
        ovplatform::CriticalSectionGuard guard(GetLock());
        Seek(position);
        return Read(out, max);
    }
    int32_t WriteAt(int64_t position, const GBuffer& data) {
        ovplatform::CriticalSectionGuard guard(GetLock());
        Seek(position);
        return Write(data);
    }
    // GetSize under the lock.
    int64_t GetSizeLocked() {
        ovplatform::CriticalSectionGuard guard(GetLock());
        return GetSize();
    }

    // Serves small reads from the last few blocks of 32 KB read, for a file
    // that only this object changes while it is open. Loading an object of
    // a PDF file reads a few hundred bytes at its offset, and a walk of a
    // large document loads neighbouring objects one after the other, each
    // of which would otherwise cost a move and a read of the system. The
    // system's file pointer then runs ahead of the position.
    void KeepReadBlocks() { fKeepReadBlocks = true; }

    // Drops the blocks kept for small reads (the file changed under them).
    void ForgetReadBlocks() {
        for (ReadBlock& block : fReadBlocks) block.position = -1;
    }

private:
    static constexpr int32_t kReadBlockSize = 32 * 1024;

    // A piece of the file as it was last read; position -1: none.
    struct ReadBlock {
        int64_t position = -1;
        uint64_t lastUse = 0;
        GBuffer data;
    };

    ReadBlock* FindReadBlock(int64_t position, int32_t count) {
        for (ReadBlock& block : fReadBlocks) {
            if (block.position >= 0 && position >= block.position &&
                position + count <= block.position + block.data.Length()) {
                return &block;
            }
        }
        return nullptr;
    }

    void SyncIfPending() {
        if (fSeekPending) {
            Imp::SyncPosition();
            fSeekPending = false;
        }
    }

    struct LockHolder {
        ovplatform::CriticalSection* section;
        int32_t count;
    };

    static LockHolder* NewLock() {
        GAllocator* allocator = GAllocator::Instance();
        void* holderBlock = allocator->Allocate(sizeof(LockHolder));
        void* sectionBlock;
        try {
            sectionBlock = allocator->Allocate(sizeof(ovplatform::CriticalSection));
        } catch (...) {
            allocator->Free(holderBlock, sizeof(LockHolder));
            throw;
        }
        return new (holderBlock) LockHolder{new (sectionBlock) ovplatform::CriticalSection(), 1};
    }

    GPathName fPath;
    bool fOpenPending;
    uint32_t fSavedFlags;
    bool fDeleteOnClose;
    bool fIsOpen;
    bool fSeekPending;
    int64_t fPosition;
    int64_t fSize;
    LockHolder* fLock;
    bool fKeepReadBlocks = false;
    ReadBlock fReadBlocks[4];
    uint64_t fReadClock = 0;
};
