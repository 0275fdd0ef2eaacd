/*
 * Finds the colour bars of a page as the page begins, then selects the paths and texts whose
 * bounding boxes fall inside one of them. SelectBeginPage runs a collecting visitor over the page
 * and hands the paths to GOColorBars::FindColorBars, which fills fBars; SelectPath and SelectText
 * both ask InsideBar, which just reads that list. The objects of a page must therefore be visited
 * between its SelectBeginPage and SelectEndPage, as nothing is selected while fBars is empty.
 */
#include "GOVSelectColorBars.h"

#include "GBuffer.h"
#include "GOContext.h"
#include "GOElement.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOText.h"
#include "GOVChangeMatrix.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GValue.h"

namespace {

constexpr int32_t kGOVSelectColorBarsName = 473430;
constexpr uint32_t kGOVSelectColorBarsCategory = 0x5000;

}  // namespace

GOVSelectColorBars::GOVSelectColorBars(double minPatchSize, double maxPatchSize, double border)
    : fMinPatchSize(minPatchSize), fMaxPatchSize(maxPatchSize), fBorder(border) {
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVSelectColorBarsCategory);
}

GOVSelectColorBars::GOVSelectColorBars(const GOVSelectColorBars& other)
    : GOVDefaultSelect(other),
      fMinPatchSize(other.fMinPatchSize),
      fMaxPatchSize(other.fMaxPatchSize),
      fBorder(other.fBorder) {
    PublishParameters();
}

void GOVSelectColorBars::Register() { GOVRegistry::RegisterPrototype(new GOVSelectColorBars()); }

void GOVSelectColorBars::GetName(GString& out) const { GStringTable::GetString(kGOVSelectColorBarsName, out); }

void GOVSelectColorBars::GetDescription(GString& out) const { GetName(out); }

void GOVSelectColorBars::SaveParameters(GOValueDict& stored) {
    stored.PutDouble(1, fMinPatchSize);
    stored.PutDouble(2, fMaxPatchSize);
    stored.PutDouble(3, fBorder);
}

void GOVSelectColorBars::LoadParameters(const GOValueDict& stored) {
    double value = 0;
    if (stored.GetDouble(1, value)) fMinPatchSize = value;
    if (stored.GetDouble(2, value)) fMaxPatchSize = value;
    if (stored.GetDouble(3, value)) fBorder = value;
    // The loaded members are published again; otherwise a later ApplyParameters would read the old
    // values back over them.
    UpdateParameters();
}

void GOVSelectColorBars::PublishParameters() {
    SetParameter(GBuffer("MinPatchSize"), GValue(fMinPatchSize));
    SetParameter(GBuffer("MaxPatchSize"), GValue(fMaxPatchSize));
    SetParameter(GBuffer("ColorPatchesMaxBorder"), GValue(fBorder));
}

void GOVSelectColorBars::UpdateParameters() {
    ReplaceParameter(GBuffer("MinPatchSize"), GValue(fMinPatchSize));
    ReplaceParameter(GBuffer("MaxPatchSize"), GValue(fMaxPatchSize));
    ReplaceParameter(GBuffer("ColorPatchesMaxBorder"), GValue(fBorder));
}

void GOVSelectColorBars::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "MinPatchSize", fMinPatchSize);
    GOVDocumentSupport::ReadParameter(*this, "MaxPatchSize", fMaxPatchSize);
    GOVDocumentSupport::ReadParameter(*this, "ColorPatchesMaxBorder", fBorder);
}

bool GOVSelectColorBars::SelectBeginPage(GOPage* page) {
    // Cleared before the null test, so that a missing page leaves no bars of an earlier one for
    // InsideBar to match.
    fBars.clear();
    fPaths.RemoveAll();
    if (!page) return false;
    GOVCollectPaths collect(&fPaths);
    page->Accept(collect);
    GOColorBars::FindColorBars(fPaths, fMinPatchSize, fMaxPatchSize, kMinPatchCount, kMaxPatchCount, fBars);
    // The bars keep what they need; the page's paths are not held past it.
    fPaths.RemoveAll();
    return false;
}

bool GOVSelectColorBars::SelectEndPage(GOPage*) {
    fBars.clear();
    return false;
}

bool GOVSelectColorBars::InsideBar(GOElement* element) const {
    if (!element || fBars.empty()) return false;
    GRectBase<double> box;
    element->GetBoundingBox(box);
    GMatrixBase<double> current;
    GOContext::GetCurrentMatrix(current, 0, false);
    for (const GOColorBar& bar : fBars) {
        // Boxes can be compared only when bar and object share a matrix; a bar under another
        // matrix is skipped, even if it covers the same spot of the page.
        if (!GOVChangeMatrix::IsEqualMatrix(bar.matrix, current)) continue;
        // The whole box must lie in the grown rectangle, an overlap is not enough. With a border
        // of 2.2, a bar from 100 to 200 across takes boxes that stay between 97.8 and 202.2.
        if (box.left >= bar.box.left - fBorder && box.right <= bar.box.right + fBorder &&
            box.bottom >= bar.box.bottom - fBorder && box.top <= bar.box.top + fBorder)
            return true;
    }
    return false;
}

bool GOVSelectColorBars::SelectPath(GOPath* path) { return InsideBar(path); }

bool GOVSelectColorBars::SelectText(GOText* text) { return InsideBar(text); }
