// Renders every page of PDF files and prints one hash per page of every
// channel value the rendered image gives (the process components and spots
// of ReadComponents and the shape and opacity pairs of ReadShapeAndOpacity,
// bit for bit), so that a change to the rasteriser can be checked to leave
// every render as it was: run it before and after and compare the outputs.
//
// usage: ovbench_render_hashes [--dpi N]... [--mode rgb|cmyk|none]... FILE|FOLDER...
//   rgb   DeviceRGB on white (what the peers' benchmarks read)
//   cmyk  DeviceCMYK on white paper (the ink coverage check's rendering)
//   none  DeviceRGB on no background (the group raster as the walk leaves it)
// Defaults: 72 and 150 dpi, rgb and cmyk. A folder stands for the PDF files
// in it, sorted by name. Each line: file name, page number, mode, dpi, the
// image's width x height x values per pixel, the hash (or "refused" with
// the engine's error number).
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GException.h"
#include "GOColorValue.h"
#include "GOContextScope.h"
#include "GODocument.h"
#include "GOInitialize.h"
#include "GOObjectFactory.h"
#include "GOPage.h"
#include "GOVLayer.h"
#include "GOVSelectOperator.h"
#include "GPathName.h"
#include "GTable.h"
#include "GprLayer.h"
#include "GprRenderedImage.h"
#include "GrReportLayerStart.h"

namespace {

// FNV-1a over 64-bit words: every bit of every value counts.
class WordHash {
public:
    void Add(uint64_t word) {
        fHash ^= word;
        fHash *= 0x100000001b3ULL;
    }
    void AddValues(const GTable<double>& values) {
        for (int32_t i = 0; i < values.Count(); ++i) {
            uint64_t bits = 0;
            const double v = values[i];
            std::memcpy(&bits, &v, sizeof bits);
            Add(bits);
        }
    }
    uint64_t Value() const { return fHash; }

private:
    uint64_t fHash = 0xcbf29ce484222325ULL;
};

std::unique_ptr<GprRenderedImage> MakeImage(GOPage& page, uint32_t dpi, const std::string& mode) {
    const GRectBase<double> box = GprPageRenderBox(page, GOPage::kCropBox);
    if (mode == "cmyk") return std::make_unique<GprRenderedImage>(page, box, dpi);
    GORGBValue white(1, 1, 1);
    return std::make_unique<GprRenderedImage>(page, box, dpi, GOObjectFactory::GetInstance()->GetDeviceRGBSpace(),
                                              mode == "rgb" ? &white : nullptr);
}

// The page's line: its hash over both readings in runs, as readers take them.
std::string HashPage(GODocument& document, int32_t index, uint32_t dpi, const std::string& mode) {
    try {
        GOContextScope documentScope(&document);
        GSharedObject<GOPage> page = document.GetPage(index);
        if (!page) return "refused no page";
        GOContextScope pageScope(page.Get());
        GOVSelectOperator select(GOVSelectOperator::kSelectAll);
        page->Accept(select);
        std::unique_ptr<GprRenderedImage> image = MakeImage(*page, dpi, mode);
        WordHash hash;
        GTable<double> values;
        constexpr int64_t kRun = 1 << 16;
        int64_t perPixel = 0;
        for (int64_t p = 0; p < image->PixelCount(); p += kRun) {
            image->ReadComponents(p, p + kRun, values);
            if (p == 0) perPixel = values.Count() / std::min<int64_t>(kRun, image->PixelCount());
            hash.AddValues(values);
        }
        for (int64_t p = 0; p < image->PixelCount(); p += kRun) {
            image->ReadShapeAndOpacity(p, p + kRun, values);
            hash.AddValues(values);
        }
        const GprRect& rect = image->GetDeviceRect();
        char line[128];
        std::snprintf(line, sizeof line, "%dx%dx%" PRId64 "\t%016" PRIx64, rect.x1 - rect.x0, rect.y1 - rect.y0,
                      perPixel, hash.Value());
        return line;
    } catch (const GException& e) {
        return "refused " + std::to_string(e.GetID());
    }
}

std::vector<std::string> PdfFilesOf(const std::string& path) {
    std::vector<std::string> files;
    std::error_code error;
    if (!std::filesystem::is_directory(path, error)) return {path};
    for (const auto& item : std::filesystem::directory_iterator(path, error)) {
        if (item.path().extension() == ".pdf") files.push_back(item.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<uint32_t> dpis;
    std::vector<std::string> modes, files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--dpi" || arg == "--mode") && i + 1 < argc) {
            const std::string value = argv[++i];
            if (arg == "--dpi") dpis.push_back(static_cast<uint32_t>(std::stoul(value)));
            else if (value == "rgb" || value == "cmyk" || value == "none") modes.push_back(value);
            else {
                std::fprintf(stderr, "unknown mode %s\n", value.c_str());
                return 2;
            }
            continue;
        }
        for (const std::string& file : PdfFilesOf(arg)) files.push_back(file);
    }
    if (files.empty()) {
        std::fprintf(stderr, "usage: %s [--dpi N]... [--mode rgb|cmyk|none]... FILE|FOLDER...\n", argv[0]);
        return 2;
    }
    if (dpis.empty()) dpis = {72, 150};
    if (modes.empty()) modes = {"rgb", "cmyk"};
    RegisterFileLayer();
    if (!InitializeObjectLayer() || !GOInitialize() || !GOVLayerStart() || !GrReportLayerStart() ||
        !GprLayerStart()) {
        std::fprintf(stderr, "the engine does not start\n");
        return 1;
    }
    for (const std::string& file : files) {
        const std::string name = std::filesystem::path(file).filename().string();
        std::unique_ptr<GODocument> document;
        int32_t pages = 0;
        try {
            document = std::make_unique<GODocument>(GPathName(file.c_str()));
            pages = document->GetPageCount();
        } catch (const GException& e) {
            std::printf("%s\t-\t-\t-\tunopened %d\n", name.c_str(), e.GetID());
            continue;
        }
        for (int32_t index = 0; index < pages; ++index) {
            for (const std::string& mode : modes) {
                for (uint32_t dpi : dpis) {
                    std::printf("%s\t%d\t%s\t%u\t%s\n", name.c_str(), index + 1, mode.c_str(), dpi,
                                HashPage(*document, index, dpi, mode).c_str());
                    std::fflush(stdout);
                }
            }
        }
    }
    return 0;
}
