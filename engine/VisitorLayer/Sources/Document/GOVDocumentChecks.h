#pragma once
// The registration of the document checks and fixes: one prototype of each
// class under its identity.
class GOVRegistrationBlock;

namespace GOVDocumentChecks {
GOVRegistrationBlock* MakeRegistration();
}
