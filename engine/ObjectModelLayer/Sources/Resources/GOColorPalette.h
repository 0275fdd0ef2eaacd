#pragma once
// A palette of up to 256 entries of raw bytes, built while an image is
// reduced to indexed colour. Entries compare and copy as bytes.
#include <cstdint>

class GOColorPalette {
public:
    static constexpr int32_t kMaxEntries = 256;

    // Entry size 0 and no room until Reset.
    GOColorPalette();
    ~GOColorPalette();
    GOColorPalette(const GOColorPalette& other);
    GOColorPalette& operator=(const GOColorPalette& other);

    // Entries of `entrySize` bytes, none in use.
    void Reset(int32_t entrySize);
    // The index of the first entry equal to `entry`, -1 when none.
    int32_t Find(const uint8_t* entry) const;
    // Copies `entry` behind the last entry and answers its index; a full
    // palette (or one without room) takes nothing and answers -1.
    int32_t Append(const uint8_t* entry);
    const uint8_t* GetEntry(int32_t index) const;
    uint8_t GetByte(int32_t index, int32_t component) const;
    int32_t GetCount() const { return fCount; }
    int32_t GetEntrySize() const { return fEntrySize; }

private:
    int32_t fEntrySize;
    int32_t fCount;
    uint8_t* fBlock;
};
