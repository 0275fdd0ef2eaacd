// The preflight tool's starts and the user's cache of installed fonts: the
// first start writes it, later ones take unchanged font files from it and
// see fonts changed, added or removed since; a damaged cache or one that
// cannot be written costs a scan, never the run. A font folder of the
// run's own joins the installed fonts through fontconfig's settings file.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "GFFileManager.h"
#include "OvTestSupport.h"
#include "PreflightWarmFontCache.h"

namespace {

struct FontCacheRun {
    int status = -1;
    std::string output;
    std::string listing;
};

class PreflightFontCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"home", "config", "cache", "tmp", "out", "fonts"})
            ASSERT_EQ(mkdir(fScratch.File(name).c_str(), 0700), 0);
        std::ofstream(fScratch.File("blank.pdf"), std::ios::binary) << ovtest::PreflightBlankPagePdf();
        // The system's fonts and the run's own folder.
        std::ofstream(fScratch.File("fonts.conf"))
            << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
               "  <include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>\n"
               "  <dir>"
            << fScratch.File("fonts") << "</dir>\n</fontconfig>\n";
        GFFileManager installed{std::string()};
        for (const GFFileManager::Entry& entry : installed.GetAllFiles()) {
            if (entry.kind != GFFileManager::kKindTrueType || entry.faceCount != 1) continue;
            if (entry.name == "DejaVuSans") fRegular = entry.path;
            if (entry.name == "DejaVuSans-Bold") fBold = entry.path;
        }
        if (fRegular.empty() || fBold.empty()) GTEST_SKIP() << "DejaVu Sans is not installed";
        fFont = fScratch.File("fonts/own.ttf");
        Install(fRegular, fFont);
    }

    static void Install(const std::string& from, const std::string& to) {
        std::ofstream(to, std::ios::binary | std::ios::trunc) << ovtest::ReadFileBytes(from);
    }

    FontCacheRun Run(const std::string& cacheHome) {
        const std::string out = fScratch.File("out");
        std::remove((out + "/blank items.tsv").c_str());
        const std::vector<std::string> args = {"env",
                                               "-u",
                                               "XDG_DATA_HOME",
                                               "HOME=" + fScratch.File("home"),
                                               "XDG_CONFIG_HOME=" + fScratch.File("config"),
                                               "XDG_CACHE_HOME=" + cacheHome,
                                               "TMPDIR=" + fScratch.File("tmp"),
                                               "FONTCONFIG_FILE=" + fScratch.File("fonts.conf"),
                                               OV_PREFLIGHT_TOOL,
                                               "--quiet",
                                               "--out",
                                               out,
                                               fScratch.File("blank.pdf")};
        ovtest::ToolStreams streams;
        streams.output = fScratch.File("tool.txt");
        streams.errorsToOutput = true;
        FontCacheRun run;
        run.status = ovtest::RunTool(args, streams);
        run.output = ovtest::ReadFileBytes(streams.output);
        run.listing = ovtest::ReadFileBytes(out + "/blank items.tsv");
        return run;
    }
    FontCacheRun Run() { return Run(fScratch.File("cache")); }

    // The one cache file of the user's cache folder; empty when there is
    // none.
    std::string CacheFile() const {
        std::vector<std::string> found;
        const std::string folder = fScratch.File("cache/Palvenne");
        if (DIR* dir = opendir(folder.c_str())) {
            while (dirent* entry = readdir(dir)) {
                const std::string name = entry->d_name;
                if (name != "." && name != ".." && name.find("fontscache") != std::string::npos)
                    found.push_back(folder + "/" + name);
            }
            closedir(dir);
        }
        EXPECT_LE(found.size(), 1u);
        return found.size() == 1 ? found[0] : std::string();
    }

    std::vector<GFFileManager::Entry> Cached() const {
        std::vector<GFFileManager::Entry> entries;
        EXPECT_TRUE(GFFileManager::DecodeCache(ovtest::ReadFileBytes(CacheFile()), entries));
        return entries;
    }

    // The cached name of the file, empty when the cache does not hold it.
    std::string CachedName(const std::string& path) const {
        for (const GFFileManager::Entry& entry : Cached())
            if (entry.path == path) return entry.name;
        return std::string();
    }

    ovtest::ScratchDir fScratch;
    std::string fRegular;
    std::string fBold;
    std::string fFont;
};

}  // namespace

// The first start catalogues every font and writes the cache; the next one
// takes the entries from it without opening the files: an entry whose
// name only the cache holds stays as it is, and so does the file. The
// results are those of a start without a cache.
TEST_F(PreflightFontCacheTest, TheSecondStartTakesUnchangedFontsFromTheCache) {
    const FontCacheRun cold = Run();
    ASSERT_EQ(cold.status, 0) << cold.output;
    ASSERT_FALSE(cold.listing.empty());
    ASSERT_FALSE(CacheFile().empty()) << "no cache written";
    std::vector<GFFileManager::Entry> entries = Cached();
    EXPECT_GT(entries.size(), 1u);
    EXPECT_EQ(CachedName(fFont), "DejaVuSans");

    for (GFFileManager::Entry& entry : entries)
        if (entry.path == fFont) entry.name = "OnlyInTheCache";
    const std::string marked = GFFileManager::EncodeCache(entries);
    std::ofstream(CacheFile(), std::ios::binary | std::ios::trunc) << marked;
    const FontCacheRun warm = Run();
    ASSERT_EQ(warm.status, 0) << warm.output;
    EXPECT_EQ(warm.listing, cold.listing);
    EXPECT_EQ(ovtest::ReadFileBytes(CacheFile()), marked);
}

// A font file replaced by another of another size is read again, one
// removed leaves the cache and one added joins it.
TEST_F(PreflightFontCacheTest, FontsChangedAddedOrRemovedSinceAreSeen) {
    ASSERT_EQ(Run().status, 0);
    EXPECT_EQ(CachedName(fFont), "DejaVuSans");
    Install(fBold, fFont);
    FontCacheRun run = Run();
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(CachedName(fFont), "DejaVuSans-Bold");
    const std::string added = fScratch.File("fonts/added.ttf");
    Install(fRegular, added);
    ASSERT_EQ(std::remove(fFont.c_str()), 0);
    run = Run();
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(CachedName(fFont), "");
    EXPECT_EQ(CachedName(added), "DejaVuSans");
}

// A cache that does not hold together is passed over and replaced by a
// whole one; the results stay those of a start without it.
TEST_F(PreflightFontCacheTest, ADamagedCacheIsSurvivedAndRewritten) {
    const FontCacheRun cold = Run();
    ASSERT_EQ(cold.status, 0) << cold.output;
    const std::string cache = CacheFile();
    ASSERT_FALSE(cache.empty());
    const std::string whole = ovtest::ReadFileBytes(cache);
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"garbage", std::string(1000, '\x93')},
        {"truncated", whole.substr(0, whole.size() * 2 / 3)},
        {"empty", std::string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(cache, std::ios::binary | std::ios::trunc) << c.bytes;
        const FontCacheRun run = Run();
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.listing, cold.listing);
        EXPECT_EQ(ovtest::ReadFileBytes(cache), whole);
    }
}

// A cache folder that is a file, or a folder where the cache file would
// be: every run succeeds with its results, and the way stays as it was.
TEST_F(PreflightFontCacheTest, ACacheThatCannotBeWrittenLeavesTheRunAlone) {
    const FontCacheRun reference = Run();
    ASSERT_EQ(reference.status, 0) << reference.output;
    const std::string cache = CacheFile();
    ASSERT_FALSE(cache.empty());

    ASSERT_EQ(mkdir(fScratch.File("blocked").c_str(), 0700), 0);
    std::ofstream(fScratch.File("blocked/Palvenne"), std::ios::binary) << "a file";
    FontCacheRun run = Run(fScratch.File("blocked"));
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.listing, reference.listing);
    EXPECT_EQ(ovtest::ReadFileBytes(fScratch.File("blocked/Palvenne")), "a file");

    ASSERT_EQ(std::remove(cache.c_str()), 0);
    ASSERT_EQ(mkdir(cache.c_str(), 0700), 0);
    run = Run();
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.listing, reference.listing);
    struct stat st;
    ASSERT_EQ(stat(cache.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // No new file was left beside it.
    EXPECT_EQ(CacheFile(), cache);
}
