#pragma once
// The platform half of the engine's open file: the operating system's file
// handle and the calls on it. The path and the cached position and size
// live in GFileBase, which implements the abstract operations below.
//
// Share modes become advisory locks: a file opened without kShareByFlags is
// locked shared when it is only read and exclusively when it is written, so
// a second writer, or a reader of a file being written, is refused with
// EWOULDBLOCK; kShareByFlags takes no lock.
#include <cstdint>
#include <string>

#include "GCommonFileImp.h"

class GBuffer;
class GPathName;

class PWin32FileImp : public GCommonFileImp {
public:
    PWin32FileImp();
    ~PWin32FileImp() override;

    // The position of the next transfer; when unknown, asked from the
    // system and cached.
    virtual int64_t GetPosition() = 0;
    virtual const GPathName& GetPathName() const = 0;
    // -1 when unknown.
    virtual int64_t GetCachedPosition() const = 0;
    virtual void SetCachedPosition(int64_t position) = 0;
    // -1 when unknown.
    virtual int64_t GetCachedSize() const = 0;
    virtual void SetCachedSize(int64_t size) = 0;
    virtual bool IsOpenPending() const = 0;

    // Opens the file with the open flags of GCommonFileImp. On failure the
    // handle stays as it was; on success a handle open before is closed.
    void Open(uint32_t flags);
    // Opens again with other flags; when that fails the file stays open as before.
    void Reopen(uint32_t flags);
    void Close();
    bool IsHandleOpen() const { return fHandle != kClosedHandle; }

    // Reads up to n bytes at the system's file pointer into out (whose
    // length becomes the count read, 0 at the end of the file).
    int32_t ReadBytes(GBuffer& out, int32_t n);
    // Writes all of data at the system's file pointer; returns its length.
    int32_t WriteBytes(const GBuffer& data);
    // The system's file pointer.
    int64_t QueryPosition();
    // Moves the system's file pointer to the cached position.
    void SyncPosition();
    // The size of the open file; without an open handle the size that the
    // folder entry records (raising the platform exception when there is
    // no entry).
    int64_t QuerySize();

    // Raises the platform exception for a non-zero system error code.
    static void ThrowIfError(int32_t code);
    // The operating system's text of a path (its bytes, which need not be UTF-8).
    static std::string PlatformText(const GPathName& path);

private:
    static constexpr int kClosedHandle = -1;

    int fHandle;
    // How the handle was opened, to take its lock again when a reopen fails.
    uint32_t fAccess;
    int32_t fSharing;
};
