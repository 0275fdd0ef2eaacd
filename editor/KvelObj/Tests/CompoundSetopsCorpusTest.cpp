// Real geometry: the filled paths of the first pages of 20 corpus files
// (read by corpus_fill_paths.py), each a compound, united in pairs and
// offset by 3 pt either way, against Clipper's union and offset.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "CompoundSetops.h"
#include "OvTestSupport.h"
#include "SetopOracle.h"

namespace {

using namespace kvelobjtest;

struct CorpusPage {
    std::string name;
    std::vector<Rings> paths;
};

// Parses the script's output line by line: "page" starts a page, "path" a path in the last page,
// and "ring" adds points to the last path. A path before the first page, or a ring before a page's
// first path, is skipped, so back() is not called on an empty vector.
std::vector<CorpusPage> ReadPages(const std::string& text) {
    std::vector<CorpusPage> pages;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string word;
        fields >> word;
        if (word == "page") {
            pages.emplace_back();
            fields >> pages.back().name;
        } else if (word == "path" && !pages.empty()) {
            pages.back().paths.emplace_back();
        } else if (word == "ring" && !pages.empty() && !pages.back().paths.empty()) {
            Ring r;
            // Points are read in pairs until a read fails, so a last x without its y is dropped.
            int32_t x, y;
            while (fields >> x >> y) r.push_back(Point(x, y));
            pages.back().paths.back().push_back(r);
        }
    }
    return pages;
}

TEST(CompoundSetopsCorpus, PairsUnitedAndOffsetAgreeWithClipper) {
    const std::string python = ovtest::FindTool("/usr/bin/python3");
    if (python.empty()) GTEST_SKIP() << "needs python3";
    std::vector<std::string> args = {python, ovtest::SourceFile("editor/KvelObj/Tests/corpus_fill_paths.py"), "20", "40"};
    for (const std::string& f : ovtest::CorpusPdfFiles()) args.push_back(f);
    std::string output;
    ASSERT_EQ(ovtest::RunToolCapture(args, output), 0) << output;
    const std::vector<CorpusPage> pages = ReadPages(output);
    ASSERT_EQ(pages.size(), 20u);
    int united = 0, offset = 0;
    for (const CorpusPage& page : pages) {
        std::vector<std::unique_ptr<Compound>> compounds;
        for (const Rings& rings : page.paths) compounds.push_back(MakeCompound(rings));
        // Takes paths 0 and 1, then 2 and 3; with an odd count the last one stays unpaired.
        // Writing i + 1 < size() avoids the unsigned wrap of size() - 1 on a page without paths.
        for (size_t i = 0; i + 1 < compounds.size(); i += 2) {
            const std::unique_ptr<Compound> u(UniteCompounds({compounds[i].get(), compounds[i + 1].get()}));
            const ClipperLib::Paths got = ToPaths(*u);
            const ClipperLib::Paths expected = ClipperSetop(0, {ToPaths(*compounds[i]), ToPaths(*compounds[i + 1])});
            // Allows an average drift of one unit along the longer outline; the 4 leaves some room
            // when both results are empty.
            const double bound = std::max(Perimeter(got), Perimeter(expected)) + 4;
            EXPECT_LE(XorArea(got, expected), bound) << page.name << " pair " << i;
            ++united;
        }
        // Clipper offsets at 64 times the scale (its vertices are rounded
        // as it goes), with the arc tolerance of one unit scaled alike.
        for (size_t i = 0; i < compounds.size() && i < 10; ++i)
            for (int32_t d : {3000, -3000}) {
                const std::unique_ptr<Compound> o(OffsetCompound(*compounds[i], d, 0, nullptr));
                const ClipperLib::Paths got = ToPaths(*o);
                ClipperLib::ClipperOffset clipper(2.0, 64.0);
                // Clipper's offset goes by the direction of its contours, so the even-odd rule is
                // resolved first.
                clipper.AddPaths(Scaled(EvenOdd(ToPaths(*compounds[i])), 64), ClipperLib::jtRound,
                                 ClipperLib::etClosedPolygon);
                ClipperLib::Paths expected;
                clipper.Execute(expected, 64.0 * d);
                // Lengths grow by 64 and areas by 64 * 64 = 4096, so both are brought back to the
                // compound's own units before they are compared.
                const double bound = 2 * std::max(Perimeter(got), Perimeter(expected) / 64) + 4;
                EXPECT_LE(XorArea(Scaled(got, 64), expected) / 4096, bound) << page.name << " path " << i << " " << d;
                ++offset;
            }
    }
    EXPECT_GT(united, 40);
    // Twenty pages with at most 10 paths and two distances give at most 400 offsets, so more than
    // half of these must have run.
    EXPECT_GT(offset, 200);
}

}  // namespace
