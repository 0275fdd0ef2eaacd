#pragma once
// Pages with registration marks for the tests of their recognition: crosses
// of a horizontal and a vertical bar around the trim box (100, 100, 500, 700)
// of a 600 by 800 page, in the separation "All" (/CS0) or CMYK.
#include <cstdio>
#include <string>

namespace govregmarks {

// The resources of the pages: /CS0 the separation "All".
inline std::string Resources() {
    return "/ColorSpace << /CS0 [/Separation /All /DeviceCMYK << /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] "
           "/C1 [1 1 1 1] /N 1 >>] >>";
}

// A stroked cross of two bars `length` long centred on (x, y), one path.
inline std::string StrokedCross(double x, double y, double length) {
    char text[200];
    const double h = length / 2;
    std::snprintf(text, sizeof text, "%.4f %.4f m %.4f %.4f l %.4f %.4f m %.4f %.4f l S\n", x - h, y, x + h, y, x,
                  y - h, x, y + h);
    return text;
}

// A cross of two thin filled rectangles, 0.5 wide.
inline std::string FilledCross(double x, double y, double length) {
    char text[200];
    const double h = length / 2;
    std::snprintf(text, sizeof text, "%.4f %.4f %.4f 0.5 re f %.4f %.4f 0.5 %.4f re f\n", x - h, y - 0.25, length,
                  x - 0.25, y - h, length);
    return text;
}

// The centre marks: crosses 20 long above, below, left and right of the
// middle of the trim box's sides; `count` of them (in that order).
inline std::string CenterMarks(int count = 4, double width = 0.25) {
    const double centres[4][2] = {{300, 730}, {300, 70}, {70, 400}, {530, 400}};
    char head[80];
    std::snprintf(head, sizeof head, "q /CS0 CS 1 SCN %.3f w\n", width);
    std::string out = head;
    for (int i = 0; i < count; ++i) out += StrokedCross(centres[i][0], centres[i][1], 20);
    return out + "Q\n";
}

// The corner marks: eight crosses 18 long, two beside each trim corner.
inline std::string CornerMarks() {
    const double centres[8][2] = {{115, 730}, {485, 730}, {70, 685}, {70, 115},
                                  {115, 70},  {485, 70},  {530, 685}, {530, 115}};
    std::string out = "q /CS0 CS 1 SCN 0.3 w\n";
    for (const auto& c : centres) out += StrokedCross(c[0], c[1], 18);
    return out + "Q\n";
}

// Tombo marks: the four side crosses, 40 long, filled or stroked.
inline std::string TomboMarks(bool filled) {
    const double centres[4][2] = {{300, 740}, {300, 60}, {60, 400}, {540, 400}};
    std::string out = filled ? "q /CS0 cs 1 scn\n" : "q /CS0 CS 1 SCN 0.5 w\n";
    for (const auto& c : centres) out += filled ? FilledCross(c[0], c[1], 40) : StrokedCross(c[0], c[1], 40);
    return out + "Q\n";
}

}  // namespace govregmarks
