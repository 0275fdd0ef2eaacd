#pragma once
// An output stream into a file. The write position is the file object's own
// position, so one file object must not be written through this stream and
// read by other streams at the same time. Takes no lock: one thread at a time.
#include <cstdint>

#include "GFileBase.h"
#include "GOutStream.h"
#include "PWin32FileImp.h"

class GPathName;

class GFileOutStream : public GOutStream {
public:
    using File = GFileBase<PWin32FileImp>;

    // Creates the file (and its folders) when missing. With `truncate` the
    // file is emptied, so that what is written replaces it; without, its
    // bytes stay and writing starts at offset 0, overwriting in place (bytes
    // after the last one written remain). Error 40068 for a relative path.
    GFileOutStream(const GPathName& path, bool truncate);
    // Borrows a file object that the caller has opened and keeps; its
    // position becomes 0.
    explicit GFileOutStream(File& file);
    ~GFileOutStream() override;

    // Each write goes to the operating system at once.
    int32_t Write(const GBuffer& in) override;
    // Moves the position by n, also past the end (the next write extends the
    // file there), but not before the first byte; returns the distance moved.
    int64_t Skip(int64_t n) override;
    void Rewind() override;
    // Nothing is held back.
    bool Flush() override;

    virtual int64_t GetSize();

    File& GetFile() const { return *fFile; }

private:
    bool fOwnsFile;
    File* fFile;
};
