// Type 3 glyph procedures walked for the outlines of what they fill and of
// the image masks they paint.
#include "Type3FontOutlineGetter.h"

#include <algorithm>
#include <cmath>

#include "BitmapVectorizer.h"
#include "Compound.h"
#include "GException.h"
#include "GMatrixBase.h"
#include "GOInlineImage.h"
#include "GOLineState.h"
#include "GOPath.h"
#include "GOPathGeometry.h"
#include "GOSubPath.h"
#include "GOType3FontResource.h"
#include "GOType3GlyphContent.h"
#include "GOTypeSet.h"
#include "GPathBuffer.h"
#include "PathBuilder.h"
#include "Spread.h"

namespace KvelFont {

namespace {

// A length of glyph space in the editor's thousandths, kept inside the
// range the database can hold; what is not a number goes to 0.
int32_t EditorLength(double value) {
    const double scaled = value * 1000.0;
    if (!std::isfinite(scaled)) return 0;
    return static_cast<int32_t>(std::lround(std::max(-1e9, std::min(1e9, scaled))));
}

struct Affine {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    KvelObj::Point Map(double x, double y) const {
        return KvelObj::Point(EditorLength(a * x + c * y + e), EditorLength(b * x + d * y + f));
    }
};

// `first` applied before `second`.
Affine Then(const Affine& first, const Affine& second) {
    Affine m;
    m.a = first.a * second.a + first.b * second.c;
    m.b = first.a * second.b + first.b * second.d;
    m.c = first.c * second.a + first.d * second.c;
    m.d = first.c * second.b + first.d * second.d;
    m.e = first.e * second.a + first.f * second.c + second.e;
    m.f = first.e * second.b + first.f * second.d + second.f;
    return m;
}

Affine Of(const GMatrixBase<double>& m) {
    Affine out;
    out.a = m.a;
    out.b = m.b;
    out.c = m.c;
    out.d = m.d;
    out.e = m.e;
    out.f = m.f;
    return out;
}

void Append(KvelObj::Compound& compound, KvelDB::Path* path) {
    if (!path) return;
    // A path of another maker is merged into a new outline, which frees it.
    compound.Append(KvelObj::AsOutline(path));
}

// The contours of one sub-path mapped by the matrix: one outline per move,
// closed where the sub-path closes it, a rectangle as a closed outline.
void AppendSubPath(KvelObj::Compound& compound, const GOSubPath& subPath, const Affine& m) {
    KvelObj::PathBuilder builder;
    bool started = false;
    GPathBuffer::Iterator it(subPath.GetPathData());
    GPointBase<double> current(0, 0);
    auto finish = [&] {
        if (started) Append(compound, builder.Finish());
        started = false;
    };
    while (it.Next()) {
        switch (it.Kind()) {
            case GPathBuffer::kMoveTo:
                finish();
                current = it.Point(0);
                builder.MoveTo(m.Map(current.x, current.y));
                started = true;
                break;
            case GPathBuffer::kRect: {
                finish();
                const GPointBase<double> p0 = it.RectCorner0(), p1 = it.RectCorner1();
                builder.MoveTo(m.Map(p0.x, p0.y));
                builder.LineTo(m.Map(p1.x, p0.y));
                builder.LineTo(m.Map(p1.x, p1.y));
                builder.LineTo(m.Map(p0.x, p1.y));
                Append(compound, builder.Close());
                current = p0;
                break;
            }
            case GPathBuffer::kLineTo:
                if (!started) break;
                current = it.Point(0);
                builder.LineTo(m.Map(current.x, current.y));
                break;
            case GPathBuffer::kCurveTo:
            case GPathBuffer::kCurveV:
            case GPathBuffer::kCurveY: {
                if (!started) break;
                GPointBase<double> c1, c2, end;
                if (it.Kind() == GPathBuffer::kCurveTo) {
                    c1 = it.Point(0);
                    c2 = it.Point(1);
                    end = it.Point(2);
                } else if (it.Kind() == GPathBuffer::kCurveV) {
                    c1 = current;
                    c2 = it.Point(0);
                    end = it.Point(1);
                } else {
                    c1 = it.Point(0);
                    c2 = it.Point(1);
                    end = c2;
                }
                builder.CurveTo(m.Map(c1.x, c1.y), m.Map(c2.x, c2.y), m.Map(end.x, end.y));
                current = end;
                break;
            }
            case GPathBuffer::kClose:
                if (started) Append(compound, builder.Close());
                started = false;
                break;
            default:
                break;
        }
    }
    finish();
}

// The dashes of the sub-paths under the path's dash pattern, each an open
// contour of lines and curves mapped by the matrix; the engine cuts them
// (a closed sub-path's first and last dash meet where it closes). A pattern
// the engine does not draw leaves the sub-paths whole.
void AppendDashes(KvelObj::Compound& compound, const GOPath& path, const GOLineState& lineState, const Affine& m) {
    GOPathContourSet contours, dashed;
    for (int32_t i = 0; i < path.GetSubPathCount(); ++i) {
        const GOSubPath* subPath = path.GetSubPath(i);
        if (!subPath) continue;
        GOPathContour contour;
        GOPathGeometry::MakeSegments(subPath->GetPathData(), contour);
        if (!contour.IsEmpty()) contours.Append(contour);
    }
    const double far = 1e300;
    GOPathGeometry::Dash(contours, dashed, lineState, GRectBase<double>(-far, -far, far, far));
    for (int32_t k = 0; k < dashed.Count(); ++k) {
        const GOPathContour& dash = dashed[k];
        if (dash.IsEmpty()) continue;
        KvelObj::PathBuilder builder;
        builder.MoveTo(m.Map(dash[0].start.x, dash[0].start.y));
        for (int32_t j = 0; j < dash.Count(); ++j) {
            const GOPathSegment& s = dash[j];
            if (s.kind == GOPathSegment::kCurve)
                builder.CurveTo(m.Map(s.control1.x, s.control1.y), m.Map(s.control2.x, s.control2.y),
                                m.Map(s.end.x, s.end.y));
            else
                builder.LineTo(m.Map(s.end.x, s.end.y));
        }
        Append(compound, dash[0].closed != 0 ? builder.Close() : builder.Finish());
    }
}

// Half a line width as the spread distance, the width kept within the
// span of the editor's working area.
int32_t HalfWidth(double width) {
    const double span = static_cast<double>(KvelObj::PathBuilder::kAreaHigh) - KvelObj::PathBuilder::kAreaLow;
    const double scaled = std::fabs(width) * 1000.0;
    if (!std::isfinite(scaled)) return static_cast<int32_t>(span / 2);
    return static_cast<int32_t>(std::min(scaled, span) / 2);
}

}  // namespace

KvelObj::Compound* SubPathToCompound(const GOSubPath& subPath, const GMatrixBase<double>& matrix) {
    std::unique_ptr<KvelObj::Compound> compound(new KvelObj::Compound());
    AppendSubPath(*compound, subPath, Of(matrix));
    return compound->IsEmpty() ? nullptr : compound.release();
}

KvelObj::Compound* StrokeOutline(KvelObj::Compound& contours, double lineWidth, int32_t lineJoin, int32_t lineCap,
                                 double miterLimit) {
    if (contours.IsEmpty()) return nullptr;
    const int32_t distance = HalfWidth(lineWidth);
    KvelSetop::CSpread spread;
    KvelDB::Object* input = &contours;
    const double scale = 1.0;
    KvelDB::Sequence* result = spread.Spread(input, 0, 0, KvelSetop::kSideBoth, distance, distance,
                                             lineJoin == 0 ? KvelSetop::kJoinMiterBevel : lineJoin, lineCap, miterLimit,
                                             -1, false, false, nullptr, &scale);
    if (!result) return nullptr;
    KvelObj::Compound* outline = result->head ? KvelObj::Compound::FromPaths(result) : nullptr;
    KvelDB::objdel(result);
    return outline;
}

Type3FontOutlineGetter::Type3FontOutlineGetter() {
    fStrategy.AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    fStrategy.AddTypes(GOTypeSet(GOTypeSet::kAnyContentObject));
}

Type3FontOutlineGetter::~Type3FontOutlineGetter() = default;

KvelObj::Compound& Type3FontOutlineGetter::Outline() {
    if (!fOutline) fOutline = new KvelObj::Compound();
    return *fOutline;
}

KvelObj::Compound* Type3FontOutlineGetter::GetOutline() {
    KvelObj::Compound* outline = fOutline;
    fOutline = nullptr;
    return outline;
}

void Type3FontOutlineGetter::VisitInlineImage(GOInlineImage* image) {
    KvelObj::Compound& outline = Outline();
    if (!image || !image->IsImageMask()) return;
    int32_t width = 0, height = 0;
    image->GetSize(width, height);
    if (width <= 0 || height <= 0) return;
    std::unique_ptr<KvelObj::Compound> traced(TraceImageMask(*image));
    if (!traced) return;
    // Traced in thousandths of a pixel, row 0 at the top: into the unit
    // square with row 0 at its top, then by the image's matrix; the
    // product maps editor lengths to glyph units, so its linear part is
    // scaled back to editor lengths.
    GMatrixBase<double> ctm;
    image->GetMatrix(ctm);
    Affine unit;
    unit.a = 1.0 / (1000.0 * width);
    unit.d = -1.0 / (1000.0 * height);
    unit.f = 1;
    const Affine m = Then(unit, Of(ctm));
    for (KvelObj::Compound::iterator at = traced->begin(); at != traced->end();) {
        KvelObj::Outline* source = *at;
        at = traced->Erase(at);
        KvelObj::Outline* mapped =
            KvelObj::TransformOutline(KvelObj::Transformation(m.a * 1000.0, m.b * 1000.0, m.c * 1000.0, m.d * 1000.0,
                                                              m.e * 1000.0, m.f * 1000.0),
                                      source);
        KvelDB::objdel(source);
        if (mapped) outline.Append(mapped);
    }
}

void Type3FontOutlineGetter::VisitPath(GOPath* path) {
    KvelObj::Compound& outline = Outline();
    if (!path) return;
    GMatrixBase<double> matrix;
    path->GetMatrix(matrix);
    const Affine m = Of(matrix);
    // The stroke first, then the fill.
    if (path->IsStroked()) {
        KvelObj::Compound contours;
        const GOLineState* lineState = path->GetLineState();
        if (lineState != nullptr && !lineState->GetDashArray().IsEmpty())
            AppendDashes(contours, *path, *lineState, m);
        else
            for (int32_t i = 0; i < path->GetSubPathCount(); ++i)
                if (const GOSubPath* subPath = path->GetSubPath(i)) AppendSubPath(contours, *subPath, m);
        std::unique_ptr<KvelObj::Compound> stroke(
            StrokeOutline(contours, path->GetLineWidth(), path->GetLineJoin(), path->GetLineCap(), path->GetMiterLimit()));
        if (stroke)
            for (KvelObj::Compound::iterator at = stroke->begin(); at != stroke->end();) {
                KvelObj::Outline* piece = *at;
                at = stroke->Erase(at);
                outline.Append(piece);
            }
    }
    if (path->IsFilled())
        for (int32_t i = 0; i < path->GetSubPathCount(); ++i)
            if (const GOSubPath* subPath = path->GetSubPath(i)) AppendSubPath(outline, *subPath, m);
}

KvelObj::Compound* Type3FontOutlineGetter::OutlineOfCode(GOType3FontResource& font, int32_t code) {
    std::unique_ptr<GOType3GlyphProcedure> procedure;
    try {
        procedure.reset(new GOType3GlyphProcedure(font.ParseGlyphProcedure(code)));
    } catch (const GException&) {
        return nullptr;
    }
    if (!procedure->content) return nullptr;
    Type3FontOutlineGetter getter;
    try {
        procedure->content->Accept(getter);
    } catch (const GException&) {
    }
    return getter.GetOutline();
}

}  // namespace KvelFont
