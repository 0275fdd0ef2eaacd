// The conversion of version-1 profiles to version 2, acting on real profile
// files: made, saved and opened again, converted, saved and opened again.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "GmInterpreterTestSupport.h"
#include "GmVersion1Upgrade.h"

namespace {

using gmitest::Settings;

// Each test goes through files on disk, so an expected setting must survive being saved and read
// back, not just be present in memory after the conversion. Converted does the file work for any
// version; Upgraded adds the checks that hold for every version 1.0 profile and returns the rest
// for comparison.
class GmVersion1UpgradeTest : public gmitest::InterpreterTest {
protected:
    // Gives the settings of a profile as a map, so that a whole profile can be compared at once
    // and an unexpected extra setting fails a test just as a missing one does.
    static Settings Stored(const GmProfile& profile) { return gmitest::StoredSettings(profile); }

    // The version-1 profile converted in its file, saved and opened again.
    GmProfile& Converted(const Settings& settings, int32_t major = 1, int32_t minor = 0) {
        // The number of files held so far makes the name. Each call adds a file at its end, so the
        // next call gets a new name and does not write over a profile that a test still uses.
        const std::string path = File("upgrade" + std::to_string(fFiles.size()) + ".qvp");
        {
            // The block ends the life of this file object before the same path is opened again
            // below, so the conversion starts from what was written and not from this object's
            // state.
            GmProfileFile file(gmtest::PathOf(path), true);
            GmProfile& profile = *file.GetProfile();
            for (const auto& setting : settings) profile.SetSettingText(setting.first, GString(setting.second.c_str()));
            profile.SetVersion(major, minor);
            EXPECT_TRUE(file.WriteToFile());
        }
        {
            // The second argument is false from here on: the file made above is opened, not
            // created.
            GmProfileFile file(gmtest::PathOf(path), false);
            EXPECT_TRUE(file.IsValid());
            // The conversion changes the profile in memory; without the WriteToFile after it, the
            // reopened file would still hold version 1.
            UpgradeVersion1Profile(*file.GetProfile());
            EXPECT_TRUE(file.WriteToFile());
        }
        // The fixture keeps the file object because the returned reference points to a profile
        // inside it. A local object would leave the caller with a dangling reference.
        fFiles.emplace_back(new GmProfileFile(gmtest::PathOf(path), false));
        EXPECT_TRUE(fFiles.back()->IsValid());
        return *fFiles.back()->GetProfile();
    }

    // The converted settings without the four information switches.
    Settings Upgraded(const Settings& settings) {
        // The default version 1.0 applies here, so the conversion must run and leave the version
        // at 2.0, whatever the settings are.
        GmProfile& profile = Converted(settings);
        int32_t major = -1, minor = -1;
        profile.GetVersion(major, minor);
        EXPECT_EQ(major, 2);
        EXPECT_EQ(minor, 0);
        Settings out = Stored(profile);
        // These four are expected at 1 after every conversion, even of an empty profile. They are
        // checked and removed here so that the tables need not repeat them. A missing one is added
        // by operator[] as an empty text, which fails the check, and is then erased again. 2001 is
        // left in on purpose: it appears only in rows with a logged fix.
        for (int32_t key : {2002, 2003, 2004, 2005}) {
            EXPECT_EQ(out[key], "1") << key;
            out.erase(key);
        }
        return out;
    }
};

// For major versions 0, 2 and 3 the profile must come back with its version and settings
// untouched. Comparing with the full input also proves that the information switches are not
// added.
TEST_F(GmVersion1UpgradeTest, OnlyVersion1ProfilesAreConverted) {
    const Settings settings{{11000, "3"}, {11001, "2"}, {17000, "2"}};
    for (int32_t major : {0, 2, 3}) {
        GmProfile& profile = Converted(settings, major, 4);
        // Both start at a value no profile here has, so a GetVersion that wrote nothing would fail
        // the checks.
        int32_t stored = -1, minor = -1;
        profile.GetVersion(stored, minor);
        EXPECT_EQ(stored, major);
        EXPECT_EQ(minor, 4);
        EXPECT_EQ(Stored(profile), settings) << major;
    }
}

// Writing 1 to every key matters because absent is not the same as off: without 14503 the spot
// colours would be converted, and without 13000 the font pair below would be substituted.
TEST_F(GmVersion1UpgradeTest, EverySettingOffLeavesTheInformationSwitches) {
    Settings settings;
    for (int32_t key = 11000; key <= 18000; ++key) settings[key] = "1";
    settings[200000] = "Arial";
    settings[200001] = "Times";
    EXPECT_EQ(Upgraded(settings), Settings{});
}

// Most rows set 14503 to 1, since its absence alone adds 1009, 12000, 12100 and 12200 to the
// result. Report levels come out two lower: 11000 at 3 gives 3100 at 1, and at 2 gives 0. On the
// check-or-fix scale, 12010 at 3 only checks, 4 fixes and logs, which adds 2001, and 5 fixes
// without it. Sizes are written with six decimals, so "595.5 842" becomes 595.500000 and
// 842.000000.
TEST_F(GmVersion1UpgradeTest, ConversionRowsAndTheirEdgeCases) {
    const struct {
        Settings settings;
        // This is the complete result apart from the four information switches; a setting left out
        // here is thereby expected to be absent.
        Settings expected;
        const char* why;
    } rows[] = {
        {{{11000, "3"}, {11001, "5"}, {14503, "1"}},
         {{1000, "1"}, {3000, "1"}, {3001, "0"}, {3002, "5"}, {3100, "1"}},
         "a version outside 1 to 3 writes no 3003"},
        {{{11000, "2"}, {11001, "3"}, {11003, "2"}, {11004, "2"}, {11007, "3"}, {11010, "2"}, {11011, "2"},
          {14503, "1"}},
         {{1000, "1"}, {3000, "1"}, {3001, "0"}, {3002, "5"}, {3003, "2"}, {3100, "0"}, {3008, "1"}, {3009, "1"},
          {3102, "0"}, {1001, "1"}, {4012, "1"}, {4013, "0"}, {4014, "Acrobat PDFWriter"}, {4104, "1"}, {1002, "1"},
          {5013, "1"}, {5014, "0"}, {5105, "0"}},
         "document format, producer and editing permission"},
        {{{12011, "2"}, {12012, "500 700"}, {12004, "3"}, {12007, "2"}, {12008, "612 792"}, {14503, "1"}},
         {{1004, "1"}, {7000, "2"}, {7003, "1"}, {7004, "500.000000"}, {7005, "700.000000"}, {7202, "0"}},
         "the trim-box size wins over the media-box settings"},
        {{{12004, "3"}, {12007, "1"}, {12005, "1"}, {14503, "1"}},
         {{1004, "1"}, {7000, "0"}, {7001, "1"}, {7200, "1"}},
         "only the same-size check"},
        {{{12004, "2"}, {12007, "1"}, {12005, "3"}, {12006, "612 792"}, {14503, "1"}},
         {{1004, "1"}, {7000, "0"}, {7003, "1"}, {7004, "612.000000"}, {7005, "792.000000"}, {7202, "1"}},
         "the media-box size check"},
        {{{12004, "3"}, {12007, "2"}, {12008, "595.5 842"}, {12009, "3"}, {14503, "1"}},
         {{1004, "1"}, {7000, "0"}, {7003, "1"}, {7004, "595.500000"}, {7005, "842.000000"}, {7202, "1"},
          {7309, "1"}, {7310, "3"}, {2001, "1"}},
         "the media-box change"},
        {{{12004, "2"}, {12008, "595.5 842"}, {12009, "7"}, {14503, "1"}},
         {{1004, "1"}, {7000, "0"}, {7003, "1"}, {7004, "595.500000"}, {7005, "842.000000"}, {7202, "0"},
          {7309, "1"}},
         "an absent fix setting changes the media box silently"},
        {{{12004, "2"}, {12007, "2"}, {12008, ""}, {14503, "1"}}, {{1004, "1"}, {7000, "0"}, {7001, "1"}, {7200, "0"}},
         "no change to a size of nothing"},
        {{{12004, "2"}, {14503, "1"}}, {{1004, "1"}, {7000, "0"}, {7001, "1"}, {7200, "0"}},
         "no change to an absent size"},
        {{{12010, "3"}, {14503, "1"}}, {{1027, "1"}, {30000, "1"}, {30100, "1"}}, "PostScript checked"},
        {{{12010, "4"}, {14503, "1"}}, {{1027, "1"}, {30000, "1"}, {30100, "1"}, {30200, "1"}, {2001, "1"}},
         "PostScript removed with logging"},
        {{{12010, "5"}, {14503, "1"}}, {{1027, "1"}, {30000, "1"}, {30100, "1"}, {30200, "1"}},
         "PostScript removed silently"},
        {{{12010, "6"}, {12000, "0"}, {14503, "1"}}, {}, "check-or-fix values outside 2 to 5 build nothing"},
        {{{12013, "2"}, {12014, "100 200"}, {14503, "1"}},
         {{1003, "1"}, {6000, "1"}, {6001, "1"}, {6004, "1"}, {6002, "200.000000"}, {6100, "0"}},
         "the larger bleed margin"},
        {{{12013, "2"}, {12014, "200 100"}, {14503, "1"}},
         {{1003, "1"}, {6000, "1"}, {6001, "1"}, {6004, "1"}, {6002, "200.000000"}, {6100, "0"}},
         "in either order"},
        {{{14500, "2"}, {14501, "0"}, {14503, "3"}},
         {{1009, "1"}, {12000, "1"}, {12100, "1"}, {12200, "1"}}, "the conversion's report level wins"},
        {{{14500, "3"}, {14501, "4"}}, {{1009, "1"}, {12007, "1"}, {12010, "1"}, {12008, "3"}, {12009, "4"},
                                        {12103, "1"}, {12000, "1"}, {12100, "1"}, {12200, "1"}},
         "an absent conversion setting converts silently"},
        {{{15000, "2"}, {15001, "5"}, {15002, "3"}, {15003, "3000"}, {14503, "1"}},
         {{1022, "1"}, {25000, "1"}, {25001, "9"}, {25100, "0"}, {25002, "1"}, {25003, "2400"}, {25102, "1"}},
         "resolutions limited to 9 to 2400"},
        {{{17004, "1"}, {17005, "3"}, {14503, "1"}}, {{1013, "1"}, {16000, "1"}, {16001, "1"}, {16100, "1"}},
         "transfer functions of images checked"},
        {{{17004, "4"}, {17005, "5"}, {14503, "1"}},
         {{1013, "1"}, {16000, "1"}, {16001, "2"}, {16100, "1"}, {16200, "1"}, {2001, "1"}},
         "transfer functions removed everywhere"},
        {{{17008, "2"}, {14503, "1"}}, {{1013, "1"}, {16006, "1"}, {16007, "0"}, {16103, "0"}},
         "an absent image setting leaves images out"},
        {{{13100, "2"}, {13101, "3"}, {13102, "4"}, {13103, "5"}, {14503, "1"}},
         {{1018, "1"}, {21001, "1"}, {21101, "0"}}, "embedding of every font alone"},
        {{{13101, "2"}, {13102, "4"}, {13103, "5"}, {14503, "1"}},
         {{1018, "1"}, {21001, "1"}, {21101, "1"}, {21201, "1"}, {21202, "0"}, {2001, "1"}, {21002, "1"},
          {21003, "1"}, {21000, "1"}, {21100, "1"}, {21200, "1"}},
         "the finer embedding settings"},
        {{{13104, "3"}, {14503, "1"}}, {{1018, "1"}, {21006, "1"}, {21102, "1"}, {21007, "1"}},
         "complete fonts unless 13105 asks for subsets"},
        {{{13104, "3"}, {13105, "1"}, {14503, "1"}}, {{1018, "1"}, {21006, "1"}, {21102, "1"}, {21007, "1"}},
         "1 asks for complete fonts too"},
        {{{13104, "2"}, {13105, "2"}, {14503, "1"}}, {{1018, "1"}, {21006, "1"}, {21102, "0"}, {21007, "0"}},
         "subsets"},
        {{{13104, "5"}, {13105, "2"}, {14503, "1"}},
         {{1018, "1"}, {21006, "1"}, {21102, "1"}, {21203, "1"}, {21007, "1"}},
         "the fix embeds subsets completely whatever 13105 holds"},
        {{{13505, "2"}, {13506, "4"}, {14503, "1"}},
         {{1019, "1"}, {22005, "1"}, {22102, "1"}, {22200, "1"}, {22008, "1"}, {22103, "1"}, {22201, "1"},
          {2001, "1"}},
         "black and white text"},
        {{{13505, "0"}, {14503, "1"}}, {}, "an absent strict fix stays off"},
        {{{15012, "2"}, {15013, "7"}, {14503, "1"}}, {{1024, "1"}}, "an OPI value outside the table"},
        {{{15012, "3"}, {15013, "3"}, {14503, "1"}}, {{1024, "1"}, {27001, "1"}, {27002, "2"}, {27101, "1"}},
         "OPI 1.3 or 2.0"},
        {{{14012, "1"}, {14013, "3"}, {14503, "1"}},
         {{1008, "1"}, {11001, "1"}, {11002, "1"}, {11003, "1"}, {11101, "1"}, {11102, "1"}, {11103, "1"}},
         "calibrated colour"},
        {{{14014, "4"}, {14015, "3"}, {14503, "1"}},
         {{1013, "1"}, {16008, "1"}, {16011, "1"}, {16009, "1"}, {16012, "1"}, {16010, "2"}, {16013, "2"},
          {16104, "1"}, {16105, "1"}, {16205, "1"}, {16207, "1"}, {2001, "1"}},
         "rendering intent set"},
        {{{18000, "5"}, {14503, "1"}},
         {{1025, "1"}, {28000, "1"}, {28001, "1"}, {28002, "1"}, {28003, "1"}, {28007, "1"}, {28008, "1"},
          {28009, "1"}, {28010, "1"}, {28011, "1"}, {28012, "1"}, {28100, "1"}, {28101, "1"}, {28200, "1"},
          {28202, "1"}},
         "annotations removed silently"},
    };
    // Each row makes its own profile file, so no row sees settings left by another.
    for (const auto& row : rows) EXPECT_EQ(Upgraded(row.settings), row.expected) << row.why;
}

// Absent settings read as the version-1 builder reads them.
TEST_F(GmVersion1UpgradeTest, AnEmptyProfileConvertsSpotColoursOnly) {
    // Nothing is stored, yet the result is not empty: the spot-colour conversion is the one
    // setting here that acts when absent without needing other values. No 2001 appears, so it is
    // not logged.
    EXPECT_EQ(Upgraded({}), (Settings{{1009, "1"}, {12000, "1"}, {12100, "1"}, {12200, "1"}}));
}

// Pairs are read from 200000 upwards, the font at the even key and its substitute at the next odd
// one. 200005 is missing, so E ends the list, and the complete pair G and H after it is not
// reached.
TEST_F(GmVersion1UpgradeTest, FontSubstitutionPairsUpToTheFirstIncompleteOne) {
    Settings settings{{13000, "2"}, {14503, "1"}, {200000, "A"}, {200001, "B"}, {200002, "C"}, {200003, "D"},
                      {200004, "E"}, {200006, "G"}, {200007, "H"}};
    // The first font goes to 19001 with its substitute in 19201, the second to 19003 and 19203.
    // The keys just before each of them, and 19100 and 19101, are set to 1.
    EXPECT_EQ(Upgraded(settings),
              (Settings{{1016, "1"}, {2001, "1"}, {19000, "1"}, {19001, "A"}, {19002, "1"}, {19003, "C"},
                        {19100, "1"}, {19101, "1"}, {19200, "1"}, {19201, "B"}, {19202, "1"}, {19203, "D"}}));
    // An empty font name counts as incomplete too. It ends the list at the first pair, so C and D
    // are dropped and, with no pair left, not even 1016 is written.
    EXPECT_EQ(Upgraded({{13000, "2"}, {14503, "1"}, {200000, ""}, {200001, "B"}, {200002, "C"}, {200003, "D"}}),
              Settings{});
    // An absent fix setting substitutes, silently.
    EXPECT_EQ(Upgraded({{14503, "1"}, {200000, "A"}, {200001, "B"}}),
              (Settings{{1016, "1"}, {19000, "1"}, {19001, "A"}, {19100, "1"}, {19200, "1"}, {19201, "B"}}));
}

}  // namespace
