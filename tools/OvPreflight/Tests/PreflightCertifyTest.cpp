// The preflight tool's certify runs as a user starts them: a corpus file
// certified with an action list that changes its page, certified again,
// and a copy of the certified file changed in its first revision. qpdf
// checks and uncompresses the saved files, pdftotext reads the reports.
// The checked file is never written.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "GOVChangePDFVersion.h"
#include "GOVRemoveAnnot.h"
#include "GOVSelectAnnotation.h"
#include "GmInterpreterTestSupport.h"
#include "GmProfileFile.h"
#include "GmProfileVisitorBuilder.h"
#include "GmtVCheckDocCertified.h"
#include "OvTestSupport.h"
#include "PreflightWarmFontCache.h"

namespace {

const char kPcCorpusFile[] = "annotation-line.pdf";

size_t PcCount(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

class PreflightCertifyTest : public gmitest::InterpreterTest {
protected:
    void SetUp() override {
        gmitest::InterpreterTest::SetUp();
        for (const char* name : {"home", "config", "cache", "in", "out"}) mkdir(File(name).c_str(), 0700);
        fEnv.emplace_back(new ovtest::ScopedEnv("HOME", File("home")));
        fEnv.emplace_back(new ovtest::ScopedEnv("XDG_CONFIG_HOME", File("config")));
        fEnv.emplace_back(new ovtest::ScopedEnv("XDG_CACHE_HOME", File("cache")));
        ovtest::PreflightWarmFontCache(File("cache"));
    }
    void TearDown() override {
        fEnv.clear();
        gmitest::InterpreterTest::TearDown();
    }
    std::string In(const std::string& name) const { return File("in/" + name); }
    std::string Out(const std::string& name = std::string()) const {
        return name.empty() ? File("out") : File("out/" + name);
    }

    int Run(const std::vector<std::string>& arguments, std::string& output) {
        std::vector<std::string> args = {OV_PREFLIGHT_TOOL};
        args.insert(args.end(), arguments.begin(), arguments.end());
        ovtest::ToolStreams streams;
        streams.output = File("tool.out");
        streams.errorsToOutput = true;
        const int status = ovtest::RunTool(args, streams);
        output = ovtest::ReadFileBytes(File("tool.out"));
        return status;
    }
    // Every annotation selected and removed, the removal logged.
    std::string ActionList() {
        GOVSelectAnnotation annotations(0x7fffffff);
        GOVRemoveAnnot remove;
        remove.EnableLogging(true);
        return gmitest::WriteActionList(In("remove.kxl"), "Remove annotations", {&annotations, &remove});
    }
    // The file's every stream uncompressed, as text.
    std::string Uncompressed(const std::string& file) {
        const std::string flat = File("flat.pdf");
        std::string out;
        ovtest::RunToolCapture({"qpdf", "--qdf", "--object-streams=disable", file, flat}, out);
        return ovtest::ReadFileBytes(flat);
    }
    std::string ReportText(const std::string& report) {
        std::string text;
        ovtest::RunToolCapture({"pdftotext", "-layout", report, "-"}, text);
        return text;
    }

    std::vector<std::unique_ptr<ovtest::ScopedEnv>> fEnv;
};

}  // namespace

// Certified with a fix that changes the page: the saved copy holds both
// history formats and one stored session in the workflow, whose edit log
// names the fix and its page and whose document state is the run's result;
// the report tells that the workflow began. A second certify run stores a
// second session; a first revision changed by one byte reads as corrupt.
// The checked files stay as they were.
TEST_F(PreflightCertifyTest, ACertifiedCopyKeepsItsSessionsAndATamperedOneIsCorrupt) {
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty()) GTEST_SKIP() << "needs the corpus";
    if (!ovtest::HaveTool("qpdf") || !ovtest::HaveTool("pdftotext")) GTEST_SKIP() << "needs qpdf and pdftotext";
    const std::string original = ovtest::ReadFileBytes(corpus + "/" + kPcCorpusFile);
    const std::string file = In(kPcCorpusFile);
    std::ofstream(file, std::ios::binary) << original;
    const ovtest::FileState before = ovtest::StateOf(file);
    const std::string list = ActionList();
    const std::string out = Out("certified.pdf");

    std::string output, text;
    EXPECT_NE(Run({file, "--actions", list, "--certify", out, "--out", Out()}, output), 2) << output;
    EXPECT_NE(output.find("\n" + out + "\n"), std::string::npos) << output;
    EXPECT_EQ(PcCount(output, ": In Varnet workflow\n"), 1u) << output;
    EXPECT_NE(output.find("Session 1 \"Original document\": Not in Varnet workflow\n"), std::string::npos) << output;
    EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", out}, text), 0) << text;
    const std::string flat = Uncompressed(out);
    EXPECT_NE(flat.find("/VarnetWF"), std::string::npos);
    EXPECT_NE(flat.find("VP2:sessions"), std::string::npos);
    const size_t logged = flat.find("/Desc (Remove annotation)");
    ASSERT_NE(logged, std::string::npos);
    const std::string record = flat.substr(logged > 200 ? logged - 200 : 0, 400);
    EXPECT_TRUE(std::regex_search(record, std::regex(R"(/Regions\s*\[\s*<<\s*/Page\s+0\s*>>)"))) << record;
    EXPECT_TRUE(std::regex_search(flat, std::regex("/DocState [23]"))) << "no document state 2 or 3";
    const std::string report = ReportText(Out("annotation-line report.pdf"));
    EXPECT_NE(report.find("Started Varnet PDF workflow"), std::string::npos) << report;
    for (const std::string& where : {output, report, ovtest::ReadFileBytes(Out("annotation-line items.tsv"))})
        EXPECT_EQ(where.find("10003612"), std::string::npos);
    EXPECT_TRUE(ovtest::StateOf(file) == before);

    // Certified again: two stored sessions, both in the workflow.
    const ovtest::FileState certifiedBefore = ovtest::StateOf(out);
    const std::string again = Out("again.pdf");
    EXPECT_NE(Run({out, "--certify", again, "--out", Out()}, output), 2) << output;
    EXPECT_EQ(PcCount(output, ": In Varnet workflow\n"), 2u) << output;
    EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", again}, text), 0) << text;
    EXPECT_TRUE(ovtest::StateOf(out) == certifiedBefore);

    // One byte of the first revision (its binary comment) changed.
    std::string tampered = ovtest::ReadFileBytes(out);
    const size_t comment = tampered.find("\n%");
    ASSERT_LT(comment + 2, original.size());
    tampered[comment + 2] = static_cast<char>(tampered[comment + 2] ^ 1);
    const std::string copy = In("tampered.pdf");
    std::ofstream(copy, std::ios::binary) << tampered;
    const ovtest::FileState copyBefore = ovtest::StateOf(copy);
    EXPECT_NE(Run({copy, "--out", Out()}, output), 2) << output;
    EXPECT_NE(ReportText(Out("tampered report.pdf")).find("Corrupt"), std::string::npos);
    EXPECT_TRUE(ovtest::StateOf(copy) == copyBefore);
    EXPECT_EQ(ovtest::ReadFileBytes(copy), tampered);
}

// The certified copy is one more output: it may not be the checked file,
// also not through a link, and it takes one file.
TEST_F(PreflightCertifyTest, TheCertifiedCopyIsNeverTheCheckedFile) {
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty()) GTEST_SKIP() << "needs the corpus";
    const std::string file = In(kPcCorpusFile);
    std::ofstream(file, std::ios::binary) << ovtest::ReadFileBytes(corpus + "/" + kPcCorpusFile);
    const ovtest::FileState before = ovtest::StateOf(file);
    const std::string link = In("link.pdf");
    ASSERT_EQ(symlink(file.c_str(), link.c_str()), 0);
    std::string output;
    for (const std::string& target : {file, link}) {
        EXPECT_EQ(Run({file, "--certify", target, "--out", Out()}, output), 2) << output;
        EXPECT_NE(output.find("would replace a checked file"), std::string::npos) << output;
    }
    EXPECT_TRUE(ovtest::StateOf(file) == before);
    for (const bool annotated : {false, true}) {
        std::vector<std::string> args{file, "--actions", In("x.kxl"), "--out", Out()};
        if (annotated) args.push_back("--annotated");
        EXPECT_EQ(Run(args, output), 2) << annotated;
        EXPECT_NE(output.find("--actions needs --fix OUT or --certify OUT"), std::string::npos) << output;
    }
    EXPECT_EQ(Run({file, file, "--certify", Out("c.pdf")}, output), 2);
    EXPECT_NE(output.find("--certify OUT takes one FILE"), std::string::npos) << output;
}

// A certified file whose PDF version an action changes from 1.4 to 1.6:
// the saved header reads 1.6 and the saved session records the change.
TEST_F(PreflightCertifyTest, AChangedVersionIsPatchedIntoTheHeaderAndRecorded) {
    if (!ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs qpdf";
    const std::string page =
        "%PDF-1.4\n"
        "1 0 obj <</Type/Catalog/Pages 2 0 R>> endobj\n"
        "2 0 obj <</Type/Pages/Kids[3 0 R]/Count 1>> endobj\n"
        "3 0 obj <</Type/Page/Parent 2 0 R/MediaBox[0 0 300 200]>> endobj\n"
        "trailer <</Root 1 0 R/Size 4>>\n%%EOF\n";
    std::ofstream(File("page.pdf"), std::ios::binary) << page;
    const std::string file = In("v14.pdf");
    std::string text;
    ovtest::RunToolCapture({"qpdf", "--min-version=1.4", "--force-version=1.4", File("page.pdf"), file}, text);
    ASSERT_EQ(ovtest::ReadFileBytes(file).compare(0, 8, "%PDF-1.4"), 0) << text;
    GOVChangePDFVersion version(1, 6);
    version.EnableLogging(true);
    const std::string list = gmitest::WriteActionList(In("v16.kxl"), "Version 1.6", {&version});
    const std::string out = Out("v16.pdf");
    std::string output;
    EXPECT_NE(Run({file, "--actions", list, "--certify", out, "--out", Out()}, output), 2) << output;
    const std::string saved = ovtest::ReadFileBytes(out);
    EXPECT_EQ(saved.compare(0, 8, "%PDF-1.6"), 0) << saved.substr(0, 8);
    EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", out}, text), 0) << text;
    const std::string flat = Uncompressed(out);
    EXPECT_TRUE(std::regex_search(flat, std::regex(R"(/NewMinor\s+6)"))) << "no version record";
    EXPECT_TRUE(std::regex_search(flat, std::regex(R"(/OldMinor\s+4)"))) << "no version record";
}

// A profile whose action list checks the certified state with the history
// (the profile itself not compared): an uncertified file is "not
// Certified" once, a certified copy is clean, and a copy tampered with in
// its first revision has sessions that are not valid.
TEST_F(PreflightCertifyTest, AProfileThatChecksTheCertifiedStateListsWhatItFinds) {
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty()) GTEST_SKIP() << "needs the corpus";
    GmtVCheckDocCertified check;
    check.profileCheckOn = false;
    check.historyTolvixOn = true;
    check.historyStatusIndex = 0;
    check.SetLevel(3);
    const std::string list = gmitest::WriteActionList(In("state.kxl"), "Certified state", {&check});
    const std::string profile = In("state.qvp");
    std::ofstream(profile, std::ios::binary)
        << ovtest::ReadFileBytes(std::string(OV_RESOURCES_DIR) + "/DefaultPDFProfiles/Document checks.qvp");
    {
        GmProfileFile file(gmtest::PathOf(profile), false);
        ASSERT_TRUE(file.GetProfile());
        file.GetProfile()->SetSettingText(1034, GString("1"));
        ASSERT_TRUE(file.GetProfile()->AddEmbeddedList(GmProfileBuild::kKeyListsAfter, gmtest::PathOf(list)));
        ASSERT_TRUE(file.WriteToFile());
    }
    const std::string file = In(kPcCorpusFile);
    std::ofstream(file, std::ios::binary) << ovtest::ReadFileBytes(corpus + "/" + kPcCorpusFile);
    const auto listed = [this](const std::string& stem, const std::string& message) {
        return PcCount(ovtest::ReadFileBytes(Out(stem + " items.tsv")), "\t" + message + "\t");
    };
    std::string output;
    EXPECT_NE(Run({file, "--profile", profile, "--out", Out()}, output), 2) << output;
    EXPECT_EQ(listed("annotation-line", "Document is not Certified"), 1u) << output;

    const std::string out = Out("certified.pdf");
    EXPECT_NE(Run({file, "--certify", out, "--out", Out()}, output), 2) << output;
    EXPECT_NE(Run({out, "--profile", profile, "--out", Out()}, output), 2) << output;
    const std::string items = ovtest::ReadFileBytes(Out("certified items.tsv"));
    for (const char* message : {"Document is not Certified", "Not all the saved Certified sessions are valid",
                                "Varnet PDF document is not preflighted without errors"})
        EXPECT_EQ(items.find(message), std::string::npos) << message << "\n" << items;

    std::string tampered = ovtest::ReadFileBytes(out);
    const size_t comment = tampered.find("\n%");
    tampered[comment + 2] = static_cast<char>(tampered[comment + 2] ^ 1);
    const std::string copy = In("tampered.pdf");
    std::ofstream(copy, std::ios::binary) << tampered;
    EXPECT_NE(Run({copy, "--profile", profile, "--out", Out()}, output), 2) << output;
    EXPECT_EQ(listed("tampered", "Not all the saved Certified sessions are valid"), 1u)
        << ovtest::ReadFileBytes(Out("tampered items.tsv"));
}

// A certified file checked again with another profile: the report's
// profile status compares the run's profile with the certified one, setting
// by setting. One more check is "Stricter", the same profile "Match" and one
// check fewer "No match".
TEST_F(PreflightCertifyTest, TheReportComparesTheRunProfileWithTheCertifiedOne) {
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty()) GTEST_SKIP() << "needs the corpus";
    if (!ovtest::HaveTool("pdftotext")) GTEST_SKIP() << "needs pdftotext";
    const std::string shipped =
        ovtest::ReadFileBytes(std::string(OV_RESOURCES_DIR) + "/DefaultPDFProfiles/Document checks.qvp");
    // The shipped profile with one setting changed.
    const auto variant = [&](const char* name, int32_t key, const char* value) {
        const std::string path = In(name);
        std::ofstream(path, std::ios::binary) << shipped;
        if (key == 0) return path;
        GmProfileFile file(gmtest::PathOf(path), false);
        EXPECT_TRUE(file.GetProfile());
        if (!file.GetProfile()) return path;
        file.GetProfile()->SetSettingText(key, GString(value));
        EXPECT_TRUE(file.WriteToFile());
        return path;
    };
    const std::string a = variant("a.qvp", 0, "");
    // PostScript LanguageLevel 3 required: off in the shipped profile.
    const std::string stricter = variant("stricter.qvp", 3018, "1");
    // Fast Web View no longer checked.
    const std::string looser = variant("looser.qvp", 3010, "0");
    const std::string file = In(kPcCorpusFile);
    std::ofstream(file, std::ios::binary) << ovtest::ReadFileBytes(corpus + "/" + kPcCorpusFile);
    const std::string out = Out("certified.pdf");
    std::string output;
    ASSERT_NE(Run({file, "--profile", a, "--certify", out, "--out", Out()}, output), 2) << output;
    // The copy keeps its preflight certificate, with the certified profile
    // and the report database in its preflight record.
    if (ovtest::HaveTool("qpdf")) {
        const std::string flat = Uncompressed(out);
        EXPECT_NE(flat.find("<VP2:type_id>com.palvenne.vudurudiz</VP2:type_id>"), std::string::npos);
        EXPECT_TRUE(std::regex_search(flat, std::regex(R"(/NewProfile \d+ 0 R)"))) << "no certified profile";
        EXPECT_TRUE(std::regex_search(flat, std::regex(R"(/ReportDatabase \d+ 0 R)"))) << "no report database";
    }
    const struct {
        const std::string& profile;
        const char* status;
    } runs[] = {{stricter, "Stricter"}, {a, "Match"}, {looser, "No match"}};
    for (const auto& run : runs) {
        const std::string again = Out("again.pdf");
        std::remove(again.c_str());
        EXPECT_NE(Run({out, "--profile", run.profile, "--certify", again, "--out", Out()}, output), 2) << output;
        const std::string report = ReportText(Out("certified report.pdf"));
        EXPECT_TRUE(std::regex_search(report, std::regex(std::string("Vudurudiz Profile Status +") + run.status +
                                                         "\n")))
            << run.status << "\n" << report;
    }
}
