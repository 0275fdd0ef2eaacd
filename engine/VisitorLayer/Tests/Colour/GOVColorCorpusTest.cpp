// The colour type, plate and spot colour answers over real files against
// independent tools (GOVColorCorpusOracle.py): the colour type of every
// image against pdfimages, the plates each page inks against the
// separations Ghostscript renders with ink, and the spot colorants and
// their alternates against a walk of every object qpdf lists. A handful of
// files with images, Separation and DeviceN spaces; with OV_CORPUS_ALL=1
// every file of the corpus is compared.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GBuffer.h"
#include "GOColorSpaceResource.h"
#include "GODefaultExHandler.h"
#include "GODocument.h"
#include "GOImage.h"
#include "GOImageInterface.h"
#include "GOInlineImage.h"
#include "GOPage.h"
#include "GOProcessingStrategy.h"
#include "GOTilingPatternContent.h"
#include "GOTypeSet.h"
#include "GOVCheckNumSpotColors.h"
#include "GOVCheckSolidities.h"
#include "GOVSelectSpotAltSpace.h"
#include "GOPath.h"
#include "GOText.h"
#include "GOShading.h"
#include "GOColorSpec.h"
#include "GOColorSpaceFunctions.h"
#include "GOSpecialColorSpace.h"
#include "GOVDefault.h"
#include "GOVDocumentTestSupport.h"
#include "GOVGetColorPlates.h"
#include "GOVSelectColorType.h"
#include "GTable.h"
#include "OvTestSupport.h"

namespace {

// DeviceN images and spaces over spot and over process colorants, a
// Separation with an ICC-based alternate, unreferenced Separation objects,
// spot colours painted through shadings; CMYK, Indexed, ICC-based, JPX,
// JBIG2, gray and inline images; an image in a tiling pattern cell and an
// annotation without appearance.
const char* const kGOVCCCorpusFiles[] = {
    "issue9017_reduced", "issue13325_reduced", "colorspace_cos",  "type4psfunc",
    "issue925",          "issue11124",         "issue16038",      "issue6127",
    "cmykjpeg",          "issue4379",          "issue12706",      "issue9972-2",
    "issue12963",        "jp2k-resetprob",     "bitmap-template2", "colorkeymask",
    "annotation-ink-without-appearance",
};

std::vector<std::string> GOVCCFiles() {
    std::vector<std::string> files;
    const char* all = std::getenv("OV_CORPUS_ALL");
    if (all && std::string(all) == "1") return ovtest::CorpusPdfFiles();
    for (const char* name : kGOVCCCorpusFiles) files.push_back(ovtest::CorpusDir() + "/" + name + ".pdf");
    return files;
}

// The oracle's lines, each split into its words, per first two words.
std::map<std::string, std::vector<std::string>> GOVCCOracle(const char* mode, const std::vector<std::string>& files,
                                                           std::string& failure) {
    std::vector<std::string> args = {govdoctest::kPython,
                                     ovtest::SourceFile("engine/VisitorLayer/Tests/Colour/GOVColorCorpusOracle.py"),
                                     mode};
    args.insert(args.end(), files.begin(), files.end());
    std::string output;
    std::map<std::string, std::vector<std::string>> lines;
    if (ovtest::RunToolCapture(args, output) != 0) {
        failure = output;
        return lines;
    }
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string name, key, rest;
        words >> name >> key >> std::ws;
        std::getline(words, rest);  // a plate name may hold blanks
        if (key == "-") continue;  // the tool refused the file
        lines[name + " " + key].push_back(rest);
    }
    return lines;
}

std::unique_ptr<GODocument> GOVCCOpen(const std::string& file, int32_t& pages) {
    std::unique_ptr<GODocument> document;
    pages = 0;
    try {
        document.reset(new GODocument(GPathName(file.c_str())));
        pages = document->GetPageCount();
    } catch (...) {
        document.reset();  // a file the engine refuses (encrypted, damaged)
    }
    return document;
}

std::string GOVCCName(const std::string& file) { return file.substr(file.rfind('/') + 1); }

// The pdfimages word for the colour type of each image of a page: the
// selection by colour type decides, Indexed first since it also matches the
// type of its base; a spot or NChannel image is told apart by its family.
// Images in the cells of tiling patterns are left out: pdfimages does not
// draw the cells, so it lists none of them, while the engine's walk goes
// into them (colorkeymask, the tracemonkey files).
class ImageColorTypes : public GOVDefault {
public:
    ImageColorTypes() { fStrategy.AddTypes(GOTypeSet(GOTypeSet::kAll)); }
    void BeginTilingPatternContent(GOTilingPatternContent*) override { ++fInCell; }
    void EndTilingPatternContent(GOTilingPatternContent*) override { --fInCell; }
    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }
    void VisitImage(GOImage* image) override { Add(image); }
    void VisitInlineImage(GOInlineImage* image) override { Add(image); }
    std::vector<std::string> types;

private:
    bool Is(GOImageInterface* image, int32_t colorType) {
        GOVSelectColorType select(1, colorType, false, false);
        return select.SelectImageBase(image);
    }
    void Add(GOImageInterface* image) {
        if (fInCell > 0 || image->IsImageMask()) return;
        static const std::pair<int32_t, const char*> kOrder[] = {{2, "index"}, {10, "icc"}, {9, "lab"},
                                                                 {1, "cmyk"},  {0, "rgb"},  {8, "rgb"},
                                                                 {6, "gray"},  {7, "gray"}};
        for (const auto& type : kOrder) {
            if (Is(image, type.first)) {
                types.push_back(type.second);
                return;
            }
        }
        GOColorSpaceResource* space = image->GetColorSpace();
        const int32_t family = space ? space->GetColorSpaceType() : 0;
        types.push_back(family == GOColorSpaceResource::kSeparation ? "sep"
                        : family == GOColorSpaceResource::kDeviceN  ? "devn"
                                                                    : "?");
    }
    int32_t fInCell = 0;
    GOProcessingStrategyDefault fStrategy;
    GODefaultExHandler fHandler;
};

// Hands `walk` every page with a content of the files the engine opens (the
// first 2000 of a damaged tree claiming more), and `compare` the page when
// the walk ends without an engine exception (a content the parser gives up
// on is not read the way the tools read it).
template <class Walk, class Compare>
void GOVCCForEachPage(const std::vector<std::string>& files, Walk walk, Compare compare) {
    for (const std::string& file : files) {
        const std::string name = GOVCCName(file);
        int32_t pages = 0;
        std::unique_ptr<GODocument> document = GOVCCOpen(file, pages);
        if (!document) continue;
        for (int32_t p = 0; p < pages && p < 2000; ++p) {
            try {
                GSharedObject<GOPage> page = document->GetPage(p);
                if (!page || !page->GetContent()) continue;
                walk(*page);
            } catch (...) {
                continue;
            }
            compare(name, p);
        }
    }
}

bool GOVCCIsProcess(const std::string& plate) {
    return plate == "Cyan" || plate == "Magenta" || plate == "Yellow" || plate == "Black";
}

class GOVColorCorpusTest : public govdoctest::DocumentTest {
protected:
    void SetUp() override {
        govdoctest::DocumentTest::SetUp();
        if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "no corpus";
        if (!govdoctest::HavePython("PIL")) GTEST_SKIP() << "needs Pillow";
        for (const char* tool : {"pdfimages", "gs", "qpdf"})
            if (!ovtest::HaveTool(tool)) GTEST_SKIP() << "needs " << tool;
        fFiles = GOVCCFiles();
    }
    // The oracle's answers over the files; a failure when it cannot run.
    std::map<std::string, std::vector<std::string>> Oracle(const char* mode) {
        std::string failure;
        auto lines = GOVCCOracle(mode, fFiles, failure);
        EXPECT_TRUE(failure.empty()) << failure;
        return lines;
    }
    std::vector<std::string> fFiles;
};

TEST_F(GOVColorCorpusTest, ImageColourTypesMatchPdfimages) {
    const auto oracle = Oracle("images");
    if (HasFailure()) return;
    const std::vector<std::string>& files = fFiles;
    int32_t compared = 0;
    std::unique_ptr<ImageColorTypes> found;
    auto walk = [&](GOPage& page) {
        found.reset(new ImageColorTypes());
        page.Accept(*found);
    };
    auto compare = [&](const std::string& name, int32_t p) {
        auto expected = oracle.find(name + " " + std::to_string(p));
        std::vector<std::string> want = expected == oracle.end() ? std::vector<std::string>{} : expected->second;
        std::sort(want.begin(), want.end());
        std::sort(found->types.begin(), found->types.end());
        EXPECT_EQ(::testing::PrintToString(found->types), ::testing::PrintToString(want)) << name << " page " << p;
        compared += static_cast<int32_t>(want.size());
    };
    GOVCCForEachPage(files, walk, compare);
    EXPECT_GT(compared, 0);
    std::printf("compared %d images\n", compared);
}

TEST_F(GOVColorCorpusTest, PlatesMatchTheSeparationsRenderedWithInk) {
    const auto oracle = Oracle("plates");
    if (HasFailure()) return;
    const std::vector<std::string>& files = fFiles;
    int32_t compared = 0;
    GTable<GBuffer> plates;
    auto walk = [&](GOPage& page) {
        plates.RemoveAll();
        GOVGetColorPlates gather(plates);
        page.Accept(gather);
    };
    auto compare = [&](const std::string& name, int32_t p) {
        auto expected = oracle.find(name + " " + std::to_string(p));
        if (expected == oracle.end()) return;  // a page the renderer refused
        std::set<std::string> process, spots, renderedSpots;
        for (int32_t i = 0; i < plates.Count(); ++i) {
            const std::string plate = GBufferToStdString(plates[i]);
            if (plate == "None" || plate == "All") continue;
            (GOVCCIsProcess(plate) ? process : spots).insert(plate);
        }
        // Spot plates agree exactly. A process plate the renderer inks must
        // be one the engine names: the engine names all four for a colour
        // of a space it does not convert (RGB, Lab, ICC-based), the renderer
        // only those its conversion inks.
        std::istringstream words(expected->second.front());
        for (std::string plate; std::getline(words, plate, ',');) {
            if (plate == "-") continue;
            if (!GOVCCIsProcess(plate)) renderedSpots.insert(plate);
            else EXPECT_TRUE(process.count(plate)) << name << " page " << p << ": " << plate;
        }
        EXPECT_EQ(::testing::PrintToString(spots), ::testing::PrintToString(renderedSpots)) << name << " page " << p;
        ++compared;
    };
    GOVCCForEachPage(files, walk, compare);
    EXPECT_GT(compared, 0);
    std::printf("compared %d pages\n", compared);
}

std::string GOVCCFamily(int32_t type) {
    switch (type) {
        case GOColorSpaceResource::kDeviceRGB: return "DeviceRGB";
        case GOColorSpaceResource::kDeviceCMYK: return "DeviceCMYK";
        case GOColorSpaceResource::kDeviceGray: return "DeviceGray";
        case GOColorSpaceResource::kCalRGB: return "CalRGB";
        case GOColorSpaceResource::kCalGray: return "CalGray";
        case GOColorSpaceResource::kLab: return "Lab";
        case GOColorSpaceResource::kICCBased: return "ICCBased";
        default: return "?";
    }
}

TEST_F(GOVColorCorpusTest, SpotNamesAndAlternatesMatchAnObjectWalk) {
    const auto oracle = Oracle("spots");
    if (HasFailure()) return;
    const std::vector<std::string>& files = fFiles;
    int32_t compared = 0;
    for (const std::string& file : files) {
        const std::string name = GOVCCName(file);
        int32_t pages = 0;
        std::unique_ptr<GODocument> document = GOVCCOpen(file, pages);
        if (!document || pages > 2000) continue;
        GOVCheckNumSpotColors check(0, 0);
        try {
            check.PrepareRun();
            govdoctest::RunVisitorOverPages(check, *document);
        } catch (...) {
            continue;
        }
        std::set<std::string> found;
        const GOSpotColorCollection& collection = check.GetCollection();
        for (int32_t i = 0; i < collection.GetEntryCount(); ++i) {
            const GOSpotColorCollection::Entry& entry = collection.GetEntry(i);
            for (int32_t n = 0; n < entry.writtenNames.Count(); ++n) {
                std::string written = GBufferToStdString(entry.writtenNames[n]);
                for (size_t at; (at = written.find(' ')) != std::string::npos;) written.replace(at, 1, "#20");
                found.insert(written + " " + GOVCCFamily(entry.alternateType));
            }
        }
        std::set<std::string> want;
        for (const auto& line : oracle)
            if (line.first.compare(0, name.size() + 1, name + " ") == 0)
                for (const std::string& family : line.second) want.insert(line.first.substr(name.size() + 1) + " " + family);
        EXPECT_EQ(::testing::PrintToString(found), ::testing::PrintToString(want)) << name;
        compared += static_cast<int32_t>(want.size());
    }
    EXPECT_GT(compared, 0);
    std::printf("compared %d spot colorants\n", compared);
}

// The spot colorants of the painted paths, texts, images and shadings, each
// as "NAME KIND SOLIDITY": the kind of its alternate space as the selection
// by alternate space chooses it and the solidity the consistency check reads
// from the space's mixing hints.
class SpotKinds : public GOVDefault {
public:
    SpotKinds() { fStrategy.AddTypes(GOTypeSet(GOTypeSet::kAnyContent)); }
    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }
    void VisitPath(GOPath* path) override {
        if (path->IsFilled()) Add(path->GetFillColor().GetColorSpace());
        if (path->IsStroked()) Add(path->GetStrokeColor().GetColorSpace());
    }
    void VisitText(GOText* text) override {
        if (text->IsFilled()) Add(text->GetFillColor().GetColorSpace());
        if (text->IsStroked()) Add(text->GetStrokeColor().GetColorSpace());
    }
    void VisitImage(GOImage* image) override { Add(image->IsImageMask() ? nullptr : image->GetColorSpace()); }
    void VisitInlineImage(GOInlineImage* image) override {
        Add(image->IsImageMask() ? nullptr : image->GetColorSpace());
    }
    void VisitShading(GOShading* shading) override { Add(shading->GetColorSpace()); }
    std::set<std::string> found;

private:
    void Add(GOColorSpaceResource* space) {
        GOColorSpaceResource* base = space ? GOGetUnderlyingSpace(space) : nullptr;
        auto* special = dynamic_cast<GOSpecialColorSpace*>(base);
        if (!special) return;
        std::string kind = "-";
        for (int32_t code = 0; code < 10 && kind == "-"; ++code) {
            GTable<int32_t> one;
            one.Append(code);
            if (GOVSelectSpotAltSpace(one).MatchesSpace(space)) kind = std::to_string(code);
        }
        GOVCheckSolidities solidities;
        solidities.IsInconsistent(space);
        GTable<GBuffer> names;
        special->GetColorantNames(names);
        for (int32_t i = 0; i < names.Count(); ++i) {
            std::string name = GBufferToStdString(names[i]);
            for (size_t at; (at = name.find(' ')) != std::string::npos;) name.replace(at, 1, "#20");
            double solidity = 0;
            char text[32] = "-";
            if (solidities.GetSolidity(names[i], solidity)) std::snprintf(text, sizeof text, "%g", solidity);
            found.insert(name + " " + kind + " " + text);
        }
    }
    GOProcessingStrategyDefault fStrategy;
    GODefaultExHandler fHandler;
};

}  // namespace

namespace {

TEST_F(GOVColorCorpusTest, SpotKindsAndSoliditiesMatchAnObjectWalk) {
    const auto oracle = Oracle("spotkinds");
    if (HasFailure()) return;
    int32_t compared = 0;
    for (const std::string& file : fFiles) {
        const std::string name = GOVCCName(file);
        int32_t pages = 0;
        std::unique_ptr<GODocument> document = GOVCCOpen(file, pages);
        if (!document || pages > 2000) continue;
        SpotKinds kinds;
        try {
            for (int32_t p = 0; p < pages; ++p) {
                GSharedObject<GOPage> page = document->GetPage(p);
                if (page && page->GetContent()) page->Accept(kinds);
            }
        } catch (...) {
            continue;
        }
        std::set<std::string> want;
        for (const auto& line : oracle)
            if (line.first.compare(0, name.size() + 1, name + " ") == 0)
                for (const std::string& rest : line.second) want.insert(line.first.substr(name.size() + 1) + " " + rest);
        EXPECT_EQ(::testing::PrintToString(kinds.found), ::testing::PrintToString(want)) << name;
        compared += static_cast<int32_t>(want.size());
    }
    EXPECT_GT(compared, 0);
    std::printf("compared %d spot colorants\n", compared);
}

}  // namespace
