// What a version-1 profile builds, as run-table dumps written from the
// settings by hand: one chain, fixes and checks in the order of the
// settings.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "GmInterpreterTestSupport.h"
#include "GmVersion1Settings.h"

namespace {

using gmitest::Lines;
using gmitest::Settings;
using gmitest::kAnd;
using gmitest::kNot;
using gmitest::kOr;
using gmitest::kSelectAll;
namespace build = GmProfileBuild;

// Every key a version-1 profile is read for.
std::vector<int32_t> GmV1TestKeys() {
    // The font names from 200000 on are not in this list; the tests that want them add them by
    // hand. The list holds 95 keys, and a new version-1 setting has to be added here to be covered
    // by the all-at-one test and the random test.
    std::vector<int32_t> keys;
    for (int32_t key = 11000; key <= 11015; ++key) keys.push_back(key);
    for (int32_t key = 12000; key <= 12014; ++key) keys.push_back(key);
    keys.push_back(13000);
    for (int32_t key = 13100; key <= 13112; ++key) keys.push_back(key);
    for (int32_t key = 13500; key <= 13506; ++key) keys.push_back(key);
    for (int32_t key = 14004; key <= 14015; ++key) keys.push_back(key);
    for (int32_t key = 14500; key <= 14503; ++key) keys.push_back(key);
    for (int32_t key = 15000; key <= 15013; ++key) keys.push_back(key);
    keys.push_back(16000);
    keys.push_back(16001);
    keys.push_back(17000);
    keys.push_back(17001);
    // 17002 and 17003 are left out, so the run starts again at 17004.
    for (int32_t key = 17004; key <= 17011; ++key) keys.push_back(key);
    keys.push_back(18000);
    return keys;
}

// The line built when 14503 is absent. It would turn up in nearly all dumps here, which is why
// most tests go through DumpWithoutSpotFix.
const char* const kGmV1SpotFix = "GOVChangeSpotColor 1042 (0) level=1 signoff=0";

// Fixture for profiles of version 1. The expected dumps are divided by four "Select all" lines:
// document and page settings follow the first, fonts the second, text, colour, rendering and
// images the third, and OPI, path length and annotations the fourth.
class GmVersion1BuilderTest : public gmitest::InterpreterTest {
protected:
    // The 1 and 0 are the version handed to Profile; the 1 is what leads to the version-1 chain.
    std::string Dump(const Settings& settings) { return Build(&Profile(settings, 1, 0)); }
    // The dump with the spot-colour conversion switched off, so that only
    // what the settings ask for is left between the four "Select all".
    std::string DumpWithoutSpotFix(Settings settings) {
        // On the fix scale 1 is the value that builds nothing. The insertion keeps a value that is
        // already there, so a test that sets 14503 itself still gets its own, and the by-value
        // parameter leaves the caller's settings as they were.
        settings.emplace(14503, "1");
        return Dump(settings);
    }
};

// 1 means off on the four value scales, so a profile full of ones leaves the bare frame of the
// chain. The two font names are real, to show that 13000 at 1 holds the substitution back even
// with a complete pair.
TEST_F(GmVersion1BuilderTest, EverySettingAtOneGivesFourOperators) {
    Settings settings;
    for (int32_t key : GmV1TestKeys()) settings[key] = "1";
    settings[200000] = "Arial";
    settings[200001] = "Helvetica";
    int32_t result = -1;
    // The flag lives outside the fixture, so it is set to false first to make a change by the
    // builder visible.
    build::SetFullyRecognised(false);
    EXPECT_EQ(Build(&Profile(settings, 1, 0), result), Lines({kSelectAll, kSelectAll, kSelectAll, kSelectAll}));
    EXPECT_EQ(result, 0);
    // The version-1 builder leaves the flag as it found it.
    EXPECT_FALSE(build::IsFullyRecognised());
    // Puts the flag back for the tests that run later. The checks above are EXPECT and not ASSERT,
    // so this line is reached even when one of them fails.
    build::SetFullyRecognised(true);
}

TEST_F(GmVersion1BuilderTest, AnEmptyProfileConvertsEverySpotColourSilently) {
    // Absent reads as "fix silently" for 14503, the opposite of the settings that stay off when
    // absent. The fix stands between the third and the fourth "Select all", at level 1.
    EXPECT_EQ(Dump({}), Lines({kSelectAll, kSelectAll, kSelectAll, kGmV1SpotFix, kSelectAll}));
    GOVTable table;
    // Calls the version-1 builder directly, without going through Build; the five visitors are the
    // four "Select all" and the spot-colour fix.
    build::BuildVersion1(table, Profile({}, 1, 0));
    EXPECT_EQ(table.Count(), 5);
}

// One key of each scale with every kind of stored value.
TEST_F(GmVersion1BuilderTest, TheFourValueScales) {
    // The null pointer stands for an absent key and "" for a key stored with an empty text, two
    // cases a scale could treat differently. The expected lists below go by position, so a value
    // added here needs an entry in all four of them.
    const char* const values[] = {nullptr, "", "0", "1", "2", "3", "4", "5", "6", "-1"};
    // Report level: 2 and 3 check at that level, the rest is off. Check or fix: 2 and 3 check, 4
    // fixes at level 2, 5 fixes at level 1. Fix: 1 is off, 2 fixes at level 2, and the rest,
    // absent and -1 included, fixes at level 1. Strict fix: 2 fixes at level 2, 3 to 6 at level 1,
    // and absent, empty, 0, 1 and -1 are off.
    const struct {
        int32_t key;
        const char* name;
        std::vector<std::string> expected;  // by the values above; "" builds nothing
    } scales[] = {
        {11002, "report level",
         {"", "", "", "", "GOVCheckModernCompression 1166 (0) level=2 signoff=0",
          "GOVCheckModernCompression 1166 (0) level=3 signoff=0", "", "", "", ""}},
        {12000, "check or fix",
         {"", "", "", "", "GOVCheckEmptyPages 1191 (0, 1) level=2 signoff=0",
          "GOVCheckEmptyPages 1191 (0, 1) level=3 signoff=0", "GOVRemoveEmptyPages 1043 (0, 1) level=2 signoff=0",
          "GOVRemoveEmptyPages 1043 (0, 1) level=1 signoff=0", "", ""}},
        {14503, "fix",
         {"GOVChangeSpotColor 1042 (0) level=1 signoff=0", "GOVChangeSpotColor 1042 (0) level=1 signoff=0",
          "GOVChangeSpotColor 1042 (0) level=1 signoff=0", "", "GOVChangeSpotColor 1042 (0) level=2 signoff=0",
          "GOVChangeSpotColor 1042 (0) level=1 signoff=0", "GOVChangeSpotColor 1042 (0) level=1 signoff=0",
          "GOVChangeSpotColor 1042 (0) level=1 signoff=0", "GOVChangeSpotColor 1042 (0) level=1 signoff=0",
          "GOVChangeSpotColor 1042 (0) level=1 signoff=0"}},
        {13505, "strict fix",
         {"", "", "", "", "GOVChangeOverprint 1016 (2, 999, 2) level=2 signoff=0",
          "GOVChangeOverprint 1016 (2, 999, 2) level=1 signoff=0",
          "GOVChangeOverprint 1016 (2, 999, 2) level=1 signoff=0",
          "GOVChangeOverprint 1016 (2, 999, 2) level=1 signoff=0",
          "GOVChangeOverprint 1016 (2, 999, 2) level=1 signoff=0", ""}},
    };
    for (const auto& scale : scales) {
        for (size_t i = 0; i < sizeof(values) / sizeof(values[0]); ++i) {
            // Switches the spot-colour fix off, so that a value that builds nothing leaves just
            // the four "Select all".
            Settings settings{{14503, "1"}};
            // When the scale's key is 14503 itself, the assignment replaces the "1" set above, and
            // the absent case has to erase it, or it would test the value 1 instead.
            if (values[i]) settings[scale.key] = values[i];
            else settings.erase(scale.key);
            // Dump and not DumpWithoutSpotFix: the latter would insert 14503 again after the erase
            // and hide the absent case.
            const std::string dump = Dump(settings);
            const std::string& expected = scale.expected[i];
            // Nothing built can be compared as a whole dump. A built line is only searched for,
            // because its number differs between the scales and 13505 surrounds it with selections
            // and a second fix for the stroke.
            if (expected.empty()) {
                EXPECT_EQ(dump, Lines({kSelectAll, kSelectAll, kSelectAll, kSelectAll}))
                    << scale.name << " " << (values[i] ? values[i] : "absent");
            } else {
                EXPECT_NE(dump.find(expected), std::string::npos)
                    << scale.name << " " << (values[i] ? values[i] : "absent") << "\n" << dump;
            }
        }
    }
}

TEST_F(GmVersion1BuilderTest, DocumentAndPageSettingsInTheirOrder) {
    // The order of the lines is fixed by the builder and is not quite that of the keys: what 12010
    // builds comes after the lines of 12011 to 12014. In the permission settings the first of a
    // pair gives the level and the second the wanted state: 11010 at 3 with 11011 at 0 gives 1156
    // (4, 0) at level 3, and a stored 2, as in 11015, also gives 0.
    EXPECT_EQ(DumpWithoutSpotFix({{11000, "3"}, {11001, "2"}, {11002, "2"}, {11003, "2"}, {11004, "2"},
                                  {11005, "3"}, {11006, "2"}, {11007, "2"}, {11008, "2"}, {11009, "1"},
                                  {11010, "3"}, {11011, "0"}, {11012, "2"}, {11013, "1"}, {11014, "2"},
                                  {11015, "2"}, {12000, "4"}, {12001, "2"}, {12002, "2"}, {12003, "7"},
                                  {12004, "3"}, {12005, "2"}, {12006, "612 792"}, {12007, "2"},
                                  {12008, "595.5 842"}, {12009, "3"}, {12011, "2"}, {12012, "500 700"},
                                  {12013, "2"}, {12014, "9 9"}, {12010, "5"}}),
              Lines({kSelectAll, "GOVCheckPDFVersion 1120 (2, 2) level=3 signoff=0",
                     "GOVCheckModernCompression 1166 (0) level=2 signoff=0",
                     "GOVCheckDocDataFormat 1167 (2) level=2 signoff=0",
                     "GOVCheckDocumentFlags 1162 (2, 1) level=3 signoff=0",
                     "GOVCheckDocumentFlags 1161 (1, 1) level=2 signoff=0",
                     "GOVCheckInfoString 1160 (5, 3, 0, \"Acrobat PDFWriter\", 0) level=2 signoff=0",
                     "GOVCheckDocPermissions 1155 (1, 1) level=2 signoff=0",
                     "GOVCheckDocPermissions 1156 (4, 0) level=3 signoff=0",
                     "GOVCheckDocPermissions 1157 (5, 1) level=2 signoff=0",
                     "GOVCheckDocPermissions 1158 (6, 0) level=2 signoff=0",
                     // The fix before the page-count check: nothing is moved.
                     "GOVRemoveEmptyPages 1043 (0, 1) level=2 signoff=0",
                     "GOVCheckNumPages 1163 (3, 7) level=2 signoff=0",
                     "GOVCheckPagesSameSize 1164 (1) level=3 signoff=0",
                     "GOVCheckPageBox 1192 (1, 0, 0, 612, 792, 1, 5) level=2 signoff=0",
                     "GOVChangePageBox 1044 (1, 0, 0, 595.5, 842, 3, 0, 0.1, 1, 0) level=2 signoff=0",
                     "GOVCheckPageBox 1198 (4, 0, 0, 500, 700, 1, 5) level=2 signoff=0",
                     "GOVCheckDiffPageBoxes 1204 (5, 4, 9, 9) level=2 signoff=0",
                     gmitest::Selected("GOVSelectType 1225 ([15, 30])"), "GOVDefaultRemove 1021 () level=1 signoff=0",
                     kSelectAll, kSelectAll, kSelectAll}));
}

TEST_F(GmVersion1BuilderTest, SettingsReadOnlyInTheirRange) {
    // 12002 is translated and not passed on: 1 gives 1 and 7 gives 6 here, and 2 gives 3 in the
    // test above. 12003 is the page count and goes through unchanged.
    const struct {
        Settings settings;
        std::string expected;  // the line between the first two "Select all"
    } rows[] = {
        // A version outside 1 to 3: no check against some default.
        {{{11000, "3"}, {11001, "4"}}, ""},
        {{{11003, "3"}, {11004, "3"}}, ""},
        {{{12001, "2"}, {12002, "7"}, {12003, "4"}}, "GOVCheckNumPages 1163 (6, 4) level=2 signoff=0"},
        {{{12001, "3"}, {12002, "1"}, {12003, "4"}}, "GOVCheckNumPages 1163 (1, 4) level=3 signoff=0"},
        {{{12010, "3"}}, "GOVCheckPS 1189 () level=3 signoff=0"},
    };
    for (const auto& row : rows) {
        const std::string middle = row.expected.empty() ? "" : "2 " + row.expected + "\n";
        const std::string dump = DumpWithoutSpotFix(row.settings);
        // Compares from the second line on, for the length of the expected text. With nothing
        // expected this compares two empty texts and passes, so the line count below decides those
        // rows.
        EXPECT_EQ(dump.substr(dump.find('\n') + 1, middle.size()), middle) << dump;
        // Four "Select all" plus the expected line, if there is one; a further visitor anywhere in
        // the chain fails here.
        EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), 4 + (row.expected.empty() ? 0 : 1)) << dump;
    }
}

// The media-box change is built when its fix setting is absent, silently,
// but never to a size of nothing: an absent or empty size reads as 0 0.
TEST_F(GmVersion1BuilderTest, TheMediaBoxChangeAndItsSize) {
    const std::string sameSize = "GOVCheckPagesSameSize 1164 (1) level=2 signoff=0";
    // 12009 is 6 in all rows but reaches the visitor only when 12007 is stored: with 12007 absent
    // the argument after the size is 0. A tab separates the two numbers as well as a space does.
    // One zero side is enough to drop the change, so "612", read as 612 0, builds nothing, just
    // like "0 792".
    const struct {
        const char* change;  // 12007; null: absent
        const char* size;    // 12008; null: absent
        std::string fix;
    } rows[] = {
        {nullptr, "612 792", "GOVChangePageBox 1044 (1, 0, 0, 612, 792, 0, 0, 0.1, 1, 0) level=1 signoff=0"},
        {"1", "612 792", ""},
        {"2", "612 792", "GOVChangePageBox 1044 (1, 0, 0, 612, 792, 6, 0, 0.1, 1, 0) level=2 signoff=0"},
        {"3", "612\t792", "GOVChangePageBox 1044 (1, 0, 0, 612, 792, 6, 0, 0.1, 1, 0) level=1 signoff=0"},
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
        {"2", "", ""},
        {"2", "612", ""},
        {"2", "0 792", ""},
        {"2", "x y", ""},
    };
    for (const auto& row : rows) {
        Settings settings{{12004, "2"}, {12009, "6"}};
        // A null leaves the key out altogether, which for 12007 means the silent fix and not
        // "off".
        if (row.change) settings[12007] = row.change;
        if (row.size) settings[12008] = row.size;
        std::vector<std::string> lines{kSelectAll, sameSize};
        if (!row.fix.empty()) lines.push_back(row.fix);
        // The remaining three sections are empty, so their "Select all" lines follow directly.
        for (int32_t i = 0; i < 3; ++i) lines.push_back(kSelectAll);
        std::string expected;
        for (size_t i = 0; i < lines.size(); ++i) expected += std::to_string(i + 1) + " " + lines[i] + "\n";
        EXPECT_EQ(DumpWithoutSpotFix(settings), expected)
            << (row.change ? row.change : "absent") << " / " << (row.size ? row.size : "absent");
    }
}

TEST_F(GmVersion1BuilderTest, FontSettingsInTheirOrder) {
    // These are put together in postfix order below: a Not applies to the selection right before
    // it, and an And joins the two latest.
    const std::string text = gmitest::Selected("GOVSelectType 4234 ([24])");
    const std::string standard = gmitest::Selected("GOVSelectFontStandard14 1236 ()");
    const std::string emulated = gmitest::Selected("GOVSelectFontCanBeEmulated 1237 ()");
    const std::string embedded = gmitest::Selected("GOVSelectFontEmbedded 1234 (1)");
    // Names are read in pairs, font and replacement, from 200000 on. 200003 is absent, so "Times"
    // gets an empty replacement; 200006 is absent, so reading stops there and 200008 is not
    // reached. The dump lists the pairs by font name, which puts "Courier" from 200004 before
    // "Times" from 200002. In the embedding fix four selections need three Ands: text that is not
    // standard, not to be emulated and not yet embedded.
    EXPECT_EQ(
        DumpWithoutSpotFix({{13000, "2"}, {200000, "Arial"}, {200001, "Helvetica"}, {200002, "Times"},
                            {200004, "Courier"}, {200005, "Mono"}, {200008, "Unreached"}, {13100, "1"},
                            {13101, "3"}, {13102, "4"}, {13103, "2"}, {13104, "2"}, {13105, "2"}, {13106, "2"},
                            {13108, "3"}, {13110, "1"}, {13111, "2"}, {13112, "3"}}),
        Lines({kSelectAll, kSelectAll,
               "GOVChangeSubstituteFont 1040 (\"Arial\" -> \"Helvetica\", \"Courier\" -> \"Mono\", \"Times\" -> \"\") "
               "level=2 signoff=0",
               text, standard, kNot, kAnd, "GOVCheckFontEmbedded 1182 (1, 1) level=3 signoff=0", text, standard,
               kNot, emulated, kNot, embedded, kNot, kAnd, kAnd, kAnd,
               "GOVChangeEmbedFont 1036 (1, 1, 0) level=2 signoff=0", emulated,
               "GOVCheckFontEmbedded 1183 (0, 0) level=2 signoff=0", embedded,
               "GOVCheckFontComplSubset 1184 (1, 0) level=2 signoff=0", text,
               "GOVCheckFontType 1132 (2, 1, 0) level=2 signoff=0", "GOVCheckFontType 1130 (4, 1, 0) level=3 signoff=0",
               text, "GOVCheckFontArtificial 1187 (2) level=2 signoff=0",
               "GOVCheckFontArtificial 1188 (3) level=3 signoff=0", kSelectAll, kSelectAll}));
}

TEST_F(GmVersion1BuilderTest, FontEmbeddingForAllFontsOrTheFinerSettings) {
    const std::string text = gmitest::Selected("GOVSelectType 4234 ([24])");
    const std::string embedded = gmitest::Selected("GOVSelectFontEmbedded 1234 (1)");
    const std::string emulated = gmitest::Selected("GOVSelectFontCanBeEmulated 1237 ()");
    // 5 skips the finer settings whatever they hold.
    EXPECT_EQ(DumpWithoutSpotFix({{13100, "5"}, {13101, "2"}, {13102, "4"}, {13103, "3"}}),
              Lines({kSelectAll, kSelectAll, text, embedded, kNot, kAnd,
                     "GOVChangeEmbedFont 1034 (0, 1, 0) level=1 signoff=0", kSelectAll, kSelectAll}));
    // A mere check at 13100 also skips the finer settings: 13101 at 2 adds nothing. The check has
    // no selection of its own in front.
    EXPECT_EQ(DumpWithoutSpotFix({{13100, "2"}, {13101, "2"}}),
              Lines({kSelectAll, kSelectAll, "GOVCheckFontEmbedded 1180 (1, 0) level=2 signoff=0", kSelectAll,
                     kSelectAll}));
    // With 13100 at 0 the finer settings count. 13103 at 4 removes the embedding at level 2, and
    // 13104 at 5 embeds anew at level 1. Both are limited to fonts that are embedded now, as there
    // would be nothing to remove or complete otherwise.
    EXPECT_EQ(DumpWithoutSpotFix({{13100, "0"}, {13103, "4"}, {13104, "5"}}),
              Lines({kSelectAll, kSelectAll, emulated, embedded, kAnd, "GOVUnEmbedFont 1037 (1) level=2 signoff=0",
                     embedded, gmitest::Selected("GOVSelectFontSubsetted 1235 ()"), kAnd,
                     "GOVChangeEmbedFont 1039 (2, 1, 0) level=1 signoff=0", kSelectAll, kSelectAll}));
    // The outline check works on the selection left before it.
    EXPECT_EQ(DumpWithoutSpotFix({{13112, "2"}}),
              Lines({kSelectAll, kSelectAll, "GOVCheckFontArtificial 1188 (3) level=2 signoff=0", kSelectAll,
                     kSelectAll}));
    // The substitution needs the first pair's name.
    EXPECT_EQ(DumpWithoutSpotFix({{13000, "2"}, {200002, "Times"}, {200003, "Arial"}}),
              Lines({kSelectAll, kSelectAll, kSelectAll, kSelectAll}));
    // A complete pair is not enough either: 13000 at 1 is off.
    EXPECT_EQ(DumpWithoutSpotFix({{13000, "1"}, {200000, "Times"}, {200001, "Arial"}}),
              Lines({kSelectAll, kSelectAll, kSelectAll, kSelectAll}));
}

TEST_F(GmVersion1BuilderTest, TextSizesAndOverprint) {
    const std::string text = gmitest::Selected("GOVSelectType 4234 ([24])");
    // Wraps the arguments of a colour range into its dump line, as the ranges below differ in
    // nothing else.
    auto range = [](const std::string& arguments) { return gmitest::Selected("GOVSelectColorRange 1229 (" + arguments + ")"); };
    // Black text comes before white, and the fill before the stroke in both. Three ranges, two Ors
    // and an And read as text and (A or (B or C)). The limits are 0.05 and 0.95. 13505 at 3 makes
    // both black changes silent at level 1, while 13506 at 2 reports both white ones at level 2.
    EXPECT_EQ(DumpWithoutSpotFix({{13500, "2"}, {13501, "4.5"}, {13502, "3"}, {13503, "2"}, {13504, "6"},
                                  {13505, "3"}, {13506, "2"}}),
              Lines({kSelectAll, kSelectAll, kSelectAll, "GOVCheckTextPointSize 1121 (4.5, 1, 0) level=2 signoff=0",
                     gmitest::Selected("GOVSelectNumOfColorPlates 1226 (5, 2)"),
                     "GOVCheckTextPointSize 1147 (6, 3, 2) level=3 signoff=0",
                     text, range("0, 1, 0, 1, 0, 1, 0.95, 1, 1, 0"), range("0, 0.05, 0, 0.05, 0, 0.05, 1, 513"),
                     range("0, 0.05, 1, 520"), kOr, kOr, kAnd, "GOVChangeOverprint 1016 (2, 999, 2) level=1 signoff=0",
                     text, range("0, 1, 0, 1, 0, 1, 0.95, 1, 2, 0"), range("0, 0.05, 0, 0.05, 0, 0.05, 2, 513"),
                     range("0, 0.05, 2, 520"), kOr, kOr, kAnd, "GOVChangeOverprint 1016 (999, 2, 2) level=1 signoff=0",
                     text, range("0, 0.05, 0, 0.05, 0, 0.05, 0, 0.05, 1, 0"), range("0.95, 1, 0.95, 1, 0.95, 1, 1, 513"),
                     range("0.95, 1, 1, 520"), kOr, kOr, kAnd, "GOVChangeOverprint 1017 (0, 999, 1) level=2 signoff=0",
                     text, range("0, 0.05, 0, 0.05, 0, 0.05, 0, 0.05, 2, 0"), range("0.95, 1, 0.95, 1, 0.95, 1, 2, 513"),
                     range("0.95, 1, 2, 520"), kOr, kOr, kAnd, "GOVChangeOverprint 1017 (999, 0, 1) level=2 signoff=0",
                     kSelectAll, kSelectAll}));
}

TEST_F(GmVersion1BuilderTest, ColourRenderingAndImageSettingsInTheirOrder) {
    const std::string images = gmitest::Selected("GOVSelectType 1222 ([53])");
    const std::string oneBit = gmitest::Selected("GOVSelectImageType 1227 (1)");
    // 14503 is given as 3, so plain Dump is used and the spot-colour fix shows in its place among
    // the colour settings. The order is not strictly that of the keys: the check at level 3 from
    // 17010 comes before the one from 17007, which needs the image selection. 15008 alone builds
    // two checks, skewed and rotated. The resolution checks narrow the selection to images that
    // are not 1-bit and then to 1-bit ones, so the images are selected again before the skew
    // check.
    EXPECT_EQ(
        Dump({{14503, "3"}, {14004, "2"}, {14007, "3"}, {14013, "2"}, {14014, "5"}, {14015, "7"}, {14500, "3"},
              {14501, "4"}, {14502, "2"}, {17000, "2"}, {17001, "280"}, {17004, "4"}, {17007, "2"}, {17010, "3"},
              {17011, "5"}, {15000, "2"}, {15001, "150"}, {15002, "3"}, {15003, "2400"}, {15004, "2"},
              {15005, "600"}, {15008, "2"}, {15009, "3"}, {15010, "2"}, {15011, "12"}, {15012, "3"}, {15013, "4"},
              {16000, "2"}, {16001, "5000"}, {18000, "5"}}),
        Lines({kSelectAll, kSelectAll, kSelectAll, "GOVCheckColorType 1135 (0, 0, 1, 1) level=2 signoff=0",
               "GOVCheckColorType 1141 (1, 1, 1, 1) level=3 signoff=0",
               "GOVCheckColorType 1144 (1, 4, 1, 1) level=2 signoff=0",
               // The intent fix reports at the error level when silent.
               "GOVChangeRenderingIntent 3190 (\"\") level=3 signoff=0", kGmV1SpotFix,
               "GOVCheckNumSpotColors 1145 (4, 0) level=3 signoff=0", "GOVCheckSpotAmbiguity 1146 (0) level=2 signoff=0",
               // Text and line art: the kinds of every object with a text part
               // and of every object with a path part.
               gmitest::Selected("GOVSelectType 4234 ([24])"), gmitest::Selected("GOVSelectType 4740 ([20])"), kOr,
               "GOVCheckCMYKInkCoverage 1153 (280, 2, 0, 0) level=2 signoff=0",
               "GOVChangeRemoveTR 1023 (1) level=2 signoff=0", "GOVCheckUnderColorRemoval 1178 (1) level=3 signoff=0",
               images, "GOVCheckHalftone 1173 (2) level=2 signoff=0", "GOVChangeRemoveUCR 1033 (2) level=1 signoff=0",
               images, oneBit, kNot, kAnd, "GOVCheckMinEffectiveRes 1150 (150, 1) level=2 signoff=0",
               "GOVCheckMaxEffectiveRes 1151 (2400, 1) level=3 signoff=0", oneBit,
               "GOVCheckMinEffectiveRes 1148 (600, 2) level=2 signoff=0", images,
               "GOVCheckSkewed 1125 () level=2 signoff=0", "GOVCheckRotated 1124 (0, 0) level=2 signoff=0",
               "GOVCheckFlipped 1127 () level=3 signoff=0", "GOVCheckXYScalingDifference 1126 (12) level=2 signoff=0",
               kSelectAll, "GOVCheckOPIType 1190 (2) level=3 signoff=0",
               "GOVCheckPathLength 1123 (5000) level=2 signoff=0",
               gmitest::Selected("GOVSelectAnnotation 2062 (-1)"), "GOVDefaultRemove 1021 () level=1 signoff=0"}));
}

TEST_F(GmVersion1BuilderTest, RenderingIntentOpiAndAnnotationValues) {
    // 14015 is turned into an intent name: 2 gives RelativeColorimetric, 3 gives Perceptual and 7
    // gives an empty name. 14014 chooses what is done with it: 2 and 3 check at that level, 4
    // changes at level 2, and 6 builds nothing at all.
    const struct {
        Settings settings;
        std::vector<std::string> lines;  // after the third "Select all"
    } rows[] = {
        {{{14014, "2"}, {14015, "7"}}, {"GOVCheckRenderingIntent 1154 (5241856, \"\", 6969) level=2 signoff=0"}},
        {{{14014, "3"}, {14015, "3"}},
         {"GOVCheckRenderingIntent 1154 (5241856, \"Perceptual\", 6969) level=3 signoff=0"}},
        {{{14014, "4"}, {14015, "2"}}, {"GOVChangeRenderingIntent 1018 (\"RelativeColorimetric\") level=2 signoff=0"}},
        {{{14014, "6"}, {14015, "2"}}, {}},
        // Anything above 5 switches the image program on and builds nothing.
        {{{17005, "6"}}, {gmitest::Selected("GOVSelectType 1222 ([53])")}},
        {{{17000, "1"}, {17004, "7"}},
         {gmitest::Selected("GOVSelectType 4234 ([24])"), gmitest::Selected("GOVSelectType 4740 ([20])"), kOr}},
    };
    for (const auto& row : rows) {
        // The settings of these rows all build in the third section, so their lines go between the
        // third and the fourth "Select all".
        std::vector<std::string> lines{kSelectAll, kSelectAll, kSelectAll};
        lines.insert(lines.end(), row.lines.begin(), row.lines.end());
        lines.push_back(kSelectAll);
        std::string expected;
        for (size_t i = 0; i < lines.size(); ++i) expected += std::to_string(i + 1) + " " + lines[i] + "\n";
        EXPECT_EQ(DumpWithoutSpotFix(row.settings), expected);
    }
    // The stored number is not the argument: 1 gives 0, 2 gives 1, 3 gives 3 and 4 gives 2.
    // Outside 1 to 4 the check is dropped, although 15012 asks for it at level 2.
    const struct {
        const char* stored;
        const char* line;  // after the last "Select all"; null: nothing
    } opi[] = {{"1", "GOVCheckOPIType 1190 (0) level=2 signoff=0"},
               {"2", "GOVCheckOPIType 1190 (1) level=2 signoff=0"},
               {"3", "GOVCheckOPIType 1190 (3) level=2 signoff=0"},
               {"4", "GOVCheckOPIType 1190 (2) level=2 signoff=0"},
               {"5", nullptr},
               {"0", nullptr}};
    for (const auto& row : opi) {
        const std::string dump = DumpWithoutSpotFix({{15012, "2"}, {15013, row.stored}});
        EXPECT_EQ(dump, row.line ? Lines({kSelectAll, kSelectAll, kSelectAll, kSelectAll, row.line})
                                 : Lines({kSelectAll, kSelectAll, kSelectAll, kSelectAll}))
            << row.stored;
    }
    // 18000 follows the check-or-fix scale: 3 checks at level 3, and 4 below removes at level 2.
    // Both work on the annotation selection put in front, without which they would apply to the
    // "Select all" before it.
    EXPECT_EQ(DumpWithoutSpotFix({{18000, "3"}}),
              Lines({kSelectAll, kSelectAll, kSelectAll, kSelectAll, gmitest::Selected("GOVSelectAnnotation 2062 (-1)"),
                     "GOVCheckAnnotationType 2022 (-1) level=3 signoff=0"}));
    EXPECT_EQ(DumpWithoutSpotFix({{18000, "4"}}),
              Lines({kSelectAll, kSelectAll, kSelectAll, kSelectAll, gmitest::Selected("GOVSelectAnnotation 2062 (-1)"),
                     "GOVDefaultRemove 1021 () level=2 signoff=0"}));
}

// Hostile settings build something or nothing, never fail.
TEST_F(GmVersion1BuilderTest, ArbitraryTextsBuildAChain) {
    // A fixed seed gives the same profiles in each run, so a failing round can be repeated.
    std::mt19937 random(20261218);
    // Besides ordinary values these cover a leading blank, a number one above the largest 32-bit
    // integer, bytes that are not valid UTF-8, and pairs that are huge, not finite, zero or
    // negative where a size is expected.
    const char* const texts[] = {"", "0", "1", "2", "3", "4", "5", "7", "-1", "x", " 3", "2147483648", "\xff\xfe",
                                 "1e308 -1e308", "nan inf", "612 792", "0 0", "-5 3"};
    const std::vector<int32_t> keys = GmV1TestKeys();
    for (int32_t round = 0; round < 30; ++round) {
        Settings settings;
        // 80 draws from 95 keys with repeats: a later draw overwrites an earlier one, and some
        // keys stay absent, which is a case of its own for the fix settings.
        for (int32_t i = 0; i < 80; ++i)
            settings[keys[random() % keys.size()]] = texts[random() % (sizeof(texts) / sizeof(texts[0]))];
        // Adds at most five font names, from 200000 up without a gap, and none when the first draw
        // is 0. An odd number of them leaves the last pair without a replacement.
        for (int32_t k = 0; k < static_cast<int32_t>(random() % 6); ++k)
            settings[200000 + k] = texts[random() % (sizeof(texts) / sizeof(texts[0]))];
        int32_t result = -1;
        // The second version number varies from 0 to 2, where the other tests use 0.
        const std::string dump = Build(&Profile(settings, 1, random() % 3), result);
        EXPECT_EQ(result, 0);
        // The four "Select all" have to be there whatever the settings hold. What else is built
        // depends on the draws, so only this lower limit can be checked.
        EXPECT_GE(std::count(dump.begin(), dump.end(), '\n'), 4);
    }
}

}  // namespace
