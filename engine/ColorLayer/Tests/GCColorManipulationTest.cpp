// The colour facade: the installed profiles of each colour space, the
// generic CMYK profile, and the registry of characterised printing
// conditions.
#include "GCColorManipulation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "GCSettingsContext.h"
#include "GException.h"
#include "GICCProfileReader.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"
#include "OvTestSupport.h"

namespace {

// Both overloads yield a UTF-8 std::string, so expectations compare and print plain text; the path
// form goes through the platform path and then the first overload.
std::string GCMTText(const GString& text) { return text.ToStdString(GUTF8Encoding::Instance()); }
std::string GCMTText(const GPathName& path) { return GCMTText(path.GetPlatformPath()); }

// One absent file is enough to make this false, and the tests that open or list installed profiles
// then skip. The level test does not ask: it compares reader pointers and null only, never what a
// profile holds.
bool GCMTHaveProfiles() {
    return std::filesystem::exists("/usr/share/color/icc/Gray.icc") &&
           std::filesystem::exists("/usr/share/color/icc/sRGB.icc") &&
           std::filesystem::exists("/usr/share/color/icc/ghostscript/default_cmyk.icc");
}

// The data colour space of the file's header, read by the test itself.
std::string GCMTHeaderSpace(const std::string& path) { return ovtest::ReadFileBytes(path).substr(16, 4); }

// String tables are process-wide state. Each test begins with the tables terminated and string
// files disabled, and terminates them again at its end, so texts entered by one test are not there
// for the next.
class GCColorManipulationTest : public ::testing::Test {
protected:
    void SetUp() override {
        GStringTable::Terminate();
        GStringTable::DisableStringFiles();
    }
    void TearDown() override { GStringTable::Terminate(); }
};


// A reader over a copy of an installed profile.
GICCProfileReader* GCMTReader(const char* path) { return new GICCProfileReader(GPathName(path)); }

// Walks a lookup down the stack of levels to the settings at its base. Queries take 1 for objects
// and 3 for images, while the settings use slots 0 and 1, so a value set in slot 1 must show up
// under 3. Levels and settings are singletons, hence the two resets before anything is set.
TEST_F(GCColorManipulationTest, LevelsFallThroughToTheSettingsBase) {
    GCColorManipulation& cm = GCColorManipulation::Instance();
    GCSettingsContext& settings = GCSettingsContext::Instance();
    cm.ResetLevels();
    settings.Reset();
    // The base level is the settings': slot 0 objects, slot 1 images.
    settings.SetMode(1, GCSettingsContext::kModeOn);
    settings.SetConversion(0, 4);
    settings.SetSideValues(0, 1, 0);
    settings.SetProfile(4, 1, 0, GCMTReader("/usr/share/color/icc/ghostscript/default_cmyk.icc"), GPathName("/c"));
    int32_t intent = 0;
    EXPECT_FALSE(cm.IsColorManaged(1));
    EXPECT_TRUE(cm.IsColorManaged(3));
    EXPECT_TRUE(cm.GetRenderingIntent(1, intent));
    EXPECT_EQ(intent, 4);
    EXPECT_FALSE(cm.GetRenderingIntent(3, intent));
    // The side values 1 and 0 of slot 0 come back as 1 and 2: a stored 0 is reported as 2, not as
    // 0.
    EXPECT_EQ(cm.GetOverrideSourceProfiles(1), 1);
    EXPECT_EQ(cm.GetOverrideTargetProfiles(1), 2);
    // Kind 12 finds the profile that was stored under kind 4, so the lookup reduces a kind to its
    // family first. The next line asks for images, whose slot got no profile, and must get null
    // rather than the objects' one.
    EXPECT_EQ(cm.GetProfile(12, 1, 1), settings.GetProfile(4, 1, 0));
    EXPECT_EQ(cm.GetProfile(4, 1, 3), nullptr);
    EXPECT_EQ(cm.GetEngineType(), GCColorEngines::GetSelected());

    // The new level sets the mode and the target override for objects but the rendering intent for
    // images. What it leaves unset must still come from the settings, as the target override of
    // images does below, which stays 2.
    cm.PushLevel();
    EXPECT_EQ(cm.GetLevelCount(), 1);
    cm.SetCMMMode(1, GCColorManipulation::kObjects);
    cm.SetRenderingIntent(1, GCColorManipulation::kImages);
    cm.SetOverrideTargetProfiles(1, GCColorManipulation::kObjects);
    // A level's profile of mode 2 hides the one below; mode 0 lets it through.
    cm.SetProfile(4, 1, GCMTReader("/usr/share/color/icc/ghostscript/ps_cmyk.icc"), GCColorManipulation::kObjects);
    // The level has a profile by now but its mode is still 0, so the settings' reader is the
    // answer. Setting a profile alone does not put it to use.
    EXPECT_EQ(cm.GetProfile(4, 1, 1), settings.GetProfile(4, 1, 0));
    cm.SetProfileMode(4, 1, 2, GCColorManipulation::kObjects);
    EXPECT_EQ(cm.GetProfile(4, 1, 1), nullptr);
    // Mode 1 puts the level's own reader in force. The reader set before the two mode changes is
    // still there, so mode 2 hid it without dropping it.
    cm.SetProfileMode(4, 1, 1, GCColorManipulation::kObjects);
    ASSERT_NE(cm.GetProfile(4, 1, 1), nullptr);
    EXPECT_NE(cm.GetProfile(4, 1, 1), settings.GetProfile(4, 1, 0));
    EXPECT_TRUE(cm.IsColorManaged(1));
    EXPECT_TRUE(cm.GetRenderingIntent(3, intent));
    EXPECT_EQ(intent, 1);
    EXPECT_EQ(cm.GetOverrideTargetProfiles(1), 1);
    EXPECT_EQ(cm.GetOverrideTargetProfiles(3), 2);

    // Device links: mode 2 hides an entry of a lower level.
    ColorTypePair pair;
    pair.source = 3;
    pair.target = 4;
    // An ordinary sRGB profile does as the mapped one, because these lookups only test whether an
    // entry is found for the pair and never convert with it.
    cm.SetMappedProfile(pair, GCMTReader("/usr/share/color/icc/sRGB.icc"), GCColorManipulation::kObjects);
    EXPECT_NE(cm.FindMappedProfile(pair, 1), nullptr);
    EXPECT_EQ(cm.FindMappedProfile(pair, 3), nullptr);
    // The second level starts without entries, so the pair is found one level below. Mode 2 is
    // then set on a level that has no profile of its own for the pair, and that alone must end the
    // search with null; popping the level brings the entry back.
    cm.PushLevel();
    EXPECT_NE(cm.FindMappedProfile(pair, 1), nullptr);
    cm.SetMappedProfileMode(pair, 2, GCColorManipulation::kObjects);
    EXPECT_EQ(cm.FindMappedProfile(pair, 1), nullptr);
    cm.PopLevel();
    EXPECT_NE(cm.FindMappedProfile(pair, 1), nullptr);

    // This pop takes the count from 1 to 0. The next one meets an empty stack and must leave the
    // count at 0 instead of going negative or throwing.
    cm.PopLevel();
    cm.PopLevel();
    EXPECT_EQ(cm.GetLevelCount(), 0);
    EXPECT_FALSE(cm.IsColorManaged(1));
    // The settings outlive the test, so the modes and the profile given to them above are cleared
    // here.
    settings.Reset();
}

// Setting a level's engine installs the matching converter factory at once, and popping a level
// must install the one that then applies. Three levels with engines 0, 2 and 3 are stacked and
// removed again between Start and Stop, and the installed kind is checked after each step.
TEST_F(GCColorManipulationTest, EnginesFollowTheirLevels) {
    GCColorManipulation& cm = GCColorManipulation::Instance();
    cm.ResetLevels();
    GCColorManagement::Start();
    cm.PushLevel();
    cm.SetEngineType(0);
    EXPECT_EQ(GCConverterFactory::Installed()->GetKind(), 0);
    // The black-point flag is read only from levels of engines 2 and 3.
    cm.SetBlackPointCompensation(true);
    EXPECT_FALSE(cm.GetBlackPointCompensation(1));
    cm.PushLevel();
    cm.SetEngineType(2);
    EXPECT_EQ(GCConverterFactory::Installed()->GetKind(), GCConverterFactory::kUnavailableKind);
    cm.PushLevel();
    cm.SetEngineType(3);
    cm.SetBlackPointCompensation(true);
    EXPECT_TRUE(cm.GetBlackPointCompensation(1));
    EXPECT_EQ(GCConverterFactory::Installed()->GetKind(), 3);
    // An unknown engine number throws. The level pushed for engine 3 is still the top one, so the
    // pop below leads back to engine 2.
    EXPECT_THROW(cm.SetEngineType(7), GException);
    // Popping hands the engine back to the nearest level that names one.
    cm.PopLevel();
    EXPECT_EQ(GCConverterFactory::Installed()->GetKind(), GCConverterFactory::kUnavailableKind);
    // The engine 0 level further down still holds a black-point flag of true, but neither it nor
    // the engine 2 level, where none was set, may give true here.
    EXPECT_FALSE(cm.GetBlackPointCompensation(1));
    cm.PopLevel();
    EXPECT_EQ(GCConverterFactory::Installed()->GetKind(), 0);
    cm.PopLevel();
    // With no level left, the engine selected in GCColorEngines decides which factory is
    // installed.
    EXPECT_EQ(GCConverterFactory::Installed()->GetKind(), GCColorEngines::GetSelected());
    GCColorManagement::Stop();
}

TEST_F(GCColorManipulationTest, OptionBitsOfTheNearestLevel) {
    GCColorManipulation& cm = GCColorManipulation::Instance();
    cm.ResetLevels();
    EXPECT_EQ(cm.GetFlags(0), 0);
    {
        // The object stands for one level during its scope. Option 1 is left on at the end of the
        // block on purpose: its flag reads 0 afterwards and the count is 0, which shows that
        // leaving the scope removed the level together with its options.
        GCColorManipulation::Level level;
        cm.SetOption(2, true);
        EXPECT_EQ(cm.GetFlags(2), 1);
        EXPECT_EQ(cm.GetFlags(0), 0);
        cm.SetOption(2, false);
        EXPECT_EQ(cm.GetFlags(2), 0);
        cm.SetOption(1, true);
    }
    EXPECT_EQ(cm.GetFlags(1), 0);
    EXPECT_EQ(cm.GetLevelCount(), 0);
}

}  // namespace

// Row numbers cannot be worked out from the names: FOGRA9 is row 19 but FOGRA11 is row 20, and
// CGATS TR 006 at row 60 comes before CGATS TR 002 at row 63. The samples therefore sit around
// such jumps and at both ends, 0 and 70. Code that keeps a row index depends on this order.
TEST_F(GCColorManipulationTest, TheRegistryHasItsRowsInTheirStoredOrder) {
    const GCColorManipulation& cm = GCColorManipulation::Instance();
    ASSERT_EQ(cm.GetOutputConditionCount(), 71);
    struct Row {
        int32_t index;
        const char* identifier;
    };
    const Row rows[] = {{0, "CGATS TR 001"}, {3, "OF-COM-PO-P3-F60"}, {10, "NW-NE F40"}, {11, "FOGRA1"},
                        {19, "FOGRA9"},      {20, "FOGRA11"},         {47, "FOGRA38"},   {48, "IFRA22"},
                        {50, "IFRA26"},      {56, "FOGRA39"},         {60, "CGATS TR 006"}, {63, "CGATS TR 002"},
                        {64, "FOGRA41"},     {70, "FOGRA47"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.identifier);
        EXPECT_EQ(GCMTText(cm.GetOutputConditionIdentifier(row.index)), row.identifier);
        EXPECT_EQ(GCMTText(cm.GetOutputConditionShownName(row.index)), row.identifier);
        EXPECT_EQ(GCMTText(cm.GetOutputConditionRegistryName(row.index)), "http://www.color.org");
        EXPECT_EQ(GCMTText(cm.GetOutputConditionText(row.index)), "CMYK");
        // A reverse search limited to position 0 is a test for a prefix: the description has to
        // begin with the identifier, a space and a line break.
        EXPECT_EQ(GCMTText(cm.GetOutputConditionDescription(row.index)).rfind(std::string(row.identifier) + " \n", 0),
                  0u);
        // The way back from the two texts must give the same row, so no earlier row may carry the
        // same pair.
        EXPECT_EQ(cm.FindOutputCondition(GString(row.identifier), GString(GCColorManipulation::GetICCRegistryName())),
                  row.index);
    }
    EXPECT_EQ(GCMTText(cm.GetOutputConditionDescription(0)), "CGATS TR 001 \nSWOP (Publication) printing in USA");
    // Outside the rows every text is empty.
    for (int32_t index : {-1, 71, 100}) {
        // Index 71 is one past the last row, and -1 is what a failed search returns, so a search
        // result can be passed on unchecked and gives empty texts.
        EXPECT_TRUE(cm.GetOutputConditionIdentifier(index).IsEmpty()) << index;
        EXPECT_TRUE(cm.GetOutputConditionText(index).IsEmpty()) << index;
    }
    // Both texts must match.
    EXPECT_EQ(cm.FindOutputCondition(GString("FOGRA39"), GString("http://www.color.org/")), -1);
    // The comparison is exact: one extra slash in the registry name above was enough to miss. Two
    // empty texts must not match either, although rows outside the table answer with empty texts.
    EXPECT_EQ(cm.FindOutputCondition(GString("Custom"), GString("http://www.color.org")), -1);
    EXPECT_EQ(cm.FindOutputCondition(GString(""), GString("")), -1);
}

TEST_F(GCColorManipulationTest, TheRegistryTextsAreThereForEveryReaderOfTheStringTables) {
    GCColorManipulation::RegisterOutputConditions();
    GString text;
    // The identifier of a row has the string number 500000 plus its index, so 500056 is row 56. By
    // the same sum 500071 would be row 71, which does not exist, and the lookup further down must
    // fail.
    ASSERT_TRUE(GStringTable::GetString(500056, text));
    EXPECT_EQ(GCMTText(text), "FOGRA39");
    ASSERT_TRUE(GStringTable::GetString(500170, text));
    EXPECT_EQ(GCMTText(text), "http://www.color.org");
    EXPECT_FALSE(GStringTable::GetString(500071, text));
    // After the tables are reset the lookups enter the texts again.
    GStringTable::Terminate();
    EXPECT_EQ(GCColorManipulation::Instance().GetOutputConditionCount(), 71);
}

TEST_F(GCColorManipulationTest, InstalledProfilesOfEachSpaceAreListedInPathOrder) {
    if (!GCMTHaveProfiles()) GTEST_SKIP() << "needs the installed ICC profiles";
    struct Row {
        int32_t space;
        const char* header;
        const char* expected;
    };
    const Row rows[] = {{2, "GRAY", "/usr/share/color/icc/Gray.icc"},
                        {3, "RGB ", "/usr/share/color/icc/sRGB.icc"},
                        {4, "CMYK", "/usr/share/color/icc/ghostscript/default_cmyk.icc"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.space);
        GTable<GCInstalledProfile> profiles;
        GCColorManipulation::Instance().GetProfiles(row.space, profiles);
        ASSERT_GT(profiles.Count(), 0);
        bool found = false;
        for (int32_t i = 0; i < profiles.Count(); ++i) {
            const std::string path = GCMTText(profiles[i].path);
            // The expected signature is taken from bytes 16 to 19 of the file itself, so a mistake
            // in the profile reader cannot confirm itself.
            EXPECT_EQ(GCMTHeaderSpace(path), row.header) << path;
            EXPECT_EQ(profiles[i].space, row.space);
            if (i > 0) {
                // Strictly less, so the check covers duplicates as well as order: a path listed
                // twice would fail it.
                EXPECT_LT(GCMTText(profiles[i - 1].path), path);
            }
            found = found || path == row.expected;
            if (path == row.expected) {
                EXPECT_FALSE(profiles[i].description.IsEmpty());
                // Open returns a reader that the caller has to delete.
                std::unique_ptr<GICCProfileReader> reader(profiles[i].Open());
                EXPECT_TRUE(reader->IsValid());
                EXPECT_EQ(reader->GetColorSpaceKind(), row.space);
            }
        }
        EXPECT_TRUE(found) << row.expected;
    }
    // The profile reader knows kinds 8 and 15 too, for Lab and XYZ, but this listing gives nothing
    // for them even if such profiles are installed.
    for (int32_t space : {0, 1, 5, 8, 15}) {
        GTable<GCInstalledProfile> profiles;
        GCColorManipulation::Instance().GetProfiles(space, profiles);
        EXPECT_EQ(profiles.Count(), 0) << space;
    }
}

TEST_F(GCColorManipulationTest, FilesThatHoldNoProfileArePassedOver) {
    if (!GCMTHaveProfiles()) GTEST_SKIP() << "needs the installed ICC profiles";
    ovtest::ScratchDir scratch;
    std::filesystem::create_directories(scratch.File("deeper/still"));
    std::filesystem::copy_file("/usr/share/color/icc/Gray.icc", scratch.File("deeper/still/copy.icc"));
    std::filesystem::copy_file("/usr/share/color/icc/sRGB.icc", scratch.File("rgb.icc"));
    const std::string gray = ovtest::ReadFileBytes("/usr/share/color/icc/Gray.icc");
    // 200 bytes keep the whole 128-byte header, so the colour space still reads as gray. Only the
    // comparison with the size field in the header shows that the file is cut short.
    std::ofstream(scratch.File("truncated.icc"), std::ios::binary) << gray.substr(0, 200);
    std::ofstream(scratch.File("garbage.icc")) << "no profile here";
    // The link points back to the top of the scratch folder. A search that followed it would find
    // the same copy under ever longer paths.
    std::filesystem::create_directory_symlink(scratch.Path(), scratch.File("deeper/loop"));
    GTable<GCInstalledProfile> profiles;
    GCColorManipulation::GetProfilesIn(GPathName(scratch.Path().c_str()), 2, profiles);
    // One entry remains of the tree: the RGB file has the wrong space, the two damaged files are
    // no profiles, and the linked folder adds nothing.
    ASSERT_EQ(profiles.Count(), 1);
    EXPECT_EQ(GCMTText(profiles[0].path), scratch.File("deeper/still/copy.icc"));
    // The table still holds the entry found before. A missing folder must empty it, not leave the
    // old result standing.
    GCColorManipulation::GetProfilesIn(GPathName(scratch.File("absent").c_str()), 2, profiles);
    EXPECT_EQ(profiles.Count(), 0);
}

TEST_F(GCColorManipulationTest, TheDefaultProfileOfKind4IsAnInstalledCMYKProfile) {
    GPathName path;
    GCColorManipulation::Instance().GetDefaultProfilePath(4, path);
    if (!GCMTHaveProfiles()) GTEST_SKIP() << "needs the installed ICC profiles";
    ASSERT_FALSE(path.GetString().IsEmpty());
    GICCProfileReader reader(path);
    EXPECT_EQ(reader.GetColorSpaceKind(), 4);
    EXPECT_EQ(reader.GetDeviceClass(), GICCProfileReader::Signature("prtr"));
    // On the first pass the path still holds the CMYK file found above, so the empty result also
    // shows that the call clears its output for kinds without a default.
    for (int32_t kind : {0, 2, 3, 5}) {
        GCColorManipulation::Instance().GetDefaultProfilePath(kind, path);
        EXPECT_TRUE(path.GetString().IsEmpty()) << kind;
    }
}

TEST_F(GCColorManipulationTest, AProfileFileIsReadAgainOnlyWhenItChanged) {
    if (!GCMTHaveProfiles()) GTEST_SKIP() << "needs the installed ICC profiles";
    ovtest::ScratchDir scratch;
    const std::string file = scratch.File("profile.icc");
    std::filesystem::copy_file("/usr/share/color/icc/Gray.icc", file);
    GTable<GCInstalledProfile> profiles;
    GCColorManipulation::GetProfilesIn(GPathName(scratch.Path().c_str()), 2, profiles);
    ASSERT_EQ(profiles.Count(), 1);
    GICCProfileReader gray{GPathName("/usr/share/color/icc/Gray.icc")};
    uint8_t digest[16];
    gray.GetDigest(digest);
    EXPECT_EQ(ovtest::HexText(std::string(reinterpret_cast<const char*>(profiles[0].digest), 16)),
              ovtest::HexText(std::string(reinterpret_cast<const char*>(digest), 16)));
    // The counter belongs to the class and runs on across tests, so only differences mean
    // anything. Asking for space 3 as well must not cost a read: what is remembered about a file
    // serves every space, not just the one first asked for.
    const int64_t reads = GCColorManipulation::GetProfileReadCount();
    GCColorManipulation::GetProfilesIn(GPathName(scratch.Path().c_str()), 2, profiles);
    GCColorManipulation::GetProfilesIn(GPathName(scratch.Path().c_str()), 3, profiles);
    EXPECT_EQ(GCColorManipulation::GetProfileReadCount(), reads);
    // Another profile of another size in its place.
    std::filesystem::copy_file("/usr/share/color/icc/sRGB.icc", file, std::filesystem::copy_options::overwrite_existing);
    GCColorManipulation::GetProfilesIn(GPathName(scratch.Path().c_str()), 2, profiles);
    EXPECT_EQ(profiles.Count(), 0);
    GCColorManipulation::GetProfilesIn(GPathName(scratch.Path().c_str()), 3, profiles);
    EXPECT_EQ(profiles.Count(), 1);
    // Two listings after the change cost a single read, because the first one already renewed what
    // is known of the file, even though it was looking for another space.
    EXPECT_EQ(GCColorManipulation::GetProfileReadCount(), reads + 1);
}
