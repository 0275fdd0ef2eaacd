#pragma once
// The bytes of the system clipboard's text and file-list blocks, made and
// read without the system, so that what other programs leave there is
// read within the block's size whatever it holds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Uni16String.h"

namespace KvelUI {

// A Unicode text block: the units and a zero unit.
std::vector<uint8_t> MakeUnicodeTextBlock(const KvelSys::Core::uni16string& text);
// The text up to the first zero unit (or the end of the block when there
// is none); an odd last byte is dropped.
KvelSys::Core::uni16string ReadUnicodeTextBlock(const uint8_t* block, size_t size);

// A file-list block: a 20-byte header (offset of the names 20, no point,
// the wide flag), the names each with its zero, and one more zero.
std::vector<uint8_t> MakeFileListBlock(const std::vector<std::string>& narrowNames);
std::vector<uint8_t> MakeFileListBlock(const std::vector<KvelSys::Core::uni16string>& wideNames);

struct FileListNames {
    bool wide = false;
    // One of the two, by the wide flag.
    std::vector<std::string> narrow;
    std::vector<KvelSys::Core::uni16string> wideNames;
};
// The names from the header's offset on up to an empty name or the end of
// the block; a last name without its zero ends at the block's end. A
// block shorter than its header or with the names' offset past its end
// gives no names.
FileListNames ReadFileListBlock(const uint8_t* block, size_t size);

}  // namespace KvelUI
