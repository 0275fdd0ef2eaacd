// The scan converter on an A4 page of 10^4 flat CMYK rectangles (seeded, 5
// to 40 pt) at 150 dpi in RGB with anti-aliasing, beside `mutool draw -A 8
// -r 150` of the same page written as a PDF (time per page; the counter
// "ratio" is our time over mutool's). The second case fills and strokes
// every rectangle (a 2 pt stroke): as the collector builds a filled and
// stroked path with the default transparency, each object is a knockout
// group of its fill and its stroke; the PDF twin uses "B". The collected
// cases build the same page as paths of a document content and go through
// the object collector (its time is the counter "collect_ms", included in
// the page time). Such groups of opaque flat fills paint as their members in
// order; the third argument 1 renders them through nested converters as
// they composite in general, for comparison.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BenchPdfSupport.h"
#include "Compound.h"
#include "ContentClasses.h"
#include "ObjectCollector.h"
#include "FrontEnd.h"
#include "ObjectInfos.h"
#include "Paint.h"
#include "PathBuilder.h"
#include "Separation.h"
#include "Transparency.h"

namespace {

using namespace KvelSc;

constexpr int32_t kPageWidth = 595, kPageHeight = 842, kObjects = 10000;

struct BenchRect {
    double x, y, w, h;
    float c, m, ye, k;
};

std::vector<BenchRect> BenchRects() {
    std::mt19937 random(24);
    std::uniform_real_distribution<double> size(5, 40), unit(0, 1);
    std::vector<BenchRect> out;
    for (int32_t i = 0; i < kObjects; ++i) {
        const double w = size(random), h = size(random);
        out.push_back({unit(random) * (kPageWidth - w), unit(random) * (kPageHeight - h), w, h, float(unit(random)),
                       float(unit(random)), float(unit(random)), float(unit(random))});
    }
    return out;
}

std::shared_ptr<const KvelPaint::Paint> BenchCmyk(float c, float m, float y, float k) {
    KvelColor::TintList list;
    const float v[4] = {c, m, y, k};
    for (int32_t i = 0; i < 4; ++i)
        list.GetEntries().emplace_back(v[i], KvelColor::SeparationManager::Instance().FindByIndex(i)->second.get());
    return KvelPaint::MakeFlatPaint(list);
}

// Rectangles in points (y upward) as editor outlines.
KvelObj::Outline* BenchBox(double x, double y, double w, double h) {
    return KvelObj::MakeRectanglePath(KvelObj::Rectangle(static_cast<int32_t>(x * 1000), static_cast<int32_t>(y * 1000),
                                                         static_cast<int32_t>(w * 1000), static_cast<int32_t>(h * 1000)));
}

class BenchPage : public Collector {
public:
    BenchPage(const ConverterGeometry& g, bool stroked) : root(std::make_shared<ObjectInfoContainer>()) {
        root->isolated = 1;
        const auto stroke = BenchCmyk(0, 0, 0, 1);
        for (const BenchRect& r : BenchRects()) {
            auto fill = std::make_unique<KvelObj::Compound>();
            fill->Append(BenchBox(r.x, r.y, r.w, r.h));
            const ObjectInfo::Box box = BoxOf(g, r.x - 1, r.y - 1, r.w + 2, r.h + 2);
            auto fillInfo = std::make_shared<FillableObjectInfo>(nullptr, clip, box, nullptr, nullptr, false, 1,
                                                                 BenchCmyk(r.c, r.m, r.ye, r.k), nullptr, nullptr,
                                                                 false, fill.get());
            compounds.push_back(std::move(fill));
            if (!stroked) {
                root->children.push_back(fillInfo);
                continue;
            }
            auto ring = std::make_unique<KvelObj::Compound>();
            ring->Append(BenchBox(r.x - 1, r.y - 1, r.w + 2, r.h + 2));
            ring->Append(BenchBox(r.x + 1, r.y + 1, r.w - 2, r.h - 2));
            auto strokeInfo = std::make_shared<FillableObjectInfo>(nullptr, clip, box, nullptr, nullptr, true, 0, stroke,
                                                                   nullptr, nullptr, false, ring.get());
            compounds.push_back(std::move(ring));
            auto children = std::make_shared<ObjectInfoContainer>();
            children->knockout = 1;
            children->children = {fillInfo, strokeInfo};
            auto knockout = std::make_shared<KvelBlend::Transparency>();
            knockout->SetKnockout(true);
            root->children.push_back(std::make_shared<GroupObjectInfo>(nullptr, clip, box, knockout, nullptr, false, 1,
                                                                       children, nullptr));
        }
    }
    std::shared_ptr<ObjectInfoContainer>& RootContainer() override { return root; }

    static ObjectInfo::Box BoxOf(const ConverterGeometry& g, double x, double y, double w, double h) {
        return {g.DeviceX(x * 1000), g.DeviceY((y + h) * 1000), g.DeviceX((x + w) * 1000), g.DeviceY(y * 1000)};
    }

    ResourceManager manager;
    std::shared_ptr<Clip> clip = std::make_shared<Clip>();
    std::shared_ptr<ObjectInfoContainer> root;
    std::vector<std::unique_ptr<KvelObj::Compound>> compounds;
};

std::string BenchTwin(const std::string& folder, bool stroked) {
    std::string content;
    char line[200];
    for (const BenchRect& r : BenchRects()) {
        std::snprintf(line, sizeof line, "%.4f %.4f %.4f %.4f k %.3f %.3f %.3f %.3f re %s\n", r.c, r.m, r.ye, r.k, r.x,
                      r.y, r.w, r.h, stroked ? "2 w 0 0 0 1 K B" : "f");
        content += line;
    }
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R /Resources << >> >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream"};
    std::string pdf = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        pdf += line;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    const std::string file = folder + (stroked ? "/stroked.pdf" : "/flat.pdf");
    FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr) return {};
    std::fwrite(pdf.data(), 1, pdf.size(), out);
    std::fclose(out);
    return file;
}

// Our time per page beside mutool's of the page's PDF twin.
void ReportBeside(benchmark::State& state, double oursPerPage, bool stroked) {
    ovbench::ScratchFolder folder("ovbench-sc");
    const std::string twin = BenchTwin(folder.Path(), stroked);
    const auto start = std::chrono::steady_clock::now();
    const bool ran = !twin.empty() &&
                     ovbench::Run({"mutool", "draw", "-q", "-A", "8", "-r", "150", "-o", "/dev/null", "-F", "pam", twin});
    const double mutool = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    state.counters["ours_ms"] = oursPerPage;
    if (ran) {
        state.counters["mutool_ms"] = mutool;
        state.counters["ratio"] = oursPerPage / mutool;
    }
}

// The A4 page at 150 dpi, anti-aliased, in RGB of the process inks.
struct BenchSetup {
    BenchSetup() {
        KvelObj::Initialize();
        g.Set(KvelObj::Rectangle(0, 0, kPageWidth * 1000, kPageHeight * 1000), w, h, true);
        for (int32_t i = 0; i < 4; ++i)
            options.colourants.push_back({0.0f, KvelColor::SeparationManager::Instance().FindByIndex(i)->second});
    }
    ConverterGeometry g;
    int32_t w = kPageWidth * 150 / 72, h = kPageHeight * 150 / 72;
    RgbScanConverterOptions options;
};

// The page as paths of a content: filled, or filled and stroked (2 pt).
std::unique_ptr<KvelDoc::FormContent> BenchContent(bool stroked) {
    auto content = std::make_unique<KvelDoc::FormContent>();
    const auto stroke = BenchCmyk(0, 0, 0, 1);
    for (const BenchRect& r : BenchRects()) {
        auto* path = new KvelDoc::Path;
        content->AddObject(path);
        auto* compound = new KvelObj::Compound;
        compound->Append(BenchBox(r.x, r.y, r.w, r.h));
        path->AddSourceGeometry(compound);
        path->SetFillRule(1);
        path->SetFillPaint(BenchCmyk(r.c, r.m, r.ye, r.k));
        if (stroked) {
            path->SetStrokePaint(stroke);
            path->SetLineWidth(2000);
            path->SetLineCap(KvelDoc::Strokable::kCapButt);
        }
    }
    return content;
}

void BM_ScanConverterA4(benchmark::State& state) {
    const bool stroked = state.range(0) != 0, collected = state.range(1) != 0;
    const BenchSetup setup;
    RgbScanConverterOptions options = setup.options;
    options.paintsOpaqueGroupsInOrder = state.range(2) == 0;
    const int32_t w = setup.w, h = setup.h;
    std::vector<uint32_t> row(static_cast<size_t>(w));
    double ours = 0, collect = 0;
    int64_t pages = 0;
    const std::unique_ptr<KvelDoc::FormContent> content = collected ? BenchContent(stroked) : nullptr;
    for (auto _ : state) {
        const std::unique_ptr<BenchPage> page = collected ? nullptr : std::make_unique<BenchPage>(setup.g, stroked);
        const auto start = std::chrono::steady_clock::now();
        {
            std::unique_ptr<ObjectCollector> collector;
            if (collected) {
                collector = std::make_unique<ObjectCollector>(setup.g, DeviceRectangle{0, 0, w, h}, *content);
                collect += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            }
            RgbScanConverter converter(setup.g, {0, 0, w, h}, options,
                                       collected ? static_cast<Collector&>(*collector) : *page);
            for (int32_t k = 0; k < h; ++k) converter.RenderLine(row.data());
        }
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(ms / 1000.0);
        ours += ms;
        ++pages;
    }
    if (collected) state.counters["collect_ms"] = collect / static_cast<double>(pages);
    ReportBeside(state, ours / static_cast<double>(pages), stroked);
}
// Arguments: stroked, collected from a content, groups through nested
// converters.
BENCHMARK(BM_ScanConverterA4)
    ->Args({0, 0, 0})
    ->Args({1, 0, 0})
    ->Args({1, 0, 1})
    ->Args({0, 1, 0})
    ->Args({1, 1, 0})
    ->Args({1, 1, 1})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
