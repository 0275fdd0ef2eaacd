// The visitor base's descriptions in every language, and the language in
// force after them.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "GOVisitorTestSupport.h"
#include "GString.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"

using govtest::GOVTestAction;

namespace {

std::string GOVBLText(const GString& s) { return s.ToStdString(GUTF8Encoding::Instance()); }

// The string tables of one test, with "enUS", "deDE" and "frFR" names.
class GOVisitorBaseLanguageTest : public ::testing::Test {
protected:
    void SetUp() override {
        GStringTable::Terminate();
        GStringTable::DisableStringFiles();
        static const GStringTableItem en[] = {{410330, "Unknown action"}};
        static const GStringTableItem de[] = {{410330, "Unbekannte Aktion"}};
        static const GStringTableItem fr[] = {{410330, "Action inconnue"}};
        GStringTable::AddStrings(GBuffer("enUS"), "WinAnsiEncoding", en, 1);
        GStringTable::AddStrings(GBuffer("deDE"), "WinAnsiEncoding", de, 1);
        GStringTable::AddStrings(GBuffer("frFR"), "WinAnsiEncoding", fr, 1);
        ASSERT_TRUE(GStringTable::SetLanguage(GString("frFR")));
    }
    void TearDown() override { GStringTable::Terminate(); }

    static std::string Current() {
        GString language;
        GStringTable::GetCurrentLanguage(language);
        return GOVBLText(language);
    }
};

// Its description throws in one language.
class GOVBLThrowingAction : public GOVTestAction {
public:
    void GetDescription(GString& out) const override {
        GString language;
        GStringTable::GetCurrentLanguage(language);
        if (language == GString("deDE")) throw std::runtime_error("no description");
        GOVTestAction::GetDescription(out);
    }
};

}  // namespace

TEST_F(GOVisitorBaseLanguageTest, DescriptionsComeInEveryLanguageAndTheLanguageIsRestored) {
    GOVTestAction action;
    GString name;
    action.GetName(name);
    EXPECT_EQ(GOVBLText(name), "Action inconnue");
    GOVisitorCertify::Descriptions descriptions;
    action.GetLocalizedDescriptions(descriptions);
    std::vector<std::string> seen;
    for (int32_t i = 0; i < descriptions.Count(); ++i)
        seen.push_back(GOVBLText(descriptions[i].first) + "=" + GOVBLText(descriptions[i].second));
    std::vector<std::string> expected;
    const GTable<GString>& languages = GStringTable::GetAvailableLanguages();
    for (int32_t i = 0; i < languages.Count(); ++i) {
        GString text;
        GStringTable::GetLanguageString(languages[i], 410330, text);
        expected.push_back(GOVBLText(languages[i]) + "=" + GOVBLText(text));
    }
    EXPECT_EQ(seen, expected);
    EXPECT_NE(std::find(seen.begin(), seen.end(), "deDE=Unbekannte Aktion"), seen.end());
    EXPECT_EQ(Current(), "frFR");
}

TEST_F(GOVisitorBaseLanguageTest, TheLanguageIsRestoredWhenADescriptionThrows) {
    GOVBLThrowingAction action;
    GOVisitorCertify::Descriptions descriptions;
    EXPECT_THROW(action.GetLocalizedDescriptions(descriptions), std::runtime_error);
    EXPECT_EQ(Current(), "frFR");
}
