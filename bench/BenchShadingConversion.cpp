// A free-form triangle mesh in DeviceRGB (a strip of triangles, 8-bit
// colours) converted to DeviceCMYK vertex by vertex and saved, beside
// `gs -sDEVICE=pdfwrite -sColorConversionStrategy=CMYK` on the same file.
// Three sizes: 10^4, 10^5 and 10^6 triangles. Ours runs with colour
// management off (the device formulas); the counters give both times, the
// ratio and the vertices written.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "BenchPdfSupport.h"
#include "GADict.h"
#include "GADoc.h"
#include "GADocSaveParams.h"
#include "GAFileLayer.h"
#include "GAObject.h"
#include "GBuffer.h"
#include "GCColorManipulation.h"
#include "GCConverter.h"
#include "GCSettingsContext.h"
#include "GException.h"
#include "GName.h"
#include "GOColorConvertorFunction.h"
#include "GOInitialize.h"
#include "GOObjectFactory.h"
#include "GOShadingConversion.h"
#include "GOShadingResource.h"
#include "GPathName.h"

namespace {

// One page painting the mesh (object 4): the strip's first triangle takes
// three vertices, every further one a vertex of flag 1 or 2.
bool BenchShConvWrite(const std::string& path, int64_t triangles) {
    // Each vertex takes 8 bytes: one flag, two bytes each for x and y, and three colour bytes.
    // This layout has to agree with the BitsPer entries of object 4.
    std::string data;
    // In a strip the first triangle needs three vertices and each further one adds a single
    // vertex, so 10,000 triangles take 10,002.
    const int64_t vertices = triangles + 2;
    data.reserve(static_cast<size_t>(vertices) * 8);
    for (int64_t i = 0; i < vertices; ++i) {
        // The flag names the edge of the previous triangle that the new vertex joins. Vertex 3
        // gets 2 and vertex 4 gets 1, and this alternation makes the strip run on along its newest
        // edge.
        const uint8_t flag = i < 3 ? 0 : static_cast<uint8_t>(1 + i % 2);
        // x moves one step for every two vertices and wraps after 131,072 of them. The largest
        // mesh therefore crosses the page several times and paints over itself.
        const uint16_t x = static_cast<uint16_t>((i / 2) % 65536);
        // y alternates between 0 and 65535, which Decode maps to 0 and 600, so the triangles are
        // thin and as tall as the page.
        const uint16_t y = static_cast<uint16_t>((i % 2) * 65535);
        // The casts keep the low byte, so neighbouring vertices differ in colour: vertex 40 gets
        // 24, 8 and 136.
        const uint8_t rgb[3] = {static_cast<uint8_t>(i * 7), static_cast<uint8_t>(i * 13), static_cast<uint8_t>(i * 29)};
        data.push_back(static_cast<char>(flag));
        // Coordinates go out high byte first, the bit order PDF streams use.
        data.push_back(static_cast<char>(x >> 8));
        data.push_back(static_cast<char>(x & 0xff));
        data.push_back(static_cast<char>(y >> 8));
        data.push_back(static_cast<char>(y & 0xff));
        for (uint8_t c : rgb) data.push_back(static_cast<char>(c));
    }
    ovbench::PdfText pdf;
    pdf.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 600] /Resources << /Shading << /Sh0 4 0 R >> >> "
                  "/Contents 5 0 R >>");
    // The stream is spelled out here because its dictionary has to carry the shading entries.
    // Length comes from the packed data, so it follows the triangle count.
    pdf.Object(4, "<< /ShadingType 4 /ColorSpace /DeviceRGB /BitsPerCoordinate 16 /BitsPerComponent 8 "
                  "/BitsPerFlag 8 /Decode [0 600 0 600 0 1 0 1 0 1] /Length " +
                      std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream");
    pdf.Stream(5, "/Sh0 sh");
    return pdf.Save(path);
}

// Does the start-up once for all three sizes and remembers the outcome. A failed start is not
// tried again; later calls return the stored false.
bool BenchShConvStart() {
    static bool started = false;
    static bool ok = false;
    if (started) return ok;
    started = true;
    RegisterFileLayer();
    // The colour management set-up below runs only when this succeeds.
    ok = GOInitialize();
    if (!ok) return false;
    GCColorManagement::Start();
    GCConverterFactory::Install(1);
    GCColorManipulation::Instance().ResetLevels();
    GCColorManipulation::Instance().PushLevel();
    return true;
}

// Opens the file, converts the mesh and saves the document with it.
bool BenchShConvOurs(const std::string& path, const std::string& target) {
    GADoc doc(GPathName(path.c_str()));
    GAObject shadingObject;
    // 4 is the number BenchShConvWrite gives the shading; the page below is number 3. Both must
    // change together with that writer.
    doc.GetObject(shadingObject, 4);
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    GOShadingResource* shading = static_cast<GOShadingResource*>(factory->CreateShadingResource(shadingObject));
    GOColorConvertorFunction::Arguments a;
    a.source = shading->GetColorSpace();
    // The shading's own space is the source, so only the target is fixed here.
    a.target = factory->GetDeviceCMYKSpace();
    a.sourceFlag = true;
    a.category = 6;
    GAObject converted;
    ConvertShading(converted, *shading, a.target, true, new GOColorConvertorFunction(a));
    // Getting the same object back means nothing was converted, which the caller reports as a
    // failure.
    if (converted.IsSameObject(shadingObject)) return false;
    GAObject page;
    doc.GetObject(page, 3);
    GADict resources, shadings;
    GADict(page).GetDict(resources, GName("Resources"));
    resources.GetDict(shadings, GName("Shading"));
    // The converted mesh takes over the name Sh0, so the page's content "/Sh0 sh" paints it
    // without being changed.
    shadings.Put(GName("Sh0"), converted);
    // The save comes while the document is still open; after it the factory is told to forget the
    // document, and only then is it closed.
    doc.Save(GADocSaveParams(0, GPathName(target.c_str()), 0, 0));
    factory->ForgetDocument(doc);
    doc.Close();
    return true;
}

// The time for our side covers opening the file, converting the mesh and saving the result.
// Writing the input mesh stays outside it.
void BM_ShadingMeshRGBToCMYK(benchmark::State& state) {
    const int64_t triangles = state.range(0);
    if (!BenchShConvStart()) {
        state.SkipWithError("the engine does not start");
        return;
    }
    ovbench::ScratchFolder scratch("shading-conversion");
    const std::string path = scratch.Path() + "/mesh.pdf";
    // The empty path is tested first, so nothing is written when there is no scratch folder.
    if (scratch.Path().empty() || !BenchShConvWrite(path, triangles)) {
        state.SkipWithError("the mesh file could not be written");
        return;
    }
    const std::string ours = scratch.Path() + "/ours.pdf";
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        bool done = false;
        // An engine exception ends the benchmark with its number in the message, instead of
        // leaving the loop uncaught.
        try {
            done = BenchShConvOurs(path, ours);
        } catch (const GException& e) {
            state.SkipWithError(("the conversion failed: " + std::to_string(e.GetID())).c_str());
            return;
        }
        if (!done) {
            state.SkipWithError("the conversion failed");
            return;
        }
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    // With the single iteration registered below this is times[0]; -1 stands for no measurement.
    const double ms = times.empty() ? -1 : times[times.size() / 2];
    const ovbench::ToolMeasure gs = ovbench::MeasureTool(
        {"gs", "-q", "-dNOPAUSE", "-dBATCH", "-sDEVICE=pdfwrite", "-sColorConversionStrategy=CMYK",
         "-sOutputFile=" + scratch.Path() + "/gs.pdf", path},
        1);
    state.counters["triangles"] = static_cast<double>(triangles);
    state.counters["ours_ms"] = ms;
    // -1 marks a Ghostscript run that failed, and the ratio is then left out. A ratio below 1
    // means our conversion took less time.
    state.counters["gs_ms"] = gs.Ok() ? gs.ms : -1;
    if (gs.Ok() && ms > 0) state.counters["ratio"] = ms / gs.ms;
    std::printf("mesh of %lld triangles, RGB to CMYK: ours %.1f ms, gs pdfwrite %.1f ms\n",
                static_cast<long long>(triangles), ms, gs.Ok() ? gs.ms : -1.0);
}

}  // namespace

// The argument is the triangle count.
BENCHMARK(BM_ShadingMeshRGBToCMYK)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
