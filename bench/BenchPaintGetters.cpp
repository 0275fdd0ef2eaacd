// The smooth paint getters on an A4 page at 150 dpi in separation mode
// without anti-aliasing: the page filled by one axial shading, one radial
// shading, or one 4000 x 3000 CMYK picture, each collected from a content
// and rendered line by line. Beside `mutool draw -A 0 -r 150` of the page's
// PDF twin: the counters are our time per line, mutool's time per line of
// the twin (its whole run, reading included) and their ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "BenchPdfSupport.h"
#include "ColorFunction.h"
#include "ContentClasses.h"
#include "FrontEnd.h"
#include "ObjectCollector.h"
#include "PathBuilder.h"
#include "PictureData.h"
#include "PicturePaint.h"
#include "PictureTestSources.h"
#include "Separation.h"
#include "ShadingPaint.h"

namespace {

using namespace KvelSc;

// The page size is in points. The geometry handed to our renderer is in thousandths of a point,
// hence the factors of 1000 below.
constexpr int32_t kSmoothWidth = 595, kSmoothHeight = 842;
constexpr int32_t kPictureWidth = 4000, kPictureHeight = 3000;

const KvelColor::Separation& SmoothProcess(int32_t i) {
    return *KvelColor::SeparationManager::Instance().FindByIndex(i)->second;
}

// Makes 4000 * 3000 * 4 = 48,000,000 bytes of interleaved samples, four per pixel, row by row. Our
// picture and the PDF twin both take their samples from here, so the two renderers read the same
// picture.
std::vector<uint8_t> SmoothPictureBytes() {
    std::vector<uint8_t> bytes(static_cast<size_t>(kPictureWidth) * kPictureHeight * 4);
    size_t at = 0;
    for (int32_t y = 0; y < kPictureHeight; ++y)
        for (int32_t x = 0; x < kPictureWidth; ++x) {
            // The integer division stops just short of full ink: the last column gives 3999 * 255
            // / 4000 = 254. The first channel ramps across the page and the second along it.
            bytes[at++] = static_cast<uint8_t>(x * 255 / kPictureWidth);
            bytes[at++] = static_cast<uint8_t>(y * 255 / kPictureHeight);
            // The exclusive or changes from pixel to pixel, for example x = 5 and y = 3 give 6, so
            // the picture is not smooth in this channel.
            bytes[at++] = static_cast<uint8_t>((x ^ y) & 255);
            bytes[at++] = 30;
        }
    return bytes;
}

// Makes the paint for one benchmark argument: 0 and 1 return their shadings early, and any other
// value falls through to the picture. The numbers must stay in step with SmoothTwin, or the two
// renderers would draw different pages.
std::shared_ptr<const KvelPaint::Paint> SmoothPaint(int32_t kind) {
    KvelColor::ChannelList channels;
    for (int32_t i = 0; i < 4; ++i) channels.GetEntries().emplace_back(i, &SmoothProcess(i));
    const float c0[4] = {0.1f, 0.8f, 0.0f, 0.0f}, c1[4] = {0.9f, 0.1f, 0.6f, 0.2f};
    // With exponent 1 the colour runs straight from c0 to c1: halfway along, the four tints are
    // 0.5, 0.45, 0.3 and 0.1. The twin states the same function with /N 1.
    auto function = std::make_shared<KvelPaint::ExponentialColorFunction>(c0, c1, 4, 1.0);
    if (kind == 0)
        return std::make_shared<KvelPaint::LinearShadingPaint>(
            KvelPaint::Transformation(), nullptr, channels, KvelPaint::PdfRectangle(), nullptr,
            KvelObj::Point(50000, 100000), KvelObj::Point(545000, 742000), true, true, function);
    if (kind == 1)
        return std::make_shared<KvelPaint::CircularShadingPaint>(
            KvelPaint::Transformation(), nullptr, channels, KvelPaint::PdfRectangle(), nullptr,
            KvelObj::Point(250000, 400000), KvelObj::Point(300000, 421000), 20000, 380000, true, true, function);
    // Built on the first picture request and kept for the rest of the process, so the test
    // resources are pushed once and the large sample buffer is not made again for later paints.
    static const std::shared_ptr<KvelImg::PictureData> picture = [] {
        kvelimgtest::PushResources();
        return KvelImg::PictureData::Create(std::make_shared<kvelimgtest::TestSource>(
            KvelImg::kPictureCmyk, kPictureWidth, kPictureHeight, 4, 0, 8, SmoothPictureBytes()));
    }();
    KvelPaint::ChannelMapping mapping;
    for (int32_t i = 0; i < 4; ++i) mapping.GetEntries().emplace_back(KvelPaint::PictureChannel{i, false}, &SmoothProcess(i));
    // The matrix stretches the unit square over the whole page, 595000 by 842000 units, as the
    // twin's "595 0 0 842 0 0 cm" does in points.
    return std::make_shared<KvelPaint::PicturePaint>(
        KvelPaint::Transformation(kSmoothWidth * 1000.0, 0, 0, kSmoothHeight * 1000.0, 0, 0), picture, -1, mapping,
        false);
}

// Writes a one-page PDF showing the same paint as SmoothPaint(kind) and returns its path, or an
// empty string when saving fails, which makes the caller leave mutool out. Object 5 is the paint,
// named by the page's resources.
std::string SmoothTwin(const std::string& folder, int32_t kind) {
    ovbench::PdfText pdf;
    pdf.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    std::string content, resources;
    if (kind == 2) {
        const std::vector<uint8_t> bytes = SmoothPictureBytes();
        // The samples go in unfiltered, so /Length is the plain byte count. Building the string
        // from iterators keeps zero bytes, which a C string would end at.
        pdf.Object(5, "<< /Type /XObject /Subtype /Image /Width " + std::to_string(kPictureWidth) + " /Height " +
                          std::to_string(kPictureHeight) + " /ColorSpace /DeviceCMYK /BitsPerComponent 8 /Length " +
                          std::to_string(bytes.size()) + " >>\nstream\n" + std::string(bytes.begin(), bytes.end()) +
                          "\nendstream");
        resources = "/XObject << /Im0 5 0 R >>";
        content = "q 595 0 0 842 0 0 cm /Im0 Do Q";
    } else {
        const std::string function =
            "/Function << /FunctionType 2 /Domain [0 1] /C0 [0.1 0.8 0 0] /C1 [0.9 0.1 0.6 0.2] /N 1 >>";
        // These coordinates are SmoothPaint's divided by 1000: the axis from (50000, 100000) to
        // (545000, 742000) becomes [50 100 545 742], and the radii 20000 and 380000 become 20 and
        // 380.
        pdf.Object(5, kind == 0 ? "<< /ShadingType 2 /ColorSpace /DeviceCMYK /Coords [50 100 545 742] " + function +
                                      " /Extend [true true] >>"
                                : "<< /ShadingType 3 /ColorSpace /DeviceCMYK /Coords [250 400 20 300 421 380] " +
                                      function + " /Extend [true true] >>");
        resources = "/Shading << /Sh0 5 0 R >>";
        // The sh operator paints the whole current clip, so the page rectangle is made the clip
        // first.
        content = "q 0 0 595 842 re W n /Sh0 sh Q";
    }
    pdf.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << " + resources +
                      " >> /Contents 4 0 R >>");
    pdf.Stream(4, content);
    const std::string file = folder + "/smooth" + std::to_string(kind) + ".pdf";
    return pdf.Save(file) ? file : std::string();
}

void BM_PaintGettersA4(benchmark::State& state) {
    const int32_t kind = static_cast<int32_t>(state.range(0));
    KvelObj::Initialize();
    // Points to pixels at 150 dpi, rounded down: 595 * 150 / 72 = 1239 wide and 842 * 150 / 72 =
    // 1754 lines high.
    const int32_t w = kSmoothWidth * 150 / 72, h = kSmoothHeight * 150 / 72;
    ConverterGeometry g;
    g.Set(KvelObj::Rectangle(0, 0, kSmoothWidth * 1000, kSmoothHeight * 1000), w, h, false);
    Options options;
    for (int32_t i = 0; i < 4; ++i)
        options.colourants.push_back({0.0f, KvelColor::SeparationManager::Instance().FindByIndex(i)->second});
    // The page content, one rectangle as large as the page with the paint under test, is built
    // before the loop, so the making of the paint and its picture is not timed.
    KvelDoc::FormContent content;
    auto* path = new KvelDoc::Path;
    auto* compound = new KvelObj::Compound;
    compound->Append(KvelObj::MakeRectanglePath(KvelObj::Rectangle(0, 0, kSmoothWidth * 1000, kSmoothHeight * 1000)));
    path->AddSourceGeometry(compound);
    path->SetFillPaint(SmoothPaint(kind));
    content.AddObject(path);
    double ours = 0;
    int64_t pages = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        {
            // Collector and converter live in an inner block, so their construction, all h lines
            // and their destruction fall before the clock is read.
            ObjectCollector collector(g, DeviceRectangle{0, 0, w, h}, content);
            ScanConverter converter(g, {0, 0, w, h}, collector, options);
            for (int32_t k = 0; k < h; ++k) benchmark::DoNotOptimize(converter.GetLine());
        }
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        // The benchmark uses manual time, which is given in seconds, while the sums here are in
        // milliseconds.
        state.SetIterationTime(ms / 1000.0);
        ours += ms;
        ++pages;
    }
    const double perLine = ours / static_cast<double>(pages) / h;
    state.counters["ours_us_per_line"] = perLine * 1000;
    ovbench::ScratchFolder folder("ovbench-paint");
    const std::string twin = SmoothTwin(folder.Path(), kind);
    // mutool runs once, not averaged, and its time is divided by our own line count h.
    const auto start = std::chrono::steady_clock::now();
    const bool ran = !twin.empty() &&
                     ovbench::Run({"mutool", "draw", "-q", "-A", "0", "-r", "150", "-o", "/dev/null", "-F", "pam", twin});
    const double mutool = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / h;
    // Without a twin or a successful mutool run only our own counter is reported. Both figures are
    // milliseconds per line, so a ratio below 1 means our rendering took less time.
    if (ran) {
        state.counters["mutool_us_per_line"] = mutool * 1000;
        state.counters["ratio"] = perLine / mutool;
    }
}
// Argument: 0 axial, 1 radial, 2 picture.
BENCHMARK(BM_PaintGettersA4)->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
