#include "FileIO.h"

#include <cstring>
#include <string>

#include "platform/PlatformFiles.h"

namespace KvelSys {

FileIO::FileIO(const FileSpec& spec) : fSpec(spec), fHandle(ovplatform::kInvalidFileHandle) {}

FileIO::~FileIO() { Close(); }

bool FileIO::Open(int32_t mode) {
    Close();
    ovplatform::FileOpenRequest request;
    switch (mode) {
        case 0: request.access = ovplatform::kFileAccessWrite; break;
        case 1: request.access = ovplatform::kFileAccessRead; break;
        case 2: request.access = ovplatform::kFileAccessRead | ovplatform::kFileAccessWrite; break;
        default: return false;
    }
    request.creation = ovplatform::FileCreation::OpenExisting;
    request.sharing = ovplatform::FileSharing::ReadWrite;
    std::string path;
    fSpec.GetPath(path);
    if (path.empty() || !fSpec.IsSet()) return false;
    ovplatform::FileHandle handle = ovplatform::kInvalidFileHandle;
    if (ovplatform::OpenFile(path, request, handle) != 0) return false;
    if ((request.access & ovplatform::kFileAccessWrite) != 0 && ovplatform::TruncateFile(handle, 0) != 0) {
        ovplatform::CloseFile(handle);
        return false;
    }
    fHandle = handle;
    return true;
}

bool FileIO::IsOpen() const { return fHandle != ovplatform::kInvalidFileHandle; }

bool FileIO::Close() {
    if (!IsOpen()) return false;
    ovplatform::CloseFile(fHandle);
    fHandle = ovplatform::kInvalidFileHandle;
    return true;
}

size_t FileIO::Read(void* buffer, size_t n) {
    if (!IsOpen()) return 0;
    size_t done = 0;
    ovplatform::ReadFile(fHandle, buffer, n, done);
    return done;
}

size_t FileIO::Write(const void* buffer, size_t n) {
    if (!IsOpen()) return 0;
    size_t done = 0;
    ovplatform::WriteFile(fHandle, buffer, n, done);
    return done;
}

uint64_t FileIO::GetPosition() const {
    if (!IsOpen()) return 0;
    int64_t position = 0;
    if (ovplatform::SeekFile(fHandle, 0, ovplatform::SeekOrigin::Current, position) != 0) return 0;
    return static_cast<uint64_t>(position);
}

bool FileIO::Seek(int64_t position, int32_t origin) {
    if (!IsOpen()) return false;
    ovplatform::SeekOrigin from = ovplatform::SeekOrigin::Begin;
    if (origin == 1) from = ovplatform::SeekOrigin::Current;
    if (origin == 2) from = ovplatform::SeekOrigin::End;
    int64_t reached = 0;
    return ovplatform::SeekFile(fHandle, position, from, reached) == 0;
}

bool FileIO::SetPositionFromEnd(uint64_t n) {
    if (!IsOpen()) return false;
    const uint64_t size = GetSize();
    return Seek(n >= size ? 0 : static_cast<int64_t>(size - n), 0);
}

bool FileIO::IsAtEnd() const { return !IsOpen() || GetPosition() >= GetSize(); }

uint64_t FileIO::GetSize() const {
    if (!IsOpen()) return 0;
    int64_t size = 0;
    if (ovplatform::GetFileSize(fHandle, size) != 0) return 0;
    return static_cast<uint64_t>(size);
}

bool FileIO::Truncate() {
    if (!IsOpen()) return false;
    return ovplatform::TruncateFile(fHandle, static_cast<int64_t>(GetPosition())) == 0;
}

int32_t FileIO::ReadLine(char* buffer, size_t size, int32_t) {
    if (size == 0) return 3;
    buffer[0] = 0;
    size_t used = 0;
    for (;;) {
        char c = 0;
        if (Read(&c, 1) != 1) {
            buffer[used] = 0;
            return 2;
        }
        if (c == '\n') break;
        if (c == '\r') {
            // CR LF counts as one line end.
            const uint64_t after = GetPosition();
            char next = 0;
            if (Read(&next, 1) == 1 && next != '\n') Seek(static_cast<int64_t>(after), 0);
            break;
        }
        if (used + 1 >= size) {
            buffer[used] = 0;
            return 3;
        }
        buffer[used++] = c;
    }
    buffer[used] = 0;
    return 1;
}

bool FileIO::WriteLine(const char* text, int32_t) {
    const size_t length = std::strlen(text);
    return Write(text, length) == length && Write("\r\n", 2) == 2;
}

}  // namespace KvelSys
