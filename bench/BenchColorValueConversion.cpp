// A million single colours converted one by one under colour management,
// RGB to CMYK and CMYK to Lab, as the fixes convert fill colours: every
// conversion asks for its converter and the colour engine answers from the
// transforms it keeps (transforms_built stays at 1). Beside it transicc,
// fed the same values, converts them in one run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "BenchPdfSupport.h"
#include "GAArray.h"
#include "GADict.h"
#include "GAFileLayer.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAObjectLayer.h"
#include "GCColorManipulation.h"
#include "GCConverter.h"
#include "GCSettingsContext.h"
#include "GICCProfileReader.h"
#include "GName.h"
#include "GOColorConversion.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GOInitialize.h"
#include "GOObjectFactory.h"
#include "GPathName.h"
#include "GSharedObject.h"

namespace {

const char kBenchCVRGB[] = "/usr/share/color/icc/sRGB.icc";
const char kBenchCVCMYK[] = "/usr/share/color/icc/ghostscript/default_cmyk.icc";
constexpr int32_t kBenchCVColours = 1000000;

// The values of colour i of n components, 0 to 1.
void BenchCVColour(int32_t i, int32_t n, GTable<double>& out) {
    // The callers reuse one table for all colours, so the values of the previous one have to go
    // first.
    out.RemoveAll();
    // The signed product stays below 10 million for the largest i and c, then the unsigned factor
    // wraps modulo 2^32 and bits 8 to 15 become the value. For i = 1, c = 0 that is 83, giving 83
    // / 255 = 0.3255. Those bits depend only on the low 16 bits of i, so the sequence repeats
    // after 65,536 colours. No state is kept, so the text file and the timed loop get the same
    // colours.
    for (int32_t c = 0; c < n; ++c) out.Append(((i * (c + 7) * 2654435761u) >> 8) % 256 / 255.0);
}

// Runs one direction: CMYK to Lab when toLab is set, otherwise RGB to CMYK. It starts the engine,
// sets the profiles, writes the input for transicc, times both converters in turn and takes
// everything down again.
void BenchCVRun(benchmark::State& state, bool toLab) {
    if (!std::filesystem::exists(kBenchCVRGB) || !std::filesystem::exists(kBenchCVCMYK)) {
        state.SkipWithError("the Debian ICC profiles are not installed");
        return;
    }
    RegisterFileLayer();
    if (!GOInitialize()) {
        state.SkipWithError("the engine does not start");
        return;
    }
    GCColorManagement::Start();
    GCConverterFactory::Install(1);
    {
        // Everything that uses the engine lives in this inner block, so the colour spaces and
        // settings are gone before colour management and the engine stop.
        GCColorManipulation& context = GCColorManipulation::Instance();
        context.ResetLevels();
        context.PushLevel();
        context.SetCMMMode(1, GCColorManipulation::kObjects);
        context.SetProfile(3, 0, new GICCProfileReader(GPathName(kBenchCVRGB)), GCColorManipulation::kObjects);
        context.SetProfileMode(3, 0, 1, GCColorManipulation::kObjects);
        context.SetProfile(4, 0, new GICCProfileReader(GPathName(kBenchCVCMYK)), GCColorManipulation::kObjects);
        context.SetProfileMode(4, 0, 1, GCColorManipulation::kObjects);
        context.SetProfile(4, 1, new GICCProfileReader(GPathName(kBenchCVCMYK)), GCColorManipulation::kObjects);
        context.SetProfileMode(4, 1, 1, GCColorManipulation::kObjects);

        GOObjectFactory* factory = GOObjectFactory::GetInstance();
        const GADoc doc = GADoc::GetScratchDoc();
        // Builds [/Lab << /WhitePoint [0.9642 1.0 0.8249] >>], a Lab space with the D50 white
        // point, from which the factory makes the target.
        GAArray labObject(doc, kGAIndirect);
        labObject.Append(GAName(doc, GBuffer("Lab"), kGADirect));
        GADict labDict(doc, kGADirect);
        GAArray white(doc, kGADirect);
        for (double v : {0.9642, 1.0, 0.8249}) white.Append(GANumber(doc, v, kGADirect));
        labDict.Put(GName("WhitePoint"), white);
        labObject.Append(labDict);
        // This holder must outlive the loop, since target is only a plain pointer taken from it.
        GSharedObject<GOColorSpaceResource> lab(factory->CreateColorSpace(labObject, false));
        GOColorSpaceResource* source = toLab ? factory->GetDeviceCMYKSpace() : factory->GetDeviceRGBSpace();
        GOColorSpaceResource* target = toLab ? lab.Get() : factory->GetDeviceCMYKSpace();
        const int32_t n = toLab ? 4 : 3;

        ovbench::ScratchFolder scratch("colour-values");
        const std::string input = scratch.Path() + "/in.txt";
        {
            // The block closes the stream, so the whole text is on disk before transicc opens it.
            std::ofstream out(input);
            GTable<double> values;
            for (int32_t i = 0; i < kBenchCVColours; ++i) {
                BenchCVColour(i, n, values);
                // transicc expects ink in percent and RGB from 0 to 255, one colour per line. The
                // value 83 / 255 is written as 83 for RGB and as 32.549 for CMYK.
                for (int32_t c = 0; c < n; ++c) out << values[c] * (toLab ? 100 : 255) << (c + 1 < n ? " " : "\n");
            }
        }
        GOConversionSettings settings;
        settings.strict = true;
        settings.renderingIntent = 1;
        double engineSeconds = 0;
        double toolSeconds = 0;
        int64_t builds = 0;
        for (auto _ : state) {
            const int64_t before = GCConverterFactory::GetTransformBuildCount();
            const auto start = std::chrono::steady_clock::now();
            GTable<double> values;
            // Making the values and the colour object is part of the timed work, as is asking for
            // the converter on each call.
            for (int32_t i = 0; i < kBenchCVColours; ++i) {
                BenchCVColour(i, n, values);
                GOConversionResult result = ConvertColor(GOColorSpec(source, new GOColorNValue(values)), target, settings);
                benchmark::DoNotOptimize(result.color);
            }
            engineSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            // Overwritten on each pass, so the counter shows the last one. A second pass would
            // find the transform already kept and report 0, which is one reason to register a
            // single iteration.
            builds = GCConverterFactory::GetTransformBuildCount() - before;
            const auto toolStart = std::chrono::steady_clock::now();
            // The tool's time includes starting the process, reading the text and printing the
            // results, none of which the engine's loop does.
            if (!ovbench::Run({"transicc", "-v0", "-n", "-t0", std::string("-i") + (toLab ? kBenchCVCMYK : kBenchCVRGB),
                               std::string("-o") + (toLab ? "*Lab" : kBenchCVCMYK)},
                              nullptr, input.c_str())) {
                state.SkipWithError("transicc does not run");
                break;
            }
            toolSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - toolStart).count();
        }
        // Avoids a division by zero when no iteration was completed.
        const double runs = static_cast<double>(state.iterations() ? state.iterations() : 1);
        state.counters["engine_s"] = engineSeconds / runs;
        state.counters["transicc_s"] = toolSeconds / runs;
        state.counters["transforms_built"] = static_cast<double>(builds);
        // This rate is worked out from the time of the whole loop, with transicc's run in it. For
        // the engine alone use engine_s.
        state.SetItemsProcessed(state.iterations() * kBenchCVColours);
        context.ResetLevels();
    }
    // Teardown runs in the reverse order of the start.
    GCColorManagement::Stop();
    GOTerminate();
    SetObjectLayerHooks(GAObjectLayerHooks());
}

void BM_ColorValuesRGBToCMYK(benchmark::State& state) { BenchCVRun(state, false); }
void BM_ColorValuesCMYKToLab(benchmark::State& state) { BenchCVRun(state, true); }

}  // namespace

BENCHMARK(BM_ColorValuesRGBToCMYK)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_ColorValuesCMYKToLab)->Iterations(1)->Unit(benchmark::kSecond);
