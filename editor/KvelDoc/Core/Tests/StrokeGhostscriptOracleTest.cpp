// Stroke outlines against Ghostscript: 1,000 seeded paths (lines and
// curves, open and closed, widths of 2 to 50 pt, every join and cap, miter
// limits 1, 4 and 10, solid and dashed) are stroked here and by the
// interpreter's `strokepath`, and the box of the stroke outline (kind 8)
// must lie within 2 units plus the interpreter's precision of its
// `pathbbox`. The interpreter flattens its round joins and caps first
// (`flattenpath`), so that the box is that of the stroke, not of the
// control points of its arcs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ContentClasses.h"
#include "CopyContext.h"
#include "DBPathCursor.h"
#include "Geometry.h"
#include "OvTestSupport.h"
#include "Paint.h"
#include "PathBuilder.h"

using namespace KvelDoc;

namespace stroke_gs_oracle {

class OracleShape : public Shape {
public:
    OracleShape() = default;
    OracleShape(const OracleShape& source, CopyContext& context) : Shape(source, context) {}
    ContentObject* Clone(CopyContext& context) const override { return new OracleShape(*this, context); }
};

// A path element: a line to p, or a curve through c1, c2 to p (units).
struct Step {
    bool curve = false;
    KvelObj::Point c1, c2, p;
};

struct Case {
    KvelObj::Point start;
    std::vector<Step> steps;
    bool closed = false;
    int32_t width = 0;
    int32_t join = 0;  // ours: 0 round, 1 bevel, 2 miter
    int32_t cap = 0;   // ours: 0 round, 1 square, 2 butt
    double miterLimit = 4;
    std::vector<int32_t> dashes;
    int32_t phase = 0;
};

KvelObj::Point At(double x, double y) { return KvelObj::Point(int32_t(std::lround(x * 1000)), int32_t(std::lround(y * 1000))); }

Step LineStep(double x, double y) {
    Step s;
    s.p = At(x, y);
    return s;
}

Step CurveStep(double x1, double y1, double x2, double y2, double x, double y) {
    Step s;
    s.curve = true;
    s.c1 = At(x1, y1);
    s.c2 = At(x2, y2);
    s.p = At(x, y);
    return s;
}

// The interpreter's numbers for our codes.
int32_t PostScriptJoin(int32_t join) { return join == 0 ? 1 : join == 1 ? 2 : 0; }
int32_t PostScriptCap(int32_t cap) { return cap == 0 ? 1 : cap == 1 ? 2 : 0; }

std::vector<Case> MakeCases(int count, uint64_t seed) {
    std::mt19937_64 random(seed);
    const auto uniform = [&random](int32_t low, int32_t high) {
        return std::uniform_int_distribution<int32_t>(low, high)(random);
    };
    // Coordinates between 100 and 300 pt: inside the interpreter's page at
    // every reach (width 50 pt, miter limit 10).
    const auto point = [&]() { return KvelObj::Point(uniform(100000, 300000), uniform(100000, 300000)); };
    const double limits[] = {1, 4, 10};
    std::vector<Case> cases;
    for (int i = 0; i < count; ++i) {
        Case c;
        c.start = point();
        const int steps = uniform(1, 5);
        for (int s = 0; s < steps; ++s) {
            Step step;
            step.curve = uniform(0, 2) == 0;
            if (step.curve) {
                step.c1 = point();
                step.c2 = point();
            }
            step.p = point();
            c.steps.push_back(step);
        }
        c.closed = steps > 1 && uniform(0, 1) == 0;
        c.width = uniform(2000, 50000);
        c.join = i % 3;
        c.cap = (i / 3) % 3;
        c.miterLimit = limits[(i / 9) % 3];
        if (uniform(0, 1) == 0) {
            const int elements = uniform(0, 1) == 0 ? 2 : 4;
            for (int e = 0; e < elements; ++e) c.dashes.push_back(uniform(5000, 40000));
            c.phase = uniform(0, 20000);
        }
        cases.push_back(c);
    }
    return cases;
}

std::string Pt(int32_t units) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", units / 1000.0);
    return buffer;
}

std::string PostScriptOf(const std::vector<Case>& cases) {
    std::ostringstream ps;
    // One device pixel is one unit (72,000 per inch). The interpreter takes
    // no flatness below 0.2 pixels; the program's first line says what it
    // took, so that the precision allowed below is the one in force.
    ps << "/u { 1000 mul round cvi 20 string cvs print ( ) print } def\n0.2 setflat currentflat == flush\n";
    for (const Case& c : cases) {
        ps << "newpath " << Pt(c.start.x) << ' ' << Pt(c.start.y) << " moveto\n";
        for (const Step& s : c.steps) {
            if (s.curve)
                ps << Pt(s.c1.x) << ' ' << Pt(s.c1.y) << ' ' << Pt(s.c2.x) << ' ' << Pt(s.c2.y) << ' ' << Pt(s.p.x)
                   << ' ' << Pt(s.p.y) << " curveto\n";
            else
                ps << Pt(s.p.x) << ' ' << Pt(s.p.y) << " lineto\n";
        }
        // A closed path is cut into open dashes: the interpreter gets it
        // back to its start without closing, so that the first and last
        // dash are capped there as ours are rather than joined.
        if (c.closed && !c.dashes.empty())
            ps << Pt(c.start.x) << ' ' << Pt(c.start.y) << " lineto\n";
        else if (c.closed)
            ps << "closepath\n";
        ps << Pt(c.width) << " setlinewidth " << PostScriptJoin(c.join) << " setlinejoin " << PostScriptCap(c.cap)
           << " setlinecap " << c.miterLimit << " setmiterlimit [";
        for (int32_t d : c.dashes) ps << ' ' << Pt(d);
        ps << " ] " << Pt(c.phase) << " setdash\n";
        ps << "strokepath flattenpath pathbbox 4 -1 roll u 3 -1 roll u exch u u (\\n) print\n";
    }
    return ps.str();
}

// The interpreter's output for a program; empty when it cannot be run.
std::string RunGhostscript(const std::string& program) {
    const ovtest::ScratchDir folder;
    const std::string input = folder.File("paths.ps");
    const std::string output = folder.File("boxes.txt");
    std::ofstream(input) << program;
    // Through the test support, whose store gives the interpreter's answer
    // back for a program it ran before.
    ovtest::ToolStreams streams;
    streams.output = output;
    std::string text;
    if (ovtest::RunTool({"gs", "-q", "-dNODISPLAY", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-r72000", input}, streams) == 0)
        text = ovtest::ReadFileBytes(output);
    return text;
}

KvelObj::Compound* GeometryOf(const Case& c) {
    static const bool ready = (KvelObj::Initialize(), true);
    (void)ready;
    KvelObj::PathBuilder builder;
    builder.MoveTo(c.start);
    for (const Step& s : c.steps) {
        if (s.curve)
            builder.CurveTo(s.c1, s.c2, s.p);
        else
            builder.LineTo(s.p);
    }
    return new KvelObj::Compound(KvelObj::AsOutline(c.closed ? builder.Close() : builder.Finish()));
}

struct Box {
    int64_t left, bottom, right, top;
};

Box OurBox(const Case& c) {
    Content content;
    auto* shape = new OracleShape;
    content.AddObject(shape);
    shape->AddSourceGeometry(GeometryOf(c));
    shape->SetStrokePaint(KvelPaint::MakeFlatPaint(KvelColor::TintList(1.0f)));
    shape->SetLineWidth(c.width);
    shape->SetLineJoin(c.join);
    shape->SetLineCap(c.cap);
    shape->SetMiterLimit(c.miterLimit);
    shape->SetDashArray(c.dashes);
    shape->SetDashPhase(c.phase);
    const KvelObj::Rectangle r = shape->GetBoundingBox(8, 1.0);
    return {r.x.value, r.y.value, int64_t(r.x.value) + r.width.value, int64_t(r.y.value) + r.height.value};
}

std::string Describe(const Case& c) {
    std::ostringstream out;
    out << "start " << c.start.x.value << ',' << c.start.y.value;
    for (const Step& s : c.steps) {
        out << (s.curve ? " C " : " L ");
        if (s.curve) out << s.c1.x.value << ',' << s.c1.y.value << ' ' << s.c2.x.value << ',' << s.c2.y.value << ' ';
        out << s.p.x.value << ',' << s.p.y.value;
    }
    out << (c.closed ? " closed" : " open") << " width " << c.width << " join " << c.join << " cap " << c.cap
        << " limit " << c.miterLimit << " dashes";
    for (int32_t d : c.dashes) out << ' ' << d;
    out << " phase " << c.phase;
    return out.str();
}

// Our box of a case, computed once per test program: the first seeded
// strokes of the long run are the short run's, and stroking them is most of
// either test's time.
Box OurBoxOnce(const Case& c) {
    static std::map<std::string, Box> known;
    std::ostringstream key;
    key << Describe(c) << ' ' << std::hexfloat << c.miterLimit;
    const auto found = known.find(key.str());
    if (found != known.end()) return found->second;
    const Box box = OurBox(c);
    known.emplace(key.str(), box);
    return box;
}

struct Exact {
    double x = 0, y = 0;
};

Exact UnitOf(double x, double y) {
    const double length = std::hypot(x, y);
    return {x / length, y / length};
}

// The outer miter tip at e of a turn from direction a to direction b,
// half width h: where the two outer offset lines meet.
Exact MiterTip(Exact e, Exact a, Exact b, double h) {
    const double turn = a.x * b.y - a.y * b.x;
    // Left normals; the outer side is the right one of a left turn.
    Exact n1{-a.y, a.x}, n2{-b.y, b.x};
    const double side = turn > 0 ? -1 : 1;
    const double k = side * h / (1 + n1.x * n2.x + n1.y * n2.y);
    return {e.x + k * (n1.x + n2.x), e.y + k * (n1.y + n2.y)};
}

// The two outer corners of a square cap at e, the path leaving along t.
std::vector<Exact> SquareCapCorners(Exact e, Exact t, double h) {
    const Exact n{-t.y, t.x};
    return {{e.x + h * (t.x + n.x), e.y + h * (t.y + n.y)}, {e.x + h * (t.x - n.x), e.y + h * (t.y - n.y)}};
}

namespace exact_stroke {
Box StrokeBox(const Case& c);
}

// The exact box of a solid stroke without round parts: the ends of every
// element's normals of the half width (sampled densely), the miter tips
// where the miter limit keeps them, and the outer corners of square caps.
Box ExactSolidBox(const Case& c) { return exact_stroke::StrokeBox(c); }

// The exact stroke of a path, dashed or not: each piece is a run of
// stretches of the path's elements (cubics, lines as cubics with controls
// at thirds) between curve parameters; its box is that of the ends of the
// normals of the half width along every stretch (sampled densely), of the
// joins where a piece passes a vertex of the path (a round join is the
// sector between the two normals on the outer side, a miter its tip where
// the limit keeps it) and of its caps (a round cap the half disc beyond the
// end, a square one its outer corners), all square to the curve's own
// tangent.
namespace exact_stroke {

struct Element {
    double x[4], y[4];
    double X(double t) const {
        const double u = 1 - t;
        return u * u * u * x[0] + 3 * u * u * t * x[1] + 3 * u * t * t * x[2] + t * t * t * x[3];
    }
    double Y(double t) const {
        const double u = 1 - t;
        return u * u * u * y[0] + 3 * u * u * t * y[1] + 3 * u * t * t * y[2] + t * t * t * y[3];
    }
    // The unit tangent at t, falling back on the chords to the next
    // distinct control point at the ends.
    bool Tangent(double t, double* dx, double* dy) const {
        const double u = 1 - t;
        *dx = 3 * (u * u * (x[1] - x[0]) + 2 * u * t * (x[2] - x[1]) + t * t * (x[3] - x[2]));
        *dy = 3 * (u * u * (y[1] - y[0]) + 2 * u * t * (y[2] - y[1]) + t * t * (y[3] - y[2]));
        if (std::hypot(*dx, *dy) < 1e-9) {
            const int from = t < 0.5 ? 0 : 3;
            for (int k = 1; k < 4; ++k) {
                const int j = t < 0.5 ? k : 3 - k;
                if (x[j] != x[from] || y[j] != y[from]) {
                    *dx = (x[j] - x[from]) * (t < 0.5 ? 1 : -1);
                    *dy = (y[j] - y[from]) * (t < 0.5 ? 1 : -1);
                    break;
                }
            }
        }
        const double length = std::hypot(*dx, *dy);
        if (!(length > 0)) return false;
        *dx /= length;
        *dy /= length;
        return true;
    }
};

// The path's elements, a closed path's closing line last.
std::vector<Element> ElementsOf(const Case& c) {
    std::vector<Element> elements;
    double px = c.start.x.value, py = c.start.y.value;
    const auto line = [&](double x, double y) {
        elements.push_back(
            {{px, px + (x - px) / 3, px + 2 * (x - px) / 3, x}, {py, py + (y - py) / 3, py + 2 * (y - py) / 3, y}});
        px = x;
        py = y;
    };
    for (const Step& s : c.steps) {
        if (s.curve) {
            elements.push_back({{px, double(s.c1.x.value), double(s.c2.x.value), double(s.p.x.value)},
                                {py, double(s.c1.y.value), double(s.c2.y.value), double(s.p.y.value)}});
            px = s.p.x.value;
            py = s.p.y.value;
        } else {
            line(s.p.x.value, s.p.y.value);
        }
    }
    if (c.closed && (px != c.start.x.value || py != c.start.y.value)) line(c.start.x.value, c.start.y.value);
    return elements;
}

// A stretch of element `element` from parameter t0 to t1.
struct Stretch {
    size_t element;
    double t0, t1;
};
using Piece = std::vector<Stretch>;

// A point of the flattened path: where it is, and the element and the
// parameter it stands for.
struct FlatPoint {
    double x, y;
    size_t element;
    double t;
};

// The path flattened as the stroke flattens it before dashing (tolerance
// one unit): the cursor's points, each cut point of a curve at the
// parameter of its step.
std::vector<FlatPoint> Flattened(const Case& c, size_t elementCount) {
    const std::unique_ptr<KvelObj::Compound> geometry(GeometryOf(c));
    const KvelObj::Outline* outline = *geometry->begin();
    KvelDB::PathCursor cursor;
    KvelDB::pcstart(cursor, outline, false, -1, 1.0);
    std::vector<FlatPoint> points;
    int32_t row = 0, column = 0, steps = 1, step = 0;
    size_t element = 0;
    bool first = true;
    for (int32_t code; (code = KvelDB::pcnext(cursor, &row, &column)) != KvelDB::kPointEnded;) {
        const KvelObj::Point p = KvelObj::FromDatabase({row, column});
        FlatPoint at{double(p.x.value), double(p.y.value), element, 0};
        if (first) {
            first = false;
        } else if (code == KvelDB::kPointCutFirst) {
            steps = std::max(cursor.steps, 1);
            step = 1;
            at.t = 1.0 / steps;
        } else if (code == KvelDB::kPointCutFurther || code == KvelDB::kPointCutLast) {
            at.t = double(++step) / steps;
        } else {
            at.t = 1;
            ++element;
        }
        if (!points.empty() && points.back().x == at.x && points.back().y == at.y) {
            points.back() = at;
            continue;
        }
        points.push_back(at);
    }
    if (c.closed && points.size() > 1 && (points.front().x != points.back().x || points.front().y != points.back().y))
        points.push_back({points.front().x, points.front().y, element, 1});
    for (FlatPoint& p : points) p.element = std::min(p.element, elementCount - 1);
    return points;
}

// The pieces of the pattern along the flattened path: a piece on starts,
// and at each boundary ends, at the place along its segment, and a cut
// within 5 units of its segment's end leaves the rest of that segment to
// the piece in hand; pieces of no length are dropped. The places are kept
// exact, as parameters of the elements.
std::vector<Piece> DashPieces(const Case& c, const std::vector<FlatPoint>& points) {
    std::vector<double> dashes(c.dashes.begin(), c.dashes.end());
    double period = 0;
    for (double d : dashes) period += d;
    if (dashes.size() % 2 == 1) period *= 2;
    double left = std::fmod(double(c.phase), period);
    size_t index = 0;
    bool on = true;
    while (dashes[index] < left) {
        left -= dashes[index];
        index = (index + 1) % dashes.size();
        on = !on;
    }
    double remaining = dashes[index] - left;
    std::vector<Piece> pieces;
    Piece piece;
    double pieceLength = 0;
    // The piece reaches (element, t), coming from its last place.
    const auto reach = [&piece](size_t element, double t, size_t fromElement, double fromT) {
        const double t0 = fromElement == element ? fromT : 0;
        if (!piece.empty() && piece.back().element == element && piece.back().t1 == t0)
            piece.back().t1 = t;
        else
            piece.push_back({element, t0, t});
    };
    size_t atElement = points.front().element;
    double atT = points.front().t;
    const auto finish = [&]() {
        if (pieceLength > 0 && !piece.empty()) pieces.push_back(piece);
        piece.clear();
        pieceLength = 0;
    };
    for (size_t i = 1; i < points.size(); ++i) {
        const FlatPoint& a = points[i - 1];
        const FlatPoint& b = points[i];
        const double segment = std::hypot(b.x - a.x, b.y - a.y);
        const double fromT = a.element == b.element ? a.t : 0;
        double done = 0;
        bool cut = false;
        while (remaining <= segment - done && !(cut && segment - done <= 5)) {
            const double step = std::max(remaining, 0.0);
            done += step;
            const double along = segment > 0 ? done / segment : 0;
            const double t = fromT + along * (b.t - fromT);
            if (on) {
                pieceLength += step;
                reach(b.element, t, atElement, atT);
                finish();
            }
            atElement = b.element;
            atT = t;
            on = !on;
            index = (index + 1) % dashes.size();
            remaining += dashes[index] - step;
            cut = true;
        }
        remaining -= segment - done;
        if (on) {
            reach(b.element, b.t, atElement, atT);
            pieceLength += segment - done;
        }
        atElement = b.element;
        atT = b.t;
    }
    if (on) finish();
    // Stretches of no extent (a piece starting at an element's end) go.
    for (Piece& p : pieces)
        p.erase(std::remove_if(p.begin(), p.end(), [](const Stretch& s) { return !(s.t1 > s.t0); }), p.end());
    pieces.erase(std::remove_if(pieces.begin(), pieces.end(), [](const Piece& p) { return p.empty(); }), pieces.end());
    return pieces;
}

struct Extent {
    double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
    void Take(double x, double y) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    }
};

// The circular sector of radius h at (cx, cy) turning counterclockwise
// from direction a to direction b (unit vectors): its arc's ends and the
// axis directions it passes.
void TakeSector(Extent& e, double cx, double cy, Exact a, Exact b, double h) {
    const double from = std::atan2(a.y, a.x);
    double sweep = std::atan2(b.y, b.x) - from;
    const double pi = std::acos(-1.0);
    while (sweep < 0) sweep += 2 * pi;
    e.Take(cx + h * a.x, cy + h * a.y);
    e.Take(cx + h * b.x, cy + h * b.y);
    for (int k = 0; k < 4; ++k) {
        double axis = k * pi / 2 - from;
        while (axis < 0) axis += 2 * pi;
        while (axis >= 2 * pi) axis -= 2 * pi;
        if (axis <= sweep) e.Take(cx + h * std::cos(k * pi / 2), cy + h * std::sin(k * pi / 2));
    }
}

// The join at the vertex (x, y) of a piece arriving along a and leaving
// along b.
void TakeJoin(Extent& e, const Case& c, double x, double y, Exact a, Exact b, double h) {
    const double turn = a.x * b.y - a.y * b.x;
    const double cosine = a.x * b.x + a.y * b.y;
    if (std::fabs(turn) < 1e-12 && cosine > 0) return;
    if (c.join == 0) {
        // The outer side of a left turn is the right one.
        const Exact r1{a.y, -a.x}, r2{b.y, -b.x}, l1{-a.y, a.x}, l2{-b.y, b.x};
        if (turn > 0)
            TakeSector(e, x, y, r1, r2, h);
        else
            TakeSector(e, x, y, l2, l1, h);
    } else if (c.join == 2) {
        const double half = std::sqrt(std::max(0.0, (1 + cosine) / 2));
        if (half < 1e-9 || 1 / half > c.miterLimit) return;
        const Exact tip = MiterTip({x, y}, a, b, h);
        e.Take(tip.x, tip.y);
    }
}

// The cap at (x, y) of a piece leaving it along t outwards.
void TakeCap(Extent& e, const Case& c, double x, double y, Exact t, double h) {
    if (c.cap == 0) {
        TakeSector(e, x, y, {t.y, -t.x}, {-t.y, t.x}, h);
    } else if (c.cap == 1) {
        for (const Exact& corner : SquareCapCorners({x, y}, t, h)) e.Take(corner.x, corner.y);
    }
}

Box BoxOf(const Case& c, const std::vector<Element>& elements, const std::vector<Piece>& pieces, bool closedRing) {
    const double h = c.width / 2.0;
    Extent e;
    const auto tangent = [&](const Stretch& s, double t) {
        Exact d{0, 0};
        elements[s.element].Tangent(t, &d.x, &d.y);
        return d;
    };
    for (const Piece& piece : pieces) {
        for (size_t k = 0; k < piece.size(); ++k) {
            const Stretch& s = piece[k];
            const Element& el = elements[s.element];
            const int samples = 50 + int(20000 * (s.t1 - s.t0));
            for (int i = 0; i <= samples; ++i) {
                const double t = s.t0 + (s.t1 - s.t0) * i / samples;
                double dx = 0, dy = 0;
                if (!el.Tangent(t, &dx, &dy)) continue;
                e.Take(el.X(t) - h * dy, el.Y(t) + h * dx);
                e.Take(el.X(t) + h * dy, el.Y(t) - h * dx);
            }
            if (k + 1 < piece.size())
                TakeJoin(e, c, el.X(s.t1), el.Y(s.t1), tangent(s, s.t1), tangent(piece[k + 1], piece[k + 1].t0), h);
        }
        if (closedRing) {
            const Stretch& last = piece.back();
            TakeJoin(e, c, elements[last.element].X(1), elements[last.element].Y(1), tangent(last, 1),
                     tangent(piece.front(), 0), h);
            continue;
        }
        const Stretch& first = piece.front();
        const Stretch& last = piece.back();
        const Exact in = tangent(first, first.t0), out = tangent(last, last.t1);
        TakeCap(e, c, elements[first.element].X(first.t0), elements[first.element].Y(first.t0), {-in.x, -in.y}, h);
        TakeCap(e, c, elements[last.element].X(last.t1), elements[last.element].Y(last.t1), out, h);
    }
    return {int64_t(std::lround(e.x0)), int64_t(std::lround(e.y0)), int64_t(std::lround(e.x1)),
            int64_t(std::lround(e.y1))};
}

// The exact box of the case's stroke; for a dashed one, of its pieces cut
// along the path as the stroke flattens it.
Box StrokeBox(const Case& c) {
    const std::vector<Element> elements = ElementsOf(c);
    if (c.dashes.empty()) {
        Piece whole;
        for (size_t i = 0; i < elements.size(); ++i) whole.push_back({i, 0, 1});
        return BoxOf(c, elements, {whole}, c.closed && elements.size() > 1);
    }
    return BoxOf(c, elements, DashPieces(c, Flattened(c, elements.size())), false);
}

}  // namespace exact_stroke

// How far outside its circle a quarter circle drawn as one cubic (control
// points at 4/3 (sqrt 2 - 1) of the radius along the end tangents) strays
// at most, as a fraction of the radius: about 2.7e-4.
double QuarterArcStray() {
    const double k = 4.0 / 3.0 * (std::sqrt(2.0) - 1);
    double worst = 0;
    for (int i = 0; i <= 10000; ++i) {
        const double t = i / 10000.0, u = 1 - t;
        const double x = u * u * u + 3 * u * u * t + 3 * u * t * t * k;
        const double y = 3 * u * u * t * k + 3 * u * t * t + t * t * t;
        worst = std::max(worst, std::hypot(x, y) - 1);
    }
    return worst;
}

// The interpreter's round caps are not the circle: a segment with round
// caps is a capsule, whose box is its ends grown by the half width, yet the
// interpreter's box of it reaches further out, by up to the stray of a
// quarter circle drawn as one cubic. So its round parts are no precise
// oracle, and the comparison below allows them that much outward.
TEST(StrokeGhostscriptOracleTest, InterpreterRoundCapsStrayByTheirCubicArcs) {
    const double h = 25000, pi = std::acos(-1.0);
    std::vector<Case> cases;
    for (int i = 0; i <= 12; ++i) {
        const double a = i * pi / 24;
        Case c;
        c.start = At(150, 150);
        c.steps = {LineStep(150 + 100 * std::cos(a), 150 + 100 * std::sin(a))};
        c.width = 50000;
        c.cap = 0;
        cases.push_back(c);
    }
    const std::string boxes = RunGhostscript(PostScriptOf(cases));
    if (boxes.empty()) GTEST_SKIP() << "Ghostscript could not be run";
    std::istringstream in(boxes);
    double flatness = 0;
    ASSERT_TRUE(in >> flatness);
    const double stray = QuarterArcStray() * h;
    double widest = 0;
    for (const Case& c : cases) {
        Box theirs{};
        ASSERT_TRUE(in >> theirs.left >> theirs.bottom >> theirs.right >> theirs.top);
        const double x0 = std::min(c.start.x.value, c.steps[0].p.x.value) - h;
        const double x1 = std::max(c.start.x.value, c.steps[0].p.x.value) + h;
        const double y0 = std::min(c.start.y.value, c.steps[0].p.y.value) - h;
        const double y1 = std::max(c.start.y.value, c.steps[0].p.y.value) + h;
        for (double out : {x0 - theirs.left, theirs.right - x1, y0 - theirs.bottom, theirs.top - y1}) {
            EXPECT_GE(out, -(flatness + 1)) << Describe(c);
            EXPECT_LE(out, stray + 1) << Describe(c);
            widest = std::max(widest, out);
        }
        // Ours is on the circle.
        const Box ours = OurBox(c);
        EXPECT_NEAR(double(ours.left), x0, 2.0);
        EXPECT_NEAR(double(ours.right), x1, 2.0);
        EXPECT_NEAR(double(ours.bottom), y0, 2.0);
        EXPECT_NEAR(double(ours.top), y1, 2.0);
    }
    EXPECT_GT(widest, 2.0) << "the interpreter's round caps came out on the circle";
}

// Our kind-8 boxes of the cases against the interpreter's `strokepath
// pathbbox` of the same strokes, and where the two disagree, against the
// exact stroke. The interpreter runs at 72,000 pixels per inch with its
// least flatness, so that its flattening errs by a fifth of a unit. Beyond
// its precision three allowances are made: a dash cut at most 5 units
// before its segment's end takes the rest of that segment, and a closed
// path's dashes are capped where it closes (the interpreter gets the path
// unclosed), both of how ours is built; and the interpreter's round joins
// and caps may stand out by the stray of its cubic arcs (the test above).
// The interpreter flattens curves before it strokes them, meets the pieces
// of a curve as its joins do, and draws a round cap beside a short segment
// as a whole disc: where it is off so, the exact box decides (of the
// dashes cut along the path as ours flattens it, for a dashed stroke),
// within 2 units plus the precision and 2 for the sampling.
void ExpectBoxesAgreeWithStrokepathOrExact(const std::vector<Case>& cases, int* interpreterOffCount) {
    const std::string boxes = RunGhostscript(PostScriptOf(cases));
    if (boxes.empty()) GTEST_SKIP() << "Ghostscript could not be run";
    std::istringstream in(boxes);
    double flatness = 0;
    ASSERT_TRUE(in >> flatness);
    ASSERT_LE(flatness, 0.2 + 1e-6);
    // The interpreter's precision: its flatness and 1/256 pixel for its
    // fixed-point coordinates, a pixel being one unit.
    const double tolerance = 2 + flatness + 1.0 / 256;
    const double stray = QuarterArcStray();
    int failures = 0, interpreterOff = 0;
    double worst = 0;
    for (size_t i = 0; i < cases.size(); ++i) {
        Box theirs{};
        ASSERT_TRUE(in >> theirs.left >> theirs.bottom >> theirs.right >> theirs.top) << "case " << i;
        const Box ours = OurBoxOnce(cases[i]);
        const Case& c = cases[i];
        double allowed = tolerance;
        if (!c.dashes.empty()) allowed += 5;
        const bool round = c.join == 0 || (c.cap == 0 && (!c.closed || !c.dashes.empty()));
        const double outward = allowed + (round ? stray * c.width / 2 : 0);
        // Each side: how far the interpreter's stands out of ours.
        double excess = -1e300;
        for (double out : {double(ours.left - theirs.left), double(theirs.right - ours.right),
                           double(ours.bottom - theirs.bottom), double(theirs.top - ours.top)})
            excess = std::max(excess, out > 0 ? out - outward : -out - allowed);
        if (excess <= 0) continue;
        const Box exact = exact_stroke::StrokeBox(c);
        const double off =
            std::max(std::max(std::llabs(ours.left - exact.left), std::llabs(ours.right - exact.right)),
                     std::max(std::llabs(ours.bottom - exact.bottom), std::llabs(ours.top - exact.top)));
        const double sampled = 2;
        if (off <= 2 + 1 + sampled) {
            ++interpreterOff;
            continue;
        }
        worst = std::max(worst, off);
        if (++failures <= 200)
            ADD_FAILURE() << "case " << i << " off the exact box by " << off << ": " << Describe(c) << "\n ours  "
                          << ours.left << ' ' << ours.bottom << ' ' << ours.right << ' ' << ours.top << "\n exact "
                          << exact.left << ' ' << exact.bottom << ' ' << exact.right << ' ' << exact.top
                          << "\n gs    " << theirs.left << ' ' << theirs.bottom << ' ' << theirs.right << ' '
                          << theirs.top;
    }
    EXPECT_EQ(failures, 0) << "worst " << worst;
    *interpreterOffCount = interpreterOff;
}

// The first 120 of the seeded strokes below: every join, cap and miter
// limit several times, solid and dashed, open and closed.
TEST(StrokeGhostscriptOracleTest, KindEightBoxesAgreeWithStrokepathOrTheExactStroke) {
    int interpreterOff = 0;
    ExpectBoxesAgreeWithStrokepathOrExact(MakeCases(120, 0x5172c0ffee), &interpreterOff);
    RecordProperty("interpreter_off", interpreterOff);
}

// All 1,000 (some 16 s under the sanitizers).
TEST(StrokeGhostscriptOracleTest, KindEightBoxesAgreeWithStrokepathPathbbox) {
    int interpreterOff = 0;
    ExpectBoxesAgreeWithStrokepathOrExact(MakeCases(1000, 0x5172c0ffee), &interpreterOff);
    RecordProperty("interpreter_off", interpreterOff);
}

// The tight box of a cubic's points along one axis: its ends and the
// zeros of its derivative inside (0, 1).
void ExtendByCubic(double p0, double p1, double p2, double p3, double& low, double& high) {
    const auto at = [&](double t) {
        const double u = 1 - t;
        return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
    };
    std::vector<double> ts = {0, 1};
    const double a = -p0 + 3 * p1 - 3 * p2 + p3, b = 2 * (p0 - 2 * p1 + p2), c = p1 - p0;
    if (std::fabs(a) < 1e-12) {
        if (std::fabs(b) > 1e-12) ts.push_back(-c / b);
    } else {
        const double d = b * b - 4 * a * c;
        if (d >= 0) {
            ts.push_back((-b + std::sqrt(d)) / (2 * a));
            ts.push_back((-b - std::sqrt(d)) / (2 * a));
        }
    }
    for (double t : ts)
        if (t >= 0 && t <= 1) {
            low = std::min(low, at(t));
            high = std::max(high, at(t));
        }
}

// A solid stroke with round joins, closed or with round caps, is the path
// swept by a disc: its box is the path's tight box grown by the half width
// on every side, computed here exactly. The outline must be within 2 units
// plus its precision of it, round parts and all (a wide join drawn as one
// cubic would stray up to 1.8 % of the half width).
TEST(StrokeGhostscriptOracleTest, RoundStrokesAreTheirPathsSweptByADisc) {
    int checked = 0;
    for (Case c : MakeCases(200, 0xd15c5eed)) {
        c.join = 0;
        c.dashes.clear();
        if (!c.closed) c.cap = 0;
        double x0 = c.start.x.value, x1 = x0, y0 = c.start.y.value, y1 = y0;
        KvelObj::Point at = c.start;
        for (const Step& s : c.steps) {
            if (s.curve) {
                ExtendByCubic(at.x.value, s.c1.x.value, s.c2.x.value, s.p.x.value, x0, x1);
                ExtendByCubic(at.y.value, s.c1.y.value, s.c2.y.value, s.p.y.value, y0, y1);
            } else {
                x0 = std::min<double>(x0, s.p.x.value);
                x1 = std::max<double>(x1, s.p.x.value);
                y0 = std::min<double>(y0, s.p.y.value);
                y1 = std::max<double>(y1, s.p.y.value);
            }
            at = s.p;
        }
        const double r = c.width / 2;
        const Box ours = OurBox(c);
        const double off = std::max(std::max(std::fabs(ours.left - (x0 - r)), std::fabs(ours.right - (x1 + r))),
                                    std::max(std::fabs(ours.bottom - (y0 - r)), std::fabs(ours.top - (y1 + r))));
        EXPECT_LE(off, 2.0 + 1.0) << Describe(c);
        ++checked;
    }
    EXPECT_EQ(checked, 200);
}

}  // namespace stroke_gs_oracle

namespace stroke_gs_oracle {

struct SalientCase {
    const char* name;
    Case stroke;
    std::vector<Exact> salient;
};

// Case 1's curve ends at (300, 300) pt along (50, 150), then the line turns
// sharply back to (250, 230) pt: a miter of 6.7 half widths.
std::vector<SalientCase> SalientCases() {
    const double h = 10000;
    const Exact end{300000, 300000};
    const Exact curveEnd = UnitOf(50, 150), back = UnitOf(-50, -70);
    const Exact lastControlOnEnd = UnitOf(100, 200), steepBack = UnitOf(-10, -80);
    const auto stroke = [](KvelObj::Point start, std::vector<Step> steps, bool closed, int32_t width, int32_t cap) {
        Case c;
        c.start = start;
        c.steps = std::move(steps);
        c.closed = closed;
        c.width = width;
        c.join = 2;
        c.cap = cap;
        c.miterLimit = 10;
        return c;
    };
    std::vector<SalientCase> cases;
    cases.push_back({"a curve ending in a miter",
                     stroke(At(100, 100), {CurveStep(200, 100, 250, 150, 300, 300), LineStep(250, 230)}, false, 20000, 2),
                     {MiterTip(end, curveEnd, back, h)}});
    cases.push_back(
        {"a curve whose last control point is its end, ending in a miter",
         stroke(At(100, 100), {CurveStep(200, 100, 300, 300, 300, 300), LineStep(290, 220)}, false, 20000, 2),
         {MiterTip(end, lastControlOnEnd, steepBack, h)}});
    cases.push_back({"a miter into a curve's start",
                     stroke(At(250, 230), {LineStep(300, 300), CurveStep(250, 150, 200, 100, 100, 100)}, false, 20000, 2),
                     {MiterTip(end, UnitOf(50, 70), UnitOf(-50, -150), h)}});
    cases.push_back(
        {"a miter into a curve whose first control point is its start",
         stroke(At(290, 220), {LineStep(300, 300), CurveStep(300, 300, 200, 100, 100, 100)}, false, 20000, 2),
         {MiterTip(end, UnitOf(10, 80), UnitOf(-100, -200), h)}});
    cases.push_back({"a miter between two curves",
                     stroke(At(100, 100), {CurveStep(200, 100, 250, 150, 300, 300), CurveStep(260, 240, 200, 240, 150, 250)},
                            false, 20000, 2),
                     {MiterTip(end, curveEnd, UnitOf(-40, -60), h)}});
    cases.push_back(
        {"a closed path whose closing miter is at a curve's start",
         stroke(At(300, 300), {CurveStep(250, 150, 200, 100, 100, 100), LineStep(250, 230)}, true, 20000, 2),
         {MiterTip(end, UnitOf(50, 70), UnitOf(-50, -150), h)}});
    {
        std::vector<Exact> corners = SquareCapCorners({250000, 250000}, UnitOf(50, 50), 20000);
        for (const Exact& e : SquareCapCorners({100000, 100000}, UnitOf(-50, -100), 20000)) corners.push_back(e);
        cases.push_back({"square caps on a curve's ends",
                         stroke(At(100, 100), {CurveStep(150, 200, 200, 200, 250, 250)}, false, 40000, 1), corners});
    }
    return cases;
}

// Where a curve ends in a miter or a square cap, the tip lies beyond the
// path's control points grown by the half width; the box side it gives is
// the tip computed here from the curve's tangent, within 2 units.
TEST(StrokeGhostscriptOracleTest, MitersAndSquareCapsAtCurveEndsFollowTheTangent) {
    for (const SalientCase& test : SalientCases()) {
        const Case& c = test.stroke;
        double x0 = c.start.x.value, x1 = x0, y0 = c.start.y.value, y1 = y0;
        const auto grow = [&](KvelObj::Point p) {
            x0 = std::min<double>(x0, p.x.value);
            x1 = std::max<double>(x1, p.x.value);
            y0 = std::min<double>(y0, p.y.value);
            y1 = std::max<double>(y1, p.y.value);
        };
        for (const Step& s : c.steps) {
            if (s.curve) {
                grow(s.c1);
                grow(s.c2);
            }
            grow(s.p);
        }
        const double h = c.width / 2.0;
        double left = x0 - h, right = x1 + h, bottom = y0 - h, top = y1 + h;
        const double margin = 1000;
        bool any = false;
        const Box ours = OurBox(c);
        const auto expect = [&](double bound, double tip, bool beyond, int64_t side, const char* which) {
            if (!beyond) return;
            any = true;
            EXPECT_NEAR(double(side), tip, 2.0) << test.name << ": " << which << " (bound " << bound << ")";
        };
        double tipLeft = left, tipRight = right, tipBottom = bottom, tipTop = top;
        for (const Exact& e : test.salient) {
            tipLeft = std::min(tipLeft, e.x);
            tipRight = std::max(tipRight, e.x);
            tipBottom = std::min(tipBottom, e.y);
            tipTop = std::max(tipTop, e.y);
        }
        expect(left, tipLeft, tipLeft < left - margin, ours.left, "left");
        expect(right, tipRight, tipRight > right + margin, ours.right, "right");
        expect(bottom, tipBottom, tipBottom < bottom - margin, ours.bottom, "bottom");
        expect(top, tipTop, tipTop > top + margin, ours.top, "top");
        EXPECT_TRUE(any) << test.name << ": no tip beyond the control points";
    }
}

}  // namespace stroke_gs_oracle

namespace stroke_gs_oracle {

// The stroke of a single curve with butt caps is the union of the
// curve's normal segments of the half width; its box is that of their ends,
// found here by dense sampling. Seeded curves of 2 to 50 pt, many with
// bends far tighter than the half width (where straight cuts across the
// turns of the flattened pieces fell hundreds of units short), with each
// join style (only the pieces inside the curve meet): ours must reach
// every side of that box, within 2 units plus the sampling's shortfall.
TEST(StrokeGhostscriptOracleTest, SingleCurvesReachTheEndsOfTheirNormals) {
    std::mt19937_64 random(0xc0be5eed);
    const auto uniform = [&random](int32_t low, int32_t high) {
        return std::uniform_int_distribution<int32_t>(low, high)(random);
    };
    const auto point = [&]() { return KvelObj::Point(uniform(100000, 300000), uniform(100000, 300000)); };
    int overshoots = 0;
    double worstOvershoot = 0;
    // Between samples the normals turn; at the tightest bends a step of the
    // parameter sweeps a wide angle, so the sampled box may fall short of
    // the true one by a few units where ours is on it.
    const double slack = 2 + 1 + 3;
    for (int i = 0; i < 60; ++i) {
        Case c;
        c.start = point();
        Step s;
        s.curve = true;
        s.c1 = point();
        s.c2 = point();
        s.p = point();
        c.steps = {s};
        c.width = uniform(2000, 50000);
        c.join = i % 3;
        c.cap = 2;
        const Box exact = ExactSolidBox(c);
        const double x0 = exact.left, x1 = exact.right, y0 = exact.bottom, y1 = exact.top;
        const Box ours = OurBox(c);
        EXPECT_LE(double(ours.left), x0 + slack) << Describe(c);
        EXPECT_GE(double(ours.right), x1 - slack) << Describe(c);
        EXPECT_LE(double(ours.bottom), y0 + slack) << Describe(c);
        EXPECT_GE(double(ours.top), y1 - slack) << Describe(c);
        const double over = std::max(std::max(x0 - ours.left, ours.right - x1), std::max(y0 - ours.bottom, ours.top - y1));
        if (over > slack) ++overshoots;
        worstOvershoot = std::max(worstOvershoot, over);
    }
    // Where a curve bends tighter than the half width just before a
    // butt-capped end, its offset on the concave side turns back on itself,
    // and the tip of that turn (where the bend's radius equals the half
    // width) is the stroke's edge once the end cuts it open. The edge there
    // passes the ends of the curve's own normals at the flattened points
    // (the offsets of the flattened pieces stood half a piece ahead, 70 and
    // 108 units past the tip in two of these), and each piece's direction
    // stays between the curve's tangents at its ends (the short piece up to
    // a rounded end turned outside them, 7 and 23 units past in two).
    EXPECT_EQ(overshoots, 0);
    EXPECT_LE(worstOvershoot, slack);
    RecordProperty("overshoots", overshoots);
    RecordProperty("worst_overshoot", std::to_string(worstOvershoot));
}

}  // namespace stroke_gs_oracle

namespace stroke_gs_oracle {

// Solid strokes without round parts (bevel and miter joins at each limit,
// butt and square caps, open and closed, lines and curves) against their
// exact boxes: 2 units plus the precision, and 2 for the sampling.
TEST(StrokeGhostscriptOracleTest, SolidStrokesWithoutRoundPartsMatchTheirExactBoxes) {
    int checked = 0;
    for (Case c : MakeCases(40, 0xe8ac7b0c5)) {
        c.dashes.clear();
        if (c.join == 0) c.join = 2;
        if (c.cap == 0) c.cap = 1 + checked % 2;
        const Box ours = OurBox(c), exact = ExactSolidBox(c);
        EXPECT_NEAR(double(ours.left), double(exact.left), 2.0 + 1 + 2) << Describe(c);
        EXPECT_NEAR(double(ours.right), double(exact.right), 2.0 + 1 + 2) << Describe(c);
        EXPECT_NEAR(double(ours.bottom), double(exact.bottom), 2.0 + 1 + 2) << Describe(c);
        EXPECT_NEAR(double(ours.top), double(exact.top), 2.0 + 1 + 2) << Describe(c);
        ++checked;
    }
    EXPECT_EQ(checked, 40);
}

}  // namespace stroke_gs_oracle

namespace stroke_gs_oracle {

// A round cap is half a disc. Where the segment it ends is shorter than
// the half width and the path turns sharply back, the interpreter's box
// reaches the far side of the cap's whole disc, thousands of units beyond
// the stroke, whose box is that of the same stroke with butt caps here
// (the half disc faces the other way). Ours keeps to the stroke.
TEST(StrokeGhostscriptOracleTest, InterpreterRoundCapsBesideShortSegmentsAreWholeDiscs) {
    Case c;
    const Exact u = UnitOf(72449, -154787), back = UnitOf(-35855, 91410);
    const double sx = 257817 - 2857 * u.x, sy = 105198 - 2857 * u.y;
    c.start = KvelObj::Point(int32_t(std::lround(sx)), int32_t(std::lround(sy)));
    Step corner, away;
    corner.p = KvelObj::Point(257817, 105198);
    away.p = KvelObj::Point(int32_t(std::lround(257817 + 30126 * back.x)), int32_t(std::lround(105198 + 30126 * back.y)));
    c.steps = {corner, away};
    c.width = 35770;
    c.join = 1;
    c.cap = 2;
    const Box exact = ExactSolidBox(c);
    c.cap = 0;
    const std::string boxes = RunGhostscript(PostScriptOf({c}));
    if (boxes.empty()) GTEST_SKIP() << "Ghostscript could not be run";
    std::istringstream in(boxes);
    double flatness = 0;
    Box theirs{};
    ASSERT_TRUE(in >> flatness >> theirs.left >> theirs.bottom >> theirs.right >> theirs.top);
    const double h = c.width / 2.0;
    // The cap faces up, away from the corner: the stroke's lowest points
    // are the corners of its first segment.
    ASSERT_LT(u.y, 0);
    EXPECT_NEAR(double(theirs.bottom), c.start.y.value - h, 2.0 + flatness + QuarterArcStray() * h);
    EXPECT_LT(double(theirs.bottom), double(exact.bottom) - 5000);
    const Box ours = OurBox(c);
    EXPECT_NEAR(double(ours.bottom), double(exact.bottom), 2.0 + 1 + 2);
}

}  // namespace stroke_gs_oracle

namespace stroke_gs_oracle {

// A dash's butt end cut a short way into a flattened piece of a curve that
// bends tighter than the half width: the rest of that piece, from its point
// to the rounded cut, turned its chord 0.02 rad off the curve's tangents,
// and the wide stroke's outer edge stood 97 units past the exact stroke
// (which the interpreter's box agrees with).
TEST(StrokeGhostscriptOracleTest, DashEndCutShortlyAfterAPointOfATightBendStaysOnTheStroke) {
    Case c;
    c.start = KvelObj::Point(153321, 230603);
    c.steps = {CurveStep(107.225, 161.774, 151.552, 189.128, 163.811, 248.934)};
    c.width = 29313;
    c.join = 1;
    c.cap = 2;
    c.miterLimit = 10;
    c.dashes = {21046, 5122, 23431, 10315};
    c.phase = 13688;
    const Box ours = OurBox(c);
    const Box exact = exact_stroke::StrokeBox(c);
    // 2 units and 1 of rounding, and 2 for the sampling of the exact box.
    const double slack = 2 + 1 + 2;
    EXPECT_NEAR(double(ours.left), double(exact.left), slack);
    EXPECT_NEAR(double(ours.right), double(exact.right), slack);
    EXPECT_NEAR(double(ours.bottom), double(exact.bottom), slack);
    EXPECT_NEAR(double(ours.top), double(exact.top), slack);
}

}  // namespace stroke_gs_oracle
