// RGB images of 2000², 4000² and 8000² pixels converted to CMYK through ICC
// profiles (sRGB to the default CMYK, relative colorimetric), beside tificc
// converting the same pixels as an uncompressed TIFF. Ours opens the file,
// converts its one image through the colour conversion filter and saves the
// file; the filter converts in batches, so the peak memory follows the
// stored image data, not a table of doubles per pixel. Time and peak memory
// of both, and the bench's own resident memory when they start.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchPdfSupport.h"
#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GCColorManipulation.h"
#include "GCConverter.h"
#include "GCSettingsContext.h"
#include "GICCProfileReader.h"
#include "GOImage.h"
#include "GOImageConversion.h"
#include "GOObjectFactory.h"
#include "GOVChange.h"
#include "GPathName.h"
#include "GrReportLayerStart.h"

namespace {

const char kBenchICRGB[] = "/usr/share/color/icc/ghostscript/srgb.icc";
const char kBenchICCMYK[] = "/usr/share/color/icc/ghostscript/default_cmyk.icc";

// Row y of the test picture: smooth ramps with a little of everything.
void BenchICRow(int32_t n, int32_t y, std::vector<uint8_t>& row) {
    row.resize(static_cast<size_t>(n) * 3);
    for (int32_t x = 0; x < n; ++x) {
        row[3 * x] = static_cast<uint8_t>(x * 255 / (n - 1));
        row[3 * x + 1] = static_cast<uint8_t>(y * 255 / (n - 1));
        row[3 * x + 2] = static_cast<uint8_t>((x + y) * 7);
    }
}

bool BenchICWritePdf(const std::string& path, int32_t n) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    std::vector<long> offsets;
    auto object = [&](const std::string& body) {
        offsets.push_back(std::ftell(f));
        std::fprintf(f, "%zu 0 obj\n%s\nendobj\n", offsets.size(), body.c_str());
    };
    std::fprintf(f, "%%PDF-1.4\n");
    object("<< /Type /Catalog /Pages 2 0 R >>");
    object("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << /XObject << /Im 4 0 R >> >> "
           "/Contents 5 0 R >>");
    offsets.push_back(std::ftell(f));
    const uint64_t length = static_cast<uint64_t>(n) * n * 3;
    std::fprintf(f,
                 "4 0 obj\n<< /Type /XObject /Subtype /Image /Width %d /Height %d /BitsPerComponent 8 "
                 "/ColorSpace /DeviceRGB /Length %llu >>\nstream\n",
                 n, n, static_cast<unsigned long long>(length));
    std::vector<uint8_t> row;
    for (int32_t y = 0; y < n; ++y) {
        BenchICRow(n, y, row);
        std::fwrite(row.data(), 1, row.size(), f);
    }
    std::fprintf(f, "\nendstream\nendobj\n");
    const std::string content = "q 200 0 0 200 0 0 cm /Im Do Q";
    object("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream");
    const long xref = std::ftell(f);
    std::fprintf(f, "xref\n0 %zu\n0000000000 65535 f \n", offsets.size() + 1);
    for (long offset : offsets) std::fprintf(f, "%010ld 00000 n \n", offset);
    std::fprintf(f, "trailer\n<< /Size %zu /Root 1 0 R >>\nstartxref\n%ld\n%%%%EOF\n", offsets.size() + 1, xref);
    return std::fclose(f) == 0;
}

// A baseline uncompressed RGB TIFF of one strip.
bool BenchICWriteTiff(const std::string& path, int32_t n) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const uint32_t bytes = static_cast<uint32_t>(n) * static_cast<uint32_t>(n) * 3;
    auto u16 = [&](uint16_t v) { std::fwrite(&v, 2, 1, f); };
    auto u32 = [&](uint32_t v) { std::fwrite(&v, 4, 1, f); };
    std::fwrite("II", 1, 2, f);
    u16(42);
    u32(8 + bytes);  // the directory follows the samples
    std::vector<uint8_t> row;
    for (int32_t y = 0; y < n; ++y) {
        BenchICRow(n, y, row);
        std::fwrite(row.data(), 1, row.size(), f);
    }
    const uint32_t bitsAt = 8 + bytes + 2 + 10 * 12 + 4;
    struct Entry {
        uint16_t tag, type;
        uint32_t count, value;
    } entries[] = {{256, 4, 1, static_cast<uint32_t>(n)}, {257, 4, 1, static_cast<uint32_t>(n)}, {258, 3, 3, bitsAt},
                   {259, 3, 1, 1}, {262, 3, 1, 2}, {273, 4, 1, 8}, {277, 3, 1, 3},
                   {278, 4, 1, static_cast<uint32_t>(n)}, {279, 4, 1, bytes}, {284, 3, 1, 1}};
    u16(10);
    for (const Entry& e : entries) {
        u16(e.tag);
        u16(e.type);
        u32(e.count);
        if (e.type == 3 && e.count == 1) {
            u16(static_cast<uint16_t>(e.value));
            u16(0);
        } else {
            u32(e.value);
        }
    }
    u32(0);
    for (int i = 0; i < 3; ++i) u16(8);
    return std::fclose(f) == 0;
}

// Converts every image XObject it meets to DeviceCMYK.
class BenchICConvertImages : public GOVDefaultChange {
public:
    GOVisitorBase* Clone() const override { return new BenchICConvertImages(*this); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    int32_t ChangeImage(GOImage* object) override {
        return ConvertImage(object, GOObjectFactory::GetInstance()->GetDeviceCMYKSpace()) ? 1 : 0;
    }
};

void BM_ImageConversionRGBToCMYKBesideTificc(benchmark::State& state) {
    const int32_t n = static_cast<int32_t>(state.range(0));
    if (!std::filesystem::exists(kBenchICRGB) || !std::filesystem::exists(kBenchICCMYK)) {
        state.SkipWithError("the Debian ICC profiles are not installed");
        return;
    }
    ovbench::ScratchFolder scratch("ovbench-imageconversion");
    const std::string pdf = scratch.Path() + "/rgb.pdf", ours = scratch.Path() + "/cmyk.pdf",
                      tiff = scratch.Path() + "/rgb.tif", theirs = scratch.Path() + "/cmyk.tif";
    if (scratch.Path().empty() || !BenchICWritePdf(pdf, n) || !BenchICWriteTiff(tiff, n)) {
        state.SkipWithError("could not write the pictures");
        return;
    }
    // The tool first, while this process holds little; what it holds is the
    // floor under both peaks (a child starts as a copy of it).
    const long floorKb = ovbench::ResidentKb();
    const ovbench::ToolMeasure tool = ovbench::MeasureTool(
        {"tificc", "-t1", std::string("-i") + kBenchICRGB, std::string("-o") + kBenchICCMYK, tiff, theirs}, 1);
    RegisterFileLayer();
    if (!GrReportLayerStart() || !ovbench::StartVisitorLayers()) {
        state.SkipWithError("the engine does not start");
        return;
    }
    GCColorManagement::Start();
    GCConverterFactory::Install(1);
    GCColorManipulation& context = GCColorManipulation::Instance();
    context.ResetLevels();
    context.PushLevel();
    context.SetCMMMode(1, GCColorManipulation::kImages);
    context.SetRenderingIntent(3, GCColorManipulation::kImages);
    context.SetProfile(3, 0, new GICCProfileReader(GPathName(kBenchICRGB)), GCColorManipulation::kImages);
    context.SetProfileMode(3, 0, 1, GCColorManipulation::kImages);
    context.SetProfile(4, 1, new GICCProfileReader(GPathName(kBenchICCMYK)), GCColorManipulation::kImages);
    context.SetProfileMode(4, 1, 1, GCColorManipulation::kImages);
    const auto run = [&] { ovbench::RunFixAndSave(pdf, ours, new BenchICConvertImages()); };
    const double ms = ovbench::TimeOurs(state, run);
    const long peak = ovbench::PeakKbOfChild(run);
    state.counters["ours_ms"] = ms;
    state.counters["ours_peak_mb"] = peak / 1024.0;
    state.counters["tificc_ms"] = tool.ms;
    state.counters["tificc_peak_mb"] = tool.peakKb / 1024.0;
    state.counters["floor_mb"] = floorKb / 1024.0;
    if (tool.Ok() && ms > 0) state.counters["ratio"] = ms / tool.ms;
    context.ResetLevels();
    GCColorManagement::Stop();
    GrReportLayerStop();
    SetObjectLayerHooks(GAObjectLayerHooks());
}

}  // namespace

BENCHMARK(BM_ImageConversionRGBToCMYKBesideTificc)->Arg(2000)->Arg(4000)->Arg(8000)->Iterations(1)->Unit(benchmark::kMillisecond);
