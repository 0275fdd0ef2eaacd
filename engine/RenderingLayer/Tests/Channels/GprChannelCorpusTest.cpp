// The spot channels of every page of the corpus against the separations
// Ghostscript's tiffsep device writes (GprChannelCorpusOracle.py): every
// spot plate it puts ink on is one of the page's channels, every channel is
// a plate it writes, and the channels are in name order.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GException.h"
#include "GOColorInfoReport.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOVGatherColorInfo.h"
#include "GprChannelSet.h"
#include "GprChannelTestSupport.h"
#include "OvTestSupport.h"

namespace {

// Runs one external script over the whole corpus and turns its tab-separated output into a map
// from file stem and page index to two sets of plate names. The test then opens the same files
// through the object model, gathers each page's colour information into a report, builds a channel
// set from it and compares the names with the map. Pages that either side cannot supply are
// skipped, so the totals checked at the end keep the test from passing with almost nothing
// compared.
std::set<std::string> GprCorpusList(const std::string& joined) {
    std::set<std::string> out;
    // A lone "-" marks an empty list; split like the rest it would become a plate called "-".
    if (joined == "-") return out;
    std::istringstream words(joined);
    for (std::string plate; std::getline(words, plate, '|');) out.insert(plate);
    return out;
}

// Drops the directory and the last extension only, so "/x/a.b.pdf" gives "a.b". The result must
// equal the script's first column, or the page lookup misses.
std::string GprCorpusName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

class GprChannelCorpusTest : public gprtest::ObjectModelTest {};

}  // namespace

TEST_F(GprChannelCorpusTest, SpotChannelsAreThePlatesGhostscriptSeparates) {
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    if (files.empty()) GTEST_SKIP() << "corpus not present";
    if (!ovtest::HaveTool("gs")) GTEST_SKIP() << "Ghostscript not installed";
    std::vector<std::string> args = {"/usr/bin/python3",
                                     ovtest::SourceFile("engine/RenderingLayer/Tests/Channels/GprChannelCorpusOracle.py")};
    args.insert(args.end(), files.begin(), files.end());
    std::string output;
    ASSERT_EQ(ovtest::RunToolCapture(args, output), 0);
    // name + " " + page -> (written, inked)
    std::map<std::string, std::pair<std::set<std::string>, std::set<std::string>>> oracle;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> cols;
        std::istringstream fields(line);
        for (std::string col; std::getline(fields, col, '\t');) cols.push_back(col);
        // An empty last field would not be pushed by getline, so a row needs its "-" to reach four
        // columns.
        if (cols.size() != 4) continue;
        oracle[cols[0] + " " + cols[1]] = {GprCorpusList(cols[2]), GprCorpusList(cols[3])};
    }
    ASSERT_FALSE(oracle.empty());
    int32_t compared = 0;
    int32_t withSpots = 0;
    for (const std::string& file : files) {
        const std::string name = GprCorpusName(file);
        std::unique_ptr<GODocument> document = gprtest::OpenDocument(file);
        if (!document) continue;
        int32_t count = 0;
        try {
            count = document->GetPageCount();
        } catch (const GException&) {
            continue;
        }
        // Page indices count from 0 and go into the lookup key as they are; at most the first 200
        // pages of a document are tried.
        for (int32_t index = 0; index < count && index < 200; ++index) {
            const auto expected = oracle.find(name + " " + std::to_string(index));
            if (expected == oracle.end()) continue;  // a page Ghostscript refused
            // A fresh report for each page keeps one page's colorants out of the next page's
            // channels.
            GOColorInfoReport report(0);
            try {
                GSharedObject<GOPage> page = document->GetPage(index);
                if (!page) continue;
                GOVGatherColorInfo gather(&report, 1, true, false);
                page->Accept(gather);
            } catch (const GException&) {
                continue;
            }
            GprChannelSet set(report);
            std::set<std::string> ours;
            for (int32_t i = 0; i < set.GetSpotCount(); ++i) {
                ours.insert(gprtest::Text(set.GetSpot(i).name));
                // Order is checked on the set itself, because "ours" sorts its names; the strict
                // comparison also rejects duplicates.
                if (i > 0) {
                    EXPECT_LT(set.GetSpot(i - 1).name.Compare(set.GetSpot(i).name), 0) << name;
                }
            }
            const std::set<std::string>& written = expected->second.first;
            const std::set<std::string>& inked = expected->second.second;
            // With written {A, B} and inked {A}, channels {A} or {A, B} pass, {B} fails here and
            // {A, C} fails in the next loop.
            for (const std::string& plate : inked)
                EXPECT_TRUE(ours.count(plate)) << name << " page " << index << ": inked plate " << plate;
            for (const std::string& channel : ours)
                EXPECT_TRUE(written.count(channel)) << name << " page " << index << ": channel " << channel;
            ++compared;
            if (!ours.empty()) ++withSpots;
        }
    }
    EXPECT_GT(compared, 200);
    EXPECT_GT(withSpots, 0);
    std::printf("compared %d pages, %d with spot channels\n", compared, withSpots);
}
