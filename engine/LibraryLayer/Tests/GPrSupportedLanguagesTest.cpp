/*
 * Fills a GPrSupportedLanguages from lists of language codes and compares its three parallel lists
 * byte by byte. The codes are looked up in the global GLanguageInfoCache, which the fixture
 * replaces with one for French and German; a code not found there takes its names from the global
 * string tables. Both globals outlive a test, so they are set before each one and reset after it.
 */
#include "GPrSupportedLanguages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GDict.h"
#include "GLanguageInfoCache.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"

namespace {

GString U(const char* utf8) { return GString(utf8, GUTF8Encoding::Instance()); }

std::string Bytes(const GBuffer& b) { return std::string(reinterpret_cast<const char*>(b.Data()), b.Length()); }

std::vector<std::string> All(const GTable<GBuffer>& list) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < list.Count(); ++i) out.push_back(Bytes(list[i]));
    return out;
}

GTable<GString> Codes(std::initializer_list<const char*> codes) {
    GTable<GString> out;
    for (const char* code : codes) out.Append(U(code));
    return out;
}

// UTF-16, low byte first: the engine's Unicode encoding.
std::string UTF16(const std::u16string& units) {
    // U+30D5 becomes the bytes D5 30, whatever the byte order of the machine.
    std::string out;
    for (char16_t u : units) {
        out.push_back(static_cast<char>(u & 0xFF));
        out.push_back(static_cast<char>(u >> 8));
    }
    return out;
}

// Fresh string tables (the built-in English texts) and a language table of
// two string files.
class GPrSupportedLanguagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        GStringTable::Terminate();
        GLanguageInfoCache* cache = new GLanguageInfoCache();
        // The literal is split after \xA7 because a hex escape takes in every hex digit that
        // follows, and the a of "ais" is one.
        Add(*cache, "/lng/PV4010_frFR.lng", "frFR", "Fran\xC3\xA7" "ais", "\xE3\x83\x95\xE3\x83\xA9\xE3\x83\xB3\xE3\x82\xB9\xE8\xAA\x9E");
        Add(*cache, "/lng/PV4010_deDE.lng", "deDE", "Deutsch", "\xE3\x83\x89\xE3\x82\xA4\xE3\x83\x84\xE8\xAA\x9E");
        GLanguageInfoCache::SetInstance(cache);
    }
    void TearDown() override {
        GLanguageInfoCache::SetInstance(nullptr);
        GStringTable::Terminate();
    }
    static void Add(GLanguageInfoCache& cache, const char* path, const char* id, const char* roman,
                    const char* japanese) {
        GDict<GString, GString> dict;
        dict.Set(U("PathName"), U(path));
        dict.Set(U("LanguageID"), U(id));
        // Native names come from the Roman-script entry and Unicode names from the Japanese-script
        // one, as the expected lists show.
        dict.Set(U("LanguageNameRomanScript"), U(roman));
        dict.Set(U("LanguageNameJapaneseScript"), U(japanese));
        cache.AddFromDictionary(dict);
    }

    GPrSupportedLanguages languages;
};

TEST_F(GPrSupportedLanguagesTest, EachListInItsOwnEncoding) {
    languages.Fill(Codes({"frFR", "deDE"}));
    EXPECT_EQ(All(languages.GetCodes()), (std::vector<std::string>{"frFR", "deDE"}));
    // The two UTF-8 bytes C3 A7 of the table come out as the single byte E7 here, while the
    // Unicode names are in UTF-16.
    EXPECT_EQ(All(languages.GetNativeNames()), (std::vector<std::string>{"Fran\xE7" "ais", "Deutsch"}));
    EXPECT_EQ(All(languages.GetUnicodeNames()),
              (std::vector<std::string>{UTF16(u"\u30D5\u30E9\u30F3\u30B9\u8A9E"), UTF16(u"\u30C9\u30A4\u30C4\u8A9E")}));
}

TEST_F(GPrSupportedLanguagesTest, ASecondFillReplacesTheFirst) {
    languages.Fill(Codes({"frFR", "deDE"}));
    languages.Fill(Codes({"deDE"}));
    EXPECT_EQ(All(languages.GetCodes()), (std::vector<std::string>{"deDE"}));
    EXPECT_EQ(All(languages.GetNativeNames()), (std::vector<std::string>{"Deutsch"}));
    EXPECT_EQ(All(languages.GetUnicodeNames()), (std::vector<std::string>{UTF16(u"\u30C9\u30A4\u30C4\u8A9E")}));
}

// Texts 921032 and 921033 in the current language (built-in: English).
TEST_F(GPrSupportedLanguagesTest, AnUnknownLanguageGetsTheEngineTextsForTheNames) {
    // The unknown code comes first, so a fallback that skipped its place would shift the French
    // names from index 1 to 0.
    languages.Fill(Codes({"xxXX", "frFR"}));
    EXPECT_EQ(All(languages.GetCodes()), (std::vector<std::string>{"xxXX", "frFR"}));
    EXPECT_EQ(All(languages.GetNativeNames()), (std::vector<std::string>{"English", "Fran\xE7" "ais"}));
    EXPECT_EQ(Bytes(languages.GetUnicodeNames()[0]), UTF16(u"\u82F1\u8A9E"));
    // Without a language table every language is unknown.
    GLanguageInfoCache::SetInstance(nullptr);
    // The cache is consulted on each Fill: frFR, French a moment ago, now falls back to English.
    languages.Fill(Codes({"frFR"}));
    EXPECT_EQ(All(languages.GetNativeNames()), (std::vector<std::string>{"English"}));
    EXPECT_EQ(All(languages.GetUnicodeNames()), (std::vector<std::string>{UTF16(u"\u82F1\u8A9E")}));
}

TEST_F(GPrSupportedLanguagesTest, AnEmptyListEmptiesAllThree) {
    EXPECT_TRUE(languages.GetCodes().IsEmpty());
    languages.Fill(Codes({"frFR"}));
    // The fill with frFR comes first so that the lists have something to lose.
    languages.Fill(GTable<GString>());
    EXPECT_TRUE(languages.GetCodes().IsEmpty());
    EXPECT_TRUE(languages.GetNativeNames().IsEmpty());
    EXPECT_TRUE(languages.GetUnicodeNames().IsEmpty());
}

}  // namespace
