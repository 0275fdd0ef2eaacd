/*
 * Carries a stored file through an edit: the constructor copies the target into a working copy,
 * the derived class opens its file object on that copy, and Save or SaveAsNew sends the result
 * back. The order matters at both ends. The base must have made the working copy before fFile
 * opens it, and fFile must be gone before the base destructor deletes it. Engine exceptions are
 * caught in the base class and show up as false or as a missing working copy.
 */
#include "GmAcquiredFile.h"

#include "GException.h"
#include "GFileSystem.h"
#include "GString.h"
#include "GfmReadOnlyFiles.h"
#include "GmActionListFile.h"
#include "GmProfileFile.h"
#include "GmTempFile.h"

namespace {

const char kAcquiredTemplate[] = "tmpAcquiredFile_XXXXXXX.tmp";

}  // namespace

GfmAcquiredFile::GfmAcquiredFile() {
    try {
        fWorkingCopy = GmTempFile::MakeUnique(kAcquiredTemplate);
    } catch (const GException&) {
        // An empty path stands for a working copy that could not be made: SaveWorkingCopy then
        // refuses, and the destructor has nothing to delete.
        fWorkingCopy = GPathName();
    }
}

GfmAcquiredFile::GfmAcquiredFile(const GPathName& target) : fTarget(target) {
    try {
        fWorkingCopy = GmTempFile::MakeUnique(kAcquiredTemplate);
        if (GFileSystem::FileExistsNoThrow(fTarget)) {
            GFileSystem::CopyFile(fTarget, fWorkingCopy, true, true);
            // The working copy must accept changes even when the target is write-protected.
            GFileSystem::SetWritable(fWorkingCopy, true);
        }
    } catch (const GException&) {
    }
}

GfmAcquiredFile::~GfmAcquiredFile() {
    if (fWorkingCopy.GetString().IsEmpty()) return;
    try {
        GFileSystem::DeleteFile(fWorkingCopy);
    } catch (const GException&) {
    }
}

bool GfmAcquiredFile::IsValid() {
    GfmFile* file = GetFile();
    return file && file->IsValid();
}

GmMutator* GfmAcquiredFile::GetMutator() {
    GfmFile* file = GetFile();
    return file ? file->GetMutator() : nullptr;
}

bool GfmAcquiredFile::SaveWorkingCopy() {
    if (fTarget.GetString().IsEmpty() || fWorkingCopy.GetString().IsEmpty()) return false;
    // Tested before the file is saved, so a refused target leaves the working copy unwritten as
    // well.
    if (GfmReadOnlyFiles::Instance().Contains(fTarget)) return false;
    GfmFile* file = GetFile();
    return file && file->SaveIfModified();
}

bool GfmAcquiredFile::Save() {
    try {
        if (!SaveWorkingCopy()) return false;
        GFileSystem::CopyFile(fWorkingCopy, fTarget, true, true);
        return true;
    } catch (const GException&) {
        return false;
    }
}

bool GfmAcquiredFile::SaveAsNew() {
    try {
        if (!SaveWorkingCopy()) return false;
        GPathName path = fTarget;
        // A free target name is used as it is; the counter comes in only when a file is already
        // there.
        if (GFileSystem::FileExistsNoThrow(path)) GFileSystem::MakeUniqueFileName(fTarget, path, nullptr, false);
        GFileSystem::CopyFile(fWorkingCopy, path, true, true);
        // Set only after the copy succeeded, so a failure keeps the old target.
        fTarget = path;
        return true;
    } catch (const GException&) {
        return false;
    }
}

GmAcquiredActionList::GmAcquiredActionList() : fFile(new GmActionListFile(GetWorkingCopy(), true)) {}

GmAcquiredActionList::GmAcquiredActionList(const GPathName& target)
    : GfmAcquiredFile(target), fFile(new GmActionListFile(GetWorkingCopy(), false)) {}

// Lets go of the file object while the working copy still exists; the base destructor, which
// deletes the copy, runs after this.
GmAcquiredActionList::~GmAcquiredActionList() { fFile.reset(); }

GfmFile* GmAcquiredActionList::GetFile() { return fFile.get(); }
GmActionList* GmAcquiredActionList::GetActionList() { return fFile->GetActionList(); }

GmAcquiredProfile::GmAcquiredProfile() : fFile(new GmProfileFile(GetWorkingCopy(), true)) {}

GmAcquiredProfile::GmAcquiredProfile(const GPathName& target)
    : GfmAcquiredFile(target), fFile(new GmProfileFile(GetWorkingCopy(), false)) {}

GmAcquiredProfile::~GmAcquiredProfile() { fFile.reset(); }

GfmFile* GmAcquiredProfile::GetFile() { return fFile.get(); }
GmProfile* GmAcquiredProfile::GetProfile() { return fFile->GetProfile(); }
