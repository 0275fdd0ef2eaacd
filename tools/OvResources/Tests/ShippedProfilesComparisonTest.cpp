// Every shipped profile compared with itself and with a copy that checks
// one thing more: the copy is stricter than the shipped profile, never the
// other way round.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GODocument.h"
#include "GString.h"
#include "GmProfile.h"
#include "GmProfileFile.h"
#include "GmtPCComparison.h"
#include "LibraryResources.h"
#include "LibraryResourcesTestSupport.h"

namespace {

std::string Verdict(const GmProfile& candidate, const GmProfile& reference) {
    GmtPCComparison comparison(&candidate, &reference);
    comparison.Run();
    return comparison.identical ? "Match" : comparison.compatible ? "Stricter" : "No match";
}

bool On(const GmProfile& profile, int32_t key) { return profile.GetSetting(key).ToInt() != 0; }

// Turns on the first check that is off in a category that is on, or else
// the first category that is off with its first check. The check of
// annotations in the printable area has a rule of its own and is left out.
bool EnableOneMoreCheck(GmProfile& profile) {
    for (bool categoryOn : {true, false}) {
        for (int32_t category = 1000; category <= 1035; ++category) {
            const GTable<int32_t>* checks = GmtPCCategoryTable::ChecksOf(category);
            if (!checks || On(profile, category) != categoryOn) continue;
            for (int32_t i = 0; i < checks->Count(); ++i) {
                const int32_t check = (*checks)[i];
                if (check == 31018 || On(profile, check)) continue;
                profile.SetSettingText(category, GString("1"));
                profile.SetSettingText(check, GString("1"));
                return true;
            }
        }
    }
    return false;
}

TEST(ShippedProfilesComparisonTest, EachMatchesItselfAndIsLooserThanACopyWithOneMoreCheck) {
    LibraryResourcesEngine engine;
    size_t count = 0;
    const OrShippedProfile* shipped = ShippedProfiles(count);
    ASSERT_GT(count, 0u);
    GODocument scratch(true);
    for (size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(shipped[i].name);
        const std::string path = std::string(OV_RESOURCES_DIR) + "/" + kOrProfileFolder + "/" + shipped[i].file;
        GmProfileFile file(ortest::PathOf(path), false), again(ortest::PathOf(path), false);
        ASSERT_TRUE(file.IsValid());
        const GmProfile& profile = *file.GetProfile();
        EXPECT_EQ(Verdict(*again.GetProfile(), profile), "Match");
        GmProfile stricter(scratch.GetGADoc());
        ASSERT_TRUE(stricter.CopyFrom(*file.GetProfile()));
        ASSERT_TRUE(EnableOneMoreCheck(stricter));
        EXPECT_EQ(Verdict(stricter, profile), "Stricter");
        EXPECT_EQ(Verdict(profile, stricter), "No match");
    }
}

}  // namespace
