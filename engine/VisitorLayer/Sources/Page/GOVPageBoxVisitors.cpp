#include "GOVPageBoxVisitors.h"

#include "GOVChangeMove.h"
#include "GOVChangeMoveBoxToOrigin.h"
#include "GOVChangePageBox.h"
#include "GOVChangePageBoxLayout.h"
#include "GOVChangePosition.h"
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
    GOVChangeMoveBoxToOrigin::Register();
}

GOVRegistrationBlock* GOVPageBoxVisitors::MakeRegistration() {
    return new GOVRegistrationBlock(GOVPageBoxVisitors::Register, nullptr);
}
