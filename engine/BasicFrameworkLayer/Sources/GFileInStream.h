#pragma once
// An input stream over a file. Any number of these may read one shared file
// object, each at its own position and from different threads: Read and
// GetSize hold the file object's lock and move the shared file pointer to
// this stream's position first.
//
// The file object is counted by GSmartPtr, whose count is plain. The
// streams copy and release their pointer under the file object's lock, so
// streams on different threads may be made, cloned and destroyed at the same
// time; whoever else shares the pointer with them across threads copies and
// releases it under GetLock() too.
#include <cstdint>

#include "GFileBase.h"
#include "GInStream.h"
#include "GSmartPtr.h"
#include "PWin32FileImp.h"

class GPathName;

class GFileInStream : public GInStream {
public:
    using File = GFileBase<PWin32FileImp>;

    // Opens the file for reading (others may read it too); raises the
    // platform exception, naming the file, when it is missing or locked.
    explicit GFileInStream(const GPathName& path);
    // Shares a file object that is already open (not null); starts at 0.
    explicit GFileInStream(const GSmartPtr<File>& file);
    ~GFileInStream() override;

    // A stream sharing the file object, at the same position.
    GInStream* Clone() override;
    int32_t Read(GBuffer& out, int32_t max) override;
    // Steps over up to n bytes, not past the end of the file; reads nothing.
    int64_t Skip(int64_t n) override;
    void Rewind() override;

    // The file's size, asked from the system once per file object.
    virtual int64_t GetSize();

    const GSmartPtr<File>& GetFile() const { return fFile; }

private:
    GFileInStream(const GSmartPtr<File>& file, int64_t position);
    void Share(const GSmartPtr<File>& file);

    GSmartPtr<File> fFile;
    int64_t fPosition;
};
