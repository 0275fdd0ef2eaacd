// Reading a large text file by lines and by single bytes: the editor's
// buffered file beside a plain descriptor and `wc -l`.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "BenchPdfSupport.h"
#include "FileIO.h"
#include "Uni16Conversions.h"

namespace {

using KvelSys::FileIO;

// A text file of `bytes` bytes in lines of 20 to 120 letters.
bool BenchTextWriteFile(const std::string& path, size_t bytes) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    std::string line;
    // The fixed seed gives the same file in every run, so line counts and times can be compared
    // between runs.
    uint32_t seed = 7;
    // Only whole lines are written, so the file always ends in a newline and may pass the wanted
    // size by up to 119 bytes.
    for (size_t written = 0; written < bytes; written += line.size()) {
        seed = seed * 1103515245u + 12345u;
        // The line length is 20 to 119 letters before the newline, all the same letter. The first
        // step turns seed 7 into 3429651764 (the product wraps at 32 bits), which gives 20 + 32 =
        // 52 letters "f".
        line.assign(20 + (seed >> 16) % 100, static_cast<char>('a' + (seed >> 8) % 26));
        line.push_back('\n');
        std::fwrite(line.data(), 1, line.size(), out);
    }
    // Closing writes out what is still buffered, so a failure here means the file may be
    // incomplete.
    return std::fclose(out) == 0;
}

KvelSys::FileSpec BenchTextSpec(const std::string& path) {
    KvelSys::Core::uni16string text;
    KvelSys::Core::Utf8ToUni16String(path, text);
    return KvelSys::FileSpec(text);
}

template <typename Work>
double BenchTextTime(Work work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Takes a copy because it sorts. An even count gives the upper of the two middle values, and no
// times at all give -1.
double BenchTextMedian(std::vector<double> times) {
    if (times.empty()) return -1;
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

long BenchTextDescriptorLines(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return -1;
    static char buffer[65536];
    long lines = 0;
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
        // Counts newline bytes as wc -l does. After a newline in the last byte, p equals buffer +
        // n, so the next memchr searches zero bytes and ends the loop.
        for (const char* p = buffer; (p = static_cast<const char*>(std::memchr(p, '\n', buffer + n - p))); ++p) ++lines;
    }
    ::close(fd);
    return lines;
}

// Lines need the random-access kind: a line read steps back over the bytes
// it read past the line end.
long BenchTextFileIOLines(const std::string& path, int32_t kind) {
    FileIO file(BenchTextSpec(path));
    if (!file.Open(FileIO::ModeRead, kind, 0, true)) return -1;
    long lines = 0;
    std::string line;
    // This counts lines read, not newlines. The two agree only because BenchTextWriteFile ends the
    // last line with a newline too.
    while (!file.IsAtEnd()) {
        file.ReadLine(line, FileIO::LineEndLF);
        ++lines;
    }
    return lines;
}

long BenchTextFileIOBytes(const std::string& path, int32_t kind) {
    FileIO file(BenchTextSpec(path));
    if (!file.Open(FileIO::ModeRead, kind, 0, true)) return -1;
    long lines = 0;
    // The size is read once up front, so the loop makes exactly one ReadByte call per byte and no
    // end test on the file.
    for (uint64_t size = file.GetSize(), at = 0; at < size; ++at) lines += file.ReadByte() == '\n';
    return lines;
}

// Arg 0: the buffered file by lines and by bytes, the descriptor and wc -l
// over 200 MB. Arg 1: single bytes without a buffer, over 4 MB (each byte a
// system call).
void BM_TextFileReading(benchmark::State& state) {
    // Declared first so that the folder outlasts every reader that uses the path in it.
    ovbench::ScratchFolder scratch("ovbench-text");
    const bool unbuffered = state.range(0) == 1;
    const size_t bytes = unbuffered ? (size_t(4) << 20) : (size_t(200) << 20);
    const std::string path = scratch.Path() + "/text.txt";
    if (scratch.Path().empty() || !BenchTextWriteFile(path, bytes)) {
        state.SkipWithError("could not write the file");
        return;
    }
    if (unbuffered) {
        std::vector<double> times;
        long lines = 0;
        for (auto _ : state) {
            const double ms = BenchTextTime([&] { lines = BenchTextFileIOBytes(path, FileIO::KindUnbuffered); });
            times.push_back(ms);
        }
        const double ms = BenchTextMedian(times);
        state.counters["lines"] = static_cast<double>(lines);
        state.counters["unbuffered_bytes_ms"] = ms;
        // Milliseconds times 1e6 are nanoseconds, so 4194.304 ms over 4,194,304 bytes would be
        // 1000 ns a byte.
        state.counters["unbuffered_ns_per_byte"] = ms * 1e6 / static_cast<double>(bytes);
        std::printf("%zu bytes, %ld lines: unbuffered single bytes %.1f ms (%.0f ns a byte)\n", bytes, lines, ms,
                    ms * 1e6 / static_cast<double>(bytes));
        return;
    }
    long byLines = 0, byBytes = 0, plain = 0;
    std::vector<double> linesMs, bytesMs, plainMs;
    // The three readers take turns on the same file, so the framework's own time is their sum. The
    // separate figures are in the counters set below.
    for (auto _ : state) {
        linesMs.push_back(BenchTextTime([&] { byLines = BenchTextFileIOLines(path, FileIO::KindRandom); }));
        bytesMs.push_back(BenchTextTime([&] { byBytes = BenchTextFileIOBytes(path, FileIO::KindSequential); }));
        plainMs.push_back(BenchTextTime([&] { plain = BenchTextDescriptorLines(path); }));
    }
    const ovbench::ToolMeasure wc = ovbench::MeasureTool({"wc", "-l", path}, 3);
    // The descriptor's count is the reference. A FileIO reader that could not open the file
    // returned -1, which also differs from any real count.
    if (byLines != plain || byBytes != plain) state.SkipWithError("the line counts differ");
    state.counters["lines"] = static_cast<double>(plain);
    state.counters["fileio_lines_ms"] = BenchTextMedian(linesMs);
    state.counters["fileio_bytes_ms"] = BenchTextMedian(bytesMs);
    state.counters["descriptor_ms"] = BenchTextMedian(plainMs);
    state.counters["wc_ms"] = wc.ms;
    std::printf("%zu bytes, %ld lines: FileIO lines %.1f ms, FileIO bytes %.1f ms, descriptor %.1f ms, wc -l %.1f ms\n",
                bytes, plain, BenchTextMedian(linesMs), BenchTextMedian(bytesMs), BenchTextMedian(plainMs), wc.ms);
}
BENCHMARK(BM_TextFileReading)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
