// Streaming every image XObject of the corpus through the embedded picture
// source (decoding, Decode ranges, palettes, soft masks), per megapixel,
// beside pdfimages writing the images of the same files.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "BenchPdfSupport.h"
#include "EmbeddedPictureSource.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAFileLayer.h"
#include "GAName.h"
#include "GAObjectLayer.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GException.h"
#include "GName.h"
#include "GOImage.h"
#include "GOImageResource.h"
#include "GOInitialize.h"
#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "OvTestSupport.h"

namespace {

// Reads each image of the corpus line by line, counts the pixels delivered and sets the time
// against that of pdfimages. The layers are started on the first call only, file layer before
// object layer before object model, and the remembered answer decides whether the benchmark runs.
// A file is walked by object number, with its image streams picked out by their dictionary. The
// pixel total then becomes the divisor for both tools' time per megapixel.
bool BenchEmbeddedStarted() {
    static const bool started = [] {
        RegisterFileLayer();
        return InitializeObjectLayer() && GOInitialize();
    }();
    return started;
}

// The pixels of every image stream of the file read through the source.
int64_t StreamImagesOf(const std::string& path) {
    int64_t pixels = 0;
    GADoc doc(GPathName(GString(path.c_str(), GUTF8Encoding::Instance())), GBuffer(), 0);
    const int32_t last = ovbench::ObjectNumbers(path);
    // Object numbers run from 1 up to and including the last; in a PDF, number 0 heads the list of
    // free entries and is never an object.
    for (int32_t number = 1; number <= last; ++number) {
        // The try block sits inside the loop so that an object that can't be read or decoded is
        // passed over and the walk goes on. Lines read before the failure stay in the count.
        try {
            GAObject object;
            doc.GetObject(object, number);
            if (object.GetType() != kGAStream)
                continue;
            GADict dict;
            GAStream(object).GetDict(dict);
            GAObject subtype;
            dict.Get(subtype, GName("Subtype"));
            // The type is tested first, so the conversion to a name is made only for a value that
            // is one. A stream without a Subtype name is skipped.
            if (subtype.GetType() != kGAName || !GAName(subtype).Equals("Image"))
                continue;
            GOImage image(new GOImageResource(object));
            auto source = std::make_shared<KvelImg::EmbeddedPictureSource>(image, true);
            auto stream = source->CreateStream();
            // The buffer holds exactly one line as the stream measures it, and is overwritten by
            // each read. Every line delivered adds the width, so a 640 by 480 image read to its
            // end adds 307,200.
            std::vector<uint8_t> line(static_cast<size_t>(stream->GetBytesPerLine()));
            while (stream->ReadLine(line.data(), line.data() + line.size()))
                pixels += stream->GetWidth();
        } catch (const GException&) {
        } catch (const std::exception&) {
        }
    }
    doc.Close();
    return pixels;
}

void BM_EmbeddedPictureCorpus(benchmark::State& state) {
    if (!BenchEmbeddedStarted()) {
        state.SkipWithError("the document model did not start");
        return;
    }
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    if (files.empty()) {
        state.SkipWithError("corpus not present");
        return;
    }
    int64_t pixels = 0;
    double oursMs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // Reset for each pass, so that the pixels and the time both belong to the last pass.
        pixels = 0;
        for (const std::string& file : files)
            pixels += StreamImagesOf(file);
        oursMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    double peerMs = 0;
    bool peerRan = ovtest::HaveTool("pdfimages");
    ovtest::ScratchDir scratch;
    for (size_t i = 0; peerRan && i < files.size(); ++i) {
        // Every file is extracted under the same name prefix in the scratch folder. A run that
        // fails adds no time, and the remaining files are still tried.
        const ovbench::ToolMeasure peer = ovbench::MeasureTool({"pdfimages", files[i], scratch.File("i")}, 1);
        if (peer.Ok())
            peerMs += peer.ms;
    }
    const double megapixels = static_cast<double>(pixels) / 1e6;
    state.counters["megapixels"] = megapixels;
    state.counters["ours_ms"] = oursMs;
    // Without any pixels the rate is reported as 0 instead of dividing by zero. Otherwise 250 ms
    // over 50 megapixels gives 5.
    state.counters["ours_ms_per_megapixel"] = megapixels > 0 ? oursMs / megapixels : 0;
    if (peerRan) {
        state.counters["pdfimages_ms"] = peerMs;
        state.counters["pdfimages_ms_per_megapixel"] = megapixels > 0 ? peerMs / megapixels : 0;
    }
}
BENCHMARK(BM_EmbeddedPictureCorpus)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
