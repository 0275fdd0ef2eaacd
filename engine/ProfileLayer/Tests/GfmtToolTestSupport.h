/*
 * Builds a private environment around each test of a file-database tool. SetUp swaps process-wide
 * state (an environment variable, the file type's client, a preference module, the user cache
 * folder) for versions that belong to the test, and TearDown undoes this before the scratch folder
 * goes. In between, helpers create lists and folders under "db", read or write preferences
 * directly in the module, and turn trees and root tables into comma-separated text that a test can
 * compare with one string.
 */
#pragma once
// A file-database tool's world for one test: the action-list type with its
// client, a memory preference module, the user's cache folder and a folder
// "db" in the test's private scratch folder.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "GFileSystem.h"
#include "GFileType.h"
#include "GPrefMemoryModule.h"
#include "GSpecialFolder.h"
#include "GUTF8Encoding.h"
#include "GfmFileBaseFactory.h"
#include "GfmFileDatabase.h"
#include "GfmReadOnlyFiles.h"
#include "GmActionList.h"
#include "GmActionListFile.h"
#include "OvTestSupport.h"
#include "ProfileTestSupport.h"

namespace gmtest {

constexpr int32_t kToolTestModule = 77;

class FileDatabaseToolTest : public TempFolderTest {
protected:
    // The base runs first because each later step that names a path asks fScratch for it. The old
    // cache folder is read before it is replaced, or TearDown would have nothing to restore.
    void SetUp() override {
        TempFolderTest::SetUp();
        fTrash.reset(new ovtest::ScopedEnv("XDG_DATA_HOME", fScratch.File("xdg")));
        fType = GFileType::FindByKind(kFileTypeActionList);
        GfmFileBaseFactory::Instance().RegisterClient(fType, new ActionListClient(), true);
        fModule = new GPrefMemoryModule();
        GPrefModule::Register(kToolTestModule, fModule, true);
        fOldCaches = GPathName(kSpecialFolderUserCaches);
        SetSpecialFolder(kSpecialFolderUserCaches, PathOf(fScratch.File("user-caches")));
        mkdir(fScratch.File("db").c_str(), 0700);
    }
    // The base comes last, since the read-only entry is removed by the scratch path that fScratch
    // still has to supply.
    void TearDown() override {
        SetSpecialFolder(kSpecialFolderUserCaches, fOldCaches);
        GPrefModule::Unregister(kToolTestModule);
        GfmFileBaseFactory::Instance().UnregisterAll();
        GfmReadOnlyFiles::Instance().Remove(PathOf(fScratch.Path()));
        fTrash.reset();
        TempFolderTest::TearDown();
    }

    std::string File(const std::string& name) const { return fScratch.File("db/" + name); }
    GPathName Path(const std::string& name) const { return PathOf(File(name)); }
    void MakeFolder(const std::string& name) { GFileSystem::CreateFolder(Path(name)); }
    // File() puts "db/" in front, so rfind finds a slash even for a plain name: "a/b.kxl" first
    // creates "db/a". The whole relative name, folder included, becomes the list's name. A failed
    // ASSERT leaves this helper only, and the calling test runs on.
    void MakeList(const std::string& name) {
        const std::string path = File(name);
        GFileSystem::CreateFolder(PathOf(path.substr(0, path.rfind('/'))));
        GmActionListFile file(PathOf(path), true);
        file.GetActionList()->SetName(GString(name.c_str(), GUTF8Encoding::Instance()));
        ASSERT_TRUE(file.WriteToFile());
    }
    // A folder of lists kept in the given manual order.
    void MakeManualFolder(const std::string& folder, const std::vector<std::string>& names) {
        // The order table is itself a quoted string inside the dictionary, so its quotes and line
        // ends are written as backslash sequences, while the outer lines end in real CR LF.
        std::u16string text = u"#BEGINDICT\r\n\"sortmode\" \"manual\"\r\n\"orderlist\" \"#BEGINTABLE\\n";
        for (const std::string& name : names) {
            MakeList(folder + "/" + name);
            // Widens byte by byte, which is right for ASCII names only.
            text += u"\\\"" + std::u16string(name.begin(), name.end()) + u"\\\"\\n";
        }
        text += u"#ENDTABLE\\n\"\r\n#ENDDICT\r\n";
        // Byte order mark, then the low byte of each unit first: '#' becomes 23 00.
        std::string bytes = "\xFF\xFE";
        for (char16_t c : text) {
            bytes += static_cast<char>(c & 0xFF);
            bytes += static_cast<char>(c >> 8);
        }
        std::ofstream(File(folder + "/.infofile"), std::ios::binary) << bytes;
    }
    std::string Stored(const std::string& group, const std::string& key) const {
        return Text(fModule->Get(GBuffer(group.c_str()), GBuffer(key.c_str())));
    }
    bool Has(const std::string& group, const std::string& key) const {
        return fModule->Has(GBuffer(group.c_str()), GBuffer(key.c_str()));
    }
    void Put(const std::string& group, const std::string& key, const std::string& value) {
        fModule->Set(GBuffer(group.c_str()), GBuffer(key.c_str()), GString(value.c_str(), GUTF8Encoding::Instance()));
    }
    std::string CacheRoot() const { return fScratch.File("user-caches/Caches/FileManager"); }
    // lstat does not follow links, so a dangling link counts as existing.
    static bool Exists(const std::string& path) {
        struct stat st;
        return lstat(path.c_str(), &st) == 0;
    }
    static void Touch(const std::string& path) { std::ofstream(path) << "x"; }
    static GfmIndexPath IP(std::initializer_list<int32_t> items) {
        GfmIndexPath path;
        for (int32_t i : items) path.Append(i);
        return path;
    }
    // A null node gives an empty string, the same as a node without children.
    static std::string Names(GfmFileNode* node) {
        std::string text;
        for (int32_t i = 0; node && i < node->ChildCount(); ++i)
            text += (i ? "," : "") + Text(node->ChildAt(i)->GetEntry()->GetPathName().GetLeafName());
        return text;
    }
    static std::string RootNames(GfmFileDatabase& db) {
        GTable<GPathName> roots;
        db.GetRootPaths(roots);
        std::string text;
        for (int32_t i = 0; i < roots.Count(); ++i) text += (i ? "," : "") + Text(roots[i].GetLeafName());
        return text;
    }

    std::unique_ptr<ovtest::ScopedEnv> fTrash;
    GFileType* fType = nullptr;
    GPrefMemoryModule* fModule = nullptr;  // owned by the registry
    GPathName fOldCaches;
};

}  // namespace gmtest
