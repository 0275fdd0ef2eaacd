// The pieces of the preflight tool that need no engine: its arguments and
// help, the batch's summary, the names of its outputs, the listing's fields,
// the prefix of the engine's lines and the page progress.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "GPrProgressCenter.h"
#include "EngineLogPrefix.h"
#include "ItemListing.h"
#include "PageProgress.h"
#include "PreflightJob.h"

namespace {

// Each row is parsed into a fresh PreflightArguments, so nothing carries over from the row before.
// A refused row checks only the usage text; an accepted one checks every column, so an option that
// sets a field it should leave alone fails the row.
TEST(PreflightPartsTest, Arguments) {
    struct Case {
        std::vector<const char*> args;
        bool valid;
        const char* file;
        const char* profile;
        const char* out;
        bool list = false;
        // The rows fill this struct by position, and from list on the members have defaults so
        // that short rows can stop early. A new member belongs at the end with a default, or the
        // values of existing rows shift into the wrong fields.
        std::vector<std::string> inputs = {};
        // "h" help, "v" version, "r" recurse, "q" quiet, "j" json, "p" a
        // password, "i" incremental, "a" the action lists listed.
        const char* flags = "";
        const char* password = "";
        const char* fix = "";
        const char* actionList = "";
    };
    // The rows pin these rules: the list, help and version options stand alone; --jobs takes only
    // 1; --fix takes one file, without --recurse; --incremental and --action-list need --fix. The
    // file column is filled only for a single input: a.pdf with b.pdf leaves it empty and both go
    // to inputs.
    const Case cases[] = {
        {{"--list-profiles"}, true, "", "", "", true},
        {{"--list-profiles", "a.pdf"}, false, "", "", ""},
        {{"a.pdf", "--list-profiles"}, false, "", "", ""},
        {{"a.pdf", "--profile", "PDF/X-4"}, true, "a.pdf", "PDF/X-4", "", false, {"a.pdf"}},
        {{"a.pdf"}, true, "a.pdf", "", "", false, {"a.pdf"}},
        {{"a.pdf", "--profile", "p.qvp", "--out", "dir"}, true, "a.pdf", "p.qvp", "dir", false, {"a.pdf"}},
        {{"--out", "dir", "a.pdf"}, true, "a.pdf", "", "dir", false, {"a.pdf"}},
        {{}, false, "", "", ""},
        {{"a.pdf", "b.pdf"}, true, "", "", "", false, {"a.pdf", "b.pdf"}},
        {{"a.pdf", "--out"}, false, "", "", ""},
        {{"a.pdf", "--profile", ""}, false, "", "", ""},
        {{"a.pdf", "--verbose"}, false, "", "", ""},
        {{"--help"}, true, "", "", "", false, {}, "h"},
        {{"-h"}, true, "", "", "", false, {}, "h"},
        {{"--version"}, true, "", "", "", false, {}, "v"},
        {{"--help", "a.pdf"}, false, "", "", ""},
        {{"a.pdf", "--version"}, false, "", "", ""},
        {{"dir", "--recurse", "--quiet", "--json"}, true, "dir", "", "", false, {"dir"}, "rqj"},
        {{"a.pdf", "--password", "pw"}, true, "a.pdf", "", "", false, {"a.pdf"}, "p", "pw"},
        {{"a.pdf", "--password", ""}, true, "a.pdf", "", "", false, {"a.pdf"}, "p", ""},
        {{"a.pdf", "--password"}, false, "", "", ""},
        {{"a.pdf", "--jobs", "1"}, true, "a.pdf", "", "", false, {"a.pdf"}},
        {{"a.pdf", "--jobs", "4"}, false, "", "", ""},
        {{"a.pdf", "--jobs", "0"}, false, "", "", ""},
        {{"a.pdf", "--jobs", "x"}, false, "", "", ""},
        {{"--list-action-lists"}, true, "", "", "", false, {}, "a"},
        {{"--list-action-lists", "a.pdf"}, false, "", "", ""},
        {{"a.pdf", "--fix", "o.pdf"}, true, "a.pdf", "", "", false, {"a.pdf"}, "", "", "o.pdf"},
        {{"a.pdf", "--fix", "o.pdf", "--incremental", "--action-list", "L"},
         true, "a.pdf", "", "", false, {"a.pdf"}, "i", "", "o.pdf", "L"},
        {{"a.pdf", "--fix"}, false, "", "", ""},
        {{"a.pdf", "--fix", ""}, false, "", "", ""},
        {{"a.pdf", "b.pdf", "--fix", "o.pdf"}, false, "", "", ""},
        {{"dir", "--recurse", "--fix", "o.pdf"}, false, "", "", ""},
        {{"a.pdf", "--incremental"}, false, "", "", ""},
        {{"a.pdf", "--action-list", "L"}, false, "", "", ""},
    };
    for (const Case& c : cases) {
        // The program's name takes the first place, as in the argv of main, so the row {"--help"}
        // is parsed with a count of 2.
        std::vector<const char*> argv = {"ovpreflight"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(argv.size());
        PreflightArguments parsed;
        std::string problem;
        // A row whose validity differs ends the whole test here, since the checks below depend on
        // which way the parse went.
        ASSERT_EQ(ParsePreflightArguments(static_cast<int>(argv.size()), argv.data(), parsed, problem), c.valid);
        if (!c.valid) {
            // A refusal has to carry both usage lines in problem. The parsed fields are not looked
            // at after one, so nothing may rely on what they hold then.
            EXPECT_NE(problem.find("usage: ovpreflight [options] FILE|FOLDER..."), std::string::npos);
            EXPECT_NE(problem.find("ovpreflight --list-profiles | --list-action-lists | --help | --version"),
                      std::string::npos);
            continue;
        }
        // Each letter is checked both ways: present means the field is true, absent means it is
        // false. The row with "rqj" thus expects recurse, quiet and json set and help, version,
        // havePassword, incremental and listActionLists clear.
        const std::string flags = c.flags;
        EXPECT_EQ(parsed.file, c.file);
        EXPECT_EQ(parsed.inputs, c.inputs);
        EXPECT_EQ(parsed.profile, c.profile);
        EXPECT_EQ(parsed.outputFolder, c.out);
        EXPECT_EQ(parsed.listProfiles, c.list);
        EXPECT_EQ(parsed.help, flags.find('h') != std::string::npos);
        EXPECT_EQ(parsed.version, flags.find('v') != std::string::npos);
        EXPECT_EQ(parsed.recurse, flags.find('r') != std::string::npos);
        EXPECT_EQ(parsed.quiet, flags.find('q') != std::string::npos);
        EXPECT_EQ(parsed.json, flags.find('j') != std::string::npos);
        // An empty password differs from none: the row with --password "" expects havePassword
        // true and an empty text, while plain a.pdf expects it false with the same empty text.
        EXPECT_EQ(parsed.havePassword, flags.find('p') != std::string::npos);
        EXPECT_EQ(parsed.password, c.password);
        // This needs no column: the rows with 4, 0 and x are refused, so an accepted row has 1,
        // whether it names --jobs or not.
        EXPECT_EQ(parsed.jobs, 1);
        EXPECT_EQ(parsed.incremental, flags.find('i') != std::string::npos);
        EXPECT_EQ(parsed.listActionLists, flags.find('a') != std::string::npos);
        EXPECT_EQ(parsed.fixOutput, c.fix);
        EXPECT_EQ(parsed.actionList, c.actionList);
    }
}

// More than one file at once is refused with the reason.
TEST(PreflightPartsTest, OnlyOneJobAtATime) {
    // Unlike the argv of main, this array has no closing null pointer, so the count of 4 passed
    // below must match its elements.
    const char* argv[] = {"ovpreflight", "a.pdf", "--jobs", "2"};
    PreflightArguments parsed;
    std::string problem;
    EXPECT_FALSE(ParsePreflightArguments(4, argv, parsed, problem));
    EXPECT_NE(problem.find("one file at a time"), std::string::npos) << problem;
}

TEST(PreflightPartsTest, HelpNamesEveryOptionAndExitCode) {
    const std::string help = PreflightHelp();
    // The exit codes are searched with blanks on both sides, so a digit inside some other text
    // does not count as their entry. Only words in this list are checked: a new option has to be
    // added here as well.
    for (const char* word : {"--profile", "--out", "--password", "OV_PDF_PASSWORD", "--recurse", "--json", "--quiet",
                             "--jobs", "--list-profiles", "-h, --help", "--version", "--fix OUT", "--incremental",
                             "--action-list A", "--list-action-lists", "--certify OUT", "--actions L", "  0  ",
                             "  1  ", "  2  "})
        EXPECT_NE(help.find(word), std::string::npos) << word;
}

// A certify run takes one file and any number of action-list files, which
// need a run that saves the file.
TEST(PreflightPartsTest, CertifyAndActionsArguments) {
    struct Case {
        std::vector<const char*> args;
        bool valid;
        const char* certify;
        std::vector<std::string> actions;
    };
    // --actions may be repeated and keeps its order, x.kxl before y.kxl, and is accepted with
    // either --certify or --fix. Those two exclude each other, and a certify run refuses a second
    // file and --recurse.
    const Case cases[] = {
        {{"a.pdf", "--certify", "out.pdf"}, true, "out.pdf", {}},
        {{"a.pdf", "--certify", "out.pdf", "--actions", "x.kxl", "--actions", "y.kxl"}, true, "out.pdf", {"x.kxl", "y.kxl"}},
        {{"a.pdf", "--fix", "f.pdf", "--actions", "x.kxl"}, true, "", {"x.kxl"}},
        {{"a.pdf", "--actions", "x.kxl"}, false, "", {}},
        // The annotated report is a copy of the saved file: a run whose
        // action lists leave changes unsaved is refused before it starts.
        {{"a.pdf", "--annotated", "--actions", "x.kxl"}, false, "", {}},
        {{"a.pdf", "b.pdf", "--certify", "out.pdf"}, false, "", {}},
        {{"dir", "--recurse", "--certify", "out.pdf"}, false, "", {}},
        {{"a.pdf", "--certify", "out.pdf", "--fix", "f.pdf"}, false, "", {}},
        {{"a.pdf", "--certify"}, false, "", {}},
        {{"a.pdf", "--certify", ""}, false, "", {}},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv = {"ovpreflight"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        PreflightArguments parsed;
        std::string problem;
        const bool valid = ParsePreflightArguments(static_cast<int>(argv.size()), argv.data(), parsed, problem);
        EXPECT_EQ(valid, c.valid) << c.args.size() << " " << problem;
        // The check above lets the loop go on after a mismatch, so the fields are compared only
        // when both the parser and the row call the arguments valid.
        if (!valid || !c.valid) continue;
        EXPECT_EQ(parsed.certifyOutput, c.certify);
        EXPECT_EQ(parsed.actionFiles, c.actions);
    }
}

// What the certify workflow has to tell the user goes to the job's error
// stream with its title.
TEST(PreflightPartsTest, WorkflowMessagesGoToTheErrorStream) {
    std::ostringstream err;
    PreflightWorkflowMessages messages(err);
    messages.Show(GString("Varnet PDF 2 signing failed"), GString("Signing the digital signature failed: no key"));
    EXPECT_EQ(err.str(), "ovpreflight: Varnet PDF 2 signing failed: Signing the digital signature failed: no key\n");
}

// A batch's line counts each exit code; the job's is the worst.
TEST(PreflightPartsTest, BatchSummary) {
    struct Case {
        std::vector<int> codes;
        const char* line;
        int exit;
    };
    // Codes 0, 1 and 2 go to the first, second and third number of the line. For {2, 1, 0, 0} that
    // gives 2, 1 and 1 and the exit code 2, though the 2 came first and lower codes followed. No
    // files at all exit with 0, and only a count of exactly one reads "file".
    const Case cases[] = {
        {{0}, "1 file: 1 without errors, 0 with errors or failures, 0 not checked", 0},
        {{0, 1, 0}, "3 files: 2 without errors, 1 with errors or failures, 0 not checked", 1},
        {{2, 1, 0, 0}, "4 files: 2 without errors, 1 with errors or failures, 1 not checked", 2},
        {{}, "0 files: 0 without errors, 0 with errors or failures, 0 not checked", 0},
    };
    for (const Case& c : cases) {
        PreflightCounts counts;
        for (int code : c.codes) counts.Add(code);
        EXPECT_EQ(PreflightSummaryLine(counts), c.line);
        EXPECT_EQ(counts.ExitCode(), c.exit);
    }
}

// The folder is dropped and only the last extension goes, so /x/y/a.b.pdf keeps a.b. A dot at the
// start of a name begins no extension: .hidden stays whole.
TEST(PreflightPartsTest, OutputNames) {
    EXPECT_EQ(PreflightReportName("in/annotation-line.pdf"), "annotation-line report.pdf");
    EXPECT_EQ(PreflightListingName("/x/y/a.b.pdf"), "a.b items.tsv");
    EXPECT_EQ(PreflightListingName("noextension"), "noextension items.tsv");
    EXPECT_EQ(PreflightReportName(".hidden"), ".hidden report.pdf");
    EXPECT_EQ(PreflightJsonName("in/annotation-line.pdf"), "annotation-line items.json");
}

TEST(PreflightPartsTest, ListingFieldsKeepOneLine) {
    EXPECT_EQ(EscapeListingField("plain text"), "plain text");
    // The backslash is escaped too; otherwise a real tab and the two characters \t in a text would
    // look the same in the listing.
    EXPECT_EQ(EscapeListingField("a\tb\nc\rd\\e"), "a\\tb\\nc\\rd\\\\e");
    EXPECT_EQ(std::string(ListingCategoryName(5)), "anticipated failure");
    // A number without a category gives an empty string, not a null pointer, from which
    // std::string must not be built.
    EXPECT_EQ(std::string(ListingCategoryName(6)), "");
    EXPECT_EQ(TrimTrailingBlanks("Font not embedded "), "Font not embedded");
    // Blanks in front and between words stay; tabs and newlines at the end count as blanks.
    EXPECT_EQ(TrimTrailingBlanks(" a b \t\n"), " a b");
    EXPECT_EQ(ListingPages({}), "");
    EXPECT_EQ(ListingPages({1, 3, 12}), "1,3,12");
}

// Each line of the engine's log starts with the prefix, however its text
// comes; what was written before it goes on unchanged.
TEST(PreflightPartsTest, EngineLinesArePrefixed) {
    std::ostringstream target;
    PrefixedLineBuffer buffer(target.rdbuf(), "engine: ");
    std::ostream out(&buffer);
    // The first write ends in the middle of a line and the second completes it, so "second part"
    // must get one prefix, not two: the buffer has to remember between writes whether a line is
    // open.
    out << "Invalid hour in date string\nsecond" << " part\n" << std::flush;
    EXPECT_EQ(target.str(), "engine: Invalid hour in date string\nengine: second part\n");
}

// On a terminal one line is rewritten with the name, the page, the
// percentage and the stage, and cleared at the end; else lines with the name.
TEST(PreflightPartsTest, ProgressInPlaceAndAsLines) {
    std::ostringstream inPlace;
    {
        // The inner block ends the progress before the text is read, because the last clearing of
        // the line is written when the object is destroyed. The zero interval keeps throttling out
        // of the expected text.
        PageProgress progress(inPlace, std::chrono::milliseconds(0), "a.pdf", true);
        progress.ReportPage(0.5, 1, 2, GPrProgressCenter::kStagePages);
        // The fraction passed is 0, yet 100% is expected: the percentage comes from the page over
        // the page count, 2 of 2.
        progress.ReportPage(0, 2, 2, GPrProgressCenter::kStagePages);
        progress.ReportPage(0.9, 0, 0, GPrProgressCenter::kStageWritingReport);
    }
    // Each text starts by going back to the line's first column and erasing to its end, so a
    // shorter text leaves no rest of a longer one behind.
    EXPECT_EQ(inPlace.str(),
              "\r\033[Ka.pdf: page 1 of 2 (50%)\r\033[Ka.pdf: page 2 of 2 (100%)"
              "\r\033[Ka.pdf: writing the report\r\033[K");
    std::ostringstream lines;
    {
        // Without a terminal the percentage, the stage text and the final clearing are all left
        // out; only the page line remains.
        PageProgress progress(lines, std::chrono::milliseconds(0), "a.pdf", false);
        progress.ReportPage(0.5, 1, 2, GPrProgressCenter::kStagePages);
        progress.ShowStage("writing the report");
    }
    EXPECT_EQ(lines.str(), "a.pdf: page 1 of 2\n");
}

// The first and the last page always show; between them at most one line
// an interval; nothing outside the pages.
TEST(PreflightPartsTest, ProgressIsThrottled) {
    std::ostringstream out;
    // With an interval of an hour no page between the first and the last falls due during the
    // test, so exactly two lines can appear. No file name is given, and the lines start with
    // "page".
    PageProgress progress(out, std::chrono::hours(1));
    EXPECT_FALSE(progress.ReportPage(0.1, 0, 0, GPrProgressCenter::kStageStarting));
    for (int32_t page = 1; page <= 500; ++page) {
        // Each page is reported twice, and the expected text shows that a repeat of page 1 or page
        // 500 adds no second line. The result is false whether or not a line was written.
        EXPECT_FALSE(progress.ReportPage(page / 500.0, page, 500, GPrProgressCenter::kStagePages));
        EXPECT_FALSE(progress.ReportPage(page / 500.0, page, 500, GPrProgressCenter::kStagePages));
    }
    EXPECT_EQ(out.str(), "page 1 of 500\npage 500 of 500\n");

    // With an interval of zero the middle page shows too, and the fraction of 0 passed for each
    // page does not hold a line back.
    std::ostringstream every;
    PageProgress unthrottled(every, std::chrono::milliseconds(0));
    for (int32_t page = 1; page <= 3; ++page) unthrottled.ReportPage(0, page, 3, GPrProgressCenter::kStagePages);
    EXPECT_EQ(every.str(), "page 1 of 3\npage 2 of 3\npage 3 of 3\n");
}

}  // namespace
