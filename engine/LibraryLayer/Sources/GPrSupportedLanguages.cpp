/*
 * Builds three parallel lists from a list of language codes: the code and two display names, each
 * converted to the encoding its list is meant for. Fill empties all three and then adds one
 * element to each per code, so the same index means the same language throughout.
 */
#include "GPrSupportedLanguages.h"

#include "GASCIIEncoding.h"
#include "GLanguageInfoCache.h"
#include "GPlatformEncoding.h"
#include "GStringTable.h"
#include "GUnicodeEncoding.h"

GPrSupportedLanguages::GPrSupportedLanguages() = default;

GPrSupportedLanguages::~GPrSupportedLanguages() = default;

void GPrSupportedLanguages::Fill(const GTable<GString>& codes) {
    fCodes.RemoveAll();
    fNativeNames.RemoveAll();
    fUnicodeNames.RemoveAll();
    GLanguageInfoCache* cache = GLanguageInfoCache::Instance();
    for (int32_t i = 0; i < codes.Count(); ++i) {
        const GString& code = codes[i];
        GString name;
        GString secondName;
        if (cache) {
            name = cache->GetRomanName(code);
            secondName = cache->GetJapaneseName(code);
        }
        // The general texts step in only when both names are missing, which includes having no
        // language cache at all. If just one is missing, it stays empty and the other is kept.
        if (name.IsEmpty() && secondName.IsEmpty()) {
            name = GStringTable::GetString(GLanguageInfoCache::kRomanNameID);
            secondName = GStringTable::GetString(GLanguageInfoCache::kJapaneseNameID);
        }
        fCodes.Append(code.Converted(GASCIIEncoding::Instance()));
        fNativeNames.Append(name.Converted(GPlatformEncoding::Default()));
        fUnicodeNames.Append(secondName.Converted(GUnicodeEncoding::Instance()));
    }
}
