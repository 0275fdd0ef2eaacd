/*
 * Looks up a named folder across a stack of resource locations, from the last one pushed to the
 * first. Each location is a small provider over a scratch folder: two hold the wanted folder, one
 * lacks it and one does not exist. The stack is shared by the process, so the providers are popped
 * again before they go out of scope.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "FileSpec.h"
#include "OvTestSupport.h"
#include "ResourceLocations.h"

namespace {

class FolderProvider : public KvelSys::ResourceProvider {
public:
    explicit FolderProvider(const std::string& path) : fPath(path) {}
    bool GetFolder(KvelSys::FileSpec& folder, bool) override {
        folder = KvelSys::FileSpec(fPath + "/");
        return folder.IsSet();
    }

private:
    std::string fPath;
};

std::string PathOf(const KvelSys::FileSpec& spec) {
    std::string path;
    spec.GetPath(path);
    return path;
}

TEST(FindFoldersTest, FoldersOfTheNameFromTheLastLocationToTheFirst) {
    ovtest::ScratchDir dir;
    // Each parent is listed before its child, since mkdir makes one level only.
    for (const char* folder : {"a", "a/Profiles", "b", "c", "c/Profiles"}) mkdir(dir.File(folder).c_str(), 0700);
    FolderProvider first(dir.File("a"));
    FolderProvider without(dir.File("b"));
    FolderProvider missing(dir.File("missing"));
    FolderProvider last(dir.File("c"));
    for (FolderProvider* provider : {&first, &without, &missing, &last}) KvelSys::ResourceLocations::Push(provider);

    const std::vector<KvelSys::FileSpec> all = KvelSys::FindFolders("Profiles", 0);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(PathOf(all[0]), dir.File("c/Profiles/"));
    EXPECT_EQ(PathOf(all[1]), dir.File("a/Profiles/"));
    // Mode 1 ends with the first location there is.
    const std::vector<KvelSys::FileSpec> one = KvelSys::FindFolders("Profiles", 1);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(PathOf(one[0]), dir.File("c/Profiles/"));
    // Now the missing folder is on top. Mode 1 passes over it and ends at "b", which exists but
    // has no such folder; mode 0 goes on and finds the one in "a".
    KvelSys::ResourceLocations::Pop(&last);
    EXPECT_TRUE(KvelSys::FindFolders("Profiles", 1).empty());
    EXPECT_EQ(KvelSys::FindFolders("Profiles", 0).size(), 1u);
    EXPECT_TRUE(KvelSys::FindFolders("Nothing", 0).empty());

    for (FolderProvider* provider : {&missing, &without, &first}) KvelSys::ResourceLocations::Pop(provider);
    EXPECT_TRUE(KvelSys::FindFolders("Profiles", 0).empty());
}

}  // namespace
