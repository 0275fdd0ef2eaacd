/*
 * Walks a folder lazily: paths read from the open folder are kept in fPaths, and fIndex moves over
 * them in both directions. Next uses stored paths first and reads further entries when they run
 * out, while Previous works from the stored ones. Pattern and visibility are tested during the
 * walk and not while reading, so a new filter needs no rescan. A new folder sets fRescanNeeded,
 * which makes the next First or Next scan again.
 */
#include "FileEnumeration.h"

#include "Uni16Conversions.h"
#include "platform/PlatformFiles.h"

namespace KvelSys {

FileEnumerationBase::FileEnumerationBase() : fRescanNeeded(true), fIncludeInvisible(false) {}

FileEnumerationBase::~FileEnumerationBase() = default;

void FileEnumerationBase::SetIncludeInvisible(bool include) {
    fIncludeInvisible = include;
    FilterChanged(fPattern);
}

bool FileEnumerationBase::Restart() {
    fRescanNeeded = true;
    return First();
}

bool FileEnumerationBase::FilterChanged(const uni16string&) { return true; }

void FileEnumerationBase::SetFilter(const uni16string& pattern) {
    fPattern = pattern;
    FilterChanged(fPattern);
}

FileEnumeration::FileEnumeration() : fIndex(-1), fSearch(nullptr) {}

FileEnumeration::FileEnumeration(const FileSpec& folder) : FileEnumeration() { fFolder = folder; }

FileEnumeration::~FileEnumeration() { CloseSearch(); }

void FileEnumeration::CloseSearch() {
    if (fSearch) ovplatform::CloseFolder(fSearch);
    fSearch = nullptr;
}

bool FileEnumeration::SetFolder(const FileSpec& folder) {
    fFolder = folder;
    fRescanNeeded = true;
    return fFolder.IsFolder() && fFolder.Exists();
}

bool FileEnumeration::ReadEntry() {
    while (fSearch) {
        ovplatform::FolderEntry entry;
        bool found = false;
        if (ovplatform::ReadFolder(fSearch, entry, found) != 0 || !found) {
            // Closing clears fSearch, so later calls answer false at once, after the last entry as
            // after a read error.
            CloseSearch();
            return false;
        }
        // A name that is no UTF-8 cannot be named by a specification.
        uni16string name;
        if (!Core::Utf8ToUni16String(entry.name, name) || name.empty()) continue;
        fPaths.push_back(fPrefix + name);
        return true;
    }
    return false;
}

bool FileEnumeration::Scan() {
    fIndex = -1;
    if (!fFolder.IsFolder() || !fFolder.Exists()) return false;
    fPrefix = fFolder.GetFullPath();
    if (fPrefix.empty() || fPrefix.back() != u'/') fPrefix += u'/';
    fPaths.clear();
    CloseSearch();
    // Reading one entry shows whether the folder holds anything; it stays in fPaths, so the walk
    // still starts with it.
    const bool found = ovplatform::OpenFolder(fFolder.GetFullPathUtf8(), true, fSearch) == 0 && ReadEntry();
    fRescanNeeded = false;
    return found;
}

bool FileEnumeration::Accepts(FileSpec& item) const {
    uni16string name;
    if (item.IsFolder()) {
        item.GetFolderName(name);
    } else {
        item.GetName(name);
    }
    if (!fPattern.empty() && !Core::MatchWildcards(fPattern, name, 0)) return false;
    return fIncludeInvisible || (!name.empty() && name[0] != u'.');
}

bool FileEnumeration::Passes(const uni16string& path) const {
    // With nothing to filter, no FileSpec has to be built for the path.
    if (fPattern.empty() && fIncludeInvisible) return true;
    FileSpec item(path);
    return item.IsSet() && Accepts(item);
}

bool FileEnumeration::First() {
    if (fRescanNeeded && !Scan()) return false;
    fIndex = -1;
    return Next();
}

bool FileEnumeration::Next() {
    if (fRescanNeeded) return First();
    for (;;) {
        if (fIndex + 1 >= static_cast<int32_t>(fPaths.size()) && !ReadEntry()) {
            // Parks the index just past the last path, so that Previous can step back in: with 3
            // paths it becomes 3 and Previous starts at 2.
            fIndex = static_cast<int32_t>(fPaths.size());
            return false;
        }
        ++fIndex;
        if (Passes(fPaths[fIndex])) return true;
    }
}

bool FileEnumeration::Previous() {
    // fIndex changes only on a hit, so a failed step back keeps the current item.
    for (int32_t index = fIndex - 1; index >= 0; --index) {
        if (index < static_cast<int32_t>(fPaths.size()) && Passes(fPaths[index])) {
            fIndex = index;
            return true;
        }
    }
    return false;
}

const FileSpec& FileEnumeration::GetCurrent() {
    if (fIndex < 0 || fIndex >= static_cast<int32_t>(fPaths.size())) {
        fCurrent.Clear();
    } else {
        fCurrent.SetPath(fPaths[fIndex]);
    }
    return fCurrent;
}

}  // namespace KvelSys
