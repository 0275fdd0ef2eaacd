/*
 * Makes an empty, uniquely named file in the temporary folder and deletes it with its holder; an
 * empty path means there is nothing to delete, the state Release leaves behind.
 */
#include "GmTempFile.h"

#include "GException.h"
#include "GFileSystem.h"
#include "GSpecialFolder.h"
#include "GString.h"

GPathName GmTempFile::MakeUnique(const char* templ) {
    GPathName folder;
    GFileSystem::GetTemporaryFolder(folder);
    if (folder.GetString().IsEmpty()) throw GSimpleException(40010);
    GPathName path = folder;
    path.AppendText(GString(templ));
    GPathName out;
    GFileSystem::MakeUniqueFileName(path, out, nullptr, false);
    return out;
}

GmTempFile::GmTempFile(const char* templ) : fPath(MakeUnique(templ)) {}

GmTempFile::~GmTempFile() {
    if (fPath.GetString().IsEmpty()) return;
    // An exception must not leave a destructor, so a failed delete is dropped.
    try {
        GFileSystem::DeleteFile(fPath);
    } catch (const GException&) {
    }
}

GPathName GmTempFile::Release() {
    GPathName path = fPath;
    fPath = GPathName();
    return path;
}
