// Folder walks, package folders and the registry of packages, and the small
// system services.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "BasicProperties.h"
#include "FolderTree.h"
#include "OvTestSupport.h"
#include "Packages.h"
#include "SystemServices.h"
#include "Uni16Conversions.h"

using KvelSys::FileSpec;
using KvelSys::Core::uni16string;

namespace {

FileSpec TreeSpecOf(const std::string& path) {
    uni16string text;
    KvelSys::Core::Utf8ToUni16String(path, text);
    return FileSpec(text);
}

// A fatal check ends only this helper, not the test that called it, so a test goes on after a
// failure here. Parents must exist first, as one level is made per call.
void MakeTreeFolder(const std::string& path) { ASSERT_EQ(::mkdir(path.c_str(), 0755), 0) << path; }

std::string NameOf(const FileSpec& item) {
    uni16string name;
    // A folder's spec yields no file name, so its folder name is taken instead. This lets one
    // function label both kinds of step.
    if (!item.GetName(name)) item.GetFolderName(name);
    return KvelSys::Core::Uni16ToUtf8String(name);
}

// Records the steps; refuses to enter the folders it is told.
class RecordingTree : public KvelSys::FolderTree {
public:
    explicit RecordingTree(std::vector<std::string> refused) : fRefused(std::move(refused)) {}
    void VisitFile(FileSpec& item) override { steps.push_back("file " + NameOf(item)); }
    bool EnterFolder(FileSpec& item) override {
        // Recorded before the refusals are looked at, so that a refused folder still shows its
        // "enter" step.
        steps.push_back("enter " + NameOf(item));
        for (const std::string& refused : fRefused)
            if (NameOf(item) == refused) return false;
        return true;
    }
    void LeaveFolder(FileSpec& item) override { steps.push_back("leave " + NameOf(item)); }
    std::vector<std::string> steps;

private:
    std::vector<std::string> fRefused;
};

}  // namespace

TEST(FolderTreeTest, RefusedFolderIsStillLeft) {
    ovtest::ScratchDir dir;
    MakeTreeFolder(dir.File("keep"));
    MakeTreeFolder(dir.File("skip"));
    std::ofstream(dir.File("keep/a.txt")) << "a";
    std::ofstream(dir.File("skip/b.txt")) << "b";
    RecordingTree tree({"skip"});
    // The slash at the end makes the spec name a folder and not a file.
    tree.SetRoot(TreeSpecOf(dir.Path() + "/"));
    EXPECT_TRUE(tree.Walk());
    std::vector<std::string> steps = tree.steps;
    // The order in which a directory lists its entries is not fixed, so the steps are sorted and
    // only their set is compared. What matters is that "leave skip" is there while b.txt is not.
    std::sort(steps.begin(), steps.end());
    EXPECT_EQ(steps, (std::vector<std::string>{"enter keep", "enter skip", "file a.txt", "leave keep", "leave skip"}));
}

TEST(FolderTreeTest, EmptyFolderIsFalseAndCallsNothing) {
    ovtest::ScratchDir dir;
    RecordingTree tree({});
    tree.SetRoot(TreeSpecOf(dir.Path() + "/"));
    // The root itself is not reported: an empty one gives no "enter" or "leave", only the result
    // false. A missing folder gives the same.
    EXPECT_FALSE(tree.Walk());
    EXPECT_FALSE(tree.WalkFolder(TreeSpecOf(dir.File("missing") + "/")));
    EXPECT_TRUE(tree.steps.empty());
}

TEST(FolderTreeTest, LinksAreNotEnteredAndDepthIsBounded) {
    ovtest::ScratchDir dir;
    // A link back to the root: entering it would never end.
    MakeTreeFolder(dir.File("sub"));
    ASSERT_EQ(::symlink(dir.Path().c_str(), dir.File("sub/loop").c_str()), 0);
    RecordingTree tree({});
    tree.SetRoot(TreeSpecOf(dir.Path() + "/"));
    EXPECT_TRUE(tree.Walk());
    // The link is reported as a file although it points to a folder. Each folder here holds a
    // single entry, so the order is fixed and can be compared as it stands.
    EXPECT_EQ(tree.steps, (std::vector<std::string>{"enter sub", "file loop", "leave sub"}));
    // A real chain deeper than the bound is walked down to the bound only.
    std::string deep = dir.File("deep");
    // Makes kMaximumDepth + 4 folders, one inside the other, each with a file "f" to count.
    for (int level = 0; level < KvelSys::FolderTree::kMaximumDepth + 4; ++level) {
        MakeTreeFolder(deep);
        std::ofstream(deep + "/f") << "f";
        deep += "/d";
    }
    RecordingTree deepTree({});
    deepTree.SetRoot(TreeSpecOf(dir.File("deep") + "/"));
    EXPECT_TRUE(deepTree.Walk());
    // The root counts as depth 0, so the files of depths 0 to kMaximumDepth are visited, which is
    // one more than the bound. The three deepest folders are left out.
    EXPECT_EQ(std::count(deepTree.steps.begin(), deepTree.steps.end(), "file f"), KvelSys::FolderTree::kMaximumDepth + 1);
}

TEST(PackagesTest, ResourcesFolderOfAPackage) {
    ovtest::ScratchDir dir;
    KvelSys::Packages::Package package;
    FileSpec out;
    package.SetFolder(TreeSpecOf(dir.File("missing") + "/"));
    // When the package's own folder is missing, that folder is what comes back, and nothing is
    // created even though creation is asked for.
    EXPECT_EQ(package.GetResourcesFolder(out, true), package.GetFolder());
    EXPECT_FALSE(out.Exists());
    MakeTreeFolder(dir.File("App"));
    package.SetFolder(TreeSpecOf(dir.File("App") + "/"));
    package.GetResourcesFolder(out, true);
    // Only App existed before the call, so both Contents and Resources were made by it.
    EXPECT_EQ(out, TreeSpecOf(dir.File("App/Contents/Resources") + "/"));
    EXPECT_TRUE(out.Exists() && out.IsFolder());
}

// The order of registration matters: "two" is added last and is therefore the package that answers
// when a single one is wanted.
TEST(PackagesTest, RegistryCollectsFromEveryPackage) {
    ovtest::ScratchDir dir;
    MakeTreeFolder(dir.File("one"));
    MakeTreeFolder(dir.File("two"));
    KvelSys::Packages::PackageRegistry registry;
    for (const char* name : {"one", "two"}) {
        auto* package = new KvelSys::Packages::Package;
        package->SetFolder(TreeSpecOf(dir.File(name) + "/"));
        package->SetLookFurther(true);
        registry.AddPackage(package);
    }
    // Asking with create makes the last package's folders.
    KvelSys::Packages::Package* from = nullptr;
    // The second argument receives the package that supplied the folder.
    const FileSpec last = registry.GetResourcesFolder(true, &from);
    EXPECT_EQ(last, TreeSpecOf(dir.File("two/Contents/Resources") + "/"));
    ASSERT_NE(from, nullptr);
    EXPECT_EQ(from->GetFolder(), TreeSpecOf(dir.File("two") + "/"));
    // That this succeeds also shows that the call above created nothing in the first package.
    ASSERT_EQ(::mkdir(dir.File("one/Contents").c_str(), 0755), 0);
    MakeTreeFolder(dir.File("one/Contents/Resources"));
    MakeTreeFolder(dir.File("one/Contents/Resources/Profiles"));
    // In the second package the same name is a plain file, so its spec has no slash at the end.
    // Collecting takes files and folders alike.
    std::ofstream(dir.File("two/Contents/Resources/Profiles")) << "file";
    const std::set<FileSpec> both = {TreeSpecOf(dir.File("one/Contents/Resources/Profiles") + "/"),
                                     TreeSpecOf(dir.File("two/Contents/Resources/Profiles"))};
    // With 2 the search gathers from both packages; with 0 it yields only the last one's item.
    EXPECT_EQ(registry.CollectResources(std::string("Profiles"), 2), both);
    EXPECT_EQ(registry.CollectResources(std::string("Profiles"), 0),
              std::set<FileSpec>{TreeSpecOf(dir.File("two/Contents/Resources/Profiles"))});
    EXPECT_TRUE(registry.CollectResources(std::string("Absent"), 2).empty());
}

TEST(SystemServicesTest, ConstantsAndSleep) {
    EXPECT_EQ(KvelSys::GetSystemVersion(), 0x0Fu);
    EXPECT_FALSE(KvelSys::GetPlatformFlagA());
    EXPECT_FALSE(KvelSys::GetPlatformFlagB());
    EXPECT_FALSE(KvelSys::Beep(10));
    // Would sleep for about 50 days if the sign were lost.
    KvelSys::SleepMilliseconds(-1);
    KvelSys::SleepMilliseconds(1);
    KvelProp::BasicProperties<int> properties;
    const KvelProp::PropertiesBase& base = properties;
    // A cast down from the base compiles only if the base has a virtual function, so this checks
    // the class layout as well as the type found at run time.
    EXPECT_NE(dynamic_cast<const KvelProp::BasicProperties<int>*>(&base), nullptr);
}
