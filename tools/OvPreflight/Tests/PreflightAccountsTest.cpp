// The preflight tool run by users other than the one who built it, and by
// users without a home they can write: the shipped resources must be
// readable by everyone, settings and caches go to a private folder instead.
// What the report says of the product and of file names in any script is
// read back with pdftotext, its fonts with pdffonts; two runs of one file
// give the same report, dates and identifiers aside, read through qpdf.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "OvTestSupport.h"

namespace {

const char kCorpusFile[] = "annotation-line.pdf";

// A folder an ordinary user can use: the input readable, the output and
// temporary folders writable by anyone.
class PreflightAccountsTest : public ::testing::Test {
protected:
    void SetUp() override {
        chmod(fScratch.Path().c_str(), 0755);
        for (const char* name : {"out", "tmp"}) {
            mkdir(fScratch.File(name).c_str(), 0777);
            chmod(fScratch.File(name).c_str(), 01777);
        }
        mkdir(fScratch.File("readonly").c_str(), 0555);
        chmod(fScratch.File("readonly").c_str(), 0555);
    }

    // The corpus file copied into the scratch folder, readable by anyone;
    // empty without the corpus.
    std::string Input(const std::string& stem = "job") {
        const std::string corpus = ovtest::CorpusDir();
        if (corpus.empty()) return std::string();
        const std::string path = fScratch.File(stem + ".pdf");
        std::ofstream(path, std::ios::binary) << ovtest::ReadFileBytes(corpus + "/" + kCorpusFile);
        chmod(path.c_str(), 0644);
        return path;
    }

    // The tool through `env` (and `setpriv` for another user), its two
    // streams together in `output`.
    int Run(const std::vector<std::string>& environment, bool asNobody, const std::string& input,
            std::string& output) {
        std::vector<std::string> args = {"env", "-u", "HOME", "-u", "XDG_CONFIG_HOME", "-u", "XDG_CACHE_HOME",
                                         "-u", "XDG_DATA_HOME", "TMPDIR=" + fScratch.File("tmp")};
        args.insert(args.end(), environment.begin(), environment.end());
        if (asNobody) args.insert(args.end(), {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"});
        args.insert(args.end(), {OV_PREFLIGHT_TOOL, input, "--out", fScratch.File("out")});
        ovtest::ToolStreams streams;
        streams.output = fScratch.File("tool.txt");
        streams.errorsToOutput = true;
        const int status = ovtest::RunTool(args, streams);
        output = ovtest::ReadFileBytes(streams.output);
        return status;
    }

    std::string Report(const std::string& stem = "job") const { return fScratch.File("out/" + stem + " report.pdf"); }
    std::string Listing() const { return fScratch.File("out/job items.tsv"); }

    static int CountOf(const std::string& text, const std::string& part) {
        int count = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
        return count;
    }

    ovtest::ScratchDir fScratch;
};

// Another user (nobody) with a home of its own, with no HOME, a HOME that
// does not exist and a HOME it may not write: each run succeeds, the last
// three with one warning, and gets its report and listing (the default
// profile and the icons are the build's, installed for everyone).
TEST_F(PreflightAccountsTest, AnotherUserWithoutAWritableHomeGetsItsReport) {
    const std::string input = Input();
    if (input.empty()) GTEST_SKIP() << "no corpus";
    if (geteuid() != 0 || !ovtest::HaveTool("setpriv")) GTEST_SKIP() << "needs root and setpriv";
    // The job's temporary folder is a private one inside TMPDIR, which the
    // job removes whole; the settings of a run without a home go with it.
    const std::string warning = "ovpreflight: warning: no writable home folder; preferences and caches are kept in " +
                                fScratch.File("tmp") + "/ovpreflight-";
    const std::string warningEnd = "/Palvenne-65534-home\n";
    mkdir(fScratch.File("own").c_str(), 0777);
    chmod(fScratch.File("own").c_str(), 0777);
    const struct {
        const char* what;
        std::vector<std::string> environment;
        bool warned;
    } cases[] = {
        {"a home of its own", {"HOME=" + fScratch.File("own")}, false},
        {"unset", {}, true},
        {"missing", {"HOME=" + fScratch.File("missing/home")}, true},
        {"read-only", {"HOME=" + fScratch.File("readonly")}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove(Report().c_str());
        std::remove(Listing().c_str());
        std::string output;
        EXPECT_EQ(Run(c.environment, true, input, output), 0) << output;
        EXPECT_EQ(CountOf(output, "warning: no writable home folder"), c.warned ? 1 : 0) << output;
        if (c.warned) {
            const size_t at = output.find(warning);
            EXPECT_NE(at, std::string::npos) << output;
            if (at != std::string::npos) {
                const size_t end = output.find('\n', at);
                ASSERT_NE(end, std::string::npos);
                EXPECT_EQ(output.substr(end + 1 - warningEnd.size(), warningEnd.size()), warningEnd) << output;
            }
        }
        EXPECT_EQ(output.find("Invalid path"), std::string::npos) << output;
        struct stat st;
        EXPECT_EQ(stat(Report().c_str(), &st), 0);
        EXPECT_EQ(stat(Listing().c_str(), &st), 0);
        if (ovtest::HaveTool("pdftoppm")) {
            // The report draws, icons included.
            std::string drawn;
            EXPECT_EQ(ovtest::RunToolCapture({"pdftoppm", "-r", "20", "-f", "1", "-l", "1", Report(),
                                              fScratch.File("tmp/page")},
                                             drawn),
                      0);
        }
        if (!c.warned) continue;
        EXPECT_NE(stat(fScratch.File("missing").c_str(), &st), 0);
    }
}

// The report names the product and the application each with its version
// as one text, in its lines and as its producer.
TEST_F(PreflightAccountsTest, TheReportNamesTheProductWithItsVersion) {
    const std::string input = Input();
    if (input.empty()) GTEST_SKIP() << "no corpus";
    if (!ovtest::HaveTool("pdftotext") || !ovtest::HaveTool("pdfinfo")) GTEST_SKIP() << "needs poppler-utils";
    mkdir(fScratch.File("home").c_str(), 0700);
    std::string output;
    ASSERT_EQ(Run({"HOME=" + fScratch.File("home")}, false, input, output), 0) << output;
    EXPECT_EQ(CountOf(output, "warning:"), 0) << output;
    std::string text;
    ASSERT_EQ(ovtest::RunToolCapture({"pdftotext", Report(), "-"}, text), 0);
    // The line before it holds the date, whose length decides where the
    // text breaks.
    std::string flowing = text;
    for (char& c : flowing)
        if (c == '\n') c = ' ';
    EXPECT_GT(CountOf(flowing, "powered by Ostrix Vudurudiz 12.0 "), 0) << text;
    EXPECT_GT(CountOf(text, "Report generated by ovpreflight 12.0\n"), 0) << text;
    EXPECT_EQ(CountOf(text, "Vudurudiz12"), 0) << text;
    EXPECT_EQ(CountOf(text, "ovpreflight 12\n"), 0) << text;
    std::string info;
    ASSERT_EQ(ovtest::RunToolCapture({"pdfinfo", Report()}, info), 0);
    EXPECT_GT(CountOf(info, "Producer:        ovpreflight 12.0\n"), 0) << info;
}

// A file named in CJK and one with a snowman: the report shows the names
// (pdftotext reads them back) through an installed font embedded as a
// subset, a CIDFontType2 with Identity-H codes and a ToUnicode map.
TEST_F(PreflightAccountsTest, FileNamesInAnyScriptShowInTheReport) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "no corpus";
    if (!ovtest::HaveTool("pdftotext") || !ovtest::HaveTool("pdffonts")) GTEST_SKIP() << "needs poppler-utils";
    mkdir(fScratch.File("home").c_str(), 0700);
    for (const std::string stem : {"\u5831\u544a\u66f8", "snow\u2603man"}) {
        SCOPED_TRACE(stem);
        const std::string input = Input(stem);
        std::string output;
        ASSERT_EQ(Run({"HOME=" + fScratch.File("home")}, false, input, output), 0) << output;
        std::string text;
        ASSERT_EQ(ovtest::RunToolCapture({"pdftotext", Report(stem), "-"}, text), 0);
        EXPECT_GT(CountOf(text, "Report for " + stem + ".pdf\n"), 0) << text;
        EXPECT_EQ(CountOf(text, "@"), 0) << text;
        std::string fonts;
        ASSERT_EQ(ovtest::RunToolCapture({"pdffonts", Report(stem)}, fonts), 0);
        EXPECT_TRUE(std::regex_search(
            fonts, std::regex("\n[A-Z]{6}\\+[A-Za-z0-9-]+ +CID TrueType +Identity-H +yes +yes +yes ")))
            << fonts;
    }
}

// The report without what differs from run to run: dates, times and
// document identifiers, in every stream (qpdf decodes them, the embedded
// report database among them).
std::string ReportWithoutDates(const std::string& report, const std::string& scratch) {
    std::string ignored;
    if (ovtest::RunToolCapture({"qpdf", "--qdf", "--object-streams=disable", "--decode-level=all", report, scratch},
                               ignored) != 0)
        return std::string();
    std::string text = ovtest::ReadFileBytes(scratch);
    const std::pair<const char*, const char*> blanks[] = {
        {"D:[0-9]{8,14}[^)]*", "D:"},
        {"[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9:+Z-]+", "XMPDATE"},
        {"[A-Z][a-z]+ [0-9]{1,2}, [0-9]{4}", "DAY"},
        {"[0-9]{2}:[0-9]{2}:[0-9]{2}", "TIME"},
        {"/ID\\s*<[0-9A-Fa-f]*>", "/ID <>"},
        {"/ID\\s*\\[[^\\]]*\\]", "/ID []"},
        // The lengths qpdf writes as objects of their own: a date whose
        // seconds are 0 is written shorter (XMP leaves them out).
        {"([0-9]+ 0 obj\n)[0-9]+(\nendobj)", "$1LENGTH$2"},
    };
    for (const auto& blank : blanks) text = std::regex_replace(text, std::regex(blank.first), blank.second);
    // The cross-reference table and trailer hold offsets, which move with
    // the lengths of the dates before them; the objects themselves are
    // compared without their dates.
    const size_t xref = text.rfind("\nxref\n");
    if (xref != std::string::npos) text.erase(xref);
    return text;
}

// Two runs of one file give the same report and listing but for dates and
// identifiers: the embedded report database included, whose records were
// written in the order of their configurations' addresses.
TEST_F(PreflightAccountsTest, TwoRunsGiveTheSameReport) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "no corpus";
    if (!ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs qpdf";
    mkdir(fScratch.File("home").c_str(), 0700);
    const std::string stem = "\u5831\u544a\u66f8";
    const std::string input = Input(stem);
    std::string reports[2];
    std::string listings[2];
    for (int run = 0; run < 2; ++run) {
        std::string output;
        ASSERT_EQ(Run({"HOME=" + fScratch.File("home")}, false, input, output), 0) << output;
        reports[run] = ReportWithoutDates(Report(stem), fScratch.File("tmp/qdf" + std::to_string(run) + ".pdf"));
        listings[run] = ovtest::ReadFileBytes(fScratch.File("out/" + stem + " items.tsv"));
        ASSERT_FALSE(reports[run].empty());
    }
    size_t differs = 0;
    while (differs < reports[0].size() && differs < reports[1].size() && reports[0][differs] == reports[1][differs])
        ++differs;
    const size_t from = differs < 200 ? 0 : differs - 200;
    EXPECT_TRUE(reports[0] == reports[1]) << reports[0].substr(from, 400) << "\n----\n" << reports[1].substr(from, 400);
    EXPECT_EQ(listings[0], listings[1]);
    EXPECT_GT(CountOf(reports[0], "/ReportDatabase"), 0);
}

}  // namespace
