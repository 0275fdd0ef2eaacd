/*
 * Replaces a page's rotation by an equal turn of its boxes and content. PageMatrix works out the
 * turn and the shift that follows it, and ChangeBeginPage applies the result to the boxes, then to
 * the content, and clears the rotation last.
 */
#include "GOVChangeApplyPageRotation.h"

#include <cmath>

#include "GOPage.h"
#include "GOTypeSet.h"
#include "GOVObjectMatrixChange.h"
#include "GOVPageBoxSupport.h"
#include "GOVRegistry.h"
#include "GRectBase.h"
#include "GString.h"
#include "GStringTable.h"

namespace {

constexpr uint32_t kGOVApplyPageRotationCategory = 0x0C01FFE0u;
constexpr int32_t kGOVApplyPageRotationName = 4310677;
constexpr int32_t kGOVApplyPageRotationMessage = 4310678;

}  // namespace

GOVChangeApplyPageRotation::GOVChangeApplyPageRotation() {
    GetStrategy().AddTypes(GOTypeSet(GOPage::kKind));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(kGOVApplyPageRotationCategory);
}

GOVChangeApplyPageRotation::GOVChangeApplyPageRotation(const GOVChangeApplyPageRotation& other)
    : GOVDefaultChange(other) {}

void GOVChangeApplyPageRotation::Register() { GOVRegistry::RegisterPrototype(new GOVChangeApplyPageRotation()); }

void GOVChangeApplyPageRotation::GetName(GString& out) const {
    GStringTable::GetString(kGOVApplyPageRotationName, out);
}

void GOVChangeApplyPageRotation::GetDescription(GString& out) const { GetName(out); }

void GOVChangeApplyPageRotation::SetUpMessages() { SetMessage(kGOVApplyPageRotationMessage); }

void GOVChangeApplyPageRotation::LogPage(GOPage*) { LogHit(); }

// For a media box from 0, 0 to 600, 800 and a rotation of 90, the turn by -90 gives a box from 0,
// -600 to 800, 0. The shift by 600 upwards then brings it to 0, 0 to 800, 600. On false, `out` is
// left untouched.
bool GOVChangeApplyPageRotation::PageMatrix(GOPage* page, GMatrixBase<double>& out) {
    if (!page) return false;
    const int32_t a = page->GetRotate();
    if (a == 0 || a % 90 != 0) return false;
    const GRectBase<double> media = page->GetBox(GOPage::kMediaBox, false);
    // The stored angle, not brought to 0..359: 450 turns as -90 does.
    GMatrixBase<double> m = GOVObjectMatrixChange::RotationAbout(media.left, media.bottom, -static_cast<double>(a));
    GRectBase<double> turned = media;
    turned.Transform(m);
    m.Concat(GOVPageBoxSupport::Translation(media.left - turned.left, media.bottom - turned.bottom));
    if (!GOVPageBoxSupport::IsUsableMatrix(m)) return false;
    out = m;
    return true;
}

// The matrix must be taken first, since it depends on the rotation and the media box that the next
// steps replace. With the rotation at 0, a second run leaves the page alone.
int32_t GOVChangeApplyPageRotation::ChangeBeginPage(GOPage* page) {
    GMatrixBase<double> m;
    if (!PageMatrix(page, m)) return 0;
    page->TransformBoxes(m, false);
    // Everything on the page turns, whatever is selected: content left
    // unturned would show in another place once /Rotate is gone.
    GOVPageBoxSupport::TransformWholePage(page, m);
    page->SetRotate(0);
    return 1;
}
