// The catalogue's cache file shared by processes that run at once: taken
// over when it holds, replaced whole when the catalogue differs from it,
// passed over when it is damaged.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "GFFileManager.h"
#include "OvTestSupport.h"

namespace {

struct SharedCacheInstalled {
    std::string regular;
    std::string bold;
};

// Two installed TrueType files of different sizes, or empty names.
SharedCacheInstalled SharedCacheFonts() {
    SharedCacheInstalled fonts;
    GFFileManager catalogue{std::string()};
    for (const GFFileManager::Entry& entry : catalogue.GetAllFiles()) {
        if (entry.kind != GFFileManager::kKindTrueType || entry.faceCount != 1) continue;
        if (entry.name == "DejaVuSans") fonts.regular = entry.path;
        if (entry.name == "DejaVuSans-Bold") fonts.bold = entry.path;
    }
    return fonts;
}

ino_t SharedCacheInode(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

std::vector<GFFileManager::Entry> SharedCacheEntries(const std::string& path) {
    std::vector<GFFileManager::Entry> entries;
    EXPECT_TRUE(GFFileManager::DecodeCache(ovtest::ReadFileBytes(path), entries)) << path;
    return entries;
}

const GFFileManager::Entry* SharedCacheEntryOf(const std::vector<GFFileManager::Entry>& entries,
                                               const std::string& path) {
    for (const GFFileManager::Entry& entry : entries)
        if (entry.path == path) return &entry;
    return nullptr;
}

void SharedCacheCopy(const std::string& from, const std::string& to) {
    std::ofstream(to, std::ios::binary | std::ios::trunc) << ovtest::ReadFileBytes(from);
}

class GFFileManagerSharedCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        fFonts = SharedCacheFonts();
        if (fFonts.regular.empty() || fFonts.bold.empty()) GTEST_SKIP() << "DejaVu Sans is not installed";
        ASSERT_EQ(mkdir(fScratch.File("fonts").c_str(), 0700), 0);
        fFont = fScratch.File("fonts/user.ttf");
        SharedCacheCopy(fFonts.regular, fFont);
        // Folders that do not exist yet: the first save makes them.
        fCache = fScratch.File("cache/Palvenne/fonts.cache");
    }

    // A manager over the shared file and the user folder, scanned.
    std::unique_ptr<GFFileManager> Scanned() {
        std::unique_ptr<GFFileManager> manager(new GFFileManager(std::string()));
        manager->AddFolder(GFFileManager::kUserList, fScratch.File("fonts"));
        manager->ShareCacheFile(fCache);
        manager->GetAllFiles();
        return manager;
    }

    ovtest::ScratchDir fScratch;
    SharedCacheInstalled fFonts;
    std::string fFont;
    std::string fCache;
};

}  // namespace

// The first manager opens every file and writes the cache; the next takes
// every file from it and leaves the file alone. A font file changed,
// added or removed since is read again, joins or leaves, and the cache is
// replaced with what the catalogue now holds.
TEST_F(GFFileManagerSharedCacheTest, UnchangedFilesComeFromTheCacheAndChangedOnesAreReadAgain) {
    std::unique_ptr<GFFileManager> first = Scanned();
    EXPECT_EQ(first->GetCachedEntryCount(), 0);
    EXPECT_EQ(first->GetCacheHitCount(), 0);
    const size_t files = first->GetAllFiles().size();
    ASSERT_GT(files, 1u);
    ASSERT_TRUE(first->SaveSharedCacheFile());
    EXPECT_EQ(GFFileManager::EncodeCache(first->GetAllFiles()), ovtest::ReadFileBytes(fCache));
    struct stat st;
    ASSERT_EQ(stat(fScratch.File("cache/Palvenne").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(stat(fCache.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    std::unique_ptr<GFFileManager> second = Scanned();
    EXPECT_EQ(second->GetCachedEntryCount(), static_cast<int32_t>(files));
    EXPECT_EQ(second->GetCacheHitCount(), static_cast<int32_t>(files));
    EXPECT_EQ(GFFileManager::EncodeCache(second->GetAllFiles()), GFFileManager::EncodeCache(first->GetAllFiles()));
    const ino_t written = SharedCacheInode(fCache);
    EXPECT_TRUE(second->SaveSharedCacheFile());
    EXPECT_EQ(SharedCacheInode(fCache), written);

    // Another font of another size under the same path.
    SharedCacheCopy(fFonts.bold, fFont);
    std::unique_ptr<GFFileManager> changed = Scanned();
    EXPECT_EQ(changed->GetCacheHitCount(), static_cast<int32_t>(files) - 1);
    const GFFileManager::Entry* entry = SharedCacheEntryOf(changed->GetAllFiles(), fFont);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->name, "DejaVuSans-Bold");
    ASSERT_TRUE(changed->SaveSharedCacheFile());
    EXPECT_NE(SharedCacheInode(fCache), written);
    const std::vector<GFFileManager::Entry> rewritten = SharedCacheEntries(fCache);
    entry = SharedCacheEntryOf(rewritten, fFont);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->name, "DejaVuSans-Bold");

    // A font installed beside it and the changed one removed.
    const std::string added = fScratch.File("fonts/added.ttf");
    SharedCacheCopy(fFonts.regular, added);
    ASSERT_EQ(std::remove(fFont.c_str()), 0);
    std::unique_ptr<GFFileManager> moved = Scanned();
    EXPECT_EQ(moved->GetCacheHitCount(), static_cast<int32_t>(files) - 1);
    EXPECT_EQ(SharedCacheEntryOf(moved->GetAllFiles(), fFont), nullptr);
    ASSERT_NE(SharedCacheEntryOf(moved->GetAllFiles(), added), nullptr);
    ASSERT_TRUE(moved->SaveSharedCacheFile());
    const std::vector<GFFileManager::Entry> stored = SharedCacheEntries(fCache);
    EXPECT_EQ(stored.size(), files);
    EXPECT_EQ(SharedCacheEntryOf(stored, fFont), nullptr);
    EXPECT_NE(SharedCacheEntryOf(stored, added), nullptr);
}

// What the cache says of a file at its size and time is what the catalogue
// holds: the file is not opened to check it.
TEST_F(GFFileManagerSharedCacheTest, AnEntryAtItsSizeAndTimeIsTakenWithoutOpeningTheFile) {
    ASSERT_TRUE(Scanned()->SaveSharedCacheFile());
    std::vector<GFFileManager::Entry> entries = SharedCacheEntries(fCache);
    for (GFFileManager::Entry& entry : entries)
        if (entry.path == fFont) entry.name = "OnlyInTheCache";
    std::ofstream(fCache, std::ios::binary | std::ios::trunc) << GFFileManager::EncodeCache(entries);
    std::unique_ptr<GFFileManager> manager = Scanned();
    const GFFileManager::Entry* entry = SharedCacheEntryOf(manager->GetAllFiles(), fFont);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->name, "OnlyInTheCache");
}

// A file that is not a whole cache gives nothing, and the save after a scan
// puts a whole one in its place.
TEST_F(GFFileManagerSharedCacheTest, ADamagedCacheIsPassedOverAndReplaced) {
    std::unique_ptr<GFFileManager> first = Scanned();
    ASSERT_TRUE(first->SaveSharedCacheFile());
    const std::string whole = ovtest::ReadFileBytes(fCache);
    ASSERT_GT(whole.size(), 64u);
    std::string flipped = whole;
    flipped[8] = static_cast<char>(flipped[8] ^ 0x40);  // the version
    std::string longer = whole;
    longer += '\0';
    std::string countTooLarge = whole;
    for (size_t at = 12; at < 16; ++at) countTooLarge[at] = '\x7f';  // the number of records
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", std::string()},
        {"garbage", std::string(4096, '\x5a')},
        {"signature only", whole.substr(0, 8)},
        {"truncated in the header", whole.substr(0, 14)},
        {"truncated in a record", whole.substr(0, whole.size() / 2)},
        {"one byte short", whole.substr(0, whole.size() - 1)},
        {"one byte too many", longer},
        {"another version", flipped},
        {"a count the file cannot hold", countTooLarge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(fCache, std::ios::binary | std::ios::trunc) << c.bytes;
        GFFileManager manager{std::string()};
        manager.ShareCacheFile(fCache);
        EXPECT_EQ(manager.GetCachedEntryCount(), 0);
    }
    // A scan over the last of them opens every file and writes the cache.
    std::unique_ptr<GFFileManager> rebuilt = Scanned();
    EXPECT_EQ(rebuilt->GetCacheHitCount(), 0);
    ASSERT_TRUE(rebuilt->SaveSharedCacheFile());
    EXPECT_EQ(ovtest::ReadFileBytes(fCache), whole);
}

// Without a scan, without a file or where no file can be made, nothing is
// written and the save says so; no new file is left behind.
TEST_F(GFFileManagerSharedCacheTest, ACacheThatCannotBeWrittenLeavesEverythingAsItWas) {
    {
        GFFileManager manager{std::string()};
        manager.ShareCacheFile(fCache);
        EXPECT_FALSE(manager.SaveSharedCacheFile());
        manager.GetAllFiles();
        manager.ShareCacheFile(std::string());
        EXPECT_FALSE(manager.SaveSharedCacheFile());
    }
    EXPECT_FALSE(SharedCacheInode(fCache) != 0);
    // A file where the cache's folder would be, and a folder in the cache's
    // place (the rename cannot replace it).
    std::ofstream(fScratch.File("cache"), std::ios::binary) << "not a folder";
    fCache = fScratch.File("cache/Palvenne/fonts.cache");
    EXPECT_FALSE(Scanned()->SaveSharedCacheFile());
    ASSERT_EQ(mkdir(fScratch.File("taken").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(fScratch.File("taken/fonts.cache").c_str(), 0700), 0);
    fCache = fScratch.File("taken/fonts.cache");
    EXPECT_FALSE(Scanned()->SaveSharedCacheFile());
    std::string listed;
    ASSERT_EQ(ovtest::RunToolCapture({"ls", "-A", fScratch.File("taken")}, listed), 0);
    EXPECT_EQ(listed, "fonts.cache\n");
}

// A manager over a held cache file keeps to it: it shares none.
TEST_F(GFFileManagerSharedCacheTest, AManagerOverAHeldCacheSharesNone) {
    GFFileManager held(fScratch.File("held.cache"));
    ASSERT_TRUE(held.HoldsCacheFile());
    held.ShareCacheFile(fCache);
    EXPECT_TRUE(held.GetSharedCacheFile().empty());
    held.GetAllFiles();
    EXPECT_FALSE(held.SaveSharedCacheFile());
    EXPECT_FALSE(SharedCacheInode(fCache) != 0);
}
