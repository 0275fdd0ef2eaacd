// The preflight tool as a user runs it, judged by independent readers:
// qpdf checks the report and lists its links and the checked file's
// annotations, pdftotext gives the report's lines, pdftoppm draws its pages.
// Every run has a private home and temporary folder.
#include <gtest/gtest.h>

#include <cstdio>

#include <fcntl.h>
#include <signal.h>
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
#include <map>
#include <memory>
#include <regex>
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
#include "GODocument.h"
#include "GOVTable.h"
#include "GmComplianceBuilders.h"
#include "GmInterpreterTestSupport.h"
#include "GmProfile.h"
#include "GmProfileFile.h"
#include "GmVisitorList.h"
#include "EngineLayers.h"
#include "LibraryResources.h"
#include "OvJson.h"
#include "OvTestSupport.h"
#include "PreflightWarmFontCache.h"

extern char** environ;

namespace {

struct ToolResult {
    int status = -1;
    std::string out;
    std::string err;
};

struct ListingRow {
    std::string category;
    // Every page, comma-separated.
    std::string page;
    std::string check;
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

// The rows of the listing; `profile` gets the name of its first line.
std::vector<ListingRow> ReadListing(const std::string& path, std::string& profile) {
    std::vector<ListingRow> rows;
    const std::vector<std::string> lines = Lines(ovtest::ReadFileBytes(path));
    EXPECT_GE(lines.size(), 2u);
    if (lines.size() < 2) return rows;
    const std::string lead = "profile\t";
    EXPECT_EQ(lines[0].compare(0, lead.size(), lead), 0) << lines[0];
    profile = Unescape(lines[0].substr(std::min(lead.size(), lines[0].size())));
    EXPECT_EQ(lines[1], "category\tpages\tcheck\tmessage\tcount");
    for (size_t i = 2; i < lines.size(); ++i) {
        std::vector<std::string> fields;
        std::istringstream in(lines[i]);
        for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
        if (!lines[i].empty() && lines[i].back() == '\t') fields.push_back(std::string());
        EXPECT_EQ(fields.size(), 5u) << lines[i];
        if (fields.size() != 5) continue;
        // Every output gives its messages without a trailing blank.
        EXPECT_EQ(fields[3].find_last_not_of(" \t") + 1, fields[3].size()) << lines[i];
        rows.push_back({fields[0], fields[1], Unescape(fields[2]), Unescape(fields[3]), fields[4]});
    }
    return rows;
}

// The pages a message's " on page 2)" or " on pages 1-3, 5)" names, as a
// listing's pages field.
std::string MessagePages(const std::string& clause) {
    size_t at = clause.find(' ', 1);
    at = clause.find(' ', at + 1);
    std::string ranges = clause.substr(at + 1, clause.size() - at - 2);
    std::string out;
    std::istringstream in(ranges);
    for (std::string range; std::getline(in, range, ',');) {
        while (!range.empty() && range[0] == ' ') range.erase(0, 1);
        const size_t dash = range.find('-');
        const int from = std::atoi(range.c_str());
        const int to = dash == std::string::npos ? from : std::atoi(range.c_str() + dash + 1);
        for (int page = from; page <= to && page > 0; ++page) out += (out.empty() ? "" : ",") + std::to_string(page);
    }
    return out;
}

// The pages of a listing's pages field, ascending, each once.
std::vector<int> Pages(const std::string& field) {
    std::vector<int> pages;
    std::istringstream in(field);
    for (std::string page; std::getline(in, page, ',');) {
        EXPECT_FALSE(page.empty()) << field;
        pages.push_back(std::atoi(page.c_str()));
        EXPECT_GT(pages.back(), 0) << field;
        if (pages.size() > 1) {
            EXPECT_LT(pages[pages.size() - 2], pages.back()) << field;
        }
    }
    return pages;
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
        ovtest::PreflightScratchHome(fScratch, fEnv);
    }

    std::string In(const std::string& name) const { return fScratch.File("in/" + name); }
    std::string Out() const { return fScratch.File("out"); }

    // The tool with the arguments, its two streams kept apart.
    ToolResult Run(const std::vector<std::string>& arguments) {
        ToolResult result;
        const pid_t pid = Start(arguments);
        if (pid <= 0) return result;
        int status = 0;
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.status = WEXITSTATUS(status);
        result.out = ovtest::ReadFileBytes(fScratch.File("tool.out"));
        result.err = ovtest::ReadFileBytes(fScratch.File("tool.err"));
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
        // The profile's name as the listing gives it.
        std::string profile;
        std::vector<ListingRow> listing;
        std::string reportText;
        std::string report;
        // With --json.
        std::string json;
    };

    // Runs the tool over the file in the input folder and checks the run:
    // the two paths printed last, the file untouched, the report sound and
    // drawable, its result lines the listing's messages, its object links
    // naming the file relatively with the listing's pages; the summary line
    // and the listing name the same profile, the report's first page names
    // it too.
    Checked RunAndCheck(const std::string& file, const std::string& profile = std::string(), bool json = false) {
        Checked checked;
        struct stat before;
        EXPECT_EQ(stat(file.c_str(), &before), 0);
        const std::string bytes = ovtest::ReadFileBytes(file);
        std::vector<std::string> args = {file, "--out", Out()};
        if (!profile.empty()) args.insert(args.end(), {"--profile", profile});
        if (json) args.push_back("--json");
        const size_t tail = json ? 1 : 0;
        checked.result = Run(args);
        const ToolResult& r = checked.result;
        EXPECT_TRUE(r.status == 0 || r.status == 1) << r.status << " " << r.err;
        if (r.status != 0 && r.status != 1) return checked;
        const std::string leaf = file.substr(file.rfind('/') + 1);
        const std::string stem = leaf.substr(0, leaf.rfind('.'));
        checked.report = Real(Out()) + "/" + stem + " report.pdf";
        const std::string listing = Real(Out()) + "/" + stem + " items.tsv";
        if (json) checked.json = Real(Out()) + "/" + stem + " items.json";
        const std::vector<std::string> out = Lines(r.out);
        EXPECT_GE(out.size(), 3u + tail);
        if (out.size() >= 2 + tail) {
            EXPECT_EQ(out[out.size() - 2 - tail], checked.report);
            EXPECT_EQ(out[out.size() - 1 - tail], listing);
            if (json) {
                EXPECT_EQ(out.back(), checked.json);
            }
        }
        struct stat after;
        EXPECT_EQ(stat(file.c_str(), &after), 0);
        EXPECT_EQ(ovtest::ReadFileBytes(file), bytes);
        EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        std::vector<std::string> names = {stem + " items.tsv", stem + " report.pdf"};
        if (json) names.insert(names.begin(), stem + " items.json");
        EXPECT_EQ(FolderNames(Out()), names);
        // The outputs get the mode any new file of the user gets.
        const mode_t mask = umask(0);
        umask(mask);
        std::vector<std::string> outputs = {checked.report, listing};
        if (json) outputs.push_back(checked.json);
        for (const std::string& output : outputs) {
            struct stat made;
            EXPECT_EQ(stat(output.c_str(), &made), 0);
            EXPECT_EQ(made.st_mode & 0777, 0666 & ~mask) << output;
        }

        checked.listing = ReadListing(listing, checked.profile);
        EXPECT_FALSE(checked.profile.empty());
        // A message that tells its pages ("(3x on pages 1-3)") has those
        // pages, all of them, in the listing.
        for (const ListingRow& row : checked.listing) {
            const size_t on = Normal(row.message).rfind(" on page");
            if (on == std::string::npos || Normal(row.message).back() != ')') continue;
            EXPECT_EQ(row.page, MessagePages(Normal(row.message).substr(on))) << row.message;
        }
        if (profile.empty()) {
            EXPECT_EQ(checked.profile, "Document checks");
        }
        if (out.size() >= 3 + tail) {
            EXPECT_EQ(out[out.size() - 3 - tail].rfind("Profile \"" + checked.profile + "\": ", 0), 0u) << r.out;
        }
        if (!ovtest::HaveTool("qpdf") || !ovtest::HaveTool("pdftotext") || !ovtest::HaveTool("pdftoppm"))
            return checked;
        std::string text;
        EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", checked.report}, text), 0) << text;
        ovtest::RunToolCapture({"qpdf", "--show-npages", checked.report}, text);
        const int pages = std::atoi(text.c_str());
        EXPECT_GT(pages, 0);
        const std::string drawn = fScratch.File("drawn");
        mkdir(drawn.c_str(), 0700);
        // Plain pixel maps: that every page draws is what counts, and
        // compressing the drawn pages took longer than drawing them.
        EXPECT_EQ(ovtest::RunToolCapture({"pdftoppm", "-r", "60", checked.report, drawn + "/p"}, text), 0);
        EXPECT_EQ(static_cast<int>(FolderNames(drawn).size()), pages);
        for (const std::string& name : FolderNames(drawn)) unlink((drawn + "/" + name).c_str());
        rmdir(drawn.c_str());

        ovtest::RunToolCapture({"pdftotext", checked.report, "-"}, checked.reportText);
        const std::string firstPage = checked.reportText.substr(0, checked.reportText.find('\f'));
        EXPECT_NE(Normal(firstPage).find("Vudurudiz Profile: " + checked.profile), std::string::npos) << firstPage;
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
        // The report links each item to the first of its pages.
        for (const ListingRow& row : checked.listing) {
            const std::vector<int> pages = Pages(row.page);
            if (!pages.empty()) listed.insert(pages.front() - 1);
        }
        EXPECT_EQ(linked, listed);
    }

    // The annotation subtypes on the file's pages, as qpdf lists them.
    static std::set<std::string> AnnotationTypes(const std::string& file) {
        std::set<std::string> types;
        for (const auto& counted : AnnotationCounts(file)) types.insert(counted.first);
        return types;
    }

    // The annotations on the file's pages by subtype, widgets aside, as
    // qpdf lists them.
    static std::map<std::string, int> AnnotationCounts(const std::string& file) {
        std::map<std::string, int> types;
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
                if (subtype && subtype->text != "/Widget") ++types[subtype->text.substr(1)];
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

    // The tool started with the arguments, its streams into files of the
    // scratch folder; its process id.
    pid_t Start(const std::vector<std::string>& arguments) {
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
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = 0;
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }

    // What the runs left in the temporary folder: every file and folder but
    // the engine's empty base folder of the user, which stays by design.
    std::vector<std::string> TempLeft() {
        std::vector<std::string> left;
        const std::string base = "Palvenne-" + std::to_string(geteuid());
        std::vector<std::string> folders = {fScratch.File("tmp")};
        while (!folders.empty()) {
            const std::string folder = folders.back();
            folders.pop_back();
            for (const std::string& name : FolderNames(folder)) {
                const std::string path = folder + "/" + name;
                struct stat st;
                if (lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
                    folders.push_back(path);
                    if (name == base && folder == fScratch.File("tmp")) continue;
                }
                left.push_back(path);
            }
        }
        std::sort(left.begin(), left.end());
        return left;
    }

    using FileState = ovtest::FileState;
    static FileState StateOf(const std::string& path) { return ovtest::StateOf(path); }

    ovtest::ScratchDir fScratch;
    std::vector<std::unique_ptr<ovtest::ScopedEnv>> fEnv;
};

// Annotation files: every subtype qpdf finds but widgets is in the listing
// and the report. Every check of the default profile runs, its findings
// warnings that leave exit 0; the ink coverage check, which renders the
// page, finds no heavy ink there and is not reported as unavailable.
TEST_F(PreflightToolTest, AnnotationTypesAndDeclaredChecksShowInBoth) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "needs the corpus";
    const std::string file = CopyCorpusFile("annotation-line.pdf");
    const std::string inkProfile = WriteProfile("ink.qvp", {{1008, "1"}, {11004, "1"}, {11005, "300"}, {40101, "1"}});
    const struct {
        const char* name;
        std::string profile;
        std::multiset<std::string> declared;
    } cases[] = {{"default", "", {}}, {"ink coverage", inkProfile, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Checked checked = c.profile.empty() ? RunAndCheck(file) : RunAndCheck(file, c.profile);
        EXPECT_EQ(checked.result.status, c.declared.empty() ? 0 : 1);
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
        if (ovtest::HaveTool("qpdf")) {
            EXPECT_EQ(listed, AnnotationTypes(file));
        }
        EXPECT_EQ(listed, (std::set<std::string>{"Line", "Popup"}));
        EXPECT_EQ(declared, c.declared);
        EXPECT_NE(checked.result.err.find("page 1 of 1"), std::string::npos) << checked.result.err;
        for (const std::string& name : FolderNames(Out())) unlink((Out() + "/" + name).c_str());
    }
}

// Files made with pikepdf: one page of annotations each, for the counts of
// the annotation checks.
const char* const kAnnotationFixtures = R"PY(
import sys
import pikepdf
from pikepdf import Array, Dictionary, Name, String

def write(name, annots):
    pdf = pikepdf.new()
    pdf.add_blank_page(page_size=(612, 792))
    made = Array()
    for direct, entries in annots:
        annot = Dictionary(Type=Name.Annot, **entries)
        made.append(annot if direct else pdf.make_indirect(annot))
    pdf.pages[0].Annots = made
    pdf.save(sys.argv[1] + '/' + name + '.pdf')

box = [100, 100, 200, 200]
write('three-squares', [(False, dict(Subtype=Name.Square, Rect=box))] * 3)
write('thirteen-popups', [(False, dict(Subtype=Name.Popup, Rect=box))] * 13)
write('links', [(False, dict(Subtype=Name.Link, Rect=[20 + i % 8 * 9, 20, 28 + i % 8 * 9, 28],
                             A=Dictionary(S=Name.URI, URI=String('https://example.com/%d' % i))))
                for i in range(300)])
write('no-rect', [(False, dict(Subtype=Name.Square, Rect=box)), (False, dict(Subtype=Name.Popup)),
                  (False, dict(Subtype=Name.Square, Rect=box)), (False, dict(Subtype=Name.Stamp, Rect=[10, 10, 50, 50]))])
write('direct', [(True, dict(Subtype=Name.Square, Rect=box)), (True, dict(Subtype=Name.Square, Rect=box)),
                 (False, dict(Subtype=Name.Square, Rect=box))])
write('newer-types', [(False, dict(Subtype=Name(n), Rect=box)) for n in ('/Redact', '/RichMedia', '/Projection')])
)PY";

// Each annotation is one finding, whatever box it shares, whether it is
// direct and whatever lies before it (one without a Rect among them), and
// every standard subtype has its name: the listing's count per subtype is
// qpdf's, and the report has the same lines (the checks of RunAndCheck);
// each link with its URI is one external hyperlink and one URI action.
TEST_F(PreflightToolTest, AnnotationCountsAgreeWithQpdf) {
    const std::string python = ovtest::FindTool("/usr/bin/python3");
    if (python.empty() || !ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs pikepdf and qpdf";
    const std::string script = fScratch.File("fixtures.py");
    std::ofstream(script) << kAnnotationFixtures;
    std::string output;
    ASSERT_EQ(ovtest::RunToolCapture({python, script, fScratch.File("in")}, output), 0) << output;
    const struct {
        const char* stem;
        std::map<std::string, int> expected;
    } cases[] = {
        {"three-squares", {{"Square", 3}}},
        {"thirteen-popups", {{"Popup", 13}}},
        {"links", {{"Link", 300}}},
        {"no-rect", {{"Popup", 1}, {"Square", 2}, {"Stamp", 1}}},
        {"direct", {{"Square", 3}}},
        {"newer-types", {{"Projection", 1}, {"Redact", 1}, {"RichMedia", 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stem);
        const std::string file = In(std::string(c.stem) + ".pdf");
        EXPECT_EQ(AnnotationCounts(file), c.expected);
        const Checked checked = RunAndCheck(file);
        std::map<std::string, int> listed;
        std::map<std::string, int> links;
        for (const ListingRow& row : checked.listing) {
            EXPECT_NE(row.category, "failure") << row.message;
            const std::string prefix = "Document contains ";
            const std::string suffix = " annotation(s) (" + row.count + "x on page 1)";
            if (row.message.compare(0, prefix.size(), prefix) == 0 && row.message.find(suffix) != std::string::npos)
                listed[row.message.substr(prefix.size(), row.message.find(suffix) - prefix.size())] +=
                    std::stoi(row.count);
            if (row.message.rfind("External hyperlink is used", 0) == 0 ||
                row.message.rfind("Document contains actions of type URI", 0) == 0)
                links[row.message.substr(0, row.message.find(" ("))] = std::stoi(row.count);
        }
        EXPECT_EQ(listed, AnnotationCounts(file));
        if (std::string(c.stem) == "links") {
            EXPECT_EQ(links, (std::map<std::string, int>{{"Document contains actions of type URI", 300},
                                                         {"External hyperlink is used", 300}}));
        }
        for (const std::string& name : FolderNames(Out())) unlink((Out() + "/" + name).c_str());
    }
}

// The default profile's JavaScript check: the document-level script of the
// file (pdfinfo -js lists it) is one warning in the listing and the report.
TEST_F(PreflightToolTest, TheJavaScriptShowsInBoth) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "needs the corpus";
    const Checked checked = RunAndCheck(CopyCorpusFile("autoprint.pdf"));
    EXPECT_EQ(checked.result.status, 0);
    int found = 0;
    for (const ListingRow& row : checked.listing)
        if (row.message.find("Document contains JavaScript") == 0) {
            EXPECT_EQ(row.category, "warning");
            ++found;
        }
    EXPECT_EQ(found, 1);
    EXPECT_NE(checked.reportText.find("Document contains JavaScript"), std::string::npos);
}

// Encryption is told as a warning; refusing to print or to edit is an
// error. The corpus file refuses printing; qpdf's copies of a plain file
// with an empty user password (AES-128: the engine refuses AES-256)
// refuse editing, or nothing.
TEST_F(PreflightToolTest, TheEncryptionShowsInBoth) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "needs the corpus";
    struct Case {
        std::string file;
        int status;
        std::vector<std::string> errors;
    };
    std::vector<Case> cases = {
        {CopyCorpusFile("issue9972-2.pdf"), 1, {"Document security does not allow printing the document"}}};
    if (ovtest::HaveTool("qpdf")) {
        const std::string plain = CopyCorpusFile("annotation-line.pdf");
        std::string out;
        EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--encrypt", "", "owner", "128", "--use-aes=y", "--modify=none", "--", plain,
                                          In("no-editing.pdf")},
                                         out),
                  0)
            << out;
        EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--encrypt", "", "owner", "128", "--use-aes=y", "--", plain, In("open.pdf")}, out),
                  0)
            << out;
        cases.push_back({In("no-editing.pdf"), 1, {"Document security does not allow editing the document"}});
        cases.push_back({In("open.pdf"), 0, {}});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Checked checked = RunAndCheck(c.file);
        EXPECT_EQ(checked.result.status, c.status);
        int found = 0;
        std::vector<std::string> errors;
        for (const ListingRow& row : checked.listing) {
            if (row.category == "error") errors.push_back(Normal(row.message));
            if (row.message.find("Document security is used") == 0) {
                EXPECT_EQ(row.category, "warning");
                ++found;
            }
        }
        EXPECT_EQ(found, 1);
        EXPECT_EQ(errors, c.errors);
        EXPECT_NE(checked.reportText.find("Document security is used"), std::string::npos);
        for (const std::string& errorText : c.errors)
            EXPECT_NE(Normal(checked.reportText).find(errorText), std::string::npos) << errorText;
        for (const std::string& name : FolderNames(Out())) unlink((Out() + "/" + name).c_str());
    }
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
          {"1,2,3", "Page doesn't fit multiple of columns (3x on pages 1-3)", "3"},
          {"2,3", "Not all pages in the document have the same size (2x on pages 2-3)", "2"}},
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
         {{"1,2,3", "Page box layout does not conform with press layout specifications (Trim box is not present) (3x on "
                "pages 1-3)", "3"}},
         nullptr},
        {"edge",
         {{1033, "1"}, {38020, "1"}, {38021, "100"}, {38022, "100"}, {38023, "100"}, {38024, "100"}},
         {{"1,2,3", "Objects close to the page edge have been found (3x on pages 1-3)", "3"}},
         nullptr},
    };
    const std::string file = CopyCorpusFile("sizes.pdf");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Checked checked = RunAndCheck(file, WriteProfile(std::string(c.name) + ".qvp", c.settings));
        EXPECT_EQ(checked.result.status, 0) << checked.result.err;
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
            if (ovtest::HaveTool("pdftotext")) {
                EXPECT_NE(Normal(checked.reportText).find(expected.message), std::string::npos) << expected.message;
            }
        }
        for (const ListingRow& row : checked.listing) {
            EXPECT_FALSE(Normal(row.message).empty());
            EXPECT_EQ(row.message.find('%'), std::string::npos) << row.message;
            if (c.absent) {
                EXPECT_NE(row.message.compare(0, std::strlen(c.absent), c.absent), 0) << row.message;
            }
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
        EXPECT_EQ(checked.result.status, 0) << checked.result.err;
        int found = 0;
        for (const ListingRow& row : checked.listing) {
            if (Normal(row.message).compare(0, c.message.size(), c.message) != 0) continue;
            ++found;
            EXPECT_EQ(row.category, "warning");
            // The first of its pages; RunAndCheck holds them all to the message.
            EXPECT_EQ(row.page.substr(0, row.page.find(',')), "1");
            EXPECT_GE(std::atoi(row.count.c_str()), c.least);
            EXPECT_LE(std::atoi(row.count.c_str()), c.most);
        }
        EXPECT_EQ(found, 1);
        if (ovtest::HaveTool("pdftotext")) {
            EXPECT_NE(Normal(checked.reportText).find(c.message), std::string::npos);
        }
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
        if (found && ovtest::HaveTool("pdftotext")) {
            EXPECT_NE(Normal(checked.reportText).find(message), std::string::npos);
        }
        for (const std::string& name : FolderNames(Out())) unlink((Out() + "/" + name).c_str());
    }
}

// A page whose only ink is a stamp that prints is checked as it prints:
// the stamp's 400 % is one hit at "more than 300%"; the same stamp without
// the Print flag gives none.
TEST_F(PreflightToolTest, InkCoverageCountsAPrintingStamp) {
    const std::string appearance = "1 1 1 1 k 0 0 30 30 re f";
    for (const int32_t flags : {4, 0}) {
        SCOPED_TRACE(flags);
        std::ofstream(In("stamp.pdf"), std::ios::binary) << ovtest::PdfOfBodies(
            {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
             "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 80] /Annots [4 0 R] >>",
             "<< /Type /Annot /Subtype /Stamp /Rect [10 20 40 50] /F " + std::to_string(flags) +
                 " /AP << /N 5 0 R >> >>",
             "<< /Type /XObject /Subtype /Form /BBox [0 0 30 30] /Length " + std::to_string(appearance.size()) +
                 " >>\nstream\n" + appearance + "\nendstream"});
        const Checked checked = RunAndCheck(
            In("stamp.pdf"), WriteProfile("ink300.qvp", {{1008, "1"}, {11004, "1"}, {40101, "1"}, {11005, "300"}}));
        int found = 0;
        for (const ListingRow& row : checked.listing) {
            if (Normal(row.message).rfind("Total ink coverage is", 0) != 0) continue;
            ++found;
            EXPECT_EQ(Normal(row.message), "Total ink coverage is more than 300% (1x on page 1)");
        }
        EXPECT_EQ(found, flags == 4 ? 1 : 0);
        for (const std::string& name : FolderNames(Out())) unlink((Out() + "/" + name).c_str());
    }
}

// The ink coverage of rendered pages through the tool: a page with a box of
// C = M = Y = K = 100 % is one hit at "more than 300%", and the report
// stores the hit's highlight form (pikepdf reads it: the grey rectangles
// and the image, coloured where the box is and keyed out elsewhere); on
// cmykjpeg.pdf at 280 % the pages flagged are those whose largest window of
// 2 x 2 pixels in Ghostscript's CMYK raster exceeds 280 (a numpy model).
const char* const kHighlightReader = R"PY(
import io
import sys
import pikepdf

# The report database is a PDF stored in the report's private dictionary;
# each recorded value is a direct dictionary inside its record.
report = pikepdf.open(sys.argv[1])
database = pikepdf.open(io.BytesIO(report.Root['/ZQRN:Palvenne'].ReportDatabase.read_bytes()))
views = []

def walk(obj, depth=0):
    if depth > 20:
        return
    if isinstance(obj, pikepdf.Dictionary) or isinstance(obj, pikepdf.Stream):
        if obj.get('/Type') == '/ViewingMode' and '/ViewingMode' in obj:
            views.append(obj.ViewingMode)
        if isinstance(obj, pikepdf.Dictionary):
            for key in obj.keys():
                walk(obj[key], depth + 1)
    elif isinstance(obj, pikepdf.Array):
        for value in obj:
            walk(value, depth + 1)

for obj in database.objects:
    walk(obj)
found = []
seen = set()
for form in views:
    if form.get('/Subtype') != '/Form' or form.objgen in seen:
        continue
    seen.add(form.objgen)
    # The content as operators, a gs named by its blend mode, a Do by the
    # kind of what it paints.
    resources = form.Resources
    ops = []
    for operands, op in pikepdf.parse_content_stream(form):
        op = str(op)
        if op == 'gs':
            ops.append('gs' + str(resources.ExtGState[operands[0]].get('/BM', '/Normal')))
        elif op in ('re', 'cm', 'g'):
            ops.append(op + ' ' + ' '.join('%g' % float(v) for v in operands))
        elif op == 'Do':
            image = resources.XObject[operands[0]]
            data = image.read_bytes()
            pixels = [data[i:i + 3] for i in range(0, len(data), 3)]
            ops.append('Do image %dx%d %s mask %s coloured %d black %d' % (
                int(image.Width), int(image.Height), image.ColorSpace, [int(v) for v in image.Mask],
                pixels.count(bytes([255, 0, 51])), pixels.count(bytes([0, 0, 0]))))
        else:
            ops.append(op)
    found.append('box %s: %s' % (' '.join('%g' % float(v) for v in form.BBox), '; '.join(ops)))
print('\n'.join(found))
)PY";

TEST_F(PreflightToolTest, InkCoverageHitsShowWithTheirHighlight) {
    const std::string content = "1 1 1 1 k 10 20 30 30 re f";
    std::string pdf = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    const std::string stream = "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream";
    for (const std::string& body : {std::string("<< /Type /Catalog /Pages 2 0 R >>"),
                                    std::string("<< /Type /Pages /Kids [3 0 R] /Count 1 >>"),
                                    std::string("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 80] /Contents 4 0 R >>"),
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
    std::ofstream(In("heavy.pdf"), std::ios::binary) << pdf;
    {
        const Checked checked = RunAndCheck(
            In("heavy.pdf"), WriteProfile("ink300.qvp", {{1008, "1"}, {11004, "1"}, {40101, "1"}, {11005, "300"}}));
        int found = 0;
        for (const ListingRow& row : checked.listing) {
            if (Normal(row.message).rfind("Total ink coverage is", 0) != 0) continue;
            ++found;
            EXPECT_EQ(Normal(row.message), "Total ink coverage is more than 300% (1x on page 1)");
            EXPECT_EQ(row.page, "1");
        }
        EXPECT_EQ(found, 1);
        const std::string python = ovtest::FindTool("/usr/bin/python3");
        if (!python.empty()) {
            const std::string script = fScratch.File("highlight.py");
            std::ofstream(script) << kHighlightReader;
            std::string output;
            ASSERT_EQ(ovtest::RunToolCapture({python, script, checked.report}, output), 0) << output;
            // The box is 30 x 30 pixels of 400 %, 100 points above 300.
            // The MediaBox greyed twice, then the image over it (the page
            // box is the MediaBox here).
            EXPECT_EQ(output,
                      "box 0 0 100 80: q; gs/Multiply; g 0.7; re 0 0 100 80; f*; gs/Saturation; re 0 0 100 80; f*; "
                      "gs/Normal; q; cm 100 0 0 80 0 0; Do image 100x80 /DeviceRGB mask [0, 0, 0, 0, 0, 0] coloured "
                      "900 black 7100; Q; Q\n");
        }
        for (const std::string& name : FolderNames(Out())) unlink((Out() + "/" + name).c_str());
    }
    if (ovtest::CorpusDir().empty() || !ovtest::HaveTool("gs")) return;
    ovtest::ScratchDir scratch;
    const std::string file = CopyCorpusFile("cmykjpeg.pdf");
    std::string count;
    ovtest::RunToolCapture({"qpdf", "--show-npages", file}, count);
    const int32_t pages = std::atoi(count.c_str());
    {
        std::ofstream list(scratch.File("pages.txt"));
        for (int32_t i = 1; i <= pages; ++i) list << file << "\t" << i << "\n";
    }
    std::string model;
    ASSERT_EQ(ovtest::RunToolCapture({"/usr/bin/python3",
                                      ovtest::SourceFile("engine/VisitorLayer/Tests/Colour/GOVInkCoverageOracle.py"),
                                      scratch.File("pages.txt")},
                                     model),
              0)
        << model;
    std::set<std::string> expected;
    std::istringstream lines(model);
    std::string line;
    while (std::getline(lines, line)) {
        const std::string page = line.substr(file.size() + 1, line.find('\t', file.size() + 1) - file.size() - 1);
        const int32_t windowMax = std::atoi(line.substr(line.rfind('\t') + 1).c_str());
        if (windowMax > 280) expected.insert(page);
    }
    EXPECT_FALSE(expected.empty()) << model;
    const Checked checked = RunAndCheck(
        file, WriteProfile("ink280.qvp", {{1008, "1"}, {11004, "1"}, {40101, "1"}, {11005, "280"}}));
    std::set<std::string> flagged;
    for (const ListingRow& row : checked.listing)
        if (Normal(row.message).rfind("Total ink coverage is more than 280%", 0) == 0) {
            std::istringstream listed(row.page);
            std::string page;
            while (std::getline(listed, page, ',')) flagged.insert(page);
        }
    EXPECT_EQ(flagged, expected) << model;
    for (const std::string& name : FolderNames(Out())) unlink((Out() + "/" + name).c_str());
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
    if (ovtest::HaveTool("pdftotext")) {
        EXPECT_NE(Normal(checked.reportText).find(message), std::string::npos);
    }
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
    EXPECT_EQ(checked.result.status, 0) << checked.result.err;
    for (const std::string& message :
         {std::string("Document contains form fields"), std::string("Document Producer contains : LiveCycle"), trapped}) {
        found = 0;
        for (const ListingRow& row : checked.listing) found += Normal(row.message) == message;
        EXPECT_EQ(found, 1) << message;
        if (ovtest::HaveTool("pdftotext")) {
            EXPECT_NE(Normal(checked.reportText).find(message), std::string::npos) << message;
        }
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
    EXPECT_EQ(oneID.result.status, 0) << oneID.result.err;
    found = 0;
    for (const ListingRow& row : oneID.listing) found += Normal(row.message) == trapped;
    EXPECT_EQ(found, 1);
}

// Small damaged files (the engine's tests hold them against qpdf and
// pdfinfo): a page tree whose root is an array is one error in the listing
// and the report, which gives the count as unknown; a tree whose second kid
// is missing is one error that counts the page not checked; a header
// without a minor version leaves the version unknown; a file without
// "ModDate" has no modification date. Every failure names the check the
// profile runs, never a step of it.
TEST_F(PreflightToolTest, WhatCouldNotBeReadOrCheckedIsSaid) {
    const std::string catalog = "<< /Type /Catalog /Pages 2 0 R >>";
    const std::string page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>";
    const std::string created = "<< /CreationDate (D:20240101211922Z) >>";
    struct Case {
        const char* name;
        const char* header;
        std::string tree;
        const char* error;   // the listing's error, empty for none
        const char* shown;   // a line of the report
    };
    const Case cases[] = {
        {"root", "%PDF-1.4", "[3 0 R 4 0 R]", "The page tree of the document cannot be read: no page was checked",
         "Number of pages unknown"},
        {"kid", "%PDF-1.4", "<< /Type /Pages /Kids [3 0 R 9 0 R] /Count 2 >>",
         "The page tree of the document is damaged: of the 2 pages it claims, 1 cannot be read and were not checked",
         "Number of pages 2"},
        {"header", "%PDF-1", "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>", "", "PDF Version unknown"},
        {"nomod", "%PDF-1.4", "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>", "", "Modification Date -"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string& name : FolderNames(Out())) unlink((Out() + "/" + name).c_str());
        const std::string file = In(std::string(c.name) + ".pdf");
        std::ofstream(file, std::ios::binary)
            << ovtest::PdfOfBodies({catalog, c.tree, page, page, created}, c.header, "/Info 5 0 R");
        const Checked checked = RunAndCheck(file);
        std::vector<std::string> errors;
        for (const ListingRow& row : checked.listing) {
            if (row.category == "error") errors.push_back(Normal(row.message));
            if (row.category == "failure") {
                EXPECT_FALSE(row.check.empty()) << row.message;
                EXPECT_EQ(row.message.find("Unknown action"), std::string::npos) << row.message;
            }
        }
        EXPECT_EQ(errors, *c.error ? std::vector<std::string>{c.error} : std::vector<std::string>{});
        EXPECT_EQ(checked.result.status, *c.error ? 1 : checked.result.status);
        if (ovtest::HaveTool("pdftotext")) {
            std::string layout;
            ovtest::RunToolCapture({"pdftotext", "-layout", checked.report, "-"}, layout);
            bool found = false;
            for (const std::string& line : Lines(layout)) found = found || Normal(line) == c.shown;
            EXPECT_TRUE(found) << c.shown << "\n" << layout;
        }
    }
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
    EXPECT_EQ(checked.result.status, 0) << checked.result.err;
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
            if (row.message.find("cannot run in this version") != std::string::npos) {
                for (const char* name : {"GOVCheckDeviceN", "GOVCheckNChannel", "GOVCheckPrintingOrder",
                                         "GOVCheckICCProfileVersion", "GOVCheckICMPresent"})
                    EXPECT_EQ(row.message.find(name), std::string::npos) << row.message;
            }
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
            if (c.message) {
                EXPECT_EQ(Normal(row.message).compare(0, std::strlen(c.message), c.message), 0) << row.message;
            }
            EXPECT_EQ(row.page, "1");
        }
        EXPECT_EQ(found, c.message ? 1 : 0);
        if (c.message && ovtest::HaveTool("pdftotext")) {
            EXPECT_NE(Normal(checked.reportText).find(c.message), std::string::npos);
        }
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
                {"1,2,3", "Changed page format (3x on pages 1-3)", "3"}};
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

// Fonts shown only inside a tiling pattern cell, a Type 3 glyph procedure
// and a form XObject (GOVFontPlacesFixture.py) are each named in the
// not-embedded finding of page 1, and the report's font chapter lists the
// fonts pdffonts lists.
TEST_F(PreflightToolTest, FontsOfPatternCellsGlyphProceduresAndFormsShowInBoth) {
    if (access("/usr/bin/python3", X_OK) != 0 || ovtest::RunTool({"/usr/bin/python3", "-c", "import pikepdf"}) != 0)
        GTEST_SKIP() << "needs python3 with pikepdf";
    const std::string file = In("font-places.pdf");
    ASSERT_EQ(ovtest::RunTool({"/usr/bin/python3",
                               ovtest::SourceFile("engine/VisitorLayer/Tests/Fonts/GOVFontPlacesFixture.py"), file}),
              0);
    const Checked checked = RunAndCheck(file, "PDF/A-1b");
    EXPECT_EQ(checked.result.status, 1) << checked.result.err;
    int found = 0;
    for (const ListingRow& row : checked.listing) {
        const std::string message = Normal(row.message);
        if (message.find("is not embedded") == std::string::npos) continue;
        ++found;
        EXPECT_EQ(row.page, "1") << message;
        EXPECT_EQ(row.count, "3") << message;
        for (const char* font : {"Helvetica", "Courier", "Times-Roman"})
            EXPECT_NE(message.find(font), std::string::npos) << font << " in " << message;
    }
    EXPECT_EQ(found, 1);
    if (!ovtest::HaveTool("pdftotext") || !ovtest::HaveTool("pdffonts")) return;
    // The Type 1 rows, by name: the chapter's first column, pdffonts' first.
    std::string layout, fonts;
    ovtest::RunToolCapture({"pdftotext", "-layout", checked.report, "-"}, layout);
    ASSERT_EQ(ovtest::RunToolCapture({"pdffonts", file}, fonts), 0);
    const size_t chapter = layout.find("Font Information");
    ASSERT_NE(chapter, std::string::npos) << layout;
    std::set<std::string> reported, listed;
    for (const std::string& line : Lines(layout.substr(chapter, layout.find('\f', chapter) - chapter)))
        if (line.find(" Type 1 ") != std::string::npos) reported.insert(Normal(line.substr(0, line.find(" Type 1 "))));
    for (const std::string& line : Lines(fonts))
        if (line.find(" Type 1 ") != std::string::npos) listed.insert(line.substr(0, line.find(' ')));
    EXPECT_EQ(reported, (std::set<std::string>{"Courier", "Helvetica", "Times-Roman"}));
    EXPECT_EQ(reported, listed) << layout.substr(chapter) << fonts;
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

// A long file shows its pages as the run goes, each line with its name.
TEST_F(PreflightToolTest, ProgressShowsOnALongFile) {
    if (ovtest::CorpusDir().empty() || !ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs the corpus and qpdf";
    const std::string one = CopyCorpusFile("annotation-highlight-without-appearance.pdf");
    std::string pages = "1";
    for (int i = 1; i < 2000; ++i) pages += ",1";
    std::string out;
    ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--empty", "--pages", one, pages, "--", In("long.pdf")}, out), 0);
    const ToolResult r = Run({In("long.pdf"), "--out", Out()});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = Lines(r.err);
    ASSERT_GE(lines.size(), 2u) << r.err;
    EXPECT_EQ(lines.front(), "long.pdf: page 1 of 2000");
    EXPECT_EQ(lines.back(), "long.pdf: page 2000 of 2000");
}

// A sample of the corpus (every file with OV_PREFLIGHT_WHOLE_CORPUS=1):
// every run passes the checks of RunAndCheck. With the default profile
// only what stops or spoils output is an error: a file that needs repair,
// encryption that refuses printing or editing; damaged content is a
// failure. So no file ends with exit 1 for its properties alone, files
// end with exit 0, and so does a copy qpdf makes of the first of them.
TEST_F(PreflightToolTest, CorpusFiles) {
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    if (files.empty()) GTEST_SKIP() << "needs the corpus";
    const char* whole = std::getenv("OV_PREFLIGHT_WHOLE_CORPUS");
    const size_t step = whole && std::string(whole) == "1" ? 1 : 30;
    const std::set<std::string> errorKinds = {"Document needs repair on open",
                                              "Document security does not allow printing the document",
                                              "Document security does not allow editing the document"};
    std::string clean;
    for (size_t i = 0; i < files.size(); i += step) {
        const std::string& path = files[i];
        const std::string leaf = path.substr(path.rfind('/') + 1);
        SCOPED_TRACE(leaf);
        std::ofstream(In(leaf), std::ios::binary) << ovtest::ReadFileBytes(path);
        const Checked checked = RunAndCheck(In(leaf));
        bool stops = false;
        for (const ListingRow& row : checked.listing) {
            if (row.category == "error") {
                EXPECT_EQ(errorKinds.count(Normal(row.message)), 1u) << row.message;
            }
            stops = stops || row.category == "error" || row.category == "failure";
        }
        if (checked.result.status == 1) {
            EXPECT_TRUE(stops);
        }
        if (checked.result.status == 0 && clean.empty()) clean = path;
        for (const std::string& name : FolderNames(Out())) unlink((Out() + "/" + name).c_str());
        unlink(In(leaf).c_str());
    }
    ASSERT_FALSE(clean.empty());
    if (!ovtest::HaveTool("qpdf")) return;
    std::string out;
    ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--empty", "--pages", clean, "1", "--", In("made.pdf")}, out), 0) << out;
    EXPECT_EQ(RunAndCheck(In("made.pdf")).result.status, 0) << clean;
}

// Every shipped profile runs by its name and is named by the outputs; the
// list gives the nine names with their descriptions.
TEST_F(PreflightToolTest, TheShippedProfilesRunByName) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "needs the corpus";
    size_t count = 0;
    const OrShippedProfile* shipped = ShippedProfiles(count);
    ASSERT_EQ(count, 9u);
    const ToolResult listed = Run({"--list-profiles"});
    EXPECT_EQ(listed.status, 0) << listed.err;
    EXPECT_EQ(listed.err, "");
    const std::vector<std::string> lines = Lines(listed.out);
    ASSERT_EQ(lines.size(), count) << listed.out;
    const std::string file = CopyCorpusFile("annotation-line.pdf");
    for (size_t i = 0; i < count; ++i) {
        const std::string name = shipped[i].name;
        SCOPED_TRACE(name);
        const size_t gap = lines[i].find("  ", name.size());
        EXPECT_EQ(lines[i].compare(0, name.size() + 2, name + "  "), 0) << lines[i];
        EXPECT_EQ(Normal(lines[i].substr(std::min(gap, lines[i].size()))), shipped[i].description);
        const Checked checked = RunAndCheck(file, name);
        EXPECT_EQ(checked.profile, name);
        // A check this build only declares is told once, as a failure.
        std::set<std::string> declared;
        for (const ListingRow& row : checked.listing) {
            if (row.message.find(" cannot run in this version of the program") == std::string::npos) continue;
            EXPECT_EQ(row.category, "failure");
            EXPECT_TRUE(declared.insert(row.message).second) << row.message;
        }
        for (const std::string& leaf : FolderNames(Out())) unlink((Out() + "/" + leaf).c_str());
    }
}

// A name that is no shipped profile and no file: exit 2 with the names.
// The list takes no file.
TEST_F(PreflightToolTest, AnUnknownProfileNameGivesTheNames) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "needs the corpus";
    const std::string file = CopyCorpusFile("annotation-line.pdf");
    for (const char* unknown : {"PDF/A-1c", "document checks"}) {
        SCOPED_TRACE(unknown);
        const ToolResult r = Run({file, "--profile", unknown, "--out", Out()});
        ExpectNoRun(r);
        EXPECT_NE(r.err.find(std::string("\"") + unknown + "\""), std::string::npos) << r.err;
        size_t count = 0;
        const OrShippedProfile* shipped = ShippedProfiles(count);
        for (size_t i = 0; i < count; ++i)
            EXPECT_NE(r.err.find(std::string("\n  ") + shipped[i].name + "\n"), std::string::npos) << r.err;
    }
    const ToolResult both = Run({"--list-profiles", file});
    EXPECT_EQ(both.status, 2);
    EXPECT_EQ(both.out, "");
}

// A PDF/X-4 file of our making: Ghostscript's PDF/X output of a CMYK page
// with text (its font embedded) and a trim box, its output intent carrying
// Ghostscript's CMYK profile under a condition of its own, turned into
// PDF/X-4 by its version key and an XMP packet. Under "PDF/X-4" it passes;
// without its output intent it fails for that alone. Empty without the
// tools or the profile.
TEST_F(PreflightToolTest, APDFX4FilePassesOnlyWithItsOutputIntent) {
    const std::string icc = "/usr/share/color/icc/ghostscript/default_cmyk.icc";
    if (!ovtest::HaveTool("gs") || !ovtest::HaveTool("qpdf") || !ovtest::HaveTool("fix-qdf") ||
        ovtest::ReadFileBytes(icc).empty())
        GTEST_SKIP() << "needs gs, qpdf, fix-qdf and " << icc;
    const std::string definitions = In("pdfx-def.ps");
    const std::string make = "for f in /usr/share/ghostscript/*/lib/PDFX_def.ps; do sed 's|^/ICCProfile (.*) def|/ICCProfile (" +
                             icc + ") def|' \"$f\" > '" + definitions + "'; exit 0; done; exit 1";
    ASSERT_EQ(ovtest::RunTool({"sh", "-c", make}), 0);
    std::ofstream(In("page.ps")) << "%!PS\n<< /PageSize [300 200] >> setpagedevice\n"
                                    "[ /TrimBox [10 10 290 190] /PAGE pdfmark\n"
                                    "0 0.5 1 0 setcmykcolor 20 20 100 60 rectfill\n"
                                    "/Times-Roman findfont 24 scalefont setfont 0 0 0 1 setcmykcolor\n"
                                    "30 120 moveto (Preflight) show showpage\n";
    std::string out;
    ASSERT_EQ(ovtest::RunToolCapture({"gs", "-q", "-dPDFX", "-dNOPAUSE", "-dBATCH", "-dNOSAFER", "-sDEVICE=pdfwrite",
                                      "-sColorConversionStrategy=CMYK", "-sOutputFile=" + In("x3.pdf"), definitions,
                                      In("page.ps")},
                                     out),
              0)
        << out;
    ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--qdf", "--object-streams=disable", In("x3.pdf"), In("qdf.pdf")}, out),
              0);
    const std::string qdf = ovtest::ReadFileBytes(In("qdf.pdf"));
    auto replace = [](std::string& text, const std::string& from, const std::string& to) {
        const size_t at = text.find(from);
        if (at == std::string::npos) return false;
        text.replace(at, from.size(), to);
        return true;
    };
    // The new objects take the next numbers, as fix-qdf wants them.
    const size_t sizeAt = qdf.find("/Size ");
    ASSERT_NE(sizeAt, std::string::npos);
    const int next = std::atoi(qdf.c_str() + sizeAt + 6);
    // The XMP dates are those of the information dictionary, which
    // Ghostscript writes in UTC.
    const size_t dateAt = qdf.find("/CreationDate (D:");
    ASSERT_NE(dateAt, std::string::npos);
    ASSERT_NE(qdf.find("/ModDate (" + qdf.substr(dateAt + 15, 16)), std::string::npos) << "dates differ";
    const std::string d = qdf.substr(dateAt + 17, 14);
    const std::string date = d.substr(0, 4) + "-" + d.substr(4, 2) + "-" + d.substr(6, 2) + "T" + d.substr(8, 2) + ":" +
                             d.substr(10, 2) + ":" + d.substr(12, 2) + "Z";
    const std::string xmp =
        "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
        "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
        "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\" "
        "xmlns:xmpMM=\"http://ns.adobe.com/xap/1.0/mm/\" xmlns:pdfxid=\"http://www.npes.org/pdfx/ns/id/\">\n"
        "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">Preflight test</rdf:li></rdf:Alt></dc:title>\n"
        "<dc:format>application/pdf</dc:format>\n"
        "<xmp:CreateDate>" + date + "</xmp:CreateDate><xmp:ModifyDate>" + date +
        "</xmp:ModifyDate><xmp:MetadataDate>" + date + "</xmp:MetadataDate>\n"
        "<pdf:Trapped>False</pdf:Trapped>\n"
        "<xmpMM:DocumentID>uuid:6f4a1e2c-1b2d-4c3e-9f00-000000000001</xmpMM:DocumentID>\n"
        "<xmpMM:InstanceID>uuid:6f4a1e2c-1b2d-4c3e-9f00-000000000002</xmpMM:InstanceID>\n"
        "<xmpMM:VersionID>1</xmpMM:VersionID><xmpMM:RenditionClass>default</xmpMM:RenditionClass>\n"
        "<pdfxid:GTS_PDFXVersion>PDF/X-4</pdfxid:GTS_PDFXVersion>\n"
        "</rdf:Description></rdf:RDF></x:xmpmeta>\n<?xpacket end=\"w\"?>";
    std::string x4 = qdf;
    ASSERT_TRUE(replace(x4, "%PDF-1.3", "%PDF-1.6"));
    ASSERT_TRUE(replace(x4, "/GTS_PDFXVersion (PDF/X-3:2002)", "/GTS_PDFXVersion (PDF/X-4)"));
    ASSERT_TRUE(replace(x4, "/Title (Title)", "/Title (Preflight test)"));
    // A condition of its own, characterised by the embedded profile alone.
    ASSERT_TRUE(replace(x4, "/OutputConditionIdentifier (CGATS TR001)", "/OutputConditionIdentifier (Custom)"));
    ASSERT_TRUE(replace(x4, "/RegistryName (http://www.color.org)", ""));
    ASSERT_TRUE(replace(x4, "/Type /Catalog", "/Metadata " + std::to_string(next) + " 0 R /Type /Catalog"));
    const std::string metadata = std::to_string(next) + " 0 obj\n<< /Type /Metadata /Subtype /XML /Length " +
                                 std::to_string(next + 1) + " 0 R >>\nstream\n" + xmp + "\nendstream\nendobj\n" +
                                 std::to_string(next + 1) + " 0 obj\n" + std::to_string(xmp.size()) + "\nendobj\n";
    ASSERT_TRUE(replace(x4, "\nxref\n", "\n" + metadata + "xref\n"));
    std::string bare = x4;
    ASSERT_TRUE(replace(bare, "/OutputIntents [", "/NoOutputIntents ["));
    const struct {
        const char* name;
        const std::string* qdf;
        int status;
        std::vector<std::string> errors;
    } cases[] = {{"x4.pdf", &x4, 0, {}}, {"x4-bare.pdf", &bare, 1, {"PDF/X-4 output intent is missing"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(In("edited.pdf"), std::ios::binary) << *c.qdf;
        ASSERT_EQ(ovtest::RunToolCapture({"fix-qdf", In("edited.pdf")}, out), 0);
        std::ofstream(In(c.name), std::ios::binary) << out;
        ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--check", In(c.name)}, out), 0) << out;
        if (ovtest::HaveTool("pdffonts")) {
            ovtest::RunToolCapture({"pdffonts", In(c.name)}, out);
            EXPECT_NE(out.find("Times-Roman"), std::string::npos) << out;
            EXPECT_NE(out.find(" yes yes "), std::string::npos) << out;
        }
        const Checked checked = RunAndCheck(In(c.name), "PDF/X-4");
        EXPECT_EQ(checked.result.status, c.status) << checked.result.out;
        std::vector<std::string> errors;
        for (const ListingRow& row : checked.listing)
            if (row.category == "error" || row.category == "failure") errors.push_back(Normal(row.message));
        EXPECT_EQ(errors, c.errors);
        for (const std::string& leaf : FolderNames(Out())) unlink((Out() + "/" + leaf).c_str());
    }
}

// The shipped PDF/A profiles give the verdict of the compliance run the
// interpreter builds straight from the standard's level (checks at the
// error level, no fixes) over a corpus sample: exit 1 exactly when that
// run records anything.
//
// The tool checks the sample in one run per standard: a batch checks each
// file as its own run and counts it by the exit code it has alone
// (ABatchCountsEachFileAsItsOwnRun), and a file's JSON verdict is the one
// its exit code is made of (TheJsonListingValidatesAndMatchesTheReport). So
// each file's exit code alone is its verdict, 2 for a file without outputs,
// and the batch's summary and exit code agree with them.
TEST_F(PreflightToolTest, TheShippedPDFAProfilesGiveTheComplianceVerdicts) {
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    if (files.empty()) GTEST_SKIP() << "needs the corpus";
    const struct {
        const char* name;
        int32_t level;
    } standards[] = {{"PDF/A-1a", 0}, {"PDF/A-1b", 1}, {"PDF/A-2a", 2}, {"PDF/A-2b", 3}, {"PDF/A-2u", 4}};
    std::map<std::string, std::map<std::string, int>> tool;
    std::vector<std::string> sample;
    for (size_t i = 0; i < files.size(); i += 20) sample.push_back(files[i]);
    for (const auto& standard : standards) {
        SCOPED_TRACE(standard.name);
        std::vector<std::string> args = sample;
        args.insert(args.end(), {"--profile", standard.name, "--json", "--quiet", "--out", Out()});
        const ToolResult r = Run(args);
        int counts[3] = {};
        int worst = 0;
        for (const std::string& path : sample) {
            const std::string leaf = path.substr(path.rfind('/') + 1);
            const std::string stem = leaf.substr(0, leaf.rfind('.'));
            const std::string listing = ovtest::ReadFileBytes(Out() + "/" + stem + " items.json");
            int status = 2;
            if (!listing.empty()) {
                const std::string verdict = JsonString(ovtest::ParseJson(listing).At("verdict"));
                EXPECT_TRUE(verdict == "passed" || verdict == "failed") << leaf << " " << verdict;
                status = verdict == "passed" ? 0 : 1;
            }
            tool[path][standard.name] = status;
            ++counts[status];
            worst = std::max(worst, status);
        }
        EXPECT_EQ(r.status, worst) << r.err;
        EXPECT_EQ(r.out, std::to_string(sample.size()) + " files: " + std::to_string(counts[0]) +
                             " without errors, " + std::to_string(counts[1]) + " with errors or failures, " +
                             std::to_string(counts[2]) + " not checked\n");
        for (const std::string& leaf : FolderNames(Out())) unlink((Out() + "/" + leaf).c_str());
    }
    LibraryResourcesEngine engine;
    int passed = 0, failed = 0;
    for (const std::string& path : sample) {
        const std::string leaf = path.substr(path.rfind('/') + 1);
        for (const auto& standard : standards) {
            SCOPED_TRACE(leaf + " " + standard.name);
            std::unique_ptr<GODocument> document;
            try {
                document.reset(new GODocument(GPathName(path.c_str())));
                document->GetPageCount();
            } catch (const GException&) {
                EXPECT_EQ(tool[path][standard.name], 2);
                continue;
            }
            std::set<int32_t> recorded;
            {
                GmProfileFile file(GPathName(In("direct.qvp").c_str()), true);
                GmProfile& profile = *file.GetProfile();
                for (const auto& setting : gmitest::Settings{{GmCompliance::kKeyPDFALevel, std::to_string(standard.level)},
                                                             {GmProfileBuild::ReportLevelKeyOf(GmCompliance::kKeyPDFA), "1"},
                                                             {GmProfileBuild::kKeyDisableFixes, "1"}})
                    profile.SetSettingText(setting.first, GString(setting.second.c_str()));
                GmVisitorList checks, fixes, final;
                GmCompliance::BuildPDFA(profile, checks, fixes, final);
                GOVTable table;
                fixes.HandTo(table);
                checks.HandTo(table);
                final.HandTo(table);
                recorded = gmitest::RunRecorded(table, *document);
            }
            EXPECT_EQ(tool[path][standard.name], recorded.empty() ? 0 : 1);
            (recorded.empty() ? passed : failed) += 1;
        }
    }
    EXPECT_GT(failed, 0);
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
        EXPECT_EQ(checked.result.status, 0) << checked.result.err;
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
        if (c.found && ovtest::HaveTool("pdftotext")) {
            EXPECT_NE(Normal(checked.reportText).find(message), std::string::npos);
        }
        for (const std::string& name : FolderNames(Out())) unlink((Out() + "/" + name).c_str());
    }
}

// Files that conform to PDF/A, as a word processor's PDF/A writer, an OCR
// tool, Ghostscript and a PDF library make them, pass the shipped profile
// of their level: exit 0 and no error in the listing. A PDF/A-1a file also
// meets PDF/A-1b.
TEST_F(PreflightToolTest, ConformingPDFAFilesPassTheirProfiles) {
    if (access("/usr/bin/python3", X_OK) != 0 ||
        ovtest::RunTool({"/usr/bin/python3", "-c", "import pikepdf, reportlab"}) != 0)
        GTEST_SKIP() << "needs python3 with pikepdf and reportlab";
    std::string out;
    ASSERT_EQ(ovtest::RunToolCapture({"/usr/bin/python3", ovtest::SourceFile("tests/support/OvPDFAFixtures.py"), In("")},
                                     out),
              0)
        << out;
    const struct {
        const char* file;
        const char* profile;
    } cases[] = {
        {"text-1b.pdf", "PDF/A-1b"},  {"blank-1b.pdf", "PDF/A-1b"},   {"gs-std-1b.pdf", "PDF/A-1b"},
        {"office-1a.pdf", "PDF/A-1a"}, {"office-1a.pdf", "PDF/A-1b"}, {"office-2b.pdf", "PDF/A-2b"},
        {"ocr-2b.pdf", "PDF/A-2b"},   {"gs-tt-2b.pdf", "PDF/A-2b"},   {"streams-2b.pdf", "PDF/A-2b"},
        {"alpha-2b.pdf", "PDF/A-2b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.profile);
        // A producer that is not installed leaves its files out.
        if (access(In(c.file).c_str(), R_OK) != 0) continue;
        const Checked checked = RunAndCheck(In(c.file), c.profile);
        EXPECT_EQ(checked.result.status, 0) << checked.result.out << checked.result.err;
        for (const ListingRow& row : checked.listing)
            EXPECT_NE(row.category, "error") << Normal(row.message);
        for (const std::string& name : FolderNames(Out())) unlink((Out() + "/" + name).c_str());
    }
}

// Help and version answer on the output stream with exit 0: the help with
// every option and exit code, the version as the product names itself.
TEST_F(PreflightToolTest, HelpAndVersion) {
    for (const char* option : {"--help", "-h"}) {
        SCOPED_TRACE(option);
        const ToolResult r = Run({option});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out.rfind("usage: ovpreflight [options] FILE|FOLDER...\n", 0), 0u) << r.out;
        for (const char* word : {"--profile", "--out", "--password", "--recurse", "--json", "--quiet", "--jobs",
                                 "exit codes"})
            EXPECT_NE(r.out.find(word), std::string::npos) << word;
    }
    const ToolResult version = Run({"--version"});
    EXPECT_EQ(version.status, 0) << version.err;
    EXPECT_EQ(version.err, "");
    EXPECT_EQ(version.out, ProductNameAndVersion() + "\n");
    EXPECT_EQ(version.out, "Ostrix Vudurudiz 12.0\n");
}

// Every job that cannot run ends with exit 2 and a message that names the
// path and what is wrong with it, before any page is walked; the output
// folder keeps what it held (a user's own "job report.pdf" beside a folder
// named "job items.tsv" too), the temporary folder keeps nothing, the file
// is as it was.
TEST_F(PreflightToolTest, EveryRefusalNamesThePathAndTheReason) {
    if (ovtest::CorpusDir().empty() || !ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs the corpus and qpdf";
    const std::string file = CopyCorpusFile("annotation-line.pdf");
    const std::string profile = std::string(OV_RESOURCES_DIR) + "/DefaultPDFProfiles/Document checks.qvp";
    const std::string profileBytes = ovtest::ReadFileBytes(profile);
    std::ofstream(In("empty.qvp"), std::ios::binary);
    std::ofstream(In("text.qvp"), std::ios::binary) << "no profile\n";
    std::ofstream(In("cut.qvp"), std::ios::binary) << profileBytes.substr(0, profileBytes.size() / 2);
    mkdir(In("folder.qvp").c_str(), 0700);
    std::string tool;
    ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--encrypt", "u", "o", "128", "--use-aes=y", "--", profile,
                                      In("locked.qvp")},
                                     tool),
              0)
        << tool;
    ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--encrypt", "user", "owner", "256", "--", file, In("aes256.pdf")}, tool),
              0)
        << tool;
    const std::string longName = std::string(240, 'n') + ".pdf";
    std::ofstream(In(longName), std::ios::binary) << ovtest::ReadFileBytes(file);
    // A folder this user cannot write in: a read-only one, or for the
    // super-user one of the kernel's.
    std::string readOnly = fScratch.File("read-only");
    mkdir(readOnly.c_str(), 0700);
    chmod(readOnly.c_str(), 0555);
    if (geteuid() == 0) readOnly = "/sys";
    const std::string clash = fScratch.File("clash");
    mkdir(clash.c_str(), 0700);
    std::ofstream(clash + "/job.pdf", std::ios::binary) << ovtest::ReadFileBytes(file);
    const std::string users = "the user's own report, which no run made";
    std::ofstream(clash + "/job report.pdf", std::ios::binary) << users;
    mkdir((clash + "/job items.tsv").c_str(), 0700);

    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string message;
        std::string folder;
    };
    const std::vector<Case> cases = {
        {"clash", {clash + "/job.pdf", "--out", clash}, "The output " + clash + "/job items.tsv is a folder", clash},
        {"out is a file", {file, "--out", file}, "The output " + file + " is not a folder", ""},
        {"out is missing", {file, "--out", fScratch.File("none")}, fScratch.File("none") + " does not exist", ""},
        {"out is read-only", {file, "--out", readOnly}, "Cannot write in the output folder " + readOnly, ""},
        {"name too long", {In(longName)}, "is too long for the output folder", ""},
        {"profile missing", {file, "--profile", In("none.qvp")}, In("none.qvp") + " does not exist", ""},
        {"profile is a folder", {file, "--profile", In("folder.qvp")}, In("folder.qvp") + " is a folder", ""},
        {"profile empty", {file, "--profile", In("empty.qvp")}, In("empty.qvp") + " is empty", ""},
        {"profile is text", {file, "--profile", In("text.qvp")}, In("text.qvp") + " is not a profile container",
         ""},
        {"profile is a PDF", {file, "--profile", file}, file + " is a PDF file that holds no preflight profile", ""},
        {"profile encrypted", {file, "--profile", In("locked.qvp")}, In("locked.qvp") + " is encrypted", ""},
        {"profile truncated", {file, "--profile", In("cut.qvp")}, In("cut.qvp") + " is truncated", ""},
        {"AES-256", {In("aes256.pdf")}, In("aes256.pdf") + ": AES-256 encryption (revision 6) is not supported", ""},
        {"wrong password", {In("aes256.pdf"), "--password", "wrong"}, "AES-256 encryption (revision 6)", ""},
        {"two at once", {file, "--jobs", "2"}, "one file at a time", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = c.folder.empty() ? Out() : c.folder;
        const std::vector<std::string> before = FolderNames(folder);
        const FileState fileBefore = StateOf(c.args[0]);
        std::vector<std::string> args = c.args;
        if (std::find(args.begin(), args.end(), "--out") == args.end()) args.insert(args.end(), {"--out", Out()});
        const ToolResult r = Run(args);
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("ovpreflight: "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // Refused before the run: no page was walked.
        EXPECT_EQ(r.err.find("page 1 of"), std::string::npos) << r.err;
        EXPECT_EQ(FolderNames(folder), before);
        EXPECT_EQ(TempLeft(), std::vector<std::string>());
        EXPECT_TRUE(StateOf(c.args[0]) == fileBefore);
    }
    EXPECT_EQ(ovtest::ReadFileBytes(clash + "/job report.pdf"), users);
    chmod(fScratch.File("read-only").c_str(), 0700);
}

// A run that cannot put its listing in place (a folder appears under its
// name while it runs) brings back the report that stood there and removes
// its own: an output is replaced only when the whole run succeeds.
TEST_F(PreflightToolTest, AnEarlierReportStaysWhenTheRunFails) {
    if (ovtest::CorpusDir().empty() || !ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs the corpus and qpdf";
    const std::string one = CopyCorpusFile("annotation-line.pdf");
    std::string tool;
    ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--empty", "--pages", one, "1-z,1-z,1-z,1-z,1-z,1-z,1-z,1-z", "--",
                                      In("job.pdf")},
                                     tool),
              0);
    for (int i = 0; i < 6; ++i) {
        const std::string more = In("job" + std::to_string(i) + ".pdf");
        ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--empty", "--pages", In("job.pdf"), "1-z", In("job.pdf"), "1-z",
                                          "--", more},
                                         tool),
                  0);
        rename(more.c_str(), In("job.pdf").c_str());
    }
    const std::string users = "the user's own report";
    std::ofstream(Out() + "/job report.pdf", std::ios::binary) << users;
    const pid_t pid = Start({In("job.pdf"), "--out", Out()});
    ASSERT_GT(pid, 0);
    // The folder is made once the run has begun: its part files are there.
    bool begun = false;
    for (int i = 0; i < 6000 && !begun; ++i) {
        for (const std::string& name : FolderNames(Out())) begun = begun || name.rfind(".job items.tsv.", 0) == 0;
        if (!begun) usleep(10000);
    }
    ASSERT_TRUE(begun);
    mkdir((Out() + "/job items.tsv").c_str(), 0700);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(FolderNames(Out()), (std::vector<std::string>{"job items.tsv", "job report.pdf"}));
    EXPECT_EQ(ovtest::ReadFileBytes(Out() + "/job report.pdf"), users);
}

// SIGINT, SIGTERM and SIGHUP during a long run: exit 128 + the signal's
// number, and neither the output folder nor the temporary folder keeps
// anything of the run.
TEST_F(PreflightToolTest, ASignalLeavesNothingBehind) {
    if (ovtest::CorpusDir().empty() || !ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs the corpus and qpdf";
    const std::string one = CopyCorpusFile("annotation-line.pdf");
    std::string pages = "1";
    for (int i = 1; i < 3000; ++i) pages += ",1";
    std::string tool;
    ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--empty", "--pages", one, pages, "--", In("long.pdf")}, tool), 0);
    const FileState before = StateOf(In("long.pdf"));
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        const pid_t pid = Start({In("long.pdf"), "--out", Out()});
        ASSERT_GT(pid, 0);
        // Once the pages are walked, the part files and the engine's
        // temporary folder are there.
        bool running = false;
        for (int i = 0; i < 6000 && !running; ++i) {
            running = ovtest::ReadFileBytes(fScratch.File("tool.err")).find("long.pdf: page 1 of 3000") !=
                      std::string::npos;
            if (!running) usleep(10000);
        }
        ASSERT_TRUE(running);
        EXPECT_EQ(FolderNames(Out()).size(), 2u);
        EXPECT_FALSE(TempLeft().empty());
        kill(pid, signal);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
        EXPECT_EQ(FolderNames(Out()), std::vector<std::string>());
        EXPECT_EQ(TempLeft(), std::vector<std::string>());
    }
    EXPECT_TRUE(StateOf(In("long.pdf")) == before);
}

// The password opens an encrypted file, given as an option or by the
// environment; neither shows in any output or on the error stream, nor
// does a wrong one.
TEST_F(PreflightToolTest, APasswordOpensAndNeverShows) {
    if (ovtest::CorpusDir().empty() || !ovtest::HaveTool("qpdf") || !ovtest::HaveTool("pdftotext"))
        GTEST_SKIP() << "needs the corpus, qpdf and pdftotext";
    const std::string file = CopyCorpusFile("annotation-line.pdf");
    const std::string user = "Us3r-Secret-pw", owner = "0wner-Secret-pw";
    std::string tool;
    ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--encrypt", user, owner, "128", "--use-aes=y", "--", file,
                                      In("locked.pdf")},
                                     tool),
              0);
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string env;
        int status;
    };
    const std::vector<Case> cases = {
        {"no password", {}, "", 2},
        {"user password", {"--password", user}, "", 0},
        {"owner password", {"--password", owner}, "", 0},
        {"from the environment", {}, user, 0},
        {"option before environment", {"--password", "wrong-Secret-pw"}, user, 2},
        {"wrong password", {"--password", "wrong-Secret-pw"}, "", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<ovtest::ScopedEnv> env;
        if (!c.env.empty()) env.reset(new ovtest::ScopedEnv("OV_PDF_PASSWORD", c.env));
        else unsetenv("OV_PDF_PASSWORD");
        std::vector<std::string> args = {In("locked.pdf"), "--out", Out(), "--json"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ToolResult r = Run(args);
        EXPECT_EQ(r.status, c.status) << r.err;
        std::vector<std::string> shown = {r.out, r.err};
        for (const std::string& name : FolderNames(Out())) {
            shown.push_back(ovtest::ReadFileBytes(Out() + "/" + name));
            if (name.find(" report.pdf") != std::string::npos) {
                std::string text;
                ovtest::RunToolCapture({"pdftotext", Out() + "/" + name, "-"}, text);
                shown.push_back(text);
                ovtest::RunToolCapture({"qpdf", "--qdf", "--object-streams=disable", Out() + "/" + name, "-"}, text);
                shown.push_back(text);
            }
        }
        if (c.status == 0) {
            EXPECT_EQ(FolderNames(Out()).size(), 3u);
        }
        for (const std::string& text : shown)
            for (const std::string& secret : {user, owner, std::string("wrong-Secret-pw")})
                EXPECT_EQ(text.find(secret), std::string::npos) << secret;
        for (const std::string& name : FolderNames(Out())) unlink((Out() + "/" + name).c_str());
    }
    unsetenv("OV_PDF_PASSWORD");
}

// Files and folders in one run: a line per file, the summary counts each
// file by the exit code it has alone, the job's exit code is the worst;
// --recurse takes the sub-folders' files; --quiet prints the summary and
// errors only.
TEST_F(PreflightToolTest, ABatchCountsEachFileAsItsOwnRun) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "needs the corpus";
    const std::string batch = fScratch.File("batch");
    mkdir(batch.c_str(), 0700);
    mkdir((batch + "/sub").c_str(), 0700);
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    ASSERT_GE(files.size(), 4u);
    // A sample of the corpus: one file of every 60, in the folder or below.
    std::vector<std::string> top, below;
    for (size_t i = 0; i < files.size(); i += 60) {
        const std::string leaf = files[i].substr(files[i].rfind('/') + 1);
        const std::string path = (top.size() <= below.size() ? batch + "/" : batch + "/sub/") + leaf;
        std::ofstream(path, std::ios::binary) << ovtest::ReadFileBytes(files[i]);
        (top.size() <= below.size() ? top : below).push_back(path);
    }
    std::ofstream(batch + "/zz-cut.pdf", std::ios::binary) << "%PDF-1.4\n";
    top.push_back(batch + "/zz-cut.pdf");
    std::ofstream(batch + "/notes.txt", std::ios::binary) << "not a PDF file\n";
    std::sort(top.begin(), top.end());
    std::sort(below.begin(), below.end());
    std::vector<std::string> all = top;
    all.insert(all.end(), below.begin(), below.end());
    std::map<std::string, int> alone;
    int worst = 0;
    for (const std::string& path : all) {
        const ToolResult r = Run({path, "--out", Out()});
        alone[path] = r.status;
        worst = std::max(worst, r.status);
        for (const std::string& name : FolderNames(Out())) unlink((Out() + "/" + name).c_str());
    }
    EXPECT_EQ(alone[batch + "/zz-cut.pdf"], 2);
    auto summary = [&](const std::vector<std::string>& paths) {
        int counts[3] = {};
        for (const std::string& path : paths) ++counts[alone[path]];
        return std::to_string(paths.size()) + " files: " + std::to_string(counts[0]) + " without errors, " +
               std::to_string(counts[1]) + " with errors or failures, " + std::to_string(counts[2]) + " not checked";
    };

    std::vector<FileState> before;
    for (const std::string& path : all) before.push_back(StateOf(path));
    const ToolResult r = Run({batch, "--recurse", "--out", Out()});
    EXPECT_EQ(r.status, worst) << r.err;
    for (size_t i = 0; i < all.size(); ++i) EXPECT_TRUE(StateOf(all[i]) == before[i]) << all[i];
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), summary(all));
    std::vector<std::string> expected;
    for (const std::string& path : all)
        if (alone[path] != 2) expected.push_back(path);
    ASSERT_EQ(lines.size(), expected.size() + 1) << r.out;
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(lines[i].rfind(expected[i] + ": Profile \"Document checks\": ", 0), 0u) << lines[i];
        const std::string stem = expected[i].substr(expected[i].rfind('/') + 1, expected[i].rfind('.') - expected[i].rfind('/') - 1);
        EXPECT_FALSE(ovtest::ReadFileBytes(Out() + "/" + stem + " report.pdf").empty()) << stem;
        EXPECT_FALSE(ovtest::ReadFileBytes(Out() + "/" + stem + " items.tsv").empty()) << stem;
    }
    EXPECT_NE(r.err.find("ovpreflight: " + batch + "/zz-cut.pdf: "), std::string::npos) << r.err;
    EXPECT_EQ(FolderNames(Out()).size(), 2 * expected.size());
    for (const std::string& name : FolderNames(Out())) unlink((Out() + "/" + name).c_str());

    // Without --recurse the sub-folder's files stay out; a missing file
    // counts as not checked; --quiet leaves the summary and the errors.
    const ToolResult quiet = Run({batch, fScratch.File("missing.pdf"), "--quiet", "--out", Out()});
    std::vector<std::string> topAndMissing = top;
    alone[fScratch.File("missing.pdf")] = 2;
    topAndMissing.push_back(fScratch.File("missing.pdf"));
    EXPECT_EQ(quiet.status, 2);
    EXPECT_EQ(quiet.out, summary(topAndMissing) + "\n");
    EXPECT_EQ(quiet.err.find("page "), std::string::npos) << quiet.err;
    EXPECT_NE(quiet.err.find(fScratch.File("missing.pdf") + " does not exist"), std::string::npos) << quiet.err;
    EXPECT_EQ(TempLeft(), std::vector<std::string>());
}

// Two files of one name in one run would write the same outputs: the second
// is not checked, the first's outputs stay.
TEST_F(PreflightToolTest, ABatchNeverOverwritesItsOwnOutputs) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "needs the corpus";
    const std::string file = CopyCorpusFile("annotation-line.pdf");
    const std::string other = fScratch.File("other");
    mkdir(other.c_str(), 0700);
    std::ofstream(other + "/annotation-line.pdf", std::ios::binary) << "%PDF-1.4\n";
    const ToolResult r = Run({file, other + "/annotation-line.pdf", "--out", Out()});
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find(other + "/annotation-line.pdf: its outputs would replace those of " + file), std::string::npos)
        << r.err;
    EXPECT_EQ(Lines(r.out).back(), "2 files: 1 without errors, 0 with errors or failures, 1 not checked");
    EXPECT_EQ(FolderNames(Out()), (std::vector<std::string>{"annotation-line items.tsv", "annotation-line report.pdf"}));
}

// The JSON listing validates against its schema, and tells what the listing
// and the report tell: each item's category, check, message, every page and
// count; two runs of one file give the same listings byte for byte.
TEST_F(PreflightToolTest, TheJsonListingValidatesAndMatchesTheReport) {
    if (ovtest::CorpusDir().empty() || !ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs the corpus and qpdf";
    std::string tool;
    if (ovtest::RunToolCapture({"python3", "-c", "import jsonschema"}, tool) != 0)
        GTEST_SKIP() << "needs python3-jsonschema";
    const std::string one = CopyCorpusFile("annotation-line.pdf");
    ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--empty", "--pages", one, "1-z,1-z,1-z", "--", In("three.pdf")}, tool),
              0);
    const std::string schema = fScratch.File("items.schema.json");
    std::ofstream(schema) << R"({
  "type": "object",
  "required": ["file", "profile", "verdict", "items"],
  "additionalProperties": false,
  "properties": {
    "file": {"type": "string", "minLength": 1},
    "profile": {"type": "string", "minLength": 1},
    "verdict": {"enum": ["passed", "failed"]},
    "items": {"type": "array", "items": {
      "type": "object",
      "required": ["category", "check", "message", "pages", "count", "objects"],
      "additionalProperties": false,
      "properties": {
        "category": {"enum": ["error", "warning", "fix", "sign-off", "failure", "anticipated failure"]},
        "check": {"type": "object", "required": ["id", "name"], "additionalProperties": false,
                  "properties": {"id": {"type": "integer"}, "name": {"type": "string"}}},
        "message": {"type": "string", "minLength": 1, "pattern": "\\S$"},
        "pages": {"type": "array", "items": {"type": "integer", "minimum": 1}, "uniqueItems": true},
        "count": {"type": "integer", "minimum": 1},
        "objects": {"type": "array", "items": {
          "type": "object", "required": ["kind", "page"], "additionalProperties": false,
          "properties": {"kind": {"type": "string"},
                         "page": {"type": ["integer", "null"], "minimum": 1},
                         "index": {"type": "integer", "minimum": 0}}}}
      }}}
  }
})";
    const Checked first = RunAndCheck(In("three.pdf"), std::string(), true);
    ASSERT_FALSE(first.json.empty());
    EXPECT_EQ(ovtest::RunToolCapture({"python3", "-c",
                                      "import json, sys, jsonschema\n"
                                      "jsonschema.validate(json.load(open(sys.argv[1])), json.load(open(sys.argv[2])))",
                                      first.json, schema},
                                     tool),
              0)
        << tool;
    const ovtest::Json json = ovtest::ParseJson(ovtest::ReadFileBytes(first.json));
    EXPECT_EQ(JsonString(json.At("file")), In("three.pdf"));
    EXPECT_EQ(JsonString(json.At("profile")), first.profile);
    EXPECT_EQ(JsonString(json.At("verdict")), first.result.status == 0 ? "passed" : "failed");
    const std::vector<ovtest::Json>& items = json.At("items").items;
    ASSERT_EQ(items.size(), first.listing.size());
    bool severalPages = false;
    for (size_t i = 0; i < items.size(); ++i) {
        const ListingRow& row = first.listing[i];
        SCOPED_TRACE(row.message);
        EXPECT_EQ(JsonString(items[i].At("category")), row.category);
        EXPECT_EQ(JsonString(items[i].At("message")), row.message);
        EXPECT_EQ(JsonString(items[i].At("check").At("name")), row.check);
        EXPECT_FALSE(row.check.empty());
        EXPECT_EQ(std::to_string(static_cast<long>(items[i].At("count").number)), row.count);
        std::string pages;
        for (const ovtest::Json& page : items[i].At("pages").items)
            pages += (pages.empty() ? "" : ",") + std::to_string(static_cast<int>(page.number));
        EXPECT_EQ(pages, row.page);
        severalPages = severalPages || items[i].At("pages").items.size() == 3;
    }
    EXPECT_TRUE(severalPages);

    const std::string listing = ovtest::ReadFileBytes(Out() + "/three items.tsv");
    const std::string jsonBytes = ovtest::ReadFileBytes(first.json);
    const ToolResult again = Run({In("three.pdf"), "--out", Out(), "--json"});
    EXPECT_EQ(again.status, first.result.status);
    EXPECT_EQ(ovtest::ReadFileBytes(Out() + "/three items.tsv"), listing);
    EXPECT_EQ(ovtest::ReadFileBytes(first.json), jsonBytes);
}

// The engine's log lines (here the XMP toolkit's about a file's dates) say
// where they come from; the output stream holds the results alone.
TEST_F(PreflightToolTest, EngineLogLinesSayWhereTheyComeFrom) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "needs the corpus";
    const std::string file = CopyCorpusFile("issue9949.pdf");
    const ToolResult r = Run({file, "--out", Out()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("ovpreflight: engine: Invalid hour in date string\n"), std::string::npos) << r.err;
    for (const std::string& line : Lines(r.err))
        EXPECT_TRUE(line.rfind("ovpreflight: engine: ", 0) == 0 || line.rfind("issue9949.pdf: page ", 0) == 0) << line;
    EXPECT_EQ(Lines(r.out).size(), 3u) << r.out;
}

// On a terminal the progress is one line rewritten in place, with the
// file's name, the page, the percentage and the report's stage, and cleared
// before the results show.
TEST_F(PreflightToolTest, OnATerminalProgressIsOneLineInPlace) {
    if (ovtest::CorpusDir().empty() || !ovtest::HaveTool("script")) GTEST_SKIP() << "needs the corpus and script";
    std::string out;
    if (ovtest::RunToolCapture({"script", "-qec", "true", "/dev/null"}, out) != 0)
        GTEST_SKIP() << "no terminal can be made here: " << out;
    const std::string file = CopyCorpusFile("annotation-line.pdf");
    // script gives the tool a terminal and keeps what the terminal got.
    const std::string typescript = fScratch.File("typescript");
    const std::string command = std::string("'") + OV_PREFLIGHT_TOOL + "' '" + file + "' --out '" + Out() + "'";
    ASSERT_EQ(ovtest::RunToolCapture({"script", "-qec", command, typescript}, out), 0) << out;
    const std::string shown = ovtest::ReadFileBytes(typescript);
    EXPECT_NE(shown.find("\r\033[Kannotation-line.pdf: page 1 of 1 ("), std::string::npos) << shown;
    EXPECT_NE(shown.find("%)\r\033[Kannotation-line.pdf: writing the report"), std::string::npos) << shown;
    EXPECT_NE(shown.find("writing the report\r\033[KProfile \"Document checks\": "), std::string::npos) << shown;
    EXPECT_EQ(shown.find("annotation-line.pdf: page 1 of 1\r\n"), std::string::npos) << shown;
}

namespace {

// The gray samples of the first page of `pdf` as pdftoppm draws it at 50
// dpi; empty when it cannot.
std::vector<uint8_t> GrayPage(const std::string& pdf, const std::string& prefix, int& width) {
    std::string output;
    width = 0;
    if (ovtest::RunToolCapture({"pdftoppm", "-gray", "-r", "50", "-f", "1", "-l", "1", "-singlefile", pdf, prefix},
                               output) != 0)
        return {};
    std::istringstream in(ovtest::ReadFileBytes(prefix + ".pgm"));
    std::string magic;
    int height = 0, maximum = 0;
    in >> magic >> width >> height >> maximum;
    in.get();
    if (magic != "P5" || width <= 0 || height <= 0 || maximum != 255) return {};
    std::vector<uint8_t> samples(static_cast<size_t>(width) * static_cast<size_t>(height));
    in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size()));
    return in ? samples : std::vector<uint8_t>();
}

}  // namespace

// A page whose marked content twice names a property list its resources
// lack keeps its content: the checks read its text, one report item names
// the missing resource, a colour fix converts what the sections paint, and
// the fixed page draws the same shapes.
TEST_F(PreflightToolTest, MarkedContentOfAMissingPropertyListIsCheckedFixedAndReportedOnce) {
    if (!ovtest::HaveTool("qpdf") || !ovtest::HaveTool("pdftoppm")) GTEST_SKIP() << "needs qpdf and pdftoppm";
    const std::string content = "/OC /MC0 BDC 0 0 1 rg 20 20 100 100 re f EMC /Span /MC0 BDC BT /F1 24 Tf 20 150 Td "
                                "(Hello) Tj ET EMC";
    std::ofstream(In("marked.pdf"), std::ios::binary) << ovtest::PdfOfBodies(
        {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << /Font << /F1 5 0 R >> >> "
         "/Contents 4 0 R >>",
         "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
         "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"});
    const Checked checked = RunAndCheck(In("marked.pdf"), "PDF/X-4", true);
    int naming = 0, font = 0;
    std::string seen;
    for (const ListingRow& row : checked.listing) {
        seen += row.category + " | " + row.page + " | " + Normal(row.message) + "\n";
        naming += row.message.find("/MC0") != std::string::npos;
        font += row.message.find("Helvetica") != std::string::npos;
        EXPECT_EQ(row.message.find("Critical parser failure"), std::string::npos) << row.message;
    }
    EXPECT_EQ(naming, 1) << seen;
    EXPECT_EQ(font, 1) << "the text of the sections is checked\n" << seen;
    const ovtest::Json json = ovtest::ParseJson(ovtest::ReadFileBytes(checked.json));
    int jsonNaming = 0;
    for (const ovtest::Json& item : json.At("items").items)
        jsonNaming += JsonString(item.At("message")).find("Properties resource /MC0 missing") != std::string::npos;
    EXPECT_EQ(jsonNaming, 1);

    const std::string folder = fScratch.File("fixed");
    mkdir(folder.c_str(), 0700);
    const std::string fixed = folder + "/marked-cmyk.pdf";
    const ToolResult fix = Run({In("marked.pdf"), "--fix", fixed, "--action-list",
                                "Convert colours to the output intent (CMYK)", "--out", folder});
    ASSERT_NE(fix.status, 2) << fix.err;
    std::string text;
    EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", fixed}, text), 0) << text;
    const std::string flat = folder + "/flat.pdf";
    ovtest::RunToolCapture({"qpdf", "--qdf", "--object-streams=disable", fixed, flat}, text);
    const std::string bytes = ovtest::ReadFileBytes(flat);
    EXPECT_NE(bytes.find("BDC"), std::string::npos);
    EXPECT_EQ(bytes.find(" rg\n"), std::string::npos) << "the section's RGB fill is converted";
    EXPECT_NE(bytes.find(" k\n"), std::string::npos);
    int width = 0, fixedWidth = 0;
    const std::vector<uint8_t> before = GrayPage(In("marked.pdf"), folder + "/before", width);
    const std::vector<uint8_t> after = GrayPage(fixed, folder + "/after", fixedWidth);
    ASSERT_FALSE(before.empty());
    ASSERT_EQ(before.size(), after.size());
    size_t painted = 0, differing = 0;
    for (size_t i = 0; i < before.size(); ++i) {
        painted += before[i] < 250;
        differing += (before[i] < 250) != (after[i] < 250);
    }
    EXPECT_GT(painted, before.size() / 10);
    EXPECT_LT(differing, before.size() / 200) << "the same shapes are drawn";
}

// Two runs of one profile over one file list the same items and write the
// same report text but for its dates, the colour information with it.
TEST_F(PreflightToolTest, TwoRunsOverOneFileGiveTheSameListingAndReportText) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "needs the corpus";
    if (!ovtest::HaveTool("pdftotext")) GTEST_SKIP() << "needs pdftotext";
    const std::regex date(R"(\w+ \d{1,2}, \d{4} - \d{2}:\d{2}:\d{2})");
    for (const char* name : {"issue12706.pdf", "pdfjs_wikipedia.pdf"}) {
        SCOPED_TRACE(name);
        const std::string file = CopyCorpusFile(name);
        const std::string stem = std::string(name).substr(0, std::string(name).rfind('.'));
        std::string listings[2], jsons[2], texts[2];
        for (int run = 0; run < 2; ++run) {
            const ToolResult r = Run({file, "--profile", "PDF/X-4", "--out", Out(), "--json"});
            ASSERT_TRUE(r.status == 0 || r.status == 1) << r.err;
            listings[run] = ovtest::ReadFileBytes(Out() + "/" + stem + " items.tsv");
            jsons[run] = ovtest::ReadFileBytes(Out() + "/" + stem + " items.json");
            std::string text;
            ovtest::RunToolCapture({"pdftotext", "-layout", Out() + "/" + stem + " report.pdf", "-"}, text);
            texts[run] = std::regex_replace(text, date, "<date>");
        }
        EXPECT_FALSE(listings[0].empty());
        EXPECT_EQ(listings[0], listings[1]);
        EXPECT_EQ(jsons[0], jsons[1]);
        EXPECT_NE(texts[0].find("Color Information"), std::string::npos);
        EXPECT_NE(texts[0].find("color space"), std::string::npos);
        EXPECT_EQ(texts[0], texts[1]);
        for (const std::string& left : FolderNames(Out())) unlink((Out() + "/" + left).c_str());
    }
}

// A fix run and a certify run over a file whose XMP holds a namespace the
// XMP toolkit does not know print no engine line and no line of the
// toolkit: the application's log file has them.
TEST_F(PreflightToolTest, FixAndCertifyRunsKeepTheEngineLinesInTheLogFile) {
    const std::string xmp =
        "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
        "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
        "xmlns:zq=\"http://ns.example.org/unregistered/1.0/\">\n"
        "<dc:format>application/pdf</dc:format><zq:Batch>42</zq:Batch>\n"
        "</rdf:Description></rdf:RDF></x:xmpmeta>\n<?xpacket end=\"w\"?>";
    const std::string content = "0 0 1 rg 20 20 100 100 re f";
    std::ofstream(In("xmp.pdf"), std::ios::binary) << ovtest::PdfOfBodies(
        {"<< /Type /Catalog /Pages 2 0 R /Metadata 5 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R >>",
         "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
         "<< /Type /Metadata /Subtype /XML /Length " + std::to_string(xmp.size()) + " >>\nstream\n" + xmp +
             "\nendstream"});
    // Where the engine's lines went: the log files under the run's home.
    const auto logged = [this] {
        std::string text;
        std::vector<std::string> folders = {fScratch.File("home"), fScratch.File("config"), fScratch.File("data")};
        while (!folders.empty()) {
            const std::string folder = folders.back();
            folders.pop_back();
            for (const std::string& name : FolderNames(folder)) {
                const std::string path = folder + "/" + name;
                struct stat info;
                if (stat(path.c_str(), &info) != 0) continue;
                if (S_ISDIR(info.st_mode)) folders.push_back(path);
                else if (name.size() > 4 && name.compare(name.size() - 4, 4, ".log") == 0)
                    text += ovtest::ReadFileBytes(path);
            }
        }
        return text;
    };
    const struct {
        const char* name;
        std::vector<std::string> args;
    } runs[] = {
        {"fix", {"--fix", Out() + "/fixed.pdf", "--action-list", "Prepare for PDF/X-4"}},
        {"certify", {"--certify", Out() + "/certified.pdf"}},
    };
    size_t lines = 0;
    for (const auto& run : runs) {
        SCOPED_TRACE(run.name);
        std::vector<std::string> args = {In("xmp.pdf")};
        args.insert(args.end(), run.args.begin(), run.args.end());
        args.insert(args.end(), {"--out", Out()});
        const ToolResult r = Run(args);
        EXPECT_NE(r.status, 2) << r.err;
        for (const std::string& line : Lines(r.err)) {
            EXPECT_EQ(line.find("engine: "), std::string::npos) << line;
            EXPECT_EQ(line.find("namespace"), std::string::npos) << line;
        }
        const std::string log = logged();
        size_t count = 0;
        for (size_t at = log.find("Unregistered schema namespace URI"); at != std::string::npos;
             at = log.find("Unregistered schema namespace URI", at + 1))
            ++count;
        EXPECT_GT(count, lines) << log;
        lines = count;
    }
}
