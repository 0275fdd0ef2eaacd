#pragma once
// Lists the entries of a folder, optionally descending into sub-folders and
// following shortcuts to what they lead to. A folder is reported before its
// contents, a shortcut before its target; entries come in the order the file
// system hands them out. The usual loop:
//
//     for (GFileSystemIterator it(folder, reportMask, descendMask);
//          it != GFileSystemIterator::End(); it.Advance()) {
//         use(*it.Current());
//     }
//
// The masks take the bits kFiles, kFolders, kShortcuts and kHidden (kAll for
// everything); see PWin32FileSystemIteratorImp. A folder that cannot be
// read lists nothing; errors of resolving a shortcut pass through.
#include <cstdint>

#include "GPathName.h"
#include "PWin32FileSystemIteratorImp.h"

class GFileSystemIterator : public PWin32FileSystemIteratorImp {
public:
    // An ended iterator.
    GFileSystemIterator();
    // A folder that is a shortcut is replaced by its target. The iterator
    // is on the first reported entry at once.
    GFileSystemIterator(const GPathName& folder, uint32_t reportMask, uint32_t descendMask);
    ~GFileSystemIterator() override;

    // The reported entry's full path; null once ended.
    GPathName* Current() { return fHasCurrent ? &fCurrent : nullptr; }
    const GPathName* Current() const { return fHasCurrent ? &fCurrent : nullptr; }
    // Moves to the next reported entry; at the end Current becomes null.
    void Advance();

    // Two ended iterators are equal; a running one equals another running
    // one on the same path in the same state.
    bool operator==(const GFileSystemIterator& other) const;
    bool operator!=(const GFileSystemIterator& other) const { return !(*this == other); }

    // The ended iterator to compare with.
    static const GFileSystemIterator& End();

private:
    GPathName fCurrent;
    bool fHasCurrent;
};
