// The colour-management settings that the conversion, the ICC tagging
// fixes and the ICC tag checks share: the key fall-back, the codes passed
// on, and the target profile taken from the slots.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "GmColorManagementSettings.h"
#include "GmInterpreterTestSupport.h"
#include "GmProfileData.h"
#include "OvTestSupport.h"

namespace {

using gmitest::Settings;
namespace cm = GmColorManagement;

// The helper reads in binary mode, so that the bytes compare exactly. A file that cannot be opened
// reads as an empty string, just like an empty file, so callers must check success separately.
class GmColorManagementSettingsTest : public gmitest::InterpreterTest {
protected:
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

TEST_F(GmColorManagementSettingsTest, KeysFallBackInTheirOrder) {
    // 9295 sends an image key to the one 100 lower, and 9299 or 9399 sends a target to the source
    // one lower. Both steps can follow each other: 9401 goes to 9301 and then to 9300. Once the
    // settings are shared, 9399 no longer counts, and without sharing 9299 leaves the image keys
    // alone. Keys such as 9399, 9408 and 9409 stay as they are.
    const struct {
        Settings settings;
        std::vector<std::pair<int32_t, int32_t>> keys;
    } rows[] = {
        {{{9295, "1"}},
         {{9401, 9301}, {9407, 9307}, {9398, 9298}, {9400, 9300}, {9410, 9310}, {9399, 9399}, {9408, 9408},
          {9409, 9409}, {9301, 9301}}},
        {{{9295, "1"}, {9299, "1"}}, {{9401, 9300}, {9403, 9302}, {9405, 9304}, {9407, 9306}, {9301, 9300}}},
        {{{9295, "1"}, {9399, "1"}}, {{9401, 9301}, {9403, 9303}}},
        {{{9399, "1"}, {9299, "1"}}, {{9401, 9400}, {9407, 9406}, {9301, 9300}, {9400, 9400}, {9398, 9398}}},
        {{}, {{9401, 9401}, {9403, 9403}, {9405, 9405}, {9407, 9407}, {9398, 9398}}},
        {{{9299, "1"}}, {{9401, 9401}, {9305, 9304}, {9304, 9304}, {9308, 9308}, {9300, 9300}}},
    };
    for (const auto& row : rows) {
        const GmProfile& profile = Profile(row.settings);
        for (const auto& key : row.keys) EXPECT_EQ(cm::ColorKeyFallBack(profile, key.first), key.second) << key.first;
    }
}

TEST_F(GmColorManagementSettingsTest, ImagesFollowAllObjectsWhenTheSettingsAreShared) {
    EXPECT_TRUE(cm::ImagesEnabled(Profile({{9295, "1"}, {9298, "1"}, {9398, "0"}})));
    EXPECT_FALSE(cm::ImagesEnabled(Profile({{9295, "1"}, {9298, "0"}, {9398, "1"}})));
    EXPECT_TRUE(cm::ImagesEnabled(Profile({{9295, "0"}, {9298, "0"}, {9398, "1"}})));
    // With no setting for sharing the images are on their own, and their missing switch counts as
    // off.
    EXPECT_FALSE(cm::ImagesEnabled(Profile({{9298, "1"}})));
}

TEST_F(GmColorManagementSettingsTest, IntentsAndEnginesAsTheVisitorsNumberThem) {
    // Codes 1 to 4 are reordered and not shifted, and anything outside 0 to 4 becomes 0. For the
    // engines below, 2 and 3 pass unchanged and all other values tried become 1.
    const int32_t intents[][2] = {{0, 0}, {1, 3}, {2, 4}, {3, 2}, {4, 1}, {5, 0}, {7, 0}, {-1, 0}};
    for (const auto& row : intents) EXPECT_EQ(cm::RenderingIntentCode(row[0]), row[1]) << row[0];
    const int32_t engines[][2] = {{0, 1}, {1, 1}, {2, 2}, {3, 3}, {4, 1}, {5, 1}, {-2, 1}};
    for (const auto& row : engines) EXPECT_EQ(cm::EngineCode(row[0]), row[1]) << row[0];
}

TEST_F(GmColorManagementSettingsTest, TargetProfilesComeFromTheirSlotOrItsFallBack) {
    // The settings here are slot descriptions, and the content names the slot whose bytes must
    // arrive. In the fifth row 9299 makes 9300 win although the target has a description too; in
    // the sixth the empty target description alone causes the fall-back.
    const struct {
        Settings settings;
        int32_t category, space;
        const char* content;  // nullptr: no profile
    } rows[] = {
        // An empty image target takes the image source.
        {{{9402, "Source RGB"}, {9403, ""}}, 1, 1, "bytes of 9402"},
        {{{9402, "Source RGB"}, {9403, "Target RGB"}}, 1, 1, "bytes of 9403"},
        // Shared settings: the image target is the target of all objects.
        {{{9295, "1"}, {9301, "Gray target"}, {9401, "ignored"}}, 1, 0, "bytes of 9301"},
        {{{9295, "1"}, {9300, "Gray source"}, {9400, "ignored"}}, 1, 0, "bytes of 9300"},
        {{{9299, "1"}, {9300, "Gray source"}, {9301, "Gray target"}}, 0, 0, "bytes of 9300"},
        {{{9301, ""}, {9300, "Gray source"}}, 0, 0, "bytes of 9300"},
        {{{9307, "Lab target"}}, 0, 3, "bytes of 9307"},
        // A description makes the slot; the stream alone is no profile.
        {{{9305, ""}, {9304, ""}}, 0, 2, nullptr},
        {{}, 1, 2, nullptr},
    };
    int32_t n = 0;
    for (const auto& row : rows) {
        GmProfile& profile = Profile(row.settings);
        // Streams go into these slots whether or not they have a description, and each holds its
        // own key. The extracted text therefore tells which slot was read, and the description
        // alone decides.
        for (int32_t key : {9300, 9301, 9304, 9305, 9307, 9400, 9401, 9402, 9403})
            gmitest::AttachData(profile, key, "bytes of " + std::to_string(key));
        // The file exists and is empty before the call, so a row without a profile also proves
        // that nothing was written to it.
        const std::string path = File("target" + std::to_string(n) + ".icm");
        { std::ofstream(path) << ""; }
        EXPECT_EQ(cm::FillTargetProfileFile(profile, row.category, row.space, gmtest::PathOf(path)), row.content != nullptr)
            << n;
        EXPECT_EQ(Read(path), row.content ? row.content : "") << n;
        ++n;
    }
}

// A profile file stored in a slot, saved, opened again and extracted comes
// back byte for byte, under the description another reader finds in it.
TEST_F(GmColorManagementSettingsTest, StoredProfilesComeBackUnchanged) {
    const char* const files[] = {"sRGB.icc", "Gray.icc", "ITULab.icc", "compatibleWithAdobeRGB1998.icc"};
    if (!ovtest::HaveTool("exiftool") || !ovtest::HaveTool("cmp")) GTEST_SKIP() << "needs exiftool and cmp";
    // The key moves on with each file whatever its colour space, so sRGB lands in the Gray source
    // slot 9300. Storing and extracting do not look at the space.
    int32_t key = 9300;
    for (const char* name : files) {
        const std::string source = std::string("/usr/share/color/icc/") + name;
        if (!std::ifstream(source).good()) GTEST_SKIP() << "needs icc-profiles-free";
        const std::string stored = File(std::string("stored-") + name + ".qvp");
        {
            GmProfileFile file(gmtest::PathOf(stored), true);
            StoreProfileICCFile(*file.GetProfile(), key, gmtest::PathOf(source));
            ASSERT_TRUE(file.WriteToFile());
        }
        GmProfileFile reopened(gmtest::PathOf(stored), false);
        ASSERT_TRUE(reopened.IsValid());
        const std::string extracted = File(std::string("extracted-") + name);
        ASSERT_TRUE(ExtractProfileData(*reopened.GetProfile(), key, gmtest::PathOf(extracted))) << name;
        // cmp exits with 0 only when both files have the same bytes.
        EXPECT_EQ(ovtest::RunTool({"cmp", source, extracted}), 0) << name;
        std::string description;
        // The -s3 option prints the bare value without a tag name; the line end after it is
        // removed before the comparison.
        ASSERT_EQ(ovtest::RunToolCapture({"exiftool", "-s3", "-ICC_Profile:ProfileDescription", source}, description), 0);
        while (!description.empty() && (description.back() == '\n' || description.back() == '\r')) description.pop_back();
        EXPECT_EQ(reopened.GetProfile()->GetSetting(key).ToStdString(GUTF8Encoding::Instance()), description) << name;
        ++key;
    }
}

// An empty path or a file without a profile empties the slot.
TEST_F(GmColorManagementSettingsTest, StoringNothingEmptiesTheSlot) {
    const std::string garbage = File("garbage.icc");
    { std::ofstream(garbage) << std::string(200, 'x'); }
    for (const std::string& path : {std::string(), garbage, File("missing.icc")}) {
        // The slot starts with a description and a stream, so the test fails if a bad input merely
        // leaves the slot untouched.
        GmProfile& profile = Profile({{9304, "Old"}});
        gmitest::AttachData(profile, 9304, "old bytes");
        StoreProfileICCFile(profile, 9304, path.empty() ? GPathName() : gmtest::PathOf(path));
        EXPECT_TRUE(profile.GetSetting(9304).IsEmpty()) << path;
        // 9324 is 9304 + 20, where the stream is kept. It has to go together with the description,
        // or old bytes would stay in the profile.
        EXPECT_FALSE(profile.HasSetting(9324)) << path;
    }
}

// The key is 9300 + 100 * category + 2 * space + 1 for a target, with the spaces in the order
// Gray, RGB, CMYK, Lab. The Lab target of all objects is 9300 + 6 + 1 = 9307, and the CMYK source
// of the images 9300 + 100 + 4 = 9404.
TEST_F(GmColorManagementSettingsTest, SlotKeys) {
    EXPECT_EQ(cm::SlotKey(0, 0, 0), 9300);
    EXPECT_EQ(cm::SlotKey(0, 3, 1), 9307);
    EXPECT_EQ(cm::SlotKey(1, 1, 1), 9403);
    EXPECT_EQ(cm::SlotKey(1, 2, 0), 9404);
}

}  // namespace
