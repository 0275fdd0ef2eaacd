// The action-list client of the file database: it opens only valid stored
// action lists of its type, and a new list starts with the "select all"
// action from the visitor registry, saved and read back through a folder.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <string>

#include "GFileType.h"
#include "GOVRegistrationBlock.h"
#include "GOVRegistry.h"
#include "GOVSelectOperator.h"
#include "GOVisitorBase.h"
#include "GOValueDict.h"
#include "GfmFileBaseFactory.h"
#include "GfmFileCollection.h"
#include "GmAcquiredFile.h"
#include "GmActionList.h"
#include "GmActionListFile.h"
#include "GmtActionDBClient.h"
#include "OvTestSupport.h"
#include "ProfileTestSupport.h"

namespace {

using gmtest::PathOf;
using gmtest::Text;

class GmtActionDBClientTest : public gmtest::TempFolderTest {
protected:
    // The base fixture goes first because the scratch folder it prepares is used below. The
    // registration block must live as long as the test, since new lists take their first action
    // from the visitor registry.
    void SetUp() override {
        gmtest::TempFolderTest::SetUp();
        fBlock.reset(GOVSelectOperator::MakeRegistration());
        fActionType = GFileType::FindByKind(kFileTypeActionList);
        fProfileType = GFileType::FindByKind(kFileTypeVudurudizProfile);
        mkdir(fScratch.File("db").c_str(), 0700);
    }
    void TearDown() override {
        // The factory is shared by the process, so a client registered by one test would otherwise
        // still answer in the next. It is emptied while the visitor registration still exists.
        GfmFileBaseFactory::Instance().UnregisterAll();
        fBlock.reset();
        gmtest::TempFolderTest::TearDown();
    }
    GPathName Path(const std::string& name) const { return PathOf(fScratch.File("db/" + name)); }

    std::unique_ptr<GOVRegistrationBlock> fBlock;
    GFileType* fActionType = nullptr;
    GFileType* fProfileType = nullptr;
};

TEST_F(GmtActionDBClientTest, OpensOnlyValidListsOfItsType) {
    {
        // The block ends the life of the writing object before the client opens the same path.
        GmActionListFile file(Path("List.kxl"), true);
        file.GetActionList()->SetName(GString("List"));
        ASSERT_TRUE(file.WriteToFile());
    }
    {
        // Two different failures: the first file has no PDF header at all, while the second passes
        // a header test and then has no document behind it.
        std::ofstream(fScratch.File("db/text.kxl")) << "no PDF here";
        std::ofstream(fScratch.File("db/broken.kxl")) << "%PDF-1.4\nnothing else";
    }
    GmtActionDBClient client;
    GfmFileHolder holder;
    EXPECT_EQ(client.OpenFile(Path("List.kxl"), fActionType, holder), fActionType);
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->GetPath(), Path("List.kxl"));
    for (const char* name : {"text.kxl", "broken.kxl", "missing.kxl"}) {
        // A new holder for each name makes sure that an earlier success cannot hide a failure; a
        // refused file must leave it empty.
        GfmFileHolder none;
        EXPECT_EQ(client.OpenFile(Path(name), fActionType, none), nullptr) << name;
        EXPECT_FALSE(none) << name;
    }
    GfmFileHolder other;
    // The file is a valid action list, so the refusal comes from the requested type alone.
    EXPECT_EQ(client.OpenFile(Path("List.kxl"), fProfileType, other), nullptr);
    EXPECT_TRUE(client.Acquire(Path("List.kxl"), fActionType));
    EXPECT_FALSE(client.Acquire(Path("text.kxl"), fActionType));
    EXPECT_FALSE(GmtActionDBClient::HasPDFContent(Path("text.kxl")));
}

TEST_F(GmtActionDBClientTest, ANewListStartsWithSelectAll) {
    // The collection finds its client through the factory by file type, so the registration has to
    // come before CreateFile.
    GfmFileBaseFactory::Instance().RegisterClient(fActionType, new GmtActionDBClient(), true);
    GfmFileCollection folder(PathOf(fScratch.File("db")), fActionType);
    GPathName made;
    folder.CreateFile(GString("Press"), made);
    // CreateFile reports its result through the path; an empty one means nothing was made, and the
    // rest of the test would have no file.
    ASSERT_FALSE(made.GetString().IsEmpty());
    GmActionListFile file(made, false);
    ASSERT_TRUE(file.IsValid());
    GString name;
    file.GetActionList()->GetName(name);
    EXPECT_EQ(Text(name), "Press");
    ASSERT_EQ(file.GetActionList()->GetActionCount(), 1);
    GOValueDict stored;
    file.GetActionList()->GetAction(0, stored);
    // The identity must also be one the registry can make, or the stored action could not be
    // turned back into an object.
    std::unique_ptr<GOVisitorBase> action(GOVRegistry::Create(GmtActionDBClient::kFirstActionIdentity));
    ASSERT_TRUE(action);
    int32_t identity = 0;
    ASSERT_TRUE(stored.GetLong(GOVisitorBase::kKeyIdentity, identity));
    EXPECT_EQ(identity, GmtActionDBClient::kFirstActionIdentity);
    // The entry the database makes for it is a stored file with that name.
    GfmFileRef entry = GfmFileBaseFactory::Instance().CreateForPath(made, fActionType);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->GetKind(), GfmFileBase::kSingle);
    entry->GetName(name);
    EXPECT_EQ(Text(name), "Press");
    // The syntax check runs only where qpdf is installed; exit code 0 means it found neither
    // errors nor warnings.
    if (ovtest::HaveTool("qpdf")) {
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", Text(made.GetString())}), 0);
    }
    // Saving goes through temporary files with this prefix, and none may stay behind.
    EXPECT_TRUE(TempFiles("tmpAcquiredFile_").empty());
}

}  // namespace
