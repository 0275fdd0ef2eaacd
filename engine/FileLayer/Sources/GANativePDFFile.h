#pragma once
// A PDF file of the operating system. Every byte the file layer reads from
// a document's file comes through here: streams at an offset for the parser
// and the cross-reference reader, positioned reads for the header, trailer
// and repair scans, and the positioned writes of saves.
//
// The file object is shared: this object holds one use of it and every
// stream it hands out holds another, so a stream stays readable after the
// GANativePDFFile is gone; the last use closes the file.
#include <cstdint>

#include "GAPDFFile.h"
#include "GFileBase.h"
#include "GPathName.h"
#include "GSmartPtr.h"
#include "PWin32FileImp.h"

// The counted holder of the engine file object behind a GANativePDFFile and
// its streams.
using GANativeSharedFile = GSmartPtr<GFileBase<PWin32FileImp>>;

class GANativePDFFile : public GAPDFFile {
public:
    // Opens the file for reading, others may read it too. Raises the
    // platform exception (naming the file) when it cannot be opened.
    explicit GANativePDFFile(const GPathName& path);
    ~GANativePDFFile() override;
    GANativePDFFile(const GANativePDFFile&) = delete;
    GANativePDFFile& operator=(const GANativePDFFile&) = delete;

    // A stream from `offset` (a position in the file) to the end of the file.
    GInStream* OpenInputStream(int64_t offset) override;
    int64_t GetLength() override;
    int64_t GetPosition() override;
    // Touches nothing: the next transfer moves the system's file pointer,
    // and only when it is not already there.
    bool Seek(int64_t offset) override;
    int32_t Read(GBuffer& out, int32_t maximum) override;
    // The first write opens the file again for reading and writing (others
    // may still read it); a refusal raises the platform exception, and the
    // next write tries again.
    int32_t Write(const GBuffer& data) override;
    void ReleaseWriteAccess() override;
    const GPathName& PathName() const override;

    const GANativeSharedFile& GetSharedFile() const { return fFile; }

private:
    GPathName fPath;
    GANativeSharedFile fFile;
    // This object's own position: streams sharing the file object move the
    // file object's position between our Seek and our Read.
    int64_t fPosition;
    bool fReopenBeforeWrite;
};
