// The catalogue of installed fonts under a scratch home: its log lines, the
// font cache file around start-up and shut-down, damaged caches, and its
// names against the system's font list.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <dirent.h>

#include <algorithm>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ApplicationFolders.h"
#include "FontInfoManager.h"
#include "FontScratchHome.h"
#include "GFFileManager.h"
#include "OvTestSupport.h"
#include "Uni16Conversions.h"
#include "platform/PlatformFiles.h"

namespace {

using KvelFont::FontInfo;
using KvelFont::FontInfoManager;

// A newline at the end of the text adds no empty entry, so log.back() in the tests is the last
// real message. An empty text gives no lines at all.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Compares whole lines, so a message with any extra text around it does not count as found.
bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Runs the catalogue of the whole process against a scratch folder. The tests drive it through
// Start() and Stop(), which hand back what was logged, and then judge it by the names in the
// folder, the bytes of the two files and the names in the catalogue.
class FontInfoManagerTest : public ::testing::Test {
protected:
    // The paths are only worked out here. The file names come from FontInfoManager itself, so the
    // tests follow when it renames its files.
    void SetUp() override {
        KvelSys::Core::uni16string app = KvelSys::GetApplicationName();
        fFolder = fScratch.File("config/" + KvelSys::Core::Uni16ToUtf8String(app));
        fCache = fFolder + "/" + FontInfoManager::CacheFileName();
        fWorking = fFolder + "/" + FontInfoManager::WorkingFileName();
    }
    // Runs after a skipped or failed test too, so no catalogue is carried into the next one. After
    // a test that ended with Stop() this is a second Destroy() in a row. The scratch home is still
    // there, because members are destroyed only after TearDown().
    void TearDown() override { FontInfoManager::Destroy(); }

    // Starts the catalogue; the log lines of its start-up.
    std::vector<std::string> Start() {
        // The capture has to begin before Create() to catch its first line. GoogleTest allows one
        // capture of stderr at a time, so Start() and Stop() cannot be called inside another.
        testing::internal::CaptureStderr();
        FontInfoManager::Create();
        return Lines(testing::internal::GetCapturedStderr());
    }
    // Ends the catalogue and returns the log lines of its shut-down, where the tests look for the
    // message about the written cache.
    std::vector<std::string> Stop() {
        testing::internal::CaptureStderr();
        FontInfoManager::Destroy();
        return Lines(testing::internal::GetCapturedStderr());
    }
    // Everything in the folder except "." and "..", so a comparison with a one-element set also
    // proves that no other file was left behind. A folder that cannot be opened gives an empty
    // set.
    std::set<std::string> FolderNames() const {
        std::set<std::string> names;
        if (DIR* dir = opendir(fFolder.c_str())) {
            // A hidden file counts as well: ".tmp" starts with a dot but has four characters, so
            // it passes the first test and then differs from both special names.
            while (dirent* entry = readdir(dir))
                if (entry->d_name[0] != '.' || std::string(entry->d_name).size() > 2)
                    if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
                        names.insert(entry->d_name);
            closedir(dir);
        }
        return names;
    }
    // Replaces the whole content of the file, since "wb" truncates it. The assertion leaves only
    // this function when the file cannot be opened; the calling test goes on.
    static void Write(const std::string& path, const std::string& bytes) {
        FILE* file = fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        fwrite(bytes.data(), 1, bytes.size(), file);
        fclose(file);
    }
    // Needs a running catalogue, as the result of Get() is used at once. The set drops order and
    // repeated names, so two runs compare equal when they know the same names.
    std::set<std::string> CatalogueNames() {
        std::set<std::string> names;
        for (const FontInfo& info : FontInfoManager::Get()->GetFonts()) names.insert(info.narrowName);
        return names;
    }

    // Built before SetUp() and destroyed after TearDown(), so the folder outlives the catalogue
    // that writes its cache there.
    kvelfonttest::FontScratchHome fScratch;
    std::string fFolder, fCache, fWorking;
};

TEST_F(FontInfoManagerTest, FirstStartWritesTheCacheAndTheSecondUsesIt) {
    std::vector<std::string> log = Start();
    // The entries are read by index below, so a shorter log has to end the test here.
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[0], "palvenne font support initialized");
    EXPECT_EQ(log[1], "font cachefile not found");
    EXPECT_TRUE(Has(log, "system fonts loaded"));
    const std::string cached = log.back();
    size_t kept = 0, seen = 0;
    // Both numbers must be read for the result 2: "cached 3 of 5 fonts" gives kept 3 and seen 5. A
    // last line of another form fails and is printed.
    ASSERT_EQ(sscanf(cached.c_str(), "cached %zu of %zu fonts", &kept, &seen), 2) << cached;
    EXPECT_GT(kept, 0u);
    EXPECT_LE(kept, seen);
    // While the catalogue runs, the folder holds the working file alone; after the shut-down below
    // it holds the cache file alone.
    EXPECT_EQ(FolderNames(), std::set<std::string>{FontInfoManager::WorkingFileName()});
    const std::set<std::string> first = CatalogueNames();

    std::vector<std::string> down = Stop();
    EXPECT_TRUE(Has(down, "written font cache"));
    EXPECT_EQ(FolderNames(), std::set<std::string>{FontInfoManager::CacheFileName()});

    log = Start();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[1], "font cachefile found and used");
    EXPECT_EQ(FolderNames(), std::set<std::string>{FontInfoManager::WorkingFileName()});
    // Every file came from the cache: none was opened again.
    GFFileManager& files = GFFileManager::Instance();
    EXPECT_GT(files.GetCachedEntryCount(), 0);
    EXPECT_EQ(files.GetCacheHitCount(), static_cast<int32_t>(files.GetAllFiles().size()));
    EXPECT_EQ(CatalogueNames(), first);
    // The counts in the last line must be the same whether the fonts were read from their files or
    // taken from the cache.
    EXPECT_EQ(log.back(), cached);
    EXPECT_TRUE(Has(Stop(), "written font cache"));
    EXPECT_EQ(FolderNames(), std::set<std::string>{FontInfoManager::CacheFileName()});
}

TEST_F(FontInfoManagerTest, AStaleWorkingCopyGoesBeforeTheCacheTakesItsName) {
    Start();
    Stop();
    // Kept as the reference: the working file must later hold exactly these bytes and nothing of
    // the stale text.
    const std::string good = ovtest::ReadFileBytes(fCache);
    Write(fWorking, "left by a run that crashed");
    std::vector<std::string> log = Start();
    EXPECT_EQ(log[1], "font cachefile found and used");
    // Equal bytes show that the cache was moved over the stale copy, not merged with it or
    // rebuilt.
    EXPECT_EQ(ovtest::ReadFileBytes(fWorking), good);
    EXPECT_EQ(FolderNames(), std::set<std::string>{FontInfoManager::WorkingFileName()});
    Stop();

    // A stale copy alone: the engine starts without a cache.
    ovplatform::RemoveFile(fCache);
    // With the cache file removed, the stale text is the only file in the folder. It must not be
    // taken for a cache, so no entry may come from it.
    Write(fWorking, "left by a run that crashed");
    log = Start();
    EXPECT_EQ(log[1], "font cachefile not found");
    EXPECT_EQ(GFFileManager::Instance().GetCachedEntryCount(), 0);
    Stop();
    EXPECT_EQ(FolderNames(), std::set<std::string>{FontInfoManager::CacheFileName()});
}

TEST_F(FontInfoManagerTest, ACacheFileHeldElsewhereIsUsedInPlaceAndLeftAlone) {
    Start();
    Stop();
    const std::string good = ovtest::ReadFileBytes(fCache);
    ovplatform::FileOpenRequest request;
    // An open handle without sharing plays the part of another process that is using the cache.
    request.sharing = ovplatform::FileSharing::None;
    ovplatform::FileHandle held = ovplatform::kInvalidFileHandle;
    ASSERT_EQ(ovplatform::OpenFile(fCache, request, held), 0);
    std::vector<std::string> log = Start();
    EXPECT_EQ(log[1], "font cachefile exists but is in use");
    // The cache keeps its own name here and no working file appears, unlike in a normal start.
    EXPECT_EQ(FolderNames(), std::set<std::string>{FontInfoManager::CacheFileName()});
    EXPECT_FALSE(GFFileManager::Instance().HoldsCacheFile());
    std::vector<std::string> down = Stop();
    // Neither the message of success nor that of failure may come: a catalogue that does not hold
    // the cache file does not try to write it.
    EXPECT_FALSE(Has(down, "written font cache"));
    EXPECT_FALSE(Has(down, "could not write proper font cache"));
    // The handle shares the file with nobody, so it is closed before the bytes are read back.
    ovplatform::CloseFile(held);
    EXPECT_EQ(ovtest::ReadFileBytes(fCache), good);
    EXPECT_EQ(FolderNames(), std::set<std::string>{FontInfoManager::CacheFileName()});
}

TEST_F(FontInfoManagerTest, ARunningCatalogueHoldsItsWorkingCopy) {
    Start();
    Stop();
    Start();
    // Another start-up would see the copy in use and leave it.
    ovplatform::FileOpenRequest request;
    request.sharing = ovplatform::FileSharing::None;
    ovplatform::FileHandle handle = ovplatform::kInvalidFileHandle;
    // OpenFile() gives 0 on success, so any other value means refused, and there is no handle to
    // close.
    EXPECT_NE(ovplatform::OpenFile(fWorking, request, handle), 0);
    Stop();
}

TEST_F(FontInfoManagerTest, DamagedCachesAreRebuilt) {
    Start();
    const std::set<std::string> names = CatalogueNames();
    Stop();
    const std::string good = ovtest::ReadFileBytes(fCache);
    ASSERT_GT(good.size(), 20u);
    std::string hugeCount = good;
    // Changes bytes 12 to 15 in place, so the length stays that of the good cache and only the
    // content can give the damage away.
    for (int i = 12; i < 16; ++i) hugeCount[i] = '\xFF';
    std::string otherVersion = good;
    otherVersion[8] = 2;
    std::string longString = good;
    for (int i = 41; i < 45; ++i) longString[i] = '\x7F';
    // Covers caches that are cut short, filled with other bytes, changed at one place, followed by
    // extra bytes, or empty.
    const std::vector<std::string> damaged = {good.substr(0, good.size() / 2), good.substr(0, 10),
                                              std::string(5000, 'x'),          hugeCount,
                                              otherVersion,                    longString,
                                              good + "tail",                   std::string()};
    // Each damaged cache must be dropped as a whole, with no entry used. The catalogue then reads
    // the fonts again, finds the same names and writes a cache equal to the good one byte for
    // byte, which needs the encoding to give the same bytes for the same fonts.
    for (const std::string& bytes : damaged) {
        Write(fCache, bytes);
        Start();
        EXPECT_EQ(GFFileManager::Instance().GetCachedEntryCount(), 0);
        EXPECT_EQ(CatalogueNames(), names);
        EXPECT_TRUE(Has(Stop(), "written font cache"));
        EXPECT_EQ(ovtest::ReadFileBytes(fCache), good);
    }
}

TEST_F(FontInfoManagerTest, ACacheEntryOfAChangedFileIsReadAgain) {
    std::vector<GFFileManager::Entry> entries;
    // An empty list is a valid cache and must survive the round trip. The encoding is finished
    // before decoding starts, so one vector can serve as source and target.
    ASSERT_TRUE(GFFileManager::DecodeCache(GFFileManager::EncodeCache(entries), entries));
    GFFileManager::Entry entry;
    entry.path = fScratch.File("config/font.ttf");
    entry.name = "NotReallyAFont";
    entry.size = 3;
    entry.modified = 1;
    entries.push_back(entry);
    const std::string bytes = GFFileManager::EncodeCache(entries);
    std::vector<GFFileManager::Entry> back;
    ASSERT_TRUE(GFFileManager::DecodeCache(bytes, back));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].name, "NotReallyAFont");
    // Tries each proper prefix, from no bytes up to all but the last, and none may decode.
    for (size_t cut = 0; cut < bytes.size(); ++cut)
        EXPECT_FALSE(GFFileManager::DecodeCache(bytes.substr(0, cut), back)) << cut;

    // The cache names a file that is no font: with its size and time it is
    // believed, with another time it is opened and dropped.
    Write(entry.path, "abc");
    int64_t size = 0, modified = 0;
    ovplatform::FileInfo info;
    ASSERT_EQ(ovplatform::GetFileInfo(entry.path, true, info), 0);
    size = info.size;
    // Joins seconds and nanoseconds into one count of nanoseconds: 1 s and 500000000 ns give
    // 1500000000. The LL suffix keeps the product in 64 bits.
    modified = info.modifiedSeconds * 1000000000LL + info.modifiedNanoseconds;
    for (bool current : {true, false}) {
        entries[0].size = size;
        // One nanosecond of difference is enough to make the entry out of date, while the size
        // still agrees.
        entries[0].modified = current ? modified : modified + 1;
        // Each round has its own cache file, so what the first manager does with its file cannot
        // affect the second.
        const std::string file = fScratch.File(current ? "a.cache" : "b.cache");
        Write(file, GFFileManager::EncodeCache(entries));
        GFFileManager manager(file);
        manager.AddFolder(GFFileManager::kUserList, fScratch.File("config"));
        bool found = false;
        for (const GFFileManager::Entry& each : manager.GetAllFiles()) found |= each.path == entry.path;
        // The text "abc" is no font, so the path can be listed only when the cache was believed:
        // found in the first round, missing in the second.
        EXPECT_EQ(found, current);
    }
}

TEST_F(FontInfoManagerTest, NamesAreThoseOfTheSystemsOutlineFonts) {
    if (!ovtest::HaveTool("fc-list")) GTEST_SKIP() << "fc-list is not installed";
    std::string listed;
    // The pattern ":" matches all fonts; the words after it choose the fields to print.
    ASSERT_EQ(ovtest::RunToolCapture({"fc-list", ":", "postscriptname", "fontformat"}, listed), 0);
    std::set<std::string> expected;
    // Lines of ":key=value" fields, in either order.
    for (const std::string& line : Lines(listed)) {
        std::string name, kind;
        std::istringstream fields(line);
        for (std::string field; std::getline(fields, field, ':');) {
            // The search from position 0 matches only a field that begins with the key, and 15 is
            // the length of "postscriptname=", as 11 is that of "fontformat=". A line begins with
            // a colon, so its first field is empty and matches neither.
            if (field.rfind("postscriptname=", 0) == 0) name = field.substr(15);
            if (field.rfind("fontformat=", 0) == 0) kind = field.substr(11);
        }
        // Fonts without a PostScript name or of another format are not expected in the catalogue.
        // As whole sets are compared, such a font turning up there would fail the test too.
        if (!name.empty() && (kind == "TrueType" || kind == "CFF" || kind == "Type 1")) expected.insert(name);
    }
    Start();
    EXPECT_EQ(CatalogueNames(), expected);
}

TEST_F(FontInfoManagerTest, FindFontByNamesAndIdentifiers) {
    Start();
    FontInfoManager& fonts = *FontInfoManager::Get();
    // FindFont() gives 0 for a name it does not know, which also makes 0 unusable as an
    // identifier.
    const int32_t sans = fonts.FindFont("DejaVuSans");
    if (sans == 0) GTEST_SKIP() << "DejaVuSans is not installed";
    EXPECT_EQ(fonts.GetFontName(sans), "DejaVuSans");
    // An ending "-Normal" is ignored, even when it is repeated, but it is no name by itself. Upper
    // and lower case do matter.
    EXPECT_EQ(fonts.FindFont("DejaVuSans-Normal"), sans);
    EXPECT_EQ(fonts.FindFont("DejaVuSans-Normal-Normal"), sans);
    EXPECT_EQ(fonts.FindFont("-Normal"), 0);
    EXPECT_EQ(fonts.FindFont("dejavusans"), 0);
    for (const FontInfo& info : fonts.GetFonts()) {
        if (info.identifier != sans) continue;
        ASSERT_EQ(info.otherNames.size(), 1u);
        EXPECT_EQ(info.otherNames[0], u"DejaVu Sans Book");  // the descriptor's second name
        EXPECT_EQ(info.kind, 0);
    }
    EXPECT_EQ(fonts.FindFont("DejaVu Sans Book"), sans);
    EXPECT_EQ(fonts.FindFont("NoSuchFontAnywhere"), 0);
    EXPECT_EQ(fonts.GetFontName(0), "");
    EXPECT_EQ(fonts.GetFontName(-1), "");

    // Identifiers go on counting across runs.
    int32_t highest = 0;
    // Has to be taken before Stop(), because the reference belongs to the catalogue that Stop()
    // destroys. The loop after the restart asks Get() again for the same reason.
    for (const FontInfo& info : fonts.GetFonts()) highest = std::max(highest, info.identifier);
    Stop();
    Start();
    // All new identifiers lie above the old ones, so a number kept from an earlier run cannot name
    // a different font now.
    for (const FontInfo& info : FontInfoManager::Get()->GetFonts()) EXPECT_GT(info.identifier, highest);
}

}  // namespace
