// The colour remapping over 10,000, 40,000 and 160,000 filled paths (10,000
// per page on pages sharing one content stream) with a table of 20 rules:
// keep rules for specific colours, colour ranges and special ranges that
// miss, then conversions of RGB and gray to CMYK and a catch-all that
// keeps. Every path meets most of the table before a rule takes it, so the
// time per path is that of the table walk. Colour management is off (the
// device formulas).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchPdfSupport.h"
#include "GCColorManipulation.h"
#include "GOCMYKValue.h"
#include "GOColorSpec.h"
#include "GODocument.h"
#include "GOInitialize.h"
#include "GOObjectFactory.h"
#include "GOVActor.h"
#include "GOVChangeColorRemap.h"
#include "GOVColorRemapData.h"
#include "GOVLayer.h"
#include "GOVScope.h"
#include "GOVSelectOperator.h"
#include "GOVTable.h"
#include "GPathName.h"
#include "GTable.h"

namespace {

// Each page paints the whole shared content stream, so this is also the number of fills in that
// stream, and a run's size can only grow in steps of it.
constexpr int kRemapPathsPerPage = 10000;

// Writes a catalogue, a page tree, one content stream and as many bare page objects as needed, all
// pointing to that stream. A larger run therefore adds page objects but no content: 160,000 paths
// give 16 pages, objects 10 to 25.
bool BenchRemapWrite(const std::string& path, int paths) {
    // The division drops a remainder, so the path count must be a multiple of kRemapPathsPerPage.
    // 15,000 would write one page, while the counters would still divide by 15,000.
    const int pages = paths / kRemapPathsPerPage;
    ovbench::PdfText pdf;
    pdf.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    for (int p = 0; p < pages; ++p) kids += std::to_string(10 + p) + " 0 R ";
    pdf.Object(2, "<< /Type /Pages /Count " + std::to_string(pages) + " /Kids [" + kids + "] >>");
    std::string content;
    for (int i = 0; i < kRemapPathsPerPage; ++i) {
        // The value has a period of 100 and the operator one of 3, so a page holds 300 distinct
        // colours, each operator meeting all 100 values. For i = 4 the line is "0.040000 0.1 0.2
        // 0.3 k 4 10 5 5 re f".
        const double v = (i % 100) / 100.0;
        const std::string value = std::to_string(v);
        const char* op = i % 3 == 0 ? " rg " : i % 3 == 1 ? " k " : " g ";
        const std::string operands = i % 3 == 0   ? value + " 0.5 0.25"
                                     : i % 3 == 1 ? value + " 0.1 0.2 0.3"
                                                  : value;
        // The x position wraps at 600, so the rightmost square ends at 604 and stays inside the
        // 612 wide page.
        content += operands + op + std::to_string(i % 600) + " 10 5 5 re f\n";
    }
    pdf.Stream(3, content);
    for (int p = 0; p < pages; ++p)
        pdf.Object(10 + p, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 3 0 R >>");
    return pdf.Save(path);
}

// 17 rules that miss, RGB and gray to CMYK, and the catch-all.
GOVChangeColorRemap* BenchRemapFix() {
    std::vector<std::unique_ptr<GOVColorRemapData>> rules;
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    for (int i = 0; i < 6; ++i) {
        rules.push_back(std::make_unique<GOVColorRemapData>());
        rules.back()->SetSourceKind(GOVColorRemapData::kSourceSpecificColor);
        // These cannot match a fill of the page: its CMYK colours have 0.1 as their second
        // component, and these have 0.9.
        rules.back()->SetSourceColor(GOColorSpec(factory->GetDeviceCMYKSpace(), new GOCMYKValue(0.9, 0.9, 0.9, i / 10.0)));
    }
    for (int i = 0; i < 6; ++i) {
        rules.push_back(std::make_unique<GOVColorRemapData>());
        rules.back()->SetSourceKind(GOVColorRemapData::kSourceColorRange);
        rules.back()->SetRangeColorType(3);
        rules.back()->SetRange(0, 95);
        // The upper bound runs from 96 to 98.5, so the six ranges differ from one another and none
        // repeats an earlier rule.
        rules.back()->SetRange(1, 96 + i / 2.0);
    }
    for (int i = 0; i < 5; ++i) {
        rules.push_back(std::make_unique<GOVColorRemapData>());
        // The kinds alternate: i = 0, 2, 4 test the colour spaces 6, 8 and 7, and i = 1, 3 test
        // the special range 2.
        rules.back()->SetSourceKind(i % 2 ? GOVColorRemapData::kSourceSpecialRange : GOVColorRemapData::kSourceColorSpace);
        rules.back()->SetSourceColorSpace(i % 2 ? 2 : 6 + i % 3);
    }
    for (int type : {2, 1}) {
        rules.push_back(std::make_unique<GOVColorRemapData>());
        rules.back()->SetSourceColorSpace(type);
        rules.back()->SetTargetKind(GOVColorRemapData::kTargetColorSpace);
        rules.back()->SetTargetColorSpace(3);
    }
    // This must stay last. Placed before the two conversions it would take their fills first, and
    // the walk would end early.
    rules.push_back(std::make_unique<GOVColorRemapData>());
    rules.back()->SetSourceKind(GOVColorRemapData::kSourceAllOther);
    GTable<GOVColorRemapData*> table;
    for (const auto& rule : rules) table.Append(rule.get());
    return new GOVChangeColorRemap(table, GOVChangeColorRemap::kFillAndStroke);
}

void BM_ColorRemapTableOverPaths(benchmark::State& state) {
    const int paths = static_cast<int>(state.range(0));
    ovbench::ScratchFolder scratch("ovbench-color-remap");
    const std::string path = scratch.Path() + "/paths.pdf";
    if (scratch.Path().empty() || !BenchRemapWrite(path, paths)) {
        state.SkipWithError("could not write the document");
        return;
    }
    const double ms = ovbench::TimeOurs(state, [&] {
        if (!GOInitialize() || !GOVLayerStart()) return;
        {
            // The inner block destroys the actor, the document and the chain before the layers
            // they work with are stopped.
            GCColorManipulation& context = GCColorManipulation::Instance();
            // Paired with PopLevel below, so the mode set here does not outlive the run.
            context.PushLevel();
            context.SetCMMMode(2, GCColorManipulation::kObjects);
            GOVTable chain;
            chain.Append(new GOVSelectOperator(GOVSelectOperator::kSelectAll));
            chain.Append(BenchRemapFix());
            GODocument document{GPathName(path.c_str())};
            GOVDefaultActor actor;
            actor.Run(&document, chain, GOVScope(GOVScope::kEveryPage));
            context.PopLevel();
        }
        GOVLayerStop();
        GOTerminate();
    });
    state.counters["path"] = paths;
    // Written by hand: 6 + 6 + 5 + 2 + 1 rules in BenchRemapFix. Change both together.
    state.counters["rules"] = 20;
    state.counters["ours_ms"] = ms;
    // 20 ms over 10,000 paths would show as 2,000 ns per path.
    state.counters["ours_ns_per_path"] = ms * 1e6 / paths;
}

BENCHMARK(BM_ColorRemapTableOverPaths)->Arg(10000)->Arg(40000)->Arg(160000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
