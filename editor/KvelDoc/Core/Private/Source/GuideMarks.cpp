/*
 * Converts guides between the document's records and flagged paths, and strips guide sections from
 * an engine content before it is written. On reading, ConsumeGuides walks the content with a
 * GuideConsumer, deletes the collected shapes once the walk is over, then appends the records and
 * announces the change. On writing, AddGuidePaths makes the reverse trip, while
 * RemoveGuideSections lets a SelectGuidesVisitor mark the sections and then has a second visitor
 * take out what was marked. Those two passes must keep that order.
 */
#include "GuideMarks.h"

#include <cstring>

#include "Compound.h"
#include "ContentClasses.h"
#include "GAObject.h"
#include "GBuffer.h"
#include "GAException.h"
#include "GAObjectImp.h"
#include "GOContent.h"
#include "GOMarkedContainer.h"
#include "GOTilingColorSpace.h"
#include "GOVDefaultRemove.h"
#include "GABool.h"
#include "GADict.h"
#include "GName.h"
#include "PathBuilder.h"
#include "PdfBindings.h"

namespace KvelDoc {

namespace {

const KvelSys::Core::uni16string& GuideKey() {
    static const KvelSys::Core::uni16string key = u"IsGuide";
    return key;
}

// The guide line's ends, in points: the whole usable plane.
constexpr double kGuideLineLow = -8192.0;
// The span is 16383 pt, well over the 8192 pt that VisitShape asks for, so a line made here is
// recognised again when read back.
constexpr double kGuideLineHigh = 8191.0;

bool IsGuideSectionStart(GOMarkedContainer& container) {
    static const GBuffer kGuideTag("inpd:PathProps");
    if (!(container.GetTag() == kGuideTag) || !container.HasProperties()) return false;
    try {
        GAObject properties;
        container.GetProperties(properties);
        if (!properties.IsValid()) return false;
        const GADict dictionary(properties);
        GAObject value;
        dictionary.Get(value, GName("isGuide"));
        return value.IsValid() && value.GetType() == kGABool && GABool(value).GetValue();
    } catch (const GAExWrongObjectType&) {
        // Treating properties of another kind as a dictionary or a boolean can raise this; such a
        // section counts as no guide and does not stop the pass.
        return false;
    }
}

}  // namespace

KvelObj::Outline* MakeGuideLine(const Guide& guide) {
    const int32_t low = KvelObj::PointsToCoordinate(kGuideLineLow);
    const int32_t high = KvelObj::PointsToCoordinate(kGuideLineHigh);
    const int32_t at = guide.GetPosition();
    KvelObj::PathBuilder builder;
    if (guide.IsVertical()) {
        builder.MoveTo(KvelObj::Point(at, low));
        builder.LineTo(KvelObj::Point(at, high));
    } else {
        builder.MoveTo(KvelObj::Point(low, at));
        builder.LineTo(KvelObj::Point(high, at));
    }
    return KvelObj::AsOutline(builder.Finish());
}

void AddGuidePaths(const std::vector<Guide>& guides, Content& content) {
    for (const Guide& guide : guides) {
        auto* path = new Path(MakeGuideLine(guide));
        SetGuide(*path, true);
        content.AddObject(path);
    }
}

bool IsGuide(ContentObject& object) { return object.GetBool(GuideKey()); }
void SetGuide(ContentObject& object, bool value) { object.SetBool(GuideKey(), value); }

bool GuideConsumer::VisitShape(Shape& shape) {
    if (!IsGuide(shape)) return false;
    // A zero-thickness line's box is one unit thick, on the larger side of
    // the line: its own coordinate is the box's lower edge.
    const KvelObj::Rectangle box = static_cast<KvelObj::Object&>(shape).GetBoundingBox(4, 1.0);
    const double width = KvelObj::CoordinateToPoints(box.width);
    const double height = KvelObj::CoordinateToPoints(box.height);
    // A vertical guide at 72 pt has position 72000; its box has x 72000, width 1 and a height of
    // 16383 pt, so it comes back as the same record.
    if (box.width == 1 && height > 8192.0)
        fGuides->push_back(Guide(Guide::kVertical, box.x));
    else if (box.height == 1 && width > 8192.0)
        fGuides->push_back(Guide(Guide::kHorizontal, box.y));
    // Set for every flagged shape, so one too short or too thick to give a record leaves the
    // content as well.
    fRemoveCurrent = true;
    return false;
}

void GuideConsumer::LeaveShape(Shape& shape) {
    if (!fRemoveCurrent) return;
    fConsumed.push_back(&shape);
    fRemoveCurrent = false;
}

void ConsumeGuides(Content& content) {
    std::vector<Guide> found;
    GuideConsumer consumer(&found);
    content.Accept(consumer);
    for (Shape* shape : consumer.GetConsumed()) shape->Delete();
    Document* document = content.GetDocument();
    if (document == nullptr) return;
    GuideList& guides = document->GetGuides();
    guides.GetGuides().insert(guides.GetGuides().end(), found.begin(), found.end());
    guides.Changed();
}

SelectGuidesVisitor::SelectGuidesVisitor(const SelectGuidesVisitor& other)
    : GOVDefaultSelect(other), fDepth(other.fDepth) {}

// The depth counts open marked containers from the guide section inwards, whatever their tags. A
// guide section with one nested section goes 1, 2, then 1, 0 at the two ends, so selection stops
// at the section's own end.
bool SelectGuidesVisitor::SelectBeginMarkedContainer(GOMarkedContainer* container) {
    if (fDepth > 0) {
        ++fDepth;
        return true;
    }
    if (container == nullptr || !IsGuideSectionStart(*container)) return false;
    ++fDepth;
    return true;
}

bool SelectGuidesVisitor::SelectEndMarkedContainer(GOMarkedContainer*) {
    // The guard keeps the ends of sections outside a guide from taking the depth below 0.
    if (fDepth > 0) --fDepth;
    return false;
}

bool SelectGuidesVisitor::SelectObject(GOObject*) { return fDepth > 0; }

bool SelectGuidesVisitor::GuideStrategy::WantsObject(const GOTypeSet& kinds) const {
    return !kinds.Intersects(GOTypeSet(GOTilingColorSpace::kKind));
}

void RemoveGuideSections(Content& content) {
    // Only page contents: a form's guide sections stay (the guides form
    // holds nothing else).
    if (dynamic_cast<PageContent*>(&content) == nullptr) return;
    const auto twin = content.GetSource();
    GOContent* engine = twin ? twin->GetEngineContent() : nullptr;
    if (engine == nullptr) return;
    SelectGuidesVisitor select;
    engine->Accept(select);
    GOVDefaultRemove remove;
    engine->Accept(remove);
}

}  // namespace KvelDoc
