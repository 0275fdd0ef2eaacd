/*
 * Fills a profile with its starting settings, stored as text under numeric keys, and then brings
 * them to the current revision. The two tables supply the plain defaults, which are merged, sorted
 * by key and written. The tail then writes the rest, some of it copied or computed from settings
 * already in the profile, so it has to run after the tables. The profile itself is the state the
 * steps share: the revision stamp goes in first, and the selector reset and the upgrade follow
 * once the settings are written.
 */
#include "GmNewProfileDefaults.h"

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

#include "GCColorManipulation.h"
#include "GString.h"
#include "GmProfile.h"
#include "GmProfileRevision.h"
#include "GmProfileVisitorBuilder.h"

namespace {

namespace build = GmProfileBuild;

// The revision whose later steps the revision upgrade still applies.
constexpr int32_t kGmDefaultsStamp = 13;

// Keys whose default is 0, as ranges (a single key is a range of one).
const int32_t kGmDefaultsZeroRanges[][2] = {
    {1000, 1010}, {1013, 1015}, {1017, 1031}, {2000, 2000},
    {3000, 3000}, {3007, 3008}, {3011, 3012}, {3014, 3015}, {3100, 3102}, {3104, 3104}, {3106, 3106}, {3200, 3203},
    {4000, 4000}, {4012, 4013}, {4018, 4018}, {4100, 4100}, {4104, 4104}, {4106, 4106}, {4200, 4200}, {4211, 4211},
    {5000, 5000}, {5004, 5005}, {5007, 5007}, {5009, 5009}, {5015, 5015}, {5100, 5102},
    {6000, 6000}, {6100, 6100}, {6200, 6200}, {6203, 6203}, {7000, 7002}, {7200, 7200},
    {8000, 8001}, {8003, 8003}, {8100, 8101}, {8200, 8200}, {8009, 8010}, {8205, 8205},
    {11000, 11004}, {11006, 11006}, {11008, 11011}, {11100, 11104}, {11200, 11205},
    {12000, 12001}, {12003, 12003}, {12007, 12007}, {12010, 12011}, {12017, 12017}, {12100, 12101}, {12103, 12103},
    {12105, 12105}, {12200, 12201}, {12203, 12203},
    {13004, 13005}, {13102, 13103}, {13202, 13203},
    {16000, 16000}, {16002, 16002}, {16004, 16004}, {16006, 16006}, {16014, 16015}, {16100, 16101}, {16106, 16107},
    {16200, 16204}, {16209, 16210},
    {17000, 17000}, {17100, 17100},
    {18000, 18004}, {18008, 18008}, {18100, 18100}, {18103, 18104}, {19000, 19000}, {21001, 21001}, {21004, 21004},
    {21006, 21006}, {21101, 21102}, {21201, 21201}, {21203, 21203}, {32000, 32000}, {32100, 32100}, {34004, 34004},
    {34006, 34006},
    {20000, 20002}, {20100, 20102}, {25000, 25000}, {25002, 25002}, {25004, 25004}, {25006, 25006}, {25008, 25008},
    {25100, 25104}, {25200, 25200}, {25203, 25203},
    {22000, 22000}, {22002, 22002}, {22005, 22006}, {22008, 22008}, {22102, 22103}, {22200, 22201},
    {23000, 23000}, {23005, 23005}, {23007, 23007}, {23100, 23100}, {23200, 23200},
    {24000, 24001}, {24005, 24006},
    {26000, 26000}, {26002, 26007}, {26009, 26012}, {26100, 26101}, {26200, 26200}, {26203, 26203},
    {27000, 27000}, {27100, 27100}, {27200, 27200}, {28000, 28003}, {28007, 28013}, {28100, 28102}, {28200, 28200},
    {28202, 28202}, {28204, 28204},
    {29000, 29005}, {29101, 29104}, {29200, 29204},
    {33000, 33003}, {33100, 33103},
    {30000, 30003}, {30100, 30103}, {30200, 30202}, {30204, 30205},
    {31000, 31003}, {31006, 31006}, {31012, 31014}, {31016, 31018}, {31101, 31105}, {31200, 31200}, {31202, 31202},
    {31207, 31208}, {31210, 31211},
};

// Keys with another fixed default ("" for the empty value).
const std::pair<int32_t, const char*> kGmDefaultsFixed[] = {
    {2001, "1"}, {2002, "1"}, {2003, "1"}, {2004, "1"}, {2005, "1"},
    {3001, "1"}, {3002, "3"}, {3003, "1"}, {3204, "1"},
    {4014, "PDFWriter"}, {4201, "unknown"},
    {5006, "1"}, {5008, "1"},
    {6001, "1"}, {6002, "0.000000"}, {6003, "0.000000"}, {6004, "1"},
    {6201, "2"}, {6202, "1"}, {6204, "3"}, {6205, "4"},
    {8002, "2"}, {8005, "3"}, {8006, "1"}, {8008, "2"}, {8012, "2"},
    {9300, ""}, {9301, ""}, {9302, ""}, {9303, ""}, {9304, ""}, {9305, ""}, {9306, ""}, {9307, ""},
    {11005, "340"},
    {12002, "2"}, {12004, "2"}, {12006, ""}, {12008, "4"},
    {16001, "2"}, {16003, "2"}, {16005, "2"}, {16007, "2"},
    {19001, ""}, {21005, "2"}, {21007, "1"},
    {22001, "5.000000"}, {22003, "8.000000"}, {22004, "2"}, {22007, "12.000000"},
    {23001, "0.140000"}, {23006, "1000"},
    {24002, "3"}, {24007, "5"},
    {25001, "150"}, {25003, "450"}, {25005, "550"}, {25007, "3600"},
    {25201, "300"}, {25202, "2"}, {25204, "2400"}, {25205, "2"},
    {26201, "1"}, {26204, "1"},
    {30203, "GWG_GenericCMYK"},
    {31201, ""}, {31204, ""}, {31205, ""}, {31206, ""},
    {31209, "1"}, {31212, "1"}, {34008, "2"},
};

// Settings are kept as text, so the number is converted before it is stored.
void GmDefaultsSet(GmProfile& profile, int32_t key, int32_t value) { profile.SetSettingText(key, GString(value)); }

void GmDefaultsSetAll(GmProfile& profile, std::initializer_list<std::pair<int32_t, int32_t>> values) {
    for (const auto& value : values) GmDefaultsSet(profile, value.first, value.second);
}

// Reads the source at the moment of the call, so a source with a default of its own has to be
// written earlier; a later change to it is not carried over.
void GmDefaultsCopy(GmProfile& profile, int32_t key, int32_t from) {
    profile.SetSettingText(key, profile.GetSetting(from));
}

// The fixed defaults in ascending order of key.
void GmDefaultsFixed(GmProfile& profile) {
    // Both tables are gathered before anything is written, because the ranges are not in key order
    // and the keys of the two tables interleave: 2000 comes from the ranges, 2001 from the fixed
    // values.
    std::vector<std::pair<int32_t, GString>> values;
    // Both ends belong to a range: {1000, 1010} yields eleven keys, {2000, 2000} yields one.
    for (const auto& range : kGmDefaultsZeroRanges)
        for (int32_t key = range[0]; key <= range[1]; ++key) values.emplace_back(key, GString("0"));
    for (const auto& fixed : kGmDefaultsFixed) values.emplace_back(fixed.first, GString(fixed.second));
    // A stable sort keeps the gathering order for equal keys, so if a key stood in both tables,
    // its fixed value would be written after the zero.
    std::stable_sort(values.begin(), values.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& value : values) profile.SetSettingText(value.first, value.second);
}

// The statements follow their dependencies, not the key order: 39000 takes the 37001 written near
// the top, and the thresholds read limits that GmDefaultsFixed has stored. Moving a reader above
// its source would change the result.
void GmDefaultsTail(GmProfile& profile) {
    GmDefaultsSetAll(profile, {{38010, 1}, {38011, 1}, {9295, 1}, {9299, 0}, {9399, 0}});
    GmDefaultsSetAll(profile, {{37001, 0}, {37213, 1}, {37214, 1}, {37215, 0}, {37216, 1}, {37217, 0}, {37218, 1},
                               {37219, 1}, {37220, 1}});
    profile.SetSettingText(37221, GString("Unknown"));
    GmDefaultsSetAll(profile, {{37231, 1}, {37232, 0}, {37201, 1}});
    // The first of the engine's characterised printing conditions.
    const GCColorManipulation& colors = GCColorManipulation::Instance();
    // The three texts describe one condition together, so they must use the same index; a
    // different index in one of them would mix two conditions.
    profile.SetSettingText(37204, colors.GetOutputConditionIdentifier(0));
    profile.SetSettingText(37205, colors.GetOutputConditionRegistryName(0));
    profile.SetSettingText(37206, colors.GetOutputConditionText(0));
    GmDefaultsSet(profile, 37241, 1);
    // These four zeros are floating-point settings, so they take the text form of NumberAsText
    // instead of the integer conversion used around them.
    for (int32_t key = 37242; key <= 37245; ++key) profile.SetSettingText(key, build::NumberAsText(0.0));
    GmDefaultsSetAll(profile, {{37240, 1}, {37238, 1}, {37233, 1}, {37223, 1}, {37224, 1}, {37225, 1}, {37226, 1},
                               {37227, 0}, {37228, 0}, {37229, 0}, {37230, 0}, {37207, 1}, {37208, 1}, {37209, 1}});
    GmDefaultsSetAll(profile, {{9298, 0}, {9398, 0}, {9310, 0}, {9410, 0}});
    GmDefaultsCopy(profile, 39000, 37001);
    GmDefaultsCopy(profile, 39001, 31004);
    GmDefaultsCopy(profile, 39002, 30004);
    GmDefaultsCopy(profile, 39003, 31005);
    GmDefaultsSetAll(profile, {{39202, 1}, {9311, 1}, {9411, 1}, {38015, 1}});
    // The image thresholds: 50 dpi beside the resolution limits.
    const int32_t thresholds[4][4] = {{38071, 25001, 50, 1}, {38076, 25005, 50, 1}, {38073, 25003, -50, 0},
                                      {38078, 25007, -50, 0}};
    // Each row holds the target key, the limit's key, the offset and the lowest value allowed.
    // With the defaults, 150 + 50 gives 200 for 38071, 550 + 50 gives 600 for 38076, 450 - 50
    // gives 400 for 38073 and 3600 - 50 gives 3550 for 38078. The floor matters for small limits:
    // a limit of 30 with offset -50 would give -20 and is stored as 0.
    for (const auto& row : thresholds)
        GmDefaultsSet(profile, row[0], std::max(row[3], build::ReadInt(profile, row[1]) + row[2]));
    // Both sources hold "2" from the fixed table, so 40000 and 40001 start at 2 as well.
    GmDefaultsCopy(profile, 40000, 25205);
    GmDefaultsCopy(profile, 40001, 25202);
    GmDefaultsCopy(profile, 40100, 31015);
    GmDefaultsSetAll(profile, {{9414, 0}, {40101, 1}, {40103, 0}});
}

}  // namespace

void WriteNewProfileSettings(GmProfile& profile) {
    // The stamp tells the upgrade where to begin, so it has to match the state that the two calls
    // below write. Raising it without adding the newer settings here would make the upgrade pass
    // over their steps.
    GmDefaultsSet(profile, kGmRevisionStampKey, kGmDefaultsStamp);
    GmDefaultsFixed(profile);
    GmDefaultsTail(profile);
}

void WriteNewProfileDefaults(GmProfile& profile) {
    WriteNewProfileSettings(profile);
    ResetNewerPdfxSelectors(profile);
    // The upgrade comes last because it starts from the stamp and the settings written above; on
    // an unfilled profile it would find neither.
    ApplyRevisionUpgrades(profile);
}
