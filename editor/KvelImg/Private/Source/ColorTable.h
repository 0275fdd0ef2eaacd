#pragma once
// The shared, immutable palette of an indexed picture.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "PictureSource.h"

namespace KvelImg {

class ColorTable {
public:
    // Copies the (entries × components × bits + 7) / 8 bytes at `data`.
    ColorTable(const uint8_t* data, int32_t entries, int32_t components, int32_t bits);
    ColorTable(const ColorTable&) = delete;
    ColorTable& operator=(const ColorTable&) = delete;

    int32_t GetEntries() const { return fEntries; }
    int32_t GetComponents() const { return fComponents; }
    int32_t GetBits() const { return fBits; }
    const std::vector<uint8_t>& GetExpanded() const { return fExpanded; }

    bool IsEqual(const ColorTable& other) const;
    bool operator==(const ColorTable& other) const { return IsEqual(other); }
    bool operator!=(const ColorTable& other) const { return !IsEqual(other); }

    // For each pixel, reads its index (and skips `extra` samples after it)
    // and writes the entry's components, leaving `extra` bytes after them
    // for the caller. An index at or past the last entry gives the last
    // entry, so damaged pictures never read outside the palette.
    void Expand(uint8_t* destination, const uint8_t* indices, int32_t indexBits, size_t pixels, int32_t extra) const;

private:
    int32_t fEntries;
    int32_t fComponents;
    int32_t fBits;
    int32_t fSize;
    std::vector<uint8_t> fData;
    std::vector<uint8_t> fExpanded;
};

}  // namespace KvelImg
