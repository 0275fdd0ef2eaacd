#pragma once
// Helpers of the image-file reader tests: reading every line of a source,
// the key an ImageException carries, files written byte for byte, the
// independent tools the readers are compared with, and peak memory.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FilePictureSource.h"
#include "OvTestSupport.h"

namespace imgfiletest {

using Bytes = std::vector<uint8_t>;

// Debian's interpreter, which sees the Debian Python packages.
constexpr const char* kPython = "/usr/bin/python3";
constexpr const char* kGoImages = "/usr/share/go-1.19/src/image/testdata";
constexpr const char* kPngSuite = "/usr/share/go-1.19/src/image/png/testdata/pngsuite";
constexpr const char* kGoTiffs = "/usr/share/gocode/src/golang.org/x/image/testdata";
constexpr const char* kSrgbProfile = "/usr/share/color/icc/sRGB.icc";

inline bool Exists(const std::string& path) { return std::ifstream(path).good(); }

// Every line of a new stream of the source, packed, one after another; the
// number of lines delivered in `lines`.
inline Bytes ReadAllLines(KvelImg::PictureSource& source, int32_t* lines = nullptr) {
    std::shared_ptr<KvelImg::PictureStream> stream = source.CreateStream();
    Bytes out;
    if (lines) *lines = 0;
    if (!stream) return out;
    Bytes line(static_cast<size_t>(stream->GetBytesPerLine()));
    const size_t packed = static_cast<size_t>(
        KvelImg::PackedLineSize(stream->GetBitsPerComponent(), stream->GetChannelCount(), stream->GetWidth()));
    while (stream->ReadLine(line.data(), line.data() + line.size())) {
        out.insert(out.end(), line.begin(), line.begin() + static_cast<std::ptrdiff_t>(packed));
        if (lines) ++*lines;
    }
    return out;
}

// The message of the ImageException that `fn` raises, "(none)" otherwise.
inline KvelImg::uni16string Refusal(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const KvelImg::ImageException& e) {
        return e.GetMessage();
    }
    return u"(none)";
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}
inline void WriteFile(const std::string& path, const Bytes& bytes) {
    WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

// The samples of a binary PNM file (P5 or P6) that a tool wrote.
inline Bytes PnmSamples(const std::string& bytes) {
    size_t at = 0;
    int fields = 0;
    while (fields < 4 && at < bytes.size()) {
        while (at < bytes.size() && isspace(static_cast<unsigned char>(bytes[at]))) ++at;
        if (at < bytes.size() && bytes[at] == '#') {
            while (at < bytes.size() && bytes[at] != '\n') ++at;
            continue;
        }
        while (at < bytes.size() && !isspace(static_cast<unsigned char>(bytes[at]))) ++at;
        ++fields;
    }
    ++at;
    return at <= bytes.size() ? Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.end()) : Bytes();
}

// What the tool writes on its standard output; empty when it fails.
inline std::string ToolOutput(const std::vector<std::string>& args) {
    std::string out;
    return ovtest::RunToolCapture(args, out) == 0 ? out : std::string();
}

// The process's peak resident size (VmHWM) in bytes; -1 when unknown.
inline int64_t PeakResidentBytes() {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word == "VmHWM:") {
            int64_t kib = -1;
            status >> kib;
            return kib < 0 ? -1 : kib * 1024;
        }
    }
    return -1;
}
// Starts the peak over from the present resident size.
inline void ResetPeakResident() { std::ofstream("/proc/self/clear_refs") << "5"; }

// How far the peak resident size rose above the present one while `fn`
// ran; 0 when the figure cannot be read.
inline int64_t PeakRiseOf(const std::function<void()>& fn) {
    ResetPeakResident();
    const int64_t before = PeakResidentBytes();
    fn();
    const int64_t after = PeakResidentBytes();
    return before < 0 || after < 0 ? 0 : after - before;
}

}  // namespace imgfiletest
