/*
 * Registers the object geometry and page content visitors in one call and works out the matrices
 * for judging objects. ObjectMatrix gives an object's matrix within its own content, and OnPage
 * carries that matrix on through the content being walked. OnPage and InPatternLikeContent read
 * the current state of GOContext, so they must be called while the object in question is being
 * visited.
 */
#include "GOVRemoveEmptyPages.h"
#include "GOVObjectGeometryVisitors.h"

#include "GOClipPath.h"
#include "GOClipText.h"
#include "GOContext.h"
#include "GOElement.h"
#include "GOText.h"
#include "GOVCheckEmptyPages.h"
#include "GOVCheckFlipped.h"
#include "GOVCheckNumPages.h"
#include "GOVCheckNumberOfPathsOnPage.h"
#include "GOVCheckRotated.h"
#include "GOVCheckSafeTypeZone.h"
#include "GOVCheckScalingFactor.h"
#include "GOVCheckSeparatedPage.h"
#include "GOVCheckSkewed.h"
#include "GOVCheckXYScalingDifference.h"
#include "GOVRegistrationBlock.h"
#include "GOVSelectFlipped.h"
#include "GOVSelectNotInSafeTypeZone.h"
#include "GOVSelectRotated.h"
#include "GOVSelectSize.h"
#include "GOVSelectSkewed.h"

void GOVObjectGeometryVisitors::Register() {
    GOVSelectRotated::Register();
    GOVSelectSkewed::Register();
    GOVSelectFlipped::Register();
    GOVSelectSize::Register();
    GOVSelectNotInSafeTypeZone::Register();
    GOVCheckRotated::Register();
    GOVCheckSkewed::Register();
    GOVCheckFlipped::Register();
    GOVCheckSafeTypeZone::Register();
    GOVCheckScalingFactor::Register();
    GOVCheckNumPages::Register();
    GOVCheckNumberOfPathsOnPage::Register();
    GOVCheckXYScalingDifference::Register();
    GOVCheckEmptyPages::Register();
    GOVRemoveEmptyPages::Register();
    GOVCheckSeparatedPage::Register();
}

GOVRegistrationBlock* GOVObjectGeometryVisitors::MakeRegistration() {
    return new GOVRegistrationBlock(GOVObjectGeometryVisitors::Register, nullptr);
}

// The order of the product matters. With a text matrix that scales by 12 and a transformation that
// shifts by 100, x = 1 goes to 12 and then 112; the other way round it would be 1212.
GOVObjectGeometryVisitors::Matrix GOVObjectGeometryVisitors::ObjectMatrix(const GOElement& element) {
    Matrix transformation;
    element.GetMatrix(transformation);
    const auto* text = dynamic_cast<const GOText*>(&element);
    if (!text) return transformation;
    Matrix m = text->GetTextMatrix();
    m.Concat(transformation);
    return m;
}

GOVObjectGeometryVisitors::Matrix GOVObjectGeometryVisitors::ObjectMatrix(const GOClipText& text) {
    Matrix transformation;
    text.GetMatrix(transformation);
    Matrix m = text.GetTextMatrix();
    m.Concat(transformation);
    return m;
}

GOVObjectGeometryVisitors::Matrix GOVObjectGeometryVisitors::ObjectMatrix(const GOClipPath& path) {
    Matrix m;
    path.GetMatrix(m);
    return m;
}

// Takes the matrix by value, since TransformMatrix changes it in place; the caller's matrix stays
// as it was.
GOVObjectGeometryVisitors::Matrix GOVObjectGeometryVisitors::OnPage(Matrix m) {
    GOContext::TransformMatrix(m, 0, false);
    return m;
}

bool GOVObjectGeometryVisitors::InPatternLikeContent() { return GOContext::PatternLikeCount() > 0; }
