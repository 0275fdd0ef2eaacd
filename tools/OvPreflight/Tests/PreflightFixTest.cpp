// The preflight tool's fix runs as a user starts them: the profile's fixes or
// a stored action list change a copy of the file, which is saved to the
// named output; qpdf checks and describes the saved file, pdftoppm draws it.
// The checked file is never written.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <dirent.h>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GOVCompressStreams.h"
#include "GOVRemoveAnnot.h"
#include "GOVSelectAnnotation.h"
#include "GOVSelectOperator.h"
#include "GOVDeclaredVisitor.h"
#include "GOVRegistry.h"
#include "GmInterpreterTestSupport.h"
#include "ItemListing.h"
#include "GmAcquiredFile.h"
#include "GmProfileFile.h"
#include "GmtCMMProfileSettings.h"
#include "GmtProfileEditorTool.h"
#include "GICCProfileReader.h"
#include "OvJson.h"
#include "OvTestSupport.h"
#include "PreflightJob.h"
#include "PreflightWarmFontCache.h"
#include "PushedResources.h"

namespace {

// A page of text and a square annotation, every stream uncompressed; its
// content ends with a comment of `padding` hexadecimal digits that
// compress to about half.
std::string PfPlainPage(size_t padding) {
    std::string content = "0.2 0.4 0.8 rg 20 20 260 160 re f BT /F1 36 Tf 0 0 0 rg 40 90 Td (Fix me) Tj ET\n";
    if (padding) {
        content += "%";
        uint32_t state = 12345;
        for (size_t i = 0; i < padding; ++i) {
            state = state * 1103515245u + 12345u;
            content += "0123456789abcdef"[(state >> 16) & 15];
        }
        content += "\n";
    }
    return "%PDF-1.4\n"
           "1 0 obj <</Type/Catalog/Pages 2 0 R>> endobj\n"
           "2 0 obj <</Type/Pages/Kids[3 0 R]/Count 1>> endobj\n"
           "3 0 obj <</Type/Page/Parent 2 0 R/MediaBox[0 0 300 200]/Contents 4 0 R"
           "/Resources<</Font<</F1 5 0 R>>>>/Annots[6 0 R]>> endobj\n"
           "4 0 obj <</Length " +
           std::to_string(content.size()) + ">> stream\n" + content +
           "endstream endobj\n"
           "5 0 obj <</Type/Font/Subtype/Type1/BaseFont/Helvetica>> endobj\n"
           "6 0 obj <</Type/Annot/Subtype/Square/Rect[10 10 60 60]/C[1 0 0]>> endobj\n"
           "trailer <</Root 1 0 R/Size 7>>\n%%EOF\n";
}

// A page of "Hello" in five fonts, none embedded, named in other spellings
// than the installed fonts' own: a Type 1 "Arial,Bold", the standard
// "Helvetica-BoldOblique", a tagged "ABCDEF+Times-Roman", and the TrueType
// "DejaVuSans,Bold" and "Arial,Italic".
std::string PfOtherSpellingsPage() {
    std::string widths = "[";
    for (int code = 32; code <= 126; ++code) widths += " 600";
    widths += "]";
    const auto described = [&](int number, const char* subtype, const char* name) {
        return std::to_string(number) + " 0 obj <</Type/Font/Subtype/" + subtype + "/BaseFont/" + name +
               "/FirstChar 32/LastChar 126/Widths" + widths + "/Encoding/WinAnsiEncoding/FontDescriptor " +
               std::to_string(number + 5) + " 0 R>> endobj\n" + std::to_string(number + 5) +
               " 0 obj <</Type/FontDescriptor/FontName/" + name +
               "/Flags 32/FontBBox[-200 -300 1200 1000]/ItalicAngle 0/Ascent 900/Descent -200/CapHeight 700"
               "/StemV 80>> endobj\n";
    };
    const std::string content =
        "BT 10 10 Td /F1 12 Tf (Hello) Tj 0 20 Td /F2 12 Tf (Hello) Tj 0 20 Td /F3 12 Tf (Hello) Tj"
        " 0 20 Td /F4 12 Tf (Hello) Tj 0 20 Td /F5 12 Tf (Hello) Tj ET\n";
    return "%PDF-1.4\n"
           "1 0 obj <</Type/Catalog/Pages 2 0 R>> endobj\n"
           "2 0 obj <</Type/Pages/Kids[3 0 R]/Count 1>> endobj\n"
           "3 0 obj <</Type/Page/Parent 2 0 R/MediaBox[0 0 200 200]/Contents 4 0 R"
           "/Resources<</Font<</F1 5 0 R/F2 6 0 R/F3 7 0 R/F4 8 0 R/F5 9 0 R>>>>>> endobj\n"
           "4 0 obj <</Length " +
           std::to_string(content.size()) + ">> stream\n" + content + "endstream endobj\n" +
           described(5, "Type1", "Arial,Bold") +
           "6 0 obj <</Type/Font/Subtype/Type1/BaseFont/Helvetica-BoldOblique/Encoding/WinAnsiEncoding>> endobj\n"
           "7 0 obj <</Type/Font/Subtype/Type1/BaseFont/ABCDEF+Times-Roman/Encoding/WinAnsiEncoding>> endobj\n" +
           described(8, "TrueType", "DejaVuSans,Bold") + described(9, "TrueType", "Arial,Italic") +
           "trailer <</Root 1 0 R/Size 15>>\n%%EOF\n";
}

std::vector<std::string> PfLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> PfFolderNames(const std::string& folder) {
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

// One row of the listing: category, pages, check, message, count.
struct PfRow {
    std::string category;
    std::string check;
    std::string message;
    int count = 0;
};

class PreflightFixTest : public gmitest::InterpreterTest {
protected:
    void SetUp() override {
        gmitest::InterpreterTest::SetUp();
        for (const char* name : {"home", "config", "cache", "in", "out"}) mkdir(File(name).c_str(), 0700);
        fEnv.emplace_back(new ovtest::ScopedEnv("HOME", File("home")));
        fEnv.emplace_back(new ovtest::ScopedEnv("XDG_CONFIG_HOME", File("config")));
        fEnv.emplace_back(new ovtest::ScopedEnv("XDG_CACHE_HOME", File("cache")));
        ovtest::PreflightWarmFontCache(File("cache"));
        unsetenv("OV_PDF_PASSWORD");
    }
    void TearDown() override {
        fEnv.clear();
        gmitest::InterpreterTest::TearDown();
    }

    std::string In(const std::string& name) const { return File("in/" + name); }
    std::string Out(const std::string& name = std::string()) const {
        return name.empty() ? File("out") : File("out/" + name);
    }
    bool HaveTools() const {
        return ovtest::HaveTool("qpdf") && ovtest::HaveTool("pdftoppm") && ovtest::HaveTool("pdffonts");
    }

    // The plain page as qpdf writes it (a sound cross-reference table, for
    // which qpdf warns), its streams uncompressed or compressed; its path.
    std::string PlainFile(const std::string& name, bool compressed = false, size_t padding = 0) {
        std::ofstream(File("page.pdf"), std::ios::binary) << PfPlainPage(padding);
        std::string out;
        EXPECT_EQ(ovtest::RunToolCapture({"qpdf", compressed ? "--compress-streams=y" : "--stream-data=uncompress",
                                          "--object-streams=disable", File("page.pdf"), In(name)},
                                         out),
                  3)
            << out;
        EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", In(name)}, out), 0) << out;
        return In(name);
    }

    // The tool with the arguments, both streams in `output`; the status.
    int Run(const std::vector<std::string>& arguments, std::string& output, const std::string& limit = "") {
        std::vector<std::string> args;
        // A file-size limit (in blocks of 512 bytes) makes a write fail
        // part way; the signal it sends is ignored.
        if (!limit.empty())
            args = {"sh", "-c", "trap '' XFSZ; ulimit -f " + limit + "; exec \"$0\" \"$@\""};
        args.push_back(OV_PREFLIGHT_TOOL);
        args.insert(args.end(), arguments.begin(), arguments.end());
        ovtest::ToolStreams streams;
        streams.output = File("tool.out");
        streams.errorsToOutput = true;
        const int status = ovtest::RunTool(args, streams);
        output = ovtest::ReadFileBytes(File("tool.out"));
        return status;
    }

    // The shipped default profile with the settings over it.
    std::string WriteProfile(const std::string& name, const std::vector<std::pair<int32_t, const char*>>& settings) {
        const std::string path = In(name);
        std::ofstream(path, std::ios::binary)
            << ovtest::ReadFileBytes(std::string(OV_RESOURCES_DIR) + "/DefaultPDFProfiles/Document checks.qvp");
        GmProfileFile file(gmtest::PathOf(path), false);
        EXPECT_TRUE(file.GetProfile());
        if (!file.GetProfile()) return path;
        for (const auto& setting : settings) file.GetProfile()->SetSettingText(setting.first, GString(setting.second));
        EXPECT_TRUE(file.WriteToFile());
        return path;
    }
    // Fixes on and logged, streams compressed.
    std::string CompressProfile() {
        return WriteProfile("compress.qvp", {{2000, "0"}, {2001, "1"}, {3007, "1"}, {3200, "1"}});
    }
    // An action list made as the action-list editor makes one: every
    // annotation selected and removed, then every stream compressed, each
    // action logging what it does.
    std::string ActionListFile(const std::string& name) {
        GOVSelectAnnotation annotations(0x7fffffff);
        GOVRemoveAnnot remove;
        GOVSelectOperator all(GOVSelectOperator::kSelectAll);
        GOVCompressStreams compress(false, false, false, false);
        for (GOVisitorBase* fix : std::vector<GOVisitorBase*>{&remove, &compress}) fix->EnableLogging(true);
        return gmitest::WriteActionList(In(name), "Clean and compress", {&annotations, &remove, &all, &compress});
    }

    // The rows of a listing; `first` gets its first line.
    static std::vector<PfRow> Listing(const std::string& path, std::string& first) {
        std::vector<PfRow> rows;
        const std::vector<std::string> lines = PfLines(ovtest::ReadFileBytes(path));
        first = lines.empty() ? std::string() : lines[0];
        for (size_t i = 2; i < lines.size(); ++i) {
            std::vector<std::string> fields;
            std::istringstream in(lines[i]);
            for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
            if (fields.size() != 5) {
                ADD_FAILURE() << lines[i];
                continue;
            }
            rows.push_back({fields[0], fields[2], fields[3], std::atoi(fields[4].c_str())});
        }
        return rows;
    }
    static int Count(const std::vector<PfRow>& rows, const std::string& category) {
        return static_cast<int>(
            std::count_if(rows.begin(), rows.end(), [&](const PfRow& r) { return r.category == category; }));
    }

    // qpdf's JSON of the file (decrypted with the password).
    static ovtest::Json QpdfJson(const std::string& file, const std::string& password = "") {
        std::vector<std::string> args = {"qpdf", "--json"};
        if (!password.empty()) args.push_back("--password=" + password);
        args.push_back(file);
        std::string text;
        ovtest::RunToolCapture(args, text);
        return ovtest::ParseJson(text);
    }
    // The filter of each page's content streams, as qpdf lists them.
    static std::vector<std::string> ContentFilters(const std::string& file, const std::string& password = "") {
        std::vector<std::string> filters;
        const ovtest::Json json = QpdfJson(file, password);
        const ovtest::Json& qpdf = json.At("qpdf");
        if (qpdf.items.size() < 2) return filters;
        for (const ovtest::Json& page : json.At("pages").items)
            for (const ovtest::Json& content : page.At("contents").items) {
                const ovtest::Json* object = qpdf.items[1].Find("obj:" + content.text);
                const ovtest::Json* stream = object ? object->Find("stream") : nullptr;
                const ovtest::Json* filter = stream ? stream->At("dict").Find("/Filter") : nullptr;
                filters.push_back(filter ? filter->text : std::string());
            }
        return filters;
    }
    // The number of annotations on the file's pages.
    static size_t Annotations(const std::string& file, const std::string& password = "") {
        const ovtest::Json json = QpdfJson(file, password);
        const ovtest::Json& qpdf = json.At("qpdf");
        size_t annotations = 0;
        if (qpdf.items.size() < 2) return 0;
        for (const auto& member : qpdf.items[1].members) {
            const ovtest::Json* value = member.second.Find("value");
            if (!value || value->kind != ovtest::Json::kObject) continue;
            const ovtest::Json* type = value->Find("/Type");
            const ovtest::Json* annots = value->Find("/Annots");
            if (type && type->text == "/Page" && annots) annotations += annots->items.size();
        }
        return annotations;
    }
    // The first page drawn at 50 dpi as PPM bytes.
    std::string Drawn(const std::string& file, const std::string& password = "") {
        std::vector<std::string> args = {"pdftoppm", "-r", "50", "-f", "1", "-l", "1", "-singlefile"};
        if (!password.empty()) args.insert(args.end(), {"-upw", password});
        args.insert(args.end(), {file, File("drawn")});
        std::string out;
        EXPECT_EQ(ovtest::RunToolCapture(args, out), 0) << out;
        const std::string bytes = ovtest::ReadFileBytes(File("drawn.ppm"));
        unlink(File("drawn.ppm").c_str());
        return bytes;
    }

    using FileState = ovtest::FileState;
    static FileState StateOf(const std::string& path) { return ovtest::StateOf(path); }

    std::vector<std::unique_ptr<ovtest::ScopedEnv>> fEnv;
};

}  // namespace


// The profile's fixes change a copy and the copy is saved: in full, or
// appended to the file's bytes. The listing has the fix with its count
// beside the checks run after it (the compression check finds nothing
// left); qpdf finds the saved file sound and every stream compressed, and
// it draws as the file does. The file itself is as it was.
TEST_F(PreflightFixTest, TheProfilesFixesAreSavedInFullOrIncrementally) {
    if (!HaveTools()) GTEST_SKIP() << "needs qpdf, pdftoppm and pdffonts";
    const std::string file = PlainFile("plain.pdf");
    const std::string profile = CompressProfile();
    const FileState before = StateOf(file);
    const std::string drawn = Drawn(file);
    ASSERT_FALSE(drawn.empty());
    for (const bool incremental : {false, true}) {
        SCOPED_TRACE(incremental ? "incremental" : "full");
        std::vector<std::string> args = {file, "--profile", profile, "--out", Out(), "--fix", Out("fixed.pdf")};
        if (incremental) args.push_back("--incremental");
        std::string output;
        const int status = Run(args, output);
        EXPECT_TRUE(status == 0 || status == 1) << output;
        const std::vector<std::string> lines = PfLines(output);
        const std::string saved = incremental ? "saved as an incremental update" : "saved in full";
        EXPECT_NE(output.find(saved), std::string::npos) << output;
        EXPECT_NE(std::find(lines.begin(), lines.end(), Out("fixed.pdf")), lines.end()) << output;
        EXPECT_EQ(PfFolderNames(Out()), (std::vector<std::string>{"fixed.pdf", "plain items.tsv", "plain report.pdf"}));
        EXPECT_TRUE(StateOf(file) == before);

        std::string first;
        const std::vector<PfRow> rows = Listing(Out("plain items.tsv"), first);
        EXPECT_EQ(first, "profile\tDocument checks");
        int fixes = 0;
        for (const PfRow& row : rows) {
            if (row.category != "fix") continue;
            ++fixes;
            EXPECT_GE(row.count, 1) << row.message;
            EXPECT_NE(output.find(std::to_string(row.count)), std::string::npos);
        }
        EXPECT_EQ(fixes, 1) << ovtest::ReadFileBytes(Out("plain items.tsv"));
        // Checked after the fix: no stream is left uncompressed.
        for (const PfRow& row : rows) EXPECT_EQ(row.message.find("ncompressed"), std::string::npos) << row.message;

        const std::string fixed = Out("fixed.pdf");
        std::string text;
        EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", fixed}, text), 0) << text;
        EXPECT_EQ(ContentFilters(fixed), std::vector<std::string>{"/FlateDecode"});
        EXPECT_EQ(Drawn(fixed), drawn);
        const std::string bytes = ovtest::ReadFileBytes(fixed);
        EXPECT_EQ(bytes.compare(0, before.bytes.size(), before.bytes) == 0, incremental);
        EXPECT_EQ(Annotations(fixed), 1u);
        for (const std::string& name : PfFolderNames(Out())) unlink(Out(name).c_str());
    }
}

// The fixes run at the level the profile gives them: with "Log fixes" off
// they change and the copy is saved, and the listing has no fix.
TEST_F(PreflightFixTest, FixesThatLogNothingStillChangeTheCopy) {
    if (!HaveTools()) GTEST_SKIP() << "needs qpdf, pdftoppm and pdffonts";
    const std::string file = PlainFile("plain.pdf");
    const std::string profile = WriteProfile("quiet.qvp", {{2000, "0"}, {2001, "0"}, {3007, "1"}, {3200, "1"}});
    std::string output;
    const int status = Run({file, "--profile", profile, "--out", Out(), "--fix", Out("fixed.pdf")}, output);
    EXPECT_TRUE(status == 0 || status == 1) << output;
    EXPECT_NE(output.find("Fixed: the fixes changed the document without logging it, saved in full"),
              std::string::npos)
        << output;
    std::string first;
    EXPECT_EQ(Count(Listing(Out("plain items.tsv"), first), "fix"), 0);
    EXPECT_EQ(ContentFilters(Out("fixed.pdf")), std::vector<std::string>{"/FlateDecode"});
    EXPECT_EQ(ContentFilters(file), std::vector<std::string>{""});
}

// A run whose fixes change nothing writes the file as it was and no fix:
// a profile of checks only, which says that no fix ran, and a profile whose
// fix finds every stream compressed already.
TEST_F(PreflightFixTest, ARunThatChangesNothingWritesTheFileAsItWas) {
    if (!HaveTools()) GTEST_SKIP() << "needs qpdf, pdftoppm and pdffonts";
    const struct {
        const char* name;
        bool compressed;
        bool compressProfile;
        const char* line;
    } cases[] = {
        {"checks only", false, false, "No fix ran (the profile's fixes are off): the output is the file as it was"},
        {"nothing to compress", true, true, "No fix changed the document: the output is the file as it was"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = PlainFile("page.pdf", c.compressed);
        const FileState before = StateOf(file);
        std::vector<std::string> args = {file, "--out", Out(), "--fix", Out("fixed.pdf")};
        if (c.compressProfile) args.insert(args.end(), {"--profile", CompressProfile()});
        std::string output;
        const int status = Run(args, output);
        EXPECT_TRUE(status == 0 || status == 1) << output;
        EXPECT_NE(output.find(c.line), std::string::npos) << output;
        EXPECT_EQ(ovtest::ReadFileBytes(Out("fixed.pdf")), before.bytes);
        EXPECT_TRUE(StateOf(file) == before);
        std::string first;
        EXPECT_EQ(Count(Listing(Out("page items.tsv"), first), "fix"), 0);
        for (const std::string& name : PfFolderNames(Out())) unlink(Out(name).c_str());
    }
}

// Without --fix the file is opened read-only: a fix that must make new
// streams cannot, and reports nothing as done.
TEST_F(PreflightFixTest, AReadOnlyRunReportsNoFixThatNeedsAWritableDocument) {
    if (!HaveTools()) GTEST_SKIP() << "needs qpdf, pdftoppm and pdffonts";
    const std::string file = PlainFile("plain.pdf");
    std::string output;
    const int status = Run({file, "--profile", CompressProfile(), "--out", Out()}, output);
    EXPECT_TRUE(status == 0 || status == 1) << output;
    std::string first;
    const std::vector<PfRow> rows = Listing(Out("plain items.tsv"), first);
    EXPECT_EQ(Count(rows, "fix"), 0) << ovtest::ReadFileBytes(Out("plain items.tsv"));
    // The run's own words, without the paths of what it wrote: the folders
    // are the machine's, and may hold any word.
    std::string words = output;
    for (size_t at; (at = words.find(Out())) != std::string::npos;) words.erase(at, Out().size());
    EXPECT_EQ(words.find("fix"), std::string::npos) << output;
}

// A stored action list, given by its path, runs over the copy: the
// listing names the list and has what each action did; the saved file
// has no annotation left, its content compressed, the same fonts, and it
// draws.
TEST_F(PreflightFixTest, AnActionListRunsAndTellsWhatEachActionDid) {
    if (!HaveTools()) GTEST_SKIP() << "needs qpdf, pdftoppm and pdffonts";
    const std::string file = PlainFile("plain.pdf");
    const std::string list = ActionListFile("clean.kxl");
    const FileState before = StateOf(file);
    std::string output;
    EXPECT_EQ(Run({file, "--action-list", list, "--out", Out(), "--fix", Out("fixed.pdf"), "--json"}, output), 0)
        << output;
    EXPECT_NE(output.find("\nAction list \"Clean and compress\": "), std::string::npos) << output;
    EXPECT_NE(output.find("Fixed: 2 fixes applied (2 changes), saved in full"), std::string::npos) << output;
    std::string first;
    const std::vector<PfRow> rows = Listing(Out("plain items.tsv"), first);
    EXPECT_EQ(first, "action list\tClean and compress");
    ASSERT_EQ(rows.size(), 2u) << ovtest::ReadFileBytes(Out("plain items.tsv"));
    EXPECT_EQ(rows[0].category, "fix");
    EXPECT_EQ(rows[0].message, "Removed annotation (1x on page 1)");
    EXPECT_EQ(rows[1].category, "fix");
    EXPECT_EQ(rows[1].count, 1);
    const ovtest::Json json = ovtest::ParseJson(ovtest::ReadFileBytes(Out("plain items.json")));
    EXPECT_EQ(json.At("actionList").text, "Clean and compress");
    EXPECT_TRUE(StateOf(file) == before);

    const std::string fixed = Out("fixed.pdf");
    std::string text, fontsBefore, fontsAfter;
    EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", fixed}, text), 0) << text;
    EXPECT_EQ(Annotations(file), 1u);
    EXPECT_EQ(Annotations(fixed), 0u);
    EXPECT_EQ(ContentFilters(fixed), std::vector<std::string>{"/FlateDecode"});
    // The fonts as pdffonts lists them, without their object numbers.
    for (auto* fonts : {&fontsBefore, &fontsAfter}) {
        ovtest::RunToolCapture({"pdffonts", fonts == &fontsBefore ? file : fixed}, text);
        for (const std::string& line : PfLines(text)) *fonts += line.substr(0, line.size() - 10) + "\n";
    }
    EXPECT_EQ(fontsAfter, fontsBefore);
    EXPECT_FALSE(Drawn(fixed).empty());
    // The report's link to the page of the removed annotation opens the
    // fixed file.
    ovtest::RunToolCapture({"qpdf", "--json", Out("plain report.pdf")}, text);
    EXPECT_NE(text.find("\"u:fixed.pdf\""), std::string::npos);
    EXPECT_EQ(text.find("\"u:../in/plain.pdf\""), std::string::npos);
}

// Fonts named in other spellings than the installed fonts' own, in a font
// configuration of the run's own (URW base 35 and DejaVu): the shipped list
// that embeds missing fonts embeds the installed fonts that stand for them
// and tells of the one that no installed program of its kind stands for;
// pdffonts reads the fixed file.
TEST_F(PreflightFixTest, EmbeddingFindsTheInstalledFontsOfOtherSpellings) {
    if (!HaveTools()) GTEST_SKIP() << "needs qpdf, pdftoppm and pdffonts";
    for (const std::string& folder : ovtest::ProjectFontFolders())
        if (access(folder.c_str(), R_OK) != 0) GTEST_SKIP() << folder << " is not installed";
    ovtest::OwnFontConfig fonts(ovtest::ProjectFontFolders());
    std::ofstream(File("names-raw.pdf"), std::ios::binary) << PfOtherSpellingsPage();
    std::string output;
    EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--object-streams=disable", File("names-raw.pdf"), In("names.pdf")},
                                     output),
              3)
        << output;
    ASSERT_EQ(Run({In("names.pdf"), "--action-list", "Embed missing fonts", "--out", Out(), "--fix",
                   Out("fixed.pdf")},
                  output),
              0)
        << output;
    std::string first;
    const std::vector<PfRow> rows = Listing(Out("names items.tsv"), first);
    ASSERT_EQ(rows.size(), 2u) << ovtest::ReadFileBytes(Out("names items.tsv"));
    EXPECT_EQ(rows[0].message,
              "Embedded font Arial,Bold, Helvetica-BoldOblique, Times-Roman, DejaVuSans,Bold (4x on page 1)");
    EXPECT_EQ(rows[1].message,
              "Font Arial,Italic stays unembedded: no program of its name is installed (1x on page 1)");
    std::string listed;
    EXPECT_EQ(ovtest::RunToolCapture({"pdffonts", Out("fixed.pdf")}, listed), 0) << listed;
    // Name, type and the emb column of each row.
    std::vector<std::string> found;
    for (const std::string& line : PfLines(listed)) {
        if (line.size() < 76 || line[0] == '-' || line.compare(0, 4, "name") == 0) continue;
        std::string name = line.substr(0, 36), type = line.substr(37, 17);
        for (std::string* text : {&name, &type})
            while (!text->empty() && text->back() == ' ') text->pop_back();
        found.push_back(name + " | " + type + " | " + line.substr(72, 3));
    }
    EXPECT_EQ(found, (std::vector<std::string>{"Arial,Bold | Type 1 | yes", "Helvetica-BoldOblique | Type 1 | yes",
                                               "ABCDEF+Times-Roman | Type 1 | yes",
                                               "DejaVuSans,Bold | TrueType | yes", "Arial,Italic | TrueType | no "}))
        << listed;
    EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", Out("fixed.pdf")}, output), 0) << output;
}

// An action list is a shipped one's name or a file; an unknown name ends
// the job with the shipped names, and --list-action-lists gives them one a
// line with their descriptions; each runs by its name.
TEST_F(PreflightFixTest, AnUnknownActionListGivesTheShippedNames) {
    if (!HaveTools()) GTEST_SKIP() << "needs qpdf, pdftoppm and pdffonts";
    std::string listed;
    EXPECT_EQ(Run({"--list-action-lists"}, listed), 0) << listed;
    for (const std::string& line : PfLines(listed)) EXPECT_EQ(line, TrimTrailingBlanks(line));
    const std::string file = PlainFile("plain.pdf");
    std::string output;
    EXPECT_EQ(Run({file, "--action-list", "No such list", "--out", Out(), "--fix", Out("fixed.pdf")}, output), 2);
    EXPECT_NE(output.find("no action-list file and no shipped action list is named \"No such list\""),
              std::string::npos)
        << output;
    for (const std::string& line : PfLines(listed))
        EXPECT_NE(output.find("\n  " + line.substr(0, line.find("  "))), std::string::npos) << line;
    EXPECT_EQ(PfFolderNames(Out()), std::vector<std::string>());
    // Each shipped list runs by its name and is named in the outputs.
    for (const std::string& line : PfLines(listed)) {
        const std::string name = line.substr(0, line.find("  "));
        SCOPED_TRACE(name);
        const int status = Run({file, "--action-list", name, "--out", Out(), "--fix", Out("fixed.pdf")}, output);
        EXPECT_TRUE(status == 0 || status == 1) << output;
        EXPECT_NE(output.find("Action list \"" + name + "\": "), std::string::npos) << output;
        std::string first;
        Listing(Out("plain items.tsv"), first);
        EXPECT_EQ(first, "action list\t" + name);
        // Every item the list's fixes wrote has its values.
        const std::string items = ovtest::ReadFileBytes(Out("plain items.tsv"));
        EXPECT_EQ(items.find("MISSING VALUE"), std::string::npos) << items;
        std::string text;
        EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", Out("fixed.pdf")}, text), 0) << text;
        for (const std::string& made : PfFolderNames(Out())) unlink(Out(made).c_str());
    }
}

// A list holding an action this program does not know, or one stored by
// a newer version, is refused whatever its reading status says: no output.
TEST_F(PreflightFixTest, AListWithActionsItCannotReadIsRefused) {
    if (!HaveTools()) GTEST_SKIP() << "needs qpdf, pdftoppm and pdffonts";
    const std::string file = PlainFile("plain.pdf");
    const struct {
        const char* name;
        int32_t identity;
        int32_t family;  // -1: none stored
        std::vector<int32_t> versions;
    } cases[] = {
        {"unknown change", 987654, 1, {}},     {"unknown check", 987654, 2, {}},
        {"unknown, no family", 987654, -1, {}}, {"newer besides readable", 1215, 4, {1, 99}},
        {"newer only", 1215, 4, {99}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string list = In("refused.kxl");
        {
            GmActionListFile stored(gmtest::PathOf(list), true);
            stored.GetActionList()->SetName(GString("Refused"));
            for (int32_t identity : {1215, c.identity}) {
                const GADict dict(stored.GetDocument()->GetGADoc(), kGADirect);
                GOValueDict values(dict);
                values.PutLong(GOVisitorBase::kKeyIdentity, identity);
                if (identity == c.identity && c.family >= 0) values.PutLong(GOVisitorBase::kKeyFamily, c.family);
                if (identity == c.identity && !c.versions.empty()) {
                    GTable<int32_t> versions;
                    for (int32_t v : c.versions) versions.Append(v);
                    values.PutLongTable(GOVisitorBase::kKeyVersions, versions);
                }
                stored.GetActionList()->GetData().Append(dict);
            }
            ASSERT_TRUE(stored.WriteToFile());
        }
        std::string output;
        EXPECT_EQ(Run({file, "--action-list", list, "--out", Out(), "--fix", Out("fixed.pdf")}, output), 2) << output;
        EXPECT_EQ(PfFolderNames(Out()), std::vector<std::string>()) << output;
    }
}

// The shipped profile saved by the profile editor with colour management
// on and an RGB target profile embedded: its tagging fix tags the page's
// RGB colours with exactly that profile.
TEST_F(PreflightFixTest, AProfileSavedWithColourManagementTagsWithItsEmbeddedProfile) {
    if (!HaveTools()) GTEST_SKIP() << "needs qpdf, pdftoppm and pdffonts";
    const char* const rgb = "/usr/share/color/icc/ghostscript/default_rgb.icc";
    const char* const lab = "/usr/share/color/icc/ghostscript/lab.icc";
    if (!std::ifstream(rgb).good() || !std::ifstream(lab).good()) GTEST_SKIP() << "needs the installed ICC profiles";
    const std::string file = PlainFile("plain.pdf");
    const std::string profile = WriteProfile("managed.qvp", {{2000, "0"}, {1010, "1"}, {13000, "1"}, {13200, "1"},
                                                             {13001, "1"}});
    {
        GmtProfileEditorTool tool(new GmAcquiredProfile(gmtest::PathOf(profile)));
        RegisterCMMSettings(&tool);
        GmtCMMCategoryDataProfile& first = *GetCMMData(&tool)->GetObjectsCategory();
        first.SetCMMMode(1);
        first.SetSameAsSource(false);
        first.SelectProfile(std::unique_ptr<GICCProfileReader>(new GICCProfileReader(gmtest::PathOf(rgb))), 3);
        // No Lab profile is installed: the Lab slots are given one, so that
        // every tagging fix has its profile.
        for (int32_t slot : {6, 7})
            first.SelectProfile(std::unique_ptr<GICCProfileReader>(new GICCProfileReader(gmtest::PathOf(lab))), slot);
        SaveCMMSettings(&tool);
        ASSERT_TRUE(tool.Save());
    }
    std::string output;
    const int status = Run({file, "--profile", profile, "--out", Out(), "--fix", Out("fixed.pdf")}, output);
    EXPECT_TRUE(status == 0 || status == 1) << output;
    std::string text;
    ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--json", "--decode-level=generalized", "--json-stream-data=file",
                                      "--json-stream-prefix=" + In("stream"), Out("fixed.pdf"), In("fixed.json")},
                                     text),
              0)
        << text;
    const std::string wanted = ovtest::ReadFileBytes(rgb);
    bool found = false;
    for (const std::string& name : PfFolderNames(In("")))
        if (name.compare(0, 7, "stream-") == 0 && ovtest::ReadFileBytes(In(name)) == wanted) found = true;
    EXPECT_TRUE(found) << output;
}

// An encrypted file is saved encrypted as it was (qpdf shows the same
// handler and permissions), opened with the user or the owner password,
// which shows in no output; a password that does not allow changes lets
// no fix run, and the file is written as it was.
TEST_F(PreflightFixTest, AnEncryptedFileKeepsItsEncryption) {
    if (!HaveTools()) GTEST_SKIP() << "needs qpdf, pdftoppm and pdffonts";
    const std::string plain = PlainFile("plain.pdf");
    const std::string list = ActionListFile("clean.kxl");
    const std::string user = "Us3r-Secret-pw", owner = "0wner-Secret-pw";
    const struct {
        const char* name;
        std::vector<std::string> encryption;
        std::string password;
        bool fixes;
    } cases[] = {
        {"AES-128", {"128", "--use-aes=y", "--print=low"}, user, true},
        {"RC4-40", {"40", "--print=n"}, user, true},
        {"no changes, owner", {"128", "--use-aes=n", "--modify=none"}, owner, true},
        {"no changes, user", {"128", "--use-aes=n", "--modify=none"}, user, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = In("locked.pdf");
        std::vector<std::string> args = {"qpdf", "--allow-weak-crypto", "--encrypt", user, owner};
        args.insert(args.end(), c.encryption.begin(), c.encryption.end());
        args.insert(args.end(), {"--", plain, file});
        std::string text;
        ASSERT_EQ(ovtest::RunToolCapture(args, text), 0) << text;
        const FileState before = StateOf(file);
        std::string output;
        const int status =
            Run({file, "--action-list", list, "--password", c.password, "--out", Out(), "--fix", Out("fixed.pdf")},
                output);
        EXPECT_EQ(status, c.fixes ? 0 : 1) << output;
        const std::string fixed = Out("fixed.pdf");
        std::string shownBefore, shownAfter;
        ovtest::RunToolCapture({"qpdf", "--show-encryption", "--password=" + c.password, file}, shownBefore);
        EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--show-encryption", "--password=" + c.password, fixed}, shownAfter),
                  0);
        EXPECT_EQ(shownAfter, shownBefore);
        EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", "--password=" + c.password, fixed}, text), 0) << text;
        EXPECT_EQ(Annotations(fixed, c.password), c.fixes ? 0u : 1u);
        if (!c.fixes) {
            EXPECT_EQ(ovtest::ReadFileBytes(fixed), before.bytes);
        }
        EXPECT_FALSE(Drawn(fixed, user).empty());
        EXPECT_TRUE(StateOf(file) == before);
        std::vector<std::string> shown = {output};
        for (const std::string& name : PfFolderNames(Out())) shown.push_back(ovtest::ReadFileBytes(Out(name)));
        ovtest::RunToolCapture({"qpdf", "--qdf", "--object-streams=disable", "--password=" + c.password, fixed, "-"},
                               text);
        shown.push_back(text);
        for (const std::string& bytes : shown)
            for (const std::string& secret : {user, owner}) EXPECT_EQ(bytes.find(secret), std::string::npos);
        for (const std::string& name : PfFolderNames(Out())) unlink(Out(name).c_str());
    }
}

// An encrypted file through the shipped compression list, saved as an
// incremental update: the update is appended to the file's bytes under the
// file's encryption, qpdf finds it sound with the user password, the page's
// content is Flate-compressed and the page draws as before.
TEST_F(PreflightFixTest, AnEncryptedFileIsCompressedIntoAnIncrementalUpdate) {
    if (!HaveTools()) GTEST_SKIP() << "needs qpdf, pdftoppm and pdffonts";
    const std::string plain = PlainFile("plain.pdf", false, 4000);
    const std::string user = "Us3r-Secret-pw", owner = "0wner-Secret-pw";
    const struct {
        const char* name;
        const char* aes;
    } cases[] = {{"RC4 128-bit", "--use-aes=n"}, {"AES-128", "--use-aes=y"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = In("locked.pdf");
        std::string text;
        ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--allow-weak-crypto", "--stream-data=preserve", "--encrypt", user,
                                          owner, "128", c.aes, "--", plain, file},
                                         text),
                  0)
            << text;
        ASSERT_EQ(ContentFilters(file, user), std::vector<std::string>{""});
        const FileState before = StateOf(file);
        const std::string fixed = Out("fixed.pdf");
        std::string output;
        EXPECT_EQ(Run({file, "--action-list", "Compress streams and objects", "--password", owner, "--out", Out(),
                       "--fix", fixed, "--incremental"},
                      output),
                  0)
            << output;
        EXPECT_NE(output.find("saved as an incremental update"), std::string::npos) << output;
        const std::string bytes = ovtest::ReadFileBytes(fixed);
        EXPECT_GT(bytes.size(), before.bytes.size());
        EXPECT_EQ(bytes.compare(0, before.bytes.size(), before.bytes), 0);
        EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", "--password=" + user, fixed}, text), 0) << text;
        std::string shownBefore, shownAfter;
        ovtest::RunToolCapture({"qpdf", "--show-encryption", "--password=" + user, file}, shownBefore);
        ovtest::RunToolCapture({"qpdf", "--show-encryption", "--password=" + user, fixed}, shownAfter);
        EXPECT_EQ(shownAfter, shownBefore);
        EXPECT_EQ(ContentFilters(fixed, user), std::vector<std::string>{"/FlateDecode"});
        EXPECT_EQ(Drawn(fixed, user), Drawn(file, user));
        EXPECT_TRUE(StateOf(file) == before);
        for (const std::string& name : PfFolderNames(Out())) unlink(Out(name).c_str());
    }
}

// A save that fails part way (the file-size limit stops the appended
// update) and a run that fails (the engine's test marker in the file's
// name) leave no output, no hidden file and no temporary file, and exit 2
// with the message; the file is as it was, and so is an earlier output.
TEST_F(PreflightFixTest, AFailedSaveOrRunLeavesNoOutput) {
    if (!HaveTools()) GTEST_SKIP() << "needs qpdf, pdftoppm and pdffonts";
    // Large enough for the engine's own temporary files to fit the limit.
    const std::string plain = PlainFile("plain.pdf", false, 65536);
    const std::string marked = In("PalvenneTestError2015.pdf");
    std::ofstream(marked, std::ios::binary) << ovtest::ReadFileBytes(plain);
    const std::string profile = CompressProfile();
    // The limit in blocks of 512 bytes: the copies of the file fit, its
    // update (the padding compressed to about half) does not.
    const std::string fits = std::to_string((ovtest::ReadFileBytes(plain).size() + 511) / 512);
    const struct {
        const char* name;
        std::string file;
        std::string limit;
        std::string message;
    } cases[] = {
        {"the save fails", plain, fits, "Cannot save " + Out("fixed.pdf")},
        {"the run fails", marked, "", "2015"},
    };
    // An output of an earlier run stays as it was.
    const std::string users = "the user's own fixed file";
    std::ofstream(Out("fixed.pdf"), std::ios::binary) << users;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FileState before = StateOf(c.file);
        std::string output;
        EXPECT_EQ(Run({c.file, "--profile", profile, "--out", Out(), "--fix", Out("fixed.pdf"), "--incremental"},
                      output, c.limit),
                  2)
            << output;
        EXPECT_NE(output.find("ovpreflight: "), std::string::npos) << output;
        EXPECT_NE(output.find(c.message), std::string::npos) << output;
        EXPECT_EQ(PfFolderNames(Out()), std::vector<std::string>{"fixed.pdf"});
        EXPECT_EQ(ovtest::ReadFileBytes(Out("fixed.pdf")), users);
        EXPECT_TRUE(StateOf(c.file) == before);
        for (const std::string& name : PfFolderNames(fScratch.Path()))
            EXPECT_EQ(name.rfind("ovpreflight-", 0), std::string::npos) << name;
    }
}

// Every output check of the report run holds for the fixed file, and a
// fix run takes one file: no run, exit 2, nothing written, the file as it
// was.
TEST_F(PreflightFixTest, EveryRefusalOfTheOutputsHoldsForTheFixedFile) {
    if (!HaveTools()) GTEST_SKIP() << "needs qpdf, pdftoppm and pdffonts";
    const std::string file = PlainFile("plain.pdf");
    const std::string other = PlainFile("other.pdf");
    ASSERT_EQ(symlink(file.c_str(), Out("link.pdf").c_str()), 0);
    ASSERT_EQ(link(file.c_str(), Out("hard.pdf").c_str()), 0);
    mkdir(Out("folder.pdf").c_str(), 0700);
    // A folder this user cannot write in: a read-only one, or for the
    // super-user one of the kernel's.
    std::string readOnly = File("read-only");
    mkdir(readOnly.c_str(), 0700);
    chmod(readOnly.c_str(), 0555);
    if (geteuid() == 0) readOnly = "/sys";
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {"the file itself", {file, "--fix", file}, "would replace a checked file"},
        {"a link to the file", {file, "--fix", Out("link.pdf")}, "would replace a checked file"},
        {"a hard link to the file", {file, "--fix", Out("hard.pdf")}, "would replace a checked file"},
        {"the report", {file, "--fix", Out("plain report.pdf")}, "is also the run's report"},
        {"the listing", {file, "--fix", Out("plain items.tsv")}, "is also the run's listing"},
        {"a folder", {file, "--fix", Out("folder.pdf")}, "is a folder"},
        {"a name too long", {file, "--fix", Out(std::string(240, 'n') + ".pdf")}, "is too long for the output folder"},
        {"a missing folder", {file, "--fix", File("none/fixed.pdf")}, File("none") + " does not exist"},
        {"a read-only folder", {file, "--fix", readOnly + "/fixed.pdf"}, "Cannot write in the output folder " + readOnly},
        {"two files", {file, other, "--fix", Out("fixed.pdf")}, "--fix OUT takes one FILE"},
        {"a folder of files", {File("in"), "--fix", Out("fixed.pdf")}, "--fix OUT takes one FILE"},
        {"incremental alone", {file, "--incremental"}, "--incremental needs --fix OUT"},
        {"an action list alone", {file, "--action-list", "x.kxl"}, "--action-list needs --fix OUT"},
        {"a missing action list", {file, "--action-list", In("none.kxl"), "--fix", Out("fixed.pdf")},
         In("none.kxl") + " does not exist"},
        {"a profile for an action list", {file, "--action-list", CompressProfile(), "--fix", Out("fixed.pdf")},
         "holds no action list"},
    };
    const std::vector<std::string> before = PfFolderNames(Out());
    const FileState fileBefore = StateOf(file);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--out", Out()});
        std::string output;
        EXPECT_EQ(Run(args, output), 2) << output;
        EXPECT_NE(output.find("ovpreflight: "), std::string::npos) << output;
        EXPECT_NE(output.find(c.message), std::string::npos) << output;
        EXPECT_EQ(output.find("page 1 of"), std::string::npos) << output;
        EXPECT_EQ(PfFolderNames(Out()), before);
        EXPECT_TRUE(StateOf(file) == fileBefore);
    }
    chmod(File("read-only").c_str(), 0700);
}

// What stops a fix run from saving: a failure the run recorded for a fix
// that ran. A failure of a check, of a fix this build only declares (it
// did not run), or of no action, and a fix's own report, do not.
TEST_F(PreflightFixTest, OnlyAFailedFixStopsTheSave) {
    const GOVisitorBase* compress = GOVRegistry::Find(2100);
    ASSERT_TRUE(compress);
    ASSERT_EQ(compress->GetFamily(), GOVisitorBase::kFamilyChange);
    int32_t declaredFix = 0, check = 0;
    for (int32_t code = 1; code < 10000 && (!declaredFix || !check); ++code) {
        const GOVisitorBase* prototype = GOVRegistry::Find(code);
        if (!prototype) continue;
        const bool declared = dynamic_cast<const GOVDeclaredVisitor*>(prototype) != nullptr;
        if (declared && prototype->GetFamily() == GOVisitorBase::kFamilyChange && !declaredFix) declaredFix = code;
        if (!declared && prototype->GetFamily() == GOVisitorBase::kFamilyCheck && !check) check = code;
    }
    ListedItem item;
    item.checkName = "Optimize document structure";
    item.message = "Out of memory";
    const struct {
        const char* name;
        int32_t category;
        int32_t code;
        bool stops;
    } cases[] = {
        {"a fix failed", 4, 2100, true},
        {"the fix's report", 2, 2100, false},
        {"a check failed", 4, check, false},
        {"a declared fix", 4, declaredFix, false},
        {"no action", 4, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.code == 0 && c.name != std::string("no action")) continue;
        item.category = c.category;
        item.checkId = c.code;
        const std::string failed = FailedFix({item});
        EXPECT_EQ(failed.empty(), !c.stops) << failed;
        if (c.stops) {
            EXPECT_EQ(failed, "\"Optimize document structure\": Out of memory");
        }
    }
}

// ---------------------------------------------------------------------------
// The annotated report (--annotated): "<name> annotated.pdf" beside the
// other outputs, checked by Annotated/annotated_check.py: qpdf and
// pdftoppm read it, its stamp and length are right, its bookmarks count
// the listing's items, and its highlights' holes lie where the items are.

namespace {

// Runs the checks of annotated_check.py; its verdicts.
std::string PfAnnotatedCheck(const std::string& original, const std::string& report, const std::string& listing,
                             const std::vector<std::string>& options, int& status) {
    std::vector<std::string> args = {"/usr/bin/python3",
                                     ovtest::SourceFile("tools/OvPreflight/Tests/Annotated/annotated_check.py"),
                                     original, report, listing};
    args.insert(args.end(), options.begin(), options.end());
    std::string out;
    status = ovtest::RunToolCapture(args, out);
    return out;
}

bool PfHaveAnnotatedTools() {
    return ovtest::HaveTool("qpdf") && ovtest::HaveTool("pdftoppm") && !ovtest::FindTool("/usr/bin/python3").empty();
}

}  // namespace

// Corpus files each made into an annotated report: it passes every check
// (also after a run that changed the document in memory);
// those that the engine opens without repair are, cut at the recorded
// length, the file itself; on the annotation files each annotation item's
// hole is its annotation's Rect grown by 5, and with an item's group
// switched on its page draws as the file inside the holes and tinted
// outside them.
TEST_F(PreflightFixTest, AnnotatedReportsOfCorpusFiles) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "needs the corpus";
    if (!PfHaveAnnotatedTools()) GTEST_SKIP() << "needs qpdf, pdftoppm and Debian's python with pikepdf";
    const struct {
        const char* file;
        std::vector<std::string> options;
    } cases[] = {
        {"annotation-line.pdf", {"--cut", "--annots", "--render"}},
        {"annotation-highlight.pdf", {"--cut", "--annots", "--render"}},
        {"annotation-squiggly-without-appearance.pdf", {"--cut", "--annots"}},
        {"annotation-strikeout.pdf", {"--cut", "--annots"}},
        {"annotation-choice-widget.pdf", {"--cut", "--annots"}},
        {"file_pdfjs_test.pdf", {"--cut", "--annots"}},
        {"doc_actions.pdf", {"--cut"}},
        {"160F-2019.pdf", {"--cut"}},
        {"attachment.pdf", {"--cut"}},
        {"asciihexdecode.pdf", {"--cut"}},
        // Its run changes the document in memory: the report is of the
        // file as it was read.
        {"issue11473.pdf", {"--cut"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string file = ovtest::CorpusDir() + "/" + c.file;
        std::string output;
        ASSERT_LE(Run({file, "--annotated", "--out", Out()}, output), 1) << output;
        const std::string stem = std::string(c.file).substr(0, std::strlen(c.file) - 4);
        const std::string report = Out(stem + " annotated.pdf");
        EXPECT_NE(output.find(report), std::string::npos) << output;
        int status = -1;
        const std::string verdicts = PfAnnotatedCheck(file, report, Out(stem + " items.tsv"), c.options, status);
        EXPECT_EQ(status, 0) << verdicts;
        EXPECT_EQ(verdicts.find("FAIL"), std::string::npos) << verdicts;
    }
}

// With a profile whose image checks are on, an image item's hole is the
// box of the image on its page (as pdfminer finds it) grown by 5.
TEST_F(PreflightFixTest, AnImageItemsHoleIsTheImagesBox) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "needs the corpus";
    if (!PfHaveAnnotatedTools()) GTEST_SKIP() << "needs qpdf, pdftoppm and Debian's python with pikepdf";
    const std::string profile = WriteProfile("images.qvp", {{1021, "1"}, {24000, "1"}, {24003, "1"}, {24004, "1"},
                                                            {24005, "1"}, {24006, "1"}, {24007, "15"}});
    const std::string file = ovtest::CorpusDir() + "/pdkids.pdf";
    std::string output;
    ASSERT_LE(Run({file, "--profile", profile, "--annotated", "--out", Out()}, output), 1) << output;
    int status = -1;
    const std::string verdicts =
        PfAnnotatedCheck(file, Out("pdkids annotated.pdf"), Out("pdkids items.tsv"), {"--cut", "--images"}, status);
    EXPECT_EQ(status, 0) << verdicts;
    EXPECT_NE(verdicts.find("ok page 41: hole"), std::string::npos) << verdicts;
}

// The annotated report of a fix run is that of the fixed file: cut at the
// recorded length it is OUT, and its note names OUT (not the hidden file
// that OUT was written as).
TEST_F(PreflightFixTest, TheAnnotatedReportOfAFixRunIsOut) {
    if (!PfHaveAnnotatedTools()) GTEST_SKIP() << "needs qpdf, pdftoppm and Debian's python with pikepdf";
    const std::string file = PlainFile("plain.pdf");
    std::string output;
    ASSERT_LE(Run({"--fix", Out("fixed.pdf"), "--profile", CompressProfile(), "--annotated", "--out", Out(), file},
                  output),
              1)
        << output;
    int status = -1;
    const std::string verdicts =
        PfAnnotatedCheck(Out("fixed.pdf"), Out("plain annotated.pdf"), Out("plain items.tsv"), {"--cut"}, status);
    EXPECT_EQ(status, 0) << verdicts;
    std::string note;
    ASSERT_EQ(ovtest::RunToolCapture({"/usr/bin/python3", "-c",
                                      "import sys, pikepdf\n"
                                      "pdf = pikepdf.open(sys.argv[1])\n"
                                      "print([str(a.Contents) for a in pdf.pages[0].Annots if a.Subtype == '/Text'][0])\n",
                                      Out("plain annotated.pdf")},
                                     note),
              0)
        << note;
    EXPECT_NE(note.find("\nReport for fixed.pdf\n"), std::string::npos) << note;
}

// A protected layout: the report has the security of its "Security" under
// the layout's password. A layout that wants a protected report without a
// password (the job asks nobody), a file cut to 100 bytes and a copy that
// qpdf encrypted without the right to change it end with exit 2 and no
// output; with its owner password the locked file is annotated. The
// shipped layout is never rewritten.
TEST_F(PreflightFixTest, ProtectedAndRefusedAnnotatedReports) {
    if (!PfHaveAnnotatedTools()) GTEST_SKIP() << "needs qpdf, pdftoppm and Debian's python with pikepdf";
    const std::string shipped =
        std::string(OV_RESOURCES_DIR) + "/ReportTemplates/WayholdLibrary/Default/AnnotatedReportDefault.prefs";
    const FileState before = StateOf(shipped);
    auto layout = [this](const std::string& name, const std::vector<std::pair<const char*, const char*>>& settings) {
        std::string text = "#BEGINPREFS\n\n\"WayholdReport\"\n#BEGINDICT\n\"ReportLayoutVersion\" \"2\"\n"
                           "\"ReportLayoutType\" \"AnnotatedReport\"\n#ENDDICT\n\n\"AnnotatedReportSettings\"\n"
                           "#BEGINDICT\n";
        for (const auto& s : settings) text += std::string("\"") + s.first + "\" \"" + s.second + "\"\n";
        text += "#ENDDICT\n\n#ENDPREFS\n";
        std::ofstream(In(name), std::ios::binary) << text;
        return In(name);
    };
    const std::string file = PlainFile("plain.pdf");
    std::string output;
    const struct {
        const char* security;
        const char* shows;
    } protections[] = {{"LowResolutionPrintingAllowed", "print high resolution: not allowed"},
                       {"EditingNotAllowed", "modify anything: not allowed"}};
    for (const auto& p : protections) {
        SCOPED_TRACE(p.security);
        const std::string protectedLayout =
            layout("protected.prefs", {{"ChangeSecurity", "true"}, {"ReportPassword", "secret"}, {"Security", p.security}});
        ASSERT_EQ(Run({file, "--annotated", "--annotated-layout", protectedLayout, "--out", Out()}, output), 0)
            << output;
        EXPECT_EQ(output.find("secret"), std::string::npos) << output;
        std::string shown;
        ovtest::RunToolCapture({"qpdf", "--show-encryption", "--password=secret", Out("plain annotated.pdf")}, shown);
        EXPECT_NE(shown.find("Supplied password is owner password"), std::string::npos) << shown;
        EXPECT_NE(shown.find(p.shows), std::string::npos) << shown;
        ovtest::RunToolCapture({"qpdf", "--check", "--password=secret", Out("plain annotated.pdf")}, shown);
        EXPECT_NE(shown.find("No syntax or stream encoding errors"), std::string::npos) << shown;
    }
    for (const std::string& name : PfFolderNames(Out())) unlink(Out(name).c_str());

    // Each refusal leaves the output folder empty.
    const std::string wanting = layout("wanting.prefs", {{"ChangeSecurity", "true"}});
    std::ofstream(In("cut.pdf"), std::ios::binary) << ovtest::ReadFileBytes(file).substr(0, 100);
    ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--encrypt", "", "owner", "128", "--use-aes=y", "--modify=none",
                                      "--annotate=n", "--", file, In("locked.pdf")},
                                     output),
              0)
        << output;
    const std::vector<std::vector<std::string>> refused = {
        {file, "--annotated", "--annotated-layout", wanting},
        {In("cut.pdf"), "--annotated"},
        {In("locked.pdf"), "--annotated"},
        {In("locked.pdf"), "--annotated", "--password", "wrong"},
        {file, "--annotated-layout", wanting},
        {file, "--annotated", "--annotated-layout", In("plain.pdf")},
        {file, "--annotated", "--annotated-layout", In("missing.prefs")},
    };
    for (std::vector<std::string> args : refused) {
        SCOPED_TRACE(args[0] + " " + args.back());
        args.insert(args.end(), {"--out", Out()});
        EXPECT_EQ(Run(args, output), 2) << output;
        EXPECT_EQ(PfFolderNames(Out()), std::vector<std::string>()) << output;
    }
    ASSERT_LE(Run({In("locked.pdf"), "--annotated", "--password", "owner", "--out", Out()}, output), 1) << output;
    EXPECT_EQ(output.find("owner"), std::string::npos) << output;
    int status = -1;
    const std::string verdicts =
        PfAnnotatedCheck(In("locked.pdf"), Out("locked annotated.pdf"), Out("locked items.tsv"), {"--cut"}, status);
    EXPECT_EQ(status, 0) << verdicts;

    EXPECT_EQ(StateOf(shipped), before);
}

// An annotated report whose save fails (a file-size limit that the copy of
// the file stays within and its update does not): exit 2, its message, and
// no output of the run.
TEST_F(PreflightFixTest, AnAnnotatedReportThatCannotBeSavedLeavesNoOutput) {
    if (!HaveTools()) GTEST_SKIP() << "needs qpdf, pdftoppm and pdffonts";
    const std::string file = PlainFile("big.pdf", false, 60000);
    struct stat st;
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    const std::string limit = std::to_string((st.st_size + 4096) / 512);
    std::string output;
    EXPECT_EQ(Run({file, "--annotated", "--out", Out()}, output, limit), 2) << output;
    EXPECT_NE(output.find("Cannot write the annotated report " + Out("big annotated.pdf")), std::string::npos)
        << output;
    EXPECT_EQ(PfFolderNames(Out()), std::vector<std::string>()) << output;
    // Without the limit the same run writes all three.
    EXPECT_EQ(Run({file, "--annotated", "--out", Out()}, output), 0) << output;
    EXPECT_EQ(PfFolderNames(Out()),
              (std::vector<std::string>{"big annotated.pdf", "big items.tsv", "big report.pdf"}));
}

// The annotated report of a certified file (made by a certify run): its
// record archives the certified history as a PDF file whose sessions are
// all in the workflow, the last of them logging "Created Annotated
// Report"; the report itself is certified no more (no "VarnetWF" in its
// private dictionary, no sessions in its metadata). A build without the
// certify run skips.
TEST_F(PreflightFixTest, TheAnnotatedReportOfACertifiedFileArchivesItsHistory) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "needs the corpus";
    if (!PfHaveAnnotatedTools()) GTEST_SKIP() << "needs qpdf, pdftoppm and Debian's python with pikepdf";
    std::string output;
    Run({"--help"}, output);
    if (output.find("--certify") == std::string::npos) GTEST_SKIP() << "needs the certify run";
    const std::string certified = Out("certified.pdf");
    ASSERT_NE(Run({ovtest::CorpusDir() + "/annotation-line.pdf", "--certify", certified, "--out", Out()}, output), 2)
        << output;
    ASSERT_NE(Run({certified, "--annotated", "--out", Out()}, output), 2) << output;
    const std::string report = Out("certified annotated.pdf");
    int status = -1;
    const std::string verdicts = PfAnnotatedCheck(certified, report, Out("certified items.tsv"), {"--cut"}, status);
    EXPECT_EQ(status, 0) << verdicts;
    const std::string archive = Out("archive.pdf");
    std::string facts;
    ASSERT_EQ(ovtest::RunToolCapture({"/usr/bin/python3", "-c",
                                      "import sys, pikepdf\n"
                                      "pdf = pikepdf.open(sys.argv[1])\n"
                                      "private = pdf.Root['/ZQRN:Palvenne']\n"
                                      "open(sys.argv[2], 'wb').write(private.AnnotatedReport.VarnetWFHistory.read_bytes())\n"
                                      "meta = pdf.Root.get('/Metadata')\n"
                                      "print('VarnetWF' if '/VarnetWF' in private else 'no VarnetWF')\n"
                                      "print('VP2' if (meta is not None and b'VP2:' in meta.read_bytes()) or '/VP2' in "
                                      "pdf.Root else 'no VP2')\n",
                                      report, archive},
                                     facts),
              0)
        << facts;
    EXPECT_EQ(facts, "no VarnetWF\nno VP2\n");
    ASSERT_NE(Run({archive, "--certify", Out("archive certified.pdf"), "--out", Out()}, output), 2) << output;
    EXPECT_NE(output.find(": In Varnet workflow\n"), std::string::npos) << output;
    EXPECT_EQ(output.find("Corrupt"), std::string::npos) << output;
    std::string flat;
    ovtest::RunToolCapture({"qpdf", "--qdf", "--object-streams=disable", archive, Out("flat.pdf")}, flat);
    flat = ovtest::ReadFileBytes(Out("flat.pdf"));
    EXPECT_NE(flat.find("Created Annotated Report"), std::string::npos);
}

// A certify run that also asks for the annotated report makes it from the
// certified copy as written: the run's document keeps its session under
// way and is never saved again.
TEST_F(PreflightFixTest, ACertifyRunMakesTheAnnotatedReportOfTheCertifiedCopy) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "needs the corpus";
    if (!PfHaveAnnotatedTools()) GTEST_SKIP() << "needs qpdf, pdftoppm and Debian's python with pikepdf";
    std::string output;
    const std::string certified = Out("certified.pdf");
    ASSERT_NE(Run({ovtest::CorpusDir() + "/annotation-line.pdf", "--certify", certified, "--annotated", "--out", Out()},
                  output),
              2)
        << output;
    const std::string report = Out("annotation-line annotated.pdf");
    int status = -1;
    const std::string verdicts = PfAnnotatedCheck(certified, report, Out("annotation-line items.tsv"), {"--cut"}, status);
    EXPECT_EQ(status, 0) << verdicts;
    std::string facts;
    ASSERT_EQ(ovtest::RunToolCapture({"/usr/bin/python3", "-c",
                                      "import sys, pikepdf\n"
                                      "private = pikepdf.open(sys.argv[1]).Root['/ZQRN:Palvenne']\n"
                                      "print('archive' if '/VarnetWFHistory' in private.AnnotatedReport else 'none')\n",
                                      report},
                                     facts),
              0)
        << facts;
    EXPECT_EQ(facts, "archive\n");
}

namespace {

// Objects in object streams, as qpdf reads the cross-reference data.
int32_t PfCompressedObjects(const std::string& file) {
    std::string xref;
    ovtest::RunToolCapture({"qpdf", "--show-xref", file}, xref);
    int32_t count = 0;
    for (size_t at = xref.find(": compressed"); at != std::string::npos; at = xref.find(": compressed", at + 1))
        ++count;
    return count;
}

// The pages of the file at 50 dpi under the prefix; false when the
// renderer fails or says its drawing of the file may vary from run to run
// (an unembedded CID font with an identity encoding).
bool PfRender(const std::string& file, const std::string& prefix) {
    ovtest::ToolStreams streams;
    streams.output = prefix + ".messages";
    streams.errorsToOutput = true;
    const int status = ovtest::RunTool({"pdftoppm", "-r", "50", file, prefix}, streams);
    return status == 0 &&
           ovtest::ReadFileBytes(streams.output).find("non-embedded font using identity encoding") == std::string::npos;
}

}  // namespace

// The corpus run of one action list over a started engine, in the test's
// own process: each file's job is what the tool does for "FILE --quiet
// --action-list L --out DIR --fix OUT", without a process start per file.
class PreflightCorpusFixTest : public ::testing::Test {
protected:
    void SetUp() override {
        ovtest::PreflightScratchHome(fScratch, fEnv);
        fResources.reset(new kvelsystest::PushedResources(OV_RESOURCES_DIR));
    }
    void TearDown() override {
        fResources.reset();
        fEnv.clear();
    }
    std::string Out(const std::string& name = std::string()) const {
        return name.empty() ? fScratch.File("out") : fScratch.File("out/" + name);
    }
    // The job of one file; its exit code, what it said in `said`.
    int Fix(const std::string& file, const std::string& actionList, std::string& said) {
        PreflightArguments arguments;
        arguments.file = file;
        arguments.quiet = true;
        arguments.actionList = actionList;
        arguments.outputFolder = Out();
        arguments.fixOutput = Out("fixed.pdf");
        std::ostringstream out, err;
        const int status = PreflightFile(arguments, out, err);
        said = out.str() + err.str();
        return status;
    }

    ovtest::ScratchDir fScratch;
    std::vector<std::unique_ptr<ovtest::ScopedEnv>> fEnv;
    std::unique_ptr<kvelsystest::PushedResources> fResources;
};

// "Compress streams and objects" on every corpus file: the fixed file is
// never larger than the file, qpdf finds nothing wrong in it, and most of
// the files without object streams get them; the pages of every twelfth
// file render as before, pixel for pixel. A file the job refuses ends with
// exit 2 and its reason, and leaves no fixed file.
TEST_F(PreflightCorpusFixTest, CompressingNeverGrowsACorpusFile) {
    if (ovtest::CorpusDir().empty() || !ovtest::HaveTool("qpdf") || !ovtest::HaveTool("pdftoppm"))
        GTEST_SKIP() << "needs the corpus, qpdf and pdftoppm";
    std::ostringstream engineStart;
    PreflightEngine engine(engineStart);
    int64_t before = 0, after = 0;
    int32_t files = 0, smaller = 0, refused = 0, withoutStreams = 0, packed = 0, rendered = 0, pages = 0;
    const std::vector<std::string> corpus = ovtest::CorpusPdfFiles();
    for (size_t i = 0; i < corpus.size(); ++i) {
        const std::string& file = corpus[i];
        SCOPED_TRACE(file);
        for (const std::string& made : PfFolderNames(Out())) unlink(Out(made).c_str());
        std::string output;
        const int status = Fix(file, "Compress streams and objects", output);
        if (status == 2) {
            ++refused;
            EXPECT_NE(output.find("ovpreflight: "), std::string::npos) << output;
            EXPECT_NE(access(Out("fixed.pdf").c_str(), F_OK), 0);
            continue;
        }
        ASSERT_TRUE(status == 0 || status == 1) << output;
        ++files;
        const int64_t size = static_cast<int64_t>(ovtest::ReadFileBytes(file).size());
        const int64_t fixedSize = static_cast<int64_t>(ovtest::ReadFileBytes(Out("fixed.pdf")).size());
        before += size;
        after += fixedSize;
        EXPECT_LE(fixedSize, size);
        smaller += fixedSize < size;
        std::string check;
        EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", Out("fixed.pdf")}, check), 0) << check;
        if (PfCompressedObjects(file) == 0) {
            ++withoutStreams;
            packed += PfCompressedObjects(Out("fixed.pdf")) > 0;
        }
        if (i % 12 != 0) continue;
        ovtest::ScratchDir renders;
        if (!PfRender(file, renders.File("a"))) continue;
        ASSERT_TRUE(PfRender(Out("fixed.pdf"), renders.File("b")));
        ++rendered;
        for (const std::string& page : PfFolderNames(renders.Path())) {
            if (page[0] != 'a' || page.find(".messages") != std::string::npos) continue;
            ++pages;
            EXPECT_TRUE(ovtest::SameFileBytes(renders.File(page), renders.File("b" + page.substr(1)))) << page;
        }
    }
    std::cout << files << " files fixed (" << smaller << " smaller), " << refused << " refused; " << before
              << " bytes before, " << after << " after; " << packed << " of " << withoutStreams
              << " files without object streams got them; " << pages << " pages of " << rendered
              << " files compared" << std::endl;
    EXPECT_GT(files, 200);
    // Files too small to pay for an object stream stay as they were.
    EXPECT_GT(packed * 2, withoutStreams);
    EXPECT_GT(pages, 15);
}
