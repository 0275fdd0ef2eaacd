/*
 * Gathers the registration of the page box visitors in one function and wraps that function in a
 * registration block. Register calls the static Register of one class after another, and those
 * classes decide which prototypes they file. MakeRegistration only passes the function's address
 * on, so making the block registers nothing by itself.
 */
#include "GOVAddArbitraryObject.h"
#include "GOVAddBackground.h"
#include "GOVAddPages.h"
#include "GOVAddSimpleObject.h"
#include "GOVAddPageBoxMarks.h"
#include "GOVAddPageNumber.h"
#include "GOVAddRegistrationMarks.h"
#include "GOVRemoveScalingFactor.h"
#include "GOVPageBoxVisitors.h"

#include "GOVChangeAngle.h"
#include "GOVChangeApplyPageRotation.h"
#include "GOVChangeAspectRatio.h"
#include "GOVChangeFitPageToRowsCols.h"
#include "GOVChangeMove.h"
#include "GOVChangeMoveBoxToOrigin.h"
#include "GOVChangeMovePageBox.h"
#include "GOVChangeNormalizeBox.h"
#include "GOVChangeNormalizePageRotateKey.h"
#include "GOVChangePageBox.h"
#include "GOVChangePageBoxLayout.h"
#include "GOVChangePosition.h"
#include "GOVChangeRotate.h"
#include "GOVChangeRotateSelection.h"
#include "GOVChangeScaleEntirePage.h"
#include "GOVChangeTransformPage.h"
#include "GOVChangeTransformPageBox.h"
#include "GOVCheckDiffPageBoxes.h"
#include "GOVCheckMediaBoxOrigin.h"
#include "GOVCheckObjectOutsideBox.h"
#include "GOVCheckPageBox.h"
#include "GOVCheckPageBoxLayout.h"
#include "GOVCheckPageBoxProps.h"
#include "GOVRegistrationBlock.h"
#include "GOVSelectByPageBox.h"
#include "GOVSelectByPageBoxLayout.h"
#include "GOVSelectByPageBoxProps.h"
#include "GOVSelectDiffPageBoxes.h"
#include "GOVSelectEmptyPageObj.h"
#include "GOVSelectInRegion.h"
#include "GOVSelectMediaBoxOrigin.h"
#include "GOVSelectObjIfPageSel.h"
#include "GOVSelectPageByNumberOfPaths.h"
#include "GOVSelectPageIfObjSel.h"
#include "GOVSelectPages.h"
#include "GOVSelectTransparentPages.h"

// A visitor class added to this group needs its include above and its call here; without the call
// this function files no prototype for it. The calls pass no arguments and their results are not
// used, so a class has to bring along what its registration needs.
void GOVPageBoxVisitors::Register() {
    GOVSelectByPageBox::Register();
    GOVSelectByPageBoxProps::Register();
    GOVSelectDiffPageBoxes::Register();
    GOVSelectMediaBoxOrigin::Register();
    GOVCheckPageBox::Register();
    GOVSelectByPageBoxLayout::Register();
    GOVCheckPageBoxLayout::Register();
    GOVCheckPageBoxProps::Register();
    GOVChangePageBoxLayout::Register();
    GOVChangeTransformPage::Register();
    GOVChangeTransformPageBox::Register();
    GOVSelectPages::Register();
    GOVSelectObjIfPageSel::Register();
    GOVSelectPageIfObjSel::Register();
    GOVSelectPageByNumberOfPaths::Register();
    GOVSelectEmptyPageObj::Register();
    GOVSelectInRegion::Register();
    GOVSelectTransparentPages::Register();
    GOVCheckDiffPageBoxes::Register();
    GOVCheckMediaBoxOrigin::Register();
    GOVCheckObjectOutsideBox::Register();
    GOVChangePageBox::Register();
    GOVChangePosition::Register();
    GOVChangeMove::Register();
    GOVAddArbitraryObject::Register();
    GOVAddPages::Register();
    GOVAddSimpleObject::Register();
    GOVAddBackground::Register();
    GOVAddPageNumber::Register();
    GOVAddPageBoxMarks::Register();
    GOVAddRegistrationMarks::Register();
    GOVChangeMoveBoxToOrigin::Register();
    // One call can file more than one prototype: this class files two, identity 3309 for applying
    // the factor and 3307 for removing it.
    GOVRemoveScalingFactor::Register();
    GOVChangeScaleEntirePage::Register();
    GOVChangeRotate::Register();
    GOVChangeRotateSelection::Register();
    GOVChangeAngle::Register();
    GOVChangeAspectRatio::Register();
    GOVChangeApplyPageRotation::Register();
    GOVChangeMovePageBox::Register();
    GOVChangeNormalizeBox::Register();
    GOVChangeNormalizePageRotateKey::Register();
    GOVChangeFitPageToRowsCols::Register();
}

// The block is allocated with new and returned as a raw pointer, and nothing here keeps a copy of
// it, so its release is not handled in this function. Each call makes another block around the
// same Register function.
GOVRegistrationBlock* GOVPageBoxVisitors::MakeRegistration() {
    // Register is named without parentheses: the block receives the function, not the outcome of a
    // call. The second argument is left null.
    return new GOVRegistrationBlock(GOVPageBoxVisitors::Register, nullptr);
}
