// The image fixes over generated documents, beside `gs -sDEVICE=pdfwrite`
// doing the same work: one 10,000 x 10,000 RGB image placed on a letter
// page downsampled to 72 dpi (the resampler holds only the rows it needs,
// so the peak memory stays far below the 300 MB of samples), and 1,000
// ASCIIHex images recompressed with Flate. Time and peak memory of both.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BenchPdfSupport.h"
#include "GADocSaveParams.h"
#include "GAFileLayer.h"
#include "GAFlateFilter.h"
#include "GAASCIIHexFilter.h"
#include "GAObjectLayer.h"
#include "GODocument.h"
#include "GOVActor.h"
#include "GOVChangeImageCompression.h"
#include "GOVChangeImageResolution.h"
#include "GOVScope.h"
#include "GOVTable.h"
#include "GPathName.h"
#include "GrReportLayerStart.h"

namespace {

// Builds a PDF in memory, runs one image visitor over it and compares the time and peak memory
// with Ghostscript on the same file. The benchmark argument picks the document, the visitor and
// the matching gs options together, so these three choices must be changed together. The deflate
// helper returns an empty string on failure, which the large writer takes as its signal to give
// up. The visitor's work is run twice, once for the time and once for the memory, and both runs
// save to the same target.
std::string BenchImageFixesDeflate(const std::string& data) {
    // The worst-case size for this input; compress2 replaces it with the real length, to which the
    // string is then cut.
    uLongf size = compressBound(data.size());
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(&out[0]), &size, reinterpret_cast<const Bytef*>(data.data()), data.size(),
                  6) != Z_OK)
        return std::string();
    out.resize(size);
    return out;
}

// Writes one page with a single Flate image. Its 10,000 equal rows of 30,000 bytes make
// 300,000,000 bytes before compression.
bool BenchImageFixesWriteLarge(const std::string& path) {
    const int side = 10000;
    std::string row(static_cast<size_t>(side) * 3, '\0');
    // Red repeats every 256 columns, green climbs slowly to 249 and blue stays 0.
    for (int x = 0; x < side; ++x) row[3 * x] = static_cast<char>(x % 256), row[3 * x + 1] = static_cast<char>(x / 40);
    std::string samples;
    samples.reserve(row.size() * side);
    for (int y = 0; y < side; ++y) samples += row;
    const std::string data = BenchImageFixesDeflate(samples);
    // Drops the raw samples before the PDF text is built, so that the two are not held together.
    samples = std::string();
    if (data.empty()) return false;
    ovbench::PdfText pdf;
    pdf.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.Object(2, "<< /Type /Pages /Count 1 /Kids [3 0 R] >>");
    pdf.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
                  "/Resources << /XObject << /Im 5 0 R >> >> >>");
    // The matrix stretches the unit square of the image over the whole page: 10,000 pixels across
    // 8.5 inches is about 1176 dpi, and down 11 inches about 909 dpi.
    pdf.Stream(4, "q 612 0 0 792 0 0 cm /Im Do Q\n");
    pdf.Object(5, "<< /Type /XObject /Subtype /Image /Width 10000 /Height 10000 /ColorSpace /DeviceRGB "
                  "/BitsPerComponent 8 /Filter /FlateDecode /Length " +
                      std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream");
    return pdf.Save(path);
}

// Only whole pages of 50 are written, so images should be a multiple of 50. Page p takes objects 3
// + 2p and 4 + 2p, and the images follow from 3 + 2 * pages. With 1,000 images there are 20 pages
// in objects 3 to 42, and the images fill 43 to 1042.
bool BenchImageFixesWriteMany(const std::string& path, int images) {
    const int perPage = 50, pages = images / perPage;
    ovbench::PdfText pdf;
    pdf.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    for (int p = 0; p < pages; ++p) kids += std::to_string(3 + 2 * p) + " 0 R ";
    pdf.Object(2, "<< /Type /Pages /Count " + std::to_string(pages) + " /Kids [" + kids + "] >>");
    static const char kHex[] = "0123456789abcdef";
    int next = 3 + 2 * pages;
    for (int p = 0; p < pages; ++p) {
        std::string xobjects, content;
        for (int i = 0; i < perPage; ++i) {
            std::string hex;
            for (int b = 0; b < 64 * 64 * 3; ++b) {
                // The multiplier differs from image to image, but only its low eight bits matter,
                // so images 256 apart hold the same samples.
                const int v = (b * (p * perPage + i + 1)) & 0xff;
                hex += kHex[v >> 4];
                hex += kHex[v & 15];
            }
            // The end marker of ASCIIHex data. It counts towards Length, which is 64 * 64 * 3 * 2
            // + 1 = 24,577.
            hex += ">";
            pdf.Object(next, "<< /Type /XObject /Subtype /Image /Width 64 /Height 64 /ColorSpace /DeviceRGB "
                             "/BitsPerComponent 8 /Filter /ASCIIHexDecode /Length " +
                                 std::to_string(hex.size()) + " >>\nstream\n" + hex + "\nendstream");
            xobjects += "/Im" + std::to_string(i) + " " + std::to_string(next++) + " 0 R ";
            // Ten images to a row, 12 points apart: image 37 lands at x = 84, y = 36.
            content += "q 10 0 0 10 " + std::to_string((i % 10) * 12) + " " + std::to_string((i / 10) * 12) +
                       " cm /Im" + std::to_string(i) + " Do Q\n";
        }
        // Added after the page's images, because the resource list is complete only then.
        pdf.Object(3 + 2 * p, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " +
                                  std::to_string(4 + 2 * p) + " 0 R /Resources << /XObject << " + xobjects + ">> >> >>");
        pdf.Stream(4 + 2 * p, content);
    }
    return pdf.Save(path);
}

// Runs the tool once in a forked child and measures it. A spawned child
// (posix_spawn shares the parent's memory until exec) would inherit the
// bench's own high-water mark, which the large document makes hundreds of
// megabytes; a forked child starts from what the bench holds now.
ovbench::ToolMeasure BenchImageFixesMeasureTool(const std::vector<std::string>& args) {
    ovbench::ToolMeasure measure;
    // The pointers borrow from args, which outlives the call to execvp; the closing null is
    // required by it. The array is built before the fork, which leaves the child only system calls
    // to make.
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::fflush(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) return measure;
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, 1), dup2(null, 2);
        execvp(argv[0], argv.data());
        // Reached only when execvp fails. _exit skips the exit handlers and destructors copied
        // from the parent, and the non-zero status makes the parent return an unfilled measure.
        _exit(127);
    }
    int status = 0;
    struct rusage usage = {};
    // wait4 reports the resource use of this one child, so tools run earlier do not affect the
    // peak. Linux gives ru_maxrss in kilobytes.
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return measure;
    measure.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    measure.peakKb = usage.ru_maxrss;
    return measure;
}

void BenchImageFixesRun(const std::string& path, const std::string& target, GOVisitorBase* fix) {
    ovbench::RunFixAndSave(path, target, fix);
}

// 0: downsampling the large image; 1: recompressing 1,000 images.
void BM_ImageFixesBesideGhostscript(benchmark::State& state) {
    const bool large = state.range(0) == 0;
    ovbench::ScratchFolder scratch("ovbench-imagefixes");
    const std::string path = scratch.Path() + "/images.pdf", ours = scratch.Path() + "/ours.pdf",
                      theirs = scratch.Path() + "/gs.pdf";
    if (scratch.Path().empty() || !(large ? BenchImageFixesWriteLarge(path) : BenchImageFixesWriteMany(path, 1000))) {
        state.SkipWithError("could not write the document");
        return;
    }
    RegisterFileLayer();
    if (!GrReportLayerStart()) {
        state.SkipWithError("the report layer does not start");
        return;
    }
    // Makes a new visitor for each run, so that the memory run does not start with what the timed
    // run left in it.
    auto makeFix = [large]() -> GOVisitorBase* {
        if (large) return new GOVChangeImageResolution(0, 72, 1, 150);
        const GAFilter flate = GAFlateFilter(1, 1, 1, 8);
        auto* fix = new GOVChangeImageCompression(flate, flate, flate, GAFilter(), 1, 1, 1);
        fix->SetSourceFilters({GAASCIIHexFilter()});
        return fix;
    };
    const double ms = ovbench::TimeOurs(state, [&] { BenchImageFixesRun(path, ours, makeFix()); });
    const long peak = ovbench::PeakKbOfChild([&] { BenchImageFixesRun(path, ours, makeFix()); });
    std::vector<std::string> gs = {"gs", "-q", "-sDEVICE=pdfwrite", "-o", theirs};
    // The gs threshold is a factor on the target resolution: 72 x 2.08 is about 150, the figure
    // handed to GOVChangeImageResolution. For the small images, automatic filter choice is
    // switched off because gs could otherwise pick JPEG instead of Flate.
    if (large)
        gs.insert(gs.end(), {"-dDownsampleColorImages=true", "-dColorImageDownsampleType=/Average",
                             "-dColorImageResolution=72", "-dColorImageDownsampleThreshold=2.08"});
    else
        gs.insert(gs.end(), {"-dAutoFilterColorImages=false", "-dColorImageFilter=/FlateEncode"});
    gs.push_back(path);
    const ovbench::ToolMeasure tool = BenchImageFixesMeasureTool(gs);
    state.counters["ours_ms"] = ms;
    state.counters["ours_peak_mb"] = peak / 1024.0;
    state.counters["gs_ms"] = tool.ms;
    state.counters["gs_peak_mb"] = tool.peakKb / 1024.0;
    // Below 1 means that the visitor was faster than gs.
    if (tool.Ok() && ms > 0) state.counters["ratio"] = ms / tool.ms;
    // Undoes the start-up, so that later benchmarks in the process do not run with these hooks.
    GrReportLayerStop();
    SetObjectLayerHooks(GAObjectLayerHooks());
}

BENCHMARK(BM_ImageFixesBesideGhostscript)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
