#pragma once
// The "._" companion of a file, which carries its Macintosh metadata (the
// Finder information with type and creator codes, and the resource fork) on
// a volume that has no place for them: the AppleDouble format, all numbers
// big-endian.
#include <cstdint>
#include <memory>
#include <vector>

#include "FileSpec.h"

namespace KvelSys {

class AppleDoubleFile {
public:
    enum { EntryResourceFork = 2, EntryFinderInfo = 9 };

    struct Entry {
        uint32_t id;
        std::shared_ptr<std::vector<uint8_t>> data;
        uint32_t length;
    };

    // Reads the companion when there is one; an entry the companion does
    // not hold whole is skipped, and a resource-fork entry is always there.
    explicit AppleDoubleFile(const FileSpec& file);

    void SetFinderInfo(uint32_t type, uint32_t creator);
    // Rewrites the companion; gives up silently when it cannot be opened.
    void Write();

    const std::vector<Entry>& GetEntries() const { return fEntries; }
    const FileSpec& GetCompanion() const { return fCompanion; }

private:
    void Read();

    FileSpec fFile;
    FileSpec fCompanion;
    std::vector<Entry> fEntries;
};

}  // namespace KvelSys
