/*
 * Judges page objects in two stages, because an object may overlap one that is met only later.
 * Each generated visit method runs the base visit through GOVOverlapRun, which swaps the two
 * entries read for the single answer. During that visit SelectElement notes the object's page box
 * and its membership of either selection in fEntries and answers false. When the page content or
 * the page ends, Judge hands the boxes to Overlapping and turns the false of each hit into true,
 * so that answer must still be on top of the object's stack.
 */
#include "GOVSelectOverlapping.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <vector>

#include "GOAnnotation.h"
#include "GOBeginCompatibility.h"
#include "GOClipPath.h"
#include "GOClipText.h"
#include "GOClippingGroup.h"
#include "GOClippingObject.h"
#include "GOColorSpaceResource.h"
#include "GOContent.h"
#include "GOContentObject.h"
#include "GODocument.h"
#include "GOElement.h"
#include "GOEndCompatibility.h"
#include "GOExtGStateResource.h"
#include "GOFontResource.h"
#include "GOForm.h"
#include "GOFormContent.h"
#include "GOFormResource.h"
#include "GOImage.h"
#include "GOImageResource.h"
#include "GOInlineImage.h"
#include "GOInlinePS.h"
#include "GOMMFontResource.h"
#include "GOMark.h"
#include "GOMarkedClipSequence.h"
#include "GOMarkedContainer.h"
#include "GOMarkedContainerContent.h"
#include "GOObject.h"
#include "GOPSXObject.h"
#include "GOPage.h"
#include "GOPageContent.h"
#include "GOPath.h"
#include "GOPathBase.h"
#include "GOPropertiesResource.h"
#include "GOResource.h"
#include "GOShading.h"
#include "GOShadingResource.h"
#include "GOSelectable.h"
#include "GOSubPath.h"
#include "GOText.h"
#include "GOTextBase.h"
#include "GOTextClippingGroup.h"
#include "GOTilingPatternContent.h"
#include "GOTrueTypeFontResource.h"
#include "GOType0FontResource.h"
#include "GOType1FontResource.h"
#include "GOType3FontResource.h"
#include "GOType3GlyphContent.h"
#include "GOUnknownObject.h"
#include "GOVRegistry.h"
#include "GOVSelectionBoxes.h"
#include "GOXObject.h"
#include "GOXObjectResource.h"

namespace {

typedef GRectBase<double> OverlapRect;

// A box of the second selection covering more cells than this is compared
// with every box of the first instead of being filed in its cells.
constexpr int64_t kGOVOverlapLargeCells = 64;
constexpr int32_t kGOVOverlapMaxGrid = 1024;

// Runs the base visit, which pushes this step's answer (or merges an end
// answer into the entry of its start), then puts the answer in place of the
// two entries it read, also when the visit throws. End visits that merge and
// the part visits, which push nothing, read nothing either.
template <class T, class F>
void GOVOverlapRun(T* object, bool consumes, F visit) {
    auto consume = [&] {
        // The part kinds (text and path bases) have no stack of their own.
        if constexpr (std::is_base_of<GOSelectable, T>::value) {
            if (!consumes || !object) return;
            // The answer has to be read before the pops remove it. A stack ending in first,
            // second, answer loses all three and then ends in answer alone.
            const bool answer = object->IsSelected();
            object->Pop();
            object->Pop();
            object->Pop();
            object->PushSelection(answer);
        }
    };
    try {
        visit();
    } catch (...) {
        consume();
        throw;
    }
    consume();
}

// Tells from the names of a generated method whether its visit leaves a new entry above the two
// inputs, so that popping three entries is right.
bool GOVOverlapConsumes(const char* verb, const char* kind) {
    if (std::strcmp(kind, "TextBase") == 0 || std::strcmp(kind, "PathBase") == 0) return false;
    // EndDocument pushes an entry of its own; the other ends merge.
    return std::strcmp(verb, "End") != 0 || std::strcmp(kind, "Document") == 0;
}

}  // namespace

GOVSelectOverlapping::GOVSelectOverlapping() { SetIdentityNumber(kIdentity); }

GOVSelectOverlapping::GOVSelectOverlapping(const GOVSelectOverlapping& other) : GOVDefaultSelect(other) {}

void GOVSelectOverlapping::Register() { GOVRegistry::RegisterPrototype(new GOVSelectOverlapping()); }

// The header expands the same list to declare these overrides, so the two expansions must agree.
// Verb and kind are fixed for each method, so their names are tested once and the result is kept
// in a static.
#define OV_VISIT_HOOK(Verb, Kind)                                                          \
    void GOVSelectOverlapping::Verb##Kind(GO##Kind* object) {                              \
        static const bool consumes = GOVOverlapConsumes(#Verb, #Kind);                     \
        GOVOverlapRun(object, consumes, [&] { GOVDefaultSelect::Verb##Kind(object); });    \
    }
#include "GOVisitHooks.def"
#include "GStringTable.h"

bool GOVSelectOverlapping::SelectElement(GOElement* object) {
    if (!object) return false;
    // The entries of the two selections read: the second on top.
    const int32_t bits = object->GetSelectionBits();
    Entry entry;
    // Bit 0 is the top entry and bit 1 the one below it, so bits of 2 mean an object of the first
    // selection only.
    entry.second = (bits & 1) != 0;
    entry.first = (bits & 2) != 0;
    if (!entry.first && !entry.second) return false;
    // The box is worked out during the visit, since the transform comes from GOContext and not
    // from the element kept for Judge.
    GOVSelectionBoxes::ClippedBoxOnPage(object, entry.box);
    if (!GOVSelectionBoxes::IsUsable(entry.box)) return false;
    entry.element = object;
    fEntries.Append(entry);
    return false;
}

bool GOVSelectOverlapping::SelectEndPageContent(GOPageContent*) {
    Judge();
    return false;
}

bool GOVSelectOverlapping::SelectBeginPage(GOPage*) {
    // A walk that failed leaves nothing behind for the next page.
    fEntries.RemoveAll();
    return false;
}

bool GOVSelectOverlapping::SelectEndPage(GOPage*) {
    Judge();
    return false;
}

void GOVSelectOverlapping::Judge() {
    GTable<OverlapRect> first, second;
    GTable<const void*> firstOwners, secondOwners;
    std::vector<int32_t> firstEntries;
    // An object in both selections goes into both tables, and its address as owner keeps it from
    // matching its own box.
    for (int32_t i = 0; i < fEntries.Count(); ++i) {
        const void* owner = fEntries[i].element;
        if (fEntries[i].second) {
            second.Append(fEntries[i].box);
            secondOwners.Append(owner);
        }
        if (fEntries[i].first) {
            first.Append(fEntries[i].box);
            firstOwners.Append(owner);
            firstEntries.push_back(i);
        }
    }
    const GTable<bool> hits = Overlapping(first, second, &firstOwners, &secondOwners);
    // Results come in the order of first, which leaves out objects of the second selection only,
    // so firstEntries leads back to the entry.
    for (int32_t i = 0; i < hits.Count(); ++i) {
        if (!hits[i]) continue;
        GOElement* element = fEntries[firstEntries[i]].element;
        element->Pop();
        element->PushSelection(true);
    }
    // Clearing the list drops the element pointers and keeps a second call from popping the same
    // stacks again.
    fEntries.RemoveAll();
}

GTable<bool> GOVSelectOverlapping::Overlapping(const GTable<OverlapRect>& first, const GTable<OverlapRect>& second,
                                               const GTable<const void*>* firstOwners,
                                               const GTable<const void*>* secondOwners) {
    // A null owner matches nothing, so two boxes without a known object are still compared.
    auto overlaps = [&](int32_t i, int32_t j) {
        if (firstOwners && secondOwners && (*firstOwners)[i] && (*firstOwners)[i] == (*secondOwners)[j]) return false;
        return GOVSelectionBoxes::Overlap(first[i], second[j]);
    };
    GTable<bool> out;
    for (int32_t i = 0; i < first.Count(); ++i) out.Append(false);
    std::vector<int32_t> usable;
    OverlapRect extent;
    for (int32_t i = 0; i < second.Count(); ++i) {
        if (!GOVSelectionBoxes::IsUsable(second[i])) continue;
        if (usable.empty())
            extent = second[i];
        else
            extent.Unite(second[i]);
        usable.push_back(i);
    }
    if (usable.empty() || first.IsEmpty()) return out;

    // The side of the grid is the rounded-up square root of the box count, about one cell per box:
    // 10 boxes give 4 by 4 cells.
    const int32_t grid = std::max(
        1, std::min(kGOVOverlapMaxGrid, static_cast<int32_t>(std::ceil(std::sqrt(static_cast<double>(usable.size()))))));
    const double cellWidth = (extent.right - extent.left) / grid;
    const double cellHeight = (extent.top - extent.bottom) / grid;
    // Clamping puts the far edge, where the quotient equals grid, into the last column, and edges
    // beyond the extent into the border columns. With an extent from 0 to 100 and 4 columns, x of
    // 60 gives column 2, while 100 and 130 both give column 3.
    auto column = [&](double x) {
        const double c = std::floor((x - extent.left) / cellWidth);
        return static_cast<int32_t>(std::max(0.0, std::min(static_cast<double>(grid - 1), c)));
    };
    auto row = [&](double y) {
        const double r = std::floor((y - extent.bottom) / cellHeight);
        return static_cast<int32_t>(std::max(0.0, std::min(static_cast<double>(grid - 1), r)));
    };

    // The cells as one compressed table: counts, offsets, then the boxes.
    std::vector<int32_t> start(static_cast<size_t>(grid) * grid + 1, 0);
    std::vector<int32_t> large;
    std::vector<char> filed(usable.size(), 0);
    for (size_t k = 0; k < usable.size(); ++k) {
        const OverlapRect& b = second[usable[k]];
        const int32_t c0 = column(b.left), c1 = column(b.right), r0 = row(b.bottom), r1 = row(b.top);
        // A box over 8 by 8 cells is still filed, one over 9 by 8 is not. This keeps each box to
        // at most 64 copies in the table.
        if (static_cast<int64_t>(c1 - c0 + 1) * (r1 - r0 + 1) > kGOVOverlapLargeCells) {
            large.push_back(usable[k]);
            continue;
        }
        filed[k] = 1;
        // Counts go one place past their cell, so that the running sum below turns them into
        // offsets: counts of 2, 0 and 3 become 0, 2, 2, 5.
        for (int32_t r = r0; r <= r1; ++r)
            for (int32_t c = c0; c <= c1; ++c) ++start[static_cast<size_t>(r) * grid + c + 1];
    }
    for (size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
    std::vector<int32_t> cells(static_cast<size_t>(start.back()));
    // A copy of the offsets serves as write positions, leaving start intact for the lookups.
    std::vector<int32_t> fill(start.begin(), start.end() - 1);
    for (size_t k = 0; k < usable.size(); ++k) {
        if (!filed[k]) continue;
        const OverlapRect& b = second[usable[k]];
        const int32_t c0 = column(b.left), c1 = column(b.right), r0 = row(b.bottom), r1 = row(b.top);
        for (int32_t r = r0; r <= r1; ++r)
            for (int32_t c = c0; c <= c1; ++c) cells[static_cast<size_t>(fill[static_cast<size_t>(r) * grid + c]++)] = usable[k];
    }

    for (int32_t i = 0; i < first.Count(); ++i) {
        const OverlapRect& a = first[i];
        if (!GOVSelectionBoxes::IsUsable(a) || !GOVSelectionBoxes::Overlap(a, extent)) continue;
        bool hit = false;
        for (int32_t index : large)
            if (overlaps(i, index)) {
                hit = true;
                break;
            }
        const int32_t c0 = column(a.left), c1 = column(a.right), r0 = row(a.bottom), r1 = row(a.top);
        // Two boxes that overlap share at least one cell, because column and row never decrease as
        // the coordinate grows. A box filed in several cells may be tested more than once, which
        // cannot change the answer.
        for (int32_t r = r0; r <= r1 && !hit; ++r)
            for (int32_t c = c0; c <= c1 && !hit; ++c) {
                const size_t cell = static_cast<size_t>(r) * grid + c;
                for (int32_t k = start[cell]; k < start[cell + 1]; ++k)
                    if (overlaps(i, cells[static_cast<size_t>(k)])) {
                        hit = true;
                        break;
                    }
            }
        out[i] = hit;
    }
    return out;
}

void GOVSelectOverlapping::GetName(GString& out) const { GStringTable::GetString(472764, out); }
