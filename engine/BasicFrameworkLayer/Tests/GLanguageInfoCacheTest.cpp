#include "GLanguageInfoCache.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "GCommonFileImp.h"
#include "GException.h"
#include "GFileBase.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"
#include "GUnicodeEncoding.h"
#include "OvTestSupport.h"
#include "PWin32FileImp.h"
#include "TextFileTestSupport.h"

namespace {

namespace fs = std::filesystem;

using textfiletest::EngineText;
using textfiletest::Path;
using textfiletest::ReadBytes;
using textfiletest::U;
using textfiletest::Utf8;
using textfiletest::WriteBytes;

// Moves a file's modification date by `seconds` from now.
void SetModified(const std::string& path, int seconds) {
    fs::last_write_time(path, fs::file_time_type::clock::now() + std::chrono::seconds(seconds));
}

struct Info {
    std::string path, id, roman, japanese;
    bool operator==(const Info& o) const {
        return path == o.path && id == o.id && roman == o.roman && japanese == o.japanese;
    }
};

std::ostream& operator<<(std::ostream& os, const Info& i) {
    return os << "{" << i.path << ", " << i.id << ", " << i.roman << ", " << i.japanese << "}";
}

std::vector<Info> Entries(const GLanguageInfoCache& cache) {
    std::vector<Info> out;
    const GTable<GLanguageInfo>& entries = cache.GetEntries();
    for (int32_t i = 0; i < entries.Count(); ++i)
        out.push_back(Info{Utf8(entries[i].path.GetPlatformString()), Utf8(entries[i].languageId),
                           Utf8(entries[i].romanName), Utf8(entries[i].japaneseName)});
    return out;
}

const char kFrench[] =
    "StringTable enUS UnicodeEncoding\n"
    "\tString\t900001,\t\"first table\"\n"
    "EndStringTable\n"
    "StringTable frFR UnicodeEncoding\n"
    "\tString\t921032,\t\"Français\"\n"
    "\tString\t921033,\t\"フランス語\"\n"
    "\tString\t900002,\t\"deuxième\"\n"
    "EndStringTable\n";

const char kGerman[] =
    "StringTable deDE UnicodeEncoding\n"
    "\tString\t921032,\t\"Deutsch\"\n"
    "\tString\t921033,\t\"ドイツ語\"\n"
    "EndStringTable\n";

// Each test starts with fresh string tables, no installed cache and two
// string files.
class GLanguageInfoCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        GStringTable::Terminate();
        GLanguageInfoCache::SetInstance(nullptr);
        fFrench = fDir.File("PV4010_frFR.lng");
        fGerman = fDir.File("PV4010_deDE.lng");
        fCacheFile = fDir.File("cache/Palvenne.languageinfocache");
        WriteBytes(fFrench, EngineText(kFrench));
        WriteBytes(fGerman, EngineText(kGerman));
    }
    void TearDown() override {
        GLanguageInfoCache::SetInstance(nullptr);
        GStringTable::Terminate();
    }

    // The cache as the previous run left it: entries for both files, saved.
    void SaveTwoEntries() {
        GLanguageInfoCache cache;
        cache.SetFile(Path(fCacheFile));
        cache.GetEntry(Path(fFrench));
        cache.GetEntry(Path(fGerman));
        cache.Save();
    }

    Info French() const { return Info{fFrench, "frFR", "Français", "フランス語"}; }
    Info German() const { return Info{fGerman, "deDE", "Deutsch", "ドイツ語"}; }

    ovtest::ScratchDir fDir;
    std::string fFrench;
    std::string fGerman;
    std::string fCacheFile;
};

TEST_F(GLanguageInfoCacheTest, EnglishNamesAreBuiltIn) {
    const GString& roman = GStringTable::GetLanguageString(U("enUS"), GLanguageInfoCache::kRomanNameID);
    const GString& japanese = GStringTable::GetLanguageString(U("enUS"), GLanguageInfoCache::kJapaneseNameID);
    EXPECT_EQ(Utf8(roman), "English");
    EXPECT_EQ(Utf8(japanese), "英語");
    EXPECT_EQ(japanese.Encoding(), GUnicodeEncoding::Instance());

    GLanguageInfoCache cache;
    EXPECT_EQ(Utf8(cache.GetRomanName(U("enUS"))), "English");
    EXPECT_EQ(Utf8(cache.GetJapaneseName(U("enUS"))), "英語");
    // No entry and no table: empty.
    EXPECT_TRUE(cache.GetRomanName(U("xxYY")).IsEmpty());
    EXPECT_TRUE(cache.GetJapaneseName(U("xxYY")).IsEmpty());
    EXPECT_EQ(cache.FindByLanguage(U("enUS")), nullptr);
}

TEST_F(GLanguageInfoCacheTest, GetEntryReadsTheFileOnce) {
    GLanguageInfoCache cache;
    GLanguageInfo& entry = cache.GetEntry(Path(fFrench));
    // The language of the last table, with the names from its own table.
    EXPECT_EQ(Utf8(entry.languageId), "frFR");
    EXPECT_EQ(Utf8(entry.romanName), "Français");
    EXPECT_EQ(Utf8(entry.japaneseName), "フランス語");
    // Every table of the file was registered.
    EXPECT_EQ(Utf8(GStringTable::GetLanguageString(U("enUS"), 900001)), "first table");
    EXPECT_EQ(Utf8(GStringTable::GetLanguageString(U("frFR"), 900002)), "deuxième");

    // Known now: the file is not read again.
    WriteBytes(fFrench, EngineText("StringTable itIT UnicodeEncoding\nEndStringTable\n"));
    EXPECT_EQ(&cache.GetEntry(Path(fFrench)), &cache.GetEntries()[0]);
    EXPECT_EQ(Entries(cache), (std::vector<Info>{French()}));

    EXPECT_EQ(cache.FindByLanguage(U("frFR")), &cache.GetEntries()[0]);
    EXPECT_EQ(cache.FindByLanguage(U("frfr")), nullptr);
    EXPECT_EQ(Utf8(cache.GetRomanName(U("frFR"))), "Français");
    EXPECT_EQ(Utf8(cache.GetJapaneseName(U("frFR"))), "フランス語");
}

TEST_F(GLanguageInfoCacheTest, FileWithoutTableOrNames) {
    const std::string empty = fDir.File("PV4010_xx.lng");
    WriteBytes(empty, EngineText("// nothing but a comment\n"));
    const std::string nameless = fDir.File("PV4010_itIT.lng");
    WriteBytes(nameless, EngineText("StringTable itIT UnicodeEncoding\n\tString\t1,\t\"uno\"\nEndStringTable\n"));

    GLanguageInfoCache cache;
    cache.GetEntry(Path(empty));
    cache.GetEntry(Path(nameless));
    EXPECT_EQ(Entries(cache), (std::vector<Info>{{empty, "", "", ""}, {nameless, "itIT", "", ""}}));

    // A string file that cannot be read adds no entry.
    EXPECT_THROW(cache.GetEntry(Path(fDir.File("missing.lng"))), GException);
    EXPECT_EQ(cache.GetEntries().Count(), 2);
}

TEST_F(GLanguageInfoCacheTest, SaveAndLoadRoundTrip) {
    SaveTwoEntries();
    const std::string bytes = ReadBytes(fCacheFile);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    EXPECT_NE(bytes.find(EngineText("#BEGINDICT\n").substr(2)), std::string::npos);
    EXPECT_NE(bytes.find(EngineText("\"LanguageID\" \"frFR\"\n").substr(2)), std::string::npos);
    EXPECT_NE(bytes.find(EngineText("\"PathName\" \"" + fGerman + "\"\n").substr(2)), std::string::npos);
    EXPECT_NE(bytes.find(EngineText("#ENDDICT\n").substr(2)), std::string::npos);
    // Nothing is left beside the cache file.
    EXPECT_EQ(std::distance(fs::directory_iterator(fDir.File("cache")), fs::directory_iterator()), 1);

    GStringTable::Terminate();
    GLanguageInfoCache cache;
    cache.SetFile(Path(fCacheFile));
    EXPECT_EQ(Entries(cache), (std::vector<Info>{French(), German()}));
    EXPECT_EQ(cache.GetJapaneseName(U("deDE")).Encoding(), GUnicodeEncoding::Instance());
    // Names come from the cache without reading the string files.
    EXPECT_EQ(Utf8(cache.GetRomanName(U("deDE"))), "Deutsch");
    EXPECT_EQ(GStringTable::GetLanguages().Find(U("deDE")), -1);

    // Saving the loaded cache writes the same file again.
    cache.Save();
    EXPECT_EQ(ReadBytes(fCacheFile), bytes);
}

TEST_F(GLanguageInfoCacheTest, KnownFilesAreReadAgainOnlyWhenChanged) {
    SaveTwoEntries();
    // The previous run saved well after the files were installed.
    SetModified(fCacheFile, 100);
    WriteBytes(fFrench, EngineText("StringTable esES UnicodeEncoding\n\tString\t921032,\t\"Español\"\nEndStringTable\n"));
    SetModified(fFrench, -1000);

    GStringTable::Terminate();
    {
        GLanguageInfoCache cache;
        cache.SetFile(Path(fCacheFile));
        // Older than the cache: trusted, not read.
        EXPECT_EQ(Utf8(cache.GetEntry(Path(fFrench)).languageId), "frFR");
        EXPECT_EQ(GStringTable::GetLanguages().Find(U("esES")), -1);
        // On this platform names that differ in case are different files.
        const std::string upper = fDir.File("PV4010_FRFR.lng");
        WriteBytes(upper, EngineText(kGerman));
        EXPECT_EQ(Utf8(cache.GetEntry(Path(upper)).languageId), "deDE");
        EXPECT_EQ(cache.GetEntries().Count(), 3);
    }

    // A string file changed after the cache was written is read again, and
    // its entry keeps its place.
    SetModified(fCacheFile, -2000);
    GStringTable::Terminate();
    GLanguageInfoCache cache;
    cache.SetFile(Path(fCacheFile));
    EXPECT_EQ(Utf8(cache.GetEntry(Path(fFrench)).languageId), "esES");
    EXPECT_EQ(Entries(cache), (std::vector<Info>{{fFrench, "esES", "Español", ""}, German()}));
    EXPECT_EQ(Utf8(GStringTable::GetLanguageString(U("esES"), 921032)), "Español");
    // Once per run: a second request does not read it again.
    WriteBytes(fFrench, EngineText(kGerman));
    SetModified(fFrench, 3000);
    EXPECT_EQ(Utf8(cache.GetEntry(Path(fFrench)).languageId), "esES");
    // An entry whose file has gone stays as it is.
    fs::remove(fGerman);
    EXPECT_EQ(Utf8(cache.GetEntry(Path(fGerman)).languageId), "deDE");
}

// Blocks of a cache file, in the engine's text form.
std::string Block(const std::string& path, const std::string& id, bool withJapanese = true) {
    std::string text = "#BEGINDICT\n\"LanguageID\" \"" + id + "\"\n\"PathName\" \"" + path + "\"\n" +
                       "\"LanguageNameRomanScript\" \"R" + id + "\"\n";
    if (withJapanese) text += "\"LanguageNameJapaneseScript\" \"J" + id + "\"\n";
    return text + "#ENDDICT\n";
}

// The text without its last `units` UTF-16 units.
std::string Cut(const std::string& text, size_t units) { return text.substr(0, text.size() - 2 * units); }

TEST_F(GLanguageInfoCacheTest, DamagedCacheFilesLoadWhatTheyCanAndAreRewritten) {
    const std::string good = Block("/a.lng", "frFR");
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> ids;
    } cases[] = {
        {"block without the Japanese name is skipped",
         EngineText(Block("/x.lng", "xxXX", false) + good + Block("/b.lng", "deDE")), {"frFR", "deDE"}},
        {"extra keys and trailing text are ignored",
         EngineText("#BEGINDICT junk\n\"Other\" \"1\"\n" + good.substr(11) + Block("/b.lng", "deDE") + "rest"),
         {"frFR", "deDE"}},
        {"stray word ends the reading", EngineText(good + "\"x\"\n" + Block("/b.lng", "deDE")), {"frFR"}},
        {"value missing", EngineText(good + "#BEGINDICT\n\"PathName\"\n#ENDDICT\n"), {"frFR"}},
        {"cut off inside a quoted text", EngineText(good + "#BEGINDICT\n\"PathName\" \"/b"), {"frFR"}},
        {"cut off inside the end marker", Cut(EngineText(good + Block("/b.lng", "deDE")), 3), {"frFR"}},
        {"UTF-16 without byte-order mark", EngineText(good).substr(2), {}},
        {"odd number of bytes", EngineText(good) + "\x01", {"frFR"}},
        {"eight-bit text", good, {"frFR"}},
        {"not a cache file", std::string("\x00\xFF\xFE\x80garbage\"\\", 12), {}},
        {"only a byte-order mark", "\xFF\xFE", {}},
        {"empty", "", {}},
        {"invalid UTF-16", std::string("\xFF\xFE\x00\xD8\x00\xD8\x23\x00", 8), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_directories(fDir.File("cache"));
        WriteBytes(fCacheFile, c.bytes);
        std::vector<std::string> ids;
        {
            GLanguageInfoCache cache;
            cache.SetFile(Path(fCacheFile));
            for (const Info& info : Entries(cache)) ids.push_back(info.id);
            EXPECT_EQ(ids, c.ids);
            cache.Save();
        }
        // Saving replaced the file by a sound one with the same entries.
        GLanguageInfoCache again;
        again.SetFile(Path(fCacheFile));
        std::vector<std::string> reloaded;
        for (const Info& info : Entries(again)) reloaded.push_back(info.id);
        EXPECT_EQ(reloaded, c.ids);
        EXPECT_EQ(ReadBytes(fCacheFile).substr(0, 2), "\xFF\xFE");
    }
}

TEST_F(GLanguageInfoCacheTest, FileThatIsMissingOrInUse) {
    GLanguageInfoCache cache;
    // No file: nothing to load or save.
    cache.Load();
    cache.Save();
    cache.SetFile(Path(fCacheFile));
    EXPECT_EQ(cache.GetEntries().Count(), 0);
    EXPECT_EQ(Utf8(cache.GetFile().GetPlatformString()), fCacheFile);
    cache.GetEntry(Path(fFrench));
    // Saving makes the missing folder.
    cache.Save();
    EXPECT_TRUE(fs::exists(fCacheFile));
    const std::string saved = ReadBytes(fCacheFile);

    {
        // Another user holds the file: it is neither read nor overwritten.
        GFileBase<PWin32FileImp> holder(Path(fCacheFile));
        holder.OpenOnce(GCommonFileImp::kOpenRead);
        GLanguageInfoCache other;
        other.SetFile(Path(fCacheFile));
        EXPECT_EQ(other.GetEntries().Count(), 0);
        other.GetEntry(Path(fGerman));
        other.Save();
    }
    EXPECT_EQ(ReadBytes(fCacheFile), saved);

    // A failed save names the file, leaves nothing behind and the target as it was.
    const std::string folderInTheWay = fDir.File("cache/folder.languageinfocache");
    fs::create_directories(folderInTheWay + "/inside");
    GLanguageInfoCache blocked;
    blocked.SetFile(Path(folderInTheWay));
    blocked.GetEntry(Path(fFrench));
    EXPECT_THROW(blocked.Save(), GException);
    EXPECT_TRUE(fs::is_directory(folderInTheWay + "/inside"));
    EXPECT_EQ(std::distance(fs::directory_iterator(fDir.File("cache")), fs::directory_iterator()), 2);

    // A relative cache path is refused.
    GLanguageInfoCache relative;
    EXPECT_THROW(relative.SetFile(GPathName("relative.languageinfocache")), GException);
}

TEST_F(GLanguageInfoCacheTest, InstalledCacheIsSavedWhenReplaced) {
    EXPECT_EQ(GLanguageInfoCache::Instance(), nullptr);
    GLanguageInfoCache* first = new GLanguageInfoCache();
    GLanguageInfoCache::SetInstance(first);
    EXPECT_EQ(GLanguageInfoCache::Instance(), first);
    GLanguageInfoCache::SetInstance(first);  // the same cache stays
    EXPECT_EQ(GLanguageInfoCache::Instance(), first);
    first->SetFile(Path(fCacheFile));
    first->GetEntry(Path(fGerman));

    GLanguageInfoCache* second = new GLanguageInfoCache();
    GLanguageInfoCache::SetInstance(second);
    EXPECT_EQ(GLanguageInfoCache::Instance(), second);
    GLanguageInfoCache loaded;
    loaded.SetFile(Path(fCacheFile));
    EXPECT_EQ(Entries(loaded), (std::vector<Info>{German()}));

    GLanguageInfoCache::SetInstance(nullptr);
    EXPECT_EQ(GLanguageInfoCache::Instance(), nullptr);
}

TEST_F(GLanguageInfoCacheTest, StringTablesListLanguagesThroughTheCache) {
    GStringTable::SetStringFilesLocation(Path(fDir.Path()), U("PV"), 4000, 4010, 4);
    // The previous run knew the German file under another language; the
    // file is older than the cache, so the cache answers for it.
    {
        GLanguageInfoCache previous;
        previous.SetFile(Path(fCacheFile));
        GDict<GString, GString> dict;
        dict.Set(U("PathName"), U(fGerman.c_str()));
        dict.Set(U("LanguageID"), U("nlNL"));
        dict.Set(U("LanguageNameRomanScript"), U("Nederlands"));
        dict.Set(U("LanguageNameJapaneseScript"), U("オランダ語"));
        previous.AddFromDictionary(dict);
        dict.Remove(U("LanguageID"));
        previous.AddFromDictionary(dict);
        EXPECT_EQ(previous.GetEntries().Count(), 1);
        previous.Save();
    }
    SetModified(fCacheFile, 100);
    SetModified(fGerman, -1000);

    GLanguageInfoCache* cache = new GLanguageInfoCache();
    GLanguageInfoCache::SetInstance(cache);
    cache->SetFile(Path(fCacheFile));
    GTable<GString> listed;
    GStringTable::ListFileLanguages(listed);
    std::vector<std::string> codes;
    for (int32_t i = 0; i < listed.Count(); ++i) codes.push_back(Utf8(listed[i]));
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(codes, (std::vector<std::string>{"frFR", "nlNL"}));
    // The French file was read (and its texts registered), the German not.
    EXPECT_EQ(Utf8(GStringTable::GetLanguageString(U("frFR"), 900002)), "deuxième");
    EXPECT_EQ(GStringTable::GetLanguages().Find(U("deDE")), -1);
    EXPECT_EQ(cache->GetEntries().Count(), 2);
    EXPECT_EQ(Utf8(cache->GetRomanName(U("nlNL"))), "Nederlands");

    // Shutting down saves what was learnt.
    GLanguageInfoCache::SetInstance(nullptr);
    GLanguageInfoCache loaded;
    loaded.SetFile(Path(fCacheFile));
    EXPECT_EQ(loaded.GetEntries().Count(), 2);
    EXPECT_NE(loaded.FindByLanguage(U("frFR")), nullptr);
}

TEST_F(GLanguageInfoCacheTest, RunsSharingTheCacheFileLoadAndSaveItWithoutFailing) {
    // Runs of one user start and end at the same time: each loads the cache
    // file while others look whether it is in use, read it and replace it.
    // A run that finds it held does without it; none fails on it, and the
    // file stays whole.
    SaveTwoEntries();
    constexpr int kRuns = 4;
    constexpr int kRounds = 400;
    std::vector<pid_t> runs;
    for (int run = 0; run < kRuns; ++run) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int failures = 0;
            for (int round = 0; round < kRounds; ++round) {
                try {
                    GLanguageInfoCache cache;
                    cache.SetFile(Path(fCacheFile));
                    const int32_t loaded = cache.GetEntries().Count();
                    if (loaded != 0 && loaded != 2) ++failures;
                    cache.GetEntry(Path(fFrench));
                    cache.GetEntry(Path(fGerman));
                    cache.Save();
                } catch (...) {
                    ++failures;
                }
            }
            ::_exit(std::min(failures, 100));
        }
        runs.push_back(pid);
    }
    for (const pid_t pid : runs) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "rounds that failed in one run";
    }
    GLanguageInfoCache after;
    after.SetFile(Path(fCacheFile));
    EXPECT_EQ(Entries(after), (std::vector<Info>{French(), German()}));
}

}  // namespace
