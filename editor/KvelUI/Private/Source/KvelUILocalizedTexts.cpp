/*
 * Builds the keys of localised texts and the names of resource files and passes them to the
 * localisation library. The shorter overloads and the image functions only add a default or a
 * suffix and end in the same LocalizeKey or FindResourceFile, so a change there reaches them too.
 */
#include "KvelUILocalizedTexts.h"

#include "Localization.h"

namespace KvelUI {

namespace {

// Highest byte first: 0x6D656E75 appends "menu". A zero byte is appended like the others, so a
// code adds exactly four characters.
void AppendCode(std::string& text, uint32_t code) {
    for (int shift = 24; shift >= 0; shift -= 8) text += static_cast<char>((code >> shift) & 0xFF);
}

}  // namespace

// The scan ends at the first null text, not at id 0, so a real entry may have id 0. Of repeated
// ids the first wins.
const char* StringTableText(const KvelUIStringTableEntry* table, int32_t id) {
    for (; table && table->text; ++table) {
        if (table->id == id) return table->text;
    }
    return nullptr;
}

// The context comes first in the text although it is the second argument: kind "menu", context
// "stdm" and key "FILE" give "stdm/menu/FILE".
std::string MakeLocalizationKey(uint32_t kind, uint32_t context, const char* key) {
    std::string text;
    AppendCode(text, context);
    text += '/';
    AppendCode(text, kind);
    text += '/';
    text += key ? key : "";
    return text;
}

KvelSys::Core::uni16string LocalizeKey(uint32_t kind, uint32_t context, const char* key, const char* collection,
                                       const char* language) {
    return KvelSys::Localization::GetLocalizedString(MakeLocalizationKey(kind, context, key),
                                                     collection ? collection : "", language ? language : "");
}

// With four arguments the last is the language; with five the collection comes before it.
KvelSys::Core::uni16string LocalizeKey(uint32_t kind, uint32_t context, const char* key, const char* language) {
    return LocalizeKey(kind, context, key, nullptr, language);
}

KvelSys::Core::uni16string LocalizeKeyId(uint32_t kind, uint32_t context, int32_t id,
                                         const KvelUIStringTableEntry* stringTable, const char* collection) {
    const char* word = StringTableText(stringTable, id);
    return LocalizeKey(kind, context, word ? word : "UNTITLED", collection, nullptr);
}

KvelSys::Core::uni16string LocalizeKeyId(uint32_t kind, uint32_t context, int32_t id,
                                         const KvelUIStringTableEntry* stringTable) {
    return LocalizeKeyId(kind, context, id, stringTable, nullptr);
}

std::string ResourceName(const std::string& name, const char* group) {
    // "OK.png" becomes "Main_OK.png" for the group "Main".
    if (group && *group) return std::string(group) + "_" + name;
    return "App_" + name;
}

KvelSys::FileSpec GetResourceFile(const std::string& name) {
    return KvelSys::Localization::GetLocalizedFile(name, "");
}

bool FindResourceFile(const std::string& name, const char* group, KvelSys::FileSpec& file) {
    KvelSys::FileSpec found = GetResourceFile(ResourceName(name, group));
    if (!found.IsSet() || !found.Exists()) {
        // Cleared on failure, so the caller's earlier value is not taken for a result.
        file = KvelSys::FileSpec();
        return false;
    }
    file = found;
    return true;
}

bool ResourceFileExists(const std::string& name, const char* group) {
    KvelSys::FileSpec file;
    return FindResourceFile(name, group, file);
}

bool FindImageFile(const std::string& name, const char* group, KvelSys::FileSpec& file) {
    return FindResourceFile(name + ".png", group, file);
}

bool ImageFileExists(const std::string& name, const char* group) { return ResourceFileExists(name + ".png", group); }

}  // namespace KvelUI
