// The main job's results stay the same while its speed work goes on: the
// listings and the report texts (their dates masked) of corpus files, of a
// merge of them, of a page with 1,024 link annotations and of 240 text pages
// (more than the report database keeps in memory) equal the digests that the
// job made before that work. SameResults/same_results.py makes the inputs,
// runs the job once over all of them and prints the digests.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "OvTestSupport.h"

namespace {

// The digest lines of the expected file; `names` gets the corpus files it
// lists (the generated inputs are made by the script itself).
std::vector<std::string> ExpectedDigests(std::vector<std::string>& names) {
    std::istringstream in(ovtest::ReadFileBytes(ovtest::SourceFile("tools/OvPreflight/Tests/SameResults/expected-digests.tsv")));
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        lines.push_back(line);
        const std::string name = line.substr(0, line.find('\t'));
        if (name != "links-1024.pdf" && name != "text-240.pdf" && name != "merged.pdf") names.push_back(name);
    }
    return lines;
}

TEST(PreflightSameResultsTest, ListingsAndReportTextsEqualThoseMadeBeforeTheSpeedWork) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "needs the corpus";
    if (!ovtest::HaveTool("qpdf") || !ovtest::HaveTool("pdftotext")) GTEST_SKIP() << "needs qpdf and pdftotext";
    std::vector<std::string> names;
    const std::vector<std::string> expected = ExpectedDigests(names);
    ASSERT_FALSE(names.empty());
    ovtest::ScratchDir scratch;
    std::vector<std::string> args = {"/usr/bin/python3",
                                     ovtest::SourceFile("tools/OvPreflight/Tests/SameResults/same_results.py"),
                                     OV_PREFLIGHT_TOOL, scratch.File("work"), ovtest::CorpusDir()};
    args.insert(args.end(), names.begin(), names.end());
    std::string output;
    EXPECT_EQ(0, ovtest::RunToolCapture(args, output));
    std::istringstream in(output);
    std::vector<std::string> actual;
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) actual.push_back(line);
    ASSERT_EQ(expected.size(), actual.size()) << output;
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(expected[i], actual[i]);
}

}  // namespace
