/*
 * Registers the selections for colour bars, crop marks and registration marks, with the fix that
 * sets a box from marks and the crop mark check, through a block that receives Register uncalled.
 */
#include "GOVPrintersMarksVisitors.h"

#include "GOVChangeSetBoxFromMarks.h"
#include "GOVCheckCropMarks.h"
#include "GOVRegistrationBlock.h"
#include "GOVSelectColorBars.h"
#include "GOVSelectCropMarks.h"
#include "GOVSelectRegistrationMarks.h"

void GOVPrintersMarksVisitors::Register() {
    GOVSelectColorBars::Register();
    GOVSelectCropMarks::Register();
    GOVSelectRegistrationMarks::Register();
    GOVChangeSetBoxFromMarks::Register();
    GOVCheckCropMarks::Register();
}

GOVRegistrationBlock* GOVPrintersMarksVisitors::MakeRegistration() {
    return new GOVRegistrationBlock(GOVPrintersMarksVisitors::Register, nullptr);
}
