// Opening a large PDF (10,000 pages, written here) and walking every one of
// its objects, stream data decoded, against `qpdf --check` doing the same
// work on the same file in the same run; the ratio of the two times is
// printed. Once with a classic cross-reference table, once with object and
// cross-reference streams (when qpdf is there to make that form).
//
// Built only where the benchmarks are linked with the file layer.
#if __has_include("GADocNativeFactory.h")

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "GADoc.h"
#include "GADocNativeImp.h"
#include "GAFileLayer.h"
#include "GANativeObjectFactory.h"
#include "GAObject.h"
#include "GAObjectLayer.h"
#include "GAStream.h"
#include "GAXRef.h"
#include "GBuffer.h"
#include "GPathName.h"

extern char** environ;

namespace {

constexpr int kPages = 10000;
constexpr int kPagesPerNode = 100;

// Runs a program without a shell, its output thrown away; whether it ended
// with 0 (or 3, qpdf's answer for warnings).
bool Run(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 3);
}

// The generated files, made once per run in a private folder.
struct LargeFiles {
    std::string folder;
    std::string classic;
    std::string compressed;  // empty without qpdf

    LargeFiles() {
        char templ[] = "/tmp/ovbench-docnative-XXXXXX";
        if (!mkdtemp(templ)) return;
        folder = templ;
        classic = folder + "/classic.pdf";
        Write(classic);
        const std::string out = folder + "/compressed.pdf";
        if (Run({"qpdf", "--object-streams=generate", classic, out})) compressed = out;
    }
    ~LargeFiles() {
        std::remove(classic.c_str());
        if (!compressed.empty()) std::remove(compressed.c_str());
        rmdir(folder.c_str());
    }

    // Catalog 1, font 2, the page-tree root 3, its kid nodes, then per page
    // the page and its content stream.
    static void Write(const std::string& path) {
        std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
        std::vector<size_t> offsets;
        auto object = [&](int number, const std::string& body) {
            if (offsets.size() <= static_cast<size_t>(number)) offsets.resize(number + 1, 0);
            offsets[number] = pdf.size();
            pdf += std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
        };
        const int nodes = kPages / kPagesPerNode;
        const int firstNode = 4;
        const int firstPage = firstNode + nodes;
        object(1, "<< /Type /Catalog /Pages 3 0 R >>");
        object(2, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
        std::string kids;
        for (int k = 0; k < nodes; ++k) kids += std::to_string(firstNode + k) + " 0 R ";
        object(3, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(kPages) + " >>");
        for (int k = 0; k < nodes; ++k) {
            std::string pages;
            for (int p = 0; p < kPagesPerNode; ++p) pages += std::to_string(firstPage + 2 * (k * kPagesPerNode + p)) + " 0 R ";
            object(firstNode + k, "<< /Type /Pages /Parent 3 0 R /Kids [" + pages + "] /Count " +
                                      std::to_string(kPagesPerNode) + " >>");
        }
        for (int p = 0; p < kPages; ++p) {
            const int page = firstPage + 2 * p;
            object(page, "<< /Type /Page /Parent " + std::to_string(firstNode + p / kPagesPerNode) +
                             " 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 2 0 R >> >> /Contents " +
                             std::to_string(page + 1) + " 0 R >>");
            const std::string content = "BT /F1 24 Tf 72 720 Td (Page " + std::to_string(p + 1) + ") Tj ET";
            object(page + 1, "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
                                 "\nendstream");
        }
        const size_t xref = pdf.size();
        pdf += "xref\n0 " + std::to_string(offsets.size()) + "\n0000000000 65535 f\r\n";
        char entry[32];
        for (size_t n = 1; n < offsets.size(); ++n) {
            std::snprintf(entry, sizeof entry, "%010zu 00000 n\r\n", offsets[n]);
            pdf += entry;
        }
        pdf += "trailer\n<< /Size " + std::to_string(offsets.size()) + " /Root 1 0 R >>\nstartxref\n" +
               std::to_string(xref) + "\n%%EOF\n";
        std::ofstream(path, std::ios::binary).write(pdf.data(), static_cast<std::streamsize>(pdf.size()));
    }
};

const LargeFiles& Files() {
    static const LargeFiles files;
    return files;
}

// Opens the file and reads every object, stream data decoded.
int64_t OpenAndWalk(const std::string& path) {
    int64_t bytes = 0;
    GADoc doc(GPathName(path.c_str()), GBuffer(), 0);
    const int32_t highest = static_cast<GADocNativeImp*>(doc.GetDocImp())->Factory().GetXRef()->GetMaxObjectNumber();
    GBuffer data;
    for (int32_t n = 1; n <= highest; ++n) {
        GAObject object;
        doc.GetObject(object, n);
        if (object.GetType() == kGAStream) {
            GAStream(object).GetData(data);
            bytes += data.Length();
        }
    }
    doc.Close();
    return bytes;
}

double Seconds(const std::chrono::steady_clock::time_point& start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void WalkAgainstQpdf(benchmark::State& state, bool compressed) {
    const std::string path = compressed ? Files().compressed : Files().classic;
    if (path.empty()) {
        state.SkipWithError("the file could not be made (is qpdf installed?)");
        return;
    }
    RegisterFileLayer();
    if (!InitializeObjectLayer()) {
        state.SkipWithError("the object layer did not start");
        return;
    }
    double ours = 0;
    int runs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(OpenAndWalk(path));
        ours += Seconds(start);
        ++runs;
    }
    TerminateObjectLayer();
    SetObjectLayerHooks(GAObjectLayerHooks());

    double theirs = 0;
    int checks = 0;
    for (; checks < runs && checks < 3; ++checks) {
        const auto start = std::chrono::steady_clock::now();
        if (!Run({"qpdf", "--check", path})) break;
        theirs += Seconds(start);
    }
    if (checks == 0 || theirs <= 0) {
        state.counters["qpdf_check_ms"] = -1;
        return;
    }
    const double oursEach = ours / runs;
    const double theirsEach = theirs / checks;
    state.counters["ours_ms"] = oursEach * 1000;
    state.counters["qpdf_check_ms"] = theirsEach * 1000;
    state.counters["ratio"] = oursEach / theirsEach;
    std::printf("%s: open and walk %.1f ms, qpdf --check %.1f ms, ratio %.2f\n",
                compressed ? "object streams" : "classic table", oursEach * 1000, theirsEach * 1000,
                oursEach / theirsEach);
}

void BM_OpenAndWalkClassic(benchmark::State& state) { WalkAgainstQpdf(state, false); }
void BM_OpenAndWalkObjectStreams(benchmark::State& state) { WalkAgainstQpdf(state, true); }

BENCHMARK(BM_OpenAndWalkClassic)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenAndWalkObjectStreams)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

#endif
