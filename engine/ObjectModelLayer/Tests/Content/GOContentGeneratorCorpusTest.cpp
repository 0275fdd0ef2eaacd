// Every page of the corpus through the content writer. A page read
// completely is written and parsed back: the two trees must agree. Then
// every such page is written into its document, the document is saved, and
// the saved file must pass qpdf's check wherever the original does and
// render, page by page with pdftoppm at 150 dpi, to exactly the pixels of
// the original page (no pixel may differ); and every page of a saved file
// must paint, read independently with pikepdf, with as many operators of
// each kind in its own content as the original page.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GADict.h"
#include "GAFilter.h"
#include "GAStream.h"
#include "GException.h"
#include "GOContent.h"
#include "GOContentGenerator.h"
#include "GOContentParser.h"
#include "GODocument.h"
#include "GOGeneratorTestSupport.h"
#include "GOPage.h"
#include "GOPageContent.h"
#include "GORenderTestSupport.h"
#include "GOResourceManager.h"
#include "GOSimpleException.h"
#include "GOTextTestSupport.h"
#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "OvTestSupport.h"

namespace {

// At most this many pixels of a known page may differ (a 150 dpi letter
// page has about 2.1 million).
constexpr int64_t kGenKnownDifferenceLimit = 21000;

// Why a known page differs, and by at most how many pixels.
struct GenKnownDifference {
    GenKnownDifference(const char* why, int64_t most = kGenKnownDifferenceLimit) : reason(why), limit(most) {}
    const char* reason;
    int64_t limit;
};

// Pages whose written content renders a fraction of a pixel away from the
// original, with the reason. Every number is written to read back as the
// value the file wrote (the shortest decimal within a ten-billionth of it),
// but an element's whole matrix is written as one "cm" and a text's
// position as one absolute text matrix:
// - text positions the original reached by relative moves ("Td" after
//   "Td") are written as absolute text matrices, whose sums differ from the
//   renderer's own in the last bits and turn anti-aliased glyph edges;
// - a scale and its inverse around text (0.1 then 10, 0.12 then 8.33333)
//   are written as their product: glyphs that the original places exactly
//   on a pixel boundary land a few billionths of a pixel to the other side
//   and are drawn from a neighbouring sub-pixel position.
// The saved file writes every number of its objects with six decimals,
// whatever was written back: a function value 0.5019607843137255 becomes
// 0.501961 and turns a few pixels of a shading by one level.
const std::map<std::string, GenKnownDifference> kGenKnownRenderDifferences = {
    {"XiaoBiaoSong.pdf 1", "text positions summed from relative moves"},
    {"tracemonkey_freetext.pdf 2", "text positions summed from relative moves, anti-aliasing only"},
    {"tracemonkey_freetext.pdf 4", "text positions summed from relative moves, anti-aliasing only"},
    {"tracemonkey_freetext.pdf 5", "text positions summed from relative moves, anti-aliasing only"},
    {"tracemonkey_freetext.pdf 6", "text positions summed from relative moves, anti-aliasing only"},
    {"tracemonkey_freetext.pdf 11", "text positions summed from relative moves, anti-aliasing only"},
    {"tracemonkey_with_editable_annotations.pdf 2", "text positions summed from relative moves, anti-aliasing only"},
    {"tracemonkey_with_editable_annotations.pdf 4", "text positions summed from relative moves, anti-aliasing only"},
    {"tracemonkey_with_editable_annotations.pdf 5", "text positions summed from relative moves, anti-aliasing only"},
    {"tracemonkey_with_editable_annotations.pdf 6", "text positions summed from relative moves, anti-aliasing only"},
    {"tracemonkey_with_editable_annotations.pdf 11", "text positions summed from relative moves, anti-aliasing only"},
    {"canvas.pdf 1", "text under 0.12 then 8.33333 written as their product, glyphs on pixel boundaries"},
    {"canvas.pdf 2", "text under 0.12 then 8.33333 written as their product, glyphs on pixel boundaries"},
    {"file_pdfjs_test.pdf 1", "text under 0.1 then 10 written as their product, glyphs on pixel boundaries"},
    {"file_pdfjs_test.pdf 4", "text under 0.1 then 10 written as their product, glyphs on pixel boundaries"},
    {"file_pdfjs_test.pdf 5", "text under 0.1 then 10 written as their product, glyphs on pixel boundaries"},
    {"issue2948.pdf 1", "text under 0.12 then 8.33333 written as their product, glyph positions"},
    {"issue9949.pdf 1", "rotated text matrices and positions summed from relative moves"},
    {"issue9972-2.pdf 1", "text positions summed from relative moves, anti-aliasing only"},
    {"issue7847_radial.pdf 1", "function values saved with six decimals; the same without any write-back"},
};

// Pages whose original renders the way it does only through the renderers'
// handling of broken content that the written page no longer triggers,
// with the pixels they differ by (at most that much, plus a tenth).
const std::map<std::string, std::pair<int64_t, const char*>> kGenBrokenOriginals = {
    {"issue6413.pdf 1",
     {55625, "a form ends in \"W\" without a path: the renderers keep that clip pending past the form and apply it "
             "at the page's next fill, hiding everything after it; the written page makes that fill inside \"q\"/\"Q\""}},
    {"issue2391-1.pdf 1",
     {2029, "a Tf without its font name, after an unknown keyword: pdftoppm's text after it differs from the page "
            "without the two, which Ghostscript and mutool draw alike; the written page drops them"}},
};

// Pages whose saved content paints with another count of operators than the
// original, with the reason.
const std::map<std::string, const char*> kGenKnownOperatorDifferences = {
    {"issue8702.pdf 1", "a Do of an XObject that is no stream paints nothing and is not written back"},
};

// Reads every original and saved file of `pairs` ("original\tsaved" lines)
// in one run of the painting-operator oracle, and adds to `problems` each
// page whose count of painting operators the saving changed, but for those
// listed with their reason.
void GenComparePaintingOperators(const std::string& pairs, const ovtest::ScratchDir& dir,
                                 std::vector<std::string>& problems) {
    if (pairs.empty()) return;
    // Debian's python3 holds pikepdf, whatever python3 comes first on the search path.
    const std::string python = ovtest::FindTool("/usr/bin/python3");
    if (python.empty()) {
        std::printf("painting operators not compared: Debian's python3 is not installed\n");
        return;
    }
    const std::string list = dir.File("pairs.txt");
    std::ofstream(list, std::ios::binary) << pairs;
    std::string output;
    const int status = ovtest::RunToolCapture(
        {python, ovtest::SourceFile("engine/ObjectModelLayer/Tests/Content/painting_operators_oracle.py"), list}, output);
    if (status == 77) {
        std::printf("painting operators not compared: %s", output.c_str());
        return;
    }
    ASSERT_EQ(status, 0) << output;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> fields;
        std::istringstream split(line);
        for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
        if (fields.empty()) continue;
        if (fields[0].rfind("compared ", 0) == 0) {
            std::printf("pages whose painting operators were counted: %s\n", fields[0].c_str() + 9);
            continue;
        }
        const std::string page = fields.size() > 2 ? fields[1] + " " + fields[2] : line;
        const auto known = kGenKnownOperatorDifferences.find(page);
        if (known != kGenKnownOperatorDifferences.end()) {
            std::printf("%s: painting operators differ (%s)\n", line.c_str(), known->second);
            continue;
        }
        problems.push_back("painting operators: " + line);
    }
}

// The render tests take the part of the corpus they cover as their parameter.
class GOContentGeneratorCorpusTest : public gotexttest::TextTest, public ::testing::WithParamInterface<int> {
protected:
    static GPathName GenCorpusPath(const std::string& path) {
        return GPathName(GString(path.c_str(), GUTF8Encoding::Instance()));
    }
};

TEST_F(GOContentGeneratorCorpusTest, WrittenPagesParseBackToTheSameTree) {
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    if (files.empty()) GTEST_SKIP() << "corpus not present";
    int32_t compared = 0;
    int32_t incomplete = 0;
    std::vector<std::string> differing;
    for (const std::string& file : files) {
        std::unique_ptr<GODocument> document;
        try {
            document.reset(new GODocument(GenCorpusPath(file)));
        } catch (const GException&) {
            continue;  // files the reader refuses are the reader tests' business
        }
        int32_t count = 0;
        try {
            count = document->GetPageCount();
        } catch (const GException&) {
            continue;
        }
        for (int32_t index = 0; index < count; ++index) {
            SCOPED_TRACE(file + " page " + std::to_string(index + 1));
            GSharedObject<GOPage> page;
            GOContent* content = nullptr;
            try {
                page = document->GetPage(index);
            } catch (const GException&) {
                break;  // a page tree whose count overstates its pages ends here
            }
            try {
                content = page ? page->GetContent() : nullptr;
            } catch (const GException&) {
                continue;
            }
            if (!gorendertest::IsComplete(content)) {
                ++incomplete;
                continue;
            }
            GBuffer written;
            try {
                GOContentGenerator::Generate(*content, *page->GetResourceManager(), written);
            } catch (const GException&) {
                differing.push_back(file + " page " + std::to_string(index + 1) + ": writing failed");
                continue;
            }
            GOPageContent again(nullptr);
            GTable<GAStream> streams;
            streams.Append(GAStream(document->GetGADoc(), GADict(document->GetGADoc(), kGADirect), written,
                                    GTable<GAFilter>(), 1));
            try {
                GOContentParser parser;
                parser.Parse(streams, page->GetResourceManager(), again);
            } catch (const GException&) {
                differing.push_back(file + " page " + std::to_string(index + 1) + ": written stream does not parse");
                continue;
            }
            const std::string diff =
                gogentest::CompareTrees(gogentest::DescribeTree(*content), gogentest::DescribeTree(again));
            if (!diff.empty()) differing.push_back(file + " page " + std::to_string(index + 1) + ": " + diff);
            ++compared;
        }
    }
    std::printf("pages written and parsed back %d, not read completely %d\n", compared, incomplete);
    EXPECT_GT(compared, 0);
    std::string list;
    for (const std::string& line : differing) list += line + "\n";
    EXPECT_TRUE(differing.empty()) << list;
}

// The corpus in parts (every fourth file), so that the parts of this long
// test run in different shards.
constexpr int kGenRenderParts = 4;


TEST_P(GOContentGeneratorCorpusTest, SavedPagesPassTheCheckAndRenderAlike) {
    std::vector<std::string> files;
    {
        const std::vector<std::string> all = ovtest::CorpusPdfFiles();
        for (size_t i = 0; i < all.size(); ++i)
            if (static_cast<int>(i % kGenRenderParts) == GetParam()) files.push_back(all[i]);
    }
    if (files.empty()) GTEST_SKIP() << "corpus not present";
    if (!ovtest::HaveTool("qpdf") || !ovtest::HaveTool("pdftoppm")) GTEST_SKIP() << "qpdf or pdftoppm missing";
    ovtest::ScratchDir dir;
    int32_t rendered = 0;
    std::vector<std::string> problems;
    // Every saved file stays for one reading of all of them by pikepdf.
    std::string pairs;
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string& file = files[i];
        const std::string saved = dir.File("saved" + std::to_string(i) + ".pdf");
        const std::vector<int32_t> written = gorendertest::WriteBackPages(file, saved, [](GOPage&, GOContent& content) {
            content.MarkModified();
            return true;
        });
        rendered += gorendertest::CompareSavedPages(file, saved, written, dir.Path(), problems);
        if (!written.empty()) pairs += file + "\t" + saved + "\n";
    }
    std::printf("pages written, saved and rendered %d\n", rendered);
    EXPECT_GT(rendered, 0);
    GenComparePaintingOperators(pairs, dir, problems);
    std::string list;
    for (const std::string& line : problems) list += line + "\n";
    EXPECT_TRUE(problems.empty()) << list;
}

INSTANTIATE_TEST_SUITE_P(, GOContentGeneratorCorpusTest, ::testing::Range(0, kGenRenderParts));

}  // namespace

int64_t gorendertest::AllowedDifferingPixels(const std::string& name, std::string& why) {
    const auto known = kGenKnownRenderDifferences.find(name);
    if (known != kGenKnownRenderDifferences.end()) {
        why = known->second.reason;
        return known->second.limit;
    }
    const auto broken = kGenBrokenOriginals.find(name);
    if (broken != kGenBrokenOriginals.end()) {
        why = broken->second.second;
        return broken->second.first + broken->second.first / 10 + 50;
    }
    return 0;
}
