#pragma once
// What the PDF benchmarks share: generated files, the engine's operations
// that they time, running qpdf and mutool beside our engine on the same file,
// and reporting the ratios of the times and of the peak memory.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class GODocument;
class GOPage;
class GOVisitor;
class GOVisitorBase;

namespace ovbench {

// Runs a program without a shell, its output thrown away; whether it ended
// with 0 (or 3, qpdf's answer for warnings). With `peakKb`, the program's
// peak resident memory in KB is stored there; with `input`, the program
// reads that file as its standard input.
bool Run(const std::vector<std::string>& args, long* peakKb = nullptr, const char* input = nullptr);

// Runs `work` in a child process of this one and returns the child's peak
// resident memory in KB, or -1 when the work failed. The child starts as a
// copy of this process, so whatever this process holds counts too: callers
// run it while they hold little.
long PeakKbOfChild(const std::function<void()>& work);

// What a child process used: CPU time (user and system) and peak resident
// memory; none (not Ok) when it failed.
struct ChildUsage {
    double cpuSeconds = -1;
    long peakKb = -1;
    bool Ok() const { return cpuSeconds >= 0; }
};
// PeakKbOfChild's run, with the child's CPU time too.
ChildUsage UsageOfChild(const std::function<void()>& work);
// Run's run of a program (0 or 3 is success), with its CPU time and peak.
ChildUsage UsageOfProgram(const std::vector<std::string>& args);

// What this process holds now, in KB: the floor of the children's peaks.
long ResidentKb();

// The assembled resource folder (default profiles, tables) as the resource
// location of the whole program, pushed once.
void PushResources();

// The corpus of real files: OV_CORPUS_DIR, or the shared folder beside the
// project.
std::string CorpusFolder();
// A file of a thousand pages made by qpdf in the folder, each the first page
// of the corpus file 160F-2019.pdf; empty when it could not be made.
std::string ThousandPageFile(const std::string& folder);
// The PDF files of the corpus, sorted by name; empty without a corpus.
std::vector<std::string> CorpusFiles();

// Opens every corpus file in turn (a file that does not open is passed
// over) and calls `page` for each of its pages, with the index from 0.
void ForEachCorpusPage(const std::function<void(const std::string& file, GODocument& document, int32_t index)>& page);
// Runs `work` on the document's page of the index, everything on it
// selected, inside the document's and the page's contexts; false when there
// is no such page or the engine throws.
bool WithSelectedPage(GODocument& document, int32_t index, const std::function<void(GOPage& page)>& work);
// ForEachCorpusPage for one file; false when it does not open.
bool ForEachPageOf(const std::string& file,
                   const std::function<void(const std::string& file, GODocument& document, int32_t index)>& page);

// The value below which the share (0 to 1) of the values lies; -1 for none.
double Percentile(std::vector<double> values, double share);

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

// Writes a file of `pages` pages (a multiple of 50) under a two-level page
// tree, each page with its own content stream of 41 lines of text and a link
// annotation, all pages sharing two fonts and one resource dictionary.
bool WriteSharedResourcePages(const std::string& path, int pages);

// Writes a file of one page with `links` link annotations, each with its own
// URI; their boxes repeat every 4,096 links.
bool WriteLinksPage(const std::string& path, int links);

// A file of one page (the page dictionary's entries besides its type,
// parent and contents) with one content stream, written to a private folder
// and opened with the visitor layers started; no page when it could not be.
class OnePageFile {
public:
    OnePageFile(const char* name, const std::string& page, const std::string& content);
    ~OnePageFile();
    OnePageFile(const OnePageFile&) = delete;
    OnePageFile& operator=(const OnePageFile&) = delete;
    GOPage* Page() const { return fPage; }
    // Walks the page with the visitor inside the document's context.
    void Walk(GOVisitor& visitor);

private:
    ScratchFolder fFolder;
    GODocument* fDocument = nullptr;
    GOPage* fPage = nullptr;
};

// The file, object, object-model and visitor layers, started once for the
// rest of the process; whether they started.
bool StartVisitorLayers();

// The report, visitor and rendering layers started for a rendering
// benchmark; false, with the state's error set, when they do not start.
// StopRenderingLayers stops them again.
bool StartRenderingLayers(benchmark::State& state);
void StopRenderingLayers();

// The object and file layers, started for the lifetime of the value.
class StartedLayers {
public:
    StartedLayers();
    ~StartedLayers();
    StartedLayers(const StartedLayers&) = delete;
    StartedLayers& operator=(const StartedLayers&) = delete;
    bool Started() const { return fStarted; }

private:
    bool fStarted;
};

// Opens the file and saves it in full to `target`, with no merging and no
// linearization.
void OpenAndSave(const std::string& path, const std::string& target);

// Opens the file, runs the fix (owned by the chain; none for a plain open
// and save) over every page as an action list would, and saves the
// document in full to `target`. The report layer must be started.
void RunFixAndSave(const std::string& path, const std::string& target, GOVisitorBase* fix);

// What reading a file met.
struct ReadCount {
    int64_t objects = 0;       // every object of the walk, direct ones too
    int64_t streams = 0;
    int64_t streamBytes = 0;   // decoded bytes, when streams were decoded
    int64_t failedStreams = 0; // streams whose filters refused their data
};

// Opens the file read-only and reads every object reachable from the
// trailer, each indirect object once; with `decodeStreams` the data of every
// stream is decoded as well.
ReadCount OpenAndRead(const std::string& path, bool decodeStreams);

// The highest object number of the file's cross-reference table.
int32_t ObjectNumbers(const std::string& path);

// A program's median wall time over some runs and its largest peak memory.
struct ToolMeasure {
    double ms = -1;
    long peakKb = -1;
    bool Ok() const { return ms > 0; }
};
ToolMeasure MeasureTool(const std::vector<std::string>& tool, int runs);

// Times `mutool draw -A 0` and `gs -dGraphicsAlphaBits=1` rendering the file
// at 150 dpi into `folder` (the raster device `gsDevice`, the file extension
// `extension`) and sets the counters "ours_ms", "mutool_ms", "gs_ms" and,
// for the peers that ran, "ratio_mutool" and "ratio_gs".
void CountPeerRenders150(benchmark::State& state, const std::string& file, const std::string& folder,
                         const char* gsDevice, const char* extension, double oursMs);

// Runs the check (owned here) after a select-all over every page of the
// file, in a new report database for each timed run, and reports the time
// per `unit`: counters `unit` (= count), "ours_ms" and "ours_ns_per_" + unit.
// Starts and stops the report layer.
void RunCheckOverPages(benchmark::State& state, const std::string& path, GOVisitorBase* check, const char* unit,
                       int64_t count);

// Times `ours` once per benchmark iteration with the object and file layers
// started and returns the median in milliseconds (-1 when the layers did not
// start; the state then carries the error).
double TimeOurs(benchmark::State& state, const std::function<void()>& ours);

// Times `ours` once per benchmark iteration with the object and file layers
// started, then `tool` up to three times, and reports both median times and
// their ratio as counters "ours_ms", `toolCounter` and "ratio", printing one
// line headed by `label`.
void CompareWithTool(benchmark::State& state, const std::function<void()>& ours,
                     const std::vector<std::string>& tool, const char* toolCounter, const std::string& label,
                     const char* oursWhat, const char* toolWhat);

}  // namespace ovbench
