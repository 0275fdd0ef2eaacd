// The colour rules over real files against independent tools
// (GOVColorRulesCorpusOracle.py): the blending colour space of each page's
// group and the default colour spaces of its resources against pikepdf,
// the rendering intents the elements carry against every name the file can
// set, and the highest block ink coverage of CMYK images against the
// samples pdfimages writes. With OV_CORPUS_ALL=1 every file is compared.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GAFilter.h"
#include "GBuffer.h"
#include "GException.h"
#include "GOColorSpaceResource.h"
#include "GODefaultExHandler.h"
#include "GODocument.h"
#include "GOElement.h"
#include "GOImage.h"
#include "GOImageInterface.h"
#include "GOInkCoverageCalculator.h"
#include "GOPage.h"
#include "GOProcessingStrategy.h"
#include "GOResourceManager.h"
#include "GOTypeSet.h"
#include "GOVDefault.h"
#include "GOVDocumentTestSupport.h"
#include "GOVSelectPageWithoutBlendCS.h"
#include "GOVWalkTestSupport.h"
#include "GTable.h"
#include "OvTestSupport.h"

namespace {

// Group spaces of the ICC, RGB and no kind, a DefaultRGB, the intents
// RelativeColorimetric and Perceptual, a DCT-encoded CMYK image.
const char* const kGOVCRFiles[] = {"cid_cff",  "annotation-tx", "blendmode",   "issue925",
                                   "issue13325_reduced", "issue16176", "bug1708041", "cmykjpeg",
                                   "issue9972-2", "tracemonkey_freetext", "colorkeymask"};

// Only the exact value 1 selects the full corpus; unset or another value gives the short list,
// whose names are joined to the corpus directory and ".pdf".
std::vector<std::string> GOVCRFileList() {
    const char* all = std::getenv("OV_CORPUS_ALL");
    if (all && std::string(all) == "1") return ovtest::CorpusPdfFiles();
    std::vector<std::string> files;
    for (const char* name : kGOVCRFiles) files.push_back(ovtest::CorpusDir() + "/" + name + ".pdf");
    return files;
}

// Cuts the directory and the last extension, so "dir/issue9972-2.pdf" becomes "issue9972-2".
// Without a slash, rfind gives npos and npos + 1 wraps to 0, which keeps the whole string. The
// result must equal the first word of the oracle's lines, because the comparison filters on it.
std::string GOVCRName(const std::string& file) {
    const std::string base = file.substr(file.rfind('/') + 1);
    return base.substr(0, base.rfind('.'));
}

// The oracle's lines without the ones of files a tool refused.
std::vector<std::string> GOVCROracle(const char* mode, const std::vector<std::string>& files, bool& ok) {
    // One process handles the whole file list for a mode, so the caller has to pick out the lines
    // of each file later. `ok` reflects the exit code alone; the lines are returned either way,
    // and callers must test `ok` before the next call overwrites it.
    std::vector<std::string> args = {
        govdoctest::kPython, ovtest::SourceFile("engine/VisitorLayer/Tests/Colour/GOVColorRulesCorpusOracle.py"),
        mode};
    args.insert(args.end(), files.begin(), files.end());
    std::string output;
    ok = ovtest::RunToolCapture(args, output) == 0;
    std::vector<std::string> lines;
    for (const std::string& line : govdoctest::Lines(output))
        if (line.find(" - error") == std::string::npos) lines.push_back(line);
    return lines;
}

// Turns a group's space into the word the oracle prints, so each spelling here is part of a
// compared line. The type is taken from the base space, not from the space itself, and a page
// without a group space reads "none".
std::string GOVCRFamily(GOColorSpaceResource* space) {
    if (!space) return "none";
    GOColorSpaceResource* base = space->GetBaseSpace();
    switch (base ? base->GetColorSpaceType() : 0) {
        case GOColorSpaceResource::kDeviceRGB: return "DeviceRGB";
        case GOColorSpaceResource::kDeviceCMYK: return "DeviceCMYK";
        case GOColorSpaceResource::kDeviceGray: return "DeviceGray";
        case GOColorSpaceResource::kCalRGB: return "CalRGB";
        case GOColorSpaceResource::kCalGray: return "CalGray";
        case GOColorSpaceResource::kLab: return "Lab";
        case GOColorSpaceResource::kICCBased: return "ICCBased";
        case GOColorSpaceResource::kSeparation: return "Separation";
        case GOColorSpaceResource::kDeviceN: return "DeviceN";
        default: return "?";
    }
}

// The intents of the elements, and the highest block coverage of each
// DeviceCMYK image as the oracle picks them.
class GOVCRWalk : public GOVDefault {
public:
    GOVCRWalk() { fStrategy.AddTypes(GOTypeSet(GOTypeSet::kAll)); }
    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }
    void VisitElement(GOElement* element) override {
        // Elements with an empty intent are left out, since an empty name would later be looked up
        // among the names the file sets and not be found. The string is built from pointer and
        // length, so the buffer needs no terminating zero.
        if (element && element->GetRenderingIntent().Length() > 0) {
            const GBuffer intent = element->GetRenderingIntent();
            intents.insert(std::string(reinterpret_cast<const char*>(intent.Data()), intent.Length()));
        }
        GOVDefault::VisitElement(element);
    }
    // Measuring happens before the call to the base class, which still gets the image. Inline
    // images have no override here and so add nothing to `maxima`.
    void VisitImage(GOImage* image) override {
        if (image) Measure(*image);
        GOVDefault::VisitImage(image);
    }

    std::set<std::string> intents;
    std::vector<int32_t> maxima;

private:
    void Measure(GOImageInterface& image) {
        GOColorSpaceResource* space = image.GetColorSpace();
        int32_t width = 0, height = 0;
        image.GetSize(width, height);
        GTable<double> decode;
        // These conditions decide which images get an entry in `maxima`, and the oracle has to
        // pick the same ones, because the test later requires equal counts. The product is
        // computed in 64 bits: 50000 x 50000 is 2.5 billion, more than an int32_t holds. An image
        // of exactly 1000000 pixels is still measured.
        if (image.IsImageMask() || !space || space->GetColorSpaceType() != GOColorSpaceResource::kDeviceCMYK ||
            image.GetBitsPerComponent() != 8 || image.GetDecode(decode) ||
            static_cast<int64_t>(width) * height > 1000000)
            return;
        GOInkCoverageCalculator calculator;
        calculator.SetImage(image);
        // The largest percentage some block reaches.
        int32_t low = 0, high = 400;
        // Binary search that relies on HasArea staying true for each percentage below one it
        // accepts. The answer stays within low..high; the first probe is 200, and about nine
        // probes settle the 401 candidates. An image where no probe succeeds ends at 0.
        while (low < high) {
            // Rounds up so that the range shrinks each time. With low 299 and high 300 the probe
            // is 300; rounding down would probe 299, set low to 299 again and never end.
            const int32_t middle = (low + high + 1) / 2;
            if (calculator.HasArea(1, 1, 6, middle))
                low = middle;
            else
                high = middle - 1;
        }
        maxima.push_back(low);
    }

    GOProcessingStrategyDefault fStrategy;
    GODefaultExHandler fHandler;
};

}  // namespace

class GOVColorRulesCorpusTest : public govdoctest::DocumentTest {};

TEST_F(GOVColorRulesCorpusTest, GroupsDefaultsIntentsAndCMYKImagesAgreeWithTheTools) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "no corpus";
    if (!ovtest::HaveTool("pdfimages")) GTEST_SKIP() << "needs pdfimages";
    if (!govdoctest::HavePython("pikepdf, PIL")) GTEST_SKIP() << "no pikepdf";
    const std::vector<std::string> files = GOVCRFileList();
    bool ok = false;
    // The oracle runs once per mode over the whole list, before the engine opens a file. A failed
    // run stops the test at the ASSERT, since empty or partial lines would look like differences
    // in the engine.
    const std::vector<std::string> groups = GOVCROracle("groups", files, ok);
    ASSERT_TRUE(ok);
    const std::vector<std::string> defaults = GOVCROracle("defaults", files, ok);
    ASSERT_TRUE(ok);
    const std::vector<std::string> intents = GOVCROracle("intents", files, ok);
    ASSERT_TRUE(ok);
    const std::vector<std::string> cmyk = GOVCROracle("cmyk", files, ok);
    ASSERT_TRUE(ok);
    int32_t pagesCompared = 0, imagesCompared = 0;
    for (const std::string& file : files) {
        const std::string name = GOVCRName(file);
        SCOPED_TRACE(name);
        std::unique_ptr<GODocument> document;
        try {
            document.reset(new GODocument(GPathName(file.c_str())));
        } catch (...) {
            continue;  // a file the engine refuses
        }
        std::vector<std::string> ourGroups, ourDefaults;
        std::set<std::string> ourIntents;
        std::vector<std::pair<int32_t, int32_t>> ourMaxima;
        GOVSelectPageWithoutBlendCS missing;
        bool refused = false;
        // The try block is the loop body, so an exception on one page sets `refused` and ends the
        // loop. Only GException counts as a refusal; another exception type leaves the test and
        // fails it.
        for (int32_t p = 0; p < document->GetPageCount() && !refused; ++p) try {
            GSharedObject<GOPage> page = document->GetPage(p);
            GOColorSpaceResource* group = page->GetGroupColorSpace();
            ourGroups.push_back(name + " " + std::to_string(p) + " " + GOVCRFamily(group));
            // The selection must take the page exactly when the page reports no group colour
            // space, which ties its result to the value compared with pikepdf.
            EXPECT_EQ(missing.SelectBeginPage(page.Get()), group == nullptr);
            GOResourceManager* resources = page->GetResourceManager();
            // Each comparison becomes a bool and prints as 0 or 1, in the order gray, RGB, CMYK.
            // Page 0 with just a DefaultRGB reads "name 0 0 1 0", and a page without a resource
            // manager reads three zeros.
            ourDefaults.push_back(name + " " + std::to_string(p) + " " +
                                  std::to_string(resources && resources->GetDefaultGray() != nullptr) + " " +
                                  std::to_string(resources && resources->GetDefaultRGB() != nullptr) + " " +
                                  std::to_string(resources && resources->GetDefaultCMYK() != nullptr));
            // A new walk for each page keeps its maxima apart, so they can be stored with the page
            // index p.
            GOVCRWalk walk;
            govwalktest::Walk(*document, *page, walk);
            ourIntents.insert(walk.intents.begin(), walk.intents.end());
            for (int32_t maximum : walk.maxima) ourMaxima.push_back({p, maximum});
            ++pagesCompared;
        } catch (const GException&) {
            refused = true;  // a damaged page the engine refuses
        }
        // The oracle's lines cover the file as a whole, so the partial results of a file refused
        // midway are dropped, not compared.
        if (refused) continue;
        // Keeps the oracle's order, which the vector comparisons below depend on. The space after
        // the name belongs to the prefix: without it "issue9972" would also take the lines of
        // "issue9972-2".
        auto of = [&](const std::vector<std::string>& lines) {
            std::vector<std::string> out;
            for (const std::string& line : lines)
                if (line.compare(0, name.size() + 1, name + " ") == 0) out.push_back(line);
            return out;
        };
        EXPECT_EQ(ourGroups, of(groups));
        EXPECT_EQ(ourDefaults, of(defaults));
        // Every intent an element carries is one the file sets.
        std::set<std::string> settable;
        for (const std::string& line : of(intents)) settable.insert(line.substr(name.size() + 1));
        // Checked in one direction: a file may set an intent that no walked element carries.
        for (const std::string& intent : ourIntents) EXPECT_TRUE(settable.count(intent)) << intent;
        // Decoders of DCT data may differ by a sample value: one percent.
        std::vector<std::pair<int32_t, int32_t>> theirs;
        for (const std::string& line : of(cmyk)) {
            std::istringstream words(line.substr(name.size() + 1));
            int32_t page = 0, percent = 0;
            words >> page >> percent;
            theirs.push_back({page, percent});
        }
        // The two sides may meet the images of a page in different orders, so both lists are
        // sorted by page and then by percentage before they are paired by index.
        std::sort(ourMaxima.begin(), ourMaxima.end());
        std::sort(theirs.begin(), theirs.end());
        // The loop below indexes ourMaxima by the size of theirs, so unequal sizes must stop here.
        // This ASSERT ends the whole test, and later files are not compared.
        ASSERT_EQ(ourMaxima.size(), theirs.size());
        for (size_t i = 0; i < theirs.size(); ++i) {
            EXPECT_EQ(ourMaxima[i].first, theirs[i].first);
            EXPECT_NEAR(ourMaxima[i].second, theirs[i].second, 1);
            ++imagesCompared;
        }
    }
    // Keeps the test from passing when each file was skipped and nothing was compared.
    EXPECT_GT(pagesCompared, 0);
    if (!std::getenv("OV_CORPUS_ALL")) {
        // The short list holds a CMYK image, so a count of zero there would mean the coverage
        // comparison never ran.
        EXPECT_GT(imagesCompared, 0);
    }
}
