// Walking the items of a folder with a wildcard filter and visibility.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "FileEnumeration.h"
#include "OvTestSupport.h"
#include "Uni16Conversions.h"

using KvelSys::FileEnumeration;
using KvelSys::FileSpec;
using KvelSys::Core::uni16string;

namespace {

FileSpec FolderAt(const std::string& path) {
    uni16string text;
    KvelSys::Core::Utf8ToUni16String(path, text);
    return FileSpec(text);
}

// The names of the items the walk gives, sorted (the folder's order is the
// file system's).
std::vector<std::string> WalkNames(FileEnumeration& walk) {
    std::vector<std::string> names;
    // Starting with First lets one walk be used again after its filter or visibility changes.
    // First returns false when there is no item, which gives an empty list.
    for (bool more = walk.First(); more; more = walk.Next()) {
        FileSpec item = walk.GetCurrent();
        uni16string name;
        // A folder's name comes from a different call than a file's, so the kind is asked first.
        if (item.IsFolder()) {
            item.GetFolderName(name);
        } else {
            item.GetName(name);
        }
        names.push_back(KvelSys::Core::Uni16ToUtf8String(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(FileEnumerationTest, FilterAndVisibility) {
    ovtest::ScratchDir dir;
    for (const char* name : {"a.pdf", "b.txt", ".hidden.pdf", "c.PDF"}) std::ofstream(dir.File(name)) << "x";
    // A folder whose name fits the filter, to show that the filter applies to folders as well as
    // files.
    ASSERT_EQ(::mkdir(dir.File("sub.pdf").c_str(), 0755), 0);
    FileEnumeration walk(FolderAt(dir.Path()));
    EXPECT_EQ(WalkNames(walk), (std::vector<std::string>{"a.pdf", "b.txt", "c.PDF", "sub.pdf"}));
    walk.SetFilter(u"*.pdf");
    // The filter respects case, so c.PDF drops out. The hidden PDF is still left out, as invisible
    // items are not included by default.
    EXPECT_EQ(WalkNames(walk), (std::vector<std::string>{"a.pdf", "sub.pdf"}));
    // The filter set before stays in force: only the hidden PDF is added, not b.txt.
    walk.SetIncludeInvisible(true);
    EXPECT_EQ(WalkNames(walk), (std::vector<std::string>{".hidden.pdf", "a.pdf", "sub.pdf"}));
    walk.SetFilter(uni16string());
    EXPECT_EQ(WalkNames(walk), (std::vector<std::string>{".hidden.pdf", "a.pdf", "b.txt", "c.PDF", "sub.pdf"}));
}

TEST(FileEnumerationTest, PreviousAndCurrent) {
    ovtest::ScratchDir dir;
    std::ofstream(dir.File("one")) << "x";
    std::ofstream(dir.File("two")) << "x";
    FileEnumeration walk;
    EXPECT_FALSE(walk.GetCurrent().IsSet());
    ASSERT_TRUE(walk.SetFolder(FolderAt(dir.Path())));
    ASSERT_TRUE(walk.First());
    // The file system decides which of the two files comes first, so the test remembers the one it
    // got.
    const std::string first = walk.GetCurrent().GetFullPathUtf8();
    // A failed Previous must leave the walk on the first item. Had it moved in front of it, the
    // Next below would give the first item again.
    EXPECT_FALSE(walk.Previous());
    ASSERT_TRUE(walk.Next());
    EXPECT_NE(walk.GetCurrent().GetFullPathUtf8(), first);
    EXPECT_TRUE(walk.Previous());
    EXPECT_EQ(walk.GetCurrent().GetFullPathUtf8(), first);
    ASSERT_TRUE(walk.Next());
    // Stepping past the last item leaves no current one. Restart then returns to the same first
    // item as before.
    EXPECT_FALSE(walk.Next());
    EXPECT_FALSE(walk.GetCurrent().IsSet());
    EXPECT_TRUE(walk.Restart());
    EXPECT_EQ(walk.GetCurrent().GetFullPathUtf8(), first);
}

TEST(FileEnumerationTest, EmptyAndMissingFolders) {
    ovtest::ScratchDir dir;
    FileEnumeration empty(FolderAt(dir.Path()));
    EXPECT_FALSE(empty.First());
    FileEnumeration missing;
    // A missing folder is refused already here, and the walk then yields nothing. An empty folder
    // differs only in that it can be set.
    EXPECT_FALSE(missing.SetFolder(FolderAt(dir.File("missing"))));
    EXPECT_FALSE(missing.First());
    EXPECT_FALSE(missing.Next());
}

TEST(FileEnumerationTest, NoDotEntries) {
    ovtest::ScratchDir dir;
    std::ofstream(dir.File("only")) << "x";
    FileEnumeration walk(FolderAt(dir.Path()));
    // The entries . and .. begin with a dot just like hidden files, so switching those on is the
    // case where they could slip in.
    walk.SetIncludeInvisible(true);
    EXPECT_EQ(WalkNames(walk), std::vector<std::string>{"only"});
}
