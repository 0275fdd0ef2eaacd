/*
 * Steps through an outline's elements and reports them as segments to a table of callbacks, with
 * one algorithm for both coordinate types. FixedPoints and DoublePoints supply the types and the
 * conversion; the walk keeps the current point, the subpath's start and whether a subpath is open.
 * A subpath begins with its first drawn segment, not with the move before it. Segments reported
 * before a failure have already reached the sink, so a caller must discard what it collected when
 * the walk returns false.
 */
#include "OutlineWalk.h"

#include "Outline.h"

namespace VOZOrivu {
namespace Private {

namespace {

struct FixedPoints {
    using Segment = FixedSegment;
    struct Point {
        int32_t x = 0;
        int32_t y = 0;
    };
    static bool Convert(const OutlineElement& element, Point& point) {
        return ToFixedChecked(element.x, point.x) && ToFixedChecked(element.y, point.y);
    }
};

struct DoublePoints {
    using Segment = DoubleSegment;
    struct Point {
        double x = 0;
        double y = 0;
    };
    // Cannot fail, so a NaN or an infinity travels on to the callbacks of the double walk.
    static bool Convert(const OutlineElement& element, Point& point) {
        point = {element.x, element.y};
        return true;
    }
};

template <class Points>
bool Walk(const Outline& outline, bool closeOpen, double flatness, const OutlineCallbacksOf<typename Points::Segment>& callbacks,
          void* sink) {
    using Point = typename Points::Point;
    using Segment = typename Points::Segment;
    const auto segment = [](const Point& a, const Point& b) { return Segment{a.x, a.y, b.x, b.y}; };
    // Both walks hand the flatness on in fixed units: 1.0 becomes 4096 even when the coordinates
    // are doubles.
    const int32_t flatnessUnits = ToFixed(flatness);
    const std::vector<OutlineElement>& elements = outline.elements;
    const size_t count = elements.size();
    // Zero by default, so an outline that starts with a line and no move is drawn from the origin.
    Point current;
    Point start;
    bool open = false;
    for (size_t i = 0; i < count; ++i) {
        const OutlineElement& element = elements[i];
        Point point;
        if (!Points::Convert(element, point)) return false;
        switch (element.kind) {
        case OutlineElement::kMove:
            if (open && closeOpen && !callbacks.close(sink, segment(current, start))) return false;
            current = point;
            open = false;
            break;
        case OutlineElement::kLine:
            if (!open) {
                start = current;
                if (!callbacks.beginSubpath(sink)) return false;
            }
            if (!callbacks.line(sink, segment(current, point))) return false;
            current = point;
            open = true;
            break;
        case OutlineElement::kCurve: {
            // A curve is three elements in a row of the same kind: two control points and the end
            // point. The index moves past the last two below, and the loop steps over the first.
            if (i + 2 >= count || elements[i + 1].kind != OutlineElement::kCurve ||
                elements[i + 2].kind != OutlineElement::kCurve) {
                return false;
            }
            Point second;
            Point end;
            if (!Points::Convert(elements[i + 1], second) || !Points::Convert(elements[i + 2], end)) return false;
            if (!open) {
                start = current;
                if (!callbacks.beginSubpath(sink)) return false;
            }
            if (!callbacks.curve(sink, segment(current, point), segment(second, end), callbacks.curveLine,
                                 flatnessUnits)) {
                return false;
            }
            current = end;
            open = true;
            i += 2;
            break;
        }
        case OutlineElement::kClose:
            // A close straight after a move still forms a subpath, so its beginning is reported
            // before the closing segment.
            if (!open && !callbacks.beginSubpath(sink)) return false;
            if (!callbacks.close(sink, segment(current, point))) return false;
            // The close element carries its own point, and a line that follows starts a new
            // subpath from there; start serves only the implicit closing of open subpaths.
            current = point;
            open = false;
            break;
        default:
            return false;
        }
    }
    if (open && closeOpen) callbacks.close(sink, segment(current, start));
    return true;
}

}  // namespace

bool WalkOutlineFixed(const Outline& outline, bool closeOpen, double flatness, const OutlineCallbacks& callbacks,
                      void* sink) {
    return Walk<FixedPoints>(outline, closeOpen, flatness, callbacks, sink);
}

bool WalkOutline(const Outline& outline, bool closeOpen, double flatness, const OutlineCallbacksDouble& callbacks,
                 void* sink) {
    return Walk<DoublePoints>(outline, closeOpen, flatness, callbacks, sink);
}

}  // namespace Private
}  // namespace VOZOrivu
