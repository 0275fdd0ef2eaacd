// Colour remapping run from stored action lists: a remap table that a
// profile builds, saved with its rules into a list file, read back and run
// over corpus files; and the gray-to-CMYK-black fix, which a run expands
// into its own chain. Ghostscript shows the plates and ink coverage of the
// saved files, qpdf checks them and shows the rewritten content.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "GADict.h"
#include "GADocSaveParams.h"
#include "GBuffer.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOContextScope.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOResourceManager.h"
#include "GOTintValue.h"
#include "GOVActor.h"
#include "GOVChangeColorRemap.h"
#include "GOVChangeGrayToCMYKBlack.h"
#include "GOVColorRemapData.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GOVScope.h"
#include "GOVSelectOperator.h"
#include "GOVTable.h"
#include "GOValueDict.h"
#include "GPathName.h"
#include "GmActionList.h"
#include "GmActionListFile.h"
#include "GmActionListVisitors.h"
#include "GmInterpreterTestSupport.h"
#include "GmProfileVisitorBuilder.h"
#include "OvTestSupport.h"

namespace {

// A one-page file of 100 x 100 points painting the content with the
// resources; `more` are the objects from 5 on.
void WriteOnePage(const std::string& path, const std::string& resources, const std::string& content,
                  const std::vector<std::string>& more = {}) {
    std::vector<std::string> bodies = {
        "<< /Type /Catalog /Pages 2 0 R >>", govfixture::kPagesObject,
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Resources << " + resources + " >> /Contents 4 0 R >>",
        govfixture::Stream("", content)};
    bodies.insert(bodies.end(), more.begin(), more.end());
    govfixture::WriteFile(path, govfixture::PdfOfObjects(bodies));
}

class GmColorRemapActionListTest : public gmitest::InterpreterTest {
protected:
    // A list file of a select-all and the actions.
    std::string WriteList(const std::string& name, const std::vector<GOVisitorBase*>& actions) {
        GOVSelectOperator all(GOVSelectOperator::kSelectAll);
        std::vector<GOVisitorBase*> stored = {&all};
        stored.insert(stored.end(), actions.begin(), actions.end());
        return gmitest::WriteActionList(File(name + ".kxl"), name.c_str(), stored);
    }
    // Runs the list over the file and saves the result; the built actions
    // are handed to `inspect` first.
    std::string RunList(const std::string& list, const std::string& input, const std::string& output,
                        const std::function<void(const GTable<GOVisitorBase*>&)>& inspect = nullptr) {
        GmActionListFile file(gmtest::PathOf(list), false);
        EXPECT_TRUE(file.IsValid());
        GTable<GOVisitorBase*> built;
        EXPECT_EQ(ReadStoredActions(*file.GetActionList(), built), 0);
        if (inspect) inspect(built);
        GOVTable chain;
        for (int32_t i = 0; i < built.Count(); ++i) chain.Append(built[i]);
        GODocument document(GPathName(input.c_str()));
        GOVDefaultActor actor;
        actor.Run(&document, chain, GOVScope(GOVScope::kEveryPage));
        const std::string saved = File(output);
        document.Save(GADocSaveParams(0, GPathName(saved.c_str()), 0, 0));
        return saved;
    }
    // The plate names Ghostscript separates the file into.
    std::set<std::string> Plates(const std::string& pdf, const std::string& tag) {
        const std::string folder = File("plates-" + tag);
        std::filesystem::create_directories(folder);
        EXPECT_EQ(ovtest::RunTool({"gs", "-q", "-dSAFER", "-dNOPAUSE", "-dBATCH", "-sDEVICE=tiffsep", "-r10",
                                   "-o", folder + "/p%d.tif", pdf}),
                  0);
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const std::string leaf = entry.path().filename().string();
            const size_t open = leaf.find('('), close = leaf.rfind(')');
            if (open != std::string::npos && close != std::string::npos && close > open)
                names.insert(leaf.substr(open + 1, close - open - 1));
        }
        return names;
    }
    // The ink coverage of every page: C, M, Y, K.
    std::vector<std::vector<double>> Coverage(const std::string& pdf) {
        std::string text;
        EXPECT_EQ(ovtest::RunToolCapture({"gs", "-q", "-dSAFER", "-dNOPAUSE", "-dBATCH", "-sDEVICE=inkcov", "-o", "-",
                                          pdf},
                                         text),
                  0);
        std::vector<std::vector<double>> pages;
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream words(line);
            std::vector<double> inks(4);
            std::string cmyk;
            if (words >> inks[0] >> inks[1] >> inks[2] >> inks[3] >> cmyk && cmyk == "CMYK") pages.push_back(inks);
        }
        return pages;
    }
};

}  // namespace

TEST_F(GmColorRemapActionListTest, AProfilesRemapTableRunsFromAList) {
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty()) GTEST_SKIP() << "no corpus";
    if (!ovtest::HaveTool("qpdf") || !ovtest::HaveTool("gs")) GTEST_SKIP() << "qpdf or gs missing";
    // The profile's remapping of spot colours to CMYK: its first remap table.
    GOVTable table;
    GmProfileVisitorBuilder(table, &Profile({{1007, "1"}, {10000, "1"}, {10200, "1"}}));
    GOVChangeColorRemap* remap = nullptr;
    for (int32_t i = 0; i < table.Count() && !remap; ++i)
        remap = dynamic_cast<GOVChangeColorRemap*>(table.GetVisitors()[i]);
    ASSERT_TRUE(remap);
    ASSERT_EQ(remap->GetRuleCount(), 1);
    ASSERT_EQ(remap->GetRule(0).GetSourceColorSpace(), 8);
    const std::string list = WriteList("spots", {remap});

    const struct {
        const char* name;
        std::set<std::string> before, after;
    } files[] = {
        {"issue6127", {"Cyan", "Magenta", "Yellow", "Black", "470", "PANTONE 167 CV"}, {"Cyan", "Magenta", "Yellow", "Black"}},
        {"issue925", {"Cyan", "Magenta", "Yellow", "Black"}, {"Cyan", "Magenta", "Yellow", "Black"}},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        const std::string input = corpus + "/" + file.name + ".pdf";
        const std::string saved = RunList(list, input, std::string(file.name) + "-remapped.pdf",
                                          [](const GTable<GOVisitorBase*>& built) {
                                              ASSERT_EQ(built.Count(), 2);
                                              auto* loaded = dynamic_cast<GOVChangeColorRemap*>(built[1]);
                                              ASSERT_TRUE(loaded);
                                              ASSERT_EQ(loaded->GetRuleCount(), 1);
                                              EXPECT_EQ(loaded->GetRule(0).GetTargetColorSpace(), 3);
                                          });
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
        EXPECT_EQ(Plates(input, std::string(file.name) + "-before"), file.before);
        EXPECT_EQ(Plates(saved, std::string(file.name) + "-after"), file.after);
        // The spot's ink now prints through the process plates; what printed
        // there before still does.
        const auto before = Coverage(input);
        const auto after = Coverage(saved);
        ASSERT_EQ(before.size(), after.size());
        for (size_t page = 0; page < before.size(); ++page)
            for (int32_t ink = 0; ink < 4; ++ink) EXPECT_GE(after[page][ink] + 1e-4, before[page][ink]) << page;
    }
}

TEST_F(GmColorRemapActionListTest, GrayBecomesCMYKBlackFromAList) {
    if (!ovtest::HaveTool("qpdf") || !ovtest::HaveTool("gs")) GTEST_SKIP() << "qpdf or gs missing";
    const std::string input = File("gray.pdf");
    WriteOnePage(input, "", "0.25 g 0 0 50 50 re f 0.6 G 4 w 60 60 30 30 re S");
    GOVChangeGrayToCMYKBlack fix;
    const std::string list = WriteList("gray", {&fix});
    const std::string saved = RunList(list, input, "gray-black.pdf");
    EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
    std::string text;
    ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--qdf", "--object-streams=disable", "--no-original-object-ids", saved,
                                      "-"},
                                     text),
              0);
    // The operands of every colour operator of the content, in order.
    std::vector<std::string> colours;
    std::istringstream words(text);
    std::vector<std::string> operands;
    for (std::string word; words >> word;) {
        if (word == "k" || word == "K" || word == "g" || word == "G") {
            std::string joined;
            for (const std::string& operand : operands) {
                char value[16];
                std::snprintf(value, sizeof value, "%.2f", std::stod(operand));
                joined += (joined.empty() ? "" : " ") + std::string(value);
            }
            colours.push_back(joined + " " + word);
        }
        if (word.find_first_not_of("0123456789.-") == std::string::npos) {
            operands.push_back(word);
            if (operands.size() > 4) operands.erase(operands.begin());
        } else {
            operands.clear();
        }
    }
    EXPECT_EQ(colours, (std::vector<std::string>{"0.00 0.00 0.00 0.75 k", "0.00 0.00 0.00 0.40 K"}));
    // Only the Black plate carries ink.
    const auto coverage = Coverage(saved);
    ASSERT_EQ(coverage.size(), 1u);
    EXPECT_EQ(coverage[0][0], 0);
    EXPECT_EQ(coverage[0][1], 0);
    EXPECT_EQ(coverage[0][2], 0);
    EXPECT_GT(coverage[0][3], 0);
}

// A channel rule moves a spot colour onto one process plate: a fixture's
// "PANTONE x" and issue6127's "470" go to the Magenta plate. Ghostscript
// separates the saved first page into the process plates alone, the
// Magenta plate carries the spot's ink where the spot was and its own ink
// elsewhere, and the other plates stay as they were (text left out: it is
// drawn with substitute widths, see the render tests).
TEST_F(GmColorRemapActionListTest, ASpotMovesOntoOneProcessPlateFromAList) {
    if (!ovtest::HaveTool("qpdf") || !ovtest::HaveTool("gs") || !govdoctest::HavePython("PIL"))
        GTEST_SKIP() << "qpdf, gs or PIL missing";
    const std::string fixture = File("spot.pdf");
    WriteOnePage(fixture, "/ColorSpace << /Sp 5 0 R >>",
                 "/Sp cs 0.6 scn 10 10 35 35 re f 0.3 0 0 0 k 55 55 35 35 re f 0 0.2 0 0 k 10 55 35 35 re f",
                 {"[/Separation /PANTONE#20x /DeviceCMYK << /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] "
                  "/C1 [0 0.5 1 0] /N 1 >>]"});
    const std::string corpus = ovtest::CorpusDir();
    const struct {
        const char* name;
        std::string input;
        const char* resource;
        const char* spot;
    } files[] = {
        {"fixture", fixture, "Sp", "PANTONE x"},
        {"issue6127", corpus.empty() ? std::string() : corpus + "/issue6127.pdf", "CS0", "470"},
    };
    const std::string script = ovtest::SourceFile("engine/ProfileInterpreter/Tests/GmPlateMove.py");
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        if (file.input.empty()) continue;
        std::string list;
        {
            // The rule's colour is the file's own spot, as an editor picks it.
            GODocument document(GPathName(file.input.c_str()));
            GOContextScope scope(&document);
            GSharedObject<GOPage> page = document.GetPage(0);
            GOColorSpaceResource* spot = page->GetResourceManager()->GetColorSpace(GBuffer(file.resource), false, true);
            ASSERT_TRUE(spot);
            GOVColorRemapData move;
            move.SetSourceKind(GOVColorRemapData::kSourceChannel);
            move.SetChannel(GOVColorRemapData::kChannelSpot);
            move.SetSourceColor(GOColorSpec(spot, new GOTintValue(1)));
            move.SetTargetKind(GOVColorRemapData::kTargetMoveChannel);
            move.SetTargetChannel(GOVColorRemapData::kChannelMagenta);
            GOVColorRemapData rest;
            rest.SetSourceKind(GOVColorRemapData::kSourceAllOther);
            GTable<GOVColorRemapData*> rules;
            rules.Append(&move);
            rules.Append(&rest);
            GOVChangeColorRemap remap(rules, GOVChangeColorRemap::kFillAndStroke);
            list = WriteList(std::string("plate-") + file.name, {&remap});
        }
        const std::string saved =
            RunList(list, file.input, std::string(file.name) + "-magenta.pdf", [](const GTable<GOVisitorBase*>& built) {
                ASSERT_EQ(built.Count(), 2);
                auto* loaded = dynamic_cast<GOVChangeColorRemap*>(built[1]);
                ASSERT_TRUE(loaded);
                ASSERT_EQ(loaded->GetRuleCount(), 2);
                EXPECT_EQ(loaded->GetRule(0).GetChannel(), GOVColorRemapData::kChannelSpot);
                EXPECT_EQ(loaded->GetRule(0).GetTargetChannel(), GOVColorRemapData::kChannelMagenta);
                EXPECT_TRUE(loaded->GetRule(0).SourceSeparation());
            });
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
        const std::set<std::string> process = {"Cyan", "Magenta", "Yellow", "Black"};
        std::set<std::string> withSpot = process;
        withSpot.insert(file.spot);
        EXPECT_EQ(ovtest::SeparationPlates(file.input, File(std::string(file.name) + "-names-before")), withSpot);
        EXPECT_EQ(ovtest::SeparationPlates(saved, File(std::string(file.name) + "-names-after")), process);
        const std::string before = File(std::string(file.name) + "-ink-before");
        const std::string after = File(std::string(file.name) + "-ink-after");
        for (const auto& [pdf, folder] : {std::make_pair(file.input, before), std::make_pair(saved, after)}) {
            std::filesystem::create_directories(folder);
            ASSERT_EQ(ovtest::RunTool({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=tiffsep", "-r20",
                                       "-dFILTERTEXT", "-dFirstPage=1", "-dLastPage=1", "-o", folder + "/p.tif", pdf}),
                      0);
        }
        std::string out;
        ASSERT_EQ(ovtest::RunToolCapture({govdoctest::kPython, script, before, after, file.spot, "Magenta"}, out), 0)
            << out;
        std::cout << file.name << ": " << out;
        int moved = -1, others = -1, spotInk = 0, plateInk = 0;
        ASSERT_EQ(std::sscanf(out.c_str(), "moved=%d others=%d spot=%d plate=%d", &moved, &others, &spotInk, &plateInk),
                  4)
            << out;
        EXPECT_GT(spotInk, 0);
        EXPECT_GE(plateInk, spotInk);
        // The tint is kept: Magenta at the spot's tint, sampled from 8 bits.
        EXPECT_LE(moved, 2) << out;
        EXPECT_LE(others, 0) << out;
        // A viewer that does not separate paints the new Separation through
        // its alternate: the fixture's spot square shows Magenta at 0.6, not
        // black.
        if (file.input == fixture && ovtest::HaveTool("pdftoppm")) {
            const std::string prefix = File("composite");
            ASSERT_EQ(ovtest::RunTool({"pdftoppm", "-r", "72", "-x", "27", "-y", "73", "-W", "1", "-H", "1", "-singlefile",
                                       saved, prefix}),
                      0);
            const std::string ppm = ovtest::ReadFileBytes(prefix + ".ppm");
            ASSERT_GE(ppm.size(), 3u);
            const unsigned char* rgb = reinterpret_cast<const unsigned char*>(ppm.data() + ppm.size() - 3);
            EXPECT_GT(rgb[0], 200) << int(rgb[0]) << " " << int(rgb[1]) << " " << int(rgb[2]);
            EXPECT_LT(rgb[1], 170) << int(rgb[0]) << " " << int(rgb[1]) << " " << int(rgb[2]);
            EXPECT_GT(rgb[2], 150) << int(rgb[0]) << " " << int(rgb[1]) << " " << int(rgb[2]);
        }
    }
}
