// Shadings of real files converted to DeviceCMYK and DeviceGray (colour
// management off): every function-based, axial, radial and mesh shading of
// the file is replaced by its conversion, qpdf finds the saved file sound,
// and pdftoppm's gray rendering of it matches its gray rendering of the
// original. With colour management on, Ghostscript's CMYK rendering of
// the converted file matches its rendering of the original.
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
#include "GCColorManipulation.h"
#include "GCConverter.h"
#include "GICCProfileReader.h"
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
int ShConvCorpusConvertAll(const GADoc& doc, GOColorSpaceResource* target, bool managed = false) {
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
            a.strict = managed;
            // Ghostscript renders with the perceptual intent.
            if (managed) a.renderingIntent = 1;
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

// Ghostscript's CMYK rendering of the first page at 36 dpi, 8 bits per
// component, the components of each pixel one after the other.
std::string ShConvCorpusCMYK(const std::string& pdf, const std::string& out) {
    if (ovtest::RunTool({"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=bitcmyk", "-dGrayValues=256",
                         "-r36", "-dFirstPage=1", "-dLastPage=1", "-sOutputFile=" + out, pdf}) != 0)
        return std::string();
    return ovtest::ReadFileBytes(out);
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
                if (std::string(family) == "cmyk") {
                    EXPECT_GT(changed, 0) << what;
                }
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

// With colour management on (Ghostscript's own RGB and CMYK profiles on
// both sides), the CMYK values the conversion writes are those Ghostscript
// gives the original shadings when it renders them into CMYK.
TEST_F(GOShadingConversionCorpusTest, ManagedConversionsMatchGhostscriptsPlates) {
    const std::string profiles = "/usr/share/color/icc/ghostscript/";
    if (!ovtest::HaveTool("gs")) GTEST_SKIP() << "gs is not installed";
    for (const char* p : {"default_rgb.icc", "default_cmyk.icc"})
        if (ovtest::ReadFileBytes(profiles + p).empty()) GTEST_SKIP() << "the Ghostscript ICC profiles are not installed";
    GCColorManipulation& context = GCColorManipulation::Instance();
    context.ResetLevels();
    context.PushLevel();
    context.SetCMMMode(1, GCColorManipulation::kObjects);
    // Ghostscript compensates for the black point; the engine that offers
    // the setting is Little CMS as engine 3.
    context.SetEngineType(3);
    context.SetBlackPointCompensation(true);
    for (int32_t side = 0; side < 2; ++side) {
        context.SetProfile(3, side, new GICCProfileReader(GPathName((profiles + "default_rgb.icc").c_str())),
                           GCColorManipulation::kObjects);
        context.SetProfileMode(3, side, 1, GCColorManipulation::kObjects);
        context.SetProfile(4, side, new GICCProfileReader(GPathName((profiles + "default_cmyk.icc").c_str())),
                           GCColorManipulation::kObjects);
        context.SetProfileMode(4, side, 1, GCColorManipulation::kObjects);
    }
    ovtest::ScratchDir scratch;
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    // The bound of the mean difference per plate, of 255. The mesh of
    // issue2948 joins saturated primaries: Ghostscript interpolates between
    // them before it converts, the converted mesh holds converted vertices
    // and is interpolated after, and the two differ inside the triangles.
    // The patches of issue18816 show a little of the same in the black.
    const struct {
        const char* name;
        double bound;
    } files[] = {{"issue7847_radial", 2}, {"issue2948", 15}, {"issue17848", 2}, {"coons-allflags-withfunction", 2},
                 {"issue18816", 2.5}};
    for (const auto& file : files) {
        const char* name = file.name;
        const std::string source = ovtest::CorpusDir() + "/" + name + ".pdf";
        const std::string saved = scratch.File(std::string(name) + "-managed.pdf");
        {
            GODocument document{GPathName(source.c_str())};
            EXPECT_GT(ShConvCorpusConvertAll(document.GetGADoc(), factory->GetDeviceCMYKSpace(), true), 0) << name;
            document.Save(GADocSaveParams(0, GPathName(saved.c_str()), 0, 0));
        }
        const std::string original = ShConvCorpusCMYK(source, scratch.File(std::string(name) + "-o.cmyk"));
        const std::string converted = ShConvCorpusCMYK(saved, scratch.File(std::string(name) + "-c.cmyk"));
        ASSERT_FALSE(original.empty()) << name;
        ASSERT_EQ(original.size(), converted.size()) << name;
        double total[4] = {};
        for (size_t i = 0; i < original.size(); ++i)
            total[i % 4] += std::fabs(double(static_cast<uint8_t>(original[i])) - static_cast<uint8_t>(converted[i]));
        for (int c = 0; c < 4; ++c) {
            const double mean = total[c] / static_cast<double>(original.size() / 4);
            fprintf(stderr, "%s plate %d: mean difference %.3f of 255\n", name, c, mean);
            EXPECT_LE(mean, file.bound) << name << " plate " << c;
        }
    }
    context.ResetLevels();
    GCConverterFactory::Install(1);
}

}  // namespace
