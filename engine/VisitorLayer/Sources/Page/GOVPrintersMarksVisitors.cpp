#include "GOVPrintersMarksVisitors.h"

#include "GOVRegistrationBlock.h"
#include "GOVSelectColorBars.h"
#include "GOVSelectCropMarks.h"

void GOVPrintersMarksVisitors::Register() {
    GOVSelectColorBars::Register();
    GOVSelectCropMarks::Register();
}

GOVRegistrationBlock* GOVPrintersMarksVisitors::MakeRegistration() {
    return new GOVRegistrationBlock(GOVPrintersMarksVisitors::Register, nullptr);
}
