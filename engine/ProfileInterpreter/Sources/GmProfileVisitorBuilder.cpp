/*
 * Turns the settings of a profile into the visitors that check and fix a document.
 * GmProfileVisitorBuilder picks the path by the major version; for version 2 a table of rows is
 * walked, and the builder of each row that is switched on appends to lists of checks, fixes and
 * final visitors, handed to the caller's table at the end. The Read and Add helpers serve those
 * builders, and the check key rows tie a check to its report-level and sign-off keys. Two
 * file-wide flags, reset when a version-2 build starts, carry results between builders, so builds
 * must not overlap.
 */
#include "GmProfileVisitorBuilder.h"

#include <cstdio>
#include <memory>
#include <unordered_map>

#include "GOVSelectOperator.h"
#include "GOVTable.h"
#include "GOVisitorBase.h"
#include "GmActionList.h"
#include "GmActionListVisitors.h"
#include "GmCategoryBuilders.h"
#include "GmComplianceBuilders.h"
#include "GmInterpreterData.h"
#include "GmProfile.h"
#include "GmVisitorList.h"

namespace {

// Lets a builder deep in the calls report a setting it does not understand without passing a
// result back up. BuildVersion2 sets it at the start and reads it after the last row.
bool gGmFullyRecognised = true;
// The PDF/X compliance builder ran in this build.
bool gGmComplianceBuilt = false;

// Check key and report-level key, in index order.
const int32_t kGmCheckKeyRows[GmProfileBuild::kCheckKeyCount][2] = {
    {3000, 3100}, {3007, 3101}, {3008, 3102}, {3010, 3103}, {3011, 3104}, {3012, 3105},  // 0
    {3014, 3106}, {3018, 3107}, {4000, 4100}, {4003, 4101}, {4006, 4102}, {4009, 4103},  // 6
    {4012, 4104}, {4015, 4105}, {4018, 4106}, {5000, 5100}, {5005, 5101}, {5007, 5102},  // 12
    {5009, 5103}, {5011, 5104}, {5013, 5105}, {5015, 5106}, {5017, 5107}, {5019, 5108},  // 18
    {6000, 6100}, {7001, 7200}, {7002, 7201}, {7003, 7202}, {7006, 7203}, {7009, 7204},  // 24
    {8000, 8100}, {8003, 8101}, {8009, 8102}, {8011, 8103}, {9000, 9100}, {10000, 10100},  // 30
    {10001, 10101}, {11000, 11100}, {11001, 11101}, {11002, 11102}, {11003, 11103}, {11004, 11104},  // 36
    {11008, 11105}, {11009, 11106}, {11010, 11107}, {11011, 11108}, {12000, 12100}, {12003, 12101},  // 42
    {12005, 12102}, {12007, 12103}, {12016, 12104}, {12017, 12105}, {13000, 13100}, {13002, 13101},  // 48
    {13004, 13102}, {13005, 13103}, {14000, 14100}, {15000, 15100}, {15002, 15101}, {15004, 15102},  // 54
    {15006, 15103}, {16000, 16100}, {16002, 16101}, {16004, 16102}, {16006, 16103}, {16008, 16104},  // 60
    {16011, 16105}, {16014, 16106}, {16015, 16107}, {17000, 17100}, {17001, 17101}, {17002, 17102},  // 66
    {17003, 17103}, {18000, 18100}, {18001, 18101}, {18002, 18102}, {18003, 18103}, {18004, 18104},  // 72
    {18005, 18105}, {18008, 18106}, {19000, 19100}, {19002, 19101}, {19004, 19102}, {19006, 19103},  // 78
    {19008, 19104}, {19010, 19105}, {19012, 19106}, {19014, 19107}, {20000, 20100}, {20001, 20101},  // 84
    {20002, 20102}, {21000, 21100}, {21001, 21101}, {21006, 21102}, {22000, 22100}, {22002, 22101},  // 90
    {22005, 22102}, {22008, 22103}, {22009, 22104}, {23000, 23100}, {23002, 23101}, {23005, 23102},  // 96
    {23007, 23103}, {23009, 23104}, {23011, 23105}, {24000, 24100}, {24003, 24101}, {24004, 24102},  // 102
    {24005, 24103}, {25000, 25100}, {25004, 25101}, {25002, 25102}, {25006, 25103}, {25008, 25104},  // 108
    {26000, 26100}, {26006, 26101}, {26013, 26102}, {27000, 27100}, {27001, 27101}, {27003, 27102},  // 114
    {28000, 28100}, {28007, 28101}, {28013, 28102}, {28015, 28103}, {29000, 29100}, {29001, 29101},  // 120
    {29002, 29102}, {29003, 29103}, {29004, 29104}, {29005, 29105}, {30000, 30100}, {30001, 30101},  // 126
    {30002, 30102}, {30003, 30103}, {31011, 31100}, {31001, 30101}, {31000, 30100}, {31012, 31101},  // 132
    {31013, 31102}, {31014, 31103}, {31017, 31104}, {31018, 31105}, {31002, 30102}, {31003, 30103},  // 138
    {32000, 32100}, {33000, 33100}, {33002, 33101}, {33003, 33102}, {34002, 34100}, {34003, 34101},  // 144
    {34009, 34102}, {35001, 35002}, {37000, 37100}, {38050, 38051}, {38020, 38032}, {40200, 40201},  // 150
};

// Two views of the same rows: indexOf finds the position of a check key, and keys lists the check
// keys in index order for callers that walk them all.
struct GmCheckKeyTables {
    std::unordered_map<int32_t, int32_t> indexOf;
    GTable<int32_t> keys;
};

// The one holder of the tables, kept in a function so that it is constructed on first use. Empty
// means not built yet or released.
std::unique_ptr<GmCheckKeyTables>& GmHeldCheckKeys() {
    static std::unique_ptr<GmCheckKeyTables> tables;
    return tables;
}

// Builds the tables on the first call and again on the first call after a release.
const GmCheckKeyTables& GmCheckKeys() {
    std::unique_ptr<GmCheckKeyTables>& tables = GmHeldCheckKeys();
    if (!tables) {
        std::unique_ptr<GmCheckKeyTables> made(new GmCheckKeyTables());
        for (int32_t i = 0; i < GmProfileBuild::kCheckKeyCount; ++i) {
            // Were a check key listed twice, emplace would keep the first index.
            made->indexOf.emplace(kGmCheckKeyRows[i][0], i);
            made->keys.Append(kGmCheckKeyRows[i][0]);
        }
        // Moved into the holder only when filled, so an exception on the way leaves it empty and
        // the next call starts afresh.
        tables = std::move(made);
    }
    return *tables;
}

// Answers -1 for a key that is not in the rows; the key functions below turn that into their own
// fallback keys.
int32_t GmCheckIndexOf(int32_t checkKey) {
    const GmCheckKeyTables& tables = GmCheckKeys();
    const auto found = tables.indexOf.find(checkKey);
    return found == tables.indexOf.end() ? -1 : found->second;
}

// One category of the version-2 profile: built when every switch of its
// condition is on. Rows stand in the order of the calls.
struct GmCategoryRow {
    // An entry of 0 asks for nothing, so {0, 0} makes a row that no switch can turn off.
    int32_t switches[2];
    bool onlyWithFixes;
    // One signature for all rows, so that a plain table can hold them; the adapters below leave
    // unnamed the lists their builder does not use. Only the two embedded-list builders write to
    // complete.
    void (*build)(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes, GmVisitorList& final,
                  bool& complete);
};

void GmBuildListsBefore(GmProfile& profile, GmVisitorList&, GmVisitorList& fixes, GmVisitorList&, bool& complete) {
    // A list that cannot be read marks the whole build incomplete but does not stop the rows that
    // follow.
    if (!GmProfileBuild::AddEmbeddedActionLists(fixes, profile, GmProfileBuild::kKeyListsBefore)) complete = false;
}

void GmBuildListsAfter(GmProfile& profile, GmVisitorList&, GmVisitorList& fixes, GmVisitorList&, bool& complete) {
    if (!GmProfileBuild::AddEmbeddedActionLists(fixes, profile, GmProfileBuild::kKeyListsAfter)) complete = false;
}

void GmBuildPageGeometry(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes, GmVisitorList&, bool&) {
    GmCategoryBuilders::BuildPageGeometry(profile, checks, fixes);
}

void GmBuildDocumentFormat(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes, GmVisitorList&, bool&) {
    GmCategoryBuilders::BuildDocumentFormat(profile, checks, fixes);
}

void GmBuildDocumentInformation(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes, GmVisitorList&,
                                bool&) {
    GmCategoryBuilders::BuildDocumentInformation(profile, checks, fixes);
}

void GmBuildSecurity(GmProfile& profile, GmVisitorList& checks, GmVisitorList&, GmVisitorList&, bool&) {
    GmCategoryBuilders::BuildSecurity(profile, checks);
}

// Fonts, text and images.
void GmBuildInvisibleTextFix(GmProfile& profile, GmVisitorList&, GmVisitorList& fixes, GmVisitorList&, bool&) {
    // Fixes and checks of one category often have separate rows: switch 1019 turns on this builder
    // near the top of the table and GmBuildTextChecks further down, which lets other visitors
    // stand between them.
    GmCategoryBuilders::BuildInvisibleTextFix(profile, fixes);
}
void GmBuildFontNames(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes, GmVisitorList&, bool&) {
    GmCategoryBuilders::BuildFontNames(profile, checks, fixes);
}
void GmBuildFontEmbedding(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes, GmVisitorList&, bool&) {
    GmCategoryBuilders::BuildFontEmbedding(profile, checks, fixes);
}
void GmBuildFontStyles(GmProfile& profile, GmVisitorList& checks, GmVisitorList&, GmVisitorList&, bool&) {
    GmCategoryBuilders::BuildFontStyles(profile, checks);
}
void GmBuildFontTypes(GmProfile& profile, GmVisitorList& checks, GmVisitorList&, GmVisitorList&, bool&) {
    GmCategoryBuilders::BuildFontTypes(profile, checks);
}
void GmBuildImageAlternatesFix(GmProfile& profile, GmVisitorList&, GmVisitorList& fixes, GmVisitorList&, bool&) {
    GmCategoryBuilders::BuildImageAlternatesFix(profile, fixes);
}
void GmBuildTextChecks(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes, GmVisitorList&, bool&) {
    GmCategoryBuilders::BuildTextChecks(profile, checks, fixes);
}
void GmBuildImageCompressionFixes(GmProfile& profile, GmVisitorList&, GmVisitorList& fixes, GmVisitorList&, bool&) {
    GmCategoryBuilders::BuildImageCompressionFixes(profile, fixes);
}
void GmBuildImageResolution(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes, GmVisitorList&, bool&) {
    GmCategoryBuilders::BuildImageResolution(profile, checks, fixes);
}
void GmBuildImagePosition(GmProfile& profile, GmVisitorList& checks, GmVisitorList&, GmVisitorList&, bool&) {
    GmCategoryBuilders::BuildImagePosition(profile, checks);
}
void GmBuildImageCompressionChecks(GmProfile& profile, GmVisitorList& checks, GmVisitorList&, GmVisitorList&, bool&) {
    GmCategoryBuilders::BuildImageCompressionChecks(profile, checks);
}

// Placement on the page.
void GmBuildPageSettingsFixes(GmProfile& profile, GmVisitorList&, GmVisitorList& fixes, GmVisitorList&, bool&) {
    GmCategoryBuilders::BuildPageSettingsFixes(profile, fixes);
}
void GmBuildPageInfoPlacement(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes, GmVisitorList&, bool&) {
    // Two builders share this row and its switch 1005; the second adds checks but no fixes.
    GmCategoryBuilders::BuildObjectsOutsideBox(profile, checks, fixes);
    GmCategoryBuilders::BuildSafeTypeZone(profile, checks);
}
void GmBuildPageSettingsChecks(GmProfile& profile, GmVisitorList& checks, GmVisitorList&, GmVisitorList&, bool&) {
    GmCategoryBuilders::BuildPageSettingsChecks(profile, checks);
}
void GmBuildPrintableAreaAnnotationFix(GmProfile& profile, GmVisitorList&, GmVisitorList& fixes, GmVisitorList&,
                                       bool&) {
    GmCategoryBuilders::BuildPrintableAreaAnnotationFix(profile, fixes);
}

// Output intent and default colours.
void GmBuildDefaultColorSpaceCheck(GmProfile& profile, GmVisitorList& checks, GmVisitorList&, GmVisitorList&, bool&) {
    GmCategoryBuilders::BuildDefaultColorSpaceCheck(profile, checks);
}

// Colour management.
void GmBuildColorManagementConversion(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes, GmVisitorList&,
                                      bool&) {
    GmCategoryBuilders::BuildColorManagementConversion(profile, checks, fixes);
}
void GmBuildICCTaggingFixes(GmProfile& profile, GmVisitorList&, GmVisitorList& fixes, GmVisitorList&, bool&) {
    GmCategoryBuilders::BuildICCTaggingFixes(profile, fixes);
}
void GmBuildICCTagChecks(GmProfile& profile, GmVisitorList& checks, GmVisitorList&, GmVisitorList&, bool&) {
    GmCategoryBuilders::BuildICCTagChecks(profile, checks);
}

// The builders that take the check and fix lists alone.
template <void (*Build)(GmProfile&, GmVisitorList&, GmVisitorList&)>
void GmBuildLists(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes, GmVisitorList&, bool&) {
    // The builder is a template argument, so each use makes a function of its own whose address
    // fits the row, with no adapter to write by hand.
    Build(profile, checks, fixes);
}

// The standards.
void GmBuildPDFXCompliance(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes, GmVisitorList& final,
                           bool&) {
    // Placeholder
    GmCompliance::BuildPDFX(profile, checks, fixes, final);
    gGmComplianceBuilt = true;
}
void GmBuildPDFACompliance(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes, GmVisitorList& final,
                           bool&) {
    // Leaves the compliance flag alone, so PDF/A by itself does not hold back the output-intent
    // row.
    GmCompliance::BuildPDFA(profile, checks, fixes, final);
}
void GmBuildPDFXKeys(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes, GmVisitorList&, bool&) {
    // Does its work when 1028 is on but 37000 is off, since the compliance row needs both.
    if (!gGmComplianceBuilt) GmCategoryBuilders::BuildPDFXKeys(profile, checks, fixes);
}

// Under PDF/X compliance the compliance builders make the output-intent
// visitors.
void GmBuildOutputIntent(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes, GmVisitorList&, bool&) {
    if (!gGmComplianceBuilt) GmCategoryBuilders::BuildOutputIntent(profile, checks, fixes);
}

// The row order decides the order of the visitors within each list, so moving a row changes the
// order in which they reach the table. A switch may appear in several rows: 1028 stands in three,
// for compliance, the annotation fix and the PDF/X keys.
const GmCategoryRow kGmCategoryRows[] = {
    {{0, 0}, false, GmBuildColorManagementConversion},
    {{1034, 0}, true, GmBuildListsBefore},
    {{1028, 37000}, false, GmBuildPDFXCompliance},
    {{1035, 40200}, false, GmBuildPDFACompliance},
    {{1033, 0}, false, GmBuildPageSettingsFixes},
    {{1020, 0}, false, GmBuildLists<GmCategoryBuilders::BuildInvisiblePathFix>},
    {{1019, 0}, false, GmBuildInvisibleTextFix},
    {{0, 0}, false, GmBuildPageGeometry},
    {{1005, 0}, false, GmBuildPageInfoPlacement},
    {{1033, 0}, false, GmBuildPageSettingsChecks},
    {{1016, 0}, false, GmBuildFontNames},
    {{1018, 0}, false, GmBuildFontEmbedding},
    {{1017, 0}, false, GmBuildFontStyles},
    {{1015, 0}, false, GmBuildFontTypes},
    {{1024, 0}, false, GmBuildLists<GmCategoryBuilders::BuildOPI>},
    {{1022, 0}, false, GmBuildImageAlternatesFix},
    {{1012, 0}, false, GmBuildLists<GmCategoryBuilders::BuildSpotRemapFixes>},
    {{1009, 0}, false, GmBuildLists<GmCategoryBuilders::BuildSpotColorFixes>},
    {{1010, 0}, false, GmBuildICCTaggingFixes},
    {{1011, 0}, false, GmBuildLists<GmCategoryBuilders::BuildColorSetFixes>},
    {{1032, 0}, false, GmBuildLists<GmCategoryBuilders::BuildNChannelFixes>},
    {{1008, 0}, false, GmBuildLists<GmCategoryBuilders::BuildColorConversionFixes>},
    {{1007, 0}, false, GmBuildLists<GmCategoryBuilders::BuildColorRemappingFixes>},
    {{1014, 0}, false, GmBuildLists<GmCategoryBuilders::BuildTransparencyFixes>},
    {{1019, 0}, false, GmBuildTextChecks},
    {{1020, 0}, false, GmBuildLists<GmCategoryBuilders::BuildLineArtChecks>},
    {{1008, 0}, false, GmBuildLists<GmCategoryBuilders::BuildColorTypes>},
    {{1007, 0}, false, GmBuildLists<GmCategoryBuilders::BuildScreenColorChecks>},
    {{1012, 0}, false, GmBuildLists<GmCategoryBuilders::BuildSpotNameChecks>},
    {{1009, 0}, false, GmBuildLists<GmCategoryBuilders::BuildSpotColorChecks>},
    {{1010, 0}, false, GmBuildICCTagChecks},
    {{0, 0}, false, GmBuildDefaultColorSpaceCheck},
    {{1014, 0}, false, GmBuildLists<GmCategoryBuilders::BuildTransparencyChecks>},
    {{1011, 0}, false, GmBuildLists<GmCategoryBuilders::BuildColorSetChecks>},
    {{1032, 0}, false, GmBuildLists<GmCategoryBuilders::BuildNChannelChecks>},
    {{1025, 0}, false, GmBuildLists<GmCategoryBuilders::BuildAnnotationFixes>},
    {{1026, 0}, false, GmBuildLists<GmCategoryBuilders::BuildMetadataFixes>},
    {{1028, 0}, false, GmBuildPrintableAreaAnnotationFix},
    {{1025, 0}, false, GmBuildLists<GmCategoryBuilders::BuildAnnotationChecks>},
    {{1026, 0}, false, GmBuildLists<GmCategoryBuilders::BuildMetadataChecks>},
    {{1023, 0}, false, GmBuildImageCompressionFixes},
    {{1022, 0}, false, GmBuildImageResolution},
    {{1021, 0}, false, GmBuildImagePosition},
    {{1013, 0}, false, GmBuildLists<GmCategoryBuilders::BuildRenderingParameters>},
    {{1000, 0}, false, GmBuildDocumentFormat},
    {{1023, 0}, false, GmBuildImageCompressionChecks},
    {{1028, 0}, false, GmBuildPDFXKeys},
    {{1029, 0}, false, GmBuildOutputIntent},
    {{1001, 0}, false, GmBuildDocumentInformation},
    {{1002, 0}, false, GmBuildSecurity},
    {{1030, 0}, false, GmBuildLists<GmCategoryBuilders::BuildObjectCompression>},
    {{1031, 0}, false, GmBuildLists<GmCategoryBuilders::BuildLayers>},
    {{1034, 0}, false, GmBuildListsAfter},
};

}  // namespace

int32_t GmProfileVisitorBuilder(GOVTable& table, GmProfile* profile) {
    if (!profile) return kGmBuildNotRecognised;
    // A version left unset stays at -1 and falls through to the unknown-format answer.
    int32_t major = -1, minor = -1;
    profile->GetVersion(major, minor);
    switch (major) {
        // Version 1 has no partial outcome here: once its builder returns, the build counts as
        // complete.
        case 1: GmProfileBuild::BuildVersion1(table, *profile); return kGmBuildComplete;
        case 2: return GmProfileBuild::BuildVersion2(table, profile);
        default: return kGmBuildUnknownFormat;
    }
}

int32_t GmProfileBuild::BuildVersion2(GOVTable& table, GmProfile* profile) {
    // Both flags outlive a build, so without this reset the outcome of the previous profile would
    // leak into this one.
    SetFullyRecognised(true);
    gGmComplianceBuilt = false;
    bool complete = true;
    // Visitors gather here first; a row that throws leaves the caller's table without visitors
    // from this build.
    GmVisitorList fixes, checks, final;
    if (!profile) return kGmBuildNotRecognised;
    if (!PassesVersionGate(*profile)) {
        // Built as far as this program understands it.
        complete = false;
        ClearFullyRecognised();
    }
    const bool fixesAllowed = FixesAllowed(*profile);
    for (const GmCategoryRow& row : kGmCategoryRows) {
        if (row.onlyWithFixes && !fixesAllowed) continue;
        bool on = true;
        // One switch at 0 is enough to drop the row: with 1028 on and 37000 off, {1028, 37000} is
        // skipped.
        for (int32_t key : row.switches)
            if (key != 0 && !ReadSwitch(*profile, key)) on = false;
        if (on) row.build(*profile, checks, fixes, final, complete);
    }
    // Fixes go in ahead of the checks and the final visitors come last, whatever order the rows
    // filled the lists in.
    fixes.HandTo(table);
    checks.HandTo(table);
    final.HandTo(table);
    // Incomplete outranks not recognised: an unreadable embedded list causes both and is reported
    // as incomplete, while an unknown page box value alone gives not recognised.
    if (!complete) return kGmBuildIncomplete;
    return IsFullyRecognised() ? kGmBuildComplete : kGmBuildNotRecognised;
}

bool GmProfileBuild::PassesVersionGate(const GmProfile& profile) {
    int32_t major = -1, minor = -1;
    profile.GetVersion(major, minor);
    // The minor version matters only when the majors are equal; a lower major passes with any
    // minor.
    return major < kCurrentMajor || (major == kCurrentMajor && minor <= kCurrentMinor);
}

bool GmProfileBuild::IsFullyRecognised() { return gGmFullyRecognised; }
bool GmProfileBuild::ComplianceBuilt() { return gGmComplianceBuilt; }
void GmProfileBuild::SetFullyRecognised(bool recognised) { gGmFullyRecognised = recognised; }
void GmProfileBuild::ClearFullyRecognised() { gGmFullyRecognised = false; }

int32_t GmProfileBuild::ReadInt(const GmProfile& profile, int32_t key) { return profile.GetSetting(key).ToInt(); }

// Any value but 0 is on, negative ones included.
bool GmProfileBuild::ReadSwitch(const GmProfile& profile, int32_t key) { return ReadInt(profile, key) != 0; }

double GmProfileBuild::ReadNumber(const GmProfile& profile, int32_t key) { return profile.GetSetting(key).ToDouble(); }

GString GmProfileBuild::ReadText(const GmProfile& profile, int32_t key) { return profile.GetSetting(key); }

// The stored numbers are not the visitor levels: 0 becomes 2, 1 becomes 3, and any other value
// becomes 1.
int32_t GmProfileBuild::ReadReportLevel(const GmProfile& profile, int32_t checkKey) {
    switch (ReadInt(profile, ReportLevelKeyOf(checkKey))) {
        case 0: return 2;
        case 1: return 3;
        default: return 1;
    }
}

bool GmProfileBuild::ReadSignOff(const GmProfile& profile, int32_t checkKey) {
    // The profile-wide disable key overrides the check's own key. That key must be exactly 1;
    // unlike a switch, a 2 does not count as on.
    return ReadInt(profile, kKeyDisableSignOff) == 0 && ReadInt(profile, SignOffKeyOf(checkKey)) == 1;
}

// Version 1 stores the level itself, so 2 and 3 pass unchanged and everything else becomes 1; the
// mapping of ReadReportLevel must not be applied to it.
int32_t GmProfileBuild::ReadVersion1ReportLevel(const GmProfile& profile, int32_t key) {
    const int32_t stored = ReadInt(profile, key);
    return stored == 2 || stored == 3 ? stored : 1;
}

// A stored level of 0 gives kind 2 whatever the sign-off key holds; other levels give 1 with
// sign-off and 0 without. The disable key that ReadSignOff tests plays no part here.
int32_t GmProfileBuild::ReadReportKind(const GmProfile& profile, int32_t checkKey) {
    if (ReadInt(profile, ReportLevelKeyOf(checkKey)) == 0) return 2;
    return ReadInt(profile, SignOffKeyOf(checkKey)) == 1 ? 1 : 0;
}

// Several checks may share a level key: 30000 and 31000 both answer 30100, so changing the level
// of one changes the other.
int32_t GmProfileBuild::ReportLevelKeyOf(int32_t checkKey) {
    const int32_t index = GmCheckIndexOf(checkKey);
    return index < 0 ? -1 : kGmCheckKeyRows[index][1];
}

// Derived from the row position: 3010 is at index 3 and gets kSignOffKeyBase + 3. Inserting or
// moving a row shifts the keys of the rows after it, and saved profiles would then be read with
// the sign-off of other checks; new rows belong at the end.
int32_t GmProfileBuild::SignOffKeyOf(int32_t checkKey) {
    const int32_t index = GmCheckIndexOf(checkKey);
    return index < 0 ? 99999 : kSignOffKeyBase + index;
}

int32_t GmProfileBuild::CheckKeyCount() { return kCheckKeyCount; }

// The reference points into the held tables and is valid until GmReleaseInterpreterData.
const GTable<int32_t>& GmProfileBuild::CheckKeys() { return GmCheckKeys().keys; }

// Builds the tables ahead of their first use; the result is not needed here.
void GmStartInterpreterData() { GmCheckKeys(); }

// Ends the life of any reference obtained from CheckKeys. A later lookup builds the tables again.
void GmReleaseInterpreterData() { GmHeldCheckKeys().reset(); }

// Looks at the holder directly, because asking GmCheckKeys would build the tables.
bool GmInterpreterDataHeld() { return GmHeldCheckKeys() != nullptr; }

// The two numberings differ in order: 2 becomes 4 and 4 becomes 3. An unknown value leaves code as
// the caller set it, so it needs a starting value, and marks the profile as not fully recognised.
void GmProfileBuild::MapPageBox(int32_t value, int32_t& code) {
    switch (value) {
        case 0: code = 1; break;
        case 1: code = 2; break;
        case 2: code = 4; break;
        case 3: code = 5; break;
        case 4: code = 3; break;
        default: ClearFullyRecognised(); break;
    }
}

GString GmProfileBuild::NumberAsText(double number) {
    char text[64];
    // Writes six decimals, so 0 becomes 0.000000 and 0.1234567 becomes 0.123457. Text beyond 63
    // characters is cut.
    std::snprintf(text, sizeof(text), "%f", number);
    return GString(text);
}

// The key disables, so the sense is reversed: 0 allows fixes.
bool GmProfileBuild::FixesAllowed(const GmProfile& profile) { return ReadInt(profile, kKeyDisableFixes) == 0; }

bool GmProfileBuild::LogFixes(const GmProfile& profile) { return ReadInt(profile, kKeyLogFixes) != 0; }

void GmProfileBuild::SetCheckLogging(GOVisitorBase& check, const GmProfile& profile, int32_t checkKey) {
    check.SetLevel(ReadReportLevel(profile, checkKey));
    check.SetAllowSignOff(ReadSignOff(profile, checkKey));
}

void GmProfileBuild::SetFixLogging(GOVisitorBase& fix, const GmProfile& profile) {
    fix.EnableLogging(LogFixes(profile));
}

GOVisitorBase* GmProfileBuild::NewSelectAll() { return new GOVSelectOperator(GOVSelectOperator::kSelectAll); }

GOVisitorBase* GmProfileBuild::NewSelectOperator(int32_t code) { return new GOVSelectOperator(code); }

void GmProfileBuild::AddCheck(GmVisitorList& checks, const GmProfile& profile, int32_t checkKey, GOVisitorBase* check) {
    // Appended before its settings are read, so the list already holds the visitor if reading one
    // of them throws.
    checks.Append(check);
    SetCheckLogging(*check, profile, checkKey);
}

// Puts a select-all visitor directly in front of the check. The caller gives up the check with
// this call, also when it throws.
void GmProfileBuild::AddStandardCheck(GmVisitorList& checks, const GmProfile& profile, int32_t checkKey,
                                      GOVisitorBase* check) {
    try {
        checks.Append(NewSelectAll());
    } catch (...) {
        // The check is in no list yet, so nothing else would free it.
        delete check;
        throw;
    }
    // Kept outside the try block: from here on the list may hold the check, and deleting it above
    // would free it twice.
    AddCheck(checks, profile, checkKey, check);
}

void GmProfileBuild::AddFix(GmVisitorList& fixes, const GmProfile& profile, GOVisitorBase* fix) {
    // The same order as in AddCheck: into the list first, then the logging setting.
    fixes.Append(fix);
    SetFixLogging(*fix, profile);
}

// Adds the visitors of each embedded list as a whole or not at all. With three lists of which the
// second cannot be read, those of the first and third are added and the answer is false.
bool GmProfileBuild::AddEmbeddedActionLists(GmVisitorList& fixes, GmProfile& profile, int32_t key) {
    bool built = true;
    const bool logFixes = LogFixes(profile);
    const int32_t count = profile.GetSettingArrayCount(key);
    for (int32_t i = 0; i < count; ++i) {
        GmActionList* list = profile.GetEmbeddedActionList(key, i);
        // An absent or invalid list is passed over and does not count as a failure.
        if (!list || !list->IsValid()) continue;
        GTable<GOVisitorBase*> made;
        const int32_t code = ReadStoredActions(*list, made);
        if (code != 0) {
            // A failed read may have made some visitors already; they are in no list yet and must
            // be freed here.
            for (int32_t j = made.Count() - 1; j >= 0; --j) delete made[j];
            built = false;
            ClearFullyRecognised();
            continue;
        }
        // Only the lists that run before take the profile's logging setting; visitors of the other
        // key keep what reading gave them.
        if (key == kKeyListsBefore)
            for (int32_t j = 0; j < made.Count(); ++j) made[j]->EnableLogging(logFixes);
        // The pointers pass to the fixes list here, so made must not free them afterwards.
        fixes.AppendTable(made);
    }
    return built;
}
