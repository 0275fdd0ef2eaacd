#pragma once
// Pages with printers' crop marks for the tests of their recognition: the
// marks of a box drawn as eight stroked hairlines in the separation "All".
#include <cstdio>
#include <string>

#include "GRectBase.h"

namespace govcropmarks {

// The trim and bleed rectangles of the pages of these tests.
const GRectBase<double> kTrim(100, 100, 500, 700);
const GRectBase<double> kBleed(91, 91, 509, 709);

// The resources every page of these tests has: /CS0 the separation "All",
// /CS1 the separation "Black".
inline std::string Resources() {
    return "/ColorSpace << /CS0 [/Separation /All /DeviceCMYK << /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] "
           "/C1 [1 1 1 1] /N 1 >>] /CS1 [/Separation /Black /DeviceCMYK << /FunctionType 2 /Domain [0 1] "
           "/C0 [0 0 0 0] /C1 [0 0 0 1] /N 1 >>] >>";
}

// Corner marks of `box`, `offset` away from its corners and `length` long,
// each line a path of its own, painted in `space` at tint 1; `offsetY`
// differs from `offset` when the vertical lines stand further off.
inline std::string Marks(const GRectBase<double>& box, double offset, double length, const char* space = "/CS0",
                         double offsetY = -1) {
    if (offsetY < 0) offsetY = offset;
    const double l = box.left, b = box.bottom, r = box.right, t = box.top;
    const double lines[8][4] = {
        {l - offset - length, b, l - offset, b}, {l, b - offsetY - length, l, b - offsetY},
        {r + offset, b, r + offset + length, b}, {r, b - offsetY - length, r, b - offsetY},
        {l - offset - length, t, l - offset, t}, {l, t + offsetY, l, t + offsetY + length},
        {r + offset, t, r + offset + length, t}, {r, t + offsetY, r, t + offsetY + length}};
    std::string out = std::string("q ") + space + " CS 1 SCN 0.25 w\n";
    char text[160];
    for (const auto& line : lines) {
        std::snprintf(text, sizeof text, "%.4f %.4f m %.4f %.4f l S\n", line[0], line[1], line[2], line[3]);
        out += text;
    }
    return out + "Q\n";
}

}  // namespace govcropmarks
