/*
 * Draws a swatch as one unit square in the inherited form and treats size and colour as changes to
 * that square. SetBounds replaces its matrix, SetColor its fill, and each then calls
 * RegenerateContent so that the stream follows the objects. Without a form there is no square, and
 * fPatch stays null.
 */
#include "GOColorPatchContents.h"

#include <algorithm>
#include <limits>

#include "GADoc.h"
#include "GMatrixBase.h"
#include "GOCloneStrategyDeepRes.h"
#include "GOContent.h"
#include "GOContextScope.h"
#include "GODocument.h"
#include "GOForm.h"
#include "GOPath.h"
#include "GOSubPath.h"
#include "GRectBase.h"

GOColorPatchContents::GOColorPatchContents() {
    if (!fForm) return;
    GOContextScope scope(GODocument::GetScratchDocument());
    GOPath* path = new GOPath();
    GOSubPath* square = new GOSubPath();
    square->SetRectangle(GRectBase<double>(0, 0, 1, 1));
    path->AppendSubPath(square);
    path->SetFillRule(2);
    fForm->GetContent()->Append(path);
    fPatch = path;
}

GOColorPatchContents::~GOColorPatchContents() = default;

void GOColorPatchContents::SetBounds(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    // fBounds starts as 0, 0, 1, 1, so a first call with that rectangle also ends here.
    if (left == fBounds[0] && top == fBounds[1] && right == fBounds[2] && bottom == fBounds[3]) return;
    if (fPatch) {
        // In 64 bits: a rectangle of the whole integer range is wider than
        // any int32_t. An unbounded side makes the patch as large as can be.
        const int64_t largest = std::numeric_limits<int32_t>::max();
        const int64_t smallest = std::numeric_limits<int32_t>::min();
        int64_t w = static_cast<int64_t>(right) - left;
        int64_t h = static_cast<int64_t>(bottom) - top;
        if (left == smallest || top == smallest || right == largest || bottom == largest) w = h = largest;
        // One less than the side but at least 1, so that an empty or inverted rectangle still
        // gives a usable matrix: 200 by 50 scales by 199 and 49, a width of 0 by 1.
        const double sx = static_cast<double>(std::max<int64_t>(w - 1, 1));
        const double sy = static_cast<double>(std::max<int64_t>(h - 1, 1));
        {
            GOContextScope scope(GODocument::GetScratchDocument());
            fPatch->SetMatrix(GMatrixBase<double>(sx, 0, 0, sy, 0, 0));
        }
        RegenerateContent();
    }
    fBounds[0] = left;
    fBounds[1] = top;
    fBounds[2] = right;
    fBounds[3] = bottom;
}

void GOColorPatchContents::SetColor(const GOColorSpec& color) {
    if (!fPatch) return;
    {
        GOContextScope scope(GODocument::GetScratchDocument());
        GOCloneStrategyDeepRes deep(GADoc::GetScratchDoc(), 1);
        fPatch->SetFillColor(GOColorSpec(color, deep));
    }
    RegenerateContent();
}

// The result is a reference, so the case without a patch needs a member that lives as long as this
// object.
const GOColorSpec& GOColorPatchContents::GetColor() const { return fPatch ? fPatch->GetFillColor() : fNoColor; }
