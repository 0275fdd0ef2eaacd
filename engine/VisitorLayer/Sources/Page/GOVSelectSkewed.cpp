/*
 * Decides for each offered element, clipping text or clipping path whether its axes are out of
 * square on the page. The three Select methods turn away null objects and pass the object's matrix
 * to IsSkewed, which first rules out pattern-like content, then brings the matrix to page space
 * and leaves the angle test to GOVInformImages.
 */
#include "GOVSelectSkewed.h"

#include "GOClipPath.h"
#include "GOClipText.h"
#include "GOElement.h"
#include "GOVInformImages.h"
#include "GOVObjectGeometryVisitors.h"
#include "GOVRegistry.h"
#include "GStringTable.h"

GOVSelectSkewed::GOVSelectSkewed() {
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0x4000);
    SetGroupingClass(kGroupAnywhere);
}

GOVSelectSkewed::GOVSelectSkewed(const GOVSelectSkewed& other) : GOVDefaultSelect(other) { PublishParameters(); }

void GOVSelectSkewed::Register() { GOVRegistry::RegisterPrototype(new GOVSelectSkewed()); }

bool GOVSelectSkewed::SelectElement(GOElement* object) {
    return object && IsSkewed(GOVObjectGeometryVisitors::ObjectMatrix(*object));
}

bool GOVSelectSkewed::SelectClipText(GOClipText* object) {
    return object && IsSkewed(GOVObjectGeometryVisitors::ObjectMatrix(*object));
}

bool GOVSelectSkewed::SelectClipPath(GOClipPath* object) {
    return object && IsSkewed(GOVObjectGeometryVisitors::ObjectMatrix(*object));
}

bool GOVSelectSkewed::IsSkewed(const GMatrixBase<double>& m) {
    if (GOVObjectGeometryVisitors::InPatternLikeContent()) return false;
    // Only the yes or no counts here; the cosine is an output the call requires, and it is
    // dropped.
    double cosine = 0;
    return GOVInformImages::IsSkewed(GOVObjectGeometryVisitors::OnPage(m), cosine);
}

void GOVSelectSkewed::GetName(GString& out) const { GStringTable::GetString(472760, out); }
