#pragma once
// The platform half of folder listing: a small state machine over the
// system's folder stream. While it is inside a sub-folder or a followed
// shortcut it hands the work to one nested child of its own kind.
//
// Entries are read from the system one at a time, so listing a folder of
// any size costs one entry of memory per open level. A folder that cannot
// be read (missing, not a folder, no permission) simply lists nothing.
//
// Symbolic links that are not shortcuts are looked through, as the rest of
// the engine does: one to a folder is listed as a folder. A folder or a
// shortcut that leads back to one of the levels being listed is reported
// but not entered again, and nesting stops at kMaxDepth levels, so that
// links can make neither an endless listing nor an endless nesting.
#include <cstdint>
#include <memory>
#include <string>

#include "GNonCopyable.h"
#include "GPathName.h"
#include "platform/PlatformFiles.h"

class PWin32FileSystemIteratorImp : public GNonCopyable {
public:
    // Bits of the report mask and the descend mask.
    // Report: files that are not shortcuts (descend: unused).
    static constexpr uint32_t kFiles = 1;
    // Report: folders. Descend: into sub-folders.
    static constexpr uint32_t kFolders = 2;
    // Report: shortcuts. Descend: to the targets of shortcuts.
    static constexpr uint32_t kShortcuts = 4;
    // Report and descend also for hidden entries (names beginning with ".").
    static constexpr uint32_t kHidden = 8;
    static constexpr uint32_t kAll = 0xFFFFFFFFu;

    // States.
    static constexpr int32_t kStateNotStarted = 1;
    static constexpr int32_t kStateSearching = 2;
    static constexpr int32_t kStateInFolder = 3;
    static constexpr int32_t kStateInShortcut = 4;
    static constexpr int32_t kStateEnded = 5;

    // Folders nested deeper than this below the listed folder are reported
    // but not entered.
    static constexpr int32_t kMaxDepth = 1024;

    virtual ~PWin32FileSystemIteratorImp();

    int32_t GetState() const { return fState; }

protected:
    // An ended iterator.
    PWin32FileSystemIteratorImp();
    // Lists the contents of `folder`; the search starts at the first Next.
    PWin32FileSystemIteratorImp(const GPathName& folder, uint32_t reportMask, uint32_t descendMask);

    // Moves to the next reported entry and writes its full path into `out`;
    // false (and `out` empty) once there are no more.
    bool Next(GPathName& out);
    // Gives up the search: the state becomes ended and everything open is closed.
    void Stop();

private:
    // Where a level came from, to recognise a link that leads back to it.
    struct Identity {
        bool known = false;
        uint64_t device = 0;
        uint64_t inode = 0;
    };

    // A child: the contents of a sub-folder, or with itemOnly the item
    // itself that a shortcut leads to.
    PWin32FileSystemIteratorImp(const GPathName& folder, uint32_t reportMask, uint32_t descendMask, bool itemOnly,
                                const PWin32FileSystemIteratorImp* parent, const Identity& identity);

    // Opens the folder (or looks at the item); false when it cannot be had.
    bool Start();
    // The next entry into fEntry; false at the end.
    bool ReadEntry();
    // Handles the entry just read; true when it is reported.
    bool OnEntry(GPathName& out);
    bool OnFolderEntry(const GPathName& path, bool hidden);
    bool OnFileEntry(const GPathName& path, bool shortcut, bool hidden);
    // What the system says about the current entry (through a link with follow).
    bool EntryInfo(bool follow, ovplatform::FileInfo& info) const;
    // Whether `identity` is this level's or one of its parents'.
    bool IsOnChain(const Identity& identity) const;
    void CloseSearch();
    void EndChild();

    int32_t fState;
    GPathName fFolder;
    // The entry the system handed out last (the find data).
    ovplatform::FolderEntry fEntry;
    ovplatform::FolderHandle fSearch;
    uint32_t fReportMask;
    uint32_t fDescendMask;
    bool fItemOnly;
    // The item of an itemOnly level has been handed out.
    bool fItemDone;
    std::unique_ptr<PWin32FileSystemIteratorImp> fChild;
    const PWin32FileSystemIteratorImp* fParent;
    Identity fIdentity;
    int32_t fDepth;
};
