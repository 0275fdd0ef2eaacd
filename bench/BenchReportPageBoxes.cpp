// Two parts of the PDF report that grow with the checked document:
//
// - The page boxes chapter over 1,000 and 100,000 pages whose boxes are all
//   alike (one group, two diagrams) or all different (a group and two
//   diagrams per page), written and saved. Reports the time per page and the
//   peak memory of a child that writes the report once.
// - Locating the objects of one item on a page of 100,000 paths: the page
//   signature made again and matched with the stored one, the objects
//   selected and their quads collected. One object or every object of the
//   page; time per located object and the peak memory of a child.
//
// Run each size in a process of its own (--benchmark_filter=.../N/...$).
//
// Built only where the benchmarks are linked with the report generator.
#if __has_include("GrPDFReportGenerator.h") && __has_include("ReportItemLocator.h")

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchPdfSupport.h"
#include "GADict.h"
#include "GADoc.h"
#include "GADocSaveParams.h"
#include "GAFileLayer.h"
#include "GAFilter.h"
#include "GAStream.h"
#include "GAutoPtr.h"
#include "GBuffer.h"
#include "GName.h"
#include "GOContent.h"
#include "GOContentObject.h"
#include "GODocument.h"
#include "GOInitialize.h"
#include "GOPage.h"
#include "GPathName.h"
#include "GRectBase.h"
#include "GString.h"
#include "GTable.h"
#include "GUTF8Encoding.h"
#include "GrAnyObjectID.h"
#include "GrContentObjectID.h"
#include "GrPDFReportGenerator.h"
#include "GrRDBHolder.h"
#include "GrRDBIterator.h"
#include "GrRDBSliceDoc.h"
#include "GrRDBSlicePage.h"
#include "GrRecord.h"
#include "GrRecordConfigStore.h"
#include "GrRecordConfiguration.h"
#include "GrRecordConstants.h"
#include "GrRecordContext.h"
#include "GrRecordObject.h"
#include "GrReportCategory.h"
#include "GrReportDatabase.h"
#include "GrReportGeneratorLayer.h"
#include "GrReportItem.h"
#include "GrReportStartUp.h"
#include "GrValueBuffer.h"
#include "GrValueNumber.h"
#include "GrValueRect.h"
#include "GrValueString.h"
#include "GrValueWithUnit.h"
#include "ReportItemLocator.h"

namespace {

GPathName BenchPageBoxesPath(const std::string& path) { return GPathName(GString(path, GUTF8Encoding::Instance())); }

// Starts what the report needs and stops it again.
class BenchPageBoxesLayers {
public:
    BenchPageBoxesLayers() {
        RegisterFileLayer();
        if (!GOInitialize()) return;
        GrReportGeneratorLayer::SetAlternateFontsFile(GPathName("/nonexistent/AlternateFont.rep"));
        fStarted = GrReportStartUp();
    }
    ~BenchPageBoxesLayers() {
        if (fStarted) GrReportShutDown();
        GOTerminate();
    }
    bool Started() const { return fStarted; }

private:
    bool fStarted = false;
};

GAutoPtr<GrValue> BenchPageBoxesBox(double left, double bottom, double right, double top) {
    return GAutoPtr<GrValue>(new GrValueWithUnit(true, new GrValueRect(GRectBase<double>(left, bottom, right, top))));
}

// A report whose findings are the page-box records of every page, as the
// page information check records them.
class BenchPageBoxesGenerator : public GrPDFReportGenerator {
public:
    BenchPageBoxesGenerator(GrRDBHolder* holder, const GADoc& report, int32_t pages, bool different)
        : GrPDFReportGenerator(holder, BenchPageBoxesPath("/jobs/checked.pdf"), report, GPathName()),
          fHolder(holder),
          fPages(pages),
          fDifferent(different) {}

protected:
    void WriteReport() override {
        GrReportDatabase* database = fHolder->GetMain(true);
        GrRecordConfiguration* configuration = database->GetConfigurationStore().CreateConfiguration(1, false);
        configuration->GetContext()->SetText(GBuffer("enUS"), GString("Page boxes"));
        configuration->GetConstants()->SetOwnedValue(
            GName("Category"),
            GAutoPtr<GrValue>(new GrValueBuffer(GBuffer(GrReportCategory::GetName(GrReportCategory::kPageBoxInfo)))));
        for (int32_t page = 0; page < fPages; ++page) {
            // All different: every page a hundredth of a point wider.
            const double width = 612 + (fDifferent ? page * 0.01 : 0);
            GrRecordObject object(GAutoPtr<GrObjectID>(new GrAnyObjectID(page + 1)));
            object.SetValue(GName("Instances"), GAutoPtr<GrValue>(new GrValueNumber(page + 1)));
            object.SetValue(GName("MediaBox"), BenchPageBoxesBox(0, 0, width, 792));
            object.SetValue(GName("CropBox"), BenchPageBoxesBox(10, 10, width - 10, 782));
            object.SetValue(GName("TrimBox"), GAutoPtr<GrValue>(new GrValueString()));
            object.SetValue(GName("Rotate"), GAutoPtr<GrValue>(new GrValueNumber(0)));
            GTable<GrRecordObject*> objects;
            objects.Append(&object);
            CollectRecords(configuration, objects, page, GRectBase<double>());
        }
        GrPDFReportGenerator::WriteReport();
    }

private:
    GrRDBHolder* fHolder;
    int32_t fPages;
    bool fDifferent;
};

void BenchPageBoxesWrite(int32_t pages, bool different, const std::string& report) {
    GrRDBHolder holder;
    GADoc document;
    document.Open();
    {
        BenchPageBoxesGenerator generator(&holder, document, pages, different);
        generator.Run();
    }
    document.Save(GADocSaveParams(0, BenchPageBoxesPath(report), 0, 0));
    document.Close();
}

void BM_PageBoxesChapter(benchmark::State& state) {
    const int32_t pages = static_cast<int32_t>(state.range(0));
    const bool different = state.range(1) != 0;
    ovbench::ScratchFolder scratch("ovbench-pageboxes");
    if (scratch.Path().empty()) {
        state.SkipWithError("no scratch folder");
        return;
    }
    const std::string report = scratch.Path() + "/report.pdf";
    {
        BenchPageBoxesLayers layers;
        if (!layers.Started()) {
            state.SkipWithError("the report layer did not start");
            return;
        }
        for (auto _ : state) BenchPageBoxesWrite(pages, different, report);
        const long peakKb = ovbench::PeakKbOfChild([&] { BenchPageBoxesWrite(pages, different, report); });
        state.counters["peak_mb"] = static_cast<double>(peakKb) / 1024.0;
    }
    state.counters["s_per_page"] = benchmark::Counter(
        static_cast<double>(pages), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_PageBoxesChapter)
    ->ArgNames({"pages", "different"})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// A document of one page painted with `paths` small squares.
GODocument* BenchLocatorDocument(int32_t paths) {
    GODocument* document = new GODocument(true);
    document->InsertNewPage(0, GRectBase<double>(0, 0, 1000, 1000));
    std::string content;
    content.reserve(static_cast<size_t>(paths) * 20);
    for (int32_t i = 0; i < paths; ++i)
        content += std::to_string(i % 997) + " " + std::to_string(i / 997) + " 1 1 re f\n";
    const GADoc doc = document->GetGADoc();
    document->GetPage(0)->GetDict().Put(
        GName("Contents"), GAStream(doc, GADict(doc, kGADirect), GBuffer(content.data(), static_cast<int32_t>(content.size())),
                                    GTable<GAFilter>(), kGAIndirect));
    return document;
}

// The finding of `located` objects of the page, logged as a check logs them
// and read back after the commit as the report reads it.
std::unique_ptr<GrReportItem> BenchLocatorItem(GrReportDatabase& database, GODocument& document, int32_t located) {
    GrRecordConfiguration* configuration = database.GetConfigurationStore().CreateConfiguration(2, true);
    configuration->GetContext()->SetStringID(7001);
    GOPage& page = *document.GetPage(0);
    GrRecord* record =
        database.FindOrCreateDocSlice(document.GetGADoc())->GetOrCreatePageSlice(page)->AddRecord(configuration);
    GOContent* content = page.GetContent();
    const int32_t count = content->GetCount();
    const int32_t step = located > 0 && located < count ? count / located : 1;
    for (int32_t i = 0, logged = 0; i < count && logged < located; i += step, ++logged)
        record->AddValue(GName("Instances"), GAutoPtr<GrValue>(new GrValueNumber(i)),
                         GAutoPtr<GrObjectID>(new GrContentObjectID(content->GetAt(i))));
    database.Commit();
    std::unique_ptr<GrReportItem> item;
    GrRDBIterator iterator(&database);
    while (iterator.Next()) {
        if (iterator.GetConfiguration()->GetContext()->GetStringID() != 7001) continue;
        if (!item) item.reset(new GrReportItem(*iterator.GetConfiguration(), GRectBase<double>()));
        GTable<GrRecordObject*> objects;
        iterator.GetObjects(objects);
        for (int32_t i = 0; i < objects.Count(); ++i) item->AddEntry(*objects[i], iterator.GetPageIndex());
    }
    return item;
}

void BM_LocateItemOnPage(benchmark::State& state) {
    const int32_t paths = static_cast<int32_t>(state.range(0));
    const int32_t located = static_cast<int32_t>(state.range(1));
    BenchPageBoxesLayers layers;
    if (!layers.Started()) {
        state.SkipWithError("the report layer did not start");
        return;
    }
    {
        std::unique_ptr<GODocument> document(BenchLocatorDocument(paths));
        GrReportDatabase database;
        GrReportDatabaseScope current(&database);
        std::unique_ptr<GrReportItem> item = BenchLocatorItem(database, *document, located);
        if (!item) {
            state.SkipWithError("no item");
            return;
        }
        GTable<GOVQuad> quads;
        const auto locate = [&] {
            ReportItemLocator locator(*document, &database, 0);
            locator.LocateItem(*item, quads);
        };
        for (auto _ : state) locate();
        if (quads.Count() != located) state.SkipWithError("not every object was located");
        const long peakKb = ovbench::PeakKbOfChild(locate);
        state.counters["peak_mb"] = static_cast<double>(peakKb) / 1024.0;
    }
    state.counters["s_per_object"] = benchmark::Counter(
        static_cast<double>(located), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_LocateItemOnPage)
    ->ArgNames({"paths", "located"})
    ->Args({100000, 1})
    ->Args({100000, 100000})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

#endif
