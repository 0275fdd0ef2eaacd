#include "BenchPdfSupport.h"

#if __has_include("GADocNativeFactory.h")

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "GAFileLayer.h"
#include "GAObjectLayer.h"

extern char** environ;

namespace ovbench {

namespace {

double Seconds(const std::chrono::steady_clock::time_point& start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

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

std::string CorpusFolder() {
    if (const char* env = std::getenv("OV_CORPUS_DIR")) return env;
    return std::filesystem::path(__FILE__).parent_path().string() + "/../../shared/corpus/pdf";
}

ScratchFolder::ScratchFolder(const char* prefix) {
    std::string templ = std::string("/tmp/") + prefix + "-XXXXXX";
    if (mkdtemp(&templ[0])) fPath = templ;
}

ScratchFolder::~ScratchFolder() {
    if (fPath.empty()) return;
    std::error_code error;
    std::filesystem::remove_all(fPath, error);
}

PdfText::PdfText() : fPdf("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n") {}

void PdfText::Object(int number, const std::string& body) {
    if (fOffsets.size() <= static_cast<size_t>(number)) fOffsets.resize(number + 1, 0);
    fOffsets[number] = fPdf.size();
    fPdf += std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
}

void PdfText::Stream(int number, const std::string& data) {
    Object(number, "<< /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream");
}

bool PdfText::Save(const std::string& path) {
    const size_t xref = fPdf.size();
    std::string pdf = fPdf;
    pdf += "xref\n0 " + std::to_string(fOffsets.size()) + "\n0000000000 65535 f\r\n";
    char entry[32];
    for (size_t n = 1; n < fOffsets.size(); ++n) {
        std::snprintf(entry, sizeof entry, "%010zu 00000 n\r\n", fOffsets[n]);
        pdf += entry;
    }
    pdf += "trailer\n<< /Size " + std::to_string(fOffsets.size()) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    std::ofstream out(path, std::ios::binary);
    out.write(pdf.data(), static_cast<std::streamsize>(pdf.size()));
    return static_cast<bool>(out);
}

void CompareWithTool(benchmark::State& state, const std::function<void()>& ours,
                     const std::vector<std::string>& tool, const char* toolCounter, const std::string& label,
                     const char* oursWhat, const char* toolWhat) {
    RegisterFileLayer();
    if (!InitializeObjectLayer()) {
        state.SkipWithError("the object layer did not start");
        return;
    }
    double oursTime = 0;
    int runs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        ours();
        oursTime += Seconds(start);
        ++runs;
    }
    TerminateObjectLayer();
    SetObjectLayerHooks(GAObjectLayerHooks());

    double toolTime = 0;
    int toolRuns = 0;
    for (; toolRuns < runs && toolRuns < 3; ++toolRuns) {
        const auto start = std::chrono::steady_clock::now();
        if (!Run(tool)) break;
        toolTime += Seconds(start);
    }
    if (runs == 0 || toolRuns == 0 || toolTime <= 0) {
        state.counters[toolCounter] = -1;
        return;
    }
    const double oursEach = oursTime / runs;
    const double toolEach = toolTime / toolRuns;
    state.counters["ours_ms"] = oursEach * 1000;
    state.counters[toolCounter] = toolEach * 1000;
    state.counters["ratio"] = oursEach / toolEach;
    std::printf("%s: %s %.1f ms, %s %.1f ms, ratio %.2f\n", label.c_str(), oursWhat, oursEach * 1000, toolWhat,
                toolEach * 1000, oursEach / toolEach);
}

}  // namespace ovbench

#endif
