#pragma once
// The document model's user-visible texts: keys of the localisation table
// "KvelDoc". Placeholders ("__NAME__") are left for the caller to replace.
#include <cstdint>
#include <string>

#include "Uni16String.h"

namespace KvelDoc {

// The text of the key "code2/code1/text", each code spelt as its four
// characters; the key itself when no table has it.
void LocalizeDoc(KvelSys::Core::uni16string& out, uint32_t code1, uint32_t code2, const std::string& text);
// The text of a plain key for the current language.
void LocalizeDocKey(KvelSys::Core::uni16string& out, const std::string& key);

}  // namespace KvelDoc
