#pragma once
// Localised UI texts and resource files. A UI text's key is the context
// code, "/", the kind code, "/" and the key word (each code as its four
// characters); a resource of a group is the file group + "_" + name, or
// "App_" + name without a group.
#include <cstdint>
#include <string>

#include "FileSpec.h"
#include "Uni16String.h"

namespace KvelUI {

// One entry of a string table; a table ends with {0, nullptr}.
struct KvelUIStringTableEntry {
    int32_t id;
    const char* text;
};

// The text of id in the table; null when the table (or its pointer) has
// none.
const char* StringTableText(const KvelUIStringTableEntry* table, int32_t id);

// The key of a UI text.
std::string MakeLocalizationKey(uint32_t kind, uint32_t context, const char* key);

// The text of the key (itself when no table holds it). A null collection
// or language counts as empty: the default table, the preferred languages.
KvelSys::Core::uni16string LocalizeKey(uint32_t kind, uint32_t context, const char* key, const char* collection,
                                       const char* language);
KvelSys::Core::uni16string LocalizeKey(uint32_t kind, uint32_t context, const char* key, const char* language);
// The key word is the text of id in the table, "UNTITLED" when it has none.
KvelSys::Core::uni16string LocalizeKeyId(uint32_t kind, uint32_t context, int32_t id,
                                         const KvelUIStringTableEntry* stringTable, const char* collection);
KvelSys::Core::uni16string LocalizeKeyId(uint32_t kind, uint32_t context, int32_t id,
                                         const KvelUIStringTableEntry* stringTable);

// The file name of a resource of a group (null or empty: none).
std::string ResourceName(const std::string& name, const char* group);
// The preferred languages' copy of the resource file; unset when none.
KvelSys::FileSpec GetResourceFile(const std::string& name);
bool FindResourceFile(const std::string& name, const char* group, KvelSys::FileSpec& file);
bool ResourceFileExists(const std::string& name, const char* group);
// The same for name + ".png".
bool FindImageFile(const std::string& name, const char* group, KvelSys::FileSpec& file);
bool ImageFileExists(const std::string& name, const char* group);

}  // namespace KvelUI
