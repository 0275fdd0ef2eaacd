// The main job (ovpreflight with the default profile, its report and
// listing written) beside PDFBox Preflight's PDF/A-1b validation and
// Ghostscript's nullpage device (`gs -sDEVICE=nullpage -dFIXEDMEDIA`, which
// interprets every page), on the corpus merged into one file by qpdf and on
// merges of 2 and 4 copies of it, and on one page with 1,024 to 32,768 link
// annotations. PDFBox stops walking pages once it holds 10,000 errors, so it
// runs through a small driver compiled here with javac: no error cap, and a
// page whose validation throws counts as one error instead of ending the
// run. Each program runs as a child process, five rounds in rotated order;
// printed: the median wall times, our ratios to each peer and the growth
// exponents between sizes (log of the time ratio over log of the size
// ratio: 1 is linear).
//
// Run it pinned as the peers are compared, e.g.
// `taskset -c 0,1 ovbench --benchmark_filter=BM_PreflightPeers`.
#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "BenchPdfSupport.h"

namespace {

// Times three programs on prepared PDF files and relates the results. The initialiser at the end
// registers one benchmark per row of kPeersInputs; BM_PreflightPeers gets its file from the shared
// PeersWorkshop, has Measure run the programs, and turns the medians into counters and printed
// lines. The workshop lasts until the process ends, so files, the compiled driver and earlier
// medians carry over between inputs. Growth figures need the inputs to run in table order. A time
// of -1 means no result, and ratios and exponents based on it are -1 as well.
constexpr int kPeerRounds = 5;

// The constructor looks for these in /usr/share/java, and a single missing one turns the PDFBox
// part off.
const char* const kPdfBoxJars[] = {"preflight.jar", "pdfbox2.jar",          "fontbox2.jar", "xmpbox.jar",
                                   "commons-logging.jar", "javax.activation.jar", "jaxb-api.jar"};

// The public class name must agree with the source file name used for javac and with the class
// named on the java command line in Measure. The driver prints an error count per file, but
// Measure uses only whether the run succeeded.
const char kPdfBoxDriver[] = R"JAVA(
import org.apache.pdfbox.pdmodel.PDPage;
import org.apache.pdfbox.preflight.Format;
import org.apache.pdfbox.preflight.PreflightConfiguration;
import org.apache.pdfbox.preflight.PreflightContext;
import org.apache.pdfbox.preflight.PreflightDocument;
import org.apache.pdfbox.preflight.ValidationResult;
import org.apache.pdfbox.preflight.exception.SyntaxValidationException;
import org.apache.pdfbox.preflight.exception.ValidationException;
import org.apache.pdfbox.preflight.parser.PreflightParser;
import org.apache.pdfbox.preflight.process.PageTreeValidationProcess;

public class OvPdfBoxPreflight {
    public static class EveryPage extends PageTreeValidationProcess {
        @Override
        protected void validatePage(PreflightContext context, PDPage page) throws ValidationException {
            try {
                super.validatePage(context, page);
            } catch (RuntimeException e) {
                context.addValidationError(new ValidationResult.ValidationError("-1", e.toString()));
            }
        }
    }

    public static void main(String[] args) throws Exception {
        for (String file : args) {
            PreflightConfiguration config = PreflightConfiguration.createPdfA1BConfiguration();
            config.setMaxErrors(Integer.MAX_VALUE);
            config.replaceProcess(PreflightConfiguration.PAGES_TREE_PROCESS, EveryPage.class);
            PreflightParser parser = new PreflightParser(file);
            int errors;
            try {
                parser.parse(Format.PDF_A1B, config);
                try (PreflightDocument document = parser.getPreflightDocument()) {
                    document.validate();
                    errors = document.getResult().getErrorsList().size();
                }
            } catch (SyntaxValidationException e) {
                errors = e.getResult() == null ? -1 : e.getResult().getErrorsList().size();
            }
            System.out.println(file + "\t" + errors);
        }
    }
}
)JAVA";

bool PeersFileExists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// One input: its size in the unit its series grows by (pages, links).
struct PeersInput {
    // The name serves three purposes: stem of the PDF's file name, suffix of the benchmark's name
    // and key of the stored times. It must therefore be unique across the table.
    const char* series;
    const char* name;
    int copies;  // merged corpus copies; 0 for a links page
    int links;
};

// Sizes must rise within a series, because growth is computed from earlier rows to later ones. The
// name merged-1x is also spelled out in PeersWorkshop::File, which builds the larger merges from
// that file.
const PeersInput kPeersInputs[] = {
    {"merged", "merged-1x", 1, 0},     {"merged", "merged-2x", 2, 0},     {"merged", "merged-4x", 4, 0},
    {"links", "links-1024", 0, 1024},  {"links", "links-4096", 0, 4096},  {"links", "links-16384", 0, 16384},
    {"links", "links-32768", 0, 32768}};

// The medians of one input, -1 for a program that did not run.
struct PeersTimes {
    // Pages for a merged input, links for a links page; 0 if the page count could not be read.
    double size = 0;
    double oursMs = -1;
    double pdfboxMs = -1;
    double gsMs = -1;
    // The highest peak over the rounds, not a median.
    long oursPeakKb = -1;
};

// Holds what the inputs share: the scratch folder, the compiled PDFBox driver and the medians so
// far. An input's file is made when first asked for and then reused.
class PeersWorkshop {
public:
    PeersWorkshop() {
        // Without a scratch folder nothing is set up; File then returns an empty string and the
        // benchmark is skipped.
        if (fFolder.Path().empty()) return;
        fOut = fFolder.Path() + "/out";
        mkdir(fOut.c_str(), 0700);
        std::string classPath;
        for (const char* jar : kPdfBoxJars) {
            const std::string path = std::string("/usr/share/java/") + jar;
            // Returning here leaves fClassPath empty, which disables PDFBox alone; fOut is already
            // set, so the other two programs still run.
            if (!PeersFileExists(path)) return;
            classPath += path + ":";
        }
        const std::string source = fFolder.Path() + "/OvPdfBoxPreflight.java";
        // The temporary stream is closed at the end of this statement, so the source is complete
        // on disk before javac reads it.
        std::ofstream(source) << kPdfBoxDriver;
        // The jar list already ends in a colon, so the folder holding the compiled class can be
        // appended directly. fClassPath is set only after a successful compile.
        if (ovbench::Run({"javac", "-cp", classPath, "-d", fFolder.Path(), source}))
            fClassPath = classPath + fFolder.Path();
    }

    // The input's file, made on first use; empty when it could not be.
    std::string File(const PeersInput& input) {
        if (fFolder.Path().empty()) return std::string();
        const std::string path = fFolder.Path() + "/" + input.name + ".pdf";
        if (PeersFileExists(path)) return path;
        if (input.links > 0) return ovbench::WriteLinksPage(path, input.links) ? path : std::string();
        // Larger merges are made from this file, so it is created here even when a filter selects
        // only merged-4x.
        const std::string once = fFolder.Path() + "/merged-1x.pdf";
        if (!PeersFileExists(once)) {
            std::vector<std::string> merge = {"qpdf", "--empty", "--pages"};
            const std::vector<std::string> corpus = ovbench::CorpusFiles();
            if (corpus.empty()) return std::string();
            merge.insert(merge.end(), corpus.begin(), corpus.end());
            merge.push_back("--");
            merge.push_back(once);
            // qpdf answers 3 for warnings, which merged real files give.
            ovbench::Run(merge);
            // The presence of the output decides, since the exit status can't tell warnings from
            // failure here.
            if (!PeersFileExists(once)) return std::string();
        }
        if (input.copies == 1) return once;
        std::vector<std::string> copies = {"qpdf", "--empty", "--pages"};
        for (int i = 0; i < input.copies; ++i) copies.push_back(once);
        copies.push_back("--");
        copies.push_back(path);
        ovbench::Run(copies);
        return PeersFileExists(path) ? path : std::string();
    }

    // Has qpdf write the page count to a file through the shell and reads it back. If qpdf fails,
    // the file holds no number and the result stays 0, which makes PeersExponent return -1.
    double Pages(const std::string& file) {
        const std::string out = fFolder.Path() + "/npages.txt";
        const std::string command = "qpdf --show-npages '" + file + "' > '" + out + "' 2>/dev/null";
        if (std::system(command.c_str()) < 0) return 0;
        std::ifstream in(out);
        double pages = 0;
        in >> pages;
        return pages;
    }

    // Runs each program up to kPeerRounds times on the file and returns the medians. The main job
    // is required: if it leaves no report, the times come back still at -1 and the caller reports
    // an error. Either peer may be missing or fail without affecting the others.
    PeersTimes Measure(const std::string& file, double size) {
        PeersTimes times;
        times.size = size;
        // Strips the folder and a four-character extension: for /t/merged-2x.pdf the length is 16
        // - 2 - 5 = 9, which leaves merged-2x. The file name must therefore end in .pdf.
        const std::string stem = file.substr(file.rfind('/') + 1, file.size() - file.rfind('/') - 5);
        const std::string report = fOut + "/" + stem + " report.pdf";
        const std::vector<std::string> ours = {OV_PREFLIGHT_TOOL, "--quiet", "--out", fOut, file};
        const std::vector<std::string> gs = {"gs",         "-q",           "-dNOPAUSE", "-dBATCH", "-dSAFER",
                                             "-sDEVICE=nullpage", "-dFIXEDMEDIA", file};
        const std::vector<std::string> pdfbox = {"java", "-cp", fClassPath, "OvPdfBoxPreflight", file};
        std::vector<double> oursMs, gsMs, pdfboxMs;
        bool gsOk = true, pdfboxOk = !fClassPath.empty();
        for (int round = 0; round < kPeerRounds; ++round) {
            for (int slot = 0; slot < 3; ++slot) {
                // Shifts the starting program by one each round, so that none keeps the same
                // place: round 0 runs 0, 1, 2, round 1 runs 1, 2, 0 and round 2 runs 2, 0, 1.
                const int who = (slot + round) % 3;
                long peak = -1;
                const auto start = std::chrono::steady_clock::now();
                if (who == 0) {
                    // The old report is removed first, so finding one afterwards proves that this
                    // round wrote it.
                    std::remove(report.c_str());
                    // Exit 1 only says the file has findings.
                    ovbench::Run(ours, &peak);
                    if (!PeersFileExists(report)) return times;
                    oursMs.push_back(Since(start));
                    times.oursPeakKb = std::max(times.oursPeakKb, peak);
                } else if (who == 1 && gsOk) {
                    // One failure ends the peer's part: it isn't started in later rounds, and its
                    // median stays -1 even if earlier rounds succeeded.
                    gsOk = ovbench::Run(gs);
                    gsMs.push_back(Since(start));
                } else if (who == 2 && pdfboxOk) {
                    pdfboxOk = ovbench::Run(pdfbox);
                    pdfboxMs.push_back(Since(start));
                }
            }
        }
        times.oursMs = Median(oursMs);
        if (gsOk) times.gsMs = Median(gsMs);
        if (pdfboxOk) times.pdfboxMs = Median(pdfboxMs);
        return times;
    }

    // The times of the series' earlier inputs, by name.
    std::map<std::string, PeersTimes>& Done() { return fDone; }

private:
    static double Since(std::chrono::steady_clock::time_point start) {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    // Takes a copy, so sorting leaves the caller's order alone. An even count gives the mean of
    // the middle two, an empty list -1.
    static double Median(std::vector<double> values) {
        if (values.empty()) return -1;
        std::sort(values.begin(), values.end());
        const size_t n = values.size();
        return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    }

    ovbench::ScratchFolder fFolder{"ovbench-peers"};
    std::string fOut;
    std::string fClassPath;  // empty without PDFBox or javac
    std::map<std::string, PeersTimes> fDone;
};

// Built on first use, so a run whose filter leaves these benchmarks out doesn't start javac.
PeersWorkshop& Workshop() {
    static PeersWorkshop workshop;
    return workshop;
}

// Below 1 means the main job was faster: 200 ms against 400 ms gives 0.5. A missing time on either
// side gives -1.
double PeersRatio(double ours, double theirs) { return ours > 0 && theirs > 0 ? ours / theirs : -1; }

// The member pointer selects whose times are compared. Going from 1,024 links in 100 ms to 4,096
// in 800 ms gives log 8 / log 4 = 1.5. Sizes that don't grow are refused, since equal ones would
// divide by log 1 = 0.
double PeersExponent(const PeersTimes& from, const PeersTimes& to, double PeersTimes::*ms) {
    if (from.*ms <= 0 || to.*ms <= 0 || from.size <= 0 || to.size <= from.size) return -1;
    return std::log(to.*ms / (from.*ms)) / std::log(to.size / from.size);
}

void BM_PreflightPeers(benchmark::State& state, const PeersInput& input) {
    PeersWorkshop& workshop = Workshop();
    const std::string file = workshop.File(input);
    if (file.empty()) {
        state.SkipWithError(input.links ? "could not write the file" : "no corpus, or qpdf could not merge it");
        return;
    }
    PeersTimes times;
    // The single iteration covers all rounds of all programs, so the benchmark's own time is their
    // total; the useful figures are the counters below.
    for (auto _ : state) times = workshop.Measure(file, input.links > 0 ? input.links : workshop.Pages(file));
    if (times.oursMs <= 0) {
        state.SkipWithError("the main job wrote no report");
        return;
    }
    state.counters["size"] = times.size;
    state.counters["ours_ms"] = times.oursMs;
    state.counters["ours_peak_mb"] = times.oursPeakKb / 1024.0;
    state.counters["pdfbox_ms"] = times.pdfboxMs;
    state.counters["gs_ms"] = times.gsMs;
    state.counters["ratio_pdfbox"] = PeersRatio(times.oursMs, times.pdfboxMs);
    state.counters["ratio_gs"] = PeersRatio(times.oursMs, times.gsMs);
    std::printf("%s (%.0f %s): main job %.1f ms (peak %.1f MB), PDFBox Preflight %.1f ms, gs nullpage %.1f ms; "
                "ratio to PDFBox %.2f, to gs %.2f\n",
                input.name, times.size, input.links ? "links" : "pages", times.oursMs, times.oursPeakKb / 1024.0,
                times.pdfboxMs, times.gsMs, PeersRatio(times.oursMs, times.pdfboxMs),
                PeersRatio(times.oursMs, times.gsMs));
    // Growth from the series' first input and from the one before.
    std::map<std::string, PeersTimes>& done = workshop.Done();
    const PeersInput* first = nullptr;
    const PeersInput* previous = nullptr;
    for (const PeersInput& other : kPeersInputs) {
        // Compares addresses, so the input must be the table's own element and not a copy.
        // Stopping here leaves only earlier rows as candidates.
        if (&other == &input) break;
        // Rows that were filtered out or failed have no stored times and are passed over. For
        // merged-4x after a full run, first is merged-1x and previous is merged-2x; if only
        // merged-2x ran before, both are merged-2x.
        if (std::string(other.series) != input.series || !done.count(other.name)) continue;
        if (!first) first = &other;
        previous = &other;
    }
    if (previous) {
        const PeersTimes& a = done[first->name];
        const PeersTimes& b = done[previous->name];
        const double oursFirst = PeersExponent(a, times, &PeersTimes::oursMs);
        state.counters["growth_ours"] = oursFirst;
        state.counters["growth_pdfbox"] = PeersExponent(a, times, &PeersTimes::pdfboxMs);
        state.counters["growth_gs"] = PeersExponent(a, times, &PeersTimes::gsMs);
        std::printf("    growth exponent from %s: main job %.2f, PDFBox %.2f, gs %.2f; from %s: main job %.2f, "
                    "PDFBox %.2f, gs %.2f\n",
                    first->name, oursFirst, PeersExponent(a, times, &PeersTimes::pdfboxMs),
                    PeersExponent(a, times, &PeersTimes::gsMs), previous->name,
                    PeersExponent(b, times, &PeersTimes::oursMs), PeersExponent(b, times, &PeersTimes::pdfboxMs),
                    PeersExponent(b, times, &PeersTimes::gsMs));
    }
    // Reached only with a valid main job time, so later inputs never measure growth from a failed
    // one.
    done[input.name] = times;
    std::fflush(stdout);
}

// Initialising this constant registers the benchmarks before main runs.
const bool kPeersRegistered = [] {
    for (const PeersInput& input : kPeersInputs) {
        const std::string name = std::string("BM_PreflightPeers/") + input.name;
        // Capturing by reference is sound because the table has static storage, and it keeps the
        // address that BM_PreflightPeers compares. Real time is used because the work happens in
        // child processes, which this process's CPU time doesn't show.
        benchmark::RegisterBenchmark(name.c_str(), [&input](benchmark::State& state) {
            BM_PreflightPeers(state, input);
        })->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
    }
    return true;
}();

}  // namespace
