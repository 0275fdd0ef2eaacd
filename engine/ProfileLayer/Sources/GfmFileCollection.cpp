/*
 * Represents one folder on disk and carries out the changes made inside it: creating, copying and
 * trashing files and subfolders. The entry keeps a broken flag computed when it was made, and it
 * is outdated once a new computation disagrees. New names are made unique before anything is
 * written, and the path really used goes back to the caller. The entry doesn't hold its contents;
 * they are listed from disk at each request.
 */
#include "GfmFileCollection.h"

#include <memory>

#include "GException.h"
#include "GFileSystem.h"
#include "GFileSystemIterator.h"
#include "GFileType.h"
#include "GfmFileBaseFactory.h"
#include "GfmFileProperties.h"
#include "GmAcquiredFile.h"
#include "GmActionListFile.h"

GfmFileCollection::GfmFileCollection() : fFileType(nullptr), fBroken(false) {}

GfmFileCollection::GfmFileCollection(const GPathName& path, GFileType* type)
    : GfmFileBase(path), fFileType(type), fBroken(ComputeBroken(path)) {}

GfmFileCollection::~GfmFileCollection() {}

bool GfmFileCollection::ComputeBroken(const GPathName& path) {
    return !GFileSystem::FolderExistsNoThrow(path) || !GfmMayRead(path);
}

// Files that come or go inside the folder don't make it outdated. The entry changes state only
// when the folder itself disappears, returns, or becomes readable or unreadable.
bool GfmFileCollection::IsOutdated() { return ComputeBroken(fPath) != fBroken; }

void GfmFileCollection::GetName(GString& out) const { out = fPath.GetLeafName(); }

void GfmFileCollection::WriteInfo(GfmInfoRecord& record) const {
    // This comes first because it empties the record; keys set earlier would be lost.
    WriteExtraValues(record);
    GfmSetInfo(record, "PathName", fPath.GetString());
    GfmSetInfo(record, "InfoType", GString("Collection"));
    GfmSetInfo(record, "FileType", GfmFileTypeText(fFileType));
    if (fBroken) GfmSetInfo(record, "Broken", GString("true"));
}

bool GfmFileCollection::ReadInfo(const GfmInfoRecord& record) {
    ReadExtraValues(record);
    GString text;
    // A missing "FileType" leaves the type as it was, whereas a missing "PathName" makes the whole
    // record fail.
    if (GfmGetInfo(record, "FileType", text)) fFileType = GfmFileTypeFromText(text);
    if (!GfmGetInfo(record, "PathName", text)) return false;
    fPath = GPathName(text);
    fBroken = GfmGetInfo(record, "Broken", text) && text == GString("true");
    return true;
}

void GfmFileCollection::ListFolder(GTable<GPathName>& paths) const {
    paths.RemoveAll();
    if (!GFileSystem::FolderExistsNoThrow(fPath) || !GfmMayRead(fPath)) return;
    for (GFileSystemIterator it(fPath, GFileSystemIterator::kFiles | GFileSystemIterator::kFolders |
                                           GFileSystemIterator::kShortcuts,
                                0);
         it != GFileSystemIterator::End(); it.Advance())
        paths.Append(*it.Current());
}

// The file name comes from the type's description, and `name` serves for it only when there is no
// description. With the description "Profile" and the extension "abc" the file becomes
// Profile.abc, or a unique variant of it, while `name` is stored among the file's properties.
void GfmFileCollection::CreateFile(const GString& name, GPathName& outPath) {
    GfmFileBaseFactoryClient* client = GfmFileBaseFactory::Instance().FindClient(fFileType);
    if (!client) return;
    GfmAcquiredHolder holder = client->CreateNew(fFileType);
    GfmAcquiredFile* file = holder.get();
    if (!file) return;
    GString leaf;
    GFileType::GetDescription(*fFileType, leaf);
    if (leaf.IsEmpty()) leaf = name;
    leaf = GfmFileNameFrom(leaf);
    if (!fFileType->GetExtension().IsEmpty()) {
        leaf.Append(GString("."));
        leaf.Append(fFileType->GetExtension());
    }
    GPathName path(fPath);
    path.AppendText(leaf);
    MakeUniqueName(path, 0);
    if (GfmFile* stored = file->GetFile())
        if (GfmFileProperties* properties = stored->GetProperties()) properties->SetName(name);
    // The properties and the target have to be set before Save. The path is read back from the
    // file afterwards and handed out only when saving succeeded.
    file->SetTarget(path);
    if (file->Save()) outPath = file->GetTarget();
}

void GfmFileCollection::CreateSubCollection(const GString& name, GPathName& outPath) {
    GPathName path(fPath);
    path.AppendText(GfmFileNameFrom(name));
    MakeUniqueName(path, 0);
    GFileSystem::CreateFolder(path);
    outPath = path;
}

void GfmFileCollection::DeletePath(const GPathName& path) {
    // A path where nothing exists is passed over without an error.
    if (GFileSystem::FileExistsNoThrow(path) || GFileSystem::FolderExistsNoThrow(path))
        GFileSystem::MoveToTrash(path);
}

void GfmFileCollection::CopyFile(const GPathName& from, const GPathName& to, bool overwrite) {
    GFileSystem::CopyFile(from, to, overwrite, true);
}

void GfmFileCollection::CopyInto(const GPathName& source, GPathName& outPath) {
    GPathName target(fPath);
    target.AppendText(source.GetLeafName());
    // A folder of the same name counts as taken as well. Copying /a/x.pdf into /b aims at /b/x.pdf
    // and moves to a new name if either a file or a folder stands there.
    if (GFileSystem::FileExistsNoThrow(target) || GFileSystem::FolderExistsNoThrow(target)) {
        GPathName placeholder;
        GFileSystem::MakeUniqueFileName(target, placeholder, nullptr, false);
        target = placeholder;
    }
    GFileSystem::CopyFile(source, target, true, true);
    outPath = target;
}

void GfmFileCollection::GetInfoFilePath(GPathName& out) const {
    out = fPath;
    out.AppendText(GString(".infofile"));
}
