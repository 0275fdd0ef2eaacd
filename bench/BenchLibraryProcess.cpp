// A preflight run through the library interface over documents of 1,000 and
// 10,000 pages made with qpdf: the time per page of the whole run (opening
// excluded) and the peak memory of a run, with an action list of the
// encryption check.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchPdfSupport.h"
#include "GADict.h"
#include "GODocument.h"
#include "GOVLayer.h"
#include "GOVisitorBase.h"
#include "GOValueDict.h"
#include "GPathName.h"
#include "GPrConfig.h"
#include "GPrInterface.h"
#include "GPrProcessInfo.h"
#include "GmActionList.h"
#include "GmActionListFile.h"

namespace {

// One page, then copies of copies with qpdf: ten pages, then `pages`.
bool BenchProcessWrite(const std::string& folder, int pages) {
    const std::string one = folder + "/one.pdf";
    ovbench::PdfText pdf;
    pdf.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.Object(2, "<< /Type /Pages /Count 1 /Kids [3 0 R] >>");
    pdf.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R >>");
    pdf.Stream(4, "0 0 m 100 100 l S\n");
    if (!pdf.Save(one)) return false;
    const std::string ten = folder + "/ten.pdf";
    std::vector<std::string> args = {"qpdf", "--empty", "--pages"};
    // qpdf takes a list of input files between --pages and --, and naming the same file ten times
    // appends its page ten times.
    for (int i = 0; i < 10; ++i) args.push_back(one);
    args.insert(args.end(), {"--", ten});
    if (!ovbench::Run(args)) return false;
    args = {"qpdf", "--empty", "--pages"};
    // Going through ten.pdf keeps the command line short: 10,000 pages need 1,000 arguments
    // instead of 10,000. The division drops a remainder, so `pages` has to be a multiple of ten
    // for ms_per_page to be right.
    for (int i = 0; i < pages / 10; ++i) args.push_back(ten);
    args.insert(args.end(), {"--", folder + "/pages.pdf"});
    return ovbench::Run(args);
}

bool BenchProcessList(const std::string& path) {
    GmActionListFile file(GPathName(path.c_str()), true);
    file.GetActionList()->SetName(GString("Bench"));
    // The dictionary is created in the list file's own document, and its values are put in through
    // the GOValueDict before it is appended to the list.
    const GADict dict(file.GetDocument()->GetGADoc(), kGADirect);
    GOValueDict values(dict);
    values.PutLong(GOVisitorBase::kKeyIdentity, 2089);
    values.PutLong(GOVisitorBase::kKeyLevel, 3);
    file.GetActionList()->GetData().Append(dict);
    return file.WriteToFile();
}

void BM_LibraryProcess(benchmark::State& state) {
    const int pages = static_cast<int>(state.range(0));
    ovbench::ScratchFolder scratch("ovbench-process");
    const std::string path = scratch.Path() + "/pages.pdf";
    const std::string list = scratch.Path() + "/list.kxl";
    if (scratch.Path().empty() || !BenchProcessWrite(scratch.Path(), pages)) {
        state.SkipWithError("could not make the document with qpdf");
        return;
    }
    ovbench::StartedLayers layers;
    // GOVLayerStart is only tried once the base layers have started, and this early return comes
    // before anything that the calls at the end of the function must undo.
    if (!layers.Started() || !GOVLayerStart()) {
        state.SkipWithError("the visitor layer did not start");
        return;
    }
    CreateConfigurationManager();
    GPrConfig* config = GetConfigurationManager()->CreateConfig();
    GetConfigurationManager()->SetActiveConfig(config);
    bool ok = BenchProcessList(list) && config->AddActionListFile(GPathName(list.c_str()));
    // The block makes the interface and the document go out of scope before the configuration
    // manager is destroyed and the visitor layer stopped.
    if (ok) {
        GPrInterface library;
        GODocument document{GPathName(path.c_str())};
        // Each run gets a fresh process info but shares the document opened above, which keeps the
        // opening out of the timing. The same lambda serves the timed loop and the memory
        // measurement.
        const auto run = [&] {
            GPrProcessInfo info;
            info.SetDocument(&document);
            library.Process(info);
        };
        std::vector<double> times;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            run();
            times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        std::sort(times.begin(), times.end());
        // Takes the median, the upper of the two middle values for an even count: 3, 5, 9, 12
        // gives 9. With the single iteration registered below it is simply that run's time.
        const double ms = times.empty() ? -1 : times[times.size() / 2];
        // This is an additional run after the timed ones, so measuring the memory does not disturb
        // the times.
        const long peak = ovbench::PeakKbOfChild(run);
        state.counters["ms_per_page"] = ms / pages;
        state.counters["peak_kb"] = static_cast<double>(peak);
        std::printf("%d pages: %.3f ms per page, peak %ld KB\n", pages, ms / pages, peak);
    } else {
        state.SkipWithError("could not set up the configuration");
    }
    // Reached on the failure path as well, and undoes the setup in reverse order; `layers` goes
    // last, when the function returns.
    DestroyConfigurationManager();
    GOVLayerStop();
}

}  // namespace

BENCHMARK(BM_LibraryProcess)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);
