#include "GANativePDFFile.h"

#include "GBuffer.h"
#include "GCommonFileImp.h"
#include "GException.h"
#include "GFileInStream.h"
#include "GPartialInStream.h"
#include "platform/PlatformSync.h"

using ovplatform::CriticalSectionGuard;

GANativePDFFile::GANativePDFFile(const GPathName& path)
    : fPath(path), fFile(new GFileBase<PWin32FileImp>(path)), fPosition(0), fReopenBeforeWrite(true) {
    fFile->OpenOnce(GCommonFileImp::kOpenRead);
    // Only this object writes the file while the document has it open.
    fFile->KeepReadBlocks();
}

GANativePDFFile::~GANativePDFFile() {
    GFileBase<PWin32FileImp>* file = fFile.Get();
    if (!file) return;
    {
        // Streams on other threads copy and release the holder under the
        // file object's lock.
        CriticalSectionGuard guard(file->GetLock());
        if (fFile.GetRefCount() > 1) {
            fFile.Release();
            return;
        }
    }
    // The last use: nobody else can reach the file object, and its lock goes
    // with it.
    fFile.Release();
}

GInStream* GANativePDFFile::OpenInputStream(int64_t offset) {
    GExceptionContextScope context(fPath);
    return new GPartialInStream(new GFileInStream(fFile), offset, -1);
}

int64_t GANativePDFFile::GetLength() { return fFile->GetSizeLocked(); }

int64_t GANativePDFFile::GetPosition() { return fPosition; }

bool GANativePDFFile::Seek(int64_t offset) {
    fPosition = offset;
    return true;
}

int32_t GANativePDFFile::Read(GBuffer& out, int32_t maximum) {
    out.Clear();
    if (maximum < 1) return -1;
    GFileBase<PWin32FileImp>* file = fFile.Get();
    CriticalSectionGuard guard(file->GetLock());
    // The file object moves its handle only when the position differs from
    // where the handle stands.
    file->Seek(fPosition);
    const int32_t n = file->Read(out, maximum);
    if (n <= 0) {
        out.Clear();
        return -1;
    }
    fPosition += n;
    return n;
}

int32_t GANativePDFFile::Write(const GBuffer& data) {
    GFileBase<PWin32FileImp>* file = fFile.Get();
    CriticalSectionGuard guard(file->GetLock());
    if (fReopenBeforeWrite) {
        GExceptionContextScope context(fPath);
        // Others may go on reading the file. A refused reopen leaves the
        // file open for reading as it was.
        file->Reopen(GCommonFileImp::kOpenRead | GCommonFileImp::kOpenWrite);
        fReopenBeforeWrite = false;
        // The new handle stands at the file's start, wherever the file
        // object believes it is.
        if (file->GetCachedPosition() != 0) file->SetSeekPending(true);
    }
    if (data.IsEmpty()) return -1;
    file->Seek(fPosition);
    const int32_t n = file->Write(data);
    fPosition += n;
    return n;
}

void GANativePDFFile::ReleaseWriteAccess() {
    GFileBase<PWin32FileImp>* file = fFile.Get();
    CriticalSectionGuard guard(file->GetLock());
    if (fReopenBeforeWrite) return;
    GExceptionContextScope context(fPath);
    file->Reopen(GCommonFileImp::kOpenRead);
    fReopenBeforeWrite = true;
    if (file->GetCachedPosition() != 0) file->SetSeekPending(true);
}

const GPathName& GANativePDFFile::PathName() const { return fPath; }
