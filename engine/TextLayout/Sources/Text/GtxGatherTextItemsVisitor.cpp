#include "GtxGatherTextItemsVisitor.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "GBuffer.h"
#include "GMatrixBase.h"
#include "GOClipText.h"
#include "GOContext.h"
#include "GOPage.h"
#include "GOText.h"
#include "GOTextBase.h"
#include "GOTextIterator.h"
#include "GOTypeSet.h"
#include "GtxTextInfoReport.h"

namespace {

// Elements, content containers and clipping objects.
constexpr int32_t kGtxGatherElements = 6;
constexpr int32_t kGtxGatherContentContainers = 7;
constexpr int32_t kGtxGatherClippingObjects = 47;
constexpr double kGtxHalfPi = 1.5707963267948966;

typedef GMatrixBase<double> GtxGatherMatrix;
typedef GPointBase<double> GtxGatherPoint;

GtxGatherPoint GtxGatherMap(const GtxGatherPoint& p, const GtxGatherMatrix& m) {
    return GtxGatherPoint(m.a * p.x + m.c * p.y + m.e, m.b * p.x + m.d * p.y + m.f);
}

// From the holding content to the page.
GtxPoint GtxGatherToPage(GtxGatherPoint p) {
    GOContext::TransformPoint(p, GOPage::kCropBox, false);
    return GtxPoint(p.x, p.y);
}

double GtxGatherLengthToPage(double length) {
    GOContext::WidthToPageSpace(length, GOPage::kCropBox, false);
    return length;
}

// The origin of the first space character, in the holding content.
bool GtxGatherSpaceOrigin(const GOTextBase& part, GtxGatherPoint& out) {
    GOTextIterator it(part);
    GtxGatherMatrix object;
    part.GetMatrix(object);
    while (it.Next()) {
        GBuffer code;
        it.GetCodeBytes(code);
        if (code.Length() != 1 || code.Data()[0] != ' ') continue;
        const GtxGatherMatrix& font = it.GetFontMatrix();
        out = GtxGatherMap(GtxGatherMap(GtxGatherPoint(font.e, font.f), it.GetGlyphMatrix()), object);
        return true;
    }
    return false;
}

}  // namespace

GtxGatherTextItemsVisitor::GtxGatherTextItemsVisitor(bool selectedOnly, GtxTextInfoReport* report)
    : fReport(report), fSelectedOnly(selectedOnly) {
    GetStrategy().AddTypes(GOTypeSet(kGtxGatherElements));
    GetStrategy().AddTypes(GOTypeSet(kGtxGatherContentContainers));
    GetStrategy().AddTypes(GOTypeSet(kGtxGatherClippingObjects));
}

GtxGatherTextItemsVisitor::GtxGatherTextItemsVisitor(const GtxGatherTextItemsVisitor& other)
    : GOVDefaultInform(other), fReport(other.fReport), fSelectedOnly(other.fSelectedOnly) {}

GtxGatherTextItemsVisitor::~GtxGatherTextItemsVisitor() = default;

void GtxGatherTextItemsVisitor::VisitText(GOText* object) {
    if (object && (!fSelectedOnly || object->IsSelected())) VisitTextPart(object);
}

void GtxGatherTextItemsVisitor::VisitClipText(GOClipText* object) {
    if (object && (!fSelectedOnly || object->IsSelected())) VisitTextPart(object);
}

void GtxGatherTextItemsVisitor::VisitTextPart(GOTextBase* part) {
    if (!part || !fReport) return;
    GOTextBase::Point start, end;
    if (!part->GetStartAndEndPoints(start, end)) return;
    std::unique_ptr<GtxTextInfo> info(new GtxTextInfo);
    info->textPart = part;
    GOObject* owner = part->GetOwnerObject();
    info->selected = owner && owner->IsSelected() ? 1 : 0;
    info->start = GtxGatherToPage(start);
    info->end = GtxGatherToPage(end);

    const bool vertical = part->IsVertical();
    const GtxGatherMatrix& tm = part->GetTextMatrix();
    GtxGatherMatrix object;
    part->GetMatrix(object);
    // The object's matrix within the page: the holding content may scale
    // and turn the text as well.
    GtxGatherMatrix page;
    GOContext::GetCurrentMatrix(page, GOPage::kCropBox, false);
    object.Concat(page);
    const double f = vertical ? tm.d : part->GetHorizontalScaling() * tm.a;
    const double scale = std::sqrt(object.a * object.a + object.b * object.b);
    info->characterSpacing = std::fabs(f * part->GetCharSpacing()) * scale;
    info->wordSpacing = std::fabs(f * part->GetWordSpacing()) * scale;
    GtxGatherMatrix combined = tm;
    combined.Concat(object);
    info->angle = std::atan2(combined.b, combined.a) - (vertical ? kGtxHalfPi : 0.0);
    info->mHeight = GtxGatherLengthToPage(part->GetScaledMHeight());
    info->size = GtxGatherLengthToPage(part->GetEffectiveFontSize());

    GOTextBase::Point quad[4];
    part->ComputeBoundingQuad(quad);
    GOContext::TransformQuad(quad, GOPage::kCropBox, false);
    const double c = std::cos(-info->angle), s = std::sin(-info->angle);
    const auto rotated = [c, s, vertical](double x, double y) { return vertical ? c * x - s * y : s * x + c * y; };
    const double base = rotated(info->start.x, info->start.y);
    double high = rotated(quad[0].x, quad[0].y), low = high;
    for (const GOTextBase::Point& p : quad) {
        high = std::max(high, rotated(p.x, p.y));
        low = std::min(low, rotated(p.x, p.y));
    }
    info->ascent = high - base;
    info->descent = low - base;

    GtxGatherPoint space;
    info->spaceOrigin = GtxGatherSpaceOrigin(*part, space) ? GtxGatherToPage(space) : info->end;
    fReport->Add(std::move(info));
}
