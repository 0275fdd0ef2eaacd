#pragma once
// Our separation plates against Ghostscript's separation plates of a PDF
// twin. Flat scenes go through gs_plates_compare.py: per ink the largest
// difference away from outlines, the share of all pixels within 2/255 and
// the share of pixels away from outlines. Shadings and pictures go through
// smooth_plates_compare.py: per ink the largest difference away from steep
// changes, the share of those pixels within 3/255 and their share of the
// page.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "OvTestSupport.h"

namespace scplates {

struct InkAgreement {
    std::string ink;
    int32_t interior = -1;
    double share = 0, covered = 0;
    // False when the script's line for the ink did not parse (it is kept).
    bool parsed = false;
    std::string line;
};

// The converter's next h lines of w pixels as plates of the first inks
// values of each pixel (stride values a pixel), 255 where there is no ink.
template <class Converter>
std::vector<std::vector<uint8_t>> ReadPlates(Converter& converter, int32_t w, int32_t h, int32_t inks, int32_t stride) {
    std::vector<std::vector<uint8_t>> plates(static_cast<size_t>(inks), std::vector<uint8_t>(static_cast<size_t>(w * h), 255));
    for (int32_t y = 0; y < h; ++y) {
        const float* line = converter.GetLine();
        if (line == nullptr) break;
        for (int32_t x = 0; x < w; ++x)
            for (int32_t i = 0; i < inks; ++i) {
                const float v = std::max(0.0f, std::min(1.0f, line[stride * x + i]));
                plates[static_cast<size_t>(i)][static_cast<size_t>(y * w + x)] =
                    static_cast<uint8_t>(255.0f - v * 255.0f + 0.5f);
            }
    }
    return plates;
}

inline void WritePlate(const std::string& path, int32_t w, int32_t h, const std::vector<uint8_t>& plate) {
    std::ofstream out(path, std::ios::binary);
    out << "P5\n" << w << " " << h << "\n255\n";
    out.write(reinterpret_cast<const char*>(plate.data()), static_cast<std::streamsize>(plate.size()));
}

// The process inks' plate names.
inline const std::vector<std::string>& ProcessInks() {
    static const std::vector<std::string> inks{"Cyan", "Magenta", "Yellow", "Black"};
    return inks;
}

// The comparison scripts.
constexpr const char* kFlatScript = "editor/KvelSc/Tests/gs_plates_compare.py";
constexpr const char* kSmoothScript = "editor/KvelSc/Tests/smooth_plates_compare.py";

// Writes plates[i] as PREFIX.inks[i].pgm and compares them through the
// script; the status is the script's exit status.
inline std::vector<InkAgreement> CompareWithGhostscript(const std::string& python, int32_t dpi, const std::string& pdf,
                                                        const std::string& prefix, int32_t w, int32_t h,
                                                        const std::vector<std::vector<uint8_t>>& plates,
                                                        const std::vector<std::string>& inks, int& status,
                                                        std::string& output, const char* script = kFlatScript) {
    std::vector<std::string> args{python, ovtest::SourceFile(script), std::to_string(dpi), pdf, prefix};
    for (size_t i = 0; i < inks.size() && i < plates.size(); ++i) {
        WritePlate(prefix + "." + inks[i] + ".pgm", w, h, plates[i]);
        args.push_back(inks[i]);
    }
    status = ovtest::RunToolCapture(args, output);
    std::vector<InkAgreement> out;
    std::istringstream lines(output);
    std::string ink;
    while (lines >> ink) {
        InkAgreement a;
        a.ink = ink;
        std::getline(lines, a.line);
        std::istringstream fields(a.line);
        a.parsed = static_cast<bool>(fields >> a.interior >> a.share >> a.covered);
        out.push_back(a);
    }
    return out;
}

}  // namespace scplates
