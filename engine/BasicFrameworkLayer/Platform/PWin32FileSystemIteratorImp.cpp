#include "PWin32FileSystemIteratorImp.h"

#include "GFileSystem.h"
#include "GUTF8Encoding.h"
#include "PWin32FileImp.h"

namespace {

bool IsHiddenName(const std::string& name) { return !name.empty() && name[0] == '.'; }

// The extension "lnk", exact case, after a dot that is not the first character.
bool IteratorHasShortcutName(const std::string& name) {
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".lnk") == 0;
}

std::string LeafText(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

PWin32FileSystemIteratorImp::PWin32FileSystemIteratorImp()
    : fState(kStateEnded),
      fSearch(nullptr),
      fReportMask(0),
      fDescendMask(0),
      fItemOnly(false),
      fItemDone(false),
      fParent(nullptr),
      fDepth(0) {}

PWin32FileSystemIteratorImp::PWin32FileSystemIteratorImp(const GPathName& folder, uint32_t reportMask,
                                                         uint32_t descendMask)
    : PWin32FileSystemIteratorImp(folder, reportMask, descendMask, false, nullptr, Identity()) {}

PWin32FileSystemIteratorImp::PWin32FileSystemIteratorImp(const GPathName& folder, uint32_t reportMask,
                                                         uint32_t descendMask, bool itemOnly,
                                                         const PWin32FileSystemIteratorImp* parent,
                                                         const Identity& identity)
    : fState(kStateNotStarted),
      fFolder(folder),
      fSearch(nullptr),
      fReportMask(reportMask),
      fDescendMask(descendMask),
      fItemOnly(itemOnly),
      fItemDone(false),
      fParent(parent),
      fIdentity(identity),
      fDepth(parent ? parent->fDepth + 1 : 0) {}

PWin32FileSystemIteratorImp::~PWin32FileSystemIteratorImp() { Stop(); }

void PWin32FileSystemIteratorImp::Stop() {
    EndChild();
    CloseSearch();
    fState = kStateEnded;
}

void PWin32FileSystemIteratorImp::CloseSearch() {
    if (fSearch) {
        ovplatform::CloseFolder(fSearch);
        fSearch = nullptr;
    }
}

void PWin32FileSystemIteratorImp::EndChild() { fChild.reset(); }

bool PWin32FileSystemIteratorImp::Next(GPathName& out) {
    for (;;) {
        switch (fState) {
            case kStateNotStarted:
                if (!Start()) {
                    Stop();
                    out = GPathName();
                    return false;
                }
                fState = kStateSearching;
                break;
            case kStateSearching:
                if (!ReadEntry()) {
                    Stop();
                    out = GPathName();
                    return false;
                }
                if (OnEntry(out)) return true;
                break;
            case kStateInFolder:
            case kStateInShortcut:
                if (fChild && fChild->Next(out)) return true;
                out = GPathName();
                EndChild();
                fState = kStateSearching;
                break;
            default:
                out = GPathName();
                return false;
        }
    }
}

bool PWin32FileSystemIteratorImp::Start() {
    const std::string text = PWin32FileImp::PlatformText(fFolder);
    if (fItemOnly) {
        // The item itself, as the system sees it (a link as a link).
        ovplatform::FileInfo info;
        if (ovplatform::GetFileInfo(text, false, info) != 0) return false;
        fEntry.name = LeafText(text);
        fEntry.kind = info.isDirectory ? ovplatform::EntryKind::Folder
                      : info.isSymlink ? ovplatform::EntryKind::Link
                                       : ovplatform::EntryKind::File;
        fItemDone = false;
        return true;
    }
    if (ovplatform::OpenFolder(text, true, fSearch) != 0) {
        fSearch = nullptr;
        return false;
    }
    // The folder actually opened is the one that links must not lead back to.
    ovplatform::FileInfo info;
    if (ovplatform::GetFolderInfo(fSearch, info) == 0) {
        fIdentity.known = true;
        fIdentity.device = info.device;
        fIdentity.inode = info.inode;
    }
    return true;
}

bool PWin32FileSystemIteratorImp::ReadEntry() {
    if (fItemOnly) {
        if (fItemDone) return false;
        fItemDone = true;
        return true;
    }
    bool found = false;
    // A read error ends the listing like the end of the folder.
    return fSearch && ovplatform::ReadFolder(fSearch, fEntry, found) == 0 && found;
}

bool PWin32FileSystemIteratorImp::EntryInfo(bool follow, ovplatform::FileInfo& info) const {
    if (fItemOnly) return ovplatform::GetFileInfo(PWin32FileImp::PlatformText(fFolder), follow, info) == 0;
    return fSearch && ovplatform::GetEntryInfo(fSearch, fEntry.name, follow, info) == 0;
}

bool PWin32FileSystemIteratorImp::IsOnChain(const Identity& identity) const {
    for (const PWin32FileSystemIteratorImp* level = this; level; level = level->fParent) {
        if (level->fIdentity.known && level->fIdentity.device == identity.device &&
            level->fIdentity.inode == identity.inode) {
            return true;
        }
    }
    return false;
}

bool PWin32FileSystemIteratorImp::OnEntry(GPathName& out) {
    GPathName path = fFolder;
    if (!fItemOnly) path.AppendText(GString(fEntry.name, GUTF8Encoding::Instance()));
    out = path;
    const bool hidden = IsHiddenName(fEntry.name);
    switch (fEntry.kind) {
        case ovplatform::EntryKind::Folder:
            return OnFolderEntry(path, hidden);
        case ovplatform::EntryKind::Link: {
            if (IteratorHasShortcutName(fEntry.name)) return OnFileEntry(path, true, hidden);
            // Any other link stands for what it leads to.
            ovplatform::FileInfo target;
            if (EntryInfo(true, target) && target.isDirectory) return OnFolderEntry(path, hidden);
            return OnFileEntry(path, false, hidden);
        }
        case ovplatform::EntryKind::File:
        default:
            return OnFileEntry(path, false, hidden);
    }
}

bool PWin32FileSystemIteratorImp::OnFolderEntry(const GPathName& path, bool hidden) {
    if ((fDescendMask & kFolders) && (!hidden || (fDescendMask & kHidden)) && fDepth < kMaxDepth) {
        ovplatform::FileInfo info;
        if (EntryInfo(true, info) && info.isDirectory) {
            Identity identity;
            identity.known = true;
            identity.device = info.device;
            identity.inode = info.inode;
            if (!IsOnChain(identity)) {
                fChild.reset(new PWin32FileSystemIteratorImp(path, fReportMask, fDescendMask, false, this, identity));
                fState = kStateInFolder;
            }
        }
    }
    return (fReportMask & kFolders) && (!hidden || (fReportMask & kHidden));
}

bool PWin32FileSystemIteratorImp::OnFileEntry(const GPathName& path, bool shortcut, bool hidden) {
    if (shortcut && (fDescendMask & kShortcuts) && (!hidden || (fDescendMask & kHidden)) && fDepth < kMaxDepth) {
        // A shortcut is known by the link itself, so that a ring of
        // shortcuts is followed round once at most.
        ovplatform::FileInfo info;
        if (EntryInfo(false, info)) {
            Identity identity;
            identity.known = true;
            identity.device = info.device;
            identity.inode = info.inode;
            if (!IsOnChain(identity)) {
                GPathName target;
                GFileSystem::ResolveShortcut(path, target);
                fChild.reset(new PWin32FileSystemIteratorImp(target, fReportMask, fDescendMask, true, this, identity));
                fState = kStateInShortcut;
            }
        }
    }
    const uint32_t kind = shortcut ? kShortcuts : kFiles;
    return (fReportMask & kind) && (!hidden || (fReportMask & kHidden));
}
