#include "GOVPageBoxVisitors.h"

#include "GOVChangePageBoxLayout.h"
#include "GOVChangeTransformPage.h"
#include "GOVChangeTransformPageBox.h"
#include "GOVCheckPageBox.h"
#include "GOVCheckPageBoxLayout.h"
#include "GOVCheckPageBoxProps.h"
#include "GOVRegistrationBlock.h"
#include "GOVSelectByPageBox.h"
#include "GOVSelectByPageBoxLayout.h"
#include "GOVSelectByPageBoxProps.h"
#include "GOVSelectDiffPageBoxes.h"
#include "GOVSelectMediaBoxOrigin.h"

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
}

GOVRegistrationBlock* GOVPageBoxVisitors::MakeRegistration() {
    return new GOVRegistrationBlock(GOVPageBoxVisitors::Register, nullptr);
}
