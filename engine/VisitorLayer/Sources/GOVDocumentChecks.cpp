/*
 * Bundles the Register calls of seven visitors, which deal with PDF version, PDF/A key, XMP
 * schemas, document info and dates, into one callback. MakeRegistration wraps that callback in a
 * new GOVRegistrationBlock on each call and returns it as a raw pointer.
 */
#include "GOVDocumentChecks.h"

#include "GOVChangeDocumentDates.h"
#include "GOVChangeDocumentInfo.h"
#include "GOVChangePDFAVersionKey.h"
#include "GOVChangePDFAXMPSchemas.h"
#include "GOVChangePDFInfoDate.h"
#include "GOVChangePDFVersion.h"
#include "GOVCheckDocumentDates.h"
#include "GOVRegistrationBlock.h"

namespace {
void GOVDocumentChecksRegister() {
    GOVChangePDFVersion::Register();
    GOVChangePDFAVersionKey::Register();
    GOVChangePDFAXMPSchemas::Register();
    GOVChangeDocumentInfo::Register();
    GOVChangeDocumentDates::Register();
    GOVChangePDFInfoDate::Register();
    GOVCheckDocumentDates::Register();
}
}  // namespace

namespace GOVDocumentChecks {
GOVRegistrationBlock* MakeRegistration() { return new GOVRegistrationBlock(GOVDocumentChecksRegister, nullptr); }
}  // namespace GOVDocumentChecks
