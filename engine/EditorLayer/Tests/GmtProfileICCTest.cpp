// ICC profiles attached to profile settings: stored with their description,
// read back as a reader, and read only as far as an ICC profile can reach.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <string>

#include "GAStream.h"
#include "GICCProfileReader.h"
#include "GmProfile.h"
#include "GmInterpreterTestSupport.h"
#include "GmProfileFile.h"
#include "GmtProfileICC.h"
#include "ProfileTestSupport.h"

namespace {

using gmtest::PathOf;
using gmtest::Text;

const char* const kProfileICCTestFile = "/usr/share/color/icc/sRGB.icc";

class GmtProfileICCTest : public gmtest::TempFolderTest {
protected:
    void SetUp() override {
        gmtest::TempFolderTest::SetUp();
        fFile.reset(new GmProfileFile(PathOf(fScratch.File("p.qvp")), true));
        ASSERT_TRUE(fFile->GetProfile()->IsValid());
    }
    void TearDown() override {
        fFile.reset();
        gmtest::TempFolderTest::TearDown();
    }
    GmProfile& Profile() { return *fFile->GetProfile(); }
    std::unique_ptr<GmProfileFile> fFile;
};

TEST_F(GmtProfileICCTest, AFileIsStoredWithItsDescriptionAndReadBack) {
    struct stat st;
    if (stat(kProfileICCTestFile, &st) != 0) GTEST_SKIP() << "no system ICC profile";
    GICCProfileReader original(PathOf(kProfileICCTestFile));
    ASSERT_TRUE(original.IsValid());
    GString description;
    ASSERT_TRUE(original.GetDescription(description));

    StoreProfileICC(Profile(), 5000, original);
    EXPECT_EQ(Text(Profile().GetSetting(5000)), Text(description));
    std::unique_ptr<GICCProfileReader> read = LoadProfileICC(Profile(), 5000);
    ASSERT_TRUE(read);
    ASSERT_TRUE(read->IsValid());
    EXPECT_TRUE(read->GetData() == original.GetData());

    // The profile keeps it across a save.
    ASSERT_TRUE(fFile->WriteToFile());
    GmProfileFile again(PathOf(fScratch.File("p.qvp")), false);
    read = LoadProfileICC(*again.GetProfile(), 5000);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->GetData() == original.GetData());

    // An emptied text means no profile, whatever the data key holds.
    Profile().SetSettingText(5000, GString());
    EXPECT_FALSE(LoadProfileICC(Profile(), 5000));
}

TEST_F(GmtProfileICCTest, MissingOrHostileDataGivesNoProfile) {
    std::ofstream(fScratch.File("garbage.icc")) << "no profile";
    GICCProfileReader garbage(PathOf(fScratch.File("garbage.icc")));
    StoreProfileICC(Profile(), 6000, garbage);
    EXPECT_FALSE(Profile().HasSetting(6000));
    EXPECT_FALSE(LoadProfileICC(Profile(), 6000));

    Profile().SetSettingText(6100, GString("text without data"));
    EXPECT_FALSE(LoadProfileICC(Profile(), 6100));

    // A stream that inflates far beyond any ICC profile is read no further
    // than its header and gives no profile.
    Profile().SetSettingText(6200, GString("bomb"));
    Profile().PutSettingObject(6220, gmtest::ZeroBomb(Profile().GetRoot().GetDoc(),
                                                      int64_t(GICCProfileReader::kMaxProfileSize) + (int64_t(8) << 20)));
    EXPECT_FALSE(LoadProfileICC(Profile(), 6200));
    EXPECT_FALSE(ExtractICCProfile(Profile(), 6200, PathOf(fScratch.File("bomb.icc"))));
    EXPECT_FALSE(std::ifstream(fScratch.File("bomb.icc")).good());
}

// The header's size bounds what is read: bytes after it are left, and a
// stream shorter than it declares holds no profile.
TEST_F(GmtProfileICCTest, TheHeaderSizeBoundsTheProfile) {
    struct stat st;
    if (stat(kProfileICCTestFile, &st) != 0) GTEST_SKIP() << "no system ICC profile";
    GICCProfileReader original(PathOf(kProfileICCTestFile));
    ASSERT_TRUE(original.IsValid());
    const std::string bytes(reinterpret_cast<const char*>(original.GetData().Data()),
                            static_cast<size_t>(original.GetData().Length()));
    const struct {
        std::string data;
        bool whole;
    } cases[] = {
        {bytes, true},
        {bytes + std::string(4096, 'x'), true},
        {bytes.substr(0, bytes.size() - 1), false},
        {bytes.substr(0, 100), false},
        {"", false},
    };
    int32_t key = 7000;
    for (const auto& c : cases) {
        Profile().SetSettingText(key, GString("profile"));
        gmitest::AttachData(Profile(), key, c.data);
        std::unique_ptr<GICCProfileReader> read = LoadProfileICC(Profile(), key);
        EXPECT_EQ(read != nullptr, c.whole) << c.data.size();
        if (read) { EXPECT_TRUE(read->GetData() == original.GetData()); }
        const std::string out = fScratch.File("out" + std::to_string(key) + ".icc");
        EXPECT_EQ(ExtractICCProfile(Profile(), key, PathOf(out)), c.whole);
        EXPECT_EQ(std::ifstream(out).good(), c.whole);
        key += 100;
    }
    SetICCProfile(Profile(), 7000, nullptr);
    EXPECT_FALSE(Profile().HasSetting(7020));
    EXPECT_EQ(Text(GetICCProfileName(Profile(), 7000)), "");
}

}  // namespace
