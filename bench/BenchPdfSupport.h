#pragma once
// What the PDF benchmarks share: generated files, running qpdf beside our
// engine on the same file, and reporting the ratio of the two times.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace ovbench {

// Runs a program without a shell, its output thrown away; whether it ended
// with 0 (or 3, qpdf's answer for warnings).
bool Run(const std::vector<std::string>& args);

// The corpus of real files: OV_CORPUS_DIR, or the shared folder beside the
// project.
std::string CorpusFolder();

// A private folder made for the run and removed with everything in it.
class ScratchFolder {
public:
    explicit ScratchFolder(const char* prefix);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    // Empty when the folder could not be made.
    const std::string& Path() const { return fPath; }

private:
    std::string fPath;
};

// A PDF file of numbered objects with a classic cross-reference table.
class PdfText {
public:
    PdfText();
    void Object(int number, const std::string& body);
    // A stream object of the bytes, unfiltered.
    void Stream(int number, const std::string& data);
    // Writes the table and a trailer whose Root is object 1.
    bool Save(const std::string& path);

private:
    std::string fPdf;
    std::vector<size_t> fOffsets;
};

// Times `ours` once per benchmark iteration with the object and file layers
// started, then `tool` up to three times, and reports both times and their
// ratio as counters "ours_ms", `toolCounter` and "ratio", printing one line
// headed by `label`.
void CompareWithTool(benchmark::State& state, const std::function<void()>& ours,
                     const std::vector<std::string>& tool, const char* toolCounter, const std::string& label,
                     const char* oursWhat, const char* toolWhat);

}  // namespace ovbench
