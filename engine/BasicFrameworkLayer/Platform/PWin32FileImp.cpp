#include "PWin32FileImp.h"

#include "GASCIIEncoding.h"
#include "GBuffer.h"
#include "GFileSystem.h"
#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "PWin32SystemException.h"
#include "platform/PlatformFiles.h"

namespace {

// A unit U+DC80 to U+DCFF stands for a byte of a name that is not UTF-8;
// it is written back as that byte.
constexpr char16_t kPlatformByteEscape = 0xDC00;

void AppendUTF8(std::string& out, const char16_t* units, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const char16_t u = units[i];
        uint32_t code = u;
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            code = 0x10000 + ((static_cast<uint32_t>(u - 0xD800) << 10) | (units[i + 1] - 0xDC00));
            ++i;
        } else if (u >= (kPlatformByteEscape | 0x80) && u <= (kPlatformByteEscape | 0xFF)) {
            out.push_back(static_cast<char>(u & 0xFF));
            continue;
        }
        uint8_t bytes[4];
        out.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(GUTF8Encoding::EncodeSequence(code, bytes)));
    }
}

bool PlatformTextReadsAsUTF8(const GEncoding* encoding) {
    if (encoding == GUTF8Encoding::Instance() || encoding == GASCIIEncoding::Instance()) return true;
    return encoding->IsNamed(GBuffer("UTF-8Encoding")) || encoding->IsNamed(GBuffer("ASCIIEncoding"));
}

void CheckFileCall(int error) { PWin32FileImp::ThrowIfError(error); }

}  // namespace

PWin32FileImp::PWin32FileImp() : fHandle(kClosedHandle), fAccess(0), fSharing(0) {}

PWin32FileImp::~PWin32FileImp() {
    // GFileBase closes the file and reports failures; this only makes sure
    // no descriptor is left behind.
    if (fHandle != kClosedHandle) ovplatform::CloseFile(fHandle);
}

std::string PWin32FileImp::PlatformText(const GPathName& path) {
    GString text = path.GetPlatformPath();
    const GEncoding* encoding = text.Encoding();
    if (!encoding || text.IsEmpty()) return std::string();
    if (PlatformTextReadsAsUTF8(encoding)) return GBufferToStdString(text.Bytes());
    text.ConvertToUnicode();
    const GBuffer& bytes = text.Bytes();
    const size_t n = static_cast<size_t>(bytes.Length() / 2);
    std::u16string units(n, u'\0');
    for (size_t i = 0; i < n; ++i) {
        units[i] = static_cast<char16_t>(bytes[static_cast<int32_t>(2 * i)] |
                                         (bytes[static_cast<int32_t>(2 * i + 1)] << 8));
    }
    std::string out;
    out.reserve(n * 3);
    AppendUTF8(out, units.data(), n);
    return out;
}

void PWin32FileImp::ThrowIfError(int32_t code) {
    if (code != 0) throw PWin32SystemException(code);
}

void PWin32FileImp::Open(uint32_t flags) {
    const GPathName& path = GetPathName();
    ovplatform::FileOpenRequest request;
    request.access = ((flags & kOpenRead) ? ovplatform::kFileAccessRead : 0) |
                     ((flags & kOpenWrite) ? ovplatform::kFileAccessWrite : 0);
    if (flags & kCreateAlways) {
        request.creation = ovplatform::FileCreation::CreateAlways;
    } else if (flags & kOpenAlways) {
        request.creation = ovplatform::FileCreation::OpenAlways;
    }
    if (flags & kOpenAlways) {
        const GPathName parent = path.GetParent();
        if (!GFileSystem::FolderExists(parent)) GFileSystem::CreateFolder(parent);
    }
    if (flags & kShareByFlags) {
        request.sharing = (flags & kShareRead) ? ovplatform::FileSharing::ReadWrite : ovplatform::FileSharing::Write;
    } else {
        request.sharing = ovplatform::FileSharing::Read;
    }
    request.writeThrough = (flags & kWriteThrough) != 0;

    // This object's own lock on an open handle must not refuse the new one.
    const bool hadHandle = fHandle != kClosedHandle;
    if (hadHandle) ovplatform::UnlockFile(fHandle);
    ovplatform::FileHandle handle = ovplatform::kInvalidFileHandle;
    const int error = ovplatform::OpenFile(PlatformText(path), request, handle);
    if (error != 0) {
        if (hadHandle) ovplatform::RelockFile(fHandle, fAccess, static_cast<ovplatform::FileSharing>(fSharing));
        CheckFileCall(error);
    }
    if (hadHandle) ovplatform::CloseFile(fHandle);
    fHandle = handle;
    fAccess = request.access;
    fSharing = static_cast<int32_t>(request.sharing);
}

void PWin32FileImp::Reopen(uint32_t flags) {
    // Open lets go of this object's own lock first and closes the old handle
    // only once the new one is there, so a refused reopen leaves the file
    // open as it was.
    Open(flags);
}

void PWin32FileImp::Close() {
    if (fHandle == kClosedHandle) return;
    const ovplatform::FileHandle handle = fHandle;
    fHandle = kClosedHandle;
    CheckFileCall(ovplatform::CloseFile(handle));
}

int32_t PWin32FileImp::ReadBytes(GBuffer& out, int32_t n) {
    out.SetLength(0);
    if (n <= 0) return 0;
    out.Reserve(n);
    size_t done = 0;
    const int error = ovplatform::ReadFile(fHandle, out.Data(), static_cast<size_t>(n), done);
    out.SetLength(static_cast<int32_t>(done));
    if (error != 0) {
        // The system's file pointer has moved by an unknown amount.
        SetCachedPosition(-1);
        CheckFileCall(error);
    }
    const int64_t position = GetCachedPosition();
    if (position == -1) {
        GetPosition();
    } else {
        SetCachedPosition(position + static_cast<int64_t>(done));
    }
    return static_cast<int32_t>(done);
}

int32_t PWin32FileImp::WriteBytes(const GBuffer& data) {
    const int32_t n = data.Length();
    if (n <= 0) return 0;
    size_t done = 0;
    const int error = ovplatform::WriteFile(fHandle, data.Data(), static_cast<size_t>(n), done);
    if (error != 0) {
        SetCachedPosition(-1);
        SetCachedSize(-1);
        CheckFileCall(error);
    }
    int64_t position = GetCachedPosition();
    if (position == -1) {
        position = GetPosition();
    } else {
        position += n;
        SetCachedPosition(position);
    }
    const int64_t size = GetCachedSize();
    if (size != -1 && position > size) SetCachedSize(position);
    return n;
}

int64_t PWin32FileImp::QueryPosition() {
    int64_t position = 0;
    CheckFileCall(ovplatform::SeekFile(fHandle, 0, ovplatform::SeekOrigin::Current, position));
    return position;
}

void PWin32FileImp::SyncPosition() {
    const int64_t wanted = GetCachedPosition();
    if (wanted == -1) {
        SetCachedPosition(QueryPosition());
        return;
    }
    // One move, without asking first where the handle stands: asking costs
    // a system call as well, and every object loaded from a file comes here.
    int64_t position = 0;
    CheckFileCall(ovplatform::SeekFile(fHandle, wanted, ovplatform::SeekOrigin::Begin, position));
    SetCachedPosition(position);
}

int64_t PWin32FileImp::QuerySize() {
    if (fHandle != kClosedHandle) {
        int64_t size = 0;
        CheckFileCall(ovplatform::GetFileSize(fHandle, size));
        return size;
    }
    ovplatform::FileInfo info;
    CheckFileCall(ovplatform::GetFileInfo(PlatformText(GetPathName()), true, info));
    return info.size;
}
