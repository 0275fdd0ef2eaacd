/*
 * Files the visitors that deal with graphics state settings in one registration block.
 * MakeRegistration allocates a new block around the function that does the filing, and the caller
 * receives it as a raw pointer.
 */
#include "GOVGraphicsStateChecks.h"

#include "GOVCheckBlackGeneration.h"
#include "GOVCheckHalftone.h"
#include "GOVCheckHalftonePhase.h"
#include "GOVCheckOverprint.h"
#include "GOVCheckOverprintMode.h"
#include "GOVCheckTransfer.h"
#include "GOVCheckUnderColorRemoval.h"
#include "GOVRegistrationBlock.h"
#include "GOVRegistry.h"
#include "GOVSelectBlackGeneration.h"
#include "GOVSelectByOverprint.h"
#include "GOVSelectOPM.h"

namespace {

void GOVGraphicsStateChecksRegister() {
    GOVCheckOverprint::Register();
    GOVSelectByOverprint::Register();
    GOVSelectOPM::Register();
    GOVCheckOverprintMode::Register();
    GOVCheckHalftone::Register();
    GOVCheckBlackGeneration::Register();
    // Filed straight with the registry from a newly allocated prototype, where the other visitors
    // here go through their own static Register.
    GOVRegistry::RegisterPrototype(new GOVSelectBlackGeneration(0));
    GOVCheckUnderColorRemoval::Register();
    GOVCheckTransfer::Register();
    GOVCheckHalftonePhase::Register();
}

}  // namespace

GOVRegistrationBlock* GOVGraphicsStateChecks::MakeRegistration() {
    return new GOVRegistrationBlock(GOVGraphicsStateChecksRegister, nullptr);
}
