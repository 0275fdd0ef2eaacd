/*
 * Walks a visitable and pushes one new selected flag on each object it tests, judged by whether
 * the object's transformed geometry lies in a region. One walk looks at whole boxes only; the
 * other falls back to single outlines when a box does not fit, and gathers the matching source
 * outlines for the caller. Both share the containment test and the flag rule, and both read the
 * former flag before pushing, because a toggle is computed from it.
 */
#include "SelectInsideRectangle.h"

#include <utility>

#include "ContentClasses.h"

namespace KvelDoc {

namespace {

// Inclusive on every side, in 64 bits so that no far edge overflows.
bool LiesInsideRegion(const KvelObj::Rectangle& box, const KvelObj::Rectangle& region) {
    return box.x >= region.x && box.y >= region.y && box.Right() <= region.Right() && box.Top() <= region.Top();
}

// With Xor, an object inside that was selected gets true != true, so false; one outside gets false
// != was, which saves and repeats its former flag. A mode that is neither value pushes nothing, so
// the history depth stays the same.
void SetSelectionByMode(Selectable& object, bool result, bool was, SelectionMode::Type mode) {
    if (mode == SelectionMode::Replace)
        object.PushSelection(result);
    else if (mode == SelectionMode::Xor)
        object.PushSelection(result != was);
}

class SelectObjectIfOutlineInside : public VisitorBase {
public:
    SelectObjectIfOutlineInside(const KvelObj::Rectangle& region, SelectionPredicate filter, SelectionMode::Type mode,
                                double precision, std::vector<KvelObj::Outline*>& found)
        : fRegion(region), fFilter(std::move(filter)), fMode(mode), fPrecision(precision), fFound(found) {}

    // Groups take the box test alone and add nothing to the found outlines. The returned true lets
    // the walk go on to their children, which are judged on their own.
    bool VisitGroup(Group& group) override { return SelectIfBoxInside(group, fRegion, fFilter, fMode, fPrecision); }

    bool VisitText(Text&) override { return false; }

    bool VisitSelectable(Selectable& object) override {
        const bool was = object.IsSelected();
        // A rejected object skips the geometry tests but still has false as its result, so under
        // Replace it is deselected rather than left alone.
        bool result = fFilter(object);
        if (result) {
            // A box that fits already encloses the outlines, so they are taken without testing
            // each. Otherwise the object counts as inside if at least one outline is.
            if (LiesInsideRegion(object.GetBoundingBox(KvelObj::OutlineKind::kKind4, fPrecision), fRegion))
                AppendSourceOutlines(object);
            else
                result = AppendSourceOutlinesInside(object);
        }
        SetSelectionByMode(object, result, was, fMode);
        return true;
    }

private:
    void AppendSourceOutlines(Selectable& object) {
        for (auto at = object.CompoundsBegin(KvelObj::OutlineKind::kKind1, fPrecision),
                  end = object.CompoundsEnd(KvelObj::OutlineKind::kKind1, fPrecision);
             at != end; ++at)
            for (KvelObj::Outline* outline : **at) fFound.push_back(outline);
    }

    // The n-th transformed compound and outline are the n-th source ones
    // after the transformation; a walk stops at the end of either side.
    bool AppendSourceOutlinesInside(Selectable& object) {
        // If only the second of three outlines has its image inside, the second source outline is
        // appended and the result is true. With no compounds the result is false.
        bool any = false;
        auto source = object.CompoundsBegin(KvelObj::OutlineKind::kKind1, fPrecision);
        const auto sourceEnd = object.CompoundsEnd(KvelObj::OutlineKind::kKind1, fPrecision);
        auto image = object.CompoundsBegin(KvelObj::OutlineKind::kKind4, fPrecision);
        const auto imageEnd = object.CompoundsEnd(KvelObj::OutlineKind::kKind4, fPrecision);
        for (; source != sourceEnd && image != imageEnd; ++source, ++image) {
            const KvelObj::Compound& from = **source;
            const KvelObj::Compound& to = **image;
            for (auto outline = from.begin(), mapped = to.begin(); outline != from.end() && mapped != to.end();
                 ++outline, ++mapped)
                if (LiesInsideRegion(KvelObj::GetBoundingRectangle(*mapped), fRegion)) {
                    any = true;
                    fFound.push_back(*outline);
                }
        }
        return any;
    }

    KvelObj::Rectangle fRegion;
    SelectionPredicate fFilter;
    SelectionMode::Type fMode;
    double fPrecision;
    // Refers to the caller's vector, which must outlive the visitor.
    std::vector<KvelObj::Outline*>& fFound;
};

}  // namespace

std::vector<KvelObj::Outline*> RunSelectObjectIfOutlineInside(Visitable& visitable, const SelectionPredicate& filter,
                                                              const KvelObj::Rectangle& region,
                                                              SelectionMode::Type mode, double precision) {
    std::vector<KvelObj::Outline*> found;
    SelectObjectIfOutlineInside visitor(region, filter, mode, precision, found);
    visitable.Accept(visitor);
    return found;
}

bool SelectIfBoxInside(Selectable& object, const KvelObj::Rectangle& region, const SelectionPredicate& filter,
                       SelectionMode::Type mode, double precision) {
    const bool was = object.IsSelected();
    // The filter is asked first, so no box is computed for an object it rejects.
    const bool inside =
        filter(object) && LiesInsideRegion(object.GetBoundingBox(KvelObj::OutlineKind::kKind4, precision), region);
    SetSelectionByMode(object, inside, was, mode);
    return true;
}

void SelectBoxesInside(Visitable& visitable, const SelectionPredicate& filter, const KvelObj::Rectangle& region,
                       SelectionMode::Type mode) {
    // The region can be captured by reference because the callback and the visitor both end with
    // this function.
    const VisitCallback<Selectable> test = [&region, filter, mode](Selectable& object) {
        return SelectIfBoxInside(object, region, filter, mode, 1.0);
    };
    SimpleVisitor<Selectable> visitor(test, True<Selectable>(), True<Selectable>());
    visitable.Accept(visitor);
}

}  // namespace KvelDoc
