// Sorting a folder's entries: alphabetic order in the user's locale (pinned
// here), manual order from the folder's sorting file, which is UTF-16 text
// that iconv reads, hidden after a write, and read safely when damaged.
#include <gtest/gtest.h>
#include <unicode/uloc.h>

#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "GDate.h"
#include "GFileSystem.h"
#include "GObserver.h"
#include "GUTF8Encoding.h"
#include "GUnicodeEncoding.h"
#include "GfmFileCollection.h"
#include "GfmFileSingle.h"
#include "GfmSortStrategy.h"
#include "GfmSortingInfo.h"
#include "OvTestSupport.h"
#include "ProfileTestSupport.h"

namespace {

using gmtest::PathOf;
using gmtest::Text;

// A stored file whose stored name is given (the path ends in the same name).
class SortTestEntry : public GfmFileSingle {
public:
    SortTestEntry(const std::string& folder, const std::string& name) {
        SetPathName(PathOf(folder + "/" + name));
        SetName(GString(name.c_str(), GUTF8Encoding::Instance()));
    }
};

class SortTestCounter : public GObserver {
public:
    using GObserver::Update;
    void Update(GSubject*) override { ++calls; }
    int calls = 0;
};

class GfmSortTest : public ::testing::Test {
protected:
    void SetUp() override {
        UErrorCode error = U_ZERO_ERROR;
        fLocale = uloc_getDefault();
        uloc_setDefault("en_US", &error);
        fFolder = fScratch.Path();
        fTree.reset(new GfmFileTree(new GfmFileNode(GfmFileRef(new GfmFileCollection(PathOf(fFolder), nullptr)))));
        fTree->Attach(&fCounter);
    }
    void TearDown() override {
        fTree.reset();
        UErrorCode error = U_ZERO_ERROR;
        uloc_setDefault(fLocale.c_str(), &error);
    }
    void Add(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            GfmFileNode* root = fTree->GetRoot();
            root->InsertChild(root->ChildCount(), new GfmFileNode(GfmFileRef(new SortTestEntry(fFolder, name))));
        }
    }
    std::string Order() const {
        std::string order;
        const GfmFileNode* root = fTree->GetRoot();
        for (int32_t i = 0; i < root->ChildCount(); ++i) {
            GString name;
            root->ChildAt(i)->GetEntry()->GetName(name);
            order += (i ? "," : "") + Text(name);
        }
        return order;
    }
    static std::string Names(const GTable<GString>& list) {
        std::string names;
        for (int32_t i = 0; i < list.Count(); ++i) names += (i ? "," : "") + Text(list[i]);
        return names;
    }
    GPathName InfoFile() const { return PathOf(fFolder + "/.infofile"); }
    void WriteInfoFile(const std::string& bytes) {
        std::ofstream out(fFolder + "/.infofile", std::ios::binary);
        out << bytes;
    }
    // A UTF-16 sorting file of the given record lines.
    void WriteUnicodeInfoFile(const std::u16string& text) {
        std::string bytes = "\xFF\xFE";
        for (char16_t c : text) {
            bytes += static_cast<char>(c & 0xFF);
            bytes += static_cast<char>(c >> 8);
        }
        WriteInfoFile(bytes);
    }

    ovtest::ScratchDir fScratch;
    std::string fFolder;
    std::string fLocale;
    std::unique_ptr<GfmFileTree> fTree;
    SortTestCounter fCounter;
};

TEST_F(GfmSortTest, AlphabeticOrderFollowsTheLocale) {
    Add({"cherry", "Banana", "apple"});
    GfmAlphabeticSortStrategy strategy(fTree->GetRoot(), fTree.get());
    strategy.Sort();
    EXPECT_EQ(Order(), "apple,Banana,cherry");
    EXPECT_GT(fCounter.calls, 0);  // the moves went through the tree
    const int before = fCounter.calls;
    strategy.ChildMoved(0, 2);  // no lasting effect
    EXPECT_EQ(Order(), "apple,Banana,cherry");
    strategy.Sort();
    EXPECT_EQ(fCounter.calls, before);  // nothing left to move
    // Without a tree the node's children are reordered directly.
    Add({"Aardvark"});
    GfmAlphabeticSortStrategy direct(fTree->GetRoot(), nullptr);
    const int quiet = fCounter.calls;
    direct.ChildChanged(3);
    EXPECT_EQ(Order(), "Aardvark,apple,Banana,cherry");
    EXPECT_EQ(fCounter.calls, quiet);
}

TEST_F(GfmSortTest, ManualOrderKeepsTheListAndDropsWhatIsGone) {
    Add({"a.kxl", "b.kxl", "c.kxl", "new.kxl"});
    // The list names b, a deleted file, c and a; "new" is not listed.
    WriteUnicodeInfoFile(u"#BEGINDICT\r\n\"sortmode\" \"manual\"\r\n\"orderlist\" "
                         u"\"#BEGINTABLE\\n\\\"b.kxl\\\"\\n\\\"gone.kxl\\\"\\n\\\"c.kxl\\\"\\n\\\"a.kxl\\\"\\n#ENDTABLE\\n\"\r\n"
                         u"#ENDDICT\r\n");
    GSharedObject<GfmSortingInfoFile> file(new GfmSortingInfoFile(InfoFile()));
    EXPECT_FALSE(file->IsDirty());
    ASSERT_TRUE(file->Reload());
    EXPECT_EQ(Names(file->GetOrderList()), "b.kxl,gone.kxl,c.kxl,a.kxl");
    EXPECT_EQ(file->GetSortMode(), GfmSortingInfo::kManual);
    EXPECT_FALSE(file->IsOutdated());
    GfmManualSortStrategy strategy(fTree->GetRoot(), fTree.get(), file.Get());
    strategy.Sort();
    EXPECT_EQ(Order(), "b.kxl,c.kxl,a.kxl,new.kxl");
    EXPECT_TRUE(file->IsDirty());
    EXPECT_EQ(Names(file->GetOrderList()), "b.kxl,c.kxl,a.kxl,new.kxl");
    // A move by the user sticks and rewrites the list.
    strategy.ChildMoved(0, 2);  // counted before b leaves its place
    EXPECT_EQ(Order(), "c.kxl,b.kxl,a.kxl,new.kxl");
    EXPECT_EQ(Names(file->GetOrderList()), "c.kxl,b.kxl,a.kxl,new.kxl");

    ASSERT_TRUE(file->WriteIfDirty());
    EXPECT_FALSE(file->IsDirty());
    EXPECT_FALSE(file->IsOutdated());
    EXPECT_TRUE(GFileSystem::IsHidden(InfoFile()));
    // Rewritten aside and copied over: the file keeps its rights.
    struct stat before {};
    ASSERT_EQ(stat((fFolder + "/.infofile").c_str(), &before), 0);
    ASSERT_EQ(chmod((fFolder + "/.infofile").c_str(), 0640), 0);
    file->MarkDirty();
    ASSERT_TRUE(file->WriteIfDirty());
    struct stat after {};
    ASSERT_EQ(stat((fFolder + "/.infofile").c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & 0777, 0640u);
    // The file is UTF-16 with a byte-order mark, as iconv reads it.
    const std::string bytes = ovtest::ReadFileBytes(fFolder + "/.infofile");
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    if (ovtest::HaveTool("iconv")) {
        std::string text;
        ASSERT_EQ(ovtest::RunToolCapture({"iconv", "-f", "UTF-16", "-t", "UTF-8", fFolder + "/.infofile"}, text), 0);
        // The pairs stand in the dictionary's order; readers take any order.
        const std::string orderLine =
            "\"orderlist\" \"#BEGINTABLE\\n\\\"c.kxl\\\"\\n\\\"b.kxl\\\"\\n\\\"a.kxl\\\"\\n\\\"new.kxl\\\"\\n"
            "#ENDTABLE\\n\"\r\n";
        const std::string modeLine = "\"sortmode\" \"manual\"\r\n";
        EXPECT_TRUE(text == "#BEGINDICT\r\n" + orderLine + modeLine + "#ENDDICT\r\n" ||
                    text == "#BEGINDICT\r\n" + modeLine + orderLine + "#ENDDICT\r\n")
            << text;
    }
    // Read back by a fresh sorting file, the order holds.
    GSharedObject<GfmSortingInfoFile> again(new GfmSortingInfoFile(InfoFile()));
    ASSERT_TRUE(again->Reload());
    EXPECT_EQ(Names(again->GetOrderList()), "c.kxl,b.kxl,a.kxl,new.kxl");
    // Changed behind its back, the file is outdated.
    GFileSystem::SetModificationDate(InfoFile(), GDate(1, 1, 2032, 0, 0, 0, true));
    EXPECT_TRUE(again->IsOutdated());
}

TEST_F(GfmSortTest, DamagedSortingFilesReadSafely) {
    struct Case {
        std::u16string text;
        bool reads;
        const char* list;
    } cases[] = {
        {u"#BEGINDICT\r\n\"sortmode\" \"alphabetic\"\r\n\"orderlist\" \"\\\"a\\\"\\n\"\r\n#ENDDICT\r\n", true, ""},
        {u"#BEGINDICT\r\n\"sortmode\" \"manual\"\r\n#ENDDICT\r\n", true, ""},
        {u"#BEGINDICT\r\n\"sortmode\" \"sideways\"\r\n#ENDDICT\r\n", false, "kept"},
        {u"#BEGINDICT\r\n\"orderlist\" \"#BEGINTABLE\\n\\\"x\\\"\\n#ENDTABLE\\n\"\r\n#ENDDICT\r\n", false, "kept"},
        {u"#BEGINDICT\r\n\"sortmode\" \"manual\"\r\n\"orderlist\" \"#BEGINTABLE\\n\\\"x\\\"\\nnot quoted\\n\\\"y\\\"\\n\"\r\n#ENDDICT\r\n",
         true, "x"},
        {u"#BEGINDICT\r\n\"sortmode\" \"manual\"\r\n\"orderlist\" \"#BEGINTABLE\\n\\\"cut", false, "kept"},
        {u"garbage", false, "kept"},
    };
    for (const Case& c : cases) {
        WriteUnicodeInfoFile(u"#BEGINDICT\r\n\"sortmode\" \"manual\"\r\n\"orderlist\" \"#BEGINTABLE\\n\\\"kept\\\"\\n#ENDTABLE\\n\"\r\n#ENDDICT\r\n");
        GSharedObject<GfmSortingInfoFile> file(new GfmSortingInfoFile(InfoFile()));
        ASSERT_TRUE(file->Reload());
        WriteUnicodeInfoFile(c.text);
        EXPECT_EQ(file->Reload(), c.reads) << Text(GString(c.text.data(), static_cast<int32_t>(c.text.size() * 2),
                                                          GUnicodeEncoding::Instance()));
        EXPECT_EQ(Names(file->GetOrderList()), c.list);
    }
    // A missing file does not read; a new sorting file for it is dirty.
    unlink((fFolder + "/.infofile").c_str());
    GSharedObject<GfmSortingInfoFile> fresh(new GfmSortingInfoFile(InfoFile()));
    EXPECT_TRUE(fresh->IsDirty());
    EXPECT_FALSE(fresh->Reload());
    EXPECT_FALSE(fresh->IsOutdated());  // dirty: never outdated
    // A sorting file too big to be one is not read.
    WriteInfoFile(std::string(GfmSortingInfoFile::kMaxSortingFileBytes + 1, ' '));
    EXPECT_FALSE(fresh->Reload());
}

TEST_F(GfmSortTest, ListedTwiceOrUnknownNamesNeverMoveOutOfRange) {
    Add({"a", "b"});
    WriteUnicodeInfoFile(u"#BEGINDICT\r\n\"sortmode\" \"manual\"\r\n\"orderlist\" "
                         u"\"#BEGINTABLE\\n\\\"b\\\"\\n\\\"b\\\"\\n\\\"b\\\"\\n\\\"../a\\\"\\n\\\"/abs\\\"\\n\\\"a\\\"\\n#ENDTABLE\\n\"\r\n"
                         u"#ENDDICT\r\n");
    GSharedObject<GfmSortingInfoFile> file(new GfmSortingInfoFile(InfoFile()));
    ASSERT_TRUE(file->Reload());
    for (GfmFileTree* tree : {fTree.get(), static_cast<GfmFileTree*>(nullptr)}) {
        GfmManualSortStrategy strategy(fTree->GetRoot(), tree, file.Get());
        strategy.Sort();
        EXPECT_EQ(Order(), "b,a");
        EXPECT_EQ(Names(file->GetOrderList()), "b,a");
        ASSERT_TRUE(file->Reload());
    }
}

TEST_F(GfmSortTest, WrittenSortModesAndTables) {
    GfmSortingInfo info;
    info.GetOrderList().Append(GString("quote\" and \\ back"));
    GfmInfoRecord record;
    info.WriteInfo(record);
    GString text;
    ASSERT_TRUE(GfmGetInfo(record, "orderlist", text));
    EXPECT_EQ(Text(text), "#BEGINTABLE\r\n\"quote\\\" and \\\\ back\"\r\n#ENDTABLE\r\n");
    GfmGetInfo(record, "sortmode", text);
    EXPECT_EQ(Text(text), "manual");
    GfmSortingInfo back;
    back.SetSortMode(GfmSortingInfo::kAlphabetic);
    ASSERT_TRUE(back.ReadInfo(record));
    EXPECT_EQ(back.GetSortMode(), GfmSortingInfo::kManual);
    EXPECT_EQ(Names(back.GetOrderList()), "quote\" and \\ back");
    info.SetSortMode(7);
    GfmInfoRecord other;
    info.WriteInfo(other);
    EXPECT_FALSE(GfmHasInfo(other, "sortmode"));
    GSharedObject<GfmSortingInfoFile> file(new GfmSortingInfoFile());
    EXPECT_FALSE(file->IsDirty());
    file->SetSortMode(GfmSortingInfo::kManual);
    EXPECT_FALSE(file->IsDirty());
    file->SetSortMode(GfmSortingInfo::kAlphabetic);
    EXPECT_TRUE(file->IsDirty());
    EXPECT_EQ(file->GetKind(), 1);
}

}  // namespace
