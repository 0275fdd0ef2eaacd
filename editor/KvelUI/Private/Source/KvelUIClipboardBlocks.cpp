#include "KvelUIClipboardBlocks.h"

#include <cstring>

namespace KvelUI {

namespace {

constexpr size_t kFileListHeader = 20;

uint32_t Read32(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
           static_cast<uint32_t>(at[3]) << 24;
}

void Write32(std::vector<uint8_t>& block, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) block[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

std::vector<uint8_t> FileListHeader(bool wide) {
    std::vector<uint8_t> block(kFileListHeader, 0);
    Write32(block, 0, kFileListHeader);
    Write32(block, 16, wide ? 1 : 0);
    return block;
}

}  // namespace

std::vector<uint8_t> MakeUnicodeTextBlock(const KvelSys::Core::uni16string& text) {
    std::vector<uint8_t> block((text.size() + 1) * 2, 0);
    if (!text.empty()) std::memcpy(block.data(), text.data(), text.size() * 2);
    return block;
}

KvelSys::Core::uni16string ReadUnicodeTextBlock(const uint8_t* block, size_t size) {
    KvelSys::Core::uni16string text;
    if (!block) return text;
    for (size_t at = 0; at + 1 < size; at += 2) {
        char16_t unit;
        std::memcpy(&unit, block + at, 2);
        if (unit == 0) break;
        text.push_back(unit);
    }
    return text;
}

std::vector<uint8_t> MakeFileListBlock(const std::vector<std::string>& names) {
    std::vector<uint8_t> block = FileListHeader(false);
    for (const std::string& name : names) {
        block.insert(block.end(), name.begin(), name.end());
        block.push_back(0);
    }
    block.push_back(0);
    return block;
}

std::vector<uint8_t> MakeFileListBlock(const std::vector<KvelSys::Core::uni16string>& names) {
    std::vector<uint8_t> block = FileListHeader(true);
    for (const KvelSys::Core::uni16string& name : names) {
        const size_t at = block.size();
        block.resize(at + (name.size() + 1) * 2, 0);
        if (!name.empty()) std::memcpy(block.data() + at, name.data(), name.size() * 2);
    }
    block.resize(block.size() + 2, 0);
    return block;
}

FileListNames ReadFileListBlock(const uint8_t* block, size_t size) {
    FileListNames names;
    if (!block || size < kFileListHeader) return names;
    names.wide = Read32(block + 16) != 0;
    size_t at = Read32(block);
    if (at > size) return names;
    if (names.wide) {
        while (at + 1 < size) {
            KvelSys::Core::uni16string name;
            for (; at + 1 < size; at += 2) {
                char16_t unit;
                std::memcpy(&unit, block + at, 2);
                if (unit == 0) break;
                name.push_back(unit);
            }
            at += 2;
            if (name.empty()) break;
            names.wideNames.push_back(name);
        }
    } else {
        while (at < size) {
            const uint8_t* start = block + at;
            const void* zero = std::memchr(start, 0, size - at);
            const size_t length = zero ? static_cast<size_t>(static_cast<const uint8_t*>(zero) - start) : size - at;
            if (length == 0) break;
            names.narrow.emplace_back(reinterpret_cast<const char*>(start), length);
            at += length + 1;
        }
    }
    return names;
}

}  // namespace KvelUI
