#include "ClipConversion.h"

#include <cmath>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "ChangeReports.h"
#include "Compound.h"
#include "ContentClasses.h"
#include "GOClipPath.h"
#include "GOClipText.h"
#include "GOClippingGroup.h"
#include "GOPathBase.h"
#include "GOSubPath.h"
#include "GOTextClippingGroup.h"
#include "GOTypeSet.h"
#include "GPathBuffer.h"
#include "ObjectTypes.h"
#include "PathBuilder.h"
#include "PdfBindings.h"

namespace KvelDoc {

namespace {

constexpr double kClipUnitsPerPoint = 1000.0;
// Geometry in the frame fits the working area, which is 39,000,000 units
// across: no wider than that, it is never cut by the area's bounds.
constexpr double kMaxFrameSpan =
    static_cast<double>(KvelObj::PathBuilder::kAreaHigh) - static_cast<double>(KvelObj::PathBuilder::kAreaLow);
constexpr int32_t kFrameMagnification = 10;

bool ClipIsOfKind(const GOClippingObject& clip, int32_t kind) { return clip.GetTypeSet().Intersects(GOTypeSet(kind)); }

// The scale factors of a linear map: the length of its first column and the
// determinant over it (1 when the column has no length).
std::pair<double, double> LinearScalesOf(double a, double b, double c, double d) {
    const double sx = std::sqrt(a * a + b * b);
    const double sy = sx != 0 ? (a * d - b * c) / sx : 1.0;
    return {sx, sy};
}

// A point of a contour under the frame's scale and translation.
class ContourMapping {
public:
    explicit ContourMapping(const KvelObj::Transformation& frame)
        : fScales(LinearScalesOf(frame.a, frame.b, frame.c, frame.d)),
          fShiftX(frame.tx / kClipUnitsPerPoint),
          fShiftY(frame.ty / kClipUnitsPerPoint) {}
    KvelObj::Point operator()(const GPointBase<double>& p) const {
        return KvelObj::Point(KvelObj::PointsToCoordinate(fScales.first * p.x + fShiftX),
                              KvelObj::PointsToCoordinate(fScales.second * p.y + fShiftY));
    }
    KvelObj::Point Extent(double width, double height) const {
        return KvelObj::Point(KvelObj::PointsToCoordinate(fScales.first * width),
                              KvelObj::PointsToCoordinate(fScales.second * height));
    }

private:
    std::pair<double, double> fScales;
    double fShiftX;
    double fShiftY;
};

KvelObj::Point ClipPointOffset(const KvelObj::Point& p, int64_t dx, int64_t dy) {
    return KvelObj::Point(static_cast<int32_t>(p.x + dx), static_cast<int32_t>(p.y + dy));
}

// The shift that brings a side of a box out of the working area to the
// origin. The area lies mostly above the origin: a box wider than twice its
// part below would be cut there, and goes to the area's middle instead.
double CentringShift(double low, double high) {
    const double areaLow = KvelObj::PathBuilder::kAreaLow, areaHigh = KvelObj::PathBuilder::kAreaHigh;
    const double shift = -std::round((low + high) / 2);
    if (low + shift >= areaLow && high + shift <= areaHigh) return shift;
    return std::round((areaLow + areaHigh) / 2 - (low + high) / 2);
}

// Binds an object read from a clip to it, so that writing it back finds
// the engine object.
void BindToClip(ContentObject& object, GOContentObject& clip, Document* document) {
    if (document == nullptr) return;
    if (const auto binding = GetPdfContentObject(object.GetID(), *document)) binding->SetEngineObject(&clip);
}

Group* NewTextClipGroup() {
    auto* group = new Group;
    group->SetClippingPath(true);
    return group;
}

}  // namespace

KvelObj::Transformation ToEditorTransformation(const GMatrixBase<double>& m) {
    return KvelObj::Transformation(m.a, m.b, m.c, m.d, m.e * kClipUnitsPerPoint, m.f * kClipUnitsPerPoint);
}

KvelObj::Rectangle ToEditorRect(const GRectBase<double>& rect) {
    if (!std::isfinite(rect.left) || !std::isfinite(rect.bottom) || !std::isfinite(rect.right) ||
        !std::isfinite(rect.top))
        return KvelObj::Rectangle();
    const int32_t left = KvelObj::PointsToCoordinate(rect.left);
    const int32_t bottom = KvelObj::PointsToCoordinate(rect.bottom);
    const int32_t right = KvelObj::PointsToCoordinate(rect.right);
    const int32_t top = KvelObj::PointsToCoordinate(rect.top);
    return KvelObj::Rectangle::FromCorners(left, top, right, bottom);
}

KvelObj::Outline* ToEditorOutline(const GOSubPath& subPath, const KvelObj::Transformation& frame) {
    const ContourMapping map(frame);
    KvelObj::PathBuilder builder;
    bool started = false;
    KvelObj::Point current;
    GPathBuffer::Iterator element(subPath.GetPathData());
    while (element.Next()) {
        switch (element.Kind()) {
        case GPathBuffer::kMoveTo:
            current = map(element.Point(0));
            builder.MoveTo(current);
            started = true;
            break;
        case GPathBuffer::kLineTo:
            if (!started) break;
            current = map(element.Point(0));
            builder.LineTo(current);
            break;
        case GPathBuffer::kCurveTo:
            if (!started) break;
            current = map(element.Point(2));
            builder.CurveTo(map(element.Point(0)), map(element.Point(1)), current);
            break;
        case GPathBuffer::kCurveV: {
            if (!started) break;
            const KvelObj::Point from = current;
            current = map(element.Point(1));
            builder.CurveTo(from, map(element.Point(0)), current);
            break;
        }
        case GPathBuffer::kCurveY:
            if (!started) break;
            current = map(element.Point(1));
            builder.CurveTo(map(element.Point(0)), current, current);
            break;
        case GPathBuffer::kRect: {
            const KvelObj::Point origin = map(element.Point(0));
            const KvelObj::Point extent = map.Extent(element.Operand(2), element.Operand(3));
            builder.MoveTo(origin);
            builder.LineTo(ClipPointOffset(origin, extent.x, 0));
            builder.LineTo(ClipPointOffset(origin, extent.x, extent.y));
            builder.LineTo(ClipPointOffset(origin, 0, extent.y));
            return KvelObj::AsOutline(builder.Close());
        }
        case GPathBuffer::kClose:
            if (!started) break;
            return KvelObj::AsOutline(builder.Close());
        default:
            break;
        }
    }
    return started ? KvelObj::AsOutline(builder.Finish()) : nullptr;
}

KvelObj::Compound* ToEditorCompound(const GOPathBase& path, const KvelObj::Transformation& frame) {
    auto compound = std::make_unique<KvelObj::Compound>();
    for (int32_t index = 0; index < path.GetSubPathCount(); ++index)
        if (KvelObj::Outline* outline = ToEditorOutline(*path.GetSubPath(index), frame)) compound->Append(outline);
    return compound.release();
}

KvelObj::Transformation GeometryFrame(const KvelObj::Rectangle& box, const KvelObj::Transformation& drawing) {
    const std::pair<double, double> scales = LinearScalesOf(drawing.a, drawing.b, drawing.c, drawing.d);
    const double largest = std::max(std::fabs(scales.first), std::fabs(scales.second));
    double s = largest > kFrameMagnification ? std::ceil(largest) : 1.0;
    if (!std::isfinite(s)) s = 1.0;
    // In doubles: the scaled box may not fit in coordinates yet.
    const double span = std::max(std::fabs(box.width * s), std::fabs(box.height * s));
    const double parts = std::ceil(span / kMaxFrameSpan);
    if (parts > 1) s /= parts;
    const double left = box.x * s, bottom = box.y * s;
    const double right = (static_cast<double>(box.x) + box.width) * s;
    const double top = (static_cast<double>(box.y) + box.height) * s;
    const double low = KvelObj::PathBuilder::kAreaLow, high = KvelObj::PathBuilder::kAreaHigh;
    double tx = 0, ty = 0;
    if (left < low || bottom < low || right > high || top > high) {
        tx = CentringShift(left, right);
        ty = CentringShift(bottom, top);
    }
    return KvelObj::Transformation(s, 0, 0, s, tx, ty);
}

ContentObject* ClipPathToPath(GOClipPath& clip, const KvelObj::Transformation& base, Document* document) {
    GMatrixBase<double> matrix;
    clip.GetMatrix(matrix);
    const KvelObj::Transformation placement = ToEditorTransformation(matrix);
    std::unique_ptr<ContentObject> made;
    KvelObj::Transformation frame;
    bool covers = true;
    KvelObj::Transformation inverse;
    try {
        inverse = placement.Inverse();
    } catch (const std::invalid_argument&) {
        // Everything maps onto a line or a point: the clip hides all.
        covers = false;
    }
    if (covers) {
        GRectBase<double> engineBox;
        clip.GetBoundingBox(engineBox);
        const KvelObj::Rectangle box = inverse.Apply(ToEditorRect(engineBox));
        KvelObj::Transformation drawing = base;
        drawing *= placement;
        frame = GeometryFrame(box, drawing);
        std::unique_ptr<KvelObj::Compound> geometry(ToEditorCompound(clip, frame));
        made.reset(NewObjectFromGeometry(geometry.get()));
        if (made)
            geometry.release();
        else
            made.reset(new Path(geometry.release()));
    } else {
        made.reset(new Path(new KvelObj::Compound()));
    }
    if (auto* transformable = dynamic_cast<Transformable*>(made.get())) {
        if (covers) {
            KvelObj::Transformation own = placement;
            own *= frame.Inverse();
            transformable->SetTransformation(own, Transformable::kGeometryOnly);
        }
    }
    if (auto* fillable = dynamic_cast<Fillable*>(made.get()))
        fillable->SetFillRule(clip.GetFillRule() == 2 ? Fillable::kNonZero : Fillable::kEvenOdd);
    BindToClip(*made, clip, document);
    if (frame.a != 1) ReportTextChanged(made.get());
    return made.release();
}

TextClipPlacement GetTextClipPlacement(const GOClipText& clip) {
    const KvelObj::Transformation tm = ToEditorTransformation(clip.GetTextMatrix());
    GMatrixBase<double> matrix;
    clip.GetMatrix(matrix);
    std::pair<double, double> scales = LinearScalesOf(tm.a, tm.b, tm.c, tm.d);
    // A text matrix without extent keeps its text unscaled, so that the
    // scale can be taken out again.
    if (scales.first == 0 || scales.second == 0 || !std::isfinite(scales.first) || !std::isfinite(scales.second))
        scales = {1.0, 1.0};
    TextClipPlacement placement;
    placement.textMatrix = KvelObj::Transformation(scales.first, 0, 0, scales.second, 0, 0);
    placement.transformation = ToEditorTransformation(matrix);
    placement.transformation *= tm;
    placement.transformation *= placement.textMatrix.Inverse();
    placement.transformation *= KvelObj::Transformation(clip.GetHorizontalScaling(), 0, 0, 1, 0, 0);
    return placement;
}

Text* TextClipToText(GOClipText& clip, Document* document) {
    const TextClipPlacement placement = GetTextClipPlacement(clip);
    std::unique_ptr<Text> text;
    if (document != nullptr && document->GetResourceRegistry() != nullptr)
        text.reset(ConvertText(clip, GetDocumentFont(document, clip.GetFont())));
    else
        text.reset(new Text);
    text->SetTransformation(placement.transformation, Transformable::kGeometryOnly);
    text->SetTextMatrix(placement.textMatrix);
    BindToClip(*text, clip, document);
    return text.release();
}

void AddTextClips(Group& group, GOClippingGroup& clips, Document* document) {
    // Groups being walked, each with its next member: files nest as deep as
    // they like, the stack does not.
    std::vector<std::pair<GOClippingGroup*, int32_t>> open{{&clips, 0}};
    while (!open.empty()) {
        GOClippingGroup* at = open.back().first;
        const int32_t index = open.back().second;
        if (index >= at->GetCount()) {
            open.pop_back();
            continue;
        }
        ++open.back().second;
        GOClippingObject* member = at->GetAt(index);
        if (member == nullptr) continue;
        if (ClipIsOfKind(*member, GOClipText::kKind)) {
            group.AddObject(TextClipToText(static_cast<GOClipText&>(*member), document));
        } else if (ClipIsOfKind(*member, GOClippingGroup::kKind)) {
            if (static_cast<int32_t>(open.size()) >= kMaxTextClipNesting)
                throw std::length_error("text clips nested too deeply");
            open.emplace_back(static_cast<GOClippingGroup*>(member), 0);
        }
    }
}

ContentObject* ClipToEditable(GSharedObject<GOClippingObject> clip, const KvelObj::Transformation& base,
                              Document* document) {
    const GSharedObject<GOClippingObject> held(std::move(clip));
    if (!held) return nullptr;
    GOClippingObject& engine = *held;
    if (ClipIsOfKind(engine, GOClipPath::kKind)) {
        std::unique_ptr<ContentObject> path(ClipPathToPath(static_cast<GOClipPath&>(engine), base, document));
        if (auto* clippable = dynamic_cast<Clippable*>(path.get())) clippable->SetClippingPath(true);
        return path.release();
    }
    if (ClipIsOfKind(engine, GOClipText::kKind)) {
        std::unique_ptr<Group> group(NewTextClipGroup());
        group->AddObject(TextClipToText(static_cast<GOClipText&>(engine), document));
        return group.release();
    }
    if (ClipIsOfKind(engine, GOTextClippingGroup::kKind)) {
        std::unique_ptr<Group> group(NewTextClipGroup());
        AddTextClips(*group, static_cast<GOClippingGroup&>(engine), document);
        return group.release();
    }
    return nullptr;
}

}  // namespace KvelDoc
