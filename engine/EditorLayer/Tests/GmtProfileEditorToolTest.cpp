// The profile editor tool over profile files of a database in a private
// scratch folder: refusal of newer profiles, the revision handling around
// saves (failed ones included), typed settings and the check of the
// embedded action lists.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GException.h"
#include "GFileSystem.h"
#include "GFileType.h"
#include "GOVDeclaredVisitor.h"
#include "GOVRegistrationBlock.h"
#include "GOVRegistry.h"
#include "GfmFileBaseFactory.h"
#include "GfmtDatabases.h"
#include "GfmtFileDatabaseTool.h"
#include "GmAcquiredFile.h"
#include "GmInterpreterTestSupport.h"
#include "GmProfileRevision.h"
#include "GmtProfileDBClient.h"
#include "GmtProfileEditorTool.h"
#include "GmtSimpleException.h"
#include "GUserMessage.h"

namespace {

using gmtest::PathOf;
using gmtest::Text;

// Leaves the profile in an older layout, then throws from inside the base's save.
class ProfileEditorThrowingTool : public GmtProfileEditorTool {
public:
    using GmtProfileEditorTool::GmtProfileEditorTool;

protected:
    bool PrepareSave() override {
        SetInteger(kGmRevisionStampKey, 9);
        throw GSimpleException(2450);
    }
};

class GmtProfileEditorToolTest : public gmitest::InterpreterTest {
protected:
    void SetUp() override {
        gmitest::InterpreterTest::SetUp();
        fType = GFileType::FindByKind(kFileTypeVudurudizProfile);
        GfmFileBaseFactory::Instance().RegisterClient(fType, new GmtProfileDBClient(), true);
        GFileSystem::CreateFolder(PathOf(File("db")));
        fTool.reset(new GfmtFileDatabaseTool(fType, 0, GBuffer()));
        fTool->GetBuiltInDatabases()->Add(PathOf(File("db")), GString("db"), false);
    }
    void TearDown() override {
        fTool.reset();
        GfmFileBaseFactory::Instance().UnregisterAll();
        gmitest::InterpreterTest::TearDown();
    }
    // A profile file in the database, of the version, with the settings.
    std::string StoredProfile(const std::string& name, int32_t major, const gmitest::Settings& settings = {},
                              const std::vector<std::string>& listsBefore = {}) {
        const std::string path = File("db/" + name + ".qvp");
        GmProfileFile file(PathOf(path), true);
        file.GetProfile()->SetName(GString(name.c_str()));
        for (const auto& s : settings) file.GetProfile()->SetSettingText(s.first, GString(s.second.c_str()));
        for (const std::string& list : listsBefore)
            EXPECT_TRUE(file.GetProfile()->AddEmbeddedList(36100, PathOf(list)));
        file.GetProfile()->SetVersion(major, 0);
        EXPECT_TRUE(file.WriteToFile());
        return path;
    }
    std::string Fingerprint(const std::string& path) {
        GmProfileFile file(PathOf(path), false);
        GBuffer out;
        file.GetProfile()->GetFingerprint(out);
        return Text(out);
    }

    GFileType* fType = nullptr;
    std::unique_ptr<GfmtFileDatabaseTool> fTool;
};

TEST_F(GmtProfileEditorToolTest, ANewerProfileIsRefused) {
    const std::string path = StoredProfile("Newer", 3);
    try {
        GmtProfileEditorTool tool(fTool.get(), PathOf(path), false);
        ADD_FAILURE() << "a version-3 profile was opened";
    } catch (const GmtSimpleException& e) {
        EXPECT_EQ(e.GetID(), 11022900);
        EXPECT_EQ(Text(e.GetMessageText()), "The version of the Vudurudiz Profile is too recent.");
    }
}

TEST_F(GmtProfileEditorToolTest, EverySaveLeavesTheCurrentRevision) {
    const std::string path = StoredProfile("Saved", 2);
    {
        GmtProfileEditorTool tool(fTool.get(), PathOf(path), false);
        EXPECT_EQ(tool.GetInteger(kGmRevisionStampKey), 15);
        tool.SetInteger(3000, 1);
        ASSERT_TRUE(tool.Save());
        EXPECT_EQ(tool.GetInteger(kGmRevisionStampKey), 15);
        const std::string first = Fingerprint(path);
        ASSERT_TRUE(tool.Save());
        EXPECT_EQ(Fingerprint(path), first);
        EXPECT_EQ(tool.GetInteger(kGmRevisionStampKey), 15);
        // The section tools work on the profile as it was read back.
        GString message;
        EXPECT_TRUE(tool.CheckEmbeddedActionLists(message));
        EXPECT_EQ(tool.GetChangesTool()->GetCount(), 0);
        EXPECT_TRUE(tool.GetChecksTool()->EntryNames().Count() == 0);
    }
    {
        ProfileEditorThrowingTool tool(fTool.get(), PathOf(path), false);
        EXPECT_THROW(tool.Save(), GException);
        EXPECT_EQ(tool.GetInteger(kGmRevisionStampKey), 15);
    }
}

TEST_F(GmtProfileEditorToolTest, TypedSettings) {
    GmtProfileEditorTool tool(fTool.get(), PathOf(StoredProfile("Typed", 2)), false);
    tool.SetBoolean(4000, true);
    EXPECT_TRUE(tool.GetBoolean(4000));
    tool.SetInteger(4001, -7);
    EXPECT_EQ(tool.GetInteger(4001), -7);
    tool.SetReal(4002, 0.5);
    GString text;
    ASSERT_TRUE(tool.GetValue(4002, text));
    EXPECT_EQ(Text(text), "0.500000");
    EXPECT_FALSE(tool.GetValue(4999, text));
    tool.SetIccProfileFile(4100, GPathName());
    EXPECT_FALSE(tool.GetIccProfile(4100));
    EXPECT_TRUE(GmtProfileEditorTool::IsVersion2Profile(*tool.GetProfile()));
}

TEST_F(GmtProfileEditorToolTest, TheChangesSectionIsNotCheckedWhenFixesAreDisabled) {
    const std::string lonely = ListFile("Lonely", {{1216, {}, {}}});
    struct Case {
        const char* fixesDisabled;
        bool valid;
    };
    for (const Case& c : {Case{"1", true}, Case{"0", false}}) {
        const std::string path =
            StoredProfile(std::string("Lists") + c.fixesDisabled, 2, {{2000, c.fixesDisabled}, {1034, "1"}}, {lonely});
        GmtProfileEditorTool tool(fTool.get(), PathOf(path), false);
        GString message("stale");
        EXPECT_EQ(tool.CheckEmbeddedActionLists(message), c.valid);
        EXPECT_EQ(Text(message), c.valid ? "" : "Action List Lonely contains configuration errors");
    }
}

TEST_F(GmtProfileEditorToolTest, ACallerAcquiredProfileIsTakenOver) {
    const std::string path = StoredProfile("Loose", 2);
    GmtProfileEditorTool tool(new GmAcquiredProfile(PathOf(path)));
    EXPECT_EQ(tool.GetInteger(kGmRevisionStampKey), 15);
    EXPECT_TRUE(tool.Save());
    EXPECT_THROW({ GmtProfileEditorTool none(static_cast<GfmAcquiredFile*>(nullptr)); }, GCustomException);
}

// Answers every yes/no question with Yes and counts them.
class ProfileEditorYes : public GUserMessage {
public:
    bool AskYesNo(const GString&, const GString&) override {
        ++asked;
        return true;
    }
    int asked = 0;
};

TEST_F(GmtProfileEditorToolTest, AnOlderProfileIsUpgradedOnlyWhenTheUserSaysYes) {
    GmProfile& current = Profile({}, 2, 15);
    EXPECT_TRUE(AskUpgradeProfile(current));
    GmProfile& older = Profile({{11000, "1"}}, 1, 0);
    GUserMessage::SetInstance(nullptr);  // no user interface: the answer is No
    EXPECT_FALSE(AskUpgradeProfile(older));
    EXPECT_FALSE(GmtProfileEditorTool::IsVersion2Profile(older));
    ProfileEditorYes* yes = new ProfileEditorYes();
    GUserMessage::SetInstance(yes);
    EXPECT_TRUE(AskUpgradeProfile(older));
    EXPECT_EQ(yes->asked, 1);
    EXPECT_TRUE(GmtProfileEditorTool::IsVersion2Profile(older));
    GUserMessage::SetInstance(nullptr);
}

}  // namespace
