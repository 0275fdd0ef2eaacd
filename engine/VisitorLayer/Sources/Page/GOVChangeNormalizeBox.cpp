/*
 * Decides for each crop, trim, bleed and art box whether to keep, cut or remove it, by comparing
 * the box as stored with the same box after clipping. ChangeBeginPage does all the work on one
 * page, and two helpers compare coordinates within the engine's tolerance, so rounding noise does
 * not count as a change. The fix has no parameters of its own.
 */
#include "GOVChangeNormalizeBox.h"

#include "GNumerics.h"
#include "GOPage.h"
#include "GOTypeSet.h"
#include "GOVRegistry.h"
#include "GRectBase.h"
#include "GString.h"
#include "GStringTable.h"

namespace {

constexpr uint32_t kGOVNormalizeBoxCategory = 32;
constexpr int32_t kGOVNormalizeBoxName = 4310687;
constexpr int32_t kGOVNormalizeBoxMessage = 4310688;

bool GOVNormalizeBoxSame(const GRectBase<double>& a, const GRectBase<double>& b) {
    const GEngineTolerance tolerance = GGetEngineTolerance();
    const double left[4] = {a.left, a.bottom, a.right, a.top};
    const double right[4] = {b.left, b.bottom, b.right, b.top};
    for (int32_t i = 0; i < 4; ++i)
        if (!GIsEqualDouble(left[i], right[i], tolerance.tolerance, tolerance.relative)) return false;
    return true;
}

// One collapsed direction is enough: 0 to 600 wide but 50 to 50 high is flat.
bool GOVNormalizeBoxFlat(const GRectBase<double>& box) {
    const GEngineTolerance tolerance = GGetEngineTolerance();
    return GIsEqualDouble(box.left, box.right, tolerance.tolerance, tolerance.relative) ||
           GIsEqualDouble(box.bottom, box.top, tolerance.tolerance, tolerance.relative);
}

}  // namespace

GOVChangeNormalizeBox::GOVChangeNormalizeBox() {
    GetStrategy().AddTypes(GOTypeSet(GOPage::kKind));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(kGOVNormalizeBoxCategory);
}

GOVChangeNormalizeBox::GOVChangeNormalizeBox(const GOVChangeNormalizeBox& other) : GOVDefaultChange(other) {}

void GOVChangeNormalizeBox::Register() { GOVRegistry::RegisterPrototype(new GOVChangeNormalizeBox()); }

void GOVChangeNormalizeBox::GetName(GString& out) const { GStringTable::GetString(kGOVNormalizeBoxName, out); }

void GOVChangeNormalizeBox::GetDescription(GString& out) const { GetName(out); }

void GOVChangeNormalizeBox::SetUpMessages() { SetMessage(kGOVNormalizeBoxMessage); }

int32_t GOVChangeNormalizeBox::ChangeBeginPage(GOPage* page) {
    if (!page) return 0;
    int32_t changed = 0;
    for (int32_t kind : {GOPage::kCropBox, GOPage::kTrimBox, GOPage::kBleedBox, GOPage::kArtBox}) {
        if (!page->HasBox(kind)) continue;
        const GRectBase<double> clipped = page->GetBox(kind, true);
        const GRectBase<double> own = page->GetBox(kind, false);
        if (GOVNormalizeBoxSame(clipped, own)) {
            // The box already lies inside, so it is touched only when it has no area.
            if (!GOVNormalizeBoxFlat(own)) continue;
            page->RemoveBox(kind);
        } else if (clipped.IsEmpty() || GOVNormalizeBoxFlat(clipped)) {
            page->RemoveBox(kind);
        } else {
            // With a media box from 0 to 600, a crop box from -10 to 610 is stored as 0 to 600.
            page->SetBox(kind, clipped, false);
        }
        ++changed;
        // Logged inside the loop, so a page with two bad boxes gives two hits.
        LogHit();
    }
    // The hits are the boxes; the page counts as changed.
    return changed ? 2 : 0;
}
