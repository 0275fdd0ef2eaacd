/*
 * Looks texts up in the one localisation table "KvelDoc" and assigns each result to the caller's
 * string, replacing what it held before.
 */
#include "DocumentTexts.h"

#include "Localization.h"

namespace KvelDoc {

namespace {
const char kTable[] = "KvelDoc";
}

void LocalizeDoc(KvelSys::Core::uni16string& out, uint32_t code1, uint32_t code2, const std::string& text) {
    out = KvelSys::Localization::GetLocalizedStringForCodes(code1, code2, text, kTable);
}

void LocalizeDocKey(KvelSys::Core::uni16string& out, const std::string& key) {
    out = KvelSys::Localization::GetLocalizedString(key, kTable, std::string());
}

}  // namespace KvelDoc
