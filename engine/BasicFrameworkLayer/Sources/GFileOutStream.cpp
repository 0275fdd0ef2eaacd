/*
 * Passes buffers through to a file object that is either made here and deleted with the stream, or
 * borrowed from the caller and left alive. The stream stores no position of its own: Write, Skip
 * and Rewind act on the file object's position, so they follow one another in call order. An empty
 * buffer is answered with 0 and causes no write.
 */
#include "GFileOutStream.h"

#include <cstdint>

#include "GBuffer.h"
#include "GFileSystem.h"
#include "GPathName.h"

GFileOutStream::GFileOutStream(const GPathName& path, bool truncate) : fOwnsFile(true), fFile(nullptr) {
    if (!GFileSystem::FileExists(path)) GFileSystem::CreateEmptyFile(path);
    File* file = new File(path);
    try {
        const uint32_t flags = GCommonFileImp::kOpenWrite | GCommonFileImp::kOpenAlways |
                               (truncate ? GCommonFileImp::kCreateAlways : 0u);
        file->OpenOnce(flags);
    } catch (...) {
        // The destructor does not run for a stream whose constructor throws, so the file object
        // has to be deleted here.
        delete file;
        throw;
    }
    fFile = file;
}

GFileOutStream::GFileOutStream(File& file) : fOwnsFile(false), fFile(&file) { fFile->Seek(0); }

GFileOutStream::~GFileOutStream() {
    if (fOwnsFile) delete fFile;
}

int32_t GFileOutStream::Write(const GBuffer& in) {
    if (in.IsEmpty()) return 0;
    fFile->Write(in);
    return in.Length();
}

int64_t GFileOutStream::Skip(int64_t n) {
    const int64_t from = fFile->GetPosition();
    int64_t to;
    if (__builtin_add_overflow(from, n, &to)) to = INT64_MAX;
    // Position -1 would stand for "unknown" and let the next write land
    // wherever the system's file pointer happens to be.
    if (to < 0) to = 0;
    fFile->Seek(to);
    return to - from;
}

void GFileOutStream::Rewind() { fFile->Seek(0); }

bool GFileOutStream::Flush() { return true; }

int64_t GFileOutStream::GetSize() { return fFile->GetSize(); }
