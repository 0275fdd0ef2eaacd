#include "GANativeTempFile.h"

#include <cerrno>

#include "GANativeTempIndex.h"
#include "GBuffer.h"
#include "GCommonFileImp.h"
#include "GException.h"
#include "GFileSystem.h"
#include "platform/PlatformFiles.h"
#include "platform/PlatformSync.h"

namespace {

// Missing folders are made for the owner alone: what lies in them may be
// decrypted content.
void MakePrivateFolders(const GPathName& folder) {
    if (folder.GetString().IsEmpty() || GFileSystem::FolderExists(folder)) return;
    const GPathName parent = folder.GetParent();
    if (parent != folder) MakePrivateFolders(parent);
    const int error = ovplatform::MakeFolder(PWin32FileImp::PlatformText(folder), 0700);
    if (error != EEXIST) PWin32FileImp::ThrowIfError(error);
}

int64_t Position(uint32_t block, int32_t offset) {
    return static_cast<int64_t>(block) * GANativeTempIndex::kBlockSize + offset;
}

}  // namespace

GANativeTempFile::GANativeTempFile(const GPathName& path) : fPath(path), fFile(nullptr), fIndex(nullptr) {
    GFileSystem::CheckPath(fPath);
    GExceptionContextScope context(fPath);
    if (!GFileSystem::FileExists(fPath)) {
        MakePrivateFolders(fPath.GetParent());
        // Exclusively, so that nothing another user placed there meanwhile
        // is taken over; one that is there now is emptied below like any.
        const int error = ovplatform::CreateNewFile(PWin32FileImp::PlatformText(fPath), 0600);
        if (error != EEXIST) PWin32FileImp::ThrowIfError(error);
    }
    File* file = new File(fPath);
    try {
        file->OpenOnce(GCommonFileImp::kOpenRead | GCommonFileImp::kOpenWrite | GCommonFileImp::kCreateAlways);
        fIndex = new GANativeTempIndex();
    } catch (...) {
        delete file;
        throw;
    }
    fFile = file;
}

GANativeTempFile::~GANativeTempFile() {
    // The file object closes the file.
    delete fFile;
    GFileSystem::DeleteNoThrow(fPath);
    delete fIndex;
}

bool GANativeTempFile::ReadBlock(uint32_t block, GBuffer& out, int32_t offset, int32_t count) {
    return fFile->ReadAt(Position(block, offset), out, count) > 0;
}

bool GANativeTempFile::WriteBlock(uint32_t block, const GBuffer& data, int32_t offset) {
    return fFile->WriteAt(Position(block, offset), data) > 0;
}
