#pragma once
// Outlines to convert and regions described as text, for the scan
// converter's tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Outline.h"
#include "RessImpl.h"
#include "ScanConverter.h"
#include "ScanParams.h"

namespace ScanTest {

using VOZOrivu::ScanParams;
using VOZOrivu::Private::Outline;
using VOZOrivu::Private::OutlineBuilder;
using VOZOrivu::Private::OutlineElement;
using VOZOrivu::Private::Point2D;
using VOZOrivu::Private::RessHandle;
using VOZOrivu::Private::RessRect;
using VOZOrivu::Private::RessSpan;
using VOZOrivu::Private::ScanConverter;

// Rows with the same runs are joined: "5..7:[10,20)" holds rows 5 to 7;
// an empty region is "".
inline std::string Describe(const RessHandle& region) {
    if (!region) return "";
    std::string text;
    const RessRect& box = region->Box();
    std::vector<RessSpan> previous;
    int32_t first = box.y0;
    const auto close = [&](int32_t last) {
        if (previous.empty()) return;
        if (!text.empty()) text += ' ';
        text += std::to_string(first) + ".." + std::to_string(last) + ":";
        for (const RessSpan& span : previous) text += "[" + std::to_string(span.x0) + "," + std::to_string(span.x1) + ")";
    };
    for (int32_t y = box.y0; y < box.y1; ++y) {
        std::vector<RessSpan> spans;
        region->AppendRowSpans(y, spans);
        if (spans != previous) {
            close(y - 1);
            previous = std::move(spans);
            first = y;
        }
    }
    close(box.y1 - 1);
    return text;
}

// A closed polygon through the points.
inline Outline Polygon(const std::vector<Point2D>& points, bool closed = true) {
    OutlineBuilder builder;
    builder.MoveTo(points.front());
    for (size_t i = 1; i < points.size(); ++i) builder.LineTo(points[i]);
    if (closed) builder.ClosePath();
    return builder.Take();
}

// Several closed polygons in one outline.
inline Outline Polygons(const std::vector<std::vector<Point2D>>& rings) {
    OutlineBuilder builder;
    for (const auto& ring : rings) {
        builder.MoveTo(ring.front());
        for (size_t i = 1; i < ring.size(); ++i) builder.LineTo(ring[i]);
        builder.ClosePath();
    }
    return builder.Take();
}

// An outline of the elements as given, with its box.
inline Outline Raw(std::vector<OutlineElement> elements, double x0, double y0, double x1, double y1) {
    Outline outline;
    outline.elements = std::move(elements);
    outline.x0 = x0;
    outline.y0 = y0;
    outline.x1 = x1;
    outline.y1 = y1;
    return outline;
}

// Clip rows wide enough for every test shape.
constexpr RessRect kAllRows{-1000000, -1000000, 1000000, 1000000};

inline RessHandle Convert(const Outline& outline, int32_t kind, float flatness = 0.2f,
                          const RessRect& bounds = kAllRows) {
    return ScanConverter::Instance().Convert(outline, bounds, ScanParams(kind, flatness));
}

}  // namespace ScanTest
