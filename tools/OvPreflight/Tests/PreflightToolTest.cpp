// The preflight tool as a user runs it, judged by independent readers:
// qpdf checks the report and lists its links and the checked file's
// annotations, pdftotext gives the report's lines, pdftoppm draws its pages.
// Every run has a private home and temporary folder.
#include <gtest/gtest.h>

#include <cstdio>

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GOInitialize.h"
#include "GPathName.h"
#include "GString.h"
#include "GmProfile.h"
#include "GmProfileFile.h"
#include "OvJson.h"
#include "OvTestSupport.h"

extern char** environ;

namespace {

struct ToolResult {
    int status = -1;
    std::string out;
    std::string err;
};

struct ListingRow {
    std::string category;
    std::string page;
    std::string message;
    std::string count;
};

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Runs of white space as one blank, none at the ends; form feeds are white.
std::string Normal(const std::string& text) {
    std::string out;
    for (char c : text) {
        const bool blank = c == ' ' || c == '\t' || c == '\f' || c == '\r' || c == '\n';
        if (blank) {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += c;
        }
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

std::string Unescape(const std::string& field) {
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\' || i + 1 == field.size()) {
            out += field[i];
            continue;
        }
        const char c = field[++i];
        out += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
    }
    return out;
}

std::vector<ListingRow> ReadListing(const std::string& path) {
    std::vector<ListingRow> rows;
    const std::vector<std::string> lines = Lines(ovtest::ReadFileBytes(path));
    EXPECT_FALSE(lines.empty());
    if (lines.empty()) return rows;
    EXPECT_EQ(lines[0], "category\tpage\tmessage\tcount");
    for (size_t i = 1; i < lines.size(); ++i) {
        std::vector<std::string> fields;
        std::istringstream in(lines[i]);
        for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
        if (!lines[i].empty() && lines[i].back() == '\t') fields.push_back(std::string());
        EXPECT_EQ(fields.size(), 4u) << lines[i];
        if (fields.size() != 4) continue;
        rows.push_back({fields[0], fields[1], Unescape(fields[2]), fields[3]});
    }
    return rows;
}

std::vector<std::string> FolderNames(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string Real(const std::string& path) {
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved) return path;
    std::string out(resolved);
    free(resolved);
    return out;
}

// A string of qpdf's JSON without its kind prefix.
std::string JsonString(const ovtest::Json& value) {
    const std::string& text = value.text;
    if (text.size() > 2 && text[1] == ':' && (text[0] == 'u' || text[0] == 'b')) return text.substr(2);
    return text;
}

// Every GoToR action anywhere in the value.
void CollectRemoteGoTos(const ovtest::Json& value, std::vector<const ovtest::Json*>& out) {
    if (value.kind == ovtest::Json::kObject) {
        const ovtest::Json* kind = value.Find("/S");
        if (kind && kind->text == "/GoToR") out.push_back(&value);
        for (const auto& member : value.members) CollectRemoteGoTos(member.second, out);
    } else if (value.kind == ovtest::Json::kArray) {
        for (const ovtest::Json& item : value.items) CollectRemoteGoTos(item, out);
    }
}

const ovtest::Json* QpdfObjects(const ovtest::Json& json) {
    const ovtest::Json& qpdf = json.At("qpdf");
    return qpdf.items.size() > 1 ? &qpdf.items[1] : nullptr;
}

const ovtest::Json* QpdfValue(const ovtest::Json& objects, const std::string& reference) {
    const ovtest::Json* object = objects.Find("obj:" + reference);
    if (!object) return nullptr;
    const ovtest::Json* value = object->Find("value");
    return value ? value : object->Find("stream") ? object->Find("stream")->Find("dict") : nullptr;
}

class PreflightToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"home", "config", "data", "cache", "tmp", "in", "out"})
            mkdir(fScratch.File(name).c_str(), 0700);
        fEnv.emplace_back(new ovtest::ScopedEnv("HOME", fScratch.File("home")));
        fEnv.emplace_back(new ovtest::ScopedEnv("XDG_CONFIG_HOME", fScratch.File("config")));
        fEnv.emplace_back(new ovtest::ScopedEnv("XDG_DATA_HOME", fScratch.File("data")));
        fEnv.emplace_back(new ovtest::ScopedEnv("XDG_CACHE_HOME", fScratch.File("cache")));
        fEnv.emplace_back(new ovtest::ScopedEnv("TMPDIR", fScratch.File("tmp")));
    }

    std::string In(const std::string& name) const { return fScratch.File("in/" + name); }
    std::string Out() const { return fScratch.File("out"); }

    // The tool with the arguments, its two streams kept apart.
    ToolResult Run(const std::vector<std::string>& arguments) {
        std::vector<std::string> args = {OV_PREFLIGHT_TOOL};
        args.insert(args.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(&a[0]);
        argv.push_back(nullptr);
        const std::string out = fScratch.File("tool.out"), err = fScratch.File("tool.err");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t pid = 0;
        ToolResult result;
        const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) return result;
        int status = 0;
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.status = WEXITSTATUS(status);
        result.out = ovtest::ReadFileBytes(out);
        result.err = ovtest::ReadFileBytes(err);
        return result;
    }

    // The corpus file copied into the input folder; empty without corpus.
    std::string CopyCorpusFile(const std::string& name) {
        const std::string dir = ovtest::CorpusDir();
        if (dir.empty()) return std::string();
        std::ofstream(In(name), std::ios::binary) << ovtest::ReadFileBytes(dir + "/" + name);
        return In(name);
    }

    // What one run over a checked file gave, after the checks every run
    // must pass.
    struct Checked {
        ToolResult result;
        std::vector<ListingRow> listing;
        std::string reportText;
        std::string report;
    };

    // Runs the tool over the file in the input folder and checks the run:
    // the two paths printed last, the file untouched, the report sound and
    // drawable, its result lines the listing's messages, its object links
    // naming the file relatively with the listing's pages.
    Checked RunAndCheck(const std::string& file, const std::string& profile = std::string()) {
        Checked checked;
        struct stat before;
        EXPECT_EQ(stat(file.c_str(), &before), 0);
        const std::string bytes = ovtest::ReadFileBytes(file);
        std::vector<std::string> args = {file, "--out", Out()};
        if (!profile.empty()) args.insert(args.end(), {"--profile", profile});
        checked.result = Run(args);
        const ToolResult& r = checked.result;
        EXPECT_TRUE(r.status == 0 || r.status == 1) << r.status << " " << r.err;
        if (r.status != 0 && r.status != 1) return checked;
        const std::string leaf = file.substr(file.rfind('/') + 1);
        const std::string stem = leaf.substr(0, leaf.rfind('.'));
        checked.report = Real(Out()) + "/" + stem + " report.pdf";
        const std::string listing = Real(Out()) + "/" + stem + " items.tsv";
        const std::vector<std::string> out = Lines(r.out);
        EXPECT_GE(out.size(), 3u);
        if (out.size() >= 2) {
            EXPECT_EQ(out[out.size() - 2], checked.report);
            EXPECT_EQ(out.back(), listing);
        }
        struct stat after;
        EXPECT_EQ(stat(file.c_str(), &after), 0);
        EXPECT_EQ(ovtest::ReadFileBytes(file), bytes);
        EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        EXPECT_EQ(FolderNames(Out()), (std::vector<std::string>{stem + " items.tsv", stem + " report.pdf"}));
        // Both outputs get the mode any new file of the user gets.
        const mode_t mask = umask(0);
        umask(mask);
        for (const std::string& output : {checked.report, listing}) {
            struct stat made;
            EXPECT_EQ(stat(output.c_str(), &made), 0);
            EXPECT_EQ(made.st_mode & 0777, 0666 & ~mask) << output;
        }

        checked.listing = ReadListing(listing);
        if (!ovtest::HaveTool("qpdf") || !ovtest::HaveTool("pdftotext") || !ovtest::HaveTool("pdftoppm"))
            return checked;
        std::string text;
        EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", checked.report}, text), 0) << text;
        ovtest::RunToolCapture({"qpdf", "--show-npages", checked.report}, text);
        const int pages = std::atoi(text.c_str());
        EXPECT_GT(pages, 0);
        const std::string drawn = fScratch.File("drawn");
        mkdir(drawn.c_str(), 0700);
        EXPECT_EQ(ovtest::RunToolCapture({"pdftoppm", "-r", "60", "-png", checked.report, drawn + "/p"}, text), 0);
        EXPECT_EQ(static_cast<int>(FolderNames(drawn).size()), pages);
        for (const std::string& name : FolderNames(drawn)) unlink((drawn + "/" + name).c_str());
        rmdir(drawn.c_str());

        ovtest::RunToolCapture({"pdftotext", checked.report, "-"}, checked.reportText);
        CheckResultLines(checked);
        CheckLinks(checked, "../in/" + leaf);
        return checked;
    }

    // The result lines of the report's first chapter (wrapped lines joined)
    // are the listing's messages, each as often.
    static void CheckResultLines(const Checked& checked) {
        std::multiset<std::string> expected;
        for (const ListingRow& row : checked.listing) expected.insert(Normal(row.message));
        std::string chapter = checked.reportText;
        const size_t end = chapter.find("General File Information");
        if (end != std::string::npos) chapter.erase(end);
        std::vector<std::string> lines;
        for (const std::string& line : Lines(chapter))
            if (!Normal(line).empty()) lines.push_back(Normal(line));
        auto startsSome = [&expected](const std::string& text) {
            for (const std::string& m : expected)
                if (m.compare(0, text.size(), text) == 0) return true;
            return false;
        };
        std::multiset<std::string> found;
        for (size_t i = 0; i < lines.size();) {
            std::string joined = lines[i];
            size_t j = i;
            bool matched = false;
            for (;;) {
                if (expected.count(joined) > found.count(joined)) {
                    found.insert(joined);
                    matched = true;
                    break;
                }
                if (j + 1 >= lines.size() || !startsSome(joined + " ")) break;
                joined += " " + lines[++j];
            }
            i = matched ? j + 1 : i + 1;
        }
        EXPECT_EQ(found, expected);
    }

    // Every object link opens the checked file by its path from the report;
    // those of the results chapter lead to the pages where the listing has
    // items, one at least to each.
    static void CheckLinks(const Checked& checked, const std::string& relative) {
        std::string text;
        ovtest::RunToolCapture({"qpdf", "--json", checked.report}, text);
        const ovtest::Json json = ovtest::ParseJson(text);
        std::vector<const ovtest::Json*> links;
        CollectRemoteGoTos(json, links);
        for (const ovtest::Json* link : links) EXPECT_EQ(JsonString(link->At("/F").At("/F")), relative);
        // The results chapter ends where the general file information
        // begins; pdftotext ends each page with a form feed.
        const size_t end = checked.reportText.find("General File Information");
        const size_t chapterPages = static_cast<size_t>(
            std::count(checked.reportText.begin(),
                       end == std::string::npos ? checked.reportText.end() : checked.reportText.begin() + end, '\f'));
        const ovtest::Json* objects = QpdfObjects(json);
        ASSERT_TRUE(objects);
        std::set<int> linked, listed;
        const std::vector<ovtest::Json>& pages = json.At("pages").items;
        for (size_t p = 0; p < pages.size() && p < chapterPages; ++p) {
            std::vector<const ovtest::Json*> onPage;
            const ovtest::Json* dict = QpdfValue(*objects, pages[p].At("object").text);
            const ovtest::Json* annots = dict ? dict->Find("/Annots") : nullptr;
            if (annots && annots->kind == ovtest::Json::kString) annots = QpdfValue(*objects, annots->text);
            if (!annots) continue;
            for (const ovtest::Json& ref : annots->items) {
                const ovtest::Json* annot = ref.kind == ovtest::Json::kString ? QpdfValue(*objects, ref.text) : &ref;
                if (annot) CollectRemoteGoTos(*annot, onPage);
            }
            for (const ovtest::Json* link : onPage) {
                const ovtest::Json& destination = link->At("/D");
                ASSERT_GE(destination.items.size(), 2u);
                linked.insert(static_cast<int>(destination.items[0].number));
            }
        }
        for (const ListingRow& row : checked.listing)
            if (!row.page.empty()) listed.insert(std::atoi(row.page.c_str()) - 1);
        EXPECT_EQ(linked, listed);
    }

    // The annotation subtypes on the file's pages, as qpdf lists them.
    static std::set<std::string> AnnotationTypes(const std::string& file) {
        std::set<std::string> types;
        std::string text;
        ovtest::RunToolCapture({"qpdf", "--json", file}, text);
        const ovtest::Json json = ovtest::ParseJson(text);
        const ovtest::Json* objects = QpdfObjects(json);
        if (!objects) return types;
        for (const ovtest::Json& page : json.At("pages").items) {
            const ovtest::Json* dict = QpdfValue(*objects, page.At("object").text);
            const ovtest::Json* annots = dict ? dict->Find("/Annots") : nullptr;
            if (annots && annots->kind == ovtest::Json::kString) {
                const ovtest::Json* resolved = QpdfValue(*objects, annots->text);
                annots = resolved;
            }
            if (!annots) continue;
            for (const ovtest::Json& ref : annots->items) {
                const ovtest::Json* annot = ref.kind == ovtest::Json::kString ? QpdfValue(*objects, ref.text) : &ref;
                const ovtest::Json* subtype = annot ? annot->Find("/Subtype") : nullptr;
                if (subtype && subtype->text != "/Widget") types.insert(subtype->text.substr(1));
            }
        }
        return types;
    }

    // The shipped default profile with the settings over it, stored as
    // `name` in the input folder.
    std::string WriteProfile(const std::string& name, const std::vector<std::pair<int32_t, const char*>>& settings) {
        const std::string path = In(name);
        std::ofstream(path, std::ios::binary)
            << ovtest::ReadFileBytes(std::string(OV_RESOURCES_DIR) + "/DefaultPDFProfiles/Document checks.qvp");
        // The object layer for as long as the file is open, as the tool has it.
        RegisterFileLayer();
        EXPECT_TRUE(GOInitialize());
        {
            GmProfileFile file(GPathName(path.c_str()), false);
            EXPECT_TRUE(file.GetProfile());
            if (file.GetProfile()) {
                for (const auto& setting : settings)
                    file.GetProfile()->SetSettingText(setting.first, GString(setting.second));
                EXPECT_TRUE(file.WriteToFile());
            }
        }
        GOTerminate();
        SetObjectLayerHooks(GAObjectLayerHooks());
        return path;
    }

    // Exit 2, a message of the engine's, nothing in the output folder.
    void ExpectNoRun(const ToolResult& r, const std::vector<std::string>& leftInOut = {}) {
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_EQ(r.out, "");
        const size_t at = r.err.find("ovpreflight: ");
        ASSERT_NE(at, std::string::npos) << r.err;
        EXPECT_GT(Normal(r.err.substr(at + 13)).size(), 3u) << r.err;
        EXPECT_EQ(FolderNames(Out()), leftInOut);
    }

    ovtest::ScratchDir fScratch;
    std::vector<std::unique_ptr<ovtest::ScopedEnv>> fEnv;
};

// Annotation files: every subtype qpdf finds but widgets is in the listing
// and the report. Every check of the default profile runs; a check that
// this build only declares, in a profile that asks for it, is there once as
// not available.
TEST_F(PreflightToolTest, AnnotationTypesAndDeclaredChecksShowInBoth) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "needs the corpus";
    const std::string file = CopyCorpusFile("annotation-line.pdf");
    // The ink coverage check of the colour settings is only declared.
    const std::string inkProfile = WriteProfile("ink.qvp", {{1008, "1"}, {11004, "1"}, {11005, "300"}, {40101, "1"}});
    const struct {
        const char* name;
        std::string profile;
        std::multiset<std::string> declared;
    } cases[] = {{"default", "", {}}, {"ink coverage", inkProfile, {"Failure (GOVCheckInkCoverage"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Checked checked = c.profile.empty() ? RunAndCheck(file) : RunAndCheck(file, c.profile);
        EXPECT_EQ(checked.result.status, 1);
        std::set<std::string> listed;
        std::multiset<std::string> declared;
        for (const ListingRow& row : checked.listing) {
            const std::string prefix = "Document contains ";
            if (row.message.compare(0, prefix.size(), prefix) == 0)
                listed.insert(row.message.substr(prefix.size(), row.message.find(' ', prefix.size()) - prefix.size()));
            const size_t at = row.message.find(" cannot run in this version of the program");
            if (at != std::string::npos) {
                EXPECT_EQ(row.category, "failure");
                declared.insert(row.message.substr(0, at));
            }
        }
        if (ovtest::HaveTool("qpdf")) EXPECT_EQ(listed, AnnotationTypes(file));
        EXPECT_EQ(listed, (std::set<std::string>{"Line", "Popup"}));
        EXPECT_EQ(declared, c.declared);
        EXPECT_NE(checked.result.err.find("page 1 of 1"), std::string::npos) << checked.result.err;
        for (const std::string& name : FolderNames(Out())) unlink((Out() + "/" + name).c_str());
    }
}

// The default profile's JavaScript check: the document-level script of the
// file (pdfinfo -js lists it) is one error in the listing and the report.
TEST_F(PreflightToolTest, TheJavaScriptShowsInBoth) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "needs the corpus";
    const Checked checked = RunAndCheck(CopyCorpusFile("autoprint.pdf"));
    EXPECT_EQ(checked.result.status, 1);
    int found = 0;
    for (const ListingRow& row : checked.listing)
        if (row.message.find("Document contains JavaScript") == 0) {
            EXPECT_EQ(row.category, "error");
            ++found;
        }
    EXPECT_EQ(found, 1);
    EXPECT_NE(checked.reportText.find("Document contains JavaScript"), std::string::npos);
}

TEST_F(PreflightToolTest, TheEncryptionShowsInBoth) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "needs the corpus";
    const Checked checked = RunAndCheck(CopyCorpusFile("issue9972-2.pdf"));
    EXPECT_EQ(checked.result.status, 1);
    int found = 0;
    for (const ListingRow& row : checked.listing)
        if (row.message.find("Document security is used") == 0) {
            EXPECT_EQ(row.category, "error");
            ++found;
        }
    EXPECT_EQ(found, 1);
    EXPECT_NE(checked.reportText.find("Document security is used"), std::string::npos);
}

// Pages of three sizes and both orientations, checked by profiles whose
// checks name values of the run in their messages: every hit has its line,
// with the values filled in, in the listing and in the report; no line is
// empty or keeps a placeholder.
TEST_F(PreflightToolTest, PageGeometryHitsShowInBoth) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "needs the corpus";
    struct Row {
        const char* page;
        const char* message;
        const char* count;
    };
    struct Case {
        const char* name;
        std::vector<std::pair<int32_t, const char*>> settings;
        std::vector<Row> rows;
        // Begins no message of the listing.
        const char* absent;
    };
    const Case cases[] = {
        {"geometry",
         {{1004, "1"}, {7001, "1"}, {7002, "1"}, {7006, "1"}, {7007, "100"}, {7008, "5"}},
         {{"", "Not all pages have the same orientation", "1"},
          {"1", "Page doesn't fit multiple of columns (3x on pages 1-3)", "3"},
          {"2", "Not all pages in the document have the same size (2x on pages 2-3)", "2"}},
         nullptr},
        {"box",
         {{1004, "1"}, {7003, "1"}, {7004, "612"}, {7005, "792"}},
         {{"2", "Media box width is 649 pt, should be equal to 612 pt, Media box height is 323 pt, should be equal "
                "to 792 pt (1x on page 2)", "1"},
          {"3", "Media box width is 792 pt, should be equal to 612 pt, Media box height is 612 pt, should be equal "
                "to 792 pt (1x on page 3)", "1"}},
         nullptr},
        // Screen viewing asks for no trim box; the press does.
        {"screen", {{1003, "1"}, {6000, "1"}, {6001, "0"}}, {}, "Page box layout"},
        {"press",
         {{1003, "1"}, {6000, "1"}, {6001, "1"}},
         {{"1", "Page box layout does not conform with press layout specifications (Trim box is not present) (3x on "
                "pages 1-3)", "3"}},
         nullptr},
        {"edge",
         {{1033, "1"}, {38020, "1"}, {38021, "100"}, {38022, "100"}, {38023, "100"}, {38024, "100"}},
         {{"1", "Objects close to the page edge have been found (3x on pages 1-3)", "3"}},
         nullptr},
    };
    const std::string file = CopyCorpusFile("sizes.pdf");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Checked checked = RunAndCheck(file, WriteProfile(std::string(c.name) + ".qvp", c.settings));
        EXPECT_EQ(checked.result.status, 1) << checked.result.err;
        for (const Row& expected : c.rows) {
            int found = 0;
            for (const ListingRow& row : checked.listing) {
                if (Normal(row.message) != expected.message) continue;
                ++found;
                EXPECT_EQ(row.category, "warning");
                EXPECT_EQ(row.page, expected.page);
                EXPECT_EQ(row.count, expected.count);
            }
            EXPECT_EQ(found, 1) << expected.message;
            if (ovtest::HaveTool("pdftotext"))
                EXPECT_NE(Normal(checked.reportText).find(expected.message), std::string::npos) << expected.message;
        }
        for (const ListingRow& row : checked.listing) {
            EXPECT_FALSE(Normal(row.message).empty());
            EXPECT_EQ(row.message.find('%'), std::string::npos) << row.message;
            if (c.absent) EXPECT_NE(row.message.compare(0, std::strlen(c.absent), c.absent), 0) << row.message;
        }
        for (const std::string& name : FolderNames(Out())) unlink((Out() + "/" + name).c_str());
    }
}

// Colour checks through the tool, each shown as one line of the listing
// and of the report. The required colour set with its defaults (black and
// gray only, gray images): a file painted in calibrated RGB offends on
// every page, one line for the whole run that counts the objects (over
// 2000 here). A spot colour's alternate space with the default kinds
// (DeviceCMYK and DeviceGray), which take no ICC-based alternate: the
// Black separation over an ICC-tagged RGB space offends 25 times on page
// 1, and the line names the kinds.
TEST_F(PreflightToolTest, ColourChecksShowOneLine) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "needs the corpus";
    const struct {
        const char* file;
        std::vector<std::pair<int32_t, const char*>> settings;
        std::string message;
        int least, most;
    } cases[] = {
        {"calrgb.pdf", {{1011, "1"}, {14000, "1"}}, "Color is used that is not from the required color set", 1001,
         1 << 30},
        {"issue925.pdf", {{1009, "1"}, {12017, "1"}}, "Alternative color space is not Device CMYK or Device gray", 25,
         25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Checked checked = RunAndCheck(CopyCorpusFile(c.file), WriteProfile("colour.qvp", c.settings));
        EXPECT_EQ(checked.result.status, 1) << checked.result.err;
        int found = 0;
        for (const ListingRow& row : checked.listing) {
            if (Normal(row.message).compare(0, c.message.size(), c.message) != 0) continue;
            ++found;
            EXPECT_EQ(row.category, "warning");
            EXPECT_EQ(row.page, "1");
            EXPECT_GE(std::atoi(row.count.c_str()), c.least);
            EXPECT_LE(std::atoi(row.count.c_str()), c.most);
        }
        EXPECT_EQ(found, 1);
        if (ovtest::HaveTool("pdftotext")) EXPECT_NE(Normal(checked.reportText).find(c.message), std::string::npos);
        for (const std::string& name : FolderNames(Out())) unlink((Out() + "/" + name).c_str());
    }
}

// The CMYK ink coverage of flat colours and images through the tool: a
// profile that asks for it with images included, on a file whose CMYK
// image has blocks of up to 295 % (pdfimages' samples).
TEST_F(PreflightToolTest, CMYKInkCoverageShowsInBoth) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "needs the corpus";
    const std::string message = "Image contains areas with an ink coverage more than 280%";
    for (const char* limit : {"280", "300"}) {
        SCOPED_TRACE(limit);
        const Checked checked = RunAndCheck(
            CopyCorpusFile("cmykjpeg.pdf"),
            WriteProfile(std::string("ink") + limit + ".qvp",
                         {{1008, "1"}, {11004, "1"}, {40101, "0"}, {11005, limit}, {36000, "1"}, {36001, "0"}}));
        int found = 0;
        for (const ListingRow& row : checked.listing) {
            if (Normal(row.message).compare(0, 41, "Image contains areas with an ink coverage") != 0) continue;
            ++found;
            EXPECT_EQ(Normal(row.message), message + " (1x on page 1)");
            EXPECT_EQ(row.page, "1");
        }
        EXPECT_EQ(found, std::string(limit) == "280" ? 1 : 0);
        if (found && ovtest::HaveTool("pdftotext"))
            EXPECT_NE(Normal(checked.reportText).find(message), std::string::npos);
        for (const std::string& name : FolderNames(Out())) unlink((Out() + "/" + name).c_str());
    }
}

// A profile whose colour-set fix allows one CMYK red and no black: on a
// page of a red-orange and a cyan square the run reports the squares it
// snapped as fixed. A file whose images the fix would rewrite gets a
// failure line instead: the tool opens documents read-only.
TEST_F(PreflightToolTest, ColourSetFixShowsInBoth) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "needs the corpus";
    const std::vector<std::pair<int32_t, const char*>> settings = {
        {1011, "1"},  {2000, "0"},  {14000, "1"},   {14200, "1"},   {14001, "0"}, {14002, "1"},
        {14003, "0"}, {14004, "100"}, {14005, "100"}, {14006, "0"}, {14037, "1"}, {14038, "-2"}};
    const std::string content = "0 0.9 1 0 k 10 10 30 30 re f 1 0 0 0 k 50 50 30 30 re f";
    std::string pdf = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    const std::string stream = "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream";
    for (const std::string& body : {std::string("<< /Type /Catalog /Pages 2 0 R >>"),
                                    std::string("<< /Type /Pages /Kids [3 0 R] /Count 1 >>"),
                                    std::string("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R >>"),
                                    stream}) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    }
    const size_t xref = pdf.size();
    pdf += "xref\n0 5\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        char line[32];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        pdf += line;
    }
    pdf += "trailer\n<< /Size 5 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    std::ofstream(In("squares.pdf"), std::ios::binary) << pdf;
    const std::string message = "Changed color to the nearest color in the required color set";
    const Checked checked = RunAndCheck(In("squares.pdf"), WriteProfile("colourset.qvp", settings));
    EXPECT_TRUE(checked.result.status == 0 || checked.result.status == 1) << checked.result.err;
    int found = 0;
    std::string seen;
    for (const ListingRow& row : checked.listing) {
        seen += row.category + " | " + row.page + " | " + Normal(row.message) + " | " + row.count + "\n";
        if (Normal(row.message).compare(0, message.size(), message) != 0) continue;
        ++found;
        EXPECT_EQ(row.page, "1");
        EXPECT_EQ(row.count, "2");
    }
    EXPECT_EQ(found, 1) << seen;
    if (ovtest::HaveTool("pdftotext")) EXPECT_NE(Normal(checked.reportText).find(message), std::string::npos);
    for (const std::string& name : FolderNames(Out())) unlink((Out() + "/" + name).c_str());

    const Checked readOnly = RunAndCheck(CopyCorpusFile("type4psfunc.pdf"), WriteProfile("colourset2.qvp", settings));
    found = 0;
    for (const ListingRow& row : readOnly.listing)
        found += row.category == "failure" && Normal(row.message).find("Snap color to color set") != std::string::npos;
    EXPECT_EQ(found, 1);
    for (const std::string& name : FolderNames(Out())) unlink((Out() + "/" + name).c_str());
}

// The document information, trapped flag and content kinds checks through
// the tool: the default profile's trapped flag check (Unknown) on a file
// without Trapped, and a profile that also asks for form fields and a
// Producer that contains a word, on a form file.
TEST_F(PreflightToolTest, DocumentInformationAndContentKindsShowInBoth) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "needs the corpus";
    const std::string trapped = "Document trapped flag is Unknown";
    const Checked plain = RunAndCheck(CopyCorpusFile("annotation-line.pdf"));
    int found = 0;
    for (const ListingRow& row : plain.listing) found += Normal(row.message) == trapped;
    EXPECT_EQ(found, 1);
    for (const std::string& name : FolderNames(Out())) unlink((Out() + "/" + name).c_str());
    const std::string file = CopyCorpusFile("annotation-choice-widget.pdf");
    const Checked checked = RunAndCheck(
        file, WriteProfile("kinds.qvp", {{1026, "1"}, {29000, "1"}, {4012, "1"}, {4013, "0"}, {4014, "LiveCycle"}}));
    EXPECT_EQ(checked.result.status, 1) << checked.result.err;
    for (const std::string& message :
         {std::string("Document contains form fields"), std::string("Document Producer contains : LiveCycle"), trapped}) {
        found = 0;
        for (const ListingRow& row : checked.listing) found += Normal(row.message) == message;
        EXPECT_EQ(found, 1) << message;
        if (ovtest::HaveTool("pdftotext"))
            EXPECT_NE(Normal(checked.reportText).find(message), std::string::npos) << message;
    }
    for (const std::string& name : FolderNames(Out())) unlink((Out() + "/" + name).c_str());

    // A file ID of one string still gives a run and its report.
    std::string pdf = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    for (const char* body : {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                             "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >>"}) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    }
    const size_t xref = pdf.size();
    pdf += "xref\n0 4\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        char line[32];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        pdf += line;
    }
    pdf += "trailer\n<< /Size 4 /Root 1 0 R /ID [<0102>] >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    std::ofstream(In("oneid.pdf"), std::ios::binary) << pdf;
    const Checked oneID = RunAndCheck(In("oneid.pdf"));
    EXPECT_EQ(oneID.result.status, 1) << oneID.result.err;
    found = 0;
    for (const ListingRow& row : oneID.listing) found += Normal(row.message) == trapped;
    EXPECT_EQ(found, 1);
}

// An image placed with a third more height per pixel than width, checked
// by a profile whose image position checks are on: the scaling difference
// has its line with the difference filled in, the upright image is neither
// rotated, skewed nor flipped; a page count that cannot be met is reported
// for the document.
TEST_F(PreflightToolTest, ImagePositionAndPageCountHitsShow) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "needs the corpus";
    const std::string file = CopyCorpusFile("pdkids.pdf");
    const Checked checked =
        RunAndCheck(file, WriteProfile("images.qvp", {{1021, "1"}, {24000, "1"}, {24003, "1"}, {24004, "1"},
                                                      {24005, "1"}, {24006, "1"}, {24007, "15"}, {1005, "1"},
                                                      {8003, "1"}, {8004, "2"}, {8008, "4"}}));
    EXPECT_EQ(checked.result.status, 1) << checked.result.err;
    std::string listed;
    for (const ListingRow& row : checked.listing) {
        listed += row.category + " | " + row.page + " | " + row.message + " | " + row.count + "\n";
        EXPECT_EQ(row.message.find("%Scaling"), std::string::npos) << row.message;
        EXPECT_EQ(row.message.find("is rotated"), std::string::npos) << row.message;
        EXPECT_EQ(row.message.find("is skewed"), std::string::npos) << row.message;
        EXPECT_EQ(row.message.find("is flipped"), std::string::npos) << row.message;
    }
    // pdfimages lists that image on page 41 at 75 x 100 pixels per inch.
    EXPECT_NE(listed.find("warning | 41 | XY scaling difference of image is 33.59% (1x on page 41) | 1"),
              std::string::npos)
        << listed;
    EXPECT_NE(listed.find("warning |  | Number of pages is not a multiple of 4"), std::string::npos) << listed;
}

// The DeviceN and ICC rules of a PDF/X-4 profile over a corpus file with an
// NChannel space (plain CMYK process colorants, no mixing hints) and over a
// copy whose space gains dot gain and a printing order that leaves out a
// colorant (made with qpdf --qdf and fix-qdf): the rules run, the corpus
// file breaks none of them, the copy breaks the dot-gain and the
// printing-order rule once each.
TEST_F(PreflightToolTest, DeviceNRulesOfPDFX4RunOnAnNChannelFile) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "needs the corpus";
    if (!ovtest::HaveTool("qpdf") || !ovtest::HaveTool("fix-qdf")) GTEST_SKIP() << "needs qpdf and fix-qdf";
    const std::string file = CopyCorpusFile("type4psfunc.pdf");
    std::string out;
    ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--qdf", "--object-streams=disable", file, In("qdf.pdf")}, out), 0);
    std::string qdf = ovtest::ReadFileBytes(In("qdf.pdf"));
    const std::string subtype = "/Subtype /NChannel";
    const size_t at = qdf.find(subtype);
    ASSERT_NE(at, std::string::npos);
    qdf.insert(at + subtype.size(), " /MixingHints << /DotGain << >> /PrintingOrder [/Magenta] >>");
    std::ofstream(In("edited.pdf"), std::ios::binary) << qdf;
    ASSERT_EQ(ovtest::RunToolCapture({"fix-qdf", In("edited.pdf")}, out), 0);
    std::ofstream(In("type4psfunc-hints.pdf"), std::ios::binary) << out;
    const std::string profile = WriteProfile("x4.qvp", {{1028, "1"}, {37000, "1"}, {39000, "4"}});
    const char* const rules[] = {"DeviceN", "NChannel", "printing order", "ICC profile version"};
    struct Case {
        std::string file;
        std::vector<std::string> messages;
    } cases[] = {
        {file, {}},
        {In("type4psfunc-hints.pdf"),
         {"Not all colorants are defined in DeviceN printing order", "Object has NChannel color space with dot gain"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Checked checked = RunAndCheck(c.file, profile);
        std::vector<std::string> found;
        for (const ListingRow& row : checked.listing) {
            if (row.message.find("cannot run in this version") != std::string::npos)
                for (const char* name : {"GOVCheckDeviceN", "GOVCheckNChannel", "GOVCheckPrintingOrder",
                                         "GOVCheckICCProfileVersion", "GOVCheckICMPresent"})
                    EXPECT_EQ(row.message.find(name), std::string::npos) << row.message;
            for (const char* rule : rules)
                if (row.message.find(rule) != std::string::npos) {
                    found.push_back(Normal(row.message).substr(0, Normal(row.message).find(" (")));
                    break;
                }
        }
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, c.messages);
        for (const std::string& name : FolderNames(Out())) unlink((Out() + "/" + name).c_str());
    }
}

// Text drawn under an ExtGState whose halftone is the name /Default: the
// halftone check reports it for every element and for text and line art,
// not for images (the scope setting 0 text and line art, 1 images, 2 all).
TEST_F(PreflightToolTest, AHalftoneGivenByNameShowsForItsPurposes) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "needs the corpus";
    const struct {
        const char* scope;
        const char* message;  // null: no halftone line
    } cases[] = {
        {"0", "Custom halftone is used for text or line art"},
        {"1", nullptr},
        {"2", "Custom halftone is used"},
    };
    const std::string file = CopyCorpusFile("issue6132.pdf");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scope);
        const Checked checked = RunAndCheck(
            file, WriteProfile(std::string("halftone") + c.scope + ".qvp", {{1013, "1"}, {16002, "1"}, {16003, c.scope}}));
        int found = 0;
        for (const ListingRow& row : checked.listing) {
            if (Normal(row.message).compare(0, 22, "Custom halftone is use") != 0) continue;
            ++found;
            std::printf("scope %s: %s | page %s | %s | %s\n", c.scope, row.category.c_str(), row.page.c_str(),
                        row.message.c_str(), row.count.c_str());
            if (c.message) EXPECT_EQ(Normal(row.message).compare(0, std::strlen(c.message), c.message), 0) << row.message;
            EXPECT_EQ(row.page, "1");
        }
        EXPECT_EQ(found, c.message ? 1 : 0);
        if (c.message && ovtest::HaveTool("pdftotext"))
            EXPECT_NE(Normal(checked.reportText).find(c.message), std::string::npos);
        for (const std::string& name : FolderNames(Out())) unlink((Out() + "/" + name).c_str());
    }
}

// Files the engine cannot open, a missing one, a bad profile and an output
// that stands for the checked file: no run, no output.
// The page fixes of a profile run on the pages and report what they did:
// the portrait page is turned to landscape by its /Rotate, which is then
// applied to its content, and every page is cut to whole columns.
TEST_F(PreflightToolTest, PageFixesShowInBoth) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "needs the corpus";
    const std::string file = CopyCorpusFile("sizes.pdf");
    const Checked checked = RunAndCheck(
        file, WriteProfile("fixes.qvp", {{2000, "0"}, {2001, "1"}, {1004, "1"}, {7002, "1"}, {7306, "1"}, {7307, "1"},
                                         {7308, "0"}, {7006, "1"}, {7311, "1"}, {7007, "100"}, {7008, "5"}}));
    EXPECT_TRUE(checked.result.status == 0 || checked.result.status == 1) << checked.result.err;
    const struct {
        const char* page;
        const char* message;
        const char* count;
    } rows[] = {{"1", "Applied page rotation (1x on page 1)", "1"},
                {"1", "Changed page format (3x on pages 1-3)", "3"}};
    for (const auto& expected : rows) {
        int found = 0;
        for (const ListingRow& row : checked.listing) {
            if (Normal(row.message) != expected.message) continue;
            ++found;
            EXPECT_EQ(row.category, "fix");
            EXPECT_EQ(row.page, expected.page);
            EXPECT_EQ(row.count, expected.count);
        }
        EXPECT_EQ(found, 1) << expected.message;
        if (ovtest::HaveTool("pdftotext")) {
            EXPECT_NE(Normal(checked.reportText).find(expected.message), std::string::npos) << expected.message;
        }
    }
}

TEST_F(PreflightToolTest, WithoutARunNothingIsWritten) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "needs the corpus";
    const std::string source = CopyCorpusFile("annotation-line.pdf");
    const std::string bytes = ovtest::ReadFileBytes(source);
    std::ofstream(In("cut.pdf"), std::ios::binary) << bytes.substr(0, 100);
    std::ofstream(In("zeros.pdf"), std::ios::binary) << std::string(4096, '\0');
    std::ofstream(In("bad.qvp"), std::ios::binary) << "no profile\n";
    struct Case {
        const char* name;
        std::vector<std::string> args;
    };
    std::vector<Case> cases = {
        {"cut to 100 bytes", {In("cut.pdf")}},
        {"zeros", {In("zeros.pdf")}},
        {"missing", {In("missing.pdf")}},
        {"bad profile", {source, "--profile", In("bad.qvp")}},
        {"missing profile", {source, "--profile", In("none.qvp")}},
    };
    if (ovtest::HaveTool("qpdf")) {
        std::string out;
        EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--encrypt", "user", "owner", "256", "--", source, In("locked.pdf")},
                                         out),
                  0);
        cases.push_back({"user password", {In("locked.pdf")}});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--out", Out()});
        ExpectNoRun(Run(args));
    }
    // An output that is the checked file under another name.
    ASSERT_EQ(symlink(source.c_str(), (Out() + "/annotation-line report.pdf").c_str()), 0);
    ExpectNoRun(Run({source, "--out", Out()}), {"annotation-line report.pdf"});
    EXPECT_EQ(ovtest::ReadFileBytes(source), bytes);
    unlink((Out() + "/annotation-line report.pdf").c_str());
    ASSERT_EQ(link(source.c_str(), (Out() + "/annotation-line items.tsv").c_str()), 0);
    ExpectNoRun(Run({source, "--out", Out()}), {"annotation-line items.tsv"});
    EXPECT_EQ(ovtest::ReadFileBytes(source), bytes);
}

// A copy cut inside its last object is repaired and preflighted.
TEST_F(PreflightToolTest, ARepairedCopyIsPreflighted) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "needs the corpus";
    const std::string bytes = ovtest::ReadFileBytes(CopyCorpusFile("annotation-line.pdf"));
    const size_t last = bytes.rfind(" obj");
    ASSERT_NE(last, std::string::npos);
    std::ofstream(In("cut-last.pdf"), std::ios::binary) << bytes.substr(0, last + 30);
    const Checked checked = RunAndCheck(In("cut-last.pdf"));
    EXPECT_EQ(checked.result.status, 1);
    bool repaired = false;
    for (const ListingRow& row : checked.listing) repaired = repaired || row.message.find("needs repair") != std::string::npos;
    EXPECT_TRUE(repaired);
    std::string layout;
    if (!ovtest::HaveTool("pdftotext")) return;
    ovtest::RunToolCapture({"pdftotext", "-layout", checked.report, "-"}, layout);
    EXPECT_NE(Normal(layout).find("Repaired on Open yes"), std::string::npos) << layout;
}

// A JPEG 2000 image without ColorSpace (an sRGB JP2 file made by
// opj_compress) is checked like any other image of the read-only file: no
// action fails, and the image chapter lists the image as pdfimages does.
TEST_F(PreflightToolTest, AJPEG2000ImageWithoutColourSpaceIsChecked) {
    if (!ovtest::HaveTool("opj_compress") || !ovtest::HaveTool("pdfimages")) GTEST_SKIP() << "needs openjpeg tools";
    std::string ppm = "P6\n32 24\n255\n";
    for (int i = 0; i < 32 * 24; ++i) ppm += {static_cast<char>(i * 7), static_cast<char>(i / 3), '\x80'};
    std::ofstream(fScratch.File("image.ppm"), std::ios::binary) << ppm;
    ASSERT_EQ(ovtest::RunTool({"opj_compress", "-i", fScratch.File("image.ppm"), "-o", fScratch.File("image.jp2"), "-n",
                               "2"}),
              0);
    const std::string jp2 = ovtest::ReadFileBytes(fScratch.File("image.jp2"));
    const std::string content = "q 160 0 0 120 20 40 cm /Im0 Do Q";
    const std::vector<std::string> bodies = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << /XObject << /Im0 5 0 R >> >> "
        "/Contents 4 0 R >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
        "<< /Type /XObject /Subtype /Image /Width 32 /Height 24 /Filter /JPXDecode /Length " +
            std::to_string(jp2.size()) + " >>\nstream\n" + jp2 + "\nendstream",
    };
    std::string pdf = "%PDF-1.7\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < bodies.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + bodies[i] + "\nendobj\n";
    }
    const size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(bodies.size() + 1) + "\n0000000000 65535 f \n";
    char line[32];
    for (size_t offset : offsets) {
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        pdf += line;
    }
    pdf += "trailer\n<< /Size " + std::to_string(bodies.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    std::ofstream(In("jpx.pdf"), std::ios::binary) << pdf;

    std::string listed;
    ASSERT_EQ(ovtest::RunToolCapture({"pdfimages", "-list", In("jpx.pdf")}, listed), 0);
    EXPECT_NE(Normal(listed).find("1 0 image 32 24 rgb 3 8 jpx"), std::string::npos) << listed;

    const Checked checked = RunAndCheck(In("jpx.pdf"));
    for (const ListingRow& row : checked.listing) EXPECT_NE(row.category, "failure") << row.message;
    if (!ovtest::HaveTool("pdftotext")) return;
    std::string layout;
    ovtest::RunToolCapture({"pdftotext", "-layout", checked.report, "-"}, layout);
    const std::string images = Normal(layout.substr(std::min(layout.find("Image Information"), layout.size())));
    EXPECT_NE(images.find("Color ICC based 32x24 14.4x14.4 8 1"), std::string::npos) << images.substr(0, 600);
    EXPECT_EQ(images.find("No images"), std::string::npos);
}

// A long file shows its pages as the run goes.
TEST_F(PreflightToolTest, ProgressShowsOnALongFile) {
    if (ovtest::CorpusDir().empty() || !ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs the corpus and qpdf";
    const std::string one = CopyCorpusFile("annotation-highlight-without-appearance.pdf");
    std::string pages = "1";
    for (int i = 1; i < 2000; ++i) pages += ",1";
    std::string out;
    ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--empty", "--pages", one, pages, "--", In("long.pdf")}, out), 0);
    const ToolResult r = Run({In("long.pdf"), "--out", Out()});
    EXPECT_EQ(r.status, 1) << r.err;
    const std::vector<std::string> lines = Lines(r.err);
    ASSERT_GE(lines.size(), 2u) << r.err;
    EXPECT_EQ(lines.front(), "page 1 of 2000");
    EXPECT_EQ(lines.back(), "page 2000 of 2000");
}

// A sample of the corpus (every file with OV_PREFLIGHT_WHOLE_CORPUS=1):
// every run passes the checks of RunAndCheck.
TEST_F(PreflightToolTest, CorpusFiles) {
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    if (files.empty()) GTEST_SKIP() << "needs the corpus";
    const char* whole = std::getenv("OV_PREFLIGHT_WHOLE_CORPUS");
    const size_t step = whole && std::string(whole) == "1" ? 1 : 30;
    for (size_t i = 0; i < files.size(); i += step) {
        const std::string& path = files[i];
        const std::string leaf = path.substr(path.rfind('/') + 1);
        SCOPED_TRACE(leaf);
        std::ofstream(In(leaf), std::ios::binary) << ovtest::ReadFileBytes(path);
        const Checked checked = RunAndCheck(In(leaf));
        for (const std::string& name : FolderNames(Out())) unlink((Out() + "/" + name).c_str());
        unlink(In(leaf).c_str());
    }
}

}  // namespace

// The profile's report of colours in ICC-based RGB ends with the check that
// lists what its selections picked, under the profile's own message: one
// line for the three objects of the first page.
TEST_F(PreflightToolTest, LoggedSelectionShowsTheProfileMessage) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "needs the corpus";
    const std::string file = CopyCorpusFile("issue5044.pdf");
    const Checked checked = RunAndCheck(
        file, WriteProfile("iccrgb.qvp", {{1008, "1"}, {11000, "1"}, {11100, "1"}, {40103, "1"}, {100037, "1"}}));
    EXPECT_EQ(checked.result.status, 1) << checked.result.err;
    int found = 0;
    for (const ListingRow& row : checked.listing) {
        if (Normal(row.message) != "ICC based RGB is used (3x on page 1)") continue;
        ++found;
        EXPECT_EQ(row.category, "error");
        EXPECT_EQ(row.page, "1");
        EXPECT_EQ(row.count, "3");
    }
    EXPECT_EQ(found, 1);
}


// The spot colour ambiguity check of a profile: one name painted with two
// alternate definitions 0.002 apart is one warning; 0.0005 apart they are
// one colour. The corpus file defines its spot colour 470 twice alike and
// gets no line.
TEST_F(PreflightToolTest, SpotColourAmbiguityShowsInBoth) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "needs the corpus";
    const std::string profile = WriteProfile("spots.qvp", {{1009, "1"}, {12016, "1"}});
    const std::string message = "Spot color Gold has different alternate color values";
    // A page painted with two Separation spaces Gold, the second's magenta
    // at full tint as given.
    auto twoGolds = [this](const std::string& name, const std::string& magenta) {
        std::string spaces;
        for (const std::string& value : {std::string("0.3"), magenta})
            spaces += " /" + std::string(spaces.empty() ? "A" : "B") +
                      " [/Separation /Gold /DeviceCMYK << /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [0 " +
                      value + " 1 0] /N 1 >>]";
        const std::string content = "/A cs 1 scn 10 10 30 30 re f /B cs 1 scn 50 50 30 30 re f";
        const std::string bodies[] = {
            "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R /Resources << /ColorSpace <<" +
                spaces + " >> >> >>",
            "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream"};
        std::string pdf = "%PDF-1.4\n";
        std::vector<size_t> offsets;
        for (const std::string& body : bodies) {
            offsets.push_back(pdf.size());
            pdf += std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
        }
        const size_t xref = pdf.size();
        pdf += "xref\n0 5\n0000000000 65535 f \n";
        for (size_t offset : offsets) {
            char line[32];
            std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
            pdf += line;
        }
        pdf += "trailer\n<< /Size 5 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
        std::ofstream(In(name), std::ios::binary) << pdf;
        return In(name);
    };
    const struct {
        const char* name;
        std::string file;
        int found;
    } cases[] = {
        {"apart", twoGolds("apart.pdf", "0.302"), 1},
        {"alike", twoGolds("alike.pdf", "0.3005"), 0},
        {"corpus", CopyCorpusFile("issue6127.pdf"), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Checked checked = RunAndCheck(c.file, profile);
        EXPECT_EQ(checked.result.status, 1) << checked.result.err;
        int found = 0;
        std::string seen;
        for (const ListingRow& row : checked.listing) {
            seen += row.category + " | " + row.page + " | " + Normal(row.message) + " | " + row.count + "\n";
            if (Normal(row.message).find("alternate color values") == std::string::npos) continue;
            EXPECT_EQ(Normal(row.message), message);
            EXPECT_EQ(row.category, "warning");
            ++found;
        }
        EXPECT_EQ(found, c.found) << seen;
        if (c.found && ovtest::HaveTool("pdftotext"))
            EXPECT_NE(Normal(checked.reportText).find(message), std::string::npos);
        for (const std::string& name : FolderNames(Out())) unlink((Out() + "/" + name).c_str());
    }
}
