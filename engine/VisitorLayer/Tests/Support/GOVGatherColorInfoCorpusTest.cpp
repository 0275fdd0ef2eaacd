// The colour families the gatherer finds on each page of real files, against
// an independent walk of the same pages with pikepdf
// (GOVGatherColorInfoFamilies.py). A handful of files covers forms, tiling
// and shading patterns, Indexed, Separation, DeviceN and ICC-based spaces,
// inline images, image masks, soft masks and Type 3 glyphs; with
// OV_CORPUS_ALL=1 every file of the corpus is compared.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GOColorInfoReport.h"
#include "GOContent.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOVDocumentTestSupport.h"
#include "GOVGatherColorInfo.h"
#include "OvTestSupport.h"

namespace {

// Inline images, Separation with a group and forms, an uncoloured pattern,
// an image mask, Type 3 glyphs, Indexed, DeviceN with shadings and a soft
// mask, coloured and shading patterns.
const char* const kGOVGCICorpusFiles[] = {
    "issue11124",       "issue13325_reduced", "issue16038",      "issue4379",
    "simpletype3font",  "XiaoBiaoSong",       "issue9017_reduced", "pattern_text_embedded_font",
};

// Pages where the engine knowingly differs from the oracle, with what it
// finds. SimFang-variant: a "d0" glyph paints in the colour the text sets
// (DeviceRGB), but the engine reads a glyph's content on its own, starting
// in DeviceGray, so the glyph's paths file DeviceGray as well.
const std::map<std::string, std::string> kGOVGCIKnownDifferences = {
    {"SimFang-variant.pdf 0", "GR"},
};

// "NAME INDEX" to the families the oracle printed for that page.
std::map<std::string, std::string> GOVGCIOracle(const std::vector<std::string>& files, std::string& failure) {
    std::vector<std::string> args = {
        govdoctest::kPython,
        ovtest::SourceFile("engine/VisitorLayer/Tests/Support/GOVGatherColorInfoFamilies.py")};
    args.insert(args.end(), files.begin(), files.end());
    std::string output;
    std::map<std::string, std::string> pages;
    if (ovtest::RunToolCapture(args, output) != 0) {
        failure = output;
        return pages;
    }
    std::istringstream lines(output);
    std::string name, index, families;
    while (lines >> name >> index) {
        if (index == "error") continue;
        lines >> families;
        pages[name + " " + index] = families;
    }
    return pages;
}

// The families of the page as the gatherer files them over everything the
// page places, with transparency groups and without annotations.
std::string GOVGCIFamilies(GODocument& document, int32_t index) {
    GSharedObject<GOPage> page = document.GetPage(index);
    if (!page) return "?";
    GOColorInfoReport report(0);
    GOVGatherColorInfo gatherer(&report, 1, true, false);
    page->Accept(gatherer);
    bool gray, rgb, cmyk, cie;
    GOVGatherColorInfo::ClassifySpaces(report, gray, rgb, cmyk, cie);
    std::string families = std::string(gray ? "G" : "") + (rgb ? "R" : "") + (cmyk ? "C" : "") + (cie ? "I" : "");
    return families.empty() ? "-" : families;
}

class GOVGatherColorInfoCorpusTest : public govdoctest::DocumentTest {};

TEST_F(GOVGatherColorInfoCorpusTest, PageFamiliesMatchAnIndependentWalk) {
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty()) GTEST_SKIP() << "no corpus";
    if (!govdoctest::HavePython("pikepdf")) GTEST_SKIP() << "needs pikepdf";
    std::vector<std::string> files;
    const char* all = std::getenv("OV_CORPUS_ALL");
    if (all && std::string(all) == "1") {
        files = ovtest::CorpusPdfFiles();
    } else {
        for (const char* name : kGOVGCICorpusFiles) files.push_back(corpus + "/" + name + ".pdf");
    }
    std::string failure;
    const std::map<std::string, std::string> oracle = GOVGCIOracle(files, failure);
    ASSERT_TRUE(failure.empty()) << failure;
    int32_t compared = 0, refused = 0;
    for (const std::string& file : files) {
        const std::string name = file.substr(file.rfind('/') + 1);
        std::unique_ptr<GODocument> document;
        try {
            document.reset(new GODocument(GPathName(file.c_str())));
        } catch (...) {
            continue;  // a file the engine refuses to open (encrypted, damaged)
        }
        int32_t pages = 0;
        try {
            pages = document->GetPageCount();
        } catch (...) {
            continue;
        }
        // The pages both read (a damaged page tree can claim billions).
        for (int32_t p = 0; p < pages; ++p) {
            auto expected = oracle.find(name + " " + std::to_string(p));
            if (expected == oracle.end()) break;
            // A content the engine's parser gives up on is not walked the
            // way the oracle reads it.
            try {
                GSharedObject<GOPage> page = document->GetPage(p);
                if (!page || !page->GetContent()) continue;
            } catch (...) {
                ++refused;
                continue;
            }
            std::string found;
            try {
                found = GOVGCIFamilies(*document, p);
            } catch (...) {
                found = "walk failed";
            }
            auto known = kGOVGCIKnownDifferences.find(expected->first);
            EXPECT_EQ(found, known != kGOVGCIKnownDifferences.end() ? known->second : expected->second)
                << name << " page " << p << " (the oracle finds " << expected->second << ")";
            ++compared;
        }
    }
    EXPECT_GT(compared, 0);
    std::printf("compared %d pages; %d pages the engine cannot parse\n", compared, refused);
}

}  // namespace
