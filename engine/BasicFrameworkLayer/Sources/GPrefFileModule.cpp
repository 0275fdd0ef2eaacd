#include "GPrefFileModule.h"

#include <cerrno>
#include <cstdint>
#include <string>

#include "GBuffer.h"
#include "GDictBufferReader.h"
#include "GException.h"
#include "GFileSystem.h"
#include "GMemoryOutStream.h"
#include "PWin32FileImp.h"
#include "platform/PlatformFiles.h"

namespace {

// Symbolic links followed before giving up, as the system does.
constexpr int kMaxLinkHops = 40;
// Bytes of the file name kept in the name of the new file, so that it stays
// within the system's limit on names.
constexpr size_t kMaxLeafInNewName = 200;
constexpr uint32_t kMaxNewNameAttempts = 10000;

void CheckPrefFileCall(int error) { PWin32FileImp::ThrowIfError(error); }

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return std::string(".");
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string Join(const std::string& folder, const std::string& name) {
    return folder == "/" ? folder + name : folder + "/" + name;
}

// The file that a path names, through symbolic links (shortcuts included):
// the new file must replace the file itself, not a link to it.
std::string ResolveLinks(std::string path) {
    for (int hops = 0; hops < kMaxLinkHops; ++hops) {
        ovplatform::FileInfo info;
        if (ovplatform::GetFileInfo(path, false, info) != 0 || !info.isSymlink) return path;
        std::string target;
        CheckPrefFileCall(ovplatform::ReadSymlink(path, target));
        if (target.empty()) CheckPrefFileCall(ENOENT);
        path = target[0] == '/' ? target : Join(FolderOf(path), target);
    }
    CheckPrefFileCall(ELOOP);
    return path;
}

// Creates a new, empty file beside `target` and returns its path.
std::string CreateNewFileBeside(const std::string& target, unsigned mode) {
    const std::string folder = FolderOf(target);
    std::string leaf = target.substr(target.rfind('/') + 1);
    if (leaf.size() > kMaxLeafInNewName) leaf.resize(kMaxLeafInNewName);
    for (uint32_t attempt = 1; attempt <= kMaxNewNameAttempts; ++attempt) {
        const std::string candidate = Join(folder, "." + leaf + "." + std::to_string(attempt) + ".new");
        const int error = ovplatform::CreateNewFile(candidate, mode);
        if (error == 0) return candidate;
        if (error != EEXIST) CheckPrefFileCall(error);
    }
    CheckPrefFileCall(EEXIST);
    return std::string();
}

void WriteAll(const std::string& path, const GBuffer& bytes) {
    ovplatform::FileOpenRequest request;
    request.access = ovplatform::kFileAccessWrite;
    request.creation = ovplatform::FileCreation::OpenExisting;
    request.sharing = ovplatform::FileSharing::None;
    // The bytes go out in one write, so this costs one synchronisation, and
    // the new file is on the disk before it replaces the old one.
    request.writeThrough = true;
    ovplatform::FileHandle handle = ovplatform::kInvalidFileHandle;
    CheckPrefFileCall(ovplatform::OpenFile(path, request, handle));
    size_t done = 0;
    const int error =
        bytes.IsEmpty() ? 0 : ovplatform::WriteFile(handle, bytes.Data(), static_cast<size_t>(bytes.Length()), done);
    const int closeError = ovplatform::CloseFile(handle);
    CheckPrefFileCall(error);
    CheckPrefFileCall(closeError);
}

// Replaces the file's contents by `bytes` as one step: the old contents stay
// whole until the new ones are completely written.
void ReplaceFile(const GPathName& path, const GBuffer& bytes) {
    GFileSystem::CheckPath(path);
    GExceptionContextScope context(path);
    const GPathName parent = path.GetParent();
    if (!GFileSystem::FolderExists(parent)) GFileSystem::CreateFolder(parent);

    const std::string target = ResolveLinks(PWin32FileImp::PlatformText(path));
    ovplatform::FileInfo info;
    const bool exists = ovplatform::GetFileInfo(target, true, info) == 0;
    if (exists) {
        if (info.isDirectory) CheckPrefFileCall(EISDIR);
        // A file that could not be opened for writing is not replaced either.
        if (!ovplatform::HasAccess(target, 2)) CheckPrefFileCall(EACCES);
    }

    const std::string newFile = CreateNewFileBeside(target, exists ? 0600u : 0666u);
    try {
        WriteAll(newFile, bytes);
        if (exists) CheckPrefFileCall(ovplatform::SetPermissions(newFile, info.mode & 07777u));
        CheckPrefFileCall(ovplatform::MoveItem(newFile, target, true));
    } catch (...) {
        ovplatform::RemoveFile(newFile);
        throw;
    }
}

}  // namespace

GPrefFileModule::GPrefFileModule(const GPathName& path, const GEncoding* encoding)
    : GPrefModule(encoding), fPath(path) {
    try {
        GPrefFileModule::Load();
    } catch (const GException&) {
        MutableGroups().RemoveAll();
        SetModified(false);
    }
}

GPrefFileModule::~GPrefFileModule() {}

void GPrefFileModule::Load() {
    SetModified(false);
    GPrefTable& groups = MutableGroups();
    groups.RemoveAll();
    GDictBufferReader<GBuffer, GString> reader(groups, GString("#BEGINPREFS"), GString("#ENDPREFS"));
    reader.ReadFile(fPath);
}

void GPrefFileModule::Save() {
    if (!IsModified()) return;
    GBuffer bytes;
    {
        GMemoryOutStream out(bytes);
        WriteTo(out);
    }
    ReplaceFile(fPath, bytes);
    SetModified(false);
}

void GPrefFileModule::SaveAs(const GPathName& path) {
    fPath = path;
    SetModified(true);
    Save();
}
