#pragma once
// A depth-first walk over a folder tree with three steps a subclass fills
// in: what to do with a file, whether to enter a folder, and what to do on
// leaving it. Symbolic links to folders are visited as files, never entered,
// and the walk goes no deeper than kMaximumDepth folders, so a tree that
// leads back into itself still ends.
#include <cstdint>

#include "FileSpec.h"

namespace KvelSys {

class FolderTree {
public:
    static constexpr int kMaximumDepth = 32;

    FolderTree();
    virtual ~FolderTree();

    void SetRoot(const FileSpec& root);
    // Walks from the root; false when the root yields no item.
    bool Walk();
    // Walks one folder; false when it yields no item (empty or unreadable).
    bool WalkFolder(const FileSpec& folder);

    virtual void VisitFile(FileSpec& item) = 0;
    virtual bool EnterFolder(FileSpec& item);
    virtual void LeaveFolder(FileSpec& item);

protected:
    // 1: packages are walked like folders; any other value: a package is
    // visited as a file. No folder counts as a package on this platform.
    int32_t fWalkIntoPackages;
    // Handed to the folder enumeration: 1 includes invisible items.
    int32_t fEnumerationOptions;
    FileSpec fRoot;

private:
    bool WalkAt(const FileSpec& folder, int depth);
};

}  // namespace KvelSys
