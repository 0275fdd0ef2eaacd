// The colour-management settings of a profile being edited: loaded from and
// saved into the profile's keys with the ICC profiles embedded, the tests
// that tell colour management is needed, the built-in defaults, and the
// interpreter reading the profiles saved here.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "GICCProfileReader.h"
#include "GSpecialFolder.h"
#include "GmAcquiredFile.h"
#include "GmColorManagementSettings.h"
#include "GmInterpreterTestSupport.h"
#include "GmtCMMProfileSettings.h"
#include "GmtProfileEditorTool.h"
#include "GmtProfileICC.h"

namespace {

using gmitest::Settings;
using gmtest::PathOf;

// Follows colour-management settings through their round trip. Tool writes a profile file and
// opens an editor tool on it, RegisterCMMSettings loads the keys into editable categories, and
// SaveCMMSettings writes them back into the tool's profile. The first category uses keys from 9298
// and the image category the same layout a hundred higher; slot n of the first has its ICC stream
// at key 9300 + n. Default settings and the ICC folder are shared state, so tests that touch them
// must release or restore them. The last test saves to disk and reads the result through the
// interpreter.
const char* const kSettingsGray = "/usr/share/color/icc/ghostscript/default_gray.icc";
const char* const kSettingsRGB = "/usr/share/color/icc/ghostscript/default_rgb.icc";
const char* const kSettingsCMYK = "/usr/share/color/icc/ghostscript/default_cmyk.icc";
const char* const kSettingsLab = "/usr/share/color/icc/ghostscript/lab.icc";

class GmtCMMProfileSettingsTest : public gmitest::InterpreterTest {
protected:
    // Returning with a skip here keeps the test body from running without the four profiles.
    void SetUp() override {
        gmitest::InterpreterTest::SetUp();
        for (const char* path : {kSettingsGray, kSettingsRGB, kSettingsCMYK, kSettingsLab})
            if (!std::ifstream(path).good()) GTEST_SKIP() << "needs the installed ICC profiles";
    }
    // The tools are destroyed here and not with the fixture's members, which would happen after
    // the base class has torn down. The shared defaults are dropped so the next test builds its
    // own.
    void TearDown() override {
        ReleaseCMMDefaultSettings();
        fTools.clear();
        gmitest::InterpreterTest::TearDown();
    }
    // An editor tool over a profile file of the settings, with the ICC
    // profiles embedded under the keys.
    GmtProfileEditorTool& Tool(const Settings& settings, std::initializer_list<std::pair<int32_t, const char*>> icc = {}) {
        // Numbered by the tools now held, so tools alive at the same time have separate files.
        // Once a tool is popped its number, and so its file name, is used again.
        const std::string path = File("cmm" + std::to_string(fTools.size()) + ".qvp");
        {
            // The writing object lives in its own scope, so it is finished with the file before
            // the editor tool opens it.
            GmProfileFile file(PathOf(path), true);
            for (const auto& setting : settings)
                file.GetProfile()->SetSettingText(setting.first, GString(setting.second.c_str()));
            for (const auto& slot : icc) {
                GICCProfileReader reader(PathOf(slot.second));
                StoreProfileICC(*file.GetProfile(), slot.first, reader);
            }
            file.GetProfile()->SetVersion(2, 15);
            EXPECT_TRUE(file.WriteToFile());
        }
        fTools.emplace_back(new GmtProfileEditorTool(new GmAcquiredProfile(PathOf(path))));
        // The vector holds pointers, so this reference stays valid when later calls make the
        // vector grow.
        return *fTools.back();
    }
    // A flat picture of the profile that can be compared as a whole. An attached stream under key
    // k appears as an entry at k + 20, so 9305 shows up at 9325, clear of the slot keys and the
    // options around 9310.
    static Settings Keys(GmtProfileEditorTool& tool) {
        Settings out;
        for (const auto& entry : gmitest::StoredSettings(*tool.GetProfile()))
            if (entry.first >= 9295 && entry.first <= 9434) out[entry.first] = entry.second;
        // The attached streams: whether each slot has one.
        for (int32_t key = 9300; key <= 9407; ++key) {
            // A fresh stream for each key, so nothing found under one key is taken for the next.
            GAStream stream;
            if (GetICCProfileStream(*tool.GetProfile(), key, stream)) out[key + 20] = "stream";
        }
        return out;
    }
    static std::string Bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Owns the tools that Tool hands out by reference. Popping the last one ends that tool and its
    // registered settings.
    std::vector<std::unique_ptr<GmtProfileEditorTool>> fTools;
};

TEST_F(GmtCMMProfileSettingsTest, ADisabledFirstCategoryClearsItsSlots) {
    GmtProfileEditorTool& tool = Tool({{9298, "1"}, {9299, "0"}, {9312, "1"}, {9313, "1"}},
                                      {{9300, kSettingsGray}, {9302, kSettingsRGB}, {9305, kSettingsCMYK}, {9307, kSettingsLab}});
    RegisterCMMSettings(&tool);
    GmtCMMDataProfile* data = GetCMMData(&tool);
    ASSERT_NE(data, nullptr);
    // Slot 5 comes from key 9305. Checking that it was loaded shows that the later absence is the
    // work of the save.
    EXPECT_TRUE(data->GetObjectsCategory()->GetSlot(5).HasProfile());
    // Mode 2 is saved as 0 under 9298, the switch that was 1 in the file.
    data->GetObjectsCategory()->SetCMMMode(2);
    SaveCMMSettings(&tool);
    const Settings keys = Keys(tool);
    for (int32_t key = 9300; key <= 9307; ++key) {
        EXPECT_EQ(keys.count(key + 20), 0u) << key;
        // A slot key may be missing or hold empty text; both count as cleared. The stream itself
        // has to be gone.
        EXPECT_EQ(keys.count(key) ? keys.at(key) : "", "") << key;
    }
    EXPECT_EQ(keys.at(9312), "0");
    EXPECT_EQ(keys.at(9313), "0");
    EXPECT_EQ(keys.at(9298), "0");
}

TEST_F(GmtCMMProfileSettingsTest, TheSameSettingsForAllObjectsIgnoreTheImageKeys) {
    // 9295 makes one group of settings serve all objects, so the image keys that follow must have
    // no effect.
    GmtProfileEditorTool& tool = Tool({{9295, "1"}, {9298, "1"}, {9398, "1"}, {9399, "0"}, {9412, "1"}},
                                      {{9402, kSettingsRGB}, {9405, kSettingsCMYK}});
    RegisterCMMSettings(&tool);
    GmtCMMCategoryDataProfile& images = *GetCMMData(&tool)->GetImagesCategory();
    // Mode 1 gave the slots the first installed profile, not the stored one.
    GICCProfileReader stored(PathOf(kSettingsRGB));
    EXPECT_FALSE(GmtICCProfileChoice::SameProfile(images.GetSlot(2).GetReader(), &stored));
    // Still 2, although the file has 1 under 9412: the image option was not read either.
    EXPECT_EQ(images.overrideSourceProfiles, 2);
    SaveCMMSettings(&tool);
    const Settings keys = Keys(tool);
    // Saving also removes the streams that the image slots had in the file, so nothing stale is
    // left under the ignored keys.
    for (int32_t key = 9400; key <= 9407; ++key) EXPECT_EQ(keys.count(key + 20), 0u) << key;
    EXPECT_EQ(keys.at(9412), "0");
    EXPECT_EQ(keys.at(9413), "0");
}

TEST_F(GmtCMMProfileSettingsTest, EngineCodes) {
    // One code is kept for both categories and 9311 decides it: stored 2 and 3 are both saved as
    // 2. The unknown code 5 becomes 1.
    const struct {
        const char* stored;
        const char* stored2;
        const char* saved;
    } cases[] = {{"5", "5", "1"}, {"2", "3", "2"}, {"3", "1", "3"}, {"", "7", "1"}, {"1", "2", "1"}};
    for (const auto& c : cases) {
        GmtProfileEditorTool& tool = Tool({{9311, c.stored}, {9411, c.stored2}});
        RegisterCMMSettings(&tool);
        SaveCMMSettings(&tool);
        EXPECT_EQ(Keys(tool).at(9311), c.saved) << c.stored;
        EXPECT_EQ(Keys(tool).at(9411), c.saved) << c.stored;
        UnregisterCMMSettings(&tool);
    }
}

TEST_F(GmtCMMProfileSettingsTest, NeededAndEnabled) {
    // The first category is needed when 1010 and 13000 are 1 and either 13001 or 13200 is 1; a 2
    // under 13001 is not enough. The second uses 13002 with 13003 or 13201. Being switched on, by
    // 9298 or 9398, is enough without any of these.
    const struct {
        Settings settings;
        bool first;
        bool second;
    } cases[] = {
        {{}, false, false},
        {{{1010, "1"}, {13000, "1"}, {13001, "1"}}, true, false},
        {{{1010, "1"}, {13000, "1"}, {13001, "2"}}, false, false},
        {{{1010, "0"}, {13000, "1"}, {13001, "1"}}, false, false},
        {{{1010, "1"}, {13000, "1"}, {13200, "1"}}, true, false},
        {{{1010, "1"}, {13002, "1"}, {13003, "1"}}, false, true},
        {{{1010, "1"}, {13002, "1"}, {13201, "1"}}, false, true},
        {{{9298, "1"}}, true, false},
        {{{9398, "1"}}, false, true},
    };
    for (const auto& c : cases) {
        GmtProfileEditorTool& tool = Tool(c.settings);
        // Asked before registration, so the answer is no even where the keys would say yes.
        EXPECT_FALSE(IsColorManagementNeeded(&tool, 1));
        RegisterCMMSettings(&tool);
        // The second argument picks the side: 1 for the first category, 0 for the second.
        EXPECT_EQ(IsColorManagementNeeded(&tool, 1), c.first);
        EXPECT_EQ(IsColorManagementNeeded(&tool, 0), c.second);
    }
    // With 9295 at 0 each side has its own switch, so 9398 turns on the second alone.
    GmtProfileEditorTool& split = Tool({{9295, "0"}, {9398, "1"}});
    RegisterCMMSettings(&split);
    EXPECT_FALSE(IsColorManagementEnabled(&split, 1));
    EXPECT_TRUE(IsColorManagementEnabled(&split, 0));
    // The same 9398 no longer counts once 9295 is 1: the second side then answers from 9298, which
    // is not set here.
    GmtProfileEditorTool& same = Tool({{9295, "1"}, {9398, "1"}});
    RegisterCMMSettings(&same);
    EXPECT_FALSE(IsColorManagementEnabled(&same, 0));  // the first category serves both sides
}

TEST_F(GmtCMMProfileSettingsTest, AnUnregisteredToolHasNoSettings) {
    GmtProfileEditorTool& tool = Tool({{9298, "1"}, {9311, "5"}});
    EXPECT_EQ(GetCMMData(&tool), nullptr);
    SaveCMMSettings(&tool);
    // A save of registered settings would have turned this 5 into 1, so the unchanged value shows
    // that nothing was written.
    EXPECT_EQ(Keys(tool).at(9311), "5");
    EXPECT_FALSE(IsColorManagementNeeded(&tool, 1));
    EXPECT_FALSE(EnableColorManagement(&tool, 1));
    // A tool that goes takes its settings with it.
    RegisterCMMSettings(&tool);
    EXPECT_NE(GetCMMData(&tool), nullptr);
    // Kept as an address to look up. Once the tool is popped the object is gone, so the pointer
    // may be compared but not followed.
    GmtProfileEditorTool* gone = fTools.back().get();
    fTools.pop_back();
    EXPECT_EQ(GetCMMData(gone), nullptr);
}

TEST_F(GmtCMMProfileSettingsTest, LoadSaveLoadKeepsTheKeysOfEveryCombination) {
    // Seven switches give 128 combinations, with bit i standing for switches[i]. For example, 5 is
    // binary 101 and sets 9295 and 9299 to 1 and the others to 0.
    const int32_t switches[] = {9295, 9298, 9299, 9398, 9399, 9312, 9413};
    for (int32_t bits = 0; bits < 128; ++bits) {
        Settings settings{{9310, "3"}, {9410, "1"}, {9311, "2"}, {9414, "1"}};
        for (int32_t i = 0; i < 7; ++i) settings[switches[i]] = (bits >> i) & 1 ? "1" : "0";
        GmtProfileEditorTool& tool =
            Tool(settings, {{9300, kSettingsGray}, {9303, kSettingsRGB}, {9304, kSettingsCMYK}, {9401, kSettingsGray}, {9402, kSettingsRGB}, {9407, kSettingsLab}});
        RegisterCMMSettings(&tool);
        SaveCMMSettings(&tool);
        // The first save may bring the keys into their regular form, so the second save is
        // compared with this one and not with the file's original content.
        const Settings once = Keys(tool);
        RegisterCMMSettings(&tool);  // loaded anew from what was saved
        SaveCMMSettings(&tool);
        EXPECT_EQ(Keys(tool), once) << bits;
        UnregisterCMMSettings(&tool);
        // Brings the count back to zero, so each round writes the same file again instead of
        // leaving 128 of them.
        fTools.pop_back();
    }
}

TEST_F(GmtCMMProfileSettingsTest, DefaultsNeedTheEnginesGenericProfiles) {
    // The ICC folder is set for the whole program, so its old value is kept here and put back at
    // the end of the test.
    const GPathName saved(kSpecialFolderICC);
    GFileSystem::CreateFolder(PathOf(File("icc")));
    SetSpecialFolder(kSpecialFolderICC, PathOf(File("icc")));
    const char* const generic[][2] = {{"Generic Palvenne Gray.icm", kSettingsGray},
                                      {"Generic Palvenne CMYK.icm", kSettingsCMYK},
                                      {"Generic Palvenne Lab.icm", kSettingsLab},
                                      {"Generic Palvenne RGB.icm", kSettingsRGB}};
    // Copies the first three; RGB stands last in the table so that it can be held back until the
    // second half.
    for (int32_t i = 0; i < 3; ++i) std::ofstream(File("icc/") + generic[i][0], std::ios::binary) << Bytes(generic[i][1]);
    {
        // Without the RGB profile the RGB paths are empty and switching on fails.
        GmtProfileEditorTool& tool = Tool({});
        RegisterCMMSettings(&tool);
        // Paths are numbered like the slots: 2 is the RGB source, 3 the RGB target and 4 the CMYK
        // source.
        EXPECT_TRUE(GetCMMDefaultSettings().parts[0].GetProfilePath(2).GetString().IsEmpty());
        EXPECT_TRUE(GetCMMDefaultSettings().parts[1].GetProfilePath(3).GetString().IsEmpty());
        EXPECT_FALSE(GetCMMDefaultSettings().parts[0].GetProfilePath(4).GetString().IsEmpty());
        // One missing profile is enough to refuse, and the refusal leaves the category switched
        // off.
        EXPECT_FALSE(EnableColorManagement(&tool, 1));
        EXPECT_FALSE(IsColorManagementEnabled(&tool, 1));
    }
    // The defaults are built once and kept. Without this release the RGB profile copied next would
    // not be noticed.
    ReleaseCMMDefaultSettings();
    std::ofstream(File("icc/") + generic[3][0], std::ios::binary) << Bytes(generic[3][1]);
    GmtProfileEditorTool& tool = Tool({});
    RegisterCMMSettings(&tool);
    EXPECT_TRUE(EnableColorManagement(&tool, 1));
    EXPECT_TRUE(IsColorManagementEnabled(&tool, 1));
    const Settings keys = Keys(tool);
    EXPECT_EQ(keys.at(9298), "1");
    EXPECT_EQ(keys.at(9299), "1");
    // The source slots of the four colour kinds; each must have had its default profile embedded
    // by the switch-on.
    for (int32_t key : {9300, 9302, 9304, 9306}) EXPECT_EQ(keys.count(key + 20), 1u) << key;
    GmtCMMDefaultPart part;
    part.SetProfilePath(0, PathOf(kSettingsGray));
    part.sourceOption = 1;
    // Following the source copies both the path, from 0 to 1, and the option.
    part.SetTargetFollowsSource(true);
    EXPECT_EQ(part.GetProfilePath(1), PathOf(kSettingsGray));
    EXPECT_EQ(part.targetOption, 1);
    SetSpecialFolder(kSpecialFolderICC, saved);
}

// What the editor saves is what the interpreter converts with: the target
// profile of a saved profile comes out byte for byte.
TEST_F(GmtCMMProfileSettingsTest, TheInterpreterReadsTheSavedProfiles) {
    GmtProfileEditorTool& tool = Tool({});
    RegisterCMMSettings(&tool);
    GmtCMMCategoryDataProfile& first = *GetCMMData(&tool)->GetObjectsCategory();
    first.SetCMMMode(1);
    // Unlinked first, so that the target chosen next is a choice of its own and not a copy of
    // source slot 4.
    first.SetSameAsSource(false);
    first.SelectProfile(std::unique_ptr<GICCProfileReader>(new GICCProfileReader(PathOf(kSettingsCMYK))), 5);
    // This puts the settings into the tool's profile; Save then writes that profile to its file.
    // The reader below opens the file, so it needs both steps in this order.
    SaveCMMSettings(&tool);
    ASSERT_TRUE(tool.Save());
    GmProfileFile saved(tool.GetTarget(), false);
    ASSERT_TRUE(saved.IsValid());
    // 0 stands for the first category and 2 for the CMYK kind, which leads to target slot 2 * 2 +
    // 1 = 5, the one filled above.
    EXPECT_TRUE(GmColorManagement::FillTargetProfileFile(*saved.GetProfile(), 0, 2, PathOf(File("target.icc"))));
    EXPECT_EQ(Bytes(File("target.icc")), Bytes(kSettingsCMYK));
    // The same profile fetched directly by its key, 9300 + 5, which checks the stored stream apart
    // from the interpreter's choice of slot.
    EXPECT_TRUE(ExtractICCProfile(*saved.GetProfile(), 9305, PathOf(File("extracted.icc"))));
    EXPECT_EQ(Bytes(File("extracted.icc")), Bytes(kSettingsCMYK));
}

}  // namespace
