/*
 * Keeps equal-sized colour entries back to back in one block, allocated at full capacity so that
 * appending never moves earlier entries. Reset sets the entry size and must come before Append.
 */
#include "GOColorPalette.h"

#include <cstring>

GOColorPalette::GOColorPalette() : fEntrySize(0), fCount(0), fBlock(nullptr) {}

GOColorPalette::~GOColorPalette() { delete[] fBlock; }

GOColorPalette::GOColorPalette(const GOColorPalette& other) : GOColorPalette() { *this = other; }

GOColorPalette& GOColorPalette::operator=(const GOColorPalette& other) {
    // Without this test Reset would free the block about to be copied.
    if (this == &other) return *this;
    Reset(other.fEntrySize);
    fCount = other.fCount;
    if (fBlock && other.fBlock) std::memcpy(fBlock, other.fBlock, static_cast<size_t>(fEntrySize) * kMaxEntries);
    return *this;
}

void GOColorPalette::Reset(int32_t entrySize) {
    delete[] fBlock;
    fBlock = nullptr;
    fEntrySize = entrySize > 0 ? entrySize : 0;
    fCount = 0;
    // The trailing parentheses zero the block, so unused slots can be copied too.
    if (fEntrySize > 0) fBlock = new uint8_t[static_cast<size_t>(fEntrySize) * kMaxEntries]();
}

int32_t GOColorPalette::Find(const uint8_t* entry) const {
    for (int32_t i = 0; i < fCount; ++i) {
        if (std::memcmp(fBlock + static_cast<size_t>(i) * fEntrySize, entry, static_cast<size_t>(fEntrySize)) == 0)
            return i;
    }
    return -1;
}

int32_t GOColorPalette::Append(const uint8_t* entry) {
    // Nothing is stored without a block or when full. Duplicates are not looked for; Find does
    // that.
    if (!fBlock || fCount >= kMaxEntries) return -1;
    std::memcpy(fBlock + static_cast<size_t>(fCount) * fEntrySize, entry, static_cast<size_t>(fEntrySize));
    return fCount++;
}

const uint8_t* GOColorPalette::GetEntry(int32_t index) const {
    return fBlock + static_cast<size_t>(index) * fEntrySize;
}

uint8_t GOColorPalette::GetByte(int32_t index, int32_t component) const {
    // With 3-byte entries, index 2 and component 1 give byte 7. Neither is range-checked.
    return fBlock[static_cast<size_t>(index) * fEntrySize + component];
}
