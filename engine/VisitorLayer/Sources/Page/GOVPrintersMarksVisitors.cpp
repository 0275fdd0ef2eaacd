#include "GOVPrintersMarksVisitors.h"

#include "GOVRegistrationBlock.h"
#include "GOVSelectColorBars.h"

void GOVPrintersMarksVisitors::Register() {
    GOVSelectColorBars::Register();
}

GOVRegistrationBlock* GOVPrintersMarksVisitors::MakeRegistration() {
    return new GOVRegistrationBlock(GOVPrintersMarksVisitors::Register, nullptr);
}
