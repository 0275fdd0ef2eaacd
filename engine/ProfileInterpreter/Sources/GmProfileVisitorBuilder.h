#pragma once
// The profile visitor builder: fills the visitor table of a preflight run
// from a stored profile. A version-2 profile is read category by category;
// each category builder puts its select programs and fixes into the fix
// list, its select programs and checks into the check list, and the
// compliance builders what must come after every check into the final list.
// The table gets the three lists in that order, so every fix runs before
// every check.
//
// What every category builder shares is here too: the setting readers, the
// check-key tables that give each check its report level and sign-off key,
// the standard shapes of a check and a fix, and the process-wide "fully
// recognised" flag through which a builder reports a stored value it does
// not know. That flag and the lazily built tables are unguarded: one
// profile is interpreted at a time.
#include <cstdint>

#include "GString.h"
#include "GTable.h"

class GOVTable;
class GOVisitorBase;
class GmProfile;
class GmVisitorList;

// Results of the builders.
enum GmBuildResult : int32_t {
    kGmBuildComplete = 0,
    // A newer profile, or an embedded action list that could not be built.
    kGmBuildIncomplete = 1,
    // A stored value that some builder does not know (also: no profile).
    kGmBuildNotRecognised = 2,
    // A format version this program does not read (the entry only).
    kGmBuildUnknownFormat = 3,
};

// Fills the table from the profile: 2 without a profile, 3 (and nothing
// built) for a format version other than 1 and 2, else the result of the
// builder of the profile's version (0 for version 1).
int32_t GmProfileVisitorBuilder(GOVTable& table, GmProfile* profile);

namespace GmProfileBuild {

// The newest profile format this program reads completely.
constexpr int32_t kCurrentMajor = 2;
constexpr int32_t kCurrentMinor = 15;

// General switches of a version-2 profile.
constexpr int32_t kKeyDisableFixes = 2000;
constexpr int32_t kKeyLogFixes = 2001;
constexpr int32_t kKeyDisableSignOff = 38100;
constexpr int32_t kKeyEmbeddedLists = 1034;
constexpr int32_t kKeyListsBefore = 36100;
constexpr int32_t kKeyListsAfter = 36101;

// The version-2 builder; the lists are handed over in every case but a
// missing profile.
int32_t BuildVersion2(GOVTable& table, GmProfile* profile);
// The version-1 builder: appends straight to the table, fixes and checks
// interleaved in the order of the settings; leaves the recognised flag.
void BuildVersion1(GOVTable& table, GmProfile& profile);

// True when the stored version is not above this program's.
bool PassesVersionGate(const GmProfile& profile);

bool IsFullyRecognised();
void SetFullyRecognised(bool recognised);
// A builder met a stored value that it does not know.
void ClearFullyRecognised();
// The PDF/X compliance builder ran in the current build: the single PDF/X
// checks and the output-intent category are left to it.
bool ComplianceBuilt();

// Setting readers: an absent key reads as 0 (or empty).
int32_t ReadInt(const GmProfile& profile, int32_t key);
bool ReadSwitch(const GmProfile& profile, int32_t key);
double ReadNumber(const GmProfile& profile, int32_t key);
GString ReadText(const GmProfile& profile, int32_t key);
// Logging level from the check's report-level key: 0 gives 2, 1 gives 3,
// anything else 1.
int32_t ReadReportLevel(const GmProfile& profile, int32_t checkKey);
// Key 38100 is 0 and the check's sign-off key holds 1.
bool ReadSignOff(const GmProfile& profile, int32_t checkKey);
// A version-1 level: 2 gives 2, 3 gives 3, anything else 1.
int32_t ReadVersion1ReportLevel(const GmProfile& profile, int32_t key);
// 2 when the report-level key holds 0; else 1 when the sign-off key holds 1;
// else 0 (warning, sign-off, error).
int32_t ReadReportKind(const GmProfile& profile, int32_t checkKey);

// The check-key tables (the index order is stored: sign-off keys are
// numbered by it).
constexpr int32_t kCheckKeyCount = 156;
constexpr int32_t kSignOffKeyBase = 100000;
// -1 for a key that is no check key.
int32_t ReportLevelKeyOf(int32_t checkKey);
// 99999 for a key that is no check key.
int32_t SignOffKeyOf(int32_t checkKey);
int32_t CheckKeyCount();
// The check keys in index order.
const GTable<int32_t>& CheckKeys();

// A stored page box (0 media, 1 crop, 2 trim, 3 bleed, 4 art) as the
// visitors' box code (1 media, 2 crop, 3 art, 4 trim, 5 bleed); another
// value clears the flag and leaves `code` as the caller set it.
void MapPageBox(int32_t value, int32_t& code);
// The number as a setting value ("%f").
GString NumberAsText(double number);

// Key 2000 is 0.
bool FixesAllowed(const GmProfile& profile);
// Key 2001 is not 0.
bool LogFixes(const GmProfile& profile);

// Gives the check the report level and sign-off flag of its check key.
void SetCheckLogging(GOVisitorBase& check, const GmProfile& profile, int32_t checkKey);
// Switches the fix's logging by key 2001.
void SetFixLogging(GOVisitorBase& fix, const GmProfile& profile);
// The standard check: "Select all", then the check with the logging of its
// key, to the list.
void AddStandardCheck(GmVisitorList& checks, const GmProfile& profile, int32_t checkKey, GOVisitorBase* check);
// Appends the check with the logging of its key (no select program).
void AddCheck(GmVisitorList& checks, const GmProfile& profile, int32_t checkKey, GOVisitorBase* check);
// Appends the fix with its logging switched by key 2001.
void AddFix(GmVisitorList& fixes, const GmProfile& profile, GOVisitorBase* fix);
// A new "Select all" operator.
GOVisitorBase* NewSelectAll();
GOVisitorBase* NewSelectOperator(int32_t code);

// Adds the valid action lists embedded under the key to the fix list; the
// lists under 36100 get their logging switched by key 2001. False when one
// of them could not be built (its visitors are dropped).
bool AddEmbeddedActionLists(GmVisitorList& fixes, GmProfile& profile, int32_t key);

}  // namespace GmProfileBuild
