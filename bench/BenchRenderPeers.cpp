// The rasteriser beside mutool (`mutool draw -A 0`) and Ghostscript (no
// anti-aliasing), each side reading every pixel and writing none:
// - every page of the corpus's files of more than one page, in RGB at 72
//   and at 150 dpi, after one start-up (the peers run once per file);
// - a generated file of text pages in two unembedded TrueType fonts (Arial
//   and Times New Roman, drawn with stand-ins) beside the same text in the
//   embedded programs that stand in for them, per page;
// - one generated A0 page (3,000 CMYK fills, 2,000 strokes, a 1500 x 1500
//   image, a shading and text) in CMYK at 300 dpi, with the peak memory of
//   each side.
// Printed: the median times of each side (wall clock) and our ratios to the
// peers.
//
// Run it pinned as the peers are compared, e.g.
// `taskset -c 0,1 ovbench --benchmark_filter=BM_RenderPeers`.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BenchPdfSupport.h"
#include "GException.h"
#include "GOColorValue.h"
#include "GODocument.h"
#include "GOObjectFactory.h"
#include "GOPage.h"
#include "GOStandardFontMetrics.h"
#include "GPathName.h"
#include "GTable.h"
#include "GprRenderedImage.h"

namespace {

constexpr int kPeerRounds = 3;

double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Renders the page (everything selected, its crop box in its media box) in
// RGB on white or in CMYK on white paper and reads every pixel; false when
// the engine refuses it.
bool RenderPage(GODocument& document, int32_t index, uint32_t dpi, bool cmyk) {
    return ovbench::WithSelectedPage(document, index, [dpi, cmyk](GOPage& page) {
        const GRectBase<double> box = GprPageRenderBox(page, GOPage::kCropBox);
        GORGBValue white(1, 1, 1);
        std::unique_ptr<GprRenderedImage> image =
            cmyk ? std::make_unique<GprRenderedImage>(page, box, dpi)
                 : std::make_unique<GprRenderedImage>(page, box, dpi,
                                                      GOObjectFactory::GetInstance()->GetDeviceRGBSpace(), &white);
        GTable<double> values;
        for (int64_t p = 0; p < image->PixelCount(); p += 1 << 16) image->ReadComponents(p, p + (1 << 16), values);
    });
}

// Every page of the file rendered; the pages rendered, -1 when the file does
// not open.
int32_t RenderFile(const std::string& file, uint32_t dpi, bool cmyk) {
    int32_t rendered = 0;
    const bool opened = ovbench::ForEachPageOf(file, [&](const std::string&, GODocument& document, int32_t index) {
        if (RenderPage(document, index, dpi, cmyk)) ++rendered;
    });
    return opened ? rendered : -1;
}

// With `bandRows`, mutool renders in bands of that many rows.
std::vector<std::string> MutoolDraw(const std::string& file, uint32_t dpi, bool cmyk, int bandRows = 0) {
    std::vector<std::string> args = {"mutool", "draw", "-q", "-A", "0", "-c", cmyk ? "cmyk" : "rgb", "-r",
                                     std::to_string(dpi), "-F", "pam", "-o", "/dev/null"};
    if (bandRows > 0) args.insert(args.end(), {"-B", std::to_string(bandRows)});
    args.push_back(file);
    return args;
}

std::vector<std::string> GhostscriptDraw(const std::string& file, uint32_t dpi, bool cmyk) {
    return {"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-dGraphicsAlphaBits=1", "-dTextAlphaBits=1",
            cmyk ? "-sDEVICE=pamcmyk32" : "-sDEVICE=ppmraw", "-r" + std::to_string(dpi), "-o", "/dev/null", file};
}

// The peers' times, summed over files, and the files each failed on.
struct PeerTimes {
    double mutoolMs = 0;
    double gsMs = 0;
    int mutoolFailed = 0;
    int gsFailed = 0;
};

// The peers' median times for the file (over `runs` runs), added to the totals.
void TimePeers(const std::string& file, uint32_t dpi, bool cmyk, int runs, PeerTimes& times) {
    const ovbench::ToolMeasure mu = ovbench::MeasureTool(MutoolDraw(file, dpi, cmyk), runs);
    if (mu.Ok()) times.mutoolMs += mu.ms;
    else ++times.mutoolFailed;
    const ovbench::ToolMeasure g = ovbench::MeasureTool(GhostscriptDraw(file, dpi, cmyk), runs);
    if (g.Ok()) times.gsMs += g.ms;
    else ++times.gsFailed;
}

// The peak resident memory of a program in KB (-1 when it failed), as
// /usr/bin/time tells it: a process started from this one counts this
// one's peak as its own, but time's child starts afresh.
long PeakKbOfProgram(const std::vector<std::string>& args, const std::string& folder) {
    const std::string out = folder + "/peak.txt";
    std::vector<std::string> timed = {"/usr/bin/time", "-f", "%M", "-o", out};
    timed.insert(timed.end(), args.begin(), args.end());
    if (!ovbench::Run(timed)) return -1;
    std::ifstream in(out);
    long kb = -1;
    in >> kb;
    return kb;
}

void CountRatios(benchmark::State& state, double oursMs, const PeerTimes& peers) {
    state.counters["ours_ms"] = oursMs;
    state.counters["mutool_ms"] = peers.mutoolMs;
    state.counters["gs_ms"] = peers.gsMs;
    if (peers.mutoolMs > 0) state.counters["ratio_mutool"] = oursMs / peers.mutoolMs;
    if (peers.gsMs > 0) state.counters["ratio_gs"] = oursMs / peers.gsMs;
}

// The corpus files of more than one page that open.
std::vector<std::pair<std::string, int32_t>> MultiPageFiles() {
    std::vector<std::pair<std::string, int32_t>> files;
    for (const std::string& file : ovbench::CorpusFiles()) {
        try {
            GODocument document{GPathName(file.c_str())};
            const int32_t pages = document.GetPageCount();
            if (pages > 1) files.push_back({file, pages});
        } catch (const GException&) {
        }
    }
    return files;
}

void BM_RenderPeersMultiPageFiles(benchmark::State& state) {
    const auto dpi = static_cast<uint32_t>(state.range(0));
    if (!ovbench::StartRenderingLayers(state)) return;
    const auto files = MultiPageFiles();
    if (files.empty()) {
        state.SkipWithError("no corpus");
        ovbench::StopRenderingLayers();
        return;
    }
    std::vector<double> rounds;
    int32_t pages = 0, rendered = 0;
    for (auto _ : state) {
        for (int round = 0; round < kPeerRounds; ++round) {
            const auto start = std::chrono::steady_clock::now();
            pages = rendered = 0;
            for (const auto& file : files) {
                pages += file.second;
                rendered += std::max(0, RenderFile(file.first, dpi, false));
            }
            rounds.push_back(MsSince(start));
        }
    }
    PeerTimes peers;
    for (const auto& file : files) TimePeers(file.first, dpi, false, kPeerRounds, peers);
    const double ours = ovbench::Percentile(rounds, 0.5);
    state.counters["files"] = static_cast<double>(files.size());
    state.counters["pages"] = pages;
    state.counters["refused"] = pages - rendered;
    state.counters["mutool_failed"] = peers.mutoolFailed;
    state.counters["gs_failed"] = peers.gsFailed;
    CountRatios(state, ours, peers);
    std::printf("%zu multi-page corpus files, %d pages, RGB %u dpi: ours %.0f ms, mutool %.0f ms, gs %.0f ms; "
                "ratios %.2f (mutool), %.2f (gs)\n",
                files.size(), pages, dpi, ours, peers.mutoolMs, peers.gsMs, ours / peers.mutoolMs, ours / peers.gsMs);
    ovbench::StopRenderingLayers();
}

constexpr int kTextPages = 100;

// A file of kTextPages text pages in two fonts: the TrueType fonts Arial and
// TimesNewRoman named and not embedded, or (`embedded`) the Type 1 programs
// that stand in for them embedded under their own names. Empty when the
// programs are not installed.
bool WriteTextPages(const std::string& path, bool embedded) {
    struct Font {
        const char* name;
        const char* program;
        int flags;
    };
    const Font fonts[] = {{"Arial", "NimbusSans-Regular", 32}, {"TimesNewRoman", "NimbusRoman-Regular", 34}};
    ovbench::PdfText pdf;
    pdf.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    std::string widths;
    for (int c = 32; c <= 255; ++c) widths += " 500";
    // Objects 3 to 8: font, descriptor and program of each.
    for (int f = 0; f < 2; ++f) {
        const int base = 3 + f * 3;
        const std::string name = embedded ? fonts[f].program : fonts[f].name;
        std::string descriptor = "<< /Type /FontDescriptor /FontName /" + name + " /Flags " +
                                 std::to_string(fonts[f].flags) +
                                 " /FontBBox [-200 -300 1200 1000] /ItalicAngle 0 /Ascent 900 /Descent -200 "
                                 "/CapHeight 700 /StemV 80";
        std::string program;
        if (embedded) {
            std::ifstream in(GOStandardFontMetrics::FontDirectory() + "/" + fonts[f].program + ".t1",
                             std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            program = bytes.str();
            if (program.empty()) return false;
            descriptor += " /FontFile " + std::to_string(base + 2) + " 0 R";
        }
        pdf.Object(base, std::string("<< /Type /Font /Subtype /") + (embedded ? "Type1" : "TrueType") + " /BaseFont /" +
                             name + " /FirstChar 32 /LastChar 255 /Widths [" + widths +
                             "] /Encoding /WinAnsiEncoding /FontDescriptor " + std::to_string(base + 1) + " 0 R >>");
        pdf.Object(base + 1, descriptor + " >>");
        pdf.Object(base + 2, "<< /Length " + std::to_string(program.size()) + " /Length1 " +
                                 std::to_string(program.size()) + " /Length2 0 /Length3 0 >>\nstream\n" + program +
                                 "\nendstream");
    }
    const char* const words[] = {"The",  "quick", "brown", "fox",    "jumps", "over", "the",  "lazy",
                                 "dog",  "while", "every", "page",   "of",    "the",  "file", "is",
                                 "read", "and",   "drawn", "again,", "line",  "by",   "line."};
    const int wordCount = static_cast<int>(sizeof words / sizeof words[0]);
    std::string kids;
    for (int p = 0; p < kTextPages; ++p) {
        std::string content;
        for (int line = 0; line < 45; ++line) {
            std::string text;
            for (int w = 0; w < 12; ++w) text += std::string(w ? " " : "") + words[(line + p + w) % wordCount];
            content += "BT /F" + std::to_string(line % 2 + 1) + " 11 Tf 40 " + std::to_string(800 - line * 17) +
                       " Td (" + text + ") Tj ET\n";
        }
        const int contents = 9 + p * 2;
        pdf.Stream(contents, content);
        pdf.Object(contents + 1, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents " +
                                     std::to_string(contents) +
                                     " 0 R /Resources << /Font << /F1 3 0 R /F2 6 0 R >> >> >>");
        kids += " " + std::to_string(contents + 1) + " 0 R";
    }
    pdf.Object(2, "<< /Type /Pages /Count " + std::to_string(kTextPages) + " /Kids [" + kids + " ] >>");
    return pdf.Save(path);
}

void BM_RenderPeersUnembeddedFonts(benchmark::State& state) {
    ovbench::ScratchFolder scratch("ovbench-render-fonts");
    const std::string unembedded = scratch.Path() + "/unembedded.pdf";
    const std::string embedded = scratch.Path() + "/embedded.pdf";
    if (scratch.Path().empty() || !WriteTextPages(unembedded, false) || !WriteTextPages(embedded, true)) {
        state.SkipWithError("could not write the files (are the URW fonts installed?)");
        return;
    }
    if (!ovbench::StartRenderingLayers(state)) return;
    constexpr uint32_t dpi = 72;
    std::vector<double> withStandIns, withPrograms;
    for (auto _ : state) {
        for (int round = 0; round < kPeerRounds; ++round) {
            auto start = std::chrono::steady_clock::now();
            if (RenderFile(unembedded, dpi, false) != kTextPages) state.SkipWithError("a page was refused");
            withStandIns.push_back(MsSince(start) / kTextPages);
            start = std::chrono::steady_clock::now();
            if (RenderFile(embedded, dpi, false) != kTextPages) state.SkipWithError("a page was refused");
            withPrograms.push_back(MsSince(start) / kTextPages);
        }
    }
    PeerTimes peers;
    TimePeers(unembedded, dpi, false, kPeerRounds, peers);
    peers.mutoolMs /= kTextPages;
    peers.gsMs /= kTextPages;
    const double ours = ovbench::Percentile(withStandIns, 0.5);
    const double own = ovbench::Percentile(withPrograms, 0.5);
    CountRatios(state, ours, peers);
    state.counters["embedded_ms"] = own;
    state.counters["ratio_embedded"] = ours / own;
    std::printf("%d text pages, RGB %u dpi, per page: unembedded %.2f ms, embedded %.2f ms (ratio %.2f); "
                "mutool %.2f ms, gs %.2f ms; ratios %.2f (mutool), %.2f (gs)\n",
                kTextPages, dpi, ours, own, ours / own, peers.mutoolMs, peers.gsMs, ours / peers.mutoolMs,
                ours / peers.gsMs);
    ovbench::StopRenderingLayers();
}

// One A0 page (2384 x 3370 points): 3,000 CMYK fills, 2,000 stroked
// polylines, a 1500 x 1500 RGB image, an axial shading and 40 lines of
// text.
bool WriteA0Page(const std::string& path) {
    std::string content;
    content += "q 2384 0 0 3370 0 0 cm /Sh sh Q\n";
    for (int i = 0; i < 3000; ++i) {
        const int x = i * 37 % 2300, y = i * 53 % 3300;
        content += std::to_string(i % 5 * 0.2) + " " + std::to_string(i % 7 / 7.0) + " " +
                   std::to_string(i % 3 / 3.0) + " 0.1 k " + std::to_string(x) + " " + std::to_string(y) + " m " +
                   std::to_string(x + 60) + " " + std::to_string(y + 10) + " l " + std::to_string(x + 40) + " " +
                   std::to_string(y + 70) + " l h f\n";
    }
    content += "1 J 1 j\n";
    for (int i = 0; i < 2000; ++i) {
        const int x = i * 41 % 2300, y = i * 29 % 3300;
        content += std::to_string(i % 4 * 0.25) + " 0.6 0.2 0 K " + std::to_string(1 + i % 6) + " w " +
                   std::to_string(x) + " " + std::to_string(y) + " m " + std::to_string(x + 80) + " " +
                   std::to_string(y + 30) + " " + std::to_string(x + 20) + " " + std::to_string(y + 90) + " " +
                   std::to_string(x + 100) + " " + std::to_string(y + 120) + " c S\n";
    }
    content += "q 1200 0 0 1200 600 1000 cm /Im Do Q\n";
    content += "0 0 0 1 k\n";
    for (int line = 0; line < 40; ++line)
        content += "BT /F1 36 Tf 100 " + std::to_string(3200 - line * 60) +
                   " Td (Prepress proof, line " + std::to_string(line + 1) + ": every element is drawn) Tj ET\n";
    std::string samples;
    constexpr int side = 1500;
    samples.reserve(static_cast<size_t>(side) * side * 3);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            samples += static_cast<char>(x * 255 / side);
            samples += static_cast<char>(y * 255 / side);
            samples += static_cast<char>((x ^ y) & 0xFF);
        }
    ovbench::PdfText pdf;
    pdf.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.Object(2, "<< /Type /Pages /Count 1 /Kids [4 0 R] >>");
    pdf.Stream(3, content);
    pdf.Object(4,
               "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 2384 3370] /Contents 3 0 R /Resources << "
               "/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> "
               "/XObject << /Im 5 0 R >> /Shading << /Sh 6 0 R >> >> >>");
    pdf.Object(5, "<< /Type /XObject /Subtype /Image /Width 1500 /Height 1500 /ColorSpace /DeviceRGB "
                  "/BitsPerComponent 8 /Length " +
                      std::to_string(samples.size()) + " >>\nstream\n" + samples + "\nendstream");
    pdf.Object(6, "<< /ShadingType 2 /ColorSpace /DeviceCMYK /Coords [0 0 1 1] /Extend [true true] "
                  "/Function << /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [0.3 0.1 0 0.05] /N 1 >> >>");
    return pdf.Save(path);
}

void BM_RenderPeersA0Page(benchmark::State& state) {
    ovbench::ScratchFolder scratch("ovbench-render-a0");
    const std::string path = scratch.Path() + "/a0.pdf";
    if (scratch.Path().empty() || !WriteA0Page(path)) {
        state.SkipWithError("could not write the page");
        return;
    }
    if (!ovbench::StartRenderingLayers(state)) return;
    constexpr uint32_t dpi = 300;
    const auto run = [&] {
        if (RenderFile(path, dpi, true) != 1) throw GException();
    };
    // Our child starts as a copy of this process and counts its peak: the
    // memory is measured first, while this process holds little (run the
    // benchmark alone), and what it holds is the floor under our peak.
    const long floorKb = ovbench::ResidentKb();
    const long peakKb = ovbench::PeakKbOfChild(run);
    // mutool banded as we are: a whole A0 raster at 300 dpi takes 1.5 GB.
    const std::vector<std::string> mutool = MutoolDraw(path, dpi, true, 256);
    const std::vector<std::string> ghostscript = GhostscriptDraw(path, dpi, true);
    const long mutoolKb = PeakKbOfProgram(mutool, scratch.Path());
    const long gsKb = PeakKbOfProgram(ghostscript, scratch.Path());
    const ovbench::ToolMeasure mu = ovbench::MeasureTool(mutool, 1);
    const ovbench::ToolMeasure gs = ovbench::MeasureTool(ghostscript, 1);
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        run();
        times.push_back(MsSince(start));
    }
    PeerTimes peers;
    peers.mutoolMs = std::max(0.0, mu.ms);
    peers.gsMs = std::max(0.0, gs.ms);
    const double ours = ovbench::Percentile(times, 0.5);
    CountRatios(state, ours, peers);
    state.counters["ours_mb"] = (peakKb - floorKb) / 1024.0;
    state.counters["mutool_mb"] = mutoolKb / 1024.0;
    state.counters["gs_mb"] = gsKb / 1024.0;
    std::printf("A0 page, CMYK %u dpi: ours %.0f ms, %.0f MB over the process's %.0f MB; mutool %.0f ms, %.0f MB; "
                "gs %.0f ms, %.0f MB; ratios %.2f (mutool), %.2f (gs)\n",
                dpi, ours, (peakKb - floorKb) / 1024.0, floorKb / 1024.0, peers.mutoolMs, mutoolKb / 1024.0,
                peers.gsMs, gsKb / 1024.0, ours / peers.mutoolMs, ours / peers.gsMs);
    ovbench::StopRenderingLayers();
}

}  // namespace

BENCHMARK(BM_RenderPeersMultiPageFiles)->Arg(72)->Arg(150)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderPeersUnembeddedFonts)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderPeersA0Page)->Iterations(1)->Unit(benchmark::kMillisecond);
