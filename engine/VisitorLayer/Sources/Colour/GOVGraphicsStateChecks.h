#pragma once
// The registration of the checks and selections that judge an object by
// the graphics state it is painted under: overprint and overprint mode,
// halftones, black generation, under-colour removal, transfer functions and
// halftone phases.
class GOVRegistrationBlock;

namespace GOVGraphicsStateChecks {

GOVRegistrationBlock* MakeRegistration();

}  // namespace GOVGraphicsStateChecks
