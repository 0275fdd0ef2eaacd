// Shadings of real files converted to DeviceCMYK and DeviceGray (colour
// management off): every function-based, axial, radial and mesh shading of
// the file is replaced by its conversion, qpdf finds the saved file sound,
// and pdftoppm's gray rendering of it matches its gray rendering of the
// original.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADictIterator.h"
#include "GADoc.h"
#include "GADocSaveParams.h"
#include "GAStream.h"
#include "GName.h"
#include "GOColorConvertorFunction.h"
#include "GODocument.h"
#include "GOObjectFactory.h"
#include "GOShadingConversion.h"
#include "GOShadingConversionSupport.h"
#include "GOShadingResource.h"
#include "GOVDocumentTestSupport.h"
#include "GPathName.h"
#include "OvTestSupport.h"

namespace {

bool ShConvCorpusIsShading(const GAObject& object) {
    static const GName kShadingType("ShadingType");
    const int32_t type = object.GetType();
    if (type == kGADict) return GADict(object).Has(kShadingType);
    if (type == kGAStream) {
        GADict dict;
        GAStream(object).GetDict(dict);
        return dict.Has(kShadingType);
    }
    return false;
}

// Replaces every shading reachable from the catalog by its conversion to
// `target`; answers how many shadings changed.
int ShConvCorpusConvertAll(const GADoc& doc, GOColorSpaceResource* target) {
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    std::map<GAObjectImp*, GAObject> converted;
    std::set<GAObjectImp*> seen;
    std::vector<GAObject> held, pending;
    GADict catalog;
    doc.GetCatalog(catalog);
    pending.push_back(catalog);
    int changed = 0;
    auto convert = [&](const GAObject& shading) -> GAObject {
        auto found = converted.find(shading.GetObjectImp());
        if (found != converted.end()) return found->second;
        GOShadingResource* resource = static_cast<GOShadingResource*>(factory->CreateShadingResource(shading));
        GAObject out = shading;
        // As the fixes do: a shading already in the target stays.
        if (resource && resource->HasImp() && NeedsShadingConversion(*resource, target)) {
            GOColorConvertorFunction::Arguments a;
            a.source = resource->GetColorSpace();
            a.target = target;
            a.sourceFlag = true;
            a.category = 6;
            ConvertShading(out, *resource, target, true, new GOColorConvertorFunction(a));
        }
        if (!out.IsSameObject(shading)) ++changed;
        held.push_back(shading);
        converted[shading.GetObjectImp()] = out;
        return out;
    };
    while (!pending.empty()) {
        GAObject object = pending.back();
        pending.pop_back();
        if (!object.IsValid() || !seen.insert(object.GetObjectImp()).second) continue;
        held.push_back(object);
        const int32_t type = object.GetType();
        if (type == kGAArray) {
            const GAArray array(object);
            for (int32_t i = 0; i < array.GetCount(); ++i) {
                GAObject element;
                array.Get(element, i);
                pending.push_back(element);
            }
        } else if (type == kGADict || type == kGAStream) {
            if (ShConvCorpusIsShading(object)) continue;
            GADict dict;
            if (type == kGAStream)
                GAStream(object).GetDict(dict);
            else
                dict = GADict(object);
            std::vector<std::pair<GName, GAObject>> entries;
            GADictIterator it(dict);
            GName key("");
            GAObject value;
            while (it.Next(key, value)) entries.push_back({key, value});
            for (const auto& entry : entries) {
                if (ShConvCorpusIsShading(entry.second)) {
                    const GAObject out = convert(entry.second);
                    if (!out.IsSameObject(entry.second)) dict.Put(entry.first, out);
                } else {
                    pending.push_back(entry.second);
                }
            }
        }
    }
    return changed;
}

// The gray samples of a PGM file (8 bits), empty when it cannot be read.
std::vector<unsigned char> ShConvCorpusGray(const std::string& path, int& width, int& height) {
    const std::string bytes = ovtest::ReadFileBytes(path);
    size_t pos = 0;
    auto token = [&]() {
        while (pos < bytes.size() && (isspace(static_cast<unsigned char>(bytes[pos])) || bytes[pos] == '#')) {
            if (bytes[pos] == '#')
                while (pos < bytes.size() && bytes[pos] != '\n') ++pos;
            else
                ++pos;
        }
        std::string t;
        while (pos < bytes.size() && !isspace(static_cast<unsigned char>(bytes[pos]))) t += bytes[pos++];
        return t;
    };
    if (token() != "P5") return {};
    width = std::atoi(token().c_str());
    height = std::atoi(token().c_str());
    if (std::atoi(token().c_str()) != 255) return {};
    ++pos;
    if (bytes.size() < pos + static_cast<size_t>(width) * height) return {};
    return std::vector<unsigned char>(bytes.begin() + static_cast<long>(pos),
                                      bytes.begin() + static_cast<long>(pos + static_cast<size_t>(width) * height));
}

// pdftoppm's gray rendering of the first page at 36 dpi.
std::vector<unsigned char> ShConvCorpusRender(const std::string& pdf, const std::string& stem, int& width,
                                              int& height) {
    if (ovtest::RunTool({"pdftoppm", "-gray", "-r", "36", "-f", "1", "-l", "1", "-singlefile", pdf, stem}) != 0)
        return {};
    return ShConvCorpusGray(stem + ".pgm", width, height);
}

class GOShadingConversionCorpusTest : public govdoctest::DocumentTest {
protected:
    void SetUp() override {
        govdoctest::DocumentTest::SetUp();
        if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "no corpus";
        for (const char* tool : {"qpdf", "pdftoppm"})
            if (!ovtest::HaveTool(tool)) GTEST_SKIP() << tool << " is not installed";
    }
};

TEST_F(GOShadingConversionCorpusTest, ConvertedShadingsRenderAsTheOriginals) {
    // The bound of the mean difference, of 255. The function-based shadings
    // of the first file include a fine sine pattern and a checkerboard that
    // a grid of 16 x 16 samples cannot carry (and a function the renderer
    // refuses): its conversions to CMYK resample them and keep only the
    // broad picture.
    const struct {
        const char* name;
        double cmykBound;
    } files[] = {{"function_based_shading", 10}, {"issue7847_radial", 2}, {"issue2948", 2},
                 {"issue17848", 2}, {"coons-allflags-withfunction", 2}, {"issue18816", 2}};
    ovtest::ScratchDir scratch;
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    for (const auto& file : files) {
        const char* name = file.name;
        const std::string source = ovtest::CorpusDir() + "/" + name + ".pdf";
        int width = 0, height = 0;
        const std::vector<unsigned char> original = ShConvCorpusRender(source, scratch.File(std::string(name) + "-o"),
                                                                      width, height);
        ASSERT_FALSE(original.empty()) << name;
        for (const char* family : {"cmyk", "gray"}) {
            const std::string what = std::string(name) + " to " + family;
            const std::string saved = scratch.File(std::string(name) + "-" + family + ".pdf");
            {
                GODocument document{GPathName(source.c_str())};
                GOColorSpaceResource* target = std::string(family) == "cmyk" ? factory->GetDeviceCMYKSpace()
                                                                             : factory->GetDeviceGraySpace();
                const int changed = ShConvCorpusConvertAll(document.GetGADoc(), target);
                if (std::string(family) == "cmyk") EXPECT_GT(changed, 0) << what;
                document.Save(GADocSaveParams(0, GPathName(saved.c_str()), 0, 0));
            }
            std::string check;
            EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", saved}, check), 0) << what << "\n" << check;
            int w = 0, h = 0;
            const std::vector<unsigned char> rendered =
                ShConvCorpusRender(saved, scratch.File(std::string(name) + "-" + family), w, h);
            ASSERT_EQ(w, width) << what;
            ASSERT_EQ(h, height) << what;
            ASSERT_EQ(rendered.size(), original.size()) << what;
            double total = 0;
            for (size_t i = 0; i < original.size(); ++i) total += std::fabs(double(original[i]) - rendered[i]);
            const double mean = total / static_cast<double>(original.size());
            EXPECT_LE(mean, std::string(family) == "cmyk" ? file.cmykBound : 2.0) << what;
            fprintf(stderr, "%s: mean difference %.3f of 255\n", what.c_str(), mean);
            RecordProperty(what, std::to_string(mean));
        }
    }
}

}  // namespace
