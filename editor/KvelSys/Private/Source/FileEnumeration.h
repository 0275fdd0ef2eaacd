#pragma once
// The files and subfolders of one folder, one at a time, filtered by a
// wildcard pattern on their names and by visibility (a name starting with a
// dot is invisible). Entries are read from the folder as the walk needs them.
#include <cstdint>
#include <vector>

#include "FileSpec.h"

namespace ovplatform {
struct FolderStream;
}

namespace KvelSys {

class FileEnumerationBase {
public:
    FileEnumerationBase();
    virtual ~FileEnumerationBase();

    virtual bool First() = 0;
    virtual bool Next() = 0;
    virtual bool Previous() = 0;
    virtual void SetIncludeInvisible(bool include);
    // Rescans and goes to the first item.
    virtual bool Restart();
    // Told of a new filter; answers true.
    virtual bool FilterChanged(const uni16string& pattern);

    void SetFilter(const uni16string& pattern);

protected:
    bool fRescanNeeded;
    uni16string fPattern;
    bool fIncludeInvisible;
};

class FileEnumeration : public FileEnumerationBase {
public:
    FileEnumeration();
    explicit FileEnumeration(const FileSpec& folder);
    ~FileEnumeration() override;
    FileEnumeration(const FileEnumeration&) = delete;
    FileEnumeration& operator=(const FileEnumeration&) = delete;

    bool First() override;
    bool Next() override;
    bool Previous() override;
    // Starts reading the folder: false when it is not an existing folder or
    // holds nothing.
    virtual bool Scan();

    // True when it is an existing folder.
    bool SetFolder(const FileSpec& folder);
    // Unset when there is no current item.
    const FileSpec& GetCurrent();
    // Whether the item's name matches the pattern (when there is one) and,
    // unless invisible items are included, does not start with a dot.
    bool Accepts(FileSpec& item) const;

private:
    bool Passes(const uni16string& path) const;
    bool ReadEntry();
    void CloseSearch();

    FileSpec fFolder;
    FileSpec fCurrent;
    int32_t fIndex;
    std::vector<uni16string> fPaths;
    ovplatform::FolderStream* fSearch;
    uni16string fPrefix;
};

}  // namespace KvelSys
