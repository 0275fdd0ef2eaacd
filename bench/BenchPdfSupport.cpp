/*
 * Gives the PDF benchmarks their common ground: measured child processes, corpus and generated
 * input files, engine start and stop, and comparisons with other tools. Outside programs go
 * through a spawn and a wait that yields CPU time and peak memory, which MeasureTool condenses
 * into a median time and a highest peak. The engine's own work is timed by TimeOurs, which keeps
 * the object layer started around the loop, and the results end up as benchmark counters. The
 * layers and their hooks are process-wide state, so code that opens documents directly needs them
 * started first. Failures mostly come back as -1, false or an empty result instead of an
 * exception.
 */
#include "BenchPdfSupport.h"

#if __has_include("GADocNativeFactory.h")

#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "GADeepProcessingStrategy.h"
#include "GADict.h"
#include "GADoc.h"
#include "GADocNativeImp.h"
#include "GADocSaveParams.h"
#include "GAFileLayer.h"
#include "GANativeObjectFactory.h"
#include "GAObject.h"
#include "GAObjectLayer.h"
#include "GAStream.h"
#include "GAVisitor.h"
#include "GAXRef.h"
#include "GAllocator.h"
#include "GBuffer.h"
#include "GException.h"
#include "GODocument.h"
#include "GSharedObject.h"
#include "GOPage.h"
#include "GOContextScope.h"
#include "GOInitialize.h"
#include "GOVLayer.h"
#include "GOVActor.h"
#include "GOVScope.h"
#include "GOVTable.h"
#include "GOVisitorBase.h"
#include "GPathName.h"
#include "GprLayer.h"
#include "GOVSelectOperator.h"
#include "GrReportDatabase.h"
#include "GrReportLayerStart.h"
#include "ResourceLocations.h"

// POSIX leaves this declaration to the program. It is handed to posix_spawnp so that the tools run
// with this process's environment.
extern char** environ;

namespace ovbench {

namespace {

double BenchSupportSeconds(const std::chrono::steady_clock::time_point& start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Takes a copy because it sorts. An even count averages the two middle values, so 4, 1, 3, 2 gives
// 2.5; an empty list gives -1, which callers can tell from a time.
double BenchSupportMedian(std::vector<double> values) {
    if (values.empty()) return -1;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Counts what a walk meets and, when asked, decodes every stream's data.
class BenchReadVisitor : public GAVisitor {
public:
    explicit BenchReadVisitor(bool decode) : fDecode(decode) {}
    void VisitObject(const GAObject&) override { ++count.objects; }
    // A stream that cannot be decoded is counted and the walk goes on. GetData throws before the
    // length is added, so streamBytes holds only streams decoded without an exception.
    void VisitStream(const GAStream& stream) override {
        GAVisitor::VisitStream(stream);
        ++count.streams;
        if (!fDecode) return;
        try {
            stream.GetData(fData);
            count.streamBytes += fData.Length();
        } catch (const GException&) {
            ++count.failedStreams;
        }
    }

    ReadCount count;

private:
    bool fDecode;
    GBuffer fData;
};

// A child's peak memory is never below what this process holds when the
// child starts (a spawned program inherits it until its exec), so this
// process gives back first what it only caches.
void BenchShrinkBeforeChild() {
    // The allocator goes first, so that whatever it gives back to malloc can still be trimmed from
    // the heap.
    GAllocator::Instance()->Purge(-1);
    malloc_trim(0);
}

}  // namespace

// The second field of statm is the resident size in pages. With pages of 4096 bytes each counts as
// 4 KB, so 2500 pages give 10000; an unreadable file gives -1.
long ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    if (!(statm >> pages >> resident)) return -1;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

namespace {

// Starts the program without a shell, its output thrown away; -1 when it
// could not be started.
pid_t BenchSpawn(const std::vector<std::string>& args, const char* input) {
    // The pointers borrow the strings in args, which must outlive the spawn call. args needs at
    // least the program's name, since argv[0] is what gets started.
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Without an input file the child keeps this process's standard input.
    if (input) posix_spawn_file_actions_addopen(&actions, 0, input, O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // posix_spawnp searches PATH and returns the error number itself instead of setting errno, so
    // rc is the only thing to test.
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// What the ended child used, with its exit status; none when it could not
// be waited for.
ChildUsage BenchWaitChild(pid_t pid, int& status) {
    ChildUsage result;
    struct rusage usage = {};
    // wait4 reports the usage of this one child. getrusage for all children would give the largest
    // peak of any child so far, and a small program after a big one would seem just as big.
    if (wait4(pid, &status, 0, &usage) != pid) return result;
    // User and system time are summed by unit before scaling: 1 s 700000 us plus 0 s 500000 us is
    // 1 + 1.2 = 2.2 seconds.
    result.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                        static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    // Linux gives ru_maxrss in kilobytes, so no conversion is needed.
    result.peakKb = usage.ru_maxrss;
    return result;
}

// 0, or qpdf's 3 for warnings.
bool BenchToolSucceeded(int status) {
    // A child killed by a signal has no exit code and counts as failed. Exit code 3 is accepted
    // from whichever program was run, not just from qpdf.
    return WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 3);
}

}  // namespace

// Only a caller that wants the peak pays for the shrinking. The peak is stored before the exit
// code is judged, so it is set even for a tool that ran and failed, but left untouched when the
// start or the wait failed.
bool Run(const std::vector<std::string>& args, long* peakKb, const char* input) {
    if (peakKb) BenchShrinkBeforeChild();
    const pid_t pid = BenchSpawn(args, input);
    if (pid < 0) return false;
    int status = 0;
    const ChildUsage usage = BenchWaitChild(pid, status);
    if (!usage.Ok()) return false;
    if (peakKb) *peakKb = usage.peakKb;
    return BenchToolSucceeded(status);
}

// Unlike Run, gives no usage at all when the program fails, so a partial run is never mistaken for
// a measurement.
ChildUsage UsageOfProgram(const std::vector<std::string>& args) {
    BenchShrinkBeforeChild();
    const pid_t pid = BenchSpawn(args, nullptr);
    if (pid < 0) return ChildUsage();
    int status = 0;
    const ChildUsage usage = BenchWaitChild(pid, status);
    return BenchToolSucceeded(status) ? usage : ChildUsage();
}

ChildUsage UsageOfChild(const std::function<void()>& work) {
    BenchShrinkBeforeChild();
    // Text still buffered at the fork would exist in both processes and could be written twice.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return ChildUsage();
    if (pid == 0) {
        int code = 0;
        // An exception must not leave this block in the child, or a second copy of the benchmark
        // would carry on in the caller's code.
        try {
            work();
        } catch (...) {
            code = 1;
        }
        // _exit skips the exit handlers and static destructors inherited from the parent, which
        // must run only there.
        _exit(code);
    }
    int status = 0;
    const ChildUsage usage = BenchWaitChild(pid, status);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? usage : ChildUsage();
}

long PeakKbOfChild(const std::function<void()>& work) {
    const ChildUsage usage = UsageOfChild(work);
    return usage.Ok() ? usage.peakKb : -1;
}

// The variable wins whenever it is set, even to an empty string; the built-in folder is used only
// when it is absent.
std::string CorpusFolder() {
    if (const char* env = std::getenv("OV_CORPUS_DIR")) return env;
    return OV_DEFAULT_CORPUS_DIR;
}

std::vector<std::string> CorpusFiles() {
    std::vector<std::string> files;
    std::error_code error;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception. Subfolders are not entered, and the extension must be lower case.
    for (const auto& item : std::filesystem::directory_iterator(CorpusFolder(), error)) {
        if (item.path().extension() == ".pdf") files.push_back(item.path().string());
    }
    // Directory order is unspecified; sorting makes runs visit the files in the same order.
    std::sort(files.begin(), files.end());
    return files;
}

void ForEachCorpusPage(const std::function<void(const std::string& file, GODocument& document, int32_t index)>& page) {
    // The result is ignored, so a file that doesn't open is passed over and the others still run.
    for (const std::string& file : CorpusFiles()) ForEachPageOf(file, page);
}

bool ForEachPageOf(const std::string& file,
                   const std::function<void(const std::string& file, GODocument& document, int32_t index)>& page) {
    std::unique_ptr<GODocument> document;
    int32_t pages = 0;
    try {
        document = std::make_unique<GODocument>(GPathName(file.c_str()));
        pages = document->GetPageCount();
    } catch (const GException&) {
        return false;
    }
    // The callbacks run outside the try block. What they throw reaches the caller, and false means
    // only that the file could not be opened or its pages counted.
    for (int32_t index = 0; index < pages; ++index) page(file, *document, index);
    return true;
}

// The document's scope is entered before the page is fetched, and the page's scope ends before its
// reference is released. A GException from work is caught here too, so false can mean that work
// was cut short.
bool WithSelectedPage(GODocument& document, int32_t index, const std::function<void(GOPage& page)>& work) {
    try {
        GOContextScope documentScope(&document);
        GSharedObject<GOPage> page = document.GetPage(index);
        if (!page) return false;
        GOContextScope pageScope(page.Get());
        GOVSelectOperator select(GOVSelectOperator::kSelectAll);
        page->Accept(select);
        work(*page);
        return true;
    } catch (const GException&) {
        return false;
    }
}

bool StartRenderingLayers(benchmark::State& state) {
    RegisterFileLayer();
    if (!GrReportLayerStart() || !StartVisitorLayers() || !GprLayerStart()) {
        state.SkipWithError("the engine does not start");
        return false;
    }
    return true;
}

// The visitor layers are left running: StartVisitorLayers starts them once per process and would
// not start them again.
void StopRenderingLayers() {
    GprLayerStop();
    GrReportLayerStop();
    SetObjectLayerHooks(GAObjectLayerHooks());
}

double Percentile(std::vector<double> values, double share) {
    if (values.empty()) return -1;
    std::sort(values.begin(), values.end());
    // Takes an actual value without interpolating: a share of 0.5 over four values picks index 2,
    // the third. The minimum keeps a share of 1.0 on the last value; share must not be negative.
    const size_t at = std::min(values.size() - 1, static_cast<size_t>(share * static_cast<double>(values.size())));
    return values[at];
}

ScratchFolder::ScratchFolder(const char* prefix) {
    // mkdtemp overwrites the six X characters in place, so it needs a writable string. If it
    // fails, fPath stays empty, which is what callers test.
    std::string templ = std::string("/tmp/") + prefix + "-XXXXXX";
    if (mkdtemp(&templ[0])) fPath = templ;
}

ScratchFolder::~ScratchFolder() {
    if (fPath.empty()) return;
    // The error code form keeps a failed removal from throwing out of the destructor.
    std::error_code error;
    std::filesystem::remove_all(fPath, error);
}

// The header is part of fPdf from the start, so the text's size is always the next object's file
// offset. The first object lands at 15, after lines of 9 and 6 bytes.
PdfText::PdfText() : fPdf("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n") {}

// Objects may come in any order, since the offset is filed under the number. Numbers must run from
// 1 without gaps, because Save writes an in-use entry for each slot, and a skipped one would hold
// offset 0.
void PdfText::Object(int number, const std::string& body) {
    if (fOffsets.size() <= static_cast<size_t>(number)) fOffsets.resize(number + 1, 0);
    fOffsets[number] = fPdf.size();
    fPdf += std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
}

void PdfText::Stream(int number, const std::string& data) {
    // The length counts only the data; the newline before endstream is not part of it.
    Object(number, "<< /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream");
}

bool PdfText::Save(const std::string& path) {
    const size_t xref = fPdf.size();
    // A cross-reference entry is exactly 20 bytes, line end included, which is why each ends in
    // both CR and LF. Objects 1 to 4 give a count of 5, as entry 0 heads the free list.
    std::string table = "xref\n0 " + std::to_string(fOffsets.size()) + "\n0000000000 65535 f\r\n";
    char entry[32];
    for (size_t n = 1; n < fOffsets.size(); ++n) {
        std::snprintf(entry, sizeof entry, "%010zu 00000 n\r\n", fOffsets[n]);
        table += entry;
    }
    // The root is fixed, so the catalog has to be object 1 in any file made with this class.
    table += "trailer\n<< /Size " + std::to_string(fOffsets.size()) + " /Root 1 0 R >>\nstartxref\n" +
             std::to_string(xref) + "\n%%EOF\n";
    std::ofstream out(path, std::ios::binary);
    out.write(fPdf.data(), static_cast<std::streamsize>(fPdf.size()));
    out.write(table.data(), static_cast<std::streamsize>(table.size()));
    return static_cast<bool>(out);
}

// Catalog 1, fonts 2 and 3, shared resources 4, the page-tree root 5, its
// kid nodes, then per page the page, its content stream and a link
// annotation to the next page.
bool WriteLinksPage(const std::string& path, int links) {
    // Objects 1 to 4 are the catalog, the page tree, the single page and its content, and link i
    // is object 5 + i. The page can therefore list the annotations before they are written.
    PdfText pdf;
    pdf.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    std::string annots;
    for (int i = 0; i < links; ++i) annots += std::to_string(5 + i) + " 0 R ";
    pdf.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Annots [" + annots + "] >>");
    pdf.Stream(4, "BT /F1 12 Tf ET");
    for (int i = 0; i < links; ++i) {
        // Links fill a grid of 64 x 64 squares, 8 wide and 9 apart. Link 130 is at column 2, row
        // 2, so x and y are both 38; link 4096 starts over on top of link 0.
        const int cell = i % 4096;
        const int x = 20 + (cell % 64) * 9;
        const int y = 20 + (cell / 64) * 9;
        pdf.Object(5 + i, "<< /Type /Annot /Subtype /Link /Border [0 0 0] /Rect [" + std::to_string(x) + " " +
                              std::to_string(y) + " " + std::to_string(x + 8) + " " + std::to_string(y + 8) +
                              "] /A << /S /URI /URI (https://example.com/link/" + std::to_string(i) + ") >> >>");
    }
    return pdf.Save(path);
}

bool WriteSharedResourcePages(const std::string& path, int pages) {
    PdfText pdf;
    const int perNode = 50;
    // pages should be a multiple of 50 so that the nodes cover every page. For 1000 pages there
    // are 20 nodes, objects 6 to 25, and the first page is object 26.
    const int nodes = pages / perNode;
    const int firstNode = 6;
    const int firstPage = firstNode + nodes;
    pdf.Object(1, "<< /Type /Catalog /Pages 5 0 R >>");
    pdf.Object(2, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    pdf.Object(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman >>");
    pdf.Object(4, "<< /Font << /F1 2 0 R /F2 3 0 R >> /ProcSet [/PDF /Text] >>");
    std::string kids;
    for (int k = 0; k < nodes; ++k) kids += std::to_string(firstNode + k) + " 0 R ";
    pdf.Object(5, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
    for (int k = 0; k < nodes; ++k) {
        std::string kidPages;
        for (int p = 0; p < perNode; ++p) kidPages += std::to_string(firstPage + 3 * (k * perNode + p)) + " 0 R ";
        pdf.Object(firstNode + k, "<< /Type /Pages /Parent 5 0 R /Kids [" + kidPages + "] /Count " +
                                      std::to_string(perNode) + " >>");
    }
    for (int p = 0; p < pages; ++p) {
        // Each page takes three numbers in a row: the page, its content and its link. Page 50 of
        // the example is object 176, the same number its node's Kids list computes.
        const int page = firstPage + 3 * p;
        // The last page links back to the first, so every link has a target, even in a file of one
        // page.
        const int next = p + 1 < pages ? page + 3 : firstPage;
        pdf.Object(page, "<< /Type /Page /Parent " + std::to_string(firstNode + p / perNode) +
                             " 0 R /MediaBox [0 0 612 792] /Resources 4 0 R /Contents " + std::to_string(page + 1) +
                             " 0 R /Annots [" + std::to_string(page + 2) + " 0 R] >>");
        std::string content = "BT /F1 24 Tf 72 720 Td (Page " + std::to_string(p + 1) + ") Tj ET\n";
        for (int line = 0; line < 40; ++line) {
            content += "BT /F2 10 Tf 72 " + std::to_string(680 - 15 * line) + " Td (Line " + std::to_string(line) +
                       " of page " + std::to_string(p + 1) + ") Tj ET\n";
        }
        pdf.Stream(page + 1, content);
        pdf.Object(page + 2, "<< /Type /Annot /Subtype /Link /Rect [72 700 200 730] /Border [0 0 0] /Dest [" +
                                 std::to_string(next) + " 0 R /XYZ 0 792 0] >>");
    }
    return pdf.Save(path);
}

// The page argument is pasted into the page dictionary as PDF text, so it must supply entries such
// as the MediaBox. The object numbers 1 to 4 are taken.
OnePageFile::OnePageFile(const char* name, const std::string& page, const std::string& content) : fFolder(name) {
    if (!StartVisitorLayers()) return;
    PdfText pdf;
    pdf.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.Object(3, "<< /Type /Page /Parent 2 0 R " + page + " /Contents 4 0 R >>");
    pdf.Stream(4, content);
    const std::string path = fFolder.Path() + "/" + name + ".pdf";
    if (fFolder.Path().empty() || !pdf.Save(path)) return;
    fDocument = new GODocument(GPathName(path.c_str()));
    GSharedObject<GOPage> first = fDocument->GetPage(0);
    fPage = first.Get();
    // The local reference is released at the end of the constructor, so the stored pointer needs
    // one of its own, given back in the destructor.
    if (fPage) fPage->AddRef();
}

// The page is released before its document is deleted. The scratch folder is a member and goes
// after this body, once the document no longer exists.
OnePageFile::~OnePageFile() {
    if (fPage) fPage->Release();
    delete fDocument;
}

// Needs a page, so call it only when the constructor got as far as loading one.
void OnePageFile::Walk(GOVisitor& visitor) {
    GOContextScope scope(fDocument);
    fPage->Accept(visitor);
}

bool StartVisitorLayers() {
    // The static runs the start once per process, even with several threads calling, and remembers
    // the outcome. A failed start is not tried again.
    static const bool started = [] {
        RegisterFileLayer();
        InitializeObjectLayer();
        return GOInitialize() && GOVLayerStart();
    }();
    return started;
}

StartedLayers::StartedLayers() {
    RegisterFileLayer();
    fStarted = InitializeObjectLayer();
}

StartedLayers::~StartedLayers() {
    // Terminates the object layer only if this object's own start succeeded; the hooks are reset
    // either way.
    if (fStarted) TerminateObjectLayer();
    SetObjectLayerHooks(GAObjectLayerHooks());
}

void RunFixAndSave(const std::string& path, const std::string& target, GOVisitorBase* fix) {
    GOVTable chain;
    // A null fix is allowed and leaves a chain that only selects, which gives the base cost of
    // opening, walking and saving.
    if (fix) chain.Append(fix);
    chain.EnsureLeadingSelect();
    GODocument document{GPathName(path.c_str())};
    GOVDefaultActor actor;
    actor.Run(&document, chain, GOVScope(GOVScope::kEveryPage));
    document.Save(GADocSaveParams(0, GPathName(target.c_str()), 0, 0));
}

namespace {

class BenchResources : public KvelSys::ResourceProvider {
public:
    bool GetFolder(KvelSys::FileSpec& folder, bool) override {
        folder = KvelSys::FileSpec(std::string(OV_RESOURCES_DIR) + "/");
        return folder.IsSet();
    }
};

}  // namespace

void PushResources() {
    // The provider is pushed on the first call only, so repeated calls don't stack up copies. It
    // is never deleted, because the pushed pointer must stay valid.
    static BenchResources* resources = [] {
        auto* made = new BenchResources;
        KvelSys::ResourceLocations::Push(made);
        return made;
    }();
    (void)resources;
}

std::string ThousandPageFile(const std::string& folder) {
    const std::string source = CorpusFolder() + "/160F-2019.pdf";
    const std::string target = folder + "/thousand.pdf";
    std::vector<std::string> args = {"qpdf", "--empty", "--pages"};
    // Names page 1 of the same source a thousand times; the -- after the loop ends qpdf's page
    // list, and the target follows. An empty result means qpdf failed, for instance because the
    // source is missing.
    for (int i = 0; i < 1000; ++i) {
        args.push_back(source);
        args.push_back("1");
    }
    args.insert(args.end(), {"--", target});
    return Run(args) ? target : std::string();
}

void OpenAndSave(const std::string& path, const std::string& target) {
    GADoc doc(GPathName(path.c_str()));
    // The cast is unchecked, so the document must have the native implementation.
    static_cast<GADocNativeImp*>(doc.GetDocImp())->Save(GADocSaveParams(0, GPathName(target.c_str()), 0, 0));
    doc.Close();
}

ReadCount OpenAndRead(const std::string& path, bool decodeStreams) {
    GADoc doc(GPathName(path.c_str()), GBuffer(), 0);
    BenchReadVisitor visitor(decodeStreams);
    {
        // The walk starts at the trailer, so it counts what can be reached from there. The inner
        // block lets go of the trailer before the document is closed.
        const GADict trailer =
            static_cast<GADocNativeImp*>(doc.GetDocImp())->Factory().GetXRef()->GetTrailer();
        GADeepProcessingStrategy strategy;
        trailer.Accept(visitor, strategy);
    }
    doc.Close();
    return visitor.count;
}

int32_t ObjectNumbers(const std::string& path) {
    GADoc doc(GPathName(path.c_str()), GBuffer(), 0);
    const int32_t highest = static_cast<GADocNativeImp*>(doc.GetDocImp())->Factory().GetXRef()->GetMaxObjectNumber();
    doc.Close();
    return highest;
}

ToolMeasure MeasureTool(const std::vector<std::string>& tool, int runs) {
    ToolMeasure measure;
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        long peak = -1;
        const auto start = std::chrono::steady_clock::now();
        // One failed run ends the measurement with ms still unset, so a median of fewer runs is
        // never reported.
        if (!Run(tool, &peak)) return measure;
        times.push_back(BenchSupportSeconds(start) * 1000);
        // The highest peak of the runs is kept, while the time is their median.
        measure.peakKb = std::max(measure.peakKb, peak);
    }
    measure.ms = BenchSupportMedian(times);
    return measure;
}

double TimeOurs(benchmark::State& state, const std::function<void()>& ours) {
    // The layers start outside the loop, so their cost stays out of the times.
    StartedLayers layers;
    if (!layers.Started()) {
        state.SkipWithError("the object layer did not start");
        return -1;
    }
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        ours();
        times.push_back(BenchSupportSeconds(start) * 1000);
    }
    return BenchSupportMedian(times);
}

void CompareWithTool(benchmark::State& state, const std::function<void()>& ours,
                     const std::vector<std::string>& tool, const char* toolCounter, const std::string& label,
                     const char* oursWhat, const char* toolWhat) {
    const double oursMs = TimeOurs(state, ours);
    if (oursMs <= 0) return;
    // The tool runs as often as ours did, but three times at most. It runs after our loop, so its
    // time never enters the benchmark's own.
    const ToolMeasure theirs = MeasureTool(tool, std::min<int>(3, static_cast<int>(state.iterations())));
    if (!theirs.Ok()) {
        state.counters[toolCounter] = -1;
        return;
    }
    state.counters["ours_ms"] = oursMs;
    state.counters[toolCounter] = theirs.ms;
    // Above 1 means ours is slower: 150 ms against 100 ms gives 1.5.
    state.counters["ratio"] = oursMs / theirs.ms;
    std::printf("%s: %s %.1f ms, %s %.1f ms, ratio %.2f\n", label.c_str(), oursWhat, oursMs, toolWhat, theirs.ms,
                oursMs / theirs.ms);
}

void RunCheckOverPages(benchmark::State& state, const std::string& path, GOVisitorBase* check, const char* unit,
                       int64_t count) {
    RegisterFileLayer();
    if (!GrReportLayerStart()) {
        // On this path check never reaches the chain, so it is deleted here.
        delete check;
        state.SkipWithError("the report layer does not start");
        return;
    }
    GOVTable chain;
    chain.Append(new GOVSelectOperator(GOVSelectOperator::kSelectAll));
    chain.Append(check);
    const double ms = TimeOurs(state, [&] {
        // Database, document and actor are new in each iteration, so the time includes opening the
        // file; only the chain is reused.
        GrReportDatabase database;
        GrReportDatabaseScope current(&database);
        GODocument document{GPathName(path.c_str())};
        GOVDefaultActor actor;
        actor.Run(&document, chain, GOVScope(GOVScope::kEveryPage));
    });
    state.counters[unit] = static_cast<double>(count);
    state.counters["ours_ms"] = ms;
    // Milliseconds to nanoseconds per unit: 5 ms over 1000 units is 5000 ns. count must not be 0.
    state.counters[std::string("ours_ns_per_") + unit] = ms * 1e6 / static_cast<double>(count);
    GrReportLayerStop();
    SetObjectLayerHooks(GAObjectLayerHooks());
}

void CountPeerRenders150(benchmark::State& state, const std::string& file, const std::string& folder,
                         const char* gsDevice, const char* extension, double oursMs) {
    // Both tools draw at 150 dpi with graphics antialiasing off, to files of different names. A
    // tool that fails gets no ratio.
    const ToolMeasure mutool =
        MeasureTool({"mutool", "draw", "-q", "-A", "0", "-r", "150", "-o", folder + "/m." + extension, file}, 3);
    const ToolMeasure gs = MeasureTool({"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-dGraphicsAlphaBits=1", "-r150",
                                        std::string("-sDEVICE=") + gsDevice,
                                        "-sOutputFile=" + folder + "/g." + extension, file},
                                       3);
    state.counters["ours_ms"] = oursMs;
    state.counters["mutool_ms"] = mutool.ms;
    state.counters["gs_ms"] = gs.ms;
    if (mutool.Ok()) state.counters["ratio_mutool"] = oursMs / mutool.ms;
    if (gs.Ok()) state.counters["ratio_gs"] = oursMs / gs.ms;
}

}  // namespace ovbench

#endif
