#pragma once
// Our process plates of a render against Ghostscript's plates of its PDF
// twin, through smooth_plates_compare.py: per ink the share of pixels away
// from outlines within 3/255, the largest difference there and the share of
// pixels kept.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "FrontEnd.h"
#include "OvTestSupport.h"

namespace smoothplates {

struct InkAgreement {
    double share = 0;
    int32_t worst = 0;
    double kept = 0;
};

// Rows of the converter as plates of the four process inks, 255 where
// there is no ink.
inline std::vector<std::vector<uint8_t>> ProcessPlates(KvelSc::ScanConverter& converter, int32_t w, int32_t h) {
    std::vector<std::vector<uint8_t>> plates(4, std::vector<uint8_t>(static_cast<size_t>(w) * h, 255));
    for (int32_t y = 0; y < h; ++y) {
        const float* line = converter.GetLine();
        if (line == nullptr) break;
        for (int32_t x = 0; x < w; ++x)
            for (size_t i = 0; i < 4; ++i) {
                const float v = std::fmax(0.0f, std::fmin(1.0f, line[4 * x + static_cast<int32_t>(i)]));
                plates[i][static_cast<size_t>(y * w + x)] = static_cast<uint8_t>(255.0f - v * 255.0f + 0.5f);
            }
    }
    return plates;
}

// Writes the plates beside `prefix` and compares them with Ghostscript's of
// the PDF at the resolution; an empty map when the script fails.
inline std::map<std::string, InkAgreement> Compare(const std::string& python, const std::string& pdf,
                                                   const std::string& prefix, int32_t dpi,
                                                   const std::vector<std::vector<uint8_t>>& plates, int32_t w,
                                                   int32_t h) {
    static const char* const inks[] = {"Cyan", "Magenta", "Yellow", "Black"};
    std::vector<std::string> args{python, ovtest::SourceFile("editor/KvelSc/Tests/smooth_plates_compare.py"),
                                  std::to_string(dpi), pdf, prefix};
    for (size_t i = 0; i < 4; ++i) {
        std::ofstream out(prefix + "." + inks[i] + ".pgm", std::ios::binary);
        out << "P5\n" << w << " " << h << "\n255\n";
        out.write(reinterpret_cast<const char*>(plates[i].data()), static_cast<std::streamsize>(plates[i].size()));
        args.push_back(inks[i]);
    }
    std::map<std::string, InkAgreement> result;
    std::string output;
    if (ovtest::RunToolCapture(args, output) != 0) return result;
    std::istringstream text(output);
    for (std::string ink; text >> ink;) {
        InkAgreement a;
        if (!(text >> a.share >> a.worst >> a.kept)) break;
        result[ink] = a;
    }
    return result;
}

}  // namespace smoothplates
