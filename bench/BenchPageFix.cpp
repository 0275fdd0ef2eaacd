/*
 * Writes one scratch PDF through the caller's writer, then times the cycle of opening it, running
 * a one-fix chain over it and saving the result, and publishes the milliseconds as counters. The
 * input is written once, outside the timing, while the database, document and chain are built
 * afresh inside the timed lambda. The file layer is registered before the report layer starts; the
 * layer is stopped and the object hooks reset only after the timed objects are gone.
 */
#include "BenchPageFix.h"

#include "BenchPdfSupport.h"
#include "GADocSaveParams.h"
#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GODocument.h"
#include "GOVActor.h"
#include "GOVScope.h"
#include "GOVSelectOperator.h"
#include "GOVTable.h"
#include "GOVChange.h"
#include "GPathName.h"
#include "GrReportDatabase.h"
#include "GrReportLayerStart.h"

namespace ovbench {

void RunPageFix(benchmark::State& state, const char* scratchName,
                const std::function<bool(const std::string& path, int pages)>& write,
                const std::function<GOVDefaultChange*()>& makeFix) {
    const int pages = static_cast<int>(state.range(0));
    ScratchFolder scratch(scratchName);
    const std::string path = scratch.Path() + "/pages.pdf";
    const std::string saved = scratch.Path() + "/saved.pdf";
    if (scratch.Path().empty() || !write(path, pages)) {
        state.SkipWithError("could not write the document");
        return;
    }
    RegisterFileLayer();
    if (!GrReportLayerStart()) {
        state.SkipWithError("the report layer does not start");
        return;
    }
    const double ms = TimeOurs(state, [&] {
        GrReportDatabase database;
        GrReportDatabaseScope current(&database);
        GODocument document{GPathName(path.c_str())};
        GOVTable chain;
        chain.Append(new GOVSelectOperator(GOVSelectOperator::kSelectAll));
        GOVDefaultChange* fix = makeFix();
        fix->SetLevel(2);
        chain.Append(fix);
        GOVDefaultActor actor;
        actor.Run(&document, chain, GOVScope(GOVScope::kEveryPage));
        // The result goes to its own path, so pages.pdf stays as written and a repeated run opens
        // the same unfixed pages.
        document.Save(GADocSaveParams(0, GPathName(saved.c_str()), 0, 0));
    });
    state.counters["page"] = pages;
    state.counters["ours_ms"] = ms;
    state.counters["ours_ms_per_page"] = ms / pages;
    GrReportLayerStop();
    SetObjectLayerHooks(GAObjectLayerHooks());
}

}  // namespace ovbench
