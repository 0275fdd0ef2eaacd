/*
 * Gives the kit an ASCII path for a local file. A real path that is already ASCII is used
 * directly; otherwise a working file in a fresh temporary folder stands in for it. After a
 * download, Finish must be called before the proxy is destroyed, because the destructor deletes
 * that folder with the data in it.
 */
#include "GNLocalFileProxy.h"

#include "GASCIIEncoding.h"
#include "GFileSystem.h"
#include "GFileSystemIterator.h"
#include "GSpecialFolder.h"
#include "GString.h"

namespace {

// 1 when the path's text has an exact ASCII form.
int32_t AsciiText(const GPathName& path, GBuffer& out) {
    return path.GetPlatformPath().ConvertTo(out, GASCIIEncoding::Instance());
}

}  // namespace

GNLocalFileProxy::GNLocalFileProxy(const GPathName& realFile, Direction direction)
    : fReal(realFile), fWorking(realFile) {
    // fFolder stays empty here, which is what later makes RemoveFolder do nothing.
    if (AsciiText(fReal, fText) == 1) return;
    try {
        GFileSystem::MakeUniqueFolderName(GPathName(GPathName(kSpecialFolderTemporary), GPathName("PalvenneTmp")),
                                          fFolder);
        fWorking = GPathName(fFolder, GPathName("TempFile"));
        if (direction == kUpload) GFileSystem::CopyFile(fReal, fWorking, true, false);
        else if (GFileSystem::FileExistsNoThrow(fReal)) GFileSystem::CreateEmptyFile(fWorking);
        fText.Clear();
        AsciiText(fWorking, fText);
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the folder has to
        // be removed here.
        RemoveFolder();
        throw;
    }
}

GNLocalFileProxy::~GNLocalFileProxy() { RemoveFolder(); }

void GNLocalFileProxy::Finish(bool overwrite) {
    if (!(fWorking == fReal)) GFileSystem::CopyFile(fWorking, fReal, overwrite, false);
}

void GNLocalFileProxy::RemoveFolder() {
    if (fFolder.GetString().IsEmpty()) return;
    GFileSystem::DeleteFolderNoThrow(fFolder, GFileSystemIterator::kAll, GFileSystemIterator::kAll);
    fFolder = GPathName();
}
