/*
 * Checks the mapping between blend mode names and the texts shown for them, in both directions,
 * and the list of names on offer. The fixture rebuilds the string table before a test with a
 * single German text, so one row gets a translated text and the other rows show what comes out
 * without one. Two small helpers convert to and from UTF-8, so results can be compared as plain
 * strings.
 */
#include "GOVBlendModeNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GBuffer.h"
#include "GOVMessageTables.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"

namespace {

std::string GOVBMText(const GString& text) { return text.ToStdString(GUTF8Encoding::Instance()); }
GString GOVBMString(const char* text) { return GString(std::string(text), GUTF8Encoding::Instance()); }

// The names' tables are built once per process, in the language current at
// their first use: every test here makes the same language current first, a
// German one that has its own text for one blend mode only.
class GOVBlendModeNamesTest : public ::testing::Test {
protected:
    // The order counts: old strings go, string files are kept out, the messages are registered,
    // and then the German text is added and its language made current, all before a test body can
    // use the names.
    void SetUp() override {
        GStringTable::Terminate();
        GStringTable::DisableStringFiles();
        GOVMessageTables::Register();
        static const GStringTableItem german[] = {{492266, "Farbig abwedeln"}};
        GStringTable::AddStrings(GBuffer("deDE"), "WinAnsiEncoding", german, 1);
        GStringTable::SetLanguage(GString("deDE"));
    }
    void TearDown() override { GStringTable::Terminate(); }
};

TEST_F(GOVBlendModeNamesTest, TextsComeFromTheCurrentLanguageAndMapBack) {
    const struct {
        const char* name;
        const char* text;
    } rows[] = {{"ColorDodge", "Farbig abwedeln"}, {"HardLight", "Hardlight"}, {"Normal", "Normal"},
                {"Compatible", "Compatible"}, {"Luminosity", "Luminosity"}};
    // Asks the string table itself first, so that a failure in the rows below points to the name
    // mapping and not to the set-up.
    EXPECT_EQ(GOVBMText(GStringTable::GetString(492266)), "Farbig abwedeln");
    for (const auto& r : rows) {
        EXPECT_EQ(GOVBMText(GOVBlendModeNames::GetText(GOVBMString(r.name))), r.text) << r.name;
        EXPECT_EQ(GOVBMText(GOVBlendModeNames::GetName(GOVBMString(r.text))), r.name) << r.text;
    }
}

TEST_F(GOVBlendModeNamesTest, UnknownNamesAndTextsFallBack) {
    // The two directions fall back differently: an unknown name is returned as its own text, an
    // unknown text gives Normal.
    EXPECT_EQ(GOVBMText(GOVBlendModeNames::GetText(GOVBMString("ColourDodge"))), "ColourDodge");
    EXPECT_EQ(GOVBMText(GOVBlendModeNames::GetText(GOVBMString(""))), "");
    EXPECT_EQ(GOVBMText(GOVBlendModeNames::GetName(GOVBMString("Colordodge"))), "Normal");
    // ColorDodge is a name but not a text here, since its text is the German one; as a text it is
    // unknown.
    EXPECT_EQ(GOVBMText(GOVBlendModeNames::GetName(GOVBMString("ColorDodge"))), "Normal");
}

TEST_F(GOVBlendModeNamesTest, TheSixteenStandardModesAreOfferedInOrder) {
    const GTable<GString>& offered = GOVBlendModeNames::GetOfferedNames();
    std::vector<std::string> names;
    for (int32_t i = 0; i < offered.Count(); ++i) names.push_back(GOVBMText(offered[i]));
    // Compatible has a text in the first test and yet is not among the offered names.
    EXPECT_EQ(names, (std::vector<std::string>{"Normal", "Multiply", "Screen", "Overlay", "Darken", "Lighten",
                                               "ColorDodge", "ColorBurn", "HardLight", "SoftLight", "Difference",
                                               "Exclusion", "Hue", "Saturation", "Color", "Luminosity"}));
}

}  // namespace
