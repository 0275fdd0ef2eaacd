/*
 * Compares the colour spaces of painted objects with the blending space in force, which it tracks
 * on a stack while pages and forms open and close. The Begin methods push a group's space and the
 * End methods pop it, so the top entry belongs to the innermost group that has one. The Log
 * methods pass the spaces an object uses to CheckColorSpace, which logs a hit with both family
 * names when the types differ. Begin and End calls must come in nested pairs for the top entry to
 * be right.
 */
#include "GOVCheckColorSpaceMismatch.h"

#include "GBuffer.h"
#include "GName.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOForm.h"
#include "GOImageInterface.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOShading.h"
#include "GOText.h"
#include "GOTypeSet.h"
#include "GOVRegistry.h"
#include "GOVSelectByColorSpace.h"
#include "GString.h"
#include "GStringTable.h"
#include "GrValueString.h"

#include <string>

namespace {

constexpr int32_t kGOVCSMismatchName = 473840;
constexpr int32_t kGOVCSMismatchMessage = 473841;

// The family name arrives as bytes with a length, so it goes through a std::string to gain a
// terminating zero. A null space gives an empty text.
GString GOVCSMismatchFamily(GOColorSpaceResource* space) {
    GBuffer name;
    if (space) space->GetFamilyName(name);
    return GString(std::string(reinterpret_cast<const char*>(name.Data()), static_cast<size_t>(name.Length())).c_str());
}

}  // namespace

GOVCheckColorSpaceMismatch::GOVCheckColorSpaceMismatch() {
    SetIdentityNumber(kIdentity);
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    SetCertifyCategory(0x1000u);
    SetGroupingClass(kGroupNever);
}

GOVCheckColorSpaceMismatch::GOVCheckColorSpaceMismatch(const GOVCheckColorSpaceMismatch& other)
    : GOVDefaultCheck(other), GOPDFXSupport::GOPartialPDFXCheck(other) {}

void GOVCheckColorSpaceMismatch::Register() { GOVRegistry::RegisterPrototype(new GOVCheckColorSpaceMismatch()); }

GOVisitorBase* GOVCheckColorSpaceMismatch::Clone() const { return new GOVCheckColorSpaceMismatch(*this); }

void GOVCheckColorSpaceMismatch::GetName(GString& out) const { GStringTable::GetString(kGOVCSMismatchName, out); }

void GOVCheckColorSpaceMismatch::GetDescription(GString& out) const { GetName(out); }

void GOVCheckColorSpaceMismatch::SetUpMessages() { SetMessage(kGOVCSMismatchMessage); }

void GOVCheckColorSpaceMismatch::PrepareRun() {
    GOVDefaultCheck::PrepareRun();
    // The entries are borrowed pointers, so none may be carried over from an earlier run, for
    // instance one that stopped inside a page.
    fBlendSpaceStack.RemoveAll();
}

// A group without a space adds nothing, which leaves the enclosing group's space on top and in
// force.
void GOVCheckColorSpaceMismatch::Push(GOColorSpaceResource* space) {
    if (space) fBlendSpaceStack.Append(space);
}

// Removes the top entry without comparing it to the argument, which only tells whether Push added
// one. The object must therefore give a space at its end exactly when it gave one at its
// beginning.
void GOVCheckColorSpaceMismatch::Pop(GOColorSpaceResource* space) {
    if (space && fBlendSpaceStack.Count() > 0) fBlendSpaceStack.RemoveAt(fBlendSpaceStack.Count() - 1);
}

void GOVCheckColorSpaceMismatch::BeginPage(GOPage* object) {
    // The space is pushed before the base class handles the page and popped after it has finished,
    // so the base's work happens with the page's space in force.
    if (object) Push(object->GetGroupColorSpace());
    GOVDefaultCheck::BeginPage(object);
}

void GOVCheckColorSpaceMismatch::EndPage(GOPage* object) {
    GOVDefaultCheck::EndPage(object);
    if (object) Pop(object->GetGroupColorSpace());
}

void GOVCheckColorSpaceMismatch::BeginForm(GOForm* object) {
    // In a page with a CMYK group, a form with an RGB group raises the depth from 1 to 2; its
    // contents are held against RGB until EndForm brings CMYK back to the top.
    if (object) Push(object->GetGroupColorSpace());
    GOVDefaultCheck::BeginForm(object);
}

void GOVCheckColorSpaceMismatch::EndForm(GOForm* object) {
    GOVDefaultCheck::EndForm(object);
    if (object) Pop(object->GetGroupColorSpace());
}

void GOVCheckColorSpaceMismatch::CheckColorSpace(GOColorSpaceResource* space) {
    if (!space || fBlendSpaceStack.Count() == 0) return;
    GOColorSpaceResource* blend = fBlendSpaceStack[fBlendSpaceStack.Count() - 1];
    // A Separation colour in a DeviceCMYK group is a hit, even if its alternate space is
    // DeviceCMYK.
    if (space->GetColorSpaceType() == blend->GetColorSpaceType()) return;
    // The names are attached only when LogHit accepts the hit, but SetFailed below runs for every
    // mismatch.
    if (LogHit()) {
        LogValue(GName("ColorSpace"), GAutoPtr<GrValue>(new GrValueString(GOVCSMismatchFamily(space))));
        LogValue(GName("BlendSpace"), GAutoPtr<GrValue>(new GrValueString(GOVCSMismatchFamily(blend))));
    }
    SetFailed();
}

// Fill and stroke are judged separately, so one object can give two hits; a colour that is not
// painted is ignored.
template <class Painted>
void GOVCheckColorSpaceMismatch::CheckPainted(Painted* object) {
    if (!object) return;
    if (object->IsFilled()) CheckColorSpace(object->GetFillColor().GetColorSpace());
    if (object->IsStroked()) CheckColorSpace(object->GetStrokeColor().GetColorSpace());
}

void GOVCheckColorSpaceMismatch::LogPath(GOPath* object) { CheckPainted(object); }

void GOVCheckColorSpaceMismatch::LogText(GOText* object) { CheckPainted(object); }

void GOVCheckColorSpaceMismatch::LogImageInterface(GOImageInterface* object) {
    // A null space ends without a hit in CheckColorSpace.
    CheckColorSpace(GOVSelectByColorSpace::ImageSpaceOf(object));
}

void GOVCheckColorSpaceMismatch::LogShading(GOShading* object) {
    if (object) CheckColorSpace(object->GetColorSpace());
}
