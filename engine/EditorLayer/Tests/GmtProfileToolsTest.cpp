// The start and stop of the profile tools, the profile client of the file
// database, and the remembered answers of the export question, on a memory
// preference module and a private scratch folder.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "GEmptyMessage.h"
#include "GException.h"
#include "GFileType.h"
#include "GPrefMemoryModule.h"
#include "GPrefModule.h"
#include "GReceiver.h"
#include "GStringTable.h"
#include "GfmFileBaseFactory.h"
#include "GmAcquiredFile.h"
#include "GmActionListFile.h"
#include "GmProfile.h"
#include "GmProfileFile.h"
#include "GmtActionDBClient.h"
#include "GmtProfileDBClient.h"
#include "GmtProfileTools.h"
#include "GmtSimpleException.h"
#include "ProfileTestSupport.h"

namespace {

using gmtest::PathOf;
using gmtest::Text;

class ProfileToolsSignal105 : public GReceiver<GEmptyMessage> {
public:
    ProfileToolsSignal105() { Connect(105); }
    ~ProfileToolsSignal105() override { Disconnect(105); }
    void Receive(int32_t, const GEmptyMessage&) override { ++count; }
    int count = 0;
};

class GmtProfileToolsTest : public gmtest::TempFolderTest {
protected:
    void TearDown() override {
        GfmFileBaseFactory::Instance().UnregisterAll();
        gmtest::TempFolderTest::TearDown();
    }
    GPathName Path(const std::string& name) const { return PathOf(fScratch.File(name)); }
    GFileType* Profiles() const { return GFileType::FindByKind(kFileTypeVudurudizProfile); }
    GFileType* Lists() const { return GFileType::FindByKind(kFileTypeActionList); }
};

TEST_F(GmtProfileToolsTest, StartUpIsCountedAndRegistersBothClients) {
    GfmFileBaseFactory::Instance().UnregisterAll();
    StartUpProfileAndReportTools();
    EXPECT_NE(dynamic_cast<GmtProfileDBClient*>(GfmFileBaseFactory::Instance().FindClient(Profiles())), nullptr);
    EXPECT_NE(dynamic_cast<GmtActionDBClient*>(GfmFileBaseFactory::Instance().FindClient(Lists())), nullptr);
    EXPECT_EQ(Text(GStringTable::GetString(kGmtTextProfileTooRecent)),
              "The version of the Vudurudiz Profile is too recent.");
    EXPECT_EQ(GmtSimpleException(kGmtTextProfileTooRecent).GetID(), 11022900);

    // A second start changes nothing; only the last stop acts.
    GfmFileBaseFactory::Instance().UnregisterAll();
    StartUpProfileAndReportTools();
    EXPECT_EQ(GfmFileBaseFactory::Instance().FindClient(Profiles()), nullptr);
    GmtExportCallbackContext* context = ExportCallbackContext();
    EXPECT_EQ(ExportCallbackContext(), context);
    ShutDownProfileAndReportTools();
    EXPECT_EQ(ExportCallbackContext(), context);
    ShutDownProfileAndReportTools();
    ShutDownProfileAndReportTools();  // one stop too many does nothing
    StartUpProfileAndReportTools();
    EXPECT_NE(GfmFileBaseFactory::Instance().FindClient(Profiles()), nullptr);
    ShutDownProfileAndReportTools();
}

TEST_F(GmtProfileToolsTest, TheProfileClientOpensAndAcquiresOnlyProfiles) {
    {
        GmProfileFile file(Path("Sheetfed.qvp"), true);
        file.GetProfile()->SetName(GString("Sheetfed"));
        ASSERT_TRUE(file.WriteToFile());
        GmActionListFile list(Path("List.kxl"), true);
        ASSERT_TRUE(list.WriteToFile());
        std::ofstream(fScratch.File("text.qvp")) << "no PDF here";
    }
    GmtProfileDBClient client;
    GfmFileHolder holder;
    EXPECT_EQ(client.OpenFile(Path("Sheetfed.qvp"), Profiles(), holder), Profiles());
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->GetPath(), Path("Sheetfed.qvp"));
    struct Case {
        const char* file;
        bool profileKind;
    };
    for (const Case& c : {Case{"List.kxl", true}, Case{"text.qvp", true}, Case{"missing.qvp", true},
                          Case{"Sheetfed.qvp", false}}) {
        GfmFileHolder none;
        EXPECT_EQ(client.OpenFile(Path(c.file), c.profileKind ? Profiles() : Lists(), none), nullptr) << c.file;
        EXPECT_FALSE(none) << c.file;
        if (c.profileKind) {
            EXPECT_FALSE(client.Acquire(Path(c.file), Profiles())) << c.file;
        }
    }
    GfmAcquiredHolder acquired = client.Acquire(Path("Sheetfed.qvp"), Profiles());
    ASSERT_TRUE(acquired);
    EXPECT_EQ(acquired->GetTarget(), Path("Sheetfed.qvp"));
    EXPECT_FALSE(client.Acquire(Path("Sheetfed.qvp"), Lists()));
    EXPECT_FALSE(client.CreateNew(Lists()));
    GfmAcquiredHolder created = client.CreateNew(Profiles());
    ASSERT_TRUE(created);
    EXPECT_TRUE(created->IsValid());
    // A new profile holds the defaults, at the current revision.
    GmProfile* profile = static_cast<GmAcquiredProfile*>(created.get())->GetProfile();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(Text(profile->GetSetting(2100)), "15");
    EXPECT_EQ(Text(profile->GetSetting(38010)), "1");
    EXPECT_EQ(Text(profile->GetSetting(37201)), "1");
    created->SetTarget(Path("New.qvp"));
    ASSERT_TRUE(created->SaveAsNew());
    GmProfileFile saved(created->GetTarget(), false);
    ASSERT_TRUE(saved.IsValid());
    EXPECT_EQ(Text(created->GetTarget().GetExtension()), "qvp");
}

TEST_F(GmtProfileToolsTest, ExportChoicesAreStoredAsTheirTexts) {
    const bool ownUser = GPrefModule::GetModule(GPrefModule::kUserModule) == nullptr;
    if (ownUser) GPrefModule::Register(GPrefModule::kUserModule, new GPrefMemoryModule(), true);
    GPrefModule* user = GPrefModule::GetModule(GPrefModule::kUserModule);
    const GBuffer group(kGmtExportGroup);
    struct ReadCase {
        const char* stored;
        int32_t expected;
    };
    const ReadCase reads[] = {{nullptr, 1}, {"ask", 1}, {"True", 1}, {"FALSE", 1}, {"true", 2}, {"false", 0}};
    for (const ReadCase& c : reads) {
        user->Remove(group, GBuffer(kGmtExportProfileKey));
        if (c.stored) user->Set(group, GBuffer(kGmtExportProfileKey), GString(c.stored));
        EXPECT_EQ(ReadExportChoice(kGmtExportProfileKey), c.expected) << (c.stored ? c.stored : "(absent)");
        EXPECT_EQ(ReadProfileExportChoice(ExportCallbackContext()), c.expected);
    }
    ProfileToolsSignal105 signal;
    struct WriteCase {
        int32_t answer;
        const char* stored;
    };
    const WriteCase writes[] = {{2, "true"}, {0, "false"}, {1, "ask"}, {7, "ask"}, {-1, "ask"}};
    int sent = 0;
    for (const WriteCase& c : writes) {
        WriteActionListExportChoice(ExportCallbackContext(), c.answer);
        EXPECT_EQ(Text(GPrefModule::GetString(group, GBuffer(kGmtExportActionListKey))), c.stored) << c.answer;
        EXPECT_EQ(signal.count, ++sent);
    }
    WriteProfileExportChoice(nullptr, 0);
    EXPECT_EQ(ReadActionListExportChoice(nullptr), 1);
    EXPECT_EQ(ReadProfileExportChoice(nullptr), 0);
    user->RemoveGroup(group);
    if (ownUser) GPrefModule::Unregister(GPrefModule::kUserModule);
}

}  // namespace
