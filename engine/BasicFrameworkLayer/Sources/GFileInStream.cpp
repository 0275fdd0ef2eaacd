#include "GFileInStream.h"

#include <algorithm>

#include "GBuffer.h"
#include "GPathName.h"

using ovplatform::CriticalSectionGuard;

GFileInStream::GFileInStream(const GPathName& path) : fFile(new File(path)), fPosition(0) {
    fFile->OpenOnce(GCommonFileImp::kOpenRead);
}

GFileInStream::GFileInStream(const GSmartPtr<File>& file) : fPosition(0) { Share(file); }

GFileInStream::GFileInStream(const GSmartPtr<File>& file, int64_t position) : fPosition(position) {
    Share(file);
}

void GFileInStream::Share(const GSmartPtr<File>& file) {
    // The count is changed under the lock that every sharing stream takes.
    CriticalSectionGuard guard(file->GetLock());
    fFile = file;
}

GFileInStream::~GFileInStream() {
    File* file = fFile.Get();
    if (!file) return;
    {
        CriticalSectionGuard guard(file->GetLock());
        if (fFile.GetRefCount() > 1) {
            fFile.Release();
            return;
        }
    }
    // The last holder: nobody else can reach the object to copy it, and its
    // lock goes with it.
    fFile.Release();
}

GInStream* GFileInStream::Clone() { return new GFileInStream(fFile, fPosition); }

int32_t GFileInStream::Read(GBuffer& out, int32_t max) {
    File* file = fFile.Get();
    CriticalSectionGuard guard(file->GetLock());
    // Another stream may have moved the shared position since this one read.
    file->Seek(fPosition);
    // The file object names the file in any exception it raises.
    const int32_t n = file->Read(out, max);
    if (n <= 0) return -1;
    fPosition += n;
    return n;
}

int64_t GFileInStream::GetSize() {
    File* file = fFile.Get();
    CriticalSectionGuard guard(file->GetLock());
    return file->GetSize();
}

int64_t GFileInStream::Skip(int64_t n) {
    if (n <= 0) return 0;
    const int64_t distance = std::min(n, GetSize() - fPosition);
    if (distance <= 0) return 0;
    fPosition += distance;
    return distance;
}

void GFileInStream::Rewind() { fPosition = 0; }
