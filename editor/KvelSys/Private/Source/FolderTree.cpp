/*
 * Walks a folder tree depth first, handing files and links to VisitFile and bracketing each real
 * subfolder with EnterFolder and LeaveFolder. Walk and WalkFolder both start WalkAt at depth 0,
 * which then recurses.
 */
#include "FolderTree.h"

#include <string>

#include "FileEnumeration.h"
#include "platform/PlatformFiles.h"

namespace KvelSys {

namespace {

// A folder's path ends in "/", through which the system would follow a link.
bool IsLink(const FileSpec& item) {
    std::string path = item.GetFullPathUtf8();
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    ovplatform::FileInfo info;
    // A nonzero result also counts as a link, so such an item is visited rather than descended
    // into.
    return ovplatform::GetFileInfo(path, false, info) != 0 || info.isSymlink;
}

}  // namespace

FolderTree::FolderTree() : fWalkIntoPackages(1), fEnumerationOptions(0) {}

FolderTree::~FolderTree() = default;

void FolderTree::SetRoot(const FileSpec& root) { fRoot = root; }

bool FolderTree::Walk() { return WalkFolder(fRoot); }

bool FolderTree::WalkFolder(const FileSpec& folder) { return WalkAt(folder, 0); }

bool FolderTree::EnterFolder(FileSpec&) { return true; }

void FolderTree::LeaveFolder(FileSpec&) {}

bool FolderTree::WalkAt(const FileSpec& folder, int depth) {
    FileEnumeration items(folder);
    items.SetIncludeInvisible((fEnumerationOptions & 1) != 0);
    bool more = items.First();
    if (!more) return false;
    for (; more; more = items.Next()) {
        FileSpec item = items.GetCurrent();
        if (!item.IsFolder() || IsLink(item)) {
            VisitFile(item);
            continue;
        }
        // LeaveFolder follows even when EnterFolder refuses or the depth limit stops the descent.
        // The nested result is dropped, so an empty subfolder does not end the walk.
        if (EnterFolder(item) && depth < kMaximumDepth) WalkAt(item, depth + 1);
        LeaveFolder(item);
    }
    return true;
}

}  // namespace KvelSys
