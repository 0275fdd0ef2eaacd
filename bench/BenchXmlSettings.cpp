// Reading and writing a large settings-like XML file (groups of keyed
// settings with a DTD), beside xmllint --noout on the same file.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "BenchPdfSupport.h"
#include "FileSpec.h"
#include "XmlReaders.h"
#include "XmlStreams.h"

namespace {

// A settings file of about `bytes` bytes.
bool BenchXmlWriteSettings(const std::string& path, size_t bytes) {
    // Binary mode keeps line ends as written, so the count of bytes below matches the file.
    std::ofstream out(path, std::ios::binary);
    out << "<?xml version=\"1.0\"?>\n<!DOCTYPE settings [\n<!ELEMENT settings (group*)>\n"
           "<!ELEMENT group (setting*)>\n<!ATTLIST group name CDATA #REQUIRED>\n"
           "<!ELEMENT setting (#PCDATA)>\n<!ATTLIST setting key CDATA #REQUIRED type CDATA 'string'>\n]>\n"
           "<settings>\n";
    size_t written = 0;
    // The size is tested between groups, so the last group is written whole and the file ends
    // slightly above the target. The prolog and the closing tag are not counted.
    for (long group = 0; written < bytes; ++group) {
        std::string text = "\t<group name=\"Group " + std::to_string(group) + "\">\n";
        // Values run on from group to group: group 3, key 4 holds 64. The entity in each setting
        // gives the reader a reference to resolve.
        for (int key = 0; key < 20; ++key)
            text += "\t\t<setting key=\"Key" + std::to_string(key) + "\" type=\"long\">" +
                    std::to_string(group * 20 + key) + " &amp; more</setting>\n";
        text += "\t</group>\n";
        out << text;
        written += text.size();
    }
    out << "</settings>\n";
    return static_cast<bool>(out);
}

void BM_XmlSettingsReadWrite(benchmark::State& state) {
    const size_t bytes = static_cast<size_t>(state.range(0)) << 20;
    ovbench::ScratchFolder scratch("ovbench-xml");
    const std::string file = scratch.Path() + "/settings.xml";
    const std::string copy = scratch.Path() + "/copy.xml";
    // The path is tested first, so that nothing is written at the root when there is no scratch
    // folder.
    if (scratch.Path().empty() || !BenchXmlWriteSettings(file, bytes)) {
        state.SkipWithError("could not write the file");
        return;
    }
    double readMs = 0, writeMs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // The extra parentheses keep this from being read as the declaration of a function.
        Xml::ZRNFileSpecInStream in((KvelSys::FileSpec(file)));
        Xml::DocumentReader reader;
        if (!reader.parse(in)) {
            state.SkipWithError(reader.errorText().c_str());
            return;
        }
        const auto read = std::chrono::steady_clock::now();
        {
            // The inner scope destroys the output stream before the clock is read, so the work of
            // closing it counts as writing.
            Xml::ZRNFileSpecOutStream out((KvelSys::FileSpec(copy)));
            reader.document()->write(out);
        }
        const auto end = std::chrono::steady_clock::now();
        // Each pass overwrites the times, so the last one is reported; the benchmark is registered
        // with a single pass.
        readMs = std::chrono::duration<double, std::milli>(read - start).count();
        writeMs = std::chrono::duration<double, std::milli>(end - read).count();
    }
    const ovbench::ToolMeasure lint = ovbench::MeasureTool({"xmllint", "--noout", file}, 3);
    state.counters["mb"] = static_cast<double>(bytes >> 20);
    state.counters["read_ms"] = readMs;
    state.counters["write_ms"] = writeMs;
    state.counters["xmllint_ms"] = lint.ms;
    // A read of 30 ms against 20 ms gives 1.5, so above 1 means slower than xmllint; -1 marks a
    // failed xmllint run.
    state.counters["ratio"] = lint.Ok() ? readMs / lint.ms : -1;
    std::printf("%zu MB settings file: read %.1f ms, written %.1f ms; xmllint --noout %.1f ms, ratio %.2f\n",
                bytes >> 20, readMs, writeMs, lint.ms, lint.Ok() ? readMs / lint.ms : -1.0);
}
BENCHMARK(BM_XmlSettingsReadWrite)->Arg(1)->Arg(20)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
