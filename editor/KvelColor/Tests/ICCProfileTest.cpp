/*
 * Checks profile loading and equality, the registry of default and working profiles, and the
 * listing of the system's profiles. Profiles compare by content, while pointer comparisons show
 * where the registry hands out the same object again. The registry and the engine's settings are
 * process-wide, so tests that change a working profile put it back. The platform listing is
 * checked against two independent sources: the engine's records for the order, and raw file
 * headers for the set of profiles expected.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>

#include "EngineTypes.h"
#include "GCColorManipulation.h"
#include "GCSettingsContext.h"
#include "GUTF8Encoding.h"
#include "ICCProfile.h"
#include "KvelColorTestResources.h"
#include "OvTestSupport.h"

namespace {

using KvelColor::DefaultProfiles;
using KvelColor::ICCProfile;
using KvelColor::PlatformProfileIterator;
using kvelcolortest::ProfileFile;

KvelSys::FileSpec Spec(const std::string& path) { return KvelSys::FileSpec(path); }

class ICCProfileTest : public ::testing::Test {
protected:
    // The resource location has to be in place before a default profile is asked for. Repeated
    // calls do no harm, since the provider is made and pushed once and then reused.
    void SetUp() override { kvelcolortest::Resources(); }
};

// The exception type is named by the caller and the callable is deduced. Derived exceptions are
// caught too, so the exact message is what tells one failure from another. An unrelated exception
// type passes through and fails the test by itself.
template <typename Exception, typename Call>
void ExpectThrows(Call call, const std::string& message) {
    try {
        call();
        ADD_FAILURE() << "no exception, expected " << message;
    } catch (const Exception& error) {
        EXPECT_EQ(std::string(error.what()), message);
    }
}

TEST_F(ICCProfileTest, TwoHandlesOfOneFileAreEqual) {
    // Two separate objects are made from one file, so their equality can't come from sharing a
    // handle.
    ICCProfile a(Spec(ProfileFile("ISOcoated.icc")));
    ICCProfile b(Spec(ProfileFile("ISOcoated.icc")));
    ICCProfile other(Spec(ProfileFile("GenCMYK.icm")));
    EXPECT_TRUE(a == a);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    EXPECT_TRUE(a != other);
    EXPECT_EQ(a.GetColorSpace(), KvelColor::Cmyk);
    const std::vector<uint8_t> bytes = a.GetData();
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), ovtest::ReadFileBytes(ProfileFile("ISOcoated.icc")));
    // The bytes handed out are enough to build an equal profile again, without the file.
    std::shared_ptr<ICCProfile> fromMemory = ICCProfile::LoadFromMemory(bytes.data(), bytes.size());
    ASSERT_TRUE(fromMemory);
    EXPECT_TRUE(*fromMemory == a);
    EXPECT_FALSE(a.GetDescription().empty());
}

TEST_F(ICCProfileTest, AnXyzProfileIsValidWithoutAColorSpace) {
    ICCProfile xyz(Spec(ProfileFile("GenXYZ.icm")));
    // Construction succeeds; the failure comes when the colour space is asked for. Code that
    // accepts arbitrary profiles must expect this throw.
    ExpectThrows<std::logic_error>([&] { xyz.GetColorSpace(); }, "Invalid color space");
}

TEST_F(ICCProfileTest, FilesThatHoldNoProfileAreRefused) {
    ovtest::ScratchDir scratch;
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the profile code reads it.
    std::ofstream(scratch.File("text.icc")) << "not a profile at all, but long enough to have a header of sorts";
    ExpectThrows<std::invalid_argument>([&] { ICCProfile(Spec(scratch.File("missing.icc"))); },
                                        "ICCProfile file not found");
    ExpectThrows<std::invalid_argument>([&] { ICCProfile(Spec(scratch.File("text.icc"))); },
                                        "Not a valid ICCProfile");
    ExpectThrows<std::invalid_argument>([&] { ICCProfile("abc", 3); }, "Not a valid ICCProfile");
    // The same bad inputs that make the constructors throw give a null pointer from the Load
    // functions, so callers choose between an exception and a test of the result.
    EXPECT_FALSE(ICCProfile::LoadFromFile(Spec(scratch.File("missing.icc"))));
    EXPECT_FALSE(ICCProfile::LoadFromFile(Spec(scratch.File("text.icc"))));
    EXPECT_FALSE(ICCProfile::LoadFromMemory("abc", 3));
}

TEST_F(ICCProfileTest, DefaultsAreTheShippedProfilesOnceEach) {
    DefaultProfiles& registry = DefaultProfiles::Instance();
    struct Case {
        KvelColor::ColorSpace kind;
        const char* file;
    } const cases[] = {{KvelColor::Gray, "GenGray.icm"},
                       {KvelColor::Rgb, "sRGB_IEC61966-2-1_noBPC.icc"},
                       {KvelColor::Cmyk, "ISOcoated.icc"},
                       {KvelColor::Lab, "GenLab.icm"}};
    for (const Case& c : cases) {
        for (int32_t side : {KvelColor::kSourceSide, KvelColor::kDestinationSide}) {
            std::shared_ptr<ICCProfile> profile = registry.GetDefaultProfile(c.kind, side);
            ASSERT_TRUE(profile) << c.file;
            EXPECT_TRUE(*profile == ICCProfile(Spec(ProfileFile(c.file)))) << c.file;
            // A second request must return the very same object, not an equal copy: the default is
            // loaded once and kept.
            EXPECT_EQ(profile.get(), registry.GetDefaultProfile(c.kind, side).get()) << c.file;
            // Both setting sets of the engine hold it.
            const int32_t family = KvelColor::GetEngineColorType(c.kind);
            const int32_t direction = side == KvelColor::kSourceSide ? GCSettingsContext::kSource
                                                                      : GCSettingsContext::kDestination;
            // Each default has to reach each slot of its family and direction, and be marked as
            // set there; a registry that kept the profile to itself would fail here.
            for (int32_t slot = 0; slot < GCSettingsContext::kSlotCount; ++slot) {
                ASSERT_NE(GCSettingsContext::Instance().GetProfile(family, direction, slot), nullptr);
                EXPECT_TRUE(GCSettingsContext::Instance().IsProfileSet(family, direction, slot));
            }
        }
    }
    EXPECT_EQ(registry.GetGrayProfile(1).get(), registry.GetDefaultProfile(KvelColor::Gray, 1).get());
    EXPECT_TRUE(*registry.GetGenericCmykProfile() == ICCProfile(Spec(ProfileFile("GenCMYK.icm"))));
    EXPECT_EQ(registry.GetGenericCmykProfile().get(), registry.GetGenericCmykProfile().get());
    // HSB has no default profile, and asking for one throws rather than returning null.
    ExpectThrows<std::logic_error>([&] { registry.GetDefaultProfile(KvelColor::Hsb, 0); },
                                   "Unimplemented color space.");
    ASSERT_NE(GCXYZProfile::Get(), nullptr);
    EXPECT_EQ(GCXYZProfile::Get()->GetColorSpaceKind(), 15);
}

TEST_F(ICCProfileTest, WorkingProfiles) {
    DefaultProfiles& registry = DefaultProfiles::Instance();
    // With no working CMYK profile chosen, the getter falls back to the default for side 0.
    EXPECT_EQ(registry.GetWorkingCmykProfile().get(), registry.GetCmykProfile(0).get());
    std::shared_ptr<ICCProfile> generic = ICCProfile::LoadFromFile(Spec(ProfileFile("GenCMYK.icm")));
    registry.SetWorkingCmykProfile(generic);
    EXPECT_EQ(registry.GetWorkingCmykProfile().get(), generic.get());
    // Null withdraws the choice, which also leaves the shared registry clean for later tests.
    registry.SetWorkingCmykProfile(nullptr);

    // Kept so that the shipped profile can be put back at the end, as the registry outlives this
    // test.
    std::shared_ptr<ICCProfile> shipped = registry.GetRgbProfile(KvelColor::kSourceSide);
    std::shared_ptr<ICCProfile> adobe =
        ICCProfile::LoadFromFile(Spec("/usr/share/color/icc/compatibleWithAdobeRGB1998.icc"));
    ASSERT_TRUE(adobe);
    registry.SetRgbWorkingProfile(adobe, KvelColor::kSourceSide);
    EXPECT_EQ(registry.GetRgbProfile(KvelColor::kSourceSide).get(), adobe.get());
    // Replacing the source side must leave the destination side on the shipped profile.
    EXPECT_TRUE(*registry.GetRgbProfile(KvelColor::kDestinationSide) == *shipped);
    // The new profile must also arrive in the engine's settings, in each source slot. The
    // comparison is by profile content, since the engine may hold a handle of its own.
    for (int32_t slot = 0; slot < GCSettingsContext::kSlotCount; ++slot) {
        GCICCProfile* engine = GCSettingsContext::Instance().GetProfile(3, GCSettingsContext::kSource, slot);
        ASSERT_NE(engine, nullptr);
        EXPECT_TRUE(engine->IsSameProfile(*adobe->GetProfile()));
    }
    registry.SetRgbWorkingProfile(shipped, KvelColor::kSourceSide);
    EXPECT_EQ(registry.GetRgbProfile(KvelColor::kSourceSide).get(), shipped.get());
}

TEST_F(ICCProfileTest, ColorEngineChoices) {
    DefaultProfiles& registry = DefaultProfiles::Instance();
    EXPECT_TRUE(registry.IsColorEngineAvailable(0));
    EXPECT_FALSE(registry.IsColorEngineAvailable(1));
    EXPECT_TRUE(registry.IsColorEngineAvailable(2));
    EXPECT_FALSE(registry.IsColorEngineAvailable(7));
    // An unavailable choice reads back as 0. The 2 placed before each refused value matters: after
    // 2, setting 7 must give 0, which shows a reset and not merely an ignored call that left 0
    // standing.
    struct Case {
        int32_t choice;
        int32_t readBack;
    } const cases[] = {{2, 2}, {7, 0}, {2, 2}, {1, 0}, {2, 2}, {-1, 0}, {0, 0}};
    for (const Case& c : cases) {
        registry.SetColorEngine(c.choice);
        EXPECT_EQ(registry.GetColorEngine(), c.readBack) << c.choice;
    }
    registry.SetBlackPointCompensation(true);
    EXPECT_TRUE(registry.GetBlackPointCompensation());
    registry.SetBlackPointCompensation(false);
    EXPECT_FALSE(registry.GetBlackPointCompensation());
}

// The RGB profiles of the system's ICC folder of the listed classes, by a
// look at their headers.
std::set<std::string> RgbProfilesByHeader() {
    std::set<std::string> out;
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path root(GCColorManipulation::GetProfileFolder().GetPlatformPath().ToStdString(
        GUTF8Encoding::Instance()));
    // The error_code overloads keep an unreadable folder from throwing. A failed start gives the
    // end iterator and a failed step ends the loop, so the result may then be empty or partial.
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file()) continue;
        const std::string bytes = ovtest::ReadFileBytes(it->path().string());
        // The size test comes first because compare throws when its offset lies beyond the
        // string's end. Past it, the offsets read the ICC header's signature and colour space; 132
        // bytes cover the 128-byte header and the tag count.
        if (bytes.size() < 132 || bytes.compare(36, 4, "acsp") != 0 || bytes.compare(16, 4, "RGB ") != 0) continue;
        const std::string deviceClass = bytes.substr(12, 4);
        if (deviceClass == "scnr" || deviceClass == "mntr" || deviceClass == "prtr" || deviceClass == "spac")
            out.insert(it->path().string());
    }
    return out;
}

TEST_F(ICCProfileTest, PlatformProfilesOfAKind) {
    // Kinds with nothing to list start at the end, so a loop over them runs zero times.
    EXPECT_TRUE(PlatformProfileIterator::ProfilesOf(KvelColor::Hsb) == PlatformProfileIterator::End());
    EXPECT_TRUE(PlatformProfileIterator::ProfilesOf(KvelColor::Lab) == PlatformProfileIterator::End());
    int count = 0;
    for (PlatformProfileIterator it = PlatformProfileIterator::ProfilesOf(KvelColor::Rgb);
         it != PlatformProfileIterator::End(); ++it, ++count) {
        EXPECT_EQ((*it)->GetColorSpace(), KvelColor::Rgb);
    }
    // The records in their order, those of other classes passed over.
    GTable<KvelColor::GCICCInfo> records;
    GCColorManipulation::Instance().GetProfiles(3, records);
    PlatformProfileIterator it = PlatformProfileIterator::ProfilesOf(KvelColor::Rgb);
    const std::set<std::string> byHeader = RgbProfilesByHeader();
    std::set<std::string> listed;
    // Walks the engine's records and the iterator side by side. A record the header scan doesn't
    // know is skipped without moving the iterator; for the others the iterator must stand on the
    // same profile. With records A, X, B and X unknown, the iterator is compared at A and B.
    for (int32_t i = 0; i < records.Count(); ++i) {
        const std::string path = records[i].path.GetPlatformPath().ToStdString(GUTF8Encoding::Instance());
        if (!byHeader.count(path)) continue;
        // This has to stop the test, since the next line dereferences the iterator.
        ASSERT_TRUE(it != PlatformProfileIterator::End()) << path;
        EXPECT_TRUE(**it == ICCProfile(Spec(path))) << path;
        listed.insert(path);
        ++it;
    }
    // Nothing may be left over: the iterator ends with the records, and the profiles met on the
    // way are exactly those found by header.
    EXPECT_TRUE(it == PlatformProfileIterator::End());
    EXPECT_EQ(listed, byHeader);
    EXPECT_EQ(count, static_cast<int>(byHeader.size()));
    // Without this, an empty profile folder would satisfy the comparisons above.
    EXPECT_GT(count, 3);
    // Two iterators over lists of equal records at one position are equal.
    PlatformProfileIterator a = PlatformProfileIterator::ProfilesOf(KvelColor::Rgb);
    PlatformProfileIterator b = PlatformProfileIterator::ProfilesOf(KvelColor::Rgb);
    EXPECT_TRUE(a == b);
    // The positions go from 0 and 0 to 0 and 1, then to 1 and 1, so equality must follow the
    // position as well as the list.
    ++b;
    EXPECT_FALSE(a == b);
    ++a;
    EXPECT_TRUE(a == b);
}

}  // namespace
